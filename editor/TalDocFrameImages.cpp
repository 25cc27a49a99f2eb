// The report window's image panel as the document reaches it.
#include "editor/TalControlsWnd.h"
#include "editor/TalDocFrame.h"
#include "model/TalSection.h"
#include "document/TalDocument.h"

#include <algorithm>

namespace {

// The current section's pictures, or an empty list when there is no document or the document has
// no current section; it is fetched anew on each call, so it reflects the section at the moment of
// the call.
CTalPictureList CurrentPictures(CTalDocument* document)
{
    CKWRefPtr<CTalSection> section = document ? document->GetCurrentSection() : CKWRefPtr<CTalSection>();
    return section ? section->GetPictures() : CTalPictureList();
}

}  // namespace

// This and each method below only pass the call on to the image panel; without one they do
// nothing, and the queries return false, -1 or an empty list.
void CTalDocFrame::EndImageTitleEdit(bool cancel)
{
    if (m_imagePanel)
        m_imagePanel->EndTitleEdit(cancel);
}

void CTalDocFrame::LookAgainAtPictures()
{
    if (m_imagePanel)
        m_imagePanel->LookAgain();
}

void CTalDocFrame::ShowChangesSeen(const std::map<uint32_t, KWFileStamp>& changes, bool active)
{
    if (m_imagePanel)
        m_imagePanel->ShowChangesSeen(changes, active);
}

void CTalDocFrame::LoadSectionImages()
{
    // The panel is given the whole picture list of the section that is current now, not a list
    // kept by the frame.
    if (m_imagePanel)
        m_imagePanel->LoadSectionImages(CurrentPictures(m_document));
}

void CTalDocFrame::SelectImages(const CTalPositionList& positions)
{
    if (m_imagePanel)
        m_imagePanel->SelectImages(positions);
}

void CTalDocFrame::UpdateImages(const CTalPositionList& positions)
{
    // The panel gets the section's full list with the positions to renew, so positions index into
    // that list.
    if (m_imagePanel)
        m_imagePanel->UpdateImages(CurrentPictures(m_document), positions);
}

void CTalDocFrame::UpdateImageTitle(int position, const CString& title, bool startEdit)
{
    if (m_imagePanel)
        m_imagePanel->UpdateImageTitle(position, title, startEdit);
}

void CTalDocFrame::UpdateDefaultGrayscaleImages(const CTalPictureList& pictures)
{
    if (m_imagePanel)
        m_imagePanel->UpdateDefaultGrayscaleImages(pictures);
}

void CTalDocFrame::InsertImages(const CTalPositionList& positions)
{
    // An empty list returns here, so front() and back() below always have an element to read.
    if (!m_imagePanel || positions.empty())
        return;
    const CTalPictureList pictures = CurrentPictures(m_document);
    // Pictures appended at the end get their thumbnails from a loading
    // thread; pictures inserted between others are read at once.
    CTalPositionList sorted = positions;
    std::sort(sorted.begin(), sorted.end());
    // count is the section's size after the insertion and n the number of new positions: with 10
    // pictures of which 3 are new at 7, 8 and 9, front is 7 == 10 - 3 and back is 9.
    const int count = static_cast<int>(pictures.size());
    const int n = static_cast<int>(sorted.size());
    // The list must still hold only the count - n old items, so the new ones are all at its end; a
    // block at 7 to 9 over a list of 7 items passes, while positions 2 and 5 go the second way.
    const bool appended = sorted.front() == count - n && sorted.back() == count - 1 &&
                          m_imagePanel->GetList().GetItemCount() == count - n;
    // The appending call gets the positions as given with n, the other call gets them sorted with
    // -1.
    if (appended)
        m_imagePanel->InsertImages(pictures, positions, n);
    else
        m_imagePanel->InsertImages(pictures, sorted, -1);
}

bool CTalDocFrame::ReadAddedPictures(const std::vector<uint32_t>& pictureIds)
{
    return m_imagePanel && m_imagePanel->ReadAddedPictures(pictureIds);
}

int CTalDocFrame::GetCurrentImageIndex()
{
    // Without a panel there is no current image, marked -1.
    return m_imagePanel ? m_imagePanel->GetCurrentImageIndex() : -1;
}

bool CTalDocFrame::HasCurrentImage()
{
    return m_imagePanel && m_imagePanel->HasCurrentImage();
}

CTalPositionList CTalDocFrame::GetSelectedImageIndices()
{
    CTalPositionList positions;
    // The panel fills the list; without a panel it stays empty.
    if (m_imagePanel)
        m_imagePanel->ApplyToSelectedImages(positions);
    return positions;
}

bool CTalDocFrame::IsThumbnailsMode()
{
    // Without a panel this answers true, as for thumbnails mode.
    return !m_imagePanel || m_imagePanel->IsThumbnailsMode();
}

void CTalDocFrame::ShowPreview()
{
    if (m_imagePanel)
        m_imagePanel->ShowPreview();
}

void CTalDocFrame::ShowThumbnails()
{
    if (m_imagePanel)
        m_imagePanel->ShowThumbnails();
}

void CTalDocFrame::ToggleViewMode()
{
    if (m_imagePanel)
        m_imagePanel->ToggleViewMode();
}

void CTalDocFrame::GoToFirstImage()
{
    if (m_imagePanel)
        m_imagePanel->GoToFirstImage();
}

void CTalDocFrame::GoToPreviousImage()
{
    if (m_imagePanel)
        m_imagePanel->GoToPreviousImage();
}

void CTalDocFrame::GoToNextImage()
{
    if (m_imagePanel)
        m_imagePanel->GoToNextImage();
}

void CTalDocFrame::GoToLastImage()
{
    if (m_imagePanel)
        m_imagePanel->GoToLastImage();
}

void CTalDocFrame::ShowImageProperties()
{
    if (m_imagePanel)
        m_imagePanel->ShowImageProperties();
}

// Renaming and the title-edit queries are false when there is no panel.
bool CTalDocFrame::RenameImage() { return m_imagePanel && m_imagePanel->Rename(); }
bool CTalDocFrame::IsEditingTitle() { return m_imagePanel && m_imagePanel->IsEditingTitle(); }
bool CTalDocFrame::IsTitleModified() { return m_imagePanel && m_imagePanel->IsTitleModified(); }
bool CTalDocFrame::CanSelectAllImages() { return m_imagePanel && m_imagePanel->CanSelectAll(); }

void CTalDocFrame::SelectAllImages()
{
    if (m_imagePanel)
        m_imagePanel->SelectAll();
}

// The clipboard commands act on an image title; each is false without a panel.
bool CTalDocFrame::CanCutTitle() { return m_imagePanel && m_imagePanel->CanCut(); }
bool CTalDocFrame::CanCopyTitle() { return m_imagePanel && m_imagePanel->CanCopy(); }
bool CTalDocFrame::CanPasteTitle() { return m_imagePanel && m_imagePanel->CanPaste(); }
bool CTalDocFrame::CanDeleteTitle() { return m_imagePanel && m_imagePanel->CanDelete(); }
bool CTalDocFrame::CutTitle() { return m_imagePanel && m_imagePanel->Cut(); }
bool CTalDocFrame::CopyTitle() { return m_imagePanel && m_imagePanel->Copy(); }
bool CTalDocFrame::PasteTitle() { return m_imagePanel && m_imagePanel->Paste(); }
bool CTalDocFrame::DeleteTitle() { return m_imagePanel && m_imagePanel->DeleteSelected(); }
