/*
 * A toolbar button that draws one cell of a colour bar: a colour swatch, an automatic entry with a
 * small square and text, an "other" entry, or a plain label. The constructors choose the kind, and
 * OnParentChanged keeps the parent when it is a colour bar so that OnDraw can select that bar's
 * palette on 8-bit displays. OnToolHitTest gives text entries their own text as tooltip, and gives
 * colour cells a name from the colour bar's table or a hex triple. OnDraw marks a highlighted
 * button as checked for the duration of one paint. It then draws the background, border, swatch or
 * text and frame, and finally restores the palette and style.
 */
#include "docking/frames/ColorButton.h"

#include "docking/frames/QMXPColorBar.h"
#include "docking/toolbars/QMXPGlobalData.h"
#include "docking/toolbars/QMXPVisualManager.h"
#include "platform/classlib/DC.h"

#include <commctrl.h>

#include <cwchar>

IMPLEMENT_DYNCREATE(CColorButton, CQMXPToolbarButton)

namespace {

// Between a cell's border and its colour.
constexpr int kCellMargin = 2;

// A raised etched frame: light above-left, shadow below-right, then reversed one pixel in.
void DrawEtchedFrame(CDC* pDC, CRect rect) {
    pDC->Draw3dRect(&rect, globalData.clrBtnHilite, globalData.clrBtnShadow);
    rect.OffsetRect(1, 1);
    pDC->Draw3dRect(&rect, globalData.clrBtnShadow, globalData.clrBtnHilite);
}

}  // namespace

// A colour of -1 means no colour, and OnDraw draws no swatch or square for it.
CColorButton::CColorButton()
    : m_Color(static_cast<COLORREF>(-1)),
      m_bHighlight(FALSE),
      m_bIsAutomatic(FALSE),
      m_bIsOther(FALSE),
      m_bIsLabel(FALSE),
      m_bIsDocument(FALSE),
      m_bIsOtherColor(FALSE),
      m_pParentBar(nullptr) {}

CColorButton::CColorButton(COLORREF color, BOOL bIsAutomatic, BOOL bIsOther, LPCWSTR lpszText, BOOL bHighlight,
                           BOOL bIsDocument, BOOL bIsOtherColor)
    : CColorButton() {
    // Colour cells use command ID 0; a null text becomes an empty string.
    m_nID = 0;
    m_Color = color;
    m_bIsAutomatic = bIsAutomatic;
    m_bIsOther = bIsOther;
    m_bHighlight = bHighlight;
    m_bIsDocument = bIsDocument;
    m_bIsOtherColor = bIsOtherColor;
    m_strText = lpszText != nullptr ? lpszText : L"";
}

CColorButton::CColorButton(LPCWSTR lpszColorBarLabel, BOOL bIsDocument) : CColorButton() {
    m_nID = 0;
    // A label keeps the no-colour value set by the default constructor.
    m_bIsLabel = TRUE;
    m_bIsDocument = bIsDocument;
    m_strText = lpszColorBarLabel != nullptr ? lpszColorBarLabel : L"";
}

void CColorButton::OnParentChanged(CWnd* pWndParent) {
    CQMXPToolbarButton::OnParentChanged(pWndParent);
    // Stays null when the parent is not a colour bar; OnDraw then skips the palette.
    m_pParentBar = DYNAMIC_DOWNCAST(CQMXPColorBar, pWndParent);
}

CString CColorButton::ColorTipText(COLORREF color) {
    // Named colours come from the colour bar's table; any other colour falls back to its
    // components, for example RGB(255,128,0) gives Hex={FF,80,00}.
    const auto& names = CQMXPColorBar::ColorNames();
    auto found = names.find(color);
    if (found != names.end())
        return found->second;
    wchar_t szText[32];
    swprintf(szText, 32, L"Hex={%02X,%02X,%02X}", GetRValue(color), GetGValue(color), GetBValue(color));
    return szText;
}

BOOL CColorButton::OnToolHitTest(const CWnd* pWnd, TOOLINFOW* pTI) {
    if (m_nStyle & TBBS_DISABLED)
        return FALSE;
    // Automatic, other and label buttons show their own text, and colour cells show the colour's
    // name; an empty tip means no tool is reported.
    const CString strTip = (m_bIsAutomatic || m_bIsOther || m_bIsLabel) ? m_strText : ColorTipText(m_Color);
    if (strTip.IsEmpty())
        return FALSE;
    if (pTI != nullptr) {
        // The tool covers the button rectangle with ID 0 in the given window.
        pTI->rect = m_rect;
        pTI->hwnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
        pTI->uId = 0;
        // The caller frees the text.
        pTI->lpszText = ::_wcsdup(strTip);
    }
    return TRUE;
}

void CColorButton::OnDraw(CDC* pDC, const CRect& rect, CQMXPToolBarImages*, BOOL bHorz, BOOL bCustomizeMode,
                          BOOL bHighlight, BOOL bDrawBorder, BOOL) {
    // The style is saved so that the forced checked state lasts only for this draw; it is restored
    // on the last line.
    const UINT nStyleSaved = m_nStyle;
    if (m_bHighlight)
        m_nStyle |= TBBS_CHECKED;
    CPalette* pOldPalette = nullptr;
    // The palette is selected only on 8-bit displays whose parent colour bar has one, so
    // PALETTERGB below maps to that palette's nearest entry.
    if (globalData.bitsPerPixel == 8 && m_pParentBar != nullptr && m_pParentBar->m_Palette.m_hObject != nullptr) {
        pOldPalette = pDC->SelectPalette(&m_pParentBar->m_Palette, FALSE);
        pDC->RealizePalette();
    }
    CQMXPVisualManager* pManager = CQMXPVisualManager::GetInstance();
    FillInterior(pDC, rect, bHighlight);

    const BOOL bDisabled = (m_nStyle & TBBS_DISABLED) != 0;
    // Disabled and label buttons get neither the checked fill nor a border.
    if (!bDisabled && !m_bIsLabel) {
        // Checked or indeterminate buttons that are not hovered get a light fill one pixel inside
        // their edge.
        if ((m_nStyle & (TBBS_CHECKED | TBBS_INDETERMINATE)) && !bHighlight) {
            CRect rectDither = rect;
            rectDither.DeflateRect(1, 1);
            pDC->FillRect(&rectDither, &globalData.brLight);
        }
        // A border is drawn only when requested and outside customize mode: pressed for checked or
        // pressed buttons, highlighted when hovered.
        if (bDrawBorder && !bCustomizeMode) {
            if (m_nStyle & (TBBS_CHECKED | TBBS_PRESSED))
                pManager->OnDrawButtonBorder(pDC, this, rect, QMXP_BUTTON_PRESSED);
            else if (bHighlight)
                pManager->OnDrawButtonBorder(pDC, this, rect, QMXP_BUTTON_HIGHLIGHTED);
        }
    }

    CRect rectInner = rect;
    // The colour and text sit 2 pixels inside the button, so a 20x20 cell gives a 16x16 swatch.
    rectInner.DeflateRect(kCellMargin, kCellMargin);
    const BOOL bTextButton = IsTextButton();
    if (!bTextButton) {
        // A disabled colour cell gets no fill, only the etched frame drawn below.
        if (!bDisabled && m_Color != static_cast<COLORREF>(-1)) {
            CBrush brush(PALETTERGB(GetRValue(m_Color), GetGValue(m_Color), GetBValue(m_Color)));
            pDC->FillRect(&rectInner, &brush);
        }
    } else {
        CRect rectText = rectInner;
        if (m_bIsAutomatic && m_Color != static_cast<COLORREF>(-1)) {
            CRect rectSquare = rectInner;
            rectSquare.DeflateRect(1, 1);
            // The automatic square is as wide as it is tall; a 14-high inner rectangle shrinks to
            // a 12x12 square, and the text starts to its right.
            rectSquare.right = rectSquare.left + rectSquare.Height();
            if (bDisabled) {
                DrawEtchedFrame(pDC, rectSquare);
            } else {
                CBrush brush(PALETTERGB(GetRValue(m_Color), GetGValue(m_Color), GetBValue(m_Color)));
                pDC->FillRect(&rectSquare, &brush);
                pDC->Draw3dRect(&rectSquare, globalData.clrBtnShadow, globalData.clrBtnShadow);
            }
            rectText.left = rectSquare.right;
        }
        CFont* pOldFont = nullptr;
        // Vertical bars draw the text in the regular font.
        if (!bHorz)
            pOldFont = pDC->SelectObject(&globalData.fontRegular);
        const int nOldMode = pDC->SetBkMode(TRANSPARENT);
        const COLORREF clrOld =
            pDC->SetTextColor(bDisabled && !m_bIsLabel ? globalData.clrGrayedText : globalData.clrBtnText);
        UINT uiFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
        // Labels are left-aligned, other text is centred, and both are cut with an ellipsis when
        // too long.
        if (!m_bIsLabel)
            uiFormat |= DT_CENTER;
        pDC->DrawText(m_strText, &rectText, uiFormat);
        pDC->SetTextColor(clrOld);
        pDC->SetBkMode(nOldMode);
        if (pOldFont != nullptr)
            pDC->SelectObject(pOldFont);
    }
    // Every cell except "other" and label buttons gets a frame around the inner rectangle, etched
    // when disabled and a shadow line otherwise.
    if (!m_bIsOther && !m_bIsLabel) {
        if (bDisabled)
            DrawEtchedFrame(pDC, rectInner);
        else
            pDC->Draw3dRect(&rectInner, globalData.clrBtnShadow, globalData.clrBtnShadow);
    }
    if (pOldPalette != nullptr)
        pDC->SelectPalette(pOldPalette, FALSE);
    m_nStyle = nStyleSaved;
}
