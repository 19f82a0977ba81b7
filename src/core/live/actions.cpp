/*
 * Runs confirmed instrument commands for the main window. Each simple action refuses while the
 * modem is busy and asks a yes/no question. It then locks the main window, resets the
 * communication state and establishes the link. Finally it sends a fixed list of item
 * modifications in order and stops at the first one the instrument does not take. The self-check
 * starts the same way, then waits, possibly over several rounds, for the instrument to come back.
 * It reads the result and puts the flow calculations back as they were. ActionEvents carries the
 * lock's enable and disable requests to the main window and loses all its connections on each
 * state reset.
 */
#include "live/actions.h"

#include <string>
#include <vector>

#include "link/link.h"
#include "link/modem.h"
#include "live/live_pages.h"
#include "platform/clock.h"
#include "platform/reset.h"
#include "platform/text.h"
#include "platform/uiport.h"
#include "setup/flags.h"
#include "setup/state.h"
#include "transfer/setup_transfer.h"

namespace {

// Each state reset drops every connection to the action events, so connections made before a reset
// are gone after it.
const bool registered = plat::registerStateReset([] { actionEvents().disconnect(); });

// Hourglass and a locked main window for the life of the object.
class LockedMainWindow {
public:
    // The constructor disables and the destructor re-enables, so every return from an action,
    // early or not, unlocks the window.
    LockedMainWindow() {
        plat::ui().setBusy(true);
        emit actionEvents().mainWindowEnableRequested(false);
    }
    ~LockedMainWindow() {
        emit actionEvents().mainWindowEnableRequested(true);
        plat::ui().setBusy(false);
    }
    // Copying is forbidden because a copy's destructor would enable the window a second time.
    LockedMainWindow(const LockedMainWindow&) = delete;
    LockedMainWindow& operator=(const LockedMainWindow&) = delete;
};

bool askYesNo(const std::string& question) { return MsgBox(question, vbYesNo + vbQuestion) == vbYes; }

struct Step {
    std::string item;
    std::string value;
    std::string failure;
};

// Asks, establishes the link, sends the steps in order, says how it went.
void runAction(const std::string& question, const std::vector<Step>& steps, const std::string& success) {
    // The modem check and the question come before the lock, so a refusal or a No leaves the
    // window untouched.
    if (refuseWhileModemBusy() || !askYesNo(question)) return;
    const std::string devId = fnDeviceId();
    LockedMainWindow lock;
    fnResetCommState();
    // When the link cannot be established, the action ends here with no message from this
    // function.
    if (!fnEstablishComm(devId, true)) return;
    for (const Step& s : steps) {
        // The first step not taken shows its own failure text and ends the action. Later steps are
        // not sent, and the success message is not shown.
        if (!modifyTaken(devId, s.item, s.value)) {
            MsgBox(s.failure, vbExclamation);
            return;
        }
    }
    MsgBox(success, vbInformation);
}

bool zr1Family() { return IsFlagSet(FLAG_FAMILY_ZR1) != 0; }

// ---------------------------------------------------------------------------
// Self-check

// Tries to reach the instrument until it answers or a round of waiting is over.
bool waitForInstrument(const std::string& devId) {
    // Example: with kSelfCheckWaitMs at 300000, a link that fails at once is retried about once a
    // second until five minutes have passed since the start.
    const int64_t start = plat::clock().nowMs();
    while (true) {
        // The wait cannot be cancelled: each try starts afresh.
        fnResetCommState();
        if (fnEstablishComm(devId, false)) return true;
        if (plat::clock().nowMs() - start > kSelfCheckWaitMs) return false;
        // A link that fails at once (a closed port) must not make this a busy loop.
        fnWaitMs(1000);
        // Checked again after the pause, so a round never starts another attempt once its time is
        // spent.
        if (plat::clock().nowMs() - start > kSelfCheckWaitMs) return false;
    }
}

void selfCheck() {
    const std::string& nl = gCrLf;
    if (refuseWhileModemBusy()) return;
    if (!askYesNo("Run unit self-check?" + nl + nl + "This may take a few minutes to complete.")) return;
    LockedMainWindow lock;
    const std::string devId = fnDeviceId();
    fnResetCommState();
    if (!fnEstablishComm(devId, true)) return;

    // The flow calculations run exactly when "v03,11" reads "0".
    std::string state;
    // If the state cannot be read, stateKnown is false, and the calculations are later neither
    // restarted nor stopped.
    const bool stateKnown = fnReadItem(devId, "v03,11", state);
    const bool wasRunning = stateKnown && state == "0";

    // The command must be taken as modifyTaken judges it. Otherwise the self-check ends before any
    // waiting.
    if (!modifyTaken(devId, "v20,041", "")) {
        MsgBox("Communication error sending self-check command.", vbExclamation);
        return;
    }

    // Each pass is one round of waiting. The loop repeats only when the user chooses to wait
    // longer; every other path returns.
    while (true) {
        MsgBox("Running self-check on the device ..." + nl + nl + "The program will wait up to " + "5" +
                   " minutes for the self-check to complete." + nl + "Please click on 'OK' to proceed.",
               vbInformation);
        bool answered = waitForInstrument(devId);
        bool errorsFound = false;
        bool resultKnown = false;
        if (answered) {
            // The instrument is back with its flow calculations as its
            // self-check left them: a close request or a termination signal
            // now waits (as for a transfer) until they are put back, and a
            // stop cuts short only the reading of the result.
            const xfer::TransferScope restoring;
            // The two-second pause ends early once gCommAbort becomes nonzero.
            fnWaitMs(2000, [] { return gCommAbort != 0; });
            viewLists().clearErrors();
            std::string result;
            resultKnown = fnReadItem(devId, "v20,04", result);
            // Any trimmed result other than "0" counts as errors found. The status words are then
            // read into the error list, and "v03,110" is modified without its reply being checked.
            if (resultKnown && fnTrim(result) != "0") {
                errorsFound = true;
                ReadStatusWords(devId);
                fnModifyItem(devId, "v03,110", "");
            }
            // Puts back the earlier state: "v03,110" when the calculations were running, "v03,111"
            // when they were not. If this step is not taken, answered turns false and the
            // no-response path below runs.
            if (stateKnown) {
                const comm::ClosingScope closing;
                answered = modifyTaken(devId, wasRunning ? "v03,110" : "v03,111", "");
            }
        }
        // Reached when the instrument did not answer in this round or the restore step was not
        // taken. Declining to wait ends with a warning only if the calculations had been running
        // or their state is unknown.
        if (!answered) {
            if (MsgBox("The device is not yet responding." + nl + nl +
                           "Do you wish to wait for some more time and see if the device becomes available ?",
                       vbYesNo + vbExclamation) == vbYes)
                continue;
            if (wasRunning) {
                MsgBox("The device was executing flow calculations prior to self-check." + nl + nl +
                           "However, flow calculations could not be restarted." + nl +
                           "The device is in an undefined state, and may need manual intervention.",
                       vbExclamation);
            } else if (!stateKnown) {
                MsgBox("The state of the flow calculations prior to self-check could not be read." + nl +
                           "The device may be in an undefined state, and may need manual intervention.",
                       vbExclamation);
            }
            return;
        }
        // The box is an exclamation when the result is unreadable, errors were found or the
        // earlier state was unknown; otherwise it is information.
        std::string msg = "Device has completed self-check." + nl;
        bool warn = false;
        if (!resultKnown) {
            msg += "The result of the self-check could not be read." + nl + nl +
                   "The device may be in an undefined state, and may need manual intervention.";
            warn = true;
        } else if (errorsFound) {
            msg += "There were errors during self check, you can view these in the 'View Tab'." + nl + nl +
                   "The device may be in an undefined state, and may need manual intervention.";
            warn = true;
        }
        if (!stateKnown) {
            msg += nl + nl + "The state of the flow calculations prior to self-check could not be read, " +
                   "so it was not restored.";
            warn = true;
        } else if (wasRunning) {
            msg += nl + nl + "The Flow calculations have been restarted.";
        }
        MsgBox(msg, warn ? vbExclamation : vbInformation);
        return;
    }
}

} // namespace

ActionEvents& actionEvents() {
    // Never destroyed: the main window may still disconnect from it while the program ends.
    static auto* events = new ActionEvents;
    return *events;
}

bool modifyTaken(const std::string& deviceId, const std::string& item, const std::string& value) {
    // Both must hold: the modify succeeds, and the reply status it leaves is not kReplyInactive.
    return fnModifyItem(deviceId, item, value) && gReplyStatus != kReplyInactive;
}

void resetTotalizers() {
    runAction("Reset totalizers?", {{"v03,08", "1", "Communication error resetting totalizers"}},
              "Totalizers reset");
}

void resetAlarmHistory() {
    runAction("Reset alarm history?", {{"v20,12", "0", "Communication error resetting the alarm."}},
              "Alarm history reset");
}

// index is zero-based, so on the other families index 0 resets alarm 1.
void resetAlarmButton(int16_t index) {
    // On the ZR1 family the instrument resets its alarms only all together.
    if (zr1Family()) ResetAlarm(0);
    else ResetAlarm(static_cast<int16_t>(index + 1));
}

void ResetAlarm(int16_t alarm) {
    // On the ZR1 family the reset item is sent with an empty value, elsewhere with "1".
    const std::string resetValue = zr1Family() ? "" : "1";
    const Step reset{"v03,09", resetValue, "Communication error resetting the alarm."};
    // Alarm 0 sends only the reset step. Alarm n first sets "v13,00" to n - 1 and then resets.
    // Example: alarm 3 sends v13,00 = "2", then v03,09.
    if (alarm == 0) {
        runAction("Reset all alarms ?", {reset}, "Alarm reset");
        return;
    }
    runAction("Reset Alarm  " + fnStr(alarm) + "?",
              {{"v13,00", fnStr(alarm - 1), "Communication error selecting alarm " + fnStr(alarm)}, reset},
              "Alarm reset");
}

void ResetPeakDemand() {
    runAction("Reset peak demand ?", {{"v03,13", "1", "Communication error resetting the peak demand."}},
              "Peak demand reset");
}

void fnClearDataLogger() {
    runAction("Clear Data Logger?", {{"v18,08", "", "Communication error clearing the data logger."}},
              "Data Logger Cleared");
}

void runSelfCheck() { selfCheck(); }
