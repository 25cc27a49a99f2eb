/*
 * Tests the in-memory raster image: its byte-size arithmetic held in 64 bits, allocation and
 * copying, the check of a serialized block whose 12-byte header holds width, height and stride,
 * grey conversion over the whole stride, the bitmap-file decoder, and the blending of transparent
 * pixels over a background colour. Besides KWAllocRasterImage, images come from the shared test
 * helpers MakeImage and MakeBitmapFile, and they are compared with SameImage or PatternPixel. Each
 * test builds its own images and shares no state with the others.
 */
#include "framework/KWAlphaComposite.h"
#include "framework/KWRasterImage.h"
#include "framework/KWRasterLib.h"

#include "KWRasterTestImages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace rastertest;

namespace {

// Writes width, height and stride at offsets 0, 4 and 8, with zeros after them. The vector is at
// least 12 bytes, so the header always fits, even when the size handed to the check is smaller.
std::vector<uint8_t> PixelBlock(uint32_t width, uint32_t height, uint32_t stride, size_t size)
{
    std::vector<uint8_t> block(size < 12 ? 12 : size, 0);
    Put32(block, 0, width);
    Put32(block, 4, height);
    Put32(block, 8, stride);
    return block;
}

}  // namespace

TEST(KWRasterImage, RecordBytesDoNotWrapAndOversizedRecordsAreRefused)
{
    // Twelve header bytes plus the product of the two arguments: 12 + 2 x 8 = 28.
    EXPECT_EQ(12u + 2 * 8, KWRasterImageBytes(2, 8));
    // 0x10000 rows of 0x10000 bytes wrap to 12 in 32 bits.
    EXPECT_EQ(12ull + 0x100000000ull, KWRasterImageBytes(0x10000, 0x10000));
    // The largest arguments still fit: (2^32 - 1)^2 + 12 stays below 2^64.
    EXPECT_EQ(12ull + 0xFFFFFFFFull * 0xFFFFFFFFull, KWRasterImageBytes(0xFFFFFFFF, 0xFFFFFFFF));
    // 0x10000 rows of 0x40000 bytes would need 2^34 pixel bytes; the allocator returns nullptr for
    // it.
    EXPECT_EQ(nullptr, KWAllocRasterImage(0x10000, 0x10000, 0x40000));
    // A stride of 12 is exactly three 4-byte pixels, and the given stride is the one kept.
    KWRasterImagePtr small(KWAllocRasterImage(3, 2, 12));
    ASSERT_NE(nullptr, small);
    EXPECT_EQ(12u, small->stride);
    // Rows of 24 bytes for 5 pixels leave 4 padding bytes per row, which the copy must carry too.
    KWRasterImagePtr image = MakeImage(5, 4, 24);
    KWRasterImagePtr copy(KWCopyRasterImage(image.get()));
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(image.get(), copy.get());
    EXPECT_TRUE(SameImage(image.get(), copy.get())) << "a copy is whole and separate";
    // A null source gives nullptr rather than an image.
    EXPECT_EQ(nullptr, KWCopyRasterImage(nullptr));
}

// Each block of blockSize bytes has a header claiming width x height at the given stride. It is
// valid only if the stride covers width x 4 and the header plus height x stride fits: here 2 x 4 =
// 8 per row and 3 rows need 12 + 24 = 36 bytes at least.
TEST(KWRasterImage, BlockValidity)
{
    struct Case {
        uint32_t width, height, stride;
        size_t blockSize;
        bool valid;
    } cases[] = {
        {2, 3, 8, 12 + 24, true},
        {2, 3, 8, 12 + 24 + 5, true},        // a larger block is fine
        {2, 3, 8, 12 + 23, false},           // one byte short
        {2, 3, 7, 12 + 21, false},           // rows narrower than the pixels
        {0, 0, 0, 12, true},                 // an empty image
        {1, 0x10000, 0x10000, 12, false},    // wraps to 12 in 32 bits
        {1, 0xFFFFFFFF, 4, 64, false},
        {1, 1, 4, 11, false},                // not even a header
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> block = PixelBlock(c.width, c.height, c.stride, c.blockSize);
        EXPECT_EQ(c.valid, KWIsRasterBlockValid(block.data(), c.blockSize))
            << c.width << "x" << c.height << " stride " << c.stride << " in " << c.blockSize;
    }
    // A null block is refused whatever size it is said to have.
    EXPECT_FALSE(KWIsRasterBlockValid(nullptr, 100));
    std::vector<uint8_t> block = PixelBlock(1, 1, 4, 16);
    // A size past KW_RASTER_MAX_BLOCK is refused, even though the 16 bytes hold a 1 x 1 header
    // that would otherwise pass.
    EXPECT_FALSE(KWIsRasterBlockValid(block.data(), KW_RASTER_MAX_BLOCK + 1));
}

// Each grey byte is the truncated mean of the first three bytes, written to all three, and the
// fourth byte is kept. Worked values: (10 + 20 + 31) / 3 = 61 / 3 = 20, (255 + 255 + 254) / 3 =
// 254, and (1 + 1 + 0) / 3 = 0.
TEST(KWRasterImage, GrayConversion)
{
    struct Case {
        uint8_t in[4];
        uint8_t out[4];
    } cases[] = {
        {{10, 20, 31, 255}, {20, 20, 20, 255}},
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
        {{255, 255, 255, 255}, {255, 255, 255, 255}},
        {{255, 255, 254, 9}, {254, 254, 254, 9}},
        {{1, 1, 0, 1}, {0, 0, 0, 1}},
        // A clear pixel keeps its fourth byte whatever colour it hides: the
        // grey picture shows what lies under it, as the colour one does.
        {{0, 255, 0, 0}, {85, 85, 85, 0}},
        {{200, 100, 0, 128}, {100, 100, 100, 128}},
    };
    for (const Case& c : cases) {
        // A 1 x 1 image with a 4-byte stride holds exactly one pixel.
        KWRasterImagePtr image(KWAllocRasterImage(1, 1, 4));
        std::memcpy(image->Pixels(), c.in, 4);
        KWRasterImagePtr gray(CKWRasterLib::RasterToGray(image.get()));
        ASSERT_NE(nullptr, gray);
        EXPECT_EQ(0, std::memcmp(c.out, gray->Pixels(), 4))
            << int(c.in[0]) << "," << int(c.in[1]) << "," << int(c.in[2]);
    }
}

TEST(KWRasterImage, GrayConversionWalksTheWholeStride)
{
    // Two pixels wide, but the rows hold three whole pixels and two more bytes.
    KWRasterImagePtr image(KWAllocRasterImage(2, 2, 14));
    // Both rows, 28 bytes in all, are filled with 3 x i, which stays below 256.
    for (uint32_t i = 0; i < 28; ++i)
        image->Pixels()[i] = uint8_t(3 * i);
    KWRasterImagePtr gray(CKWRasterLib::RasterToGray(image.get()));
    ASSERT_NE(nullptr, gray);
    EXPECT_EQ(2u, gray->width);
    EXPECT_EQ(2u, gray->height);
    // The grey image keeps the source's stride of 14, not 2 x 4.
    EXPECT_EQ(14u, gray->stride);
    for (uint32_t y = 0; y < 2; ++y) {
        const uint8_t* in = image->Pixels() + y * 14;
        const uint8_t* out = gray->Pixels() + y * 14;
        // x runs to 3, past the width of 2, so the third whole pixel inside the stride must be
        // converted too.
        for (uint32_t x = 0; x < 3; ++x) {
            uint8_t v = uint8_t((in[4 * x] + in[4 * x + 1] + in[4 * x + 2]) / 3);
            EXPECT_EQ(v, out[4 * x]);
            EXPECT_EQ(v, out[4 * x + 2]);
            // The second byte is not compared; the first and third carry the mean and the fourth
            // is copied.
            EXPECT_EQ(in[4 * x + 3], out[4 * x + 3]);
        }
        // The two bytes left after the three whole pixels are copied unchanged.
        EXPECT_EQ(in[12], out[12]);
        EXPECT_EQ(in[13], out[13]);
    }
    EXPECT_EQ(nullptr, CKWRasterLib::RasterToGray(nullptr));
}

TEST(KWRasterImage, BitmapDecoderReadsTheTestPattern)
{
    // A 5-pixel row of three bytes each is 15 bytes, padded to 16 in the file. The decoded image
    // has four bytes per pixel and no padding, so its stride is 5 x 4 = 20.
    std::vector<uint8_t> file = MakeBitmapFile(5, 3);  // rows padded to 16 bytes
    KWRasterImagePtr image(KWDecodeBitmapFile(file.data(), file.size()));
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(5u, image->width);
    EXPECT_EQ(3u, image->height);
    EXPECT_EQ(20u, image->stride);
    for (uint32_t y = 0; y < 3; ++y) {
        for (uint32_t x = 0; x < 5; ++x) {
            uint8_t bgr[3];
            PatternPixel(x, y, bgr);
            // Only the blue, green and red bytes are compared; the decoded fourth byte is not
            // checked.
            EXPECT_EQ(0, std::memcmp(bgr, image->Pixels() + y * 20 + x * 4, 3)) << x << "," << y;
        }
    }
}

TEST(KWRasterImage, BitmapDecoderRefusesBrokenFiles)
{
    std::vector<uint8_t> good = MakeBitmapFile(4, 4);
    EXPECT_EQ(nullptr, KWDecodeBitmapFile(nullptr, 0));
    EXPECT_EQ(nullptr, KWDecodeBitmapFile(good.data(), 0));
    // 30 bytes end inside the 54 bytes of the 14-byte file header and the 40-byte information
    // header.
    EXPECT_EQ(nullptr, KWDecodeBitmapFile(good.data(), 30));               // inside the headers
    EXPECT_EQ(nullptr, KWDecodeBitmapFile(good.data(), good.size() - 1));  // one pixel byte short

    std::vector<uint8_t> wrongMagic = good;
    wrongMagic[0] = 'X';
    EXPECT_EQ(nullptr, KWDecodeBitmapFile(wrongMagic.data(), wrongMagic.size()));

    std::vector<uint8_t> huge = good;
    // Offset 18 of the standard bitmap layout holds the width.
    Put32(huge, 18, 0x7FFFFFFF);  // width
    EXPECT_EQ(nullptr, KWDecodeBitmapFile(huge.data(), huge.size()));

    std::vector<uint8_t> offset = good;
    // Offset 10 holds where the pixels begin.
    Put32(offset, 10, 0xFFFFFFF0);  // pixels far beyond the end
    EXPECT_EQ(nullptr, KWDecodeBitmapFile(offset.data(), offset.size()));

    std::vector<uint8_t> palette = good;
    // Offset 28 holds the bits per pixel.
    Put16(palette, 28, 8);           // 8 bits: a 256-entry palette that is not there
    // Pixels said to begin right after the 54 header bytes leave no room for the palette.
    Put32(palette, 10, 54);
    EXPECT_EQ(nullptr, KWDecodeBitmapFile(palette.data(), palette.size()));
}

// The same pictures blended in place (as a page shows them): the same pixels
// as the copy, the padding beyond each row untouched.
TEST(KWAlphaComposite, TransparentPicturesBlendOverTheBackgroundOthersCopyUnchanged)
{
    // Two pixels (B, G, R, A each) copied at (1, 0) of a 4-pixel row over a grey background.
    const uint32_t grey = RGB(100, 100, 100);
    // When all fourth bytes are 0 they count as padding: the picture is opaque and copied as it
    // is. Otherwise each pixel is blended over the background and made opaque. For the half case,
    // blue is 200 x 128/255 + 100 x 127/255 = 150, green is 0 + 50 = 50, and red stays 100.
    const struct {
        const char* what;
        uint8_t pixels[8];
        bool transparent;
        uint8_t shown[8];
    } cases[] = {
        {"opaque", {10, 20, 30, 255, 40, 50, 60, 255}, false, {10, 20, 30, 255, 40, 50, 60, 255}},
        {"fourth bytes all 0 only pad", {10, 20, 30, 0, 40, 50, 60, 0}, false, {10, 20, 30, 0, 40, 50, 60, 0}},
        {"clear beside opaque", {10, 20, 30, 0, 40, 50, 60, 255}, true, {100, 100, 100, 255, 40, 50, 60, 255}},
        {"half", {200, 0, 100, 128, 0, 0, 0, 255}, true, {150, 50, 100, 255, 0, 0, 0, 255}},
    };
    for (const auto& c : cases) {
        KWRasterImagePtr image(KWAllocRasterImage(2, 1, 12));
        std::memcpy(image->Pixels(), c.pixels, 8);
        // The 4 bytes past the two pixels in the 12-byte row are set to 0xEE to show that they are
        // left alone.
        std::memset(image->Pixels() + 8, 0xEE, 4);
        EXPECT_EQ(c.transparent, KWHasTransparency(*image)) << c.what;
        // A destination row of four pixels, 16 bytes of 0x77; the picture goes into bytes 4 to 11.
        std::vector<uint8_t> row(16, 0x77);
        KWCopyRowsOver(*image, row.data(), 4, 1, 0, grey);
        EXPECT_EQ(std::vector<uint8_t>(4, 0x77), std::vector<uint8_t>(row.begin(), row.begin() + 4)) << c.what;
        EXPECT_EQ(std::vector<uint8_t>(c.shown, c.shown + 8), std::vector<uint8_t>(row.begin() + 4, row.begin() + 12))
            << c.what;
        EXPECT_EQ(std::vector<uint8_t>(4, 0x77), std::vector<uint8_t>(row.begin() + 12, row.end())) << c.what;

        // Blending in place returns whether the picture had transparency, the same answer
        // KWHasTransparency gives.
        EXPECT_EQ(c.transparent, KWBlendOver(*image, grey)) << c.what;
        EXPECT_EQ(std::vector<uint8_t>(c.shown, c.shown + 8), std::vector<uint8_t>(image->Pixels(), image->Pixels() + 8))
            << c.what;
        EXPECT_EQ(std::vector<uint8_t>(4, 0xEE), std::vector<uint8_t>(image->Pixels() + 8, image->Pixels() + 12))
            << c.what;
    }
}
