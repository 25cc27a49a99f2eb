#include "editor/TalMainFrame.h"

#include "controls/KWWinPanel.h"
#include "docking/bars/QMXPDockingControlBar.h"
#include "docking/toolbars/QMXPToolBar.h"
#include "docking/toolbars/QMXPVisualManagerXP.h"
#include "editor/PictCollectBar.h"
#include "editor/TalApplication.h"
#include "editor/TalChangesSeen.h"
#include "editor/TalDocFrame.h"
#include "framework/KWRasterLib.h"
#include "platform/classlib/MessageMap.h"

IMPLEMENT_DYNCREATE(CTalMainFrame, CKWMainFrame)

namespace {
constexpr DWORD kAlignmentBits = 0xF000;
}  // namespace

BEGIN_MESSAGE_MAP(CTalMainFrame, CKWMainFrame)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_MOUSEWHEEL()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_MESSAGE(CTalChangesSeen::kMessage, OnChangesSeen)
END_MESSAGE_MAP()

CTalMainFrame::CTalMainFrame() = default;

CTalMainFrame::~CTalMainFrame() = default;

int CTalMainFrame::OnCreate(LPCREATESTRUCTW lpCreateStruct)
{
    // A frame whose creation failed (its client, where no window can be
    // made) has no dock manager to give bars to.
    if (CKWMainFrame::OnCreate(lpCreateStruct) == -1)
        return -1;
    CQMXPVisualManager::SelectManagerClass(RUNTIME_CLASS(CQMXPVisualManagerXP));
    EnableDocking(CBRS_ALIGN_ANY);
    EnableAutoHideBars(CBRS_ALIGN_ANY);
    // Auto-hidden panes may be shown and hidden like docked ones (the gallery's menu command).
    CQMXPDockingControlBar::SetHideInAutoHideMode(TRUE);
    if (CTalApplication* app = GetTalApp())
        app->RestorePictCollectBar(this);
    CTalChangesSeen::Attach(m_hWnd);
    g_rasterLib.SetChangeSeenHandler(&CTalChangesSeen::Note);
    return 0;
}

void CTalMainFrame::OnDestroy()
{
    g_rasterLib.SetChangeSeenHandler(nullptr);
    CTalChangesSeen::Attach(nullptr);
    CKWMainFrame::OnDestroy();
}

LRESULT CTalMainFrame::OnChangesSeen(WPARAM, LPARAM)
{
    // Each report window shows what it holds of another state anew, the
    // gallery draws those cells again: nothing of it is looked at again.
    const std::map<uint32_t, KWFileStamp> changes = CTalChangesSeen::Take();
    if (changes.empty())
        return 0;
    CWnd* active = MDIGetActive();
    for (HWND child = ::GetWindow(m_hWndMDIClient, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (auto* frame = dynamic_cast<CTalDocFrame*>(CWnd::FromHandlePermanent(child)))
            frame->ShowChangesSeen(changes, frame == active);
    }
    CTalApplication* app = GetTalApp();
    CPictCollectBar* bar = app ? app->FindPictCollectBar() : nullptr;
    if (bar && bar->IsBarVisible())
        bar->GetView().DrawAgain(changes);
    return 0;
}

void CTalMainFrame::OnClose()
{
    SaveGalleryPlace();
    CKWMainFrame::OnClose();
}

void CTalMainFrame::SaveLayout()
{
    SaveGalleryPlace();
    CKWMainFrame::SaveLayout();
}

void CTalMainFrame::SaveGalleryPlace()
{
    CTalApplication* app = GetTalApp();
    if (CPictCollectBar* bar = app ? app->FindPictCollectBar() : nullptr)
        bar->SavePictCollectBarState(app->GetPrefs());
}

void CTalMainFrame::OnSize(UINT nType, int cx, int cy)
{
    CKWMainFrame::OnSize(nType, cx, cy);
    if (nType == SIZE_MINIMIZED) {
        m_minimised = true;
        return;
    }
    if (!m_minimised || (nType != SIZE_RESTORED && nType != SIZE_MAXIMIZED))
        return;
    // Restored: the pictures the report window and the gallery show are
    // looked at again, as when they are shown anew.
    m_minimised = false;
    if (auto* frame = dynamic_cast<CTalDocFrame*>(MDIGetActive()))
        frame->LookAgainAtPictures();
    CTalApplication* app = GetTalApp();
    CPictCollectBar* bar = app ? app->FindPictCollectBar() : nullptr;
    if (bar && bar->IsBarVisible())
        bar->GetView().LookAgain();
}

bool CTalMainFrame::ScrollPanelByWheel(short delta, CPoint screenPoint)
{
    HWND under = ::WindowFromPoint(screenPoint);
    auto* panel = dynamic_cast<CKWWinPanel*>(CWnd::FromHandlePermanent(under));
    if (!panel)
        return false;
    // By the turn's sign: any turn away from the user is a page up.
    panel->SendMessage(WM_VSCROLL, delta > 0 ? SB_PAGEUP : SB_PAGEDOWN);
    panel->SendMessage(WM_VSCROLL, SB_ENDSCROLL);
    return true;
}

BOOL CTalMainFrame::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    if (ScrollPanelByWheel(zDelta, pt))
        return TRUE;
    return CKWMainFrame::OnMouseWheel(nFlags, zDelta, pt);
}

BOOL CTalMainFrame::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (static_cast<UINT>(wParam) == QMXM_TOLBARCHANGEALIGN && header) {
        if (CTalApplication* app = GetTalApp())
            app->ReplaceToolbarButtons(static_cast<UINT>(header->idFrom), header->code & kAlignmentBits);
    }
    return CKWMainFrame::OnNotify(wParam, lParam, pResult);
}
