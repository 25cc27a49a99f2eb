// A popup menu's life: creation, the items built from its menu (recent
// files and user tools spliced in), its registration as the open menu,
// the keys passed along the chain of open menus, and its closing.
#include "docking/toolbars/QMXPPopupMenu.h"

#include "docking/bars/QMXPLibraryGlobals.h"
#include "docking/frames/QMXPDialog.h"
#include "docking/frames/QMXPFrameWnd.h"
#include "docking/frames/QMXPMDIFrameWnd.h"
#include "docking/frames/QMXPMenuPage.h"
#include "docking/frames/QMXPOleFrames.h"
#include "docking/frames/QMXPPropertyPage.h"
#include "docking/frames/QMXPUserTool.h"
#include "docking/toolbars/MenuHash.h"
#include "docking/toolbars/QMXPCommandManager.h"
#include "docking/toolbars/QMXPDibSection.h"
#include "docking/toolbars/QMXPGlobalData.h"
#include "docking/toolbars/QMXPMenuBar.h"
#include "docking/toolbars/QMXPMenuGlyphs.h"
#include "docking/toolbars/QMXPMenuSound.h"
#include "docking/toolbars/QMXPPopupMenuBar.h"
#include "docking/toolbars/QMXPShowAllButton.h"
#include "docking/toolbars/QMXPToolbarMenuButton.h"
#include "docking/toolbars/QMXPUserToolsManager.h"
#include "docking/toolbars/QMXPVisualManager.h"
#include "platform/classlib/RecentFileList.h"
#include "platform/classlib/WinApp.h"

IMPLEMENT_DYNCREATE(CQMXPPopupMenu, CMiniFrameWnd)

int CQMXPPopupMenu::animationType = QMXP_ANIMATION_NONE;
BOOL CQMXPPopupMenu::bMenuShadows = TRUE;
// The open popup when the owner is not one of the library frames, or when the popup is in track
// mode.
CQMXPPopupMenu* CQMXPPopupMenu::activePopupMenu = nullptr;
const int CQMXPPopupMenu::animationPeriod = 30;
DWORD CQMXPPopupMenu::s_dwLastAnimationTime = 0;

namespace {

// Child ID of the item bar created in OnCreate.
constexpr UINT_PTR kMenuBarID = 1;
const wchar_t kPopupMenuClass[] = L"QMXPopupMenu";
// Together with the ID_FILE_MRU_FILE1 command, this text, compared case-insensitively, marks where
// InsertRecentFiles puts the recent files.
const wchar_t kRecentFilePlaceholder[] = L"Recent File";
// The item bar of a popup: a tool bar along the top without borders of its own.
constexpr DWORD kMenuBarStyle = WS_CHILD | QMXP_CBRS_GRIPPER | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM |
                                QMXP_CBRS_HIDE_INPLACE | CBRS_TOOLTIPS | CBRS_FLYBY;

// The popup keeps the screen under it (CS_SAVEBITS).
LPCWSTR PopupMenuClass() {
    // Registered once; a null result makes Create fail.
    return AfxRegisterWindowClassOnce(kPopupMenuClass, CS_SAVEBITS | CS_DBLCLKS,
                                      reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
}

}  // namespace

BEGIN_MESSAGE_MAP(CQMXPPopupMenu, CMiniFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_WM_DESTROY()
    ON_WM_KEYDOWN()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_ACTIVATEAPP()
END_MESSAGE_MAP()

CQMXPPopupMenu::CQMXPPopupMenu() : pMenuPage(nullptr) { CommonInit(); }

CQMXPPopupMenu::CQMXPPopupMenu(CQMXPMenuPage* pMenuPageIn, LPCWSTR lpszTitle)
    : pMenuPage(pMenuPageIn), title(lpszTitle != nullptr ? lpszTitle : L"") {
    CommonInit();
}

// Shared by both constructors. The animation and shadow settings are read here, so they are fixed
// once the popup is constructed.
void CQMXPPopupMenu::CommonInit() {
    bCloseParentChain = TRUE;
    pMessageWnd = nullptr;
    pParentBtn = nullptr;
    dropDirection = QMXP_DROP_NONE;
    hMenu = nullptr;
    ptLocation = CPoint(0, 0);
    ptLocationInitial = CPoint(0, 0);
    sizeFinal = CSize(0, 0);
    menuBarHeight = 0;
    bOwnMenu = TRUE;
    bMade = FALSE;
    bTrackMode = FALSE;
    bShown = FALSE;
    bDestroying = FALSE;
    bFocusGivenBack = FALSE;
    iDefaultItem = -1;
    logoSize = 0;
    logoLocation = 0;
    sizeAnimated = CSize(0, 0);
    bAnimateFromLeft = TRUE;
    bAnimateFromTop = TRUE;
    bScrollable = FALSE;
    rectScrollUp.SetRectEmpty();
    rectScrollDn.SetRectEmpty();
    scrollDirection = 0;
    // Four pixels more than the menu glyph height.
    scrollButtonHeight = CQMXPMenuGlyphs::GetSize().cy + 4;
    fadePercent = 0;
    bTearOffTracking = FALSE;
    bTearOffHighlighted = FALSE;
    rectTearOffCaption.SetRectEmpty();
    const BOOL bPalette = globalData.bitsPerPixel <= 8;
    // Fading blends pixels: a palette screen cannot show it anywhere.
    if (animationType == QMXP_ANIMATION_FADE && bPalette)
        animationType = QMXP_ANIMATION_NONE;
    // With no animation, the popup counts as fully shown at once.
    bAnimationFinished = animationType == QMXP_ANIMATION_NONE;
    // No shadow while customizing, on a palette screen or when shadows are off; otherwise the
    // visual manager's depth is used.
    shadowDepth = bMenuShadows && !CQMXPToolBar::m_bCustomizeMode && !bPalette
                      ? CQMXPVisualManager::GetInstance()->menuShadowDepth
                      : 0;
}

CQMXPPopupMenu::~CQMXPPopupMenu() {
    // The menu is destroyed only if this popup owns it, was created, and the handle is still a
    // menu.
    if (bOwnMenu && bMade && hMenu != nullptr && ::IsMenu(hMenu))
        ::DestroyMenu(hMenu);
    hMenu = nullptr;
}

// --- Creation ------------------------------------------------------------------------------------

BOOL CQMXPPopupMenu::Create(CWnd* pWndParent, int x, int y, HMENU hMenuIn, BOOL bLocked, BOOL bOwnMessage) {
    PlayMenuSound(QMXP_SOUND_MENU_POPUP);
    LPCWSTR lpszClass = PopupMenuClass();
    // FALSE is returned before any window exists.
    if (lpszClass == nullptr) {
        PostNcDestroy();
        return FALSE;
    }
    hMenu = hMenuIn;
    // (-1, -1) asks for a default spot 5 pixels right of and below the parent's client origin:
    // with that origin at screen (200, 150), the menu goes to (205, 155). Without a parent window
    // the spot is (0, 0).
    if (x == -1 && y == -1) {
        x = 0;
        y = 0;
        if (pWndParent != nullptr && pWndParent->GetSafeHwnd() != nullptr) {
            CPoint ptClient(0, 0);
            pWndParent->ClientToScreen(&ptClient);
            x = ptClient.x + 5;
            y = ptClient.y + 5;
        }
    }
    ptLocation = CPoint(x, y);
    // The first spot is kept so that ShowAllCommands can move the menu back to it.
    ptLocationInitial = ptLocation;

    DWORD dwStyle = WS_POPUP | WS_CLIPCHILDREN;
    // A popup edited through a menu page gets a caption and a system menu.
    if (pMenuPage != nullptr)
        dwStyle |= WS_CAPTION | WS_SYSMENU;
    CQMXPPopupMenu* pParentPopup = GetParentPopup();
    // A sub-menu inherits its parent's track mode, and the item bar gets the same mode.
    if (pParentPopup != nullptr)
        bTrackMode = pParentPopup->bTrackMode;
    GetMenuBar()->m_bTrackMode = bTrackMode;
    // Commands go to the parent when bOwnMessage is set, otherwise to the parent popup's message
    // window. A top popup without bOwnMessage has none.
    if (bOwnMessage)
        pMessageWnd = pWndParent;
    else if (pParentPopup != nullptr)
        pMessageWnd = pParentPopup->pMessageWnd;
    CWnd* pWndOwner = nullptr;
    // The window is owned by the parent's owner, or by the parent itself when it has none.
    if (pWndParent != nullptr && pWndParent->GetSafeHwnd() != nullptr) {
        pWndOwner = pWndParent->GetOwner();
        if (pWndOwner == nullptr)
            pWndOwner = pWndParent;
    }
    GetMenuBar()->SetLocked(bLocked);
    if (!CMiniFrameWnd::CreateEx(0, lpszClass, title, dwStyle, CRect(0, 0, 0, 0), pWndOwner, 0))
        return FALSE;
    bMade = TRUE;
    // Kept so that the check below can tell whether this window is still alive after the animation
    // and shadow set-up.
    const HWND hwndThis = m_hWnd;
    if (animationType != QMXP_ANIMATION_NONE && !CQMXPToolBar::m_bCustomizeMode && !bDestroying)
        StartAnimation();
    CheckShadow();
    // A fade without a shadow covers the whole window from the start.
    if (shadowDepth == 0 && animationType == QMXP_ANIMATION_FADE) {
        CRect rectWindow;
        GetWindowRect(&rectWindow);
        sizeAnimated = rectWindow.Size();
    }
    if (!::IsWindow(hwndThis))
        return TRUE;
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    if (CQMXPToolBar::m_bCustomizeMode)
        GetMenuBar()->RedrawWindow();
    return TRUE;
}

int CQMXPPopupMenu::OnCreate(LPCREATESTRUCTW lpCreateStruct) {
    if (CMiniFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    CQMXPPopupMenuBar* pBar = GetMenuBar();
    DWORD dwStyle = kMenuBarStyle;
    // The item bar is visible at once only when there is nothing to animate or when customizing.
    if (animationType == QMXP_ANIMATION_NONE || CQMXPToolBar::m_bCustomizeMode)
        dwStyle |= WS_VISIBLE;
    CQMXPPopupMenu* pParentPopup = GetParentPopup();
    // A sub-menu inherits its parent's default item.
    if (pParentPopup != nullptr)
        iDefaultItem = pParentPopup->iDefaultItem;
    if (!pBar->Create(this, dwStyle, kMenuBarID))
        return 0;
    // Commands go where the popup was opened for.
    pBar->SetOwner(GetParent());
    return BuildMenu() ? 0 : 1;
}

// A top popup that is not showing all commands reuses the buttons cached for its menu. Otherwise,
// or with nothing cached, the items are built from the menu, with all commands when asked or when
// no button opened the popup. Outside customize mode, recent files and user tools are spliced in;
// command states are updated for a frame target, and the popup is registered as open. Returns
// FALSE only when building fails; a refused registration still gives TRUE, with the popup already
// asked to close.
BOOL CQMXPPopupMenu::BuildMenu(BOOL bShowAll) {
    CQMXPPopupMenuBar* pBar = GetMenuBar();
    if (hMenu != nullptr) {
        const BOOL bRestored = GetParentPopup() == nullptr && !bShowAll && qmxMenuHash.RestoreBarButtons(hMenu, pBar);
        if (!bRestored && !pBar->BuildFromMenu(hMenu, bShowAll || pParentBtn == nullptr))
            return FALSE;
    }
    CWinApp* pApp = AfxGetApp();
    if (!CQMXPToolBar::m_bCustomizeMode && pApp != nullptr && pApp->m_pRecentFileList != nullptr)
        InsertRecentFiles();
    if (!CQMXPToolBar::m_bCustomizeMode && qmxUserToolsManager != nullptr)
        InsertUserTools();
    CWnd* pTarget = pBar->GetCommandTarget();
    if (pTarget != nullptr && pTarget->IsFrameWnd())
        pBar->OnUpdateCmdUI(static_cast<CFrameWnd*>(pTarget), static_cast<CFrameWnd*>(pTarget)->m_bAutoMenuEnable);
    // Layout is recomputed only when the owner accepted the popup.
    if (RegisterActivePopup(GetOwnerFrame(), this))
        RecalcLayout();
    return TRUE;
}

// The placeholder is replaced by one item per file that has a display name, numbered from 1 in the
// order inserted. With three files whose second has no name, the items read &1 and &2 and carry
// ID_FILE_MRU_FILE1 and ID_FILE_MRU_FILE1 + 2.
void CQMXPPopupMenu::InsertRecentFiles() {
    CQMXPPopupMenuBar* pBar = GetMenuBar();
    int iPlaceholder = -1;
    for (int i = 0; i < pBar->GetCount(); ++i) {
        const CQMXPToolbarButton* pButton = pBar->GetButton(i);
        if (pButton->m_nID == ID_FILE_MRU_FILE1 && pButton->m_strText.CompareNoCase(kRecentFilePlaceholder) == 0) {
            iPlaceholder = i;
            break;
        }
    }
    if (iPlaceholder < 0)
        return;
    pBar->RemoveButtonAt(iPlaceholder);
    CRecentFileList* pList = AfxGetApp()->m_pRecentFileList;
    wchar_t szCurDir[MAX_PATH + 1] = {0};
    // GetCurrentDirectoryW returns the needed size when the path does not fit, so a value above
    // MAX_PATH gives no usable directory and the length becomes 0.
    DWORD nCurDir = ::GetCurrentDirectoryW(MAX_PATH, szCurDir);
    if (nCurDir > MAX_PATH)
        nCurDir = 0;
    int iInsert = iPlaceholder;
    for (int i = 0; i < pList->GetSize(); ++i) {
        CString strName;
        if (!pList->GetDisplayName(strName, i, szCurDir, static_cast<int>(nCurDir)))
            continue;
        // An '&' of a file name is no mnemonic.
        strName.Replace(L"&", L"&&");
        CString strText;
        strText.Format(L"&%d %ls", iInsert - iPlaceholder + 1, static_cast<LPCWSTR>(strName));
        CQMXPToolbarMenuButton item(ID_FILE_MRU_FILE1 + static_cast<UINT>(i), nullptr, -1, strText);
        if (pBar->InsertButton(item, iInsert) >= 0)
            ++iInsert;
    }
    // With no file inserted, a separator on each side of the old place would show twice, so one is
    // removed.
    if (iInsert == iPlaceholder && IsSeparator(pBar->GetButton(iPlaceholder - 1)) &&
        IsSeparator(pBar->GetButton(iPlaceholder)))
        pBar->RemoveButtonAt(iPlaceholder);
}

// The tools entry command marks the place; with no such item nothing changes. When tools exist, a
// separator goes before them unless they start the bar or already follow one, and after them
// unless a separator follows. The final sweep runs from the end over the whole bar and drops the
// second of any two adjacent separators, including a pair left by removing the entry when there
// are no tools.
void CQMXPPopupMenu::InsertUserTools() {
    CQMXPPopupMenuBar* pBar = GetMenuBar();
    const int iPlaceholder = pBar->CommandToIndex(qmxUserToolsManager->GetToolsEntryCmd());
    if (iPlaceholder < 0)
        return;
    pBar->RemoveButtonAt(iPlaceholder);
    const CObList& tools = qmxUserToolsManager->GetUserTools();
    int iInsert = iPlaceholder;
    if (!tools.IsEmpty() && iInsert > 0 && !IsSeparator(pBar->GetButton(iInsert - 1)) &&
        pBar->InsertSeparator(iInsert) >= 0)
        ++iInsert;
    for (POSITION pos = tools.GetHeadPosition(); pos != nullptr;) {
        const auto* pTool = static_cast<const CQMXPUserTool*>(tools.GetNext(pos));
        // Each tool item uses the image registered for its command.
        CQMXPToolbarMenuButton item(pTool->m_uiCmdId, nullptr, QMXLookupCommandImage(pTool->m_uiCmdId),
                                    pTool->m_strLabel);
        if (pBar->InsertButton(item, iInsert) >= 0)
            ++iInsert;
    }
    if (!tools.IsEmpty() && iInsert < pBar->GetCount() && !IsSeparator(pBar->GetButton(iInsert)))
        pBar->InsertSeparator(iInsert);
    for (int i = pBar->GetCount() - 1; i > 0; --i) {
        if (IsSeparator(pBar->GetButton(i)) && IsSeparator(pBar->GetButton(i - 1)))
            pBar->RemoveButtonAt(i);
    }
}

// --- The open menu -------------------------------------------------------------------------------

namespace {
// A library dialog or property page that opened the popup routes its keys
// to it while it is open.
void TellMessageWindow(CWnd* pMessageWnd, CQMXPPopupMenu* pPopup, CQMXPPopupMenu* pOnlyIfActive = nullptr) {
    // With pOnlyIfActive set, the window's active menu is changed only if it is still that popup,
    // so a closing popup does not clear a newer one.
    if (auto* pDialog = DYNAMIC_DOWNCAST(CQMXPDialog, pMessageWnd)) {
        if (pOnlyIfActive == nullptr || pDialog->GetActiveMenu() == pOnlyIfActive)
            pDialog->SetActiveMenu(pPopup);
    } else if (auto* pPage = DYNAMIC_DOWNCAST(CQMXPPropertyPage, pMessageWnd)) {
        if (pOnlyIfActive == nullptr || pPage->GetActiveMenu() == pOnlyIfActive)
            pPage->SetActiveMenu(pPopup);
    }
}
}  // namespace

// Library frames decide through ShowPopupMenu; for any other owner the static activePopupMenu is
// set directly, and a null pPopup clears the open menu. A refused popup is sent WM_CLOSE once,
// guarded by bDestroying, and FALSE is returned. An accepted popup with hidden commands gets a
// show-all button at the end unless it already ends with one. In track mode it also becomes
// activePopupMenu.
BOOL CQMXPPopupMenu::RegisterActivePopup(CWnd* pTopFrame, CQMXPPopupMenu* pPopup) {
    if (pPopup != nullptr)
        TellMessageWindow(pPopup->pMessageWnd, pPopup);
    BOOL bAccepted = TRUE;
    if (auto* pFrame = DYNAMIC_DOWNCAST(CQMXPMDIFrameWnd, pTopFrame))
        bAccepted = pFrame->ShowPopupMenu(pPopup);
    else if (auto* pSDIFrame = DYNAMIC_DOWNCAST(CQMXPFrameWnd, pTopFrame))
        bAccepted = pSDIFrame->ShowPopupMenu(pPopup);
    else if (auto* pIPFrame = DYNAMIC_DOWNCAST(CQMXPOleIPFrameWnd, pTopFrame))
        bAccepted = pIPFrame->ShowPopupMenu(pPopup);
    else if (auto* pDocIPFrame = DYNAMIC_DOWNCAST(CQMXPOleDocIPFrameWnd, pTopFrame))
        bAccepted = pDocIPFrame->ShowPopupMenu(pPopup);
    else
        activePopupMenu = pPopup;
    if (!bAccepted) {
        if (pPopup != nullptr && !pPopup->bDestroying) {
            pPopup->bDestroying = TRUE;
            // Posted rather than sent, so the close is handled after the current message finishes.
            pPopup->PostMessage(WM_CLOSE);
        }
        return FALSE;
    }
    if (pPopup == nullptr)
        return TRUE;
    CQMXPPopupMenuBar* pBar = pPopup->GetMenuBar();
    if (!pBar->AreAllCommandsShown()) {
        const CQMXPToolbarButton* pLast = pBar->GetButton(pBar->GetCount() - 1);
        if (pLast == nullptr || !pLast->IsKindOf(RUNTIME_CLASS(CQMXPShowAllButton)))
            pBar->InsertButton(CQMXPShowAllButton());
    }
    if (pPopup->bTrackMode)
        activePopupMenu = pPopup;
    return TRUE;
}

CQMXPPopupMenu* CQMXPPopupMenu::GetParentPopup() const {
    // The parent popup is reached through the bar of the button that opened this one, and only
    // when that bar is a popup's item bar.
    if (pParentBtn == nullptr)
        return nullptr;
    auto* pParentBar = DYNAMIC_DOWNCAST(CQMXPPopupMenuBar, pParentBtn->m_pWndParent);
    return pParentBar != nullptr ? pParentBar->GetParentPopup() : nullptr;
}

CQMXPToolBar* CQMXPPopupMenu::GetParentToolBar() const {
    return pParentBtn != nullptr ? DYNAMIC_DOWNCAST(CQMXPToolBar, pParentBtn->m_pWndParent) : nullptr;
}

// A global override wins. Otherwise the owner window is used, or the opening button's bar when
// there is no owner. A popup owner is followed up its chain, and a frame with no top-level frame
// above it is itself the answer.
CFrameWnd* CQMXPPopupMenu::GetOwnerFrame() const {
    if (qmxTopLevelFrameOverride != nullptr)
        return qmxTopLevelFrameOverride;
    CWnd* pOwner = GetSafeHwnd() != nullptr ? CWnd::FromHandle(::GetWindow(m_hWnd, GW_OWNER)) : nullptr;
    if (pOwner == nullptr && pParentBtn != nullptr)
        pOwner = pParentBtn->m_pWndParent;
    if (pOwner == nullptr)
        return nullptr;
    if (auto* pPopup = DYNAMIC_DOWNCAST(CQMXPPopupMenu, pOwner))
        return pPopup->GetOwnerFrame();
    if (pOwner->IsFrameWnd() && pOwner->GetTopLevelFrame() == nullptr)
        return static_cast<CFrameWnd*>(pOwner);
    return pOwner->GetTopLevelFrame();
}

CQMXPToolbarMenuButton* CQMXPPopupMenu::GetSelItem() {
    // Null when nothing is highlighted or the highlighted item is not a menu button.
    return DYNAMIC_DOWNCAST(CQMXPToolbarMenuButton, GetMenuBar()->GetHighlightedButton());
}

CQMXPToolbarButton* CQMXPPopupMenu::GetMenuItem(int iIndex) { return GetMenuBar()->GetButton(iIndex); }

int CQMXPPopupMenu::GetMenuItemCount() { return GetMenuBar()->GetCount(); }

int CQMXPPopupMenu::InsertItem(const CQMXPToolbarButton& button, int iInsertAt) {
    return GetMenuBar()->InsertButton(button, iInsertAt);
}

int CQMXPPopupMenu::InsertSeparator(int iInsertAt) { return GetMenuBar()->InsertSeparator(iInsertAt); }

void CQMXPPopupMenu::CancelItemModes() {
    CQMXPPopupMenuBar* pBar = GetMenuBar();
    for (int i = 0; i < pBar->GetCount(); ++i)
        pBar->GetButton(i)->OnCancelMode();
}

BOOL CQMXPPopupMenu::PostCommand(UINT uiCommandID) {
    if (pMessageWnd == nullptr || pMessageWnd->GetSafeHwnd() == nullptr)
        return FALSE;
    // Posted, so the command is handled after the current message; FALSE without a live message
    // window.
    return pMessageWnd->PostMessage(WM_COMMAND, uiCommandID, 0);
}

// --- Closing -------------------------------------------------------------------------------------

void CQMXPPopupMenu::CloseMenu(BOOL bSetFocusToBar) {
    // Set first, so that the close posted on a refused registration and the parent-chain closing
    // in OnDestroy see this popup as already going.
    bDestroying = TRUE;
    WriteBackCustomizedItems();
    CQMXPPopupMenu* pParentPopup = GetParentPopup();
    if (pParentPopup != nullptr) {
        // The parent stays open and becomes the open menu again; OnDestroy will not close it.
        bCloseParentChain = FALSE;
        RegisterActivePopup(GetOwnerFrame(), pParentPopup);
    } else {
        // The last popup closing clears the open menu; the bar takes focus only when asked and
        // still alive.
        RegisterActivePopup(GetOwnerFrame(), nullptr);
        CQMXPToolBar* pBar = GetParentToolBar();
        if (bSetFocusToBar && pBar != nullptr && ::IsWindow(pBar->GetSafeHwnd()))
            pBar->SetFocus();
    }
    // Sent, so the window is gone when CloseMenu returns.
    SendMessage(WM_CLOSE);
}

void CQMXPPopupMenu::OnDestroy() {
    bDestroying = TRUE;
    KillTimer(1);
    KillTimer(2);
    WriteBackCustomizedItems();
    // The page keeps the edited context menu's place and items.
    if (pMenuPage != nullptr)
        pMenuPage->CloseContextMenu(this);
    // Both are derived from pParentBtn, so they are taken before it is cleared below.
    CQMXPPopupMenu* pParentPopup = GetParentPopup();
    CQMXPToolBar* pParentBar = GetParentToolBar();
    if (pParentBtn != nullptr) {
        CQMXPToolbarMenuButton* pButton = pParentBtn;
        // Cleared before the button is told, so any call back into this popup finds no parent
        // button.
        pParentBtn = nullptr;
        pButton->OnPopupDestroyed();
        if (auto* pMenuBar = DYNAMIC_DOWNCAST(CQMXPMenuBar, pParentBar))
            pMenuBar->OnPopupClosed(pButton);
        if (pParentBar != nullptr && ::IsWindow(pParentBar->GetSafeHwnd()))
            pParentBar->InvalidateButton(pParentBar->ButtonToIndex(pButton));
    }
    // The parent chain closes with this popup unless CloseMenu kept the parent, customizing is on,
    // or the parent is already closing.
    if (bCloseParentChain && !CQMXPToolBar::m_bCustomizeMode && pParentPopup != nullptr &&
        !pParentPopup->bDestroying)
        pParentPopup->SendMessage(WM_CLOSE);
    // Clears the dialog's or page's active menu only if it still names this popup.
    TellMessageWindow(pMessageWnd, nullptr, this);
    CFrameWnd* pOwnerFrame = GetOwnerFrame();
    if (auto* pFrame = DYNAMIC_DOWNCAST(CQMXPMDIFrameWnd, pOwnerFrame))
        pFrame->OnClosePopupMenu(this);
    else if (auto* pSDIFrame = DYNAMIC_DOWNCAST(CQMXPFrameWnd, pOwnerFrame))
        pSDIFrame->OnClosePopupMenu(this);
    else if (auto* pIPFrame = DYNAMIC_DOWNCAST(CQMXPOleIPFrameWnd, pOwnerFrame))
        pIPFrame->OnClosePopupMenu(this);
    else if (auto* pDocIPFrame = DYNAMIC_DOWNCAST(CQMXPOleDocIPFrameWnd, pOwnerFrame))
        pDocIPFrame->OnClosePopupMenu(this);
    if (activePopupMenu == this)
        activePopupMenu = nullptr;
    // Focus goes back only when no other popup is open and nothing has already returned it.
    if (activePopupMenu == nullptr && !bFocusGivenBack)
        GiveFocusBackToBar(pParentBar);
    CMiniFrameWnd::OnDestroy();
}

void CQMXPPopupMenu::GiveFocusBackToBar(CQMXPToolBar* pBar) {
    // The last menu gone, the keyboard goes back to the bar that opened it.
    // A sub-menu's bar goes with its own popup, and a window of an
    // application that is not active would take the activation back.
    if (pBar == nullptr || !::IsWindow(pBar->GetSafeHwnd()) || pBar->IsKindOf(RUNTIME_CLASS(CQMXPPopupMenuBar)))
        return;
    // Nothing to do when the bar already has focus or its top-level window is not the active one.
    if (::GetFocus() == pBar->m_hWnd || ::GetActiveWindow() != ::GetAncestor(pBar->m_hWnd, GA_ROOT))
        return;
    pBar->SetFocus();
}

void CQMXPPopupMenu::OnActivateApp(BOOL bActive, DWORD dwThreadID) {
    CMiniFrameWnd::OnActivateApp(bActive, dwThreadID);
    // Deactivating the application closes the popup, except while customizing or when the bar is
    // kept open.
    if (!bActive && !CQMXPToolBar::m_bCustomizeMode && !IsBarKeepOpen())
        PostMessage(WM_CLOSE);
}

// Clicks do not activate the popup, so activation stays with the window that opened it.
int CQMXPPopupMenu::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

// Reports the background as erased without drawing it.
BOOL CQMXPPopupMenu::OnEraseBkgnd(CDC*) { return TRUE; }

// --- Keys ----------------------------------------------------------------------------------------

void CQMXPPopupMenu::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Closing or key handling can destroy this window, so the handle is kept for the IsWindow
    // checks below.
    const HWND hwndThis = m_hWnd;
    CQMXPPopupMenuBar* pBar = GetMenuBar();
    CQMXPToolBar* pParentBar = GetParentToolBar();
    // True when this popup was opened from an item of another popup.
    const BOOL bSubMenu = DYNAMIC_DOWNCAST(CQMXPPopupMenuBar, pParentBar) != nullptr;
    switch (nChar) {
    case VK_ESCAPE:
        CloseMenu(TRUE);
        return;
    case VK_LEFT:
        // A sub-menu goes back to its parent; a bar's menu to the bar's previous menu.
        if (pParentBar != nullptr && !bSubMenu)
            pParentBar->PrevMenu();
        else if (pParentBtn != nullptr && pParentBtn->IsDroppedDown())
            CloseMenu(FALSE);
        return;
    case VK_RIGHT: {
        // Animation is off while a sub-menu opens from the keyboard. Because the setting is static
        // and affects all popups, it is restored before returning.
        const int nSavedAnimation = animationType;
        animationType = QMXP_ANIMATION_NONE;
        CQMXPToolbarMenuButton* pSel = GetSelItem();
        // An item opens a sub-menu when it is not the show-all button and either has no command or
        // carries commands of its own.
        const BOOL bHasSubMenu = pSel != nullptr && !pSel->IsKindOf(RUNTIME_CLASS(CQMXPShowAllButton)) &&
                                 (pSel->m_nID == kNoCommand || !pSel->GetCommands().IsEmpty());
        if (bHasSubMenu && pSel->OpenPopupMenu(pBar)) {
            // VK_HOME makes the new sub-menu select its first item.
            if (pSel->GetPopupMenu() != nullptr)
                pSel->GetPopupMenu()->SendMessage(WM_KEYDOWN, VK_HOME);
        } else if (pParentBar != nullptr && !bSubMenu) {
            pParentBar->NextMenu();
        } else if (CQMXPPopupMenu* pParentPopup = GetParentPopup()) {
            // A sub-menu with nothing to open passes Right up to its parent popup.
            pParentPopup->SendMessage(WM_KEYDOWN, VK_RIGHT);
        }
        animationType = nSavedAnimation;
        return;
    }
    case VK_DOWN:
        // Ctrl+Down expands a shortened menu; the high bit of GetKeyState is set while the key is
        // down.
        if ((::GetKeyState(VK_CONTROL) & 0x8000) && !pBar->AreAllCommandsShown()) {
            ShowAllCommands();
            return;
        }
        [[fallthrough]];
    case VK_UP:
    case VK_HOME:
    case VK_END:
        pBar->ProcessKey(nChar);
        if (::IsWindow(hwndThis))
            EnsureSelectionVisible();
        return;
    default:
        // Keys the item bar does not take go to the base handler, provided the window survived.
        if (!pBar->ProcessKey(nChar) && ::IsWindow(hwndThis))
            CMiniFrameWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
}

// Only a popup opened from a button can expand. The window is hidden, and the shadow bitmaps,
// position and scrolling are reset to their first state. The items are then rebuilt with all
// commands and the shadow is recomputed before the popup shows again; finally the opening button
// is repainted.
void CQMXPPopupMenu::ShowAllCommands() {
    if (pParentBtn == nullptr)
        return;
    PlayMenuSound(QMXP_SOUND_MENU_POPUP);
    ShowWindow(SW_HIDE);
    bmpShadowBottom.DeleteObject();
    bmpShadowRight.DeleteObject();
    ptLocation = ptLocationInitial;
    bScrollable = FALSE;
    GetMenuBar()->SetOffset(0);
    BuildMenu(TRUE);
    CheckShadow();
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    CWnd* pParentWnd = pParentBtn != nullptr ? pParentBtn->m_pWndParent : nullptr;
    if (pParentWnd != nullptr && pParentWnd->GetSafeHwnd() != nullptr) {
        CRect rect = pParentBtn->GetRect();
        pParentWnd->InvalidateRect(&rect);
        pParentWnd->UpdateWindow();
    }
}

// Acts only while customizing. The loop stops at the first popup without a button or a live item
// bar, or when export fails.
void CQMXPPopupMenu::WriteBackCustomizedItems() {
    if (!CQMXPToolBar::m_bCustomizeMode)
        return;
    // Each popup up the chain hands its items to the button that opened it,
    // so that the menu bar's button holds the whole edited menu.
    for (CQMXPPopupMenu* pPopup = this; pPopup != nullptr; pPopup = pPopup->GetParentPopup()) {
        CQMXPToolbarMenuButton* pButton = pPopup->pParentBtn;
        CQMXPPopupMenuBar* pItems = pPopup->GetMenuBar();
        if (pButton == nullptr || pItems == nullptr || pItems->GetSafeHwnd() == nullptr)
            return;
        // The exported menu is temporary: the button rebuilds from it, and the handle is
        // destroyed.
        HMENU hMenu = pItems->ExportToMenu();
        if (hMenu == nullptr)
            return;
        pButton->BuildFromMenuHandle(hMenu);
        ::DestroyMenu(hMenu);
    }
}

BOOL CQMXPPopupMenu::PreTranslateMessage(MSG* pMsg) {
    // Mouse messages are relayed so that the tooltip can show and hide.
    if (wndToolTip.GetSafeHwnd() != nullptr && pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST)
        wndToolTip.RelayEvent(pMsg);
    return CMiniFrameWnd::PreTranslateMessage(pMsg);
}

BOOL CQMXPPopupMenu::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // Commands the popup does not handle go to the message window.
    if (CMiniFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return pMessageWnd != nullptr && pMessageWnd->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CQMXPPopupMenu::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* pNMH = reinterpret_cast<const NMHDR*>(lParam);
    // Showing or hiding the tooltip switches the tear-off caption's highlight and repaints it at
    // once.
    if (pNMH != nullptr && pNMH->hwndFrom == wndToolTip.GetSafeHwnd() &&
        (pNMH->code == TTN_SHOW || pNMH->code == TTN_POP)) {
        bTearOffHighlighted = pNMH->code == TTN_SHOW;
        InvalidateRect(&rectTearOffCaption);
        UpdateWindow();
        // FALSE lets the tooltip keep its default handling.
        return FALSE;
    }
    return CMiniFrameWnd::OnNotify(wParam, lParam, pResult);
}
