// The capture devices and sound controls of the main window: the device lists
// filled once at start-up, the system-sound and microphone sliders (which choose
// the sources and set the devices' volume), the device menus' choices, and the
// small operations that switch the record-state visuals.
#include <iterator>

#include "app/camera_wnd.h"
#include "app/vistrel_frame.h"
#include "common/logger.h"
#include "common/record_globals.h"
#include "common/text_convert.h"
#include "common/vistrel_vol.h"
#include "engine/vistreler.h"

using namespace DuiLib;

namespace {

// Tag for the single log line that counts the devices found at start-up.
constexpr char kInitDevices[] = "CVistrelFrame::InitDevices";

// Three image strings for one button. A null selected means the button is not an option, and
// SetButtonImages then sets no selected image.
struct ButtonSkin {
    const wchar_t* normal;
    const wchar_t* hot;
    const wchar_t* selected;  // options only
};

// The list, start and stop buttons (in this order) with the lists open, then closed.
const ButtonSkin kOpenListSkins[] = {
    {L"file='main/btn_list_f.png' source='0,104,66,156'", L"file='main/btn_list_f.png' source='0,52,66,104'",
     L"file='main/btn_list_f.png' source='0,0,66,52'"},
    {L"file='main/anniulan_f.png' source='0,0,195,52'", L"file='main/anniulan_f.png' source='0,52,195,104'", nullptr},
    {L"file='main/hong2.png' source='0,0,90,52'", L"file='main/hong2.png' source='0,52,90,104'", nullptr},
};
// Must keep the same three entries in the same order as kOpenListSkins, because
// SetRecordButtonSkins indexes both tables with the index of its buttons array.
const ButtonSkin kClosedListSkins[] = {
    {L"file='main/btn_list.png' source='0,104,66,156'", L"file='main/btn_list.png' source='0,52,66,104'",
     L"file='main/btn_list.png' source='0,0,66,52'"},
    {L"file='main/anniulan.png' source='0,0,195,52'", L"file='main/anniulan.png' source='0,52,195,104'", nullptr},
    {L"file='main/hong2.png' source='0,0,113,52'", L"file='main/hong2.png' source='0,52,113,104'", nullptr},
};

// True only for a value-changed notification that has a sender; the slider handlers ignore every
// other notification type through this.
bool IsValueChanged(const TNotifyUI* msg) { return msg && msg->pSender && msg->sType == DUI_MSGTYPE_VALUECHANGED; }

// A device menu's item was clicked: its text is the choice; the menu (its tag) closes.
bool TakeMenuChoice(const TNotifyUI* msg, std::wstring& choice) {
    // Hover and other non-click notifications pass through and leave the stored choice untouched.
    if (!msg || !msg->pSender || msg->sType != DUI_MSGTYPE_CLICK) return true;
    // The option's text is the device name, and it is stored as the choice. FillDeviceMenu
    // compares it with each entry the next time the menu opens, to tick the chosen one.
    choice = msg->pSender->GetText().Str();
    // A zero tag closes no menu; the choice is still stored.
    if (auto* menu = reinterpret_cast<CMenuWnd*>(msg->pSender->GetTag())) menu->Close();
    return true;  // not consumed
}

}  // namespace

// Appends to the list and does not clear it, so InitDevices clears the lists first. Names hidden
// as capture devices (render false) are skipped.
void CVistrelFrame::EnumDevice(std::vector<std::string>& list, bool audio, CaptureDeviceSource& source) {
    for (const std::wstring& name : source.CaptureFilters(audio)) {
        if (IsHiddenDeviceName(name, false)) continue;
        list.push_back(WideToUtf8(name));  // FFmpeg opens devices by UTF-8 names
        LogBoth("CVistrelFrame::EnumDevice", "[name]%s", WideToUtf8(name).c_str());
    }
}

// The result is either empty or "默认" followed by at least one real name. For example, two active
// speakers give {默认, A, B}, size 3, which is why callers test size() > 1.
void CVistrelFrame::GetAudioDevices(std::vector<std::wstring>& list, EndpointDirection direction, bool activeOnly,
                                    CaptureDeviceSource& source) {
    std::vector<std::wstring> names;
    for (const EndpointName& endpoint : source.Endpoints(direction, activeOnly))
        if (!IsHiddenDeviceName(endpoint.name, endpoint.render)) names.push_back(endpoint.name);
    if (names.empty()) return;  // no "默认" without a device it could stand for
    list.push_back(kDefaultDeviceName);
    list.insert(list.end(), names.begin(), names.end());
}

// Clears every list and the camera name first, so a second call rebuilds everything instead of
// adding duplicates.
void CVistrelFrame::InitDevices(CaptureDeviceSource& source) {
    m_vecVideo.clear();
    m_vecCamera.clear();
    m_vecAudio.clear();
    vec_sys_devices_.clear();
    vec_mic_devices_.clear();
    m_cameraName.clear();
    EnumDevice(m_vecVideo, false, source);
    // A video device whose name contains m_screenCaptureRecorder is the screen grabber, not a
    // camera, and is left out of m_vecCamera.
    for (const std::string& name : m_vecVideo)
        if (name.find(m_screenCaptureRecorder) == std::string::npos) m_vecCamera.push_back(name);
    // The first camera is the preselected one, so OpenCamera has a name even if the camera menu is
    // never used.
    if (!m_vecCamera.empty()) m_cameraName = Utf8ToWide(m_vecCamera.front());
    const bool hasCamera = !m_vecCamera.empty();
    if (m_pCamera) {
        m_pCamera->SetEnabled(hasCamera);
        if (hasCamera) m_pCamera->Selected(false);
    }
    // Without a camera the tile image is null, so SetCameraControls only disables the controls and
    // leaves the image as it is.
    SetCameraControls(hasCamera, hasCamera ? kCameraTileOff : nullptr);
    EnumDevice(m_vecAudio, true, source);
    GetAudioDevices(vec_sys_devices_, EndpointDirection::kRender, true, source);
    GetAudioDevices(vec_mic_devices_, EndpointDirection::kCapture, true, source);
    // Kept for OnMicSliderClick, which falls back to it when no specific microphone is chosen.
    m_defaultMicName = source.DefaultCaptureEndpoint();
    // Counts real devices without "默认". For example, {默认, A, B} logs 2 and an empty list logs 0.
    const auto devices = [](const std::vector<std::wstring>& list) {
        return static_cast<unsigned>(list.empty() ? 0 : list.size() - 1);  // without "默认"
    };
    LogBoth(kInitDevices, "[cameras]%u [playback]%u [capture]%u", static_cast<unsigned>(m_vecCamera.size()),
            devices(vec_sys_devices_), devices(vec_mic_devices_));
    // size() > 1 means at least one real device, since GetAudioDevices never yields "默认" on its
    // own.
    SetSoundControls(vec_sys_devices_.size() > 1, VolumeControls());
    SetSoundControls(vec_mic_devices_.size() > 1, MicControls());
}

// Without a device the option, slider (at 0) and device menu are disabled.
void CVistrelFrame::SetSoundControls(bool hasDevices, const SoundControls& sound) {
    SetSoundControlsEnabled(sound, hasDevices);
    // Only the slider's value is reset. The record-source bit is left as it was.
    if (sound.slider && !hasDevices) sound.slider->SetValue(0);
}

void CVistrelFrame::SetSoundControlsEnabled(const SoundControls& sound, bool enabled) {
    SetControlEnabled(sound.option, enabled);
    SetControlEnabled(sound.slider, enabled);
    SetControlEnabled(sound.arrow, enabled);
}

// "sel_camera" and "camera_set" follow the camera option; the tile image when given.
void CVistrelFrame::SetCameraControls(bool enabled, LPCTSTR tileImage) {
    if (m_pSelCamera) {
        m_pSelCamera->SetEnabled(enabled);
        if (tileImage) m_pSelCamera->SetBkImage(tileImage);
    }
    // The camera-menu arrow is hidden as well as disabled, so it disappears when there is no
    // camera.
    if (m_pCameraSet) {
        m_pCameraSet->SetEnabled(enabled);
        m_pCameraSet->SetVisible(enabled);
    }
}

// A sound group is touched only when it has a real device, so enabling never revives controls that
// InitDevices disabled.
void CVistrelFrame::SetDeviceControlsEnabled(bool enable) {
    if (vec_mic_devices_.size() > 1) SetSoundControlsEnabled(MicControls(), enable);
    if (vec_sys_devices_.size() > 1) SetSoundControlsEnabled(VolumeControls(), enable);
    const bool camera = enable && !m_vecCamera.empty();
    SetControlEnabled(m_pCamera, camera);
    // Tile choice: disabled gives kCameraTileNone. Enabled with the camera source bit set gives
    // kCameraTileOn, otherwise kCameraTileOff.
    const LPCTSTR tile = !camera ? kCameraTileNone : IsRecordSourceOn(kSourceCamera) ? kCameraTileOn : kCameraTileOff;
    SetCameraControls(camera, tile);
}

// Clears the camera bit only when the option was selected, but always resets the tile to off. It
// neither stops the engine's camera nor closes its window.
void CVistrelFrame::ResetCameraChoice() {
    if (IsOptionSelected(m_pCamera)) {
        RemoveRecordSource(kSourceCamera);
        m_pCamera->Selected(false);
    }
    if (m_pSelCamera) m_pSelCamera->SetBkImage(kCameraTileOff);
}

void CVistrelFrame::CloseCamera() {
    // Without the camera bit this returns at once, so calling it twice, or with the camera never
    // opened, does nothing.
    if (!IsRecordSourceOn(kSourceCamera)) return;
    LogBoth("CVistrelFrame::CloseCamera", "%s", "");
    RemoveRecordSource(kSourceCamera);
    if (m_vistreler) m_vistreler->StopCamera();
    CloseOwnedWindow(m_pCameraWnd);
}

void CVistrelFrame::SetVolumeSetter(EndpointVolumeSetter* setter) {
    // Null restores the built-in m_endpointVolume, so m_volumeSetter is never null after any call.
    m_volumeSetter = setter ? setter : &m_endpointVolume;
}

// A slider at 0 mutes its source (the option selected, the device menu off); any
// other value records it.
bool CVistrelFrame::OnSoundSlider(TNotifyUI* msg, const SoundControls& sound, int32_t sourceBit) {
    // msg and its sender are used without checks; both callers run IsValueChanged first. A sender
    // that is not a slider yields false.
    auto* slider = static_cast<CSliderUI*>(msg->pSender->GetInterface(kSliderInterface));
    if (!slider) return false;
    const int value = slider->GetValue();
    // Any value of 1 or more records the source. The option is deselected and the arrow re-enabled
    // only when the source was muted before.
    if (value >= 1) {
        if (IsOptionSelected(sound.option)) {
            sound.option->Selected(false);
            SetControlEnabled(sound.arrow, true);
        }
        AddRecordSource(sourceBit);
    } else {
        // At 0 the source is muted: the mute option is ticked, the device menu disabled and the
        // bit removed.
        if (sound.option) sound.option->Selected(true);
        SetControlEnabled(sound.arrow, false);
        RemoveRecordSource(sourceBit);
    }
    LogFile("CVistrelFrame::OnSoundSlider", "[vaule]%d", value);
    return true;
}

bool CVistrelFrame::OnVolumeSliderClick(TNotifyUI* msg) {
    // The volume is set only after OnSoundSlider has updated the source bits; a non-slider sender
    // returns before the volume is touched.
    if (!IsValueChanged(msg) || !OnSoundSlider(msg, VolumeControls(), kSourceSystemSound)) return true;
    const int value = static_cast<CSliderUI*>(msg->pSender->GetInterface(kSliderInterface))->GetValue();
    // The slider value goes through unchanged, so dragging to 0 also sets the system volume to 0.
    VistrelVol(m_endpoints, *m_volumeSetter).SetSystemVolume(static_cast<uint32_t>(value));
    return true;
}

// The chosen microphone's volume ("默认" or no choice: the default microphone's).
bool CVistrelFrame::OnMicSliderClick(TNotifyUI* msg) {
    if (!IsValueChanged(msg) || !OnSoundSlider(msg, MicControls(), kSourceMicrophone)) return true;
    const int value = static_cast<CSliderUI*>(msg->pSender->GetInterface(kSliderInterface))->GetValue();
    // For example, an empty choice or "默认" uses m_defaultMicName, and "Mic A" uses "Mic A".
    const bool chosen = !m_strMicSel.empty() && m_strMicSel != kDefaultDeviceName;
    const std::wstring device = chosen ? m_strMicSel : m_defaultMicName;
    // With no name at all, no volume call is made.
    if (!device.empty()) VistrelVol(m_endpoints, *m_volumeSetter).SetDeviceVolume(device, static_cast<uint32_t>(value));
    return true;
}

bool CVistrelFrame::OnSysDeviceMenuClick(TNotifyUI* msg) { return TakeMenuChoice(msg, m_strVolumeSel); }

bool CVistrelFrame::OnMicDeviceMenuClick(TNotifyUI* msg) { return TakeMenuChoice(msg, m_strMicSel); }

void CVistrelFrame::ShowNoAudio(bool show) {
    SetControlVisible(m_pAudioNo, show);
    SetControlVisible(m_pAudioNoR, show);
    // Resets the meter to empty on the panel in use: the recording panel whenever the record state
    // is not stopped.
    UpdateVoiceMeter(0, g_recordeState != _StopState);
}

// Bar i (from 1) compares level/2 with 2*i: above gives image 3, equal gives 2, below gives 1. For
// example, level 9 gives 4, so bar 1 shows 3, bar 2 shows 2 and bar 3 shows 1.
void CVistrelFrame::UpdateVoiceMeter(int level, bool recordingPanel) {
    const auto& bars = recordingPanel ? m_voiceRPulses : m_voicePulses;
    for (int i = 1; i <= static_cast<int>(bars.size()); ++i) {
        CControlUI* bar = bars[i - 1];
        if (!bar) continue;
        const int state = level / 2 > 2 * i ? 3 : level / 2 == 2 * i ? 2 : 1;
        const std::wstring kept = std::to_wstring(state);
        // The bar's user data caches its last state, so an unchanged bar skips SetBkImage.
        if (bar->GetUserData().Str() == kept) continue;
        wchar_t image[64];
        swprintf(image, 64, L"file='common/voice%d.png' dest='0,1,8,3'", state);
        bar->SetBkImage(image);
        bar->SetUserData(kept.c_str());
    }
}

void CVistrelFrame::SetButtonImages(CButtonUI* button, LPCTSTR normal, LPCTSTR hot, LPCTSTR selected) {
    if (!button) return;
    button->SetNormalImage(normal);
    button->SetHotImage(hot);
    // The pushed image reuses the hot image.
    button->SetPushedImage(hot);
    // Non-option buttons return null here, so a selected image given for a plain button is
    // ignored.
    auto* option = selected ? static_cast<COptionUI*>(button->GetInterface(kOptionInterface)) : nullptr;
    if (option) option->SetSelectedImage(selected);
}

void CVistrelFrame::SetRecordButtonSkins(bool alternative) {
    CButtonUI* const buttons[] = {m_pBtnVideolist, m_pStart, m_pBtnStop};
    // true picks the open-list skins, and buttons[i] gets skins[i].
    const ButtonSkin* skins = alternative ? kOpenListSkins : kClosedListSkins;
    for (size_t i = 0; i < std::size(buttons); ++i)
        SetButtonImages(buttons[i], skins[i].normal, skins[i].hot, skins[i].selected);
}

void CVistrelFrame::ShowStartButton(bool show) {
    // All three buttons are required. Either Start shows alone, or Pause and Stop show together.
    if (!m_pStart || !m_pBtnPause || !m_pBtnStop) return;
    m_pStart->SetVisible(show);
    m_pBtnPause->SetVisible(!show);
    m_pBtnStop->SetVisible(!show);
}
