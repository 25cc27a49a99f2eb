/*
 * Tests the modal property sheet by driving it from inside its own message loop. Page and sheet
 * subclasses write lifecycle events into a shared log and run one-shot actions on first activation
 * or first idle. Those actions post messages that switch pages or press buttons. Each test then
 * checks the result of DoModal and which log lines appear. A four-second timer ends any sheet that
 * never closes, so a stuck test fails rather than hangs.
 */
#include "platform/classlib/PropertySheet.h"

#include "TestResources.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Shared by every page; entries are the page name plus an event word, and each test clears it
// first.
std::vector<std::string> g_pageLog;

class CTestPage : public CPropertyPage {
public:
    CTestPage(UINT nIDTemplate, const char* name, UINT nIDCaption = 0)
        : CPropertyPage(nIDTemplate, nIDCaption), m_name(name) {}

    // One-shot hook run at the end of OnSetActive, after the base class has finished.
    std::function<void(CTestPage&)> onFirstActive;
    // Run from the message loop, after the activation has finished.
    std::function<void(CTestPage&)> onLater;
    // Makes only the next OnApply fail; it resets itself so a later apply succeeds.
    BOOL refuseApply = FALSE;

    BOOL OnInitDialog() override {
        g_pageLog.push_back(m_name + " init");
        return CPropertyPage::OnInitDialog();
    }
    BOOL OnSetActive() override {
        g_pageLog.push_back(m_name + " active");
        BOOL bResult = CPropertyPage::OnSetActive();
        if (onFirstActive) {
            // The hook is copied and cleared before it runs, so an activation that the action
            // itself causes finds it empty.
            auto action = onFirstActive;
            onFirstActive = nullptr;
            action(*this);
        }
        return bResult;
    }
    BOOL OnKillActive() override {
        g_pageLog.push_back(m_name + " killactive");
        return CPropertyPage::OnKillActive();
    }
    BOOL OnApply() override {
        g_pageLog.push_back(m_name + " apply");
        if (refuseApply) {
            refuseApply = FALSE;
            return FALSE;
        }
        return CPropertyPage::OnApply();
    }
    void OnReset() override { g_pageLog.push_back(m_name + " reset"); }

protected:
    afx_msg LRESULT OnLater(WPARAM, LPARAM) {
        if (onLater)
            onLater(*this);
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    std::string m_name;
};

// WM_APP + 1 is the private message that lets a page defer work until the current activation
// returns.
BEGIN_MESSAGE_MAP(CTestPage, CPropertyPage)
    ON_MESSAGE(WM_APP + 1, OnLater)
END_MESSAGE_MAP()

class CTestSheet : public CPropertySheet {
public:
    CTestSheet(CWnd* pParent, UINT iSelectPage) : CPropertySheet(L"Sheet", pParent, iSelectPage) {}
    bool timedOut = false;
    // Run once, when the modal loop first finds its queue empty.
    std::function<void(CTestSheet&)> onFirstIdle;

    BOOL OnInitDialog() override {
        BOOL bResult = CPropertySheet::OnInitDialog();
        // Timer 99 fires after 4000 ms as a guard against a sheet that never closes.
        SetTimer(99, 4000);
        return bResult;
    }

protected:
    // Ends the dialog with -2, which matches none of the expected results, and sets timedOut.
    afx_msg void OnTimer(UINT_PTR) {
        timedOut = true;
        EndDialog(-2);
    }
    afx_msg LRESULT OnKickIdle(WPARAM, LPARAM) {
        if (onFirstIdle) {
            auto action = onFirstIdle;
            onFirstIdle = nullptr;
            action(*this);
        }
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// WM_KICKIDLE reaches the sheet when its modal loop runs out of queued messages.
BEGIN_MESSAGE_MAP(CTestSheet, CPropertySheet)
    ON_WM_TIMER()
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

void PressLater(CTestPage& page, int nButton) {
    // The press is posted, not sent, so it is handled only after the current handler returns.
    page.GetParent()->PostMessage(PSM_PRESSBUTTON, static_cast<WPARAM>(nButton));
}

bool Contains(const std::string& line) {
    for (const std::string& s : g_pageLog) {
        if (s == line)
            return true;
    }
    return false;
}

}  // namespace

TEST(CPropertySheet, OkAppliesOnlyThePagesThatWereCreated) {
    g_pageLog.clear();
    // Start page 1 is page2, so page2 is the first page activated and page1 is never created.
    CTestPage page1(IDD_TEST_PAGE1, "p1"), page2(IDD_TEST_PAGE2, "p2"), page3(IDD_TEST_PAGE3, "p3");
    CTestSheet sheet(nullptr, 1);
    sheet.AddPage(&page1);
    sheet.AddPage(&page2);
    sheet.AddPage(&page3);
    EXPECT_EQ(3, sheet.GetPageCount());
    EXPECT_EQ(&page2, sheet.GetActivePage()) << "before the window exists: the start page";
    // Show the third page, then press OK.
    page2.onFirstActive = [&](CTestPage& p) {
        // The selection of index 2 is queued ahead of OK, so OK runs with page3 current.
        p.GetParent()->PostMessage(PSM_SETCURSEL, 2);
        PressLater(p, PSBTN_OK);
    };
    EXPECT_EQ(IDOK, sheet.DoModal());
    EXPECT_FALSE(sheet.timedOut);
    EXPECT_FALSE(Contains("p1 init")) << "never shown, never made";
    EXPECT_FALSE(Contains("p1 apply"));
    EXPECT_TRUE(Contains("p2 init"));
    EXPECT_TRUE(Contains("p2 apply"));
    EXPECT_TRUE(Contains("p3 init"));
    EXPECT_TRUE(Contains("p3 apply"));
    // page3 must be deactivated before the applies run, so that it commits its data.
    EXPECT_TRUE(Contains("p3 killactive")) << "the current page gives up its data first";
    // DoModal destroys the sheet and its created pages before it returns.
    EXPECT_EQ(nullptr, sheet.m_hWnd);
    EXPECT_EQ(nullptr, page2.m_hWnd);
    EXPECT_EQ(nullptr, page3.m_hWnd);
    classlib_test::DrainMessages();
}

TEST(CPropertySheet, CancelResetsTheCreatedPagesAndApplyRefusalKeepsTheSheetOpen) {
    g_pageLog.clear();
    CTestPage page1(IDD_TEST_PAGE1, "p1"), page2(IDD_TEST_PAGE2, "p2");
    CTestSheet sheet(nullptr, 0);
    sheet.AddPage(&page1);
    sheet.AddPage(&page2);
    // Cancel on the start page should reset it without applying, and page2 is never created.
    page1.onFirstActive = [](CTestPage& p) { PressLater(p, PSBTN_CANCEL); };
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
    EXPECT_FALSE(sheet.timedOut);
    EXPECT_TRUE(Contains("p1 reset"));
    EXPECT_FALSE(Contains("p1 apply"));
    EXPECT_FALSE(Contains("p2 init"));

    // A page that refuses OK keeps the sheet running; the next OK closes it.
    g_pageLog.clear();
    CTestSheet again(nullptr, 0);
    again.AddPage(&page1);
    // With two queued OK presses, the first is refused by page1 and the second closes the sheet,
    // so "p1 apply" appears twice.
    page1.refuseApply = TRUE;
    page1.onFirstActive = [](CTestPage& p) {
        PressLater(p, PSBTN_OK);
        PressLater(p, PSBTN_OK);
    };
    EXPECT_EQ(IDOK, again.DoModal());
    EXPECT_FALSE(again.timedOut);
    int applies = 0;
    for (const std::string& s : g_pageLog)
        applies += s == "p1 apply";
    EXPECT_EQ(2, applies);
    classlib_test::DrainMessages();
}

TEST(CPropertySheet, SheetIsShownWhenTheLoopFirstIdles) {
    g_pageLog.clear();
    CTestPage page(IDD_TEST_PAGE1, "p");
    CTestSheet sheet(nullptr, 0);
    sheet.AddPage(&page);
    BOOL visibleAtFirst = TRUE;
    BOOL visibleLater = FALSE;
    // At first activation the sheet is still hidden; it becomes visible only once the loop first
    // idles.
    page.onFirstActive = [&](CTestPage&) { visibleAtFirst = sheet.IsWindowVisible(); };
    sheet.onFirstIdle = [&](CTestSheet& s) {
        visibleLater = s.IsWindowVisible();
        // Posted to the sheet itself, since no page handler is involved here.
        s.PostMessage(PSM_PRESSBUTTON, PSBTN_OK);
    };
    EXPECT_EQ(IDOK, sheet.DoModal());
    EXPECT_FALSE(sheet.timedOut);
    EXPECT_FALSE(visibleAtFirst);
    EXPECT_TRUE(visibleLater);
    classlib_test::DrainMessages();
}

TEST(CPropertySheet, PageCaptionFromTheStringTableAndSheetOwner) {
    g_pageLog.clear();
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr));
    CTestPage page(IDD_TEST_PAGE1, "p", IDS_TEST_PAGE_CAPTION);
    // A caption ID makes the page set PSP_USETITLE and load its title from the string table.
    EXPECT_TRUE(page.m_psp.dwFlags & PSP_USETITLE);
    EXPECT_STREQ(L"Captioned", page.m_psp.pszTitle);
    CTestSheet sheet(&owner, 0);
    sheet.AddPage(&page);
    BOOL ownerEnabledInside = TRUE;
    CWnd* pActive = nullptr;
    // The check is deferred through WM_APP + 1 so that it runs inside the running modal loop, not
    // during activation.
    page.onFirstActive = [](CTestPage& p) { p.PostMessage(WM_APP + 1); };
    page.onLater = [&](CTestPage& p) {
        ownerEnabledInside = owner.IsWindowEnabled();
        pActive = sheet.GetActivePage();
        PressLater(p, PSBTN_OK);
    };
    EXPECT_EQ(IDOK, sheet.DoModal());
    // The owner is disabled while the sheet runs and enabled again once DoModal returns.
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_EQ(&page, pActive);
    EXPECT_TRUE(owner.IsWindowEnabled());
    owner.DestroyWindow();
    classlib_test::DrainMessages();
}

TEST(CPropertySheet, WizardFinishesWithItsOwnResult) {
    g_pageLog.clear();
    CTestPage page1(IDD_TEST_PAGE1, "p1"), page2(IDD_TEST_PAGE2, "p2");
    CTestSheet sheet(nullptr, 0);
    sheet.AddPage(&page1);
    sheet.AddPage(&page2);
    sheet.SetWizardMode();
    page1.onFirstActive = [](CTestPage& p) { PressLater(p, PSBTN_NEXT); };
    page2.onFirstActive = [&](CTestPage& p) {
        // Finish must be enabled on the last page before PSBTN_FINISH can press it.
        sheet.SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
        PressLater(p, PSBTN_FINISH);
    };
    // A wizard closed with Finish returns ID_WIZFINISH rather than IDOK.
    EXPECT_EQ(ID_WIZFINISH, sheet.DoModal());
    EXPECT_FALSE(sheet.timedOut);
    EXPECT_TRUE(Contains("p1 killactive"));
    EXPECT_TRUE(Contains("p2 init"));
    classlib_test::DrainMessages();
}
