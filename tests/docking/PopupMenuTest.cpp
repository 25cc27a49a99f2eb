// Popup menus in the test MDI frame: where they open near the work area's
// edges, the items they build (recent files, separators, short menus), the
// menu delay, keys between menu levels, and the palette screen.
#include "MenuTestSupport.h"

#include "CanvasTestSupport.h"
#include "docking/bars/QMXPLibraryGlobals.h"
#include "docking/toolbars/CmdUsageCount.h"
#include "docking/toolbars/QMXPGlobalData.h"
#include "docking/toolbars/QMXPVisualManager.h"
#include "docking/toolbars/QMXPMenuBar.h"
#include "docking/bars/QMXPDockingControlBar.h"
#include "docking/toolbars/QMXPPopupMenuBar.h"
#include "docking/toolbars/QMXPShowAllButton.h"
#include "docking/toolbars/QMXPToolbarMenuButton.h"
#include "platform/classlib/RecentFileList.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace docking_test;

namespace {

// Wide enough that the Help menu holding it cannot fit to the right of a frame whose right edge is
// at the work area's.
const std::wstring kLongText = L"An item with a long text that widens the menu";

// A tool bar with one menu button whose sub-menu is the menu.
class CMenuButtonBar : public CQMXPToolBar {
public:
    // Takes over hMenu: it is destroyed here once the button is inserted, so the caller must not
    // use it again.
    BOOL Make(CWnd* pFrame, HMENU hMenu) {
        if (!Create(pFrame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE840))
            return FALSE;
        auto* pButton = new CQMXPToolbarMenuButton(static_cast<UINT>(-1), hMenu, -1, L"&Menu");
        pButton->m_bText = TRUE;
        InsertButton(pButton);
        ::DestroyMenu(hMenu);
        EnableDocking(0xF000);
        return TRUE;
    }
    // Presses the menu button: its popup opens at once.
    CQMXPPopupMenu* Open() {
        // The popup is read back from the button itself rather than from the active-menu chain.
        const CPoint point = GetButton(0)->GetRect().CenterPoint();
        SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        return static_cast<CQMXPToolbarMenuButton*>(GetButton(0))->GetPopupMenu();
    }
};

class PopupMenuTest : public MenuTest {};

TEST_F(PopupMenuTest, MenusStayInsideTheWorkArea) {
    const CRect rectWork = WorkArea();
    CQMXPMenuBar menuBar;
    ASSERT_TRUE(menuBar.Create(m_pFrame, 0x50402808, AFX_IDW_MENUBAR));
    menuBar.EnableDocking(0xF000);
    m_pFrame->DockControlBar(&menuBar);
    menuBar.CreateFromMenu(MakeMenu({{0, L"&File", {{30001, L"&Open"}}},
                                     {0, L"&Help", {{0, L"&More", {{30002, L"&About"}}}, {30003, kLongText.c_str()}}}}));
    // The frame's right edge at the work area's: the Help menu does not fit beside it.
    PlaceFrame(CRect(rectWork.right - 200, rectWork.top, rectWork.right, rectWork.top + 300));
    const CPoint ptHelp = menuBar.GetButton(1)->GetRect().CenterPoint();
    menuBar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptHelp.x, ptHelp.y));
    CQMXPPopupMenu* pHelp = CQMXPPopupMenu::GetActiveMenu();
    ASSERT_NE(pHelp, nullptr);
    EXPECT_EQ(pHelp->dropDirection, QMXP_DROP_NONE);
    // The menu is pulled left until its right edge is one pixel short of the work area's right.
    EXPECT_EQ(MenuRect(pHelp).right, rectWork.right - 1);
    // Its sub-menu opens to its left.
    pHelp->SendMessage(WM_KEYDOWN, VK_DOWN);
    pHelp->SendMessage(WM_KEYDOWN, VK_RIGHT);
    CQMXPPopupMenu* pMore = CQMXPPopupMenu::GetActiveMenu();
    ASSERT_NE(pMore, pHelp);
    EXPECT_EQ(pMore->GetParentPopup(), pHelp);
    EXPECT_EQ(pMore->dropDirection, QMXP_DROP_LEFT);
    CRect rectHelp;
    pHelp->GetWindowRect(&rectHelp);
    EXPECT_EQ(MenuRect(pMore).right, rectHelp.left);
    // Pumping lets both menus paint before the capture, which spans from the sub-menu's left to
    // the work area's right.
    Pump();
    EXPECT_TRUE(SaveScreen(CRect(MenuRect(pMore).left, rectWork.top, rectWork.right, MenuRect(pHelp).bottom + 10),
                               L"docking_menu_with_submenu"));
    CloseAllPopups();
    menuBar.DestroyWindow();
    // What the closed popups queued is handled while the bar object still exists.
    Pump();
}

TEST_F(PopupMenuTest, AToolBarMenuNearTheBottomOpensAboveOrScrolls) {
    auto items = [](UINT nCount) {
        std::vector<MenuItem> list;
        for (UINT id = 30001; id < 30001 + nCount; ++id)
            list.push_back({id, L"Item"});
        return list;
    };
    const CRect rectWork = WorkArea();
    PlaceFrame(CRect(rectWork.left, rectWork.bottom - 300, rectWork.left + 500, rectWork.bottom));
    struct Case {
        UINT nItems;
        int nRoomAboveShort;  // the work area's top this far inside the menu placed above; 0: the real one
        int nDirection;
        bool bScrolls;
    };
    // Two and thirty items fit above the button and drop up, while eighty do not fit at all and
    // scroll. The third case shrinks the room above so that thirty items no longer fit.
    const Case cases[] = {
        {2, 0, QMXP_DROP_UP, false},
        {30, 0, QMXP_DROP_UP, false},
        // A task bar along the top: the menu that would reach under it is cut below it.
        {30, 20, QMXP_DROP_NONE, true},
        {80, 0, QMXP_DROP_NONE, true},
    };
    // Holds the previous case's menu height. The third case runs after the second, so it uses the
    // height of the thirty-item menu that dropped up. The injected top is that menu's top plus 20,
    // which leaves the same menu 20 pixels short.
    int nHeightAbove = 0;
    for (const Case& c : cases) {
        // A new bar per case, on the stack, so each menu is built from its own item list.
        CMenuButtonBar bar;
        ASSERT_TRUE(bar.Make(m_pFrame, MakeMenu(items(c.nItems))));
        m_pFrame->DockControlBar(&bar, AFX_IDW_DOCKBAR_BOTTOM);
        m_pFrame->RecalcLayout();
        CRect rectButton = bar.GetButton(0)->GetRect();
        bar.ClientToScreen(&rectButton);
        // Reset in each case. The hook is installed only when the room above is shortened, so the
        // other cases see the real work area.
        s_rectWork = rectWork;
        if (c.nRoomAboveShort > 0) {
            s_rectWork.top = rectButton.top - nHeightAbove + c.nRoomAboveShort;
            CQMXPPopupMenu::pfnWorkAreaAt = InjectedWorkArea;
        }
        CQMXPPopupMenu* pPopup = bar.Open();
        ASSERT_NE(pPopup, nullptr);
        const CRect rectMenu = MenuRect(pPopup);
        EXPECT_EQ(pPopup->dropDirection, c.nDirection) << c.nItems;
        EXPECT_EQ(pPopup->bScrollable, c.bScrolls) << c.nItems;
        // In every case the menu sits directly on top of the button, whether scrolled or not.
        EXPECT_EQ(rectMenu.bottom, rectButton.top) << c.nItems;
        EXPECT_GE(rectMenu.top, s_rectWork.top) << c.nItems;
        // The scroll-down area is laid out exactly when the menu scrolls.
        EXPECT_EQ(!pPopup->rectScrollDn.IsRectEmpty(), c.bScrolls) << c.nItems;
        nHeightAbove = rectMenu.Height();
        CloseAllPopups();
        bar.DestroyWindow();
        // Cleared on each pass so the next case starts with the real work area.
        CQMXPPopupMenu::pfnWorkAreaAt = nullptr;
    }
}

TEST_F(PopupMenuTest, ItemsOfRecentFilesAndSeparators) {
    // Holds at most four files. The list is local, so the app's pointer to it is cleared before
    // the test returns.
    CRecentFileList list(0, L"Recent", L"File%d", 4);
    m_app.m_pRecentFileList = &list;
    const std::vector<MenuItem> withPlaceholder = {
        {30001, L"&New"}, {0, nullptr}, {ID_FILE_MRU_FILE1, L"Recent File"}, {0, nullptr}, {30002, L"E&xit"}};
    struct Case {
        std::vector<std::wstring> files;
        std::vector<MenuItem> items;
        std::vector<std::wstring> expected;
    };
    // With no files, the placeholder goes away together with one of its separators. Files are
    // added b first, then a, and the last one added is numbered first, so a.otd is &1 and b.otd is
    // &2.
    const Case cases[] = {
        {{}, withPlaceholder, {L"&New", L"-", L"E&xit"}},
        {{L"C:\\Reports\\b.otd", L"C:\\Reports\\a.otd"}, withPlaceholder,
         {L"&New", L"-", L"&1 C:\\Reports\\a.otd", L"&2 C:\\Reports\\b.otd", L"-", L"E&xit"}},
        // No separator at the ends or twice in a row.
        {{}, {{0, nullptr}, {30001, L"A"}, {0, nullptr}, {0, nullptr}, {30002, L"B"}, {0, nullptr}}, {L"A", L"-", L"B"}},
    };
    for (const Case& c : cases) {
        for (const std::wstring& file : c.files)
            list.Add(file.c_str());
        CQMXPPopupMenu* pPopup = OpenPopup(MakeMenu(c.items), CPoint(100, 100));
        ASSERT_NE(pPopup, nullptr);
        EXPECT_EQ(ItemTexts(pPopup), c.expected);
        CloseAllPopups();
        // Emptied from the front until the first slot is empty, so the next case starts with no
        // files.
        while (!list[0].IsEmpty())
            list.Remove(0);
    }
    m_app.m_pRecentFileList = nullptr;
}

TEST_F(PopupMenuTest, AShortMenuHidesARarelyUsedCommandButKeepsItsMnemonic) {
    const BOOL bSavedRecent = CQMXPToolBar::m_bRecentlyUsedMenus;
    CQMXPToolBar::m_bRecentlyUsedMenus = TRUE;
    // 30001 is always shown, 30002 is used twenty times and 30003 never. With recently used menus
    // on, only 30003 is hidden, and the show-all button takes its place as the third item.
    CQMXPToolBar::AddAlwaysShownCommand(30001);
    for (int i = 0; i < 20; ++i)
        qmxCmdUsageCount.AddCmd(30002);
    CMenuButtonBar bar;
    ASSERT_TRUE(bar.Make(m_pFrame, MakeMenu({{30001, L"&X always"}, {30002, L"&C often"}, {30003, L"&B never"}})));
    m_pFrame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    m_pFrame->RecalcLayout();
    CQMXPPopupMenu* pPopup = bar.Open();
    ASSERT_NE(pPopup, nullptr);
    ASSERT_EQ(pPopup->GetMenuItemCount(), 3);
    EXPECT_EQ(ItemTexts(pPopup)[1], L"&C often");
    EXPECT_TRUE(pPopup->GetMenuItem(2)->IsKindOf(RUNTIME_CLASS(CQMXPShowAllButton)));
    CRect rectShort = MenuRect(pPopup);
    Pump();
    EXPECT_TRUE(SaveScreen(CRect(rectShort.left, rectShort.top - 30, rectShort.right + 10, rectShort.bottom + 10),
                               L"docking_menu_short"));
    // The hidden item's mnemonic still runs its command and closes the menu.
    pPopup->SendMessage(WM_KEYDOWN, 'B');
    Pump();
    EXPECT_EQ(LoggedCommands(), (std::vector<UINT>{30003}));
    EXPECT_EQ(CQMXPPopupMenu::GetActiveMenu(), nullptr);
    // Ctrl+Down shows every command.
    pPopup = bar.Open();
    ASSERT_NE(pPopup, nullptr);
    // SetKeyboardState sets this thread's key state, as GetKeyState reports it, to Control held
    // for this one key. It is released straight after so the state does not carry into later
    // tests.
    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    pPopup->SendMessage(WM_KEYDOWN, VK_DOWN);
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
    EXPECT_EQ(ItemTexts(pPopup), (std::vector<std::wstring>{L"&X always", L"&C often", L"&B never"}));
    CloseAllPopups();
    bar.DestroyWindow();
    // These statics are shared by every later test, so the basic-command list and the usage counts
    // are cleared and the recent-menus switch is restored.
    CQMXPToolBar::m_lstBasicCommands.RemoveAll();
    qmxCmdUsageCount.Reset();
    CQMXPToolBar::m_bRecentlyUsedMenus = bSavedRecent;
}

TEST_F(PopupMenuTest, KeysAndClicksBetweenMenuLevels) {
    HMENU hMenu = MakeMenu({{30001, L"&First"}, {0, L"&Sub", {{30002, L"&Inner"}}}, {30003, L"&Last"}});
    // The cursor on the first item when the menu opens under it.
    CRect rectFrame;
    m_pFrame->GetWindowRect(&rectFrame);
    const CPoint ptOpen(rectFrame.left + 100, rectFrame.top + 100);
    CCursorAt cursor(ptOpen + CPoint(10, 8));
    CQMXPPopupMenu* pPopup = OpenPopup(hMenu, ptOpen);
    ASSERT_NE(pPopup, nullptr);
    CQMXPPopupMenuBar* pBar = pPopup->GetMenuBar();
    CPoint ptFirst = pBar->GetButton(0)->GetRect().CenterPoint();
    // The release of the opening click chooses nothing; a click does.
    pBar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(ptFirst.x, ptFirst.y));
    Pump();
    EXPECT_TRUE(LoggedCommands().empty());
    ASSERT_EQ(CQMXPPopupMenu::GetActiveMenu(), pPopup);
    // Right opens the sub-menu, Escape and Left close only it.
    for (UINT nKey : {VK_ESCAPE, VK_LEFT}) {
        // Home selects First, Down moves to Sub, and Right opens Sub's menu.
        pPopup->SendMessage(WM_KEYDOWN, VK_HOME);
        pPopup->SendMessage(WM_KEYDOWN, VK_DOWN);
        pPopup->SendMessage(WM_KEYDOWN, VK_RIGHT);
        CQMXPPopupMenu* pSub = CQMXPPopupMenu::GetActiveMenu();
        ASSERT_NE(pSub, pPopup);
        EXPECT_EQ(pSub->GetParentPopup(), pPopup);
        pSub->SendMessage(WM_KEYDOWN, nKey);
        EXPECT_EQ(CQMXPPopupMenu::GetActiveMenu(), pPopup) << nKey;
        // The parent's selection is still Sub, the item whose id is -1.
        EXPECT_EQ(pPopup->GetSelItem()->m_nID, static_cast<UINT>(-1));
    }
    // A full click on First runs its command and closes the whole menu.
    pBar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptFirst.x, ptFirst.y));
    pBar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(ptFirst.x, ptFirst.y));
    Pump();
    EXPECT_EQ(LoggedCommands(), (std::vector<UINT>{30001}));
    EXPECT_EQ(CQMXPPopupMenu::GetActiveMenu(), nullptr);
}

bool g_bDelayWaited = false;
// SetTimer with no window repeats until killed, so the callback kills it on its first call before
// raising the flag.
void CALLBACK DelayWaited(HWND, UINT, UINT_PTR idEvent, DWORD) {
    ::KillTimer(nullptr, idEvent);
    g_bDelayWaited = true;
}

// A sub-menu opened by the mouse stays open, its item in the parent
// highlighted, while the pointer is in it, whichever of the parent's leave
// and the move in the sub-menu comes first, and its item takes a click; the
// pointer back on another item of the parent closes it after the delay.
TEST_F(PopupMenuTest, ASubMenuOpenedByTheMouseStaysWhileThePointerIsInIt) {
    // Steps are applied in order: pointer moves, or a leave sent to the parent's bar or the
    // sub-menu's bar.
    enum Step { Away, OntoSubItem, LeaveParent, OntoParentItem, LeaveSub };
    const struct { const char* name; std::vector<Step> steps; bool stays; } cases[] = {
        {"the parent left, then the sub-menu's item reached", {Away, LeaveParent, OntoSubItem}, true},
        {"the sub-menu's item reached, then the parent left", {OntoSubItem, LeaveParent}, true},
        {"back on another item of the parent", {OntoSubItem, LeaveParent, OntoParentItem, LeaveSub}, false}};
    // Puts the real cursor on the item's centre, clears m_bPointerResting, then sends the bar the
    // move in its client coordinates.
    const auto onto = [](CQMXPPopupMenuBar* pBar, int iItem) {  // the pointer put there, and the bar's move
        CPoint point = pBar->GetButton(iItem)->GetRect().CenterPoint(), ptScreen = point;
        pBar->ClientToScreen(&ptScreen);
        ::SetCursorPos(ptScreen.x, ptScreen.y);
        pBar->m_bPointerResting = FALSE;
        pBar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
    };
    // The cursor starts at the screen's corner, away from every menu.
    CCursorAt cursor(CPoint(0, 0));
    for (const auto& test : cases) {
        CQMXPPopupMenu* pPopup = OpenPopup(MakeMenu({{0, L"&Toolbars", {{30002, L"&Main"}}}, {30003, L"&Last"}}),
                                           CPoint(100, 100));
        ASSERT_NE(pPopup, nullptr) << test.name;
        // The pointer on Toolbars opens its sub-menu after the delay. The wait ends once a
        // different menu is active, or fails after 30 seconds.
        onto(pPopup->GetMenuBar(), 0);
        ASSERT_TRUE(classlib_test::PumpUntil([&] { return CQMXPPopupMenu::GetActiveMenu() != pPopup; }, 30000));
        CQMXPPopupMenuBar* pSub = CQMXPPopupMenu::GetActiveMenu()->GetMenuBar();
        // Kept as a handle so that after the wait IsWindow can tell whether the sub-menu was
        // closed.
        const HWND hwndSub = pSub->GetSafeHwnd();
        for (Step step : test.steps) {
            // Away puts the pointer 30 pixels left of the parent, outside both menus, and sends no
            // move message.
            if (step == Away)
                ::SetCursorPos(MenuRect(pPopup).left - 30, MenuRect(pPopup).top + 5);
            else if (step == OntoSubItem || step == OntoParentItem)
                onto(step == OntoSubItem ? pSub : pPopup->GetMenuBar(), step == OntoSubItem ? 0 : 1);
            else
                (step == LeaveParent ? pPopup->GetMenuBar() : pSub)->SendMessage(WM_MOUSELEAVE);
        }
        // More than the delay: a timer set after the close's comes after it.
        g_bDelayWaited = false;
        ::SetTimer(nullptr, 0, static_cast<UINT>(2 * CQMXPPopupMenuBar::m_uiPopupTimerDelay + 1), DelayWaited);
        ASSERT_TRUE(classlib_test::PumpUntil([] { return g_bDelayWaited; }, 30000)) << test.name;
        EXPECT_EQ(::IsWindow(hwndSub) != FALSE, test.stays) << test.name;
        // Only a sub-menu that stayed is checked further. Toolbars must still be selected in the
        // parent, and the log is cleared so the click's command is the only entry.
        if (test.stays && ::IsWindow(hwndSub)) {
            EXPECT_EQ(pPopup->GetSelItem(), pPopup->GetMenuItem(0)) << test.name;
            Log().clear();
            const CPoint point = pSub->GetButton(0)->GetRect().CenterPoint();
            pSub->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
            pSub->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
            Pump();
            EXPECT_EQ(LoggedCommands(), (std::vector<UINT>{30002})) << test.name;
        }
        CloseAllPopups();
    }
}

// A bar whose menu notes, when the bar leaves its keyboard mode, whether
// the menu was still there, and may close it, as a window taking the focus does.
class CDeactivationBar : public CMenuButtonBar {
public:
    void Deactivate() override {
        // Records whether the menu window still existed as deactivation began. Then it closes the
        // menu when the case asks, and only then runs the bar's own deactivation.
        vecMenuShownAtDeactivation.push_back(::IsWindow(hwndMenu) != FALSE);
        if (bClosesMenu && ::IsWindow(hwndMenu))
            ::SendMessageW(hwndMenu, WM_CLOSE, 0, 0);
        CMenuButtonBar::Deactivate();
    }
    HWND hwndMenu = nullptr;
    bool bClosesMenu = false;
    std::vector<bool> vecMenuShownAtDeactivation;
};

// The item's command runs also when the menu went with the bar's deactivation.
TEST_F(PopupMenuTest, ALetterOpensOrRunsItsItemAtOnceTheLastOfASharedLetterWinning) {
    // Inside the frame's command range, so these commands are handled and logged.
    const UINT kTree = ID_MENUTEST_FIRST;
    const UINT kImage = ID_MENUTEST_FIRST + 1;
    // No handler: the command update keeps it disabled.
    const UINT kTwice = ID_MENUTEST_LAST + 1;
    const std::vector<MenuItem> sharedByASubMenu = {{0, L"&Toolbars", {{ID_MENUTEST_FIRST + 3, L"&Main"}}},
                                                    {kTree, L"Section &Tree"},
                                                    {kImage, L"&Image"}};
    // 'T' is shared by &Toolbars and Section &Tree in the first list, and the later item, Tree,
    // wins. When the later item is a sub-menu, it opens instead. When it is disabled, nothing runs
    // and the menu closes.
    const struct {
        const char* name;
        std::vector<MenuItem> items;
        UINT nKey;
        std::vector<UINT> commands;  // run by the letter
        bool subMenuOpen;            // the letter opened a sub-menu instead
        bool closesMenu = false;     // the bar's deactivation closes the menu
    } cases[] = {
        {"the later of two runs", sharedByASubMenu, 'T', {kTree}, false},
        {"a letter of one item", sharedByASubMenu, 'I', {kImage}, false},
        {"a later sub-menu opens", {{kTree, L"&Tree"}, {0, L"&Toolbars", {{kImage, L"&Main"}}}}, 'T', {}, true},
        {"a later disabled item closes the menu", {{kTree, L"&Tree"}, {kTwice, L"&Twice", {}, MF_GRAYED}}, 'T', {},
         false},
        {"the menu closed by the deactivation", sharedByASubMenu, 'I', {kImage}, false, true},
    };
    for (const auto& test : cases) {
        CDeactivationBar bar;
        bar.bClosesMenu = test.closesMenu;
        ASSERT_TRUE(bar.Make(m_pFrame, MakeMenu(test.items)));
        m_pFrame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
        m_pFrame->RecalcLayout();
        CQMXPPopupMenu* pPopup = bar.Open();
        ASSERT_NE(pPopup, nullptr) << test.name;
        // Handed to the bar so Deactivate can test for the menu window and close it.
        bar.hwndMenu = pPopup->GetSafeHwnd();
        // The log grows across cases, so only the entries after this count are compared.
        const size_t nBefore = LoggedCommands().size();
        pPopup->SendMessage(WM_KEYDOWN, test.nKey);
        Pump();
        const std::vector<UINT> logged = LoggedCommands();
        EXPECT_EQ(std::vector<UINT>(logged.begin() + static_cast<std::ptrdiff_t>(nBefore), logged.end()), test.commands)
            << test.name;
        if (test.subMenuOpen) {
            ASSERT_NE(CQMXPPopupMenu::GetActiveMenu(), nullptr) << test.name;
            EXPECT_EQ(CQMXPPopupMenu::GetActiveMenu()->GetParentPopup(), pPopup) << test.name;
            // Opening a sub-menu leaves the bar in its keyboard mode.
            EXPECT_TRUE(bar.vecMenuShownAtDeactivation.empty()) << test.name;
        } else {
            EXPECT_EQ(CQMXPPopupMenu::GetActiveMenu(), nullptr) << test.name;
            EXPECT_FALSE(::IsWindow(bar.hwndMenu)) << test.name;
            // The bar leaves its keyboard mode while its menu still shows.
            ASSERT_FALSE(bar.vecMenuShownAtDeactivation.empty()) << test.name;
            // The first deactivation saw the menu still open, including the case where the bar
            // then closes the menu itself.
            EXPECT_TRUE(bar.vecMenuShownAtDeactivation.front()) << test.name;
        }
        CloseAllPopups();
        bar.DestroyWindow();
    }
}

TEST_F(PopupMenuTest, TheMenuDelayComesFromTheDesktopSettings) {
    // The user's own desktop value is read first and written back afterwards.
    const wchar_t kKey[] = L"Control Panel\\Desktop";
    wchar_t szSaved[32] = {0};
    DWORD cbSaved = sizeof(szSaved);
    const bool bHadValue = ::RegGetValueW(HKEY_CURRENT_USER, kKey, L"MenuShowDelay", RRF_RT_REG_SZ, nullptr, szSaved,
                                          &cbSaved) == ERROR_SUCCESS;
    struct Case {
        const wchar_t* value;
        int expected;
    };
    // 9999 and -1 both read as 5000, 120 is kept, and no value gives 500. The missing case comes
    // last, so when there was no value to begin with, the test ends with none, as it found it.
    for (const Case& c : {Case{L"9999", 5000}, Case{L"-1", 5000}, Case{L"120", 120}, Case{nullptr, 500}}) {
        if (c.value != nullptr)
            ::RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"MenuShowDelay", REG_SZ, c.value,
                              static_cast<DWORD>((wcslen(c.value) + 1) * sizeof(wchar_t)));
        else
            ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"MenuShowDelay");
        CQMXPPopupMenuBar::ReadPopupTimerDelay();
        EXPECT_EQ(CQMXPPopupMenuBar::m_uiPopupTimerDelay, c.expected) << (c.value ? c.value : L"missing");
    }
    if (bHadValue)
        ::RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"MenuShowDelay", REG_SZ, szSaved, cbSaved);

    // A delay of 0 still closes a sub-menu the mouse left.
    CQMXPPopupMenuBar::m_uiPopupTimerDelay = 0;
    CQMXPPopupMenu* pPopup = OpenPopup(MakeMenu({{0, L"&Sub", {{30002, L"&Inner"}}}, {30003, L"&Last"}}), CPoint(100, 100));
    ASSERT_NE(pPopup, nullptr);
    pPopup->SendMessage(WM_KEYDOWN, VK_HOME);
    pPopup->SendMessage(WM_KEYDOWN, VK_RIGHT);
    ASSERT_NE(CQMXPPopupMenu::GetActiveMenu(), pPopup);
    CQMXPPopupMenuBar* pBar = pPopup->GetMenuBar();
    const CPoint ptLast = pBar->GetButton(1)->GetRect().CenterPoint();
    pBar->m_bPointerResting = FALSE;
    pBar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(ptLast.x, ptLast.y));
    // The sub-menu must close, and the parent must become active again, within one second.
    EXPECT_TRUE(classlib_test::PumpUntil([&] { return CQMXPPopupMenu::GetActiveMenu() == pPopup; }, 1000));
    // Puts the delay back to what the desktop setting gives.
    CQMXPPopupMenuBar::ReadPopupTimerDelay();
}

// A bar whose row height is 0 once the test says so.
class CFlatRowsBar : public CQMXPPopupMenuBar {
public:
    // Falls back to the base row height until m_bFlat is set.
    int GetRowHeight() const override { return m_bFlat ? 0 : CQMXPPopupMenuBar::GetRowHeight(); }
    BOOL m_bFlat = FALSE;
};
class CFlatRowsPopup : public CQMXPPopupMenu {
public:
    // Returns m_bar, so this popup's items sit on a CFlatRowsBar.
    CQMXPPopupMenuBar* GetMenuBar() override { return &m_bar; }
    CFlatRowsBar m_bar;
};

TEST_F(PopupMenuTest, ScrollingByKeysSurvivesRowsWithoutHeight) {
    std::vector<MenuItem> items;
    for (UINT id = 30001; id < 30081; ++id)
        items.push_back({id, L"Item"});
    auto* pPopup = new CFlatRowsPopup;
    // Eighty items make the popup scroll.
    ASSERT_TRUE(pPopup->Create(m_pFrame, 100, 100, MakeMenu(items)));
    ASSERT_TRUE(pPopup->bScrollable);
    // Rows turn flat only after creation, so the popup was laid out with real row heights.
    pPopup->m_bar.m_bFlat = TRUE;
    pPopup->SendMessage(WM_KEYDOWN, VK_END);
    // With rows of no height, End leaves the offset at 0 yet still selects the last item, 30080.
    EXPECT_EQ(pPopup->m_bar.GetOffset(), 0);
    EXPECT_EQ(pPopup->GetSelItem()->m_nID, 30080u);
}

TEST_F(PopupMenuTest, EachAnimationEndsWithTheItemsShown) {
    for (const int nAnimation : {QMXP_ANIMATION_UNFOLD, QMXP_ANIMATION_SLIDE, QMXP_ANIMATION_FADE}) {
        CQMXPPopupMenu::animationType = nAnimation;
        CQMXPPopupMenu* pPopup = OpenPopup(MakeMenu({{30001, L"&One"}, {30002, L"&Two"}, {30003, L"T&hree"}}), CPoint(100, 100));
        ASSERT_NE(pPopup, nullptr);
        // The items stay hidden while the animation runs and show once it has finished, within two
        // seconds.
        EXPECT_FALSE(pPopup->GetMenuBar()->IsWindowVisible()) << nAnimation;
        EXPECT_TRUE(classlib_test::PumpUntil([&] { return pPopup->bAnimationFinished != FALSE; }, 2000)) << nAnimation;
        EXPECT_TRUE(pPopup->GetMenuBar()->IsWindowVisible()) << nAnimation;
        CloseAllPopups();
    }
    // Back to none for the rest of the test; TearDown restores the saved type.
    CQMXPPopupMenu::animationType = QMXP_ANIMATION_NONE;
}

TEST_F(PopupMenuTest, ARightClickOnAPaneTakesTheOpenMenusShadowAgain) {
    CQMXPPopupMenu::bMenuShadows = TRUE;
    CQMXPDockingControlBar pane;
    ASSERT_TRUE(pane.Create(L"Pane", m_pFrame, CRect(0, 0, 220, 300), TRUE, 0xE900,
                            WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0, QMXP_CBRS_FLOAT | QMXP_CBRS_CLOSE));
    pane.EnableDocking(0xF000);
    m_pFrame->DockControlBar(&pane, AFX_IDW_DOCKBAR_LEFT);
    m_pFrame->RecalcLayout();
    Pump();
    CRect rectPane;
    pane.GetWindowRect(&rectPane);
    CQMXPPopupMenu* pPopup = OpenPopup(MakeMenu({{ID_MENUTEST_FIRST, L"&Open"}, {ID_MENUTEST_FIRST + 1, L"&Close"}}),
                                       rectPane.TopLeft() + CSize(30, 40));
    ASSERT_NE(pPopup, nullptr);
    Pump();
    const int d = pPopup->shadowDepth;
    // A palette screen draws no shadow (the depth test of the screens above).
    if (d == 0) {
        EXPECT_LE(globalData.bitsPerPixel, 8);
        CloseAllPopups();
        return;
    }
    CRect rectClient;
    pPopup->GetClientRect(&rectClient);
    // Takes the shadow strips off the client area: a 4-pixel shadow removes 4 pixels from the
    // right and 4 from the bottom.
    rectClient.DeflateRect(0, 0, d, d);
    // A stale right shadow: pure magenta, as no screen under the menu shows.
    const COLORREF clrStale = RGB(255, 0, 255);
    {
        CClientDC dcPopup(pPopup);
        CDC dcMem;
        dcMem.CreateCompatibleDC(&dcPopup);
        // The saved right shadow is replaced by a magenta bitmap d wide and as tall as the menu
        // plus the shadow.
        pPopup->bmpShadowRight.DeleteObject();
        pPopup->bmpShadowRight.CreateCompatibleBitmap(&dcPopup, d, rectClient.Height() + d);
        CBitmap* pOld = dcMem.SelectObject(&pPopup->bmpShadowRight);
        dcMem.FillSolidRect(0, 0, d, rectClient.Height() + d, clrStale);
        dcMem.SelectObject(pOld);
    }
    // Halfway across the right strip at the menu's middle height: for a d of 4, two pixels right
    // of the menu.
    const CPoint ptShadow(rectClient.right + d / 2, rectClient.CenterPoint().y);
    auto shadowPixel = [&] {
        CClientDC dc(pPopup);
        return dc.GetPixel(ptShadow);
    };
    pPopup->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // A precondition: the redraw paints the stored bitmap.
    ASSERT_EQ(shadowPixel(), clrStale);
    const CPoint ptClick(20, 200);
    pane.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(ptClick.x, ptClick.y));
    // Taken again from what the menu's window shows there, and darkened anew:
    // the saved picture is no longer drawn as it was.
    const COLORREF clrShadow = shadowPixel();
    EXPECT_NE(clrShadow, clrStale);
    EXPECT_LT(GetRValue(clrShadow), 255);
    EXPECT_EQ(CWnd::GetFocus(), &pane);
    CloseAllPopups();
    pane.DestroyWindow();
}

TEST_F(PopupMenuTest, TheFrameOverrideOwnsPopupMenusWhileItIsSet) {
    CDockTestFrame* pOther = MakeFrame(200, 100);
    ASSERT_NE(pOther, nullptr);
    // Owned by the test's frame as long as no override is set.
    CQMXPPopupMenu* pPopup = OpenPopup(MakeMenu({{ID_MENUTEST_FIRST, L"&Open"}}), CPoint(100, 100));
    ASSERT_NE(pPopup, nullptr);
    EXPECT_EQ(pPopup->GetOwnerFrame(), m_pFrame);
    // While the override is set, it is what GetOwnerFrame returns; once cleared, the test's frame
    // is returned again.
    qmxTopLevelFrameOverride = pOther;
    EXPECT_EQ(pPopup->GetOwnerFrame(), pOther);
    qmxTopLevelFrameOverride = nullptr;
    EXPECT_EQ(pPopup->GetOwnerFrame(), m_pFrame);
    CloseAllPopups();
    pOther->DestroyWindow();
}

// The last menu gone, the keyboard goes back to the tool bar that opened it
// when the focus went elsewhere meanwhile; a command chosen from the menu
// leaves the focus with the window that had it before the bar took it.
TEST_F(PopupMenuTest, TheLastMenuGoneGivesTheFocusBackToItsToolBar) {
    CMenuButtonBar bar;
    ASSERT_TRUE(bar.Make(m_pFrame, MakeMenu({{ID_MENUTEST_FIRST, L"&Open"}})));
    m_pFrame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    m_pFrame->RecalcLayout();
    // The frame is made active and the MDI client gets the focus, which the bar must later hand
    // back.
    m_pFrame->SetActiveWindow();
    CWnd* pClient = CWnd::FromHandle(m_pFrame->m_hWndMDIClient);
    pClient->SetFocus();
    Pump();
    ASSERT_EQ(CWnd::GetFocus(), pClient);

    CQMXPPopupMenu* pPopup = bar.Open();
    ASSERT_NE(pPopup, nullptr);
    EXPECT_EQ(CWnd::GetFocus(), &bar) << "the bar takes the keyboard while its menu is open";
    // The focus moves away while the menu is open, yet closing that last menu hands the keyboard
    // back to the bar.
    pClient->SetFocus();
    pPopup->SendMessage(WM_CLOSE);
    EXPECT_EQ(CQMXPPopupMenu::GetActiveMenu(), nullptr);
    EXPECT_EQ(CWnd::GetFocus(), &bar);

    // The client is focused again before the menu opens; choosing an item this time leaves the
    // focus with the client.
    pClient->SetFocus();
    pPopup = bar.Open();
    ASSERT_NE(pPopup, nullptr);
    CQMXPPopupMenuBar* pItems = pPopup->GetMenuBar();
    const CPoint ptItem = pItems->GetButton(0)->GetRect().CenterPoint();
    pItems->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptItem.x, ptItem.y));
    pItems->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(ptItem.x, ptItem.y));
    Pump();
    EXPECT_EQ(LoggedCommands(), (std::vector<UINT>{ID_MENUTEST_FIRST}));
    EXPECT_EQ(CQMXPPopupMenu::GetActiveMenu(), nullptr);
    EXPECT_EQ(CWnd::GetFocus(), pClient);
    bar.DestroyWindow();
}

TEST(PopupMenuBarTest, AnEmptyBarMeasures52By22) {
    CQMXPPopupMenuBar bar;
    EXPECT_EQ(bar.CalcSize(TRUE), CSize(52, 22));
}

// Run on both displays: a palette screen shows no menu shadow and no fading.
TEST(ScreenDepthTest, PopupMenusHaveNoShadowAndNoFadeOnPalettes) {
    const bool bPalette = globalData.bitsPerPixel <= 8;
    const int nSaved = CQMXPPopupMenu::animationType;
    CQMXPPopupMenu::animationType = QMXP_ANIMATION_FADE;
    CQMXPPopupMenu::bMenuShadows = TRUE;
    // Built with fade and shadows requested. On a palette screen the popup has no shadow depth and
    // turns the shared animation type to none.
    CQMXPPopupMenu popup;
    EXPECT_EQ(popup.shadowDepth, bPalette ? 0 : CQMXPVisualManager::GetInstance()->menuShadowDepth);
    EXPECT_EQ(CQMXPPopupMenu::animationType, bPalette ? QMXP_ANIMATION_NONE : QMXP_ANIMATION_FADE);
    CQMXPPopupMenu::animationType = nSaved;
}

}  // namespace
