/*
 * A floating popup frame that holds at most one docking bar, kept only as an HWND in
 * m_hEmbeddedBar and looked up again through the permanent handle map on every use. CreateEx
 * registers the frame with its parent's dock manager; OnCreate and OnDestroy keep a process-wide
 * list of frame HWNDs, and AddRemoveBarFromGlobalList keeps a process-wide map from bar control
 * IDs to HWNDs. AddControlBar copies the bar's caption, icons and close button onto the frame and
 * may start the roll-up timer. RemoveControlBar destroys the emptied frame at once or through a
 * posted check message. Serialize writes geometry and the held bar's ID; on loading it creates the
 * window, and RestoreAfterLoad must then be called to find that bar and re-parent it here.
 */
#include "docking/frames/QMXPMiniFrameWnd.h"

#include "docking/bars/QMXPBaseTabbedBar.h"
#include "docking/bars/QMXPCaptionButton.h"
#include "docking/bars/QMXPControlBar.h"
#include "docking/bars/QMXPDockManager.h"
#include "docking/bars/QMXPDockingControlBar.h"
#include "docking/bars/QMXPGlobalUtils.h"
#include "docking/bars/QMXPLibraryGlobals.h"
#include "docking/toolbars/QMXPBaseToolBar.h"
#include "docking/toolbars/QMXPToolBar.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Exception.h"
#include "platform/classlib/FrameWnd.h"

#include <algorithm>

// Serialize below must read its fields in exactly the order it writes them, or every later field
// in the archive is misread.
IMPLEMENT_SERIAL(CQMXPMiniFrameWnd, CWnd, VERSIONABLE_SCHEMA | 1)

CWnd* CQMXPMiniFrameWnd::m_pParentWndForSerialize = nullptr;

namespace {

// Holds the HWND of every created frame: OnCreate appends it and OnDestroy removes it.
CList<HWND, HWND>& FloatingFrames() { return qmxFloatingFrames; }

// Maps a bar's control ID to its HWND; a second bar with the same ID overwrites the first entry,
// so the last one added wins.
CMap<UINT, UINT, HWND, HWND>& FloatingBars() { return qmxFloatingBarsByID; }

}  // namespace

// The minimum track size starts at caption height plus 15 and CalcMinSize only ever raises it; the
// recent floating rect defaults to 100x100 at the origin.
CQMXPMiniFrameWnd::CQMXPMiniFrameWnd()
    : m_bActive(FALSE),
      m_nCaptionHeight(::GetSystemMetrics(SM_CYSMCAPTION)),
      m_lstCaptionButtons(10),
      m_dwCaptionButtons(0),
      m_pDockBarTarget(nullptr),
      m_hEmbeddedBar(nullptr),
      m_bCaptured(FALSE),
      m_bBlockMove(FALSE),
      m_nDockMode(QMXP_DOCK_NONE),
      m_nMinTrackWidth(m_nCaptionHeight + 15),
      m_nMinTrackHeight(m_nCaptionHeight + 15),
      m_nPressedButton(0),
      m_nHotButton(0),
      m_nDockTimerID(0),
      m_nRollTimerID(0),
      m_bRolledUp(FALSE),
      m_nHeightBeforeRollUp(0),
      m_bPinned(FALSE),
      m_bHostsToolbar(FALSE),
      m_bNoDelayedDestroy(FALSE),
      m_hParentWnd(nullptr),
      m_hWndToDestroyOnRelease(nullptr),
      m_hLastFocusWnd(nullptr),
      m_nRestoredEmbeddedBarID(0),
      m_rectRecentFloatingRect(0, 0, 100, 100) {}

// The frame owns its caption buttons, so they are deleted here as well as in SetCaptionButtons.
CQMXPMiniFrameWnd::~CQMXPMiniFrameWnd() {
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != nullptr;)
        delete m_lstCaptionButtons.GetNext(pos);
    m_lstCaptionButtons.RemoveAll();
}

BOOL CQMXPMiniFrameWnd::PreCreateWindow(CREATESTRUCTW& cs) {
    // Every frame made through this class gets this style, whatever style the caller passes.
    cs.style |= QMXP_MINIFRAME_SYNCACTIVE;
    return CWnd::PreCreateWindow(cs);
}

BOOL CQMXPMiniFrameWnd::Create(LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd) {
    return CreateEx(0, lpszWindowName, dwStyle, rect, pParentWnd);
}

BOOL CQMXPMiniFrameWnd::CreateEx(DWORD dwStyleEx, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                                 CWnd* pParentWnd) {
    // The parent must be a frame with a dock manager: anything else is
    // refused before a window is made.
    CQMXPDockManager* pDockManager = nullptr;
    // A null parent is allowed: no manager is checked, and the frame is not registered with one.
    if (pParentWnd != nullptr) {
        pDockManager = pParentWnd->IsFrameWnd() ? qmxGlobalUtils.GetDockManager(pParentWnd) : nullptr;
        if (pDockManager == nullptr) {
            // Refused as every failed creation ends: the object is told (and deletes itself).
            PostNcDestroy();
            return FALSE;
        }
    }
    const CString strClass = QMXPRegisterBarClass(L"QMXMiniWrame");
    // Only the handle is kept, so GetDockManager can find the manager later through the permanent
    // map, or get null once the parent is gone.
    m_hParentWnd = CWnd::SafeHwndOf(pParentWnd);
    // WS_POPUP is always added so the frame floats above its parent instead of being clipped to it
    // as a child.
    if (!CWnd::CreateEx(dwStyleEx, strClass, lpszWindowName, dwStyle | WS_POPUP, rect, pParentWnd, 0))
        return FALSE;
    // Registration and drag setup both come after the window exists, so they can use its handle.
    if (pDockManager != nullptr)
        pDockManager->RegisterFloatingFrame(this);
    m_dragFrameImpl.Init(this);
    return TRUE;
}

CQMXPDockManager* CQMXPMiniFrameWnd::GetDockManager() const {
    return qmxGlobalUtils.GetDockManager(CWnd::FromHandlePermanent(m_hParentWnd));
}

// The object deletes itself after its window is destroyed, so it must be heap-allocated and no
// pointer to it may be used after DestroyWindow.
void CQMXPMiniFrameWnd::PostNcDestroy() { delete this; }

// The held bar ------------------------------------------------------------

CQMXPBaseControlBar* CQMXPMiniFrameWnd::GetControlBar() const {
    // The handle can outlive the bar; IsWindow turns a destroyed bar into null, and the downcast
    // gives null for a window of any other class.
    if (!::IsWindow(m_hEmbeddedBar))
        return nullptr;
    return DYNAMIC_DOWNCAST(CQMXPBaseControlBar, CWnd::FromHandlePermanent(m_hEmbeddedBar));
}

CQMXPControlBar* CQMXPMiniFrameWnd::HeldControlBar() const {
    return DYNAMIC_DOWNCAST(CQMXPControlBar, GetControlBar());
}

BOOL CQMXPMiniFrameWnd::HoldsToolBar() const {
    CQMXPBaseControlBar* pBar = GetControlBar();
    return pBar != nullptr && pBar->IsKindOf(RUNTIME_CLASS(CQMXPToolBar));
}

// The frame holds at most one bar, so the count is 0 or 1.
int CQMXPMiniFrameWnd::GetControlBarCount() const { return ::IsWindow(m_hEmbeddedBar) ? 1 : 0; }

BOOL CQMXPMiniFrameWnd::IsControlBarVisible() const {
    return ::IsWindow(m_hEmbeddedBar) && (::GetWindowLongW(m_hEmbeddedBar, GWL_STYLE) & WS_VISIBLE) != 0;
}

CQMXPBaseControlBar* CQMXPMiniFrameWnd::GetFirstVisibleBar() const {
    return IsControlBarVisible() ? GetControlBar() : nullptr;
}

// When the bar is gone the stale handle is cleared even in this const method, and the ID returned
// is -1 (0xFFFFFFFF as UINT).
UINT CQMXPMiniFrameWnd::GetBarID() const {
    CQMXPBaseControlBar* pBar = GetControlBar();
    if (pBar == nullptr) {
        const_cast<CQMXPMiniFrameWnd*>(this)->m_hEmbeddedBar = nullptr;
        return static_cast<UINT>(-1);
    }
    return static_cast<UINT>(pBar->GetDlgCtrlID());
}

CString CQMXPMiniFrameWnd::GetCaptionText() const {
    CString strText;
    CQMXPBaseControlBar* pBar = GetControlBar();
    if (pBar != nullptr)
        pBar->GetWindowText(strText);
    return strText;
}

// The point is in screen coordinates, as GetWindowRect is; the second argument is ignored.
CQMXPBaseControlBar* CQMXPMiniFrameWnd::ControlBarFromPoint(CPoint point, int, BOOL bCheckVisibility) const {
    CQMXPBaseControlBar* pBar = GetControlBar();
    if (pBar == nullptr)
        return nullptr;
    CRect rect;
    pBar->GetWindowRect(&rect);
    if (!rect.PtInRect(point))
        return nullptr;
    return (!bCheckVisibility || (pBar->GetStyle() & WS_VISIBLE)) ? pBar : nullptr;
}

void CQMXPMiniFrameWnd::AddControlBar(CQMXPBaseControlBar* pWnd) {
    // Adding the bar already held returns early, so the caption, icons and timer are not reset.
    if (m_hEmbeddedBar == pWnd->GetSafeHwnd())
        return;
    m_hEmbeddedBar = pWnd->GetSafeHwnd();
    m_bHostsToolbar = pWnd->IsKindOf(RUNTIME_CLASS(CQMXPToolBar));
    CString strText;
    pWnd->GetWindowText(strText);
    SetWindowText(strText);
    SetIcon(pWnd->GetIcon(FALSE), FALSE);
    SetIcon(pWnd->GetIcon(TRUE), TRUE);
    AddRemoveBarFromGlobalList(pWnd, TRUE);
    // SetCaptionButtons replaces the whole button set, so earlier buttons are dropped; if the bar
    // cannot be closed, the previous flags stay as they were.
    if (pWnd->CanBeClosed())
        SetCaptionButtons(QMXP_CAPTION_BTN_CLOSE);
    SetRollUpTimer();
}

void CQMXPMiniFrameWnd::RemoveControlBar(CQMXPBaseControlBar* pWnd, BOOL bDestroy, BOOL bNoDelayedDestroy) {
    // Stored first so that OnCheckEmptyMiniFrame, run later from the posted message, knows whether
    // to hide or destroy.
    m_bNoDelayedDestroy = bNoDelayedDestroy;
    AddRemoveBarFromGlobalList(pWnd, FALSE);
    pWnd->OnRemoveFromMiniFrame(this);
    // The handle is cleared only when the removed bar is the held one; then KillRollUpTimer sees
    // no bar and really stops the timer.
    if (pWnd->GetSafeHwnd() == m_hEmbeddedBar)
        m_hEmbeddedBar = nullptr;
    KillRollUpTimer();
    if (GetControlBarCount() > 0)
        return;
    // Destroying at once ends the frame now; the posted message rechecks later, so a bar added in
    // the meantime keeps the frame alive.
    if (bDestroy)
        DestroyWindow();
    else
        PostMessage(QMXPMSG_CHECKEMPTYMINIFRAME);
}

// The ID map is updated for both bars, but the handle changes only when the original was the held
// bar.
void CQMXPMiniFrameWnd::ReplaceControlBar(CQMXPBaseControlBar* pBarOrg, CQMXPBaseControlBar* pBarReplaceWith) {
    AddRemoveBarFromGlobalList(pBarOrg, FALSE);
    if (pBarOrg->GetSafeHwnd() == m_hEmbeddedBar)
        m_hEmbeddedBar = pBarReplaceWith->GetSafeHwnd();
    AddRemoveBarFromGlobalList(pBarReplaceWith, TRUE);
}

// Runs from the message posted by RemoveControlBar; a frame that has regained a bar is left alone.
LRESULT CQMXPMiniFrameWnd::OnCheckEmptyMiniFrame(WPARAM, LPARAM) {
    if (GetControlBarCount() > 0)
        return 0;
    // With the flag set, the empty frame is hidden and its window kept.
    if (m_bNoDelayedDestroy)
        ShowWindow(SW_HIDE);
    else
        DestroyWindow();
    return 0;
}

BOOL CQMXPMiniFrameWnd::CanBeDockedToBar(const CQMXPBaseControlBar* pDockBar) const {
    CQMXPBaseControlBar* pBar = GetControlBar();
    return pDockBar != nullptr && pBar != nullptr && pDockBar->CanAcceptBar(pBar);
}

// Shown without activation so focus stays where it was; the bar is then fitted to the client area.
void CQMXPMiniFrameWnd::OnShowControlBar(CQMXPBaseControlBar*, BOOL bShow) {
    if (!bShow) {
        ShowWindow(SW_HIDE);
        return;
    }
    ShowWindow(SW_SHOWNOACTIVATE);
    OnBarRecalcLayout();
}

void CQMXPMiniFrameWnd::StoreRecentDockInfo(CQMXPControlBar* pBar) {
    auto* pPane = DYNAMIC_DOWNCAST(CQMXPDockingControlBar, pBar);
    if (pPane != nullptr)
        pPane->GetRecentDockInfo().StoreDockInfo(nullptr, nullptr);
}

// Hides the frame and its bar without destroying either; the bar stays held here.
void CQMXPMiniFrameWnd::CloseMiniFrame() {
    ShowWindow(SW_HIDE);
    if (::IsWindow(m_hEmbeddedBar))
        ::ShowWindow(m_hEmbeddedBar, SW_HIDE);
}

int CQMXPMiniFrameWnd::GetDockingMode() const {
    CQMXPControlBar* pBar = HeldControlBar();
    // When there is no held bar, or it is not a CQMXPControlBar, the global default mode is
    // returned.
    return pBar != nullptr ? pBar->GetDockingMode() : qmxDefaultDockingMode;
}

BOOL CQMXPMiniFrameWnd::SaveState(LPCWSTR lpszProfileName, UINT) {
    CQMXPBaseControlBar* pBar = GetControlBar();
    // The bar is saved with ID -1 and the frame's own second argument is ignored; a frame with no
    // bar counts as success. LoadState below works the same way.
    return pBar == nullptr || pBar->SaveState(lpszProfileName, static_cast<UINT>(-1), -1);
}

BOOL CQMXPMiniFrameWnd::LoadState(LPCWSTR lpszProfileName, UINT) {
    CQMXPBaseControlBar* pBar = GetControlBar();
    return pBar == nullptr || pBar->LoadState(lpszProfileName, static_cast<UINT>(-1), -1);
}

// Geometry and layout --------------------------------------------------------------

void CQMXPMiniFrameWnd::CalcBorderSize(CRect& rectBorderSize) const {
    // Frames holding a tool bar get a fixed 3-pixel border; the others use the system sizing-frame
    // metrics.
    if (HoldsToolBar()) {
        rectBorderSize.SetRect(3, 3, 3, 3);
        return;
    }
    const int cx = ::GetSystemMetrics(SM_CXSIZEFRAME);
    const int cy = ::GetSystemMetrics(SM_CYSIZEFRAME);
    rectBorderSize.SetRect(cx, cy, cx, cy);
}

void CQMXPMiniFrameWnd::GetCaptionRect(CRect& rectCaption) const {
    CRect rectBorder;
    CalcBorderSize(rectBorder);
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    // Window coordinates, relative to the window's top-left; for example a border of 4, a width of
    // 200 and a caption of 17 give (4, 4, 196, 21).
    rectCaption.SetRect(rectBorder.left, rectBorder.top, rectWindow.Width() - rectBorder.right,
                        rectBorder.top + m_nCaptionHeight);
}

CRect CQMXPMiniFrameWnd::ClientRectInWindow() const {
    CRect rectBorder;
    CalcBorderSize(rectBorder);
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    // With the same numbers and a height of 150 this gives (4, 21, 196, 146): everything below the
    // caption and inside the border.
    return CRect(rectBorder.left, rectBorder.top + m_nCaptionHeight, rectWindow.Width() - rectBorder.right,
                 rectWindow.Height() - rectBorder.bottom);
}

void CQMXPMiniFrameWnd::OnBarRecalcLayout() {
    CQMXPBaseControlBar* pBar = GetControlBar();
    if (pBar == nullptr)
        return;
    CRect rectClient;
    GetClientRect(&rectClient);
    // Calls the CWnd version directly, so a SetWindowPos declared by the bar class is bypassed;
    // SWP_FRAMECHANGED makes the bar recompute its non-client area.
    pBar->CWnd::SetWindowPos(nullptr, rectClient.left, rectClient.top, rectClient.Width(), rectClient.Height(),
                             SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    pBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CQMXPMiniFrameWnd::OnBarSizeChanged() {
    CQMXPBaseControlBar* pBar = GetControlBar();
    if (pBar != nullptr)
        pBar->RefreshLayout();
    SizeToContent();
}

void CQMXPMiniFrameWnd::SizeToContent() {
    CQMXPBaseControlBar* pBar = GetControlBar();
    if (pBar == nullptr)
        return;
    // The frame is the bar's fixed size plus its own non-client size. For example, a bar of 120x80
    // in a window of 130x105 with a client area of 122x82 gives a non-client size of 8x23 and a
    // frame of 128x103.
    const CSize size = pBar->CalcFixedLayout(FALSE, TRUE);
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    CRect rectClient;
    GetClientRect(&rectClient);
    const CSize sizeNonClient(rectWindow.Width() - rectClient.Width(), rectWindow.Height() - rectClient.Height());
    const CSize sizeFull(size.cx + sizeNonClient.cx, size.cy + sizeNonClient.cy);
    // Rolled up, the frame takes the new width and keeps its height; the
    // full height is the one it rolls down to.
    if (m_bRolledUp) {
        m_nHeightBeforeRollUp = sizeFull.cy;
        SetWindowPos(nullptr, 0, 0, sizeFull.cx, rectWindow.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    SetWindowPos(nullptr, 0, 0, sizeFull.cx, sizeFull.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A popup's window rect is in screen coordinates, so the offset moves the frame on screen.
void CQMXPMiniFrameWnd::MoveMiniFrame(int dx, int dy) {
    CRect rect;
    GetWindowRect(&rect);
    rect.OffsetRect(dx, dy);
    MoveWindow(&rect, TRUE);
}

void CQMXPMiniFrameWnd::StoreRecentFloatingRect() {
    // The rect is always kept by the frame, and passed on only when the held bar is a
    // CQMXPControlBar.
    GetWindowRect(&m_rectRecentFloatingRect);
    CQMXPControlBar* pBar = HeldControlBar();
    if (pBar == nullptr)
        return;
    pBar->SetRecentFloatingRect(m_rectRecentFloatingRect);
}

void CQMXPMiniFrameWnd::CalcMinSize(CSize& sizeBase, MINMAXINFO* lpMMI) {
    CRect rectBorder;
    CalcBorderSize(rectBorder);
    int cxButtons = 0;
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != nullptr;) {
        auto* pButton = static_cast<CQMXPCaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        if (!pButton->m_bHidden)
            cxButtons += CQMXPCaptionButton::GetSize().cx;
    }
    // Each limit only grows. For example, with a base of 50x30, two visible 16-pixel buttons, a
    // border of 4 and a caption of 17, the width becomes max(32, 90) = 90 and the height max(32,
    // 55) = 55.
    m_nMinTrackWidth = std::max<int>(m_nMinTrackWidth, sizeBase.cx + cxButtons + rectBorder.left + rectBorder.right);
    m_nMinTrackHeight =
        std::max<int>(m_nMinTrackHeight, sizeBase.cy + m_nCaptionHeight + rectBorder.top + rectBorder.bottom);
    lpMMI->ptMinTrackSize.x = m_nMinTrackWidth;
    lpMMI->ptMinTrackSize.y = m_nMinTrackHeight;
}

// Caption buttons ----------------------------------------------------------------

void CQMXPMiniFrameWnd::SetCaptionButtons(DWORD dwButtons) {
    // The list is rebuilt from scratch in the order close, pin, minimize; FindButton matches
    // buttons by these hit-test codes.
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != nullptr;)
        delete m_lstCaptionButtons.GetNext(pos);
    m_lstCaptionButtons.RemoveAll();
    CQMXPBaseControlBar* pBar = GetControlBar();
    // The close flag is stored below even when no close button is made because the bar cannot be
    // closed.
    if ((dwButtons & QMXP_CAPTION_BTN_CLOSE) && pBar != nullptr && pBar->CanBeClosed())
        m_lstCaptionButtons.AddTail(new CQMXPCaptionButton(HTCLOSE));
    if (dwButtons & QMXP_CAPTION_BTN_PIN)
        m_lstCaptionButtons.AddTail(new CQMXPCaptionButton(HTMAXBUTTON));
    if (dwButtons & QMXP_CAPTION_BTN_MINIMIZE)
        m_lstCaptionButtons.AddTail(new CQMXPCaptionButton(HTMINBUTTON));
    m_dwCaptionButtons = dwButtons;
    ArrangeCaptionButtons();
    // Before the window exists there is nothing to arrange or paint; ArrangeCaptionButtons makes
    // the same check.
    if (GetSafeHwnd() != nullptr)
        SendMessage(WM_NCPAINT);
}

void CQMXPMiniFrameWnd::ArrangeCaptionButtons() {
    if (GetSafeHwnd() == nullptr)
        return;
    CRect rectCaption;
    GetCaptionRect(rectCaption);
    constexpr int kRightMargin = 2;
    constexpr int kGap = 4;
    const CSize sizeButton = CQMXPCaptionButton::GetSize();
    // Buttons are laid out right to left from list order. With a caption right edge of 196 and
    // 16-pixel buttons, the first spans 178..194 and the next 158..174; each is centred
    // vertically.
    int x = rectCaption.right - kRightMargin;
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != nullptr;) {
        auto* pButton = static_cast<CQMXPCaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        if (pButton->m_bHidden)
            continue;
        pButton->Move(CPoint(x - sizeButton.cx, rectCaption.top + (rectCaption.Height() - sizeButton.cy) / 2));
        x -= sizeButton.cx + kGap;
    }
}

CQMXPCaptionButton* CQMXPMiniFrameWnd::FindButton(UINT nHit) const {
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != nullptr;) {
        auto* pButton = static_cast<CQMXPCaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        if (pButton->m_nHit == nHit)
            return pButton;
    }
    return nullptr;
}

// The point is turned into window coordinates, the same space in which ArrangeCaptionButtons
// placed the buttons.
CQMXPCaptionButton* CQMXPMiniFrameWnd::ButtonFromPoint(CPoint ptScreen) const {
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    const CPoint pt = ptScreen - rectWindow.TopLeft();
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != nullptr;) {
        auto* pButton = static_cast<CQMXPCaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        if (pButton->GetRect().PtInRect(pt))
            return pButton;
    }
    return nullptr;
}

// Roll-up -----------------------------------------------------------------------------

BOOL CQMXPMiniFrameWnd::IsRollDown() const {
    CPoint pt;
    ::GetCursorPos(&pt);
    CRect rect;
    GetWindowRect(&rect);
    // The cursor must be over the frame, and the window under it must be the frame itself, so a
    // window covering the frame does not roll it down.
    return rect.PtInRect(pt) && ::WindowFromPoint(pt) == m_hWnd;
}

BOOL CQMXPMiniFrameWnd::IsRollUp() const {
    CPoint pt;
    ::GetCursorPos(&pt);
    CRect rect;
    GetWindowRect(&rect);
    // The frame rolls up once the cursor leaves it, unless it is pinned.
    return !rect.PtInRect(pt) && !m_bPinned;
}

void CQMXPMiniFrameWnd::SetRollUpTimer() {
    CQMXPBaseControlBar* pBar = GetControlBar();
    // Only bars whose style has the 0x10 bit get the timer and the pin button.
    if (pBar == nullptr || !(pBar->GetBarStyle() & 0x10))
        return;
    m_nRollTimerID = SetTimer(QMXP_CHECK_ROLL_STATE, kRollUpPeriod);
    SetCaptionButtons(m_dwCaptionButtons | QMXP_CAPTION_BTN_PIN);
}

void CQMXPMiniFrameWnd::KillRollUpTimer() {
    CQMXPBaseControlBar* pBar = GetControlBar();
    // While the held bar still has that style bit the timer is kept; it stops only once the bar is
    // gone or lacks the bit.
    if (pBar != nullptr && (pBar->GetBarStyle() & 0x10))
        return;
    if (m_nRollTimerID != 0)
        KillTimer(m_nRollTimerID);
    m_nRollTimerID = 0;
    if (m_dwCaptionButtons & QMXP_CAPTION_BTN_PIN)
        SetCaptionButtons(m_dwCaptionButtons & ~QMXP_CAPTION_BTN_PIN);
}

void CQMXPMiniFrameWnd::CheckRollState() {
    CQMXPDockManager* pDockManager = GetDockManager();
    // Skipped while the dock manager has redraw locked.
    if (pDockManager != nullptr && pDockManager->m_bRedrawLocked)
        return;
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    if (m_bRolledUp && IsRollDown()) {
        SetWindowPos(nullptr, 0, 0, rectWindow.Width(), m_nHeightBeforeRollUp, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_bRolledUp = FALSE;
    } else if (!m_bRolledUp && IsRollUp()) {
        CRect rectClient;
        GetClientRect(&rectClient);
        // Rolled up, the frame shrinks to its non-client height; for example a 103-pixel window
        // with an 80-pixel client area becomes 23 pixels, and 103 is kept for rolling down.
        m_nHeightBeforeRollUp = rectWindow.Height();
        SetWindowPos(nullptr, 0, 0, rectWindow.Width(), rectWindow.Height() - rectClient.Height(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_bRolledUp = TRUE;
    }
}

void CQMXPMiniFrameWnd::SetDockingTimer(UINT nTimeOut) {
    // Any running docking timer is replaced, so only one is ever active.
    if (m_nDockTimerID != 0)
        KillTimer(m_nDockTimerID);
    m_nDockTimerID = SetTimer(QMXP_DOCK_EVENT, nTimeOut);
}

void CQMXPMiniFrameWnd::KillDockingTimer() {
    if (m_nDockTimerID != 0)
        KillTimer(m_nDockTimerID);
    m_nDockTimerID = 0;
}

// Process-wide lists -------------------------------------------------------------------

BOOL CQMXPMiniFrameWnd::AddRemoveBarFromGlobalList(CQMXPBaseControlBar* pBar, BOOL bAdd) {
    // An ID of -1 is never entered; adding an ID that is already mapped overwrites its HWND.
    auto enter = [bAdd](CWnd* pWnd) {
        const UINT nID = static_cast<UINT>(pWnd->GetDlgCtrlID());
        if (nID == static_cast<UINT>(-1))
            return;
        if (bAdd)
            FloatingBars().SetAt(nID, pWnd->GetSafeHwnd());
        else
            FloatingBars().RemoveKey(nID);
    };
    // The tabs of a floating group are found by their own ids.
    if (auto* pTabbedBar = DYNAMIC_DOWNCAST(CQMXPBaseTabbedBar, pBar)) {
        for (int i = 0; i < pTabbedBar->GetTabsNum(); ++i) {
            if (CWnd* pTab = pTabbedBar->GetTabWnd(i))
                enter(pTab);
        }
    }
    // The tabs are entered even when the group's own ID is -1 and FALSE is returned.
    if (static_cast<UINT>(pBar->GetDlgCtrlID()) == static_cast<UINT>(-1))
        return FALSE;
    enter(pBar);
    return TRUE;
}

CQMXPBaseControlBar* CQMXPMiniFrameWnd::FindFloatingBarByID(UINT nID) {
    HWND hWnd = nullptr;
    // A stale handle left in the map gives null; the entry is not removed here.
    if (!FloatingBars().Lookup(nID, hWnd) || !::IsWindow(hWnd))
        return nullptr;
    return DYNAMIC_DOWNCAST(CQMXPBaseControlBar, CWnd::FromHandlePermanent(hWnd));
}

// Repaints every floating frame, including its children and non-client area.
void CQMXPMiniFrameWnd::RedrawAll() {
    for (POSITION pos = FloatingFrames().GetHeadPosition(); pos != nullptr;) {
        HWND hWnd = FloatingFrames().GetNext(pos);
        ::RedrawWindow(hWnd, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    }
}

const CList<HWND, HWND>& CQMXPMiniFrameWnd::GetFloatingFrames() { return FloatingFrames(); }

int CQMXPMiniFrameWnd::OnCreate(LPCREATESTRUCTW lpcs) {
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    FloatingFrames().AddTail(m_hWnd);
    return 0;
}

void CQMXPMiniFrameWnd::OnDestroy() {
    // Mouse capture and both timers are released while the window still exists, then the frame
    // leaves the manager and the frame list before the base handler runs.
    if (m_bCaptured)
        ReleaseMove();
    KillDockingTimer();
    if (m_nRollTimerID != 0)
        KillTimer(m_nRollTimerID);
    m_nRollTimerID = 0;
    CQMXPDockManager* pDockManager = GetDockManager();
    if (pDockManager != nullptr)
        pDockManager->UnregisterFloatingFrame(this);
    POSITION pos = FloatingFrames().Find(m_hWnd);
    if (pos != nullptr)
        FloatingFrames().RemoveAt(pos);
    CWnd::OnDestroy();
}

// Layout store ------------------------------------------------------------------------------

void CQMXPMiniFrameWnd::Serialize(CArchive& ar) {
    CWnd::Serialize(ar);
    // Fields are written as style, the four rect edges, visibility, held bar ID, caption flags and
    // pinned state; loading reads them in that order. A rolled-up frame stores its full height.
    if (ar.IsStoring()) {
        CRect rect;
        GetWindowRect(&rect);
        if (m_bRolledUp)
            rect.bottom = rect.top + m_nHeightBeforeRollUp;
        ar << static_cast<DWORD>(GetStyle());
        ar << rect.left << rect.top << rect.right << rect.bottom;
        ar << static_cast<BOOL>((GetStyle() & WS_VISIBLE) != 0);
        // A frame with no bar stores ID 0.
        ar << static_cast<UINT>(::IsWindow(m_hEmbeddedBar) ? GetBarID() : 0);
        ar << m_dwCaptionButtons;
        ar << m_bPinned;
        return;
    }
    DWORD dwStyle = 0;
    CRect rect;
    BOOL bVisible = FALSE;
    ar >> dwStyle >> rect.left >> rect.top >> rect.right >> rect.bottom >> bVisible >> m_nRestoredEmbeddedBarID >> m_dwCaptionButtons >> m_bPinned;
    // The frame is created with an empty title under the parent set before loading; a failed
    // creation throws an archive exception.
    if (!CreateEx(0, L"", dwStyle, rect, m_pParentWndForSerialize))
        AfxThrowArchiveException(CArchiveException::genericException);
    m_hParentWnd = CWnd::SafeHwndOf(m_pParentWndForSerialize);
}

// Restoring ---------------------------------------------------------------------------------

void CQMXPMiniFrameWnd::TakeIntoFrame(CQMXPDockingControlBar* pPane) {
    // The pane first leaves any tab group and auto-hide mode, then returns early if it already
    // sits in this frame.
    pPane->LeaveTabGroup(GetParentFrame());
    if (pPane->IsAutoHideMode())
        pPane->SetAutoHideMode(FALSE, 0xF000, nullptr, FALSE);
    CQMXPMiniFrameWnd* pOther = pPane->GetParentMiniFrame(TRUE);
    if (pOther == this)
        return;
    CWnd* pOldParent = pPane->GetParent();
    // Out of its slider or its other floating frame first.
    pPane->OnBeforeChangeParent(this, FALSE);
    pPane->SetParent(this);
    pPane->OnAfterChangeParent(pOldParent);
    pPane->SetBarStyle(pPane->GetBarStyle() | QMXP_CBRS_FLOATING);
}

void CQMXPMiniFrameWnd::RestoreAfterLoad(CQMXPDockManager* pDockManager) {
    // The caption buttons stored with the frame, which embedding resets.
    const DWORD dwStoredButtons = m_dwCaptionButtons;
    // The ID read by Serialize is looked up through the manager; with no manager, no bar is found.
    CQMXPBaseControlBar* pFound =
        pDockManager != nullptr ? pDockManager->FindBarByID(m_nRestoredEmbeddedBarID, TRUE) : nullptr;
    if (auto* pPane = DYNAMIC_DOWNCAST(CQMXPDockingControlBar, pFound)) {
        TakeIntoFrame(pPane);
        AddControlBar(pPane);
        OnBarRecalcLayout();
        // The pane is shown unless it was restored from the registry with a hidden recent state.
        const BOOL bVisible = !pPane->IsRestoredFromRegistry() || pPane->GetRecentVisibleState();
        pPane->ShowWindow(bVisible ? SW_SHOW : SW_HIDE);
        ShowWindow(bVisible ? SW_SHOWNOACTIVATE : SW_HIDE);
        // AddControlBar reset the caption buttons, so the stored set is applied last.
        SetCaptionButtons(dwStoredButtons);
        return;
    }
    auto* pBar = DYNAMIC_DOWNCAST(CQMXPControlBar, pFound);
    // With no usable bar, a frame left empty destroys itself.
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr || !pBar->CanFloat()) {
        if (GetControlBarCount() == 0)
            DestroyWindow();
        return;
    }
    // A tool bar docked by the code leaves its row; one without a floating
    // frame floats first, so that it leaves a frame like every floating bar.
    if (pBar->GetParentDockBar() != nullptr) {
        pBar->UndockControlBar(TRUE);
        pBar->ShowWindow(SW_SHOW);
    }
    CQMXPMiniFrameWnd* pOther = pBar->GetParentMiniFrame(TRUE);
    // A bar without a floating frame is floated first, so that every bar reaches this frame by
    // leaving another one.
    if (pOther == nullptr) {
        CRect rectBar;
        pBar->GetWindowRect(&rectBar);
        pBar->FloatControlBar(rectBar, 0, false);
        pOther = pBar->GetParentMiniFrame(TRUE);
    }
    if (pOther != nullptr && pOther != this) {
        // With FALSE and FALSE the other frame only posts its empty check, so it is destroyed
        // later rather than inside this call.
        pOther->RemoveControlBar(pBar, FALSE, FALSE);
        pBar->OnBeforeChangeParent(this, FALSE);
        pBar->SetParent(this);
        pBar->OnAfterChangeParent(pOther);
        pBar->SetBarStyle(pBar->GetBarStyle() | QMXP_CBRS_FLOATING);
    }
    AddControlBar(pBar);
    // Moves the bar to the client origin without changing its size, before the layout and the
    // frame size are recomputed from it.
    pBar->CWnd::SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    pBar->AdjustLayout();
    SizeToContent();
    // Makes the frame recompute its non-client area after the new size.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const BOOL bVisible = !pBar->IsRestoredFromRegistry() || pBar->GetRecentVisibleState();
    pBar->ShowWindow(bVisible ? SW_SHOW : SW_HIDE);
    ShowWindow(bVisible ? SW_SHOWNOACTIVATE : SW_HIDE);
    SetCaptionButtons(dwStoredButtons);
}
