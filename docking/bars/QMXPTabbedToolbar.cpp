/*
 * Builds a toolbar whose whole client area is a tab window holding other toolbars as tabs, so one
 * bar switches between several toolbars. CreateEx splits the given style into bar bits and window
 * bits and registers the window class, and OnCreate then makes the tab window with its tabs on
 * top. AddTab hands each toolbar to the tab window and calls AdjustLayout. AdjustLayout sizes the
 * tab window to its largest page, stretches the bar to the size CalcFixedLayout wants, and lays
 * out the enclosing mini frame or frame. OnNcDestroy deletes the tab window and clears the
 * pointer, so the destructor's delete only frees one that was never destroyed.
 */
#include "docking/bars/QMXPTabbedToolbar.h"

#include "docking/bars/QMXPGlobalUtils.h"
#include "docking/bars/QMXPTabWnd.h"
#include "docking/frames/QMXPMiniFrameWnd.h"
#include "platform/classlib/FrameWnd.h"

#include <commctrl.h>

IMPLEMENT_SERIAL(CQMXPTabbedToolbar, CQMXPToolBar, VERSIONABLE_SCHEMA | 1)

namespace {
// Side borders and left/right alignment: the tab window fills the bar.
constexpr DWORD kStrippedStyle = 0x5500;
// Bits of the style that are the bar's, not the window's.
constexpr DWORD kControlBarStyleMask = 0x0040FFFF;
}  // namespace

BEGIN_MESSAGE_MAP(CQMXPTabbedToolbar, CQMXPToolBar)
    ON_WM_CREATE()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CQMXPTabbedToolbar::CQMXPTabbedToolbar() : m_pTabWnd(nullptr) { SetBorders(0, 0, 0, 0); }

CQMXPTabbedToolbar::~CQMXPTabbedToolbar() { delete m_pTabWnd; }

BOOL CQMXPTabbedToolbar::CreateEx(CWnd* pParentWnd, DWORD dwStyle, UINT nID, DWORD dwControlBarStyle) {
    // The gripper bit is added before the stripping mask is applied.
    if (dwControlBarStyle & QMXP_CBRS_FLOAT)
        dwStyle |= QMXP_CBRS_GRIPPER;
    dwStyle &= ~kStrippedStyle;
    SetCurrentAlignment(dwStyle & CBRS_ALIGN_ANY);
    // Bar and tab common-control classes are loaded before the window is created.
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_BAR_CLASSES | ICC_TAB_CLASSES};
    ::InitCommonControlsEx(&icc);
    const CString strClass = QMXPRegisterBarClass(L"QMXToolBar");
    // Bits inside the mask are kept as bar style; only the remaining bits go to the window.
    const DWORD dwBarStyle = dwStyle & kControlBarStyleMask;
    SetBarStyle(dwBarStyle);
    if (!CQMXPControlBar::Create(strClass, dwStyle & ~kControlBarStyleMask, CRect(0, 0, 0, 0), pParentWnd, nID,
                                 dwControlBarStyle, nullptr))
        return FALSE;
    // The window's style joined the bar style on creation: the bar style is its own again.
    SetBarStyle(dwBarStyle);
    return TRUE;
}

int CQMXPTabbedToolbar::OnCreate(LPCREATESTRUCTW lpCreateStruct) {
    if (CQMXPToolBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_pTabWnd = new CQMXPTabWnd;
    // The tab window starts at the creation size; AdjustLayout resizes it later to fit its pages.
    if (!m_pTabWnd->Create(QMXP_STYLE_3D, CRect(0, 0, lpCreateStruct->cx, lpCreateStruct->cy), this, CQMXPBaseTabWnd::kTabWndID,
                           QMXP_LOCATION_TOP, FALSE)) {
        delete m_pTabWnd;
        m_pTabWnd = nullptr;
        return -1;
    }
    // Unlike the tabbed control bar, the tab strip stays shown even with a single toolbar.
    m_pTabWnd->HideSingleTab(FALSE);
    return 0;
}

void CQMXPTabbedToolbar::OnNcDestroy() {
    // The base handler runs while the tab window still exists; nulling the pointer afterwards
    // keeps the destructor from deleting it a second time.
    CQMXPToolBar::OnNcDestroy();
    delete m_pTabWnd;
    m_pTabWnd = nullptr;
}

BOOL CQMXPTabbedToolbar::AddTab(CQMXPToolBar* pNewBar, BOOL bDetachable) {
    if (m_pTabWnd == nullptr || pNewBar == nullptr)
        return FALSE;
    // The added toolbar's window text becomes its tab label, and its gripper bit is cleared.
    pNewBar->SetOwner(GetParentFrame());
    CString strLabel;
    pNewBar->GetWindowText(strLabel);
    pNewBar->SetBarStyle(pNewBar->GetBarStyle() & ~QMXP_CBRS_GRIPPER);
    m_pTabWnd->AddTab(pNewBar, strLabel, static_cast<UINT>(-1), bDetachable);
    // The new toolbar becomes the active tab and is scrolled into view; once both pointers are
    // non-null the call always returns TRUE.
    const int iLast = m_pTabWnd->GetTabsNum() - 1;
    m_pTabWnd->SetActiveTab(iLast);
    m_pTabWnd->EnsureVisible(iLast);
    AdjustLayout();
    return TRUE;
}

void CQMXPTabbedToolbar::AdjustLayout() {
    if (m_pTabWnd == nullptr || m_pTabWnd->GetSafeHwnd() == nullptr) {
        CQMXPToolBar::AdjustLayout();
        return;
    }
    // The first recalc makes the page size and tab height current; the second lays the tabs out
    // again after the resize.
    m_pTabWnd->RecalcLayout();
    const CSize sizeWindows = m_pTabWnd->GetMaxWindowSize();
    const int b = m_pTabWnd->GetTabBorderSize();
    // Example: pages up to 200x24, border 1 and tabs 20 high give a 202 x 48 tab window (24 + 20 +
    // 2 + 2).
    const int cx = sizeWindows.cx + 2 * b;
    const int cy = sizeWindows.cy + m_pTabWnd->GetTabsHeight() + 2 + 2 * b;
    m_pTabWnd->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    m_pTabWnd->RecalcLayout();

    CRect rectBar;
    GetWindowRect(&rectBar);
    const CSize sizeWanted = CalcFixedLayout(FALSE, IsHorizontal());
    // Only the length along the bar is stretched: a horizontal bar 150 wide that wants 210 gets
    // nDelta 60.
    const int nDelta = IsHorizontal() ? sizeWanted.cx - rectBar.Width() : sizeWanted.cy - rectBar.Height();
    HDWP hdwp = nullptr;
    StretchBar(nDelta, hdwp);
    UpdateFullSizeRect();

    // A floating bar resizes its mini frame to the new content; a docked bar makes its parent
    // frame lay out again.
    if (IsFloating()) {
        if (CQMXPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE))
            pMiniFrame->SizeToContent();
    } else if (CFrameWnd* pFrame = GetParentFrame()) {
        pFrame->RecalcLayout();
    }
    CQMXPControlBar::AdjustLayout();
}

CSize CQMXPTabbedToolbar::CalcFixedLayout(BOOL, BOOL bHorz) {
    // With no tab window the bar asks for zero size.
    if (m_pTabWnd == nullptr || m_pTabWnd->GetSafeHwnd() == nullptr)
        return CSize(0, 0);
    CRect rectTabs;
    m_pTabWnd->GetWindowRect(&rectTabs);
    CRect rectInside(0, 0, 0, 0);
    CalcInsideRect(rectInside, bHorz);
    // CalcInsideRect shrinks the empty rectangle to a negative size, so subtracting it adds the
    // bar's borders; for example, borders taking 4 pixels across give a width of the tabs' width
    // plus 4.
    return CSize(rectTabs.Width() - rectInside.Width(), rectTabs.Height() - rectInside.Height());
}
