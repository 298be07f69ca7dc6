/*
 * Keeps one NOTIFYICONDATAW that every shell call reuses, so changes and re-adds carry the same
 * window and id. CreateTrayIcon fills it and adds the icon. SetTooltipText and SetIcon update it
 * and, when the icon is shown, send NIM_MODIFY with only the changed flag. HandleTaskbarCreated
 * adds it again with all flags after Explorer restarts.
 */
#include <windows.h>
#include <shellapi.h>

#include "common/logger.h"
#include "ui/core/paint_manager.h"
#include "ui/tray/tray_icon.h"

namespace DuiLib {

CTrayIcon::~CTrayIcon() { DeleteTrayIcon(); }

bool CTrayIcon::CreateTrayIcon(HWND hWndRecv, UINT uIDResource, LPCTSTR lpszToolTipText, UINT uMessage) {
    // A shown icon is removed first, so creating again replaces it instead of adding a second one.
    if (m_bVisible) DeleteTrayIcon();
    HICON icon =
        static_cast<HICON>(LoadImageW(CPaintManagerUI::GetResourceDll(), MAKEINTRESOURCEW(uIDResource), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    // Falls back to the system application icon when the resource cannot be loaded.
    if (!icon) icon = LoadIconW(nullptr, IDI_APPLICATION);
    m_data = {};
    m_data.cbSize = sizeof(m_data);
    m_data.hWnd = hWndRecv;
    m_data.uID = uIDResource;
    m_data.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP;
    m_data.uCallbackMessage = uMessage;
    m_data.hIcon = icon;
    // lstrcpynW cuts a long tooltip to the szTip buffer and ends it with a null.
    if (lpszToolTipText) lstrcpynW(m_data.szTip, lpszToolTipText, ARRAYSIZE(m_data.szTip));
    // An elevated program gets the message from the user's Explorer only when it
    // lets it through (user interface privilege isolation).
    ChangeWindowMessageFilterEx(hWndRecv, TaskbarCreatedMessage(), MSGFLT_ALLOW, nullptr);
    m_bVisible = Shell_NotifyIconW(NIM_ADD, &m_data) != FALSE;
    if (!m_bVisible) LogBoth("CTrayIcon::CreateTrayIcon", "Shell_NotifyIconW NIM_ADD error");
    m_hIcon = icon;
    return m_bVisible;
}

UINT CTrayIcon::TaskbarCreatedMessage() {
    // Registered once per process; the same name gives the same id in every process, which lets
    // Explorer's broadcast be recognised.
    static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

bool CTrayIcon::HandleTaskbarCreated(UINT message) {
    // 0 is rejected first because RegisterWindowMessageW returns 0 on failure.
    if (message == 0 || message != TaskbarCreatedMessage()) return false;
    if (!m_bVisible) return true;
    // The flags are reset because SetTooltipText and SetIcon leave only their own flag set.
    m_data.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP;
    if (!Shell_NotifyIconW(NIM_ADD, &m_data))
        LogBoth("CTrayIcon::HandleTaskbarCreated", "Shell_NotifyIconW NIM_ADD error");
    return true;
}

bool CTrayIcon::DeleteTrayIcon() {
    if (!m_bVisible) return false;
    // The flag is cleared before the call, so a failed delete is not tried again.
    m_bVisible = false;
    return Shell_NotifyIconW(NIM_DELETE, &m_data) != FALSE;
}

bool CTrayIcon::SetTooltipText(LPCTSTR lpszTipText) {
    if (!lpszTipText) return false;
    lstrcpynW(m_data.szTip, lpszTipText, ARRAYSIZE(m_data.szTip));
    if (!m_bVisible) return true;
    m_data.uFlags = NIF_TIP;
    return Shell_NotifyIconW(NIM_MODIFY, &m_data) != FALSE;
}

bool CTrayIcon::SetIcon(HICON hIcon) {
    m_data.hIcon = hIcon;
    if (!m_bVisible) return true;
    m_data.uFlags = NIF_ICON;
    return Shell_NotifyIconW(NIM_MODIFY, &m_data) != FALSE;
}

}  // namespace DuiLib
