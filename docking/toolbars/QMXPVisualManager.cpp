/*
 * Paints the classic look of bars, grippers, menus, buttons, captions, status bars, combo and edit
 * boxes, tabs, scroll controls and floating frames, using system colours from globalData and
 * CQMXPMenuGlyphs. It also keeps the one current manager that drawing code reaches through
 * GetInstance. GetInstance creates that manager lazily from the class chosen by
 * SelectManagerClass, or from this class when none is chosen. SelectManagerClass drops the current
 * manager, deleting it only if GetInstance made it, and redraws the windows so the next paint goes
 * through the new class. A non-temporary manager built directly becomes current when none is, and
 * gives up the slot when destroyed.
 */
#include "docking/toolbars/QMXPVisualManager.h"

#include "docking/bars/QMXPBaseControlBar.h"
#include "docking/bars/QMXPCaptionBar.h"
#include "docking/bars/QMXPOutlookBarPane.h"
#include "docking/bars/QMXPOutlookButton.h"
#include "docking/bars/QMXPCaptionButton.h"
#include "docking/bars/QMXPStatusBar.h"
#include "docking/frames/QMXPMiniFrameWnd.h"
#include "docking/toolbars/QMXPBaseToolBar.h"
#include "docking/toolbars/QMXPDrawManager.h"
#include "docking/toolbars/QMXPGlobalData.h"
#include "docking/toolbars/QMXPMenuGlyphs.h"
#include "docking/toolbars/QMXPShowAllButton.h"
#include "docking/toolbars/QMXPToolBar.h"
#include "docking/toolbars/QMXPToolbarButton.h"
#include "docking/toolbars/QMXPUserToolsManager.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/WinThread.h"

#include <cstdio>

// Dynamic creation is what lets GetInstance build a manager from managerClass through
// CreateObject.
IMPLEMENT_DYNCREATE(CQMXPVisualManager, CObject)

CQMXPVisualManager* CQMXPVisualManager::currentManager = nullptr;
// Null means GetInstance builds a plain CQMXPVisualManager.
CRuntimeClass* CQMXPVisualManager::managerClass = nullptr;

namespace {

// Caption-button hit codes.
constexpr UINT kHitPin = 8;
// These hit codes are compared with a caption button's m_nHit in CaptionButtonGlyph. Any other
// code draws no glyph.
constexpr UINT kHitMaximize = 9;
constexpr UINT kHitCloseBar = 19;
constexpr UINT kHitClose = 20;

// Uses the system's cached colour brush, so nothing is created or deleted here.
void FillWithSysColor(CDC* pDC, const CRect& rect, int nColor) { ::FillRect(pDC->m_hDC, &rect, ::GetSysColorBrush(nColor)); }

// The top-left corner that centres a glyph in the rectangle.
CPoint GlyphOrigin(const CRect& rect) {
    // Centres one menu glyph in the rectangle. As with any integer halving, odd leftovers go to
    // the right and bottom.
    const CSize sizeGlyph = CQMXPMenuGlyphs::GetSize();
    return CPoint(rect.left + (rect.Width() - sizeGlyph.cx) / 2, rect.top + (rect.Height() - sizeGlyph.cy) / 2);
}

}  // namespace

// Defaults are embossed disabled images, no flat look, no shadowed or faded images, and a menu
// shadow depth of 6. Only a non-temporary manager claims the current slot, and only when it is
// empty; a temporary one never becomes current by construction.
CQMXPVisualManager::CQMXPVisualManager(BOOL bIsTemporaryIn)
    : bLook2000(FALSE),
      menuShadowDepth(6),
      bFlatLook(FALSE),
      bShadowHighlightedImage(FALSE),
      bEmbossDisabledImage(TRUE),
      bFadeInactiveImage(FALSE),
      bIsTemporary(bIsTemporaryIn),
      bAutoDestroy(FALSE) {
    SetClassicTaskPaneLayout();
    if (!bIsTemporary && currentManager == nullptr)
        currentManager = this;
}

// Only stores the values. Nothing is redrawn, so a change shows at the next paint of the task
// pane.
void CQMXPVisualManager::SetTaskPaneLayout(int nGroupLeft, int nGroupRight, int nGroupVert, int nCaptionHeight,
                                           int nCaptionHorz, int nCaptionVert, int nTaskHorz, int nTaskIcon,
                                           int nTaskVert, BOOL bCaptionBold) {
    groupLeftMargin = nGroupLeft;
    groupRightMargin = nGroupRight;
    groupVertSpacing = nGroupVert;
    groupCaptionHeight = nCaptionHeight;
    groupCaptionHorzOffset = nCaptionHorz;
    groupCaptionVertOffset = nCaptionVert;
    taskHorzOffset = nTaskHorz;
    taskIconOffset = nTaskIcon;
    taskVertSpacing = nTaskVert;
    bGroupCaptionBold = bCaptionBold;
}

// For example, this gives 12-pixel group margins, 15 between groups, a 25-pixel caption and bold
// captions.
void CQMXPVisualManager::SetClassicTaskPaneLayout() { SetTaskPaneLayout(12, 12, 15, 25, 13, 7, 12, 5, 4, TRUE); }

// The slot is cleared only when it still points here. A temporary manager never touches it.
CQMXPVisualManager::~CQMXPVisualManager() {
    // Another manager that became current meanwhile stays current.
    if (!bIsTemporary && currentManager == this)
        currentManager = nullptr;
}

// A class not derived from CQMXPVisualManager is ignored and changes nothing. Null is accepted and
// means the base class.
void CQMXPVisualManager::SelectManagerClass(CRuntimeClass* pRTI) {
    if (pRTI != nullptr && !pRTI->IsDerivedFrom(RUNTIME_CLASS(CQMXPVisualManager)))
        return;
    // The class is stored before the old manager goes. The redraw at the end then reaches
    // GetInstance with an empty slot, which builds the new class.
    managerClass = pRTI;
    if (currentManager != nullptr) {
        CQMXPVisualManager* pOld = currentManager;
        currentManager = nullptr;
        // A manager the application made itself stays the application's.
        if (pOld->bAutoDestroy)
            delete pOld;
    }
    // With RDW_UPDATENOW the repaint runs immediately, while currentManager is null.
    RedrawAll();
}

// A class whose CreateObject yields nothing falls back to the base class. A manager made here is
// marked auto-destroy, so SelectManagerClass may delete it later.
CQMXPVisualManager* CQMXPVisualManager::GetInstance() {
    if (currentManager == nullptr) {
        CObject* pObject = managerClass != nullptr ? managerClass->CreateObject() : nullptr;
        auto* pManager = pObject != nullptr ? static_cast<CQMXPVisualManager*>(pObject) : new CQMXPVisualManager;
        currentManager = pManager;
        pManager->bAutoDestroy = TRUE;
    }
    return currentManager;
}

// Redraws the main window, every tool bar with a live window, and then the floating frames.
void CQMXPVisualManager::RedrawAll() {
    const UINT nFlags = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW;
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd != nullptr && pMainWnd->GetSafeHwnd() != nullptr)
        pMainWnd->RedrawWindow(nullptr, nullptr, nFlags);
    for (CQMXPToolBar* pToolBar : CQMXPToolBar::GetAllToolbars()) {
        if (pToolBar->GetSafeHwnd() != nullptr)
            pToolBar->RedrawWindow(nullptr, nullptr, nFlags);
    }
    // Floating frames are top-level windows: their borders and captions
    // take the new look only when they are redrawn themselves.
    CQMXPMiniFrameWnd::RedrawAll();
}

// RDW_FRAME also repaints the main window's non-client area, which a plain RedrawAll leaves alone.
void CQMXPVisualManager::SetLook2000(BOOL bLook2000In) {
    bLook2000 = bLook2000In;
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd != nullptr && pMainWnd->GetSafeHwnd() != nullptr)
        pMainWnd->RedrawWindow(nullptr, nullptr,
                               RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW | RDW_FRAME);
    RedrawAll();
}

// The base class keeps no colours of its own, so there is nothing to refresh.
void CQMXPVisualManager::OnUpdateSystemColors() {}

// A caption bar's back colour of -1 means none is set, and the button shadow colour is used. Other
// bars fill the clip rectangle, or the whole client rectangle when the clip is empty.
void CQMXPVisualManager::OnFillBarBackground(CDC* pDC, CQMXPBaseControlBar* pBar, CRect rectClient, CRect rectClip,
                                             BOOL) {
    // Outlook bar panes fill themselves: a colour or a tiled bitmap.
    if (auto* pPane = DYNAMIC_DOWNCAST(CQMXPOutlookBarPane, pBar)) {
        pPane->FillBackground(pDC, rectClient);
        return;
    }
    if (pBar != nullptr && pBar->IsKindOf(RUNTIME_CLASS(CQMXPCaptionBar))) {
        const COLORREF clrBack = static_cast<CQMXPCaptionBar*>(pBar)->GetBackColor();
        pDC->FillSolidRect(&rectClip, clrBack == static_cast<COLORREF>(-1) ? globalData.clrBtnShadow : clrBack);
        return;
    }
    pDC->FillRect(rectClip.IsRectEmpty() ? &rectClient : &rectClip, &globalData.brBtnFace);
}

COLORREF CQMXPVisualManager::GetCaptionBarTextColor(CQMXPCaptionBar*) { return globalData.clrBtnHilite; }

// Floating bars and bars without border styles get nothing. Each drawn side also moves the
// rectangle in by one pixel, so the caller's rect afterwards excludes the border. A bar that
// cannot float also gets an etched line at its top.
void CQMXPVisualManager::OnDrawBarBorder(CDC* pDC, CQMXPBaseControlBar* pBar, CRect& rect) {
    const DWORD dwStyle = pBar->GetBarStyle();
    if (pBar->IsFloating() || !(dwStyle & CBRS_BORDER_ANY))
        return;
    const COLORREF clrBk = pDC->GetBkColor();
    if (dwStyle & CBRS_BORDER_LEFT)
        pDC->FillSolidRect(rect.left, rect.top, 1, rect.Height() - 1, globalData.clrBtnHilite);
    if (dwStyle & CBRS_BORDER_TOP)
        pDC->FillSolidRect(rect.left, rect.top, rect.Width() - 1, 1, globalData.clrBtnHilite);
    if (dwStyle & CBRS_BORDER_RIGHT)
        pDC->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), globalData.clrBtnShadow);
    if (dwStyle & CBRS_BORDER_BOTTOM)
        pDC->FillSolidRect(rect.left, rect.bottom - 1, rect.Width() - 1, 1, globalData.clrBtnShadow);
    if (!pBar->CanFloat()) {
        pDC->FillSolidRect(rect.left, rect.top, rect.Width(), 1, globalData.clrBtnShadow);
        pDC->FillSolidRect(rect.left, rect.top + 1, rect.Width(), 1, globalData.clrBtnHilite);
    }
    if (dwStyle & CBRS_BORDER_LEFT)
        ++rect.left;
    if (dwStyle & CBRS_BORDER_TOP)
        ++rect.top;
    if (dwStyle & CBRS_BORDER_RIGHT)
        --rect.right;
    if (dwStyle & CBRS_BORDER_BOTTOM)
        --rect.bottom;
    // FillSolidRect changes the background colour of the DC, so the caller's colour is put back.
    pDC->SetBkColor(clrBk);
}

// Two rings, raised: light and dark shadow outside, then highlight and shadow inside.
void CQMXPVisualManager::OnDrawMenuBorder(CDC* pDC, CQMXPPopupMenu*, CRect rect) {
    pDC->Draw3dRect(&rect, globalData.clrBtnLight, globalData.clrBtnDkShadow);
    rect.DeflateRect(1, 1);
    pDC->Draw3dRect(&rect, globalData.clrBtnHilite, globalData.clrBtnShadow);
}

void CQMXPVisualManager::OnDrawBarGripper(CDC* pDC, CRect rectGripper, BOOL bHorz, CQMXPBaseControlBar*) {
    const int nLines = bLook2000 ? 1 : 2;
    const int nShrink = bLook2000 ? 3 : 2;
    const int nLineWidth = 3;
    const int nLineStep = 4;
    if (bHorz) {
        rectGripper.DeflateRect(0, nShrink);
        const int mid = (rectGripper.left + rectGripper.right) / 2;
        int x = bLook2000 ? mid - 1 : mid - 2;
        for (int i = 0; i < nLines; ++i, x += nLineStep) {
            pDC->Draw3dRect(x, rectGripper.top, nLineWidth, rectGripper.Height(), globalData.clrBtnHilite,
                            globalData.clrBtnShadow);
            if (!bLook2000)
                pDC->SetPixel(x, rectGripper.bottom - 1, globalData.clrBtnHilite);
        }
    } else {
        if (!bLook2000)
            ++rectGripper.top;
        rectGripper.DeflateRect(nShrink, 0);
        const int mid = (rectGripper.top + rectGripper.bottom) / 2;
        int y = bLook2000 ? mid - 1 : mid - 2;
        for (int i = 0; i < nLines; ++i, y += nLineStep) {
            pDC->Draw3dRect(rectGripper.left, y, rectGripper.Width(), nLineWidth, globalData.clrBtnHilite,
                            globalData.clrBtnShadow);
            if (!bLook2000)
                pDC->SetPixel(rectGripper.right - 1, y, globalData.clrBtnHilite);
        }
    }
}

// A 2-pixel etched line centred across the rectangle: vertical on a horizontal bar, horizontal
// otherwise.
void CQMXPVisualManager::OnDrawSeparator(CDC* pDC, CQMXPBaseControlBar*, CRect rect, BOOL bIsHoriz) {
    if (bIsHoriz) {
        const int mid = rect.left + rect.Width() / 2;
        pDC->Draw3dRect(mid - 1, rect.top, 2, rect.Height(), globalData.clrBtnShadow, globalData.clrBtnHilite);
    } else {
        const int mid = rect.top + rect.Height() / 2;
        pDC->Draw3dRect(rect.left, mid - 1, rect.Width(), 2, globalData.clrBtnShadow, globalData.clrBtnHilite);
    }
}

// Returns the caption text colour so the caller can write on the fill it just made.
COLORREF CQMXPVisualManager::OnFillBarCaption(CDC* pDC, CQMXPBaseControlBar*, BOOL bActive, CRect rectCaption,
                                              CRect) {
    FillWithSysColor(pDC, rectCaption, bActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    return ::GetSysColor(COLOR_CAPTIONTEXT);
}

// The pin glyph depends on both flags. Maximize shows the maximize-state glyph when maximized.
// Both close codes share the close glyph. Any other code gives -1.
int CQMXPVisualManager::CaptionButtonGlyph(UINT nHit, BOOL bPinFlag, BOOL bMaximized) {
    switch (nHit) {
    case kHitPin:
        return bPinFlag ? (bMaximized ? 9 : 1) : (bMaximized ? 0 : 7);
    case kHitMaximize:
        return bMaximized ? CQMXPMenuGlyphs::IdMaximizeState : CQMXPMenuGlyphs::IdMaximizeAll;
    case kHitCloseBar:
    case kHitClose:
        return CQMXPMenuGlyphs::IdClose;
    default:
        return -1;
    }
}

void CQMXPVisualManager::OnDrawCaptionButton(CDC* pDC, CQMXPCaptionButton* pButton, BOOL bActive, BOOL bHorz,
                                             BOOL bMaximized, BOOL bDisabled) {
    // The button's active state is what is passed as the pin flag.
    const int nGlyph = CaptionButtonGlyph(pButton->m_nHit, bActive, bMaximized);
    CRect rect = pButton->GetRect();
    const BOOL bPushedHot = pButton->m_bPushed && pButton->m_bFocused;
    CPoint ptGlyph = GlyphOrigin(rect);
    // A pushed button under the pointer shifts its glyph down and right by one pixel.
    if (bPushedHot)
        ptGlyph.Offset(1, 1);
    const int nStyle = bDisabled ? CQMXPMenuGlyphs::ImageGray
                                 : (bHorz ? CQMXPMenuGlyphs::ImageWhite : CQMXPMenuGlyphs::ImageBlack);
    if (nGlyph >= 0)
        CQMXPMenuGlyphs::Draw(pDC, nGlyph, ptGlyph, nStyle);
    // A disabled button shows only its glyph, with no border.
    if (bDisabled)
        return;
    // Pushed and hot gives a sunken double ring. The classic look always shows a raised double
    // ring otherwise. The 2000 look shows a thin raised ring only while the button is pushed or
    // under the pointer.
    if (bPushedHot) {
        pDC->Draw3dRect(&rect, globalData.clrBtnDkShadow, globalData.clrBtnLight);
        rect.DeflateRect(1, 1);
        pDC->Draw3dRect(&rect, globalData.clrBtnDkShadow, globalData.clrBtnHilite);
    } else if (!bLook2000) {
        pDC->Draw3dRect(&rect, globalData.clrBtnLight, globalData.clrBtnDkShadow);
        rect.DeflateRect(1, 1);
        pDC->Draw3dRect(&rect, globalData.clrBtnHilite, globalData.clrBtnShadow);
    } else if (pButton->m_bPushed || pButton->m_bFocused) {
        pDC->Draw3dRect(&rect, globalData.clrBtnHilite, globalData.clrBtnShadow);
    }
}

// Only minimize, close and restore are drawn. Every other command returns without drawing.
void CQMXPVisualManager::OnDrawMenuSystemButton(CDC* pDC, CRect rect, UINT uiSystemCommand, UINT nStyle, BOOL) {
    UINT uiState;
    switch (uiSystemCommand) {
    case SC_MINIMIZE:
        uiState = DFCS_CAPTIONMIN;
        break;
    case SC_CLOSE:
        uiState = DFCS_CAPTIONCLOSE;
        break;
    case SC_RESTORE:
        uiState = DFCS_CAPTIONRESTORE;
        break;
    default:
        return;
    }
    if (nStyle & TBBS_PRESSED)
        uiState |= DFCS_PUSHED;
    if (nStyle & TBBS_DISABLED)
        uiState |= DFCS_INACTIVE;
    pDC->DrawFrameControl(&rect, DFC_CAPTION, uiState);
}

// SBPS_NOBORDERS draws nothing, SBPS_POPOUT draws a raised frame, and any other style draws a
// sunken one.
void CQMXPVisualManager::OnDrawStatusBarPaneBorder(CDC* pDC, CQMXPStatusBar*, CRect rectPane, UINT, UINT nStyle) {
    if (nStyle & SBPS_NOBORDERS)
        return;
    if (nStyle & SBPS_POPOUT)
        pDC->Draw3dRect(&rectPane, globalData.clrBtnHilite, globalData.clrBtnShadow);
    else
        pDC->Draw3dRect(&rectPane, globalData.clrBtnShadow, globalData.clrBtnHilite);
}

void CQMXPVisualManager::OnDrawStatusBarProgress(CDC* pDC, CQMXPStatusBar*, CRect rectProgress, long nProgressTotal,
                                                 long nProgressCurr, COLORREF clrBar, COLORREF clrProgressBarDest,
                                                 COLORREF clrProgressText, BOOL bProgressText) {
    // A zero total returns before any division.
    if (nProgressTotal == 0)
        return;
    CRect rectComplete = rectProgress;
    // The multiplication is done in 64 bits so a wide bar times a large count does not overflow.
    // For example, width 200, current 30 and total 120 fill 50 pixels and show "25%".
    rectComplete.right =
        rectComplete.left + static_cast<int>(static_cast<long long>(rectComplete.Width()) * nProgressCurr / nProgressTotal);
    // A destination colour of -1 means a solid fill. Any other value gives a horizontal-free
    // gradient fill from clrBar to that colour.
    if (clrProgressBarDest == static_cast<COLORREF>(-1))
        pDC->FillSolidRect(&rectComplete, clrBar);
    else
        CQMXPDrawManager(*pDC).FillGradient(rectComplete, clrBar, clrProgressBarDest, FALSE);
    if (!bProgressText)
        return;
    wchar_t szText[32];
    swprintf(szText, 32, L"%ld%%", static_cast<long>(static_cast<long long>(nProgressCurr) * 100 / nProgressTotal));
    const UINT nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF clrOldText = pDC->SetTextColor(globalData.clrBtnText);
    // The whole text is drawn first in the normal text colour. The clipped second pass then
    // recolours only the part over the filled bar.
    pDC->DrawText(szText, -1, &rectProgress, nFormat);
    // The same text again over the filled part, in the text colour of the fill.
    CRgn rgnClip;
    rgnClip.CreateRectRgnIndirect(&rectComplete);
    pDC->SelectClipRgn(&rgnClip);
    pDC->SetTextColor(clrProgressText == static_cast<COLORREF>(-1) ? ::GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                                    : clrProgressText);
    pDC->DrawText(szText, -1, &rectProgress, nFormat);
    // The clip region is removed before the region object is destroyed at the end of scope.
    pDC->SelectClipRgn(nullptr);
    pDC->SetTextColor(clrOldText);
    pDC->SetBkMode(nOldMode);
}

// The size-box character is anchored at the box's bottom-right corner and clipped to the box.
// Every DC setting changed here is restored afterwards.
void CQMXPVisualManager::OnDrawStatusBarSizeBox(CDC* pDC, CQMXPStatusBar*, CRect rectSizeBox) {
    CFont* pOldFont = pDC->SelectObject(&globalData.fontMarlett);
    const COLORREF clrOld = pDC->SetTextColor(globalData.clrBtnShadow);
    const UINT nOldAlign = pDC->SetTextAlign(TA_RIGHT | TA_BOTTOM);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->ExtTextOut(rectSizeBox.right, rectSizeBox.bottom, ETO_CLIPPED, &rectSizeBox, L"o", 1, nullptr);
    pDC->SetBkMode(nOldMode);
    pDC->SetTextAlign(nOldAlign);
    pDC->SetTextColor(clrOld);
    pDC->SelectObject(pOldFont);
}

// The glyph sits one pixel right and down of centre, and one more in each direction while dropped.
// Dropped draws a sunken ring, hot draws a raised one.
void CQMXPVisualManager::OnDrawComboDropButton(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped,
                                               BOOL bIsHighlighted, CQMXPToolbarComboBoxButton*) {
    pDC->FillSolidRect(&rect, globalData.clrBtnFace);
    pDC->Draw3dRect(&rect, globalData.clrBtnHilite, globalData.clrBtnHilite);
    CPoint ptGlyph = GlyphOrigin(rect) + CSize(1, 1);
    if (bIsDropped) {
        ptGlyph.Offset(1, 1);
        pDC->Draw3dRect(&rect, globalData.clrBtnShadow, globalData.clrBtnHilite);
    } else if (bIsHighlighted) {
        pDC->Draw3dRect(&rect, globalData.clrBtnHilite, globalData.clrBtnShadow);
    }
    CQMXPMenuGlyphs::Draw(pDC, CQMXPMenuGlyphs::IdArowDown, ptGlyph,
                          bDisabled ? CQMXPMenuGlyphs::ImageGray : CQMXPMenuGlyphs::ImageBlack);
}

// Draws nothing unless the combo is dropped or hot. The flat look uses a dark ring one pixel
// inside; the other look uses a sunken ring on the edge.
void CQMXPVisualManager::OnDrawComboBorder(CDC* pDC, CRect rect, BOOL, BOOL bIsDropped, BOOL bIsHighlighted,
                                           CQMXPToolbarComboBoxButton*) {
    if (!bIsDropped && !bIsHighlighted)
        return;
    if (bFlatLook) {
        rect.DeflateRect(1, 1);
        pDC->Draw3dRect(&rect, globalData.clrBtnDkShadow, globalData.clrBtnDkShadow);
    } else {
        pDC->Draw3dRect(&rect, globalData.clrBtnShadow, globalData.clrBtnHilite);
    }
}

// Only a highlighted edit box gets a border.
void CQMXPVisualManager::OnDrawEditBorder(CDC* pDC, CRect rect, BOOL, BOOL bIsHighlighted,
                                          CQMXPToolbarEditBoxButton*) {
    if (bIsHighlighted)
        pDC->DrawEdge(&rect, EDGE_SUNKEN, BF_RECT);
}

// The caption strip is inset 2 pixels horizontally and 1 vertically inside a button-face fill.
void CQMXPVisualManager::OnDrawTearOffCaption(CDC* pDC, CRect rect, BOOL bIsActive) {
    pDC->FillRect(&rect, &globalData.brBtnFace);
    rect.DeflateRect(2, 1);
    pDC->FillSolidRect(&rect, ::GetSysColor(bIsActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
}

// Show-all buttons only lighten when hot, and outlook buttons get no fill. Other buttons are
// filled with the light brush, inset by the edge margins, only when checked or indeterminate,
// outside customize mode, and not hot.
void CQMXPVisualManager::OnFillButtonInterior(CDC* pDC, CQMXPToolbarButton* pButton, CRect rect, int state) {
    // The show-all item lightens itself when hot; outlook buttons fill nothing.
    if (pButton->IsKindOf(RUNTIME_CLASS(CQMXPShowAllButton))) {
        if (state == QMXP_BUTTON_HIGHLIGHTED)
            CQMXPDrawManager(*pDC).HighlightRect(rect);
        return;
    }
    if (pButton->IsKindOf(RUNTIME_CLASS(CQMXPOutlookButton)))
        return;
    if ((pButton->m_nStyle & (TBBS_CHECKED | TBBS_INDETERMINATE)) && !CQMXPToolBar::m_bCustomizeMode &&
        state != QMXP_BUTTON_HIGHLIGHTED) {
        rect.DeflateRect(CQMXPToolBar::m_sizeButtonEdgeMargins);
        pDC->FillRect(&rect, &globalData.brLight);
    }
}

void CQMXPVisualManager::OnDrawButtonBorder(CDC* pDC, CQMXPToolbarButton* pButton, CRect rect, int state) {
    // Outlook buttons take the dark shadow.
    const COLORREF clrDark =
        pButton != nullptr && pButton->IsKindOf(RUNTIME_CLASS(CQMXPOutlookButton)) ? globalData.clrBtnDkShadow
                                                                                   : globalData.clrBtnShadow;
    // Pressed draws sunken, highlighted draws raised, and any other state draws no border.
    if (state == QMXP_BUTTON_PRESSED)
        pDC->Draw3dRect(&rect, clrDark, globalData.clrBtnHilite);
    else if (state == QMXP_BUTTON_HIGHLIGHTED)
        pDC->Draw3dRect(&rect, globalData.clrBtnHilite, clrDark);
}

// The base version leaves the text colour unchanged.
void CQMXPVisualManager::OnHighlightMenuItem(CDC* pDC, CQMXPToolbarMenuButton*, CRect rect, COLORREF&) {
    pDC->FillRect(&rect, &globalData.brHilite);
}

void CQMXPVisualManager::OnHighlightRarelyUsedMenuItems(CDC* pDC, CRect rectRarelyUsed) {
    CQMXPDrawManager(*pDC).HighlightRect(rectRarelyUsed);
    pDC->Draw3dRect(&rectRarelyUsed, globalData.clrBtnShadow, globalData.clrBtnHilite);
}

// In customize mode a button counts as disabled when it is not permitted, whatever its style says.
BOOL CQMXPVisualManager::IsButtonDisabled(CQMXPToolbarButton* pButton) {
    return CQMXPToolBar::m_bCustomizeMode ? !pButton->IsPermitted() : (pButton->m_nStyle & TBBS_DISABLED) != 0;
}

COLORREF CQMXPVisualManager::GetToolbarButtonTextColor(CQMXPToolbarButton* pButton, int state) {
    const BOOL bDisabled = IsButtonDisabled(pButton);
    // Outlook pages are dark: their buttons write in light colours.
    if (pButton->IsKindOf(RUNTIME_CLASS(CQMXPOutlookButton)))
        return ::GetSysColor(bDisabled ? COLOR_BTNFACE : COLOR_WINDOW);
    // Disabled wins over hot: a disabled button under the pointer still gets the grayed colour.
    if (bDisabled)
        return globalData.clrGrayedText;
    return state == QMXP_BUTTON_HIGHLIGHTED ? CQMXPToolBar::GetHotTextColor() : globalData.clrBtnText;
}

COLORREF CQMXPVisualManager::GetMenuItemBackgroundColor(CQMXPToolbarMenuButton*) {
    return ::GetSysColor(COLOR_WINDOW);
}

void CQMXPVisualManager::OnFillOutlookPageButton(CDC* pDC, const CRect& rect, BOOL, BOOL, COLORREF& clrText) {
    pDC->FillRect(&rect, &globalData.brBtnFace);
    clrText = globalData.clrBtnText;
}

// Each path leaves rectBtn reduced by 2 pixels per side, except the plain state, which reduces it
// by 1. The caller can draw its content in what remains.
void CQMXPVisualManager::OnDrawOutlookPageButtonBorder(CDC* pDC, CRect& rectBtn, BOOL bIsHighlighted,
                                                       BOOL bIsPressed) {
    if (bIsHighlighted && bIsPressed) {
        pDC->Draw3dRect(&rectBtn, globalData.clrBtnDkShadow, globalData.clrBtnFace);
        rectBtn.DeflateRect(1, 1);
        pDC->Draw3dRect(&rectBtn, globalData.clrBtnShadow, globalData.clrBtnHilite);
    } else {
        if (bIsHighlighted || bIsPressed) {
            pDC->Draw3dRect(&rectBtn, globalData.clrBtnFace, globalData.clrBtnDkShadow);
            rectBtn.DeflateRect(1, 1);
        }
        pDC->Draw3dRect(&rectBtn, globalData.clrBtnHilite, globalData.clrBtnShadow);
    }
    rectBtn.DeflateRect(1, 1);
}

void CQMXPVisualManager::OnEraseTabsArea(CDC* pDC, CRect rect, const CQMXPBaseTabWnd*) {
    pDC->FillRect(&rect, &globalData.brBtnFace);
}

void CQMXPVisualManager::OnFillTab(CDC* pDC, CRect rectFill, CQMXTabButton*, const CQMXPBaseTabWnd*) {
    pDC->FillRect(&rectFill, &globalData.brBtnFace);
}

// Returns the text colour that matches the fill it just made.
COLORREF CQMXPVisualManager::OnFillCommandsListBackground(CDC* pDC, CRect rect, BOOL bIsSelected) {
    if (bIsSelected) {
        pDC->FillRect(&rect, &globalData.brHilite);
        return ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    pDC->FillRect(&rect, &globalData.brBtnFace);
    return globalData.clrBtnText;
}

// The base look asks for no extra border, so menu buttons do not deflate their rectangle for it.
CSize CQMXPVisualManager::GetButtonExtraBorder() const { return CSize(0, 0); }

// A floating tool bar's caption always uses the active colour. Other floating bars follow their
// active flag.
COLORREF CQMXPVisualManager::OnFillMiniFrameCaption(CDC* pDC, CRect rectCaption, CQMXPMiniFrameWnd* pFrameWnd,
                                                    BOOL bActive) {
    CQMXPBaseControlBar* pBar = pFrameWnd->GetControlBar();
    const BOOL bToolBar = pBar != nullptr && pBar->IsKindOf(RUNTIME_CLASS(CQMXPBaseToolBar));
    FillWithSysColor(pDC, rectCaption, (bToolBar || bActive) ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    return ::GetSysColor(COLOR_CAPTIONTEXT);
}

void CQMXPVisualManager::OnDrawMiniFrameBorder(CDC* pDC, CQMXPMiniFrameWnd*, CRect rectBorder, CRect) {
    pDC->Draw3dRect(&rectBorder, globalData.clrBtnFace, globalData.clrBtnDkShadow);
    rectBorder.DeflateRect(1, 1);
    pDC->Draw3dRect(&rectBorder, globalData.clrBtnHilite, globalData.clrBtnShadow);
    rectBorder.DeflateRect(1, 1);
    // The innermost ring is plain button face, so it blends into the client area.
    pDC->Draw3dRect(&rectBorder, globalData.clrBtnFace, globalData.clrBtnFace);
}

// When pressed, the top-left moves in by one pixel, so the caller's content appears pushed.
void CQMXPVisualManager::OnDrawScrollButtonBorder(CWnd*, CDC* pDC, CRect& rect, BOOL bIsPressed, BOOL) {
    if (bIsPressed) {
        pDC->Draw3dRect(&rect, globalData.clrBtnShadow, globalData.clrBtnShadow);
        ++rect.left;
        ++rect.top;
    } else {
        pDC->Draw3dRect(&rect, globalData.clrBtnHilite, globalData.clrBtnShadow);
    }
}

// The apex and base swap for up and down. The two sides drawn from the apex are lit, and the
// closing side back to the apex is dark.
void CQMXPVisualManager::OnDrawScrollArrow(CWnd*, CDC* pDC, CRect rect, BOOL bIsUp) {
    const int mid = rect.left + rect.Width() / 2;
    const int yApex = bIsUp ? rect.top : rect.bottom - 1;
    const int yBase = bIsUp ? rect.bottom - 1 : rect.top;
    CPen penHilite(PS_SOLID, 1, globalData.clrBtnHilite);
    CPen penDark(PS_SOLID, 1, globalData.clrBtnDkShadow);
    CPen* pOldPen = pDC->SelectObject(&penHilite);
    pDC->MoveTo(mid, yApex);
    pDC->LineTo(rect.left, yBase);
    pDC->LineTo(rect.right - 1, yBase);
    pDC->SelectObject(&penDark);
    pDC->LineTo(mid, yApex);
    pDC->SelectObject(pOldPen);
}

void CQMXPVisualManager::OnFillScrollArea(CDC* pDC, CRect rect) { FillWithSysColor(pDC, rect, COLOR_WINDOW); }

// The left, bottom and right sides are always drawn. The top is closed only when bClosed is set.
void CQMXPVisualManager::OnDrawGroupFrame(CDC* pDC, int left, int top, int right, int bottom, BOOL bIsSelected,
                                          BOOL bClosed) {
    CPen pen(PS_SOLID, 1, bIsSelected ? globalData.clrHilite : globalData.clrBtnFace);
    CPen* pOldPen = pDC->SelectObject(&pen);
    pDC->MoveTo(left, top);
    pDC->LineTo(left, bottom);
    pDC->LineTo(right, bottom);
    pDC->LineTo(right, top);
    if (bClosed)
        pDC->LineTo(left, top);
    pDC->SelectObject(pOldPen);
}

// Menu buttons use this margin on both sides of the image column and the image, and in their size.
int CQMXPVisualManager::GetMenuImageMargin() const { return 2; }

BOOL CQMXPVisualManager::IsLookOptionAvailable() const { return TRUE; }

// Each range includes its start and excludes its end, except the last, which is open upward. The
// user-tools entry command counts only while a tools manager exists.
BOOL IsStandardCommand(UINT uiCmd) {
    return (uiCmd >= 0xE110 && uiCmd < 0xE120) || (uiCmd >= 0xF000 && uiCmd < 0xF1F0) || uiCmd >= 0xFF00 ||
           (uiCmd >= 0xE210 && uiCmd < 0xE220) ||
           (qmxUserToolsManager != nullptr && uiCmd == qmxUserToolsManager->GetToolsEntryCmd());
}
