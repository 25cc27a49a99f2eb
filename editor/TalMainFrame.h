#pragma once
// CTalMainFrame: the report editor's main window: the menu bar, the three
// tool bars, the status bar, the report windows in its client area. It
// draws the docking library's bars in the flat look, docks on every side,
// follows the text tool bar's docking side with its font boxes, pages a
// panel under the pointer with the mouse wheel, and has the pictures in view
// looked at again when it is restored from minimised; a change of a picture's
// file that one view's look found is shown by every other view.
#include "appwindows/KWMainFrame.h"

class CTalMainFrame : public CKWMainFrame {
    DECLARE_DYNCREATE(CTalMainFrame)
public:
    CTalMainFrame();
    ~CTalMainFrame() override;

    // The panel under the screen point scrolls one page up (a turn away from
    // the user) or down; false when the point is over no panel.
    bool ScrollPanelByWheel(short delta, CPoint screenPoint);

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // The gallery's place into the preferences, then the docking layout.
    void SaveLayout() override;

    afx_msg int OnCreate(LPCREATESTRUCTW lpCreateStruct);
    afx_msg void OnClose();
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnChangesSeen(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    // The gallery's place goes into the preferences, which the end writes.
    void SaveGalleryPlace();

    bool m_minimised = false;
};
