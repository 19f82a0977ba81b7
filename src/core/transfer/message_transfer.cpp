// The message-table transfers between the translation table and the instrument.
#include "transfer/message_transfer.h"

#include <algorithm>
#include <exception>
#include <set>

#include "link/link.h"
#include "platform/reset.h"
#include "platform/text.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "transfer/item_map.h"
#include "transfer/map_outputs.h"
#include "transfer/transfer_engine.h"
#include "translation/message_table.h"

namespace xfer {

MessageUploadOptions& messageUploadOptions() {
    static MessageUploadOptions options;
    return options;
}

std::string messageItem(int n) { return "M" + fnFormat(n, "0000"); }

namespace {

// Reserved instrument message numbers: never read, always sent as one blank.
constexpr int kReservedFirst = 666;
constexpr int kReservedLast = 671;

// The language item: "0" English, "7" the other language.
const char* const kLanguageItem = "v07,06";
const char* const kCountItem = "v07,14";

void closeViewLog() {
    if (gViewLogFile != 0) fnCloseViewLog();
    gViewLogFile = 0;
}

bool isReserved(int n) { return n >= kReservedFirst && n <= kReservedLast; }

// The messages from..to-1 that a series reads (the reserved ones never are).
int readableMessages(int from, int to) {
    const int reserved = std::max(0, std::min(to, kReservedLast + 1) - std::max(from, kReservedFirst));
    return std::max(0, to - from) - reserved;
}

// An instrument that replied to none of the attempts at this many messages in
// a row is gone, as when the link gives up: every remaining message tried
// three times would keep a full table going for hours. An echo is no reply (a
// converter with local echo echoes in front of a dead instrument); a message
// it answers, even with a refusal, starts the count again.
class SilenceWatch {
public:
    // After each message sent; true once the instrument is taken as gone.
    bool gone() {
        run_ = gNoAnswer ? run_ + 1 : 0;
        gNoAnswer = 0;  // counted once (a text refused before it was sent reaches no instrument)
        return run_ >= 3;
    }

private:
    int run_ = 0;
};

// The messages a transfer did not get through, and the closing lines that
// say how many. An end that missed any never reads like a complete one: a
// table uploaded with gaps, saved and sent back later, would overwrite those
// messages on the instrument with whatever the table held. A message counts
// once, however many series missed it.
class Missed {
public:
    // `transfer` begins the closing line ("Upload"), `what` ends the count's ("not received").
    Missed(TransferView& view, const char* transfer, const char* what)
        : view_(view), transfer_(transfer), what_(what) {}

    // How many messages the transfer is to get through.
    void setTotal(int total) { total_ = total; }
    void add(int n) { numbers_.insert(n); }
    bool any() const { return !numbers_.empty(); }

    // "<transfer> failed" or "<transfer> incomplete", then the count.
    void endLines(bool failed) const {
        view_.addStatus(std::string(transfer_) + (failed ? " failed" : " incomplete"));
        countLine();
    }
    // The count alone, under a closing line of its own.
    void countLine() const {
        if (any())
            view_.addStatus(fnStr(static_cast<long>(numbers_.size())) + " of " + fnStr(total_) + " messages " + what_);
    }

private:
    TransferView& view_;
    const char* const transfer_;
    const char* const what_;
    int total_ = 0;
    std::set<int> numbers_;
};

// The series ends as when the link gives up: the closing writes that follow
// ready the line first and the transfer counts as lost.
void takeAsLost() {
    gCommAbort = -1;
    gCommLost = -1;
}

// The message pace of the download follows the messages actually sent, while
// the table keeps its own count.
class PaceCount {
public:
    explicit PaceCount(int16_t count) : saved_(gMsgCount) { gMsgCount = count; }
    ~PaceCount() { gMsgCount = saved_; }
    PaceCount(const PaceCount&) = delete;
    PaceCount& operator=(const PaceCount&) = delete;

private:
    int16_t saved_;
};

// The upload window's message options are disabled while the series run and
// enabled again however the upload ends.
class OptionsDisabled {
public:
    OptionsDisabled() { messageUploadOptions().setEnabled(false); }
    ~OptionsDisabled() { messageUploadOptions().setEnabled(true); }
    OptionsDisabled(const OptionsDisabled&) = delete;
    OptionsDisabled& operator=(const OptionsDisabled&) = delete;
};

// ---- upload --------------------------------------------------------------------

class MessageUpload {
public:
    explicit MessageUpload(const std::string& deviceId) : address_(deviceId) {}
    void run();
    void failureEnd(const std::string& why = "");

private:
    enum class SeriesEnd { Done, Stopped, Silent };
    SeriesEnd series(bool english);
    // True when the series went through; otherwise its end is reported.
    bool seriesDone(SeriesEnd end);
    void endUpload();
    void silentEnd();
    bool language(const std::string& value, const char* label);
    // On a way out other than the normal end: the display language put back
    // and the flow calculations this upload stopped restarted, as closing
    // writes. The closing line then follows the restart's own line (otherwise
    // the status list starts empty).
    void putBack();

    const RunAddress address_;
    TransferView& view_ = uploadView();
    bool stopped_ = false;        // this upload stopped the flow calculations
    std::string original_ = "0";  // the display language before the upload (English when unreadable)
    bool away_ = false;           // the display language may not be original_
    Missed notRead_{view_, "Upload", "not received"};  // messages either series did not read
};

void MessageUpload::putBack() {
    view_.clearStatus();
    if (stopped_ || away_) {
        ClosingWrites closing;
        if (away_) closing.write([&] { return language(original_, "Reset language"); });
        if (stopped_)
            closing.write([&] { return RestartFlowCalculations(view_); });
        else
            view_.clearStatus();
    }
    stopped_ = away_ = false;
}

// Stop pressed, or the instrument lost. Which of the two is decided here: a
// click under the put-back writes does not make a lost instrument the person's cancel.
void MessageUpload::endUpload() {
    comm::settleSeries();
    putBack();
    view_.addStatus(gUserStop ? "User cancelled communications" : "Device " + address_.deviceId() + " not responding");
    closeViewLog();
}

void MessageUpload::failureEnd(const std::string& why) {
    comm::settleSeries();
    ShowErrorMessage("Unhandled error in upload", why);
    putBack();
    view_.addStatus("Upload failed");
    closeViewLog();
}

void MessageUpload::silentEnd() {
    comm::settleSeries();
    takeAsLost();
    putBack();
    notRead_.endLines(true);
    closeViewLog();
}

// The language write belongs to the upload: it reports into the upload's own
// lists. A write that failed may or may not have been taken; one that Stop
// kept from going out changed nothing.
bool MessageUpload::language(const std::string& value, const char* label) {
    if (gCommAbort) return false;
    ReportInto into(view_);
    const bool taken = writeItem(kLanguageItem, value, label);
    away_ = (!taken && away_) || value != original_;
    return taken;
}

bool MessageUpload::seriesDone(SeriesEnd end) {
    if (end == SeriesEnd::Stopped) endUpload();
    if (end == SeriesEnd::Silent) silentEnd();
    return end == SeriesEnd::Done;
}

// One series of reads over the messages of the table.
MessageUpload::SeriesEnd MessageUpload::series(bool english) {
    SilenceWatch silence;
    for (int n = 0; n < gMsgCount; ++n) {
        bool read = false;
        if (n == kReservedFirst) {
            n = kReservedLast;
        } else {
            read = true;
            MessageRecord& rec = gMessages[size_t(n) + 1];
            std::string& text = english ? rec.English : rec.Other;
            const std::string label =
                english ? "English Message Number " + fnStr(n) : "Other Message number " + fnStr(n);
            const ReadOutcome out = readItem(text, messageItem(n), label, 1);
            if (out == ReadOutcome::Failed) notRead_.add(n);
            // The instrument's message is empty: no text of an older table stays behind.
            if (out == ReadOutcome::Empty) text.clear();
            // A new English text makes the old translation and note meaningless;
            // a read that Stop prevented changes nothing.
            if (english && out != ReadOutcome::Aborted) {
                rec.Other.clear();
                rec.Comment.clear();
            }
        }
        if (gCommAbort) return SeriesEnd::Stopped;
        gMsgUploadIndex = static_cast<int16_t>(n);
        if (read && silence.gone()) {
            for (int rest = n + 1; rest < gMsgCount; ++rest)
                if (!isReserved(rest)) notRead_.add(rest);
            return SeriesEnd::Silent;
        }
    }
    return SeriesEnd::Done;
}

void MessageUpload::run() {
    gMsgUploadIndex = 1;
    gTransChanged = true;
    gMsgUploadDone = true;
    gUploadDeviceId = address_.deviceId();

    view_.start();
    view_.clearErrors();
    view_.clearStatus();
    view_.addStatus("Establishing communication with device " + address_.deviceId());
    if (!fnEstablishComm(address_.deviceId(), false)) {
        endUpload();
        return;
    }
    // One message that fails must not give up the whole table.
    comm::resetAfterConnect(300);
    if (gCommAbort) {
        endUpload();
        return;
    }
    stopped_ = StopFlowCalculations(view_);

    std::string countText = "0";
    ReadItemWithProgress(countText, kCountItem, "Maximum # of messages ", 1);
    if (gCommAbort) {
        endUpload();
        return;
    }
    const int16_t unitCount = saturatedWhole(countText);
    if (unitCount <= 0) {
        ShowErrorMessage("The unit did not return the number of messages");
        failureEnd();
        return;
    }
    gMsgCount = std::min(unitCount, kMaxMessages);
    notRead_.setTotal(readableMessages(0, gMsgCount));
    // The display language the technician had is put back however the upload ends.
    ReadItemWithProgress(original_, kLanguageItem, " Get original language", 2);

    for (int r = kReservedFirst + 1; r <= kReservedLast + 1; ++r) gMessages[size_t(r)].English.clear();
    language("0", "Get English");

    OptionsDisabled optionsOff;
    const bool both = messageUploadOptions().both;
    if (!seriesDone(series(true))) return;
    // More messages than the table holds: the first 1800 are in, the rest cannot be.
    if (unitCount > kMaxMessages) {
        failureEnd();
        notRead_.countLine();
        return;
    }
    // The last series is done: the upload stands, whatever is clicked under the closing writes.
    if (!both) comm::settleSeries();
    const MessageRecord& shown = gMessages[size_t(std::clamp<int16_t>(gMsgIndex, 0, kMaxMessages))];
    gSnapEnglish = shown.English;
    gSnapOther = shown.Other;
    gSnapComment = shown.Comment;
    view_.setBar(100);
    view_.clearStatus();
    view_.addStatus("Upload of English complete.");
    ShowMsgTotal();

    if (both) {
        view_.clearErrors();
        view_.clearStatus();
        language("7", "Get Other");
        view_.setBar(0);
        view_.setTotal(0);
        if (!seriesDone(series(false))) return;
        comm::settleSeries();
        view_.setBar(100);
        view_.clearStatus();
        view_.addStatus("Upload of Other complete.");
    }

    gTransFile = gDirFilePath;
    ShowTransPath();
    gTransChanged = true;
    {
        // Closing writes (a connection dropped meanwhile is made again once).
        ClosingWrites closing;
        if (away_) closing.write([&] { return language(original_, "Reset language"); });
        closing.write([&] { return RestartFlowCalculations(view_); });
    }
    stopped_ = away_ = false;
    if (notRead_.any()) notRead_.endLines(false);
}

// ---- download ------------------------------------------------------------------

class MessageDownload {
public:
    explicit MessageDownload(const std::string& deviceId) : address_(deviceId) {}
    void run();
    void failureEnd(const std::string& why = "");

private:
    bool stoppedHere();
    void silentEnd();
    void putBack();
    void report(bool failed);

    const RunAddress address_;
    TransferView& view_ = downloadView();
    bool stopped_ = false;     // the flow calculations are off since this download stopped them
    bool languageSet_ = false; // the display language is not yet back to original_
    std::string original_;     // the display language before the download ("" unknown)
    Missed notSent_{view_, "Download", "not sent"};
};

// The closing writes of a way out other than the normal end: the display
// language put back, then the flow calculations this download stopped
// restarted. The status list holds the restart's line, or nothing.
void MessageDownload::putBack() {
    view_.clearStatus();
    const bool language = languageSet_ && !original_.empty();
    if (!language && !stopped_) return;
    ClosingWrites closing;
    if (language) languageSet_ = !closing.write([&] { return writeItem(kLanguageItem, original_, "Reset language"); });
    if (stopped_) {
        const bool restarted = closing.write([&] { return RestartFlowCalculations(view_); });
        gFlowCalcsStopped = restarted ? -1 : 0;
        stopped_ = !restarted;
    } else {
        view_.clearStatus();
    }
}

// The group check: after Stop or a lost instrument the closing report, the
// instrument put back, and nothing more is sent.
bool MessageDownload::stoppedHere() {
    if (!gCommAbort) return false;
    // Stopped or lost is decided here, before the put-back writes.
    comm::settleSeries();
    putBack();
    addFailureLine(view_);
    closeViewLog();
    return true;
}

void MessageDownload::silentEnd() {
    comm::settleSeries();
    takeAsLost();
    putBack();
    report(true);
    closeViewLog();
}

// The closing lines: complete only with every message sent and the instrument
// put back; each failed write is in the error list.
void MessageDownload::report(bool failed) {
    view_.clearStatus();
    if (!failed && !stopped_ && !languageSet_ && !notSent_.any()) {
        view_.addStatus("Download complete");
        return;
    }
    notSent_.endLines(failed || stopped_ || languageSet_);
    if (stopped_) view_.addStatus("Unable to restart flow calculations");
}

void MessageDownload::failureEnd(const std::string& why) {
    comm::settleSeries();
    ShowErrorMessage("Unhandled error in download", why);
    putBack();
    view_.addStatus("Download failed");
    closeViewLog();
}

void MessageDownload::run() {
    gMsgDownloadIndex = 1;
    gDownloadFamilyZR1 = IsFlagSet(FLAG_FAMILY_ZR1) ? -1 : 0;
    gDownloadDeviceId = address_.deviceId();
    gFlowCalcsStopped = 0;

    view_.start();
    view_.clearErrors();
    view_.clearStatus();
    view_.addStatus("Establishing communication with device " + address_.deviceId());
    if (!fnEstablishComm(address_.deviceId(), false)) {
        OnTransferFailure();
        return;
    }
    // The connection's own tolerance of two port resets would give up the
    // whole table at the first message that fails.
    comm::resetAfterConnect(300);
    if (!gDownloadFamilyZR1) {
        stopped_ = StopFlowCalculations(view_);
        gFlowCalcsStopped = stopped_ ? -1 : 0;
    }
    if (stoppedHere()) return;
    if (!gDownloadFamilyZR1) downloadPrintInitiate();

    std::string countText = "0";
    {
        // These reads belong to the download: they report into its own lists.
        ReportInto into(view_);
        ReadItemWithProgress(countText, kCountItem, " Get maximum # of messages ", 2);
        ReadItemWithProgress(original_, kLanguageItem, " Get original language", 2);
    }
    if (stoppedHere()) return;
    // Never more than the instrument takes, the table holds, or the table can hold.
    const int16_t unitCount = saturatedWhole(countText);
    const int16_t count = std::min({unitCount, gMsgCount, kMaxMessages});
    if (count <= 0) {
        failureEnd();
        return;
    }
    notSent_.setTotal(count);

    languageSet_ = !gCommAbort;
    WriteItemWithProgress(kLanguageItem, "0", "Get English");
    if (stoppedHere()) return;

    for (int r = kReservedFirst + 1; r <= kReservedLast + 1; ++r) gMessages[size_t(r)].Other = " ";
    {
        PaceCount pace(count);
        SilenceWatch silence;
        for (int n = 0; n < count; ++n) {
            const MessageRecord& rec = gMessages[size_t(n) + 1];
            // An empty text goes out quoted as well: a bare item would be a read.
            if (!writeItem(messageItem(n), rec.Other.empty() ? rec.English : rec.Other, "Message Number " + fnStr(n)))
                notSent_.add(n);
            gMsgDownloadIndex = static_cast<int16_t>(n);
            if (stoppedHere()) return;
            if (silence.gone()) {
                for (int rest = n + 1; rest < count; ++rest) notSent_.add(rest);
                silentEnd();
                return;
            }
        }
    }
    // The instrument has more messages than a table can hold, and all the table holds went out.
    if (unitCount > kMaxMessages && count == kMaxMessages) {
        failureEnd();
        notSent_.countLine();
        return;
    }

    // Every message is sent: the download stands, whatever is clicked under the closing writes.
    comm::settleSeries();
    bool restarted = false;
    {
        // Closing writes (a connection dropped meanwhile is made again once).
        // An unknown original language (its read failed) leaves the instrument in English.
        ClosingWrites closing;
        languageSet_ = !original_.empty() &&
                       !closing.write([&] { return writeItem(kLanguageItem, original_, "Reset language"); });
        restarted = closing.write([&] { return RestartFlowCalculations(view_); });
    }
    gFlowCalcsStopped = restarted ? -1 : 0;
    stopped_ = stopped_ && !restarted;

    view_.setBar(100);
    report(false);
    closeViewLog();
}

} // namespace

} // namespace xfer

void UploadMessages() { UploadMessages(fnDeviceId()); }

void UploadMessages(const std::string& deviceId) {
    xfer::MessageUpload upload(deviceId);
    try {
        upload.run();
    } catch (const std::exception& e) {
        upload.failureEnd(e.what());
    }
    // However it ended, what the window does next (closing the connection) cannot change it.
    comm::settleSeries();
}

void DownloadMessages() { DownloadMessages(fnDeviceId()); }

void DownloadMessages(const std::string& deviceId) {
    xfer::MessageDownload download(deviceId);
    try {
        download.run();
    } catch (const std::exception& e) {
        download.failureEnd(e.what());
    }
    comm::settleSeries();
}

namespace {
const bool registered = plat::registerStateReset([] { xfer::messageUploadOptions() = {}; });
} // namespace
