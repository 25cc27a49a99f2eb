// A menu button's sub-items, its menu handles both ways, its popup's
// opening and closing, and its record.
#include "docking/toolbars/QMXPToolbarMenuButton.h"

#include "docking/frames/QMXPTearOffManager.h"
#include "docking/frames/QMXPWorkspace.h"
#include "docking/toolbars/QMXPCommandManager.h"
#include "docking/toolbars/QMXPGlobalData.h"
#include "docking/toolbars/QMXPMenuBar.h"
#include "docking/toolbars/QMXPMenuGlyphs.h"
#include "docking/toolbars/QMXPPopupMenu.h"
#include "docking/toolbars/QMXPPopupMenuBar.h"
#include "docking/toolbars/QMXPToolBar.h"
#include "docking/toolbars/QMXPVisualManager.h"
#include "platform/classlib/Archive.h"

IMPLEMENT_SERIAL(CQMXPToolbarMenuButton, CQMXPToolbarButton, VERSIONABLE_SCHEMA | 1)

namespace {

// Bit kept in a sub-item's m_nStyle. BuildFromMenuHandle sets it from MF_MENUBREAK, and
// CreateMenuHandle turns it back into that flag.
constexpr UINT kMenuBreakStyle = 0x20000000;
// Pixels added on each side of m_rect when repainting, so drawing just outside the button is
// refreshed too.
constexpr int kMenuButtonInvalidateMargin = 4;

// The tear-off id is stored since the data version 4.71 (and always with the current one).
bool StoresTearOffId() {
    // With no workspace, or a major version of -1, the data is treated as current and the id is
    // stored.
    const CQMXPWorkspace* pWorkspace = QMXPGetWorkspace();
    if (pWorkspace == nullptr)
        return true;
    const int nMajor = pWorkspace->GetDataVersionMajor();
    const int nMinor = pWorkspace->GetDataVersionMinor();
    if (nMajor == -1)
        return true;
    return nMajor > 4 || (nMajor == 4 && nMinor >= 71);
}

}  // namespace

// The zeroed buffer gives an empty string if the call fails. Text longer than kMaxMenuText
// characters is cut, and the extra slot keeps the terminator.
CString QMXPMenuItemText(HMENU hMenu, int iItem) {
    wchar_t szText[kMaxMenuText + 1] = {0};
    ::GetMenuStringW(hMenu, static_cast<UINT>(iItem), szText, kMaxMenuText, MF_BYPOSITION);
    return szText;
}

CQMXPToolbarMenuButton::CQMXPToolbarMenuButton() { Initialize(); }

CQMXPToolbarMenuButton::CQMXPToolbarMenuButton(UINT uiID, HMENU hMenu, int iImage, LPCWSTR lpszText,
                                               BOOL bUserButton)
    : CQMXPToolbarButton(uiID, iImage, lpszText, bUserButton) {
    Initialize();
    if (hMenu != nullptr)
        BuildFromMenuHandle(hMenu);
}

// Puts every state field at its start value. The popup and parent pointers are not owned by the
// button.
void CQMXPToolbarMenuButton::Initialize() {
    m_listCommands.RemoveAll();
    m_bDrawDownArrow = FALSE;
    m_bMenuMode = FALSE;
    m_pPopupMenu = nullptr;
    m_pWndParent = nullptr;
    m_bDefault = FALSE;
    m_bClickedOnMenu = FALSE;
    m_bHorz = TRUE;
    m_bToBeClosed = FALSE;
    m_bMenuOnly = FALSE;
    m_uiTearOffBarID = 0;
    m_bIsRadio = FALSE;
    m_pWndMessage = nullptr;
}

// Clears the popup's back pointer so a popup that outlives the button does not reach it. It then
// frees the sub-items and releases the tear-off id in the manager.
CQMXPToolbarMenuButton::~CQMXPToolbarMenuButton() {
    if (m_pPopupMenu != nullptr)
        m_pPopupMenu->pParentBtn = nullptr;
    DeleteSubItems();
    if (m_uiTearOffBarID != 0 && qmxTearOffManager != nullptr)
        qmxTearOffManager->SetInUse(m_uiTearOffBarID, FALSE);
}

// The list owns its sub-items, so each is deleted as it is removed.
void CQMXPToolbarMenuButton::DeleteSubItems() {
    while (!m_listCommands.IsEmpty())
        delete m_listCommands.RemoveHead();
}

// Loading discards the current sub-items first. The tear-off id is read only for data versions
// that store it, and it passes through AssignTearOffId so the manager's in-use marks follow.
// Objects read as null are skipped, so the list can end up shorter than the count read.
void CQMXPToolbarMenuButton::Serialize(CArchive& ar) {
    CQMXPToolbarButton::Serialize(ar);
    if (ar.IsLoading()) {
        DeleteSubItems();
        UINT uiTearOffBarID = 0;
        if (StoresTearOffId())
            ar >> uiTearOffBarID;
        AssignTearOffId(uiTearOffBarID);
        // Only menu buttons: the record may come from another process's data.
        for (DWORD_PTR n = ar.ReadCount(); n > 0; --n) {
            CObject* pObject = ar.ReadObject(RUNTIME_CLASS(CQMXPToolbarMenuButton));
            if (pObject != nullptr)
                m_listCommands.AddTail(pObject);
        }
        return;
    }
    // Storing writes the same sequence loading reads: optional tear-off id, then count, then each
    // sub-item.
    if (StoresTearOffId())
        ar << static_cast<DWORD>(m_uiTearOffBarID);
    ar.WriteCount(static_cast<DWORD_PTR>(m_listCommands.GetCount()));
    for (POSITION pos = m_listCommands.GetHeadPosition(); pos != nullptr;)
        ar.WriteObject(m_listCommands.GetNext(pos));
}

// Deep copy: each source sub-item is recreated from its own runtime class and filled by a
// recursive AssignFrom, so the two buttons never share sub-items. m_pWndMessage is copied as a
// plain pointer.
void CQMXPToolbarMenuButton::AssignFrom(const CQMXPToolbarButton& src) {
    CQMXPToolbarButton::AssignFrom(src);
    const auto* pSrc = DYNAMIC_DOWNCAST(CQMXPToolbarMenuButton, const_cast<CQMXPToolbarButton*>(&src));
    if (pSrc == nullptr)
        return;
    m_bDefault = pSrc->m_bDefault;
    m_bMenuOnly = pSrc->m_bMenuOnly;
    m_bIsRadio = pSrc->m_bIsRadio;
    m_pWndMessage = pSrc->m_pWndMessage;
    AssignTearOffId(pSrc->m_uiTearOffBarID);
    DeleteSubItems();
    for (POSITION pos = pSrc->m_listCommands.GetHeadPosition(); pos != nullptr;) {
        auto* pItem = static_cast<CQMXPToolbarMenuButton*>(pSrc->m_listCommands.GetNext(pos));
        auto* pCopy = static_cast<CQMXPToolbarMenuButton*>(pItem->GetRuntimeClass()->CreateObject());
        if (pCopy == nullptr)
            continue;
        pCopy->AssignFrom(*pItem);
        m_listCommands.AddTail(pCopy);
    }
}

// 0 means no tear-off bar. With a manager present and a changed id, the old id is released and the
// new one claimed. The field is set in any case.
void CQMXPToolbarMenuButton::AssignTearOffId(UINT uiBarID) {
    if (uiBarID != m_uiTearOffBarID && qmxTearOffManager != nullptr) {
        if (m_uiTearOffBarID != 0)
            qmxTearOffManager->SetInUse(m_uiTearOffBarID, FALSE);
        if (uiBarID != 0)
            qmxTearOffManager->SetInUse(uiBarID, TRUE);
    }
    m_uiTearOffBarID = uiBarID;
}

// Rebuilds the sub-items from a menu handle, recursing into submenus. Items whose id is kNoCommand
// are treated as popups: their text is parsed for a tear-off id and their children are built from
// the submenu. Otherwise the item matching the menu's default id is flagged m_bDefault. An invalid
// handle leaves the list empty.
void CQMXPToolbarMenuButton::BuildFromMenuHandle(HMENU hMenu) {
    DeleteSubItems();
    if (hMenu == nullptr || !::IsMenu(hMenu))
        return;
    const UINT uiDefault = ::GetMenuDefaultItem(hMenu, FALSE, 0);
    const int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; ++i) {
        auto* pItem = new CQMXPToolbarMenuButton;
        pItem->m_nID = ::GetMenuItemID(hMenu, i);
        pItem->m_strText = QMXPMenuItemText(hMenu, i);
        if (pItem->m_nID == kNoCommand) {
            if (qmxTearOffManager != nullptr)
                pItem->AssignTearOffId(CQMXPTearOffManager::Parse(pItem->m_strText));
            pItem->BuildFromMenuHandle(::GetSubMenu(hMenu, i));
        } else if (pItem->m_nID == uiDefault) {
            pItem->m_bDefault = TRUE;
        }
        if (::GetMenuState(hMenu, static_cast<UINT>(i), MF_BYPOSITION) & MF_MENUBREAK)
            pItem->m_nStyle |= kMenuBreakStyle;
        m_listCommands.AddTail(pItem);
    }
}

// The caller owns the returned menu. A plain command button with no items and no menu-only flag
// gets nullptr. Id 0 becomes a separator, kNoCommand a popup with its tear-off id built into its
// text, and any other id a string item. If any append fails, including a nested popup that could
// not be built, the whole menu is destroyed and nullptr returned.
HMENU CQMXPToolbarMenuButton::CreateMenuHandle() const {
    if (m_listCommands.IsEmpty() && IsOrdinaryCommand(m_nID) && !m_bMenuOnly)
        return nullptr;
    HMENU hMenu = ::CreatePopupMenu();
    if (hMenu == nullptr)
        return nullptr;
    UINT uiDefault = 0;
    BOOL bHasDefault = FALSE;
    for (POSITION pos = m_listCommands.GetHeadPosition(); pos != nullptr;) {
        const auto* pItem = static_cast<const CQMXPToolbarMenuButton*>(m_listCommands.GetNext(pos));
        UINT uiFlags = (pItem->m_nStyle & kMenuBreakStyle) ? MF_MENUBREAK : 0;
        if (pItem->HasTearOffId())
            uiFlags |= MF_MENUBARBREAK;
        BOOL bAppended = FALSE;
        if (pItem->m_nID == 0) {
            bAppended = ::AppendMenuW(hMenu, uiFlags | MF_SEPARATOR, 0, nullptr);
        } else if (pItem->m_nID == kNoCommand) {
            HMENU hSubMenu = pItem->CreateMenuHandle();
            CString strText = pItem->m_strText;
            if (pItem->HasTearOffId() && qmxTearOffManager != nullptr)
                CQMXPTearOffManager::Build(pItem->m_uiTearOffBarID, strText);
            bAppended = hSubMenu != nullptr && ::AppendMenuW(hMenu, uiFlags | MF_POPUP,
                                                             reinterpret_cast<UINT_PTR>(hSubMenu), strText);
            if (!bAppended && hSubMenu != nullptr)
                ::DestroyMenu(hSubMenu);
        } else {
            if (pItem->m_bDefault) {
                uiDefault = pItem->m_nID;
                bHasDefault = TRUE;
            }
            bAppended = ::AppendMenuW(hMenu, uiFlags | MF_STRING, pItem->m_nID, pItem->m_strText);
        }
        if (!bAppended) {
            ::DestroyMenu(hMenu);
            return nullptr;
        }
    }
    if (bHasDefault)
        ::SetMenuDefaultItem(hMenu, uiDefault, FALSE);
    return hMenu;
}

// Factory for the popup window, so a derived button can supply its own popup type.
CQMXPPopupMenu* CQMXPToolbarMenuButton::MakePopupMenu() { return new CQMXPPopupMenu; }

// On a menu bar the button shows text only, and the arrow appears only for an ordinary command
// with items. The popup-bar check runs last, so inside a popup menu its menu mode and arrow rule
// win. The parent is stored for later clicks and repaints.
void CQMXPToolbarMenuButton::OnParentChanged(CWnd* pWndParent) {
    CQMXPToolbarButton::OnParentChanged(pWndParent);
    const BOOL bHasItems = !m_listCommands.IsEmpty();
    if (DYNAMIC_DOWNCAST(CQMXPMenuBar, pWndParent) != nullptr) {
        m_bText = TRUE;
        m_bImage = FALSE;
        m_bDrawDownArrow = IsOrdinaryCommand(m_nID) && bHasItems;
    } else {
        m_bDrawDownArrow = m_nID == 0 || m_nID == kNoCommand || bHasItems;
    }
    if (DYNAMIC_DOWNCAST(CQMXPPopupMenuBar, pWndParent) != nullptr) {
        m_bMenuMode = TRUE;
        m_bText = TRUE;
        m_bImage = FALSE;
        m_bDrawDownArrow = m_nID == 0 || m_nID == kNoCommand || bHasItems;
    } else {
        m_bMenuMode = FALSE;
    }
    m_pWndParent = pWndParent;
}

BOOL CQMXPToolbarMenuButton::OnClick(CWnd* pWnd, BOOL bDelay) {
    m_bClickedOnMenu = FALSE;
    // For an ordinary command with an arrow on a bar, only a click in the arrow strip opens the
    // menu. The strip is the right edge when horizontal, the bottom when vertical, glyph size
    // times the scale plus 2. For example, a 7-pixel glyph with large icons gives 16 pixels. A
    // click elsewhere returns FALSE so the command runs.
    if (m_bDrawDownArrow && !bDelay && !m_bMenuMode) {
        if (IsOrdinaryCommand(m_nID)) {
            CPoint point;
            ::GetCursorPos(&point);
            if (pWnd != nullptr)
                pWnd->ScreenToClient(&point);
            CRect rect = m_rect;
            const CSize sizeExtra = CQMXPVisualManager::GetInstance()->GetButtonExtraBorder();
            if (sizeExtra != CSize(0, 0))
                rect.InflateRect(sizeExtra.cx / 2 + 1, sizeExtra.cy / 2 + 1);
            const int nScale = CQMXPToolBar::IsLargeIcons() ? 2 : 1;
            const CSize sizeGlyph = CQMXPMenuGlyphs::GetSize();
            CRect rectArrow = rect;
            if (m_bHorz)
                rectArrow.left = rectArrow.right - (sizeGlyph.cx * nScale + 2);
            else
                rectArrow.top = rectArrow.bottom - (sizeGlyph.cy * nScale + 2);
            m_bClickedOnMenu = rectArrow.PtInRect(point);
            if (!m_bClickedOnMenu)
                return FALSE;
        } else {
            m_bClickedOnMenu = TRUE;
        }
    }
    // A plain command with nothing to drop is left to the base click handling.
    if (!m_bClickedOnMenu && IsOrdinaryCommand(m_nID) && !m_bDrawDownArrow && !m_bMenuOnly)
        return FALSE;

    auto* pMenuBar = DYNAMIC_DOWNCAST(CQMXPMenuBar, m_pWndParent);
    // A second click on an open button closes its popup, so clicks toggle it.
    if (m_pPopupMenu != nullptr) {
        m_pPopupMenu->GetMenuBar()->m_bIsClickOutsideItem = FALSE;
        m_pPopupMenu->bDestroying = TRUE;
        m_pPopupMenu->SendMessage(WM_CLOSE);
        m_pPopupMenu = nullptr;
        if (pMenuBar != nullptr)
            pMenuBar->SetDroppedButton(nullptr);
    } else {
        auto* pParentMenu = DYNAMIC_DOWNCAST(CQMXPPopupMenuBar, m_pWndParent);
        // Inside a popup menu, outside customize mode, a delayed click only schedules the opening.
        // Otherwise any other open menu on the menu bar is cancelled before this one opens.
        if (bDelay && pParentMenu != nullptr && !CQMXPToolBar::m_bCustomizeMode) {
            pParentMenu->SetDelayedOpen(this);
        } else {
            if (pMenuBar != nullptr) {
                CQMXPToolbarButton* pOpen = pMenuBar->FindOpenMenuButton();
                if (pOpen != nullptr && pOpen != this)
                    pOpen->OnCancelMode();
            }
            if (!OpenPopupMenu(pWnd))
                return FALSE;
            if (pMenuBar != nullptr)
                pMenuBar->SetDroppedButton(this);
        }
    }
    if (m_pWndParent != nullptr && m_pWndParent->GetSafeHwnd() != nullptr) {
        CRect rect = m_rect;
        rect.InflateRect(kMenuButtonInvalidateMargin, kMenuButtonInvalidateMargin);
        m_pWndParent->InvalidateRect(&rect);
    }
    return TRUE;
}

BOOL CQMXPToolbarMenuButton::OnClickImmediate(CWnd* pWnd) { return OnClick(pWnd, FALSE); }

// Refuses to open a second popup. The position is to the right of the parent popup window for a
// submenu, to the right of the button on a vertical menu bar, and otherwise just below the button,
// overlapping it by one pixel.
BOOL CQMXPToolbarMenuButton::OpenPopupMenu(CWnd* pWnd) {
    if (m_pPopupMenu != nullptr)
        return FALSE;
    if (pWnd == nullptr)
        pWnd = m_pWndParent;
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return FALSE;

    CRect rect = m_rect;
    int x = 0;
    int y = 0;
    int nDirection = QMXP_DROP_DOWN;
    auto* pParentMenu = DYNAMIC_DOWNCAST(CQMXPPopupMenuBar, m_pWndParent);
    auto* pMenuBar = DYNAMIC_DOWNCAST(CQMXPMenuBar, m_pWndParent);
    if (pParentMenu != nullptr) {
        pWnd->ClientToScreen(&rect);
        CRect rectWindow;
        pParentMenu->GetWindowRect(&rectWindow);
        x = rectWindow.right + 1;
        y = rect.top - 2;
        nDirection = QMXP_DROP_RIGHT;
    } else if (pMenuBar != nullptr && !pMenuBar->IsHorizontal()) {
        pWnd->ClientToScreen(&rect);
        x = rect.right + 1;
        y = rect.top;
        nDirection = QMXP_DROP_RIGHT;
    } else {
        pWnd->ClientToScreen(&rect);
        x = rect.left;
        y = rect.bottom - 1;
    }

    // The menu handle passes to the popup on success and is destroyed here on every failure path.
    HMENU hMenu = CreateMenuHandle();
    if (hMenu == nullptr && !IsEmptyMenuAllowed())
        return FALSE;
    CQMXPPopupMenu* pPopup = MakePopupMenu();
    if (pPopup == nullptr) {
        if (hMenu != nullptr)
            ::DestroyMenu(hMenu);
        return FALSE;
    }
    if (pPopup->GetMenuItemCount() > 0 && hMenu != nullptr) {
        // A popup that fills itself needs no menu.
        ::DestroyMenu(hMenu);
        hMenu = nullptr;
    }
    m_pPopupMenu = pPopup;
    pPopup->pParentBtn = this;
    pPopup->dropDirection = nDirection;
    if (!pPopup->Create(pWnd, x, y, hMenu)) {
        // The popup has deleted itself; the menu made for it is still ours.
        m_pPopupMenu = nullptr;
        if (hMenu != nullptr)
            ::DestroyMenu(hMenu);
        return FALSE;
    }
    if (m_pPopupMenu == nullptr)
        return FALSE;  // the frame refused it
    // An explicit message window wins. Otherwise it is inherited from the nearest enclosing popup
    // above pWnd.
    if (m_pWndMessage != nullptr) {
        m_pPopupMenu->pMessageWnd = m_pWndMessage;
    } else {
        for (CWnd* pAbove = pWnd; pAbove != nullptr; pAbove = pAbove->GetParent()) {
            if (auto* pHolder = DYNAMIC_DOWNCAST(CQMXPPopupMenu, pAbove)) {
                m_pPopupMenu->pMessageWnd = pHolder->pMessageWnd;
                break;
            }
        }
    }
    return TRUE;
}

// Closes only this level (bCloseParentChain is FALSE) and leaves a keep-open bar alone. It always
// forgets the popup, repaints the button and clears m_bToBeClosed.
void CQMXPToolbarMenuButton::OnCancelMode() {
    CQMXPPopupMenu* pPopup = m_pPopupMenu;
    if (pPopup != nullptr && ::IsWindow(pPopup->GetSafeHwnd()) && !pPopup->IsBarKeepOpen()) {
        pPopup->CancelItemModes();
        pPopup->bCloseParentChain = FALSE;
        pPopup->bDestroying = TRUE;
        pPopup->GetMenuBar()->m_bIsClickOutsideItem = FALSE;
        pPopup->SendMessage(WM_CLOSE);
    }
    m_pPopupMenu = nullptr;
    if (m_pWndParent != nullptr && ::IsWindow(m_pWndParent->GetSafeHwnd())) {
        CRect rect = m_rect;
        rect.InflateRect(kMenuButtonInvalidateMargin, kMenuButtonInvalidateMargin);
        m_pWndParent->InvalidateRect(&rect);
        m_pWndParent->UpdateWindow();
    }
    m_bToBeClosed = FALSE;
}

// Only cancels item modes in the open popup. It does not close the window and always returns TRUE.
BOOL CQMXPToolbarMenuButton::ClosePopup() {
    if (m_pPopupMenu != nullptr)
        m_pPopupMenu->CancelItemModes();
    return TRUE;
}

// Walks up from the parent window through nested popups via GetParentPopup and closes the
// outermost popup found.
void CQMXPToolbarMenuButton::CloseMenuChain() {
    CWnd* pWnd = m_pWndParent;
    CQMXPPopupMenu* pTop = nullptr;
    for (CWnd* pAbove = pWnd != nullptr ? pWnd->GetParent() : nullptr; pAbove != nullptr;) {
        auto* pPopup = DYNAMIC_DOWNCAST(CQMXPPopupMenu, pAbove);
        if (pPopup == nullptr)
            break;
        pTop = pPopup;
        CQMXPPopupMenu* pParent = pPopup->GetParentPopup();
        pAbove = pParent;
    }
    if (pTop != nullptr)
        pTop->CloseMenu();
}

// Needs a live window, not just a stored pointer.
BOOL CQMXPToolbarMenuButton::IsDroppedDown() const {
    return m_pPopupMenu != nullptr && ::IsWindow(m_pPopupMenu->GetSafeHwnd());
}

// Resets the sub-items too, at every depth.
void CQMXPToolbarMenuButton::ResetToDefault() {
    CQMXPToolbarButton::ResetToDefault();
    for (POSITION pos = m_listCommands.GetHeadPosition(); pos != nullptr;)
        static_cast<CQMXPToolbarMenuButton*>(m_listCommands.GetNext(pos))->ResetToDefault();
}

// Ids must match. A non-menu button matches only when this one has no sub-items. Otherwise the
// sub-items must match pairwise, in order and recursively.
BOOL CQMXPToolbarMenuButton::CompareWith(const CQMXPToolbarButton& other) const {
    if (m_nID != other.m_nID)
        return FALSE;
    const auto* pOther = DYNAMIC_DOWNCAST(CQMXPToolbarMenuButton, const_cast<CQMXPToolbarButton*>(&other));
    if (pOther == nullptr)
        return m_listCommands.IsEmpty();
    if (m_listCommands.GetCount() != pOther->m_listCommands.GetCount())
        return FALSE;
    POSITION posOther = pOther->m_listCommands.GetHeadPosition();
    for (POSITION pos = m_listCommands.GetHeadPosition(); pos != nullptr;) {
        const auto* pItem = static_cast<const CQMXPToolbarMenuButton*>(m_listCommands.GetNext(pos));
        const auto* pOtherItem = static_cast<const CQMXPToolbarMenuButton*>(pOther->m_listCommands.GetNext(posOther));
        if (!pItem->CompareWith(*pOtherItem))
            return FALSE;
    }
    return TRUE;
}

// Repaints only the image column: from one margin to two margins plus the menu image width.
void CQMXPToolbarMenuButton::SetRadio() {
    m_bIsRadio = TRUE;
    if (m_pWndParent == nullptr || m_pWndParent->GetSafeHwnd() == nullptr)
        return;
    const int nMargin = CQMXPVisualManager::GetInstance()->GetMenuImageMargin();
    CRect rectImage(m_rect.left + nMargin, m_rect.top,
                    m_rect.left + 2 * nMargin + CQMXPToolBar::GetMenuImageSize().cx, m_rect.bottom);
    m_pWndParent->InvalidateRect(&rectImage);
    m_pWndParent->UpdateWindow();
}

// x is half the menu image width plus 3; y is the menu glyph width.
CSize CQMXPToolbarMenuButton::GetSeparatorInsets() {
    return CSize(CQMXPToolBar::GetMenuImageSize().cx / 2 + 3, CQMXPMenuGlyphs::GetSize().cx);
}

BOOL CQMXPToolbarMenuButton::IsCommandWithoutImage(UINT uiCmd) {
    return QMXTheCommandManager()->IsCommandWithoutImage(uiCmd);
}
