// Tests of the progress interface's stages and of the progress window.
#include "framework/KWProgressInterface.h"
#include "appwindows/KWBusyCursor.h"
#include "appwindows/KWProgressWnd.h"

#include "resources/FrameworkDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A bar without a window: it records every position it is given.
class CRecordingProgress : public CKWProgressInterface {
public:
    // Only SetPos appends to positions, so the start value and any StepIt move never appear there;
    // upper is what GetUpper reports as the bar's top.
    explicit CRecordingProgress(int upper, int start = 0) : m_upper(upper), m_pos(start) {}
    // Every SetPos argument in call order, repeats included, so an expected list without repeats
    // shows that the interface set no position twice.
    std::vector<int> positions;

    void StepIt() override { ++m_pos; }
    int GetPos() override { return m_pos; }
    void SetPos(int position) override
    {
        m_pos = position;
        positions.push_back(position);
    }
    int GetUpper() override { return m_upper; }

private:
    int m_upper;
    int m_pos;
};

// Values from first up to last inclusive, in steps of step, which must be positive: Range(2, 80,
// 2) gives 2, 4, ... 80, forty values. A last that is not on a step is left out.
std::vector<int> Range(int first, int last, int step)
{
    std::vector<int> values;
    for (int v = first; v <= last; v += step)
        values.push_back(v);
    return values;
}

}  // namespace

TEST(CKWProgressInterface, StagesMoveForwardWithinTheirShare)
{
    struct Case {
        const char* name;
        double share;
        int upper;
        int start;
        int units;
        int advances;
        std::vector<int> positions;
    };
    const Case cases[] = {
        {"0.8 of 100 in 40 units: 2 per unit", 0.8, 100, 0, 40, 40, Range(2, 80, 2)},
        {"no units: one position per advance", 1.0, 100, 0, 0, 5, Range(1, 5, 1)},
        {"more units than positions: never backwards", 1.0, 10, 0, 40, 40, Range(1, 10, 1)},
        {"never beyond the stage end", 0.5, 100, 0, 10, 15, Range(5, 50, 5)},
        {"a later stage starts where the bar stands", 0.2, 100, 80, 4, 4, Range(85, 100, 5)},
    };
    for (const Case& c : cases) {
        CRecordingProgress progress(c.upper, c.start);
        progress.SetStageShare(c.share);
        progress.BeginStage(c.units);
        // The value returned by the last Advance must equal the final recorded position, even when
        // the last calls no longer moved the bar.
        int last = 0;
        for (int i = 0; i < c.advances; ++i)
            last = progress.Advance();
        EXPECT_EQ(c.positions, progress.positions) << c.name;
        EXPECT_EQ(c.positions.back(), last) << c.name;
    }
}

// After one Advance at 2, Update jumps to the stage end, 80. The second Update records nothing
// because the bar already stands there.
TEST(CKWProgressInterface, UpdateJumpsToTheStageEndOnce)
{
    CRecordingProgress progress(100);
    progress.SetStageShare(0.8);
    progress.BeginStage(40);
    progress.Advance();
    progress.Update();
    progress.Update();
    EXPECT_EQ((std::vector<int>{2, 80}), progress.positions);

    // The rest of the range in a second stage.
    progress.SetStageShare(0.2);
    // A stage with no units begins where the bar stands, 80, so its end is 80 + 0.2 x 100 = 100.
    progress.BeginStage(0);
    progress.Update();
    EXPECT_EQ(100, progress.GetPos());
}

namespace {

WNDPROC g_barProc = nullptr;
int g_barPaints = 0;

// Counts the bar's paint messages and passes every message on to the saved procedure, so the bar
// still draws and its repaint is handled as before.
LRESULT CALLBACK CountBarPaints(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT)
        ++g_barPaints;
    return ::CallWindowProcW(g_barProc, hWnd, message, wParam, lParam);
}

WNDPROC g_windowProc = nullptr;
HCURSOR g_chosen = nullptr;

// The cursor the window chose, read before anything run after its
// procedure could replace it.
LRESULT CALLBACK ReadChosenCursor(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The original's result is returned unchanged, so the hook only observes and the window
    // behaves as it would without it.
    const LRESULT result = ::CallWindowProcW(g_windowProc, hWnd, message, wParam, lParam);
    if (message == WM_SETCURSOR)
        g_chosen = ::GetCursor();
    return result;
}

}  // namespace

TEST(CKWProgressWnd, HiddenWindowWithLabelAndBar)
{
    HWND hWnd = nullptr;
    {
        CKWProgressWnd window;
        // The handle is kept outside the block so that the window's destruction can be checked
        // after the object is gone.
        hWnd = window.m_hWnd;
        ASSERT_TRUE(::IsWindow(hWnd));
        EXPECT_FALSE(::IsWindowVisible(hWnd)) << "hidden until shown";
        EXPECT_EQ(0u, window.GetStyle() & WS_CAPTION);
        EXPECT_EQ(nullptr, ::GetDlgItem(hWnd, IDOK)) << "no way to cancel";
        wchar_t text[64] = {};
        ::GetDlgItemTextW(hWnd, IDC_KW_PROGRESS_TEXT, text, 64);
        EXPECT_STREQ(L"Processing...", text);
        // Before any SetRange the bar's upper end is 1000 and its position 0.
        EXPECT_EQ(1000, window.GetUpper());
        EXPECT_EQ(0, window.GetPos());

        window.SetRange(1, 100);
        window.SetStep(1);
        EXPECT_EQ(100, window.GetUpper());
        window.SetPos(1);
        window.StepIt();
        EXPECT_EQ(2, window.GetPos());

        window.SetMessage(L"Saving...");
        ::GetDlgItemTextW(hWnd, IDC_KW_PROGRESS_TEXT, text, 64);
        EXPECT_STREQ(L"Saving...", text);

        // Show and Hide report whether the window was visible before the call, so a second call in
        // a row returns the opposite of the first.
        EXPECT_FALSE(window.Show()) << "not visible before";
        EXPECT_TRUE(::IsWindowVisible(hWnd));
        EXPECT_TRUE(window.Show());
        EXPECT_TRUE(window.Hide());
        EXPECT_FALSE(window.Hide());

        // The document's use: 1..100 and the whole range in one stage.
        window.SetPos(1);
        window.SetStageShare(0.8);
        // The stage's span comes from the upper end, not from the width of 1..100: 0.8 x 100 = 80
        // over 40 units is 2 each, so from 1 the bar ends at 81.
        window.BeginStage(40);
        for (int i = 0; i < 40; ++i)
            window.Advance();
        EXPECT_EQ(81, window.GetPos()) << "from 1, 0.8 of the upper end 100";

        // Many moves at once: each is taken, few are drawn, the last one is.
        window.Show();
        HWND bar = ::GetDlgItem(hWnd, IDC_KW_PROGRESS_BAR);
        g_barPaints = 0;
        // The bar's procedure is replaced to count its paints, and it is restored after the loop.
        g_barProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountBarPaints)));
        const DWORD began = ::GetTickCount();
        for (int position = 1; position <= 100; ++position) {
            window.SetPos(position);
            EXPECT_EQ(position, window.GetPos());
        }
        // A move is drawn at most every 40 ms, and the end: a loaded machine
        // that took longer over the moves draws more of them.
        const int intervals = static_cast<int>((::GetTickCount() - began) / 40);
        EXPECT_LT(g_barPaints, std::max(20, intervals + 3)) << intervals << " intervals";
        EXPECT_GE(g_barPaints, 1) << "the end is drawn";
        ::SetWindowLongPtrW(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_barProc));
    }
    EXPECT_FALSE(::IsWindow(hWnd)) << "the window went with the object";
}

// Over the window and its bar, the cursor of the work under it, chosen by the
// window itself: never its arrow first, which the busy one then replaces.
TEST(CKWProgressWnd, ChoosesTheBusyCursorOverItselfAndItsBar)
{
    CKWProgressWnd window;
    window.Show();
    HWND bar = ::GetDlgItem(window.m_hWnd, IDC_KW_PROGRESS_BAR);
    g_windowProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(window.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ReadChosenCursor)));
    struct Row {
        int waits, background;
        const wchar_t* expected;
    };
    // No wait and no background work give the arrow, background work alone gives the app-starting
    // cursor, and any wait gives the wait cursor, with or without background work.
    for (const Row& row : {Row{0, 0, IDC_ARROW}, Row{0, 1, IDC_APPSTARTING}, Row{1, 0, IDC_WAIT}, Row{1, 1, IDC_WAIT}}) {
        // The start and end of background work are paired within each row, so the next row starts
        // without it.
        if (row.background)
            CKWBusyCursor::BeginBackground();
        {
            // A CWait is made only for rows with waits. It is destroyed at the end of this block,
            // before the background work ends.
            std::unique_ptr<CKWBusyCursor::CWait> wait(row.waits ? new CKWBusyCursor::CWait : nullptr);
            for (HWND over : {window.m_hWnd, bar}) {
                // Cleared before each message, so a message the window's procedure never handles
                // leaves nullptr and fails, instead of keeping the previous row's cursor.
                g_chosen = nullptr;
                ::SendMessageW(over, WM_SETCURSOR, reinterpret_cast<WPARAM>(over), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
                // System cursors loaded with a null module are shared handles, so the chosen
                // cursor can be compared by handle.
                EXPECT_EQ(::LoadCursorW(nullptr, row.expected), g_chosen)
                    << row.waits << " waits, " << row.background << " in the background, over "
                    << (over == bar ? "the bar" : "the window");
            }
        }
        if (row.background)
            CKWBusyCursor::EndBackground();
    }
    ::SetWindowLongPtrW(window.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_windowProc));
}
