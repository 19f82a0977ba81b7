/*
 * Tests the plat profile functions on files in a fresh temporary folder. Reads match section and
 * key names without regard to ASCII case, trim blanks and quotes, and fall back to a default.
 * Writes change only the bytes they must. Each write starts from the file on disk; outside a
 * ProfileBatch it goes straight to the file, while inside one it is held, seen by reads of that
 * file under any of its names, and reaches disk only at commit. The checks look at the bytes on
 * disk, inodes, modes and the folder listing, so failed or interrupted writes are shown to leave
 * the old file and no stray file.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/profile.h"

namespace fs = std::filesystem;
using plat::GetPrivateProfileIntA;
using plat::GetPrivateProfileStringA;
using plat::GetPrivateProfileStringPadded;
using plat::ProfileBatch;
using plat::WritePrivateProfileStringA;

namespace {

// Each test gets its own temporary folder, removed with the fixture, so folderEntries can show
// that no extra file was left behind.
class Profile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Full path of a file in the test folder; t.ini is the file most tests use.
    std::string path(const std::string& name = "t.ini") const { return dir.path().toStdString() + "/" + name; }

    // Writes the bytes exactly as given and truncates any old content, so line breaks and NULs
    // reach the file unchanged.
    static void put(const std::string& file, const std::string& bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // Reads the whole file in binary so it can be compared byte for byte with the expected
    // content.
    static std::string get(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path().toStdString())) names.push_back(e.path().filename());
        return names;
    }
};

// Appends the break after every line, the last one included.
std::string joinLines(const std::vector<std::string>& lines, const std::string& eol) {
    std::string out;
    for (const auto& l : lines) out += l + eol;
    return out;
}

// One read: section, key, default, buffer size in bytes and the value expected back.
struct ReadCase {
    const char* section;
    const char* key;
    const char* def;
    size_t buf;
    std::string expected;
};

TEST_F(Profile, ReadsByTheProfileRulesWithEveryLineBreak) {
    // The lines hold a key before any section, quotes, duplicates, a line without '=', tabs, and a
    // second section "[ sys ]" with the same name as "[Sys]" once trimmed.
    const std::vector<std::string> lines = {
        "; leading comment", "Orphan=1",      "[Sys]",        "Port = 3 ",   "Name=\"  quoted  \"",
        "Single='x'",        "Half=\"abc",    "Empty=",       "Dup=first",   "Dup=second",
        "NoEquals",          "\tTabbed\t=\tv\t", "",          "[ sys ]",     "Later=yes",
        "Port=9",            "[Other]",       "  Spaced  =  a b  ", "Mixed=\"a'",
    };
    // A buffer of n bytes gives at most n-1 characters: 4 turns "  quoted  " into "  q", and 1 or
    // 0 give nothing. A default loses its trailing blanks, so "dflt  " gives dflt and "  " gives
    // empty. Port reads 3, not the 9 in the later "[ sys ]".
    const ReadCase cases[] = {
        {"Sys", "Port", "d", 80, "3"},
        {"SYS", "PORT", "d", 80, "3"},
        {"Sys", "Name", "d", 80, "  quoted  "},
        {"Sys", "Single", "d", 80, "x"},
        {"Sys", "Half", "d", 80, "\"abc"},
        {"Sys", "Empty", "d", 80, ""},
        {"Sys", "NoEquals", "d", 80, "d"}, // a line without '=' is no key
        {"Sys", "Tabbed", "d", 80, "v"},
        {"Sys", "Dup", "d", 80, "first"},
        {"Sys", "Later", "d", 80, "d"},   // only the first section of a name counts
        {"Sys", "Orphan", "d", 80, "d"},
        {"Other", "Spaced", "d", 80, "a b"},
        {"Other", "Mixed", "d", 80, "\"a'"},
        {"Sys", "Missing", "dflt  ", 80, "dflt"},
        {"Sys", "Missing", "  ", 80, ""},
        {"Nowhere", "Port", "none", 80, "none"},
        {"Sys", "Name", "d", 4, "  q"},
        {"Sys", "Port", "d", 1, ""},
        {"Sys", "Missing", "default", 4, "def"},
        {"Sys", "Port", "d", 0, ""},
        {"Sys", "; leading comment", "d", 80, "d"},
    };
    // The same lines are written with CRLF, LF and CR breaks in turn, and every case must read the
    // same with each of them.
    for (const char* eol : {"\r\n", "\n", "\r"}) {
        put(path(), joinLines(lines, eol));
        for (const auto& c : cases)
            EXPECT_EQ(GetPrivateProfileStringA(c.section, c.key, c.def, c.buf, path()), c.expected)
                << c.section << "/" << c.key << " buf " << c.buf << " eol " << (eol[0] == '\r' ? eol[1] ? "CRLF" : "CR" : "LF");
    }
    // A missing file gives the default, trimmed of its trailing blanks like any other default.
    EXPECT_EQ(GetPrivateProfileStringA("Sys", "Port", "missing file  ", 80, path("none.ini")), "missing file");
}

TEST_F(Profile, ByteOrderMarkDoesNotHideTheFirstSection) {
    // The three leading bytes are a byte order mark; the header after them must still count as
    // starting the line.
    put(path(), "\xEF\xBB\xBF[S]\r\nA=1\r\n");
    EXPECT_EQ(GetPrivateProfileStringA("S", "A", "", 80, path()), "1");
}

TEST_F(Profile, PaddedFormIsValueNulThenBlanks) {
    put(path(), "[S]\r\nA=abc\r\nLong=0123456789\r\n");
    // The padded form fills exactly buf bytes: the value, a NUL, then blanks. A long value is cut
    // to buf-1 characters so the NUL still fits, so 0123456789 in 5 bytes gives 0123 and a NUL. A
    // missing key with an empty default gives a NUL and three blanks.
    EXPECT_EQ(GetPrivateProfileStringPadded("S", "A", "", 8, path()), std::string("abc\0    ", 8));
    EXPECT_EQ(GetPrivateProfileStringPadded("S", "B", "", 4, path()), std::string("\0   ", 4));
    EXPECT_EQ(GetPrivateProfileStringPadded("S", "Long", "", 5, path()), std::string("0123\0", 5));
    // A buffer of 0 bytes gives an empty string and no NUL.
    EXPECT_EQ(GetPrivateProfileStringPadded("S", "A", "", 0, path()), "");
}

TEST_F(Profile, IntReadsTheLeadingInteger) {
    // An empty value or an empty quoted one gives the default 5, but a quoted blank gives 0. Only
    // a lower-case 0x, 0o or 0b selects a base, so 0X1F stops at X and gives 0, and 007 stays
    // decimal. Overflow wraps modulo 2^32: 99999999999 minus 23 times 4294967296 is 1215752191,
    // 4294967295 gives -1, and 2147483648 gives INT_MIN.
    const std::pair<const char*, int> cases[] = {
        {"42", 42}, {"-12x", -12}, {"+8", 8}, {"", 5}, {"\"\"", 5}, {"\"  \"", 0}, {"\" \"", 0}, {"abc", 0},
        {"\"7\"", 7}, {"\" -3\"", -3}, {"\x01", 0},
        {"0x1F", 31}, {"0x1fz", 31}, {"-0x10", -16}, {"0o17", 15}, {"0b101", 5}, {"0b2", 0}, {"0X1F", 0},
        {"007", 7}, {"99999999999", 1215752191}, {"4294967295", -1}, {"2147483648", INT_MIN}, {"-2147483649", INT_MAX},
    };
    std::string file = "[S]\r\n";
    // Keys K0, K1 and so on, each with a blank before and after its value that the read must trim.
    for (size_t i = 0; i < std::size(cases); ++i) file += "K" + std::to_string(i) + "= " + cases[i].first + " \r\n";
    put(path(), file);
    // The section is asked for as "s" against the file's "[S]", so every read here also tests case
    // folding.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(GetPrivateProfileIntA("s", "K" + std::to_string(i), 5, path()), cases[i].second) << cases[i].first;
    EXPECT_EQ(GetPrivateProfileIntA("S", "Z", 5, path()), 5);
    EXPECT_EQ(GetPrivateProfileIntA("S", "A", -1, path("none.ini")), -1);
}

// What a hand-edited or foreign file, or a caller's spelling, gives.
TEST_F(Profile, HandEditedLinesAndCallersNamesReadAsOnWindows) {
    // The file has a header followed by a comment and a stray bracket, a "[B" line with no closing
    // bracket, and a line with no '='.
    put(path(), "[A] ; see [x]\r\nK=1\r\n[B\r\nL=2\r\n[C]\r\nBare\r\nM = 3\r\n");
    const ReadCase cases[] = {
        {"A] ; see [x", "K", "d", 80, "1"},  // a header runs to its last ']'
        {"A", "K", "d", 80, "d"},
        {"A] ; see [x", "L", "d", 80, "2"},  // "[B" is no header: its keys stay in the section before
        {"B", "L", "d", 80, "d"},
        {"C", "Bare", "d", 80, "d"},         // no '=': no key
        {" C\t", "  m ", "d", 80, "3"},       // blanks around the names passed do not count
        {"C", "none", "\"quoted\"", 80, "quoted"},
        {"C", "none", "'q'  ", 80, "q"},
        {"C", "none", "\"half", 80, "\"half"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPrivateProfileStringA(c.section, c.key, c.def, c.buf, path()), c.expected)
            << c.section << "/" << c.key;

    // A write trims the names too: it replaces the key instead of adding one that cannot be read.
    put(path(), "[Sec]\r\nk=1\r\n");
    // " Sec " and "k " trim to the existing names, so the file is left with a single k.
    ASSERT_TRUE(WritePrivateProfileStringA(" Sec ", "k ", "2", path()));
    EXPECT_EQ(get(path()), "[Sec]\r\nk=2\r\n");
    // A key that trims to empty, or that starts with '[' or ';' after trimming, is refused and the
    // file stays byte for byte the same.
    for (const char* key : {" [x", "\t;x", "  "}) {
        EXPECT_FALSE(WritePrivateProfileStringA("Sec", key, "1", path())) << key;
        EXPECT_EQ(get(path()), "[Sec]\r\nk=2\r\n");
    }
    // A key written where a bare name stands is added after it, and reads back.
    put(path(), "[C]\r\nBare\r\n");
    ASSERT_TRUE(WritePrivateProfileStringA("C", "Bare", "v", path()));
    EXPECT_EQ(get(path()), "[C]\r\nBare\r\nBare=v\r\n");
    EXPECT_EQ(GetPrivateProfileStringA("C", "Bare", "d", 80, path()), "v");
}

// One write: whether the file exists beforehand, its bytes before, the call's arguments, and its
// exact bytes afterwards.
struct WriteCase {
    const char* what;
    bool existing;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

TEST_F(Profile, WritesChangeOnlyWhatTheyMust) {
    // A replaced line keeps its leading blanks and the file's spelling of the key, but loses the
    // blanks around '=' and any trailing comment. A new key goes after the section's last key,
    // ahead of blank lines, and always gets a CRLF break whatever breaks the file uses. After a
    // last line that has no break, the break goes before the new line and none goes after it.
    const WriteCase cases[] = {
        {"replace keeps every other byte", true,
         "junk\r\n[S]\r\n  K = old ; x\r\nOther=1\n[T]\rK=2\r", "S", "k", "new",
         "junk\r\n[S]\r\n  K=new\r\nOther=1\n[T]\rK=2\r"},
        {"replace keeps the file's spelling", true, "[Sec]\r\nKey=1\r\n", "SEC", "KEY", "2", "[Sec]\r\nKey=2\r\n"},
        {"replace first of duplicates", true, "[S]\r\nA=1\r\nA=2\r\n", "S", "A", "3", "[S]\r\nA=3\r\nA=2\r\n"},
        {"replace last line without break", true, "[S]\nA=1", "S", "A", "22", "[S]\nA=22"},
        {"new key after the last key, not blank lines", true, "[S]\r\nA=1\r\n\r\n\r\n[T]\r\nB=2\r\n", "S", "C", "3",
         "[S]\r\nA=1\r\nC=3\r\n\r\n\r\n[T]\r\nB=2\r\n"},
        {"new key in an LF file", true, "[S]\nA=1\n\n[T]\n", "S", "C", "3", "[S]\nA=1\nC=3\r\n\n[T]\n"},
        {"new key in a CR file", true, "[S]\rA=1\r[T]\r", "S", "C", "3", "[S]\rA=1\rC=3\r\n[T]\r"},
        {"new key after a last line without break", true, "[S]\nA=1", "S", "C", "3", "[S]\nA=1\r\nC=3"},
        {"new key in an empty section", true, "[S]\r\n\r\n[T]\r\n", "S", "C", "3", "[S]\r\nC=3\r\n\r\n[T]\r\n"},
        {"new key in a header-only last line", true, "[S]", "S", "C", "3", "[S]\r\nC=3"},
        {"new key goes into the first of duplicate sections", true, "[S]\r\nA=1\r\n[T]\r\n[s]\r\nB=1\r\n", "S", "B", "2",
         "[S]\r\nA=1\r\nB=2\r\n[T]\r\n[s]\r\nB=1\r\n"},
        {"new section at the end", true, "[S]\r\nA=1\r\n", "T", "B", "2", "[S]\r\nA=1\r\n[T]\r\nB=2\r\n"},
        {"new section after a last line without break", true, "[S]\r\nA=1", "T", "B", "2", "[S]\r\nA=1\r\n[T]\r\nB=2\r\n"},
        {"new section in an empty file", true, "", "T", "B", "2", "[T]\r\nB=2\r\n"},
        {"missing file created", false, "", "Setup Diskette Version", "Major", "05", "[Setup Diskette Version]\r\nMajor=05\r\n"},
        {"empty value", true, "[S]\r\nA=1\r\n", "S", "A", "", "[S]\r\nA=\r\n"},
    };
    for (const auto& c : cases) {
        std::string file = path("w.ini");
        fs::remove(file);
        if (c.existing) put(file, c.before);
        std::string err = "stale";
        // err starts as "stale" so the test can see a successful write clear it.
        EXPECT_TRUE(WritePrivateProfileStringA(c.section, c.key, c.value, file, &err)) << c.what << ": " << err;
        EXPECT_EQ(err, "") << c.what;
        EXPECT_EQ(get(file), c.after) << c.what;
        // Every written value reads back, the empty one included.
        EXPECT_EQ(GetPrivateProfileStringA(c.section, c.key, "?", 80, file), c.value) << c.what;
    }
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"w.ini"}); // no temporary file left
}

TEST_F(Profile, QuotedValueKeepsItsBlanks) {
    // The value is stored with its quotes; the read strips them, keeps the blanks inside, and
    // matches both names in lower case.
    ASSERT_TRUE(WritePrivateProfileStringA("OEMINFO", "OEM_SIGNON_LINE_1", "\"  FLOW INSTRUMENT   \"", path()));
    EXPECT_EQ(GetPrivateProfileStringA("oeminfo", "oem_signon_line_1", "", 128, path()), "  FLOW INSTRUMENT   ");
}

TEST_F(Profile, RefusesLineBreaksAndNulAndBadNames) {
    const std::string before = "[S]\r\nA=1\r\n";
    struct Bad {
        std::string section, key, value;
    };
    // Refused: CR, LF or NUL in the value, a line break in either name, an empty name, ']' in the
    // section, '=' in the key, and a key beginning with '['. Each refusal names the file in err
    // and leaves its bytes unchanged.
    const Bad cases[] = {
        {"S", "A", "x\r\ny"}, {"S", "A", "x\ny"},   {"S", "A", "x\ry"},  {"S", "A", std::string("x\0y", 3)},
        {"S", "A\n", "1"},    {"S\r", "A", "1"},    {"", "A", "1"},      {"S", "", "1"},
        {"S]x", "A", "1"},    {"S", "A=B", "1"},    {"S", "[T]", "1"},
    };
    for (const auto& c : cases) {
        put(path(), before);
        std::string err;
        EXPECT_FALSE(WritePrivateProfileStringA(c.section, c.key, c.value, path(), &err)) << c.key << "/" << c.value;
        EXPECT_NE(err.find(path()), std::string::npos) << err;
        EXPECT_EQ(get(path()), before);
    }
    // A refused write to a file that does not exist creates nothing.
    EXPECT_FALSE(WritePrivateProfileStringA("S", "A", "x\ny", path("new.ini")));
    EXPECT_FALSE(fs::exists(path("new.ini")));
}

TEST_F(Profile, ReadOnlyFileOrFolderFailsAndLeavesTheFileIntact) {
    const std::string before = "[S]\r\nA=1\r\n";
    put(path(), before);
    ::chmod(path().c_str(), 0444);
    std::string err;
    // With mode 0444 the write fails, and err names the path and says read-only.
    EXPECT_FALSE(WritePrivateProfileStringA("S", "A", "2", path(), &err));
    EXPECT_NE(err.find(path()), std::string::npos) << err;
    EXPECT_NE(err.find("read-only"), std::string::npos) << err;
    EXPECT_EQ(get(path()), before);
    // Unchanged values fail too: the file cannot be written.
    EXPECT_FALSE(WritePrivateProfileStringA("S", "A", "1", path()));

    ::chmod(path().c_str(), 0644);
    // Once the folder is 0555 no new file can be made in it; err names the new file and mentions
    // the folder.
    const std::string folder = dir.path().toStdString();
    ::chmod(folder.c_str(), 0555);
    err.clear();
    // A read-only folder takes no new file.
    EXPECT_FALSE(WritePrivateProfileStringA("S", "A", "2", path("new.ini"), &err));
    EXPECT_NE(err.find("new.ini"), std::string::npos) << err;
    EXPECT_NE(err.find("folder"), std::string::npos) << err;
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(get(path()), before);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"t.ini"});

    err.clear();
    // A path through folders that do not exist fails, and err names the file.
    EXPECT_FALSE(WritePrivateProfileStringA("S", "A", "2", folder + "/no/such/dir/x.ini", &err));
    EXPECT_NE(err.find("x.ini"), std::string::npos);
}

// Inode of the file, or 0 if stat fails. The same inode shows the file was rewritten in place; a
// new one shows it was replaced.
ino_t inodeOf(const std::string& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST_F(Profile, BatchWritesTheSameBytesOnceAndReadsSeeThemFirst) {
    // Starts with junk before any section, a spaced key, a blank line, mixed line breaks, and a
    // duplicate section [s] with its own K.
    const std::string start = "junk\r\n[S]\r\n  K = old\r\nA=1\r\n\r\n[T]\nB=2\n[s]\r\nK=dup\r\n";
    struct Write {
        const char *section, *key, *value;
        bool ok;
    };
    // The sixth write has a line break in its value and must fail inside a batch just as it does
    // outside one.
    const Write writes[] = {
        {"s", "k", "new", true},          {"S", "C", "3", true},        {"T", "B", "2", true},
        {"U", "Fresh", "\"q\"", true},    {"U", "Next", "", true},      {"S", "A", "x\r\ny", false},
        {"T", "Later", "4", true},        {"S", "K", "newer", true},
    };
    // Runs every write and checks that err is empty exactly when the write succeeds.
    auto runAll = [&](const std::string& file) {
        for (const auto& w : writes) {
            std::string err = "stale";
            EXPECT_EQ(WritePrivateProfileStringA(w.section, w.key, w.value, file, &err), w.ok) << w.key;
            EXPECT_EQ(err.empty(), w.ok) << err;
        }
    };
    // Runs once on existing files and once on files that do not exist yet, which the batch must
    // create at commit.
    for (bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "existing file" : "new file");
        const std::string single = path("single.ini"), batched = path("batched.ini");
        fs::remove(single);
        fs::remove(batched);
        if (exists) {
            put(single, start);
            put(batched, start);
            ::chmod(batched.c_str(), 0640);
        }
        // single gets the same writes one at a time; its bytes are the reference the batched file
        // must match.
        runAll(single);

        // The inode changes at commit, so the batch replaces the file instead of writing it in
        // place, and the 0640 mode set above must carry over.
        const ino_t before = inodeOf(batched);
        {
            ProfileBatch batch(batched);
            runAll(batched);
            // Reads see the pending content; the disk has not been touched.
            EXPECT_EQ(GetPrivateProfileStringA("s", "K", "", 80, batched), "newer");
            EXPECT_EQ(GetPrivateProfileStringA("U", "Fresh", "", 80, batched), "q");
            EXPECT_EQ(GetPrivateProfileIntA("T", "Later", 0, batched), 4);
            EXPECT_EQ(inodeOf(batched), before);
            EXPECT_EQ(fs::exists(batched), exists);
            std::string err = "stale";
            ASSERT_TRUE(batch.commit(&err)) << err;
            EXPECT_EQ(err, "");
            // Ended: a later write goes straight to the file, the commit again does nothing.
            EXPECT_TRUE(batch.commit());
        }
        EXPECT_EQ(get(batched), get(single));
        EXPECT_NE(inodeOf(batched), before);
        struct stat st {};
        ::stat(batched.c_str(), &st);
        if (exists) {
            EXPECT_EQ(st.st_mode & 07777, 0640u);
        }
        // The later write to K wins, and K=dup in the duplicate [s] section is never what a read
        // returns.
        EXPECT_EQ(GetPrivateProfileStringA("S", "K", "", 80, batched), "newer");
    }
    EXPECT_EQ(folderEntries().size(), 2u); // no temporary file left
}

// A batch dropped without commit throws its writes away, both for an existing file and for one it
// would have created.
TEST_F(Profile, BatchEndedWithoutCommitLeavesTheFileAsItWas) {
    const std::string before = "[S]\r\nA=1\r\n";
    put(path(), before);
    const ino_t inode = inodeOf(path());
    {
        ProfileBatch batch(path());
        // new.ini does not exist, and the write held by this batch must not create it.
        ProfileBatch fresh(path("new.ini"));
        ASSERT_TRUE(WritePrivateProfileStringA("S", "A", "2", path()));
        ASSERT_TRUE(WritePrivateProfileStringA("S", "A", "2", path("new.ini")));
        EXPECT_EQ(GetPrivateProfileStringA("S", "A", "", 80, path()), "2");
    }
    EXPECT_EQ(GetPrivateProfileStringA("S", "A", "", 80, path()), "1");
    EXPECT_EQ(get(path()), before);
    EXPECT_EQ(inodeOf(path()), inode);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"t.ini"});

    // One batch per file: the second is refused and cannot report a write as done.
    ProfileBatch first(path());
    ProfileBatch second(path());
    // The write goes to the first batch; the second has nothing it may commit, and its commit
    // fails saying "already".
    ASSERT_TRUE(WritePrivateProfileStringA("S", "A", "3", path()));
    std::string err;
    EXPECT_FALSE(second.commit(&err));
    EXPECT_NE(err.find("already"), std::string::npos) << err;
    EXPECT_EQ(get(path()), before);
    EXPECT_TRUE(first.commit());
    EXPECT_EQ(get(path()), "[S]\r\nA=3\r\n");
}

TEST_F(Profile, BatchOnAnUnwritableFileFailsEarlyAndAtCommitLeavingTheFileIntact) {
    const std::string before = "[S]\r\nA=1\r\n";
    const std::string folder = dir.path().toStdString();
    // atOpen runs before the batch opens and afterWrites between the writes and the commit; reason
    // is a word err must contain.
    struct Case {
        const char* what;
        std::function<void()> atOpen, afterWrites;
        const char* reason;
        bool failsEarly;  // known when the batch opens
    };
    const Case cases[] = {
        {"read-only file", [&] { ::chmod(path().c_str(), 0444); }, nullptr, "read-only", true},
        {"file made read-only meanwhile", nullptr, [&] { ::chmod(path().c_str(), 0444); }, "read-only", false},
        // The disk fills up while the new content is written.
        {"disk full", nullptr,
         [] {
             // A 4-byte file size limit makes writing the new content fail at commit, and err must
             // say too large.
             const rlimit small{4, RLIM_INFINITY};
             ::setrlimit(RLIMIT_FSIZE, &small);
         },
         "too large", false},
    };
    rlimit unlimited{};
    ::getrlimit(RLIMIT_FSIZE, &unlimited);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put(path(), before);
        if (c.atOpen) c.atOpen();
        std::string err;
        {
            ProfileBatch batch(path());
            // A read-only file fails the first write at once; in the other cases the write is held
            // and the failure comes at commit.
            EXPECT_EQ(WritePrivateProfileStringA("S", "A", "2", path(), &err), !c.failsEarly);
            if (c.failsEarly) {
                EXPECT_NE(err.find(c.reason), std::string::npos) << err;
                EXPECT_FALSE(WritePrivateProfileStringA("S", "A", "1", path())); // unchanged values too
                // After the refused writes, reads still give the old value.
                EXPECT_EQ(GetPrivateProfileStringA("S", "A", "", 80, path()), "1");
            }
            if (c.afterWrites) c.afterWrites();
            err.clear();
            EXPECT_FALSE(batch.commit(&err));
        }
        ::setrlimit(RLIMIT_FSIZE, &unlimited);
        ::chmod(folder.c_str(), 0755);
        ::chmod(path().c_str(), 0644);
        // After each failure err names the file and the reason, the old bytes remain, and no extra
        // file is left in the folder.
        EXPECT_NE(err.find(path()), std::string::npos) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        EXPECT_EQ(get(path()), before);
        EXPECT_EQ(GetPrivateProfileStringA("S", "A", "", 80, path()), "1");
        EXPECT_EQ(folderEntries(), std::vector<std::string>{"t.ini"});
    }

    std::string err;
    // A batch can be opened on a path that cannot be reached; the write then reports "cannot be
    // reached" and the commit fails.
    ProfileBatch nowhere(folder + "/no/such/dir/x.ini");
    EXPECT_FALSE(WritePrivateProfileStringA("S", "A", "2", folder + "/no/such/dir/x.ini", &err));
    EXPECT_NE(err.find("cannot be reached"), std::string::npos) << err;
    EXPECT_FALSE(nowhere.commit());
}

// A writable file in a folder that takes no new file (a read-only share) is
// written in place, single writes and batches alike; a file that is not there
// cannot be made.
TEST_F(Profile, WritableFileInAReadOnlyFolderIsWrittenInPlace) {
    // The folder is later made 0555, so no new file can be created beside t.ini.
    const std::string folder = dir.path().toStdString();
    // The 3000-byte value makes the rewrite much shorter, which checks that the file is cut to its
    // new length and no old bytes are left at the end.
    const std::string big(3000, 'x');
    put(path(), "[S]\r\nA=" + big + "\r\nB=2\r\n");
    ::chmod(path().c_str(), 0640);
    // At the end the inode and the 0640 mode are unchanged, showing that every write, batched or
    // not, went into the existing file.
    const ino_t inode = inodeOf(path());
    ::chmod(folder.c_str(), 0555);
    std::string err = "stale";
    EXPECT_TRUE(WritePrivateProfileStringA("S", "A", "short", path(), &err)) << err;
    EXPECT_EQ(err, "");
    EXPECT_EQ(get(path()), "[S]\r\nA=short\r\nB=2\r\n"); // cut to its new length
    {
        ProfileBatch batch(path());
        ASSERT_TRUE(WritePrivateProfileStringA("S", "B", "3", path()));
        ASSERT_TRUE(WritePrivateProfileStringA("T", "C", "4", path()));
        // Writes held by the batch have not reached the disk before commit, even for a file
        // written in place.
        EXPECT_EQ(get(path()), "[S]\r\nA=short\r\nB=2\r\n");
        ASSERT_TRUE(batch.commit(&err)) << err;
    }
    EXPECT_EQ(get(path()), "[S]\r\nA=short\r\nB=3\r\n[T]\r\nC=4\r\n");
    EXPECT_EQ(GetPrivateProfileStringA("T", "C", "", 80, path()), "4");
    {
        // The folder became read-only while the batch was open.
        ::chmod(folder.c_str(), 0755);
        ProfileBatch batch(path());
        ::chmod(folder.c_str(), 0555);
        ASSERT_TRUE(WritePrivateProfileStringA("S", "A", "again", path()));
        ASSERT_TRUE(batch.commit(&err)) << err;
    }
    EXPECT_EQ(GetPrivateProfileStringA("S", "A", "", 80, path()), "again");
    // No new file can be made while the folder is read-only.
    EXPECT_FALSE(WritePrivateProfileStringA("S", "A", "1", path("new.ini")));
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(inodeOf(path()), inode);
    struct stat st {};
    ::stat(path().c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"t.ini"});
}

// Written in place, the old bytes go from the first one on: a disk that fills
// up before the new content is all there must cost nothing of the old file.
TEST_F(Profile, AFullDiskLeavesAFileWrittenInPlaceUntouched) {
    const std::string folder = dir.path().toStdString();
    // The old file is 109 bytes and the new one would be 309, so a 200-byte limit lets the old
    // content fit but not the new.
    const std::string before = "[S]\r\nA=" + std::string(100, 'o') + "\r\n";
    const std::string longer(300, 'n');
    // One single write and one batched write; both write in place because the folder is made
    // read-only.
    const std::function<bool(std::string*)> writes[] = {
        [&](std::string* err) { return WritePrivateProfileStringA("S", "A", longer, path(), err); },
        [&](std::string* err) {
            ProfileBatch batch(path());
            return WritePrivateProfileStringA("S", "A", longer, path(), err) && batch.commit(err);
        },
    };
    rlimit unlimited{};
    ::getrlimit(RLIMIT_FSIZE, &unlimited);
    for (const auto& write : writes) {
        put(path(), before);
        ::chmod(folder.c_str(), 0555);
        const rlimit small{200, unlimited.rlim_max};  // room for the old file, not the new one
        ::setrlimit(RLIMIT_FSIZE, &small);
        std::string err;
        // Each write must fail, with err naming the file, the file size limit and that the file
        // was left as it was, and the old bytes must remain.
        const bool written = write(&err);
        ::setrlimit(RLIMIT_FSIZE, &unlimited);
        ::chmod(folder.c_str(), 0755);
        EXPECT_FALSE(written);
        EXPECT_NE(err.find(path()), std::string::npos) << err;
        // The size limit stands in for the full disk: both fail the reservation.
        EXPECT_NE(err.find("file size limit"), std::string::npos) << err;
        EXPECT_NE(err.find("the file was left as it was."), std::string::npos) << err;
        EXPECT_EQ(get(path()), before);
    }
}

// A write that succeeds clears away the temporary files that interrupted
// writes of the same file left beside it, and nothing else.
TEST_F(Profile, ASuccessfulWriteRemovesWhatInterruptedWritesOfTheFileLeft) {
    // A write cut off by the end of its process, half way through the new content.
    const auto interruptedWrite = [](const std::string& file) {
        // The child restores the default action for SIGXFSZ and sets a 64-byte file size limit, so
        // writing the 500-byte value kills it part way through and leaves its temporary file. The
        // lambda reports whether the child died from that signal.
        const pid_t pid = ::fork();
        if (pid == 0) {
            std::signal(SIGXFSZ, SIG_DFL);
            const rlimit small{64, 64};
            ::setrlimit(RLIMIT_FSIZE, &small);
            WritePrivateProfileStringA("S", "A", std::string(500, 'x'), file);
            ::_exit(0);  // not reached: the write beyond the limit ends the process
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
    };
    put(path(), "[S]\r\nA=1\r\n");
    put(path("other.ini"), "[S]\r\nA=1\r\n");
    // The person's own files, named much like them.
    put(path(".t.ini.backup"), "mine");
    put(path("t.ini.bak"), "mine");
    // Files present before the interrupted writes, among them .t.ini.backup and t.ini.bak, which
    // must survive every cleanup.
    const auto ours = folderEntries();
    ASSERT_TRUE(interruptedWrite(path()));
    ASSERT_TRUE(interruptedWrite(path()));
    ASSERT_TRUE(interruptedWrite(path("other.ini")));
    // Three new files: two from writes of t.ini and one from other.ini, told apart by whether the
    // name contains "other".
    std::vector<std::string> left;
    for (const auto& name : folderEntries())
        if (std::find(ours.begin(), ours.end(), name) == ours.end()) left.push_back(name);
    ASSERT_EQ(left.size(), 3u);
    std::vector<std::string> leftOfT, leftOfOther;
    for (const auto& name : left) (name.find("other") == std::string::npos ? leftOfT : leftOfOther).push_back(name);
    ASSERT_EQ(leftOfT.size(), 2u);

    // One of them is still being written by a save that is alive: it stays.
    const int busy = ::open(path(leftOfT[0]).c_str(), O_RDONLY);
    ASSERT_GE(busy, 0);
    // An exclusive flock on one leftover marks it as belonging to a save that is still running, so
    // cleanup must leave it alone.
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);
    // This write removes only the unlocked leftover of t.ini; the leftover of other.ini stays
    // because it belongs to another file.
    ASSERT_TRUE(WritePrivateProfileStringA("S", "A", "2", path()));
    auto expected = ours;
    expected.push_back(leftOfT[0]);
    expected.push_back(leftOfOther[0]);
    auto now = folderEntries();
    std::sort(now.begin(), now.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(now, expected);
    ::close(busy);

    // Once the lock is released, the next write removes the remaining leftover.
    ASSERT_TRUE(WritePrivateProfileStringA("S", "A", "3", path()));
    expected.erase(std::find(expected.begin(), expected.end(), leftOfT[0]));
    now = folderEntries();
    std::sort(now.begin(), now.end());
    EXPECT_EQ(now, expected);
    EXPECT_EQ(get(path(".t.ini.backup")), "mine");
    EXPECT_EQ(GetPrivateProfileStringA("S", "A", "", 80, path()), "3");

    // A save that writes what the file already holds succeeds too, and clears them as well.
    const std::function<bool()> sameAgain[] = {
        [&] { return WritePrivateProfileStringA("S", "A", "3", path()); },
        [&] {
            ProfileBatch batch(path());
            return WritePrivateProfileStringA("S", "A", "3", path()) && batch.commit();
        },
    };
    // Each round adds one leftover, and a save of unchanged content, single or batched, must still
    // remove it.
    for (const auto& save : sameAgain) {
        ASSERT_TRUE(interruptedWrite(path()));
        ASSERT_EQ(folderEntries().size(), expected.size() + 1);
        ASSERT_TRUE(save());
        now = folderEntries();
        std::sort(now.begin(), now.end());
        EXPECT_EQ(now, expected);
        EXPECT_EQ(get(path()), "[S]\r\nA=3\r\n");
    }
}

// A rewrite keeps the permission bits 0640, and a write through a symlink changes the target while
// the link stays a link.
TEST_F(Profile, WriteKeepsTheFileModeAndLinks) {
    put(path(), "[S]\r\nA=1\r\n");
    ::chmod(path().c_str(), 0640);
    ASSERT_TRUE(WritePrivateProfileStringA("S", "A", "2", path()));
    struct stat st {};
    ASSERT_EQ(::stat(path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    fs::create_symlink(path(), path("link.ini"));
    ASSERT_TRUE(WritePrivateProfileStringA("S", "A", "3", path("link.ini")));
    EXPECT_TRUE(fs::is_symlink(path("link.ini")));
    EXPECT_EQ(get(path()), "[S]\r\nA=3\r\n");
}

// A batch is found by the name it was opened with and through any link to its file.
TEST_F(Profile, BatchTakesWritesByItsNameAndThroughLinks) {
    // The batch is opened once by the real name and once by the link, and writes through either
    // name go into it.
    put(path(), "[S]\r\nA=1\r\n");
    fs::create_symlink(path(), path("link.ini"));
    for (const std::string& opened : {path(), path("link.ini")}) {
        put(path(), "[S]\r\nA=1\r\n");
        ProfileBatch batch(opened);
        ASSERT_TRUE(WritePrivateProfileStringA("S", "A", "2", path()));
        ASSERT_TRUE(WritePrivateProfileStringA("S", "B", "3", path("link.ini")));
        EXPECT_EQ(get(path()), "[S]\r\nA=1\r\n") << opened; // nothing reached the file yet
        EXPECT_EQ(GetPrivateProfileStringA("S", "B", "d", 80, path("link.ini")), "3") << opened;
        EXPECT_EQ(GetPrivateProfileStringA("S", "A", "d", 80, path()), "2") << opened;
        ASSERT_TRUE(batch.commit()) << opened;
        EXPECT_EQ(get(path()), "[S]\r\nA=2\r\nB=3\r\n") << opened;
        EXPECT_TRUE(fs::is_symlink(path("link.ini"))) << opened;
    }
}

// Names match without regard to ASCII case at any length, and only letters fold.
TEST_F(Profile, NamesMatchWithoutRegardToCaseOnlyForLetters) {
    // The file has a key '@', a "[=x" line with no closing bracket, a header [Z[] whose name runs
    // to its last ']' and so is "Z[", and a key of one byte above ASCII.
    put(path(), "[Linearization Table B]\r\nPointNumber17X=1\r\n@=2\r\n[=x\r\n[Z[]\r\nk=3\r\n\xC4=4\r\n");
    const ReadCase cases[] = {
        {"LINEARIZATION TABLE b", "pointnumber17x", "d", 80, "1"},
        {"linearization table B", "POINTNUMBER17X", "d", 80, "1"},
        {"Linearization Table B", "PointNumber17", "d", 80, "d"},
        {"Linearization Table B", "`", "d", 80, "d"},  // '@' and '`' differ by the case bit only
        {"Linearization Table B", "@", "d", 80, "2"},
        {"z[", "K", "d", 80, "3"},
        {"Z{", "k", "d", 80, "d"},                   // '[' and '{' likewise
        {"Z[", "\xE4", "d", 80, "d"},                // beyond ASCII nothing folds
        {"Z[", "\xC4", "d", 80, "4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPrivateProfileStringA(c.section, c.key, c.def, c.buf, path()), c.expected)
            << c.section << "/" << c.key;
    // The write matches the names in another case, keeps the file's spelling, and leaves every
    // other byte as it was.
    ASSERT_TRUE(WritePrivateProfileStringA("LINEARIZATION TABLE B", "POINTNUMBER17X", "5", path()));
    EXPECT_EQ(get(path()), "[Linearization Table B]\r\nPointNumber17X=5\r\n@=2\r\n[=x\r\n[Z[]\r\nk=3\r\n\xC4=4\r\n");
}

// Each change on disk must be seen: one of the same size made within the same second, an overwrite
// right after our own write, a replacement by rename, and a removal.
TEST_F(Profile, NeverServesStaleDataAfterAChangeOnDisk) {
    put(path(), "[S]\r\nA=1\r\n");
    EXPECT_EQ(GetPrivateProfileStringA("S", "A", "", 80, path()), "1");
    put(path(), "[S]\r\nA=2\r\n"); // same size, same second
    EXPECT_EQ(GetPrivateProfileStringA("S", "A", "", 80, path()), "2");
    ASSERT_TRUE(WritePrivateProfileStringA("S", "B", "x", path()));
    put(path(), "[S]\r\nA=4\r\nB=y\r\n"); // overwritten right after our own write
    EXPECT_EQ(GetPrivateProfileStringA("S", "B", "", 80, path()), "y");
    put(path("other.ini"), "[S]\r\nA=5\r\n");
    fs::rename(path("other.ini"), path());
    EXPECT_EQ(GetPrivateProfileStringA("S", "A", "", 80, path()), "5");
    // A write starts from what is on disk now, not from what was read before.
    put(path(), "[S]\r\nA=6\r\nC=7\r\n");
    ASSERT_TRUE(WritePrivateProfileStringA("S", "A", "8", path()));
    EXPECT_EQ(get(path()), "[S]\r\nA=8\r\nC=7\r\n");
    fs::remove(path());
    EXPECT_EQ(GetPrivateProfileStringA("S", "A", "gone", 80, path()), "gone");
}

// A file read a moment ago, whose second read takes what the first one found,
// is read anew after any change to it: through any of its names, and even when
// the change keeps its size and modification time.
TEST_F(Profile, ReadsAJustReadFileAnewAfterAnyChange) {
    // other is made afresh as a hard link in each case, so both names reach the same inode.
    const std::string other = path("sub/other.ini"); // a second name of the same file
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"rewritten in place", [&] { put(path(), "[S]\r\nA=2\r\n"); }},
        {"rewritten, its time put back",
         [&] {
             // utimensat restores the old access and modification times, so only the content
             // differs.
             struct stat st {};
             ::stat(path().c_str(), &st);
             put(path(), "[S]\r\nA=2\r\n");
             const timespec times[2] = {st.st_atim, st.st_mtim};
             ::utimensat(AT_FDCWD, path().c_str(), times, 0);
         }},
        {"replaced by a rename",
         [&] {
             put(path("new.ini"), "[S]\r\nA=2\r\n");
             fs::rename(path("new.ini"), path());
         }},
        {"written through its other name after that name's read found nothing",
         [&] {
             // Renaming sub makes other's path vanish for that read; the hard link then lies at
             // gone/other.ini, so writing it changes what path() holds.
             fs::rename(path("sub"), path("gone"));
             EXPECT_EQ(GetPrivateProfileStringA("S", "A", "none", 80, other), "none");
             put(path("gone/other.ini"), "[S]\r\nA=2\r\n");
         }},
    };
    for (const auto& c : cases) {
        fs::remove_all(path("gone"));
        fs::create_directory(path("sub"));
        put(path(), "[S]\r\nA=1\r\n");
        fs::remove(other);
        fs::create_hard_link(path(), other);
        // Reads alternate between the two names before the change, so the read under one name can
        // reuse what the other found.
        for (const std::string& name : {path(), other, path(), other})
            ASSERT_EQ(GetPrivateProfileStringA("S", "A", "", 80, name), "1") << c.what;
        c.change();
        EXPECT_EQ(GetPrivateProfileStringA("S", "A", "", 80, path()), "2") << c.what;
    }
}

// A run of reads says when the file is there but cannot be read, where each
// read alone can only give the default.
TEST_F(Profile, ReadScopeSaysWhyAFileCannotBeRead) {
    // ProfileReadScope gives a reason when a file cannot be read: the name is a folder, or the
    // file opens but every read fails. A missing file gives no reason.
    fs::create_directory(path("folder.ini"));
    const struct {
        std::string file;
        const char* why; // "" readable or missing
    } cases[] = {
        {path("folder.ini"), "folder"},
        {"/proc/self/mem", "error"}, // opens, then every read fails
        {path("none.ini"), ""},
    };
    for (const auto& c : cases) {
        plat::ProfileReadScope scope(c.file);
        if (*c.why) {
            EXPECT_NE(scope.error().find(c.why), std::string::npos) << c.file << ": " << scope.error();
        } else {
            EXPECT_EQ(scope.error(), "") << c.file;
        }
        // Single reads still give only the default in all three cases.
        EXPECT_EQ(GetPrivateProfileStringA("S", "A", "dflt", 80, c.file), "dflt");
    }

    // Where the file holds its first NUL byte (none in a file these functions wrote).
    put(path("torn.ini"), std::string("[S]\rA=1\nB=2\0\0", 13));
    {
        plat::ProfileReadScope torn(path("torn.ini"));
        EXPECT_EQ(torn.nul().line, 3u);
        EXPECT_EQ(torn.nul().byte, 12u);
        EXPECT_EQ(torn.nul().size, 13u);
    }

    // Reads inside a scope see the writes made through these functions.
    put(path(), "[S]\r\nA=1\r\n");
    // Scopes can nest, and reads inside an open scope or batch see the writes made through these
    // functions.
    plat::ProfileReadScope outer(path());
    EXPECT_EQ(outer.nul().line, 0u);
    {
        plat::ProfileReadScope inner(path());
        EXPECT_EQ(GetPrivateProfileStringA("S", "A", "", 80, path()), "1");
        ASSERT_TRUE(WritePrivateProfileStringA("S", "A", "2", path()));
        EXPECT_EQ(GetPrivateProfileStringA("S", "A", "", 80, path()), "2");
    }
    {
        ProfileBatch batch(path());
        ASSERT_TRUE(WritePrivateProfileStringA("S", "A", "3", path()));
        EXPECT_EQ(GetPrivateProfileStringA("S", "A", "", 80, path()), "3");
        ASSERT_TRUE(batch.commit());
    }
    EXPECT_EQ(GetPrivateProfileStringA("S", "A", "", 80, path()), "3");
}

TEST_F(Profile, ManyKeysRoundTrip) {
    // 100 writes spread over five sections, each new key appended after the last one, so the keys
    // read back and appear in the order written.
    for (int s = 0; s < 5; ++s)
        for (int k = 0; k < 20; ++k)
            ASSERT_TRUE(WritePrivateProfileStringA("Sec" + std::to_string(s), "Key" + std::to_string(k),
                                                   std::to_string(s * 100 + k), path()));
    for (int s = 0; s < 5; ++s)
        for (int k = 0; k < 20; ++k)
            EXPECT_EQ(GetPrivateProfileStringA("sec" + std::to_string(s), "key" + std::to_string(k), "", 80, path()),
                      std::to_string(s * 100 + k));
    EXPECT_NE(get(path()).find("[Sec4]\r\nKey0=400\r\nKey1=401\r\n"), std::string::npos);
}

TEST_F(Profile, FindsFileNamesWithoutRegardToCase) {
    // findFileNoCase matches each part of the path without regard to case and returns the spelling
    // on disk. When nothing matches it appends the name as given, and a trailing slash on the
    // folder is not doubled.
    const std::string folder = dir.path().toStdString();
    fs::create_directory(folder + "/Templates");
    put(folder + "/Templates/Default.ZR1", "");
    put(folder + "/OemData.Inf", "");
    EXPECT_EQ(plat::findFileNoCase(folder, "oemdata.inf"), folder + "/OemData.Inf");
    EXPECT_EQ(plat::findFileNoCase(folder, "OemData.Inf"), folder + "/OemData.Inf");
    EXPECT_EQ(plat::findFileNoCase(folder + "/", "OEMDATA.INF"), folder + "/OemData.Inf");
    EXPECT_EQ(plat::findFileNoCase(folder, "templates/default.zr1"), folder + "/Templates/Default.ZR1");
    EXPECT_EQ(plat::findFileNoCase(folder, "Template.ini"), folder + "/Template.ini");
    EXPECT_EQ(plat::findFileNoCase(folder, "nodir/x.ini"), folder + "/nodir/x.ini");
    // nativeRelative turns backslashes into slashes and keeps the case, so a name written with
    // backslashes can be passed to findFileNoCase.
    EXPECT_EQ(plat::nativeRelative("Templates\\Default.ZR1"), "Templates/Default.ZR1");
    EXPECT_EQ(plat::findFileNoCase(folder, plat::nativeRelative("TEMPLATES\\DEFAULT.ZR1")), folder + "/Templates/Default.ZR1");
}

} // namespace
