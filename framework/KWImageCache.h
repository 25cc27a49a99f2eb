#pragma once
// A cache of decoded images keyed by picture id. The front entry is the most
// favoured; a hit moves its entry one place towards the front, a miss reads
// the image at the cache's target size and evicts the last entry when full.
//
// Each cache has its own lock, so the user-interface thread and the
// picture-loading thread may use it at the same time; the images it hands out
// are shared, so an eviction never frees an image a caller still holds.
//
// Each entry keeps the state of the file it was read from (its size and time
// of writing, taken before the read), so that a look at the file can tell an
// entry of an earlier state of it, and of two reads around a change of the
// file the one of the file as it now is stands.
#include "framework/KWPictureCopy.h"
#include "framework/KWRasterImage.h"

#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <vector>

class CKWRasterLib;

class CKWImageCache {
public:
    // Images are read through the binding's RasterReadFile.
    CKWImageCache(CKWRasterLib& reader, uint32_t capacity, uint32_t targetWidth, uint32_t targetHeight);
    ~CKWImageCache();
    CKWImageCache(const CKWImageCache&) = delete;
    CKWImageCache& operator=(const CKWImageCache&) = delete;

    // The cached image of the id, moved one place towards the front; null on
    // a miss. stamp, when given, takes the state of the file it was read from.
    KWSharedRasterImage Find(uint32_t id, KWFileStamp* stamp = nullptr);
    // The state of the file the id's entry was read from, the entry left
    // where it is; false when there is none.
    bool FindStamp(uint32_t id, KWFileStamp& stamp) const;

    // Reads the image at the target size and inserts it at the front; null,
    // and nothing changed, when nothing could be read. An image that comes
    // back larger than the target is scaled down to fit it. stamp is the
    // file as it was before the read. Where another read put an entry of the
    // id in meanwhile, the one of the file as it now is stays and is
    // returned: the other's when its stamp is the file's, else this one,
    // which takes the entry's place. kept, when given, takes the stamp of
    // the image returned.
    KWSharedRasterImage Load(const wchar_t* path, uint32_t id, const KWFileStamp& stamp = KWFileStamp(),
                             KWFileStamp* kept = nullptr);

    // Drops entries from the back until at most n remain.
    void SetCapacity(uint32_t n);
    void SetTargetSize(uint32_t width, uint32_t height);
    // Drops the id's entry: its picture is gone from the store.
    void Remove(uint32_t id);
    // Drops the id's entry when it was read from another state of the file
    // than now; true when it was dropped.
    bool RemoveIfNotOf(uint32_t id, const KWFileStamp& now);
    // Called with the id after each read, before its image is put in (null:
    // none), so that a test may order two reads of one picture.
    void SetTestReadPause(std::function<void(uint32_t id)> pause);
    void Clear();

    uint32_t GetCount() const;
    uint32_t GetCapacity() const;
    uint32_t GetTargetWidth() const;
    uint32_t GetTargetHeight() const;
    // The ids from front to back.
    std::vector<uint32_t> GetIds() const;

private:
    struct Entry {
        uint32_t id;
        KWSharedRasterImage image;
        KWFileStamp stamp;
    };

    KWRasterImage* FitToTarget(KWRasterImage* image, uint32_t targetWidth, uint32_t targetHeight);

    CKWRasterLib& m_reader;
    mutable std::mutex m_lock;
    std::list<Entry> m_entries;
    uint32_t m_capacity;
    uint32_t m_targetWidth;
    uint32_t m_targetHeight;
    std::function<void(uint32_t id)> m_testReadPause;
};
