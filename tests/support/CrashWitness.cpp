// The debugger the tests' Wine prefixes start for a process that ends on an
// unhandled exception (their AeDebug setting): it names the process in the
// output it shares with it (a test's log, where Wine's own line gives only
// its number), notes it in the prefix's crash notes, where the test that
// started the process finds it, and hands the process on to Wine's
// debugger, which writes its backtrace.
//   crash_witness.exe notes-file process-id event
// A line of the notes: the process's number and start (hexadecimal, the
// start in the system's 100-nanosecond units) and its program's path.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 1;
    const DWORD id = std::strtoul(argv[2], nullptr, 10);
    // The process is there while its starter holds it, also once it ended.
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    wchar_t image[MAX_PATH] = L"?";
    DWORD length = MAX_PATH;
    FILETIME start = {}, end, kernel, user;
    if (process) {
        ::QueryFullProcessImageNameW(process, 0, image, &length);
        ::GetProcessTimes(process, &start, &end, &kernel, &user);
        ::CloseHandle(process);
    }
    std::fprintf(stderr, "crash witness: process %04lx, %ls, ended on an unhandled exception\n", id, image);
    std::fflush(stderr);
    if (FILE* notes = std::fopen(argv[1], "ab")) {
        std::fprintf(notes, "%lx %lx%08lx %ls\n", id, start.dwHighDateTime, start.dwLowDateTime, image);
        std::fclose(notes);
    }
    // The event the process waits on is inherited, under the same number.
    std::string command = std::string("winedbg --auto ") + argv[2] + " " + argv[3];
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION debugger = {};
    if (!::CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &debugger))
        return 1;
    ::WaitForSingleObject(debugger.hProcess, INFINITE);
    ::CloseHandle(debugger.hThread);
    ::CloseHandle(debugger.hProcess);
    return 0;
}
