/*
 * Saves the band layout of the library rebars under a parent window to the registry and restores
 * it. The two public calls walk the parent's child windows with EnumChildWindows, passing the
 * profile name in a RebarWalk. The callbacks skip every window that is not a CQMXPReBar, and
 * handle each rebar under a key built from the profile and the rebar's control id. A save stores
 * two binary values: the band records with the child handle cleared, and the child control ids in
 * band order. A load applies them only when the counts and record sizes agree, moving bands back
 * into the stored order before setting their info.
 */
#include "docking/frames/QMXPRebarState.h"

#include "docking/bars/QMXPLibraryGlobals.h"
#include "docking/frames/QMXPReBar.h"
#include "docking/frames/QMXPRegistry.h"

#include <commctrl.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// The stored band record: the common controls' record up to the header size.
constexpr UINT kStoredMask =
    RBBIM_STYLE | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_ID | RBBIM_IDEALSIZE | RBBIM_HEADERSIZE;
// A fixed-size band reports its minimum width 4 pixels short of what it was given.
constexpr UINT kFixedSizeExtra = 4;

struct RebarWalk {
    LPCWSTR lpszProfile;
};

// The key is the profile name followed by the control id formatted with qmxRegRebarFormat, so two
// rebars under one frame need different ids to keep separate layouts.
CString RebarKey(LPCWSTR lpszProfile, HWND hWndRebar) {
    CString strKey;
    strKey.Format(qmxRegRebarFormat, static_cast<long>(::GetDlgCtrlID(hWndRebar)));
    return CString(lpszProfile) + strKey;
}

// A window with no permanent class-library object, or whose object is another class, gives null,
// so plain rebars and other children are skipped.
CQMXPReBar* RebarOf(HWND hWnd) {
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CQMXPReBar)) ? static_cast<CQMXPReBar*>(pWnd) : nullptr;
}

// The key is created before the bands are counted, so a rebar with no bands still leaves a key
// behind and reports success.
BOOL SaveOne(HWND hWndRebar, LPCWSTR lpszProfile) {
    CQMXPRegistry reg(FALSE, FALSE);
    if (!reg.CreateKey(RebarKey(lpszProfile, hWndRebar)))
        return FALSE;
    const UINT nCount = static_cast<UINT>(::SendMessageW(hWndRebar, RB_GETBANDCOUNT, 0, 0));
    if (nCount == 0)
        return TRUE;
    std::unique_ptr<BYTE[]> records(new (std::nothrow) BYTE[static_cast<size_t>(nCount) * CQMXPReBar::kBandInfoSize]());
    std::unique_ptr<uint32_t[]> ids(new (std::nothrow) uint32_t[nCount]());
    if (!records || !ids)
        return TRUE;
    for (UINT i = 0; i < nCount; ++i) {
        REBARBANDINFOW rbbi{};
        rbbi.cbSize = CQMXPReBar::kBandInfoSize;
        rbbi.fMask = kStoredMask | RBBIM_CHILD;
        ::SendMessageW(hWndRebar, RB_GETBANDINFOW, i, reinterpret_cast<LPARAM>(&rbbi));
        // A fixed band given a width of 100 reports 96; storing 100 here lets the load hand back
        // the width the band was first given.
        if (rbbi.fStyle & RBBS_FIXEDSIZE)
            rbbi.cxMinChild += kFixedSizeExtra;
        ids[i] = rbbi.hwndChild != nullptr ? static_cast<uint32_t>(::GetDlgCtrlID(rbbi.hwndChild)) : 0;
        // A window handle means nothing in a later session, so the child is named by the separate
        // id list instead, and the mask bit is cleared with it.
        rbbi.hwndChild = nullptr;
        rbbi.fMask &= ~RBBIM_CHILD;
        std::memcpy(records.get() + static_cast<size_t>(i) * CQMXPReBar::kBandInfoSize, &rbbi, CQMXPReBar::kBandInfoSize);
    }
    // Both values hold nCount entries at matching indexes: record i and id i describe band i.
    reg.Write(qmxRegRebarInfo, records.get(), nCount * CQMXPReBar::kBandInfoSize);
    reg.Write(qmxRegRebarIds, reinterpret_cast<const BYTE*>(ids.get()), nCount * sizeof(uint32_t));
    return TRUE;
}

// Records that are not one 80-byte band record per stored id, each saying
// so, are not applied.
bool RecordsMatch(const BYTE* pRecords, UINT nRecordBytes, UINT nCount) {
    // The product is computed in 64 bits so that a huge id count cannot wrap around and match a
    // small record size.
    if (static_cast<uint64_t>(nRecordBytes) != static_cast<uint64_t>(nCount) * CQMXPReBar::kBandInfoSize)
        return false;
    for (UINT i = 0; i < nCount; ++i) {
        UINT cbSize = 0;
        std::memcpy(&cbSize, pRecords + static_cast<size_t>(i) * CQMXPReBar::kBandInfoSize, sizeof(cbSize));
        if (cbSize != CQMXPReBar::kBandInfoSize)
            return false;
    }
    return true;
}

void ApplyBands(HWND hWndRebar, const BYTE* pRecords, const uint32_t* pIds, UINT nCount) {
    for (UINT i = 0; i < nCount; ++i) {
        // Only bands from i onward are searched because the bands before i are already placed, and
        // moving the match to i keeps that true. Example: with stored ids {7, 3} and current order
        // {3, 7}, i=0 finds 7 at j=1 and moves it to 0, then i=1 finds 3 already at 1. An id that
        // matches no band leaves position i as it is.
        for (UINT j = i; j < nCount; ++j) {
            REBARBANDINFOW child{};
            child.cbSize = CQMXPReBar::kBandInfoSize;
            child.fMask = RBBIM_CHILD;
            ::SendMessageW(hWndRebar, RB_GETBANDINFOW, j, reinterpret_cast<LPARAM>(&child));
            if (child.hwndChild == nullptr || static_cast<uint32_t>(::GetDlgCtrlID(child.hwndChild)) != pIds[i])
                continue;
            if (j != i)
                ::SendMessageW(hWndRebar, RB_MOVEBAND, j, i);
            REBARBANDINFOW rbbi{};
            std::memcpy(&rbbi, pRecords + static_cast<size_t>(i) * CQMXPReBar::kBandInfoSize, CQMXPReBar::kBandInfoSize);
            rbbi.cbSize = CQMXPReBar::kBandInfoSize;
            // Only the fields SaveOne asked for are applied, whatever mask bits the stored record
            // carries.
            rbbi.fMask &= kStoredMask;
            // The save added the 4 pixels the control takes off again; take
            // them off here, or each save and load would widen the band.
            if ((rbbi.fStyle & RBBS_FIXEDSIZE) && rbbi.cxMinChild >= kFixedSizeExtra)
                rbbi.cxMinChild -= kFixedSizeExtra;
            ::SendMessageW(hWndRebar, RB_SETBANDINFOW, i, reinterpret_cast<LPARAM>(&rbbi));
            break;
        }
    }
}

BOOL LoadOne(HWND hWndRebar, LPCWSTR lpszProfile) {
    // Opened read-only, since a load writes nothing.
    CQMXPRegistry reg(FALSE, TRUE);
    if (!reg.Open(RebarKey(lpszProfile, hWndRebar)))
        return FALSE;
    BYTE* pRecords = nullptr;
    UINT nRecordBytes = 0;
    BYTE* pIdBytes = nullptr;
    UINT nIdBytes = 0;
    // The second read runs only if the first succeeds. Both blocks pass to unique_ptrs at once, so
    // either one is freed on every return path.
    const BOOL bRead = reg.Read(qmxRegRebarInfo, pRecords, nRecordBytes) && reg.Read(qmxRegRebarIds, pIdBytes, nIdBytes);
    std::unique_ptr<BYTE[]> records(pRecords);
    std::unique_ptr<BYTE[]> idBytes(pIdBytes);
    // A rebar without a key returns FALSE, which stops the enumeration. Missing values or a layout
    // that doesn't fit return TRUE, and the walk goes on to other rebars.
    if (!bRead)
        return TRUE;
    // A trailing partial id is dropped by the integer division: 10 id bytes give 2 ids.
    const UINT nCount = nIdBytes / sizeof(uint32_t);
    const UINT nBands = static_cast<UINT>(::SendMessageW(hWndRebar, RB_GETBANDCOUNT, 0, 0));
    // The layout is applied only to a rebar with exactly as many bands as were saved.
    if (nCount != nBands || nCount == 0 || !RecordsMatch(pRecords, nRecordBytes, nCount))
        return TRUE;
    // The ids are copied out of the byte block so that they are read as aligned uint32_t values.
    std::vector<uint32_t> ids(nCount);
    std::memcpy(ids.data(), pIdBytes, nCount * sizeof(uint32_t));
    ApplyBands(hWndRebar, pRecords, ids.data(), nCount);
    return TRUE;
}

// Returning TRUE for a window that is not a rebar keeps the enumeration going; a FALSE from
// SaveOne stops it.
BOOL CALLBACK SaveProc(HWND hWnd, LPARAM lParam) {
    if (RebarOf(hWnd) == nullptr)
        return TRUE;
    return SaveOne(hWnd, reinterpret_cast<RebarWalk*>(lParam)->lpszProfile);
}

BOOL CALLBACK LoadProc(HWND hWnd, LPARAM lParam) {
    if (RebarOf(hWnd) == nullptr)
        return TRUE;
    return LoadOne(hWnd, reinterpret_cast<RebarWalk*>(lParam)->lpszProfile);
}

}  // namespace

BOOL CQMXPRebarState::SaveRebarState(LPCWSTR lpszProfileName, CWnd* pParentWnd) {
    if (pParentWnd == nullptr || pParentWnd->GetSafeHwnd() == nullptr)
        return FALSE;
    // The walk data lives on this stack frame, which outlasts the enumeration because
    // EnumChildWindows runs the callbacks before it returns.
    RebarWalk walk{lpszProfileName};
    return ::EnumChildWindows(pParentWnd->m_hWnd, SaveProc, reinterpret_cast<LPARAM>(&walk));
}

BOOL CQMXPRebarState::LoadRebarState(LPCWSTR lpszProfileName, CWnd* pParentWnd) {
    if (pParentWnd == nullptr || pParentWnd->GetSafeHwnd() == nullptr)
        return FALSE;
    RebarWalk walk{lpszProfileName};
    return ::EnumChildWindows(pParentWnd->m_hWnd, LoadProc, reinterpret_cast<LPARAM>(&walk));
}
