/*
 * Implements an outlook-style tabbed bar and the wrapper its tab window uses for plain windows
 * added as pages. On creation the bar makes a CQMXPOutlookWnd as its m_pTabWnd, then either docks
 * itself to the frame or registers with the dock manager. Custom pages are owned in
 * m_lstCustomPages, and their ids are kept in one set shared by every bar. SaveState writes each
 * page's id and name, and LoadState recreates the pages whose ids are free. The wrapper makes any
 * group it forms an outlook bar and deletes itself once its created window is destroyed.
 */
#include "docking/bars/QMXPOutlookBar.h"

#include "docking/bars/QMXPDockManager.h"
#include "docking/bars/QMXPGlobalUtils.h"
#include "docking/bars/QMXPLibraryGlobals.h"
#include "docking/bars/QMXPOutlookBarPane.h"
#include "docking/bars/QMXPOutlookWnd.h"
#include "docking/frames/QMXPRegistry.h"
#include "docking/toolbars/QMXPVisualManager.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/DC.h"

#include <set>
#include <utility>
#include <vector>

IMPLEMENT_SERIAL(CQMXPOutlookBar, CQMXPBaseTabbedBar, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CQMXPOutlookBarDockingPane, CQMXPDockingCBWrapper, VERSIONABLE_SCHEMA | 1)

namespace {
constexpr DWORD kOutlookTabbedStyle = 0x40;
// When this bit is set in the control-bar style, Create enables kAlignAny and docks the bar to the
// frame at once.
constexpr DWORD kDockAnywhere = 0x4;
constexpr DWORD kAlignAny = 0xF000;
constexpr DWORD kCustomPageStyle = 0x50402808;

// The ids the custom pages of every outlook bar hold.
std::set<UINT>& UsedCustomPageIDs() {
    // A function-local static is built on first use, so the set exists whenever any bar first
    // reaches it.
    static std::set<UINT> s_ids;
    return s_ids;
}
}  // namespace

BEGIN_MESSAGE_MAP(CQMXPOutlookBar, CQMXPBaseTabbedBar)
    ON_WM_CREATE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CQMXPOutlookBar::CQMXPOutlookBar() : m_lstCustomPages(10) {}

// Destroying the bar frees its custom pages and releases their ids for other bars.
CQMXPOutlookBar::~CQMXPOutlookBar() { RemoveCustomPages(); }

BOOL CQMXPOutlookBar::IsCustomPageIDUsed(UINT uiID) { return UsedCustomPageIDs().count(uiID) != 0; }

// Pages are removed head first. Each id leaves the shared set before the page's window and object
// go, and a page without a window is still deleted.
void CQMXPOutlookBar::RemoveCustomPages() {
    while (!m_lstCustomPages.IsEmpty()) {
        auto* pPage = static_cast<CQMXPOutlookBarPane*>(m_lstCustomPages.RemoveHead());
        UsedCustomPageIDs().erase(pPage->GetID());
        if (pPage->GetSafeHwnd() != nullptr)
            pPage->DestroyWindow();
        delete pPage;
    }
}

BOOL CQMXPOutlookBar::Create(LPCWSTR lpszLabel, CWnd* pParentWnd, const CRect& rect, UINT nID, DWORD dwStyle,
                             DWORD dwControlBarStyle, CCreateContext* pContext) {
    if (!CQMXPDockingControlBar::Create(lpszLabel, pParentWnd, rect, FALSE, nID, dwStyle, kOutlookTabbedStyle,
                                        dwControlBarStyle, pContext))
        return FALSE;
    // Without kDockAnywhere, the bar is only registered with the parent's dock manager, and only
    // if one exists.
    if (dwControlBarStyle & kDockAnywhere) {
        EnableDocking(kAlignAny);
        DockToFrame();
    } else if (CQMXPDockManager* pDockManager = qmxGlobalUtils.GetDockManager(pParentWnd)) {
        pDockManager->AddControlBar(this, TRUE, FALSE, FALSE);
    }
    return TRUE;
}

int CQMXPOutlookBar::OnCreate(LPCREATESTRUCTW lpCreateStruct) {
    if (CQMXPDockingControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    // If the tab window cannot be created, m_pTabWnd is cleared before the object is freed, and -1
    // aborts creation of the bar.
    auto* pOutlookWnd = new CQMXPOutlookWnd;
    pOutlookWnd->EnableWrapper(TRUE);
    m_pTabWnd = pOutlookWnd;
    if (!pOutlookWnd->Create(CRect(0, 0, lpCreateStruct->cx, lpCreateStruct->cy), this, CQMXPBaseTabWnd::kTabWndID)) {
        m_pTabWnd = nullptr;
        delete pOutlookWnd;
        return -1;
    }
    // Plain windows added as tabs later are wrapped in CQMXPOutlookBarDockingPane.
    pOutlookWnd->SetWrapperRTC(RUNTIME_CLASS(CQMXPOutlookBarDockingPane));
    if (CanFloat())
        pOutlookWnd->HideSingleTab(TRUE);
    return 0;
}

void CQMXPOutlookBar::OnPaint() {
    CPaintDC dc(this);
    CRect rectClient;
    GetClientRect(&rectClient);
    CQMXPVisualManager::GetInstance()->OnFillBarBackground(&dc, this, rectClient, rectClient, FALSE);
}

// A bar that can float accepts whatever any docking pane accepts. A fixed bar accepts only outlook
// pages, their wrappers and other outlook bars.
BOOL CQMXPOutlookBar::CanAcceptBar(const CQMXPBaseControlBar* pBar) const {
    if (pBar == nullptr)
        return FALSE;
    if (CanFloat())
        return CQMXPDockingControlBar::CanAcceptBar(pBar);
    return pBar->IsKindOf(RUNTIME_CLASS(CQMXPOutlookBarDockingPane)) ||
           pBar->IsKindOf(RUNTIME_CLASS(CQMXPOutlookBarPane)) || pBar->IsKindOf(RUNTIME_CLASS(CQMXPOutlookBar));
}

void CQMXPOutlookBar::GetTabArea(CRect& rectTabAreaTop, CRect& rectTabAreaBottom) const {
    rectTabAreaTop.SetRectEmpty();
    rectTabAreaBottom.SetRectEmpty();
    if (CanFloat()) {
        if (m_pTabWnd != nullptr && m_pTabWnd->GetSafeHwnd() != nullptr)
            m_pTabWnd->GetTabArea(rectTabAreaTop, rectTabAreaBottom);
        return;
    }
    // A fixed bar reports its whole client area, in screen coordinates, as the top tab area. The
    // base GetDockingStatus therefore takes any point over it as a tab drop.
    GetClientRect(&rectTabAreaTop);
    ClientToScreen(&rectTabAreaTop);
}

int CQMXPOutlookBar::GetDockingStatus(CPoint point, int nSensitivity) {
    if (m_pTabWnd == nullptr)
        return QMXP_CS_NOTHING;
    // An empty bar, or one with no visible tab, takes any drop as a tab.
    if (m_pTabWnd->GetTabsNum() == 0 || m_pTabWnd->GetVisibleTabsNum() == 0)
        return QMXP_CS_DELAY_DOCK_TO_TAB;
    CRect rectTop;
    CRect rectBottom;
    m_pTabWnd->GetTabArea(rectTop, rectBottom);
    // Both strips grow toward the centre by the sensitivity. With sensitivity 5, a top strip
    // ending at y=30 reaches y=35.
    rectTop.bottom += nSensitivity;
    rectBottom.top -= nSensitivity;
    if (HitTest(point, TRUE) == HTCAPTION || rectTop.PtInRect(point) || rectBottom.PtInRect(point))
        return QMXP_CS_DELAY_DOCK_TO_TAB;
    const int nStatus = CQMXPDockingControlBar::GetDockingStatus(point, nSensitivity);
    // A fixed bar never takes a pane beside it, so an edge result becomes nothing.
    return !CanFloat() && nStatus == QMXP_CS_DELAY_DOCK ? QMXP_CS_NOTHING : nStatus;
}

CString CQMXPOutlookBar::GetCustomPagesKey(LPCWSTR lpszProfileName, UINT uiID, int nIndex) const {
    // An id of -1 stands for the bar's own control id.
    if (uiID == static_cast<UINT>(-1))
        uiID = static_cast<UINT>(GetDlgCtrlID());
    // With an index the name carries an extra "s", as stored by every earlier release.
    return QMXPBarStateKey(qmxRegOutlookBarSection, nIndex == -1 ? L"QMXPOutlookBar" : L"sQMXPOutlookBar",
                           lpszProfileName, uiID, nIndex);
}

BOOL CQMXPOutlookBar::SaveState(LPCWSTR lpszProfileName, UINT uiID, int nIndex) {
    CQMXPBaseTabbedBar::SaveState(lpszProfileName, uiID, nIndex);
    for (POSITION pos = m_lstCustomPages.GetHeadPosition(); pos != nullptr;) {
        auto* pPage = static_cast<CQMXPOutlookBarPane*>(m_lstCustomPages.GetNext(pos));
        const UINT uiPageID = pPage->GetID();
        // Each custom page saves under its own id, which is used as both id and index, so
        // LoadState finds it by the same number.
        pPage->SaveState(lpszProfileName, uiPageID, static_cast<int>(uiPageID));
    }
    CQMXPRegistrySP regSP;
    CQMXPRegistry* pReg = regSP.Create(FALSE, FALSE);
    if (!pReg->CreateKey(GetCustomPagesKey(lpszProfileName, uiID, nIndex)))
        return FALSE;
    return pReg->WriteArchived(qmxRegOutlookCustomPages, [this](CArchive& ar) {
        // The archive holds a count followed by one id and name pair per page, in list order.
        // LoadState reads the same layout.
        ar << static_cast<int>(m_lstCustomPages.GetCount());
        for (POSITION pos = m_lstCustomPages.GetHeadPosition(); pos != nullptr;) {
            auto* pPage = static_cast<CQMXPOutlookBarPane*>(m_lstCustomPages.GetNext(pos));
            // A page that is not a tab of its own is held by a wrapper that shows its name.
            CWnd* pNamed = m_pTabWnd != nullptr && m_pTabWnd->GetTabFromHwnd(pPage->GetSafeHwnd()) == -1 &&
                                   pPage->GetParent() != nullptr
                               ? pPage->GetParent()
                               : pPage;
            CString strName;
            pNamed->GetWindowText(strName);
            ar << static_cast<int>(pPage->GetID());
            ar << strName;
        }
    });
}

BOOL CQMXPOutlookBar::LoadState(LPCWSTR lpszProfileName, UINT uiID, int nIndex) {
    CQMXPBaseTabbedBar::LoadState(lpszProfileName, uiID, nIndex);
    std::vector<std::pair<UINT, CString>> pages;
    {
        CQMXPRegistrySP regSP;
        CQMXPRegistry* pReg = regSP.Create(FALSE, TRUE);
        // The pages are read whole before any is made: a damaged value makes none.
        const BOOL bRead = pReg->Open(GetCustomPagesKey(lpszProfileName, uiID, nIndex)) &&
                           pReg->ReadArchived(qmxRegOutlookCustomPages, [&pages](CArchive& ar) {
                               int nCount = 0;
                               ar >> nCount;
                               for (int i = 0; i < nCount; ++i) {
                                   int nID = 0;
                                   CString strName;
                                   ar >> nID >> strName;
                                   pages.emplace_back(static_cast<UINT>(nID), strName);
                               }
                           });
        // A missing or unreadable key is not an error; the bar then keeps only its base state.
        if (!bRead)
            return TRUE;
    }
    CWnd* pOwner = GetOwner() != nullptr ? GetOwner() : GetParent();
    for (const auto& page : pages) {
        const UINT uiPageID = page.first;
        // An id outside the custom range, or one a page already holds, would share a page's state.
        if (uiPageID < kFirstCustomPageID || IsCustomPageIDUsed(uiPageID) || m_pTabWnd == nullptr)
            continue;
        auto* pPage = new CQMXPOutlookBarPane;
        // A page whose window cannot be created is deleted, and its id stays free.
        if (!pPage->Create(this, kCustomPageStyle, uiPageID)) {
            delete pPage;
            continue;
        }
        pPage->SetOwner(pOwner);
        pPage->LoadState(lpszProfileName, uiPageID, static_cast<int>(uiPageID));
        m_lstCustomPages.AddTail(pPage);
        // The id is claimed only after the page exists. A later duplicate in the same saved list
        // is then skipped by the check above.
        UsedCustomPageIDs().insert(uiPageID);
        m_pTabWnd->AddTab(pPage, page.second, static_cast<UINT>(-1), TRUE);
    }
    return TRUE;
}

// The wrapper of plain windows added as detachable pages -----------------------------

BEGIN_MESSAGE_MAP(CQMXPOutlookBarDockingPane, CQMXPDockingCBWrapper)
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CQMXPOutlookBarDockingPane::CQMXPOutlookBarDockingPane() : m_bCreated(FALSE) { m_pTabbedControlBarRTC = RUNTIME_CLASS(CQMXPOutlookBar); }

CQMXPOutlookBarDockingPane::~CQMXPOutlookBarDockingPane() = default;

// After a successful base CreateEx, the group class is set to the outlook bar again and m_bCreated
// is raised. That flag makes OnNcDestroy delete the object.
BOOL CQMXPOutlookBarDockingPane::CreateEx(DWORD dwStyleEx, LPCWSTR lpszCaption, CWnd* pParentWnd, const CRect& rect,
                                          BOOL bHasCaption, UINT nID, DWORD dwStyle, DWORD dwTabbedStyle,
                                          DWORD dwControlBarStyle, CCreateContext* pContext) {
    if (!CQMXPDockingCBWrapper::CreateEx(dwStyleEx, lpszCaption, pParentWnd, rect, bHasCaption, nID, dwStyle,
                                         dwTabbedStyle, dwControlBarStyle, pContext))
        return FALSE;
    m_pTabbedControlBarRTC = RUNTIME_CLASS(CQMXPOutlookBar);
    m_bCreated = TRUE;
    return TRUE;
}

void CQMXPOutlookBarDockingPane::OnNcDestroy() {
    // A pane whose creation failed is deleted by the one that made it.
    const BOOL bCreated = m_bCreated;
    CQMXPDockingCBWrapper::OnNcDestroy();
    if (bCreated)
        delete this;
}
