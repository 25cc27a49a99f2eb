/*
 * Implements the one drop source that all tool bar button drags share, and picks cursors from the
 * drop effect a target reports. OnBeginDrag loads the three cursors once and marks the drag as
 * started. QueryContinueDrag shows the remove cursor while m_bDeleteOnDrop is set and records
 * whether Escape was pressed. GiveFeedback chooses the copy, move or remove cursor. A missing
 * cursor resource falls back to a system cursor, and loaded cursors are destroyed along with the
 * object.
 */
#include "docking/frames/QMXPToolbarDropSource.h"

#include "platform/classlib/WinApp.h"

namespace {

constexpr UINT kCursorMove = 16146;
constexpr UINT kCursorCopy = 16004;

HCURSOR LoadLibraryCursor(UINT uiID) {
    // LR_DEFAULTSIZE loads the cursor at the system's cursor size.
    return static_cast<HCURSOR>(
        ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(uiID), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
}

// Our own cursor, the system's when ours is missing.
void ShowCursor(HCURSOR hcur, LPCWSTR lpszFallback) {
    ::SetCursor(hcur != nullptr ? hcur : ::LoadCursorW(nullptr, lpszFallback));
}

}  // namespace

IMPLEMENT_DYNAMIC(CQMXPToolbarDropSource, COleDropSource)

CQMXPToolbarDropSource g_QMXPToolbarDropSource;

CQMXPToolbarDropSource::CQMXPToolbarDropSource()
    : m_bDeleteOnDrop(TRUE),
      m_bEscapePressed(FALSE),
      m_bDragStarted(FALSE),
      m_hcurDelete(nullptr),
      m_hcurMove(nullptr),
      m_hcurCopy(nullptr) {}

CQMXPToolbarDropSource::~CQMXPToolbarDropSource() {
    // Only the cursors that were actually loaded are destroyed.
    for (HCURSOR hcur : {m_hcurDelete, m_hcurMove, m_hcurCopy})
        if (hcur != nullptr)
            ::DestroyCursor(hcur);
}

void CQMXPToolbarDropSource::LoadCursors() {
    // Each cursor is loaded once; later drags reuse the handle.
    if (m_hcurDelete == nullptr)
        m_hcurDelete = LoadLibraryCursor(IDC_QMXP_REMOVE_BUTTON);
    if (m_hcurMove == nullptr)
        m_hcurMove = LoadLibraryCursor(kCursorMove);
    if (m_hcurCopy == nullptr)
        m_hcurCopy = LoadLibraryCursor(kCursorCopy);
}

BOOL CQMXPToolbarDropSource::OnBeginDrag(CWnd* pWnd) {
    LoadCursors();
    m_bDragStarted = TRUE;
    return COleDropSource::OnBeginDrag(pWnd);
}

SCODE CQMXPToolbarDropSource::QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState) {
    if (m_bDeleteOnDrop)
        ShowCursor(m_hcurDelete, IDC_NO);
    m_bEscapePressed = bEscapePressed;
    // The base class still decides whether the drag goes on, drops or is cancelled.
    return COleDropSource::QueryContinueDrag(bEscapePressed, dwKeyState);
}

SCODE CQMXPToolbarDropSource::GiveFeedback(DROPEFFECT dropEffect) {
    switch (dropEffect) {
    case DROPEFFECT_COPY:
        ShowCursor(m_hcurCopy, IDC_ARROW);
        break;
    case DROPEFFECT_MOVE:
        ShowCursor(m_hcurMove, IDC_ARROW);
        break;
    default:
        ShowCursor(m_hcurDelete, IDC_NO);
        break;
    }
    // S_OK, not DRAGDROP_S_USEDEFAULTCURSORS, keeps OLE from replacing the cursor just set.
    return S_OK;
}
