/*
 * Shows a full-screen window of kBackdropColour beneath every other window and repaints a row of
 * black and white squares on it from a thread of its own, encoding the time since SetOrigin in
 * kCodeStepMs steps. ReadTimeCodeMs decodes that row from a recorded picture, and ScreenPixel,
 * ScreenSum and CoversBackdrop read the live screen back. NowMs is the one clock for the origin
 * and the painter. A caller constructs the Backdrop, calls SetOrigin(NowMs()) at the action, then
 * reads pictures or pixels.
 */
#include "bench/latency_screen.h"

#include <cstdlib>

namespace {

const wchar_t kBackdropClass[] = L"VistrelLatencyBackdrop";

LRESULT CALLBACK BackdropProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Clicks that land on the backdrop do not make it the active window, so focus stays with the
    // program's windows.
    if (msg == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

double NowMs() {
    // The frequency is read once, on the first call; later calls only read the counter. Example: a
    // counter of 3e9 at 1e7 ticks a second gives 300000 ms.
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

Backdrop::Backdrop() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = BackdropProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    // The default window procedure erases the background with this class brush, which is what
    // paints the window in the backdrop colour.
    wc.hbrBackground = CreateSolidBrush(kBackdropColour);
    wc.lpszClassName = kBackdropClass;
    RegisterClassW(&wc);
    m_window = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kBackdropClass, L"", WS_POPUP | WS_VISIBLE, 0, 0,
                               GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                               wc.hInstance, nullptr);
    // HWND_BOTTOM puts it under every other window at once.
    SetWindowPos(m_window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Like the desktop it stands for, it never becomes the active window: Wine
    // passes activation on to any enabled window when the active one goes, even a
    // WS_EX_NOACTIVATE one, and without a window manager raises the window it
    // activates over the program's top-most windows.
    EnableWindow(m_window, FALSE);
    UpdateWindow(m_window);
    // Redraws the code about once a millisecond, well inside one 8 ms step; the destructor joins
    // this thread before the window is destroyed.
    m_painter = std::thread([this] {
        while (!m_stop) {
            PaintCode();
            Sleep(1);
        }
    });
}

Backdrop::~Backdrop() {
    m_stop = true;
    m_painter.join();
    DestroyWindow(m_window);
}

void Backdrop::PaintCode() {
    // The origin is read once, so every square of the row uses the same value.
    const double origin = m_origin;
    // Example: origin 1000 and now 1100 give 100 / 8 = 12, binary 1100, so squares 2 and 3 are
    // white and the rest black. Only the low 12 bits are drawn, so the code repeats every 4096 × 8
    // = 32768 ms.
    const int code = origin > 0 ? static_cast<int>((NowMs() - origin) / kCodeStepMs) : 0;
    HDC dc = GetDC(m_window);
    for (int bit = 0; bit < kCodeBits; ++bit) {
        const RECT cell{kCodeOrigin.x + bit * kCodeCell, kCodeOrigin.y, kCodeOrigin.x + (bit + 1) * kCodeCell,
                        kCodeOrigin.y + kCodeCell};
        FillRect(dc, &cell, static_cast<HBRUSH>(GetStockObject((code >> bit) & 1 ? WHITE_BRUSH : BLACK_BRUSH)));
    }
    ReleaseDC(m_window, dc);
}

COLORREF ScreenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    const COLORREF pixel = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return pixel;
}

uint64_t ScreenSum(const RECT& rect) {
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0) return 0;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO bmi{};
    // A negative height makes the DIB top-down at 32 bits a pixel, so p[i] walks rows from the
    // top.
    bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(memory, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, dib);
    BitBlt(memory, 0, 0, w, h, screen, rect.left, rect.top, SRCCOPY | CAPTUREBLT);
    uint64_t sum = 0;
    const uint32_t* p = static_cast<const uint32_t*>(bits);
    // An order-sensitive hash that ignores the top byte and wraps modulo 2^64; an empty rect
    // returns 0 earlier.
    for (int i = 0; i < w * h; ++i) sum = sum * 31 + (p[i] & 0xFFFFFF);
    SelectObject(memory, old);
    DeleteObject(dib);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return sum;
}

bool CoversBackdrop(COLORREF pixel) {
    // Each channel may differ by up to 40. Example: RGB(0,200,0) still counts as backdrop, but
    // RGB(0,201,0) covers it.
    return std::abs(GetRValue(pixel) - GetRValue(kBackdropColour)) > 40 ||
           std::abs(GetGValue(pixel) - GetGValue(kBackdropColour)) > 40 ||
           std::abs(GetBValue(pixel) - GetBValue(kBackdropColour)) > 40;
}

int ReadTimeCodeMs(const uint8_t* luma, int stride, int width, int height, POINT areaOrigin) {
    // Moves kCodeOrigin into the picture's coordinates and samples the middle row of the cells.
    // Example: with areaOrigin (0,0), y is 616 and bit 0 is read at x = 436.
    const int left = kCodeOrigin.x - areaOrigin.x, y = kCodeOrigin.y - areaOrigin.y + kCodeCell / 2;
    if (left < 0 || y < 0 || y >= height || left + kCodeBits * kCodeCell > width) return -1;
    int code = 0;
    for (int bit = 0; bit < kCodeBits; ++bit) {
        const int x = left + bit * kCodeCell + kCodeCell / 2;
        const uint8_t value = luma[static_cast<size_t>(y) * stride + x];
        if (value > 64 && value < 192) return -1;  // neither black nor white: not the code
        if (value >= 192) code |= 1 << bit;
    }
    return code * kCodeStepMs;
}
