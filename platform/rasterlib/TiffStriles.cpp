#include "platform/rasterlib/TiffStriles.h"

// The directory's entries as libtiff read them, and its flags (scripts/setup.sh
// installs the header beside this build of libtiff).
#include <tiffiop.h>

#include <algorithm>
#include <cstdio>

namespace rasterlib {

namespace {

// libtiff cuts a byte count past a megabyte, so that a claimed count
// allocates no more than ten times the strile's size and a little more.
constexpr uint64_t kCountCutFrom = uint64_t(1) << 20;
constexpr uint64_t kCountCutSlack = 4096;

// The directory held a value of the field for each strile (libtiff passes
// over more), or no field at all (libtiff works out missing byte counts).
bool Holds(const TIFFDirEntry& entry, uint64_t striles)
{
    return entry.tdir_tag == 0 || entry.tdir_count >= striles;
}

// A strile of the offset and byte count given as libtiff reads it: its count
// cut, and its bytes inside the file.
bool Inside(tiff* tif, uint64_t offset, uint64_t& count)
{
    if (count == 0 || count > uint64_t(INT64_MAX))
        return false;
    if (count > kCountCutFrom) {
        const uint64_t size = uint64_t(TIFFIsTiled(tif) ? TIFFTileSize(tif) : TIFFStripSize(tif));
        if (size != 0 && (count - kCountCutSlack) / 10 > size)
            count = size * 10 + kCountCutSlack;
    }
    const uint64_t fileSize = TIFFGetSizeProc(tif)(TIFFClientdata(tif));
    return count <= fileSize && offset <= fileSize - count;
}

// The bytes an uncoded strile decodes to, all of which libtiff's decoding
// takes from the strile's count: a whole tile, or the strip's rows (fewer in
// a plane's last strip).
uint64_t UncodedBytes(tiff* tif, uint32_t strile)
{
    if (TIFFIsTiled(tif))
        return TIFFTileSize64(tif);
    const TIFFDirectory& directory = tif->tif_dir;
    const uint32_t rows = std::min(directory.td_rowsperstrip, directory.td_imagelength);
    if (rows == 0)
        return 0;
    const uint64_t top = strile % ((uint64_t(directory.td_imagelength) + rows - 1) / rows) * rows;
    return TIFFVStripSize64(tif, uint32_t(std::min<uint64_t>(rows, directory.td_imagelength - top)));
}

// The byte counts the file holds for the first striles, which libtiff may
// have replaced with estimates: read in order through the file's reads, a
// few at a time, or from the directory's entry, which holds up to 4 bytes of
// values (8 in a BigTIFF) itself.
class StoredCounts {
public:
    StoredCounts(tiff* tif, uint64_t striles)
        : m_tif(tif), m_entry(tif->tif_dir.td_stripbytecount_entry), m_striles(striles),
          m_width(uint32_t(TIFFDataWidth(TIFFDataType(m_entry.tdir_type))))
    {
        const uint32_t room = (tif->tif_flags & TIFF_BIGTIFF) ? 8 : 4;
        m_inline = std::min<uint64_t>(m_entry.tdir_count, 10) * m_width <= room;
        m_at = m_inline ? 0 : Value(reinterpret_cast<const uint8_t*>(&m_entry.tdir_offset), room);
    }

    bool Next(uint64_t& count)
    {
        if (m_width == 0 || m_next >= m_striles)
            return false;
        const uint8_t* value = reinterpret_cast<const uint8_t*>(&m_entry.tdir_offset) + m_next * m_width;
        if (!m_inline) {
            const uint64_t held = sizeof m_held / m_width, at = m_next % held;
            const tmsize_t bytes = tmsize_t(std::min(held, m_striles - m_next) * m_width);
            const toff_t from = m_at + m_next * m_width;
            const thandle_t handle = TIFFClientdata(m_tif);
            if (at == 0 && (TIFFGetSeekProc(m_tif)(handle, from, SEEK_SET) != from ||
                            TIFFGetReadProc(m_tif)(handle, m_held, bytes) != bytes))
                return false;
            value = m_held + at * m_width;
        }
        count = Value(value, m_width);
        ++m_next;
        return true;
    }

private:
    // A value of the file's byte order; libtiff refused negative ones.
    uint64_t Value(const uint8_t* bytes, uint32_t width) const
    {
        const bool big = (m_tif->tif_flags & TIFF_SWAB) != 0;  // this machine's order is little-endian
        uint64_t value = 0;
        for (uint32_t i = 0; i < width; ++i)
            value |= uint64_t(bytes[i]) << (8 * (big ? width - 1 - i : i));
        return value;
    }

    tiff* m_tif;
    const TIFFDirEntry& m_entry;
    const uint64_t m_striles;
    const uint32_t m_width;
    bool m_inline = true;
    uint64_t m_at = 0;
    uint64_t m_next = 0;
    uint8_t m_held[256] = {};
};

}  // namespace

bool StrileBytes(tiff* tif, uint32_t strile, uint64_t& offset, uint64_t& count)
{
    offset = TIFFGetStrileOffset(tif, strile);
    count = TIFFGetStrileByteCount(tif, strile);
    return Inside(tif, offset, count);
}

bool StrileTableFits(tiff* tif, bool stored)
{
    // Old-style JPEG's codec reads its stream itself, passing over striles
    // of no offset and cutting those past the file's end.
    if (tif->tif_flags & TIFF_NOREADRAW)
        return true;
    const TIFFDirectory& directory = tif->tif_dir;
    // libtiff breaks one strip of uncoded rows into strips of its own once
    // it has read the table (strips past 2 GB too, of which a file of 32-bit
    // offsets holds one and a last one at most, and no RGB of 1 or 4 bits
    // within the pixel bound any), the first at the stored strip's offset.
    const uint64_t striles = (tif->tif_flags & TIFF_CHOPPEDUPARRAYS) ? 1 : directory.td_nstrips;
    const TIFFDirEntry& countEntry = directory.td_stripbytecount_entry;
    if (!Holds(directory.td_stripoffset_entry, striles) || !Holds(countEntry, striles))
        return false;
    StoredCounts counts(tif, striles);
    uint64_t offset = 0, count = 0;
    for (uint32_t strile = 0; strile < directory.td_nstrips; ++strile) {
        if (!StrileBytes(tif, strile, offset, count))
            return false;
        if (!stored)
            continue;
        // libtiff's decoding of uncoded samples refuses a count short of the
        // strile's rows: its estimates of every strip's count, for one, are
        // of the rows a strip the picture's height divided by the strips
        // gives, short of the strips' rows where it does not divide.
        if (directory.td_compression == COMPRESSION_NONE && count < UncodedBytes(tif, strile))
            return false;
        if (strile < striles && countEntry.tdir_tag != 0 && (!counts.Next(count) || !Inside(tif, offset, count)))
            return false;
    }
    return true;
}

}  // namespace rasterlib
