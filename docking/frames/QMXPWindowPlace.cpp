/*
 * Places a window of a given size inside a monitor's work area, either centred over a rectangle or
 * beside one. Within first pulls the start down so the span fits below high, then pushes it up to
 * at least low. The work area comes from the monitor nearest a window or point, or from the system
 * work area if monitor information fails.
 */
#include "docking/frames/QMXPWindowPlace.h"

#include <algorithm>

namespace {

// The start of a span of the length inside [low, high), moved in from the high end first.
int Within(int start, int length, int low, int high)
{
    // For example, start 950, length 200, range 0 to 1000: min(950, 800) gives 800, and max(0,
    // 800) keeps 800. A span longer than the range starts at low.
    return std::max(low, std::min(start, high - length));
}

}  // namespace

CPoint QMXPCentredOver(const CSize& size, const CRect& area, const CRect& work)
{
    return CPoint(Within(area.left + (area.Width() - size.cx) / 2, size.cx, work.left, work.right),
                  Within(area.top + (area.Height() - size.cy) / 2, size.cy, work.top, work.bottom));
}

CPoint QMXPBeside(const CSize& size, const CRect& avoid, const CRect& work)
{
    // Right or left placements keep the avoided rectangle's top, and above or below placements
    // keep its left, each clamped to the work area.
    const int top = Within(avoid.top, size.cy, work.top, work.bottom);
    const int left = Within(avoid.left, size.cx, work.left, work.right);
    // Tries right, then left, then below, then above, taking the first side with full room. With
    // no room anywhere, it centres in the work area.
    if (avoid.right + size.cx <= work.right)
        return CPoint(avoid.right, top);
    if (avoid.left - size.cx >= work.left)
        return CPoint(avoid.left - size.cx, top);
    if (avoid.bottom + size.cy <= work.bottom)
        return CPoint(left, avoid.bottom);
    if (avoid.top - size.cy >= work.top)
        return CPoint(left, avoid.top - size.cy);
    return QMXPCentredOver(size, work, work);
}

namespace {

CRect WorkAreaOfMonitor(HMONITOR hMonitor)
{
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(MONITORINFO);
    // A null monitor or a failed lookup falls back to the system work area.
    if (hMonitor != nullptr && ::GetMonitorInfoW(hMonitor, &monitor))
        return CRect(monitor.rcWork);
    RECT work = {};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return CRect(work);
}

}  // namespace

CRect QMXPWorkAreaOf(HWND hWnd)
{
    return WorkAreaOfMonitor(::MonitorFromWindow(hWnd, MONITOR_DEFAULTTONEAREST));
}

CRect QMXPWorkAreaAt(CPoint pt)
{
    return WorkAreaOfMonitor(::MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST));
}
