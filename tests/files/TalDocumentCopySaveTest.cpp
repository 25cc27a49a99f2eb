// Saves that place pictures beside the document: a disk that fills up while
// the pictures are copied leaves nothing new behind and the reason is named;
// a save of a copy (an archive, a template) leaves the document on the
// pictures, ids and store files it had.
#include "DocumentFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace doctest;

namespace {

// A disk with room for so many bytes of picture files: a copy that does not
// fit writes what fits and fails as the system does, leaving the part it
// wrote; every later copy leaves an empty file.
class CFullDiskSerializer : public CRecordingSerializer {
public:
    // Bytes still free on the imagined disk. Copies subtract from it until it reaches 0.
    explicit CFullDiskSerializer(int64_t room) : m_room(room) {}
    // Counts every copy attempt, including those made after the disk is full.
    int copies = 0;

protected:
    DWORD CopyPictureFile(const CString& source, const CString& target,
                          CTalPictureRelocation::CopiedBytes& copied) override
    {
        ++copies;
        // The source is read whole just to learn its size and to have bytes for a partial write.
        const std::string bytes = filestest::ReadBytes(Wide(source));
        // A picture that fits is charged against the room and copied by the real serializer.
        if (static_cast<int64_t>(bytes.size()) <= m_room) {
            m_room -= static_cast<int64_t>(bytes.size());
            return CTalXmlSerializer::CopyPictureFile(source, target, copied);
        }
        // Writes the part that fits, or nothing when the room is 0, the max guarding against a
        // negative length. The room then drops to 0, so every later copy writes an empty file and
        // fails too.
        filestest::WriteBytes(Wide(target), bytes.substr(0, static_cast<size_t>(std::max<int64_t>(m_room, 0))));
        m_room = 0;
        return ERROR_DISK_FULL;
    }

private:
    int64_t m_room;
};

// Picture ids of a section in its own order, for checking that a save changed none of them.
std::vector<int32_t> SectionPictureIds(CTalSection* section)
{
    std::vector<int32_t> ids;
    for (const auto& picture : section->GetPictures())
        ids.push_back(picture->GetPictureId());
    return ids;
}

// Each i gives different content and a length that grows with i. For "new" the sizes are 209 to
// 214 bytes.
std::string Numbered(const char* text, int i)
{
    return std::string("\xFF\xD8\xFF ") + text + " " + std::to_string(i) + std::string(size_t(200 + i), 'x');
}

}  // namespace

TEST_F(DocumentFiles, AFullDiskWhilePicturesAreCopiedLeavesNoNewFileAndNamesTheFileAndTheReason)
{
    // Modes 1 and 2 place picture files in a folder named after the document with " Images".
    for (int32_t mode : {1, 2}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        const std::wstring path = File(mode == 1 ? L"full1.otd" : L"full2.otd");
        const std::wstring folder = File(mode == 1 ? L"full1 Images" : L"full2 Images") + L"\\";
        CTalBaseDocument document;
        document.GetProperties().m_imageSaveType = mode;
        CKWRefPtr<CTalSection> heading = document.GetProperties().GetHeadingSection();
        AddPicture(heading.Get(), StorePicture(Numbered("earlier in the store", 0)));
        AddPicture(heading.Get(), StorePicture(Numbered("earlier in the store", 1)));
        // The first save, with room enough, puts the two earlier pictures in the folder.
        ASSERT_TRUE(Save(document, path));
        const std::string previous = filestest::ReadBytes(path);
        std::vector<std::wstring> earlier = FilesIn(folder);
        ASSERT_EQ(size_t(2), earlier.size());
        std::vector<std::string> earlierBytes;
        for (const std::wstring& name : earlier)
            earlierBytes.push_back(filestest::ReadBytes(folder + name));

        // Six new pictures of the store; the disk has room for two and a half.
        std::vector<std::wstring> storePaths;
        // Six new store pictures whose store paths are kept, to check that the failed save moved
        // none of them.
        for (int i = 0; i < 6; ++i) {
            const int32_t id = StorePicture(Numbered("new", i));
            storePaths.push_back(Wide(g_rasterLib.GetImagePath(static_cast<uint32_t>(id))));
            AddPicture(heading.Get(), id);
        }
        const std::vector<int32_t> ids = SectionPictureIds(heading.Get());
        const size_t storeFiles = StoreFileCount();
        // 512 bytes of room. Any two of the new pictures (209 to 214 bytes) fit, using at most
        // 427, and no third fits in what is left. So the third copy fails in part, whatever order
        // the pictures are copied in.
        CFullDiskSerializer serializer(2 * 206 + 100);
        serializer.SetTemplateFolder(TemplateFolder().c_str());
        EXPECT_FALSE(serializer.SaveDocument(&document, path.c_str(), nullptr));
        // Three copies means the serializer stopped at the first failure and did not try the other
        // three.
        EXPECT_EQ(3, serializer.copies) << "nothing is copied once the disk is full";

        // After the failure, the document file, the folder's listing and bytes, the section's ids,
        // the store's file count and the store's files are all as they were.
        EXPECT_EQ(filestest::ReadBytes(path), previous);
        EXPECT_EQ(FilesIn(folder), earlier) << "no new file, empty or in part, is left in the picture folder";
        for (size_t i = 0; i < earlier.size(); ++i)
            EXPECT_EQ(filestest::ReadBytes(folder + earlier[i]), earlierBytes[i]);
        EXPECT_EQ(SectionPictureIds(heading.Get()), ids);
        EXPECT_EQ(StoreFileCount(), storeFiles);
        for (const std::wstring& storePath : storePaths)
            EXPECT_TRUE(filestest::FileExists(storePath));
        // The failure text names a path inside the picture folder and the system's reason.
        const std::wstring failure = Wide(serializer.GetSaveFailure());
        EXPECT_NE(failure.find(folder), std::wstring::npos) << "names the file: " << std::string(failure.begin(), failure.end());
        EXPECT_NE(failure.find(L"The disk is full."), std::wstring::npos);
    }
}

TEST_F(DocumentFiles, ASaveOfACopyLeavesTheDocumentOnItsPicturesIdsAndStoreFiles)
{
    // All three modes, with the save marked as a copy (an archive or a template).
    for (int32_t mode : {0, 1, 2}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        CTalBaseDocument document;
        document.GetProperties().m_imageSaveType = mode;
        CKWRefPtr<CTalSection> heading = document.GetProperties().GetHeadingSection();
        const std::string storeBytes = Numbered("in the store", mode);
        const std::string outsideBytes = Numbered("outside", mode);
        const int32_t stored = StorePicture(storeBytes);
        const std::wstring storedPath = Wide(g_rasterLib.GetImagePath(static_cast<uint32_t>(stored)));
        AddPicture(heading.Get(), stored);
        AddPicture(heading.Get(), OutsidePicture(File(L"outside.jpg"), outsideBytes));
        // The logo shares the stored picture, so a copy that renumbered pictures would also have
        // to leave the logo's id.
        document.GetProperties().m_logoPictureId = stored;
        const std::vector<int32_t> ids = SectionPictureIds(heading.Get());
        const size_t storeFiles = StoreFileCount();

        const std::wstring copyPath = File((L"copy" + std::to_wstring(mode) + L".otd").c_str());
        CRecordingSerializer serializer;
        serializer.SetTemplateFolder(TemplateFolder().c_str());
        // Saving as a copy must leave the document itself as it found it.
        serializer.SetSavesCopy(true);
        ASSERT_TRUE(serializer.SaveDocument(&document, copyPath.c_str(), nullptr));

        EXPECT_EQ(SectionPictureIds(heading.Get()), ids);
        // The checks that follow compare ids, the logo, the store path and bytes, and the store's
        // file count with the values taken before the save.
        EXPECT_EQ(stored, document.GetProperties().m_logoPictureId);
        EXPECT_EQ(Wide(g_rasterLib.GetImagePath(static_cast<uint32_t>(stored))), storedPath);
        EXPECT_EQ(filestest::ReadBytes(storedPath), storeBytes) << "the store's file is not moved away";
        EXPECT_EQ(StoreFileCount(), storeFiles) << "what the copy embedded is not kept in the store";

        // The copy holds both pictures with their bytes.
        CTalBaseDocument back;
        // The copy, read back on its own, holds both pictures with their original bytes.
        ASSERT_TRUE(Load(back, copyPath));
        CKWRefPtr<CTalSection> backHeading = back.GetProperties().GetHeadingSection();
        ASSERT_EQ(2, backHeading->GetPictureCount());
        EXPECT_EQ(PictureBytes(backHeading->GetPicture(0)->GetPictureId()), storeBytes);
        EXPECT_EQ(PictureBytes(backHeading->GetPicture(1)->GetPictureId()), outsideBytes);
        // In modes 1 and 2 the copy's first picture is reached through a path other than the
        // store's, so the copy does not point into the store.
        if (mode != 0) {
            EXPECT_NE(Wide(g_rasterLib.GetImagePath(uint32_t(backHeading->GetPicture(0)->GetPictureId()))), storedPath);
        }
    }
}
