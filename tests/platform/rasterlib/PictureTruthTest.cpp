// What the library calls sound, and what it says it wrote, reads whole: over a
// seeded table of mutated pictures of every kind an export passes on (JPEG
// recorded in each orientation 2 to 8, progressive and of unusual sampling,
// PNG of each colour type, interlaced and 16-bit, GIF of two frames, TIFF), a
// picture the check passes is read whole by the library's full read and by an
// independent decoder (libjpeg-turbo without a warning, the system's WIC), and
// an upright JPEG the library writes decodes whole at the upright size.
// OT_FUZZ_CASES (cases of each seed) and OT_FUZZ_SEED change the run.
#include "RasterTestSupport.h"

#include "tests/support/DamagedPictures.h"
#include "tests/support/TestPictureFiles.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <random>

using namespace rastertest;

namespace {

// The orientation recorded big-endian when it is even, little-endian when odd.
std::vector<uint8_t> RecordedInAlternateByteOrders(const std::vector<uint8_t>& jpeg, int orientation)
{
    // The JPEG is copied into a string for WithSegment and turned back into bytes by AsBytes. For
    // example, orientation 6 passes true as the byte-order flag and orientation 7 passes false.
    return AsBytes(testpictures::WithSegment(std::string(jpeg.begin(), jpeg.end()),
                                             testpictures::ExifSegment(uint16_t(orientation), orientation % 2 == 0)));
}

// Bytes flipped or set to edge values, runs cut, repeated or removed, the
// file cut short; a few bytes changed inside the coded data most of the time.
std::vector<uint8_t> MutateMostlyCodedData(std::vector<uint8_t> bytes, std::mt19937& random)
{
    // Written over a single byte in case 2. Since there are eight entries, random() % 8 can pick
    // any of them.
    static const uint8_t kEdges[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, 0xC0, 0xD9, 0xDA};
    // random() % 3 is 0 to 2, so each case makes one to three changes.
    const int steps = 1 + int(random() % 3);
    // Cutting or erasing can leave the vector empty. The loop then stops before random() %
    // bytes.size() would divide by zero.
    for (int i = 0; i < steps && !bytes.empty(); ++i) {
        // Most changes in the second half, where the coded data lie.
        const size_t at = random() % 4 ? bytes.size() / 2 + random() % (bytes.size() - bytes.size() / 2)
                                       : random() % bytes.size();
        // In a 1000-byte file, three draws in four land in 500..999 and the rest anywhere in
        // 0..999. Either way at stays below the size, so bytes[at] is in range. Cases 0 and 1
        // share one action, so a single-bit flip is twice as likely as each other kind of change.
        switch (random() % 6) {
        case 0:
        case 1:
            // Flips exactly one of the byte's eight bits.
            bytes[at] ^= uint8_t(1u << (random() % 8));
            break;
        case 2:
            bytes[at] = kEdges[random() % 8];
            break;
        case 3:
            // Removes 1 to 16 bytes starting at at. std::min keeps the end of the range inside the
            // vector near the file's end.
            bytes.erase(bytes.begin() + std::ptrdiff_t(at),
                        bytes.begin() + std::ptrdiff_t(std::min(bytes.size(), at + 1 + random() % 16)));
            break;
        case 4:
            // Inserts one random byte before at, which shifts everything after it by one.
            bytes.insert(bytes.begin() + std::ptrdiff_t(at), uint8_t(random()));
            break;
        default:
            // Because at is below the size, at least one byte goes. When at is 0 the file empties,
            // which ends the loop.
            bytes.resize(at);
            break;
        }
    }
    // The vector was taken by value, so the seed's own bytes are never altered.
    return bytes;
}

// memcpy reads the four bytes at at in host byte order without an aligned load. The caller must
// ensure at + 4 does not pass the record's end.
uint32_t RecordField(const std::vector<uint8_t>& record, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, &record[at], 4);
    return value;
}

// The library's full read of the file: its record, checked for its size.
bool ReadsWhole(const std::string& path, int32_t width, int32_t height)
{
    // The record holds the width at offset 0, the height at 4 and four bytes a pixel from 12 on. A
    // 48 x 32 read must therefore be exactly 12 + 6144 = 6156 bytes. An empty record from a failed
    // read fails the first size test before any field is read.
    const std::vector<uint8_t> record = ReadFile(path);
    return record.size() >= 12 && int32_t(RecordField(record, 0)) == width && int32_t(RecordField(record, 4)) == height &&
           record.size() == 12 + size_t(width) * size_t(height) * 4;
}

// Selects the independent decoder for a sound case: libjpeg-turbo for Jpeg, WIC for Other.
enum class Kind { Jpeg, Other };

// name labels failure messages, and bytes is the unmutated file that every mutation starts from.
struct Seed {
    const char* name;
    std::vector<uint8_t> bytes;
    Kind kind;
};

// A deterministic picture of gradients with grain, so the same size always gives the same pixels.
Picture TranslucentPhoto(uint32_t width, uint32_t height)
{
    Picture picture(width, height);
    // The generator's start depends only on the size. For 48 x 32 it is 48 × 31 + 32 = 1520.
    uint32_t state = width * 31 + height;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            // state >> 27 keeps the top five bits, 0 to 31, so grain runs from -16 to 15. clamp
            // keeps each channel in 0..255.
            const int grain = int(state >> 27) - 16;
            auto clamp = [](int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); };
            // Alpha is 255 − (x·y mod 200), which lies in 56..255, so most pixels are translucent.
            // At the origin the pixel is opaque.
            picture.Set(x, y, Pixel{clamp(int(x * 4) + grain), clamp(int((x + y) * 2) - grain),
                                    clamp(int(y * 5) + grain), uint8_t(255 - (x * y) % 200)});
        }
    return picture;
}

std::vector<Seed> Seeds()
{
    // One photo feeds every JPEG seed and the WIC-encoded PNG and GIF seeds.
    const Picture photo = TranslucentPhoto(48, 32);
    std::vector<Seed> seeds;
    // Picked by orientation % 4, so orientations 2 to 8 use the layouts at indices 2, 3, 0, 1, 2,
    // 3, 0. Each layout is used at least once.
    const JpegLayout layouts[] = {
        {2, 2, false, 0, false, true, true, false},
        {2, 1, false, 2, false, true, true, false},
        {1, 1, true, 0, false, true, true, false},
        {2, 2, false, 0, false, true, true, true},
    };
    for (int orientation = 2; orientation <= 8; ++orientation) {
        const JpegLayout& layout = layouts[size_t(orientation) % 4];
        // All seven seeds share one name, so failures are told apart by the case number in the
        // message.
        seeds.push_back({"turned JPEG",
                         RecordedInAlternateByteOrders(EncodeLaidOutJpeg(photo, 80, layout), orientation), Kind::Jpeg});
    }
    // Orientation 6 is even, so it is recorded in the even-orientation byte order.
    seeds.push_back({"progressive JPEG", RecordedInAlternateByteOrders(EncodeJpeg(photo, 80, true), 6), Kind::Jpeg});
    seeds.push_back({"PNG", EncodeWithWic(photo, GUID_ContainerFormatPng, GUID_WICPixelFormat24bppBGR), Kind::Other});
    seeds.push_back(
        {"PNG with alpha", EncodeWithWic(photo, GUID_ContainerFormatPng, GUID_WICPixelFormat32bppBGRA), Kind::Other});
    seeds.push_back({"palette PNG", AsBytes(testpictures::PalettePng(40, 30, 30)), Kind::Other});
    // Six bytes for each of 20 × 16 = 320 pixels, 1920 bytes in all. The values wrap through char,
    // and the last byte of each pixel is always 200.
    std::string wide16;
    for (uint32_t i = 0; i < 20 * 16; ++i)
        wide16 += std::string{char(i), char(i * 3), char(i * 7), char(i >> 2), char(i * 5), char(200)};
    seeds.push_back({"16-bit PNG", AsBytes(testpictures::PngFile(20, 16, 16, false, wide16)), Kind::Other});
    seeds.push_back({"GIF", EncodeWithWic(photo, GUID_ContainerFormatGif, GUID_WICPixelFormat8bppIndexed), Kind::Other});
    std::string twoFrames = testpictures::GreyGif(24, 20);
    // Everything except GreyGif's last byte.
    const std::string first = twoFrames.substr(0, twoFrames.size() - 1);
    // Repeats everything from the first 0x2C byte onward as a second copy, then restores the
    // dropped final byte as ';'.
    twoFrames = first + first.substr(first.find('\x2C')) + ";";
    seeds.push_back({"GIF of two frames", AsBytes(twoFrames), Kind::Other});
    seeds.push_back({"TIFF",
                     EncodeWithWic(TranslucentPhoto(12, 10), GUID_ContainerFormatTiff, GUID_WICPixelFormat24bppBGR),
                     Kind::Other});
    // Eight by six pixels at three bytes each: 144 bytes, all 0x50.
    seeds.push_back({"LZW TIFF", AsBytes(testpictures::TiffFile(8, 6, std::string(8 * 6 * 3, '\x50'), 1, true)),
                     Kind::Other});
    return seeds;
}

}  // namespace

TEST(RasterPictureTruth, WhatTheCheckCallsSoundReadsWhole)
{
    // Every seed must read before it is mutated. A failure inside the loop then comes from a
    // mutation, not from a broken seed.
    const std::vector<Seed> seeds = Seeds();
    for (const Seed& seed : seeds)
        ASSERT_FALSE(ReadMemory(seed.bytes, "").empty()) << seed.name << " reads";
    // With the default of 200 and these 16 seeds, the run has 3200 cases.
    const int cases = FromEnvironment("OT_FUZZ_CASES", 200) * int(seeds.size());
    const unsigned seedValue = unsigned(FromEnvironment("OT_FUZZ_SEED", 20250301));
    // One generator serves the whole run, so reporting the seed value in each message is enough to
    // replay any case.
    std::mt19937 random(seedValue);
    const auto& lib = Lib();
    const std::string path = TempPath("truth");
    int sound = 0, damaged = 0;
    for (int n = 0; n < cases; ++n) {
        // Seeds are taken in turn, and the first 16 cases use them unmutated.
        const Seed& seed = seeds[size_t(n) % seeds.size()];
        const std::vector<uint8_t> bytes =
            n < int(seeds.size()) ? seed.bytes : MutateMostlyCodedData(seed.bytes, random);
        const std::string where = std::string(seed.name) + ", case " + std::to_string(n) + " of seed " +
                                  std::to_string(seedValue);
        // Each case overwrites the same temporary file.
        WriteBytes(path, bytes);
        // The check without flags and the check by decoding must give the same verdict on every
        // file, sound or not.
        const int32_t walked = lib.checkW(Wide(path).c_str(), 0);
        const int32_t decoded = lib.checkW(Wide(path).c_str(), kCheckByDecoding);
        EXPECT_EQ(walked, decoded) << where;
        // Only a file both checks call sound goes on to be read. Every other file counts as
        // damaged.
        if (walked != rasterlib::kPictureSound) {
            ++damaged;
            continue;
        }
        ++sound;
        // The struct is zeroed with its size field filled in, and infoW reports the width and
        // height that ReadsWhole then demands.
        RasterImageInfo info = {};
        info.size = sizeof info;
        ASSERT_EQ(1, lib.infoW(Wide(path).c_str(), &info)) << where;
        EXPECT_TRUE(ReadsWhole(path, info.width, info.height)) << "the library's full read, " << where;
        // A second decoder confirms that "sound" holds for more than the library's own reader.
        if (seed.kind == Kind::Jpeg) {
            EXPECT_TRUE(DecodesWholeWithTurbo(bytes)) << "libjpeg-turbo, " << where;
        } else {
            Picture picture;
            EXPECT_TRUE(DecodeWithWic(bytes, picture)) << "WIC, " << where;
        }
    }
    std::printf("[ info ] %d mutated pictures: %d sound, %d not\n", cases, sound, damaged);
    // More sound files than unmutated seeds means at least one mutated file was called sound and
    // read whole.
    EXPECT_GT(sound, int(seeds.size()));
    // More than a quarter of the cases must be damaged: over 800 of the default 3200.
    EXPECT_GT(damaged, cases / 4);
}

TEST(RasterPictureTruth, AnUprightJpegWrittenReadsWholeAtTheUprightSize)
{
    // Every layout the block mover takes, and streams it leaves to libjpeg-turbo
    // (fill bytes, progressive), in each orientation, then mutated.
    const Picture photo = TranslucentPhoto(64, 48);
    // Two seeds per orientation, plain and with fill bytes, plus one progressive seed: 15 in all.
    std::vector<std::vector<uint8_t>> seeds;
    // Picked by orientation % 3: indices 2, 0, 1, 2, 0, 1, 2 for orientations 2 to 8.
    const JpegLayout layouts[] = {
        {2, 2, false, 0, false, true, true, false},
        {2, 1, false, 3, false, true, true, false},
        {2, 2, true, 0, false, true, true, false},
    };
    for (int orientation = 2; orientation <= 8; ++orientation) {
        const std::vector<uint8_t> jpeg = EncodeLaidOutJpeg(photo, 85, layouts[size_t(orientation) % 3]);
        seeds.push_back(RecordedInAlternateByteOrders(jpeg, orientation));
        seeds.push_back(RecordedInAlternateByteOrders(WithFillBytes(jpeg), orientation));
    }
    seeds.push_back(RecordedInAlternateByteOrders(EncodeJpeg(photo, 85, true), 8));
    // Half as many cases per seed as the first test: 200 × 15 / 2 = 1500 by default.
    const int cases = FromEnvironment("OT_FUZZ_CASES", 200) * int(seeds.size()) / 2;
    const unsigned seedValue = unsigned(FromEnvironment("OT_FUZZ_SEED", 20250301));
    std::mt19937 random(seedValue);
    const auto& lib = Lib();
    const std::string source = TempPath("truth-turn.jpg"), target = TempPath("truth-turn-upright.jpg");
    // Without the watch installed, Largest would measure nothing and the 64 MB limit below would
    // prove nothing.
    AllocationWatch watch;
    ASSERT_TRUE(watch.IsInstalled());
    int written = 0;
    for (int n = 0; n < cases; ++n) {
        const std::vector<uint8_t>& seed = seeds[size_t(n) % seeds.size()];
        const std::vector<uint8_t> bytes = n < int(seeds.size()) ? seed : MutateMostlyCodedData(seed, random);
        const std::string where = "case " + std::to_string(n) + " of seed " + std::to_string(seedValue);
        WriteBytes(source, bytes);
        ::DeleteFileA(target.c_str());
        RasterImageInfo info = {};
        info.size = sizeof info;
        // Files the info call rejects, and files recording an orientation below 2, have nothing to
        // turn and are skipped.
        if (lib.infoW(Wide(source).c_str(), &info) != 1 || info.orientation < 2)
            continue;
        // Resetting here limits Largest to this single write.
        AllocationWatch::Reset();
        const bool turned = lib.writeUpright(Wide(source).c_str(), Wide(target).c_str()) == 1;
        EXPECT_LE(AllocationWatch::Largest(), size_t(64) << 20) << where;
        if (!turned) {
            // The target is deleted before each case, so a file left by an earlier case cannot
            // stand in for this one.
            EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(target.c_str())) << "nothing left, " << where;
            continue;
        }
        ++written;
        const std::vector<uint8_t> upright = ReadBytes(target);
        int width = 0, height = 0;
        // The written file must decode whole at the width and height the info call reported for
        // the source.
        EXPECT_TRUE(DecodesWholeWithTurbo(upright, &width, &height)) << where;
        EXPECT_EQ(info.width, width) << where;
        EXPECT_EQ(info.height, height) << where;
        EXPECT_TRUE(ReadsWhole(target, info.width, info.height)) << where;
    }
    std::printf("[ info ] %d turned streams, %d written upright\n", cases, written);
    // Allows at most one seed's worth of shortfall: at least 14 written by default.
    EXPECT_GE(written, int(seeds.size()) - 1);
}

TEST(RasterPictureTruth, ATurnNoTableCodesIsNotWritten)
{
    const auto& lib = Lib();
    const std::string source = TempPath("eleven.jpg"), target = TempPath("eleven-upright.jpg");
    // Seven orientations, each with and without fill bytes: 14 streams.
    for (int orientation = 2; orientation <= 8; ++orientation) {
        for (bool fill : {false, true}) {
            SCOPED_TRACE("orientation " + std::to_string(orientation) + (fill ? ", fill bytes" : ""));
            const std::vector<uint8_t> bytes = AsBytes(testpictures::TurnedElevenBitJpeg(uint16_t(orientation), fill));
            // The stream decodes before any turn, so a failure below comes from turning it.
            ASSERT_TRUE(DecodesWholeWithTurbo(bytes)) << "the stream itself decodes";
            WriteBytes(source, bytes);
            // The check calls the stream sound, yet the write below must still refuse it.
            EXPECT_EQ(rasterlib::kPictureSound, lib.checkW(Wide(source).c_str(), 0));
            // libjpeg-turbo's turn answers success with bytes that do not decode.
            const std::vector<uint8_t> turbo = TurnWithTurbo(bytes, orientation);
            ASSERT_FALSE(turbo.empty());
            EXPECT_FALSE(DecodesWholeWithTurbo(turbo));
            ::DeleteFileA(target.c_str());
            // The library returns 0 and, as the next line checks, leaves no target file behind.
            EXPECT_EQ(0, lib.writeUpright(Wide(source).c_str(), Wide(target).c_str()));
            EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(target.c_str()));
        }
    }
}

TEST(RasterPictureTruth, MixedChromaSamplingIsSound)
{
    // Cb 1 x 1 and Cr 2 x 2 beside a 2 x 2 luma: libjpeg-turbo decodes it.
    const std::vector<uint8_t> jpeg =
        EncodeLaidOutJpeg(TranslucentPhoto(64, 48), 85, {2, 2, false, 0, false, true, true, true});
    ASSERT_TRUE(DecodesWholeWithTurbo(jpeg));
    const std::string path = TempPath("mixed.jpg");
    WriteBytes(path, jpeg);
    // Both check modes must accept the mixed sampling, and the full read must give 64 × 48.
    EXPECT_EQ(rasterlib::kPictureSound, Lib().checkW(Wide(path).c_str(), 0));
    EXPECT_EQ(rasterlib::kPictureSound, Lib().checkW(Wide(path).c_str(), kCheckByDecoding));
    EXPECT_TRUE(ReadsWhole(path, 64, 48));
}

TEST(RasterPictureTruth, ReservedMarkersAndBadPngDataAreDamaged)
{
    const std::vector<uint8_t> jpeg =
        EncodeLaidOutJpeg(TranslucentPhoto(32, 32), 85, {2, 2, false, 0, false, true, true, false});
    std::string png = testpictures::PngFile(4, 2, 8, false, std::string(4 * 2 * 3, '\x40'));
    const size_t idat = testpictures::PngChunkData(png, "IDAT");
    // A chunk's length is the four bytes 8 to 5 before its data. This reads only the low two, so
    // it holds for IDAT data under 64 KB.
    const uint32_t idatLength = uint32_t(uint8_t(png[idat - 6])) << 8 | uint8_t(png[idat - 5]);
    // The zlib stream's Adler-32 changed, its chunk's CRC made right again.
    auto recrc = [](std::string& file, size_t data, uint32_t length) {
        // The CRC covers the four type bytes before the data plus the data itself. It is stored
        // big-endian right after the data.
        const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(file.data() + data - 4), length + 4));
        for (int i = 0; i < 4; ++i)
            file[data + length + size_t(i)] = char(crc >> (24 - 8 * i));
    };
    std::string badAdler = png;
    // Flips a bit in IDAT's last byte, the end of the zlib stream's Adler-32.
    badAdler[idat + idatLength - 1] ^= 0x01;
    recrc(badAdler, idat, idatLength);
    // Two rows of 4 pixels at 3 bytes each: a filter byte and 12 data bytes per row. The first
    // row's filter byte is 7, the second's 0.
    std::string raw = std::string(1, '\x07') + std::string(12, '\x40') + std::string(1, '\0') + std::string(12, '\x40');
    std::string badFilter = testpictures::PngFile(4, 2, 8, false, std::string(24, '\x40'));
    {
        const std::string packed = testpictures::Deflated(raw);
        const size_t at = testpictures::PngChunkData(badFilter, "IDAT");
        const uint32_t old = uint32_t(uint8_t(badFilter[at - 6])) << 8 | uint8_t(badFilter[at - 5]);
        // at − 8 is where the IDAT chunk's length begins. The rest resumes after the old data and
        // its four CRC bytes.
        std::string rebuilt = badFilter.substr(0, at - 8);
        testpictures::PngChunk(rebuilt, "IDAT", packed);
        badFilter = rebuilt + badFilter.substr(at + old + 4);
    }
    // A scan that starts off sequential order (a warning) and names a table
    // the stream lacks (an error after it): nothing decodes.
    std::vector<uint8_t> stopped = jpeg;
    // i + 4 is the scan's component count, i + 6 the first component's table byte, and i + 7 + 2 ×
    // (count − 1) the byte after the last component's pair. With three components that is i + 11,
    // which the i + 12 bound keeps inside the vector.
    for (size_t i = 0; i + 12 < stopped.size(); ++i) {
        if (stopped[i] == 0xFF && stopped[i + 1] == 0xDA) {
            stopped[i + 6] = 0x22;
            stopped[i + 7 + 2 * (stopped[i + 4] - 1)] = 0x01;
            break;
        }
    }
    std::vector<uint8_t> reserved = jpeg;
    const std::string segment("\xFF\x42\x00\x04\x00\x00", 6);
    // Inserted right after the file's first two bytes. The length field of 4 counts itself and the
    // two zero bytes.
    reserved.insert(reserved.begin() + 2, segment.begin(), segment.end());
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"PNG whose Adler-32 is wrong", AsBytes(badAdler)},
        {"PNG with a filter byte of 7", AsBytes(badFilter)},
        {"JPEG with a reserved marker", reserved},
        {"JPEG warned of, then stopped by an error", stopped},
    };
    const std::string path = TempPath("damaged-bytes");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path, c.bytes);
        // A damaged file must be named damaged by both checks and yield nothing from the full read
        // or the reduced one.
        EXPECT_EQ(rasterlib::kPictureDamaged, Lib().checkW(Wide(path).c_str(), 0));
        EXPECT_EQ(rasterlib::kPictureDamaged, Lib().checkW(Wide(path).c_str(), kCheckByDecoding));
        EXPECT_TRUE(ReadFile(path).empty());
        EXPECT_TRUE(ReadFileReduced(path, 4, 4).empty());
    }
}
