// What the main window's buttons and menu entries do beyond arranging the
// window: templates, model, exit, printer, the live view and the simulation
// window. Handlers still empty here are filled as the windows they open arrive.
#include "main/frmMain.h"

#include <QInputDialog>
#include <QPrinter>

#include "kit/SetupDialog.h"
#include "kit/printer.h"
#include "kit/window_utils.h"
#include "editors/inputs/frmSetup_10InputFluids.h"
#include "editors/inputs/frmSetup_InputComp.h"
#include "editors/inputs/frmSetup_InputControl.h"
#include "editors/inputs/frmSetup_InputFlow.h"
#include "editors/system/frmSetupNetworkCard.h"
#include "editors/system/frmSetup_Admin.h"
#include "editors/system/frmSetup_Comm.h"
#include "editors/system/frmSetup_Indicators.h"
#include "editors/system/frmSetup_OutputCurrent.h"
#include "editors/system/frmSetup_OutputPulse.h"
#include "editors/system/frmSetup_PRELabels.h"
#include "editors/system/frmSetup_Print.h"
#include "editors/system/frmSetup_PrintHeader.h"
#include "editors/system/frmSetup_Relay.h"
#include "editors/system/frmSetup_SignOnMessage.h"
#include "editors/system/frmSetup_SystemDisplay.h"
#include "editors/system/frmSetup_SystemParams.h"
#include "editors/system/frmSetup_SystemUnits.h"
#include "editors/system/frmTimeClock.h"
#include "link/modem.h"
#include "main/frmSimulate.h"
#include "live/live_view.h"
#include "reports/frmShowRpt.h"
#include "reports/maintenance_report.h"
#include "reports/setup_report.h"
#include "reports/test_script.h"
#include "platform/reset.h"
#include "platform/text.h"
#include "platform/uiport.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "setup/template_file.h"
#include "setup/template_list.h"
#include "transfer/transfer_windows.h"
#include "translation/frmTranslation.h"

namespace {

// Gathers this module's changeable globals in one struct, so the reset registered below can put
// them all back to their start values with a single assignment.
struct CommandState {  // this module's globals, at their start values
    // The description last typed for a standard template (offered again next time).
    std::string lastStandardDescription;
};
CommandState state;
// A reference into state, not a copy: the reset's assignment to state also empties the description
// seen through this name.
std::string& gLastStandardDescription = state.lastStandardDescription;

// Registers the reset when the program starts; the lambda assigns a default-built CommandState,
// which leaves lastStandardDescription empty.
const bool registered = plat::registerStateReset([] { state = {}; });

// Title for the questions that only come up when gDevOverwriteBuiltIn or gDevOfferStandard is on.
const char* const kDevTitle = "*** DEVELOPMENT TIME ONLY ***";

// The View page's lists behind the live view's list interface.
class MainViewLists : public ViewLists {
public:
    // Keeps a reference to the window, so an instance must not outlive it; ViewPageInUse owns each
    // instance for the length of one command.
    explicit MainViewLists(frmMain& w) : w_(w) {}
    void clearValues() override { w_.otlValuesList->clear(); }
    void addValue(const std::string& line) override { w_.otlValuesList->addItem(toQ(line)); }
    void setValue(int index, const std::string& line) override {
        // QListWidget::item returns null for a row it does not have, so an index past the list's
        // end changes nothing.
        if (auto* item = w_.otlValuesList->item(index)) item->setText(toQ(line));
    }
    void clearErrors() override { w_.lstErrorLog->clear(); }
    void addError(const std::string& line) override {
        w_.lstErrorLog->addItem(toQ(line));
        // Makes the newest error line the current row.
        w_.lstErrorLog->setCurrentRow(w_.lstErrorLog->count() - 1);
    }

private:
    frmMain& w_;
};

class MainLiveViewWindow : public LiveViewWindow {
public:
    explicit MainLiveViewWindow(frmMain& w) : w_(w) {}
    // The array's order fixes the page numbers: 0 process parameters, 1 totalizers, 2 input, 3
    // analog output, 4 version, 5 error log. A page outside 0 to kPageCount-1 counts as not
    // ticked, and the array is never read for it.
    bool pageTicked(int page) override {
        QCheckBox* boxes[kPageCount] = {w_.optView_ProcessParams, w_.optView_Totalizers, w_.optView_Input,
                                        w_.optView_AnalogOutput,  w_.optView_Version,    w_.optView_ErrorLog};
        return page >= 0 && page < kPageCount && boxes[page]->isChecked();
    }
    // While running, everything but the View page's Stop is locked; EnableViewControls(false) is
    // what enables Stop. On stopping, the Start/Stop menu entry is enabled again because
    // setStopping disabled it. The Report button is disabled in both cases.
    void setRunning(bool running) override {
        if (running) {
            w_.EnableMainMenus(false);
            w_.EnableMainTabs(false);
            w_.EnableViewControls(false);
        } else {
            w_.EnableViewControls(true);
            w_.EnableMainMenus(true);
            w_.EnableMainTabs(true);
            w_.mnuView_StartStop->setEnabled(true);
        }
        w_.cmdView_Report->setEnabled(false);
    }
    void setStartStopCaption(const std::string& caption) override { w_.mnuView_StartStop->setText(toQ(caption)); }
    // Disables both ways of asking to stop while a stop is under way, so it cannot be asked for
    // twice; setRunning(false) enables the menu entry again.
    void setStopping() override {
        w_.cmdView_Stop->setEnabled(false);
        w_.mnuView_StartStop->setEnabled(false);
    }

private:
    frmMain& w_;
};

// The View page stands behind the live view's and the self-check's lists for
// the length of one command.
class ViewPageInUse {
public:
    // Registers the View page's lists and controls with the live view. The destructor sets both
    // back to null, so the live view writes to the page only while an instance lives.
    explicit ViewPageInUse(frmMain& w) : lists_(w), window_(w) {
        setViewLists(&lists_);
        setLiveViewWindow(&window_);
    }
    ~ViewPageInUse() {
        setViewLists(nullptr);
        setLiveViewWindow(nullptr);
    }
    // Copying is deleted: a copy's destructor would unregister the page while the original still
    // expected to be registered.
    ViewPageInUse(const ViewPageInUse&) = delete;
    ViewPageInUse& operator=(const ViewPageInUse&) = delete;

private:
    MainViewLists lists_;
    MainLiveViewWindow window_;
};

// When InputBoxHook is set, it answers in place of the dialog. Cancel returns an empty string,
// just as an empty entry does.
std::string askInput(const std::string& prompt, const std::string& title, const std::string& preset) {
    if (frmMain::InputBoxHook) return frmMain::InputBoxHook(prompt, title, preset);
    bool ok = false;
    const QString text = QInputDialog::getText(frmMain::instance(), toQ(title), toQ(prompt), QLineEdit::Normal,
                                               toQ(preset), &ok);
    return ok ? fromQ(text) : std::string();
}

// Which template the identity names, to put back when a save did not happen.
struct TemplateIdentity {
    // The defaults read the globals when the object is built, so `const TemplateIdentity before;`
    // takes a snapshot before the caller changes anything.
    std::string file = gTemplateFile;
    int16_t builtIn = gBuiltInTemplate;
    std::string description = gTemplateDescription;
};

// Saves to path (a standard template with its Template Control section); when
// the save failed the identity is put back, so a failed save never turns a
// built-in template into an ordinary one.
void saveAs(const std::string& path, const TemplateIdentity& before, bool standard = false) {
    // A successful save clears the changed flag; that is how its outcome shows.
    const bool wasChanged = fnSetupChanged();
    // Forcing the flag on makes the outcome visible even when nothing was changed: a flag still
    // set after the save means the save failed.
    SetSetupChanged();
    if (standard) saveStandardTemplate(path);
    else fnSaveTemplateFile(path);
    // On failure the flag goes back to how it was, and so does the identity. Example: an ordinary
    // Save As first sets gBuiltInTemplate to 0; if that save fails, it returns to before.builtIn,
    // -1 for a built-in template.
    if (fnSetupChanged()) {
        if (!wasChanged) ClearSetupChanged();
        gTemplateFile = before.file;
        gBuiltInTemplate = before.builtIn;
        gTemplateDescription = before.description;
        UpdateMainCaption();
    }
}

} // namespace

// ============================================================ File page

void frmMain::cmdTpl_Load_Click() {
    // needModel may ask for a model and load that model's default setup; when no model is chosen,
    // nothing is loaded.
    if (refuseWhileTemplateBusy() || !needModel()) return;
    LoadTemplateOrFile();
}

void frmMain::cmdTpl_Save_Click() {
    if (refuseWhileTemplateBusy() || !needModel()) return;
    // A built-in template is never overwritten by Save: the user is warned and sent through Save
    // As instead.
    if (gBuiltInTemplate) {
        MsgBox("Cannot overwrite built in template '" + gTemplateDescription + "'" + gCrLf + gCrLf +
                   "Please choose another file name ...",
               vbExclamation);
        cmdTpl_SaveAs_Click();
        return;
    }
    SaveCurrentTemplate();
}

void frmMain::cmdTpl_SaveAs_Click() {
    if (refuseWhileTemplateBusy() || !needModel()) return;
    const std::string& nl = gCrLf;
    // Taken before the dialog loop, so a failed save restores the identity from before any of the
    // changes made below.
    const TemplateIdentity before;
    std::string path;
    while (true) {
        // Asks again until the user cancels or picks a file that is not a built-in template,
        // starting from the current template's file.
        path = fnTemplateFileDialog(2, 0xA806, gTemplateFile);
        // Cancel leaves the template and its identity as they were.
        if (path.empty()) return;
        if (!fnIsBuiltInTemplate(gModelNumber, path)) break;
        MsgBox("Cannot save to this file : '" + displayPath(path) + "'" + nl + nl + "It is a standard, built-in template." + nl +
                   "Please select another file name and try again.",
               vbExclamation);
        // Without the development option, a built-in file can never be chosen: the dialog simply
        // comes back.
        if (!gDevOverwriteBuiltIn) continue;
        // Answering anything but Yes returns to the file dialog.
        if (MsgBox("If you wish to modify the built-in template, " + nl + "you can proceed to save to this file." +
                       nl + nl + "Do you wish to proceed and overwrite ?",
                   vbYesNo + vbQuestion + vbDefaultButton2, kDevTitle) != vbYes)
            continue;
        MsgBox("Please remember to give a copy of the updated template to :-" + nl + nl + "\t" +
                   "the keeper of the standard templates",
               vbExclamation);
        // The overwritten file stays a built-in template (-1). It is saved as an ordinary template
        // file, without a Template Control section.
        gBuiltInTemplate = -1;
        saveAs(path, before);
        return;
    }

    // Any other file turns the setup into an ordinary template; saveAs restores the old value if
    // the save fails.
    gBuiltInTemplate = 0;
    bool standard = false;
    if (gDevOfferStandard) {
        if (MsgBox("Do you wish to make this into a standard template ?", vbYesNo + vbQuestion + vbDefaultButton2,
                   kDevTitle) == vbYes) {
            // No asks for the description again. Cancel falls through to an ordinary save. Yes
            // makes the file a standard template.
            while (true) {
                std::string description =
                    askInput("Enter the description for this template." + nl + nl +
                                 "To modify the description you will need " + "to edit the file in a text editor, " +
                                 "then rebuild the lis of templates.",
                             "Enter description", gLastStandardDescription);
                // The text is stored as typed, before the default below is applied, so an empty
                // entry is offered empty next time.
                gLastStandardDescription = description;
                // An empty description becomes "File :: " followed by the path as shown to the
                // user.
                if (description.empty()) description = "File :: " + displayPath(path);
                const int answer = MsgBox("Do you wish to save this description :: " + nl + nl + "'" +
                                              description + "'",
                                          vbYesNoCancel + vbQuestion);
                if (answer == vbNo) continue;
                if (answer == vbYes) {
                    gBuiltInTemplate = -1;
                    gTemplateDescription = description;
                    gTemplateFile = path;
                    standard = true;  // its Template Control goes in with the save
                }
                break;
            }
        } else {
            // When the user declines to make this file a standard template, they are asked whether
            // to keep the offer. No sets the option to 0, so the question does not come back this
            // session.
            gDevOfferStandard = MsgBox("Do you want this option ON for this session ?",
                                       vbYesNo + vbQuestion + vbDefaultButton2, kDevTitle) == vbYes
                                    ? -1
                                    : 0;
        }
    }
    saveAs(path, before, standard);
}

void frmMain::cmdDev_Upload_Click() {
    // The same guards as Load and Save: nothing runs while a template load or save runs, or
    // without a model.
    if (!refuseWhileTemplateBusy() && needModel()) OpenSetupUpload(this);
}
void frmMain::cmdDev_DownLoad_Click() {
    if (!refuseWhileTemplateBusy() && needModel()) OpenSetupDownload(this);
}
// Both reports may read the instrument or offer to call it.
void frmMain::cmdPrn_Details_Click() {
    // Refused while the modem is in use.
    if (!refuseWhileModemBusy()) OpenReportWindow(kReportSetup, BuildSetupReport);
}
void frmMain::cmdPrn_Maintainence_Click() {
    if (!refuseWhileModemBusy()) OpenReportWindow(kReportMaintenance, BuildMaintenanceReport);
}

void frmMain::cmdPrn_Setup_Click() { ShowPrinterSetup(); }

QPrinter& frmMain::printer() { return programPrinter(); }

void frmMain::ShowPrinterSetup() { showPrinterSetup(this); }

// fnAskSaveChanges returning false (the user cancelled) keeps the current model and setup.
void frmMain::cmdSelectModel_Click() {
    if (refuseWhileTemplateBusy()) return;
    if (fnAskSaveChanges()) SelectModelAndTemplate();
}

void frmMain::cmdExit_Click() { ExitProgram(); }

// ============================================================ Setup page
// The editors arrive with their own windows. None opens while a load or save
// runs: it would edit a setup that is half read or being written; none opens
// without a model, which decides what the setup holds.
void frmMain::cmdSetup_Sys_Parameters_Click() {
    if (refuseWhileTemplateBusy() || !needModel()) return;
    showSetupDialog<frmSetup_SystemParams>();
}
void frmMain::cmdSetup_Sys_Display_Click() {
    if (refuseWhileTemplateBusy() || !needModel()) return;
    showSetupDialog<frmSetup_SystemDisplay>();
}
void frmMain::cmdSetup_Sys_Units_Click() {
    if (refuseWhileTemplateBusy() || !needModel()) return;
    showSetupDialog<frmSetup_SystemUnits>();
}
void frmMain::cmdSetup_Sys_Indicators_Click() {
    if (refuseWhileTemplateBusy() || !needModel()) return;
    showSetupDialog<frmSetup_Indicators>();
}
void frmMain::cmdSetup_Inp_Flow_Click() {
    if (refuseWhileTemplateBusy() || !needModel()) return;
    showSetupDialog<frmSetup_InputFlow>();
}
void frmMain::cmdSetup_Inp_Fluid_Click() {
    if (refuseWhileTemplateBusy() || !needModel()) return;
    showSetupDialog<frmSetup_10InputFluids>();
}
void frmMain::cmdSetup_Inp_Comp_Click(int Index) {
    if (refuseWhileTemplateBusy() || !needModel()) return;
    // The editor learns which channel it edits from gChannelIndex, so this must be set before the
    // dialog is built.
    gChannelIndex = static_cast<int16_t>(Index);
    showSetupDialog<frmSetup_InputComp>();
}
void frmMain::cmdSetup_Inp_Control_Click() {
    if (refuseWhileTemplateBusy() || !needModel()) return;
    showSetupDialog<frmSetup_InputControl>();
}
void frmMain::cmdSetup_Out_Pulse_Click() {
    if (refuseWhileTemplateBusy() || !needModel()) return;
    showSetupDialog<frmSetup_OutputPulse>();
}
void frmMain::cmdSetup_Out_Current_Click(int Index) {
    if (refuseWhileTemplateBusy() || !needModel()) return;
    gChannelIndex = static_cast<int16_t>(Index);
    showSetupDialog<frmSetup_OutputCurrent>();
}
void frmMain::cmdSetup_Relay_Click(int Index) {
    if (refuseWhileTemplateBusy() || !needModel()) return;
    gChannelIndex = static_cast<int16_t>(Index);
    showSetupDialog<frmSetup_Relay>();
}
void frmMain::cmdSetup_Admin_Click() {
    if (refuseWhileTemplateBusy() || !needModel()) return;
    showSetupDialog<frmSetup_Admin>();
}
void frmMain::cmdSetup_Printing_Click() {
    if (refuseWhileTemplateBusy() || !needModel()) return;
    showSetupDialog<frmSetup_Print>();
}
void frmMain::cmdSetup_Communication_Click() {
    if (refuseWhileTemplateBusy() || !needModel()) return;
    showSetupDialog<frmSetup_Comm>();
}
void frmMain::btnTimeClock_Click() {
    if (refuseWhileTemplateBusy() || !needModel()) return;
    showSetupDialog<frmTimeClock>();
}

// ============================================================= View page

void frmMain::cmdView_Start_Click() {
    // The pages to read depend on the model; Start while running does nothing.
    if (!gViewRunning && !needModel()) return;
    // page keeps the View page registered until this handler returns. Everything viewStartClicked
    // does before it returns writes into the page's lists.
    const auto page = useViewPage();
    viewStartClicked();
}

void frmMain::cmdView_Stop_Click() { viewStopClicked(); }

void frmMain::cmdView_Report_Click() { MsgBox("This is where the test report will be printed."); }

// The void pointer hides the type from callers. make_shared still records the real type, so
// ~ViewPageInUse runs when the last copy goes.
std::shared_ptr<void> frmMain::useViewPage() { return std::make_shared<ViewPageInUse>(*this); }

void frmMain::EnableMainMenus(bool enabled) {
    // Locks or unlocks every top menu and the page entries of the View menu; the Start/Stop entry
    // is handled separately.
    for (QMenu* m : {mnuFile, mnuSetup, mnuActions, mnuOptions, mnuTools, mnuHelp}) m->setEnabled(enabled);
    for (QAction* a : {mnuViewProcessing, mnuViewTotalizers, mnuViewInput, mnuViewAnalogOutput, mnuViewVersion,
                       mnuViewErrorLog})
        a->setEnabled(enabled);
}

void frmMain::EnableMainTabs(bool enabled) {
    // Only tabs 0, 1 and 3 are toggled. Tab 2, the View page, stays enabled and is made current
    // both when locking and when unlocking.
    for (int tab : {0, 1, 3}) tabMain->setTabEnabled(tab, enabled);
    tabMain->setCurrentIndex(2);
}

void frmMain::EnableViewControls(bool enabled) {
    for (QCheckBox* b : {optView_ProcessParams, optView_Totalizers, optView_AnalogOutput, optView_Input,
                         optView_Version, optView_ErrorLog})
        b->setEnabled(enabled);
    cmdView_Start->setEnabled(enabled);
    // Stop is enabled exactly when the other view controls are disabled.
    cmdView_Stop->setEnabled(!enabled);
}

// ============================================ Misc page: tools and launchers
// The sign-on, print header and relay label editors edit the setup too.
void frmMain::cmdTools_CreateSignon_Click() {
    // Unlike the Setup page's editors, these three do not ask for a model first.
    if (refuseWhileTemplateBusy()) return;
    showSetupDialog<frmSetup_SignOnMessage>();
}
void frmMain::cmdTools_CreatePrnHdr_Click() {
    if (refuseWhileTemplateBusy()) return;
    showSetupDialog<frmSetup_PrintHeader>();
}
void frmMain::cmdTools_CreateRlyPreLbl_Click() {
    if (refuseWhileTemplateBusy()) return;
    showSetupDialog<frmSetup_PRELabels>();
}

void frmMain::cmdActions_Simulation_Click() {
    if (refuseWhileModemBusy()) return;
    // The window is built by the lambda, with the main window as its parent.
    ShowFormModal([this]() -> QWidget* { return new frmSimulate(this); });
}

void frmMain::cmdTranslation_Click() {
    // Set to -1 just before the editor opens.
    gShowModelessOnce = -1;
    OpenTranslationEditor(this);
}
void frmMain::cmdOptions_NetworkCard_Click() {
    if (refuseWhileTemplateBusy()) return;
    showSetupDialog<frmSetupNetworkCard>();
}

// =================================== menu entries with an action of their own

void frmMain::mnuFileOpenExisitng_Click() {
    if (refuseWhileTemplateBusy() || !needModel()) return;
    LoadTemplateOrFile();
}

void frmMain::mnuFileTemplate_Click() {
    // Stops when there is no model or when the user cancels the offer to save changes.
    if (refuseWhileTemplateBusy() || !needModel() || !fnAskSaveChanges()) return;
    // Set to 0 here, whereas the start-up selection sets it to -1 before loading.
    gTemplateRequired = 0;
    SelectAndLoadTemplate();
}

void frmMain::mnuPrintScript_Click() { OpenReportWindow(kReportScript, BuildTestScript); }

void frmMain::mnuFileExit_Click() { ExitProgram(); }

void frmMain::mnuLanguageTranslation_Click() { OpenTranslationEditor(this); }

void frmMain::mnuView_StartStop_Click() {
    // Switching to tab 2 runs the page change through the tab's own change handling. When tab 2 is
    // already current, no change is signalled, so tabMain_Click is called directly and the page
    // work runs either way.
    const int previous = tabMain->currentIndex();
    if (previous != 2) tabMain->setCurrentIndex(2);  // runs the page change
    else tabMain_Click(previous);
    // Toggles the live view: Stop while it runs, otherwise Start, which may first ask for a model.
    if (gViewRunning) cmdView_Stop_Click();
    else cmdView_Start_Click();
}
