/*
 * Implements a single-line text box on top of the label. Its shared state is the text, a caret
 * index, an anchor index (the selection lies between the two) and a horizontal pixel scroll.
 * DoEvent routes key presses to HandleKey, typed characters to InsertTyped, and clicks and drags
 * through HitTest into MoveCaret; edits go through ReplaceSel or DeleteSelection and then
 * EnsureCaretVisible. CaretPositions measures the pixel offset of each character boundary, and
 * OriginX, HitTest, EnsureCaretVisible, UpdateImePosition and PaintText all work from that table.
 * A blink timer toggles the caret while the box has focus.
 */
#include "ui/controls/edit.h"

#include <imm.h>

#include <algorithm>
#include <cwctype>

#include "ui/core/paint_manager.h"
#include "ui/render/render_engine.h"

namespace DuiLib {

namespace {
// Timer id shared by SetTimer in RestartCaret, KillTimer on focus loss and the wParam check in the
// timer event.
constexpr UINT kCaretTimer = 1;
constexpr UINT kCaretBlinkMs = 530;
}  // namespace

CEditUI::CEditUI() {
    // Starts as one vertically centred, left-aligned line; OriginX reads the DT_CENTER and
    // DT_RIGHT bits of this style to place text that fits.
    m_uTextStyle = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
    m_textPadding = {4, 3, 4, 3};
    m_cursor = IDC_IBEAM;
}

LPVOID CEditUI::GetInterface(LPCTSTR pstrName) {
    return _wcsicmp(pstrName, L"Edit") == 0 ? this : CLabelUI::GetInterface(pstrName);
}

UINT CEditUI::GetControlFlags() const { return IsEnabled() ? (UIFLAG_TABSTOP | UIFLAG_SETCURSOR) : 0; }

// Unlike user edits, this does not filter the text or apply the length limit, and it sends no
// TEXTCHANGED notification; the selection collapses to the end and the scroll is recomputed from
// zero.
void CEditUI::SetText(LPCTSTR pstrText) {
    m_sText = pstrText;
    m_iCaret = m_iAnchor = m_sText.GetLength();
    m_iScrollX = 0;
    EnsureCaretVisible();
    Invalidate();
}

void CEditUI::SetEnabled(bool bEnable) {
    CLabelUI::SetEnabled(bEnable);
    if (!IsEnabled()) m_uButtonState = 0;
}

// Zero means no limit (see InsertTyped); text that is already longer is kept as it is.
void CEditUI::SetMaxChar(UINT uMax) { m_uMaxChar = uMax; }
void CEditUI::SetReadOnly(bool bReadOnly) {
    m_bReadOnly = bReadOnly;
    Invalidate();
}
void CEditUI::SetNumberOnly(bool bNumberOnly) { m_bNumberOnly = bNumberOnly; }
void CEditUI::SetPasswordMode(bool bPasswordMode) {
    m_bPasswordMode = bPasswordMode;
    Invalidate();
}

// The anchor takes the start and the caret the end, so a reversed range is allowed and the caret
// ends at nEndChar; a negative end means the end of the text. Example: with 5 characters,
// SetSel(2, -1) gives anchor 2 and caret 5.
void CEditUI::SetSel(long nStartChar, long nEndChar) {
    int length = m_sText.GetLength();
    if (nEndChar < 0) nEndChar = length;
    m_iAnchor = std::clamp<int>(nStartChar, 0, length);
    m_iCaret = std::clamp<int>(nEndChar, 0, length);
    EnsureCaretVisible();
    Invalidate();
}

void CEditUI::SetSelAll() { SetSel(0, -1); }

void CEditUI::SetSelNone() {
    m_iAnchor = m_iCaret;
    Invalidate();
}

// Orders the two ends, so start <= end whichever way the selection was made.
void CEditUI::GetSel(long& nStartChar, long& nEndChar) const {
    nStartChar = std::min(m_iAnchor, m_iCaret);
    nEndChar = std::max(m_iAnchor, m_iCaret);
}

CDuiString CEditUI::GetSelText() const {
    long start = 0, end = 0;
    GetSel(start, end);
    return m_sText.Mid(start, end - start);
}

// After DeleteSelection the caret sits at the selection start, where the text is inserted, and the
// caret then moves past the inserted text. Example: "abcdef" with 1..3 selected and "XY" gives
// "aXYdef" with the caret at 3. No filter or length limit applies here.
void CEditUI::ReplaceSel(LPCTSTR pstrText) {
    DeleteSelection();
    CDuiString text(pstrText);
    std::wstring s = m_sText.Str();
    s.insert(static_cast<size_t>(m_iCaret), text.Str());
    m_sText = s;
    m_iCaret += text.GetLength();
    m_iAnchor = m_iCaret;
    EnsureCaretVisible();
    Invalidate();
}

// The mask has one character per real character, so caret and selection indexes line up with the
// drawn glyphs.
CDuiString CEditUI::DisplayText() const {
    if (!m_bPasswordMode) return m_sText;
    return CDuiString(std::wstring(static_cast<size_t>(m_sText.GetLength()), m_cPasswordChar));
}

RECT CEditUI::TextRect() const {
    RECT rc = m_rcItem;
    const RECT padding = GetTextPadding();
    rc.left += padding.left;
    rc.top += padding.top;
    rc.right -= padding.right;
    rc.bottom -= padding.bottom;
    return rc;
}

// Returns one x offset per character boundary, relative to the start of the text. xs[0] is 0 and
// xs.back() is the full width, so there are length + 1 entries, all zero when the text is empty or
// there is no manager. Example: "ab" with glyphs 7 and 8 pixels wide gives {0, 7, 15}.
std::vector<int> CEditUI::CaretPositions(HDC hDC) const {
    CDuiString text = DisplayText();
    std::vector<int> xs(static_cast<size_t>(text.GetLength()) + 1, 0);
    if (text.IsEmpty() || !m_pManager) return xs;
    HDC dc = hDC ? hDC : m_pManager->GetPaintDC();
    HGDIOBJ old = SelectObject(dc, m_pManager->GetFont(m_iFont));
    std::vector<INT> extents(static_cast<size_t>(text.GetLength()));
    SIZE size = {};
    INT fit = 0;
    GetTextExtentExPointW(dc, text, text.GetLength(), 0x7FFFFFFF, &fit, extents.data(), &size);
    SelectObject(dc, old);
    for (size_t i = 0; i < extents.size(); ++i) xs[i + 1] = extents[i];
    return xs;
}

// Text that fits is placed by alignment. Longer text is shifted left by the scroll, clamped so
// that at most one pixel column past the end of the text shows. Example: width 100, text 150 and
// scroll 80 clamps to 51, giving rc.left - 51.
int CEditUI::OriginX(const std::vector<int>& xs) const {
    RECT rc = TextRect();
    int width = rc.right - rc.left, textWidth = xs.back();
    if (textWidth <= width) {
        if (m_uTextStyle & DT_CENTER) return rc.left + (width - textWidth) / 2;
        if (m_uTextStyle & DT_RIGHT) return rc.right - textWidth;
        return rc.left;
    }
    return rc.left - std::clamp(m_iScrollX, 0, textWidth - width + 1);
}

// Picks the nearest boundary; ties keep the lower index because the comparison is strict. Example:
// xs {0, 7, 15} and x 11 lie 4 away from both 7 and 15, giving index 1.
int CEditUI::HitTest(POINT pt) {
    std::vector<int> xs = CaretPositions(nullptr);
    int x = pt.x - OriginX(xs);
    int best = 0;
    for (size_t i = 1; i < xs.size(); ++i)
        if (std::abs(xs[i] - x) < std::abs(xs[best] - x)) best = static_cast<int>(i);
    return best;
}

// When the caret is past the right edge, the scroll puts it on the last pixel column; when it is
// left of the view, the scroll starts at it. Example: width 100, scroll 0 and caret at 130 give
// scroll 31, drawing the caret at offset 99.
void CEditUI::EnsureCaretVisible() {
    if (!m_pManager) return;
    RECT rc = TextRect();
    if (rc.right <= rc.left) return;  // not laid out yet
    std::vector<int> xs = CaretPositions(nullptr);
    int width = rc.right - rc.left;
    int caretX = xs[static_cast<size_t>(std::clamp(m_iCaret, 0, static_cast<int>(xs.size()) - 1))];
    if (xs.back() <= width)
        m_iScrollX = 0;
    else if (caretX - m_iScrollX > width - 1)
        m_iScrollX = caretX - width + 1;
    else if (caretX < m_iScrollX)
        m_iScrollX = caretX;
    m_iScrollX = std::clamp(m_iScrollX, 0, std::max(0, xs.back() - width + 1));
}

// With extend the anchor stays put and the selection grows; RestartCaret shows the caret solid at
// once rather than mid-blink.
void CEditUI::MoveCaret(int pos, bool extend) {
    m_iCaret = std::clamp(pos, 0, m_sText.GetLength());
    if (!extend) m_iAnchor = m_iCaret;
    EnsureCaretVisible();
    RestartCaret();
    Invalidate();
}

// Does nothing on an empty selection and neither scrolls nor notifies. Delete and Backspace first
// widen a collapsed selection by one character, and callers follow with EnsureCaretVisible and
// TextChangedByUser.
void CEditUI::DeleteSelection() {
    long start = 0, end = 0;
    GetSel(start, end);
    if (start == end) return;
    std::wstring s = m_sText.Str();
    s.erase(static_cast<size_t>(start), static_cast<size_t>(end - start));
    m_sText = s;
    m_iCaret = m_iAnchor = start;
}

// Drops line breaks and tabs, and also non-digits in number-only mode. It returns true only when
// something was inserted, so callers notify only then.
bool CEditUI::InsertTyped(const CDuiString& typed) {
    if (m_bReadOnly || typed.IsEmpty()) return false;
    CDuiString text;
    for (int i = 0; i < typed.GetLength(); ++i) {
        wchar_t ch = typed[i];
        if (ch == L'\r' || ch == L'\n' || ch == L'\t') continue;  // one line only
        if (m_bNumberOnly && !iswdigit(ch)) continue;
        text += ch;
    }
    if (text.IsEmpty()) return false;
    long start = 0, end = 0;
    GetSel(start, end);
    // Room is the limit minus the length left once the selection is removed. Example: limit 10, 9
    // characters with 2 selected, pasting "abcd" gives room 3 and inserts "abc".
    int room = m_uMaxChar ? static_cast<int>(m_uMaxChar) - (m_sText.GetLength() - (end - start)) : text.GetLength();
    if (room <= 0) {
        MessageBeep(MB_OK);
        return false;
    }
    ReplaceSel(text.Left(room));
    return true;
}

// Only user edits send TEXTCHANGED; direct SetText or ReplaceSel calls don't.
void CEditUI::TextChangedByUser() {
    RestartCaret();
    Invalidate();
    if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_TEXTCHANGED);
}

// Read-only boxes show no caret; the IME composition window moves along with the caret.
void CEditUI::RestartCaret() {
    m_bCaretShown = m_bFocused && !m_bReadOnly;
    if (m_pManager && m_bFocused) m_pManager->SetTimer(this, kCaretTimer, kCaretBlinkMs);
    UpdateImePosition();
}

// Places the IME composition window at the caret's x and the text rect's top, then releases the
// context it took.
void CEditUI::UpdateImePosition() {
    if (!m_pManager || !m_bFocused) return;
    HWND hwnd = m_pManager->GetPaintWindow();
    HIMC imc = ImmGetContext(hwnd);
    if (!imc) return;
    std::vector<int> xs = CaretPositions(nullptr);
    RECT rc = TextRect();
    COMPOSITIONFORM form = {};
    form.dwStyle = CFS_POINT;
    form.ptCurrentPos = {
        OriginX(xs) + xs[static_cast<size_t>(std::clamp(m_iCaret, 0, static_cast<int>(xs.size()) - 1))], rc.top};
    ImmSetCompositionWindow(imc, &form);
    ImmReleaseContext(hwnd, imc);
}

// Returns true when the key is consumed; false lets DoEvent pass it on to the label.
bool CEditUI::HandleKey(TEventUI& event) {
    bool shift = (event.wKeyState & MK_SHIFT) != 0, ctrl = (event.wKeyState & MK_CONTROL) != 0;
    long start = 0, end = 0;
    GetSel(start, end);
    switch (event.chKey) {
        // With a selection and no Shift, Left and Right collapse it to its near or far end instead
        // of moving; MoveCaret's clamp holds the caret at either end of the text.
        case VK_LEFT: MoveCaret(!shift && start != end ? start : m_iCaret - 1, shift); return true;
        case VK_RIGHT: MoveCaret(!shift && start != end ? end : m_iCaret + 1, shift); return true;
        case VK_HOME: MoveCaret(0, shift); return true;
        case VK_END: MoveCaret(m_sText.GetLength(), shift); return true;
        case VK_DELETE:
            if (m_bReadOnly) return true;
            // Delete with no selection selects the next character, or does nothing at the end of
            // the text.
            if (start == end) {
                if (m_iCaret >= m_sText.GetLength()) return true;
                m_iAnchor = m_iCaret + 1;
            }
            DeleteSelection();
            EnsureCaretVisible();
            TextChangedByUser();
            return true;
        case VK_RETURN:
            if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_RETURN);
            return true;
        default: break;
    }
    if (!ctrl) return false;
    if (event.chKey == 'A') {
        SetSelAll();
        return true;
    }
    // In password mode this branch is skipped, so masked text never reaches the clipboard and the
    // key goes unhandled.
    if ((event.chKey == 'C' || event.chKey == 'X') && start != end && !m_bPasswordMode && m_pManager) {
        CDuiString sel = GetSelText();
        if (OpenClipboard(m_pManager->GetPaintWindow())) {
            EmptyClipboard();
            // The size includes one wchar_t for the terminator that CF_UNICODETEXT needs.
            size_t bytes = (static_cast<size_t>(sel.GetLength()) + 1) * sizeof(wchar_t);
            HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes);
            if (mem) {
                memcpy(GlobalLock(mem), sel.GetData(), bytes);
                GlobalUnlock(mem);
                // On success the clipboard owns the memory; it is freed here only when
                // SetClipboardData fails.
                if (!SetClipboardData(CF_UNICODETEXT, mem)) GlobalFree(mem);
            }
            CloseClipboard();
        }
        // Cut copies even when read-only, but deletes only when the box is editable.
        if (event.chKey == 'X' && !m_bReadOnly) {
            DeleteSelection();
            EnsureCaretVisible();
            TextChangedByUser();
        }
        return true;
    }
    if (event.chKey == 'V' && m_pManager) {
        CDuiString pasted;
        if (OpenClipboard(m_pManager->GetPaintWindow())) {
            if (HANDLE mem = GetClipboardData(CF_UNICODETEXT)) {
                if (auto* text = static_cast<const wchar_t*>(GlobalLock(mem))) {
                    pasted = text;
                    GlobalUnlock(mem);
                }
            }
            CloseClipboard();
        }
        // Pasted text passes through the same filters and length limit as typing.
        if (InsertTyped(pasted)) TextChangedByUser();
        return true;
    }
    return false;
}

void CEditUI::DoEvent(TEventUI& event) {
    if (ForwardMouseWhenDisabled(event)) return;
    switch (event.Type) {
        case UIEVENT_SETCURSOR:
            ::SetCursor(LoadCursorW(nullptr, m_bReadOnly ? IDC_ARROW : (m_cursor ? m_cursor : IDC_IBEAM)));
            return;
        case UIEVENT_SETFOCUS:
            m_bFocused = true;
            RestartCaret();
            Invalidate();
            return;
        case UIEVENT_KILLFOCUS:
            m_bFocused = false;
            m_bCaretShown = false;
            // Losing focus also ends any mouse drag and stops the blink timer.
            m_bDragging = false;
            if (m_pManager) m_pManager->KillTimer(this, kCaretTimer);
            Invalidate();
            return;
        case UIEVENT_TIMER:
            if (event.wParam == kCaretTimer) {
                // Toggles the caret, but forces it off when unfocused or read-only.
                m_bCaretShown = !m_bCaretShown && m_bFocused && !m_bReadOnly;
                Invalidate();
            }
            return;
        case UIEVENT_BUTTONDOWN:
            if (!IsEnabled()) return;
            // Shift-click extends from the current anchor; the press starts a drag that MOUSEMOVE
            // turns into a selection until BUTTONUP or focus loss.
            MoveCaret(HitTest(event.ptMouse), (event.wKeyState & MK_SHIFT) != 0);
            m_bDragging = true;
            return;
        case UIEVENT_MOUSEMOVE:
            if (m_bDragging) MoveCaret(HitTest(event.ptMouse), true);
            return;
        case UIEVENT_BUTTONUP: m_bDragging = false; return;
        case UIEVENT_DBLCLICK:
            if (IsEnabled()) SetSelAll();
            return;
        case UIEVENT_MOUSEENTER:
            m_uButtonState |= UISTATE_HOT;
            Invalidate();
            return;
        case UIEVENT_MOUSELEAVE:
            m_uButtonState &= ~UISTATE_HOT;
            Invalidate();
            return;
        case UIEVENT_KEYDOWN:
            if (IsEnabled() && HandleKey(event)) return;
            break;
        case UIEVENT_CHAR:
            // Read-only blocks every character, Backspace included.
            if (!IsEnabled() || m_bReadOnly) return;
            // Backspace with no selection selects the previous character, or does nothing at the
            // start of the text.
            if (event.chKey == VK_BACK) {
                long start = 0, end = 0;
                GetSel(start, end);
                if (start == end) {
                    if (m_iCaret == 0) return;
                    m_iAnchor = m_iCaret - 1;
                }
                DeleteSelection();
                EnsureCaretVisible();
                TextChangedByUser();
                return;
            }
            if (event.chKey < L' ') return;  // Enter, Tab, Ctrl shortcuts: handled as keys
            if (InsertTyped(CDuiString(static_cast<wchar_t>(event.chKey)))) TextChangedByUser();
            return;
        default: break;
    }
    CLabelUI::DoEvent(event);
}

void CEditUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    CDuiString name(pstrName);
    // multiline, wantreturn, rich and autovscroll are swallowed so they don't reach the label,
    // whose multiline would switch the style to word-break. A negative maxchar becomes 0, which
    // means no limit.
    if (name == L"readonly")
        SetReadOnly(ParseBool(pstrValue));
    else if (name == L"numberonly")
        SetNumberOnly(ParseBool(pstrValue));
    else if (name == L"password")
        SetPasswordMode(ParseBool(pstrValue));
    else if (name == L"maxchar")
        SetMaxChar(static_cast<UINT>(std::max(0, ParseInt(pstrValue))));
    else if (name == L"normalimage")
        SetNormalImage(pstrValue);
    else if (name == L"hotimage")
        SetHotImage(pstrValue);
    else if (name == L"focusedimage")
        SetFocusedImage(pstrValue);
    else if (name == L"disabledimage")
        SetDisabledImage(pstrValue);
    else if (name == L"selectedbkcolor")
        m_dwSelectedBkColor = ParseColor(pstrValue);
    else if (name == L"selectedtextcolor")
        m_dwSelectedTextColor = ParseColor(pstrValue);
    else if (name == L"multiline" || name == L"wantreturn" || name == L"rich" || name == L"autovscroll") {
        // One line of plain text is all this box edits.
    } else
        CLabelUI::SetAttribute(pstrName, pstrValue);
}

// Draws the first image that applies, in the order disabled, focused, hot, normal; a state falls
// through when its image is empty or DrawImage returns false.
void CEditUI::PaintStatusImage(HDC hDC) {
    if (!IsEnabled() && !m_sDisabledImage.IsEmpty() && DrawImage(hDC, m_sDisabledImage)) return;
    if (m_bFocused && !m_sFocusedImage.IsEmpty() && DrawImage(hDC, m_sFocusedImage)) return;
    if ((m_uButtonState & UISTATE_HOT) && !m_sHotImage.IsEmpty() && DrawImage(hDC, m_sHotImage)) return;
    if (!m_sNormalImage.IsEmpty()) DrawImage(hDC, m_sNormalImage);
}

// Draws the whole line from the scroll origin, clipped to the text rect, so scrolled text starts
// left of the visible area.
void CEditUI::PaintText(HDC hDC) {
    if (!m_pManager) return;
    RECT rc = TextRect();
    if (rc.right <= rc.left || rc.bottom <= rc.top) return;
    std::vector<int> xs = CaretPositions(hDC);
    int origin = OriginX(xs);
    CDuiString text = DisplayText();
    int saved = SaveDC(hDC);
    IntersectClipRect(hDC, rc.left, rc.top, rc.right, rc.bottom);
    UINT style = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT | DT_NOCLIP;
    RECT line = {origin, rc.top, origin + xs.back() + 2, rc.bottom};
    CRenderEngine::DrawText(hDC, m_pManager, line, text, CurrentTextColor(), m_iFont, style);
    long start = 0, end = 0;
    GetSel(start, end);
    // The selection shows only while focused. Its background is filled, then the line is drawn
    // again in the selected colour clipped to the selection, so glyphs change colour exactly at
    // its edges.
    if (m_bFocused && start != end) {
        RECT sel = {origin + xs[start], rc.top, origin + xs[end], rc.bottom};
        CRenderEngine::DrawColor(hDC, sel, m_dwSelectedBkColor);
        int selSaved = SaveDC(hDC);
        IntersectClipRect(hDC, sel.left, sel.top, sel.right, sel.bottom);
        CRenderEngine::DrawText(hDC, m_pManager, line, text, m_dwSelectedTextColor, m_iFont, style);
        RestoreDC(hDC, selSaved);
    }
    // The caret is one layout unit wide scaled for DPI, as tall as the font, centred vertically
    // and cut off at the text rect's bottom.
    if (m_bCaretShown && m_bFocused) {
        int x = origin + xs[static_cast<size_t>(std::clamp(m_iCaret, 0, static_cast<int>(xs.size()) - 1))];
        int height = m_pManager->GetFontInfo(m_iFont)->tm.tmHeight;
        int top = rc.top + std::max(0L, (rc.bottom - rc.top - height) / 2);
        const int width = GetDpiScale().Scale(1);
        CRenderEngine::DrawColor(hDC, {x, top, x + width, std::min<long>(rc.bottom, top + height)}, CurrentTextColor());
    }
    RestoreDC(hDC, saved);
}

LPVOID CRichEditUI::GetInterface(LPCTSTR pstrName) {
    return _wcsicmp(pstrName, L"RichEdit") == 0 ? this : CEditUI::GetInterface(pstrName);
}

}  // namespace DuiLib
