// Save, load, save: a document that uses every feature is written again byte
// for byte (every field, picture and template it carries), in each picture
// storage mode.
#include "DocumentFixture.h"

#include "files/XmlValueForms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace doctest;

namespace {

class RoundTrip : public DocumentFiles, public ::testing::WithParamInterface<int32_t> {};

}  // namespace

TEST_P(RoundTrip, TheDocumentComesBackEqualAndIsWrittenAgainByteForByte)
{
    const int32_t mode = GetParam();
    const std::wstring pictures = m_dir.Path() + L"pictures\\";
    ::CreateDirectoryW(pictures.c_str(), nullptr);
    const Templates templates = AddManagerTemplates(pictures);
    const std::wstring path = File(L"Bericht.otd");
    std::string first;
    {
        CTalBaseDocument document;
        BuildFullDocument(document, pictures, templates);
        document.GetProperties().m_imageSaveType = mode;
        CRecordingSerializer writer;
        ASSERT_TRUE(Save(document, path, &writer));
        EXPECT_TRUE(writer.dialogs.empty()) << filestest::ToAnsi(writer.AllLines());
        first = filestest::ReadBytes(path);
        ASSERT_FALSE(first.empty());
        EXPECT_TRUE(filestest::IsWellFormedXml(path));

        CTalBaseDocument loaded;
        CRecordingSerializer reader;
        ASSERT_TRUE(Load(loaded, path, &reader));
        EXPECT_TRUE(reader.dialogs.empty()) << filestest::ToAnsi(reader.AllLines());
        EXPECT_TRUE(reader.messages.empty());
        EXPECT_EQ(g_TemplateManager.GetPageTemplates().size(), 2u) << "known templates are not added again";
        EXPECT_EQ(g_TemplateManager.GetTitlePageTemplates().size(), 1u);
        EXPECT_TRUE(FilesIn(TemplateFolder()).empty()) << "known templates are not written";

        ASSERT_TRUE(Save(loaded, path));
        EXPECT_EQ(filestest::ReadBytes(path), first) << "save, load, save is byte-identical";
    }
    const std::wstring folder = File(L"Bericht Images") + L"\\";
    const std::vector<std::wstring> inFolder = FilesIn(folder);
    if (mode == 0) {
        EXPECT_EQ(::GetFileAttributesW(folder.c_str()), INVALID_FILE_ATTRIBUTES);
    } else if (mode == 1) {
        EXPECT_EQ(inFolder.size(), 2u) << "the two pictures of the store moved there";
    } else {
        EXPECT_EQ(inFolder.size(), 4u) << "every picture copied there";
        // A copy keeps its picture's time of change, as a copy by the system does.
        auto changed = [](const std::wstring& file) {
            WIN32_FILE_ATTRIBUTE_DATA data = {};
            ::GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data);
            return (uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
        };
        size_t compared = 0;
        for (const std::wstring& name : FilesIn(pictures)) {
            if (::GetFileAttributesW((folder + name).c_str()) == INVALID_FILE_ATTRIBUTES)
                continue;
            ++compared;
            EXPECT_EQ(changed(pictures + name), changed(folder + name)) << filestest::ToAnsi(name);
        }
        EXPECT_GT(compared, 0u);
    }
    const size_t images = first.find("<Images ");
    const std::string imageList = first.substr(images, first.find("</Images>") - images);
    EXPECT_EQ(imageList.find("FileFormat") != std::string::npos, mode == 0)
        << "pictures are embedded in mode 0 only";
}

TEST_P(RoundTrip, TemplatesTheManagerDoesNotKnowAreWrittenAndRegistered)
{
    const int32_t mode = GetParam();
    const std::wstring pictures = m_dir.Path() + L"pictures\\";
    ::CreateDirectoryW(pictures.c_str(), nullptr);
    const std::wstring path = File(L"carried.otd");
    std::string first;
    {
        Templates templates = AddManagerTemplates(pictures);
        CTalBaseDocument document;
        BuildFullDocument(document, pictures, templates);
        document.GetProperties().m_imageSaveType = mode;
        ASSERT_TRUE(Save(document, path));
        first = filestest::ReadBytes(path);
    }
    // Another installation: none of the document's templates is known but
    // one, whose title sorts before the document's.
    g_TemplateManager.Clear();
    auto* blank = new CTalTitlePageTemplate;
    blank->SetName(L"blank.ott");
    blank->SetTitle(L"Blank");
    g_TemplateManager.AddTitlePageTemplate(blank);
    {
        // Loaded while the picture store keeps nothing: no template goes
        // without its pictures into the template folder, and no save writes
        // the report without them.
        const wchar_t* readOnly = _wgetenv(L"OT_READONLY_VOLUME");
        ASSERT_TRUE(readOnly) << "scripts/wine-run.sh mounts a read-only volume";
        CStoreFolderOn store(readOnly);
        CTalBaseDocument unkept;
        CRecordingSerializer reader;
        Load(unkept, path, &reader);
        EXPECT_NE(reader.AllLines().find(L"The TitlePreview could not be kept in "), std::wstring::npos);
        EXPECT_FALSE(filestest::FileExists(TemplateFolder() + L"Classic \x0416.ott"));
        EXPECT_FALSE(filestest::FileExists(TemplateFolder() + L"Page One.otl"));
        EXPECT_FALSE(Save(unkept, path));
        EXPECT_EQ(filestest::ReadBytes(path), first);

        // A new report takes the first title template by title; one that
        // names the carried title or page template, or holds pictures pasted
        // from this report, writes nothing.
        CTalBaseDocument fresh;
        CTalDocProperties& props = fresh.GetProperties();
        EXPECT_EQ(Wide(props.m_titleTemplateName), L"blank.ott");
        const std::wstring freshPath = File(L"fresh.otd");
        const struct { const wchar_t *title, *page; bool saves; } namings[] = {
            {L"Classic \x0416.ott", L"", false}, {L"", L"Page One.otl", false}, {L"", L"Zwei \x0416.otl", true}};
        for (const auto& naming : namings) {
            props.m_titleTemplateName = naming.title;
            props.GetHeadingSection()->SetOwnTemplate(*naming.page ? 1 : 0);
            props.GetHeadingSection()->SetTemplateName(naming.page);
            EXPECT_EQ(Save(fresh, freshPath), naming.saves)
                << filestest::ToAnsi(naming.title) << filestest::ToAnsi(naming.page);
            EXPECT_EQ(filestest::FileExists(freshPath), naming.saves);
        }
        ASSERT_TRUE(PasteThroughClipboard(
            unkept.GetProperties().GetHeadingSection()->GetSubSections()[0]->GetPictures(), props.GetHeadingSection().Get()));
        const std::string freshBytes = filestest::ReadBytes(freshPath);
        EXPECT_EQ(Save(fresh, freshPath), mode != 0) << "pictures kept beside a report are files of their own";
        EXPECT_EQ(filestest::ReadBytes(freshPath) == freshBytes, mode == 0);
    }
    // The store back, the report's own copies fill the templates again.
    CTalBaseDocument loaded;
    CRecordingSerializer reader;
    ASSERT_TRUE(Load(loaded, path, &reader));
    EXPECT_TRUE(reader.dialogs.empty()) << filestest::ToAnsi(reader.AllLines());
    ASSERT_EQ(g_TemplateManager.GetTitlePageTemplates().size(), 2u);
    ASSERT_EQ(g_TemplateManager.GetPageTemplates().size(), 2u);
    const CTalTemplate* title = g_TemplateManager.FindTitlePageTemplate(L"Classic \x0416.ott");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(Wide(title->GetTitle()), L"Classic \x201ETitle\x201C & co");
    EXPECT_EQ(PictureBytes(title->GetPreviewPictureId()), RealPicture("png", 700));
    EXPECT_EQ(PictureBytes(title->GetBackgroundPictureId()), RealPicture("jpg", 900));
    ASSERT_NE(title->GetCells(CTalTemplate::kCellLogo), nullptr);
    const CTalTemplate* second = g_TemplateManager.FindPageTemplate(L"Zwei \x0416.otl");
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->GetCells(CTalTemplate::kCellPictures), nullptr);
    EXPECT_EQ(second->GetCells(CTalTemplate::kCellPictures)->size(), 2u) << "its own cells, once";
    EXPECT_EQ(second->GetPreviewPictureId(), 0);
    const CTalTemplate* pageOne = g_TemplateManager.FindPageTemplate(L"Page One.otl");
    ASSERT_NE(pageOne, nullptr);
    EXPECT_EQ(PictureBytes(pageOne->GetPreviewPictureId()), RealPicture("gif", 300));
    EXPECT_EQ(pageOne->GetCells(CTalTemplate::kCellHeading)->size(), 1u);
    // Written into the template folder, under names outside the ANSI code page too.
    EXPECT_TRUE(filestest::FileExists(TemplateFolder() + L"Classic \x0416.ott"));
    EXPECT_TRUE(filestest::FileExists(TemplateFolder() + L"Zwei \x0416.otl"));
    EXPECT_TRUE(filestest::FileExists(TemplateFolder() + L"Page One.otl"));
    for (const wchar_t* written : {L"Classic \x0416.ott", L"Page One.otl"}) {
        const std::string file = filestest::ReadBytes(TemplateFolder() + written);
        EXPECT_NE(file.find("Preview FileFormat="), std::string::npos) << "a template file holds its preview";
    }
    ASSERT_TRUE(Save(loaded, path));
    EXPECT_EQ(filestest::ReadBytes(path), first);

    // A third load finds the files: the templates are read from them.
    g_TemplateManager.Clear();
    CTalBaseDocument again;
    ASSERT_TRUE(Load(again, path));
    ASSERT_NE(g_TemplateManager.FindPageTemplate(L"Zwei \x0416.otl"), nullptr);
    EXPECT_EQ(g_TemplateManager.FindPageTemplate(L"Zwei \x0416.otl")->GetCells(CTalTemplate::kCellPictures)->size(),
              2u)
        << "the file's cells, not doubled by the document's";
    ASSERT_TRUE(Save(again, path));
    EXPECT_EQ(filestest::ReadBytes(path), first);
}

// Reports named outside the ANSI code page, or copying their pictures beside
// them with dots together or first in theirs and their pictures' names (the
// last one's text as long as a refused link's end, copied and renamed beside
// them) or blanks of any kind at either end, beside "Trip" whose photographs
// differ (by the first two characters), or their texts indented anew by an
// editor, copied or renamed beside other reports, their files and folders:
// each reads back whole (or as the placeholder where its copies are gone),
// through a save, a save with links, an archive and one with its pictures
// inside; never " Trip"'s for "Trip" nor the reverse. With no name beside it
// that begins with a blank, a text reads trimmed, own picture folder or not.
TEST_F(DocumentFiles, ADocumentNameOutsideTheAnsiCodePageOrWithDotsSavesAndLoads)
{
    const std::wstring pictures = m_dir.Path() + L"pictures\\";
    ::CreateDirectoryW(pictures.c_str(), nullptr);
    const Templates templates = AddManagerTemplates(pictures);
    const std::wstring dots[] = {L"IMG..1.jpg", L"a...jpg", std::wstring(93, L'p') + L"..1.jpg"};
    // Its own copies deleted; renamed with its folder; copied (not renamed); "Trip.otd" renamed away first;
    // files named as "Trip"'s and " Trip"'s reports are put beside it (for the row); its own picture folder there
    // (empty, with notes, with pictures of our names: saved to itself); "Trip"'s copies or folder gone; links relative;
    // names beginning with a blank beside it; a leftover "  Trip Images" of other photographs; "Trip"'s read (the
    // text is also a copy of "Trip.otd"'s laid out anew); the blanks before a name lost to TABs; "Trip.otd"'s text in
    // the writer's layout with the blanks of " Trip"'s or "  Trip"'s folder, that folder's copies there or gone.
    enum Change { kNone, kGone = 1, kWithFolder = 2, kCopy = 4, kNoTrip = 8, kBeside = 16, kOwnEmpty = 32,
                  kOwnNotes = 64, kOwnPictures = 128, kTripGone = 256, kTripFolderGone = 512, kRelative = 1024,
                  kNotes = 2048, kRome = 4096, kOld = 8192, kLeftover = 16384, kTrips = 32768, kTabsOnly = 65536,
                  kNeighbour = 131072, kTheirsGone = 262144 };
    // Each picture text as an editor lays it out anew, '|' for the name as written: four blanks before it, the
    // writer's line break and TABs kept; or a blank and a line break; or both; or a TAB and a blank before it.
    const char *indented = "\r\n    |\t\t", *other = "\r\n |\n\t\t", *reindented = "\r\n    |\n\t\t";
    const char *crlf = "\r\n    |\r\n\t\t", *lf = "\n    |\n\t\t", *tabbed = "\n\t |\t\t", *tabbedEnd = "\r\n\t |\t\t";
    const char *blank = "\r\n |\t\t", *blanks = "\r\n  |\t\t";
    const wchar_t *copy = L"Trip - Copy.otd", *journey = L"Journey.otd";
    const struct Row {
        const wchar_t *name;
        int mode;
        const wchar_t *second = nullptr, *as = nullptr;
        const char* laid = nullptr;
        int change = kNone;
    } rows[] = {
        {L"\x0416\x4E2D \xD83D\xDE00.otd", 0}, {L"Trip..2026.otd", 2}, {L"...Trip.otd", 2}, {L"...Trip3.otd", 2},
        {L"...Trip3.otd", 2, nullptr, L"...Trip3 - Copy.otd", nullptr, kCopy}, {L"...Trip3.otd", 2, nullptr, L"Trip3.otd"},
        {L"Trip.otd", 2, L"b\x3000"}, {L"Trip.otd", 2, L"b\x3000", L"Trip - Copy.otd", crlf, kCopy},
        {L"Trip.otd", 2, L"b\x3000", L"Trip - Copy.otd", lf, kCopy},
        {L"Trip.otd", 2, L"b\x3000", copy, crlf, kCopy | kOwnEmpty}, {L"Trip.otd", 2, L"b\x3000", copy, lf, kCopy | kOwnNotes},
        {L"Trip.otd", 2, L"b\x3000", copy, blank, kCopy | kOwnPictures},
        {L"Trip.otd", 2, L"b\x3000", copy, blank, kCopy | kOwnEmpty | kTripGone},
        {L"Trip.otd", 2, L"b\x3000", copy, crlf, kCopy | kOwnNotes | kTripGone},
        {L"Trip.otd", 2, L"b\x3000", copy, lf, kCopy | kOwnPictures | kTripGone},
        {L"Trip.otd", 2, L"b\x3000", journey, lf, kOwnEmpty}, {L"Trip.otd", 2, L"b\x3000", journey, blank, kOwnNotes},
        {L"Trip.otd", 2, L"b\x3000", journey, crlf, kOwnPictures}, {L"Trip.otd", 2, L"b\x3000", journey, crlf, kOwnEmpty | kTripGone},
        {L"Trip.otd", 2, L"b\x3000", journey, lf, kOwnNotes | kTripGone},
        {L"Trip.otd", 2, L"b\x3000", journey, blank, kOwnPictures | kTripGone},
        {L"Trip.otd", 2, L"b\x3000", journey, blanks, kTripFolderGone}, {L"Trip1.otd", 1, nullptr, nullptr, blanks, kRelative},
        {L"Trip.otd", 2, L"b\x3000", copy, crlf, kCopy | kLeftover}, {L"Trip.otd", 2, L"b\x3000", journey, lf, kOwnNotes | kLeftover},
        {L"Trip.otd", 2, L"b\x3000", L"Journey.otd", crlf, kBeside}, {L"Trip.otd", 2, L"b\x3000", L"Journey.otd", lf, kBeside},
        {L"Trip.otd", 2, L"b\x3000", L"Trip - Copy.otd", crlf, kCopy | kBeside},
        {L" Trip.otd", 2, L"b\x3000"}, {L"Trip.otd", 2, L"b\x3000", nullptr, tabbed},
        {L"Trip.otd", 2, L"b\x3000", nullptr, tabbedEnd}, {L" Trip.otd", 2, L"b\x3000", L"Copy.otd", reindented, kCopy | kTrips},
        {L" Trip.otd", 2, L"b\x3000", L"Copy.otd", crlf, kCopy | kTrips}, {L"  Trip.otd", 2, L"b\x3000"},
        {L" Trip.otd", 2, L"b\x3000", nullptr, tabbedEnd},
        {L" Trip.otd", 2, L"b\x3000", L"Voyage.otd", nullptr, kNoTrip | kGone},
        {L" Trip.otd", 2, L"b\x3000", L"Voyage.otd", reindented, kNoTrip | kGone | kTrips},
        {L" Trip.otd", 2, L"b\x3000", L"Voyage4.otd", nullptr, kNoTrip | kWithFolder | kTrips},
        {L" Trip.otd", 2, L"b\x3000", L"Voyage5.otd", reindented, kNoTrip | kWithFolder | kTrips},
        {L" Trip.otd", 2, L"b\x3000", L"Voyage.otd", reindented, kNoTrip | kTrips}, {L"Trip .otd", 2, L"b\xA0"},
        {L"\x3000Trip.otd", 2, L"b\xA0"}, {L"Trip\x3000.otd", 2, L"b\x3000"}, {L"\xA0Trip.otd", 2, L"b\x2028"},
        {L"Trip\xA0.otd", 2, L"b\x3000"}, {L"\x3000Trip1.otd", 1, L"b\xA0"}, {L"Trip1\xA0.otd", 1, L"b\x2028"},
        {L"Trip.otd", 2, nullptr, nullptr, indented}, {L"Trip1.otd", 1, nullptr, nullptr, indented},
        {L"Trip.otd", 2, L"b\x3000", nullptr, other}, {L" Trip.otd", 2, L"b\x3000", nullptr, nullptr, kGone},
        {L" Trip.otd", 2, L"b\x3000", nullptr, other, kGone}, {L" Trip.otd", 2, L"b\x3000", nullptr, "\r\n|\r\n    "},
        {L" Trip.otd", 2, L"b\x3000", nullptr, "\r\n|\r\n    ", kGone}, {L" Trip.otd", 2, L"b\x3000", nullptr, " \n|\n\t\t"},
        {L" Trip.otd", 2, L"b\x3000", nullptr, "\n\t \t|\n\t\t", kGone}, {L" Trip.otd", 2, L"b\x3000", nullptr, "\n  \t|\n\t\t"},
        {L" Trip.otd", 2, L"b\x3000", L"Voyage.otd", reindented, kTrips},
        {L" Trip.otd", 2, L"b\x3000", L"Voyage.otd", reindented, kGone | kTrips},
        {L" Trip.otd", 2, L"b\x3000", L"Voyage1.otd", reindented, kWithFolder | kTrips},
        {L" Trip.otd", 2, L"b\x3000", L"Voyage2.otd", reindented, kWithFolder | kGone | kTrips},
        {L" Trip.otd", 2, L"b\x3000", L"Copy.otd", reindented, kCopy | kTripFolderGone}, {L" Trip.otd", 2, L"b\x3000", L"Voyage.otd", reindented, kTripFolderGone},
        {L" Trip.otd", 2, L"b\x3000", L"Voyage.otd", crlf, kGone | kTripFolderGone}, {L" Trip.otd", 2, L"b\x3000", L"Voyage.otd", reindented, kNoTrip | kTripFolderGone},
        {L" Trip.otd", 2, L"b\x3000", nullptr, "\n\t\t|\t\t", kTripFolderGone | kTabsOnly},
        {L"Trip1.otd", 1, nullptr, nullptr, blanks, kRelative}, {L"Trip.otd", 2, L"b\x3000", nullptr, blank, kNeighbour},
        {L"Trip.otd", 2, L"b\x3000", nullptr, "\n |\t", kNeighbour}, {L"Trip.otd", 2, L"b\x3000", nullptr, blanks, kNeighbour},
        {L"Trip.otd", 2, L"b\x3000", nullptr, blank, kNeighbour | kTheirsGone},
        {L"Trip.otd", 2, L"b\x3000", nullptr, blanks, kNeighbour | kTheirsGone}};
    // Each report's photographs, by the first two characters of its name.
    auto photo = [](const wchar_t* of, int i) { return RealPicture("jpg", 70 + i + 2 * of[0] + 4 * of[1]); };
    const wchar_t *reports[] = {L"Trip.otd", L" Trip.otd", L"  Trip.otd"},
                  *besides[] = {L"Trip.pdf", L"Trip.txt", L" Trip.pdf", L" Trip.txt"};
    // Each row of its own folder or of a missing one again beside each name that begins with a blank.
    std::vector<Row> table;
    for (const Row& row : rows) {
        table.push_back(row);
        for (int beside : {kNotes, kRome, kOld})
            if (row.name[0] != L' ' && row.change & (kOwnEmpty | kOwnNotes | kOwnPictures | kTripFolderGone))
                table.push_back(Row{row.name, row.mode, row.second, row.as, row.laid, row.change | beside});
    }
    const std::wstring leftover = File(L"  Trip Images\\"), rome = File(L" Rome Images");
    for (const Row& row : table) {
        const wchar_t *name = row.name, *reads = row.change & kTrips ? L"Trip.otd" : name;
        SCOPED_TRACE(filestest::ToAnsi(row.as ? row.as : name) + ", row " + std::to_string(&row - table.data()));
        const bool copies = row.mode != 0;
        CTalBaseDocument document;
        BuildFullDocument(document, pictures, templates);
        document.GetProperties().m_imageSaveType = row.mode;
        for (int i = 0; i < (copies ? 2 : 0); ++i)
            AddPicture(document.GetProperties().GetHeadingSection().Get(),
                       OutsidePicture(pictures + (i && row.second ? row.second : dots[!i && name[7] == L'3' ? 2 : i]),
                                      photo(name, i)));
        const std::wstring path = File(name), opened = row.as ? File(row.as) : path;
        ASSERT_TRUE(Save(document, path));
        const std::string first = filestest::ReadBytes(path);
        ASSERT_TRUE(!row.as || (row.change & kCopy ? ::CopyFileW(path.c_str(), opened.c_str(), FALSE)
                                                   : ::MoveFileExW(path.c_str(), opened.c_str(), 1)));
        if (row.change & kNoTrip)
            ::MoveFileExW(File(L"Trip.otd").c_str(), File(L"Trip was.otd").c_str(), 1);
        ASSERT_TRUE(!(row.change & kNoTrip) || !filestest::FileExists(File(L"Trip.otd")));
        for (const wchar_t* beside : besides)
            ASSERT_TRUE(!(row.change & kBeside) || WriteFileBytes(File(beside), "%PDF"));
        ASSERT_TRUE(!(row.change & kNotes) || WriteFileBytes(File(L" notes.txt"), "notes"));
        ASSERT_TRUE(!(row.change & kRome) || (WriteFileBytes(File(L" Rome.otd"), "<x/>") && ::CreateDirectoryW(rome.c_str(), nullptr)));
        ASSERT_TRUE(!(row.change & kOld) || ::CreateDirectoryW(File(L" Old").c_str(), nullptr));
        ASSERT_TRUE(!(row.change & kLeftover) || ::CreateDirectoryW(leftover.c_str(), nullptr));
        for (int i = 0; i < (row.change & kLeftover ? 2 : 0); ++i)
            filestest::WriteBytes(leftover + (i ? row.second : dots[0]), photo(L"  Trip.otd", i));
        const bool trips = row.change & kTripGone || (row.change & kTripFolderGone && name[0] != L' '), own = row.change & (kOwnEmpty | kOwnNotes | kOwnPictures);
        const std::wstring ownFolder = row.change & kWithFolder ? opened.substr(0, opened.size() - 4) + L" Images\\"
                                                                : File(trips ? L"Trip Images\\" : L" Trip Images\\");
        ASSERT_TRUE(!(row.change & kWithFolder) || ::MoveFileW(File(L" Trip Images").c_str(), ownFolder.c_str()));
        const std::wstring ownName = opened.substr(0, opened.size() - 4) + L" Images\\", theirs[] = {
            ownName + (row.change & kOwnNotes ? L"notes.txt" : dots[0]), ownName + (row.change & kOwnNotes ? L"a.txt" : L"b\x3000")};
        ASSERT_TRUE(!own || ::CreateDirectoryW(ownName.c_str(), nullptr));
        for (int i = 0; i < (row.change & (kOwnNotes | kOwnPictures) ? 2 : 0); ++i)
            filestest::WriteBytes(theirs[i], RealPicture("jpg", 300 + i));
        ASSERT_TRUE(!(row.change & kTripFolderGone) || ::MoveFileW(File(L"Trip Images").c_str(), File(L"Trip gone").c_str()));
        std::string changed = first;
        for (size_t at = 0; row.laid && (at = changed.find("<Image ID=", at)) != std::string::npos;) {
            const size_t start = changed.find('>', at) + 1, end = changed.find("</Image>", at);
            const size_t from = changed.find_first_not_of("\r\n", start), to = changed.find_last_not_of("\r\n\t", end - 1);
            const std::string laid = row.laid, dir = XmlTextForm(m_dir.Path().c_str());
            std::string named = changed.substr(from, to + 1 - from);
            named.erase(0, row.change & kRelative && named.compare(0, dir.size(), dir) == 0 ? dir.size() : 0);
            named.erase(0, row.change & kTabsOnly ? named.find_first_not_of(' ') : 0);
            changed.replace(at = start, end - start, laid.substr(0, laid.find('|')) + named + laid.substr(laid.find('|') + 1));
        }
        if (row.laid)
            filestest::WriteBytes(opened, changed);
        // The report beside with a blank-led name, its folder's copies there or gone.
        const std::string laidOut = row.laid ? row.laid : "", lead = laidOut.substr(0, laidOut.find('|'));
        const std::wstring blanksLaid(std::count(lead.begin(), lead.end(), ' '), L' '), neighbour = File((blanksLaid + L"Trip Images\\").c_str());
        ASSERT_TRUE(!(row.change & kNeighbour) || ::CreateDirectoryW(neighbour.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS);
        for (int i = 0; i < (row.change & kNeighbour ? 2 : 0); ++i) {
            const std::wstring theirCopy = neighbour + (i ? row.second : dots[0]);
            ::DeleteFileW(theirCopy.c_str());
            ASSERT_TRUE(row.change & kTheirsGone || WriteFileBytes(theirCopy, photo((blanksLaid + L"Trip.otd").c_str(), i)));
        }
        const bool gone = !(row.change & kTrips) && (row.change & (kGone | kWithFolder) || trips);
        const std::vector<std::wstring> ownCopies = row.change & (kGone | kTripGone) ? std::vector<std::wstring>{dots[0], row.second}
                                                         : std::vector<std::wstring>{};
        for (const std::wstring& copy : ownCopies)
            ASSERT_TRUE(::DeleteFileW((ownFolder + copy).c_str()));
        CTalBaseDocument loaded;
        CRecordingSerializer reader;
        ASSERT_TRUE(Load(loaded, opened, &reader));
        // Read as "Trip"'s, the store's copies beside " Trip" are missing there.
        EXPECT_EQ(reader.dialogs.empty() && reader.messages.empty(), !gone && !(row.change & kTrips))
            << filestest::ToAnsi(reader.AllLines());
        // Named as the text names them, never in "Trip"'s folder.
        const std::wstring named = File(trips ? L"Trip Images\\" : L" Trip Images\\"), lines = reader.AllLines(),
                           unopened = L"Cannot open file " + named + L"IMG..1.jpg\nCannot open file " + named + L"b\x3000\n";
        const size_t at = row.change & (kWithFolder | kTripFolderGone) ? std::min(lines.find(unopened), lines.size()) : 0;
        EXPECT_EQ(lines.substr(at, gone ? unopened.size() : 0), gone ? unopened : L"");
        const wchar_t* other = trips || own || row.change & (kRelative | kTrips | kNeighbour) ? L"\\ " : L"\\Trip Images\\";  // no blank taken
        EXPECT_EQ(lines.find(other), std::wstring::npos);
        CKWRefPtr<CTalSection> back = loaded.GetProperties().GetHeadingSection();
        for (int i = 0; i < (copies ? 2 : 0); ++i)
            EXPECT_EQ(PictureBytes(back->GetPicture(back->GetPictureCount() - 2 + i)->GetPictureId()),
                      gone ? std::string() : photo(reads, i));
        ASSERT_TRUE(row.change & kTrips ? WriteFileBytes(path, first) : Save(loaded, path));  // not "Trip"'s into its folder
        EXPECT_EQ(filestest::ReadBytes(path), first);
        for (const std::wstring& copy : ownCopies)
            EXPECT_FALSE(filestest::FileExists(ownFolder + copy)) << "no copy of \"Trip\"'s photograph";
        CTalBaseDocument again;  // Ctrl+S: copied into its own folder beside what is there, or named as read
        ASSERT_TRUE(!own || (Save(loaded, opened) && Load(again, opened)));
        for (int i = 0; i < (own ? 2 : 0); ++i) {
            const CTalSection* heading = again.GetProperties().GetHeadingSection().Get();
            const uint32_t id = uint32_t(heading->GetPicture(heading->GetPictureCount() - 2 + i)->GetPictureId());
            EXPECT_EQ(PictureBytes(id), gone ? std::string() : photo(reads, i));
            EXPECT_EQ(Wide(g_rasterLib.GetImagePath(id)).find(gone ? named : ownName), 0u);
            EXPECT_TRUE(row.change & kOwnEmpty || filestest::ReadBytes(theirs[i]) == RealPicture("jpg", 300 + i));
        }
        loaded.GetProperties().m_imageSaveType = 1;
        const bool links = gone || own || row.change & (kRelative | kNeighbour);
        ASSERT_TRUE(!links || Save(loaded, File(L"links.otd")));
        const std::wstring linked = gone ? named + dots[0] : own ? ownName
                                  : File(row.change & kNeighbour ? L"Trip Images\\" : L"pictures\\") + dots[0];
        const std::string linksFile = filestest::ReadBytes(File(L"links.otd"));
        EXPECT_TRUE(!links || (linksFile.find(XmlTextForm(linked.c_str())) != std::string::npos &&
                               linksFile.find(XmlTextForm(other)) == std::string::npos));
        loaded.GetProperties().m_imageSaveType = 0;
        ASSERT_TRUE(Save(loaded, File(L"inside.otd")));
        const std::string inside = filestest::ReadBytes(File(L"inside.otd"));
        // Archived beside a report of its own: the same pictures as the copies.
        const std::wstring archived = File(L"archive Images\\");
        for (const std::wstring& file : FilesIn(archived))
            ::DeleteFileW((archived + file).c_str());
        CRecordingSerializer archive;
        archive.SetSavesCopy(true);
        loaded.GetProperties().m_imageSaveType = 2;
        ASSERT_TRUE(Save(loaded, File(L"archive.otd"), &archive));
        std::string copied;
        for (const std::wstring& file : FilesIn(archived))
            copied += filestest::ReadBytes(archived + file);
        for (int i = 0; i < (copies ? 2 : 0); ++i) {
            const std::string own = photo(reads, i);
            EXPECT_EQ(inside.find(XmlBinaryForm(own.data(), int32_t(own.size()))) != std::string::npos, !gone);
            EXPECT_EQ(copied.find(own) != std::string::npos, !gone);
            for (const wchar_t* report : reports) {  // no byte of another report's photograph
                const std::string bytes = photo(report, i);
                EXPECT_TRUE(bytes == own || (inside.find(XmlBinaryForm(bytes.data(), int32_t(bytes.size()))) ==
                                                 std::string::npos && copied.find(bytes) == std::string::npos))
                    << filestest::ToAnsi(report);
            }
        }
        for (const wchar_t* beside : besides)
            ::DeleteFileW(File(beside).c_str());
        for (const std::wstring& file : {File(L" notes.txt"), File(L" Rome.otd"), leftover + dots[0], leftover + L"b\x3000"})
            ::DeleteFileW(file.c_str());
        for (const std::wstring& folder : {rome, leftover, File(L" Old")})
            ::RemoveDirectoryW(folder.c_str());
        for (const std::wstring& file : own ? FilesIn(ownName) : std::vector<std::wstring>{})
            ::DeleteFileW((ownName + file).c_str());
        if (row.change & kTripFolderGone)  // made anew by the saves of "Trip"'s rows, empty
            ::RemoveDirectoryW(File(L"Trip Images").c_str());
        ASSERT_TRUE((!own || ::RemoveDirectoryW(ownName.c_str())) && (!(row.change & kTripFolderGone) ||
                                                                   ::MoveFileW(File(L"Trip gone").c_str(), File(L"Trip Images").c_str())));
    }
}

INSTANTIATE_TEST_SUITE_P(StorageModes, RoundTrip, ::testing::Values(0, 1, 2));
