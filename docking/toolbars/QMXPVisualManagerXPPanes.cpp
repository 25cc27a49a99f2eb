// CQMXPVisualManagerXP: tab strips and their buttons, and the groups and
// tasks of a task pane, in the flat look. A flat (slanted) tab window keeps
// the classic tabs on a light strip; other tab windows get flat tabs
// separated by thin lines on the tab background.
#include "docking/bars/QMXPBaseTabWnd.h"
#include "docking/bars/QMXPTabButton.h"
#include "docking/toolbars/QMXPGlobalData.h"
#include "docking/toolbars/QMXPMenuGlyphs.h"
#include "docking/toolbars/QMXPTaskPaneItems.h"
#include "docking/toolbars/QMXPVisualManagerXP.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/ImageList.h"

namespace {

// Room between a tab's image and its label.
constexpr int kLabelOffset = 8;
// How far the separators between tabs stay off the strip's edges.
constexpr int kSeparatorInset = 3;

// Draws a one-pixel solid line with a temporary pen and puts the old pen back before the pen is
// destroyed at return. GDI's LineTo leaves out the end point, so a line from y 3 to 17 colours
// rows 3 through 16.
void ColorLine(CDC* pDC, int x1, int y1, int x2, int y2, COLORREF clr) {
    CPen pen(PS_SOLID, 1, clr);
    CPen* pOldPen = pDC->SelectObject(&pen);
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
    pDC->SelectObject(pOldPen);
}

// A null tab window counts as not flat, so callers that get no window take the non-flat path.
BOOL IsFlat(const CQMXPBaseTabWnd* pTabWnd) { return pTabWnd != nullptr && pTabWnd->IsFlatTab(); }

}  // namespace

// Flat tab windows keep the base manager's strip; every other window, including a null one, gets a
// plain fill with the tab background brush.
void CQMXPVisualManagerXP::OnEraseTabsArea(CDC* pDC, CRect rect, const CQMXPBaseTabWnd* pTabWnd) {
    if (IsFlat(pTabWnd))
        CQMXPVisualManager::OnEraseTabsArea(pDC, rect, pTabWnd);
    else
        pDC->FillRect(&rect, &brTabBack);
}

void CQMXPVisualManagerXP::OnFillTab(CDC* pDC, CRect rectFill, CQMXTabButton* pButton,
                                     const CQMXPBaseTabWnd* pTabWnd) {
    // Non-flat tabs all share the strip's background whatever the button's state, because their
    // look comes from the separators and borders drawn later.
    if (!IsFlat(pTabWnd)) {
        pDC->FillRect(&rectFill, &brTabBack);
        return;
    }
    const BOOL bHot = pButton != nullptr && pButton->IsHighlighted();
    const BOOL bPressed = pButton != nullptr && pButton->IsPressed();
    // Pressed wins over hot: a button that is both gets brHighlightDn, a hot one gets brHighlight,
    // and any other button, or a null one, gets the button face.
    pDC->FillRect(&rectFill, bPressed ? &brHighlightDn : bHot ? &brHighlight : &globalData.brBtnFace);
}

void CQMXPVisualManagerXP::OnDrawTabButtonBorder(CDC* pDC, CRect& rect, CQMXTabButton* pButton, int nState,
                                                 const CQMXPBaseTabWnd* pTabWnd) {
    const BOOL bHot = pButton != nullptr && pButton->IsHighlighted();
    // A tab whose owner-draw state is selected is drawn as pressed even when the button itself is
    // not pressed.
    const BOOL bPressed = (pButton != nullptr && pButton->IsPressed()) || (nState & ODS_SELECTED);
    if (IsFlat(pTabWnd)) {
        // Pressed and hot draws dark on the top-left for a sunken edge; only one of the two swaps
        // the colours for a raised edge; neither draws no border.
        if (bPressed && bHot)
            pDC->Draw3dRect(&rect, globalData.clrBtnDkShadow, clrGripper);
        else if (bPressed || bHot)
            pDC->Draw3dRect(&rect, clrGripper, globalData.clrBtnDkShadow);
    } else if (bPressed || bHot) {
        pDC->Draw3dRect(&rect, globalData.clrBtnDkShadow, globalData.clrBtnDkShadow);
    }
    // The rectangle shrinks by one pixel on every side in every case, border or not, so the
    // content placed inside it does not shift when the state changes.
    rect.DeflateRect(1, 1);
}

void CQMXPVisualManagerXP::OnDrawTab(CDC* pDC, CRect rectTab, int iTab, BOOL bIsActive,
                                     const CQMXPBaseTabWnd* pTabWnd) {
    // Unlike the other handlers, pTabWnd is used without a null check here, so callers must pass a
    // window.
    if (pTabWnd->IsFlatTab()) {
        CQMXPVisualManager::OnDrawTab(pDC, rectTab, iTab, bIsActive, pTabWnd);
        return;
    }
    const BOOL bTop = pTabWnd->GetLocation() == QMXP_LOCATION_TOP;
    // Every tab but the last gets a shadow line on its right edge, kept 3 pixels off top and
    // bottom: a tab from y 0 to 20 gets a line from 3 to 17.
    if (iTab < pTabWnd->GetTabsNum() - 1)
        ColorLine(pDC, rectTab.right, rectTab.top + kSeparatorInset, rectTab.right, rectTab.bottom - kSeparatorInset,
             globalData.clrBtnShadow);

    if (bIsActive) {
        // The active tab reaches over the strip's edge into its page.
        CRect rectFill = rectTab;
        // A tab on top grows one pixel down over the strip's edge; a tab at the bottom grows two
        // pixels up.
        if (bTop)
            rectFill.bottom += 1;
        else
            rectFill.top -= 2;
        pDC->FillRect(&rectFill, &globalData.brBtnFace);
        // yOpen is the edge facing the page and yClosed the outer edge. For a top tab (10,0,60,20)
        // the fill ends at 21, so the left line runs at x 10 from 21 up to 0, the top line at y 0
        // from 10 to 59, and the right line at x 59 from 0 back to 21.
        const int yOpen = bTop ? rectFill.bottom : rectFill.top;
        const int yClosed = bTop ? rectFill.top : rectFill.bottom - 1;
        ColorLine(pDC, rectFill.left, yOpen, rectFill.left, yClosed, globalData.clrBtnHilite);
        if (bTop)
            ColorLine(pDC, rectFill.left, yClosed, rectFill.right - 1, yClosed, globalData.clrBtnHilite);
        else
            ColorLine(pDC, rectFill.left, yClosed, rectFill.right - 1, yClosed, globalData.clrBtnText);
        ColorLine(pDC, rectFill.right - 1, yClosed, rectFill.right - 1, yOpen, globalData.clrBtnText);
    }

    const CSize sizeImage = pTabWnd->GetImageSize();
    // A tab no wider than the image plus its margin gets neither image nor label.
    if (rectTab.Width() <= sizeImage.cx + kTabImageMargin)
        return;
    int xText = rectTab.left + kLabelOffset;
    const HICON hIcon = pTabWnd->GetTabHicon(iTab);
    const UINT uiIcon = pTabWnd->GetTabIcon(iTab);
    CImageList* pImages = pTabWnd->GetImageList();
    // An image is drawn when the tab has an icon handle, or has an index other than -1 and the
    // window has an image list; the icon handle wins when both exist.
    if (hIcon != nullptr || (uiIcon != static_cast<UINT>(-1) && pImages != nullptr)) {
        int y = rectTab.top + (rectTab.Height() - sizeImage.cy) / 2;
        // The image is centred vertically, and raised one pixel on an active tab on top.
        if (bIsActive && bTop)
            --y;
        if (hIcon != nullptr)
            ::DrawIconEx(pDC->GetSafeHdc(), rectTab.left + kTabImageMargin, y, hIcon, sizeImage.cx, sizeImage.cy, 0,
                         nullptr, DI_NORMAL);
        else
            pImages->Draw(pDC, static_cast<int>(uiIcon), CPoint(rectTab.left + kTabImageMargin, y), ILD_TRANSPARENT);
        // The label starts 8 pixels from the tab's left edge, plus the image width when an image
        // was drawn.
        xText += sizeImage.cx;
    }
    CString strLabel;
    pTabWnd->GetTabLabel(iTab, strLabel);
    CRect rectText(xText, rectTab.top, rectTab.right, rectTab.bottom);
    // The active tab's label uses the button text colour and the others clrDarkText; the old
    // colour is restored after drawing.
    const COLORREF clrOldText = pDC->SetTextColor(bIsActive ? globalData.clrBtnText : clrDarkText);
    // One line, centred vertically and cut with an ellipsis; DT_NOPREFIX makes '&' print as itself
    // instead of underlining the next character.
    pDC->DrawText(strLabel, &rectText,
                  DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | (pTabWnd->IsDrawNoPrefix() ? DT_NOPREFIX : 0));
    pDC->SetTextColor(clrOldText);
}

void CQMXPVisualManagerXP::OnDrawGroupCaption(CDC* pDC, CQMXPTasksGroup* pGroup, BOOL bIsHighlighted, BOOL,
                                              BOOL bCanCollapse) {
    // The caption text is always drawn in the window text colour; the collapse glyph follows only
    // for a collapsible group with a name.
    DrawGroupCaptionText(pDC, pGroup, ::GetSysColor(COLOR_WINDOWTEXT));
    if (!bCanCollapse || pGroup->strName.IsEmpty())
        return;
    const CRect rectGlyph = GroupGlyphRect(pGroup->rect);
    if (bIsHighlighted) {
        pDC->FillRect(&rectGlyph, &brHighlight);
        pDC->Draw3dRect(&rectGlyph, clrMenuItemBorder, clrMenuItemBorder);
    }
    // A collapsed group shows a down arrow and an expanded one an up arrow, centred in the glyph
    // rectangle.
    CQMXPMenuGlyphs::DrawCentered(pDC, pGroup->bIsCollapsed ? CQMXPMenuGlyphs::IdArowDown : CQMXPMenuGlyphs::IdArowUp,
                                  rectGlyph, CQMXPMenuGlyphs::ImageBlack);
}

// The group background is only a shadow-coloured line along the group's top edge.
void CQMXPVisualManagerXP::OnDrawGroupBackground(CDC* pDC, CRect rect, BOOL) {
    ColorLine(pDC, rect.left, rect.top, rect.right, rect.top, globalData.clrBtnShadow);
}

// Groups get no border in this look.
void CQMXPVisualManagerXP::OnDrawGroupBorder(CDC*, CRect, BOOL, BOOL) {}

void CQMXPVisualManagerXP::OnDrawTask(CDC* pDC, CQMXPTask* pTask, CImageList* pImages, BOOL bIsHighlighted,
                                          BOOL) {
    // Task labels are drawn in the hot-link text colour.
    DrawTask(pDC, pTask, pImages, bIsHighlighted, globalData.clrHotLinkText, static_cast<COLORREF>(-1));
}
