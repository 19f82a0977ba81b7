// Template loading: the whole setup read from one file, the PC link brought up
// to date, the setup checked, and the person told when the check had to
// correct the file.
#include <exception>
#include <filesystem>
#include <stdexcept>

#include "platform/clock.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/uiport.h"
#include "setup/check_setup.h"
#include "setup/flags.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "setup/template_busy.h"
#include "setup/template_file.h"
#include "setup/template_keys.h"
#include "setup/template_service.h"

namespace {

// Everything a load changes that must come back when it fails.
struct LoadSnapshot {
    SetupRecord setup = gSetup;
    std::array<int16_t, kFlagCount> flags = gFeatureFlags;
    std::string templateFile = gTemplateFile;
    int16_t builtIn = gBuiltInTemplate;
    std::string description = gTemplateDescription;
    std::string pcAddress = gModemPCPhoneNum;
    int16_t pcHangUpDelay = gModemPCHangUpDelay;
    int16_t connectType = templateService().connectType();

    void restore() const {
        gSetup = setup;
        gFeatureFlags = flags;
        gTemplateFile = templateFile;
        gBuiltInTemplate = builtIn;
        gTemplateDescription = description;
        gModemPCPhoneNum = pcAddress;
        gModemPCHangUpDelay = pcHangUpDelay;
        if (connectType != templateService().connectType())
            templateService().setConnectType(pcAddress, connectType >= 0 ? connectType : 9);
    }
};

} // namespace

void tpl::readAllSections() {
    ReadTplTemplateControl();
    ReadTplPrintHeader();
    ReadTplAdministrative();
    ReadTplSystemParam();
    ReadTplSystemDisp();
    ReadTplSystemUnits();
    ReadTplSystemInputMedium();
    ReadTplSystemInputFlow();
    ReadTplSystemInputCompensation(0);
    ReadTplSystemInputCompensation(1);
    ReadTplIndicators();
    ReadTplSystemOutputPulse();
    ReadTplSystemOutputCurrent(0);
    ReadTplSystemOutputCurrent(1);
    for (int16_t r = 0; r < 4; ++r) ReadTplSystemRelay(r);
    ReadTplSystemComm();
    ReadTplNetworkCard();
    ReadTplTimeClock();
    ReadTplModem();
    ReadTplSystemPrint();
    ReadTplLinearization();
    if (IsFlagSet(FLAG_FAMILY_ZR1)) ReadTplCtrlInputs();
}

namespace {

// Shows the PC link the file selects; a network link gets a short connect test.
void showPcLink() {
    TemplateService& s = templateService();
    const std::string address = gModemPCPhoneNum;
    emit s.linkLabelColourChanged(kLinkLabelBlue);
    const int16_t kind = s.connectType();
    if (kind == 0) emit s.linkLabelTextChanged("Modem=" + address);
    if (kind == 2) emit s.linkLabelTextChanged("");
    if (kind == 1) {
        emit s.linkLabelTextChanged("IP=" + address);
        emit s.netStateShowRequested();
        fnWaitMs(1000);
        const bool connected = s.netConnect(address);
        emit s.linkLabelColourChanged(connected ? kLinkLabelBlue : kLinkLabelRed);
        fnWaitMs(2000);
        emit s.netCloseRequested();
        fnWaitMs(1000);
    } else {
        emit s.commSettingsLoaded();
    }
}

} // namespace

namespace {

void refuseWithoutSetup(const std::string& file) {
    const tpl::FileHolding held = tpl::holdingOf(file);
    if (held.holding == tpl::Holding::Nothing)
        throw std::runtime_error("The file holds no setup: none of the sections of a template are in it.");
    if (held.holding == tpl::Holding::OtherModels) {
        std::string sections;
        for (const auto& s : held.otherSections) sections += (sections.empty() ? "[" : ", [") + s + "]";
        throw std::runtime_error("The file holds no setup for this model (" + gModelName +
                                 "): what it holds of a template (" + sections +
                                 ") is kept only by other models.");
    }
}

// No save puts a NUL byte in a file; one cut off while it wrote the file in
// place leaves them where its content did not reach. What is there still loads
// (the values before the damage are the person's), but they are told first.
void warnDamaged(const std::string& file, const plat::FileNul& nul) {
    MsgBox("The file " + displayPath(file) + " looks damaged: it holds a NUL byte at line " +
               std::to_string(nul.line) + " (byte " + std::to_string(nul.byte) + " of " +
               std::to_string(nul.size) + "), as a save that was cut off leaves behind." + gCrLf + gCrLf +
               "It is loaded as it is. Check the setup before you use it.",
           vbExclamation);
}

// The load of a file, or (defaultsOnly) of every default value under the
// model's default template name without any file.
bool loadSetup(const std::string& file, bool defaultsOnly) {
    if (refuseWhileTemplateBusy()) return false;
    tpl::BusyScope busy;
    BusyCursor hourglass;

    const LoadSnapshot before;
    try {
        CheckSetupDeferral deferCheck;
        // The file is read as it is now, once: a file that is there but cannot
        // be read must not load as every default, or the person would take a
        // setup of defaults for theirs.
        plat::ProfileReadScope reading(file);
        if (!reading.error().empty()) throw std::runtime_error(reading.error());
        // Nor must a file that is no template (empty, a text file, bytes of
        // anything else), nor one whose every section is another model's: it
        // too would load as every default under its name.
        std::error_code ec;
        if (!defaultsOnly && std::filesystem::exists(file, ec)) refuseWithoutSetup(file);
        if (reading.nul().line) warnDamaged(file, reading.nul());
        gTemplateFile = file;
        tpl::readAllSections();
        if (defaultsOnly) {
            gBuiltInTemplate = -1;
            gTemplateDescription = "Default";
        }
    } catch (const std::exception& e) {
        before.restore();
        ShowErrorMessage("Error loading template " + displayPath(file), e.what());
        return false;
    }

    // A PC link the person chose here (the file's port would not open) is
    // theirs: the setup stays marked changed, so that it is offered for saving.
    ClearSetupChanged();
    showPcLink();
    const bool linkChosen = fnSetupChanged();
    ClearSetupChanged();
    CheckSetup();
    const bool corrected = fnSetupChanged();
    if (linkChosen) SetSetupChanged();
    UpdateMainCaption();
    if (corrected) {
        MsgBox("This file failed on some internal consistency checks." + gCrLf + gCrLf +
                   "File was automatically corrected, but *not* saved to disk." + gCrLf +
                   "Please save the file to retain the changes" + gCrLf + gCrLf +
                   "Summary of items changed :-" + gCrLf + gCheckSummary,
               vbExclamation, "Check Setup");
    }
    return true;
}

} // namespace

bool fnLoadTemplateFile(const std::string& file) { return loadSetup(file, false); }

bool loadTemplateDefaults() { return loadSetup(std::string(), true); }
