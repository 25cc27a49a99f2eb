#pragma once
// A message sent to a window of the program under test as another program
// (the taskbar, the session's end) sends it, from a thread of its own: the
// test goes on while the program holds it, and sees when it was answered.
#include <windows.h>

#include <atomic>
#include <memory>
#include <thread>

namespace edtest {

class CSentAside {
public:
    CSentAside(HWND window, UINT message, WPARAM wParam = 0) : m_state(std::make_shared<State>())
    {
        // The thread keeps the state it writes: it may outlive this object
        // while a program that never answers holds it.
        std::shared_ptr<State> state = m_state;
        std::thread([state, window, message, wParam] {
            state->result = ::SendMessageW(window, message, wParam, 0);
            state->answered = true;
        }).detach();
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

}  // namespace edtest
