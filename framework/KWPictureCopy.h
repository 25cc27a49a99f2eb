#pragma once
// KWPictureCopy: a file known to hold the very bytes of a file of the
// picture store: the report it was read from or a save wrote it into, or a
// template file, as the Base64 text of an element (from its first digit on);
// or a copy of the picture a save made beside a report (the whole file, no
// element). The count and the digest are those of the bytes read or written
// there. A file written in UTF-16 is named itself: its text stands at the
// place in its UTF-8 copy.
#include "framework/KWDigest.h"

#include <cstdint>
#include <string>

struct KWPictureCopy {
    std::wstring file;
    std::string element;  // empty: the whole file is the picture
    int64_t textStart = 0;
    uint64_t bytes = 0;
    CKWDigest::Digest digest{};
};
