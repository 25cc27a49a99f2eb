#pragma once
// The ids of the program's windows, controls and menu commands, and its keys
// in the registry, as the tests that drive the program find and use them:
// each kept once here for all the tests.
#include <windows.h>

namespace edtest {

// The main window's menu bar, tool bars and status bar.
constexpr int kMenuBarId = 0xE806;
constexpr int kMainToolBar = 59952;
constexpr int kTextToolBar = 59954;
constexpr int kStatusBar = 0xE801;
// A report window's view, its section tree, its panel of pictures with their
// list, its text panel and its list of templates.
constexpr int kViewId = 0xE900;
constexpr int kTree = 1126;
constexpr int kPanelId = 176;
constexpr int kListId = 1122;
constexpr int kTextPanel = 1159;
constexpr int kTemplateList = 1135;
// The text tool bar's font boxes.
constexpr int kFontSizeBox = 32842;
constexpr int kFontNameBox = 32853;
// The gallery's view of pictures, and the side it docks at.
constexpr int kGalleryViewId = 2;
constexpr DWORD kGalleryLeft = 59420;

// The tab control every property sheet holds, and the properties' "Page" tab.
constexpr int kSheetTabId = 0x3020;
constexpr int kPagePage = 4;
// The file dialogs' name box, and the progress window's message.
constexpr int kFileNameCombo = 0x47C;
constexpr int kProgressMessage = 9002;
// The print dialog's words beside its number of copies.
constexpr wchar_t kPrintCopies[] = L"Number of &copies:";
// The wizard's picture, its list of templates and its buttons.
constexpr int kWizardPicture = 1029;
constexpr int kWizardTemplates = 1006;
constexpr int kWizardNext = 0x3024;
constexpr int kWizardFinish = 0x3025;
// The preferences' image cache box (megabytes).
constexpr int kImageCacheBox = 1176;
// The export options' "Images in grayscale by default".
constexpr int kGrayscaleOption = 1053;
// The customisation sheet: its category list; the Toolbars page's New
// button and the name box of the name dialog.
constexpr int kCategoryList = 16601;
constexpr int kNewToolbar = 16615;
constexpr int kToolbarName = 16516;

// Commands of the menus and bars.
constexpr UINT kNewReport = 57600;
constexpr UINT kFileClose = 57602;
constexpr UINT kCloseAll = 32831;
constexpr UINT kSave = 57603;
constexpr UINT kUndo = 57643;
constexpr UINT kPrintPreview = 57609;
constexpr UINT kCustomize = 32790;
constexpr UINT kPreferences = 32825;
constexpr UINT kAddImage = 1151;
constexpr UINT kBold = 32843;
constexpr UINT kDocumentProperties = 32795;
constexpr UINT kReportProperties = 32854;
constexpr UINT kWatermarkProperties = 32855;
constexpr UINT kGeneratePdf = 32837;
constexpr UINT kGenerateHtml = 32838;
constexpr UINT kGeneratePpt = 32839;
constexpr UINT kPreviewImage = 32833;
constexpr UINT kThumbnails = 32834;
constexpr UINT kTileWindows = 57651;

// The program's keys under HKEY_CURRENT_USER: its maker's, and the one of its
// bars' layout.
constexpr wchar_t kProgramKey[] = L"Software\\Kestrel Works";
constexpr wchar_t kWorkspaceKey[] = L"Software\\Kestrel Works\\OstraTallier\\Kestrel Works";

}  // namespace edtest
