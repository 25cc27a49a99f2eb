#pragma once
// CUserWait: marks a step that waits on the user (a message box, a modal
// dialog or property sheet, a file, print or colour dialog, a drag, a
// popup menu, the printing box). Such a step runs a message loop of its own,
// which hands on whatever else arrives meanwhile, a close of the program or
// of a report among them (posted by another program, the taskbar or the
// session's end). That close would free the documents and windows the
// waiting step goes on with once the user answers, so while any step waits,
// frames that close a report or the program refuse to close and the session
// may not end (CFrameWnd).
class CUserWait {
public:
    CUserWait();
    ~CUserWait();
    CUserWait(const CUserWait&) = delete;
    CUserWait& operator=(const CUserWait&) = delete;

    // Some step of the program waits on the user.
    static bool Any();
    // A close must not run now: some step waits on the user, or the message
    // in hand comes from another thread (another program's command) while
    // a window procedure of this thread is under way. Such a message reaches
    // its window at any look at the queue, also one a handler at work makes
    // (the thumbnail list waiting for its lock), and that handler goes on
    // afterwards.
    static bool Blocks();
};
