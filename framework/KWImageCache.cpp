#include "framework/KWImageCache.h"

#include "framework/KWRasterLib.h"

#include <algorithm>
#include <iterator>

namespace {

// The id's entry of the list, or its end.
template <typename Entries>
auto FindIn(Entries& entries, uint32_t id) -> decltype(entries.begin())
{
    return std::find_if(entries.begin(), entries.end(), [id](const auto& entry) { return entry.id == id; });
}

}  // namespace

CKWImageCache::CKWImageCache(CKWRasterLib& reader, uint32_t capacity, uint32_t targetWidth,
                             uint32_t targetHeight)
    : m_reader(reader), m_capacity(capacity), m_targetWidth(targetWidth), m_targetHeight(targetHeight)
{
}

CKWImageCache::~CKWImageCache()
{
    Clear();
}

KWSharedRasterImage CKWImageCache::Find(uint32_t id, KWFileStamp* stamp)
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto entry = FindIn(m_entries, id);
    if (entry == m_entries.end())
        return KWSharedRasterImage();
    // One place towards the front, not to the front: an image seen once
    // does not push out the ones seen often.
    if (entry != m_entries.begin()) {
        auto before = std::prev(entry);
        std::swap(*entry, *before);
        entry = before;
    }
    if (stamp)
        *stamp = entry->stamp;
    return entry->image;
}

bool CKWImageCache::FindStamp(uint32_t id, KWFileStamp& stamp) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto entry = FindIn(m_entries, id);
    if (entry == m_entries.end())
        return false;
    stamp = entry->stamp;
    return true;
}

KWSharedRasterImage CKWImageCache::Load(const wchar_t* path, uint32_t id, const KWFileStamp& stamp,
                                        KWFileStamp* kept)
{
    uint32_t targetWidth, targetHeight;
    std::function<void(uint32_t)> pause;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        targetWidth = m_targetWidth;
        targetHeight = m_targetHeight;
        pause = m_testReadPause;
    }
    // The read runs without the lock, so that the other thread is not held up
    // by a slow decode.
    KWRasterImage* read = m_reader.RasterReadFile(path, targetWidth, targetHeight);
    KWSharedRasterImage image = KWShareRasterImage(FitToTarget(read, targetWidth, targetHeight));
    if (!image)
        return image;
    if (pause)
        pause(id);

    std::unique_lock<std::mutex> lock(m_lock);
    auto entry = FindIn(m_entries, id);
    if (entry != m_entries.end() && entry->stamp != stamp) {
        // Another read of another state of the file came in meanwhile (an
        // earlier showing's thread, the gallery beside the panel): the file
        // as it is now decides, asked without the lock.
        lock.unlock();
        const KWFileStamp now = CKWRasterLib::StampOf(path);
        lock.lock();
        entry = FindIn(m_entries, id);
        if (entry != m_entries.end() && entry->stamp != now) {
            entry->image = image;
            entry->stamp = stamp;
        }
    }
    if (entry != m_entries.end()) {
        if (kept)
            *kept = entry->stamp;
        return entry->image;
    }
    if (kept)
        *kept = stamp;
    if (m_capacity == 0)
        return image;  // nothing is kept, but the caller still gets the image
    while (m_entries.size() >= m_capacity)
        m_entries.pop_back();
    m_entries.push_front(Entry{id, image, stamp});
    return image;
}

KWRasterImage* CKWImageCache::FitToTarget(KWRasterImage* image, uint32_t targetWidth, uint32_t targetHeight)
{
    if (!image || targetWidth == 0 || targetHeight == 0)
        return image;
    if (image->width <= targetWidth && image->height <= targetHeight)
        return image;
    // The library may read at a reduced size that is still larger than the
    // target; such an image would break the memory bound of the cache.
    uint64_t width = image->width;
    uint64_t height = image->height;
    uint32_t fitWidth, fitHeight;
    if (width * targetHeight >= height * targetWidth) {
        fitWidth = targetWidth;
        fitHeight = uint32_t(std::max<uint64_t>(1, height * targetWidth / width));
    } else {
        fitHeight = targetHeight;
        fitWidth = uint32_t(std::max<uint64_t>(1, width * targetHeight / height));
    }
    KWRasterImage* fitted = m_reader.RasterResize(image, fitWidth, fitHeight);
    KWFreeRasterImage(image);
    if (fitted && fitted->width <= targetWidth && fitted->height <= targetHeight)
        return fitted;
    KWFreeRasterImage(fitted);
    return m_reader.RasterCopyPlaceholder();
}

void CKWImageCache::SetCapacity(uint32_t n)
{
    std::lock_guard<std::mutex> lock(m_lock);
    while (m_entries.size() > n)
        m_entries.pop_back();
    m_capacity = n;
}

void CKWImageCache::SetTargetSize(uint32_t width, uint32_t height)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_targetWidth = width;
    m_targetHeight = height;
}

void CKWImageCache::Remove(uint32_t id)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_entries.remove_if([id](const Entry& entry) { return entry.id == id; });
}

bool CKWImageCache::RemoveIfNotOf(uint32_t id, const KWFileStamp& now)
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto entry = FindIn(m_entries, id);
    if (entry == m_entries.end() || entry->stamp == now)
        return false;
    m_entries.erase(entry);
    return true;
}

void CKWImageCache::SetTestReadPause(std::function<void(uint32_t id)> pause)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_testReadPause = std::move(pause);
}

void CKWImageCache::Clear()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_entries.clear();
}

uint32_t CKWImageCache::GetCount() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return uint32_t(m_entries.size());
}

uint32_t CKWImageCache::GetCapacity() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_capacity;
}

uint32_t CKWImageCache::GetTargetWidth() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_targetWidth;
}

uint32_t CKWImageCache::GetTargetHeight() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_targetHeight;
}

std::vector<uint32_t> CKWImageCache::GetIds() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<uint32_t> ids;
    for (const Entry& entry : m_entries)
        ids.push_back(entry.id);
    return ids;
}
