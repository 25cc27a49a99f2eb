#pragma once
// CTalPictureRestore: what one save does when it cannot read a picture's
// file in the picture store (a clean-up deleted it, another program holds
// it): it takes the picture anew from the first file known to hold its very
// bytes (KWPictureCopy: the report it was read from, each file a save wrote
// it to, a copy beside a report, the template file it came from), each
// checked by the digest of those bytes, whatever its time says. A file
// written in UTF-16 is converted once for the whole save, however many of
// its pictures are taken from it.
#include "platform/classlib/String.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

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
    // that names each file, to follow the line that names the picture.
    static CString LookedIn(uint32_t id);

private:
    uint32_t FromFile(const KWPictureCopy& copy, const std::string& extension, CKWPictureHold& hold);
    uint32_t FromText(const KWPictureCopy& copy, const std::string& extension, CKWPictureHold& hold);

    // The UTF-8 copies of the files read, by the file's name in lower case.
    std::map<std::wstring, std::unique_ptr<CXmlUtf8Copy>> m_utf8;
};
