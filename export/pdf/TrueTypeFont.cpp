// TrueTypeFont: tables, validation and the character map.
#include "export/pdf/TrueTypeFont.h"

#include <algorithm>
#include <cstring>

namespace {

const uint32_t kTagCmap = TrueTypeTag('c', 'm', 'a', 'p');
const uint32_t kTagHead = TrueTypeTag('h', 'e', 'a', 'd');
const uint32_t kTagMaxp = TrueTypeTag('m', 'a', 'x', 'p');
const uint32_t kTagCollection = TrueTypeTag('t', 't', 'c', 'f');

// Byte offsets of the loca format field in head and of the glyph count in maxp.
const size_t kHeadLocaFormatOffset = 50;
const size_t kMaxpGlyphCountOffset = 4;

// Tests offset + length <= size without adding, so a huge offset or length cannot wrap round. For
// example, offset 10 with length 5 fits size 15 but not size 14.
bool Within(size_t offset, size_t length, size_t size)
{
    return offset <= size && length <= size - offset;
}

}  // namespace

// Nine table tags, listed in alphabetical order.
const uint32_t TrueTypeFont::kSubsetTables[9] = {
    TrueTypeTag('c', 'v', 't', ' '), TrueTypeTag('f', 'p', 'g', 'm'), kTagGlyf,
    kTagHead, TrueTypeTag('h', 'h', 'e', 'a'), TrueTypeTag('h', 'm', 't', 'x'),
    kTagLoca, kTagMaxp, TrueTypeTag('p', 'r', 'e', 'p'),
};

bool TrueTypeFont::LoadFromBytes(const uint8_t* bytes, size_t count)
{
    // Earlier tables and the cached character map are dropped before the new bytes are read.
    m_tables.clear();
    m_cmapLoaded = false;
    if (!bytes || count < 12)
        return false;
    size_t directory = 0;
    // A collection header holds the face count at byte 8 and the first face's offset at byte 12; a
    // collection with no faces is refused.
    if (Read32(bytes) == kTagCollection) {
        // The first face of a collection: its offset table lies where the header says.
        if (count < 16 || Read32(bytes + 8) == 0)
            return false;
        directory = Read32(bytes + 12);
        if (!Within(directory, 12, count))
            return false;
    }
    // The offset table holds the table count at byte 4 and, from byte 12, one 16-byte record per
    // table: tag, checksum, offset and length.
    const uint16_t tableCount = Read16(bytes + directory + 4);
    if (!Within(directory + 12, size_t(tableCount) * 16, count))
        return false;
    for (uint16_t i = 0; i < tableCount; ++i) {
        const uint8_t* record = bytes + directory + 12 + size_t(i) * 16;
        const uint32_t offset = Read32(record + 8);
        const uint32_t length = Read32(record + 12);
        // Table offsets count from the start of the bytes, even in a collection, and every table
        // must lie wholly inside them.
        if (!Within(offset, length, count))
            return false;
        // Each table is copied; when a tag repeats, the later table is kept.
        m_tables[Read32(record)] = std::vector<uint8_t>(bytes + offset, bytes + offset + length);
    }
    return true;
}

const std::vector<uint8_t>* TrueTypeFont::GetTable(uint32_t tag) const
{
    auto found = m_tables.find(tag);
    return found == m_tables.end() ? nullptr : &found->second;
}

int32_t TrueTypeFont::ReadTable(uint32_t tag, uint32_t position, void* destination, uint32_t count) const
{
    const std::vector<uint8_t>* table = GetTable(tag);
    // Sizes are returned as int32_t, so larger tables are refused.
    if (!table || table->size() > 0x7FFFFFFF)
        return -1;
    // A null destination asks only for the table's size.
    if (!destination)
        return static_cast<int32_t>(table->size());
    // The whole range must lie inside the table; otherwise nothing is copied and -1 is returned.
    if (!Within(position, count, table->size()) || count > 0x7FFFFFFF)
        return -1;
    if (count)
        std::memcpy(destination, table->data() + position, count);
    return static_cast<int32_t>(count);
}

uint16_t TrueTypeFont::GetGlyphCount() const
{
    const std::vector<uint8_t>* maxp = GetTable(kTagMaxp);
    // A maxp too short to hold the count gives 0 glyphs.
    return maxp && maxp->size() >= kMaxpGlyphCountOffset + 2 ? Read16(maxp->data() + kMaxpGlyphCountOffset) : 0;
}

int TrueTypeFont::GetLocaFormat() const
{
    const std::vector<uint8_t>* head = GetTable(kTagHead);
    // Without a readable head, the long (4-byte) loca format is assumed; any nonzero field value
    // also means long.
    if (!head || head->size() < kHeadLocaFormatOffset + 2)
        return 1;
    return Read16(head->data() + kHeadLocaFormatOffset) == 0 ? 0 : 1;
}

bool TrueTypeFont::HasOutlines() const
{
    const std::vector<uint8_t>* head = GetTable(kTagHead);
    const std::vector<uint8_t>* loca = GetTable(kTagLoca);
    const std::vector<uint8_t>* glyf = GetTable(kTagGlyf);
    if (!head || head->size() < kHeadLocaFormatOffset + 2 || !loca || !glyf)
        return false;
    const uint16_t glyphCount = GetGlyphCount();
    if (glyphCount == 0)
        return false;
    const size_t entrySize = GetLocaFormat() == 0 ? 2 : 4;
    // loca holds one more entry than there are glyphs: 10 glyphs need 22 bytes in the short format
    // and 44 in the long one.
    return loca->size() >= (size_t(glyphCount) + 1) * entrySize;
}

bool TrueTypeFont::LoadCmap()
{
    // The map is parsed only once; later calls just report whether it yielded any segments.
    if (m_cmapLoaded)
        return !m_segments.empty();
    m_cmapLoaded = true;
    m_segments.clear();
    m_glyphIds.clear();
    m_segmentsSorted = true;
    const std::vector<uint8_t>* cmap = GetTable(kTagCmap);
    if (!cmap || cmap->size() < 4)
        return false;
    const uint8_t* base = cmap->data();
    const size_t size = cmap->size();
    const uint16_t recordCount = Read16(base + 2);
    size_t chosen = 0;
    bool found = false;
    for (uint16_t i = 0; i < recordCount; ++i) {
        const size_t record = 4 + size_t(i) * 8;
        if (!Within(record, 8, size))
            break;
        const uint16_t platform = Read16(base + record);
        const uint16_t encoding = Read16(base + record + 2);
        const uint32_t offset = Read32(base + record + 4);
        // Only a platform 3 subtable with encoding 0 or 1 in format 4 is taken; if several match,
        // the last one wins.
        if (platform == 3 && (encoding == 1 || encoding == 0) && Within(offset, 14, size) &&
            Read16(base + offset) == 4) {
            chosen = offset;
            found = true;
        }
    }
    if (!found)
        return false;
    const uint8_t* sub = base + chosen;
    // The subtable's own length, cut to what the table holds.
    size_t length = std::min<size_t>(Read16(sub + 2), size - chosen);
    // The subtable stores twice the segment count at byte 6.
    const uint16_t segCount = Read16(sub + 6) / 2;
    // The 14 header bytes, a 2-byte pad after the end codes and four arrays of two bytes per
    // segment must all fit.
    if (segCount == 0 || length < 16 + size_t(segCount) * 8)
        return false;
    const uint8_t* ends = sub + 14;
    const uint8_t* starts = ends + 2 * size_t(segCount) + 2;
    const uint8_t* deltas = starts + 2 * size_t(segCount);
    const uint8_t* ranges = deltas + 2 * size_t(segCount);
    m_segments.resize(segCount);
    for (uint16_t i = 0; i < segCount; ++i) {
        Segment& s = m_segments[i];
        s.endCode = Read16(ends + 2 * i);
        s.startCode = Read16(starts + 2 * i);
        s.idDelta = Read16(deltas + 2 * i);
        s.idRangeOffset = Read16(ranges + 2 * i);
        // End codes out of order switch GlyphForCode from a binary search to a linear one.
        if (i > 0 && s.endCode < m_segments[i - 1].endCode)
            m_segmentsSorted = false;
    }
    // The words from the idRangeOffset array to the subtable's end: the
    // range offsets address glyph ids relative to their own entries.
    const size_t wordsStart = static_cast<size_t>(ranges - sub);
    for (size_t at = wordsStart; at + 2 <= length; at += 2)
        m_glyphIds.push_back(Read16(sub + at));
    return true;
}

uint16_t TrueTypeFont::GlyphForCode(uint16_t code)
{
    if (!m_cmapLoaded)
        LoadCmap();
    if (m_segments.empty())
        return 0;
    size_t index;
    if (m_segmentsSorted) {
        // Finds the first segment whose end code is not below the code. A code past every segment,
        // or before that segment's start, has no glyph.
        auto it = std::lower_bound(m_segments.begin(), m_segments.end(), code,
                                   [](const Segment& s, uint16_t c) { return s.endCode < c; });
        index = static_cast<size_t>(it - m_segments.begin());
    } else {
        index = 0;
        while (index < m_segments.size() && m_segments[index].endCode < code)
            ++index;
    }
    if (index >= m_segments.size())
        return 0;
    const Segment& s = m_segments[index];
    if (s.startCode > code)
        return 0;
    // Without a range offset, the glyph is code + idDelta modulo 65536; for example, delta 0xFFE3
    // and code 0x41 give glyph 0x24.
    if (s.idRangeOffset == 0)
        return static_cast<uint16_t>(s.idDelta + code);
    // Segment i's range entry is word i of m_glyphIds, and the offset counts bytes from that
    // entry. Example: segment 2 with offset 8, start 0x41 and code 0x43 reads word 2 + 4 + 2 = 8.
    const size_t word = index + s.idRangeOffset / 2 + size_t(code - s.startCode);
    if (word >= m_glyphIds.size())
        return 0;
    const uint16_t glyph = m_glyphIds[word];
    // Glyph 0 stays missing; any other id has the segment's delta added.
    return glyph == 0 ? 0 : static_cast<uint16_t>(s.idDelta + glyph);
}
