/*
 * Runs the modeless property sheet that customises a frame's tool bars, menus, keys, mouse and
 * tools. The constructor creates the standard pages, adds only those whose managers or frame
 * features exist, and adds any caller-supplied page classes; the sheet owns them all. Create shows
 * the sheet and puts the frame into customise mode: the frame's non-bar child windows are disabled
 * and every tool bar switches mode. Closing goes through IDCANCEL, which checks the user tools
 * before destroying the window. PostNcDestroy then leaves customise mode, clears the
 * g_pWndCustomize global set in OnCreate, and deletes the object, so the sheet must be created
 * with new.
 */
#include "docking/frames/QMXPToolbarCustomize.h"
#include "docking/frames/QMXPWindowPlace.h"

#include "docking/bars/QMXPLibraryGlobals.h"

#include "docking/bars/QMXPDockBar.h"
#include "docking/bars/QMXPGlobalUtils.h"
#include "docking/bars/QMXPOutlookBar.h"
#include "docking/frames/QMXPCustomizePage.h"
#include "docking/frames/QMXPContextMenuManager.h"
#include "docking/frames/QMXPFrameWnd.h"
#include "docking/frames/QMXPKeyboardManager.h"
#include "docking/frames/QMXPKeyboardPage.h"
#include "docking/frames/QMXPLibraryMessage.h"
#include "docking/frames/QMXPMDIFrameWnd.h"
#include "docking/frames/QMXPMenuPage.h"
#include "docking/frames/QMXPMouseManager.h"
#include "docking/frames/QMXPMousePage.h"
#include "docking/frames/QMXPOptionsPage.h"
#include "docking/frames/QMXPReBar.h"
#include "docking/frames/QMXPToolbarsPage.h"
#include "docking/frames/QMXPToolsPage.h"
#include "docking/frames/QMXPWorkspace.h"
#include "docking/toolbars/QMXPToolBar.h"
#include "docking/toolbars/QMXPToolbarMenuButton.h"
#include "docking/toolbars/QMXPUserToolsManager.h"
#include "docking/toolbars/QMXPVisualManager.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/StringResource.h"

#include <algorithm>

namespace {

constexpr UINT kIdsCustomize = 16103;
constexpr UINT kIdsCloseSheet = 16105;
constexpr UINT kIdsAllCommands = 16110;
constexpr UINT kIdsNewMenu = 16014;
// Room between the sheet's edge and its Close button.
constexpr int kButtonMargin = 8;
// The picture of the help button, and the base of the controls' help ids.
constexpr UINT kIdbHelp = 16131;
// A control's help topic is this base plus the control's id. GetHelpIDs and OnHelpInfo both use
// this rule.
constexpr DWORD kHelpIdBase = 0x41000;

// The frame's windows that stay enabled while customising: the bars.
bool StaysEnabled(HWND hwnd) {
    // Only windows with a permanent class-library object can pass the check. Any other child of
    // the frame is disabled during customising.
    CWnd* pWnd = CWnd::FromHandlePermanent(hwnd);
    return pWnd != nullptr && (pWnd->IsKindOf(RUNTIME_CLASS(CQMXPDockBar)) ||
                               pWnd->IsKindOf(RUNTIME_CLASS(CQMXPOutlookBar)) ||
                               pWnd->IsKindOf(RUNTIME_CLASS(CQMXPReBar)) ||
                               pWnd->IsKindOf(RUNTIME_CLASS(CQMXPToolBar)));
}

// A library frame whose implementation holds a menu bar.
BOOL HasMenuBar(CFrameWnd* pFrame) {
    // Only the library's MDI and SDI frames are checked; any other frame counts as having no menu
    // bar.
    if (auto* pMDIFrame = DYNAMIC_DOWNCAST(CQMXPMDIFrameWnd, pFrame))
        return pMDIFrame->GetLibraryMenuBar() != nullptr;
    if (auto* pSDIFrame = DYNAMIC_DOWNCAST(CQMXPFrameWnd, pFrame))
        return pSDIFrame->GetLibraryMenuBar() != nullptr;
    return FALSE;
}

}  // namespace

// Points to the open sheet. OnCreate sets it, and PostNcDestroy clears it if it still points to
// that sheet.
CQMXPToolbarCustomize* g_pWndCustomize = nullptr;

IMPLEMENT_DYNAMIC(CQMXPToolbarCustomize, CPropertySheet)

BEGIN_MESSAGE_MAP(CQMXPToolbarCustomize, CPropertySheet)
    ON_WM_CREATE()
    ON_WM_HELPINFO()
    ON_WM_CONTEXTMENU()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CQMXPToolbarCustomize::CQMXPToolbarCustomize(CFrameWnd* pWndParentFrame, BOOL bAutoSetFromMenus, UINT uiFlags,
                                             CList<CRuntimeClass*, CRuntimeClass*>* plistCustomPages)
    : CPropertySheet(L"", pWndParentFrame),
      m_pCustomizePage(nullptr),
      m_pToolbarsPage(nullptr),
      m_pKeyboardPage(nullptr),
      m_pMenuPage(nullptr),
      m_pMousePage(nullptr),
      m_pOptionsPage(nullptr),
      m_pToolsPage(nullptr),
      m_pParentFrame(pWndParentFrame),
      m_bAutoSetFromMenus(bAutoSetFromMenus),
      m_uiFlags(uiFlags) {
    // Sets the bucket count before any category is added to the map.
    m_ButtonsByCategory.InitHashTable(17);
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    // The 2000 look is kept only if the visual manager allows it, and the reserved bits are always
    // cleared.
    if (!CQMXPVisualManager::GetInstance()->IsLook2000Allowed())
        m_uiFlags &= ~QMXCUSTOMIZE_LOOK_2000;
    m_uiFlags &= ~QMXCUSTOMIZE_RESERVED;

    if (plistCustomPages != nullptr) {
        for (POSITION pos = plistCustomPages->GetHeadPosition(); pos != nullptr;) {
            // Objects that are not property pages are deleted at once. The pages are kept and
            // freed in the destructor.
            CObject* pPage = plistCustomPages->GetNext(pos)->CreateObject();
            if (auto* pPropertyPage = dynamic_cast<CPropertyPage*>(pPage))
                m_listCustomPages.AddTail(pPropertyPage);
            else
                delete pPage;
        }
    }
    // These five pages are always created, whether or not they are added, so the destructor and
    // the forwarding methods can use them without a null check. Only the tools and options pages
    // can stay null.
    m_pCustomizePage = new CQMXPCustomizePage;
    m_pToolbarsPage = new CQMXPToolbarsPage(pWndParentFrame);
    m_pKeyboardPage = new CQMXPKeyboardPage(pWndParentFrame, bAutoSetFromMenus);
    m_pMenuPage = new CQMXPMenuPage(pWndParentFrame, bAutoSetFromMenus);
    m_pMousePage = new CQMXPMousePage;
    if (!(m_uiFlags & QMXCUSTOMIZE_NO_TOOLS))
        m_pToolsPage = new CQMXPToolsPage;
    // The page order follows these AddPage calls. The active index sent to the frame for help
    // therefore depends on which pages were added.
    AddPage(m_pCustomizePage);
    AddPage(m_pToolbarsPage);
    if (m_pToolsPage != nullptr && qmxUserToolsManager != nullptr)
        AddPage(m_pToolsPage);
    // The keyboard page is added only if the frame has an accelerator table to edit.
    if (qmxKeyboardManager != nullptr && pWndParentFrame != nullptr && pWndParentFrame->m_hAccelTable != nullptr)
        AddPage(m_pKeyboardPage);
    // The menu page is added if there is a context menu manager or a library menu bar.
    if (qmxContextMenuManager != nullptr || HasMenuBar(pWndParentFrame))
        AddPage(m_pMenuPage);
    if (qmxMouseManager != nullptr)
        AddPage(m_pMousePage);
    for (POSITION pos = m_listCustomPages.GetHeadPosition(); pos != nullptr;)
        AddPage(static_cast<CPropertyPage*>(m_listCustomPages.GetNext(pos)));
    if (!(m_uiFlags & QMXCUSTOMIZE_NO_OPTIONS)) {
        m_pOptionsPage = new CQMXPOptionsPage(HasMenuBar(pWndParentFrame));
        AddPage(m_pOptionsPage);
    }

    SetTitle(QMXPLoadLibraryString(kIdsCustomize));
    m_strAllCommands = QMXPLoadLibraryString(kIdsAllCommands);
    // Both pages list the same name for their all-commands category.
    m_pCustomizePage->SetAllCategory(m_strAllCommands);
    m_pKeyboardPage->SetAllCategory(m_strAllCommands);
    if (m_bAutoSetFromMenus)
        BuildFromFrameMenus();
    const CString strNewMenu = QMXPLoadLibraryString(kIdsNewMenu);
    // This runs after BuildFromFrameMenus, so when the frame's menus are gathered, this entry
    // comes after them.
    AddCommandButton(strNewMenu, CQMXPToolbarMenuButton(0, nullptr, -1, strNewMenu));
}

CQMXPToolbarCustomize::~CQMXPToolbarCustomize() {
    // Each map value is a heap list of heap button objects owned by the sheet. The buttons are
    // deleted first, then the list.
    for (POSITION pos = m_ButtonsByCategory.GetStartPosition(); pos != nullptr;) {
        CString strName;
        CObList* pList = nullptr;
        m_ButtonsByCategory.GetNextAssoc(pos, strName, pList);
        while (!pList->IsEmpty())
            delete pList->RemoveHead();
        delete pList;
    }
    m_ButtonsByCategory.RemoveAll();
    delete m_pCustomizePage;
    delete m_pToolbarsPage;
    delete m_pKeyboardPage;
    delete m_pMenuPage;
    delete m_pMousePage;
    // Deleting a page that was never created does nothing, because its pointer is null.
    delete m_pOptionsPage;
    delete m_pToolsPage;
    while (!m_listCustomPages.IsEmpty())
        delete m_listCustomPages.RemoveHead();
}

void CQMXPToolbarCustomize::EnableUserDefinedToolbars(BOOL bEnable) {
    m_pToolbarsPage->EnableUserDefinedToolbars(bEnable);
}

void CQMXPToolbarCustomize::ShowToolBar(CQMXPToolBar* pToolBar, BOOL bShow) {
    m_pToolbarsPage->ShowToolBar(pToolBar, bShow);
}

BOOL CQMXPToolbarCustomize::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle) {
    CQMXPLocalResource localResource;
    // Without a parent, the sheet is owned by the frame it customises.
    if (!CPropertySheet::Create(pParentWnd != nullptr ? pParentWnd : m_pParentFrame, dwStyle, dwExStyle))
        return FALSE;
    // Customise mode starts only after the window exists, so a failed Create leaves the frame as
    // it was.
    SetFrameCustomizeMode(TRUE);
    return TRUE;
}

int CQMXPToolbarCustomize::OnCreate(LPCREATESTRUCTW lpCreateStruct) {
    if (CPropertySheet::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Adds the caption's question-mark button; help then comes through OnHelpInfo.
    if (m_uiFlags & QMXCUSTOMIZE_CONTEXT_HELP)
        ModifyStyleEx(0, WS_EX_CONTEXTHELP);
    g_pWndCustomize = this;
    return 0;
}

BOOL CQMXPToolbarCustomize::OnInitDialog() {
    const BOOL bResult = CPropertySheet::OnInitDialog();
    // Layout comes first because it changes the sheet's height, which centring needs.
    LayoutButtons();
    // Placed once its final size is known, whichever buttons it shows.
    CentreOnFrame();
    return bResult;
}

void CQMXPToolbarCustomize::LayoutButtons() {
    // A modeless sheet closes with one button: OK and Apply go.
    for (int nID : {IDOK, 0x3021})
        if (CWnd* pButton = GetDlgItem(nID))
            pButton->ShowWindow(SW_HIDE);
    CWnd* pClose = GetDlgItem(IDCANCEL);
    if (pClose == nullptr)
        return;
    // The sheet grows by a row for the close button below the pages.
    pClose->ShowWindow(SW_SHOW);
    pClose->EnableWindow(TRUE);
    CRect rectClose;
    pClose->GetWindowRect(&rectClose);
    ScreenToClient(&rectClose);
    CRect rectSheet;
    GetWindowRect(&rectSheet);
    // For example, a 400 by 300 sheet with a Close button 23 pixels high becomes 400 by 339.
    SetWindowPos(nullptr, 0, 0, rectSheet.Width(), rectSheet.Height() + rectClose.Height() + 16,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect rectClient;
    GetClientRect(&rectClient);
    // Close sits against the client's right edge, less its width and the margin, 4 pixels below
    // where it was.
    pClose->SetWindowPos(nullptr, rectClient.right - rectClose.Width() - kButtonMargin, rectClose.top + 4, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    pClose->SetWindowText(QMXPLoadLibraryString(kIdsCloseSheet));
    // The default button moves from OK to Close, and DM_SETDEFID tells the dialog manager, so
    // Enter closes the sheet.
    if (CWnd* pOK = GetDlgItem(IDOK))
        pOK->ModifyStyle(BS_DEFPUSHBUTTON, 0);
    pClose->ModifyStyle(0, BS_DEFPUSHBUTTON);
    SendMessage(DM_SETDEFID, IDCANCEL);
    CWnd* pHelp = GetDlgItem(IDHELP);
    if (pHelp == nullptr)
        return;
    // With the no-help flag, the help button is hidden and disabled, and no bitmap is loaded.
    if (m_uiFlags & QMXCUSTOMIZE_NOHELP) {
        pHelp->ShowWindow(SW_HIDE);
        pHelp->EnableWindow(FALSE);
        return;
    }
    pHelp->ShowWindow(SW_SHOW);
    pHelp->EnableWindow(TRUE);
    // The bitmap is loaded once and freed in OnDestroy. LR_LOADMAP3DCOLORS maps its grays to the
    // system's 3D colours.
    if (m_hbmHelp == nullptr)
        m_hbmHelp = static_cast<HBITMAP>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kIdbHelp), IMAGE_BITMAP,
                                                      0, 0, LR_LOADMAP3DCOLORS));
    BITMAP bm = {};
    // The picture is used only if the handle is a readable bitmap. The button is then sized to the
    // bitmap plus 8 pixels and placed at the left margin.
    if (m_hbmHelp != nullptr && ::GetObjectW(m_hbmHelp, sizeof(bm), &bm) != 0) {
        pHelp->ModifyStyle(0, BS_BITMAP);
        pHelp->SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_hbmHelp));
        pHelp->SetWindowPos(nullptr, rectClient.left + kButtonMargin, rectClose.top, bm.bmWidth + 8, bm.bmHeight + 8,
                            SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The sheet opens over the middle of its frame, clear of the tool bars at
// its top that the user drags buttons to and from; it stays on the frame's
// monitor's work area.
void CQMXPToolbarCustomize::CentreOnFrame() {
    // Without a live frame, the sheet stays where the system put it.
    if (m_pParentFrame == nullptr || !::IsWindow(m_pParentFrame->GetSafeHwnd()))
        return;
    CRect rectFrame;
    m_pParentFrame->GetWindowRect(&rectFrame);
    CRect rectSheet;
    GetWindowRect(&rectSheet);
    const CPoint place = QMXPCentredOver(rectSheet.Size(), rectFrame, QMXPWorkAreaOf(m_pParentFrame->GetSafeHwnd()));
    SetWindowPos(nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CQMXPToolbarCustomize::SetFrameCustomizeMode(BOOL bCustomize) {
    // This is recorded so that PostNcDestroy knows whether it must turn customise mode off.
    m_bFrameCustomizing = bCustomize;
    if (m_pParentFrame != nullptr && ::IsWindow(m_pParentFrame->GetSafeHwnd())) {
        // Walks only the frame's direct children. The bars keep their enabled state because users
        // drag buttons to and from them.
        for (HWND hwnd = ::GetWindow(m_pParentFrame->GetSafeHwnd(), GW_CHILD); hwnd != nullptr;
             hwnd = ::GetWindow(hwnd, GW_HWNDNEXT))
            if (!StaysEnabled(hwnd))
                ::EnableWindow(hwnd, !bCustomize);
    }
    // Tool bars switch mode even when there is no frame.
    CQMXPToolBar::SwitchCustomizeMode(bCustomize);
    if (m_pParentFrame == nullptr || !::IsWindow(m_pParentFrame->GetSafeHwnd()))
        return;
    // The frame is told the new mode in wParam.
    m_pParentFrame->SendMessage(QMXTOOLBAR_CUSTOMIZE, bCustomize, 0);
    if (!bCustomize) {
        // On leaving, focus goes back to the active child frame, or to the frame itself if there
        // is none.
        CFrameWnd* pActive = m_pParentFrame->GetActiveFrame();
        (pActive != nullptr ? pActive : m_pParentFrame)->PostMessage(WM_SETFOCUS);
    }
}

BOOL CQMXPToolbarCustomize::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    // Close and Escape both arrive here. If ValidateTools rejects the user tools, the sheet stays
    // open on the tools page.
    case IDCANCEL:
        if (qmxUserToolsManager != nullptr && m_pToolsPage != nullptr &&
            !ValidateTools(qmxUserToolsManager->GetUserTools())) {
            if (GetActivePage() != m_pToolsPage)
                SetActivePage(m_pToolsPage);
            return TRUE;
        }
        // The sheet is modeless, so it is destroyed instead of ended; PostNcDestroy then deletes
        // it.
        DestroyWindow();
        return TRUE;
    case IDHELP:
        // The frame gets the active page index and the sheet, and decides what help to show.
        if (m_pParentFrame != nullptr)
            m_pParentFrame->SendMessage(QMXTOOLBAR_CUSTOMIZEHELP, static_cast<WPARAM>(GetActiveIndex()),
                                        reinterpret_cast<LPARAM>(this));
        return TRUE;
    default:
        return CPropertySheet::OnCommand(wParam, lParam);
    }
}

const DWORD* CQMXPToolbarCustomize::GetHelpIDs() {
    // The table is built once, on the first call. It holds pairs of control id and help id, as
    // HELP_CONTEXTMENU expects. There are 36 pair slots for 35 controls, so the last pair stays
    // zero and ends the list.
    static const DWORD* const s_pHelpIDs = [] {
        static DWORD ids[2 * 36] = {};
        const UINT controls[] = {16601, 16602, 16603, 16611, 16612, 16613, 16614, 16615, 16616, 16617, 16621, 16622,
                                 16623, 16624, 16625, 16626, 16631, 16632, 16633, 16634, 16601, 16641, 16642, 16643,
                                 16644, 16645, 16646, 16647, 16651, 16652, 16653, 16654, 16655, 16656, 16657};
        int i = 0;
        for (UINT uiControl : controls) {
            ids[i++] = uiControl;
            ids[i++] = kHelpIdBase + uiControl;
        }
        return ids;
    }();
    return s_pHelpIDs;
}

void CQMXPToolbarCustomize::OnContextMenu(CWnd* pWnd, CPoint) {
    CQMXPWorkspace* pWorkspace = QMXPGetWorkspace();
    // Does nothing unless context help is on and a workspace exists.
    if ((m_uiFlags & QMXCUSTOMIZE_CONTEXT_HELP) && pWorkspace != nullptr)
        pWorkspace->OnContextHelp(pWnd, GetHelpIDs());
}

void CQMXPToolbarCustomize::OnDestroy() {
    CPropertySheet::OnDestroy();
    // Frees the bitmap loaded by LayoutButtons and clears its handle, so a later layout would load
    // it again.
    if (m_hbmHelp != nullptr) {
        ::DeleteObject(m_hbmHelp);
        m_hbmHelp = nullptr;
    }
}

BOOL CQMXPToolbarCustomize::OnHelpInfo(HELPINFO* pHelpInfo) {
    // With context help on, F1 or a click on a control shows that control's popup topic, the base
    // plus its id. Any other request goes to the frame, as the Help button's does.
    if ((m_uiFlags & QMXCUSTOMIZE_CONTEXT_HELP) && pHelpInfo != nullptr &&
        pHelpInfo->iContextType == HELPINFO_WINDOW) {
        WinHelp(kHelpIdBase + static_cast<DWORD>(pHelpInfo->iCtrlId), HELP_CONTEXTPOPUP);
        return TRUE;
    }
    // The class library has no help system of its own: the frame answers.
    if (m_pParentFrame != nullptr)
        m_pParentFrame->SendMessage(QMXTOOLBAR_CUSTOMIZEHELP, static_cast<WPARAM>(GetActiveIndex()),
                                    reinterpret_cast<LPARAM>(this));
    return TRUE;
}

void CQMXPToolbarCustomize::PostNcDestroy() {
    // The global is cleared only if it still points to this sheet.
    if (g_pWndCustomize == this)
        g_pWndCustomize = nullptr;
    if (m_bFrameCustomizing)
        SetFrameCustomizeMode(FALSE);
    // The frame, active again, puts the bars floating above it back on top
    // (a bar made in the sheet among them).
    if (m_pParentFrame != nullptr && ::IsWindow(m_pParentFrame->GetSafeHwnd()))
        m_pParentFrame->PostMessage(QMXPMSG_KEEPOWNEDABOVE);
    // delete this comes last. After it, no member may be used.
    CPropertySheet::PostNcDestroy();
    delete this;
}
