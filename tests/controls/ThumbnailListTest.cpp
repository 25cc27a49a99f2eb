// The thumbnail list over a list view (batches, thumbnails, insertion
// index, selection, drag start, label-edit keys, background, data owned),
// its thread-safe form, and the bitmap control's fitted drawing.
#include "ControlsTestResources.h"
#include "ControlsTestSupport.h"

#include "controls/KWBitmapControl.h"
#include "controls/KWControlsFactory.h"
#include "controls/KWListCtrlImpWin.h"
#include "controls/KWListImageViewImpWinMT.h"
#include "framework/KWRasterImage.h"
#include "tests/support/WindowPixels.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

using controls_test::ShownWindow;
using test_support::Capture;
using test_support::Pixels;

namespace {

// RGB puts red in the low byte, so this is the COLORREF that a captured pure red pixel reads as;
// the bitmap control test compares its centre pixel with it.
const COLORREF kRed = RGB(255, 0, 0);

// Counts its objects, so that a test sees which data the list deleted.
struct CCountedData : CKWImageViewData {
    // The constructor adds one to alive and the overriding destructor takes one away, so a test
    // can read alive before and after a list operation and see how many items' data it deleted.
    explicit CCountedData(int value) : value(value) { ++alive; }
    ~CCountedData() override { --alive; }
    int value;
    static int alive;
};
// The counter is shared by every test in the program, so tests compare it with a value they read
// first instead of with zero.
int CCountedData::alive = 0;

// A red picture of the size; its rows are stride bytes apart (0: width x 4)
// and the bytes past each row are 0xEE.
KWRasterImagePtr RedPicture(uint32_t width, uint32_t height, uint32_t stride = 0)
{
    // A zero stride means rows with no padding: width 10 gives a stride of 40 bytes.
    stride = stride ? stride : width * 4;
    KWRasterImagePtr image(KWAllocRasterImage(width, height, stride));
    for (uint32_t y = 0; y < height; ++y) {
        // Widening y to size_t keeps y * stride from overflowing 32 bits on tall pictures.
        uint8_t* row = image->Pixels() + size_t(y) * stride;
        // The whole row, padding included, is first set to 0xEE; the loop below then paints only
        // the first width pixels, so the bytes past each row keep 0xEE as a marker the thumbnail
        // test looks for.
        std::memset(row, 0xEE, stride);
        for (uint32_t x = 0; x < width; ++x) {
            // Each pixel is four bytes in the order B, G, R, A, so setting byte 2 to 255 gives
            // pure red with alpha 0; RedBounds reads the same bytes as 0xFF0000.
            row[x * 4] = 0;
            row[x * 4 + 1] = 0;
            row[x * 4 + 2] = 255;
            row[x * 4 + 3] = 0;
        }
    }
    return image;
}

// The bounds of the red pixels of a 32-bit DIB section.
CRect RedBounds(HBITMAP dib, CSize& size)
{
    // A buffer the size of DIBSECTION makes GetObjectW fill dsBm, including bmBits, the pointer to
    // the section's pixel memory.
    DIBSECTION section = {};
    ::GetObjectW(dib, sizeof(section), &section);
    size = CSize(section.dsBm.bmWidth, section.dsBm.bmHeight);
    // Rows are indexed as y * width, which matches a 32-bit DIB because its rows are exactly width
    // * 4 bytes.
    const auto* pixels = static_cast<const uint32_t*>(section.dsBm.bmBits);
    // The rectangle starts inverted and empty, so the first red pixel's union replaces it; with no
    // red pixel at all the result stays (width, height, 0, 0).
    CRect bounds(size.cx, size.cy, 0, 0);
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            if ((pixels[y * size.cx + x] & 0xFFFFFF) == 0xFF0000)
                bounds |= CRect(x, y, x + 1, y + 1);
    return bounds;
}

// A list of the given style inside a shown window.
struct ListHost {
    // The host window is placed at screen offset (300, 20) and sized to the list's rectangle, so
    // the list fills it.
    explicit ListHost(DWORD style = LVS_ICON | LVS_EDITLABELS, const CRect& rect = CRect(0, 0, 300, 300))
        : host(CRect(300, 20, 300 + rect.Width(), 20 + rect.Height()))
    {
        // The final false gives the single-threaded implementation; the thread-safe test passes
        // true and gets CKWListImageViewImpWin_MThread instead.
        list.CreateImageView(0, WS_CHILD | WS_VISIBLE | style, rect, &host.window, 1122, false);
        // The Windows implementation exposes the list view's HWND, which the tests use to send raw
        // LVM_ messages past the wrapper.
        imp = dynamic_cast<CKWListImageViewImpWin*>(list.GetImp());
    }
    // Reads the image-list index the list view itself stores for the item, so the tests check what
    // is shown rather than what the wrapper remembers.
    int Image(int index)
    {
        LVITEMW item = {};
        item.mask = LVIF_IMAGE;
        item.iItem = index;
        ::SendMessageW(imp->GetHwnd(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        return item.iImage;
    }
    ShownWindow host;
    CKWListImagesView list;
    CKWListImageViewImpWin* imp = nullptr;
};

// Records the drags a window's drop pane asks it to begin.
struct CDragRecorder : CKWDragDropPane {
    // Only the start point is recorded, so a test counts the drags begun by the size of starts.
    void BeginDrag(const CPoint& start) override { starts.push_back(start); }
    std::vector<CPoint> starts;
};

}  // namespace

TEST(ThumbnailList, ABatchAtAPositionMovesTheOldItemsDownWithCaptionImageAndData)
{
    ListHost host;
    host.list.SetThumbnailSize(32, 32, 4, 4, 1);
    KWRasterImagePtr red = RedPicture(32, 32);
    // A batch of two appended at the end (-1); the AddItem calls that follow fill the reserved
    // items in order.
    host.list.BeginAddItems(2, -1);
    host.list.AddItem(L"first", red.get(), new CCountedData(1));
    host.list.AddItem(L"second", red.get(), new CCountedData(2));
    host.list.EndAddItems();

    // Three items reserved at position 0 appear at once, so the count is already 5 before any
    // AddItem; the empty placeholders take indices 0 to 2 and the old items move to 3 and 4 with
    // their text, image and data.
    host.list.BeginAddItems(3, 0);
    ASSERT_EQ(5, host.list.GetItemCount());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(host.list.GetItemText(i).IsEmpty()) << i;
        // Every placeholder shows image 0 while the moved items keep their images 0 and 1, so
        // inserting at the front does not renumber the images.
        EXPECT_EQ(0, host.Image(i)) << i;
        EXPECT_EQ(nullptr, host.list.GetItemData(i)) << i;
    }
    EXPECT_EQ(L"first", host.list.GetItemText(3));
    EXPECT_EQ(L"second", host.list.GetItemText(4));
    EXPECT_EQ(0, host.Image(3));
    EXPECT_EQ(1, host.Image(4));
    EXPECT_EQ(1, static_cast<CCountedData*>(host.list.GetItemData(3))->value);
    EXPECT_EQ(2, static_cast<CCountedData*>(host.list.GetItemData(4))->value);
    // The batch is closed with its three placeholders still empty; their data are null, so
    // destroying the list later deletes only the two counted objects.
    host.list.EndAddItems();

    // A batch of three at the end of a list of two fills new image slots.
    ListHost appended;
    appended.list.SetThumbnailSize(32, 32, 4, 4, 1);
    appended.list.BeginAddItems(2, -1);
    appended.list.AddItem(L"a", red.get(), nullptr);
    appended.list.AddItem(L"b", red.get(), nullptr);
    // Items a and b hold images 0 and 1; each of the three appended items takes the next image
    // slot, so the normal image list ends with five images and item i shows image i.
    appended.list.BeginAddItems(3, -1);
    for (int i = 0; i < 3; ++i)
        appended.list.AddItem(L"new", red.get(), nullptr);
    EXPECT_EQ(5, ImageList_GetImageCount(reinterpret_cast<HIMAGELIST>(
                     ::SendMessageW(appended.imp->GetHwnd(), LVM_GETIMAGELIST, LVSIL_NORMAL, 0))));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(i, appended.Image(i)) << i;

    // Destroying the window deletes every item's data.
    const int before = CCountedData::alive;
    ::DestroyWindow(host.imp->GetHwnd());
    EXPECT_EQ(before - 2, CCountedData::alive);
}

TEST(ThumbnailList, EmptiedItStartsAgainAtTheTopLeftWithoutImagesAndABatchHasItsImagesAtOnce)
{
    // Without arranging: the list view places each new item after the last.
    ListHost host(LVS_ICON, CRect(0, 0, 300, 300));
    host.list.SetThumbnailSize(32, 32, 4, 4, 1);
    HIMAGELIST images =
        reinterpret_cast<HIMAGELIST>(::SendMessageW(host.imp->GetHwnd(), LVM_GETIMAGELIST, LVSIL_NORMAL, 0));
    // The point starts at (-1, -1), so a failed LVM_GETITEMPOSITION shows up as an impossible
    // position.
    auto position = [&](int index) {
        POINT point = {-1, -1};
        ::SendMessageW(host.imp->GetHwnd(), LVM_GETITEMPOSITION, WPARAM(index), reinterpret_cast<LPARAM>(&point));
        return point;
    };
    // Baseline for the counted data, so each round can check that all of the data it added was
    // deleted again.
    const int alive = CCountedData::alive;
    POINT first = {};
    // Two rounds, nine items then two; item 0's position after the first round is the reference
    // that the round after emptying must match.
    for (int count : {9, 2}) {
        host.list.BeginAddItems(count, -1);
        // BeginAddItems must already have created an image per reserved item, before any AddItem
        // supplies a picture.
        EXPECT_LE(count, ImageList_GetImageCount(images)) << "an image for every item before they are filled";
        for (int i = 0; i < count; ++i)
            host.list.AddItem(L"x", nullptr, new CCountedData(i));
        host.list.EndAddItems();
        if (count == 9)
            first = position(0);
        EXPECT_EQ(first.x, position(0).x) << count;
        EXPECT_EQ(first.y, position(0).y) << count;
        host.list.DeleteAllItems();
        EXPECT_EQ(0, host.list.GetItemCount());
        // DeleteAllItems also empties the image list, so the next batch starts again at image 0.
        EXPECT_EQ(0, ImageList_GetImageCount(images));
        EXPECT_EQ(alive, CCountedData::alive) << "every item's data went with it";
    }
}

TEST(ThumbnailList, ThumbnailsAreCentredOrScaledDownIntoTheirSlotWithoutReadingPastARow)
{
    ListHost host;
    // Each case gives the source size and stride, the square slot side and where red must land. A
    // 100x50 picture fits a 128 slot unscaled and is centred: left (128 - 100) / 2 = 14, top (128
    // - 50) / 2 = 39. A 300x200 picture is scaled to 128 wide and 85 high, top 21. The last case
    // pads each 10-pixel row with 24 bytes of 0xEE.
    const struct {
        uint32_t width, height, stride;
        int side;
        CRect red;
    } cases[] = {
        {100, 50, 0, 128, CRect(14, 39, 114, 89)},
        {128, 128, 0, 128, CRect(0, 0, 128, 128)},
        {300, 200, 0, 128, CRect(0, 21, 128, 106)},
        {10, 4, 10 * 4 + 24, 32, CRect(11, 14, 21, 18)},
    };
    for (const auto& c : cases) {
        host.imp->SetThumbnailSize(c.side, c.side, 4, 4, 1);
        KWRasterImagePtr source = RedPicture(c.width, c.height, c.stride);
        // owned starts false, so the check below proves MakeThumbnail set it for a real picture;
        // the test then deletes the bitmap itself.
        bool owned = false;
        HBITMAP thumbnail = host.imp->MakeThumbnail(source.get(), owned, RGB(255, 255, 255));
        ASSERT_NE(nullptr, thumbnail) << c.width;
        EXPECT_TRUE(owned);
        CSize size;
        EXPECT_EQ(c.red, RedBounds(thumbnail, size)) << c.width << " x " << c.height;
        // Every thumbnail has the full slot size, whatever the source size.
        EXPECT_EQ(CSize(c.side, c.side), size);
        // Only when red stops before the slot's right edge is there a background pixel just past a
        // row to inspect.
        if (c.red.right < c.side) {
            DIBSECTION section = {};
            ::GetObjectW(thumbnail, sizeof(section), &section);
            const auto* pixels = static_cast<const uint32_t*>(section.dsBm.bmBits);
            // The pixel right after the last red one on the first red row must be the white
            // background; a thumbnail that read the 0xEE padding past the source row would fail
            // here.
            EXPECT_EQ(0xFFFFFFu, pixels[c.red.top * c.side + c.red.right] & 0xFFFFFFu) << "nothing past a row";
        }
        ::DeleteObject(thumbnail);
    }
    // owned starts true, so the check proves a null picture clears it: the bitmap returned then is
    // not the caller's.
    bool owned = true;
    host.imp->MakeThumbnail(nullptr, owned, 0);
    EXPECT_FALSE(owned) << "the shared default picture";
}

TEST(ThumbnailList, InsertIndexSelectionAndDragStartFollowThePointer)
{
    // Auto-arrange in a list 200 pixels wide wraps the six 48-pixel items onto more than one row;
    // single selection is set for the SelectAll check.
    ListHost host(LVS_ICON | LVS_AUTOARRANGE | LVS_SINGLESEL, CRect(0, 0, 200, 300));
    host.list.SetThumbnailSize(48, 48, 4, 4, 1);
    host.list.BeginAddItems(6, -1);
    for (int i = 0; i < 6; ++i)
        host.list.AddItem(L"x", nullptr, nullptr);
    host.list.EndAddItems();
    RECT first = {}, last = {};
    host.list.GetItemRect(0, first);
    // The loop stops at the first item whose top differs from item 0's, so rowEnd is the index of
    // the last item on the first row.
    int rowEnd = 0;
    while (host.list.GetItemRect(rowEnd + 1, last) && last.top == first.top)
        ++rowEnd;
    ASSERT_LT(rowEnd, 5) << "the items fill more than one row";
    host.list.GetItemRect(rowEnd, last);
    // For a point 5 pixels right of the first row's last item, the insertion index with false is
    // the next item, rowEnd + 1; with true the same point gives -1.
    EXPECT_EQ(rowEnd + 1, host.list.GetInsertIndex(POINT{last.right + 5, (last.top + last.bottom) / 2}, false));
    EXPECT_EQ(-1, host.list.GetInsertIndex(POINT{last.right + 5, (last.top + last.bottom) / 2}, true));
    // A point near the top of item 0, at its horizontal middle, inserts before it, at 0.
    EXPECT_EQ(0, host.list.GetInsertIndex(POINT{(first.left + first.right) / 2, first.top + 2}, false));

    host.list.SelectAll();
    EXPECT_EQ(-1, host.list.GetFirstSelected()) << "a single-selection list selects nothing";
    host.list.SelectItem(2);
    EXPECT_EQ(2, host.list.GetCurrentItem());

    // A press arms the drag; only a move beyond five pixels starts it.
    ListHost empty;
    CDragRecorder recorder;
    empty.list.SetDragSourceHandler(&recorder);
    empty.list.EnableDragStart(true);
    HWND window = empty.imp->GetHwnd();
    const struct {
        int x, y;
        size_t drags;
    } moves[] = {{3, 4, 0}, {4, 4, 1}};
    for (size_t i = 0; i < 2; ++i) {
        ::PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(50, 50));
        ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));
        ::SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50 + moves[i].x, 50 + moves[i].y));
        EXPECT_EQ(moves[i].drags, recorder.starts.size()) << moves[i].x << "," << moves[i].y;
        classlib_test::DrainMessages();
    }
}

TEST(ThumbnailList, EnterEndsALabelEditInTheListAndTheBackgroundFitsAnEmptyList)
{
    ListHost host(LVS_ICON | LVS_EDITLABELS, CRect(0, 0, 150, 200));
    host.list.BeginAddItems(1, -1);
    host.list.AddItem(L"old", nullptr, nullptr);
    host.list.EndAddItems();
    ::SetForegroundWindow(host.host.window.m_hWnd);
    host.list.SetFocus();
    HWND edit = host.list.EditLabel(0);
    ASSERT_NE(nullptr, edit);
    ::SetWindowTextW(edit, L"new");
    // A raw Enter key-down addressed to the edit box, as the message loop would offer it before
    // dispatching.
    MSG enter = {edit, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    // A true result means the list's window took the key and ended the edit itself.
    EXPECT_TRUE(host.imp->GetWindow().PreTranslateMessage(&enter)) << "the dialog does not see the key";
    EXPECT_FALSE(host.list.IsEditingLabel());

    ListHost empty(LVS_ICON, CRect(0, 0, 150, 200));
    ASSERT_TRUE(empty.list.SetBackgroundBitmap(IDB_TEST_BACKGROUND));
    const Pixels pixels = Capture(empty.imp->GetHwnd());
    // Bounds gives the box of pixels that differ from the colour: the picture spans the full width
    // 150 and rows 50 to 150, 100 high, centred in the 200-high list with window-coloured strips
    // above and below.
    EXPECT_EQ(CRect(0, 50, 150, 150), pixels.Bounds(::GetSysColor(COLOR_WINDOW)));
}

TEST(BitmapControl, APictureIsFittedWithFaceStripsAndSetBitmapHandsTheOldOneBack)
{
    ShownWindow host(CRect(300, 20, 500, 220));
    // A 100x100 static inside the host becomes the control's window.
    HWND item = host.AddStatic(1134, CRect(0, 0, 100, 100));
    CKWBitmapControl control;
    control.CreateImp(item);
    KWRasterImagePtr wide = RedPicture(200, 100);
    control.SetImage(wide.get());
    Pixels pixels = Capture(item);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    // A 200x100 picture in the 100x100 control is halved to 100x50 and centred: (100 - 50) / 2 =
    // 25 gives rows 25 to 75, with face-coloured strips above and below.
    EXPECT_EQ(CRect(0, 25, 100, 75), pixels.Bounds(face));
    EXPECT_EQ(kRed, pixels.At(50, 50));

    HBITMAP picture = control.GetBitmap();
    HBITMAP mine = KWBitmapFromRasterImage(RedPicture(10, 10).get());
    // SetBitmap hands back the previous bitmap without deleting it, so the test deletes it after
    // checking it is still a live object.
    EXPECT_EQ(picture, control.SetBitmap(mine));
    EXPECT_NE(0, ::GetObjectType(picture)) << "not deleted";
    ::DeleteObject(picture);
    pixels = Capture(item);
    // The 10x10 picture stays 10x10, centred at (100 - 10) / 2 = 45, so a small picture is not
    // scaled up.
    EXPECT_EQ(CRect(45, 45, 55, 55), pixels.Bounds(face)) << "never enlarged";
}

TEST(ThreadSafeThumbnailList, ThreadsFillDistinctItemsAndTheUserInterfaceWaitsWithoutHanging)
{
    ShownWindow host(CRect(300, 20, 500, 220));
    CKWListImagesView list;
    // The final true gives the thread-safe implementation.
    list.CreateImageView(0, WS_CHILD | WS_VISIBLE | LVS_ICON, CRect(0, 0, 200, 200), &host.window, 1122, true);
    auto* imp = dynamic_cast<CKWListImageViewImpWin_MThread*>(list.GetImp());
    ASSERT_NE(nullptr, imp);
    list.SetThumbnailSize(16, 16, 4, 4, 1);
    // All 40 items are reserved here, on this thread; the workers only fill them, so the count is
    // already 40 while they run.
    list.BeginAddItems(40, -1);
    std::atomic<int> done{0};
    // The workers' list operations send messages to this thread's window
    // while they hold the lock; this thread waits on the same lock.
    auto worker = [&](const wchar_t* name) {
        for (int i = 0; i < 20; ++i)
            list.AddItem(name, nullptr, nullptr);
        ++done;
    };
    std::thread a(worker, L"a"), b(worker, L"b");
    // Each GetItemCount waits on the lock the workers hold while they send to this thread's
    // window; the loop can end only if that wait still lets the sent messages through.
    while (done < 2)
        EXPECT_GE(list.GetItemCount(), 40);
    a.join();
    b.join();
    int filled[2] = {0, 0};
    for (int i = 0; i < 40; ++i) {
        const CString text = list.GetItemText(i);
        // An item named a adds 1 to filled[0], one named b adds 1 to filled[1], and any other text
        // adds 0, so twenty each means each of the 40 reserved items got exactly one AddItem.
        filled[text == L"a" ? 0 : 1] += text == L"a" || text == L"b";
    }
    EXPECT_EQ(20, filled[0]);
    EXPECT_EQ(20, filled[1]);
    // The implementation counted the AddItem calls of both threads: 2 x 20 = 40.
    EXPECT_EQ(40, imp->GetAddedCount());

    // A guarded call inside another on the same thread does not block.
    CKWSingleLock outer(&imp->GetMutex());
    EXPECT_TRUE(outer.IsLocked());
    list.SelectAll();
    // Without LVS_SINGLESEL, SelectAll selects from item 0 on.
    EXPECT_EQ(0, list.GetFirstSelected());
}

TEST(ListControl, DataOutsideTheItemsAndANonItemHotItemAreMinusOne)
{
    ShownWindow host(CRect(300, 20, 500, 220));
    // A plain report-style list view made directly with CreateWindowExW and then wrapped by the
    // factory.
    HWND item = ::CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 200, 200,
                                  host.window.m_hWnd, reinterpret_cast<HMENU>(1200), nullptr, nullptr);
    CKWCtrlImp* imp = KWGetControlsFactory()->CreateListCtrlImp(item);
    auto* list = dynamic_cast<CKWListCtrlImp*>(imp);
    ASSERT_NE(nullptr, list);
    LVCOLUMNW column = {};
    column.mask = LVCF_WIDTH;
    column.cx = 100;
    // InsertColumn returns the new column's index, 0.
    EXPECT_EQ(0, list->InsertColumn(0, column));
    LVITEMW row = {};
    row.mask = LVIF_TEXT | LVIF_PARAM;
    row.pszText = const_cast<wchar_t*>(L"row");
    auto* data = new CCountedData(5);
    row.lParam = reinterpret_cast<LPARAM>(data);
    EXPECT_EQ(0, list->InsertItem(row));
    // Index -1 and index 1, past the single row, both give -1; row 0 gives the pointer stored as
    // its lParam.
    const struct {
        int index;
        LPARAM data;
    } cases[] = {{-1, -1}, {1, -1}, {0, reinterpret_cast<LPARAM>(data)}};
    for (const auto& c : cases)
        EXPECT_EQ(c.data, list->GetItemData(c.index)) << c.index;
    // No item lies under the pointer, so the hot item is -1.
    EXPECT_EQ(-1, list->GetHotItem());
    const int alive = CCountedData::alive;
    list->DeleteAllItems();
    EXPECT_EQ(alive - 1, CCountedData::alive) << "the window owns its items' data";
    // The implementation made by the factory is released through the same factory.
    KWGetControlsFactory()->DestroyImp(imp);
}
