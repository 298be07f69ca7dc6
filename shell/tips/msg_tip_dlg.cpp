/*
 * A message-tip dialog whose controls are looked up by name once, when the window is initialised.
 * When m_tipKind is 0, the layout is switched to a plain notice: the tip container and the group
 * from kGood are shown, and the exit-confirm, ok/cancel and checkbox parts are hidden. The label
 * is sized to m_tipText, and the logo image and title are set. OnClick closes with 0 for the close
 * or cancel button and 1 for ok or good, so the caller can tell a dismissal from an
 * acknowledgement.
 */
#include "shell/tips/msg_tip_dlg.h"

#include <algorithm>

using namespace DuiLib;

namespace {

// Accepts a null control, so ShowNotice can set each part without checking every lookup.
void SetShown(CControlUI* control, bool shown) {
    if (control) control->SetVisible(shown);
}

}  // namespace

void MsgTipDlg::InitWindow() {
    FindControls();
    // FindControls must come first, because ShowNotice and FitTipText work on the pointers it
    // fills. Any other kind keeps the layout as it was loaded.
    if (m_tipKind == 0) ShowNotice();
}

void MsgTipDlg::FindControls() {
    using namespace msg_tip_names;
    m_pCloseBtn = FindNamed<CButtonUI>(m_PaintManager, kClosebtn);
    m_pConfirmTip = FindNamed<CContainerUI>(m_PaintManager, kConfirmTip);
    m_pExitConfirm = FindNamed<CContainerUI>(m_PaintManager, kExitConfirm);
    m_pOkCancel = FindNamed<CContainerUI>(m_PaintManager, kOkCancel);
    m_pGood = FindNamed<CContainerUI>(m_PaintManager, kGood);
    m_pTipLogo = FindNamed<CControlUI>(m_PaintManager, kTipLogo);
    m_pTipText = FindNamed<CLabelUI>(m_PaintManager, kTipText);
    m_pMiniTray = FindNamed<COptionUI>(m_PaintManager, kMiniTray);
    m_pExitExe = FindNamed<COptionUI>(m_PaintManager, kExitExe);
    m_pShowDelete = FindNamed<CCheckBoxUI>(m_PaintManager, kShowDelete);
    m_pTitle = FindNamed<CLabelUI>(m_PaintManager, kTitle);
}

void MsgTipDlg::ShowNotice() {
    SetShown(m_pConfirmTip, true);
    SetShown(m_pGood, true);
    SetShown(m_pExitConfirm, false);
    SetShown(m_pOkCancel, false);
    SetShown(m_pShowDelete, false);
    FitTipText();
    if (m_pTipLogo) m_pTipLogo->SetBkImage(L"common/tanhao.png");
    if (m_pTitle) m_pTitle->SetText(L"提示");
}

// The label is as wide as its text, so the notice stays centred beside its sign;
// a text of several lines ("\n" between them, such as a folder's path on a line of
// its own) gets a line each, and the notice grows to hold them.
void MsgTipDlg::FitTipText() {
    if (!m_pTipText) return;
    LONG width = 0, lineHeight = 0;
    int lines = 0;
    // One pass per "\n"-separated segment. The `<=` lets a trailing "\n" or an empty text still
    // count a last, empty line. Example: for "a\nb" (size 3), the segments are "a" (from 0 to 1),
    // then from 2 to npos gives "b", and from becomes 4, so lines is 2. An empty text makes one
    // pass and lines is 1.
    for (size_t from = 0; from <= m_tipText.size(); ++lines) {
        size_t end = m_tipText.find(L'\n', from);
        if (end == std::wstring::npos) end = m_tipText.size();
        const std::wstring line = m_tipText.substr(from, end - from);
        // An empty line is measured as a single space, so it still gives a height and keeps its
        // place in the line count.
        const SIZE size =
            CRenderEngine::GetTextSize(m_PaintManager.GetPaintDC(), &m_PaintManager, line.empty() ? L" " : line.c_str(),
                                       m_pTipText->GetFont(), m_pTipText->GetTextStyle());
        width = std::max(width, size.cx);
        lineHeight = std::max(lineHeight, size.cy);
        from = end + 1;
    }
    const CDpiScale& scale = m_PaintManager.GetDpiScale();
    m_pTipText->SetFixedWidth(width + scale.Scale(3));
    // A single line leaves both heights as the layout set them; only several lines turn multiline
    // on.
    if (lines > 1) {
        m_pTipText->SetAttribute(L"multiline", L"true");
        m_pTipText->SetFixedHeight(lineHeight * lines + scale.Scale(4));
        // The container grows by 52 scaled pixels beyond the text but never below 88. Example at a
        // scale of 1: three lines of 16 give the label 52 and the container max(88, 48 + 52) =
        // 100.
        if (m_pConfirmTip)
            m_pConfirmTip->SetFixedHeight(std::max<LONG>(scale.Scale(88), lineHeight * lines + scale.Scale(4 + 48)));
    }
    m_pTipText->SetText(m_tipText.c_str());
}

void MsgTipDlg::OnClick(TNotifyUI& msg) {
    using namespace msg_tip_names;
    // The close button is matched by name and pointer, the other buttons by name alone.
    if (IsSender(msg, kClosebtn, m_pCloseBtn) || IsSender(msg, kBtnCancel))
        Close(0);
    else if (IsSender(msg, kBtnOk) || IsSender(msg, kBtnGood))
        Close(1);
}
