#include "files/TalPictureNameSearch.h"

#include "files/TalFileNames.h"
#include "files/TalPictureRelocation.h"
#include "framework/KWPathUtils.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace {

const wchar_t kFolderSuffix[] = L" images";
const wchar_t kReportExtension[] = L".otd";

std::wstring LowerName(CString text)
{
    text.MakeLower();
    return std::wstring(text.GetString());
}

int LeadingBlanks(const std::wstring& name)
{
    const size_t first = name.find_first_not_of(L' ');
    return static_cast<int>(first == std::wstring::npos ? name.size() : first);
}

std::wstring Blanks(int count)
{
    return std::wstring(static_cast<size_t>(count), L' ');
}

}  // namespace

CTalPictureNameSearch::CTalPictureNameSearch(const CString& documentPath)
    : m_folder(GetPathDirectory(documentPath) + L"\\"), m_report(LowerName(GetPathFileName(documentPath, true))),
      m_ownFolder(LowerName(GetPathFolderName(CTalPictureRelocation::GetPictureFolder(documentPath))))
{
}

bool CTalPictureNameSearch::IsFolder(int blanks, const std::wstring& folder)
{
    auto known = m_folders.find(folder);
    if (known == m_folders.end()) {
        // One search finds it with any number of blanks before it.
        std::vector<int> found;
        WIN32_FIND_DATAW data;
        const HANDLE search = ::FindFirstFileW((m_folder + L"*" + folder.c_str()).GetString(), &data);
        for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = ::FindNextFileW(search, &data)) {
            const std::wstring name = LowerName(data.cFileName);
            const int leading = LeadingBlanks(name);
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name.compare(size_t(leading), std::wstring::npos, folder) == 0)
                found.push_back(leading);
        }
        if (search != INVALID_HANDLE_VALUE)
            ::FindClose(search);
        known = m_folders.emplace(folder, std::move(found)).first;
    }
    return std::find(known->second.begin(), known->second.end(), blanks) != known->second.end();
}

bool CTalPictureNameSearch::IsOtherReportsFolder(const std::wstring& folder)
{
    const std::wstring suffix = kFolderSuffix;
    if (folder.size() <= suffix.size() || folder.compare(folder.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::wstring report = folder.substr(0, folder.size() - suffix.size()) + kReportExtension;
    auto known = m_reports.find(report);
    if (known == m_reports.end())
        known = m_reports.emplace(report, report != m_report && IsExistingFile(m_folder + report.c_str())).first;
    return known->second;
}

bool CTalPictureNameSearch::HasBlankNamesBeside()
{
    if (m_blankNames < 0) {
        // The system lists only the names that begin with a blank, however
        // many files the folder holds.
        WIN32_FIND_DATAW data;
        const HANDLE search = ::FindFirstFileW((m_folder + L" *").GetString(), &data);
        m_blankNames = 0;
        for (BOOL more = search != INVALID_HANDLE_VALUE; more && !m_blankNames; more = ::FindNextFileW(search, &data))
            m_blankNames = data.cFileName[0] == L' ';
        if (search != INVALID_HANDLE_VALUE)
            ::FindClose(search);
    }
    return m_blankNames != 0;
}

bool CTalPictureNameSearch::IsFile(const CString& name) const
{
    return IsExistingFile(m_folder + name);
}

CString CTalPictureNameSearch::Name(const CString& text, bool& refused)
{
    refused = false;
    int end = text.GetLength();
    while (end > 0 && IsXmlSpace(text[end - 1]))
        --end;
    int start = 0;
    while (start < end && IsXmlSpace(text[start]))
        ++start;
    const CString trimmed = text.Mid(start, end - start);
    // The blanks right before the name (no name is longer than a path).
    int most = 0;
    while (most < start && most < MAX_PATH && text[start - most - 1] == L' ')
        ++most;
    const int separator = trimmed.Find(L'\\');
    if (most == 0 || separator <= 0 || !HasBlankNamesBeside())
        return trimmed;
    auto name = [&trimmed](int blanks) { return CString(L' ', blanks) + trimmed; };
    const std::wstring folder = LowerName(trimmed.Left(separator));
    const int ownBlanks = LeadingBlanks(m_ownFolder);
    // 1. In its own picture folder.
    if (m_ownFolder.compare(static_cast<size_t>(ownBlanks), std::wstring::npos, folder) == 0 && ownBlanks <= most)
        return name(ownBlanks);
    // 2. The writer's very layout (one line break, the name, the end tag's
    // TABs), where the folder it names is there.
    const int line = text[0] == L'\r' ? (text[1] == L'\n' ? 2 : 1) : text[0] == L'\n' ? 1 : 0;
    const int written = start - line;
    bool writers = line > 0 && written <= most && end < text.GetLength();
    for (int at = end; writers && at < text.GetLength(); ++at)
        writers = text[at] == L'\t';
    if (writers && IsFolder(written, folder))
        return name(written);
    // 3. Copied or renamed without its folder: the folder there with the
    // fewest blanks taken, another report's only where no other is there.
    if (!IsFolder(ownBlanks, m_ownFolder.substr(static_cast<size_t>(ownBlanks)))) {
        int there = -1;
        for (int blanks = most; blanks >= 0; --blanks) {
            if (!IsFolder(blanks, folder))
                continue;
            if (!IsOtherReportsFolder(Blanks(blanks) + folder))
                return name(blanks);
            there = there < 0 ? blanks : there;
        }
        if (there >= 0)
            return name(there);
    }
    // 4. The placeholder: as written in the writer's layout, else named by
    // a name whose folder is not there, else by one that is no file,
    // outside another report's picture folder where one is.
    if (writers)
        return name(written);
    for (int pass = 0; pass < 3; ++pass) {
        for (int blanks = 0; blanks <= most; ++blanks) {
            const std::wstring named = Blanks(blanks) + folder;
            const bool there = IsFolder(blanks, folder), file = there && IsFile(name(blanks));
            if (pass == 0 ? !there : !file && (pass == 2 || !IsOtherReportsFolder(named)))
                return name(blanks);
        }
    }
    refused = true;
    return name(most);
}
