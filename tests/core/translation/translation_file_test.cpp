// Translation files: the bytes written, what reads back, and every way a read
// or a write fails, with what the table holds afterwards.
#include <gtest/gtest.h>

#include <QFile>
#include <sys/stat.h>

#include "platform/reset.h"
#include "platform/text.h"
#include "support/fake_ui.h"
#include "translation/message_table.h"
#include "translation/translation_file.h"
#include "translation/translation_test_files.h"

namespace {

// Each test gets a fresh temporary folder through TranslationTestFiles. Its put and get default to
// t.lt1 there, the same file gTransFile names after SetUp.
class TranslationFile : public ::testing::Test, protected TranslationTestFiles {
protected:
    void SetUp() override {
        // The translation globals (table, count, index, changed flag and file name) are shared by
        // every test. They are reset before and after each one, so a table left by one test never
        // shows up in the next.
        plat::resetAllState();
        gTransFile = path("t.lt1");
    }
    void TearDown() override { plat::resetAllState(); }

    // Fills records 1 to count with the texts file() writes ("E3", "O3" and "C3" for record 3). A
    // test can then tell the records a read replaced from the ones it left alone. Record 0 is not
    // touched.
    static void fillTable(int count) {
        gMsgCount = static_cast<int16_t>(count);
        for (int n = 1; n <= count; ++n)
            gMessages[n] = {"E" + fnStr(n), "O" + fnStr(n), "C" + fnStr(n)};
    }

    // Records each message box shown, with its text, title and style, in ui.boxes. The tests read
    // the boxes from there and clear them between cases.
    FakeUi ui;
};

// The count line is " 3 ", with a space on each side. An empty English is written as one space. An
// empty Other is written as the English: " " for message 2 and "Total" for message 3. The Comment
// is written as it is, even when empty.
TEST_F(TranslationFile, ThreeMessagesWrittenByteForByteAndReadBack) {
    gMsgCount = 3;
    gMessages[1] = {"Flow rate", "Durchfluss", "checked"};
    gMessages[2] = {"", "", ""};
    gMessages[3] = {"Total", "", ""};
    gTransChanged = true;
    ASSERT_TRUE(WriteTranslationFile());
    // A successful write clears the changed flag; the failed write further down leaves it set.
    EXPECT_FALSE(gTransChanged);
    EXPECT_EQ(get(),
              " 3 \r\n"
              "Message# 1\r\nFlow rate\r\nDurchfluss\r\nchecked\r\n"
              "Message# 2\r\n \r\n \r\n\r\n"
              "Message# 3\r\nTotal\r\nTotal\r\n\r\n");
    // The table written already holds the blank English; Other stays empty.
    EXPECT_EQ(gMessages[2].English, " ");
    EXPECT_EQ(gMessages[3].Other, "");

    // Reading the written file back brings in the substituted texts. Message 2's Other is now " ",
    // although the table held "" when it was written.
    plat::resetAllState();
    gTransFile = path("t.lt1");
    ASSERT_TRUE(ReadTranslationFile());
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(gMsgCount, 3);
    // A read that loads messages sets the current index to 1.
    EXPECT_EQ(gMsgIndex, 1);
    EXPECT_EQ(gMessages[1].English, "Flow rate");
    EXPECT_EQ(gMessages[1].Other, "Durchfluss");
    EXPECT_EQ(gMessages[1].Comment, "checked");
    EXPECT_EQ(gMessages[2].English, " ");
    EXPECT_EQ(gMessages[2].Other, " ");
    EXPECT_EQ(gMessages[2].Comment, "");
    EXPECT_EQ(gMessages[3].English, "Total");
    EXPECT_EQ(gMessages[3].Other, "Total");
}

TEST_F(TranslationFile, EveryByteFrom20ToFFSurvivesSaveAndRead) {
    std::string all;
    for (int c = 0x20; c <= 0xFF; ++c) all.push_back(static_cast<char>(c));
    // The sixth message holds the remaining 24 bytes (224 - 5 × 40).
    const int count = static_cast<int>((all.size() + 39) / 40);  // 224 bytes: 6 messages
    gMsgCount = static_cast<int16_t>(count);
    for (int n = 1; n <= count; ++n) {
        const std::string piece = all.substr(static_cast<size_t>(n - 1) * 40, 40);
        // Other is the piece reversed, so a read that swapped English and Other would fail the
        // checks.
        gMessages[n] = {piece, std::string(piece.rbegin(), piece.rend()), piece};
    }
    const auto written = gMessages;
    ASSERT_TRUE(WriteTranslationFile());
    // The table is emptied first, so every text that matches afterwards must have come from the
    // file.
    gMessages.fill({});
    gMsgCount = 0;
    ASSERT_TRUE(ReadTranslationFile());
    EXPECT_EQ(gMsgCount, count);
    for (int n = 1; n <= count; ++n) {
        EXPECT_EQ(gMessages[n].English, written[n].English) << n;
        EXPECT_EQ(gMessages[n].Other, written[n].Other) << n;
        EXPECT_EQ(gMessages[n].Comment, written[n].Comment) << n;
    }
}

// A 41-character line is read as its first 40 characters, but a 60-character Other written from
// the table goes out whole.
TEST_F(TranslationFile, LinesLongerThanFortyAreCutWhenReadButNotWhenWritten) {
    const std::string t41(41, 'x'), t60(60, 'y');
    put(" 1 \r\nMessage# 1\r\n" + t41 + "\r\n" + t60 + "\r\n" + t41 + "\r\n");
    ASSERT_TRUE(ReadTranslationFile());
    EXPECT_EQ(gMessages[1].English, std::string(40, 'x'));
    EXPECT_EQ(gMessages[1].Other, std::string(40, 'y'));
    EXPECT_EQ(gMessages[1].Comment, std::string(40, 'x'));

    gMessages[1].Other = t60;  // an upload does not cut
    ASSERT_TRUE(WriteTranslationFile());
    EXPECT_NE(get().find(t60 + "\r\n"), std::string::npos);
}

TEST_F(TranslationFile, AnyLineEndReadsAndNumberLinesAreNeverExamined) {
    const std::string expected = file(3, 3);
    // Lone LF and lone CR line ends read the same as CR LF.
    for (const std::string eol : {"\n", "\r"}) {
        put(file(3, 3, eol));
        gMessages.fill({});
        ASSERT_TRUE(ReadTranslationFile()) << int(eol[0]);
        EXPECT_EQ(gMsgCount, 3);
        EXPECT_EQ(gMessages[3].English, "E3");
        EXPECT_EQ(gMessages[3].Comment, "C3");
    }
    // Number lines of anything, and a last line without its end.
    put(" 2\r\nxyz\r\nA\r\nB\r\nC\r\n\r\nD\r\nE\r\nF");
    // The number lines here are "xyz" and an empty line, and both still give two messages. "F" has
    // no line end and still completes message 2.
    ASSERT_TRUE(ReadTranslationFile());
    EXPECT_EQ(gMsgCount, 2);
    EXPECT_EQ(gMessages[1].English, "A");
    EXPECT_EQ(gMessages[2].English, "D");
    EXPECT_EQ(gMessages[2].Comment, "F");
    EXPECT_TRUE(ui.boxes.empty());
}

// 1800 is the most a read takes. A file with 1801 messages fails with one box, the count stays at
// the 1800 loaded, and the index keeps its 1800.
TEST_F(TranslationFile, EighteenHundredMessagesReadWholeAndEighteenHundredOneFailAtTheLast) {
    put(file(1800, 1800));
    ASSERT_TRUE(ReadTranslationFile());
    EXPECT_EQ(gMsgCount, 1800);
    EXPECT_EQ(gMessages[1800].Other, "O1800");

    put(file(1801, 1801));
    gMsgIndex = 1800;
    EXPECT_FALSE(ReadTranslationFile());
    EXPECT_EQ(gMsgCount, 1800);
    EXPECT_EQ(gMsgIndex, 1800);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Language file may be old, check with Norvane.");
    EXPECT_EQ(ui.boxes[0].title, "Read error");
    EXPECT_EQ(ui.boxes[0].style, vbInformation);
}

// The cases show the index rule. It stays when within 1 to the count (3 with 5 loaded) and drops
// to the count when beyond it (8 becomes 5). It rises from 0 to 1 when messages loaded, and is 0
// when none did.
TEST_F(TranslationFile, FailedReadsKeepOnlyTheCompleteMessages) {
    const std::string old = "Language file may be old, check with Norvane.";
    const std::string error = "Error Reading file";
    struct Case {
        const char* what;
        std::string bytes;  // "" : no file at all
        int16_t indexBefore;
        const std::string& message;
        int16_t count, index;
    } cases[] = {
        {"10 announced, 5 held", file(10, 5), 3, old, 5, 3},
        {"10 announced, 5 held, index beyond", file(10, 5), 8, old, 5, 5},
        {"10 announced, 9 held", file(10, 9), 0, error, 9, 1},
        {"missing file", "", 4, error, 0, 0},
        {"empty file", "-", 4, error, 0, 0},
        {"count line only", " 3 \r\n", 2, error, 0, 0},
        {"count beyond 16 bits", " 40000 \r\n", 2, error, 0, 0},
        {"message 1 cut short", " 3 \r\nMessage# 1\r\nE1\r\n", 2, error, 0, 0},
        {"message 2 cut short", file(3, 1) + "Message# 2\r\nE2\r\n", 2, old, 1, 1},
        {"last message cut short", file(3, 2) + "Message# 3\r\nE3\r\nO3", 2, error, 2, 2},
    };
    for (const Case& c : cases) {
        // Twelve records are filled before each case, more than any case loads completely. Record
        // 12 then shows that a failed read leaves records past the loaded ones as they were.
        fillTable(12);
        gMsgIndex = c.indexBefore;
        gTransChanged = true;
        ui.boxes.clear();
        // The file is removed first, so the "missing file" case runs with no file at all.
        QFile::remove(QString::fromStdString(gTransFile));
        // A case whose bytes are "-" writes a zero-byte file, since empty bytes mean no file is
        // written.
        if (!c.bytes.empty()) put(c.bytes == "-" ? std::string() : c.bytes);
        EXPECT_FALSE(ReadTranslationFile()) << c.what;
        EXPECT_EQ(gMsgCount, c.count) << c.what;
        EXPECT_EQ(gMsgIndex, c.index) << c.what;
        // In every case, a failed read leaves the changed flag set.
        EXPECT_TRUE(gTransChanged) << c.what;
        ASSERT_EQ(ui.boxes.size(), 1u) << c.what;
        EXPECT_EQ(ui.boxes[0].text, c.message) << c.what;
        // The complete messages are the file's; higher records keep their texts.
        if (c.count >= 1) { EXPECT_EQ(gMessages[1].English, "E1") << c.what; }
        EXPECT_EQ(gMessages[12].English, "E12") << c.what;
    }
}

// " 0 ", "-5" and "abc" as the count line each read successfully as an empty table: count 0, index
// 0, and no box.
TEST_F(TranslationFile, ZeroOrNegativeCountReadsAsEmptyTable) {
    for (const char* first : {" 0 ", "-5", "abc"}) {
        fillTable(4);
        gMsgIndex = 2;
        put(std::string(first) + "\r\n");
        EXPECT_TRUE(ReadTranslationFile()) << first;
        EXPECT_EQ(gMsgCount, 0) << first;
        EXPECT_EQ(gMsgIndex, 0) << first;
    }
    EXPECT_TRUE(ui.boxes.empty());
}

// The file is made read-only so the write cannot replace it. The old bytes stay whole and the
// changed flag stays set. The box text begins with the error line, a blank line and the file's
// path.
TEST_F(TranslationFile, FailedWriteSaysWhyAndLeavesTheOldFileWhole) {
    put("old content");
    ASSERT_EQ(::chmod(path("t.lt1").c_str(), 0444), 0);
    fillTable(2);
    gTransChanged = true;
    EXPECT_FALSE(WriteTranslationFile());
    EXPECT_TRUE(gTransChanged);
    EXPECT_EQ(get(), "old content");
    ASSERT_EQ(ui.boxes.size(), 1u);
    // rfind(..., 0) == 0 tests only that the text starts with this prefix, so anything may follow
    // the path.
    EXPECT_EQ(ui.boxes[0].text.rfind(" Error writing other fragment file\r\n\r\n" + path("t.lt1"), 0), 0u)
        << ui.boxes[0].text;
    EXPECT_EQ(ui.boxes[0].title, "Read error");
    EXPECT_EQ(ui.boxes[0].style, vbInformation);

    // A folder that does not exist.
    gTransFile = path("no/such/t.lt1");
    // A folder that does not exist also fails the write and shows a second box.
    EXPECT_FALSE(WriteTranslationFile());
    EXPECT_EQ(ui.boxes.size(), 2u);
}

// The existing file is given mode 0640; after the write, its permission bits (st_mode & 0777) are
// still 0640.
TEST_F(TranslationFile, WriteKeepsTheFileMode) {
    put("old");
    ASSERT_EQ(::chmod(path("t.lt1").c_str(), 0640), 0);
    fillTable(1);
    ASSERT_TRUE(WriteTranslationFile());
    struct stat st {};
    ASSERT_EQ(::stat(path("t.lt1").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// Model 2 gives lt2 and model 4 gives ltR. Models 1, 3 and 5 all give lt1 with the ZR1 filter.
TEST_F(TranslationFile, FileTypeFollowsTheModel) {
    struct Case {
        int16_t model;
        const char* ext;
        const char* filter;
    } cases[] = {{1, "lt1", "Translation ZR1 (*.lt1)"}, {2, "lt2", "Translation ZR2 (*.lt2)"},
                 {3, "lt1", "Translation ZR1 (*.lt1)"}, {4, "ltR", "Translation RQV (*.ltR)"},
                 {5, "lt1", "Translation ZR1 (*.lt1)"}};
    for (const Case& c : cases) {
        EXPECT_EQ(transFileType(c.model).defaultExt, c.ext) << c.model;
        EXPECT_EQ(transFileType(c.model).filter, c.filter) << c.model;
    }
}

} // namespace
