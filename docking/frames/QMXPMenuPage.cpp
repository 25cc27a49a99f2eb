/*
 * A customisation page for menus. On opening it finds the first live library menu bar, remembers
 * the menu that bar shows in m_hmenuCurr and fills a list with the default menu plus the shared
 * menu of each document type. Picking a line loads that menu into the bar for editing. Before each
 * switch, the buttons of the menu left behind (m_hmenuSelected) are stored in qmxMenuHash. Context
 * menus named by qmxContextMenuManager open as free popups beside the sheet. On destroy, the bar
 * gets back m_hmenuCurr, and the popup animation and shadow settings become the library's
 * settings.
 */
#include "docking/frames/QMXPMenuPage.h"

#include "docking/frames/QMXPContextMenuManager.h"
#include "docking/frames/QMXPDocTypeLines.h"
#include "docking/frames/QMXPFrameImpl.h"
#include "docking/frames/QMXPFrameWnd.h"
#include "docking/frames/QMXPLibraryMessage.h"
#include "docking/frames/QMXPMDIFrameWnd.h"
#include "docking/frames/QMXPToolbarCustomize.h"
#include "docking/toolbars/MenuHash.h"
#include "docking/toolbars/QMXPMenuBar.h"
#include "docking/toolbars/QMXPPopupMenu.h"
#include "platform/classlib/DocTemplate.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/StringList.h"
#include "platform/classlib/StringResource.h"
#include "platform/classlib/WinApp.h"

namespace {
// Control ids of the page's dialog template, then string ids of the library's string table.
constexpr int kIdcMenuDescription = 16506;
constexpr int kIdcMenuIcon = 16507;
constexpr int kIdcContextCaption = 16508;
constexpr int kIdcContextHint = 16519;
constexpr int kIdcContextFrame = 16520;
constexpr int kIdcAnimationsLabel = 16543;
constexpr int kIdcMenuList = 16621;
constexpr int kIdcContextList = 16622;
constexpr int kIdcResetContext = 16623;
constexpr int kIdcResetFrameMenu = 16624;
constexpr int kIdcAnimations = 16625;
constexpr int kIdcShadows = 16626;
constexpr UINT kIdsCantCustomize = 16007;
constexpr UINT kIdsDefaultMenu = 16106;
constexpr UINT kIdsDefaultMenuDescr = 16107;
constexpr UINT kIdsNoContextMenu = 16108;
constexpr UINT kIdsResetMenu = 16113;
// A line's index in the animations box is the value stored as CQMXPPopupMenu::animationType, so
// this order must follow that numbering.
constexpr const wchar_t* kAnimations[] = {L"None", L"Unfold", L"Slide", L"Fade"};
// A context menu opened before any was moved stands this far right of the sheet.
constexpr int kFirstMenuGap = 8;

// MessageBeep with (UINT)-1 plays the standard simple beep. It stands for every failed reset or
// open.
void SimpleBeep() { ::MessageBeep(static_cast<UINT>(-1)); }

// Returns the first toolbar that is a menu bar and still has a window, skipping destroyed ones.
// With none, the page can't customise frame menus.
CQMXPMenuBar* FindMenuBar() {
    for (CQMXPToolBar* pBar : CQMXPToolBar::GetAllToolbars())
        if (pBar != nullptr && ::IsWindow(pBar->GetSafeHwnd()) && pBar->IsKindOf(RUNTIME_CLASS(CQMXPMenuBar)))
            return static_cast<CQMXPMenuBar*>(pBar);
    return nullptr;
}

// Only the library's MDI and SDI frames keep a frame implementation. For any other frame this
// yields null, and a reset default menu then updates only the frame's own m_hMenuDefault.
CQMXPFrameImpl* LibraryFrameImpl(CFrameWnd* pFrame) {
    if (auto* pMDIFrame = DYNAMIC_DOWNCAST(CQMXPMDIFrameWnd, pFrame))
        return &pMDIFrame->GetFrameImpl();
    if (auto* pSDIFrame = DYNAMIC_DOWNCAST(CQMXPFrameWnd, pFrame))
        return &pSDIFrame->GetFrameImpl();
    return nullptr;
}
}  // namespace

// Shared by every page: (-1, -1) means no context popup has been placed yet. Otherwise it is where
// the last one closed, so the next one opens there.
CPoint CQMXPMenuPage::m_ptMenuLastPos(-1, -1);

IMPLEMENT_DYNAMIC(CQMXPMenuPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CQMXPMenuPage, CPropertyPage)
    ON_CBN_SELCHANGE(kIdcMenuList, OnSelchangeMenuList)
    ON_BN_CLICKED(kIdcResetFrameMenu, OnResetFrameMenu)
    ON_CBN_SELCHANGE(kIdcContextList, OnSelchangeContextMenuList)
    ON_BN_CLICKED(kIdcResetContext, OnResetContextMenu)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CQMXPMenuPage::CQMXPMenuPage(CFrameWnd* pParentFrame, BOOL bAutoSet)
    : CPropertyPage(IDD),
      m_iMenuAnimationType(CQMXPPopupMenu::animationType),
      m_bMenuShadows(CQMXPPopupMenu::bMenuShadows),
      m_pMenuBar(nullptr),
      m_hmenuCurr(nullptr),
      m_hmenuSelected(nullptr),
      m_pContextMenu(nullptr),
      m_uiContextMenuResId(0),
      m_bIsDefaultMenuLoaded(FALSE),
      m_bAutoSet(bAutoSet),
      m_pParentFrame(pParentFrame) {}

BOOL CQMXPMenuPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_wndMenuAnimationsLabel.SubclassDlgItem(kIdcAnimationsLabel, this);
    m_wndMenuAnimations.SubclassDlgItem(kIdcAnimations, this);
    m_wndMenuShadows.SubclassDlgItem(kIdcShadows, this);
    m_wndContextFrame.SubclassDlgItem(kIdcContextFrame, this);
    m_wndContextHint.SubclassDlgItem(kIdcContextHint, this);
    m_wndResetMenuButton.SubclassDlgItem(kIdcResetContext, this);
    m_wndContextMenuCaption.SubclassDlgItem(kIdcContextCaption, this);
    m_wndContextMenus.SubclassDlgItem(kIdcContextList, this);
    m_wndIcon.SubclassDlgItem(kIdcMenuIcon, this);
    m_wndMenuesList.SubclassDlgItem(kIdcMenuList, this);
    // Lines go in at indices 0..3, which is why SetCurSel can take the stored animation type
    // directly.
    for (const wchar_t* lpszAnimation : kAnimations)
        m_wndMenuAnimations.AddString(lpszAnimation);
    m_wndMenuAnimations.SetCurSel(m_iMenuAnimationType);
    m_wndMenuShadows.SetCheck(m_bMenuShadows ? BST_CHECKED : BST_UNCHECKED);

    // Without a menu bar the menu list and its reset button stay disabled, and the description
    // explains why.
    m_pMenuBar = FindMenuBar();
    if (m_pMenuBar == nullptr) {
        m_wndMenuesList.EnableWindow(FALSE);
        GetDlgItem(kIdcResetFrameMenu)->EnableWindow(FALSE);
        m_strMenuDescr = QMXPLoadLibraryString(kIdsCantCustomize);
    } else {
        // The bar's current menu is recorded and its buttons stored before any other menu replaces
        // the bar's contents. OnDestroy restores this menu.
        m_pMenuBar->SetMenuPage(this);
        m_hmenuCurr = m_pMenuBar->GetHMenu();
        SaveBarButtons(m_hmenuCurr);
        if (m_bAutoSet) {
            // Each added line carries its template pointer as item data. The loop keeps no early
            // exit, so if two templates share the current menu, the later line is selected.
            QMXPAddDocTypeLines(m_wndMenuesList, [](const CMultiDocTemplate& docType) {
                return BOOL(docType.m_hMenuShared != nullptr);
            });
            for (int i = 0; i < m_wndMenuesList.GetCount(); ++i)
                if (reinterpret_cast<CMultiDocTemplate*>(m_wndMenuesList.GetItemData(i))->m_hMenuShared == m_hmenuCurr)
                    m_wndMenuesList.SetCurSel(i);
        }
        // The default line's item data is 0, which SelectMenu, OnSelchangeMenuList and
        // OnResetFrameMenu read as "the default menu". It is selected when no template's menu is
        // current, and always when bAutoSet is FALSE.
        const int iDefault = m_wndMenuesList.AddString(QMXPLoadLibraryString(kIdsDefaultMenu));
        m_wndMenuesList.SetItemData(iDefault, 0);
        if (m_wndMenuesList.GetCurSel() < 0) {
            m_wndMenuesList.SetCurSel(iDefault);
            m_bIsDefaultMenuLoaded = TRUE;
        }
        // m_hmenuSelected is still null here, so no buttons are stored before the first menu
        // loads.
        OnSelchangeMenuList();
    }

    m_wndContextMenus.AddString(QMXPLoadLibraryString(kIdsNoContextMenu));
    m_wndContextMenus.SetCurSel(0);
    if (qmxContextMenuManager == nullptr) {
        for (CWnd* pWnd : {static_cast<CWnd*>(&m_wndContextFrame), static_cast<CWnd*>(&m_wndContextMenuCaption),
                           static_cast<CWnd*>(&m_wndContextMenus), static_cast<CWnd*>(&m_wndResetMenuButton),
                           static_cast<CWnd*>(&m_wndContextHint)})
            pWnd->ShowWindow(SW_HIDE);
    } else {
        CStringList listNames;
        qmxContextMenuManager->GetMenuNames(listNames);
        for (POSITION pos = listNames.GetHeadPosition(); pos != nullptr;)
            m_wndContextMenus.AddString(listNames.GetNext(pos));
        // A count of 1 means the manager named no menus, so only the placeholder is listed.
        const BOOL bAny = m_wndContextMenus.GetCount() > 1;
        m_wndContextMenuCaption.EnableWindow(bAny);
        m_wndContextMenus.EnableWindow(bAny);
    }

    // When the parent isn't the library's customisation sheet, the flags are 0 and both the shadow
    // and animation controls are hidden.
    auto* pSheet = DYNAMIC_DOWNCAST(CQMXPToolbarCustomize, GetParent());
    const UINT uiFlags = pSheet != nullptr ? pSheet->GetFlags() : 0;
    if (!(uiFlags & QMXCUSTOMIZE_MENU_SHADOWS))
        m_wndMenuShadows.ShowWindow(SW_HIDE);
    if (!(uiFlags & QMXCUSTOMIZE_MENU_ANIMATIONS)) {
        m_wndMenuAnimationsLabel.ShowWindow(SW_HIDE);
        m_wndMenuAnimations.ShowWindow(SW_HIDE);
    }
    ShowDescription();
    return TRUE;
}

// Copies the controls into the members. It does nothing without a window. An empty selection keeps
// the old animation type but empties the names.
void CQMXPMenuPage::ReadControls() {
    if (GetSafeHwnd() == nullptr)
        return;
    const int iAnimation = m_wndMenuAnimations.GetCurSel();
    if (iAnimation >= 0)
        m_iMenuAnimationType = iAnimation;
    m_bMenuShadows = m_wndMenuShadows.GetCheck() == BST_CHECKED;
    const int iContext = m_wndContextMenus.GetCurSel();
    m_strContextMenuName.Empty();
    if (iContext >= 0)
        m_wndContextMenus.GetLBText(iContext, m_strContextMenuName);
    const int iMenu = m_wndMenuesList.GetCurSel();
    m_strMenuName.Empty();
    if (iMenu >= 0)
        m_wndMenuesList.GetLBText(iMenu, m_strMenuName);
}

void CQMXPMenuPage::ShowDescription() { SetDlgItemText(kIdcMenuDescription, m_strMenuDescr); }

// Hot tracking is cleared before the bar's buttons are stored for hMenu. A null menu, as before
// the first selection, stores nothing.
void CQMXPMenuPage::SaveBarButtons(HMENU hMenu) {
    if (m_pMenuBar == nullptr || hMenu == nullptr)
        return;
    m_pMenuBar->SetHot(-1);
    qmxMenuHash.StoreBarButtons(hMenu, m_pMenuBar);
}

// Returns the message box result; callers go on only on IDYES.
int CQMXPMenuPage::AskReset(const CString& strName) const {
    CString strPrompt;
    strPrompt.Format(QMXPLoadLibraryString(kIdsResetMenu), strName.GetString());
    return AfxMessageBox(strPrompt, MB_YESNO | MB_ICONQUESTION);
}

// A null pTemplate finds the default line, whose item data is 0. FALSE for bSaveSelection drops
// m_hmenuSelected, so the bar's buttons are not stored under the previously selected menu. Returns
// FALSE, changing nothing else, when no line holds the template.
BOOL CQMXPMenuPage::SelectMenu(CMultiDocTemplate* pTemplate, BOOL bSaveSelection) {
    if (!bSaveSelection)
        m_hmenuSelected = nullptr;
    int iFound = -1;
    for (int i = 0; i < m_wndMenuesList.GetCount() && iFound < 0; ++i)
        if (reinterpret_cast<CMultiDocTemplate*>(m_wndMenuesList.GetItemData(i)) == pTemplate)
            iFound = i;
    if (iFound < 0)
        return FALSE;
    m_wndMenuesList.SetCurSel(iFound);
    // The menu the bar shows now becomes the one OnDestroy restores.
    if (m_pMenuBar != nullptr)
        m_hmenuCurr = m_pMenuBar->GetHMenu();
    OnSelchangeMenuList();
    return TRUE;
}

void CQMXPMenuPage::OnSelchangeMenuList() {
    ReadControls();
    if (m_pMenuBar == nullptr)
        return;
    // Edits made to the previously shown menu are kept in the hash before the bar is rebuilt from
    // another menu.
    SaveBarButtons(m_hmenuSelected);
    const int iSelected = m_wndMenuesList.GetCurSel();
    HICON hIcon = nullptr;
    HMENU hMenu = nullptr;
    m_strMenuDescr.Empty();
    if (iSelected >= 0) {
        auto* pTemplate = reinterpret_cast<CMultiDocTemplate*>(m_wndMenuesList.GetItemData(iSelected));
        // Item data 0 is the default line. Its icon is the main window's class icon, and its menu
        // is the bar's default menu.
        m_bIsDefaultMenuLoaded = pTemplate == nullptr;
        if (pTemplate != nullptr) {
            pTemplate->GetDocString(m_strMenuDescr, CDocTemplate::regFileTypeName);
            hIcon = QMXPDocTypeIcon(*pTemplate);
            hMenu = pTemplate->m_hMenuShared;
        } else {
            m_strMenuDescr = QMXPLoadLibraryString(kIdsDefaultMenuDescr);
            CWnd* pMainWnd = AfxGetMainWnd();
            if (pMainWnd != nullptr)
                hIcon = reinterpret_cast<HICON>(::GetClassLongPtrW(pMainWnd->GetSafeHwnd(), GCLP_HICON));
            hMenu = m_pMenuBar->GetDefaultMenu();
        }
        m_pMenuBar->CreateFromMenu(hMenu, FALSE, FALSE);
    }
    // With no selection, the icon is cleared and m_hmenuSelected becomes null, so the next change
    // stores nothing.
    m_wndIcon.SetIcon(hIcon);
    m_hmenuSelected = hMenu;
    ShowDescription();
}

void CQMXPMenuPage::OnResetFrameMenu() {
    ReadControls();
    const int iSelected = m_wndMenuesList.GetCurSel();
    if (m_pMenuBar == nullptr || iSelected < 0 || m_hmenuSelected == nullptr)
        return;
    if (AskReset(m_strMenuName) != IDYES)
        return;
    auto* pTemplate = reinterpret_cast<CMultiDocTemplate*>(m_wndMenuesList.GetItemData(iSelected));
    // A template's menu reloads from the template's resource id, the default line from the bar's
    // default menu resource. An id of 0 or a failed load beeps and leaves everything as it was.
    const UINT uiResId = pTemplate != nullptr ? pTemplate->GetResourceID() : m_pMenuBar->GetDefaultMenuResId();
    HMENU hMenuNew = uiResId != 0 ? ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(uiResId)) : nullptr;
    if (hMenuNew == nullptr) {
        SimpleBeep();
        return;
    }
    const HMENU hMenuOld = m_hmenuSelected;
    // A new menu is built from its items, never from what the cache holds for a reused handle.
    if (pTemplate != nullptr) {
        // Child frames are refreshed so they stop pointing at the old shared menu, which is
        // destroyed below.
        pTemplate->m_hMenuShared = hMenuNew;
        m_pMenuBar->CreateFromMenu(hMenuNew, FALSE, TRUE);
        m_pMenuBar->RefreshChildFrameMenus(pTemplate);
    } else {
        m_pMenuBar->CreateFromMenu(hMenuNew, TRUE, TRUE);
    }
    if (m_pParentFrame != nullptr) {
        // The frame learns which resource was reset. A nonzero reply means the bar needs its
        // layout redone.
        if (m_pParentFrame->SendMessage(QMXTOOLBAR_RESETMENU, uiResId) != 0)
            m_pMenuBar->AdjustLayout();
        if (pTemplate == nullptr) {
            // Both the frame and its implementation get the new default handle, so neither keeps
            // the one destroyed below.
            m_pParentFrame->m_hMenuDefault = hMenuNew;
            if (CQMXPFrameImpl* pImpl = LibraryFrameImpl(m_pParentFrame))
                pImpl->m_hDefaultMenu = hMenuNew;
        }
    }
    SaveBarButtons(hMenuNew);
    // When the reset menu was the one in use before the page opened, the restore target follows it
    // to the new handle.
    if (hMenuOld == m_hmenuCurr)
        m_hmenuCurr = hMenuNew;
    m_hmenuSelected = hMenuNew;
    if (m_pParentFrame != nullptr)
        m_pParentFrame->OnUpdateFrameMenu(m_hmenuCurr);
    // The old handle is dropped from the hash and destroyed only after every reference above has
    // moved to the new menu.
    qmxMenuHash.RemoveBarButtons(hMenuOld);
    ::DestroyMenu(hMenuOld);
    m_pMenuBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
}

// Records the popup's top-left as the next opening place and stores its buttons under its menu.
// m_pContextMenu is cleared only when it is this popup. The list returns to the placeholder and
// reset is disabled while the page has a window.
void CQMXPMenuPage::CloseContextMenu(CQMXPPopupMenu* pMenu) {
    if (pMenu != nullptr && pMenu->GetSafeHwnd() != nullptr) {
        CRect rectMenu;
        pMenu->GetWindowRect(&rectMenu);
        m_ptMenuLastPos = rectMenu.TopLeft();
        qmxMenuHash.StoreBarButtons(pMenu->hMenu, pMenu->GetMenuBar());
    }
    if (pMenu == m_pContextMenu)
        m_pContextMenu = nullptr;
    if (GetSafeHwnd() != nullptr) {
        m_wndContextMenus.SetCurSel(0);
        m_wndResetMenuButton.EnableWindow(FALSE);
    }
    m_uiContextMenuResId = 0;
}

void CQMXPMenuPage::SaveAndCloseContextMenu() {
    // The pointer is cleared even when the popup's window is already gone.
    if (m_pContextMenu != nullptr && ::IsWindow(m_pContextMenu->GetSafeHwnd()))
        m_pContextMenu->SendMessage(WM_CLOSE);
    m_pContextMenu = nullptr;
}

void CQMXPMenuPage::OpenContextMenu() {
    // qmxContextMenuManager is not checked here. Both calling handlers return first when it is
    // null.
    ReadControls();
    UINT uiResId = 0;
    HMENU hMenu = qmxContextMenuManager->GetMenuByName(m_strContextMenuName, &uiResId);
    // The popup shows the first submenu. A name with no menu, or a menu with no submenu, only
    // beeps.
    HMENU hSubMenu = hMenu != nullptr ? ::GetSubMenu(hMenu, 0) : nullptr;
    if (hSubMenu == nullptr) {
        SimpleBeep();
        return;
    }
    if (m_ptMenuLastPos == CPoint(-1, -1)) {
        CRect rectSheet;
        GetParent()->GetWindowRect(&rectSheet);
        // For example, a sheet whose right edge is 600 and top 100 places the first popup at (608,
        // 100).
        m_ptMenuLastPos = CPoint(rectSheet.right + kFirstMenuGap, rectSheet.top);
    }
    auto* pPopup = new CQMXPPopupMenu(this, m_strContextMenuName);
    // The manager keeps the menu; the popup only shows it.
    pPopup->bOwnMenu = FALSE;
    if (!CQMXPPopupMenu::bMenuShadows)
        pPopup->shadowDepth = 0;
    const CPoint ptMenu = m_ptMenuLastPos;
    // A popup that cannot be made has deleted itself.
    if (!pPopup->Create(GetTopLevelFrame(), ptMenu.x, ptMenu.y, hSubMenu, FALSE, FALSE)) {
        AfxMessageBox(L"Can't create context menu!");
        return;
    }
    // The popup is tracked, and reset enabled, only once creation succeeded.
    m_pContextMenu = pPopup;
    m_uiContextMenuResId = uiResId;
    // The popup lays out its size only; its place is the one kept.
    pPopup->SetWindowPos(nullptr, ptMenu.x, ptMenu.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_wndResetMenuButton.EnableWindow(TRUE);
}

void CQMXPMenuPage::OnSelchangeContextMenuList() {
    // Reset stays disabled unless a popup opens below.
    m_wndResetMenuButton.EnableWindow(FALSE);
    if (qmxContextMenuManager == nullptr)
        return;
    m_uiContextMenuResId = 0;
    // Closing the open popup returns the list to its first line: the choice is kept.
    const int iSelected = m_wndContextMenus.GetCurSel();
    SaveAndCloseContextMenu();
    m_wndContextMenus.SetCurSel(iSelected);
    // Index 0 is the placeholder, so choosing it only closes the open popup.
    if (iSelected > 0)
        OpenContextMenu();
}

void CQMXPMenuPage::OnResetContextMenu() {
    if (qmxContextMenuManager == nullptr)
        return;
    ReadControls();
    if (AskReset(m_strContextMenuName) != IDYES)
        return;
    HMENU hMenu = qmxContextMenuManager->GetMenuByName(m_strContextMenuName);
    if (hMenu == nullptr) {
        SimpleBeep();
        return;
    }
    if (m_pContextMenu != nullptr && ::IsWindow(m_pContextMenu->GetSafeHwnd())) {
        // The open popup's bar is rebuilt from the manager's menu before the list handler closes
        // and reopens the popup at its kept position.
        m_pContextMenu->GetMenuBar()->BuildFromMenu(::GetSubMenu(hMenu, 0));
        if (m_pParentFrame != nullptr)
            m_pParentFrame->SendMessage(QMXTOOLBAR_RESETCONTEXTMENU, m_uiContextMenuResId,
                                        reinterpret_cast<LPARAM>(m_pContextMenu));
    }
    OnSelchangeContextMenuList();
    // m_pContextMenu is now the reopened popup, or null if it could not open.
    if (m_pContextMenu != nullptr) {
        m_pContextMenu->RecalcLayout();
        m_pContextMenu->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_ERASE);
    }
}

void CQMXPMenuPage::OnDestroy() {
    ReadControls();
    // The page's choices become the library-wide popup settings when the page closes.
    CQMXPPopupMenu::animationType = m_iMenuAnimationType;
    if (m_pMenuBar != nullptr && ::IsWindow(m_pMenuBar->GetSafeHwnd())) {
        // The bar is detached only while it still points at this page.
        if (m_pMenuBar->GetMenuPage() == this)
            m_pMenuBar->SetMenuPage(nullptr);
        // Edits to the last selected menu are stored before the bar goes back to the menu it
        // showed when the page opened.
        SaveBarButtons(m_hmenuSelected);
        m_pMenuBar->CreateFromMenu(m_hmenuCurr, FALSE, FALSE);
    }
    SaveAndCloseContextMenu();
    CQMXPPopupMenu::bMenuShadows = m_bMenuShadows;
    CPropertyPage::OnDestroy();
}
