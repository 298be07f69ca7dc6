/*
 * Builds the screen capture settings from per-user registry values. It starts from the whole
 * virtual desktop in physical pixels, the default frame rate and a drawn pointer. Each value
 * replaces its default only when it is present as a DWORD and usable, and a missing key leaves
 * every default in place.
 */
#include "devices/screen/screen_settings.h"

#include "common/dpi_scope.h"

namespace {

const wchar_t kSettingsKey[] = L"SOFTWARE\\screen-capture-recorder";

// A REG_DWORD value as the signed number the recorder wrote; false when absent.
bool ReadDword(HKEY key, const wchar_t* name, int& value) {
    DWORD data = 0, size = sizeof data, type = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) != ERROR_SUCCESS ||
        type != REG_DWORD)
        return false;
    // Going through LONG keeps negative origins: 0xFFFFF880 reads as -1920, for a monitor left of
    // the primary one.
    value = int(LONG(data));
    return true;
}

// In physical pixels, as the recorder writes the area, whatever the host declared.
RECT WholeDesktop() {
    // Inside this scope the system metrics below come in physical pixels.
    PhysicalPixelsScope physical;
    int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

bool UsableSide(int side) { return side > 0 && side <= kMaxCaptureSide; }

}  // namespace

ScreenCaptureSettings ReadScreenCaptureSettings() {
    ScreenCaptureSettings settings{WholeDesktop(), kDefaultFramesPerSecond, true};
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return settings;

    int x = 0, y = 0, width = 0, height = 0;
    bool has_origin = ReadDword(key, L"start_x", x) && ReadDword(key, L"start_y", y);
    bool has_size = ReadDword(key, L"capture_width", width) && ReadDword(key, L"capture_height", height);
    // Both sides must be present and in 1..kMaxCaptureSide, or the whole desktop stays. A size
    // with no complete origin is placed at (0,0).
    if (has_size && UsableSide(width) && UsableSide(height)) {
        if (!has_origin) x = y = 0;
        settings.area = {x, y, x + width, y + height};
    }

    int fps = 0;
    // Zero or negative rates are ignored; larger ones are capped at kMaxFramesPerSecond.
    if (ReadDword(key, L"default_max_fps", fps) && fps > 0)
        settings.frames_per_second = fps < kMaxFramesPerSecond ? fps : kMaxFramesPerSecond;

    int mouse = 1;
    // Only the value 1 draws the pointer: 0 or 2 both hide it.
    if (ReadDword(key, L"capture_mouse_default_1", mouse)) settings.draw_mouse = mouse == 1;

    RegCloseKey(key);
    return settings;
}
