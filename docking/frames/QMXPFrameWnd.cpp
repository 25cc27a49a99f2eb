/*
 * Single-document docking frame that hands most of its work to two members: m_dockManager lays
 * out, docks and finds the control bars, and m_Impl handles menus, keys, commands, context help,
 * user tool bars and saving. LoadFrame creates the dock manager and gives m_Impl a pointer to it
 * before the window exists, and calls m_Impl.OnLoadFrame only after creation succeeds. Sizing,
 * activation and print-preview changes go to the dock manager first and then to RecalcLayout or
 * AdjustDockingLayout, which place the bars and give the view the area left over. Closing saves
 * the layout through m_Impl before the base class closes the frame.
 */
#include "docking/frames/QMXPFrameWnd.h"

#include "docking/bars/QMXPBaseControlBar.h"
#include "docking/frames/QMXPFrameLayout.h"
#include "docking/frames/QMXPPrintPreviewView.h"
#include "docking/toolbars/QMXPMenuBar.h"
#include "docking/toolbars/QMXPPopupMenu.h"
#include "platform/classlib/CmdUI.h"
#include "platform/classlib/MessageMap.h"
#include "platform/classlib/OleClientItem.h"

#include <vector>

IMPLEMENT_DYNCREATE(CQMXPFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CQMXPFrameWnd, CFrameWnd)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_SIZING()
    ON_WM_EXITSIZEMOVE()
    ON_WM_ACTIVATE()
    ON_WM_ACTIVATEAPP()
    ON_MESSAGE(WM_MENUCHAR, OnMenuChar)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_REGISTERED_MESSAGE(QMXTOOLBAR_CREATE, OnToolbarCreateNew)
    ON_REGISTERED_MESSAGE(QMXTOOLBAR_DELETE, OnToolbarDelete)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_REBAR, OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_REBAR, OnBarCheck)
    ON_COMMAND(ID_CONTEXT_HELP, OnContextHelp)
END_MESSAGE_MAP()

CQMXPFrameWnd::CQMXPFrameWnd() : m_Impl(this) {}

CQMXPFrameWnd::~CQMXPFrameWnd() = default;

// m_Impl may change cs with the stored placement before the base class sees it.
BOOL CQMXPFrameWnd::PreCreateWindow(CREATESTRUCTW& cs) {
    m_Impl.RestorePosition(cs);
    return CFrameWnd::PreCreateWindow(cs);
}

// The dock manager and m_Impl's pointer to it are set up before the base class creates the window,
// and OnLoadFrame runs only if creation succeeds.
BOOL CQMXPFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    m_dockManager.Create(this);
    m_Impl.m_pDockManager = &m_dockManager;
    m_Impl.m_nIDDefaultResource = nIDResource;
    if (!CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    m_Impl.OnLoadFrame();
    return TRUE;
}

void CQMXPFrameWnd::SaveLayout() { m_Impl.OnCloseFrame(); }

// The in-place item is deactivated before the layout is saved, and the layout is saved before the
// base class closes the frame.
void CQMXPFrameWnd::OnClose() {
    if (COleClientItem* pItem = m_Impl.GetInPlaceActiveItem())
        pItem->Deactivate();
    m_Impl.OnCloseFrame();
    CFrameWnd::OnClose();
}

void CQMXPFrameWnd::OnDestroy() {
    // The table is destroyed here, and its handle is cleared so no later code uses a destroyed
    // table.
    if (m_hAccelTable != nullptr) {
        ::DestroyAcceleratorTable(m_hAccelTable);
        m_hAccelTable = nullptr;
    }
    // The dock manager loses its frame pointer before the child windows go.
    m_dockManager.m_pFrame = nullptr;
    // Children are collected first because destroying one changes the sibling chain that GetWindow
    // walks. Each is checked again, since destroying an earlier one may already have destroyed it.
    std::vector<HWND> children;
    for (HWND hWnd = ::GetWindow(m_hWnd, GW_CHILD); hWnd != nullptr; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
        children.push_back(hWnd);
    for (HWND hWnd : children) {
        if (::IsWindow(hWnd) && ::GetParent(hWnd) == m_hWnd)
            ::DestroyWindow(hWnd);
    }
    m_Impl.m_pMenuBar = nullptr;
    CFrameWnd::OnDestroy();
}

void CQMXPFrameWnd::RecalcLayout(BOOL bNotify) {
    // m_bInRecalcLayout stops re-entry, for example through AdjustDockingLayout. Nothing happens
    // while the frame is minimized or before its window exists.
    if (m_bInRecalcLayout || m_hWnd == nullptr || IsIconic())
        return;
    m_bInRecalcLayout = TRUE;
    CView* pView = GetActiveView();
    // In print preview, or with every bar hidden, a print-preview view is placed straight onto the
    // dock manager's client bounds.
    if ((m_dockManager.IsPrintPreviewValid() || m_dockManager.IsAllBarsHidden()) && pView != nullptr &&
        pView->IsKindOf(RUNTIME_CLASS(CQMXPPrintPreviewView))) {
        m_dockManager.RelayoutAllBars(bNotify);
        CRect rect;
        m_dockManager.GetClientAreaBounds(rect);
        pView->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        m_dockManager.RelayoutAllBars(bNotify);
        // While the dock manager defers layout, the client area is left as it is.
        if (!m_dockManager.DeferLayout())
            AdjustClientArea();
    }
    m_bInRecalcLayout = FALSE;
}

void CQMXPFrameWnd::AdjustClientArea() {
    QMXPAdjustClientArea(this, m_dockManager);
    QMXPSetPaneClipStyles(this);
}

// Does nothing while the dock manager's layout is disabled. When this runs inside RecalcLayout,
// the RecalcLayout call made after all bars are hidden returns at once.
void CQMXPFrameWnd::AdjustDockingLayout(HDWP hdwp) {
    if (!m_dockManager.m_bLayoutEnabled)
        return;
    m_dockManager.AdjustDockingLayout(hdwp);
    AdjustClientArea();
    if (m_dockManager.IsAllBarsHidden())
        RecalcLayout(TRUE);
}

// Plain resizing from a normal size blocks bar relayout while the base class resizes, then adjusts
// the docking layout once. Maximizing, or restoring after a maximize, runs a full RecalcLayout.
// m_bWasMaximized is set last, so the next call sees the previous state: a maximize lays out and
// sets it TRUE, and the next SIZE_RESTORED sees TRUE, lays out again and sets it FALSE.
void CQMXPFrameWnd::OnSize(UINT nType, int cx, int cy) {
    m_bIsMinimized = nType == SIZE_MINIMIZED;
    m_dockManager.OnFrameActivation(nType != SIZE_MINIMIZED);
    if (nType != SIZE_MINIMIZED && nType != SIZE_MAXIMIZED && !m_bWasMaximized) {
        m_dockManager.m_bRelayoutBlocked = TRUE;
        CFrameWnd::OnSize(nType, cx, cy);
        AdjustDockingLayout(nullptr);
        m_dockManager.m_bRelayoutBlocked = FALSE;
        return;
    }
    CFrameWnd::OnSize(nType, cx, cy);
    if (nType == SIZE_MAXIMIZED || (nType == SIZE_RESTORED && m_bWasMaximized))
        RecalcLayout(TRUE);
    m_bWasMaximized = nType == SIZE_MAXIMIZED;
}

void CQMXPFrameWnd::OnExitSizeMove() { m_dockManager.OnExitSizeMove(); }

// The docking layout follows the rectangle on every step of a drag.
void CQMXPFrameWnd::OnSizing(UINT fwSide, LPRECT pRect) {
    CFrameWnd::OnSizing(fwSide, pRect);
    AdjustDockingLayout(nullptr);
}

void CQMXPFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    CFrameWnd::OnActivate(nState, pWndOther, bMinimized);
    // A click activation repaints at once. Losing activation closes the active menu, except in
    // tool bar customize mode.
    if (nState == WA_CLICKACTIVE)
        UpdateWindow();
    else if (nState == WA_INACTIVE && !CQMXPToolBar::m_bCustomizeMode)
        m_Impl.DeactivateMenu();
}

void CQMXPFrameWnd::OnActivateApp(BOOL bActive, DWORD) {
    m_dockManager.OnFrameActivation(bActive);
    Default();
}

// Each floating mini frame that has a window gets the same idle update, and then the frame's own
// update runs through Default.
LRESULT CQMXPFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) {
    for (POSITION pos = m_dockManager.GetFloatingFrames().GetHeadPosition(); pos != nullptr;) {
        auto* pMiniFrame = static_cast<CWnd*>(m_dockManager.GetFloatingFrames().GetNext(pos));
        if (pMiniFrame->GetSafeHwnd() != nullptr)
            pMiniFrame->SendMessage(WM_IDLEUPDATECMDUI, wParam, lParam);
    }
    Default();
    return 0;
}

// The dock manager learns of the mode before the base class switches views. The bars and the
// layout are then redone.
void CQMXPFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) {
    m_dockManager.SetPrintPreviewMode(bPreview, pState);
    CFrameWnd::OnSetPreviewMode(bPreview, pState);
    AdjustDockingLayout(nullptr);
    RecalcLayout(TRUE);
}

void CQMXPFrameWnd::ShowControlBars(BOOL bShow) {
    m_dockManager.ShowAllBars(bShow);
    AdjustDockingLayout(nullptr);
}

// m_Impl sees each popup first. One that is already shown is accepted without asking
// OnShowPopupMenu.
BOOL CQMXPFrameWnd::ShowPopupMenu(CQMXPPopupMenu* pMenuPopup) {
    m_Impl.OnShowPopupMenu(pMenuPopup);
    if (pMenuPopup != nullptr && pMenuPopup->bShown)
        return TRUE;
    return OnShowPopupMenu(pMenuPopup);
}

// Clears the shared active popup only when it is the one closing.
void CQMXPFrameWnd::OnClosePopupMenu(CQMXPPopupMenu* pMenuPopup) {
    if (CQMXPPopupMenu::activePopupMenu == pMenuPopup)
        CQMXPPopupMenu::activePopupMenu = nullptr;
}

BOOL CQMXPFrameWnd::PreTranslateMessage(MSG* pMsg) {
    // Consumed stops the message, and NoTranslate skips all translation, the base class's
    // included. Any other result goes on to CFrameWnd.
    switch (m_Impl.RouteFrameMessage(pMsg, QMXP_ROUTE_SYSKEYS | QMXP_ROUTE_ALT_HIDDEN)) {
    case QMXPRoute::Consumed:
        return TRUE;
    case QMXPRoute::NoTranslate:
        return FALSE;
    default:
        return CFrameWnd::PreTranslateMessage(pMsg);
    }
}

BOOL CQMXPFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    BOOL bResult = FALSE;
    // When PreCommand takes the command, bResult holds its result and the base class never sees
    // the command.
    if (m_Impl.PreCommand(wParam, bResult))
        return bResult;
    return CFrameWnd::OnCommand(wParam, lParam);
}

LRESULT CQMXPFrameWnd::OnMenuChar(WPARAM wParam, LPARAM lParam) {
    // Only the character in the low word is passed to m_Impl.
    if (m_Impl.OnMenuChar(LOWORD(wParam)))
        return QMXP_MENUCHAR_TAKEN;
    return DefWindowProc(WM_MENUCHAR, wParam, lParam);
}

// lParam carries the new bar's name. The result is the bar pointer, or 0 when no bar was made.
LRESULT CQMXPFrameWnd::OnToolbarCreateNew(WPARAM, LPARAM lParam) {
    return reinterpret_cast<LRESULT>(m_Impl.CreateNewToolbar(reinterpret_cast<LPCWSTR>(lParam)));
}

LRESULT CQMXPFrameWnd::OnToolbarDelete(WPARAM, LPARAM lParam) {
    // Returns FALSE for a bar that is not one of this frame's user-made tool bars.
    return m_Impl.DeleteToolbar(reinterpret_cast<CQMXPToolBar*>(lParam));
}

// The view-menu items for the tool bar, status bar and rebar share this handler and OnBarCheck,
// which pass the id on to m_Impl.
void CQMXPFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) { m_Impl.UpdateBarCommand(pCmdUI, TRUE); }

BOOL CQMXPFrameWnd::OnBarCheck(UINT nID) { return m_Impl.ToggleBarCommand(nID, TRUE); }

BOOL CQMXPFrameWnd::OnMoveMiniFrame(CQMXPMiniFrameWnd* pFrame) { return m_dockManager.OnMoveMiniFrame(pFrame); }

BOOL CQMXPFrameWnd::AddControlBar(CQMXPBaseControlBar* pControlBar, BOOL bTail) {
    return m_dockManager.AddControlBar(pControlBar, bTail, FALSE, FALSE);
}

BOOL CQMXPFrameWnd::InsertControlBar(CQMXPBaseControlBar* pControlBar, CQMXPBaseControlBar* pTarget, BOOL bAfter) {
    return m_dockManager.InsertControlBar(pControlBar, pTarget, bAfter);
}

void CQMXPFrameWnd::RemoveControlBarFromDockManager(CQMXPBaseControlBar* pControlBar, BOOL bDestroy,
                                                    BOOL bAdjustLayout, BOOL bAutoHide) {
    m_dockManager.RemoveControlBarFromDockManager(pControlBar, bDestroy, bAdjustLayout, bAutoHide);
}

void CQMXPFrameWnd::DockControlBar(CQMXPBaseControlBar* pBar, UINT nDockBarID, LPCRECT lpRect) {
    m_dockManager.DockControlBar(pBar, nDockBarID, lpRect);
}

CQMXPBaseControlBar* CQMXPFrameWnd::ControlBarFromPoint(CPoint point, int nSensitivity, bool bExactBar,
                                                        CRuntimeClass* pRTCBarType) const {
    // The last two dock manager arguments are always FALSE and nullptr here.
    return m_dockManager.ControlBarFromPoint(point, nSensitivity, bExactBar, pRTCBarType, FALSE, nullptr);
}

BOOL CQMXPFrameWnd::IsPointNearDockBar(CPoint point, DWORD& dwBarAlignment, BOOL& bOuterEdge) const {
    return m_dockManager.IsPointNearDockBar(point, dwBarAlignment, bOuterEdge);
}

void CQMXPFrameWnd::OnContextHelp() { m_Impl.OnContextHelp(m_bContextHelp); }

// Calls the base class only when m_Impl does not repeat context help for this call.
void CQMXPFrameWnd::WinHelp(DWORD_PTR dwData, UINT nCmd) {
    if (!m_Impl.RepeatContextHelp(dwData, m_bContextHelp))
        CFrameWnd::WinHelp(dwData, nCmd);
}

// m_Impl updates its own menu after the base class has, and gets any in-place active item.
void CQMXPFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt) {
    CFrameWnd::OnUpdateFrameMenu(hMenuAlt);
    m_Impl.UpdateFrameMenu(hMenuAlt, m_Impl.GetInPlaceActiveItem());
}
