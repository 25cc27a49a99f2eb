/*
 * Checks CNewParamCell, an ordered list of name/value pairs plus a text whose kind decides which
 * of the two it keeps. Cells are built empty, from a parser's null-ended string array or from a
 * narrow initializer list, and filled by SetAttribute, SetText and AppendText. Merge lays one
 * cell's pairs and text over another's. The last test times gathering and merging 100,000 pairs in
 * processor time.
 */
#include "files/NewParamCell.h"
#include "tests/support/ProcessorSeconds.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

TEST(NewParamCell, SettingAnAttributeTwiceKeepsOnePairInPlace)
{
    // kAll keeps both pairs and text; the other kinds drop one of them, as
    // KindDecidesWhatTheCellCarries shows.
    CNewParamCell cell(CNewParamCell::kAll);
    cell.SetAttribute(L"A", L"1");
    cell.SetAttribute(L"B", L"2");
    // A second value for A replaces the first in its own slot. The count stays 2, and A stays at
    // index 0, before B.
    cell.SetAttribute(L"A", L"3");
    ASSERT_EQ(cell.GetPairCount(), 2);
    EXPECT_STREQ(cell.GetName(0), L"A");
    EXPECT_STREQ(cell.GetValue(0), L"3");
    EXPECT_STREQ(cell.GetName(1), L"B");
    // Find looks a value up by name and gives nullptr when no pair has that name.
    EXPECT_STREQ(cell.Find(L"B"), L"2");
    EXPECT_EQ(cell.Find(L"b"), nullptr) << "names compare case-sensitively";
}

TEST(NewParamCell, OnlyTheFAttributeLosesItsCommas)
{
    CNewParamCell cell(CNewParamCell::kAll);
    // Only a name of exactly F has its commas turned into semicolons, so 1,2 comes back as 1;2. G
    // and FF keep their value as given.
    cell.SetAttribute(L"F", L"1,2");
    cell.SetAttribute(L"G", L"1,2");
    cell.SetAttribute(L"FF", L"1,2");
    EXPECT_STREQ(cell.Find(L"F"), L"1;2");
    EXPECT_STREQ(cell.Find(L"G"), L"1,2");
    EXPECT_STREQ(cell.Find(L"FF"), L"1,2");
}

TEST(NewParamCell, KindDecidesWhatTheCellCarries)
{
    CNewParamCell textOnly(CNewParamCell::kText);
    // A text-only cell ignores SetAttribute, so no pair is stored.
    textOnly.SetAttribute(L"A", L"1");
    textOnly.SetText(L"body");
    EXPECT_EQ(textOnly.GetPairCount(), 0);
    EXPECT_STREQ(textOnly.GetText(), L"body");

    CNewParamCell attributesOnly(CNewParamCell::kAttributes);
    attributesOnly.SetAttribute(L"A", L"1");
    attributesOnly.SetText(L"body");
    // Neither SetText nor AppendText, here with a length of 4, gives an attribute-only cell any
    // text. Its text reads back as an empty string, not as null.
    attributesOnly.AppendText(L"more", 4);
    EXPECT_EQ(attributesOnly.GetPairCount(), 1);
    EXPECT_STREQ(attributesOnly.GetText(), L"");

    // The copy constructor keeps the kind as well as the text.
    CNewParamCell copy(textOnly);
    EXPECT_EQ(copy.GetKind(), CNewParamCell::kText);
    EXPECT_STREQ(copy.GetText(), L"body");
}

TEST(NewParamCell, BuiltFromParserDataInUtf8)
{
    // Names and values alternate and a nullptr ends the array. The bytes are UTF-8 and are decoded
    // into the wide strings the expectations show.
    const char* attributes[] = {"Name", "caf\xC3\xA9", "Size", "12", "Extra", "x", nullptr};
    // A count of 0 takes every string up to the nullptr, which gives three pairs here.
    CNewParamCell all = CNewParamCell::FromParser("t\xC3\xA9xt", attributes, 0, CNewParamCell::kAll);
    EXPECT_STREQ(all.GetText(), L"t\x00E9xt");
    ASSERT_EQ(all.GetPairCount(), 3);
    EXPECT_STREQ(all.Find(L"Name"), L"caf\x00E9");

    // A count of 4 takes only Name, its value, Size and 12, which is two pairs. A null text is
    // accepted.
    CNewParamCell limited = CNewParamCell::FromParser(nullptr, attributes, 4, CNewParamCell::kAll);
    EXPECT_EQ(limited.GetPairCount(), 2) << "at most count strings are taken";
}

TEST(NewParamCell, BuiltFromNarrowLists)
{
    // The list stops at its first nullptr, so C and 3 are never read.
    CNewParamCell listed(L"default", CNewParamCell::kAll, {"A", "1", "B", "2", nullptr, "C", "3"});
    EXPECT_EQ(listed.GetPairCount(), 2) << "a null entry ends the list";
    EXPECT_STREQ(listed.GetText(), L"default");
    const char* array[] = {"X", "9", "Y", "8", nullptr};
    // A count of 2 on this array gives the single pair X=9.
    CNewParamCell fromArray(nullptr, array, 2, CNewParamCell::kAttributes);
    EXPECT_EQ(fromArray.GetPairCount(), 1);
    EXPECT_STREQ(fromArray.Find(L"X"), L"9");
}

TEST(NewParamCell, MergeSetsEachPairAndKeepsADefaultTextOverNoText)
{
    CNewParamCell defaults(L"default", CNewParamCell::kAll, {"A", "1", "B", "2", nullptr});
    CNewParamCell read(CNewParamCell::kAll);
    read.SetAttribute(L"B", L"5");
    read.SetAttribute(L"C", L"6");
    // merged starts as a copy of the defaults: A=1, B=2 and the text default.
    CNewParamCell merged(defaults);
    // Merge sets each pair of read in turn. B becomes 5 in its place and C is appended, giving
    // three pairs. read has no text, so default stays.
    merged.Merge(read);
    EXPECT_STREQ(merged.GetText(), L"default");
    ASSERT_EQ(merged.GetPairCount(), 3);
    EXPECT_STREQ(merged.Find(L"A"), L"1");
    EXPECT_STREQ(merged.Find(L"B"), L"5");
    EXPECT_STREQ(merged.Find(L"C"), L"6");

    // Once read carries text, the next Merge replaces the text with it.
    read.SetText(L"given");
    merged.Merge(read);
    EXPECT_STREQ(merged.GetText(), L"given");
}

TEST(NewParamCell, AHundredThousandAttributesAreGatheredInLinearTime)
{
    // 200,000 strings: the names a0 to a99999, each followed by its number as its value.
    std::vector<std::string> strings;
    for (int i = 0; i < 100000; ++i) {
        strings.push_back("a" + std::to_string(i));
        strings.push_back(std::to_string(i));
    }
    std::vector<const char*> attributes;
    for (const std::string& text : strings)
        attributes.push_back(text.c_str());
    // FromParser with a count of 0 needs this closing nullptr to find the end.
    attributes.push_back(nullptr);
    // In processor time, which the machine's other work does not stretch.
    const double start = test_support::ThreadSeconds();
    CNewParamCell cell = CNewParamCell::FromParser(nullptr, attributes.data(), 0, CNewParamCell::kAll);
    // The defaults hold a5 and extra, and a5 is also among the gathered pairs.
    CNewParamCell merged(L"default", CNewParamCell::kAll, {"a5", "old", "extra", "x", nullptr});
    // Of the 100,000 gathered pairs only a5 is already present. So merged ends with those 100,000
    // plus extra, which is 100,001 pairs, and a5 keeps index 0 with the new value 5.
    merged.Merge(cell);
    // The five-second limit covers both the FromParser gathering and the Merge.
    EXPECT_LT(test_support::ThreadSeconds() - start, 5.0);
    ASSERT_EQ(merged.GetPairCount(), 100001);
    EXPECT_STREQ(merged.GetName(0), L"a5") << "a set pair keeps its place";
    EXPECT_STREQ(merged.GetValue(0), L"5");
    EXPECT_STREQ(merged.Find(L"a99999"), L"99999");
}
