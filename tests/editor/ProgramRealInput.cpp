#include "ProgramRealInput.h"

#include "UserInput.h"
#include "tests/support/AsideThread.h"

#include <commctrl.h>

#include <cstdio>
#include <iterator>
#include <vector>

namespace edtest {

void ApproachAndClick(POINT point)
{
    MouseAt({point.x - 2, point.y - 1});
    MouseAt(point);
    MouseAt(point, MOUSEEVENTF_LEFTDOWN);
    MouseAt(point, MOUSEEVENTF_LEFTUP);
}

namespace {

// True once the thread of the window in front has taken the input given so
// far (its witness painted), with every change of the display's focus it had
// come to by then.
void TakenByFront()
{
    if (HWND front = ::GetForegroundWindow())
        InputTaken(InputWitness(front));
}

// Whether the key is down, asked on a thread of its own: a thread keeps
// the keys' states it was last told for a moment and answers "up" from them
// for a key pressed since.
bool Held(WORD key)
{
    bool held = false;
    test_support::CAsideThread asking([&] { held = (::GetAsyncKeyState(key) & 0x8000) != 0; });
    return asking.Ended(INFINITE) && held;
}

}  // namespace

bool PressChord(std::initializer_list<WORD> modifiers, WORD key)
{
    // When the program takes a change of the display's focus (a window of
    // it brought to the front), the system sets the keyboard as the display
    // holds it, where no key is down: a modifier held then is let go, for
    // the program and for every process, also when its press still waits in
    // the queue. Let go before the key, a modifier is pressed again; the key
    // goes only once the program took the modifiers and they are still held.
    std::vector<WORD> pressing(modifiers);
    for (int press = 0; press < 3 && !pressing.empty(); ++press) {
        for (WORD modifier : pressing)
            PressKeys({{modifier, true}});
        TakenByFront();
        pressing.clear();
        for (WORD modifier : modifiers)
            if (!Held(modifier)) {
                std::fprintf(stderr, "The system let go of the key 0x%02x held for 0x%02x: pressed again\n", modifier,
                             key);
                pressing.push_back(modifier);
            }
    }
    PressKeys({{key, true}, {key, false}});
    for (auto modifier = std::rbegin(modifiers); modifier != std::rend(modifiers); ++modifier)
        PressKeys({{*modifier, false}});
    return pressing.empty();
}

bool PressChord(WORD modifier, WORD key)
{
    return PressChord({modifier}, key);
}

void TypeText(const wchar_t* text)
{
    std::vector<INPUT> inputs;
    for (const wchar_t* c = text; *c; ++c) {
        for (DWORD up : {DWORD(0), DWORD(KEYEVENTF_KEYUP)}) {
            INPUT input = {};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = *c;
            input.ki.dwFlags = KEYEVENTF_UNICODE | up;
            inputs.push_back(input);
        }
    }
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

POINT CentreOf(const RECT& rect)
{
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

POINT OnScreen(HWND window, POINT client)
{
    ::ClientToScreen(window, &client);
    return client;
}

std::wstring StatusPaneText(HWND statusBar, int pane)
{
    struct Text {
        wchar_t characters[1024];
    };
    if (::SendMessageW(statusBar, SB_GETTEXTLENGTHW, static_cast<WPARAM>(pane), 0) >= 1024)
        return std::wstring();
    return AskRemote<Text>(statusBar, SB_GETTEXTW, static_cast<WPARAM>(pane)).characters;
}

RECT BarItemRect(HWND bar, int index)
{
    RECT rect = AskRemote<RECT>(bar, TB_GETITEMRECT, static_cast<WPARAM>(index));
    ::MapWindowPoints(bar, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

int BarCommandIndex(HWND bar, UINT command)
{
    const int count = static_cast<int>(::SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        if (AskRemote<TBBUTTON>(bar, TB_GETBUTTON, static_cast<WPARAM>(i)).idCommand == static_cast<int>(command))
            return i;
    return -1;
}

POINT AutoHideButtonAt(HWND pane)
{
    constexpr LRESULT kAutoHideHit = HTMAXBUTTON;
    RECT rect = {};
    ::GetWindowRect(pane, &rect);
    for (int y = rect.top; y < rect.top + 30; ++y)
        for (int x = rect.right - 1; x > rect.right - 80; --x)
            if (::SendMessageW(pane, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == kAutoHideHit)
                return {x - 3, y + 3};
    return {0, 0};
}

namespace {

struct StripQuery {
    HWND pane;
    HWND strip;
};

BOOL CALLBACK VisitStrip(HWND window, LPARAM data)
{
    // The pane's own windows have the strips' id too.
    constexpr int kStripId = 1;
    auto* query = reinterpret_cast<StripQuery*>(data);
    if (::GetDlgCtrlID(window) != kStripId || !::IsWindowVisible(window) || window == query->pane ||
        ::IsChild(query->pane, window))
        return TRUE;
    query->strip = window;
    return FALSE;
}

}  // namespace

HWND AutoHideStrip(HWND main, HWND pane)
{
    StripQuery query = {pane, nullptr};
    ::EnumChildWindows(main, VisitStrip, reinterpret_cast<LPARAM>(&query));
    return query.strip;
}

}  // namespace edtest
