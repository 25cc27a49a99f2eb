/*
 * A worker thread that walks its queue of picture ids, posting one message per picture to its
 * window in queue order. Helper threads read ahead of the walk through a shared CTalPicReadAhead
 * and then take file checks from the shared check list. Stopping is checked before each picture
 * through three flags: the destructor's, WM_QUIT, and the window's shared flag. Start builds the
 * thread suspended, fills its queue and then resumes it, so Run never sees a half-set thread.
 */
#include "editor/TalPicThreadWin.h"

#include "editor/TalApplication.h"
#include "editor/TalPicReadAhead.h"
#include "framework/KWRasterLib.h"
#include "framework/KWThreadOwner.h"
#include "framework/KWWorkQueue.h"

#include <algorithm>
#include <thread>

IMPLEMENT_DYNCREATE(CTalPicThreadWin, CWinThread)

CTalPicThreadWin::CTalPicThreadWin() = default;

CTalPicThreadWin::~CTalPicThreadWin()
{
    // Any Run still looping stops before its next picture.
    m_stop = 1;
    LeaveOwner();
}

void CTalPicThreadWin::LeaveOwner()
{
    // m_owner is cleared before RemoveThread, so ExitInstance and the destructor together remove
    // the thread from the owner's list only once.
    if (CKWWinThreadOwner* owner = m_owner) {
        m_owner = nullptr;
        owner->RemoveThread(this);
    }
}

void CTalPicThreadWin::AttachOwner(CKWWinThreadOwner* owner)
{
    m_owner = owner;
    if (owner)
        owner->AddThread(this);
}

void CTalPicThreadWin::QueuePictures(const CTalPictureList& pictures)
{
    for (const CKWRefPtr<CTalPicture>& picture : pictures) {
        if (picture)
            m_queue.push_back(static_cast<uint32_t>(picture->GetPictureId()));
    }
}

void CTalPicThreadWin::LookForQuit()
{
    MSG message;
    // Empties the thread's message queue; messages other than WM_QUIT are dropped.
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT)
            m_quit = true;
    }
}

void CTalPicThreadWin::CheckFiles(bool ownThread)
{
    uint32_t id = 0;
    // The check list is shared with the helpers; Take hands out each id once and fails when none
    // remain, which ends the loop.
    while (m_checks) {
        if (ownThread)
            LookForQuit();
        if (Stopped() || !m_checks->Take(id))
            return;
        g_rasterLib.GetPictureState(id, true);
        if (m_ownerWindow)
            ::PostMessageW(m_ownerWindow, g_msgImageItemLoaded, id, kChecked);
    }
}

int CTalPicThreadWin::Run()
{
    // How far the readers run ahead follows the thumbnail cache's capacity, so what they read is
    // still cached when the walk reaches it.
    CTalPicReadAhead reads(m_queue, CTalPicReadAhead::AheadFor(g_rasterLib.GetThumbnailCache().GetCapacity()),
                           m_looked.get());
    std::vector<std::thread> helpers;
    // The checks come after every thumbnail's message: those are what the
    // user waits for.
    auto help = [this, &reads] {
        reads.Read();
        CheckFiles(false);
    };
    for (size_t index = 0; index < m_queue.size(); ++index) {
        LookForQuit();
        if (Stopped())
            break;
        // The helpers start after the first look, so that a thread told to
        // stop before it ran reads nothing; a small section starts none.
        if (index == 0) {
            // The calling thread counts as one reader, so i starts at 1: for a queue of 4 with
            // Processors returning 6, wanted is 4 and three helpers start; a queue of 1 starts
            // none.
            const size_t wanted = std::min(size_t(CKWWorkQueue::Processors(kMostReaders)), m_queue.size());
            try {
                for (size_t i = 1; i < wanted; ++i)
                    helpers.emplace_back(help);
            } catch (...) {
                // Fewer helpers read the same queue.
            }
        }
        const uint32_t id = m_queue[index];
        // Walk's answer (0, 1 or 3) is posted as the message's LPARAM.
        const LPARAM answer = reads.Walk(index);
        if (m_ownerWindow) {
            ::PostMessageW(m_ownerWindow, g_msgImageItemLoaded, id, answer);
            // Lets the user interface keep up with the messages.
            ::Sleep(1);
        }
    }
    // End comes before the join, since helpers waiting in Read would otherwise never return; it
    // also sends them on to the checks.
    reads.End();
    CheckFiles(true);
    for (std::thread& helper : helpers)
        helper.join();
    // Swapping with an empty vector releases the queue's memory.
    std::vector<uint32_t>().swap(m_queue);
    return 1;
}

int CTalPicThreadWin::ExitInstance()
{
    const int result = CWinThread::ExitInstance();
    LeaveOwner();
    return result;
}

CTalPicThreadWin* CTalPicThreadWin::Made(HWND window, CKWWinThreadOwner* owner,
                                         std::shared_ptr<const std::atomic<bool>> stop,
                                         std::shared_ptr<CTalPictureChecks> checks,
                                         std::shared_ptr<const std::unordered_set<uint32_t>> looked)
{
    // The thread is created suspended, so its window, flags and owner are set before Run can
    // start.
    auto* thread = static_cast<CTalPicThreadWin*>(
        AfxBeginThread(RUNTIME_CLASS(CTalPicThreadWin), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED, nullptr));
    if (!thread)
        return nullptr;
    thread->SetOwnerWindow(window);
    thread->SetChecks(std::move(checks));
    thread->SetStopFlag(std::move(stop));
    thread->SetLooked(std::move(looked));
    thread->AttachOwner(owner);
    return thread;
}

CTalPicThreadWin* CTalPicThreadWin::Start(HWND window, CKWWinThreadOwner* owner, const CTalPictureList& pictures,
                                          std::shared_ptr<const std::atomic<bool>> stop,
                                          std::shared_ptr<CTalPictureChecks> checks,
                                          std::shared_ptr<const std::unordered_set<uint32_t>> looked)
{
    CTalPicThreadWin* thread = Made(window, owner, std::move(stop), std::move(checks), std::move(looked));
    if (!thread)
        return nullptr;
    // The queue is filled before Resume, because Run reads it without a lock.
    thread->QueuePictures(pictures);
    thread->Resume();
    return thread;
}

CTalPicThreadWin* CTalPicThreadWin::Start(HWND window, CKWWinThreadOwner* owner,
                                          const std::vector<uint32_t>& pictureIds,
                                          std::shared_ptr<const std::atomic<bool>> stop,
                                          std::shared_ptr<const std::unordered_set<uint32_t>> looked)
{
    CTalPicThreadWin* thread = Made(window, owner, std::move(stop), nullptr, std::move(looked));
    if (!thread)
        return nullptr;
    thread->QueuePictureIds(pictureIds);
    thread->Resume();
    return thread;
}
