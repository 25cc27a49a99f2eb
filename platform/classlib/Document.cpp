/*
 * Implements the document side of the document/view classes: path and title, the list of attached
 * views, and the frame numbering and captions drawn from that list. Loading and saving serialize
 * the document through a CArchive over a CFile taken from GetFile and given back through
 * ReleaseFile. Closing goes through OnCloseDocument, which destroys frames and views with
 * auto-delete held off, then empties and possibly deletes the object. Saving runs from the
 * commands through DoFileSave to DoSave, which may prompt for a name, and then to OnSaveDocument.
 * Failures are shown by ReportSaveLoadException, with resource texts or built-in English ones.
 */
#include "platform/classlib/Document.h"

#include "platform/classlib/Archive.h"
#include "platform/classlib/DocTemplate.h"
#include "platform/classlib/File.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/StringResource.h"
#include "platform/classlib/UserWait.h"
#include "platform/classlib/View.h"
#include "platform/classlib/WinApp.h"

#include <vector>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

namespace {
// The name part of a path (after the last separator).
CString FileNameOf(const CString& strPath) {
    // nCut ends at the last backslash, slash or colon; with none it stays -1 and Mid(0) gives the
    // whole string. Example: "C:\a\b.txt" cuts at index 4 and gives "b.txt".
    int nCut = -1;
    for (int i = 0; i < strPath.GetLength(); ++i) {
        wchar_t ch = strPath[i];
        if (ch == L'\\' || ch == L'/' || ch == L':')
            nCut = i;
    }
    return strPath.Mid(nCut + 1);
}
}  // namespace

CString AfxFullPath(LPCWSTR lpszFileIn) {
    if (lpszFileIn == nullptr || *lpszFileIn == L'\0')
        return CString();
    // A first call with no buffer returns the size needed, terminator included; 0 means the name
    // cannot be resolved, and it is then returned unchanged.
    DWORD nNeeded = ::GetFullPathNameW(lpszFileIn, 0, nullptr, nullptr);
    if (nNeeded == 0)
        return CString(lpszFileIn);
    // The buffer has one wchar more than asked for. A second result above nNeeded means the buffer
    // was still too small, and the input is returned as it was.
    std::vector<wchar_t> buffer(static_cast<size_t>(nNeeded) + 1, L'\0');
    DWORD nLength = ::GetFullPathNameW(lpszFileIn, nNeeded + 1, buffer.data(), nullptr);
    if (nLength == 0 || nLength > nNeeded)
        return CString(lpszFileIn);
    return CString(buffer.data(), static_cast<int>(nLength));
}

BOOL AfxComparePath(LPCWSTR lpszPath1, LPCWSTR lpszPath2) {
    CString str1 = AfxFullPath(lpszPath1);
    CString str2 = AfxFullPath(lpszPath2);
    // The comparison is ordinal with case ignored, made after both paths are full. With the
    // current folder C:\Dir, "a.txt" and "C:\Dir\A.TXT" match. Two null or empty paths both become
    // empty and compare equal.
    return ::CompareStringOrdinal(str1, str1.GetLength(), str2, str2.GetLength(), TRUE) == CSTR_EQUAL;
}

int AfxMessageBoxText(UINT nID, LPCWSTR lpszDefault, UINT nType, LPCWSTR lpsz1) {
    CString strText;
    if (!AfxLoadStringResource(nID, strText))
        strText = lpszDefault;
    if (lpsz1 != nullptr)
        strText.Replace(L"%1", lpsz1);
    return AfxMessageBox(strText, nType, nID);
}

CDocument::CDocument() : m_bAutoDelete(TRUE), m_bEmbedded(FALSE), m_pDocTemplate(nullptr), m_bModified(FALSE) {}

CDocument::~CDocument() {
    // Views that outlive their document must not call back into it.
    DisconnectViews();
    if (m_pDocTemplate != nullptr)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCWSTR lpszTitle) {
    m_strTitle = lpszTitle;
    UpdateFrameCounts();
}

void CDocument::SetPathName(LPCWSTR lpszPathName, BOOL bAddToMRU) {
    // The path is stored full, so AfxComparePath and later saves see one form. An empty name gives
    // an empty path and an empty title.
    m_strPathName = AfxFullPath(lpszPathName);
    SetTitle(FileNameOf(m_strPathName));
    // An empty path is never added to the recent-file list.
    if (bAddToMRU && !m_strPathName.IsEmpty()) {
        if (CWinApp* pApp = AfxGetApp())
            pApp->AddToRecentFileList(m_strPathName);
    }
}

BOOL CDocument::IsModified() { return m_bModified; }

void CDocument::SetModifiedFlag(BOOL bModified) { m_bModified = bModified; }

POSITION CDocument::GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }

CView* CDocument::GetNextView(POSITION& rPosition) const { return m_viewList.GetNext(rPosition); }

void CDocument::AddView(CView* pView) {
    // Null and already listed views are ignored, so each view is listed once.
    if (pView == nullptr || m_viewList.Find(pView) != nullptr)
        return;
    // A view attached to another document is first taken from it. This may close and delete that
    // document when it was its last view and it auto-deletes.
    if (pView->m_pDocument != nullptr && pView->m_pDocument != this)
        pView->m_pDocument->RemoveView(pView);
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
    // Runs after m_pDocument is set, so frame counting already sees the new view.
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView) {
    // A view not in the list is ignored, and its m_pDocument is left as it is.
    POSITION pos = m_viewList.Find(pView);
    if (pos == nullptr)
        return;
    m_viewList.RemoveAt(pos);
    pView->m_pDocument = nullptr;
    // When the last view of an auto-delete document leaves, this call deletes the document, so
    // nothing may touch members after it.
    OnChangedViewList();
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
    POSITION pos = GetFirstViewPosition();
    while (pos != nullptr) {
        CView* pView = GetNextView(pos);
        // pSender is skipped; a null sender lets every view update.
        if (pView != pSender)
            pView->OnUpdate(pSender, lHint, pHint);
    }
}

void CDocument::OnChangedViewList() {
    // OnCloseDocument deletes the object here, hence the immediate return without touching
    // members.
    if (m_viewList.IsEmpty() && m_bAutoDelete) {
        OnCloseDocument();
        return;
    }
    UpdateFrameCounts();
}

void CDocument::UpdateFrameCounts() {
    // The distinct visible frames, in the order of their first views.
    std::vector<CFrameWnd*> frames;
    POSITION pos = GetFirstViewPosition();
    while (pos != nullptr) {
        CView* pView = GetNextView(pos);
        // Views without a window and hidden ones are not counted, so their frames take no number.
        if (pView->m_hWnd == nullptr || !pView->IsWindowVisible())
            continue;
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame == nullptr)
            continue;
        bool bKnown = false;
        for (CFrameWnd* p : frames)
            bKnown = bKnown || p == pFrame;
        if (!bKnown)
            frames.push_back(pFrame);
    }
    int nFrames = static_cast<int>(frames.size());
    for (int i = 0; i < nFrames; ++i) {
        // A single frame gets 0, so its caption carries no number. With two frames, they get 1 and
        // 2 in the order of their first views.
        frames[static_cast<size_t>(i)]->m_nWindow = nFrames == 1 ? 0 : i + 1;
        frames[static_cast<size_t>(i)]->OnUpdateFrameTitle(TRUE);
    }
}

void CDocument::DeleteContents() {}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

CFile* CDocument::GetFile(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    // The caller owns the returned file and gives it back through ReleaseFile.
    CFile* pFile = new CFile;
    // On failure pError holds the cause, and the object is freed here.
    if (!pFile->Open(lpszFileName, nOpenFlags, pError)) {
        delete pFile;
        return nullptr;
    }
    return pFile;
}

void CDocument::ReleaseFile(CFile* pFile, BOOL bAbort) {
    if (pFile == nullptr)
        return;
    // The abort path is taken after a failure: the file goes without Close.
    if (bAbort) {
        pFile->Abort();
        delete pFile;
        return;
    }
    // Close may throw; the file is freed either way and the exception passes on to the caller.
    try {
        pFile->Close();
    } catch (...) {
        delete pFile;
        throw;
    }
    delete pFile;
}

void CDocument::ReportSaveLoadException(LPCWSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault) {
    if (e != nullptr && e->IsKindOf(RUNTIME_CLASS(CUserException)))
        return;  // already reported
    // Without a path, the title names the document in the message.
    CString strPath = lpszPathName != nullptr ? CString(lpszPathName) : m_strTitle;
    LPCWSTR lpszText = bSaving ? L"Failed to save document." : L"Failed to open document.";
    // File errors pick a text by cause and always use the built-in text, since nID is 0. Causes
    // not listed keep the generic failed text.
    if (e != nullptr && e->IsKindOf(RUNTIME_CLASS(CFileException))) {
        switch (static_cast<CFileException*>(e)->m_cause) {
        case CFileException::fileNotFound:
        case CFileException::badPath:
            lpszText = L"%1\nFile not found.";
            break;
        case CFileException::accessDenied:
            lpszText = bSaving ? L"Unable to write to %1.\nAccess denied." : L"Unable to read from %1.\nAccess denied.";
            break;
        case CFileException::sharingViolation:
        case CFileException::lockViolation:
            lpszText = L"%1\nThe file is in use by another program.";
            break;
        case CFileException::diskFull:
            lpszText = L"Unable to write to %1.\nThe disk is full.";
            break;
        default:
            break;
        }
        AfxMessageBoxText(0, lpszText, MB_ICONEXCLAMATION, strPath);
        return;
    }
    // An archive error while loading reads as a wrong file format; while saving, the generic text
    // stays.
    if (e != nullptr && e->IsKindOf(RUNTIME_CLASS(CArchiveException)) && !bSaving)
        lpszText = L"Unexpected file format.";
    // Other exceptions, and the null one from catch(...), use the resource nIDPDefault, with the
    // chosen text as fallback.
    AfxMessageBoxText(nIDPDefault, lpszText, MB_ICONEXCLAMATION, strPath);
}

BOOL CDocument::OnOpenDocument(LPCWSTR lpszPathName) {
    CFileException fe;
    CFile* pFile = GetFile(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe);
    if (pFile == nullptr) {
        ReportSaveLoadException(lpszPathName, &fe, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    // Contents are emptied only once the file has opened, so a file that cannot be opened leaves
    // the document as it was.
    DeleteContents();
    SetModifiedFlag();  // while half loaded
    CArchive loadArchive(pFile, CArchive::load | CArchive::bNoFlushOnDelete);
    loadArchive.m_pDocument = this;
    try {
        CWaitCursor wait;
        // An empty file is not serialized; the document stays emptied and counts as loaded.
        if (pFile->GetLength() != 0)
            Serialize(loadArchive);
        // Close may throw too, so it stays inside the try.
        loadArchive.Close();
        ReleaseFile(pFile, FALSE);
    } catch (CException* e) {
        // The archive is aborted before the file is released, and the half-loaded data is emptied
        // so no partial document remains.
        loadArchive.Abort();
        ReleaseFile(pFile, TRUE);
        DeleteContents();
        ReportSaveLoadException(lpszPathName, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        // The exception object is freed here, after it was reported.
        e->Delete();
        return FALSE;
    } catch (...) {
        loadArchive.Abort();
        ReleaseFile(pFile, TRUE);
        DeleteContents();
        ReportSaveLoadException(lpszPathName, nullptr, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    // The flag is cleared only after full success.
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCWSTR lpszPathName) {
    CFileException fe;
    // modeCreate truncates an existing file before writing, and shareExclusive keeps other openers
    // out meanwhile.
    CFile* pFile = GetFile(lpszPathName, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &fe);
    if (pFile == nullptr) {
        ReportSaveLoadException(lpszPathName, &fe, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    CArchive saveArchive(pFile, CArchive::store | CArchive::bNoFlushOnDelete);
    saveArchive.m_pDocument = this;
    try {
        CWaitCursor wait;
        Serialize(saveArchive);
        saveArchive.Close();
        ReleaseFile(pFile, FALSE);
    } catch (CException* e) {
        // A failed save leaves the file as far as it was written; DoSave deletes it only when the
        // name came from a prompt.
        saveArchive.Abort();
        ReleaseFile(pFile, TRUE);
        ReportSaveLoadException(lpszPathName, e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        e->Delete();
        return FALSE;
    } catch (...) {
        saveArchive.Abort();
        ReleaseFile(pFile, TRUE);
        ReportSaveLoadException(lpszPathName, nullptr, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument() {
    // The document must outlive the destruction of its frames.
    BOOL bAutoDelete = m_bAutoDelete;
    // Auto-delete is held off so that views leaving during the loop do not make OnChangedViewList
    // close and delete the document midway.
    m_bAutoDelete = FALSE;
    while (!m_viewList.IsEmpty()) {
        CView* pView = m_viewList.GetHead();
        // A view without a window has no frame to destroy.
        CFrameWnd* pFrame = pView->m_hWnd != nullptr ? pView->GetParentFrame() : nullptr;
        if (pFrame != nullptr) {
            // The loop relies on the frame's destruction taking its views out of the list; the
            // check below covers views that stay.
            PreCloseFrame(pFrame);
            pFrame->DestroyWindow();
        } else if (pView->m_hWnd != nullptr) {
            pView->DestroyWindow();
        }
        // A view that stayed (no window, or one that did not go) is let go here.
        if (!m_viewList.IsEmpty() && m_viewList.GetHead() == pView)
            RemoveView(pView);
    }
    // The flag is restored before DeleteContents; when it is set, the object is deleted last and
    // must not be used afterwards.
    m_bAutoDelete = bAutoDelete;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrame) {
    // Closing one of the document's frames leaves it open while another
    // shows it. A frame that is not its own (the active one, when every
    // document is closed) closes the document whatever frames show it.
    BOOL bOwnFrame = FALSE;
    BOOL bOtherFrame = FALSE;
    POSITION pos = GetFirstViewPosition();
    while (pos != nullptr) {
        CView* pView = GetNextView(pos);
        CFrameWnd* pShowing = pView->m_hWnd != nullptr ? pView->GetParentFrame() : nullptr;
        if (pShowing == pFrame)
            bOwnFrame = TRUE;
        else if (pShowing != nullptr)
            bOtherFrame = TRUE;
    }
    // This holds only when pFrame shows the document and another frame does too. A frame showing
    // none of it, or the document's only frame, goes to SaveModified.
    if (bOwnFrame && bOtherFrame)
        return TRUE;  // another frame keeps showing the document
    return SaveModified();
}

BOOL CDocument::HoldsUnsavedWork() { return IsModified(); }

BOOL CDocument::SaveModified() {
    if (!IsModified())
        return TRUE;
    // The name shown is the path's file name, or the title for a new document. With neither, it is
    // the untitled resource string or "Untitled".
    CString strName = m_strPathName.IsEmpty() ? m_strTitle : FileNameOf(m_strPathName);
    if (strName.IsEmpty() && !AfxLoadStringResource(AFX_IDS_UNTITLED, strName))
        strName = L"Untitled";
    switch (AfxMessageBoxText(AFX_IDP_ASK_TO_SAVE, L"Save changes to %1?", MB_YESNOCANCEL | MB_ICONEXCLAMATION,
                              strName)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        // Yes returns the save's result, so a failed or cancelled save keeps the frame open.
        return DoFileSave();
    // No, or any other answer, lets the close go on without saving.
    default:
        return TRUE;
    }
}

void CDocument::PreCloseFrame(CFrameWnd*) {}

BOOL CDocument::DoFileSave() {
    DWORD dwAttrib = m_strPathName.IsEmpty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(m_strPathName);
    // A new document, a file that is gone or a read-only one get a new name.
    if (dwAttrib == INVALID_FILE_ATTRIBUTES || (dwAttrib & FILE_ATTRIBUTE_READONLY))
        return DoSave(nullptr);
    // Otherwise the document is saved over its current path without asking.
    return DoSave(m_strPathName);
}

BOOL CDocument::DoSave(LPCWSTR lpszPathName, BOOL bReplace) {
    CString strNewName = lpszPathName;
    if (strNewName.IsEmpty()) {
        CDocTemplate* pTemplate = GetDocTemplate();
        // The prompt starts from the current path. Only a new document with bReplace has its title
        // suggested instead.
        strNewName = m_strPathName;
        if (bReplace && strNewName.IsEmpty()) {
            strNewName = m_strTitle;
            // A title is no path: cut it before anything that would make it one.
            for (int i = 0; i < strNewName.GetLength(); ++i) {
                wchar_t ch = strNewName[i];
                if (ch == L':' || ch == L'/' || ch == L'\\') {
                    strNewName = strNewName.Left(i);
                    break;
                }
            }
            // The filter extension may list several patterns separated by ';', and only the first
            // is appended. Example: the title "Plan: draft" with ".rpt;.bak" gives "Plan.rpt".
            CString strExt;
            if (pTemplate != nullptr && pTemplate->GetDocString(strExt, CDocTemplate::filterExt) &&
                !strExt.IsEmpty()) {
                int nSemicolon = strExt.Find(L';');
                strNewName += nSemicolon >= 0 ? strExt.Left(nSemicolon) : strExt;
            }
        }
        CWinApp* pApp = AfxGetApp();
        // Without an application object, or when the prompt is cancelled, nothing is saved and
        // FALSE is returned.
        if (pApp == nullptr || !pApp->DoPromptFileName(strNewName, AFX_IDS_SAVEFILE,
                                                       OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE, pTemplate))
            return FALSE;
    }
    CWaitCursor wait;
    if (!OnSaveDocument(strNewName)) {
        if (lpszPathName == nullptr)
            ::DeleteFileW(strNewName);  // no half-written file under the new name
        return FALSE;
    }
    // With bReplace FALSE (a copy), the document keeps its path and title and nothing is added to
    // the recent list.
    if (bReplace)
        SetPathName(strNewName);
    return TRUE;
}

void CDocument::DisconnectViews() {
    // Unlike RemoveView, this never calls OnChangedViewList, so an auto-delete document is neither
    // closed nor deleted from its destructor.
    while (!m_viewList.IsEmpty()) {
        CView* pView = m_viewList.RemoveHead();
        pView->m_pDocument = nullptr;
    }
}

HMENU CDocument::GetDefaultMenu() { return nullptr; }

HACCEL CDocument::GetDefaultAccelerator() { return nullptr; }

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The document's own map comes first; the template sees only commands the document left
    // unhandled.
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate != nullptr && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDocument::OnFileClose() {
    // Asked for while another step waits on the user (a command posted by
    // another program), the close would free what that step goes on with.
    if (CUserWait::Blocks() || !SaveModified())
        return;
    // OnCloseDocument may delete this, so nothing follows it.
    OnCloseDocument();
}

// The result is dropped; OnSaveDocument has already shown save failures.
void CDocument::OnFileSave() { DoFileSave(); }

// Always prompts, starting from the current path.
void CDocument::OnFileSaveAs() { DoSave(nullptr); }
