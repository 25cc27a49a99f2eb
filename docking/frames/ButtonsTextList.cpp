/*
 * An owner-drawn list box of toolbar commands in which each row's item data points to a toolbar
 * button, and that button draws the row using the list's text and the shared toolbar images. Rows
 * are at least the toolbar image height plus a margin, enforced both when the control is
 * subclassed and on item measuring. A left press first goes through normal list box selection. If
 * that leaves the pressed row selected, an OLE drag of its button starts through the shared
 * toolbar drop source.
 */
#include "docking/frames/ButtonsTextList.h"

#include "docking/frames/QMXPToolbarDropSource.h"
#include "docking/toolbars/QMXPToolBar.h"
#include "docking/toolbars/QMXPToolbarButton.h"
#include "docking/toolbars/QMXPVisualManager.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/OleDataSource.h"
#include "platform/classlib/WinApp.h"

namespace {
// Room around the image of a row.
constexpr int kItemMargin = 6;
}  // namespace

IMPLEMENT_DYNAMIC(CButtonsTextList, CListBox)

BEGIN_MESSAGE_MAP(CButtonsTextList, CListBox)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CButtonsTextList::CButtonsTextList()
    : m_iItemWidth(CQMXPToolBar::m_sizeImage.cx + kItemMargin),
      m_iItemHeight(CQMXPToolBar::m_sizeImage.cy + kItemMargin) {}

void CButtonsTextList::PreSubclassWindow() {
    CListBox::PreSubclassWindow();
    // Raises but never lowers the item height, so the image plus margin always fits.
    if (GetItemHeight(0) < m_iItemHeight)
        SetItemHeight(0, static_cast<UINT>(m_iItemHeight));
}

CQMXPToolbarButton* CButtonsTextList::GetButton(int nIndex) const {
    const DWORD_PTR dwData = GetItemData(nIndex);
    // Item data equal to LB_ERR, as returned for a bad index, maps to null; any other value is
    // taken as a button pointer.
    return dwData == static_cast<DWORD_PTR>(LB_ERR) ? nullptr : reinterpret_cast<CQMXPToolbarButton*>(dwData);
}

void CButtonsTextList::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
    if (lpMIS->itemHeight < static_cast<UINT>(m_iItemHeight))
        lpMIS->itemHeight = static_cast<UINT>(m_iItemHeight);
}

void CButtonsTextList::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    // itemID -1 is sent for an empty list; nothing is drawn for it, not even a focus rectangle.
    if (lpDIS->itemID == static_cast<UINT>(-1))
        return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CRect rect(lpDIS->rcItem);
    const auto nIndex = static_cast<int>(lpDIS->itemID);
    const BOOL bSelected = (lpDIS->itemState & ODS_SELECTED) != 0;
    CQMXPVisualManager::GetInstance()->OnFillCommandsListBackground(pDC, rect, bSelected);
    CQMXPToolbarButton* pButton = GetButton(nIndex);
    if (pButton != nullptr) {
        // The row shows the list's text (a custom text in some categories).
        CString strRow;
        // The button's own text is replaced by the row text only for this draw call and put back
        // afterwards, so the button keeps its label.
        GetText(nIndex, strRow);
        const CString strText = pButton->m_strText;
        pButton->m_strText = strRow;
        // User-defined buttons use the user image list when one exists; all other buttons use the
        // shared toolbar images.
        CQMXPToolBarImages* pImages =
            pButton->m_bUserButton && CQMXPToolBar::m_pUserImages != nullptr ? CQMXPToolBar::m_pUserImages
                                                                              : &CQMXPToolBar::m_Images;
        pButton->OnDrawInList(pDC, rect, pImages, bSelected);
        pButton->m_strText = strText;
    }
    if (lpDIS->itemState & ODS_FOCUS) {
        // The focus rectangle sits one pixel inside the row.
        rect.DeflateRect(1, 1);
        pDC->DrawFocusRect(&rect);
    }
}

BOOL CButtonsTextList::OnEraseBkgnd(CDC* pDC) {
    CRect rectClient;
    GetClientRect(&rectClient);
    // The whole client area is filled here and TRUE is returned, so the default erase does not
    // paint over it.
    CQMXPVisualManager::GetInstance()->OnFillCommandsListBackground(pDC, rectClient);
    return TRUE;
}

void CButtonsTextList::OnLButtonDown(UINT, CPoint point) {
    // The press selects the command under it; holding it and moving drags
    // that command, whether or not it was selected before.
    Default();
    BOOL bOutside = FALSE;
    const auto nIndex = static_cast<int>(ItemFromPoint(point, bOutside));
    CRect rectItem;
    // The drag starts only if the press hits a real row, that row is now the selection, and the
    // point lies inside its rectangle.
    if (bOutside || nIndex != GetCurSel() || GetItemRect(nIndex, &rectItem) == LB_ERR || !rectItem.PtInRect(point))
        return;
    CQMXPToolbarButton* pButton = GetButton(nIndex);
    if (pButton == nullptr)
        return;
    // Capture from the default handling is released so the drag loop receives the mouse.
    if (GetCapture() == this)
        ::ReleaseCapture();
    auto* pSource = new COleDataSource;
    // The flag is raised only while the button writes itself into the data source.
    pButton->m_bDragFromCollection = TRUE;
    pButton->PutOnClipboard(pSource);
    pButton->m_bDragFromCollection = FALSE;
    ::SetCursor(::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDC_QMXP_REMOVE_BUTTON)));
    // The shared drop source is reset for this drag before the drag begins.
    g_QMXPToolbarDropSource.m_bDeleteOnDrop = TRUE;
    g_QMXPToolbarDropSource.m_bEscapePressed = FALSE;
    ClientToScreen(&rectItem);
    pSource->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, &rectItem, &g_QMXPToolbarDropSource);
    // Releases the reference held since the data source was created.
    pSource->InternalRelease();
}
