// A framework view printing a report through the report's print interface
// on the tests' PDF printer, and the report's OLE client item.
#include "TalDocumentTestSupport.h"

#include "framework/KWBrush.h"
#include "framework/KWFont.h"
#include "framework/KWGdiPlusDraw.h"
#include "framework/KWGraphics.h"
#include "model/TalCommander.h"
#include "model/TalDocProperties.h"
#include "model/TalPageTemplate.h"
#include "model/TalSection.h"
#include "model/TalTemplateManager.h"
#include "document/TalCntrItem.h"
#include "document/TalPrintIFace.h"
#include "tests/support/PrintedPdf.h"

#include <gtest/gtest.h>
#include <winspool.h>

#include <string>

using namespace taldoc;

namespace {

// A view that prints each page's number and notes how it was asked to print.
class CPrintingView : public CKWView {
    DECLARE_DYNCREATE(CPrintingView)
public:
    void OnDraw(CDC*) override {}
    void OnUpdate(CView*, LPARAM, CObject*) override { ++updates; }
    // Records the page number, the device's DPI and the preview flag. The graphics object is cast
    // to CKWGdiPlusDraw to read IsPreview.
    void BeginPrintPage(IKWGraphics* graphics, int page) override
    {
        auto* gdiplus = static_cast<CKWGdiPlusDraw*>(graphics);
        pages.push_back(page);
        dpi = graphics->GetDpi();
        preview = gdiplus->IsPreview();
    }
    void PrintPage(IKWGraphics* graphics, int page) override
    {
        const CKWFont font(L"Arial", 60, 1);
        const CKWBrush black;
        const std::wstring text = L"Page " + std::to_wstring(page);
        // Passes -1 as the length of the null-terminated text.
        graphics->DrawStringAt(200, 200, text.c_str(), -1, font, &black, nullptr);
    }
    // Page numbers in the order BeginPrintPage received them.
    std::vector<int> pages;
    int dpi = 0;
    // Starts true, so false afterwards shows that BeginPrintPage ran with non-preview graphics.
    bool preview = true;
    // Counts OnUpdate calls, so a test can see whether a change refreshed the view.
    int updates = 0;
};

IMPLEMENT_DYNCREATE(CPrintingView, CKWView)

std::wstring DefaultPrinter()
{
    // GetDefaultPrinterW takes its size in characters, and 256 matches the buffer.
    wchar_t name[256] = {};
    DWORD size = 256;
    // On failure the result is an empty string, so the assertion that follows reports a mismatch
    // instead of reading garbage.
    return ::GetDefaultPrinterW(name, &size) ? name : L"";
}

class TalPrintView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One page for each section: a page template of one text cell.
        g_TemplateManager.Clear();
        // The page template is registered before the application starts, so documents made below
        // compose their pages from this one text cell.
        CTalTemplate* page = new CTalPageTemplate;
        page->SetName(L"Sheet");
        // The cell spans from 0.1 to 0.9 of the page in both directions.
        page->AddCell(CTalTemplate::kCellText, CKWDoubleRect(0.1, 0.1, 0.9, 0.9));
        g_TemplateManager.AddPageTemplate(page);
        app.reset(new CTalTestApp);
        app->StartUp();
        // CPrintingView is the view class, so the document's first view can be found by
        // dynamic_cast below.
        app->reportTemplate = new CMultiDocTemplate(kReportTemplateId, RUNTIME_CLASS(CTestTalDocument),
                                                    RUNTIME_CLASS(CTestDocFrame), RUNTIME_CLASS(CPrintingView));
        app->AddDocTemplate(app->reportTemplate);
        // The wizard is the base document that NewDocumentFrom copies. The fixture keeps it alive
        // until TearDown.
        wizard.reset(new CTalBaseDocument);
        document = app->NewDocumentFrom(*wizard);
        ASSERT_NE(nullptr, document);
        POSITION position = document->GetFirstViewPosition();
        view = dynamic_cast<CPrintingView*>(document->GetNextView(position));
        ASSERT_NE(nullptr, view);
    }
    void TearDown() override
    {
        // Teardown runs in the reverse of SetUp's order: the application, then the wizard
        // document, then the page templates.
        app.reset();
        wizard.reset();
        g_TemplateManager.Clear();
    }

    std::unique_ptr<CTalTestApp> app;
    std::unique_ptr<CTalBaseDocument> wizard;
    CTestTalDocument* document = nullptr;
    CPrintingView* view = nullptr;
};

TEST_F(TalPrintView, AThreePageReportPrintsThreePagesOnThePdfPrinter)
{
    ASSERT_EQ(L"PDF", DefaultPrinter()) << "the tests' CUPS printer \"PDF\" is the default printer";
    CTalDocProperties& properties = document->GetProperties();
    // With no title page and no contents page, the page count equals the section count: the
    // heading plus two children gives 3.
    properties.m_insertTitlePage = 0;
    properties.m_insertContents = 0;
    CKWRefPtr<CTalSection> heading = properties.GetHeadingSection();
    TypeNote(*document, heading.Get(), L"Introduction");
    for (const wchar_t* name : {L"Findings", L"Outlook"}) {
        CKWRefPtr<CTalSection> section =
            document->GetCommander().AddChildSection(heading.Get(), name, nullptr, true, false, true, true);
        TypeNote(*document, section.Get(), name);
    }
    ASSERT_TRUE(document->ComposePages(true));
    ASSERT_EQ(3u, document->GetPageCount());

    // A job title unique to this run. It becomes the document title and so the print job's name,
    // which WaitForPrinted searches for.
    const std::wstring title = pdftest::JobTitle(L"KWViewPrint");
    document->SetTitle(title.c_str());
    // Another job's complete file whose name begins as this job's does (a
    // job of another title that begins so, printed by another run into the
    // same folder) is not taken for it.
    const std::wstring other = pdftest::PrinterFolder() + L"\\" + pdftest::PrintedNameStart(title) + L"_other-job_0.pdf";
    ASSERT_TRUE(WriteFileBytes(other, "%PDF-1.4\n1 0 obj << /Title (" + std::string(title.begin(), title.end()) +
                                          " other) >> endobj\ntrailer << /Info 1 0 R >>\n%%EOF\n"));
    // Deletes the decoy on every exit from the test, including an early return from a failed
    // ASSERT.
    struct CRemoveOther {
        std::wstring path;
        ~CRemoveOther() { ::DeleteFileW(path.c_str()); }
    } removeOther{other};
    // The direct-print command prints without a dialog, so pages, the preview flag and the DPI are
    // set once this call returns.
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    EXPECT_EQ(std::vector<int>({1, 2, 3}), view->pages) << "from the range's first page, whatever was stored";
    EXPECT_FALSE(view->preview);
    ASSERT_GT(view->dpi, 0);
    auto* printIFace = dynamic_cast<CTalPrintIFace*>(document->GetPrintIFace());
    ASSERT_NE(nullptr, printIFace);
    // The vertical scale is 100 divided by the printer's DPI: at 600 dpi it is 1/6.
    EXPECT_DOUBLE_EQ(100.0 / view->dpi, printIFace->GetScaleY());
    EXPECT_GT(printIFace->GetScaleX(), 0.0);
    EXPECT_TRUE(app->messages.empty());

    std::wstring path;
    const std::string pdf = pdftest::WaitForPrinted(title, {}, path);
    ASSERT_FALSE(pdf.empty()) << "no PDF of the job in the printer's folder";
    EXPECT_NE(other, path) << "another job's file taken for the test's";
    EXPECT_EQ(3u, pdftest::PrintedPageCount(pdf));
    // The test command checks the copy with pdfinfo.
    wchar_t check[MAX_PATH] = {};
    // A copy is kept only when the check-folder variable is set. The printed file itself is
    // deleted either way.
    if (::GetEnvironmentVariableW(L"OT_PRINT_CHECK_DIR", check, MAX_PATH))
        ::CopyFileW(path.c_str(), (std::wstring(check) + L"\\" + title + L".pages3.pdf").c_str(), FALSE);
    ::DeleteFileW(path.c_str());
}

// An embedded object of 1 by 0.5 inches.
class CFakeObject : public IOleObject {
public:
    // A stack object with fixed reference counts: AddRef and Release never delete it, so whatever
    // the item does with references cannot free it.
    STDMETHODIMP QueryInterface(REFIID riid, void** object) override
    {
        *object = (riid == IID_IUnknown || riid == IID_IOleObject) ? this : nullptr;
        return *object ? S_OK : E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP SetClientSite(IOleClientSite*) override { return E_NOTIMPL; }
    STDMETHODIMP GetClientSite(IOleClientSite**) override { return E_NOTIMPL; }
    STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return E_NOTIMPL; }
    STDMETHODIMP Close(DWORD) override { return S_OK; }
    STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    STDMETHODIMP DoVerb(LONG, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT) override { return S_OK; }
    STDMETHODIMP EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
    STDMETHODIMP Update() override { return S_OK; }
    STDMETHODIMP IsUpToDate() override { return S_OK; }
    STDMETHODIMP GetUserClassID(CLSID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
    STDMETHODIMP SetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    STDMETHODIMP GetExtent(DWORD, SIZEL* size) override
    {
        *size = SIZEL{2540, 1270};
        return S_OK;
    }
    STDMETHODIMP Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP Unadvise(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    STDMETHODIMP GetMiscStatus(DWORD, DWORD* status) override
    {
        *status = 0;
        return S_OK;
    }
    STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }
};

TEST_F(TalPrintView, AClientItemSitsTenUnitsInAtItsExtentAndRefreshesTheViews)
{
    auto* item = new CTalCntrItem(document);
    CRect position(1, 2, 3, 4);
    item->OnGetItemPosition(position);
    EXPECT_TRUE(position.IsRectEmpty()) << "no view yet";

    CFakeObject object;
    // The object pointer is set directly, so no real OLE server is involved.
    item->m_lpObject = &object;
    ASSERT_TRUE(item->DoVerb(OLEIVERB_SHOW, view));
    item->OnGetItemPosition(position);
    HDC dc = ::GetDC(view->m_hWnd);
    // The expected rectangle is ten pixels in from each edge, one inch wide and half an inch high
    // at the screen's DPI. At 96 dpi that is (10, 10, 106, 58).
    const CRect expected(10, 10, 10 + ::GetDeviceCaps(dc, LOGPIXELSX), 10 + ::GetDeviceCaps(dc, LOGPIXELSY) / 2);
    ::ReleaseDC(view->m_hWnd, dc);
    EXPECT_EQ(expected, position);

    const int updates = view->updates;
    // OLE_CHANGED is expected to cause exactly one more OnUpdate and to mark the document
    // modified.
    item->OnChange(OLE_CHANGED, 0);
    EXPECT_EQ(updates + 1, view->updates);
    EXPECT_TRUE(document->IsModified());
    EXPECT_TRUE(item->CanActivate());
    // Cleared before removal, so nothing after this point reaches the stack object through the
    // item.
    item->m_lpObject = nullptr;
    document->RemoveItem(item);
    delete item;
}

}  // namespace
