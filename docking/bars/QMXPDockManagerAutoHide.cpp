// CQMXPDockManager: the auto-hidden panes: their strips on the frame edges,
// their places against the outer docking rectangle, sliding them back in,
// and the corners the auto-hide dock bars leave each other.
#include "docking/bars/QMXPAutoHideDockBar.h"
#include "docking/bars/QMXPAutoHideToolBar.h"
#include "docking/bars/QMXPDockManager.h"
#include "docking/bars/QMXPDockingControlBar.h"
#include "docking/bars/QMXPSlider.h"
#include "platform/classlib/FrameWnd.h"

#include <vector>

namespace {

// Control id given to every strip that CreateAutoHideStrip creates; the strips created here all
// share it.
constexpr UINT kStripID = 1;

}  // namespace

// Adds pBar's button to an auto-hide strip on the bar's current side. When pStrip is null, a new
// strip is created, shown and docked on that side's auto-hide dock bar. A strip passed in keeps
// its place and only gains the button. Returns null when the bar or frame is missing, when the
// side has no auto-hide dock bar, or when creation fails.
CQMXPAutoHideToolBar* CQMXPDockManager::CreateAutoHideStrip(CQMXPDockingControlBar* pBar,
                                                            CQMXPAutoHideToolBar* pStrip) {
    if (pBar == nullptr || m_pFrame == nullptr)
        return nullptr;
    // Masking with 0xF000 keeps only the four CBRS_ALIGN_ side bits, so the result names a single
    // side.
    const DWORD dwSide = pBar->GetCurrentAlignment() & 0xF000;
    // The downcast gives null when the side's dock bar is not an auto-hide one, which ends the
    // call before any strip is made.
    auto* pDockBar = DYNAMIC_DOWNCAST(CQMXPAutoHideDockBar, DockBarForSide(dwSide, FALSE));
    if (pDockBar == nullptr)
        return nullptr;
    const BOOL bNewStrip = pStrip == nullptr;
    if (bNewStrip) {
        pStrip = new CQMXPAutoHideToolBar;
        if (!pStrip->Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), m_pFrame, kStripID, 0)) {
            // A bar whose creation failed is ours to delete, its window gone or not.
            delete pStrip;
            return nullptr;
        }
    }
    // 0xF000 enables all four sides for the strip.
    pStrip->EnableDocking(0xF000);
    CQMXPSlider* pSlider = pBar->GetDefaultSlider();
    pStrip->AddPaneButton(pBar, dwSide);
    if (bNewStrip) {
        if (!(pStrip->GetStyle() & WS_VISIBLE))
            pStrip->ShowWindow(SW_SHOW);
        pStrip->DockControlBar(pDockBar, nullptr, QMXP_DM_RECT);
    }
    // The layout runs before the slider is placed because PlaceAutoHidePane reads
    // m_rectOuterDockArea, which AdjustDockingLayout recomputes now that the strip takes room.
    AdjustDockingLayout(nullptr);
    if (pSlider != nullptr) {
        // The Find check keeps a slider listed only once when the same bar is put on a strip
        // again.
        if (m_lstAutoHideSliders.Find(pSlider) == nullptr)
            m_lstAutoHideSliders.AddTail(pSlider);
        pSlider->SetDockSite(m_pFrame);
        PlaceAutoHidePane(pSlider, TRUE);
        // The pane is raised first and the slider second, so the slider ends up above the pane.
        pBar->BringWindowToTop();
        pSlider->BringWindowToTop();
    }
    return pStrip;
}

// With bShown, the slider is given its fixed thickness and laid with its panes against the outer
// docking rectangle. Otherwise, the slider and first pane are stretched along the side and both
// moved by one offset. Example: left side, outer left 100, slider left 40, so offset.cx is 60 and
// both windows move 60 to the right.
void CQMXPDockManager::PlaceAutoHidePane(CQMXPSlider* pSlider, BOOL bShown) {
    if (pSlider == nullptr || m_pFrame == nullptr)
        return;
    CQMXPDockingControlBar* pPane = pSlider->GetFirstBar();
    const DWORD dwSide = pSlider->GetCurrentAlignment() & 0xF000;
    // 0xA000 is CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM, so only top and bottom sides count as
    // horizontal.
    const BOOL bHorz = (dwSide & 0xA000) != 0;
    const CRect rectOuter = m_rectOuterDockArea;
    CRect rectSlider;
    // Converted to frame client coordinates because m_rectOuterDockArea is stored in those.
    pSlider->GetWindowRect(&rectSlider);
    m_pFrame->ScreenToClient(&rectSlider);
    if (bShown) {
        // Slider and pane at the outer edge, the pane fully out.
        const CSize size = pSlider->CalcFixedLayout(FALSE, bHorz);
        CRect rect = rectSlider;
        // Only the thickness comes from CalcFixedLayout; PlaceAlongSide then resets the length.
        // Example: bottom, slider 300..320, size.cy 150 gives top 170.
        switch (dwSide) {
        case CBRS_ALIGN_TOP:
            rect.bottom = rect.top + size.cy;
            break;
        case CBRS_ALIGN_BOTTOM:
            rect.top = rect.bottom - size.cy;
            break;
        case CBRS_ALIGN_LEFT:
            rect.right = rect.left + size.cx;
            break;
        default:
            rect.left = rect.right - size.cx;
            break;
        }
        PlaceAlongSide(rectOuter, rect, dwSide, bHorz, TRUE);
        // RepositionPanes takes screen coordinates, as in AdjustDockingLayout.
        m_pFrame->ClientToScreen(&rect);
        HDWP hdwp = ::BeginDeferWindowPos(4);
        pSlider->RepositionPanes(rect, hdwp);
        // The null check covers a failed BeginDeferWindowPos.
        if (hdwp != nullptr)
            ::EndDeferWindowPos(hdwp);
        return;
    }
    if (pPane == nullptr)
        return;
    // Just behind the edge: the slider's outer edge on the outer rectangle's.
    CRect rectPane;
    pPane->GetWindowRect(&rectPane);
    m_pFrame->ScreenToClient(&rectPane);
    if (bHorz) {
        rectSlider.left = rectPane.left = rectOuter.left;
        rectSlider.right = rectPane.right = rectOuter.right;
    } else {
        rectSlider.top = rectPane.top = rectOuter.top;
        rectSlider.bottom = rectPane.bottom = rectOuter.bottom;
    }
    CSize offset(0, 0);
    switch (dwSide) {
    case CBRS_ALIGN_LEFT:
        offset.cx = rectOuter.left - rectSlider.left;
        break;
    case CBRS_ALIGN_RIGHT:
        offset.cx = rectOuter.right - rectSlider.right;
        break;
    case CBRS_ALIGN_TOP:
        offset.cy = rectOuter.top - rectSlider.top;
        break;
    default:
        offset.cy = rectOuter.bottom - rectSlider.bottom;
        break;
    }
    rectSlider.OffsetRect(offset);
    rectPane.OffsetRect(offset);
    // Calling CWnd::SetWindowPos explicitly bypasses any override in the slider and pane classes.
    pSlider->CWnd::SetWindowPos(nullptr, rectSlider.left, rectSlider.top, rectSlider.Width(), rectSlider.Height(),
                                SWP_NOZORDER | SWP_NOACTIVATE);
    pPane->CWnd::SetWindowPos(nullptr, rectPane.left, rectPane.top, rectPane.Width(), rectPane.Height(),
                              SWP_NOZORDER | SWP_NOACTIVATE);
    pPane->AdjustLayout();
}

// Slides back every visible auto-hide pane held by a listed slider, except pExclude. The panes are
// gathered first, so the walk over m_lstAutoHideSliders is finished before any Slide runs; Slide
// gets !bImmediately as its second argument.
void CQMXPDockManager::SlideInAutoHidePanes(CQMXPDockingControlBar* pExclude, BOOL bImmediately) {
    std::vector<CQMXPDockingControlBar*> panes;
    for (POSITION pos = m_lstAutoHideSliders.GetHeadPosition(); pos != nullptr;) {
        auto* pSlider = DYNAMIC_DOWNCAST(CQMXPSlider, m_lstAutoHideSliders.GetNext(pos));
        CQMXPDockingControlBar* pPane = pSlider != nullptr ? pSlider->GetFirstBar() : nullptr;
        if (pPane != nullptr && pPane != pExclude && pPane->IsAutoHideMode() && (pPane->GetStyle() & WS_VISIBLE))
            panes.push_back(pPane);
    }
    for (CQMXPDockingControlBar* pPane : panes)
        pPane->Slide(FALSE, !bImmediately);
}

// Where auto-hide dock bars on adjoining sides touch, one of them reserves the other's thickness
// at its start or end, so their strips do not overlap in the corner. Example: left bar A
// (0,30,20,500) and top bar B (0,0,800,30) meet at A.top == B.bottom, so B's start offset becomes
// 20.
void CQMXPDockManager::AdjustAutoHideCorners() {
    std::vector<CQMXPAutoHideDockBar*> bars;
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = DYNAMIC_DOWNCAST(CQMXPAutoHideDockBar, m_lstBars.GetNext(pos));
        if (pBar != nullptr)
            bars.push_back(pBar);
    }
    struct Offsets {
        int nStart = 0;
        int nEnd = 0;
    };
    // Every offset starts at zero, so a bar that touches no neighbour has its offsets cleared on
    // each call.
    std::vector<Offsets> offsets(bars.size());
    // indexOf always finds pB, since pB is taken from bars itself.
    auto indexOf = [&bars](const CQMXPAutoHideDockBar* pBar) {
        for (size_t i = 0; i < bars.size(); ++i) {
            if (bars[i] == pBar)
                return i;
        }
        return bars.size();
    };
    for (size_t a = 0; a < bars.size(); ++a) {
        CRect A;
        bars[a]->GetWindowRect(&A);
        const DWORD dwA = bars[a]->GetCurrentAlignment() & 0xF000;
        for (CQMXPAutoHideDockBar* pB : bars) {
            CRect B;
            pB->GetWindowRect(&B);
            // A bar with an empty rectangle reserves nothing from its neighbours.
            if (pB == bars[a] || B.IsRectEmpty())
                continue;
            const DWORD dwB = pB->GetCurrentAlignment() & 0xF000;
            Offsets& offA = offsets[a];
            Offsets& offB = offsets[indexOf(pB)];
            if (dwA == CBRS_ALIGN_LEFT && dwB == CBRS_ALIGN_TOP) {
                if (A.top == B.bottom)
                    offB.nStart = A.Width();
                if (A.right == B.left)
                    offA.nStart = B.Height();
            } else if (dwA == CBRS_ALIGN_TOP && dwB == CBRS_ALIGN_RIGHT) {
                if (A.right == B.left)
                    offB.nStart = A.Height();
                if (A.bottom == B.top)
                    offA.nEnd = B.Width();
            } else if (dwA == CBRS_ALIGN_RIGHT && dwB == CBRS_ALIGN_BOTTOM) {
                if (A.bottom == B.top)
                    offB.nEnd = A.Width();
                if (A.left == B.right)
                    offA.nEnd = B.Height();
            } else if (dwA == CBRS_ALIGN_LEFT && dwB == CBRS_ALIGN_BOTTOM) {
                if (A.bottom == B.top)
                    offB.nStart = A.Width();
                if (A.right == B.left)
                    offA.nEnd = B.Height();
            }
        }
    }
    for (size_t i = 0; i < bars.size(); ++i) {
        // SetOffsets always runs, but LayoutStrips runs only when an offset actually changed.
        const BOOL bChanged =
            bars[i]->GetStartOffset() != offsets[i].nStart || bars[i]->GetEndOffset() != offsets[i].nEnd;
        bars[i]->SetOffsets(offsets[i].nStart, offsets[i].nEnd);
        if (bChanged)
            bars[i]->LayoutStrips();
    }
}
