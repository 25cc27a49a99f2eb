// How a tool-bar button measures and draws itself: on a bar, and as a row
// of a command list.
#include "docking/toolbars/QMXPToolbarButton.h"

#include "docking/frames/QMXPUserTool.h"
#include "docking/toolbars/QMXPGlobalData.h"
#include "docking/toolbars/QMXPMnemonicLabel.h"
#include "docking/toolbars/QMXPToolBar.h"
#include "docking/toolbars/QMXPToolBarImages.h"
#include "docking/toolbars/QMXPUserToolsManager.h"
#include "docking/toolbars/QMXPVisualManager.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/GdiObject.h"

#include <algorithm>

namespace {

// Separator thickness. A horizontal separator takes its width from m_iImage when that is positive,
// so m_iImage 12 gives 12 and 0 gives 8. A vertical separator is always 8 high.
constexpr int kSeparatorSize = 8;
constexpr int kButtonTextMargin = 3;
// The gap a text beside an image or alone takes besides its own extent.
constexpr int kTextExtra = 9;
// The text-below layout adds 6 to the measured text width, and OnDraw uses the same 6 as the gap
// between the image and the text.
constexpr int kTextBelowExtra = 6;
constexpr int kTextBelowMargin = 12;
// A command-list row draws the image in a cell 6 wider than the image on each side; the text
// starts 10 further on.
constexpr int kListImageMargin = 6;
constexpr int kListTextGap = 10;

// The user tool whose icon stands for the button's standard image; none for other commands.
CQMXPUserTool* UserToolOf(const CQMXPToolbarButton& button) {
    // A user-image button, a button without a standard image, or a run without the tools manager
    // never draws a tool icon.
    if (qmxUserToolsManager == nullptr || button.m_bUserButton || button.m_iImage < 0)
        return nullptr;
    return qmxUserToolsManager->LookupTool(button.m_nID);
}

}  // namespace

// Starts from the bar's default size and changes only the extent along the bar, except when the
// text sits below the image.
SIZE CQMXPToolbarButton::OnCalcSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz) {
    CSize size = sizeDefault;
    if (m_nStyle & TBBS_SEPARATOR) {
        if (bHorz)
            size.cx = m_iImage > 0 ? m_iImage : kSeparatorSize;
        else
            size.cy = kSeparatorSize;
        return size;
    }
    // Without a shown image, the extent along the bar collapses to the manager's extra border on
    // menu bars, or to 0 elsewhere, so the text alone sets the length. For example, a 23-wide
    // default with a 40-pixel text gives 0 + 40 + 9 = 49.
    if (!m_bImage || GetImage() < 0) {
        const CSize sizeExtra = CQMXPVisualManager::GetInstance()->GetButtonExtraBorder();
        const int nExtent = m_bOnMenuTypeBar ? (bHorz ? sizeExtra.cx : sizeExtra.cy) : 0;
        (bHorz ? size.cx : size.cy) = nExtent;
    }
    // OnDraw's text-below layout reads m_sizeText, so a button must be measured before it is
    // drawn.
    m_sizeText = CSize(0, 0);
    if (m_strText.IsEmpty())
        return size;
    if (m_bTextBelow && bHorz) {
        // The text is laid out in a box three default widths wide, so a 24-wide button wraps its
        // text past 72 pixels.
        CRect rectText(0, 0, sizeDefault.cx * 3, sizeDefault.cy);
        const UINT nFormat = DT_CALCRECT | DT_CENTER | (m_bWrapText ? DT_WORDBREAK : 0);
        pDC->DrawText(m_strText, &rectText, nFormat);
        m_sizeText = CSize(rectText.Width() + kTextBelowExtra, rectText.Height());
        // Width is the larger of the default width and the text width (plus 6), with 12 more on
        // top. Text 50 on a 24 default gives 56 + 12 = 68; the height grows by the text height
        // plus 1.
        size.cx = std::max<int>(size.cx, m_sizeText.cx) + kTextBelowMargin;
        size.cy += rectText.Height() + 1;
    } else if (m_bText) {
        // The width comes from the text with its mnemonic marks removed, so a "&" takes no room.
        const int nExtent = pDC->GetTextExtent(GetDisplayText(m_strText)).cx + kTextExtra;
        (bHorz ? size.cx : size.cy) += nExtent;
    }
    return size;
}

void CQMXPToolbarButton::OnDraw(CDC* pDC, const CRect& rect, CQMXPToolBarImages* pImages, BOOL bHorz,
                                BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder, BOOL bGrayDisabledButtons) {
    // Remembers the orientation of the latest draw.
    m_bHorz = bHorz;
    // The background goes first, so the image, text and border paint over it.
    FillInterior(pDC, rect, bHighlight);
    CQMXPVisualManager* pManager = CQMXPVisualManager::GetInstance();
    CQMXPUserTool* pUserTool = UserToolOf(*this);

    // Placement of the image and the text.
    const CSize sizeImage = pImages != nullptr ? pImages->GetImageSize() : CSize(0, 0);
    CRect rectInternal = rect;
    const CSize sizeExtra = pManager->GetButtonExtraBorder();
    if (m_bOnMenuTypeBar)
        rectInternal.DeflateRect(sizeExtra.cx / 2, sizeExtra.cy / 2);
    const BOOL bTextBelow = m_bTextBelow && bHorz;
    const BOOL bShowText = m_bText && !m_strText.IsEmpty();
    int nTextWidth = 0;
    // A text beside the image takes its width plus 6 out of the area the image is centred in.
    if (bShowText && !bTextBelow)
        nTextWidth = pDC->GetTextExtent(GetDisplayText(m_strText)).cx + kTextBelowExtra;
    CSize sizeArea;
    if (bHorz)
        sizeArea = bTextBelow ? CSize(rectInternal.Width(), sizeImage.cy + kTextBelowExtra)
                              : CSize(rectInternal.Width() - nTextWidth, rectInternal.Height());
    else
        sizeArea = CSize(rectInternal.Width(), rectInternal.Height() - nTextWidth);
    // Centres the image in that area. A 60-wide area less a 40-wide text leaves 20, so a 16-wide
    // image sits at x 2.
    CPoint ptImage((sizeArea.cx - sizeImage.cx) / 2, (sizeArea.cy - sizeImage.cy) / 2);
    TEXTMETRICW tm{};
    pDC->GetTextMetrics(&tm);
    // On a horizontal bar the single text line is centred vertically. On a vertical bar tmHeight
    // is the line's width, so it is centred across.
    CPoint ptText(kButtonTextMargin, kButtonTextMargin);
    if (bHorz && !bTextBelow)
        ptText.y = (sizeArea.cy - tm.tmHeight - 1) / 2;
    else if (!bHorz)
        ptText.x = (sizeArea.cx - tm.tmHeight + 1) / 2;

    const BOOL bPressedLook = (m_nStyle & (TBBS_CHECKED | TBBS_PRESSED)) != 0;
    // Checked or pressed buttons shift the image and text by one pixel, but not in customise mode
    // or with the manager's flat look.
    if (bPressedLook && !bCustomizeMode && !pManager->bFlatLook) {
        ptImage.Offset(1, 1);
        ptText.Offset(1, 1);
    }

    // In customise mode, greyed means the command is not permitted, not that its style says
    // disabled.
    const BOOL bDisabled = bCustomizeMode ? !IsPermitted() : (m_nStyle & TBBS_DISABLED) != 0;
    if (m_bImage && GetImage() >= 0 && (pImages != nullptr || pUserTool != nullptr)) {
        const int x = rectInternal.left + ptImage.x;
        const int y = rectInternal.top + ptImage.y;
        if (pUserTool != nullptr) {
            pUserTool->DrawToolIcon(pDC, CRect(CPoint(x, y), sizeImage));
        } else {
            // The shadow is drawn only for a highlighted button that is not open, checked, pressed
            // or disabled, and only when the manager wants it. The shadow goes at the spot and the
            // image one pixel up and left of it.
            const BOOL bShadow = bHighlight && !bCustomizeMode && !IsDroppedDown() && pManager->bShadowHighlightedImage &&
                                 !(m_nStyle & (TBBS_CHECKED | TBBS_PRESSED | TBBS_DISABLED));
            const BOOL bDrawDisabled = bDisabled && bGrayDisabledButtons;
            const BOOL bInactive = !bHighlight && pManager->bFadeInactiveImage;
            const BOOL bIndeterminate = (m_nStyle & TBBS_INDETERMINATE) != 0;
            if (bShadow) {
                pImages->DrawImage(pDC, x, y, GetImage(), FALSE, FALSE, FALSE, TRUE, FALSE);
                pImages->DrawImage(pDC, x - 1, y - 1, GetImage(), FALSE, bDrawDisabled, bIndeterminate, FALSE,
                                   bInactive);
            } else {
                pImages->DrawImage(pDC, x, y, GetImage(), FALSE, bDrawDisabled, bIndeterminate, FALSE, bInactive);
            }
        }
    }

    // A text below the image is drawn even when m_bText is off.
    if (bShowText || (bTextBelow && !m_strText.IsEmpty())) {
        // Highlight wins over the pressed look when the text colour is chosen.
        int state = QMXP_BUTTON_NORMAL;
        if (bHighlight)
            state = QMXP_BUTTON_HIGHLIGHTED;
        else if (bPressedLook)
            state = QMXP_BUTTON_PRESSED;
        const COLORREF clrOld = pDC->SetTextColor(pManager->GetToolbarButtonTextColor(this, state));
        const BOOL bImageShown = m_bImage && GetImage() >= 0;
        if (bTextBelow) {
            // Centres on the width measured by OnCalcSize, moved right by the 3-pixel margin, and
            // starts 6 below the image.
            const int nWidth = m_sizeText.cx;
            CRect rectText((rect.left + rect.right - nWidth) / 2 + kButtonTextMargin, rect.top + sizeImage.cy + kTextBelowExtra,
                           (rect.left + rect.right + nWidth) / 2, rect.bottom);
            if (m_bOnMenuTypeBar)
                rectText.top += sizeExtra.cy / 2;
            pDC->DrawText(m_strText, &rectText, DT_CENTER | (m_bWrapText ? DT_WORDBREAK : 0));
        } else if (bHorz) {
            // Left edge is margin, plus image width and margin when an image shows, plus margin. A
            // 16-wide image puts the text 25 from the left.
            CRect rectText(rect.left + kButtonTextMargin + (bImageShown ? sizeImage.cx + kButtonTextMargin : 0) + kButtonTextMargin,
                           rect.top + ptText.y, rect.right, rect.bottom);
            CQMXPMnemonicLabel(pDC, m_strText).Draw(pDC, rectText, DT_LEFT);
        } else {
            CRect rectText(rect.left + ptText.x,
                           rect.top + kButtonTextMargin + (bImageShown ? sizeImage.cy + kButtonTextMargin : 0) + kButtonTextMargin,
                           rect.right, rect.bottom);
            DrawVerticalText(pDC, rectText);
        }
        pDC->SetTextColor(clrOld);
    }

    // No border is drawn in customise mode or for the normal state. The highlight border is
    // skipped for checked, disabled or indeterminate buttons.
    if (!bCustomizeMode && bDrawBorder && HasBorder()) {
        if (bPressedLook)
            pManager->OnDrawButtonBorder(pDC, this, rect, QMXP_BUTTON_PRESSED);
        else if (bHighlight && !(m_nStyle & (TBBS_CHECKED | TBBS_DISABLED | TBBS_INDETERMINATE)))
            pManager->OnDrawButtonBorder(pDC, this, rect, QMXP_BUTTON_HIGHLIGHTED);
    }
}

void CQMXPToolbarButton::DrawVerticalText(CDC* pDC, const CRect& rectText) {
    // The vertical font runs downwards; its cells lie left of the reference point.
    TEXTMETRICW tm{};
    pDC->GetTextMetrics(&tm);
    CQMXPMnemonicLabel label(pDC, m_strText);
    // Each character is placed with the label's own advances, so the underline below lines up with
    // the mnemonic cell.
    const int x = rectText.left + tm.tmHeight;
    pDC->ExtTextOut(x, rectText.top, 0, nullptr, label.GetText(), label.Advances());
    const int iMnemonic = label.GetMnemonic();
    if (iMnemonic < 0)
        return;
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, pDC->GetTextColor());
    CPen* pOldPen = pDC->SelectObject(&pen);
    // The underline runs along the text, one pixel beyond the ascent from the reference point, and
    // spans the mnemonic's cell.
    const int xLine = x - tm.tmAscent - 1;
    pDC->MoveTo(xLine, rectText.top + label.CellLeft(iMnemonic));
    pDC->LineTo(xLine, rectText.top + label.CellRight(iMnemonic));
    // Puts the old pen back before the local pen goes out of scope.
    pDC->SelectObject(pOldPen);
}

int CQMXPToolbarButton::OnDrawInList(CDC* pDC, CRect rect, CQMXPToolBarImages* pImages, BOOL bSelected,
                                     BOOL bDrawImage) {
    const BOOL bText = m_bText;
    // The text is turned off while OnDraw paints the image cell, so only the image lands there; it
    // is restored below.
    m_bText = FALSE;
    const CSize sizeImage = pImages != nullptr ? pImages->GetImageSize() : CSize(0, 0);
    // Image cell width is the image width plus 12, so a 16-wide image gives 28.
    const int nCell = sizeImage.cx + 2 * kListImageMargin;
    CRect rectRow = rect;
    // The manager fills the row and chooses the text colour for the selected or plain state.
    const COLORREF clrText = CQMXPVisualManager::GetInstance()->OnFillCommandsListBackground(pDC, rect, bSelected);
    CRect rectImage(rect.left, rect.top, rect.left + nCell, rect.bottom);
    const BOOL bHasImage = bDrawImage && GetImage() >= 0 && m_bImage;
    if (bHasImage) {
        CQMXPUserTool* pUserTool = UserToolOf(*this);
        if (pUserTool != nullptr) {
            pUserTool->DrawToolIcon(pDC, rectImage);
        } else if (pImages != nullptr) {
            CQMXPDrawState ds;
            // If BeginDraw fails, the row shows no image but still shows its text.
            if (pImages->BeginDraw(ds)) {
                OnDraw(pDC, rectImage, pImages, TRUE, FALSE, FALSE, FALSE, TRUE);
                pImages->FinishDraw(ds);
            }
        }
    }
    m_bText = bText;
    // The text starts 10 after the image cell, or 10 from the left without an image. With a 28
    // cell that is 38.
    rectRow.left += (bHasImage ? nCell : 0) + kListTextGap;
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF clrOld = pDC->SetTextColor(clrText);
    // Falls back to the custom text when the button has none.
    const CString strText = m_strText.IsEmpty() ? m_strTextCustom : m_strText;
    pDC->DrawText(strText, &rectRow, DT_SINGLELINE | DT_VCENTER);
    // Returns the row width needed: the text's offset plus the width of its display text. For
    // example, 38 + 60 gives 98.
    const int nWidth = rectRow.left - rect.left + pDC->GetTextExtent(GetDisplayText(strText)).cx;
    pDC->SetTextColor(clrOld);
    pDC->SetBkMode(nOldMode);
    return nWidth;
}
