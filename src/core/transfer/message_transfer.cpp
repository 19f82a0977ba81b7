// The message-table transfers between the translation table and the instrument.
#include "transfer/message_transfer.h"

#include <algorithm>
#include <exception>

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

// The messages from..to-1 that a series reads (the reserved ones never are).
int readableMessages(int from, int to) {
    const int reserved = std::max(0, std::min(to, kReservedLast + 1) - std::max(from, kReservedFirst));
    return std::max(0, to - from) - reserved;
}

// An instrument that answered nothing at all to this many messages in a row
// is gone, as when the link gives up: every remaining message tried three
// times would keep a full table going for hours. A message it answers, even
// with a refusal, starts the count again.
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
    int notRead_ = 0;             // messages of the last series not read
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

// Stop pressed, or the instrument lost.
void MessageUpload::endUpload() {
    putBack();
    view_.addStatus(gUserStop ? "User cancelled communications" : "Device " + address_.deviceId() + " not responding");
    closeViewLog();
}

void MessageUpload::failureEnd(const std::string& why) {
    ShowErrorMessage("Unhandled error in upload", why);
    putBack();
    view_.addStatus("Upload failed");
    closeViewLog();
}

void MessageUpload::silentEnd() {
    takeAsLost();
    putBack();
    view_.addStatus("Upload failed");
    view_.addStatus(fnStr(notRead_) + " of " + fnStr(readableMessages(0, gMsgCount)) + " messages not received");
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
    notRead_ = 0;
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
            if (out == ReadOutcome::Failed) ++notRead_;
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
            notRead_ += readableMessages(n + 1, gMsgCount);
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
    // The display language the technician had is put back however the upload ends.
    ReadItemWithProgress(original_, kLanguageItem, " Get original language", 2);

    for (int r = kReservedFirst + 1; r <= kReservedLast + 1; ++r) gMessages[size_t(r)].English.clear();
    language("0", "Get English");

    OptionsDisabled optionsOff;
    if (!seriesDone(series(true))) return;
    // More messages than the table holds: the first 1800 are in, the rest cannot be.
    if (unitCount > kMaxMessages) {
        failureEnd();
        return;
    }
    const MessageRecord& shown = gMessages[size_t(std::clamp<int16_t>(gMsgIndex, 0, kMaxMessages))];
    gSnapEnglish = shown.English;
    gSnapOther = shown.Other;
    gSnapComment = shown.Comment;
    view_.setBar(100);
    view_.clearStatus();
    view_.addStatus("Upload of English complete.");
    ShowMsgTotal();

    if (messageUploadOptions().both) {
        view_.clearErrors();
        view_.clearStatus();
        language("7", "Get Other");
        view_.setBar(0);
        view_.setTotal(0);
        if (!seriesDone(series(false))) return;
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
}

// ---- download ------------------------------------------------------------------

class MessageDownload {
public:
    explicit MessageDownload(const std::string& deviceId) : address_(deviceId) {}
    void run();
    void failureEnd(const std::string& why = "");

private:
    bool stoppedHere();
    void silentEnd(int16_t count);
    void putBack();
    void report(int16_t count, bool failed);
    void addNotSent(int16_t count);

    const RunAddress address_;
    TransferView& view_ = downloadView();
    bool stopped_ = false;     // the flow calculations are off since this download stopped them
    bool languageSet_ = false; // the display language is not yet back to original_
    std::string original_;     // the display language before the download ("" unknown)
    int notSent_ = 0;          // messages refused or failed (each has its error line)
};

void MessageDownload::addNotSent(int16_t count) {
    if (notSent_ > 0) view_.addStatus(fnStr(notSent_) + " of " + fnStr(count) + " messages not sent");
}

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
    putBack();
    addFailureLine(view_);
    closeViewLog();
    return true;
}

void MessageDownload::silentEnd(int16_t count) {
    takeAsLost();
    putBack();
    report(count, true);
    closeViewLog();
}

// The closing lines: complete only with every message sent and the instrument
// put back; each failed write is in the error list.
void MessageDownload::report(int16_t count, bool failed) {
    view_.clearStatus();
    if (!failed && !stopped_ && !languageSet_ && notSent_ == 0) {
        view_.addStatus("Download complete");
        return;
    }
    view_.addStatus(failed || stopped_ || languageSet_ ? "Download failed" : "Download incomplete");
    addNotSent(count);
    if (stopped_) view_.addStatus("Unable to restart flow calculations");
}

void MessageDownload::failureEnd(const std::string& why) {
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
                ++notSent_;
            gMsgDownloadIndex = static_cast<int16_t>(n);
            if (stoppedHere()) return;
            if (silence.gone()) {
                notSent_ += count - n - 1;
                silentEnd(count);
                return;
            }
        }
    }
    // The instrument has more messages than a table can hold, and all the table holds went out.
    if (unitCount > kMaxMessages && count == kMaxMessages) {
        failureEnd();
        addNotSent(count);
        return;
    }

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
    report(count, false);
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
}

void DownloadMessages() { DownloadMessages(fnDeviceId()); }

void DownloadMessages(const std::string& deviceId) {
    xfer::MessageDownload download(deviceId);
    try {
        download.run();
    } catch (const std::exception& e) {
        download.failureEnd(e.what());
    }
}

namespace {
const bool registered = plat::registerStateReset([] { xfer::messageUploadOptions() = {}; });
} // namespace
