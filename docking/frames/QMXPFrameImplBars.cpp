// The frame's own tool bars: those the user made (ids of a range the
// application sets) and those torn off menus, and their registry state.
#include "docking/bars/QMXPDockBar.h"
#include "docking/bars/QMXPDockManager.h"
#include "docking/frames/QMXPFrameImpl.h"
#include "docking/frames/QMXPMiniFrameWnd.h"
#include "docking/frames/QMXPRegistry.h"
#include "docking/frames/QMXPWorkspace.h"
#include "docking/toolbars/QMXPToolBar.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/StringResource.h"
#include "platform/classlib/WinApp.h"

#include <memory>

namespace {

// Child, visible, gripper, top, bottom border, hidden while an item is active in place.
constexpr DWORD kUserBarStyle = 0x50402808;
// Tool tips, fly-by prompts, dynamic size.
constexpr DWORD kUserBarStyleAdded = 0x34;
constexpr DWORD kDockAnySide = 0xF000;
constexpr wchar_t kTearOffSection[] = L"ControlBars-TearOff";
constexpr wchar_t kRegTearOffID[] = L"ID";
constexpr wchar_t kRegTearOffName[] = L"Name";
constexpr wchar_t kRegState[] = L"State";

// Key of the n-th torn-off bar under a section: section "S" and n 2 give "S-2".
CString TearOffKey(const CString& strSection, int n) {
    CString strKey;
    strKey.Format(L"%s-%d", static_cast<LPCWSTR>(strSection), n);
    return strKey;
}

// Destroys the window only when one exists, so it also disposes of a bar whose Create failed, and
// then frees the object.
void DestroyAndDelete(CWnd* pBar) {
    if (pBar->GetSafeHwnd() != nullptr)
        pBar->DestroyWindow();
    delete pBar;
}

}  // namespace

// Used for new, loaded and torn-off bars alike: it adds the tool tip, fly-by and dynamic-size
// styles and lets the bar dock on any side.
void CQMXPFrameImpl::SetupUserBar(CQMXPToolBar* pBar) {
    pBar->SetBarStyle(pBar->GetBarStyle() | kUserBarStyleAdded);
    pBar->EnableDocking(kDockAnySide);
}

// Returns the lowest id in the user range that no bar in m_listUserDefinedToolbars uses, or -1
// when the range is unset, reversed or full.
UINT CQMXPFrameImpl::GetFreeCtrlBarID() const {
    const UINT uiNone = static_cast<UINT>(-1);
    if (m_uiUserToolbarFirst == uiNone || m_uiUserToolbarLast == uiNone || m_uiUserToolbarFirst > m_uiUserToolbarLast)
        return uiNone;
    // A full range is caught without scanning. With ends 100 and 102 the range holds 3 ids, so 3
    // listed bars leave none. The sum is done in 64 bits.
    if (static_cast<uint64_t>(m_listUserDefinedToolbars.GetCount()) >=
        static_cast<uint64_t>(m_uiUserToolbarLast) - m_uiUserToolbarFirst + 1)
        return uiNone;
    for (UINT uiID = m_uiUserToolbarFirst; uiID <= m_uiUserToolbarLast; ++uiID) {
        BOOL bTaken = FALSE;
        // Each candidate id is compared with every listed bar's control id, and the inner loop
        // stops at the first match.
        for (POSITION pos = m_listUserDefinedToolbars.GetHeadPosition(); pos != nullptr && !bTaken;) {
            auto* pBar = static_cast<CWnd*>(m_listUserDefinedToolbars.GetNext(pos));
            bTaken = static_cast<UINT>(pBar->GetDlgCtrlID()) == uiID;
        }
        if (!bTaken)
            return uiID;
        // Stops before the id would step on to -1, the value that means none.
        if (uiID == uiNone - 1)
            break;
    }
    return uiNone;
}

// Makes a new floating user bar named lpszName. Returns nullptr when the window can't be made, or
// when no id is free, in which case the user is first shown the limit.
CQMXPToolBar* CQMXPFrameImpl::CreateNewToolbar(LPCWSTR lpszName) {
    const UINT uiID = GetFreeCtrlBarID();
    if (uiID == static_cast<UINT>(-1)) {
        // The size of the range as its ends give it: 1 for the range left unset at -1.
        const int nMax = static_cast<int>(m_uiUserToolbarLast - m_uiUserToolbarFirst + 1);
        CString strFormat;
        AfxLoadStringResource(IDS_QMXP_TOOLBARS_MAX, strFormat);
        CString strMessage;
        // The resource string gets the range size as its argument: ends 100 and 109 give 10.
        strMessage.Format(strFormat, nMax);
        AfxMessageBox(strMessage, MB_OK | MB_ICONINFORMATION);
        return nullptr;
    }
    auto* pBar = new CQMXPToolBar;
    if (!pBar->Create(m_pFrame, kUserBarStyle, uiID)) {
        delete pBar;
        return nullptr;
    }
    pBar->SetWindowText(lpszName);
    SetupUserBar(pBar);
    CRect rectBar;
    pBar->GetWindowRect(&rectBar);
    // The float rectangle's top-left corner is at half the full-screen width and height, for
    // example (960, 520) on a 1920 by 1040 area, and it keeps the bar's current size.
    const CPoint ptFloat(::GetSystemMetrics(SM_CXFULLSCREEN) / 2, ::GetSystemMetrics(SM_CYFULLSCREEN) / 2);
    pBar->FloatControlBar(CRect(ptFloat, rectBar.Size()), 0, true);
    pBar->SetMRUWidth(32767);
    m_pFrame->RecalcLayout(TRUE);
    // The bar is listed only once it exists, so GetFreeCtrlBarID gives its id out just once, and
    // DeleteToolbar and SaveUserToolbars find it here.
    m_listUserDefinedToolbars.AddTail(pBar);
    return pBar;
}

// Only bars in the user list are deleted. Any other bar, torn-off ones included, gets FALSE and is
// left untouched.
BOOL CQMXPFrameImpl::DeleteToolbar(CQMXPToolBar* pToolBar) {
    POSITION pos = m_listUserDefinedToolbars.Find(pToolBar);
    if (pos == nullptr)
        return FALSE;
    m_listUserDefinedToolbars.RemoveAt(pos);
    // The stored state is removed first, so LoadUserToolbars finds no state for this id and does
    // not make the bar again.
    pToolBar->RemoveStateFromRegistry(m_strControlBarRegEntry, static_cast<UINT>(-1), -1);
    CQMXPDockBar* pDockBar = pToolBar->GetParentDockBar();
    CQMXPMiniFrameWnd* pMiniFrame = pToolBar->GetParentMiniFrame(TRUE);
    // Before its window is destroyed, the bar is taken out of its dock bar if it has one, and
    // otherwise out of the mini frame it floats in.
    if (pDockBar == nullptr && pMiniFrame != nullptr)
        pMiniFrame->RemoveControlBar(pToolBar, FALSE, FALSE);
    else if (pDockBar != nullptr)
        pDockBar->RemoveControlBar(pToolBar);
    DestroyAndDelete(pToolBar);
    m_pFrame->RecalcLayout(TRUE);
    return TRUE;
}

// Recreates a bar, in id order, for each id in the user range that has stored state, and docks
// each one through the dock manager.
void CQMXPFrameImpl::LoadUserToolbars() {
    if (m_uiUserToolbarFirst == static_cast<UINT>(-1) || m_uiUserToolbarLast == 0xFFFFFFFF ||
        m_uiUserToolbarFirst > m_uiUserToolbarLast)
        return;
    for (UINT uiID = m_uiUserToolbarFirst; uiID <= m_uiUserToolbarLast; ++uiID) {
        // A window is made only for a bar the user made: most numbers are free.
        if (!CQMXPToolBar::HasStoredState(m_strControlBarRegEntry, uiID))
            continue;
        auto* pBar = new CQMXPToolBar;
        // A bar that can't be made, or whose state won't load, is destroyed and skipped, and its
        // id stays free.
        if (!pBar->Create(m_pFrame, kUserBarStyle, uiID) ||
            !pBar->LoadState(m_strControlBarRegEntry, static_cast<UINT>(-1), -1)) {
            DestroyAndDelete(pBar);
            continue;
        }
        SetupUserBar(pBar);
        if (m_pDockManager != nullptr)
            m_pDockManager->DockControlBar(pBar, 0, nullptr);
        m_listUserDefinedToolbars.AddTail(pBar);
    }
}

// With bFrameBarsOnly, a bar whose top-level frame is not this frame is not written.
void CQMXPFrameImpl::SaveUserToolbars(BOOL bFrameBarsOnly) {
    for (POSITION pos = m_listUserDefinedToolbars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CQMXPToolBar*>(m_listUserDefinedToolbars.GetNext(pos));
        if (!bFrameBarsOnly || pBar->GetTopLevelFrame() == m_pFrame)
            pBar->SaveState(m_strControlBarRegEntry, static_cast<UINT>(-1), -1);
    }
}

// The workspace's registry path with the tear-off name appended. Without a workspace, only the
// name is used.
CString CQMXPFrameImpl::GetTearOffSection() const {
    CQMXPWorkspace* pWorkspace = QMXPGetWorkspace();
    CString strSection = pWorkspace != nullptr ? pWorkspace->GetRegSectionPath(L"") : CString();
    return strSection + kTearOffSection;
}

void CQMXPFrameImpl::SaveTearOffMenus(BOOL bFrameBarsOnly) {
    const CString strSection = GetTearOffSection();
    // Deletes the keys of the last save (-0, -1 and on) up to the first one that can't be deleted,
    // so no keys beyond the new count remain.
    for (int n = 0;; ++n) {
        CQMXPRegistry reg(FALSE, FALSE);
        if (!reg.DeleteKey(TearOffKey(strSection, n)))
            break;
    }
    // Saved bars are numbered without gaps: the loader stops at the first missing key.
    int n = 0;
    for (POSITION pos = m_listTearOffToolbars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CQMXPToolBar*>(m_listTearOffToolbars.GetNext(pos));
        if (bFrameBarsOnly && pBar->GetTopLevelFrame() != m_pFrame)
            continue;
        CQMXPRegistry reg(FALSE, FALSE);
        // A bar whose key can't be made is skipped without using up its number.
        if (!reg.CreateKey(TearOffKey(strSection, n)))
            continue;
        CString strName;
        pBar->GetWindowText(strName);
        // The id, the name and the serialized bar go in the numbered key. The bar's own state is
        // then saved under the same section, with n as its id.
        reg.Write(kRegTearOffID, static_cast<DWORD>(pBar->GetDlgCtrlID()));
        reg.Write(kRegTearOffName, strName);
        reg.Write(kRegState, static_cast<CObject*>(pBar));
        pBar->SaveState(strSection, static_cast<UINT>(n), -1);
        ++n;
    }
}

// Replaces every torn-off bar with the stored ones. Reading stops at the first missing or
// incomplete key, or at a bar whose window can't be made, and later keys are not read.
void CQMXPFrameImpl::LoadTearOffMenus() {
    while (!m_listTearOffToolbars.IsEmpty())
        DestroyAndDelete(static_cast<CWnd*>(m_listTearOffToolbars.RemoveHead()));
    const CString strSection = GetTearOffSection();
    for (int n = 0;; ++n) {
        CQMXPRegistry reg(FALSE, TRUE);
        if (!reg.Open(TearOffKey(strSection, n)))
            break;
        DWORD dwID = 0;
        CString strName;
        CObject* pObject = nullptr;
        // Only a tool bar is made from the stored state, whatever class it names.
        if (!reg.Read(kRegTearOffID, dwID) || !reg.Read(kRegTearOffName, strName) ||
            !reg.ReadObjectOf(kRegState, RUNTIME_CLASS(CQMXPToolBar), pObject))
            break;
        auto* pBar = static_cast<CQMXPToolBar*>(pObject);
        if (!pBar->Create(m_pFrame, kUserBarStyle, dwID)) {
            delete pBar;
            break;
        }
        pBar->SetWindowText(strName);
        SetupUserBar(pBar);
        m_listTearOffToolbars.AddTail(pBar);
        // State is read back with the key number n, the id it was saved under.
        pBar->LoadState(strSection, static_cast<UINT>(n), -1);
        if (m_pDockManager != nullptr)
            m_pDockManager->DockControlBar(pBar, 0, nullptr);
    }
}
