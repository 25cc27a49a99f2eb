/*
 * Collects the files of a folder, and optionally of its subfolders, whose extension a format list
 * names under the image or the template category. The list is the caller's when one is given.
 * Otherwise it is the raster library's own list, got through two exported functions and given back
 * to the library when the scan ends. ScanFolder picks the list, ScanOneFolder covers the folder
 * and each subfolder KWWalkSubfolders visits, and ScanFilesOf adds one path per listed match, so a
 * file can appear more than once.
 */
#include "framework/KWFolderFormatScan.h"

#include "framework/KWFolderScanner.h"
#include "framework/KWPathUtils.h"
#include "framework/KWRasterFunctions.h"
#include "framework/KWRasterLib.h"
#include "framework/QMFormatInfo.h"

#include <windows.h>

namespace {

// The library's own format list, released with the library's own function.
class CLibraryFormatList {
public:
    CLibraryFormatList()
    {
        HMODULE module = g_rasterLib.GetLibraryModule();
        if (!module)
            return;
        auto create = reinterpret_cast<KWCreateFormatListFn>(
            reinterpret_cast<void*>(::GetProcAddress(module, "CreateFormatList")));
        m_dispose = reinterpret_cast<KWDisposeFormatListFn>(
            reinterpret_cast<void*>(::GetProcAddress(module, "DisposeFormatList")));
        // Both exports must be found. Otherwise no list is made, Get gives null, and the scan adds
        // nothing.
        if (create && m_dispose)
            m_list = create();
    }
    ~CLibraryFormatList()
    {
        // Whenever a list was made, the dispose function was found too, so the list always goes
        // back to the library that allocated it.
        if (m_list)
            m_dispose(m_list);
    }
    CLibraryFormatList(const CLibraryFormatList&) = delete;
    CLibraryFormatList& operator=(const CLibraryFormatList&) = delete;

    const CQMFormatInfo* Get() const { return m_list; }

private:
    CQMFormatInfo* m_list = nullptr;
    KWDisposeFormatListFn m_dispose = nullptr;
};

// The files of one folder (not of its sub-folders) whose extension the category lists.
void ScanFilesOf(const CString& folder, std::vector<CString>& paths, uint32_t category,
                 const CQMFormatInfo* formats)
{
    WIN32_FIND_DATAW entry;
    // The folder ends in a backslash here, so this pattern lists every entry in it. Sub-folders
    // are skipped below, because ScanOneFolder reaches them itself.
    HANDLE find = ::FindFirstFileW(folder + L"*.*", &entry);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        const CString path = folder + entry.cFileName;
        // A path is added once per listed match. An extension listed twice in the category, even
        // under two formats of the same id, adds the path twice.
        for (int count = CountCategoryExtension(path, category, formats); count > 0; --count)
            paths.push_back(path);
    } while (::FindNextFileW(find, &entry));
    ::FindClose(find);
}

void ScanOneFolder(const CString& folder, std::vector<CString>& paths, bool recursive, uint32_t category,
                   const CQMFormatInfo* formats)
{
    ScanFilesOf(folder, paths, category, formats);
    if (recursive)
        KWWalkSubfolders(folder, [&](const CString& path, const CString&, int) {
            // The walk hands each subfolder with a trailing backslash, as ScanFilesOf needs; its
            // name and depth are not used.
            ScanFilesOf(path, paths, category, formats);
        });
}

void ScanFolder(const wchar_t* folder, std::vector<CString>& paths, bool recursive, uint32_t category,
                const CQMFormatInfo* formats)
{
    // A null or empty folder adds nothing and does not load the library's list.
    if (!folder || !*folder)
        return;
    if (formats) {
        ScanOneFolder(WithBackslash(folder), paths, recursive, category, formats);
        return;
    }
    CLibraryFormatList library;
    if (library.Get())
        ScanOneFolder(WithBackslash(folder), paths, recursive, category, library.Get());
}

}  // namespace

int CountCategoryExtension(const wchar_t* path, uint32_t category, const CQMFormatInfo* formats)
{
    if (!path)
        return 0;
    CString extension = GetPathExtension(path);
    if (extension.IsEmpty())
        return 0;
    extension.MakeLower();
    int count = 0;
    // Every format of the category counts, not only the first. Both sides are lower-cased, so
    // extensions that differ only in case match. A null list, a null path or a path without an
    // extension gives 0.
    for (const CQMFormatInfo* format = formats; format; format = format->GetNext()) {
        if (format->GetFormatId() != category)
            continue;
        for (const CQMExtensionInfo* ext = format->GetExtensions(); ext; ext = ext->GetNext()) {
            if (!ext->GetText())
                continue;
            CString listed(ext->GetText());
            listed.MakeLower();
            if (extension == listed)
                ++count;
        }
    }
    return count;
}

void ScanFolderForImages(const wchar_t* folder, std::vector<CString>& paths, bool recursive,
                         const CQMFormatInfo* formats)
{
    ScanFolder(folder, paths, recursive, kImageFileCategory, formats);
}

void ScanFolderForTemplates(const wchar_t* folder, std::vector<CString>& paths, bool recursive,
                            const CQMFormatInfo* formats)
{
    ScanFolder(folder, paths, recursive, kTemplateFileCategory, formats);
}

void AppendRasterLibraryFormats(CQMFormatInfo& list)
{
    // A deep copy of the library's whole chain, released by the library.
    CLibraryFormatList library;
    // Nothing is appended when the library's list cannot be had.
    if (library.Get())
        list.Append(*library.Get());
}
