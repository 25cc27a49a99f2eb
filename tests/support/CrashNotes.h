#pragma once
// The notes of the crash witness (tests/support/CrashWitness.cpp), the
// debugger the tests' prefixes start for a process that ends on an
// unhandled exception, as a test reads them for a process it started.
#include <windows.h>
#include <tlhelp32.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_support {

// The crash witnesses the process started that still run.
inline std::vector<HANDLE> CrashWitnessesOf(DWORD processId)
{
    std::vector<HANDLE> witnesses;
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return witnesses;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more; more = ::Process32NextW(snapshot, &entry)) {
        if (entry.th32ParentProcessID != processId || ::_wcsicmp(entry.szExeFile, L"crash_witness.exe") != 0)
            continue;
        if (HANDLE witness = ::OpenProcess(SYNCHRONIZE, FALSE, entry.th32ProcessID))
            witnesses.push_back(witness);
    }
    ::CloseHandle(snapshot);
    return witnesses;
}

// Waits (up to the time) for the crash witnesses the process started: each
// notes the process before it hands it on to Wine's debugger, which holds
// it until its backtrace is written. True when one was there.
inline bool WaitForCrashWitnesses(DWORD processId, DWORD waitMs)
{
    const std::vector<HANDLE> witnesses = CrashWitnessesOf(processId);
    for (HANDLE witness : witnesses) {
        ::WaitForSingleObject(witness, waitMs);
        ::CloseHandle(witness);
    }
    return !witnesses.empty();
}

// The crash witness's note of the process, which has ended, in the prefix's
// crash notes (OT_CRASH_NOTES names them): the program it ran, once the
// witnesses it started are done (up to the time); empty when it ended on no
// unhandled exception. A note is known by the process's number and the
// moment it started: a number is given again later.
inline std::string CrashNote(HANDLE process, DWORD processId, DWORD waitMs)
{
    WaitForCrashWitnesses(processId, waitMs);
    wchar_t notes[MAX_PATH] = {};
    FILETIME start = {}, end, kernel, user;
    if (!::GetEnvironmentVariableW(L"OT_CRASH_NOTES", notes, MAX_PATH) ||
        !::GetProcessTimes(process, &start, &end, &kernel, &user))
        return std::string();
    std::ifstream file(notes, std::ios::binary);
    const unsigned long long started = (static_cast<unsigned long long>(start.dwHighDateTime) << 32) | start.dwLowDateTime;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string id, when, image;
        fields >> id >> when;
        std::getline(fields >> std::ws, image);
        if (std::strtoul(id.c_str(), nullptr, 16) == processId && std::strtoull(when.c_str(), nullptr, 16) == started)
            return image;
    }
    return std::string();
}

}  // namespace test_support
