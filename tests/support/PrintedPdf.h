#pragma once
// PDF files as the tests meet them: the pages of a PDF written by the
// program (its page objects), and the jobs the tests' PDF printer writes
// into the user's folder "PDF", each test's job told by its own title.
#include <windows.h>
#include <objbase.h>

#include <cwchar>
#include <regex>
#include <set>
#include <string>

#include "tests/framework/KWTestFiles.h"

namespace pdftest {

// The pages of the PDF: its page objects.
inline size_t PageCount(const std::string& pdf)
{
    size_t count = 0;
    for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
        count += pdf.compare(at, 12, "/Type /Pages") != 0;
    return count;
}

// The pages of a PDF the printer wrote (its page objects, written with or
// without a blank before the name).
inline size_t PrintedPageCount(const std::string& pdf)
{
    static const std::regex page("/Type ?/Page[^s]");
    return static_cast<size_t>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

// The size in points of the printed PDF's first page as it is shown: its
// media box, turned by its rotation. False when the page has no media box.
inline bool PrintedPageSize(const std::string& pdf, int& width, int& height)
{
    static const std::regex box("/Type ?/Page(?!s)[^>]*?/MediaBox ?\\[0 0 ([0-9]+) ([0-9]+)\\]");
    static const std::regex rotate("/Type ?/Page(?!s)[^>]*?/Rotate ([0-9]+)");
    std::smatch found;
    if (!std::regex_search(pdf, found, box))
        return false;
    width = std::stoi(found[1]);
    height = std::stoi(found[2]);
    if (std::regex_search(pdf, found, rotate) && std::stoi(found[1]) % 180 == 90)
        std::swap(width, height);
    return true;
}

// Where the PDF printer writes its files: PDF in the user's home folder.
inline std::wstring PrinterFolder()
{
    wchar_t home[MAX_PATH] = {};
    ::GetEnvironmentVariableW(L"WINEHOMEDIR", home, MAX_PATH);
    std::wstring folder = home;
    if (folder.rfind(L"\\??\\", 0) == 0)
        folder = folder.substr(4);
    return folder + L"\\PDF";
}

// The names of the printer folder's PDF files now.
inline std::set<std::wstring> PrintedFiles()
{
    std::set<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW((PrinterFolder() + L"\\*.pdf").c_str(), &found);
    for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = ::FindNextFileW(search, &found))
        names.insert(found.cFileName);
    if (search != INVALID_HANDLE_VALUE)
        ::FindClose(search);
    return names;
}

// A print job's title: the words, then a mark no other job of the user's
// has. Every Wine prefix and run of the user's prints into the same folder,
// and the printer names a job's file from its title: the mark tells the
// test's own job. Letters and digits only, which the printer's file name
// keeps as they are.
inline std::wstring JobTitle(const std::wstring& words)
{
    GUID mark = {};
    ::CoCreateGuid(&mark);
    wchar_t digits[9] = {};
    std::swprintf(digits, 9, L"%08lx", static_cast<unsigned long>(mark.Data1));
    return words + digits;
}

// How the printer's file name begins for a job of the title: the title
// before its extension (which the printer may cut), letters, digits, '+',
// '-', '.' and '_' as they are and any other character '_'. What follows, up
// to the job's number, is the printer's own.
inline std::wstring PrintedNameStart(const std::wstring& title)
{
    const size_t dot = title.rfind(L'.');
    std::wstring start = dot != std::wstring::npos && dot > 0 ? title.substr(0, dot) : title;
    for (wchar_t& c : start) {
        const bool kept = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
                          c == L'+' || c == L'-' || c == L'.' || c == L'_';
        if (!kept)
            c = L'_';
    }
    return start;
}

// The document's title that a printed PDF carries (the title of the job it
// was printed as, which the printer keeps in the document's information),
// its escaped characters taken as they are; empty when it carries none.
inline std::string PrintedTitle(const std::string& pdf)
{
    for (size_t at = pdf.find("/Title"); at != std::string::npos; at = pdf.find("/Title", at + 1)) {
        size_t i = at + 6;
        while (i < pdf.size() && pdf[i] == ' ')
            ++i;
        if (i >= pdf.size() || pdf[i] != '(')
            continue;
        std::string text;
        for (++i; i < pdf.size() && pdf[i] != ')'; ++i)
            text += pdf[i] == '\\' && i + 1 < pdf.size() ? pdf[++i] : pdf[i];
        return text;
    }
    return std::string();
}

// The PDF the printer wrote for the job of the title (the program gives a
// job its report's title: the file's name where the report has a file),
// given after the known files were there: a complete file of the printer
// folder, not one of them, whose name begins as the printer names the job's
// file and whose document is of that very title (JobTitle makes it the
// test's own). Its bytes, and its path in path; empty when none came within
// the wait (kPrintWaitMs unless given): the wait ends when the file is
// complete, and a loaded machine composes and prints a report of
// photographs for well over a minute.
constexpr DWORD kPrintWaitMs = 5 * 60 * 1000;
inline std::string WaitForPrinted(const std::wstring& title, const std::set<std::wstring>& known, std::wstring& path,
                                  DWORD waitMs = kPrintWaitMs)
{
    const std::wstring folder = PrinterFolder();
    const std::wstring start = PrintedNameStart(title);
    const std::string wanted(title.begin(), title.end());
    HANDLE change = ::FindFirstChangeNotificationW(folder.c_str(), FALSE,
                                                   FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE);
    const DWORD deadline = ::GetTickCount() + waitMs;
    std::string bytes;
    while (::GetTickCount() < deadline && bytes.empty()) {
        for (const std::wstring& name : PrintedFiles()) {
            if (known.count(name) || name.compare(0, start.size(), start) != 0)
                continue;
            const std::string read = ReadFileBytes(folder + L"\\" + name);
            if (read.find("%%EOF", read.size() > 16 ? read.size() - 16 : 0) != std::string::npos &&
                PrintedTitle(read) == wanted) {
                path = folder + L"\\" + name;
                bytes = read;
                break;
            }
        }
        if (!bytes.empty())
            break;
        if (change == INVALID_HANDLE_VALUE || ::WaitForSingleObject(change, 1000) != WAIT_OBJECT_0)
            continue;
        ::FindNextChangeNotification(change);
    }
    if (change != INVALID_HANDLE_VALUE)
        ::FindCloseChangeNotification(change);
    return bytes;
}

}  // namespace pdftest
