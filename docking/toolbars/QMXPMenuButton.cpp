/*
 * A push button that drops a popup menu below itself, or to its right when m_bRightArrow is set,
 * and draws an arrow glyph in a strip at its right edge. A left press, Space or Down opens the
 * menu through OnShowMenu. The library's context-menu manager tracks the menu unless m_bOSMenu is
 * set or there is no manager. A chosen command is stored in m_nMenuResult and reported to the
 * parent as BN_CLICKED. While the menu is open the button can stay drawn pressed, and a mouse
 * release or a loss of focus during that time skips the base button's handling.
 */
#include "docking/toolbars/QMXPMenuButton.h"

#include "docking/frames/QMXPContextMenuManager.h"
#include "docking/toolbars/QMXPMenuGlyphs.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/UserWait.h"

IMPLEMENT_DYNCREATE(CQMXPMenuButton, CQMXPButton)

namespace {

// Width in pixels kept beside the arrow glyph when OnDraw splits the button.
constexpr int kArrowStrip = 10;

}  // namespace

BEGIN_MESSAGE_MAP(CQMXPMenuButton, CQMXPButton)
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_GETDLGCODE()
    ON_WM_LBUTTONUP()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CQMXPMenuButton::CQMXPMenuButton()
    : m_bRightArrow(FALSE),
      m_hMenu(nullptr),
      m_nMenuResult(0),
      m_bStayPressed(TRUE),
      m_bOSMenu(FALSE),
      m_bMenuIsActive(FALSE) {}

CQMXPMenuButton::~CQMXPMenuButton() = default;

// The base size is only computed, then widened by the glyph width: for example, a 60-pixel base
// with a 9-pixel glyph gives 69. The window is resized only when bCalcOnly is FALSE.
CSize CQMXPMenuButton::SizeToContent(BOOL bCalcOnly) {
    CSize size = CQMXPButton::SizeToContent(TRUE);
    size.cx += CQMXPMenuGlyphs::GetSize().cx;
    if (!bCalcOnly)
        SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return size;
}

void CQMXPMenuButton::OnDraw(CDC* pDC, const CRect& rect, UINT uiState) {
    const CSize sizeGlyph = CQMXPMenuGlyphs::GetSize();
    CRect rectParent = rect;
    // With a 100-pixel rect and a 9-pixel glyph, the base draws in 0 to 81 and the arrow takes 81
    // to 100.
    rectParent.right -= sizeGlyph.cx + kArrowStrip;
    CQMXPButton::OnDraw(pDC, rectParent, uiState);
    const CRect rectArrow(rectParent.right, rect.top, rect.right, rect.bottom);
    CQMXPMenuGlyphs::DrawCentered(pDC, m_bRightArrow ? CQMXPMenuGlyphs::IdArowRightTab : CQMXPMenuGlyphs::IdArowDownLarge,
                                  rectArrow, (uiState & ODS_DISABLED) ? CQMXPMenuGlyphs::ImageGray : CQMXPMenuGlyphs::ImageBlack);
}

void CQMXPMenuButton::OnShowMenu() {
    // m_bMenuIsActive keeps the menu from opening again while it is being tracked.
    if (m_hMenu == nullptr || m_bMenuIsActive)
        return;
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    // A right arrow opens the menu at the button's top-right corner, otherwise at its bottom-left.
    const int x = m_bRightArrow ? rectWindow.right : rectWindow.left;
    const int y = m_bRightArrow ? rectWindow.top : rectWindow.bottom;
    if (m_bStayPressed) {
        m_bPushed = TRUE;
        m_bHighlighted = TRUE;
    }
    m_bMenuIsActive = TRUE;
    Repaint();
    // The library's context-menu manager tracks the menu; the system does
    // when the button asks for its menu or the program has no manager.
    SetFocus();
    CUserWait wait;
    const int nResult =
        !m_bOSMenu && qmxContextMenuManager != nullptr
            ? static_cast<int>(qmxContextMenuManager->TrackPopupMenu(m_hMenu, x, y, this))
            : ::TrackPopupMenu(m_hMenu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, x, y, 0, m_hWnd,
                               nullptr);
    // A dismissed menu leaves m_nMenuResult at its previous value.
    if (nResult != 0) {
        m_nMenuResult = nResult;
        CWnd* pParent = GetParent();
        if (pParent != nullptr)
            pParent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
    }
    m_bPushed = FALSE;
    m_bHighlighted = FALSE;
    m_bMenuIsActive = FALSE;
    Repaint();
    if (m_bCaptured) {
        ::ReleaseCapture();
        m_bCaptured = FALSE;
    }
}

// Down reaches this handler because OnGetDlgCode asks for arrow keys.
void CQMXPMenuButton::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_SPACE || nChar == VK_DOWN) {
        OnShowMenu();
        return;
    }
    CQMXPButton::OnKeyDown(nChar, nRepCnt, nFlags);
}

// The base press handling is skipped; the press only takes focus and opens the menu.
void CQMXPMenuButton::OnLButtonDown(UINT, CPoint) {
    SetFocus();
    OnShowMenu();
}

// Without DLGC_WANTARROWS a dialog would use the arrow keys to move focus.
UINT CQMXPMenuButton::OnGetDlgCode() { return DLGC_WANTARROWS; }

// Returns TRUE, having handled the message, only while the menu is open and the button stays
// pressed; Default() then runs the window's default handling instead of the base class's.
BOOL CQMXPMenuButton::EndPressWhileMenuShows() {
    if (!m_bStayPressed || !m_bMenuIsActive)
        return FALSE;
    // The press that opened the menu is no click.
    m_bClickiedInside = FALSE;
    Default();
    if (m_bCaptured) {
        ::ReleaseCapture();
        m_bCaptured = FALSE;
    }
    return TRUE;
}

void CQMXPMenuButton::OnLButtonUp(UINT nFlags, CPoint point) {
    if (!EndPressWhileMenuShows())
        CQMXPButton::OnLButtonUp(nFlags, point);
}

void CQMXPMenuButton::OnKillFocus(CWnd* pNewWnd) {
    if (!EndPressWhileMenuShows())
        CQMXPButton::OnKillFocus(pNewWnd);
}
