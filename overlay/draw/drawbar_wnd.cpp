/*
 * The drawing toolbar window placed beside the record region. Button clicks go through the kClicks
 * table to their handlers. Tool choices are posted to the notify window as kBoardOp, with the tool
 * in wParam and the white board state in lParam; width, text size, colour and undo call the board
 * directly. The pointer tool makes the board window click-through, and each drawing tool undoes
 * that. A 500 ms timer fades the toolbar while the cursor is away and no pop-up or colour dialog
 * shows. Closing posts kBoardShow with 0, and the window deletes itself in OnFinalMessage.
 */
#include "overlay/draw/drawbar_wnd.h"

#include <commdlg.h>

#include <iterator>

#include "common/record_globals.h"
#include "common/screen_space.h"
#include "overlay/draw/draw_board_wnd.h"
#include "overlay/draw/draw_geometry.h"
#include "overlay/draw/draw_messages.h"

using namespace DuiLib;
namespace names = draw_toolbar_names;

namespace {

constexpr UINT kOpacityPeriodMs = 500;
constexpr int kPopupWidth = 32;
constexpr int kBarSizePopupHeight = 128;
constexpr int kPopupOffsetX = 20;
constexpr DWORD kPopupStyle = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | WS_SYSMENU;
constexpr DWORD kPopupExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;

// Set by the dialog's hook while the dialog exists. IsPopupOrDialogVisible reads it, so the
// toolbar does not fade while a colour is being chosen.
HWND g_colorDialog = nullptr;  // the open colour dialog, process-wide

// 0xFFFF0000 (red) becomes RGB(255, 0, 0); alpha is dropped.
COLORREF ToColorRef(DWORD argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }
// Alpha is always 255 on the way back.
DWORD FromColorRef(COLORREF c) {
    return 0xFF000000 | (static_cast<DWORD>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// The dialog beside the colour button: its right edge on the button's left,
// centred on it; on the button's right when that would leave the screen.
void PlaceColorDialog(HWND dialog, const CHOOSECOLORW* cc) {
    // lCustData carries the colour button set by ChooseSystemColor. Its position is in the owner's
    // client coordinates, hence ClientToScreen on both corners.
    auto* button = reinterpret_cast<CControlUI*>(cc->lCustData);
    if (!button) return;
    RECT rc = button->GetPos(), dlg = {};
    POINT tl = {rc.left, rc.top}, br = {rc.right, rc.bottom};
    ClientToScreen(cc->hwndOwner, &tl);
    ClientToScreen(cc->hwndOwner, &br);
    GetWindowRect(dialog, &dlg);
    const int w = dlg.right - dlg.left, h = dlg.bottom - dlg.top;
    int x = tl.x - w;
    // Only a dialog that would start left of x = 0 moves to the button's right.
    if (x < 0) x = br.x;
    const int y = (tl.y + br.y) / 2 - h / 2;
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// Returning 0 leaves every message to the dialog's default handling.
UINT_PTR CALLBACK ColorDialogHook(HWND dialog, UINT msg, WPARAM, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        g_colorDialog = dialog;
        PlaceColorDialog(dialog, reinterpret_cast<const CHOOSECOLORW*>(lParam));
    } else if (msg == WM_DESTROY) {
        g_colorDialog = nullptr;
    }
    return 0;
}

bool ChooseSystemColor(HWND owner, HWND, COLORREF initial, COLORREF* chosen, CControlUI* button) {
    // Static, so the sixteen custom colours persist for the process from one dialog to the next.
    static COLORREF custom[16] = {};
    CHOOSECOLORW cc = {};
    cc.lStructSize = sizeof(CHOOSECOLORW);
    cc.hwndOwner = owner;
    cc.rgbResult = initial;
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT | CC_ENABLEHOOK;
    cc.lCustData = reinterpret_cast<LPARAM>(button);
    cc.lpfnHook = ColorDialogHook;
    const bool ok = ChooseColorW(&cc) != FALSE;
    // Cleared again after the modal call returns, whatever the hook saw.
    g_colorDialog = nullptr;
    if (ok) *chosen = cc.rgbResult;
    return ok;
}

// Picks one 20-pixel-high row of a vertical image strip: row 1 gives source '0,20,20,40'.
std::wstring ImageCell(const wchar_t* file, int row) {
    return std::wstring(L"file='") + file + L"' source='0," + std::to_wstring(row * 20) + L",20," +
           std::to_wstring(row * 20 + 20) + L"'";
}

// height: layout units, at the toolbar's scale like the pop-up's width.
template <class Popup>
void OpenPopup(std::unique_ptr<Popup>& slot, CDrawbarWnd* bar, HWND owner, POINT at, int height,
               const wchar_t* caption) {
    // The old pop-up is destroyed before the new one is made, so at most one of each kind exists.
    // A failed Create leaves the slot empty.
    slot.reset();  // the old pop-up and its window go
    slot = std::make_unique<Popup>(bar);
    const CDpiScale& scale = bar->GetPaintManager()->GetDpiScale();
    if (!slot->Create(owner, caption, kPopupStyle, kPopupExStyle, at.x, at.y, scale.Scale(kPopupWidth),
                      scale.Scale(height))) {
        slot.reset();
        return;
    }
    slot->SetNotifyWindow(owner);
}

}  // namespace

// Matched by control name in OnClick, and a name with no entry is ignored. The four shape buttons
// share OnShape, which tells them apart by name.
const CDrawbarWnd::ClickEntry CDrawbarWnd::kClicks[] = {
    {&names::kBtnZhizhen, &CDrawbarWnd::OnPointer},     {&names::kBtnHuabi, &CDrawbarWnd::OnPen},
    {&names::kBtnBaiban, &CDrawbarWnd::OnWhiteBoard},   {&names::kBtnLine, &CDrawbarWnd::OnShape},
    {&names::kBtnArrow, &CDrawbarWnd::OnShape},         {&names::kBtnRectangle, &CDrawbarWnd::OnShape},
    {&names::kBtnEllipse, &CDrawbarWnd::OnShape},       {&names::kBtnFont, &CDrawbarWnd::OnText},
    {&names::kBtnThickness, &CDrawbarWnd::OnThickness}, {&names::kBtnFontsize, &CDrawbarWnd::OnFontSize},
    {&names::kBtnColor, &CDrawbarWnd::OnColor},         {&names::kBtnUndo, &CDrawbarWnd::OnUndo},
    {&names::kBtnClose, &CDrawbarWnd::OnClose},
};

CDrawbarWnd::CDrawbarWnd(CDrawBoardWnd* board, HWND notify) : m_hNotify(notify), m_pBoard(board) {
    // The default picker opens the system dialog beside m_pColor, which is read when the picker
    // runs, after InitWindow has set it.
    m_colorPicker = [this](HWND owner, HWND button, COLORREF initial, COLORREF* chosen) {
        return ChooseSystemColor(owner, button, initial, chosen, m_pColor);
    };
}

CDrawbarWnd::~CDrawbarWnd() = default;

HWND CDrawbarWnd::ColorDialog() { return g_colorDialog; }

// The primary monitor's work area, right and bottom only, used as the right limit when placing the
// toolbar.
POINT CDrawbarWnd::GetWorkAreaSize() {
    MONITORINFO mi = {sizeof(mi)};
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &mi);
    return POINT{mi.rcWork.right, mi.rcWork.bottom};
}

void CDrawbarWnd::InitWindow() {
    m_pClose = FindNamed<CButtonUI>(m_PaintManager, names::kBtnClose);
    m_pThickness = FindNamed<CButtonUI>(m_PaintManager, names::kBtnThickness);
    m_pFontSize = FindNamed<CButtonUI>(m_PaintManager, names::kBtnFontsize);
    m_pColor = FindNamed<CButtonUI>(m_PaintManager, names::kBtnColor);
    m_pWhiteBoard = FindNamed<COptionUI>(m_PaintManager, names::kBtnBaiban);
    ::SetTimer(m_hWnd, kOpacityTimer, kOpacityPeriodMs, nullptr);
    m_workArea = GetWorkAreaSize();
    const CDpiScale& scale = m_PaintManager.GetDpiScale();
    // g_rcSnapwick is converted to logical coordinates before the toolbar is placed beside it.
    // kWidth and kHeight are layout units scaled to pixels.
    const POINT at = DrawbarPosition(ToLogicalRect(g_rcSnapwick), m_workArea.x, scale);
    m_nX = m_nXCopy = at.x;
    m_nY = at.y;
    m_nWidth = scale.Scale(kWidth);
    m_nHeight = scale.Scale(kHeight);
    MoveWindow(m_hWnd, m_nX, m_nY, m_nWidth, m_nHeight, TRUE);
}

void CDrawbarWnd::OnClick(TNotifyUI& msg) {
    const CDuiString name = msg.pSender->GetName();
    for (const ClickEntry& entry : kClicks) {
        if (name != entry.button->name) continue;
        (this->*entry.handler)(msg);
        return;
    }
}

// Posted rather than sent, so the tool changes after click handling returns. on matters only for
// kToolWhiteBoard.
void CDrawbarWnd::PostTool(int tool, bool on) {
    ::PostMessageW(m_hNotify, draw_messages::kBoardOp, static_cast<WPARAM>(tool), on ? 1 : 0);
}

void CDrawbarWnd::OnPointer(TNotifyUI&) {
    // With the pointer tool the mouse passes through the board to the windows below.
    PostTool(kToolPointer);
    SetBoardClickThrough(true);
}

void CDrawbarWnd::OnPen(TNotifyUI&) {
    SetBoardClickThrough(false);
    PostTool(kToolPen);
    // Brings the width button back if the text tool had swapped in the font size button.
    WidthButtonBack();
}

void CDrawbarWnd::OnShape(TNotifyUI& msg) {
    const CDuiString name = msg.pSender->GetName();
    const int tool = name == names::kBtnLine.name        ? kToolLine
                     : name == names::kBtnArrow.name     ? kToolArrow
                     : name == names::kBtnRectangle.name ? kToolRectangle
                                                         : kToolEllipse;
    SetBoardClickThrough(false);
    PostTool(tool);
    WidthButtonBack();
}

void CDrawbarWnd::OnText(TNotifyUI&) {
    SetBoardClickThrough(false);
    PostTool(kToolText);
    // The text tool shows the text size button in place of the width button.
    if (m_pThickness) m_pThickness->SetVisible(false);
    if (m_pFontSize) m_pFontSize->SetVisible(true);
}

// The click comes before the option toggles: the board gets the state after it.
void CDrawbarWnd::OnWhiteBoard(TNotifyUI& msg) {
    auto* option = static_cast<COptionUI*>(msg.pSender->GetInterface(kOptionInterface));
    const bool on = option ? !option->IsSelected() : false;
    PostTool(kToolWhiteBoard, on);
}

POINT CDrawbarWnd::PopupPoint(CControlUI* button, int height) const {
    const CDpiScale& scale = m_PaintManager.GetDpiScale();
    const RECT rc = button->GetPos();
    // Below the button and 20 layout units in from its left. It is converted to screen pixels and
    // kept inside the work area of the toolbar's monitor.
    POINT at = {rc.left + scale.Scale(kPopupOffsetX), rc.bottom};
    ClientToScreen(m_hWnd, &at);
    MONITORINFO mi = {sizeof(mi)};
    GetMonitorInfoW(MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &mi);
    return DrawPopupPosition(at, scale.Scale(height), mi.rcWork, scale);
}

void CDrawbarWnd::OnThickness(TNotifyUI& msg) {
    // Each pop-up, and the colour dialog, first posts the pointer tool.
    PostTool(kToolPointer);
    OpenPopup(m_pBarSize, this, m_hWnd, PopupPoint(msg.pSender, DrawBarSize::kHeight), kBarSizePopupHeight,
              L"DrawBarSizeDialog");
}

void CDrawbarWnd::OnFontSize(TNotifyUI& msg) {
    PostTool(kToolPointer);
    OpenPopup(m_pTextSize, this, m_hWnd, PopupPoint(msg.pSender, DrawTextSize::kHeight), DrawTextSize::kHeight,
              L"DrawTextSizeDialog");
}

void CDrawbarWnd::OnColor(TNotifyUI&) {
    PostTool(kToolPointer);
    COLORREF chosen = 0;
    // A cancelled dialog, or a missing picker, leaves the colour unchanged.
    if (!m_colorPicker || !m_colorPicker(m_hWnd, m_hWnd, ToColorRef(m_dwColor), &chosen)) return;
    SetColor(FromColorRef(chosen));
}

void CDrawbarWnd::OnUndo(TNotifyUI&) {
    if (m_pBoard) m_pBoard->Undo();
}

void CDrawbarWnd::OnClose(TNotifyUI&) { CloseBoard(); }

void CDrawbarWnd::CloseBoard() {
    // Closes the toolbar first, then posts kBoardShow with 0 to the notify window.
    Close(1);
    ::PostMessageW(m_hNotify, draw_messages::kBoardShow, 0, 0);
}

void CDrawbarWnd::WidthButtonBack() {
    // Swaps only while the font size button shows, so a second call does nothing.
    if (!m_pThickness || !m_pFontSize || !m_pFontSize->IsVisible()) return;
    m_pFontSize->SetVisible(false);
    m_pThickness->SetVisible(true);
}

void CDrawbarWnd::SetBoardClickThrough(bool through) {
    // The board is found by class and caption rather than through m_pBoard, and nothing happens
    // when no such window exists. WS_EX_TRANSPARENT lets clicks reach what lies under the board;
    // the style is written only when it changes.
    HWND board = FindWindowW(CDrawBoardWnd::kClassName, CDrawBoardWnd::kCaption);
    if (!IsWindow(board)) return;
    const LONG_PTR ex = GetWindowLongPtrW(board, GWL_EXSTYLE);
    const LONG_PTR want = through ? (ex | WS_EX_TRANSPARENT) : (ex & ~static_cast<LONG_PTR>(WS_EX_TRANSPARENT));
    if (want != ex) SetWindowLongPtrW(board, GWL_EXSTYLE, want);
}

void CDrawbarWnd::SetPenWidth(int width) {
    if (m_pBoard) m_pBoard->SetPenWidth(width);
    if (!m_pThickness) return;
    // Widths 5 and 15 have their own strips, and every other width uses the default. Rows 0 to 2
    // are the normal, hot and pushed images.
    const wchar_t* file = width == 5    ? L"common/thickness_s.png"
                          : width == 15 ? L"common/thickness_b.png"
                                        : L"common/thickness.png";
    m_pThickness->SetNormalImage(ImageCell(file, 0).c_str());
    m_pThickness->SetHotImage(ImageCell(file, 1).c_str());
    m_pThickness->SetPushedImage(ImageCell(file, 2).c_str());
}

void CDrawbarWnd::SetTextSize(int size) {
    if (m_pBoard) m_pBoard->SetTextSize(size);
    // The button shows the size as its text.
    if (m_pFontSize) m_pFontSize->SetText(std::to_wstring(size).c_str());
}

void CDrawbarWnd::SetColor(DWORD argb) {
    m_dwColor = argb;
    if (m_pBoard) m_pBoard->SetColor(argb);
    if (m_pColor) m_pColor->SetForeColor(argb);
}

bool CDrawbarWnd::IsCursorOutside() const {
    POINT pt = {};
    GetCursorPos(&pt);
    RECT rc = {};
    GetWindowRect(m_hWnd, &rc);
    // The window's edges count as inside.
    return pt.x < rc.left || pt.x > rc.right || pt.y < rc.top || pt.y > rc.bottom;
}

bool CDrawbarWnd::IsPopupOrDialogVisible() const {
    auto visible = [](const WindowImplBase* w) { return w && w->GetHWND() && IsWindowVisible(w->GetHWND()); };
    return visible(m_pBarSize.get()) || visible(m_pTextSize.get()) || (g_colorDialog && IsWindowVisible(g_colorDialog));
}

void CDrawbarWnd::OnOpacityTimer() {
    // While the cursor is outside and nothing is open, the toolbar fades. While it is inside, the
    // toolbar returns to full opacity. If the board has become the foreground window, the
    // foreground moves away and focus goes to the toolbar.
    if (IsCursorOutside()) {
        if (!IsPopupOrDialogVisible()) m_PaintManager.SetLayeredOpacity(kFadedOpacity);
        return;
    }
    if (m_PaintManager.GetLayeredOpacity() < 255) m_PaintManager.SetLayeredOpacity(255);
    HWND board = m_pBoard ? m_pBoard->GetHWND() : nullptr;
    if (board && GetForegroundWindow() == board) {
        SetForegroundWindow(GetDesktopWindow());
        ::SetFocus(m_hWnd);
    }
}

LRESULT CDrawbarWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM, bool& bHandled) {
    // Never marks a message handled, so the base class still processes mouse moves and timers.
    bHandled = false;
    if (uMsg == WM_MOUSEMOVE && !IsCursorOutside() && m_PaintManager.GetLayeredOpacity() < 255)
        m_PaintManager.SetLayeredOpacity(255);
    else if (uMsg == WM_TIMER && wParam == kOpacityTimer)
        OnOpacityTimer();
    return 0;
}

// Alt+F4 closes the toolbar and the board like the close button; it never ends
// the message loop, which runs the recording.
LRESULT CDrawbarWnd::OnSysCommand(UINT, WPARAM wParam, LPARAM, bool& bHandled) {
    // The low four bits of wParam are used by the system, so they are masked before comparing with
    // SC_CLOSE. Other commands stay unhandled and go on to the default handling.
    bHandled = (wParam & 0xFFF0) == SC_CLOSE;
    if (bHandled) CloseBoard();
    return 0;
}

void CDrawbarWnd::OnFinalMessage(HWND hWnd) {
    // The pop-ups go before the gone callback, and delete this ends the object. So the toolbar
    // must be allocated with new, and nothing may use it after its window is destroyed.
    WindowImplBase::OnFinalMessage(hWnd);
    m_pBarSize.reset();
    m_pTextSize.reset();
    if (m_gone) m_gone();
    delete this;
}
