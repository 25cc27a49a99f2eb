// Tab windows in the test frame, driven by calls and messages: inserting,
// removing and hiding tabs and which tab is active then, the tab record of
// a stored layout and its restoring, the scrolled and the crowded tab row,
// the keyboard round the tabs, a parent that refuses a change; pictures of
// three looks and of the XP look.
#include "CanvasTestSupport.h"
#include "DockLayoutSupport.h"

#include "docking/bars/QMXPLibraryGlobals.h"
#include "docking/bars/QMXPTabWnd.h"
#include "docking/toolbars/QMXPGlobalData.h"
#include "docking/toolbars/QMXPVisualManagerXP.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/MemFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace docking_test;

namespace {

// The parent of the tab window: counts the tab messages and may refuse a change.
class CTabParent : public CWnd {
public:
    // Number of QMXM_ONCHANGE_ACTIVE_TAB messages seen; tests compare it before and after a call.
    int m_nChanged = 0;
    // Returned for QMXM_ON_CHANGING_ACTIVE_TAB; TRUE makes the tab window keep its current tab.
    BOOL m_bRefuse = FALSE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == QMXM_ONCHANGE_ACTIVE_TAB)
            ++m_nChanged;
        if (message == QMXM_ON_CHANGING_ACTIVE_TAB)
            return m_bRefuse;
        // Every other message, and the change notice after it is counted, gets the default
        // handling.
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class TabWndTest : public DockLayoutTest {
protected:
    void SetUp() override {
        DockLayoutTest::SetUp();
        // A 400 × 300 parent inside the test frame; tab windows and pages are created on it.
        ASSERT_TRUE(m_parent.CreateEx(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), m_pFrame, 1));
    }
    void TearDown() override {
        // The tab window goes first, while its parent window still exists; the page objects go
        // after the parent window that holds them.
        m_tabs.reset();
        m_parent.DestroyWindow();
        m_pages.clear();
        DockLayoutTest::TearDown();
    }
    // Replaces any earlier tab window with a new one of the given style and width, then adds nTabs
    // pages labelled "<label> 0", "<label> 1" and so on, with page ids 100, 101 and up.
    CQMXPTabWnd& MakeTabs(int style, int cx, int nTabs, const wchar_t* lpszLabel = L"Tab",
                          int location = QMXP_LOCATION_BOTTOM) {
        m_tabs = std::make_unique<CQMXPTabWnd>();
        EXPECT_TRUE(m_tabs->Create(style, CRect(0, 0, cx, 200), &m_parent, 7, location));
        for (int i = 0; i < nTabs; ++i) {
            CString strLabel;
            strLabel.Format(L"%s %d", lpszLabel, i);
            m_tabs->AddTab(NewPage(100 + i), strLabel);
        }
        return *m_tabs;
    }
    CWnd* NewPage(UINT nID) {
        m_pages.push_back(std::make_unique<CWnd>());
        // Pages are created hidden; the tab window decides which one is shown.
        m_pages.back()->CreateEx(0, L"STATIC", L"", WS_CHILD, CRect(0, 0, 10, 10), &m_parent, nID);
        return m_pages.back().get();
    }
    // Hands a WM_KEYDOWN straight to the tab window's PreTranslateMessage, as the message loop
    // would, without posting it.
    void KeyDown(UINT nKey) {
        MSG msg{m_tabs->m_hWnd, WM_KEYDOWN, nKey, 0, 0, {0, 0}};
        m_tabs->PreTranslateMessage(&msg);
    }

    CTabParent m_parent;
    std::unique_ptr<CQMXPTabWnd> m_tabs;
    std::vector<std::unique_ptr<CWnd>> m_pages;
};

TEST_F(TabWndTest, InsertingRemovingAndHidingKeepTheActiveTabAndTheToolIds) {
    CQMXPTabWnd& tabs = MakeTabs(QMXP_STYLE_FLAT, 400, 2);
    // Past the end, or -1, appends.
    tabs.InsertTab(NewPage(200), L"Last", -1);
    // 99 is past the end of the three tabs there now, so "After" lands at index 3.
    tabs.InsertTab(NewPage(201), L"After", 99);
    ASSERT_EQ(tabs.GetTabsNum(), 4);
    CString strLabel;
    tabs.GetTabLabel(2, strLabel);
    EXPECT_EQ(strLabel, L"Last");
    tabs.GetTabLabel(3, strLabel);
    EXPECT_EQ(strLabel, L"After");
    // GetTabFromID finds a tab by its page's control id.
    EXPECT_EQ(tabs.GetTabFromID(201), 3);

    // The active tab hides: the next visible one to its right takes over, else the nearest to its left.
    struct Case {
        int iActive;
        std::vector<int> hidden;
        int iExpected;
    };
    // All cases start with tabs 0 to 3. In {3, {2}, 1}, tab 3 is active, tab 2 is already hidden
    // and nothing lies to the right, so the nearest visible tab on the left, 1, takes over.
    for (const Case& c : {Case{1, {}, 2}, Case{1, {2}, 3}, Case{3, {}, 2}, Case{3, {2}, 1}}) {
        // Every case starts with all tabs visible, because ShowTab changes last.
        for (int i = 0; i < 4; ++i)
            tabs.ShowTab(i, TRUE);
        for (int i : c.hidden)
            tabs.ShowTab(i, FALSE);
        tabs.SetActiveTab(c.iActive);
        const int nChanged = m_parent.m_nChanged;
        tabs.ShowTab(c.iActive, FALSE);
        EXPECT_EQ(tabs.GetActiveTab(), c.iExpected) << c.iActive;
        // Each takeover sends the parent at least one change notice.
        EXPECT_GT(m_parent.m_nChanged, nChanged);
    }
    for (int i = 0; i < 4; ++i)
        tabs.ShowTab(i, TRUE);

    // Removed without a new layout, no tab is active.
    tabs.SetActiveTab(1);
    // FALSE skips the new layout, so no tab is made active in place of the removed one.
    EXPECT_TRUE(tabs.RemoveTab(1, FALSE));
    EXPECT_EQ(tabs.GetActiveTab(), -1);
    while (tabs.GetTabsNum() > 1)
        tabs.RemoveTab(0);
    // Removing tabs does not reset the counter while one tab remains; removing the last one sets
    // it back to 1.
    EXPECT_GT(tabs.GetNextTabID(), 1);
    tabs.RemoveTab(0);
    EXPECT_EQ(tabs.GetNextTabID(), 1);
}

TEST_F(TabWndTest, TheTabRecordKeepsItsFieldsInOrderAndIsAppliedBack) {
    // Tab 1 is hidden, tab 2 is not detachable, tabs 0 and 1 each get one colour and tab 2 is
    // active, so every stored field differs from its default in at least one tab.
    CQMXPTabWnd& tabs = MakeTabs(QMXP_STYLE_FLAT, 400, 3);
    tabs.ShowTab(1, FALSE);
    tabs.EnableTabDetach(2, FALSE);
    tabs.SetTabBkColor(0, RGB(1, 2, 3));
    tabs.SetTabTextColor(1, RGB(4, 5, 6));
    tabs.SetActiveTab(2);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        tabs.Serialize(ar);
        // Closing the archive flushes it, so the memory file holds the whole record before it is
        // read.
        ar.Close();
    }
    const ULONGLONG nLength = file.GetLength();
    std::vector<BYTE> bytes(static_cast<size_t>(nLength));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(nLength));
    // Reads a little-endian 32-bit value at a byte offset in the record.
    auto int32At = [&bytes](size_t offset) {
        int32_t n = 0;
        memcpy(&n, bytes.data() + offset, 4);
        return n;
    };
    // Count, then per tab: label (as the archive writes a string), visible, id,
    // detachable, text and background colour; then active tab and location.
    EXPECT_EQ(int32At(0), 3);
    size_t offset = 4;
    // Colours not set on a tab are stored as 0xFFFFFFFF.
    const struct {
        BOOL bVisible;
        UINT nID;
        COLORREF clrText;
        COLORREF clrBk;
    } expected[] = {{TRUE, 100, 0xFFFFFFFF, RGB(1, 2, 3)}, {FALSE, 101, RGB(4, 5, 6), 0xFFFFFFFF},
                    {TRUE, 102, 0xFFFFFFFF, 0xFFFFFFFF}};
    int iTab = 0;
    for (const auto& tab : expected) {
        // A Unicode string: 0xFF, 0xFFFE, 0xFF, then its length and characters.
        ASSERT_EQ(bytes[offset], 0xFF);
        // Only the low byte of the length is read, which is enough for five-character labels such
        // as "Tab 0". Each such tab takes 4 + 10 bytes of label plus 20 bytes of fields, 34 in
        // all.
        const size_t nChars = bytes[offset + 3];
        offset += 4 + 2 * nChars;
        EXPECT_EQ(int32At(offset), tab.bVisible);
        EXPECT_EQ(static_cast<UINT>(int32At(offset + 4)), tab.nID);
        EXPECT_EQ(int32At(offset + 8), tabs.IsTabDetachable(iTab++));
        EXPECT_EQ(static_cast<COLORREF>(int32At(offset + 12)), tab.clrText);
        EXPECT_EQ(static_cast<COLORREF>(int32At(offset + 16)), tab.clrBk);
        offset += 20;
    }
    EXPECT_EQ(int32At(offset), 2);
    EXPECT_EQ(int32At(offset + 4), QMXP_LOCATION_BOTTOM);
    // 4 + 3 × 34 + 8 = 114 bytes, with nothing after the location.
    EXPECT_EQ(offset + 8, bytes.size());

    // Read into a tab window whose tabs lie the other way round; only a reordering apply moves them.
    for (BOOL bReorder : {FALSE, TRUE}) {
        CQMXPTabWnd other;
        ASSERT_TRUE(other.Create(QMXP_STYLE_FLAT, CRect(0, 0, 400, 200), &m_parent, 8));
        // The same pages in reverse: ids 102, 101, 100.
        for (int i = 2; i >= 0; --i)
            other.AddTab(NewPage(100 + i), L"x");
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        other.Serialize(ar);
        other.ApplyRestoredTabs(bReorder);
        // Without reordering, the tabs stay as created, with 102 first; with it, they follow the
        // record, with 100 first.
        EXPECT_EQ(other.GetTabWnd(0)->GetDlgCtrlID(), bReorder ? 100 : 102);
        // Visibility and colours are matched by page id, so they land on page 101 either way.
        EXPECT_FALSE(other.IsTabVisible(other.GetTabFromID(101)));
        EXPECT_EQ(other.GetTabTextColor(other.GetTabFromID(101)), RGB(4, 5, 6));
        // The stored active tab is an index, 2: it names page 100 in the row that was not
        // reordered and page 102 in the reordered one.
        EXPECT_EQ(other.GetTabWnd(other.GetActiveTab())->GetDlgCtrlID(), bReorder ? 102 : 100);
        other.RemoveAllTabs();
        other.DestroyWindow();
    }
}

TEST_F(TabWndTest, ARestoredActiveTabThatIsGoneActivatesTheFirst) {
    CQMXPTabWnd& tabs = MakeTabs(QMXP_STYLE_FLAT, 400, 3);
    // The record stores index 2 as the active tab.
    tabs.SetActiveTab(2);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        tabs.Serialize(ar);
    }
    // After this only indexes 0 and 1 exist, so the stored index 2 names no tab.
    tabs.RemoveTab(2);
    tabs.SetActiveTab(1);
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    tabs.Serialize(ar);
    tabs.ApplyRestoredTabs(FALSE);
    // The out-of-range index falls back to the first tab, not to the tab that was active before
    // the load.
    EXPECT_EQ(tabs.GetActiveTab(), 0);
}

TEST_F(TabWndTest, TheScrolledRowMovesTwentyPixelsAPressAndNeverPastItsEnd) {
    // Eight long labels cannot all fit in 200 pixels, so the row scrolls.
    CQMXPTabWnd& tabs = MakeTabs(QMXP_STYLE_FLAT, 200, 8, L"Picture folder");
    const int nMax = tabs.GetTabsOffsetMax();
    ASSERT_GT(nMax, 40);
    // The furthest scroll is the part of the row that does not fit: the total tab width minus the
    // width of the tab area.
    EXPECT_EQ(nMax, tabs.GetTabsTotalWidth() - tabs.GetTabsAreaRect().Width());
    // Sends the BN_CLICKED command that a click on the button would send, with the button's id and
    // window.
    auto press = [&tabs](CQMXPButton& button) {
        tabs.SendMessage(WM_COMMAND, MAKEWPARAM(button.GetDlgCtrlID(), BN_CLICKED),
                         reinterpret_cast<LPARAM>(button.m_hWnd));
    };
    press(tabs.GetScrollRightButton());
    EXPECT_EQ(tabs.GetTabsOffset(), 20);
    press(tabs.GetScrollRightButton());
    EXPECT_EQ(tabs.GetTabsOffset(), 40);
    press(tabs.GetScrollLeftButton());
    EXPECT_EQ(tabs.GetTabsOffset(), 20);
    press(tabs.GetScrollLastButton());
    // The last button jumps straight to the end; a right press there stays at nMax instead of
    // moving 20 further.
    EXPECT_EQ(tabs.GetTabsOffset(), nMax);
    press(tabs.GetScrollRightButton());
    EXPECT_EQ(tabs.GetTabsOffset(), nMax);
    press(tabs.GetScrollFirstButton());
    EXPECT_EQ(tabs.GetTabsOffset(), 0);
    // No button is wider than the row allows, even in a row of almost no height.
    for (int nHeight : {30, 12, 4, 2, 0})
        EXPECT_GE(tabs.GetButtonSize(nHeight), 0) << nHeight;
    // For 8 pixels of height the button size is 4.
    EXPECT_EQ(tabs.GetButtonSize(8), 4);
}

TEST_F(TabWndTest, ACrowdedRowKeepsNarrowTabsAndGivesCutLabelsTips) {
    CQMXPTabWnd& tabs = MakeTabs(QMXP_STYLE_3D, 240, 0);
    tabs.AddTab(NewPage(100), L"A");
    for (int i = 1; i < 5; ++i)
        tabs.AddTab(NewPage(100 + i), L"A rather long folder name");
    // The even share each of the five tabs would get of the tab area.
    const int nAverage = tabs.GetTabsAreaRect().Width() / 5;
    CRect rectNarrow;
    tabs.GetTabRect(0, rectNarrow);
    CRect rectWide;
    tabs.GetTabRect(1, rectWide);
    // The short label keeps its full width, below the average, and the long ones share what is
    // left, each above the average, without running past the area.
    EXPECT_LT(rectNarrow.Width(), nAverage);
    EXPECT_EQ(rectNarrow.Width(), tabs.GetTabInfo(0)->m_nFullWidth);
    EXPECT_GT(rectWide.Width(), nAverage);
    EXPECT_LE(rectWide.right, tabs.GetTabsAreaRect().right);
    // Only the cut labels have a tip area.
    for (int i = 0; i < 5; ++i) {
        TOOLINFOW info{};
        info.cbSize = TTTOOLINFOW_V2_SIZE;
        info.hwnd = tabs.m_hWnd;
        // Each tab's tool is registered under its tab id.
        info.uId = static_cast<UINT_PTR>(tabs.GetTabInfo(i)->m_iTabID);
        ASSERT_TRUE(tabs.GetToolTip().SendMessage(TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)));
        // Tab 0 shows its whole label, so its tool rectangle is empty; tabs 1 to 4 are cut and
        // have a tip area.
        EXPECT_EQ(::IsRectEmpty(&info.rect) != FALSE, i == 0) << i;
    }
}

TEST_F(TabWndTest, CtrlPageDownWrapsOverHiddenTabsAndASingleTabCanHideTheRow) {
    CQMXPTabWnd& tabs = MakeTabs(QMXP_STYLE_FLAT, 400, 4);
    tabs.ShowTab(0, FALSE);
    tabs.ShowTab(3, FALSE);
    // Only tabs 1 and 2 are visible, and tab 2 is active.
    tabs.SetActiveTab(2);
    {
        CCtrlDown ctrl;
        // Tabs 3 and 0 are hidden, so from 2 Ctrl+PageDown wraps round to 1, and Ctrl+PageUp from
        // 1 wraps back over 0 and 3 to 2.
        KeyDown(VK_NEXT);
        EXPECT_EQ(tabs.GetActiveTab(), 1);
        KeyDown(VK_PRIOR);
        EXPECT_EQ(tabs.GetActiveTab(), 2);
    }
    EXPECT_GT(tabs.GetTabsHeight(), 0);
    tabs.ShowTab(1, FALSE);
    // With tab 1 hidden only tab 2 is visible, so HideSingleTab takes the row's height away.
    tabs.HideSingleTab(TRUE);
    EXPECT_EQ(tabs.GetTabsHeight(), 0);
    // A second visible tab brings the row back.
    tabs.ShowTab(1, TRUE);
    EXPECT_GT(tabs.GetTabsHeight(), 0);

    // A parent that refuses the change keeps the old tab; the call still succeeds.
    m_parent.m_bRefuse = TRUE;
    // TRUE is returned although the parent refused, and tab 2 stays active.
    EXPECT_TRUE(tabs.SetActiveTab(1));
    EXPECT_EQ(tabs.GetActiveTab(), 2);
}

TEST_F(TabWndTest, PicturesOfThreeLooks) {
    // A fresh tab window for each style, with six tabs and tab 1 active.
    for (int style : {QMXP_STYLE_3D, QMXP_STYLE_FLAT, QMXP_STYLE_3D_SCROLLED}) {
        CQMXPTabWnd& tabs = MakeTabs(style, 300, 6, L"Folder");
        tabs.SetActiveTab(1);
        // Drawn at once, children included, so the screen holds the finished picture before it is
        // captured.
        tabs.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Pump();
        CRect rect;
        tabs.GetWindowRect(&rect);
        wchar_t szName[40];
        // The file name carries the style's number so that the three pictures differ.
        swprintf(szName, 40, L"docking_tabs_style%d", style);
        EXPECT_TRUE(SaveScreen(rect, szName));
        tabs.RemoveAllTabs();
    }
}

// Reads the colour shown on screen at a client point of wnd, so it sees only what is drawn and
// visible there.
COLORREF ScreenPixel(CWnd& wnd, int x, int y) {
    CPoint pt(x, y);
    wnd.ClientToScreen(&pt);
    HDC hdc = ::GetDC(nullptr);
    const COLORREF clr = ::GetPixel(hdc, pt.x, pt.y);
    ::ReleaseDC(nullptr, hdc);
    return clr;
}

TEST_F(TabWndTest, TheXPLookDrawsFlatTabsWithSeparatorsOnTheTabBackground) {
    CQMXPVisualManager::SelectManagerClass(RUNTIME_CLASS(CQMXPVisualManagerXP));
    // Its tab background colour, clrTabBack, is what the empty parts of the row are checked
    // against.
    auto* pManager = static_cast<CQMXPVisualManagerXP*>(CQMXPVisualManager::GetInstance());
    for (int location : {QMXP_LOCATION_BOTTOM, QMXP_LOCATION_TOP}) {
        CQMXPTabWnd& tabs = MakeTabs(QMXP_STYLE_3D, 380, 4, L"Page", location);
        tabs.SetActiveTab(1);
        tabs.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Pump();
        CRect rectActive, rectNext, rectLast;
        ASSERT_TRUE(tabs.GetTabRect(1, rectActive));
        ASSERT_TRUE(tabs.GetTabRect(2, rectNext));
        ASSERT_TRUE(tabs.GetTabRect(3, rectLast));
        // All pixels are taken on one row of pixels, through the middle of tab 2.
        const int y = rectNext.CenterPoint().y;
        // Eight pixels past the last tab is the empty part of the row, painted with the XP tab
        // background.
        EXPECT_EQ(ScreenPixel(tabs, rectLast.right + 8, y), pManager->clrTabBack) << location;
        // Just inside the active tab's left edge the colour is button face.
        EXPECT_EQ(ScreenPixel(tabs, rectActive.left + 3, y), globalData.clrBtnFace) << location;
        // The right edge of tab 2 carries a separator in the shadow colour.
        EXPECT_EQ(ScreenPixel(tabs, rectNext.right, y), globalData.clrBtnShadow) << location;
        // Only the last tab has no separator after it.
        EXPECT_EQ(ScreenPixel(tabs, rectLast.right, y), pManager->clrTabBack) << location;
        CRect rect;
        tabs.GetWindowRect(&rect);
        // Only the top-location picture is saved.
        if (location == QMXP_LOCATION_TOP) {
            EXPECT_TRUE(SaveScreen(rect, L"docking_tabs_xp"));
        }
        tabs.RemoveAllTabs();
    }
    CQMXPVisualManager::SelectManagerClass(nullptr);
}

}  // namespace
