/*
 * Wraps a PRINTDLGW structure, m_pd, and owns the DC kept in its hDC field. DoModal, GetDefaults
 * and CreatePrinterDC each delete the DC held there before it is replaced, and the destructor
 * deletes the last one. DoModal and GetDefaults run the system print dialog, and CreatePrinterDC
 * builds a DC from the DEVNAMES and DEVMODE handles the dialog leaves in m_pd. The accessors lock
 * those global handles to read the driver, device and port names, the copy count and the device
 * mode. GetDevMode returns with m_pd.hDevMode still locked, and its caller unlocks it, as
 * GetCopies does.
 */
#include "platform/classlib/PrintDialog.h"

#include "platform/classlib/UserWait.h"

#include <cstddef>

IMPLEMENT_DYNAMIC(CPrintDialog, CDialog)

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd) : m_pd() {
    m_pParentWnd = pParentWnd;
    m_pd.lStructSize = sizeof(m_pd);
    // Setup-only dialogs get PD_PRINTSETUP; others get PD_RETURNDC, so the dialog hands back a DC
    // that this object deletes later. For example, FALSE with dwFlags 0 gives Flags ==
    // PD_RETURNDC.
    m_pd.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : PD_RETURNDC);
    // This is the count GetCopies reports when the device mode does not carry the copies.
    m_pd.nCopies = 1;
}

CPrintDialog::~CPrintDialog() {
    if (m_pd.hDC != nullptr) {
        ::DeleteDC(m_pd.hDC);
        m_pd.hDC = nullptr;
    }
}

INT_PTR CPrintDialog::DoModal() {
    // For the whole call the dialog counts as a wait on the user, so closes arriving through its
    // message loop are refused.
    CUserWait wait;
    HWND hWndTop = nullptr;
    // When hWndTop comes back set, it is enabled again once the dialog has closed.
    CWnd* pOwner = CWnd::GetSafeOwner(m_pParentWnd, &hWndTop);
    m_pd.hwndOwner = CWnd::SafeHwndOf(pOwner);
    // The dialog returns a new DC; the one it replaces is ours to free.
    if ((m_pd.Flags & PD_RETURNDC) && m_pd.hDC != nullptr) {
        ::DeleteDC(m_pd.hDC);
        m_pd.hDC = nullptr;
    }
    BOOL bResult = ::PrintDlgW(&m_pd);
    if (hWndTop != nullptr)
        ::EnableWindow(hWndTop, TRUE);
    // A failed dialog reads as IDCANCEL, the same as the user cancelling.
    return bResult ? IDOK : IDCANCEL;
}

BOOL CPrintDialog::GetDefaults() {
    // PD_RETURNDEFAULT wants no handles on entry; the ones found are the caller's.
    m_pd.hDevMode = nullptr;
    m_pd.hDevNames = nullptr;
    if (m_pd.hDC != nullptr) {
        ::DeleteDC(m_pd.hDC);
        m_pd.hDC = nullptr;
    }
    // The flags are restored afterwards, so PD_RETURNDEFAULT does not stick and PD_RETURNDC is
    // back for the next DoModal.
    DWORD dwOldFlags = m_pd.Flags;
    m_pd.Flags |= PD_RETURNDEFAULT;
    // Without PD_RETURNDC no DC is returned, and hDC stays null until CreatePrinterDC is called.
    m_pd.Flags &= ~PD_RETURNDC;
    m_pd.hwndOwner = nullptr;
    BOOL bResult = ::PrintDlgW(&m_pd);
    m_pd.Flags = dwOldFlags;
    return bResult;
}

// Static. The caller owns the DC it returns. The result is null when hDevNames is null or cannot
// be locked. DEVNAMES offsets count characters from the start of the block, which is why pBase is
// a wchar_t pointer: offset 8 is byte 16.
HDC CPrintDialog::CreatePrinterDC(HGLOBAL hDevNames, HGLOBAL hDevMode) {
    if (hDevNames == nullptr)
        return nullptr;
    auto* pNames = static_cast<LPDEVNAMES>(::GlobalLock(hDevNames));
    if (pNames == nullptr)
        return nullptr;
    const auto* pBase = reinterpret_cast<const wchar_t*>(pNames);
    // A null device mode lets CreateDCW use the driver's defaults.
    DEVMODEW* pMode = hDevMode != nullptr ? static_cast<DEVMODEW*>(::GlobalLock(hDevMode)) : nullptr;
    HDC hDC = ::CreateDCW(pBase + pNames->wDriverOffset, pBase + pNames->wDeviceOffset, nullptr, pMode);
    if (pMode != nullptr)
        ::GlobalUnlock(hDevMode);
    ::GlobalUnlock(hDevNames);
    return hDC;
}

// Static, and the caller owns the DC. A mode for the same device (compared case-insensitively) is
// passed through whole. A mode for another device gives only its paper and orientation to a fresh
// mode.
HDC CPrintDialog::CreateNamedPrinterDC(LPCWSTR lpszDriver, LPCWSTR lpszDevice, HGLOBAL hDevMode) {
    // Another printer's mode is no concern of this one's driver but for its
    // public paper and orientation fields; the driver fills in the rest.
    const DWORD kPaperFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_FORMNAME;
    DEVMODEW mode = {};
    mode.dmSpecVersion = DM_SPECVERSION;
    mode.dmSize = sizeof(mode);
    ::lstrcpynW(mode.dmDeviceName, lpszDevice, CCHDEVICENAME);
    const DEVMODEW* pGiven = nullptr;
    const DEVMODEW* pMode = &mode;
    // A mode of any version that holds the form's name.
    const size_t kLeast = offsetof(DEVMODEW, dmLogPixels);
    // The size of the allocation is checked before any field is read, and the structure's own
    // dmSize is checked next. Both must reach dmLogPixels so that dmFormName lies inside.
    if (hDevMode != nullptr && ::GlobalSize(hDevMode) >= kLeast)
        pGiven = static_cast<const DEVMODEW*>(::GlobalLock(hDevMode));
    if (pGiven != nullptr && pGiven->dmSize >= kLeast) {
        if (::lstrcmpiW(pGiven->dmDeviceName, mode.dmDeviceName) == 0) {
            pMode = pGiven;
        } else {
            // For example, a mode with DM_COPIES | DM_PAPERSIZE keeps only DM_PAPERSIZE.
            mode.dmFields = pGiven->dmFields & kPaperFields;
            mode.dmOrientation = pGiven->dmOrientation;
            mode.dmPaperSize = pGiven->dmPaperSize;
            mode.dmPaperLength = pGiven->dmPaperLength;
            mode.dmPaperWidth = pGiven->dmPaperWidth;
            ::lstrcpynW(mode.dmFormName, pGiven->dmFormName, CCHFORMNAME);
        }
    }
    // An empty driver name is passed as null.
    HDC hDC = ::CreateDCW(lpszDriver != nullptr && *lpszDriver != L'\0' ? lpszDriver : nullptr, lpszDevice, nullptr,
                          pMode);
    if (pGiven != nullptr)
        ::GlobalUnlock(hDevMode);
    return hDC;
}

// The new DC replaces the held one and is owned by this object; it is null when m_pd has no device
// names.
HDC CPrintDialog::CreatePrinterDC() {
    if (m_pd.hDC != nullptr)
        ::DeleteDC(m_pd.hDC);
    m_pd.hDC = CreatePrinterDC(m_pd.hDevNames, m_pd.hDevMode);
    return m_pd.hDC;
}

HDC CPrintDialog::GetPrinterDC() const { return m_pd.hDC; }

CString CPrintDialog::DevNamesField(int nField) const {
    if (m_pd.hDevNames == nullptr)
        return CString();
    auto* pNames = static_cast<LPDEVNAMES>(::GlobalLock(m_pd.hDevNames));
    if (pNames == nullptr)
        return CString();
    const auto* pBase = reinterpret_cast<const wchar_t*>(pNames);
    // Field 0 is the driver, 1 is the device, and any other value is the port.
    WORD wOffset = nField == 0 ? pNames->wDriverOffset : nField == 1 ? pNames->wDeviceOffset : pNames->wOutputOffset;
    // The string is copied before the handle is unlocked.
    CString strResult(pBase + wOffset);
    ::GlobalUnlock(m_pd.hDevNames);
    return strResult;
}

CString CPrintDialog::GetDriverName() const { return DevNamesField(0); }

CString CPrintDialog::GetDeviceName() const { return DevNamesField(1); }

CString CPrintDialog::GetPortName() const { return DevNamesField(2); }

LPDEVMODEW CPrintDialog::GetDevMode() const {
    if (m_pd.hDevMode == nullptr)
        return nullptr;
    // The handle stays locked, and the caller unlocks m_pd.hDevMode.
    return static_cast<LPDEVMODEW>(::GlobalLock(m_pd.hDevMode));
}

int CPrintDialog::GetCopies() const {
    // With PD_USEDEVMODECOPIES the count is in dmCopies. Without it, or without a device mode,
    // nCopies is used.
    if (m_pd.Flags & PD_USEDEVMODECOPIES) {
        LPDEVMODEW pMode = GetDevMode();
        if (pMode != nullptr) {
            int nCopies = pMode->dmCopies;
            ::GlobalUnlock(m_pd.hDevMode);
            return nCopies;
        }
    }
    return m_pd.nCopies;
}
