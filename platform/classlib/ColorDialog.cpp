/*
 * Shows the system colour picker as a modal dialog. The constructor fills the CHOOSECOLOR block
 * with the start colour and owner. DoModal runs ChooseColorW and turns its BOOL into IDOK or
 * IDCANCEL. Every dialog shares one static array of sixteen custom colours, so colours the user
 * adds there stay for the rest of the process.
 */
#include "platform/classlib/ColorDialog.h"

#include "platform/classlib/UserWait.h"

IMPLEMENT_DYNAMIC(CColorDialog, CDialog)

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : CDialog(), m_cc()
{
    m_pParentWnd = pParentWnd;
    m_cc.lStructSize = sizeof(m_cc);
    m_cc.lpCustColors = GetSavedCustomColors();
    m_cc.Flags = dwFlags | CC_RGBINIT;
    m_cc.rgbResult = clrInit;
}

COLORREF* CColorDialog::GetSavedCustomColors()
{
    static COLORREF s_colors[16] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};
    return s_colors;
}

INT_PTR CColorDialog::DoModal()
{
    CUserWait wait;
    HWND hWndTop = nullptr;
    CWnd* pOwner = CWnd::GetSafeOwner(m_pParentWnd, &hWndTop);
    m_cc.hwndOwner = CWnd::SafeHwndOf(pOwner);
    const BOOL bResult = ::ChooseColorW(&m_cc);
    // hWndTop, when GetSafeOwner sets it, is enabled again after the picker closes, whatever the
    // user chose.
    if (hWndTop != nullptr)
        ::EnableWindow(hWndTop, TRUE);
    return bResult ? IDOK : IDCANCEL;
}
