// How a menu button measures and draws itself: as a menu item row in a
// popup, and as a tool-bar or menu-bar button with its drop-down arrow.
#include "docking/toolbars/QMXPToolbarMenuButton.h"

#include "docking/frames/QMXPKeyboardManager.h"
#include "docking/frames/QMXPMDIFrameWnd.h"
#include "docking/frames/QMXPUserTool.h"
#include "docking/toolbars/CmdUsageCount.h"
#include "docking/toolbars/QMXPGlobalData.h"
#include "docking/toolbars/QMXPMenuGlyphs.h"
#include "docking/toolbars/QMXPMnemonicLabel.h"
#include "docking/toolbars/QMXPPopupMenu.h"
#include "docking/toolbars/QMXPPopupMenuBar.h"
#include "docking/toolbars/QMXPToolBar.h"
#include "docking/toolbars/QMXPToolBarImages.h"
#include "docking/toolbars/QMXPUserToolsManager.h"
#include "docking/toolbars/QMXPVisualManager.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/GdiObject.h"
#include "platform/classlib/WinApp.h"

namespace {

// IsSystemCommand treats IDs from kSystemCommandFirst up to, but not including, kSystemCommandEnd
// as system commands. Such items get no accelerator text in OnCalcSize and are never shaded as
// rarely used.
constexpr UINT kSystemCommandFirst = 0xF000;
constexpr UINT kSystemCommandEnd = 0xF1F0;
// A menu item's text starts this far right of its image column.
constexpr int kMenuTextGap = 2;
// This gap separates the right edge of a menu row from the shortcut text and from the sub-menu
// arrow. DrawMenuItem subtracts it both for the text rectangle and for the arrow rectangle.
constexpr int kShortcutRightGap = 3;
// OnCalcSize adds this to the width of every menu-mode item, together with the default button
// width.
constexpr int kMenuItemExtra = 6;
// The sub-menu arrow of the symbol font.
constexpr wchar_t kArrowChar[] = L"4";

bool IsSystemCommand(UINT uiID) { return uiID >= kSystemCommandFirst && uiID < kSystemCommandEnd; }

// Maps the four window commands to their menu glyphs. Any other ID gives -1, and DrawMenuItem
// tests for that with >= 0 before drawing a system glyph.
int SystemGlyph(UINT uiID) {
    switch (uiID) {
    case SC_CLOSE:
        return CQMXPMenuGlyphs::IdClose;
    case SC_MINIMIZE:
        return CQMXPMenuGlyphs::IdMinimize;
    case SC_MAXIMIZE:
        return CQMXPMenuGlyphs::IdMaximize;
    case SC_RESTORE:
        return CQMXPMenuGlyphs::IdRestore;
    default:
        return -1;
    }
}

// Uses integer division, so an odd difference leaves the extra pixel on the right or bottom. For
// example, a 21-wide rectangle and a 16-wide size give left + 2.
CPoint CentredIn(const CRect& rect, CSize size) {
    return CPoint(rect.left + (rect.Width() - size.cx) / 2, rect.top + (rect.Height() - size.cy) / 2);
}

// A rarely used command of a short menu opened from a menu button.
bool DrawsRarelyUsed(const CQMXPToolbarMenuButton& button) {
    // Shading applies only when recently-used menus are on. The button must also sit on a popup
    // menu bar whose popup has a parent button, and it must not be a system command.
    if (!CQMXPToolBar::m_bRecentlyUsedMenus)
        return false;
    auto* pBar = DYNAMIC_DOWNCAST(CQMXPPopupMenuBar, button.m_pWndParent);
    CQMXPPopupMenu* pPopup = pBar != nullptr ? pBar->GetParentPopup() : nullptr;
    if (pPopup == nullptr || pPopup->GetParentButton() == nullptr)
        return false;
    return !IsSystemCommand(button.m_nID) && CQMXPToolBar::IsCommandRarelyUsed(button.m_nID);
}

}  // namespace

// Chooses the frame for accelerator lookup. With a live parent window it takes the parent's
// top-level frame. A popup menu is a frame of its own, so it is swapped for its owner frame.
// Without a parent it falls back to the main window's active frame, or null when there is no main
// window or it is not a frame.
CFrameWnd* CQMXPToolbarMenuButton::ShortcutFrame() const {
    if (m_pWndParent != nullptr && m_pWndParent->GetSafeHwnd() != nullptr) {
        CFrameWnd* pFrame = m_pWndParent->GetTopLevelFrame();
        // The popup is a frame of its own: its owner's frame holds the keys.
        if (auto* pPopup = DYNAMIC_DOWNCAST(CQMXPPopupMenu, pFrame))
            pFrame = pPopup->GetOwnerFrame();
        return pFrame;
    }
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd == nullptr || !pMainWnd->IsFrameWnd())
        return nullptr;
    return static_cast<CFrameWnd*>(pMainWnd)->GetActiveFrame();
}

// Stores the orientation in m_bHorz before measuring. The arrow room is the glyph width
// (horizontal) or height, doubled for large icons, minus 1. For example, a 9-pixel glyph with
// large icons gives 17.
SIZE CQMXPToolbarMenuButton::OnCalcSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz) {
    m_bHorz = bHorz;
    int nArrow = 0;
    if (m_bDrawDownArrow || m_bMenuMode) {
        const CSize sizeGlyph = CQMXPMenuGlyphs::GetSize();
        nArrow = (bHorz ? sizeGlyph.cx : sizeGlyph.cy) * (CQMXPToolBar::IsLargeIcons() ? 2 : 1) - 1;
    }
    // Rebuilds the menu text on each measure. It first cuts off any old "\tshortcut" part, so
    // shortcuts never pile up. It then appends the frame's accelerator, or failing that the one of
    // the frame's active child frame. For example, "Open\tCtrl+O" becomes "Open" and then
    // "Open\tCtrl+O" again.
    if (m_bMenuMode && IsOrdinaryCommand(m_nID) && !IsSystemCommand(m_nID)) {
        const int iTab = m_strText.Find(L'\t');
        if (iTab >= 0)
            m_strText = m_strText.Left(iTab);
        CString strKey;
        CFrameWnd* pFrame = ShortcutFrame();
        if (pFrame != nullptr &&
            (CQMXPKeyboardManager::FindDefaultAccelerator(m_nID, strKey, pFrame, TRUE) ||
             (pFrame->GetActiveFrame() != pFrame &&
              CQMXPKeyboardManager::FindDefaultAccelerator(m_nID, strKey, pFrame->GetActiveFrame(), FALSE))))
            m_strText += L"\t" + strKey;
    }
    // Measures with the base class first, then adds the arrow room along the bar's main axis.
    CSize size = CQMXPToolbarButton::OnCalcSize(pDC, sizeDefault, bHorz);
    (bHorz ? size.cx : size.cy) += nArrow;
    // In menu mode the height is forced to the popup bar's row height, so every row of one popup
    // is equally tall. Outside menu mode the image margin is added on both sides of the main axis.
    if (m_bMenuMode) {
        size.cx += sizeDefault.cx + kMenuItemExtra;
        if (auto* pBar = DYNAMIC_DOWNCAST(CQMXPPopupMenuBar, m_pWndParent))
            size.cy = pBar->GetRowHeight();
    } else {
        const int nMargins = 2 * CQMXPVisualManager::GetInstance()->GetMenuImageMargin();
        (bHorz ? size.cx : size.cy) += nMargins;
    }
    return size;
}

void CQMXPToolbarMenuButton::OnDraw(CDC* pDC, const CRect& rect, CQMXPToolBarImages* pImages, BOOL bHorz,
                                    BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder,
                                    BOOL bGrayDisabledButtons) {
    // Menu-mode items are drawn entirely as menu rows. The tool-bar path below is skipped.
    if (m_bMenuMode) {
        DrawMenuItem(pDC, rect, pImages, bCustomizeMode, bHighlight, bGrayDisabledButtons);
        return;
    }
    CQMXPVisualManager* pManager = CQMXPVisualManager::GetInstance();
    const BOOL bDropped = IsDroppedDown();
    // The background shows as hot both while the pointer is over the button and while its popup is
    // open.
    FillInterior(pDC, rect, bHighlight || bDropped);

    CSize sizeArrow = CQMXPMenuGlyphs::GetSize();
    if (CQMXPToolBar::IsLargeIcons())
        sizeArrow = CSize(sizeArrow.cx * 2, sizeArrow.cy * 2);
    // When the visual manager asks for an extra border, half of it plus 1 is taken off each side.
    // The image margin is then removed along the main axis only.
    CRect rectParent = rect;
    const CSize sizeExtra = pManager->GetButtonExtraBorder();
    if (sizeExtra != CSize(0, 0))
        rectParent.DeflateRect(sizeExtra.cx / 2 + 1, sizeExtra.cy / 2 + 1);
    const int nMargin = pManager->GetMenuImageMargin();
    if (bHorz)
        rectParent.DeflateRect(nMargin, 0);
    else
        rectParent.DeflateRect(0, nMargin);

    CRect rectArrow = rectParent;
    // Splits off the arrow part. For example, with a horizontal bar and a 9-wide glyph,
    // rectParent.right moves left by 11 and the arrow rectangle starts at that new right edge.
    if (m_bDrawDownArrow) {
        if (bHorz) {
            rectParent.right -= sizeArrow.cx + 2;
            rectArrow.left = rectParent.right;
        } else {
            rectParent.bottom -= sizeArrow.cy + 2;
            rectArrow.top = rectParent.bottom;
        }
    }

    // The style is changed only for the base draw and is restored right after, so the stored
    // pressed and checked state never changes here. A split button (ordinary command, not
    // menu-only) shows its command part unpressed unless the click landed on the menu part.
    const UINT nStyleSaved = m_nStyle;
    const BOOL bCommandPart = IsOrdinaryCommand(m_nID) && !m_bMenuOnly;
    if (pManager->bFlatLook)
        m_nStyle &= ~(TBBS_PRESSED | TBBS_CHECKED);
    else if (bCommandPart && !m_bClickedOnMenu)
        m_nStyle &= ~TBBS_PRESSED;
    else if (bDropped)
        m_nStyle |= TBBS_PRESSED;
    CQMXPToolbarButton::OnDraw(pDC, rectParent, pImages, bHorz, bCustomizeMode, bHighlight, bDrawBorder,
                               bGrayDisabledButtons);
    m_nStyle = nStyleSaved;

    if (!m_bDrawDownArrow)
        return;
    // In the non-flat look the arrow moves 1,1 with a pushed face, so it stays in step with the
    // pushed image.
    if ((m_nStyle & (TBBS_PRESSED | TBBS_CHECKED)) && !pManager->bFlatLook)
        rectArrow.OffsetRect(1, 1);
    // The arrow of a split button gets a border of its own when hot, pressed or dropped. In the
    // flat look it gets none while dropped.
    if ((bHighlight || (m_nStyle & TBBS_PRESSED) || bDropped) && bCommandPart &&
        !(pManager->bFlatLook && bDropped)) {
        const int state = (bHighlight || (m_nStyle & (TBBS_CHECKED | TBBS_PRESSED))) ? QMXP_BUTTON_PRESSED
                                                                                       : QMXP_BUTTON_NORMAL;
        pManager->OnDrawButtonBorder(pDC, this, rectArrow, state);
    }
    if (bDropped && !(m_nStyle & (TBBS_CHECKED | TBBS_PRESSED)) && !pManager->bFlatLook)
        rectArrow.OffsetRect(1, 1);
    // Horizontal bars show a down arrow unless the button is menu-only. Vertical bars and
    // menu-only buttons show a right arrow.
    const int iGlyph = (bHorz && !m_bMenuOnly) ? CQMXPMenuGlyphs::IdArowDown : CQMXPMenuGlyphs::IdArowRight;
    const BOOL bDisabled = bCustomizeMode ? !IsPermitted() : (m_nStyle & TBBS_DISABLED) != 0;
    CQMXPMenuGlyphs::DrawCentered(pDC, iGlyph, rectArrow,
                                  bDisabled ? CQMXPMenuGlyphs::ImageGray : CQMXPMenuGlyphs::ImageBlack, sizeArrow);
}

void CQMXPToolbarMenuButton::DrawMenuItem(CDC* pDC, const CRect& rect, CQMXPToolBarImages* pImages,
                                          BOOL bCustomizeMode, BOOL bHighlight, BOOL bGrayDisabledButtons) {
    CQMXPVisualManager* pManager = CQMXPVisualManager::GetInstance();
    const int nMargin = pManager->GetMenuImageMargin();
    const CSize sizeImage = CQMXPToolBar::GetMenuImageSize();
    const BOOL bDisabled = bCustomizeMode ? !IsPermitted() : (m_nStyle & TBBS_DISABLED) != 0;
    const BOOL bChecked = (m_nStyle & TBBS_CHECKED) != 0;

    // The image column runs from left + margin to left + 2*margin + image width. For example, with
    // margin 2 and a 16-wide image it spans left+2 to left+20. rectFrame grows 1 pixel
    // horizontally and shrinks 1 pixel vertically around it.
    CRect rectImage(rect.left + nMargin, rect.top, rect.left + 2 * nMargin + sizeImage.cx, rect.bottom);
    CRect rectFrame = rectImage;
    rectFrame.InflateRect(1, -1);

    // The image, the tool's icon, or nothing for commands shown without image.
    BOOL bImageDrawn = FALSE;
    CQMXPUserTool* pTool = nullptr;
    // User tools are looked up only for buttons that are not user buttons, and only when a tools
    // manager exists.
    if (!m_bUserButton && qmxUserToolsManager != nullptr)
        pTool = qmxUserToolsManager->LookupTool(m_nID);
    if (!IsCommandWithoutImage(m_nID)) {
        if (pTool != nullptr) {
            pTool->DrawToolIcon(pDC, rectImage);
            bImageDrawn = TRUE;
        } else if (GetImage() >= 0 && pImages != nullptr) {
            const CPoint ptImage = CentredIn(rectImage, sizeImage);
            const BOOL bGray = bDisabled && bGrayDisabledButtons;
            if (bChecked || bHighlight)
                pManager->OnDrawButtonBorder(pDC, this, rectFrame,
                                             bChecked ? QMXP_BUTTON_PRESSED : QMXP_BUTTON_HIGHLIGHTED);
            // For the shadow effect, the image is first drawn at its place with the last flag set.
            // It is then drawn again normally, one pixel up and to the left.
            if (bHighlight && !bChecked && !bDisabled && pManager->bShadowHighlightedImage) {
                pImages->DrawImage(pDC, ptImage.x, ptImage.y, GetImage(), FALSE, FALSE, FALSE, TRUE);
                pImages->DrawImage(pDC, ptImage.x - 1, ptImage.y - 1, GetImage(), FALSE, bGray);
            } else {
                pImages->DrawImage(pDC, ptImage.x, ptImage.y, GetImage(), FALSE, bGray);
            }
            bImageDrawn = TRUE;
        }
    }
    BOOL bCheckDrawn = FALSE;
    // With no image drawn, a checked item gets a check or radio glyph inside a sunken frame.
    // Otherwise a window command gets its system glyph.
    if (!bImageDrawn && bChecked) {
        FillInterior(pDC, rectFrame, bHighlight);
        CQMXPMenuGlyphs::DrawCentered(pDC, m_bIsRadio ? CQMXPMenuGlyphs::IdRadio : CQMXPMenuGlyphs::IdCheck, rectFrame,
                                      bDisabled ? CQMXPMenuGlyphs::ImageGray : CQMXPMenuGlyphs::ImageBlack);
        pManager->OnDrawButtonBorder(pDC, this, rectFrame, QMXP_BUTTON_PRESSED);
        bCheckDrawn = TRUE;
    } else if (!bImageDrawn && SystemGlyph(m_nID) >= 0) {
        CQMXPMenuGlyphs::DrawCentered(pDC, SystemGlyph(m_nID), rectImage,
                                      bDisabled ? CQMXPMenuGlyphs::ImageGray : CQMXPMenuGlyphs::ImageBlack);
        bImageDrawn = TRUE;
    }
    if (!bImageDrawn && !bCheckDrawn) {
        // As a last resort, an MDI frame may draw the image; its return value says whether
        // anything was drawn.
        auto* pFrame = DYNAMIC_DOWNCAST(CQMXPMDIFrameWnd, ShortcutFrame());
        if (pFrame != nullptr)
            bImageDrawn = pFrame->OnDrawMenuImage(pDC, this, rectImage);
    }

    CFont* pOldFont = nullptr;
    // The default item is written in bold. The old font is selected back at the end of the method.
    if (m_bDefault)
        pOldFont = pDC->SelectObject(&globalData.fontBold);
    if (!bCustomizeMode && DrawsRarelyUsed(*this))
        pManager->OnFillButtonInterior(pDC, this, rectImage, QMXP_BUTTON_NORMAL);

    // A highlighted row starts its highlight at the image column's right edge. When neither an
    // image nor a check was drawn, it starts at the row's left edge. The manager may change
    // clrText through the reference it receives.
    COLORREF clrText = bDisabled ? globalData.clrGrayedText : globalData.clrBtnText;
    if (bHighlight) {
        clrText = bDisabled ? globalData.clrBtnFace : globalData.clrTextHilite;
        CRect rectHighlight(rectImage.right - 1, rect.top, rect.right - 1, rect.bottom);
        if (!bImageDrawn && !bCheckDrawn)
            rectHighlight.left = rect.left;
        pManager->OnHighlightMenuItem(pDC, this, rectHighlight, clrText);
    }

    // The label left, the shortcut right, the arrow of a sub-menu.
    CString strLabel = m_strText;
    CString strShortcut;
    const int iTab = strLabel.Find(L'\t');
    if (iTab >= 0) {
        strShortcut = strLabel.Mid(iTab + 1);
        strLabel = strLabel.Left(iTab);
    }
    const CSize sizeGlyph = CQMXPMenuGlyphs::GetSize();
    // The arrow marks sub-menus (kNoCommand), drop-down buttons and menu-only buttons.
    const BOOL bArrow = m_nID == kNoCommand || m_bDrawDownArrow || m_bMenuOnly;
    const int nArrowWidth = sizeGlyph.cx;
    // For example, with rect.left 0, an image column ending at 20 and margin 2, the text starts at
    // 24. Its right end leaves room for the gap and one glyph width.
    CRect rectText(rectImage.right + nMargin + kMenuTextGap, rect.top, rect.right - kShortcutRightGap - nArrowWidth,
                   rect.bottom);
    CQMXPMnemonicLabel label(pDC, strLabel);
    // Removes one character at a time and measures again with "..." appended. If the string
    // empties, "..." alone is kept even when it is still too wide.
    if (label.GetWidth() > rectText.Width()) {
        // Cut from the end until the label fits with "...".
        CString strCut = strLabel;
        while (!strCut.IsEmpty()) {
            strCut = strCut.Left(strCut.GetLength() - 1);
            label = CQMXPMnemonicLabel(pDC, strCut + L"...");
            if (label.GetWidth() <= rectText.Width())
                break;
        }
    }
    CQMXPMnemonicLabel shortcut(pDC, strShortcut);
    const UINT uiLabel = DT_VCENTER | DT_LEFT;
    const UINT uiShortcut = DT_VCENTER | DT_RIGHT;
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    // The embossed look draws a light copy offset 1,1 first, then the grey text over it at the
    // normal place.
    if (bDisabled && !bHighlight && pManager->bEmbossDisabledImage) {
        pDC->SetTextColor(globalData.clrBtnHilite);
        CRect rectShade = rectText;
        rectShade.OffsetRect(1, 1);
        label.Draw(pDC, rectShade, uiLabel);
        shortcut.Draw(pDC, rectShade, uiShortcut);
    }
    const COLORREF clrOld = pDC->SetTextColor(clrText);
    label.Draw(pDC, rectText, uiLabel);
    shortcut.Draw(pDC, rectText, uiShortcut);
    // The arrow is a character of the symbol font, right-aligned in a box at the row's right edge.
    // The old font is selected back at once.
    if (bArrow) {
        CFont* pOld = pDC->SelectObject(&globalData.fontMarlett);
        CRect rectArrow(rect.right - kShortcutRightGap - nArrowWidth - 2, rect.top, rect.right - 2, rect.bottom);
        pDC->DrawText(kArrowChar, &rectArrow, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
        pDC->SelectObject(pOld);
    }
    pDC->SetTextColor(clrOld);
    pDC->SetBkMode(nOldMode);
    if (pOldFont != nullptr)
        pDC->SelectObject(pOldFont);
}

// The base draw's width is returned unchanged. Only sub-menus and non-ordinary commands add the
// right arrow and a two-line etched divider (shadow, then highlight) just left of it, inset 2
// pixels at top and bottom.
int CQMXPToolbarMenuButton::OnDrawInList(CDC* pDC, CRect rect, CQMXPToolBarImages* pImages, BOOL bSelected,
                                         BOOL bDrawImage) {
    const int nWidth = CQMXPToolbarButton::OnDrawInList(pDC, rect, pImages, bSelected, bDrawImage);
    if (IsOrdinaryCommand(m_nID) && m_listCommands.IsEmpty())
        return nWidth;
    const CSize sizeGlyph = CQMXPMenuGlyphs::GetSize();
    CRect rectArrow(rect.right - sizeGlyph.cx, rect.top, rect.right, rect.bottom);
    CQMXPMenuGlyphs::DrawCentered(pDC, CQMXPMenuGlyphs::IdArowRight, rectArrow,
                                  bSelected ? CQMXPMenuGlyphs::ImageWhite : CQMXPMenuGlyphs::ImageBlack);
    const int x = rectArrow.left - 1;
    pDC->FillSolidRect(x - 1, rect.top + 2, 1, rect.Height() - 4, globalData.clrBtnShadow);
    pDC->FillSolidRect(x, rect.top + 2, 1, rect.Height() - 4, globalData.clrBtnHilite);
    return nWidth;
}
