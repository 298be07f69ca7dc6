// The time and date entry controls in a real window: fields chosen by clicks and
// arrow keys, digits typed, steps by key and wheel, limits, "textchanged", and
// the selected field painted through the render engine in a layered window.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/ui/ui_test_support.h"
#include "ui/controls/clock_field_controls.h"

using namespace DuiLib;
using namespace ui_test;

namespace {

// Layout for the fixture: one time control and one date control, black text on a white ground;
// SetUp finds them by the names given here.
const wchar_t* kLayout =
    LR"(<Window size="300,80"><VerticalLayout bkcolor="#FFFFFFFF">
  <TimeControlUI name="time" width="120" height="30" textcolor="#FF000000"/>
  <YearControlUI name="date" width="150" height="30" textcolor="#FF000000"/>
</VerticalLayout></Window>)";

// Each test gets a freshly opened window built from kLayout, with pointers to both controls
// already checked.
class ClockFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before Open, which builds the layout, so that the TimeControlUI and YearControlUI
        // tags can be turned into controls by CreateClockFieldControl.
        w.makeControl = [](LPCTSTR tag) { return CreateClockFieldControl(tag); };
        ASSERT_TRUE(w.Open());
        time = w.Find<CTimeControlUI>(L"time");
        date = w.Find<CYearControlUI>(L"date");
        // An ASSERT in SetUp ends the test, so no test body runs with a null control pointer.
        ASSERT_NE(time, nullptr);
        ASSERT_NE(date, nullptr);
    }
    // Clicks the field (1 to 3) of a control.
    void ClickField(CControlUI* c, int field) {
        // The control's width is taken as three equal parts, one per field.
        const RECT rc = c->GetPos();
        const int third = (rc.right - rc.left) / 3;
        // Clicks the middle of the chosen third plus 5 pixels, at half height; e.g. width 120
        // gives third 40, and field 2 is clicked at left + 40 + 20 + 5 = left + 65.
        ClickAt(w.GetHWND(), {rc.left + third * (field - 1) + third / 2 + 5, (rc.top + rc.bottom) / 2});
    }
    void Type(const char* digits) {
        // Each character goes out as a virtual key code; for '0' to '9' the character value is the
        // code of that digit key.
        for (const char* d = digits; *d; ++d) PressKey(w.GetHWND(), static_cast<UINT>(*d));
    }
    // Always aims at the middle of the date control, so the field it steps is whichever one is
    // already selected there.
    void Wheel(bool towardsUser) {
        const RECT rc = date->GetPos();
        POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        // WM_MOUSEWHEEL carries its point in screen coordinates, so the client point is converted
        // first.
        ClientToScreen(w.GetHWND(), &pt);
        // A negative delta is a turn towards the user; one WHEEL_DELTA is a single notch.
        SendMessageW(w.GetHWND(), WM_MOUSEWHEEL, MAKEWPARAM(0, towardsUser ? -WHEEL_DELTA : WHEEL_DELTA),
                     MAKELPARAM(pt.x, pt.y));
        Pump(20);
    }

    TestWindow w{kLayout};
    CTimeControlUI* time = nullptr;
    CYearControlUI* date = nullptr;
};

// Digits build up a value only while it stays a valid hour; what does not fit is dropped or starts
// over.
TEST_F(ClockFieldTest, TypingAnHourTakesOnlyValidValues) {
    ClickField(time, 1);
    EXPECT_EQ(time->SelectedField(), 1);
    Type("12");
    EXPECT_EQ(time->Field(1), 12);
    // 123 is no hour, so the 3 starts a new value.
    Type("3");
    EXPECT_EQ(time->Field(1), 3) << "a third digit starts a new value";
    Type("0");
    EXPECT_EQ(time->Field(1), 3) << "30 is no hour";
    // The hour is written with two digits and the untouched fields stay zero.
    EXPECT_EQ(time->GetText(), L"03:00:00");
    // Typing must have raised a "textchanged" notification for the time control, recorded in the
    // window's log.
    EXPECT_NE(std::find(w.log.begin(), w.log.end(), "textchanged:time"), w.log.end());
}

TEST_F(ClockFieldTest, ArrowKeysMoveBetweenFieldsAndStepWithoutCarrying) {
    // ParseText sets the fields directly, with no click or key involved.
    time->ParseText(L"00:59:00");
    ClickField(time, 1);
    // The hour is already 0, and Down does not wrap to 23.
    PressKey(w.GetHWND(), VK_DOWN);
    EXPECT_EQ(time->Field(1), 0) << "no step below 0";
    PressKey(w.GetHWND(), VK_RIGHT);
    EXPECT_EQ(time->SelectedField(), 2);
    // The minutes are already 59, and Up neither wraps to 0 nor raises the hour.
    PressKey(w.GetHWND(), VK_UP);
    EXPECT_EQ(time->GetText(), L"00:59:00") << "no carry into the hour";
    // The period key moves to the next field, so the 45 typed next goes into the seconds, and Left
    // then brings the selection back to field 2.
    PressKey(w.GetHWND(), VK_OEM_PERIOD);
    Type("45");
    PressKey(w.GetHWND(), VK_LEFT);
    EXPECT_EQ(time->SelectedField(), 2);
    // Backspace clears the selected minutes to 0.
    PressKey(w.GetHWND(), VK_BACK);
    EXPECT_EQ(time->GetText(), L"00:00:45");
    // 0 * 3600 + 0 * 60 + 45.
    EXPECT_EQ(time->GetTotalSeconds(), 45);
}

TEST_F(ClockFieldTest, ParsingAndFormatting) {
    time->ParseText(L"08:05:09");
    EXPECT_EQ(time->GetTotalSeconds(), 8 * 3600 + 5 * 60 + 9);
    // A text of only two parts sets field 1 and field 3 from its numbers, as the checks below
    // expect.
    time->ParseText(L"12:30");
    EXPECT_EQ(time->Field(1), 12);
    EXPECT_EQ(time->Field(3), 30);
    // 3723000 ms is 3723 s, that is 1 hour, 2 minutes and 3 seconds.
    EXPECT_EQ(CTimeControlUI::FormatMs(3723000), L"01:02:03");
    date->ParseText(L"2024-02-29");
    EXPECT_EQ(date->FormatDate(), L"2024-02-29");
    // 2024 is a leap year, so 29 February and 1 March lie one day, 86400 seconds, apart; the
    // second date is parsed into a separate control that sits in no window.
    EXPECT_EQ(date->ToSeconds() + 86400, [] {
        CYearControlUI next;
        next.ParseText(L"2024-03-01");
        return next.ToSeconds();
    }());
}

TEST_F(ClockFieldTest, TypingAYearTakesFourDigits) {
    ClickField(date, 1);
    // After each digit the year holds every digit typed so far, up to four.
    const int32_t want[] = {2, 20, 202, 2021};
    const char* digits[] = {"2", "0", "2", "1"};
    for (int i = 0; i < 4; ++i) {
        Type(digits[i]);
        EXPECT_EQ(date->Field(1), want[i]);
    }
}

// A month of 13 or a day of 45 cannot be entered.
TEST_F(ClockFieldTest, ADateTakesOnlyRealMonthsAndDays) {
    // Months are typed into a date with a known year and day, so only the month and day limits are
    // tested.
    date->ParseText(L"2021-04-10");
    ClickField(date, 2);
    Type("13");
    // Typing "13" must not leave a month of 13.
    EXPECT_EQ(date->Field(2), 1) << "1 is taken, 13 is not";
    Type("05");
    EXPECT_EQ(date->Field(2), 5);
    ClickField(date, 3);
    // 45 is no day, so the 4 typed first is what stays.
    Type("45");
    EXPECT_EQ(date->Field(3), 4);
    Type("31");
    EXPECT_EQ(date->Field(3), 31);
    EXPECT_EQ(date->GetText(), L"2021-05-31");
    // May has 31 days, so Up on day 31 stays at 31 and does not roll into June.
    PressKey(w.GetHWND(), VK_UP);
    EXPECT_EQ(date->Field(3), 31) << "May has 31 days";
}

TEST_F(ClockFieldTest, TheWheelStepsTheSelectedFieldWithinTheMonth) {
    // A wheel turn towards the user steps down, a turn away steps up; neither goes past the first
    // or the last day of the month.
    date->ParseText(L"2021-03-01");
    ClickField(date, 3);
    Wheel(true);
    EXPECT_EQ(date->GetText(), L"2021-03-01") << "day floor 1";
    Wheel(false);
    EXPECT_EQ(date->GetText(), L"2021-03-02");
    // ParseText leaves the day field selected, so the next turn steps the day of February 2023.
    date->ParseText(L"2023-02-28");
    Wheel(false);
    EXPECT_EQ(date->GetText(), L"2023-02-28") << "February 2023 has 28 days";
}

// A step or a typed value that changes the month or the year keeps the day
// inside the new month: never 2024-02-31 (which would fire on 03-02).
TEST_F(ClockFieldTest, TheDayFollowsTheLengthOfTheMonth) {
    // Each case gives a start date, the field to click, the key pressed and the text expected
    // after it.
    const struct {
        const wchar_t* start;
        int field;
        UINT key;  // VK_UP, VK_DOWN, or a digit typed
        const wchar_t* after;
    } cases[] = {
        {L"2024-01-31", 2, VK_UP, L"2024-02-29"}, {L"2023-03-31", 2, VK_DOWN, L"2023-02-28"},
        {L"2024-02-29", 1, VK_UP, L"2025-02-28"}, {L"2024-02-29", 1, VK_DOWN, L"2023-02-28"},
        {L"2024-05-31", 2, '6', L"2024-06-30"},   {L"2024-08-31", 2, VK_UP, L"2024-09-30"},
        {L"2024-01-30", 2, VK_UP, L"2024-02-29"}, {L"2024-03-15", 2, VK_DOWN, L"2024-02-15"},
    };
    // The same control serves every case; each one starts by parsing its own date, so the cases do
    // not depend on one another. E.g. 2024-01-31 with the month stepped up becomes February 2024,
    // whose 29 days cut 31 down to 29.
    for (const auto& c : cases) {
        date->ParseText(c.start);
        ClickField(date, c.field);
        PressKey(w.GetHWND(), c.key);
        // Narrow is used only to make the start date readable in the failure message.
        EXPECT_EQ(std::wstring(date->GetText().Str()), c.after) << Narrow(c.start) << " field " << c.field;
    }
}

TEST_F(ClockFieldTest, ADisabledControlTakesNoInput) {
    // A disabled control must take neither the click nor the digit.
    time->SetEnabled(false);
    ClickField(time, 1);
    Type("5");
    // 0 means that no field is selected.
    EXPECT_EQ(time->SelectedField(), 0);
    EXPECT_EQ(time->GetText(), L"00:00:00");
}

// In a layered window, text drawn with plain GDI comes out transparent; the
// selected field's blue ground and its white digits must be opaque.
TEST(ClockFieldPaintTest, TheSelectedFieldPaintsOpaqueInALayeredWindow) {
    TestWindow w(
        LR"(<Window size="200,40" layered="true"><VerticalLayout bkcolor="#FFFFFFFF">
  <TimeControlUI name="time" width="120" height="30" textcolor="#FF000000"/>
</VerticalLayout></Window>)");
    w.makeControl = [](LPCTSTR tag) { return CreateClockFieldControl(tag); };
    // WS_EX_LAYERED makes the window layered, which is the case that the comment above the test is
    // about.
    ASSERT_TRUE(w.Open(100, 100, WS_EX_TOOLWINDOW | WS_EX_LAYERED));
    auto* time = w.Find<CTimeControlUI>(L"time");
    const RECT rc = time->GetPos();
    // 8 pixels in from the left edge lies in the first field.
    ClickAt(w.GetHWND(), {rc.left + 8, (rc.top + rc.bottom) / 2});
    ASSERT_EQ(time->SelectedField(), 1);
    w.PaintNow();
    // left starts at the right edge and right at the left edge, so the first matching pixel sets
    // both through min and max.
    int blue = 0, left = rc.right, right = rc.left;
    // Only the first 40 columns are searched, with 4 rows left out at the top and bottom.
    for (int x = rc.left; x < rc.left + 40; ++x)
        for (int y = rc.top + 4; y < rc.bottom - 4; ++y) {
            const DWORD p = w.Pixel(x, y);
            // Keeps only fully opaque, strongly blue, weakly red pixels, which are taken as the
            // selected field's ground.
            if (A(p) != 255 || B(p) < 200 || R(p) > 100) continue;
            ++blue;
            left = std::min<int>(left, x);
            right = std::max<int>(right, x);
        }
    EXPECT_GT(blue, 20);
    int digits = 0;  // the white digits, inside the blue cell
    // The second pass looks only at the columns where the blue was found, so a light pixel found
    // there lies inside the blue cell.
    for (int x = left; x <= right; ++x)
        for (int y = rc.top + 4; y < rc.bottom - 4; ++y) {
            const DWORD p = w.Pixel(x, y);
            // An opaque pixel that is light in both of these channels is counted as part of a
            // white digit.
            if (A(p) == 255 && R(p) > 200 && G(p) > 200) ++digits;
        }
    EXPECT_GT(digits, 2);
}

}  // namespace
