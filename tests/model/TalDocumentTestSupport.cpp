/*
 * Supplies the fakes and helpers the report-document tests share. A fake section tree keeps its
 * items in a map keyed by counter handles and logs each call as one text line; a fake view set
 * logs image-title updates. A frame hands those views to the document it is created for, and a
 * test application supplies a document template with canned page-size, export-dialog and
 * message-box answers. Real dialogs are answered from a thread timer through one static answer
 * record, so only one answer can be pending at a time. ReportDocumentTest::SetUp must start the
 * application, which adds the template, before it opens the document built from a wizard base
 * document.
 */
#include "TalDocumentTestSupport.h"

#include "model/TalCommandHistory.h"
#include "model/TalCommander.h"
#include "model/TalDocProperties.h"
#include "model/TalPicture.h"
#include "model/TalSection.h"
#include "model/TalTextNote.h"
#include "platform/classlib/CreateContext.h"
#include "tests/framework/KWFileDialogTestSupport.h"
#include "tests/platform/classlib/TestSupport.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace taldoc {

namespace {

// The wide text up to its end (nothing for null), a character past ASCII as
// '?'. Named apart from the shared Narrow of a CString, which a call with a
// CString would otherwise reach through the argument's namespace.
std::string NarrowChars(const wchar_t* text)
{
    std::string out;
    for (; text && *text; ++text)
        out += *text < 128 ? static_cast<char>(*text) : '?';
    return out;
}

// Joins the positions with commas, so {3, 7} gives "3,7" and an empty list gives an empty string.
std::string PositionText(const CTalPositionList& positions)
{
    std::string out;
    for (int32_t position : positions)
        out += (out.empty() ? "" : ",") + std::to_string(position);
    return out;
}

// A null section prints as "-", which keeps log lines and tree dumps readable when there is no
// section.
std::string NameOf(const CTalSection* section)
{
    return section ? NarrowChars(section->GetName()) : std::string("-");
}

}  // namespace

// ---- CFakeSectionTree -------------------------------------------------------

CFakeSectionTree::~CFakeSectionTree() = default;

// A null parent selects the top-level list; the callers here pass a non-null parent only after
// finding it in the map.
std::vector<HTREEITEM>& CFakeSectionTree::ChildrenOf(HTREEITEM parent)
{
    return parent ? m_items[parent].children : m_roots;
}

HTREEITEM CFakeSectionTree::InsertItem(const wchar_t* text, HTREEITEM parent, HTREEITEM after)
{
    // An unknown parent is refused before a handle is used up, and nothing is logged.
    if (parent && !m_items.count(parent))
        return nullptr;
    // Each insert takes the next counter value, and nothing here resets it, so handles stay unique
    // even across DeleteAllItems.
    HTREEITEM item = reinterpret_cast<HTREEITEM>(m_nextHandle++);
    Item& record = m_items[item];
    record.parent = parent;
    record.text = NarrowChars(text);
    std::vector<HTREEITEM>& siblings = ChildrenOf(parent);
    auto place = std::find(siblings.begin(), siblings.end(), after);
    // The new item goes right after `after` when that is one of the siblings, and otherwise first.
    // With siblings [A,B], after A gives [A,new,B], while after null or an unknown handle gives
    // [new,A,B].
    siblings.insert(after && place != siblings.end() ? place + 1 : siblings.begin(), item);
    Log("insert " + record.text + " under " + (parent ? Name(parent) : std::string("-")) + " after " +
        (after ? Name(after) : std::string("-")));
    return item;
}

// Erases the records of the item and all its descendants and clears a selection or label edit that
// pointed into them. It leaves the parent's child list alone, which DeleteItem trims first.
void CFakeSectionTree::Forget(HTREEITEM item)
{
    auto found = m_items.find(item);
    if (found == m_items.end())
        return;
    // The loop walks a copy, so it does not depend on the record staying in place while
    // descendants are erased.
    std::vector<HTREEITEM> children = found->second.children;
    for (HTREEITEM child : children)
        Forget(child);
    if (m_selected == item)
        m_selected = nullptr;
    if (m_editing == item)
        m_editing = nullptr;
    m_items.erase(item);
}

void CFakeSectionTree::DeleteItem(HTREEITEM item)
{
    auto found = m_items.find(item);
    if (found == m_items.end())
        return;
    // Logs while the record still holds its text, since Forget erases it.
    Log("delete " + found->second.text);
    std::vector<HTREEITEM>& siblings = ChildrenOf(found->second.parent);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), item), siblings.end());
    Forget(item);
}

void CFakeSectionTree::DeleteAllItems()
{
    Log("clear");
    m_items.clear();
    m_roots.clear();
    m_selected = nullptr;
    m_editing = nullptr;
}

HTREEITEM CFakeSectionTree::GetRootItem()
{
    return m_roots.empty() ? nullptr : m_roots.front();
}

// A null previous gives the first child; a previous that is the last child, or is not a child at
// all, gives null.
HTREEITEM CFakeSectionTree::GetNextChild(HTREEITEM item, HTREEITEM previous)
{
    auto found = m_items.find(item);
    if (found == m_items.end())
        return nullptr;
    const std::vector<HTREEITEM>& children = found->second.children;
    if (!previous)
        return children.empty() ? nullptr : children.front();
    auto place = std::find(children.begin(), children.end(), previous);
    return place == children.end() || place + 1 == children.end() ? nullptr : *(place + 1);
}

CKWDBItemUserData* CFakeSectionTree::GetItemData(HTREEITEM item)
{
    auto found = m_items.find(item);
    return found == m_items.end() ? nullptr : found->second.data.get();
}

// The tree owns the data: data for an unknown item is deleted at once, and reset deletes whatever
// the item held before.
void CFakeSectionTree::SetItemData(HTREEITEM item, CKWDBItemUserData* data)
{
    auto found = m_items.find(item);
    if (found == m_items.end()) {
        delete data;
        return;
    }
    found->second.data.reset(data);
}

void CFakeSectionTree::SetItemText(HTREEITEM item, const wchar_t* text)
{
    auto found = m_items.find(item);
    if (found == m_items.end())
        return;
    // The line shows the old text and then the new one, before the old text is overwritten.
    Log("rename " + found->second.text + " to " + NarrowChars(text));
    found->second.text = NarrowChars(text);
}

// Unknown items are ignored without telling the document. The selection is stored before
// OnTreeSelChanged runs, so the document sees the new item as selected.
void CFakeSectionTree::SelectItem(HTREEITEM item)
{
    if (!m_items.count(item))
        return;
    Log("select " + Name(item));
    m_selected = item;
    if (document)
        document->OnTreeSelChanged(item);
}

void CFakeSectionTree::Expand(HTREEITEM item, int code)
{
    auto found = m_items.find(item);
    if (found == m_items.end())
        return;
    // Any code other than kExpand counts as a collapse.
    found->second.expanded = code == kExpand;
    Log(std::string(code == kExpand ? "expand " : "collapse ") + found->second.text);
}

void CFakeSectionTree::EnsureVisible(HTREEITEM item)
{
    Log("visible " + Name(item));
}

void CFakeSectionTree::EditLabel(HTREEITEM item)
{
    m_editing = item;
    Log("edit label " + Name(item));
}

// Does nothing when no label is being edited, so the log only shows edits that actually end.
void CFakeSectionTree::EndEditLabel(bool cancel)
{
    if (!m_editing)
        return;
    Log(std::string("end label edit ") + (cancel ? "cancel" : "keep"));
    m_editing = nullptr;
}

std::string CFakeSectionTree::Name(HTREEITEM item) const
{
    auto found = m_items.find(item);
    return found == m_items.end() ? std::string("?") : found->second.text;
}

bool CFakeSectionTree::IsExpanded(HTREEITEM item) const
{
    auto found = m_items.find(item);
    return found != m_items.end() && found->second.expanded;
}

// Writes the text, "+" if expanded, then the children in parentheses. For example, expanded A with
// children B (holding D) and C gives "A+(B(D),C)".
void CFakeSectionTree::DescribeItem(std::string& out, HTREEITEM item) const
{
    const Item& record = m_items.at(item);
    out += record.text;
    if (record.expanded)
        out += "+";
    if (!record.children.empty()) {
        out += "(";
        for (size_t i = 0; i < record.children.size(); ++i) {
            if (i)
                out += ",";
            DescribeItem(out, record.children[i]);
        }
        out += ")";
    }
}

// Top-level items are separated by ";", so two roots X and Y give "X;Y".
std::string CFakeSectionTree::Describe() const
{
    std::string out;
    for (size_t i = 0; i < m_roots.size(); ++i) {
        if (i)
            out += ";";
        DescribeItem(out, m_roots[i]);
    }
    return out;
}

// ---- CFakeDocumentViews -----------------------------------------------------

std::string CFakeDocumentViews::Positions(const CTalPositionList& positions)
{
    return taldoc::PositionText(positions);
}

std::string CFakeDocumentViews::NameOf(const CTalSection* section)
{
    return taldoc::NameOf(section);
}

void CFakeDocumentViews::UpdateImageTitle(int position, const CString& title, bool startEdit)
{
    Log("image title " + std::to_string(position) + " " + NarrowChars(title) + (startEdit ? " edit" : ""));
}

// Drops each line that starts with any of the prefixes; an empty prefix matches every line. With
// {"select"}, "select A" goes and "insert A under - after -" stays.
std::vector<std::string> CFakeDocumentViews::LogWithout(const std::vector<std::string>& prefixes) const
{
    std::vector<std::string> kept;
    for (const std::string& line : log) {
        bool drop = false;
        for (const std::string& prefix : prefixes)
            drop = drop || line.compare(0, prefix.size(), prefix) == 0;
        if (!drop)
            kept.push_back(line);
    }
    return kept;
}

// ---- Frame, view and document -------------------------------------------------

IMPLEMENT_DYNCREATE(CTestDocFrame, CFrameWnd)
IMPLEMENT_DYNCREATE(CTestReportView, CKWView)
IMPLEMENT_DYNCREATE(CTestTalDocument, CTalDocument)

CTestDocFrame::CTestDocFrame() = default;

// Clears the document's frame only if it still points at these views, so closing this frame cannot
// unhook views installed by another.
CTestDocFrame::~CTestDocFrame()
{
    if (m_document && m_document->GetFrame() == &views)
        m_document->SetFrame(nullptr);
}

BOOL CTestDocFrame::OnCreateClient(LPCREATESTRUCTW lpcs, CCreateContext* pContext)
{
    if (!CFrameWnd::OnCreateClient(lpcs, pContext))
        return FALSE;
    // With no create context, or a current document that is not a CTalDocument, the tree stays
    // without a document and no views are installed.
    m_document = pContext ? dynamic_cast<CTalDocument*>(pContext->m_pCurrentDoc) : nullptr;
    if (m_document) {
        views.tree.document = m_document;
        m_document->SetFrame(&views);
    }
    return TRUE;
}

// ---- CTalTestApp --------------------------------------------------------------

CTalTestApp::CTalTestApp() : CWinApp(L"OstraTallier Tests"), formats(MakeApplicationFormats()) {}

CTalTestApp::~CTalTestApp()
{
    CloseAll();
}

void CTalTestApp::StartUp()
{
    reportTemplate = new CMultiDocTemplate(kReportTemplateId, RUNTIME_CLASS(CTestTalDocument),
                                           RUNTIME_CLASS(CTestDocFrame), RUNTIME_CLASS(CTestReportView));
    AddDocTemplate(reportTemplate);
}

void CTalTestApp::CloseAll()
{
    // CloseAllDocuments needs the document manager, which AddDocTemplate creates in StartUp;
    // draining afterwards runs messages that the closing posted.
    if (m_pDocManager)
        CloseAllDocuments(FALSE);
    classlib_test::DrainMessages();
}

CTestTalDocument* CTalTestApp::NewDocument()
{
    // A null path makes a new untitled document; FALSE keeps its frame hidden.
    return dynamic_cast<CTestTalDocument*>(reportTemplate->OpenDocumentFile(nullptr, FALSE));
}

CTestTalDocument* CTalTestApp::NewDocumentFrom(CTalBaseDocument& start)
{
    // The wizard document is exposed only while this one document is created, then cleared so
    // later documents start without it.
    wizardDocument = &start;
    CTestTalDocument* document = NewDocument();
    wizardDocument = nullptr;
    return document;
}

CTestTalDocument* CTalTestApp::OpenDocument(const wchar_t* path)
{
    return dynamic_cast<CTestTalDocument*>(reportTemplate->OpenDocumentFile(path, FALSE));
}

void CTalTestApp::GetDefaultPageSize(int32_t& width, int32_t& height)
{
    width = pageWidth;
    height = pageHeight;
}

void CTalTestApp::SetDefaultPageSize(int32_t width, int32_t height)
{
    pageWidth = width;
    pageHeight = height;
}

// Counts each run and reports the flags the test set, without showing any dialog.
bool CTalTestApp::RunExportOptionsDialog(CTalDocProperties&, bool& optionsChanged, bool& grayscaleChanged)
{
    ++exportDialogRuns;
    optionsChanged = exportOptionsChanged;
    grayscaleChanged = exportGrayscaleChanged;
    return exportOptionsOk;
}

// Records the prompt and answers IDOK without showing a box.
int CTalTestApp::DoMessageBox(LPCWSTR lpszPrompt, UINT, UINT)
{
    messages.push_back(lpszPrompt);
    return IDOK;
}

std::unique_ptr<CQMFormatInfo> MakeApplicationFormats()
{
    return kw_test::MakeFormats({
        {2048, L"Report Documents", {{"otd", 1, 1}}},
        {16384, L"Report Templates", {{"otn", 1, 1}}},
        {32, L"Html files", {{"html", 0, 1}}},
        {64, L"Document PowerPoint", {{"ppt", 0, 1}}},
        {128, L"Portable Document Format (PDF Documents)", {{"pdf", 0, 1}}},
        {2, L"All Files", {{"*", 1, 0}}},
    });
}

// ---- Dialog answers -------------------------------------------------------------

namespace {

// The name box of the common file dialogs: cmb13 in the explorer style, edt1 in the old one.
const int kNameCombo = 1148;
const int kNameBox = 1152;
// The text of a message box.
const int kMessageText = 0xFFFF;

// The pending answer: the thread timer, the name to type, the control that identifies the dialog,
// the button to press, whether it was pressed, the dialog's text and the tick at which waiting
// began.
struct DialogAnswer {
    UINT_PTR timer = 0;
    std::wstring name;
    int controlId = 0;
    int button = IDOK;
    bool answered = false;
    std::wstring text;
    DWORD started = 0;
};
DialogAnswer s_answer;

// Each tick looks for a dialog of this thread holding the control, with file dialogs also found by
// their combo name box. After 10000 ms without one it gives up. Otherwise it types the name,
// captures the message text, posts the button press and stops, so each StartAnswering answers at
// most one dialog.
void CALLBACK AnswerTick(HWND, UINT, UINT_PTR, DWORD)
{
    HWND dialog = classlib_test::FindThreadDialog(nullptr, s_answer.controlId);
    if (!dialog && s_answer.controlId == kNameBox)
        dialog = classlib_test::FindThreadDialog(nullptr, kNameCombo);
    if (!dialog) {
        if (test_support::TimeRanOut(s_answer.started, 10000))
            StopAnswering();
        return;
    }
    if (s_answer.controlId == kNameBox)
        ::SetDlgItemTextW(dialog, ::GetDlgItem(dialog, kNameCombo) ? kNameCombo : kNameBox, s_answer.name.c_str());
    // The buffer starts zeroed, so a dialog without a message text control yields an empty string.
    wchar_t text[512] = {};
    ::GetDlgItemTextW(dialog, kMessageText, text, 512);
    s_answer.text = text;
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(s_answer.button, BN_CLICKED), 0);
    s_answer.answered = true;
    StopAnswering();
}

// A thread timer with no window fires only while messages are pumped, for example inside a modal
// loop. Any earlier timer is killed first.
void StartAnswering()
{
    StopAnswering();
    s_answer.answered = false;
    s_answer.started = ::GetTickCount();
    s_answer.timer = ::SetTimer(nullptr, 0, 50, AnswerTick);
}

}  // namespace

void AnswerFileDialog(const std::wstring& name)
{
    s_answer.name = name;
    s_answer.controlId = kNameBox;
    // An empty name cancels the file dialog instead of confirming it.
    s_answer.button = name.empty() ? IDCANCEL : IDOK;
    StartAnswering();
}

void PressInDialogWith(int controlId, int button)
{
    // Cleared so nothing is typed into the found dialog.
    s_answer.name.clear();
    s_answer.controlId = controlId;
    s_answer.button = button;
    StartAnswering();
}

void AnswerMessageBox()
{
    PressInDialogWith(kMessageText, IDOK);
}

std::wstring AnsweredText()
{
    return s_answer.text;
}

bool DialogWasAnswered()
{
    return s_answer.answered;
}

// Leaves the answered flag and captured text in place, so the tests can read them after the timer
// has stopped.
void StopAnswering()
{
    if (s_answer.timer)
        ::KillTimer(nullptr, s_answer.timer);
    s_answer.timer = 0;
}

// ---- Files ------------------------------------------------------------------------

std::wstring MakeTestFolder(const wchar_t* name)
{
    // Builds the temp path plus "taldoc", the process id, "_" and the name; process 1234 with
    // "save" gives "<temp>taldoc1234_save\". A leftover folder is removed before it is created,
    // and the result ends in a backslash.
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + L"taldoc" + std::to_wstring(::GetCurrentProcessId()) + L"_" + name;
    RemoveFolder(folder + L"\\");
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return folder + L"\\";
}

void RemoveFolder(const std::wstring& folder)
{
    CKWTestTempFolder::RemoveTree(folder);
}

bool FileExists(const std::wstring& path)
{
    // Also true for folders.
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// ---- Model ------------------------------------------------------------------------

namespace {

// Prints each section indented two spaces per depth, followed by its pictures one step deeper, and
// then its subsections recursively.
void DescribeSectionTree(std::ostringstream& out, const CTalSection* section, int depth)
{
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << NameOf(section) << " own "
        << int(section->GetOwnTemplate()) << " template " << NarrowChars(section->GetTemplateName()) << " note \""
        << NarrowChars(section->GetTextNote()->GetText()) << "\"\n";
    for (const CKWRefPtr<CTalPicture>& picture : section->GetPictures())
        out << std::string(static_cast<size_t>(depth) * 2 + 2, ' ') << "picture " << picture->GetPictureId() << " "
            << NarrowChars(picture->GetTitle()) << " angle " << picture->GetAngle() << "\n";
    for (const CKWRefPtr<CTalSection>& child : section->GetSubSections())
        DescribeSectionTree(out, child.Get(), depth + 1);
}

}  // namespace

std::string DescribeReport(const CTalSection* heading)
{
    std::ostringstream out;
    DescribeSectionTree(out, heading, 0);
    return out.str();
}

void ReportDocumentTest::SetUp()
{
    ModelLeakCheck::SetUp();
    app.reset(new CTalTestApp);
    app->StartUp();
    wizard.reset(new CTalBaseDocument);
    document = app->NewDocumentFrom(*wizard);
    ASSERT_NE(nullptr, document);
    // The frame created by this template installs a CFakeDocumentViews, which makes the downcast
    // hold.
    views = static_cast<CFakeDocumentViews*>(document->GetFrame());
    ASSERT_NE(nullptr, views);
    heading = document->GetProperties().GetHeadingSection();
}

// Stops any pending answer timer so it cannot fire during another test. The heading reference is
// released before the application closes the document, and the leak check runs last, after
// everything is gone.
void ReportDocumentTest::TearDown()
{
    StopAnswering();
    heading.Release();
    app.reset();
    wizard.reset();
    ModelLeakCheck::TearDown();
}

// Replaces the empty range at the note's end, so the text is appended. It runs inside one history
// group, so the typing counts as a single step.
void TypeNote(CTalDocument& document, CTalSection* section, const wchar_t* text)
{
    CTalCommandHistory* history = document.GetCommandHistory();
    history->BeginGroup();
    CTalTextNote* note = section->GetTextNote();
    note->ReplaceText(text, -1, note->GetLength(), note->GetLength());
    history->EndGroup(0);
}

}  // namespace taldoc
