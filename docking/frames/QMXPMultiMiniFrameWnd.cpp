/*
 * A floating frame that holds several docking panes, arranged by m_barContainerManager as a tree
 * of containers with sliders and tab groups. Adding, removing and showing panes goes through the
 * manager, and then UpdateBarCaptions and AdjustLayout bring the captions and positions up to
 * date. When a drag ends, DockFrameToTarget either merges the group into another multi frame
 * (DockMiniFrame) or, through DockFrame, docks it at an edge of the dock site in a new slider,
 * beside a target pane, or as tabs. Emptiness is handled by the QMXPMSG_CHECKEMPTYMINIFRAME
 * handler, which destroys the frame or only hides it. A roll-up timer runs while any visible pane
 * has the roll-up style. RestoreAfterLoad rebuilds the panes after a layout load.
 */
#include "docking/frames/QMXPMultiMiniFrameWnd.h"

#include "docking/bars/QMXPBarContainer.h"
#include "docking/bars/QMXPBaseTabbedBar.h"
#include "docking/bars/QMXPDockManager.h"
#include "docking/bars/QMXPDockingControlBar.h"
#include "docking/bars/QMXPGlobalUtils.h"
#include "docking/bars/QMXPLibraryGlobals.h"
#include "docking/bars/QMXPSlider.h"
#include "platform/classlib/Archive.h"

#include <vector>

IMPLEMENT_SERIAL(CQMXPMultiMiniFrameWnd, CQMXPMiniFrameWnd, VERSIONABLE_SCHEMA | 1)

BEGIN_MESSAGE_MAP(CQMXPMultiMiniFrameWnd, CQMXPMiniFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SIZING()
    ON_WM_GETMINMAXINFO()
    ON_WM_LBUTTONDBLCLK()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_REGISTERED_MESSAGE(QMXPMSG_CHECKEMPTYMINIFRAME, OnCheckEmptyMiniFrame)
END_MESSAGE_MAP()

namespace {

// The bar style bit that this file tests in HasRollUpPane to decide whether the roll-up timer
// runs.
constexpr DWORD kRollUpStyle = 0x10;

// This file casts every entry of the manager's bar list to a docking pane through this helper,
// with no type check.
CQMXPDockingControlBar* PaneOf(CObject* pObject) { return static_cast<CQMXPDockingControlBar*>(pObject); }

}  // namespace

CQMXPMultiMiniFrameWnd::CQMXPMultiMiniFrameWnd() = default;

CQMXPMultiMiniFrameWnd::~CQMXPMultiMiniFrameWnd() = default;

int CQMXPMultiMiniFrameWnd::OnCreate(LPCREATESTRUCTW lpCreateStruct) {
    if (CQMXPMiniFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The manager is tied to this window as soon as the window exists. Every pane operation below
    // goes through it.
    m_barContainerManager.Create(this, nullptr, nullptr);
    return 0;
}

// The panes -------------------------------------------------------------------------

BOOL CQMXPMultiMiniFrameWnd::CanBeDockedToBar(const CQMXPBaseControlBar* pDockBar) const {
    if (pDockBar == nullptr)
        return FALSE;
    // The result is TRUE as soon as the dock bar accepts any one pane, so a group may dock
    // wherever at least one of its panes may go.
    for (POSITION pos = m_barContainerManager.GetBars().GetHeadPosition(); pos != nullptr;) {
        if (pDockBar->CanAcceptBar(PaneOf(m_barContainerManager.GetBars().GetNext(pos))))
            return TRUE;
    }
    return FALSE;
}

void CQMXPMultiMiniFrameWnd::AddControlBar(CQMXPBaseControlBar* pWnd) {
    auto* pPane = DYNAMIC_DOWNCAST(CQMXPDockingControlBar, pWnd);
    // Only the first pane enters through here. Once the manager holds a pane, further bars are
    // ignored and only the roll-up check runs.
    if (pPane != nullptr && m_barContainerManager.IsEmpty()) {
        m_barContainerManager.AddControlBar(pPane);
        CQMXPMiniFrameWnd::AddControlBar(pWnd);
        AdjustLayout();
    }
    StartRollUpTimerIfNeeded();
}

void CQMXPMultiMiniFrameWnd::RemoveControlBar(CQMXPBaseControlBar* pWnd, BOOL bDestroy, BOOL bNoDelayedDestroy) {
    auto* pPane = DYNAMIC_DOWNCAST(CQMXPDockingControlBar, pWnd);
    if (pPane != nullptr)
        m_barContainerManager.RemoveControlBarFromContainer(pPane);
    if (m_barContainerManager.IsEmpty()) {
        // Emptied, the frame is checked later rather than destroyed at once:
        // nodes that panes will come back to keep it.
        CQMXPMiniFrameWnd::RemoveControlBar(pWnd, FALSE, bNoDelayedDestroy);
    } else {
        // Panes remain, so the base frame's record of its bar moves to the manager's first pane.
        CQMXPMiniFrameWnd::ReplaceControlBar(pWnd, m_barContainerManager.GetFirstBar());
    }
    // When the caller destroys the frame and no pane is left, captions and layout are skipped and
    // only the roll-up timer is stopped.
    if (bDestroy && m_barContainerManager.IsEmpty()) {
        StopRollUpTimerIfNeeded();
        return;
    }
    UpdateBarCaptions();
    AdjustLayout();
    // The caption text depends on how many panes are visible, so the non-client area is repainted.
    SendMessage(WM_NCPAINT);
    StopRollUpTimerIfNeeded();
}

void CQMXPMultiMiniFrameWnd::ReplaceControlBar(CQMXPBaseControlBar* pBarOrg, CQMXPBaseControlBar* pBarReplaceWith) {
    auto* pOld = DYNAMIC_DOWNCAST(CQMXPDockingControlBar, pBarOrg);
    auto* pNew = DYNAMIC_DOWNCAST(CQMXPDockingControlBar, pBarReplaceWith);
    // Both bars must be docking panes; otherwise nothing is replaced.
    if (pOld != nullptr && pNew != nullptr)
        m_barContainerManager.ReplaceControlBar(pOld, pNew);
}

int CQMXPMultiMiniFrameWnd::GetControlBarCount() const {
    return static_cast<int>(m_barContainerManager.GetBars().GetCount());
}

CQMXPBaseControlBar* CQMXPMultiMiniFrameWnd::GetControlBar() const {
    // The embedded pane only while it is still one of the frame's panes.
    CQMXPBaseControlBar* pBar = CQMXPMiniFrameWnd::GetControlBar();
    auto* pPane = DYNAMIC_DOWNCAST(CQMXPDockingControlBar, pBar);
    if (pPane != nullptr && m_barContainerManager.IsListed(pPane))
        return pBar;
    return GetFirstVisibleBar();
}

CQMXPBaseControlBar* CQMXPMultiMiniFrameWnd::GetFirstVisibleBar() const {
    return m_barContainerManager.GetFirstVisibleBar();
}

CString CQMXPMultiMiniFrameWnd::GetCaptionText() const {
    CString strText;
    // The frame's caption gets text only when exactly one pane is visible. With two or more, each
    // pane shows its own caption and the frame's caption stays empty.
    if (m_barContainerManager.GetVisibleBarCount() == 1)
        m_barContainerManager.GetFirstVisibleBar()->GetWindowText(strText);
    return strText;
}

void CQMXPMultiMiniFrameWnd::UpdateBarCaptions() {
    // A hidden frame leaves the pane captions as they are. They are set again when it shows, in
    // OnShowControlBar and AddRecentControlBar.
    if (!(GetStyle() & WS_VISIBLE))
        return;
    // With one visible pane, that pane's caption is hidden because the frame's caption carries its
    // text. Otherwise every pane shows its caption.
    if (m_barContainerManager.GetVisibleBarCount() == 1)
        m_barContainerManager.GetFirstVisibleBar()->ShowCaption(FALSE);
    else
        m_barContainerManager.ShowBarCaptions(TRUE);
}

CQMXPBaseControlBar* CQMXPMultiMiniFrameWnd::ControlBarFromPoint(CPoint point, int nSensitivity,
                                                                 BOOL bCheckVisibility) const {
    if (bCheckVisibility && !(GetStyle() & WS_VISIBLE))
        return nullptr;
    BOOL bTabArea = FALSE;
    BOOL bCaption = FALSE;
    // The tab-area and caption results are not needed here and are dropped.
    return m_barContainerManager.ControlBarFromPoint(point, nSensitivity, TRUE, bTabArea, bCaption);
}

void CQMXPMultiMiniFrameWnd::CalcExpectedDockedRect(CWnd* pWndToDock, CPoint ptMouse, CRect& rectResult,
                                                    BOOL& bDrawTab, CQMXPDockingControlBar** ppTargetBar) {
    rectResult.SetRectEmpty();
    bDrawTab = FALSE;
    if (ppTargetBar != nullptr)
        *ppTargetBar = nullptr;
    // When a bar that floated itself has blocked the move, the result stays empty and there is no
    // target.
    if (!m_bBlockMove)
        qmxGlobalUtils.CalcExpectedDockedRect(m_barContainerManager, pWndToDock, ptMouse, rectResult, bDrawTab,
                                              ppTargetBar);
}

void CQMXPMultiMiniFrameWnd::AdjustLayout() {
    if (GetSafeHwnd() == nullptr)
        return;
    CRect rectClient;
    GetClientRect(&rectClient);
    // Panes and sliders are moved in one deferred batch, applied together by EndDeferWindowPos. A
    // null handle skips the end call.
    HDWP hdwp = ::BeginDeferWindowPos(20);
    m_barContainerManager.ResizeBarContainers(rectClient, hdwp);
    if (hdwp != nullptr)
        ::EndDeferWindowPos(hdwp);
}

BOOL CQMXPMultiMiniFrameWnd::SaveState(LPCWSTR lpszProfileName, UINT uiID) {
    // Every pane, visible or not, saves itself, with the frame's id passed as the third argument.
    // The panes' results are not combined, and the method returns TRUE.
    for (POSITION pos = m_barContainerManager.GetBars().GetHeadPosition(); pos != nullptr;)
        PaneOf(m_barContainerManager.GetBars().GetNext(pos))->SaveState(lpszProfileName, static_cast<UINT>(-1),
                                                                         static_cast<int>(uiID));
    return TRUE;
}

BOOL CQMXPMultiMiniFrameWnd::LoadState(LPCWSTR lpszProfileName, UINT uiID) {
    for (POSITION pos = m_barContainerManager.GetBars().GetHeadPosition(); pos != nullptr;)
        PaneOf(m_barContainerManager.GetBars().GetNext(pos))->LoadState(lpszProfileName, static_cast<UINT>(-1),
                                                                         static_cast<int>(uiID));
    return TRUE;
}

void CQMXPMultiMiniFrameWnd::StoreRecentDockInfo(CQMXPControlBar* pBar) {
    auto* pPane = DYNAMIC_DOWNCAST(CQMXPDockingControlBar, pBar);
    if (pPane != nullptr)
        m_barContainerManager.StoreRecentDockInfo(pPane);
}

void CQMXPMultiMiniFrameWnd::OnShowControlBar(CQMXPBaseControlBar* pBar, BOOL bShow) {
    // The manager updates the pane's place in the tree first. The frame hides only when the last
    // visible pane goes, and it shows without activation whenever a pane is shown.
    m_barContainerManager.OnShowControlBar(DYNAMIC_DOWNCAST(CQMXPDockingControlBar, pBar), bShow);
    if (!bShow && m_barContainerManager.GetVisibleBarCount() == 0)
        ShowWindow(SW_HIDE);
    if (bShow)
        ShowWindow(SW_SHOWNOACTIVATE);
    UpdateBarCaptions();
    AdjustLayout();
    // SWP_FRAMECHANGED makes the non-client area be calculated again, because the caption may
    // change.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CQMXPMultiMiniFrameWnd::StoreRecentFloatingRect() {
    // The frame's screen rectangle is copied to every visible pane as that pane's recent floating
    // rectangle.
    GetWindowRect(&m_rectRecentFloatingRect);
    CObList lstBars;
    m_barContainerManager.CollectVisible(lstBars, nullptr);
    for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;)
        PaneOf(lstBars.GetNext(pos))->SetRecentFloatingRect(m_rectRecentFloatingRect);
}

void CQMXPMultiMiniFrameWnd::CloseMiniFrame() {
    if (!CanCloseFrame())
        return;
    // The frame is hidden, not destroyed, so the panes keep their containers and can come back
    // through AddRecentControlBar.
    ShowWindow(SW_HIDE);
    m_barContainerManager.HideAll();
}

// Roll-up ---------------------------------------------------------------------------------

BOOL CQMXPMultiMiniFrameWnd::HasRollUpPane() const {
    for (POSITION pos = m_barContainerManager.GetBars().GetHeadPosition(); pos != nullptr;) {
        CQMXPDockingControlBar* pPane = PaneOf(m_barContainerManager.GetBars().GetNext(pos));
        // Only visible panes count, so hiding the last roll-up pane lets the timer stop.
        if ((pPane->GetStyle() & WS_VISIBLE) && (pPane->GetBarStyle() & kRollUpStyle))
            return TRUE;
    }
    return FALSE;
}

void CQMXPMultiMiniFrameWnd::StartRollUpTimerIfNeeded() {
    // Calling this again changes nothing: a running timer, no roll-up pane or no window yet leaves
    // things as they are. While the timer runs, the pin button is added to the caption.
    if (m_nRollTimerID != 0 || !HasRollUpPane() || GetSafeHwnd() == nullptr)
        return;
    m_nRollTimerID = SetTimer(QMXP_CHECK_ROLL_STATE, kRollUpPeriod);
    SetCaptionButtons(m_dwCaptionButtons | QMXP_CAPTION_BTN_PIN);
}

void CQMXPMultiMiniFrameWnd::StopRollUpTimerIfNeeded() {
    // The timer is kept while any visible pane still has the roll-up style. The pin button leaves
    // together with the timer.
    if (m_nRollTimerID == 0 || HasRollUpPane())
        return;
    KillTimer(m_nRollTimerID);
    m_nRollTimerID = 0;
    SetCaptionButtons(m_dwCaptionButtons & ~QMXP_CAPTION_BTN_PIN);
}

// Docking into the frame -------------------------------------------------------------------

BOOL CQMXPMultiMiniFrameWnd::DockControlBarToMiniFrame(CQMXPDockingControlBar* pBar) {
    CQMXPDockingControlBar* pTarget = nullptr;
    DWORD dwAlignment = 0;
    BOOL bTabArea = FALSE;
    BOOL bCaption = FALSE;
    qmxGlobalUtils.FindDockTarget(m_barContainerManager, QMXPGetCursorPos(), pTarget, dwAlignment, bTabArea, bCaption);
    BOOL bFloating = TRUE;
    // The bar docks only onto another pane, and only when the alignment has a bit under the 0xF000
    // mask. Otherwise it stays floating and the result is TRUE.
    if (pTarget != nullptr && pTarget != pBar && (dwAlignment & 0xF000) != 0) {
        // The bar is told about its new parent before SetParent runs.
        pBar->OnBeforeChangeParent(this, FALSE);
        pBar->SetParent(this);
        if (m_barContainerManager.InsertControlBar(pBar, pTarget, dwAlignment)) {
            // The bar is registered in the global floating list under its control id, so
            // FindFloatingBarByID finds it in this frame.
            AddFloatingBar(pBar);
            UpdateBarCaptions();
            AdjustLayout();
            SendMessage(WM_NCPAINT);
            bFloating = FALSE;
        }
    }
    StartRollUpTimerIfNeeded();
    return bFloating;
}

BOOL CQMXPMultiMiniFrameWnd::DockMiniFrame(CQMXPMiniFrameWnd* pOther, int nDockMethod) {
    auto* pOtherFrame = DYNAMIC_DOWNCAST(CQMXPMultiMiniFrameWnd, pOther);
    // Only another multi frame can merge into this one. For anything else the result is TRUE,
    // meaning the other frame keeps floating.
    if (pOtherFrame == nullptr || pOtherFrame == this)
        return TRUE;
    // The alignment is seeded so the mask test can pass when no cursor search runs. For other dock
    // methods, though, pTarget stays null, so nothing is merged.
    DWORD dwAlignment = 0x1000;
    CQMXPDockingControlBar* pTarget = nullptr;
    BOOL bTabArea = FALSE;
    BOOL bCaption = FALSE;
    if ((nDockMethod == QMXP_DM_MOUSE || nDockMethod == QMXP_DM_STANDARD) &&
        !qmxGlobalUtils.FindDockTarget(m_barContainerManager, QMXPGetCursorPos(), pTarget, dwAlignment, bTabArea, bCaption))
        return TRUE;
    if (pTarget == nullptr || (dwAlignment & 0xF000) == 0)
        return TRUE;
    // A cursor over a tab area or a caption merges the other frame's whole tree as tabs of the
    // target. Otherwise the tree is inserted beside the target on the side that was found.
    const BOOL bDocked =
        bTabArea || bCaption
            ? m_barContainerManager.AddContainerManagerToTabWnd(pTarget, pOtherFrame->m_barContainerManager)
            : m_barContainerManager.AddContainerManager(pTarget, dwAlignment, pOtherFrame->m_barContainerManager,
                                                        TRUE);
    if (!bDocked)
        return TRUE;
    CObList lstBars;
    // All visible panes, including the newly merged ones, are registered as floating here.
    m_barContainerManager.CollectVisible(lstBars, nullptr);
    for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;)
        AddFloatingBar(PaneOf(lstBars.GetNext(pos)));
    // The other frame, now without panes, checks itself and may be destroyed, so its window is
    // tested before it is moved back to its recent floating rectangle.
    pOtherFrame->SendMessage(QMXPMSG_CHECKEMPTYMINIFRAME);
    if (::IsWindow(pOtherFrame->GetSafeHwnd()))
        pOtherFrame->MoveWindow(pOtherFrame->GetRecentFloatingRect());
    UpdateBarCaptions();
    AdjustLayout();
    StartRollUpTimerIfNeeded();
    return FALSE;
}

BOOL CQMXPMultiMiniFrameWnd::AddRecentControlBar(CQMXPDockingControlBar* pBar) {
    CQMXPBarContainer* pNode = pBar->GetRecentDockInfo().GetRecentContainer(FALSE);
    // The pane's remembered container must still exist and must be found in this frame's tree.
    if (pNode == nullptr || !CQMXPBarContainer::IsLive(pNode) || m_barContainerManager.GetRootContainer() == nullptr ||
        m_barContainerManager.GetRootContainer()->FindSubContainer(pNode, 3) == nullptr)
        return FALSE;
    // The pane is parented here and registered before the manager puts it back into its old
    // container.
    pBar->SetParent(this);
    AddFloatingBar(pBar);
    CQMXPDockingControlBar* pResult = m_barContainerManager.AddControlBarToRecentContainer(pBar, pNode);
    if (pResult == nullptr)
        return FALSE;
    // The returned pane becomes the embedded bar only when the old embedded bar's window is gone.
    if (!::IsWindow(m_hEmbeddedBar))
        m_hEmbeddedBar = pResult->GetSafeHwnd();
    // The first pane to come back restores the frame's recent floating rectangle.
    if (m_barContainerManager.GetVisibleBarCount() == 1)
        MoveWindow(m_rectRecentFloatingRect, TRUE);
    // A frame hidden while all its panes were away shows with the first one back.
    if (!(GetStyle() & WS_VISIBLE))
        ShowWindow(SW_SHOWNOACTIVATE);
    UpdateBarCaptions();
    AdjustLayout();
    StartRollUpTimerIfNeeded();
    return TRUE;
}

void CQMXPMultiMiniFrameWnd::DockBarToRecentPlace(CQMXPDockingControlBar* pBar) {
    // The pane leaves the global floating list first. QMXP_DM_DBL_CLICK with no target docks it at
    // its recent place.
    AddRemoveBarFromGlobalList(pBar, FALSE);
    pBar->DockControlBar(nullptr, nullptr, QMXP_DM_DBL_CLICK);
}

BOOL CQMXPMultiMiniFrameWnd::AddFloatingBar(CQMXPDockingControlBar* pBar) {
    AddRemoveBarFromGlobalList(pBar, TRUE);
    return TRUE;
}

// Docking the group --------------------------------------------------------------------------

BOOL CQMXPMultiMiniFrameWnd::DockControlBar(CQMXPControlBar*, BOOL& bWasDocked) {
    // The bar argument is ignored, because the whole group docks.
    DockFrameToTarget(bWasDocked);
    return bWasDocked;
}

void CQMXPMultiMiniFrameWnd::DockFrameToTarget(BOOL& bDocked) {
    bDocked = FALSE;
    // Holding Ctrl during the drop keeps the group floating.
    if (::GetKeyState(VK_CONTROL) < 0)
        return;
    auto* pTarget = DYNAMIC_DOWNCAST(CQMXPDockingControlBar, m_dragFrameImpl.m_pFinalTargetBar);
    // A target inside another multi frame means the two frames merge. A target in this frame, or
    // in a floating frame of another kind, docks nothing.
    CQMXPMiniFrameWnd* pTargetFrame = pTarget != nullptr ? pTarget->GetParentMiniFrame(TRUE) : nullptr;
    if (pTargetFrame != nullptr) {
        auto* pOther = DYNAMIC_DOWNCAST(CQMXPMultiMiniFrameWnd, pTargetFrame);
        if (pOther != nullptr && pOther != this)
            bDocked = !pOther->DockMiniFrame(this, QMXP_DM_STANDARD);
        return;
    }
    // Otherwise the pending mode decides: tabs when the drag found a tab drop, placement for any
    // other mode, including none. Example: QMXP_DOCK_NONE (0) becomes mode 1. DockFrame returns
    // FALSE when it docked, hence the negation.
    bDocked = !DockFrame(m_nDockMode == QMXP_DOCK_TAB ? QMXP_DOCK_TAB : QMXP_DOCK_PLACE, pTarget, QMXP_DM_STANDARD);
}

BOOL CQMXPMultiMiniFrameWnd::DockFrame(int nMode, CQMXPDockingControlBar* pTargetBar, int nDockMethod) {
    CObList lstBars;
    m_barContainerManager.CollectVisible(lstBars, nullptr);
    for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;)
        PaneOf(lstBars.GetNext(pos))->StoreRecentDockInfo();
    CQMXPDockManager* pDockManager = GetDockManager();
    // With no dock manager, or no visible pane, nothing docks.
    if (pDockManager == nullptr || lstBars.IsEmpty())
        return TRUE;
    const CPoint pt = QMXPGetCursorPos();
    // With no target pane, the group can still dock at an edge of the dock site, inside a new
    // slider that takes the whole container tree.
    if (pTargetBar == nullptr) {
        DWORD dwAlignment = 0;
        BOOL bOuterEdge = FALSE;
        if (!pDockManager->IsPointNearDockBar(pt, dwAlignment, bOuterEdge))
            return TRUE;
        CQMXPSlider* pSlider =
            CQMXPDockingControlBar::CreateDefaultSlider(dwAlignment, pDockManager->GetDockSiteFrameWnd());
        if (pSlider == nullptr)
            return TRUE;
        // The layout is recalculated before the tree is handed to the slider.
        AdjustLayout();
        if (!pSlider->AddContainerManager(m_barContainerManager, TRUE)) {
            pSlider->DestroyWindow();
            return TRUE;
        }
        pDockManager->AddControlBar(pSlider, !bOuterEdge, FALSE, bOuterEdge);
        // The emptied frame then checks itself. It may be destroyed, so its window is tested
        // before it returns to its recent floating rectangle.
        SendMessage(QMXPMSG_CHECKEMPTYMINIFRAME);
        if (::IsWindow(m_hWnd))
            MoveWindow(m_rectRecentFloatingRect);
        pSlider->AdjustDockingLayout();
        return FALSE;
    }
    CQMXPDockingControlBar* pFirst = m_barContainerManager.GetFirstBar();
    // Acceptance is checked in both directions, but only for the first pane.
    if (pFirst == nullptr || !pTargetBar->CanAcceptBar(pFirst) || !pFirst->CanAcceptBar(pTargetBar))
        return TRUE;
    // A single hidden pane in standard docking mode is made visible by its style alone, so it
    // docks visible.
    if (!(pFirst->GetStyle() & WS_VISIBLE) && GetControlBarCount() == 1 &&
        pFirst->GetDockingMode() == QMXP_DT_STANDARD)
        pFirst->ModifyStyle(0, WS_VISIBLE);
    if (nMode == QMXP_DOCK_PLACE) {
        DWORD dwAlignment = 0;
        // A side must be found near the cursor, within qmxDockSensitivity and under the 0xF000
        // mask. The target then takes the whole container tree.
        if (!qmxGlobalUtils.CheckAlignment(pt, pTargetBar, qmxDockSensitivity, FALSE, dwAlignment, 0xF000) ||
            !pTargetBar->DockContainer(m_barContainerManager, dwAlignment, nDockMethod))
            return TRUE;
        SendMessage(QMXPMSG_CHECKEMPTYMINIFRAME);
        if (::IsWindow(m_hWnd))
            MoveWindow(m_rectRecentFloatingRect);
        pTargetBar->AdjustDockingLayout();
        return FALSE;
    }
    if (nMode == QMXP_DOCK_TAB) {
        BOOL bAttached = FALSE;
        for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;) {
            CQMXPDockingControlBar* pPane = PaneOf(lstBars.GetNext(pos));
            AddRemoveBarFromGlobalList(pPane, FALSE);
            // Each visible pane leaves the global list and joins the target's tabs, and one
            // success is enough to count as docked. The call comes before the || so every pane is
            // still tried after a success.
            bAttached = pPane->AttachToTabWnd(pTargetBar, nDockMethod, TRUE, nullptr) != nullptr || bAttached;
        }
        if (!bAttached)
            return TRUE;
        // The frame is hidden and reset to its recent floating rectangle before the empty check,
        // which may destroy it.
        ShowWindow(SW_HIDE);
        MoveWindow(m_rectRecentFloatingRect);
        OnCancelMode();
        SendMessage(QMXPMSG_CHECKEMPTYMINIFRAME);
        return FALSE;
    }
    // Any other mode docks nothing.
    return TRUE;
}

// Messages -------------------------------------------------------------------------------------

void CQMXPMultiMiniFrameWnd::OnSize(UINT, int, int) {
    // Default processing runs first so AdjustLayout sees the new client rectangle. Then the
    // caption buttons are arranged for the new size and the frame is repainted.
    Default();
    AdjustLayout();
    ArrangeCaptionButtons();
    SendMessage(WM_NCPAINT);
}

// Only default processing runs here; the base class's sizing handler is skipped.
void CQMXPMultiMiniFrameWnd::OnSizing(UINT, LPRECT) { Default(); }

void CQMXPMultiMiniFrameWnd::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
    CSize sizeMin;
    m_barContainerManager.GetMinSize(sizeMin);
    // The manager's minimum size is passed to CalcMinSize to set the limits in lpMMI before
    // default processing.
    CalcMinSize(sizeMin, lpMMI);
    Default();
}

void CQMXPMultiMiniFrameWnd::OnLButtonDblClk(UINT, CPoint) {
    CObList lstBars;
    m_barContainerManager.CollectVisible(lstBars, nullptr);
    // All panes store their dock info in a first pass. The second pass then docks them, which
    // changes the tree.
    for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;)
        PaneOf(lstBars.GetNext(pos))->StoreRecentDockInfo();
    for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;)
        DockBarToRecentPlace(PaneOf(lstBars.GetNext(pos)));
    // The frame, which may now be empty, checks itself and may be destroyed.
    SendMessage(QMXPMSG_CHECKEMPTYMINIFRAME);
}

LRESULT CQMXPMultiMiniFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
    return CQMXPMiniFrameWnd::OnIdleUpdateCmdUI(wParam, 0);
}

LRESULT CQMXPMultiMiniFrameWnd::OnCheckEmptyMiniFrame(WPARAM, LPARAM) {
    CQMXPBarContainer* pRoot = m_barContainerManager.GetRootContainer();
    // Empty containers are released first, so the counts below see the pruned tree.
    if (pRoot != nullptr)
        pRoot->ReleaseEmptyContainers();
    const int nNodes = m_barContainerManager.GetNodeCount();
    // A single node with no references and no pane also destroys the frame. Any other remains keep
    // it.
    const BOOL bUnreferenced =
        nNodes == 1 && m_barContainerManager.GetTotalRefCount() == 0 && pRoot->IsContainerEmpty();
    // Example: when the last pane docks elsewhere and its nodes are gone, nNodes is 0 and the
    // frame is destroyed. When nodes are still referenced by panes that will come back, the frame
    // only hides.
    if (nNodes == 0 || bUnreferenced) {
        OnCancelMode();
        DestroyWindow();
        return 0;
    }
    // Panes that will come back keep the frame, hidden.
    if (m_barContainerManager.GetVisibleBarCount() == 0) {
        ShowWindow(SW_HIDE);
        OnCancelMode();
    }
    return 0;
}

// The layout record -------------------------------------------------------------------------------

void CQMXPMultiMiniFrameWnd::Serialize(CArchive& ar) {
    // The base record comes first and then the container tree, and loading reads them in the same
    // order.
    CQMXPMiniFrameWnd::Serialize(ar);
    m_barContainerManager.Serialize(ar);
}

// Restoring ---------------------------------------------------------------------------------

void CQMXPMultiMiniFrameWnd::RestoreAfterLoad(CQMXPDockManager* pDockManager) {
    // If nothing was loaded, or there is no dock manager, a posted message runs the frame's empty
    // check later.
    if (m_barContainerManager.IsEmpty() || pDockManager == nullptr) {
        PostMessage(QMXPMSG_CHECKEMPTYMINIFRAME);
        return;
    }
    // The panes are copied to a vector first, so the loops below do not walk the manager's list
    // while panes move and are removed.
    std::vector<CQMXPDockingControlBar*> panes;
    for (POSITION pos = m_barContainerManager.GetBars().GetHeadPosition(); pos != nullptr;)
        panes.push_back(PaneOf(m_barContainerManager.GetBars().GetNext(pos)));
    // The plain panes come out of the places the code gave them.
    for (CQMXPDockingControlBar* pPane : panes) {
        // Tabbed groups are skipped here and rebuilt in the next pass, after the plain panes are
        // in place.
        if (pPane->IsKindOf(RUNTIME_CLASS(CQMXPBaseTabbedBar)))
            continue;
        TakeIntoFrame(pPane);
    }
    // Tabbed groups gather their panes again.
    std::vector<CQMXPDockingControlBar*> emptied;
    for (CQMXPDockingControlBar* pPane : panes) {
        auto* pTabbedBar = DYNAMIC_DOWNCAST(CQMXPBaseTabbedBar, pPane);
        if (pTabbedBar == nullptr)
            continue;
        pTabbedBar->ApplyRestoredTabs();
        // A group none of whose tabs were restored is removed from the tree and destroyed.
        if (pTabbedBar->GetTabsNum() == 0)
            emptied.push_back(pTabbedBar);
        else
            pTabbedBar->AdjustLayout();
    }
    for (CQMXPDockingControlBar* pPane : emptied) {
        m_barContainerManager.RemoveControlBarFromContainer(pPane);
        pPane->DestroyWindow();
    }
    if (m_barContainerManager.IsEmpty()) {
        // If every pane is gone, the empty check runs at once and may destroy the frame.
        SendMessage(QMXPMSG_CHECKEMPTYMINIFRAME);
        return;
    }
    for (POSITION pos = m_barContainerManager.GetBars().GetHeadPosition(); pos != nullptr;) {
        CQMXPDockingControlBar* pPane = PaneOf(m_barContainerManager.GetBars().GetNext(pos));
        // A pane restored from the registry takes its stored visibility, and any other pane shows.
        // Each one is registered as floating under its id.
        const BOOL bVisible = !pPane->IsRestoredFromRegistry() || pPane->GetRecentVisibleState();
        pPane->ShowWindow(bVisible ? SW_SHOW : SW_HIDE);
        AddRemoveBarFromGlobalList(pPane, TRUE);
    }
    // GetFirstBar cannot be null here, because the manager was checked for emptiness just above.
    m_hEmbeddedBar = m_barContainerManager.GetFirstBar()->GetSafeHwnd();
    UpdateBarCaptions();
    // The stored sliders say where the panes lie.
    CRect rectClient;
    GetClientRect(&rectClient);
    // The client rectangle is passed to PlaceSidesBySlider before AdjustLayout.
    if (m_barContainerManager.GetRootContainer() != nullptr)
        m_barContainerManager.GetRootContainer()->PlaceSidesBySlider(rectClient);
    AdjustLayout();
    // The frame shows only when at least one pane is visible.
    ShowWindow(GetVisibleBarCount() > 0 ? SW_SHOWNOACTIVATE : SW_HIDE);
}
