// Adding many camera photographs from the gallery to a section in the real
// program, by the user's hand: the busy cursor shows before the program reads
// any of them, the titles come while the pictures are still read, a progress
// window that takes no keys shows once the reading lasts more than a second,
// the busy cursor shows over it too, the program answers all the while, and
// one warning names the damaged file once every file is read.
#include "ListPictures.h"
#include "ProgramIds.h"
#include "ProgramRealInput.h"
#include "ProgramRun.h"
#include "RemoteMemory.h"
#include "UserInput.h"
#include "framework/KWPictureProblem.h"

#include "tests/framework/KWTestFiles.h"
#include "tests/support/TestJpegs.h"
#include "tests/support/WindowScreenshot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <commctrl.h>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

using edtest::CProgramRun;

namespace {

using edtest::kGalleryViewId;
constexpr int kAddImagesButton = 1117;
using edtest::kGalleryLeft;
// Photographs enough that reading them lasts seconds on any machine.
constexpr int kPhotographs = 200;

double Now()
{
    LARGE_INTEGER count, frequency;
    ::QueryPerformanceCounter(&count);
    ::QueryPerformanceFrequency(&frequency);
    return double(count.QuadPart) / double(frequency.QuadPart);
}

HCURSOR ForegroundCursor()
{
    CURSORINFO info = {};
    info.cbSize = sizeof info;
    return ::GetCursorInfo(&info) ? info.hCursor : nullptr;
}

// The cursor once the program has set one where the pointer rests: on a
// loaded machine the move reaches the program later.
HCURSOR CursorAtRest(const CProgramRun& program)
{
    HCURSOR cursor = nullptr;
    edtest::WaitFor([&] {
        ::SendMessageW(program.Main(), WM_NULL, 0, 0);
        return (cursor = ForegroundCursor()) != nullptr;
    });
    return cursor;
}

// Whether the contents of any of the files were read since Arm(): a file's
// last access, set far back, comes forward at the next read, as the file
// system notes a read while the last access lies before the file's last
// change (setting it is one). The moment a read comes is thus in order with
// the test's own looks. The time set is compared as the volume keeps it (read
// back once set: an ext4 volume of small inodes keeps whole seconds); a
// volume that notes no read at all (mounted noatime) tells nothing.
class CFileReads {
public:
    explicit CFileReads(const std::vector<std::wstring>& paths)
    {
        for (const std::wstring& path : paths)
            m_files.push_back({::CreateFileW(path.c_str(), GENERIC_READ | FILE_WRITE_ATTRIBUTES,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                             OPEN_EXISTING, 0, nullptr),
                               {}});
    }
    ~CFileReads()
    {
        for (const Watched& file : m_files)
            if (file.handle != INVALID_HANDLE_VALUE)
                ::CloseHandle(file.handle);
    }
    CFileReads(const CFileReads&) = delete;
    CFileReads& operator=(const CFileReads&) = delete;

    bool Arm()
    {
        for (Watched& file : m_files) {
            if (!::SetFileTime(file.handle, nullptr, &kLongAgo, nullptr) ||
                !::GetFileTime(file.handle, nullptr, &file.kept, nullptr))
                return false;
        }
        return !m_files.empty();
    }
    bool Seen() const
    {
        for (const Watched& file : m_files) {
            FILETIME access = {};
            if (::GetFileTime(file.handle, nullptr, &access, nullptr) && ::CompareFileTime(&access, &file.kept) != 0)
                return true;
        }
        return false;
    }
    // Whether the volume notes a read: the first file, armed and read by the
    // test, comes forward. Armed again after.
    bool VolumeNotesReads()
    {
        char byte = 0;
        DWORD got = 0;
        const LARGE_INTEGER start = {};
        const bool read = Arm() && ::SetFilePointerEx(m_files.front().handle, start, nullptr, FILE_BEGIN) &&
                          ::ReadFile(m_files.front().handle, &byte, 1, &got, nullptr) && got == 1;
        const bool noted = read && Seen();
        return Arm() && noted;
    }

private:
    struct Watched {
        HANDLE handle;
        FILETIME kept;  // the time set, as the volume keeps it
    };
    static constexpr FILETIME kLongAgo = {0x12345678, 0x01C00000};  // in the year 2000, with a fraction of a second
    std::vector<Watched> m_files;
};

// The program's progress window of the reading; null when none shows.
HWND ReadingProgress(const CProgramRun& program)
{
    HWND reading = program.FindDialog(L"Reading pictures...");
    return reading ? reading : program.FindDialog(L"Checking pictures...");
}

// One camera photograph under many names, and one file cut short, in the
// folder; the folder without its final backslash.
std::wstring WritePhotographs(CKWTestTempFolder& folder)
{
    const std::string photo = testpictures::EncodeJpeg(testpictures::PhotoPixels(4000, 3000, 5, 20), 4000, 3000);
    const std::wstring first = folder.Write(L"P0000.jpg", photo);
    for (int i = 1; i < kPhotographs; ++i) {
        wchar_t name[32];
        std::swprintf(name, 32, L"P%04d.jpg", i);
        const std::wstring path = folder.Path() + name;
        if (!::CreateHardLinkW(path.c_str(), first.c_str(), nullptr))
            ::CopyFileW(first.c_str(), path.c_str(), FALSE);
    }
    folder.Write(L"cut.jpg", photo.substr(0, photo.size() / 3));
    std::wstring path = folder.Path();
    path.pop_back();
    return path;
}

// The pointer over the progress window keeps the busy cursor: a look after
// each of a score of answers of the program, which handles the move among
// them. The other cursors seen, by look, as "look: handle".
std::string OtherCursorsOver(HWND progress, HCURSOR busy)
{
    RECT rect;
    ::GetWindowRect(progress, &rect);
    edtest::MouseAt({(rect.left + rect.right) / 2, rect.bottom - 6});
    std::string others;
    for (int look = 0; look < 20 && ::IsWindow(progress); ++look) {
        edtest::Answers(progress);
        const HCURSOR seen = ForegroundCursor();
        // Once the reading is done the window is gone, and so is the busy cursor.
        if (!::IsWindow(progress))
            break;
        if (seen != busy)
            others += std::to_string(look) + ": " + testing::PrintToString(static_cast<const void*>(seen)) + " ";
    }
    return others;
}

// The one warning at the end, which names the damaged file only, answered;
// then the cursor at rest over the panel is the arrow again.
void ExpectTheWarningThenTheArrow(const CProgramRun& program, const std::wstring& folder, POINT inPanel,
                                  HCURSOR rest)
{
    // Taken by its heading, not as any window beside the progress window.
    HWND warning = program.WaitForDialogSaying(kKWPictureProblemsHeading, 300000);
    ASSERT_NE(nullptr, warning) << program.Shows();
    const std::wstring text = CProgramRun::DialogText(warning);
    EXPECT_NE(std::wstring::npos, text.find(folder + L"\\cut.jpg is damaged.")) << testing::PrintToString(text);
    EXPECT_EQ(std::wstring::npos, text.find(L"P0001.jpg"));
    ::PostMessageW(warning, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(edtest::WaitFor([&] { return !program.FindDialog(); }));
    edtest::MouseAt(inPanel);
    EXPECT_TRUE(edtest::WaitFor([&] {
        ::SendMessageW(program.Main(), WM_NULL, 0, 0);
        return ForegroundCursor() == rest;
    })) << "the arrow again once the reading is done";
}

BOOL CALLBACK FindFileList(HWND window, LPARAM found)
{
    if (CProgramRun::ClassName(window) != L"SysListView32")
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

}  // namespace

TEST(ProgramAddPictures, TheBusyCursorAtOnceTheProgressWindowAfterASecondAndOneWarningAtTheEnd)
{
    CKWTestTempFolder folder(L"add");
    const std::wstring galleryFolder = WritePhotographs(folder);

    edtest::SetStartPrefs(3, L"", false);
    edtest::SetGalleryPrefs(kGalleryLeft, false, galleryFolder);
    CProgramRun program;
    ASSERT_TRUE(program.Start());
    HWND list = nullptr;
    ASSERT_TRUE(edtest::WaitFor([&] { return (list = program.ReportPictureList()) != nullptr; }));
    ::ShowWindow(program.Main(), SW_MAXIMIZE);
    ::SetForegroundWindow(program.Main());
    ASSERT_TRUE(edtest::WaitFor([&] { return ::GetForegroundWindow() == program.Main(); }));
    ASSERT_TRUE(program.AddGalleryFolder(galleryFolder));
    // The folder is read into the gallery once the chooser is gone.
    ASSERT_TRUE(edtest::WaitFor([&] { return !program.FindDialog(); }));
    ::SendMessageW(program.Main(), WM_NULL, 0, 0);

    // "Select All" from the thumbnails' context menu (its first item).
    HWND gallery = CProgramRun::FindById(program.GalleryBar(), kGalleryViewId);
    ASSERT_NE(nullptr, gallery);
    RECT galleryRect;
    ::GetWindowRect(gallery, &galleryRect);
    const POINT inGallery = {(galleryRect.left + galleryRect.right) / 2, galleryRect.bottom - 8};
    ASSERT_NE(nullptr, edtest::OpenContextMenu(program, gallery, inGallery)) << program.Shows();
    edtest::PressKeys({{VK_DOWN, true}, {VK_DOWN, false}, {VK_RETURN, true}, {VK_RETURN, false}});
    ASSERT_TRUE(edtest::WaitFor([&] { return !program.FindPopup(); }));

    // The pointer rests over the image panel, which shows its arrow there
    // (away from the middle of the screen, where the progress window shows).
    RECT listRect;
    ::GetWindowRect(list, &listRect);
    const POINT inPanel = {listRect.left + 40, listRect.bottom - 40};
    edtest::MouseAt(inPanel);
    const HCURSOR rest = CursorAtRest(program);
    ASSERT_NE(nullptr, rest);

    // View > Add Images To Document, by the keys. A thread looks at the
    // cursor over the panel and at the photographs' files (every photograph
    // is one file under many names, and the one cut short another) until a
    // look tells which came first: the command's busy cursor with no file
    // read yet after it, or a file read before an arrow. The command shows
    // no other cursor before its own: the wait cursor it holds while the
    // titles go in (the cursor of the reading in the background follows).
    // A look that finds both done already tells nothing: the watch was kept
    // from looking all the while between them.
    CFileReads reads({galleryFolder + L"\\P0000.jpg", galleryFolder + L"\\cut.jpg"});
    const bool notesReads = reads.VolumeNotesReads();
    if (!notesReads)
        std::printf("[ info ] the volume notes no read of a file (no access time): the busy cursor's order "
                    "with the first read is not told\n");
    ASSERT_NE(nullptr, edtest::OpenMenuByKeys(program, 'V')) << program.Shows();
    ASSERT_TRUE(reads.Arm());
    enum First { kNeither, kBusyCursor, kRead, kUntold };
    std::atomic<bool> watching{true};
    std::atomic<int> first{kNeither};
    std::thread watcher([&] {
        bool menuGone = false;
        while (watching && first == kNeither) {
            const bool readBefore = reads.Seen();
            menuGone = menuGone || !program.FindPopup();
            const HCURSOR cursor = ForegroundCursor();
            const bool busy = menuGone && cursor && cursor != rest;
            if (busy)
                first = !reads.Seen() ? kBusyCursor : readBefore ? kUntold : kNeither;
            else if (readBefore && cursor == rest)
                first = kRead;
        }
    });
    const double keyAt = Now();
    edtest::PressKeys({{'A', true}, {'A', false}});
    const bool decided = edtest::WaitFor([&] { return first != kNeither; }, 60000);
    watching = false;
    watcher.join();
    ASSERT_TRUE(decided) << "the cursor over the panel stayed the arrow";
    EXPECT_NE(kRead, first) << "a picture was read while the cursor over the panel was still the arrow";
    if (first == kUntold && notesReads)
        std::printf("[ info ] the busy cursor and the first read came between two looks\n");

    // Every title at once; then the progress window, the program answering
    // meanwhile and the main window keeping the keys.
    ASSERT_TRUE(edtest::WaitFor([&] { return edtest::ListItemCount(list) == kPhotographs + 1; }))
        << "the section lists " << edtest::ListItemCount(list) << " pictures;" << program.Shows();
    HWND progress = nullptr;
    ASSERT_TRUE(edtest::WaitFor([&] { return (progress = ReadingProgress(program)) != nullptr; }, 60000))
        << "no progress window while the pictures were read";
    EXPECT_GE(Now() - keyAt, 0.5) << "the progress window waits for about a second";
    EXPECT_EQ(program.Main(), ::GetForegroundWindow()) << "the progress window took the activation";
    // Its answer comes while the reading's window is there: a window gone
    // answers nothing.
    EXPECT_TRUE(edtest::Answers(progress)) << "the program answers while it reads";
    const HCURSOR busy = ForegroundCursor();
    EXPECT_NE(rest, busy) << "the busy cursor stays while the pictures are read";
    test_support::WriteWindowScreenshot(::GetDesktopWindow(), L"editor_add_pictures_progress");
    EXPECT_EQ("", OtherCursorsOver(progress, busy))
        << "another cursor than the busy one " << busy << " (the arrow " << rest
        << ") over the progress window while the pictures are read";
    edtest::MouseAt(inPanel);
    ExpectTheWarningThenTheArrow(program, galleryFolder, inPanel, rest);
    EXPECT_TRUE(program.CloseWithoutSaving());
}

// The same pictures added by the hand that clicks the panel's "Add Images"
// button, chooses them all in the file dialog and clicks its Open button:
// the busy cursor comes once the dialog is gone, stays over the panel and
// over the progress window until every picture is read and checked, and
// gives way to the arrow after the one warning.
TEST(ProgramAddPictures, AddedByTheClickOfTheFileDialogsOpenTheBusyCursorStaysUntilThePicturesAreIn)
{
    CKWTestTempFolder folder(L"adc");
    const std::wstring pictures = WritePhotographs(folder);
    edtest::SetStartPrefs(3, L"", false);
    edtest::SetPrefText(L"AddPicturePath", pictures);
    CProgramRun program;
    ASSERT_TRUE(program.Start());
    HWND panel = nullptr, list = nullptr;
    ASSERT_TRUE(edtest::WaitFor([&] {
        for (HWND frame : program.ReportFrames()) {
            panel = CProgramRun::SectionPanelOf(frame);
            list = CProgramRun::PictureListOf(frame);
        }
        return list != nullptr;
    }));
    ::ShowWindow(program.Main(), SW_MAXIMIZE);
    ::SetForegroundWindow(program.Main());
    ASSERT_TRUE(edtest::WaitFor([&] { return ::GetForegroundWindow() == program.Main(); }));
    edtest::PointerKept kept;
    // The panel makes its list before its buttons: the button is waited for
    // as what it is. The panel and the button where the program has laid
    // them out in the maximised window, not where they stood before.
    HWND add = CProgramRun::WaitForControl(panel, kAddImagesButton, L"Button");
    ASSERT_NE(nullptr, add) << "no Add Images button in the panel;" << program.Shows();
    RECT addRect, listRect;
    ASSERT_TRUE(edtest::SettledPlace(program, add, addRect));
    ASSERT_TRUE(edtest::SettledPlace(program, list, listRect));
    const POINT inPanel = {listRect.left + 40, listRect.bottom - 40};
    edtest::MouseAt(inPanel);
    const HCURSOR rest = CursorAtRest(program);
    ASSERT_NE(nullptr, rest);

    ASSERT_TRUE(edtest::SettledPlace(program, add, addRect));
    const POINT onAdd = edtest::CentreOf(addRect);
    ASSERT_TRUE(edtest::ReadyForClick(add, onAdd)) << program.ShowsAt(onAdd);
    edtest::ClickAt(onAdd);
    HWND dialog = program.WaitForFileDialog();
    ASSERT_NE(nullptr, dialog);
    HWND files = nullptr;
    ASSERT_TRUE(edtest::WaitFor([&] {
        ::EnumChildWindows(dialog, FindFileList, reinterpret_cast<LPARAM>(&files));
        return files && ::SendMessageW(files, LVM_GETITEMCOUNT, 0, 0) == kPhotographs + 1;
    }));
    {
        // Every file chosen, as Ctrl+A in the list does.
        edtest::CRemote remote(files, sizeof(LVITEMW));
        LVITEMW item = {};
        item.stateMask = LVIS_SELECTED;
        item.state = LVIS_SELECTED;
        ::SendMessageW(files, LVM_SETITEMSTATE, WPARAM(-1), remote.Put(item));
    }
    ASSERT_TRUE(edtest::WaitFor([&] { return ::SendMessageW(files, LVM_GETSELECTEDCOUNT, 0, 0) == kPhotographs + 1; }));
    RECT openRect;
    ::GetWindowRect(::GetDlgItem(dialog, IDOK), &openRect);
    edtest::ClickAt({(openRect.left + openRect.right) / 2, (openRect.top + openRect.bottom) / 2});
    ASSERT_TRUE(edtest::WaitFor([&] { return !::IsWindow(dialog); }));
    edtest::MouseAt(inPanel);
    ASSERT_TRUE(edtest::WaitFor([&] {
        ::SendMessageW(program.Main(), WM_NULL, 0, 0);
        return ForegroundCursor() != rest;
    })) << "the cursor over the panel stayed the arrow";
    const HCURSOR firstBusy = ForegroundCursor();

    ASSERT_TRUE(edtest::WaitFor([&] { return edtest::ListItemCount(list) == kPhotographs + 1; }));
    HWND progress = nullptr;
    ASSERT_TRUE(edtest::WaitFor([&] { return (progress = ReadingProgress(program)) != nullptr; }, 60000))
        << "no progress window while the pictures were read";
    const HCURSOR busy = ForegroundCursor();
    EXPECT_NE(rest, busy) << "the busy cursor stays while the pictures are read (first " << firstBusy << ")";
    EXPECT_EQ("", OtherCursorsOver(progress, busy))
        << "another cursor than the busy one " << busy << " (the arrow " << rest
        << ") over the progress window while the pictures are read";
    edtest::MouseAt(inPanel);
    ExpectTheWarningThenTheArrow(program, pictures, inPanel, rest);
    EXPECT_TRUE(program.CloseWithoutSaving());
}
