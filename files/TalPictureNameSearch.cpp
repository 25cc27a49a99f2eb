#include "files/TalPictureNameSearch.h"

#include "files/TalFileNames.h"
#include "files/TalPictureRelocation.h"
#include "framework/KWPathUtils.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace {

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

}  // namespace

CTalPictureNameSearch::CTalPictureNameSearch(const CString& documentPath)
    : m_folder(GetPathDirectory(documentPath) + L"\\"),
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

CString CTalPictureNameSearch::Name(const CString& text)
{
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
    const int own = LeadingBlanks(m_ownFolder);
    if ((most == 0 && own == 0) || separator <= 0)
        return trimmed;
    auto name = [&trimmed](int blanks) { return CString(L' ', blanks) + trimmed; };
    const std::wstring folder = LowerName(trimmed.Left(separator));
    const bool ownName = m_ownFolder.compare(size_t(own), std::wstring::npos, folder) == 0;
    // 1. Its own picture folder, named with the blanks its name begins with
    // (none for an ordinary report): a neighbour's never stands for it.
    if (ownName && own <= most && IsFolder(own, folder))
        return name(own);
    // 2. The writer's very layout (one line break, the name, the end tag's
    // TABs) naming a folder that begins with blanks.
    const int line = text[0] == L'\r' ? (text[1] == L'\n' ? 2 : 1) : text[0] == L'\n' ? 1 : 0;
    const int written = start - line;
    bool writers = line > 0 && written > 0 && written <= most && end < text.GetLength();
    for (int at = end; writers && at < text.GetLength(); ++at)
        writers = text[at] == L'\t';
    if (writers && IsFolder(written, folder))
        return name(written);
    // 3. The name with the fewest blanks whose folder is there: the trimmed
    // one wherever its folder is, else one a report that begins with blanks
    // was copied or renamed from without its folder.
    for (int blanks = 0; blanks <= most; ++blanks) {
        if (IsFolder(blanks, folder))
            return name(blanks);
    }
    // Its own picture folder where the text lost the blanks that begin it
    // (an editor that lays it out with TABs alone).
    if (ownName && own > most && IsFolder(own, folder))
        return name(own);
    // 4. Else the placeholder, named by the trimmed name.
    return trimmed;
}
