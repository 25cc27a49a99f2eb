// The items of a popup menu: built from a menu handle with short menus,
// measured in columns, laid out, exported back to a menu handle, and the
// chosen command run.
#include "docking/toolbars/QMXPPopupMenuBar.h"

#include "docking/bars/QMXPLibraryGlobals.h"
#include "docking/frames/QMXPContextMenuManager.h"
#include "docking/frames/QMXPRegistry.h"
#include "docking/frames/QMXPOleFrames.h"
#include "docking/frames/QMXPTearOffManager.h"
#include "docking/toolbars/CmdUsageCount.h"
#include "docking/toolbars/QMXPCommandManager.h"
#include "docking/toolbars/QMXPGlobalData.h"
#include "docking/toolbars/QMXPMeasureDC.h"
#include "docking/toolbars/QMXPMenuBar.h"
#include "docking/toolbars/QMXPMenuSound.h"
#include "docking/toolbars/QMXPPopupMenu.h"
#include "docking/toolbars/QMXPShowAllButton.h"
#include "docking/toolbars/QMXPToolbarMenuButton.h"
#include "docking/toolbars/QMXPUserToolsManager.h"
#include "docking/toolbars/QMXPVisualManager.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/WinApp.h"

#include <algorithm>
#include <cstdlib>
#include <cwctype>

IMPLEMENT_SERIAL(CQMXPPopupMenuBar, CQMXPToolBar, VERSIONABLE_SCHEMA | 1)

int CQMXPPopupMenuBar::m_uiPopupTimerDelay = -1;

namespace {

// Style bit that starts a new column. BuildFromMenu sets it from MFT_MENUBREAK, CalcSize and
// AdjustLocations read it to split columns, and ExportToMenu turns it back into MF_MENUBREAK.
constexpr UINT kColumnBreakStyle = 0x20000000;
// Delay used when the desktop setting cannot be read; MenuShowDelay is stored in milliseconds.
constexpr int kDefaultDelay = 500;
// Upper limit for a delay read from the registry; larger values are clamped down to it.
constexpr int kMaxDelay = 5000;
// Height of a separator row. CalcSize and AdjustLocations both use it, so the measured height and
// the laid-out rows agree.
constexpr int kSeparatorHeight = 8;
// Extra width for items whose text holds a tab after the first character, which gives the shortcut
// text after the tab some room.
constexpr int kTabExtra = 10;
// Size that CalcSize returns for a bar with no items.
const CSize kEmptyBarSize(52, 22);

}  // namespace

BEGIN_MESSAGE_MAP(CQMXPPopupMenuBar, CQMXPToolBar)
    ON_WM_NCPAINT()
    ON_WM_NCCALCSIZE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_CREATE()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CQMXPPopupMenuBar::CQMXPPopupMenuBar()
    : m_uiDefaultMenuCmdId(0),
      m_pDelayedPopupMenuButton(nullptr),
      m_pDelayedClosePopupMenuButton(nullptr),
      m_bFirstClick(TRUE),
      m_ptRestAtOpen(0, 0),
      m_bPointerResting(::GetCursorPos(&m_ptRestAtOpen)),
      m_iOffset(0),
      m_xSeparatorOffsetLeft(0),
      m_xSeparatorOffsetRight(0),
      m_bAreAllCommandsShown(TRUE),
      m_iMaxWidth(-1),
      m_HiddenItemsAccel(17),
      m_bTrackMode(FALSE),
      m_bIsClickOutsideItem(TRUE),
      m_bKeepOpen(FALSE),
      m_bCommandInProgress(FALSE) {
    // Set in the body rather than the initializer list because the member belongs to the base
    // toolbar.
    m_bMenuMode = TRUE;
}

CQMXPPopupMenuBar::~CQMXPPopupMenuBar() = default;

void CQMXPPopupMenuBar::ReadPopupTimerDelay() {
    // The default is stored first, so a missing key or a failed read leaves the delay at the
    // default rather than at the -1 sentinel.
    m_uiPopupTimerDelay = kDefaultDelay;
    CQMXPRegistry reg(FALSE, TRUE);
    CString strDelay;
    if (!reg.Open(L"Control Panel\\Desktop") || !reg.Read(L"MenuShowDelay", strDelay))
        return;
    // Unsigned: a negative number counts as too long.
    const unsigned long ulDelay = std::wcstoul(strDelay, nullptr, 10);
    // Clamps the parsed value. For example, "8000" becomes 5000 and "300" stays 300. Text that
    // does not parse gives wcstoul's result of 0, so there is no delay.
    m_uiPopupTimerDelay = ulDelay > static_cast<unsigned long>(kMaxDelay) ? kMaxDelay : static_cast<int>(ulDelay);
}

int CQMXPPopupMenuBar::OnCreate(LPCREATESTRUCTW lpCreateStruct) {
    if (CQMXPToolBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The delay is static and -1 means it has not been read yet, so the registry is read by the
    // first bar created and reused by every later one.
    if (m_uiPopupTimerDelay == -1)
        ReadPopupTimerDelay();
    return 0;
}

// Left empty so no nonclient frame is drawn around the items.
void CQMXPPopupMenuBar::OnNcPaint() {}

// Left empty so no nonclient border is reserved; the proposed rectangle is not shrunk.
void CQMXPPopupMenuBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) {}

CQMXPPopupMenu* CQMXPPopupMenuBar::GetParentPopup() const {
    // Null before the window exists or when the parent is not a popup menu, so every caller checks
    // the result.
    return GetSafeHwnd() != nullptr ? DYNAMIC_DOWNCAST(CQMXPPopupMenu, GetParent()) : nullptr;
}

// --- Items ---------------------------------------------------------------------------------------

BOOL CQMXPPopupMenuBar::BuildFromMenu(HMENU hMenu, BOOL bShowAll) {
    // State is cleared before the handle is checked, so an invalid handle leaves an empty bar that
    // reports all commands as shown.
    RemoveAllButtons();
    m_bAreAllCommandsShown = TRUE;
    m_HiddenItemsAccel.RemoveAll();
    if (hMenu == nullptr || !::IsMenu(hMenu))
        return FALSE;

    CQMXPPopupMenu* pPopup = GetParentPopup();
    // The message window of the parent popup gets the init message if there is one, otherwise the
    // main window. Either way it can enable, check or edit items before they are read below.
    CWnd* pInitTarget = pPopup != nullptr && pPopup->pMessageWnd != nullptr ? pPopup->pMessageWnd : AfxGetMainWnd();
    if (pInitTarget != nullptr && pInitTarget->GetSafeHwnd() != nullptr)
        pInitTarget->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu), m_iOffset);

    // Rarely used items are hidden only when every condition holds: not a tracked context menu,
    // not asked to show all, no global show-all, recently-used menus on, and enough usage
    // statistics collected.
    const BOOL bShortMenus = !m_bTrackMode && !bShowAll && !CQMXPMenuBar::m_bShowAllCommands &&
                             CQMXPToolBar::m_bRecentlyUsedMenus && qmxCmdUsageCount.HasEnoughStatistics();
    const int nCount = ::GetMenuItemCount(hMenu);
    BOOL bPrevSeparator = FALSE;
    int nAdded = 0;
    for (int i = 0; i < nCount; ++i) {
        // The buffer has one more character than cch allows and starts zeroed, so truncated text
        // stays terminated.
        wchar_t szText[kMaxMenuText + 1] = {0};
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = szText;
        info.cch = kMaxMenuText;
        if (!::GetMenuItemInfoW(hMenu, static_cast<UINT>(i), TRUE, &info))
            continue;
        if (info.fType & MFT_SEPARATOR) {
            // Separators are collapsed. None comes before the first added item, none follows
            // another, and none is taken from the last position. For example, [sep, A, sep, sep,
            // B, sep] becomes A, sep, B.
            if (!bPrevSeparator && nAdded > 0 && i != nCount - 1 && InsertSeparator() >= 0)
                bPrevSeparator = TRUE;
            continue;
        }
        CString strText(szText);
        UINT uiCmd = info.wID;
        UINT uiTearOffId = 0;
        if (info.hSubMenu != nullptr) {
            // A submenu item gets kNoCommand, so clicking it opens the submenu instead of running
            // a command.
            uiCmd = kNoCommand;
            if (qmxTearOffManager != nullptr)
                uiTearOffId = CQMXPTearOffManager::Parse(strText);
        }
        if (bShortMenus && CQMXPToolBar::IsCommandRarelyUsed(uiCmd)) {
            // A hidden item that is not permitted is dropped without clearing
            // m_bAreAllCommandsShown and without recording a mnemonic.
            if (CQMXPToolBar::IsCommandPermitted(uiCmd)) {
                m_bAreAllCommandsShown = FALSE;
                const int iAmp = strText.Find(L'&');
                // The mnemonic is the character after the first '&', upper-cased. For example,
                // "Save &As" maps 'A' to that command. A trailing '&' with nothing after it is
                // ignored.
                if (iAmp >= 0 && iAmp < strText.GetLength() - 1)
                    m_HiddenItemsAccel.SetAt(static_cast<UINT>(std::towupper(strText[iAmp + 1])), uiCmd);
            }
            continue;
        }
        auto* pItem = new CQMXPToolbarMenuButton(uiCmd, info.hSubMenu, -1, strText);
        pItem->m_bText = TRUE;
        // An item with no image of its own takes a user image looked up by command id. Submenu
        // items are skipped.
        if (pItem->m_iImage < 0 && uiCmd != kNoCommand) {
            pItem->m_bUserButton = TRUE;
            pItem->m_iUserImage = QMXLookupCommandImage(uiCmd, TRUE);
        }
        const int iIndex = InsertButton(pItem);
        // The bar did not take the item, so it is freed here.
        if (iIndex < 0) {
            delete pItem;
            continue;
        }
        pItem->m_bImage = pItem->GetImage() >= 0;
        // User tool commands stay enabled even when the menu marks them grayed.
        const BOOL bUserTool = qmxUserToolsManager != nullptr && qmxUserToolsManager->IsUserToolCmd(uiCmd);
        if ((info.fState & (MFS_GRAYED | MFS_DISABLED)) && !bUserTool)
            pItem->m_nStyle |= TBBS_DISABLED;
        pItem->AssignTearOffId(uiTearOffId);
        if (info.fState & MFS_CHECKED)
            pItem->m_nStyle |= TBBS_CHECKED;
        if (info.fType & MFT_MENUBREAK)
            pItem->m_nStyle |= kColumnBreakStyle;
        // A real item ends a run of separators, so the next separator may be added.
        bPrevSeparator = FALSE;
        ++nAdded;
    }
    m_uiDefaultMenuCmdId = ::GetMenuDefaultItem(hMenu, FALSE, GMDI_USEDISABLED);
    // The no-item value from GetMenuDefaultItem is stored as 0, which the code below and
    // ExportToMenu treat as "no default".
    if (m_uiDefaultMenuCmdId == kNoCommand)
        m_uiDefaultMenuCmdId = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;) {
        auto* pItem = DYNAMIC_DOWNCAST(CQMXPToolbarMenuButton, m_Buttons.GetNext(pos));
        // The default item is flagged so CalcSize and AdjustLocations measure it in bold.
        if (pItem != nullptr && m_uiDefaultMenuCmdId != 0 && pItem->m_nID == m_uiDefaultMenuCmdId)
            pItem->SetDefault(TRUE);
    }
    return TRUE;
}

HMENU CQMXPPopupMenuBar::ExportToMenu() const {
    // The caller owns the returned handle and must destroy it.
    HMENU hMenu = ::CreatePopupMenu();
    if (hMenu == nullptr)
        return nullptr;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;) {
        const auto* pButton = static_cast<const CQMXPToolbarButton*>(m_Buttons.GetNext(pos));
        const UINT uiBreak = (pButton->m_nStyle & kColumnBreakStyle) ? MF_MENUBREAK : 0;
        // Separators are appended without the column break bit, so a break set on a separator is
        // lost.
        if (IsSeparator(pButton)) {
            ::AppendMenuW(hMenu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const auto* pMenuButton = DYNAMIC_DOWNCAST(CQMXPToolbarMenuButton, const_cast<CQMXPToolbarButton*>(pButton));
        if (pMenuButton != nullptr && pButton->m_nID == kNoCommand) {
            // Submenu items rebuild their own handle. An empty popup replaces a failed build so
            // the item still appears.
            HMENU hSubMenu = pMenuButton->CreateMenuHandle();
            if (hSubMenu == nullptr)
                hSubMenu = ::CreatePopupMenu();
            CString strText = pButton->m_strText;
            if (pMenuButton->HasTearOffId() && qmxTearOffManager != nullptr)
                CQMXPTearOffManager::Build(pMenuButton->GetTearOffId(), strText);
            if (!::AppendMenuW(hMenu, MF_POPUP | uiBreak, reinterpret_cast<UINT_PTR>(hSubMenu), strText))
                ::DestroyMenu(hSubMenu);
            continue;
        }
        ::AppendMenuW(hMenu, MF_STRING | uiBreak, pButton->m_nID, pButton->m_strText);
    }
    if (m_uiDefaultMenuCmdId != 0)
        ::SetMenuDefaultItem(hMenu, m_uiDefaultMenuCmdId, FALSE);
    return hMenu;
}

UINT CQMXPPopupMenuBar::GetHiddenMnemonicCommand(UINT uiChar) const {
    UINT uiCmd = 0;
    // Expects the upper-cased character recorded by BuildFromMenu. Returns 0 when no hidden item
    // has that mnemonic.
    return m_HiddenItemsAccel.Lookup(uiChar, uiCmd) ? uiCmd : 0;
}

// --- Size and placement --------------------------------------------------------------------------

CSize CQMXPPopupMenuBar::CalcSize(BOOL) {
    if (m_Buttons.IsEmpty())
        return kEmptyBarSize;
    CQMXPMeasureDC dc(&globalData.fontRegular);
    const CSize sizeDefault(GetColumnWidth() + 2, GetRowHeight());
    int nTotalWidth = 0;
    int nColumnWidth = 0;
    int nColumnHeight = 0;
    int nMaxHeight = 0;
    // m_arColumns is rebuilt to hold the right edge of each column in order; the last entry is the
    // total width.
    m_arColumns.clear();
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;) {
        auto* pButton = static_cast<CQMXPToolbarButton*>(m_Buttons.GetNext(pos));
        CSize size(0, kSeparatorHeight);
        if (!IsSeparator(pButton)) {
            auto* pMenuButton = DYNAMIC_DOWNCAST(CQMXPToolbarMenuButton, pButton);
            CFont* pOldFont = nullptr;
            if (pMenuButton != nullptr && pMenuButton->IsDefault())
                pOldFont = dc.SelectObject(&globalData.fontBold);
            size = pButton->OnCalcSize(&dc, sizeDefault, TRUE);
            if (pOldFont != nullptr)
                dc.SelectObject(pOldFont);
            if (pButton->m_strText.Find(L'\t') > 0)
                size.cx += kTabExtra;
        }
        // A break starts a new column only outside customize mode and only when the current column
        // has items. This matches the test in AdjustLocations. Example: if column one is 100 wide,
        // the break pushes 101.
        if ((pButton->m_nStyle & kColumnBreakStyle) && !m_bCustomizeMode && nColumnHeight > 0) {
            nTotalWidth += 1 + nColumnWidth;
            m_arColumns.push_back(static_cast<UINT>(nTotalWidth));
            nMaxHeight = std::max(nMaxHeight, nColumnHeight);
            nColumnWidth = 0;
            nColumnHeight = 0;
        }
        nColumnWidth = std::max<int>(nColumnWidth, size.cx);
        nColumnHeight += size.cy;
    }
    // Continuing that example with a second column 80 wide: 101 + 80 + 2 = 183, which is pushed as
    // the last edge. The height is the tallest column plus 2.
    int nWidth = nTotalWidth + nColumnWidth + 2;
    if (m_iMaxWidth > 0)
        nWidth = std::min(nWidth, m_iMaxWidth);
    m_arColumns.push_back(static_cast<UINT>(nWidth));
    return CSize(nWidth, std::max(nMaxHeight, nColumnHeight) + 2);
}

void CQMXPPopupMenuBar::AdjustLocations() {
    if (GetSafeHwnd() == nullptr || m_Buttons.IsEmpty())
        return;
    // Separator insets are fetched once; a zero left offset means they have not been read yet.
    if (m_xSeparatorOffsetLeft == 0) {
        const CSize sizeInsets = CQMXPToolbarMenuButton::GetSeparatorInsets();
        m_xSeparatorOffsetLeft = sizeInsets.cx;
        m_xSeparatorOffsetRight = sizeInsets.cy;
    }
    CRect rectClient;
    GetClientRect(&rectClient);
    CQMXPMeasureDC dc(&globalData.fontRegular);
    const CSize sizeDefault(GetColumnWidth() + 2, GetRowHeight());
    // Scrolling moves every item up by m_iOffset rows. For example, an offset of 2 with 20-pixel
    // rows starts the first item at top - 39.
    const int yTop = rectClient.top - GetRowHeight() * m_iOffset + 1;
    // Columns are ignored in customize mode, so there every item fills the full client width in
    // one column.
    const BOOL bColumns = !m_bCustomizeMode && !m_arColumns.empty();
    size_t iColumn = 0;
    // With edges [101, 183], column 0 spans from the client left to 101 and column 1 from 102 to
    // 183. A column without an edge extends to the client right.
    auto columnLeft = [&](size_t i) { return i == 0 || !bColumns ? rectClient.left : static_cast<int>(m_arColumns[i - 1]) + 1; };
    auto columnRight = [&](size_t i) {
        return bColumns && i < m_arColumns.size() ? static_cast<int>(m_arColumns[i]) : rectClient.right;
    };
    int y = yTop;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;) {
        auto* pButton = static_cast<CQMXPToolbarButton*>(m_Buttons.GetNext(pos));
        // The break is honored only when the current column already has items, matching CalcSize.
        if ((pButton->m_nStyle & kColumnBreakStyle) && bColumns && y > yTop) {
            ++iColumn;
            y = yTop;
        }
        CRect rect;
        if (IsSeparator(pButton)) {
            // Separators are inset by the visual manager's offsets and keep the fixed separator
            // height.
            rect = CRect(columnLeft(iColumn) + m_xSeparatorOffsetLeft, y, columnRight(iColumn) - m_xSeparatorOffsetRight,
                         y + kSeparatorHeight);
        } else {
            auto* pMenuButton = DYNAMIC_DOWNCAST(CQMXPToolbarMenuButton, pButton);
            CFont* pOldFont = nullptr;
            if (pMenuButton != nullptr && pMenuButton->IsDefault())
                pOldFont = dc.SelectObject(&globalData.fontBold);
            const CSize size = pButton->OnCalcSize(&dc, sizeDefault, TRUE);
            if (pOldFont != nullptr)
                dc.SelectObject(pOldFont);
            rect = CRect(columnLeft(iColumn), y, columnRight(iColumn), y + size.cy);
        }
        // The rectangle is set only when it changed.
        if (rect != pButton->GetRect())
            pButton->SetRect(rect);
        pButton->m_bVisible = TRUE;
        y += rect.Height();
    }
    // Accelerators and tooltips are rebuilt because item rectangles may have moved.
    RebuildAccelerators();
    // The release of the click that opened the menu over an item chooses
    // nothing. Once the bar has had a press of its own, a layout (an item's
    // text updated by that press) leaves the release to choose the item.
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    if (m_bFirstClick && rectClient.PtInRect(point) && HitTest(point) >= 0)
        m_bIsClickOutsideItem = FALSE;
    UpdateTooltips();
}

void CQMXPPopupMenuBar::SetOffset(int iOffset) {
    // Setting the same offset again does no layout.
    if (m_iOffset == iOffset)
        return;
    m_iOffset = iOffset;
    AdjustLocations();
}

void CQMXPPopupMenuBar::AdjustLayout() {
    if (GetSafeHwnd() == nullptr)
        return;
    AdjustLocations();
    // The new layout is painted at once. In customize mode the parent popup also resizes to the
    // bar's new size.
    Invalidate();
    UpdateWindow();
    CQMXPPopupMenu* pPopup = GetParentPopup();
    if (m_bCustomizeMode && pPopup != nullptr)
        pPopup->RecalcLayout();
}

CRect CQMXPPopupMenuBar::GetSeparatorRect(const CQMXPToolbarButton* pButton, BOOL) const {
    // The rectangle already carries the separator insets from AdjustLocations.
    return pButton->GetRect();
}

void CQMXPPopupMenuBar::DrawSeparator(CDC* pDC, const CRect& rect, BOOL) {
    CQMXPVisualManager::GetInstance()->OnDrawSeparator(pDC, this, rect, FALSE);
}

BOOL CQMXPPopupMenuBar::IsRarelyUsedItem(const CQMXPToolbarButton* pButton) const {
    // Separators are never rarely used; any other item is judged by its command id.
    return !IsSeparator(pButton) && CQMXPToolBar::IsCommandRarelyUsed(pButton->m_nID);
}

void CQMXPPopupMenuBar::OnFillBackground(CDC* pDC) {
    CQMXPPopupMenu* pPopup = GetParentPopup();
    // Bands are drawn only in submenus opened from a button, with recently-used menus on and
    // customize mode off.
    if (!m_bRecentlyUsedMenus || m_bCustomizeMode || pPopup == nullptr || !pPopup->HasParentButton())
        return;
    // Each run of rarely used items, with the separators inside it, is one band.
    CRect rectBand;
    CRect rectPendingSeparators;
    auto flush = [&]() {
        if (!rectBand.IsRectEmpty())
            CQMXPVisualManager::GetInstance()->OnHighlightRarelyUsedMenuItems(pDC, rectBand);
        rectBand.SetRectEmpty();
        rectPendingSeparators.SetRectEmpty();
    };
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;) {
        const auto* pButton = static_cast<const CQMXPToolbarButton*>(m_Buttons.GetNext(pos));
        CRect rectItem = pButton->GetRect();
        if (IsSeparator(pButton)) {
            // A separator is held as pending only inside a band. It joins the band if another
            // rarely used item follows, and is dropped otherwise. For example, R1, sep, R2, N, R3
            // gives one band from R1 to R2 and another for R3.
            if (!rectBand.IsRectEmpty())
                rectPendingSeparators.UnionRect(&rectPendingSeparators, &rectItem);
            continue;
        }
        if (!IsRarelyUsedItem(pButton)) {
            flush();
            continue;
        }
        if (!rectBand.IsRectEmpty() && !rectPendingSeparators.IsRectEmpty())
            rectBand.UnionRect(&rectBand, &rectPendingSeparators);
        rectPendingSeparators.SetRectEmpty();
        if (rectBand.IsRectEmpty())
            rectBand = rectItem;
        else
            rectBand.UnionRect(&rectBand, &rectItem);
    }
    // Closes a band that runs to the last item.
    flush();
}

// --- Commands ------------------------------------------------------------------------------------

void CQMXPPopupMenuBar::MarkCommandInProgress(BOOL bMark) {
    // The flag is set on the bar of every popup up the chain and on this bar.
    for (CQMXPPopupMenu* pPopup = GetParentPopup(); pPopup != nullptr; pPopup = pPopup->GetParentPopup())
        pPopup->GetMenuBar()->m_bCommandInProgress = bMark;
    m_bCommandInProgress = bMark;
}

void CQMXPPopupMenuBar::InvokeMenuCommand(UINT uiCmdId) {
    CQMXPPopupMenu* pPopup = GetParentPopup();
    CWnd* pPromptTarget = pPopup != nullptr && pPopup->pMessageWnd != nullptr ? pPopup->pMessageWnd : GetOwner();
    if (pPromptTarget != nullptr && pPromptTarget->GetSafeHwnd() != nullptr)
        pPromptTarget->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);

    // Where the command goes is kept first: a window that takes the focus
    // back when the opening bar deactivates may close the menus, this bar
    // with them, and the command chosen still runs.
    const BOOL bTrackMode = m_bTrackMode;
    const HWND hwndMessage =
        pPopup != nullptr && pPopup->pMessageWnd != nullptr ? pPopup->pMessageWnd->GetSafeHwnd() : nullptr;
    CWnd* pOwner = GetOwner();
    const HWND hwndOwner = pOwner != nullptr ? pOwner->GetSafeHwnd() : nullptr;
    const HWND hwndThis = m_hWnd;

    // The bar that opened the chain leaves its keyboard mode before the
    // command runs and the menus go; the focus it gives back stays there.
    CQMXPPopupMenu* pTop = pPopup;
    while (pTop != nullptr && pTop->GetParentPopup() != nullptr)
        pTop = pTop->GetParentPopup();
    CQMXPToolBar* pChainBar = pTop != nullptr ? pTop->GetParentToolBar() : nullptr;
    if (pChainBar != nullptr && pChainBar->GetSafeHwnd() != nullptr) {
        for (CQMXPPopupMenu* pChain = pPopup; pChain != nullptr; pChain = pChain->GetParentPopup())
            pChain->bFocusGivenBack = TRUE;
        pChainBar->Deactivate();
    }
    // Checked after Deactivate because that call may destroy this bar. Every later member access
    // depends on this value.
    const BOOL bAlive = ::IsWindow(hwndThis);

    // A zero id runs nothing and only closes the menu.
    if (uiCmdId != 0) {
        if (bAlive)
            MarkCommandInProgress(TRUE);
        PlayMenuSound(QMXP_SOUND_MENU_COMMAND);
        // In track mode the id is recorded with the context menu manager instead of being posted.
        if (bTrackMode) {
            if (qmxContextMenuManager != nullptr)
                qmxContextMenuManager->SetLastCommandId(uiCmdId);
        } else {
            CountCommandUse(uiCmdId);
            // The command goes through the popup while this bar is alive. Otherwise it is posted
            // to the message window saved earlier.
            const BOOL bPosted = bAlive && pPopup != nullptr ? pPopup->PostCommand(uiCmdId)
                                 : hwndMessage != nullptr && ::PostMessageW(hwndMessage, WM_COMMAND, uiCmdId, 0);
            if (!bPosted) {
                // If nothing was posted, the command is tried as a user tool, then posted to the
                // owner.
                if ((qmxUserToolsManager == nullptr || !qmxUserToolsManager->RunTool(uiCmdId)) &&
                    hwndOwner != nullptr)
                    ::PostMessageW(hwndOwner, WM_COMMAND, uiCmdId, 0);
            }
        }
        if (bAlive)
            MarkCommandInProgress(FALSE);
    }
    if (bAlive && pPopup != nullptr && ::IsWindow(pPopup->GetSafeHwnd())) {
        // Marked as being destroyed before the close message is sent.
        pPopup->bDestroying = TRUE;
        pPopup->SendMessage(WM_CLOSE);
    }
}

BOOL CQMXPPopupMenuBar::OnItemClicked(CQMXPToolbarButton* pButton) {
    // Null, disabled and submenu items are not handled here and return FALSE.
    if (pButton == nullptr || (pButton->m_nStyle & TBBS_DISABLED) || pButton->m_nID == kNoCommand)
        return FALSE;
    if (auto* pMenuButton = DYNAMIC_DOWNCAST(CQMXPToolbarMenuButton, pButton)) {
        // A submenu that is already open is not clicked again. A menu button may handle the click
        // itself and return TRUE.
        if (pMenuButton->IsDroppedDown())
            return FALSE;
        if (pMenuButton->OnClickMenuItem())
            return TRUE;
    }
    // The show-all button expands the parent popup instead of running a command.
    if (pButton->IsKindOf(RUNTIME_CLASS(CQMXPShowAllButton))) {
        if (CQMXPPopupMenu* pPopup = GetParentPopup())
            pPopup->ShowAllCommands();
        return TRUE;
    }
    InvokeMenuCommand(pButton->m_nID);
    return TRUE;
}

BOOL CQMXPPopupMenuBar::SetDefaultButtonText(CQMXPToolbarButton* pButton) {
    CQMXPPopupMenu* pPopup = GetParentPopup();
    // The bar at the root of the popup chain is asked first; the base toolbar text is the
    // fallback.
    while (pPopup != nullptr && pPopup->GetParentPopup() != nullptr)
        pPopup = pPopup->GetParentPopup();
    CQMXPToolBar* pChainBar = pPopup != nullptr ? pPopup->GetParentToolBar() : nullptr;
    if (pChainBar != nullptr && pChainBar->SetDefaultButtonText(pButton))
        return TRUE;
    return CQMXPToolBar::SetDefaultButtonText(pButton);
}

INT_PTR CQMXPPopupMenuBar::OnToolHitTest(CPoint point, TOOLINFOW* pTI) const {
    if (!m_bShowTooltips)
        return -1;
    const int iHit = const_cast<CQMXPPopupMenuBar*>(this)->HitTest(point);
    CQMXPToolbarButton* pButton = GetButton(iHit);
    // Menu items have no tips; only a button that makes its own shows one.
    if (pButton == nullptr || !pButton->OnToolHitTest(this, pTI))
        return -1;
    // The command id is the tool id; submenu items use 0.
    return pButton->m_nID == kNoCommand ? 0 : pButton->m_nID;
}

CWnd* CQMXPPopupMenuBar::GetCommandTarget() const {
    // Track mode has no command target, so no handlers are looked up.
    if (m_bTrackMode)
        return nullptr;
    CQMXPPopupMenu* pPopup = GetParentPopup();
    if (pPopup != nullptr && pPopup->pMessageWnd != nullptr)
        return pPopup->pMessageWnd;
    // An item active in place takes the commands in place of the window's own frame.
    if (qmxCommandTargetOverride != nullptr)
        return qmxCommandTargetOverride;
    // With no message window and no override, the base toolbar chooses the target.
    return CQMXPToolBar::GetCommandTarget();
}

void CQMXPPopupMenuBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    // In track mode item states are left as BuildFromMenu read them.
    if (!m_bTrackMode)
        CQMXPToolBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
}

LRESULT CQMXPPopupMenuBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
    if (!IsWindowVisible() || m_bTrackMode)
        return 0;
    CWnd* pTarget = GetCommandTarget();
    // Only a frame window can route update handlers. wParam is passed on as the
    // disable-if-no-handler flag.
    if (pTarget != nullptr && pTarget->IsFrameWnd())
        OnUpdateCmdUI(static_cast<CFrameWnd*>(pTarget), static_cast<BOOL>(wParam));
    return 0;
}
