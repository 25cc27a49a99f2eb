// The menu bar in the registry and its reset: one stored set of buttons per
// document type's menu and one for the default menu, each cached by menu
// handle while the program runs.
#include "docking/toolbars/QMXPMenuBar.h"

#include "docking/bars/QMXPDockManager.h"
#include "docking/bars/QMXPLibraryGlobals.h"
#include "docking/frames/QMXPMDIFrameWnd.h"
#include "docking/frames/QMXPRegistry.h"
#include "docking/frames/QMXPTearOffManager.h"
#include "docking/frames/QMXPWorkspace.h"
#include "docking/toolbars/MenuHash.h"
#include "docking/toolbars/QMXPToolbarMenuButton.h"
#include "platform/classlib/DocTemplate.h"
#include "platform/classlib/MDIChildWnd.h"
#include "platform/classlib/MDIFrameWnd.h"
#include "platform/classlib/WinApp.h"

#include <vector>

namespace {

// Sent to the frame before the default menu is rebuilt without a resource.
constexpr UINT kDefaultMenuRebuilt = 0x0366;

// The multiple-document templates with a shared menu.
std::vector<CMultiDocTemplate*> MenuTemplates() {
    // Returns an empty list when there is no application object or document manager, so every
    // caller's loop then does nothing.
    std::vector<CMultiDocTemplate*> templates;
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || pApp->m_pDocManager == nullptr)
        return templates;
    for (POSITION pos = pApp->GetFirstDocTemplatePosition(); pos != nullptr;) {
        // The cast drops templates of other kinds, and templates without a shared menu are skipped
        // too, so every handle in the result is non-null.
        auto* pTemplate = dynamic_cast<CMultiDocTemplate*>(pApp->GetNextDocTemplate(pos));
        if (pTemplate != nullptr && pTemplate->m_hMenuShared != nullptr)
            templates.push_back(pTemplate);
    }
    return templates;
}

}  // namespace

// Linear scan of the templates. A null handle never matches, since only templates with a shared
// menu are listed.
CMultiDocTemplate* CQMXPMenuBar::TemplateOfMenu(HMENU hMenu) {
    for (CMultiDocTemplate* pTemplate : MenuTemplates()) {
        if (pTemplate->m_hMenuShared == hMenu)
            return pTemplate;
    }
    return nullptr;
}

BOOL CQMXPMenuBar::IsTemplateMenu(HMENU hMenu) { return TemplateOfMenu(hMenu) != nullptr; }

// The list is emptied first, so with the option off or a resource ID of 0 the reset list stays
// empty. Otherwise each top-level item of a fresh copy of the resource becomes one entry: a
// sub-menu becomes a menu button with no command, and any other item a plain button with the
// item's ID. The copy is destroyed afterwards.
void CQMXPMenuBar::BuildOrigItems(UINT uiMenuResID) {
    while (!m_OrigButtons.IsEmpty())
        delete m_OrigButtons.RemoveHead();
    if (!QMXPKeepsResetButtons() || uiMenuResID == 0)
        return;
    HMENU hMenu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(uiMenuResID));
    if (hMenu == nullptr)
        return;
    const int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; ++i) {
        HMENU hSubMenu = ::GetSubMenu(hMenu, i);
        const UINT uiID = ::GetMenuItemID(hMenu, i);
        if (hSubMenu != nullptr)
            m_OrigButtons.AddTail(new CQMXPToolbarMenuButton(kNoCommand, hSubMenu, -1));
        else
            m_OrigButtons.AddTail(new CQMXPToolbarButton(uiID, -1, nullptr, FALSE, TRUE));
    }
    ::DestroyMenu(hMenu);
}

BOOL CQMXPMenuBar::LoadMenuState(LPCWSTR lpszProfile, HMENU hMenu, UINT uiMenuResID, BOOL bDefault) {
    BuildOrigItems(uiMenuResID);
    // Cleared before the load, so that only a change seen during this call sends the menu down the
    // rebuild path below.
    m_bResourceWasChanged = FALSE;
    const BOOL bLoaded = CQMXPToolBar::LoadState(lpszProfile, static_cast<UINT>(-1), static_cast<int>(uiMenuResID));
    // TRUE only when stored state was read and the resource had not changed; the buttons now on
    // the bar are cached for this menu handle.
    if (bLoaded && !m_bResourceWasChanged) {
        qmxMenuHash.StoreBarButtons(hMenu, this);
        return TRUE;
    }
    CFrameWnd* pFrame = ParentFrame();
    // Without a live frame nothing is rebuilt or cached, and FALSE is returned.
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr)
        return FALSE;
    // Only the default menu without its own resource ID gets this message.
    if (bDefault && m_uiDefMenuResId == 0)
        pFrame->SendMessage(kDefaultMenuRebuilt, 0, 0);
    // The menu as its resource gives it; the application may change it.
    BuildButtons(hMenu);
    // For the default menu the ID sent is m_uiDefMenuResId, which may be 0. The cache is written
    // after the frame has handled the reset, so whatever the frame left on the bar is what gets
    // cached.
    pFrame->SendMessage(QMXTOOLBAR_RESETMENU, bDefault ? m_uiDefMenuResId : uiMenuResID);
    qmxMenuHash.StoreBarButtons(hMenu, this);
    return FALSE;
}

// The two ID arguments are ignored. Maximize mode is left for the whole load and entered again
// only if it was on and an MDI child is still active. Each LoadMenuState call replaces the bar's
// buttons with one menu's set and caches it, so afterwards the shown menu's set must be taken back
// from the cache. Always returns TRUE.
BOOL CQMXPMenuBar::LoadState(LPCWSTR lpszProfileName, UINT, int) {
    const CString strProfile = QMXPGetRegPath(qmxRegMenuBarSection, lpszProfileName);
    const BOOL bMaximize = m_bMaximizeMode;
    SetMaximizeMode(FALSE, nullptr, FALSE);
    {
        // Each menu's state resizes the bar's row: the frame is laid out once, after the last.
        CQMXPLayoutHold hold(ParentFrame());
        // Document menus load first and the default menu last.
        if (m_bDocMenus) {
            for (CMultiDocTemplate* pTemplate : MenuTemplates())
                LoadMenuState(strProfile, pTemplate->m_hMenuShared, pTemplate->GetResourceID(), FALSE);
        }
        if (m_hDefaultMenu != nullptr)
            LoadMenuState(strProfile, m_hDefaultMenu, 0, TRUE);
    }
    BOOL bRestored = FALSE;
    if (m_hMenu != nullptr)
        bRestored = qmxMenuHash.RestoreBarButtons(m_hMenu, this);
    auto* pMDIFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, ParentFrame());
    if (bMaximize && pMDIFrame != nullptr && pMDIFrame->MDIGetActive() != nullptr)
        SetMaximizeMode(TRUE, pMDIFrame->MDIGetActive(), FALSE);
    // The frame is laid out again only when the shown menu's buttons came back from the cache.
    if (bRestored && ParentFrame() != nullptr && ParentFrame()->GetSafeHwnd() != nullptr) {
        ParentFrame()->RecalcLayout();
        Invalidate();
        UpdateWindow();
    }
    AdjustLayout();
    RebuildAccelerators();
    return TRUE;
}

void CQMXPMenuBar::SaveMenuState(LPCWSTR lpszProfile, HMENU hMenu, UINT uiMenuResID) {
    // A null handle, or one with no cached set, is skipped; otherwise the bar takes that menu's
    // buttons so that the base class saves them.
    if (hMenu == nullptr || !qmxMenuHash.RestoreBarButtons(hMenu, this))
        return;
    // The reset list is rebuilt for this menu's resource before saving; for the default menu,
    // passed 0, it ends up empty.
    BuildOrigItems(uiMenuResID);
    CQMXPToolBar::SaveState(lpszProfile, static_cast<UINT>(-1), static_cast<int>(uiMenuResID));
}

BOOL CQMXPMenuBar::SaveState(LPCWSTR lpszProfileName, UINT, int) {
    const CString strProfile = QMXPGetRegPath(qmxRegMenuBarSection, lpszProfileName);
    // Edits to the shown menu are cached first, or the save below would write its older set.
    if (m_hMenu != nullptr)
        qmxMenuHash.StoreBarButtons(m_hMenu, this);
    const BOOL bMaximize = m_bMaximizeMode;
    SetMaximizeMode(FALSE, nullptr, FALSE);
    if (m_bDocMenus) {
        for (CMultiDocTemplate* pTemplate : MenuTemplates())
            SaveMenuState(strProfile, pTemplate->m_hMenuShared, pTemplate->GetResourceID());
    }
    // The default menu is always tried; a null handle is skipped inside.
    SaveMenuState(strProfile, m_hDefaultMenu, 0);
    // SaveMenuState leaves the last saved menu's buttons on the bar, so the shown menu's set is
    // put back.
    if (m_hMenu != nullptr)
        qmxMenuHash.RestoreBarButtons(m_hMenu, this);
    auto* pMDIFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, ParentFrame());
    if (bMaximize && pMDIFrame != nullptr && pMDIFrame->MDIGetActive() != nullptr)
        SetMaximizeMode(TRUE, pMDIFrame->MDIGetActive(), FALSE);
    AdjustLayout();
    return TRUE;
}

// Current buttons are cached, tear-off menus are reset and maximize mode is left. Each template's
// shared menu, then the default menu, is replaced by a fresh copy of its resource. Buttons are
// built from the copy and cached under the new handle, and the old handle's cache entry and menu
// are destroyed. The menu shown afterwards is the new copy of the active child's menu, or else the
// new default menu.
BOOL CQMXPMenuBar::RestoreFromResource() {
    if (m_hMenu != nullptr)
        qmxMenuHash.StoreBarButtons(m_hMenu, this);
    if (qmxTearOffManager != nullptr)
        qmxTearOffManager->Reset(nullptr);
    const BOOL bMaximize = m_bMaximizeMode;
    SetMaximizeMode(FALSE, nullptr, FALSE);

    auto* pMDIFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, ParentFrame());
    CMDIChildWnd* pActiveChild = pMDIFrame != nullptr ? pMDIFrame->MDIGetActive() : nullptr;
    HMENU hMenuToShow = nullptr;
    HINSTANCE hInst = AfxGetResourceHandle();
    for (CMultiDocTemplate* pTemplate : MenuTemplates()) {
        HMENU hNew = ::LoadMenuW(hInst, MAKEINTRESOURCEW(pTemplate->GetResourceID()));
        // A resource that fails to load leaves the template's old menu and cache entry as they
        // were.
        if (hNew == nullptr)
            continue;
        HMENU hOld = pTemplate->m_hMenuShared;
        pTemplate->m_hMenuShared = hNew;
        BuildButtons(hNew);
        qmxMenuHash.StoreBarButtons(hNew, this);
        // Compared with the old handle, since the template already points at the new one.
        if (pActiveChild != nullptr && pActiveChild->m_hMenuShared == hOld)
            hMenuToShow = hNew;
        RefreshChildFrameMenus(pTemplate);
        qmxMenuHash.RemoveBarButtons(hOld);
        // m_hMenu must not be left naming a destroyed menu; it is set again below if a replacement
        // is chosen.
        if (hOld == m_hMenu)
            m_hMenu = nullptr;
        ::DestroyMenu(hOld);
    }
    if (m_uiDefMenuResId != 0) {
        HMENU hNew = ::LoadMenuW(hInst, MAKEINTRESOURCEW(m_uiDefMenuResId));
        if (hNew != nullptr) {
            HMENU hOld = m_hDefaultMenu;
            BuildButtons(hNew);
            qmxMenuHash.StoreBarButtons(hNew, this);
            m_hDefaultMenu = hNew;
            // The active child's document menu wins over the default menu.
            if (hMenuToShow == nullptr)
                hMenuToShow = hNew;
            if (pMDIFrame != nullptr)
                pMDIFrame->m_hMenuDefault = hNew;
            if (hOld != nullptr) {
                qmxMenuHash.RemoveBarButtons(hOld);
                if (hOld == m_hMenu)
                    m_hMenu = nullptr;
                ::DestroyMenu(hOld);
            }
        }
    }
    // If neither was chosen, m_hMenu may stay null, and the bar keeps the buttons of the last menu
    // built.
    if (hMenuToShow != nullptr) {
        qmxMenuHash.RestoreBarButtons(hMenuToShow, this);
        m_hMenu = hMenuToShow;
    }
    // The frame is laid out here only when maximize mode was off.
    if (!bMaximize && ParentFrame() != nullptr && ParentFrame()->GetSafeHwnd() != nullptr)
        ParentFrame()->RecalcLayout();
    if (bMaximize && pActiveChild != nullptr)
        SetMaximizeMode(TRUE, pActiveChild, FALSE);
    AdjustLayout();
    return TRUE;
}

// Each menu with a cached set is put on the bar, has its images reset by the base class and is
// cached again; menus without a cached set are skipped. The shown menu's buttons go back on the
// bar at the end.
void CQMXPMenuBar::ResetAllImages() {
    std::vector<HMENU> menus;
    for (CMultiDocTemplate* pTemplate : MenuTemplates())
        menus.push_back(pTemplate->m_hMenuShared);
    if (m_hDefaultMenu != nullptr)
        menus.push_back(m_hDefaultMenu);
    for (HMENU hMenu : menus) {
        if (!qmxMenuHash.RestoreBarButtons(hMenu, this))
            continue;
        CQMXPToolBar::ResetAllImages();
        qmxMenuHash.StoreBarButtons(hMenu, this);
    }
    if (m_hMenu != nullptr)
        qmxMenuHash.RestoreBarButtons(m_hMenu, this);
    if (ParentFrame() != nullptr && ParentFrame()->GetSafeHwnd() != nullptr)
        ParentFrame()->RecalcLayout();
}
