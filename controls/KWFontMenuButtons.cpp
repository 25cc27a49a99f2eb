/*
 * Fills tool-bar menu buttons with font names and font sizes and records which item the user
 * clicks. RebuildAll refills every tool-bar button carrying the font-name command from the
 * application's font combo data, one item per entry. Each button's popup uses a special menu bar
 * only when its parent button has the matching class. That bar stores the clicked item's caption,
 * as a name or as a parsed size, through SetChosenFontName or SetChosenFontSize before the base
 * click handling runs.
 */
#include "controls/KWFontMenuButtons.h"

#include "controls/KWFontComboBox.h"
#include "controls/KWFontLists.h"
#include "controls/KWFontMenuChoice.h"
#include "docking/toolbars/QMXPToolBar.h"
#include "framework/KWFontFaceStorage.h"
#include "framework/KWMeasure.h"

IMPLEMENT_DYNCREATE(CKWFontMenuButtonBase, CQMXPToolbarMenuButton)
IMPLEMENT_DYNCREATE(CQMXPToolbarFontNameMenuButton, CKWFontMenuButtonBase)
IMPLEMENT_DYNCREATE(CQMXPToolbarFontSizeMenuButton, CKWFontMenuButtonBase)

void CKWFontMenuButtonBase::AddMenuItem(UINT command, const CString& text)
{
    m_listCommands.AddTail(new CQMXPToolbarMenuButton(command, nullptr, -1, text));
}

std::vector<CKWFontMenuButtonBase::MenuItem> CKWFontMenuButtonBase::GetMenuItems() const
{
    std::vector<MenuItem> items;
    for (POSITION pos = m_listCommands.GetHeadPosition(); pos != nullptr;) {
        const auto* item = static_cast<const CQMXPToolbarButton*>(m_listCommands.GetNext(pos));
        items.push_back({item->m_nID, item->m_strText});
    }
    return items;
}

// ---- Font names ---------------------------------------------------------------------------

CQMXPPopupMenu* CQMXPToolbarFontNameMenuButton::MakePopupMenu()
{
    return new CQMXPFontPopupMenu;
}

void CQMXPToolbarFontNameMenuButton::AddFont(const CString& name, const FontCommboData* entry)
{
    // Every item takes the button's own command id, so items differ only by caption, and the
    // caption is what a click records. An entry without a face gets the missed suffix appended to
    // its name.
    AddMenuItem(m_nID, entry && entry->face ? name : name + CKWFontNameComboBox::kMissedSuffix);
}

void CQMXPToolbarFontNameMenuButton::RebuildAll()
{
    // Without the application font list, the buttons keep their current items.
    if (!GetApplicationFontList())
        return;
    CObList buttons;
    CQMXPToolBar::CollectButtonsByCommand(kCommandId, buttons);
    FCOMMBO_DATA_ARRAY& data = GetFontCommboData();
    for (POSITION pos = buttons.GetHeadPosition(); pos != nullptr;) {
        auto* button = DYNAMIC_DOWNCAST(CQMXPToolbarFontNameMenuButton, buttons.GetNext(pos));
        if (!button)
            continue;
        button->DeleteSubItems();
        for (size_t i = 0; i < data.GetSize(); ++i) {
            const FontCommboData* entry = data.GetAt(i);
            // A face without a name falls back to the missing-font name, and a null from that
            // becomes an empty caption.
            const wchar_t* name = entry->face && entry->face->name ? entry->face->name->c_str()
                                                                   : GetMissingFontName(entry);
            button->AddFont(name ? name : L"", entry);
        }
    }
}

BOOL CQMXPPopupMenuFontBar::OnItemClicked(CQMXPToolbarButton* pButton)
{
    CQMXPPopupMenu* popup = GetParentPopup();
    // Only a popup opened from a font-name button records the choice; under any other parent the
    // click goes straight to the base handler.
    if (pButton && popup && DYNAMIC_DOWNCAST(CQMXPToolbarFontNameMenuButton, popup->GetParentButton()))
        SetChosenFontName(pButton->m_strText);
    return CQMXPPopupMenuBar::OnItemClicked(pButton);
}

CQMXPPopupMenuBar* CQMXPFontPopupMenu::GetMenuBar()
{
    if (DYNAMIC_DOWNCAST(CQMXPToolbarFontNameMenuButton, GetParentButton()))
        return &m_fontBar;
    return CQMXPPopupMenu::GetMenuBar();
}

// ---- Font sizes ---------------------------------------------------------------------------

HWND CQMXPFontSizePopupMenu::s_target = nullptr;

CQMXPPopupMenu* CQMXPToolbarFontSizeMenuButton::MakePopupMenu()
{
    return new CQMXPFontSizePopupMenu;
}

int CQMXPPopupMenuFontSizeBar::ParseSize(const CString& text)
{
    double points = 0.0;
    if (!ParsePointSize(text, points))
        return 0;
    // Adding 0.5 before truncation rounds to the nearest point: "10.5" gives 11.0, hence 11, and
    // "12.2" gives 12.7, hence 12. A result at or above kMaxFontSize yields kMaxFontSize.
    points += 0.5;
    if (!(points > 0.0))  // also NaN
        return 0;
    return points >= kMaxFontSize ? kMaxFontSize : static_cast<int>(points);
}

BOOL CQMXPPopupMenuFontSizeBar::OnItemClicked(CQMXPToolbarButton* pButton)
{
    CQMXPPopupMenu* popup = GetParentPopup();
    if (pButton && popup && DYNAMIC_DOWNCAST(CQMXPToolbarFontSizeMenuButton, popup->GetParentButton()))
        SetChosenFontSize(ParseSize(pButton->m_strText));
    return CQMXPPopupMenuBar::OnItemClicked(pButton);
}

CQMXPPopupMenuBar* CQMXPFontSizePopupMenu::GetMenuBar()
{
    if (DYNAMIC_DOWNCAST(CQMXPToolbarFontSizeMenuButton, GetParentButton()))
        return &m_sizeBar;
    return CQMXPPopupMenu::GetMenuBar();
}

HWND CQMXPFontSizePopupMenu::GetPopupOwnerWnd(HWND window)
{
    // A set s_target overrides the owner of every size popup; otherwise the popup belongs to the
    // window's root owner, or to none when no window is given.
    if (s_target)
        return s_target;
    return window ? ::GetAncestor(window, GA_ROOTOWNER) : nullptr;
}
