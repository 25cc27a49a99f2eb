// How the main window answers while a report window renews the thumbnails
// of many changed photographs, in the real program: OstraTallier.exe (beside
// this program) shows a section of 200, then 400, photographs of 1200 x 900
// (each a file of its own), all of them are replaced outside the program,
// and "Generate Report in PDF..." reads them: each read tells the views of
// the change, and the report window renews what it shows. Then the list is
// scrolled to its end a page at a time, each page shown as its files now
// are. Meanwhile a thread of this program sends the main window a message
// every few milliseconds and notes how long each answer takes.
//
// Printed, per section size: the main window's longest answer from the PDF
// in place until the list's last page shows the new photographs; the time
// the items in view took to show them; and the same run with the telling
// left out (its peer): the photographs replaced as well, but each file
// keeping its size and time of writing, which the program does not see, so
// the generation reads the new photographs and nothing is told; the list is
// scrolled the same way.
//
// Usage: renew_bench [folder [rounds]]
#include "bench/BenchPhotographs.h"
#include "bench/ElapsedSeconds.h"
#include "bench/MachineLoad.h"
#include "tests/editor/ListPictures.h"
#include "tests/editor/ProgramIds.h"
#include "tests/editor/ProgramInput.h"
#include "tests/editor/ProgramRun.h"
#include "tests/editor/RemoteMemory.h"
#include "tests/editor/SectionsReport.h"
#include "tests/editor/UserInput.h"

#include <commctrl.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

const int kCounts[] = {200, 400};
constexpr uint32_t kWidth = 1200, kHeight = 900;
// Photographs of each colour that differ in their pixels; the files repeat them.
constexpr int kBodies = 6;
// The pause between two messages to the main window.
constexpr DWORD kPingMs = 5;
// Time enough for a picture's thumbnail to come into the cache.
constexpr DWORD kWarmMsPerPicture = 40;

// The tints of the photographs: the first shown, then each round's.
enum Tint { kBlue, kRed, kGreen, kTints };

std::string TintedPixels(uint32_t seed, Tint tint)
{
    std::string rgb = testpictures::PhotoPixels(kWidth, kHeight, seed, 12);
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        const uint8_t grey = uint8_t((uint8_t(rgb[i]) + uint8_t(rgb[i + 1]) + uint8_t(rgb[i + 2])) / 9);
        for (int c = 0; c < 3; ++c)
            rgb[i + size_t(c)] = char(c == int(tint == kBlue ? 2 : tint == kRed ? 0 : 1) ? 200 + grey / 3 : grey);
    }
    return rgb;
}

// The channel that dominates a colour (the tint shown).
int Dominant(COLORREF c)
{
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    return r > g + 60 && r > b + 60 ? kRed : g > r + 60 && g > b + 60 ? kGreen : b > r + 60 && b > g + 60 ? kBlue : -1;
}

// Every file of the bench has the same size: a photograph, then a comment
// that names the file and the round, padded to the size.
class CPhotographs {
public:
    bool Make()
    {
        for (int tint = 0; tint < kTints; ++tint)
            for (int i = 0; i < kBodies; ++i) {
                m_bodies[tint].push_back(testpictures::EncodeJpeg(TintedPixels(uint32_t(i + 1), Tint(tint)), kWidth,
                                                                  kHeight, TJPF_RGB, 90));
                if (m_bodies[tint].back().size() < 4)
                    return false;
                m_size = std::max(m_size, m_bodies[tint].back().size() + 512);
            }
        return true;
    }
    // Photograph number index in the tint, as the round writes it.
    std::string File(int index, Tint tint, int round) const
    {
        const std::string& body = m_bodies[tint][size_t(index % kBodies)];
        std::string comment = "photograph " + std::to_string(index) + " round " + std::to_string(round);
        comment.resize(m_size - body.size() - 4, ' ');
        std::string segment = "\xFF\xFE";
        testpictures::Put16(segment, uint16_t(comment.size() + 2), true);
        return body.substr(0, 2) + segment + comment + body.substr(2);
    }

private:
    std::vector<std::string> m_bodies[kTints];
    size_t m_size = 0;
};

// The file written anew; seen: with a time of writing of its own, else
// with the one it had (same size), which the program does not see.
bool Replace(const std::wstring& path, const std::string& bytes, bool seen)
{
    FILETIME written = {};
    HANDLE old = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               0, nullptr);
    if (old == INVALID_HANDLE_VALUE || !::GetFileTime(old, nullptr, nullptr, &written))
        return false;
    ::CloseHandle(old);
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD put = 0;
    bool ok = ::WriteFile(file, bytes.data(), DWORD(bytes.size()), &put, nullptr) && put == bytes.size() &&
              ::SetEndOfFile(file);
    if (ok && !seen)
        ok = ::SetFileTime(file, nullptr, nullptr, &written) != FALSE;
    return ::CloseHandle(file) && ok;
}

// A thread that sends the window a message every few milliseconds and
// notes when each was sent and answered.
class CAnswers {
public:
    explicit CAnswers(HWND window) : m_window(window)
    {
        ::QueryPerformanceCounter(&m_start);
        m_thread = std::thread([this] {
            while (!m_stop) {
                const double sent = Seconds(m_start);
                DWORD_PTR result = 0;
                if (!::SendMessageTimeoutW(m_window, WM_NULL, 0, 0, SMTO_NORMAL, 120000, &result))
                    break;
                const double answered = Seconds(m_start);
                {
                    std::lock_guard<std::mutex> lock(m_lock);
                    m_answers.emplace_back(sent, answered);
                }
                ::Sleep(kPingMs);
            }
        });
    }
    ~CAnswers()
    {
        m_stop = true;
        m_thread.join();
    }
    double Now() const { return Seconds(m_start); }
    // The longest wait for an answer that came after from, counted from then at the earliest.
    double Longest(double from) const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        double longest = 0;
        for (const auto& answer : m_answers)
            if (answer.second >= from)
                longest = std::max(longest, answer.second - std::max(answer.first, from));
        return longest;
    }

private:
    HWND m_window;
    LARGE_INTEGER m_start;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_lock;
    std::vector<std::pair<double, double>> m_answers;
    std::thread m_thread;
};

// The icons of a list of the program, read through one buffer in its process.
class CIcons {
public:
    CIcons(HWND list, int count) : m_list(list), m_count(count), m_remote(list, sizeof(RECT)) {}
    RECT Of(int item)
    {
        ::SendMessageW(m_list, LVM_GETITEMRECT, WPARAM(item), m_remote.Put(RECT{LVIR_ICON, 0, 0, 0}));
        return m_remote.Get<RECT>();
    }
    // The items whose icons lie whole in view: the list lays them out row
    // after row, so the first one below the top is searched by halves.
    std::vector<int> WholeInView()
    {
        RECT client = {};
        ::GetClientRect(m_list, &client);
        int low = 0, high = m_count;
        while (low < high) {
            const int middle = (low + high) / 2;
            if (Of(middle).top < client.top)
                low = middle + 1;
            else
                high = middle;
        }
        std::vector<int> items;
        for (int i = low; i < m_count; ++i) {
            const RECT icon = Of(i);
            if (icon.bottom > client.bottom)
                break;
            if (icon.left >= client.left && icon.right <= client.right)
                items.push_back(i);
        }
        return items;
    }
    // True when every item whose icon lies whole in view shows the tint.
    bool ShowTint(Tint tint)
    {
        const std::vector<int> items = WholeInView();
        const test_support::Pixels pixels = test_support::Capture(m_list, false);
        for (int i : items) {
            const RECT icon = Of(i);
            const int x = (icon.left + icon.right) / 2, y = (icon.top + icon.bottom) / 2;
            if (x >= pixels.width || y >= pixels.height || Dominant(pixels.At(x, y)) != tint)
                return false;
        }
        return !items.empty();
    }
    bool LastInView()
    {
        const std::vector<int> items = WholeInView();
        return !items.empty() && items.back() == m_count - 1;
    }
    bool FirstInView()
    {
        const std::vector<int> items = WholeInView();
        return !items.empty() && items.front() == 0;
    }

private:
    HWND m_list;
    int m_count;
    edtest::CRemote m_remote;
};

struct Figures {
    double longest = -1;  // the main window's longest answer, in seconds
    double inView = -1;   // from the PDF in place to the items in view shown as the files are
};

// One generation after the photographs were replaced (seen or not), then the
// list scrolled to its end a page at a time and back to its top; -1 figures
// when something did not come.
Figures Generate(const edtest::CProgramRun& program, HWND list, int count, const std::wstring& pdf, Tint shown)
{
    Figures figures;
    CIcons icons(list, count);
    CAnswers answers(program.Main());
    program.PostCommand(edtest::kGeneratePdf);
    HWND save = program.WaitForDialogWith(edtest::kFileNameCombo);
    if (!save || !edtest::AnswerFileDialogByKeys(save, pdf) || !edtest::WaitFor([&] {
            return ::GetFileAttributesW(pdf.c_str()) != INVALID_FILE_ATTRIBUTES && !program.FindDialog();
        }))
        return figures;
    const double written = answers.Now();
    if (!edtest::WaitFor([&] { return icons.ShowTint(shown); }))
        return figures;
    figures.inView = answers.Now() - written;
    while (!icons.LastInView()) {
        const RECT before = icons.Of(0);
        ::PostMessageW(list, WM_VSCROLL, SB_PAGEDOWN, 0);
        if (!edtest::WaitFor([&] { return icons.Of(0).top != before.top; }) ||
            !edtest::WaitFor([&] { return icons.ShowTint(shown); }))
            return figures;
    }
    figures.longest = answers.Longest(written);
    ::PostMessageW(list, WM_VSCROLL, SB_TOP, 0);
    edtest::WaitFor([&] { return icons.FirstInView(); });
    return figures;
}

bool Measure(const std::wstring& folder, const CPhotographs& photographs, int count, int rounds)
{
    const std::wstring pictures = folder + L"renew" + std::to_wstring(count) + L"\\";
    ::CreateDirectoryW(pictures.c_str(), nullptr);
    std::vector<std::wstring> paths;
    for (int i = 0; i < count; ++i) {
        wchar_t name[32];
        std::swprintf(name, 32, L"P%05d.jpg", i + 1);
        paths.push_back(pictures + name);
        if (!WriteWhole(paths.back(), photographs.File(i, kBlue, 0))) {
            std::printf("cannot write %ls\n", paths.back().c_str());
            return false;
        }
    }
    const std::wstring report = pictures + L"Photographs.otd";
    if (!WriteWhole(report, edtest::SectionsReportXml({{L"Photographs", paths}}))) {
        std::printf("cannot write %ls\n", report.c_str());
        return false;
    }
    edtest::CProgramRun program;
    HWND tree = nullptr, list = nullptr;
    if (!edtest::StartOnReport(program, report) || !edtest::WaitFor([&] {
            HWND frame = program.ActiveFrame();
            tree = edtest::CProgramRun::FindById(frame, edtest::kTree);
            list = edtest::CProgramRun::PictureListOf(frame);
            return tree && list;
        })) {
        std::printf("the program did not show the report\n");
        return false;
    }
    ::ShowWindow(program.Main(), SW_MAXIMIZE);
    const std::vector<LPARAM> sections =
        edtest::TreeChildren(tree, ::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    if (sections.empty() || !edtest::ClickTreeItem(tree, reinterpret_cast<HTREEITEM>(sections[0])) ||
        !edtest::WaitFor([&] { return edtest::ListItemCount(list) == count && CIcons(list, count).ShowTint(kBlue); })) {
        std::printf("the section of %d photographs was not shown\n", count);
        return false;
    }
    // Every thumbnail read once (the loading thread's work done) before the first round.
    ::Sleep(DWORD(count) * kWarmMsPerPicture);
    std::vector<Figures> ours, peers;
    Tint shown = kBlue;
    for (int round = 0; round < rounds; ++round) {
        for (bool seen : {true, false}) {
            // Another tint than shown, which the list shows after when seen.
            const Tint tint = shown == kRed ? kGreen : kRed;
            for (int i = 0; i < count; ++i)
                if (!Replace(paths[size_t(i)], photographs.File(i, tint, 2 * round + (seen ? 1 : 2)), seen)) {
                    std::printf("cannot replace %ls\n", paths[size_t(i)].c_str());
                    return false;
                }
            if (seen)
                shown = tint;
            const std::wstring pdf =
                pictures + L"round" + std::to_wstring(round) + (seen ? L"-told" : L"-untold") + L".pdf";
            ::DeleteFileW(pdf.c_str());
            const Figures figures = Generate(program, list, count, pdf, shown);
            if (figures.longest < 0) {
                std::printf("the generation or the list's pages did not come\n");
                return false;
            }
            (seen ? ours : peers).push_back(figures);
        }
    }
    for (int round = 0; round < rounds; ++round)
        std::printf("  %3d photographs, round %d: longest answer %6.3f s (items in view renewed after %6.3f s); "
                    "the telling left out: %6.3f s\n",
                    count, round + 1, ours[size_t(round)].longest, ours[size_t(round)].inView,
                    peers[size_t(round)].longest);
    return program.CloseWithoutSaving();
}

}  // namespace

int main(int argc, char** argv)
{
    const std::wstring folder = FolderArgument(argc, argv, 1, [] {
        wchar_t temp[MAX_PATH];
        ::GetTempPathW(MAX_PATH, temp);
        return std::wstring(temp) + L"renew_bench\\";
    }());
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    std::printf("renewing changed photographs of %u x %u in %ls (load %s, %u processors)\n", kWidth, kHeight,
                folder.c_str(), MachineLoad().c_str(), Processors());
    CPhotographs photographs;
    if (!photographs.Make()) {
        std::printf("cannot make the photographs\n");
        return 1;
    }
    POINT kept = {};
    ::GetCursorPos(&kept);
    for (int count : kCounts)
        if (!Measure(folder, photographs, count, rounds))
            return 1;
    ::SetCursorPos(kept.x, kept.y);
    return 0;
}
