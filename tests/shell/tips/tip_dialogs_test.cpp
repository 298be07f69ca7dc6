// The tip dialogs from the real skin: the close code of each button, the
// delete dialog's box and tip line, the notice's layout.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "shell/tips/del_video_file_tip_dlg.h"
#include "shell/tips/game_record_tip_dlg.h"
#include "shell/tips/msg_tip_dlg.h"
#include "shell/tips/tip_box_dlg.h"
#include "tests/ui/ui_test_support.h"

using namespace DuiLib;
using namespace ui_test;

namespace {

// Returns the centre of the control's laid-out rectangle in client coordinates, which is the point
// QueueClick posts to.
POINT CenterOf(CControlUI* control) {
    RECT rc = control->GetPos();
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

// Queues a click on the named control; the dialog's modal loop delivers it.
void QueueClick(CTipDialog& dialog, LPCTSTR name) {
    // Lays the dialog out first so GetPos holds the control's real rectangle before its centre is
    // taken.
    dialog.GetPaintManager()->UpdateLayout();
    CControlUI* control = dialog.FindControl(name);
    ASSERT_NE(control, nullptr) << Narrow(name);
    POINT pt = CenterOf(control);
    HWND hwnd = dialog.GetHWND();
    // The three messages are only queued. DoModal, called afterwards, delivers them in order, so
    // the click is handled inside the modal loop.
    PostMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    PostMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
}

// Creates the dialog visible, topmost and as a tool window, and returns whether Create produced a
// window.
bool OpenDialog(CTipDialog& dialog, LPCTSTR name) {
    EnsureTestSkin();
    return dialog.Create(nullptr, name, WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW | WS_EX_TOPMOST) != nullptr;
}

struct CloseCase {
    const char* dialog;
    const wchar_t* button;
    int code;
};

// Any kind not listed, including "CTipBoxDlg", falls through to CTipBoxDlg.
std::unique_ptr<CTipDialog> MakeDialog(const std::string& kind) {
    if (kind == "DelVideoFileTipDlg") return std::make_unique<DelVideoFileTipDlg>();
    if (kind == "GameRecordTipDlg") return std::make_unique<GameRecordTipDlg>();
    if (kind == "MsgTipDlg") return std::make_unique<MsgTipDlg>();
    return std::make_unique<CTipBoxDlg>();
}

}  // namespace

// Each case opens a fresh dialog, queues one click and checks what DoModal returns. The tip box's
// close button returns 1, while the other three dialogs' close buttons return 0.
TEST(TipDialogs, EachButtonClosesWithItsCode) {
    const CloseCase cases[] = {
        {"DelVideoFileTipDlg", L"closebtn", 0}, {"GameRecordTipDlg", L"closebtn", 0},
        {"GameRecordTipDlg", L"btn_ok", 1},     {"GameRecordTipDlg", L"btn_cancel", 0},
        {"MsgTipDlg", L"closebtn", 0},          {"CTipBoxDlg", L"closebtn", 1},
        {"CTipBoxDlg", L"btn_ok", 1},
    };  // the delete dialog's OK and cancel and the notice's "好的" are below
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " " + Narrow(c.button));
        std::unique_ptr<CTipDialog> dialog = MakeDialog(c.dialog);
        ASSERT_TRUE(OpenDialog(*dialog, L"tip"));
        QueueClick(*dialog, c.button);
        EXPECT_EQ(dialog->DoModal(nullptr), c.code);
        EXPECT_EQ(dialog->GetHWND(), nullptr) << "the dialog is gone after its modal loop";
    }
}

TEST(TipDialogs, DeleteConfirmationReportsTheDiskBoxAndShowsOnlyTheFirstTipLine) {
    // Two tip lines are added, but the label shows only the first. Ticking the show_del box before
    // OK makes DeleteFromDisk report true; leaving it unticked makes it report false.
    for (bool tick : {false, true}) {
        SCOPED_TRACE(tick ? "ticked" : "not ticked");
        DelVideoFileTipDlg dialog;
        dialog.AddTipLine(L"20250111_101005.mp4");
        dialog.AddTipLine(L"20250111_101006.mp4");
        ASSERT_TRUE(OpenDialog(dialog, L"DelVideoFileTipWnd"));
        auto* tip = static_cast<CLabelUI*>(dialog.FindControl(L"tip_text"));
        ASSERT_NE(tip, nullptr);
        EXPECT_TRUE(tip->IsVisible());
        EXPECT_EQ(tip->GetText(), CDuiString(L"20250111_101005.mp4"));
        if (tick) QueueClick(dialog, L"show_del");
        QueueClick(dialog, L"btn_ok");
        EXPECT_EQ(dialog.DoModal(nullptr), 1);
        EXPECT_EQ(dialog.DeleteFromDisk(), tick);
    }
}

// With no tip line added, the label stays hidden. The box is ticked before cancelling, so the
// result depends on the cancel alone.
TEST(TipDialogs, DeleteConfirmationWithoutTipLinesKeepsTheLineHidden) {
    DelVideoFileTipDlg dialog;
    ASSERT_TRUE(OpenDialog(dialog, L"DelVideoFileTipWnd"));
    EXPECT_FALSE(dialog.FindControl(L"tip_text")->IsVisible());
    QueueClick(dialog, L"show_del");
    QueueClick(dialog, L"btn_cancel");
    EXPECT_EQ(dialog.DoModal(nullptr), 0);
    EXPECT_FALSE(dialog.DeleteFromDisk()) << "a cancelled dialog deletes nothing";
}

// With tip type 0, confirm_tip and good show and the other three parts stay hidden. Each pass
// records the label's fixed width, and the long text's width must exceed the short one's by more
// than 150.
TEST(TipDialogs, NoticeShowsItsTextBesideTheSignAndGrowsWithIt) {
    const std::wstring shortText = L"录制前请选择一种录制模式";
    const std::wstring longText = L"录制前请选择一种录制模式，然后再按开始录制按钮，或者使用快捷键开始";
    int widths[2] = {};
    for (int i = 0; i < 2; ++i) {
        MsgTipDlg dialog;
        dialog.SetTipType(0);
        dialog.SetTipText(i == 0 ? shortText : longText);
        ASSERT_TRUE(OpenDialog(dialog, L"MsgTipWnd"));
        auto* text = static_cast<CLabelUI*>(dialog.FindControl(L"tip_text"));
        EXPECT_EQ(text->GetText().Str(), i == 0 ? shortText : longText);
        widths[i] = text->GetFixedWidth();
        for (LPCTSTR shown : {L"confirm_tip", L"good"})
            EXPECT_TRUE(dialog.FindControl(shown)->IsVisible()) << Narrow(shown);
        for (LPCTSTR hidden : {L"exit_confirm", L"ok_cancel", L"show_delete"})
            EXPECT_FALSE(dialog.FindControl(hidden)->IsVisible()) << Narrow(hidden);
        EXPECT_STREQ(dialog.FindControl(L"tip_logo")->GetBkImage(), L"common/tanhao.png");
        EXPECT_EQ(dialog.FindControl(L"title")->GetText(), CDuiString(L"提示"));
        // The queued click on btn_good is what lets DoModal return 1 and the next pass start.
        QueueClick(dialog, L"btn_good");
        EXPECT_EQ(dialog.DoModal(nullptr), 1);
    }
    EXPECT_GT(widths[0], 100);
    EXPECT_LT(widths[0], 300) << "a short text narrows the label";
    EXPECT_GT(widths[1], widths[0] + 150) << "a long text widens it";
}

// A path on a line of its own: each line is shown whole, one under the other,
// inside the notice.
TEST(TipDialogs, ANoticeOfSeveralLinesGivesEachLineItsOwn) {
    const std::wstring oneLine = L"程序所在的文件夹无法写入，文件保存在：";
    const std::wstring text = oneLine + L"\nC:\\Users\\someone\\AppData\\Roaming\\Vistrel\\\n日志：C:\\Users";
    int lineHeight = 0;
    // The single line is measured first. The three-line text must then be taller, at least 3 × 16
    // = 48 pixels, lie inside the client area and end above the button.
    for (const std::wstring& shown : {oneLine, text}) {
        MsgTipDlg dialog;
        dialog.SetTipType(0);
        dialog.SetTipText(shown);
        ASSERT_TRUE(OpenDialog(dialog, L"MsgTipWnd"));
        // Lays the dialog out first so GetPos returns the label's computed rectangle.
        dialog.GetPaintManager()->UpdateLayout();
        auto* label = static_cast<CLabelUI*>(dialog.FindControl(L"tip_text"));
        const RECT rc = label->GetPos();
        if (shown == oneLine) {
            lineHeight = rc.bottom - rc.top;
        } else {
            EXPECT_GE(rc.bottom - rc.top, 3 * 16) << "three lines of a 16-pixel font";
            EXPECT_GT(rc.bottom - rc.top, lineHeight);
            RECT client = {};
            GetClientRect(dialog.GetHWND(), &client);
            EXPECT_TRUE(rc.left >= client.left && rc.right <= client.right && rc.bottom <= client.bottom)
                << "inside the notice: " << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
            const RECT button = dialog.FindControl(L"btn_good")->GetPos();
            EXPECT_LE(rc.bottom, button.top) << "above the button";
        }
        QueueClick(dialog, L"btn_good");
        EXPECT_EQ(dialog.DoModal(nullptr), 1);
    }
}
