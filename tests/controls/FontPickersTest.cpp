// The text tool bar's pickers on a test tool bar: the font-name and
// font-size boxes with their keys, the font menus' choices and the colour
// button with its map.
#include "controls/KWColorMenuButton.h"
#include "controls/KWCommonComboBoxButton.h"
#include "controls/KWFontComboBox.h"
#include "controls/KWFontLists.h"
#include "controls/KWFontMenuButtons.h"
#include "docking/toolbars/QMXPToolBar.h"
#include "framework/KWFontFaceStorage.h"
#include "framework/KWIndexDecoder.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/MemFile.h"
#include "platform/classlib/View.h"
#include "ControlsTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A view that notes the commands it is sent.
class CNotingView : public CView {
public:
    void OnDraw(CDC*) override {}
    // Records every command and reports it handled, so the command is not routed any further.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.push_back({wParam, lParam});
        return TRUE;
    }
    std::vector<std::pair<WPARAM, LPARAM>> commands;
};

// A frame with an active view and a tool bar holding two font-name boxes
// and a size box; the application's fonts Arial (TrueType) and Courier
// (device), the document's Arial and a font the system lacks.
class FontPickers : public testing::Test {
protected:
    void SetUp() override
    {
        application.AddFace(L"Arial", CKWFontFaceStorage::kTrueType, 0);
        application.AddFace(L"Courier", CKWFontFaceStorage::kDevice, 0);
        // Added in this order, the document's fonts get index 0 for Arial and 1 for Nowhere Sans,
        // the values the tests read back.
        document.FindOrAdd(L"Arial");
        document.FindOrAdd(L"Nowhere Sans");
        // The font lists are handed over and updated before any font box is inserted.
        SetCurrentFontLists(&document, &application);
        UpdateFontLists(true);
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, L"Pickers", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 300)));
        view = new CNotingView;
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 60, 500, 300), frame,
                                 AFX_IDW_PANE_FIRST, nullptr));
        // The active view is where the Enter test expects the chosen command to arrive.
        frame->SetActiveView(view);
        // Code that looks up the main window finds this frame; TearDown clears it before the frame
        // is destroyed.
        controls_test::App().m_pMainWnd = frame;
        bar.Create(frame);
        // Owner-drawn, sorted list with strings, as the program's.
        bar.InsertButton(CKWFontNameComboBoxButton(0x313, 160));
        bar.InsertButton(CKWFontNameComboBoxButton(0x313, 160));
        bar.InsertButton(CKWFontSizeComboBoxButton(CBS_DROPDOWN, 60));
        bar.AdjustLayout();
        // The inserted buttons were temporaries, so the pointers come from the bar's own buttons,
        // checked for their type by dynamic_cast.
        names[0] = dynamic_cast<CKWFontNameComboBoxButton*>(bar.GetButton(0));
        names[1] = dynamic_cast<CKWFontNameComboBoxButton*>(bar.GetButton(1));
        ASSERT_TRUE(names[0] && names[1] && names[0]->GetComboBox());
    }
    void TearDown() override
    {
        // The bar goes before the frame; the font lists are then detached and the shared entry
        // list emptied, so each test starts with a fresh count of entries. Pending messages are
        // drained last.
        bar.DestroyWindow();
        controls_test::App().m_pMainWnd = nullptr;
        frame->DestroyWindow();
        SetCurrentFontLists(nullptr, nullptr);
        GetFontCommboData().RemoveAll();
        classlib_test::DrainMessages();
    }
    // Reads an item's data as the shared font entry it points to.
    static const FontCommboData* Entry(CQMXPToolbarComboBoxButton* box, int index)
    {
        return reinterpret_cast<const FontCommboData*>(box->GetItemData(index));
    }

    CKWFontFaceStorage application;
    CKWIndexDecoder document;
    CFrameWnd* frame = nullptr;
    CNotingView* view = nullptr;
    CQMXPToolBar bar;
    CKWFontNameComboBoxButton* names[2] = {};
};

}  // namespace

TEST_F(FontPickers, AMissingFontIsListedInGreyWithTheThirdMarkAndKeepsItsDocumentIndex)
{
    // Sorted: Arial, Courier, then the font the system lacks.
    ASSERT_EQ(3, names[0]->GetCount());
    EXPECT_EQ(CString(L"Nowhere Sans MISSED!"), CString(names[0]->GetItem(2)));
    // Each entry's value is the font's document index: 1 for Nowhere Sans, 0 for Arial, and -1 for
    // Courier, which only the application has.
    EXPECT_EQ(1, Entry(names[0], 2)->value);
    EXPECT_EQ(0, Entry(names[0], 0)->value);
    EXPECT_EQ(-1, Entry(names[0], 1)->value);
    // Updating again adds no second entry for it.
    UpdateFontLists(false);
    // The shared list still has one entry per face, three in all.
    EXPECT_EQ(3u, GetFontCommboData().GetSize());

    auto* box = static_cast<CKWFontNameComboBox*>(names[0]->GetComboBox());
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 200, 15);
    ::ReleaseDC(nullptr, screen);
    // Items are drawn off screen into a 200 x 15 bitmap held by a memory DC.
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    ::SetBkColor(dc, RGB(255, 255, 255));
    const struct {
        int item;
        COLORREF mark;     // the mark's pixel (3, 3)
        bool greyText;
    } cases[] = {{2, RGB(128, 128, 128), true}, {0, RGB(0, 0, 128), false}};
    for (const auto& c : cases) {
        // The item's whole rectangle is the bitmap, and its data is the box's own, so DrawItem
        // sees the same entry the box holds.
        DRAWITEMSTRUCT item = {ODT_COMBOBOX, 0, static_cast<UINT>(c.item), ODA_DRAWENTIRE, 0, box->m_hWnd, dc,
                               {0, 0, 200, 15}, box->GetItemData(c.item)};
        box->DrawItem(&item);
        EXPECT_EQ(c.mark, ::GetPixel(dc, 3, 3)) << c.item;
        bool grey = false;
        // The scan starts at the text's left edge, so the mark drawn to its left is not taken for
        // text.
        for (int x = CKWFontNameComboBox::kTextLeft; x < 200 && !grey; ++x)
            for (int y = 0; y < 15 && !grey; ++y)
                grey = ::GetPixel(dc, x, y) == RGB(120, 120, 120);
        EXPECT_EQ(c.greyText, grey) << c.item;
    }
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
}

TEST_F(FontPickers, SetCurrentFontChangesNothingWhenTheFirstBoxShowsIt)
{
    // Document font 1 is Nowhere Sans, item 2 in both sorted boxes.
    CKWFontNameComboBoxButton::SetCurrentFont(1);
    EXPECT_EQ(2, names[0]->GetCurSel());
    EXPECT_EQ(2, names[1]->GetCurSel());
    names[1]->SelectItem(0, FALSE);
    // Only the first box is compared: it already shows item 2, so the second box keeps its
    // hand-picked item 0.
    CKWFontNameComboBoxButton::SetCurrentFont(1);
    EXPECT_EQ(0, names[1]->GetCurSel()) << "the first box showed it already";
    CKWFontNameComboBoxButton::SetCurrentFont(0);
    EXPECT_EQ(0, names[0]->GetCurSel());
    EXPECT_EQ(0, names[1]->GetCurSel());
}

TEST_F(FontPickers, SetCurrentFontOfAnIndexTheDocumentLacksShowsTheFaceNamed)
{
    // Entries in the sorted boxes: 0 Arial (document font 0), 1 Courier (the
    // application's only), 2 Nowhere Sans (document font 1, missing).
    const struct {
        // An index past the document table falls back to the face name; an unknown or null face
        // selects nothing. A valid index beats the name, and -1 clears both boxes.
        int value;
        const wchar_t* face;
        int shown;
    } cases[] = {
        {5, L"Courier", 1},       // the face of an index past the table's end
        {5, L"Zzz", -1},          // a face no box lists
        {5, nullptr, -1},         // no face given
        {0, L"Courier", 0},       // the index wins over the name
        {-1, L"Courier", -1},     // no font
    };
    for (const auto& c : cases) {
        // The first box is reset to item 2 each time. Every expected selection differs from 2, so
        // the first-box check never skips an update.
        names[0]->SelectItem(2, FALSE);
        CKWFontNameComboBoxButton::SetCurrentFont(c.value, c.face);
        EXPECT_EQ(c.shown, names[0]->GetCurSel()) << c.value << " " << (c.face ? "face" : "none");
        EXPECT_EQ(c.shown, names[1]->GetCurSel()) << c.value << " " << (c.face ? "face" : "none");
    }
}

TEST_F(FontPickers, SizeBoxShowsOnlyListedSizesAsSelection)
{
    auto* sizes = dynamic_cast<CKWFontSizeComboBoxButton*>(bar.GetButton(2));
    ASSERT_TRUE(sizes && sizes->GetComboBox());
    auto* box = static_cast<CKWFontSizeComboBox*>(sizes->GetComboBox());
    const struct {
        int size;
        int selected;
        const wchar_t* text;
    } cases[] = {{13, -1, L"13"}, {14, 6, L"14"}, {6, 0, L"6"}, {72, 16, L"72"}};
    for (const auto& c : cases) {
        box->FillSizes(c.size);
        EXPECT_EQ(17, box->GetCount());
        EXPECT_EQ(c.selected, box->GetCurSel()) << c.size;
        CString shown;
        box->GetWindowText(shown);
        EXPECT_EQ(CString(c.text), shown) << c.size;
    }
}

TEST_F(FontPickers, KeysOpenTheListAndEnterSendsTheChoiceToTheActiveView)
{
    auto* box = static_cast<CKWCommonComboBox*>(names[0]->GetComboBox());
    MSG down = {box->m_hWnd, WM_KEYDOWN, VK_DOWN, 0, 0, {0, 0}};
    // Down on a closed list opens it and the message is consumed.
    EXPECT_TRUE(box->PreTranslateMessage(&down));
    EXPECT_TRUE(box->GetDroppedState());
    // An open list takes Down itself.
    EXPECT_FALSE(box->PreTranslateMessage(&down));
    // The list is closed so the later keys start from a closed box.
    box->ShowDropDown(FALSE);

    // The box's focus, as the library reports it, holds the tool bar's refresh.
    names[0]->OnCommandNotify(CBN_SETFOCUS);
    // The focus flag is shared by all combo buttons and is read through the class.
    EXPECT_TRUE(CKWCommonComboBoxButton::HasComboFocus());
    names[0]->OnCommandNotify(CBN_KILLFOCUS);
    EXPECT_FALSE(CKWCommonComboBoxButton::HasComboFocus());

    MSG enter = {box->m_hWnd, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    EXPECT_TRUE(box->PreTranslateMessage(&enter));
    ASSERT_EQ(1u, view->commands.size());
    // Enter sends exactly one command to the active view: the box's command id with CBN_SELENDOK
    // in the high word and the box's handle as lParam.
    EXPECT_EQ(MAKEWPARAM(32853, CBN_SELENDOK), view->commands[0].first);
    EXPECT_EQ(reinterpret_cast<LPARAM>(box->m_hWnd), view->commands[0].second);
}

TEST(FontMenus, SizeEntriesAreReadWithTheirUnitAndLimited)
{
    const struct {
        const wchar_t* text;
        int size;
    } cases[] = {{L"12", 12}, {L"2000", 1670}, {L"12 furlongs", 12}, {L"1 in", 72}, {L"10.6", 11}, {L"x", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.size, CQMXPPopupMenuFontSizeBar::ParseSize(c.text)) << c.text;
}

TEST(ColorButtons, ShareTheColourOfTheirCommandAndCopyIt)
{
    // A known value shows whether a failed lookup writes to its output.
    CKWColor untouched = CKWColor::FromRgb(1, 2, 3);
    EXPECT_FALSE(CColorMenuButton::LookupColor(4711, untouched));
    EXPECT_EQ(CKWColor::FromRgb(1, 2, 3).GetValue(), untouched.GetValue());

    CColorMenuButton first(32846, CKWColor());
    CColorMenuButton second(32846, CKWColor());
    const CKWColor red = CKWColor::FromRgb(255, 0, 0);
    // Setting the second button records red under the command both buttons share, where
    // LookupColor finds it.
    second.SetColor(red.GetKind(), red.GetValue());
    CKWColor recorded;
    ASSERT_TRUE(CColorMenuButton::LookupColor(32846, recorded));
    EXPECT_EQ(red.GetValue(), recorded.GetValue());
    // The base-class GetColor is named to get the plain COLORREF, not the derived CKWColor.
    EXPECT_EQ(RGB(255, 0, 0), second.CQMXPColorMenuButton::GetColor());
    // A copy carries the colour and the dialog entry.
    second.EnableCustomColorButton(L"More Color...", TRUE, TRUE);
    // The first button was never given a colour, so everything checked after this comes from the
    // copy.
    first.AssignFrom(second);
    EXPECT_EQ(red.GetValue(), first.GetColor().GetValue());
    EXPECT_TRUE(first.bIsOtherButton);
    EXPECT_EQ(CString(L"More Color..."), first.strOtherButtonLabel);
}

TEST_F(FontPickers, ComboButtonsStoreTheirWidthAndValueAfterTheLibrarysRecord)
{
    auto* size = dynamic_cast<CKWFontSizeComboBoxButton*>(bar.GetButton(2));
    ASSERT_NE(nullptr, size);
    // The button was created 60 wide in SetUp; 7 is the value to round-trip.
    size->SetValue(7);
    CMemFile file;
    {
        // The archive lives in its own block, so it writes everything into the memory file before
        // the length is read.
        CArchive ar(&file, CArchive::store);
        size->Serialize(ar);
    }
    // The two 32-bit values close the record: the width, then the value.
    const ULONGLONG length = file.GetLength();
    // Without at least 8 bytes the seek back from the end would go below zero.
    ASSERT_GE(length, 8u);
    file.Seek(static_cast<LONGLONG>(length - 8), CFile::begin);
    int32_t tail[2] = {};
    ASSERT_EQ(8u, file.Read(tail, 8));
    EXPECT_EQ(60, tail[0]);
    EXPECT_EQ(7, tail[1]);

    file.SeekToBegin();
    CKWFontSizeComboBoxButton loaded;
    {
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar);
    }
    EXPECT_EQ(7, loaded.GetValue());
    EXPECT_EQ(60, loaded.GetWidth());
    // The loaded button's rectangle is widened to the stored width.
    EXPECT_EQ(loaded.GetRect().left + 60, loaded.GetRect().right);

    CKWFontSizeComboBoxButton copy;
    copy.AssignFrom(*size);
    EXPECT_EQ(7, copy.GetValue()) << "customisation copies the value";
}
