#pragma once
// What the class library keeps for each thread: the current thread object,
// the window-creation hook, the message being handled, the wait cursor and the
// temporary wrapper objects made by FromHandle.
#include <windows.h>

#include <unordered_map>

class CObject;
class CWinThread;
class CWnd;

enum AfxHandleKind { afxHandleWnd, afxHandleDC, afxHandleGdiObject, afxHandleMenu, afxHandleImageList, afxHandleKinds };

struct AFX_THREAD_STATE {
    CWinThread* m_pCurrentWinThread = nullptr;
    // The window object that the next window created on this thread is attached to.
    CWnd* m_pWndInit = nullptr;
    // Where the hook writes the handle it attached m_pWndInit to (may be null).
    HWND* m_phWndAttached = nullptr;
    HHOOK m_hHookCbtFilter = nullptr;
    // The hook goes as soon as it has attached m_pWndInit (windows created by
    // the system on the library's behalf, such as property pages).
    bool m_bUnhookAfterAttach = false;
    // The message that the innermost window procedure call is handling.
    MSG m_lastSentMsg = {};
    // How many of the library's window procedure calls run on the thread.
    int m_nWndProcDepth = 0;
    // The innermost call handles a message another thread sent that reached
    // a window procedure while a handler of this thread was at work, or a
    // message the handler of such a one sent. A message another thread
    // sends is handed in at any look at the queue, also one a handler at
    // work makes; one a handler of another thread's message sends on
    // cannot be told from it (InSendMessage answers alike), and counts so.
    bool m_bNestedFromAnotherThread = false;
    // The session's end asked about every modified document and each answer
    // let it end. The answer is for that end alone: any WM_ENDSESSION takes
    // it, and a key or button the user presses afterwards (the documents
    // may change from there) ends it (CWinThread::PumpMessage).
    bool m_bSessionAnswered = false;
    // The WM_ENDSESSION messages seen: one that comes while the session's
    // questions still show (the system's own box called the end off) leaves
    // their answer for no end.
    unsigned m_nSessionEnds = 0;
    // The message the message loop fetched last.
    MSG m_msgCur = {};
    // Notifications from the children of this window are ignored (data exchange).
    HWND m_hLockoutNotifyWindow = nullptr;
    int m_nWaitCursorCount = 0;
    HCURSOR m_hcurWaitCursorRestore = nullptr;
    // Mouse moves to the same place do not count as user activity for idle processing.
    POINT m_ptCursorLast = {-1, -1};
    UINT m_nMsgLast = 0;
    std::unordered_map<void*, CObject*> m_tempMaps[afxHandleKinds];
};

// The calling thread's state, made on first use.
AFX_THREAD_STATE* AfxGetThreadState();
// The message in hand was sent by another thread while a handler of this
// thread was at work (m_bNestedFromAnotherThread).
bool AfxSentUnderWork();
// Deletes the calling thread's temporary objects and its state.
void AfxTermThread();
