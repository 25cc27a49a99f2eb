/*
 * CMenu wraps an HMENU and records it in a handle map, so FromHandle returns the object attached
 * to a handle, or a temporary one that NewTempMenu makes and DeleteTempMenu frees. Attach and
 * Detach keep m_hMenu and the map entry in step. The destructor destroys any menu the object still
 * holds. TrackPopupMenu counts as a wait on the user while the popup shows.
 */
#include "platform/classlib/Menu.h"

#include "platform/classlib/HandleMap.h"
#include "platform/classlib/UserWait.h"
#include "platform/classlib/Wnd.h"
#include "platform/classlib/WinApp.h"

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {
CObject* NewTempMenu(void* handle) {
    CMenu* p = new CMenu;
    p->m_hMenu = static_cast<HMENU>(handle);
    return p;
}

void DeleteTempMenu(CObject* pObject) {
    CMenu* p = static_cast<CMenu*>(pObject);
    // The handle is cleared before delete so the destructor's DestroyMenu finds nothing to destroy
    // and leaves alive the menu the temporary object only borrowed.
    p->m_hMenu = nullptr;
    delete p;
}
}  // namespace

CHandleMap* afxMapHMENU() {
    // Built on the first call and kept for the life of the process.
    static CHandleMap* pMap = new CHandleMap(afxHandleMenu, NewTempMenu, DeleteTempMenu);
    return pMap;
}

CMenu::~CMenu() { DestroyMenu(); }

BOOL CMenu::LoadMenu(LPCWSTR lpszResourceName) {
    return Attach(::LoadMenuW(AfxGetResourceHandle(), lpszResourceName));
}

BOOL CMenu::DestroyMenu() {
    if (m_hMenu == nullptr)
        return FALSE;
    // Detach drops the map entry and clears m_hMenu before the system call, so the object never
    // points at a destroyed menu.
    return ::DestroyMenu(Detach());
}

BOOL CMenu::Attach(HMENU hMenu) {
    // A failed load passes null here: FALSE is returned and any menu already held stays attached.
    if (hMenu == nullptr)
        return FALSE;
    m_hMenu = hMenu;
    afxMapHMENU()->SetPermanent(hMenu, this);
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU hMenu = m_hMenu;
    if (hMenu != nullptr)
        afxMapHMENU()->RemoveHandle(hMenu);
    m_hMenu = nullptr;
    return hMenu;
}

HMENU CMenu::GetSafeHmenu() const {
    const CMenu* p = this;
    __asm__("" : "+r"(p));  // `this` may be null; keep the test
    return p != nullptr ? p->m_hMenu : nullptr;
}

CMenu* CMenu::FromHandle(HMENU hMenu) { return static_cast<CMenu*>(afxMapHMENU()->FromHandle(hMenu)); }

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
    // The first call, with no buffer, returns the length without the terminator; the second passes
    // one more so the terminator fits. A missing item returns 0 and leaves the string empty.
    int nLength = ::GetMenuStringW(m_hMenu, nIDItem, nullptr, 0, nFlags);
    if (nLength <= 0) {
        rString.Empty();
        return 0;
    }
    nLength = ::GetMenuStringW(m_hMenu, nIDItem, rString.GetBuffer(nLength), nLength + 1, nFlags);
    rString.ReleaseBuffer(nLength);
    return nLength;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
    // While the popup's modal loop runs, CUserWait::Any reports a wait, so frame closes are
    // refused until the menu is dismissed.
    CUserWait wait;
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, CWnd::SafeHwndOf(pWnd), lpRect);
}
