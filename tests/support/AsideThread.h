#pragma once
// A thread a test runs beside itself (a message sent as another program
// sends it, a conversation held open), made by the system's own thread call
// and held by this object's handle alone. A thread that may outlive its
// object (a sender the program never answers) is let go by closing that
// handle, which leaves the thread running.
//
// Not std::thread: the C++ library's threads here are winpthreads', whose
// detach of a thread that has just ended hands the thread's record back to
// its pool while the ending thread's own clean-up still writes it (marks it
// ended). The next thread made takes that record, its detach takes it for
// ended and hands it back while it runs, and it hands it back again as it
// ends: the pool then gives one record to two threads. A thread joined later
// found its handle gone, and the join ended the test program on
// std::system_error ("No such process"); a sender made meanwhile ran the
// other one's work, and its own message was never sent.
#include <windows.h>
#include <process.h>

#include <functional>
#include <memory>

namespace test_support {

class CAsideThread {
public:
    // Starts the work on a thread of its own; Started tells whether it did.
    explicit CAsideThread(std::function<void()> work)
    {
        auto owned = std::make_unique<std::function<void()>>(std::move(work));
        m_thread = reinterpret_cast<HANDLE>(::_beginthreadex(nullptr, 0, &Run, owned.get(), 0, nullptr));
        if (m_thread)
            owned.release();
    }
    // Lets the thread go: it runs on until its work is done.
    ~CAsideThread()
    {
        if (m_thread)
            ::CloseHandle(m_thread);
    }
    CAsideThread(const CAsideThread&) = delete;
    CAsideThread& operator=(const CAsideThread&) = delete;

    bool Started() const { return m_thread != nullptr; }
    // True once the work is done, within the time.
    bool Ended(DWORD timeoutMs) const { return m_thread && ::WaitForSingleObject(m_thread, timeoutMs) == WAIT_OBJECT_0; }

private:
    static unsigned __stdcall Run(void* work)
    {
        const std::unique_ptr<std::function<void()>> owned(static_cast<std::function<void()>*>(work));
        try {
            (*owned)();
            return 0;
        } catch (...) {
            // No exception crosses the thread's entry.
            return 1;
        }
    }

    HANDLE m_thread = nullptr;
};

}  // namespace test_support
