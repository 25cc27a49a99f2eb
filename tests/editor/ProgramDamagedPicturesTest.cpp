// Damaged pictures added to a report in the real program, as a user adds
// them with "Add Image": one warning names each file, and the HTML folder,
// the presentation's pictures and the PDF hold no byte of a damaged file;
// every picture written decodes whole with the system's own decoder.
#include "ProgramIds.h"
#include "ProgramRun.h"
#include "UserInput.h"
#include "framework/KWPictureProblem.h"
#include "files/TalXmlSerializer.h"
#include "model/TalBaseDocument.h"
#include "model/TalPageTemplate.h"
#include "model/TalSection.h"
#include "model/TalTemplateManager.h"

#include "tests/files/DocumentTestSupport.h"
#include "tests/framework/KWTestFiles.h"
#include "tests/support/DamagedPictures.h"
#include "tests/support/TestJpegs.h"
#include "tests/support/KeepForReaders.h"
#include "tests/support/PrintedPdf.h"
#include "tests/support/WindowScreenshot.h"

#include <gtest/gtest.h>

#include <wincodec.h>

#include <turbojpeg.h>

#include <algorithm>

using edtest::CProgramRun;

namespace {

using edtest::kAddImage;
using edtest::kGeneratePdf;
using edtest::kGenerateHtml;
using edtest::kGeneratePpt;

// Decodes every pixel with the imaging component, not with the program's
// library; false for anything it cannot read whole.
bool DecodesWhole(const std::string& bytes, UINT& width, UINT& height)
{
    // CoCreateInstance fails unless the calling thread has initialised COM, so this returns false
    // outside the test's CoInitializeEx block; the test therefore initialises COM before its
    // decoding loop.
    IWICImagingFactory* factory = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                  reinterpret_cast<void**>(&factory))))
        return false;
    IWICStream* stream = nullptr;
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    IWICFormatConverter* converted = nullptr;
    // The && chain stops at the first failing call, so every later pointer stays null; the release
    // loop below depends on that. The const_cast is needed only because InitializeFromMemory takes
    // a non-const BYTE pointer.
    bool ok = SUCCEEDED(factory->CreateStream(&stream)) &&
              SUCCEEDED(stream->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())),
                                                     DWORD(bytes.size()))) &&
              SUCCEEDED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) &&
              SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(frame->GetSize(&width, &height)) &&
              SUCCEEDED(factory->CreateFormatConverter(&converted)) &&
              SUCCEEDED(converted->Initialize(frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr,
                                              0.0, WICBitmapPaletteTypeCustom));
    // The pixels are copied only when every step above succeeded, because CopyPixels needs the
    // converter set up.
    if (ok) {
        // Converting to 32bppBGRA gives 4 bytes per pixel, so a 120 by 80 picture needs 120 * 80 *
        // 4 = 38,400 bytes. Copying every pixel makes the decoder read all of the coded data, so
        // damage past the header also makes the result false.
        std::vector<BYTE> pixels(size_t(width) * height * 4);
        ok = SUCCEEDED(converted->CopyPixels(nullptr, width * 4, UINT(pixels.size()), pixels.data()));
    }
    // Releases in the reverse order of creation. The null check skips the objects that were never
    // created after an early failure.
    for (IUnknown* held : std::initializer_list<IUnknown*>{converted, frame, decoder, stream, factory}) {
        if (held)
            held->Release();
    }
    // A picture counts as whole only if the header, the frame size, the conversion and the full
    // pixel copy all succeeded.
    return ok;
}

// Judges a written file by its extension alone. The text after the last dot is lower-cased and
// compared, so "Photo.JPG" gives "jpg" and counts. A name with no dot gives an empty extension and
// is skipped, and so is a .tif file.
bool IsPictureName(const std::wstring& name)
{
    const size_t dot = name.rfind(L'.');
    std::wstring extension = dot == std::wstring::npos ? L"" : name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(), ::towlower);
    return extension == L"jpg" || extension == L"jpeg" || extension == L"png" || extension == L"gif" ||
           extension == L"bmp";
}

// Generates the report by the command into path, answering its file dialog
// and the picture warning before the writing, whose text goes to warning.
bool GenerateAndWait(CProgramRun& program, UINT command, const std::wstring& path, const std::wstring& done,
              std::wstring& warning)
{
    // Called after the report already holds its pictures, so each generation is expected to raise
    // the picture warning. The call fails at once if the file dialog or the warning never appears.
    program.PostCommand(command);
    HWND dialog = program.WaitForFileDialog();
    if (!dialog)
        return false;
    // The path typed into the save dialog decides where the output is written; done may differ
    // from it, as for the presentation.
    CProgramRun::AnswerFileDialog(dialog, path);
    // The warning by its heading: the generation's progress window may show beside it.
    HWND box = program.WaitForDialogSaying(kKWPictureProblemsHeading);
    if (!box)
        return false;
    // The warning's text is kept before OK is posted, because the window goes away once it is
    // answered.
    warning = CProgramRun::DialogText(box);
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    // GetFileAttributesW succeeds for a file or a folder alike, so done may name the output file
    // or a folder the generation creates. The wait also needs every dialog to be closed, so that a
    // progress window still open does not count as finished.
    const bool written = edtest::WaitFor([&] {
        return ::GetFileAttributesW(done.c_str()) != INVALID_FILE_ATTRIBUTES && !program.FindDialog();
    });
    // A window left open is only a non-fatal failure here. The result still reflects whether the
    // output appeared.
    if (HWND left = program.FindDialog())
        ADD_FAILURE() << "a window is left: " << testing::PrintToString(CProgramRun::Text(left)) << " "
                      << testing::PrintToString(CProgramRun::DialogText(left));
    // False only when the output did not appear or no dialog closed in time.
    return written;
}

}  // namespace

TEST(ProgramDamagedPictures, OneWarningNamesEachFileAndNoOutputHoldsItsBytes)
{
    using namespace testpictures;
    // Every input and output lives under this temporary folder; the out subfolder is created
    // inside it later.
    CKWTestTempFolder folder(L"edd");
    // The two photographs use different seeds and sizes, so a damaged copy of one can never match
    // the sound one's bytes.
    const std::string photo = EncodeJpeg(PhotoPixels(120, 80, 3), 120, 80);
    const std::string other = EncodeJpeg(PhotoPixels(90, 60, 9), 90, 60);
    const std::string png = GradientPng(40, 30);
    const std::string gif = GreyGif(30, 20);
    // One byte inside the IDAT data is changed after encoding and the stored CRC is left as it
    // was, so the chunk's CRC no longer matches its data.
    std::string changed = png;
    changed[PngChunkData(png, "IDAT") + 5] ^= 0x24;
    std::string flipped = gif;
    flipped[gif.size() - 1] ^= 0x5A;  // the trailer
    // A JPEG-coded TIFF whose coded data libjpeg finds corrupt.
    std::string scan = EncodeJpeg(PhotoPixels(96, 64, 7), 96, 64);
    // Starting 200 bytes past the start-of-scan marker and stopping 200 bytes before the end,
    // every seventh byte is changed. The headers and the closing bytes stay intact, so only the
    // coded data is corrupt.
    for (size_t at = scan.find("\xFF\xDA") + 200; at < scan.size() - 200; at += 7)
        scan[at] = char(scan[at] ^ 0x5A);
    // problem is the text expected right after the full path on the file's line in the warning. An
    // empty problem means the file must not be named at all: sound.jpg because it is sound, and
    // gone.jpg because it is only deleted after it has been added.
    const struct {
        const wchar_t* name;
        std::string bytes;
        const wchar_t* problem;  // empty for the sound picture
    } files[] = {
        {L"sound.jpg", photo, L""},
        {L"truncated.jpg", other.substr(0, other.size() / 2), L" is damaged."},
        {L"bad crc.png", changed, L" is damaged."},
        {L"flipped.gif", flipped, L" is damaged."},
        {L"corrupt jpeg data.tif", StripTiff(96, 64, 3, 7, 6, scan, uint32_t(scan.size())), L" is damaged."},
        {L"empty.jpg", "", L" is empty."},
        {L"notes.jpg", "Meeting notes, not a picture.\r\n", L" is not a picture."},
        {L"large scan.tif", BigTiff(40, 30, std::string(40 * 30 * 3, '\x60')),
         L" is of a kind this program does not read."},
        {L"gone.jpg", EncodeJpeg(PhotoPixels(60, 40, 5), 60, 40), L""},
    };
    // Each name is quoted and followed by a space, in the form a multi-select file dialog's name
    // box accepts. All nine files therefore go in with one answer.
    std::wstring list;
    for (const auto& file : files) {
        ASSERT_TRUE(WriteFileBytes(folder.Path() + file.name, file.bytes));
        list += L"\"" + std::wstring(file.name) + L"\" ";
    }

    // A report whose heading's page shows pictures, its page template beside the program.
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    // DATA is the folder beside the test executable that SetTemplateFolder points the serializer
    // at below.
    std::wstring data(self);
    data = data.substr(0, data.find_last_of(L'\\') + 1) + L"DATA\\";
    ::CreateDirectoryW(data.c_str(), nullptr);
    // Only this one goes again: the folder holds the templates the build ships.
    struct CRemoveData {
        std::wstring folder;
        ~CRemoveData() { ::DeleteFileW((folder + L"Pictures.otl").c_str()); }
    } removeData{data};
    // A page template with one rectangle from 0.1 to 0.9, the same rectangle as the pictures cell
    // added to the in-memory template below.
    WriteFileBytes(data + L"Pictures.otl", "<?xml version='1.0' encoding='utf-8' ?>\n<LeafTemplate>\n<LeafRectArray "
                                           "Type='3'><LeafRectArrayItem Left='0.1' Right='0.9' Top='0.1' "
                                           "Bottom='0.9'></LeafRectArrayItem></LeafRectArray>\n</LeafTemplate>\n");
    // Named as its print job is: one of its own.
    const std::wstring title = pdftest::JobTitle(L"Damaged");
    // The report's file name is the print job's title, so the printout can be found by that name
    // after printing.
    const std::wstring report = folder.Path() + title + L".otd";
    {
        // The template is registered with the template manager before the model is saved, so the
        // heading section's template name can refer to it.
        auto* page = new CTalPageTemplate;
        page->SetName(L"Pictures.otl");
        page->AddCell(CTalTemplate::kCellPictures, CKWDoubleRect(0.1, 0.1, 0.9, 0.9));
        g_TemplateManager.AddPageTemplate(page);
        CTalBaseDocument model;
        CKWRefPtr<CTalSection> heading = model.GetProperties().GetHeadingSection();
        heading->SetOwnTemplate(1);
        heading->SetTemplateName(L"Pictures.otl");
        CTalXmlSerializer serializer;
        serializer.SetTemplateFolder(data.c_str());
        // The report is written by the serializer before the program starts, so the program opens
        // a report whose heading page already has a pictures cell.
        ASSERT_TRUE(serializer.SaveDocument(&model, report.c_str(), nullptr));
    }
    edtest::SetStartPrefs(3, L"", false);
    // "Add Image" opens at the folder of the pictures.
    edtest::SetPrefText(L"AddPicturePath", folder.Path());
    CProgramRun program;
    ASSERT_TRUE(program.Start(L"\"" + report + L"\""));
    // Exactly one report frame means the report given on the command line has opened.
    ASSERT_TRUE(edtest::WaitFor([&] { return program.ReportFrames().size() == 1; }));
    program.PostCommand(kAddImage);
    HWND chooser = program.WaitForFileDialog();
    ASSERT_NE(nullptr, chooser);
    CProgramRun::AnswerFileDialog(chooser, list);

    // One warning, naming each damaged file once; taken by its heading, as
    // the reading's progress window shows after a second beside it.
    HWND warning = program.WaitForDialogSaying(kKWPictureProblemsHeading);
    // On failure, Shows() adds what the program has on screen to the message.
    ASSERT_NE(nullptr, warning) << program.Shows();
    const std::wstring text = CProgramRun::DialogText(warning);
    for (const auto& file : files) {
        // The full expected line, for example the folder's path followed by "empty.jpg is empty.".
        const std::wstring line = folder.Path() + file.name + file.problem;
        const size_t at = text.find(std::wstring(file.name));
        // sound.jpg and gone.jpg have an empty problem and must be absent from the warning's text.
        if (!*file.problem) {
            EXPECT_EQ(std::wstring::npos, at) << "the sound picture is not named";
            continue;
        }
        EXPECT_NE(std::wstring::npos, text.find(line)) << "no line for " << std::string(line.begin(), line.end());
        // The first and the last occurrence of the name coincide only when the name appears once.
        EXPECT_EQ(at, text.rfind(std::wstring(file.name))) << "named once";
    }
    ::PostMessageW(warning, WM_COMMAND, IDOK, 0);
    // The next step must begin with no dialog open, or its WaitForDialogSaying could pick up a
    // leftover window.
    ASSERT_TRUE(edtest::WaitFor([&] { return !program.FindDialog(); }));

    // gone.jpg goes: the save, which would lose it, is refused and says so.
    ASSERT_TRUE(edtest::WaitFor([&] { return ::DeleteFileW((folder.Path() + L"gone.jpg").c_str()) != FALSE; }));
    // The saved bytes are kept so the refused save can be shown to leave the file untouched.
    const std::string reportBefore = ReadFileBytes(report);
    // The posted command is expected to raise a message containing "saving" and then "Cannot save
    // the document!"; both are answered with OK.
    program.PostCommand(57603);
    HWND saveErrors = program.WaitForDialogSaying(L"saving");
    ASSERT_NE(nullptr, saveErrors);
    ::PostMessageW(saveErrors, WM_COMMAND, IDOK, 0);
    HWND notSaved = program.WaitForDialogSaying(L"Cannot save the document!");
    ASSERT_NE(nullptr, notSaved);
    ::PostMessageW(notSaved, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(edtest::WaitFor([&] { return !program.FindDialog(); }));
    // The report's bytes are compared whole with the bytes read before the command.
    EXPECT_EQ(ReadFileBytes(report), reportBefore) << "the report's file as it was";

    // Every output names the damaged and the missing pictures by the user's
    // files, each time, and holds no damaged file's bytes.
    const std::wstring html = folder.Path() + L"out\\report.html";
    const std::wstring ppt = folder.Path() + L"out\\report.ppt";
    const std::wstring pdf = folder.Path() + L"out\\report.pdf";
    ASSERT_TRUE(::CreateDirectoryW((folder.Path() + L"out").c_str(), nullptr));
    // Holds the warnings of the PDF, HTML, presentation and print runs, in that order.
    std::wstring told[4];
    ASSERT_TRUE(GenerateAndWait(program, kGeneratePdf, pdf, pdf, told[0]));
    // The %%EOF marker ends a PDF file, so the check waits until the PDF is fully written before
    // the next generation starts.
    ASSERT_TRUE(edtest::WaitFor([&] { return ReadFileBytes(pdf).find("%%EOF") != std::string::npos; }));
    ASSERT_TRUE(GenerateAndWait(program, kGenerateHtml, html, html, told[1]));
    // The presentation counts as written once its report_Images folder exists; the file itself is
    // then waited for by size.
    ASSERT_TRUE(GenerateAndWait(program, kGeneratePpt, ppt, folder.Path() + L"out\\report_Images", told[2]));
    ASSERT_TRUE(edtest::WaitFor([&] { return ReadFileBytes(ppt).size() > 512; }));
    // Printed, the report names them too, before its pages go.
    const std::set<std::wstring> printedBefore = pdftest::PrintedFiles();
    ASSERT_TRUE(edtest::PrintByKeys(program));
    HWND printing = program.WaitForDialogSaying(kKWPictureProblemsHeading);
    ASSERT_NE(nullptr, printing);
    test_support::WriteWindowScreenshot(printing, L"editor_damaged_pictures_print_warning");
    told[3] = CProgramRun::DialogText(printing);
    ::PostMessageW(printing, WM_COMMAND, IDOK, 0);
    std::wstring printed;
    // The file found is returned in printed and deleted right away.
    EXPECT_FALSE(pdftest::WaitForPrinted(title + L".otd", printedBefore, printed, edtest::StretchedByLoad(pdftest::kPrintWaitMs)).empty());
    ::DeleteFileW(printed.c_str());
    ASSERT_TRUE(edtest::WaitFor([&] { return !program.FindDialog(); }));
    // Each of the four warnings must name gone.jpg as a file that cannot be opened. The warnings
    // must also give the line of every damaged file that has bytes, so empty.jpg, with no bytes,
    // is not checked here.
    for (const std::wstring& text : told) {
        EXPECT_NE(std::wstring::npos, text.find(L"Cannot open file " + folder.Path() + L"gone.jpg"));
        for (const auto& file : files) {
            if (*file.problem && file.bytes.size() > 0) {
                EXPECT_NE(std::wstring::npos, text.find(folder.Path() + file.name + file.problem));
            }
        }
        EXPECT_EQ(std::wstring::npos, text.find(L"ImagesCache")) << "no store copy is named";
    }

    // COM is started here for DecodesWhole. Uninitialise runs only when this call succeeded, which
    // includes the already-initialised S_FALSE case that still needs balancing.
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    size_t pictures = 0;
    // report_data holds the HTML's pictures and report_Images the presentation's.
    for (const std::wstring& written : {folder.Path() + L"out\\report_data\\", folder.Path() + L"out\\report_Images\\"}) {
        for (const std::wstring& name : doctest::FilesIn(written)) {
            if (!IsPictureName(name))
                continue;
            // Every picture file in either folder must decode in full. It must also differ from
            // the whole bytes of every damaged input that has bytes.
            const std::string bytes = ReadFileBytes(written + name);
            UINT width = 0, height = 0;
            EXPECT_TRUE(DecodesWhole(bytes, width, height)) << std::string(name.begin(), name.end());
            for (const auto& file : files) {
                if (*file.problem && !file.bytes.empty()) {
                    EXPECT_NE(bytes, file.bytes) << std::string(name.begin(), name.end());
                }
            }
            ++pictures;
        }
    }
    if (SUCCEEDED(com))
        ::CoUninitialize();
    // Six pictures in each of the two folders (and the HTML's navigation images).
    EXPECT_GE(pictures, 12u);
    // The PDF is read once as raw bytes and searched for byte strings.
    const std::string document = ReadFileBytes(pdf);
    for (const auto& file : files) {
        // Only inputs longer than 64 bytes are checked, so the 48-byte tail taken below always
        // exists; notes.jpg, at 31 bytes, is skipped.
        if (*file.problem && file.bytes.size() > 64) {
            // Its last bytes: coded data of its own, where the start holds tables any JPEG may share.
            EXPECT_EQ(std::string::npos, document.find(file.bytes.substr(file.bytes.size() - 48)))
                << std::string(file.name, file.name + wcslen(file.name));
        }
    }
    // The sound photograph's bytes must appear unchanged and unbroken inside the PDF.
    EXPECT_NE(std::string::npos, document.find(photo)) << "the sound photograph goes in as it is";
    KeepForReaders("OT_PDF_CHECK_DIR", pdf, L"editor_damaged_pictures.pdf");
    KeepForReaders("OT_PPT_CHECK_DIR", ppt, L"editor_damaged_pictures.ppt");
    // Checked last, after every warning has been answered, so any dialog open now is an extra one.
    EXPECT_FALSE(program.FindDialog()) << "no second warning";
    EXPECT_TRUE(program.CloseWithoutSaving());
}

namespace {

// The pixels the imaging component decodes, B, G, R, A; empty when it cannot.
std::vector<BYTE> DecodedPixels(const std::string& bytes, UINT& width, UINT& height)
{
    // Works like DecodesWhole but keeps the pixels, because the second test compares them. Failing
    // before the copy returns the empty vector.
    std::vector<BYTE> pixels;
    IWICImagingFactory* factory = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                  reinterpret_cast<void**>(&factory))))
        return pixels;
    IWICStream* stream = nullptr;
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    IWICFormatConverter* converted = nullptr;
    bool ok = SUCCEEDED(factory->CreateStream(&stream)) &&
              SUCCEEDED(stream->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())),
                                                     DWORD(bytes.size()))) &&
              SUCCEEDED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) &&
              SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(frame->GetSize(&width, &height)) &&
              SUCCEEDED(factory->CreateFormatConverter(&converted)) &&
              SUCCEEDED(converted->Initialize(frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr,
                                              0.0, WICBitmapPaletteTypeCustom));
    if (ok) {
        // 4 bytes per pixel in B, G, R, A order. The vector is cleared when the copy fails, so
        // callers can treat empty as failure.
        pixels.resize(size_t(width) * height * 4);
        if (FAILED(converted->CopyPixels(nullptr, width * 4, UINT(pixels.size()), pixels.data())))
            pixels.clear();
    }
    for (IUnknown* held : std::initializer_list<IUnknown*>{converted, frame, decoder, stream, factory}) {
        if (held)
            held->Release();
    }
    return pixels;
}

bool DecodesWithoutWarning(const std::string& bytes)
{
    // Reads the header first to learn the size, then decodes. Input that is not a JPEG fails at
    // the header and gives false.
    tjhandle tj = tjInitDecompress();
    const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes.data());
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    bool ok = tjDecompressHeader3(tj, data, static_cast<unsigned long>(bytes.size()), &width, &height, &subsampling,
                                  &colourspace) == 0;
    if (ok) {
        // 4 bytes per pixel for TJPF_BGRX. TJFLAG_STOPONWARNING turns a decoder warning, such as
        // corrupt coded data, into a failure, where the system's decoder would carry on.
        std::vector<unsigned char> pixels(size_t(width) * height * 4);
        ok = tjDecompress2(tj, data, static_cast<unsigned long>(bytes.size()), pixels.data(), width, width * 4, height,
                           TJPF_BGRX, TJFLAG_STOPONWARNING) == 0;
    }
    tjDestroy(tj);
    return ok;
}

// The placeholder picture as the program's resources hold it.
std::string PlaceholderBytes()
{
    // Looks the picture up among the running executable's resources by the number and type shown.
    // An empty string comes back when it is absent, and decoding that fails, so the ASSERT after
    // DecodedPixels stops the test.
    HMODULE self = ::GetModuleHandleW(nullptr);
    HRSRC found = ::FindResourceW(self, MAKEINTRESOURCEW(222), L"QUARTZ");
    if (!found)
        return std::string();
    // The resource stays loaded as long as the module, so the string can copy from the locked
    // pointer.
    const char* bytes = static_cast<const char*>(::LockResource(::LoadResource(self, found)));
    return std::string(bytes, ::SizeofResource(self, found));
}

}  // namespace

TEST(ProgramDamagedPictures, TurnedPhotographsTheBlockMoverRefusesAndAnUndecodablePngComeOutReadable)
{
    using namespace testpictures;
    // Uses its own temporary folder, apart from the first test's.
    CKWTestTempFolder folder(L"edt");
    // Photographs recorded sideways whose coded data hold a coefficient the
    // standard tables cannot code: libjpeg-turbo's turn answers success with
    // bytes that do not decode. A PNG whose CRCs are right but whose first row
    // has a filter of 7. Sound photographs, one of them recorded sideways.
    std::string png = GradientPng(40, 30);
    {
        // Builds 30 raw rows of 1 filter byte plus 40 * 3 equal colour bytes, each row's value
        // being y * 8, so row 29 is 232. Only row 0 carries filter 7; PNG defines filters 0 to 4
        // only.
        std::string raw;
        for (uint32_t y = 0; y < 30; ++y)
            raw += std::string(1, y == 0 ? '\x07' : '\0') + std::string(40 * 3, char(y * 8));
        const size_t at = PngChunkData(png, "IDAT");
        // The data length is read from the last two of the four big-endian length bytes before the
        // chunk type, which is enough for this small picture.
        const uint32_t length = uint32_t(uint8_t(png[at - 6])) << 8 | uint8_t(png[at - 5]);
        // Keeps everything before the old IDAT's length field, appends a new IDAT holding the
        // deflated rows, then resumes after the old data and its 4 CRC bytes.
        std::string rebuilt = png.substr(0, at - 8);
        PngChunk(rebuilt, "IDAT", Deflated(raw));
        png = rebuilt + png.substr(at + length + 4);
    }
    const std::string photo = EncodeJpeg(PhotoPixels(128, 96, 5), 128, 96);
    // The photograph with ExifSegment(6, false) inserted right after its first two bytes; the rest
    // is left unchanged.
    const std::string sideways = photo.substr(0, 2) + ExifSegment(6, false) + photo.substr(2);
    // Only the PNG is expected to be undecodable; the eleven JPEGs are expected to come out
    // readable.
    const struct {
        const wchar_t* name;
        std::string bytes;
        bool undecodable;
    } files[] = {
        {L"eleven six.jpg", TurnedElevenBitJpeg(6, false), false},
        {L"eleven eight fill.jpg", TurnedElevenBitJpeg(8, true), false},
        {L"eleven three.jpg", TurnedElevenBitJpeg(3, false), false},
        {L"filter seven.png", png, true},
        {L"sound.jpg", photo, false},
        {L"sound sideways.jpg", sideways, false},
    };
    std::wstring list;
    for (const auto& file : files) {
        ASSERT_TRUE(WriteFileBytes(folder.Path() + file.name, file.bytes));
        list += L"\"" + std::wstring(file.name) + L"\" ";
    }
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring data(self);
    data = data.substr(0, data.find_last_of(L'\\') + 1) + L"DATA\\";
    ::CreateDirectoryW(data.c_str(), nullptr);
    struct CRemoveData {
        std::wstring folder;
        ~CRemoveData() { ::DeleteFileW((folder + L"Pictures.otl").c_str()); }
    } removeData{data};
    WriteFileBytes(data + L"Pictures.otl", "<?xml version='1.0' encoding='utf-8' ?>\n<LeafTemplate>\n<LeafRectArray "
                                           "Type='3'><LeafRectArrayItem Left='0.1' Right='0.9' Top='0.1' "
                                           "Bottom='0.9'></LeafRectArrayItem></LeafRectArray>\n</LeafTemplate>\n");
    const std::wstring report = folder.Path() + L"Turned.otd";
    {
        auto* page = new CTalPageTemplate;
        page->SetName(L"Pictures.otl");
        page->AddCell(CTalTemplate::kCellPictures, CKWDoubleRect(0.1, 0.1, 0.9, 0.9));
        g_TemplateManager.AddPageTemplate(page);
        CTalBaseDocument model;
        CKWRefPtr<CTalSection> heading = model.GetProperties().GetHeadingSection();
        heading->SetOwnTemplate(1);
        heading->SetTemplateName(L"Pictures.otl");
        CTalXmlSerializer serializer;
        serializer.SetTemplateFolder(data.c_str());
        ASSERT_TRUE(serializer.SaveDocument(&model, report.c_str(), nullptr));
    }
    edtest::SetStartPrefs(3, L"", false);
    edtest::SetPrefText(L"AddPicturePath", folder.Path());
    CProgramRun program;
    ASSERT_TRUE(program.Start(L"\"" + report + L"\""));
    ASSERT_TRUE(edtest::WaitFor([&] { return program.ReportFrames().size() == 1; }));
    program.PostCommand(kAddImage);
    HWND chooser = program.WaitForFileDialog();
    ASSERT_NE(nullptr, chooser);
    CProgramRun::AnswerFileDialog(chooser, list);

    // One warning, naming the undecodable picture and no other (by its
    // heading, beside the reading's progress window).
    HWND warning = program.WaitForDialogSaying(kKWPictureProblemsHeading);
    ASSERT_NE(nullptr, warning) << program.Shows();
    const std::wstring text = CProgramRun::DialogText(warning);
    for (const auto& file : files) {
        const size_t at = text.find(std::wstring(file.name));
        // The undecodable file must have its "is damaged." line; every other file must not be
        // named.
        if (file.undecodable)
            EXPECT_NE(std::wstring::npos, text.find(folder.Path() + file.name + L" is damaged."));
        else
            EXPECT_EQ(std::wstring::npos, at) << "a readable picture is not named";
    }
    ::PostMessageW(warning, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(edtest::WaitFor([&] { return !program.FindDialog(); }));

    const std::wstring html = folder.Path() + L"out\\report.html";
    const std::wstring ppt = folder.Path() + L"out\\report.ppt";
    ASSERT_TRUE(::CreateDirectoryW((folder.Path() + L"out").c_str(), nullptr));
    // Only the HTML and the presentation are generated, in that order.
    std::wstring told[2];
    ASSERT_TRUE(GenerateAndWait(program, kGenerateHtml, html, html, told[0]));
    ASSERT_TRUE(GenerateAndWait(program, kGeneratePpt, ppt, folder.Path() + L"out\\report_Images", told[1]));
    ASSERT_TRUE(edtest::WaitFor([&] { return ReadFileBytes(ppt).size() > 512; }));
    // Both warnings must name the PNG, the same wording as when it was added.
    for (const std::wstring& named : told)
        EXPECT_NE(std::wstring::npos, named.find(folder.Path() + L"filter seven.png is damaged."));

    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // The placeholder's decoded size and pixels are the reference for recognising it in the
    // outputs.
    UINT placeholderWidth = 0, placeholderHeight = 0;
    const std::vector<BYTE> placeholder = DecodedPixels(PlaceholderBytes(), placeholderWidth, placeholderHeight);
    ASSERT_FALSE(placeholder.empty());
    size_t pictures = 0, placeholders = 0;
    for (const std::wstring& written : {folder.Path() + L"out\\report_data\\", folder.Path() + L"out\\report_Images\\"}) {
        for (const std::wstring& name : doctest::FilesIn(written)) {
            if (!IsPictureName(name))
                continue;
            const std::string where(name.begin(), name.end());
            const std::string bytes = ReadFileBytes(written + name);
            UINT width = 0, height = 0;
            const std::vector<BYTE> pixels = DecodedPixels(bytes, width, height);
            EXPECT_FALSE(pixels.empty()) << where;
            // The system's decoder carries on past damaged coded data: a JPEG
            // must also decode with libjpeg-turbo stopping at any warning.
            if (bytes.size() > 2 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xD8) {
                EXPECT_TRUE(DecodesWithoutWarning(bytes)) << where;
            }
            // The HTML folder names its pictures by number, the presentation's
            // by their files: the placeholder is known by its pixels.
            const bool isPlaceholder = width == placeholderWidth && height == placeholderHeight && pixels == placeholder;
            placeholders += isPlaceholder ? 1 : 0;
            if (name.find(L"filter seven") != std::wstring::npos) {
                EXPECT_TRUE(isPlaceholder) << "the placeholder's pixels, " << where;
            }
            // Each output whose name holds "eleven" must be 16 pixels wide.
            if (name.find(L"eleven") != std::wstring::npos) {
                EXPECT_EQ(16u, width) << where;
            }
            // The presentation links a photograph recorded sideways as it
            // lies (its shape turns it): the stored size, recording no turn.
            if (name.find(L"sound sideways") != std::wstring::npos && written.find(L"Images") != std::wstring::npos) {
                EXPECT_EQ(128u, width) << where;
                EXPECT_EQ(96u, height) << where;
                // The expected bytes are the sound photograph with ExifSegment(1, false) where the
                // input had ExifSegment(6, false), so only that segment may differ.
                EXPECT_TRUE(bytes == photo.substr(0, 2) + ExifSegment(1, false) + photo.substr(2)) << where;
            }
            ++pictures;
        }
    }
    if (SUCCEEDED(com))
        ::CoUninitialize();
    EXPECT_GE(pictures, 12u);
    // Exactly two placeholders: the PNG's copy in report_data and its copy in report_Images.
    EXPECT_EQ(2u, placeholders) << "the undecodable picture in each folder";
    KeepForReaders("OT_PPT_CHECK_DIR", ppt, L"editor_turned_pictures.ppt");
    // Closing without saving follows, so the test ends without changing the report's file.
    EXPECT_FALSE(program.FindDialog()) << "no second warning";
    EXPECT_TRUE(program.CloseWithoutSaving());
}
