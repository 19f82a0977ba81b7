#pragma once
// The transfer engine: every item an upload reads goes through
// ReadItemWithProgress and every item a download writes through
// WriteItemWithProgress (or WriteItemQuoted). Each call moves its direction's
// progress, shows what it does in the status list, logs to the report window
// while that window takes lines, and turns a failure into one error line; the
// transfer itself goes on. Also the flow-calculation stop and restart every
// download shares, and the closing report of a failed download.
//
// Owns the transfer state below. The message-table state (gMsgCount,
// gMsgUploadMode, gMsgDownloadMode) belongs to translation/message_table.h.
// Stopping a running transfer: comm::requestStop() (link/link.h); every
// later call returns at once and the driver ends at its next group check.
#include <cstdint>
#include <functional>
#include <string>

#include "link/link.h"
#include "transfer/transfer_view.h"

// DeviceId the last upload / download call addressed (see xfer::RunAddress).
extern std::string& gUploadDeviceId;
extern std::string& gDownloadDeviceId;
// Percent of the bar one setup item is worth; set by the transfer windows.
extern float& gUploadProgressStep;
extern float& gDownloadProgressStep;
// Number of the message the message transfer handles.
extern int16_t& gMsgUploadIndex;
extern int16_t& gMsgDownloadIndex;
// Result of the download's last stop or restart of the flow calculations (-1/0).
extern int16_t& gFlowCalcsStopped;
// FLAG_FAMILY_ZR1 as it stood when the transfer started (-1/0); the drivers set
// them, the item groups test them.
extern int16_t& gUploadFamilyZR1;
extern int16_t& gDownloadFamilyZR1;

// Reads `item` `count` times (a code of 7 or more characters is a selector: it
// is written with an empty value instead). Returns 1 when target took a
// non-empty answer; otherwise 0 and target keeps its value. Failures (no
// answer, answers that differ, "READ ONLY ITEM", "BAD VALUE") add
// "Error reading " & label to the error list.
int16_t ReadItemWithProgress(std::string& target, const std::string& item, const std::string& label, int count);
// Writes value to item; a failure adds label & "  <" & value & ">" and the reason.
// A value holding a control character (below 32, or 127) is refused before
// anything is sent, with an error line naming the character's code.
void WriteItemWithProgress(const std::string& item, const std::string& value, const std::string& label);
// As WriteItemWithProgress; an empty value goes out as two double quotes.
void WriteItemQuoted(const std::string& item, const std::string& value, const std::string& label);
// Switches the instrument's flow calculations off when they run ("v03,11" = "0").
// True only when this call stopped them. Status lines go to `list`.
bool StopFlowCalculations(xfer::TransferView& list);
// Switches them on again; true on success.
bool RestartFlowCalculations(xfer::TransferView& list);
// Closing report of a download that the user cancelled or that lost the
// instrument; flow calculations still stopped (gFlowCalcsStopped) are
// restarted first, as a closing write.
void OnTransferFailure();

namespace xfer {

// The closing line of OnTransferFailure alone, added to list: for a driver
// that puts the instrument back itself.
void addFailureLine(TransferView& list);

// The writes that put the instrument back however a transfer ends: the flow
// calculations restarted, the display language a message transfer changed
// put back, the serial settings released. They run in the link's closing
// scope (comm::ClosingScope): Stop no longer stops them, and afterwards the
// flags say the transfer was stopped (or lost the instrument) as before. When
// the transfer was stopped, the line is readied first: over the network one
// reconnect when the connection was lost (at most one for all the writes,
// also when it drops under one of them), then a resynchronisation. Each write
// gets its normal attempts and a fresh port-reset allowance.
class ClosingWrites {
public:
    ClosingWrites();
    ClosingWrites(const ClosingWrites&) = delete;
    ClosingWrites& operator=(const ClosingWrites&) = delete;

    // Runs one closing write; its result.
    bool write(const std::function<bool()>& send);

private:
    bool reconnectIfLost();

    const comm::ClosingScope scope_;
    bool reconnected_ = false;
};

// The instrument a transfer addresses: its window checks the device id once,
// its driver names it here for the whole run, and every engine call of the run
// addresses it. A call made outside any run (the live view's error log)
// addresses the unit of the setup.
class RunAddress {
public:
    explicit RunAddress(std::string deviceId);
    ~RunAddress();
    RunAddress(const RunAddress&) = delete;
    RunAddress& operator=(const RunAddress&) = delete;

    const std::string& deviceId() const { return deviceId_; }

private:
    std::string deviceId_;
    const std::string* previous_;
};
// The device id engine calls address now.
std::string addressedDevice();

// The outcome of one engine read, for the item groups that must tell a failed
// read from an empty answer.
enum class ReadOutcome { Value, Empty, Failed, Aborted };
// ReadItemWithProgress with its outcome; result is what ReadItemWithProgress returns.
ReadOutcome readItem(std::string& target, const std::string& item, const std::string& label, int count,
                     int16_t* result = nullptr);

// WriteItemWithProgress with its outcome: true when the instrument took the
// value (or answered that the item is inactive); false when the write failed
// or the transfer was stopped.
bool writeItem(const std::string& item, const std::string& value, const std::string& label);

// Adds an error line to the running upload (error list and, while the report
// window takes lines, the log) and counts it as a failed read.
void uploadError(const std::string& line);

// While an object lives, engine calls report into `view` instead of their own
// direction's view: for an item one direction sends for the other (an upload
// selecting a fluid or the display language, a message download reading the
// count). Progress does not move for such calls; a failure counts as an error
// of the transfer that owns `view` (gReadFailed for the upload, gWriteFailed for
// the download; nothing for a view of neither, such as a report's).
class ReportInto {
public:
    explicit ReportInto(TransferView& view);
    ~ReportInto();
    ReportInto(const ReportInto&) = delete;
    ReportInto& operator=(const ReportInto&) = delete;

private:
    TransferView* previous_;
};

// Where a read's error line goes now: the view of the running ReportInto, else
// the upload's. For reads made outside the engine (the link's version probe).
TransferView& readErrorView();

// The paces of the message transfers: a step of the bar every pace messages.
int messageUploadPace(int16_t count);
int messageDownloadPace(int16_t count);

} // namespace xfer
