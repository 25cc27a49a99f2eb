/*
 * Holds a tool-bar button's command id, style, text and two image slots, standard and user, and
 * keeps them in step with the command manager, which maps commands to images. Serialize writes and
 * reads a fixed field order. The tool bar's stored state uses it, and so does clipboard transfer,
 * where the class is written first and the reader accepts only button classes. Most event, window
 * and drag hooks here are defaults that return FALSE, TRUE or null. Window helpers such as
 * EnableWindow and HasFocus act only when GetHwnd returns a window. Static members hold the
 * clipboard format, registered on first use, and flags shared by every button.
 */
#include "docking/toolbars/QMXPToolbarButton.h"

#include "docking/frames/QMXPUserTool.h"
#include "docking/toolbars/QMXPCommandManager.h"
#include "docking/toolbars/QMXPMnemonicLabel.h"
#include "docking/toolbars/QMXPToolBar.h"
#include "docking/toolbars/QMXPUserToolsManager.h"
#include "docking/toolbars/QMXPVisualManager.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/MemFile.h"
#include "platform/classlib/OleDataObject.h"
#include "platform/classlib/OleDataSource.h"
#include "platform/classlib/StringResource.h"
#include "platform/classlib/WinApp.h"

#include <commctrl.h>

#include <memory>

// Schema 1, marked versionable, so CArchive passes objects of another schema to Serialize instead
// of failing; Serialize itself does not check the schema.
IMPLEMENT_SERIAL(CQMXPToolbarButton, CObject, VERSIONABLE_SCHEMA | 1)

BOOL CQMXPToolbarButton::m_bUpdateImages = TRUE;
BOOL CQMXPToolbarButton::m_bWrapText = TRUE;
// A value of 0 means not yet registered. GetClipboardFormat registers the format once and caches
// it here.
CLIPFORMAT CQMXPToolbarButton::s_cFormat = 0;
CString CQMXPToolbarButton::s_strClipboardFormatName;

CQMXPToolbarButton::CQMXPToolbarButton() { Initialize(); }

// With a nonzero id on an unlocked button, -1 (or -2 for a user button) takes the image the
// command manager already has for the command. Any other value is registered as the command's
// image. An id of 0 or a locked button keeps the given image without consulting the manager.
CQMXPToolbarButton::CQMXPToolbarButton(UINT uiID, int iImage, LPCWSTR lpszText, BOOL bUserButton, BOOL bLocked) {
    Initialize();
    m_bLocked = bLocked;
    m_nID = uiID;
    m_bUserButton = bUserButton;
    SetImage(iImage);
    m_strText = lpszText != nullptr ? lpszText : L"";
    if (m_nID == 0 || m_bLocked)
        return;
    const int iInUse = GetImage();
    if (iInUse == -1 || (m_bUserButton && iInUse == -2)) {
        const int iCommandImage = QMXTheCommandManager()->GetCommandImage(m_nID, m_bUserButton);
        (m_bUserButton ? m_iUserImage : m_iImage) = iCommandImage;
    } else {
        QMXTheCommandManager()->SetCommandImage(m_nID, iInUse, m_bUserButton);
    }
}

// The image starts at -1, so it comes from the command manager. bText forces the label on even
// when an image is found.
CQMXPToolbarButton::CQMXPToolbarButton(UINT uiID, LPCWSTR lpszText, BOOL bText)
    : CQMXPToolbarButton(uiID, -1, lpszText) {
    if (bText)
        m_bText = TRUE;
}

CQMXPToolbarButton::~CQMXPToolbarButton() = default;

void CQMXPToolbarButton::Initialize() {
    m_bUserButton = FALSE;
    m_nID = 0;
    m_nStyle = 0;
    m_bText = FALSE;
    m_bImage = TRUE;
    m_bTextSecond = FALSE;
    m_bImageSecond = TRUE;
    m_bTextBelow = FALSE;
    m_bDragFromCollection = FALSE;
    m_rect.SetRectEmpty();
    m_iImage = -1;
    m_iUserImage = -1;
    m_bLocked = FALSE;
    m_bIsHidden = FALSE;
    m_sizeText = CSize(0, 0);
    m_pWndSelfDraw = nullptr;
    m_bOnMenuTypeBar = FALSE;
    m_bHorz = TRUE;
    m_bVisible = TRUE;
    m_bWrap = FALSE;
    m_bNoReset = FALSE;
    m_bOwnImage = FALSE;
    m_bAlwaysText = FALSE;
}

// The load order must match the store order exactly. Text longer than kMaxStoredText throws an
// archive exception, which stops the read; LoadButtons and LoadFromOleData catch it. SetImage runs
// last, after m_bUserButton is read, so the image lands in the right slot. Only the active slot's
// image is stored.
void CQMXPToolbarButton::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(m_nID) << static_cast<DWORD>(m_nStyle) << GetImage() << m_strText << m_bUserButton
           << m_bDragFromCollection << m_bText << m_bImage;
        return;
    }
    int iImage = -1;
    ar >> m_nID >> m_nStyle >> iImage >> m_strText;
    if (m_strText.GetLength() > kMaxStoredText)
        AfxThrowArchiveException(CArchiveException::genericException);
    ar >> m_bUserButton >> m_bDragFromCollection >> m_bText >> m_bImage;
    SetImage(iImage);
}

BOOL CQMXPToolbarButton::CanBeDroppedOn(CQMXPToolBar*) { return TRUE; }

// The layout rectangle, visibility, hidden state and window pointer are not copied, and
// m_bDragFromCollection is cleared. SetImage runs after the id, user flag and style are copied, so
// the slot and the separator test follow the source.
void CQMXPToolbarButton::AssignFrom(const CQMXPToolbarButton& src) {
    m_nID = src.m_nID;
    m_bLocked = src.m_bLocked;
    m_bUserButton = src.m_bUserButton;
    m_nStyle = src.m_nStyle;
    SetImage(src.GetImage());
    m_strText = src.m_strText;
    m_bText = src.m_bText;
    m_bImage = src.m_bImage;
    m_bTextSecond = src.m_bTextSecond;
    m_strTextCustom = src.m_strTextCustom;
    m_bDragFromCollection = FALSE;
    m_bNoReset = src.m_bNoReset;
    m_bOwnImage = src.m_bOwnImage;
    m_bAlwaysText = src.m_bAlwaysText;
}

BOOL CQMXPToolbarButton::OnClick(CWnd*, BOOL) { return FALSE; }

BOOL CQMXPToolbarButton::OnClickUp() { return FALSE; }

BOOL CQMXPToolbarButton::OnDblClick(CWnd*) { return FALSE; }

BOOL CQMXPToolbarButton::OnToolHitTest(const CWnd*, TOOLINFOW*) { return FALSE; }

void CQMXPToolbarButton::SetRadio() {}

void CQMXPToolbarButton::OnParentChanged(CWnd* pWndParent) {
    auto* pToolBar = DYNAMIC_DOWNCAST(CQMXPToolBar, pWndParent);
    // This is true only for a CQMXPToolBar in menu mode; any other parent, or null, clears it.
    m_bOnMenuTypeBar = pToolBar != nullptr && pToolBar->IsMenuMode();
}

// The menu item gets text only when this button has none and the command has a short name. The
// method returns TRUE in every case.
BOOL CQMXPToolbarButton::FillMenuItemText(CQMXPToolbarButton* pMenuItem) {
    if (m_strText.IsEmpty() && m_nID != 0 && pMenuItem != nullptr) {
        const CString strName = GetCommandShortName(m_nID);
        if (!strName.IsEmpty())
            pMenuItem->m_strText = strName;
    }
    return TRUE;
}

void CQMXPToolbarButton::OnMove() {}

void CQMXPToolbarButton::OnSize(int) {}

HWND CQMXPToolbarButton::GetHwnd() { return nullptr; }

BOOL CQMXPToolbarButton::CanBeStretched() const { return FALSE; }

BOOL CQMXPToolbarButton::OnCommandNotify(UINT) { return FALSE; }

void CQMXPToolbarButton::OnAddToCustomizePage() {}

HBRUSH CQMXPToolbarButton::OnCtlColor(CDC*, UINT) { return nullptr; }

BOOL CQMXPToolbarButton::CanBeDragged() const { return TRUE; }

BOOL CQMXPToolbarButton::HasBorder() const { return TRUE; }

void CQMXPToolbarButton::OnCancelMode() {}

BOOL CQMXPToolbarButton::IsPermitted() const {
    // A menu (id -1) runs no command: it may be customised like any item.
    if (m_nID == static_cast<UINT>(-1))
        return TRUE;
    // Standard commands are never permitted; any other command depends on the tool bar's static
    // permission check.
    return !IsStandardCommand(m_nID) && CQMXPToolBar::IsCommandPermitted(m_nID);
}

BOOL CQMXPToolbarButton::OnClickImmediate(CWnd*) { return FALSE; }

BOOL CQMXPToolbarButton::OnCustomizeMenu(CMenu*) { return FALSE; }

BOOL CQMXPToolbarButton::IsDroppedDown() const { return FALSE; }

BOOL CQMXPToolbarButton::ClosePopup() { return TRUE; }

// Every frame of the library answers its button hook with FALSE.
BOOL CQMXPToolbarButton::OnFrameHook(CWnd*, int) { return FALSE; }

void CQMXPToolbarButton::OnShow(BOOL) {}

CRect CQMXPToolbarButton::GetRect() const { return m_rect; }

void CQMXPToolbarButton::SetStyle(UINT nStyle) { m_nStyle = nStyle; }

void CQMXPToolbarButton::ResetToDefault() {
    // Nothing changes for a user button with its own image, or for an id that is 0 or negative as
    // an int (an id of -1 gives -1). A command in the default-image map gets its standard image
    // back. Otherwise the button switches to text, with the command's short name if its text is
    // empty.
    if ((m_bUserButton && m_iUserImage >= 0) || static_cast<int>(m_nID) <= 0)
        return;
    if (qmxUserToolsManager != nullptr && qmxUserToolsManager->LookupTool(m_nID) != nullptr)
        return;
    int iImage = -1;
    if (CQMXPToolBar::m_DefaultImages.Lookup(m_nID, iImage) && iImage >= 0) {
        // The default image is a standard one.
        m_bUserButton = FALSE;
        SetImage(iImage);
        return;
    }
    if (m_bImage) {
        m_bImage = FALSE;
        m_bText = TRUE;
    }
    if (m_strText.IsEmpty())
        m_strText = GetCommandShortName(m_nID);
}

BOOL CQMXPToolbarButton::CompareWith(const CQMXPToolbarButton& other) const { return m_nID == other.m_nID; }

void CQMXPToolbarButton::EnableWindow(BOOL bEnable) {
    // GetHwnd is null here, so EnableWindow does nothing and the helpers below return FALSE unless
    // GetHwnd yields a window.
    HWND hwnd = GetHwnd();
    if (hwnd != nullptr)
        ::EnableWindow(hwnd, bEnable);
}

BOOL CQMXPToolbarButton::IsWindowVisible() {
    HWND hwnd = GetHwnd();
    return hwnd != nullptr && (::GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

BOOL CQMXPToolbarButton::IsOwnerOf(HWND hwnd) {
    HWND hwndOwn = GetHwnd();
    // This is true for the control itself or any of its descendant windows.
    return hwndOwn != nullptr && hwnd != nullptr && (hwndOwn == hwnd || ::IsChild(hwndOwn, hwnd));
}

BOOL CQMXPToolbarButton::HasFocus() const {
    HWND hwnd = const_cast<CQMXPToolbarButton*>(this)->GetHwnd();
    HWND hwndFocus = ::GetFocus();
    return hwnd != nullptr && hwndFocus != nullptr && (hwndFocus == hwnd || ::IsChild(hwnd, hwndFocus));
}

// For a separator, the value is stored as its width and the command manager is not touched.
// Otherwise the value goes into the active slot. A value other than -1 is registered with the
// manager, always for user buttons but for standard ones only while m_bUpdateImages holds. A value
// of -1 reloads both slots, and if there is no standard image the active slot is toggled. A
// negative final image switches the button to text.
void CQMXPToolbarButton::SetImage(int iImage) {
    if (m_nStyle & TBBS_SEPARATOR) {
        // A separator keeps its width here.
        m_iImage = iImage;
        return;
    }
    (m_bUserButton ? m_iUserImage : m_iImage) = iImage;
    if (!m_bLocked && m_nID != 0) {
        CQMXPCommandManager* pManager = QMXTheCommandManager();
        if (iImage != -1) {
            if (m_bUserButton || m_bUpdateImages)
                pManager->SetCommandImage(m_nID, iImage, m_bUserButton);
        } else {
            m_iImage = pManager->GetCommandImage(m_nID, FALSE);
            m_iUserImage = pManager->GetCommandImage(m_nID, TRUE);
            if (m_iImage < 0)
                m_bUserButton = !m_bUserButton;
        }
    }
    if (GetImage() < 0) {
        m_bImage = FALSE;
        m_bText = TRUE;
    }
}

BOOL CQMXPToolbarButton::CanBeStored() const { return TRUE; }

BOOL CQMXPToolbarButton::IsEditable() const { return !IsStandardCommand(m_nID); }

void CQMXPToolbarButton::SetRect(const CRect& rect) {
    m_rect = rect;
    OnMove();
}

// Self-drawn buttons paint nothing here. In customize mode every button draws as normal; otherwise
// highlight wins over checked or pressed.
void CQMXPToolbarButton::FillInterior(CDC* pDC, const CRect& rect, BOOL bHighlight) {
    if (m_pWndSelfDraw != nullptr)
        return;
    int state = QMXP_BUTTON_NORMAL;
    if (!CQMXPToolBar::m_bCustomizeMode) {
        if (bHighlight)
            state = QMXP_BUTTON_HIGHLIGHTED;
        else if (m_nStyle & (TBBS_CHECKED | TBBS_PRESSED))
            state = QMXP_BUTTON_PRESSED;
    }
    CQMXPVisualManager::GetInstance()->OnFillButtonInterior(pDC, this, rect, state);
}

CLIPFORMAT CQMXPToolbarButton::GetClipboardFormat() {
    if (s_cFormat == 0) {
        // The name embeds the module instance handle in hex.
        s_strClipboardFormatName.Format(L"QMXToolbarButton%lx",
                                        static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(AfxGetInstanceHandle())));
        s_cFormat = static_cast<CLIPFORMAT>(::RegisterClipboardFormatW(s_strClipboardFormatName));
    }
    return s_cFormat;
}

// A button that cannot be dragged puts nothing on the clipboard. The class goes in before the data
// so LoadFromOleData can create the right subclass. On an exception nothing is cached. The method
// returns TRUE in every case.
BOOL CQMXPToolbarButton::PutOnClipboard(COleDataSource* pDataSource) {
    if (!CanBeDragged())
        return TRUE;
    try {
        CSharedFile file(GMEM_MOVEABLE | GMEM_SHARE);
        {
            CArchive ar(&file, CArchive::store);
            ar.WriteClass(GetRuntimeClass());
            Serialize(ar);
            ar.Close();
        }
        pDataSource->CacheGlobalData(GetClipboardFormat(), file.Detach());
    } catch (CException* pException) {
        pException->Delete();
    }
    return TRUE;
}

// Returns null when there is no data object, no data in the format, or a read exception, in which
// case the partial button is deleted. The unique_ptr frees the file in every case.
CQMXPToolbarButton* CQMXPToolbarButton::LoadFromOleData(COleDataObject* pDataObject) {
    if (pDataObject == nullptr)
        return nullptr;
    std::unique_ptr<CFile> pFile(pDataObject->GetFileData(GetClipboardFormat()));
    if (pFile == nullptr)
        return nullptr;
    CQMXPToolbarButton* pButton = nullptr;
    try {
        CArchive ar(pFile.get(), CArchive::load);
        // Another process may offer the format: only our button classes are made.
        CRuntimeClass* pClass = ar.ReadClass(RUNTIME_CLASS(CQMXPToolbarButton));
        pButton = static_cast<CQMXPToolbarButton*>(pClass->CreateObject());
        if (pButton != nullptr) {
            pButton->Serialize(ar);
            ar.Close();
        }
    } catch (CException* pException) {
        pException->Delete();
        delete pButton;
        pButton = nullptr;
    }
    return pButton;
}

CString CQMXPToolbarButton::GetDisplayText(const CString& strText) {
    CString strResult;
    CQMXPMnemonicLabel::Parse(strText, strResult);
    return strResult;
}

// The short name is the part of the command's string resource after the first newline, so "Open
// file\nOpen" gives "Open". It is empty when there is no resource or no newline.
CString CQMXPToolbarButton::GetCommandShortName(UINT uiCmd) {
    CString strFull;
    if (!AfxLoadStringResource(uiCmd, strFull))
        return CString();
    const int iBreak = strFull.Find(L'\n');
    return iBreak < 0 ? CString() : strFull.Mid(iBreak + 1);
}
