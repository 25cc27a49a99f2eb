// The section tree as drop target and drag source: sections move or copy,
// pictures, gallery files, shell files and folders, bitmaps and text become
// sections and pictures, each drop one undoable step; resting the cursor
// over the tree scrolls it at its edges or expands a collapsed section.
#include "editor/TalView.h"

#include "editor/TalApplication.h"
#include "editor/TalDocFrame.h"
#include "editor/TalDragDropTask.h"
#include "export/ExportImageFiles.h"
#include "framework/KWDataSerializer.h"
#include "framework/KWArchive.h"
#include "framework/KWDragInfo.h"
#include "framework/KWDropData.h"
#include "framework/KWFolderFormatScan.h"
#include "framework/KWFolderScanner.h"
#include "framework/KWKeyRecord.h"
#include "framework/KWPathUtils.h"
#include "framework/KWRasterImage.h"
#include "framework/KWRasterLib.h"
#include "framework/KWSystemInfo.h"
#include "model/TalCommandHistory.h"
#include "model/TalCommandStrings.h"
#include "model/TalCommander.h"
#include "model/TalFileNamesData.h"
#include "model/TalItemUserData.h"
#include "model/TalPicturesData.h"
#include "model/TalSectionData.h"
#include "document/TalDocument.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/WinApp.h"

#include <new>

namespace {

// The label in the drag bitmap is drawn at this font height, centred on one line, and a word that
// does not fit ends in an ellipsis.
constexpr int kDragImageFontHeight = 14;
constexpr UINT kDragImageTextFlags = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS;

// The tree item that last got the insertion mark, and whether the cursor
// was then on its label: a move that changes neither repaints nothing.
HTREEITEM s_markItem = nullptr;
// RemoveDropMark clears both of these, so the first move of the next drag over a non-empty tree
// sets a new mark.
bool s_markOnLabel = false;

// The record restored from a dropped block; false when it does not restore.
bool LoadRecord(const uint8_t* data, size_t size, CKWSerialData& record)
{
    // Null, empty and over-long blocks are refused here, so the cast to the 32-bit length below
    // cannot cut a size short.
    if (!data || size == 0 || size > 0xFFFFFFFFu)
        return false;
    // Archive errors and failed allocations from a damaged block become false, so the drop does
    // nothing. Any other exception passes on to the caller.
    try {
        CKWDataSerializer serializer(data, static_cast<uint32_t>(size));
        return serializer.Load(record);
    } catch (const CKWArchiveException&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// True only for the extensions otd and otn, in any letter case. A path with no extension that
// GetFileExtension can find is not a report.
bool IsReportFile(const CString& path)
{
    CString extension;
    if (!GetFileExtension(path, extension))
        return false;
    return extension.CompareNoCase(L"otd") == 0 || extension.CompareNoCase(L"otn") == 0;
}

// Lists the image files that the folder scan finds in the folder. The scan uses the application's
// format list, or none when there is no application.
std::vector<CString> ImagesOf(const CString& folder)
{
    std::vector<CString> images;
    CTalApplication* app = GetTalApp();
    ScanFolderForImages(folder, images, false, app ? app->GetFormatList() : nullptr);
    return images;
}

}  // namespace

// Null when there is no frame, or when the frame's tree has no implementation yet. Every caller
// here checks for null before using the tree.
CTalSectionTreeCtrl* CTalView::GetTree()
{
    CTalDocFrame* frame = GetDocFrame();
    return frame && frame->GetTree().GetTreeImp() ? &frame->GetTree() : nullptr;
}

// A null item, item data that is not CTalItemUserData, or a report object that is not a section
// all fall back to the document's heading section, so a drop on empty tree space lands there.
CTalSection* CTalView::TargetSection(HTREEITEM item)
{
    CTalSectionTreeCtrl* tree = GetTree();
    if (tree && item) {
        auto* data = dynamic_cast<CTalItemUserData*>(tree->GetItemData(item));
        if (auto* section = data ? dynamic_cast<CTalSection*>(data->GetReportObject()) : nullptr)
            return section;
    }
    CTalDocument* document = GetTalDocument();
    return document ? document->GetProperties().GetHeadingSection().Get() : nullptr;
}

// onLabel stays true when there is no tree or the point misses every row, and then the root item
// is returned. Otherwise the test uses x alone: with text spanning 40..120, a point at x 130 gives
// the item with onLabel false.
HTREEITEM CTalView::HitTestTree(const CPoint& point, bool& onLabel)
{
    onLabel = true;
    CTalSectionTreeCtrl* tree = GetTree();
    if (!tree)
        return nullptr;
    UINT flags = 0;
    HTREEITEM item = tree->HitTest(point.x, point.y, &flags);
    if (!item)
        return tree->GetRootItem();
    RECT text = {};
    onLabel = tree->GetItemRect(item, &text, true) && point.x >= text.left && point.x <= text.right;
    return item;
}

// A null point clears the mark. Unlike OnDragOverTree this keeps no memory of the last item, so it
// sets the mark again on every move, and the label test is thrown away.
void CTalView::HighlightDropTarget(const CPoint* point)
{
    CTalSectionTreeCtrl* tree = GetTree();
    if (!tree)
        return;
    bool onLabel = false;
    tree->SetInsertMark(point ? HitTestTree(*point, onLabel) : nullptr, 0, true, true);
}

// The statics are reset even when there is no tree. The drag image is hidden around the repaint
// and shown again afterwards, the same pairing used by each painting step in this file.
void CTalView::RemoveDropMark(bool redraw)
{
    s_markItem = nullptr;
    s_markOnLabel = false;
    CTalSectionTreeCtrl* tree = GetTree();
    if (!tree)
        return;
    DragShowNolock(false);
    tree->SetInsertMark(nullptr, 0, true, false);
    if (redraw) {
        tree->Invalidate();
        tree->CKWControl::Update();
    }
    DragShowNolock(true);
}

// ---- The hover timer ---------------------------------------------------------------

void CTalView::StartHoverTimer()
{
    // A second enter in the same drag keeps the running timer and the start of its rest.
    if (m_hoverTimer)
        return;
    ::GetCursorPos(&m_hoverCursor);
    m_hoverTick = ::GetTickCount();
    // The cursor and tick saved here are the start of the rest that OnDragHoverTimer measures.
    m_hoverTimer = StartTimer(kHoverPeriodMs, nullptr);
}

// The member is zeroed before the timer stops, so a tick already posted for this id finds no
// matching timer in OnHoverTimerMessage and is ignored.
void CTalView::StopHoverTimer()
{
    const UINT timer = m_hoverTimer;
    m_hoverTimer = 0;
    StopTimer(timer);
}

// The timer callback only posts WM_TIMER with its id to the view's window, so the hover work runs
// later from the window's own queue. Nothing is posted once the window is gone.
void CTalView::OnTimer(UINT timerId)
{
    if (m_hWnd)
        ::PostMessageW(m_hWnd, WM_TIMER, timerId, 0);
}

LRESULT CTalView::OnHoverTimerMessage(WPARAM wParam, LPARAM)
{
    // A tick posted before its timer stopped finds no timer of that id.
    if (m_hoverTimer != 0 && wParam == m_hoverTimer)
        OnDragHoverTimer();
    return 0;
}

// Each tick, a moved cursor restarts the rest. Once the cursor has rested for kHoverRestMs, a
// cursor in the top or bottom row band scrolls the tree one step, and a cursor elsewhere expands a
// collapsed item under it.
void CTalView::OnDragHoverTimer()
{
    CTalSectionTreeCtrl* tree = GetTree();
    CWnd* window = tree ? tree->GetWnd() : nullptr;
    if (!window)
        return;
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    const DWORD now = ::GetTickCount();
    if (cursor.x != m_hoverCursor.x || cursor.y != m_hoverCursor.y) {
        m_hoverCursor = cursor;
        m_hoverTick = now;
        return;
    }
    // The unsigned difference survives GetTickCount wrapping: a rest started at 0xFFFFFF00 and a
    // tick at 0x100 differ by 0x200, 512 ms.
    if (now - m_hoverTick < kHoverRestMs)
        return;
    POINT point = cursor;
    ::ScreenToClient(window->m_hWnd, &point);
    UINT flags = 0;
    HTREEITEM item = tree->HitTest(point.x, point.y, &flags);
    if (!item)
        return;
    RECT row = {};
    tree->GetItemRect(item, &row, false);
    // Each edge band is one row high. With 16-pixel rows and a client bottom of 300, y 0..16 is
    // the top band and y 284..300 is the bottom band.
    const int height = row.bottom - row.top;
    RECT client = {};
    tree->GetClientRect(&client);
    int minimum = 0;
    int maximum = 0;
    // Only the current position and the maximum are used. The tree scrolls up only above position
    // 0, and down only below the maximum.
    const int position = tree->GetScrollInfo(true, minimum, maximum, 0);
    const bool topBand = point.y >= 0 && point.y <= height;
    const bool bottomBand = point.y >= client.bottom - height && point.y <= client.bottom;
    // At a scroll limit the band does not scroll, and the code goes on to the expand test.
    if ((topBand && position > 0) || (bottomBand && position < maximum)) {
        // The rest is not restarted: the tree goes on scrolling every tick.
        DragShowNolock(false);
        tree->SetScrollPos(true, topBand ? position - 1 : position + 1);
        tree->CKWControl::Update();
        DragShowNolock(true);
        return;
    }
    // Over an item that is already expanded, nothing happens and the rest is not restarted, so the
    // check repeats every tick.
    if (tree->IsExpanded(item))
        return;
    DragShowNolock(false);
    tree->Expand(item, TVE_EXPAND);
    tree->InvalidateRect(client);
    tree->CKWControl::Update();
    DragShowNolock(true);
    // The rest restarts after an expand, so a child that now lies under the still cursor waits a
    // full rest before it expands too.
    m_hoverCursor = cursor;
    m_hoverTick = now;
}

// ---- Drags over the tree ---------------------------------------------------------

void CTalView::OnDragOverTree(KWDragInfo* info, const CPoint& point)
{
    // Kinds above kKindPictures get no mark. A file-name drag is always marked as a copy.
    if (!info || info->kind > kKindPictures)
        return;
    if (info->kind == kKindFileNames)
        info->flags |= KWDragInfo::kFlagCopy;
    CTalSectionTreeCtrl* tree = GetTree();
    if (!tree)
        return;
    bool onLabel = false;
    HTREEITEM item = HitTestTree(point, onLabel);
    // The same item with the same label state needs no repaint, which keeps an ordinary mouse move
    // from flickering.
    if (item == s_markItem && onLabel == s_markOnLabel)
        return;
    DragShowNolock(false);
    RECT row = {};
    // The old row is invalidated so that its mark is erased when the new one is set.
    if (s_markItem && tree->GetItemRect(s_markItem, &row, false))
        tree->InvalidateRect(row);
    tree->SetInsertMark(item, 0, true, true);
    s_markItem = item;
    s_markOnLabel = onLabel;
    ::ValidateRect(tree->GetWnd()->m_hWnd, nullptr);
    DragShowNolock(true);
}

void CTalView::OnDragLeaveTree()
{
    StopHoverTimer();
    RemoveDropMark(true);
}

bool CTalView::OnOwnDragEnter(const CPoint&, KWDragInfo* info, const uint8_t*, size_t, int)
{
    // A drag with instance id 0 is refused and starts no hover timer.
    if (!info || info->instanceId == 0)
        return false;
    StartHoverTimer();
    if (info->kind == kKindFileNames)
        info->flags |= KWDragInfo::kFlagCopy;
    return true;
}

void CTalView::OnOwnDragOver(KWDragInfo* info, const CPoint& point)
{
    OnDragOverTree(info, point);
}

void CTalView::OnOwnDragLeave()
{
    OnDragLeaveTree();
}

bool CTalView::OnOwnDrop(const CPoint& point, KWDragInfo* info, const uint8_t* data, size_t size, int)
{
    // The drop is reported as handled even when OnDropData changes nothing.
    OnDropData(point, info, data, size);
    return true;
}

int CTalView::OnFilesDragEnter(const CPoint&, const std::vector<CString>&)
{
    StartHoverTimer();
    return 1;
}

int CTalView::OnFilesDragEvent(int)
{
    // Any later files-drag event shows the entered-the-view message in the status line.
    OnDragEnterView();
    return 1;
}

void CTalView::OnDragEnterView()
{
    if (CTalApplication* app = GetTalApp())
        app->ShowMessage(L"Dragging file(s) has entered to the view", 0);
}

int CTalView::OnFilesDragOver(const std::vector<CString>&, const CPoint& point)
{
    HighlightDropTarget(&point);
    return 1;
}

int CTalView::OnFilesDrop(const CPoint& point, const std::vector<CString>& paths)
{
    OnDropFiles(paths, point);
    return 1;
}

int CTalView::OnTextDrop(const CPoint& point, const CString& text)
{
    OnDropText(text, point);
    return 1;
}

int CTalView::OnBitmapDrop(COleDataObject* data, CLIPFORMAT format, const CPoint& point)
{
    OnDropImageData(data, format, point);
    return 1;
}

DROPEFFECT CTalView::OnBitmapDragEnter(COleDataObject*, CLIPFORMAT, const CPoint&)
{
    StartHoverTimer();
    return DROPEFFECT_COPY;
}

DROPEFFECT CTalView::OnTextDragEnter(COleDataObject*, CLIPFORMAT, const CPoint&)
{
    StartHoverTimer();
    return DROPEFFECT_COPY;
}

DROPEFFECT CTalView::OnBitmapDragOver(COleDataObject*, CLIPFORMAT, const CPoint& point)
{
    HighlightDropTarget(&point);
    return DROPEFFECT_COPY;
}

DROPEFFECT CTalView::OnTextDragOver(COleDataObject*, CLIPFORMAT format, const CPoint& point)
{
    // Only Unicode and ANSI text formats are taken. Any other format gets no mark and no drop
    // effect.
    if (format != CF_UNICODETEXT && format != CF_TEXT)
        return DROPEFFECT_NONE;
    HighlightDropTarget(&point);
    return DROPEFFECT_COPY;
}

// ---- Drops -------------------------------------------------------------------------

void CTalView::OnDropData(const CPoint& point, KWDragInfo* info, const uint8_t* data, size_t size)
{
    // The timer and mark are cleared before any check can return, so an early return leaves
    // neither behind.
    StopHoverTimer();
    RemoveDropMark(false);
    CTalDocument* document = GetTalDocument();
    CTalApplication* app = GetTalApp();
    if (!document || !info || info->kind > kKindPictures)
        return;
    // The document ids count as equal only when the instance also matches, so a drag from another
    // running instance is treated as foreign.
    const bool sameApplication = app && info->instanceId == app->GetInstanceId();
    const bool sameDocument = sameApplication && info->documentId == document->GetDocumentId();
    // Only a drag within this same document, without Ctrl held, moves. Every other drop copies.
    const bool copy = EitherKeyDown(VK_LCONTROL, VK_RCONTROL) || !sameDocument;
    bool onLabel = false;
    HTREEITEM item = HitTestTree(point, onLabel);
    CKWRefPtr<CTalSection> target(TargetSection(item));
    if (!target)
        return;
    CTalCommander& commander = document->GetCommander();
    bool changed = false;
    if (info->kind == kKindSection) {
        // A section read but not placed is detached when the record goes.
        CTalSectionData record(nullptr, true);
        // A block that does not restore, or a record with no section, drops nothing.
        if (!LoadRecord(data, size, record) || !record.GetSection())
            return;
        CKWRefPtr<CTalSection> dropped = record.GetSection();
        // The document's own section with the dropped id is looked up only for a move. When none
        // is found, the move does nothing.
        CKWRefPtr<CTalSection> own = copy ? nullptr : document->FindSectionById(dropped->GetId());
        RECT text = {};
        // The label rectangle of the hit item, used both for the half-label test and for the
        // left-edge test.
        const bool hasText = item && GetTree() && GetTree()->GetItemRect(item, &text, true);
        if (copy) {
            // On success the record stops owning the section, now that the document holds it. On
            // failure the record still owns it and detaches it when the record goes.
            if (commander.AddSiblingSection(target.Get(), nullptr, dropped.Get(), true, true,
                                            record.GetSourceFontTable())) {
                record.SetOwning(false);
                changed = true;
            }
        } else if (own && own.Get() == target.Get() && item) {
            // Onto its own label: the left half moves it a level left, the right half right.
            if (hasText)
                changed = (point.x < text.left + (text.right - text.left) / 2 ? commander.MoveSectionLeft(own.Get())
                                                                              : commander.MoveSectionRight(own.Get()))
                              .Get() != nullptr;
        } else if (own) {
            // The move uses asChild false only when the point lies within kLabelEdge pixels of the
            // label's left edge. A point anywhere else, or a row with no label rectangle, moves
            // the section as a child.
            bool asChild = !(hasText && point.x >= text.left && point.x <= text.left + kLabelEdge);
            // A move that CanMoveSection refuses changes nothing.
            if (commander.CanMoveSection(own.Get(), target.Get(), asChild))
                changed = commander.MoveSectionTo(own.Get(), target.Get(), asChild).Get() != nullptr;
        }
    } else if (info->kind == kKindPictures) {
        CTalPicturesData record;
        if (!LoadRecord(data, size, record) || record.GetPictures().empty())
            return;
        // A move takes the pictures at the record's positions from the current section, or from
        // the heading section when there is no current one.
        if (!copy) {
            CKWRefPtr<CTalSection> source = document->GetCurrentSection();
            if (!source)
                source = document->GetProperties().GetHeadingSection();
            changed = source && commander.MovePictures(target.Get(), source.Get(), record.GetPositions(), -1);
        } else {
            changed = document->InsertPictureObjects(record.GetPictures(), -1, target.Get(), true);
        }
    } else {
        // Any other accepted kind is read as a list of file names, and an empty list adds nothing.
        CTalFileNamesData record;
        if (LoadRecord(data, size, record) && !record.GetNames().empty())
            changed = document->InsertPictures(record.GetNames(), -1, target.Get(), true, true) != nullptr;
    }
    // The modified flag is set only when one of the branches reports a change.
    if (changed)
        document->SetModifiedFlag(TRUE);
}

// Folders become child sections of the target, each filled with its own images and, with Shift
// held, one subsection per subfolder. Image files go into the target itself, report files open
// afterwards, and missing or unmatched paths are skipped.
void CTalView::OnDropFiles(const std::vector<CString>& paths, const CPoint& point)
{
    StopHoverTimer();
    CTalDocument* document = GetTalDocument();
    if (!document)
        return;
    const bool recursive = EitherKeyDown(VK_LSHIFT, VK_RSHIFT);
    bool onLabel = false;
    // The target is hit-tested before the mark is removed.
    CKWRefPtr<CTalSection> target(TargetSection(HitTestTree(point, onLabel)));
    RemoveDropMark(false);
    if (!target)
        return;
    CTalApplication* app = GetTalApp();
    const CQMFormatInfo* formats = app ? app->GetFormatList() : nullptr;
    CTalCommandHistory* history = document->GetCommandHistory();
    // All the folder sections, with their pictures, form one undo step named IDS_ADD_SECTION. The
    // loose images are inserted after the group closes, by a call of their own.
    if (history)
        history->BeginGroup();
    std::vector<CString> images;
    std::vector<CString> reports;
    bool firstFolder = true;
    for (const CString& path : paths) {
        const DWORD attributes = ::GetFileAttributesW(path);
        if (path.IsEmpty() || attributes == INVALID_FILE_ATTRIBUTES)
            continue;
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            if (CountCategoryExtension(path, kImageFileCategory, formats) > 0)
                images.push_back(path);
            else if (IsReportFile(path))
                reports.push_back(path);
            continue;
        }
        CKWRefPtr<CTalSection> section =
            document->GetCommander().AddChildSection(target.Get(), GetPathFolderName(path), nullptr, false, false, true, true);
        if (!section)
            continue;
        const std::vector<CString> own = ImagesOf(path);
        if (!own.empty())
            document->InsertPictures(own, -1, section.Get(), false, true);
        // ReloadSectionImages runs only after the first folder's section is filled.
        if (firstFolder)
            document->ReloadSectionImages();
        if (recursive)
            AddFolderSections(path, section.Get());
        // The second argument is true only for the first folder that got a section.
        document->EnsureSectionItem(section.Get(), firstFolder);
        firstFolder = false;
    }
    if (history)
        history->EndGroup(IDS_ADD_SECTION);
    if (!images.empty())
        document->InsertPictures(images, -1, target.Get(), true, true);
    document->SetModifiedFlag(TRUE);
    // Reports open in windows of their own once this report has its changes.
    for (const CString& report : reports)
        AfxGetApp()->OpenDocumentFile(report);
}

// Mirrors the folder tree under the parent, adding one section per subfolder and filling each
// section with that folder's images.
void CTalView::AddFolderSections(const CString& folder, CTalSection* parent)
{
    CTalDocument* document = GetTalDocument();
    if (!document || !parent)
        return;
    // The section of each level's folder, by depth: the walk goes depth first.
    std::vector<CKWRefPtr<CTalSection>> parents(1, CKWRefPtr<CTalSection>(parent));
    // A folder of depth d hangs under parents[d-1], the section pushed for the last folder at
    // depth d-1, with parents[0] the given parent. Trace a/b/c with a and b at depth 1 and c at
    // depth 2: a goes under the parent, b under the parent, and c under b.
    KWWalkSubfolders(folder, [&](const CString& path, const CString& name, int depth) {
        parents.resize(static_cast<size_t>(depth));
        CTalSection* above = parents.back().Get();
        CKWRefPtr<CTalSection> section =
            above ? document->GetCommander().AddChildSection(above, name, nullptr, false, false, true, true)
                  : CKWRefPtr<CTalSection>();
        if (section) {
            const std::vector<CString> images = ImagesOf(path);
            if (!images.empty())
                document->InsertPictures(images, -1, section.Get(), false, true);
        }
        parents.push_back(section);
    });
}

// The dropped image bytes are decoded, saved through the raster library to get an id and a file
// path, and that path is inserted as a picture. A failure at any step drops nothing.
void CTalView::OnDropImageData(COleDataObject* data, CLIPFORMAT format, const CPoint& point)
{
    StopHoverTimer();
    RemoveDropMark(false);
    CTalDocument* document = GetTalDocument();
    bool onLabel = false;
    CKWRefPtr<CTalSection> target(TargetSection(HitTestTree(point, onLabel)));
    std::vector<uint8_t> bytes;
    const char* type = nullptr;
    if (!document || !target || !KWReadDroppedImage(data, format, bytes, type))
        return;
    KWRasterImagePtr image(
        g_rasterLib.RasterReadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), type, 0, 0));
    if (!image)
        return;
    const uint32_t id = g_rasterLib.SaveImage(image.get(), 0, 100);
    // An id of 0 gives an empty path, and then nothing is inserted.
    const CString path = id ? g_rasterLib.GetImagePath(id) : CString();
    if (!path.IsEmpty() && document->InsertPictures({path}, -1, target.Get(), true, false))
        document->SetModifiedFlag(TRUE);
}

void CTalView::OnDropText(const CString& text, const CPoint& point)
{
    StopHoverTimer();
    RemoveDropMark(false);
    CTalDocument* document = GetTalDocument();
    // Empty text adds no section.
    if (!document || text.IsEmpty())
        return;
    bool onLabel = false;
    HTREEITEM item = HitTestTree(point, onLabel);
    CTalSectionTreeCtrl* tree = GetTree();
    UINT flags = 0;
    // The separate hit test is needed because HitTestTree returns the root on a miss. A text drop
    // that misses every row must go to the heading section, not the root.
    const bool hit = tree && tree->HitTest(point.x, point.y, &flags) != nullptr;
    CKWRefPtr<CTalSection> target(TargetSection(hit ? item : nullptr));
    if (!target)
        return;
    RECT label = {};
    // The point must fall within kLabelEdge pixels of the label's left edge and inside the label's
    // own rows.
    const bool onEdge = hit && tree->GetItemRect(item, &label, true) && point.x >= label.left &&
                        point.x <= label.left + kLabelEdge && point.y >= label.top && point.y < label.bottom;
    const bool heading = target.Get() == document->GetProperties().GetHeadingSection().Get();
    CTalCommander& commander = document->GetCommander();
    // A sibling is added only on the left edge of a section that is not the heading. In every
    // other case, and always for the heading, the text becomes a child.
    CKWRefPtr<CTalSection> added = heading || !onEdge
                                       ? commander.AddChildSection(target.Get(), text, nullptr, true, true, true, true)
                                       : commander.AddSiblingSection(target.Get(), text, nullptr, true, true);
    if (added)
        document->SetModifiedFlag(TRUE);
}

// ---- Dragging a section out of the tree ---------------------------------------------

void CTalView::BeginDrag(const CPoint& start)
{
    CTalDocument* document = GetTalDocument();
    CTalApplication* app = GetTalApp();
    if (!document || !app || !GetTree())
        return;
    // The instance and document ids stamped here are what OnDropData compares to choose between a
    // move and a copy.
    KWDragInfo info;
    info.Clear();
    info.instanceId = app->GetInstanceId();
    info.kind = kKindSection;
    info.documentId = document->GetDocumentId();
    // Null when no section lies under the start point, and then no drag begins.
    CTalDragDropTask* task = BeginDragSelection(start);
    if (!task)
        return;
    // The item's own formats, before the drag image joins it.
    task->Prepare();
    if (HBITMAP image = MakeDragImage(start))
        task->SetDragBitmap(image);
    task->SetDragInfo(info);
    task->DoDragDrop(start);
    // After the drag loop returns, any leftover mark is cleared and repainted before the task is
    // released.
    RemoveDropMark(true);
    task->InternalRelease();
}

CTalDragDropTask* CTalView::BeginDragSelection(const CPoint& start)
{
    CTalDocument* document = GetTalDocument();
    CTalSectionTreeCtrl* tree = GetTree();
    // With no current section there is no drag.
    if (!document || !tree || !document->GetCurrentSection())
        return nullptr;
    // The section pressed, not the one the pointer has reached by the time
    // the move counts as a drag.
    HTREEITEM item = tree->GetSelectedItem();
    UINT flags = 0;
    // The item under the press point wins over the selected item. The selected item is used only
    // when the press hit no row.
    if (HTREEITEM under = tree->HitTest(start.x, start.y, &flags))
        item = under;
    auto* data = item ? dynamic_cast<CTalItemUserData*>(tree->GetItemData(item)) : nullptr;
    auto* section = data ? dynamic_cast<CTalSection*>(data->GetReportObject()) : nullptr;
    if (!section)
        return nullptr;
    // Each drag carries a new record of the pressed section, and the tree item's text becomes the
    // task's description.
    auto* task = new CTalDragDropTask(document, new CTalSectionData(section, false));
    task->SetDescription(tree->GetItemText(item));
    return task;
}

// Draws the item's label on white in a bitmap 6 pixels wider and 4 taller than its text rectangle,
// so an 80x16 label gives 86x20. The result is null when no row or text rectangle is hit.
HBITMAP CTalView::MakeDragImage(const CPoint& point)
{
    CTalSectionTreeCtrl* tree = GetTree();
    if (!tree)
        return nullptr;
    UINT flags = 0;
    HTREEITEM item = tree->HitTest(point.x, point.y, &flags);
    RECT text = {};
    if (!item || !tree->GetItemRect(item, &text, true))
        return nullptr;
    const int width = text.right - text.left + 6;
    const int height = text.bottom - text.top + 4;
    HWND window = tree->GetWnd()->m_hWnd;
    // The window's DC is needed only to make compatible objects, so it is released at once.
    HDC treeDC = ::GetDC(window);
    HDC memory = ::CreateCompatibleDC(treeDC);
    HBITMAP bitmap = ::CreateCompatibleBitmap(treeDC, width, height);
    ::ReleaseDC(window, treeDC);
    // When either object fails, the one that was made is freed before returning null.
    if (!memory || !bitmap) {
        if (memory)
            ::DeleteDC(memory);
        if (bitmap)
            ::DeleteObject(bitmap);
        return nullptr;
    }
    HFONT font = ::CreateFontW(kDragImageFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"Arial");
    HGDIOBJ oldBitmap = ::SelectObject(memory, bitmap);
    HGDIOBJ oldFont = ::SelectObject(memory, font);
    RECT area = {0, 0, width, height};
    ::SetBkColor(memory, RGB(255, 255, 255));
    ::ExtTextOutW(memory, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
    // The area is already filled white by the opaque empty ExtTextOutW call.
    const CString label = tree->GetItemText(item);
    ::DrawTextW(memory, label, label.GetLength(), &area, kDragImageTextFlags);
    ::SelectObject(memory, oldFont);
    ::SelectObject(memory, oldBitmap);
    ::DeleteObject(font);
    ::DeleteDC(memory);
    // The font and bitmap were deselected before the font and DC were deleted, so the returned
    // bitmap outlives the DC.
    return bitmap;
}
