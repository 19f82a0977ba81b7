// The whole-setup upload and download drivers.
#include "transfer/setup_transfer.h"

#include <exception>
#include <new>

#include "link/link.h"
#include "platform/clock.h"
#include "platform/program_end.h"
#include "platform/reset.h"
#include "platform/text.h"
#include "platform/uiport.h"
#include "setup/check_setup.h"
#include "setup/choice_lists.h"
#include "setup/flag_groups.h"
#include "setup/flags.h"
#include "setup/models.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "setup/template_service.h"
#include "transfer/map_inputs.h"
#include "transfer/map_outputs.h"
#include "transfer/map_system.h"
#include "transfer/transfer_engine.h"

namespace xfer {

std::function<void(const std::string& group)> gTransferProbe;

namespace {

// Holds every piece of driver state in one value so the registered state reset can put all of it
// back to these start values with one assignment; the references below are the names the drivers
// use for its fields.
struct SetupTransferState {  // the drivers' globals, at their start values
    RunEnd uploadEnd = RunEnd::None;
    RunEnd downloadEnd = RunEnd::None;
    bool signOnPending = false;
    int running = 0;
};
SetupTransferState state;
RunEnd& gUploadEnd = state.uploadEnd;
RunEnd& gDownloadEnd = state.downloadEnd;
bool& gSignOnPending = state.signOnPending;
int& gRunning = state.running;

// Width of one sign-on line: the instrument sends and takes the two lines as a single item, cut
// and padded at this width.
constexpr int kSignOnLength = 20;

// The upload ended early: its driver unwinds from any depth to UploadSetup.
struct UploadStopped {};

// Reports each group name, before any abort test, to whatever hook is installed; with no hook set
// this does nothing.
void probe(const char* group) {
    if (gTransferProbe) gTransferProbe(group);
}

// Closes the view log only if one is open, then clears the handle so a second call on another way
// out does nothing.
void closeViewLog() {
    if (gViewLogFile) fnCloseViewLog();
    gViewLogFile = 0;
}

// The view log is kept while a supervisor works without a preset model.
void openViewLogIfWanted() {
    if (gOemModel == -1 && gSupervisorMode)
        fnOpenViewLog();
    else
        gViewLogFile = 0;
}

// ---- upload --------------------------------------------------------------------------

void uploadCheck(const char* group) {
    // The probe runs even when the check is about to stop the upload, so the hook sees the group
    // whose check failed.
    probe(group);
    // On an abort this reports through EndUpload, closes the log, records Aborted and throws
    // UploadStopped, which UploadSetup catches; the groups not yet read are skipped and the run
    // stops at this check.
    if (gCommAbort) {
        EndUpload();
        closeViewLog();
        gUploadEnd = RunEnd::Aborted;
        throw UploadStopped{};
    }
    // Without an abort, the setup is checked after every group, so each group is checked against
    // the values read so far.
    CheckSetup();
}

// The answer is seeded with the current first line; if the read does not return 1, both lines and
// the pending flag stay as they were.
void readSignOn() {
    std::string answer = gSignOnLine[0];
    if (ReadItemWithProgress(answer, "m1000", "OEM Sign-on message", 2) != 1) return;
    // Both 20-character lines come in one answer.
    gSignOnLine[1] = fnMid(answer, kSignOnLength + 1, kSignOnLength);
    gSignOnLine[0] = fnLeft(answer, kSignOnLength);
    // Marks the new sign-on as read but not yet kept: keepUploadedSetup writes it, and an undo or
    // the next upload drops it.
    gSignOnPending = true;
}

void readPrintHeader() {
    // Reads items m1010 to m1014 into print headers 1 to 5; a failed read is not checked and the
    // run goes on to the next header.
    for (int i = 0; i < 5; ++i)
        ReadItemWithProgress(gSetup.gPrintHeader[i], "m101" + std::to_string(i),
                             "Print Header " + std::to_string(i + 1), 2);
}

void uploadGroups() {
    const bool fam1 = gUploadFamilyZR1 != 0;
    const bool le = gTemplateZR1LE != 0;
    // A group whose condition is false is skipped with its check, so the probe never names a group
    // that was not read.
    auto run = [](bool when, void (*group)(), const char* name) {
        if (!when) return;
        group();
        uploadCheck(name);
    };
    run(fam1, UploadTimeClock, "UploadTimeClock");
    run(true, UploadAdmin, "UploadAdmin");
    run(true, UploadSystemParams, "UploadSystemParams");
    run(!fam1, UploadDisplay, "UploadDisplay");
    run(!fam1, UploadDisplayList, "UploadDisplayList");
    run(fam1, UploadIndicators, "UploadIndicators");
    run(!fam1, UploadUnits, "UploadUnits");
    run(true, UploadFlowInput, "UploadFlowInput");
    run(!le, UploadFluids, "UploadFluids");
    run(!le, UploadComp1, "UploadComp1");
    // Models 1 and 5 have no second component group, here and in the download.
    run(gModelNumber != 1 && gModelNumber != 5, UploadComp2, "UploadComp2");
    run(fam1, UploadControlInputs, "UploadControlInputs");
    run(true, UploadPulseOutput, "UploadPulseOutput");
    UploadCurrentOutput(0);
    uploadCheck("UploadCurrentOutput(0)");
    if (!fam1) {
        UploadCurrentOutput(1);
        uploadCheck("UploadCurrentOutput(1)");
    }
    UploadRelay(0);
    UploadRelay(1);
    uploadCheck("UploadRelay(0,1)");
    // Relays 2 and 3 come only with a first-family unit flagged for four relays; otherwise a
    // second-family unit with three relays gets relay 2 alone.
    if (IsFlagSet(FLAG_FOUR_RELAYS) && fam1) {
        UploadRelay(2);
        UploadRelay(3);
        uploadCheck("UploadRelay(2,3)");
    } else if (IsFlagSet(FLAG_FAMILY_ZR2) && IsFlagSet(FLAG_THREE_RELAYS)) {
        UploadRelay(2);
        uploadCheck("UploadRelay(2)");
    }
    run(true, UploadComm, "UploadComm");
    run(true, UploadNetwork, "UploadNetwork");
    run(true, UploadPrint, "UploadPrint");
    run(true, UploadModem, "UploadModem");
}

void runUpload(const std::string& deviceId) {
    const RunAddress address(deviceId);
    TransferView& view = uploadView();
    // The lists of options switched on and off are emptied before the groups run, since the groups
    // add to them and the final message box reads them.
    gUploadOptionsChanged = 0;
    gUploadEnabledItems.clear();
    gUploadDisabledItems.clear();
    gUploadFamilyZR1 = IsFlagSet(FLAG_FAMILY_ZR1);
    gUploadDeviceId = deviceId;

    view.start();
    view.clearErrors();
    view.clearStatus();
    view.addStatus("Establishing communication with device " + deviceId);

    // With no connection, EndUpload still writes the cancel or not-responding line, and the end is
    // NoContact rather than Aborted.
    if (!fnEstablishComm(deviceId, false)) {
        EndUpload();
        gUploadEnd = RunEnd::NoContact;
        return;
    }
    // Two port resets tolerated, as establishing left it.
    comm::resetAfterConnect(2);
    uploadCheck("connection");
    // Any way out from here that does not reach the last line leaves Aborted, unless an exception
    // handler records Failed.
    gUploadEnd = RunEnd::Aborted;  // until it comes through

    openViewLogIfWanted();
    if (!IsFlagSet(FLAG_FAMILY_RQV)) readSignOn();
    uploadCheck("sign-on");
    if (!IsFlagSet(FLAG_FAMILY_RQV)) readPrintHeader();

    uploadGroups();
    // Every group is read and checked: the upload is complete, whatever is clicked from now on.
    comm::settleSeries();

    // Flags, unit lists and the setup check are redone only once all groups are in, because they
    // depend on values from several groups.
    RecomputeAllFlags();
    FillUnitLists();
    CheckSetup();

    view.setBar(100);
    view.clearStatus();
    view.addStatus("Upload complete");

    if (gUploadOptionsChanged) {
        std::string text;
        // The enabled list comes first; with only disabled items the text starts at the disabled
        // heading.
        if (!gUploadEnabledItems.empty()) text = "The following items have been enabled:\n" + gUploadEnabledItems;
        if (!gUploadDisabledItems.empty())
            text += "The following items have been disabled:\n" + gUploadDisabledItems;
        MsgBox(text, vbExclamation, "Upload Complete");
    }
    // The uploaded setup matches the instrument, so it starts with no unsaved changes.
    ClearSetupChanged();
    closeViewLog();
    gUploadEnd = RunEnd::Complete;
}

// ---- download ------------------------------------------------------------------------

class DownloadRun {
public:
    explicit DownloadRun(const std::string& deviceId) : address_(deviceId) {}
    void run();

private:
    void check(const char* group);
    void body();
    void finish(bool failed);

    // These flags carry the flow-calculation state from body to finish, so finish restarts only
    // what this run stopped and has not already restarted.
    bool connected_ = false;
    bool calcsStopped_ = false;    // this download stopped the flow calculations
    bool calcsRestarted_ = false;  // and a restart since succeeded
    bool restartFailed_ = false;
    bool reported_ = false;        // the abort report is out
    const RunAddress address_;
};

// Once an abort is seen the rest of the items return at once; the report is
// given once, and the flow calculations and the serial settings are put back
// on the way out, where every way out passes.
void DownloadRun::check(const char* group) {
    probe(group);
    // Each check after the first one that sees an abort returns at once, so the failure line and
    // log close happen once, however many groups follow.
    if (!gCommAbort || reported_) return;
    reported_ = true;
    // The report only: the restart is the way out's.
    downloadView().clearStatus();
    addFailureLine(downloadView());
    closeViewLog();
}

void DownloadRun::body() {
    const bool fam1 = gDownloadFamilyZR1 != 0;
    const bool rqv = IsFlagSet(FLAG_FAMILY_RQV) != 0;
    const bool le = gTemplateZR1LE != 0;
    TransferView& view = downloadView();

    openViewLogIfWanted();
    comm::resetAfterConnect(2);
    check("connection");

    // Serial changes are paused first; finish always writes the resume, so the pause never
    // outlasts the run.
    WriteItemQuoted("v14,09", "1", "Pause Serial Changes");

    if (!rqv) {
        std::string signOn;
        for (const auto& line : gSignOnLine) signOn += fnFormatText(fnLeft(line, kSignOnLength), "!@@@@@@@@@@@@@@@@@@@@");
        // Two empty lines send nothing, so an instrument's sign-on is not blanked when the editor
        // holds none; otherwise each line is cut to 20 characters and formatted, then the two are
        // joined.
        if (!(gSignOnLine[0].empty() && gSignOnLine[1].empty()))
            WriteItemWithProgress("m1000", signOn, "OEM Sign-on message");
        check("sign-on");
    }

    if (!fam1) {
        // Only units outside the first family have their calculations stopped, and not after an
        // abort; gFlowCalcsStopped shows -1 while they are stopped.
        if (!gCommAbort) calcsStopped_ = StopFlowCalculations(view);
        gFlowCalcsStopped = calcsStopped_ ? -1 : 0;
        check("flow calculations stop");
        downloadPrintInitiate();
        check("v16,01");
    }
    downloadSerialUsage();
    check("v14,01");

    if (!rqv) {
        for (int i = 0; i < 5; ++i) {
            WriteItemQuoted("m101" + std::to_string(i), gSetup.gPrintHeader[i], "Print Header " + std::to_string(i + 1));
            check("print header");
        }
    }

    downloadKeyItems();
    check("v03,01");
    if (!fam1) {
        downloadClearDisplayList();
        check("v07,02");
    }
    // The flow key items get the check as a callback, so an abort is seen between items and not
    // only after the whole group.
    downloadFlowKeyItems([this] { check("flow key item"); });
    downloadComp1KeyItems();
    check("v08,01");
    if (gModelNumber != 1 && gModelNumber != 5) {
        downloadComp2KeyItems();
        check("v08,15");
    }

    auto run = [this](bool when, void (*group)(), const char* name) {
        if (!when) return;
        group();
        check(name);
    };
    run(fam1, DownloadTimeClock, "DownloadTimeClock");
    run(fam1, DownloadControlInputs, "DownloadControlInputs");
    run(fam1, DownloadIndicators, "DownloadIndicators");
    run(!fam1, DownloadUnits, "DownloadUnits");
    run(true, DownloadSystemParams, "DownloadSystemParams");
    run(true, DownloadFlowInput, "DownloadFlowInput");
    run(!fam1, DownloadDisplay, "DownloadDisplay");
    run(!le, DownloadComp1, "DownloadComp1");
    run(gModelNumber != 1 && gModelNumber != 5, DownloadComp2, "DownloadComp2");
    run(!le, DownloadFluids, "DownloadFluids");
    run(true, DownloadPulseOutput, "DownloadPulseOutput");
    DownloadCurrentOutput(0);
    check("DownloadCurrentOutput(0)");
    if (!fam1) {
        DownloadCurrentOutput(1);
        check("DownloadCurrentOutput(1)");
    }
    DownloadRelay(0);
    DownloadRelay(1);
    check("DownloadRelay(0,1)");
    run(true, DownloadNetwork, "DownloadNetwork");
    if (fam1) {
        DownloadRelay(2);
        DownloadRelay(3);
        check("DownloadRelay(2,3)");
    } else if (IsFlagSet(FLAG_FAMILY_ZR2) && IsFlagSet(FLAG_THREE_RELAYS)) {
        DownloadRelay(2);
        check("DownloadRelay(2)");
    }
    run(fam1, DownloadModem, "DownloadModem");
    run(true, DownloadAdmin, "DownloadAdmin");
    run(!fam1, DownloadDisplayList, "DownloadDisplayList");

    // The restart comes here, before the print list, comm and print groups; after an abort it is
    // left to finish.
    if (calcsStopped_ && !gCommAbort) {
        calcsRestarted_ = RestartFlowCalculations(view);
        restartFailed_ = !calcsRestarted_;
        gFlowCalcsStopped = calcsRestarted_ ? 0 : -1;
    }
    run(true, DownloadPrintList, "DownloadPrintList");
    run(true, DownloadComm, "DownloadComm");
    run(true, DownloadPrint, "DownloadPrint");
}

// Every way out: flow calculations running again, serial settings released,
// and the last status telling how it ended. The status never says complete
// when the instrument could not be put back.
void DownloadRun::finish(bool failed) {
    // How it ended is decided here: a Stop under the closing writes changes it no more.
    comm::settleSeries();
    TransferView& view = downloadView();
    const bool aborted = gCommAbort != 0;
    const bool userStop = gUserStop != 0;
    const double bar = view.bar();
    const float total = view.total();
    const std::vector<std::string> report = view.status();

    bool released = false;
    {
        ClosingWrites closing;
        // This repeats a restart that failed in body or never ran, and restartFailed_ ends up
        // reflecting the last attempt only.
        if (calcsStopped_ && !calcsRestarted_) {
            calcsRestarted_ = closing.write([&] { return RestartFlowCalculations(view); });
            restartFailed_ = !calcsRestarted_;
        }
        released = closing.write([] { return writeItem("v14,09", "0", "Resume Serial Changes"); });
    }
    gFlowCalcsStopped = calcsStopped_ && !calcsRestarted_ ? -1 : 0;
    // Example: no abort, restart fine, but the resume write fails, so putBack is false and the run
    // ends Failed with "Download failed" even though every group went out.
    const bool putBack = released && !restartFailed_;

    view.clearStatus();
    // A download that threw is reported as failed even when an abort was also seen.
    if (failed || (!aborted && !putBack)) {
        view.setBar(bar);
        view.setTotal(total);
        view.addStatus("Download failed");
    } else if (aborted) {
        // The cancel or not-responding report stays the last word.
        view.setBar(bar);
        view.setTotal(total);
        for (const auto& line : report)
            if (line == "User cancelled communications" || line.rfind("Device ", 0) == 0) view.addStatus(line);
        if (view.status().empty()) view.addStatus(userStop ? "User cancelled communications"
                                                            : "Device " + address_.deviceId() + " not responding");
    } else {
        view.setBar(100);
        view.addStatus("Download complete");
    }
    // Added after the outcome line, so a complete or aborted status can still be followed by this
    // warning.
    if (restartFailed_) view.addStatus("Unable to restart flow calculations");
    closeViewLog();
    gDownloadEnd = failed || (!aborted && !putBack) ? RunEnd::Failed : aborted ? RunEnd::Aborted : RunEnd::Complete;
}

void DownloadRun::run() {
    TransferView& view = downloadView();
    gDownloadFamilyZR1 = IsFlagSet(FLAG_FAMILY_ZR1);
    gDownloadDeviceId = address_.deviceId();
    // Cleared at the start so a flag left by an earlier download is not shown for this one.
    gFlowCalcsStopped = 0;
    view.start();
    view.clearErrors();
    view.clearStatus();
    view.addStatus("Establishing communication with device " + address_.deviceId());

    if (!fnEstablishComm(address_.deviceId(), false)) {
        // Without a connection nothing was stopped or paused, so finish is skipped and the end is
        // NoContact.
        OnTransferFailure();
        gDownloadEnd = RunEnd::NoContact;
        return;
    }
    connected_ = true;
    std::string why;
    bool failed = false;
    try {
        body();
    } catch (const std::exception& e) {
        failed = true;
        why = e.what();
    } catch (...) {
        failed = true;
    }
    finish(failed);
    // The error box comes only after finish, so the instrument has been put back before the dialog
    // waits for the person.
    if (failed) ShowErrorMessage("Unhandled error in download", why);
}

} // namespace

RunEnd lastUploadEnd() { return gUploadEnd; }
RunEnd lastDownloadEnd() { return gDownloadEnd; }
bool uploadSignOnPending() { return gSignOnPending; }

UploadUndo UploadUndo::take() {
    UploadUndo u;
    u.setup = gSetup;
    u.signOn = gSignOnLine;
    // The network card option is saved apart from the setup, because restore sets it through the
    // option button rather than by copying.
    u.networkCard = IsFlagSet(FLAG_NETWORK_CARD) != 0;
    return u;
}

void UploadUndo::restore() const {
    // The button is pressed only when the flag differs and before the setup is copied back, so the
    // copy is the last thing to write gSetup.
    if ((IsFlagSet(FLAG_NETWORK_CARD) != 0) != networkCard)
        templateService().pressOptionButton(OptionButton::NetworkCard);
    gSetup = setup;
    gSignOnLine = signOn;
    gSignOnPending = false;
    RecomputeAllFlags();
    FillUnitLists();
    // Set again after the flag recompute and the list refill, so the value left is the snapshot's.
    gSetup.gSetupChanged = setup.gSetupChanged;
}

void keepUploadedSetup() {
    // The flag is cleared before the write, so the sign-on is written at most once per upload,
    // even if the write fails.
    if (!gSignOnPending) return;
    gSignOnPending = false;
    WriteOemSignOn();
}

bool transferRunning() { return gRunning > 0; }

// Scopes count up and down, so nested transfers keep transferRunning true until the outermost one
// ends.
TransferScope::TransferScope() { ++gRunning; }
TransferScope::~TransferScope() { --gRunning; }

namespace {
// A termination signal stops a running transfer and gives it the grace time
// to put the instrument back; the link waits for nothing beyond it.
const bool graceRegistered = plat::registerSignalGrace([] { return transferRunning(); },
                                                       [](int64_t limitMs) {
                                                           // Example: a grace limit of 3000 ms taken at 10000
                                                           // ms sets the link's end at 13000 ms; the stop
                                                           // request then sends the run down its closing path
                                                           // within that time.
                                                           comm::setEndLimit(plat::clock().nowMs() + limitMs);
                                                           comm::requestStop();
                                                       });

// The reset clears the end results, the pending sign-on and the running count, and removes the
// probe.
const bool registered = plat::registerStateReset([] {
    state = {};
    gTransferProbe = nullptr;
});
} // namespace

} // namespace xfer

void EndUpload() {
    xfer::TransferView& view = xfer::uploadView();
    view.clearStatus();
    // Tells a cancel by the person apart from an instrument that stopped answering, using the
    // addressed device.
    if (gUserStop)
        view.addStatus("User cancelled communications");
    else
        view.addStatus("Device " + xfer::addressedDevice() + " not responding");
}

// Uses the device id of the current setup.
void UploadSetup() { UploadSetup(fnDeviceId()); }

void UploadSetup(const std::string& deviceId) {
    using namespace xfer;
    TransferScope running;
    BusyCursor busy;
    // A sign-on read by an earlier upload and not yet kept is dropped before this run starts.
    gSignOnPending = false;
    try {
        runUpload(deviceId);
    } catch (const UploadStopped&) {
        // the group check has reported
    } catch (const std::exception& e) {
        // Any other exception ends the upload as Failed with the log closed; no group after the
        // throw is read.
        closeViewLog();
        gUploadEnd = RunEnd::Failed;
        uploadView().clearStatus();
        uploadView().addStatus("Upload failed");
        ShowErrorMessage("Unhandled error in upload", e.what());
    } catch (...) {
        closeViewLog();
        gUploadEnd = RunEnd::Failed;
        uploadView().clearStatus();
        uploadView().addStatus("Upload failed");
        ShowErrorMessage("Unhandled error in upload");
    }
    // However it ended, what the window does next (closing the connection) cannot change it.
    comm::settleSeries();
}

void DownloadSetup() { DownloadSetup(fnDeviceId()); }

void DownloadSetup(const std::string& deviceId) {
    xfer::TransferScope running;
    BusyCursor busy;
    // The run object lasts only for this call, so each download starts with its flags cleared and
    // the address taken from this id.
    xfer::DownloadRun(deviceId).run();
    comm::settleSeries();
}
