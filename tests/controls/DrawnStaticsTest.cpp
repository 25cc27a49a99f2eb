// The controls drawn over statics (text label, scrolled picture, link, image
// control, file preview) and the scroller bar, bound to the children of a
// shown window and driven by messages; what they draw is read back or recorded.
#include "ControlsTestResources.h"
#include "ControlsTestSupport.h"

#include "controls/KWHLinkStatic.h"
#include "controls/KWImageControl.h"
#include "controls/KWPreviewCtrl.h"
#include "controls/KWScrolledBitmapControl.h"
#include "controls/KWScrollerBar.h"
#include "controls/KWTextLabel.h"
#include "platform/classlib/ScrollBar.h"
#include "tests/support/RecordingGraphics.h"
#include "tests/support/WindowPixels.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <vector>

using controls_test::ShownWindow;
using test_support::Capture;
using test_support::CRecordingGraphics;
using test_support::Pixels;

TEST(DrawnStatics, ALabelDrawsTwelvePixelArialInBlackOnTheFaceAndKeepsItsOwnFace)
{
    // Four statics 150 pixels wide and 20 tall are stacked 24 pixels apart, so item i spans y =
    // 24i to 24i + 20; i + 1 is the control id, giving ids 1 to 4.
    ShownWindow host(CRect(400, 20, 600, 150));
    CKWTextLabel labels[4];
    HWND items[4];
    for (UINT i = 0; i < 4; ++i) {
        items[i] = host.AddStatic(i + 1, CRect(0, 24 * i, 150, 24 * i + 20));
        labels[i].Create(items[i]);
        labels[i].SetText(L"Report 12");
    }
    // Label 1 is set explicitly to what label 0 is expected to use by default; the equality check
    // below fails if any of these defaults changes.
    labels[1].SetFaceName(L"Arial");
    labels[1].SetFontSize(12);
    labels[1].SetTextColor(0);
    labels[1].SetFontStyle(0);
    // The face of label 2 comes from a buffer its caller changes afterwards.
    wchar_t face[32] = L"Courier New";
    labels[2].SetFaceName(face);
    // The buffer is overwritten after the call; label 2 still matches label 3 below only if the
    // label took a copy of the name and not the pointer.
    std::wcscpy(face, L"Arial");
    labels[3].SetFaceName(L"Courier New");

    const Pixels plain = Capture(items[0]);
    // The bottom-right pixel lies past the short text, so it shows the label's background,
    // expected to be the system button-face colour.
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), plain.At(plain.width - 1, plain.height - 1));
    // A smallest captured value of 0 means at least one pure black pixel, the expected text
    // colour.
    EXPECT_EQ(0u, *std::min_element(plain.values.begin(), plain.values.end())) << "black text";
    EXPECT_EQ(Capture(items[1]), plain);
    EXPECT_EQ(Capture(items[3]), Capture(items[2]));
    // This makes sure Courier New really draws differently, so the check above cannot pass just
    // because both labels fell back to the same face.
    EXPECT_FALSE(Capture(items[2]) == plain);
}

TEST(DrawnStatics, TheScrolledPictureComesBackFromTheBottom)
{
    ShownWindow host(CRect(400, 20, 600, 150));
    CKWScrolledBitmapControlImpWin credits;
    host.AddStatic(5, CRect(0, 0, 100, 60));
    ASSERT_TRUE(credits.SubclassDlgItem(5, &host.window));
    credits.SetImageResource(IDB_TEST_SQUARE);
    // Sizes are refreshed once the image is set and before any of the draws below.
    credits.UpdateSizes();
    // A 64-pixel picture in a 100 x 60 view: where its top is.
    const struct {
        int offset, top;
    } cases[] = {{0, 0}, {-64, -64}, {-65, 59}, {-188, 60}};
    for (const auto& c : cases) {
        credits.SetOffset(c.offset);
        // A fresh recorder per case, so images holds only that case's draw; exactly one image is
        // expected even where the picture wraps.
        CRecordingGraphics graphics(96);
        credits.Draw(&graphics);
        ASSERT_EQ(1u, graphics.images.size());
        EXPECT_EQ(c.top, graphics.images[0].y) << c.offset;
    }
}

namespace {

// Counts every Draw and then forwards it, so the link draws exactly as the base class does.
class CCountingLink : public CKWHLinkStaticImpWin {
public:
    void Draw(IKWGraphics* graphics) override
    {
        ++draws;
        CKWHLinkStaticImpWin::Draw(graphics);
    }
    int draws = 0;
};

}  // namespace

TEST(DrawnStatics, ALinkRepaintsOnEnteringAndLeavingAndOpensOnlyAGivenLink)
{
    ShownWindow host(CRect(400, 20, 600, 150));
    const HWND item = host.AddStatic(6, CRect(0, 0, 120, 20));
    CCountingLink link;
    ASSERT_TRUE(link.SubclassDlgItem(6, &host.window));
    link.SetText(L"Kestrel Works", L"www.kestrelworks.example");
    ::UpdateWindow(item);
    // The initial paint has been flushed by UpdateWindow, so the counter now sees only repaints
    // caused by the mouse messages.
    link.draws = 0;
    const UINT moves[] = {WM_MOUSEMOVE, WM_MOUSEMOVE, WM_MOUSELEAVE, WM_MOUSELEAVE};
    // Cumulative counts: the first move (entering) draws once, a second move inside adds nothing,
    // the first leave draws once more and a second leave adds nothing. The counts rise during
    // SendMessage itself, so the redraw happens inside the handler.
    const int draws[] = {1, 1, 2, 2};
    for (int i = 0; i < 4; ++i) {
        ::SendMessageW(item, moves[i], 0, MAKELPARAM(60, 10));
        EXPECT_EQ(draws[i], link.draws) << i;
    }
    auto& opened = controls_test::App().openedLinks;
    // The application's record of opened links is cleared so links from earlier tests do not
    // count.
    opened.clear();
    ::SendMessageW(item, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    link.SetText(L"Nowhere", L"");
    ::SendMessageW(item, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // The click after the link became empty adds nothing, so exactly one entry is expected.
    EXPECT_EQ(std::vector<std::wstring>{L"www.kestrelworks.example"}, opened);
}

namespace {

// Matches the draw callback signature and appends the control it is given to the vector passed as
// context; the graphics argument is ignored.
void NoteCallback(IKWGraphics*, CKWImageControlImp* control, void* context)
{
    static_cast<std::vector<CKWImageControlImp*>*>(context)->push_back(control);
}

}  // namespace

TEST(DrawnStatics, TheImageControlShowsItsLastPictureOrOnlyWhatItsCallbackDraws)
{
    ShownWindow host(CRect(400, 20, 600, 150));
    host.AddStatic(7, CRect(0, 0, 100, 80));
    CKWImageControl image;
    ASSERT_TRUE(image.Attach(7, &host.window));
    // 0 clears the picture; 4242 is no resource.
    const struct {
        UINT resource;
        CSize size;
    } cases[] = {{IDB_TEST_WIDE, {78, 26}}, {IDB_TEST_SQUARE, {64, 64}}, {0, {0, 0}}, {4242, {0, 0}}};
    for (const auto& c : cases) {
        // A resource of 0 goes to ClearImage, not to SetImageResource.
        c.resource ? image.SetImageResource(c.resource) : image.ClearImage();
        // Starting from -1 x -1 shows that GetImageSize writes the size even when there is no
        // picture.
        CSize size(-1, -1);
        image.GetImageSize(size);
        EXPECT_EQ(c.size, size) << c.resource;
    }
    image.SetImageResource(IDB_TEST_SQUARE);
    std::vector<CKWImageControlImp*> calls;
    image.SetDrawCallback(NoteCallback, &calls);
    CRecordingGraphics called(96);
    image.GetImp()->Draw(&called);
    // With a callback set, the control draws nothing itself into the recorder, yet the callback is
    // still called once.
    EXPECT_TRUE(called.Untouched()) << "only the callback draws";
    image.Invalidate();
    ::UpdateWindow(::GetDlgItem(host.window.m_hWnd, 7));
    // The real paint adds a second call, and both calls pass the control's implementation object.
    EXPECT_EQ(std::vector<CKWImageControlImp*>(2, image.GetImp()), calls);
}

namespace {

int g_previewsMade = 0;
// The maker's signature carries no context, so the test passes the picture size in and reads the
// count of made previews out through these globals.
SIZE g_previewSize = {0, 0};

HBITMAP RedPreview(const wchar_t*, int)
{
    ++g_previewsMade;
    BITMAPINFO info = {};
    // The negative height makes the section top-down; each pixel is 32 bits.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), g_previewSize.cx, -g_previewSize.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Every pixel becomes pure red, which the test reads back as RGB(255, 0, 0).
    std::fill_n(static_cast<uint32_t*>(bits), g_previewSize.cx * g_previewSize.cy, 0x00FF0000u);
    return bitmap;
}

}  // namespace

TEST(DrawnStatics, APreviewIsCentredUnscaledWhenItFitsElseFittedAndMadeOnlyWhenShown)
{
    ShownWindow host(CRect(400, 20, 650, 150));
    const struct {
        SIZE picture;
        int side;
        CRect place;
    } cases[] = {{{50, 50}, 100, {25, 25, 75, 75}}, {{300, 150}, 104, {2, 27, 102, 77}}};
    UINT id = 10;
    for (const auto& c : cases) {
        const HWND item = host.AddStatic(id, CRect(0, 0, c.side, c.side));
        CKWPreviewCtrl preview;
        preview.SetPreviewMaker(RedPreview);
        ASSERT_TRUE(preview.SubclassDlgItem(id++, &host.window));
        g_previewSize = c.picture;
        g_previewsMade = 0;
        // With 0 as the second argument no preview is expected to be made.
        preview.SetFile(L"a.jpg", 0, true);
        EXPECT_EQ(0, g_previewsMade) << "not shown, not made";
        preview.SetFile(L"a.jpg", 1, true);
        // A repeated call with the same name makes the preview again; nothing is cached by name.
        preview.SetFile(L"a.jpg", 1, true);
        EXPECT_EQ(2, g_previewsMade) << "the same name is made again";
        const Pixels shown = Capture(item);
        EXPECT_EQ(RGB(255, 0, 0), shown.At(c.place.left, c.place.top));
        // The box of all non-face pixels must equal the expected place, so nothing is drawn
        // outside the picture.
        EXPECT_EQ(c.place, shown.Bounds(::GetSysColor(COLOR_BTNFACE))) << c.side;
        ::DestroyWindow(item);
    }
}

namespace {

// The last scroll message the owner window received.
MSG g_scrolled;

LRESULT CALLBACK RecordScrolling(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only the two scroll messages are recorded; every message still gets the default handling.
    if (message == WM_HSCROLL || message == WM_VSCROLL)
        g_scrolled = {window, message, wParam, lParam, 0, {0, 0}};
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

TEST(ScrollerBar, TheStripsSideChoosesItsScrollBarWhoseMessagesGoToTheOwner)
{
    WNDCLASSW owner = {};
    owner.lpfnWndProc = RecordScrolling;
    owner.lpszClassName = L"OTScrollRecorder";
    ::RegisterClassW(&owner);
    // A popup of the recording class, acting as the owner that scroll messages must reach.
    const HWND frame = ::CreateWindowExW(0, owner.lpszClassName, L"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr,
                                         nullptr, nullptr);
    // The scroll bar's style (0: none) and its place in a 20 x 150 strip,
    // less the border lines and the gripper (0x400000) the style names.
    const struct {
        // A right-aligned strip fills all 20 x 150 pixels. A left border line moves the left edge
        // to 1, and the gripper moves the top to 7. Top and bottom borders take one row at each
        // end. A left-aligned strip is expected to have no scroll bar at all.
        DWORD style, barStyle;
        CRect inside;
    } cases[] = {
        {CBRS_ALIGN_RIGHT, 0x50000005, {0, 0, 20, 150}},
        {CBRS_BORDER_LEFT | 0x400000, 0x50000005, {1, 7, 20, 150}},
        {CBRS_BORDER_TOP | CBRS_BORDER_BOTTOM, 0x50000004, {0, 1, 20, 149}},
        {CBRS_ALIGN_LEFT, 0, {}},
    };
    for (const auto& c : cases) {
        CKWScrollerBar strip;
        ASSERT_TRUE(strip.Create(CWnd::FromHandle(frame), WS_CHILD | WS_VISIBLE | c.style, 0xE900));
        const HWND bar = ::GetDlgItem(strip.m_hWnd, CKWScrollerBar::kScrollBarId);
        // A missing bar reads as style 0, matching the left-aligned case.
        EXPECT_EQ(c.barStyle, bar ? DWORD(::GetWindowLongW(bar, GWL_STYLE)) : 0u) << c.style;
        if (!bar)
            continue;
        // The strip is sized to 20 x 150 so the bar's expected places refer to that size.
        strip.MoveWindow(0, 0, 20, 150);
        CRect inside;
        ::GetWindowRect(bar, &inside);
        strip.ScreenToClient(&inside);
        EXPECT_EQ(c.inside, inside) << c.style;
        // The first bar style is answered with vertical scrolling, the other with horizontal.
        const UINT message = c.barStyle == 0x50000005 ? WM_VSCROLL : WM_HSCROLL;
        ::SendMessageW(strip.m_hWnd, message, MAKEWPARAM(SB_THUMBTRACK, 37), reinterpret_cast<LPARAM>(bar));
        // The owner must get the very message, code and position, with the bar's handle as lParam,
        // so the strip forwards its scroll messages unchanged.
        EXPECT_TRUE(g_scrolled.hwnd == frame && g_scrolled.message == message &&
                    g_scrolled.wParam == MAKEWPARAM(SB_THUMBTRACK, 37) && g_scrolled.lParam == LPARAM(bar));
    }
    ::DestroyWindow(frame);
}
