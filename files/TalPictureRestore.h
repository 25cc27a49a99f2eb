#pragma once
// CTalPictureRestore: what one save does when it cannot read a picture's
// file in the picture store (a clean-up deleted it, another program holds
// it): it takes the picture anew from the first file known to hold its very
// bytes (KWPictureCopy: the report it was read from, each file a save wrote
// it to, a copy beside a report, the template file it came from), each
// checked by the digest of those bytes, whatever its time says, and found
// wherever the bytes stand in it now. A file is converted (from UTF-16) and
// searched at most once for the whole save, however many of its pictures
// are taken from it. A file of the user's is taken from a copy only while
// it is as it was when the copy was made, or, once gone, from a copy of it
// as the program last read or saw it; never from copies of one time of
// writing and other bytes. A picture taken anew keeps only the files of its
// very bytes, the user's own file among them.
#include "platform/classlib/String.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CKWPictureHold;
class CXmlUtf8Copy;
struct KWPictureCopy;

class CTalPictureRestore {
public:
    CTalPictureRestore();
    ~CTalPictureRestore();
    CTalPictureRestore(const CTalPictureRestore&) = delete;
    CTalPictureRestore& operator=(const CTalPictureRestore&) = delete;

    // The picture taken anew into a new file of the store, which hold then
    // holds, known to be held by every file that held the picture: its id;
    // 0 when no file holds the very bytes any longer (nothing is kept).
    uint32_t Restore(uint32_t id, CKWPictureHold& hold);
    // Where a save looked for a picture it could not take anew: a sentence
    // that names each file (one that cannot be read now, with the reason),
    // to follow the line that names the picture.
    static CString LookedIn(uint32_t id);
    // The files a picture may be taken from now, the last named first:
    // every one known to hold it, but for a file of the user's that is
    // still there, only the copies made of it as it is now, and for one
    // gone, only those made of it as the program last saw it (or, never
    // seen, those of the bytes its last copy holds); none where such copies
    // hold different bytes.
    static std::vector<KWPictureCopy> Sources(uint32_t id);

private:
    uint32_t FromFile(const KWPictureCopy& copy, const std::string& extension, CKWPictureHold& hold);
    // From the text at the copy's place, else wherever the file holds the
    // very bytes now (the copy then names that place).
    uint32_t FromText(KWPictureCopy& copy, const std::string& extension, CKWPictureHold& hold);

    struct SourceFile;
    // The files read, by the file's name in lower case.
    std::map<std::wstring, std::unique_ptr<SourceFile>> m_files;
};
