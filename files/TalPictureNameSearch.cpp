#include "files/TalPictureNameSearch.h"

#include "files/TalFileNames.h"
#include "files/TalPictureRelocation.h"
#include "framework/KWPathUtils.h"
#include "platform/classlib/FileFind.h"

#include <windows.h>

#include <algorithm>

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

bool EndsWith(const std::wstring& text, const std::wstring& end)
{
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

CTalPictureNameSearch::CTalPictureNameSearch(const CString& documentPath)
    : m_folder(GetPathDirectory(documentPath) + L"\\"), m_report(LowerName(GetPathFileName(documentPath, true)))
{
    const CString own = CTalPictureRelocation::GetPictureFolder(documentPath);
    m_ownFolder = LowerName(GetPathFolderName(own));
}

void CTalPictureNameSearch::ListFolder()
{
    m_listed = true;
    CFileFind find;
    BOOL more = find.FindFile(m_folder + L"*");
    while (more) {
        more = find.FindNextFile();
        if (find.IsDots())
            continue;
        const std::wstring name = LowerName(find.GetFileName());
        if (find.IsDirectory()) {
            const int blanks = LeadingBlanks(name);
            m_folders[name.substr(static_cast<size_t>(blanks))].push_back(blanks);
        } else if (EndsWith(name, kReportExtension) && name != m_report) {
            m_reports.insert(name);
        }
    }
}

bool CTalPictureNameSearch::IsOtherReportsFolder(const std::wstring& folder) const
{
    const std::wstring suffix = kFolderSuffix;
    return EndsWith(folder, suffix) && m_reports.count(folder.substr(0, folder.size() - suffix.size()) + kReportExtension);
}

bool CTalPictureNameSearch::IsFile(const CString& name) const
{
    return IsExistingFile(m_folder + name);
}

bool CTalPictureNameSearch::HasFolder(const std::wstring& folder)
{
    if (!m_listed)
        ListFolder();
    const int blanks = LeadingBlanks(folder);
    const auto found = m_folders.find(folder.substr(static_cast<size_t>(blanks)));
    return found != m_folders.end() && std::count(found->second.begin(), found->second.end(), blanks) != 0;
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
    if (most == 0 || separator <= 0)
        return trimmed;
    auto name = [&trimmed](int blanks) { return CString(L' ', blanks) + trimmed; };
    const std::wstring folder = LowerName(trimmed.Left(separator));
    const std::wstring ownName = m_ownFolder.substr(static_cast<size_t>(LeadingBlanks(m_ownFolder)));
    const int ownBlanks = LeadingBlanks(m_ownFolder);
    // 1. In its own picture folder.
    if (ownName == folder && ownBlanks <= most)
        return name(ownBlanks);
    if (!m_listed)
        ListFolder();
    // The names whose folder exists, by the blanks they keep.
    std::vector<int> folders;
    const auto found = m_folders.find(folder);
    for (int blanks : found != m_folders.end() ? found->second : std::vector<int>()) {
        if (blanks <= most)
            folders.push_back(blanks);
    }
    std::sort(folders.begin(), folders.end());
    // 2. The writer's very layout: one line break, the name, the end tag's TABs.
    const int line = text[0] == L'\r' ? (text[1] == L'\n' ? 2 : 1) : text[0] == L'\n' ? 1 : 0;
    const int written = start - line;
    bool writers = line > 0 && written <= most && end < text.GetLength();
    for (int at = end; writers && at < text.GetLength(); ++at)
        writers = text[at] == L'\t';
    if (writers && std::count(folders.begin(), folders.end(), written) != 0)
        return name(written);
    // 3. Copied or renamed without its folder: an existing folder, another
    // report's only where no other is there.
    if (!folders.empty() && !HasFolder(m_ownFolder)) {
        for (auto blanks = folders.rbegin(); blanks != folders.rend(); ++blanks) {
            if (!IsOtherReportsFolder(std::wstring(static_cast<size_t>(*blanks), L' ') + folder))
                return name(*blanks);
        }
        return name(folders.back());
    }
    // 4. The placeholder: as written in the writer's layout, else named by
    // a name whose folder is not there, else by one that is no file,
    // outside another report's picture folder where one is.
    if (writers)
        return name(written);
    for (int pass = 0; pass < 3; ++pass) {
        for (int blanks = 0; blanks <= most; ++blanks) {
            const bool folderThere = std::count(folders.begin(), folders.end(), blanks) != 0;
            const bool taken = pass == 0 ? !folderThere
                               : pass == 1 ? !(folderThere && IsFile(name(blanks))) &&
                                                 !IsOtherReportsFolder(std::wstring(static_cast<size_t>(blanks), L' ') + folder)
                                           : !(folderThere && IsFile(name(blanks)));
            if (taken)
                return name(blanks);
        }
    }
    refused = true;
    return name(most);
}
