/*
 * Backs the document tests with an MDI application whose objects can be counted and observed. Each
 * test class keeps a static live count that LiveObjects sums, and new documents and direct prints
 * add entries to one shared log. StartUp reads the recent-file list from the test registry key,
 * loads the main frame, and registers two templates that share the document, child frame and view
 * classes. ShutDown closes the main frame as a user would, lets the messages run, then calls
 * ExitDocuments. DoMessageBox records each prompt, returns the answer the test set, and can run
 * one queued callback as if messages arrived while the box waited.
 */
#include "DocTestSupport.h"

#include "platform/classlib/Archive.h"
#include "platform/classlib/DocTemplate.h"
#include "platform/classlib/File.h"
#include "platform/classlib/CommandLineInfo.h"

namespace doc_test {

std::vector<std::wstring>& DocTestLog() {
    // A function-local static, so the log exists on first use whatever order static objects are
    // initialized in.
    static std::vector<std::wstring> s_log;
    return s_log;
}

IMPLEMENT_DYNCREATE(CDocTestDoc, COleServerDoc)
IMPLEMENT_DYNCREATE(CDocTestView, CView)
IMPLEMENT_DYNCREATE(CDocTestChild, CMDIChildWnd)
IMPLEMENT_DYNCREATE(CDocTestMainFrame, CMDIFrameWnd)

int CDocTestDoc::s_nLive = 0;
// Off by default. The tests turn it on only around the open that should fail.
BOOL CDocTestDoc::s_bFailLoad = FALSE;
int CDocTestItem::s_nLive = 0;
int CDocTestView::s_nLive = 0;
int CDocTestChild::s_nLive = 0;
int CDocTestMainFrame::s_nLive = 0;

void CDocTestDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strText;
    } else {
        ar >> m_strText;
        // The throw comes after the text has been read, so the load fails partway through rather
        // than at the start.
        if (s_bFailLoad)
            AfxThrowArchiveException(CArchiveException::badSchema);
    }
}

BOOL CDocTestDoc::OnNewDocument() {
    // The log entry is added only when the base class succeeds, in the form "new:Report1".
    if (!COleServerDoc::OnNewDocument())
        return FALSE;
    DocTestLog().push_back(L"new:" + std::wstring(GetTitle()));
    return TRUE;
}

// Returns a fresh item on every call, made with the default of no auto-delete.
COleServerItem* CDocTestDoc::OnGetEmbeddedItem() { return new CDocTestItem(this); }

std::function<void()> CDocTestView::s_work;

BEGIN_MESSAGE_MAP(CDocTestView, CView)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnPrintDirect)
    ON_MESSAGE(WM_APP, OnWork)
END_MESSAGE_MAP()

LRESULT CDocTestView::OnWork(WPARAM, LPARAM) {
    // With no work installed, WM_APP does nothing and returns 0.
    if (s_work)
        s_work();
    return 0;
}

// The entry is "print:" plus the document title. It gains " to printer,driver,port" only for a
// FilePrintTo command line, and " without command line" when there is no application or no
// command-line info.
void CDocTestView::OnPrintDirect() {
    std::wstring entry = L"print:";
    if (CDocument* pDoc = GetDocument())
        entry += pDoc->GetTitle();
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_pCmdInfo != nullptr) {
        const CCommandLineInfo* pInfo = pApp->m_pCmdInfo;
        if (pInfo->m_nShellCommand == CCommandLineInfo::FilePrintTo)
            entry += L" to " + std::wstring(pInfo->m_strPrinterName) + L"," + std::wstring(pInfo->m_strDriverName) +
                     L"," + std::wstring(pInfo->m_strPortName);
    } else {
        entry += L" without command line";
    }
    DocTestLog().push_back(entry);
}

const wchar_t CDocTestApp::kRegistryKey[] = L"Kestrel Works DocTests";

BEGIN_MESSAGE_MAP(CDocTestApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
END_MESSAGE_MAP()

CDocTestApp::CDocTestApp() : CWinApp(L"DocTestApp") {
    // A heap copy of the executable name, stored in the application's name field.
    m_pszExeName = ::_wcsdup(L"DocTestApp");
}

BOOL CDocTestApp::StartUp() {
    // The registry key is set before LoadStdProfileSettings, so the four-entry recent-file list is
    // read from this test key.
    SetRegistryKey(kRegistryKey);
    LoadStdProfileSettings(4);
    auto* pFrame = new CDocTestMainFrame;
    if (!pFrame->LoadFrame(IDR_DOCTEST_MAIN))
        return FALSE;
    m_pMainWnd = pFrame;
    m_pReportTemplate = new CMultiDocTemplate(IDR_DOCTEST_REPORT, RUNTIME_CLASS(CDocTestDoc),
                                              RUNTIME_CLASS(CDocTestChild), RUNTIME_CLASS(CDocTestView));
    AddDocTemplate(m_pReportTemplate);
    m_pTemplateTemplate = new CMultiDocTemplate(IDR_DOCTEST_TEMPLATE, RUNTIME_CLASS(CDocTestDoc),
                                                RUNTIME_CLASS(CDocTestChild), RUNTIME_CLASS(CDocTestView));
    AddDocTemplate(m_pTemplateTemplate);
    // Called after both templates are added.
    EnableShellOpen();
    pFrame->ShowWindow(SW_SHOWNORMAL);
    pFrame->UpdateWindow();
    return TRUE;
}

void CDocTestApp::ShutDown() {
    // WM_CLOSE takes the frame's normal close path, including the save questions that go through
    // DoMessageBox.
    if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr)
        m_pMainWnd->SendMessage(WM_CLOSE);
    // Messages the close posted are handled before ExitDocuments runs.
    classlib_test::DrainMessages();
    ExitDocuments();
}

int CDocTestApp::DoMessageBox(LPCWSTR lpszPrompt, UINT, UINT) {
    m_prompts.push_back(lpszPrompt);
    if (m_whileAsking) {
        // Once: what it sends may ask again.
        std::function<void()> whileAsking;
        // Swapping empties the member before the callback runs. A message box that the callback
        // causes therefore finds nothing queued, so the callback runs only once.
        whileAsking.swap(m_whileAsking);
        whileAsking();
    }
    return m_nAnswer;
}

int LiveObjects() {
    // The main frame is included in the total. A test that expects only the frame to remain
    // subtracts its count.
    return CDocTestDoc::s_nLive + CDocTestItem::s_nLive + CDocTestView::s_nLive + CDocTestChild::s_nLive +
           CDocTestMainFrame::s_nLive;
}

CString TestPath(LPCWSTR lpszName, BOOL bCreate) {
    wchar_t szTemp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, szTemp);
    CString strFolder = CString(szTemp) + L"classlib_doc_tests";
    ::CreateDirectoryW(strFolder, nullptr);
    CString strPath = strFolder + L"\\" + lpszName;
    if (bCreate) {
        // CREATE_ALWAYS truncates an existing file, so the path always names an empty file.
        HANDLE h = ::CreateFileW(strPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (h != INVALID_HANDLE_VALUE)
            ::CloseHandle(h);
    }
    return strPath;
}

void WriteDocFile(LPCWSTR lpszPath, LPCWSTR lpszText) {
    CFile file(lpszPath, CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    // Stores one CString, just as CDocTestDoc::Serialize stores m_strText, so opening the file
    // reads that text back.
    ar << CString(lpszText);
    // The archive is closed before the file so that its buffered bytes reach the file first.
    ar.Close();
    file.Close();
}

}  // namespace doc_test
