// The application's image gallery: the bar made on first use, its commands
// (open, show and hide, close folders, select all), the print preview that
// hides it for a while, and its selection for the report's commands.
#include "editor/TalApplication.h"

#include "editor/PictCollectBar.h"
#include "appwindows/KWFolderChooseDlg.h"
#include "framework/KWKeyRecord.h"
#include "model/TalPrefs.h"
#include "platform/classlib/CmdUI.h"
#include "platform/classlib/FrameWnd.h"

CPictCollectBar* CTalApplication::FindPictCollectBar() const
{
    // The bar's window goes with the main window; the object is then of no use.
    return m_pictCollectBar && ::IsWindow(m_pictCollectBar->GetSafeHwnd()) ? m_pictCollectBar : nullptr;
}

CPictCollectBar* CTalApplication::GetPictCollectBar()
{
    if (CPictCollectBar* bar = FindPictCollectBar())
        return bar;
    // Null when the main window is not a CFrameWnd or the bar cannot be made.
    return MakePictCollectBar(dynamic_cast<CFrameWnd*>(m_pMainWnd));
}

void CTalApplication::RestorePictCollectBar(CFrameWnd* frame)
{
    // Only when no live bar exists and a stored state is there; otherwise the bar waits for first
    // use.
    if (FindPictCollectBar() || !CPictCollectBar::HasStoredState())
        return;
    // The main window is made before the settings are read; the gallery's
    // place in them is the one it takes where the stored layout has none.
    LoadSettings();
    MakePictCollectBar(frame);
}

CPictCollectBar* CTalApplication::MakePictCollectBar(CFrameWnd* frame)
{
    // Any earlier object is freed first, including one whose window has already gone. On failure
    // m_pictCollectBar stays null.
    ReleasePictCollectBar();
    if (!frame)
        return nullptr;
    auto* bar = new CPictCollectBar;
    if (!bar->CreatePictCollectBar(frame, *m_prefs)) {
        delete bar;
        return nullptr;
    }
    m_pictCollectBar = bar;
    return bar;
}

void CTalApplication::ReleasePictCollectBar()
{
    if (m_pictCollectBar && ::IsWindow(m_pictCollectBar->GetSafeHwnd()))
        m_pictCollectBar->DestroyWindow();
    // The object is deleted after its window is destroyed, and the pointer is cleared so that
    // FindPictCollectBar reports no bar.
    delete m_pictCollectBar;
    m_pictCollectBar = nullptr;
}

bool CTalApplication::ChooseGalleryFolder(CString& folder)
{
    // The chooser starts at the last added folder. OnAddGalleryFolder stores the new one, not this
    // method.
    CKWFolderChooseDlg dialog(m_prefs->GetAddFolderPath(), m_pMainWnd);
    if (dialog.DoModal() != IDOK)
        return false;
    folder = dialog.GetPathRef();
    return true;
}

int CTalApplication::GetSelectedGalleryImageCount()
{
    CPictCollectBar* bar = FindPictCollectBar();
    return bar ? bar->GetSelectedImageCount() : 0;
}

bool CTalApplication::GetSelectedGalleryFiles(std::vector<CString>& files)
{
    CPictCollectBar* bar = FindPictCollectBar();
    return bar && bar->GetSelectedImageFiles(files);
}

void CTalApplication::PrintPreviewHook(CFrameWnd*, bool ending)
{
    CPictCollectBar* bar = FindPictCollectBar();
    if (!bar)
        return;
    if (!ending) {
        // The visibility is recorded at the start of the preview. At the end the bar is shown
        // again only if it was visible, and the flag is reset. Without a bar, neither step
        // happens.
        m_galleryWasVisible = bar->IsBarVisible() ? 1 : 0;
        bar->HideBar();
    } else if (m_galleryWasVisible) {
        m_galleryWasVisible = 0;
        bar->ShowBar();
    }
}

void CTalApplication::OnAddGalleryFolder()
{
    CString folder;
    if (!ChooseGalleryFolder(folder))
        return;
    CPictCollectBar* bar = GetPictCollectBar();
    if (!bar)
        return;
    // The modifier keys are read after the folder dialog has closed. Shift asks for subfolders;
    // Ctrl passes false as AddFolder's fourth flag.
    const bool subfolders = EitherKeyDown(VK_LSHIFT, VK_RSHIFT);
    const bool again = EitherKeyDown(VK_LCONTROL, VK_RCONTROL);
    if (!folder.IsEmpty()) {
        m_prefs->SetAddFolderPath(folder);
        bool reported = false;
        bar->AddFolder(folder, reported, true, !again, subfolders);
    }
    // Also runs when nothing was added, so a hidden gallery that already holds folders is shown.
    if (!bar->IsBarVisible() && bar->GetFolderCount() > 0)
        bar->ShowBar();
}

void CTalApplication::OnToggleGallery()
{
    CPictCollectBar* bar = FindPictCollectBar();
    // An empty gallery is not toggled, matching its disabled menu state.
    if (!bar || bar->GetFolderCount() == 0)
        return;
    if (bar->IsBarVisible())
        bar->HideBar();
    else
        bar->ShowBar();
}

void CTalApplication::OnUpdateToggleGallery(CCmdUI* pCmdUI)
{
    CPictCollectBar* bar = FindPictCollectBar();
    const bool hasFolders = bar && bar->GetFolderCount() > 0;
    pCmdUI->Enable(hasFolders);
    pCmdUI->SetCheck(hasFolders && bar->IsBarVisible());
}

void CTalApplication::OnCloseGalleryFolder()
{
    CPictCollectBar* bar = FindPictCollectBar();
    if (!bar)
        return;
    bar->CloseCurrentFolder();
    // Closing the last folder hides the bar.
    if (bar->GetFolderCount() == 0)
        bar->HideBar();
}

void CTalApplication::OnCloseAllGalleryFolders()
{
    if (CPictCollectBar* bar = FindPictCollectBar())
        bar->CloseAllFolders();
}

void CTalApplication::OnUpdateGalleryCommand(CCmdUI* pCmdUI)
{
    CPictCollectBar* bar = FindPictCollectBar();
    pCmdUI->Enable(bar && bar->IsBarVisible() && bar->GetFolderCount() > 0);
}

void CTalApplication::OnGallerySelectAll()
{
    CPictCollectBar* bar = FindPictCollectBar();
    // Same conditions as OnUpdateGallerySelectAll, so the command does nothing when that handler
    // would disable it.
    if (bar && bar->IsBarVisible() && bar->GetFolderCount() > 0 && bar->GetView().GetItemCount() > 0)
        bar->GetView().SelectAll();
}

void CTalApplication::OnUpdateGallerySelectAll(CCmdUI* pCmdUI)
{
    CPictCollectBar* bar = FindPictCollectBar();
    pCmdUI->Enable(bar && bar->IsBarVisible() && bar->GetFolderCount() > 0 && bar->GetView().GetItemCount() > 0);
}
