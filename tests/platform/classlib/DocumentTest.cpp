// Documents and templates in the MDI test application: new and untitled
// documents, open and save through the archive, the open document found
// again by its path, the recent files, closing, and the frame numbers.
#include "DocTestSupport.h"
#include "tests/framework/KWTestFiles.h"

#include "platform/classlib/Archive.h"
#include "platform/classlib/DocManager.h"
#include "platform/classlib/DocTemplate.h"
#include "platform/classlib/MemFile.h"
#include "platform/classlib/RecentFileList.h"
#include "platform/classlib/ThreadState.h"

#include <gtest/gtest.h>
#include <shlwapi.h>

#include <atomic>
#include <functional>
#include <thread>


using namespace doc_test;

namespace {

CString AppKeyPath(LPCWSTR lpszSection) {
    CString path;
    path.Format(L"Software\\%ls\\DocTestApp\\%ls", CDocTestApp::kRegistryKey, lpszSection);
    return path;
}

// A string value of the application's profile, or "<none>".
std::wstring ProfileValue(LPCWSTR lpszSection, LPCWSTR lpszEntry) {
    wchar_t szValue[1024] = {0};
    DWORD cb = sizeof(szValue);
    if (::RegGetValueW(HKEY_CURRENT_USER, AppKeyPath(lpszSection), lpszEntry, RRF_RT_REG_SZ, nullptr, szValue, &cb) !=
        ERROR_SUCCESS)
        return L"<none>";
    return szValue;
}

CFrameWnd* FrameOf(CDocument* pDoc) {
    POSITION pos = pDoc->GetFirstViewPosition();
    return pos != nullptr ? pDoc->GetNextView(pos)->GetParentFrame() : nullptr;
}

CString s_strAnswer;
std::vector<std::wstring> s_filters;

// Notes the dialog's filters, types the answer and confirms.
void CALLBACK AnswerOpenDialog(HWND, UINT, UINT_PTR, DWORD) {
    HWND hDlg = classlib_test::FindThreadDialog();
    if (hDlg == nullptr)
        return;
    HWND hCombo = ::GetDlgItem(hDlg, cmb1);
    int nCount = static_cast<int>(::SendMessageW(hCombo, CB_GETCOUNT, 0, 0));
    if (nCount == 0)
        return;  // not ready yet
    s_filters.clear();
    for (int i = 0; i < nCount; ++i) {
        wchar_t szText[128] = {0};
        ::SendMessageW(hCombo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(szText));
        s_filters.push_back(szText);
    }
    // The name box is edt1 in some versions of the dialog, cmb13 in others.
    for (int nID : {edt1, cmb13})
        ::SendMessageW(hDlg, CDM_SETCONTROLTEXT, nID, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(s_strAnswer)));
    ::PostMessageW(hDlg, WM_COMMAND, IDOK, 0);
}

class DocTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::SHDeleteKeyW(HKEY_CURRENT_USER, CString(L"Software\\") + CDocTestApp::kRegistryKey);
        DocTestLog().clear();
        CDocTestDoc::s_bFailLoad = FALSE;
        ASSERT_EQ(0, LiveObjects());
        ASSERT_TRUE(app.StartUp());
    }
    void TearDown() override {
        app.ShutDown();
        EXPECT_EQ(0, LiveObjects()) << "documents, items, views and frames all gone";
        EXPECT_EQ(0, app.GetOpenDocumentCount());
        ::SHDeleteKeyW(HKEY_CURRENT_USER, CString(L"Software\\") + CDocTestApp::kRegistryKey);
    }
    CMDIFrameWnd* MainFrame() { return static_cast<CMDIFrameWnd*>(app.m_pMainWnd); }

    CDocTestApp app;
};

}  // namespace

TEST_F(DocTest, NewDocumentsGetUntitledNamesThatCountUpPerTemplate) {
    CDocument* p1 = app.m_pReportTemplate->OpenDocumentFile(nullptr);
    CDocument* p2 = app.m_pReportTemplate->OpenDocumentFile(nullptr);
    CDocument* p3 = app.m_pTemplateTemplate->OpenDocumentFile(nullptr);
    ASSERT_TRUE(p1 != nullptr && p2 != nullptr && p3 != nullptr);
    EXPECT_STREQ(L"Report1", p1->GetTitle());
    EXPECT_STREQ(L"Report2", p2->GetTitle());
    EXPECT_STREQ(L"Template1", p3->GetTitle());
    EXPECT_TRUE(p3->IsKindOf(RUNTIME_CLASS(CDocTestDoc))) << "one document class for both templates";
    EXPECT_EQ(app.m_pTemplateTemplate, p3->GetDocTemplate());
    EXPECT_EQ(3, app.GetOpenDocumentCount());
    EXPECT_EQ(3, CDocTestChild::s_nLive);
    EXPECT_EQ(3, CDocTestView::s_nLive);
    EXPECT_TRUE(p1->GetPathName().IsEmpty());

    // A closed document's number is not given again.
    p2->OnCloseDocument();
    EXPECT_EQ(2, app.GetOpenDocumentCount());
    EXPECT_EQ(2, CDocTestChild::s_nLive);
    // File New through the application's command map: the first template.
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
    CDocument* pActive = MainFrame()->GetActiveFrame()->GetActiveDocument();
    ASSERT_NE(nullptr, pActive);
    EXPECT_STREQ(L"Report3", pActive->GetTitle());
    EXPECT_EQ((std::vector<std::wstring>{L"new:Report1", L"new:Report2", L"new:Template1", L"new:Report3"}),
              DocTestLog());
}

TEST_F(DocTest, SavedDocumentsOpenAgainThroughTheArchive) {
    auto* pDoc = static_cast<CDocTestDoc*>(app.m_pReportTemplate->OpenDocumentFile(nullptr));
    ASSERT_NE(nullptr, pDoc);
    pDoc->m_strText = L"Kestrel";
    pDoc->SetModifiedFlag();
    CString strPath = TestPath(L"saved.dtr");
    ASSERT_TRUE(pDoc->DoSave(strPath));
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_STREQ(L"saved.dtr", pDoc->GetTitle());
    EXPECT_TRUE(AfxComparePath(strPath, pDoc->GetPathName()));
    EXPECT_EQ(std::string("\xFF\xFE\xFF\x07K\0e\0s\0t\0r\0e\0l\0", 18), ReadFileBytes(strPath.GetString()));
    pDoc->OnCloseDocument();
    EXPECT_EQ(0, CDocTestDoc::s_nLive);

    auto* pBack = static_cast<CDocTestDoc*>(app.OpenDocumentFile(strPath));
    ASSERT_NE(nullptr, pBack);
    EXPECT_STREQ(L"Kestrel", pBack->m_strText);
    EXPECT_FALSE(pBack->IsModified());
    EXPECT_EQ(app.m_pReportTemplate, pBack->GetDocTemplate());

    // The second template's second extension chooses it; other files go to the first.
    CString strOther = TestPath(L"other.DTU");
    WriteDocFile(strOther, L"T");
    CDocument* pOther = app.OpenDocumentFile(strOther);
    ASSERT_NE(nullptr, pOther);
    EXPECT_EQ(app.m_pTemplateTemplate, pOther->GetDocTemplate());
    CString strForeign = TestPath(L"foreign.txt");
    WriteDocFile(strForeign, L"F");
    CDocument* pForeign = app.OpenDocumentFile(strForeign);
    ASSERT_NE(nullptr, pForeign);
    EXPECT_EQ(app.m_pReportTemplate, pForeign->GetDocTemplate());
    for (LPCWSTR p : {static_cast<LPCWSTR>(strPath), static_cast<LPCWSTR>(strOther), static_cast<LPCWSTR>(strForeign)})
        ::DeleteFileW(p);
}

TEST_F(DocTest, TheSamePathInAnotherLetterCaseActivatesTheOpenDocument) {
    CString strA = TestPath(L"alpha.dtr");
    CString strB = TestPath(L"beta.dtr");
    WriteDocFile(strA, L"A");
    WriteDocFile(strB, L"B");
    CDocument* pA = app.OpenDocumentFile(strA);
    CDocument* pB = app.OpenDocumentFile(strB);
    ASSERT_TRUE(pA != nullptr && pB != nullptr);
    EXPECT_EQ(FrameOf(pB), MainFrame()->MDIGetActive());

    CString strUpper = strA;
    strUpper.MakeUpper();
    CDocument* pAgain = app.OpenDocumentFile(strUpper);
    EXPECT_EQ(pA, pAgain);
    EXPECT_EQ(2, app.GetOpenDocumentCount());
    EXPECT_EQ(FrameOf(pA), MainFrame()->MDIGetActive()) << "its frame comes to the front";
    ::DeleteFileW(strA);
    ::DeleteFileW(strB);
}

TEST_F(DocTest, MatchDocTypeAnswersByOpenPathThenByExtension) {
    CString strOpen = TestPath(L"open.dtr");
    WriteDocFile(strOpen, L"x");
    CDocument* pOpen = app.OpenDocumentFile(strOpen);
    ASSERT_NE(nullptr, pOpen);
    struct Case {
        CDocTemplate* pTemplate;
        CString strPath;
        CDocTemplate::Confidence expected;
    };
    CString strLower = strOpen;
    strLower.MakeLower();
    const Case cases[] = {
        {app.m_pReportTemplate, strLower, CDocTemplate::yesAlreadyOpen},
        {app.m_pTemplateTemplate, strOpen, CDocTemplate::yesAttemptForeign},
        {app.m_pReportTemplate, TestPath(L"new.dtr"), CDocTemplate::yesAttemptNative},
        {app.m_pReportTemplate, TestPath(L"new.DTR"), CDocTemplate::yesAttemptNative},
        {app.m_pTemplateTemplate, TestPath(L"new.dtu"), CDocTemplate::yesAttemptNative},
        {app.m_pTemplateTemplate, TestPath(L"new.dtt"), CDocTemplate::yesAttemptNative},
        {app.m_pReportTemplate, TestPath(L"new.dtrx"), CDocTemplate::yesAttemptForeign},
        {app.m_pReportTemplate, TestPath(L"dtr"), CDocTemplate::yesAttemptForeign},
    };
    for (const Case& c : cases) {
        CDocument* pMatch = nullptr;
        EXPECT_EQ(c.expected, c.pTemplate->MatchDocType(c.strPath, pMatch)) << static_cast<LPCWSTR>(c.strPath);
        EXPECT_EQ(c.expected == CDocTemplate::yesAlreadyOpen ? pOpen : nullptr, pMatch);
    }
    CString strField;
    EXPECT_TRUE(app.m_pTemplateTemplate->GetDocString(strField, CDocTemplate::filterName));
    EXPECT_STREQ(L"DocTest Template Files (*.dtt;*.dtu)", strField);
    EXPECT_TRUE(app.m_pReportTemplate->GetDocString(strField, CDocTemplate::windowTitle));
    EXPECT_STREQ(L"", strField) << "an empty field exists";
    EXPECT_TRUE(app.m_pReportTemplate->GetDocString(strField, CDocTemplate::regFileTypeName));
    EXPECT_STREQ(L"DocTest Report", strField);
    EXPECT_NE(nullptr, app.m_pReportTemplate->m_hMenuShared);
    EXPECT_NE(nullptr, app.m_pReportTemplate->m_hAccelTable);
    EXPECT_EQ(nullptr, app.m_pTemplateTemplate->m_hAccelTable) << "no table in the resources";
    ::DeleteFileW(strOpen);
}

TEST_F(DocTest, TheRecentFileListKeepsFourEntriesInTheRegistry) {
    std::vector<CString> paths;
    for (int i = 1; i <= 5; ++i) {
        CString strName;
        strName.Format(L"recent%d.dtr", i);
        paths.push_back(TestPath(strName));
        WriteDocFile(paths.back(), strName);
        CDocument* pDoc = app.OpenDocumentFile(paths.back());
        ASSERT_NE(nullptr, pDoc);
        pDoc->OnCloseDocument();
    }
    // Opened again in other letters: no second entry, it moves to the front.
    CString strUpper = paths[2];
    strUpper.MakeUpper();
    app.OpenDocumentFile(strUpper)->OnCloseDocument();
    app.SaveStdProfileSettings();
    EXPECT_TRUE(AfxComparePath(paths[2], ProfileValue(L"Recent File List", L"File1").c_str()));
    EXPECT_TRUE(AfxComparePath(paths[4], ProfileValue(L"Recent File List", L"File2").c_str()));
    EXPECT_TRUE(AfxComparePath(paths[3], ProfileValue(L"Recent File List", L"File3").c_str()));
    EXPECT_TRUE(AfxComparePath(paths[1], ProfileValue(L"Recent File List", L"File4").c_str()));
    EXPECT_EQ(L"<none>", ProfileValue(L"Recent File List", L"File5"));

    // A fresh list reads them back; the MRU command opens the fourth.
    CRecentFileList list(0, L"Recent File List", L"File%d", 4);
    list.ReadList();
    EXPECT_TRUE(AfxComparePath(paths[1], list[3]));
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1 + 3);
    CDocument* pOpened = MainFrame()->GetActiveFrame()->GetActiveDocument();
    ASSERT_NE(nullptr, pOpened);
    EXPECT_TRUE(AfxComparePath(paths[1], pOpened->GetPathName()));

    // A file that is gone leaves the list when its command fails.
    pOpened->OnCloseDocument();
    ::DeleteFileW(paths[4]);
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1 + 2);
    EXPECT_EQ(0, app.GetOpenDocumentCount());
    ASSERT_EQ(1u, app.m_prompts.size());
    EXPECT_NE(std::wstring::npos, app.m_prompts[0].find(L"File not found"));
    app.SaveStdProfileSettings();
    EXPECT_EQ(L"<none>", ProfileValue(L"Recent File List", L"File4"));
    for (const CString& path : paths)
        ::DeleteFileW(path);
}

TEST_F(DocTest, AFailedOpenReportsAndLeavesNothingBehind) {
    CString strPath = TestPath(L"broken.dtr");
    WriteDocFile(strPath, L"half");
    CDocTestDoc::s_bFailLoad = TRUE;
    EXPECT_EQ(nullptr, app.OpenDocumentFile(strPath));
    CDocTestDoc::s_bFailLoad = FALSE;
    ASSERT_EQ(1u, app.m_prompts.size());
    EXPECT_EQ(L"Unexpected file format.", app.m_prompts[0]);
    EXPECT_EQ(0, CDocTestDoc::s_nLive);
    EXPECT_EQ(0, CDocTestChild::s_nLive);
    EXPECT_EQ(0, CDocTestView::s_nLive);

    EXPECT_EQ(nullptr, app.OpenDocumentFile(TestPath(L"missing.dtr")));
    ASSERT_EQ(2u, app.m_prompts.size());
    EXPECT_NE(std::wstring::npos, app.m_prompts[1].find(L"missing.dtr"));
    EXPECT_EQ(0, LiveObjects() - CDocTestMainFrame::s_nLive);
    ::DeleteFileW(strPath);
}

TEST_F(DocTest, ClosingAModifiedDocumentAsksFirst) {
    CDocument* pDoc = app.m_pReportTemplate->OpenDocumentFile(nullptr);
    ASSERT_NE(nullptr, pDoc);
    pDoc->SetModifiedFlag();
    CFrameWnd* pFrame = FrameOf(pDoc);
    app.m_nAnswer = IDCANCEL;
    pFrame->SendMessage(WM_CLOSE);
    EXPECT_EQ(1, app.GetOpenDocumentCount()) << "cancelled";
    ASSERT_EQ(1u, app.m_prompts.size());
    EXPECT_EQ(L"Save changes to Report1?", app.m_prompts[0]);

    // Saving all asks the same and stops at the cancel.
    EXPECT_FALSE(app.SaveAllModified());
    app.m_nAnswer = IDNO;
    EXPECT_TRUE(app.SaveAllModified());
    pFrame->SendMessage(WM_CLOSE);
    EXPECT_EQ(0, app.GetOpenDocumentCount());
    EXPECT_EQ(0, CDocTestChild::s_nLive);
}

// A close of a report or of the program asked for while a save question
// shows (another program's WM_CLOSE, a File > Close it posts, the session's
// end) is refused: each document is asked about once, what the answer
// keeps stays open, and a later close works.
TEST_F(DocTest, AnotherCloseWhileASaveQuestionShowsIsRefused) {
    using Close = std::function<void(CFrameWnd* pMain, CFrameWnd* pReport)>;
    const struct {
        const wchar_t* first;
        Close close;
        BOOL bProgram;
    } firsts[] = {
        {L"the report's window", [](CFrameWnd*, CFrameWnd* pReport) { pReport->SendMessage(WM_CLOSE); }, FALSE},
        {L"File > Close", [](CFrameWnd*, CFrameWnd* pReport) { pReport->SendMessage(WM_COMMAND, ID_FILE_CLOSE); },
         FALSE},
        {L"the program", [](CFrameWnd* pMain, CFrameWnd*) { pMain->SendMessage(WM_CLOSE); }, TRUE},
    };
    const struct {
        const wchar_t* second;
        Close close;
    } seconds[] = {
        {L"the program", [](CFrameWnd* pMain, CFrameWnd*) { pMain->SendMessage(WM_CLOSE); }},
        {L"the other report's window", [](CFrameWnd*, CFrameWnd* pOther) { pOther->SendMessage(WM_CLOSE); }},
        {L"the other report's File > Close",
         [](CFrameWnd*, CFrameWnd* pOther) { pOther->SendMessage(WM_COMMAND, ID_FILE_CLOSE); }},
        {L"the session's end",
         [](CFrameWnd* pMain, CFrameWnd*) { EXPECT_EQ(FALSE, pMain->SendMessage(WM_QUERYENDSESSION)); }},
    };
    for (const auto& first : firsts) {
        for (const auto& second : seconds) {
            for (int nAnswer : {IDCANCEL, IDNO}) {
                // The program's close answered No ends the program; the
                // fixture's end shows that close.
                if (first.bProgram && nAnswer == IDNO)
                    continue;
                const std::wstring row = std::wstring(first.first) + L" then " + second.second + L", answer " +
                                         std::to_wstring(nAnswer);
                CDocument* pOther = app.m_pReportTemplate->OpenDocumentFile(nullptr);
                CDocument* pDoc = app.m_pReportTemplate->OpenDocumentFile(nullptr);
                ASSERT_TRUE(pDoc != nullptr && pOther != nullptr) << row;
                pOther->SetModifiedFlag();
                pDoc->SetModifiedFlag();
                app.m_prompts.clear();
                app.m_nAnswer = nAnswer;
                CFrameWnd* pOtherFrame = FrameOf(pOther);
                app.m_whileAsking = [&] { second.close(MainFrame(), pOtherFrame); };
                first.close(MainFrame(), FrameOf(pDoc));
                EXPECT_EQ(1u, app.m_prompts.size()) << row;
                EXPECT_EQ(nAnswer == IDCANCEL ? 2 : 1, app.GetOpenDocumentCount()) << row;
                ASSERT_EQ(MainFrame(), app.m_pMainWnd) << row;
                // Asked for again, the close works.
                if (nAnswer == IDCANCEL && !first.bProgram) {
                    app.m_nAnswer = IDNO;
                    first.close(MainFrame(), FrameOf(pDoc));
                    EXPECT_EQ(1, app.GetOpenDocumentCount()) << row;
                }
                app.CloseAllDocuments(FALSE);
            }
        }
    }
    // A close the user cancelled leaves the program closing at the next one.
    CDocument* pDoc = app.m_pReportTemplate->OpenDocumentFile(nullptr);
    ASSERT_NE(nullptr, pDoc);
    pDoc->SetModifiedFlag();
    app.m_nAnswer = IDNO;
    MainFrame()->SendMessage(WM_CLOSE);
    EXPECT_EQ(nullptr, app.m_pMainWnd);
    EXPECT_EQ(0, app.GetOpenDocumentCount());
}

namespace {

// What another thread sends while a handler of the program is at work,
// and whose message that handler handles: one of the program's own thread
// (an idle update) or one another thread sent (another program's).
struct SentUnderWorkRow {
    const char* name;
    UINT nMessage;
    bool bHandlerOfAnotherThread;
    bool bChanged;  // the document holds a change
};

void PrintTo(const SentUnderWorkRow& row, std::ostream* out) { *out << row.name; }

class DocSentUnderWork : public DocTest, public testing::WithParamInterface<SentUnderWorkRow> {};

// What the session's end meets after its answer, and how the program then ends.
enum class AfterAnswer { kNothing, kEndCalledOffWhileAsked, kEndCalledOffAfter, kKeyPressed };
enum class ThenEnds { kProgramsClose, kSessionsEnd };

struct SessionAnswerRow {
    const char* name;
    AfterAnswer after;
    ThenEnds then;
    bool bAskedAgain;
};

void PrintTo(const SessionAnswerRow& row, std::ostream* out) { *out << row.name; }

class DocSessionAnswer : public DocTest, public testing::WithParamInterface<SessionAnswerRow> {};

}  // namespace

// A close or a session's end that another thread sends reaches the window
// at any look at the message queue, also one a handler at work makes. It
// never runs under that handler: a close is done once the handler is done;
// the session's question asks nothing, refused where there is something to
// ask and granted where there is not; the session's end writes at once what
// the program keeps, since the system may end the process as soon as it
// returns, and ends the program once the handler is done, asking nothing
// again.
TEST_P(DocSentUnderWork, DoesNotRunUnderTheHandler) {
    const SentUnderWorkRow row = GetParam();
    const CString strPath = TestPath(L"underwork.dtr");
    WriteDocFile(strPath, L"W");
    CDocument* pDoc = app.OpenDocumentFile(strPath);
    ASSERT_NE(nullptr, pDoc);
    app.m_nAnswer = IDNO;
    if (row.bChanged)
        pDoc->SetModifiedFlag();
    if (row.nMessage == WM_ENDSESSION) {
        EXPECT_EQ(TRUE, MainFrame()->SendMessage(WM_QUERYENDSESSION));
        ::SHDeleteKeyW(HKEY_CURRENT_USER, AppKeyPath(L"Recent File List"));
    }
    const size_t nAsked = app.m_prompts.size();
    CWnd* pMain = app.m_pMainWnd;

    std::atomic<LRESULT> result{-1};
    int nOpenUnder = -1;
    CWnd* pMainUnder = nullptr;
    std::wstring recentUnder;
    CDocTestView::s_work = [&] {
        const HWND hMain = MainFrame()->m_hWnd;
        std::atomic<bool> answered{false};
        std::thread sender([&, hMain] {
            result = ::SendMessageW(hMain, row.nMessage, row.nMessage == WM_ENDSESSION, 0);
            answered = true;
        });
        MSG msg;
        while (!answered)
            ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
        sender.join();
        nOpenUnder = app.GetOpenDocumentCount();
        pMainUnder = app.m_pMainWnd;
        recentUnder = ProfileValue(L"Recent File List", L"File1");
    };
    const HWND hView = FrameOf(pDoc)->GetActiveView()->m_hWnd;
    if (row.bHandlerOfAnotherThread) {
        std::atomic<bool> done{false};
        std::thread other([&] {
            ::SendMessageW(hView, WM_APP, 0, 0);
            done = true;
        });
        MSG msg;
        while (!done)
            ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
        other.join();
    } else {
        ::SendMessageW(hView, WM_APP, 0, 0);
    }
    CDocTestView::s_work = nullptr;
    EXPECT_EQ(1, nOpenUnder) << "not closed under the handler";
    EXPECT_EQ(pMain, pMainUnder);
    EXPECT_EQ(nAsked, app.m_prompts.size()) << "nothing asked under the handler";
    if (row.nMessage == WM_QUERYENDSESSION) {
        EXPECT_EQ(!row.bChanged, result.load()) << "a change to ask about keeps the session while the handler works";
    }
    if (row.nMessage == WM_ENDSESSION) {
        EXPECT_TRUE(AfxComparePath(strPath, recentUnder.c_str())) << "written before the end returned";
    }

    classlib_test::DrainMessages();
    const bool bEnds = row.nMessage != WM_QUERYENDSESSION;
    EXPECT_EQ(bEnds ? nullptr : pMain, app.m_pMainWnd);
    EXPECT_EQ(bEnds ? 0 : 1, app.GetOpenDocumentCount());
    EXPECT_EQ(nAsked, app.m_prompts.size()) << "not asked again";
    ::DeleteFileW(strPath);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, DocSentUnderWork,
    testing::Values(SentUnderWorkRow{"CloseUnderAHandlerOfItsOwnThread", WM_CLOSE, false, false},
                    SentUnderWorkRow{"CloseUnderAHandlerOfAnotherThreadsMessage", WM_CLOSE, true, false},
                    SentUnderWorkRow{"QuestionUnderAHandlerOfItsOwnThread", WM_QUERYENDSESSION, false, true},
                    SentUnderWorkRow{"QuestionUnderAHandlerOfAnotherThreadsMessage", WM_QUERYENDSESSION, true, true},
                    SentUnderWorkRow{"NothingToAskUnderAHandler", WM_QUERYENDSESSION, true, false},
                    SentUnderWorkRow{"EndUnderAHandlerOfItsOwnThread", WM_ENDSESSION, false, true},
                    SentUnderWorkRow{"EndUnderAHandlerOfAnotherThreadsMessage", WM_ENDSESSION, true, true}),
    [](const testing::TestParamInfo<SentUnderWorkRow>& info) { return std::string(info.param.name); });

// The session's end asks about each modified document as the program's
// close does; Cancel keeps the session from ending and closes nothing. The
// answer holds for that end alone: the close its WM_ENDSESSION(TRUE) makes
// asks nothing again, while after a session that did not end (no
// WM_ENDSESSION, or one with FALSE, also while the questions showed) or a
// key the user pressed since, the program's close and the session's end ask
// again.
TEST_P(DocSessionAnswer, HoldsForThatEndAlone) {
    const SessionAnswerRow row = GetParam();
    for (int i = 0; i < 2; ++i) {
        CDocument* pDoc = app.m_pReportTemplate->OpenDocumentFile(nullptr);
        ASSERT_NE(nullptr, pDoc);
        pDoc->SetModifiedFlag();
    }
    app.m_nAnswer = IDCANCEL;
    EXPECT_EQ(FALSE, MainFrame()->SendMessage(WM_QUERYENDSESSION));
    EXPECT_EQ(std::vector<std::wstring>{L"Save changes to Report1?"}, app.m_prompts);
    MainFrame()->SendMessage(WM_ENDSESSION, FALSE);
    EXPECT_EQ(2, app.GetOpenDocumentCount());
    ASSERT_EQ(MainFrame(), app.m_pMainWnd);

    app.m_prompts.clear();
    app.m_nAnswer = IDNO;
    if (row.after == AfterAnswer::kEndCalledOffWhileAsked)
        app.m_whileAsking = [&] { MainFrame()->SendMessage(WM_ENDSESSION, FALSE); };
    EXPECT_EQ(TRUE, MainFrame()->SendMessage(WM_QUERYENDSESSION));
    const std::vector<std::wstring> asked{L"Save changes to Report1?", L"Save changes to Report2?"};
    EXPECT_EQ(asked, app.m_prompts);
    EXPECT_EQ(2, app.GetOpenDocumentCount()) << "answered, nothing closed yet";
    if (row.after == AfterAnswer::kEndCalledOffAfter)
        MainFrame()->SendMessage(WM_ENDSESSION, FALSE);
    if (row.after == AfterAnswer::kKeyPressed) {
        MainFrame()->PostMessage(WM_KEYDOWN, VK_SHIFT, 0);
        do {
            ASSERT_TRUE(app.PumpMessage());
        } while (AfxGetThreadState()->m_msgCur.message != WM_KEYDOWN);
    }

    if (row.then == ThenEnds::kProgramsClose)
        MainFrame()->SendMessage(WM_CLOSE);
    else
        MainFrame()->SendMessage(WM_ENDSESSION, TRUE);
    EXPECT_EQ(nullptr, app.m_pMainWnd);
    EXPECT_EQ(0, app.GetOpenDocumentCount());
    std::vector<std::wstring> expected = asked;
    if (row.bAskedAgain)
        expected.insert(expected.end(), asked.begin(), asked.end());
    EXPECT_EQ(expected, app.m_prompts);
}

INSTANTIATE_TEST_SUITE_P(
    Roads, DocSessionAnswer,
    testing::Values(
        SessionAnswerRow{"TheSessionEnds", AfterAnswer::kNothing, ThenEnds::kSessionsEnd, false},
        SessionAnswerRow{"NoEndThenTheProgramsClose", AfterAnswer::kNothing, ThenEnds::kProgramsClose, true},
        SessionAnswerRow{"CalledOffWhileAskedThenTheProgramsClose", AfterAnswer::kEndCalledOffWhileAsked,
                         ThenEnds::kProgramsClose, true},
        SessionAnswerRow{"CalledOffWhileAskedThenAnEnd", AfterAnswer::kEndCalledOffWhileAsked,
                         ThenEnds::kSessionsEnd, true},
        SessionAnswerRow{"CalledOffThenAnEnd", AfterAnswer::kEndCalledOffAfter, ThenEnds::kSessionsEnd, true},
        SessionAnswerRow{"AKeyPressedThenAnEnd", AfterAnswer::kKeyPressed, ThenEnds::kSessionsEnd, true}),
    [](const testing::TestParamInfo<SessionAnswerRow>& info) { return std::string(info.param.name); });

// Closing every document from the active frame asks about each one: a frame
// that is not a document's own closes it, not only the active one's.
TEST_F(DocTest, AFrameNotTheDocumentsOwnAsksBeforeItClosesIt) {
    CDocument* pFirst = app.m_pReportTemplate->OpenDocumentFile(nullptr);
    CDocument* pSecond = app.m_pReportTemplate->OpenDocumentFile(nullptr);
    ASSERT_TRUE(pFirst != nullptr && pSecond != nullptr);
    pSecond->SetModifiedFlag();
    app.m_nAnswer = IDCANCEL;
    EXPECT_FALSE(pSecond->CanCloseFrame(FrameOf(pFirst)));
    EXPECT_EQ(std::vector<std::wstring>{L"Save changes to Report2?"}, app.m_prompts);
    app.m_nAnswer = IDNO;
}

TEST_F(DocTest, FramesOnOneDocumentAreNumberedWhileThereAreSeveral) {
    CDocument* pDoc = app.m_pReportTemplate->OpenDocumentFile(nullptr);
    ASSERT_NE(nullptr, pDoc);
    CFrameWnd* pFirst = FrameOf(pDoc);
    EXPECT_EQ(0, pFirst->m_nWindow);
    CFrameWnd* pSecond = app.m_pReportTemplate->CreateNewFrame(pDoc, pFirst);
    ASSERT_NE(nullptr, pSecond);
    app.m_pReportTemplate->InitialUpdateFrame(pSecond, pDoc);
    EXPECT_EQ(1, pFirst->m_nWindow);
    EXPECT_EQ(2, pSecond->m_nWindow);
    EXPECT_EQ(2, CDocTestView::s_nLive);
    EXPECT_TRUE(pDoc->CanCloseFrame(pSecond)) << "another frame still shows the document";

    pSecond->SendMessage(WM_CLOSE);
    EXPECT_EQ(1, app.GetOpenDocumentCount());
    EXPECT_EQ(0, pFirst->m_nWindow) << "the only frame again";
    // Titles reach the frames through the document.
    pDoc->SetTitle(L"Renamed");
    CString strCaption;
    pFirst->GetWindowText(strCaption);
    EXPECT_NE(-1, strCaption.Find(L"Renamed"));
}

TEST_F(DocTest, TheEmbeddedItemIsMadeOnceAndGoesWithTheDocument) {
    auto* pDoc = static_cast<CDocTestDoc*>(app.m_pReportTemplate->OpenDocumentFile(nullptr));
    ASSERT_NE(nullptr, pDoc);
    COleServerItem* pItem = pDoc->GetEmbeddedItem();
    ASSERT_NE(nullptr, pItem);
    EXPECT_EQ(pItem, pDoc->GetEmbeddedItem());
    EXPECT_EQ(pDoc, pItem->GetDocument());
    POSITION pos = pDoc->GetStartPosition();
    EXPECT_EQ(pItem, pDoc->GetNextServerItem(pos));
    EXPECT_EQ(nullptr, pDoc->GetNextServerItem(pos));
    pos = pDoc->GetStartPosition();
    EXPECT_EQ(nullptr, pDoc->GetNextClientItem(pos));
    EXPECT_EQ(nullptr, pDoc->GetInPlaceActiveItem(nullptr));

    // The embedded item stores the document.
    pDoc->m_strText = L"E";
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    pItem->Serialize(ar);
    ar.Close();
    EXPECT_EQ(6u, file.GetLength());
    // A drag item made and released goes at once.
    auto* pDragItem = new CDocTestItem(pDoc, TRUE);
    EXPECT_EQ(2, CDocTestItem::s_nLive);
    pDragItem->ExternalRelease();
    EXPECT_EQ(1, CDocTestItem::s_nLive);
    pDoc->OnCloseDocument();
    EXPECT_EQ(0, CDocTestItem::s_nLive);
}

TEST_F(DocTest, FileOpenPromptsWithTheFiltersOfAllTemplates) {
    CString strPath = TestPath(L"prompted.dtr");
    WriteDocFile(strPath, L"P");
    // The open dialog is answered from a timer inside its own message loop.
    s_strAnswer = strPath;
    s_filters.clear();
    UINT_PTR nTimer = ::SetTimer(nullptr, 0, 200, &AnswerOpenDialog);
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    ::KillTimer(nullptr, nTimer);
    EXPECT_EQ((std::vector<std::wstring>{L"DocTest Report Files (*.dtr)", L"DocTest Template Files (*.dtt;*.dtu)",
                                         L"All Files (*.*)"}),
              s_filters);
    CFrameWnd* pActive = MainFrame()->GetActiveFrame();
    ASSERT_NE(nullptr, pActive);
    ASSERT_NE(nullptr, pActive->GetActiveDocument());
    EXPECT_TRUE(AfxComparePath(strPath, pActive->GetActiveDocument()->GetPathName()));
    ::DeleteFileW(strPath);
}
