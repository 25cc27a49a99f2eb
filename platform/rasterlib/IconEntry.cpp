/*
 * Picks one image out of an icon file and returns it either as PNG bytes or as a standalone icon
 * holding one bitmap entry. ExtractIconEntry reads the directory and keeps the entry with the
 * largest area whose data lies inside the source, with more bits breaking ties. Data that starts
 * with the PNG signature passes through once ReadImageHeader accepts it. Any other data goes to
 * RebuildDib, which checks the bitmap header and copies the bitmap behind a new one-entry
 * directory, with a full palette.
 */
#include "platform/rasterlib/IconEntry.h"

#include "platform/rasterlib/ByteOrder.h"

#include <cstring>
#include <new>

namespace rasterlib {

namespace {

constexpr size_t kDirectoryBytes = 6;
constexpr size_t kIconEntryBytes = 16;
constexpr uint32_t kInfoHeaderBytes = 40;
// Directory entries give sides up to 256 (0 standing for 256).
constexpr uint32_t kMaxDibSide = 256;

// Each row is padded to a multiple of 4 bytes. For example, width 5 at 4 bits is 20 bits, and
// (20+31)/32*4 gives 4 bytes; at 24 bits it is 120 bits, giving 16 bytes.
uint64_t RowBytes(uint64_t width, uint64_t bits)
{
    return (width * bits + 31) / 32 * 4;
}

// A bitmap entry rebuilt whole: its header, a full palette, the colour rows and the
// mask rows, behind a directory of that one entry.
bool RebuildDib(const std::vector<uint8_t>& dib, std::vector<uint8_t>& icon, ImageHeader& header)
{
    // Only a header whose first field equals 40, the size that gets copied, is accepted.
    if (dib.size() < kInfoHeaderBytes || Le32(dib.data()) != kInfoHeaderBytes)
        return false;
    const int32_t width = int32_t(Le32(&dib[4]));
    const int32_t doubled = int32_t(Le32(&dib[8]));
    const uint32_t planes = Le16(&dib[12]), bits = Le16(&dib[14]), compression = Le32(&dib[16]);
    uint32_t colours = Le32(&dib[32]);
    // The height counts the colour rows and the mask rows.
    if (width <= 0 || doubled <= 0 || doubled % 2 != 0 || uint32_t(width) > kMaxDibSide ||
        uint32_t(doubled / 2) > kMaxDibSide || planes != 1 || compression != 0)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    const uint32_t height = uint32_t(doubled / 2);
    // fullPalette is 2, 16 or 256 entries for 1, 4 or 8 bits, and 0 above 8 bits, where no palette
    // is written. A stated colour count of 0 means the full palette.
    const uint32_t fullPalette = bits <= 8 ? 1u << bits : 0;
    if (bits <= 8 && colours == 0)
        colours = fullPalette;
    if (bits <= 8 && colours > fullPalette)
        return false;
    const uint64_t colourBytes = RowBytes(uint32_t(width), bits) * height;
    const uint64_t maskBytes = RowBytes(uint32_t(width), 1) * height;
    // Example: 16x16 at 4 bits with 16 colours gives colour rows 8*16=128 and mask rows 4*16=64,
    // so present is 40+64+128=232 and the source must hold 296 bytes.
    const uint64_t present = uint64_t(kInfoHeaderBytes) + uint64_t(colours) * 4 + colourBytes;
    // 32-bit entries carry their transparency in the pixels; the mask may be missing.
    if (present + (bits == 32 ? 0 : maskBytes) > dib.size())
        return false;
    // The output always gets a full palette even when the source stated fewer colours; the entries
    // past colours stay zero from assign.
    const uint64_t total = kDirectoryBytes + kIconEntryBytes + kInfoHeaderBytes + uint64_t(fullPalette) * 4 + colourBytes +
                           maskBytes;
    try {
        icon.assign(size_t(total), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    uint8_t* out = icon.data();
    // The directory's first field is left zero, and the type and count are both 1, which are the
    // values ExtractIconEntry requires of a directory's first two fields.
    PutLe16(out + 2, 1);
    PutLe16(out + 4, 1);
    uint8_t* entry = out + kDirectoryBytes;
    // 256 does not fit in a byte, so it is stored as 0, which ExtractIconEntry reads back as 256.
    entry[0] = uint8_t(width == 256 ? 0 : width);
    entry[1] = uint8_t(height == 256 ? 0 : height);
    entry[2] = uint8_t(fullPalette < 256 ? fullPalette : 0);
    PutLe16(entry + 4, 1);
    PutLe16(entry + 6, bits);
    // The entry's size covers everything after the directory and the entry, and its offset points
    // just past them.
    PutLe32(entry + 8, uint32_t(total - kDirectoryBytes - kIconEntryBytes));
    PutLe32(entry + 12, uint32_t(kDirectoryBytes + kIconEntryBytes));
    uint8_t* body = entry + kIconEntryBytes;
    std::memcpy(body, dib.data(), kInfoHeaderBytes);
    PutLe32(body + 20, 0);  // no stated image size
    PutLe32(body + 32, 0);  // the palette is whole
    uint8_t* palette = body + kInfoHeaderBytes;
    std::memcpy(palette, &dib[kInfoHeaderBytes], size_t(bits <= 8 ? colours : 0) * 4);
    const size_t source = kInfoHeaderBytes + size_t(colours) * 4;
    uint8_t* rows = palette + size_t(fullPalette) * 4;
    // Copies the smaller of what the source holds after its own palette and the colour plus mask
    // bytes, so a 32-bit source without a mask leaves the mask zeroed.
    const size_t rest = size_t(dib.size() - source < colourBytes + maskBytes ? dib.size() - source
                                                                            : colourBytes + maskBytes);
    std::memcpy(rows, dib.data() + source, rest);
    header.width = uint32_t(width);
    header.height = height;
    return true;
}

}  // namespace

// A 0x0 entry counts as 256x256, an area of 65536, which beats a 48x48 entry (2304) whatever their
// bits. An entry that fails to read makes the whole call fail.
bool ExtractIconEntry(const ByteSource& source, std::vector<uint8_t>& entry, ImageFormat& entryFormat,
                      ImageHeader& header)
{
    uint8_t directory[kDirectoryBytes];
    if (!source.ReadAt(0, directory, sizeof directory) || Le16(directory) != 0 || Le16(directory + 2) != 1)
        return false;
    const uint32_t count = Le16(directory + 4);
    uint64_t bestArea = 0;
    uint32_t bestBits = 0, bestSize = 0, bestOffset = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t e[kIconEntryBytes];
        if (!source.ReadAt(kDirectoryBytes + uint64_t(i) * kIconEntryBytes, e, sizeof e))
            return false;
        const uint64_t area = uint64_t(e[0] ? e[0] : 256) * (e[1] ? e[1] : 256);
        const uint32_t bits = Le16(e + 6), size = Le32(e + 8), offset = Le32(e + 12);
        // Only entries whose data lies in the file are candidates.
        if (size < 8 || uint64_t(offset) + size > source.Size() || size > kMostCopiedBytes)
            continue;
        if (area > bestArea || (area == bestArea && bits > bestBits)) {
            bestArea = area;
            bestBits = bits;
            bestSize = size;
            bestOffset = offset;
        }
    }
    std::vector<uint8_t> data;
    try {
        data.resize(bestSize);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // bestArea stays 0 when no entry qualified, including when the count is 0, so the call fails
    // here.
    if (bestArea == 0 || !source.ReadAt(bestOffset, data.data(), data.size()))
        return false;
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // Every candidate's size is at least 8, so comparing 8 bytes stays inside data.
    if (std::memcmp(data.data(), kPng, sizeof kPng) == 0) {
        ByteSource png;
        png.UseMemory(data.data(), data.size());
        if (!ReadImageHeader(png, ImageFormat::Png, header))
            return false;
        entry.swap(data);
        entryFormat = ImageFormat::Png;
        return true;
    }
    // The format is set before RebuildDib runs, so it is set even when the rebuild fails.
    entryFormat = ImageFormat::Ico;
    return RebuildDib(data, entry, header);
}

}  // namespace rasterlib
