/*
 * Keeps the user's shortcut keys in the accelerator tables of the document templates and of the
 * main frame. UpdateAcceleratorTable builds a table from entries, and UpdateAccelTable swaps it
 * in, repoints the frames and destroys the old handle. ResetAll reloads the tables from the
 * resources. SaveState and LoadState store them in the registry as 6-byte records, under one key
 * per template resource id and id 0 for the frame. The static lookups for menus read a copy of a
 * frame's default table, kept per handle in one of two caches that every successful swap empties.
 */
#include "docking/frames/QMXPKeyboardManager.h"

#include "docking/bars/QMXPLibraryGlobals.h"
#include "docking/frames/QMXPKeyHelper.h"
#include "docking/frames/QMXPRegistry.h"
#include "docking/toolbars/QMXPToolBar.h"
#include "platform/classlib/DocTemplate.h"
#include "platform/classlib/Document.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/View.h"
#include "platform/classlib/WinApp.h"

#include <cwctype>
#include <vector>

// The keyboard page reaches the manager only through this pointer: its Assign and Remove fail, and
// its Reset skips the manager, while the pointer is null.
CQMXPKeyboardManager* qmxKeyboardManager = nullptr;
// Read by TranslateCharToUpper: when TRUE, letter keys 'A' to 'Z' also go through the keyboard
// layout.
BOOL CQMXPKeyboardManager::m_bUseKeyboardLayout = FALSE;

namespace {

// The value name under each table's key; SaveAcceleratorState writes it and LoadAcceleratorState
// reads it.
constexpr wchar_t kRegAccelerators[] = L"Accelerators";
// Bytes per stored entry: fVirt, one zero fill byte, the key low then high, the command low then
// high; 10 entries take 60 bytes.
constexpr UINT kAccelRecordSize = 6;
// FVIRTKEY | FSHIFT | FCONTROL | FALT: FNOINVERT says nothing about the key.

// A private copy of the last table asked for, one for the default frame
// and one for the others.
struct CAccelCache {
    // The handle the entries were copied from; a lookup with any other handle, null included,
    // copies again.
    HACCEL hAccel = nullptr;
    std::vector<ACCEL> entries;
};
CAccelCache g_cacheDefault;
CAccelCache g_cacheOther;

// Copies a table only when the frame's handle differs from the one this cache last saw. A null
// frame, or a table with no entries, gives an empty list. Example: the first lookup on a frame
// whose table holds 3 entries copies all 3, and later lookups with the same handle reuse them
// until ClearCaches runs.
const std::vector<ACCEL>& CachedTable(CFrameWnd* pWndFrame, BOOL bIsDefaultFrame) {
    CAccelCache& cache = bIsDefaultFrame ? g_cacheDefault : g_cacheOther;
    HACCEL hAccel = pWndFrame != nullptr ? pWndFrame->GetDefaultAccelerator() : nullptr;
    if (hAccel != cache.hAccel) {
        cache.entries.clear();
        cache.hAccel = hAccel;
        const int nCount = hAccel != nullptr ? ::CopyAcceleratorTableW(hAccel, nullptr, 0) : 0;
        if (nCount > 0) {
            cache.entries.resize(static_cast<size_t>(nCount));
            // A short copy leaves the cache empty rather than partly filled, but the handle stays
            // remembered, so the copy is not retried for that handle.
            if (::CopyAcceleratorTableW(hAccel, cache.entries.data(), nCount) != nCount)
                cache.entries.clear();
        }
    }
    return cache.entries;
}

// The registry section for the given profile, to which each table's key name is appended.
CString KeyboardSection(LPCWSTR lpszProfileName) { return QMXPGetRegPath(qmxRegKeyboardManager, lpszProfileName); }

// The resource id is appended right after the section, with no separator added: id 128 gives the
// section followed by QMXKeyboard-128, and id 0 names the main frame's table.
CString TableKey(LPCWSTR lpszSection, UINT uiResId) {
    CString strKey;
    strKey.Format(L"%lsQMXKeyboard-%u", lpszSection, uiResId);
    return strKey;
}

// The templates that have a table of their own.
template <class TVisit>
void ForEachTemplateTable(TVisit visit) {
    // Visits templates in the application's order, and only multi-document templates that hold a
    // table. Without an application or a document manager, nothing is visited.
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || pApp->m_pDocManager == nullptr)
        return;
    for (POSITION pos = pApp->GetFirstDocTemplatePosition(); pos != nullptr;) {
        auto* pTemplate = dynamic_cast<CMultiDocTemplate*>(pApp->GetNextDocTemplate(pos));
        if (pTemplate != nullptr && pTemplate->m_hAccelTable != nullptr)
            visit(pTemplate);
    }
}

// An explicit frame wins; otherwise the main window is used, and only if it is a frame window.
CFrameWnd* FrameOrMainWindow(CFrameWnd* pDefaultFrame) {
    if (pDefaultFrame != nullptr)
        return pDefaultFrame;
    CWnd* pMainWnd = AfxGetMainWnd();
    return pMainWnd != nullptr && pMainWnd->IsFrameWnd() ? static_cast<CFrameWnd*>(pMainWnd) : nullptr;
}

}  // namespace

CQMXPKeyboardManager::CQMXPKeyboardManager() = default;

CQMXPKeyboardManager::~CQMXPKeyboardManager() { ClearCaches(); }

// Assigning empty caches also resets the remembered handles to null, so the next lookup copies
// from whatever table is current.
void CQMXPKeyboardManager::ClearCaches() {
    g_cacheDefault = CAccelCache();
    g_cacheOther = CAccelCache();
}

// With no entries or a size of 0, nothing is created. A new handle that cannot be installed is
// destroyed again, so on FALSE the old table stays and nothing is left behind.
BOOL CQMXPKeyboardManager::UpdateAcceleratorTable(CMultiDocTemplate* pTemplate, LPACCEL lpAccel, int nSize,
                                                  CFrameWnd* pDefaultFrame) {
    if (lpAccel == nullptr || nSize <= 0)
        return FALSE;
    HACCEL hAccelNew = ::CreateAcceleratorTableW(lpAccel, nSize);
    if (hAccelNew == nullptr)
        return FALSE;
    if (!UpdateAccelTable(pTemplate, hAccelNew, pDefaultFrame)) {
        ::DestroyAcceleratorTable(hAccelNew);
        return FALSE;
    }
    return TRUE;
}

// With a template, the template and each frame of its views that still held the template's old
// handle get the new one. Frames that use another table keep it. Without a template, the default
// frame gets the table, or else the main window does.
BOOL CQMXPKeyboardManager::UpdateAccelTable(CMultiDocTemplate* pTemplate, HACCEL hAccelNew, CFrameWnd* pDefaultFrame) {
    HACCEL hAccelOld = nullptr;
    if (pTemplate == nullptr) {
        CFrameWnd* pFrame = FrameOrMainWindow(pDefaultFrame);
        if (pFrame == nullptr)
            return FALSE;
        hAccelOld = pFrame->m_hAccelTable;
        pFrame->m_hAccelTable = hAccelNew;
    } else {
        hAccelOld = pTemplate->m_hAccelTable;
        pTemplate->m_hAccelTable = hAccelNew;
        // Frames that still use the template's old table take the new one.
        for (POSITION posDoc = pTemplate->GetFirstDocPosition(); posDoc != nullptr;) {
            CDocument* pDoc = pTemplate->GetNextDoc(posDoc);
            for (POSITION posView = pDoc->GetFirstViewPosition(); posView != nullptr;) {
                CView* pView = pDoc->GetNextView(posView);
                CFrameWnd* pFrame = pView != nullptr ? pView->GetParentFrame() : nullptr;
                if (pFrame != nullptr && pFrame->m_hAccelTable == hAccelOld)
                    pFrame->m_hAccelTable = hAccelNew;
            }
        }
    }
    // A handle may be reused by the next table: no cache may outlive its table.
    ClearCaches();
    // The old handle goes only after the swap and the cache reset. Installing the handle that is
    // already in place destroys nothing.
    if (hAccelOld != nullptr && hAccelOld != hAccelNew)
        ::DestroyAcceleratorTable(hAccelOld);
    return TRUE;
}

// Each template is reloaded from the resource with its own id. The main frame is reloaded from its
// m_nIDHelp resource, but only if it has a table and that id is nonzero. A resource that does not
// load leaves its table as it was.
BOOL CQMXPKeyboardManager::ResetAll() {
    HINSTANCE hInst = AfxGetResourceHandle();
    ForEachTemplateTable([hInst](CMultiDocTemplate* pTemplate) {
        HACCEL hAccel = ::LoadAcceleratorsW(hInst, MAKEINTRESOURCEW(pTemplate->GetResourceID()));
        if (hAccel != nullptr)
            UpdateAccelTable(pTemplate, hAccel);
    });
    CFrameWnd* pFrame = FrameOrMainWindow(nullptr);
    if (pFrame != nullptr && pFrame->m_hAccelTable != nullptr && pFrame->m_nIDHelp != 0) {
        HACCEL hAccel = ::LoadAcceleratorsW(hInst, MAKEINTRESOURCEW(pFrame->m_nIDHelp));
        if (hAccel != nullptr)
            UpdateAccelTable(nullptr, hAccel, pFrame);
    }
    return TRUE;
}

// Returns FALSE when the table reports no entries or a registry step fails.
BOOL CQMXPKeyboardManager::SaveAcceleratorState(LPCWSTR lpszSection, UINT uiResId, HACCEL hAccelTable) {
    const int nCount = ::CopyAcceleratorTableW(hAccelTable, nullptr, 0);
    if (nCount <= 0)
        return FALSE;
    std::vector<ACCEL> entries(static_cast<size_t>(nCount));
    ::CopyAcceleratorTableW(hAccelTable, entries.data(), nCount);
    // The stored record is the system's ACCEL: flags, a fill byte, key, command.
    std::vector<BYTE> bytes(static_cast<size_t>(nCount) * kAccelRecordSize, 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        BYTE* pRecord = &bytes[i * kAccelRecordSize];
        pRecord[0] = entries[i].fVirt;
        pRecord[2] = LOBYTE(entries[i].key);
        pRecord[3] = HIBYTE(entries[i].key);
        pRecord[4] = LOBYTE(entries[i].cmd);
        pRecord[5] = HIBYTE(entries[i].cmd);
    }
    CQMXPRegistrySP regSP;
    CQMXPRegistry* pReg = regSP.Create(FALSE, FALSE);
    return pReg->CreateKey(TableKey(lpszSection, uiResId)) &&
           pReg->Write(kRegAccelerators, bytes.data(), static_cast<UINT>(bytes.size()));
}

// Returns a new handle that the caller owns, or null when the key or the value is missing, or when
// the value holds fewer than 6 bytes.
HACCEL CQMXPKeyboardManager::LoadAcceleratorState(LPCWSTR lpszSection, UINT uiResId) {
    CQMXPRegistrySP regSP;
    CQMXPRegistry* pReg = regSP.Create(FALSE, TRUE);
    BYTE* pData = nullptr;
    UINT nBytes = 0;
    if (!pReg->Open(TableKey(lpszSection, uiResId)) || !pReg->Read(kRegAccelerators, pData, nBytes))
        return nullptr;
    // Trailing bytes too few for a record are ignored: 20 bytes give 3 entries.
    const UINT nCount = nBytes / kAccelRecordSize;
    std::vector<ACCEL> entries(nCount);
    for (UINT i = 0; i < nCount; ++i) {
        const BYTE* pRecord = pData + i * kAccelRecordSize;
        entries[i].fVirt = pRecord[0];
        entries[i].key = MAKEWORD(pRecord[2], pRecord[3]);
        entries[i].cmd = MAKEWORD(pRecord[4], pRecord[5]);
        // A command the tool bar does not permit keeps its key but gets command 0, so the stored
        // count and order of the entries are kept.
        if (!CQMXPToolBar::IsCommandPermitted(entries[i].cmd))
            entries[i].cmd = 0;
    }
    // The buffer Read handed back is freed here, after every record has been copied out.
    delete[] pData;
    return nCount > 0 ? ::CreateAcceleratorTableW(entries.data(), static_cast<int>(nCount)) : nullptr;
}

// Writes each template's table and then the frame's under id 0; a single failed write is not
// reported.
BOOL CQMXPKeyboardManager::SaveState(LPCWSTR lpszProfileName, CFrameWnd* pDefaultFrame) {
    const CString strSection = KeyboardSection(lpszProfileName);
    ForEachTemplateTable([&strSection](CMultiDocTemplate* pTemplate) {
        SaveAcceleratorState(strSection, pTemplate->GetResourceID(), pTemplate->m_hAccelTable);
    });
    CFrameWnd* pFrame = FrameOrMainWindow(pDefaultFrame);
    if (pFrame != nullptr && pFrame->m_hAccelTable != nullptr)
        SaveAcceleratorState(strSection, 0, pFrame->m_hAccelTable);
    return TRUE;
}

// The frame's table is read only when the frame already has one. A stored table that cannot be
// installed is destroyed, and the current table stays.
BOOL CQMXPKeyboardManager::LoadState(LPCWSTR lpszProfileName, CFrameWnd* pDefaultFrame) {
    const CString strSection = KeyboardSection(lpszProfileName);
    ForEachTemplateTable([&strSection](CMultiDocTemplate* pTemplate) {
        HACCEL hAccel = LoadAcceleratorState(strSection, pTemplate->GetResourceID());
        if (hAccel != nullptr && !UpdateAccelTable(pTemplate, hAccel))
            ::DestroyAcceleratorTable(hAccel);
    });
    CFrameWnd* pFrame = FrameOrMainWindow(pDefaultFrame);
    if (pFrame != nullptr && pFrame->m_hAccelTable != nullptr) {
        HACCEL hAccel = LoadAcceleratorState(strSection, 0);
        if (hAccel != nullptr && !UpdateAccelTable(nullptr, hAccel, pFrame))
            ::DestroyAcceleratorTable(hAccel);
    }
    return TRUE;
}

BOOL CQMXPKeyboardManager::FindDefaultAccelerator(UINT uiCmd, CString& str, CFrameWnd* pWndFrame,
                                                  BOOL bIsDefaultFrame) {
    // Emptied first, so the text is empty whenever FALSE is returned.
    str.Empty();
    // The first entry in table order with the command wins, even when the command has more keys.
    for (const ACCEL& accel : CachedTable(pWndFrame, bIsDefaultFrame)) {
        if (accel.cmd == uiCmd) {
            // The helper takes a non-const pointer, so it gets a copy and the cached entry is
            // never touched.
            ACCEL copy = accel;
            CQMXPKeyHelper(&copy).Format(str);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CQMXPKeyboardManager::IsKeyHandled(WORD nKey, BYTE fVirt, CFrameWnd* pWndFrame, BOOL bIsDefaultFrame) {
    for (const ACCEL& accel : CachedTable(pWndFrame, bIsDefaultFrame)) {
        // Compared under kKeyFlagsMask: a stored FVIRTKEY|FCONTROL|FNOINVERT entry for 'S' matches
        // a query with FVIRTKEY|FCONTROL.
        if (accel.key == nKey && (accel.fVirt & kKeyFlagsMask) == (fVirt & kKeyFlagsMask))
            return TRUE;
    }
    return FALSE;
}

// Keypad digits always count. Any other key must map to a printable character: 'A' maps to itself,
// while F4 maps to 0 and Enter to 13, both below a space.
BOOL CQMXPKeyboardManager::IsCharacterKey(UINT nKey) {
    if (nKey >= VK_NUMPAD0 && nKey <= VK_NUMPAD9)
        return TRUE;
    // The high bit marks a dead key, which still types its sign; control
    // characters (Enter, Tab, Escape, Backspace) are keys, not letters.
    const UINT nChar = ::MapVirtualKeyW(nKey, MAPVK_VK_TO_CHAR) & 0x7FFFFFFF;
    return nChar >= L' ' && nChar != 0x7F;
}

UINT CQMXPKeyboardManager::TranslateCharToUpper(UINT nChar) {
    const BOOL bAlt = (::GetAsyncKeyState(VK_MENU) & 0x8000) != 0;
    // Example: VK_NUMPAD5 is 0x65, the code of 'e', so the plain path below would turn it into
    // 'E'. With Alt up it goes through ToAsciiEx instead, which gives '5' when NumLock is on.
    const BOOL bKeypad = nChar >= VK_NUMPAD0 && nChar <= VK_NUMPAD9 && !bAlt;
    const BOOL bLetter = m_bUseKeyboardLayout && nChar >= 'A' && nChar <= 'Z';
    if (bKeypad || bLetter) {
        BYTE keyState[256] = {0};
        ::GetKeyboardState(keyState);
        CWinApp* pApp = AfxGetApp();
        // Uses the layout of the application's thread, or that of the calling thread when there is
        // no application.
        HKL hkl = ::GetKeyboardLayout(pApp != nullptr ? pApp->m_nThreadID : 0);
        WORD wChar = 0;
        const UINT nScan = ::MapVirtualKeyExW(nChar, MAPVK_VK_TO_VSC, hkl);
        // Only a single produced character is used; a dead key, or a key that produces nothing,
        // falls through to the plain mapping below.
        if (::ToAsciiEx(nChar, nScan, keyState, &wChar, 1, hkl) == 1)
            return static_cast<UINT>(std::towupper(static_cast<wchar_t>(static_cast<BYTE>(wChar))));
    }
    // With Alt down, the code is returned unchanged rather than upper-cased.
    if (bAlt)
        return nChar;
    return static_cast<UINT>(std::towupper(static_cast<wchar_t>(nChar)));
}
