// The menu bar: its buttons from a menu, the maximised child's buttons,
// keys, short menus and its layout along the frame.
#include "docking/toolbars/QMXPMenuBar.h"

#include "docking/bars/QMXPDockBar.h"
#include "docking/bars/QMXPLibraryGlobals.h"
#include "docking/frames/QMXPFrameWnd.h"
#include "docking/frames/QMXPKeyboardManager.h"
#include "docking/frames/QMXPMDIFrameWnd.h"
#include "docking/frames/QMXPMenuPage.h"
#include "docking/frames/QMXPOleFrames.h"
#include "docking/frames/QMXPTearOffManager.h"
#include "docking/frames/QMXPToolbarMenuButtonsButton.h"
#include "docking/toolbars/CmdUsageCount.h"
#include "docking/toolbars/MenuHash.h"
#include "docking/toolbars/QMXPGlobalData.h"
#include "docking/toolbars/QMXPPopupMenu.h"
#include "docking/toolbars/QMXPToolbarMenuButton.h"
#include "docking/toolbars/QMXPToolbarSystemMenuButton.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/DocTemplate.h"
#include "platform/classlib/Document.h"
#include "platform/classlib/MDIChildWnd.h"
#include "platform/classlib/MDIFrameWnd.h"
#include "platform/classlib/StringResource.h"
#include "platform/classlib/View.h"

#include <algorithm>

// VERSIONABLE_SCHEMA lets an archive with another schema number reach Serialize instead of failing
// the load.
IMPLEMENT_SERIAL(CQMXPMenuBar, CQMXPToolBar, VERSIONABLE_SCHEMA | 1)

BOOL CQMXPMenuBar::m_bShowAllCommands = FALSE;

namespace {

// The string resource that OnCreate sets as the bar's window text.
constexpr UINT kMenuBarNameString = 16006;
// While a popup stays open, this timer fires after kShowAllDelay milliseconds (5 seconds) and
// expands the popup to all its commands if the cursor is still on its button.
constexpr UINT_PTR kTimerShowAll = 1;
constexpr UINT kShowAllDelay = 5000;
constexpr DWORD kHideInPlace = 0x0008;
// Passed as WrapToolBar's height bound so that a horizontal bar wraps by width alone.
constexpr int kNoHeightLimit = 32767;

// The minimise, restore and close buttons that SetMaximizeMode adds for a maximised MDI child;
// null counts as none.
bool IsWindowButton(const CQMXPToolbarButton* pButton) {
    return pButton != nullptr && pButton->IsKindOf(RUNTIME_CLASS(CQMXPToolbarMenuButtonsButton));
}

}  // namespace

BEGIN_MESSAGE_MAP(CQMXPMenuBar, CQMXPToolBar)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_SETFOCUS()
    ON_WM_TIMER()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SETTINGCHANGE()
END_MESSAGE_MAP()

CQMXPMenuBar::CQMXPMenuBar()
    : m_bDocMenus(TRUE),
      m_pParentWnd(nullptr),
      m_bMaximizeMode(FALSE),
      m_hMenu(nullptr),
      m_hDefaultMenu(nullptr),
      m_hSysMenu(nullptr),
      m_hSysIcon(nullptr),
      m_uiDefMenuResId(0),
      m_nSystemButtonsNum(0),
      m_nSystemButtonsNumSaved(0),
      m_bHaveButtons(FALSE),
      m_szSystemButton(0, 0),
      m_pDroppedButton(nullptr),
      m_bStretchBar(TRUE) {}

// The stored copy of the current menu's buttons is dropped along with the bar; IsMenu skips a
// handle that was already destroyed.
CQMXPMenuBar::~CQMXPMenuBar() {
    RemoveAllButtons();
    if (m_hMenu != nullptr && ::IsMenu(m_hMenu)) {
        qmxMenuHash.RemoveBarButtons(m_hMenu);
        // A document type's menu is its template's to destroy.
        if (!IsTemplateMenu(m_hMenu))
            ::DestroyMenu(m_hMenu);
    }
}

BOOL CQMXPMenuBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) { return CreateEx(pParentWnd, dwStyle, nID); }

BOOL CQMXPMenuBar::CreateEx(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    // Only a frame parent is kept; otherwise ParentFrame falls back to the owner.
    m_pParentWnd = pParentWnd != nullptr && pParentWnd->IsFrameWnd() ? static_cast<CFrameWnd*>(pParentWnd) : nullptr;
    return CQMXPToolBar::CreateEx(pParentWnd, dwStyle, nID);
}

int CQMXPMenuBar::OnCreate(LPCREATESTRUCTW lpCreateStruct) {
    if (CQMXPToolBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The bar registers with the first of the four frame kinds the parent matches; any other
    // parent is not told about the bar.
    if (auto* pFrame = DYNAMIC_DOWNCAST(CQMXPMDIFrameWnd, m_pParentWnd))
        pFrame->SetMenuBar(this);
    else if (auto* pSDIFrame = DYNAMIC_DOWNCAST(CQMXPFrameWnd, m_pParentWnd))
        pSDIFrame->SetMenuBar(this);
    else if (auto* pIPFrame = DYNAMIC_DOWNCAST(CQMXPOleIPFrameWnd, m_pParentWnd))
        pIPFrame->SetMenuBar(this);
    else if (auto* pDocIPFrame = DYNAMIC_DOWNCAST(CQMXPOleDocIPFrameWnd, m_pParentWnd))
        pDocIPFrame->SetMenuBar(this);
    CString strName;
    AfxLoadStringResource(kMenuBarNameString, strName);
    SetWindowText(strName);
    SetBarStyle(GetBarStyle() | kHideInPlace);
    MeasureSystemButton();
    return 0;
}

void CQMXPMenuBar::MeasureSystemButton() {
    // The rectangle starts as a square SM_CXMENUSIZE pixels wide, and DrawFrameControl with
    // DFCS_ADJUSTRECT shrinks it by the control's edge; the drawing into a throwaway memory bitmap
    // serves only this measurement.
    const int nSize = ::GetSystemMetrics(SM_CXMENUSIZE);
    CRect rect(0, 0, nSize, nSize);
    HDC hScreen = ::GetDC(nullptr);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, nSize, nSize);
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    ::DrawFrameControl(hDC, &rect, DFC_CAPTION, DFCS_ADJUSTRECT);
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
    ::ReleaseDC(nullptr, hScreen);
    m_szSystemButton = rect.Size();
}

void CQMXPMenuBar::OnSettingChange(UINT uFlags, LPCWSTR lpszSection) {
    CQMXPToolBar::OnSettingChange(uFlags, lpszSection);
    // The menu-size metric can change with the settings, so the caption buttons are measured again
    // before the relayout.
    MeasureSystemButton();
    AdjustLayout();
}

CFrameWnd* CQMXPMenuBar::ParentFrame() const {
    if (m_pParentWnd != nullptr)
        return m_pParentWnd;
    CWnd* pOwner = GetOwner();
    return pOwner != nullptr && pOwner->IsFrameWnd() ? static_cast<CFrameWnd*>(pOwner) : nullptr;
}

CFont& CQMXPMenuBar::GetMenuFont(BOOL bHorz) { return bHorz ? globalData.fontRegular : globalData.fontVert; }

BOOL CQMXPMenuBar::FindMenuItemText(HMENU hMenu, UINT nItemID, CString& strOutText) {
    // Separators (0) and kNoCommand are not real commands, so they never match.
    if (hMenu == nullptr || nItemID == 0 || nItemID == kNoCommand)
        return FALSE;
    const int nCount = ::GetMenuItemCount(hMenu);
    // The search is depth first: a submenu is searched before the items after it, and the first
    // item with the id wins.
    for (int i = 0; i < nCount; ++i) {
        HMENU hSubMenu = ::GetSubMenu(hMenu, i);
        if (hSubMenu != nullptr) {
            if (FindMenuItemText(hSubMenu, nItemID, strOutText))
                return TRUE;
        } else if (::GetMenuItemID(hMenu, i) == nItemID) {
            strOutText = QMXPMenuItemText(hMenu, i);
            return TRUE;
        }
    }
    return FALSE;
}

// --- The menu ------------------------------------------------------------------------------------

void CQMXPMenuBar::BuildButtons(HMENU hMenu) {
    // Every item becomes a text-only button: a popup item becomes a menu button with kNoCommand
    // and its tear-off id, and an item with no popup and id 0 becomes a separator.
    RemoveAllButtons();
    const int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; ++i) {
        const UINT uiID = ::GetMenuItemID(hMenu, i);
        CString strText = QMXPMenuItemText(hMenu, i);
        HMENU hSubMenu = ::GetSubMenu(hMenu, i);
        if (hSubMenu == nullptr && uiID == 0) {
            InsertSeparator();
            continue;
        }
        CQMXPToolbarButton* pButton = nullptr;
        if (hSubMenu != nullptr) {
            const UINT uiTearOffId = CQMXPTearOffManager::Parse(strText);
            auto* pMenuButton = new CQMXPToolbarMenuButton(kNoCommand, hSubMenu, -1, strText);
            pMenuButton->AssignTearOffId(uiTearOffId);
            pButton = pMenuButton;
        } else {
            pButton = new CQMXPToolbarButton(uiID, -1, strText);
        }
        pButton->m_bText = TRUE;
        pButton->m_bImage = FALSE;
        // A button the bar refuses is deleted here; the bar holds only the buttons it accepted.
        if (InsertButton(pButton) < 0)
            delete pButton;
    }
}

void CQMXPMenuBar::CreateFromMenu(HMENU hMenu, BOOL bDefaultMenu, BOOL bForceUpdate) {
    if (hMenu == nullptr || !::IsMenu(hMenu))
        return;
    // Focus on the bar is handed to the frame before the buttons change.
    if (::GetFocus() == m_hWnd && ParentFrame() != nullptr)
        ParentFrame()->SetFocus();
    // When the same menu comes again, outside customisation and without a forced update, the bar
    // keeps its buttons and only drops the child's system buttons.
    if (hMenu == m_hMenu && !m_bCustomizeMode && !bForceUpdate) {
        if (m_bMaximizeMode) {
            SetMaximizeMode(FALSE, nullptr, FALSE);
            InvalidateButton(0);
        }
        return;
    }
    // The outgoing menu's tear-offs are reset and its buttons are stored in qmxMenuHash, so a
    // later return to that menu restores them through RestoreButtons instead of rebuilding them.
    if (m_hMenu != nullptr) {
        if (qmxTearOffManager != nullptr)
            qmxTearOffManager->Reset(m_hMenu);
        qmxMenuHash.StoreBarButtons(m_hMenu, this);
    }
    // Maximise mode is left before the switch and entered again below only if the active MDI child
    // is still maximised, which puts the system buttons onto the new buttons.
    const BOOL bMaximize = m_bMaximizeMode;
    SetMaximizeMode(FALSE, nullptr, FALSE);
    m_hMenu = hMenu;
    if (bDefaultMenu)
        m_hDefaultMenu = hMenu;
    // The stored copy is used unless an update is forced; a menu that was never stored is built
    // from its items.
    if (RestoreButtons(hMenu, bForceUpdate))
        SetBarStyle(GetBarStyle());
    else
        BuildButtons(hMenu);
    auto* pMDIFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, ParentFrame());
    if (bMaximize && pMDIFrame != nullptr) {
        BOOL bMaximized = FALSE;
        CMDIChildWnd* pChild = pMDIFrame->MDIGetActive(&bMaximized);
        if (pChild != nullptr && bMaximized)
            SetMaximizeMode(TRUE, pChild, FALSE);
    }
    // The bar may be filled before its window exists; the layout then waits.
    if (GetSafeHwnd() != nullptr)
        AdjustLayout();
    RebuildAccelerators();
}

void CQMXPMenuBar::ShowFrameMenu(HMENU hMenu) {
    CreateFromMenu(hMenu, FALSE, FALSE);
    // The page shows the document type whose menu the frame shows now.
    CMultiDocTemplate* pTemplate = TemplateOfMenu(hMenu);
    if (m_pMenuPage != nullptr && ::IsWindow(m_pMenuPage->GetSafeHwnd()) &&
        (pTemplate != nullptr || hMenu == m_hDefaultMenu))
        m_pMenuPage->SelectMenu(pTemplate, FALSE);
}

BOOL CQMXPMenuBar::RestoreButtons(HMENU hMenu, BOOL bForceUpdate) {
    // A forced update skips the cache, so the buttons are rebuilt from the menu.
    if (bForceUpdate)
        return FALSE;
    // The flag is set for the whole restore and cleared on every return. It keeps AdjustLayout
    // idle while serialization refills the bar; CreateFromMenu lays the bar out once afterwards.
    struct Restoring {
        bool& flag;
        explicit Restoring(bool& f) : flag(f) { flag = true; }
        ~Restoring() { flag = false; }
    } restoring(m_bRestoringButtons);
    return qmxMenuHash.RestoreBarButtons(hMenu, this);
}

void CQMXPMenuBar::AdjustLayout() {
    if (!m_bRestoringButtons)
        CQMXPToolBar::AdjustLayout();
}

void CQMXPMenuBar::SetMaximizeMode(BOOL bMax, CWnd* pWnd, BOOL bRecalcLayout) {
    if (bMax == m_bMaximizeMode)
        return;
    if (!bMax) {
        // When leaving maximise mode, the system-menu button at the front goes, then up to
        // m_nSystemButtonsNum window buttons from the end, passing over a trailing customize
        // button; a non-window button found there is kept.
        m_nSystemButtonsNumSaved = m_nSystemButtonsNum;
        const CQMXPToolbarButton* pFirst = GetButton(0);
        if (pFirst != nullptr && pFirst->IsKindOf(RUNTIME_CLASS(CQMXPToolbarSystemMenuButton)))
            RemoveButtonAt(0);
        const int iChevron = m_pCustomizeBtn != nullptr ? 1 : 0;
        // Example with a customize button: [sys, File, Edit, min, restore, close, chevron] loses
        // sys, then index 4, 3 and 2 in turn (close, restore, min), leaving [File, Edit, chevron].
        for (int i = 0; i < m_nSystemButtonsNum; ++i) {
            const int iLast = GetCount() - 1 - iChevron;
            if (IsWindowButton(GetButton(iLast)))
                RemoveButtonAt(iLast);
        }
        m_nSystemButtonsNum = 0;
        m_hSysMenu = nullptr;
        m_bMaximizeMode = FALSE;
    } else {
        // Entering maximise mode needs a live child window; otherwise the mode stays off.
        if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
            return;
        HMENU hSysMenu = ::GetSystemMenu(pWnd->GetSafeHwnd(), FALSE);
        if (hSysMenu != nullptr && !::IsMenu(hSysMenu))
            hSysMenu = nullptr;
        // The child's small icon, or else its class's small icon, goes on the system-menu button.
        HICON hIcon = reinterpret_cast<HICON>(pWnd->SendMessage(WM_GETICON, ICON_SMALL));
        if (hIcon == nullptr)
            hIcon = reinterpret_cast<HICON>(::GetClassLongPtrW(pWnd->GetSafeHwnd(), GCLP_HICONSM));
        m_hSysMenu = hSysMenu;
        m_hSysIcon = hIcon;
        m_nSystemButtonsNum = 0;
        // Without a system menu no buttons are added, yet the mode still turns on with a count of
        // zero.
        if (hSysMenu != nullptr) {
            InsertButton(CQMXPToolbarSystemMenuButton(hSysMenu, hIcon), 0);
            const DWORD dwStyle = pWnd->GetStyle();
            auto append = [this](UINT uiSysCmd, UINT nStyle) {
                auto* pButton = new CQMXPToolbarMenuButtonsButton(uiSysCmd);
                pButton->m_nStyle = nStyle;
                // The count rises only for inserted buttons, so leaving maximise mode removes as
                // many as were added.
                if (InsertButton(pButton) >= 0)
                    ++m_nSystemButtonsNum;
                else
                    delete pButton;
            };
            if (dwStyle & WS_MINIMIZEBOX)
                append(SC_MINIMIZE, 0);
            if (dwStyle & WS_MAXIMIZEBOX)
                append(SC_RESTORE, 0);
            // GetMenuState returns -1 when the system menu has no SC_CLOSE item; then, as when the
            // item is grayed or disabled, the close button is added but disabled.
            const UINT uiCloseState = ::GetMenuState(hSysMenu, SC_CLOSE, MF_BYCOMMAND);
            const BOOL bCloseOff = uiCloseState == static_cast<UINT>(-1) || (uiCloseState & (MF_GRAYED | MF_DISABLED));
            append(SC_CLOSE, bCloseOff ? TBBS_DISABLED : 0);
        }
        m_bMaximizeMode = TRUE;
    }
    // A bar that doesn't stretch changes size with these buttons, so the frame recalculates its
    // layout too.
    if (bRecalcLayout && GetSafeHwnd() != nullptr) {
        AdjustLayout();
        if (!m_bStretchBar && ParentFrame() != nullptr)
            ParentFrame()->RecalcLayout();
    }
}

void CQMXPMenuBar::RefreshChildFrameMenus(CMultiDocTemplate* pTemplate) {
    if (pTemplate == nullptr)
        return;
    // Every MDI child frame showing a view of the template's documents takes the template's
    // current shared menu and accelerators; views in other kinds of frame are skipped.
    for (POSITION posDoc = pTemplate->GetFirstDocPosition(); posDoc != nullptr;) {
        CDocument* pDoc = pTemplate->GetNextDoc(posDoc);
        for (POSITION posView = pDoc->GetFirstViewPosition(); posView != nullptr;) {
            CView* pView = pDoc->GetNextView(posView);
            auto* pChild = DYNAMIC_DOWNCAST(CMDIChildWnd, pView != nullptr ? pView->GetParentFrame() : nullptr);
            if (pChild == nullptr)
                continue;
            pChild->m_hMenuShared = pTemplate->m_hMenuShared;
            pChild->m_hAccelTable = pTemplate->m_hAccelTable;
        }
    }
}

void CQMXPMenuBar::SetDroppedButton(CQMXPToolbarMenuButton* pButton) {
    if (m_pDroppedButton == pButton)
        return;
    InvalidateButton(ButtonToIndex(m_pDroppedButton));
    m_pDroppedButton = pButton;
    InvalidateButton(ButtonToIndex(pButton));
}

void CQMXPMenuBar::OnPopupClosed(CQMXPToolbarMenuButton* pButton) {
    // Only the closing button is cleared; the show-all timer and flag end only when no popup of
    // the bar stays open.
    if (m_pDroppedButton == pButton)
        m_pDroppedButton = nullptr;
    if (FindOpenMenuButton() == nullptr) {
        KillTimer(kTimerShowAll);
        m_bShowAllCommands = FALSE;
    }
}

// --- Clicks, keys, short menus -------------------------------------------------------------------

BOOL CQMXPMenuBar::OnItemClicked(CQMXPToolbarButton* pButton) {
    auto* pWindowButton = DYNAMIC_DOWNCAST(CQMXPToolbarMenuButtonsButton, pButton);
    // Only window buttons are handled here; any other button returns FALSE.
    if (pWindowButton == nullptr)
        return FALSE;
    auto* pMDIFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, ParentFrame());
    CMDIChildWnd* pChild = pMDIFrame != nullptr ? pMDIFrame->MDIGetActive() : nullptr;
    // Without an active MDI child the click is still consumed, with a beep.
    if (pChild == nullptr) {
        ::MessageBeep(static_cast<UINT>(-1));
        return TRUE;
    }
    // The button's system command (minimise, restore or close) goes to the active child as if it
    // were chosen from the child's own menu.
    pChild->SendMessage(WM_SYSCOMMAND, pWindowButton->m_uiSystemCommand);
    return TRUE;
}

BOOL CQMXPMenuBar::SetHot(int iHot) {
    // The timer restarts at every change of hot button, so the delay counts from the last change
    // while a popup stays open.
    KillTimer(kTimerShowAll);
    const BOOL bResult = CQMXPToolBar::SetHot(iHot);
    if (FindOpenMenuButton() != nullptr)
        SetTimer(kTimerShowAll, kShowAllDelay, nullptr);
    else
        m_bShowAllCommands = FALSE;
    return bResult;
}

void CQMXPMenuBar::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kTimerShowAll) {
        CQMXPToolBar::OnTimer(nIDEvent);
        return;
    }
    KillTimer(kTimerShowAll);
    int iOpen = -1;
    CQMXPToolbarMenuButton* pOpen = FindOpenMenuButton(&iOpen);
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    // Nothing expands unless a popup is open and the cursor is still over its button.
    if (pOpen == nullptr || HitTest(point) != iOpen)
        return;
    CQMXPPopupMenu* pPopup = pOpen->GetPopupMenu();
    if (pPopup != nullptr && !pPopup->GetMenuBar()->AreAllCommandsShown())
        pPopup->ShowAllCommands();
}

void CQMXPMenuBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
    const int iHit = HitTest(point);
    auto* pButton = DYNAMIC_DOWNCAST(CQMXPToolbarMenuButton, GetButton(iHit));
    // A double click expands a menu button's popup to all commands only when short menus are on,
    // usage statistics suffice, customisation is off and all commands aren't already shown. The
    // system-menu button and every other case get the tool bar's double click.
    if (pButton == nullptr || pButton->IsKindOf(RUNTIME_CLASS(CQMXPToolbarSystemMenuButton)) ||
        m_bShowAllCommands || !m_bRecentlyUsedMenus || !qmxCmdUsageCount.HasEnoughStatistics() ||
        m_bCustomizeMode) {
        CQMXPToolBar::OnLButtonDblClk(nFlags, point);
        return;
    }
    m_bShowAllCommands = TRUE;
    // The open popup is cancelled and the button is clicked again, so it reopens with
    // m_bShowAllCommands set.
    pButton->OnCancelMode();
    if (pButton->OnClick(this, FALSE)) {
        m_iHighlighted = iHit;
        InvalidateButton(iHit);
    }
}

void CQMXPMenuBar::OnLButtonDown(UINT nFlags, CPoint point) { CQMXPToolBar::OnLButtonDown(nFlags, point); }

void CQMXPMenuBar::OnSetFocus(CWnd* pOldWnd) {
    CQMXPToolBar::OnSetFocus(pOldWnd);
    if (FindOpenMenuButton() != nullptr)
        return;
    // Entering the bar by keyboard, with no popup open, shows the idle prompt and highlights an
    // item if none is highlighted.
    CWnd* pOwner = GetOwner();
    if (pOwner != nullptr)
        pOwner->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    if (m_iHighlighted < 0 && GetCount() > 0) {
        // In maximise mode the first button is taken to be the system-menu button, so index 1 is
        // highlighted.
        m_iHighlighted = m_bMaximizeMode && GetCount() > 1 ? 1 : 0;
        InvalidateButton(m_iHighlighted);
    }
}

BOOL CQMXPMenuBar::PreTranslateMessage(MSG* pMsg) {
    // Window buttons and a customize button are left out, so the arrow keys cycle through the menu
    // buttons (and, when maximised, the system-menu button at index 0).
    const int nMenuItems = GetCount() - m_nSystemButtonsNum - (m_pCustomizeBtn != nullptr ? 1 : 0);
    // The range test also keeps nMenuItems above zero before the modulo below.
    if (pMsg->message == WM_KEYDOWN && FindOpenMenuButton() == nullptr && m_iHighlighted >= 0 &&
        m_iHighlighted < nMenuItems) {
        switch (pMsg->wParam) {
        case VK_RETURN:
        case VK_DOWN: {
            auto* pButton = DYNAMIC_DOWNCAST(CQMXPToolbarMenuButton, GetButton(m_iHighlighted));
            // Down or Enter opens the highlighted menu and moves to its first item; the key is
            // consumed even when the button has no popup.
            if (pButton != nullptr && pButton->OnClick(this, FALSE) && pButton->GetPopupMenu() != nullptr)
                pButton->GetPopupMenu()->SendMessage(WM_KEYDOWN, VK_HOME);
            return TRUE;
        }
        case VK_ESCAPE:
            Deactivate();
            RestoreFocus();
            m_bShowAllCommands = FALSE;
            // FALSE lets the Escape key go on to normal dispatch after keyboard mode ends.
            return FALSE;
        case VK_LEFT:
        case VK_RIGHT: {
            const int iOld = m_iHighlighted;
            const int nStep = pMsg->wParam == VK_RIGHT ? 1 : -1;
            // Adding nMenuItems keeps the dividend non-negative. Example with 5 items: Left from 0
            // gives (0 - 1 + 5) % 5 = 4, and Right from 4 gives (4 + 1 + 5) % 5 = 0.
            m_iHighlighted = (m_iHighlighted + nStep + nMenuItems) % nMenuItems;
            InvalidateButton(iOld);
            InvalidateButton(m_iHighlighted);
            UpdateWindow();
            return TRUE;
        }
        default:
            if (CQMXPKeyboardManager::IsCharacterKey(static_cast<UINT>(pMsg->wParam)) &&
                ProcessMnemonic(static_cast<UINT>(pMsg->wParam)))
                return TRUE;
            break;
        }
    }
    return CQMXPToolBar::PreTranslateMessage(pMsg);
}

// --- Layout --------------------------------------------------------------------------------------

BOOL CQMXPMenuBar::HasImages() const {
    // System-menu and window buttons don't count; any other button with its image shown and an
    // index of 0 or more does.
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;) {
        const auto* pButton = static_cast<const CQMXPToolbarButton*>(m_Buttons.GetNext(pos));
        if (pButton->IsKindOf(RUNTIME_CLASS(CQMXPToolbarSystemMenuButton)) || IsWindowButton(pButton))
            continue;
        if (pButton->m_bImage && pButton->GetImage() >= 0)
            return TRUE;
    }
    return FALSE;
}

int CQMXPMenuBar::GetRowHeight() const {
    // Example without images: a menuItemHeight of 22 and a textHeight of 16 give max(20, 16) = 20.
    const int nHeight = HasImages() ? GetButtonSize().cy : globalData.menuItemHeight - 2;
    return std::max(nHeight, IsHorizontal() ? globalData.textHeight : globalData.textHeightVert);
}

int CQMXPMenuBar::GetColumnWidth() const {
    // Unlike the row height, the width has no text-size floor.
    return HasImages() ? GetButtonSize().cx : globalData.menuItemWidth - 2;
}

CSize CQMXPMenuBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    return CalcLayout((bStretch ? QMXP_LM_STRETCH : 0) | (bHorz ? QMXP_LM_HORZ : 0), -1);
}

CSize CQMXPMenuBar::CalcLayout(DWORD dwMode, int nLength) {
    m_bHaveButtons = HasImages();
    // Floating and non-stretching bars lay out like any tool bar. A docked stretching bar spans
    // its dock bar, or the frame's client area when the dock bar's rectangle is empty.
    if (IsFloating() || !m_bStretchBar)
        return CQMXPToolBar::CalcLayout(dwMode, nLength);
    CRect rectDock(0, 0, 0, 0);
    if (m_pParentDockBar != nullptr && m_pParentDockBar->GetSafeHwnd() != nullptr)
        m_pParentDockBar->GetClientRect(&rectDock);
    if (rectDock.IsRectEmpty() && ParentFrame() != nullptr && ParentFrame()->GetSafeHwnd() != nullptr)
        ParentFrame()->GetClientRect(&rectDock);
    CRect rectInside(0, 0, 0, 0);
    // The layout is vertical unless the mode says horizontal, and always when the bar docks
    // vertically.
    const BOOL bVert = (dwMode & QMXP_LM_VERTDOCK) || !(dwMode & QMXP_LM_HORZ);
    // rectInside starts empty, so whatever CalcInsideRect takes off shows as a negative size.
    // Subtracting it adds that space to the content size, and adding it to the dock width leaves
    // the width the buttons wrap in, clamped at 0.
    CalcInsideRect(rectInside, !bVert);
    CSize size;
    if (bVert) {
        const CSize sizeVert = CalcSize(TRUE);
        size = CSize(sizeVert.cx - rectInside.Width(), rectDock.Height());
    } else {
        const int nWidth = std::max<int>(rectDock.Width() + rectInside.Width(), 0);
        WrapToolBar(nWidth, kNoHeightLimit);
        size = CSize(rectDock.Width(), CalcSize(FALSE).cy - rectInside.Height());
    }
    RebuildAccelerators();
    return size;
}

void CQMXPMenuBar::AdjustLocations() {
    CQMXPToolBar::AdjustLocations();
    // Only in maximise mode are the window buttons pulled to the far end (right, or bottom when
    // vertical), in reverse order, centred across the bar, 1 pixel apart and before any customize
    // button; the first non-window button ends the walk.
    if (!m_bMaximizeMode || GetSafeHwnd() == nullptr)
        return;
    CRect rectClient;
    GetClientRect(&rectClient);
    const BOOL bHorz = IsHorizontal();
    const int iChevron = m_pCustomizeBtn != nullptr ? 1 : 0;
    int nEdge = bHorz ? rectClient.right : rectClient.bottom;
    for (int i = GetCount() - 1 - iChevron, n = 0; n < m_nSystemButtonsNum && i >= 0; --i, ++n) {
        CQMXPToolbarButton* pButton = GetButton(i);
        if (!IsWindowButton(pButton))
            break;
        CRect rect;
        if (bHorz) {
            const int y = rectClient.top + (rectClient.Height() - m_szSystemButton.cy) / 2;
            // Example: a right edge of 600 and 16-pixel buttons give close 584–600, restore
            // 567–583 and minimise 550–566.
            rect = CRect(nEdge - m_szSystemButton.cx, y, nEdge, y + m_szSystemButton.cy);
            nEdge = rect.left - 1;
        } else {
            const int x = rectClient.left + (rectClient.Width() - m_szSystemButton.cx) / 2;
            rect = CRect(x, nEdge - m_szSystemButton.cy, x + m_szSystemButton.cx, nEdge);
            nEdge = rect.top - 1;
        }
        if (rect != pButton->GetRect())
            pButton->SetRect(rect);
    }
}

INT_PTR CQMXPMenuBar::OnToolHitTest(CPoint point, TOOLINFOW* pTI) const {
    const CQMXPToolbarButton* pButton = GetButton(const_cast<CQMXPMenuBar*>(this)->HitTest(point));
    // Menu buttons show no tool tip; -1 reports no tool.
    if (pButton != nullptr && pButton->IsKindOf(RUNTIME_CLASS(CQMXPToolbarMenuButton)))
        return -1;
    return CQMXPToolBar::OnToolHitTest(point, pTI);
}

BOOL CQMXPMenuBar::SetDefaultButtonText(CQMXPToolbarButton* pButton) {
    CString strText;
    // The default text comes from the current menu's item with the button's id, submenus included;
    // otherwise the tool bar's default is used.
    if (pButton != nullptr && FindMenuItemText(m_hMenu, pButton->m_nID, strText)) {
        pButton->m_strText = strText;
        return TRUE;
    }
    return CQMXPToolBar::SetDefaultButtonText(pButton);
}
