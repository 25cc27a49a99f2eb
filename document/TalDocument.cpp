/*
 * Document that runs the section tree, its images and its text, receiving menu and toolbar
 * commands through the message map below. Each instance gets a number from a counter shared by all
 * documents. Saving and closing first end any open edit, and undo and redo go through the
 * commander and then mark the document modified and lay the text out again. The document can keep
 * a file open for reading, and on destruction it hands the font pickers back to the application's
 * font list before its own list goes.
 */
#include "document/TalDocument.h"

#include "controls/KWFontLists.h"
#include "framework/KWSystemInfo.h"
#include "model/TalCommandHistory.h"
#include "model/TalCommander.h"
#include "document/TalDocumentApp.h"
#include "document/TalDocumentViews.h"
#include "document/TalPrintIFace.h"
#include "document/TalSectionTree.h"
#include "platform/classlib/WinApp.h"

// IMPLEMENT_DYNCREATE lets the framework create the document from its runtime class. In the map
// below, each ON_COMMAND_RANGE or ON_UPDATE_COMMAND_UI_RANGE sends every id from the first to the
// last to one handler, which receives the id and must tell the commands apart, so those ids have
// to stay contiguous. The font-name box reaches OnFontName both as a command and on CBN_SELENDOK,
// and reaches OnFontNameCancel on CBN_SELENDCANCEL.
IMPLEMENT_DYNCREATE(CTalDocument, CKWDocument)

BEGIN_MESSAGE_MAP(CTalDocument, CKWDocument)
    // Files and the document.
    ON_COMMAND(ID_TAL_SAVE_AS_TEMPLATE, SaveAsTemplate)
    ON_COMMAND(ID_TAL_SAVE_AS_ARCHIVE, OnSaveAsArchive)
    ON_COMMAND_RANGE(ID_TAL_GENERATE_PDF, ID_TAL_GENERATE_PPT, OnGenerateReport)
    ON_UPDATE_COMMAND_UI(ID_TAL_FILE_SAVE, OnUpdateFileSave)
    ON_COMMAND(ID_TAL_SAVE_AS, OnSaveAs)
    ON_COMMAND(ID_TAL_PRINT_SETUP, OnPrintSetup)
    ON_COMMAND(ID_TAL_DOCUMENT_PROPERTIES, OnDocumentProperties)
    ON_COMMAND(ID_TAL_REPORT_PROPERTIES, OnReportProperties)
    ON_COMMAND(ID_TAL_WATERMARK_PROPERTIES, OnWatermarkProperties)
    // Sections.
    ON_COMMAND(ID_TAL_ADD_SECTION, OnAddSection)
    ON_COMMAND(ID_TAL_ADD_SUBSECTION, OnAddSubSection)
    ON_COMMAND(ID_TAL_REMOVE_SECTION, OnRemoveSection)
    ON_COMMAND_RANGE(ID_TAL_MOVE_SECTION_LEFT, ID_TAL_MOVE_SECTION_DOWN, OnMoveSection)
    ON_COMMAND(ID_TAL_EXPAND_ALL, OnExpandAll)
    ON_COMMAND(ID_TAL_RENAME, OnRename)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TAL_ADD_SECTION, ID_TAL_ADD_SUBSECTION, OnUpdateHasCurrentSection)
    ON_UPDATE_COMMAND_UI(ID_TAL_RENAME, OnUpdateHasCurrentSection)
    ON_UPDATE_COMMAND_UI(ID_TAL_REMOVE_SECTION, OnUpdateRemoveSection)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TAL_MOVE_SECTION_LEFT, ID_TAL_MOVE_SECTION_DOWN, OnUpdateMoveSection)
    ON_UPDATE_COMMAND_UI(ID_TAL_EXPAND_ALL, OnUpdateExpandAll)
    // Edit.
    ON_COMMAND(ID_TAL_EDIT_UNDO, OnEditUndo)
    ON_COMMAND(ID_TAL_EDIT_REDO, OnEditRedo)
    ON_UPDATE_COMMAND_UI(ID_TAL_EDIT_UNDO, OnUpdateEditUndo)
    ON_UPDATE_COMMAND_UI(ID_TAL_EDIT_REDO, OnUpdateEditRedo)
    ON_COMMAND(ID_TAL_EDIT_CUT, OnEditCut)
    ON_COMMAND(ID_TAL_EDIT_COPY, OnEditCopy)
    ON_COMMAND(ID_TAL_EDIT_PASTE, OnEditPaste)
    ON_COMMAND(ID_TAL_PASTE_AS_SUBSECTION, OnPasteAsSubsection)
    ON_COMMAND(ID_TAL_DELETE_SELECTED, OnDeleteSelected)
    ON_COMMAND(ID_TAL_EDIT_SELECT_ALL, OnSelectAll)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TAL_EDIT_COPY, ID_TAL_EDIT_CUT, OnUpdateEditCutCopy)
    ON_UPDATE_COMMAND_UI(ID_TAL_EDIT_PASTE, OnUpdateEditPaste)
    ON_UPDATE_COMMAND_UI(ID_TAL_PASTE_AS_SUBSECTION, OnUpdatePasteAsSubsection)
    ON_UPDATE_COMMAND_UI(ID_TAL_DELETE_SELECTED, OnUpdateDeleteSelected)
    ON_UPDATE_COMMAND_UI(ID_TAL_EDIT_SELECT_ALL, OnUpdateSelectAll)
    // Pictures.
    ON_COMMAND(ID_TAL_ADD_IMAGE, OnAddImage)
    ON_COMMAND(ID_TAL_REMOVE_IMAGE, OnRemoveImage)
    ON_COMMAND(ID_TAL_CONVERT_TO_GRAYSCALE, OnConvertToGrayscale)
    ON_COMMAND(ID_TAL_ROTATE_LEFT, OnRotateLeft)
    ON_COMMAND(ID_TAL_ROTATE_RIGHT, OnRotateRight)
    ON_COMMAND(ID_TAL_USE_DESCRIPTION, OnUseDescription)
    ON_COMMAND(ID_TAL_SHOW_IN_REPORT, OnShowInReport)
    ON_COMMAND(ID_TAL_TURN_TO_NEW_PAGE, OnTurnToNewPage)
    ON_COMMAND(ID_TAL_GRAYSCALE_BY_DEFAULT, OnGrayscaleByDefault)
    ON_COMMAND(ID_TAL_USE_DESCRIPTION_BY_DEFAULT, OnUseDescriptionByDefault)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TAL_ADD_IMAGE, ID_TAL_TURN_TO_NEW_PAGE, OnUpdatePictureCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TAL_GRAYSCALE_BY_DEFAULT, ID_TAL_USE_DESCRIPTION_BY_DEFAULT,
                               OnUpdatePictureCommand)
    ON_COMMAND_RANGE(ID_TAL_GO_TO_FIRST_IMAGE, ID_TAL_GO_TO_LAST_IMAGE, OnGoToImage)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TAL_GO_TO_FIRST_IMAGE, ID_TAL_GO_TO_LAST_IMAGE, OnUpdateGoToImage)
    ON_COMMAND(ID_TAL_PREVIEW_IMAGE, OnPreviewImage)
    ON_COMMAND(ID_TAL_THUMBNAILS, OnThumbnails)
    ON_UPDATE_COMMAND_UI(ID_TAL_PREVIEW_IMAGE, OnUpdatePreviewImage)
    ON_UPDATE_COMMAND_UI(ID_TAL_THUMBNAILS, OnUpdateThumbnails)
    ON_COMMAND(ID_TAL_COPY_IMAGES, OnCopyImages)
    ON_COMMAND(ID_TAL_ADD_IMAGES_TO_DOCUMENT, OnAddImagesToDocument)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TAL_COPY_IMAGES, ID_TAL_ADD_IMAGES_TO_DOCUMENT, OnUpdateGallerySelection)
    // Text formats.
    ON_COMMAND_RANGE(ID_TAL_BOLD, ID_TAL_UNDERLINE, OnTextStyle)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TAL_BOLD, ID_TAL_UNDERLINE, OnUpdateTextStyle)
    ON_COMMAND_RANGE(ID_TAL_ALIGN_LEFT, ID_TAL_ALIGN_RIGHT, OnTextAlign)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TAL_ALIGN_LEFT, ID_TAL_ALIGN_RIGHT, OnUpdateTextAlign)
    ON_COMMAND_RANGE(ID_TAL_FONT_BIGGER, ID_TAL_FONT_SMALLER, OnFontStep)
    ON_COMMAND(ID_TAL_TEXT_COLOR, OnTextColor)
    ON_UPDATE_COMMAND_UI(ID_TAL_TEXT_COLOR, OnUpdateTextColor)
    ON_COMMAND(ID_TAL_TEXT_BACKGROUND_COLOR, OnTextBackgroundColor)
    ON_COMMAND(ID_TAL_FONT_NAME, OnFontName)
    ON_CONTROL(CBN_SELENDOK, ID_TAL_FONT_NAME, OnFontName)
    ON_CONTROL(CBN_SELENDCANCEL, ID_TAL_FONT_NAME, OnFontNameCancel)
    ON_UPDATE_COMMAND_UI(ID_TAL_FONT_NAME, OnUpdateFontName)
    ON_COMMAND(ID_TAL_FONT_NAME_MENU, OnFontNameMenu)
    ON_COMMAND(ID_TAL_FONT_SIZE_MENU, OnFontSizeMenu)
    ON_COMMAND(ID_TAL_FONT_SIZE, OnFontSize)
    ON_CONTROL(CBN_SELENDOK, ID_TAL_FONT_SIZE, OnFontSize)
    ON_UPDATE_COMMAND_UI(ID_TAL_FONT_SIZE, OnUpdateFontSize)
    ON_UPDATE_COMMAND_UI(ID_TAL_FONT_SIZE_MENU, OnUpdateFontSize)
    ON_COMMAND(ID_TAL_SELECT_ALL_TEXT, OnSelectAllText)
    ON_UPDATE_COMMAND_UI(ID_TAL_SELECT_ALL_TEXT, OnUpdateSelectAllText)
    ON_COMMAND(ID_TAL_TEXT_PROPERTIES, OnTextProperties)
END_MESSAGE_MAP()

namespace {

// A4, when the application has no default page size.
const int32_t kDefaultPageWidth = 2100;
// Page sizes are kept in tenths: GetDefaultPageSize scales by 0.1, so 2100 by 2970 comes out as
// 210 by 297, which is A4 in millimetres.
const int32_t kDefaultPageHeight = 2970;

}  // namespace

CTalDocument::CTalDocument()
{
    // The counter is shared by every document, so the first one gets 1 and no number repeats
    // within a run until the 32-bit value wraps.
    static uint32_t s_lastDocumentId = 0;
    m_documentId = ++s_lastDocumentId;
}

// The font pickers are switched back first, while this document's font table still exists.
CTalDocument::~CTalDocument()
{
    // The font pickers must not keep this document's font list.
    if (GetCurrentFontList() == &GetProperties().GetFontTable())
        SetCurrentFontLists(nullptr, GetApplicationFontList());
    ClearPages();
    m_currentSection.Release();
    m_pendingSection.Release();
    m_file.Close();
    // The wizard's document is the application's; only the pointer goes.
    if (CTalDocumentApp* app = GetTalDocumentApp())
        app->ClearWizardDocument();
}

// Any existing print interface is deleted first, so the document holds at most one.
void CTalDocument::CreatePrintIFace()
{
    DeletePrintIFace();
    m_printIFace = new CTalPrintIFace(this);
}

BOOL CTalDocument::IsModified()
{
    // Only the stored flag; an edit still open in the tree or title is counted by HoldsUnsavedWork
    // instead.
    return m_bModified;
}

BOOL CTalDocument::HoldsUnsavedWork()
{
    return IsModified() || HasChangedEdit();
}

bool CTalDocument::HasChangedEdit() const
{
    const bool changedLabel = IsTreeEditingLabel() && GetTree()->IsLabelModified();
    // True only for an edit that is both open and changed, in the tree label or in the frame's
    // title; without a frame only the tree counts.
    return changedLabel || (m_frame && m_frame->IsEditingTitle() && m_frame->IsTitleModified());
}

BOOL CTalDocument::SaveModified()
{
    // Open edits are ended before the base class decides whether to ask about saving.
    EndEdits(false);
    return CKWDocument::SaveModified();
}

BOOL CTalDocument::DoFileSave()
{
    // Open edits are ended before the base class writes the file.
    EndEdits(false);
    return CKWDocument::DoFileSave();
}

BOOL CTalDocument::NewModifiedDocument()
{
    // Calls COleServerDoc's OnNewDocument, not CKWDocument's; on failure it returns FALSE and the
    // flag is left alone.
    if (!COleServerDoc::OnNewDocument())
        return FALSE;
    // A new document starts as modified, so it counts as unsaved work from the start.
    SetModifiedFlag(TRUE);
    return TRUE;
}

void CTalDocument::UpdateDefaultFont()
{
    if (m_frame)
        m_frame->UpdateDefaultFont();
}

void CTalDocument::RefreshTemplatesWnd()
{
    if (m_frame)
        m_frame->RefreshTemplatesWnd();
}

void CTalDocument::ReloadSectionImages()
{
    // Images reload only when there is both a frame and a current section; otherwise nothing
    // happens.
    if (m_frame && m_currentSection)
        m_frame->LoadSectionImages();
}

bool CTalDocument::GetDefaultPageSize(double& width, double& height)
{
    int32_t pageWidth = 0, pageHeight = 0;
    CTalDocumentApp* app = GetTalDocumentApp();
    if (app)
        app->GetDefaultPageSize(pageWidth, pageHeight);
    // A zero width or height from the application, or no application at all, falls back to A4. The
    // fallback is written back when an application exists, so later calls read it from there; the
    // result is then 210.0 by 297.0 and the method always returns true.
    if (pageWidth == 0 || pageHeight == 0) {
        pageWidth = kDefaultPageWidth;
        pageHeight = kDefaultPageHeight;
        if (app)
            app->SetDefaultPageSize(pageWidth, pageHeight);
    }
    width = pageWidth * 0.1;
    height = pageHeight * 0.1;
    return true;
}

void CTalDocument::OnTreeSelChanged(HTREEITEM item)
{
    CTalSectionTree* tree = GetTree();
    CTalSection* section = SectionOfItem(tree, item);
    // A tree item with no section leaves the current section and the views as they were.
    if (!section)
        return;
    // The frame is used without a null check here. Any image title edit ends before the current
    // section changes, and then the images, the templates and the text are loaded for the new
    // section before focus goes back to the tree.
    m_frame->EndImageTitleEdit(false);
    m_currentSection = section;
    m_frame->LoadSectionImages();
    m_frame->UpdateTemplatesForSection(section);
    m_frame->LoadSectionText(section);
    tree->SetFocus();
}

void CTalDocument::OnEditUndo()
{
    CTalCommandHistory* history = GetCommandHistory();
    // With no history or nothing to undo, nothing happens, and no open edit is ended.
    if (!history || !history->CanUndo())
        return;
    EndLabelAndTitleEdits();
    CWaitCursor wait;
    GetCommander().Undo();
    // The document is marked modified even when the undo returns it to its saved state; the text
    // is then laid out again and its range restored.
    SetModifiedFlag(TRUE);
    OnTextLayoutChanged();
    RestoreTextRange();
}

void CTalDocument::OnEditRedo()
{
    CTalCommandHistory* history = GetCommandHistory();
    // Mirrors OnEditUndo: nothing happens when there is nothing to redo, and any redo marks the
    // document modified.
    if (!history || !history->CanRedo())
        return;
    EndLabelAndTitleEdits();
    CWaitCursor wait;
    GetCommander().Redo();
    SetModifiedFlag(TRUE);
    OnTextLayoutChanged();
    RestoreTextRange();
}

void CTalDocument::OpenWrittenFile(const wchar_t* path)
{
    OpenWithShell(path);
}

void CTalDocument::HoldFile(const wchar_t* path)
{
    // Any file held before is closed first, so the document keeps at most one open.
    if (m_file.IsOpen())
        m_file.Close();
    m_heldPath = path;
    // The path is recorded even when it is null or empty, but a file is opened for reading only
    // when the path has at least one character.
    if (path && *path)
        m_file.Open(path, CKWFile::kRead);
}

void CTalDocument::ShowMessage(const wchar_t* text)
{
    // A modal box with one OK button and an exclamation icon.
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}
