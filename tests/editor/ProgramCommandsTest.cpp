// The real program's commands, sent to its main window as the menus send them.
#include "ListPictures.h"
#include "ProgramIds.h"
#include "ProgramPreview.h"
#include "ProgramRealInput.h"
#include "ProgramRun.h"
#include "SectionsReport.h"
#include "SentAside.h"
#include "UserInput.h"
#include "framework/KWPictureProblem.h"

#include "tests/framework/KWTestFiles.h"
#include "tests/support/TestJpegs.h"
#include "tests/support/KeepForReaders.h"
#include "tests/support/RegistryValues.h"
#include "tests/support/WindowPixels.h"
#include "tests/support/WindowScreenshot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using edtest::CProgramRun;

namespace {

using edtest::kAddImage;
using edtest::kCloseAll;
using edtest::kFileClose;
using edtest::kGeneratePdf;
using edtest::kNewReport;
using edtest::kViewId;
using edtest::kTree;
// The export options' "Images in grayscale by default".
using edtest::kGrayscaleOption;

bool TreeShown(HWND frame)
{
    HWND tree = CProgramRun::FindById(frame, kTree);
    return tree && ::IsWindowVisible(tree);
}

using edtest::CSentAside;

// A question of the program (a box with No) other than the one given; null when none.
HWND OtherQuestion(const CProgramRun& program, HWND shown)
{
    return program.FindDialogWhere([&](HWND dialog) { return dialog != shown && ::GetDlgItem(dialog, IDNO); });
}

// A close of the window sent while the program waits on the user in the
// step that shows: answered at once, and no other question comes; the
// step's window still shows.
::testing::AssertionResult CloseRefusedWhile(CProgramRun& program, HWND window, HWND showing)
{
    CSentAside close(window, WM_CLOSE);
    HWND other = nullptr;
    edtest::WaitFor([&] {
        return close.Answered() || (other = OtherQuestion(program, showing)) != nullptr || program.WaitForExit(0);
    });
    // Whatever the close would have started has shown by the next answer.
    if (!other && edtest::Answers(program.Main()))
        other = OtherQuestion(program, showing);
    if (close.Answered() && !other && ::IsWindow(showing) && CProgramRun::IsShown(showing))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "a close during \"" << testing::PrintToString(CProgramRun::DialogText(showing)) << "\": "
           << (close.Answered() ? "answered" : "not answered")
           << (other ? ", then " + testing::PrintToString(CProgramRun::DialogText(other)) : std::string())
           << "; the program shows" << testing::PrintToString(program.Shows());
}

// The program's question about saving the report, once it shows; null when none comes.
HWND WaitForQuestion(const CProgramRun& program, const std::wstring& report)
{
    HWND question = nullptr;
    edtest::WaitFor([&] { return (question = program.FindDialogWith(IDNO)) != nullptr; });
    EXPECT_EQ(L"Save changes to " + report + L"?", question ? CProgramRun::DialogText(question) : L"")
        << program.Shows();
    return question;
}

// When the file was last written; zero when it is not there.
FILETIME LastWritten(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    ::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

// The answer given to a question or box, once it has gone.
bool Dismiss(HWND dialog, int answer)
{
    ::PostMessageW(dialog, WM_COMMAND, answer, 0);
    return edtest::WaitFor([&] { return !::IsWindow(dialog) || !CProgramRun::IsShown(dialog); });
}

// A program showing one empty report.
class ProgramCommands : public testing::Test {
protected:
    void SetUp() override
    {
        edtest::SetStartPrefs(3, L"");
        ASSERT_TRUE(program.Start());
        ASSERT_TRUE(edtest::WaitFor([&] { return program.ReportFrames().size() == 1; }));
    }
    CProgramRun program;
};

}  // namespace

TEST_F(ProgramCommands, SectionTreeToggleIsSharedByAllReportsAndToolBarsToggle)
{
    HWND first = program.ActiveFrame();
    program.Command(32794);
    EXPECT_FALSE(TreeShown(first));
    program.Command(57600);
    HWND second = program.ActiveFrame();
    ASSERT_NE(first, second);
    // The next use shows the tree of the report it reaches; the one after hides it.
    program.Command(32794);
    EXPECT_TRUE(TreeShown(second));
    EXPECT_FALSE(TreeShown(first));
    program.Command(32794);
    EXPECT_FALSE(TreeShown(second));

    HWND mainBar = CProgramRun::FindById(program.Main(), 59952);
    ASSERT_NE(nullptr, mainBar);
    program.Command(32787);
    EXPECT_FALSE(::IsWindowVisible(mainBar));
    program.Command(32787);
    EXPECT_TRUE(::IsWindowVisible(mainBar));
}

TEST_F(ProgramCommands, GeneratePdfAsksItsOptionsThenWritesTheFileChosenInItsDialog)
{
    CKWTestTempFolder folder(L"edp");
    const std::wstring path = folder.Path() + L"Report.pdf";
    // Cancelled options stop the generation; accepted ones let it go on.
    for (int answer : {IDCANCEL, IDOK}) {
        program.PostCommand(32837);
        HWND dialog = program.WaitForFileDialog();
        ASSERT_NE(nullptr, dialog);
        CProgramRun::AnswerFileDialog(dialog, path);
        HWND options = program.WaitForDialogWith(kGrayscaleOption);
        ASSERT_NE(nullptr, options) << answer;
        EXPECT_EQ(L"Report Properties", CProgramRun::Text(options));
        if (answer == IDCANCEL)
            test_support::WriteWindowScreenshot(options, L"editor_export_properties");
        ::PostMessageW(options, WM_COMMAND, answer, 0);
        ASSERT_TRUE(edtest::WaitFor([&] { return !program.FindDialog(); })) << answer;
        if (answer == IDCANCEL) {
            // Answered once the command has returned.
            ::SendMessageW(program.Main(), WM_NULL, 0, 0);
            EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(path.c_str()));
        }
    }
    ASSERT_TRUE(edtest::WaitFor([&] {
        const std::string bytes = ReadFileBytes(path);
        return bytes.size() > 8 && bytes.find("%%EOF") != std::string::npos && !program.FindDialog();
    }));
    EXPECT_EQ(0u, ReadFileBytes(path).rfind("%PDF-1.3", 0));
    KeepForReaders("OT_PDF_CHECK_DIR", path, L"editor_generated.pdf");
}

TEST_F(ProgramCommands, PrintPreviewTakesTheReportWindowAndClosingLeavesIt)
{
    HWND frame = program.ActiveFrame();
    HWND view = CProgramRun::FindById(frame, kViewId);
    ASSERT_NE(nullptr, view);
    // Posted, so that a message box the preview might raise fails the test
    // with its text instead of holding the test in a send.
    program.PostCommand(57609);
    if (!edtest::WaitFor([&] { return !::IsWindowVisible(view); })) {
        // What the screen showed instead, for the one who reads the failure.
        test_support::WriteWindowScreenshot(::GetDesktopWindow(), L"editor_print_preview_not_shown");
        FAIL() << "the preview did not show: " << CProgramRun::DialogText(program.FindDialog());
    }
    test_support::WriteWindowScreenshot(program.Main(), L"editor_print_preview");
    // Closing the main window leaves the preview first.
    ::PostMessageW(program.Main(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(edtest::WaitFor([&] { return ::IsWindowVisible(view) != FALSE; }));
    EXPECT_TRUE(::IsWindow(program.Main()));
}

// A close asked for again while the first one's save question shows (by
// another program, the taskbar or the session's end) is that same close:
// each report is asked about once, and the program ends without a fault.
TEST_F(ProgramCommands, ACloseAskedAgainDuringTheSaveQuestionIsTheSameClose)
{
    program.Command(57600);
    ASSERT_EQ(2u, program.ReportFrames().size());
    ::PostMessageW(program.Main(), WM_CLOSE, 0, 0);
    HWND question = program.WaitForDialogWith(IDNO);
    ASSERT_NE(nullptr, question) << program.Shows();
    ::PostMessageW(program.Main(), WM_CLOSE, 0, 0);
    std::vector<std::wstring> asked;
    while (question) {
        asked.push_back(CProgramRun::DialogText(question));
        ::PostMessageW(question, WM_COMMAND, IDNO, 0);
        ASSERT_TRUE(edtest::WaitFor([&] { return !::IsWindow(question); }));
        question = nullptr;
        ASSERT_TRUE(edtest::WaitFor(
            [&] { return program.WaitForExit(0) || (question = program.FindDialogWith(IDNO)) != nullptr; }));
    }
    EXPECT_EQ(std::vector<std::wstring>({L"Save changes to Report1?", L"Save changes to Report2?"}), asked);
    DWORD code = 0;
    ASSERT_TRUE(program.WaitForExit(0, &code));
    EXPECT_LT(code, 0xC0000000u) << "the program ended on exception 0x" << std::hex << code;
}

TEST_F(ProgramCommands, AboutShowsTheCreditsScrollingAndTheLinks)
{
    const int credits = 394;
    program.PostCommand(57664);
    // The box by its credits: another dialog of the program's may show first.
    HWND about = program.WaitForDialogWith(credits);
    ASSERT_NE(nullptr, about) << program.Shows();
    for (int link : {395, 396}) {
        HWND item = ::GetDlgItem(about, link);
        EXPECT_TRUE(item && ::IsWindowVisible(item)) << link;
        EXPECT_TRUE(::GetWindowLongW(item, GWL_STYLE) & SS_NOTIFY) << "a link takes clicks";
    }
    EXPECT_NE(std::wstring::npos, CProgramRun::DialogText(about).find(L"Version "));
    // The credits start moving after a few seconds.
    HWND creditsItem = ::GetDlgItem(about, credits);
    const test_support::Pixels first = test_support::Capture(creditsItem, false);
    EXPECT_TRUE(edtest::WaitFor([&] { return !(test_support::Capture(creditsItem, false) == first); }));
    EXPECT_TRUE(test_support::WriteWindowScreenshot(about, L"editor_about_box"));
    // The hidden spot: 9 pixels around (69, 30). A click beside it returns at
    // once (the team dialog is modal); one inside opens the team's picture.
    DWORD_PTR answer = 0;
    ASSERT_TRUE(::SendMessageTimeoutW(about, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(69, 20), SMTO_NORMAL,
                                      edtest::StretchedByLoad(60000), &answer));
    EXPECT_EQ(about, program.FindDialog());
    ::PostMessageW(about, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(69, 21));
    HWND team = nullptr;
    ASSERT_TRUE(edtest::WaitFor([&] { return (team = program.FindDialogCalled(L"Our Team")) != nullptr; }))
        << program.Shows();
    RECT client;
    ::GetClientRect(team, &client);
    EXPECT_EQ(241, client.right);
    EXPECT_EQ(161, client.bottom);
    EXPECT_TRUE(test_support::WriteWindowScreenshot(team, L"editor_team_dialog"));
    ::PostMessageW(team, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(edtest::WaitFor([&] { return program.FindDialog() == about; }));
    ::PostMessageW(about, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(edtest::WaitFor([&] { return !program.FindDialog(); }));
}

// The gallery in the real program: "Add Folder" fills it, and the side it is
// docked at is stored when the program closes.
TEST(ProgramGallery, AddFolderFillsTheGalleryAndClosingStoresItsDockSide)
{
    CKWTestTempFolder folder(L"edg");
    const std::string pixels = testpictures::PhotoPixels(120, 90, 3);
    WriteFileBytes(folder.Path() + L"one.jpg", testpictures::EncodeJpeg(pixels, 120, 90));
    edtest::SetStartPrefs(3, L"");
    const DWORD right = 59421;
    const std::wstring path = folder.Path().substr(0, folder.Path().size() - 1);
    edtest::SetGalleryPrefs(right, false, path);
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Kestrel Works\\OstraTallier\\", 0,
                                             KEY_ALL_ACCESS, &key));
    CProgramRun program;
    ASSERT_TRUE(program.Start());
    // The chooser starts at the folder last added, which the test set.
    ASSERT_TRUE(program.AddGalleryFolder(path));
    // The gallery is a library pane.
    EXPECT_EQ(0u, CProgramRun::ClassName(program.GalleryBar()).rfind(L"QMX", 0))
        << CProgramRun::ClassName(program.GalleryBar()).c_str();
    test_support::WriteWindowScreenshot(program.Main(), L"editor_gallery");
    // F4 hides the gallery and shows it again.
    HWND bar = program.GalleryBar();
    ::SetForegroundWindow(program.Main());
    ASSERT_TRUE(edtest::ReadyForKeys(program)) << program.Shows();
    for (bool shown : {false, true}) {
        edtest::PressKeys({{VK_F4, true}, {VK_F4, false}});
        EXPECT_TRUE(edtest::WaitFor([&] { return (::IsWindowVisible(bar) != FALSE) == shown; })) << shown;
    }
    // Read at the start: what is there after the close, the close wrote.
    ::RegDeleteValueW(key, L"PictureCollectionDockSide");
    ::PostMessageW(program.Main(), WM_CLOSE, 0, 0);
    // A save question is answered No.
    ASSERT_TRUE(edtest::WaitFor([&] {
        if (HWND question = program.FindDialog())
            ::PostMessageW(question, WM_COMMAND, IDNO, 0);
        return program.WaitForExit(100);
    }));
    DWORD side = 0;
    DWORD size = sizeof side;
    EXPECT_EQ(ERROR_SUCCESS, ::RegQueryValueExW(key, L"PictureCollectionDockSide", nullptr, nullptr,
                                                reinterpret_cast<BYTE*>(&side), &size));
    EXPECT_EQ(right, side);
    ::RegCloseKey(key);
}

namespace {

// Where the program waits on the user when another program closes it or a
// report window.
enum class Waiting {
    kAddingWarning,      // the warning about pictures just added
    kGeneration,         // the PDF's file dialog, its options and the picture warning
    kWindowQuestion,     // a report window's save question (Ctrl+F4)
    kFileCloseQuestion,  // File > Close's question
    kProgramQuestion,    // the program's question; a report window is closed meanwhile
    kCloseAllQuestions,  // Close All's questions, one for each report
};

struct WaitingRow {
    Waiting waiting;
    const char* name;
};

void PrintTo(const WaitingRow& row, std::ostream* out) { *out << row.name; }

class ProgramCloseWhileWaiting : public testing::TestWithParam<WaitingRow> {};

}  // namespace

// A close of the program or of a report asked for while another close or
// command waits on the user is refused: the step goes on with what it
// works on, each report is asked about once, and a later close works.
TEST_P(ProgramCloseWhileWaiting, IsRefusedAndTheStepGoesOn)
{
    const Waiting waiting = GetParam().waiting;
    CKWTestTempFolder folder(L"clw");
    const std::string sound = testpictures::EncodeJpeg(testpictures::PhotoPixels(120, 90, 3), 120, 90);
    ASSERT_TRUE(WriteFileBytes(folder.Path() + L"sound.jpg", sound));
    ASSERT_TRUE(WriteFileBytes(folder.Path() + L"truncated.jpg", sound.substr(0, sound.size() / 2)));
    edtest::SetStartPrefs(3, L"");
    edtest::SetPrefText(L"AddPicturePath", folder.Path());
    CProgramRun program;
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(edtest::WaitFor([&] { return program.ReportFrames().size() == 1; }));
    HWND main = program.Main();

    if (waiting == Waiting::kAddingWarning || waiting == Waiting::kGeneration) {
        program.PostCommand(kAddImage);
        HWND chooser = program.WaitForFileDialog();
        ASSERT_NE(nullptr, chooser);
        CProgramRun::AnswerFileDialog(chooser, L"\"sound.jpg\" \"truncated.jpg\"");
        HWND warning = program.WaitForDialogSaying(kKWPictureProblemsHeading);
        ASSERT_NE(nullptr, warning) << program.Shows();
        if (waiting == Waiting::kAddingWarning) {
            EXPECT_TRUE(CloseRefusedWhile(program, main, warning));
        }
        ASSERT_TRUE(Dismiss(warning, IDOK));
    }
    if (waiting == Waiting::kGeneration) {
        const std::wstring pdf = folder.Path() + L"Report.pdf";
        program.PostCommand(kGeneratePdf);
        HWND dialog = program.WaitForFileDialog();
        ASSERT_NE(nullptr, dialog);
        EXPECT_TRUE(CloseRefusedWhile(program, main, dialog));
        CProgramRun::AnswerFileDialog(dialog, pdf);
        HWND options = program.WaitForDialogWith(kGrayscaleOption);
        ASSERT_NE(nullptr, options) << program.Shows();
        EXPECT_TRUE(CloseRefusedWhile(program, main, options));
        ASSERT_TRUE(Dismiss(options, IDOK));
        HWND warning = program.WaitForDialogSaying(kKWPictureProblemsHeading);
        ASSERT_NE(nullptr, warning) << program.Shows();
        test_support::WriteWindowScreenshot(warning, L"editor_close_refused_during_warning");
        EXPECT_TRUE(CloseRefusedWhile(program, main, warning));
        ASSERT_TRUE(Dismiss(warning, IDOK));
        // The generation went on and wrote the report whole.
        ASSERT_TRUE(edtest::WaitFor([&] {
            return ReadFileBytes(pdf).find("%%EOF") != std::string::npos && !program.FindDialog();
        })) << program.Shows();
        EXPECT_EQ(0u, ReadFileBytes(pdf).rfind("%PDF-1.3", 0));
        KeepForReaders("OT_PDF_CHECK_DIR", pdf, L"editor_close_refused_generation.pdf");
    }
    if (waiting == Waiting::kWindowQuestion || waiting == Waiting::kFileCloseQuestion ||
        waiting == Waiting::kProgramQuestion || waiting == Waiting::kCloseAllQuestions) {
        program.Command(kNewReport);
        ASSERT_EQ(2u, program.ReportFrames().size());
    }
    HWND second = program.ActiveFrame();
    if (waiting == Waiting::kWindowQuestion || waiting == Waiting::kFileCloseQuestion) {
        if (waiting == Waiting::kWindowQuestion) {
            ::SetForegroundWindow(main);
            ASSERT_TRUE(edtest::ReadyForKeys(program)) << program.Shows();
            edtest::PressChord(VK_CONTROL, VK_F4);
        } else {
            program.PostCommand(kFileClose);
        }
        HWND question = WaitForQuestion(program, L"Report2");
        ASSERT_NE(nullptr, question);
        EXPECT_TRUE(CloseRefusedWhile(program, main, question));
        ASSERT_TRUE(Dismiss(question, IDCANCEL));
        EXPECT_EQ(2u, program.ReportFrames().size());
        // Asked for again, the close works.
        program.PostCommand(kFileClose);
        question = WaitForQuestion(program, L"Report2");
        ASSERT_NE(nullptr, question);
        ASSERT_TRUE(Dismiss(question, IDNO));
        EXPECT_TRUE(edtest::WaitFor([&] { return program.ReportFrames().size() == 1; }));
    }
    if (waiting == Waiting::kProgramQuestion) {
        ::PostMessageW(main, WM_CLOSE, 0, 0);
        HWND question = WaitForQuestion(program, L"Report1");
        ASSERT_NE(nullptr, question);
        EXPECT_TRUE(CloseRefusedWhile(program, second, question));
        ASSERT_TRUE(Dismiss(question, IDCANCEL));
        EXPECT_EQ(2u, program.ReportFrames().size());
    }
    if (waiting == Waiting::kCloseAllQuestions) {
        // Every report is asked about, the one in front and the other.
        program.PostCommand(kCloseAll);
        for (const wchar_t* report : {L"Report1", L"Report2"}) {
            HWND question = WaitForQuestion(program, report);
            ASSERT_NE(nullptr, question);
            EXPECT_TRUE(CloseRefusedWhile(program, main, question));
            ASSERT_TRUE(Dismiss(question, IDNO));
        }
        EXPECT_TRUE(edtest::WaitFor([&] { return program.ReportFrames().empty(); }));
    }
    // The program goes on, and its close ends it.
    EXPECT_TRUE(edtest::Answers(main));
    ASSERT_TRUE(program.CloseWithoutSaving());
    DWORD code = 0;
    ASSERT_TRUE(program.WaitForExit(0, &code));
    EXPECT_LT(code, 0xC0000000u) << "the program ended on exception 0x" << std::hex << code;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ProgramCloseWhileWaiting,
    testing::Values(WaitingRow{Waiting::kAddingWarning, "AddingWarning"},
                    WaitingRow{Waiting::kGeneration, "Generation"},
                    WaitingRow{Waiting::kWindowQuestion, "WindowQuestion"},
                    WaitingRow{Waiting::kFileCloseQuestion, "FileCloseQuestion"},
                    WaitingRow{Waiting::kProgramQuestion, "ProgramQuestion"},
                    WaitingRow{Waiting::kCloseAllQuestions, "CloseAllQuestions"}),
    [](const testing::TestParamInfo<WaitingRow>& info) { return std::string(info.param.name); });

namespace {

// What follows the session's question.
enum class Session {
    kEnds,                         // Cancel, then Yes to each report, then the session ends
    kDoesNotEnd,                   // no WM_ENDSESSION; a section renamed, then Alt+F4
    kCalledOffWhileAsked,          // WM_ENDSESSION(FALSE) while the question shows, Yes; renamed, Alt+F4
    kEndsUnderItsOwnHandler,       // a print preview up; the end arrives under a handler at work
    kEndsUnderAnotherProgramsHandler,  // the same, under a handler of another program's message
    kEndedAsItsEndReturns,         // No to the report; the process ended as WM_ENDSESSION returns
};

struct SessionRow {
    Session session;
    const char* name;
};

void PrintTo(const SessionRow& row, std::ostream* out) { *out << row.name; }

class ProgramSessionEnd : public testing::TestWithParam<SessionRow> {};

// The session's question sent as the system sends it, and again while the
// program refuses it at once without asking: it was at work on something
// (an idle update whose clipboard look waits on another program) and had a
// change to ask about. The sending, once the program took it: a question
// shows, or it answered having nothing to ask.
CSentAside AskToEndTheSession(const CProgramRun& program)
{
    for (int attempt = 0;; ++attempt) {
        CSentAside query(program.Main(), WM_QUERYENDSESSION);
        bool asked = false;
        edtest::WaitFor([&] { return query.Answered() || (asked = program.FindDialogWith(IDNO) != nullptr); });
        if (asked || !query.Answered() || query.Result() != FALSE || attempt == 20)
            return query;
    }
}

// The section's name edited by F2 and the text typed at its end; true once
// the edit shows it.
bool TypeIntoSectionName(HWND tree, const wchar_t* typed)
{
    edtest::TapKey(VK_F2);
    HWND box = nullptr;
    if (!edtest::WaitFor([&] { return (box = TreeView_GetEditControl(tree)) != nullptr; }))
        return false;
    const std::wstring before = CProgramRun::Text(box);
    edtest::TapKey(VK_END);
    edtest::TypeText(typed);
    return edtest::WaitFor([&] { return CProgramRun::Text(box) == before + typed; });
}

}  // namespace

// The session's end asks about each report as the program's close does, and
// its answer holds for that end alone. Cancel keeps it from ending and
// closes nothing; Yes saves each report under the name given; then the
// session's end closes the program without asking again, also with a print
// preview up and when it arrives while a handler of the program is at work
// (one of its own messages, or one answering another program's), where
// what the program keeps is written before the end returns and the program
// ends once the handler is done. What its exit writes (the settings, the
// tool bars' version, the shell registration) is written before the end
// returns also where the system ends the process then, as Wine's own
// session's end does. A session that does not end, or whose end
// is called off while its question shows, leaves the program's next close
// asking about what was typed since.
TEST_P(ProgramSessionEnd, AsksOnceForThatEndAlone)
{
    const Session session = GetParam().session;
    const bool underWork =
        session == Session::kEndsUnderItsOwnHandler || session == Session::kEndsUnderAnotherProgramsHandler;
    CKWTestTempFolder folder(L"ses");
    const std::wstring report = folder.Path() + L"Sessions.otd";
    const std::wstring gallery = folder.Path().substr(0, folder.Path().size() - 1);
    CProgramRun program;
    if (session == Session::kDoesNotEnd || session == Session::kCalledOffWhileAsked) {
        ASSERT_TRUE(WriteFileBytes(report, edtest::SectionsReportXml({{L"Sec", {}}})));
        ASSERT_TRUE(edtest::StartOnReport(program, report));
    } else {
        edtest::SetStartPrefs(3, L"");
        if (underWork) {
            // The gallery shows: the print preview hides it for a while.
            ASSERT_TRUE(WriteFileBytes(folder.Path() + L"a.jpg",
                                       testpictures::EncodeJpeg(testpictures::PhotoPixels(80, 60, 5), 80, 60)));
            edtest::SetGalleryPrefs(59421, false, gallery);  // docked at the right
        }
        ASSERT_TRUE(program.Start());
        ASSERT_TRUE(edtest::WaitFor([&] { return program.ReportFrames().size() == 1; }));
        if (underWork) {
            ASSERT_TRUE(program.AddGalleryFolder(gallery));
        }
    }
    HWND main = program.Main();
    HWND tree = CProgramRun::FindById(program.ActiveFrame(), kTree);

    if (session == Session::kEnds) {
        program.Command(kNewReport);
        ASSERT_EQ(2u, program.ReportFrames().size());
        CSentAside query = AskToEndTheSession(program);
        HWND question = WaitForQuestion(program, L"Report1");
        ASSERT_NE(nullptr, question);
        ASSERT_TRUE(Dismiss(question, IDCANCEL));
        ASSERT_TRUE(edtest::WaitFor([&] { return query.Answered(); }));
        EXPECT_EQ(FALSE, query.Result());
        EXPECT_EQ(nullptr, program.FindDialog()) << program.Shows();
        EXPECT_EQ(2u, program.ReportFrames().size());
    }
    if (session == Session::kDoesNotEnd || session == Session::kCalledOffWhileAsked) {
        const HTREEITEM section = TreeView_GetChild(tree, TreeView_GetRoot(tree));
        ASSERT_TRUE(edtest::ClickTreeItem(tree, section));
    }
    if (session == Session::kCalledOffWhileAsked) {
        ASSERT_TRUE(TypeIntoSectionName(tree, L"K"));
    }
    if (underWork) {
        edtest::CPrintPreview preview(program, program.ActiveFrame());
        ASSERT_TRUE(preview.Open()) << program.Shows();
        test_support::WriteWindowScreenshot(main, L"editor_session_end_in_preview");
    }

    CSentAside query = AskToEndTheSession(program);
    if (session == Session::kEnds) {
        for (const wchar_t* name : {L"Report1", L"Report2"}) {
            HWND question = WaitForQuestion(program, name);
            ASSERT_NE(nullptr, question);
            ASSERT_TRUE(Dismiss(question, IDYES));
            HWND saveAs = program.WaitForFileDialog();
            ASSERT_NE(nullptr, saveAs) << program.Shows();
            CProgramRun::AnswerFileDialog(saveAs, folder.Path() + name + L".otd");
        }
    } else if (session == Session::kCalledOffWhileAsked) {
        // As the system's own box called off the end while the question showed.
        HWND question = WaitForQuestion(program, L"Sessions.otd");
        ASSERT_NE(nullptr, question);
        CSentAside calledOff(main, WM_ENDSESSION, FALSE);
        ASSERT_TRUE(edtest::WaitFor([&] { return calledOff.Answered(); })) << program.Shows();
        ASSERT_TRUE(Dismiss(question, IDYES));
    } else if (underWork || session == Session::kEndedAsItsEndReturns) {
        HWND question = WaitForQuestion(program, L"Report1");
        ASSERT_NE(nullptr, question);
        ASSERT_TRUE(Dismiss(question, IDNO));
    }
    ASSERT_TRUE(edtest::WaitFor([&] { return query.Answered(); })) << program.Shows();
    EXPECT_EQ(TRUE, query.Result());
    EXPECT_EQ(nullptr, program.FindDialog()) << program.Shows();

    if (session == Session::kEnds) {
        for (const wchar_t* name : {L"Report1", L"Report2"}) {
            const std::string saved = ReadFileBytes(folder.Path() + name + L".otd");
            EXPECT_NE(std::string::npos, saved.find("<TallierDocument")) << saved.substr(0, 200);
            KeepForReaders("OT_XML_CHECK_DIR", folder.Path() + name + L".otd",
                           (std::wstring(L"editor_session_end_") + name + L".xml").c_str());
        }
    }
    if (session == Session::kDoesNotEnd || session == Session::kCalledOffWhileAsked) {
        // What is typed after the answer is asked about at the program's close.
        ASSERT_TRUE(edtest::ReadyForKeys(program)) << program.Shows();
        ASSERT_TRUE(TypeIntoSectionName(tree, L"L"));
        edtest::PressChord(VK_MENU, VK_F4);
        HWND question = WaitForQuestion(program, L"Sessions.otd");
        ASSERT_NE(nullptr, question);
        ASSERT_TRUE(Dismiss(question, IDYES));
    } else {
        const std::wstring prefsKey = std::wstring(edtest::kProgramKey) + L"\\OstraTallier";
        const std::wstring settingsKey = std::wstring(edtest::kWorkspaceKey) + L"\\Tallier\\Settings\\";
        const std::wstring placementKey = settingsKey + L"WindowPlacement";
        const std::wstring galleryKey = settingsKey + L"QMXPBaseControlBar-5971";
        std::unique_ptr<edtest::CHeldDdeAnswer> held;
        const bool endedAsItReturns = session == Session::kEndedAsItsEndReturns;
        if (underWork || endedAsItReturns) {
            // What the program keeps is written anew by the end itself.
            ::RegDeleteTreeW(HKEY_CURRENT_USER, edtest::kWorkspaceKey);
            ::RegDeleteKeyValueW(HKEY_CURRENT_USER, prefsKey.c_str(), L"StartUpMode");
            ASSERT_FALSE(test_support::KeyExists(HKEY_CURRENT_USER, placementKey));
        }
        // Another program's DDE service, which the shell registration takes away.
        const std::wstring otherService = L"OstraTallier.Document\\shell\\open\\ddeexec\\Application";
        std::unique_ptr<edtest::CProgramHook> endsProcess;
        if (endedAsItReturns) {
            HKEY key = nullptr;
            ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyW(HKEY_CLASSES_ROOT, otherService.c_str(), &key));
            ::RegCloseKey(key);
            endsProcess = std::make_unique<edtest::CProgramHook>("InstallEndAsTheSessionEnds");
            ASSERT_TRUE(endsProcess->Installed()) << "program_hooks.dll is built beside the tests";
        }
        if (underWork) {
            held = std::make_unique<edtest::CHeldDdeAnswer>(main, L"OstraTallier",
                                                            session == Session::kEndsUnderAnotherProgramsHandler);
            ASSERT_TRUE(edtest::WaitFor([&] { return held->Holding(); })) << program.Shows();
        }
        CSentAside end(main, WM_ENDSESSION, TRUE);
        if (underWork) {
            ASSERT_TRUE(edtest::WaitFor([&] { return end.Answered() || program.WaitForExit(0); }));
            EXPECT_TRUE(held->Holding());
            EXPECT_TRUE(::IsWindow(main)) << "the program closed under its handler at work";
            EXPECT_EQ(3u, test_support::CurrentUserDword(prefsKey, L"StartUpMode", 0)) << "the settings written before the end returned";
            EXPECT_TRUE(test_support::KeyExists(HKEY_CURRENT_USER, placementKey)) << "the layout written before the end returned";
            EXPECT_EQ(1u, test_support::CurrentUserDword(galleryKey, L"IsVisible", 0)) << "the gallery the preview hid is kept shown";
            held->Release();
        }
        HWND asked = nullptr;
        ASSERT_TRUE(
            edtest::WaitFor([&] { return program.WaitForExit(0) || (asked = program.FindDialog()) != nullptr; }));
        EXPECT_EQ(nullptr, asked) << testing::PrintToString(CProgramRun::DialogText(asked));
        if (endedAsItReturns) {
            EXPECT_EQ(3u, test_support::CurrentUserDword(prefsKey, L"StartUpMode", 0)) << "the settings";
            EXPECT_TRUE(test_support::KeyExists(HKEY_CURRENT_USER, placementKey)) << "the layout";
            EXPECT_EQ(0u, test_support::CurrentUserDword(settingsKey.substr(0, settingsKey.size() - 1),
                                                         L"ToolBars Settings Version", 1))
                << "the tool bars' version";
            EXPECT_FALSE(test_support::KeyExists(HKEY_CLASSES_ROOT, otherService)) << "the shell registration";
        }
    }
    DWORD code = 0;
    ASSERT_TRUE(edtest::WaitFor([&] { return program.WaitForExit(0, &code); })) << program.Shows();
    EXPECT_LT(code, 0xC0000000u) << "the program ended on exception 0x" << std::hex << code;
    if (session == Session::kDoesNotEnd || session == Session::kCalledOffWhileAsked) {
        const std::string saved = ReadFileBytes(report);
        EXPECT_NE(std::string::npos, saved.find(session == Session::kDoesNotEnd ? "SecL" : "SecKL"))
            << saved.substr(0, 2000);
        KeepForReaders("OT_XML_CHECK_DIR", report,
                       (L"editor_session_" + std::wstring(GetParam().name, GetParam().name + std::strlen(GetParam().name)) +
                        L".xml")
                           .c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Roads, ProgramSessionEnd,
    testing::Values(SessionRow{Session::kEnds, "Ends"}, SessionRow{Session::kDoesNotEnd, "DoesNotEnd"},
                    SessionRow{Session::kCalledOffWhileAsked, "CalledOffWhileAsked"},
                    SessionRow{Session::kEndsUnderItsOwnHandler, "EndsInPreviewUnderItsOwnHandler"},
                    SessionRow{Session::kEndsUnderAnotherProgramsHandler, "EndsInPreviewUnderAnotherProgramsHandler"},
                    SessionRow{Session::kEndedAsItsEndReturns, "EndedAsItsEndReturns"}),
    [](const testing::TestParamInfo<SessionRow>& info) { return std::string(info.param.name); });

namespace {

// What is being typed when the report is closed or saved, and how.
enum class Typed { kTitle, kThumbnailLabel, kSectionLabel };
enum class Ends { kSave, kWindow, kProgram };

struct TypedRow {
    Typed typed;
    Ends ends;
    const char* name;
};

void PrintTo(const TypedRow& row, std::ostream* out) { *out << row.name; }

class ProgramTypedText : public testing::TestWithParam<TypedRow> {};

}  // namespace

// Text being typed (a picture's title in the preview, a thumbnail's label,
// a section's name) is part of the report: the report's window and the
// program ask to save a report whose only change it is, and Yes or Ctrl+S
// saves it. Escape still takes back what was typed.
TEST_P(ProgramTypedText, IsAskedAboutAndSaved)
{
    const TypedRow row = GetParam();
    CKWTestTempFolder folder(L"typ");
    const std::wstring picture = folder.Path() + L"a.jpg";
    ASSERT_TRUE(WriteFileBytes(picture, testpictures::EncodeJpeg(testpictures::PhotoPixels(80, 60, 5), 80, 60)));
    const std::wstring report = folder.Path() + L"Typed.otd";
    ASSERT_TRUE(WriteFileBytes(report, edtest::SectionsReportXml({{L"Sec", {picture}}})));
    CProgramRun program;
    ASSERT_TRUE(edtest::StartOnReport(program, report));
    HWND frame = program.ActiveFrame();
    HWND tree = CProgramRun::FindById(frame, kTree);
    const HTREEITEM section = TreeView_GetChild(tree, TreeView_GetRoot(tree));
    ASSERT_TRUE(edtest::ClickTreeItem(tree, section));
    HWND panel = CProgramRun::SectionPanelOf(frame);
    HWND list = CProgramRun::PictureListOf(frame);
    ASSERT_TRUE(edtest::WaitFor([&] { return edtest::ListItemCount(list) == 1; }));

    std::string kept;  // what the saved report holds of the typed text
    HWND box = nullptr;
    if (row.typed == Typed::kTitle) {
        edtest::ClickWindow(CProgramRun::FindById(panel, 1119));
        box = CProgramRun::FindById(panel, 1144);
        ASSERT_TRUE(edtest::WaitFor([&] { return ::IsWindowVisible(box) && CProgramRun::Text(box) == L"a"; }));
        edtest::ClickWindow(box);
        ASSERT_TRUE(edtest::WaitFor([&] { return edtest::FocusIn(box) == box; }));
        // What Escape took back is not kept.
        edtest::TapKey(VK_END);
        edtest::TypeText(L"Z");
        ASSERT_TRUE(edtest::WaitFor([&] { return CProgramRun::Text(box) == L"aZ"; }));
        edtest::TapKey(VK_ESCAPE);
        ASSERT_TRUE(edtest::WaitFor([&] { return CProgramRun::Text(box) == L"a"; }));
        kept = "Desc='aK'";
    } else if (row.typed == Typed::kThumbnailLabel) {
        edtest::ClickClient(list, edtest::CentreOf(edtest::ListIconRect(list, 0)));
        ASSERT_TRUE(edtest::WaitFor([&] { return edtest::FocusIn(list) == list; }));
        edtest::TapKey(VK_F2);
        ASSERT_TRUE(edtest::WaitFor([&] { return (box = ListView_GetEditControl(list)) != nullptr; }));
        kept = "Desc='aK'";
    } else {
        edtest::TapKey(VK_F2);
        ASSERT_TRUE(edtest::WaitFor([&] { return (box = TreeView_GetEditControl(tree)) != nullptr; }));
        kept = "SecK";
    }
    const std::wstring before = CProgramRun::Text(box);
    edtest::TapKey(VK_END);
    edtest::TypeText(L"K");
    ASSERT_TRUE(edtest::WaitFor([&] { return CProgramRun::Text(box) == before + L"K"; }));
    test_support::WriteWindowScreenshot(program.Main(), L"editor_typed_before_close");

    // The report is read once the program is done with it: a reader that
    // holds it while the save puts the new file in place fails that save.
    if (row.ends == Ends::kSave) {
        const FILETIME written = LastWritten(report);
        edtest::PressChord(VK_CONTROL, 'S');
        EXPECT_TRUE(edtest::WaitFor([&] {
            const FILETIME now = LastWritten(report);
            return ::CompareFileTime(&written, &now) != 0;
        }))
            << testing::PrintToString(program.Shows());
        EXPECT_TRUE(edtest::Answers(program.Main()));
        EXPECT_EQ(nullptr, program.FindDialog()) << program.Shows();
    } else {
        edtest::PressChord(row.ends == Ends::kWindow ? VK_CONTROL : VK_MENU, VK_F4);
        HWND question = WaitForQuestion(program, L"Typed.otd");
        ASSERT_NE(nullptr, question);
        ASSERT_TRUE(Dismiss(question, IDYES));
        DWORD code = 0;
        if (row.ends == Ends::kWindow) {
            EXPECT_TRUE(edtest::WaitFor([&] { return program.ReportFrames().empty(); })) << program.Shows();
        } else {
            ASSERT_TRUE(edtest::WaitFor([&] { return program.WaitForExit(0, &code); })) << program.Shows();
            EXPECT_LT(code, 0xC0000000u) << "the program ended on exception 0x" << std::hex << code;
        }
    }
    const std::string saved = ReadFileBytes(report);
    EXPECT_NE(std::string::npos, saved.find(kept)) << saved.substr(0, 2000);
    KeepForReaders("OT_XML_CHECK_DIR", report,
                   (L"editor_typed_" + std::wstring(row.name, row.name + std::strlen(row.name)) + L".xml").c_str());
    EXPECT_EQ(std::string::npos, saved.find("aZ"));
}

INSTANTIATE_TEST_SUITE_P(
    Edits, ProgramTypedText,
    testing::Values(TypedRow{Typed::kTitle, Ends::kSave, "TitleThenCtrlS"},
                    TypedRow{Typed::kSectionLabel, Ends::kSave, "SectionLabelThenCtrlS"},
                    TypedRow{Typed::kThumbnailLabel, Ends::kWindow, "ThumbnailLabelThenCtrlF4"},
                    TypedRow{Typed::kTitle, Ends::kProgram, "TitleThenAltF4"},
                    TypedRow{Typed::kSectionLabel, Ends::kProgram, "SectionLabelThenAltF4"}),
    [](const testing::TestParamInfo<TypedRow>& info) { return std::string(info.param.name); });
