// The recorder the frame drives, one per recording and made fresh after every
// stop: pause and resume, the stop sequence, the split, the progress ticks, the
// files listed once they are whole, and the completion of an automatic stop or a
// scheduled task's planned length.
#include "app/lists/file_lists.h"
#include "app/progress/completion.h"
#include "app/record_tip_texts.h"
#include "app/recording_ui/countdown_wnd.h"
#include "app/recording_ui/self_deleting_wnd.h"
#include "app/recording_ui/toolbar_wnd.h"
#include "app/vistrel_frame.h"
#include "app/window_placement.h"
#include "common/logger.h"
#include "common/posted_records.h"
#include "common/record_globals.h"
#include "common/setting_data.h"
#include "engine/vistreler.h"
#include "overlay/region/sel_area_wnd.h"
#include "shell/custom_messages.h"

using namespace DuiLib;

namespace {

constexpr char kStopRecord[] = "CVistrelFrame::onStopRecord";

}  // namespace

// What a recorder's finisher posts with WM_RECORDING_FINISHED: one of its files is
// whole (made ordinary, listed when it plays); last: the recorder has no other.
// A recovery at the start sends the same with no recorder.
struct FinishedRecording {
    const CVistreler* recorder;
    FinishedFile file;
    bool last;
};

void CVistrelFrame::PostFinishedRecording(const CVistreler* recorder, const FinishedFile& file, bool last) {
    ++m_finishedOnTheWay;
    if (!PostRecordCopy(m_hWnd, WM_RECORDING_FINISHED, FinishedRecording{recorder, file, last})) --m_finishedOnTheWay;
}

void CVistrelFrame::CreateRecorder() {
    m_vistreler = std::make_unique<CVistreler>();
    const CVistreler* recorder = m_vistreler.get();
    m_vistreler->SetFinishedNotice(
        [this, recorder](const FinishedFile& file, bool last) { PostFinishedRecording(recorder, file, last); });
    m_bPictureTipShown = false;
    m_vistreler->SetWriterPath("");
    m_vistreler->SetNotifyWindow(m_hWnd);
    m_vistreler->SetFrameRate(25);
    m_vistreler->SetRecordRect(m_rcMonitorUnion.left, m_rcMonitorUnion.top, m_rcMonitorUnion.right,
                               m_rcMonitorUnion.bottom);
}

void CVistrelFrame::SetPowerActions(PowerActions* power) { m_power = power ? power : &m_systemPower; }

void CVistrelFrame::CloseSelfDeletingWindow(CSelfDeletingWnd* window) {
    if (!window) return;
    window->SetGoneNotice(nullptr);  // the slot is already clear
    if (HWND hwnd = window->GetHWND()) {
        ::ShowWindow(hwnd, SW_HIDE);
        window->Close(0);  // it goes after the handler that asked has returned
    }
}

// Also during the countdown, which returns at once: the recording had not begun,
// so nothing of it is kept (EndArmedRecorder).
void CVistrelFrame::onStopRecord() {
    LogBoth(kStopRecord, "start");
    if (g_recordeState == _StopState && !m_bArmed) {
        LogBoth(kStopRecord, "g_recordeState == _StopState.");
        return;
    }
    const bool began = g_recordeState != _StopState;
    m_bArmed = m_bStartDue = false;
    if (m_timer1 != kNoTimer) KillTimer(m_hWnd, kTimerCountdown);
    if (m_timer2 != kNoTimer) KillTimer(m_hWnd, kTimerDeviceControls);
    m_timer1 = m_timer2 = kNoTimer;
    SetDeviceControlsEnabled(true);
    CloseOwnedWindow(m_pCountdownWnd);
    g_recordeState = _StopState;
    LogBoth(kStopRecord, "g_recordeState = _StopState;");
    m_progressBoard.EndRecording();  // the progress thread lets go of this recorder
    if (m_pSelAreaWnd) m_pSelAreaWnd->SetBorderAnimation(false);
    if (m_timer3 != kNoTimer) KillTimer(m_hWnd, kTimerBorderAnimation);
    m_timer3 = kNoTimer;
    WriteFailure cause = WriteFailure::kNone;
    if (began) {
        m_vistreler->SetRecordState(_StopState);
        m_vistreler->m_nSaveFileSize = 0;
        m_vistreler->StopRecord();  // the file is closed here, listed once it is whole
        cause = m_vistreler->EndFailure();
    } else {
        EndArmedRecorder();
    }
    if (m_pBtnVideolist) m_pBtnVideolist->Selected(true);
    SetRecordButtonSkins(true);
    PlaceWindowAfterStop();
    StopRecordingWindows();
    if (m_vistreler) RetireRecorder();
    CreateRecorder();
    HWND selArea = SelAreaWindow();
    if (selArea) SetWindowPos(selArea, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ApplySelAreaRule();
    if (CSettingData::GetInstance()->GetSettings().Check_Hide_Task) ShowTaskbar(true);
    LogBoth(kStopRecord, "end");
    if (cause != WriteFailure::kNone) {  // a write that failed up to the last moment
        LogBoth(kStopRecord, "[cause]%s the recording ended", WriteFailureText(cause));
        if (!m_bDestroying) ShowRecordTip(record_tips::StoppedTip(cause), L"RecordTipDialog");
    }
}

// A stop before the recording began: the sources dropped everything they read,
// so the file holds nothing and goes. A recorder whose devices are still being
// opened is not waited for: it closes itself on its opening's worker when the
// opening ends, and goes when that worker tells (OnRecorderOpened).
void CVistrelFrame::EndArmedRecorder() {
    if (m_opening.Pending()) {
        CVistreler* recorder = m_vistreler.get();
        const WPARAM opening = m_opening.GiveUp([recorder](bool opened) {
            if (opened) recorder->DiscardRecord();
        });
        if (opening) {
            LogBoth(kStopRecord, "the recorder is still being opened: it closes when its opening ends");
            m_closingRecorders.emplace_back(opening, std::move(m_vistreler));
            return;
        }
        if (!m_opening.Finish()) {  // its open step had just returned
            LogBoth(kStopRecord, "the recorder had not opened: nothing was recorded");
            return;
        }
    }
    m_vistreler->DiscardRecord();
}

// A recorder whose files are still being made whole lives on until they are: its
// last file's message deletes it (or the frame's end, which waits for them).
void CVistrelFrame::RetireRecorder() {
    if (m_vistreler->FilesFinished()) {
        LogBoth(kStopRecord, "delete m_vistreler");
        m_vistreler.reset();
        LogBoth(kStopRecord, "m_vistreler = nullptr");
        return;
    }
    LogBoth(kStopRecord, "m_vistreler kept until its files are whole");
    m_retiredRecorders.push_back(std::move(m_vistreler));
}

// UI thread, WM_RECORDING_FINISHED: a file that plays gets its row (its line in
// "videolist.txt" is already written); a retired recorder goes once it has reported
// every file. Its notice's "last" is not enough: it may come from a part closed
// before the stop, while the copy of the final part is still being made, and the
// window never waits for a copy.
void CVistrelFrame::OnRecordingFinished(WPARAM wParam) {
    FinishedRecording* finished = ClaimPostedRecord<FinishedRecording>(wParam);
    if (!finished) return;
    --m_finishedOnTheWay;
    if (finished->file.plays && m_fileLists) m_fileLists->AddRecordingToList(finished->file.path);
    if (finished->file.listWriteFailed) ReportListWriteFailure();
    for (auto it = m_retiredRecorders.begin(); it != m_retiredRecorders.end(); ++it) {
        if (it->get() != finished->recorder) continue;
        if ((*it)->FilesAllReported()) m_retiredRecorders.erase(it);  // its worker has nothing more to do
        break;
    }
    delete finished;
    m_powerAfterCopies.CopyEnded();
}

bool CVistrelFrame::FilesBeingFinished() const {
    return m_finishedOnTheWay > 0 || !m_retiredRecorders.empty() || !m_closingRecorders.empty() ||
           (m_vistreler && !m_vistreler->FilesFinished()) || (m_recovery && !m_recovery->IsIdle());
}

// Open (858 x 760, the new recording listed) where it stood, or where it stood
// before it was parked, inside the work area.
void CVistrelFrame::PlaceWindowAfterStop() {
    RECT rc = {};
    GetWindowRect(m_hWnd, &rc);
    if (IsParked() && !IsRectEmpty(&m_rcSavedWindow)) rc = m_rcSavedWindow;
    const SIZE open = MainWindowSize(true);
    const RECT placed = PlaceOpenWindowInside({rc.left, rc.top}, open, PrimaryWorkArea());
    SetWindowPos(m_hWnd, nullptr, placed.left, placed.top, open.cx, open.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The toolbar, the board and the camera go; the main window shows its first page.
void CVistrelFrame::StopRecordingWindows() {
    DiscardRecordingWindows();
    ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
    SetRecordingLayout(false);
    ResetTimeDigits();
    CloseCamera();
    ResetCameraChoice();
}

void CVistrelFrame::ResetTimeDigits() {
    m_progressView.ResetDigits();
    if (IsOptionSelected(m_pBtnPause)) {
        m_pBtnPause->Selected(false);
        m_pBtnPause->SetText(L"暂停");  // the next recording starts unpaused
    }
}

void CVistrelFrame::SetRecordingLayout(bool recording) {
    if (m_pSwitch) m_pSwitch->SelectItem(recording ? 1 : 0);
    SetControlVisible(m_pAutoStop, !recording);
    SetControlVisible(m_pPlanTask, !recording);
    ShowStartButton(!recording);
    // No pause during the countdown: timer 1 would undo it.
    SetControlEnabled(m_pBtnPause, !recording);
}

void CVistrelFrame::onPauseClicked() { PauseOrResume(PauseAsker::kToolbar); }

void CVistrelFrame::PauseOrResume(PauseAsker asker) {
    if (g_recordeState == _StopState) return;
    const bool pausing = g_recordeState == _RecordingState;
    const int32_t state = pausing ? _PauseState : _RecordingState;
    g_recordeState = state;
    if (m_vistreler) m_vistreler->SetRecordState(state);
    LogBoth("CVistrelFrame::PauseOrResume",
            pausing ? "g_recordeState = _PauseState;" : "g_recordeState = _RecordingState;");
    PostMessage(WM_SEL_AREA_FLOW, pausing ? 0 : 1, 0);
    if (m_pBtnPause) {
        if (asker != PauseAsker::kMainButton) m_pBtnPause->Selected(pausing, false);
        m_pBtnPause->SetText(pausing ? L"恢复" : L"暂停");
        m_pBtnPause->Invalidate();
    }
    if (m_pToolbarWnd && asker != PauseAsker::kToolbar) m_pToolbarWnd->SetPauseSelected(pausing);
}

// Only a split that the progress tick asked for is made (any program can post
// the message); one asked for by a recording that has stopped meanwhile is
// dropped, and one skipped because a capture source was busy waits for the next tick.
void CVistrelFrame::OnSplitFile() {
    if (g_recordeState == _StopState) {
        LogBoth("CVistrelFrame::OnSplitFile", "no recording runs: the split is dropped");
        return;
    }
    if (!m_progressBoard.TakeSplitDue()) {
        LogFile("CVistrelFrame::OnSplitFile", "no split is due: the message is ignored");
        return;
    }
    const SplitOutcome outcome = m_vistreler->SplitFile();  // the part just closed is listed once whole
    if (outcome == SplitOutcome::kSkipped) {
        m_progressBoard.PutSplitBack();
        return;
    }
    if (outcome == SplitOutcome::kRecordingEnded) EndForUnwritablePart();
}

void CVistrelFrame::OnProgressTick() {
    ProgressTick tick;
    if (!m_progressBoard.TakeTick(tick)) return;
    m_vistreler->m_uTimeNum = tick.m_uTimeNum;
    m_progressView.Show(tick);
    const TimeDigits& d = tick.digits;
    if (m_pToolbarWnd)
        m_pToolbarWnd->SetTimeDigits(d.hoursTens, d.hoursUnits, d.minutesTens, d.minutesUnits, d.secondsTens,
                                     d.secondsUnits);
    CheckWriteFailure();
}

void CVistrelFrame::OnAutoStopReached() {
    const CompletionTarget target{[this] { onStopRecord(); }, m_hWnd, m_powerAfterCopies};
    HandleAutoStopReached(g_recordeState != _StopState, target, m_progressBoard);
}

void CVistrelFrame::OnPlanDurationReached() {
    const CompletionTarget target{[this] { onStopRecord(); }, m_hWnd, m_powerAfterCopies};
    HandlePlanDurationReached(g_recordeState != _StopState, target, plan_task_param_.complete_option, m_progressBoard);
}

// The stop button and the record hotkey: an automatic stop that was set holds
// for this recording only.
void CVistrelFrame::StopByUser() {
    onStopRecord();
    m_progressBoard.ResetAutoStopOptionsIfEnabled();
}
