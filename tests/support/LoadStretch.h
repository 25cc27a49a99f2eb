// How long a test waits for an event on a machine that other work loads: a
// wait that runs out is given as many times more as the machine has things
// to run per processor, so that the verdict is the event's, not the clock's.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdlib>

namespace test_support {

// The machine's load (the host's, which Wine shows on Z:) per processor the
// test command has (OT_PROCESSORS, else the system's count); 0 when unknown.
inline double LoadPerProcessor()
{
    HANDLE file = ::CreateFileW(L"Z:\\proc\\loadavg", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0.0;
    char text[64] = {};
    DWORD read = 0;
    const BOOL got = ::ReadFile(file, text, sizeof text - 1, &read, nullptr);
    ::CloseHandle(file);
    wchar_t processors[16] = {};
    const int count = ::GetEnvironmentVariableW(L"OT_PROCESSORS", processors, 16) ? _wtoi(processors) : 0;
    SYSTEM_INFO system = {};
    ::GetSystemInfo(&system);
    return got ? std::atof(text) / std::max<int>(1, count > 0 ? count : int(system.dwNumberOfProcessors)) : 0.0;
}

// How long a stretched wait may go on at most: it ends before the test
// runner's limit of 30 minutes for the test's entry (CMakeLists.txt), so that
// a wait that fails says so in the test's own words.
constexpr DWORD kLongestWaitMs = 20 * 60 * 1000;

// A wait's time on a machine that loaded: longer by the load per processor
// above 1, at most eight times as long and at most kLongestWaitMs.
inline DWORD StretchedByLoad(DWORD timeoutMs)
{
    return std::max(timeoutMs, std::min(kLongestWaitMs, DWORD(timeoutMs * std::clamp(LoadPerProcessor(), 1.0, 8.0))));
}

// Whether a wait begun at the tick count started has run out: past its time,
// and past that time's stretch by the load as well (read only once the time
// itself is past).
inline bool TimeRanOut(DWORD started, DWORD timeoutMs)
{
    const DWORD waited = ::GetTickCount() - started;
    return waited > timeoutMs && waited > StretchedByLoad(timeoutMs);
}

}  // namespace test_support
