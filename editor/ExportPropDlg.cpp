/*
 * Shows the export options of a document's properties as check boxes and, on OK, writes back only
 * the options whose state changed. Such a change sets m_changed, and a change to the grey-scale
 * option also sets m_grayscaleChanged. Option i is tied both to the control kOptionIds[i] and to
 * the field that OptionField(i) returns, so the two tables must keep the same order. The
 * show-again check box is stored in the preferences rather than in the properties.
 */
#include "editor/ExportPropDlg.h"

#include "model/TalDocProperties.h"
#include "model/TalPrefs.h"
#include "document/TalDocumentApp.h"
#include "resources/ExportPropDialog.h"

namespace {

// The options' check boxes, in the order OnOK takes them; the grey-scale
// default is the fourth.
constexpr int kOptionIds[] = {IDC_EXP_TITLE_PAGE, IDC_EXP_CONTENTS,   IDC_EXP_NUMBERING,
                              IDC_EXP_GRAYSCALE,  IDC_EXP_WATERMARKS, IDC_EXP_DESCRIPTIONS};
constexpr int kGrayscaleOption = 3;

}  // namespace

CExportPropDlg::CExportPropDlg(CTalDocProperties* properties, CWnd* pParentWnd)
    : CKWDialog(IDD_TAL_EXPORT_PROPERTIES, pParentWnd), m_properties(properties)
{
}

uint8_t* CExportPropDlg::OptionField(int index) const
{
    uint8_t* const fields[] = {&m_properties->m_insertTitlePage, &m_properties->m_insertContents,
                               &m_properties->m_numberSections,  &m_properties->m_grayscale,
                               &m_properties->m_insertWatermarks, &m_properties->m_useDescription};
    // index must be below the table's six entries and m_properties must not be null; OnInitDialog
    // and OnOK check the pointer before calling.
    return fields[index];
}

BOOL CExportPropDlg::OnInitDialog()
{
    const BOOL result = CKWDialog::OnInitDialog();
    for (int i = 0; i < kOptionCount; ++i) {
        m_options[i].CreateImp(GetItemWindow(kOptionIds[i]));
        m_options[i].SetCheck(m_properties && *OptionField(i) ? BST_CHECKED : BST_UNCHECKED);
    }
    m_showAgain.CreateImp(GetItemWindow(IDC_EXP_SHOW_AGAIN));
    const CTalPrefs* prefs = GetTalDocumentPrefs();
    m_showAgain.SetCheck(prefs && prefs->GetShowExportDialog() ? BST_CHECKED : BST_UNCHECKED);
    return result;
}

void CExportPropDlg::OnOK()
{
    CKWDialog::OnOK();
    // With no properties the loop does nothing, but the show-again preference is still saved.
    for (int i = 0; m_properties && i < kOptionCount; ++i) {
        const uint8_t value = m_options[i].GetCheck() == BST_CHECKED ? 1 : 0;
        uint8_t* field = OptionField(i);
        // Options whose state did not change are skipped so the flags report only real changes; a
        // stored 2 and a checked box, for example, count as equal.
        if ((*field != 0) == (value != 0))
            continue;
        *field = value;
        m_changed = 1;
        if (i == kGrayscaleOption)
            m_grayscaleChanged = 1;
    }
    if (CTalPrefs* prefs = GetTalDocumentPrefs())
        prefs->SetShowExportDialog(m_showAgain.GetCheck() == BST_CHECKED);
}
