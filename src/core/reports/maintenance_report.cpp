// The maintenance report and the live Version & Audit block.
#include "reports/maintenance_report.h"

#include <exception>
#include <vector>

#include "link/link.h"
#include "platform/reset.h"
#include "platform/uiport.h"
#include "reports/setup_report.h"
#include "document/showrpt.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "setup/status_texts.h"
#include "transfer/transfer_engine.h"

namespace {

const char* const kErr = "*ERR*";

const bool registered = plat::registerStateReset([] { rpt::liveReadView().reset(); });

void line(const std::string& text) { AppendReportLine(text); }

// Mid$(text, start, length) with a 1-based start: as much as the text holds.
std::string mid(const std::string& text, size_t start, size_t length) {
    return start - 1 < text.size() ? text.substr(start - 1, length) : std::string();
}

// Splits a text at its CR LF pairs; a last piece without a line end counts,
// an empty one after the last line end does not.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
        out.push_back(text.substr(from, at - from));
    if (from < text.size()) out.push_back(text.substr(from));
    return out;
}

// Establishes communication for a report. The link's own version-probe error
// line goes to the reports' view, not to the upload's.
// Each report's live reads start from an empty view.
bool establishForReport() {
    xfer::TransferView& view = rpt::liveReadView();
    view.start();
    view.clearStatus();
    view.clearErrors();
    xfer::ReportInto into(view);
    fnResetCommState();
    return fnEstablishComm(ReportDeviceId, false);
}

// An identity row read twice through the transfer engine; the two answers must
// agree. Its status and error lines stay in the reports' view. A failed read
// shows "*ERR*": an empty value would look like a blank field on the instrument.
std::string readIdentity(const std::string& item, const std::string& label) {
    xfer::TransferView& view = rpt::liveReadView();
    xfer::ReportInto into(view);
    std::string value;
    const xfer::ReadOutcome outcome = xfer::readItem(value, item, label, 2);
    view.setBar(view.bar() + 25);
    return outcome == xfer::ReadOutcome::Failed || outcome == xfer::ReadOutcome::Aborted ? std::string(kErr) : value;
}

std::string liveItem(const char* vForm, const char* mForm) { return gProtocolVariant == 1 ? mForm : vForm; }

std::string notConnectedText(const std::string& middle) {
    return "Could not establish communication with the device id '" + ReportDeviceId + "'" + gCrLf + gCrLf + middle;
}

void writeMaintenance() {
    line("");
    line("MAINTENANCE REPORT");
    line("------------------");
    line("");
    line("System Description");
    line("------------------");
    static const struct {
        const char* item;
        const char* label;
        const char* row;
    } identity[] = {
        {"v19,03", "Order Code", "Order Code:               "},
        {"v19,04", "Serial Number", "Serial Number:            "},
        {"v19,05", "Serial Number Sensor", "Serial Number Sensor:     "},
        {"v19,01", "Software Version", "Software Version:         "},
    };
    for (const auto& r : identity) line(r.row + readIdentity(r.item, r.label));

    std::string value;
    line("");
    line("Calibation Record");
    line("-----------------");
    ReadReportItem("v20,00", value);
    line("Configuration:            " + value);
    ReadReportItem("v20,01", value);
    line("Calibration:              " + value);

    line("");
    line("Error & Alarm History");
    line("---------------------");
    ReadReportItem("v20,07", value);
    // A failed read is said as such: decoded, "*ERR*" would read as no alarms.
    if (value == kErr) {
        line(kErr);
        return;
    }
    for (const std::string& text : linesOf(fnDecodeStatusBits(value))) line(text);
}

} // namespace

namespace rpt {

xfer::TransferView& liveReadView() {
    static xfer::TransferView view;
    return view;
}

std::string reportDateForm(const std::string& reply) {
    return mid(reply, 1, 2) + " " + mid(reply, 3, 2) + " " + mid(reply, 5, 4);
}

std::string reportTimeForm(const std::string& reply) { return mid(reply, 1, 2) + ":" + mid(reply, 3, 2); }

} // namespace rpt

void ReadReportItem(const std::string& item, std::string& value) {
    std::string reply;
    value = fnReadItem(ReportDeviceId, item, reply) ? reply : std::string(kErr);
}

void BuildMaintenanceReport() {
    plat::ui().setBusy(true);
    rpt::setReportWindowEnabled(false);
    gReportComplete = true;
    ReportDeviceId = fnDeviceId();
    try {
        if (establishForReport()) {
            writeMaintenance();
        } else {
            const std::string text = notConnectedText(
                "The device must be connected before this report can be printed." + gCrLf +
                "If the device is connected, please check the COM port settings and device id." + gCrLf);
            MsgBox(text, vbExclamation, "Cannot print report.");
            gReportComplete = false;
            // The message takes the place of the whole text, header included.
            ClearReport();
            for (const std::string& l : linesOf(text)) line(l);
        }
    } catch (const std::exception& e) {
        ShowErrorMessage("Error generating the maintainence report.", e.what());
        gReportComplete = false;
    }
    plat::ui().setBusy(false);
    if (fnNetworkSelected()) fnNetClose();
    rpt::setReportWindowEnabled(true);
}

void WriteVersionAuditBlock() {
    line("");
    line(fnSubstModelName("<<ModelName>> System Setup Report "));
    line("--------------------------");
    if (!establishForReport()) {
        MsgBox(notConnectedText("If the device is connected, please check the device id and "
                                "COM port settings on the PC as well as on the device." +
                                gCrLf + gCrLf + "Version & Audit information cannot be reported at this time." +
                                gCrLf + "The device must be connected for these items to be printed." + gCrLf),
               vbExclamation, "Cannot find device");
        gReportComplete = false;
        line("*** Device not connected.");
        line("*** Unable to report version & Audit information.");
        line("");
        return;
    }
    static const struct {
        const char* label;
        const char* vForm;
        const char* mForm;
        std::string (*form)(const std::string&);
    } rows[] = {
        {"Date                     ", "v00,11", "m00,11", rpt::reportDateForm},
        {"Time                     ", "v00,12", "m00,12", rpt::reportTimeForm},
        {"Audit Trail-CAL          ", "v20,01", "v20,01", nullptr},
        {"Audit Trail-CFG          ", "v20,00", "v20,00", nullptr},
        {"Software Version         ", "v19,01", "m19,01", nullptr},
        {"Hardware Version         ", "v19,02", "m19,02", nullptr},
        {"Next Calibration         ", "v20,08", "m20,08", rpt::reportDateForm},
    };
    std::string value;
    for (const auto& r : rows) {
        ReadReportItem(liveItem(r.vForm, r.mForm), value);
        line(r.label + (r.form ? r.form(value) : value));
    }
}
