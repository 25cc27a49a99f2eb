/*
 * Opens files for import: a filter built from the format list picks the file types, and a preview
 * pane, on request, shows the chosen file as a picture. KWMakeImagePreview reads the file into a
 * 256-pixel box through the raster library and copies its rows into a top-down bitmap. The dialog
 * hands that maker to its pane, swaps in its own large name buffer for multiple selection and,
 * after each change of file name, folder or type, passes the current path and the check box's
 * state to the pane.
 */
#include "appwindows/KWImportFileDialog.h"

#include "framework/KWDib.h"
#include "framework/KWFileFilter.h"
#include "framework/KWFileHelpers.h"
#include "framework/KWRasterLib.h"
#include "resources/FrameworkDialogs.h"

#include <cstring>

namespace {

const DWORD kImportFlags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_EXPLORER | OFN_LONGNAMES;
// The box the preview picture is read into; the pane fits it to its size.
constexpr uint32_t kPreviewSide = 256;

}  // namespace

// The int argument is ignored; a missing, irregular, unreadable or empty image, or a bitmap that
// cannot be made, gives null.
HBITMAP KWMakeImagePreview(const wchar_t* file, int)
{
    if (!file || !KWIsRegularFile(file))
        return nullptr;
    KWRasterImagePtr image(g_rasterLib.RasterReadFile(file, kPreviewSide, kPreviewSide));
    if (!image || image->width == 0 || image->height == 0)
        return nullptr;
    BITMAPINFO info;
    void* bits = nullptr;
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = KWCreateTopDownDib(screen, static_cast<int>(image->width), static_cast<int>(image->height),
                                        info, &bits);
    ::ReleaseDC(nullptr, screen);
    if (!bitmap)
        return nullptr;
    // Four bytes per pixel: a width of 200 copies 800 bytes a row, while the source advances by
    // its own stride, which may be wider.
    const size_t row = size_t(image->width) * 4;
    for (uint32_t y = 0; y < image->height; ++y)
        std::memcpy(static_cast<uint8_t*>(bits) + y * row, image->Pixels() + size_t(y) * image->stride, row);
    return bitmap;
}

CKWImportFileDialog::CKWImportFileDialog(const CQMFormatInfo* formats, uint32_t category, uint32_t defaultFlags,
                                         const wchar_t* defaultExt, bool preview, const wchar_t* title,
                                         bool multiSelect)
    : CFileDialog(TRUE, defaultExt, nullptr, kImportFlags | (multiSelect ? OFN_ALLOWMULTISELECT : 0)),
      m_formats(formats), m_category(category), m_showPreview(preview), m_files(kFileBufferChars + 1, L'\0')
{
    m_preview.SetPreviewMaker(KWMakeImagePreview);
    // A large selection does not fit the class library's buffer of one path.
    m_ofn.lpstrFile = m_files.data();
    // The buffer holds one character more than this, so a full list still ends in a zero.
    m_ofn.nMaxFile = kFileBufferChars;
    if (preview) {
        m_ofn.Flags |= OFN_ENABLETEMPLATE;
        m_ofn.lpTemplateName = MAKEINTRESOURCEW(IDD_KW_IMPORT_PREVIEW);
    }
    if (title) {
        m_title = title;
        m_ofn.lpstrTitle = m_title;
    }
    // The dialog keeps only pointers, so the filter, title and folder live in members for its
    // lifetime.
    KWImportFilter filter = KWBuildImportFilter(formats, category, defaultFlags, defaultExt);
    m_filter = filter.filter;
    m_ofn.lpstrFilter = m_filter;
    m_ofn.nFilterIndex = filter.filterIndex;
}

void CKWImportFileDialog::SetInitialDir(const wchar_t* folder)
{
    m_initialDir = folder ? folder : L"";
    // An empty folder gives null, and the dialog picks its own starting folder.
    m_ofn.lpstrInitialDir = m_initialDir.IsEmpty() ? nullptr : static_cast<const wchar_t*>(m_initialDir);
}

void CKWImportFileDialog::GetSelectedFiles(std::vector<CString>& files) const
{
    files.clear();
    POSITION pos = GetStartPosition();
    while (pos)
        files.push_back(GetNextPathName(pos));
}

BOOL CKWImportFileDialog::OnInitDialog()
{
    BOOL result = CFileDialog::OnInitDialog();
    if (m_showPreview) {
        // The pane and check box exist only in the preview template; the preview starts switched
        // on.
        m_preview.SubclassDlgItem(IDC_KW_PREVIEW, this);
        m_previewCheck = ::GetDlgItem(m_hWnd, IDC_KW_PREVIEW_CHECK);
        if (m_previewCheck)
            ::SendMessageW(m_previewCheck, BM_SETCHECK, BST_CHECKED, 0);
    }
    return result;
}

void CKWImportFileDialog::UpdatePreview()
{
    if (!m_showPreview || !m_hWnd)
        return;
    // With no check box, the pane gets 0 and the preview stays off.
    const bool show = m_previewCheck && ::SendMessageW(m_previewCheck, BM_GETCHECK, 0, 0) == BST_CHECKED;
    m_preview.SetFile(CFileDialog::GetPathName(), show ? 1 : 0, true);
}

void CKWImportFileDialog::OnFileNameChange()
{
    CFileDialog::OnFileNameChange();
    UpdatePreview();
}

void CKWImportFileDialog::OnFolderChange()
{
    CFileDialog::OnFolderChange();
    UpdatePreview();
}

void CKWImportFileDialog::OnTypeChange()
{
    CFileDialog::OnTypeChange();
    UpdatePreview();
}
