// Start-up and shut-down of the main window: the load step, the first
// activation, the model and template selection, the close request.
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "editors/common/window_utils.h"
#include "link/link.h"
#include "link/modem.h"
#include "main/frmMain.h"
#include "link/template_link.h"
#include "main/frmSelectModel.h"
#include "main/frmSelectTemplate.h"
#include "main/live_pages.h"
#include "main/live_view.h"
#include "main/startup_file.h"
#include "platform/text.h"
#include "setup/choice_lists.h"
#include "setup/flags.h"
#include "setup/models.h"
#include "setup/program_state.h"
#include "setup/state.h"

namespace {

// The hidden command-line switch that shows the diagnostic code.
constexpr const char* kDebugSwitch = "probeQX7Lab";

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
    const QPointer<frmMain> self(this);
    installTemplateWindowHooks();
    installLinkTemplateHooks();
    gSetMainCaptionHook = [self](const std::string& caption) {
        if (self) self->setWindowTitle(toQ(caption));
    };
    gPressSaveAsHook = [self] {
        if (self) self->cmdTpl_SaveAs_Click();
    };
    gSetModelIconHook = [self](int16_t index) {
        if (self && (index == 0 || index == 1)) self->setWindowIcon(QIcon(self->ModelPic[index]->pixmap()));
    };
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
        endProgram();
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
    else ShowErrorMessage("DirFilePath.ini not found in directory: " + pathText(programFolder()), why);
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

void frmMain::ExitProgram() { close(); }

void frmMain::closeEvent(QCloseEvent* event) {
    if (!fnAskSaveChanges()) {
        event->ignore();
        // The live view's current item fails and the view decides what follows.
        if (gViewRunning) gCommAbort = -1;
        return;
    }
    // A modem call is hung up first; while a modem task still runs it is told
    // to stop and the window stays until it has.
    if (!fnModemHangupBeforeExit()) {
        event->ignore();
        return;
    }
    event->accept();
    fnCloseCommPort();
    endProgram();
}

void frmMain::endProgram() {
    if (EndProgramHook) {
        EndProgramHook();
        return;
    }
    QCoreApplication::exit(0);
    // Before the main loop runs, or inside a wait (the live view, a transfer)
    // that would go on first: end here, with nothing more run.
    if (QThread::currentThread()->loopLevel() != 1) {
        std::fflush(nullptr);
        std::_Exit(0);
    }
}
