/*
 * Hands out command ids from one fixed range to tear-off popup menus and counts how many users
 * each id has. SetupTearOffMenus walks a menu tree and, for each popup item flagged
 * MF_MENUBARBREAK that has no id yet, writes a free id into the item's text with Build. Parse
 * reads that id back and strips the prefix from the text. All counts live in one vector indexed by
 * id minus the first id. SetInUse and GetUseCount change and read the counts, and Reset zeroes
 * them for the whole range or for the ids found in one menu tree.
 */
#include "docking/frames/QMXPTearOffManager.h"

#include "docking/toolbars/QMXPToolbarMenuButton.h"

#include <cwctype>

// Global manager that other code reaches through this pointer; the workspace deletes it if it owns
// it.
CQMXPTearOffManager* qmxTearOffManager = nullptr;

namespace {

// Brackets the id in a tagged item's text: Build(42, "Edit") gives marker, "42", marker, "Edit".
constexpr wchar_t kMarker = 1;
constexpr UINT kMenuBarBreak = MF_MENUBARBREAK;

}  // namespace

CQMXPTearOffManager::CQMXPTearOffManager(UINT uiFirst, UINT uiLast)
    : m_uiTearOffMenuFirst(uiFirst), m_uiTearOffMenuLast(uiLast) {
    // Signed: a last id below the first is no range, not a wrapped one.
    const long long nCount = static_cast<long long>(uiLast) - static_cast<long long>(uiFirst) + 1;
    // A zero bound or a reversed range leaves the vector empty, so IndexOf rejects every id and
    // GetFreeTearOffID returns 0. For example, first 100 and last 109 give ten slots.
    if (uiFirst != 0 && uiLast != 0 && nCount >= 1)
        m_arTearOffIDsUsage.assign(static_cast<size_t>(nCount), 0);
}

CQMXPTearOffManager::~CQMXPTearOffManager() = default;

int CQMXPTearOffManager::IndexOf(UINT uiCmdId) const {
    // Because the first id is never 0 when the vector is non-empty, the 0 returned by Parse for
    // untagged text maps to -1 here.
    if (m_arTearOffIDsUsage.empty() || uiCmdId < m_uiTearOffMenuFirst || uiCmdId > m_uiTearOffMenuLast)
        return -1;
    return static_cast<int>(uiCmdId - m_uiTearOffMenuFirst);
}

UINT CQMXPTearOffManager::GetFreeTearOffID() {
    for (size_t i = 0; i < m_arTearOffIDsUsage.size(); ++i) {
        // Takes the lowest unused slot and marks it used with a count of 1, so it is not handed
        // out twice. Returns 0 when the range is full.
        if (m_arTearOffIDsUsage[i] == 0) {
            m_arTearOffIDsUsage[i] = 1;
            return m_uiTearOffMenuFirst + static_cast<UINT>(i);
        }
    }
    return 0;
}

void CQMXPTearOffManager::SetInUse(UINT uiCmdId, BOOL bUse) {
    const int iIndex = IndexOf(uiCmdId);
    if (iIndex < 0)
        return;
    int& nUsage = m_arTearOffIDsUsage[static_cast<size_t>(iIndex)];
    // Ids outside the range are ignored, and a release never takes a count below zero.
    if (bUse)
        ++nUsage;
    else if (nUsage > 0)
        --nUsage;
}

int CQMXPTearOffManager::GetUseCount(UINT uiCmdId) const {
    const int iIndex = IndexOf(uiCmdId);
    return iIndex < 0 ? 0 : m_arTearOffIDsUsage[static_cast<size_t>(iIndex)];
}

BOOL CQMXPTearOffManager::IsDynamicID(UINT uiCmdId) const { return IndexOf(uiCmdId) >= 0; }

void CQMXPTearOffManager::Build(UINT uiTearOffBarID, CString& strText) {
    CString strID;
    strID.Format(L"%u", uiTearOffBarID);
    // Result: marker, decimal id, marker, then the original text.
    strText = CString(kMarker) + strID + CString(kMarker) + strText;
}

UINT CQMXPTearOffManager::Parse(CString& str) {
    // Text without a leading marker is untagged and is left unchanged.
    if (str.IsEmpty() || str[0] != kMarker)
        return 0;
    UINT uiID = 0;
    // Reads digits until the first non-digit, which is normally the closing marker. For example,
    // "\x01" "42" "\x01" "Edit" gives 42.
    for (int i = 1; i < str.GetLength() && std::iswdigit(str[i]); ++i)
        uiID = uiID * 10 + static_cast<UINT>(str[i] - L'0');
    // Keeps only what follows the last marker, so the caller's string becomes the plain item text.
    str = str.Mid(str.ReverseFind(kMarker) + 1);
    return uiID;
}

void CQMXPTearOffManager::SetupTearOffMenus(HMENU hMenu) { SetupMenu(hMenu); }

BOOL CQMXPTearOffManager::SetupMenu(HMENU hMenu) {
    const int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; ++i) {
        HMENU hSubMenu = ::GetSubMenu(hMenu, i);
        if (hSubMenu == nullptr)
            continue;
        // Only popup items flagged MF_MENUBARBREAK are tagged; their submenus are still searched
        // either way.
        if (::GetMenuState(hMenu, static_cast<UINT>(i), MF_BYPOSITION) & kMenuBarBreak) {
            CString strText = QMXPMenuItemText(hMenu, i);
            CString strPlain = strText;
            // Parse runs on a copy so that strText keeps its text for Build. Items tagged earlier
            // keep their id.
            if (Parse(strPlain) == 0) {
                const UINT uiID = GetFreeTearOffID();
                // Stops at once when the range is used up, and items tagged before that keep their
                // ids.
                if (uiID == 0)
                    return FALSE;
                Build(uiID, strText);
                MENUITEMINFOW info{};
                info.cbSize = sizeof(info);
                info.fMask = MIIM_STRING;
                info.dwTypeData = const_cast<LPWSTR>(static_cast<LPCWSTR>(strText));
                ::SetMenuItemInfoW(hMenu, static_cast<UINT>(i), TRUE, &info);
            }
        }
        if (!SetupMenu(hSubMenu))
            return FALSE;
    }
    return TRUE;
}

void CQMXPTearOffManager::Reset(HMENU hMenu) {
    // A null menu clears every count in the range.
    if (hMenu == nullptr) {
        m_arTearOffIDsUsage.assign(m_arTearOffIDsUsage.size(), 0);
        return;
    }
    const int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; ++i) {
        CString strText = QMXPMenuItemText(hMenu, i);
        // Clears only the ids found in this tree's item texts, including the texts of nested
        // submenus.
        const int iIndex = IndexOf(Parse(strText));
        if (iIndex >= 0)
            m_arTearOffIDsUsage[static_cast<size_t>(iIndex)] = 0;
        HMENU hSubMenu = ::GetSubMenu(hMenu, i);
        if (hSubMenu != nullptr)
            Reset(hSubMenu);
    }
}
