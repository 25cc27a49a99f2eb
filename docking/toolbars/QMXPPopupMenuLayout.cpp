// Where a popup menu goes on the screen, the layout of its item bar with
// scroll buttons, its painting with shadow and animation, and tearing it
// off into a floating tool bar.
#include "docking/toolbars/QMXPPopupMenu.h"

#include "docking/frames/QMXPFrameImpl.h"
#include "docking/frames/QMXPMDIFrameWnd.h"
#include "docking/frames/QMXPMiniFrameWnd.h"
#include "docking/frames/QMXPTearOffManager.h"
#include "docking/frames/QMXPWindowPlace.h"
#include "docking/toolbars/QMXPDibSection.h"
#include "docking/toolbars/QMXPDrawManager.h"
#include "docking/toolbars/QMXPGlobalData.h"
#include "docking/toolbars/QMXPMenuBar.h"
#include "docking/toolbars/QMXPMenuGlyphs.h"
#include "docking/toolbars/QMXPToolbarMenuButton.h"
#include "docking/toolbars/QMXPVisualManager.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/StringResource.h"

#include <algorithm>
#include <cmath>

// Hook for the work area. It starts out null, and when set it replaces QMXPWorkAreaAt for every
// popup.
CRect (*CQMXPPopupMenu::pfnWorkAreaAt)(CPoint pt) = nullptr;

namespace {

// Timer ids of the popup window itself, separate from the timers of its item bar.
constexpr UINT_PTR kTimerAnimation = 1;
constexpr UINT_PTR kTimerScroll = 2;
// Milliseconds between scroll steps while the pointer rests on a scroll button.
constexpr UINT kScrollPeriod = 80;
// Border width on each side of the item bar.
constexpr int kMenuBorder = 2;
// Height in pixels of the tear-off strip drawn above the items.
constexpr int kTearOffHeight = 10;
constexpr UINT kTearOffTipString = 16028;
// Logo positions. The switches below treat any value other than these as the bottom.
constexpr int kLogoLeft = 0;
constexpr int kLogoRight = 1;
constexpr int kLogoTop = 2;
constexpr int kLogoBottom = 3;
// Fade-in percent added on each animation tick.
constexpr int kFadeStep = 10;
// Shadow brightness range passed to PaintShadow.
constexpr int kMaxShadowBrightness = 100;
constexpr int kMinShadowBrightness = 65;

}  // namespace

CRect CQMXPPopupMenu::WorkAreaAt(CPoint pt) {
    if (pfnWorkAreaAt != nullptr)
        return pfnWorkAreaAt(pt);
    return QMXPWorkAreaAt(pt);
}

// --- Placement -----------------------------------------------------------------------------------

void CQMXPPopupMenu::RecalcLayout(BOOL) {
    // Clamps the anchor into the work area, sizes the window from the item bar, then flips or
    // shrinks it to fit. After that it moves the window, lays out the scroll buttons, and repaints
    // the shadow the menu casts on its parent button.
    CQMXPPopupMenuBar* pBar = GetMenuBar();
    if (GetSafeHwnd() == nullptr || pBar->GetSafeHwnd() == nullptr)
        return;
    const BOOL bCustomize = CQMXPToolBar::m_bCustomizeMode;
    const CRect rectScreen = WorkAreaAt(ptLocation);
    // The anchor is clamped to the work area, with right and bottom exclusive. Example: with a
    // right edge of 1920, an x of 2000 becomes 1919.
    ptLocation.x = std::max<int>(rectScreen.left, std::min<int>(ptLocation.x, rectScreen.right - 1));
    ptLocation.y = std::max<int>(rectScreen.top, std::min<int>(ptLocation.y, rectScreen.bottom - 1));

    // The window size is the bar's size plus the border on each side, plus the logo on the side
    // where it sits. Example: a 150x200 bar with a 20-pixel logo on the left gives 174x204.
    CSize size = pBar->CalcSize(TRUE);
    size += CSize(2 * kMenuBorder, 2 * kMenuBorder);
    if (logoLocation == kLogoLeft || logoLocation == kLogoRight)
        size.cx += logoSize;
    else
        size.cy += logoSize;

    // A menu page adds a small caption's height plus its borders. Otherwise a menu button with a
    // tear-off id gets a strip along the top inside the border, except in customize mode, and its
    // tooltip is created only once.
    if (pMenuPage != nullptr) {
        size.cy += ::GetSystemMetrics(SM_CYSMCAPTION) + 2 * ::GetSystemMetrics(SM_CYBORDER) + 5;
    } else if (pParentBtn != nullptr && pParentBtn->HasTearOffId() && !bCustomize) {
        rectTearOffCaption = CRect(CPoint(kMenuBorder, kMenuBorder), CSize(size.cx - 2 * kMenuBorder, kTearOffHeight));
        size.cy += kTearOffHeight;
        if (wndToolTip.GetSafeHwnd() == nullptr && wndToolTip.Create(this)) {
            wndToolTip.Activate(TRUE);
            CString strTip;
            AfxLoadStringResource(kTearOffTipString, strTip);
            wndToolTip.AddTool(this, strTip, &rectTearOffCaption, 1);
        }
    }

    int x = ptLocation.x;
    int y = ptLocation.y;
    CQMXPPopupMenu* pParentPopup = GetParentPopup();
    auto* pParentMenuBar = pParentBtn != nullptr ? DYNAMIC_DOWNCAST(CQMXPMenuBar, pParentBtn->m_pWndParent) : nullptr;
    // When the menu runs past the right edge, a sub-menu flips to the left of its parent popup,
    // and a menu from a vertical menu bar flips to the left of that bar. Anything else is pushed
    // left to end one pixel inside the work area. The unfold and fade animations then start from
    // the right.
    if (x + size.cx > rectScreen.right) {
        if (pParentPopup != nullptr) {
            CRect rectParent;
            pParentPopup->GetWindowRect(&rectParent);
            x = rectParent.left - size.cx;
            dropDirection = QMXP_DROP_LEFT;
        } else if (pParentMenuBar != nullptr && !pParentMenuBar->IsHorizontal()) {
            CRect rectBar;
            pParentMenuBar->GetWindowRect(&rectBar);
            x = rectBar.left - size.cx;
            dropDirection = QMXP_DROP_LEFT;
        } else {
            // The right edge one pixel inside the work area.
            x = rectScreen.right - size.cx - 1;
            dropDirection = QMXP_DROP_NONE;
        }
        if (animationType == QMXP_ANIMATION_UNFOLD || animationType == QMXP_ANIMATION_FADE)
            bAnimateFromLeft = FALSE;
        if (animationType == QMXP_ANIMATION_FADE)
            bAnimateFromTop = FALSE;
    }
    if (x < rectScreen.left) {
        x = rectScreen.left;
        dropDirection = QMXP_DROP_NONE;
    }

    // When the menu runs past the bottom, a menu dropped from a button goes above the button if it
    // fits there. Otherwise it takes the larger of the spaces below and above, and scrolls.
    // Example: work area 0..1000, button top 300, y 320, height 900: it does not fit above, 680 is
    // free below and 300 above, so the height becomes 680 from y 320.
    if (y + size.cy > rectScreen.bottom) {
        bAnimateFromTop = FALSE;
        if (pParentBtn != nullptr && pParentPopup == nullptr && pParentBtn->m_pWndParent != nullptr) {
            CRect rectButton = pParentBtn->GetRect();
            pParentBtn->m_pWndParent->ClientToScreen(&rectButton);
            // Above the button only when it fits below the work area's top.
            if (rectButton.top - size.cy >= rectScreen.top) {
                y = rectButton.top - size.cy;
                dropDirection = QMXP_DROP_UP;
            } else {
                const int nBelow = rectScreen.bottom - y;
                const int nAbove = rectButton.top - rectScreen.top;
                if (nBelow >= nAbove) {
                    size.cy = nBelow;
                    bAnimateFromTop = TRUE;
                } else {
                    y = rectScreen.top;
                    size.cy = nAbove;
                    dropDirection = QMXP_DROP_NONE;
                }
                bScrollable = TRUE;
            }
        } else {
            // Other menus are moved up by their own height, and a sub-menu is then moved back down
            // by one row height plus 4.
            y -= size.cy;
            if (pParentPopup != nullptr)
                y += pBar->GetRowHeight() + 4;
        }
        if (y < rectScreen.top) {
            y = rectScreen.top;
            dropDirection = QMXP_DROP_NONE;
        }
        // A menu that is still too tall is cut at the work area's bottom and made scrollable.
        if (y + size.cy > rectScreen.bottom) {
            size.cy = rectScreen.bottom - y;
            bScrollable = TRUE;
        }
    }

    // sizeFinal leaves out the shadow, which is added to the window outside customize mode.
    // Animation and CheckShadow both go by sizeFinal.
    sizeFinal = size;
    CSize sizeWindow = size;
    if (!bCustomize)
        sizeWindow += CSize(shadowDepth, shadowDepth);
    // A menu page keeps its position and only changes size.
    if (pMenuPage != nullptr)
        SetWindowPos(nullptr, 0, 0, sizeWindow.cx, sizeWindow.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    else
        SetWindowPos(nullptr, x, y, sizeWindow.cx, sizeWindow.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    AdjustScroll();
    if (bCustomize)
        pBar->AdjustLocations();
    // The parent's button area, widened right and down by the shadow depth, is repainted so the
    // shadow drawn there is renewed.
    if (shadowDepth > 0 && !bCustomize && pParentBtn != nullptr && pParentBtn->m_pWndParent != nullptr &&
        pParentBtn->m_pWndParent->GetSafeHwnd() != nullptr) {
        CRect rectShadow = pParentBtn->GetRect();
        rectShadow.InflateRect(0, 0, shadowDepth, shadowDepth);
        pParentBtn->m_pWndParent->InvalidateRect(&rectShadow);
    }
}

void CQMXPPopupMenu::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    AdjustScroll();
}

void CQMXPPopupMenu::AdjustScroll() {
    // The item bar gets the client area minus the shadow (outside customize mode), the border, the
    // logo side, and the tear-off strip. A scrollable menu then takes an up button only when rows
    // are scrolled off, and a down button only when the rows below the offset need more height
    // than is left. Each button takes its height plus 2 pixels.
    CQMXPPopupMenuBar* pBar = GetMenuBar();
    if (GetSafeHwnd() == nullptr || pBar->GetSafeHwnd() == nullptr)
        return;
    CRect rectClient;
    GetClientRect(&rectClient);
    if (!CQMXPToolBar::m_bCustomizeMode) {
        rectClient.right -= shadowDepth;
        rectClient.bottom -= shadowDepth;
    }
    rectClient.DeflateRect(kMenuBorder, kMenuBorder);
    switch (logoLocation) {
    case kLogoLeft:
        rectClient.left += logoSize;
        break;
    case kLogoRight:
        rectClient.right -= logoSize;
        break;
    case kLogoTop:
        rectClient.top += logoSize;
        break;
    default:
        rectClient.bottom -= logoSize;
        break;
    }
    if (!rectTearOffCaption.IsRectEmpty())
        rectClient.top += rectTearOffCaption.Height();

    const CRect rectUpOld = rectScrollUp;
    const CRect rectDnOld = rectScrollDn;
    rectScrollUp.SetRectEmpty();
    rectScrollDn.SetRectEmpty();
    if (bScrollable) {
        if (pBar->GetOffset() > 0) {
            rectScrollUp = CRect(rectClient.left, rectClient.top, rectClient.right, rectClient.top + scrollButtonHeight);
            rectClient.top += scrollButtonHeight + 2;
        }
        // Example: content 600 pixels high, offset 3 and rows of 20 leave 540 pixels, which is
        // more than a 400-pixel area, so a down button appears.
        const int nItemsBelow = pBar->CalcSize(TRUE).cy - pBar->GetOffset() * pBar->GetRowHeight();
        if (nItemsBelow > rectClient.Height()) {
            rectScrollDn =
                CRect(rectClient.left, rectClient.bottom - scrollButtonHeight, rectClient.right, rectClient.bottom);
            rectClient.bottom -= scrollButtonHeight + 2;
        }
    } else if (!bAnimationFinished) {
        KillTimer(kTimerScroll);
    }
    CRect rectBar;
    pBar->GetWindowRect(&rectBar);
    ScreenToClient(&rectBar);
    // The bar is moved only when its rectangle differs from the new one.
    if (rectBar != rectClient)
        pBar->SetWindowPos(nullptr, rectClient.left, rectClient.top, rectClient.Width(), rectClient.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE);
    // menuBarHeight keeps the height left for items, and EnsureSelectionVisible counts rows with
    // it.
    menuBarHeight = rectClient.Height();
    // The old and new areas of a scroll button that changed are both repainted, so a removed
    // button is erased.
    if (rectUpOld != rectScrollUp) {
        InvalidateRect(&rectUpOld);
        InvalidateRect(&rectScrollUp);
    }
    if (rectDnOld != rectScrollDn) {
        InvalidateRect(&rectDnOld);
        InvalidateRect(&rectScrollDn);
    }
}

void CQMXPPopupMenu::ScrollTo(int iOffset) {
    CQMXPPopupMenuBar* pBar = GetMenuBar();
    // Setting the same offset again does nothing. A new offset moves the rows, redoes the scroll
    // buttons (the up button depends on the offset), and repaints the bar at once.
    if (iOffset == pBar->GetOffset())
        return;
    pBar->SetOffset(iOffset);
    AdjustScroll();
    pBar->Invalidate();
    pBar->UpdateWindow();
}

void CQMXPPopupMenu::EnsureSelectionVisible() {
    CQMXPPopupMenuBar* pBar = GetMenuBar();
    const CQMXPToolbarButton* pSel = pBar->GetHighlightedButton();
    const int nItemHeight = pBar->GetRowHeight();
    // No rows to count without an item height.
    if (!bScrollable || pSel == nullptr || nItemHeight <= 0)
        return;
    CRect rectBar;
    pBar->GetClientRect(&rectBar);
    const CRect rectItem = pSel->GetRect();
    int iOffset = pBar->GetOffset();
    if (rectItem.top < rectBar.top)
        iOffset += (rectItem.top - rectBar.top) / nItemHeight - 1;
    else if (rectItem.bottom > rectBar.bottom)
        iOffset += (rectItem.bottom - rectBar.bottom) / nItemHeight + 1;
    else
        return;
    // Example: 30 items, rows of 20, and a bar height of 200 give nMax = 30 - (10 - 2) - 1 = 21.
    const int nMax = pBar->GetCount() - (menuBarHeight / nItemHeight - 2) - 1;
    ScrollTo(std::max(0, std::min(iOffset, std::max(nMax, 0))));
}

void CQMXPPopupMenu::OnScrollTick() {
    CQMXPPopupMenuBar* pBar = GetMenuBar();
    // Each tick first closes a sub-menu opened from the selected item. Scrolling continues only
    // while the pointer stays on the active button; leaving it stops the timer, clears the
    // direction and repaints both buttons. The offset never goes below 0.
    CQMXPToolbarMenuButton* pSel = GetSelItem();
    if (pSel != nullptr && pSel->IsDroppedDown())
        pSel->OnCancelMode();
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    const CRect& rectActive = scrollDirection < 0 ? rectScrollUp : rectScrollDn;
    if (scrollDirection == 0 || !rectActive.PtInRect(point)) {
        KillTimer(kTimerScroll);
        scrollDirection = 0;
        InvalidateRect(&rectScrollUp);
        InvalidateRect(&rectScrollDn);
        return;
    }
    ScrollTo(std::max(0, pBar->GetOffset() + scrollDirection));
}

void CQMXPPopupMenu::OnMouseMove(UINT nFlags, CPoint point) {
    CMiniFrameWnd::OnMouseMove(nFlags, point);
    // While tear-off tracking, leaving the strip with the button still down tears the menu off at
    // that point.
    if (bTearOffTracking) {
        if (!rectTearOffCaption.PtInRect(point)) {
            bTearOffTracking = FALSE;
            ::ReleaseCapture();
            TearOff(point);
        }
        return;
    }
    // While a scroll is running, moves are ignored, and the tick decides when it stops. Resting on
    // the up button starts scrolling only when rows are scrolled off.
    if (scrollDirection != 0)
        return;
    CQMXPPopupMenuBar* pBar = GetMenuBar();
    int nDirection = 0;
    if (rectScrollUp.PtInRect(point) && pBar->GetOffset() > 0)
        nDirection = -1;
    else if (rectScrollDn.PtInRect(point))
        nDirection = 1;
    if (nDirection == 0)
        return;
    scrollDirection = nDirection;
    InvalidateRect(nDirection < 0 ? &rectScrollUp : &rectScrollDn);
    SetTimer(kTimerScroll, kScrollPeriod, nullptr);
}

void CQMXPPopupMenu::OnLButtonDown(UINT nFlags, CPoint point) {
    // A press on the tear-off strip starts tracking with capture. A release before the pointer
    // leaves the strip cancels the tear-off and takes the highlight off the strip.
    if (rectTearOffCaption.PtInRect(point) && !CQMXPToolBar::m_bCustomizeMode) {
        bTearOffHighlighted = TRUE;
        bTearOffTracking = TRUE;
        SetCapture();
        InvalidateRect(&rectTearOffCaption);
        return;
    }
    CMiniFrameWnd::OnLButtonDown(nFlags, point);
}

void CQMXPPopupMenu::OnLButtonUp(UINT nFlags, CPoint point) {
    if (bTearOffTracking) {
        bTearOffTracking = FALSE;
        bTearOffHighlighted = FALSE;
        ::ReleaseCapture();
        InvalidateRect(&rectTearOffCaption);
        return;
    }
    CMiniFrameWnd::OnLButtonUp(nFlags, point);
}

void CQMXPPopupMenu::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kTimerAnimation)
        OnAnimationTick();
    else if (nIDEvent == kTimerScroll)
        OnScrollTick();
    else
        CMiniFrameWnd::OnTimer(nIDEvent);
}

// Returns a hit code from a screen point. The order is: outside the window, the logo (including
// its border), the right shadow strip, the bottom shadow strip, the tear-off strip, and otherwise
// inside. The point is taken relative to the window's top-left corner.
int CQMXPPopupMenu::HitTest(CPoint ptScreen) const {
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    if (!rectWindow.PtInRect(ptScreen))
        return QMXP_MENU_HIT_OUTSIDE;
    const CPoint pt = ptScreen - rectWindow.TopLeft();
    if (logoSize > 0) {
        CRect rectLogo(0, 0, rectWindow.Width() - shadowDepth, rectWindow.Height() - shadowDepth);
        switch (logoLocation) {
        case kLogoLeft:
            rectLogo.right = kMenuBorder + logoSize;
            break;
        case kLogoRight:
            rectLogo.left = rectLogo.right - kMenuBorder - logoSize;
            break;
        case kLogoTop:
            rectLogo.bottom = kMenuBorder + logoSize;
            break;
        default:
            rectLogo.top = rectLogo.bottom - kMenuBorder - logoSize;
            break;
        }
        if (rectLogo.PtInRect(pt))
            return QMXP_MENU_HIT_LOGO;
    }
    if (shadowDepth > 0 && pt.x >= rectWindow.Width() - shadowDepth)
        return QMXP_MENU_HIT_SHADOW_RIGHT;
    if (shadowDepth > 0 && pt.y >= rectWindow.Height() - shadowDepth)
        return QMXP_MENU_HIT_SHADOW_BOTTOM;
    if (rectTearOffCaption.PtInRect(pt))
        return QMXP_MENU_HIT_TEAR_OFF;
    return QMXP_MENU_HIT_INSIDE;
}

// --- Shadow --------------------------------------------------------------------------------------

void CQMXPPopupMenu::CheckShadow() {
    // The shadow is dropped when the menu reaches past the owner frame's right or bottom edge. The
    // window then shrinks back to sizeFinal.
    if (shadowDepth == 0 || CQMXPToolBar::m_bCustomizeMode || GetSafeHwnd() == nullptr)
        return;
    CFrameWnd* pFrame = GetOwnerFrame();
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr)
        return;
    CRect rectFrame;
    pFrame->GetWindowRect(&rectFrame);
    CRect rectMenu;
    GetWindowRect(&rectMenu);
    if (rectMenu.right <= rectFrame.right && rectMenu.bottom <= rectFrame.bottom)
        return;
    shadowDepth = 0;
    SetWindowPos(nullptr, 0, 0, sizeFinal.cx, sizeFinal.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CQMXPPopupMenu::RepaintShadow(const CRect& rect) {
    // Acts only when the rectangle meets the right or bottom shadow strip. The cached shadow
    // bitmaps are dropped, and the window is shrunk for a moment so the frame beneath redraws
    // those strips at once. The window is then restored and the strips repainted, so the shadow is
    // rebuilt over the fresh background.
    if (shadowDepth == 0 || GetSafeHwnd() == nullptr)
        return;
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    const CRect rectRight(rectWindow.right - shadowDepth - 1, rectWindow.top, rectWindow.right, rectWindow.bottom);
    const CRect rectBottom(rectWindow.left, rectWindow.bottom - shadowDepth, rectWindow.right, rectWindow.bottom);
    CRect rectTest;
    if (!rectTest.IntersectRect(&rectRight, &rect) && !rectTest.IntersectRect(&rectBottom, &rect))
        return;
    bmpShadowBottom.DeleteObject();
    bmpShadowRight.DeleteObject();
    const int nDepth = shadowDepth;
    SetWindowPos(nullptr, 0, 0, rectWindow.Width() - nDepth, rectWindow.Height() - nDepth,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    if (CFrameWnd* pFrame = GetOwnerFrame()) {
        for (const CRect& rectStrip : {rectRight, rectBottom}) {
            CRect rectInFrame = rectStrip;
            pFrame->ScreenToClient(&rectInFrame);
            pFrame->RedrawWindow(&rectInFrame, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        }
    }
    SetWindowPos(nullptr, 0, 0, rectWindow.Width(), rectWindow.Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    for (CRect rectStrip : {rectRight, rectBottom}) {
        ScreenToClient(&rectStrip);
        RedrawWindow(&rectStrip, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
}

void CQMXPPopupMenu::RepaintAllShadows(const CRect* pRect) {
    // Goes from the active popup up through its parents and stops at the first one without a
    // window. A null rectangle means each popup's whole window.
    for (CQMXPPopupMenu* pPopup = activePopupMenu; pPopup != nullptr; pPopup = pPopup->GetParentPopup()) {
        if (pPopup->GetSafeHwnd() == nullptr)
            break;
        CRect rect;
        if (pRect != nullptr)
            rect = *pRect;
        else
            pPopup->GetWindowRect(&rect);
        pPopup->RepaintShadow(rect);
    }
}

// --- Painting ------------------------------------------------------------------------------------

void CQMXPPopupMenu::OnPaint() {
    CPaintDC dc(this);
    // Until the animation finishes, outside customize mode, painting goes through the animation
    // buffers.
    if (!bAnimationFinished && !CQMXPToolBar::m_bCustomizeMode)
        DrawAnimated(&dc);
    else
        DrawFull(&dc);
}

void CQMXPPopupMenu::DrawScrollButton(CDC* pDC, const CRect& rect, BOOL bUp, BOOL bHot) {
    if (rect.IsRectEmpty())
        return;
    // The fill reaches 2 pixels above the button, covering the gap that AdjustScroll leaves there.
    CRect rectFill = rect;
    rectFill.top -= 2;
    pDC->FillRect(&rectFill, &globalData.brBtnFace);
    CQMXPMenuGlyphs::DrawCentered(pDC, bUp ? CQMXPMenuGlyphs::IdArowUp : CQMXPMenuGlyphs::IdArowDown, rect);
    if (bHot)
        pDC->Draw3dRect(&rect, globalData.clrBtnHilite, globalData.clrBtnShadow);
}

void CQMXPPopupMenu::DrawFull(CDC* pDC) {
    // The order is: the shadow outside the menu area, the face inside the border, then the border,
    // the logo, the tear-off strip and the scroll buttons. The logo is drawn only when the owner
    // is the MDI frame class, in a strip 2 pixels wider than logoSize.
    CRect rectClient;
    GetClientRect(&rectClient);
    const BOOL bCustomize = CQMXPToolBar::m_bCustomizeMode;
    if (shadowDepth > 0 && !bCustomize) {
        rectClient.right -= shadowDepth;
        rectClient.bottom -= shadowDepth;
        CQMXPDrawManager(*pDC).PaintShadow(rectClient, shadowDepth, kMaxShadowBrightness, kMinShadowBrightness,
                                           &bmpShadowBottom, &bmpShadowRight);
    }
    CRect rectInner = rectClient;
    rectInner.DeflateRect(kMenuBorder, kMenuBorder);
    pDC->FillRect(&rectInner, &globalData.brBtnFace);
    CQMXPVisualManager::GetInstance()->OnDrawMenuBorder(pDC, this, rectClient);
    if (logoSize > 0) {
        CRect rectLogo = rectInner;
        switch (logoLocation) {
        case kLogoLeft:
            rectLogo.right = rectLogo.left + logoSize + 2;
            break;
        case kLogoRight:
            rectLogo.left = rectLogo.right - logoSize - 2;
            break;
        case kLogoTop:
            rectLogo.bottom = rectLogo.top + logoSize + 2;
            break;
        default:
            rectLogo.top = rectLogo.bottom - logoSize - 2;
            break;
        }
        if (auto* pFrame = DYNAMIC_DOWNCAST(CQMXPMDIFrameWnd, GetOwnerFrame()))
            pFrame->OnDrawMenuLogo(pDC, this, rectLogo);
    }
    if (!rectTearOffCaption.IsRectEmpty())
        CQMXPVisualManager::GetInstance()->OnDrawTearOffCaption(pDC, rectTearOffCaption, bTearOffHighlighted);
    DrawScrollButton(pDC, rectScrollUp, TRUE, scrollDirection < 0);
    DrawScrollButton(pDC, rectScrollDn, FALSE, scrollDirection > 0);
    bShown = TRUE;
}

// --- Animation -----------------------------------------------------------------------------------

void CQMXPPopupMenu::StartAnimation() {
    // The starting size is one column by one row for unfold, the full width by one row for slide,
    // and the whole window for fade. The start time is saved so that ticks can count elapsed
    // periods.
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    CQMXPPopupMenuBar* pBar = GetMenuBar();
    bAnimationFinished = FALSE;
    fadePercent = 0;
    switch (animationType) {
    case QMXP_ANIMATION_UNFOLD:
        sizeAnimated = CSize(pBar->GetColumnWidth(), pBar->GetRowHeight());
        break;
    case QMXP_ANIMATION_SLIDE:
        sizeAnimated = CSize(rectWindow.Width(), pBar->GetRowHeight());
        break;
    default:
        sizeAnimated = rectWindow.Size();
        break;
    }
    SetTimer(kTimerAnimation, animationPeriod, nullptr);
    s_dwLastAnimationTime = ::GetTickCount();
}

void CQMXPPopupMenu::OnAnimationTick() {
    if (bAnimationFinished) {
        KillTimer(kTimerAnimation);
        return;
    }
    const DWORD dwNow = ::GetTickCount();
    // Growth follows the time that has passed, so a late tick grows more. Example: a period of 20
    // with 50 ms elapsed gives lround(2.5) = 3 steps, while under half a period gives 0.
    const int nSteps = static_cast<int>(std::lround(static_cast<double>(dwNow - s_dwLastAnimationTime) / animationPeriod));
    CQMXPPopupMenuBar* pBar = GetMenuBar();
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    const int nDepth = CQMXPToolBar::m_bCustomizeMode ? 0 : shadowDepth;
    BOOL bFinished = FALSE;
    switch (animationType) {
    case QMXP_ANIMATION_UNFOLD:
        sizeAnimated.cx += nSteps * pBar->GetColumnWidth();
        sizeAnimated.cy += nSteps * pBar->GetRowHeight();
        // Growth ends when the animated size, minus the shadow depth, reaches sizeFinal.
        bFinished = sizeAnimated.cy - nDepth >= sizeFinal.cy && sizeAnimated.cx - nDepth >= sizeFinal.cx;
        break;
    case QMXP_ANIMATION_SLIDE:
        sizeAnimated.cy += nSteps * pBar->GetRowHeight();
        bFinished = sizeAnimated.cy - nDepth >= sizeFinal.cy;
        break;
    default:
        // Fade goes up by 10 on each tick, whatever time has passed. The tenth tick reaches 100
        // and the eleventh reaches 101, which ends the animation.
        fadePercent = std::min(fadePercent + kFadeStep, 101);
        bFinished = fadePercent > 100;
        break;
    }
    // At the end the item bar is shown, the three image buffers are freed, and everything is
    // painted normally.
    if (bFinished) {
        sizeAnimated = rectWindow.Size();
        KillTimer(kTimerAnimation);
        pBar->SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_SHOWWINDOW | SWP_NOREDRAW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        bAnimationFinished = TRUE;
        m_pDibScreen.reset();
        m_pDibMenu.reset();
        m_pDibAnimated.reset();
        Invalidate();
        pBar->Invalidate();
    } else {
        Invalidate(FALSE);
    }
    UpdateWindow();
    s_dwLastAnimationTime = dwNow;
}

void CQMXPPopupMenu::DrawAnimated(CDC* pDC) {
    CRect rectClient;
    GetClientRect(&rectClient);
    const int cx = rectClient.Width();
    const int cy = rectClient.Height();
    // The first call builds three images: a copy of the screen where the window lies, the menu and
    // its bar painted over that copy, and an output buffer. If any of them cannot be created, the
    // animation ends and the menu is drawn in full.
    if (m_pDibMenu == nullptr) {
        m_pDibScreen = std::make_unique<CQMXPDibSection>();
        m_pDibMenu = std::make_unique<CQMXPDibSection>();
        m_pDibAnimated = std::make_unique<CQMXPDibSection>();
        if (!m_pDibScreen->Create(cx, cy) || !m_pDibMenu->Create(cx, cy) || !m_pDibAnimated->Create(cx, cy)) {
            bAnimationFinished = TRUE;
            DrawFull(pDC);
            return;
        }
        // What the screen shows where the menu comes, and the menu painted over it.
        CRect rectWindow;
        GetWindowRect(&rectWindow);
        HDC hScreen = ::GetDC(nullptr);
        ::BitBlt(m_pDibScreen->GetDC(), 0, 0, cx, cy, hScreen, rectWindow.left, rectWindow.top, SRCCOPY);
        ::ReleaseDC(nullptr, hScreen);
        ::BitBlt(m_pDibMenu->GetDC(), 0, 0, cx, cy, m_pDibScreen->GetDC(), 0, 0, SRCCOPY);
        CDC dcMenu;
        dcMenu.Attach(m_pDibMenu->GetDC());
        DrawFull(&dcMenu);
        CQMXPPopupMenuBar* pBar = GetMenuBar();
        CRect rectBar;
        pBar->GetWindowRect(&rectBar);
        ScreenToClient(&rectBar);
        // The bar is painted into the menu image at its own offset, clipped to its size.
        const int nSaved = dcMenu.SaveDC();
        dcMenu.SetViewportOrg(rectBar.left, rectBar.top);
        dcMenu.IntersectClipRect(0, 0, rectBar.Width(), rectBar.Height());
        pBar->DoPaint(&dcMenu);
        dcMenu.RestoreDC(nSaved);
        dcMenu.Detach();
        ::GdiFlush();
    }
    // Fade blends the screen image and the menu image pixel by pixel, with 100 - fadePercent as
    // the percentage, which goes from 100 down to 0.
    if (animationType == QMXP_ANIMATION_FADE) {
        for (int y = 0; y < cy; ++y) {
            for (int x = 0; x < cx; ++x) {
                m_pDibAnimated->Pixel(x, y) = CQMXPDrawManager::PixelAlpha(
                    m_pDibScreen->Pixel(x, y), m_pDibMenu->Pixel(x, y), 100 - fadePercent);
            }
        }
        pDC->BitBlt(0, 0, cx, cy, CDC::FromHandle(m_pDibAnimated->GetDC()), 0, 0, SRCCOPY);
        return;
    }
    // Unfold and slide copy the menu image's top-left part, at the animated size capped by the
    // client area, into the left or right and top or bottom corner. Example: a 200x300 client with
    // 40x60 shown from the right is drawn at x 160.
    const int cxShow = std::min<int>(sizeAnimated.cx, cx);
    const int cyShow = std::min<int>(sizeAnimated.cy, cy);
    const int xDest = bAnimateFromLeft ? 0 : cx - cxShow;
    const int yDest = bAnimateFromTop ? 0 : cy - cyShow;
    // The top-left part of the menu slides out of its corner.
    pDC->BitBlt(xDest, yDest, cxShow, cyShow, CDC::FromHandle(m_pDibMenu->GetDC()), 0, 0, SRCCOPY);
}

// --- Tearing off ---------------------------------------------------------------------------------

BOOL CQMXPPopupMenu::TearOff(CPoint point) {
    // Needs a button with a tear-off id and a library frame with a dock manager. A bar that
    // already has the id is reused: it is floated at the point, or moved there if it cannot float,
    // shown, and the menu closes. Otherwise a new bar is built from the menu and floated.
    if (pParentBtn == nullptr || !pParentBtn->HasTearOffId())
        return FALSE;
    // Every library frame (MDI, SDI, in-place) keeps its torn-off bars.
    CQMXPFrameImpl* pImpl = CQMXPFrameImpl::FromFrame(GetOwnerFrame());
    if (pImpl == nullptr || pImpl->m_pDockManager == nullptr)
        return FALSE;
    CFrameWnd* pFrame = pImpl->m_pFrame;
    const UINT uiID = pParentBtn->GetTearOffId();
    ClientToScreen(&point);
    CQMXPBaseControlBar* pBar = pImpl->m_pDockManager->FindBarByID(uiID, TRUE);
    if (pBar != nullptr) {
        CRect rectBar;
        pBar->GetWindowRect(&rectBar);
        const CRect rectFloat(point, rectBar.Size());
        if (pBar->IsFloating() || pBar->CanFloat())
            pBar->FloatControlBar(rectFloat, QMXP_DM_RECT, true);
        else
            pBar->CWnd::MoveWindow(&rectFloat);
        pBar->ShowControlBar(TRUE, FALSE, TRUE);
    } else {
        CString strName = pParentBtn->m_strText;
        // Ampersands are removed so mnemonic marks do not show in the bar's caption.
        strName.Remove(L'&');
        CQMXPToolBar* pToolBar = CreateTearOffBar(pFrame, uiID, strName);
        if (pToolBar == nullptr)
            return FALSE;
        pImpl->AddTearOffToolbar(pToolBar);
        const CSize size = pToolBar->CalcFixedLayout(FALSE, TRUE);
        pToolBar->FloatControlBar(CRect(point, size), QMXP_DM_RECT, true);
        // The new bar is dragged on until the button goes up; that closes
        // the menus, or cancelling brings this one back.
        if (CQMXPMiniFrameWnd* pMiniFrame = pToolBar->GetParentMiniFrame(TRUE)) {
            pMiniFrame->StartTearOff(this);
            return TRUE;
        }
    }
    CloseMenu();
    return TRUE;
}

CQMXPToolBar* CQMXPPopupMenu::CreateTearOffBar(CFrameWnd* pWndMain, UINT uiID, LPCWSTR lpszName) {
    // Returns null without a frame or a menu handle, and deletes the bar when it cannot be
    // created.
    if (pWndMain == nullptr || hMenu == nullptr)
        return nullptr;
    auto* pBar = new CQMXPToolBar;
    constexpr DWORD kTearOffStyle =
        WS_CHILD | WS_VISIBLE | QMXP_CBRS_GRIPPER | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | QMXP_CBRS_HIDE_INPLACE;
    if (!pBar->Create(pWndMain, kTearOffStyle, uiID)) {
        delete pBar;
        return nullptr;
    }
    pBar->SetWindowText(lpszName);
    // Sub-menus become menu buttons, using the text before the tab and the tear-off id parsed from
    // that text. Command 0 becomes a separator, and other commands become buttons unless they are
    // standard commands. An item's text is cut at 1024 characters.
    const int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; ++i) {
        const UINT uiCmd = ::GetMenuItemID(hMenu, i);
        wchar_t szText[1025] = {0};
        ::GetMenuStringW(hMenu, static_cast<UINT>(i), szText, 1024, MF_BYPOSITION);
        CString strText(szText);
        HMENU hSubMenu = ::GetSubMenu(hMenu, i);
        if (hSubMenu != nullptr) {
            const int iTab = strText.Find(L'\t');
            if (iTab >= 0)
                strText = strText.Left(iTab);
            const UINT uiTearOffId = CQMXPTearOffManager::Parse(strText);
            CQMXPToolbarMenuButton button(static_cast<UINT>(-1), hSubMenu, -1, strText);
            button.AssignTearOffId(uiTearOffId);
            button.m_bText = TRUE;
            button.m_bImage = FALSE;
            pBar->InsertButton(button);
        } else if (uiCmd == 0) {
            // A separator in the last position is left out.
            if (i < nCount - 1)
                pBar->InsertSeparator();
        } else if (!IsStandardCommand(uiCmd)) {
            CQMXPToolbarButton button(uiCmd, -1, strText);
            if (button.GetImage() < 0) {
                button.m_bText = TRUE;
                button.m_bImage = FALSE;
            }
            pBar->InsertButton(button);
        }
    }
    // The finished bar gets tooltips and dynamic sizing, and can dock on any side.
    pBar->SetBarStyle(pBar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | QMXP_CBRS_SIZE_DYNAMIC);
    pBar->EnableDocking(CBRS_ALIGN_ANY);
    return pBar;
}
