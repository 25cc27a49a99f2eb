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

// A file as it was at one time: its size and its time of writing.
struct KWFileStamp {
    uint64_t size = 0;
    uint64_t written = 0;
    bool present = false;
    bool operator==(const KWFileStamp& other) const
    {
        return present == other.present && size == other.size && written == other.written;
    }
    bool operator!=(const KWFileStamp& other) const { return !(*this == other); }
};

struct KWPictureCopy {
    std::wstring file;
    std::string element;  // empty: the whole file is the picture
    int64_t textStart = 0;
    uint64_t bytes = 0;
    CKWDigest::Digest digest{};
    // Of a picture that is a file of the user's (not of the store): that
    // file as it was when its bytes were read for this copy. The copy stands
    // for the file only while the file is gone or still so; a photograph
    // changed since is not the copy's.
    KWFileStamp owner;
};
