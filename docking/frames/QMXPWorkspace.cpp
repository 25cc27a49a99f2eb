/*
 * Saves and loads the application's customisable interface in the registry under one section. This
 * covers tool bar parameters, command images, rebar and dock state, each tool bar, user tool bars,
 * tear-off menus, and the state of the optional mouse, context menu, keyboard and user tools
 * managers. The workspace registers itself in a global that QMXPGetWorkspace returns, and it
 * deletes the managers it is marked as owning. LoadState and SaveState take an optional section
 * name that replaces the stored one for later calls, and an optional frame; bars and docking are
 * handled only when a frame is given. Empty hooks run before and after each pass.
 */
#include "docking/frames/QMXPWorkspace.h"

#include "docking/bars/QMXPDockManager.h"
#include "docking/bars/QMXPLibraryGlobals.h"
#include "docking/frames/QMXPContextMenuManager.h"
#include "docking/frames/QMXPFrameImpl.h"
#include "docking/frames/QMXPKeyboardManager.h"
#include "docking/frames/QMXPMouseManager.h"
#include "docking/frames/QMXPOleFrames.h"
#include "docking/frames/QMXPRebarState.h"
#include "docking/frames/QMXPRegistry.h"
#include "docking/frames/QMXPTearOffManager.h"
#include "docking/toolbars/QMXPCommandManager.h"
#include "docking/toolbars/QMXPToolBar.h"
#include "docking/toolbars/QMXPToolbarButton.h"
#include "docking/toolbars/QMXPToolBarImages.h"
#include "docking/toolbars/QMXPUserToolsManager.h"
#include "platform/classlib/DockState.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/WinApp.h"

#include <algorithm>
#include <vector>

namespace {

// Holds the last workspace constructed. Its destructor clears the global only if it still points
// to that workspace.
CQMXPWorkspace* g_pWorkspace = nullptr;

// The layout version this library writes.
constexpr DWORD kVersionMajor = 6;
constexpr DWORD kVersionMinor = 3;

// A key name under the path, ending in a backslash like the paths it is joined to.
CString SubKey(const CString& strPath, LPCWSTR lpszKey) { return strPath + lpszKey + L"\\"; }

// The bars a load or save of the frame takes: those docked or floating from
// it, or from every frame.
bool TakesBar(const CQMXPToolBar* pBar, const CQMXPFrameImpl* pFrameImpl, BOOL bFrameOnly) {
    // A bar without a window is never taken. With bFrameOnly, its top-level frame must be the one
    // being loaded or saved.
    return pBar->GetSafeHwnd() != nullptr && (!bFrameOnly || pBar->GetTopLevelFrame() == pFrameImpl->m_pFrame);
}

// A library-wide manager the workspace owns goes with it.
template <class TManager>
void DeleteIfOwned(BOOL bOwned, TManager*& pManager) {
    if (!bOwned)
        return;
    delete pManager;
    pManager = nullptr;
}

}  // namespace

CQMXPWorkspace* QMXPGetWorkspace() { return g_pWorkspace; }

bool QMXPKeepsResetButtons() { return g_pWorkspace != nullptr && g_pWorkspace->IsResourceSmartUpdate(); }

CQMXPWorkspace::CQMXPWorkspace(BOOL bResourceSmartUpdate)
    : m_strRegSection(L"QMXWorkspace"), m_bResourceSmartUpdate(bResourceSmartUpdate) {
    g_pWorkspace = this;
}

CQMXPWorkspace::~CQMXPWorkspace() {
    DeleteIfOwned(m_bKeyboardManagerAutocreated, qmxKeyboardManager);
    DeleteIfOwned(m_bContextMenuManagerAutocreated, qmxContextMenuManager);
    DeleteIfOwned(m_bMouseManagerAutocreated, qmxMouseManager);
    DeleteIfOwned(m_bUserToolsManagerAutocreated, qmxUserToolsManager);
    DeleteIfOwned(m_bTearOffManagerAutocreated, qmxTearOffManager);
    if (g_pWorkspace == this)
        g_pWorkspace = nullptr;
}

void CQMXPWorkspace::SetRegistryBase(LPCWSTR lpszSectionName) {
    // A null name becomes an empty section name.
    m_strRegSection = lpszSectionName != nullptr ? lpszSectionName : L"";
}

CString CQMXPWorkspace::GetRegSectionPath(LPCWSTR lpszSectionName) {
    CString strPath = QMXPGetRegPath(m_strRegSection);
    // A null or empty name gives the workspace's base path itself.
    if (lpszSectionName != nullptr && *lpszSectionName != L'\0')
        strPath = strPath + lpszSectionName + L"\\";
    return strPath;
}

BOOL CQMXPWorkspace::LoadState(LPCWSTR lpszSectionName, CQMXPFrameImpl* pFrameImpl) {
    // A given name replaces the stored section for every later call, including SaveState and
    // CleanState.
    if (lpszSectionName != nullptr)
        m_strRegSection = lpszSectionName;
    const CString strPath = GetRegSectionPath();
    PreLoadState();
    {
        // If the version key is absent, the saved version fields keep their earlier values. They
        // hold the stored version only during this pass, because they are set to the current
        // version at the end.
        CQMXPRegistry reg(FALSE, TRUE);
        if (reg.Open(SubKey(strPath, qmxRegControlBarVersion))) {
            reg.Read(qmxRegVersionMajor, m_iSavedVersionMajor);
            reg.Read(qmxRegVersionMinor, m_iSavedVersionMinor);
        }
    }
    CQMXPToolBar::LoadParameters(strPath);
    qmxCommandManager.LoadState(strPath);
    // Loaded buttons leave the command manager's standard images alone
    // while tool bars merge their resources' changes.
    if (m_bResourceSmartUpdate)
        CQMXPToolbarButton::m_bUpdateImages = FALSE;
    BOOL bResourceChanged = FALSE;
    if (pFrameImpl != nullptr) {
        CFrameWnd* pFrame = pFrameImpl->m_pFrame;
        // Rebars are loaded before the bars, and the dock state is applied only after the bars and
        // user tool bars exist.
        CQMXPRebarState::LoadRebarState(strPath, pFrame);
        bResourceChanged = LoadToolBarStates(strPath, pFrameImpl);
        pFrameImpl->LoadUserToolbars();
        pFrameImpl->LoadTearOffMenus();
        CDockState dockState;
        // The class library's dock state is read under the section name plus the control bars key,
        // not under the full path.
        dockState.LoadState(m_strRegSection + qmxRegControlBarsKey);
        pFrameImpl->LoadDockState(strPath);
        pFrameImpl->SetDockState(dockState);
    }
    if (qmxMouseManager != nullptr)
        qmxMouseManager->LoadState(strPath);
    if (qmxContextMenuManager != nullptr)
        qmxContextMenuManager->LoadState(strPath);
    if (qmxKeyboardManager != nullptr)
        qmxKeyboardManager->LoadState(strPath, pFrameImpl != nullptr ? pFrameImpl->m_pFrame : nullptr);
    if (qmxUserToolsManager != nullptr)
        qmxUserToolsManager->LoadState(strPath);
    if (m_bResourceSmartUpdate)
        CQMXPToolbarButton::m_bUpdateImages = TRUE;
    // All bar images are reset when a reset is forced, or when smart update found that a bar's
    // resource buttons changed. The frame is then laid out again.
    if (m_bForceImageReset || (m_bResourceSmartUpdate && bResourceChanged)) {
        for (CQMXPToolBar* pBar : CQMXPToolBar::GetAllToolbars()) {
            if (pBar->GetSafeHwnd() != nullptr)
                pBar->ResetAllImages();
        }
        if (pFrameImpl != nullptr && pFrameImpl->m_pFrame->GetSafeHwnd() != nullptr)
            pFrameImpl->m_pFrame->RecalcLayout(TRUE);
    }
    PostLoadState();
    // After the load, the saved version reads as the version this library writes.
    m_iSavedVersionMajor = static_cast<int>(kVersionMajor);
    m_iSavedVersionMinor = static_cast<int>(kVersionMinor);
    return TRUE;
}

BOOL CQMXPWorkspace::CleanState(LPCWSTR lpszSectionName) {
    if (lpszSectionName != nullptr)
        m_strRegSection = lpszSectionName;
    CQMXPRegistry reg(FALSE, FALSE);
    // Deletes the whole section key, so the next load finds nothing to restore.
    return reg.DeleteKey(GetRegSectionPath(), FALSE);
}

BOOL CQMXPWorkspace::SaveState(LPCWSTR lpszSectionName, CQMXPFrameImpl* pFrameImpl) {
    // With saving disabled, nothing is written and FALSE is returned.
    if (!m_bSaveEnabled)
        return FALSE;
    if (lpszSectionName != nullptr)
        m_strRegSection = lpszSectionName;
    const CString strPath = GetRegSectionPath();
    PreSaveState();
    {
        CQMXPRegistry reg(FALSE, FALSE);
        if (reg.CreateKey(SubKey(strPath, qmxRegControlBarVersion))) {
            reg.Write(qmxRegVersionMajor, kVersionMajor);
            reg.Write(qmxRegVersionMinor, kVersionMinor);
        }
    }
    CQMXPToolBar::SaveParameters(strPath);
    qmxCommandManager.SaveState(strPath);
    if (pFrameImpl != nullptr) {
        CFrameWnd* pFrame = pFrameImpl->m_pFrame;
        CDockState dockState;
        // The class library's dock state is taken from the frame and saved before the bars
        // themselves are saved.
        pFrame->GetDockState(dockState);
        dockState.SaveState(m_strRegSection + qmxRegControlBarsKey);
        pFrameImpl->SaveDockState(strPath);
        // A copy, each bar looked up again before its save: the menu bar
        // saves its menus by loading them, which closes an open popup menu,
        // and the popup's bar goes with it.
        const std::vector<CQMXPToolBar*> bars = CQMXPToolBar::GetAllToolbars();
        for (CQMXPToolBar* pBar : bars) {
            const std::vector<CQMXPToolBar*>& live = CQMXPToolBar::GetAllToolbars();
            if (std::find(live.begin(), live.end(), pBar) != live.end() &&
                TakesBar(pBar, pFrameImpl, m_bLoadSaveFrameBarsOnly))
                pBar->SaveState(strPath, static_cast<UINT>(-1), -1);
        }
        // The user tool bars and tear-off menus follow the same frame-only setting as the bars.
        pFrameImpl->SaveUserToolbars(m_bLoadSaveFrameBarsOnly);
        pFrameImpl->SaveTearOffMenus(m_bLoadSaveFrameBarsOnly);
        CQMXPRebarState::SaveRebarState(strPath, pFrame);
    }
    // The user's own button images live in their bitmap file.
    if (CQMXPToolBar::m_pUserImages != nullptr)
        CQMXPToolBar::m_pUserImages->SaveToFile();
    if (qmxMouseManager != nullptr)
        qmxMouseManager->SaveState(strPath);
    if (qmxContextMenuManager != nullptr)
        qmxContextMenuManager->SaveState(strPath);
    if (qmxKeyboardManager != nullptr)
        qmxKeyboardManager->SaveState(strPath, pFrameImpl != nullptr ? pFrameImpl->m_pFrame : nullptr);
    if (qmxUserToolsManager != nullptr)
        qmxUserToolsManager->SaveState(strPath);
    PostSaveState();
    return TRUE;
}

// Closing the main frame saves everything under the current section.
BOOL CQMXPWorkspace::OnClosingMainFrame(CQMXPFrameImpl* pFrameImpl) { return SaveState(nullptr, pFrameImpl); }

BOOL CQMXPWorkspace::LoadWindowPlacement(CRect& rectNormalPosition, int& nFlags, int& nShowCmd) {
    CQMXPRegistry reg(FALSE, TRUE);
    if (!reg.Open(GetRegSectionPath(qmxRegWindowPlacement)))
        return FALSE;
    // All three values must be read. The first failure returns FALSE, and outputs already read
    // stay changed.
    return reg.Read(qmxRegMainWindowRect, rectNormalPosition) && reg.Read(qmxRegFlags, nFlags) &&
           reg.Read(qmxRegShowCmd, nShowCmd);
}

BOOL CQMXPWorkspace::StoreWindowPlacement(const CRect& rectNormalPosition, int nFlags, int nShowCmd) {
    CQMXPRegistry reg(FALSE, FALSE);
    if (!reg.CreateKey(GetRegSectionPath(qmxRegWindowPlacement)))
        return FALSE;
    // The writes stop at the first failure, which returns FALSE.
    return reg.Write(qmxRegMainWindowRect, rectNormalPosition) && reg.Write(qmxRegFlags, nFlags) &&
           reg.Write(qmxRegShowCmd, nShowCmd);
}

BOOL CQMXPWorkspace::OnViewDoubleClick(CWnd* pWnd, int iViewId) {
    if (qmxMouseManager == nullptr)
        return FALSE;
    const UINT uiCmd = qmxMouseManager->GetViewDblClickCommand(iViewId);
    // A view with no command, 0 or -1, gets a simple beep and nothing else.
    if (uiCmd == 0 || uiCmd == static_cast<UINT>(-1)) {
        ::MessageBeep(0xFFFFFFFF);
        return FALSE;
    }
    // A user tool's command runs the tool, and nothing is sent.
    if (qmxUserToolsManager != nullptr && qmxUserToolsManager->RunTool(uiCmd))
        return TRUE;
    CWnd* pTarget = nullptr;
    // Without a window, the command goes to the application's main window.
    if (pWnd == nullptr) {
        CWinApp* pApp = AfxGetApp();
        pTarget = pApp != nullptr ? pApp->m_pMainWnd : nullptr;
    } else {
        // An active in-place frame takes the commands of the views it covers.
        pTarget = qmxCommandTargetOverride != nullptr ? static_cast<CWnd*>(qmxCommandTargetOverride)
                                                      : static_cast<CWnd*>(pWnd->GetTopLevelFrame());
    }
    // A target without a window gets no command, but the call still returns TRUE.
    if (pTarget->GetSafeHwnd() != nullptr)
        pTarget->SendMessage(WM_COMMAND, uiCmd);
    return TRUE;
}

void CQMXPWorkspace::OnContextHelp(CWnd* pWnd, const DWORD* lpHelpIDs) {
    ::WinHelpW(pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr, CWnd::GetHelpFilePath(), HELP_CONTEXTMENU,
               reinterpret_cast<ULONG_PTR>(lpHelpIDs));
}

BOOL CQMXPWorkspace::ShowPopupMenu(UINT uiMenuResId, const CPoint& point, CWnd* pWnd) {
    // Without a context menu manager, no menu is shown.
    if (qmxContextMenuManager == nullptr)
        return FALSE;
    return qmxContextMenuManager->ShowPopupMenu(uiMenuResId, point.x, point.y, pWnd, FALSE);
}

BOOL CQMXPWorkspace::LoadToolBarStates(const CString& strPath, CQMXPFrameImpl* pFrameImpl) {
    BOOL bResourceChanged = FALSE;
    // Each bar's state resizes its row: the frame is laid out once, after the last bar.
    CQMXPLayoutHold hold(pFrameImpl->m_pFrame);
    // A copy: loading may make or remove bars.
    const std::vector<CQMXPToolBar*> bars = CQMXPToolBar::GetAllToolbars();
    for (CQMXPToolBar* pBar : bars) {
        // Floating bars are skipped on load. Once a bar has reported a change, later bars are not
        // asked.
        if (!TakesBar(pBar, pFrameImpl, m_bLoadSaveFrameBarsOnly) || pBar->IsFloating())
            continue;
        pBar->LoadState(strPath, static_cast<UINT>(-1), -1);
        bResourceChanged = bResourceChanged || pBar->ResourceButtonsChanged();
    }
    return bResourceChanged;
}

// Empty hooks: LoadState and SaveState each call their pair before and after their work.
void CQMXPWorkspace::PreLoadState() {}

void CQMXPWorkspace::PostLoadState() {}

void CQMXPWorkspace::PreSaveState() {}

void CQMXPWorkspace::PostSaveState() {}
