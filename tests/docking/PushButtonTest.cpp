// The library's owner-drawn push buttons in a test frame: the repeated
// click of a held button, arrow keys in a group of radio buttons, and the
// drawing of every button type.
#include "MenuTestSupport.h"

#include "docking/frames/QMXPContextMenuManager.h"
#include "docking/toolbars/QMXPButton.h"
#include "docking/toolbars/QMXPMenuButton.h"
#include "platform/classlib/Menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

using namespace docking_test;

namespace {

int Clicks() { return static_cast<int>(std::count(Log().begin(), Log().end(), L"frame:HANDLED")); }

class CCountingButton : public CQMXPButton {
public:
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override {
        ++m_nDrawn;
        CQMXPButton::DrawItem(lpDrawItemStruct);
    }
    int m_nDrawn = 0;
};

// A timer of the test's own on the button, which the button never sets.
constexpr UINT_PTR kPaceTimer = 0x7E57;

// A button that notes each tick of its timers: when its handling began (on
// the clock the timers keep) and how many clicks the tick gave; the ticks of
// the test's own timer it only counts.
class CTickingButton : public CQMXPButton {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_TIMER && wParam == kPaceTimer) {
            ++nPaces;
            return 0;
        }
        if (message != WM_TIMER)
            return CQMXPButton::WindowProc(message, wParam, lParam);
        const Tick tick = {::GetTickCount(), wParam, Clicks()};
        const LRESULT lResult = CQMXPButton::WindowProc(message, wParam, lParam);
        ticks.push_back(tick);
        ticks.back().nClicks = Clicks() - tick.nClicks;
        return lResult;
    }
    struct Tick {
        DWORD dwAt;
        UINT_PTR nId;
        int nClicks;
    };
    std::vector<Tick> ticks;
    size_t nPaces = 0;
};

// A context-menu manager that notes the menus it tracks and chooses a command.
class CChoosingMenus : public CQMXPContextMenuManager {
public:
    UINT TrackPopupMenu(HMENU hmenuPopup, int x, int y, CWnd*) override {
        tracked.push_back({hmenuPopup, CPoint(x, y)});
        return 30002;
    }
    std::vector<std::pair<HMENU, CPoint>> tracked;
};

class PushButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log().clear();
        m_pFrame = MakeFrame(300, 200);
        ASSERT_NE(m_pFrame, nullptr);
        m_pFrame->ShowWindow(SW_SHOWNOACTIVATE);
    }
    void TearDown() override {
        m_pFrame->DestroyWindow();
        Pump();
    }
    CDockTestApp m_app;
    CDockTestFrame* m_pFrame = nullptr;
};

// Each tick of the repeat timer over the held button is one click, the n-th
// not before n delays (give or take the clock's grain); outside the button
// the ticks click nothing, and the release clicks once and ends the timer.
// The timer is asked for the delay as its period: a timer of the test's own
// of that period, set after it, never ticks twice without a tick of the
// button's between (a thread is handed its earliest-due timer first), however
// late a loaded machine hands them; one of a longer period falls behind.
TEST_F(PushButtonTest, AHeldButtonRepeatsItsClickOnlyOverTheButton) {
    CTickingButton button;
    ASSERT_TRUE(button.Create(L"Repeat", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 110, 40), m_pFrame,
                              ID_DOCKTEST_HANDLED));
    const DWORD dwDelay = 200, dwGrain = 30;
    button.SetAutoRepeatDelay(static_cast<int>(dwDelay));
    const LPARAM lInside = MAKELPARAM(50, 15);
    const LPARAM lOutside = MAKELPARAM(200, 100);
    const DWORD dwPressed = ::GetTickCount();
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lInside);
    EXPECT_EQ(Clicks(), 0);
    ASSERT_NE(0u, ::SetTimer(button.m_hWnd, kPaceTimer, dwDelay, nullptr));
    const size_t nPaces = 6;
    ASSERT_TRUE(classlib_test::PumpUntil([&] { return button.nPaces >= nPaces; }, 3000 + nPaces * dwDelay));
    ::KillTimer(button.m_hWnd, kPaceTimer);
    EXPECT_GE(button.ticks.size() + 1, nPaces) << "ticks of the repeat timer while the test's own ticked " << nPaces
                                               << " times";
    for (size_t i = 0; i < button.ticks.size(); ++i) {
        EXPECT_EQ(button.ticks[i].nClicks, 1) << "tick " << i;
        EXPECT_GE(button.ticks[i].dwAt - dwPressed, (i + 1) * dwDelay - dwGrain) << "tick " << i;
    }
    const int nOver = Clicks();
    EXPECT_EQ(nOver, static_cast<int>(button.ticks.size()));
    button.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, lOutside);
    const size_t nTicksOver = button.ticks.size();
    ASSERT_TRUE(classlib_test::PumpUntil([&] { return button.ticks.size() >= nTicksOver + 2; }));
    EXPECT_EQ(Clicks(), nOver);
    button.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, lInside);
    button.SendMessage(WM_LBUTTONUP, 0, lInside);
    EXPECT_EQ(Clicks(), nOver + 1);
    EXPECT_FALSE(::KillTimer(button.m_hWnd, button.ticks.back().nId)) << "the repeat timer outlived the release";
}

// The program's context-menu manager tracks a menu button's menu from the
// button's bottom-left corner; the chosen command is kept and the parent told.
TEST_F(PushButtonTest, AMenuButtonsMenuGoesThroughTheContextMenuManager) {
    CChoosingMenus menus;
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 30002, L"Choice");
    CQMXPMenuButton button;
    ASSERT_TRUE(button.Create(L"Menu", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 110, 40), m_pFrame,
                              ID_DOCKTEST_HANDLED));
    button.m_hMenu = menu.GetSafeHmenu();
    button.SendMessage(WM_KEYDOWN, VK_SPACE);
    CRect rect;
    button.GetWindowRect(&rect);
    ASSERT_EQ(menus.tracked.size(), 1u);
    EXPECT_EQ(menus.tracked[0].first, menu.GetSafeHmenu());
    EXPECT_EQ(menus.tracked[0].second, CPoint(rect.left, rect.bottom));
    EXPECT_EQ(button.m_nMenuResult, 30002);
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(PushButtonTest, ArrowKeysSkipHiddenAndDisabledRadios) {
    CQMXPButton radios[4];
    const DWORD styles[] = {WS_GROUP | WS_VISIBLE, 0, WS_DISABLED | WS_VISIBLE, WS_VISIBLE};
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(radios[i].Create(L"Radio", WS_CHILD | BS_AUTORADIOBUTTON | styles[i], CRect(10, 10 + 30 * i, 110, 35 + 30 * i),
                                     m_pFrame, 20001 + static_cast<UINT>(i)));
    radios[0].SendMessage(BM_SETCHECK, BST_CHECKED);
    struct Case {
        int iFrom;
        UINT nKey;
        int iChecked;
    };
    for (const Case& c : {Case{0, VK_DOWN, 3}, Case{3, VK_UP, 0}, Case{0, VK_RIGHT, 3}, Case{3, VK_LEFT, 0}}) {
        MSG msg = {radios[c.iFrom].GetSafeHwnd(), WM_KEYDOWN, c.nKey, 0, 0, {0, 0}};
        EXPECT_TRUE(radios[c.iFrom].PreTranslateMessage(&msg));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(radios[i].SendMessage(BM_GETCHECK), i == c.iChecked ? BST_CHECKED : BST_UNCHECKED) << i;
    }
}

TEST_F(PushButtonTest, EveryButtonTypeIsDrawnByTheLibrary) {
    const DWORD types[] = {BS_PUSHBUTTON, BS_AUTOCHECKBOX, BS_AUTORADIOBUTTON, BS_AUTO3STATE, BS_GROUPBOX};
    for (const DWORD dwType : types) {
        CCountingButton button;
        ASSERT_TRUE(button.Create(L"Type", WS_CHILD | WS_VISIBLE | dwType, CRect(10, 10, 110, 40), m_pFrame, 20001));
        EXPECT_EQ(button.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW)) << dwType;
        button.Invalidate();
        button.UpdateWindow();
        EXPECT_GT(button.m_nDrawn, 0) << dwType;
        button.DestroyWindow();
    }
}

}  // namespace
