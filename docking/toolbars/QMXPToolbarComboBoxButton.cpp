/*
 * A tool-bar button that hosts a combo box window on horizontal bars and acts as a plain button
 * down vertical ones. Editable styles also get a separate edit window laid over the combo. Items
 * and their data live in two parallel lists on the button, so they outlive the windows.
 * RefillFromWindow copies the window into the lists, and FillWindow copies the lists into a new
 * window. OnParentChanged rebuilds the windows each time the button lands on a bar, and AdjustRect
 * places them whenever the rectangle moves. Notifications pass through OnCommandNotify, which
 * copies typed text and selections to the other combo buttons of the same command.
 */
#include "docking/toolbars/QMXPToolbarComboBoxButton.h"

#include "docking/toolbars/QMXPComboEdit.h"
#include "docking/toolbars/QMXPGlobalData.h"
#include "docking/toolbars/QMXPMenuGlyphs.h"
#include "docking/toolbars/QMXPToolBar.h"
#include "docking/toolbars/QMXPVisualManager.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/ComboBox.h"
#include "platform/classlib/DC.h"

#include <algorithm>

// Schema 1, versionable.
IMPLEMENT_SERIAL(CQMXPToolbarComboBoxButton, CQMXPToolbarButton, VERSIONABLE_SCHEMA | 1)

namespace {

// These window bits are added to every style given, including the default one.
constexpr DWORD kComboWindowStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL;
constexpr DWORD kDefaultComboStyle = kComboWindowStyle | CBS_NOINTEGRALHEIGHT | CBS_DROPDOWNLIST;
// The combo window's height is set from this, and it includes the dropped list.
constexpr int kDefaultListHeight = 150;
constexpr int kDefaultEditHeight = 22;

// The combo style's type: an editable combo box has a drop-down edit.
bool IsEditableStyle(DWORD dwStyle) { return (dwStyle & 0x3) == CBS_DROPDOWN; }

}  // namespace

// With no command, the button is a 150-wide drop-down list.
CQMXPToolbarComboBoxButton::CQMXPToolbarComboBoxButton() {
    m_dwStyle = kDefaultComboStyle;
    m_iWidth = kDefaultBoxWidth;
    Initialize();
}

CQMXPToolbarComboBoxButton::CQMXPToolbarComboBoxButton(UINT uiID, int iImage, DWORD dwStyle, int iWidth)
    : CQMXPToolbarButton(uiID, iImage) {
    m_dwStyle = dwStyle | kComboWindowStyle;
    // A width of 0 means the 150 default.
    m_iWidth = iWidth == 0 ? kDefaultBoxWidth : iWidth;
    Initialize();
}

// A button of the command with no image given (-1).
CQMXPToolbarComboBoxButton::CQMXPToolbarComboBoxButton(UINT uiID) : CQMXPToolbarComboBoxButton(uiID, -1) {}

CQMXPToolbarComboBoxButton::~CQMXPToolbarComboBoxButton() { DestroyWindows(); }

// Starts with no windows, no selection, empty rectangles and the default heights.
void CQMXPToolbarComboBoxButton::Initialize() {
    m_pWndCombo = nullptr;
    m_pWndEdit = nullptr;
    m_iSelIndex = -1;
    m_rectCombo.SetRectEmpty();
    m_rectButton.SetRectEmpty();
    m_nDropDownHeight = kDefaultListHeight;
    m_nEditHeight = kDefaultEditHeight;
    m_bIsHotEdit = FALSE;
}

// Each pointer is cleared after deletion, so a second call does nothing.
void CQMXPToolbarComboBoxButton::DestroyWindows() {
    if (m_pWndEdit != nullptr) {
        m_pWndEdit->DestroyWindow();
        delete m_pWndEdit;
        m_pWndEdit = nullptr;
    }
    if (m_pWndCombo != nullptr) {
        m_pWndCombo->DestroyWindow();
        delete m_pWndCombo;
        m_pWndCombo = nullptr;
    }
}

// Runs the action on every combo button of this command that the bars hold, except this one;
// buttons of other classes are skipped.
template <class TAction>
void CQMXPToolbarComboBoxButton::ForEachOther(TAction action) {
    CObList listButtons;
    CQMXPToolBar::CollectButtonsByCommand(m_nID, listButtons);
    for (POSITION pos = listButtons.GetHeadPosition(); pos != nullptr;) {
        auto* pOther = DYNAMIC_DOWNCAST(CQMXPToolbarComboBoxButton, listButtons.GetNext(pos));
        if (pOther != nullptr && pOther != this)
            action(*pOther);
    }
}

// Replaces the lists with the window's contents; without a window the lists stay as they are.
// OnClearItemData runs while the old data is still listed.
void CQMXPToolbarComboBoxButton::RefillFromWindow() {
    if (m_pWndCombo == nullptr || m_pWndCombo->GetSafeHwnd() == nullptr)
        return;
    m_lstItems.RemoveAll();
    OnClearItemData();
    m_lstItemData.RemoveAll();
    for (int i = 0; i < m_pWndCombo->GetCount(); ++i) {
        CString strItem;
        m_pWndCombo->GetLBText(i, strItem);
        m_lstItems.AddTail(strItem);
        m_lstItemData.AddTail(m_pWndCombo->GetItemData(i));
    }
    OnItemDataChanged();
}

// Needs a window. Data is paired with items by position, and missing data gives 0. A failed
// AddString still uses up its data, so later pairs stay aligned.
void CQMXPToolbarComboBoxButton::FillWindow() {
    m_pWndCombo->ResetContent();
    POSITION posData = m_lstItemData.GetHeadPosition();
    for (POSITION pos = m_lstItems.GetHeadPosition(); pos != nullptr;) {
        const int iItem = m_pWndCombo->AddString(m_lstItems.GetNext(pos));
        const DWORD_PTR dwData = posData != nullptr ? m_lstItemData.GetNext(posData) : 0;
        if (iItem >= 0)
            m_pWndCombo->SetItemData(iItem, dwData);
    }
}

// Record after the base: width, style, selection, edit text, list height, the string list, then
// one DWORD per item. The number of data values follows the string count.
void CQMXPToolbarComboBoxButton::Serialize(CArchive& ar) {
    CQMXPToolbarButton::Serialize(ar);
    if (ar.IsStoring()) {
        // Reads the window first, so items added there are stored too.
        RefillFromWindow();
        ar << m_iWidth << static_cast<DWORD>(m_dwStyle) << m_iSelIndex << m_strEdit << m_nDropDownHeight;
        m_lstItems.Serialize(ar);
        for (POSITION pos = m_lstItemData.GetHeadPosition(); pos != nullptr;)
            ar << static_cast<DWORD>(m_lstItemData.GetNext(pos));
        return;
    }
    int iSelIndex = -1;
    ar >> m_iWidth;
    // The loaded width takes effect on the rectangle at once.
    m_rect.right = m_rect.left + m_iWidth;
    ar >> m_dwStyle >> iSelIndex >> m_strEdit >> m_nDropDownHeight;
    m_lstItems.RemoveAll();
    m_lstItems.Serialize(ar);
    OnClearItemData();
    m_lstItemData.RemoveAll();
    for (POSITION pos = m_lstItems.GetHeadPosition(); pos != nullptr;) {
        // An item or edit text longer than 1024 characters ends the load with an archive
        // exception.
        if (m_lstItems.GetNext(pos).GetLength() > kMaxStoredText || m_strEdit.GetLength() > kMaxStoredText)
            AfxThrowArchiveException(CArchiveException::genericException);
        DWORD dwData = 0;
        ar >> dwData;
        m_lstItemData.AddTail(dwData);
    }
    OnItemDataChanged();
    // A button on a bar shows the loaded items, and the selection is announced.
    m_iSelIndex = -1;
    if (m_pWndCombo != nullptr && m_pWndCombo->GetSafeHwnd() != nullptr)
        FillWindow();
    SelectItem(iSelIndex, TRUE);
}

// Copies the lists, style, width, selection and heights only from another combo button. The
// windows and the typed edit text are not copied.
void CQMXPToolbarComboBoxButton::AssignFrom(const CQMXPToolbarButton& src) {
    CQMXPToolbarButton::AssignFrom(src);
    const auto* pSrc = DYNAMIC_DOWNCAST(CQMXPToolbarComboBoxButton, const_cast<CQMXPToolbarButton*>(&src));
    if (pSrc == nullptr)
        return;
    m_lstItems.RemoveAll();
    m_lstItems.AddTail(const_cast<CStringList*>(&pSrc->m_lstItems));
    OnClearItemData();
    m_lstItemData.RemoveAll();
    for (POSITION pos = pSrc->m_lstItemData.GetHeadPosition(); pos != nullptr;)
        m_lstItemData.AddTail(pSrc->m_lstItemData.GetNext(pos));
    OnItemDataChanged();
    m_dwStyle = pSrc->m_dwStyle;
    m_iWidth = pSrc->m_iWidth;
    m_iSelIndex = pSrc->m_iSelIndex;
    m_nDropDownHeight = pSrc->m_nDropDownHeight;
    m_nEditHeight = pSrc->m_nEditHeight;
}

// The combo window is hidden whenever the button is measured.
SIZE CQMXPToolbarComboBoxButton::OnCalcSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz) {
    m_bHorz = bHorz;
    m_sizeText = CSize(0, 0);
    const BOOL bWindow = m_pWndCombo != nullptr && m_pWndCombo->GetSafeHwnd() != nullptr;
    if (bWindow && (m_pWndCombo->GetStyle() & WS_VISIBLE))
        m_pWndCombo->ShowWindow(SW_HIDE);
    if (!bHorz) {
        // A plain button down a vertical bar: no window shows.
        if (m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr)
            m_pWndEdit->ShowWindow(SW_HIDE);
        return CQMXPToolbarButton::OnCalcSize(pDC, sizeDefault, bHorz);
    }
    // On a horizontal bar, the edit window shows only while the bar places the button visibly and
    // it is not marked hidden.
    if (m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr && m_bVisible && !m_bIsHidden &&
        !(m_pWndEdit->GetStyle() & WS_VISIBLE))
        m_pWndEdit->ShowWindow(SW_SHOWNOACTIVATE);
    int cyText = 0;
    if (m_bTextBelow && !m_strText.IsEmpty()) {
        // The text below the box wraps within the button's width.
        CRect rectText(0, 0, m_iWidth, sizeDefault.cy);
        pDC->DrawText(m_strText, &rectText, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
        cyText = rectText.Height();
        m_sizeText = rectText.Size();
    }
    // Uses the window's real height when there is one, else the bar default. A 150-wide box with a
    // 15-high text over a 22-high combo measures 150×37.
    int cyCombo = sizeDefault.cy;
    if (bWindow) {
        CRect rectWindow;
        m_pWndCombo->GetWindowRect(&rectWindow);
        cyCombo = rectWindow.Height();
    }
    return CSize(m_iWidth, cyText + cyCombo);
}

void CQMXPToolbarComboBoxButton::AdjustRect() {
    // Down a vertical bar the button is a plain one.
    if (m_pWndCombo == nullptr || m_pWndCombo->GetSafeHwnd() == nullptr || m_rect.IsRectEmpty() || !m_bHorz) {
        m_rectCombo.SetRectEmpty();
        m_rectButton.SetRectEmpty();
        return;
    }
    // One pixel inside each side, as tall as the list allows. The rectangle read back is the
    // window's own, then turned into bar coordinates.
    m_pWndCombo->SetWindowPos(nullptr, m_rect.left + 1, m_rect.top, m_rect.Width() - 2, m_nDropDownHeight,
                              SWP_NOZORDER | SWP_NOACTIVATE);
    // Clears any selection in the combo's own edit part.
    m_pWndCombo->SetEditSel(-1, 0);
    m_pWndCombo->GetWindowRect(&m_rectCombo);
    m_pWndCombo->GetParent()->ScreenToClient(&m_rectCombo);

    const CSize sizeGlyph = CQMXPMenuGlyphs::GetSize();
    m_rectButton = m_rectCombo;
    // The arrow part is two glyph widths at the right, less 2 on each side. An 8-wide glyph gives
    // 12.
    m_rectButton.left = m_rectButton.right - 2 * sizeGlyph.cx;
    m_rectButton.DeflateRect(2, 2);

    // The button fits the combo plus one pixel on each side, and takes its height too unless a
    // text sits below.
    m_rect.left = m_rectCombo.left - 1;
    m_rect.right = m_rectCombo.right + 1;
    if (!m_bTextBelow || m_strText.IsEmpty()) {
        m_rect.top = m_rectCombo.top;
        m_rect.bottom = m_rectCombo.bottom;
    }
    // The edit sits 3 pixels inside the combo and stops 8 short of the arrow part, so the arrow
    // stays clickable.
    if (m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr)
        m_pWndEdit->SetWindowPos(nullptr, m_rectCombo.left + 3, m_rect.top + 3,
                                 m_rect.Width() - m_rectButton.Width() - 8, m_rectCombo.Height() - 6,
                                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void CQMXPToolbarComboBoxButton::OnParentChanged(CWnd* pWndParent) {
    CQMXPToolbarButton::OnParentChanged(pWndParent);
    // The same parent keeps its windows. Otherwise the old window's items are saved to the lists
    // before it is destroyed.
    if (m_pWndCombo != nullptr && m_pWndCombo->GetSafeHwnd() != nullptr) {
        if (pWndParent != nullptr && ::GetParent(m_pWndCombo->GetSafeHwnd()) == pWndParent->GetSafeHwnd())
            return;
        RefillFromWindow();
    }
    DestroyWindows();
    // With no parent window the button keeps no windows.
    if (pWndParent == nullptr || pWndParent->GetSafeHwnd() == nullptr)
        return;

    // A starting rectangle only; AdjustRect places the windows later.
    CRect rect = m_rect;
    rect.DeflateRect(2, 0);
    rect.bottom = rect.top + m_nEditHeight;
    m_pWndCombo = CreateCombo(pWndParent, rect);
    if (m_pWndCombo == nullptr)
        return;
    // Customise mode enables the windows even for a disabled command.
    const BOOL bEnable = !(m_nStyle & TBBS_DISABLED) || CQMXPToolBar::m_bCustomizeMode;
    m_pWndCombo->EnableWindow(bEnable);
    m_pWndCombo->RedrawWindow();

    if (IsEditableStyle(m_dwStyle)) {
        // The edit has the combo's id and owner, so its commands reach the same place. If it fails
        // to be created, the combo alone remains.
        m_pWndEdit = new CQMXPComboEdit(*this);
        const DWORD dwEditStyle =
            WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_WANTRETURN | (m_dwStyle & WS_TABSTOP);
        if (m_pWndEdit->Create(dwEditStyle, rect, pWndParent, m_nID)) {
            m_pWndEdit->SetFont(&globalData.fontRegular);
            m_pWndEdit->SetOwner(m_pWndCombo->GetOwner());
            m_pWndEdit->EnableWindow(bEnable);
        } else {
            delete m_pWndEdit;
            m_pWndEdit = nullptr;
        }
    }
    // Runs once both windows exist, so the edit is placed too.
    AdjustRect();
    m_pWndCombo->SetFont(&globalData.fontRegular);

    // A combo that starts empty is filled from the lists and given the stored selection. One that
    // already holds items hands them to the lists instead.
    if (m_pWndCombo->GetCount() == 0) {
        FillWindow();
        m_pWndCombo->SetCurSel(m_iSelIndex);
    } else {
        RefillFromWindow();
        m_iSelIndex = m_pWndCombo->GetCurSel();
    }
    // Both windows show the selected item's text.
    if (m_iSelIndex >= 0 && m_iSelIndex < GetCount()) {
        m_strEdit = GetItem(m_iSelIndex);
        m_pWndCombo->SetWindowText(m_strEdit);
        if (m_pWndEdit != nullptr)
            m_pWndEdit->SetWindowText(m_strEdit);
    }
}

// Returns nullptr on failure; the button owns what it returns.
CComboBox* CQMXPToolbarComboBoxButton::CreateCombo(CWnd* pWndParent, const CRect& rect) {
    auto* pWndCombo = new CComboBox;
    if (!pWndCombo->Create(m_dwStyle, rect, pWndParent, m_nID)) {
        delete pWndCombo;
        return nullptr;
    }
    return pWndCombo;
}

BOOL CQMXPToolbarComboBoxButton::FillMenuItemText(CQMXPToolbarButton* pMenuItem) {
    // Always takes the command's short name, even when this button has text, and reports TRUE.
    if (pMenuItem != nullptr)
        pMenuItem->m_strText = GetCommandShortName(m_nID);
    return TRUE;
}

// Only a button with a window has anything to move.
void CQMXPToolbarComboBoxButton::OnMove() {
    if (m_pWndCombo != nullptr && m_pWndCombo->GetSafeHwnd() != nullptr)
        AdjustRect();
}

// The bar sets the stretched width; the windows follow it.
void CQMXPToolbarComboBoxButton::OnSize(int iSize) {
    m_iWidth = iSize;
    m_rect.right = m_rect.left + m_iWidth;
    AdjustRect();
}

HWND CQMXPToolbarComboBoxButton::GetHwnd() { return m_pWndCombo != nullptr ? m_pWndCombo->GetSafeHwnd() : nullptr; }

BOOL CQMXPToolbarComboBoxButton::OnClick(CWnd* pWnd, BOOL) {
    // With no window, or down a vertical bar, the click is left to the bar as a plain button's.
    if (m_pWndCombo == nullptr || m_pWndCombo->GetSafeHwnd() == nullptr || !m_bHorz)
        return FALSE;
    if (m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr)
        m_pWndEdit->SetFocus();
    else
        m_pWndCombo->SetFocus();
    // Opens the list and reports the click as handled.
    m_pWndCombo->ShowDropDown(TRUE);
    if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr)
        pWnd->InvalidateRect(&m_rectCombo);
    return TRUE;
}

BOOL CQMXPToolbarComboBoxButton::OnCommandNotify(UINT uiNotifyCode) {
    if (m_pWndCombo == nullptr || m_pWndCombo->GetSafeHwnd() == nullptr)
        return FALSE;
    // Every notification repaints the combo's part of the bar.
    CWnd* pWndBar = m_pWndCombo->GetParent();
    if (pWndBar != nullptr)
        pWndBar->InvalidateRect(&m_rectCombo);
    // Code 0 always lets the command through.
    if (uiNotifyCode == 0)
        return TRUE;
    switch (uiNotifyCode) {
    case CBN_SELCHANGE: {
        // While the user browses, only the edit shows the item; the selection is committed by
        // CBN_SELENDOK.
        const int iSel = m_pWndCombo->GetCurSel();
        if (m_pWndEdit != nullptr && iSel >= 0) {
            CString strItem;
            m_pWndCombo->GetLBText(iSel, strItem);
            m_pWndEdit->SetWindowText(strItem);
        }
        return TRUE;
    }
    // Focus is moved on to the edit window when one exists.
    case CBN_SETFOCUS:
        if (m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr)
            m_pWndEdit->SetFocus();
        return TRUE;
    case CBN_KILLFOCUS:
    case CBN_EDITUPDATE:
        return TRUE;
    case CBN_EDITCHANGE:
        // A list without an edit part has no typed text of its own.
        if (IsEditableStyle(m_dwStyle))
            m_pWndCombo->GetWindowText(m_strEdit);
        ForEachOther([this](CQMXPToolbarComboBoxButton& other) {
            other.m_strEdit = m_strEdit;
            if (other.m_pWndCombo != nullptr && other.m_pWndCombo->GetSafeHwnd() != nullptr)
                other.m_pWndCombo->SetWindowText(m_strEdit);
            if (other.m_pWndEdit != nullptr && other.m_pWndEdit->GetSafeHwnd() != nullptr)
                other.m_pWndEdit->SetWindowText(m_strEdit);
        });
        return TRUE;
    // Commits the window's selection and its text. The others take it without notification, since
    // a notifying SelectItem would call back here and spread it again.
    case CBN_SELENDOK: {
        m_iSelIndex = m_pWndCombo->GetCurSel();
        const LPCWSTR lpszItem = GetItem(m_iSelIndex);
        m_strEdit = lpszItem != nullptr ? lpszItem : L"";
        if (m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr)
            m_pWndEdit->SetWindowText(m_strEdit);
        const int iSel = m_iSelIndex;
        ForEachOther([iSel](CQMXPToolbarComboBoxButton& other) { other.SelectItem(iSel, FALSE); });
        if (m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr)
            m_pWndEdit->SetFocus();
        return TRUE;
    }
    default:
        // Unknown codes stop the command.
        return FALSE;
    }
}

void CQMXPToolbarComboBoxButton::OnAddToCustomizePage() {
    CQMXPToolbarComboBoxButton* pFirst = nullptr;
    // Copies the first other button of the command, so the page's copy carries the same items and
    // selection.
    ForEachOther([&pFirst](CQMXPToolbarComboBoxButton& other) {
        if (pFirst == nullptr)
            pFirst = &other;
    });
    if (pFirst != nullptr)
        AssignFrom(*pFirst);
}

HBRUSH CQMXPToolbarComboBoxButton::OnCtlColor(CDC* pDC, UINT) {
    // The box uses the system window colours, not the visual manager's.
    pDC->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    pDC->SetBkColor(::GetSysColor(COLOR_WINDOW));
    return ::GetSysColorBrush(COLOR_WINDOW);
}

void CQMXPToolbarComboBoxButton::OnShow(BOOL bShow) {
    if (m_pWndCombo == nullptr || m_pWndCombo->GetSafeHwnd() == nullptr)
        return;
    const BOOL bEdit = m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr;
    // When shown on a horizontal bar, only the edit window becomes visible.
    if (bShow && m_bHorz) {
        OnMove();
        m_pWndCombo->ShowWindow(SW_HIDE);
        if (bEdit)
            m_pWndEdit->ShowWindow(SW_SHOWNOACTIVATE);
    } else {
        m_pWndCombo->ShowWindow(SW_HIDE);
        if (bEdit)
            m_pWndEdit->ShowWindow(SW_HIDE);
    }
}

void CQMXPToolbarComboBoxButton::SetStyle(UINT nStyle) {
    CQMXPToolbarButton::SetStyle(nStyle);
    const BOOL bDisabled = (nStyle & TBBS_DISABLED) != 0;
    // In customise mode a button must also be permitted to be enabled. The windows repaint at
    // once.
    const BOOL bEnable = CQMXPToolBar::m_bCustomizeMode ? (IsPermitted() && !bDisabled) : !bDisabled;
    const UINT nRedraw = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;
    for (CWnd* pWnd : {static_cast<CWnd*>(m_pWndCombo), static_cast<CWnd*>(m_pWndEdit)}) {
        if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr) {
            pWnd->EnableWindow(bEnable);
            pWnd->RedrawWindow(nullptr, nullptr, nRedraw);
        }
    }
}

void CQMXPToolbarComboBoxButton::EnableWindow(BOOL bEnable) {
    // Applies to whichever windows exist.
    for (CWnd* pWnd : {static_cast<CWnd*>(m_pWndCombo), static_cast<CWnd*>(m_pWndEdit)}) {
        if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr)
            pWnd->EnableWindow(bEnable);
    }
}

BOOL CQMXPToolbarComboBoxButton::IsWindowVisible() {
    // Visible when either window is.
    for (CWnd* pWnd : {static_cast<CWnd*>(m_pWndCombo), static_cast<CWnd*>(m_pWndEdit)}) {
        if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr && (pWnd->GetStyle() & WS_VISIBLE))
            return TRUE;
    }
    return FALSE;
}

BOOL CQMXPToolbarComboBoxButton::IsOwnerOf(HWND hwnd) {
    if (hwnd == nullptr)
        return FALSE;
    for (CWnd* pWnd : {static_cast<CWnd*>(m_pWndCombo), static_cast<CWnd*>(m_pWndEdit)}) {
        HWND hwndOwn = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
        // Includes the combo's own child windows, such as its built-in edit or list.
        if (hwndOwn != nullptr && (hwndOwn == hwnd || ::IsChild(hwndOwn, hwnd)))
            return TRUE;
    }
    return FALSE;
}

BOOL CQMXPToolbarComboBoxButton::HasFocus() const {
    if (m_pWndCombo == nullptr || m_pWndCombo->GetSafeHwnd() == nullptr)
        return FALSE;
    // An open list counts as focus.
    if (m_pWndCombo->GetDroppedState())
        return TRUE;
    HWND hwndFocus = ::GetFocus();
    if (hwndFocus == nullptr)
        return FALSE;
    HWND hwndCombo = m_pWndCombo->GetSafeHwnd();
    return hwndFocus == hwndCombo || ::IsChild(hwndCombo, hwndFocus) ||
           (m_pWndEdit != nullptr && hwndFocus == m_pWndEdit->GetSafeHwnd());
}

int CQMXPToolbarComboBoxButton::AddItem(LPCWSTR lpszItem, DWORD_PTR dwData) {
    // A null text is stored and shown as empty. The result is the list position, which a sorting
    // combo's window may not share.
    m_lstItems.AddTail(lpszItem != nullptr ? lpszItem : L"");
    m_lstItemData.AddTail(dwData);
    if (m_pWndCombo != nullptr && m_pWndCombo->GetSafeHwnd() != nullptr) {
        const int iItem = m_pWndCombo->AddString(lpszItem != nullptr ? lpszItem : L"");
        if (iItem >= 0)
            m_pWndCombo->SetItemData(iItem, dwData);
    }
    return GetCount() - 1;
}

// Clears the stored state first; the window is emptied only if it exists.
void CQMXPToolbarComboBoxButton::RemoveAllItems() {
    m_lstItems.RemoveAll();
    OnClearItemData();
    m_lstItemData.RemoveAll();
    m_iSelIndex = -1;
    if (m_pWndCombo != nullptr && m_pWndCombo->GetSafeHwnd() != nullptr)
        m_pWndCombo->ResetContent();
}

LPCWSTR CQMXPToolbarComboBoxButton::GetItem(int iIndex) const {
    // -1 means the current selection. Out of range gives nullptr; lookup walks the list.
    if (iIndex == -1)
        iIndex = m_iSelIndex;
    if (iIndex < 0 || iIndex >= GetCount())
        return nullptr;
    return m_lstItems.GetAt(m_lstItems.FindIndex(iIndex));
}

DWORD_PTR CQMXPToolbarComboBoxButton::GetItemData(int iIndex) const {
    // -1 takes the window's current selection when there is a window, else the stored one.
    if (iIndex == -1)
        iIndex = m_pWndCombo != nullptr && m_pWndCombo->GetSafeHwnd() != nullptr ? m_pWndCombo->GetCurSel()
                                                                                    : m_iSelIndex;
    if (iIndex < 0 || iIndex >= GetCount())
        return 0;
    // Uses the window's data while the index is within its items, else the stored list's. A bad
    // index gives 0.
    if (m_pWndCombo != nullptr && m_pWndCombo->GetSafeHwnd() != nullptr && iIndex < m_pWndCombo->GetCount())
        return m_pWndCombo->GetItemData(iIndex);
    return m_lstItemData.GetAt(m_lstItemData.FindIndex(iIndex));
}

BOOL CQMXPToolbarComboBoxButton::SelectItem(int iIndex, BOOL bNotify) {
    // -1 is accepted and clears the selection.
    if (iIndex < -1 || iIndex >= GetCount())
        return FALSE;
    // Stored state changes first, so a button without a window still reports TRUE.
    m_iSelIndex = iIndex;
    const LPCWSTR lpszItem = GetItem(iIndex);
    m_strEdit = lpszItem != nullptr ? lpszItem : L"";
    if (m_pWndCombo == nullptr || m_pWndCombo->GetSafeHwnd() == nullptr)
        return TRUE;
    // The edit text is rewritten only when it differs.
    if (m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr) {
        CString strShown;
        m_pWndEdit->GetWindowText(strShown);
        if (strShown != m_strEdit)
            m_pWndEdit->SetWindowText(m_strEdit);
    }
    if (m_pWndCombo->GetCurSel() != iIndex) {
        // -1 clears the selection, which the window answers with CB_ERR.
        if (m_pWndCombo->SetCurSel(iIndex) == CB_ERR && iIndex >= 0)
            return FALSE;
        // Notifies only when the window's selection actually changed.
        if (bNotify)
            OnCommandNotify(CBN_SELENDOK);
    }
    return TRUE;
}

BOOL CQMXPToolbarComboBoxButton::SelectItem(LPCWSTR lpszText, BOOL bNotify) {
    // Selects the first item equal to the text, comparing case-sensitively.
    int iIndex = 0;
    for (POSITION pos = m_lstItems.GetHeadPosition(); pos != nullptr; ++iIndex) {
        if (m_lstItems.GetNext(pos) == lpszText)
            return SelectItem(iIndex, bNotify);
    }
    return FALSE;
}

// A null text counts as empty. An item's text selects that item; any other text becomes free edit
// text.
BOOL CQMXPToolbarComboBoxButton::SetText(LPCWSTR lpszText, BOOL bNotify) {
    if (lpszText == nullptr)
        lpszText = L"";
    if (SelectItem(lpszText, bNotify))
        return TRUE;
    // A typed text is no item: nothing stays selected.
    m_iSelIndex = -1;
    m_strEdit = lpszText;
    if (m_pWndCombo != nullptr && m_pWndCombo->GetSafeHwnd() != nullptr) {
        m_pWndCombo->SetCurSel(-1);
        m_pWndCombo->SetWindowText(m_strEdit);
        // The notification runs only with a window. It copies the text to the other buttons of the
        // command.
        if (bNotify)
            OnCommandNotify(CBN_EDITCHANGE);
    }
    if (m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr)
        m_pWndEdit->SetWindowText(m_strEdit);
    return TRUE;
}

void CQMXPToolbarComboBoxButton::SetHotEdit(BOOL bHot) {
    // Repaints only on a change, and at once.
    if (m_bIsHotEdit == bHot)
        return;
    m_bIsHotEdit = bHot;
    CWnd* pWndBar = m_pWndCombo != nullptr ? m_pWndCombo->GetParent() : nullptr;
    if (pWndBar != nullptr) {
        pWndBar->InvalidateRect(&m_rectCombo);
        pWndBar->UpdateWindow();
    }
}

// Returns the first combo button of the command in the bars' order. With bIsFocus, only one that
// has focus qualifies; if none does, the result is nullptr.
CQMXPToolbarComboBoxButton* CQMXPToolbarComboBoxButton::GetByCmd(UINT uiCmd, BOOL bIsFocus) {
    CObList listButtons;
    CQMXPToolBar::CollectButtonsByCommand(uiCmd, listButtons);
    for (POSITION pos = listButtons.GetHeadPosition(); pos != nullptr;) {
        auto* pCombo = DYNAMIC_DOWNCAST(CQMXPToolbarComboBoxButton, listButtons.GetNext(pos));
        if (pCombo != nullptr && (!bIsFocus || pCombo->HasFocus()))
            return pCombo;
    }
    return nullptr;
}

int CQMXPToolbarComboBoxButton::GetCurSelForCommand(UINT uiCmd) {
    CQMXPToolbarComboBoxButton* pCombo = GetByCmd(uiCmd);
    // -1 when no bar holds a combo button of the command.
    return pCombo != nullptr ? pCombo->GetCurSel() : -1;
}

DWORD_PTR CQMXPToolbarComboBoxButton::GetItemDataForCommand(UINT uiCmd, int iIndex) {
    CQMXPToolbarComboBoxButton* pCombo = GetByCmd(uiCmd);
    // No button gives all bits set, unlike the 0 that GetItemData returns for a bad index.
    return pCombo != nullptr ? pCombo->GetItemData(iIndex) : static_cast<DWORD_PTR>(-1);
}

BOOL CQMXPToolbarComboBoxButton::SetTextForCommand(UINT uiCmd, LPCWSTR lpszText, BOOL bNotify) {
    CQMXPToolbarComboBoxButton* pCombo = GetByCmd(uiCmd);
    // FALSE when no button exists.
    return pCombo != nullptr && pCombo->SetText(lpszText, bNotify);
}

BOOL CQMXPToolbarComboBoxButton::GetTextForCommand(UINT uiCmd, CString& strText) {
    CQMXPToolbarComboBoxButton* pCombo = GetByCmd(uiCmd);
    if (pCombo == nullptr)
        return FALSE;
    // Reads the stored edit text, not the window's.
    strText = pCombo->m_strEdit;
    return TRUE;
}
