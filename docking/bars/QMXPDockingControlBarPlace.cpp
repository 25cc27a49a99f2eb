// CQMXPDockingControlBar: where a pane goes. The decision while a floating
// pane is dragged, docking at a frame edge with a slider of its own or
// beside another pane in its container, taking a floating group in, going
// back to the recent place, and leaving a place.
#include "docking/bars/QMXPBarContainer.h"
#include "docking/bars/QMXPBarContainerManager.h"
#include "docking/bars/QMXPBaseTabWnd.h"
#include "docking/bars/QMXPBaseTabbedBar.h"
#include "docking/bars/QMXPDockManager.h"
#include "docking/bars/QMXPDockingControlBar.h"
#include "docking/bars/QMXPGlobalUtils.h"
#include "docking/bars/QMXPLibraryGlobals.h"
#include "docking/bars/QMXPSlider.h"
#include "docking/frames/QMXPMiniFrameWnd.h"
#include "docking/frames/QMXPMultiMiniFrameWnd.h"
#include "docking/toolbars/QMXPGlobalData.h"

namespace {

BOOL IsCtrlDown() { return ::GetKeyState(VK_CONTROL) < 0; }

}  // namespace

// Makes a new slider on the dock site, square at the default width until layout sizes it. Its
// style is vertical when the alignment has any bit of 0x5000 set and horizontal otherwise. If
// window creation fails, the object is freed and null is returned, so every caller must check the
// result before storing its HWND.
CQMXPSlider* CQMXPDockingControlBar::CreateDefaultSlider(DWORD dwAlignment, CWnd* pDockSite) {
    auto* pSlider = new CQMXPSlider(TRUE, pDockSite);
    const int w = CQMXPSlider::GetDefaultWidth();
    const DWORD dwStyle = WS_VISIBLE | ((dwAlignment & 0x5000) != 0 ? QMXP_SS_VERT : QMXP_SS_HORZ);
    if (!pSlider->CreateEx(0, dwStyle, CRect(0, 0, w, w), pDockSite, static_cast<UINT>(-1))) {
        delete pSlider;
        return nullptr;
    }
    // Only the CBRS_ALIGN_ANY bits reach the slider, so other flags in dwAlignment are dropped
    // here.
    pSlider->SetCurrentAlignment(dwAlignment & CBRS_ALIGN_ANY);
    return pSlider;
}

// The decision while dragged ------------------------------------------------------------

int CQMXPDockingControlBar::GetDockingStatus(CPoint point, int nSensitivity) {
    // The tab strips are read first because an empty rect from GetTabArea fails PtInRect and has
    // zero height. A pane with no strips therefore adds nothing to the zone arithmetic below.
    CRect rectTabTop;
    CRect rectTabBottom;
    GetTabArea(rectTabTop, rectTabBottom);
    // Over the caption or a tab strip a pane is taken as a tab where panes
    // may be attached; otherwise its caption is one of its edges.
    if ((CanBeAttached() && HitTest(point, TRUE) == HTCAPTION) || rectTabTop.PtInRect(point) ||
        rectTabBottom.PtInRect(point))
        return QMXP_CS_DELAY_DOCK_TO_TAB;
    CRect rect;
    GetWindowRect(&rect);
    // The inner zone drops the caption and both strips, then shrinks by the sensitivity on every
    // side. For example, a 200x300 window with a 20-pixel caption, no tabs and sensitivity 5
    // leaves a 190x270 zone. A point inside that zone gives QMXP_CS_NOTHING; a point in the band
    // around it, or outside the window, gives QMXP_CS_DELAY_DOCK.
    rect.top += GetCaptionHeight() + rectTabTop.Height();
    rect.bottom -= rectTabBottom.Height();
    rect.DeflateRect(nSensitivity, nSensitivity);
    return rect.PtInRect(point) ? QMXP_CS_NOTHING : QMXP_CS_DELAY_DOCK;
}

BOOL CQMXPDockingControlBar::IsChangeState(int nOffset, CQMXPBaseControlBar** ppTargetBar) {
    *ppTargetBar = nullptr;
    // The out pointer is cleared first, so a caller sees null whenever no dock manager is found.
    // The query uses the live cursor position rather than a passed point.
    CQMXPDockManager* pDockManager = FrameDockManager();
    if (pDockManager == nullptr)
        return QMXP_CS_NOTHING;
    return pDockManager->QueryDockStatus(QMXPGetCursorPos(), nOffset, GetEnabledAlignment(), ppTargetBar, this, this);
}

// Decides where a dragged pane lands. bDone starts FALSE and is set only by the branches that try
// to dock. The return is the pane that carries on: this pane when it joins a multi-pane floating
// frame, the result of AttachToTabWnd for a tab, or null. Pointing at itself or holding Control
// leaves the pane floating.
CQMXPBaseControlBar* CQMXPDockingControlBar::DropTargetFromPoint(BOOL& bDone) {
    bDone = FALSE;
    CQMXPBaseControlBar* pTarget = nullptr;
    const int nStatus = IsChangeState(m_nDockingSensitivity, &pTarget);
    if (pTarget == this || IsCtrlDown())
        return nullptr;
    auto* pTargetPane = DYNAMIC_DOWNCAST(CQMXPDockingControlBar, pTarget);
    // For an edge drop onto a pane floating in a multi-pane frame, this pane joins that frame only
    // if its own style has QMXP_CBRS_FLOAT_MULTI. Otherwise it docks beside the target through
    // DockControlBar.
    if (nStatus == QMXP_CS_DELAY_DOCK) {
        CQMXPMiniFrameWnd* pTargetFrame = pTargetPane != nullptr ? pTargetPane->GetParentMiniFrame(TRUE) : nullptr;
        auto* pMultiFrame = DYNAMIC_DOWNCAST(CQMXPMultiMiniFrameWnd, pTargetFrame);
        if (pMultiFrame != nullptr) {
            if (!(GetBarStyle() & QMXP_CBRS_FLOAT_MULTI))
                return nullptr;
            bDone = !pMultiFrame->DockControlBarToMiniFrame(this);
            return this;
        }
        // Null is returned here even when docking succeeds, so the caller learns the outcome only
        // from bDone.
        bDone = DockControlBar(pTarget, nullptr, QMXP_DM_STANDARD);
        return nullptr;
    }
    // A pane is only taken out of its place once it can join the target.
    if (nStatus == QMXP_CS_DELAY_DOCK_TO_TAB && pTargetPane != nullptr && pTargetPane->CanAcceptBar(this) &&
        CanBeAttached() && pTargetPane->CanBeAttached()) {
        // The pane is undocked with delay, so no layout pass runs until AttachToTabWnd has placed
        // it.
        UndockControlBar(FALSE);
        CQMXPDockingControlBar* pResult = AttachToTabWnd(pTargetPane, QMXP_DM_STANDARD, TRUE, nullptr);
        bDone = pResult != nullptr;
        return pResult;
    }
    return nullptr;
}

// Docking --------------------------------------------------------------------------------

BOOL CQMXPDockingControlBar::Dock(CQMXPBaseControlBar* pDockBar, LPCRECT lpRect, int dockMethod) {
    // A target that will not take this pane, or a rect dock with no rect, is refused before any
    // state changes.
    if ((pDockBar != nullptr && !pDockBar->CanAcceptBar(this)) || (dockMethod == QMXP_DM_RECT && lpRect == nullptr))
        return FALSE;
    m_bPrepareToFloat = FALSE;
    // Double-click and method 3 go back to the recent place. There lpRect overrides the stored
    // rect only when the pane ends up docked to a frame edge.
    if (dockMethod == QMXP_DM_DBL_CLICK || dockMethod == 3)
        return DockToRecentPlace(lpRect, dockMethod);
    auto* pTarget = DYNAMIC_DOWNCAST(CQMXPDockingControlBar, pDockBar);
    // Mouse and standard docks read the cursor at this moment. With no target, the dock manager
    // must find the point near a frame edge; that check also reports whether it is the outer edge.
    if (dockMethod == QMXP_DM_MOUSE || dockMethod == QMXP_DM_STANDARD) {
        const CPoint pt = QMXPGetCursorPos();
        DWORD dwAlignment = 0;
        if (pDockBar == nullptr) {
            BOOL bOuterEdge = FALSE;
            CQMXPDockManager* pDockManager = FrameDockManager();
            if (pDockManager == nullptr || !pDockManager->IsPointNearDockBar(pt, dwAlignment, bOuterEdge))
                return FALSE;
            return DockToFrameWindow(dwAlignment, nullptr, 1, nullptr, -1, bOuterEdge);
        }
        // Beside a pane, CheckAlignment derives the side from the cursor within
        // m_nDockingSensitivity of the target. A point near no side fails the dock.
        if (pTarget != nullptr &&
            qmxGlobalUtils.CheckAlignment(pt, pTarget, m_nDockingSensitivity, FALSE, dwAlignment, CBRS_ALIGN_ANY))
            return DockToWindow(pTarget, dwAlignment, nullptr);
        return FALSE;
    }
    // Any other method needs both a pane target and a rect. Alignment 0 is then passed, so the
    // rect alone places the pane.
    if (pTarget != nullptr && lpRect != nullptr)
        return DockToWindow(pTarget, 0, lpRect);
    return FALSE;
}

// The pane is hidden while it is moved to the owner frame, and every path shows it again before
// returning. The places are tried in order: the tab group in the recent info, then a frame edge
// when no recent slider is left, then the recent slider.
BOOL CQMXPDockingControlBar::DockToRecentPlace(LPCRECT lpRect, int dockMethod) {
    CQMXPRecentDockInfo& info = m_recentDockInfo;
    ShowWindow(SW_HIDE);
    ChangeParent(QMXFindOwnerFrame(this), dockMethod);
    SetCurrentAlignment(info.m_dwRecentAlignmentToFrame & CBRS_ALIGN_ANY);
    CQMXPSlider* pRecentSlider = info.GetRecentDefaultSlider();
    // Moving to the recent slider first takes the pane off a different current slider, so it is
    // not left listed by both.
    if (pRecentSlider != nullptr) {
        CQMXPSlider* pSlider = GetDefaultSlider();
        if (pSlider != nullptr && pSlider != pRecentSlider)
            pSlider->RemoveControlBar(this);
        m_hDefaultSlider = pRecentSlider->GetSafeHwnd();
    }
    // A place where another pane now stands is joined as a tab.
    CQMXPBarContainer* pTabContainer = info.GetRecentTabContainer(TRUE);
    // IsLive guards against a container freed after the info was stored. m_bIsRecentLeftBar picks
    // which side of the container held this pane.
    if (pTabContainer != nullptr && CQMXPBarContainer::IsLive(pTabContainer)) {
        CQMXPDockingControlBar* pHolder = info.m_recentSliderInfo.m_bIsRecentLeftBar ? pTabContainer->m_pBarLeftTop
                                                                                      : pTabContainer->m_pBarRightBottom;
        if (pHolder != nullptr && AttachToTabWnd(pHolder, QMXP_DM_DBL_CLICK, TRUE, nullptr) != nullptr) {
            ShowWindow(SW_SHOW);
            AdjustDockingLayout();
            return TRUE;
        }
    }
    // With no recent slider, the pane gets a fresh slider at the recorded frame side. It is sized
    // by lpRect, or else by the stored docked rect.
    if (pRecentSlider == nullptr) {
        ShowWindow(SW_SHOW);
        return DockToFrameWindow(info.m_dwRecentAlignmentToFrame & CBRS_ALIGN_ANY,
                                 lpRect != nullptr ? lpRect : &info.m_recentSliderInfo.m_rectDockedRect, 1, nullptr,
                                 -1, FALSE);
    }
    ShowCaption(TRUE);
    // If insertion next to the recent slider in the dock list fails, the pane is appended to the
    // list instead.
    if (!InsertControlBar(this, pRecentSlider, FALSE))
        AddControlBar(this);
    ShowWindow(SW_SHOW);
    // The slider returns the bar whose layout must be redone, which need not be this pane. A null
    // result fails the call after the pane is already shown.
    CQMXPDockingControlBar* pResult = pRecentSlider->AddRecentControlBar(this);
    if (pResult == nullptr)
        return FALSE;
    pResult->AdjustDockingLayout();
    return TRUE;
}

// Only dwAlignment, lpRect and bOuterEdge are used; the unnamed parameters are ignored. The pane
// gets a slider of its own at that frame side.
BOOL CQMXPDockingControlBar::DockToFrameWindow(DWORD dwAlignment, LPCRECT lpRect, DWORD, CQMXPBaseControlBar*, int,
                                               BOOL bOuterEdge) {
    const DWORD dwSide = dwAlignment & CBRS_ALIGN_ANY;
    ChangeParent(QMXFindOwnerFrame(this), 0);
    // A pane still on a slider leaves it with delay, so layout is recomputed once, at the end.
    if (GetDefaultSlider() != nullptr)
        UndockControlBar(FALSE);
    CFrameWnd* pDockSite = GetDockSiteFrameWnd();
    CQMXPSlider* pSlider = pDockSite != nullptr ? CreateDefaultSlider(dwSide, pDockSite) : nullptr;
    // Without a dock site or a slider window, the pane is shown where it stands and the dock
    // fails.
    if (pSlider == nullptr) {
        ShowWindow(SW_SHOW);
        return FALSE;
    }
    m_hDefaultSlider = pSlider->GetSafeHwnd();
    CQMXPDockManager* pDockManager = DockManagerOfSite();
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    // The manager may shrink the pane to fit the side. Only the new size is applied; the position
    // is left to layout.
    if (pDockManager != nullptr && pDockManager->LimitDockedRect(rectWindow, dwSide))
        CWnd::SetWindowPos(nullptr, 0, 0, rectWindow.Width(), rectWindow.Height(), SWP_NOMOVE | SWP_NOZORDER);
    pSlider->AddControlBar(this);
    // For an inner dock, the pane and then its slider are appended to this pane's list. For an
    // outer-edge dock, the slider and then the pane are added through the manager with the last
    // flag set.
    if (!bOuterEdge) {
        AddControlBar(this);
        AddControlBar(pSlider);
    } else if (pDockManager != nullptr) {
        pDockManager->AddControlBar(pSlider, FALSE, FALSE, TRUE);
        pDockManager->AddControlBar(this, FALSE, FALSE, TRUE);
    }
    SetCurrentAlignment(dwSide);
    pSlider->SetCurrentAlignment(dwSide);
    // DockToRecentPlace reads this recorded side when no recent slider remains.
    m_recentDockInfo.m_dwRecentAlignmentToFrame = dwSide;
    ShowCaption(TRUE);
    // lpRect sets only the size. SWP_FRAMECHANGED makes the caption turned on above take effect in
    // the non-client area.
    if (lpRect != nullptr) {
        const CRect rect(lpRect);
        CWnd::SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(),
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    AdjustDockingLayout();
    return TRUE;
}

// Docks beside a pane by sharing that pane's slider. A target without a slider fails the call, and
// this pane is only shown.
BOOL CQMXPDockingControlBar::DockToWindow(CQMXPDockingControlBar* pTargetWindow, DWORD dwAlignment, LPCRECT lpRect) {
    CQMXPSlider* pSlider = pTargetWindow != nullptr ? pTargetWindow->GetDefaultSlider() : nullptr;
    if (pSlider == nullptr) {
        ShowWindow(SW_SHOW);
        return FALSE;
    }
    if (GetDefaultSlider() != nullptr)
        UndockControlBar(FALSE);
    ChangeParent(QMXFindOwnerFrame(this), 0);
    if (!pSlider->InsertControlBar(this, pTargetWindow, dwAlignment, lpRect))
        return FALSE;
    // The pane is listed next to the target in the dock list, matching its new place on the
    // slider.
    InsertControlBar(this, pTargetWindow, TRUE);
    m_hDefaultSlider = pSlider->GetSafeHwnd();
    // The pane's alignment follows the slider's rather than dwAlignment.
    SetCurrentAlignment(pSlider->GetCurrentAlignment());
    ShowCaption(TRUE);
    // Passing only flags shows the window and recomputes its frame without moving or sizing it.
    CWnd::SetWindowPos(nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_FRAMECHANGED |
                           SWP_SHOWWINDOW);
    AdjustDockingLayout();
    return TRUE;
}

// Moves every visible pane of another container manager onto this pane's slider. Each pane is
// listed next to this one, leaves any different old slider, and takes the shared slider and this
// pane's side. The slider then merges the container at dwAlignment. The last parameter is ignored.
BOOL CQMXPDockingControlBar::DockContainer(CQMXPBarContainerManager& barContainerManager, DWORD dwAlignment,
                                           int) {
    CQMXPSlider* pSlider = GetDefaultSlider();
    if (pSlider == nullptr)
        return FALSE;
    CObList lstBars;
    barContainerManager.CollectVisible(lstBars, nullptr);
    for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CQMXPDockingControlBar*>(lstBars.GetNext(pos));
        InsertControlBar(pBar, this, TRUE);
        CQMXPSlider* pOld = pBar->GetDefaultSlider();
        if (pOld != nullptr && pOld != pSlider)
            pOld->RemoveControlBar(pBar);
        pBar->SetDefaultSlider(pSlider->GetSafeHwnd());
        pBar->SetCurrentAlignment(GetCurrentAlignment());
    }
    return pSlider->AddContainerManager(this, dwAlignment, barContainerManager, TRUE);
}

// Joins this pane to the target as a tab. It returns this pane when its tab was added and the
// tabbed bar otherwise. Null comes only from the early exits, before any group is made. When
// ppTabbedControlBar is given, it receives the group.
CQMXPDockingControlBar* CQMXPDockingControlBar::AttachToTabWnd(CQMXPDockingControlBar* pTarget, int dockMethod,
                                                               BOOL bSetActive,
                                                               CQMXPDockingControlBar** ppTabbedControlBar) {
    if (ppTabbedControlBar != nullptr)
        *ppTabbedControlBar = nullptr;
    if (pTarget == nullptr || pTarget == this || !pTarget->CanBeAttached() || !CanBeAttached())
        return nullptr;
    // The target's group: the target itself, the tabbed bar that holds it, or a new one round it.
    auto* pTabbedBar = DYNAMIC_DOWNCAST(CQMXPBaseTabbedBar, pTarget);
    if (pTabbedBar == nullptr) {
        HWND hWndTab = nullptr;
        CQMXPBaseTabWnd* pTargetTabWnd = pTarget->GetParentTabWnd(hWndTab);
        if (pTargetTabWnd != nullptr)
            pTabbedBar = DYNAMIC_DOWNCAST(CQMXPBaseTabbedBar, pTargetTabWnd->GetParent());
    }
    BOOL bNewBar = FALSE;
    CRect rectTarget(0, 0, 0, 0);
    // A new group takes the target's place. The target's recent info is stored first, and its rect
    // is converted to parent client coordinates so the group can be moved onto the same spot
    // afterwards.
    if (pTabbedBar == nullptr) {
        pTarget->StoreRecentDockInfo();
        pTarget->GetWindowRect(&rectTarget);
        if (pTarget->GetParent() != nullptr)
            pTarget->GetParent()->ScreenToClient(&rectTarget);
        pTabbedBar = DYNAMIC_DOWNCAST(CQMXPBaseTabbedBar, pTarget->CreateTabbedControlBar());
        if (pTabbedBar == nullptr)
            return nullptr;
        // The group is listed next to the target before it takes the target's slider place.
        InsertControlBar(pTabbedBar, pTarget, TRUE);
        if (!pTarget->ReplaceControlBar(pTabbedBar, FALSE)) {
            // The target stays where it was.
            RemoveControlBarFromDockManager(pTabbedBar, FALSE, FALSE, FALSE);
            pTabbedBar->DestroyWindow();
            return nullptr;
        }
        pTabbedBar->EnableDocking(pTarget->GetEnabledAlignment());
        pTabbedBar->SetCurrentAlignment(pTarget->GetCurrentAlignment());
        // The target leaves with delay, so layout waits until both tabs are in.
        pTarget->UndockControlBar(TRUE);
        pTabbedBar->AddTab(pTarget, TRUE, bSetActive, TRUE);
        // Each pane that becomes a tab has its own caption turned off, here for the target and
        // below for this pane.
        pTarget->ShowCaption(FALSE);
        bNewBar = TRUE;
    }
    if (ppTabbedControlBar != nullptr)
        *ppTabbedControlBar = pTabbedBar;
    ShowCaption(FALSE);
    CQMXPBaseControlBar* pDockTarget = pTabbedBar;
    OnBeforeDock(&pDockTarget, nullptr, dockMethod);
    // The old parent is kept so OnAfterChangeParent can be told where the pane came from. Those
    // after-hooks run only when the tab was really added.
    CWnd* pOldParent = GetParent();
    OnBeforeChangeParent(pTabbedBar, TRUE);
    ChangeParent(pTabbedBar, dockMethod);
    // A tabbed bar dropped here gives its tabs away and is gone after this.
    const BOOL bAdded = pTabbedBar->AddTab(this, TRUE, bSetActive, TRUE);
    if (bAdded) {
        OnAfterChangeParent(pOldParent);
        OnAfterDock(pTabbedBar, nullptr, dockMethod);
    }
    // A new group is moved onto the target's old rect once the tabs are in. Its docking layout is
    // recomputed only if this pane's tab was added.
    if (bNewBar) {
        pTabbedBar->CWnd::SetWindowPos(nullptr, rectTarget.left, rectTarget.top, rectTarget.Width(),
                                       rectTarget.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        if (bAdded)
            pTabbedBar->AdjustDockingLayout();
    }
    pTabbedBar->AdjustLayout();
    return bAdded ? this : pTabbedBar;
}

// Builds the group class named by m_pTabbedControlBarRTC as a sibling at this pane's rect, in the
// parent's client coordinates. The group keeps the 0xF000 bits of the bar style plus
// QMXP_CBRS_FLOAT_MULTI and is set to auto-destroy. It also inherits the recent floating and
// docked rects, so it returns to where the pane would.
CQMXPDockingControlBar* CQMXPDockingControlBar::CreateTabbedControlBar() {
    CWnd* pParent = GetParent();
    CObject* pObject = m_pTabbedControlBarRTC != nullptr ? m_pTabbedControlBarRTC->CreateObject() : nullptr;
    auto* pTabbedBar = DYNAMIC_DOWNCAST(CQMXPBaseTabbedBar, pObject);
    if (pTabbedBar == nullptr || pParent == nullptr) {
        delete pObject;
        return nullptr;
    }
    CRect rect;
    GetWindowRect(&rect);
    pParent->ScreenToClient(&rect);
    pTabbedBar->SetAutoDestroy(TRUE);
    const DWORD dwStyle = WS_CHILD | WS_VISIBLE | (GetBarStyle() & 0xF000) | QMXP_CBRS_FLOAT_MULTI;
    if (!pTabbedBar->Create(L"", pParent, rect, TRUE, static_cast<UINT>(-1), dwStyle, 0x20, 0xF)) {
        // A bar whose creation failed is ours to delete, its window gone or not.
        delete pTabbedBar;
        return nullptr;
    }
    CQMXPRecentDockInfo& info = pTabbedBar->GetRecentDockInfo();
    info.m_rectRecentFloatingRect = m_recentDockInfo.m_rectRecentFloatingRect;
    info.m_recentSliderInfo.m_rectDockedRect = m_recentDockInfo.m_recentSliderInfo.m_rectDockedRect;
    pTabbedBar->SetRestoredDockedRect(m_rectRestoredDocked);
    return pTabbedBar;
}

// Puts pNewBar in this pane's place. A floating pane that is not a tab is swapped inside its
// mini-frame and always succeeds. A docked pane needs a slider that accepts the swap; the new bar
// then takes that slider, and this pane leaves the dock list. bAddToManager counts only in the
// slider case.
BOOL CQMXPDockingControlBar::ReplaceControlBar(CQMXPDockingControlBar* pNewBar, BOOL bAddToManager) {
    CQMXPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE);
    if (pMiniFrame != nullptr && !IsTabbed()) {
        pMiniFrame->ReplaceControlBar(this, pNewBar);
        return TRUE;
    }
    CQMXPSlider* pSlider = GetDefaultSlider();
    if (pSlider == nullptr || !pSlider->ReplaceControlBar(this, pNewBar))
        return FALSE;
    pNewBar->SetDefaultSlider(pSlider->GetSafeHwnd());
    RemoveControlBarFromDockManager(this, FALSE, FALSE, FALSE);
    if (bAddToManager)
        AddControlBar(pNewBar);
    return TRUE;
}

// Leaving a place ---------------------------------------------------------------------------

void CQMXPDockingControlBar::StoreRecentDockInfo() {
    // The place is stored by whichever holder is found first: the tab window, the floating frame,
    // then the slider. With none of them, the info is stored empty.
    HWND hWndTab = nullptr;
    CQMXPBaseTabWnd* pTabWnd = GetParentTabWnd(hWndTab);
    if (pTabWnd != nullptr) {
        UpdateTabbedBarRecentInfo();
        return;
    }
    CQMXPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE);
    if (pMiniFrame != nullptr) {
        pMiniFrame->StoreRecentDockInfo(this);
        return;
    }
    CQMXPSlider* pSlider = GetDefaultSlider();
    if (pSlider != nullptr) {
        pSlider->StoreRecentDockInfo(this);
        return;
    }
    m_recentDockInfo.StoreDockInfo(nullptr, nullptr);
}

void CQMXPDockingControlBar::UndockControlBar(BOOL bDelay) {
    // A tab is held by its tab window, not by the floating frame of its group.
    CQMXPMiniFrameWnd* pMiniFrame = IsTabbed() ? nullptr : GetParentMiniFrame(TRUE);
    if (pMiniFrame != nullptr) {
        pMiniFrame->RemoveControlBar(this, FALSE, FALSE);
        return;
    }
    // A docked pane leaves its slider and forgets its handle before leaving the dock manager.
    CQMXPSlider* pSlider = GetDefaultSlider();
    if (pSlider != nullptr)
        pSlider->RemoveControlBar(this);
    m_hDefaultSlider = nullptr;
    // With bDelay, the manager is told not to redo layout and none is done here, so the caller
    // must adjust layout later.
    RemoveControlBarFromDockManager(this, FALSE, !bDelay, FALSE);
    if (!bDelay && !IsFloating())
        AdjustDockingLayout();
}

void CQMXPDockingControlBar::OnBeforeChangeParent(CWnd* pWndNewParent, BOOL bDelay) {
    // The pane is undocked only when it moves into a floating frame or a tab window; other new
    // parents keep its place. The base is always called with FALSE, whatever bDelay is.
    if (pWndNewParent != nullptr && (pWndNewParent->IsKindOf(RUNTIME_CLASS(CQMXPMiniFrameWnd)) ||
                                     pWndNewParent->IsKindOf(RUNTIME_CLASS(CQMXPBaseTabWnd))))
        UndockControlBar(bDelay);
    CQMXPControlBar::OnBeforeChangeParent(pWndNewParent, FALSE);
}

void CQMXPDockingControlBar::OnAfterChangeParent(CWnd* pWndOldParent) {
    CQMXPControlBar::OnAfterChangeParent(pWndOldParent);
    // Once the base has run, a pane that now sits in a floating frame is added to the global list
    // of mini-frame bars.
    if (GetParentMiniFrame(TRUE) != nullptr)
        CQMXPMiniFrameWnd::AddRemoveBarFromGlobalList(this, TRUE);
}

void CQMXPDockingControlBar::OnAfterDock(CQMXPBaseControlBar*, LPCRECT, int) {
    // Focus moves to the docked pane except while qmxRestoringDockState is set.
    if (!qmxRestoringDockState)
        SetFocus();
}
