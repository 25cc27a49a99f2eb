// The library's global data, the root of every bar and the global docking
// utilities, on bars inside a test frame.
#include "CanvasTestSupport.h"
#include "DockingTestSupport.h"

#include "docking/bars/QMXPBaseControlBar.h"
#include "docking/bars/QMXPGlobalUtils.h"
#include "docking/bars/QMXPLibraryGlobals.h"
#include "docking/toolbars/QMXPGlobalData.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/ControlBar.h"
#include "platform/classlib/MemFile.h"
#include "platform/classlib/PropertySheet.h"
#include "tests/framework/ScratchRegistryKey.h"

#include <gtest/gtest.h>

using namespace docking_test;

namespace {

// A bar that records the styles reported to it.
class CRecordingBar : public CQMXPBaseControlBar {
public:
    // Keeps the last style reported through the override, so a test can compare it with
    // GetBarStyle.
    void OnChangeBarStyle(DWORD dwNewStyle) override { m_dwReported = dwNewStyle; }
    DWORD m_dwReported = 0;
};

// Font enumeration callback: adds one to the int lParam points to for each font of the family;
// returning 1 lets enumeration go on.
int CALLBACK CountFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM lParam) {
    ++*reinterpret_cast<int*>(lParam);
    return 1;
}

TEST(GlobalDataTest, FontsAndTextHeights) {
    LOGFONTW logFont{};
    {
        // The menu font's face gives way to Tahoma when it is installed, else to MS Sans Serif.
        const CWineFontsScope fonts;
        ASSERT_TRUE(fonts.IsReady());
        ASSERT_NE(globalData.fontRegular.GetLogFont(&logFont), 0);
        EXPECT_STREQ(logFont.lfFaceName, L"Tahoma");
    }
    CClientDC dcScreen(nullptr);
    // Counts the Tahoma fonts on the screen DC, which decides the face the regular font must have
    // outside the font scope.
    int nTahoma = 0;
    ::EnumFontFamiliesW(dcScreen.m_hDC, L"Tahoma", CountFamily, reinterpret_cast<LPARAM>(&nTahoma));
    ASSERT_NE(globalData.fontRegular.GetLogFont(&logFont), 0);
    EXPECT_STREQ(logFont.lfFaceName, nTahoma > 0 ? L"Tahoma" : L"MS Sans Serif");
    ASSERT_NE(globalData.fontBold.GetLogFont(&logFont), 0);
    EXPECT_EQ(logFont.lfWeight, FW_BOLD);
    ASSERT_NE(globalData.fontVert.GetLogFont(&logFont), 0);
    // lfEscapement is in tenths of a degree, so the vertical font's text runs at 270 degrees.
    EXPECT_EQ(logFont.lfEscapement, 2700);

    const struct {
        CFont* pFont;
        int nHeight;
    } cases[] = {{&globalData.fontRegular, globalData.textHeight}, {&globalData.fontVert, globalData.textHeightVert}};
    for (const auto& c : cases) {
        CClientDC dc(nullptr);
        CFont* pOld = dc.SelectObject(c.pFont);
        TEXTMETRICW tm{};
        dc.GetTextMetrics(&tm);
        dc.SelectObject(pOld);
        // Each stored text height is the font's tmHeight plus 2, for the horizontal and the
        // vertical font alike.
        EXPECT_EQ(c.nHeight, tm.tmHeight + 2);
    }

    // The library's own cursors and tool icon are in the resources.
    for (UINT nID : {30980u, 30981u, 16919u})
        EXPECT_NE(::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nID)), nullptr) << nID;
    HICON hIcon = static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(16931), IMAGE_ICON,
                                                  globalData.GetSmallIconSize().cx, globalData.GetSmallIconSize().cy, 0));
    EXPECT_NE(hIcon, nullptr);
    ::DestroyIcon(hIcon);
}

class BarRootTest : public ::testing::Test {
protected:
    // Each test gets a 300x200 frame and a visible bar with id 59392, aligned to the top, that may
    // float and be closed.
    void SetUp() override {
        m_pFrame = MakeFrame(300, 200);
        ASSERT_NE(m_pFrame, nullptr);
        ASSERT_TRUE(m_bar.CreateEx(0, nullptr, L"Bar", WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect(10, 20, 110, 50),
                                   m_pFrame, 59392, QMXP_CBRS_FLOAT | QMXP_CBRS_CLOSE));
    }
    void TearDown() override {
        m_bar.DestroyWindow();
        m_pFrame->DestroyWindow();
        // The dialog-application flag is set by a test through GetDockManager and would otherwise
        // carry over into later tests.
        qmxGlobalUtils.m_bDialogApp = FALSE;
    }
    CDockTestFrame* m_pFrame = nullptr;
    CRecordingBar m_bar;
};

TEST_F(BarRootTest, StylesSidesAndPlaces) {
    EXPECT_EQ(m_bar.GetDockSiteFrameWnd(), m_pFrame);
    EXPECT_EQ(QMXFindOwnerFrame(&m_bar), m_pFrame);
    EXPECT_TRUE(m_bar.IsHorizontal());
    EXPECT_TRUE(m_bar.IsDocked());
    EXPECT_TRUE(m_bar.CanFloat());
    EXPECT_TRUE(m_bar.CanBeClosed());
    EXPECT_EQ(m_bar.GetDockingMode(), QMXP_DT_STANDARD);
    // After this alignment IsHorizontal is false, the override receives the new style, and the
    // style is the window bits plus 0x4000 alone, so CBRS_ALIGN_TOP from creation is gone.
    m_bar.SetCurrentAlignment(0x4000);
    EXPECT_FALSE(m_bar.IsHorizontal());
    EXPECT_EQ(m_bar.m_dwReported, m_bar.GetBarStyle());
    EXPECT_EQ(m_bar.GetBarStyle(), static_cast<DWORD>(WS_CHILD | WS_VISIBLE | 0x4000));

    const struct {
        BOOL bStretch;
        BOOL bHorz;
        CSize size;
    } layouts[] = {{TRUE, TRUE, CSize(32767, 0)}, {TRUE, FALSE, CSize(0, 32767)}, {FALSE, TRUE, CSize(0, 0)}};
    for (const auto& c : layouts)
        EXPECT_EQ(m_bar.CalcFixedLayout(c.bStretch, c.bHorz), c.size);

    // The alignment and visibility in an archive, OR-ed into the style on loading.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        m_bar.Serialize(ar);
    }
    EXPECT_EQ(file.GetLength(), 8u);
    file.SeekToBegin();
    CRecordingBar loaded;
    // loaded starts with 0x0100, so the load is seen to OR the stored alignment in: 0x0100 |
    // 0x4000 = 0x4100, not a replacement.
    loaded.SetBarStyle(0x0100);
    CArchive ar(&file, CArchive::load);
    loaded.Serialize(ar);
    EXPECT_EQ(loaded.GetBarStyle(), 0x4100u);
    EXPECT_TRUE(loaded.GetRecentVisibleState());

    // A move to the present place leaves the deferred positions alone.
    CRect rect(10, 20, 110, 50);
    HDWP hdwp = ::BeginDeferWindowPos(1);
    EXPECT_EQ(m_bar.MoveWindow(rect, TRUE, hdwp), hdwp);
    ::EndDeferWindowPos(hdwp);
}

TEST_F(BarRootTest, VisibilityIsKeptUnderTheBarsId) {
    // The profile is the scratch key's path with a trailing backslash; the bar adds its section
    // name below it.
    const CScratchRegistryKey scratch;
    const std::wstring profile = scratch.Path() + L"\\";
    // Nothing is stored yet, so loading fails.
    EXPECT_FALSE(m_bar.LoadState(profile.c_str()));
    EXPECT_TRUE(m_bar.SaveState(profile.c_str()));
    // This call writes to the section QMXPBaseControlBar-59392a, as the reads below show; -1 keeps
    // the bar's own id in the name.
    EXPECT_TRUE(m_bar.SaveState(profile.c_str(), static_cast<UINT>(-1), 10));
    m_bar.ShowWindow(SW_HIDE);
    // The bar is hidden first and saved under id 7, so that section holds 0 while the earlier ones
    // keep 1.
    EXPECT_TRUE(m_bar.SaveState(profile.c_str(), 7));
    DWORD dwType = 0;
    std::wstring bytes;
    ASSERT_TRUE(scratch.Get(profile + L"QMXPBaseControlBar-59392", L"IsVisible", dwType, bytes));
    EXPECT_EQ(dwType, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(scratch.GetDword(profile + L"QMXPBaseControlBar-59392a", L"IsVisible"), 1u);
    EXPECT_EQ(scratch.GetDword(profile + L"QMXPBaseControlBar-7", L"IsVisible"), 0u);

    // Loading the section where the bar was visible sets its recent visible state and marks it as
    // restored.
    ASSERT_TRUE(m_bar.LoadState(profile.c_str(), static_cast<UINT>(-1), 10));
    EXPECT_TRUE(m_bar.GetRecentVisibleState());
    EXPECT_TRUE(m_bar.IsRestoredFromRegistry());
    // While the library restores a layout, the bar is as visible as it was stored.
    qmxRestoringDockState = TRUE;
    EXPECT_TRUE(m_bar.IsVisible());
    // Outside a restore, IsVisible follows the window, which is hidden.
    qmxRestoringDockState = FALSE;
    EXPECT_FALSE(m_bar.IsVisible());
}

TEST_F(BarRootTest, ForwardersOfABarWithoutFrameAnswerEarlyOnceDialogsAreMet) {
    CRecordingBar loose;
    DWORD dwAlignment = 0;
    BOOL bOuter = FALSE;
    EXPECT_FALSE(loose.InsertControlBar(&m_bar, nullptr));
    EXPECT_FALSE(loose.IsPointNearDockBar(CPoint(0, 0), dwAlignment, bOuter));
    // Both lookups return null, and afterwards m_bDialogApp is set; from then on the forwarders of
    // the frameless bar return TRUE.
    CPropertySheet sheet;
    EXPECT_EQ(qmxGlobalUtils.GetDockManager(&sheet), nullptr);
    EXPECT_EQ(qmxGlobalUtils.GetDockManager(m_pFrame), nullptr);
    EXPECT_TRUE(qmxGlobalUtils.m_bDialogApp);
    EXPECT_TRUE(loose.InsertControlBar(&m_bar, nullptr));
    EXPECT_TRUE(loose.IsPointNearDockBar(CPoint(0, 0), dwAlignment, bOuter));
    EXPECT_TRUE(loose.RemoveControlBarFromDockManager(&m_bar));
    // Even then, no bar is found at the point.
    EXPECT_EQ(loose.ControlBarFromPoint(CPoint(0, 0), 15), nullptr);
}

// While the frame is in context-help mode, a bar leaves keys and clicks to
// the frame's help loop: its owner's accelerators are not offered them.
TEST_F(BarRootTest, InContextHelpModeTheBarPassesMessagesOn) {
    // F5 in the frame's accelerator table maps to the command the test frame logs as
    // frame:HANDLED.
    ACCEL key = {FVIRTKEY, VK_F5, ID_DOCKTEST_HANDLED};
    m_pFrame->m_hAccelTable = ::CreateAcceleratorTableW(&key, 1);
    MSG msg = {m_bar.m_hWnd, WM_KEYDOWN, VK_F5, 0, 0, {0, 0}};
    // Help mode is switched off again at the end, to show the accelerator works once more.
    for (const BOOL bHelpMode : {FALSE, TRUE, FALSE}) {
        Log().clear();
        m_pFrame->m_bHelpMode = bHelpMode;
        // Outside help mode the key goes through the owner's accelerators and is reported handled;
        // in help mode it is passed on and nothing is logged.
        EXPECT_EQ(m_bar.PreTranslateMessage(&msg), !bHelpMode) << bHelpMode;
        EXPECT_EQ(Log(), bHelpMode ? std::vector<std::wstring>{} : std::vector<std::wstring>{L"frame:HANDLED"});
    }
    ::DestroyAcceleratorTable(m_pFrame->m_hAccelTable);
    m_pFrame->m_hAccelTable = nullptr;
}

TEST(GlobalUtilsTest, FlipRectTurnsTheEdges) {
    const struct {
        int nAngle;
        CRect expected;
    } cases[] = {{90, CRect(4, 1, 2, 3)}, {-90, CRect(2, 3, 4, 1)}, {180, CRect(1, 4, 3, 2)}, {0, CRect(1, 2, 3, 4)}};
    for (const auto& c : cases) {
        CRect rect(1, 2, 3, 4);
        qmxGlobalUtils.FlipRect(rect, c.nAngle);
        EXPECT_EQ(rect, c.expected) << c.nAngle;
    }
}

TEST(GlobalUtilsTest, CheckAlignmentTriesTopLeftBottomRight) {
    const CRect rect(100, 100, 200, 150);
    // The rectangle spans 100 to 200 by 100 to 150, with a 15-pixel strip. (99, 99) matches 0x2000
    // when all sides are enabled but 0x1000 when only that one is. (150, 164) lies 14 below the
    // bottom and gives 0x8000, while 165 falls outside. (205, 120) gives 0x4000. With bOuter
    // FALSE, a point just inside the top edge matches.
    const struct {
        CPoint point;
        BOOL bOuter;
        DWORD dwEnabled;
        BOOL bFound;
        DWORD dwAlignment;
    } cases[] = {
        {CPoint(99, 99), TRUE, 0xF000, TRUE, 0x2000},  // top is tried before left
        {CPoint(99, 99), TRUE, 0x1000, TRUE, 0x1000},
        {CPoint(150, 99), TRUE, 0xD000, FALSE, 0},
        {CPoint(150, 101), TRUE, 0xF000, FALSE, 0},  // inside the bar: no outer strip
        {CPoint(150, 101), FALSE, 0xF000, TRUE, 0x2000},
        {CPoint(150, 165), TRUE, 0xF000, FALSE, 0},  // the strip's bottom edge is outside
        {CPoint(150, 164), TRUE, 0xF000, TRUE, 0x8000},
        {CPoint(205, 120), TRUE, 0xF000, TRUE, 0x4000},
    };
    for (const auto& c : cases) {
        DWORD dwAlignment = 0;
        EXPECT_EQ(qmxGlobalUtils.CheckAlignment(c.point, nullptr, 15, c.bOuter, dwAlignment, c.dwEnabled, &rect),
                  c.bFound)
            << c.point.x << "," << c.point.y;
        EXPECT_EQ(dwAlignment, c.dwAlignment) << c.point.x << "," << c.point.y;
    }
}

}  // namespace
