// A popup menu's items under the mouse and the keys: sub-menus opened and
// closed after the menu delay, the highlight moved by arrows and
// mnemonics, and mouse messages passed to the other menus of the chain.
#include "docking/toolbars/QMXPPopupMenuBar.h"

#include "docking/frames/QMXPKeyboardManager.h"
#include "docking/toolbars/QMXPPopupMenu.h"
#include "docking/toolbars/QMXPShowAllButton.h"
#include "docking/toolbars/QMXPToolbarMenuButton.h"

#include <algorithm>

namespace {

// Gives back the button only when the item opens a sub-menu: a show-all button never does, an item
// with no command does, and a menu button that carries a command counts only when its command list
// is not empty. For every other item it gives null, so callers run the item instead of opening it.
CQMXPToolbarMenuButton* SubMenuButton(CQMXPToolbarButton* pButton) {
    auto* pMenuButton = DYNAMIC_DOWNCAST(CQMXPToolbarMenuButton, pButton);
    if (pMenuButton == nullptr || pButton->IsKindOf(RUNTIME_CLASS(CQMXPShowAllButton)))
        return nullptr;
    return (pButton->m_nID == kNoCommand || !pMenuButton->GetCommands().IsEmpty()) ? pMenuButton : nullptr;
}

// Tells SetHot whether the highlight is moving because of a key-down message rather than the
// pointer. When no current message is available, this counts as not a key.
bool IsKeyMessage() {
    const MSG* pMsg = CWnd::GetCurrentMessage();
    return pMsg != nullptr && pMsg->message == WM_KEYDOWN;
}

}  // namespace

// --- Delayed sub-menus ---------------------------------------------------------------------------

void CQMXPPopupMenuBar::SetDelayedOpen(CQMXPToolbarMenuButton* pButton, int nFactor) {
    // Any opening that is already waiting is dropped first, so at most one item of this bar waits
    // to open its sub-menu.
    KillTimer(QMXP_TIMER_DELAYED_OPEN);
    // If the pointer comes back to the item whose sub-menu is marked to close, the close is
    // cancelled instead of reopening the sub-menu, and nothing is left waiting to open.
    if (pButton != nullptr && pButton == m_pDelayedClosePopupMenuButton) {
        CancelPendingClose();
        m_pDelayedPopupMenuButton = nullptr;
        return;
    }
    m_pDelayedPopupMenuButton = pButton;
    // The delay is clamped to 0 while it still reads -1 (before it has been read). Example: a
    // delay of 400 with factor 2 waits 800 ms. A null button only clears the pending opening.
    if (pButton != nullptr)
        SetTimer(QMXP_TIMER_DELAYED_OPEN, static_cast<UINT>(std::max(m_uiPopupTimerDelay, 0) * nFactor), nullptr);
}

void CQMXPPopupMenuBar::CancelDelayedSubMenu() {
    // The marked sub-menu closes now rather than when the timer fires. The field is cleared before
    // OnCancelMode runs, so nothing still points at the button while it closes.
    KillTimer(QMXP_TIMER_DELAYED_CLOSE);
    CQMXPToolbarMenuButton* pButton = m_pDelayedClosePopupMenuButton;
    m_pDelayedClosePopupMenuButton = nullptr;
    if (pButton != nullptr)
        pButton->OnCancelMode();
}

// Unmarks the item that was to close and repaints it, then repaints the highlighted item too,
// because either one may still be drawn in its closing state.
void CQMXPPopupMenuBar::CancelPendingClose() {
    CQMXPToolbarMenuButton* pButton = m_pDelayedClosePopupMenuButton;
    m_pDelayedClosePopupMenuButton = nullptr;
    if (pButton != nullptr) {
        pButton->m_bToBeClosed = FALSE;
        InvalidateButton(ButtonToIndex(pButton));
    }
    InvalidateButton(m_iHighlighted);
    KillTimer(QMXP_TIMER_DELAYED_CLOSE);
}

void CQMXPPopupMenuBar::KeepSubMenuOpen() {
    // Does nothing when this bar has no open sub-menu. Otherwise the item that opened it becomes
    // both highlighted and hot again.
    int iOpen = -1;
    if (FindOpenMenuButton(&iOpen) == nullptr)
        return;
    // An item the pointer crossed on its way to the sub-menu opens nothing.
    KillTimer(QMXP_TIMER_DELAYED_OPEN);
    m_pDelayedPopupMenuButton = nullptr;
    CancelPendingClose();
    const int iOld = m_iHighlighted;
    m_iHighlighted = iOpen;
    m_iHot = iOpen;
    // The pointer's next move over this menu is taken wherever it comes.
    m_ptLastMouse = CPoint(-1, -1);
    // Both the item that loses the highlight and the open item are repainted.
    InvalidateButton(iOld);
    InvalidateButton(iOpen);
}

BOOL CQMXPPopupMenuBar::IsPointerInSubMenu() const {
    // Takes the top-level window under the screen cursor and walks up its chain of parent popups.
    // Any popup whose parent tool bar is this bar means the pointer is inside a sub-menu opened
    // from here, at any depth. A failed cursor query, or a window that is not one of these popups,
    // gives FALSE.
    CPoint point;
    if (!::GetCursorPos(&point))
        return FALSE;
    CWnd* pUnder = CWnd::FromHandlePermanent(::GetAncestor(::WindowFromPoint(point), GA_ROOT));
    for (auto* pPopup = DYNAMIC_DOWNCAST(CQMXPPopupMenu, pUnder); pPopup != nullptr;
         pPopup = pPopup->GetParentPopup()) {
        if (pPopup->GetParentToolBar() == this)
            return TRUE;
    }
    return FALSE;
}

void CQMXPPopupMenuBar::OnTimer(UINT_PTR nIDEvent) {
    // The handle is saved because opening or closing a sub-menu can destroy this bar. The later
    // steps check it with IsWindow before touching the window again.
    const HWND hwndThis = m_hWnd;
    if (nIDEvent == QMXP_TIMER_DELAYED_OPEN) {
        // The open timer fires only once for each SetDelayedOpen call.
        KillTimer(QMXP_TIMER_DELAYED_OPEN);
        if (m_wndToolTip.GetSafeHwnd() != nullptr)
            m_wndToolTip.Pop();
        // A sub-menu that is still waiting to close goes now, before the new one opens.
        if (m_pDelayedClosePopupMenuButton != nullptr) {
            CQMXPToolbarMenuButton* pClose = m_pDelayedClosePopupMenuButton;
            m_pDelayedClosePopupMenuButton = nullptr;
            KillTimer(QMXP_TIMER_DELAYED_CLOSE);
            pClose->OnCancelMode();
        }
        CQMXPToolbarMenuButton* pOpen = m_pDelayedPopupMenuButton;
        m_pDelayedPopupMenuButton = nullptr;
        // The sub-menu opens only if its item is still the highlighted one. If the pointer moved
        // on during the delay, nothing opens.
        if (::IsWindow(hwndThis) && pOpen != nullptr && pOpen == GetHighlightedButton())
            pOpen->OpenPopupMenu(this);
        return;
    }
    if (nIDEvent == QMXP_TIMER_DELAYED_CLOSE) {
        // The pointer went on into the sub-menu meanwhile (onto a separator,
        // or its move is still to come): the sub-menu stays.
        if (IsPointerInSubMenu()) {
            KeepSubMenuOpen();
            return;
        }
        KillTimer(QMXP_TIMER_DELAYED_CLOSE);
        CQMXPToolbarMenuButton* pClose = m_pDelayedClosePopupMenuButton;
        m_pDelayedClosePopupMenuButton = nullptr;
        if (pClose != nullptr)
            pClose->OnCancelMode();
        // After the close, this bar's own popup is registered again as the owner frame's active
        // popup.
        if (::IsWindow(hwndThis)) {
            CQMXPPopupMenu* pPopup = GetParentPopup();
            if (pPopup != nullptr)
                CQMXPPopupMenu::RegisterActivePopup(pPopup->GetOwnerFrame(), pPopup);
        }
        return;
    }
    // All other timers belong to the base tool bar.
    CQMXPToolBar::OnTimer(nIDEvent);
}

BOOL CQMXPPopupMenuBar::SetHot(int iHot) {
    // When the new hot item is the one whose sub-menu is open, a pending close is cancelled.
    // Otherwise, a pointer move marks the open sub-menu to close after the delay, so the pointer
    // can still cross other items on its way into it. A key, or customize mode, closes it at once.
    CQMXPToolbarMenuButton* pOpen = FindOpenMenuButton();
    CQMXPToolbarButton* pNew = GetButton(iHot);
    if (pOpen != nullptr && pNew == pOpen) {
        if (m_pDelayedClosePopupMenuButton == pOpen)
            CancelPendingClose();
    } else {
        const BOOL bKey = IsKeyMessage();
        if (pOpen != nullptr) {
            if (!m_bCustomizeMode && !bKey) {
                // The sub-menu is marked only once, so further moves over other items do not
                // restart the timer. Example: a delay of 400 gives 399 ms, while a delay of 0, or
                // the unread -1, gives 1 ms.
                if (m_pDelayedClosePopupMenuButton != pOpen) {
                    pOpen->m_bToBeClosed = TRUE;
                    m_pDelayedClosePopupMenuButton = pOpen;
                    InvalidateButton(ButtonToIndex(pOpen));
                    KillTimer(QMXP_TIMER_DELAYED_CLOSE);
                    // A delay of 0 still closes after the next message.
                    SetTimer(QMXP_TIMER_DELAYED_CLOSE, static_cast<UINT>(std::max(m_uiPopupTimerDelay - 1, 1)),
                             nullptr);
                }
            } else {
                pOpen->OnCancelMode();
            }
        }
        // Items with no command, and the show-all button, are clicked as soon as the pointer
        // reaches them. Keys never do this.
        if (pNew != nullptr && !bKey &&
            (pNew->m_nID == kNoCommand || pNew->IsKindOf(RUNTIME_CLASS(CQMXPShowAllButton))))
            pNew->OnClick(this, TRUE);
    }
    CQMXPPopupMenu* pPopup = GetParentPopup();
    CQMXPToolbarMenuButton* pParentButton = pPopup != nullptr ? pPopup->GetParentButton() : nullptr;
    auto* pParentBar = pParentButton != nullptr ? DYNAMIC_DOWNCAST(CQMXPPopupMenuBar, pParentButton->m_pWndParent)
                                                : nullptr;
    // An item of this menu under the pointer (or a key) keeps the parent's
    // item that opened it; this menu's leave does not, as the pointer may
    // have gone back to another item of the parent.
    if (pParentBar != nullptr && pNew != nullptr && pParentBar->m_pDelayedClosePopupMenuButton == pParentButton)
        pParentBar->KeepSubMenuOpen();
    // Always TRUE. The new hot index is stored after the parent bar has been handled.
    m_iHot = iHot;
    return TRUE;
}

// --- Keys ----------------------------------------------------------------------------------------

void CQMXPPopupMenuBar::MoveHighlight(int iNew) {
    const int iOld = m_iHighlighted;
    // Highlights by key. Unlike the pointer path, it repaints at once through UpdateWindow and
    // shows the item's prompt. In customize mode the selection follows the highlight.
    if (iOld == iNew)
        return;
    m_iHighlighted = iNew;
    SetHot(iNew);
    if (m_bCustomizeMode)
        m_iSelected = iNew;
    InvalidateButton(iOld);
    InvalidateButton(iNew);
    UpdateWindow();
    const CQMXPToolbarButton* pButton = GetButton(iNew);
    // Items with no command show no prompt.
    if (pButton != nullptr && pButton->m_nID != kNoCommand)
        ShowCommandMessageString(pButton->m_nID);
}

BOOL CQMXPPopupMenuBar::ProcessKey(UINT nChar) {
    // Returns TRUE when the key was used, and FALSE to leave it to the caller. An empty bar uses
    // no key.
    const int nCount = GetCount();
    if (nCount == 0)
        return FALSE;
    // Keys skip separators and items laid out with an empty rectangle.
    auto selectable = [this](int i) {
        const CQMXPToolbarButton* pButton = GetButton(i);
        return pButton != nullptr && !IsSeparator(pButton) && !pButton->GetRect().IsRectEmpty();
    };
    // A sub-menu opened by a key is sent Home, so its first selectable item is highlighted
    // straight away.
    auto openSubMenu = [this](CQMXPToolbarMenuButton* pMenuButton) {
        if (pMenuButton->OpenPopupMenu(this) && pMenuButton->GetPopupMenu() != nullptr)
            pMenuButton->GetPopupMenu()->SendMessage(WM_KEYDOWN, VK_HOME);
    };
    switch (nChar) {
    case VK_RETURN: {
        CQMXPToolbarButton* pButton = GetButton(m_iHighlighted);
        if (pButton == nullptr)
            return TRUE;
        if (CQMXPToolbarMenuButton* pSubMenu = SubMenuButton(pButton)) {
            openSubMenu(pSubMenu);
            return TRUE;
        }
        // Before the item runs, the status text goes back to the idle message. OnItemClicked runs
        // only when the button's own OnClick does not handle the click.
        CWnd* pOwner = GetOwner();
        if (pOwner != nullptr)
            pOwner->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
        if (!pButton->OnClick(this, FALSE))
            OnItemClicked(pButton);
        return TRUE;
    }
    case VK_HOME:
    case VK_DOWN:
    case VK_END:
    case VK_UP: {
        // Home and Down step forward, End and Up step backward, and no highlight (-1) starts from
        // the matching end. Example with 5 items: Down from 4 gives (4+1)%5 = 0, Up from 0 gives
        // 4, and Home starts at -1 so its first step lands on 0. The loop stops after nCount
        // steps, so a menu with nothing selectable keeps its highlight.
        const BOOL bForward = nChar == VK_HOME || nChar == VK_DOWN;
        int iStart = m_iHighlighted;
        if (nChar == VK_HOME || iStart < 0)
            iStart = bForward ? -1 : nCount;
        if (nChar == VK_END)
            iStart = nCount;
        for (int n = 0; n < nCount; ++n) {
            iStart = bForward ? (iStart + 1) % nCount : (iStart - 1 + nCount) % nCount;
            if (selectable(iStart)) {
                MoveHighlight(iStart);
                break;
            }
        }
        return TRUE;
    }
    default:
        break;
    }
    // Only plain character keys count as mnemonics: not in customize mode, and not with Ctrl held
    // down.
    if (m_bCustomizeMode || (::GetKeyState(VK_CONTROL) & 0x8000) || !CQMXPKeyboardManager::IsCharacterKey(nChar))
        return FALSE;
    // A letter opens or runs its item at once; of items that share a letter
    // the map holds the last one.
    const UINT uiChar = CQMXPKeyboardManager::TranslateCharToUpper(nChar);
    CQMXPToolbarButton* pButton = nullptr;
    // Mnemonics are looked up in upper case.
    if (m_AcellKeys.Lookup(static_cast<wchar_t>(uiChar), pButton) && pButton != nullptr) {
        const int iIndex = ButtonToIndex(pButton);
        if (CQMXPToolbarMenuButton* pSubMenu = SubMenuButton(pButton)) {
            MoveHighlight(iIndex);
            openSubMenu(pSubMenu);
        } else if (pButton->m_nStyle & TBBS_DISABLED) {
            InvokeMenuCommand(0);
        } else {
            MoveHighlight(iIndex);
            if (!pButton->OnClick(this, FALSE))
                OnItemClicked(pButton);
        }
        return TRUE;
    }
    // A short menu still runs its hidden commands by their mnemonics.
    if (m_bRecentlyUsedMenus && !m_bAreAllCommandsShown) {
        const UINT uiCmd = GetHiddenMnemonicCommand(uiChar);
        if (uiCmd != 0) {
            InvokeMenuCommand(uiCmd);
            return TRUE;
        }
    }
    return FALSE;
}

// --- Mouse ---------------------------------------------------------------------------------------

CQMXPToolBar* CQMXPPopupMenuBar::FindBarUnderPoint(CPoint point) {
    // Walks from this bar's own popup up to the top of the chain and returns the first menu bar
    // whose client area holds the point. If none does, it tries the tool bar that opened the top
    // popup, this time by its whole window rectangle. This bar itself can be the result, which
    // ForwardMouse ignores.
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    CQMXPPopupMenu* pTop = nullptr;
    for (CQMXPPopupMenu* pPopup = GetParentPopup(); pPopup != nullptr; pPopup = pPopup->GetParentPopup()) {
        CQMXPPopupMenuBar* pBar = pPopup->GetMenuBar();
        CRect rect;
        pBar->GetClientRect(&rect);
        pBar->ClientToScreen(&rect);
        if (rect.PtInRect(ptScreen))
            return pBar;
        pTop = pPopup;
    }
    CQMXPToolBar* pChainBar = pTop != nullptr ? pTop->GetParentToolBar() : nullptr;
    if (pChainBar != nullptr && pChainBar->GetSafeHwnd() != nullptr) {
        CRect rect;
        pChainBar->GetWindowRect(&rect);
        if (rect.PtInRect(ptScreen))
            return pChainBar;
    }
    return nullptr;
}

// FALSE when no other bar of the chain lies under the point. The point is converted through screen
// coordinates into the target bar's client coordinates.
BOOL CQMXPPopupMenuBar::ForwardMouse(UINT message, UINT nFlags, CPoint point) {
    CQMXPToolBar* pBar = FindBarUnderPoint(point);
    if (pBar == nullptr || pBar == this)
        return FALSE;
    ClientToScreen(&point);
    pBar->ScreenToClient(&point);
    // The message is sent and handled before this returns, and the target may close menus. That is
    // why callers check their own handle afterwards.
    pBar->SendMessage(message, nFlags, MAKELPARAM(point.x, point.y));
    return TRUE;
}

void CQMXPPopupMenuBar::OnLButtonDown(UINT nFlags, CPoint point) {
    // A release outside the client area closes the menu only once this flag is clear; while it is
    // set, OnLButtonUp ignores that release.
    m_bFirstClick = FALSE;
    // OnLButtonUp handles a release inside the bar only while this flag is TRUE, and every press
    // sets it.
    m_bIsClickOutsideItem = TRUE;
    CRect rectClient;
    GetClientRect(&rectClient);
    const HWND hwndThis = m_hWnd;
    // A press outside the bar goes to the chain's bar under it, and this bar stops if that
    // destroyed it.
    if (!rectClient.PtInRect(point) && !m_bCustomizeMode) {
        ForwardMouse(WM_LBUTTONDOWN, nFlags, point);
        if (!::IsWindow(hwndThis))
            return;
    }
    CQMXPToolBar::OnLButtonDown(nFlags, point);
    // A sub-menu opened by the press stays open beside its item: the item
    // stays highlighted instead of being marked to close.
    int iOpen = -1;
    if (::IsWindow(hwndThis) && !m_bCustomizeMode && FindOpenMenuButton(&iOpen) != nullptr &&
        iOpen == HitTest(point))
        KeepSubMenuOpen();
}

void CQMXPPopupMenuBar::OnLButtonUp(UINT nFlags, CPoint point) {
    CRect rectClient;
    GetClientRect(&rectClient);
    const HWND hwndThis = m_hWnd;
    // A release outside the bar goes to the bar under it, and then this bar's popup is closed.
    if (!rectClient.PtInRect(point) && !m_bFirstClick && !m_bCustomizeMode) {
        ForwardMouse(WM_LBUTTONUP, nFlags, point);
        if (::IsWindow(hwndThis)) {
            if (CQMXPPopupMenu* pPopup = GetParentPopup())
                pPopup->SendMessage(WM_CLOSE);
        }
        return;
    }
    if (!m_bIsClickOutsideItem)
        return;
    // When no item took the press, the highlighted item is treated as pressed, so the base release
    // handling acts on it.
    if (!m_bCustomizeMode && m_iButtonCapture < 0 && m_iHighlighted >= 0)
        m_iButtonCapture = m_iHighlighted;
    CQMXPToolBar::OnLButtonUp(nFlags, point);
}

void CQMXPPopupMenuBar::OnMouseMove(UINT nFlags, CPoint point) {
    // A menu that opens under the pointer at rest takes no item from it
    // until the pointer moves, as in every Windows program: the window that
    // just appeared under it gets moves of its own (under Wine more than one).
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    if (m_bPointerResting && ptScreen == m_ptRestAtOpen)
        return;
    // The flag is cleared at the first real move, so a later return to the resting point counts as
    // a move.
    m_bPointerResting = FALSE;
    CRect rectClient;
    GetClientRect(&rectClient);
    // Moves outside the client area go to the bar of the chain under the point. This bar's hot
    // item is left as it is.
    if (!rectClient.PtInRect(point) && !m_bCustomizeMode) {
        ForwardMouse(WM_MOUSEMOVE, nFlags, point);
        return;
    }
    CQMXPToolBar::OnMouseMove(nFlags, point);
}

void CQMXPPopupMenuBar::OnMouseLeave() {
    // The pointer went on into the open sub-menu (or a menu further down):
    // its item stays open and highlighted, whether the sub-menu has had the
    // pointer's move yet or not.
    if (!m_bCustomizeMode && IsPointerInSubMenu()) {
        // The base leave handler is skipped here, so the tracking flag is cleared here instead.
        m_bTracked = FALSE;
        KeepSubMenuOpen();
        return;
    }
    CQMXPToolBar::OnMouseLeave();
}

void CQMXPPopupMenuBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
    // A double click on an item with no command goes to the window's default handling instead of
    // the tool bar's.
    const CQMXPToolbarButton* pButton = GetButton(HitTest(point));
    if (pButton != nullptr && pButton->m_nID == kNoCommand) {
        Default();
        return;
    }
    CQMXPToolBar::OnLButtonDblClk(nFlags, point);
}

void CQMXPPopupMenuBar::OnDestroy() {
    // Timers and pending buttons are cleared before the base destroy runs, so no delayed open or
    // close fires later. Sub-menus still dropped down are closed by a posted WM_CLOSE, which runs
    // after this handler returns.
    KillTimer(QMXP_TIMER_DELAYED_OPEN);
    KillTimer(QMXP_TIMER_DELAYED_CLOSE);
    m_pDelayedPopupMenuButton = nullptr;
    m_pDelayedClosePopupMenuButton = nullptr;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;) {
        auto* pMenuButton = DYNAMIC_DOWNCAST(CQMXPToolbarMenuButton, m_Buttons.GetNext(pos));
        if (pMenuButton != nullptr && pMenuButton->IsDroppedDown())
            pMenuButton->GetPopupMenu()->PostMessage(WM_CLOSE);
    }
    CQMXPToolBar::OnDestroy();
}
