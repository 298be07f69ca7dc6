/*
 * RunUntilFinished polls the progress source, shows the result and runs the thread's messages
 * itself every kRefreshMs until no file is left. The window reuses the message-tip layout with its
 * other panels hidden. Show builds the text with TextFor and skips all work when it equals the
 * text last shown.
 */
#include "app/finishing_wnd.h"

#include "app/vistrel_frame.h"
#include "common/logger.h"

using namespace DuiLib;

namespace {

// A control the layout does not have is skipped.
void SetShown(CControlUI* control, bool shown) {
    if (control) control->SetVisible(shown);
}

}  // namespace

// Builds the saving notice, adding the remaining count only when more than one file is left.
std::wstring CFinishingWnd::TextFor(const FinisherProgress& progress) {
    std::wstring text = L"正在保存录制文件";
    if (progress.files > 1) text += L"（还剩 " + std::to_wstring(progress.files) + L" 个）";
    // permille is shown in whole percent, and a negative value leaves it out. Example: files 3 and
    // permille 457 give the base text, the count 3, then " 45%".
    if (progress.permille >= 0) text += L" " + std::to_wstring(progress.permille / 10) + L"%";
    return text + L"，完成后自动退出";
}

void CFinishingWnd::InitWindow() {
    using namespace msg_tip_names;
    m_pTitle = FindNamed<CLabelUI>(m_PaintManager, kTitle);
    m_pTipText = FindNamed<CLabelUI>(m_PaintManager, kTipText);
    m_pGood = FindNamed<CContainerUI>(m_PaintManager, kGood);
    SetShown(FindNamed<CContainerUI>(m_PaintManager, kExitConfirm), false);
    SetShown(FindNamed<CContainerUI>(m_PaintManager, kOkCancel), false);
    SetShown(FindNamed<CCheckBoxUI>(m_PaintManager, kShowDelete), false);
    SetShown(m_pGood, true);
    if (m_pTitle) m_pTitle->SetText(kMainWindowTitle);
}

void CFinishingWnd::OnClick(TNotifyUI& msg) {
    using namespace msg_tip_names;
    const CDuiString name = msg.pSender ? msg.pSender->GetName() : CDuiString();
    if (name == kClosebtn.name || name == kBtnGood.name) ShowWindow(false, false);
}

// The label is as wide as its text, so the notice stays centred beside its sign.
void CFinishingWnd::Show(const FinisherProgress& progress) {
    const std::wstring text = TextFor(progress);
    // Unchanged text returns early, so the polling does not re-measure or repaint every 250 ms.
    if (text == m_shown) return;
    m_shown = text;
    SetWindowTextW(m_hWnd, (std::wstring(kMainWindowTitle) + L" - " + text).c_str());
    if (!m_pTipText) return;
    SIZE size = CRenderEngine::GetTextSize(m_PaintManager.GetPaintDC(), &m_PaintManager, text.c_str(),
                                           m_pTipText->GetFont(), m_pTipText->GetTextStyle());
    // Three pixels of slack over the measured width, so the text fits its label.
    m_pTipText->SetFixedWidth(size.cx + 3);
    m_pTipText->SetText(text.c_str());
}

void CFinishingWnd::RunUntilFinished() {
    FinisherProgress progress = m_progress();
    // With no files the method returns before any window is made.
    if (progress.files == 0) return;
    LogBoth("CFinishingWnd::RunUntilFinished", "[files]%d the program ends once they are whole", progress.files);
    // If creation fails the loop still runs until the files are done, only with no window: m_hWnd
    // stays null and Show is skipped.
    if (Create(nullptr, kMainWindowTitle, WS_POPUP | WS_CLIPCHILDREN, WS_EX_APPWINDOW)) {
        Show(progress);
        CenterWindow();
        ShowWindow(true, false);
    }
    for (;;) {
        progress = m_progress();
        if (progress.files == 0) break;
        if (m_hWnd) Show(progress);
        // Waits at most kRefreshMs, or less when input arrives, so progress is read again at least
        // every 250 ms.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kRefreshMs, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) continue;  // the main loop's end has passed already
            // DuiLib sees each message first; the messages it does not take are translated and
            // dispatched normally.
            if (!CPaintManagerUI::TranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
    }
    // The window is destroyed only after the last file, even when the user has hidden it.
    if (m_hWnd) DestroyWindow(m_hWnd);
    LogBoth("CFinishingWnd::RunUntilFinished", "every recording is whole");
}
