/*
 * Hosts a Win32 edit control on a toolbar button so the user can type into it. The button keeps
 * the last known text in m_strContents, which survives while no edit window exists.
 * OnParentChanged creates the edit on its bar, and DestroyEdit removes it. OnCalcSize, OnMove and
 * OnSize keep the edit lined up with m_rect. OnCommandNotify copies typed text to every other
 * edit-box button with the same command id. The m_bChangingText flag marks text that is set from
 * code.
 */
#include "docking/toolbars/QMXPToolbarEditBoxButton.h"

#include "docking/toolbars/QMXPGlobalData.h"
#include "docking/toolbars/QMXPToolBar.h"
#include "docking/toolbars/QMXPVisualManager.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/DC.h"

#include <algorithm>

IMPLEMENT_SERIAL(CQMXPToolbarEditBoxButton, CQMXPToolbarButton, VERSIONABLE_SCHEMA | 1)

namespace {
constexpr DWORD kEditWindowStyle = WS_CHILD | WS_VISIBLE;
// A command list shows at least this much of the edit's picture.
constexpr int kMinListEdit = 8;
}  // namespace

// The default form adds ES_AUTOHSCROLL so typing can run past the visible width. Both constructors
// always OR in WS_CHILD | WS_VISIBLE.
CQMXPToolbarEditBoxButton::CQMXPToolbarEditBoxButton()
    : m_dwStyle(kEditWindowStyle | ES_AUTOHSCROLL),
      m_pWndEdit(nullptr),
      m_bChangingText(FALSE),
      m_iWidth(kDefaultBoxWidth),
      m_bHorzEdit(TRUE),
      m_bIsHotEdit(FALSE) {}

// A width of 0 falls back to kDefaultBoxWidth. The caller's style bits are kept, and the child and
// visible bits are added to them.
CQMXPToolbarEditBoxButton::CQMXPToolbarEditBoxButton(UINT uiID, int iImage, DWORD dwStyle, int iWidth)
    : CQMXPToolbarButton(uiID, iImage),
      m_dwStyle(dwStyle | kEditWindowStyle),
      m_pWndEdit(nullptr),
      m_bChangingText(FALSE),
      m_iWidth(iWidth == 0 ? kDefaultBoxWidth : iWidth),
      m_bHorzEdit(TRUE),
      m_bIsHotEdit(FALSE) {}

CQMXPToolbarEditBoxButton::~CQMXPToolbarEditBoxButton() { DestroyEdit(); }

// Destroys the window before deleting the wrapper object. It then resets the pointer so that a
// second call, for example from the destructor after OnParentChanged, does nothing.
void CQMXPToolbarEditBoxButton::DestroyEdit() {
    if (m_pWndEdit == nullptr)
        return;
    m_pWndEdit->DestroyWindow();
    delete m_pWndEdit;
    m_pWndEdit = nullptr;
}

// The edit is as tall as one line of the global UI text, not the button, so OnMove centres it
// inside the taller button.
int CQMXPToolbarEditBoxButton::EditHeight() { return globalData.textHeight; }

BOOL CQMXPToolbarEditBoxButton::HasVisibleEdit() const {
    return m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr && (m_pWndEdit->GetStyle() & WS_VISIBLE);
}

// On load, m_rect.right is rebuilt from the stored width. m_strContents is emptied first so that
// SetContents, which skips text equal to the cached string, still pushes any non-empty loaded text
// into a live edit.
void CQMXPToolbarEditBoxButton::Serialize(CArchive& ar) {
    CQMXPToolbarButton::Serialize(ar);
    if (ar.IsStoring()) {
        // The edit holds what was typed last; a button on no bar keeps its
        // contents (writing none would lose them).
        if (m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr)
            m_pWndEdit->GetWindowText(m_strContents);
        ar << m_iWidth << static_cast<DWORD>(m_dwStyle) << m_strContents;
        return;
    }
    CString strContents;
    ar >> m_iWidth >> m_dwStyle >> strContents;
    m_rect.right = m_rect.left + m_iWidth;
    m_strContents.Empty();
    SetContents(strContents);
}

// Copies only the edit-box fields, and only when src is an edit-box button too. Otherwise just the
// base part is copied.
void CQMXPToolbarEditBoxButton::AssignFrom(const CQMXPToolbarButton& src) {
    CQMXPToolbarButton::AssignFrom(src);
    const auto* pSrc = DYNAMIC_DOWNCAST(CQMXPToolbarEditBoxButton, const_cast<CQMXPToolbarButton*>(&src));
    if (pSrc == nullptr)
        return;
    m_dwStyle = pSrc->m_dwStyle;
    m_iWidth = pSrc->m_iWidth;
    m_strContents = pSrc->m_strContents;
}

// On a vertical bar the edit is hidden and the base button size is used. On a horizontal bar the
// width is m_iWidth and the height grows by any wrapped text shown below. For example, width 150,
// default height 22 and text measuring 13 give 150 x 35.
SIZE CQMXPToolbarEditBoxButton::OnCalcSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz) {
    m_bHorzEdit = bHorz;
    const BOOL bWindow = m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr;
    if (!bHorz) {
        if (bWindow)
            m_pWndEdit->ShowWindow(SW_HIDE);
        m_sizeText = CSize(0, 0);
        return CQMXPToolbarButton::OnCalcSize(pDC, sizeDefault, bHorz);
    }
    if (bWindow && !m_bIsHidden)
        m_pWndEdit->ShowWindow(SW_SHOWNOACTIVATE);
    m_sizeText = CSize(0, 0);
    if (m_bTextBelow && !m_strText.IsEmpty()) {
        CRect rectText(0, 0, m_iWidth, sizeDefault.cy);
        pDC->DrawText(m_strText, &rectText, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
        m_sizeText = rectText.Size();
    }
    return CSize(m_iWidth, sizeDefault.cy + m_sizeText.cy);
}

// Reports TRUE only while the edit window exists and is visible.
BOOL CQMXPToolbarEditBoxButton::OnClick(CWnd*, BOOL) { return HasVisibleEdit(); }

// If the edit already lives on the new parent nothing changes. Otherwise its text is saved, the
// window is destroyed and, when the new parent has a window, rebuilt there.
void CQMXPToolbarEditBoxButton::OnParentChanged(CWnd* pWndParent) {
    CQMXPToolbarButton::OnParentChanged(pWndParent);
    if (m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr) {
        if (pWndParent != nullptr && ::GetParent(m_pWndEdit->GetSafeHwnd()) == pWndParent->GetSafeHwnd())
            return;
        m_pWndEdit->GetWindowText(m_strContents);
    }
    DestroyEdit();
    if (pWndParent == nullptr || pWndParent->GetSafeHwnd() == nullptr)
        return;

    // The first placement is m_rect inset by 3 horizontally and 1 vertically, one text line tall.
    // OnMove then corrects it.
    CRect rect = m_rect;
    rect.DeflateRect(3, 1);
    rect.bottom = rect.top + EditHeight();
    m_pWndEdit = CreateEdit(pWndParent, rect);
    if (m_pWndEdit == nullptr)
        return;
    OnMove();
    m_pWndEdit->SetFont(&globalData.fontRegular);

    // An empty new edit receives the cached text, with m_bChangingText set so OnCommandNotify
    // treats it as a change from code. If the new edit already has text, that text replaces the
    // cache.
    if (m_pWndEdit->GetWindowTextLength() == 0) {
        m_bChangingText = TRUE;
        m_pWndEdit->SetWindowText(m_strContents);
        m_bChangingText = FALSE;
    } else {
        m_pWndEdit->GetWindowText(m_strContents);
    }
}

// Returns nullptr and frees the wrapper if window creation fails. The control id is the button's
// command id.
CQMXPToolbarEditCtrl* CQMXPToolbarEditBoxButton::CreateEdit(CWnd* pWndParent, const CRect& rect) {
    auto* pWndEdit = new CQMXPToolbarEditCtrl(*this);
    if (!pWndEdit->Create(m_dwStyle, rect, pWndParent, m_nID)) {
        delete pWndEdit;
        return nullptr;
    }
    return pWndEdit;
}

// Centres the edit in the space above any text below. For example, height 35, text 13 and edit 16
// give an offset of (35-13-16)/2 = 3. A negative result is clamped to 0. Leaves 3 pixels on each
// side and clears the selection.
void CQMXPToolbarEditBoxButton::OnMove() {
    if (!HasVisibleEdit())
        return;
    const int nEditHeight = EditHeight();
    const int nOffset = std::max(0, (m_rect.Height() - static_cast<int>(m_sizeText.cy) - nEditHeight) / 2);
    m_pWndEdit->SetWindowPos(nullptr, m_rect.left + 3, m_rect.top + nOffset, m_rect.Width() - 6, nEditHeight,
                             SWP_NOZORDER | SWP_NOACTIVATE);
    m_pWndEdit->SetSel(-1, 0);
}

// A resize from the bar changes both the stored width and the live rectangle, then moves the edit
// to fit.
void CQMXPToolbarEditBoxButton::OnSize(int iSize) {
    m_iWidth = iSize;
    m_rect.right = m_rect.left + m_iWidth;
    OnMove();
}

HWND CQMXPToolbarEditBoxButton::GetHwnd() { return m_pWndEdit != nullptr ? m_pWndEdit->GetSafeHwnd() : nullptr; }

// Reacts only to EN_CHANGE. Each peer's SetContents ignores text equal to its own cache, and this
// button's cache is already updated, so a change echoed back ends there. Returns FALSE for changes
// made from code.
BOOL CQMXPToolbarEditBoxButton::OnCommandNotify(UINT uiNotifyCode) {
    if (uiNotifyCode != EN_CHANGE || m_pWndEdit == nullptr || m_pWndEdit->GetSafeHwnd() == nullptr)
        return FALSE;
    m_pWndEdit->GetWindowText(m_strContents);
    CObList listButtons;
    CQMXPToolBar::CollectButtonsByCommand(m_nID, listButtons);
    for (POSITION pos = listButtons.GetHeadPosition(); pos != nullptr;) {
        auto* pOther = DYNAMIC_DOWNCAST(CQMXPToolbarEditBoxButton, listButtons.GetNext(pos));
        if (pOther != nullptr && pOther != this)
            pOther->SetContents(m_strContents);
    }
    return !m_bChangingText;
}

// Takes width, style and text from the first other edit-box button with this command, so the
// customize copy matches one already on a bar.
void CQMXPToolbarEditBoxButton::OnAddToCustomizePage() {
    CObList listButtons;
    CQMXPToolBar::CollectButtonsByCommand(m_nID, listButtons);
    for (POSITION pos = listButtons.GetHeadPosition(); pos != nullptr;) {
        auto* pOther = DYNAMIC_DOWNCAST(CQMXPToolbarEditBoxButton, listButtons.GetNext(pos));
        if (pOther != nullptr && pOther != this) {
            AssignFrom(*pOther);
            return;
        }
    }
}

// Paints the edit with the system window text and background colours, whatever the bar's look.
HBRUSH CQMXPToolbarEditBoxButton::OnCtlColor(CDC* pDC, UINT) {
    pDC->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    pDC->SetBkColor(::GetSysColor(COLOR_WINDOW));
    return ::GetSysColorBrush(COLOR_WINDOW);
}

// No button border is drawn while the visible edit supplies its own.
BOOL CQMXPToolbarEditBoxButton::HasBorder() const { return !HasVisibleEdit(); }

void CQMXPToolbarEditBoxButton::OnDraw(CDC* pDC, const CRect& rect, CQMXPToolBarImages* pImages, BOOL bHorz,
                                       BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder,
                                       BOOL bGrayDisabledButtons) {
    if (!HasVisibleEdit()) {
        CQMXPToolbarButton::OnDraw(pDC, rect, pImages, bHorz, bCustomizeMode, bHighlight, bDrawBorder,
                                   bGrayDisabledButtons);
        return;
    }
    // In customize mode a button that is not permitted is drawn disabled, as is one with
    // TBBS_DISABLED.
    const BOOL bDisabled = (bCustomizeMode && !IsPermitted()) || (m_nStyle & TBBS_DISABLED);
    CRect rectEdit;
    // The edit's screen rectangle is mapped to the bar's client area and grown by one pixel, so
    // the border surrounds the control.
    m_pWndEdit->GetWindowRect(&rectEdit);
    m_pWndEdit->GetParent()->ScreenToClient(&rectEdit);
    rectEdit.InflateRect(1, 1);
    // Without the Office-style look the border is always drawn highlighted. With it, only while
    // the edit is hot.
    const BOOL bHighlighted = globalData.bIsOfficeStyleLook ? m_bIsHotEdit : TRUE;
    CQMXPVisualManager::GetInstance()->OnDrawEditBorder(pDC, rectEdit, bDisabled, bHighlighted, this);

    if (m_bTextBelow && bHorz && !m_strText.IsEmpty()) {
        // Disabled wins over highlight when the colour is chosen. The text fills from the edit's
        // bottom to the button's bottom.
        COLORREF clrText = globalData.clrBtnText;
        if (bDisabled)
            clrText = globalData.clrGrayedText;
        else if (bHighlight)
            clrText = CQMXPToolBar::GetHotTextColor();
        const COLORREF clrOld = pDC->SetTextColor(clrText);
        CRect rectText(rect.left, rectEdit.bottom, rect.right, rect.bottom);
        pDC->DrawText(m_strText, &rectText, DT_CENTER | DT_WORDBREAK);
        pDC->SetTextColor(clrOld);
    }
}

int CQMXPToolbarEditBoxButton::OnDrawInList(CDC* pDC, CRect rect, CQMXPToolBarImages* pImages, BOOL bSelected,
                                            BOOL bDrawImage) {
    const int nTextWidth = CQMXPToolbarButton::OnDrawInList(pDC, rect, pImages, bSelected, bDrawImage);
    CRect rectEdit = rect;
    // The edit picture starts after the label, but at least kMinListEdit from the right edge. For
    // example, a rect of 0..100 with label width 96 gives min(96, 92) = 92.
    rectEdit.left = std::min<int>(rect.left + nTextWidth, rect.right - kMinListEdit);
    rectEdit.DeflateRect(2, 3);
    pDC->FillSolidRect(&rectEdit, ::GetSysColor(COLOR_WINDOW));
    pDC->DrawEdge(&rectEdit, EDGE_SUNKEN, BF_RECT);
    return rect.Width();
}

// Showing also re-runs OnMove, because the button may have moved while hidden.
void CQMXPToolbarEditBoxButton::OnShow(BOOL bShow) {
    if (m_pWndEdit == nullptr || m_pWndEdit->GetSafeHwnd() == nullptr)
        return;
    if (bShow) {
        m_pWndEdit->ShowWindow(SW_SHOWNOACTIVATE);
        OnMove();
    } else {
        m_pWndEdit->ShowWindow(SW_HIDE);
    }
}

CRect CQMXPToolbarEditBoxButton::GetRect() const {
    if (!m_bTextBelow || !m_bHorzEdit || m_strText.IsEmpty())
        return m_rect;
    // As wide as the text below, centred on the button, over its whole height.
    CRect rect = m_rect;
    // For example, m_rect 10..160 has centre 85, and text 60 wide gives 55..115.
    const int nCentre = rect.CenterPoint().x;
    rect.left = nCentre - m_sizeText.cx / 2;
    rect.right = rect.left + m_sizeText.cx;
    return rect;
}

void CQMXPToolbarEditBoxButton::SetStyle(UINT nStyle) {
    CQMXPToolbarButton::SetStyle(nStyle);
    if (m_pWndEdit == nullptr || m_pWndEdit->GetSafeHwnd() == nullptr)
        return;
    const BOOL bDisabled = (nStyle & TBBS_DISABLED) != 0;
    // In customize mode the edit is enabled only if the button is permitted and not disabled.
    m_pWndEdit->EnableWindow(CQMXPToolBar::m_bCustomizeMode ? (IsPermitted() && !bDisabled) : !bDisabled);
}

// A null hwnd never matches, even when no edit exists.
BOOL CQMXPToolbarEditBoxButton::IsOwnerOf(HWND hwnd) {
    return hwnd != nullptr && m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() == hwnd;
}

// The cache is updated even with no window. The flag marks the resulting EN_CHANGE as coming from
// code.
void CQMXPToolbarEditBoxButton::SetContents(const CString& strContents) {
    if (strContents == m_strContents)
        return;
    m_strContents = strContents;
    if (m_pWndEdit == nullptr || m_pWndEdit->GetSafeHwnd() == nullptr)
        return;
    m_bChangingText = TRUE;
    m_pWndEdit->SetWindowText(m_strContents);
    m_bChangingText = FALSE;
}

// Repaints the button area only when the hot state really changes. The bar is reached through the
// edit, so nothing is painted without one.
void CQMXPToolbarEditBoxButton::SetHotEdit(BOOL bHot) {
    if (m_bIsHotEdit == bHot)
        return;
    m_bIsHotEdit = bHot;
    CWnd* pBar = m_pWndEdit != nullptr ? m_pWndEdit->GetParent() : nullptr;
    if (pBar != nullptr) {
        pBar->InvalidateRect(&m_rect);
        pBar->UpdateWindow();
    }
}
