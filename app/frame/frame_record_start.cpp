// The start of a recording: the checks before it, the output folder, the recorder
// opened from the chosen sources and devices on a worker while the countdown
// shows, the recording's windows made ahead of it, and the timers that end the
// countdown (1), give the device controls back (2), step the region frame's
// border (3) and make the recording's windows (4).
#include <shlwapi.h>

#include "app/record_tip_texts.h"
#include "app/recording_ui/countdown_ui.h"
#include "app/recording_ui/countdown_wnd.h"
#include "app/recording_ui/toolbar_placement.h"
#include "app/vistrel_frame.h"
#include "app/window_placement.h"
#include "common/logger.h"
#include "common/main_ini.h"
#include "common/record_globals.h"
#include "common/setting_data.h"
#include "common/text_convert.h"
#include "engine/vistreler.h"
#include "overlay/draw/draw_board_wnd.h"
#include "overlay/region/sel_area_wnd.h"
#include "shell/custom_messages.h"
#include "shell/tips/game_record_tip_dlg.h"
#include "shell/tips/msg_tip_dlg.h"
#include "shell/tips/tip_box_dlg.h"

namespace {

constexpr char kStartRecord[] = "CVistrelFrame::OnClickStartRecord";
constexpr char kInitRecord[] = "CVistrelFrame::InitRecord";
constexpr int32_t kDeviceNotFound = -5;  // FFmpeg's AVERROR(EIO): the device could not be opened
const wchar_t* const kFallbackFolderName = L"Tessel录屏";

SettingRecord Settings() { return CSettingData::GetInstance()->GetSettings(); }

}  // namespace

bool CVistrelFrame::IsRecordingUnderWay() const { return g_recordeState != _StopState || m_bArmed; }

// Nothing chosen yet at start-up: the whole screen, as if the user had picked it;
// the start follows the area's own message.
void CVistrelFrame::OnRecordAtStart() {
    if (g_userSelMode == kSelModeNone && !IsRecordingUnderWay()) {
        SelectFullScreen();
        PostMessage(WM_RECORD_AT_START, 0, 0);
        return;
    }
    OnClickStartRecord();
}

void CVistrelFrame::OnClickStartRecord() {
    if (IsRecordingUnderWay()) {
        LogBoth(kStartRecord, "[g_recordeState]%d [armed]%d a recording is under way: the start is refused",
                g_recordeState.load(), m_bArmed ? 1 : 0);
        return;
    }
    if (IsStoppedRecorderClosing()) {
        LogBoth(kStartRecord, "the recorder stopped during its countdown is still being closed: the start is refused");
        ShowRecordTip(record_tips::kStoppedRecordingClosing, L"RecordStartErrorDialog");
        return;
    }
    ForgetPlannedRequest();  // a start by hand has nothing of an earlier task
    if (g_userSelMode == kSelModeNone) {
        ShowStartErrorTip();
        return;
    }
    EnsureOutputFolder();
    if (g_userSelMode == kSelModeGame) {
        if (ShowGameTip()) PostMessage(WM_SELECT_FULL_SCREEN, 0, 0);
        return;  // the user starts again in full-screen mode
    }
    LogBoth(kStartRecord, "InitRecord()");
    if (!InitRecord()) return;
    StartRecord();
    EnterRecordingLayout();
    const SettingRecord settings = Settings();
    if (settings.Check_Hide_Task) ShowTaskbar(false);
    if (settings.Check_Border && SelAreaWindow())
        SetWindowPos(SelAreaWindow(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CVistrelFrame::ShowStartErrorTip() {
    MsgTipDlg tip;
    tip.SetTipType(0);
    tip.SetTipText(L"录制前请选择一种录制模式");
    if (!tip.Create(m_hWnd, L"RecordStartErrorDialog", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST)) {
        LogBoth(kStartRecord, "RecordStartErrorDialog could not be created error");
        return;
    }
    tip.DoModal(m_hWnd);
}

bool CVistrelFrame::ShowGameTip() {
    GameRecordTipDlg tip;
    if (!tip.Create(m_hWnd, L"GameRecordTipDialog", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST)) {
        LogBoth(kStartRecord, "GameRecordTipDialog could not be created error");
        return false;
    }
    return tip.DoModal(m_hWnd) == 1;
}

// An output folder that is missing and cannot be made gives way to "Tessel录屏"
// on the drive with the most free space, kept in the settings. false then.
bool CVistrelFrame::EnsureOutputFolder() {
    SettingRecord settings = Settings();
    if (PathIsDirectoryW(settings.path.c_str()) || CreateDirectoryW(settings.path.c_str(), nullptr)) return true;
    wchar_t folder[MAX_PATH] = {};
    if (!PathCombineW(folder, FindLargestFreeDrive().c_str(), kFallbackFolderName)) return false;
    CreateDirectoryW(folder, nullptr);
    LogBoth(kStartRecord, "[path]%s cannot be made: recordings go to [path]%s error", WideToUtf8(settings.path).c_str(),
            WideToUtf8(folder).c_str());
    settings.path = folder;
    CSettingData::GetInstance()->Save(settings);  // [Output] path of "setting_record.ini"
    return false;
}

bool CVistrelFrame::SoundOnlyDevicesMissing() const {
    const bool sys = IsRecordSourceOn(kSourceSystemSound), mic = IsRecordSourceOn(kSourceMicrophone);
    if (sys && mic && vec_sys_devices_.empty() && vec_mic_devices_.empty()) {
        LogBoth(kInitRecord, "error vec_sys_devices_.size() <= 0 && vec_mic_devices_.size() <= 0");
        return true;
    }
    if (sys && vec_sys_devices_.empty()) {
        LogBoth(kInitRecord, "error vec_sys_devices_.size() <= 0");
        return true;
    }
    if (mic && vec_mic_devices_.empty()) {
        LogBoth(kInitRecord, "error vec_mic_devices_.size() <= 0");
        return true;
    }
    return false;
}

// [Audio] MicVolume when stored ("默认": the default microphone), else the one
// chosen in the microphone menu, else the default one; UTF-8 for the recorder.
std::string CVistrelFrame::MicrophoneName() const {
    const bool hasMicrophones = vec_mic_devices_.size() > 1;
    std::wstring name = ReadMicVolumeDevice(L"");
    if (!name.empty()) {
        if (name == kDefaultDeviceName && hasMicrophones) name = m_defaultMicName;
    } else if (hasMicrophones) {
        name = !m_strMicSel.empty() && m_strMicSel != kDefaultDeviceName ? m_strMicSel : m_defaultMicName;
    }
    return WideToUtf8(name);
}

bool CVistrelFrame::InitRecord() {
    if (g_recordeState == _RecordingState) {
        LogBoth(kInitRecord, "g_recordeState == _RecordingState error.");
        return false;
    }
    const bool soundOnly = g_userSelMode == kSelModeSoundOnly;
    if (soundOnly) RemoveRecordSource(kSourceScreen);
    if (soundOnly && SoundOnlyDevicesMissing()) {
        ShowRecordTip(record_tips::kNoSoundDevice, L"RecordStartErrorDialog");
        return false;
    }
    const bool useSysAudio =
        m_bSoundEnabled && IsRecordSourceOn(kSourceSystemSound) && IsInAudioVec(m_sysAudioCapturer, m_vecAudio);
    const bool micChosen = m_bSoundEnabled && IsRecordSourceOn(kSourceMicrophone);
    const std::string micName = micChosen ? MicrophoneName() : std::string();
    const bool useVideo = IsRecordSourceOn(kSourceScreen);
    if (useVideo && !IsInAudioVec(m_screenCaptureRecorder, m_vecVideo)) {
        LogBoth(kInitRecord, "[%s][m_screenCaptureRecorder]%s !IsInAudioVec(m_screenCaptureRecorder, m_vecVideo) error",
                kInitRecord, m_screenCaptureRecorder.c_str());
        ShowRecordTip(record_tips::kNoScreenDevice, L"RecordStartErrorDialog");
        return false;
    }
    const bool useMicAudio = micChosen && vec_mic_devices_.size() > 1;
    if (soundOnly && !useSysAudio && !useMicAudio) {
        LogBoth(kInitRecord, "[g_userSelMode]%d [useSysAudio]%d [useMicAudio]%d error", g_userSelMode.load(),
                useSysAudio, useMicAudio);
        ShowRecordTip(record_tips::kNoSoundDevice, L"RecordStartErrorDialog");
        return false;
    }
    m_vistreler->SetRecordRect(m_rcMonitorUnion.left, m_rcMonitorUnion.top, m_rcMonitorUnion.right,
                               m_rcMonitorUnion.bottom);
    // The area and mode are the recording's from here to the stop: the recorder
    // gets a copy, and nothing changes them while it is under way.
    m_recordArea = {g_userSelMode.load(), g_rcSnapwick};
    RecordSetup setup;  // the settings, too, are those of the arming
    setup.settings = CSettingData::GetInstance()->GetSettings();
    setup.mode = m_recordArea.mode;
    setup.area = m_recordArea.rect;
    if (useVideo) setup.sources.Add(kSourceScreen);
    if (useSysAudio) setup.sources.Add(kSourceSystemSound);
    if (useMicAudio) setup.sources.Add(kSourceMicrophone);
    setup.screenDevice = m_screenCaptureRecorder;
    setup.systemSoundDevice = m_sysAudioCapturer;
    setup.microphoneDevice = micName;
    // The devices are opened on a worker once the countdown shows
    // (EnterRecordingLayout), and the recorder is not touched here until the
    // worker's notice (OnRecorderOpened).
    CVistreler* recorder = m_vistreler.get();
    const std::function<void()> hold = m_openingHold;
    m_openRecorder = [=] {
        if (hold) hold();
        if (!recorder->init(setup)) return false;
        recorder->Start();  // the threads drop what they read until timer 1
        return true;
    };
    ArmCountdown();
    return true;
}

// The worker's notice: the recorder is open and its threads run, or the start
// failed; or a recorder stopped during its countdown has closed itself.
void CVistrelFrame::OnRecorderOpened(WPARAM opening) {
    if (m_opening.EndGivenUp(opening)) {
        for (auto it = m_closingRecorders.begin(); it != m_closingRecorders.end(); ++it) {
            if (it->first != opening) continue;
            m_closingRecorders.erase(it);
            LogBoth(kInitRecord, "the recorder stopped during its countdown is closed");
            break;
        }
        return;
    }
    if (!m_opening.IsNotice(opening)) return;  // a stop came first and took the result
    if (!m_opening.Finish()) {
        FailRecordStart();
        return;
    }
    LogFile(kInitRecord, "the recorder is open");
    if (m_bStartDue) OnCountdownEnd();
}

// The recorder could not be opened: nothing runs, the windows are as before the
// start, this recorder stays for the next attempt, and the user is told why.
void CVistrelFrame::FailRecordStart() {
    LeaveRecordingLayout();
    ForgetPlannedRequest();  // a task's start that failed leaves nothing for the next recording
    onStopRecord();          // still stopped and no longer armed: it only logs
    LogBoth(kInitRecord, "init error");
    if (m_vistreler->DeviceOpenError() == kDeviceNotFound && m_vistreler->StartFailure() == RecordStartFailure::kDevice)
        ShowDeviceErrorTip();
    else
        ShowStartFailureTip();
}

// Undoes the start's timers, countdown and layout.
void CVistrelFrame::LeaveRecordingLayout() {
    m_bArmed = m_bStartDue = false;
    if (m_timer1 != kNoTimer) KillTimer(m_hWnd, kTimerCountdown);
    if (m_timer2 != kNoTimer) KillTimer(m_hWnd, kTimerDeviceControls);
    m_timer1 = m_timer2 = kNoTimer;
    CloseOwnedWindow(m_pCountdownWnd);
    DiscardRecordingWindows();
    m_progressBoard.EndRecording();
    SetRecordingLayout(false);
    SetDeviceControlsEnabled(true);
    ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
    HWND selArea = SelAreaWindow();
    if (selArea) SetWindowPos(selArea, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ApplySelAreaRule();
    if (Settings().Check_Hide_Task) ShowTaskbar(true);
}

void CVistrelFrame::ShowDeviceErrorTip() {
    CTipBoxDlg tip;  // "播放失败，请在设置中切换输出设备"
    if (!tip.Create(m_hWnd, L"TipBoxDlg", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST)) {
        LogBoth(kInitRecord, "TipBoxDlg could not be created error");
        return;
    }
    tip.DoModal(m_hWnd);
}

// The recording is armed from here until timer 1 starts it or a stop ends it:
// a drag of the region under way ends where it is. Timer 1 is set once the
// countdown is on screen (SetStartTimer); timer 2 runs from this start.
void CVistrelFrame::ArmCountdown() {
    m_startAskedAt = GetTickCount64();
    m_bStartDue = false;
    m_windowsMade = RecordingWindows::kNone;
    if (m_timer2 != kNoTimer) KillTimer(m_hWnd, kTimerDeviceControls);
    m_timer2 = SetTimer(m_hWnd, kTimerDeviceControls, kDeviceControlsMs, nullptr);
    EndAreaDrag();
    m_bArmed = true;
}

// The main window that a drag put out of the way goes back beside the area, as at
// the drag's end (it is hidden for the recording all the same).
void CVistrelFrame::EndAreaDrag() {
    if (m_pSelAreaWnd) m_pSelAreaWnd->EndDrag();
    if (m_hitCode == 0) return;
    m_hitCode = 0;
    RECT rc = {};
    GetWindowRect(m_hWnd, &rc);
    const POINT pt =
        PlaceBesideArea(g_rcSnapwick, {rc.right - rc.left, rc.bottom - rc.top}, m_rcMonitorUnion, kGapBelowPickedArea);
    SetWindowPos(m_hWnd, nullptr, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// What is left of ms after the start was asked for, at least a timer's minimum.
UINT CVistrelFrame::MsUntilAfterStart(UINT ms) const {
    const ULONGLONG spent = GetTickCount64() - m_startAskedAt;
    return spent + USER_TIMER_MINIMUM >= ms ? USER_TIMER_MINIMUM : static_cast<UINT>(ms - spent);
}

// The recording begins 3000 ms (1000 ms without the countdown) after the start
// was asked for, however long the windows took to make way.
void CVistrelFrame::SetStartTimer() {
    const UINT period = Settings().Check_Countdown ? kCountdownMs : kNoCountdownMs;
    if (m_timer1 == kNoTimer) m_timer1 = SetTimer(m_hWnd, kTimerCountdown, MsUntilAfterStart(period), nullptr);
    if (!m_timer1) LogBoth(kInitRecord, "SetTimer(1) error %lu", GetLastError());
}

// The toolbar, the drawing board and the spotlight are made hidden ahead of
// timer 1 and paint while hidden, so that timer 1 only shows them: the first push
// of a screen-sized layered window takes tens of milliseconds under Wine, too long
// for a message of the recording. They are made once the countdown's animation
// has played (its last frame stays until timer 1), or at once without it.
void CVistrelFrame::SetPrepareTimer() {
    const UINT played = m_pCountdownWnd ? CCountdownUI::kFrames * CCountdownUI::kFrameMs : 0;
    SetTimer(m_hWnd, kTimerPrepareWindows, MsUntilAfterStart(played), nullptr);
}

// One window a tick: the board (its canvas pushed once), then the toolbar over it,
// which makes the spotlight. false once all are made.
bool CVistrelFrame::MakeNextRecordingWindow() {
    switch (m_windowsMade) {
        case RecordingWindows::kNone:
            CreateDrawBoard();
            if (m_pDrawBoardWnd) m_pDrawBoardWnd->PrepareCanvas();
            m_windowsMade = RecordingWindows::kBoard;
            return true;
        case RecordingWindows::kBoard:
            CreateRecordToolbar();
            m_windowsMade = RecordingWindows::kAll;
            return false;
        case RecordingWindows::kAll: return false;
    }
    return false;
}

// Timer 4: a window, and the next one at the next tick.
void CVistrelFrame::OnPrepareWindowsTimer() {
    if (m_bArmed && MakeNextRecordingWindow())
        SetTimer(m_hWnd, kTimerPrepareWindows, USER_TIMER_MINIMUM, nullptr);
    else
        KillTimer(m_hWnd, kTimerPrepareWindows);
}

// Timer 1: what the preparation has not made yet is made now; the toolbar shows.
void CVistrelFrame::ShowRecordToolbar() {
    KillTimer(m_hWnd, kTimerPrepareWindows);
    while (MakeNextRecordingWindow()) {}
    if (m_pToolbarWnd) m_pToolbarWnd->ShowForRecording(m_bToolbarShown);
}

// A stop or a failed start: the toolbar goes and the board hides.
void CVistrelFrame::DiscardRecordingWindows() {
    KillTimer(m_hWnd, kTimerPrepareWindows);
    if (m_pToolbarWnd) {
        m_pToolbarWnd->SetObserver(nullptr);
        m_pToolbarWnd->CloseDrawToolbar();
    }
    CloseOwnedWindow(m_pToolbarWnd);
    HideDrawBoard();
}

// The progress attached; the capture threads are started by the opening.
void CVistrelFrame::StartRecord() {
    LogBoth("CVistrelFrame::StartRecord", "StartRecord()");
    CVistreler* recorder = m_vistreler.get();
    m_progressBoard.BeginRecording([recorder] { return recorder->m_nSaveFileSize.load(); },
                                   {plan_task_param_.task_begin, plan_task_param_.duration});
    plan_task_param_.task_begin = false;  // the board keeps the planned length now
}

// The main window and the region frame make way for the countdown; timer 1 runs
// from when it shows.
void CVistrelFrame::EnterRecordingLayout() {
    SetRecordingLayout(true);
    SetDeviceControlsEnabled(false);
    ShowWindow(false);
    ApplySelAreaRule();  // armed: hidden
    ShowCountdown();
    SetStartTimer();
    SetPrepareTimer();
    if (m_openRecorder) m_opening.Begin(std::move(m_openRecorder), m_hWnd, WM_RECORDER_OPENED);
    m_openRecorder = nullptr;
}

void CVistrelFrame::ShowCountdown() {
    m_pCountdownWnd = ::ShowCountdown(m_pCountdownWnd, Settings());
    if (!m_pCountdownWnd) return;
    m_pCountdownWnd->SetGoneNotice([this](const void* window) { ForgetWindowAddress(window); });
    LogBoth(kStartRecord, "the countdown shows");
}

// Timer 1: the countdown is over and the recording begins, or begins as soon as
// the recorder is open when its devices are slower than the countdown.
void CVistrelFrame::OnCountdownEnd() {
    KillTimer(m_hWnd, kTimerCountdown);
    m_timer1 = kNoTimer;
    if (!m_bArmed) return;  // a stop came first; its timer message was already queued
    if (m_opening.Pending()) {
        m_bStartDue = true;
        LogFile("CVistrelFrame::OnTimer", "the recorder is still being opened: the recording begins when it is open");
        return;
    }
    m_bArmed = m_bStartDue = false;
    // The toolbar shows before the countdown goes, so that the screen is never
    // without both and the active window's end hands activation to the toolbar,
    // not to another program (which Wine, without a window manager, raises over
    // every top-most window).
    ShowRecordToolbar();
    CloseOwnedWindow(m_pCountdownWnd);
    g_recordeState = _RecordingState;
    m_vistreler->SetRecordState(_RecordingState);
    LogBoth("CVistrelFrame::OnTimer", "g_recordeState = _RecordingState;");
    SetControlEnabled(m_pBtnPause, true);
    HWND selArea = SelAreaWindow();
    if (selArea && SelAreaBelongsShown())
        SetWindowPos(selArea, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ApplySelAreaRule();
    if (m_pSelAreaWnd) {
        m_pSelAreaWnd->HideDragButton();
        m_pSelAreaWnd->SetBorderAnimation(true);
    }
    m_timer3 = SetTimer(m_hWnd, kTimerBorderAnimation, kBorderAnimationMs, nullptr);
}

// Timer 2: the device controls, disabled at the start, are usable again.
void CVistrelFrame::OnDeviceControlsTimer() {
    SetDeviceControlsEnabled(true);
    KillTimer(m_hWnd, kTimerDeviceControls);
    m_timer2 = kNoTimer;
}

void CVistrelFrame::CreateRecordToolbar() {
    CloseOwnedWindow(m_pToolbarWnd);
    m_bToolbarShown = !Settings().Record_hide;
    SetControlVisible(m_pMainReturn, m_bToolbarShown);
    ToolbarSetup setup;
    setup.owner = m_hWnd;
    setup.observer = this;
    setup.screen = m_rcMonitorUnion;
    setup.area = m_recordArea.rect;
    setup.show = m_bToolbarShown;
    setup.board = m_pDrawBoardWnd;
    m_pToolbarWnd = ::CreateRecordToolbar(setup);
    if (m_pToolbarWnd) m_pToolbarWnd->SetGoneNotice([this](const void* window) { ForgetWindowAddress(window); });
}
