// The report properties in the real program: the sheet's pages and the
// watermark dialog photographed, then a report generated with what they set.
// The test command reads the kept PDF file with poppler: the page size and
// the watermark text its name asks for.
#include "ProgramIds.h"
#include "ProgramRun.h"

#include "files/TalXmlSerializer.h"
#include "framework/KWRasterLib.h"
#include "model/TalBaseDocument.h"
#include "model/TalPageTemplate.h"
#include "model/TalPicture.h"
#include "model/TalSection.h"
#include "model/TalTemplateManager.h"
#include "resources/ReportPropDialogs.h"
#include "tests/framework/KWTestFiles.h"
#include "tests/support/KeepForReaders.h"
#include "tests/support/PrintedPdf.h"
#include "tests/support/TestPictureFiles.h"
#include "tests/support/WindowScreenshot.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

using edtest::CProgramRun;

namespace {

using edtest::kSheetTabId;
using edtest::kFileNameCombo;
using edtest::kGeneratePdf;

// Selects the property sheet's page at the zero-based index, then returns that page's window, so
// the caller's GetDlgItem lookups reach controls on the page now shown.
HWND Page(HWND sheet, int index)
{
    ::SendMessageW(sheet, PSM_SETCURSEL, index, 0);
    return reinterpret_cast<HWND>(::SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

// Counts every occurrence of what in text, overlapping ones included, because each search restarts
// one character after the last hit: "aa" in "aaa" counts 2. The test uses it to count image
// entries in the PDF bytes.
size_t Count(const std::string& text, const char* what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

}  // namespace

// The report is built with the model classes, saved, and opened in the program. Its properties are
// then set by messages to the sheet's pages, and it is generated twice so the two PDFs can be
// compared.
TEST(ProgramProperties, PagesAndWatermarkDialogSetWhatTheGeneratedPdfShows)
{
    CKWTestTempFolder folder(L"edr");
    const std::wstring logo = folder.Path() + L"logo.bmp";
    // A 64 by 32 four-bit bitmap with every byte the same; the title page's browse button picks it
    // later.
    WriteFileBytes(logo, testpictures::FourBitBmp(64, 32, std::string(64 * 32, '\x40')));
    // Templates beside the program (and the shipped ones): a title page with
    // title, logo and date, and a page with heading, text and pictures.
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring data(self);
    // Keeps the folder of this process's executable, with its trailing backslash, and adds DATA\.
    // For example, C:\t\run.exe gives C:\t\DATA\. If the folder already exists, CreateDirectoryW
    // fails and the result is ignored.
    data = data.substr(0, data.find_last_of(L'\\') + 1) + L"DATA\\";
    ::CreateDirectoryW(data.c_str(), nullptr);
    // Builds one cell element. For "LeafRectArray", type 1 and a box of attributes, it gives
    // <LeafRectArray Type='1'><LeafRectArrayItem ...></LeafRectArrayItem></LeafRectArray> and a
    // newline.
    const auto cell = [](const char* array, int type, const char* box) {
        return std::string("<") + array + " Type='" + std::to_string(type) + "'><" + array + "Item " + box + "></" +
               array + "Item></" + array + ">\n";
    };
    const std::string head = "<?xml version='1.0' encoding='utf-8' ?>\n";
    WriteFileBytes(data + L"Plain.ott", head + "<TitleTemplate Title='Plain'>\n" +
                                            cell("TitleRectArray", 4, "Left='0.1' Right='0.9' Top='0.1' Bottom='0.2'") +
                                            cell("TitleRectArray", 9, "Left='0.3' Right='0.7' Top='0.3' Bottom='0.5'") +
                                            cell("TitleRectArray", 10, "Left='0.1' Right='0.9' Top='0.8' Bottom='0.9'") +
                                            "</TitleTemplate>\n");
    WriteFileBytes(data + L"Plain.otl", head + "<LeafTemplate>\n" +
                                            cell("LeafRectArray", 1, "Left='0.1' Right='0.9' Top='0.05' Bottom='0.1'") +
                                            cell("LeafRectArray", 2, "Left='0.1' Right='0.9' Top='0.1' Bottom='0.3'") +
                                            cell("LeafRectArray", 3, "Left='0.1' Right='0.9' Top='0.3' Bottom='0.9'") +
                                            "</LeafTemplate>\n");
    // Only these two go again: the folder holds the templates the build ships.
    struct CRemoveData {
        // The destructor runs on any exit from the test, including a failed ASSERT, which returns
        // early. So the two written templates are removed whether the test passes or fails.
        std::wstring folder;
        ~CRemoveData()
        {
            ::DeleteFileW((folder + L"Plain.ott").c_str());
            ::DeleteFileW((folder + L"Plain.otl").c_str());
        }
    } removeData{data};
    // A report whose heading uses that page and whose section holds a picture.
    const std::wstring report = folder.Path() + L"Photos.otd";
    {
        // Registered in this process's manager under the name the heading is given below, so the
        // saved report can name the Plain page.
        auto* plain = new CTalPageTemplate;
        plain->SetName(L"Plain");
        plain->AddCell(CTalTemplate::kCellHeading, CKWDoubleRect(0.1, 0.05, 0.9, 0.1));
        plain->AddCell(CTalTemplate::kCellPictures, CKWDoubleRect(0.1, 0.3, 0.9, 0.9));
        g_TemplateManager.AddPageTemplate(plain);
        const std::wstring photo = folder.Path() + L"photo.bmp";
        WriteFileBytes(photo, testpictures::FourBitBmp(120, 90, std::string(120 * 90, '\xA0')));
        // The block ends before the program starts, so the model and its references are released
        // once the file is written.
        CTalBaseDocument model;
        CKWRefPtr<CTalSection> heading = model.GetProperties().GetHeadingSection();
        heading->SetOwnTemplate(1);
        heading->SetTemplateName(L"Plain");
        CKWRefPtr<CTalSection> section(new CTalSection(heading.Get(), L"Photos"));
        heading->AppendSubSection(section.Get());
        CKWRefPtr<CTalPicture> picture(new CTalPicture(section.Get()));
        // The picture refers to the photo through the id the raster library gives its path,
        // narrowed to the 32-bit id the picture stores.
        picture->SetPictureId(static_cast<int32_t>(g_rasterLib.GetPictureId(photo.c_str())));
        section->InsertPicture(0, picture.Get());
        CTalXmlSerializer serializer;
        serializer.SetTemplateFolder(data.c_str());
        // The serializer's template folder is the DATA folder the Plain files were written to.
        ASSERT_TRUE(serializer.SaveDocument(&model, report.c_str(), nullptr));
    }
    edtest::SetStartPrefs(3, L"", false);
    CProgramRun program;
    // The report path is quoted so a folder name with spaces stays one argument.
    ASSERT_TRUE(program.Start(L"\"" + report + L"\""));
    ASSERT_TRUE(edtest::WaitFor([&] { return program.ReportFrames().size() == 1; })) << program.Shows();

    // The sheet is found by its tab control id, and its title is checked after.
    program.PostCommand(32795);
    HWND sheet = program.WaitForDialogWith(kSheetTabId);
    ASSERT_NE(nullptr, sheet);
    EXPECT_EQ(L"Document Properties", CProgramRun::Text(sheet));
    test_support::WriteWindowScreenshot(sheet, L"program_properties_general");

    // A logo and the date on the title page.
    HWND title = Page(sheet, 1);
    ::PostMessageW(::GetDlgItem(title, IDC_TP_BROWSE), BM_CLICK, 0, 0);
    // BM_CLICK is posted, not sent, because SendMessage would block this thread while the modal
    // file dialog runs; the test then waits for that dialog.
    HWND files = program.WaitForDialogWith(kFileNameCombo);
    ASSERT_NE(nullptr, files);
    CProgramRun::AnswerFileDialog(files, logo);
    // A zero timeout makes WaitForDialogWith a single look, so WaitFor keeps polling until the
    // file dialog has closed.
    ASSERT_TRUE(edtest::WaitFor([&] { return !program.WaitForDialogWith(kFileNameCombo, 0); }));
    ::SendMessageW(::GetDlgItem(title, IDC_TP_INSERT_DATE), BM_SETCHECK, BST_CHECKED, 0);
    test_support::WriteWindowScreenshot(sheet, L"program_properties_title_page");

    // A text watermark and one in front, all shown in the preview.
    HWND marks = Page(sheet, 2);
    // Each watermark is added through the Add button's dialog. Only the second, DRAFT, told apart
    // by its first letter, is sent to the front and given a placement button before its
    // screenshot.
    for (const wchar_t* text : {L"CONFIDENTIAL", L"DRAFT"}) {
        ::PostMessageW(::GetDlgItem(marks, IDC_WMS_ADD), BM_CLICK, 0, 0);
        HWND dialog = program.WaitForDialogWith(IDC_WM_NAME);
        ASSERT_NE(nullptr, dialog);
        ::SetDlgItemTextW(dialog, IDC_WM_TEXT, text);
        if (text[0] == L'D') {
            ::SendMessageW(::GetDlgItem(dialog, IDC_WM_SEND_TO_FRONT), BM_CLICK, 0, 0);
            ::SendMessageW(::GetDlgItem(dialog, IDC_WM_PLACE_FIRST + 4), BM_CLICK, 0, 0);
            test_support::WriteWindowScreenshot(dialog, L"program_watermark_properties");
        }
        ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        // Streaming text into the failure names the watermark whose dialog stayed open.
        ASSERT_TRUE(edtest::WaitFor([&] { return !program.WaitForDialogWith(IDC_WM_NAME, 0); })) << text;
    }
    ::SendMessageW(::GetDlgItem(marks, IDC_WMS_SHOW_ALL), BM_CLICK, 0, 0);
    test_support::WriteWindowScreenshot(sheet, L"program_properties_watermarks");
    ::SendMessageW(::GetDlgItem(Page(sheet, 3), IDC_GR_TITLE_PAGE), BM_SETCHECK, BST_CHECKED, 0);
    test_support::WriteWindowScreenshot(sheet, L"program_properties_generate");

    // A custom 8.5 x 11 in page.
    HWND paper = Page(sheet, 4);
    ::SendMessageW(::GetDlgItem(paper, IDC_PG_CUSTOM), BM_CLICK, 0, 0);
    ::SetDlgItemTextW(paper, IDC_PG_WIDTH, L"8.5in");
    ::SetDlgItemTextW(paper, IDC_PG_HEIGHT, L"11in");
    // 8.5 by 11 inches is 612 by 792 points, the MediaBox checked at the end.
    test_support::WriteWindowScreenshot(sheet, L"program_properties_page");
    ::PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    // OK is posted so the sheet closes in the program's own message loop; the wait ends once no
    // dialog is left.
    ASSERT_TRUE(edtest::WaitFor([&] { return !program.FindDialog(); }));

    // Generated with contents, then without them ("Report Properties..." opens "Generate Report").
    std::string pdfs[2];
    // Round 0 generates with the settings as left. Round 1 reopens the sheet through another
    // command and expects it on the generate page with the title page still checked. It then
    // clicks the contents box and generates again.
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            program.PostCommand(32854);
            sheet = program.WaitForDialogWith(kSheetTabId);
            ASSERT_NE(nullptr, sheet);
            // No page is selected here, so the current page is the one the sheet opened on.
            HWND generate = reinterpret_cast<HWND>(::SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
            EXPECT_EQ(BST_CHECKED, ::SendMessageW(::GetDlgItem(generate, IDC_GR_TITLE_PAGE), BM_GETCHECK, 0, 0));
            ::SendMessageW(::GetDlgItem(generate, IDC_GR_CONTENTS), BM_CLICK, 0, 0);
            ::PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
            ASSERT_TRUE(edtest::WaitFor([&] { return !program.FindDialog(); }));
        }
        // Each round writes its own file, Report0.pdf then Report1.pdf, so both stay for the
        // comparison.
        const std::wstring path = folder.Path() + L"Report" + std::to_wstring(round) + L".pdf";
        program.PostCommand(kGeneratePdf);
        HWND save = program.WaitForDialogWith(kFileNameCombo);
        ASSERT_NE(nullptr, save);
        CProgramRun::AnswerFileDialog(save, path);
        // The file is read again on each poll until its %%EOF marker shows and no dialog remains,
        // so a half-written PDF is never taken as finished.
        ASSERT_TRUE(edtest::WaitFor([&] {
            pdfs[round] = ReadFileBytes(path);
            return pdfs[round].find("%%EOF") != std::string::npos && !program.FindDialog();
        }));
        if (HWND left = program.FindDialog()) {
            test_support::WriteWindowScreenshot(left, L"debug_left");
            std::wcout << CProgramRun::Text(left) << L" / " << CProgramRun::DialogText(left) << std::endl;
        }
        // Only round 0's kept copy names a page size and watermark text for the outside check.
        KeepForReaders("OT_PDF_CHECK_DIR", path,
                       round == 0 ? L"properties.size-612x792.text-CONFIDENTIAL.pdf" : L"properties_no_contents.pdf");
    }
    // 612 by 792 points is portrait Letter, the custom page typed on the sheet.
    EXPECT_NE(std::string::npos, pdfs[0].find("/MediaBox [0 0 612 792]"));
    EXPECT_EQ(2u, Count(pdfs[0], "/Subtype /Image")) << "the logo and the section's picture";
    // Clearing the contents must take exactly one page away.
    EXPECT_EQ(pdftest::PageCount(pdfs[0]) - 1, pdftest::PageCount(pdfs[1])) << "the contents page is gone";
}
