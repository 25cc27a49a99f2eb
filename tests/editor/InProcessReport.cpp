/*
 * Test fixture that runs the application in-process: SetUp initialises OLE, creates and shows the
 * main frame, opens one new report and keeps its document, frame and view for the test. TearDown
 * closes documents and the main window, then pumps messages before OLE is uninitialised. Helpers
 * list every open report document, write a generated JPEG file, and under Wine make a symbolic
 * link by running the Unix ln program.
 */
#include "InProcessReport.h"

#include "tests/platform/classlib/TestSupport.h"
#include "tests/support/TestJpegs.h"

#include "platform/classlib/DocManager.h"
#include "platform/classlib/DocTemplate.h"

#include <shlobj.h>

#include <cstring>

namespace edtest {

void InProcessReport::SetUp()
{
    // OLE must be up before the frame is created; TearDown balances this with OleUninitialize.
    ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
    main = dynamic_cast<CTalMainFrame*>(app.CreateMainFrame());
    ASSERT_NE(nullptr, main);
    app.m_pMainWnd = main;
    main->ShowWindow(SW_SHOW);
    // The static flag makes InitializeApp run only on the first SetUp in the process; later tests
    // reuse that setup.
    static bool s_initialized = false;
    if (!s_initialized) {
        app.InitializeApp();
        s_initialized = true;
    }
    app.OnFileNew();
    // Pending messages are pumped so the new report's document, frame and view exist before they
    // are looked up.
    classlib_test::DrainMessages();
    const std::vector<CTalDocument*> reports = Reports();
    // Exactly one report must be open, so front() is the one just created.
    ASSERT_EQ(1u, reports.size());
    document = reports.front();
    report = dynamic_cast<CTalDocFrame*>(document->GetFrame());
    ASSERT_NE(nullptr, report);
    POSITION position = document->GetFirstViewPosition();
    view = dynamic_cast<CTalView*>(document->GetNextView(position));
    ASSERT_NE(nullptr, view);
}

void InProcessReport::TearDown()
{
    SetKeys(false, false);
    app.ReleasePictCollectBar();
    // Documents are closed before the main window is destroyed, and the pointer is cleared so no
    // later code uses the destroyed frame.
    if (app.m_pDocManager)
        app.m_pDocManager->CloseAllDocuments(TRUE);
    if (main)
        main->DestroyWindow();
    app.m_pMainWnd = nullptr;
    classlib_test::DrainMessages();
    ::OleUninitialize();
}

std::vector<CTalDocument*> InProcessReport::Reports()
{
    std::vector<CTalDocument*> reports;
    CDocManager* manager = TestApplication().m_pDocManager;
    // A missing document manager yields an empty list.
    for (POSITION templates = manager ? manager->GetFirstDocTemplatePosition() : nullptr; templates;) {
        CDocTemplate* docTemplate = manager->GetNextDocTemplate(templates);
        for (POSITION documents = docTemplate->GetFirstDocPosition(); documents;) {
            // Documents of other classes are skipped.
            if (auto* report = dynamic_cast<CTalDocument*>(docTemplate->GetNextDoc(documents)))
                reports.push_back(report);
        }
    }
    return reports;
}

void InProcessReport::WriteJpeg(const std::wstring& path, int width, int height)
{
    // The path's length feeds PhotoPixels; a 20-character path passes 20.
    const std::string pixels = testpictures::PhotoPixels(width, height, static_cast<uint32_t>(path.size()));
    WriteFileBytes(path, testpictures::EncodeJpeg(pixels, width, height));
}

bool InProcessReport::MakeLinkBack(const std::wstring& folder, const wchar_t* name, const wchar_t* target)
{
    // The file system's own link: Wine shows a Unix symbolic link to a
    // folder as a junction, and runs Unix programs.
    typedef char*(CDECL * UnixName)(const wchar_t*);
    auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    // Fails when the Wine export is absent or cannot map the path.
    char* link = unixName ? unixName((folder + name).c_str()) : nullptr;
    if (!link)
        return false;
    std::wstring command = L"/bin/ln -s " + std::wstring(target) + L" ";
    for (const char* c = link; *c; ++c)
        command += static_cast<wchar_t>(*c);
    ::HeapFree(::GetProcessHeap(), 0, link);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // CreateProcessW may modify its command line, so a writable buffer is passed.
    if (!::CreateProcessW(L"Z:\\bin\\ln", &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process))
        return false;
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    // Wine starts a Unix program on its own and its handle signals before the
    // program has run: the link itself is what is awaited.
    const DWORD start = ::GetTickCount();
    for (;;) {
        const DWORD attributes = ::GetFileAttributesW((folder + name).c_str());
        // Only an entry that shows up as a reparse point counts as success; any other file there
        // returns false.
        if (attributes != INVALID_FILE_ATTRIBUTES)
            return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        // Polls every 10 ms and gives up after 10 seconds.
        if (test_support::TimeRanOut(start, 10000))
            return false;
        ::Sleep(10);
    }
}

}  // namespace edtest
