#include "files/TalPictureRestore.h"

#include "files/TalPictureRelocation.h"
#include "files/XmlPreprocessFile.h"
#include "files/XmlUtf8Copy.h"
#include "files/XmlValueForms.h"
#include "framework/KWPathUtils.h"
#include "framework/KWPictureHold.h"
#include "framework/KWRasterLib.h"
#include "framework/KWWriteFailureReason.h"

#include <windows.h>

#include <vector>

// A file read for the save: its UTF-8 copy, and once searched, every
// picture text it holds.
struct CTalPictureRestore::SourceFile {
    explicit SourceFile(const wchar_t* path) : utf8(path) {}
    CXmlUtf8Copy utf8;
    bool searched = false;
    std::vector<KWPictureCopy> texts;
};

CTalPictureRestore::CTalPictureRestore() = default;

CTalPictureRestore::~CTalPictureRestore() = default;

uint32_t CTalPictureRestore::Restore(uint32_t id, CKWPictureHold& hold)
{
    // Stored under its own file's type, as it was.
    const std::string extension = XmlTextForm(GetPathExtension(g_rasterLib.GetImagePath(id)));
    uint32_t restored = 0;
    KWPictureCopy taken;
    for (KWPictureCopy& copy : Sources(id)) {
        restored = copy.element.empty() ? FromFile(copy, extension, hold) : FromText(copy, extension, hold);
        if (restored != 0) {
            taken = copy;
            break;
        }
    }
    if (restored == 0)
        return 0;
    g_rasterLib.CopyPictureCopies(id, restored, taken.bytes, taken.digest);
    // Still the user's picture to what names it; a file of the user's holds
    // it again once it holds these bytes (freed, or put back as it was).
    bool embedded = false;
    const CString source = g_rasterLib.GetPictureSource(id, &embedded);
    if (!source.IsEmpty())
        g_rasterLib.SetPictureSource(restored, source, embedded);
    if (!source.IsEmpty() && !embedded && !g_rasterLib.IsStoreFile(source))
        g_rasterLib.AddPictureCopy(restored, {source.GetString(), std::string(), 0, taken.bytes, taken.digest, {}});
    // The picture's text may stand elsewhere in that file now.
    g_rasterLib.AddPictureCopy(restored, taken);
    const CString emptyName = g_rasterLib.GetEmptySourceName(id);
    if (!emptyName.IsEmpty())
        g_rasterLib.SetEmptySourceName(restored, emptyName);
    return restored;
}

uint32_t CTalPictureRestore::FromFile(const KWPictureCopy& copy, const std::string& extension,
                                      CKWPictureHold& hold)
{
    HANDLE from = CTalPictureRelocation::OpenToRead(copy.file.c_str());
    if (from == INVALID_HANDLE_VALUE)
        return 0;
    uint8_t head[CXmlPreprocessFile::kTypeBytes] = {};
    DWORD count = 0;
    LARGE_INTEGER size{};
    std::wstring path;
    HANDLE to = INVALID_HANDLE_VALUE;
    // A file of another size holds other bytes; the type its first bytes
    // show names the new file, as for every picture the store keeps.
    if (::GetFileSizeEx(from, &size) && static_cast<uint64_t>(size.QuadPart) == copy.bytes &&
        ::ReadFile(from, head, sizeof head, &count, nullptr) && ::SetFilePointer(from, 0, nullptr, FILE_BEGIN) == 0)
        to = g_rasterLib.CreateStoreFile(CXmlPreprocessFile::StoredExtension(head, count, extension).c_str(), path);
    CTalPictureRelocation::CopiedBytes copied;
    bool same = to != INVALID_HANDLE_VALUE && CTalPictureRelocation::CopyOpenFile(from, to, copied) == 0;
    ::CloseHandle(from);
    if (to == INVALID_HANDLE_VALUE)
        return 0;
    same = ::CloseHandle(to) && same && copied.digested && copied.count == copy.bytes && copied.digest == copy.digest;
    if (!same) {
        ::DeleteFileW(path.c_str());
        return 0;
    }
    const uint32_t id = g_rasterLib.GetPictureId(path.c_str());
    hold = CKWPictureHold(static_cast<int32_t>(id));
    return id;
}

uint32_t CTalPictureRestore::FromText(KWPictureCopy& copy, const std::string& extension, CKWPictureHold& hold)
{
    CString name = copy.file.c_str();
    name.MakeLower();
    std::unique_ptr<SourceFile>& file = m_files[std::wstring(name.GetString())];
    if (!file)
        file = std::make_unique<SourceFile>(copy.file.c_str());
    if (file->utf8.HasFailed())
        return 0;
    const wchar_t* readPath = file->utf8.GetReadPath();
    // Where its text stood; else (a note before it grew, another save of the
    // same report wrote the file anew) wherever the very bytes stand now,
    // the file searched once for all its pictures.
    if (!file->searched) {
        if (const uint32_t id = CXmlPreprocessFile::TakeAnew(readPath, copy, extension, hold))
            return id;
        file->texts = CXmlPreprocessFile::FindTexts(readPath);
        file->searched = true;
    }
    for (const KWPictureCopy& text : file->texts) {
        if (text.bytes != copy.bytes || text.digest != copy.digest)
            continue;
        KWPictureCopy moved = copy;
        moved.element = text.element;
        moved.textStart = text.textStart;
        if (const uint32_t id = CXmlPreprocessFile::TakeAnew(readPath, moved, extension, hold)) {
            copy = moved;
            return id;
        }
    }
    return 0;
}

std::vector<KWPictureCopy> CTalPictureRestore::Sources(uint32_t id)
{
    std::vector<KWPictureCopy> copies = g_rasterLib.GetPictureCopies(id);
    const CString own = g_rasterLib.GetImagePath(id);
    if (own.IsEmpty() || g_rasterLib.IsStoreFile(own))
        return copies;
    // The copies made of the file as it is now; once it is gone, of the file
    // as the program last read or saw it (else as its last copy holds it).
    const KWFileStamp now = CKWRasterLib::StampOf(own), seen = g_rasterLib.GetSeenStamp(id);
    std::vector<KWPictureCopy> usable;
    for (const KWPictureCopy& copy : copies) {
        if (now.present ? copy.owner == now
            : seen.present ? copy.owner == seen
                           : copy.bytes == copies.front().bytes && copy.digest == copies.front().digest)
            usable.push_back(copy);
    }
    // Copies of one stamp and other bytes: the file was changed with its time
    // put back, and none of them is known to be what it holds.
    for (const KWPictureCopy& copy : usable) {
        if (copy.bytes != usable.front().bytes || copy.digest != usable.front().digest)
            return {};
    }
    return usable;
}

CString CTalPictureRestore::LookedIn(uint32_t id)
{
    const std::vector<KWPictureCopy> copies = Sources(id);
    if (copies.empty())
        return L" No file it was read from or saved to is known.";
    // A file there that cannot be read now (another program holds it) may
    // still hold it: it is named with the reason.
    CString files, unread;
    for (const KWPictureCopy& copy : copies) {
        const DWORD error = CTalPictureRelocation::ReadError(copy.file.c_str());
        if (error != 0 && error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
            unread += L" " + CString(copy.file.c_str()) + L" cannot be read: " + KWReadFailureReason(error);
        else
            files += (files.IsEmpty() ? L"" : L", ") + CString(copy.file.c_str());
    }
    CString text;
    if (!files.IsEmpty())
        text.Format(L" No file it was read from or saved to holds it as it was any more: %ls.", files.GetString());
    return text + unread;
}
