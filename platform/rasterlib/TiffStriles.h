// The table of a TIFF's strips or tiles (striles) as libtiff opened it, held
// against the picture's size and the file. libtiff pads a table of fewer
// offsets or byte counts than the picture has striles with 0s, and reads
// such a strile from the file's head; it passes over entries past the
// picture's striles. It replaces byte counts that look wrong to it with
// estimates of its own (every count, when the first two of uncoded strips
// differ), and reads no strile's bytes before it is decoded, so a strile
// past the file's end is found only then.
#pragma once

#include <cstdint>

struct tiff;

namespace rasterlib {

// Where libtiff reads a strile's coded bytes: its byte count cut, as libtiff
// cuts one past a megabyte, to ten times the strile's size and a little
// more. False for a strile libtiff refuses: a byte count of 0, or bytes past
// the file's end.
bool StrileBytes(tiff* tif, uint32_t strile, uint64_t& offset, uint64_t& count);

// Every strile of the picture (of every plane apart) has its offset and byte
// count in the directory as the file holds it, and its bytes inside the
// file. stored (a picture left to the system's decoder, which libtiff's own
// read must take): the byte counts the file holds, not libtiff's estimates,
// keep each strile inside the file too, and each uncoded strile's count, as
// libtiff reads it, holds the strile's rows.
bool StrileTableFits(tiff* tif, bool stored);

}  // namespace rasterlib
