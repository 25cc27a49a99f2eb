/*
 * Wraps the system rebar control. Create registers the rebar window class and makes the window.
 * AddBar appends one band per child window, sized from that window's current rectangle. The two
 * queries count the bands and find one by its child's control id. Every band record is sent with
 * the fixed size kBandInfoSize, and the saved layout relies on that same size when it reads bands
 * back.
 */
#include "docking/frames/QMXPReBar.h"

#include <commctrl.h>

IMPLEMENT_DYNAMIC(CQMXPReBar, CWnd)

CQMXPReBar::CQMXPReBar() = default;

CQMXPReBar::~CQMXPReBar() = default;

BOOL CQMXPReBar::Create(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
    // The rebar window class exists only after the cool classes are initialised; without this step
    // CreateEx would find no such class.
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_COOL_CLASSES};
    ::InitCommonControlsEx(&icc);
    return CWnd::CreateEx(0, REBARCLASSNAMEW, nullptr,
                          dwStyle | dwCtrlStyle | RBS_BANDBORDERS | RBS_VARHEIGHT | CCS_NODIVIDER, CRect(0, 0, 0, 0),
                          pParentWnd, nID);
}

BOOL CQMXPReBar::AddBar(CWnd* pBar, LPCWSTR lpszText, DWORD dwStyle) {
    CRect rectBar;
    pBar->GetWindowRect(&rectBar);
    REBARBANDINFOW rbbi{};
    rbbi.cbSize = kBandInfoSize;
    rbbi.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_ID;
    rbbi.fStyle = dwStyle;
    rbbi.hwndChild = pBar->m_hWnd;
    rbbi.cxMinChild = static_cast<UINT>(rectBar.Width());
    rbbi.cyMinChild = static_cast<UINT>(rectBar.Height());
    rbbi.cx = static_cast<UINT>(rectBar.Width());
    rbbi.wID = static_cast<UINT>(pBar->GetDlgCtrlID());
    if (lpszText != nullptr) {
        rbbi.fMask |= RBBIM_TEXT;
        rbbi.lpText = const_cast<LPWSTR>(lpszText);
    }
    // A band index of -1 inserts at the end; the message returns zero on failure, which becomes
    // FALSE here.
    return SendMessage(RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&rbbi)) != 0;
}

UINT CQMXPReBar::GetBandCount() const {
    return static_cast<UINT>(::SendMessageW(m_hWnd, RB_GETBANDCOUNT, 0, 0));
}

int CQMXPReBar::FindBandByChildID(UINT nID) const {
    const UINT nCount = GetBandCount();
    for (UINT i = 0; i < nCount; ++i) {
        REBARBANDINFOW rbbi{};
        rbbi.cbSize = kBandInfoSize;
        rbbi.fMask = RBBIM_CHILD;
        if (::SendMessageW(m_hWnd, RB_GETBANDINFOW, i, reinterpret_cast<LPARAM>(&rbbi)) && rbbi.hwndChild != nullptr &&
            static_cast<UINT>(::GetDlgCtrlID(rbbi.hwndChild)) == nID)
            return static_cast<int>(i);
    }
    return -1;
}
