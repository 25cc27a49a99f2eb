/*
 * Keeps one process-wide, mutex-guarded map from picture id to file stamp that any thread may add
 * to. Only the first Note after a Take posts kMessage to the attached window, so one message
 * carries a whole burst; Attach resets both window and map.
 */
#include "editor/TalChangesSeen.h"

#include <mutex>

namespace {

struct Gathered {
    std::mutex lock;
    HWND window = nullptr;
    std::map<uint32_t, KWFileStamp> changes;
};

// Made once and never destroyed: a loading thread may still look while the
// program ends.
Gathered& TheGathered()
{
    static Gathered* gathered = new Gathered;
    return *gathered;
}

}  // namespace

void CTalChangesSeen::Attach(HWND window)
{
    Gathered& gathered = TheGathered();
    std::lock_guard<std::mutex> lock(gathered.lock);
    gathered.window = window;
    gathered.changes.clear();
}

void CTalChangesSeen::Note(uint32_t pictureId, const KWFileStamp& now)
{
    Gathered& gathered = TheGathered();
    std::lock_guard<std::mutex> lock(gathered.lock);
    if (!gathered.window)
        return;
    const bool first = gathered.changes.empty();
    gathered.changes[pictureId] = now;
    // If the post fails, the map is dropped, so the next Note finds it empty and tries posting
    // again.
    if (first && !::PostMessageW(gathered.window, kMessage, 0, 0))
        gathered.changes.clear();
}

std::map<uint32_t, KWFileStamp> CTalChangesSeen::Take()
{
    Gathered& gathered = TheGathered();
    std::lock_guard<std::mutex> lock(gathered.lock);
    std::map<uint32_t, KWFileStamp> taken;
    taken.swap(gathered.changes);
    return taken;
}
