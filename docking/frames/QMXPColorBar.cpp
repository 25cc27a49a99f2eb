/*
 * A bar of colour cells that can act as a tear-off tool bar, a popup menu bar, a drop-down owned
 * by a colour button, or a control placed in a window. Rebuild turns the palette, the automatic
 * entry, the document colours and the other-colour entry into buttons. AdjustLocations then places
 * those buttons in a grid, using m_BoxSize, m_nRowHeight and m_nTextButtonHeight, which OnCreate
 * or FitCellsToClient set. Clicks reach OnItemClicked, which may run a colour dialog and then
 * passes the colour to the owner button, the parent menu button or the command owner. A colour of
 * -1 stands for the automatic choice throughout. Serialize keeps the layout, texts and palette,
 * but not the selection or the document colours.
 */
#include "docking/frames/QMXPColorBar.h"

#include "docking/bars/QMXPLibraryGlobals.h"
#include "docking/frames/ColorButton.h"
#include "docking/frames/QMXPColorButton.h"
#include "docking/frames/QMXPColorDialog.h"
#include "docking/frames/QMXPMiniFrameWnd.h"
#include "docking/toolbars/QMXPColorMenuButton.h"
#include "docking/toolbars/QMXPGlobalData.h"
#include "docking/toolbars/QMXPPopupMenu.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/FrameWnd.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_SERIAL(CQMXPColorBar, CQMXPPopupMenuBar, VERSIONABLE_SCHEMA | 1)

namespace {

// The idle prompt of the frame's status bar.
constexpr UINT kIdleMessage = 0xE001;
// A palette for the cells holds at most this many colours.
constexpr int kMaxPaletteColors = 100;

// Rounds the quotient up, so CeilDiv(10, 3) is 4. A zero or negative divisor gives 0 rather than a
// division by zero.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }

}  // namespace

BEGIN_MESSAGE_MAP(CQMXPColorBar, CQMXPPopupMenuBar)
    ON_WM_CREATE()
    ON_WM_QUERYNEWPALETTE()
    ON_WM_PALETTECHANGED()
    ON_WM_NCPAINT()
    ON_WM_NCCALCSIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSELEAVE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

void CQMXPColorBar::CommonInit() {
    // Every constructor calls this first, so each member has a defined value before the
    // constructor copies in its own. CalcSize and AdjustLocations apply the 4-pixel margins on
    // each side.
    m_nNumColumns = 0;
    m_nNumRowsHorz = 0;
    m_nNumColumnsVert = 0;
    m_BoxSize = CSize(0, 0);
    m_nRowHeight = 0;
    m_nTextButtonHeight = 0;
    // -1 is the automatic marker that Rebuild, SetColor and OnItemClicked test for, so a new bar
    // starts with the automatic choice selected.
    m_ColorSelected = static_cast<COLORREF>(-1);
    m_ColorAutomatic = static_cast<COLORREF>(-1);
    m_nCommandID = 0;
    m_bStdColorDlg = FALSE;
    m_bIsEnabled = TRUE;
    // Tear-off is the default; the palette constructor and CreateControl clear it, which switches
    // the non-client handlers to the popup menu bar.
    m_bIsTearOff = TRUE;
    m_bShowDocColorsWhenDocked = FALSE;
    m_pParentBtn = nullptr;
    m_pOwnerButton = nullptr;
    m_nHorzOffset = 0;
    m_nVertOffset = 0;
    m_bInternal = FALSE;
    m_nHorzMargin = 4;
    m_nVertMargin = 4;
}

CQMXPColorBar::CQMXPColorBar() { CommonInit(); }

// Takes the grid, palette, texts, document colours and dialog choice from src, but uses a new
// command id. The parent button, the owner button, the cell sizes and the tear-off flag keep their
// CommonInit values.
CQMXPColorBar::CQMXPColorBar(const CQMXPColorBar& src, UINT uiCommandID) {
    CommonInit();
    m_nNumColumns = src.m_nNumColumns;
    m_nNumRowsHorz = src.m_nNumRowsHorz;
    m_nNumColumnsVert = src.m_nNumColumnsVert;
    m_colors = src.m_colors;
    m_ColorSelected = src.m_ColorSelected;
    m_ColorAutomatic = src.m_ColorAutomatic;
    m_strAutoColor = src.m_strAutoColor;
    m_strOtherColor = src.m_strOtherColor;
    m_strDocColors = src.m_strDocColors;
    m_lstDocColors = src.m_lstDocColors;
    m_bStdColorDlg = src.m_bStdColorDlg;
    m_nCommandID = uiCommandID;
}

// Builds a non-tear-off bar with a parent menu button. A null text becomes empty, and Rebuild then
// leaves out the matching button. Document colours are shown even when docked. The standard dialog
// is used only if the parent button asks for it; without a parent it is never used.
CQMXPColorBar::CQMXPColorBar(const std::vector<COLORREF>& colors, COLORREF color, LPCWSTR lpszAutoColor,
                             LPCWSTR lpszOtherColor, LPCWSTR lpszDocColors,
                             const std::vector<COLORREF>& lstDocColors, int nColumns, int nRowsDockHorz,
                             int nColDockVert, COLORREF colorAutomatic, UINT uiCommandID,
                             CQMXPColorMenuButton* pParentBtn) {
    CommonInit();
    m_nNumColumns = nColumns;
    m_nNumRowsHorz = nRowsDockHorz;
    m_nNumColumnsVert = nColDockVert;
    m_colors = colors;
    m_ColorSelected = color;
    m_ColorAutomatic = colorAutomatic;
    m_strAutoColor = lpszAutoColor != nullptr ? lpszAutoColor : L"";
    m_strOtherColor = lpszOtherColor != nullptr ? lpszOtherColor : L"";
    m_strDocColors = lpszDocColors != nullptr ? lpszDocColors : L"";
    m_lstDocColors = lstDocColors;
    m_nCommandID = uiCommandID;
    m_bIsTearOff = FALSE;
    m_bShowDocColorsWhenDocked = TRUE;
    m_pParentBtn = pParentBtn;
    m_bStdColorDlg = pParentBtn != nullptr && pParentBtn->bStdColorDlg;
}

CQMXPColorBar::~CQMXPColorBar() = default;

std::map<COLORREF, CString>& CQMXPColorBar::ColorNames() {
    // One map is shared by every bar. It is created on the first call and lives until the program
    // ends.
    static std::map<COLORREF, CString> s_names;
    return s_names;
}

int CQMXPColorBar::InitColors(CPalette* pPalette, std::vector<COLORREF>& arColors) {
    // Without a palette, or with one that has no handle, the stock default palette is read
    // instead.
    HPALETTE hPalette = pPalette != nullptr && pPalette->m_hObject != nullptr
                            ? static_cast<HPALETTE>(pPalette->m_hObject)
                            : static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE));
    // A call with a zero count and a null buffer returns the number of entries, so the buffer can
    // be sized before the entries are read.
    const UINT nCount = ::GetPaletteEntries(hPalette, 0, 0, nullptr);
    std::vector<PALETTEENTRY> entries(nCount);
    if (nCount > 0)
        ::GetPaletteEntries(hPalette, 0, nCount, entries.data());
    // Any earlier content of arColors is replaced. The return value is the number of colours read.
    arColors.clear();
    for (const PALETTEENTRY& entry : entries)
        arColors.push_back(RGB(entry.peRed, entry.peGreen, entry.peBlue));
    return static_cast<int>(arColors.size());
}

BOOL CQMXPColorBar::CreatePalette(const std::vector<COLORREF>& arColors, CPalette& palette) {
    palette.DeleteObject();
    // Only the first 100 colours go into the palette. An empty list leaves the palette deleted and
    // returns FALSE.
    const int nColors = std::min(static_cast<int>(arColors.size()), kMaxPaletteColors);
    if (nColors == 0)
        return FALSE;
    // The header is followed by one entry per colour, which are written in place through the same
    // buffer.
    std::vector<BYTE> buffer(sizeof(LOGPALETTE) + nColors * sizeof(PALETTEENTRY));
    auto* pLogPalette = reinterpret_cast<LOGPALETTE*>(buffer.data());
    pLogPalette->palVersion = 0x300;
    pLogPalette->palNumEntries = static_cast<WORD>(nColors);
    for (int i = 0; i < nColors; ++i) {
        pLogPalette->palPalEntry[i].peRed = GetRValue(arColors[i]);
        pLogPalette->palPalEntry[i].peGreen = GetGValue(arColors[i]);
        pLogPalette->palPalEntry[i].peBlue = GetBValue(arColors[i]);
        pLogPalette->palPalEntry[i].peFlags = 0;
    }
    return palette.CreatePalette(pLogPalette);
}

CPalette* CQMXPColorBar::SelectPalette(CDC* pDC) {
    // A palette is selected only at 8 bits per pixel. At other depths the cached palette is
    // dropped and nothing is selected.
    if (globalData.bitsPerPixel != 8) {
        m_Palette.DeleteObject();
        return nullptr;
    }
    // The palette is built lazily on the first paint from m_colors. If building fails, nothing is
    // selected.
    if (m_Palette.m_hObject == nullptr)
        CreatePalette(m_colors, m_Palette);
    if (m_Palette.m_hObject == nullptr)
        return nullptr;
    // The old palette is returned so that DoPaint can put it back; a null return tells DoPaint
    // that nothing was changed.
    CPalette* pOld = pDC->SelectPalette(&m_Palette, FALSE);
    pDC->RealizePalette();
    return pOld;
}

BOOL CQMXPColorBar::ShowsDocColors() const {
    // Document colours need both a label and at least one colour. Beyond that, they show when the
    // bar floats or when the docked flag is set.
    if (m_strDocColors.IsEmpty() || m_lstDocColors.empty())
        return FALSE;
    return m_bShowDocColorsWhenDocked || IsFloating();
}

CSize CQMXPColorBar::GetColumnsAndRows(BOOL bHorz) const {
    const int nColors = static_cast<int>(m_colors.size());
    int nColumns = 0;
    // A horizontally docked tear-off bar with a fixed row count derives its columns from the rows,
    // for example 40 colours in 2 rows give 20 columns.
    if (m_bIsTearOff && IsDocked() && bHorz && m_nNumRowsHorz > 0) {
        const int nRows = m_nNumRowsHorz;
        return CSize(CeilDiv(nColors, nRows), nRows);
    }
    if (m_bIsTearOff && IsDocked() && !bHorz && m_nNumColumnsVert > 0)
        nColumns = m_nNumColumnsVert;
    else
        nColumns = m_nNumColumns >= 1 ? m_nNumColumns : static_cast<int>(std::sqrt(static_cast<double>(nColors))) + 1;
    return CSize(nColumns, CeilDiv(nColors, nColumns));
}

int CQMXPColorBar::TextRowsHeight(int nColumns) const {
    int nHeight = 0;
    // The automatic button takes a text-button height. When it is absent but the other button is
    // present, a margin-sized gap is kept above the other button instead.
    if (!m_strAutoColor.IsEmpty())
        nHeight += m_nTextButtonHeight;
    else if (!m_strOtherColor.IsEmpty())
        nHeight += m_nVertMargin;
    if (!m_strOtherColor.IsEmpty())
        nHeight += m_nTextButtonHeight;
    if (ShowsDocColors()) {
        const int nDocs = static_cast<int>(m_lstDocColors.size());
        // The document section adds its cell rows, a margin, the label and 4 pixels for the
        // separator. For example, 10 colours in 8 columns with 18-pixel rows add 2 * 18 + 4 + 27 +
        // 4.
        nHeight += CeilDiv(nDocs, nColumns) * m_nRowHeight + m_nVertMargin + m_nTextButtonHeight + 4;
    }
    return nHeight;
}

CSize CQMXPColorBar::CalcSize(BOOL bVertDock) {
    // GetColumnsAndRows takes a horizontal flag, so the vertical-dock flag is inverted. The size
    // is the grid plus margins on both sides, plus the text rows.
    const CSize grid = GetColumnsAndRows(!bVertDock);
    return CSize(grid.cx * m_BoxSize.cx + 2 * m_nHorzMargin,
                 grid.cy * m_nRowHeight + 2 * m_nVertMargin + TextRowsHeight(grid.cx));
}

void CQMXPColorBar::Rebuild() {
    // Buttons need a window. OnCreate calls this once the window exists, so calls made before then
    // change nothing.
    if (GetSafeHwnd() == nullptr)
        return;
    RemoveAllButtons();
    // bHighlighted records whether an earlier button already shows the selection. Every palette
    // cell equal to the selection is highlighted, but a document cell only if nothing before it
    // was.
    BOOL bHighlighted = FALSE;
    if (!m_strAutoColor.IsEmpty()) {
        bHighlighted = m_ColorSelected == static_cast<COLORREF>(-1);
        InsertButton(new CColorButton(m_ColorAutomatic, TRUE, FALSE, m_strAutoColor, bHighlighted));
    }
    for (COLORREF color : m_colors) {
        const BOOL bSelected = color == m_ColorSelected;
        bHighlighted = bHighlighted || bSelected;
        InsertButton(new CColorButton(color, FALSE, FALSE, nullptr, bSelected));
    }
    // The order here is automatic, palette cells, separator, document label, document cells,
    // separator, other button, other-colour cell. AdjustLocations and SetColor depend on that
    // order.
    if (!m_strDocColors.IsEmpty() && !m_lstDocColors.empty()) {
        InsertSeparator();
        InsertButton(new CColorButton(m_strDocColors, TRUE));
        for (COLORREF color : m_lstDocColors) {
            const BOOL bSelected = !bHighlighted && color == m_ColorSelected;
            bHighlighted = bHighlighted || bSelected;
            InsertButton(new CColorButton(color, FALSE, FALSE, nullptr, bSelected, TRUE));
        }
    }
    if (!m_strOtherColor.IsEmpty()) {
        InsertSeparator();
        InsertButton(new CColorButton(static_cast<COLORREF>(-1), FALSE, TRUE, m_strOtherColor, FALSE));
        // This cell follows the other button and carries the current selection. It is highlighted
        // only when no earlier button showed that selection.
        InsertButton(new CColorButton(m_ColorSelected, FALSE, FALSE, nullptr, !bHighlighted, FALSE, TRUE));
    }
}

void CQMXPColorBar::AdjustLocations() {
    if (GetSafeHwnd() == nullptr)
        return;
    CRect rectClient;
    GetClientRect(&rectClient);
    // The margins and the centring offsets from FitCellsToClient are removed first. Text buttons
    // then take full-width rows, and cells flow left to right.
    rectClient.DeflateRect(m_nHorzMargin + m_nHorzOffset, m_nVertMargin + m_nVertOffset);
    const BOOL bShowDocs = ShowsDocColors();
    int x = rectClient.left;
    int y = rectClient.top;
    BOOL bPrevSeparator = FALSE;
    // The selection appeared in a cell (or is the automatic colour).
    BOOL bSelectedSeen = m_ColorSelected == static_cast<COLORREF>(-1);
    // This moves to a new row only if the current one holds something, so a text button or
    // separator that follows a full row adds no empty row.
    auto newRow = [&](int nStep) {
        if (x > rectClient.left) {
            x = rectClient.left;
            y += nStep;
        }
    };
    for (int i = 0; i < GetCount(); ++i) {
        CQMXPToolbarButton* pButton = GetButton(i);
        if (pButton->m_nStyle & TBBS_SEPARATOR) {
            CRect rectSeparator(0, 0, 0, 0);
            // A separator that directly follows another gets an empty rect, so a hidden document
            // section between two separators leaves one line.
            if (!bPrevSeparator) {
                newRow(m_nRowHeight);
                rectSeparator.SetRect(rectClient.left, y, rectClient.right, y + 2);
                y += 4;
            }
            bPrevSeparator = TRUE;
            pButton->SetRect(rectSeparator);
            continue;
        }
        auto* pColor = DYNAMIC_DOWNCAST(CColorButton, pButton);
        if (pColor == nullptr || pColor->m_bIsOtherColor || (pColor->m_bIsDocument && !bShowDocs)) {
            // The other-colour cell is placed with the other button; hidden
            // buttons leave the separators around them as one.
            if (pColor == nullptr || !pColor->m_bIsOtherColor)
                pButton->SetRect(CRect(0, 0, 0, 0));
            continue;
        }
        bPrevSeparator = FALSE;
        if (pColor->IsTextButton()) {
            newRow(m_nRowHeight);
            CRect rectButton(rectClient.left, y, rectClient.right, y + m_nTextButtonHeight - m_nVertMargin / 2);
            if (pColor->m_bIsOther) {
                // This relies on Rebuild putting the other-colour cell right after the other
                // button. If no earlier visible cell held the selection, the cell sits at the
                // right end of the button, which shrinks by one box width, and it is centred
                // vertically.
                auto* pCell = DYNAMIC_DOWNCAST(CColorButton, GetButton(i + 1));
                if (pCell != nullptr && pCell->m_bIsOtherColor) {
                    if (!bSelectedSeen) {
                        rectButton.right -= m_BoxSize.cx;
                        const int yCell = rectButton.top + (rectButton.Height() - m_BoxSize.cy) / 2;
                        pCell->SetRect(CRect(CPoint(rectButton.right, yCell), m_BoxSize));
                    } else {
                        pCell->SetRect(CRect(0, 0, 0, 0));
                    }
                }
                rectButton.DeflateRect(m_nHorzMargin / 2, m_nVertMargin / 2);
            }
            pButton->SetRect(rectButton);
            y += m_nTextButtonHeight;
            continue;
        }
        // Only cells that are laid out count here. Document cells hidden by ShowsDocColors never
        // set the flag.
        if (pColor->m_Color == m_ColorSelected)
            bSelectedSeen = TRUE;
        // A cell that would cross the right edge starts a new row at the left edge.
        if (x + m_BoxSize.cx > rectClient.right)
            newRow(m_nRowHeight);
        pButton->SetRect(CRect(CPoint(x, y), m_BoxSize));
        x += m_BoxSize.cx;
    }
    // Tooltip areas follow the new button rects.
    UpdateTooltips();
}

void CQMXPColorBar::OnAfterFloat() {
    CQMXPPopupMenuBar::OnAfterFloat();
    // The mini frame is told about the change, because the bar's size can differ once it floats;
    // floating alone lets ShowsDocColors add the document section.
    if (CQMXPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE))
        pMiniFrame->OnBarSizeChanged();
}

void CQMXPColorBar::FitCellsToClient() {
    CRect rectClient;
    GetClientRect(&rectClient);
    const CSize sizeClient = rectClient.Size();
    // Grows while the grid fits, so the largest size not above the client is
    // found for every client size (an exact match is rarely possible).
    auto fits = [&](int cx, int cy) {
        m_BoxSize = CSize(cx, cy);
        m_nRowHeight = cy;
        m_nTextButtonHeight = cy * 3 / 2;
        const CSize size = CalcSize(FALSE);
        return size.cx <= sizeClient.cx && size.cy <= sizeClient.cy;
    };
    // The width grows first, with a height of 1, and the height then grows at that width. The
    // smaller of the two becomes a square side: for example, 12 wide and 9 high give 9 by 9 cells.
    int cx = 1;
    while (cx < sizeClient.cx && fits(cx + 1, 1))
        ++cx;
    int cy = 1;
    while (cy < sizeClient.cy && fits(cx, cy + 1))
        ++cy;
    const int nSide = std::max(1, std::min(cx, cy));
    fits(nSide, nSide);
    const CSize sizeUsed = CalcSize(FALSE);
    // Any space left over is split evenly on both sides. If even 1-pixel cells overflow, the
    // offset is zero.
    m_nHorzOffset = std::max(0, static_cast<int>(sizeClient.cx - sizeUsed.cx) / 2);
    m_nVertOffset = std::max(0, static_cast<int>(sizeClient.cy - sizeUsed.cy) / 2);
}

BOOL CQMXPColorBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID, CPalette* pPalette, int nColumns,
                           int nRowsDockHorz, int nColDockVert) {
    // The palette is read only when no colours are present, so colours from a constructor or from
    // Serialize win. In that case the grid arguments are ignored as well.
    if (m_colors.empty()) {
        m_nNumColumns = nColumns;
        m_nNumRowsHorz = nRowsDockHorz;
        m_nNumColumnsVert = nColDockVert;
        InitColors(pPalette, m_colors);
    }
    return CQMXPToolBar::Create(pParentWnd, dwStyle, nID);
}

BOOL CQMXPColorBar::CreateControl(CWnd* pParentWnd, const CRect& rect, UINT nID, int nColumns, CPalette* pPalette) {
    // The column count is fitted to the rect, using the palette's entry count or 20. The search
    // starts from the most columns and moves down to the first count whose rows of cells, (width -
    // 8) / c wide, are taller than height - 8, and then uses one column more. For example, 20
    // colours in 108 by 58 stop at c = 5 and give 6.
    if (nColumns < 1) {
        const int nColors = pPalette != nullptr && pPalette->m_hObject != nullptr
                                ? static_cast<int>(::GetPaletteEntries(static_cast<HPALETTE>(pPalette->m_hObject), 0,
                                                                       0, nullptr))
                                : 20;
        // If no count is found, -1 stays, and GetColumnsAndRows then falls back to its square-root
        // rule.
        nColumns = -1;
        for (int c = nColors; c >= 1; --c) {
            const int nCell = (rect.Width() - 8) / c;
            if (nCell != 0 && (nColors / c) * nCell > rect.Height() - 8) {
                nColumns = c + 1;
                break;
            }
        }
    }
    // An embedded control is never a tear-off and always shows document colours.
    m_bIsTearOff = FALSE;
    m_bShowDocColorsWhenDocked = TRUE;
    if (!Create(pParentWnd, 0x50002000, nID, pPalette, nColumns, 0, 0))
        return FALSE;
    SetBarStyle(GetBarStyle() & ~(0x0F00 | QMXP_CBRS_GRIPPER));
    // The bar is moved before fitting, because FitCellsToClient reads the client rect.
    CWnd::MoveWindow(&rect);
    FitCellsToClient();
    AdjustLocations();
    SetOwner(pParentWnd);
    // A zero command id makes clicks send WM_COMMAND with 0, skips syncing colour menu buttons and
    // focus changes, and makes OnUpdateCmdUI leave the buttons alone.
    m_nCommandID = 0;
    return TRUE;
}

int CQMXPColorBar::OnCreate(LPCREATESTRUCTW lpCreateStruct) {
    if (CQMXPPopupMenuBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    const CSize sizeImage = GetMenuImageSize();
    // Each cell is the menu image size plus one pixel on each side.
    m_BoxSize = CSize(sizeImage.cx + 1 + 1, sizeImage.cy + 1 + 1);
    m_nRowHeight = m_BoxSize.cy;
    m_nTextButtonHeight = m_BoxSize.cy * 3 / 2;
    // Rebuild can only run here, once the window exists.
    Rebuild();
    // A drop-down hears every click, to close when one lands outside it.
    if (m_pOwnerButton != nullptr)
        SetCapture();
    return 0;
}

void CQMXPColorBar::SetColor(COLORREF color) {
    // An unchanged colour does nothing. Without a window only the field changes, and Rebuild uses
    // it at creation.
    if (color == m_ColorSelected)
        return;
    m_ColorSelected = color;
    if (GetSafeHwnd() == nullptr)
        return;
    BOOL bCellWasShown = FALSE;
    BOOL bInPalette = FALSE;
    // The walk follows Rebuild's order. The first cell that matches, or the automatic button for
    // -1, is highlighted and made hot. The other-colour cell, which comes last, takes the colour
    // and is highlighted only if nothing before it matched.
    for (int i = 0; i < GetCount(); ++i) {
        auto* pColor = DYNAMIC_DOWNCAST(CColorButton, GetButton(i));
        if (pColor == nullptr || pColor->m_bIsLabel || pColor->m_bIsOther)
            continue;
        if (pColor->m_bIsOtherColor) {
            bCellWasShown = !pColor->GetRect().IsRectEmpty();
            pColor->m_Color = color;
            pColor->m_bHighlight = !bInPalette && color != static_cast<COLORREF>(-1);
            InvalidateButton(i);
            continue;
        }
        const BOOL bSelect = !bInPalette &&
                             (pColor->m_bIsAutomatic ? color == static_cast<COLORREF>(-1) : pColor->m_Color == color);
        if (bSelect) {
            bInPalette = TRUE;
            m_iHot = i;
        }
        if (pColor->m_bHighlight != bSelect) {
            pColor->m_bHighlight = bSelect;
            InvalidateButton(i);
        }
    }
    // The grid is laid out again only when the other-colour cell's visibility changes. That
    // visibility is judged by whether the cell's rect was empty.
    const BOOL bCellShown = !bInPalette && color != static_cast<COLORREF>(-1) && !m_strOtherColor.IsEmpty();
    if (bCellShown != bCellWasShown) {
        AdjustLocations();
        Invalidate();
    }
    UpdateWindow();
}

BOOL CQMXPColorBar::OpenColorDialog(COLORREF colorDefault, COLORREF& colorRes) {
    // A parent menu button's own dialog comes first.
    if (m_pParentBtn != nullptr)
        return m_pParentBtn->OpenColorDialog(colorDefault, colorRes);
    return CQMXPColorDialog::Choose(m_bStdColorDlg, CC_FULLOPEN | CC_RGBINIT, colorDefault, colorRes);
}

BOOL CQMXPColorBar::OnItemClicked(CQMXPToolbarButton* pButton) {
    auto* pColor = DYNAMIC_DOWNCAST(CColorButton, pButton);
    // A label click is consumed without effect. A button that is not a colour button returns
    // FALSE.
    if (pColor == nullptr || pColor->m_bIsLabel)
        return pColor != nullptr;
    COLORREF color = pColor->m_Color;
    // The handle is saved because the dialog, or the commands sent below, may destroy this bar.
    const HWND hwndThis = m_hWnd;
    CQMXPPopupMenu* pPopup = GetParentPopup();
    // The drop-down's capture is released before any dialog opens or the drop-down closes.
    if (m_pOwnerButton != nullptr)
        ::ReleaseCapture();
    if (pColor->m_bIsOther) {
        MarkCommandInProgress(TRUE);
        if (pPopup != nullptr)
            pPopup->ShowWindow(SW_HIDE);
        InvalidateButton(ButtonToIndex(pButton));
        // The dialog starts from the automatic colour when the selection is automatic.
        const COLORREF colorStart = m_ColorSelected == static_cast<COLORREF>(-1) ? m_ColorAutomatic : m_ColorSelected;
        const BOOL bOK = OpenColorDialog(colorStart, color);
        // The bar may have gone while the dialog ran.
        if (!::IsWindow(hwndThis) || FromHandlePermanent(hwndThis) != this)
            return TRUE;
        MarkCommandInProgress(FALSE);
        // On cancel, the drop-down closes, or the menu closes with no command, or focus goes back
        // to the popup owner or the top frame.
        if (!bOK) {
            if (m_pOwnerButton != nullptr)
                CloseOwnedParent();
            else if (pPopup != nullptr)
                InvokeMenuCommand(0);
            else if (CWnd* pFocus = QMXPGetPopupOwner() != nullptr ? QMXPGetPopupOwner() : GetTopLevelFrame())
                pFocus->SetFocus();
            return TRUE;
        }
    } else if (pColor->m_bIsAutomatic) {
        color = static_cast<COLORREF>(-1);
    }

    // A drop-down hands the colour to its owner button and closes. A bar inside a menu updates its
    // parent button and runs that button's command.
    if (m_pOwnerButton != nullptr) {
        m_pOwnerButton->OnColorChosen(color);
        CloseOwnedParent();
        return TRUE;
    }
    if (m_pParentBtn != nullptr && pPopup != nullptr) {
        m_pParentBtn->SetColor(color, TRUE);
        InvokeMenuCommand(m_pParentBtn->m_nID);
        return TRUE;
    }
    // A standalone bar updates itself and every colour menu button with the same command, then
    // sends WM_COMMAND to its owner or parent. kNoCommand is sent as 0.
    SetColor(color);
    if (m_nCommandID != 0 && m_nCommandID != kNoCommand) {
        CQMXPColorMenuButton::SetColorByCmd(m_nCommandID, color);
        CObList listButtons;
        CQMXPToolBar::CollectButtonsByCommand(m_nCommandID, listButtons);
        for (POSITION pos = listButtons.GetHeadPosition(); pos != nullptr;) {
            auto* pMenuButton = DYNAMIC_DOWNCAST(CQMXPColorMenuButton, listButtons.GetNext(pos));
            if (pMenuButton != nullptr)
                pMenuButton->SetColor(color, FALSE);
        }
    }
    CWnd* pOwner = GetOwner() != nullptr ? GetOwner() : GetParent();
    if (pOwner != nullptr)
        pOwner->SendMessage(WM_COMMAND, m_nCommandID == kNoCommand ? 0 : m_nCommandID);
    // The sent command may have destroyed the bar, so the handle is checked again before focus
    // moves.
    if (::IsWindow(hwndThis) && m_nCommandID != 0) {
        if (CWnd* pFocus = QMXPGetPopupOwner() != nullptr ? QMXPGetPopupOwner() : GetTopLevelFrame())
            pFocus->SetFocus();
    }
    return TRUE;
}

BOOL CQMXPColorBar::ProcessKey(UINT nChar) {
    if (nChar == VK_RETURN) {
        // Enter acts on the hot button, or on the highlighted one if none is hot. The status bar
        // is reset to its idle prompt before the click runs.
        CQMXPToolbarButton* pButton = GetButton(m_iHot >= 0 ? m_iHot : m_iHighlighted);
        if (pButton == nullptr)
            return FALSE;
        if (CFrameWnd* pFrame = GetParentFrame())
            pFrame->SendMessage(WM_SETMESSAGESTRING, kIdleMessage);
        OnItemClicked(pButton);
        return TRUE;
    }
    return CQMXPPopupMenuBar::ProcessKey(nChar);
}

void CQMXPColorBar::ShowCommandMessageString(UINT) {
    CWnd* pOwner = GetOwner();
    if (pOwner != nullptr)
        pOwner->SendMessage(WM_SETMESSAGESTRING, m_nCommandID == kNoCommand ? kIdleMessage : m_nCommandID);
}

void CQMXPColorBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    if (m_nCommandID != 0 && m_nCommandID != kNoCommand && pTarget != nullptr) {
        // A one-item CCmdUI asks the frame about the command. If no handler updates it and
        // bDisableIfNoHndler is set, the bar is enabled only when some command handler exists.
        CQMXPColorCCmdUI state;
        state.m_pOther = this;
        state.m_nIndex = 0;
        state.m_nIndexMax = 1;
        state.m_nID = m_nCommandID;
        BOOL bEnabled = TRUE;
        if (state.DoUpdate(pTarget, FALSE))
            bEnabled = state.m_bIsEnabled;
        else if (bDisableIfNoHndler)
            bEnabled = pTarget->OnCmdMsg(m_nCommandID, CN_COMMAND, nullptr, nullptr);
        // The change applies to every colour button at once and repaints only when the state
        // actually flips.
        if (bEnabled != m_bIsEnabled) {
            m_bIsEnabled = bEnabled;
            for (int i = 0; i < GetCount(); ++i) {
                CQMXPToolbarButton* pButton = GetButton(i);
                if (!pButton->IsKindOf(RUNTIME_CLASS(CColorButton)))
                    continue;
                if (bEnabled)
                    pButton->m_nStyle &= ~TBBS_DISABLED;
                else
                    pButton->m_nStyle |= TBBS_DISABLED;
            }
            Invalidate();
        }
    }
    CQMXPToolBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
}

void CQMXPColorBar::DoPaint(CDC* pDC) {
    // The palette is selected only around the base painting and then restored.
    CPalette* pOldPalette = SelectPalette(pDC);
    CQMXPPopupMenuBar::DoPaint(pDC);
    if (pOldPalette != nullptr)
        pDC->SelectPalette(pOldPalette, FALSE);
}

BOOL CQMXPColorBar::OnQueryNewPalette() {
    Invalidate();
    return CQMXPPopupMenuBar::OnQueryNewPalette();
}

void CQMXPColorBar::OnPaletteChanged(CWnd* pFocusWnd) {
    CQMXPPopupMenuBar::OnPaletteChanged(pFocusWnd);
    // The bar repaints when another window changed the palette; a change this bar caused itself
    // does not trigger it.
    if (pFocusWnd == nullptr || pFocusWnd->GetSafeHwnd() != m_hWnd)
        Invalidate();
}

void CQMXPColorBar::OnNcPaint() {
    // Tear-off bars take the tool bar's frame; all others take the popup menu bar's.
    if (m_bIsTearOff)
        CQMXPToolBar::OnNcPaint();
    else
        CQMXPPopupMenuBar::OnNcPaint();
}

void CQMXPColorBar::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp) {
    if (m_bIsTearOff)
        CQMXPToolBar::OnNcCalcSize(bCalcValidRects, lpncsp);
    else
        CQMXPPopupMenuBar::OnNcCalcSize(bCalcValidRects, lpncsp);
}

// A bar outside a popup behaves as a tool bar: no menu chain to pass clicks to.
void CQMXPColorBar::OnLButtonDown(UINT nFlags, CPoint point) {
    // Mouse input is ignored entirely in customize mode.
    if (m_bCustomizeMode)
        return;
    if (GetParentPopup() != nullptr)
        CQMXPPopupMenuBar::OnLButtonDown(nFlags, point);
    else
        CQMXPToolBar::OnLButtonDown(nFlags, point);
}

void CQMXPColorBar::OnMouseMove(UINT nFlags, CPoint point) {
    if (m_bCustomizeMode)
        return;
    if (GetParentPopup() != nullptr)
        CQMXPPopupMenuBar::OnMouseMove(nFlags, point);
    else
        CQMXPToolBar::OnMouseMove(nFlags, point);
}

void CQMXPColorBar::OnLButtonUp(UINT nFlags, CPoint point) {
    if (m_bCustomizeMode)
        return;
    if (GetParentPopup() != nullptr)
        CQMXPPopupMenuBar::OnLButtonUp(nFlags, point);
    else
        CQMXPToolBar::OnLButtonUp(nFlags, point);
}

// The drop-down of a colour button ------------------------------------------------------

void CQMXPColorBar::CloseOwnedParent() {
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_CLOSE);
}

BOOL CQMXPColorBar::PreTranslateMessage(MSG* pMsg) {
    // Only a drop-down filters messages here. It closes on a left click outside its client rect,
    // which is compared in screen coordinates, and on any right or middle click, system key,
    // context menu or Escape.
    if (m_pOwnerButton == nullptr)
        return CQMXPPopupMenuBar::PreTranslateMessage(pMsg);
    const BOOL bMouse = pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST;
    // In customize mode, mouse messages to a drop-down are swallowed.
    if (bMouse && m_bCustomizeMode)
        return TRUE;
    BOOL bClose = FALSE;
    switch (pMsg->message) {
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN: {
        CRect rectClient;
        GetClientRect(&rectClient);
        ClientToScreen(&rectClient);
        bClose = !rectClient.PtInRect(pMsg->pt);
        break;
    }
    case WM_RBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_SYSKEYDOWN:
    case WM_CONTEXTMENU:
        bClose = TRUE;
        break;
    case WM_KEYDOWN:
        bClose = pMsg->wParam == VK_ESCAPE;
        break;
    default:
        break;
    }
    if (!bClose)
        return CQMXPPopupMenuBar::PreTranslateMessage(pMsg);
    ::ReleaseCapture();
    CloseOwnedParent();
    return TRUE;
}

void CQMXPColorBar::OnMouseLeave() {
    if (m_pOwnerButton == nullptr) {
        CQMXPPopupMenuBar::OnMouseLeave();
        return;
    }
    // For a drop-down, the hot and highlighted buttons are cleared, the old hot button is
    // repainted, and the status bar returns to idle.
    const int iHot = m_iHot;
    m_iHot = -1;
    m_iHighlighted = -1;
    if (iHot >= 0)
        InvalidateButton(iHot);
    UpdateWindow();
    if (CWnd* pOwner = GetOwner())
        pOwner->SendMessage(WM_SETMESSAGESTRING, kIdleMessage);
}

void CQMXPColorBar::OnDestroy() {
    CQMXPColorButton* pOwnerButton = m_pOwnerButton;
    // The pointer is cleared before the base teardown, so calls made during it take the
    // non-drop-down paths. The owner button is told afterwards.
    m_pOwnerButton = nullptr;
    CQMXPPopupMenuBar::OnDestroy();
    if (pOwnerButton != nullptr)
        pOwnerButton->OnDropDownClosed();
}

void CQMXPColorBar::Serialize(CArchive& ar) {
    CQMXPToolBar::Serialize(ar);
    if (ar.IsStoring()) {
        // Fields are written at fixed widths, and the load below must read them in exactly this
        // order.
        ar << static_cast<int32_t>(m_nNumColumns) << static_cast<int32_t>(m_nNumRowsHorz)
           << static_cast<int32_t>(m_nNumColumnsVert) << static_cast<uint32_t>(m_ColorAutomatic);
        ar << m_strAutoColor << m_strOtherColor << m_strDocColors;
        ar << static_cast<int32_t>(m_bIsTearOff) << static_cast<uint32_t>(m_nCommandID)
           << static_cast<int32_t>(m_bStdColorDlg) << static_cast<int32_t>(m_colors.size());
        for (COLORREF color : m_colors)
            ar << static_cast<uint32_t>(color);
        return;
    }
    // Values are read into fixed-width temporaries and then assigned. m_colors is replaced, and a
    // zero or negative count leaves it empty.
    int32_t nColumns = 0, nRowsHorz = 0, nColumnsVert = 0, bTearOff = 0, bStd = 0, nCount = 0;
    uint32_t colorAutomatic = 0, uiCommand = 0;
    ar >> nColumns >> nRowsHorz >> nColumnsVert >> colorAutomatic;
    ar >> m_strAutoColor >> m_strOtherColor >> m_strDocColors;
    ar >> bTearOff >> uiCommand >> bStd >> nCount;
    m_nNumColumns = nColumns;
    m_nNumRowsHorz = nRowsHorz;
    m_nNumColumnsVert = nColumnsVert;
    m_ColorAutomatic = colorAutomatic;
    m_bIsTearOff = bTearOff;
    m_nCommandID = uiCommand;
    m_bStdColorDlg = bStd;
    m_colors.clear();
    for (int32_t i = 0; i < nCount; ++i) {
        uint32_t color = 0;
        ar >> color;
        m_colors.push_back(color);
    }
}
