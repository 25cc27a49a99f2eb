// The binding over the real raster-image library, DAZiruraRuv.dll, which the
// build puts next to the test program.
#include "framework/KWPictureProblem.h"
#include "framework/KWRasterLib.h"
#include "framework/QMFormatInfo.h"
#include "framework/RasterExportRequest.h"

#include "KWRasterTestImages.h"
#include "tests/support/HugePictures.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace rastertest;

namespace {

// Same size and the same blue, green and red in every pixel; the fourth byte
// is the library's business.
bool SameColours(const KWRasterImage* a, const KWRasterImage* b)
{
    // Returns false for a null image or a different size. Otherwise it compares the first three
    // bytes of every pixel, each image stepping by its own stride, so padding and the fourth byte
    // never matter.
    if (!a || !b || a->width != b->width || a->height != b->height)
        return false;
    for (uint32_t y = 0; y < a->height; ++y) {
        for (uint32_t x = 0; x < a->width; ++x) {
            // The row offset is computed in size_t, so y x stride cannot wrap in 32 bits.
            if (std::memcmp(a->Pixels() + size_t(y) * a->stride + x * 4, b->Pixels() + size_t(y) * b->stride + x * 4, 3))
                return false;
        }
    }
    return true;
}

bool HasPattern(const KWRasterImage* image, uint32_t width, uint32_t height)
{
    // Builds the pattern image at width x height with MakeImage and compares colours only, so a
    // decoded image with other padding or other fourth bytes still matches.
    KWRasterImagePtr expected = MakeImage(width, height);
    return SameColours(expected.get(), image);
}

// Each test gets a fresh library binding and its own temporary folder for the files it writes.
class RasterLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        lib.reset(new CKWRasterLib());
        // ASSERT in SetUp ends the test before its body runs when the library module did not load.
        ASSERT_NE(nullptr, lib->GetLibraryModule()) << "DAZiruraRuv.dll is not next to the test program";
    }

    bool IsPlaceholder(const KWRasterImage* image)
    {
        // A fresh copy of the placeholder is taken for each comparison, and it is compared with
        // the image by SameImage.
        KWRasterImagePtr placeholder(lib->RasterCopyPlaceholder());
        return SameImage(placeholder.get(), image);
    }

    // GetPictureId turns a file path into the numeric id that the other library calls take.
    uint32_t IdOf(const std::wstring& path) { return lib->GetPictureId(path.c_str()); }

    std::unique_ptr<CKWRasterLib> lib;
    TempFolder folder;
};

}  // namespace

TEST_F(RasterLibrary, PlaceholderIsTheProgramsBitmap)
{
    KWRasterImagePtr placeholder(lib->RasterCopyPlaceholder());
    KWRasterImagePtr resource = ResourcePlaceholder();
    // Only colours are compared, since the library's fourth byte is left out of the check.
    EXPECT_TRUE(SameColours(resource.get(), placeholder.get()));
}

TEST_F(RasterLibrary, StartWritesTheConfigurationAndTheEndRemovesIt)
{
    TempFolder data;
    // Starting the library with a data folder writes the configuration files there.
    lib->StartRasterLibrary(data.Path().c_str());
    const wchar_t* names[] = {L"coder.mgk", L"colors.mgk", L"configure.mgk", L"delegates.mgk",
                              L"english.mgk", L"locale.mgk", L"log.mgk", L"magic.mgk",
                              L"type.mgk", L"type-ghostscript.mgk"};
    HMODULE module = lib->GetLibraryModule();
    // Each name is a resource of type Magick in the library module, and its bytes must appear in
    // the data folder unchanged.
    for (const wchar_t* name : names) {
        HRSRC found = ::FindResourceW(module, name, L"Magick");
        ASSERT_NE(nullptr, found) << AnsiOf(name);
        const uint8_t* bytes = static_cast<const uint8_t*>(::LockResource(::LoadResource(module, found)));
        std::vector<uint8_t> expected(bytes, bytes + ::SizeofResource(module, found));
        EXPECT_EQ(expected, FileData(data.Path() + name)) << AnsiOf(name);
    }
    // Destroying the binding is what removes the written files.
    lib.reset();
    for (const wchar_t* name : names)
        EXPECT_FALSE(FileExists(data.Path() + name)) << AnsiOf(name);
}

TEST_F(RasterLibrary, ReadsFilesAtFullAndReducedSize)
{
    std::wstring path = folder.Write(L"pattern.bmp", MakeBitmapFile(300, 200));
    uint32_t id = IdOf(path);
    KWRasterImagePtr full(lib->LoadImage(id));
    ASSERT_NE(nullptr, full);
    EXPECT_TRUE(HasPattern(full.get(), 300, 200));

    SIZE size = {};
    lib->GetImageSize(id, size);
    EXPECT_EQ(300, size.cx);
    EXPECT_EQ(200, size.cy);

    // Reading with a 128 x 128 box keeps the picture within it, gives a real image rather than the
    // placeholder, and keeps it wider than tall like the 300 x 200 source.
    KWRasterImagePtr reduced(lib->RasterReadFile(path.c_str(), 128, 128));
    ASSERT_NE(nullptr, reduced);
    EXPECT_FALSE(IsPlaceholder(reduced.get()));
    EXPECT_LE(reduced->width, 128u);
    EXPECT_LE(reduced->height, 128u);
    EXPECT_GT(reduced->width, reduced->height);

    KWSharedRasterImage thumbnail = lib->GetThumbnail(id);
    ASSERT_NE(nullptr, thumbnail);
    EXPECT_EQ(128u, std::max(thumbnail->width, thumbnail->height));
}

TEST_F(RasterLibrary, BrokenFilesReadAsThePlaceholder)
{
    std::vector<uint8_t> bitmap = MakeBitmapFile(40, 30);
    // The 54 header bytes alone: headers with no pixels behind them.
    std::vector<uint8_t> headerOnly(bitmap.begin(), bitmap.begin() + 54);
    std::vector<uint8_t> garbage(5000);
    // Filler made from the index, so the bytes are the same on every run.
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = uint8_t(i * 131 + 7);
    // A JPEG start marker and a JFIF header followed by filler, so the file looks like a JPEG but
    // holds no picture.
    std::vector<uint8_t> jpegStart = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0};
    jpegStart.resize(600, 0x5A);
    std::vector<uint8_t> hugeClaim = bitmap;
    // Width and height at offsets 18 and 22 now claim 100000 x 100000, while the file holds only
    // the pixels of 40 x 30.
    Put32(hugeClaim, 18, 100000);
    Put32(hugeClaim, 22, 100000);

    struct Case {
        const wchar_t* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {L"empty.jpg", {}},
        {L"garbage.jpg", garbage},
        {L"headeronly.bmp", headerOnly},
        {L"broken.jpg", jpegStart},
        {L"huge.bmp", hugeClaim},
    };
    // Every read route, full, thumbnail and preview, must give the placeholder for each broken
    // file.
    for (const Case& c : cases) {
        std::wstring path = folder.Write(c.name, c.bytes);
        uint32_t id = IdOf(path);
        KWRasterImagePtr loaded(lib->LoadImage(id));
        EXPECT_TRUE(IsPlaceholder(loaded.get())) << AnsiOf(c.name);
        EXPECT_TRUE(IsPlaceholder(lib->GetThumbnail(id).get())) << AnsiOf(c.name);
        EXPECT_TRUE(IsPlaceholder(lib->GetPreviewImage(id).get())) << AnsiOf(c.name);
        RasterExportRequest request(L"jpg", 0, 0, 0, false);
        lib->EncodeImageForExport(id, request);  // must not crash; encodes the placeholder at most
    }
    // A path to a file that was never written reads as the placeholder too.
    EXPECT_TRUE(IsPlaceholder(KWRasterImagePtr(lib->LoadImage(IdOf(folder.Path() + L"missing.jpg"))).get()));
}

TEST_F(RasterLibrary, TruncatedFileGivesAnImageOrThePlaceholder)
{
    std::vector<uint8_t> bitmap = MakeBitmapFile(40, 30);
    // Keeps the header and about half of the pixel bytes.
    bitmap.resize(54 + bitmap.size() / 2);
    uint32_t id = IdOf(folder.Write(L"half.bmp", bitmap));
    KWRasterImagePtr loaded(lib->LoadImage(id));
    ASSERT_NE(nullptr, loaded);
    // Either a full-size image or the placeholder is accepted, but nullptr is not.
    EXPECT_TRUE(IsPlaceholder(loaded.get()) || (loaded->width == 40 && loaded->height == 30));
}

TEST_F(RasterLibrary, SaveAndAddRoundTrip)
{
    KWRasterImagePtr image = MakeImage(33, 17);
    // The save with arguments 0 and 100 must read back with exactly the same colours. The one with
    // 1 and 90 makes a .jpg file, so only its size is checked.
    uint32_t bmp = lib->SaveImage(image.get(), 0, 100);
    ASSERT_NE(0u, bmp);
    KWRasterImagePtr back(lib->LoadImage(bmp));
    EXPECT_TRUE(SameColours(image.get(), back.get()));

    uint32_t jpeg = lib->SaveImage(image.get(), 1, 90);
    ASSERT_NE(0u, jpeg);
    EXPECT_EQ(CString(L".jpg"), lib->GetImagePath(jpeg).Right(4));
    KWRasterImagePtr jpegBack(lib->LoadImage(jpeg));
    ASSERT_NE(nullptr, jpegBack);
    EXPECT_EQ(33u, jpegBack->width);
    EXPECT_EQ(17u, jpegBack->height);

    std::vector<uint8_t> file = MakeBitmapFile(9, 7);
    // Adding from memory takes the bytes, their count and a type name, and gives an id that
    // LoadImage reads like a file's.
    uint32_t added = lib->AddImageFromMemory(file.data(), uint32_t(file.size()), "bmp");
    ASSERT_NE(0u, added);
    KWRasterImagePtr addedBack(lib->LoadImage(added));
    EXPECT_TRUE(HasPattern(addedBack.get(), 9, 7));
    // Reading the same bytes directly, without an id, must give the same pattern.
    KWRasterImagePtr fromMemory(lib->RasterReadFromMemory(file.data(), uint32_t(file.size()), "bmp", 0, 0));
    EXPECT_TRUE(HasPattern(fromMemory.get(), 9, 7));
}

TEST_F(RasterLibrary, EncodeForExport)
{
    uint32_t id = IdOf(folder.Write(L"photo.bmp", MakeBitmapFile(64, 48)));
    // An empty format name is encoded as bmp. With no box given the picture keeps its 64 x 48,
    // which maxWidth and maxHeight report back.
    RasterExportRequest asBitmap(L"", 0, 0, 0, false);
    ASSERT_TRUE(lib->EncodeImageForExport(id, asBitmap));
    EXPECT_EQ(CString(L"bmp"), asBitmap.format);
    KWRasterImagePtr decoded(lib->RasterReadFromMemory(asBitmap.bytes, asBitmap.byteCount, "bmp", 0, 0));
    EXPECT_TRUE(HasPattern(decoded.get(), 64, 48));
    EXPECT_EQ(64u, asBitmap.maxWidth);
    EXPECT_EQ(48u, asBitmap.maxHeight);

    // A JPEG of at most 32 x 32, turned by 90 and made grey.
    RasterExportRequest small(L"jpg", 32, 32, 90, true);
    ASSERT_TRUE(lib->EncodeImageForExport(id, small));
    ASSERT_GT(small.byteCount, 2u);
    // 0xFF 0xD8 is the JPEG start marker.
    EXPECT_EQ(0xFF, small.bytes[0]);
    EXPECT_EQ(0xD8, small.bytes[1]);
    KWRasterImagePtr jpeg(lib->RasterReadFromMemory(small.bytes, small.byteCount, "jpg", 0, 0));
    ASSERT_NE(nullptr, jpeg);
    // Read at most 32 x 32 (32 x 24), turned (24 x 32): it already fits.
    EXPECT_EQ(24u, jpeg->width);
    EXPECT_EQ(32u, jpeg->height);
    EXPECT_EQ(24u, small.maxWidth);
    EXPECT_EQ(32u, small.maxHeight);
    // imageType must match what the library reads from the encoded bytes.
    EXPECT_EQ(lib->RasterReadTypeFromMemory(small.bytes, small.byteCount, "jpg"), small.imageType);
}

TEST_F(RasterLibrary, EncodingIntoAFileWritesTheBytesOfTheEncodingIntoMemory)
{
    const uint32_t id = IdOf(folder.Write(L"source.bmp", MakeBitmapFile(64, 48)));
    const struct {
        const wchar_t* format;
        uint32_t box;
        int32_t rotation;
        bool grey;
    } cases[] = {{L"jpg", 0, 0, false}, {L"png", 0, 0, false}, {L"jpg", 32, 90, true}, {L"", 0, 270, false}};
    // Each case encodes twice, once into memory and once into a file. The two results must agree
    // byte for byte and in their reported size and format.
    for (const auto& c : cases) {
        // The format names are ASCII, so copying each wchar_t into a char keeps them readable in
        // the trace.
        SCOPED_TRACE(std::string(c.format, c.format + std::wcslen(c.format)) + " " + std::to_string(c.rotation));
        RasterExportRequest inMemory(c.format, c.box, c.box, c.rotation, c.grey);
        RasterExportRequest inFile(c.format, c.box, c.box, c.rotation, c.grey);
        // Every case writes to the same target, replacing the previous case's file.
        const std::wstring target = folder.Path() + L"encoded.out";
        ASSERT_TRUE(lib->EncodeImageForExport(id, inMemory));
        ASSERT_TRUE(lib->EncodeImageFileForExport(id, inFile, target.c_str()));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(inMemory.bytes), inMemory.byteCount),
                  ReadFileBytes(target));
        // Encoding into a file leaves no bytes in the request.
        EXPECT_EQ(nullptr, inFile.bytes);
        EXPECT_EQ(inMemory.maxWidth, inFile.maxWidth);
        EXPECT_EQ(inMemory.maxHeight, inFile.maxHeight);
        EXPECT_EQ(inMemory.format, inFile.format);
    }
    // Nothing is written where the file cannot be made.
    RasterExportRequest nowhere(L"jpg", 0, 0, 0, false);
    // The folder named in the path does not exist, so the file cannot be created and the call
    // returns false.
    EXPECT_FALSE(lib->EncodeImageFileForExport(id, nowhere, (folder.Path() + L"missing\\a.jpg").c_str()));
}

TEST_F(RasterLibrary, FormatListCopiesIntoTheProgram)
{
    // Both functions are looked up in the library module by their exported names.
    auto create = reinterpret_cast<KWCreateFormatListFn>(
        reinterpret_cast<void*>(::GetProcAddress(lib->GetLibraryModule(), "CreateFormatList")));
    auto dispose = reinterpret_cast<KWDisposeFormatListFn>(
        reinterpret_cast<void*>(::GetProcAddress(lib->GetLibraryModule(), "DisposeFormatList")));
    ASSERT_NE(nullptr, create);
    ASSERT_NE(nullptr, dispose);
    CQMFormatInfo* list = create();
    ASSERT_NE(nullptr, list);
    // The copy is made before the library's list is disposed, and only the copy is walked
    // afterwards, so every entry reached must belong to the program's copy.
    std::unique_ptr<CQMFormatInfo> copy(new CQMFormatInfo(*list));
    dispose(list);

    bool jpg = false;
    int formats = 0;
    // Counts the formats in the chain and looks through every format's extensions for jpg.
    for (const CQMFormatInfo* format = copy.get(); format; format = format->GetNext()) {
        ++formats;
        EXPECT_NE(nullptr, format->GetName());
        for (const CQMExtensionInfo* ext = format->GetExtensions(); ext; ext = ext->GetNext())
            jpg = jpg || (ext->GetText() && std::string(ext->GetText()) == "jpg");
    }
    EXPECT_GT(formats, 1);
    EXPECT_TRUE(jpg);
}

TEST_F(RasterLibrary, CheckingManyPicturesOnThreadsGivesEachPictureItsOwnAnswer)
{
    // Sound, cut short, empty and foreign files and BigTIFFs, each several
    // times over, all checked at once: each answer is the one its file gets alone.
    const std::vector<uint8_t> bitmap = MakeBitmapFile(40, 30);
    // The first 80 bytes of the bitmap: a file cut short.
    const std::vector<uint8_t> cut(bitmap.begin(), bitmap.begin() + 80);
    const std::vector<uint8_t> text = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
    const std::string big = testpictures::BigTiff(8, 6, std::string(8 * 6 * 3, '\x40'));
    const std::vector<uint8_t> bigTiff(big.begin(), big.end());
    // Five kinds of content; the null entry writes an empty file.
    const std::vector<uint8_t>* kinds[] = {&bitmap, &cut, &text, nullptr, &bigTiff};
    std::vector<uint32_t> ids;
    std::vector<KWPictureState> alone;
    // The 24 files cycle through the five kinds by i % 5, so each kind appears four or five times.
    // Every file is named .bmp whatever it holds.
    for (int i = 0; i < 24; ++i) {
        const std::vector<uint8_t>* bytes = kinds[i % 5];
        const std::wstring path = folder.Write((L"p" + std::to_wstring(i) + L".bmp").c_str(),
                                               bytes ? *bytes : std::vector<uint8_t>());
        ids.push_back(IdOf(path));
        // Each file is checked alone first, and these answers are what the batch check must
        // reproduce.
        alone.push_back(lib->CheckPictureFile(path.c_str(), false));
    }
    // The duplicate and the id 0 are only in ids. The comparison below walks the 24 answers in
    // alone, so neither is compared.
    ids.push_back(ids.front());  // a picture used twice is checked once
    ids.push_back(0);
    lib->CheckPictures(ids, false);
    for (size_t i = 0; i < alone.size(); ++i)
        EXPECT_EQ(alone[i], lib->GetPictureState(ids[i], false)) << i;
    // The expected states of the five kinds, in their order: sound bitmap, cut bitmap, text, empty
    // file, BigTIFF.
    EXPECT_EQ(KWPictureState::Sound, alone[0]);
    EXPECT_EQ(KWPictureState::Damaged, alone[1]);
    EXPECT_EQ(KWPictureState::NotPicture, alone[2]);
    EXPECT_EQ(KWPictureState::Empty, alone[3]);
    EXPECT_EQ(KWPictureState::UnreadKind, alone[4]);
}

// A GIF of 16000 x 16000 pixels in about a hundred kilobytes: the check says
// it is too large from its header, its size is known, every read gives the
// placeholder, and the line that tells the user names the file and its size.
TEST_F(RasterLibrary, APictureOfTooManyPixelsIsMeasuredAndShownAsThePlaceholder)
{
    // A file of about a hundred kilobytes that describes 16000 x 16000 pixels.
    const std::string gif = testpictures::HugeOneColourGif(16000, 16000, 90, 90, 200);
    const std::wstring path = folder.Write(L"huge.gif", gif.data(), gif.size());
    const uint32_t id = IdOf(path);
    // The check answers TooLarge, and the state kept for the id says the same.
    EXPECT_EQ(KWPictureState::TooLarge, lib->CheckPictureFile(path.c_str(), true));
    EXPECT_EQ(KWPictureState::TooLarge, lib->GetPictureState(id));
    SIZE size = {0, 0};
    // The size is still known, although the picture is never read.
    ASSERT_TRUE(lib->GetImageSize(id, size));
    EXPECT_EQ(16000, size.cx);
    EXPECT_EQ(16000, size.cy);
    KWRasterImagePtr full(lib->LoadImage(id));
    EXPECT_TRUE(IsPlaceholder(full.get()));
    EXPECT_TRUE(IsPlaceholder(lib->GetThumbnail(id).get()));
    EXPECT_TRUE(IsPlaceholder(lib->GetPreviewImage(id).get()));
    // The shown size is the placeholder's, not the 16000 x 16000 of the file.
    const SIZE shown = lib->GetShownSize(id);
    EXPECT_EQ(LONG(full->width), shown.cx);
    // The line for the user names the full path and the size as width x height.
    EXPECT_EQ(std::wstring(L"The picture file ") + path + L" is too large to show: 16000 x 16000 pixels.",
              std::wstring(KWPictureProblemLine(KWPictureState::TooLarge, path.c_str(), size)));
}

// A file changed since its check (cut short, emptied, gone) is
// checked again when the pictures are checked, and its problem is told anew;
// an untouched file keeps its answer and is not told twice.
TEST_F(RasterLibrary, APictureWhoseFileChangedSinceItsCheckIsCheckedAgain)
{
    const std::vector<uint8_t> bitmap = MakeBitmapFile(40, 30);
    enum Change { kNone, kCut, kEmptied, kDeleted };
    const struct {
        const wchar_t* name;
        Change change;
        KWPictureState after;
    } cases[] = {
        {L"untouched.bmp", kNone, KWPictureState::Sound},
        {L"cut.bmp", kCut, KWPictureState::Damaged},
        {L"emptied.bmp", kEmptied, KWPictureState::Empty},
        {L"deleted.bmp", kDeleted, KWPictureState::Missing},
    };
    // Each file is written sound, checked once, then changed or left as it is, and checked again.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + wcslen(c.name)));
        const std::wstring path = folder.Write(c.name, bitmap);
        const uint32_t id = IdOf(path);
        // Before any check there is no answer to forget, so ForgetIfChanged returns false.
        EXPECT_FALSE(lib->ForgetIfChanged(id)) << "never checked: nothing to forget";
        lib->CheckPictures({id}, false);
        ASSERT_EQ(KWPictureState::Sound, lib->GetPictureState(id, false));
        // The first check leaves a report to take.
        EXPECT_TRUE(lib->TakeReport(id));
        switch (c.change) {
        case kNone:
            break;
        case kCut:
            // Writes back only the first 80 bytes.
            TempFolder::WriteAt(path, bitmap.data(), 80);
            break;
        case kEmptied:
            // Writes zero bytes, leaving the file empty.
            TempFolder::WriteAt(path, bitmap.data(), 0);
            break;
        case kDeleted:
            ASSERT_TRUE(::DeleteFileW(path.c_str()));
            break;
        }
        // The cached answer stands until the pictures are checked again.
        EXPECT_EQ(KWPictureState::Sound, lib->GetPictureState(id, false));
        // The id is passed twice in one call.
        lib->CheckPictures({id, id}, false);
        EXPECT_EQ(c.after, lib->GetPictureState(id, false));
        // A report is taken only when the check found the file changed; the untouched file gives
        // none.
        EXPECT_EQ(c.change != kNone, lib->TakeReport(id)) << "told anew only when changed";
        EXPECT_FALSE(lib->ForgetIfChanged(id)) << "the new answer is of the file as it is";
    }
}

// Two reads around a change of the file, the older one's image put in first
// or last: each cache ends with the file as it is, a look finds nothing to
// renew, and the file is seen as it is, never again as it was.
TEST_F(RasterLibrary, OfTwoReadsAroundAChangeTheCacheKeepsTheFileAsItIs)
{
    // Each of the four roads uses its own file.
    const wchar_t* const names[] = {L"thumbnail.bmp", L"preview.bmp", L"thumbnail 2.bmp", L"preview 2.bmp"};
    for (const int road : {0, 1, 2, 3}) {
        // Bit 0 of road picks previews over thumbnails, and bit 1 makes the older read put its
        // image in last. Road 3, for example, reads previews with the older read last.
        const bool previews = road & 1, olderLast = road & 2;
        SCOPED_TRACE(road);
        const wchar_t* name = names[road];
        const std::wstring path = folder.Write(name, MakeBitmapFile(40, 30));
        const uint32_t id = IdOf(path);
        CKWImageCache& cache = previews ? lib->GetPreviewCache() : lib->GetThumbnailCache();
        const auto read = [&] { return previews ? lib->GetPreviewImage(id) : lib->GetThumbnail(id); };
        // The older read, once it has read, changes the file and starts a newer
        // read, which puts its image in after the older one's, or before it
        // when the older one ends last.
        std::promise<void> newerRead, olderIn;
        std::future<void> newerHasRead = newerRead.get_future(), olderIsIn = olderIn.get_future();
        // The thread running the first read, told apart from the newer read inside the hook.
        const std::thread::id older = std::this_thread::get_id();
        std::thread newer;
        // The hook runs in each read once that read has read the file. In the newer read it only
        // waits, when the older read is not last, until the older image is in. In the older read
        // it rewrites the file as 60 x 20, starts the newer read, and then either joins it or
        // waits until it has read.
        cache.SetTestReadPause([&](uint32_t) {
            if (std::this_thread::get_id() != older) {
                if (!olderLast) {
                    newerRead.set_value();
                    olderIsIn.wait();
                }
                return;
            }
            folder.Write(name, MakeBitmapFile(60, 20));
            newer = std::thread(read);
            // Joining lets the newer read finish first, so the older one puts its image in last.
            // Waiting only for the newer read's pause lets the older one put its image in first.
            olderLast ? newer.join() : newerHasRead.wait();
        });
        read();
        // Set once the older read has returned, which frees a newer read held in the hook.
        olderIn.set_value();
        if (newer.joinable())
            newer.join();
        // The hook is removed before the last read, which must give the 60 x 20 file.
        cache.SetTestReadPause(nullptr);
        const KWSharedRasterImage kept = read();
        ASSERT_NE(nullptr, kept);
        EXPECT_TRUE(HasPattern(kept.get(), 60, 20)) << kept->width << " x " << kept->height;
        EXPECT_FALSE(lib->RefreshIfChanged(id)) << "what is kept is of the file as it is";
        // The stamp seen for the id must match the file's current stamp.
        EXPECT_TRUE(lib->GetSeenStamp(id) == CKWRasterLib::StampOf(path.c_str()));
    }
}

// A change of the file found by a look that has nothing of it to drop (its
// thumbnail out of the cache), by a preview read on a cache miss or by a
// check is told, with the file's stamp, as a look that drops something is,
// and the thumbnail of the state read before goes; once a read noted the
// file as it is, a look tells nothing.
TEST_F(RasterLibrary, AChangeAnyLookOrReadFindsIsToldAndTheEarlierStatesThumbnailGoes)
{
    // Static, so the handler lambda reaches it without a capture.
    static std::vector<std::pair<uint32_t, KWFileStamp>> told;
    lib->SetChangeSeenHandler([](uint32_t id, const KWFileStamp& now) { told.emplace_back(id, now); });
    // Road 0 finds the change by a look, road 1 by a preview read, and road 2 by a check.
    for (const int road : {0, 1, 2}) {  // the look, the preview, the check
        SCOPED_TRACE(road);
        const std::wstring name = L"told " + std::to_wstring(road) + L".bmp";
        const std::wstring path = folder.Write(name.c_str(), MakeBitmapFile(40, 30));
        const uint32_t id = IdOf(path);
        // A first thumbnail read fills the cache with the 40 x 30 state.
        ASSERT_NE(nullptr, lib->GetThumbnail(id));
        // Removing the thumbnail leaves the look nothing to drop.
        if (road == 0)
            lib->GetThumbnailCache().Remove(id);
        folder.Write(name.c_str(), MakeBitmapFile(60, 20));
        // Cleared so that only the notice of this change is counted.
        told.clear();
        if (road == 0)
            EXPECT_FALSE(lib->RefreshIfChanged(id)) << "nothing kept to drop";
        else if (road == 1)
            EXPECT_NE(nullptr, lib->GetPreviewImage(id));
        else
            EXPECT_EQ(KWPictureState::Sound, lib->GetPictureState(id, false));
        // Exactly one notice is expected, for this id and with the stamp of the rewritten file.
        ASSERT_EQ(1u, told.size());
        EXPECT_TRUE(told[0].first == id && told[0].second == CKWRasterLib::StampOf(path.c_str()));
        KWFileStamp kept;
        // The thumbnail of the 40 x 30 state is gone from the cache.
        EXPECT_FALSE(lib->GetThumbnailCache().FindStamp(id, kept)) << "no thumbnail of the earlier state";
        ASSERT_TRUE(HasPattern(lib->GetThumbnail(id).get(), 60, 20));
        told.clear();
        // Once a read has noted the current file, a look finds no change and tells nothing.
        EXPECT_FALSE(lib->RefreshIfChanged(id));
        EXPECT_TRUE(told.empty());
    }
}
