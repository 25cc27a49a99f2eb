/*
 * Maps command ids to image indices in two tables, one for standard images and one for user
 * images, and keeps a list of commands shown without images. Only that list is written to and read
 * from the registry, under the command-manager key of the tool bar section for a profile. The
 * image tables are not saved.
 */
#include "docking/toolbars/QMXPCommandManager.h"

#include "docking/bars/QMXPLibraryGlobals.h"
#include "docking/frames/QMXPRegistry.h"
#include "docking/toolbars/QMXPToolbarButton.h"

namespace {

constexpr wchar_t kCommandsWithoutImages[] = L"CommandsWithoutImages";

}  // namespace

CQMXPCommandManager::CQMXPCommandManager() = default;

CQMXPCommandManager::~CQMXPCommandManager() = default;

int CQMXPCommandManager::GetCommandImage(UINT uiCmd, BOOL bUserImage) const {
    // Either table answers -1 for a command it doesn't hold.
    int iImage = -1;
    return (bUserImage ? m_CommandIndexUser : m_CommandIndex).Lookup(uiCmd, iImage) ? iImage : -1;
}

void CQMXPCommandManager::SetCommandImage(UINT uiCmd, int iImage, BOOL bUserImage) {
    // Id 0 and kNoCommand never get an image. Example for the rule below: with user image 3 set
    // for command 100, SetCommandImage(100, 7, FALSE) changes nothing until ClearUserImage(100).
    if (uiCmd == 0 || uiCmd == kNoCommand)
        return;
    // The other kind of image, when the command has one, stays.
    if (GetCommandImage(uiCmd, !bUserImage) >= 0)
        return;
    (bUserImage ? m_CommandIndexUser : m_CommandIndex).SetAt(uiCmd, iImage);
}

void CQMXPCommandManager::ClearUserImage(UINT uiCmd) { m_CommandIndexUser.RemoveKey(uiCmd); }

void CQMXPCommandManager::EnableCommandImage(UINT uiCmd, BOOL bEnable) {
    // The list never holds an id twice: an id is added only when absent, so one removal clears it.
    POSITION pos = m_lstCommandsWithoutImages.Find(uiCmd);
    if (bEnable) {
        if (pos != nullptr)
            m_lstCommandsWithoutImages.RemoveAt(pos);
    } else if (pos == nullptr) {
        m_lstCommandsWithoutImages.AddTail(uiCmd);
    }
}

BOOL CQMXPCommandManager::IsCommandWithoutImage(UINT uiCmd) const {
    return m_lstCommandsWithoutImages.Find(uiCmd) != nullptr;
}

void CQMXPCommandManager::ClearAll() {
    m_CommandIndex.RemoveAll();
    m_CommandIndexUser.RemoveAll();
    m_lstCommandsWithoutImages.RemoveAll();
}

CString CQMXPCommandManager::SectionPath(LPCWSTR lpszProfileName) const {
    return QMXPGetRegPath(qmxRegToolBarSection, lpszProfileName) + qmxRegCommandManagerSection;
}

BOOL CQMXPCommandManager::LoadState(LPCWSTR lpszProfileName) {
    CQMXPRegistrySP regSP;
    CQMXPRegistry* pReg = regSP.Create(FALSE, TRUE);
    CList<UINT, UINT> lstRead;
    // Reading into a separate list leaves the current one untouched when the key can't be opened
    // or read.
    if (!pReg->Open(SectionPath(lpszProfileName)) || !pReg->Read(kCommandsWithoutImages, lstRead))
        return FALSE;
    m_lstCommandsWithoutImages.RemoveAll();
    m_lstCommandsWithoutImages.AddTail(&lstRead);
    return TRUE;
}

BOOL CQMXPCommandManager::SaveState(LPCWSTR lpszProfileName) {
    CQMXPRegistrySP regSP;
    CQMXPRegistry* pReg = regSP.Create(FALSE, FALSE);
    return pReg->CreateKey(SectionPath(lpszProfileName)) &&
           pReg->Write(kCommandsWithoutImages, m_lstCommandsWithoutImages);
}

CQMXPCommandManager* QMXTheCommandManager() { return &qmxCommandManager; }

int QMXLookupCommandImage(UINT uiCmd, BOOL bUserImage) {
    return QMXTheCommandManager()->GetCommandImage(uiCmd, bUserImage);
}
