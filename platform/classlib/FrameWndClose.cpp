// CFrameWnd's close and the session's end: one close at a time, none while
// another step waits on the user or under a handler at work, and the
// session's answer good for that session's end alone.
#include "platform/classlib/FrameWnd.h"

#include "platform/classlib/DocTemplate.h"
#include "platform/classlib/Document.h"
#include "platform/classlib/ThreadState.h"
#include "platform/classlib/UserWait.h"
#include "platform/classlib/WinApp.h"

namespace {

// The frame is still its window's object: a close that closed it deleted it.
bool Alive(const CFrameWnd* pFrame, HWND hWnd) {
    return ::IsWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == pFrame;
}

// Some open document holds what a save question would ask about.
bool AnyUnsavedWork(CWinApp* pApp) {
    for (POSITION posTemplate = pApp->GetFirstDocTemplatePosition(); posTemplate != nullptr;) {
        CDocTemplate* pTemplate = pApp->GetNextDocTemplate(posTemplate);
        for (POSITION pos = pTemplate->GetFirstDocPosition(); pos != nullptr;) {
            if (pTemplate->GetNextDoc(pos)->HoldsUnsavedWork())
                return true;
        }
    }
    return false;
}

}  // namespace

LRESULT CFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_CLOSE)
        return CWnd::WindowProc(message, wParam, lParam);
    // A close asked for again while a save question of this one shows (a
    // WM_CLOSE posted by another program, the taskbar or the session's end,
    // which the question's message loop hands on) would close the documents
    // and the frame under the question still asked about them, and the
    // program crashed when the first close went on with them.
    if (m_bInClose)
        return 0;
    // A close of a report or of the program asked for while another step
    // waits on the user (a report's own save question, Close All's, the
    // generation's dialogs and warnings) would free the documents that step
    // goes on with once answered: it is refused, and a later one works.
    // One that another program sends reaches the frame at any look at the
    // queue, also one a handler at work makes (an idle update, the thumbnail
    // list waiting for its lock, a handler of another program's message
    // sending it an answer): it is done once that handler is done.
    if (ClosesDocuments()) {
        if (CUserWait::Any())
            return 0;
        if (AfxSentUnderWork()) {
            PostMessage(WM_CLOSE);
            return 0;
        }
    }
    return RunClose();
}

LRESULT CFrameWnd::RunClose() {
    m_bInClose = TRUE;
    const HWND hWnd = m_hWnd;
    const LRESULT lResult = CWnd::WindowProc(WM_CLOSE, 0, 0);
    // One the user kept closes again at the next request.
    if (Alive(this, hWnd))
        m_bInClose = FALSE;
    return lResult;
}

BOOL CFrameWnd::ClosesDocuments() {
    CWinApp* pApp = AfxGetApp();
    return (pApp != nullptr && pApp->m_pMainWnd == this) || GetActiveDocument() != nullptr;
}

BOOL CFrameWnd::ShowsPreview() {
    CFrameWnd* pActive = GetActiveFrame();
    return m_lpfnCloseProc != nullptr || (pActive != nullptr && pActive->m_lpfnCloseProc != nullptr);
}

void CFrameWnd::SaveLayout() {}

void CFrameWnd::OnClose() {
    if (m_lpfnCloseProc != nullptr) {
        // Print preview: closing ends the preview only.
        m_lpfnCloseProc(this);
        return;
    }
    // Only the session's own close, its end answered, skips the questions.
    const BOOL bAsk = !m_bSessionClose;
    CDocument* pDocument = GetActiveDocument();
    if (bAsk && pDocument != nullptr && !pDocument->CanCloseFrame(this))
        return;  // the user chose to keep the document open
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_pMainWnd == this) {
        // The main window closes every document; each may ask to be saved.
        if (bAsk && pDocument == nullptr && !pApp->SaveAllModified())
            return;
        pApp->CloseAllDocuments(FALSE);
        if (pApp->m_pMainWnd == nullptr || !::IsWindow(m_hWnd))
            return;  // closing the documents closed the frame
        DestroyWindow();
        return;
    }
    if (pDocument != nullptr)
        pDocument->PreCloseFrame(this);
    DestroyWindow();
}

BOOL CFrameWnd::OnQueryEndSession() {
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || pApp->m_pMainWnd != this)
        return TRUE;
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    pState->m_bSessionAnswered = false;
    // A question or dialog shows already: the user answers it first, and the
    // session may not end meanwhile.
    if (m_bInClose || CUserWait::Any())
        return FALSE;
    // A handler is at work (an idle update whose clipboard look waits on
    // another program, a paint waiting for its lock): the questions and
    // saves may not run under it, since they end the edits in progress and
    // change the documents it may go on with. With nothing to ask the
    // session may end; otherwise it may not end now.
    if (AfxSentUnderWork()) {
        pState->m_bSessionAnswered = !AnyUnsavedWork(pApp);
        return pState->m_bSessionAnswered;
    }
    // Asked as the program's close asks; Cancel keeps the session and every
    // document open. A WM_ENDSESSION that came while the questions showed
    // (the system's own box called the end off) leaves the answer for no end.
    const unsigned nEnds = pState->m_nSessionEnds;
    const BOOL bEnd = pApp->SaveAllModified();
    pState->m_bSessionAnswered = bEnd && nEnds == pState->m_nSessionEnds;
    return bEnd;
}

void CFrameWnd::OnEndSession(BOOL bEnding) {
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || pApp->m_pMainWnd != this)
        return;
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    const bool bAnswered = pState->m_bSessionAnswered;
    pState->m_bSessionAnswered = false;
    ++pState->m_nSessionEnds;
    if (!bEnding || m_bInClose || CUserWait::Any())
        return;
    if (AfxSentUnderWork()) {
        // Nothing may close under the handler at work, and the system may
        // end the process as soon as this returns: what the program's close
        // keeps is written now, and the end itself is done once that
        // handler is done.
        SaveLayout();
        pApp->SaveExitSettings();
        pState->m_bSessionAnswered = bAnswered;
        PostMessage(WM_ENDSESSION, TRUE);
        return;
    }
    // The program ends as its close ends it, called here rather than sent:
    // a message this handler of another program's message sent would count
    // as under work. Where the session asked already, the close asks nothing
    // again; otherwise it asks, once. A close that only ended a print
    // preview is followed by one more.
    const HWND hWnd = m_hWnd;
    m_bSessionClose = bAnswered;
    for (int nTry = 0; nTry < 2 && Alive(this, hWnd); ++nTry) {
        const BOOL bPreview = ShowsPreview();
        RunClose();
        if (!bPreview)
            break;
    }
    if (Alive(this, hWnd)) {
        m_bSessionClose = FALSE;  // the user kept the program
        return;
    }
    // The system may end the process as soon as this returns.
    pApp->SaveExitSettings();
}
