#pragma once
// CUserWait: marks a step that waits on the user (a message box, a modal
// dialog or property sheet, a file, print or colour dialog, a drag, a
// popup menu, the printing box). Such a step runs a message loop of its own,
// which hands on whatever else arrives meanwhile, a close of the program or
// of a report among them (posted by another program, the taskbar or the
// session's end). That close would free the documents and windows the
// waiting step goes on with once the user answers, so while any step
// waits, frames that close a report or the program refuse to close and the
// session may not end (CFrameWnd).
class CUserWait {
public:
    CUserWait();
    ~CUserWait();
    CUserWait(const CUserWait&) = delete;
    CUserWait& operator=(const CUserWait&) = delete;

    // Some step of the program waits on the user now.
    static bool Any();
};
