/*
 * Hosts docked bars as tabs of a tab window that it creates at the bottom of its client area
 * during window creation. The tab area is reported in screen coordinates through the top or bottom
 * output, depending on where the tabs sit. Closing hides the active tab, and also closes the whole
 * bar when that tab is the only visible one. Floating a tab needs at least two tabs, and detaching
 * needs at least one.
 */
#include "docking/bars/QMXPTabbedControlBar.h"

#include "docking/bars/QMXPTabWnd.h"

IMPLEMENT_SERIAL(CQMXPTabbedControlBar, CQMXPBaseTabbedBar, VERSIONABLE_SCHEMA | 2)

BEGIN_MESSAGE_MAP(CQMXPTabbedControlBar, CQMXPBaseTabbedBar)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CQMXPTabbedControlBar::CQMXPTabbedControlBar(BOOL bAutoDestroy) : CQMXPBaseTabbedBar(bAutoDestroy) {}

CQMXPTabbedControlBar::~CQMXPTabbedControlBar() = default;

int CQMXPTabbedControlBar::OnCreate(LPCREATESTRUCTW lpCreateStruct) {
    if (CQMXPBaseTabbedBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    // m_pTabWnd is cleared before the delete so no member is left pointing at a freed window;
    // returning -1 aborts creation of the bar itself.
    auto* pTabWnd = new CQMXPTabWnd;
    m_pTabWnd = pTabWnd;
    if (!pTabWnd->Create(QMXP_STYLE_3D, CRect(0, 0, lpCreateStruct->cx, lpCreateStruct->cy), this, CQMXPBaseTabWnd::kTabWndID,
                         QMXP_LOCATION_BOTTOM, FALSE)) {
        m_pTabWnd = nullptr;
        delete pTabWnd;
        return -1;
    }
    pTabWnd->SetAutoDestroyWindow(FALSE);
    pTabWnd->HideSingleTab(TRUE);
    pTabWnd->EnableWrapper(TRUE);
    return 0;
}

void CQMXPTabbedControlBar::GetTabArea(CRect& rectTabAreaTop, CRect& rectTabAreaBottom) const {
    rectTabAreaTop.SetRectEmpty();
    rectTabAreaBottom.SetRectEmpty();
    auto* pTabWnd = DYNAMIC_DOWNCAST(CQMXPTabWnd, m_pTabWnd);
    if (pTabWnd == nullptr || pTabWnd->GetSafeHwnd() == nullptr)
        return;
    // Converted from the tab window's client coordinates to screen coordinates, then written to
    // exactly one output; the other stays empty.
    CRect rect = pTabWnd->GetTabsAreaRect();
    pTabWnd->ClientToScreen(&rect);
    (IsTabLocationBottom() ? rectTabAreaBottom : rectTabAreaTop) = rect;
}

// With no tab window the location counts as bottom, which is where OnCreate puts it.
BOOL CQMXPTabbedControlBar::IsTabLocationBottom() const {
    return m_pTabWnd == nullptr || m_pTabWnd->GetLocation() == QMXP_LOCATION_BOTTOM;
}

void CQMXPTabbedControlBar::OnPressCloseButton() {
    if (m_pTabWnd == nullptr)
        return;
    const int iActive = m_pTabWnd->GetActiveTab();
    // The active tab is hidden in every case; if it is the last visible one, the docking bar's
    // close handler also runs first.
    if (m_pTabWnd->GetVisibleTabsNum() == 1)
        CQMXPDockingControlBar::OnPressCloseButton();
    m_pTabWnd->ShowTab(iActive, FALSE, TRUE, FALSE);
}

BOOL CQMXPTabbedControlBar::FloatTab(CWnd* pBar, int nTabID, int dockMethod, BOOL bHide) {
    // With 0 or 1 tab this returns FALSE without calling the base, so the bar always keeps a tab.
    if (GetTabsNum() < 2)
        return FALSE;
    return CQMXPBaseTabbedBar::FloatTab(pBar, nTabID, dockMethod, bHide);
}

BOOL CQMXPTabbedControlBar::DetachControlBar(CWnd* pBar, BOOL bHide) {
    if (GetTabsNum() == 0)
        return FALSE;
    return CQMXPBaseTabbedBar::DetachControlBar(pBar, bHide);
}
