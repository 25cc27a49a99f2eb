/*
 * Runs a CWinThread object's life on its own thread. CreateThread starts ThreadEntry through
 * _beginthreadex, hands it the object and two events in a ThreadStartup on the creator's stack,
 * and returns only once the new thread has a message queue. ThreadEntry records the object in the
 * per-thread state, calls InitInstance and then either Run or ExitInstance, and finishes with
 * Delete and AfxTermThread. Run alternates idle work (OnIdle with a rising count) with
 * PumpMessage, which fetches into the thread state's m_msgCur, pre-translates through the window
 * tree and dispatches. The free Afx functions reach the current thread object through that same
 * thread state, and they fall back to plain behaviour when a thread has none.
 */
#include "platform/classlib/WinThread.h"

#include "platform/classlib/Exception.h"
#include "platform/classlib/HandleMap.h"
#include "platform/classlib/ThreadState.h"
#include "platform/classlib/Wnd.h"

#include <process.h>

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

namespace {

// Lives in CreateThread's stack frame, so the new thread may read it only until the creator has
// seen hStarted and moved on.
struct ThreadStartup {
    CWinThread* pThread;
    HANDLE hStarted;   // set when the new thread has its message queue
    HANDLE hContinue;  // set when the creator has done its part
};

// Climbs from a window to its top-level ancestor: a child steps to its parent, any other window to
// its owner, until there is none. For a child inside a popup owned by the main frame, the walk
// goes child, popup, main frame.
HWND TopLevelParent(HWND hWnd) {
    for (;;) {
        HWND hWndNext = (::GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD) ? ::GetParent(hWnd)
                                                                      : ::GetWindow(hWnd, GW_OWNER);
        if (hWndNext == nullptr)
            return hWnd;
        hWnd = hWndNext;
    }
}

// A key or button pressed: the user acts on the program.
bool IsUserAction(UINT nMsg) {
    switch (nMsg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_NCXBUTTONDOWN:
        return true;
    default:
        return false;
    }
}

// hContinue is copied out before hStarted is set, because after that the creator may return and
// the ThreadStartup on its stack is gone. m_pCurrentWinThread is set first so that AfxGetThread
// and AfxGetMainWnd already work inside InitInstance.
unsigned __stdcall ThreadEntry(void* pParam) {
    ThreadStartup* pStartup = static_cast<ThreadStartup*>(pParam);
    CWinThread* pThread = pStartup->pThread;
    HANDLE hContinue = pStartup->hContinue;
    AfxGetThreadState()->m_pCurrentWinThread = pThread;
    // The queue exists before the creator returns, so posted messages are kept.
    MSG msg;
    ::PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    ::SetEvent(pStartup->hStarted);
    // pStartup belongs to the creator from here on.
    ::WaitForSingleObject(hContinue, INFINITE);
    ::CloseHandle(hContinue);

    // An exception escaping InitInstance, Run or ExitInstance gives exit code -1, which is
    // 0xFFFFFFFF as the unsigned thread result; a CException is deleted first.
    int nResult = 0;
    try {
        // If InitInstance returns FALSE, the message loop is skipped and the exit code comes from
        // ExitInstance, which reads the wParam of m_msgCur.
        if (pThread->InitInstance())
            nResult = pThread->Run();
        else
            nResult = pThread->ExitInstance();
    } catch (CException* e) {
        e->Delete();
        nResult = -1;
    } catch (...) {
        nResult = -1;
    }
    // Delete frees the object only when m_bAutoDelete is set; its destructor then clears
    // m_pCurrentWinThread, so the object is no longer current when AfxTermThread runs.
    pThread->Delete();
    AfxTermThread();
    return static_cast<unsigned>(nResult);
}

}  // namespace

CWinThread::CWinThread()
    : m_pMainWnd(nullptr), m_pActiveWnd(nullptr), m_bAutoDelete(TRUE), m_hThread(nullptr), m_nThreadID(0) {}

// Clears the current-thread pointer only in the state of the thread that runs the destructor, and
// only if that pointer is this object.
CWinThread::~CWinThread() {
    if (m_hThread != nullptr)
        ::CloseHandle(m_hThread);
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    if (pState->m_pCurrentWinThread == this)
        pState->m_pCurrentWinThread = nullptr;
}

// Both events are manual-reset and start unset. The thread is created suspended so that m_hThread
// and m_nThreadID are stored before it runs, and it is resumed at once while the creator blocks
// until the queue exists. If either event or the thread cannot be made, whatever was made is
// closed and the call returns FALSE.
BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    ThreadStartup startup;
    startup.pThread = this;
    startup.hStarted = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    startup.hContinue = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (startup.hStarted == nullptr || startup.hContinue == nullptr) {
        if (startup.hStarted != nullptr)
            ::CloseHandle(startup.hStarted);
        if (startup.hContinue != nullptr)
            ::CloseHandle(startup.hContinue);
        return FALSE;
    }
    unsigned nThreadID = 0;
    m_hThread = reinterpret_cast<HANDLE>(
        ::_beginthreadex(lpSecurityAttrs, nStackSize, ThreadEntry, &startup, CREATE_SUSPENDED, &nThreadID));
    if (m_hThread == nullptr) {
        ::CloseHandle(startup.hStarted);
        ::CloseHandle(startup.hContinue);
        return FALSE;
    }
    // The creator closes hStarted and the new thread closes hContinue, so on success each event
    // handle is closed once.
    m_nThreadID = nThreadID;
    ::ResumeThread(m_hThread);
    ::WaitForSingleObject(startup.hStarted, INFINITE);
    ::CloseHandle(startup.hStarted);
    // The thread now waits for hContinue; suspended there, it stays put until
    // the caller resumes it.
    if (dwCreateFlags & CREATE_SUSPENDED)
        ::SuspendThread(m_hThread);
    ::SetEvent(startup.hContinue);
    return TRUE;
}

// An active window, when one is set, takes precedence over the main window.
CWnd* CWinThread::GetMainWnd() { return m_pActiveWnd != nullptr ? m_pActiveWnd : m_pMainWnd; }

BOOL CWinThread::InitInstance() { return FALSE; }

// While the queue is empty it idles: OnIdle(0) updates the command UI and asks for more, then
// OnIdle(1) deletes the temporary handle maps and returns FALSE, after which the loop blocks in
// GetMessage. Only a message that IsIdleMessage counts as activity resets the count to 0, so a
// cursor that does not move, a paint or a caret blink does not start a new idle round. A FALSE
// from PumpMessage ends the loop with ExitInstance's result.
int CWinThread::Run() {
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    MSG msg;
    for (;;) {
        while (bIdle && !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdleCount++))
                bIdle = FALSE;
        }
        do {
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(&AfxGetThreadState()->m_msgCur)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
    // A thread message has no window to pre-translate.
    if (pMsg->hwnd == nullptr)
        return FALSE;
    CWnd* pMainWnd = AfxGetMainWnd();
    if (CWnd::WalkPreTranslateTree(CWnd::SafeHwndOf(pMainWnd), pMsg))
        return TRUE;
    // Messages of other top-level windows (modeless dialogs) get the main
    // window's translation (its accelerators) last.
    if (pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr && TopLevelParent(pMsg->hwnd) != pMainWnd->m_hWnd)
        return pMainWnd->PreTranslateMessage(pMsg);
    return FALSE;
}

// GetMessage returns 0 for WM_QUIT and -1 on error, and both end the loop. The message stays in
// the thread state's m_msgCur, where ExitInstance reads the quit code and where Run and
// RunModalLoop test it for idleness.
BOOL CWinThread::PumpMessage() {
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    MSG& msg = pState->m_msgCur;
    if (::GetMessageW(&msg, nullptr, 0, 0) <= 0)
        return FALSE;
    // The session's end was answered for the documents as they were; the
    // user at work again may change them.
    if (IsUserAction(msg.message))
        pState->m_bSessionAnswered = false;
    // WM_KICKIDLE is only taken from the queue and never dispatched. A message consumed by
    // pre-translation, such as an accelerator or dialog navigation, is not dispatched either.
    if (msg.message != WM_KICKIDLE && !PreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return TRUE;
}

// Returns TRUE to be called again. A count of 0 or less refreshes the command UI of a visible main
// window and its permanent descendants, and records this in m_bMainWindowUpdated for
// UpdateMainWindowCommands. A count of 1 frees the temporary window objects made by FromHandle.
// Any higher count does nothing.
BOOL CWinThread::OnIdle(LONG lCount) {
    if (lCount <= 0) {
        CWnd* pMainWnd = m_pMainWnd;
        if (pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr && pMainWnd->IsWindowVisible()) {
            AfxCallWndProc(pMainWnd, pMainWnd->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
            pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
            m_bMainWindowUpdated = TRUE;
        }
        return TRUE;
    }
    if (lCount == 1)
        AfxDeleteTempMaps();
    return FALSE;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg) { return AfxIsIdleMessage(pMsg); }

// Returns the wParam of the last message fetched, which after WM_QUIT is the code that was given
// to PostQuitMessage.
int CWinThread::ExitInstance() { return static_cast<int>(AfxGetThreadState()->m_msgCur.wParam); }

LRESULT CWinThread::ProcessWndProcException(CException* e, const MSG* pMsg) {
    if (e != nullptr)
        e->Delete();
    if (pMsg->message == WM_CREATE)
        return -1;  // the creation fails
    if (pMsg->message == WM_PAINT)
        ::ValidateRect(pMsg->hwnd, nullptr);  // no endless repainting
    return 0;
}

// After a Delete with m_bAutoDelete set, the object must not be touched again.
void CWinThread::Delete() {
    if (m_bAutoDelete)
        delete this;
}

// Always creates the thread suspended so its priority is set before it runs, then resumes it
// unless the caller asked for suspension. In that case CreateThread has suspended the thread once,
// so the caller needs a single ResumeThread. Returns null for a class not derived from CWinThread,
// for a failed CreateObject, or for a failed start, and in that last case the object is passed to
// Delete.
CWinThread* AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    if (pThreadClass == nullptr || !pThreadClass->IsDerivedFrom(RUNTIME_CLASS(CWinThread)))
        return nullptr;
    CWinThread* pThread = static_cast<CWinThread*>(pThreadClass->CreateObject());
    if (pThread == nullptr)
        return nullptr;
    if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
        pThread->Delete();
        return nullptr;
    }
    pThread->SetThreadPriority(nPriority);
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        pThread->ResumeThread();
    return pThread;
}

CWinThread* AfxGetThread() { return AfxGetThreadState()->m_pCurrentWinThread; }

CWnd* AfxGetMainWnd() {
    CWinThread* pThread = AfxGetThread();
    return pThread != nullptr ? pThread->GetMainWnd() : nullptr;
}

BOOL AfxPumpMessage() {
    if (CWinThread* pThread = AfxGetThread())
        return pThread->PumpMessage();
    // A thread without a thread object still gets the windows' pre-translation.
    MSG& msg = AfxGetThreadState()->m_msgCur;
    if (::GetMessageW(&msg, nullptr, 0, 0) <= 0)
        return FALSE;
    // A null stop window lets WalkPreTranslateTree climb all the way to the top-level window.
    if (msg.message != WM_KICKIDLE && !CWnd::WalkPreTranslateTree(nullptr, &msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return TRUE;
}

// A mouse move counts as activity only when its message kind or its position differs from the last
// mouse move recorded in the thread state. For example, two WM_MOUSEMOVE messages at (100,40) in a
// row: the second returns FALSE. Every other message counts except the two excluded below.
BOOL AfxIsIdleMessage(const MSG* pMsg) {
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        // A mouse that did not move is no user activity.
        if (pState->m_nMsgLast == pMsg->message && pState->m_ptCursorLast.x == pMsg->pt.x &&
            pState->m_ptCursorLast.y == pMsg->pt.y)
            return FALSE;
        pState->m_ptCursorLast = pMsg->pt;
        pState->m_nMsgLast = pMsg->message;
        return TRUE;
    }
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118 /* WM_SYSTIMER, the caret blink */;
}

// Without a thread object, it gives the same results that CWinThread::ProcessWndProcException
// gives.
LRESULT AfxProcessWndProcException(CException* e, const MSG* pMsg) {
    if (CWinThread* pThread = AfxGetThread())
        return pThread->ProcessWndProcException(e, pMsg);
    if (e != nullptr)
        e->Delete();
    if (pMsg->message == WM_CREATE)
        return -1;
    if (pMsg->message == WM_PAINT)
        ::ValidateRect(pMsg->hwnd, nullptr);
    return 0;
}
