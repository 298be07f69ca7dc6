// The small window that stays on the screen after the main window has gone while
// recordings are still being made whole (their copies into ordinary MP4s): how many
// are left and how far the current copy is. The program ends when none is left. A
// second start finds the window by its class and says so (single_instance.h).
#pragma once

#include <functional>
#include <string>

#include "engine/recording_finisher.h"
#include "shell/layouts/msg_tip_names.h"
#include "ui/duilib.h"

constexpr wchar_t kFinishingWindowClass[] = L"VistrelFinishingWnd";

class CFinishingWnd : public DuiLib::WindowImplBase {
public:
    // What is left to finish; asked every kRefreshMs.
    using ProgressSource = std::function<FinisherProgress()>;
    static constexpr UINT kRefreshMs = 250;

    explicit CFinishingWnd(ProgressSource progress) : m_progress(std::move(progress)) {}

    // UI thread, once the main window has gone: while files are left, the window
    // shows how far they are and the thread runs its messages; returns when none is
    // left (at once when none was). "好的" and the close button only hide the window.
    void RunUntilFinished();
    // The window's text (also its title, which the taskbar shows) for that progress.
    static std::wstring TextFor(const FinisherProgress& progress);

protected:
    LPCTSTR GetWindowClassName() const override { return kFinishingWindowClass; }
    DuiLib::CDuiString GetSkinFile() override { return msg_tip_names::kLayout; }
    void InitWindow() override;
    void OnClick(DuiLib::TNotifyUI& msg) override;

private:
    void Show(const FinisherProgress& progress);

    ProgressSource m_progress;
    DuiLib::CLabelUI* m_pTitle = nullptr;
    DuiLib::CLabelUI* m_pTipText = nullptr;
    DuiLib::CContainerUI* m_pGood = nullptr;
    std::wstring m_shown;
};
