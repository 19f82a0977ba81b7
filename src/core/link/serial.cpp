// The serial port that carries the serial-cable and modem links.
#include "link/link.h"
#include "link/link_internal.h"

#include "platform/settings.h"
#include "platform/text.h"
#include "platform/uiport.h"
#include "setup/state.h"
#include "setup/template_file.h"

#include <QDateTime>
#include <QLocale>

namespace {

// Set only after a successful open and not cleared by fnCloseCommPort, so after a failed open or a
// close they still name the port and settings last opened.
int16_t gOpenPort = 0;        // CommPort as last opened
std::string gOpenSettings;    // Settings as last opened
std::string gLastOpenError;   // why the last open failed

// A cause worth adding to an open failure message.
std::string causeLine() { return gLastOpenError.empty() ? "" : gCrLf + gLastOpenError; }

} // namespace

// Reply time-out in ms for each offered baud rate, slower lines getting longer; for example, 4800
// gives 750. Any other rate gives -1, which fnApplyCommSettings treats as an invalid choice.
int32_t fnReplyTimeForBaud(int32_t baud) {
    switch (baud) {
    case 300: return 3000;
    case 600: return 2500;
    case 1200: return 2000;
    case 2400: return 1000;
    case 4800: return 750;
    case 9600: return 500;
    case 19200: return 500;
    default: return -1;
    }
}

// The port number and the framing text are checked before the device is touched. Each failure
// leaves its reason in gLastOpenError for causeLine to add to a message, and the remembered port
// and settings change only on success.
bool fnOpenCommPort(int16_t port, const std::string& settings) {
    gLastOpenError.clear();
    comm::SerialFraming framing;
    if (port < 1 || port > 99) {
        gLastOpenError = "COM" + fnStr(port) + " is not a port number.";
        return false;
    }
    if (!comm::parseFraming(settings, &framing)) {
        gLastOpenError = "\"" + settings + "\" are not valid port settings.";
        return false;
    }
    if (!comm::serialPort().open(plat::serialDevicePath(port), framing, &gLastOpenError)) return false;
    gOpenPort = port;
    gOpenSettings = settings;
    return true;
}

void fnCloseCommPort() { comm::serialPort().close(); }

bool fnCommPortOpen() { return comm::serialLine().isOpen(); }

int16_t fnCommPortNumber() { return gOpenPort; }

std::string fnCommPortSettings() { return gOpenSettings; }

std::string fnCommPortError() { return gLastOpenError; }

// The template stores baud and parity as codes that index the tables below. For example, baud code
// 1 with parity code 2 opens "2400,e,7,1" with a 1000 ms reply time-out. The port is closed first,
// so after any failure no port stays open.
void fnApplyTemplateCommSettings() {
    fnCloseCommPort();
    const int16_t port = gSetup.gCommPort;
    if (port == 0) return;  // no port chosen: nothing to open, nothing to complain about
    if (port < 0 || port > 99) {
        gSetup.gCommPort = 0;
        MsgBox("Invalid COM port read from template : COM" + fnStr(port) + gCrLf + gCrLf +
                   "Select a valid COM port from the communication screen.",
               vbExclamation);
        comm::linkStatus().showPcCommWindow();
        return;
    }
    // kBaud and kReply share an index: the reply time-out taken on success belongs to the baud
    // rate that was opened.
    static const char* const kBaud[] = {"9600", "2400", "1200", "300"};
    static const int32_t kReply[] = {500, 1000, 2000, 3000};
    static const char* const kParity[] = {",n,8,1", ",o,7,1", ",e,7,1"};
    const double baudCode = fnVal(gSetup.gCommBaudRate);
    const double parityCode = fnVal(gSetup.gCommParity);
    int b = -1, p = -1;
    // A code matches only if it equals an index exactly; 1.5 or 4 matches none, leaving b at -1.
    for (int i = 0; i < 4; ++i)
        if (baudCode == i) b = i;
    for (int i = 0; i < 3; ++i)
        if (parityCode == i) p = i;
    if (b < 0) {
        MsgBox("Invalid baud rate read from template." + gCrLf + gCrLf +
                   "Select a valid baud rate from the communication screen.",
               vbExclamation);
        return;
    }
    if (p < 0) {
        MsgBox("Invalid parity read from template." + gCrLf + gCrLf +
                   "Select a valid parity setting from the communication screen.",
               vbExclamation);
        return;
    }
    const std::string settings = std::string(kBaud[b]) + kParity[p];
    if (fnOpenCommPort(port, settings)) {
        gReplyTimeout = kReply[b];
        return;
    }
    MsgBox("Could not open port at settings: COM" + fnStr(port) + " " + settings + causeLine() + gCrLf + gCrLf +
               "Select different settings from the communication screen.",
           vbExclamation);
    // Cleared before the communication window is shown. It is put back only when that window is
    // cancelled.
    gSetup.gCommPort = 0;
    const bool accepted = comm::linkStatus().showPcCommWindow();
    if (!accepted) {
        // Cancel chose nothing: the setup stays as the file holds it, port
        // included, and is not offered for saving because of this.
        gSetup.gCommPort = port;
        return;
    }
    // Store what the person chose, but never into a built-in template; a choice
    // not stored leaves the setup changed so that it is offered for saving.
    if (gBuiltInTemplate == 0)
        WriteTplSystemComm(gTemplateFile);
    else
        gSetup.gSetupChanged = -1;
}

// Returns true only when the new settings opened. When the person falls back to the old settings
// and they reopen, port is rewritten to the old number and false is still returned, so the caller
// learns the new choice failed but sees which port is now open.
bool fnApplyCommSettings(int16_t& port, int32_t baud, const std::string& parity) {
    if (port < 1 || port > 99) return false;
    const int32_t replyTime = fnReplyTimeForBaud(baud);
    if (replyTime < 0) return false;
    const std::string letter = fnLCase(parity);
    std::string suffix;
    if (letter == "n")
        suffix = ",n,8,1";
    else if (letter == "e")
        suffix = ",e,7,1";
    else if (letter == "o")
        suffix = ",o,7,1";
    else
        return false;
    const std::string settings = fnStr(baud) + suffix;

    // The old port and settings are captured before closing, because reopening them is offered
    // only if a port was open when this began.
    const bool wasOpen = comm::serialPort().isOpen();
    const int16_t oldPort = wasOpen ? gOpenPort : 0;
    const std::string oldSettings = wasOpen ? gOpenSettings : "";
    if (wasOpen) fnCloseCommPort();

    if (fnOpenCommPort(port, settings)) {
        gReplyTimeout = replyTime;
        return true;
    }
    if (!wasOpen) {
        MsgBox("Could not open port with settings : COM" + fnStr(port) + " " + settings + causeLine(), vbExclamation);
        return false;
    }
    const int answer = MsgBox("Could not open port with new settings !" + causeLine() + gCrLf + gCrLf +
                                  "Use old settings of COM" + fnStr(oldPort) + " " + oldSettings + "?",
                              vbQuestion + vbYesNo);
    if (answer == vbYes) {
        if (fnOpenCommPort(oldPort, oldSettings)) {
            port = oldPort;
            gSetup.gCommPort = oldPort;
        } else {
            MsgBox("Failed trying to reopen port with old settings" + causeLine(), vbExclamation);
        }
    }
    return false;
}

// Buffers are always cleared and each call counts one reset. Successful item reads and writes set
// the count back to 0. A serial line that still holds pending bytes is closed and reopened to
// discard them.
void fnResetCommPort() {
    comm::Transport& line = comm::currentLine();
    line.clearBuffers();
    ++gPortResetCount;
    // Only a serial line can be reopened; a socket that failed is simply counted.
    if (!comm::networkLine() && line.isOpen() && (line.bytesAvailable() >= 1 || line.bytesToWrite() >= 1)) {
        line.close();
        if (line.reopen()) {
            const QDateTime now = QDateTime::currentDateTime();
            const QString when = QLocale::system().toString(now.date(), QLocale::ShortFormat) + " " +
                                 now.time().toString("hh:mm:ss");
            fnCommTrace("******* COMM port reset (reopened) ******* at " + fromQ(when));
        } else {
            // A reopen that fails forces the count past the limit so the check below gives the
            // link up at once. For example, with gMaxPortResets at 3 the count becomes 4.
            gPortResetCount = static_cast<int16_t>(gMaxPortResets + 1);
        }
    }
    // Past the limit, gCommAbort stops further attempts and gCommLost marks the link as lost.
    if (gPortResetCount > gMaxPortResets) {
        gCommAbort = -1;
        gCommLost = -1;
    }
}
