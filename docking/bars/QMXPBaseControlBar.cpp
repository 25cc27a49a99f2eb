/*
 * Implements the behaviour shared by the library's dockable bars: style and alignment bits,
 * visibility, floating and tab state, saved state, window placement and message routing. Bar state
 * sits in a few fields: m_dwStyle holds the alignment bits, m_dwControlBarStyle the QMXP_CBRS_
 * flags, m_pDockSite the frame found at creation, and m_pParentDockBar and m_pDockBarRow the
 * containers that lay the bar out. Many members here are empty defaults that return FALSE, zero or
 * nullptr. Docking requests go to the dock site's dock manager, except for a bar in a dialog with
 * no library frame, where ReturnsEarly makes them answer at once. Visibility saved through
 * Serialize or the registry is held in m_bRecentVisibleState and reported by IsVisible while the
 * dock state is being restored.
 */
#include "docking/bars/QMXPBaseControlBar.h"

#include "docking/bars/QMXPBaseTabWnd.h"
#include "docking/bars/QMXPBaseTabbedBar.h"
#include "docking/bars/QMXPControlBar.h"
#include "docking/bars/QMXPDockBar.h"
#include "docking/bars/QMXPDockingCBWrapper.h"
#include "docking/bars/QMXPDockBarRow.h"
#include "docking/bars/QMXPDockManager.h"
#include "docking/bars/QMXPGlobalUtils.h"
#include "docking/bars/QMXPLibraryGlobals.h"
#include "docking/frames/QMXPMDIChildWnd.h"
#include "docking/frames/QMXPFrameWnd.h"
#include "docking/frames/QMXPMDIFrameWnd.h"
#include "docking/frames/QMXPOleFrames.h"
#include "docking/frames/QMXPMiniFrameWnd.h"
#include "docking/frames/QMXPRegistry.h"
#include "docking/toolbars/QMXPGlobalData.h"
#include "docking/toolbars/QMXPVisualManager.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Dialog.h"
#include "platform/classlib/WinApp.h"

#include <commctrl.h>

// Runtime class data, so that IsKindOf and DYNAMIC_DOWNCAST work on bars, as the parent checks in
// this file need.
IMPLEMENT_DYNAMIC(CQMXPBaseControlBar, CWnd)

namespace {

// Alignment bits that make IsHorizontal true when any of them is set in the current alignment.
constexpr DWORD kHorzMask = 0xA000;
// The only bit of the extra flags that survives creation.
constexpr DWORD kExtraFlagsKept = 0x10000000;
// Registry value name shared by LoadState and SaveState, so both read and write the same entry.
constexpr wchar_t kIsVisible[] = L"IsVisible";

}  // namespace

// Only paint, erase, size, destroy, idle command-UI and help hit-test messages are mapped; child
// notifications are routed in WindowProc instead.
BEGIN_MESSAGE_MAP(CQMXPBaseControlBar, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()

CQMXPBaseControlBar::CQMXPBaseControlBar()
    : m_dwExtraFlags(0),
      m_dwEnabledAlignment(0),
      m_dwStyle(0),
      m_dwControlBarStyle(0),
      m_bRecentVisibleState(FALSE),
      m_bIsRestoredFromRegistry(FALSE),
      m_pParentDockBar(nullptr),
      m_pDockBarRow(nullptr),
      m_pDockSite(nullptr),
      m_dockMode(QMXP_DT_UNDEFINED),
      m_rectVirtual(0, 0, 0, 0),
      m_lpszBarTemplateName(nullptr),
      m_sizeDialog(0, 0) {}

CQMXPBaseControlBar::~CQMXPBaseControlBar() = default;

// Reads must match the stored order: first the alignment bits, then a 0 or 1 visibility flag.
void CQMXPBaseControlBar::Serialize(CArchive& ar) {
    CWnd::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(m_dwStyle & CBRS_ALIGN_ANY);
        ar << static_cast<DWORD>(IsVisible() ? 1 : 0);
    } else {
        DWORD dwAlign = 0;
        DWORD dwVisible = 0;
        ar >> dwAlign >> dwVisible;
        // Loaded alignment is ORed in, so alignment bits already in m_dwStyle stay set.
        m_dwStyle |= dwAlign;
        // The loaded visibility is only remembered, not applied to the window; IsVisible reports
        // it while qmxRestoringDockState is set.
        m_bRecentVisibleState = static_cast<BOOL>(dwVisible);
    }
}

BOOL CQMXPBaseControlBar::IsHorizontal() const { return (GetCurrentAlignment() & kHorzMask) != 0; }

BOOL CQMXPBaseControlBar::IsDocked() const {
    // A bar in a floating frame counts as docked unless the frame holds it
    // as its single bar.
    CQMXPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE);
    // With no mini frame the bar counts as docked; a mini frame holding two bars also gives TRUE,
    // so IsFloating is TRUE only for a bar alone in its mini frame.
    return pMiniFrame == nullptr || pMiniFrame->GetControlBarCount() != 1;
}

BOOL CQMXPBaseControlBar::IsTabbed() const {
    // Without a window there is no parent to test, so a bar not yet created is never tabbed.
    CWnd* pParent = GetSafeHwnd() != nullptr ? GetParent() : nullptr;
    return pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CQMXPBaseTabWnd));
}

BOOL CQMXPBaseControlBar::IsFloating() const { return !IsDocked(); }

BOOL CQMXPBaseControlBar::DocksToFrameEdge() const { return TRUE; }

BOOL CQMXPBaseControlBar::IsVisible() const {
    // A tab is visible when its tab window shows its tab.
    if (IsTabbed()) {
        HWND hWndTab = nullptr;
        // GetParentTabWnd also returns, in hWndTab, the window that stands as the tab, which may
        // be a wrapper rather than the bar itself.
        CQMXPBaseTabWnd* pTabWnd = GetParentTabWnd(hWndTab);
        if (pTabWnd == nullptr || !(pTabWnd->GetStyle() & WS_VISIBLE))
            return FALSE;
        return pTabWnd->IsTabVisible(pTabWnd->GetTabFromHwnd(hWndTab));
    }
    // While the dock state is being restored, window styles are not yet final, so the remembered
    // state is used instead.
    if (qmxRestoringDockState)
        return GetRecentVisibleState();
    return (GetStyle() & WS_VISIBLE) != 0;
}

BOOL CQMXPBaseControlBar::IsInsertTarget() const { return CanFloat(); }

BOOL CQMXPBaseControlBar::CanAcceptBar(const CQMXPBaseControlBar*) const { return FALSE; }

BOOL CQMXPBaseControlBar::CanBeDocked(CQMXPBaseControlBar*) const { return FALSE; }

BOOL CQMXPBaseControlBar::CanBeAttached() const { return FALSE; }

DWORD CQMXPBaseControlBar::GetCurrentAlignment() const { return m_dwStyle & CBRS_ALIGN_ANY; }

DWORD CQMXPBaseControlBar::GetEnabledAlignment() const { return m_dwEnabledAlignment; }

CFrameWnd* CQMXPBaseControlBar::GetDockSiteFrameWnd() const {
    // When no dock site is known and the parent is a dialog, the global dialog flag is set as a
    // side effect; ReturnsEarly depends on this call being made before it reads the flag.
    if (m_pDockSite == nullptr) {
        CWnd* pParent = GetSafeHwnd() != nullptr ? GetParent() : nullptr;
        if (pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CDialog)))
            qmxGlobalUtils.m_bDialogApp = TRUE;
    }
    return m_pDockSite;
}

CQMXPDockBar* CQMXPBaseControlBar::GetParentDockBar() const { return m_pParentDockBar; }

int CQMXPBaseControlBar::GetCaptionHeight() const { return 0; }

BOOL CQMXPBaseControlBar::IsInMultiMiniFrame() const { return FALSE; }

BOOL CQMXPBaseControlBar::GetRecentVisibleState() const { return m_bRecentVisibleState; }

BOOL CQMXPBaseControlBar::IsRestoredFromRegistry() const { return m_bIsRestoredFromRegistry; }

void CQMXPBaseControlBar::SetRestoredFromRegistry(BOOL bState) { m_bIsRestoredFromRegistry = bState; }

int CQMXPBaseControlBar::GetDockingMode() const {
    // A bar with no mode of its own follows the global default, so changing qmxDefaultDockingMode
    // affects every such bar.
    return m_dockMode != QMXP_DT_UNDEFINED ? m_dockMode : qmxDefaultDockingMode;
}

HICON CQMXPBaseControlBar::GetIcon(BOOL bBigIcon) const {
    return reinterpret_cast<HICON>(::SendMessageW(m_hWnd, WM_GETICON, bBigIcon, 0));
}

DWORD CQMXPBaseControlBar::GetBarStyle() const { return m_dwStyle; }

DWORD CQMXPBaseControlBar::GetControlBarStyle() const { return m_dwControlBarStyle; }

BOOL CQMXPBaseControlBar::CanBeClosed() const { return (m_dwControlBarStyle & QMXP_CBRS_CLOSE) != 0; }

BOOL CQMXPBaseControlBar::CanFloat() const {
    // A tab floats when its tab may be dragged out.
    HWND hWndTab = nullptr;
    // GetTabFromHwnd gives -1 when the tab is not found; then the bar's own QMXP_CBRS_FLOAT flag
    // decides.
    CQMXPBaseTabWnd* pTabWnd = IsTabbed() ? GetParentTabWnd(hWndTab) : nullptr;
    const int iTab = pTabWnd != nullptr ? pTabWnd->GetTabFromHwnd(hWndTab) : -1;
    if (iTab != -1)
        return pTabWnd->IsTabDetachable(iTab);
    return (m_dwControlBarStyle & QMXP_CBRS_FLOAT) != 0;
}

BOOL CQMXPBaseControlBar::TestControlBarStyle4() const { return (m_dwControlBarStyle & QMXP_CBRS_STYLE4) != 0; }

BOOL CQMXPBaseControlBar::TestControlBarStyle2() const { return (m_dwControlBarStyle & QMXP_CBRS_STYLE2) != 0; }

void CQMXPBaseControlBar::SetCurrentAlignment(DWORD dwAlignment) {
    // Only the alignment bits are replaced; the rest of m_dwStyle is kept. OnChangeBarStyle, empty
    // in this class, is then told of the whole new style.
    m_dwStyle = (m_dwStyle & ~CBRS_ALIGN_ANY) | dwAlignment;
    OnChangeBarStyle(m_dwStyle);
}

void CQMXPBaseControlBar::SetBarStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }

void CQMXPBaseControlBar::OnChangeBarStyle(DWORD) {}

void CQMXPBaseControlBar::EnableDocking(DWORD dwAlignment) { m_dwEnabledAlignment = dwAlignment; }

void CQMXPBaseControlBar::ShowCaption(BOOL) {}

void CQMXPBaseControlBar::OnRemoveFromMiniFrame(CQMXPMiniFrameWnd*) {}

BOOL CQMXPBaseControlBar::DockControlBar(CQMXPBaseControlBar*, LPCRECT, int) { return FALSE; }

BOOL CQMXPBaseControlBar::FloatControlBar(CRect, int, bool) { return FALSE; }

BOOL CQMXPBaseControlBar::DockToFrameWindow(DWORD, LPCRECT, DWORD, CQMXPBaseControlBar*, int, BOOL) {
    return FALSE;
}

CSize CQMXPBaseControlBar::CalcLayoutSize(int, BOOL) { return CSize(0, 0); }

void CQMXPBaseControlBar::RefreshLayout() {}

void CQMXPBaseControlBar::AdjustLayout() {}

CQMXPMiniFrameWnd* CQMXPBaseControlBar::CreateMiniFrame(CRect) { return nullptr; }

void CQMXPBaseControlBar::OnBeforeChangeParent(CWnd*, BOOL) {}

void CQMXPBaseControlBar::OnAfterChangeParent(CWnd*) {}

void CQMXPBaseControlBar::ShowControlBar(BOOL bShow, BOOL bDelay, BOOL bActivate) {
    // SW_SHOWNOACTIVATE shows the bar without taking activation from the current window.
    const int nShow = bShow ? SW_SHOWNOACTIVATE : SW_HIDE;
    // A floating bar alone in its mini frame is shown or hidden together with that frame.
    if (IsFloating() && !IsTabbed()) {
        ShowWindow(nShow);
        GetParent()->ShowWindow(nShow);
    } else if (IsTabbed()) {
        // The tab window shows or hides the tab; its tabbed bar follows its visible tabs.
        HWND hWndTab = nullptr;
        CQMXPBaseTabWnd* pTabWnd = GetParentTabWnd(hWndTab);
        auto* pTabbedBar = pTabWnd != nullptr ? DYNAMIC_DOWNCAST(CQMXPBaseTabbedBar, pTabWnd->GetParent()) : nullptr;
        // Without a tabbed bar above the tab window, the tab window itself toggles the tab; its
        // redraw argument is the negation of bDelay.
        if (pTabbedBar == nullptr) {
            if (pTabWnd != nullptr)
                pTabWnd->ShowTab(pTabWnd->GetTabFromHwnd(hWndTab), bShow, !bDelay, FALSE);
        } else if (!(pTabbedBar->GetStyle() & WS_VISIBLE) && pTabbedBar->GetTabsNum() > 1 && bShow) {
            pTabbedBar->ShowTab(CWnd::FromHandle(hWndTab), bShow, bDelay, bActivate);
            return;
        } else {
            pTabbedBar->ShowTab(CWnd::FromHandle(hWndTab), bShow, bDelay, bActivate);
        }
    } else if (m_pParentDockBar != nullptr) {
        // A docked bar leaves showing and layout to its dock bar.
        m_pParentDockBar->ShowControlBar(this, bShow, bDelay, bActivate);
    } else {
        ShowWindow(nShow);
        // A delayed call leaves the layout pass to the caller.
        if (!bDelay)
            AdjustDockingLayout();
    }
    // Only control bars sit in rows.
    if (m_pDockBarRow != nullptr)
        m_pDockBarRow->ArrangeBars(static_cast<CQMXPControlBar*>(this));
}

// Walks the whole chain of native parents and returns the nearest one that has a permanent library
// mini-frame object; the BOOL argument is not used.
CQMXPMiniFrameWnd* CQMXPBaseControlBar::GetParentMiniFrame(BOOL) const {
    if (GetSafeHwnd() == nullptr)
        return nullptr;
    for (HWND hWnd = ::GetParent(m_hWnd); hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CQMXPMiniFrameWnd)))
            return static_cast<CQMXPMiniFrameWnd*>(pWnd);
    }
    return nullptr;
}

CString CQMXPBaseControlBar::StateKey(LPCWSTR lpszProfileName, UINT uiID, int nIndex) const {
    // An ID of -1 means the bar's own control ID is used in the key.
    if (uiID == static_cast<UINT>(-1))
        uiID = static_cast<UINT>(GetDlgCtrlID());
    return QMXPBarStateKey(qmxRegBaseBarSection, L"QMXPBaseControlBar", lpszProfileName, uiID, nIndex);
}

BOOL CQMXPBaseControlBar::LoadState(LPCWSTR lpszProfileName, UINT uiID, int nIndex) {
    CQMXPRegistrySP regSP;
    // On failure to open the key nothing is read and m_bIsRestoredFromRegistry is left unchanged.
    CQMXPRegistry* pReg = regSP.Create(FALSE, TRUE);
    if (!pReg->Open(StateKey(lpszProfileName, uiID, nIndex)))
        return FALSE;
    // The value read is only remembered; it takes effect through IsVisible and
    // GetRecentVisibleState during state restore.
    pReg->Read(kIsVisible, m_bRecentVisibleState);
    m_bIsRestoredFromRegistry = TRUE;
    return TRUE;
}

BOOL CQMXPBaseControlBar::IsVisibleToKeep() const { return IsVisible(); }

BOOL CQMXPBaseControlBar::SaveState(LPCWSTR lpszProfileName, UINT uiID, int nIndex) {
    CQMXPRegistrySP regSP;
    CQMXPRegistry* pReg = regSP.Create(FALSE, FALSE);
    // SaveState returns TRUE even when the key cannot be created and nothing is written.
    if (pReg->CreateKey(StateKey(lpszProfileName, uiID, nIndex)))
        pReg->Write(kIsVisible, static_cast<DWORD>(IsVisibleToKeep()));
    return TRUE;
}

HDWP CQMXPBaseControlBar::MoveWindow(CRect& rect, BOOL bRepaint, HDWP hdwp) {
    CRect rectOld;
    // The window rectangle comes in screen coordinates, but rect is in client coordinates of the
    // mini frame when floating or of the dock site otherwise, so the old one is converted before
    // comparing.
    GetWindowRect(&rectOld);
    // In the coordinates of the floating frame or of the dock site.
    CWnd* pReference = IsFloating() ? static_cast<CWnd*>(GetParentMiniFrame(TRUE)) : GetDockSiteFrameWnd();
    if (pReference != nullptr)
        pReference->ScreenToClient(&rectOld);
    // An unchanged rectangle causes no move and hands back the caller's hdwp as it came.
    if (rectOld == rect)
        return hdwp;
    if (hdwp == nullptr) {
        // Without a deferral handle the move happens at once and nullptr tells the caller no batch
        // is pending.
        CWnd::MoveWindow(&rect, bRepaint);
        return nullptr;
    }
    return ::DeferWindowPos(hdwp, m_hWnd, nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                            SWP_NOZORDER | SWP_NOACTIVATE);
}

HDWP CQMXPBaseControlBar::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags,
                                       HDWP hdwp) {
    if (hdwp == nullptr) {
        CWnd::SetWindowPos(pWndInsertAfter, x, y, cx, cy, nFlags);
        return nullptr;
    }
    HDWP hdwpNew = ::DeferWindowPos(hdwp, m_hWnd, CWnd::SafeHwndOf(pWndInsertAfter), x, y, cx, cy, nFlags);
    if (hdwpNew != nullptr)
        return hdwpNew;
    // If deferring fails the window is placed at once, without z-order change, and the caller's
    // handle is returned so its batch goes on.
    CWnd::SetWindowPos(nullptr, x, y, cx, cy, nFlags);
    return hdwp;
}

void CQMXPBaseControlBar::UndockControlBar(BOOL) {}

void CQMXPBaseControlBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

BOOL CQMXPBaseControlBar::CreateEx(DWORD dwStyleEx, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle,
                                   const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwControlBarStyle,
                                   CCreateContext* pContext) {
    // m_bWindowMade is TRUE only after every step below has succeeded.
    m_bWindowMade = FALSE;
    // All extra flags are cleared on each creation except kExtraFlagsKept.
    m_dwExtraFlags &= kExtraFlagsKept;
    // The new window style is added to the bar style already set, not put in its place.
    SetBarStyle(GetBarStyle() | dwStyle);
    m_dwControlBarStyle = dwControlBarStyle;
    // A bar made again may have lost its former frame with its window: the
    // messages of the making see no frame until the new one is known below.
    m_pDockSite = nullptr;
    if (m_lpszBarTemplateName == nullptr) {
        if (!CWnd::CreateEx(dwStyleEx, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext))
            return FALSE;
    } else {
        // The create structure is filled only so that PreCreateWindow can refuse; the dialog is
        // made from the template, not from cs.
        CREATESTRUCTW cs{};
        cs.hInstance = AfxGetResourceHandle();
        cs.hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID));
        cs.hwndParent = CWnd::SafeHwndOf(pParentWnd);
        cs.style = static_cast<LONG>(dwStyle | WS_CHILD);
        cs.lpszName = lpszWindowName;
        cs.lpszClass = lpszClassName;
        if (!PreCreateWindow(cs)) {
            // PostNcDestroy is called by hand since no window was made to trigger it.
            PostNcDestroy();
            return FALSE;
        }
        if (!CreateDlg(m_lpszBarTemplateName, pParentWnd))
            return FALSE;
        ::SetClassLongPtrW(m_hWnd, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(::GetSysColorBrush(COLOR_BTNFACE)));
        // The dialog is made without nID, so the control ID is set afterwards for StateKey and
        // help lookups.
        SetDlgCtrlID(static_cast<int>(nID));
        if (!ExecuteDlgInit(m_lpszBarTemplateName))
            return FALSE;
        CRect rectWindow;
        GetWindowRect(&rectWindow);
        // The template's size is kept as the dialog bar's natural size.
        m_sizeDialog = rectWindow.Size();
    }
    // The dock site is the parent if it is a frame, else the frame found from the parent by
    // QMXFindOwnerFrame.
    if (pParentWnd != nullptr && pParentWnd->IsFrameWnd()) {
        m_pDockSite = static_cast<CFrameWnd*>(pParentWnd);
    } else {
        CFrameWnd* pOwnerFrame = QMXFindOwnerFrame(pParentWnd);
        m_pDockSite = pOwnerFrame;
    }
    m_bWindowMade = TRUE;
    return TRUE;
}

CSize CQMXPBaseControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    if (!bStretch)
        return CSize(0, 0);
    // A stretched bar claims 32767 along its axis: bStretch TRUE and bHorz TRUE give (32767, 0),
    // bHorz FALSE gives (0, 32767); an unstretched bar claims nothing.
    return bHorz ? CSize(32767, 0) : CSize(0, 32767);
}

void CQMXPBaseControlBar::DoPaint(CDC* pDC) {
    CRect rectClip;
    pDC->GetClipBox(&rectClip);
    CRect rectClient;
    GetClientRect(&rectClient);
    // The visual manager fills the whole client area but is given the clip box so it can limit
    // drawing to the invalid part.
    CQMXPVisualManager::GetInstance()->OnFillBarBackground(pDC, this, rectClient, rectClip, FALSE);
}

void CQMXPBaseControlBar::AdjustDockingLayout(HDWP hdwp) {
    // A bar in a mini frame asks only that frame to recalculate; the dock site is not touched.
    CQMXPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE);
    if (pMiniFrame != nullptr) {
        pMiniFrame->OnBarRecalcLayout();
        return;
    }
    // The frame's own layout pass, by the kind of library frame.
    CFrameWnd* pFrame = GetDockSiteFrameWnd();
    if (pFrame == nullptr)
        return;
    // Each library frame type has its own AdjustDockingLayout, so the frame is cast to the
    // matching type; any other frame type gets no layout pass.
    if (pFrame->IsKindOf(RUNTIME_CLASS(CQMXPFrameWnd)))
        static_cast<CQMXPFrameWnd*>(pFrame)->AdjustDockingLayout(hdwp);
    else if (pFrame->IsKindOf(RUNTIME_CLASS(CQMXPMDIFrameWnd)))
        static_cast<CQMXPMDIFrameWnd*>(pFrame)->AdjustDockingLayout(hdwp);
    else if (pFrame->IsKindOf(RUNTIME_CLASS(CQMXPOleIPFrameWnd)))
        static_cast<CQMXPOleIPFrameWnd*>(pFrame)->AdjustDockingLayout(hdwp);
    else if (pFrame->IsKindOf(RUNTIME_CLASS(CQMXPOleDocIPFrameWnd)))
        static_cast<CQMXPOleDocIPFrameWnd*>(pFrame)->AdjustDockingLayout(hdwp);
    else if (pFrame->IsKindOf(RUNTIME_CLASS(CQMXPMDIChildWnd)))
        static_cast<CQMXPMDIChildWnd*>(pFrame)->AdjustDockingLayout(hdwp);
    else if (pFrame->IsKindOf(RUNTIME_CLASS(CQMXPOleCntrFrameWnd)))
        static_cast<CQMXPOleCntrFrameWnd*>(pFrame)->AdjustDockingLayout(hdwp);
}

BOOL CQMXPBaseControlBar::ReturnsEarly() const {
    // GetDockSiteFrameWnd is called first so that it can set m_bDialogApp before the flag is read;
    // this file only ever sets the flag to TRUE.
    return GetDockSiteFrameWnd() == nullptr && qmxGlobalUtils.m_bDialogApp;
}

// A library frame hands these calls to its dock manager; a bar without
// library frame in a dialog answers at once.

CQMXPDockManager* CQMXPBaseControlBar::DockManagerOfSite() const {
    // Yields nullptr from GetDockManager when the dock site is not a frame with a dock manager,
    // which every caller checks.
    return qmxGlobalUtils.GetDockManager(GetDockSiteFrameWnd());
}

void CQMXPBaseControlBar::AddControlBar(CQMXPBaseControlBar* pBar) {
    CQMXPDockManager* pDockManager = ReturnsEarly() ? nullptr : DockManagerOfSite();
    if (pDockManager != nullptr)
        pDockManager->AddControlBar(pBar, TRUE);
}

BOOL CQMXPBaseControlBar::InsertControlBar(CQMXPBaseControlBar* pControlBar, CQMXPBaseControlBar* pTarget,
                                           BOOL bAfter) {
    // In a dialog without library frame, the insert reports success though nothing is inserted.
    if (ReturnsEarly())
        return TRUE;
    CQMXPDockManager* pDockManager = DockManagerOfSite();
    return pDockManager != nullptr && pDockManager->InsertControlBar(pControlBar, pTarget, bAfter);
}

BOOL CQMXPBaseControlBar::RemoveControlBarFromDockManager(CQMXPBaseControlBar* pBar, BOOL bDestroy,
                                                          BOOL bAdjustLayout, BOOL bAutoHide) {
    // Removal likewise reports success with no manager, and FALSE only when a frame has no dock
    // manager.
    if (ReturnsEarly())
        return TRUE;
    CQMXPDockManager* pDockManager = DockManagerOfSite();
    if (pDockManager == nullptr)
        return FALSE;
    pDockManager->RemoveControlBarFromDockManager(pBar, bDestroy, bAdjustLayout, bAutoHide);
    return TRUE;
}

BOOL CQMXPBaseControlBar::IsPointNearDockBar(CPoint point, DWORD& dwBarAlignment, BOOL& bOuterEdge) const {
    // A dialog bar is treated as always near a dock bar.
    if (ReturnsEarly())
        return TRUE;
    CQMXPDockManager* pDockManager = DockManagerOfSite();
    return pDockManager != nullptr && pDockManager->IsPointNearDockBar(point, dwBarAlignment, bOuterEdge);
}

CQMXPBaseControlBar* CQMXPBaseControlBar::ControlBarFromPoint(CPoint point, int nSensitivity, bool bExactBar,
                                                              CRuntimeClass* pRTCBarType) const {
    CQMXPDockManager* pDockManager = ReturnsEarly() ? nullptr : DockManagerOfSite();
    return pDockManager != nullptr ? pDockManager->ControlBarFromPoint(point, nSensitivity, bExactBar, pRTCBarType)
                                   : nullptr;
}

void CQMXPBaseControlBar::DockToFrame(BOOL bUseDockSite) {
    if (ReturnsEarly())
        return;
    CQMXPDockManager* pDockManager =
        qmxGlobalUtils.GetDockManager(bUseDockSite ? GetDockSiteFrameWnd() : QMXFindOwnerFrame(this));
    if (pDockManager != nullptr)
        pDockManager->DockControlBar(this, 0, nullptr);
}

CQMXPBaseTabWnd* CQMXPBaseControlBar::GetParentTabWnd(HWND& hWndTab) const {
    // hWndTab is set to m_hWnd even when there is no window, so callers always get a defined
    // value.
    hWndTab = m_hWnd;
    if (GetSafeHwnd() == nullptr)
        return nullptr;
    // A wrapper stands for the bar it wraps.
    CWnd* pParent = GetParent();
    if (pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CQMXPDockingCBWrapper))) {
        hWndTab = pParent->m_hWnd;
        // When a wrapper sits between, the wrapper's window is the tab and its parent is tested
        // instead.
        pParent = pParent->GetParent();
    }
    if (pParent == nullptr)
        return nullptr;
    if (pParent->IsKindOf(RUNTIME_CLASS(CQMXPBaseTabWnd)))
        return static_cast<CQMXPBaseTabWnd*>(pParent);
    if (pParent->IsKindOf(RUNTIME_CLASS(CQMXPBaseTabbedBar)))
        return static_cast<CQMXPBaseTabbedBar*>(pParent)->GetUnderlinedWindow();
    return nullptr;
}

BOOL CQMXPBaseControlBar::PreTranslateMessage(MSG* pMsg) {
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // In context-help mode the frame's help loop takes the keys and clicks.
    CFrameWnd* pTopFrame = GetTopLevelFrame();
    // Returning FALSE here lets the help loop see the message untranslated.
    if (pTopFrame != nullptr && pTopFrame->m_bHelpMode)
        return FALSE;
    // The owner gets the first try, then its parent frame, then that frame's parent frame, until
    // one translates or the chain ends.
    for (CWnd* pOwner = GetOwner(); pOwner != nullptr; pOwner = pOwner->GetParentFrame()) {
        if (pOwner->PreTranslateMessage(pMsg))
            return TRUE;
    }
    return PreTranslateInput(pMsg);
}

LRESULT CQMXPBaseControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
    case WM_NOTIFY:
    case WM_COMMAND:
        // These notifications from child controls are first offered to the bar's own message map,
        // then forwarded to the owner, so commands from controls reach the frame.
        break;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
    LRESULT lResult = 0;
    if (OnWndMsg(message, wParam, lParam, &lResult))
        return lResult;
    CWnd* pOwner = GetOwner();
    // With no owner the result is zero.
    lResult = pOwner != nullptr ? pOwner->SendMessage(message, wParam, lParam) : 0;
    if (message == WM_NOTIFY) {
        auto* pHeader = reinterpret_cast<NMHDR*>(lParam);
        if (pHeader->code == TTN_NEEDTEXTW) {
            auto* pInfo = reinterpret_cast<NMTTDISPINFOW*>(lParam);
            // If the owner left the tooltip text empty and gave no resource instance, the default
            // window procedure gets a chance to supply text.
            if ((pInfo->lpszText == nullptr || *pInfo->lpszText == L'\0') && pInfo->hinst == nullptr)
                return Default();
        } else if (pHeader->code == TTN_NEEDTEXTA) {
            auto* pInfo = reinterpret_cast<NMTTDISPINFOA*>(lParam);
            if ((pInfo->lpszText == nullptr || *pInfo->lpszText == '\0') && pInfo->hinst == nullptr)
                return Default();
        }
    }
    return lResult;
}

void CQMXPBaseControlBar::OnPaint() {
    // The paint DC is made even for a hidden bar so that the update region is validated.
    CPaintDC dc(this);
    if (GetStyle() & WS_VISIBLE)
        DoPaint(&dc);
}

// Erasing is skipped because DoPaint fills the whole background, which avoids a double fill.
BOOL CQMXPBaseControlBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CQMXPBaseControlBar::OnSize(UINT, int, int) {
    // The default handler runs first, so the row sees the bar at its new size.
    Default();
    if (m_pDockBarRow != nullptr)
        m_pDockBarRow->OnResizeControlBar(this);
}

void CQMXPBaseControlBar::OnDestroy() {
    // A bar that goes leaves its site's lists: the site lays out its bars
    // until its own end, and the bar's object may be gone before that.
    RemoveControlBarFromDockManager(this, FALSE, FALSE, FALSE);
    // The two removals differ only in the auto-hide flag, so the manager is asked with both
    // values.
    RemoveControlBarFromDockManager(this, FALSE, FALSE, TRUE);
    CWnd::OnDestroy();
}

LRESULT CQMXPBaseControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
    // A hidden bar, or a bar in a hidden dock bar, does no command-UI update.
    if (!(GetStyle() & WS_VISIBLE) || (m_pParentDockBar != nullptr && !(m_pParentDockBar->GetStyle() & WS_VISIBLE)))
        return 0;
    CWnd* pTarget = GetOwner();
    if (pTarget != nullptr && pTarget->IsFrameWnd()) {
        // wParam is passed on as the BOOL argument of OnUpdateCmdUI.
        OnUpdateCmdUI(static_cast<CFrameWnd*>(pTarget), static_cast<BOOL>(wParam));
        return 0;
    }
    // When the owner is not a frame, the frame found for the bar gets the update instead.
    CFrameWnd* pOwnerFrame = QMXFindOwnerFrame(this);
    if (pOwnerFrame != nullptr)
        OnUpdateCmdUI(pOwnerFrame, static_cast<BOOL>(wParam));
    return 0;
}

LRESULT CQMXPBaseControlBar::OnHelpHitTest(WPARAM, LPARAM lParam) {
    const INT_PTR nHit = OnToolHitTest(CPoint(lParam), nullptr);
    // OnToolHitTest gives -1 when no tool is under the point; a hit is returned with the 0x10000
    // offset.
    if (nHit != -1)
        return 0x10000 + nHit;
    const int nID = GetDlgCtrlID();
    // With no tool hit, a control ID with a non-zero low word is returned with the 0x50000 offset;
    // otherwise 0.
    return LOWORD(nID) != 0 ? 0x50000 + nID : 0;
}
