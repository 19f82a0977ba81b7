/*
 * Builds and runs the PC communications setup dialog: port number and device path, baud, parity
 * and serial hardware options, the modem or network address and the modem hang-up delay. formLoad
 * fills the controls from gSetup and the modem globals, and every edit sets changed_. As the user
 * types, txtPhoneNum_Change switches the layout between serial cable (empty), network (any '.')
 * and modem (anything else), and updates the link picture to match. OK validates the values,
 * applies the port settings and writes them back; Cancel, Esc and the close box restore the link
 * picture taken at load. While the network test blocks, busy_ makes OK, Cancel and closing do
 * nothing.
 */
#include "link/frmSetup_PC_Comm.h"

#include <QCloseEvent>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

#include "kit/FilteredLineEdit.h"
#include "kit/UpDown.h"
#include "kit/window_utils.h"
#include "link/link.h"
#include "link/modem.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "platform/uiport.h"
#include "setup/program_state.h"
#include "setup/state.h"

namespace {

// The address field takes digits, "." and "P" (a typed "p" becomes "P") however
// the text comes in: typed, pasted or dropped. Editing keys and shortcuts
// (Ctrl+A, Backspace, the arrows, undo) work as in any field.
class AddressBox : public FilteredLineEdit {
public:
    using FilteredLineEdit::FilteredLineEdit;

protected:
    // The accepted character replaces the selection, or is inserted at the caret when selLength is
    // 0, and the caret moves past it. A rejected character leaves the text untouched.
    void typeChar(char c, int caret, int selLength) override {
        if (c == 'p') c = 'P';
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'P')) return;
        std::string t = fromQ(text());
        t.replace(static_cast<size_t>(caret), static_cast<size_t>(selLength), 1, c);
        applyText(t, caret + 1);
    }
};

// The baud options: captions in their design order.
const char* const kBaudCaptions[7] = {"9600", "2400", "1200", "300", "19200", "4800", "600"};
// Order matters: the index is what gets stored in gCommParity, and OK passes the lower-cased first
// letter to the port.
const char* const kParityCaptions[3] = {"None", "Odd", "Even"};
// Index 0 is RS232 and index 1 is RS485; the index is stored as gCommSerial.
const char* const kSerialCaptions[2] = {"RS232", "RS485"};

// This text is shown in IPMessageLabel, over the hidden serial groups, once the address contains a
// '.'.
const std::string kNetworkHelp =
    std::string("Network address consists of 12 digit IP number and a remote device port number. ") +
    "Network IP is 4 groups of 3 digits seperated by decimals." + "\n" +
    "After last digit put an uppercase letter 'P' then the remote device port number (1 to 5 digits)." + "\n" +
    "No spaces between anything." + "\n" + "Example 000.000.000.000P2345" + "\n" +
    "To test network address use 'Network Test' button." + "\n";

// A whole number typed in a field, when it is one within the range.
bool wholeInRange(const QLineEdit* field, int minimum, int maximum, int16_t* out) {
    // fnVal reads only the leading number, so "12abc" passes as 12. On overflow or a value outside
    // minimum..maximum, out is left unchanged and the result is false.
    bool overflow = false;
    const int16_t v = fnCInt(fnVal(fromQ(field->text())), &overflow);
    if (overflow || v < minimum || v > maximum) return false;
    *out = v;
    return true;
}

// Shows the link picture of a kind again (0 modem, 1 network, 2 cable, other none).
void showConnectType(int16_t kind) {
    // For the modem an address text is passed; for the other kinds the kind itself decides, with
    // an empty text, and 9 shows no picture.
    if (kind == kConnectModem)
        fnSetConnectType("0", 0);  // any telephone number selects the modem
    else if (kind == kConnectNetwork || kind == kConnectSerial)
        fnSetConnectType("", kind);
    else
        fnSetConnectType("", 9);
}

} // namespace

frmSetup_PC_Comm::frmSetup_PC_Comm(QWidget* parent) : QDialog(parent) {
    // buildWindow must run first: formLoad fills the controls it creates, and its change handlers
    // mark edits that formLoad then clears.
    buildWindow();
    formLoad();
}

frmSetup_PC_Comm::~frmSetup_PC_Comm() = default;

void frmSetup_PC_Comm::buildWindow() {
    setObjectName("frmSetup_PC_Comm");
    setWindowTitle("PC Communications");
    setFixedSize(470, 384);

    // Both helpers give each control a parent, so Qt deletes it together with the dialog.
    auto group = [this](const char* name, const char* caption, int x, int y, int w, int h) {
        auto* g = new QGroupBox(caption, this);
        g->setObjectName(name);
        g->setGeometry(x, y, w, h);
        return g;
    };
    auto option = [](QWidget* parent, const QString& name, const char* caption, int x, int y) {
        auto* o = new QRadioButton(caption, parent);
        o->setObjectName(name);
        o->setGeometry(x, y, 80, 22);
        return o;
    };

    // The port row spans the settings column: the number, then the device
    // behind it with room for a whole path.
    pnlPort = group("pnlPort", "Port", 10, 8, 330, 58);
    fpPort = new QLineEdit("0", pnlPort);
    fpPort->setObjectName("fpPort");
    fpPort->setGeometry(12, 24, 60, 24);
    fpPort_UpDn = new UpDown(pnlPort, fpPort, 0, 99);
    fpPort_UpDn->setObjectName("fpPort_UpDn");
    fpPort_UpDn->move(74, 24);
    // Ports are numbered as the instrument's manuals number them; the device
    // behind the number is this computer's, shown and changed here.
    lblPortDevice = new QLabel("Device", pnlPort);
    lblPortDevice->setObjectName("lblPortDevice");
    lblPortDevice->setGeometry(102, 26, 48, 20);
    txtPortDevice = new QLineEdit(pnlPort);
    txtPortDevice->setObjectName("txtPortDevice");
    txtPortDevice->setGeometry(152, 24, 168, 24);
    lblPortDevice->setBuddy(txtPortDevice);

    pnlBaud = group("pnlBaud", "Baud Rate", 150, 72, 190, 122);
    // Indexes 0-3 fill the first column at x 12 and 4-6 the second at x 100, with rows 24 apart;
    // index 4 sits level with index 0.
    for (int i = 0; i < 7; ++i)
        optBaud[i] = option(pnlBaud, QString("optBaud(%1)").arg(i), kBaudCaptions[i], i < 4 ? 12 : 100,
                            22 + (i % 4) * 24);

    pnlParity = group("pnlParity", "Parity", 10, 72, 130, 92);
    for (int i = 0; i < 3; ++i)
        optParity[i] = option(pnlParity, QString("optParity(%1)").arg(i), kParityCaptions[i], 12, 20 + i * 22);

    fraSerial = group("fraSerial", "Serial", 10, 170, 130, 70);
    for (int i = 0; i < 2; ++i)
        optSerial[i] = option(fraSerial, QString("optSerial(%1)").arg(i), kSerialCaptions[i], 12, 20 + i * 22);

    Label1 = new QLabel("Number", this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(10, 246, 200, 20);
    txtPhoneNum = new AddressBox(this);
    txtPhoneNum->setObjectName("txtPhoneNum");
    txtPhoneNum->setGeometry(10, 266, 330, 24);
    // A fixed-width font keeps the digit groups of an address aligned. The TypeWriter hint picks a
    // monospace face if Courier is missing.
    QFont courier("Courier");
    courier.setStyleHint(QFont::TypeWriter);
    txtPhoneNum->setFont(courier);

    Label2 = new QLabel("Modem Hang-up Delay 0 - 600 Sec.", this);
    Label2->setObjectName("Label2");
    Label2->setGeometry(10, 302, 220, 20);
    fpPCModemHangupDelay = new QLineEdit("0", this);
    fpPCModemHangupDelay->setObjectName("fpPCModemHangupDelay");
    fpPCModemHangupDelay->setGeometry(236, 300, 60, 24);
    fpPCModemHangupDelay_UpDn = new UpDown(this, fpPCModemHangupDelay, 0, 600);
    fpPCModemHangupDelay_UpDn->setObjectName("fpPCModemHangupDelay_UpDn");
    fpPCModemHangupDelay_UpDn->move(298, 300);

    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setGeometry(362, 14, 96, 28);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    cmdCancel->setGeometry(362, 50, 96, 28);
    btnTCPTest = new QPushButton("Network Test", this);
    btnTCPTest->setObjectName("btnTCPTest");
    btnTCPTest->setGeometry(362, 150, 96, 28);
    // The button stays hidden until the address contains a '.'.
    btnTCPTest->hide();

    IPMessageLabel = new QLabel(this);
    IPMessageLabel->setObjectName("IPMessageLabel");
    IPMessageLabel->setFrameShape(QFrame::Box);
    IPMessageLabel->setWordWrap(true);
    IPMessageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    IPMessageLabel->setMargin(4);
    // The label is only sized here; formLoad moves it onto the port group, so in network mode it
    // covers the serial area it replaces.
    IPMessageLabel->resize(330, 232);
    IPMessageLabel->hide();

    pnlMiniHelp = new QLabel(this);
    pnlMiniHelp->setObjectName("pnlMiniHelp");
    pnlMiniHelp->setFrameShape(QFrame::Panel);
    pnlMiniHelp->setFrameShadow(QFrame::Sunken);
    // Two lines: a long sentence wraps instead of being cut.
    pnlMiniHelp->setGeometry(10, 336, 450, 40);
    pnlMiniHelp->setWordWrap(true);
    pnlMiniHelp->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(btnTCPTest, &QPushButton::clicked, this, [this] { btnTCPTest_Click(); });
    connect(txtPhoneNum, &QLineEdit::textChanged, this, [this] { txtPhoneNum_Change(); });
    // A new port number also refreshes the device path shown beside it.
    connect(fpPort, &QLineEdit::textChanged, this, [this] {
        changed_ = true;
        showPortDevice();
    });
    for (int i = 0; i < 7; ++i)
        connect(optBaud[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // toggled fires for the option turned off as well as the one turned on; only the one
            // turned on is recorded.
            if (!on) return;
            baudIndex_ = i;
            changed_ = true;
        });
    // Parity, serial hardware and the hang-up delay are kept in the template
    // too: a change to them alone must still ask to be saved.
    for (int i = 0; i < 3; ++i)
        connect(optParity[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (!on) return;
            parityIndex_ = i;
            changed_ = true;
        });
    for (int i = 0; i < 2; ++i)
        connect(optSerial[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (!on) return;
            serialIndex_ = i;
            changed_ = true;
        });
    connect(fpPCModemHangupDelay, &QLineEdit::textChanged, this, [this] { changed_ = true; });
    // The field is shared with the instrument's own baud rate, which has only
    // the first four: a rate it lacks would be refused when a template is loaded.
    for (int i = kBaudCodes; i < 7; ++i) optBaud[i]->setEnabled(false);

    // Maps each control to its mini-help sentence. The empty entries for the help panel and the
    // dialog clear the line when the pointer rests there.
    help_ = {
        {txtPhoneNum, "Enter: Phone number = modem, IP number = network, Blank = Serial cable."},
        {pnlPort, "Select the COM port to open"},
        {fpPort, "None = 0, Range 1 - 99.  Serial port hardware must exist before using."},
        {txtPortDevice, "The device of this port on this computer, for example /dev/ttyS0 or /dev/ttyUSB0"},
        {lblPortDevice, "The device of this port on this computer, for example /dev/ttyS0 or /dev/ttyUSB0"},
        {pnlBaud, "Select the same baud rate as the unit"},
        {pnlParity, "Select the same parity as the unit"},
        {fraSerial, "Choose the Serial Hardware"},
        {btnTCPTest, "Tests network address to remote device"},
        {cmdOK, "Configure PC COM port to current settings"},
        {cmdCancel, "Ignore changes and exit"},
        {pnlMiniHelp, ""},
        {this, ""},
    };
    // Mouse tracking delivers MouseMove without a pressed button; the dialog filters these events
    // to update pnlMiniHelp.
    for (auto& [object, text] : help_) {
        auto* w = qobject_cast<QWidget*>(const_cast<QObject*>(object));
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    txtPhoneNum->installEventFilter(this);
}

void frmSetup_PC_Comm::formLoad() {
    CenterOnMainForm(this);
    connectTypeAtLoad_ = gConnectType;
    // An out-of-range stored port is reset to 0 (none) in gSetup itself, before the field shows
    // it.
    if (gSetup.gCommPort < 0 || gSetup.gCommPort > 99) gSetup.gCommPort = 0;
    fpPort->setText(QString::number(gSetup.gCommPort));
    // This call is needed: when the port is 0 the text stays "0", setText emits no textChanged,
    // and the handler would not run.
    showPortDevice();

    const double baud = fnVal(gSetup.gCommBaudRate);
    // Only codes below kBaudCodes select their own option; a fractional code is cut down, so 2.7
    // selects option 2.
    const int baudCode = baud >= 0 && baud < kBaudCodes ? static_cast<int>(baud) : 0;
    // setChecked fires toggled, which also marks changed_; that flag is cleared at the end of
    // formLoad.
    optBaud[baudCode]->setChecked(true);
    baudIndex_ = baudCode;
    const double parity = fnVal(gSetup.gCommParity);
    // Only 1 (Odd) and 2 (Even) are kept; anything else, 1.5 included, means None.
    parityIndex_ = parity == 1 || parity == 2 ? static_cast<int>(parity) : 0;
    optParity[parityIndex_]->setChecked(true);
    const double serial = fnVal(gSetup.gCommSerial);
    // Only 1 selects RS485; every other value selects RS232.
    serialIndex_ = serial == 1 ? 1 : 0;
    optSerial[serialIndex_]->setChecked(true);

    txtPhoneNum->setText(toQ(gModemPCPhoneNum));
    txtPhoneNum_Change();  // also when the text was already empty
    fpPCModemHangupDelay->setText(QString::number(gModemPCHangUpDelay));
    // The help label is placed at the top-left of the serial area that it hides in network mode.
    IPMessageLabel->move(pnlPort->pos());
    // This is cleared last because the setText and setChecked calls above fired the change
    // handlers.
    changed_ = false;
}

void frmSetup_PC_Comm::showSerialFrames(bool show) {
    for (QWidget* w : {static_cast<QWidget*>(pnlPort), static_cast<QWidget*>(pnlParity),
                       static_cast<QWidget*>(pnlBaud), static_cast<QWidget*>(fraSerial)})
        w->setVisible(show);
}

void frmSetup_PC_Comm::showHangupDelay(bool show) {
    Label2->setVisible(show);
    fpPCModemHangupDelay->setVisible(show);
    fpPCModemHangupDelay_UpDn->setVisible(show);
}

void frmSetup_PC_Comm::resetNetworkControls() {
    Label1->setText("Number");
    // The test button's visibility marks network mode, so the help label is hidden only when
    // leaving that mode.
    if (!btnTCPTest->isHidden()) {
        btnTCPTest->hide();
        IPMessageLabel->hide();
    }
}

void frmSetup_PC_Comm::txtPhoneNum_Change() {
    changed_ = true;
    const std::string text = fromQ(txtPhoneNum->text());
    // The link picture follows every keystroke; Cancel puts back the one taken at load.
    fnSetConnectType(text, 0);
    if (text.empty()) {
        resetNetworkControls();
        showSerialFrames(true);
        showHangupDelay(false);
    } else if (text.find('.') != std::string::npos) {
        // The setup runs once on entering network mode; further typing leaves the button and the
        // help text as they are.
        if (btnTCPTest->isHidden()) {
            btnTCPTest->show();
            // The test button goes one button-step below Cancel: with OK at y 14 and Cancel at y
            // 50, it lands at y 86.
            btnTCPTest->move(cmdCancel->x(), cmdCancel->y() + (cmdCancel->y() - cmdOK->y()));
            Label1->setText("IP number");
            IPMessageLabel->setText(toQ(kNetworkHelp));
            IPMessageLabel->show();
            IPMessageLabel->raise();
        }
        showSerialFrames(false);
        showHangupDelay(false);
    } else {
        resetNetworkControls();
        showHangupDelay(true);
        showSerialFrames(true);
        Label1->setText("Phone number");
    }
}

bool frmSetup_PC_Comm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtPhoneNum && event->type() == QEvent::KeyPress) {
        // Space in the empty field shows no link picture at all; what a key
        // types is the field's own business (AddressBox).
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && txtPhoneNum->text().isEmpty()) fnSetConnectType("", 9);
        // Returning false lets the key reach AddressBox, which decides what is typed.
        return false;
    }
    if (event->type() == QEvent::MouseMove) {
        const auto it = help_.find(watched);
        if (it != help_.end()) {
            setHelp(it->second);
            // True stops the MouseMove at the control, so the dialog, which is filtered too, does
            // not overwrite the control's sentence with its own empty one.
            return watched != this;  // the sentence of the nearest control wins
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmSetup_PC_Comm::setHelp(const std::string& text) { pnlMiniHelp->setText(toQ(text)); }

void frmSetup_PC_Comm::btnTCPTest_Click() {
    // A click while a test is already running is ignored.
    if (busy_) return;
    busy_ = true;
    // Nothing else may close the window or start another test while this one waits.
    QPointer<frmSetup_PC_Comm> self(this);
    for (QPushButton* b : {btnTCPTest, cmdOK, cmdCancel}) b->setEnabled(false);
    const std::string address = fromQ(txtPhoneNum->text());
    // This callback is handed to fnNetConnect for its progress lines, so it needs the same guard.
    auto helpLine = [self](const std::string& text) {
        if (self) self->setHelp(text);
    };
    helpLine(fnNetStateText());
    fnWaitMs(1000);
    const int16_t ok = fnNetConnect(address, helpLine, 2);
    // A failed attempt waits two seconds longer than a successful one before the link is closed.
    if (!ok) fnWaitMs(2000);
    fnWaitMs(2000);
    fnNetClose();
    helpLine(fnNetStateText());
    fnWaitMs(1000);
    helpLine("");
    // If the dialog is gone, its buttons and busy_ went with it, so nothing is left to restore.
    if (!self) return;
    for (QPushButton* b : {btnTCPTest, cmdOK, cmdCancel}) b->setEnabled(true);
    busy_ = false;
}

void frmSetup_PC_Comm::cmdOK_Click() {
    // Reopening the port would cut off the modem in mid-dial or mid-hang-up.
    if (busy_ || refuseWhileModemBusy()) return;
    const std::string address = fromQ(txtPhoneNum->text());
    // In network mode only the address is stored; the port, baud, parity and delay fields are
    // neither checked nor written.
    if (gConnectType == kConnectNetwork) {
        emit comm::modemLabels().addressTextChanged(address);
        emit comm::linkStatus().addressColourChanged(0xC00000);
    } else {
        int16_t port = 0, delay = 0;
        // The port is checked before the delay; the first field that fails gets the focus, and
        // nothing is stored.
        if (!wholeInRange(fpPort, 0, 99, &port)) {
            fnRangeMessage("0", "99");
            fpPort->setFocus();
            return;
        }
        if (!wholeInRange(fpPCModemHangupDelay, 0, 600, &delay)) {
            fnRangeMessage("0", "600");
            fpPCModemHangupDelay->setFocus();
            return;
        }
        // Port 0 means none: the port is closed instead of configured.
        if (port >= 1) {
            // The old path is kept so that answering No can put it back.
            const std::string deviceBefore = plat::serialDevicePath(port);
            plat::setSerialDevicePath(port, fromQ(txtPortDevice->text().trimmed()));
            // The caption itself is the rate, so "9600" becomes 9600.
            const auto baud = static_cast<int32_t>(fnVal(kBaudCaptions[baudIndex_]));
            // Parity goes as its lower-cased first letter: "None" gives "n", "Odd" "o" and "Even"
            // "e".
            const std::string parity = fnLCase(std::string(1, kParityCaptions[parityIndex_][0]));
            const bool applied = fnApplyCommSettings(port, baud, parity);
            // The question is asked only when the port is closed and the settings failed. Yes
            // stores the other values with port 0; No stays in the dialog.
            if (!fnCommPortOpen() && !applied) {
                if (MsgBox("Comm port not open. Continue anyway?", vbYesNo, "Error") == vbNo) {
                    plat::setSerialDevicePath(port, deviceBefore);  // staying means nothing was stored
                    return;
                }
                port = 0;
            }
        } else {
            fnCloseCommPort();
        }
        gSetup.gCommPort = port;
        // The option indexes are stored, not the captions, so 9600 is kept as "0".
        gSetup.gCommParity = fnStr(parityIndex_);
        gSetup.gCommBaudRate = fnStr(baudIndex_);
        gSetup.gCommSerial = fnStr(serialIndex_);
        gModemPCHangUpDelay = delay;
    }
    // The address is stored in every mode, network and serial alike.
    gModemPCPhoneNum = address;
    fnModemWake();  // the modem menus and labels follow the new address
    // Only a real edit marks the setup as changed; opening the dialog and pressing OK does not.
    if (changed_) SetSetupChanged();
    accept();
}

void frmSetup_PC_Comm::showPortDevice() {
    int16_t port = 0;
    // Ports 1 to 99 have a device path; 0 or text that is no number disables the box and blanks
    // it.
    const bool numbered = wholeInRange(fpPort, 1, 99, &port);
    txtPortDevice->setEnabled(numbered);
    txtPortDevice->setText(numbered ? toQ(plat::serialDevicePath(port)) : QString());
}

void frmSetup_PC_Comm::cmdCancel_Click() {
    if (busy_) return;
    // The picture followed the typing; what was not accepted is not the link.
    showConnectType(connectTypeAtLoad_);
    QDialog::reject();
}

// Esc calls reject, so it restores the link picture just as Cancel does.
void frmSetup_PC_Comm::reject() { cmdCancel_Click(); }

void frmSetup_PC_Comm::closeEvent(QCloseEvent* event) {
    // While a network test runs, the window cannot be closed.
    if (busy_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);  // Cancel's way out (reject)
}

// Returns true only when OK accepted the dialog; the window is built under the hourglass and
// deleted here after it closes.
bool showPcCommWindow() {
    frmSetup_PC_Comm* form = nullptr;
    {
        BusyCursor busy;
        form = new frmSetup_PC_Comm;
    }
    QPointer<frmSetup_PC_Comm> guard(form);
    ShowFormModal(form);
    // result() is read before the delete, and a window destroyed while shown counts as not
    // accepted.
    const bool accepted = guard && guard->result() == QDialog::Accepted;
    delete guard.data();
    return accepted;
}
