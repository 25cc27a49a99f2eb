/*
 * Lays out a panel's items in a grid of fixed-size cells, spreads spare width evenly around the
 * columns, scrolls vertically and tracks single or multiple selection. RecalcLayout caches cell
 * width, row height, columns and rows; cell geometry, hit testing, painting and scrolling read
 * those cached values, so it must run again after items or size change (UpdateScrollBars runs it).
 * Scrolling counts pixels until the range grows large, then switches to whole rows through
 * m_rowUnits. In single-select mode the selection is m_current alone. In multi-select mode it is
 * m_selection, in the order items joined it, with m_current as the anchor for Shift ranges.
 */
#include "controls/KWItemsPanel.h"

#include "framework/KWKeyRecord.h"

#include <algorithm>

CKWItemsPanel::CKWItemsPanel() = default;

CKWItemsPanel::~CKWItemsPanel()
{
    RemoveAllItems();
}

void CKWItemsPanel::RemoveAllItems()
{
    // The items, the selection list and the current index are cleared together so no index
    // outlives its item.
    m_items.Clear();
    m_selection.clear();
    m_current = -1;
}

void CKWItemsPanel::RemoveItem(int index)
{
    if (!IsItem(index))
        return;
    // The panel owns each item pointer: it is deleted before its slot is erased, and the later
    // items shift down by one.
    delete m_items[static_cast<size_t>(index)];
    m_items.erase(m_items.begin() + index);
}

CKWPlItem* CKWItemsPanel::GetCurrentItem()
{
    return IsItem(m_current) ? GetItem(m_current) : nullptr;
}

// ---- Layout -------------------------------------------------------------------

void CKWItemsPanel::RecalcLayout()
{
    m_cellWidth = GetCellWidth();
    m_rowHeight = GetRowHeight();
    // Columns come before rows because CalcRows divides by m_columns.
    m_columns = CalcColumns();
    m_rows = CalcRows();
}

int CKWItemsPanel::CalcColumns()
{
    RECT client = {};
    GetClientRect(&client);
    const int cell = std::max(GetCellWidth(), 1);
    // There is at least one column even when the panel is narrower than a cell; the cell width is
    // floored at 1 so the division cannot be by zero.
    return std::max(1, static_cast<int>(client.right - client.left) / cell);
}

int CKWItemsPanel::CalcRows()
{
    const int columns = std::max(m_columns, 1);
    // Ceiling division: 11 items in 5 columns give 3 rows.
    return (GetItemCount() + columns - 1) / columns;
}

int CKWItemsPanel::ScrollOffset()
{
    const int position = GetScrollPos();
    // In row units the scroll position counts rows, so it is multiplied by the row height to give
    // pixels.
    return m_rowUnits ? position * m_rowHeight : position;
}

void CKWItemsPanel::HorizontalGap(int& gap, int& remainder)
{
    RECT client = {};
    GetClientRect(&client);
    // This is the width left after the columns. It is split into columns + 1 equal gaps, one at
    // each edge and one between neighbours, and what the division leaves goes to remainder.
    // Example: client 540 and 5 cells of 100 leave 40, so gap is 6 and remainder is 4.
    const int free = client.right - m_columns * m_cellWidth - client.left;
    gap = free / (m_columns + 1);
    remainder = free - gap * (m_columns + 1);
}

RECT CKWItemsPanel::GetCellRect(int column, int row)
{
    const int offset = ScrollOffset();
    int gap = 0;
    int remainder = 0;
    HorizontalGap(gap, remainder);
    RECT cell;
    // With the numbers above, column 0 starts at 2 + 6 = 8 and column 1 at 106 + 8 = 114; half the
    // remainder shifts the whole grid toward the centre.
    cell.left = (gap + m_cellWidth) * column + remainder / 2 + gap;
    cell.right = cell.left + m_cellWidth;
    cell.top = m_rowHeight * row - offset;
    cell.bottom = m_rowHeight * (row + 1) - offset;
    return cell;
}

RECT CKWItemsPanel::GetItemRect(int index)
{
    const int columns = std::max(m_columns, 1);
    return GetCellRect(index % columns, index / columns);
}

int CKWItemsPanel::ItemFromPoint(const CPoint& point)
{
    const int offset = ScrollOffset();
    int gap = 0;
    int remainder = 0;
    HorizontalGap(gap, remainder);
    const int pitch = std::max(m_cellWidth + gap, 1);
    // Points right of the last column are clamped into it. Half a gap is taken off x before
    // dividing by the pitch: with gap 6 and pitch 106, x = 114 gives (114 - 3) / 106 = column 1.
    const int x = std::min(static_cast<int>(point.x), pitch * m_columns - 1);
    const int column = (x - gap / 2) / pitch;
    const int row = (point.y + offset) / std::max(m_rowHeight, 1);
    // The index may lie past the last item, for a point below the grid; SelectItem checks it with
    // IsItem.
    return row * m_columns + column;
}

// ---- Scrolling ----------------------------------------------------------------

int CKWItemsPanel::GetScrollUnit()
{
    // One scroll unit is a row in row units and a pixel otherwise.
    return m_rowUnits ? std::max(m_rowHeight, 1) : 1;
}

void CKWItemsPanel::UpdateScrollBars()
{
    RecalcLayout();
    RECT client = {};
    GetClientRect(&client);
    const int height = client.bottom - client.top;
    const int rowHeight = std::max(m_rowHeight, 1);
    // This counts the whole rows that fit: a 600-pixel client with 120-pixel rows holds 5.
    const int visibleRows = height / rowHeight;
    const bool needed = m_rows * rowHeight > height;
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    if (!needed) {
        // Nothing to scroll: the contents start at the top again.
        if (GetScrollPos() != 0) {
            SetScrollPos(0);
            Invalidate(TRUE);
        }
        ::EnableScrollBar(m_hWnd, SB_VERT, ESB_DISABLE_BOTH);
        return;
    }
    ::EnableScrollBar(m_hWnd, SB_VERT, ESB_ENABLE_BOTH);
    // The range in pixels is the height of the rows that do not fit: 100 rows, 5 visible, 120
    // pixels each give 11400. From kRowUnitsThreshold upward the range is in rows instead (95
    // here). This method only ever sets m_rowUnits, never clears it.
    int maximum = (m_rows - visibleRows) * rowHeight;
    if (maximum >= kRowUnitsThreshold)
        m_rowUnits = true;
    if (m_rowUnits)
        maximum = m_rows - visibleRows;
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    info.nMax = maximum;
    info.nPage = 0;
    ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
}

bool CKWItemsPanel::OnVScroll(int code, int position)
{
    // In row units each scroll unit is a row height in pixels, matching ScrollOffset.
    return ScrollVertically(code, position, GetLineStep(), false, m_rowUnits ? m_rowHeight : 1);
}

int CKWItemsPanel::EnsureVisible(int index)
{
    if (!IsItem(index))
        return index;
    const RECT cell = GetItemRect(index);
    RECT client = {};
    GetClientRect(&client);
    // A fully visible item leaves the position alone, and then the cell's bottom is returned
    // rather than a scroll position.
    if (cell.top >= client.top && cell.bottom <= client.bottom && cell.left >= client.left &&
        cell.right <= client.right)
        return cell.bottom;
    // Otherwise the item is scrolled to the top. Its top, relative to the client, is added to the
    // current position, and in row units it is converted to rows first.
    const int position = GetScrollPos() + (m_rowUnits ? cell.top / std::max(m_rowHeight, 1) : cell.top);
    SetScrollPos(position);
    return position;
}

void CKWItemsPanel::OnSizeChanged()
{
    UpdateScrollBars();
}

// ---- Painting -----------------------------------------------------------------

void CKWItemsPanel::Paint(IKWGraphics& graphics, const RECT& client, HRGN region)
{
    DrawBackground(graphics, client);
    const int count = GetItemCount();
    const int columns = std::max(m_columns, 1);
    for (int index = 0; index < count; ++index) {
        const RECT cell = GetCellRect(index % columns, index / columns);
        // Cells come in index order and only move downward, so the first cell below the client
        // ends the loop. Cells above the client or outside the update region are skipped.
        if (cell.top >= client.bottom)
            break;
        if (cell.bottom <= client.top)
            continue;
        if (region && !::RectInRegion(region, &cell))
            continue;
        DrawItem(index, graphics, cell);
    }
}

// ---- Selection ----------------------------------------------------------------

bool CKWItemsPanel::OnLButtonDown(int x, int y)
{
    // The base handler runs before the selection changes; either Control or either Shift key
    // counts as held.
    CKWPanel::OnLButtonDown(x, y);
    const bool ctrl = EitherKeyDown(VK_LCONTROL, VK_RCONTROL);
    const bool shift = EitherKeyDown(VK_LSHIFT, VK_RSHIFT);
    SelectItem(ItemFromPoint(CPoint(x, y)), ctrl, shift, true, true);
    return true;
}

bool CKWItemsPanel::IsSelected(int index)
{
    // Single-select mode keeps no list: the current item is the selection.
    if (!m_multiSelect)
        return index == m_current;
    return std::find(m_selection.begin(), m_selection.end(), index) != m_selection.end();
}

bool CKWItemsPanel::Unselect(int index)
{
    const auto found = std::find(m_selection.begin(), m_selection.end(), index);
    if (found == m_selection.end())
        return false;
    m_selection.erase(found);
    return true;
}

void CKWItemsPanel::InvalidateItem(int index)
{
    if (!IsItem(index) || !m_hWnd)
        return;
    const RECT cell = GetItemRect(index);
    InvalidateRect(&cell, TRUE);
}

void CKWItemsPanel::SelectItem(int index, bool ctrl, bool shift, bool invalidate, bool)
{
    // In single-select mode a click on the current item changes nothing. The last flag is not
    // used.
    if (index == m_current && !m_multiSelect)
        return;
    if (!IsItem(index)) {
        // A miss, such as a click below the last item, clears the whole selection and repaints.
        DeselectAll();
        Redraw(true);
        return;
    }
    int previous = -1;
    if (!m_multiSelect) {
        previous = m_current;
        m_current = index;
    } else {
        // This snapshot of the old selection, indexed by item, lets a range skip items already
        // selected and lets only items whose state changed be repainted.
        std::vector<bool> before(static_cast<size_t>(GetItemCount()), false);
        for (int selected : m_selection) {
            if (IsItem(selected))
                before[static_cast<size_t>(selected)] = true;
        }
        // Example of a Shift click: with current 3, selection {1, 3} and a click on 7, item 1 is
        // dropped and 4 to 7 are added, giving {3, 4, 5, 6, 7}. With nothing selected, the clicked
        // item alone is selected.
        if (shift) {
            if (m_selection.empty()) {
                m_selection.push_back(index);
            } else if (index != m_current) {
                // The range from the anchor (the current item) to the click,
                // whichever items it covers.
                const int low = std::min(m_current, index);
                const int high = std::max(m_current, index);
                m_selection.erase(std::remove_if(m_selection.begin(), m_selection.end(),
                                                 [&](int selected) { return selected < low || selected > high; }),
                                  m_selection.end());
                for (int i = low; i <= high; ++i) {
                    if (!before[static_cast<size_t>(i)])
                        m_selection.push_back(i);
                }
            }
        } else if (ctrl) {
            // Control toggles the clicked item: it is removed when present and appended otherwise.
            if (!Unselect(index))
                m_selection.push_back(index);
        } else {
            // A plain click on an already selected item keeps the whole selection as it is;
            // otherwise the selection becomes that item alone.
            if (before[static_cast<size_t>(index)])
                return;
            previous = m_selection.empty() ? -1 : m_selection.front();
            m_selection.clear();
            m_selection.push_back(index);
        }
        for (int i = 0; i < GetItemCount(); ++i) {
            if (before[static_cast<size_t>(i)] != IsSelected(i) && invalidate)
                InvalidateItem(i);
        }
        // The current item stays inside the selection: when it was dropped, the oldest remaining
        // entry takes over, or -1 when none is left.
        if (!IsSelected(m_current))
            m_current = m_selection.empty() ? -1 : m_selection.front();
    }
    // This repaints the clicked item and, when set, the previous current or first selected item,
    // and updates the window at once.
    InvalidateItems(index, previous, true, true);
}

void CKWItemsPanel::InvalidateItems(int first, int second, bool invalidate, bool updateNow)
{
    if (!invalidate || !m_hWnd)
        return;
    // A valid first index repaints just the two cells; any other value repaints the whole panel.
    if (IsItem(first)) {
        InvalidateItem(first);
        if (second != -1)
            InvalidateItem(second);
        if (updateNow)
            UpdateWindow();
        return;
    }
    Invalidate(TRUE);
    if (updateNow)
        Redraw(true);
}

void CKWItemsPanel::ClearSelection(bool multiSelect)
{
    // This also switches the selection mode, and nothing is selected afterwards.
    m_multiSelect = multiSelect;
    m_selection.clear();
    m_current = -1;
}

void CKWItemsPanel::SelectAll()
{
    m_selection.clear();
    m_current = -1;
    // Without a window the selection stays empty.
    if (!m_hWnd)
        return;
    RECT client = {};
    GetClientRect(&client);
    if (GetItemCount() == 0) {
        Invalidate(TRUE);
        return;
    }
    // Every item is selected in index order, with the first as current. Only the area down to the
    // last item's bottom is repainted.
    m_current = 0;
    for (int i = 0; i < GetItemCount(); ++i)
        m_selection.push_back(i);
    RECT area = client;
    area.bottom = std::min(client.bottom, GetItemRect(GetItemCount() - 1).bottom);
    InvalidateRect(&area, TRUE);
}

void CKWItemsPanel::DeselectAll()
{
    for (int selected : m_selection)
        InvalidateItem(selected);
    // m_current is repainted too, since in single-select mode it alone is the selection.
    InvalidateItem(m_current);
    m_selection.clear();
    m_current = -1;
}

int CKWItemsPanel::GetFirstSelectedIndex()
{
    if (!m_multiSelect)
        return m_current;
    return m_selection.empty() ? -1 : m_selection.front();
}

// Moves index to the next selected one in m_selection's order and returns it, or -1 when done.
// Start from -1 or from GetFirstSelectedIndex. In single-select mode the walk yields m_current
// once.
int CKWItemsPanel::GetNextSelectedIndex(int& index)
{
    int next = -1;
    if (!m_multiSelect) {
        next = index == -1 ? m_current : -1;
    } else if (index == -1) {
        next = m_selection.empty() ? -1 : m_selection.front();
    } else {
        const auto found = std::find(m_selection.begin(), m_selection.end(), index);
        // An index that is no longer in the list ends the walk.
        if (found != m_selection.end() && found + 1 != m_selection.end())
            next = *(found + 1);
    }
    index = next;
    return next;
}

CKWPlItem* CKWItemsPanel::GetFirstSelectedItem(int& index)
{
    index = GetFirstSelectedIndex();
    return IsItem(index) ? GetItem(index) : nullptr;
}

CKWPlItem* CKWItemsPanel::GetNextSelectedItem(int& index)
{
    GetNextSelectedIndex(index);
    return IsItem(index) ? GetItem(index) : nullptr;
}
