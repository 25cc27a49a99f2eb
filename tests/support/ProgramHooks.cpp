// program_hooks.dll: hooks of the desktop that the system loads into the
// program under test, each installed by a test for what it needs of the
// program's process.
#include "resources/FrameworkDialogs.h"

#include <windows.h>

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

bool g_refused = false;

// The first visible pop-up of the class library's own class that a program
// makes (its splash) is destroyed while it is being made, as Wine does with a
// window its display driver cannot make, and refused; the event
// "OtSplashRefused" is set then.
LRESULT CALLBACK RefuseSplash(int code, WPARAM wParam, LPARAM lParam)
{
    const auto window = reinterpret_cast<HWND>(wParam);
    wchar_t name[16] = {};
    if (code != HCBT_CREATEWND || g_refused ||
        static_cast<DWORD>(reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs->style) != (WS_POPUP | WS_VISIBLE) ||
        !::GetClassNameW(window, name, 16) || ::lstrcmpW(name, L"OTClassLibWnd") != 0)
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    g_refused = true;
    ::DestroyWindow(window);
    HANDLE told = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, L"OtSplashRefused");
    ::SetEvent(told);
    ::CloseHandle(told);
    return 1;
}

// True in the program under test (OstraTallier.exe), not in the other
// programs of the desktop the hook is loaded into.
bool InProgram()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    const wchar_t name[] = L"\\OstraTallier.exe";
    const DWORD nameLength = sizeof name / sizeof name[0] - 1;
    return length > nameLength && ::lstrcmpiW(path + length - nameLength, name) == 0;
}

// The system ends a program's process as soon as a top-level window of it
// returns from WM_ENDSESSION with the session ending, whatever the program
// would still do after: ended here as that window procedure returns, before
// the program's own exit can run.
LRESULT CALLBACK EndAsTheSessionEnds(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->message == WM_ENDSESSION && sent->wParam && InProgram() &&
        !(::GetWindowLongW(sent->hwnd, GWL_STYLE) & WS_CHILD))
        ::TerminateProcess(::GetCurrentProcess(), 0);
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// Each text the program gives the message line of its progress window,
// handed to the test's watch (a message-only window of the class
// "OtProgressTexts") as the program gives it, before the line shows it: a
// text shown for a moment only is not missed, as a look now and then
// misses it on a loaded machine.
LRESULT CALLBACK TellProgressTexts(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->message == WM_SETTEXT && sent->lParam &&
        ::GetDlgCtrlID(sent->hwnd) == IDC_KW_PROGRESS_TEXT && InProgram()) {
        if (HWND watch = ::FindWindowExW(HWND_MESSAGE, nullptr, L"OtProgressTexts", nullptr)) {
            const auto* text = reinterpret_cast<const wchar_t*>(sent->lParam);
            COPYDATASTRUCT data = {0, static_cast<DWORD>((::lstrlenW(text) + 1) * sizeof(wchar_t)),
                                   const_cast<wchar_t*>(text)};
            DWORD_PTR answer = 0;
            ::SendMessageTimeoutW(watch, WM_COPYDATA, reinterpret_cast<WPARAM>(sent->hwnd),
                                  reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, 30000, &answer);
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

extern "C" __declspec(dllexport) HHOOK InstallSplashRefusal()
{
    return ::SetWindowsHookExW(WH_CBT, RefuseSplash, reinterpret_cast<HMODULE>(&__ImageBase), 0);
}

extern "C" __declspec(dllexport) HHOOK InstallEndAsTheSessionEnds()
{
    return ::SetWindowsHookExW(WH_CALLWNDPROCRET, EndAsTheSessionEnds, reinterpret_cast<HMODULE>(&__ImageBase), 0);
}

extern "C" __declspec(dllexport) HHOOK InstallProgressTexts()
{
    return ::SetWindowsHookExW(WH_CALLWNDPROC, TellProgressTexts, reinterpret_cast<HMODULE>(&__ImageBase), 0);
}
