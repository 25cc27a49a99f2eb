/*
 * Keeps the binary layout tree for one dock site, together with a flat list of the panes placed in
 * it and a list of the sliders made for or handed to it. Panes come in through the root's first
 * side, by splitting a listed target pane's rectangle (InsertControlBar, InsertContainer) or by
 * taking over another manager's visible panes, and leave through RemoveControlBarFromContainer,
 * which records the list order so that AddControlBarToRecentContainer can put the pane back at the
 * same place. Layout, dragging and limit queries mostly pass to the root node; the default slider
 * instead moves the tree's outer edge. Serialize writes the tree record followed by the pane ids,
 * and loading links panes back in by id through the dock manager.
 */
#include "docking/bars/QMXPBarContainerManager.h"

#include "docking/bars/QMXPBarContainer.h"
#include "docking/bars/QMXPBaseTabbedBar.h"
#include "docking/bars/QMXPDockManager.h"
#include "docking/bars/QMXPDockingControlBar.h"
#include "docking/bars/QMXPGlobalUtils.h"
#include "docking/bars/QMXPSlider.h"
#include "docking/frames/QMXPMiniFrameWnd.h"
#include "docking/frames/QMXPMultiMiniFrameWnd.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Exception.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CQMXPBarContainerManager, CObject)

namespace {

// Pixels the default slider stays away from the far edge of the client area.
constexpr int kDockingMargin = 4;

// Casts with no type check; every caller passes the pane list.
CQMXPDockingControlBar* PaneAt(const CObList& list, POSITION pos) {
    return static_cast<CQMXPDockingControlBar*>(list.GetAt(pos));
}

}  // namespace

// There is no root until Create, AddControlBar or Serialize makes one. m_bDestroyRootContainer
// TRUE means this manager deletes its tree when it is destroyed.
CQMXPBarContainerManager::CQMXPBarContainerManager()
    : m_lstControlBars(10),
      m_lstSliders(10),
      m_pRootContainer(nullptr),
      m_pContainerRTC(nullptr),
      m_pDefaultSlider(nullptr),
      m_bDestroyRootContainer(TRUE),
      m_pDockSite(nullptr) {}

// A tree that was handed to another manager (AddContainerManager without copy) is not deleted
// here. Sliders are unlinked from this manager before the tree goes. Windows are only dropped from
// the lists, not destroyed.
CQMXPBarContainerManager::~CQMXPBarContainerManager() {
    if (m_bDestroyRootContainer) {
        for (POSITION pos = m_lstSliders.GetHeadPosition(); pos != nullptr;)
            static_cast<CQMXPSlider*>(m_lstSliders.GetNext(pos))->SetContainerManager(nullptr);
        delete m_pRootContainer;
    }
    m_pRootContainer = nullptr;
    m_lstControlBars.RemoveAll();
    m_lstSliders.RemoveAll();
}

// Must run before any insertion, because those need m_pDockSite and a root. pContainerRTC may be
// null, and then every node is the base class. Always returns TRUE.
BOOL CQMXPBarContainerManager::Create(CWnd* pDockSite, CQMXPSlider* pDefaultSlider, CRuntimeClass* pContainerRTC) {
    m_pDockSite = pDockSite;
    m_pDefaultSlider = pDefaultSlider;
    m_pContainerRTC = pContainerRTC;
    m_pRootContainer = NewContainer(nullptr, nullptr, nullptr);
    return TRUE;
}

// Dynamic creation takes no arguments, so the manager and both sides are set straight on the new
// object. An object that turns out not to be a CQMXPBarContainer is deleted and the base class is
// used instead. The parent link is left for the caller, through SetContainer or
// ReplaceBarByContainer.
CQMXPBarContainer* CQMXPBarContainerManager::NewContainer(CQMXPDockingControlBar* pLeft, CQMXPDockingControlBar* pRight,
                                                          CQMXPSlider* pSlider) {
    if (m_pContainerRTC != nullptr) {
        CObject* pObject = m_pContainerRTC->CreateObject();
        auto* pNode = DYNAMIC_DOWNCAST(CQMXPBarContainer, pObject);
        if (pNode != nullptr) {
            pNode->m_pContainerManager = this;
            pNode->m_pBarLeftTop = pLeft;
            pNode->m_pBarRightBottom = pRight;
            pNode->m_pSlider = pSlider;
            return pNode;
        }
        delete pObject;
    }
    return new CQMXPBarContainer(this, pLeft, pRight, pSlider);
}

// The dock manager is looked up from the default slider's frame, else from a mini frame dock
// site's parent frame, else from the dock site itself.
CQMXPDockManager* CQMXPBarContainerManager::GetDockManager() const {
    if (m_pDefaultSlider != nullptr)
        return qmxGlobalUtils.GetDockManager(m_pDefaultSlider->GetDockSiteFrameWnd());
    auto* pMiniFrame = DYNAMIC_DOWNCAST(CQMXPMiniFrameWnd, m_pDockSite);
    if (pMiniFrame != nullptr)
        return qmxGlobalUtils.GetDockManager(pMiniFrame->GetParentFrame());
    return qmxGlobalUtils.GetDockManager(m_pDockSite);
}

BOOL CQMXPBarContainerManager::IsAutoHideMode() const {
    return m_pDefaultSlider != nullptr && m_pDefaultSlider->IsAutoHideMode();
}

// A linear search; a null pane is never listed.
BOOL CQMXPBarContainerManager::IsListed(const CQMXPDockingControlBar* pBar) const {
    return pBar != nullptr && m_lstControlBars.Find(const_cast<CQMXPDockingControlBar*>(pBar)) != nullptr;
}

// Panes in, panes out ----------------------------------------------------------------

void CQMXPBarContainerManager::AddControlBar(CQMXPDockingControlBar* pBar) {
    // The pane is placed on the root's first side through SetBar and is listed only once, so
    // calling this again for the same pane adds no second entry.
    if (m_pRootContainer == nullptr)
        m_pRootContainer = NewContainer(nullptr, nullptr, nullptr);
    m_pRootContainer->SetBar(pBar, TRUE);
    if (!IsListed(pBar))
        m_lstControlBars.AddTail(pBar);
}

// Keeps the top-left corner and only ever grows the size. For example, an 80x200 rectangle with a
// minimum of (100, 50) becomes 100x200.
void CQMXPBarContainerManager::WidenToMinSize(CRect& rect, CSize sizeMin) {
    rect.right = rect.left + std::max<int>(rect.Width(), sizeMin.cx);
    rect.bottom = rect.top + std::max<int>(rect.Height(), sizeMin.cy);
}

// Cuts rectNew out of rectTarget on the side that the alignment's top hex digit chooses, with a
// slider of the default width between them. All three rectangles are in screen coordinates. A side
// value outside the four cases leaves everything as it is, apart from the cross extent set just
// below.
void CQMXPBarContainerManager::SplitRect(CRect& rectTarget, CRect& rectNew, CRect& rectSlider, DWORD dwAlignment,
                                         DWORD& dwSliderStyle) {
    const int s = CQMXPSlider::GetDefaultWidth();
    // The 0x2000 (top) and 0x8000 (bottom) cases put the new part above or below the target, so
    // the slider between them lies horizontally.
    const BOOL bStacked = (dwAlignment & 0xA000) != 0;
    dwSliderStyle = bStacked ? QMXP_SS_HORZ : QMXP_SS_VERT;
    // The new part gets at most half of the target along the split direction, so the target always
    // keeps at least the other half, minus the slider.
    const int h = std::min<int>(rectNew.Height(), rectTarget.Height() / 2);
    const int w = std::min<int>(rectNew.Width(), rectTarget.Width() / 2);
    // The slider starts as the whole target rectangle, and each case narrows only the coordinate
    // across the split, so the slider spans the target's full length.
    rectSlider = rectTarget;
    // Across the split, the new part takes the target's full extent whatever its own size was.
    if (bStacked) {
        rectNew.left = rectTarget.left;
        rectNew.right = rectTarget.right;
    } else {
        rectNew.top = rectTarget.top;
        rectNew.bottom = rectTarget.bottom;
    }
    switch (dwAlignment & 0xF000) {
    // Example: target (0,0,400,300), new part 300 wide, slider width 4. Then w = min(300, 200) =
    // 200, the new part is (200,0,400,300), the target ends at 196 and the slider covers 196..200.
    case 0x4000:
        rectNew.left = rectTarget.right - w;
        rectNew.right = rectTarget.right;
        rectTarget.right = rectNew.left - s;
        rectSlider.left = rectTarget.right;
        rectSlider.right = rectNew.left;
        break;
    case 0x1000:
        rectNew.left = rectTarget.left;
        rectNew.right = rectTarget.left + w;
        rectTarget.left = rectNew.right + s;
        rectSlider.left = rectNew.right;
        rectSlider.right = rectTarget.left;
        break;
    case 0x2000:
        rectNew.top = rectTarget.top;
        rectNew.bottom = rectTarget.top + h;
        rectTarget.top = rectNew.bottom + s;
        rectSlider.top = rectNew.bottom;
        rectSlider.bottom = rectTarget.top;
        break;
    case 0x8000:
        rectNew.top = rectTarget.bottom - h;
        rectNew.bottom = rectTarget.bottom;
        rectTarget.bottom = rectNew.top - s;
        rectSlider.top = rectTarget.bottom;
        rectSlider.bottom = rectNew.top;
        break;
    default:
        break;
    }
}

// A requested id that a listed slider already uses is dropped, and the next counter value is
// taken; -1 always takes the counter. A free id at or above the counter moves the counter past it
// so it is not handed out again. For example, with the counter at 5, id 9 gives slider 9 and
// leaves the counter at 10. Returns null, with the object deleted, when the window cannot be
// created.
CQMXPSlider* CQMXPBarContainerManager::CreateSlider(CRect rect, DWORD dwStyle, int nID) {
    for (POSITION pos = m_lstSliders.GetHeadPosition(); pos != nullptr && nID != -1;) {
        if (static_cast<int>(static_cast<CQMXPSlider*>(m_lstSliders.GetNext(pos))->GetSliderID()) == nID)
            nID = -1;
    }
    if (nID == -1)
        nID = CQMXPSlider::m_nNextSliderID++;
    else if (nID >= CQMXPSlider::m_nNextSliderID)
        CQMXPSlider::m_nNextSliderID = nID + 1;
    auto* pSlider = new CQMXPSlider(FALSE, m_pDockSite);
    if (!pSlider->CreateEx(0, dwStyle, rect, m_pDockSite, static_cast<UINT>(nID))) {
        delete pSlider;
        return nullptr;
    }
    pSlider->ShowWindow(SW_SHOW);
    pSlider->SetContainerManager(this);
    m_lstSliders.AddTail(pSlider);
    return pSlider;
}

// The target must be listed, and the side must be exactly one of 0x1000, 0x2000, 0x4000 or 0x8000.
// For right (0x4000) and bottom (0x8000), the target becomes the new node's first side and pBar
// its second; otherwise the order is reversed.
BOOL CQMXPBarContainerManager::InsertControlBar(CQMXPDockingControlBar* pBar, CQMXPDockingControlBar* pTargetBar,
                                                DWORD dwAlignment) {
    POSITION posTarget = pTargetBar != nullptr ? m_lstControlBars.Find(pTargetBar) : nullptr;
    const DWORD dwSide = dwAlignment & 0xF000;
    if (posTarget == nullptr || m_pRootContainer == nullptr ||
        (dwSide != 0x1000 && dwSide != 0x2000 && dwSide != 0x4000 && dwSide != 0x8000))
        return FALSE;
    const BOOL bAfter = dwSide == 0x4000 || dwSide == 0x8000;
    CRect rectTarget;
    // Both rectangles are measured on screen and turned into dock-site client coordinates before
    // MoveWindow, because child windows are placed in their parent's client coordinates.
    pTargetBar->GetWindowRect(&rectTarget);
    CRect rectBar;
    pBar->GetWindowRect(&rectBar);
    CSize sizeMin;
    // The new pane is widened to its minimum before the split, so its share is never less than its
    // minimum unless half the target is smaller.
    pBar->GetMinSize(sizeMin);
    WidenToMinSize(rectBar, sizeMin);
    CRect rectSlider;
    DWORD dwSliderStyle = 0;
    SplitRect(rectTarget, rectBar, rectSlider, dwSide, dwSliderStyle);
    m_pDockSite->ScreenToClient(&rectTarget);
    m_pDockSite->ScreenToClient(&rectBar);
    m_pDockSite->ScreenToClient(&rectSlider);
    pTargetBar->MoveWindow(rectTarget, TRUE);
    pBar->MoveWindow(rectBar, TRUE);
    CQMXPSlider* pSlider = CreateSlider(rectSlider, dwSliderStyle);
    if (pSlider == nullptr)
        return FALSE;
    CQMXPBarContainer* pNode = bAfter ? NewContainer(pTargetBar, pBar, pSlider) : NewContainer(pBar, pTargetBar, pSlider);
    // The flag tells ReplaceBarByContainer which side of the new node the target sits on, so that
    // the node takes over the target's place in the tree.
    if (!m_pRootContainer->ReplaceBarByContainer(pNode, bAfter)) {
        delete pNode;
        return FALSE;
    }
    // The list follows the screen order: the pane goes after the target for right and bottom, and
    // before it for left and top.
    if (!IsListed(pBar)) {
        if (bAfter)
            m_lstControlBars.InsertAfter(posTarget, pBar);
        else
            m_lstControlBars.InsertBefore(posTarget, pBar);
    }
    return TRUE;
}

// Works like InsertControlBar, but the new side is a whole subtree. The subtree is laid out inside
// its share and then moved to that share's top-left corner. Panes are not listed here;
// AddContainerManager does that afterwards.
BOOL CQMXPBarContainerManager::InsertContainer(CQMXPDockingControlBar* pTargetBar, CQMXPBarContainer* pNode,
                                               DWORD dwAlignment) {
    if (m_pRootContainer == nullptr)
        return FALSE;
    CSize sizeMin;
    pNode->GetMinSize(sizeMin);
    CRect rectNode;
    pNode->GetWindowRect(rectNode, FALSE);
    WidenToMinSize(rectNode, sizeMin);
    CRect rectTarget;
    pTargetBar->GetWindowRect(&rectTarget);
    CRect rectSlider;
    DWORD dwSliderStyle = 0;
    SplitRect(rectTarget, rectNode, rectSlider, dwAlignment, dwSliderStyle);
    m_pDockSite->ScreenToClient(&rectTarget);
    m_pDockSite->ScreenToClient(&rectNode);
    m_pDockSite->ScreenToClient(&rectSlider);
    pTargetBar->MoveWindow(rectTarget, TRUE);
    HDWP hdwp = nullptr;
    pNode->ResizeContainer(rectNode, hdwp, TRUE);
    pNode->Move(rectNode.left, rectNode.top);
    CQMXPSlider* pSlider = CreateSlider(rectSlider, dwSliderStyle);
    if (pSlider == nullptr)
        return FALSE;
    // Right or bottom (0xC000) puts the target on the first side and the subtree on the second.
    const BOOL bTargetFirst = (dwAlignment & 0xC000) != 0;
    CQMXPBarContainer* pNew = NewContainer(bTargetFirst ? pTargetBar : nullptr, bTargetFirst ? nullptr : pTargetBar, pSlider);
    pNew->SetContainer(pNode, !bTargetFirst);
    // The slider is raised above the panes it lies between.
    pSlider->BringWindowToTop();
    if (!m_pRootContainer->ReplaceBarByContainer(pNew, bTargetFirst)) {
        // The subtree is detached first, because the node's destructor deletes both subtrees, and
        // pNode has to survive the failure.
        pNew->SetContainer(nullptr, !bTargetFirst);
        delete pNew;
        return FALSE;
    }
    return TRUE;
}

// Takes the other manager's visible panes and sliders and places them next to pTargetBar. With
// bCopy, a copy of the visible part moves and the other manager keeps its hidden panes; without
// it, the other manager's whole tree moves.
BOOL CQMXPBarContainerManager::AddContainerManager(CQMXPDockingControlBar* pTargetBar, DWORD dwAlignment,
                                                   CQMXPBarContainerManager& other, BOOL bCopy) {
    CObList lstBars;
    CObList lstSliders;
    // The visible lists are collected first, because RemoveVisible below takes these entries out
    // of the other manager's lists.
    other.CollectVisible(lstBars, &lstSliders);
    // The target must be listed and must sit directly on a side of some node of this tree.
    if (m_pRootContainer == nullptr || other.m_pRootContainer == nullptr || !IsListed(pTargetBar) ||
        (m_pRootContainer->FindSubContainer(pTargetBar, 0) == nullptr &&
         m_pRootContainer->FindSubContainer(pTargetBar, 1) == nullptr))
        return FALSE;
    CQMXPBarContainer* pNode = nullptr;
    if (bCopy) {
        pNode = other.m_pRootContainer->CopyVisible(nullptr);
        other.RemoveVisible();
    } else {
        pNode = other.m_pRootContainer;
    }
    pNode->SetContainerManager(this, TRUE);
    // The windows are reparented before InsertContainer moves them, since it places them in this
    // dock site's client coordinates. On failure they go back to the other dock site.
    qmxGlobalUtils.SetNewParent(lstBars, m_pDockSite, FALSE);
    qmxGlobalUtils.SetNewParent(lstSliders, m_pDockSite, FALSE);
    if (!InsertContainer(pTargetBar, pNode, dwAlignment)) {
        qmxGlobalUtils.SetNewParent(lstBars, other.m_pDockSite, FALSE);
        qmxGlobalUtils.SetNewParent(lstSliders, other.m_pDockSite, FALSE);
        return FALSE;
    }
    // The other manager gives up its tree so that its destructor does not delete nodes that now
    // belong to this tree.
    if (!bCopy) {
        other.m_bDestroyRootContainer = FALSE;
        other.m_pRootContainer = nullptr;
    }
    // Right and bottom: each pane right after the target, so that the last
    // one collected ends next to it; left and top: each right before it.
    POSITION posTarget = m_lstControlBars.Find(pTargetBar);
    // Neither the left (0x1000) nor the top (0x2000) bit set means the subtree went to the right
    // or bottom.
    const BOOL bAfter = (dwAlignment & 0x3000) == 0;
    for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;) {
        CObject* pBar = lstBars.GetNext(pos);
        if (bAfter)
            m_lstControlBars.InsertAfter(posTarget, pBar);
        else
            m_lstControlBars.InsertBefore(posTarget, pBar);
    }
    // Each moved slider now reports to this manager and is listed here once.
    for (POSITION pos = lstSliders.GetHeadPosition(); pos != nullptr;) {
        auto* pSlider = static_cast<CQMXPSlider*>(lstSliders.GetNext(pos));
        pSlider->SetContainerManager(this);
        if (m_lstSliders.Find(pSlider) == nullptr)
            m_lstSliders.AddTail(pSlider);
    }
    ShowBarCaptions(TRUE);
    // RDW_UPDATENOW paints every pane's new layout at once instead of waiting for a later paint
    // message.
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;)
        static_cast<CWnd*>(m_lstControlBars.GetNext(pos))->RedrawWindow(nullptr, nullptr,
                                                                       RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    CheckSliderVisibility();
    // Shares are recomputed from the rectangles just set, so that later resizes keep these
    // proportions.
    StorePercents();
    return TRUE;
}

// Replaces this manager's lists with the other manager's visible panes and sliders, and hangs a
// copy of the other's visible tree on the root's first side. The second argument is unused. Fails
// without a dock manager. The old list entries are dropped without touching those panes.
BOOL CQMXPBarContainerManager::AddContainerManager(CQMXPBarContainerManager& other, BOOL) {
    CQMXPDockManager* pDockManager = GetDockManager();
    if (m_pRootContainer == nullptr || other.m_pRootContainer == nullptr || pDockManager == nullptr)
        return FALSE;
    m_lstControlBars.RemoveAll();
    m_lstSliders.RemoveAll();
    other.CollectVisible(m_lstControlBars, &m_lstSliders);
    CQMXPBarContainer* pCopy = other.m_pRootContainer->CopyVisible(m_pRootContainer);
    other.RemoveVisible();
    m_pRootContainer->SetContainer(pCopy, TRUE);
    pCopy->SetContainerManager(this, TRUE);
    // Each pane first keeps its place on the screen; the following layout places it.
    qmxGlobalUtils.SetNewParent(m_lstControlBars, m_pDockSite, FALSE);
    qmxGlobalUtils.SetNewParent(m_lstSliders, m_pDockSite, FALSE);
    for (POSITION pos = m_lstSliders.GetHeadPosition(); pos != nullptr;)
        static_cast<CQMXPSlider*>(m_lstSliders.GetNext(pos))->SetContainerManager(this);
    // Each taken pane gets this manager's default slider and its alignment (0 with no default
    // slider), and is registered with the dock manager.
    const DWORD dwAlignment = m_pDefaultSlider != nullptr ? m_pDefaultSlider->GetCurrentAlignment() : 0;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CQMXPDockingControlBar*>(m_lstControlBars.GetNext(pos));
        pBar->SetDefaultSlider(m_pDefaultSlider != nullptr ? m_pDefaultSlider->GetSafeHwnd() : nullptr);
        pBar->SetCurrentAlignment(dwAlignment);
        pDockManager->AddControlBar(pBar);
        pBar->ShowCaption(TRUE);
    }
    CheckSliderVisibility();
    StorePercents();
    return TRUE;
}

// Every visible pane of the other manager is attached as a tab. Once an attach reports a tabbed
// bar, later panes attach to that bar instead of to the target, so all of them end up in one
// tabbed bar. The loop stops at the first failed attach, and panes attached before it stay
// attached.
BOOL CQMXPBarContainerManager::AddContainerManagerToTabWnd(CQMXPDockingControlBar* pTargetBar,
                                                           CQMXPBarContainerManager& other) {
    if (!IsListed(pTargetBar) || m_pRootContainer == nullptr ||
        (m_pRootContainer->FindSubContainer(pTargetBar, 0) == nullptr &&
         m_pRootContainer->FindSubContainer(pTargetBar, 1) == nullptr))
        return FALSE;
    CObList lstBars;
    other.CollectVisible(lstBars, nullptr);
    CQMXPDockingControlBar* pTarget = pTargetBar;
    for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CQMXPDockingControlBar*>(lstBars.GetNext(pos));
        CQMXPDockingControlBar* pTabbedBar = nullptr;
        if (pBar->AttachToTabWnd(pTarget, QMXP_DM_MOUSE, TRUE, &pTabbedBar) == nullptr)
            return FALSE;
        if (pTabbedBar != nullptr)
            pTarget = pTabbedBar;
    }
    return TRUE;
}

CQMXPDockingControlBar* CQMXPBarContainerManager::AddControlBarToRecentContainer(CQMXPDockingControlBar* pBar,
                                                                                  CQMXPBarContainer* pNode) {
    // pNode must be a node of this tree (mode 3 matches the node itself).
    if (m_pRootContainer == nullptr || pNode == nullptr || m_pRootContainer->FindSubContainer(pNode, 3) == nullptr)
        return nullptr;
    // A node whose slider went with a docked copy gets one like it again.
    auto giveSlider = [this](CQMXPBarContainer* pWithout) {
        if (pWithout->m_pSlider != nullptr || pWithout->m_dwSavedSliderStyle == 0)
            return;
        pWithout->m_pSlider = CreateSlider(pWithout->m_rectSavedSlider, pWithout->m_dwSavedSliderStyle);
    };
    // A non-empty node only needs its own slider back. For an empty node, every ancestor that
    // lacks a slider and has a saved style gets one again. A saved style of 0 means no slider is
    // made.
    if (!pNode->IsContainerEmpty()) {
        giveSlider(pNode);
    } else {
        for (CQMXPBarContainer* pUp = pNode; pUp != nullptr; pUp = pUp->m_pParentContainer)
            giveSlider(pUp);
    }
    // The recent info keeps a sibling list that is chosen by whether this dock site is a mini
    // frame.
    const BOOL bForDocked = !m_pDockSite->IsKindOf(RUNTIME_CLASS(CQMXPMiniFrameWnd));
    CList<DWORD, DWORD> lstSiblings;
    // A copy of the window handles that RemoveControlBarFromContainer stored, in the list order of
    // that moment, with pBar among them.
    lstSiblings.AddTail(pBar->GetRecentDockInfo().GetRecentListOfBars(bForDocked));
    CQMXPDockingControlBar* pResult = pNode->AddRecentControlBar(pBar);
    // Another result is the bar that now holds the pane, or null on failure. It is returned
    // without changing the list.
    if (pResult != pBar)
        return pResult;
    CheckSliderVisibility();
    if (IsListed(pBar))
        return pBar;
    // After the nearest sibling before it that is still listed, else first.
    POSITION posOwn = lstSiblings.Find(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(pBar->GetSafeHwnd())));
    POSITION posAfter = nullptr;
    if (posOwn != nullptr) {
        POSITION pos = posOwn;
        lstSiblings.GetPrev(pos);
        while (pos != nullptr && posAfter == nullptr) {
            const HWND hSibling = reinterpret_cast<HWND>(static_cast<UINT_PTR>(lstSiblings.GetPrev(pos)));
            for (POSITION posBar = m_lstControlBars.GetHeadPosition(); posBar != nullptr; m_lstControlBars.GetNext(posBar)) {
                if (PaneAt(m_lstControlBars, posBar)->GetSafeHwnd() == hSibling) {
                    posAfter = posBar;
                    break;
                }
            }
        }
    }
    if (posAfter != nullptr)
        m_lstControlBars.InsertAfter(posAfter, pBar);
    else
        m_lstControlBars.AddHead(pBar);
    return pBar;
}

// Returns FALSE, and changes nothing, when the pane is in no node. Otherwise the pane leaves its
// side, and if it is listed, the handles of all listed panes, itself included, are saved in its
// recent info before it is unlisted.
BOOL CQMXPBarContainerManager::RemoveControlBarFromContainer(CQMXPDockingControlBar* pBar) {
    BOOL bLeft = FALSE;
    CQMXPBarContainer* pNode = FindContainer(pBar, bLeft);
    if (pNode == nullptr)
        return FALSE;
    pNode->DeleteControlBarFromSide(pBar, bLeft ? 0 : 1);
    CheckSliderVisibility();
    POSITION posBar = m_lstControlBars.Find(pBar);
    if (posBar != nullptr) {
        CList<DWORD, DWORD> lstSiblings;
        for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;)
            lstSiblings.AddTail(static_cast<DWORD>(
                reinterpret_cast<UINT_PTR>(static_cast<CWnd*>(m_lstControlBars.GetNext(pos))->GetSafeHwnd())));
        const BOOL bForDocked = !m_pDockSite->IsKindOf(RUNTIME_CLASS(CQMXPMiniFrameWnd));
        pBar->GetRecentDockInfo().SetRecentList(lstSiblings, bForDocked);
        m_lstControlBars.RemoveAt(posBar);
    }
    return TRUE;
}

// Always TRUE. An unlisted old pane just has the new one appended. Otherwise the new pane takes
// the old one's tree side and list slot; it is inserted before the old entry is removed, so the
// position stays valid.
BOOL CQMXPBarContainerManager::ReplaceControlBar(CQMXPDockingControlBar* pOld, CQMXPDockingControlBar* pNew) {
    POSITION pos = m_lstControlBars.Find(pOld);
    if (pos == nullptr) {
        m_lstControlBars.AddTail(pNew);
        return TRUE;
    }
    BOOL bLeft = FALSE;
    CQMXPBarContainer* pNode = FindContainer(pOld, bLeft);
    if (pNode != nullptr)
        pNode->SetBar(pNew, bLeft);
    m_lstControlBars.InsertAfter(pos, pNew);
    m_lstControlBars.RemoveAt(pos);
    return TRUE;
}

// Geometry ---------------------------------------------------------------------------

void CQMXPBarContainerManager::GetWindowRect(CRect& rect) const {
    // Empty when there is no tree; otherwise the screen union of the visible panes and child
    // nodes.
    rect.SetRectEmpty();
    if (m_pRootContainer != nullptr)
        m_pRootContainer->GetWindowRect(rect, FALSE);
}

// Win32 SubtractRect changes the result only when the used area covers the tree's full width or
// full height. For example, a tree at (0,0,300,200) with the used area (0,0,300,150) leaves
// (0,150,300,200); a partial cover leaves the whole tree. The union starts empty, and empty
// rectangles add nothing to it.
void CQMXPBarContainerManager::GetAvailableSpace(CRect& rect) const {
    GetWindowRect(rect);
    CRect rectUsed;
    auto addWindows = [&rectUsed](const CObList& list) {
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
            CRect rectOne;
            static_cast<CWnd*>(list.GetNext(pos))->GetWindowRect(&rectOne);
            rectUsed.UnionRect(rectUsed, rectOne);
        }
    };
    addWindows(m_lstControlBars);
    addWindows(m_lstSliders);
    rect.SubtractRect(rect, rectUsed);
}

// rect is in dock-site client coordinates.
void CQMXPBarContainerManager::ResizeBarContainers(CRect rect, HDWP& hdwp) {
    if (m_pRootContainer != nullptr)
        m_pRootContainer->ResizeContainer(rect, hdwp, FALSE);
}

// nEdge 1 or 2 stretches along x, any other value along y. The stretch always acts on the second
// side and moves sliders; bGrow picks the sign.
void CQMXPBarContainerManager::StretchBarContainers(int nEdge, BOOL bGrow, int nAmount, HDWP& hdwp) {
    if (m_pRootContainer != nullptr)
        m_pRootContainer->StretchContainer(bGrow ? nAmount : -nAmount, nEdge == 1 || nEdge == 2, TRUE, TRUE, hdwp);
}

int CQMXPBarContainerManager::OnMoveSlider(CQMXPSlider* pSlider, int nOffset, HDWP& hdwp) {
    if (m_pRootContainer == nullptr)
        return 0;
    // An inner slider moves only its own node's split. The result is always 0.
    if (pSlider != m_pDefaultSlider) {
        CQMXPBarContainer* pNode = m_pRootContainer->FindSubContainer(pSlider, 2);
        if (pNode != nullptr)
            pNode->MoveSlider(nOffset, hdwp);
        return 0;
    }
    // The default slider moves the edge of the whole tree that faces it.
    CRect rect;
    GetWindowRect(rect);
    CSize sizeMin;
    GetMinSize(sizeMin);
    // The tree edge that faces the default slider moves by nOffset but never past the tree's
    // minimum size. Example for 0x8000: top 100, bottom 400, minimum height 120 and offset +250
    // give top = min(350, 280) = 280.
    switch (pSlider->GetCurrentAlignment() & 0xF000) {
    case 0x8000:
        rect.top = std::min<int>(rect.top + nOffset, rect.bottom - sizeMin.cy);
        break;
    case 0x4000:
        rect.left = std::min<int>(rect.left + nOffset, rect.right - sizeMin.cx);
        break;
    case 0x1000:
        rect.right = std::max<int>(rect.right + nOffset, rect.left + sizeMin.cx);
        break;
    case 0x2000:
        rect.bottom = std::max<int>(rect.bottom + nOffset, rect.top + sizeMin.cy);
        break;
    default:
        break;
    }
    // The screen rectangle is turned into dock-site client coordinates, which ResizeContainer
    // expects.
    m_pDockSite->ScreenToClient(&rect);
    ResizeBarContainers(rect, hdwp);
    return 0;
}

// Offsets are relative to the slider's present edges; nStep stays -1 when there is nothing to
// drag. For an inner slider, each side keeps its minimum and the ±1 keeps one extra pixel. Example
// for a vertical slider at 200..204 in node 0..400 with minimums 100 and 80: min = 0+100-200+1 =
// -99, and max = 400-80-204-1 = 115.
void CQMXPBarContainerManager::GetMinMaxOffset(CQMXPSlider* pSlider, int& nMinOffset, int& nMaxOffset, int& nStep) {
    nMinOffset = nMaxOffset = 0;
    nStep = -1;
    if (m_pRootContainer == nullptr || pSlider == nullptr)
        return;
    CRect rectSlider;
    pSlider->GetWindowRect(&rectSlider);
    if (pSlider != m_pDefaultSlider) {
        CQMXPBarContainer* pNode = m_pRootContainer->FindSubContainer(pSlider, 2);
        if (pNode == nullptr)
            return;
        CRect rectNode;
        pNode->GetWindowRect(rectNode, FALSE);
        CSize sizeLeft;
        CSize sizeRight;
        pNode->GetMinSizeLeft(sizeLeft);
        pNode->GetMinSizeRight(sizeRight);
        if (pSlider->IsHorizontal()) {
            nMinOffset = rectNode.top + sizeLeft.cy - rectSlider.top + 1;
            nMaxOffset = rectNode.bottom - sizeRight.cy - rectSlider.bottom - 1;
        } else {
            nMinOffset = rectNode.left + sizeLeft.cx - rectSlider.left + 1;
            nMaxOffset = rectNode.right - sizeRight.cx - rectSlider.right - 1;
        }
        nStep = pNode->GetResizeStep();
        return;
    }
    CRect rectRoot;
    GetWindowRect(rectRoot);
    CSize sizeMin;
    GetMinSize(sizeMin);
    // For the default slider, one end of the range keeps the tree at its minimum, which is why the
    // root is shrunk by the minimum on both sides.
    rectRoot.DeflateRect(sizeMin.cx, sizeMin.cy);
    CRect rectClient;
    CQMXPDockManager* pDockManager = GetDockManager();
    if (pDockManager != nullptr && pDockManager->GetDockSiteFrameWnd() != nullptr) {
        pDockManager->GetClientAreaBounds(rectClient);
        pDockManager->GetDockSiteFrameWnd()->ClientToScreen(&rectClient);
    }
    // The other end must stay within the frame's client bounds, on screen, less a 4-pixel margin.
    rectClient.DeflateRect(kDockingMargin, kDockingMargin);
    switch (pSlider->GetCurrentAlignment() & 0xF000) {
    case 0x1000:
        nMinOffset = rectRoot.left - rectSlider.left + 1;
        nMaxOffset = rectClient.right - rectSlider.right - 1;
        break;
    case 0x2000:
        nMinOffset = rectRoot.top - rectSlider.top + 1;
        nMaxOffset = rectClient.bottom - rectSlider.bottom - 1;
        break;
    case 0x4000:
        nMinOffset = rectClient.left - rectSlider.left + 1;
        nMaxOffset = rectRoot.right - rectSlider.right - 1;
        break;
    case 0x8000:
        nMinOffset = rectClient.top - rectSlider.top + 1;
        nMaxOffset = rectRoot.bottom - rectSlider.bottom - 1;
        break;
    default:
        break;
    }
    nStep = m_pRootContainer->GetResizeStep();
}

void CQMXPBarContainerManager::GetMinSize(CSize& size) const {
    // (0, 0) when there is no tree.
    size = CSize(0, 0);
    if (m_pRootContainer != nullptr)
        m_pRootContainer->GetMinSize(size);
}

// Visibility and captions ---------------------------------------------------------------

BOOL CQMXPBarContainerManager::OnShowControlBar(CQMXPDockingControlBar*, BOOL) {
    // Both arguments are ignored. Returns whether the tree still has any visible pane.
    CheckSliderVisibility();
    return IsRootContainerVisible();
}

BOOL CQMXPBarContainerManager::IsRootContainerVisible() const {
    return m_pRootContainer != nullptr && m_pRootContainer->HasVisibleBars();
}

int CQMXPBarContainerManager::GetVisibleBarCount() const {
    int nCount = 0;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        // Counts the panes' own WS_VISIBLE flags, so a pane inside a hidden parent still counts.
        if (static_cast<CWnd*>(m_lstControlBars.GetNext(pos))->GetStyle() & WS_VISIBLE)
            ++nCount;
    }
    return nCount;
}

void CQMXPBarContainerManager::ShowBarCaptions(BOOL bShow) {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;)
        static_cast<CQMXPDockingControlBar*>(m_lstControlBars.GetNext(pos))->ShowCaption(bShow);
}

// Only the windows are hidden; both lists stay as they are.
void CQMXPBarContainerManager::HideAll() {
    for (const CObList* pList : {&m_lstControlBars, &m_lstSliders}) {
        for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;)
            static_cast<CWnd*>(pList->GetNext(pos))->ShowWindow(SW_HIDE);
    }
}

BOOL CQMXPBarContainerManager::CanFloat() const {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        if (static_cast<CQMXPDockingControlBar*>(m_lstControlBars.GetNext(pos))->CanFloat())
            return TRUE;
    }
    return FALSE;
}

BOOL CQMXPBarContainerManager::AllowsInsertion() const {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        if (static_cast<CQMXPDockingControlBar*>(m_lstControlBars.GetNext(pos))->IsInsertTarget())
            return TRUE;
    }
    return FALSE;
}

// There are two passes in list order, and both skip hidden panes. In the first pass a tab strip
// wins, then the caption, then the body between the caption and the bottom tab area. With
// nSensitivity above 0, only a body point within nSensitivity of the edge counts. Example with
// sensitivity 10 and body (0,30,200,300): point (5,150) is taken in pass one, while (100,150)
// falls through to pass two unless bExactBar is set.
CQMXPDockingControlBar* CQMXPBarContainerManager::ControlBarFromPoint(CPoint point, int nSensitivity, BOOL bExactBar,
                                                                      BOOL& bIsTabArea, BOOL& bCaption) const {
    bIsTabArea = FALSE;
    bCaption = FALSE;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CQMXPDockingControlBar*>(m_lstControlBars.GetNext(pos));
        // A hidden pane takes no drop.
        if (!(pBar->GetStyle() & WS_VISIBLE))
            continue;
        CRect rectTabTop;
        CRect rectTabBottom;
        pBar->GetTabArea(rectTabTop, rectTabBottom);
        if (rectTabTop.PtInRect(point) || rectTabBottom.PtInRect(point)) {
            bIsTabArea = TRUE;
            return pBar;
        }
        if (pBar->HitTest(point, TRUE) == HTCAPTION) {
            bCaption = TRUE;
            return pBar;
        }
        CRect rect;
        pBar->GetWindowRect(&rect);
        rect.top += pBar->GetCaptionHeight();
        rect.bottom -= rectTabBottom.Height();
        if (!rect.PtInRect(point))
            continue;
        CRect rectInner = rect;
        rectInner.DeflateRect(nSensitivity, nSensitivity);
        if (nSensitivity == 0 || !rectInner.PtInRect(point))
            return pBar;
    }
    if (bExactBar)
        return nullptr;
    // Any visible pane whose rectangle, grown by nSensitivity, holds the point is taken, inner
    // points included.
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CQMXPDockingControlBar*>(m_lstControlBars.GetNext(pos));
        if (!(pBar->GetStyle() & WS_VISIBLE))
            continue;
        CRect rect;
        pBar->GetWindowRect(&rect);
        rect.InflateRect(nSensitivity, nSensitivity);
        if (rect.PtInRect(point))
            return pBar;
    }
    return nullptr;
}

// Only a multi mini frame with fewer than two visible panes answers. The caption rectangle is
// window-relative and is moved by the window origin onto the screen. TRUE may come with a null
// pBar when no pane is visible.
BOOL CQMXPBarContainerManager::IsPointInMiniFrameCaption(CPoint point, CQMXPDockingControlBar*& pBar) const {
    pBar = nullptr;
    auto* pMiniFrame = DYNAMIC_DOWNCAST(CQMXPMultiMiniFrameWnd, m_pDockSite);
    if (pMiniFrame == nullptr || GetVisibleBarCount() >= 2)
        return FALSE;
    CRect rectCaption;
    pMiniFrame->GetCaptionRect(rectCaption);
    CRect rectWindow;
    pMiniFrame->GetWindowRect(&rectWindow);
    rectCaption.OffsetRect(rectWindow.TopLeft());
    if (!rectCaption.PtInRect(point))
        return FALSE;
    pBar = GetFirstVisibleBar();
    return TRUE;
}

CQMXPDockingControlBar* CQMXPBarContainerManager::GetFirstBar() const {
    return m_lstControlBars.IsEmpty() ? nullptr : static_cast<CQMXPDockingControlBar*>(m_lstControlBars.GetHead());
}

CQMXPDockingControlBar* CQMXPBarContainerManager::GetFirstVisibleBar() const {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CQMXPDockingControlBar*>(m_lstControlBars.GetNext(pos));
        if (pBar->GetStyle() & WS_VISIBLE)
            return pBar;
    }
    return nullptr;
}

void CQMXPBarContainerManager::SetBarsDockState(DWORD dwValue) {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;)
        static_cast<CQMXPDockingControlBar*>(m_lstControlBars.GetNext(pos))->SetDockState(dwValue);
}

// Does nothing for an unlisted slider. Otherwise the slider is unlisted and unlinked, and its
// node's pointer is cleared; the window is not destroyed.
void CQMXPBarContainerManager::RemoveSlider(CQMXPSlider* pSlider) {
    POSITION pos = m_lstSliders.Find(pSlider);
    if (pos == nullptr)
        return;
    m_lstSliders.RemoveAt(pos);
    pSlider->SetContainerManager(nullptr);
    CQMXPBarContainer* pNode = m_pRootContainer != nullptr ? m_pRootContainer->FindSubContainer(pSlider, 2) : nullptr;
    if (pNode != nullptr)
        pNode->m_pSlider = nullptr;
}

void CQMXPBarContainerManager::AdoptSlider(CQMXPSlider* pSlider) {
    pSlider->SetContainerManager(this);
    if (m_lstSliders.Find(pSlider) == nullptr)
        m_lstSliders.AddTail(pSlider);
}

void CQMXPBarContainerManager::StoreRecentDockInfo(CQMXPDockingControlBar* pBar) {
    BOOL bLeft = FALSE;
    CQMXPBarContainer* pNode = FindContainer(pBar, bLeft);
    if (pNode != nullptr)
        pNode->StoreRecentDockInfo(pBar);
}

// First sides (mode 0) are searched before second sides. bLeft is TRUE only when the pane was
// found as a first pane, and FALSE when it was not found at all.
CQMXPBarContainer* CQMXPBarContainerManager::FindContainer(const CQMXPDockingControlBar* pBar, BOOL& bLeft) const {
    if (m_pRootContainer == nullptr || pBar == nullptr)
        return nullptr;
    CQMXPBarContainer* pNode = m_pRootContainer->FindSubContainer(pBar, 0);
    bLeft = pNode != nullptr;
    if (pNode == nullptr)
        pNode = m_pRootContainer->FindSubContainer(pBar, 1);
    return pNode;
}

// The tree as a whole -------------------------------------------------------------------

int CQMXPBarContainerManager::GetNodeCount() const {
    return m_pRootContainer != nullptr ? m_pRootContainer->GetNodeCount() : 0;
}

int CQMXPBarContainerManager::GetTotalRefCount() const {
    return m_pRootContainer != nullptr ? m_pRootContainer->GetTotalRefCount() : 0;
}

CQMXPDockingControlBar* CQMXPBarContainerManager::FindTabbedBarBySiblingID(UINT nID) {
    return m_pRootContainer != nullptr ? m_pRootContainer->FindTabbedBarBySiblingID(nID) : nullptr;
}

// Only the list changes; the tree keeps any invalid pane until RemoveNonValidBars runs.
BOOL CQMXPBarContainerManager::CheckAndRemoveNonValidBar(CQMXPDockingControlBar* pBar) {
    // A pane with a window is valid by its id; a tabbed bar (id -1) while it holds tabs.
    auto* pTabbedBar = DYNAMIC_DOWNCAST(CQMXPBaseTabbedBar, pBar);
    const BOOL bValid = ::IsWindow(pBar->GetSafeHwnd()) &&
                        (pBar->GetDlgCtrlID() != -1 || (pTabbedBar != nullptr && pTabbedBar->GetTabsNum() > 0));
    if (!bValid) {
        POSITION pos = m_lstControlBars.Find(pBar);
        if (pos != nullptr)
            m_lstControlBars.RemoveAt(pos);
    }
    return bValid;
}

void CQMXPBarContainerManager::RemoveNonValidBars() {
    if (m_pRootContainer != nullptr)
        m_pRootContainer->RemoveNonValidBars();
}

// Appends to the given lists in list order without clearing them; a null slider list skips the
// sliders.
void CQMXPBarContainerManager::CollectVisible(CObList& lstBars, CObList* pLstSliders) const {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        CObject* pBar = m_lstControlBars.GetNext(pos);
        if (static_cast<CWnd*>(pBar)->GetStyle() & WS_VISIBLE)
            lstBars.AddTail(pBar);
    }
    if (pLstSliders == nullptr)
        return;
    for (POSITION pos = m_lstSliders.GetHeadPosition(); pos != nullptr;) {
        CObject* pSlider = m_lstSliders.GetNext(pos);
        if (static_cast<CWnd*>(pSlider)->GetStyle() & WS_VISIBLE)
            pLstSliders->AddTail(pSlider);
    }
}

void CQMXPBarContainerManager::RemoveVisible() {
    for (CObList* pList : {&m_lstControlBars, &m_lstSliders}) {
        for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
            // The position is saved before GetNext moves past it, so removing that entry leaves
            // the iteration valid.
            POSITION posNow = pos;
            if (static_cast<CWnd*>(pList->GetNext(pos))->GetStyle() & WS_VISIBLE)
                pList->RemoveAt(posNow);
        }
    }
}

void CQMXPBarContainerManager::NotifyDefaultSlider() {
    if (m_pDefaultSlider != nullptr)
        m_pDefaultSlider->RemoveIfEmpty();
}

void CQMXPBarContainerManager::CheckSliderVisibility() {
    if (m_pRootContainer != nullptr)
        m_pRootContainer->CheckSliderVisibility();
}

void CQMXPBarContainerManager::StorePercents() {
    if (m_pRootContainer != nullptr)
        m_pRootContainer->StorePercents();
}

// The layout record ------------------------------------------------------------------------

void CQMXPBarContainerManager::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (m_pRootContainer == nullptr)
        m_pRootContainer = NewContainer(nullptr, nullptr, nullptr);
    if (ar.IsStoring()) {
        // Empty nodes are folded away first, so the record holds only nodes with content.
        m_pRootContainer->ReleaseEmptyContainers();
        m_pRootContainer->Serialize(ar);
        // A tabbed bar is named by its first tab; one without tabs writes nothing, so it is not counted.
        CObList lstStored;
        // Panes are gathered before writing because the count must come first and must equal the
        // number of entries that follow. Panes without a window are skipped.
        for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
            auto* pBar = static_cast<CQMXPDockingControlBar*>(m_lstControlBars.GetNext(pos));
            if (pBar->GetSafeHwnd() == nullptr)
                continue;
            auto* pTabbedBar = DYNAMIC_DOWNCAST(CQMXPBaseTabbedBar, pBar);
            if (static_cast<UINT>(pBar->GetDlgCtrlID()) != CQMXPBarContainer::kTabbedBarID ||
                (pTabbedBar != nullptr && pTabbedBar->GetTabsNum() > 0 && pTabbedBar->GetTabWnd(0) != nullptr))
                lstStored.AddTail(pBar);
        }
        ar << static_cast<UINT>(lstStored.GetCount());
        for (POSITION pos = lstStored.GetHeadPosition(); pos != nullptr;) {
            auto* pBar = static_cast<CWnd*>(lstStored.GetNext(pos));
            const UINT nID = static_cast<UINT>(pBar->GetDlgCtrlID());
            ar << nID;
            // A tabbed entry's second value is its first tab's id, which loading uses to find the
            // tabbed bar.
            if (nID == CQMXPBarContainer::kTabbedBarID)
                ar << static_cast<UINT>(static_cast<CQMXPBaseTabbedBar*>(pBar)->GetTabWnd(0)->GetDlgCtrlID());
        }
        return;
    }
    m_pRootContainer->Serialize(ar);
    CQMXPDockManager* pDockManager = GetDockManager();
    // Plain ids are resolved through the dock manager, so a load without one fails with an archive
    // exception.
    if (pDockManager == nullptr)
        AfxThrowArchiveException(CArchiveException::genericException);
    UINT nCount = 0;
    ar >> nCount;
    for (UINT i = 0; i < nCount; ++i) {
        UINT nID = 0;
        ar >> nID;
        // The tabbed bar was already made while the tree record loaded; here it is found by its
        // first tab's id and listed. An id that finds nothing is still read, so the record stays
        // in step.
        if (nID == CQMXPBarContainer::kTabbedBarID) {
            UINT nFirstTabID = 0;
            ar >> nFirstTabID;
            CQMXPDockingControlBar* pTabbedBar = FindTabbedBarBySiblingID(nFirstTabID);
            if (pTabbedBar != nullptr && !IsListed(pTabbedBar))
                m_lstControlBars.AddTail(pTabbedBar);
            continue;
        }
        // An unknown id or an already listed pane is skipped. A found pane is listed and put on
        // the side that saved its id.
        auto* pBar = DYNAMIC_DOWNCAST(CQMXPDockingControlBar, pDockManager->FindBarByID(nID, TRUE));
        if (pBar != nullptr && !IsListed(pBar)) {
            m_lstControlBars.AddTail(pBar);
            m_pRootContainer->SetBarByID(nID, pBar);
        }
    }
}
