// Construction, destruction and the destroy path of the main window.
#include <algorithm>
#include <cwchar>

#include "app/display_change.h"
#include "app/finishing_wnd.h"
#include "app/lists/file_lists.h"
#include "app/progress/progress_thread.h"
#include "app/recording_ui/countdown_wnd.h"
#include "app/recording_ui/toolbar_wnd.h"
#include "app/vistrel_frame.h"
#include "common/logger.h"
#include "common/program_path.h"
#include "common/record_globals.h"
#include "common/setting_data.h"
#include "engine/recording_finisher.h"
#include "engine/vistreler.h"
#include "overlay/region/sel_area_wnd.h"
#include "settings/hotkeys/hotkey_setting.h"

CVistrelFrame::CVistrelFrame() {
    // A second frame in the same process (tests) keeps the log that is open.
    OpenProgramLog();
    g_recordeState = _StopState;
    SetCurrentDirectoryW(GetDataFolders().files.c_str());  // the lists are read and written there
    if (!ReadMonitors(m_monitors, m_rcMonitorUnion)) LogBoth("CVistrelFrame::CVistrelFrame", "EnumMonitorList error");
}

CVistrelFrame::~CVistrelFrame() {
    delete m_pTrayMenu;  // it speaks to this window's paint manager
    delete m_pMainAudioMenu;
    delete m_pSelMenu;
    delete m_pMonitorMenu;
    ForgetPicker();
    if (m_pToolbarWnd) m_pToolbarWnd->SetObserver(nullptr);
    CloseOwnedWindow(m_pToolbarWnd);
    DeleteDrawBoard();
    CloseOwnedWindow(m_pCountdownWnd);
    m_progressBoard.EndRecording();
    m_opening.WaitAll();  // their workers use the recorders
    m_closingRecorders.clear();
    if (m_vistreler) {
        LogConsole("CVistrelFrame::~CVistrelFrame", "delete m_vistreler");
        m_vistreler.reset();
    }
    // Each waits for the files it is making whole: the program ends with none half done.
    m_retiredRecorders.clear();
    m_recovery.reset();
    CHotKeySetting::GetInstance()->UnregisterAll();
    CHotKeySetting::ReleaseInstance();
    m_progressThread.reset();  // it reads the settings
    CSettingData::ReleaseInstance();
    if (m_pSelAreaWnd) m_pSelAreaWnd->SetBorderAnimation(false);
    if (m_hWnd) KillTimer(m_hWnd, kTimerBorderAnimation);
}

FinisherProgress CVistrelFrame::FilesLeftToFinish() const {
    FinisherProgress left;
    auto add = [&left](const FinisherProgress& part) {
        if (part.files > 0 && left.files == 0) left.permille = part.permille;
        left.files += part.files;
    };
    for (const auto& recorder : m_retiredRecorders) add(recorder->FinishingProgress());
    if (m_vistreler) add(m_vistreler->FinishingProgress());
    if (m_recovery) add(m_recovery->Progress());
    return left;
}

// Quitting does not wait unseen: the window that shows the copies under way lets
// the user (and a second start) see why the program has not ended yet.
void CVistrelFrame::FinishFilesAfterQuit() {
    CFinishingWnd window([this] { return FilesLeftToFinish(); });
    window.RunUntilFinished();
    if (m_powerAfterCopies.ShutdownWaiting()) m_power->ShutdownSystem();  // asked before the quit
}

LRESULT CVistrelFrame::OnDestroy(UINT, WPARAM, LPARAM, bool& bHandled) {
    m_bDestroying = true;
    onStopRecord();  // a running recording is finished before anything goes
    m_trayIcon.DeleteTrayIcon();
    bHandled = false;  // HandleCustomMessage goes on with ExitFrame
    PostQuitMessage(0);
    return 0;
}
