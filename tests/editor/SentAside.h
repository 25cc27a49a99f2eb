#pragma once
// Messages another program exchanges with the program under test, each
// from a thread of its own: one sent as the taskbar or the session's end
// sends it, the test going on while the program holds it; and a DDE
// conversation whose answer the other program holds, keeping the program's
// handler at work meanwhile.
#include "ProgramRun.h"
#include "tests/support/AsideThread.h"

#include <windows.h>
#include <dde.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

namespace edtest {

class CSentAside {
public:
    CSentAside(HWND window, UINT message, WPARAM wParam = 0) : m_state(std::make_shared<State>())
    {
        // The thread keeps the state it writes: it may outlive this object
        // while a program that never answers holds it.
        std::shared_ptr<State> state = m_state;
        const test_support::CAsideThread sender([state, window, message, wParam] {
            state->result = ::SendMessageW(window, message, wParam, 0);
            state->answered = true;
        });
        if (!sender.Started())
            ADD_FAILURE() << "message 0x" << std::hex << message << " was not sent: no thread could be made to send it";
    }
    bool Answered() const { return m_state->answered; }
    LRESULT Result() const { return m_state->result; }

private:
    struct State {
        std::atomic<bool> answered{false};
        std::atomic<LRESULT> result{0};
    };
    std::shared_ptr<State> m_state;
};

// Another program opens a DDE conversation with the program under the
// shell's service and topic, and holds the program's answer: the program's
// handler of the opening waits in its SendMessage of WM_DDE_ACK, looking at
// its message queue, until Release. The opening is sent, as the shell sends
// it (a handler of another program's message), or posted (a handler of a
// message from the program's own queue).
class CHeldDdeAnswer {
public:
    CHeldDdeAnswer(HWND server, const wchar_t* service, bool sent)
        : m_state(std::make_shared<State>()), m_thread([state = m_state, server, service = std::wstring(service), sent] {
            WNDCLASSW wc = {};
            wc.lpfnWndProc = WndProc;
            wc.hInstance = ::GetModuleHandleW(nullptr);
            wc.lpszClassName = L"OTHeldDdeClient";
            ::RegisterClassW(&wc);
            HWND client = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                            wc.hInstance, nullptr);
            ::SetWindowLongPtrW(client, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state.get()));
            const ATOM atomService = ::GlobalAddAtomW(service.c_str());
            const ATOM atomTopic = ::GlobalAddAtomW(L"system");
            const LPARAM names = MAKELPARAM(atomService, atomTopic);
            if (sent) {
                ::SendMessageW(server, WM_DDE_INITIATE, reinterpret_cast<WPARAM>(client), names);
            } else if (::PostMessageW(server, WM_DDE_INITIATE, reinterpret_cast<WPARAM>(client), names)) {
                // The answer is sent to this thread while it looks at its queue.
                while (!state->answered && !state->released) {
                    ::MsgWaitForMultipleObjects(1, &state->release, FALSE, INFINITE, QS_ALLINPUT);
                    MSG msg;
                    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                        ::DispatchMessageW(&msg);
                }
            }
            ::GlobalDeleteAtom(atomService);
            ::GlobalDeleteAtom(atomTopic);
            if (state->partner)
                ::PostMessageW(state->partner, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(client), 0);
            ::DestroyWindow(client);
        })
    {
        if (!m_thread.Started())
            ADD_FAILURE() << "the DDE conversation was not opened: no thread could be made for it";
    }
    // The conversation ends once the program's handler has its answer; one
    // the program never took (its handler stuck) fails the test and is let go.
    ~CHeldDdeAnswer()
    {
        Release();
        if (m_thread.Started() && !m_thread.Ended(StretchedByLoad(kProgramWaitMs)))
            ADD_FAILURE() << "the DDE conversation did not end: the program never took its opening or its answer";
    }
    CHeldDdeAnswer(const CHeldDdeAnswer&) = delete;
    CHeldDdeAnswer& operator=(const CHeldDdeAnswer&) = delete;

    // The program's answer arrived and is held.
    bool Holding() const { return m_state->answered && !m_state->released; }
    // The program's handler gets its answer and goes on.
    void Release()
    {
        m_state->released = true;
        ::SetEvent(m_state->release);
    }

private:
    struct State {
        State() : release(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
        ~State() { ::CloseHandle(release); }
        HANDLE release;
        std::atomic<bool> answered{false};
        std::atomic<bool> released{false};
        HWND partner = nullptr;
    };

    static LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* state = reinterpret_cast<State*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message != WM_DDE_ACK || !state || state->answered)
            return ::DefWindowProcW(window, message, wParam, lParam);
        // The answer's names are the client's to delete.
        ::GlobalDeleteAtom(LOWORD(lParam));
        ::GlobalDeleteAtom(HIWORD(lParam));
        state->partner = reinterpret_cast<HWND>(wParam);
        state->answered = true;
        ::WaitForSingleObject(state->release, INFINITE);
        return 0;
    }

    std::shared_ptr<State> m_state;
    test_support::CAsideThread m_thread;
};

}  // namespace edtest
