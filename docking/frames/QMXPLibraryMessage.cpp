/*
 * Loads one of the library's strings from the resources and shows it in an OK message box with the
 * given icon.
 */
#include "docking/frames/QMXPLibraryMessage.h"

#include "platform/classlib/StringResource.h"
#include "platform/classlib/WinApp.h"

void QMXPShowLibraryMessage(UINT nID, UINT nIcon) { AfxMessageBox(QMXPLoadLibraryString(nID), MB_OK | nIcon); }

CString QMXPLoadLibraryString(UINT nID) {
    CString str;
    AfxLoadStringResource(nID, str);
    return str;
}
