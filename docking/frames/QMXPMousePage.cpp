/*
 * A property page where the user picks, for each view the mouse manager knows, a command that a
 * double click in that view runs. The views list is filled in sorted order with each view's icon.
 * Selecting a view reads its command from the manager and sets the radio buttons and the commands
 * list to match. The parent customize sheet fills the commands list, and each pick, or the
 * no-double-click button, is written straight to the manager. m_iCurrViewId stays -1 until a view
 * is selected, and until then the handlers that write to the manager beep or do nothing.
 */
#include "docking/frames/QMXPMousePage.h"

#include "docking/frames/QMXPMouseManager.h"
#include "docking/frames/QMXPToolbarCustomize.h"
#include "docking/toolbars/QMXPToolBar.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/StringList.h"
#include "platform/classlib/WinApp.h"

#include <algorithm>

namespace {
constexpr int kIdcViews = 16631;
constexpr int kIdcNoDblClick = 16632;
constexpr int kIdcUseDblClick = 16633;
constexpr int kIdcMouseCommands = 16634;
constexpr int kIdcMouseDescription = 16514;
// Room beside the widest view name.
constexpr int kColumnMargin = 10;
}  // namespace

IMPLEMENT_DYNAMIC(CQMXPMousePage, CPropertyPage)

BEGIN_MESSAGE_MAP(CQMXPMousePage, CPropertyPage)
    ON_NOTIFY(LVN_ITEMCHANGED, kIdcViews, OnItemChangedListOfViews)
    ON_LBN_SELCHANGE(kIdcMouseCommands, OnSelchangeListOfCommands)
    ON_BN_CLICKED(kIdcNoDblClick, OnNoDblClick)
    ON_BN_CLICKED(kIdcUseDblClick, OnUseDblClick)
END_MESSAGE_MAP()

CQMXPMousePage::CQMXPMousePage() : CPropertyPage(IDD), m_iCurrViewId(-1) {}

BOOL CQMXPMousePage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_wndListOfViews.SubclassDlgItem(kIdcViews, this);
    m_wndListOfCommands.SubclassDlgItem(kIdcMouseCommands, this);
    CStringList listOfNames;
    // Without a mouse manager the name list stays empty, so the loop below never runs and never
    // touches the manager.
    if (qmxMouseManager != nullptr)
        qmxMouseManager->GetViewNames(listOfNames);

    const CSize sizeImage = CQMXPToolBar::GetMenuImageSize();
    // The image list starts with one slot per view name and grows by one if more images are added.
    m_ViewsImages.Create(sizeImage.cx, sizeImage.cy, ILC_COLOR32 | ILC_MASK, static_cast<int>(listOfNames.GetCount()),
                         1);
    m_wndListOfViews.SetImageList(m_ViewsImages.GetSafeHandle(), LVSIL_SMALL);
    CRect rectList;
    m_wndListOfViews.GetClientRect(&rectList);
    m_wndListOfViews.InsertColumn(0, L"", LVCFMT_LEFT, rectList.Width() - 1);

    int nWidest = 0;
    for (POSITION pos = listOfNames.GetHeadPosition(); pos != nullptr;) {
        const CString strName = listOfNames.GetNext(pos);
        const int iViewId = qmxMouseManager->GetViewIdByName(strName);
        const UINT uiIconId = qmxMouseManager->GetViewIconId(iViewId);
        int iImage = -1;
        if (uiIconId != 0) {
            // Icons are loaded at the menu image size. The image list keeps its own copy, so the
            // loaded icon is destroyed at once. A view with no icon, or whose load fails, gets
            // image -1.
            HICON hIcon = static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(uiIconId),
                                                          IMAGE_ICON, sizeImage.cx, sizeImage.cy, 0));
            if (hIcon != nullptr) {
                iImage = m_ViewsImages.Add(hIcon);
                ::DestroyIcon(hIcon);
            }
        }
        // Each row goes before the first that sorts after it.
        int iPos = 0;
        // A name equal to an existing row goes after it, so duplicates keep their load order.
        // Example: with rows Code and Text, a new Design passes Code (which sorts at or before it)
        // and stops at Text, so iPos is 1.
        while (iPos < m_wndListOfViews.GetItemCount() && m_wndListOfViews.GetItemText(iPos, 0).Compare(strName) <= 0)
            ++iPos;
        LVITEMW item = {};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        item.iItem = iPos;
        item.pszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(strName));
        item.iImage = iImage;
        // The view id is stored in lParam, and OnItemChangedListOfViews reads it back with
        // GetItemData.
        item.lParam = iViewId;
        m_wndListOfViews.InsertItem(&item);
        nWidest = std::max(nWidest, m_wndListOfViews.GetStringWidth(strName));
    }
    // Example: a widest name of 80 pixels with 16-pixel images gives a column of 80 + 16 + 10 =
    // 106.
    m_wndListOfViews.SetColumnWidth(0, nWidest + static_cast<int>(sizeImage.cx) + kColumnMargin);

    if (auto* pSheet = DYNAMIC_DOWNCAST(CQMXPToolbarCustomize, GetParent()))
        pSheet->FillAllCommandsList(m_wndListOfCommands);
    // Selecting the first row raises LVN_ITEMCHANGED, which loads that view's command into the
    // controls.
    m_wndListOfViews.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_wndListOfViews.EnsureVisible(0, FALSE);
    return TRUE;
}

void CQMXPMousePage::SetDescription(UINT uiCmd) {
    m_strCommandDescription.Empty();
    auto* pSheet = DYNAMIC_DOWNCAST(CQMXPToolbarCustomize, GetParent());
    CFrameWnd* pFrame = pSheet != nullptr ? pSheet->GetCustomizedFrame() : nullptr;
    // Command 0, or no customized frame, leaves the description empty.
    if (pFrame != nullptr && uiCmd != 0)
        pFrame->GetMessageString(uiCmd, m_strCommandDescription);
    SetDlgItemText(kIdcMouseDescription, m_strCommandDescription);
}

BOOL CQMXPMousePage::SelectCommand(UINT uiCmd) {
    SetDescription(uiCmd);
    for (int i = 0; i < m_wndListOfCommands.GetCount(); ++i) {
        // Rows carry command ids as item data. The first match is selected and scrolled to the
        // top. If the command is not listed the result is FALSE, and its description is shown
        // anyway.
        if (m_wndListOfCommands.GetItemData(i) == uiCmd) {
            m_wndListOfCommands.SetCurSel(i);
            m_wndListOfCommands.SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(i));
            return TRUE;
        }
    }
    return FALSE;
}

void CQMXPMousePage::EnableCommands(BOOL bEnable) {
    m_wndListOfCommands.EnableWindow(bEnable);
    GetDlgItem(kIdcMouseDescription)->EnableWindow(bEnable);
    if (bEnable)
        return;
    // Disabling also clears the selection and the description, so no stale command stays on
    // screen.
    m_wndListOfCommands.SetCurSel(-1);
    SetDescription(0);
}

void CQMXPMousePage::OnItemChangedListOfViews(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    const auto* pInfo = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // Only state changes such as selection or focus matter here. Text or image changes are
    // ignored.
    if (!(pInfo->uChanged & LVIF_STATE))
        return;
    const int iSelected = m_wndListOfViews.GetNextItem(-1, LVNI_SELECTED);
    if (iSelected < 0 || qmxMouseManager == nullptr)
        return;
    m_iCurrViewId = static_cast<int>(m_wndListOfViews.GetItemData(iSelected));
    const UINT uiCmd = qmxMouseManager->GetViewDblClickCommand(m_iCurrViewId);
    // A stored command of 0 means the view has no double-click action: the no-double-click button
    // is checked and the list is disabled.
    CheckRadioButton(kIdcNoDblClick, kIdcUseDblClick, uiCmd != 0 ? kIdcUseDblClick : kIdcNoDblClick);
    EnableCommands(uiCmd != 0);
    if (uiCmd != 0)
        SelectCommand(uiCmd);
}

void CQMXPMousePage::OnSelchangeListOfCommands() {
    // If no view is selected yet, or there is no manager, nothing is stored and a beep sounds.
    if (m_iCurrViewId < 0 || qmxMouseManager == nullptr) {
        ::MessageBeep(static_cast<UINT>(-1));
        return;
    }
    const int iSelected = m_wndListOfCommands.GetCurSel();
    if (iSelected < 0)
        return;
    const auto uiCmd = static_cast<UINT>(m_wndListOfCommands.GetItemData(iSelected));
    SetDescription(uiCmd);
    qmxMouseManager->SetCommandForDblClick(m_iCurrViewId, uiCmd);
}

void CQMXPMousePage::OnNoDblClick() {
    if (m_iCurrViewId >= 0 && qmxMouseManager != nullptr)
        qmxMouseManager->SetCommandForDblClick(m_iCurrViewId, 0);
    EnableCommands(FALSE);
}

void CQMXPMousePage::OnUseDblClick() {
    EnableCommands(TRUE);
    if (m_iCurrViewId < 0 || qmxMouseManager == nullptr) {
        ::MessageBeep(static_cast<UINT>(-1));
        return;
    }
    // The view has no command until one is picked from the list, and OnSelchangeListOfCommands
    // then stores that pick.
    qmxMouseManager->SetCommandForDblClick(m_iCurrViewId, 0);
}
