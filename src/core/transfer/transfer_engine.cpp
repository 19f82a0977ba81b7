// The transfer engine: reads and writes with progress, status, log and error lines.
#include "transfer/transfer_engine.h"

#include <algorithm>

#include "link/link.h"
#include "platform/reset.h"
#include "platform/text.h"
#include "document/showrpt.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "translation/message_table.h"

namespace {
struct TransferEngineState {  // the engine's globals, at their start values
    std::string uploadDeviceId;
    std::string downloadDeviceId;
    float uploadProgressStep = 0;
    float downloadProgressStep = 0;
    int16_t msgUploadIndex = 0;
    int16_t msgDownloadIndex = 0;
    int16_t flowCalcsStopped = 0;
    int16_t uploadFamilyZR1 = 0;
    int16_t downloadFamilyZR1 = 0;
    xfer::TransferView* redirect = nullptr;
    const std::string* runAddress = nullptr;
};
TransferEngineState state;
} // namespace

std::string& gUploadDeviceId = state.uploadDeviceId;
std::string& gDownloadDeviceId = state.downloadDeviceId;
float& gUploadProgressStep = state.uploadProgressStep;
float& gDownloadProgressStep = state.downloadProgressStep;
int16_t& gMsgUploadIndex = state.msgUploadIndex;
int16_t& gMsgDownloadIndex = state.msgDownloadIndex;
int16_t& gFlowCalcsStopped = state.flowCalcsStopped;
int16_t& gUploadFamilyZR1 = state.uploadFamilyZR1;
int16_t& gDownloadFamilyZR1 = state.downloadFamilyZR1;

namespace xfer {
namespace {

TransferView*& gRedirect = state.redirect;
const std::string*& gRunAddress = state.runAddress;

void logLine(const std::string& line) {
    if (gReportShown) AppendReportLine(line);
}

// An access code is never shown or logged in the clear.
std::string shownValue(const std::string& item, const std::string& value) {
    return fnIsSecretItem(item.substr(0, 6)) && !value.empty() ? std::string("****") : value;
}

// Marks a failure against the transfer that owns the view.
void countFailure(TransferView& view) {
    // A view of neither transfer (a report's own) fails no transfer.
    if (&view == &uploadView())
        gReadFailed = -1;
    else if (&view == &downloadView())
        gWriteFailed = -1;
}

void stepUploadBar(TransferView& view) {
    if (!gMsgUploadMode) {
        if (view.bar() >= 99) return;
        float adjust = 0.0f;
        if (!FlowmeterUsesTable(fnCInt(fnVal(gSetup.gFlowmeterType))))
            adjust = 0.1f;
        else if (gNumLinearPoints <= 16)
            adjust = -0.16f;
        const float total = view.total() + gUploadProgressStep + adjust;
        view.setTotal(total);
        view.setBar(total <= 100 ? total : 100);
        return;
    }
    if (view.bar() >= 100) return;
    if (gMsgUploadIndex % messageUploadPace(gMsgCount) == 0) view.setBar(view.bar() + 1);
}

void stepDownloadBar(TransferView& view) {
    if (view.bar() >= 100) return;
    if (!gMsgDownloadMode) {
        const float total = view.total() + gDownloadProgressStep;
        view.setTotal(total);
        view.setBar(total <= 100 ? total : 100);
        return;
    }
    if (gMsgDownloadIndex % messageDownloadPace(gMsgCount) == 0) view.setBar(view.bar() + 1);
}

int pace(int16_t count) {
    const int p = fnCInt(count / 100.0 + 1);
    return p > 0 ? p : 1;
}

} // namespace

int messageUploadPace(int16_t count) { return count == 0 ? 20 : pace(count); }
int messageDownloadPace(int16_t count) { return pace(count); }

RunAddress::RunAddress(std::string deviceId) : deviceId_(std::move(deviceId)), previous_(gRunAddress) {
    gRunAddress = &deviceId_;
}
RunAddress::~RunAddress() { gRunAddress = previous_; }

std::string addressedDevice() { return gRunAddress ? *gRunAddress : fnDeviceId(); }

ReportInto::ReportInto(TransferView& view) : previous_(gRedirect) { gRedirect = &view; }
ReportInto::~ReportInto() { gRedirect = previous_; }

TransferView& readErrorView() { return gRedirect ? *gRedirect : uploadView(); }

void uploadError(const std::string& line) {
    uploadView().addError(line);
    logLine("********" + line);
    gReadFailed = -1;
}

namespace {
// A selector carries its value inside the code (seven or more characters,
// "v08,000"): it is written with an empty value and never read.
bool isSelector(const std::string& item) { return item.size() >= 7; }
} // namespace

ReadOutcome readItem(std::string& target, const std::string& item, const std::string& label, int count,
                     int16_t* result) {
    if (result) *result = 0;
    if (gCommAbort) return ReadOutcome::Aborted;
    gUploadDeviceId = addressedDevice();
    TransferView& view = gRedirect ? *gRedirect : uploadView();
    if (!gRedirect) stepUploadBar(view);
    view.clearStatus();

    bool ok = false;
    std::string first;
    if (!isSelector(item)) {
        view.addStatus("Reading " + label);
        logLine("Reading " + label + "    from: " + item);
        // The instrument's refusal words are not values.
        auto readOnce = [&](std::string& reply) {
            return fnReadItem(gUploadDeviceId, item, reply) && gReplyStatus != kReplyReadOnly &&
                   gReplyStatus != kReplyBadValue;
        };
        // The call succeeds as its last read did; answers that differ from the first fail it.
        ok = readOnce(first);
        for (int n = 2; n <= count; ++n) {
            std::string again;
            ok = readOnce(again);
            if (again != first) {
                ok = false;
                break;
            }
        }
    } else {
        view.addStatus("Writing " + label);
        logLine("Writing " + label + "      to: " + item);
        ok = fnModifyItem(gUploadDeviceId, item, "");
    }

    if (ok) {
        if (first.empty()) return ReadOutcome::Empty;
        target = first;
        if (result) *result = 1;
        return ReadOutcome::Value;
    }
    view.addError("Error reading " + label);
    logLine("********Error reading " + label);
    countFailure(view);
    return gCommAbort ? ReadOutcome::Aborted : ReadOutcome::Failed;
}

} // namespace xfer

int16_t ReadItemWithProgress(std::string& target, const std::string& item, const std::string& label, int count) {
    int16_t result = 0;
    xfer::readItem(target, item, label, count, &result);
    return result;
}

bool xfer::writeItem(const std::string& item, const std::string& value, const std::string& label) {
    using namespace xfer;
    if (gCommAbort) return false;
    gDownloadDeviceId = xfer::addressedDevice();
    TransferView& view = gRedirect ? *gRedirect : downloadView();
    if (!gRedirect) stepDownloadBar(view);
    // An item code sent without a value is a read: the instrument answers with
    // its own value, never "OK", so an empty text (a blank unit label or
    // descriptor) would be tried three times and reported as failed while the
    // instrument kept its old text. Sent quoted, the instrument gets the empty
    // text. Selectors carry their value inside the code and stay as they are.
    const std::string sent = value.empty() && !isSelector(item) ? std::string("\"\"") : value;
    const std::string shown = shownValue(item, sent);
    view.clearStatus();
    // A control character would end or cut off the command on the line: the
    // value is refused before anything goes out, and the line says which
    // character and why (shown as "?" so the list keeps one line per error).
    if (const int code = firstControlChar(sent); code >= 0) {
        std::string printable = shown;
        std::replace_if(printable.begin(), printable.end(), isControlChar, '?');
        const std::string line =
            label + "  <" + printable + "> - Not sent: character code " + fnStr(code) + " is a control character";
        view.addError(line);
        logLine("      >>>>>>>>     " + line);
        countFailure(view);
        return false;
    }
    view.addStatus("Writing " + label + " = " + shown);
    logLine("Writing " + label + " = " + shown + "      at: " + item);
    if (fnModifyItem(gDownloadDeviceId, item, sent)) return true;

    std::string line = label + "  <" + shown + ">";
    switch (gReplyStatus) {
    case kReplyReadOnly: line += " - Read only item"; break;
    case kReplyNotFound: line += " - Command not found"; break;
    case kReplyInactive: return false;
    case kReplyBadValue: line += " - Bad value"; break;
    default: break;
    }
    view.addError(line);
    logLine("      >>>>>>>>     " + line);
    if (gRedirect) countFailure(view);
    return false;
}

void WriteItemWithProgress(const std::string& item, const std::string& value, const std::string& label) {
    xfer::writeItem(item, value, label);
}

// The engine already sends an empty text quoted, so the quoted form is the
// ordinary write; the name stays for the items that are always texts.
void WriteItemQuoted(const std::string& item, const std::string& value, const std::string& label) {
    WriteItemWithProgress(item, value, label);
}

bool StopFlowCalculations(xfer::TransferView& list) {
    list.clearStatus();
    list.addStatus("Checking unit flow calculations");
    gDownloadDeviceId = xfer::addressedDevice();
    std::string reply;
    fnReadItem(gDownloadDeviceId, "v03,11", reply);
    if (reply != "0") return false;
    list.clearStatus();
    list.addStatus("Setting flow calculations off");
    if (fnModifyItem(gDownloadDeviceId, "v03,111", "")) {
        list.addStatus("Flow calculations stopped");
        return true;
    }
    list.addStatus("Unable to stop flow calculations");
    return false;
}

bool RestartFlowCalculations(xfer::TransferView& list) {
    list.clearStatus();
    if (fnModifyItem(gDownloadDeviceId, "v03,110", "")) {
        list.addStatus("Flow calculations restarted");
        return true;
    }
    list.addStatus("Unable to restart flow calculations");
    return false;
}

// Not only after the user's Stop: an instrument that fell silent and came back
// must not be left with its calculations off either.
void OnTransferFailure() {
    xfer::TransferView& list = xfer::downloadView();
    list.clearStatus();
    if (gFlowCalcsStopped) {
        xfer::ClosingWrites closing;
        gFlowCalcsStopped = closing.write([&] { return RestartFlowCalculations(list); }) ? -1 : 0;
    }
    xfer::addFailureLine(list);
}

void xfer::addFailureLine(TransferView& list) {
    if (gUserStop)
        list.addStatus("User cancelled communications");
    else
        list.addStatus("Device " + gDownloadDeviceId + " not responding");
}

namespace xfer {

ClosingWrites::ClosingWrites() {
    if (comm::pastEndLimit()) return;
    reconnectIfLost();
    // The instrument's parser is put in a known state after a stop. (A command
    // left half-sent is cut off by the link itself before the next one.)
    if (scope_.stopped()) fnResyncComm();
}

// A dropped connection is made again, once for all the closing writes: the
// instrument may well be there.
bool ClosingWrites::reconnectIfLost() {
    if (reconnected_ || !fnNetworkSelected() || fnLineOpen() || comm::pastEndLimit()) return false;
    reconnected_ = true;
    return fnNetConnect(gModemPCPhoneNum, nullptr, 2) == 1;
}

bool ClosingWrites::write(const std::function<bool()>& send) {
    // A link that gave up under an earlier write gives this one its attempts again.
    auto attempt = [&] {
        gCommAbort = 0;
        gCommLost = 0;
        gPortResetCount = 0;
        return send();
    };
    reconnectIfLost();
    // A connection that dropped under the write is made again and the write tried once more.
    return attempt() || (reconnectIfLost() && attempt());
}

} // namespace xfer

namespace {
const bool registered = plat::registerStateReset([] { state = {}; });
} // namespace
