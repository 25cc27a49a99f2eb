// The band layout of a library rebar kept in the registry: bands found
// again by their children's ids and put back in order, fixed-size bands
// that keep their width, and stored records that do not fit the rebar.
#include "DockingTestSupport.h"

#include "docking/frames/QMXPReBar.h"
#include "docking/frames/QMXPRebarState.h"
#include "docking/toolbars/QMXPToolBar.h"
#include "docking/toolbars/QMXPToolbarButton.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace docking_test;

namespace {

// Root of the registry tree the rebar state is saved under; SetUp and TearDown delete the whole
// tree, so no test reads values left by another.
constexpr wchar_t kProfile[] = L"Software\\OstraTallier Rebar Test\\";
// The key that holds the rebar's values: the profile path plus "QMXRebar-" and 59396, the same
// number the rebar is created with in SetUp.
const std::wstring kRebarKey = std::wstring(kProfile) + L"QMXRebar-59396";

class RebarStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\OstraTallier Rebar Test");
        m_pFrame = MakeFrame(600, 300);
        ASSERT_NE(m_pFrame, nullptr);
        // 59396 is the rebar's control id, which is also the number at the end of kRebarKey.
        ASSERT_TRUE(m_rebar.Create(m_pFrame, 0, WS_CHILD | WS_VISIBLE, 59396));
        // Three bands with children 101, 102 and 103 in that order; only 102 gets RBBS_FIXEDSIZE,
        // and the fixed-width test looks that band up.
        for (UINT nID : {101u, 102u, 103u})
            ASSERT_TRUE(AddBand(nID, nID == 102 ? RBBS_FIXEDSIZE : 0));
    }
    void TearDown() override {
        m_pFrame->DestroyWindow();
        Pump();
        ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\OstraTallier Rebar Test");
    }
    // Creates a STATIC child whose control id is nID and adds it as a new band at the end. The
    // width 60 + nID % 10 gives each band a different child width, e.g. 61 px for 101 and 64 px
    // for 104. Returns FALSE if the child window cannot be created.
    BOOL AddBand(UINT nID, DWORD dwStyle) {
        // The CWnd objects are kept in m_children so they stay alive while their windows sit in
        // bands.
        m_children.push_back(std::make_unique<CWnd>());
        CWnd* pChild = m_children.back().get();
        if (!pChild->Create(L"STATIC", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60 + static_cast<int>(nID % 10), 20),
                            &m_rebar, nID))
            return FALSE;
        return m_rebar.AddBar(pChild, nullptr, dwStyle);
    }
    // Band order as the list of child control ids, band 0 first; this is how the tests see whether
    // a load moved bands.
    std::vector<UINT> Order() const {
        std::vector<UINT> ids;
        for (UINT i = 0; i < m_rebar.GetBandCount(); ++i) {
            REBARBANDINFOW rbbi = {};
            // 80 is the size the rebar is told the structure has, the same size each saved record
            // is checked against.
            rbbi.cbSize = 80;
            rbbi.fMask = RBBIM_CHILD;
            m_rebar.SendMessage(RB_GETBANDINFOW, i, reinterpret_cast<LPARAM>(&rbbi));
            ids.push_back(static_cast<UINT>(::GetDlgCtrlID(rbbi.hwndChild)));
        }
        return ids;
    }
    // The minimum child width the rebar holds for band nBand.
    UINT MinWidth(UINT nBand) const {
        REBARBANDINFOW rbbi = {};
        rbbi.cbSize = 80;
        rbbi.fMask = RBBIM_CHILDSIZE;
        m_rebar.SendMessage(RB_GETBANDINFOW, nBand, reinterpret_cast<LPARAM>(&rbbi));
        return rbbi.cxMinChild;
    }
    // Save and Load are given the frame, not the rebar, together with the profile path kProfile.
    BOOL Save() { return CQMXPRebarState::SaveRebarState(kProfile, m_pFrame); }
    BOOL Load() { return CQMXPRebarState::LoadRebarState(kProfile, m_pFrame); }

    // Declared first, so it is constructed before the frame pointer, rebar and children and
    // destroyed after them.
    CDockTestApp m_app;
    CDockTestFrame* m_pFrame = nullptr;
    CQMXPReBar m_rebar;
    std::vector<std::unique_ptr<CWnd>> m_children;
};

TEST_F(RebarStateTest, BandsComeBackInTheirOrderByTheirChildrensIds) {
    ASSERT_TRUE(Save());
    // One 80-byte record per band in "RBI".
    EXPECT_EQ(RawRegistryValue(kRebarKey, L"RBI").size(), 3u * 80u);
    const std::vector<BYTE> ids = RawRegistryValue(kRebarKey, L"IDs");
    // "IDs" holds 4 bytes per band, so 12 for three; the low two bytes of the first entry are the
    // first band's child id, 101.
    ASSERT_EQ(ids.size(), 12u);
    EXPECT_EQ(ids[0] | ids[1] << 8, 101);
    // Moving band 2 to index 0 turns 101, 102, 103 into 103, 101, 102.
    m_rebar.SendMessage(RB_MOVEBAND, 2, 0);
    ASSERT_EQ(Order(), (std::vector<UINT>{103, 101, 102}));
    EXPECT_TRUE(Load());
    // Load finds each stored band by its child's id and puts the saved order back.
    EXPECT_EQ(Order(), (std::vector<UINT>{101, 102, 103}));
}

TEST_F(RebarStateTest, AFixedSizeBandKeepsItsWidthOverSavesAndLoads) {
    // Looked up by child id because band indexes can change with a load.
    const int iFixed = m_rebar.FindBandByChildID(102);
    ASSERT_GE(iFixed, 0);
    const UINT cxMin = MinWidth(static_cast<UINT>(iFixed));
    // Three cycles, so a width that drifted a little on each save or load would show.
    for (int nCycle = 0; nCycle < 3; ++nCycle) {
        ASSERT_TRUE(Save());
        ASSERT_TRUE(Load());
    }
    // Found again after the last load, since the fixed band may now be at another index.
    EXPECT_EQ(MinWidth(static_cast<UINT>(m_rebar.FindBandByChildID(102))), cxMin);
}

TEST_F(RebarStateTest, StoredBandsThatDoNotFitLeaveTheRebarAlone) {
    ASSERT_TRUE(Save());
    // The three records just saved, the base for each damaged case.
    std::vector<BYTE> records = RawRegistryValue(kRebarKey, L"RBI");
    // The bands are moved after saving, so a load that applied any record would change the order
    // seen afterwards.
    m_rebar.SendMessage(RB_MOVEBAND, 2, 0);
    const std::vector<UINT> moved = Order();
    // Each case writes its own "RBI" value. Cases run in order, and the band 104 added by the last
    // one stays, so that case must come last.
    const struct {
        const wchar_t* what;
        std::vector<BYTE> rbi;
        bool extraBand;
    } cases[] = {
        {L"short records", std::vector<BYTE>(records.begin(), records.end() - 4), false},
        {L"a record of another size", records, false},
        {L"another band count", records, true},
    };
    for (const auto& c : cases) {
        std::vector<BYTE> rbi = c.rbi;
        // Offset 80 is the first byte of the second 80-byte record; setting it to 100 gives that
        // record a size other than the one the rebar uses.
        if (std::wstring(c.what) == L"a record of another size")
            rbi[80] = 100;  // cbSize of the second record
        ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, kRebarKey.c_str(), L"RBI", REG_BINARY, rbi.data(),
                                    static_cast<DWORD>(rbi.size())),
                  ERROR_SUCCESS);
        // Three records stay stored while the rebar now has four bands.
        if (c.extraBand) {
            ASSERT_TRUE(AddBand(104, 0));
        }
        // Load still reports success even though no record is applied.
        EXPECT_TRUE(Load());
        // The moved order stays; with the extra band, 104 is at the end, where AddBand put it.
        std::vector<UINT> expected = moved;
        if (c.extraBand)
            expected.push_back(104);
        EXPECT_EQ(Order(), expected) << ::testing::PrintToString(std::wstring(c.what));
    }
}

}  // namespace

// A tool bar in a band keeps the size the band gives it when its buttons
// change; the band takes the height the buttons need.
TEST_F(RebarStateTest, AToolBarInABandKeepsTheBandsSizeAfterALayoutChange) {
    CQMXPToolBar bar;
    // 0xE841 is the bar's control id, used below to find its band.
    ASSERT_TRUE(bar.Create(&m_rebar, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE841));
    for (int i = 0; i < 3; ++i)
        bar.InsertButton(new CQMXPToolbarButton(30070 + i, i, L"B", FALSE));
    bar.AdjustLayout();
    // The bar becomes a band child only after its own layout, so the band starts from the bar's
    // size.
    ASSERT_TRUE(m_rebar.AddBar(&bar));
    const int iBand = m_rebar.FindBandByChildID(0xE841);
    ASSERT_GE(iBand, 0);
    // The band is wider than the bar's own layout.
    REBARBANDINFOW rbbi = {};
    rbbi.cbSize = 80;
    rbbi.fMask = RBBIM_SIZE;
    // The band is set to 400 px and then maximized so that it is clearly wider than the three
    // buttons need.
    rbbi.cx = 400;
    m_rebar.SendMessage(RB_SETBANDINFOW, iBand, reinterpret_cast<LPARAM>(&rbbi));
    m_rebar.SendMessage(RB_MAXIMIZEBAND, iBand, TRUE);
    Pump();
    CRect rectBefore;
    bar.GetWindowRect(&rectBefore);
    // Shows that the band, not the bar's own layout, sets the width before the change; the 4 px
    // margin keeps a near match from passing.
    ASSERT_GT(rectBefore.Width(), bar.CalcFixedLayout(FALSE, TRUE).cx + 4);
    // A fourth button and a layout change: the bar stays as the band has it.
    bar.InsertButton(new CQMXPToolbarButton(30073, 3, L"B", FALSE));
    // AdjustLayout after the new button is the change the bar must not use to resize itself.
    bar.AdjustLayout();
    Pump();
    CRect rectAfter;
    bar.GetWindowRect(&rectAfter);
    EXPECT_EQ(rectAfter.left, rectBefore.left);
    EXPECT_EQ(rectAfter.right, rectBefore.right);
    // The buttons were laid out in the band's rectangle.
    EXPECT_LE(bar.GetButton(3)->GetRect().right, rectAfter.Width());
    // The same structure is reused; now only the child size fields are asked for.
    rbbi.fMask = RBBIM_CHILDSIZE;
    m_rebar.SendMessage(RB_GETBANDINFOW, iBand, reinterpret_cast<LPARAM>(&rbbi));
    // The band's minimum child height follows the height the buttons need, and the bar's window
    // takes that height too.
    EXPECT_EQ(static_cast<int>(rbbi.cyMinChild), bar.CalcFixedLayout(FALSE, TRUE).cy);
    EXPECT_EQ(rectAfter.Height(), bar.CalcFixedLayout(FALSE, TRUE).cy);
    bar.DestroyWindow();
}
