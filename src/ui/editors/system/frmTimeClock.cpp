/*
 * Edits the clock type and the AM/PM setting with two combo boxes bound to the setup's stored
 * codes "0" and "1". Load fills the lists, reads both codes through storedEntry, and then applies
 * the clock-type reaction; OK stores the code of each text shown.
 */
#include "editors/system/frmTimeClock.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "kit/dialog_controls.h"
#include "kit/stored_forms.h"
#include "platform/text.h"
#include "setup/state.h"

namespace {
// A plain combo box, named and placed; its items are added by Load.
QComboBox* makeList(QWidget* parent, const char* name, const QRect& geometry) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setGeometry(geometry);
    return c;
}
} // namespace

frmTimeClock::frmTimeClock(QWidget* parent) : SetupDialog(parent) {
    setObjectName("frmTimeClock");
    setWindowTitle("Time Clock Setup");
    // Sizes here are plain pixels, not twipsRect values.
    setFixedSize(300, 150);

    pnlProtocol = makeGroupBox(this, "pnlProtocol", "", QRect(8, 8, 186, 100));
    cboClockType = makeList(pnlProtocol, "cboClockType", QRect(16, 20, 150, 24));
    cboAMPM = makeList(pnlProtocol, "cboAMPM", QRect(16, 58, 150, 24));
    cmdOK = makeButton(this, "cmdOK", "&OK", QRect(202, 14, 90, 28));
    cmdCancel = makeButton(this, "cmdCancel", "&Cancel", QRect(202, 50, 90, 28));
    pnlMiniHelp = makeHelpLine(this, "pnlMiniHelp", QRect(8, 118, 284, 24));

    setButtons(cmdOK, cmdCancel);
    setHelpLine(pnlMiniHelp);
    setHelp(pnlProtocol, "Select the clock settings.");

    // Every index change, whether by the user or by loading, updates whether AM/PM is enabled.
    connect(cboClockType, &QComboBox::currentIndexChanged, this, [this] { cboClockType_Click(); });
}

bool frmTimeClock::loadValues() {
    cboClockType->addItems({"24hr", "12hr"});
    cboAMPM->addItems({"AM", "PM"});
    loadFields(fields());
    // Called by hand because setting the index that is already current emits no
    // currentIndexChanged, which would leave the AM/PM enabled state as it was.
    cboClockType_Click();
    return true;
}

// Index 0 is "24hr", so AM/PM is enabled only for "12hr".
void frmTimeClock::cboClockType_Click() { cboAMPM->setEnabled(cboClockType->currentIndex() != 0); }

// The entry of a stored number of exactly 0 or 1 ("1.0" too); anything else
// shows the first entry and is named in the message of the Load.
int frmTimeClock::storedEntry(const std::string& stored, const std::string& field) {
    const double v = fnVal(stored);
    // Example: "1.0" gives entry 1 and "0" gives 0, while "2" or "PM" is noted and shows entry 0.
    // A blank is taken without a note.
    if (fnTrim(stored).empty() || (holdsNumber(stored) && (v == 0 || v == 1))) return v == 1 ? 1 : 0;
    noteReplaced(field, stored, "the first choice offered");
    return 0;
}

std::vector<FieldBinding> frmTimeClock::fields() {
    // Each list is stored by the text chosen; AM/PM is stored even while greyed.
    return {
        bindOwn(
            gSetup.gClockType,
            [this](const std::string& stored) { cboClockType->setCurrentIndex(storedEntry(stored, "Clock Type")); },
            [this] { return std::string(cboClockType->currentText() == "24hr" ? "0" : "1"); }),
        bindOwn(
            gSetup.gAMPM, [this](const std::string& stored) { cboAMPM->setCurrentIndex(storedEntry(stored, "AM/PM")); },
            [this] { return std::string(cboAMPM->currentText() == "AM" ? "0" : "1"); }),
    };
}

// Stores in the order of fields(): clock type, then AM/PM.
void frmTimeClock::storeValues() { storeFields(fields()); }
