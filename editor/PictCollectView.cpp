/*
 * Draws and handles the lower gallery pane: a grid of the chosen folder's images, each a CImItem
 * copied from the folder when it is shown. Thumbnails come from the global raster library, looked
 * up by a picture id that is fetched from the file path on first need. Each image's looked flag
 * lets its file be checked for changes once per showing. Selected images are added to the active
 * report on a double-click, or dragged to it as a list of file names with a combined drag picture.
 */
#include "editor/PictCollectView.h"

#include "editor/PictCollectBar.h"
#include "editor/PictCollectItems.h"
#include "editor/TalApplication.h"
#include "editor/TalDragDropTask.h"
#include "export/ExportDib.h"
#include "framework/KWBrush.h"
#include "framework/KWColor.h"
#include "framework/KWDragInfo.h"
#include "framework/KWGdipBitmap.h"
#include "framework/KWGraphics.h"
#include "framework/KWKeyRecord.h"
#include "framework/KWRasterLib.h"
#include "appwindows/KWAccessors.h"
#include "model/TalFileNamesData.h"
#include "document/TalDocument.h"

#include <cwchar>

namespace {

const int kThumbnailInset = 2;

CTalDocument* ActiveReport()
{
    // Null when the active document is not a report; dragging and double-clicking then do nothing.
    return dynamic_cast<CTalDocument*>(KWGetActiveDocument());
}

}  // namespace

CPictCollectView::CPictCollectView(CPictCollectBar* owner) : m_owner(owner) {}

CPictCollectView::~CPictCollectView() = default;

CImItem* CPictCollectView::GetImage(int index)
{
    // Null for an index outside the items or for an item of another type.
    return IsItem(index) ? dynamic_cast<CImItem*>(GetItem(index)) : nullptr;
}

void CPictCollectView::ShowFolder(CFlItem* folder)
{
    if (!folder)
        return;
    // The view holds its own copies of the folder's images; m_folder is kept for its serial, which
    // BeginDrag uses.
    RemoveAllItems();
    m_folder = folder;
    for (const CImItem& image : folder->GetImages())
        AddItem(new CImItem(image));
    UpdateScrollBars();
    Redraw(true);
}

void CPictCollectView::LookAgain()
{
    // Clearing the flags makes DrawItem check each file again on the next draw.
    for (int index = 0; index < GetItemCount(); ++index) {
        if (CImItem* image = GetImage(index))
            image->m_looked = false;
    }
    Redraw(true);
}

void CPictCollectView::DrawAgain(const std::map<uint32_t, KWFileStamp>& changes)
{
    for (int index = 0; index < GetItemCount(); ++index) {
        const CImItem* image = GetImage(index);
        // Only cells whose picture id is among the changes are redrawn.
        if (image && changes.count(image->m_pictureId))
            InvalidateItem(index);
    }
}

void CPictCollectView::Clear()
{
    RemoveAllItems();
    m_folder = nullptr;
}

void CPictCollectView::CollectSelectedFiles(std::vector<CString>& files)
{
    // GetNextSelectedIndex advances index in place, and the loop ends when it reaches -1.
    for (int index = GetFirstSelectedIndex(); index != -1; GetNextSelectedIndex(index)) {
        CImItem* image = GetImage(index);
        if (image && !image->m_path.IsEmpty())
            files.push_back(image->m_path);
    }
}

void CPictCollectView::DrawBackground(IKWGraphics& graphics, const RECT& clip)
{
    DrawGalleryBackground(graphics, clip);
}

void CPictCollectView::DrawSelection(IKWGraphics& graphics, const RECT& cell)
{
    graphics.BeginPath();
    // The highlight starts 1 pixel inside the cell and is 4 pixels narrower and shorter than it.
    graphics.AddRectangle(cell.left + 1, cell.top + 1, cell.right - cell.left - 4, cell.bottom - cell.top - 4);
    graphics.ClosePathFigure();
    graphics.FillPath(CKWBrush(CKWColor::FromColorRef(::GetSysColor(COLOR_HIGHLIGHT))));
}

void CPictCollectView::DrawItem(int index, IKWGraphics& graphics, const RECT& cell)
{
    CImItem* image = GetImage(index);
    if (!image)
        return;
    if (IsSelected(index))
        DrawSelection(graphics, cell);
    // The id is fetched on first draw and kept in the item.
    if (image->m_pictureId == 0)
        image->m_pictureId = g_rasterLib.GetPictureId(image->m_path);
    // Once each time the folder is shown: a file changed since its
    // thumbnail was read (a report's picture edited) is read anew.
    if (!image->m_looked) {
        image->m_looked = true;
        g_rasterLib.RefreshIfChanged(image->m_pictureId);
    }
    KWSharedRasterImage thumbnail = g_rasterLib.GetThumbnail(image->m_pictureId);
    if (!thumbnail)
        return;
    const int width = static_cast<int>(thumbnail->width);
    const int height = static_cast<int>(thumbnail->height);
    // Unscaled, centred in the cell inside its inset.
    int left = cell.left + kThumbnailInset;
    int top = cell.top + kThumbnailInset;
    // A 100-pixel cell and an 80-pixel thumbnail leave 100 - 4 - 80 = 16, so the image starts 2 +
    // 8 pixels in. With 1 pixel or less free it stays at the inset, and a larger thumbnail
    // overflows to the right or downward.
    const int freeWidth = cell.right - cell.left - 2 * kThumbnailInset - width;
    const int freeHeight = cell.bottom - cell.top - 2 * kThumbnailInset - height;
    if (freeWidth > 1)
        left += freeWidth / 2;
    if (freeHeight > 1)
        top += freeHeight / 2;
    CKWGdipBitmap bitmap;
    // thumbnail keeps the pixels alive while the bitmap that wraps them is drawn.
    bitmap.Wrap(width, height, static_cast<int>(thumbnail->stride), const_cast<uint8_t*>(thumbnail->Pixels()),
                CKWGdipBitmap::kPixelFormat32bppARGB);
    graphics.DrawImage(left, top, &bitmap, nullptr);
}

bool CPictCollectView::OnLButtonDown(int x, int y)
{
    ::SetFocus(m_owner->m_hWnd);
    return CKWItemsPanel::OnLButtonDown(x, y);
}

bool CPictCollectView::OnRButtonDown(int x, int y)
{
    // A right click selects the item under the pointer, with the Ctrl and Shift states passed as
    // modifiers; returning false lets the click go on.
    SelectItem(ItemFromPoint(CPoint(x, y)), EitherKeyDown(VK_LCONTROL, VK_RCONTROL),
               EitherKeyDown(VK_LSHIFT, VK_RSHIFT), true, true);
    return false;
}

bool CPictCollectView::OnLButtonDblClk(int, int)
{
    if (CTalDocument* document = ActiveReport())
        document->OnAddImagesToDocument();
    return true;
}

bool CPictCollectView::OnKeyDown(const CKWKeyRecord& key)
{
    // Only Ctrl+Shift+numeric-pad 1 is handled; every other key returns false.
    if (key.key != VK_NUMPAD1 || !key.ctrl || !key.shift)
        return false;
    SelectAll();
    return true;
}

HBITMAP CPictCollectView::CreateDragImage()
{
    // Holds the shared thumbnails so the raw pointers in images stay valid until the DIB is made.
    std::vector<KWSharedRasterImage> held;
    std::vector<const KWRasterImage*> images;
    for (int index = GetFirstSelectedIndex(); index != -1; GetNextSelectedIndex(index)) {
        CImItem* image = GetImage(index);
        if (!image)
            continue;
        if (image->m_pictureId == 0)
            image->m_pictureId = g_rasterLib.GetPictureId(image->m_path);
        if (KWSharedRasterImage thumbnail = g_rasterLib.GetThumbnail(image->m_pictureId)) {
            held.push_back(thumbnail);
            images.push_back(thumbnail.get());
        }
    }
    // When no thumbnail is available there is no drag picture.
    return images.empty() ? nullptr : CreateDIBFromBitmaps(images);
}

bool CPictCollectView::CanStartDrag()
{
    return ActiveReport() != nullptr;
}

void CPictCollectView::BeginDrag(const CPoint& start)
{
    CTalDocument* document = ActiveReport();
    CTalApplication* app = GetTalApp();
    // m_folder is needed for the serial that goes into the drag info.
    if (!CanStartDrag() || !document || !app || !m_folder)
        return;
    // The first selected image supplies the single picture id and path in the drag info; the full
    // selection goes as file names.
    CImItem* first = GetImage(GetFirstSelectedIndex());
    if (!first)
        return;
    KWDragInfo info;
    info.Clear();
    info.x = start.x;
    info.y = start.y;
    info.instanceId = app->GetInstanceId();
    info.kind = kKindFileNames;
    info.documentId = static_cast<uint32_t>(m_folder->GetSerial());
    info.pictureId = first->m_pictureId;
    // Copies at most kPathLength - 1 characters, leaving the buffer's last slot unwritten.
    std::wcsncpy(info.path, first->m_path, KWDragInfo::kPathLength - 1);
    std::vector<CString> files;
    CollectSelectedFiles(files);
    auto* task = new CTalDragDropTask(document, new CTalFileNamesData(files));
    // The item's own formats, before the drag image joins it.
    task->Prepare();
    if (HBITMAP image = CreateDragImage())
        task->SetDragBitmap(image);
    task->SetDragInfo(info);
    task->DoDragDrop(start);
    // Releases this function's reference to the task once DoDragDrop has returned.
    task->InternalRelease();
}
