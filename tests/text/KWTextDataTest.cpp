/*
 * Tests of CKWTextData, which keeps a text with a list of runs (character formats) and a list of
 * paragraph records, each record holding a count of characters. The tests cover finding a run or
 * paragraph by position, replacing text while the counts follow the edit, normalizing counts
 * against the text length, applying format requests by mask, record setters and their hooks, deep
 * copies, and a run cursor carried across format calls. Texts are built with FillText from the
 * support header. RecordingText logs each hook and notification by name, so comparing whole logs
 * checks both which calls happen and their order.
 */
#include "text/KWTextData.h"

#include <gtest/gtest.h>

#include "framework/KWIndexDecoder.h"
#include "tests/text/TextTestSupport.h"

namespace {

// Counts of runs or paragraphs in list order, as RunCounts and ParaCounts return them.
typedef std::vector<uint32_t> CountList;
// Entries logged by RecordingText; the tests compare whole logs, so the order of entries matters.
typedef std::vector<std::string> Log;

// Runs of 3, 2 and 2 cover 0..3, 3..5 and 5..7. A position on a boundary belongs to the run that
// starts there (3 gives index 1, end 5). Any position at or past the length, such as 7 or 20,
// gives the last run with end 7.
TEST(KWTextDataLookup, RunIndexAtPosIsStrictAndEndsAtTheText)
{
    CKWTextData text;
    FillText(text, L"abcdefg", {3, 2, 2});
    struct Case { int pos; int index; int end; };
    const Case cases[] = {{0, 0, 3}, {2, 0, 3}, {3, 1, 5}, {4, 1, 5}, {5, 2, 7}, {6, 2, 7}, {7, 2, 7}, {20, 2, 7}};
    for (const Case& c : cases) {
        int end = 0;
        EXPECT_EQ(c.index, text.GetRunIndexAtPos(c.pos, 0, end)) << c.pos;
        EXPECT_EQ(c.end, end) << c.pos;
    }
    // Continuing from a later index, the caller gives that run's start.
    int end = 3;
    // Starting from index 1 with end set to that run's start (3), position 5 gives index 2, and
    // its end is 3 + 2 + 2 = 7.
    EXPECT_EQ(2, text.GetRunIndexAtPos(5, 1, end));
    EXPECT_EQ(7, end);
}

TEST(KWTextDataLookup, SingleAndMissingRecords)
{
    CKWTextData text;
    FillText(text, L"abcde", {0});
    int end = 0;
    EXPECT_EQ(0, text.GetRunIndexAtPos(3, 0, end));
    EXPECT_EQ(5, end);  // a count of 0 stands for the whole text
    // With no paragraph records the index is -1, yet end is still set to the text length.
    EXPECT_EQ(-1, text.GetParaIndexAtPos(3, 0, end));
    EXPECT_EQ(5, end);
    // Missing records fall back to shared defaults, compared by address; index 7 lies past the
    // only run.
    EXPECT_EQ(&CKWParaFormat::GetDefault(), &text.LocateParaAt(2));
    EXPECT_EQ(&CKWCharFormat::GetDefault(), &text.GetRun(7));
}

TEST(KWTextDataLookup, LocateRunContinuesAScanAndClampsTheEnd)
{
    CKWTextData text;
    FillText(text, L"abcdef", {2, 2, 4});  // the last run overshoots the text
    int index = 0, end = 0;
    std::vector<int> indices, ends;
    for (int pos = 0; pos < 6; ++pos) {
        // index and end carry from one call to the next, so a forward scan goes on from the run
        // found before. The last run would end at 2 + 2 + 4 = 8 but is reported ending at the text
        // length 6.
        text.LocateRun(pos, &index, &end);
        indices.push_back(index);
        ends.push_back(end);
    }
    EXPECT_EQ((std::vector<int>{0, 0, 1, 1, 2, 2}), indices);
    EXPECT_EQ((std::vector<int>{2, 2, 4, 4, 6, 6}), ends);
    // Going back restarts the scan.
    EXPECT_EQ(&text.GetRun(0), &text.LocateRun(1, &index, &end));
    // After going back, the scan restarts from run 0, whose end is 2.
    EXPECT_EQ(2, end);
    // Past the end: the last run, ending at the text end.
    EXPECT_EQ(&text.GetRun(2), &text.LocateRun(9, &index, &end));
    EXPECT_EQ(6, end);
    // Position 2 is run 1's start, so it belongs to run 1.
    EXPECT_EQ(1, text.GetRunIndexAt(2));
}

TEST(KWTextDataLookup, TextRangeIsClamped)
{
    CKWTextData text;
    FillText(text, L"hello world", {11});
    // The range is half open: 3..7 of "hello world" is "lo w".
    EXPECT_STREQ(L"lo w", text.GetTextRange(3, 7).GetString());
    // An end past the text is cut to 11; a reversed range gives an empty string; a negative start
    // is raised to 0.
    EXPECT_STREQ(L"world", text.GetTextRange(6, 99).GetString());
    EXPECT_STREQ(L"", text.GetTextRange(5, 2).GetString());
    EXPECT_STREQ(L"he", text.GetTextRange(-4, 2).GetString());
}

TEST(KWTextDataLookup, CommonCharFormatTakesTheRunBeforeABoundary)
{
    CKWTextData text;
    FillText(text, L"abcdefgh", {3, 2, 3});  // plain, bold, plain
    text.GetRunPtr(2)->m_size = 14;
    uint32_t mask = 0;
    EXPECT_EQ(&text.GetRun(0), &text.GetCommonCharFormat(3, 3, mask));  // caret after run 0
    EXPECT_EQ(CKWCharFormat::kMaskAll, mask);
    // The range 3..5 covers run 1 exactly, so every mask bit stays set.
    EXPECT_EQ(&text.GetRun(1), &text.GetCommonCharFormat(3, 5, mask));
    EXPECT_EQ(CKWCharFormat::kMaskAll, mask);
    // The range 1..4 spans plain run 0 and bold run 1. The format returned is run 0's, and the
    // bold bit is cleared because the runs differ there.
    EXPECT_EQ(&text.GetRun(0), &text.GetCommonCharFormat(1, 4, mask));
    EXPECT_EQ(CKWCharFormat::kMaskAll & ~uint32_t(CKWCharFormat::kBold), mask);
    // Both bits clear: run 1 differs from run 2 in boldness and in size (10 against 14).
    text.GetCommonCharFormat(4, 8, mask);  // bold 14 against plain 10
    EXPECT_EQ(CKWCharFormat::kMaskAll & ~uint32_t(CKWCharFormat::kBold | CKWCharFormat::kMaskSize), mask);
}

TEST(KWTextDataLookup, CommonParaFormatTracksOnlyAlignment)
{
    CKWTextData text;
    FillText(text, L"ab\ncd\nef", {8}, {3, 3, 2});
    text.GetParaPtr(1)->m_align = CKWParaFormat::kAlignCenter;
    text.GetParaPtr(2)->m_leftIndent = 50;
    uint32_t mask = 0;
    EXPECT_EQ(&text.GetPara(1), &text.GetCommonParaFormat(3, 3, mask));  // a paragraph's start is its own
    EXPECT_EQ(CKWParaFormat::kMaskAll, mask);
    text.GetCommonParaFormat(4, 7, mask);  // centre against left, indents ignored
    EXPECT_EQ(CKWParaFormat::kMaskAll & ~uint32_t(CKWParaFormat::kMaskAlign), mask);
    // The range 0..2 lies within paragraph 0 alone, so nothing differs.
    text.GetCommonParaFormat(0, 2, mask);
    EXPECT_EQ(CKWParaFormat::kMaskAll, mask);
}

// The paragraphs of "ab\ncd\nef" are 0..3, 3..6 and 6..8. Range 2..4 crosses the newline at 2, so
// it widens to 0..6. Range 1..3 stops at 3, a paragraph start, so it is not pulled into paragraph
// 1. Range 8..8 at the end takes the last paragraph.
TEST(KWTextDataLookup, ExpandToParagraphs)
{
    CKWTextData text;
    FillText(text, L"ab\ncd\nef", {8});
    struct Case { int start, end, wantStart, wantEnd; };
    const Case cases[] = {{4, 4, 3, 6}, {3, 6, 3, 6}, {0, 0, 0, 3}, {7, 8, 6, 8},
                          {1, 3, 0, 3}, {2, 4, 0, 6}, {8, 8, 6, 8}};
    for (const Case& c : cases) {
        int s = c.start, e = c.end;
        text.ExpandToParagraphs(s, e);
        EXPECT_EQ(c.wantStart, s) << c.start << "," << c.end;
        EXPECT_EQ(c.wantEnd, e) << c.start << "," << c.end;
    }
}

// --- Replacing text ---

struct ReplaceCase {
    // Describes the case in a failure message.
    const char* name;
    CountList runs;
    // The replaced range, half open.
    int start, end;
    const wchar_t* insert;
    // Run counts expected after the replacement.
    CountList wantRuns;
};

TEST(KWTextDataReplace, RunsFollowTheReplacement)
{
    const ReplaceCase cases[] = {
        {"typing at a run start extends the run before", {3, 2}, 3, 3, L"X", {4, 2}},
        {"typing at position 0 extends the first run", {3, 2}, 0, 0, L"XY", {5, 2}},
        {"typing inside a run", {3, 2}, 4, 4, L"X", {3, 3}},
        {"appending at the end", {3, 2}, 5, 5, L"XYZ", {3, 5}},
        {"deleting a whole run removes it", {2, 1, 2}, 2, 3, L"", {2, 2}},
        {"deleting across runs", {2, 2, 2}, 1, 5, L"", {1, 1}},
        {"replacing across runs", {3, 2}, 2, 4, L"XYZ", {5, 1}},
        {"replacing a whole run keeps its format for the new text", {2, 1, 2}, 2, 3, L"XY", {2, 2, 2}},
        {"deleting everything keeps one empty run", {5}, 0, 5, L"", {0}},
    };
    // The base text is chosen by the runs' total, 5 or 6 characters, so the runs always cover it
    // exactly.
    const wchar_t* base[] = {L"abcde", L"abcdef"};
    for (const ReplaceCase& c : cases) {
        CKWTextData text;
        uint32_t total = 0;
        for (uint32_t n : c.runs)
            total += n;
        // No runs are given here; they are appended by hand with sizes 10, 11 and so on, so
        // neighbouring runs never share a format and cannot merge.
        FillText(text, total == 5 ? base[0] : base[1], {});
        for (size_t i = 0; i < c.runs.size(); ++i) {
            CKWCharFormat* run = new CKWCharFormat;
            run->m_count = c.runs[i];
            run->m_size = static_cast<int16_t>(10 + i);
            text.AppendRun(run);
        }
        // The first run's size must survive each edit: its format is kept even when text is
        // inserted at 0 or deleted around it.
        const int16_t sizeBefore = text.GetRun(0).m_size;
        // The expected counts show that a length of -1 takes the whole inserted string (for
        // example "XYZ" adds 3).
        text.ReplaceText(c.insert, -1, c.start, c.end);
        EXPECT_EQ(c.wantRuns, RunCounts(text)) << c.name;
        EXPECT_EQ(sizeBefore, text.GetRun(0).m_size) << c.name;
        uint32_t sum = 0;
        for (uint32_t n : RunCounts(text))
            sum += n;
        // Rule kept by every replacement: the run counts add up to the text length.
        EXPECT_EQ(static_cast<uint32_t>(text.GetLength()), sum) << c.name;
    }
}

TEST(KWTextDataReplace, ParagraphsFollowWithoutTheBoundaryRule)
{
    CKWTextData text;
    FillText(text, L"ab\ncd\nef", {8}, {3, 3, 2});
    text.ReplaceText(L"X", 1, 3, 3);  // at the start of paragraph 1: it grows, not paragraph 0
    EXPECT_EQ((CountList{3, 4, 2}), ParaCounts(text));
    // After the insert the text is "ab\nXcd\nef", so 3..7 is all of paragraph 1, and its record is
    // removed.
    text.ReplaceText(nullptr, 0, 3, 7);  // the whole of paragraph 1
    EXPECT_EQ((CountList{3, 2}), ParaCounts(text));
    EXPECT_STREQ(L"ab\nef", text.GetText().GetString());
}

TEST(KWTextDataReplace, HooksComeBeforeAndNotificationsAfter)
{
    RecordingText text;
    FillText(text, L"abcde", {2, 1, 2}, {5});
    text.log.clear();
    // The runs cover 0..2, 2..3 and 3..5, and 1..4 is replaced by "XY". The run and paragraph
    // records are changed and their hooks logged first. BeforeReplace then sees the range, the new
    // length and the old text, and TextChanged comes last with the new text.
    text.ReplaceText(L"XY", 2, 1, 4);
    const Log want = {
        "RemoveRun 1",         // the middle run is consumed whole
        "RunsChanged",
        "SetRunLength 1 was 2",  // the last run loses one character
        "SetRunLength 0 was 2",  // the first run: 2 - 1 taken + 2 inserted
        "SetParaLength 0 was 5",
        "BeforeReplace 1 4 2 [abcde]",
        "TextChanged [aXYe]",
    };
    EXPECT_EQ(want, text.log);
    // Run 0 ends with 2 - 1 + 2 = 3 characters and the last run with 2 - 1 = 1.
    EXPECT_EQ((CountList{3, 1}), RunCounts(text));
}

TEST(KWTextDataReplace, EmptyReplacementAndReadOnlyText)
{
    RecordingText text;
    FillText(text, L"abc", {3}, {3});
    text.log.clear();
    // An empty string over an empty range calls no hook at all.
    text.ReplaceText(L"", 0, 2, 2);
    EXPECT_TRUE(text.log.empty());
    text.SetReadOnly(true);
    // Read-only text ignores SetText: the text stays and nothing is logged.
    text.SetText(L"new");
    EXPECT_STREQ(L"abc", text.GetText().GetString());
    EXPECT_TRUE(text.log.empty());
    text.SetReadOnly(false);
    // SetText resets both lists to one record each, covering all 11 characters.
    text.SetText(L"longer text");
    EXPECT_EQ((CountList{11}), RunCounts(text));
    EXPECT_EQ((CountList{11}), ParaCounts(text));
}

// --- Normalizing ---

TEST(KWTextDataNormalize, RunsAndParagraphs)
{
    struct Case {
        const char* name;
        CountList runs;
        bool equalFormats;
        CountList wantRuns;
        CountList paras;
        CountList wantParas;
    };
    // In the last case the equal runs merge to 8 and are cut to the length 5. The paragraphs {1,
    // 1} become {1, 4}: the last one is lengthened to reach the text end.
    const Case cases[] = {
        {"3/0/2 equal runs merge to 5", {3, 0, 2}, true, {5}, {5}, {5}},
        {"3/4 different runs are cut to 3/2", {3, 4}, false, {3, 2}, {5}, {5}},
        {"one short run is lengthened", {2}, true, {5}, {2}, {5}},
        {"3/0/2 different runs drop the empty one", {3, 0, 2}, false, {3, 2}, {3, 2}, {3, 2}},
        {"runs beyond the text are dropped", {3, 2, 4}, false, {3, 2}, {3, 4, 1}, {3, 2}},
        {"equal runs merge into one and are then cut", {4, 4}, true, {5}, {1, 1}, {1, 4}},
    };
    for (const Case& c : cases) {
        CKWTextData text;
        FillText(text, L"abcde", {}, {});
        for (uint32_t n : c.runs) {
            CKWCharFormat* run = new CKWCharFormat;
            run->m_count = n;
            // Without equalFormats each run's size is 10 plus the number of runs so far, so
            // neighbours differ and cannot merge.
            run->m_size = static_cast<int16_t>(c.equalFormats ? 10 : 10 + text.GetRunCount());
            text.AppendRun(run);
        }
        for (uint32_t n : c.paras) {
            CKWParaFormat* para = new CKWParaFormat;
            para->m_count = n;
            text.AppendPara(para);
        }
        // NormalizeRuns fixes the paragraph counts as well, as wantParas shows.
        text.NormalizeRuns();
        EXPECT_EQ(c.wantRuns, RunCounts(text)) << c.name;
        EXPECT_EQ(c.wantParas, ParaCounts(text)) << c.name;
    }
}

TEST(KWTextDataNormalize, AnEmptyTextKeepsOneEmptyRun)
{
    CKWTextData text;
    // Runs of 0, 0 and 3 over an empty text end as a single run of 0.
    FillText(text, L"", {0, 0, 3});
    text.NormalizeRuns();
    EXPECT_EQ((CountList{0}), RunCounts(text));
}

// --- Format requests ---

TEST(KWTextDataFormat, BoldInsideOneRunSplitsItInOrder)
{
    RecordingText text;
    FillText(text, L"0123456789", {10}, {10});
    text.log.clear();
    CKWCharFormat request;
    // In a request, m_count holds the mask of fields to apply, not a character count.
    request.m_count = CKWCharFormat::kBold;
    request.m_style = CKWCharFormat::kBold;
    text.SetCharFormatInRange(3, 6, request);
    // The split at 3 shortens run 0 and inserts run 1. The split at 6 inserts run 2 directly after
    // it. Only then does run 1 get the bold style, each step followed by RunsChanged.
    const Log want = {
        "SetRunLength 0 was 10", "InsertRun 1", "RunsChanged",  // split at 3
        "InsertRun 2", "RunsChanged",                          // split at 6: the new run is cut directly
        "SetRunStyle 1 was 0", "RunsChanged",
    };
    EXPECT_EQ(want, text.log);
    EXPECT_EQ((CountList{3, 3, 4}), RunCounts(text));
    EXPECT_EQ(0, text.GetRun(0).m_style);
    EXPECT_EQ(CKWCharFormat::kBold, text.GetRun(1).m_style);
    EXPECT_EQ(0, text.GetRun(2).m_style);
}

TEST(KWTextDataFormat, RequestsThatChangeNothingSendNothing)
{
    RecordingText text;
    FillText(text, L"0123456789", {10}, {10});
    text.log.clear();
    CKWCharFormat request;
    // With an empty mask, even a different size changes nothing.
    request.m_count = 0;  // empty mask
    request.m_size = 20;
    text.SetCharFormatInRange(2, 5, request);
    // Masked values equal to the run's current ones change nothing either.
    request.m_count = CKWCharFormat::kMaskSize | CKWCharFormat::kItalic;
    request.m_size = 10;  // as it is
    request.m_style = 0;  // not italic, as it is
    text.SetCharFormatInRange(2, 5, request);
    CKWParaFormat paraRequest;
    // The paragraph's alignment already matches the request, so no record is touched.
    paraRequest.m_count = CKWParaFormat::kMaskAlign;
    text.SetParaFormatInRange(0, 3, paraRequest);
    EXPECT_TRUE(text.log.empty());
    EXPECT_EQ((CountList{10}), RunCounts(text));
}

TEST(KWTextDataFormat, FieldsByMask)
{
    CKWTextData text;
    FillText(text, L"abcdef", {6});
    text.GetRunPtr(0)->m_style = CKWCharFormat::kItalic | CKWCharFormat::kUnderline;
    CKWCharFormat request;
    request.m_style = CKWCharFormat::kBold;
    request.m_count = CKWCharFormat::kBold | CKWCharFormat::kItalic;  // bold on, italic off, underline kept
    text.SetCharFormatInRange(0, 6, request);
    EXPECT_EQ(CKWCharFormat::kBold | CKWCharFormat::kUnderline, text.GetRun(0).m_style);
    // The whole-style mask replaces every style bit, so bold and underline go and only shadow
    // remains.
    request.m_count = CKWCharFormat::kMaskWholeStyle;
    request.m_style = CKWCharFormat::kShadow;
    text.SetCharFormatInRange(0, 6, request);
    EXPECT_EQ(CKWCharFormat::kShadow, text.GetRun(0).m_style);

    // Colour, font, vertical position and spacing are each applied under their own mask bit.
    request.m_count = CKWCharFormat::kMaskColor | CKWCharFormat::kMaskFont | CKWCharFormat::kMaskVertical |
                      CKWCharFormat::kMaskSpacing;
    request.m_color = CKWColor::FromRgb(1, 2, 3);
    request.m_fontIndex = 4;
    request.m_vertical = CKWCharFormat::kSubscript;
    request.m_spacing = 1.5f;
    text.SetCharFormatInRange(0, 6, request);
    const CKWCharFormat& run = text.GetRun(0);
    EXPECT_TRUE(CKWCharFormat::IsSameColor(request.m_color, run.m_color));
    EXPECT_EQ(4u, run.m_fontIndex);
    EXPECT_EQ(CKWCharFormat::kSubscript, run.m_vertical);
    EXPECT_EQ(1.5f, run.m_spacing);
    EXPECT_EQ(10, run.m_size);  // not in the mask
}

TEST(KWTextDataFormat, SizeStepsAlongTheStandardSizes)
{
    CKWTextData text;
    FillText(text, L"abcd", {2, 2});
    text.GetRunPtr(0)->m_size = 12;
    text.GetRunPtr(1)->m_size = 13;
    CKWCharFormat request;
    // The expected sizes show the steps: stepping up takes 12 and 13 both to 14, and a step value
    // of 0 takes 14 back down to 12.
    request.m_count = CKWCharFormat::kMaskStepSize;
    request.m_sizeStepUp = 1;
    text.SetCharFormatInRange(0, 4, request);
    EXPECT_EQ(14, text.GetRun(0).m_size);
    EXPECT_EQ(14, text.GetRun(1).m_size);
    request.m_sizeStepUp = 0;
    text.SetCharFormatInRange(0, 2, request);
    EXPECT_EQ(12, text.GetRun(0).m_size);
}

TEST(KWTextDataFormat, ParagraphRequestWidensToWholeParagraphs)
{
    RecordingText text;
    FillText(text, L"ab\ncd\nef", {8}, {8});
    text.log.clear();
    CKWParaFormat request;
    request.m_count = CKWParaFormat::kMaskAlign | CKWParaFormat::kMaskLeftIndent;
    request.m_align = CKWParaFormat::kAlignCenter;
    request.m_leftIndent = 25.0f;
    // The empty range at 4 widens to paragraph 3..6. The single record of 8 is split at 3 and at
    // 6, as the log shows, and only the middle record takes the centring and the indent.
    text.SetParaFormatInRange(4, 4, request);
    const Log want = {
        "SetParaLength 0 was 8", "InsertPara 1", "ParasChanged",
        "InsertPara 2", "ParasChanged",
        "SetParaAlign 1 was 0", "SetParaLeftIndent 1", "ParasChanged",
    };
    EXPECT_EQ(want, text.log);
    EXPECT_EQ((CountList{3, 3, 2}), ParaCounts(text));
    EXPECT_EQ(CKWParaFormat::kAlignCenter, text.GetPara(1).m_align);
    EXPECT_EQ(25.0f, text.GetPara(1).m_leftIndent);
    EXPECT_EQ(CKWParaFormat::kAlignLeft, text.GetPara(2).m_align);
}

TEST(KWTextDataFormat, ReadOnlyTextIgnoresRequests)
{
    CKWTextData text;
    FillText(text, L"abcdef", {6});
    text.SetReadOnly(true);
    CKWCharFormat request;
    request.m_count = CKWCharFormat::kBold;
    request.m_style = CKWCharFormat::kBold;
    // On read-only text nothing is split and no style is set.
    text.SetCharFormatInRange(0, 3, request);
    EXPECT_EQ((CountList{6}), RunCounts(text));
    EXPECT_EQ(0, text.GetRun(0).m_style);
}

// --- Records ---

TEST(KWTextDataRecords, SettersCheckTheIndexAndNotify)
{
    RecordingText text;
    FillText(text, L"abc", {3}, {3});
    text.log.clear();
    // Each of these calls uses an index outside the one run or paragraph, so each fails without
    // logging anything.
    EXPECT_FALSE(text.SetRunStyle(1, 1));
    EXPECT_FALSE(text.SetParaAlign(-1, 1));
    EXPECT_FALSE(text.SetRunLength(1, 3));
    EXPECT_TRUE(text.log.empty());
    EXPECT_TRUE(text.SetRunSize(0, 24));
    EXPECT_TRUE(text.SetParaFirstLine(0, 12.5));
    // Setting a length equal to the current one still logs the hook, but the log shows no
    // RunsChanged after it.
    EXPECT_TRUE(text.SetRunLength(0, 3));
    const Log want = {"SetRunSize 0 was 10", "RunsChanged", "SetParaFirstLine 0", "ParasChanged",
                      "SetRunLength 0 was 3"};
    EXPECT_EQ(want, text.log);
    EXPECT_EQ(12.5f, text.GetPara(0).m_firstLine);
}

TEST(KWTextDataRecords, ARemoveHookMayKeepTheRecord)
{
    RecordingText text;
    FillText(text, L"abc", {1, 2});
    CKWCharFormat* second = text.GetRunPtr(1);
    // keepRemoved lets the test's remove hook take the record rather than have it destroyed.
    text.keepRemoved = true;
    // Run 1 leaves the list, but its record stays alive in keptRuns with its count unchanged.
    text.RemoveRun(1);
    text.RemoveRun(5);  // out of range: nothing
    ASSERT_EQ(1u, text.keptRuns.size());
    EXPECT_EQ(second, text.keptRuns[0]);
    EXPECT_EQ(2u, second->m_count);  // still alive, owned by the hook's side
    EXPECT_EQ(1, text.GetRunCount());
    CKWCharFormat* rejected = new CKWCharFormat;
    // Index 3 is past the run count, so the insert fails; the caller still owns the record and
    // deletes it.
    EXPECT_FALSE(text.InsertRun(3, rejected));  // stays the caller's
    delete rejected;
}

TEST(KWTextDataRecords, FirstRunTakesArialFromTheFontTable)
{
    class TableText : public CKWTextData {
    public:
        CKWIndexDecoder* table = nullptr;
        // Supplies the font table that EnsureOneRun looks Arial up in.
        CKWIndexDecoder* GetFontTable() const override { return table; }
    };
    TableText text;
    text.AssignText(CString(L"abc"));
    CKWIndexDecoder table;
    // Tahoma takes index 0 of the table, so Arial is added at index 1 when the first run is made,
    // and that run spans all 3 characters.
    table.FindOrAdd(L"Tahoma");
    text.table = &table;
    text.EnsureOneRun();
    EXPECT_EQ(1u, text.GetRun(0).m_fontIndex);
    EXPECT_EQ(3u, text.GetRun(0).m_count);
    EXPECT_EQ(L"Arial", table.GetString(1));

    TableText bare;
    // With no table the run gets kNoFont, and its face name still comes back as Arial.
    bare.EnsureOneRun();
    EXPECT_EQ(CKWCharFormat::kNoFont, bare.GetRun(0).m_fontIndex);
    EXPECT_EQ(L"Arial", bare.GetRun(0).GetFaceName(nullptr));
}

TEST(KWTextDataRecords, RemapFontsFollowsNamesIntoTheNewTable)
{
    CKWTextData text;
    FillText(text, L"abcd", {2, 2});
    CKWIndexDecoder oldTable, newTable;
    text.GetRunPtr(0)->m_fontIndex = oldTable.FindOrAdd(L"Courier New");
    text.GetRunPtr(1)->m_fontIndex = oldTable.FindOrAdd(L"Tahoma");
    newTable.FindOrAdd(L"Tahoma");
    // Fonts are matched by name: Tahoma maps to 0 in the new table, and Courier New, absent there,
    // is added at 1.
    text.RemapFonts(&newTable, &oldTable);
    EXPECT_EQ(1u, text.GetRun(0).m_fontIndex);
    EXPECT_EQ(0u, text.GetRun(1).m_fontIndex);
    EXPECT_EQ(L"Courier New", newTable.GetString(1));
}

TEST(KWTextDataRecords, ColourEqualityAndColorRef)
{
    EXPECT_TRUE(CKWCharFormat::IsSameColor(CKWColor::FromRgb(1, 2, 3), CKWColor::FromRgb(1, 2, 3)));
    EXPECT_FALSE(CKWCharFormat::IsSameColor(CKWColor::FromRgb(1, 2, 3), CKWColor::FromArgb(0, 1, 2, 3)));
    // A colour of an unknown kind never matches, not even itself.
    const CKWColor odd(7, 5);
    EXPECT_FALSE(CKWCharFormat::IsSameColor(odd, odd));  // unknown kinds never match

    CKWCharFormat run;
    run.m_color = CKWColor::FromRgb(0x11, 0x22, 0x33);
    // The colour reference puts red in the low byte: red 0x11, green 0x22 and blue 0x33 give
    // 0x332211.
    EXPECT_EQ(0x332211u, run.GetColorRef());
    run.m_color = CKWColor::FromCmyk(200, 0, 0, 100);  // R 0, G 155, B 155
    EXPECT_EQ(0x9B9B00u, run.GetColorRef());
    // A colour of kind KindValue gives a colour reference of 0.
    run.m_color = CKWColor(CKWColor::KindValue, 0x123456);
    EXPECT_EQ(0u, run.GetColorRef());
}

TEST(KWTextDataRecords, LineSpacing)
{
    CKWParaFormat para;
    // A spacing of 0 or -100 keeps the height of 40. A spacing of -150 gives 40 × 1.5 = 60. A
    // positive 12 is used as the spacing itself.
    const struct { float spacing; double want; } cases[] = {{0, 40}, {-100, 40}, {-150, 60}, {12, 12}};
    for (const auto& c : cases) {
        para.m_lineSpacing = c.spacing;
        EXPECT_DOUBLE_EQ(c.want, para.ApplyLineSpacing(40.0)) << c.spacing;
    }
}

TEST(KWTextDataRecords, CopyIsDeep)
{
    CKWTextData source;
    FillText(source, L"abcd", {1, 3}, {4});
    source.GetBoxAttributes().growMode = 2;
    source.GetBoxAttributes().extra = 9;
    CKWTextData copy;
    copy.Copy(source);
    // Changing the source after the copy leaves the copy's counts untouched, so its records are
    // its own.
    source.GetRunPtr(0)->m_count = 99;
    EXPECT_EQ((CountList{1, 3}), RunCounts(copy));
    EXPECT_EQ((CountList{4}), ParaCounts(copy));
    EXPECT_EQ(2, copy.GetBoxAttributes().growMode);
    EXPECT_EQ(9u, copy.GetBoxAttributes().extra);
    EXPECT_STREQ(L"abcd", copy.GetText().GetString());
}

}  // namespace

TEST(KWTextDataFormats, RangesAppliedInOrderThroughACursorChangeWhatSingleCallsChange)
{
    // The same formats on consecutive and gapped ranges, from the start and
    // from the middle of a text with runs of its own: one cursor kept over
    // the calls gives the same runs and the same hooks, in the same order.
    const struct {
        int from;
        std::vector<int> lengths;  // a negative length is a gap
    } cases[] = {{0, {1, 2, 3, 1, 1}}, {3, {2, -1, 4, 1}}, {5, {1, 1, 1, 1, 1}}, {0, {12}}, {11, {1}}};
    for (const auto& c : cases) {
        RecordingText single, cursored;
        FillText(single, L"abcdefghijkl", {2, 3, 4, 3}, {12});
        FillText(cursored, L"abcdefghijkl", {2, 3, 4, 3}, {12});
        single.log.clear();
        cursored.log.clear();
        // A single cursor is shared by every call on the cursored text and carries the run
        // position from one call to the next.
        CKWTextData::RunCursor cursor;
        int pos = c.from;
        uint8_t style = CKWCharFormat::kItalic;
        for (int length : c.lengths) {
            if (length < 0) {
                // A gap moves past characters without formatting them, so the cursor must cope
                // with a jump forward.
                pos -= length;
                continue;
            }
            CKWCharFormat request;
            request.m_count = CKWCharFormat::kMaskWholeStyle | CKWCharFormat::kMaskSize;
            request.m_style = style;
            // The size depends on the position and the style alternates, so neighbouring ranges
            // get different formats and never merge.
            request.m_size = static_cast<int16_t>(8 + pos);
            single.SetCharFormatInRange(pos, pos + length, request);
            cursored.SetCharFormatInRange(pos, pos + length, request, cursor);
            style = style == CKWCharFormat::kItalic ? CKWCharFormat::kBold : CKWCharFormat::kItalic;
            pos += length;
        }
        EXPECT_EQ(single.log, cursored.log) << c.from;
        EXPECT_EQ(RunCounts(single), RunCounts(cursored)) << c.from;
        for (int i = 0; i < single.GetRunCount(); ++i)
            EXPECT_TRUE(single.GetRun(i).m_style == cursored.GetRun(i).m_style &&
                        single.GetRun(i).m_size == cursored.GetRun(i).m_size)
                << c.from << " run " << i;
        // A cursor past a range is not used: the range's runs are found all the same.
        CKWCharFormat bold;
        bold.m_count = CKWCharFormat::kMaskWholeStyle;
        bold.m_style = CKWCharFormat::kBold;
        // The cursor now points past position 0, yet run 0 is still found and made bold.
        cursored.SetCharFormatInRange(0, 1, bold, cursor);
        EXPECT_EQ(cursored.GetRun(0).m_style, CKWCharFormat::kBold) << c.from;
    }
}
