/*
 * Tests how the window library ties objects to windows: subclassing swaps the window procedure for
 * AfxWndProc and back, and the handle map holds at most one permanent object per window. Other
 * tests check the order of the creation hooks, and destruction of whole trees and of failed
 * creations for objects that delete themselves. They also cover the parent, owner and frame
 * queries, scroll calls routed to a separate scroll-bar control, and the application's message
 * loop, whose idle time updates the windows and frees temporary objects. The counters
 * g_rawMessages, g_live and g_told are globals, so each test resets or checks them itself.
 */
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/HandleMap.h"
#include "platform/classlib/PropertySheet.h"
#include "platform/classlib/ScrollBar.h"
#include "platform/classlib/Wnd.h"

#include "TestResources.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// Counts each message RawProc receives, keyed by message number; tests clear it before the
// messages they mean to count.
std::map<UINT, int> g_rawMessages;

// WM_APP + 5 answers 55, so a test can tell that a message reached this procedure rather than a
// message map; everything else goes to DefWindowProcW, which gives 0 for WM_APP + 6.
LRESULT CALLBACK RawProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ++g_rawMessages[message];
    if (message == WM_APP + 5)
        return 55;
    return ::DefWindowProcW(hWnd, message, wParam, lParam);
}

HWND CreateRawWindow(HWND hWndParent = nullptr) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = RawProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ClassLibTestRaw";
    ::RegisterClassW(&wc);  // fails harmlessly after the first time
    // With a parent the window is a child, so it is destroyed along with that parent's tree;
    // without one it is a top-level popup.
    DWORD style = hWndParent != nullptr ? WS_CHILD : WS_POPUP;
    return ::CreateWindowExW(0, L"ClassLibTestRaw", L"raw", style, 0, 0, 50, 50, hWndParent, nullptr,
                             ::GetModuleHandleW(nullptr), nullptr);
}

// Records the order in which the library calls its hooks while subclassing and creating, and
// answers WM_APP + 6 with 66 from its map; messages the map lacks go to the window's previous
// procedure.
class CSubclassingWnd : public CWnd {
public:
    int preSubclassCalls = 0;
    std::vector<std::string> log;

    void PreSubclassWindow() override {
        ++preSubclassCalls;
        // The window exists but has had no creation message yet.
        log.push_back(m_hWnd != nullptr ? "presubclass" : "presubclass without window");
    }
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override {
        log.push_back("precreate");
        // The added WS_BORDER must show on the created window, proving that creation used the
        // CREATESTRUCTW as changed here.
        cs.style |= WS_BORDER;
        return CWnd::PreCreateWindow(cs);
    }

protected:
    afx_msg LRESULT OnMine(WPARAM, LPARAM) { return 66; }
    afx_msg BOOL OnNcCreate(LPCREATESTRUCTW cs) {
        log.push_back("nccreate");
        return CWnd::OnNcCreate(cs);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSubclassingWnd, CWnd)
    ON_MESSAGE(WM_APP + 6, OnMine)
    ON_WM_NCCREATE()
END_MESSAGE_MAP()

WNDPROC WndProcOf(HWND hWnd) { return reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hWnd, GWLP_WNDPROC)); }

}  // namespace

TEST(CWnd, SubclassingAndUnsubclassingRestoreTheWindowProcedure) {
    g_rawMessages.clear();
    HWND hWnd = CreateRawWindow();
    ASSERT_NE(nullptr, hWnd);
    WNDPROC original = WndProcOf(hWnd);

    CSubclassingWnd wnd;
    // Subclassing calls PreSubclassWindow once and installs AfxWndProc; the object becomes
    // permanent, so FromHandle returns it rather than making a temporary one.
    ASSERT_TRUE(wnd.SubclassWindow(hWnd));
    EXPECT_EQ(1, wnd.preSubclassCalls);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(AfxWndProc), WndProcOf(hWnd));
    EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(hWnd));
    EXPECT_EQ(&wnd, CWnd::FromHandle(hWnd));
    EXPECT_EQ(66, ::SendMessageW(hWnd, WM_APP + 6, 0, 0));
    EXPECT_EQ(0, g_rawMessages[WM_APP + 6]) << "handled by the map, not passed on";
    EXPECT_EQ(55, ::SendMessageW(hWnd, WM_APP + 5, 0, 0)) << "unhandled: the old procedure";
    EXPECT_EQ(1, g_rawMessages[WM_APP + 5]);

    CSubclassingWnd second;
    // The window already has a permanent object, so a second object is refused and is left without
    // a handle.
    EXPECT_FALSE(second.SubclassWindow(hWnd)) << "one object per window";
    EXPECT_EQ(nullptr, second.m_hWnd);

    EXPECT_EQ(hWnd, wnd.UnsubclassWindow());
    EXPECT_EQ(original, WndProcOf(hWnd));
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
    // Once unsubclassed, WM_APP + 6 reaches RawProc and DefWindowProcW, giving 0, and its count
    // rises from 0 to 1.
    EXPECT_EQ(0, ::SendMessageW(hWnd, WM_APP + 6, 0, 0));
    EXPECT_EQ(1, g_rawMessages[WM_APP + 6]);

    // Attached without subclassing: the object names the window, its map hears nothing.
    CSubclassingWnd attached;
    // Attach enters the object in the map but leaves RawProc as the procedure, so FromHandle finds
    // the object while its map never sees WM_APP + 6.
    ASSERT_TRUE(attached.Attach(hWnd));
    EXPECT_EQ(&attached, CWnd::FromHandle(hWnd));
    EXPECT_EQ(original, WndProcOf(hWnd));
    EXPECT_EQ(0, ::SendMessageW(hWnd, WM_APP + 6, 0, 0));
    EXPECT_EQ(hWnd, attached.Detach());
    EXPECT_TRUE(::IsWindow(hWnd));

    // Destroyed while subclassed: the old procedure sees the window's end and
    // the object lets go of it.
    ASSERT_TRUE(wnd.SubclassWindow(hWnd));
    // Cleared here so that only the messages of the destruction are counted.
    g_rawMessages.clear();
    ::DestroyWindow(hWnd);
    // Exactly one WM_NCDESTROY reaches RawProc, so the library passes the window's last message on
    // to the previous procedure before letting go of the window.
    EXPECT_EQ(1, g_rawMessages[WM_NCDESTROY]);
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
}

TEST(CWnd, CreationRunsPreCreateAndAttachesBeforeTheFirstMessage) {
    CSubclassingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"made", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr));
    // At least three entries are required; entries after the first three are not checked.
    ASSERT_GE(wnd.log.size(), 3u);
    EXPECT_EQ("precreate", wnd.log[0]);
    EXPECT_EQ("presubclass", wnd.log[1]);
    EXPECT_EQ("nccreate", wnd.log[2]);
    EXPECT_TRUE(wnd.GetStyle() & WS_BORDER);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(AfxWndProc), WndProcOf(wnd.m_hWnd));
    wnd.DestroyWindow();

    // A system class keeps its behaviour through the default processing.
    CWnd check;
    ASSERT_TRUE(check.CreateEx(0, L"BUTTON", L"check", WS_POPUP | BS_AUTOCHECKBOX, 0, 0, 40, 20, nullptr, nullptr));
    check.SendMessage(BM_SETCHECK, BST_CHECKED);
    EXPECT_EQ(BST_CHECKED, check.SendMessage(BM_GETCHECK));

    // Styles.
    EXPECT_FALSE(check.ModifyStyle(0, 0));
    EXPECT_TRUE(check.ModifyStyle(0, WS_DISABLED));
    EXPECT_TRUE(check.GetStyle() & WS_DISABLED);
    EXPECT_TRUE(check.ModifyStyleEx(0, WS_EX_TOOLWINDOW, SWP_FRAMECHANGED));
    EXPECT_TRUE(check.GetExStyle() & WS_EX_TOOLWINDOW);
    check.DestroyWindow();
}

namespace {

// g_live counts CCounted objects alive and g_told counts PostNcDestroy calls; every CCounted
// instantiation shares both.
int g_live = 0;
int g_told = 0;  // PostNcDestroy calls

// A window object of the library's kind that counts itself and deletes itself when told.
template <class Base>
struct CCounted : Base {
    CCounted() { ++g_live; }
    ~CCounted() override { --g_live; }
    // These objects live on the heap and end only here; the comma expression counts the call
    // before the object deletes itself.
    void PostNcDestroy() override { ++g_told, delete this; }
};
using CCountedWnd = CCounted<CWnd>;

// Refuses the window being made, as a hook of the system's chain may:
// installed first, it is asked after the library's own.
LRESULT CALLBACK RefuseWindow(int code, WPARAM wParam, LPARAM lParam) {
    // A nonzero result for HCBT_CREATEWND makes the system cancel the window's creation; every
    // other hook code is passed down the chain.
    return code == HCBT_CREATEWND ? 1 : ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

TEST(CWnd, NoWindowObjectOutlivesItsDestroyedTree) {
    // Counts are taken relative to the permanent map's size at the start, so windows left by other
    // tests do not matter.
    size_t permanentBefore = afxMapHWND()->GetPermanentCount();
    auto* root = new CCountedWnd;
    ASSERT_TRUE(root->CreateEx(0, nullptr, L"root", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr));
    for (int i = 0; i < 3; ++i) {
        auto* child = new CCountedWnd;
        ASSERT_TRUE(child->Create(nullptr, L"child", WS_VISIBLE, CRect(0, 0, 50, 50), root, 10 + i));
        for (int j = 0; j < 2; ++j) {
            auto* grandchild = new CCountedWnd;
            ASSERT_TRUE(grandchild->Create(nullptr, L"grandchild", 0, CRect(0, 0, 5, 5), child, 20 + j));
        }
        // A control made elsewhere and subclassed later.
        auto* subclassed = new CCountedWnd;
        ASSERT_TRUE(subclassed->SubclassWindow(CreateRawWindow(child->m_hWnd)));
    }
    // 13 = the root plus 3 × (a child, its 2 grandchildren and 1 subclassed raw window) = 1 + 3 ×
    // 4.
    EXPECT_EQ(13, g_live);
    EXPECT_EQ(permanentBefore + 13, afxMapHWND()->GetPermanentCount());

    // Destroying only the root must delete all 13 objects through PostNcDestroy and take them all
    // out of the permanent map.
    root->DestroyWindow();
    EXPECT_EQ(0, g_live);
    EXPECT_EQ(permanentBefore, afxMapHWND()->GetPermanentCount());

    // An object whose creation failed is told exactly once and names no
    // window: before it had one, refused by a hook of the system's chain
    // after the library attached it, or a dialog without its template.
    const struct {
        const char* road;
        bool refused;
        BOOL (*create)();
    } roads[] = {
        {"no such class", false,
         [] { return (new CCountedWnd)->CreateEx(0, L"NoSuchClassAnywhere", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr); }},
        {"refused", true, [] { return (new CCountedWnd)->CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr); }},
        {"no template", false, [] { return (new CCountedWnd)->CreateDlg(MAKEINTRESOURCEW(999), nullptr); }},
        {"dialog refused", true, [] { return (new CCountedWnd)->CreateDlg(MAKEINTRESOURCEW(IDD_TEST_DIALOG), nullptr); }},
        {"frame refused", true, [] { return (new CCounted<CFrameWnd>)->LoadFrame(999, WS_OVERLAPPEDWINDOW); }},
        {"sheet without pages", false, [] { return (new CCounted<CPropertySheet>)->Create(); }},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        g_told = 0;
        // The refusing hook is installed only for the roads marked refused; for the others hook
        // stays null.
        HHOOK hook = r.refused ? ::SetWindowsHookExW(WH_CBT, RefuseWindow, nullptr, ::GetCurrentThreadId()) : nullptr;
        EXPECT_FALSE(r.create());
        ::UnhookWindowsHookEx(hook);
        // Each road's object is made with new and never deleted here, so g_told of 1 together with
        // g_live of 0 shows it deleted itself exactly once.
        EXPECT_EQ(1, g_told);
        EXPECT_EQ(0, g_live);
        EXPECT_EQ(permanentBefore, afxMapHWND()->GetPermanentCount());
    }
    classlib_test::DrainMessages();
}

TEST(CWnd, ParentOwnerAndFrameQueries) {
    // An empty PostNcDestroy keeps the stack frames below from being deleted when their windows
    // are destroyed.
    class CStayFrame : public CFrameWnd {
    public:
        void PostNcDestroy() override {}
    };
    CStayFrame outer;
    ASSERT_TRUE(outer.Create(nullptr, L"outer", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 300)));
    CStayFrame inner;
    ASSERT_TRUE(inner.Create(nullptr, L"inner", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &outer));
    CWnd view;
    ASSERT_TRUE(view.Create(nullptr, L"view", WS_VISIBLE, CRect(0, 0, 100, 100), &inner, 1));
    CWnd control;
    ASSERT_TRUE(control.Create(nullptr, L"control", WS_VISIBLE, CRect(0, 0, 10, 10), &view, 2));
    CWnd popup;
    // The popup is owned by outer without being its child, which is what sets its answers below
    // apart from the control's.
    ASSERT_TRUE(popup.CreateEx(0, nullptr, L"popup", WS_POPUP, 0, 0, 10, 10, outer.m_hWnd, nullptr));

    EXPECT_EQ(&view, control.GetParent());
    // GetParentFrame skips the view and returns inner, the nearest frame above; GetTopLevelFrame
    // goes on up to outer, and outer itself has no parent frame.
    EXPECT_EQ(&inner, control.GetParentFrame());
    EXPECT_EQ(&outer, control.GetTopLevelFrame());
    EXPECT_EQ(&outer, inner.GetTopLevelFrame());
    EXPECT_EQ(&outer, outer.GetTopLevelFrame());
    EXPECT_EQ(nullptr, outer.GetParentFrame());
    EXPECT_EQ(&outer, control.GetTopLevelParent());
    // For the child control GetParentOwner climbs parents to outer; for the popup, not a child
    // window, it stops at the popup, while GetTopLevelParent and GetTopLevelOwner follow its owner
    // to outer.
    EXPECT_EQ(&outer, control.GetParentOwner());
    EXPECT_EQ(&outer, popup.GetTopLevelParent());
    EXPECT_EQ(&outer, popup.GetTopLevelOwner());
    EXPECT_EQ(&popup, popup.GetParentOwner()) << "a popup is its own parent-owner";
    EXPECT_EQ(&view, control.GetOwner());
    // SetOwner changes only the owner; the parent stays the view.
    control.SetOwner(&popup);
    EXPECT_EQ(&popup, control.GetOwner());
    EXPECT_EQ(&view, control.GetParent());
    EXPECT_TRUE(outer.IsFrameWnd());
    EXPECT_FALSE(view.IsFrameWnd());

    CWnd* noWindow = nullptr;
    EXPECT_EQ(nullptr, noWindow->GetSafeHwnd());

    popup.DestroyWindow();
    // Destroying outer destroys inner, the view and the control with it, and their objects'
    // handles are cleared.
    outer.DestroyWindow();
    EXPECT_EQ(nullptr, control.m_hWnd);
    EXPECT_EQ(nullptr, inner.m_hWnd);
    classlib_test::DrainMessages();
}

namespace {

class CScrolledWnd : public CWnd {
public:
    CScrollBar* m_pBar = nullptr;
    // The library asks this override for a separate control; only the vertical bar has one, so
    // horizontal calls use the window's own bar.
    CScrollBar* GetScrollBarCtrl(int nBar) const override { return nBar == SB_VERT ? m_pBar : nullptr; }
};

}  // namespace

TEST(CWnd, ScrollFunctionsUseTheScrollBarControlWhenThereIsOne) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr));
    CScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | SBS_VERT, CRect(180, 0, 196, 200), &parent, 101));
    CScrolledWnd wnd;
    ASSERT_TRUE(wnd.Create(nullptr, L"scrolled", WS_VSCROLL | WS_HSCROLL, CRect(0, 0, 150, 150), &parent, 1));
    wnd.m_pBar = &bar;

    // Vertical range and position go to the control, so the window's own vertical bar stays at 0.
    wnd.SetScrollRange(SB_VERT, 0, 50);
    wnd.SetScrollPos(SB_VERT, 20);
    EXPECT_EQ(20, bar.GetScrollPos());
    EXPECT_EQ(20, wnd.GetScrollPos(SB_VERT));
    EXPECT_EQ(0, ::GetScrollPos(wnd.m_hWnd, SB_VERT)) << "the window's own bar is not used";
    SCROLLINFO si = {};
    ASSERT_TRUE(wnd.GetScrollInfo(SB_VERT, &si, SIF_RANGE | SIF_POS));
    EXPECT_EQ(50, si.nMax);
    EXPECT_EQ(20, si.nPos);

    wnd.SetScrollRange(SB_HORZ, 0, 30);
    wnd.SetScrollPos(SB_HORZ, 7);
    // The horizontal position lands on the window's own bar, and the control keeps the vertical
    // position of 20.
    EXPECT_EQ(7, ::GetScrollPos(wnd.m_hWnd, SB_HORZ));
    EXPECT_EQ(20, bar.GetScrollPos());
    parent.DestroyWindow();
}

namespace {

class CIdleCountingWnd : public CWnd {
public:
    int idleUpdates = 0;
    // The loop's owner ends the loop at the first idle update that finds the
    // temporary objects deleted (by an earlier idle); until then it wakes the
    // loop for another idle a little later each time, so that the clean-up
    // after an update gets its turn however slowly the loop runs.
    bool endsLoop = false;

protected:
    afx_msg void OnIdleUpdateCmdUI() {
        ++idleUpdates;
        if (!endsLoop)
            return;
        // Only the window with endsLoop set ends the loop; the child and grandchild just count
        // their updates.
        if (afxMapHWND()->GetTemporaryCount() == 0 && afxMapHDC()->GetTemporaryCount() == 0) {
            ::PostQuitMessage(3);
        } else {
            // The wake-up delay doubles each time, capped at 1000 ms: 10, 20, 40, 80, 160, 320,
            // 640, then 1000 and on.
            SetTimer(1, m_wakeAfter);
            m_wakeAfter = std::min<UINT>(2 * m_wakeAfter, 1000);
        }
    }
    // The timer only wakes the loop so that another idle pass follows; it is killed at its first
    // tick.
    afx_msg void OnTimer(UINT_PTR nIDEvent) { KillTimer(nIDEvent); }
    DECLARE_MESSAGE_MAP()

private:
    UINT m_wakeAfter = 10;
};

BEGIN_MESSAGE_MAP(CIdleCountingWnd, CWnd)
    ON_MESSAGE_VOID(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_WM_TIMER()
END_MESSAGE_MAP()

}  // namespace

TEST(CWinThread, IdleTimeUpdatesTheWindowsAndDeletesTemporaryObjects) {
    classlib_test::CTestApp app;
    CIdleCountingWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, L"main", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    CIdleCountingWnd child;
    ASSERT_TRUE(child.Create(nullptr, L"child", WS_VISIBLE, CRect(0, 0, 50, 50), &main, 1));
    CIdleCountingWnd grandchild;
    ASSERT_TRUE(grandchild.Create(nullptr, L"grandchild", 0, CRect(0, 0, 5, 5), &child, 2));
    main.ShowWindow(SW_SHOWNA);
    app.m_pMainWnd = &main;
    main.endsLoop = true;

    // The raw child window has no permanent object, so FromHandle makes a temporary one and hands
    // out the same one while it lasts.
    HWND hRaw = CreateRawWindow(main.m_hWnd);
    CWnd* pTemp = CWnd::FromHandle(hRaw);
    ASSERT_NE(nullptr, pTemp);
    EXPECT_EQ(pTemp, CWnd::FromHandle(hRaw)) << "one temporary object per handle";
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hRaw));
    EXPECT_GE(afxMapHWND()->GetTemporaryCount(), 1u);

    // The loop ends only through an idle update that finds the temporary
    // objects gone; the watchdog ends it when idle time never does both.
    int code;
    {
        // If no idle update ends the loop within 30 s, the watchdog posts WM_QUIT with code -99,
        // so Run still returns and the code differs from 3.
        classlib_test::Watchdog watchdog(30000);
        code = app.Run();
        EXPECT_FALSE(watchdog.Fired()) << "within 30 s the loop's idle time made " << main.idleUpdates
                                       << " updates and left " << afxMapHWND()->GetTemporaryCount()
                                       << " temporary windows and " << afxMapHDC()->GetTemporaryCount()
                                       << " temporary device contexts";
    }
    // 3 is the code PostQuitMessage gave in main's idle update.
    EXPECT_EQ(3, code);
    EXPECT_GT(main.idleUpdates, 0);
    EXPECT_EQ(main.idleUpdates, child.idleUpdates);
    EXPECT_EQ(main.idleUpdates, grandchild.idleUpdates) << "the hidden grandchild is updated as well";
    EXPECT_EQ(0u, afxMapHWND()->GetTemporaryCount());
    EXPECT_EQ(0u, afxMapHDC()->GetTemporaryCount());

    // Cleared before the window goes, so the application no longer points at main when its window
    // is destroyed.
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
    classlib_test::DrainMessages();
}

TEST(CWinThread, DestroyingTheMainWindowEndsTheLoop) {
    classlib_test::CTestApp app;
    // Made with new and never deleted in the test; unlike the stack frames above, it keeps the
    // frame's own PostNcDestroy.
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, L"main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100)));
    app.m_pMainWnd = frame;
    frame->PostMessage(WM_CLOSE);  // the default processing destroys the window
    int code;
    {
        classlib_test::Watchdog watchdog(5000);
        code = app.Run();
        EXPECT_FALSE(watchdog.Fired());
    }
    // Destroying the main window ends Run with code 0 and leaves m_pMainWnd null.
    EXPECT_EQ(0, code);
    EXPECT_EQ(nullptr, app.m_pMainWnd);
}
