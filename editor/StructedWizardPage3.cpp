/*
 * The wizard's sections page: a tree of the wizard document's sections beside a list of the
 * pictures in the selected one. Images can be added, removed and retitled there. OnSetActive
 * rebuilds three maps from the section tree each time the page is shown: tree item to section,
 * tree item to picture ids, and picture id to title. ShowImages fills the list from the ids of
 * m_current. Edits change the section's pictures and the maps together, so list positions, section
 * positions and id positions stay aligned. Keyboard handling in PreTranslateMessage turns Return,
 * Delete and F2 into add, remove and rename, except while a title is being edited.
 */
#include "editor/StructedWizardPage3.h"

#include "editor/StructedWizard.h"
#include "editor/TalApplication.h"
#include "editor/TalImageViewData.h"
#include "editor/TalWizardDocument.h"
#include "framework/KWPathUtils.h"
#include "framework/KWRasterLib.h"
#include "framework/KWSystemInfo.h"
#include "appwindows/KWImportFileDialog.h"
#include "model/TalPicture.h"
#include "resources/Wizard.h"

#include <set>

BEGIN_MESSAGE_MAP(CStructedWizardPage3, CKWPropertyPage)
    ON_BN_CLICKED(IDC_TAL_WIZ_ADD_IMAGES, OnAddImages)
    ON_BN_CLICKED(IDC_TAL_WIZ_REMOVE_IMAGES, OnRemoveImages)
END_MESSAGE_MAP()

namespace {

// The width and height of each thumbnail in the image list, in pixels.
constexpr int kThumbnailSize = 128;

}  // namespace

CStructedWizardPage3::CStructedWizardPage3() : CKWPropertyPage(IDD_TAL_WIZARD_SECTIONS) {}

CStructedWizardPage3::~CStructedWizardPage3() = default;

CStructedWizard* CStructedWizardPage3::Sheet() const
{
    return CStructedWizard::FromPage(*this);
}

BOOL CStructedWizardPage3::OnInitDialog()
{
    m_tree.CreateImp(::GetDlgItem(m_hWnd, IDC_TAL_WIZ_TREE));
    m_images.CreateImageViewImp(::GetDlgItem(m_hWnd, IDC_TAL_WIZ_IMAGES), false);
    m_images.SetThumbnailSize(kThumbnailSize, kThumbnailSize, 4, 4, 1);
    m_picture.Attach(IDC_TAL_WIZ_PICTURE, this);
    m_picture.SetImageResource(IDB_TAL_WIZARD_PAGE3);
    // The add and remove buttons share one set-up. Only their icon differs by Windows version: the
    // plain icon is used before XP.
    const bool xp = IsWindowsXPOrLater();
    const struct {
        CXPStyleButtonST& button;
        CKWButtonControl& facade;
        UINT id;
        UINT icon;
        UINT tooltip;
    } buttons[] = {
        {m_addButton, m_addFacade, IDC_TAL_WIZ_ADD_IMAGES, UINT(xp ? IDI_TAL_ADD_IMAGES : IDI_TAL_ADD_IMAGES_PLAIN),
         IDS_TAL_WIZ_ADD_IMAGES},
        {m_removeButton, m_removeFacade, IDC_TAL_WIZ_REMOVE_IMAGES,
         UINT(xp ? IDI_TAL_REMOVE_IMAGES : IDI_TAL_REMOVE_IMAGES_PLAIN), IDS_TAL_WIZ_REMOVE_IMAGES},
    };
    for (const auto& entry : buttons) {
        entry.button.SubclassDlgItem(entry.id, this);
        entry.button.SetThemeHelper(&m_theme);
        entry.button.SetIconById(entry.icon, 0, 0);
        entry.button.SetTooltipTextById(entry.tooltip, TRUE);
        entry.facade.CreateImp(entry.button.m_hWnd);
    }
    // The base class is initialised only after the controls and buttons are attached.
    return CKWPropertyPage::OnInitDialog();
}

// Null for an item that is not in the map, such as a null item.
CTalSection* CStructedWizardPage3::SectionOf(HTREEITEM item) const
{
    const auto found = m_sections.find(item);
    return found == m_sections.end() ? nullptr : found->second.Get();
}

// Inserts the section and then its subsections, depth first, each under its parent's item. It
// records each section's picture ids in order and each picture's title by id. The item is expanded
// only after its children exist.
void CStructedWizardPage3::InsertSubtree(CTalSection* section, HTREEITEM parent)
{
    HTREEITEM item = m_tree.InsertItem(section->GetName(), parent, TVI_LAST);
    m_sections[item] = section;
    std::vector<uint32_t>& ids = m_pictureIds[item];
    for (const auto& picture : section->GetPictures()) {
        const auto id = static_cast<uint32_t>(picture->GetPictureId());
        ids.push_back(id);
        // Titles are keyed by picture id, so two pictures with the same id share one entry, and
        // the later title wins.
        m_titles[id] = picture->GetTitle();
    }
    for (const auto& child : section->GetSubSections())
        InsertSubtree(child.Get(), item);
    m_tree.Expand(item, TVE_EXPAND);
}

BOOL CStructedWizardPage3::OnSetActive()
{
    CStructedWizard* sheet = Sheet();
    sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    // Selection notices raised while the tree is emptied and refilled are ignored, because the
    // maps are being rebuilt during that time.
    m_notify = false;
    m_tree.DeleteAllItems();
    m_sections.clear();
    m_pictureIds.clear();
    m_titles.clear();
    m_current = nullptr;
    CKWRefPtr<CTalSection> heading = sheet->GetWizardDocument()->GetProperties().GetHeadingSection();
    if (heading)
        InsertSubtree(heading.Get(), nullptr);
    // The root is the default; the section remembered by OnWizardBack, if it is still in the tree,
    // takes its place.
    m_current = m_tree.GetRootItem();
    for (const auto& entry : m_sections) {
        if (entry.second.Get() == sheet->m_currentSection.Get())
            m_current = entry.first;
    }
    m_notify = true;
    m_tree.SelectItem(m_current);
    // An unchanged selection sends no notice: the images are shown here too.
    ShowImages();
    return CKWPropertyPage::OnSetActive();
}

// The list is rebuilt in the order of the ids stored for m_current. For an item without stored ids
// the list stays empty. The first entry is selected, and the remove button is enabled only when
// there are entries.
void CStructedWizardPage3::ShowImages()
{
    m_images.DeleteAllItems();
    const auto found = m_pictureIds.find(m_current);
    if (found != m_pictureIds.end()) {
        m_images.BeginAddItems(static_cast<int>(found->second.size()), -1);
        // A picture without an image in the store shows the list's default
        // picture; one whose file cannot be read, the store's placeholder.
        // Each file is looked at once per showing: one changed since its
        // thumbnail was read is read anew.
        std::set<uint32_t> looked;
        for (uint32_t id : found->second) {
            KWSharedRasterImage thumbnail;
            // Id 0 is neither refreshed nor given a thumbnail, so a null image goes to the list.
            if (id != 0 && looked.insert(id).second)
                g_rasterLib.RefreshIfChanged(id);
            if (id != 0)
                thumbnail = g_rasterLib.GetThumbnail(id);
            // operator[] gives an empty title to an id that has none. Each entry carries its id in
            // a new CTalImageViewData.
            m_images.AddItem(m_titles[id], thumbnail.get(), new CTalImageViewData(id));
        }
        m_images.EndAddItems();
    }
    if (m_images.GetItemCount() > 0)
        m_images.SelectItem(0);
    m_removeFacade.Enable(m_images.GetItemCount() > 0);
}

void CStructedWizardPage3::UpdateRemoveButton()
{
    // Both conditions are needed: the list must have entries and one of them must be selected.
    m_removeFacade.Enable(m_images.GetItemCount() > 0 && m_images.GetFirstSelected() >= 0);
}

BOOL CStructedWizardPage3::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The base handler always runs first; its result is returned for notices this page leaves
    // alone.
    const BOOL handled = CKWPropertyPage::OnNotify(wParam, lParam, pResult);
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->idFrom == IDC_TAL_WIZ_TREE) {
        // A notice arriving while m_notify is false (during OnSetActive's rebuild) falls through
        // to the base result.
        if (header->code == TVN_SELCHANGEDW && m_notify) {
            if (m_images.IsEditingLabel())
                m_images.EndEditLabel(false);
            const auto* change = reinterpret_cast<const NMTREEVIEWW*>(lParam);
            // A null new item keeps the previous m_current.
            if (change->itemNew.hItem)
                m_current = change->itemNew.hItem;
            ShowImages();
            *pResult = 0;
            return TRUE;
        }
        // Returning TRUE from TVN_BEGINLABELEDIT cancels the edit. A dialog passes the value back
        // through DWLP_MSGRESULT, so it is set there as well as in *pResult.
        if (header->code == TVN_BEGINLABELEDITW) {
            // Sections are named on the structure page, not here.
            *pResult = TRUE;
            ::SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, TRUE);
            return TRUE;
        }
        return handled;
    }
    if (header->idFrom != IDC_TAL_WIZ_IMAGES)
        return handled;
    switch (header->code) {
    case LVN_ITEMCHANGED:
        UpdateRemoveButton();
        break;
    case LVN_BEGINLABELEDITW:
        m_removeFacade.Enable(false);
        break;
    case LVN_ENDLABELEDITW: {
        const auto* edit = reinterpret_cast<const NMLVDISPINFOW*>(lParam);
        CTalSection* section = SectionOf(m_current);
        // A null text means the edit was cancelled, and nothing is renamed.
        if (!edit->item.pszText || !section) {
            UpdateRemoveButton();
            break;
        }
        const int position = edit->item.iItem;
        std::vector<uint32_t>& ids = m_pictureIds[m_current];
        // The position must be valid for both the section's pictures and the stored ids. The
        // section, the title map and the list entry are changed together, so the next ShowImages
        // shows the same title.
        if (position >= 0 && position < section->GetPictureCount() && position < static_cast<int>(ids.size())) {
            section->GetPicture(position)->SetTitle(edit->item.pszText);
            m_titles[ids[static_cast<size_t>(position)]] = edit->item.pszText;
            m_images.SetItemText(position, edit->item.pszText);
        }
        UpdateRemoveButton();
        *pResult = TRUE;
        ::SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, TRUE);
        return TRUE;
    }
    default:
        break;
    }
    return handled;
}

void CStructedWizardPage3::OnAddImages()
{
    if (m_images.IsEditingLabel())
        m_images.EndEditLabel(false);
    // Without a section for m_current the dialog is not shown. The add button is still unchecked
    // and the remove button still updated.
    if (SectionOf(m_current)) {
        CTalApplication* app = GetTalApp();
        CKWImportFileDialog dialog(app->GetFormatList(), CTalApplication::kImageKinds, 0, nullptr, true, nullptr, true);
        dialog.SetInitialDir(m_lastFolder);
        if (dialog.DoModal() == IDOK) {
            std::vector<CString> paths;
            dialog.GetSelectedFiles(paths);
            AddImages(paths);
        }
    }
    m_addFacade.SetCheck(BST_UNCHECKED);
    m_removeFacade.Enable(m_images.GetItemCount() > 0);
}

void CStructedWizardPage3::AddImages(const std::vector<CString>& paths)
{
    CTalSection* section = SectionOf(m_current);
    if (!section)
        return;
    std::vector<uint32_t>& ids = m_pictureIds[m_current];
    for (const CString& path : paths) {
        // The folder of the last chosen file becomes the dialog's starting folder the next time.
        m_lastFolder = GetPathDirectory(path);
        // Each path gets its id from the raster library and a new picture appended to the end of
        // the section. Its id goes to the same position in ids, so the two stay aligned.
        const uint32_t id = g_rasterLib.GetPictureId(path);
        ids.push_back(id);
        CKWRefPtr<CTalPicture> picture(new CTalPicture(section));
        picture->SetPictureId(static_cast<int32_t>(id));
        // The file's name without its extension, whatever its length.
        CString title = GetPathFileName(path, true);
        const int dot = title.ReverseFind(L'.');
        // dot > 0 keeps a name that starts with its only dot, such as ".jpg", whole;
        // "Photo.v2.jpg" becomes "Photo.v2".
        if (dot > 0)
            title = title.Left(dot);
        picture->SetTitle(title);
        section->InsertPicture(section->GetPictureCount(), picture.Get());
        m_titles[id] = title;
    }
    ShowImages();
}

void CStructedWizardPage3::OnRemoveImages()
{
    m_removeFacade.SetCheck(BST_UNCHECKED);
    if (m_images.IsEditingLabel())
        m_images.EndEditLabel(false);
    RemoveSelectedImages();
}

// Removes each selected picture from the section, and its id at the same position, then shows the
// list again.
void CStructedWizardPage3::RemoveSelectedImages()
{
    CTalSection* section = SectionOf(m_current);
    if (!section || m_images.GetFirstSelected() < 0)
        return;
    std::vector<int> positions;
    // GetNextSelected advances position itself, and the loop ends when it goes below 0.
    for (int position = m_images.GetFirstSelected(); position >= 0; m_images.GetNextSelected(position))
        positions.push_back(position);
    std::vector<uint32_t>& ids = m_pictureIds[m_current];
    // Each removal moves the later positions one down.
    for (size_t k = 0; k < positions.size(); ++k) {
        // Positions are taken as ascending. Selected positions 2 and 5 are removed at 2 and then
        // at 4, because the first removal moved 5 down to 4.
        const int at = positions[k] - static_cast<int>(k);
        if (CKWRefPtr<CTalPicture> picture = section->TakePicture(at))
            picture->Detach();
        // Checked separately, since the section may hold more or fewer pictures than ids.
        if (at >= 0 && at < static_cast<int>(ids.size()))
            ids.erase(ids.begin() + at);
    }
    ShowImages();
}

LRESULT CStructedWizardPage3::OnWizardBack()
{
    // Remembered so that OnSetActive selects the same section when this page is shown again.
    Sheet()->m_currentSection = SectionOf(m_tree.GetSelectedItem());
    return CKWPropertyPage::OnWizardBack();
}

BOOL CStructedWizardPage3::OnWizardFinish()
{
    if (m_images.IsEditingLabel())
        m_images.EndEditLabel(false);
    return CKWPropertyPage::OnWizardFinish();
}

// Handles only key-down messages; everything else goes to the base class.
BOOL CStructedWizardPage3::PreTranslateMessage(MSG* msg)
{
    if (msg->message != WM_KEYDOWN)
        return CKWPropertyPage::PreTranslateMessage(msg);
    const WPARAM key = msg->wParam;
    // While a title is being edited, F2 ends the edit. Return, Delete, Escape and any Ctrl
    // combination are sent straight to the edit box, bypassing dialog handling that would press a
    // default button or close the wizard.
    if (m_images.IsEditingLabel()) {
        if (key == VK_F2) {
            m_images.EndEditLabel(false);
            return TRUE;
        }
        // The title's own keys, not the dialog's default buttons.
        if (key == VK_RETURN || key == VK_DELETE || key == VK_ESCAPE || ::GetKeyState(VK_CONTROL) < 0) {
            ::TranslateMessage(msg);
            ::DispatchMessageW(msg);
            return TRUE;
        }
        return CKWPropertyPage::PreTranslateMessage(msg);
    }
    // Outside an edit, Return adds images, Delete removes the selected ones, and F2 starts editing
    // the current item's title.
    switch (key) {
    case VK_RETURN:
        OnAddImages();
        return TRUE;
    case VK_DELETE:
        OnRemoveImages();
        return TRUE;
    case VK_F2:
        m_images.EditLabel(m_images.GetCurrentItem());
        return TRUE;
    default:
        return CKWPropertyPage::PreTranslateMessage(msg);
    }
}
