// The holds of the picture store (CKWRasterLib): who still needs a file of
// the store's own folder, and the deletion of the files nobody needs.
#include "framework/KWRasterLib.h"

#include <algorithm>

namespace {

bool FileExists(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

void CKWRasterLib::HoldPicture(uint32_t id)
{
    if (id == 0)
        return;
    std::lock_guard<std::mutex> lock(m_storeLock);
    ++m_holdCounts[id];
}

void CKWRasterLib::ReleasePicture(uint32_t id)
{
    std::wstring path;
    {
        std::lock_guard<std::mutex> lock(m_storeLock);
        auto held = m_holdCounts.find(id);
        if (held == m_holdCounts.end() || --held->second > 0)
            return;
        m_holdCounts.erase(held);
        path = ForgetStoreFileLocked(id);
    }
    if (!path.empty())
        DeleteReleasedFile(id, path);
}

uint32_t CKWRasterLib::GetHoldCount(uint32_t id)
{
    std::lock_guard<std::mutex> lock(m_storeLock);
    auto held = m_holdCounts.find(id);
    return held == m_holdCounts.end() ? 0 : held->second;
}

void CKWRasterLib::DiscardStoreFile(uint32_t id)
{
    std::wstring path;
    {
        std::lock_guard<std::mutex> lock(m_storeLock);
        if (m_holdCounts.count(id))
            return;
        path = ForgetStoreFileLocked(id);
    }
    if (!path.empty())
        DeleteReleasedFile(id, path);
}

std::wstring CKWRasterLib::ForgetStoreFileLocked(uint32_t id)
{
    auto found = m_pathsById.find(id);
    // Files outside the store are the user's: their ids stay for good.
    if (found == m_pathsById.end() || !IsStoreFile(found->second.c_str()))
        return std::wstring();
    std::wstring path = found->second;
    m_pathsById.erase(found);
    auto byPath = m_idsByPath.find(path);
    if (byPath != m_idsByPath.end() && byPath->second == id)
        m_idsByPath.erase(byPath);
    ForgetCheckLocked(id);
    m_seenStamps.erase(id);
    m_sources.erase(id);
    // Another copy's file stands for this id no longer: asked again, it is copied again.
    auto adopted = m_adoptedPaths.equal_range(id);
    for (auto alias = adopted.first; alias != adopted.second; ++alias) {
        auto byAlias = m_idsByPath.find(alias->second);
        if (byAlias != m_idsByPath.end() && byAlias->second == id)
            m_idsByPath.erase(byAlias);
    }
    m_adoptedPaths.erase(id);
    m_pictureCopies.erase(id);
    auto origin = m_originsById.find(id);
    if (origin != m_originsById.end()) {
        m_idsByOrigin.erase(origin->second);
        m_originsById.erase(origin);
    }
    return path;
}

void CKWRasterLib::DeleteReleasedFile(uint32_t id, const std::wstring& path)
{
    // Ids are never given again, so a cached image of this one is dead weight.
    m_thumbnails.Remove(id);
    m_previews.Remove(id);
    // A file still open (a picture-loading thread reading it) cannot go yet.
    if (!::DeleteFileW(path.c_str()) && FileExists(path)) {
        std::lock_guard<std::mutex> lock(m_storeLock);
        m_pendingDeletes.push_back(path);
    }
}

void CKWRasterLib::DeleteReleasedFiles()
{
    std::vector<std::wstring> pending;
    {
        std::lock_guard<std::mutex> lock(m_storeLock);
        pending.swap(m_pendingDeletes);
    }
    std::vector<std::wstring> kept;
    for (const std::wstring& path : pending) {
        if (!::DeleteFileW(path.c_str()) && FileExists(path))
            kept.push_back(path);
    }
    if (kept.empty())
        return;
    std::lock_guard<std::mutex> lock(m_storeLock);
    m_pendingDeletes.insert(m_pendingDeletes.end(), kept.begin(), kept.end());
}

size_t CKWRasterLib::GetPendingDeleteCount()
{
    std::lock_guard<std::mutex> lock(m_storeLock);
    return m_pendingDeletes.size();
}

void CKWRasterLib::SetPictureOrigin(uint32_t id, const std::wstring& origin)
{
    std::lock_guard<std::mutex> lock(m_storeLock);
    if (id == 0 || !m_pathsById.count(id))
        return;
    // A file still held keeps the origin: it was read from there first.
    auto previous = m_idsByOrigin.find(origin);
    if (previous != m_idsByOrigin.end() && m_holdCounts.count(previous->second))
        return;
    if (previous != m_idsByOrigin.end())
        m_originsById.erase(previous->second);
    m_idsByOrigin[origin] = id;
    m_originsById[id] = origin;
}

uint32_t CKWRasterLib::FindHeldByOrigin(const std::wstring& origin, std::wstring& path)
{
    std::lock_guard<std::mutex> lock(m_storeLock);
    auto found = m_idsByOrigin.find(origin);
    if (found == m_idsByOrigin.end() || !m_holdCounts.count(found->second))
        return 0;
    auto known = m_pathsById.find(found->second);
    if (known == m_pathsById.end())
        return 0;
    path = known->second;
    return found->second;
}

namespace {

// The copy of the same file in the list, or its end.
std::vector<KWPictureCopy>::iterator FindCopy(std::vector<KWPictureCopy>& copies, const std::wstring& file)
{
    for (auto known = copies.begin(); known != copies.end(); ++known) {
        if (::lstrcmpiW(known->file.c_str(), file.c_str()) == 0)
            return known;
    }
    return copies.end();
}

}  // namespace

void CKWRasterLib::AddPictureCopy(uint32_t id, const KWPictureCopy& copy)
{
    std::lock_guard<std::mutex> lock(m_storeLock);
    if (id == 0 || !m_pathsById.count(id))
        return;
    std::vector<KWPictureCopy>& copies = m_pictureCopies[id];
    auto known = FindCopy(copies, copy.file);
    if (known != copies.end())
        copies.erase(known);
    copies.push_back(copy);
}

std::vector<KWPictureCopy> CKWRasterLib::GetPictureCopies(uint32_t id)
{
    std::lock_guard<std::mutex> lock(m_storeLock);
    auto found = m_pictureCopies.find(id);
    if (found == m_pictureCopies.end())
        return {};
    return std::vector<KWPictureCopy>(found->second.rbegin(), found->second.rend());
}

void CKWRasterLib::NoteSeen(uint32_t id, const FileStamp& stamp)
{
    std::wstring file;
    {
        std::lock_guard<std::mutex> lock(m_storeLock);
        auto seen = m_seenStamps.find(id);
        auto path = m_pathsById.find(id);
        if (!stamp.present || path == m_pathsById.end() || (seen != m_seenStamps.end() && seen->second == stamp))
            return;
        file = path->second;
    }
    // A read that ends after a later one may have read the file as it was
    // before a change: the stamp is noted only while it is the file's, so
    // what is noted never goes back to an earlier state of it.
    bool anew = false, otherCopies = false;
    {
        std::lock_guard<std::mutex> order(m_seenLock);
        if (StampOf(file.c_str()) != stamp)
            return;
        std::lock_guard<std::mutex> lock(m_storeLock);
        FileStamp& noted = m_seenStamps[id];
        anew = noted.present && noted != stamp;
        noted = stamp;
        // Its time changed (a backup put it back, a tool touched it): the
        // copies made of it at another time stand for it again where it holds
        // their very bytes, which one reading of the file now tells.
        auto copies = m_pictureCopies.find(id);
        otherCopies =
            copies != m_pictureCopies.end() &&
            std::any_of(copies->second.begin(), copies->second.end(),
                        [&stamp](const KWPictureCopy& copy) { return copy.owner.present && copy.owner != stamp; });
    }
    // The read found the file changed since the state last noted (a preview
    // read on a cache miss, a check, a save): what is kept of that state goes
    // and the views are told, as when a look drops it, so that every view
    // shows the newest state any read found.
    if (anew) {
        DropOtherStates(id, stamp);
        TellChangeSeen(id, stamp);
    }
    if (!otherCopies)
        return;
    // Read without the locks; only bytes of the time seen, unchanged while
    // they were read, count.
    uint64_t count = 0;
    CKWDigest::Digest digest{};
    if (!CKWDigest::OfFile(file.c_str(), count, digest) || StampOf(file.c_str()) != stamp)
        return;
    std::lock_guard<std::mutex> lock(m_storeLock);
    auto copies = m_pictureCopies.find(id);
    if (copies == m_pictureCopies.end())
        return;
    for (KWPictureCopy& copy : copies->second) {
        if (copy.owner.present && copy.bytes == count && copy.digest == digest)
            copy.owner = stamp;
    }
}

CKWRasterLib::FileStamp CKWRasterLib::GetSeenStamp(uint32_t id)
{
    std::lock_guard<std::mutex> lock(m_storeLock);
    auto found = m_seenStamps.find(id);
    return found != m_seenStamps.end() ? found->second : FileStamp();
}

void CKWRasterLib::CopyPictureCopies(uint32_t from, uint32_t to, uint64_t bytes, const CKWDigest::Digest& digest)
{
    std::lock_guard<std::mutex> lock(m_storeLock);
    auto found = m_pictureCopies.find(from);
    if (found == m_pictureCopies.end() || from == to || !m_pathsById.count(to))
        return;
    // Named before whatever the new id was named by since.
    std::vector<KWPictureCopy>& kept = m_pictureCopies[to];
    for (auto copy = found->second.rbegin(); copy != found->second.rend(); ++copy) {
        if (copy->bytes == bytes && copy->digest == digest && FindCopy(kept, copy->file) == kept.end())
            kept.insert(kept.begin(), *copy);
    }
}
