/*
 * Implements a thin splitter window that sits between docked panes and, when it is a default
 * slider, owns a container manager holding the panes grouped behind it. Pane operations go through
 * that manager, and most of them end with CheckVisibility, which shows the slider only while some
 * pane in its group is visible. Dragging goes through a fixed sequence: OnLButtonDown captures the
 * mouse and asks the manager for the movement limits, OnMouseMove redraws a clamped outline, and
 * StopTracking turns the outline's shift into MoveSlider. A slider created through CreateEx
 * deletes itself in OnNcDestroy, so DestroyWindow ends the object's life. Serialize writes the
 * slider's own fields and then the manager's, and reads them back in the same order.
 */
#include "docking/bars/QMXPSlider.h"

#include "docking/bars/QMXPBarContainer.h"
#include "docking/bars/QMXPBarContainerManager.h"
#include "docking/bars/QMXPDockManager.h"
#include "docking/bars/QMXPDockingControlBar.h"
#include "docking/bars/QMXPDragFrameImpl.h"
#include "docking/bars/QMXPGlobalUtils.h"
#include "docking/toolbars/QMXPGlobalData.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Exception.h"
#include "platform/classlib/WinApp.h"

// Registers the class for MFC run-time type checks and dynamic creation, with CQMXPBaseControlBar
// as its base.
IMPLEMENT_DYNCREATE(CQMXPSlider, CQMXPBaseControlBar)

int CQMXPSlider::m_nNextSliderID = 1;
int CQMXPSlider::m_nDefaultWidth = 4;

namespace {


// The cursor handles live in the shared globalData, so the first slider created loads them and
// every later one finds a non-null handle and leaves it alone.
void LoadCursorOnce(HCURSOR& hCursor, UINT nID) {
    if (hCursor == nullptr)
        hCursor = ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nID));
}

}  // namespace

BEGIN_MESSAGE_MAP(CQMXPSlider, CQMXPBaseControlBar)
    ON_WM_CREATE()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CANCELMODE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CQMXPSlider::CQMXPSlider(BOOL bDefaultSlider, CWnd* pParent)
    : m_nID(static_cast<UINT>(-1)),
      m_dwSliderStyle(0),
      m_nWidth(0),
      m_bCaptured(FALSE),
      m_bDefaultSlider(bDefaultSlider),
      m_bAutoHideMode(FALSE),
      m_nMinOffset(0),
      m_nMaxOffset(0),
      m_nStep(-1),
      m_pContainerManager(nullptr),
      m_pParentWnd(pParent) {}

// OnNcDestroy deletes and nulls the manager of a default slider that had a window, so this delete
// only takes effect for one whose window was never created; deleting the null pointer does
// nothing.
CQMXPSlider::~CQMXPSlider() {
    // A slider that never had a window still owns its manager.
    if (m_bDefaultSlider)
        delete m_pContainerManager;
}

BOOL CQMXPSlider::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    return CreateEx(0, dwStyle, rect, pParentWnd, nID, pContext);
}

BOOL CQMXPSlider::CreateEx(DWORD dwStyleEx, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                           CCreateContext* pContext) {
    // The window class is registered by name before the window is made; CWnd::CreateEx below uses
    // the returned class name.
    const CString strClass = QMXPRegisterBarClass(L"QMXSlider");
    m_nID = nID;
    m_dwSliderStyle = dwStyle;
    const CRect rectSlider(rect);
    // The thickness comes from the rectangle across the slider: a vertical rect 4 wide and 300
    // high gives m_nWidth 4. With neither style bit set, m_nWidth keeps its value.
    if (dwStyle & QMXP_SS_VERT)
        m_nWidth = rectSlider.Width();
    else if (dwStyle & QMXP_SS_HORZ)
        m_nWidth = rectSlider.Height();
    if (pParentWnd != nullptr)
        m_pParentWnd = pParentWnd;
    // Only a default slider gets a manager, and only once, so a second CreateEx (as in Serialize)
    // keeps the existing one and its panes.
    if (m_bDefaultSlider && m_pContainerManager == nullptr) {
        m_pContainerManager = new CQMXPBarContainerManager;
        m_pContainerManager->Create(pParentWnd, this, nullptr);
    }
    // The dock site is the parent itself when it is a frame; otherwise it is the frame found by
    // QMXFindOwnerFrame.
    m_pDockSite = pParentWnd != nullptr && pParentWnd->IsFrameWnd() ? static_cast<CFrameWnd*>(pParentWnd)
                                                                     : QMXFindOwnerFrame(pParentWnd);
    // Cleared before creation so that if the window is destroyed while CWnd::CreateEx fails,
    // OnNcDestroy does not delete this object and the caller keeps ownership.
    m_bWindowMade = FALSE;
    if (!CWnd::CreateEx(dwStyleEx, strClass, nullptr, dwStyle | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                        rectSlider, pParentWnd, nID, pContext))
        return FALSE;
    // From here on the window owns the object: OnNcDestroy will delete it.
    m_bWindowMade = TRUE;
    return TRUE;
}

int CQMXPSlider::OnCreate(LPCREATESTRUCTW lpCreateStruct) {
    // The base handler runs first; a -1 from it aborts creation before any cursor is loaded.
    if (CQMXPBaseControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    LoadCursorOnce(globalData.hcurStretchHorz, IDC_QMXP_STRETCH_HORZ);
    LoadCursorOnce(globalData.hcurStretchVert, IDC_QMXP_STRETCH_VERT);
    return 0;
}

void CQMXPSlider::OnNcDestroy() {
    // A non-default slider only unregisters itself from the manager it points into, while a
    // default slider deletes the manager it owns.
    if (m_pContainerManager != nullptr && !m_bDefaultSlider)
        m_pContainerManager->RemoveSlider(this);
    if (m_bDefaultSlider) {
        delete m_pContainerManager;
        m_pContainerManager = nullptr;
    }
    // The flag is read before the base handler runs, and the object is deleted only afterwards, as
    // the last step.
    const BOOL bMade = m_bWindowMade;
    CQMXPBaseControlBar::OnNcDestroy();
    if (bMade)
        delete this;
}

BOOL CQMXPSlider::IsInsertTarget() const {
    // With no manager the slider accepts insertion; otherwise the manager decides.
    return m_pContainerManager == nullptr || m_pContainerManager->AllowsInsertion();
}

// The result is the slider's window size plus the manager's rectangle size, summed per axis: a
// 4x300 slider with a 200x300 group gives 204x600.
CSize CQMXPSlider::CalcFixedLayout(BOOL, BOOL) {
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    CSize size = rectWindow.Size();
    if (m_pContainerManager != nullptr) {
        CRect rectTree;
        m_pContainerManager->GetWindowRect(rectTree);
        size += rectTree.Size();
    }
    return size;
}

// Panes -----------------------------------------------------------------------

void CQMXPSlider::AddControlBar(CQMXPDockingControlBar* pBar) {
    // Every pane operation below is a no-op (or returns FALSE or null) when there is no manager,
    // that is for a non-default slider that was never given one.
    if (m_pContainerManager == nullptr)
        return;
    m_pContainerManager->AddControlBar(pBar);
    CheckVisibility();
}

CQMXPDockingControlBar* CQMXPSlider::AddRecentControlBar(CQMXPDockingControlBar* pBar) {
    if (m_pContainerManager == nullptr)
        return nullptr;
    CQMXPDockingControlBar* pResult = nullptr;
    // The pane's recent dock info names the container it last lived in; it is reused only if that
    // container is still live.
    CQMXPBarContainer* pNode = pBar->GetRecentDockInfo().GetRecentContainer(TRUE);
    if (pNode != nullptr && CQMXPBarContainer::IsLive(pNode)) {
        pResult = m_pContainerManager->AddControlBarToRecentContainer(pBar, pNode);
    } else if (m_pContainerManager->GetRootContainer() == nullptr ||
               m_pContainerManager->GetRootContainer()->IsContainerEmpty()) {
        // An empty or absent tree takes the pane as its first member.
        m_pContainerManager->AddControlBar(pBar);
        pResult = pBar;
    } else {
        // Its place is gone: the pane joins the group beside its first pane.
        const DWORD dwSide = IsHorizontal() ? 0x4000 : 0x8000;
        // The side passed to the manager depends only on the slider's orientation; the result is
        // null if the manager refuses the insertion.
        if (m_pContainerManager->InsertControlBar(pBar, m_pContainerManager->GetFirstBar(), dwSide))
            pResult = pBar;
    }
    CheckVisibility();
    return pResult;
}

BOOL CQMXPSlider::InsertControlBar(CQMXPDockingControlBar* pBar, CQMXPDockingControlBar* pTargetBar,
                                   DWORD dwAlignment, LPCRECT) {
    if (m_pContainerManager == nullptr)
        return FALSE;
    const BOOL bResult = m_pContainerManager->InsertControlBar(pBar, pTargetBar, dwAlignment);
    CheckVisibility();
    return bResult;
}

BOOL CQMXPSlider::AddContainerManager(CQMXPDockingControlBar* pTargetBar, DWORD dwAlignment,
                                      CQMXPBarContainerManager& other, BOOL bCopy) {
    if (m_pContainerManager == nullptr)
        return FALSE;
    const BOOL bResult = m_pContainerManager->AddContainerManager(pTargetBar, dwAlignment, other, bCopy);
    CheckVisibility();
    return bResult;
}

BOOL CQMXPSlider::AddContainerManager(CQMXPBarContainerManager& other, BOOL bCopy) {
    if (m_pContainerManager == nullptr)
        return FALSE;
    const BOOL bResult = m_pContainerManager->AddContainerManager(other, bCopy);
    CheckVisibility();
    return bResult;
}

void CQMXPSlider::RemoveControlBar(CQMXPDockingControlBar* pBar) {
    if (m_pContainerManager == nullptr)
        return;
    m_pContainerManager->RemoveControlBarFromContainer(pBar);
    // The pane leaves both its container and the dock manager's lists, in auto-hide mode when the
    // slider is in it.
    RemoveControlBarFromDockManager(pBar, FALSE, FALSE, m_bAutoHideMode);
    // A slider that nothing refers to any more goes; one a pane will come
    // back to stays, hidden.
    if (m_pContainerManager->IsEmpty() && m_pContainerManager->GetTotalRefCount() == 0 &&
        pBar->GetRecentDockInfo().GetRecentDefaultSlider() != this) {
        // RemoveIfEmpty destroys the window, which deletes this object, so nothing may touch
        // members after it; hence the immediate return.
        RemoveIfEmpty();
        return;
    }
    // CheckVisibility also returns 0 for a non-default or auto-hide slider, so such a slider is
    // hidden here whatever its panes.
    if (CheckVisibility() == 0)
        ShowWindow(SW_HIDE);
}

void CQMXPSlider::RemoveIfEmpty() {
    // All three tests must pass: a manager exists, it holds no panes, and nothing still holds a
    // reference to it.
    if (m_pContainerManager == nullptr || !m_pContainerManager->IsEmpty() ||
        m_pContainerManager->GetTotalRefCount() != 0)
        return;
    CQMXPDockManager* pDockManager = DockManagerOfSite();
    if (pDockManager != nullptr)
        pDockManager->RemoveControlBarFromDockManager(this, FALSE, FALSE, m_bAutoHideMode);
    // The window takes the object and its manager with it.
    DestroyWindow();
}

BOOL CQMXPSlider::ReplaceControlBar(CQMXPDockingControlBar* pOld, CQMXPDockingControlBar* pNew) {
    if (m_pContainerManager == nullptr)
        return FALSE;
    const BOOL bResult = m_pContainerManager->ReplaceControlBar(pOld, pNew);
    CheckVisibility();
    return bResult;
}

int CQMXPSlider::CheckVisibility() {
    // Returns 0 without touching visibility for non-default sliders, auto-hide sliders or sliders
    // without a manager; otherwise returns the manager's visible pane count and shows the slider
    // only when that count is above zero.
    if (!m_bDefaultSlider || m_bAutoHideMode || m_pContainerManager == nullptr)
        return 0;
    const int nVisible = m_pContainerManager->GetVisibleBarCount();
    ShowWindow(nVisible > 0 ? SW_SHOW : SW_HIDE);
    return nVisible;
}

void CQMXPSlider::ShowControlBar(CQMXPDockingControlBar* pBar, BOOL bShow) {
    // In auto-hide mode the slider's visibility is left to the auto-hide machinery, so this does
    // nothing.
    if (m_pContainerManager == nullptr || m_bAutoHideMode)
        return;
    if (bShow) {
        m_pContainerManager->OnShowControlBar(pBar, TRUE);
        ShowWindow(SW_SHOW);
        return;
    }
    // When hiding, the slider stays shown only if the manager reports another visible pane, and
    // the pane's container then recomputes its area without that pane.
    const BOOL bAnyVisible = m_pContainerManager->OnShowControlBar(pBar, FALSE);
    ShowWindow(bAnyVisible ? SW_SHOW : SW_HIDE);
    BOOL bLeft = FALSE;
    CQMXPBarContainer* pNode = m_pContainerManager->FindContainer(pBar, bLeft);
    if (pNode != nullptr)
        pNode->FillNodeRect(pBar, FALSE);
}

// FALSE when there is no manager, so a slider without a group does not count as empty.
BOOL CQMXPSlider::IsManagerEmpty() const { return m_pContainerManager != nullptr && m_pContainerManager->IsEmpty(); }

void CQMXPSlider::CalcExpectedDockedRect(CWnd* pWndToDock, CPoint ptMouse, CRect& rectResult, BOOL& bDrawTab,
                                         CQMXPDockingControlBar** ppTargetBar) {
    // The outputs are reset first, so without a manager the caller gets an empty rectangle and no
    // tab.
    rectResult.SetRectEmpty();
    bDrawTab = FALSE;
    if (m_pContainerManager != nullptr)
        qmxGlobalUtils.CalcExpectedDockedRect(*m_pContainerManager, pWndToDock, ptMouse, rectResult, bDrawTab,
                                              ppTargetBar);
}

void CQMXPSlider::StoreRecentDockInfo(CQMXPDockingControlBar* pBar) {
    if (m_pContainerManager != nullptr)
        m_pContainerManager->StoreRecentDockInfo(pBar);
}

CQMXPDockingControlBar* CQMXPSlider::ControlBarFromPoint(CPoint point, int nSensitivity, BOOL bExactBar,
                                                         BOOL& bIsTabArea, BOOL& bCaption) {
    // Both flags start FALSE so they hold a defined value even when there is no manager and the
    // result is null.
    bIsTabArea = bCaption = FALSE;
    return m_pContainerManager != nullptr
               ? m_pContainerManager->ControlBarFromPoint(point, nSensitivity, bExactBar, bIsTabArea, bCaption)
               : nullptr;
}

CQMXPDockingControlBar* CQMXPSlider::GetFirstBar() const {
    return m_pContainerManager != nullptr ? m_pContainerManager->GetFirstBar() : nullptr;
}

void CQMXPSlider::GetRootRect(CRect& rect) const {
    rect.SetRectEmpty();
    if (m_pContainerManager != nullptr)
        m_pContainerManager->GetWindowRect(rect);
}

// Placing and moving ----------------------------------------------------------------

void CQMXPSlider::RepositionPanes(CRect rect, HDWP& hdwp) {
    // rect is in screen coordinates; the slider takes an m_nWidth strip on one edge and the
    // manager lays its panes out in the rest. With mask 0x8000, rect (0,0,200,100) and width 4,
    // the slider gets (0,0,200,4) and the panes (0,4,200,100).
    CRect rectSlider = rect;
    CRect rectRest = rect;
    switch (GetCurrentAlignment() & 0xF000) {
    case 0x8000:
        rectSlider.bottom = rectSlider.top + m_nWidth;
        rectRest.top = rectSlider.bottom;
        break;
    case 0x4000:
        rectSlider.right = rectSlider.left + m_nWidth;
        rectRest.left = rectSlider.right;
        break;
    case 0x1000:
        rectSlider.left = rectSlider.right - m_nWidth;
        rectRest.right = rectSlider.left;
        break;
    case 0x2000:
        rectSlider.top = rectSlider.bottom - m_nWidth;
        rectRest.bottom = rectSlider.top;
        break;
    default:
        break;
    }
    // MoveWindow and the deferred moves work in parent client coordinates, so both rectangles are
    // converted first.
    CWnd* pParent = GetParent();
    if (pParent != nullptr) {
        pParent->ScreenToClient(&rectSlider);
        pParent->ScreenToClient(&rectRest);
    }
    hdwp = MoveWindow(rectSlider, TRUE, hdwp);
    if (m_pContainerManager != nullptr)
        m_pContainerManager->ResizeBarContainers(rectRest, hdwp);
}

// Only the component along the slider's axis is used: a vertical slider given offset (15, 7) moves
// 15 pixels in x. A slider with neither style bit does not move.
void CQMXPSlider::MoveSlider(CSize offset) {
    CRect rect;
    GetWindowRect(&rect);
    int nOffset = 0;
    if (m_dwSliderStyle & QMXP_SS_VERT) {
        nOffset = offset.cx;
        rect.OffsetRect(nOffset, 0);
    } else if (m_dwSliderStyle & QMXP_SS_HORZ) {
        nOffset = offset.cy;
        rect.OffsetRect(0, nOffset);
    } else {
        return;
    }
    // The manager moves its panes inside this deferred batch; a null handle after OnMoveSlider
    // means the batch was lost and must not be ended.
    HDWP hdwp = ::BeginDeferWindowPos(50);
    if (m_pContainerManager != nullptr)
        m_pContainerManager->OnMoveSlider(this, nOffset, hdwp);
    if (hdwp != nullptr)
        ::EndDeferWindowPos(hdwp);
    // The docking layout is recomputed after the panes moved and before the slider takes its new
    // place.
    AdjustDockingLayout(nullptr);
    CWnd* pParent = GetParent();
    if (pParent != nullptr)
        pParent->ScreenToClient(&rect);
    CWnd::SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

// Dragging -------------------------------------------------------------------------------

void CQMXPSlider::OnLButtonDown(UINT, CPoint) {
    // A second button-down while captured is ignored except for the default handling.
    if (!m_bCaptured) {
        m_bCaptured = TRUE;
        SetCapture();
        CRect rect;
        GetWindowRect(&rect);
        const int nHalf = m_nWidth / 2;
        // The outline starts on the slider itself; m_rectDragBounds then tracks what is drawn on
        // screen so the next draw can erase it.
        CQMXPDragFrameImpl::DrawDragRect(nullptr, rect, TRUE, nHalf, nHalf);
        m_rectDragBounds = rect;
        if (m_pContainerManager != nullptr)
            m_pContainerManager->GetMinMaxOffset(this, m_nMinOffset, m_nMaxOffset, m_nStep);
        m_rectTrackBounds = rect;
        // The limits widen the window rect along the axis: top 100, bottom 104, min offset -50 and
        // max offset 80 give a track band from 50 to 184.
        if (IsHorizontal()) {
            m_rectTrackBounds.top += m_nMinOffset;
            m_rectTrackBounds.bottom += m_nMaxOffset;
        } else {
            m_rectTrackBounds.left += m_nMinOffset;
            m_rectTrackBounds.right += m_nMaxOffset;
        }
    }
    Default();
}

void CQMXPSlider::OnMouseMove(UINT, CPoint) {
    // Without a capture the mouse move only gets default handling.
    if (!m_bCaptured) {
        Default();
        return;
    }
    const CPoint ptCursor = QMXPGetCursorPos();
    const int nHalf = m_nWidth / 2;
    CRect rect = m_rectDragBounds;
    // The outline keeps its thickness along the axis the slider moves on
    // (x for a vertical slider); at a limit it stops there.
    const BOOL bAlongX = (m_dwSliderStyle & QMXP_SS_VERT) != 0;
    LONG& nStart = bAlongX ? rect.left : rect.top;
    LONG& nEnd = bAlongX ? rect.right : rect.bottom;
    const LONG nLimitStart = bAlongX ? m_rectTrackBounds.left : m_rectTrackBounds.top;
    const LONG nLimitEnd = bAlongX ? m_rectTrackBounds.right : m_rectTrackBounds.bottom;
    // nLength is the outline's current thickness; the first assignment uses m_nWidth, the clamps
    // keep the previous thickness.
    const LONG nLength = nEnd - nStart;
    // With m_nWidth 4 and the cursor at x=120, the outline spans 118 to 122; with a start limit of
    // 50 and the cursor at 40 it is pinned to 50..54.
    nStart = (bAlongX ? ptCursor.x : ptCursor.y) - nHalf;
    nEnd = nStart + m_nWidth;
    if (nStart < nLimitStart) {
        nStart = nLimitStart;
        nEnd = nStart + nLength;
    }
    if (nEnd > nLimitEnd) {
        nEnd = nLimitEnd;
        nStart = nEnd - nLength;
    }
    // The previous outline is passed so the drag frame can erase it while drawing the new one.
    CQMXPDragFrameImpl::DrawDragRect(m_rectDragBounds, rect, FALSE, nHalf, nHalf);
    m_rectDragBounds = rect;
    Default();
}

void CQMXPSlider::OnLButtonUp(UINT, CPoint) {
    // A button release ends the drag and applies the move.
    StopTracking(TRUE);
    Default();
}

void CQMXPSlider::OnCancelMode() {
    // A cancel ends the drag without moving the slider.
    StopTracking(FALSE);
    Default();
}

void CQMXPSlider::StopTracking(BOOL bMove) {
    if (!m_bCaptured)
        return;
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    // The offset must be taken before the drag rectangle is cleared: an outline at left 130 over a
    // window at left 118 gives cx 12.
    const CSize offset = m_rectDragBounds.TopLeft() - rectWindow.TopLeft();
    // Drawing with an empty new rectangle removes the last outline from the screen.
    CQMXPDragFrameImpl::DrawDragRect(m_rectDragBounds, CRect(0, 0, 0, 0), FALSE, 0, m_nWidth / 2);
    m_rectDragBounds.SetRectEmpty();
    m_bCaptured = FALSE;
    ::ReleaseCapture();
    if (bMove)
        MoveSlider(offset);
}

BOOL CQMXPSlider::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    // Outside the client area the base class chooses the cursor.
    if (nHitTest != HTCLIENT)
        return CQMXPBaseControlBar::OnSetCursor(pWnd, nHitTest, message);
    // A horizontal slider moves up and down, so it shows the vertical stretch cursor, and a
    // vertical slider the horizontal one.
    if (m_dwSliderStyle & QMXP_SS_HORZ)
        ::SetCursor(globalData.hcurStretchVert);
    else if (m_dwSliderStyle & QMXP_SS_VERT)
        ::SetCursor(globalData.hcurStretchHorz);
    // TRUE stops further cursor processing even when neither style bit set a cursor.
    return TRUE;
}

void CQMXPSlider::OnPaint() {
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(&rect);
    dc.FillRect(rect, &globalData.brBtnFace);
    // Outside auto-hide mode the flat button-face fill is the whole drawing.
    if (!m_bAutoHideMode)
        return;
    // An auto-hide group's slider draws the edge it stands on.
    CRect rectLine = rect;
    // The 1-pixel line on one edge is dark shadow for masks 0x1000 and 0x2000 and highlight for
    // 0x4000 and 0x8000; any other alignment draws no line.
    COLORREF clrLine = globalData.clrBtnDkShadow;
    switch (GetCurrentAlignment() & 0xF000) {
    case 0x1000:
        rectLine.left = rectLine.right - 1;
        break;
    case 0x4000:
        rectLine.right = rectLine.left + 1;
        clrLine = globalData.clrBtnHilite;
        break;
    case 0x2000:
        rectLine.top = rectLine.bottom - 1;
        break;
    case 0x8000:
        rectLine.bottom = rectLine.top + 1;
        clrLine = globalData.clrBtnHilite;
        break;
    default:
        return;
    }
    dc.Draw3dRect(rectLine, clrLine, clrLine);
}

// OnPaint fills the whole client area, so the background is not erased first.
BOOL CQMXPSlider::OnEraseBkgnd(CDC*) { return TRUE; }

// The layout record ------------------------------------------------------------------------

void CQMXPSlider::Serialize(CArchive& ar) {
    // The base class's data comes first in the archive in both directions.
    CQMXPBaseControlBar::Serialize(ar);
    if (ar.IsStoring()) {
        CRect rect;
        GetWindowRect(&rect);
        CWnd* pParent = GetParent();
        if (pParent != nullptr)
            pParent->ScreenToClient(&rect);
        // The style carries the visibility as loading sets it.
        const BOOL bVisible = (GetStyle() & WS_VISIBLE) != 0;
        ar << m_nID << m_nStep;
        ar << rect.left << rect.top << rect.right << rect.bottom;
        ar << static_cast<UINT>(bVisible ? 1 : 0);
        ar << ((m_dwSliderStyle & ~WS_VISIBLE) | (bVisible ? WS_VISIBLE : 0));
        ar << m_nWidth << m_bDefaultSlider << m_nMinOffset << m_nMaxOffset;
    } else {
        CRect rect;
        UINT nVisible = 0;
        ar >> m_nID >> m_nStep;
        ar >> rect.left >> rect.top >> rect.right >> rect.bottom;
        ar >> nVisible >> m_dwSliderStyle >> m_nWidth >> m_bDefaultSlider >> m_nMinOffset >> m_nMaxOffset;
        m_dwSliderStyle = nVisible != 0 ? (m_dwSliderStyle | WS_VISIBLE) : (m_dwSliderStyle & ~WS_VISIBLE);
        // CreateEx recomputes m_nWidth from the rectangle, so the stored width is saved and put
        // back after it.
        const int nWidth = m_nWidth;
        // Loading builds the window from the stored data; if that fails the whole load fails with
        // an archive exception.
        if (!CreateEx(0, m_dwSliderStyle, rect, m_pParentWnd, m_nID))
            AfxThrowArchiveException(CArchiveException::genericException);
        m_nWidth = nWidth;
    }
    // The manager is serialized after the slider's fields; when loading, CreateEx has already made
    // it for a default slider.
    if (m_bDefaultSlider && m_pContainerManager != nullptr)
        m_pContainerManager->Serialize(ar);
}
