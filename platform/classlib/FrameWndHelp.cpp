// Context help (the mode a frame enters on the context-help command, and the
// call that shows a help topic) and the border space in-place items ask for.
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/MessageMap.h"
#include "platform/classlib/UserWait.h"

namespace {

// The help id the window under the screen point gives, asking up its
// parents while they belong to the frame; 0 when none answers.
DWORD_PTR HelpIdAt(HWND hwndFrame, POINT ptScreen) {
    // Asks the window under the point first, then each parent in turn, and stops at the first one
    // that answers the hit test with a nonzero id.
    for (HWND hwnd = ::WindowFromPoint(ptScreen); hwnd != nullptr; hwnd = ::GetParent(hwnd)) {
        // A window that is not the frame, not one of its children and not owned by it ends the
        // search with 0, so no id comes from another frame's or program's windows.
        if (hwnd != hwndFrame && !::IsChild(hwndFrame, hwnd) && ::GetWindow(hwnd, GW_OWNER) != hwndFrame)
            return 0;
        // WM_HELPHITTEST takes client coordinates: a click at screen (500,300) over a window whose
        // client origin is at (400,250) is sent as (100,50).
        POINT ptClient = ptScreen;
        ::ScreenToClient(hwnd, &ptClient);
        const LRESULT lResult = ::SendMessageW(hwnd, WM_HELPHITTEST, 0, MAKELPARAM(ptClient.x, ptClient.y));
        if (lResult != 0)
            return static_cast<DWORD_PTR>(lResult);
        // The frame is the last window asked; its own parents are never queried.
        if (hwnd == hwndFrame)
            return 0;
    }
    return 0;
}

}  // namespace

CString CWnd::GetHelpFilePath() {
    wchar_t szPath[MAX_PATH] = {};
    const DWORD nLength = ::GetModuleFileNameW(nullptr, szPath, MAX_PATH);
    // Failure (0) gives an empty path. The upper bound keeps room for the five characters of
    // ".hlp" and its terminator when they are appended at the end.
    if (nLength == 0 || nLength >= MAX_PATH - 4)
        return CString();
    wchar_t* pDot = ::wcsrchr(szPath, L'.');
    // A dot that lies inside a directory name, as in C:\My.Dir\Prog, or no dot at all, means the
    // suffix is appended instead of replacing an extension.
    if (pDot == nullptr || ::wcschr(pDot, L'\\') != nullptr)
        pDot = szPath + nLength;
    ::wcscpy(pDot, L".hlp");
    return CString(szPath);
}

void CWnd::WinHelp(DWORD_PTR dwData, UINT nCmd) {
    // Help is opened for the top-level window holding this one; a failed call only beeps.
    HWND hwndTop = ::GetAncestor(m_hWnd, GA_ROOT);
    if (!::WinHelpW(hwndTop != nullptr ? hwndTop : m_hWnd, GetHelpFilePath(), nCmd, dwData))
        ::MessageBeep(MB_ICONEXCLAMATION);
}

BOOL CFrameWnd::NegotiateBorderSpace(UINT nBorderCmd, LPRECT lpRectBorder) {
    CRect rectClient;
    GetClientRect(&rectClient);
    switch (nBorderCmd) {
    case borderGet:
        // Asks RepositionBars in query mode to fill lpRectBorder from the client rectangle; no
        // bars move.
        RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, lpRectBorder, &rectClient);
        return TRUE;
    case borderRequest:
        // A null request is always granted. Otherwise the borders must leave some width and
        // height: in a client 400 wide, 150 left plus 200 right is granted, but 200 plus 200 is
        // refused.
        return lpRectBorder == nullptr || (lpRectBorder->left + lpRectBorder->right < rectClient.Width() &&
                                           lpRectBorder->top + lpRectBorder->bottom < rectClient.Height());
    case borderSet:
        RecalcLayout();
        return TRUE;
    default:
        return TRUE;
    }
}

// A frame already in help mode, or one that is disabled, does not enter the mode again.
BOOL CFrameWnd::CanEnterHelpMode() { return !m_bHelpMode && ::IsWindowEnabled(m_hWnd); }

void CFrameWnd::OnContextHelp() {
    if (!CanEnterHelpMode())
        return;
    m_bHelpMode = TRUE;
    HCURSOR hcurHelp = ::LoadCursorW(nullptr, IDC_HELP);
    HCURSOR hcurOld = ::SetCursor(hcurHelp);
    ::SetCapture(m_hWnd);
    DWORD_PTR dwContext = 0;
    BOOL bDone = FALSE;
    MSG msg;
    // The mode waits on the user's click; this frame must outlive it.
    CUserWait wait;
    // The loop ends when a choice is made, when another window takes the capture, or when
    // GetMessage returns 0 for WM_QUIT.
    while (!bDone && ::GetCapture() == m_hWnd && ::GetMessageW(&msg, nullptr, 0, 0)) {
        switch (msg.message) {
        case WM_LBUTTONDOWN:
        case WM_NCLBUTTONDOWN: {
            // GetMessagePos gives the screen position for client and nonclient clicks alike; the
            // short casts keep negative coordinates on monitors left of or above the primary one.
            POINT pt = {static_cast<short>(LOWORD(::GetMessagePos())), static_cast<short>(HIWORD(::GetMessagePos()))};
            dwContext = HelpIdAt(m_hWnd, pt);
            bDone = TRUE;
            break;
        }
        // A right click cancels the mode: dwContext stays 0 and no help is shown.
        case WM_RBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
            bDone = TRUE;
            break;
        case WM_KEYDOWN:
            // Only Escape ends the mode; other keys are swallowed.
            bDone = msg.wParam == VK_ESCAPE;
            break;
        // Releases and characters reach no window while the mode lasts.
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_KEYUP:
        case WM_CHAR:
            break;
        case WM_MOUSEMOVE:
        case WM_SETCURSOR:
            // The help cursor stays whatever the window under the pointer shows.
            ::DispatchMessageW(&msg);
            ::SetCursor(hcurHelp);
            break;
        // Other messages, such as paints and timers, still run so the program keeps drawing, and
        // the help cursor is set again afterwards.
        default:
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
            ::SetCursor(hcurHelp);
            break;
        }
    }
    // The WM_QUIT this loop took is posted again so the outer message loop also ends.
    if (msg.message == WM_QUIT && !bDone)
        ::PostQuitMessage(static_cast<int>(msg.wParam));
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    ::SetCursor(hcurOld);
    m_bHelpMode = FALSE;
    // Help shows only after the capture, cursor and mode flag are restored; an id of 0 means a
    // cancel or no answer.
    if (dwContext != 0)
        WinHelp(dwContext, HELP_CONTEXT);
}
