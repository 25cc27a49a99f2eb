// The commands on sections, undo and redo with their menu texts, the tree's
// notifications, and the document commands: save, print setup and the
// document-properties sheet.
#include "document/TalDocument.h"

#include "model/TalCommandHistory.h"
#include "model/TalCommander.h"
#include "model/TalItemUserData.h"
#include "model/TalTemplate.h"
#include "model/TalTemplateManager.h"
#include "document/TalDocumentApp.h"
#include "document/TalDocumentViews.h"
#include "document/TalSectionTree.h"
#include "platform/classlib/CmdUI.h"
#include "platform/classlib/StringResource.h"
#include "platform/classlib/WinApp.h"
#include "resources/Strings.h"

#include <cstddef>

// ---- Helpers ------------------------------------------------------------------

int CTalDocument::GetActivePane() const
{
    // With no frame registered the tree counts as the active pane, so a caller that finds the
    // image panel active also has a frame.
    return m_frame ? m_frame->GetActivePane() : CTalDocumentViews::kPaneTree;
}

bool CTalDocument::IsTreeEditingLabel() const
{
    // False when there is no tree.
    CTalSectionTree* tree = GetTree();
    return tree && tree->IsEditingLabel();
}

void CTalDocument::EditSectionLabel(CTalSection* section)
{
    // FindSectionItem searches from the root; a section without an item starts no label edit.
    CTalSectionTree* tree = GetTree();
    if (HTREEITEM item = FindSectionItem(section))
        tree->EditLabel(item);
}

bool CTalDocument::CanRemoveCurrentSection() const
{
    // Only a section with a parent can be removed, so the heading section at the root never can.
    return m_currentSection && m_currentSection->PeekParent();
}

// ---- Section commands ---------------------------------------------------------

void CTalDocument::OnAddSection()
{
    // The edits in progress are ended keeping their text before the model changes, so a typed
    // label or title is applied first.
    EndEdits(false);
    // A local reference keeps the section alive even if the commander's notifications replace
    // m_currentSection.
    CKWRefPtr<CTalSection> current = m_currentSection;
    if (!current)
        return;
    // Null means the commander refused; a new section is marked as a change and its label edit
    // starts at once so the user can name it.
    if (CKWRefPtr<CTalSection> added = GetCommander().AddSiblingSection(current.Get(), nullptr, nullptr, true, true)) {
        SetModifiedFlag(TRUE);
        EditSectionLabel(added.Get());
    }
}

void CTalDocument::OnAddSubSection()
{
    EndEdits(false);
    CKWRefPtr<CTalSection> current = m_currentSection;
    if (!current)
        return;
    // The same as OnAddSection, with the new section placed under the current one instead of
    // beside it.
    CKWRefPtr<CTalSection> added =
        GetCommander().AddChildSection(current.Get(), nullptr, nullptr, true, true, true, true);
    if (added) {
        SetModifiedFlag(TRUE);
        EditSectionLabel(added.Get());
    }
}

void CTalDocument::OnRemoveSection()
{
    EndEdits(false);
    if (!CanRemoveCurrentSection())
        return;
    CKWRefPtr<CTalSection> current = m_currentSection;
    // The removal's result is not checked; the document is marked modified once the guard above
    // has passed.
    GetCommander().RemoveSection(current.Get());
    SetModifiedFlag(TRUE);
}

void CTalDocument::OnMoveSection(UINT id)
{
    EndEdits(false);
    CKWRefPtr<CTalSection> current = m_currentSection;
    if (!current)
        return;
    CTalCommander& commander = GetCommander();
    CKWRefPtr<CTalSection> moved;
    // An id outside the four leaves moved null, so nothing is marked.
    switch (id) {
    case ID_TAL_MOVE_SECTION_LEFT:
        moved = commander.MoveSectionLeft(current.Get());
        break;
    case ID_TAL_MOVE_SECTION_RIGHT:
        moved = commander.MoveSectionRight(current.Get());
        break;
    case ID_TAL_MOVE_SECTION_UP:
        moved = commander.MoveSectionUp(current.Get());
        break;
    case ID_TAL_MOVE_SECTION_DOWN:
        moved = commander.MoveSectionDown(current.Get());
        break;
    default:
        break;
    }
    // Only a move the commander carried out marks the document modified.
    if (moved)
        SetModifiedFlag(TRUE);
}

void CTalDocument::OnExpandAll()
{
    EndEdits(false);
    CKWRefPtr<CTalSection> heading = GetProperties().GetHeadingSection();
    // The commander marks the flags from the heading down; the next line then brings the tree
    // items in line with them, recursively from the heading's item.
    GetCommander().ExpandAll(heading.Get());
    ApplySectionExpandedState(heading.Get(), true);
}

void CTalDocument::OnRename()
{
    // F2 first finishes a label or title edit in progress; only when none is running does it start
    // one.
    if (IsTreeEditingLabel()) {
        GetTree()->EndEditLabel(false);
        return;
    }
    if (m_frame && m_frame->IsEditingTitle()) {
        m_frame->EndImageTitleEdit(false);
        return;
    }
    // With the image panel active, the panel's own rename is tried first; when it declines, the
    // current section's label is edited.
    if (GetActivePane() == CTalDocumentViews::kPaneImages && m_frame->RenameImage())
        return;
    if (m_currentSection)
        EditSectionLabel(m_currentSection.Get());
}

void CTalDocument::SetSectionTemplate(const wchar_t* templateName)
{
    EndEdits(false);
    CKWRefPtr<CTalSection> current = m_currentSection;
    // The template's name is turned into its index in the template manager's list of page
    // templates, which is what the commander stores.
    const int index = g_TemplateManager.IndexOfPageTemplate(g_TemplateManager.FindPageTemplate(templateName));
    if (current && GetCommander().SetSectionTemplate(current.Get(), index))
        SetModifiedFlag(TRUE);
}

void CTalDocument::ToggleOwnTemplate()
{
    EndEdits(false);
    CKWRefPtr<CTalSection> current = m_currentSection;
    // Flips the section's own-template flag as one undoable step.
    if (current && GetCommander().SetUseTemplate(current.Get(), !current->GetOwnTemplate()))
        SetModifiedFlag(TRUE);
}

// ---- Tree notifications ---------------------------------------------------------

void CTalDocument::OnTreeItemExpanded(UINT action, HTREEITEM item)
{
    CTalSectionTree* tree = GetTree();
    CKWRefPtr<CTalSection> section = SectionOfItem(tree, item);
    if (!section)
        return;
    // The model keeps the expanded state; TVE_EXPAND is action 2.
    GetCommander().SetSectionExpanded(section.Get(), action == TVE_EXPAND);
    // Collapsing a branch that holds the current section selects the collapsed item, which then
    // becomes current through OnTreeSelChanged, so the current section does not stay hidden.
    if (action == TVE_COLLAPSE && m_currentSection && m_currentSection->IsDescendantOf(section.Get()))
        tree->SelectItem(item);
}

void CTalDocument::RenameSectionFromTree(HTREEITEM item, const CString& text)
{
    CKWRefPtr<CTalSection> section = SectionOfItem(GetTree(), item);
    // An edit that kept the name is no step of the history.
    if (!section || section->GetName() == text)
        return;
    // The rename is one undoable step.
    GetCommander().RenameSection(section.Get(), text);
    SetModifiedFlag(TRUE);
}

// ---- Document commands ------------------------------------------------------------

void CTalDocument::OnSaveAs()
{
    // Ending the edits first puts typed text into the saved file; DoSave with no path asks for a
    // file name.
    EndEdits(false);
    DoSave(nullptr);
}

namespace {

// The orientation of the printer's default device mode: portrait (1) when
// there is none or it says portrait, else landscape (0).
int32_t DefaultPrinterPortrait()
{
    CWinApp* app = AfxGetApp();
    PRINTDLGW pd = {};
    pd.lStructSize = sizeof(pd);
    if (!app || !app->GetPrinterDeviceDefaults(&pd) || !pd.hDevMode)
        return 1;
    int32_t portrait = 1;
    // The block must reach the end of dmOrientation, that is, its offset plus the two bytes of a
    // short.
    const size_t needed = offsetof(DEVMODEW, dmOrientation) + sizeof(short);
    // If the lock fails, the orientation stays portrait.
    if (const auto* mode = static_cast<const DEVMODEW*>(::GlobalLock(pd.hDevMode))) {
        // A block too short to hold the field is taken as no device mode.
        if (::GlobalSize(pd.hDevMode) >= needed && mode->dmOrientation != DMORIENT_PORTRAIT)
            portrait = 0;
        ::GlobalUnlock(pd.hDevMode);
    }
    return portrait;
}

}  // namespace

void CTalDocument::OnPrintSetup()
{
    if (CTalDocumentApp* app = GetTalDocumentApp())
        app->RunPrintSetup();
    // The orientation is read back whether or not an application object ran the setup, so without
    // a printer both values below become 1 (portrait).
    const int32_t portrait = DefaultPrinterPortrait();
    GetProperties().SetPortrait(portrait);
    GetProperties().m_printOrientation = portrait;
}

void CTalDocument::ShowPropertiesSheet(int page)
{
    EndEdits(false);
    // EndEdits keeps typed text before the modal sheet takes over.
    CTalDocumentApp* app = GetTalDocumentApp();
    if (!app)
        return;
    CString caption;
    AfxLoadStringResource(IDS_DOCUMENT_PROPERTIES, caption);
    app->RunDocumentProperties(caption, AfxGetMainWnd(), *this, page);
}

void CTalDocument::OnDocumentProperties()
{
    ShowPropertiesSheet(-1);
}

void CTalDocument::OnReportProperties()
{
    // Page 3 of the sheet, counted from 0 (General).
    ShowPropertiesSheet(3);
}

void CTalDocument::OnWatermarkProperties()
{
    // Page 2 of the sheet.
    ShowPropertiesSheet(2);
}

// ---- Update handlers --------------------------------------------------------------

void CTalDocument::OnUpdateHasCurrentSection(CCmdUI* cmdUI)
{
    cmdUI->Enable(m_currentSection != nullptr);
}

void CTalDocument::OnUpdateRemoveSection(CCmdUI* cmdUI)
{
    cmdUI->Enable(CanRemoveCurrentSection());
}

bool CTalDocument::CanMoveCurrentSection(UINT id) const
{
    // The heading section has no parent, so no move command is enabled for it.
    CTalSection* parent = m_currentSection ? m_currentSection->PeekParent() : nullptr;
    if (!parent)
        return false;
    // Example: the parent has 3 sub-sections and the current one is at index 2; up and right are
    // enabled (2 > 0), down is not (2 < 2 fails). An index of -1 disables every move except left.
    const int index = parent->IndexOfSubSection(m_currentSection.Get());
    switch (id) {
    case ID_TAL_MOVE_SECTION_LEFT:
        // Left only needs the parent itself to have a parent.
        return parent->PeekParent() != nullptr;
    case ID_TAL_MOVE_SECTION_RIGHT:
    case ID_TAL_MOVE_SECTION_UP:
        return index > 0;
    case ID_TAL_MOVE_SECTION_DOWN:
        return index >= 0 && index < parent->GetSubSectionCount() - 1;
    default:
        return false;
    }
}

void CTalDocument::OnUpdateMoveSection(CCmdUI* cmdUI)
{
    // m_nID is the command being updated, so one handler serves all four move commands.
    cmdUI->Enable(CanMoveCurrentSection(cmdUI->m_nID));
}

bool CTalDocument::HandleSectionTreeKey(const CKWKeyRecord& key)
{
    // Only Ctrl alone; with Alt or Shift added, the key goes on to the tree.
    if (!key.ctrl || key.alt || key.shift)
        return false;
    UINT id = 0;
    switch (key.key) {
    case VK_LEFT:
        id = ID_TAL_MOVE_SECTION_LEFT;
        break;
    case VK_RIGHT:
        id = ID_TAL_MOVE_SECTION_RIGHT;
        break;
    case VK_UP:
        id = ID_TAL_MOVE_SECTION_UP;
        break;
    case VK_DOWN:
        id = ID_TAL_MOVE_SECTION_DOWN;
        break;
    default:
        return false;
    }
    // The key is the tree's even when the section cannot move that way: the
    // tree would otherwise take Ctrl+Left for its own collapse.
    if (CanMoveCurrentSection(id))
        OnMoveSection(id);
    return true;
}

void CTalDocument::OnUpdateExpandAll(CCmdUI* cmdUI)
{
    // Enabled as soon as the heading has any sub-section.
    cmdUI->Enable(GetProperties().GetHeadingSection()->GetSubSectionCount() > 0);
}

void CTalDocument::OnUpdateEditUndo(CCmdUI* cmdUI)
{
    CTalCommandHistory* history = GetCommandHistory();
    cmdUI->Enable(history && history->CanUndo());
    // The menu text follows the history even when the command is disabled.
    if (history)
        cmdUI->SetText(history->GetUndoText());
}

void CTalDocument::OnUpdateEditRedo(CCmdUI* cmdUI)
{
    // Changed text of an edit in progress would be lost to a replay.
    if (HasChangedEdit()) {
        cmdUI->Enable(FALSE);
        return;
    }
    CTalCommandHistory* history = GetCommandHistory();
    // Enabled only when the history exists and has a step to redo.
    cmdUI->Enable(history && history->CanRedo());
    if (history)
        cmdUI->SetText(history->GetRedoText());
}

void CTalDocument::OnUpdateFileSave(CCmdUI* cmdUI)
{
    // A title or label being typed is saved too (the save ends its edit).
    cmdUI->Enable(HoldsUnsavedWork());
}
