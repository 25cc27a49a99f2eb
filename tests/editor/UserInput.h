#pragma once
// A user's work with the real program's windows, on the real input of
// ProgramInput.h and ProgramRealInput.h: keys tapped, clicks on windows, on
// tool-bar buttons and tree items, edit boxes typed into and file dialogs
// answered by typing, as the system delivers it to the window in front.
#include "ProgramIds.h"
#include "ProgramRealInput.h"
#include "ProgramRun.h"
#include "RemoteMemory.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace edtest {

// A key pressed and released.
inline void TapKey(WORD key)
{
    PressKeys({{key, true}, {key, false}});
}

// True once a click at the screen point reaches the window as it is aimed.
// The system hands a click to the window under its point when the program
// takes it from its queue, not when it is given, and drops it when that
// window is disabled then: so the window must be the one under the point (or
// hold it), its top window enabled (a dialog it opened has gone, as its
// program sees it), and lie where it lay at the reading before, its thread
// having answered in between (a layout still going on would move it from
// under the click).
inline bool ReadyForClick(HWND window, POINT at)
{
    // A group box lies over the buttons it frames, and lets their clicks
    // through (as the program's own hit test says; another process's search
    // of the windows at a point stops at it).
    auto framing = [](HWND under) {
        return CProgramRun::ClassName(under) == L"Button" &&
               (::GetWindowLongW(under, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
    };
    RECT rect = {}, last = {};
    const bool ready = WaitFor([&] {
        last = rect;
        ::GetWindowRect(window, &rect);
        HWND under = ::WindowFromPoint(at);
        DWORD_PTR answer = 0;
        return ::EqualRect(&rect, &last) && ::PtInRect(&rect, at) &&
               (under == window || ::IsChild(window, under) || framing(under)) &&
               ::IsWindowEnabled(::GetAncestor(window, GA_ROOT)) &&
               ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer);
    });
    if (!ready)
        std::fprintf(stderr, "A click on a %ls at (%ld, %ld), (%ld, %ld)-(%ld, %ld), given though a %ls lies there\n",
                     CProgramRun::ClassName(window).c_str(), at.x, at.y, rect.left, rect.top, rect.right, rect.bottom,
                     CProgramRun::ClassName(::WindowFromPoint(at)).c_str());
    return ready;
}

// True while a capture, menu or move loop holds the input of the window's
// thread: a capture takes every click, wherever it is aimed.
inline bool InputHeldBy(HWND window)
{
    GUITHREADINFO thread = {};
    thread.cbSize = sizeof thread;
    return !::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &thread) || thread.hwndCapture ||
           (thread.flags & (GUI_INMENUMODE | GUI_INMOVESIZE | GUI_POPUPMENUMODE));
}

// True once nothing holds the input of the window's thread (InputHeldBy).
inline bool InputFree(HWND window)
{
    return WaitFor([&] { return !InputHeldBy(window); });
}

// The status bar of the window's top window, else the window: a window its
// program paints only when it gets to it, a witness of what it has taken.
inline HWND InputWitness(HWND window)
{
    HWND status = CProgramRun::FindById(::GetAncestor(window, GA_ROOT), kStatusBar);
    return status && ::IsWindowVisible(status) ? status : window;
}

// True once the thread of the window has taken every input given before:
// a spot of the window is marked to be painted again, and the system hands
// a thread its paint only once no input waits for it. (A window its program
// paints at once on its own, as a pane does on a click, may have its spot
// painted before that: the status bar is a better witness.)
inline bool InputTaken(HWND window)
{
    // A window out of sight is not painted: it witnesses nothing.
    if (!::IsWindowVisible(window))
        return false;
    RECT spot = {0, 0, 1, 1};
    ::RedrawWindow(window, &spot, nullptr, RDW_INVALIDATE);
    // Taken once the spot was painted, whatever marks the window again
    // after (a window that went from over it, on a loaded machine).
    return WaitFor([&] { return !::IsWindow(window) || !::GetUpdateRect(window, nullptr, FALSE); }) &&
           ::IsWindow(window);
}

// The window's place once the program has laid its windows out anew (after
// the main window was maximised): the same at two readings, each after the
// program answered and painted the window, which comes after the layout it
// had been given to do.
inline bool SettledPlace(const CProgramRun& program, HWND window, RECT& place)
{
    RECT before = {-1, -1, -1, -1};
    return WaitFor([&] {
        Answers(program.Main());
        if (!InputTaken(window))
            return false;
        ::GetWindowRect(window, &place);
        const bool same = ::EqualRect(&before, &place) != FALSE;
        before = place;
        return same;
    });
}

// The popup the input brings, given once the program can take it (ready):
// the program's popup menu, the same at two readings with the program's
// input (to the window's top window) taken in between; null when none came.
// Input the program took without opening a menu was lost on its way, and is
// given again: only then, as a second would close a menu that came. What
// the program shows then is told with the input's name.
inline HWND OpenPopup(const CProgramRun& program, HWND window, const std::function<bool()>& ready,
                      const std::function<void()>& give, const char* input, const std::function<std::wstring()>& shows)
{
    HWND witness = InputWitness(window);
    HWND menu = nullptr;
    for (int attempt = 0; attempt < 3 && !menu; ++attempt) {
        // The input before may yet bring its menu (a loaded program painted
        // while the list view still held the button): taken once it shows,
        // not closed by more input.
        if (attempt > 0 && WaitFor([&] { return (menu = program.FindPopup()) != nullptr || !InputHeldBy(window); }) &&
            menu)
            return menu;
        if (!ready())
            return nullptr;
        give();
        // A menu shows before its program paints anything after the input.
        if (!InputTaken(witness)) {
            WaitFor([&] { return (menu = program.FindPopup()) != nullptr; });
            return menu;
        }
        for (HWND last = nullptr; (menu = program.FindPopup()) != last && menu; last = menu)
            InputTaken(witness);
        if (!menu)
            std::fprintf(stderr, "%s brought no menu; given again%ls\n", input, shows().c_str());
    }
    return menu;
}

// The context menu of the window, opened by a right click at the screen
// point once the window can take it (OpenPopup).
inline HWND OpenContextMenu(const CProgramRun& program, HWND window, POINT at)
{
    return OpenPopup(
        program, window, [&] { return InputFree(window) && ReadyForClick(window, at); },
        [&] {
            MouseAt(at);
            MouseAt(at, MOUSEEVENTF_RIGHTDOWN);
            MouseAt(at, MOUSEEVENTF_RIGHTUP);
        },
        "A right click", [&] { return program.ShowsAt(at); });
}

// A click at a point of the window's client area once the window can take
// it there.
inline void ClickClient(HWND window, POINT client)
{
    ReadyForClick(window, OnScreen(window, client));
    ClickAt(OnScreen(window, client));
}

// A click in the middle of the window once it can take it; false when that
// did not come.
inline bool ClickWhenReady(HWND window)
{
    RECT rect = {};
    ::GetWindowRect(window, &rect);
    const bool ready = ReadyForClick(window, CentreOf(rect));
    ::GetWindowRect(window, &rect);
    ClickAt(CentreOf(rect));
    return ready;
}

// A click in the middle of the window (a button, an edit box), once it can take it.
inline void ClickWindow(HWND window)
{
    ClickWhenReady(window);
}

// The middle of a library tool bar's button (a menu's item too) by its
// index on the screen, once the item can take the pointer: its window
// enabled, the item laid out at the same place at two readings, and the bar
// the window under its middle (a menu that has just appeared may still be
// placed, a bar that has just been made still docked); false when that did
// not come.
inline bool BarItemReady(HWND bar, int index, POINT& middle)
{
    RECT rect = {}, last = {};
    const bool ready = WaitFor([&] {
        last = rect;
        rect = BarItemRect(bar, index);
        HWND under = ::WindowFromPoint(CentreOf(rect));
        return !::IsRectEmpty(&rect) && ::EqualRect(&rect, &last) && ::IsWindowEnabled(::GetAncestor(bar, GA_ROOT)) &&
               (under == bar || ::IsChild(bar, under));
    });
    middle = CentreOf(rect);
    return ready;
}

// A click on a library tool bar's button by its index once the item can
// take it (BarItemReady); false when that did not come.
inline bool ClickBarItem(HWND bar, int index)
{
    POINT middle = {};
    const bool ready = BarItemReady(bar, index, middle);
    ClickAt(middle);
    return ready;
}

// A click on a library tool bar's button by its command once it can take
// it; false when the bar has none or it could not.
inline bool ClickBarCommand(HWND bar, UINT command)
{
    const int index = BarCommandIndex(bar, command);
    return index >= 0 && ClickBarItem(bar, index);
}

// The keyboard's focus in the thread of the window.
inline HWND FocusIn(HWND window)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    ::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
}

// A point of the tree (on the screen) where a click gives it the keyboard's
// focus and does nothing else: on the row of its selected item right of the
// label, else below its last item, as the tree's own hit test tells. A click
// on the label of the selected item begins the editing of its name once the
// double-click time has passed with no second click; one on an item's icon
// may select or drag it, one on its button folds it. The point lies further
// from the label than a double click's reach. False when the tree shows no
// such place.
inline bool TreeFocusPoint(HWND tree, POINT& at)
{
    RECT client = {};
    ::GetClientRect(tree, &client);
    const int reach = ::GetSystemMetrics(SM_CXDOUBLECLK) + 2;
    std::vector<POINT> places;
    if (const LPARAM selected = ::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)) {
        const RECT label = TreeItemLabel(tree, selected);
        if (label.right + 2 * reach < client.right)
            places.push_back({(label.right + client.right) / 2, (label.top + label.bottom) / 2});
    }
    if (const LPARAM last = ::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_LASTVISIBLE, 0)) {
        const RECT row = TreeItemRect(tree, last, false);
        if (row.bottom + 2 * reach < client.bottom)
            places.push_back({(client.left + client.right) / 2, (row.bottom + client.bottom) / 2});
    }
    for (POINT place : places) {
        CRemote remote(tree, sizeof(TVHITTESTINFO));
        TVHITTESTINFO hit = {};
        hit.pt = place;
        ::SendMessageW(tree, TVM_HITTEST, 0, remote.Put(hit));
        const UINT flags = remote.Get<TVHITTESTINFO>().flags;
        if (::PtInRect(&client, place) && (flags & (TVHT_ONITEMRIGHT | TVHT_NOWHERE)) &&
            !(flags & (TVHT_ONITEM | TVHT_ONITEMBUTTON))) {
            at = place;
            ::ClientToScreen(tree, &at);
            return true;
        }
    }
    return false;
}

// A click that gives the tree the keyboard's focus and changes nothing in it
// (TreeFocusPoint), once the tree can take it; true once it has the focus.
inline bool FocusTreeByClick(HWND tree)
{
    POINT at = {};
    if (!TreeFocusPoint(tree, at)) {
        std::fprintf(stderr, "The tree shows no place where a click only gives it the focus\n");
        return false;
    }
    ReadyForClick(tree, at);
    ClickAt(at);
    return WaitFor([&] { return FocusIn(tree) == tree; });
}

// A click on the tree item once the tree can take it; true once the tree has
// selected it. A click its program took without selecting it was lost on its
// way, and is given again, beside the one before by more than a double
// click's reach, so that the two make no double click. An item selected
// already is not clicked on its label, where the click would begin the
// editing of its name: the tree only takes the focus (FocusTreeByClick).
inline bool ClickTreeItem(HWND tree, HTREEITEM item)
{
    if (TreeView_GetSelection(tree) == item)
        return FocusTreeByClick(tree) && TreeView_GetSelection(tree) == item;
    const int beside[] = {0, ::GetSystemMetrics(SM_CXDOUBLECLK) / 2 + 1, -(::GetSystemMetrics(SM_CXDOUBLECLK) / 2 + 1)};
    for (int shift : beside) {
        POINT at = TreeItemPoint(tree, reinterpret_cast<LPARAM>(item));
        at.x += shift;
        ReadyForClick(tree, at);
        ClickAt(at);
        if (!InputTaken(InputWitness(tree)) || TreeView_GetSelection(tree) == item)
            break;
    }
    return WaitFor([&] { return TreeView_GetSelection(tree) == item; });
}

// True once the program's main window is in front and enabled, no dialog or
// menu of the program shows, no other window has the keyboard's focus and
// the program answers a message sent to it (it has taken the front it was
// given and come back to its messages): keys typed then reach it. A closed
// dialog gives the front back to the main window a moment later, and keys
// sent in between reach no window of the program; a menu left open by an
// earlier step would take them.
inline bool ReadyForKeys(const CProgramRun& program)
{
    HWND main = program.Main();
    return WaitFor([&] {
        HWND focus = FocusIn(main);
        DWORD_PTR answer = 0;
        return ::GetForegroundWindow() == main && ::IsWindowEnabled(main) && !program.FindDialog() &&
               !program.FindPopup(L"QMXPopupMenu") && (!focus || focus == main || ::IsChild(main, focus)) &&
               ::SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer);
    });
}

// The menu of the main window's menu bar that Alt and the letter open, once
// keys reach the program (OpenPopup).
inline HWND OpenMenuByKeys(const CProgramRun& program, WORD letter)
{
    return OpenPopup(
        program, program.Main(), [&] { return ReadyForKeys(program); }, [&] { PressChord(VK_MENU, letter); },
        "Alt and a letter", [&] { return program.Shows(); });
}

// The first descendant of the window class (the file list of a file dialog).
inline HWND FindByClass(HWND parent, const wchar_t* className)
{
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (CProgramRun::ClassName(child) == className)
            return child;
        if (HWND found = FindByClass(child, className))
            return found;
    }
    return nullptr;
}

// The edit box in which a file dialog takes the name (nested in its combo
// box, or a plain edit).
inline HWND FileNameBox(HWND dialog)
{
    HWND name = CProgramRun::FindById(dialog, 0x47C);
    while (name && CProgramRun::ClassName(name) != L"Edit")
        name = ::GetWindow(name, GW_CHILD);
    return name ? name : CProgramRun::FindById(dialog, 0x480);
}

// True when the edit box's whole text is selected, as the box says.
inline bool WholeSelected(HWND edit)
{
    const DWORD selection = static_cast<DWORD>(::SendMessageW(edit, EM_GETSEL, 0, 0));
    return LOWORD(selection) == 0 && HIWORD(selection) == ::GetWindowTextLengthW(edit);
}

// A click into the edit box, its text replaced by the typed one; true once
// the box shows it. Home, then Shift+End select the text; a Shift the system
// let go of (PressChord) leaves only the caret at the end, and a person
// seeing no selection gives the keys again.
inline bool TypeInto(HWND edit, const std::wstring& text)
{
    ClickWindow(edit);
    WaitFor([&] { return FocusIn(edit) == edit; });
    for (int select = 0; select < 3; ++select) {
        TapKey(VK_HOME);
        if (PressChord(VK_SHIFT, VK_END) && InputTaken(edit) && WholeSelected(edit))
            break;
    }
    TypeText(text.c_str());
    return WaitFor([&] { return CProgramRun::Text(edit) == text; });
}

// The text typed into a file dialog's name box and Enter pressed; false
// when the box did not take it.
inline bool AnswerFileDialogByKeys(HWND dialog, const std::wstring& text)
{
    HWND name = FileNameBox(dialog);
    if (!name || !TypeInto(name, text))
        return false;
    TapKey(VK_RETURN);
    return true;
}

// The report printed: Ctrl+P, then OK in the print dialog; false when no
// dialog came or it did not close.
inline bool PrintByKeys(const CProgramRun& program)
{
    if (!ReadyForKeys(program))
        return false;
    PressChord(VK_CONTROL, 'P');
    HWND print = program.WaitForDialogSaying(kPrintCopies);
    if (!print) {
        std::fprintf(stderr, "no print dialog came; the program shows:%ls\n", program.Shows().c_str());
        return false;
    }
    // The dialog fills its printer list once shown: OK is clicked when it is done.
    ::WaitForInputIdle(program.Process(), 15000);
    ClickWindow(::GetDlgItem(print, IDOK));
    return WaitFor([&] { return !::IsWindow(print); });
}

// Leaves in the folder "DATA" beside the program only the page templates the
// build puts there (those of the sources' resources/templates/DATA): other
// tests and the reports they open write templates there too.
inline void KeepOnlyShippedTemplates()
{
    std::wstring sources = L"Z:" OT_TEST_DATA_DIR L"/../../resources/templates/DATA/";
    for (wchar_t& c : sources) {
        if (c == L'/')
            c = L'\\';
    }
    const std::wstring beside = BesideTests(L"DATA\\");
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW((beside + L"*").c_str(), &found);
    for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = ::FindNextFileW(search, &found)) {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        if (::GetFileAttributesW((sources + found.cFileName).c_str()) == INVALID_FILE_ATTRIBUTES)
            ::DeleteFileW((beside + found.cFileName).c_str());
    }
    if (search != INVALID_HANDLE_VALUE)
        ::FindClose(search);
}

// The program started on the report with the shipped templates only, its
// window in front.
inline bool StartOnReport(CProgramRun& program, const std::wstring& report)
{
    KeepOnlyShippedTemplates();
    SetStartPrefs(3, L"", false);
    if (!program.Start(L"\"" + report + L"\"") || !WaitFor([&] { return program.ReportFrames().size() == 1; }))
        return false;
    ::SetForegroundWindow(program.Main());
    return WaitFor([&] { return ::GetForegroundWindow() == program.Main(); });
}

}  // namespace edtest
