/*
 * Lists the subfolders of a folder with the C runtime's find functions and walks a folder tree
 * depth first with them. It also names the local application data folder and the temporary folder.
 * Start sets the folder, and the first FindNext opens the search that later calls continue. Each
 * true result leaves the entry of one subfolder other than "." and "..".
 */
#include "framework/KWFolderScanner.h"

#include "framework/KWPathUtils.h"

#include <windows.h>
#include <shlobj.h>

#include <cwchar>

namespace {

// CSIDL_LOCAL_APPDATA with CSIDL_FLAG_CREATE.
constexpr int kLocalAppDataCreate = 0x801C;

bool IsDotsEntry(const wchar_t* name)
{
    return std::wcscmp(name, L".") == 0 || std::wcscmp(name, L"..") == 0;
}

}  // namespace

// A handle of -1 marks that no search is open.
CKWFolderScanner::CKWFolderScanner() : m_handle(-1), m_entry() {}

CKWFolderScanner::~CKWFolderScanner()
{
    Close();
}

void CKWFolderScanner::Close()
{
    if (m_handle != -1)
        ::_findclose(m_handle);
    // Reset so that a second Close does nothing and the next FindNext opens a new search.
    m_handle = -1;
}

void CKWFolderScanner::Start(const wchar_t* folder)
{
    // A scanner may be restarted; the old search must not leak.
    Close();
    m_folder = folder ? folder : L"";
    // An empty folder stays empty, so the search then runs in the current directory.
    if (!m_folder.IsEmpty() && m_folder[m_folder.GetLength() - 1] != L'\\')
        m_folder += L'\\';
}

bool CKWFolderScanner::FindNext()
{
    bool found;
    if (m_handle == -1) {
        CString pattern = m_folder + L"*.*";
        m_handle = ::_wfindfirst(pattern, &m_entry);
        if (m_handle == -1)
            return false;
        found = true;
    } else {
        found = ::_wfindnext(m_handle, &m_entry) == 0;
    }
    // The entry _wfindfirst gives is tested like every later one. Plain files and the dot entries
    // are passed over.
    for (; found; found = ::_wfindnext(m_handle, &m_entry) == 0) {
        if ((m_entry.attrib & _A_SUBDIR) && !IsDotsEntry(m_entry.name))
            return true;
    }
    return false;
}

namespace {

void WalkLevel(const CString& folder, int depth,
               const std::function<void(const CString& path, const CString& name, int depth)>& visit)
{
    // The given folder's own subfolders are depth 1, so nothing lying more than kMaxScanDepth
    // levels below it is visited.
    if (depth > kMaxScanDepth)
        return;
    CKWFolderScanner scanner;
    scanner.Start(folder);
    while (scanner.FindNext()) {
        const CString name = scanner.GetFilePath();
        const CString path = scanner.GetFolder() + name;
        // A junction or symbolic link may lead back up the tree.
        const DWORD attributes = ::GetFileAttributesW(path);
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        // Each subfolder is visited, with a trailing backslash, before its own subfolders are
        // walked.
        visit(path + L"\\", name, depth);
        WalkLevel(path, depth + 1, visit);
    }
}

}  // namespace

void KWWalkSubfolders(const wchar_t* folder,
                      const std::function<void(const CString& path, const CString& name, int depth)>& visit)
{
    if (folder && *folder)
        WalkLevel(folder, 1, visit);
}

CString GetAppDataFolder()
{
    wchar_t path[MAX_PATH] = {};
    // With the create flag the folder is made if it is missing. When it cannot be had, the
    // temporary folder is used instead.
    if (SUCCEEDED(::SHGetFolderPathW(nullptr, kLocalAppDataCreate, nullptr, 0, path)))
        return WithBackslash(path);
    return GetTempFolder();
}

CString GetTempFolder()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetEnvironmentVariableW(L"TEMP", path, MAX_PATH);
    // Zero means TEMP is not set, and a length of MAX_PATH or more means it does not fit. Both
    // give an empty string.
    return length > 0 && length < MAX_PATH ? WithBackslash(path) : CString();
}
