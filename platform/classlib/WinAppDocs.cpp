// The document side of CWinApp: templates and documents through the
// document manager, the recent-file list, the command line and the shell's
// commands, the printer setup, message boxes and OLE.
#include "platform/classlib/WinApp.h"

#include "platform/classlib/CmdUI.h"
#include "platform/classlib/CommandLineInfo.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/DocManager.h"
#include "platform/classlib/DocTemplate.h"
#include "platform/classlib/Document.h"
#include "platform/classlib/PrintDialog.h"
#include "platform/classlib/RecentFileList.h"
#include "platform/classlib/UserWait.h"
#include "platform/classlib/View.h"

#include <objbase.h>
#include <ole2.h>
#include <shellapi.h>
#include <shlwapi.h>

// All sixteen recent-file ids go to OnOpenRecentFile, which receives the id. Only the first id has
// an update handler, and OnUpdateRecentFileMenu hands that CCmdUI to the list.
BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
    ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnOpenRecentFile)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
END_MESSAGE_MAP()

namespace {
// Counts successful OleInitialize calls not yet matched by AfxOleTerm; each AfxOleTerm undoes one.
int g_nOleInitCount = 0;

// The DC of the printer that DEVNAMES and DEVMODE blocks describe.
HDC CreateDCFromBlocks(HGLOBAL hDevNames, HGLOBAL hDevMode) {
    if (hDevNames == nullptr)
        return nullptr;
    auto* pNames = static_cast<LPDEVNAMES>(::GlobalLock(hDevNames));
    if (pNames == nullptr)
        return nullptr;
    // DEVNAMES offsets count wide characters from the start of the block, so they are added to a
    // wchar_t pointer rather than a byte pointer.
    auto* pBase = reinterpret_cast<const wchar_t*>(pNames);
    auto* pMode = hDevMode != nullptr ? static_cast<const DEVMODEW*>(::GlobalLock(hDevMode)) : nullptr;
    // The output port is passed as null; both blocks stay locked only for this call.
    HDC hDC = ::CreateDCW(pBase + pNames->wDriverOffset, pBase + pNames->wDeviceOffset, nullptr, pMode);
    if (pMode != nullptr)
        ::GlobalUnlock(hDevMode);
    ::GlobalUnlock(hDevNames);
    return hDC;
}
}  // namespace

BOOL AfxOleInit() {
    HRESULT hr = ::OleInitialize(nullptr);
    if (FAILED(hr))
        return FALSE;
    // S_FALSE (OLE already running on this thread) also succeeds and is counted, since it too
    // needs its own OleUninitialize.
    ++g_nOleInitCount;
    return TRUE;
}

BOOL AfxOleIsInitialized() { return g_nOleInitCount > 0; }

void AfxOleTerm() {
    // Calls beyond the count do nothing, so OleUninitialize never runs more often than
    // OleInitialize succeeded.
    if (g_nOleInitCount == 0)
        return;
    --g_nOleInitCount;
    ::OleUninitialize();
}

int AfxMessageBox(LPCWSTR lpszText, UINT nType, UINT nIDHelp) {
    CUserWait wait;
    if (CWinApp* pApp = AfxGetApp())
        return pApp->DoMessageBox(lpszText, nType, nIDHelp);
    // Without an application, the box has no owner and gets the system's default caption.
    return ::MessageBoxW(nullptr, lpszText, nullptr, nType);
}

int CWinApp::DoMessageBox(LPCWSTR lpszPrompt, UINT nType, UINT) {
    HWND hWndTop = nullptr;
    HWND hWndOwner = CWnd::GetSafeOwner(nullptr, &hWndTop)->GetSafeHwnd();
    // With no owner window, MB_TASKMODAL makes the box disable the thread's top-level windows
    // while it is up.
    if (hWndOwner == nullptr)
        nType |= MB_TASKMODAL;
    int nResult = ::MessageBoxW(hWndOwner, lpszPrompt, m_pszAppName, nType);
    // When GetSafeOwner fills in hWndTop, that window is enabled again once the box has closed.
    if (hWndTop != nullptr)
        ::EnableWindow(hWndTop, TRUE);
    return nResult;
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
    if (m_pDocManager == nullptr)
        m_pDocManager = new CDocManager;
    m_pDocManager->AddDocTemplate(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const {
    return m_pDocManager != nullptr ? m_pDocManager->GetFirstDocTemplatePosition() : nullptr;
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const {
    return m_pDocManager != nullptr ? m_pDocManager->GetNextDocTemplate(pos) : nullptr;
}

CDocument* CWinApp::OpenDocumentFile(LPCWSTR lpszFileName) {
    return m_pDocManager != nullptr ? m_pDocManager->OpenDocumentFile(lpszFileName) : nullptr;
}

void CWinApp::AddToRecentFileList(LPCWSTR lpszPathName) {
    if (m_pRecentFileList != nullptr)
        m_pRecentFileList->Add(lpszPathName);
}

// With no manager there is nothing to save, so closing may go on.
BOOL CWinApp::SaveAllModified() { return m_pDocManager == nullptr || m_pDocManager->SaveAllModified(); }

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
    if (m_pDocManager != nullptr)
        m_pDocManager->CloseAllDocuments(bEndSession);
}

int CWinApp::GetOpenDocumentCount() {
    return m_pDocManager != nullptr ? m_pDocManager->GetOpenDocumentCount() : 0;
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                               CDocTemplate* pTemplate) {
    // Makes the manager when it is missing, as AddDocTemplate does, so the file dialog works
    // before any template is added.
    if (m_pDocManager == nullptr)
        m_pDocManager = new CDocManager;
    return m_pDocManager->DoPromptFileName(fileName, nIDSTitle, lFlags, bOpenFileDialog, pTemplate);
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
    // An nMaxMRU of 0 keeps any list already present and only loads the preview page count.
    if (nMaxMRU != 0) {
        delete m_pRecentFileList;
        // Any earlier list is replaced by one with section "Recent File List" and entry format
        // "File%d", which then loads its entries with ReadList.
        m_pRecentFileList = new CRecentFileList(0, L"Recent File List", L"File%d", static_cast<int>(nMaxMRU));
        m_pRecentFileList->ReadList();
    }
    // 0 when nothing is stored or when there is no settings store.
    m_nNumPreviewPages = GetProfileInt(L"Settings", L"PreviewPages", 0);
}

void CWinApp::SaveStdProfileSettings() {
    if (m_pRecentFileList != nullptr)
        m_pRecentFileList->WriteList();
    // A count of 0 is not written, so a value stored earlier stays in place.
    if (m_nNumPreviewPages != 0)
        WriteProfileInt(L"Settings", L"PreviewPages", static_cast<int>(m_nNumPreviewPages));
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
    // CommandLineToArgvW takes the first word as the program: a dummy word goes first.
    CString strLine = m_lpCmdLine != nullptr ? CString(L"x ") + m_lpCmdLine : CString(::GetCommandLineW());
    int nArgs = 0;
    LPWSTR* pArgs = ::CommandLineToArgvW(strLine, &nArgs);
    if (pArgs == nullptr)
        return;
    // Index 0 is skipped: it is the dummy word or, for the process command line, the program path.
    // Example: /p "a b.txt" becomes x, /p, a b.txt, and ParseParam gets ("p", TRUE, FALSE) and
    // then ("a b.txt", FALSE, TRUE).
    for (int i = 1; i < nArgs; ++i) {
        LPCWSTR pszParam = pArgs[i];
        BOOL bFlag = FALSE;
        if (pszParam[0] == L'-' || pszParam[0] == L'/') {
            bFlag = TRUE;
            ++pszParam;
        }
        rCmdInfo.ParseParam(pszParam, bFlag, i == nArgs - 1);
    }
    ::LocalFree(pArgs);
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
    BOOL bResult = TRUE;
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // A FileNew handler in the command routing gets the command first; OnFileNew runs only
        // when none takes it.
        if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr))
            OnFileNew();
        // No main window after the new document means the program ends.
        if (m_pMainWnd == nullptr)
            bResult = FALSE;
        break;
    case CCommandLineInfo::FileOpen:
        if (OpenDocumentFile(rCmdInfo.m_strFileName) == nullptr)
            bResult = FALSE;
        break;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
        // The program prints and ends without showing itself.
        m_nCmdShow = SW_HIDE;
        if (OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr && m_pMainWnd != nullptr) {
            // m_pCmdInfo is set only while the print command runs, so its handlers can read the
            // print request; it is cleared before returning.
            m_pCmdInfo = &rCmdInfo;
            m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
            m_pCmdInfo = nullptr;
        }
        // Printing always ends the program, whether or not the file opened.
        bResult = FALSE;
        break;
    case CCommandLineInfo::FileDDE:
        // The shell's DDE command shows the window (CDocManager::OnDDECommand).
        m_nCmdShow = SW_HIDE;
        break;
    case CCommandLineInfo::AppRegister:
        RegisterShellFileTypes(TRUE);
        bResult = FALSE;
        break;
    case CCommandLineInfo::AppUnregister: {
        BOOL bUnregistered = Unregister();
        // An embedded run unregisters without a message box.
        if (!rCmdInfo.m_bRunEmbedded) {
            if (bUnregistered)
                AfxMessageBoxText(AFX_IDP_UNREG_DONE,
                                  L"System registry entries have been removed and the INI file (if any) was deleted.",
                                  MB_OK);
            else
                AfxMessageBoxText(AFX_IDP_UNREG_FAILURE,
                                  L"Not all of the system registry entries (or INI file) were removed.", MB_OK);
        }
        bResult = FALSE;
        break;
    }
    default:
        break;
    }
    return bResult;
}

void CWinApp::EnableShellOpen() {
    // Runs once: the atoms are added only while both are zero, and ExitDocuments zeroes them
    // again.
    if (m_atomApp != 0 || m_atomSystemTopic != 0)
        return;
    m_atomApp = ::GlobalAddAtomW(m_pszExeName != nullptr ? m_pszExeName : L"");
    m_atomSystemTopic = ::GlobalAddAtomW(L"system");
}

void CWinApp::RegisterShellFileTypes(BOOL bCompat) {
    if (m_pDocManager != nullptr)
        m_pDocManager->RegisterShellFileTypes(bCompat);
}

void CWinApp::UnregisterShellFileTypes() {
    if (m_pDocManager != nullptr)
        m_pDocManager->UnregisterShellFileTypes();
}

BOOL CWinApp::Unregister() {
    // TRUE only if the shell types were removed and the profile key was deleted or already
    // missing.
    BOOL bResult = TRUE;
    if (m_pDocManager != nullptr)
        bResult = m_pDocManager->UnregisterShellFileTypes();
    if (m_pszRegistryKey != nullptr && m_pszProfileName != nullptr) {
        CString strCompany;
        strCompany.Format(L"Software\\%ls", m_pszRegistryKey);
        HKEY hCompany = nullptr;
        if (::RegOpenKeyExW(HKEY_CURRENT_USER, strCompany, 0, KEY_ALL_ACCESS, &hCompany) == ERROR_SUCCESS) {
            LSTATUS lResult = ::SHDeleteKeyW(hCompany, m_pszProfileName);
            // SHDeleteKeyW removes the profile key with all its subkeys; a missing key counts as
            // success.
            bResult = bResult && (lResult == ERROR_SUCCESS || lResult == ERROR_FILE_NOT_FOUND);
            // The maker's key goes too when nothing else is left in it.
            DWORD nSubKeys = 0;
            DWORD nValues = 0;
            if (::RegQueryInfoKeyW(hCompany, nullptr, nullptr, nullptr, &nSubKeys, nullptr, nullptr, &nValues,
                                   nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
                nSubKeys == 0 && nValues == 0) {
                ::RegCloseKey(hCompany);
                // The handle is closed before the key is deleted, then cleared so it is not closed
                // a second time below.
                hCompany = nullptr;
                ::RegDeleteKeyW(HKEY_CURRENT_USER, strCompany);
            }
            if (hCompany != nullptr)
                ::RegCloseKey(hCompany);
        }
    }
    return bResult;
}

BOOL CWinApp::OnDDECommand(LPWSTR lpszCommand) {
    return m_pDocManager != nullptr && m_pDocManager->OnDDECommand(lpszCommand);
}

void CWinApp::SelectPrinter(HGLOBAL hDevNames, HGLOBAL hDevMode, BOOL bFreeOld) {
    if (bFreeOld) {
        // A block passed back in as the new one is not freed, so passing the current blocks again
        // keeps them.
        if (m_hDevNames != nullptr && m_hDevNames != hDevNames)
            ::GlobalFree(m_hDevNames);
        if (m_hDevMode != nullptr && m_hDevMode != hDevMode)
            ::GlobalFree(m_hDevMode);
    }
    m_hDevNames = hDevNames;
    m_hDevMode = hDevMode;
}

void CWinApp::UpdatePrinterSelection(BOOL bForceDefaults) {
    if (!bForceDefaults && m_hDevNames != nullptr)
        return;
    PRINTDLGW pd;
    // PD_RETURNDEFAULT needs hDevNames and hDevMode to be null, which zeroing the struct ensures.
    // No dialog is shown: the default printer's blocks come back, and when there is no printer the
    // stored setup stays.
    ZeroMemory(&pd, sizeof(pd));
    pd.lStructSize = sizeof(pd);
    pd.Flags = PD_RETURNDEFAULT;
    if (::PrintDlgW(&pd))
        SelectPrinter(pd.hDevNames, pd.hDevMode);
}

BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLGW* pPrintDlg) {
    // Fetches the default only when nothing is stored; the handles passed out stay owned by the
    // application.
    UpdatePrinterSelection(m_hDevNames == nullptr);
    if (m_hDevNames == nullptr)
        return FALSE;
    pPrintDlg->hDevNames = m_hDevNames;
    pPrintDlg->hDevMode = m_hDevMode;
    return TRUE;
}

BOOL CWinApp::CreatePrinterDC(CDC& dc) {
    UpdatePrinterSelection(FALSE);
    HDC hDC = CreateDCFromBlocks(m_hDevNames, m_hDevMode);
    if (hDC == nullptr)
        return FALSE;
    // Any DC already held by dc is released before the new one is attached.
    dc.DeleteDC();
    return dc.Attach(hDC);
}

INT_PTR CWinApp::DoPrintDialog(CPrintDialog* pPD) {
    UpdatePrinterSelection(FALSE);
    pPD->m_pd.hDevMode = m_hDevMode;
    pPD->m_pd.hDevNames = m_hDevNames;
    INT_PTR nResponse = pPD->DoModal();
    if (nResponse != IDOK) {
        // A stored printer that is gone or changed: once more with the default one.
        DWORD dwError = ::CommDlgExtendedError();
        // These three errors mean the stored blocks no longer match a printer, so they are freed
        // and replaced by the default printer's before one more try. Other failures, including
        // cancel, return as they are.
        if (dwError == PDERR_PRINTERNOTFOUND || dwError == PDERR_DNDMMISMATCH || dwError == PDERR_DEFAULTDIFFERENT) {
            SelectPrinter(nullptr, nullptr);
            UpdatePrinterSelection(TRUE);
            pPD->m_pd.hDevMode = m_hDevMode;
            pPD->m_pd.hDevNames = m_hDevNames;
            nResponse = pPD->DoModal();
        }
    }
    // The dialog may have replaced the blocks.
    m_hDevMode = pPD->m_pd.hDevMode;
    m_hDevNames = pPD->m_pd.hDevNames;
    return nResponse;
}

void CWinApp::OnFileNew() {
    if (m_pDocManager != nullptr)
        m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen() {
    if (m_pDocManager != nullptr)
        m_pDocManager->OnFileOpen();
}

void CWinApp::OnFilePrintSetup() {
    CPrintDialog pd(TRUE);
    DoPrintDialog(&pd);
}

BOOL CWinApp::OnOpenRecentFile(UINT nID) {
    if (m_pRecentFileList == nullptr)
        return FALSE;
    // Example: ID_FILE_MRU_FILE1 + 2 gives index 2. Indexes out of range or pointing at empty
    // entries return FALSE, so the command keeps routing.
    int nIndex = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    if (nIndex < 0 || nIndex >= m_pRecentFileList->GetSize() || (*m_pRecentFileList)[nIndex].IsEmpty())
        return FALSE;
    CString strPath = (*m_pRecentFileList)[nIndex];
    // A file that cannot be opened any more leaves the list.
    if (OpenDocumentFile(strPath) == nullptr)
        m_pRecentFileList->Remove(nIndex);
    // TRUE means the command was handled, even when the file failed to open.
    return TRUE;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI) {
    if (m_pRecentFileList == nullptr)
        pCmdUI->Enable(FALSE);
    else
        m_pRecentFileList->UpdateMenu(pCmdUI);
}

void CWinApp::ExitDocuments() {
    SaveStdProfileSettings();
    if (m_atomApp != 0)
        ::GlobalDeleteAtom(m_atomApp);
    if (m_atomSystemTopic != 0)
        ::GlobalDeleteAtom(m_atomSystemTopic);
    // Zeroed so that EnableShellOpen can add the atoms again.
    m_atomApp = m_atomSystemTopic = 0;
    // OLE is undone as many times as AfxOleInit succeeded, however many calls that was.
    while (g_nOleInitCount > 0)
        AfxOleTerm();
}

void CWinApp::DeleteDocuments() {
    // Each pointer is cleared after deletion, so a later call finds nothing to delete again.
    delete m_pDocManager;
    m_pDocManager = nullptr;
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
    // Frees both printer blocks and clears the fields.
    SelectPrinter(nullptr, nullptr);
}
