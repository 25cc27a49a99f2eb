// The application's commands that belong to no report: new reports from a
// template, the tool bars, closing windows, the preferences, print setup,
// the About box and the product's web pages; and its services to the
// report: the "Open Image" dialog and the default author and company.
#include "editor/TalApplication.h"

#include "controls/KWFontComboBox.h"
#include "controls/KWFontLists.h"
#include "controls/KWMessageBox.h"
#include "controls/KWToolBarManager.h"
#include "docking/toolbars/QMXPToolBar.h"
#include "editor/TalDocFrame.h"
#include "editor/TalDocManager.h"
#include "editor/TalEggs.h"
#include "appwindows/KWAboutDialog.h"
#include "appwindows/KWAccessors.h"
#include "appwindows/KWImportFileDialog.h"
#include "appwindows/KWView.h"
#include "framework/KWFileFilter.h"
#include "model/TalPrefDlg.h"
#include "model/TalPrefs.h"
#include "document/TalDocument.h"
#include "platform/classlib/CmdUI.h"
#include "platform/classlib/DocTemplate.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/MessageMap.h"
#include "platform/classlib/StringResource.h"
#include "platform/classlib/UserWait.h"
#include "resources/Editor.h"
#include "resources/FrameworkDialogs.h"
#include "resources/Strings.h"

namespace {

enum : UINT {
    kNewFromTemplate = 32775,
    kWizard = 32789,
    kOpenPictureFolder = 32824,
    kPreferences = 32825,
    kToggleGallery = 32829,
    kCloseWindow = 32830,
    kCloseAll = 32831,
    kAddGalleryFolder = 32856,
    kCloseAllGalleryFolders = 32857,
    kCloseGalleryFolder = 32864,
    kGallerySelectAll = 32861,
    kToggleFormatToolBar = 32784,
    kToggleMainToolBar = 32787,
    kToggleTreeToolBar = 32788,
    kCustomizeToolBars = 32790,
    kToggleStatusBar = 32791,
    kPrintSetup = 57606,
    kAbout = 57664,
    kExit = 57665,
    kProductWebSite = 2525,
    kLatestUpdate = 2527,
};

// The About box's colours.
constexpr COLORREF kAboutCreditsColor = 0x8CB085;
constexpr COLORREF kAboutTextColor = 0xFFFFFF;
const wchar_t kUpdatePage[] = L"www.kestrelworks.example/ostratallier/update/";

// Maps a tool-bar toggle command to the id of the bar it shows or hides. Any other command,
// including the ids inside the range that are not toggles, gives 0, and that 0 is then handed to
// the tool-bar manager as it stands.
UINT ToolBarOfCommand(UINT command)
{
    switch (command) {
    case kToggleMainToolBar:
        return 59952;
    case kToggleTreeToolBar:
        return 59953;
    case kToggleFormatToolBar:
        return 59954;
    default:
        return 0;
    }
}

// The folder of a chosen file: the text before its last backslash.
CString FolderOf(const CString& path)
{
    // Example: "D:\Rep\a.otn" gives "D:\Rep", with no trailing backslash. A path without any
    // backslash gives an empty string.
    const int slash = path.ReverseFind(L'\\');
    return slash >= 0 ? path.Left(slash) : CString();
}

}  // namespace

// Each entry pairs a command with its handler. The two range entries send every id from 32784 to
// 32788 to a single handler that receives the id. That includes 32785 and 32786, for which
// ToolBarOfCommand gives 0.
BEGIN_MESSAGE_MAP(CTalApplication, CKWBaseApplication)
    ON_COMMAND(kNewFromTemplate, OnFileNewFromTemplate)
    ON_UPDATE_COMMAND_UI(kNewFromTemplate, OnUpdateAlwaysEnabled)
    ON_COMMAND(kWizard, OnWizard)
    ON_UPDATE_COMMAND_UI(kWizard, OnUpdateAlwaysEnabled)
    ON_COMMAND(kOpenPictureFolder, OnOpenPictureFolder)
    ON_UPDATE_COMMAND_UI(kOpenPictureFolder, OnUpdateAlwaysEnabled)
    ON_COMMAND(kPreferences, OnPreferences)
    ON_UPDATE_COMMAND_UI(kPreferences, OnUpdateAlwaysEnabled)
    ON_COMMAND(kToggleGallery, OnToggleGallery)
    ON_UPDATE_COMMAND_UI(kToggleGallery, OnUpdateToggleGallery)
    ON_COMMAND(kCloseWindow, OnCloseWindow)
    ON_UPDATE_COMMAND_UI(kCloseWindow, OnUpdateCloseWindow)
    ON_COMMAND(kCloseAll, OnCloseAll)
    ON_UPDATE_COMMAND_UI(kCloseAll, OnUpdateCloseAll)
    ON_COMMAND(kAddGalleryFolder, OnAddGalleryFolder)
    ON_UPDATE_COMMAND_UI(kAddGalleryFolder, OnUpdateAlwaysEnabled)
    ON_COMMAND(kCloseAllGalleryFolders, OnCloseAllGalleryFolders)
    ON_UPDATE_COMMAND_UI(kCloseAllGalleryFolders, OnUpdateGalleryCommand)
    ON_COMMAND(kCloseGalleryFolder, OnCloseGalleryFolder)
    ON_UPDATE_COMMAND_UI(kCloseGalleryFolder, OnUpdateGalleryCommand)
    ON_COMMAND(kGallerySelectAll, OnGallerySelectAll)
    ON_UPDATE_COMMAND_UI(kGallerySelectAll, OnUpdateGallerySelectAll)
    ON_COMMAND_RANGE(kToggleFormatToolBar, kToggleTreeToolBar, OnToggleToolBar)
    ON_UPDATE_COMMAND_UI_RANGE(kToggleFormatToolBar, kToggleTreeToolBar, OnUpdateToggleToolBar)
    ON_COMMAND(kCustomizeToolBars, OnCustomizeToolBars)
    ON_COMMAND(kToggleStatusBar, OnToggleStatusBar)
    ON_UPDATE_COMMAND_UI(kToggleStatusBar, OnUpdateToggleStatusBar)
    ON_UPDATE_COMMAND_UI(kCustomizeToolBars, OnUpdateAlwaysEnabled)
    ON_COMMAND(kPrintSetup, OnPrintSetup)
    ON_COMMAND(kAbout, OnAbout)
    ON_COMMAND(kProductWebSite, OnProductWebSite)
    ON_UPDATE_COMMAND_UI(kProductWebSite, OnUpdateAlwaysEnabled)
    ON_COMMAND(kLatestUpdate, OnLatestUpdate)
    ON_UPDATE_COMMAND_UI(kLatestUpdate, OnUpdateAlwaysEnabled)
    ON_COMMAND(kExit, OnAppExit)
END_MESSAGE_MAP()

void CTalApplication::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CTalApplication::OnFileNewFromTemplate()
{
    // The chooser opens at the preferences' templates folder.
    CKWImportFileDialog dialog(GetFormatList(), kKWFormatReportTemplate, 0, nullptr, false, nullptr, false);
    dialog.SetInitialDir(m_prefs->GetTemplatesFolder());
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    // The chosen file is handed on only when the document manager is a CTalDocManager. The folder
    // below is stored in either case.
    if (auto* manager = dynamic_cast<CTalDocManager*>(m_pDocManager))
        manager->OpenTemplateFile(path);
    // The templates folder is kept with a trailing backslash. "D:\Rep\a.otn" becomes "D:\Rep" and
    // then "D:\Rep\". A path with no backslash gives an empty folder, which is stored as "\".
    CString folder = FolderOf(path);
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] != L'\\')
        folder += L'\\';
    m_prefs->SetTemplatesFolder(folder);
}

void CTalApplication::OnWizard()
{
    NewReportWithWizard();
}

void CTalApplication::OnOpenPictureFolder()
{
    KWMessageBox(L"CTalApplication::OnOpenPictureFolder");
}

void CTalApplication::OnPreferences()
{
    // The setting is read before the dialog so that a change made in it can be detected
    // afterwards.
    const bool wysiwyg = m_prefs->GetWysiwygFonts();
    CTalPrefDlg dialog(*m_prefs, GetFormatList(), m_pMainWnd);
    dialog.DoModal();
    // Runs after every close of the dialog, whether OK or Cancel. The font lists are rebuilt only
    // when the WYSIWYG setting actually changed.
    CKWFontNameComboBox::SetOwnFaceNames(m_prefs->GetWysiwygFonts());
    if (m_prefs->GetWysiwygFonts() != wysiwyg)
        UpdateFontLists(false);
}

void CTalApplication::OnCloseWindow()
{
    CKWView* view = KWGetActiveView();
    // Closing goes through WM_CLOSE to the active view's frame, so the frame's own close handling
    // runs. Nothing happens when there is no active view or it has no parent frame.
    if (CFrameWnd* frame = view ? view->GetParentFrame() : nullptr)
        frame->SendMessage(WM_CLOSE);
}

void CTalApplication::OnUpdateCloseWindow(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(KWGetActiveView() != nullptr);
}

void CTalApplication::OnCloseAll()
{
    // Asked for while another step waits on the user (a command posted by
    // another program), the close would free what that step goes on with.
    if (!m_pDocManager || CUserWait::Blocks())
        return;
    // Every open document of every template is asked CanCloseFrame against the active frame before
    // anything closes. The first refusal ends the command with no document closed.
    CFrameWnd* frame = KWGetActiveFrame();
    for (POSITION templates = m_pDocManager->GetFirstDocTemplatePosition(); templates;) {
        CDocTemplate* docTemplate = m_pDocManager->GetNextDocTemplate(templates);
        for (POSITION documents = docTemplate->GetFirstDocPosition(); documents;) {
            CDocument* document = docTemplate->GetNextDoc(documents);
            if (!document->CanCloseFrame(frame))
                return;
        }
    }
    // FALSE: the documents are closed without ending the session.
    m_pDocManager->CloseAllDocuments(FALSE);
}

void CTalApplication::OnUpdateCloseAll(CCmdUI* pCmdUI)
{
    // Disabled without a document manager or when no document is open.
    pCmdUI->Enable(m_pDocManager && m_pDocManager->GetOpenDocumentCount() > 0);
}

void CTalApplication::OnToggleToolBar(UINT id)
{
    // The bar is toggled by the id that ToolBarOfCommand derives from the command.
    m_toolBarManager.ToggleToolBar(ToolBarOfCommand(id));
}

void CTalApplication::OnUpdateToggleToolBar(CCmdUI* pCmdUI)
{
    // Disabled when the manager has no bar of that id. Checked only when IsVisible returns exactly
    // 1.
    CQMXPToolBar* bar = m_toolBarManager.FindToolBar(ToolBarOfCommand(pCmdUI->m_nID));
    pCmdUI->Enable(bar != nullptr);
    pCmdUI->SetCheck(bar && bar->IsVisible() == 1);
}

void CTalApplication::OnCustomizeToolBars()
{
    ShowCustomizeSheet();
}

void CTalApplication::OnToggleStatusBar()
{
    ToggleStatusBar();
}

void CTalApplication::OnUpdateToggleStatusBar(CCmdUI* pCmdUI)
{
    // Enabled only when a status bar exists. The check follows its visibility.
    pCmdUI->Enable(GetStatusBar() != nullptr);
    pCmdUI->SetCheck(IsStatusBarVisible());
}

void CTalApplication::OnPrintSetup()
{
    RunPrintSetup();
}

void CTalApplication::OnAbout()
{
    // The About box's colours are set in globals before the dialog is made.
    g_KWAboutCreditsColor = kAboutCreditsColor;
    g_KWAboutTextColor = kAboutTextColor;
    CKWAboutDialog dialog(IDD_KW_ABOUT, m_pMainWnd);
    // The two links of the About box, product and maker, each take their text and target from
    // string resources.
    AfxLoadStringResource(IDS_PRODUCT_NAME, dialog.m_firstLinkText);
    AfxLoadStringResource(IDS_PRODUCT_WEB, dialog.m_firstLinkTarget);
    AfxLoadStringResource(IDS_MAKER_NAME, dialog.m_secondLinkText);
    AfxLoadStringResource(IDS_MAKER_WEB, dialog.m_secondLinkTarget);
    dialog.SetOwnedObject(new CTalEggs);
    dialog.DoModal();
}

void CTalApplication::OnProductWebSite()
{
    CString page;
    AfxLoadStringResource(IDS_PRODUCT_WEB, page);
    // The product page comes from the same string resource as the About box's first link.
    OpenLink(page);
}

void CTalApplication::OnLatestUpdate()
{
    OpenLink(kUpdatePage);
}

void CTalApplication::OnAppExit()
{
    // Exit asks the main window to close through WM_CLOSE rather than ending the program here.
    // Without a main window the command does nothing.
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

bool CTalApplication::ChooseImageFiles(std::vector<CString>& files)
{
    CString title;
    AfxLoadStringResource(IDS_TAL_OPEN_IMAGE, title);
    // The dialog is given the image kinds and the title loaded from resources.
    CKWImportFileDialog dialog(GetFormatList(), CTalApplication::kImageKinds, 0, nullptr, true, title, true);
    dialog.SetInitialDir(m_prefs->GetAddPicturePath());
    if (dialog.DoModal() != IDOK)
        return false;
    dialog.GetSelectedFiles(files);
    // Only the first chosen file's folder is remembered, with no trailing backslash, unlike the
    // templates folder. Choosing "E:\Pics\a.png" stores "E:\Pics". True is returned on OK even
    // when no files came back.
    if (!files.empty())
        m_prefs->SetAddPicturePath(FolderOf(files.front()));
    return true;
}

void CTalApplication::RefreshTemplateWindows()
{
    if (!m_pDocManager)
        return;
    // Every document of every template is visited. Only report documents that have a frame are
    // refreshed, and other documents are skipped.
    for (POSITION templates = m_pDocManager->GetFirstDocTemplatePosition(); templates;) {
        CDocTemplate* docTemplate = m_pDocManager->GetNextDocTemplate(templates);
        for (POSITION documents = docTemplate->GetFirstDocPosition(); documents;) {
            auto* report = dynamic_cast<CTalDocument*>(docTemplate->GetNextDoc(documents));
            if (report && report->GetFrame())
                report->GetFrame()->RefreshTemplatesWnd();
        }
    }
}
