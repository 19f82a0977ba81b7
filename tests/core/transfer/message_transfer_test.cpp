// The message-table transfers against the simulated instrument, in virtual
// time: the exact commands of each way through, what lands in the table and
// what the transfer views show, and every way out (Stop, failed count, a count
// above the table's size, a dead instrument).
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "platform/text.h"
#include "setup/state.h"
#include "transfer/message_transfer.h"
#include "transfer/transfer_fixture.h"
#include "translation/message_table.h"
#include "translation/translation_file.h"

namespace {

using xfer::downloadView;
using xfer::messageItem;
using xfer::uploadView;
using Lines = std::vector<std::string>;
using Sent = std::vector<ItemValue>;

// Short for fnStr, used to build message texts, counts and item values.
std::string num(int n) { return fnStr(n); }

// An instrument whose messages 0..count-1 read "E<n>" in English and "O<n>" in
// the other language, and a table of `tableCount` messages that all carry
// texts of an older table.
struct MessageBench : Instrument {
    // Scope "0" holds message n's English and scope "7" its other-language text. v07,14 answers
    // with unitCount.
    explicit MessageBench(int model, int unitCount, int16_t tableCount = 5, Wire wire = Wire::Serial)
        : Instrument(model, wire) {
        for (int n = 0; n < unitCount; ++n) {
            link.sim.setScopedItem(messageItem(n), "0", "E" + num(n));
            link.sim.setScopedItem(messageItem(n), "7", "O" + num(n));
        }
        link.sim.setItem("v07,14", num(unitCount));
        // Records are one-based (message n lives in record n + 1), and every record up to
        // kMaxMessages gets old texts, so the tests can see which records a transfer rewrote or
        // cleared.
        for (int r = 1; r <= kMaxMessages; ++r)
            gMessages[size_t(r)] = {"oldE" + num(r), "oldO" + num(r), "oldC" + num(r)};
        // A table count different from the unit's, so the tests show whether the transfer changed
        // it; the default is 5.
        gMsgCount = tableCount;
        gMsgIndex = 1;
        gDirFilePath = "/data/folder";
        // The translation editor opens the transfer windows in message mode.
        gMsgUploadMode = gMsgDownloadMode = true;
        // The download writes this value to v16,01 before its reads.
        gSetup.gPrintInitiate = "0";
        // A complete upload replaces this file path with the folder, as the English-only test
        // expects.
        gTransFile = "/data/folder/old.lt2";
        // Every status line either view ever showed, in order.
        uploadView().setListener([this](xfer::TransferView::Change c) {
            if (c == xfer::TransferView::Change::Status && !uploadView().status().empty())
                upStatus.push_back(uploadView().status().back());
        });
        downloadView().setListener([this](xfer::TransferView::Change c) {
            if (c == xfer::TransferView::Change::Status && !downloadView().status().empty())
                downStatus.push_back(downloadView().status().back());
        });
        // Records the option state each time the upload options change; a complete upload gives
        // false then true.
        xfer::messageUploadOptions().listener = [this] { optionStates.push_back(xfer::messageUploadOptions().enabled); };
        // heard is the context object of both connections, so Qt drops them when the bench is
        // destroyed.
        QObject::connect(&messageTableEvents(), &MessageTableEvents::totalChanged, &heard, [this] { ++totalShown; });
        QObject::connect(&messageTableEvents(), &MessageTableEvents::pathChanged, &heard, [this] { ++pathShown; });
        // The log is cleared here so the commands the tests compare start with the transfer, not
        // with this setup.
        link.sim.clearLog();
    }
    // The views and options outlive the bench, and their listeners capture this, so they are
    // removed. The mode flags are reset for the next test.
    ~MessageBench() {
        uploadView().setListener(nullptr);
        downloadView().setListener(nullptr);
        xfer::messageUploadOptions() = {};
        gMsgUploadMode = gMsgDownloadMode = false;
    }

    // Presses Stop when a view's status shows `line`.
    void stopAt(xfer::TransferView& view, const std::string& line) {
        // This replaces the view's listener, and the pressed Stop takes effect at the exact status
        // line given.
        view.setListener([&view, line](xfer::TransferView::Change c) {
            if (c == xfer::TransferView::Change::Status && !view.status().empty() && view.status().back() == line) {
                // Both flags are set, as a pressed Stop sets them.
                gCommAbort = -1;
                gUserStop = -1;
            }
        });
    }

    // Status lines recorded by the constructor's listeners.
    Lines upStatus, downStatus;
    std::vector<bool> optionStates;
    // Incremented on each totalChanged and pathChanged signal of the message table.
    int totalShown = 0;
    int pathShown = 0;
    QObject heard;
};

// The link's connection probe and, on models 2 and 4, its version reads.
Sent connection(int model) {
    // An empty value in a Sent entry stands for a read.
    Sent s = {{"v00,11", ""}};
    if (model == 2 || model == 4) s.insert(s.end(), {{"v19,01", ""}, {"v19,01", ""}});
    return s;
}

// Reads of messages 0..count-1 as the upload makes them (666..671 skipped).
Sent messageReads(int count) {
    Sent s;
    for (int n = 0; n < count; ++n)
        if (n < 666 || n > 671) s.emplace_back(messageItem(n), "");
    return s;
}

// Takes the left list by value, so chained sums build a new list without changing the operands.
Sent operator+(Sent a, const Sent& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// kStop reads v03,11 and then writes "1"; kRestart writes "0" to the same item.
const Sent kStop = {{"v03,11", ""}, {"v03,11", "1"}};
const Sent kRestart = {{"v03,11", "0"}};
// The upload reads the display language it is to put back.
const Sent kLanguageRead = {{"v07,06", ""}, {"v07,06", ""}};

// Drops the raw "sent   <" and "recvd   <" traffic lines and keeps the descriptive report lines
// the tests search.
Lines logLines() {
    Lines out;
    for (const auto& l : reportLines())
        if (l.rfind("sent   <", 0) != 0 && l.rfind("recvd   <", 0) != 0) out.push_back(l);
    return out;
}

bool logHas(const std::string& line) {
    // logHas rebuilds the filtered log on each call.
    const Lines log = logLines();
    return std::find(log.begin(), log.end(), line) != log.end();
}

bool has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// ---- upload ----------------------------------------------------------------

TEST(UploadMessages, EnglishOnlyReadsEveryMessageButTheReservedOnes) {
    // A 700-message unit, so the series passes the reserved numbers 666..671.
    MessageBench b(2, 700);
    UploadMessages();

    // The order is: connection, stop, count read, language read and switch to "0", every
    // non-reserved message, restart.
    EXPECT_EQ(b.sent(), (connection(2) + kStop + Sent{{"v07,14", ""}} + kLanguageRead + Sent{{"v07,06", "0"}} +
                         messageReads(700) + kRestart));
    // The table count takes the unit's 700 in place of the bench's 5.
    EXPECT_EQ(gMsgCount, 700);
    for (int n : {0, 1, 665, 672, 699}) {
        // Message n lands in record n + 1. An English-only upload empties Other and Comment rather
        // than keeping the old texts.
        const MessageRecord& r = gMessages[size_t(n) + 1];
        EXPECT_EQ(r.English, "E" + num(n));
        EXPECT_EQ(r.Other, "");
        EXPECT_EQ(r.Comment, "");
    }
    // The reserved records: no English, the translator's texts kept.
    for (int rec = 667; rec <= 672; ++rec) {
        EXPECT_EQ(gMessages[size_t(rec)].English, "");
        EXPECT_EQ(gMessages[size_t(rec)].Other, "oldO" + num(rec));
        EXPECT_EQ(gMessages[size_t(rec)].Comment, "oldC" + num(rec));
    }
    // Records past the count are not the table's.
    EXPECT_EQ(gMessages[701].English, "oldE701");

    // The snapshot fields take record 1's texts after the upload.
    EXPECT_EQ(gSnapEnglish, "E0");
    EXPECT_EQ(gSnapOther, "");
    EXPECT_EQ(gSnapComment, "");
    // The translation file path becomes the folder the table came from.
    EXPECT_EQ(gTransFile, "/data/folder");
    EXPECT_TRUE(gTransChanged);
    EXPECT_TRUE(gMsgUploadDone);
    EXPECT_EQ(b.totalShown, 1);
    EXPECT_EQ(b.pathShown, 1);
    // The upload options are disabled during the transfer and enabled again at its end.
    EXPECT_EQ(b.optionStates, (std::vector<bool>{false, true}));
    // The language was read as "0", so no write puts it back after the series and the item stays
    // "0".
    EXPECT_EQ(b.link.sim.item("v07,06"), "0");

    EXPECT_TRUE(has(b.upStatus, "Upload of English complete."));
    EXPECT_FALSE(has(b.upStatus, "Upload of Other complete."));
    // The view's own list ends with only the restart line, while upStatus holds the earlier lines.
    EXPECT_EQ(uploadView().status(), Lines{"Flow calculations restarted"});
    EXPECT_TRUE(uploadView().errors().empty());
    EXPECT_EQ(uploadView().bar(), 100);
    // The language write is the upload's own: nothing in the download's lists.
    EXPECT_TRUE(downloadView().status().empty());
    EXPECT_TRUE(b.downStatus.empty());

    // The report pads each label with spaces before "from:" and "at:"; the strings must match
    // exactly.
    EXPECT_TRUE(logHas("Reading Maximum # of messages     from: v07,14"));
    EXPECT_TRUE(logHas("Writing Get English = 0      at: v07,06"));
    EXPECT_TRUE(logHas("Reading English Message Number 0    from: M0000"));
    EXPECT_TRUE(logHas("Reading English Message Number 699    from: M0699"));
    // Reserved messages leave no line in the report.
    EXPECT_FALSE(logHas("Reading English Message Number 666    from: M0666"));
}

TEST(UploadMessages, BothReadsTheOtherSeriesAndResetsTheLanguage) {
    MessageBench b(2, 700);
    // Adds a second series: "7" is written to v07,06, every message is read again into Other, and
    // "0" is written afterwards.
    xfer::messageUploadOptions().both = true;
    UploadMessages();

    EXPECT_EQ(b.sent(), (connection(2) + kStop + Sent{{"v07,14", ""}} + kLanguageRead + Sent{{"v07,06", "0"}} +
                         messageReads(700) + Sent{{"v07,06", "7"}} + messageReads(700) + Sent{{"v07,06", "0"}} + kRestart));
    for (int n : {0, 665, 672, 699}) {
        EXPECT_EQ(gMessages[size_t(n) + 1].English, "E" + num(n));
        EXPECT_EQ(gMessages[size_t(n) + 1].Other, "O" + num(n));
        EXPECT_EQ(gMessages[size_t(n) + 1].Comment, "");
    }
    EXPECT_EQ(gMessages[667].Other, "oldO667");
    EXPECT_EQ(gMessages[667].English, "");
    EXPECT_EQ(b.link.sim.item("v07,06"), "0");
    EXPECT_TRUE(has(b.upStatus, "Upload of English complete."));
    EXPECT_TRUE(has(b.upStatus, "Upload of Other complete."));
    EXPECT_EQ(b.optionStates, (std::vector<bool>{false, true}));
    EXPECT_TRUE(logHas("Writing Get Other = 7      at: v07,06"));
    EXPECT_TRUE(logHas("Reading Other Message number 5    from: M0005"));
    EXPECT_TRUE(logHas("Writing Reset language = 0      at: v07,06"));
    // The snapshot is taken after the English series.
    EXPECT_EQ(gSnapEnglish, "E0");
    EXPECT_EQ(gSnapOther, "");
}

TEST(UploadMessages, CountsAroundTheReservedNumbersCompleteTheSeries) {
    struct Case {
        int count;
        int lastRead;  // the last message read
    };
    // Message count - 1 is the last the unit has. At 667, 671 and 672 it is reserved, so message
    // 665 is the last read; at 673 it is message 672.
    for (const Case c : {Case{667, 665}, Case{671, 665}, Case{672, 665}, Case{673, 672}}) {
        SCOPED_TRACE(c.count);
        MessageBench b(2, c.count);
        UploadMessages();
        EXPECT_EQ(gMsgCount, c.count);
        const Sent s = b.sent();
        ASSERT_GE(s.size(), 2u);
        // The last entry is the restart write, so the entry before it is the last message read.
        EXPECT_EQ(s[s.size() - 2].first, messageItem(c.lastRead));
        EXPECT_TRUE(has(b.upStatus, "Upload of English complete."));
        // Record count holds message count - 1. When that message is reserved its English is
        // empty; otherwise it is E<count - 1>, for example "E672" at 673.
        EXPECT_EQ(gMessages[size_t(c.count)].English, c.count <= 672 ? "" : "E" + num(c.count - 1));
    }
}

TEST(UploadMessages, AnEmptyOrFailedMessageKeepsNoOldEnglish) {
    MessageBench b(2, 5);
    // An empty answer is stored as empty English, not replaced by the old text.
    b.link.sim.setScopedItem("M0002", "0", "");
    // A refused read of message 3 keeps record 4's old English, but its Other is still cleared,
    // and the failure is listed.
    b.link.sim.scriptReplies("M0003", {"COMMAND NOT FOUND"});
    UploadMessages();
    EXPECT_EQ(gMessages[3].English, "");
    // A failed read keeps the text it had and is listed.
    EXPECT_EQ(gMessages[4].English, "oldE4");
    EXPECT_EQ(gMessages[4].Other, "");
    EXPECT_EQ(uploadView().errors(), Lines{"Error reading English Message Number 3"});
}

TEST(UploadMessages, NoCountEndsWithTwoBoxesAndTheTableUntouched) {
    // An error, zero, a negative count and an inactive item all end the upload straight after the
    // count read, with only the restart following.
    for (const char* answer : {"COMMAND NOT FOUND", "0", "-3", "INACTIVE ITEM"}) {
        SCOPED_TRACE(answer);
        MessageBench b(2, 700, 5);
        b.link.sim.scriptReplies("v07,14", {answer});
        UploadMessages();
        EXPECT_EQ(b.sent(), (connection(2) + kStop + Sent{{"v07,14", ""}} + kRestart));
        ASSERT_EQ(b.ui.boxes.size(), 2u);
        EXPECT_EQ(b.ui.boxes[0].text.rfind("The unit did not return the number of messages", 0), 0u);
        EXPECT_EQ(b.ui.boxes[1].text.rfind("Unhandled error in upload", 0), 0u);
        // Two status lines: the restart, then the failure.
        EXPECT_EQ(uploadView().status(), (Lines{"Flow calculations restarted", "Upload failed"}));
        EXPECT_EQ(gMsgCount, 5);
        EXPECT_EQ(gMessages[1].English, "oldE1");
        EXPECT_EQ(gMessages[667].English, "oldE667");
        EXPECT_EQ(gTransFile, "/data/folder/old.lt2");
        // No option changes: the options are never disabled when no count is read.
        EXPECT_EQ(b.optionStates, std::vector<bool>{});
    }
}

TEST(UploadMessages, CountAboveTheTableReadsTheFirst1800ThenFails) {
    // A count above 1800, up to an eight-digit number, reads messages 0..1799 and then fails. The
    // table holds 1800 and the series never reports complete.
    for (const char* count : {"1801", "99999999"}) {
        SCOPED_TRACE(count);
        MessageBench b(2, 1800);
        b.link.sim.setItem("v07,14", count);
        UploadMessages();
        EXPECT_EQ(b.sent(), (connection(2) + kStop + Sent{{"v07,14", ""}} + kLanguageRead + Sent{{"v07,06", "0"}} +
                             messageReads(1800) + kRestart));
        // The table takes 1800 messages, and record 1800 holds message 1799.
        EXPECT_EQ(gMsgCount, 1800);
        EXPECT_EQ(gMessages[1800].English, "E1799");
        EXPECT_FALSE(has(b.upStatus, "Upload of English complete."));
        ASSERT_EQ(b.ui.boxes.size(), 1u);
        EXPECT_EQ(b.ui.boxes[0].text.rfind("Unhandled error in upload", 0), 0u);
        EXPECT_EQ(uploadView().status(), (Lines{"Flow calculations restarted", "Upload failed"}));
        // The options are re-enabled even on this failure.
        EXPECT_EQ(b.optionStates, (std::vector<bool>{false, true}));
    }
}

TEST(UploadMessages, StopMidSeriesRestartsTheFlowCalculations) {
    for (bool other : {false, true}) {
        SCOPED_TRACE(other);
        MessageBench b(2, 20);
        xfer::messageUploadOptions().both = other;
        // Stop is pressed when message 10 of the chosen series starts.
        b.stopAt(uploadView(), other ? "Reading Other Message number 10" : "Reading English Message Number 10");
        UploadMessages();
        Sent expected = connection(2) + kStop + Sent{{"v07,14", ""}} + kLanguageRead + Sent{{"v07,06", "0"}};
        // With both series, the English series completes first, and Stop falls in the Other series
        // after "7" is written.
        if (other) expected = expected + messageReads(20) + Sent{{"v07,06", "7"}};
        // Stopped in the other language: English again, as a complete upload leaves it.
        expected = expected + messageReads(10) + (other ? Sent{{"v07,06", "0"}} : Sent{}) + kRestart;
        EXPECT_EQ(b.sent(), (expected));
        EXPECT_EQ(uploadView().status(), (Lines{"Flow calculations restarted", "User cancelled communications"}));
        // The message Stop caught keeps its texts.
        EXPECT_EQ(gMessages[11].Other, other ? "" : "oldO11");
        EXPECT_EQ(gMessages[11].Comment, other ? "" : "oldC11");
        EXPECT_EQ(gMessages[10].Other, other ? "O9" : "");
        // The total is announced once only when a whole English series finished, and the path
        // never is.
        EXPECT_EQ(b.totalShown, other ? 1 : 0);
        EXPECT_EQ(b.pathShown, 0);
        EXPECT_TRUE(gCommAbort);
        EXPECT_TRUE(b.ui.boxes.empty());
    }
}

TEST(UploadMessages, SilentInstrumentIsNotRespondingAndNothingIsRestarted) {
    MessageBench b(2, 20);
    // Silent from the start: the connection probe fails, so neither the stop nor any message
    // command reaches the instrument.
    b.link.sim.changeFaults([](sim::Faults& f) { f.silent = true; });
    UploadMessages();
    EXPECT_EQ(b.link.sim.received().find("v03,11"), std::string::npos);
    EXPECT_EQ(b.link.sim.received().find("M0"), std::string::npos);
    // d01 is the device name the status line reports.
    EXPECT_EQ(uploadView().status(), Lines{"Device d01 not responding"});
    EXPECT_EQ(gMsgCount, 5);
    EXPECT_EQ(gMessages[1].English, "oldE1");
    EXPECT_TRUE(b.ui.boxes.empty());
}

TEST(UploadMessages, LinkLostMidSeriesStillTriesTheRestart) {
    MessageBench b(2, 200);
    // The instrument goes silent when message 10 starts. Messages 10, 11 and 12 go unanswered,
    // which ends the series, and 200 - 10 = 190 are reported not received.
    uploadView().setListener([&](xfer::TransferView::Change c) {
        if (c == xfer::TransferView::Change::Status && !uploadView().status().empty() &&
            uploadView().status().back() == "Reading English Message Number 10")
            b.link.sim.changeFaults([](sim::Faults& f) { f.silent = true; });
    });
    UploadMessages();
    EXPECT_TRUE(gCommLost);
    // The restart is tried with its own attempts; the instrument stays silent.
    // Three messages unanswered ended the series: the rest were never tried.
    EXPECT_EQ(uploadView().status(),
              (Lines{"Unable to restart flow calculations", "Upload failed", "190 of 200 messages not received"}));
    // Record 10 holds message 9, the last one answered.
    EXPECT_EQ(gMessages[10].English, "E9");
}

// The display language the instrument had is what it is left with, whichever
// way the upload goes through; an unreadable language leaves it in English.
TEST(UploadMessages, CompleteUploadPutsTheDisplayLanguageBack) {
    struct Case {
        bool both;
        bool readable;
        Sent tail;  // what follows the English series
        const char* language;
    };
    // The Other series as these cases send it: "7", then messages 0..9.
    const Sent other = Sent{{"v07,06", "7"}} + messageReads(10);
    // Readable with "7": English-only ends with a write of "7", and both-series ends already on
    // "7". Unreadable: English-only is left on "0", and both-series writes "0" after the Other
    // series.
    for (const Case& c : {Case{false, true, Sent{{"v07,06", "7"}} + kRestart, "7"},
                          Case{true, true, other + kRestart, "7"},
                          Case{false, false, kRestart, "0"},
                          Case{true, false, other + Sent{{"v07,06", "0"}} + kRestart, "0"}}) {
        SCOPED_TRACE(std::string(c.both ? "both" : "English") + (c.readable ? "" : ", language unreadable"));
        MessageBench b(2, 10);
        // The instrument starts on language "7", so putting it back needs a write.
        b.link.sim.setItem("v07,06", "7");
        // Both reads of the language are refused.
        if (!c.readable) b.link.sim.scriptReplies("v07,06", {"COMMAND NOT FOUND", "COMMAND NOT FOUND"});
        xfer::messageUploadOptions().both = c.both;
        UploadMessages();
        EXPECT_EQ(b.sent(), (connection(2) + kStop + Sent{{"v07,14", ""}} + kLanguageRead + Sent{{"v07,06", "0"}} +
                             messageReads(10) + c.tail));
        EXPECT_EQ(b.link.sim.displayLanguage(), c.language);
        EXPECT_TRUE(b.link.sim.calculationsRunning());
        EXPECT_EQ(gMessages[10].English, "E9");
        EXPECT_EQ(gMessages[10].Other, c.both ? "O9" : "");
        EXPECT_EQ(uploadView().status(), Lines{"Flow calculations restarted"});
        // (The other series starts with a clear error list.)
        EXPECT_EQ(uploadView().errors(),
                  c.readable || c.both ? Lines{} : Lines{"Error reading  Get original language"});
    }
}

// An instrument that falls silent for good: the series ends after three
// messages it answered nothing to, the language and the calculations are
// tried with their own attempts, and the window says what was not read.
TEST(UploadMessages, SilentForGoodEndsTheSeriesAfterThreeMessages) {
    for (bool both : {false, true}) {
        SCOPED_TRACE(both ? "both" : "English");
        MessageBench b(2, 40);
        b.link.sim.setItem("v07,06", "7");
        xfer::messageUploadOptions().both = both;
        Sent answered = connection(2) + kStop + Sent{{"v07,14", ""}} + kLanguageRead + Sent{{"v07,06", "0"}};
        // Both-series: English completes and the silence begins in the Other series.
        if (both) answered = answered + messageReads(40) + Sent{{"v07,06", "7"}};
        answered = answered + messageReads(6);
        b.link.sim.changeFaults([&](sim::Faults& f) { f.silentAfter = static_cast<int>(answered.size()); });
        UploadMessages();

        EXPECT_EQ(b.sent(), answered);
        const std::string series = both ? "Other Message number " : "English Message Number ";
        EXPECT_TRUE(logHas("Reading " + series + "8    from: M0008"));
        EXPECT_FALSE(logHas("Reading " + series + "9    from: M0009"));
        EXPECT_EQ(uploadView().status(),
                  (Lines{"Unable to restart flow calculations", "Upload failed", "34 of 40 messages not received"}));
        // Only the English series leaves the other language to put back.
        Lines errors;
        for (int n : {6, 7, 8}) errors.push_back("Error reading " + series + num(n));
        // Only the English-only case leaves "7" to be written back, and that write fails too.
        if (!both) errors.push_back("Reset language  <7>");
        EXPECT_EQ(uploadView().errors(), errors);
        EXPECT_TRUE(gCommLost);
        EXPECT_TRUE(b.ui.boxes.empty());
        // Silent, the instrument keeps what the upload last got through to it.
        EXPECT_FALSE(b.link.sim.calculationsRunning());
        // The last language write that got through is "7" in the Other series, but "0" for English
        // only.
        EXPECT_EQ(b.link.sim.displayLanguage(), both ? "7" : "0");
        EXPECT_EQ(gMessages[6].English, "E5");
        // Record 10 holds message 9: it was read in the English series only when both series ran.
        EXPECT_EQ(gMessages[10].English, both ? "E9" : "oldE10");
    }
}

// An upload that missed messages never ends like a complete one: it says how
// many it did not receive, a message counting once whichever series missed
// it. A refused or unanswered message keeps the English text it had; every
// other message is read.
TEST(UploadMessages, MissedMessagesEndIncompleteWithTheirCount) {
    struct Case {
        const char* name;
        bool both;
        // Replies queued ahead of the table's answer for an item, one per read. With both series,
        // the second reply is the one the Other series gets.
        std::vector<std::pair<std::string, std::vector<std::string>>> scripts;  // answers ahead of the table's
        int unanswered;                                                          // no reply to its attempts (-1: none)
        std::vector<int> keptEnglish;
        // Each missed message counts once. In the both-series case message 7, refused twice, plus
        // message 9 makes 2.
        int missed;
    };
    const Case cases[] = {
        {"two refused", false, {{"M0012", {"COMMAND NOT FOUND"}}, {"M0030", {"INVALID COMMAND"}}}, -1, {12, 30}, 2},
        {"one unanswered", false, {}, 20, {20}, 1},
        // Both series refuse message 7; only the other language's refuses message 9.
        {"both series",
         true,
         {{"M0007", {"COMMAND NOT FOUND", "COMMAND NOT FOUND"}}, {"M0009", {"E9", "INVALID COMMAND"}}},
         -1,
         {7},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBench b(2, 40);
        xfer::messageUploadOptions().both = c.both;
        for (const auto& [item, replies] : c.scripts) b.link.sim.scriptReplies(item, replies);
        // In the unanswered case the silence lasts exactly three attempts, one message, so the
        // series goes on. num(-1) matches no status line, so the other cases get no silence.
        uploadView().setListener([&](xfer::TransferView::Change ch) {
            if (ch == xfer::TransferView::Change::Status && !uploadView().status().empty() &&
                uploadView().status().back() == "Reading English Message Number " + num(c.unanswered))
                b.link.sim.changeFaults([](sim::Faults& f) { f.noReply = 3; });
        });
        UploadMessages();

        EXPECT_EQ(uploadView().status(), (Lines{"Flow calculations restarted", "Upload incomplete",
                                                num(c.missed) + " of 40 messages not received"}));
        const Sent s = b.sent();
        // The last message is read once per series, showing that the series ran to its end.
        EXPECT_EQ(std::count(s.begin(), s.end(), ItemValue{messageItem(39), ""}), c.both ? 2 : 1);
        for (int n = 0; n < 40; ++n) {
            const bool kept = std::find(c.keptEnglish.begin(), c.keptEnglish.end(), n) != c.keptEnglish.end();
            // A kept record shows the bench's old text, oldE<n+1>; every other record shows E<n>.
            EXPECT_EQ(gMessages[size_t(n) + 1].English, kept ? "oldE" + num(n + 1) : "E" + num(n)) << n;
        }
        // Otherwise it ends as a complete upload does.
        EXPECT_EQ(b.pathShown, 1);
        EXPECT_TRUE(b.link.sim.calculationsRunning());
        EXPECT_EQ(b.link.sim.displayLanguage(), "0");
        EXPECT_FALSE(gCommAbort);
        EXPECT_TRUE(b.ui.boxes.empty());
    }
}

// ---- download ----------------------------------------------------------------

// The table of the download tests: message n is "T<n>" in the other language,
// except message 3 (English only), 4 (both empty) and 5 (empty English, a translation).
void fillTable(int16_t count) {
    // Record n + 1 holds message n; the three overrides then change messages 3, 4 and 5.
    for (int n = 0; n < count; ++n) gMessages[size_t(n) + 1] = {"E" + num(n), "T" + num(n), "C" + num(n)};
    gMessages[4] = {"ABC", "", "note"};
    gMessages[5] = {"", "", ""};
    gMessages[6] = {"", "XYZ", ""};
    gMsgCount = count;
}

// What the download sends of messages 0..count-1 with fillTable's texts.
Sent messageWrites(int count) {
    Sent s;
    for (int n = 0; n < count; ++n) {
        std::string v = "T" + num(n);
        if (n == 3) v = "ABC";
        if (n == 4) v = "\"\"";
        if (n == 5) v = "XYZ";
        if (n >= 666 && n <= 671) v = " ";
        s.emplace_back(messageItem(n), v);
    }
    return s;
}

TEST(DownloadMessages, SendsEveryMessageRestoresTheLanguageAndRestarts) {
    MessageBench b(2, 700);
    fillTable(700);
    b.link.sim.setItem("v07,06", "7");
    gSetup.gPrintInitiate = "2";
    DownloadMessages();

    // Print initiate is written first, then the count and the language are each read twice, then
    // "0" is written. The messages follow.
    const Sent head = connection(2) + kStop +
                      Sent{{"v16,01", "2"}, {"v07,14", ""}, {"v07,14", ""}, {"v07,06", ""}, {"v07,06", ""}, {"v07,06", "0"}};
    // The original "7" is written back after the messages, and the restart comes last.
    EXPECT_EQ(b.sent(), (head + messageWrites(700) + Sent{{"v07,06", "7"}} + kRestart));
    EXPECT_EQ(b.link.sim.scopedItem("M0003", "0"), "ABC");
    EXPECT_EQ(b.link.sim.scopedItem("M0005", "0"), "XYZ");
    // Reserved message 667 now holds a single space on the instrument.
    EXPECT_EQ(b.link.sim.scopedItem("M0668", "0"), " ");
    EXPECT_EQ(b.link.sim.item("v07,06"), "7");

    // The table keeps its count and numbering; only the reserved translations become a blank.
    EXPECT_EQ(gMsgCount, 700);
    // Blank translations in the table stay blank; only the reserved records, 667..672, have their
    // Other set to a space.
    EXPECT_EQ(gMessages[4].Other, "");
    EXPECT_EQ(gMessages[5].English, "");
    for (int rec = 667; rec <= 672; ++rec) EXPECT_EQ(gMessages[size_t(rec)].Other, " ");
    // The neighbours of the reserved block keep their texts.
    EXPECT_EQ(gMessages[666].Other, "T665");
    EXPECT_EQ(gMessages[673].Other, "T672");

    EXPECT_EQ(downloadView().status(), Lines{"Download complete"});
    EXPECT_EQ(downloadView().bar(), 100);
    EXPECT_TRUE(downloadView().errors().empty());
    EXPECT_TRUE(has(b.downStatus, "Flow calculations restarted"));
    // The count and language reads are the download's own.
    EXPECT_TRUE(uploadView().status().empty());
    EXPECT_TRUE(b.upStatus.empty());
    EXPECT_TRUE(has(b.downStatus, "Reading  Get maximum # of messages "));
    EXPECT_TRUE(logHas("Reading  Get original language    from: v07,06"));
    EXPECT_TRUE(logHas("Writing Print Initiate = 2      at: v16,01"));
    EXPECT_TRUE(logHas("Writing Message Number 3 = ABC      at: M0003"));
    EXPECT_TRUE(logHas("Writing Reset language = 7      at: v07,06"));
}

TEST(DownloadMessages, SendsNoMoreThanTheInstrumentTakesOrTheTableHolds) {
    struct Case {
        int unit;
        int16_t table;
        int sent;
        bool fails;
    };
    // The download sends the smaller of the unit's count and the table's count: 3 of 10, 4 of 10,
    // 700, 300. With both at 2000 and 1800 it sends 1800 and then fails.
    for (const Case c : {Case{3, 10, 3, false}, Case{10, 4, 4, false}, Case{2000, 700, 700, false}, Case{300, 1800, 300, false},
                         Case{2000, 1800, 1800, true}}) {
        SCOPED_TRACE(c.unit);
        // The simulated unit holds at most 1800 messages, whatever count it reports.
        MessageBench b(2, std::min(c.unit, 1800));
        b.link.sim.setItem("v07,14", num(c.unit));
        fillTable(c.table);
        double barBeforeEnd = 0;
        // Records the last bar value below 100, seen before the transfer's end.
        downloadView().setListener([&](xfer::TransferView::Change ch) {
            if (ch == xfer::TransferView::Change::Bar && downloadView().bar() < 100) barBeforeEnd = downloadView().bar();
        });
        DownloadMessages();
        const Sent s = b.sent();
        // Message items are the only ones whose code starts with 'M'.
        const auto messages = std::count_if(s.begin(), s.end(), [](const ItemValue& iv) { return iv.first[0] == 'M'; });
        EXPECT_EQ(messages, c.sent);
        EXPECT_EQ(gMsgCount, c.table);
        // Restart is the last command whether the download completes or fails.
        EXPECT_EQ(s.back(), kRestart.back());
        if (c.fails) {
            ASSERT_EQ(b.ui.boxes.size(), 1u);
            EXPECT_EQ(b.ui.boxes[0].text.rfind("Unhandled error in download", 0), 0u);
            EXPECT_EQ(downloadView().status(), (Lines{"Flow calculations restarted", "Download failed"}));
        } else {
            EXPECT_TRUE(b.ui.boxes.empty());
            EXPECT_EQ(downloadView().status(), Lines{"Download complete"});
        }
        // The bar follows the messages sent, not the table's count.
        if (c.sent >= 100) {
            // Only checked for 100 messages or more, where each message moves the bar by a small
            // step.
            EXPECT_GE(barBeforeEnd, 70);
        }
    }
}

TEST(DownloadMessages, NoCountEndsWithOneBoxAndNothingSent) {
    for (const char* answer : {"COMMAND NOT FOUND", "0"}) {
        SCOPED_TRACE(answer);
        MessageBench b(2, 10);
        fillTable(10);
        // Both reads of the count get the same answer.
        b.link.sim.scriptReplies("v07,14", {answer, answer});
        DownloadMessages();
        const Sent s = b.sent();
        EXPECT_EQ(std::count_if(s.begin(), s.end(), [](const ItemValue& iv) { return iv.first[0] == 'M'; }), 0);
        // No "0" is written to v07,06: the language is not switched when there is no count.
        EXPECT_EQ(std::count(s.begin(), s.end(), ItemValue{"v07,06", "0"}), 0);
        EXPECT_EQ(s.back(), kRestart.back());
        ASSERT_EQ(b.ui.boxes.size(), 1u);
        EXPECT_EQ(b.ui.boxes[0].text.rfind("Unhandled error in download", 0), 0u);
        EXPECT_EQ(downloadView().status(), (Lines{"Flow calculations restarted", "Download failed"}));
        EXPECT_EQ(gMsgCount, 10);
        EXPECT_EQ(gMessages[667].Other, "oldO667");
    }
}

TEST(DownloadMessages, StopMidSeriesRestartsAndDoesNotComplete) {
    MessageBench b(2, 20);
    fillTable(20);
    // Stop lands when message 10's write is announced, before it is sent, so message 9 is the last
    // one written.
    b.stopAt(downloadView(), "Writing Message Number 10 = T10");
    DownloadMessages();
    const Sent s = b.sent();
    ASSERT_GE(s.size(), 3u);
    EXPECT_EQ(s[s.size() - 3], ItemValue(messageItem(9), "T9"));
    // The display language back as it was, then the calculations restarted.
    EXPECT_EQ(s[s.size() - 2], ItemValue("v07,06", "0"));
    EXPECT_EQ(s.back(), kRestart.back());
    EXPECT_EQ(downloadView().status(), (Lines{"Flow calculations restarted", "User cancelled communications"}));
    // A stopped download never fills the bar.
    EXPECT_LT(downloadView().bar(), 100);
    EXPECT_EQ(gMsgCount, 20);
}

TEST(DownloadMessages, Model1RestartsWithoutHavingStopped) {
    MessageBench b(1, 5);
    fillTable(5);
    DownloadMessages();
    // Model 1 has no kStop, no version reads and no print-initiate write, yet it still ends with
    // the restart write.
    EXPECT_EQ(b.sent(), (connection(1) +
                            Sent{{"v07,14", ""}, {"v07,14", ""}, {"v07,06", ""}, {"v07,06", ""}, {"v07,06", "0"}} +
                            messageWrites(5) + Sent{{"v07,06", "0"}} + kRestart));
    EXPECT_EQ(downloadView().status(), Lines{"Download complete"});
}

TEST(DownloadMessages, UnreadableLanguageIsNotWrittenBack) {
    MessageBench b(2, 5);
    fillTable(5);
    // Both reads of the original language are refused.
    b.link.sim.scriptReplies("v07,06", {"COMMAND NOT FOUND", "COMMAND NOT FOUND"});
    DownloadMessages();
    const Sent s = b.sent();
    // Three v07,06 commands: the two failed reads and the switch to "0". There is no write-back.
    EXPECT_EQ(std::count_if(s.begin(), s.end(), [](const ItemValue& iv) { return iv.first == "v07,06"; }), 3);
    EXPECT_EQ(downloadView().errors(), Lines{"Error reading  Get original language"});
    // The failed language read is listed as an error, but the download still completes.
    EXPECT_EQ(downloadView().status(), Lines{"Download complete"});
}

TEST(DownloadMessages, SilentInstrumentIsNotResponding) {
    MessageBench b(2, 5);
    fillTable(5);
    b.link.sim.changeFaults([](sim::Faults& f) { f.silent = true; });
    DownloadMessages();
    // The connection probe fails, so no stop or message write is sent.
    EXPECT_EQ(b.link.sim.received().find("v03,11"), std::string::npos);
    EXPECT_EQ(b.link.sim.received().find("M0"), std::string::npos);
    EXPECT_EQ(downloadView().status(), Lines{"Device d01 not responding"});
    EXPECT_EQ(gMessages[667].Other, "oldO667");
}

TEST(DownloadMessages, SilentForGoodEndsTheSeriesAfterThreeMessages) {
    MessageBench b(2, 40);
    fillTable(40);
    b.link.sim.setItem("v07,06", "7");
    // Messages 0..5 are answered. Writes of 6, 7 and 8 go unanswered and end the series: 40 - 6 =
    // 34 not sent.
    const Sent answered = connection(2) + kStop +
                          Sent{{"v16,01", "0"}, {"v07,14", ""}, {"v07,14", ""}, {"v07,06", ""}, {"v07,06", ""}, {"v07,06", "0"}} +
                          messageWrites(6);
    b.link.sim.changeFaults([&](sim::Faults& f) { f.silentAfter = static_cast<int>(answered.size()); });
    DownloadMessages();

    EXPECT_EQ(b.sent(), answered);
    EXPECT_TRUE(logHas("Writing Message Number 8 = T8      at: M0008"));
    EXPECT_FALSE(logHas("Writing Message Number 9 = T9      at: M0009"));
    EXPECT_EQ(downloadView().status(),
              (Lines{"Download failed", "34 of 40 messages not sent", "Unable to restart flow calculations"}));
    // Each unsent message is listed with the value it carried, then the failed language
    // write-back.
    EXPECT_EQ(downloadView().errors(), (Lines{"Message Number 6  <T6>", "Message Number 7  <T7>", "Message Number 8  <T8>",
                                              "Reset language  <7>"}));
    EXPECT_LT(downloadView().bar(), 100);
    EXPECT_TRUE(gCommLost);
    // gFlowCalcsStopped is back at 0 even though the restart went unanswered.
    EXPECT_EQ(gFlowCalcsStopped, 0);
    EXPECT_TRUE(b.ui.boxes.empty());
    EXPECT_FALSE(b.link.sim.calculationsRunning());
    // Message 5 got through before the silence.
    EXPECT_EQ(b.link.sim.scopedItem("M0005", "0"), "XYZ");
}

// An instrument silent for exactly three messages that then answers again:
// the series ends there, and the closing writes, answered, put the display
// language back and restart the calculations; no later message is touched.
TEST(MessageTransfers, SilentForThreeMessagesThenBackIsPutBack) {
    for (bool upload : {true, false}) {
        SCOPED_TRACE(upload ? "upload" : "download");
        MessageBench b(2, 40);
        fillTable(40);
        b.link.sim.setItem("v07,06", "7");
        // Every item value before the transfer, compared at the end.
        const auto before = b.link.sim.itemValues();
        xfer::TransferView& view = upload ? uploadView() : downloadView();
        view.setListener([&](xfer::TransferView::Change c) {
            if (c != xfer::TransferView::Change::Status || view.status().empty()) return;
            const std::string& line = view.status().back();
            // Three attempts each for messages 6, 7 and 8.
            if (line == "Reading English Message Number 6" || line == "Writing Message Number 6 = T6")
                b.link.sim.changeFaults([](sim::Faults& f) { f.silentCommands = 9; });
        });
        if (upload)
            UploadMessages();
        else
            DownloadMessages();

        // The upload lists the restart line because the restart was answered. The download lists
        // no restart line at all.
        EXPECT_EQ(view.status(), upload ? (Lines{"Flow calculations restarted", "Upload failed",
                                                 "34 of 40 messages not received"})
                                        : (Lines{"Download failed", "34 of 40 messages not sent"}));
        EXPECT_TRUE(b.link.sim.calculationsRunning());
        // The instrument is not left holding its serial settings.
        EXPECT_FALSE(b.link.sim.serialSettingsHeld());
        EXPECT_EQ(b.link.sim.displayLanguage(), "7");
        const Sent s = b.sent();
        // No message from 9 on is sent in either direction; string order works because the codes
        // have fixed width.
        EXPECT_EQ(std::count_if(s.begin(), s.end(), [](const ItemValue& iv) { return iv.first[0] == 'M' && iv.first >= "M0009"; }), 0);
        // Nothing but the messages the download got through is changed.
        const auto after = b.link.sim.itemValues();
        // Skipped are the messages 0..5 the download wrote, and the two items put back. Every
        // other item must keep its starting value.
        for (const auto& [code, value] : after) {
            if (code.rfind("M000", 0) == 0 && code < "M0006" && !upload) continue;
            if (code == "v03,11" || code == "v07,06") continue;  // put back, checked above
            const auto it = before.find(code);
            EXPECT_TRUE(it != before.end() && it->second == value) << code << " = " << value;
        }
    }
}

// Messages the instrument answers go on however it answers: refusals, and a
// spell shorter than three messages with no reply, echoed or not. The
// transfer then says how many messages it missed.
TEST(MessageTransfers, RefusedOrBrieflyUnansweredMessagesDoNotEndTheSeries) {
    for (bool upload : {true, false}) {
        for (bool echoed : {false, true}) {
            SCOPED_TRACE(std::string(upload ? "upload" : "download") + (echoed ? ", echoed" : ", no echo"));
            MessageBench b(2, 20);
            fillTable(20);
            // Messages 3, 4 and 5 are refused: by a scripted reply for the upload, and as
            // read-only items for the download.
            for (int n : {3, 4, 5}) {
                if (upload)
                    b.link.sim.scriptReplies(messageItem(n), {"COMMAND NOT FOUND"});
                else
                    b.link.sim.setReadOnly(messageItem(n));
            }
            // Messages 10 and 11 get no reply to any of their attempts.
            xfer::TransferView& view = upload ? uploadView() : downloadView();
            view.setListener([&](xfer::TransferView::Change c) {
                if (c != xfer::TransferView::Change::Status || view.status().empty()) return;
                const std::string& line = view.status().back();
                if (line == "Reading English Message Number 10" || line == "Writing Message Number 10 = T10")
                    b.link.sim.changeFaults([&](sim::Faults& f) { (echoed ? f.noReply : f.silentCommands) = 6; });
            });
            if (upload)
                UploadMessages();
            else
                DownloadMessages();

            const Sent s = b.sent();
            // The last message is sent exactly once, showing the series reached its end.
            EXPECT_EQ(std::count_if(s.begin(), s.end(), [](const ItemValue& iv) { return iv.first == "M0019"; }), 1);
            // Five errors: refused 3, 4, 5 and unanswered 10, 11.
            EXPECT_EQ(view.errors().size(), 5u);
            EXPECT_EQ(view.status(), upload ? (Lines{"Flow calculations restarted", "Upload incomplete",
                                                     "5 of 20 messages not received"})
                                            : (Lines{"Download incomplete", "5 of 20 messages not sent"}));
            EXPECT_TRUE(b.link.sim.calculationsRunning());
            EXPECT_FALSE(gCommAbort);
        }
    }
}

// An instrument whose answers no longer come back, behind a converter that
// echoes every byte itself: from message 5 on each command is echoed and never
// replied to. The series ends after the three attempts at each of messages 5,
// 6 and 7; nothing follows but the closing writes, which the instrument takes
// though their answers are lost too.
TEST(MessageTransfers, EchoWithoutReplyEndsTheSeriesAfterThreeMessages) {
    for (bool upload : {true, false}) {
        SCOPED_TRACE(upload ? "upload" : "download");
        MessageBench b(2, 40);
        fillTable(40);
        b.link.sim.setItem("v07,06", "7");
        xfer::TransferView& view = upload ? uploadView() : downloadView();
        view.setListener([&](xfer::TransferView::Change c) {
            if (c != xfer::TransferView::Change::Status || view.status().empty()) return;
            const std::string& line = view.status().back();
            if (line == "Reading English Message Number 5" || line == "Writing Message Number 5 = XYZ")
                b.link.sim.changeFaults([](sim::Faults& f) { f.noReply = 1 << 30; });
        });
        if (upload)
            UploadMessages();
        else
            DownloadMessages();

        // Every command that got no reply, three attempts each, and the errors they leave.
        Sent unanswered;
        Lines errors;
        const Sent writes = messageWrites(8);
        for (int n : {5, 6, 7}) {
            // Message 5 in the download sends "XYZ", fillTable's translation for it.
            unanswered.push_back(upload ? ItemValue{messageItem(n), ""} : writes[size_t(n)]);
            errors.push_back(upload ? "Error reading English Message Number " + num(n)
                                    : "Message Number " + num(n) + "  <" + writes[size_t(n)].second + ">");
        }
        // The closing language write and the restart are also tried three times each.
        unanswered.insert(unanswered.end(), {{"v07,06", "7"}, kRestart.back()});
        errors.push_back("Reset language  <7>");
        Sent expected = connection(2) + kStop +
                        (upload ? Sent{{"v07,14", ""}} + kLanguageRead + Sent{{"v07,06", "0"}} + messageReads(5)
                                : Sent{{"v16,01", "0"}, {"v07,14", ""}, {"v07,14", ""}, {"v07,06", ""}, {"v07,06", ""},
                                       {"v07,06", "0"}} +
                                      messageWrites(5));
        // Each unanswered command appears three times in a row: one per attempt.
        for (const ItemValue& command : unanswered) expected = expected + Sent(3, command);
        EXPECT_EQ(b.sent(), expected);
        // 40 - 5 = 35 messages were not transferred.
        EXPECT_EQ(view.status(), upload ? (Lines{"Unable to restart flow calculations", "Upload failed",
                                                 "35 of 40 messages not received"})
                                        : (Lines{"Download failed", "35 of 40 messages not sent",
                                                 "Unable to restart flow calculations"}));
        EXPECT_EQ(view.errors(), errors);
        EXPECT_TRUE(gCommLost);
        EXPECT_TRUE(b.ui.boxes.empty());
        // The instrument took the closing writes, so calculations run and the language is "7",
        // though neither write was confirmed.
        EXPECT_TRUE(b.link.sim.calculationsRunning());
        EXPECT_FALSE(b.link.sim.serialSettingsHeld());
        EXPECT_EQ(b.link.sim.displayLanguage(), "7");
    }
}

// A Stop pressed while the connection is made (here during the version reads
// that follow the first answer) ends either transfer before it changes anything.
TEST(MessageTransfers, StopWhileConnectingIsKept) {
    for (bool upload : {true, false}) {
        SCOPED_TRACE(upload ? "upload" : "download");
        MessageBench b(2, 20);
        fillTable(20);
        QObject heard;
        // Sets Stop when the report shows the first version read, which is part of making the
        // connection.
        QObject::connect(&rpt::reportWindow(), &rpt::ReportWindow::lineAdded, &heard, [](const std::string& line) {
            if (line.find("v19,01") != std::string::npos) gCommAbort = gUserStop = -1;
        });
        if (upload)
            UploadMessages();
        else
            DownloadMessages();
        // Nothing was written, not even the stop command.
        EXPECT_TRUE(b.written().empty());
        EXPECT_EQ((upload ? uploadView() : downloadView()).status(), Lines{"User cancelled communications"});
        // Record 1 keeps fillTable's text, so the table was not touched either.
        EXPECT_EQ(gMessages[1].English, "E0");
    }
}

// ---- texts of every language, on both links ------------------------------------

class EightBitMessages : public ::testing::TestWithParam<Wire> {};

// The examples of a French and a German table, then every byte 128..255, 16 to a message.
std::vector<std::string> accentedTexts() {
    // Two example texts, then eight texts of sixteen bytes each covering 128..255: ten messages in
    // all.
    std::vector<std::string> texts = {"D\xC9" "BIT INSTANTAN\xC9", "Durchflu\xDF"};
    for (int first = 128; first < 256; first += 16) {
        std::string t;
        // Each byte goes in as a char, so values from 128 up become negative chars and must
        // survive the round trip unchanged.
        for (int c = first; c < first + 16; ++c) t += static_cast<char>(c);
        texts.push_back(t);
    }
    return texts;
}

TEST_P(EightBitMessages, UploadedSavedLoadedAndDownloadedByteForByte) {
    const std::vector<std::string> texts = accentedTexts();
    const int count = static_cast<int>(texts.size());
    // The fourth argument is the unchanged default table count; the wire comes from the test
    // parameter.
    MessageBench b(2, count, 5, GetParam());
    // Overrides the English texts the bench seeded with the eight-bit texts.
    for (int n = 0; n < count; ++n) b.link.sim.setScopedItem(messageItem(n), "0", texts[size_t(n)]);

    UploadMessages();
    EXPECT_TRUE(uploadView().errors().empty());
    ASSERT_EQ(gMsgCount, count);
    for (int n = 0; n < count; ++n) EXPECT_EQ(gMessages[size_t(n) + 1].English, texts[size_t(n)]) << n;

    QTemporaryDir dir;
    // The file goes into a temporary folder that is removed when dir goes out of scope.
    gTransFile = dir.path().toStdString() + "/accents.lt2";
    ASSERT_TRUE(WriteTranslationFile());
    // The header is the count with a space on each side, " 10 \r\n" here. Each message then gives
    // its number line and the text on two lines, followed by an empty line, all with CRLF.
    std::string expected = " " + num(count) + " \r\n";
    for (int n = 0; n < count; ++n)
        expected += "Message# " + num(n + 1) + "\r\n" + texts[size_t(n)] + "\r\n" + texts[size_t(n)] + "\r\n\r\n";
    QFile file(QString::fromStdString(gTransFile));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), expected);

    // The table is emptied so the download can only send what the file read back.
    for (auto& m : gMessages) m = {};
    gMsgCount = 0;
    ASSERT_TRUE(ReadTranslationFile());
    // Overwritten first, so a message the download skipped would still read "x".
    for (int n = 0; n < count; ++n) b.link.sim.setScopedItem(messageItem(n), "0", "x");
    DownloadMessages();
    EXPECT_EQ(downloadView().status(), Lines{"Download complete"});
    EXPECT_TRUE(downloadView().errors().empty());
    for (int n = 0; n < count; ++n) EXPECT_EQ(b.link.sim.scopedItem(messageItem(n), "0"), texts[size_t(n)]) << n;
}

TEST_P(EightBitMessages, MessagesNotSentAreListedWithTheirReasonAndCounted) {
    MessageBench b(2, 10, 5, GetParam());
    fillTable(10);
    // Record 3 holds message 2 and record 8 holds message 7. A tab or DEL in a text keeps the
    // message from being sent, and no tab ever reaches the instrument.
    gMessages[3].Other = "Temp\xE9rature\tC";       // refused: a tab
    gMessages[8].Other = "\x7F";                     // refused: DEL
    b.link.sim.setReadOnly(messageItem(9));          // the instrument will not take it
    DownloadMessages();

    const Sent s = b.sent();
    for (int n : {2, 7})
        EXPECT_EQ(std::count_if(s.begin(), s.end(), [&](const ItemValue& iv) { return iv.first == messageItem(n); }), 0);
    // Eight of ten messages go out: 2 and 7 are refused before sending, and 9 is sent but refused
    // by the instrument.
    EXPECT_EQ(std::count_if(s.begin(), s.end(), [](const ItemValue& iv) { return iv.first[0] == 'M'; }), 8);
    EXPECT_EQ(b.link.sim.received().find("\t"), std::string::npos);
    EXPECT_EQ(b.link.sim.scopedItem(messageItem(5), "0"), "XYZ");
    const std::string why = " is a control character";
    // The control character shows as '?' in the listed text, and each line gives its reason. 3 of
    // 10 are reported not sent.
    EXPECT_EQ(downloadView().errors(),
              (Lines{"Message Number 2  <Temp\xE9rature?C> - Not sent: character code 9" + why,
                     "Message Number 7  <?> - Not sent: character code 127" + why,
                     "Message Number 9  <T9> - Read only item"}));
    EXPECT_EQ(downloadView().status(), (Lines{"Download incomplete", "3 of 10 messages not sent"}));
    EXPECT_TRUE(b.link.sim.calculationsRunning());
}

// Runs both tests on the serial and the TCP link, each named by wireName.
INSTANTIATE_TEST_SUITE_P(Wires, EightBitMessages, ::testing::Values(Wire::Serial, Wire::Tcp),
                         [](const auto& info) { return std::string(wireName(info.param)); });

} // namespace
