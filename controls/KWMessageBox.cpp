/*
 * Shows a modal message box whose caption defaults to a string resource and whose owner defaults
 * to a window of this process. A CUserWait is kept alive for as long as the box runs.
 */
#include "controls/KWMessageBox.h"

#include "platform/classlib/StringResource.h"
#include "platform/classlib/UserWait.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/WinThread.h"
#include "platform/classlib/Wnd.h"

namespace {

const UINT kAppTitleId = 57344;

// True only for a non-null window whose owning process is the current one.
bool IsOurs(HWND window)
{
    DWORD process = 0;
    return window && ::GetWindowThreadProcessId(window, &process) && process == ::GetCurrentProcessId();
}

}  // namespace

HWND KWMessageBoxOwner()
{
    // Disabling another program's window would leave it dead until the box closes.
    HWND foreground = ::GetForegroundWindow();
    if (IsOurs(foreground))
        return foreground;
    if (HWND active = ::GetActiveWindow())
        return active;
    CWnd* main = AfxGetMainWnd();
    return main ? main->m_hWnd : nullptr;
}

// The third argument is ignored, and a null text or caption is shown as an empty string.
int KWMessageBox(const wchar_t* text, UINT type, UINT, const wchar_t* caption, HWND parent)
{
    CString title;
    if (!caption && AfxLoadStringResource(kAppTitleId, title))
        caption = title;
    if (!parent)
        parent = KWMessageBoxOwner();
    CUserWait wait;
    return ::MessageBoxW(parent, text ? text : L"", caption ? caption : L"", type);
}
