// TrueTypeFont: the subset builder and its helpers.
#include "export/pdf/TrueTypeFont.h"

#include <algorithm>
#include <cstring>

namespace {

// A font file with TrueType outlines starts with this version; the offset table that holds it is
// 12 bytes, each directory record 16 (tag, checksum, offset, length), and a glyph's header 10
// (contour count and bounding box).
const uint32_t kSfntVersion = 0x00010000;
const size_t kOffsetTableSize = 12;
const size_t kDirectoryRecordSize = 16;
const size_t kGlyphHeaderSize = 10;
// The largest glyf size short loca offsets (halved, 16 bits) can address.
const size_t kShortLocaLimit = 0x1FFFE;

// Composite glyph flags.
const uint16_t kArg1And2AreWords = 0x0001;
// Each of these three adds a transform after a component's arguments (2, 4 or 8 bytes); they are
// tested in this order and only the first set one is counted.
const uint16_t kWeHaveAScale = 0x0008;
const uint16_t kMoreComponents = 0x0020;
const uint16_t kWeHaveAnXAndYScale = 0x0040;
const uint16_t kWeHaveATwoByTwo = 0x0080;

// The big-endian writers matching Read16 and Read32.
void Write16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}

void Write32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

// Rounds up to a multiple of 4: 5 gives 8, 8 stays 8.
size_t Pad4(size_t n)
{
    return (n + 3) & ~size_t(3);
}

// The bytes of a glyph within glyf; an entry out of order or out of range
// gives an empty glyph.
void GlyphRange(const std::vector<uint8_t>& glyf, const std::vector<uint8_t>& loca, int format, uint32_t glyph,
                uint32_t& start, uint32_t& length)
{
    uint32_t end = 0;
    start = length = 0;
    if (!ReadLocaOffset(loca, format, glyph, start) || !ReadLocaOffset(loca, format, glyph + 1, end) ||
        end < start || end > glyf.size()) {
        // A failed range is start 0 and length 0, so callers copy nothing.
        start = 0;
        return;
    }
    length = end - start;
}

// Short entries hold half the offset; offsets written here are even because every glyph is padded
// to 4 bytes. The caller sizes loca to hold the entry.
void WriteLocaEntry(std::vector<uint8_t>& loca, int format, uint32_t glyph, uint32_t offset)
{
    if (format == 0)
        Write16(loca.data() + size_t(glyph) * 2, static_cast<uint16_t>(offset / 2));
    else
        Write32(loca.data() + size_t(glyph) * 4, offset);
}

}  // namespace

// Glyph 3 in short format reads bytes 6 and 7; an entry of 0x0120 gives offset 0x240.
bool ReadLocaOffset(const std::vector<uint8_t>& loca, int format, uint32_t glyph, uint32_t& offset)
{
    const size_t entrySize = format == 0 ? 2 : 4;
    const size_t at = size_t(glyph) * entrySize;
    if (at + entrySize > loca.size())
        return false;
    offset = format == 0 ? uint32_t(Read16(loca.data() + at)) * 2 : Read32(loca.data() + at);
    return true;
}

// The sum wraps modulo 2^32; for bytes 01 02 03 04 05 it is 0x01020304 + 0x05000000 = 0x06020304.
uint32_t TrueTypeChecksum(const uint8_t* data, size_t count)
{
    uint32_t sum = 0;
    size_t i = 0;
    for (; i + 4 <= count; i += 4)
        sum += Read32(data + i);
    if (i < count) {
        uint8_t last[4] = {0, 0, 0, 0};
        std::memcpy(last, data + i, count - i);
        sum += Read32(last);
    }
    return sum;
}

void AddCompositeComponents(std::vector<uint16_t>& glyphs, const std::vector<uint8_t>& glyf,
                            const std::vector<uint8_t>& loca, int locaFormat, uint16_t glyphCount)
{
    // listed keeps each glyph appended once; visited keeps each outline read once.
    std::vector<bool> listed(glyphCount, false);
    std::vector<bool> visited(glyphCount, false);
    std::vector<uint16_t> pending;
    for (uint16_t g : glyphs) {
        if (g < glyphCount && !listed[g]) {
            listed[g] = true;
            pending.push_back(g);
        }
    }
    // A work list rather than recursion: deep component chains cannot
    // exhaust the stack, and a visited glyph is never read again.
    while (!pending.empty()) {
        const uint16_t glyph = pending.back();
        pending.pop_back();
        if (visited[glyph])
            continue;
        visited[glyph] = true;
        uint32_t start, length;
        GlyphRange(glyf, loca, locaFormat, glyph, start, length);
        // Only a composite glyph, whose contour count is -1 (read as 0xFFFF), has components;
        // simple and empty glyphs end here.
        if (length < kGlyphHeaderSize || Read16(glyf.data() + start) != 0xFFFF)
            continue;
        const uint32_t end = start + length;
        uint32_t at = start + kGlyphHeaderSize;
        for (;;) {
            // Flags and glyph index take 4 bytes; a record that would run past the glyph's end is
            // not read.
            if (at + 4 > end)
                break;
            const uint16_t flags = Read16(glyf.data() + at);
            const uint16_t component = Read16(glyf.data() + at + 2);
            if (component < glyphCount) {
                if (!listed[component]) {
                    listed[component] = true;
                    glyphs.push_back(component);
                }
                pending.push_back(component);
            }
            // The arguments are two words or two bytes: flags 0x0021 (words, more components) move
            // 4 + 4 = 8 bytes.
            at += 4 + ((flags & kArg1And2AreWords) ? 4 : 2);
            if (flags & kWeHaveAScale)
                at += 2;
            else if (flags & kWeHaveAnXAndYScale)
                at += 4;
            else if (flags & kWeHaveATwoByTwo)
                at += 8;
            if (!(flags & kMoreComponents))
                break;
        }
    }
}

std::vector<uint8_t> TrueTypeFont::MakeEmbeddable(std::vector<uint16_t>& glyphs) const
{
    return BuildSubset(glyphs);
}

std::vector<uint8_t> TrueTypeFont::BuildSubset(std::vector<uint16_t>& glyphs) const
{
    // HasOutlines having found glyf and loca is what makes the dereferences below hold.
    if (!HasOutlines())
        return std::vector<uint8_t>();
    const int format = GetLocaFormat();
    const uint16_t glyphCount = GetGlyphCount();
    const std::vector<uint8_t>& glyf = *GetTable(kTagGlyf);
    std::vector<uint8_t> loca = *GetTable(kTagLoca);
    // The copy is padded with zeros while it is rewritten and cut back to the table's length
    // afterwards.
    loca.resize(Pad4(loca.size()), 0);

    // Glyph 0 is always kept in the subset.
    if (std::find(glyphs.begin(), glyphs.end(), uint16_t(0)) == glyphs.end())
        glyphs.push_back(0);
    AddCompositeComponents(glyphs, glyf, loca, format, glyphCount);
    // Out-of-range ids go, then sorting and deduplication give the ascending unique order the
    // rewrite relies on.
    glyphs.erase(std::remove_if(glyphs.begin(), glyphs.end(), [&](uint16_t g) { return g >= glyphCount; }),
                 glyphs.end());
    std::sort(glyphs.begin(), glyphs.end());
    glyphs.erase(std::unique(glyphs.begin(), glyphs.end()), glyphs.end());

    // Glyphs of 13 and 20 bytes need 16 + 20 = 36 bytes.
    size_t glyfSize = 0;
    for (uint16_t g : glyphs) {
        uint32_t start, length;
        GlyphRange(glyf, loca, format, g, start, length);
        glyfSize += Pad4(length);
    }
    // Short entries store the halved offset in 16 bits, so 0xFFFF * 2 = 0x1FFFE is the furthest
    // they reach.
    if (format == 0 && glyfSize > kShortLocaLimit)
        return std::vector<uint8_t>();

    // The new glyf, and loca pointing every glyph that is not listed at an empty range.
    std::vector<uint8_t> newGlyf(glyfSize, 0);
    // Entries are read from this copy because loca is overwritten in place while later glyphs
    // still need their old offsets.
    const std::vector<uint8_t> sourceLoca = loca;
    uint32_t o = 0;
    uint32_t next = 0;  // the first entry not yet rewritten
    for (uint16_t g : glyphs) {
        uint32_t start, length;
        GlyphRange(glyf, sourceLoca, format, g, start, length);
        // Every entry up to g gets the current offset, so glyphs passed over get empty ranges; for
        // glyphs {0, 5} with glyph 0 of 12 bytes, entry 0 is 0 and entries 1 to 5 are 12.
        for (; next <= g; ++next)
            WriteLocaEntry(loca, format, next, o);
        if (length)
            std::memcpy(newGlyf.data() + o, glyf.data() + start, length);
        o += static_cast<uint32_t>(Pad4(length));
    }
    // The entries after the last listed glyph, through entry glyphCount, point at the end of the
    // new glyf, which closes the last glyph's range and leaves the rest empty.
    for (; next <= glyphCount; ++next)
        WriteLocaEntry(loca, format, next, o);
    loca.resize(GetTable(kTagLoca)->size());

    // The tables the subset keeps.
    struct Placed {
        uint32_t tag;
        const std::vector<uint8_t>* data;
    };
    std::vector<Placed> tables;
    size_t fileSize = kOffsetTableSize;
    for (uint32_t tag : kSubsetTables) {
        // glyf and loca come from the rewrite, the others as the font has them; a tag the font
        // lacks is left out.
        const std::vector<uint8_t>* data = tag == kTagGlyf ? &newGlyf : tag == kTagLoca ? &loca : GetTable(tag);
        if (data) {
            tables.push_back({tag, data});
            fileSize += kDirectoryRecordSize + Pad4(data->size());
        }
    }
    // Offsets and lengths are written as 32-bit numbers.
    if (fileSize > 0x7FFFFFFF)
        return std::vector<uint8_t>();
    std::vector<uint8_t> out(fileSize, 0);

    const uint16_t tableCount = static_cast<uint16_t>(tables.size());
    // entrySelector is floor(log2(tableCount)): 9 tables give entrySelector 3, searchRange 128 and
    // rangeShift 144 - 128 = 16.
    uint16_t entrySelector = 0;
    while ((2u << entrySelector) <= tableCount)
        ++entrySelector;
    const uint16_t searchRange = static_cast<uint16_t>(16u << entrySelector);
    Write32(out.data(), kSfntVersion);
    Write16(out.data() + 4, tableCount);
    Write16(out.data() + 6, searchRange);
    Write16(out.data() + 8, entrySelector);
    Write16(out.data() + 10, static_cast<uint16_t>(16u * tableCount - searchRange));

    // Table data follows the directory, each table at a 4-byte boundary.
    size_t offset = kOffsetTableSize + kDirectoryRecordSize * tableCount;
    for (size_t i = 0; i < tables.size(); ++i) {
        const std::vector<uint8_t>& data = *tables[i].data;
        if (!data.empty())
            std::memcpy(out.data() + offset, data.data(), data.size());
        uint8_t* record = out.data() + kOffsetTableSize + kDirectoryRecordSize * i;
        Write32(record, tables[i].tag);
        // The checksum covers the padding, which is the zeros out was filled with.
        Write32(record + 4, TrueTypeChecksum(out.data() + offset, Pad4(data.size())));
        Write32(record + 8, static_cast<uint32_t>(offset));
        Write32(record + 12, static_cast<uint32_t>(data.size()));
        offset += Pad4(data.size());
    }
    return out;
}
