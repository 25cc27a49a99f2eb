// Photographs whose files are cut short after the program checked them, in
// the real program driven by the user's hand: one cut after a first PDF was
// written, one cut while the warning before the next PDF's writing is up.
// Each goes into the PDF as the placeholder, and a warning names it as
// damaged, before the writing or after it, in every generation; a sound
// photograph goes in as it is. A picture whose file was replaced, deleted or
// put back since it was shown is shown as the file now is.
#include "ListPictures.h"
#include "ProgramIds.h"
#include "ProgramMenus.h"
#include "ProgramPreview.h"
#include "ProgramRun.h"
#include "SectionsReport.h"
#include "SolidBitmap.h"
#include "ProgramInput.h"
#include "UserInput.h"

#include "framework/KWPictureProblem.h"
#include "tests/export/pdf/PDFTestSupport.h"
#include "tests/framework/KWTestFiles.h"
#include "tests/support/KeepForReaders.h"
#include "tests/support/PictureSizes.h"
#include "tests/support/TestJpegs.h"
#include "tests/support/WindowPixels.h"
#include "tests/support/WindowScreenshot.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

using edtest::CProgramRun;

namespace {

using edtest::kFileNameCombo;
using edtest::kGeneratePdf;
// What is left of a cut photograph.
constexpr size_t kCutTo = 100 * 1024;

std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// The picture warning on the screen, once it names the file.
HWND WaitForWarningNaming(const CProgramRun& program, const std::wstring& path)
{
    HWND warning = nullptr;
    edtest::WaitFor([&] {
        warning = program.FindDialogWhere([&](HWND shown) {
            const std::wstring text = CProgramRun::DialogText(shown);
            return text.find(kKWPictureProblemsHeading) != std::wstring::npos && text.find(path) != std::wstring::npos;
        });
        return warning != nullptr;
    }, 60000);
    return warning && CProgramRun::DialogText(warning).find(path) != std::wstring::npos ? warning : nullptr;
}

// Cuts the file short as soon as no reader of the program holds it.
bool CutShort(const std::wstring& path)
{
    const std::string bytes = ReadFileBytes(path);
    return bytes.size() > kCutTo && edtest::WaitFor([&] { return WriteFileBytes(path, bytes.substr(0, kCutTo)); });
}

// A screenshot of the warning once its text is drawn (the box paints when
// its thread comes to it).
void Photograph(HWND warning, const wchar_t* name)
{
    edtest::WaitFor([&] {
        const test_support::Pixels pixels = test_support::Capture(warning, false);
        return pixels.width > 0 && !pixels.Bounds(pixels.At(0, 0), 4).IsRectEmpty();
    });
    test_support::WriteWindowScreenshot(warning, name);
}

// "Generate Report in PDF..." from the menu, the file named in its dialog;
// replace: the file is there, and the dialog's question is answered yes.
bool GeneratePdfAs(const CProgramRun& program, const std::wstring& path, bool replace)
{
    edtest::ChooseFromMenu(program, static_cast<int>(kGeneratePdf));
    HWND save = program.WaitForDialogWith(kFileNameCombo);
    if (!save || !edtest::AnswerFileDialogByKeys(save, path))
        return false;
    if (!replace)
        return true;
    HWND ask = program.WaitForDialogWith(IDYES);
    if (!ask)
        return false;
    edtest::ClickWindow(::GetDlgItem(ask, IDYES));
    return true;
}

// The placeholder's size, from the bitmap in the program's resources.
SIZE PlaceholderSize()
{
    HMODULE self = ::GetModuleHandleW(nullptr);
    HRSRC found = ::FindResourceW(self, MAKEINTRESOURCEW(222), L"QUARTZ");
    const uint8_t* bytes = found ? static_cast<const uint8_t*>(::LockResource(::LoadResource(self, found))) : nullptr;
    if (!bytes || ::SizeofResource(self, found) < 26 || bytes[0] != 'B' || bytes[1] != 'M')
        return SIZE{0, 0};
    auto le32 = [&](size_t at) {
        return LONG(bytes[at]) | LONG(bytes[at + 1]) << 8 | LONG(bytes[at + 2]) << 16 | LONG(bytes[at + 3]) << 24;
    };
    const LONG height = le32(22);
    return SIZE{le32(18), height < 0 ? -height : height};
}

}  // namespace

TEST(ProgramChangedPicture, APhotographCutShortAfterItsCheckGoesIntoThePdfAsThePlaceholderAndIsNamed)
{
    using namespace testpictures;
    CKWTestTempFolder folder(L"chp");
    // Photographs of some hundreds of kilobytes, and one damaged from the start.
    const struct {
        const wchar_t* name;
        uint32_t seed;
    } photographs[] = {{L"cut after a PDF.jpg", 1}, {L"damaged.jpg", 2}, {L"whole.jpg", 3}, {L"cut while asked.jpg", 4}};
    std::vector<std::wstring> paths;
    std::vector<std::string> sound;
    for (const auto& photograph : photographs) {
        sound.push_back(EncodeJpeg(PhotoPixels(1200, 900, photograph.seed, 40), 1200, 900));
        ASSERT_GT(sound.back().size(), 2 * kCutTo);
        paths.push_back(folder.Write(photograph.name, sound.back()));
    }
    const std::wstring& cutAfterReading = paths[0];
    const std::wstring& damaged = paths[1];
    const std::wstring& whole = paths[2];
    const std::wstring& cutWhileAsked = paths[3];
    ASSERT_TRUE(WriteFileBytes(damaged, sound[1].substr(0, sound[1].size() / 2)));
    const std::wstring report =
        folder.Write(L"Changed.otd", edtest::SectionsReportXml({{L"Shown", {cutAfterReading, damaged, whole}},
                                                                 {L"Later", {cutWhileAsked}}}));

    CProgramRun program;
    ASSERT_TRUE(edtest::StartOnReport(program, report));

    // A first PDF: the check before it names the damaged photograph.
    const std::wstring pdf = folder.Path() + L"Changed.pdf";
    ASSERT_TRUE(GeneratePdfAs(program, pdf, false));
    HWND warning = WaitForWarningNaming(program, damaged + L" is damaged.");
    ASSERT_NE(nullptr, warning);
    const std::wstring first = CProgramRun::DialogText(warning);
    for (const std::wstring* sound : {&cutAfterReading, &whole, &cutWhileAsked})
        EXPECT_EQ(std::wstring::npos, first.find(*sound)) << Narrow(first);
    edtest::ClickWindow(::GetDlgItem(warning, IDOK));
    // The generation is over once the PDF is in place and the program takes
    // messages again: it checks the pictures once more after writing.
    ASSERT_TRUE(edtest::WaitFor(
        [&] { return ::GetFileAttributesW(pdf.c_str()) != INVALID_FILE_ATTRIBUTES && !program.FindDialog(); },
        60000));
    ASSERT_TRUE(edtest::Answers(program.Main()));
    ASSERT_EQ(nullptr, program.FindDialog()) << "no warning after the first PDF";

    // Checked sound, then cut: the check before the next PDF names it, and
    // the damaged one again, as it goes in as the placeholder again.
    ASSERT_TRUE(CutShort(cutAfterReading));
    ASSERT_TRUE(GeneratePdfAs(program, pdf, true));
    warning = WaitForWarningNaming(program, cutAfterReading + L" is damaged.");
    ASSERT_NE(nullptr, warning);
    const std::wstring before = CProgramRun::DialogText(warning);
    EXPECT_NE(std::wstring::npos, before.find(damaged + L" is damaged.")) << Narrow(before);
    EXPECT_EQ(std::wstring::npos, before.find(cutWhileAsked)) << "checked sound: " << Narrow(before);
    Photograph(warning, L"editor_picture_cut_before_generation");

    // Checked sound by that check, and cut while its warning waits: the PDF
    // is written after, and the warning that follows it names the photograph.
    ASSERT_TRUE(CutShort(cutWhileAsked));
    edtest::ClickWindow(::GetDlgItem(warning, IDOK));
    HWND after = WaitForWarningNaming(program, cutWhileAsked + L" is damaged.");
    ASSERT_NE(nullptr, after);
    const std::wstring afterText = CProgramRun::DialogText(after);
    EXPECT_EQ(std::wstring::npos, afterText.find(cutAfterReading)) << Narrow(afterText);
    EXPECT_EQ(std::wstring::npos, afterText.find(damaged)) << Narrow(afterText);
    Photograph(after, L"editor_picture_cut_during_generation");
    // The PDF stands in its place before the warning: it was written whole.
    EXPECT_TRUE(::GetFileAttributesW(pdf.c_str()) != INVALID_FILE_ATTRIBUTES);
    edtest::ClickWindow(::GetDlgItem(after, IDOK));
    ASSERT_TRUE(edtest::WaitFor([&] { return !program.FindDialog(); }));

    // The pictures in the order the pages first show them: the placeholder
    // for both cut photographs and the damaged one, the whole one as it is.
    const std::string written = ReadFileBytes(pdf);
    const std::vector<SIZE> images = test_support::PdfImageSizes(written);
    const SIZE placeholder = PlaceholderSize();
    ASSERT_GT(placeholder.cx, 0);
    const SIZE expected[] = {placeholder, placeholder, {1200, 900}, placeholder};
    ASSERT_EQ(4u, images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        EXPECT_EQ(expected[i].cx, images[i].cx) << Narrow(paths[i]);
        EXPECT_EQ(expected[i].cy, images[i].cy) << Narrow(paths[i]);
    }
    EXPECT_NE(std::string::npos, written.find(sound[2])) << "the whole photograph goes in as it is";
    for (const std::wstring* cut : {&cutAfterReading, &cutWhileAsked}) {
        const std::string bytes = ReadFileBytes(*cut);
        EXPECT_EQ(std::string::npos, written.find(bytes.substr(bytes.size() - 256))) << Narrow(*cut);
    }
    KeepForReaders("OT_PDF_CHECK_DIR", pdf, L"editor_changed_pictures.pdf");

    // The section copied, then the whole photograph's file gone: its paste names it.
    HWND tree = CProgramRun::FindById(CProgramRun::FindById(program.ActiveFrame(), 0xE900), 1126);
    const LPARAM heading = edtest::TreeChildren(tree, 0).at(0);
    ASSERT_TRUE(edtest::ClickTreeItem(tree, reinterpret_cast<HTREEITEM>(edtest::TreeChildren(tree, heading).at(0))));
    edtest::PressChord(VK_CONTROL, 'C');
    ASSERT_TRUE(edtest::WaitFor([] { return ::IsClipboardFormatAvailable(::RegisterClipboardFormatW(L"Tallier Objects")); }));
    ASSERT_TRUE(edtest::WaitFor([&] { return ::DeleteFileW(whole.c_str()) != FALSE; }));
    edtest::PressChord(VK_CONTROL, 'V');
    HWND pasted = WaitForWarningNaming(program, L"Cannot open file " + whole);
    ASSERT_NE(nullptr, pasted);
    edtest::ClickWindow(::GetDlgItem(pasted, IDOK));
    EXPECT_TRUE(program.CloseWithoutSaving());
}

// One run: a report opened, closed, its picture's file changed outside the
// program, opened again; then changed while the report is open and its
// section shown again; changed while the report, a title typed in its
// preview, is minimised, then restored (the title stays); changed unseen, a
// PDF generated; changed, print preview opened and closed: as such, after
// the gallery shown again looked first (the report beside shows it at once),
// its thumbnail out of the least image cache, its item also out of view
// (brought into view after), and the reports tiled beside; changed, a PDF
// generated while its item is out of view (the change the generation's read
// tells renews it once it is brought into view); changed while two
// reports show it, each brought to the front (the gallery beside too);
// changed while a report brought to the front is minimised, then restored;
// changed, then "Image > Preview Image" (its read tells the thumbnail, the
// status bar's line and the gallery); changed while the gallery is
// auto-hidden, then slid out. The thumbnail, the preview, the status bar's
// line, the gallery and the PDF show the file as it now is.
TEST(ProgramChangedPicture, APictureShownAgainIsShownAsItsFileNowIs)
{
    CKWTestTempFolder folder(L"chs");
    constexpr COLORREF kGreen = RGB(0, 160, 0), kPlaceholder = RGB(112, 112, 112);  // the placeholder's middle
    constexpr COLORREF kBlue = RGB(0, 0, 255), kRed = RGB(220, 0, 0);
    // How the picture is met after its file changed.
    enum Shown {
        kOpened, kOpenedAgain, kSectionAgain, kTyped, kGenerated, kAfterPreview, kGallery, kTwo, kSmallCache,
        kMinimised, kOutOfView, kToldOutOfView, kTiled, kPreviewCommand, kSlidOut
    };
    const struct {
        const wchar_t* road;
        COLORREF colour;  // the file's; the placeholder's when it is deleted
        SIZE size;
        Shown shown;
    } rows[] = {{L"first", kBlue, {640, 480}, kOpened},
                {L"replaced", kGreen, {800, 600}, kOpenedAgain},
                {L"deleted", kPlaceholder, PlaceholderSize(), kOpenedAgain},
                {L"put_back", kGreen, {800, 600}, kOpenedAgain},
                {L"changed_while_open", kRed, {320, 240}, kSectionAgain},
                {L"title_typed_minimised_then_restored", kGreen, {400, 200}, kTyped},
                {L"changed_again_not_shown", kBlue, {300, 600}, kGenerated},
                {L"changed_before_print_preview", kGreen, {640, 320}, kAfterPreview},
                {L"gallery_looked_first", kRed, {480, 360}, kGallery},
                {L"two_reports_in_front", kBlue, {200, 400}, kTwo},
                {L"minimised_in_front_then_restored", kRed, {240, 320}, kMinimised},
                {L"out_of_a_small_cache", kGreen, {360, 480}, kSmallCache},
                {L"out_of_view_and_cache_then_brought_into_view", kRed, {480, 240}, kOutOfView},
                {L"told_out_of_view_then_brought_into_view", kGreen, {280, 420}, kToldOutOfView},
                {L"tiled_beside_out_of_the_cache", kBlue, {320, 320}, kTiled},
                {L"preview_image_command", kGreen, {200, 300}, kPreviewCommand},
                {L"gallery_slid_out", kRed, {300, 200}, kSlidOut}};
    ASSERT_TRUE(::CreateDirectoryW((folder.Path() + L"Trip Images").c_str(), nullptr));
    // The gallery's folder chooser opens at the picture's folder.
    edtest::SetGalleryPrefs(edtest::kGalleryLeft, false, folder.Path() + L"Trip Images");
    const std::wstring picture = folder.Path() + L"Trip Images\\a.bmp";
    const std::string trip = edtest::SectionsReportXml({{L"Trip", {picture}}, {L"Other", {}}});
    const std::wstring report = folder.Write(L"Trip.otd", trip), copy = folder.Write(L"Trip copy.otd", trip);
    // A section whose pictures after it push its thumbnail out of the least image cache.
    std::vector<std::wstring> many(21, picture);
    for (size_t i = 1; i < many.size(); ++i)
        many[i] = folder.Write((std::to_wstring(i) + L".bmp").c_str(), edtest::SolidBitmapFile(64, 48, 0, 200, 230));
    const std::wstring big = folder.Write(L"Many.otd", edtest::SectionsReportXml({{L"Trip", many}, {L"Other", {}}}));
    CProgramRun program;
    const auto open = [&](const std::wstring& path) {
        edtest::PressChord(VK_CONTROL, 'O');
        HWND dialog = program.WaitForDialogWith(kFileNameCombo);
        return dialog && edtest::AnswerFileDialogByKeys(dialog, path);
    };
    const auto generatePdf = [&](const std::wstring& pdf) {  // once written and nothing asked
        return GeneratePdfAs(program, pdf, false) && edtest::WaitFor([&] {
            return ::GetFileAttributesW(pdf.c_str()) != INVALID_FILE_ATTRIBUTES && !program.FindDialog();
        }, 60000);
    };
    const auto listShows = [&](int item, COLORREF colour) {  // in the report in front
        return edtest::WaitFor(
            [&] { return edtest::ShowsColour(CProgramRun::PictureListOf(program.ActiveFrame()), item, colour); });
    };
    // The section shown by a click in the tree, unless it is shown.
    const auto show = [&](size_t section) {
        HWND tree = nullptr;
        std::vector<LPARAM> items;
        edtest::WaitFor([&] {
            tree = CProgramRun::FindById(program.ActiveFrame(), edtest::kTree);
            items = edtest::TreeChildren(tree, ::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
            return items.size() == 2;
        });
        const auto item = reinterpret_cast<HTREEITEM>(items.size() == 2 ? items[section] : 0);
        return item && (TreeView_GetSelection(tree) == item || edtest::ClickTreeItem(tree, item));
    };
    // The gallery's thumbnail of the picture (its first cell), once it shows the colour.
    const auto galleryShows = [&](COLORREF colour) {
        return edtest::WaitFor([&] {
            HWND view = CProgramRun::FindById(program.GalleryBar(), edtest::kGalleryViewId);
            return view && edtest::ShowsColour(test_support::Capture(view, false), {0, 0, 134, 134}, colour);
        });
    };
    HWND first = nullptr;  // the report in front at a row's start
    // A click on an item of the list of the report in front.
    const auto clickItem = [&](int item) {
        HWND list = CProgramRun::PictureListOf(program.ActiveFrame());
        edtest::ClickClient(list, edtest::CentreOf(edtest::ListIconRect(list, item)));
    };
    // That list scrolled to its top by the mouse's wheel over it (its scroll
    // bar stops a row short of the top), once a click on the last picture
    // whose middle lies in view (the list scrolled to its end may still hide
    // its last row) has given it the focus.
    const auto wheelToTop = [&] {
        HWND list = CProgramRun::PictureListOf(program.ActiveFrame());
        RECT client = {};
        ::GetClientRect(list, &client);
        int shown = 20;
        while (shown > 0 && !::PtInRect(&client, edtest::CentreOf(edtest::ListIconRect(list, shown))))
            --shown;
        clickItem(shown);
        RECT box = {};
        ::GetWindowRect(list, &box);
        edtest::MouseAt(edtest::CentreOf(box));
        return edtest::WaitFor([&] {
            RECT client = {};
            ::GetClientRect(list, &client);
            if (edtest::ListIconRect(list, 0).top >= client.top)
                return true;
            INPUT wheel = {};
            wheel.type = INPUT_MOUSE;
            wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
            wheel.mi.mouseData = WHEEL_DELTA;
            ::SendInput(1, &wheel, sizeof wheel);
            return false;
        });
    };
    const auto panelButton = [&](int id) {  // of the report in front
        return CProgramRun::FindById(CProgramRun::SectionPanelOf(program.ActiveFrame()), id);
    };
    // The tree of the report in front takes the focus (back) by a click that
    // changes nothing in it: the focused list blends its selected item.
    const auto focusTree = [&] {
        ASSERT_TRUE(edtest::FocusTreeByClick(CProgramRun::FindById(program.ActiveFrame(), edtest::kTree)));
    };
    constexpr COLORREF kOthers = RGB(230, 200, 0);
    for (const auto& row : rows) {
        SCOPED_TRACE(Narrow(std::wstring(row.road)));
        const COLORREF c = row.colour;
        const std::wstring line =
            L"a.bmp | Width: " + std::to_wstring(row.size.cx) + L" Height: " + std::to_wstring(row.size.cy);
        HWND status = CProgramRun::FindById(program.Main(), edtest::kStatusBar);
        if (row.shown == kOpenedAgain) {
            ASSERT_TRUE(edtest::ReadyForKeys(program)) << program.Shows();
            edtest::PressChord(VK_CONTROL, VK_F4);
        }
        if (row.shown == kAfterPreview) {
            // The gallery shows the picture's folder as the row before left the file.
            ASSERT_TRUE(program.AddGalleryFolder(folder.Path() + L"Trip Images"));
            ASSERT_TRUE(galleryShows((&row)[-1].colour)) << "the gallery before";
        }
        first = program.ActiveFrame();
        if (row.shown == kSmallCache) {
            edtest::ChooseFromMenu(program, edtest::kPreferences);
            HWND prefs = program.WaitForDialogWith(edtest::kImageCacheBox);
            ASSERT_TRUE(prefs && edtest::TypeInto(::GetDlgItem(prefs, edtest::kImageCacheBox), L"1"));
            edtest::ClickWindow(::GetDlgItem(prefs, IDOK));
        }
        if (row.shown == kTwo || row.shown == kSmallCache) {
            // Another report shows the picture as the file was.
            const size_t frames = program.ReportFrames().size() + 1;
            ASSERT_TRUE(edtest::WaitFor([&] { return !program.FindDialog(); }) && open(row.shown == kTwo ? copy : big));
            ASSERT_TRUE(edtest::WaitFor([&] { return program.ReportFrames().size() == frames; }));
            ASSERT_TRUE(show(0) && listShows(0, (&row)[-1].colour)) << program.Shows();
        }
        if (row.shown == kMinimised) {
            // The report in front minimised (its button's command), the other
            // comes to the front; then it is brought to the front, still minimised.
            ::PostMessageW(first, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            ASSERT_TRUE(edtest::WaitFor([&] { return ::IsIconic(first) && program.ActiveFrame() != first; }));
            ASSERT_TRUE(edtest::ReadyForKeys(program)) << program.Shows();
            edtest::PressChord(VK_CONTROL, VK_F6);
            ASSERT_TRUE(edtest::WaitFor([&] { return program.ActiveFrame() == first && ::IsIconic(first); }));
        }
        std::wstring title;  // the preview's title box, a title typed into it
        if (row.shown == kTyped) {
            // The only report in preview mode, "xyz" typed after the picture's
            // title and not taken (no Enter); then minimised by its button's command.
            edtest::ClickWindow(panelButton(1119));
            HWND box = panelButton(1144);
            ASSERT_TRUE(edtest::WaitFor([&] { return ::IsWindowVisible(box) && !CProgramRun::Text(box).empty(); }));
            title = CProgramRun::Text(box) + L"xyz";
            edtest::ClickWindow(box);
            edtest::TapKey(VK_END);
            edtest::TypeText(L"xyz");
            ASSERT_TRUE(edtest::WaitFor([&] { return CProgramRun::Text(box) == title; })) << Narrow(title);
            ::PostMessageW(first, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            ASSERT_TRUE(edtest::WaitFor([&] { return ::IsIconic(first) != FALSE; }));
        }
        if (row.shown == kPreviewCommand) {  // the tiled report in front maximised (its button's command)
            ::PostMessageW(first, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
            ASSERT_TRUE(edtest::WaitFor([&] { return ::IsZoomed(first) != FALSE; }));
        }
        const bool outOfView = row.shown == kOutOfView || row.shown == kToldOutOfView;
        if (outOfView || row.shown == kTiled) {
            // The section shown anew: its loading thread reads every
            // picture's thumbnail, the last ones after the first.
            ASSERT_TRUE(show(1) && show(0) && listShows(0, (&row)[-1].colour)) << program.Shows();
        }
        if (row.shown == kSmallCache || outOfView || row.shown == kTiled || row.shown == kPreviewCommand) {
            // The last picture read and previewed (its yellow), so that the
            // caches keep none of the first; then the first chosen in the
            // list, or, out of view, left there.
            clickItem(0);
            edtest::TapKey(VK_END);
            for (int button : {1119, 1137})  // preview, then thumbnails
                edtest::ClickWindow(panelButton(button));
            ASSERT_TRUE(listShows(20, kOthers)) << program.Shows();
            HWND list = CProgramRun::PictureListOf(program.ActiveFrame());
            RECT client = {};
            ::GetClientRect(list, &client);
            if (outOfView) {
                ASSERT_LE(edtest::ListIconRect(list, 0).bottom, client.top) << "the first item is out of view";
            } else {
                ASSERT_TRUE(wheelToTop()) << "the list scrolled to its top";
                clickItem(0);
                focusTree();
                ASSERT_TRUE(listShows(0, (&row)[-1].colour)) << program.Shows();
            }
        }
        if (row.shown == kTiled) {
            // Tiled once the first is chosen in the big list: a tiled
            // report's list may be a row high.
            ASSERT_EQ(3u, program.ReportFrames().size());
            edtest::ChooseFromMenu(program, edtest::kTileWindows);
            ASSERT_TRUE(edtest::WaitFor([&] { return !::IsZoomed(first); }));
        }
        HWND gallery = program.GalleryBar(), strip = nullptr;
        if (row.shown == kSlidOut) {
            // The gallery pinned to hide by its caption's button; the pointer
            // leaves it for the report, and it slides in.
            const POINT pin = edtest::AutoHideButtonAt(gallery);
            ASSERT_NE(0, pin.x) << "the gallery's caption shows a pin button";
            edtest::ApproachAndClick(pin);
            const POINT away = edtest::OnScreen(CProgramRun::PictureListOf(first), {60, 40});
            edtest::MouseAt({(pin.x + away.x) / 2, (pin.y + away.y) / 2});
            edtest::MouseAt(away);
            ASSERT_TRUE(edtest::WaitFor([&] {
                return (strip = edtest::AutoHideStrip(program.Main(), gallery)) && !::IsWindowVisible(gallery);
            }));
        }
        ASSERT_TRUE(row.shown == kSectionAgain ? show(1)
                    : row.shown <= kOpenedAgain ? edtest::WaitFor([&] { return program.ReportFrames().empty(); })
                                                : true);
        const std::string bytes =
            edtest::SolidBitmapFile(row.size.cx, row.size.cy, GetBValue(c), GetGValue(c), GetRValue(c));
        ASSERT_TRUE(edtest::WaitFor([&] {
            return c == kPlaceholder ? ::DeleteFileW(picture.c_str()) != FALSE : WriteFileBytes(picture, bytes);
        }));
        if (row.shown == kGenerated) {
            // The PDF holds the picture as the file now is, placed in its proportions.
            const std::wstring pdf = folder.Path() + L"Trip.pdf";
            ASSERT_TRUE(generatePdf(pdf));
            const std::string written = ReadFileBytes(pdf);
            const std::vector<SIZE> images = test_support::PdfImageSizes(written);
            ASSERT_TRUE(images.size() == 1 && images[0].cx == row.size.cx && images[0].cy == row.size.cy);
            std::smatch key;  // the picture's name on its page
            double width = 0, height = 0;
            ASSERT_TRUE(std::regex_search(written, key, std::regex("/I([0-9]+) [0-9]+ 0 R")));
            ASSERT_TRUE(pdftest::PlacedSize(written, uint32_t(std::stoul(key[1].str())), width, height));
            EXPECT_NEAR(0.5, width / height, 0.01) << width << " x " << height;
            // Read back by poppler: the picture's page shows it undistorted, in its colour.
            WriteFileBytes(folder.Path() + L"a.expect", "image-undistorted 3\ncolour-present 3 0000ff\n");
            KeepForReaders("OT_PDF_CHECK_DIR", pdf, L"editor_picture_changed_after_a_look.pdf");
            KeepForReaders("OT_PDF_CHECK_DIR", folder.Path() + L"a.expect",
                           L"editor_picture_changed_after_a_look.expect");
            continue;
        }
        if (row.shown == kGallery) {
            // The gallery hidden and shown again looks at the file before the report.
            for (bool shown : {false, true}) {
                ASSERT_TRUE(edtest::ReadyForKeys(program)) << program.Shows();
                edtest::TapKey(VK_F4);
                ASSERT_TRUE(edtest::WaitFor([&] { return !::IsWindowVisible(program.GalleryBar()) != shown; }));
            }
            ASSERT_TRUE(galleryShows(c));
            EXPECT_TRUE(listShows(0, c)) << "the report beside the gallery";
        }
        if (row.shown == kTwo) {
            // The first report brought to the front looks first, then the second.
            for (HWND front : {first, program.ActiveFrame()}) {
                ASSERT_TRUE(edtest::ReadyForKeys(program)) << program.Shows();
                edtest::PressChord(VK_CONTROL, VK_F6);
                ASSERT_TRUE(edtest::WaitFor([&] { return program.ActiveFrame() == front; }));
                EXPECT_TRUE(listShows(0, c)) << (front == first ? "the first report" : "the second");
                EXPECT_TRUE(galleryShows(c)) << "the gallery beside";
            }
        }
        if (row.shown == kMinimised || row.shown == kTyped) {  // restored by its icon's command
            ::PostMessageW(first, WM_SYSCOMMAND, SC_RESTORE, 0);
            ASSERT_TRUE(edtest::WaitFor([&] { return !::IsIconic(first); }));
        }
        if (row.shown == kTyped || row.shown == kPreviewCommand) {
            // Preview mode (by "Image > Preview Image" after the change):
            // the preview shows the file as it now is, and so do the status
            // bar's line and the gallery; a title typed stays, its typing undoable.
            if (row.shown == kPreviewCommand)
                edtest::ChooseFromMenu(program, edtest::kPreviewImage);
            HWND preview = panelButton(1134), box = panelButton(1144);
            EXPECT_TRUE(edtest::WaitFor([&] {
                const test_support::Pixels shown = test_support::Capture(preview, false);
                return ::IsWindowVisible(preview) && edtest::ShowsColour(shown, {0, 0, shown.width, shown.height}, c);
            })) << "the preview";
            EXPECT_TRUE(edtest::WaitFor([&] { return edtest::StatusPaneText(status, 1) == line; }))
                << Narrow(edtest::StatusPaneText(status, 1));
            if (row.shown == kPreviewCommand) {
                EXPECT_TRUE(galleryShows(c)) << "the gallery beside the preview";
                edtest::ChooseFromMenu(program, edtest::kThumbnails);
            } else {
                EXPECT_EQ(Narrow(title), Narrow(CProgramRun::Text(box))) << "the title typed";
                edtest::ClickWindow(panelButton(1137));  // the thumbnails again: the title is the picture's
            }
            HWND list = CProgramRun::PictureListOf(program.ActiveFrame());
            ASSERT_TRUE(edtest::WaitFor([&] { return ::IsWindowVisible(list) != FALSE; }));
            EXPECT_TRUE(row.shown != kTyped || edtest::ListItemText(program.Process(), list, 0) == title);
            focusTree();
        }
        if (row.shown == kSlidOut) {
            // The pointer on the strip's button: the gallery slides out.
            RECT button = {};
            ::GetWindowRect(strip, &button);
            edtest::MouseAt(edtest::CentreOf(button));
            ASSERT_TRUE(edtest::WaitFor([&] { return ::IsWindowVisible(gallery) != FALSE; }));
            EXPECT_TRUE(galleryShows(c)) << "the gallery slid out";
            test_support::WriteWindowScreenshot(program.Main(), L"editor_picture_shown_anew_gallery_slid_out_gallery");
        }
        // A PDF generated reads the file as it now is: the views are told,
        // the reports tiled beside too.
        ASSERT_TRUE((row.shown != kSmallCache && row.shown != kTiled && row.shown != kToldOutOfView) ||
                    generatePdf(folder.Path() + row.road + L".pdf"))
            << program.Shows();
        if (row.shown == kAfterPreview || row.shown == kGallery || row.shown == kSmallCache ||
            row.shown == kOutOfView) {
            edtest::CPrintPreview preview(program, program.ActiveFrame());
            ASSERT_TRUE(preview.Open());
            ASSERT_TRUE(preview.Close());
            EXPECT_TRUE(galleryShows(c)) << "the gallery shown again";
        }
        if (outOfView) {
            // Brought into view by the mouse's wheel over the list, which a
            // click on another picture in view gives the focus: the first is
            // not chosen, so only what the showing anew read (or the change
            // told, read once it comes into view) renews it, and it then
            // shows the file as it now is.
            EXPECT_TRUE(wheelToTop()) << "the list scrolled to its top";
            EXPECT_TRUE(listShows(0, c)) << "the first picture brought into view";
            clickItem(0);
            focusTree();
        }
        if (row.shown == kTiled) {
            for (HWND frame : program.ReportFrames())
                EXPECT_TRUE(edtest::WaitFor([&] {
                    return edtest::ShowsColour(CProgramRun::PictureListOf(frame), 0, c);
                })) << "the report " << Narrow(CProgramRun::Text(frame)) << " tiled beside";
        }
        if (row.shown == kOpened) {
            ASSERT_TRUE(edtest::StartOnReport(program, report));
            ::ShowWindow(program.Main(), SW_MAXIMIZE);
        } else if (row.shown == kOpenedAgain) {
            ASSERT_TRUE(open(report));
            // The load's list of errors names the file gone (list 1174).
            if (c == kPlaceholder) {
                HWND told = program.WaitForDialogSaying(L"during loading");
                ASSERT_NE(told, nullptr);
                wchar_t said[2048] = {};
                ::SendMessageW(::GetDlgItem(told, 1174), LB_GETTEXT, 0, reinterpret_cast<LPARAM>(said));
                EXPECT_EQ(std::wstring(said), L"Cannot open file " + picture);
                edtest::ClickWindow(::GetDlgItem(told, IDOK));
            }
        }
        ASSERT_TRUE(show(0)) << program.Shows();
        HWND panel = CProgramRun::SectionPanelOf(program.ActiveFrame()), preview = CProgramRun::FindById(panel, 1134);
        HWND list = CProgramRun::FindById(panel, edtest::kListId);
        status = CProgramRun::FindById(program.Main(), edtest::kStatusBar);
        EXPECT_TRUE(edtest::WaitFor([&] {
            return edtest::ShowsColour(list, 0, c) && edtest::StatusPaneText(status, 1) == line;
        })) << Narrow(edtest::StatusPaneText(status, 1));
        const std::wstring screenshot = L"editor_picture_shown_anew_" + std::wstring(row.road);
        test_support::WriteWindowScreenshot(program.Main(), screenshot.c_str());
        // The preview, then the thumbnails again.
        edtest::ClickWindow(CProgramRun::FindById(panel, 1119));
        EXPECT_TRUE(edtest::WaitFor([&] {
            const test_support::Pixels shown = test_support::Capture(preview, false);
            return ::IsWindowVisible(preview) && edtest::ShowsColour(shown, {0, 0, shown.width, shown.height}, c);
        })) << "the preview";
        edtest::ClickWindow(CProgramRun::FindById(panel, 1137));
        ASSERT_TRUE(edtest::WaitFor([&] { return ::IsWindowVisible(list) != FALSE; }));
    }
    EXPECT_TRUE(program.CloseWithoutSaving());
}
