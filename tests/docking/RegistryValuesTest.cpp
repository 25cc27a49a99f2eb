// The docking library's registry class: value layouts, read-only refusal,
// paths, recursive deletion and reads of damaged values.
#include "DockingTestSupport.h"

#include "docking/frames/QMXPMouseManager.h"
#include "docking/frames/QMXPRegistry.h"
#include "platform/classlib/ByteArray.h"
#include "platform/classlib/DWordArray.h"
#include "platform/classlib/StringArray.h"
#include "platform/classlib/StringList.h"
#include "platform/classlib/WordArray.h"
#include "tests/framework/ScratchRegistryKey.h"

#include <gtest/gtest.h>

#include <functional>

using namespace docking_test;

namespace {

// Each test gets a scratch key and a writable registry object on it.
class RegistryValuesTest : public ::testing::Test {
protected:
    // A writable object on the scratch key.
    void OpenWritable() { ASSERT_TRUE(m_writer.CreateKey(m_scratch.Path().c_str())); }
    CScratchRegistryKey m_scratch;
    // The second constructor argument is the read-only flag: objects made with TRUE there refuse
    // every write in ReadOnlyObjectChangesNothing. With FALSE first, the object starts on
    // HKEY_CURRENT_USER, as the GetKey check in PathsAndRecursiveDeletion shows.
    CQMXPRegistry m_writer{FALSE, FALSE};
};

TEST_F(RegistryValuesTest, PointAndRectangleAreArchivesOfFixedLayout) {
    OpenWritable();
    ASSERT_TRUE(m_writer.Write(L"Point", CPoint(7, -3)));
    ASSERT_TRUE(m_writer.Write(L"Rect", CRect(-1, 2, 300, 65536)));
    const std::vector<BYTE> point = RawRegistryValue(m_scratch.Path(), L"Point");
    // The point's value is 22 bytes: two leading bytes, then x = 7 and y = -3 as little-endian
    // 32-bit values (FD FF FF FF for -3), then zeros.
    const std::vector<BYTE> expectedPoint = {5, 0, 7, 0, 0, 0, 0xFD, 0xFF, 0xFF, 0xFF, 0, 0, 0,
                                             0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(point, expectedPoint);
    // The rectangle is four little-endian 32-bit values in the order left, top, right, bottom: -1
    // as FF FF FF FF, 300 as 2C 01 00 00, 65536 as 00 00 01 00.
    const std::vector<BYTE> expectedRect = {0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 0x2C, 1, 0, 0, 0, 0, 1, 0};
    EXPECT_EQ(RawRegistryValue(m_scratch.Path(), L"Rect"), expectedRect);

    CPoint ptRead;
    CRect rectRead;
    // Reading back gives the same values, so the reads use the layouts above.
    EXPECT_TRUE(m_writer.Read(L"Point", ptRead));
    EXPECT_TRUE(m_writer.Read(L"Rect", rectRead));
    EXPECT_EQ(ptRead, CPoint(7, -3));
    EXPECT_EQ(rectRead, CRect(-1, 2, 300, 65536));

    // Too short for what is read: FALSE, the output unchanged.
    const BYTE shortValue[] = {1, 2, 3};
    ASSERT_TRUE(m_writer.Write(L"Short", shortValue, sizeof(shortValue)));
    CRect rectKept(1, 1, 2, 2);
    CPoint ptKept(9, 9);
    // Three bytes are fewer than either layout needs, so each read fails without writing to its
    // output; a missing value fails the same way.
    EXPECT_FALSE(m_writer.Read(L"Short", rectKept));
    EXPECT_FALSE(m_writer.Read(L"Short", ptKept));
    EXPECT_FALSE(m_writer.Read(L"Missing", rectKept));
    EXPECT_EQ(rectKept, CRect(1, 1, 2, 2));
    EXPECT_EQ(ptKept, CPoint(9, 9));
}

TEST_F(RegistryValuesTest, ValuesRoundTrip) {
    OpenWritable();
    // One value of each kind; "α" checks that a non-ASCII character survives.
    CStringList list;
    list.AddTail(L"one");
    list.AddTail(L"two");
    CStringArray strings;
    strings.Add(L"α");
    CByteArray bytes;
    bytes.Add(0x7F);
    CWordArray words;
    words.Add(0xBEEF);
    words.Add(1);
    ASSERT_TRUE(m_writer.Write(L"List", list));
    ASSERT_TRUE(m_writer.Write(L"Strings", strings));
    ASSERT_TRUE(m_writer.Write(L"Bytes", bytes));
    ASSERT_TRUE(m_writer.Write(L"Words", words));
    ASSERT_TRUE(m_writer.Write(L"Text", L"Kestrel"));
    ASSERT_TRUE(m_writer.Write(L"Signed", -5));
    // An object is stored whole; reading it back below creates a new object of the stored class.
    ASSERT_TRUE(m_writer.Write(L"Object", static_cast<CObject*>(&list)));
    // A word array is a 32-bit count, 2, then each word as two little-endian bytes: 0xBEEF as EF
    // BE and 1 as 01 00.
    EXPECT_EQ(RawRegistryValue(m_scratch.Path(), L"Words"), (std::vector<BYTE>{2, 0, 0, 0, 0xEF, 0xBE, 1, 0}));

    // A separate read-only object, opened on the same key, reads what the writer stored.
    CQMXPRegistry reader(FALSE, TRUE);
    ASSERT_TRUE(reader.Open(m_scratch.Path().c_str()));
    CStringList listRead;
    // The stale entry must be gone after the read: the count of 2 below shows that the read
    // replaces the list's contents and does not append to them.
    listRead.AddTail(L"stale");
    CStringArray stringsRead;
    CByteArray bytesRead;
    CWordArray wordsRead;
    CString text;
    int nSigned = 0;
    CObject* pObject = nullptr;
    EXPECT_TRUE(reader.Read(L"List", listRead));
    EXPECT_TRUE(reader.Read(L"Strings", stringsRead));
    EXPECT_TRUE(reader.Read(L"Bytes", bytesRead));
    EXPECT_TRUE(reader.Read(L"Words", wordsRead));
    EXPECT_TRUE(reader.Read(L"Text", text));
    EXPECT_TRUE(reader.Read(L"Signed", nSigned));
    // pObject starts null; the read returns a newly created object that the caller owns and
    // deletes below.
    ASSERT_TRUE(reader.Read(L"Object", pObject));
    EXPECT_EQ(listRead.GetCount(), 2);
    EXPECT_EQ(std::wstring(listRead.GetTail()), L"two");
    EXPECT_EQ(std::wstring(stringsRead[0]), L"α");
    EXPECT_EQ(bytesRead[0], 0x7F);
    ASSERT_EQ(wordsRead.GetSize(), 2);
    EXPECT_EQ(wordsRead[0], 0xBEEF);
    EXPECT_EQ(std::wstring(text), L"Kestrel");
    EXPECT_EQ(nSigned, -5);
    // The runtime class is kept, so the object comes back as a CStringList holding both strings.
    EXPECT_TRUE(pObject->IsKindOf(RUNTIME_CLASS(CStringList)));
    EXPECT_EQ(static_cast<CStringList*>(pObject)->GetCount(), 2);
    delete pObject;

    CQMXPRegistrySP owner;
    // The holder creates its object once: a second Create returns the same pointer and ignores its
    // arguments, so the object stays read-only from the first call.
    CQMXPRegistry* pFirst = owner.Create(FALSE, TRUE);
    EXPECT_EQ(owner.Create(TRUE, FALSE), pFirst);
    EXPECT_TRUE(pFirst->IsReadOnly());
}

TEST_F(RegistryValuesTest, ReadOnlyObjectChangesNothing) {
    OpenWritable();
    ASSERT_TRUE(m_writer.Write(L"Kept", 1));
    // A subkey that the read-only object must not be able to delete.
    ASSERT_TRUE(m_writer.CreateKey(L"Child"));
    CQMXPRegistry reader(FALSE, TRUE);
    ASSERT_TRUE(reader.Open(m_scratch.Path().c_str()));
    CStringList list;
    CDWordArray array;
    CRect rect(1, 2, 3, 4);
    const BYTE data[] = {1};
    // Every entry must return FALSE; each one would add, change or remove something if it went
    // through.
    const std::vector<std::function<BOOL()>> refused = {
        [&] { return reader.Write(L"Kept", 2); },
        [&] { return reader.Write(L"New", static_cast<DWORD>(2)); },
        [&] { return reader.Write(L"New", L"text"); },
        [&] { return reader.Write(L"New", data, 1); },
        [&] { return reader.Write(L"New", rect); },
        [&] { return reader.Write(L"New", CPoint(1, 1)); },
        [&] { return reader.Write(L"New", list); },
        [&] { return reader.Write(L"New", array); },
        [&] { return reader.Write(L"New", static_cast<CObject*>(&list)); },
        [&] { return reader.CreateKey(L"Other"); },
        [&] { return reader.DeleteKey((m_scratch.Path() + L"\\Child").c_str()); },
        // Not refused by the object, but by the registry: the key is open for reading only.
        [&] { return reader.DeleteValue(L"Kept"); },
    };
    for (size_t i = 0; i < refused.size(); ++i)
        EXPECT_FALSE(refused[i]()) << "operation " << i;
    // Afterwards the key holds only its original value and subkey, so no refused call changed the
    // key.
    CStringArray names;
    EXPECT_TRUE(reader.ReadKeyValues(names));
    ASSERT_EQ(names.GetSize(), 1);
    EXPECT_EQ(std::wstring(names[0]), L"Kept");
    // The value still holds 1, so the refused Write of 2 did not reach it.
    EXPECT_EQ(m_scratch.GetDword(m_scratch.Path(), L"Kept"), 1u);
    EXPECT_TRUE(reader.VerifyKey(L"Child"));
}

TEST_F(RegistryValuesTest, PathsAndRecursiveDeletion) {
    OpenWritable();
    // Full path of subkey A under the scratch key; it is the root of the tree that is deleted
    // below.
    const std::wstring tree = m_scratch.Sub(L"A");
    // A relative path creates A, B and C in one call under the writer's open key; the trailing
    // backslash is accepted.
    ASSERT_TRUE(m_writer.CreateKey(L"A\\B\\C\\"));
    ASSERT_TRUE(m_writer.Write(L"Deep", 3));

    CQMXPRegistry reader(FALSE, TRUE);
    const std::wstring withSlash = tree + L"\\B\\";
    // Opening a key that does not exist fails and leaves the object on HKEY_CURRENT_USER.
    EXPECT_FALSE(reader.Open((tree + L"\\Missing").c_str()));
    EXPECT_EQ(reader.GetKey(), HKEY_CURRENT_USER);
    ASSERT_TRUE(reader.Open(withSlash.c_str()));
    // The path is kept as given, trailing backslash included.
    EXPECT_EQ(std::wstring(reader.GetKeyPath()), withSlash);
    CStringArray subKeys;
    // Only the direct subkeys of B are listed: C, and nothing below it.
    EXPECT_TRUE(reader.ReadSubKeys(subKeys));
    ASSERT_EQ(subKeys.GetSize(), 1);
    EXPECT_EQ(std::wstring(subKeys[0]), L"C");

    CQMXPRegistry deleter(FALSE, FALSE);
    // An empty path would name the whole of HKEY_CURRENT_USER.
    EXPECT_FALSE(deleter.DeleteKey(L""));
    // A lone backslash is refused as well, and Software is still there afterwards.
    EXPECT_FALSE(deleter.DeleteKey(L"\\"));
    EXPECT_TRUE(deleter.VerifyKey(L"Software"));
    // Deletion is recursive: A goes together with B and C below it, while the scratch key above
    // stays.
    EXPECT_TRUE(deleter.DeleteKey(tree.c_str()));
    EXPECT_FALSE(deleter.VerifyKey(tree.c_str()));
    EXPECT_TRUE(deleter.VerifyKey(m_scratch.Path().c_str()));
    // A second delete of the same path fails because the key is gone.
    EXPECT_FALSE(deleter.DeleteKey(tree.c_str()));
}

TEST_F(RegistryValuesTest, DamagedValuesReadSafely) {
    OpenWritable();
    // A string without terminator and of odd size.
    const BYTE unterminated[] = {'A', 0, 'B'};
    ASSERT_TRUE(m_scratch.SetBytes(m_scratch.Path(), L"Odd", REG_SZ, unterminated, sizeof(unterminated)));
    // Zero bytes of REG_SZ data: an empty value that still exists.
    ASSERT_TRUE(m_scratch.SetBytes(m_scratch.Path(), L"Empty", REG_SZ, "", 0));
    // Counts far beyond the bytes that follow.
    const BYTE hugeWords[] = {0xF0, 0xFF, 0xFF, 0xFF, 1, 0};
    // After its four count bytes, the words value has two bytes (one word) and the dwords value
    // has six, which is not enough for even two DWORDs.
    const BYTE hugeDwords[] = {0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0};
    ASSERT_TRUE(m_writer.Write(L"Words", hugeWords, sizeof(hugeWords)));
    ASSERT_TRUE(m_writer.Write(L"Dwords", hugeDwords, sizeof(hugeDwords)));

    CString text = L"stale";
    // The odd trailing byte is kept: the value reads as "AB" although no terminator was stored.
    EXPECT_TRUE(m_writer.Read(L"Odd", text));
    EXPECT_EQ(std::wstring(text), L"AB");
    // An empty value that exists reads successfully as an empty string.
    EXPECT_TRUE(m_writer.Read(L"Empty", text));
    EXPECT_TRUE(text.IsEmpty());
    text = L"stale";
    // A failed string read clears the output instead of keeping "stale", which differs from the
    // point and rectangle reads.
    EXPECT_FALSE(m_writer.Read(L"Missing", text));
    EXPECT_TRUE(text.IsEmpty());

    CWordArray words;
    CDWordArray dwords;
    CStringArray strings;
    // Each read fails because its count asks for more than the value holds; the dwords value read
    // as strings fails too.
    EXPECT_FALSE(m_writer.Read(L"Words", words));
    EXPECT_FALSE(m_writer.Read(L"Dwords", dwords));
    EXPECT_FALSE(m_writer.Read(L"Dwords", strings));
}

// The mouse manager's "Mouse" value: a 32-bit count and (view, command)
// pairs; loading replaces the assignments, a short value keeps what it read.
TEST_F(RegistryValuesTest, MouseAssignmentsAreACountAndPairs) {
    const std::wstring path = m_scratch.Path();
    CQMXPMouseManager manager;
    // Constructing the manager makes the global qmxMouseManager point to it.
    EXPECT_EQ(qmxMouseManager, &manager);
    // Nothing is stored yet, so the load fails.
    EXPECT_FALSE(manager.LoadState(path.c_str()));
    ASSERT_TRUE(manager.SaveState(path.c_str()));
    // With no assignments, the value is just a zero count.
    EXPECT_EQ(RawRegistryValue(path, L"Mouse"), std::vector<BYTE>({0, 0, 0, 0}));

    manager.SetCommandForDblClick(1, 100);
    manager.SetCommandForDblClick(2, 200);
    // Setting command 0 drops view 2's assignment, so only the pair (1, 100) is saved: count 1,
    // then 1 and 100 as 32-bit values.
    manager.SetCommandForDblClick(2, 0);
    ASSERT_TRUE(manager.SaveState(path.c_str()));
    EXPECT_EQ(RawRegistryValue(path, L"Mouse"), std::vector<BYTE>({1, 0, 0, 0, 1, 0, 0, 0, 100, 0, 0, 0}));

    manager.SetCommandForDblClick(3, 300);
    // Loading replaces the assignments: view 3, set after the save, has none afterwards.
    ASSERT_TRUE(manager.LoadState(path.c_str()));
    EXPECT_EQ(manager.GetViewDblClickCommand(1), 100u);
    EXPECT_EQ(manager.GetViewDblClickCommand(3), 0u);

    OpenWritable();
    // The count says 2, but only one pair, (7, 9), follows.
    const BYTE shortValue[] = {2, 0, 0, 0, 7, 0, 0, 0, 9, 0, 0, 0};
    ASSERT_TRUE(m_writer.Write(L"Mouse", shortValue, sizeof(shortValue)));
    // The load fails, yet the pair it read stays in effect and the earlier assignment for view 1
    // is gone.
    EXPECT_FALSE(manager.LoadState(path.c_str()));
    EXPECT_EQ(manager.GetViewDblClickCommand(7), 9u);
    EXPECT_EQ(manager.GetViewDblClickCommand(1), 0u);
}

TEST(RegistryPathTest, SectionPathsFollowTheApplication) {
    CDockTestApp app;
    app.m_pszProfileName = _wcsdup(L"DockingTests");
    // Without a registry key, the path is "SOFTWARE\\", the profile name, the section and a
    // trailing backslash.
    EXPECT_EQ(std::wstring(QMXPGetRegPath(L"QMXToolBars")), L"SOFTWARE\\DockingTests\\QMXToolBars\\");
    // A path that is given is returned as it is, and the section is ignored.
    EXPECT_EQ(std::wstring(QMXPGetRegPath(L"QMXToolBars", L"Software\\Own\\")), L"Software\\Own\\");
    app.SetRegistryKey(L"Kestrel Works");
    // An empty path counts as none, and the key set by SetRegistryKey comes between SOFTWARE and
    // the profile name.
    EXPECT_EQ(std::wstring(QMXPGetRegPath(L"QMXToolBars", L"")),
              L"SOFTWARE\\Kestrel Works\\DockingTests\\QMXToolBars\\");
}

}  // namespace
