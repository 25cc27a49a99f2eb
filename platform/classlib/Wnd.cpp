/*
 * Ties Win32 windows to CWnd objects and drives their creation, message routing, destruction and
 * modal loops. A handle map holds permanent entries, set by Attach and removed by Detach, and also
 * temporary objects that FromHandle makes for handles and that the idle clean-up deletes. Creation
 * goes through PreCreateWindow and a create hook around CreateWindowExW or
 * CreateDialogIndirectParamW. Subclassing swaps in AfxWndProc and keeps the old procedure for
 * DefWindowProc. At WM_NCDESTROY the object restores that procedure and leaves the map, and it
 * ends the thread's loop if it was the main window; RunModalLoop pumps messages until EndModalLoop
 * clears WF_CONTINUEMODAL or the window is gone.
 */
#include "platform/classlib/Wnd.h"

#include "platform/classlib/CmdUI.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/Exception.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/HandleMap.h"
#include "platform/classlib/UserWait.h"
#include "platform/classlib/WinApp.h"

#include <commctrl.h>

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

LPCWSTR AfxRegisterWindowClassOnce(LPCWSTR lpszClassName, UINT nClassStyle, HBRUSH hbrBackground) {
    // A class that is already registered is used as it is, even if its style or brush differ from
    // the arguments. Returns the name, or null when registration fails.
    HINSTANCE hInst = AfxGetInstanceHandle();
    WNDCLASSW wc;
    if (::GetClassInfoW(hInst, lpszClassName, &wc))
        return lpszClassName;
    // Zeroed first, so the fields not set here (extra bytes, icon, menu name) are 0 and nothing
    // left over from the failed lookup is used.
    wc = WNDCLASSW();
    wc.style = nClassStyle;
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = hInst;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = hbrBackground;
    wc.lpszClassName = lpszClassName;
    return ::RegisterClassW(&wc) ? lpszClassName : nullptr;
}

namespace {

// Maker for the handle map's temporary objects: a bare CWnd that wraps a handle it does not own.
CObject* NewTempWnd(void* handle) {
    CWnd* p = new CWnd;
    p->m_hWnd = static_cast<HWND>(handle);
    return p;
}

// m_hWnd is cleared before the delete, so the destructor finds no handle and leaves the real
// window alone.
void DeleteTempWnd(CObject* pObject) {
    CWnd* p = static_cast<CWnd*>(pObject);
    p->m_hWnd = nullptr;
    delete p;
}

// The class of windows created without a class name.
const wchar_t kDefaultWndClass[] = L"OTClassLibWnd";

// Registers the default class on first use for this instance, with double-click messages and a
// full redraw on resize. Returns null on failure, which makes PreCreateWindow fail.
LPCWSTR DefaultWndClass() {
    HINSTANCE hInst = AfxGetInstanceHandle();
    WNDCLASSW wc;
    if (!::GetClassInfoW(hInst, kDefaultWndClass, &wc)) {
        wc = WNDCLASSW();
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = hInst;
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kDefaultWndClass;
        if (!::RegisterClassW(&wc))
            return nullptr;
    }
    return kDefaultWndClass;
}

// Dialog windows are subclassed by the library; their dialog procedure leaves
// every message to the dialog manager's default processing.
INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// Returns FALSE and skips SetWindowPos when the new bits equal the old, for example when removing
// bits that are not set and adding bits that already are. nFlags are added to a SetWindowPos that
// keeps size, position, z-order and activation, so a caller can pass SWP_FRAMECHANGED to have a
// changed frame take effect.
BOOL ModifyStyleImpl(HWND hWnd, int nStyleOffset, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    DWORD dwStyle = static_cast<DWORD>(::GetWindowLongW(hWnd, nStyleOffset));
    DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
    if (dwStyle == dwNewStyle)
        return FALSE;
    ::SetWindowLongW(hWnd, nStyleOffset, static_cast<LONG>(dwNewStyle));
    if (nFlags != 0) {
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    }
    return TRUE;
}

HWND ParentOwner(HWND hWnd) {
    if (::GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD)
        return ::GetParent(hWnd);
    return ::GetWindow(hWnd, GW_OWNER);
}

// Visits the direct children in z-order and, when bDeep is set, recurses into each child that has
// children of its own. With bOnlyPerm, windows without a permanent object are skipped, and the
// message goes straight to the object's handler rather than through the window procedure.
void SendToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) {
    for (HWND hWndChild = ::GetTopWindow(hWnd); hWndChild != nullptr;
         hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        if (bOnlyPerm) {
            // Called directly, so a handler sees the message even while the window is disabled.
            CWnd* pWnd = CWnd::FromHandlePermanent(hWndChild);
            if (pWnd != nullptr)
                AfxCallWndProc(pWnd, hWndChild, message, wParam, lParam);
        } else {
            ::SendMessageW(hWndChild, message, wParam, lParam);
        }
        if (bDeep && ::GetTopWindow(hWndChild) != nullptr)
            SendToDescendants(hWndChild, message, wParam, lParam, bDeep, bOnlyPerm);
    }
}

}  // namespace

CHandleMap* afxMapHWND() {
    // Never destroyed: window objects with static lifetime may outlive any other static.
    static CHandleMap* pMap = new CHandleMap(afxHandleWnd, NewTempWnd, DeleteTempWnd);
    return pMap;
}

// WM_DELETEITEM, WM_COMPAREITEM, WM_VKEYTOITEM and WM_CHARTOITEM, which controls send to their
// parent, all share one handler.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_NCDESTROY()
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_CTLCOLOR()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_MESSAGE(WM_DELETEITEM, OnChildItemMessage)
    ON_MESSAGE(WM_COMPAREITEM, OnChildItemMessage)
    ON_MESSAGE(WM_VKEYTOITEM, OnChildItemMessage)
    ON_MESSAGE(WM_CHARTOITEM, OnChildItemMessage)
END_MESSAGE_MAP()

CWnd::CWnd() : m_hWnd(nullptr), m_pfnSuper(nullptr), m_hWndOwner(nullptr), m_nFlags(0), m_nModalResult(0) {}

CWnd::~CWnd() {
    // A window still attached goes with its object; derived parts are gone by
    // now, so only the handlers of CWnd run.
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) {
        DestroyWindow();
        // Covers a DestroyWindow that failed, or whose WM_NCDESTROY did not detach: the map entry
        // is removed anyway, so it never points at the freed object.
        if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this)
            Detach();
    }
}

HWND CWnd::GetSafeHwnd() const {
    // Called on null pointers by design; the barrier keeps the compiler from
    // assuming that `this` is not null.
    const CWnd* p = this;
    __asm__("" : "+r"(p));
    return p != nullptr ? p->m_hWnd : nullptr;
}

// A temporary object made through NewTempWnd lives only until AfxDeleteTempMaps runs at idle, so
// the pointer must not be kept across messages.
CWnd* CWnd::FromHandle(HWND hWnd) { return static_cast<CWnd*>(afxMapHWND()->FromHandle(hWnd)); }

// Looks only at permanent entries; returns null for a null handle or for a handle with no attached
// object.
CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    if (hWnd == nullptr)
        return nullptr;
    return static_cast<CWnd*>(afxMapHWND()->LookupPermanent(hWnd));
}

// Fails without change for a null handle, for an object that already holds a handle, or for a
// handle that already has a permanent object. A handle thus maps to at most one permanent object.
BOOL CWnd::Attach(HWND hWndNew) {
    if (hWndNew == nullptr || m_hWnd != nullptr || FromHandlePermanent(hWndNew) != nullptr)
        return FALSE;
    afxMapHWND()->SetPermanent(hWndNew, this);
    m_hWnd = hWndNew;
    return TRUE;
}

// A temporary object, or one whose map entry belongs to another object, only loses its m_hWnd and
// the map stays as it is. Returns the old handle, or null if there was none.
HWND CWnd::Detach() {
    HWND hWnd = m_hWnd;
    if (hWnd != nullptr && FromHandlePermanent(hWnd) == this)
        afxMapHWND()->RemoveHandle(hWnd);
    m_hWnd = nullptr;
    return hWnd;
}

WNDPROC* CWnd::GetSuperWndProcAddr() { return &m_pfnSuper; }

// Attaches before swapping the procedure, so messages that arrive under AfxWndProc already find
// the object. The old procedure is stored only if none is stored yet and it is not AfxWndProc
// itself; otherwise DefWindowProc would call back into AfxWndProc for the same window.
BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (!Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    WNDPROC* lplpfn = GetSuperWndProcAddr();
    WNDPROC oldWndProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc)));
    if (oldWndProc != AfxWndProc && *lplpfn == nullptr)
        *lplpfn = oldWndProc;
    return TRUE;
}

// Fails when the parent has no child with that id.
BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    HWND hWndControl = ::GetDlgItem(CWnd::SafeHwndOf(pParent), static_cast<int>(nID));
    if (hWndControl == nullptr)
        return FALSE;
    return SubclassWindow(hWndControl);
}

// Puts back the stored procedure, if any, then detaches and returns the handle, which is still a
// live window.
HWND CWnd::UnsubclassWindow() {
    WNDPROC* lplpfn = GetSuperWndProcAddr();
    if (m_hWnd != nullptr && *lplpfn != nullptr)
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(*lplpfn));
    *lplpfn = nullptr;
    return Detach();
}

// A missing class name means the library's default class. Returns FALSE when that class cannot be
// registered, which makes CreateEx fail.
BOOL CWnd::PreCreateWindow(CREATESTRUCTW& cs) {
    if (cs.lpszClass == nullptr)
        cs.lpszClass = DefaultWndClass();
    return cs.lpszClass != nullptr;
}

void CWnd::PreSubclassWindow() {}

void CWnd::PostNcDestroy() {}

// Always makes a child window. The rectangle becomes position and size: {10,20,110,70} gives x 10,
// y 20, width 100, height 50. The id travels in the menu slot, as child windows take it.
BOOL CWnd::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext) {
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, CWnd::SafeHwndOf(pParentWnd),
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, CWnd::SafeHwndOf(pParentWnd),
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

// Fails for an object that already has a window. PreCreateWindow may change any field of cs, and
// CreateWindowExW is called with cs as it then stands.
BOOL CWnd::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
    if (m_hWnd != nullptr)
        return FALSE;
    CREATESTRUCTW cs;
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = static_cast<LONG>(dwStyle);
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    HWND hWndAttached = nullptr;
    // When creation stops before CreateWindowExW, no WM_NCDESTROY will come, so PostNcDestroy is
    // called here and any clean-up it does still runs.
    if (!PreCreateWindow(cs) || !AfxHookWindowCreate(this, &hWndAttached)) {
        PostNcDestroy();
        return FALSE;
    }
    HWND hWnd = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x,
                                  cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    return AfxEndWindowCreate(this, hWndAttached, hWnd);
}

BOOL CWnd::DestroyWindow() {
    HWND hWnd = m_hWnd;
    if (hWnd == nullptr)
        return FALSE;
    // Which map holds the object is read before the destruction, because WM_NCDESTROY removes the
    // permanent entry. An object in neither map, such as a CWnd whose m_hWnd was set by hand, gets
    // its handle cleared here.
    BOOL bPermanent = FromHandlePermanent(hWnd) == this;
    BOOL bTemporary = !bPermanent && afxMapHWND()->LookupTemporary(hWnd) == this;
    BOOL bResult = ::DestroyWindow(hWnd);
    // A permanent object was detached (and may be deleted) at WM_NCDESTROY; a
    // temporary one keeps its handle until the idle clean-up.
    if (!bPermanent && !bTemporary && bResult)
        m_hWnd = nullptr;
    return bResult;
}

// Returns the locked template, or null when it is missing or cannot be loaded; resource data is
// not freed by the caller.
LPCDLGTEMPLATEW AfxLoadDialogTemplate(LPCWSTR lpszTemplateName, HINSTANCE hInst) {
    HRSRC hResource = ::FindResourceW(hInst, lpszTemplateName, MAKEINTRESOURCEW(5) /* RT_DIALOG */);
    if (hResource == nullptr)
        return nullptr;
    HGLOBAL hTemplate = ::LoadResource(hInst, hResource);
    if (hTemplate == nullptr)
        return nullptr;
    return static_cast<LPCDLGTEMPLATEW>(::LockResource(hTemplate));
}

// A missing template passes null on, and CreateDlgIndirect then fails after calling PostNcDestroy.
BOOL CWnd::CreateDlg(LPCWSTR lpszTemplateName, CWnd* pParentWnd) {
    HINSTANCE hInst = AfxGetResourceHandle();
    return CreateDlgIndirect(AfxLoadDialogTemplate(lpszTemplateName, hInst), pParentWnd, hInst);
}

// Follows the same pattern as CreateEx for a dialog template: one window per object, the create
// hook, and PostNcDestroy on early failure. A null hInst falls back to the resource handle.
BOOL CWnd::CreateDlgIndirect(LPCDLGTEMPLATEW lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst) {
    if (m_hWnd != nullptr)
        return FALSE;
    if (hInst == nullptr)
        hInst = AfxGetResourceHandle();
    HWND hWndAttached = nullptr;
    if (lpDialogTemplate == nullptr || !AfxHookWindowCreate(this, &hWndAttached)) {
        PostNcDestroy();
        return FALSE;
    }
    HWND hWnd = ::CreateDialogIndirectParamW(hInst, lpDialogTemplate, CWnd::SafeHwndOf(pParentWnd), AfxDlgProc, 0);
    return AfxEndWindowCreate(this, hWndAttached, hWnd);
}

// A null name, or a template without this resource, is not an error; only a failed load returns
// FALSE.
BOOL CWnd::ExecuteDlgInit(LPCWSTR lpszResourceName) {
    if (lpszResourceName == nullptr)
        return TRUE;
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hResource = ::FindResourceW(hInst, lpszResourceName, MAKEINTRESOURCEW(240) /* RT_DLGINIT */);
    if (hResource == nullptr)
        return TRUE;
    HGLOBAL hData = ::LoadResource(hInst, hResource);
    if (hData == nullptr)
        return FALSE;
    return ExecuteDlgInit(::LockResource(hData));
}

BOOL CWnd::ExecuteDlgInit(LPVOID lpResource) {
    if (lpResource == nullptr)
        return TRUE;
    // Records of control id (u16), message (u16), data length (u32) and the
    // data, an ANSI string; a control id of 0 ends the list.
    const BYTE* p = static_cast<const BYTE*>(lpResource);
    for (;;) {
        WORD nIDC = *reinterpret_cast<const WORD*>(p);
        if (nIDC == 0)
            return TRUE;
        WORD nMsg = *reinterpret_cast<const WORD*>(p + 2);
        DWORD dwLen = *reinterpret_cast<const DWORD*>(p + 4);
        const char* lpData = reinterpret_cast<const char*>(p + 8);
        // For example, a record for one control with 4 data bytes has 2+2+4 header bytes, so p
        // moves 12 bytes to the next record. It moves before the message is checked, so skipped
        // records are passed over correctly.
        p += 8 + dwLen;
        UINT nMessage = 0;
        if (nMsg == 0x0401 || nMsg == LB_ADDSTRING)  // the list-box add of old templates
            nMessage = LB_ADDSTRING;
        else if (nMsg == 0x0403 || nMsg == CB_ADDSTRING)
            nMessage = CB_ADDSTRING;
        else
            continue;
        // The first call only measures. ReleaseBuffer(-1) then takes the length up to the first
        // zero in the converted text.
        int nChars = ::MultiByteToWideChar(CP_ACP, 0, lpData, static_cast<int>(dwLen), nullptr, 0);
        CString text;
        if (nChars > 0) {
            ::MultiByteToWideChar(CP_ACP, 0, lpData, static_cast<int>(dwLen), text.GetBuffer(nChars), nChars);
            text.ReleaseBuffer(-1);
        }
        LRESULT lResult = ::SendDlgItemMessageW(m_hWnd, nIDC, nMessage, 0, reinterpret_cast<LPARAM>(text.GetString()));
        // The combo-box error codes have the same values as LB_ERR and LB_ERRSPACE, so one test
        // covers both kinds of control.
        if (lResult == LB_ERR || lResult == LB_ERRSPACE)
            return FALSE;
    }
}

// Handlers found by OnWndMsg decide the result, and any message they leave goes to DefWindowProc.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

// A subclassed window goes on to the procedure it had before; any other window goes to the system
// default.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC pfnSuper = *GetSuperWndProcAddr();
    if (pfnSuper != nullptr)
        return ::CallWindowProcW(pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

// Replays the message from the thread state. It is meaningful only inside a handler, while
// m_lastSentMsg still holds that handler's message.
LRESULT CWnd::Default() {
    const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

const MSG* CWnd::GetCurrentMessage() { return &AfxGetThreadState()->m_lastSentMsg; }

// PostQuitMessage(0) makes Run's GetMessage return 0, and ExitInstance then returns 0 as the
// thread's exit code.
void CWnd::DetachAtNcDestroy() {
    if (CWinThread* pThread = AfxGetThread()) {
        // The main window gone ends its thread's message loop.
        if (pThread->m_pMainWnd == this) {
            pThread->m_pMainWnd = nullptr;
            ::PostQuitMessage(0);
        }
        if (pThread->m_pActiveWnd == this)
            pThread->m_pActiveWnd = nullptr;
    }
    // The old procedure goes back unless another subclasser came after us.
    WNDPROC* lplpfn = GetSuperWndProcAddr();
    if (*lplpfn != nullptr &&
        reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC)) == AfxWndProc)
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(*lplpfn));
    *lplpfn = nullptr;
    Detach();
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Walks from the message's window up through its parents and offers the message to each permanent
// object; the first one that returns TRUE ends the walk. hWndStop itself is still offered before
// the walk stops, and a null hWndStop walks to the top.
BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
    for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd != nullptr && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

// Only keyboard and mouse messages go to IsDialogMessageW, which handles dialog navigation keys
// such as Tab and the arrows. Returns TRUE when it consumed the message.
BOOL CWnd::PreTranslateInput(MSG* pMsg) {
    if ((pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) &&
        (pMsg->message < WM_MOUSEFIRST || pMsg->message > WM_MOUSELAST))
        return FALSE;
    return ::IsDialogMessageW(m_hWnd, pMsg);
}

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    // Controls changed by the exchange must not look like user edits.
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    // The previous lockout window is put back afterwards, so nested calls for different windows
    // each restore the outer one. A CException from DoDataExchange is deleted and yields FALSE.
    HWND hWndOldLockout = pState->m_hLockoutNotifyWindow;
    pState->m_hLockoutNotifyWindow = m_hWnd;
    BOOL bOK = FALSE;
    try {
        DoDataExchange(&dx);
        bOK = TRUE;
    } catch (CException* e) {
        e->Delete();
    }
    pState->m_hLockoutNotifyWindow = hWndOldLockout;
    return bOK;
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    CCmdUI state;
    // One stack CWnd stands in for each child in turn, so no temporary map objects are made; its
    // m_hWnd is cleared before it goes out of scope.
    CWnd wndTemp;
    for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != nullptr;
         hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        wndTemp.m_hWnd = hWndChild;
        state.m_pOther = &wndTemp;
        state.m_nID = static_cast<UINT>(::GetDlgCtrlID(hWndChild));
        // The window's own update handlers for its controls come first.
        if (CCmdTarget::OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, nullptr))
            continue;
        // Only push buttons (not check boxes, radio buttons or group boxes
        // that act by themselves) are disabled for want of a handler.
        BOOL bDisableTemp = bDisableIfNoHndler;
        if (bDisableTemp) {
            if ((::SendMessageW(hWndChild, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) == 0) {
                bDisableTemp = FALSE;
            } else {
                // The low four bits of a button's style hold its type.
                UINT nStyle = static_cast<UINT>(::GetWindowLongW(hWndChild, GWL_STYLE) & 0x0F);
                if (nStyle == BS_AUTOCHECKBOX || nStyle == BS_AUTO3STATE || nStyle == BS_GROUPBOX ||
                    nStyle == BS_AUTORADIOBUTTON)
                    bDisableTemp = FALSE;
            }
        }
        state.DoUpdate(pTarget, bDisableTemp);
    }
    wndTemp.m_hWnd = nullptr;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) {
    SendToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

// Returns the child control's id, or -1 when the point is on no visible child or on the window
// itself. When pTI is given, it names the child by handle and asks for its text by callback.
INT_PTR CWnd::OnToolHitTest(CPoint point, TOOLINFOW* pTI) const {
    HWND hWndChild = ::ChildWindowFromPointEx(m_hWnd, point, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    if (hWndChild == nullptr || hWndChild == m_hWnd)
        return -1;
    if (pTI != nullptr) {
        pTI->hwnd = m_hWnd;
        pTI->uId = reinterpret_cast<UINT_PTR>(hWndChild);
        pTI->uFlags |= TTF_IDISHWND;
        pTI->lpszText = LPSTR_TEXTCALLBACKW;
    }
    return ::GetDlgCtrlID(hWndChild);
}

BOOL CWnd::IsFrameWnd() const { return FALSE; }

// Starts from the parent, so this window itself is never the result; GetTopLevelFrame does include
// it.
CFrameWnd* CWnd::GetParentFrame() const {
    if (m_hWnd == nullptr)
        return nullptr;
    for (CWnd* pParentWnd = GetParent(); pParentWnd != nullptr; pParentWnd = pParentWnd->GetParent()) {
        if (pParentWnd->IsFrameWnd())
            return static_cast<CFrameWnd*>(pParentWnd);
    }
    return nullptr;
}

// Starts from the nearest frame, which is this window if it is a frame, and climbs frame by frame
// to the outermost one.
CFrameWnd* CWnd::GetTopLevelFrame() const {
    if (m_hWnd == nullptr)
        return nullptr;
    CFrameWnd* pFrameWnd =
        IsFrameWnd() ? static_cast<CFrameWnd*>(const_cast<CWnd*>(this)) : GetParentFrame();
    if (pFrameWnd != nullptr) {
        CFrameWnd* pTemp;
        while ((pTemp = pFrameWnd->GetParentFrame()) != nullptr)
            pFrameWnd = pTemp;
    }
    return pFrameWnd;
}

// Climbs through parents only while the window is a child, so it stops at the first popup or
// top-level window.
CWnd* CWnd::GetParentOwner() const {
    if (m_hWnd == nullptr)
        return nullptr;
    HWND hWndParent = m_hWnd;
    HWND hWndT;
    while ((::GetWindowLongW(hWndParent, GWL_STYLE) & WS_CHILD) && (hWndT = ::GetParent(hWndParent)) != nullptr)
        hWndParent = hWndT;
    return FromHandle(hWndParent);
}

// A child climbs to its parent and any other window to its owner, just as TopLevelParent does in
// the thread code.
CWnd* CWnd::GetTopLevelParent() const {
    if (m_hWnd == nullptr)
        return nullptr;
    HWND hWndParent = m_hWnd;
    HWND hWndT;
    while ((hWndT = ParentOwner(hWndParent)) != nullptr)
        hWndParent = hWndT;
    return FromHandle(hWndParent);
}

// Follows owners only and ignores parents.
CWnd* CWnd::GetTopLevelOwner() const {
    if (m_hWnd == nullptr)
        return nullptr;
    HWND hWndOwner = m_hWnd;
    HWND hWndT;
    while ((hWndT = ::GetWindow(hWndOwner, GW_OWNER)) != nullptr)
        hWndOwner = hWndT;
    return FromHandle(hWndOwner);
}

// An owner set in m_hWndOwner takes precedence over the parent.
CWnd* CWnd::GetOwner() const { return m_hWndOwner != nullptr ? FromHandle(m_hWndOwner) : GetParent(); }

// With no parent given, starts from the main window (GetSafeHwnd accepts the null that
// AfxGetMainWnd can return) and ends at its last active popup, so a new dialog goes on top of one
// already open. When pWndTop is given, the top-level window is disabled for the modal dialog and
// returned, so EndModalState can enable it again. It is left alone when it is already disabled or
// is the owner itself.
CWnd* CWnd::GetSafeOwner(CWnd* pParent, HWND* pWndTop) {
    HWND hParent = CWnd::SafeHwndOf(pParent);
    HWND hWnd = hParent != nullptr ? hParent : AfxGetMainWnd()->GetSafeHwnd();
    // A popup cannot be owned by a child window.
    while (hWnd != nullptr && (::GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD))
        hWnd = ::GetParent(hWnd);
    HWND hWndTop = hWnd;
    // hWndTop ends at the last window of the GetParent chain that starts at hWnd.
    for (HWND hWndTemp = hWnd; hWndTemp != nullptr; hWndTemp = ::GetParent(hWndTop))
        hWndTop = hWndTemp;
    if (hParent == nullptr && hWnd != nullptr)
        hWnd = ::GetLastActivePopup(hWnd);
    if (pWndTop != nullptr) {
        if (hWndTop != nullptr && ::IsWindowEnabled(hWndTop) && hWndTop != hWnd) {
            *pWndTop = hWndTop;
            ::EnableWindow(hWndTop, FALSE);
        } else {
            *pWndTop = nullptr;
        }
    }
    return FromHandle(hWnd);
}

// Hides the window before destroying it, and enables the parent before handing it the activation,
// because a disabled window cannot be activated. hWndTop is reset so that a second call does not
// enable it again.
void CWnd::EndModalState(HWND hWndParent, BOOL bEnableParent, HWND& hWndTop) {
    if (m_hWnd != nullptr)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    if (bEnableParent)
        ::EnableWindow(hWndParent, TRUE);
    if (hWndParent != nullptr && m_hWnd != nullptr && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(hWndParent);
    DestroyWindow();
    if (hWndTop != nullptr)
        ::EnableWindow(hWndTop, TRUE);
    hWndTop = nullptr;
}

void CWnd::UpdateMainWindowCommands(HWND hWndModal) {
    // The bars behind a dialog at start-up, which comes before the main
    // loop's first idle moment, show the states of their commands as they
    // are, not those of their resource. Later dialogs leave it to the main
    // loop: an update while one is open would run the handlers of the
    // document's commands under it.
    CWinThread* pThread = AfxGetThread();
    if (pThread == nullptr || pThread->m_bMainWindowUpdated)
        return;
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd == nullptr || pMainWnd->m_hWnd == nullptr || pMainWnd->m_hWnd == hWndModal ||
        !pMainWnd->IsWindowVisible())
        return;
    AfxCallWndProc(pMainWnd, pMainWnd->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
    pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
}

// Works like CWinThread::Run, but for a modal window. Each idle period begins, at count 0, with
// one WM_ENTERIDLE to the parent and a call to UpdateMainWindowCommands, then sends WM_KICKIDLE
// with a rising count until the window returns 0. hWnd is copied because m_hWnd is cleared if the
// window is destroyed during the loop. Returns the result given to EndModalLoop, or -1 on WM_QUIT.
int CWnd::RunModalLoop(DWORD dwFlags) {
    CUserWait wait;
    m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    // A hidden window with MLF_SHOWONIDLE is shown at the first idle moment, or earlier on a
    // system timer or a system key.
    BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND hWndParent = ::GetParent(m_hWnd);
    HWND hWnd = m_hWnd;
    MSG msg;
    for (;;) {
        while (bIdle && !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (bShowIdle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent != nullptr && lIdleCount == 0)
                ::SendMessageW(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(hWnd));
            if (lIdleCount == 0)
                UpdateMainWindowCommands(hWnd);
            if ((dwFlags & MLF_NOKICKIDLE) || !SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++))
                bIdle = FALSE;
        }
        do {
            if (!AfxPumpMessage()) {
                // WM_QUIT ends the loop and is passed on to the outer loop.
                ::PostQuitMessage(static_cast<int>(AfxGetThreadState()->m_msgCur.wParam));
                m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                return -1;
            }
            const MSG& msgCur = AfxGetThreadState()->m_msgCur;
            if (bShowIdle && (msgCur.message == 0x0118 /* WM_SYSTIMER */ || msgCur.message == WM_SYSKEYDOWN)) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            // A window destroyed without ending the loop ends it too.
            if (!ContinueModal() || !::IsWindow(hWnd))
                goto ExitModal;
            if (AfxIsIdleMessage(&msgCur)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
ExitModal:
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return m_nModalResult;
}

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) != 0; }

// The result is stored even when no loop is running. WM_NULL is posted only by the call that
// actually clears the flag.
void CWnd::EndModalLoop(int nResult) {
    m_nModalResult = nResult;
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        // Wakes the loop, which may be waiting for a message.
        PostMessage(WM_NULL);
    }
}

// adjustBorder leaves the client edge out of the frame. The menu bar is not counted.
void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType) {
    DWORD dwExStyle = GetExStyle();
    if (nAdjustType == adjustBorder)
        dwExStyle &= ~WS_EX_CLIENTEDGE;
    ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, dwExStyle);
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyStyleImpl(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyStyleImpl(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}
