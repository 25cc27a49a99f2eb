/*
 * Lets one walk go through a queue of picture ids in order while reader threads bring thumbnails
 * into the cache a bounded distance ahead of it. All shared state (each picture's state, answer
 * and look flag, the next free index, the walk's index, the end flag) sits under one mutex. A
 * condition variable wakes waiters whenever a picture is done, the walk moves on or the walk ends.
 * The raster work itself runs with the mutex released.
 */
#include "editor/TalPicReadAhead.h"

#include "framework/KWRasterLib.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Rounds of the most readers a picture-loading thread starts.
constexpr size_t kMostAhead = 32;

}  // namespace

CTalPicReadAhead::CTalPicReadAhead(const std::vector<uint32_t>& queue, size_t ahead,
                                   const std::unordered_set<uint32_t>* looked)
    : m_queue(queue), m_ahead(std::max<size_t>(ahead, 1)), m_state(queue.size(), kFree),
      m_answers(queue.size(), kRead), m_look(queue.size(), 0)
{
    std::unordered_set<uint32_t> seen;
    for (size_t index = 0; index < queue.size(); ++index) {
        // A repeated id is marked kWalkOnly and keeps look 0: for the queue {5, 7, 5}, index 2 is
        // left to the walk and its file is not looked at a second time.
        if (!seen.insert(queue[index]).second)
            m_state[index] = kWalkOnly;
        else
            m_look[index] = !looked || !looked->count(queue[index]);
    }
}

size_t CTalPicReadAhead::AheadFor(size_t cacheCapacity)
{
    // For a capacity of 100 this gives min(50, 32) = 32; for a capacity of 0 or 1 the half is 0
    // and it is raised to 1.
    return std::max<size_t>(std::min(cacheCapacity / 2, kMostAhead), 1);
}

void CTalPicReadAhead::ReadAt(size_t index, std::unique_lock<std::mutex>& lock)
{
    m_state[index] = kTaken;
    // kTaken, set under the lock, keeps every other thread off this index while the lock is
    // released for the slow raster calls.
    lock.unlock();
    const uint32_t id = m_queue[index];
    const bool renewed = m_look[index] && g_rasterLib.RefreshIfChanged(id);
    const bool cached = g_rasterLib.FindThumbnail(id);
    g_rasterLib.GetThumbnail(id);
    lock.lock();
    // A renewed file outranks an earlier cache hit, so a changed file reports kRenewed even when a
    // thumbnail was cached.
    m_answers[index] = renewed ? kRenewed : cached ? kCached : kRead;
    m_state[index] = kDone;
    m_changed.notify_all();
}

bool CTalPicReadAhead::ReadNext(std::unique_lock<std::mutex>& lock)
{
    while (m_next < m_queue.size() && m_state[m_next] != kFree)
        ++m_next;
    // Readers stop at m_walked + m_ahead, so with ahead 32 and the walk at 10 nothing past index
    // 41 is started.
    if (m_ended || m_next >= m_queue.size() || m_next >= m_walked + m_ahead)
        return false;
    ReadAt(m_next++, lock);
    return true;
}

void CTalPicReadAhead::Read()
{
    std::unique_lock<std::mutex> lock(m_lock);
    while (!m_ended) {
        // Nothing free within reach: the walk's next turn makes room, or
        // its end lets the reader go.
        if (!ReadNext(lock))
            m_changed.wait(lock);
    }
}

CTalPicReadAhead::Answer CTalPicReadAhead::Walk(size_t index)
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_walked = index;
    m_changed.notify_all();
    // The walk reads a free or walk-only picture itself; while a reader holds it, the walk reads
    // the next free picture or else waits for a notification.
    while (m_state[index] != kDone) {
        if (m_state[index] == kFree || m_state[index] == kWalkOnly)
            ReadAt(index, lock);
        else if (!ReadNext(lock))
            m_changed.wait(lock);
    }
    return Answer(m_answers[index]);
}

void CTalPicReadAhead::End()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_ended = true;
    m_changed.notify_all();
}
