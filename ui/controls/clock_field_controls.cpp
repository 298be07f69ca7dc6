// The time and date entry controls: field selection, typing, stepping, painting.
#include "ui/controls/clock_field_controls.h"

#include <cwchar>
#include <string>

#include "common/date_time_text.h"

using namespace DuiLib;

// Read-only, with one unit of padding at the sides and three at top and bottom; DoEvent routes
// keys and clicks to the fields rather than to the edit box.
ClockFieldControl::ClockFieldControl() {
    SetReadOnly(true);
    SetTextPadding({1, 3, 1, 3});
}

// An enabled control takes the focus with Tab and sets its own cursor; a disabled one falls back
// to the base flags.
UINT ClockFieldControl::GetControlFlags() const {
    return IsEnabled() ? (UIFLAG_TABSTOP | UIFLAG_SETCURSOR) : CControlUI::GetControlFlags();
}

// A null text is read as empty, and the current fields go to ParseClockText with the text. All
// three results replace the fields before UpdateText shows them.
void ClockFieldControl::ParseText(const wchar_t* text) {
    const ClockFields f = ParseClockText(text ? text : L"", Separator(), {m_fields[0], m_fields[1], m_fields[2]});
    m_fields[0] = f.first;
    m_fields[1] = f.second;
    m_fields[2] = f.third;
    UpdateText();
}

// The separator picks the format: ':' gives the time text, anything else the date text. SetText
// runs on every call, but "textchanged" is sent only when the text differs from m_shownText, so a
// step that hits a limit sends nothing.
void ClockFieldControl::UpdateText() {
    const std::wstring text = Separator() == L':' ? FormatTimeText(m_fields[0], m_fields[1], m_fields[2])
                                                  : FormatDateText(m_fields[0], m_fields[1], m_fields[2]);
    SetText(text.c_str());
    if (m_shownText == text.c_str()) return;
    m_shownText = text.c_str();
    if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_TEXTCHANGED);
}

void ClockFieldControl::SelectField(int field) {
    m_selected = field;
    Invalidate();
}

// Needs typed digits and a selected field. The digits are read in base 10, a negative result
// becomes 0, and Commit decides whether the value fits.
void ClockFieldControl::CommitTyped() {
    if (m_typed.IsEmpty() || m_selected == 0) return;
    const long value = wcstol(m_typed.Str().c_str(), nullptr, 10);
    Commit(value < 0 ? 0 : static_cast<int32_t>(value));
}

// Each digit is committed at once, so the field changes while typing. Once the buffer reaches the
// field's width it is cleared: in a two-digit field "1" commits 1, "2" commits 12 and clears, and
// a following "5" starts over with 5.
void ClockFieldControl::TypeDigit(wchar_t digit) {
    m_lastKey = digit;
    if (m_typed.GetLength() < FieldWidth(m_selected)) m_typed += CDuiString(std::wstring(1, digit).c_str());
    CommitTyped();
    if (m_typed.GetLength() >= FieldWidth(m_selected)) m_typed.Empty();
    UpdateText();
}

// Pending digits are dropped. The width is cut into thirds and x is measured from the left edge:
// width 90 and x 45 ask FieldAt(45, 30). A result of 0 keeps the current field.
void ClockFieldControl::OnClick(const TEventUI& event) {
    m_typed.Empty();
    const int field = FieldAt(event.ptMouse.x - m_rcItem.left, (m_rcItem.right - m_rcItem.left) / 3);
    if (field) m_selected = field;
    UpdateText();
    Invalidate();
}

// chKey holds a virtual key here, and the keys '0' to '9' equal their characters; numpad keys are
// mapped to the same digits. Delete and Backspace zero the field without Commit. Moving left or
// right commits the pending digits first, and '.' moves right like the right arrow.
void ClockFieldControl::OnKey(const TEventUI& event) {
    const wchar_t key = event.chKey;
    if (key == VK_DELETE || key == VK_BACK) {
        if (m_selected) m_fields[m_selected - 1] = 0;
        m_typed.Empty();
        UpdateText();
    } else if (m_selected && ((key >= L'0' && key <= L'9') || (key >= VK_NUMPAD0 && key <= VK_NUMPAD9))) {
        TypeDigit(key >= VK_NUMPAD0 ? static_cast<wchar_t>(L'0' + key - VK_NUMPAD0) : key);
    } else if (key == VK_UP) {
        StepUp();
    } else if (key == VK_DOWN) {
        StepDown();
    } else if (key == VK_LEFT && m_selected > 1) {
        CommitTyped();
        m_typed.Empty();
        SelectField(m_selected - 1);
    } else if ((key == VK_RIGHT || key == VK_OEM_PERIOD || key == VK_DECIMAL) && m_selected < 3) {
        CommitTyped();
        m_typed.Empty();
        SelectField(m_selected + 1);
    }
}

// The edit box's own handling is bypassed: no caret, no typing into the text.
void ClockFieldControl::DoEvent(TEventUI& event) {
    // Losing the focus clears the selection, so no field stays highlighted. Only a left press
    // takes the focus. The wheel returns before the base call; wParam 1 (turned towards the user)
    // steps down. Everything else reaches CLabelUI::DoEvent, bypassing CEditUI's handling.
    const bool enabled = IsEnabled();
    switch (event.Type) {
        case UIEVENT_KILLFOCUS:
            if (enabled) SelectField(0);
            break;
        case UIEVENT_BUTTONDOWN:
        case UIEVENT_RBUTTONDOWN:
        case UIEVENT_DBLCLICK:
            if (enabled) OnClick(event);
            if (enabled && event.Type == UIEVENT_BUTTONDOWN) SetFocus();
            break;
        case UIEVENT_SCROLLWHEEL:
            if (!enabled) break;
            if (event.wParam)
                StepDown();
            else
                StepUp();
            return;
        case UIEVENT_KEYDOWN:
            if (enabled) OnKey(event);
            break;
        default: break;
    }
    CLabelUI::DoEvent(event);
}

// Field by field through the render engine, so the text keeps its alpha in
// layered windows; the selected field on a blue ground.
void ClockFieldControl::PaintText(HDC hDC) {
    // Only the vertical alignment of the text style is kept. Each piece is measured, cut at the
    // padded right edge and drawn after the previous one. The field count rises at each separator,
    // so "08:05:09" draws 08 as field 1, then ":", then 05 as field 2.
    if (!m_pManager) return;
    DWORD color = m_dwTextColor ? m_dwTextColor : m_pManager->GetDefaultFontColor();
    if (!IsEnabled()) color = m_pManager->GetDefaultDisabledColor();
    const UINT style = DT_SINGLELINE | DT_NOPREFIX | (m_uTextStyle & (DT_VCENTER | DT_TOP | DT_BOTTOM));
    RECT rc = m_rcItem;
    const RECT padding = GetTextPadding();
    rc.left += padding.left;
    rc.right -= padding.right;
    rc.top += padding.top;
    rc.bottom -= padding.bottom;
    const std::wstring text = m_sText.Str();
    std::wstring part;
    int field = 1;
    auto draw = [&](const std::wstring& piece, bool selected) {
        if (piece.empty()) return;
        const SIZE size = CRenderEngine::GetTextSize(hDC, m_pManager, piece.c_str(), m_iFont, style);
        RECT cell = {rc.left, rc.top, std::min<LONG>(rc.left + size.cx, rc.right), rc.bottom};
        if (selected) CRenderEngine::DrawColor(hDC, cell, 0xFF3399FF);
        CRenderEngine::DrawText(hDC, m_pManager, cell, piece.c_str(), selected ? 0xFFFFFFFF : color, m_iFont, style);
        rc.left = cell.right;
    };
    for (wchar_t c : text) {
        if (c != Separator()) {
            part += c;
            continue;
        }
        draw(part, IsEnabled() && m_selected == field);
        draw(std::wstring(1, c), false);
        part.clear();
        ++field;
    }
    draw(part, IsEnabled() && m_selected == field);
}

// Shows the initial zero fields at once.
CTimeControlUI::CTimeControlUI() { UpdateText(); }

LPVOID CTimeControlUI::GetInterface(LPCTSTR pstrName) {
    if (wcscmp(pstrName, L"TimeControlUI") == 0) return this;
    return CEditUI::GetInterface(pstrName);
}

CDuiString CTimeControlUI::FormatTime() const { return FormatTimeText(m_fields[0], m_fields[1], m_fields[2]).c_str(); }

// For example, 1, 2 and 3 give 3600 + 120 + 3 = 3723.
int32_t CTimeControlUI::GetTotalSeconds() const { return m_fields[0] * 3600 + m_fields[1] * 60 + m_fields[2]; }

// For example, 3723500 ms gives 1 hour, 2 minutes and 3 seconds; the 500 ms are dropped, and hours
// are not capped at 23.
CDuiString CTimeControlUI::FormatMs(uint32_t ms) {
    return FormatTimeText(static_cast<int32_t>(ms / 3600000), static_cast<int32_t>(ms % 3600000 / 60000),
                          static_cast<int32_t>(ms % 60000 / 1000))
        .c_str();
}

// Equal thirds; an x beyond 3 * w returns 0.
int CTimeControlUI::FieldAt(int x, int w) const {
    if (x <= w) return 1;
    if (x <= 2 * w) return 2;
    return x <= 3 * w ? 3 : 0;
}

// A value over the field's limit leaves the field alone. Typing 7 then 5 into the minutes commits
// 7, then refuses 75, so the minutes stay 7.
void CTimeControlUI::Commit(int32_t value) {
    const int32_t limits[] = {m_maxHour, m_maxMinute, m_maxSecond};
    if (m_selected >= 1 && m_selected <= 3 && value <= limits[m_selected - 1]) m_fields[m_selected - 1] = value;
}

// Stops at the limit rather than wrapping; StepDown stops at 0.
void CTimeControlUI::StepUp() {
    const int32_t limits[] = {m_maxHour, m_maxMinute, m_maxSecond};
    if (m_selected >= 1 && m_fields[m_selected - 1] < limits[m_selected - 1]) ++m_fields[m_selected - 1];
    UpdateText();
}

void CTimeControlUI::StepDown() {
    if (m_selected >= 1 && m_fields[m_selected - 1] > 0) --m_fields[m_selected - 1];
    UpdateText();
}

// Starts at 1970-01-01, the floor StepDown keeps.
CYearControlUI::CYearControlUI() {
    m_fields[0] = 1970;
    m_fields[1] = 1;
    m_fields[2] = 1;
    UpdateText();
}

LPVOID CYearControlUI::GetInterface(LPCTSTR pstrName) {
    if (wcscmp(pstrName, L"YearControlUI") == 0) return this;
    return CEditUI::GetInterface(pstrName);
}

CDuiString CYearControlUI::FormatDate() const { return FormatDateText(m_fields[0], m_fields[1], m_fields[2]).c_str(); }

int64_t CYearControlUI::ToSeconds() const { return DateToSeconds(m_fields[0], m_fields[1], m_fields[2]); }

// After each third's boundary, 9 units return 0 and keep the selection: with w = 60, x from 61 to
// 69 returns 0, and 70 to 120 gives field 2.
int CYearControlUI::FieldAt(int x, int w) const {
    if (x <= w) return 1;
    if (x > w + 9 && x <= 2 * w) return 2;
    if (x > 2 * w + 9 && x <= 3 * w) return 3;
    return 0;
}

// A month outside 1 to 12 or a day outside its month is refused: typing "0", "5"
// into the month keeps the old month, then takes 5.
void CYearControlUI::Commit(int32_t value) {
    // The day is checked against the month and year already in the fields.
    if (m_selected == 2 && (value < 1 || value > 12)) return;
    if (m_selected == 3 && (value < 1 || value > DaysInMonth(m_fields[1], m_fields[0]))) return;
    if (m_selected >= 1 && m_selected <= 3) m_fields[m_selected - 1] = value;
    FitDayToMonth();
}

// The year has no upper bound; the month stops at 12 and the day at its month's last day, without
// wrapping.
void CYearControlUI::StepUp() {
    if (m_selected == 1) ++m_fields[0];
    if (m_selected == 2 && m_fields[1] < 12) ++m_fields[1];
    if (m_selected == 3 && m_fields[2] < DaysInMonth(m_fields[1], m_fields[0])) ++m_fields[2];
    FitDayToMonth();
    UpdateText();
}

void CYearControlUI::StepDown() {
    // Lowering the year can trim the day: 2024-02-29 stepped down gives 2023-02-28.
    const int32_t floors[] = {1970, 1, 1};
    if (m_selected >= 1 && m_fields[m_selected - 1] > floors[m_selected - 1]) --m_fields[m_selected - 1];
    FitDayToMonth();
    UpdateText();
}

// A new month or year keeps the day inside the month: 01-31 stepped to
// February gives 02-28 (02-29 in a leap year), never 02-31.
void CYearControlUI::FitDayToMonth() {
    // A month of 0, left by Delete or Backspace, is skipped rather than passed to DaysInMonth.
    if (m_fields[1] < 1 || m_fields[1] > 12) return;
    const int32_t last = DaysInMonth(m_fields[1], m_fields[0]);
    if (m_fields[2] > last) m_fields[2] = last;
}

// Compares the exact tag names.
CControlUI* CreateClockFieldControl(LPCTSTR className) {
    if (wcscmp(className, L"TimeControlUI") == 0) return new CTimeControlUI;
    if (wcscmp(className, L"YearControlUI") == 0) return new CYearControlUI;
    return nullptr;
}
