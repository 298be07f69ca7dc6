/*
 * Supplies the UI tests with a skin loaded once, a message pump with a deadline, a window that
 * logs its notifications and reads back its own paint buffer, and input posted as window messages.
 * TestWindow hooks come from public fields: makeControl builds custom tags, onMessage sees
 * unhandled messages, and dpi is applied at creation. Helpers that post input pump briefly
 * afterwards so the messages are handled before the caller checks. PostClick does not pump.
 */
#include "tests/ui/ui_test_support.h"

#include <cstdio>

#include <windowsx.h>

#include "common/text_convert.h"

namespace ui_test {

using namespace DuiLib;

void EnsureTestSkin() {
    // The flag is set before any loading, so a missing or failing skin is not retried on later
    // calls.
    static bool done = false;
    if (done) return;
    done = true;
    CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
    CPaintManagerUI::SetResourceType(UILIB_ZIPRESOURCE);
    CPaintManagerUI::SetResourcePath(CPaintManagerUI::GetInstancePath() + L"skin\\");
    HINSTANCE module = CPaintManagerUI::GetResourceDll();
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(143), L"ZIP");
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    DWORD size = found ? SizeofResource(module, found) : 0;
    // The ZIP is set only when resource 143 exists and is non-empty. Either way, res.xml is then
    // loaded through the resource manager.
    if (loaded && size > 0) CPaintManagerUI::SetResourceZip(LockResource(loaded), size);
    CResourceManager::GetInstance()->LoadResource(L"res.xml");
    UseQuietLayoutFailureNotice();
}

void UseQuietLayoutFailureNotice() {
    WindowImplBase::SetLayoutFailureNotice([](const wchar_t* text, const wchar_t* caption) {
        fprintf(stderr, "[%s] %s\n", Narrow(caption).c_str(), Narrow(text).c_str());
    });
}

void Pump(DWORD ms) {
    // The predicate is never true, so this always runs the full time.
    PumpUntil([] { return false; }, ms);
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Messages the paint manager takes are not translated or dispatched again.
            if (!CPaintManagerUI::TranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        if (done()) return true;
        // Unsigned subtraction keeps the elapsed time right across a GetTickCount wraparound.
        if (GetTickCount() - start >= timeoutMs) return false;
        // Sleeps up to 5 ms, or less if input arrives, so the loop does not spin.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

std::string Narrow(const CDuiString& text) { return WideToUtf8(text.Str()); }

TestWindow::TestWindow(std::wstring layout, std::wstring className)
    : m_layout(std::move(layout)), m_className(std::move(className)) {
    EnsureTestSkin();
}

bool TestWindow::Open(int x, int y, DWORD exStyle, HWND owner) {
    if (!Create(owner, L"ui test", WS_POPUP, exStyle, x, y, 300, 200)) return false;
    ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
    UpdateWindow(m_hWnd);
    m_PaintManager.UpdateLayout();
    Pump(30);
    return true;
}

DWORD TestWindow::BufferPixel(int x, int y) {
    PaintNow();
    return Pixel(x, y);
}

void TestWindow::PaintNow() {
    m_PaintManager.UpdateLayout();
    m_PaintManager.Invalidate();
    // A layered window paints through its message loop, so it is pumped; otherwise RDW_UPDATENOW
    // paints synchronously before returning.
    if (m_PaintManager.IsLayered()) {
        Pump(30);
        return;
    }
    RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

DWORD TestWindow::Pixel(int x, int y) {
    SIZE size = m_PaintManager.GetPaintOffscreenSize();
    const BYTE* bits = m_PaintManager.GetPaintOffscreenBits();
    // Outside the buffer, or with no buffer, the result is 0, the same value as transparent black.
    if (!bits || x < 0 || y < 0 || x >= size.cx || y >= size.cy) return 0;
    // Rows are 4 bytes a pixel with no padding: width 300, point (10, 2) gives offset (2*300+10)*4
    // = 2440, read as B, G, R, A.
    const BYTE* px = bits + (static_cast<size_t>(y) * size.cx + x) * 4;
    return (DWORD(px[3]) << 24) | (DWORD(px[2]) << 16) | (DWORD(px[1]) << 8) | px[0];
}

POINT TestWindow::Center(LPCTSTR name) {
    m_PaintManager.UpdateLayout();
    CControlUI* control = m_PaintManager.FindControl(name);
    // A missing control gives (-1, -1).
    if (!control) return POINT{-1, -1};
    RECT rc = control->GetPos();
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

LRESULT TestWindow::OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) {
    m_PaintManager.Init(m_hWnd);
    // The DPI is set before the base OnCreate runs, so the window is drawn at it from the start.
    if (dpi) m_PaintManager.SetDpi(dpi);
    return WindowImplBase::OnCreate(uMsg, wParam, lParam, bHandled);
}

CControlUI* TestWindow::CreateControl(LPCTSTR pstrClass) { return makeControl ? makeControl(pstrClass) : nullptr; }

void TestWindow::Notify(TNotifyUI& msg) {
    // Focus and window-init notifications are left out of the log.
    if (msg.sType != DUI_MSGTYPE_SETFOCUS && msg.sType != DUI_MSGTYPE_WINDOWINIT)
        log.push_back(Narrow(msg.sType) + ":" + (msg.pSender ? Narrow(msg.pSender->GetName()) : std::string()));
    WindowImplBase::Notify(msg);
}

void TestWindow::OnClick(TNotifyUI& msg) {
    std::string entry = "OnClick:" + Narrow(msg.pSender->GetName());
    // GetInterface returns null for non-options; the selection is read as it stands when the click
    // is handled.
    if (auto* option = static_cast<COptionUI*>(msg.pSender->GetInterface(L"Option")))
        entry += option->IsSelected() ? "(selected)" : "(unselected)";
    log.push_back(entry);
}

LRESULT TestWindow::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) {
    if (onMessage) return onMessage(uMsg, wParam, lParam, bHandled);
    // With no handler, bHandled stays false and the base class processes the message.
    bHandled = false;
    return 0;
}

void MoveTo(HWND hwnd, POINT pt, WPARAM keys) {
    PostMessageW(hwnd, WM_MOUSEMOVE, keys, MAKELPARAM(pt.x, pt.y));
    Pump(10);
}

void ClickAt(HWND hwnd, POINT pt, UINT down, UINT up, WPARAM keys) {
    MoveTo(hwnd, pt, keys);
    // The button flag goes only on the press, matching the key state a real release reports.
    WPARAM button = down == WM_RBUTTONDOWN ? MK_RBUTTON : MK_LBUTTON;
    PostMessageW(hwnd, down, keys | button, MAKELPARAM(pt.x, pt.y));
    PostMessageW(hwnd, up, keys, MAKELPARAM(pt.x, pt.y));
    Pump(20);
}

void PostClick(HWND hwnd, POINT pt) {
    PostMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    PostMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
}

void TypeText(HWND hwnd, const std::wstring& text) {
    for (wchar_t ch : text) PostMessageW(hwnd, WM_CHAR, ch, 1);
    Pump(20);
}

void PressKey(HWND hwnd, UINT vk) {
    PostMessageW(hwnd, WM_KEYDOWN, vk, 1);
    // 0xC0000001 is a repeat count of 1 with the previous-state and transition bits set, as in a
    // real key release.
    PostMessageW(hwnd, WM_KEYUP, vk, 0xC0000001);
    Pump(20);
}

DWORD ScreenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BYTE* bits = nullptr;
    HBITMAP dib = CRenderEngine::CreateARGB32Bitmap(screen, 1, 1, &bits);
    HGDIOBJ old = SelectObject(mem, dib);
    // CAPTUREBLT includes layered windows in the capture.
    BitBlt(mem, 0, 0, 1, 1, screen, x, y, SRCCOPY | CAPTUREBLT);
    GdiFlush();
    // The screen DC has no alpha, so alpha is forced to 0xFF.
    DWORD color = 0xFF000000 | (DWORD(bits[2]) << 16) | (DWORD(bits[1]) << 8) | bits[0];
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return color;
}

}  // namespace ui_test
