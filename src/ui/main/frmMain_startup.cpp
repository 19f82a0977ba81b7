// Start-up and shut-down of the main window: the load step, the first
// activation, the model and template selection, the close request.
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <exception>

#include "kit/window_utils.h"
#include "link/link.h"
#include "link/modem.h"
#include "main/frmMain.h"
#include "link/template_link.h"
#include "main/frmSelectModel.h"
#include "main/frmSelectTemplate.h"
#include "live/live_pages.h"
#include "live/live_view.h"
#include "main/startup_file.h"
#include "platform/program_end.h"
#include "platform/text.h"
#include "setup/choice_lists.h"
#include "setup/flags.h"
#include "setup/models.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "setup/template_file.h"
#include "setup/template_list.h"
#include "setup/template_service.h"
#include "transfer/setup_transfer.h"
#include "translation/frmTranslation.h"

namespace {

// The hidden command-line switch that shows the diagnostic code.
constexpr const char* kDebugSwitch = "probeQX7Lab";

// How often a close request that waits for a modem task to stop comes back.
constexpr int kModemStopPollMs = 100;

} // namespace

std::string frmMain::diagnosticCode(const QDateTime& when) {
    static const char kSubstitute[10] = {'K', '7', 'R', '3', 'W', '9', 'M', '4', 'X', '6'};
    const std::string stamp = fromQ(when.toString("MM/dd/yy hh:mm:ss"));
    std::string digits;
    for (char c : stamp)
        if (c >= '0' && c <= '9') digits += c;
    // Twelve digits folded into five, each through the table.
    std::string code;
    for (std::size_t i = 0; i < 5; ++i) {
        int sum = static_cast<int>(i);
        for (std::size_t j = i, weight = 1; j < digits.size(); j += 5, weight += 2)
            sum += static_cast<int>(weight) * (digits[j] - '0');
        code += kSubstitute[sum % 10];
    }
    return code;
}

void frmMain::installStartupHooks() {
    installTemplateWindowHooks(this);
    connectTemplateLink();
    TemplateService& tpl = templateService();
    connect(&tpl, &TemplateService::mainCaptionChanged, this,
            [this](const std::string& caption) { setWindowTitle(toQ(caption)); });
    tpl.setSaveAs(this, [this] { cmdTpl_SaveAs_Click(); });
    connect(&tpl, &TemplateService::modelIconChanged, this, [this](int16_t index) {
        if (index == 0 || index == 1) setWindowIcon(QIcon(ModelPic[index]->pixmap()));
    });
    connect(&tpl, &TemplateService::loginPressRequested, this, &frmMain::cmdLogin_Click);
}

void frmMain::adaptToTemplateVariant() {
    gNumLinearPoints = 40;
    if (gTemplateV425 || gTemplateNJ582) gNumLinearPoints = 16;

    if (gTemplateZR1LE) {
        // The light variant: no fluid data and no compensation inputs.
        gNumLinearPoints = 16;
        cmdSetup_Sys_Parameters->setText("Instrument");
        mnuSSSParameters->setText("&Instrument");
        cmdSetup_Inp_Fluid->hide();
        mnuSIFluid->setVisible(false);
        cmdSetup_Inp_Comp[1]->hide();
        cmdSetup_Inp_Comp[0]->hide();
        mnuSIComp2->setVisible(false);
        mnuSIComp1->setVisible(false);
        cmdSetup_Inp_Control->move(cmdSetup_Inp_Control->x(), cmdSetup_Inp_Fluid->y());
        cmdTools_CreateRlyPreLbl->show();
        mnuTools_CreateRlyPreLbl->setVisible(true);
    }
    if (gTemplateNJ582) {
        cmdTools_CreateRlyPreLbl->show();
        mnuTools_CreateRlyPreLbl->setVisible(true);
        cmdTools_ClearDataLogger->show();
    }
}

void frmMain::Form_Load() {
    installStartupHooks();
    try {
        ReadOemData();
        adaptToTemplateVariant();

        // Any other value than -1, 0 and nonsense included, counts as a preset.
        bool overflow = false;
        gOemModel = fnCInt(fnVal(gOemModelText), &overflow);
        if (overflow) gOemModel = 0;

        SetFlagTo(FLAG_OPTION_46, 0);
        SetFlagTo(FLAG_FOUR_RELAYS, 0);
        SetFlagTo(FLAG_THREE_RELAYS, 0);
        SetFlagTo(FLAG_PEAK_DEMAND, 0);
        gDevOverwriteBuiltIn = gDevOfferStandard = gOemModel == -1 ? -1 : 0;

        CenterForm(this);
        gCrLf = "\r\n";

        if (gOemModel != -1) {
            cmdSelectModel->hide();
            cmdSelectModel->setEnabled(false);
            gModelNumber = gOemModel;
            SelectInstrumentModel(gOemModel);
        }

        mFirstActivate = true;
        gModelNumber = -1;
        gSupervisorMode = 0;
        gTransInitPending = -1;

        // (The modem tick count, the logged-out login picture and the shared
        // place of the link pictures are set when the window is built.)
        SetFlagTo(FLAG_FOUR_RELAYS, 1);
        ShowOptionStates();
    } catch (const std::exception& e) {
        ShowErrorMessage("Error loading application." + gCrLf + "Closing ...", e.what());
        if (EndProgramHook) endProgram();
        else plat::endProgramNow(EXIT_FAILURE);
    }
}

void frmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The start-up work runs once the window is up, not inside the show.
    if (mFirstActivate) QTimer::singleShot(0, this, &frmMain::Form_Activate);
}

void frmMain::Form_Activate() {
    if (!mFirstActivate) return;
    mFirstActivate = false;

    try {
        const std::string code = diagnosticCode(QDateTime::currentDateTime());
        gRemoteLinkEnabled = -1;
        lblModemMsg2->setProperty("Tag", QString("True"));
        if (programCommandLine() == kDebugSwitch)
            lblModemMsg->setText(toQ(programCommandLine() + "  " + code));

        FillUnitLists();
        FillChoiceLists2();
        FillChoiceLists1();
        FillStatusTexts();
    } catch (const std::exception& e) {
        ShowErrorMessage("Error loading template.", e.what());
        return;
    }

    readStartupFile();
    SelectModelAndTemplate();
}

void frmMain::readStartupFile() {
    std::string line, why;
    std::string folderText;
    if (readStartupLine(programFolder(), line, &why)) folderText = folderFromStartupLine(line);
    else ShowErrorMessage("DirFilePath.ini not found in directory: " + displayPath(programFolder()), why);
    // Without a usable folder the program's own folder holds the data.
    gDirFilePath = resolveDataFolder(folderText, programFolder());
}

void frmMain::SelectModelAndTemplate() {
    int16_t model = gOemModel;
    if (!modelInfo(model)) model = frmSelectModel::choose(this);

    // Without a model nothing can be loaded or checked: what was there stays.
    if (modelInfo(model)) {
        gTemplateRequired = -1;
        gModelNumber = model;
        SelectInstrumentModel(model);
        if (SelectAndLoadTemplateHook) SelectAndLoadTemplateHook();
        else SelectAndLoadTemplate();
    }
    RefreshPageControls(0);
    RefreshMenus();
}

bool frmMain::needModel() {
    if (modelInfo(gModelNumber)) return true;
    const int16_t model = frmSelectModel::choose(this);
    if (!modelInfo(model)) return false;
    // The model comes with its default setup, as a start-up whose template
    // choice was cancelled leaves it: nothing works on a setup never checked.
    gModelNumber = model;
    SelectInstrumentModel(model);
    SelectDefaultTemplate();
    if (!fnLoadTemplateFile(gTemplateChoice)) loadTemplateDefaults();
    RefreshPageControls(tabMain->currentIndex());
    RefreshMenus();
    return true;
}

void frmMain::ExitProgram() { close(); }

void frmMain::closeEvent(QCloseEvent* event) {
    // The program ends from here, or the window stays: Qt's closing of the
    // window alone would only hide it while whatever runs beneath goes on.
    event->ignore();
    if (mClosing) return;  // a close request is already under way
    mClosing = true;
    const bool ends = QueryUnload();
    mClosing = false;
    if (!ends) return;
    event->accept();
    endProgram();
    mEndAgreed = false;  // (only a test's end returns here)
}

bool frmMain::QueryUnload() {
    // 1. A running transfer is stopped first and puts the instrument back
    //    (flow calculations, display language, serial settings): no question
    //    is asked while a command may be half-sent. The close request comes
    //    back once the transfer has ended.
    if (xfer::transferRunning()) {
        comm::requestStop();
        QTimer::singleShot(kModemStopPollMs, this, [this] { close(); });
        return false;
    }
    // 2. Unsaved translations, then an unsaved setup, are offered for saving
    //    (a modeless editor would lose them silently); Cancel keeps the
    //    program, and a running live view's current item fails (the view
    //    decides what follows).
    if (!mEndAgreed) {
        if (!TransQueryExit(this)) return false;
        if (!fnAskSaveChanges()) {
            if (gViewRunning) gCommAbort = -1;
            return false;
        }
        mEndAgreed = true;
    }
    // 3. Every running series of instrument commands (the live view, the
    //    self-check wait, the simulation window's commands) is told to stop,
    //    as Stop tells the live view: nothing more is sent.
    comm::requestStop();
    // 4. A modem call is hung up. A modem task still running has been told to
    //    stop; the close request comes back once it has.
    if (!fnModemHangupBeforeExit()) {
        QTimer::singleShot(kModemStopPollMs, this, [this] { close(); });
        return false;
    }
    // 5. The end steps free the serial port and the network connection, then
    //    the program ends.
    return true;
}

void frmMain::endProgram() {
    if (EndProgramHook) {
        plat::runEndSteps();
        EndProgramHook();
        return;
    }
    plat::endProgram(0);
}
