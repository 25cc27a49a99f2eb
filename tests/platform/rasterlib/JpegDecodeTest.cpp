// JPEG reads a band of rows at a time: the pixels are TurboJPEG's own at every
// scale and kind of stream, a picture recorded turned reads as its upright
// pixels exactly, and a turned read holds no second whole picture.
#include "RasterTestSupport.h"
#include "tests/support/TestPictureFiles.h"

#include <gtest/gtest.h>

#include <turbojpeg.h>

#include <cstring>

using namespace rastertest;

namespace {

// Photo builds a deterministic picture of the given size: red rises across the width, green
// repeats diagonally every 200 steps, and blue falls in bands of 0, 80 or 160. Each channel
// carries a grain from a linear congruential generator, and alpha is 255 throughout.
Picture Photo(uint32_t width, uint32_t height)
{
    Picture picture(width, height);
    // The seed depends only on the size, so equal sizes give equal pictures; 320 x 240 starts from
    // 320 + 1200 = 1520.
    uint32_t state = width + height * 5;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            // The state's top four bits, 0 to 15, less 8, give a grain from -8 to 7.
            const int grain = int(state >> 28) - 8;
            auto clamp = [](int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); };
            picture.Set(x, y, Pixel{clamp(int(x * 255 / width) + grain), clamp(int((x + y) % 200) - grain),
                                    clamp(((x / 11 + y / 7) % 3) * 80 + grain), 255});
        }
    return picture;
}

// TurboJPEG's decoding of the bytes into B, G, R, A at a size it scales to.
bool DecodeWithTurbo(const std::vector<uint8_t>& bytes, uint32_t width, uint32_t height, bool reduced,
                     Picture& picture)
{
    tjhandle tj = tjInitDecompress();
    // The picture is sized before decoding because tjDecompress2 writes into its block at a pitch
    // of width * 4. TurboJPEG picks a scale that fits the given width and height, so asking 160 x
    // 120 of a 320 x 240 stream yields half.
    picture = Picture(width, height);
    const int status =
        tjDecompress2(tj, bytes.data(), static_cast<unsigned long>(bytes.size()), picture.Data(), int(width),
                      int(width * 4), int(height), TJPF_BGRA, TJFLAG_LIMITSCANS | (reduced ? TJFLAG_FASTUPSAMPLE : 0));
    // The handle is destroyed before the status is checked, so a failed decode does not leak it.
    tjDestroy(tj);
    return status == 0;
}

bool Same(const Picture& a, const Picture& b)
{
    // The sizes are compared first so memcmp never reads past the smaller block; each pixel takes
    // 4 bytes.
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::memcmp(a.Data(), b.Data(), size_t(a.Width()) * a.Height() * 4) == 0;
}

}  // namespace

TEST(RasterJpegDecode, ReadsGiveTurboJpegsPixelsAtEveryScale)
{
    const Picture photo = Photo(320, 240);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } kinds[] = {
        {"4:4:4", EncodeJpeg(photo, 92)},
        {"progressive", EncodeJpeg(photo, 92, true)},
        {"4:2:0 restarts", EncodeLaidOutJpeg(photo, 80, {2, 2, false, 2, false})},
        {"grey", EncodeLaidOutJpeg(photo, 80, {1, 1, true, 0, false})},
    };
    for (const auto& kind : kinds) {
        const std::string path = TempPath("scales.jpg");
        WriteBytes(path, kind.bytes);
        // Denominators 1, 2 and 4 give 320 x 240, 160 x 120 and 80 x 60.
        for (uint32_t denominator : {1u, 2u, 4u}) {
            SCOPED_TRACE(std::string(kind.name) + " at 1/" + std::to_string(denominator));
            const uint32_t width = 320 / denominator, height = 240 / denominator;
            Picture read, expected;
            // Full size goes through ReadFile, and the other scales through ReadFileReduced at the
            // target size.
            ASSERT_TRUE(Picture::FromRecord(denominator == 1 ? ReadFile(path)
                                                             : ReadFileReduced(path, int32_t(width), int32_t(height)),
                                            read));
            ASSERT_TRUE(DecodeWithTurbo(kind.bytes, width, height, denominator != 1, expected));
            EXPECT_TRUE(Same(expected, read));
        }
    }
}

TEST(RasterJpegDecode, TurnedPicturesReadAsTheirUprightPixels)
{
    const Picture photo = Photo(96, 64);
    std::vector<uint8_t> inks(96 * 64 * 4);
    // i * 7 % 251 gives CMYK inks that vary from byte to byte, so any misplaced sample shows.
    for (size_t i = 0; i < inks.size(); ++i)
        inks[i] = uint8_t(i * 7 % 251);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } kinds[] = {
        {"4:2:0", EncodeLaidOutJpeg(photo, 85, {2, 2, false, 0, false})},
        {"progressive", EncodeJpeg(photo, 85, true)},
        {"grey", EncodeLaidOutJpeg(photo, 85, {1, 1, true, 0, false})},
        {"CMYK", EncodeCmykJpeg(inks, 96, 64, true, false)},
    };
    for (const auto& kind : kinds) {
        const std::string plainPath = TempPath("plain.jpg");
        WriteBytes(plainPath, kind.bytes);
        Picture stored;
        // The stream without a recorded orientation is the reference each turned read is compared
        // against.
        ASSERT_TRUE(Picture::FromRecord(ReadFile(plainPath), stored)) << kind.name;
        for (int orientation = 2; orientation <= 8; ++orientation) {
            SCOPED_TRACE(std::string(kind.name) + " orientation " + std::to_string(orientation));
            const std::string path = TempPath("turned.jpg");
            WriteBytes(path, Recorded(kind.bytes, orientation));
            Picture read;
            ASSERT_TRUE(Picture::FromRecord(ReadFile(path), read));
            EXPECT_TRUE(Same(Upright(stored, orientation), read));
        }
    }
    // Cut short, a turned picture does not read, as an upright one does not.
    const std::vector<uint8_t> turned = Recorded(kinds[0].bytes, 6);
    const std::string cut = TempPath("turned-cut.jpg");
    // Only the first two thirds of the bytes are kept, which cuts into the scan.
    WriteBytes(cut, std::vector<uint8_t>(turned.begin(), turned.begin() + long(turned.size() * 2 / 3)));
    // A failed read gives an empty record.
    EXPECT_TRUE(ReadFile(cut).empty());
}

TEST(RasterJpegDecode, ATurnedReadHoldsNoSecondPicture)
{
    AllocationWatch watch;
    ASSERT_TRUE(watch.IsInstalled());
    const uint32_t width = 1600, height = 1200;
    const std::string path = TempPath("turned-large.jpg");
    WriteBytes(path, Recorded(EncodeLaidOutJpeg(Photo(width, height), 85, {2, 2, false, 0, false}), 6));
    // The watch is reset after encoding, so Largest counts only the read's allocations.
    AllocationWatch::Reset();
    Picture read;
    ASSERT_TRUE(Picture::FromRecord(ReadFile(path), read));
    EXPECT_EQ(height, read.Width());
    // The caller's block holds the picture; the library a band of it at most.
    EXPECT_LT(AllocationWatch::Largest(), size_t(width) * height);
}
