// Tests of the preferences in the registry, under a scratch key of this process.
#include "model/TalPrefs.h"

#include "framework/KWSystemInfo.h"

#include "tests/framework/ScratchRegistryKey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The template list under a scratch key instead of the program's own.
class CScratchPrefs : public CTalPrefs {
public:
    // The list key is kept as a CString so that GetTemplateListKey can return it unchanged on
    // every call. The tests pass a subkey of the scratch key, so SaveTemplateList and
    // LoadTemplateList only touch the scratch tree.
    explicit CScratchPrefs(const std::wstring& listKey) : m_listKey(listKey.c_str()) {}

protected:
    // Only the template-list methods read this key. The other preferences still use the path that
    // is given to Load and Save.
    CString GetTemplateListKey() const override { return m_listKey; }

private:
    CString m_listKey;
};

// Holds each folder passed to FakeScanner, in call order. It is global because the scanner is a
// plain function pointer with no context, so the test clears it before installing the scanner.
std::vector<CString> g_scannedFolders;

// Stands in for the template folder scan. For "C:\T\" it records the folder and appends
// "C:\T\found.otn", so the result shows both that the scan ran and which folder it got.
void FakeScanner(const wchar_t* folder, std::vector<CString>& paths)
{
    g_scannedFolders.push_back(folder);
    paths.push_back(CString(folder) + L"found.otn");
}

std::wstring Text(const CString& s)
{
    // Builds the wide string from the pointer and GetLength, which gives gtest a value it can
    // compare and print.
    return std::wstring(s.GetString(), static_cast<size_t>(s.GetLength()));
}

// Every field, as one comparable record.
std::vector<std::wstring> PrefFields(const CTalPrefs& p)
{
    // Filled by GetGalleryRect on the next line, before any of them is read.
    int32_t l, t, r, b;
    p.GetGalleryRect(l, t, r, b);
    // Every numeric or bool getter is widened to long long so one to_wstring overload serves all
    // of them. A bool becomes "1" or "0".
    auto n = [](long long v) { return std::to_wstring(v); };
    // The order is relied on elsewhere: index 3 is the add-picture path, which the round-trip test
    // overwrites in its expected record.
    return {n(p.GetShowExportDialog()), n(p.GetShowAllWatermarks()), Text(p.GetAddFolderPath()),
            Text(p.GetAddPicturePath()), Text(p.GetWatermarkPicturePath()), Text(p.GetDefaultFile()),
            Text(p.GetLastFile()), n(p.GetImageCache()), n(p.GetStartUpMode()), n(p.GetDefExportFormat()),
            n(p.GetWysiwygFonts()), Text(p.GetTemplatesFolder()), Text(p.GetDefaultTemplatesFolder()),
            n(l), n(t), n(r), n(b), n(p.GetGalleryDockSide()), n(p.GetGalleryFloating())};
}

}  // namespace

TEST(CTalPrefs, DefaultsStayWhenNothingIsStored)
{
    CScratchRegistryKey scratch;
    // No Load has run yet, so the first comparison sees the constructor's values.
    CTalPrefs prefs;
    // The templates folder defaults to a folder under the module's own directory, so it is
    // computed at run time. Both the templates folder and the default templates folder are
    // expected to equal it.
    const std::wstring folder = Text(GetModuleDirectory() + L"Templates\\");
    // In PrefFields order: image cache 32768, export format 128, and a gallery rectangle of 20,
    // 40, 200, 240.
    const std::vector<std::wstring> defaults = {L"1", L"0", L"", L"", L"", L"Templates\\default.otn", L"",
                                                L"32768", L"0", L"128", L"1", folder, folder,
                                                L"20", L"40", L"200", L"240", L"0", L"0"};
    EXPECT_EQ(defaults, PrefFields(prefs));
    prefs.Load(scratch.Path().c_str());
    EXPECT_EQ(defaults, PrefFields(prefs)) << "a missing key changes nothing";

    // An existing key without values changes nothing either.
    ASSERT_TRUE(scratch.SetDword(scratch.Path(), L"Unrelated", 1));
    prefs.Load(scratch.Path().c_str());
    EXPECT_EQ(defaults, PrefFields(prefs));
}

TEST(CTalPrefs, SaveAndLoadRoundTrip)
{
    CScratchRegistryKey scratch;
    CTalPrefs saved;
    // Every field gets a value other than its default, so a field that Save or Load drops shows up
    // in the comparison.
    saved.SetShowExportDialog(false);
    saved.SetShowAllWatermarks(true);
    saved.SetAddFolderPath(L"C:\\Folders\\");
    saved.SetAddPicturePath(L"C:\\Pictures\\");
    saved.SetWatermarkPicturePath(L"C:\\Watermarks\\");
    saved.SetDefaultFile(L"C:\\T\\report.otn");
    saved.SetLastFile(L"C:\\Docs\\last.otd");
    saved.SetImageCache(65536);
    saved.SetStartUpMode(3);
    saved.SetDefExportFormat(64);
    saved.SetWysiwygFonts(false);
    saved.SetGalleryRect(-5, 6, 700, 800);
    saved.SetGalleryDockSide(2);
    saved.SetGalleryFloating(true);
    saved.Save(scratch.Path().c_str());

    const std::wstring& key = scratch.Path();
    EXPECT_EQ(77u, scratch.GetDword(key, L"UsingTempl"));
    EXPECT_EQ(65536u, scratch.GetDword(key, L"ImageCache"));
    EXPECT_EQ(0u, scratch.GetDword(key, L"ShowExpDlg"));
    EXPECT_EQ(1u, scratch.GetDword(key, L"ShowAllWatermarks"));
    // The negative left edge is stored as the DWORD bit pattern of -5, that is 0xFFFFFFFB.
    EXPECT_EQ(static_cast<DWORD>(-5), scratch.GetDword(key, L"PictureCollectionLeft"));
    EXPECT_EQ(64u, scratch.GetDword(key, L"DefExportFormat"));
    DWORD type = 0;
    std::wstring bytes;
    ASSERT_TRUE(scratch.Get(key, L"TemplFileName", type, bytes));
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
    EXPECT_EQ(std::wstring(L"Custom string pref", 19), bytes) << "the text and its terminating zero";
    ASSERT_TRUE(scratch.Get(key, L"AddPicturePath", type, bytes));
    EXPECT_EQ(std::wstring(L"C:\\Watermarks\\", 15), bytes) << "the second write stays";

    CTalPrefs loaded;
    loaded.Load(key.c_str());
    // The expected record is built from the saved object's own getters, so only the field that the
    // registry merges differs.
    std::vector<std::wstring> expected = PrefFields(saved);
    expected[3] = L"C:\\Watermarks\\";  // both picture folders load the one stored value
    EXPECT_EQ(expected, PrefFields(loaded));
}

TEST(CTalPrefs, LoadTakesEachValueThatCanBeRead)
{
    CScratchRegistryKey scratch;
    const std::wstring& key = scratch.Path();
    struct Case {
        // The raw DWORD written to ImageCache.
        DWORD stored;
        // The cache value that Load is expected to produce from it.
        int32_t cache;
    };
    // The image cache is clamped: 1 MB to 2 GB.
    const Case caches[] = {{65536, 65536}, {0, 1024}, {static_cast<DWORD>(-5), 1024}, {1023, 1024},
                           {0x7FFFFFFF, 2 * 1024 * 1024}, {2 * 1024 * 1024, 2 * 1024 * 1024}};
    for (const Case& c : caches) {
        ASSERT_TRUE(scratch.SetDword(key, L"ImageCache", c.stored));
        // A fresh object for each case starts at the default 32768, so a value that was not taken
        // cannot carry over from the previous case.
        CTalPrefs prefs;
        prefs.Load(key.c_str());
        // Worked cases: 0 and 1023 rise to 1024, and 0x7FFFFFFF falls to 2097152. The stored bits
        // of -5 also give 1024, which means the value is read as a negative signed number rather
        // than as a huge one.
        EXPECT_EQ(c.cache, prefs.GetImageCache()) << c.stored;
    }

    // Any non-zero DWORD, here 5, reads as true.
    ASSERT_TRUE(scratch.SetDword(key, L"ShowExpDlg", 5));
    ASSERT_TRUE(scratch.SetDword(key, L"UseWYSIWYGFonts", 0));
    // A string is stored where a number is expected, so the default of 128 must survive the load.
    ASSERT_TRUE(scratch.SetString(key, L"DefExportFormat", L"not a number"));
    ASSERT_TRUE(scratch.SetString(key, L"LastFile", L"C:\\a.otd"));
    CTalPrefs prefs;
    prefs.Load(key.c_str());
    EXPECT_TRUE(prefs.GetShowExportDialog()) << "non-zero is true";
    EXPECT_FALSE(prefs.GetWysiwygFonts());
    EXPECT_EQ(128, prefs.GetDefExportFormat()) << "a value that does not fit is not taken";
    EXPECT_STREQ(L"C:\\a.otd", prefs.GetLastFile());
}

TEST(CTalPrefs, LongStringsAreReadTerminatedOrNotAtAll)
{
    CScratchRegistryKey scratch;
    const std::wstring& key = scratch.Path();
    // Strings stored without a terminating zero: a shorter one reads as
    // terminated text; one that would fill the whole block is not taken.
    const std::wstring fits(4000, L'a');
    const std::wstring fills(4096, L'b');
    // Byte counts are the character count times two for wchar_t, and no terminating zero is
    // written: 4000 characters are 8000 bytes.
    ASSERT_TRUE(scratch.SetBytes(key, L"DefaultFile", REG_SZ, fits.data(), 4000 * 2));
    ASSERT_TRUE(scratch.SetBytes(key, L"LastFile", REG_SZ, fills.data(), 4096 * 2));
    CTalPrefs prefs;
    // Set before Load, so that a stored value which is refused leaves "kept" visible.
    prefs.SetLastFile(L"kept");
    prefs.Load(key.c_str());
    EXPECT_EQ(fits, Text(prefs.GetDefaultFile()));
    EXPECT_STREQ(L"kept", prefs.GetLastFile());
}

TEST(CTalPrefs, TemplateListIsStoredRelativeToTheTemplatesFolder)
{
    CScratchRegistryKey scratch;
    const std::wstring listKey = scratch.Sub(L"OTN_Templates\\");
    CScratchPrefs prefs(listKey);
    prefs.SetDefaultTemplatesFolder(L"C:\\Program\\Templates\\");
    // The first path differs from the templates folder only in letter case and is still expected
    // to become relative. The path on another drive stays absolute.
    const std::vector<CString> paths = {L"c:\\PROGRAM\\templates\\Sub\\Report.otn", L"D:\\Elsewhere\\Other.otn",
                                        L"C:\\Program\\Templates\\plain.otn"};
    // A value beyond the new list's length, used to show that SaveTemplateList rebuilds the key
    // instead of overwriting entries.
    ASSERT_TRUE(scratch.SetString(listKey, L"OTN5", L"stale"));
    prefs.SaveTemplateList(paths);

    const wchar_t* stored[] = {L"Sub\\Report.otn", L"D:\\Elsewhere\\Other.otn", L"plain.otn"};
    for (int i = 0; i < 3; ++i) {
        DWORD type = 0;
        std::wstring bytes;
        std::wstring name = L"OTN" + std::to_wstring(i);
        ASSERT_TRUE(scratch.Get(listKey, name.c_str(), type, bytes)) << i;
        EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
        // The stored bytes include the terminating zero.
        EXPECT_EQ(std::wstring(stored[i]) + L'\0', bytes) << i;
    }
    EXPECT_FALSE(scratch.Exists(listKey, L"OTN5")) << "the key is made anew";

    // Starting with an entry shows that LoadTemplateList replaces the vector's contents rather
    // than appending to them.
    std::vector<CString> loaded = {L"to be replaced"};
    prefs.LoadTemplateList(loaded);
    ASSERT_EQ(3u, loaded.size());
    for (int i = 0; i < 3; ++i)
        EXPECT_STREQ(stored[i], loaded[static_cast<size_t>(i)]) << "as stored";
}

TEST(CTalPrefs, TemplateListStopsAtTheFirstMissingNumber)
{
    CScratchRegistryKey scratch;
    const std::wstring listKey = scratch.Sub(L"OTN_Templates\\");
    // The numbering has a gap at OTN3, so c.otn under OTN4 is never reached. The empty OTN1 is
    // skipped, but the read still goes on to OTN2.
    ASSERT_TRUE(scratch.SetString(listKey, L"OTN0", L"a.otn"));
    ASSERT_TRUE(scratch.SetString(listKey, L"OTN1", L""));
    ASSERT_TRUE(scratch.SetString(listKey, L"OTN2", L"b.otn"));
    ASSERT_TRUE(scratch.SetString(listKey, L"OTN4", L"c.otn"));
    CScratchPrefs prefs(listKey);
    std::vector<CString> loaded;
    prefs.LoadTemplateList(loaded);
    EXPECT_EQ((std::vector<CString>{L"a.otn", L"b.otn"}), loaded) << "empty values are skipped";
}

TEST(CTalPrefs, AnEmptyListIsFilledByTheFolderScan)
{
    CScratchRegistryKey scratch;
    // Nothing is stored under this list key, so the list that is read is empty.
    CScratchPrefs prefs(scratch.Sub(L"OTN_Templates\\"));
    prefs.SetDefaultTemplatesFolder(L"C:\\T\\");
    std::vector<CString> loaded;
    prefs.LoadTemplateList(loaded);
    EXPECT_TRUE(loaded.empty()) << "no scanner installed";

    g_scannedFolders.clear();
    // The scanner is static and shared by every CTalPrefs, so it is reset to nullptr right after
    // use to keep it away from later tests.
    CTalPrefs::SetTemplateScanner(&FakeScanner);
    prefs.LoadTemplateList(loaded);
    CTalPrefs::SetTemplateScanner(nullptr);
    EXPECT_EQ((std::vector<CString>{L"C:\\T\\found.otn"}), loaded);
    EXPECT_EQ((std::vector<CString>{L"C:\\T\\"}), g_scannedFolders);
}

TEST(CTalPrefs, TheOpenImageFolderStartsAsTheTemplatesFolderAndThenFollowsTheDialog)
{
    CTalPrefs prefs;
    prefs.SetDefaultTemplatesFolder(L"C:\\App\\Templates\\");
    EXPECT_EQ(CString(L"C:\\App\\Templates\\"), prefs.GetOpenImageFolder());
    // The path is given without a trailing backslash and comes back exactly as set.
    prefs.SetAddPicturePath(L"D:\\Photos");
    EXPECT_EQ(CString(L"D:\\Photos"), prefs.GetOpenImageFolder());
}
