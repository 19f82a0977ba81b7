/*
 * Builds and drives the program's main window: four tab pages of command buttons, the menu bar, a
 * status row, a help line and a link picture. Everything is made in code and filed by object name
 * in mControls. The rule tables set the visibility, enabling and captions of many controls by name
 * for the current model family, options and supervisor mode; RefreshPageControls and RefreshMenus
 * apply them. eventFilter turns mouse movement into help sentences from kHelp. connectToLogic ties
 * the link, modem, action and template services to the labels, menu entries and timers.
 */
#include "main/frmMain.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>

#include "kit/window_utils.h"
#include "link/frmSetup_PC_Comm.h"
#include "link/link.h"
#include "link/modem.h"
#include "live/actions.h"
#include "main/frmAboutSetupDisk.h"
#include "main/frmLogin.h"
#include "live/live_view.h"
#include "main/main_help.h"
#include "platform/text.h"
#include "platform/uiport.h"
#include "setup/flags.h"
#include "setup/models.h"
#include "setup/program_state.h"
#include "setup/state.h"
#include "setup/template_file.h"
#include "setup/template_service.h"
#include "transfer/setup_transfer.h"
#include "transfer/transfer_windows.h"

namespace {
// Set by the constructor. The destructor clears it only while it still points at that window.
// frmMain::instance reads it.
frmMain* gMainInstance = nullptr;

// The old design measured in twips; 15 of them make a pixel on a 96 dpi screen.
constexpr int px(int twips) { return twips / 15; }

constexpr int kButtonWidth = px(1995);
constexpr int kButtonHeight = px(595);
// Each of the three status labels is 223 pixels wide, except the third, which placeWindowParts
// gives whatever is left of the tab width.
constexpr int kStatusLabelWidth = px(3345);
constexpr int kHelpLineHeight = px(375);
constexpr int kPictureGap = px(140);
// Link pictures are drawn at 24 pixels, the size that placeWindowParts and the fixed window size
// in buildWindow allow for.
constexpr int kLinkPictureSize = 24;

// Background of the four tab pages, applied by paintGrey; the status labels use the blue below.
const QColor kPageGrey(0xC0, 0xC0, 0xC0);
const QColor kStatusBlue(0x00, 0x00, 0xC0);

// ---------------------------------------------------------------- pictures

QPixmap paintedPicture(int size, const std::function<void(QPainter&, int)>& draw) {
    // Draws into a transparent square pixmap, so the shapes sit on whatever background the label
    // has.
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, size);
    return pm;
}

// A padlock, open (logged in) or shut (logged out).
QPixmap padlock(bool open) {
    return paintedPicture(32, [open](QPainter& p, int s) {
        p.setPen(QPen(QColor(60, 60, 60), 3));
        // When open, the shackle is raised by 3 pixels (7 / 2 in integer division). Its left leg
        // then runs only from y 8 to 9 instead of to 15, leaving a gap above the body on that
        // side.
        const int shackleShift = open ? 7 : 0;
        p.drawArc(QRect(9, 3 - shackleShift / 2, 14, 16), 0, 180 * 16);
        p.drawLine(9, 11 - shackleShift / 2, 9, 15 - (open ? 6 : 0));
        p.drawLine(23, 11 - shackleShift / 2, 23, 15);
        p.setPen(Qt::NoPen);
        p.setBrush(open ? QColor(60, 150, 60) : QColor(190, 140, 30));
        // At size 32 the body is 22 by 15 pixels from y 14, drawn over the lower ends of the
        // shackle's legs.
        p.drawRoundedRect(QRect(5, 14, s - 10, s - 17), 3, 3);
        p.setBrush(QColor(40, 40, 40));
        p.drawEllipse(QPoint(16, 22), 2, 2);
    });
}

// The instrument pictures: a front panel with a display, in two colourings.
QPixmap instrumentPicture(bool oemModel) {
    // oemModel picks the blue case with light keys, otherwise grey with dark keys. ModelPic(0) is
    // built with true and ModelPic(1) with false.
    return paintedPicture(32, [oemModel](QPainter& p, int s) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(oemModel ? QColor(40, 90, 160) : QColor(150, 150, 150));
        p.drawRoundedRect(QRect(2, 4, s - 4, s - 8), 3, 3);
        p.setBrush(QColor(170, 230, 170));
        p.drawRect(QRect(6, 8, s - 12, 8));
        p.setBrush(oemModel ? QColor(230, 230, 230) : QColor(60, 60, 60));
        // Four keys 4 pixels wide and 6 apart run from x 6 to x 28, below the display.
        for (int i = 0; i < 4; ++i) p.drawRect(QRect(6 + i * 6, 20, 4, 4));
    });
}

// Link kinds: telephone handset, network, cable plug.
QPixmap linkPicture(int kind) {
    // kind follows ImageConnectType's index: 0 draws the handset, 1 the globe of lines, and any
    // other value the plug.
    return paintedPicture(kLinkPictureSize, [kind](QPainter& p, int s) {
        p.setPen(QPen(QColor(30, 30, 120), 2));
        p.setBrush(Qt::NoBrush);
        if (kind == 0) {
            // Qt arc angles are in sixteenths of a degree: this arc runs 140 degrees from 200, the
            // lower part of the circle.
            p.drawArc(QRect(3, 3, s - 6, s - 6), 200 * 16, 140 * 16);
            p.setBrush(QColor(30, 30, 120));
            p.drawEllipse(QPoint(6, s - 8), 3, 3);
            p.drawEllipse(QPoint(s - 6, s - 8), 3, 3);
        } else if (kind == 1) {
            p.drawEllipse(QRect(3, 3, s - 6, s - 6));
            p.drawLine(s / 2, 3, s / 2, s - 3);
            p.drawLine(3, s / 2, s - 3, s / 2);
            // The narrow ellipse forms the globe's middle meridian over the horizontal and
            // vertical lines.
            p.drawEllipse(QRect(s / 2 - 4, 3, 8, s - 6));
        } else {
            p.drawRect(QRect(4, 6, s - 12, s - 12));
            p.drawLine(s - 8, s / 2, s - 2, s / 2);
            p.drawLine(7, 10, 7, s - 10);
            p.drawLine(11, 10, 11, s - 10);
        }
    });
}

// --------------------------------------------------------- refresh rules
//
// The pages and menus follow fixed tables: per control, what the first family
// (models 1, 3, 5), model 2 and model 4 do with it. A row marked everyModel
// applies whatever the model, even when none is chosen yet. Every model sets
// each control of its rows outright, so that after a model change a page looks
// as it does after a fresh start with the new model.

enum class Act : uint8_t {
    Keep,         // leave the control as it is
    Visible,      // shown and enabled when the condition holds, else hidden and disabled
    Enabled,      // enabled when the condition holds, else disabled
    ShowEnabled,  // shown, then enabled when the condition holds
    Caption,      // caption := text when the condition holds, else the other text (when one is given)
};

// Conditions that Cells and Rules test. holds evaluates each one against the globals at the moment
// a rule is applied, so the same table gives different results after a login or a flag change.
enum class When : uint8_t {
    Always, Never, Supervisor, ThreeRelays, FourRelays, PeakDemand, NetworkCard,
    Model3, Model1or5, NotModel1, SupervisorNJ582, FamilyZR2, NotFamilyZR1,
    FamilyZR2Supervisor, FamilyZR2PeakDemand, NoPresetSupervisor, NotPreset4,
};

// One control's treatment for one model column. act says what to do, when decides the outcome, and
// text and other are the two captions used by Act::Caption. A default Cell keeps the control as it
// is.
struct Cell {
    Act act = Act::Keep;
    When when = When::Always;
    const char* text = nullptr;
    const char* other = nullptr;
};

constexpr Cell keep() { return {}; }
// show with no argument always shows and enables the control; with a condition it shows or hides
// it.
constexpr Cell show(When w = When::Always) { return {Act::Visible, w}; }
// hide and disable are Visible and Enabled with a condition that never holds, so the control is
// set off outright.
constexpr Cell hide() { return {Act::Visible, When::Never}; }
constexpr Cell enable(When w = When::Always) { return {Act::Enabled, w}; }
constexpr Cell disable() { return {Act::Enabled, When::Never}; }
// Used where a control must always be visible but only usable when its option is set, such as the
// network card setup.
constexpr Cell showEnabled(When w) { return {Act::ShowEnabled, w}; }
// Without an other text, a caption whose condition fails leaves the current caption in place.
constexpr Cell caption(const char* t, When w = When::Always, const char* other = nullptr) {
    return {Act::Caption, w, t, other};
}

// One table row: the control's name as filed in mControls and one cell per model column. For an
// everyModel row only familyA is read.
struct Rule {
    const char* control;
    Cell familyA, model2, model4;
    // Lets the row act even while no model is chosen (Family::None), when per-model rows are
    // skipped.
    bool everyModel = false;   // familyA's cell applies to every model
    // Checked before the model: a row whose only-condition fails is skipped entirely and its
    // control keeps its state.
    When only = When::Always;  // the row applies only when this holds
};

// Copies one cell into every column and sets everyModel.
constexpr Rule all(const char* control, Cell cell, When only = When::Always) {
    return {control, cell, cell, cell, true, only};
}

// Both rows enable their control for every known model. With no model the rows are skipped, so
// cmdPrn_Maintainence and mnuPrintReport keep the disabled state they were built with.
const Rule kFilePageRules[] = {
    {"cmdPrn_Maintainence", enable(), enable(), enable()},
    {"mnuPrintReport", enable(), enable(), enable()},
};

// In the order the steps run; the relay and output arrangement follows the table.
const Rule kSetupPageRules[] = {
    {"cmdSetup_Out_Current(1)", hide(), show(), show()},
    {"cmdSetup_Inp_Comp(1)", show(When::Model3), show(), show()},
    {"cmdSetup_Inp_Comp(0)", caption("Aux Comp Input", When::Model1or5, "Aux 1"), caption("Comp   1"),
     caption("Comp   1")},
    {"cmdSetup_Sys_Units", hide(), show(), show()},
    {"cmdSetup_Sys_Indicators", show(), hide(), hide()},
    {"cmdSetup_Inp_Control", show(), hide(), hide()},
    {"cmdSetup_Relay(2)", show(When::FourRelays), show(When::ThreeRelays), show(When::ThreeRelays)},
    {"cmdSetup_Relay(3)", show(When::FourRelays), hide(), hide()},
    {"cmdSetup_Out_Current(0)", caption("Current"), caption("Current   1"), caption("Current   1")},
    {"cmdSetup_Sys_Display", hide(), show(), show()},
};

// optView_Input is hidden for model 1 only; models 3 and 5 of the same column show it.
const Rule kViewPageRules[] = {
    {"optView_Version", show(), show(), show()},
    {"optView_ErrorLog", show(), show(), show()},
    {"fraErrorLog", show(), show(), show()},
    {"optView_AnalogOutput", hide(), show(), show()},
    {"optView_Input", show(When::NotModel1), show(), show()},
};

// cmdOptions_FourRelays is hidden for every model, and the three-relay, peak demand, stacking and
// NX-19 buttons are shown only for model 2. For model 4, cmdTranslation, cmdTools_CreateSignon and
// cmdTools_CreatePrnHdr are disabled whatever the login.
const Rule kMiscPageRules[] = {
    {"cmdActions_ResetAlarm(0)", caption("Reset All Alarms"), caption("Reset Alarm 1"),
     caption("Reset Alarm 1")},
    {"cmdActions_ResetAlarm(2)", hide(), show(When::ThreeRelays), hide()},
    {"cmdActions_SelfCheck", disable(), enable(), enable()},
    {"cmdActions_Simulation", disable(), enable(), enable()},
    {"cmdActions_ResetPeakDemand", hide(), show(When::PeakDemand), show(When::PeakDemand)},
    {"cmdTranslation", disable(), enable(When::Supervisor), disable()},
    {"cmdOptions_FourRelays", hide(), hide(), hide()},
    {"cmdOptions_ThreeRelays", hide(), show(), hide()},
    {"cmdOptions_PeakDemand", hide(), show(), hide()},
    // The options as the Options menu offers them.
    {"btnStacking", hide(), show(), hide()},
    {"btnNX19", hide(), show(), hide()},
    {"btnNetworkCard", show(), show(), show()},
    {"cmdOptions_NetworkCard", showEnabled(When::NetworkCard), showEnabled(When::NetworkCard),
     showEnabled(When::NetworkCard)},
    {"cmdTools_CreateSignon", enable(When::Supervisor), enable(When::Supervisor), disable()},
    {"cmdTools_CreatePrnHdr", enable(When::Supervisor), enable(When::Supervisor), disable()},
    {"cmdTools_CreateRlyPreLbl", enable(When::Supervisor), enable(When::Supervisor), enable(When::Supervisor)},
    {"cmdTools_ClearDataLogger", enable(When::SupervisorNJ582), disable(), disable()},
};

// Rows run in order, so a later row for the same name wins. mnuLanguageTranslation's everyModel
// row comes after its per-model row and decides its enabled state. The three rows guarded by
// NotPreset4 are skipped entirely when gOemModel is 4, which leaves those entries as buildMenus
// made them.
const Rule kMenuRules[] = {
    all("mnuPrintScript", show(When::NoPresetSupervisor)),
    {"mnuSOCurrent2", hide(), show(), show()},
    {"mnuSIComp2", show(When::Model3), show(), show()},
    {"mnuSIComp1", caption("Compensation", When::Model1or5, "Aux &1"), caption("Comp   &1"), caption("Comp   &1")},
    {"mnuSSIndicators", show(), hide(), hide()},
    {"mnuSIControlInputs", show(), hide(), hide()},
    {"mnuActionsReset1", caption("Reset All Alarms"), caption("Reset Alarm 1"), caption("Reset Alarm 1")},
    {"mnuActionsReset2", hide(), show(), show()},
    {"mnuActionsReset3", hide(), show(When::ThreeRelays), show(When::ThreeRelays)},
    {"mnuActionsReset4", hide(), hide(), hide()},
    {"mnuSRelay4", show(), hide(), hide()},
    {"mnuSRelay3", show(), show(When::ThreeRelays), show(When::ThreeRelays)},
    {"mnuSOCurrent1", caption("&Current"), caption("Current &1"), caption("Current &1")},
    {"mnuActionsServiceSimulation", disable(), enable(), enable()},
    {"mnuSelfCheck", disable(), enable(), enable()},
    {"mnuLanguageTranslation", keep(), keep(), disable()},
    {"mnuViewAnalogOutput", hide(), show(), show()},
    {"mnuViewErrorLog", show(), show(), show()},
    {"mnuViewVersion", show(), show(), show()},
    {"mnuViewInput", show(), show(), show()},
    {"mnuSetupPrint", enable(), enable(), enable()},
    all("mnuOptions_ThreeRelays", show(When::FamilyZR2)),
    all("mnuOptions_Stacking", show(When::FamilyZR2)),
    all("mnuOptions_NX19", show(When::FamilyZR2)),
    all("mnuOptions_FourRelays", show(When::NotFamilyZR1)),
    all("mnuLanguageTranslation", enable(When::FamilyZR2Supervisor)),
    all("mnuOptionsNetwork", showEnabled(When::NetworkCard)),
    all("mnuOptionsNetworkEnable", show()),
    all("mnuOptions_PeakDemand", show(When::FamilyZR2)),
    all("mnuActionsResetPeakDemand", show(When::FamilyZR2PeakDemand)),
    all("mnuToolsSignon", enable(When::Supervisor), When::NotPreset4),
    all("mnuToolsHeader", enable(When::Supervisor), When::NotPreset4),
    all("mnuTools_CreateRlyPreLbl", enable(When::Supervisor), When::NotPreset4),
};

// Supervisor mode is any non-zero gSupervisorMode; the login dialog sets it to -1.
// NoPresetSupervisor needs gOemModel at -1 as well as supervisor mode.
bool holds(When w) {
    const bool s = gSupervisorMode != 0;
    switch (w) {
    case When::Always: return true;
    case When::Never: return false;
    case When::Supervisor: return s;
    case When::ThreeRelays: return IsFlagSet(FLAG_THREE_RELAYS);
    case When::FourRelays: return IsFlagSet(FLAG_FOUR_RELAYS);
    case When::PeakDemand: return IsFlagSet(FLAG_PEAK_DEMAND);
    case When::NetworkCard: return IsFlagSet(FLAG_NETWORK_CARD);
    case When::Model3: return gModelNumber == 3;
    case When::Model1or5: return gModelNumber == 1 || gModelNumber == 5;
    case When::NotModel1: return gModelNumber != 1;
    case When::SupervisorNJ582: return s && gTemplateNJ582 != 0;
    case When::FamilyZR2: return IsFlagSet(FLAG_FAMILY_ZR2);
    case When::NotFamilyZR1: return IsFlagClear(FLAG_FAMILY_ZR1);
    case When::FamilyZR2Supervisor: return IsFlagSet(FLAG_FAMILY_ZR2) && s;
    case When::FamilyZR2PeakDemand: return IsFlagSet(FLAG_FAMILY_ZR2) && IsFlagSet(FLAG_PEAK_DEMAND);
    case When::NoPresetSupervisor: return gOemModel == -1 && s;
    case When::NotPreset4: return gOemModel != 4;
    }
    // Reached only for a value outside the enum.
    return false;
}

// Properties are set by name, so the same cell works on a QWidget or a QAction.
void applyCell(QObject* o, const Cell& c) {
    switch (c.act) {
    case Act::Keep: return;
    case Act::Visible: SetEnabledVisible(holds(c.when), o); return;
    // Enabled leaves visibility alone; only Visible and ShowEnabled change it.
    case Act::Enabled: o->setProperty("enabled", holds(c.when)); return;
    case Act::ShowEnabled:
        // ShowEnabled always shows the control first, then enables it only when the condition
        // holds.
        SetEnabledVisible(true, o);
        o->setProperty("enabled", holds(c.when));
        return;
    case Act::Caption:
        // Captions are Latin-1 literals; an ampersand before a letter marks the mnemonic, as in
        // "Comp   &1".
        if (holds(c.when)) o->setProperty("text", QString::fromLatin1(c.text));
        else if (c.other) o->setProperty("text", QString::fromLatin1(c.other));
        return;
    }
}

enum class Family { None, A, Model2, Model4 };

// Models 1, 3 and 5 share the first column. Any other number, including none chosen yet, gives
// Family::None, for which only everyModel rows act.
Family currentFamily() {
    switch (gModelNumber) {
    case 1: case 3: case 5: return Family::A;
    case 2: return Family::Model2;
    case 4: return Family::Model4;
    default: return Family::None;
    }
}

// For each row whose only-condition holds, picks the cell for the current family (familyA for
// everyModel rows) and applies it to the control filed under that name. Example: model 2 with the
// three-relay flag set makes cmdSetup_Relay(2) shown and enabled through show(When::ThreeRelays).
template <size_t N>
void applyRules(const frmMain& w, const Rule (&rules)[N]) {
    const Family f = currentFamily();
    for (const Rule& r : rules) {
        if (!holds(r.only)) continue;
        const Cell* cell = nullptr;
        if (r.everyModel) cell = &r.familyA;
        else if (f == Family::A) cell = &r.familyA;
        else if (f == Family::Model2) cell = &r.model2;
        else if (f == Family::Model4) cell = &r.model4;
        // No model chosen and a per-model row: nothing to apply.
        if (!cell) continue;
        // A name that is not filed gives nullptr and the row is skipped silently.
        if (QObject* o = w.control(QString::fromLatin1(r.control))) applyCell(o, *cell);
    }
}

// ------------------------------------------------------------- help line

enum class HelpKind {
    Plain,         // the sentence as it stands
    ClickHere,     // "Click here to " and the tail
    CaptionLower,  // "Click here to ", the tail and the caption in lower case
    Number,        // "Click here to ", the tail, a blank and the element's number
};

struct HelpEntry {
    const char* control;   // objectName, or the array name for every element
    HelpKind kind;
    const char* text;
};

// findHelp tries the exact name first, then the name without its index. So an array row such as
// cmdSetup_Relay covers every element, while pnlPage(0) to pnlPage(3) and ImageConnectType(0) to
// (2) keep their own sentences. The frmMain row gives an empty line for the bare window area.
const HelpEntry kHelp[] = {
    {"frmMain", HelpKind::Plain, ""},
    {"pnlPage(0)", HelpKind::Plain, "Use this screen to load/save, upload/download or print your setup"},
    {"pnlPage(1)", HelpKind::Plain, "Use this screen to modify your setup"},
    {"pnlPage(2)", HelpKind::Plain, "Use this screen to view data from the unit"},
    {"pnlPage(3)", HelpKind::Plain, "Use this screen to force actions in the unit"},
    {"pnlViewParameters", HelpKind::Plain, "Select the data to be read from unit"},
    {"otlValuesList", HelpKind::Plain, "View selected data continuously updated from the unit"},
    {"tabMain", HelpKind::Plain, "Click on tab headers to go to that tab"},
    {"cmdTpl_Load", HelpKind::ClickHere, "load a setup template from a disk file"},
    {"cmdTpl_Save", HelpKind::ClickHere, "save the current setup"},
    {"cmdTpl_SaveAs", HelpKind::ClickHere, "save the current setup under a different filename"},
    {"cmdDev_Upload", HelpKind::ClickHere, "upload the setup from unit into the PC"},
    {"cmdDev_DownLoad", HelpKind::ClickHere, "download the setup from the PC to the unit"},
    {"cmdPrn_Details", HelpKind::ClickHere, "print the current setup"},
    {"cmdPrn_Maintainence", HelpKind::ClickHere, "print the maintenance report"},
    {"cmdPrn_Setup", HelpKind::ClickHere, "setup the printer"},
    {"cmdSelectModel", HelpKind::ClickHere, "select a Flow computer model"},
    {"cmdLogin", HelpKind::ClickHere, "change the access level"},
    {"cmdExit", HelpKind::ClickHere, "close the program and exit"},
    {"fraFile", HelpKind::Plain, "Use this screen to load/save, upload/download or print your setup"},
    {"lblPrintReport", HelpKind::Plain, "Use this screen to load/save, upload/download or print your setup"},
    {"lblTemplates", HelpKind::Plain, "Use this screen to load/save, upload/download or print your setup"},
    {"fraSetupSystem", HelpKind::ClickHere, "modify the system parameters"},
    {"fraSetupInput", HelpKind::ClickHere, "modify the input parameters"},
    {"fraSetupOutput", HelpKind::ClickHere, "modify the output parameters"},
    {"fraSetupRelays", HelpKind::ClickHere, "modify the relay parameters"},
    {"fraSetupOther", HelpKind::ClickHere, "modify other settings"},
    {"cmdSetup_Sys_Parameters", HelpKind::ClickHere, "set the flow equation"},
    {"cmdSetup_Sys_Display", HelpKind::ClickHere, "configure display list."},
    {"cmdSetup_Sys_Units", HelpKind::ClickHere, "set the units for this setup"},
    {"cmdSetup_Sys_Indicators", HelpKind::ClickHere, "set the indicators"},
    {"cmdSetup_Inp_Flow", HelpKind::ClickHere, "setup the input from the flowmeter"},
    {"cmdSetup_Inp_Fluid", HelpKind::ClickHere, "setup the input fluid"},
    {"cmdSetup_Inp_Comp", HelpKind::CaptionLower, "setup input signal "},
    {"cmdSetup_Inp_Control", HelpKind::ClickHere, "setup the control inputs"},
    {"cmdSetup_Out_Pulse", HelpKind::ClickHere, "setup the output pulse"},
    {"cmdSetup_Out_Current", HelpKind::CaptionLower, "setup output "},
    {"cmdSetup_Relay", HelpKind::Number, "setup relay"},
    {"cmdSetup_Admin", HelpKind::ClickHere, "setup the administrative details"},
    {"cmdSetup_Printing", HelpKind::ClickHere, "configure the printing from the flow computer"},
    {"cmdSetup_Communication", HelpKind::ClickHere, "setup the communication group"},
    {"cmdView_Start", HelpKind::Plain, "Establish communications with the unit and display data"},
    {"cmdView_Stop", HelpKind::Plain, "Break communications with the unit"},
    {"lstErrorLog", HelpKind::Plain, "View errors continuously updated from unit"},
    {"Frame3D9", HelpKind::Plain, "Use this screen to force actions in the unit"},
    {"Frame3D10", HelpKind::Plain, "Use this screen to force actions in the unit"},
    {"Frame3D11", HelpKind::Plain, "Use this screen to force actions in the unit"},
    {"cmdActions_ResetTotalizers", HelpKind::ClickHere, "reset the totalizers"},
    {"cmdActions_ResetAlarm", HelpKind::Number, "reset alarm"},
    {"cmdActions_ResetPeakDemand", HelpKind::ClickHere, "reset peak demand"},
    {"btnResetAlarmhistory", HelpKind::ClickHere, "reset alarm history"},
    {"cmdActions_SelfCheck", HelpKind::ClickHere, "start the unit self-check"},
    {"cmdActions_Simulation", HelpKind::ClickHere, "start an output signal simulation"},
    {"btnNetworkCard", HelpKind::Plain, "Click to Enabled/Disable Network Card"},
    {"btnNX19", HelpKind::Plain, "Click to Enabled/Disable NX-19 Gas"},
    {"btnStacking", HelpKind::Plain, "Click to Enabled/Disable Stacking"},
    {"cmdOptions_PeakDemand", HelpKind::Plain, "Click to Enabled/Disable Peak Demand"},
    {"cmdOptions_ThreeRelays", HelpKind::Plain, "Click to Enabled/Disable Three Relays"},
    {"cmdOptions_NetworkCard", HelpKind::Plain, "View or Change Network Card Settings"},
    {"cmdTranslation", HelpKind::Plain, "Translate message fragments"},
    {"cmdTools_ClearDataLogger", HelpKind::ClickHere, "Clear Data Logger"},
    {"cmdTools_CreatePrnHdr", HelpKind::ClickHere, "create Print Header"},
    {"cmdTools_CreateRlyPreLbl", HelpKind::ClickHere, "create Relay Preset Labels"},
    {"cmdTools_CreateSignon", HelpKind::ClickHere, "create SignOn"},
    {"ImageConnectType(0)", HelpKind::Plain, "Connection to instrument by Modem selected."},
    {"ImageConnectType(1)", HelpKind::Plain, "Connection to instrument by Network selected."},
    {"ImageConnectType(2)", HelpKind::Plain, "Connection to instrument by Serial cable selected."},
};

// Splits "name(n)" into a base and n: for "cmdSetup_Relay(2)" the base is cmdSetup_Relay and the
// index 2. A name with no trailing parenthesis, or one that starts with it, keeps index -1 and a
// base equal to the name.
const HelpEntry* findHelp(const QString& name, int* index) {
    *index = -1;
    QString base = name;
    const int paren = name.indexOf('(');
    if (paren > 0 && name.endsWith(')')) {
        // The text between the parentheses is read as the index; toInt gives 0 for text that is
        // not a number.
        base = name.left(paren);
        *index = name.mid(paren + 1, name.size() - paren - 2).toInt();
    }
    for (const HelpEntry& e : kHelp)
        if (name == QLatin1String(e.control)) return &e;
    for (const HelpEntry& e : kHelp)
        if (base == QLatin1String(e.control)) return &e;
    return nullptr;
}

} // namespace

// ====================================================================== window

frmMain* frmMain::instance() { return gMainInstance; }

// The instance pointer is set before anything is built, so code run during construction already
// finds the window through instance().
frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    gMainInstance = this;
    setObjectName("frmMain");
    // After buildWindow every control is filed, so the rule tables and the help lookup can reach
    // it by name.
    buildWindow();
    // The live view locks the page selectors; which pages run must stay
    // readable (the grey pages built above take the colours too).
    useReadableDisabledText();
    // Connections need the labels, entries and timers that buildWindow made. ShowOptionStates runs
    // after them, once every control it may touch exists.
    connectToLogic();
    ShowOptionStates();
}

// What the logic below the window shows on it. Every connection has the
// window as its context: it ends with the window.
void frmMain::connectToLogic() {
    comm::LinkStatus& link = comm::linkStatus();
    connect(&link, &comm::LinkStatus::statusTextChanged, this,
            [this](const std::string& text) { lblModemMsg->setText(toQ(text)); });
    const auto addressColour = [this](uint32_t bgr) {
        QPalette pal = lblModemMsg2->palette();
        // The colour arrives as 0x00BBGGRR: red from the low byte, blue from the third. For
        // example 0x0000FF gives pure red.
        pal.setColor(QPalette::WindowText, QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
        lblModemMsg2->setPalette(pal);
    };
    connect(&link, &comm::LinkStatus::addressColourChanged, this, addressColour);
    connect(&link, &comm::LinkStatus::connectTypeShown, this, [this](int16_t kind) {
        // Only the picture whose index equals kind stays visible; a kind outside 0 to 2 hides all
        // three.
        for (int i = 0; i < 3; ++i) ImageConnectType[i]->setVisible(i == kind);
    });
    // An action can disable or re-enable the whole main window.
    connect(&actionEvents(), &ActionEvents::mainWindowEnableRequested, this, &QWidget::setEnabled);
    // The link opens the PC communications window only through this hook; showPcCommWindow returns
    // true when the user accepts it with OK.
    link.setPcCommWindow(this, [] { return showPcCommWindow(); });

    comm::ModemLabels& modem = comm::modemLabels();
    const auto addressText = [this](const std::string& text) { lblModemMsg2->setText(toQ(text)); };
    // The modem and the template service both write the address label through this one handler.
    connect(&modem, &comm::ModemLabels::addressTextChanged, this, addressText);
    connect(&modem, &comm::ModemLabels::statusLabelsShown, this, [this](bool visible) {
        // Both status labels show or hide together.
        lblModemMsg->setVisible(visible);
        lblModemMsg2->setVisible(visible);
    });
    // Makes one handler per menu entry, capturing that entry, so the call and hang-up entries
    // share the visible and enabled logic.
    const auto entryState = [](QAction* entry) {
        return [entry](bool visible, bool enabled) {
            entry->setVisible(visible);
            entry->setEnabled(enabled);
        };
    };
    // Each entry gets its own copy of the handler, bound to that entry.
    connect(&modem, &comm::ModemLabels::callMenuChanged, this, entryState(mnuPCModemCall));
    connect(&modem, &comm::ModemLabels::hangupMenuChanged, this, entryState(mnuPCModemHangup));
    // Exit is switched on the button and the menu entry together, so neither can close the program
    // while the other is off.
    connect(&modem, &comm::ModemLabels::exitEnabledChanged, this, [this](bool enabled) {
        cmdExit->setEnabled(enabled);
        mnuFileExit->setEnabled(enabled);
    });
    // Simulation follows the same pairing of button and menu entry.
    connect(&modem, &comm::ModemLabels::simulationEnabledChanged, this, [this](bool enabled) {
        cmdActions_Simulation->setEnabled(enabled);
        mnuActionsServiceSimulation->setEnabled(enabled);
    });
    // A load or save, the live view, an action (which disables the window), or a transfer.
    modem.setSeriesRunning(this, [this] {
        // Evaluated each time the modem asks, not once, so it reflects the state at that moment.
        return templateBusy() || gViewRunning != 0 || !isEnabled() || xfer::transferRunning();
    });
    const auto startModemTimers = [this] {
        // Only idle timers are started, because starting an active QTimer restarts its interval
        // and would delay its next tick.
        if (!ModemTick->isActive()) ModemTick->start();
        if (!Timer1->isActive()) Timer1->start();
    };
    // Any later request from the modem starts the timers again after ModemTick_Timer has stopped
    // them.
    connect(&modem, &comm::ModemLabels::tickWanted, this, startModemTimers);
    // The first tick brings the modem entries and labels in step with the
    // loaded address; with nothing to watch it stops both timers.
    startModemTimers();
    InstallTransferWindows();

    TemplateService& tpl = templateService();
    // Template loads report the link label through the same handlers as the modem, so both write
    // lblModemMsg2 in one way.
    connect(&tpl, &TemplateService::linkLabelTextChanged, this, addressText);
    connect(&tpl, &TemplateService::linkLabelColourChanged, this, addressColour);
    // The network state text replaces the status line whenever the template service asks for it.
    connect(&tpl, &TemplateService::netStateShowRequested, this,
            [this] { lblModemMsg->setText(toQ(fnNetStateText())); });
    // Option buttons are wired last, after the services they report to.
    connectOptionPresses();
}

frmMain::~frmMain() {
    // Only the window the pointer names clears it, so destroying an older window leaves a newer
    // one reachable.
    if (gMainInstance != this) return;
    gMainInstance = nullptr;
}

// Returns nullptr for a name that was never filed; the rule tables rely on this to skip absent
// controls.
QObject* frmMain::control(const QString& name) const { return mControls.value(name, nullptr); }

// Every control made by the new* helpers passes through here, so its object name, its help lookup
// and its rule lookup all use one string. A second object filed under the same name replaces the
// first in the map.
void frmMain::file(QObject* object, const QString& name) {
    object->setObjectName(name);
    mControls.insert(name, object);
}

QPushButton* frmMain::newButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    file(b, name);
    // Every page button is 39 pixels high.
    b->setFixedHeight(kButtonHeight);
    // Only buttons made here join mPageButtons and later get the common width in buildWindow;
    // picture buttons keep their own size.
    mPageButtons.push_back(b);
    return b;
}

QToolButton* frmMain::newPictureButton(QWidget* parent, const QString& name, const QString& caption,
                                       int standardIcon) {
    auto* b = new QToolButton(parent);
    file(b, name);
    b->setText(caption);
    // Some standard pictures come only small; all show at one size.
    const QSize size(24, 24);
    // The QStyle enum arrives as an int.
    QPixmap pm = style()->standardIcon(static_cast<QStyle::StandardPixmap>(standardIcon)).pixmap(size);
    // Scaling keeps the aspect ratio, so a non-square picture can end up under 24 pixels on one
    // side.
    if (pm.size() != size) pm = pm.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    b->setIcon(QIcon(pm));
    b->setIconSize(size);
    // The caption sits under the picture on a fixed 100 by 60 pixel button.
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setFixedSize(px(1500), px(900));
    return b;
}

QAction* frmMain::newEntry(QMenu* menu, const QString& name, const QString& caption) {
    // The action belongs to the menu; filing it lets the menu rules find it by name.
    auto* a = menu->addAction(caption);
    file(a, name);
    return a;
}

QAction* frmMain::newSeparator(QMenu* menu, const QString& name) {
    // Separators are filed too, so they can be looked up by name like any entry.
    auto* a = menu->addSeparator();
    file(a, name);
    return a;
}

QGroupBox* frmMain::newFrame(QWidget* parent, const QString& name, const QString& caption) {
    auto* g = new QGroupBox(caption, parent);
    file(g, name);
    return g;
}

QFrame* frmMain::newPanel(QWidget* parent, const QString& name) {
    auto* f = new QFrame(parent);
    file(f, name);
    // A raised styled panel marks the ungrouped areas that have no caption.
    f->setFrameShape(QFrame::StyledPanel);
    f->setFrameShadow(QFrame::Raised);
    return f;
}

QMenu* frmMain::newMenu(QMenu* parentMenu, const QString& name, const QString& caption) {
    // With no parent menu the new menu goes on the menu bar.
    auto* m = parentMenu ? parentMenu->addMenu(caption) : menuBar()->addMenu(caption);
    file(m, name);
    return m;
}

namespace {
// autoFillBackground makes the page paint its own Window colour instead of showing the parent's
// background.
void paintGrey(QWidget* w) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, kPageGrey);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// The frame's buttons in a column from the top.
void stack(QWidget* frame, std::initializer_list<QWidget*> buttons) {
    // px(90) puts 6 pixels between buttons; the closing stretch keeps them at the top of the
    // frame.
    auto* v = new QVBoxLayout(frame);
    v->setSpacing(px(90));
    for (QWidget* b : buttons) v->addWidget(b);
    v->addStretch(1);
}
} // namespace

// The order matters. The pages, status row, menus and timers must all exist before the size is
// fixed, and before wireHelp walks mControls, which sees only controls already filed.
void frmMain::buildWindow() {
    setWindowTitle("Setup Software");
    auto* central = new QWidget(this);
    central->setObjectName("frmMainClient");
    setCentralWidget(central);

    tabMain = new QTabWidget(central);
    file(tabMain, "tabMain");
    const char* captions[4] = {"File", "Setup", "View", "Misc"};
    for (int i = 0; i < 4; ++i) {
        // Pages are made without a parent; addTab takes them over.
        pnlPage[i] = new QWidget;
        file(pnlPage[i], QString("pnlPage(%1)").arg(i));
        paintGrey(pnlPage[i]);
        // Each page is filed as pnlPage(i), so the help table gives every page its own sentence.
        tabMain->addTab(pnlPage[i], captions[i]);
    }
    buildFilePage();
    buildSetupPage();
    buildViewPage();
    buildMiscPage();
    buildStatusRow(central);
    // The menus are built after the pages because buildMenus connects page buttons such as
    // cmdTpl_Load.
    buildMenus();
    // buildTimers fills the firmware line at once, so the status row needs to exist before it
    // runs.
    buildTimers();

    // currentChanged passes the new index, which the lambda ignores. It passes the stored previous
    // tab instead, and tabMain_Click reads the new index from tabMain itself.
    connect(tabMain, &QTabWidget::currentChanged, this, [this](int) { tabMain_Click(mCurrentTab); });
    // Only the File page starts enabled; tabMain_Click enables each page as it becomes current and
    // disables the rest.
    for (int i = 1; i < 4; ++i) pnlPage[i]->setEnabled(false);

    // All command buttons as wide as the widest caption needs.
    int buttonWidth = kButtonWidth;
    // Example: with kButtonWidth 133 and a caption needing 180 pixels, every page button gets 180.
    for (QPushButton* b : mPageButtons) buttonWidth = std::max(buttonWidth, b->sizeHint().width());
    // One width for all page buttons, across every page, keeps the columns even.
    for (QPushButton* b : mPageButtons) b->setFixedWidth(buttonWidth);

    // One fixed size: the tab control as large as its largest page, the status
    // row and help line beneath it, the link picture beside the help line.
    const QSize tab = tabMain->sizeHint();
    tabMain->resize(tab);
    // gap is the status label height plus 8. side comes to 9 + 24 + 12 = 45 pixels, kept on both
    // sides so the tab stays centred while the link picture fits on the right.
    const int gap = lblModemMsg->sizeHint().height() + 8;
    // px(140) is 9 pixels between the tab's right edge and the link picture.
    const int side = kPictureGap + kLinkPictureSize + 12;
    // Width is the tab plus 90; height is the tab plus the 25-pixel help line, two gaps and 8.
    central->setFixedSize(tab.width() + 2 * side, tab.height() + kHelpLineHeight + 2 * gap + 8);
    // The window takes its layout's size hint and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // placeWindowParts reads the central widget's size, so eventFilter runs it again whenever that
    // widget is resized.
    central->installEventFilter(this);
    // Placed now for the first time; later placing comes from the resize events.
    placeWindowParts();
    // Runs last, over every control filed above.
    wireHelp();
}

void frmMain::buildFilePage() {
    // Two panels side by side: the login, model and exit buttons, then the template, communication
    // and print groups. LoginPic and ModelPic stay hidden; they only hold pixmaps that the buttons
    // and the about window take from them.
    QWidget* page = pnlPage[0];
    auto* h = new QHBoxLayout(page);

    Frame3D1 = newPanel(page, "Frame3D1");
    for (int i = 0; i < 2; ++i) {
        LoginPic[i] = new QLabel(Frame3D1);
        file(LoginPic[i], QString("LoginPic(%1)").arg(i));
        // Index 0 is the open padlock, shown when logged in, and 1 the shut one; cmdLogin_Click
        // picks by this index.
        LoginPic[i]->setPixmap(padlock(i == 0));
        LoginPic[i]->hide();
        ModelPic[i] = new QLabel(Frame3D1);
        file(ModelPic[i], QString("ModelPic(%1)").arg(i));
        ModelPic[i]->setPixmap(instrumentPicture(i == 0));
        // ModelPic(0) gets the blue picture and ModelPic(1) the grey one.
        ModelPic[i]->hide();
    }
    cmdLogin = newButton(Frame3D1, "cmdLogin", "Login");
    // The buttons start with the shut padlock and the grey instrument picture.
    cmdLogin->setIcon(QIcon(LoginPic[1]->pixmap()));
    cmdSelectModel = newButton(Frame3D1, "cmdSelectModel", "Model");
    cmdSelectModel->setIcon(QIcon(ModelPic[1]->pixmap()));
    cmdExit = newButton(Frame3D1, "cmdExit", "Exit");
    cmdExit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    // One 20-pixel icon size for the three buttons.
    for (QPushButton* b : {cmdLogin, cmdSelectModel, cmdExit}) b->setIconSize(QSize(20, 20));
    // The three buttons stack down the panel, with the stretch below them.
    stack(Frame3D1, {cmdLogin, cmdSelectModel, cmdExit});
    h->addWidget(Frame3D1);

    fraFile = newPanel(page, "fraFile");
    auto* g = new QGridLayout(fraFile);
    g->setVerticalSpacing(px(60));
    g->setHorizontalSpacing(px(180));
    auto groupLabel = [this](const QString& name, const QString& caption) {
        auto* l = new QLabel(caption, fraFile);
        file(l, name);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    lblTemplates = groupLabel("lblTemplates", "Templates");
    lblCommunication = groupLabel("lblCommunication", "Communication with the Flow Computer");
    lblPrintReport = groupLabel("lblPrintReport", "Print Report");
    // Picture buttons are fixed at 100 by 60 and are not in mPageButtons, so the common button
    // width does not touch them.
    cmdTpl_Load = newPictureButton(fraFile, "cmdTpl_Load", "Open", QStyle::SP_DialogOpenButton);
    cmdTpl_Save = newPictureButton(fraFile, "cmdTpl_Save", "Save", QStyle::SP_DialogSaveButton);
    cmdTpl_SaveAs = newPictureButton(fraFile, "cmdTpl_SaveAs", "Save As", QStyle::SP_DriveFDIcon);
    cmdDev_Upload = newPictureButton(fraFile, "cmdDev_Upload", "Upload", QStyle::SP_ArrowUp);
    cmdDev_DownLoad = newPictureButton(fraFile, "cmdDev_DownLoad", "Download", QStyle::SP_ArrowDown);
    cmdPrn_Details = newPictureButton(fraFile, "cmdPrn_Details", "Print Setup",
                                      QStyle::SP_FileDialogDetailedView);
    cmdPrn_Maintainence = newPictureButton(fraFile, "cmdPrn_Maintainence", "Maintainence",
                                           QStyle::SP_FileDialogInfoView);
    cmdPrn_Setup = newPictureButton(fraFile, "cmdPrn_Setup", "Select Printer", QStyle::SP_ComputerIcon);
    cmdPrn_Maintainence->setEnabled(false);   // until a model is known
    // Each group label sits right above its buttons; the groups share the height.
    g->setRowStretch(0, 1);
    g->addWidget(lblTemplates, 1, 0, 1, 3);
    g->addWidget(cmdTpl_Load, 2, 0);
    g->addWidget(cmdTpl_Save, 2, 1);
    g->addWidget(cmdTpl_SaveAs, 2, 2);
    // Stretch rows 0, 3, 6 and 9 share the spare height equally, one above each group and one
    // after the last.
    g->setRowStretch(3, 1);
    g->addWidget(lblCommunication, 4, 0, 1, 3);
    g->addWidget(cmdDev_Upload, 5, 0);
    g->addWidget(cmdDev_DownLoad, 5, 1);
    g->setRowStretch(6, 1);
    g->addWidget(lblPrintReport, 7, 0, 1, 3);
    g->addWidget(cmdPrn_Details, 8, 0);
    g->addWidget(cmdPrn_Maintainence, 8, 1);
    g->addWidget(cmdPrn_Setup, 8, 2);
    g->setRowStretch(9, 1);
    for (int i = 0; i < 2; ++i) {
        // Decorative pictures for a logo animation that is never switched on.
        Image1[i] = new QLabel(fraFile);
        file(Image1[i], QString("Image1(%1)").arg(i));
        Image1[i]->setPixmap(instrumentPicture(false));
        Image1[i]->hide();
    }
    h->addWidget(fraFile, 1);
}

void frmMain::buildSetupPage() {
    QWidget* page = pnlPage[1];
    auto* g = new QGridLayout(page);

    fraSetupSystem = newFrame(page, "fraSetupSystem", "System");
    cmdSetup_Sys_Parameters = newButton(fraSetupSystem, "cmdSetup_Sys_Parameters", "Flow Equation");
    cmdSetup_Sys_Display = newButton(fraSetupSystem, "cmdSetup_Sys_Display", "Display List");
    cmdSetup_Sys_Units = newButton(fraSetupSystem, "cmdSetup_Sys_Units", "Units");
    cmdSetup_Sys_FKeys = newButton(fraSetupSystem, "cmdSetup_Sys_FKeys", "Function Keys");
    cmdSetup_Sys_Indicators = newButton(fraSetupSystem, "cmdSetup_Sys_Indicators", "Indicators");
    stack(fraSetupSystem, {cmdSetup_Sys_Parameters, cmdSetup_Sys_Display, cmdSetup_Sys_Units,
                           cmdSetup_Sys_FKeys, cmdSetup_Sys_Indicators});
    // Units is only hidden and stays enabled until a rule sets it; FKeys and Indicators are both
    // hidden and disabled.
    cmdSetup_Sys_Units->hide();
    SetEnabledVisible(false, cmdSetup_Sys_FKeys);
    SetEnabledVisible(false, cmdSetup_Sys_Indicators);

    fraSetupInput = newFrame(page, "fraSetupInput", "Input");
    cmdSetup_Inp_Flow = newButton(fraSetupInput, "cmdSetup_Inp_Flow", "Flow");
    cmdSetup_Inp_Fluid = newButton(fraSetupInput, "cmdSetup_Inp_Fluid", "Fluid");
    // These are the starting captions; the setup rules replace them once a model is known.
    cmdSetup_Inp_Comp[0] = newButton(fraSetupInput, "cmdSetup_Inp_Comp(0)", "Aux 1");
    cmdSetup_Inp_Comp[1] = newButton(fraSetupInput, "cmdSetup_Inp_Comp(1)", "Aux 2");
    cmdSetup_Inp_Control = newButton(fraSetupInput, "cmdSetup_Inp_Control", "Control Inputs");
    stack(fraSetupInput, {cmdSetup_Inp_Flow, cmdSetup_Inp_Fluid, cmdSetup_Inp_Comp[0],
                           cmdSetup_Inp_Comp[1], cmdSetup_Inp_Control});

    fraSetupOutput = newFrame(page, "fraSetupOutput", "Output");
    cmdSetup_Out_Pulse = newButton(fraSetupOutput, "cmdSetup_Out_Pulse", "Pulse");
    cmdSetup_Out_Current[0] = newButton(fraSetupOutput, "cmdSetup_Out_Current(0)", "Current 1");
    cmdSetup_Out_Current[1] = newButton(fraSetupOutput, "cmdSetup_Out_Current(1)", "Current 2");
    stack(fraSetupOutput, {cmdSetup_Out_Pulse, cmdSetup_Out_Current[0], cmdSetup_Out_Current[1]});

    fraSetupRelays = newFrame(page, "fraSetupRelays", "Relays");
    // The relay grid is kept in a member so that placeRelays can rearrange its buttons later.
    mRelayGrid = new QGridLayout(fraSetupRelays);
    mRelayGrid->setSpacing(px(90));
    mRelayGrid->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // Object names use the 0-based index and captions the 1-based one, so cmdSetup_Relay(0) reads
    // "Relay 1".
    for (int i = 0; i < 4; ++i)
        cmdSetup_Relay[i] = newButton(fraSetupRelays, QString("cmdSetup_Relay(%1)").arg(i),
                                      QString("Relay %1").arg(i + 1));
    // All four relays are laid out at first; RefreshPageControls places them again for the model
    // and its options.
    placeRelays(4);

    fraSetupOther = newFrame(page, "fraSetupOther", "Other Settings");
    cmdSetup_Admin = newButton(fraSetupOther, "cmdSetup_Admin", "Admin");
    // A doubled ampersand shows as a single one in a button caption.
    cmdSetup_Printing = newButton(fraSetupOther, "cmdSetup_Printing", "DataLog && Printing");
    cmdSetup_Communication = newButton(fraSetupOther, "cmdSetup_Communication", "Serial Usage");
    btnTimeClock = newButton(fraSetupOther, "btnTimeClock", "Time Clock");
    stack(fraSetupOther, {cmdSetup_Admin, cmdSetup_Printing, cmdSetup_Communication, btnTimeClock});

    g->addWidget(fraSetupSystem, 0, 0);
    g->addWidget(fraSetupInput, 0, 1);
    g->addWidget(fraSetupOutput, 0, 2);
    // The relays frame spans the first two columns of the lower row.
    g->addWidget(fraSetupRelays, 1, 0, 1, 2);
    g->addWidget(fraSetupOther, 1, 2);

    connect(cmdSetup_Sys_Parameters, &QPushButton::clicked, this, &frmMain::cmdSetup_Sys_Parameters_Click);
    connect(cmdSetup_Sys_Display, &QPushButton::clicked, this, &frmMain::cmdSetup_Sys_Display_Click);
    connect(cmdSetup_Sys_Units, &QPushButton::clicked, this, &frmMain::cmdSetup_Sys_Units_Click);
    connect(cmdSetup_Sys_Indicators, &QPushButton::clicked, this, &frmMain::cmdSetup_Sys_Indicators_Click);
    connect(cmdSetup_Inp_Flow, &QPushButton::clicked, this, &frmMain::cmdSetup_Inp_Flow_Click);
    connect(cmdSetup_Inp_Fluid, &QPushButton::clicked, this, &frmMain::cmdSetup_Inp_Fluid_Click);
    connect(cmdSetup_Inp_Control, &QPushButton::clicked, this, &frmMain::cmdSetup_Inp_Control_Click);
    connect(cmdSetup_Out_Pulse, &QPushButton::clicked, this, &frmMain::cmdSetup_Out_Pulse_Click);
    // Indexed buttons pass their index to one shared handler.
    for (int i = 0; i < 2; ++i) {
        connect(cmdSetup_Inp_Comp[i], &QPushButton::clicked, this, [this, i] { cmdSetup_Inp_Comp_Click(i); });
        connect(cmdSetup_Out_Current[i], &QPushButton::clicked, this, [this, i] { cmdSetup_Out_Current_Click(i); });
    }
    for (int i = 0; i < 4; ++i)
        connect(cmdSetup_Relay[i], &QPushButton::clicked, this, [this, i] { cmdSetup_Relay_Click(i); });
    connect(cmdSetup_Admin, &QPushButton::clicked, this, &frmMain::cmdSetup_Admin_Click);
    connect(cmdSetup_Printing, &QPushButton::clicked, this, &frmMain::cmdSetup_Printing_Click);
    connect(cmdSetup_Communication, &QPushButton::clicked, this, &frmMain::cmdSetup_Communication_Click);
    connect(btnTimeClock, &QPushButton::clicked, this, &frmMain::btnTimeClock_Click);
}

// Two relays sit side by side in the top row; three make a first column of
// relays 1 and 2 with relay 3 on the right; four make the 2 x 2 grid.
void frmMain::placeRelays(int shown) {
    struct Cellpos { int row, col; };
    // In two, relay 1 is at (0,0) and relay 2 at (0,1); its entry for relay 3 is skipped, and
    // relay 4 goes to (1,1). In more, relays 1 and 2 fill column 0 and relays 3 and 4 column 1, so
    // three relays show as 1 and 2 on the left and 3 at the top right.
    const Cellpos two[4] = {{0, 0}, {0, 1}, {0, 1}, {1, 1}};
    const Cellpos more[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const Cellpos* at = shown <= 2 ? two : more;
    // Every button is removed first, so no button is ever in two cells after a change.
    for (int i = 0; i < 4; ++i) mRelayGrid->removeWidget(cmdSetup_Relay[i]);
    for (int i = 0; i < 4; ++i) {
        // In the two-relay arrangement relay 3 and relay 1 share a cell; the
        // hidden one takes no room.
        if (shown <= 2 && i == 2) continue;
        // Example for shown 4: relays 1 to 4 go to (0,0), (1,0), (0,1) and (1,1).
        mRelayGrid->addWidget(cmdSetup_Relay[i], at[i].row, at[i].col);
    }
    // In the two-relay layout relay 3 lands under relay 1, next to relay 4 under relay 2.
    if (shown <= 2) mRelayGrid->addWidget(cmdSetup_Relay[2], 1, 0);
}

void frmMain::buildViewPage() {
    QWidget* page = pnlPage[2];
    auto* g = new QGridLayout(page);

    pnlViewParameters = newPanel(page, "pnlViewParameters");
    auto box = [this](const QString& name, const QString& caption) {
        auto* c = new QCheckBox(caption, pnlViewParameters);
        file(c, name);
        return c;
    };
    optView_ProcessParams = box("optView_ProcessParams", "Process Parameters");
    optView_Totalizers = box("optView_Totalizers", "Totalizers");
    // Analog Output starts visible; the view rules hide it for the first family.
    optView_AnalogOutput = box("optView_AnalogOutput", "Analog Output");
    optView_Input = box("optView_Input", "Signal Inputs");
    optView_Version = box("optView_Version", "Version");
    optView_ErrorLog = box("optView_ErrorLog", "Error log");
    stack(pnlViewParameters, {optView_ProcessParams, optView_Totalizers, optView_AnalogOutput, optView_Input,
                              optView_Version, optView_ErrorLog});

    Frame3D2 = newPanel(page, "Frame3D2");
    cmdView_Start = newButton(Frame3D2, "cmdView_Start", "Start");
    cmdView_Stop = newButton(Frame3D2, "cmdView_Stop", "Stop");
    cmdView_Report = newButton(Frame3D2, "cmdView_Report", "Report");
    // No row in the rule tables names cmdView_Report, so it keeps this hidden and disabled state.
    SetEnabledVisible(false, cmdView_Report);
    stack(Frame3D2, {cmdView_Start, cmdView_Stop, cmdView_Report});

    Frame2 = newFrame(page, "Frame2", "List of Values");
    auto* lv = new QVBoxLayout(Frame2);
    otlValuesList = new QListWidget(Frame2);
    file(otlValuesList, "otlValuesList");
    // A fixed-pitch font keeps the value list's columns lined up; the TypeWriter hint picks
    // another monospace font when Courier New is missing.
    QFont mono("Courier New");
    mono.setStyleHint(QFont::TypeWriter);
    otlValuesList->setFont(mono);
    // 400 pixels wide at the least; the error log below gets at least 80 pixels of height.
    otlValuesList->setMinimumWidth(px(6000));
    lv->addWidget(otlValuesList);

    // The error log frame has no caption; the list fills it.
    fraErrorLog = newFrame(page, "fraErrorLog", "");
    auto* ev = new QVBoxLayout(fraErrorLog);
    lstErrorLog = new QListWidget(fraErrorLog);
    file(lstErrorLog, "lstErrorLog");
    lstErrorLog->setMinimumHeight(px(1200));
    ev->addWidget(lstErrorLog);

    g->addWidget(pnlViewParameters, 0, 0);
    g->addWidget(Frame3D2, 1, 0);
    // The value list sits right of the selectors and the error log right of the start and stop
    // buttons.
    g->addWidget(Frame2, 0, 1);
    g->addWidget(fraErrorLog, 1, 1);
    g->setColumnStretch(1, 1);
    // Rows share spare height 3 to 2; column 1 takes all spare width.
    g->setRowStretch(0, 3);
    g->setRowStretch(1, 2);

    connect(cmdView_Start, &QPushButton::clicked, this, &frmMain::cmdView_Start_Click);
    connect(cmdView_Stop, &QPushButton::clicked, this, &frmMain::cmdView_Stop_Click);
    connect(cmdView_Report, &QPushButton::clicked, this, &frmMain::cmdView_Report_Click);
}

void frmMain::buildMiscPage() {
    QWidget* page = pnlPage[3];
    auto* h = new QHBoxLayout(page);

    Frame3D11 = newFrame(page, "Frame3D11", "Tools");
    cmdTools_CreateSignon = newButton(Frame3D11, "cmdTools_CreateSignon", "Create SignOn");
    cmdTools_CreatePrnHdr = newButton(Frame3D11, "cmdTools_CreatePrnHdr", "Create Print Header");
    // It starts hidden but enabled, while the data logger button is hidden and disabled; the misc
    // rules change both once a model is known.
    cmdTools_CreateRlyPreLbl = newButton(Frame3D11, "cmdTools_CreateRlyPreLbl", "Create Relay Preset Labels");
    cmdTools_ClearDataLogger = newButton(Frame3D11, "cmdTools_ClearDataLogger", "Clear Data Logger");
    stack(Frame3D11, {cmdTools_CreateSignon, cmdTools_CreatePrnHdr, cmdTools_CreateRlyPreLbl,
                           cmdTools_ClearDataLogger});
    cmdTools_CreateRlyPreLbl->hide();
    SetEnabledVisible(false, cmdTools_ClearDataLogger);

    Frame3D9 = newFrame(page, "Frame3D9", "Actions");
    cmdActions_ResetTotalizers = newButton(Frame3D9, "cmdActions_ResetTotalizers", "Reset Totalizer");
    cmdActions_Simulation = newButton(Frame3D9, "cmdActions_Simulation", "Simulation");
    cmdActions_SelfCheck = newButton(Frame3D9, "cmdActions_SelfCheck", "Self Check");
    cmdActions_ResetPeakDemand = newButton(Frame3D9, "cmdActions_ResetPeakDemand", "Reset Peak Demand");
    // Only elements 0 and 2 get buttons here; alarms 2 and 4 are reset from the Actions menu.
    cmdActions_ResetAlarm[0] = newButton(Frame3D9, "cmdActions_ResetAlarm(0)", "Reset Alarm  1");
    // Reset Alarm History sits between alarm 1 and alarm 3 in the stack.
    btnResetAlarmhistory = newButton(Frame3D9, "btnResetAlarmhistory", "Reset Alarm History");
    cmdActions_ResetAlarm[2] = newButton(Frame3D9, "cmdActions_ResetAlarm(2)", "Reset Alarm  3");
    stack(Frame3D9, {cmdActions_ResetTotalizers, cmdActions_Simulation, cmdActions_SelfCheck,
                           cmdActions_ResetPeakDemand, cmdActions_ResetAlarm[0], btnResetAlarmhistory,
                           cmdActions_ResetAlarm[2]});

    Frame3D10 = newFrame(page, "Frame3D10", "Options");
    cmdTranslation = newButton(Frame3D10, "cmdTranslation", "Language Translation");
    cmdOptions_NetworkCard = newButton(Frame3D10, "cmdOptions_NetworkCard", "Network Card Setup");
    // The option buttons start with "Disabled" captions.
    btnNetworkCard = newButton(Frame3D10, "btnNetworkCard", "Network Card Disabled");
    btnStacking = newButton(Frame3D10, "btnStacking", "Stacking Disabled");
    btnNX19 = newButton(Frame3D10, "btnNX19", "NX-19 Disabled");
    cmdOptions_PeakDemand = newButton(Frame3D10, "cmdOptions_PeakDemand", "Peak Demand Disabled");
    cmdOptions_FourRelays = newButton(Frame3D10, "cmdOptions_FourRelays", "Four Relays Disabled");
    // Right after the four-relay button, so that it takes that place when shown alone.
    cmdOptions_ThreeRelays = newButton(Frame3D10, "cmdOptions_ThreeRelays", "Three Relays Disabled");
    stack(Frame3D10, {cmdTranslation, cmdOptions_NetworkCard, btnNetworkCard, btnStacking, btnNX19,
                           cmdOptions_PeakDemand, cmdOptions_FourRelays, cmdOptions_ThreeRelays});
    // These start disabled; the misc rules set their enabled state once a model is known.
    cmdTranslation->setEnabled(false);
    btnNX19->setEnabled(false);
    cmdOptions_PeakDemand->setEnabled(false);

    h->addWidget(Frame3D11);
    h->addWidget(Frame3D9);
    h->addWidget(Frame3D10);

    connect(cmdTools_CreateSignon, &QPushButton::clicked, this, &frmMain::cmdTools_CreateSignon_Click);
    connect(cmdTools_CreatePrnHdr, &QPushButton::clicked, this, &frmMain::cmdTools_CreatePrnHdr_Click);
    connect(cmdTools_CreateRlyPreLbl, &QPushButton::clicked, this, &frmMain::cmdTools_CreateRlyPreLbl_Click);
    connect(cmdTools_ClearDataLogger, &QPushButton::clicked, this, &frmMain::cmdTools_ClearDataLogger_Click);
    connect(cmdActions_ResetTotalizers, &QPushButton::clicked, this, &frmMain::cmdActions_ResetTotalizers_Click);
    connect(cmdActions_Simulation, &QPushButton::clicked, this, &frmMain::cmdActions_Simulation_Click);
    connect(cmdActions_SelfCheck, &QPushButton::clicked, this, &frmMain::cmdActions_SelfCheck_Click);
    connect(cmdActions_ResetPeakDemand, &QPushButton::clicked, this, &frmMain::cmdActions_ResetPeakDemand_Click);
    connect(cmdActions_ResetAlarm[0], &QPushButton::clicked, this, [this] { cmdActions_ResetAlarm_Click(0); });
    connect(cmdActions_ResetAlarm[2], &QPushButton::clicked, this, [this] { cmdActions_ResetAlarm_Click(2); });
    connect(btnResetAlarmhistory, &QPushButton::clicked, this, &frmMain::btnResetAlarmhistory_Click);
    connect(cmdTranslation, &QPushButton::clicked, this, &frmMain::cmdTranslation_Click);
    connect(cmdOptions_NetworkCard, &QPushButton::clicked, this, &frmMain::cmdOptions_NetworkCard_Click);
    connect(btnNetworkCard, &QPushButton::clicked, this, &frmMain::btnNetworkCard_Click);
    connect(btnStacking, &QPushButton::clicked, this, &frmMain::btnStacking_Click);
    connect(btnNX19, &QPushButton::clicked, this, &frmMain::btnNX19_Click);
    connect(cmdOptions_PeakDemand, &QPushButton::clicked, this, &frmMain::cmdOptions_PeakDemand_Click);
    connect(cmdOptions_FourRelays, &QPushButton::clicked, this, &frmMain::cmdOptions_FourRelays_Click);
    connect(cmdOptions_ThreeRelays, &QPushButton::clicked, this, &frmMain::cmdOptions_ThreeRelays_Click);
}

// These labels are children of the central widget with no layout; placeWindowParts gives each its
// geometry.
void frmMain::buildStatusRow(QWidget* central) {
    auto label = [this, central](const QString& name) {
        auto* l = new QLabel(central);
        file(l, name);
        return l;
    };
    lblModemMsg = label("lblModemMsg");
    lblModemMsg2 = label("lblModemMsg2");
    lblVer16 = label("lblVer16");
    // Both status labels start in blue; address changes can later recolour lblModemMsg2.
    for (QLabel* l : {lblModemMsg, lblModemMsg2}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, kStatusBlue);
        l->setPalette(pal);
    }
    pnlMiniHelp = label("pnlMiniHelp");
    pnlMiniHelp->setFrameShape(QFrame::Box);
    pnlMiniHelp->setLineWidth(1);
    // The 4-pixel indent keeps the help text off the box frame.
    pnlMiniHelp->setIndent(4);
    QPalette pal = pnlMiniHelp->palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    pnlMiniHelp->setPalette(pal);
    pnlMiniHelp->setAutoFillBackground(true);
    for (int i = 0; i < 3; ++i) {
        ImageConnectType[i] = label(QString("ImageConnectType(%1)").arg(i));
        ImageConnectType[i]->setPixmap(linkPicture(i));
        // Fixed at 24 by 24 so that the picture's space is known when the window size is fixed.
        ImageConnectType[i]->setFixedSize(kLinkPictureSize, kLinkPictureSize);
        // The link shows the picture of its kind once a template selects one.
        ImageConnectType[i]->hide();
    }
}

// Centres the tab control, leaving room for the help line below it. From its bottom edge come
// three status labels, then the help line, then the link pictures to its right. The third label
// takes the rest of the tab width and never goes below 0: a 600-pixel tab gives it 600 - 446 =
// 154.
void frmMain::placeWindowParts() {
    QWidget* c = centralWidget();
    const int innerW = c->width();
    const int innerH = c->height();
    const QSize tab = tabMain->size();
    // With the width fixed in buildWindow, left comes to side, 45 pixels.
    const int left = (innerW - tab.width()) / 2;
    // The height set in buildWindow makes this gap + 4, so the tab, status row and help line sit
    // centred as a block.
    const int top = (innerH - kHelpLineHeight - tab.height()) / 2;
    tabMain->move(left, top);
    const int bottom = top + tab.height();
    // The status row takes the labels' natural height, 2 pixels under the tab.
    const int statusH = lblModemMsg->sizeHint().height();
    lblModemMsg->setGeometry(left, bottom + 2, kStatusLabelWidth, statusH);
    lblModemMsg2->setGeometry(left + kStatusLabelWidth, bottom + 2, kStatusLabelWidth, statusH);
    // std::max keeps the width from going negative on a narrow tab.
    lblVer16->setGeometry(left + 2 * kStatusLabelWidth, bottom + 2,
                          std::max(0, tab.width() - 2 * kStatusLabelWidth), statusH);
    // The help line starts 8 pixels below the status row.
    const int helpTop = bottom + statusH + 8;
    pnlMiniHelp->setGeometry(left, helpTop, tab.width(), kHelpLineHeight);
    // The first picture sits 9 pixels right of the tab, level with the top of the help line.
    ImageConnectType[0]->move(left + tab.width() + kPictureGap, helpTop);
    // All three link pictures share one spot; connectTypeShown leaves at most one visible.
    for (int i = 1; i < 3; ++i) ImageConnectType[i]->move(ImageConnectType[0]->pos());
}

void frmMain::resizeEvent(QResizeEvent* event) {
    // The base class runs first, then the parts are placed again for the new size.
    QMainWindow::resizeEvent(event);
    placeWindowParts();
}

void frmMain::buildTimers() {
    Timer1 = new QTimer(this);
    file(Timer1, "Timer1");
    // Timer1 refreshes the firmware line every 3 seconds.
    Timer1->setInterval(3000);
    connect(Timer1, &QTimer::timeout, this, &frmMain::Timer1_Timer);
    // Called once straight away so that the label is filled before the first tick.
    Timer1_Timer();

    ModemTick = new QTimer(this);
    file(ModemTick, "ModemTick");
    // The modem is polled every half second.
    ModemTick->setInterval(500);
    ModemTick->setProperty("Tag", QString("0"));
    connect(ModemTick, &QTimer::timeout, this, &frmMain::ModemTick_Timer);
    // Both run only while there is something to watch (fnModemWake starts
    // them): an idle program is never woken.

    TimerTick_Connect = new QTimer(this);
    file(TimerTick_Connect, "TimerTick_Connect");
    // Fires once per start.
    TimerTick_Connect->setSingleShot(true);
    connect(TimerTick_Connect, &QTimer::timeout, this, &frmMain::TimerTick_Connect_Timer);

    Timer2 = new QTimer(this);
    file(Timer2, "Timer2");
    Timer2->setInterval(600);
}

// ======================================================================= menus

namespace {

using Press = void (*)(frmMain&);

// One row per menu, entry or separator, in the order the menu bar shows them.
// An entry "presses" its button: it runs the handler whatever state the button
// is in. How an entry starts out; the menu rules take over once a model is known.
struct MenuRow {
    enum class Kind : uint8_t { Menu, Entry, Bar };
    // Hidden means hidden and disabled; Disabled leaves the entry visible.
    enum class Start : uint8_t { Shown, Disabled, Hidden };

    Kind kind;
    // Pointers to frmMain members, read against the window in buildMenus. A row can name a menu
    // member as long as an earlier row builds that menu.
    QMenu* frmMain::*parent;   // nullptr: the menu bar
    const char* name;
    // Bars keep the empty caption.
    const char* caption = "";
    QMenu* frmMain::*menu = nullptr;
    QAction* frmMain::*entry = nullptr;
    // A plain function pointer: the table's lambdas capture nothing, so they convert to it.
    Press press = nullptr;
    Start start = Start::Shown;
    // A default combination means no shortcut.
    QKeyCombination shortcut{};
    bool checkable = false;

    // Each modifier returns a changed copy, so rows can chain, as in .key(...) followed by .off().
    MenuRow off() const { return with(&MenuRow::start, Start::Disabled); }
    MenuRow hidden() const { return with(&MenuRow::start, Start::Hidden); }
    // Only the View and Option entries are made checkable.
    MenuRow checks() const { return with(&MenuRow::checkable, true); }
    MenuRow key(QKeyCombination k) const { return with(&MenuRow::shortcut, k); }

private:
    // Copies the row and sets one field through a pointer to member.
    template <class T>
    MenuRow with(T MenuRow::*field, T value) const {
        MenuRow r = *this;
        r.*field = value;
        return r;
    }
};

// Fields not given keep their defaults: shown, not checkable and no shortcut.
MenuRow menu(QMenu* frmMain::*parent, QMenu* frmMain::*self, const char* name, const char* caption) {
    return {MenuRow::Kind::Menu, parent, name, caption, self};
}
MenuRow entry(QMenu* frmMain::*parent, QAction* frmMain::*self, const char* name, const char* caption,
              Press press) {
    // An entry's menu member stays nullptr; it fills the entry member instead.
    return {MenuRow::Kind::Entry, parent, name, caption, nullptr, self, press};
}
// A bar needs only its parent and name.
MenuRow bar(QMenu* frmMain::*parent, const char* name) { return {MenuRow::Kind::Bar, parent, name}; }

} // namespace

// The table is read top to bottom, so every menu row comes before its entries and its member is
// set before they need it.
void frmMain::buildMenus() {
    using W = frmMain;
    // Several entries share a button's handler; mnuFileSave and cmdTpl_Save both run
    // cmdTpl_Save_Click.
    const MenuRow rows[] = {
        menu(nullptr, &W::mnuFile, "mnuFile", "&File"),
        entry(&W::mnuFile, &W::mnuFileOpenExisitng, "mnuFileOpenExisitng", "&Open Existing File ...",
              [](W& w) { w.mnuFileOpenExisitng_Click(); }),
        entry(&W::mnuFile, &W::mnuFileTemplate, "mnuFileTemplate", "Open &Template ...",
              [](W& w) { w.mnuFileTemplate_Click(); })
            .key(Qt::CTRL | Qt::Key_O),
        bar(&W::mnuFile, "barFile1"),
        entry(&W::mnuFile, &W::mnuFileSave, "mnuFileSave", "&Save", [](W& w) { w.cmdTpl_Save_Click(); })
            .key(Qt::CTRL | Qt::Key_S),
        entry(&W::mnuFile, &W::mnuFileSaveAs, "mnuFileSaveAs", "S&ave As ...", [](W& w) { w.cmdTpl_SaveAs_Click(); }),
        bar(&W::mnuFile, "barFile2"),
        entry(&W::mnuFile, &W::mnuFileUpload, "mnuFileUpload", "&Upload Setup ...",
              [](W& w) { w.cmdDev_Upload_Click(); }),
        entry(&W::mnuFile, &W::mnuFileDownload, "mnuFileDownload", "&Download Setup ...",
              [](W& w) { w.cmdDev_DownLoad_Click(); }),
        bar(&W::mnuFile, "barFile3"),
        entry(&W::mnuFile, &W::mnuFilePrintSetup, "mnuFilePrintSetup", "Select P&rinter ...",
              [](W& w) { w.cmdPrn_Setup_Click(); }),
        // Off until a model is known.
        entry(&W::mnuFile, &W::mnuPrintReport, "mnuPrintReport", "Print &Maintenance Report",
              [](W& w) { w.cmdPrn_Maintainence_Click(); })
            .off(),
        entry(&W::mnuFile, &W::mnuPrintSetup, "mnuPrintSetup", "Print S&ystem Setup Report",
              [](W& w) { w.cmdPrn_Details_Click(); }),
        entry(&W::mnuFile, &W::mnuPrintScript, "mnuPrintScript", "&Generate Test Script",
              [](W& w) { w.mnuPrintScript_Click(); })
            .hidden(),
        bar(&W::mnuFile, "barFile4"),
        entry(&W::mnuFile, &W::mnuLogin, "mnuLogin", "&Login", [](W& w) { w.cmdLogin_Click(); }),
        bar(&W::mnuFile, "barFile5"),
        entry(&W::mnuFile, &W::mnuFileExit, "mnuFileExit", "E&xit", [](W& w) { w.mnuFileExit_Click(); }),

        menu(nullptr, &W::mnuSetup, "mnuSetup", "&Setup"),
        entry(&W::mnuSetup, &W::mnuSetupAdmin, "mnuSetupAdmin", "&Administrative ...",
              [](W& w) { w.cmdSetup_Admin_Click(); }),
        menu(&W::mnuSetup, &W::mnuSetupSystem, "mnuSetupSystem", "&System"),
        entry(&W::mnuSetupSystem, &W::mnuSSSParameters, "mnuSSSParameters", "&Flow Equations",
              [](W& w) { w.cmdSetup_Sys_Parameters_Click(); }),
        entry(&W::mnuSetupSystem, &W::mnuSSIndicators, "mnuSSIndicators", "&Indicators",
              [](W& w) { w.cmdSetup_Sys_Indicators_Click(); }),
        menu(&W::mnuSetup, &W::mnuSetupInput, "mnuSetupInput", "&Input..."),
        entry(&W::mnuSetupInput, &W::mnuSIFlow, "mnuSIFlow", "&Flow", [](W& w) { w.cmdSetup_Inp_Flow_Click(); }),
        entry(&W::mnuSetupInput, &W::mnuSIFluid, "mnuSIFluid", "Flui&d", [](W& w) { w.cmdSetup_Inp_Fluid_Click(); }),
        entry(&W::mnuSetupInput, &W::mnuSIComp1, "mnuSIComp1", "Aux &1", [](W& w) { w.cmdSetup_Inp_Comp_Click(0); }),
        entry(&W::mnuSetupInput, &W::mnuSIComp2, "mnuSIComp2", "Aux &2", [](W& w) { w.cmdSetup_Inp_Comp_Click(1); }),
        entry(&W::mnuSetupInput, &W::mnuSIControlInputs, "mnuSIControlInputs", "&Control Inputs",
              [](W& w) { w.cmdSetup_Inp_Control_Click(); }),
        menu(&W::mnuSetup, &W::mnuSetupOutput, "mnuSetupOutput", "&Output..."),
        entry(&W::mnuSetupOutput, &W::mnuSOPulse, "mnuSOPulse", "&Pulse", [](W& w) { w.cmdSetup_Out_Pulse_Click(); }),
        entry(&W::mnuSetupOutput, &W::mnuSOCurrent1, "mnuSOCurrent1", "Current &1",
              [](W& w) { w.cmdSetup_Out_Current_Click(0); }),
        entry(&W::mnuSetupOutput, &W::mnuSOCurrent2, "mnuSOCurrent2", "Current &2",
              [](W& w) { w.cmdSetup_Out_Current_Click(1); }),
        menu(&W::mnuSetup, &W::mnuSetupRelay, "mnuSetupRelay", "&Relay..."),
        entry(&W::mnuSetupRelay, &W::mnuSRelay1, "mnuSRelay1", "Relay &1", [](W& w) { w.cmdSetup_Relay_Click(0); }),
        entry(&W::mnuSetupRelay, &W::mnuSRelay2, "mnuSRelay2", "Relay &2", [](W& w) { w.cmdSetup_Relay_Click(1); }),
        entry(&W::mnuSetupRelay, &W::mnuSRelay3, "mnuSRelay3", "Relay &3", [](W& w) { w.cmdSetup_Relay_Click(2); }),
        entry(&W::mnuSetupRelay, &W::mnuSRelay4, "mnuSRelay4", "Relay &4", [](W& w) { w.cmdSetup_Relay_Click(3); }),
        entry(&W::mnuSetup, &W::mnuSetupCommunications, "mnuSetupCommunications", "Serial &Usage...",
              [](W& w) { w.cmdSetup_Communication_Click(); }),
        entry(&W::mnuSetup, &W::mnuSetupPrint, "mnuSetupPrint", "Datalog && &Printing...",
              [](W& w) { w.cmdSetup_Printing_Click(); }),
        entry(&W::mnuSetup, &W::mnuSetupTimeClock, "mnuSetupTimeClock", "&Time Clock...",
              [](W& w) { w.btnTimeClock_Click(); }),

        // The View entries tick their page selector.
        menu(nullptr, &W::mnuView, "mnuView", "&View"),
        entry(&W::mnuView, &W::mnuViewProcessing, "mnuViewProcessing", "&Process Parameters",
              [](W& w) { w.toggleViewSelector(w.optView_ProcessParams, w.mnuViewProcessing); })
            .checks(),
        entry(&W::mnuView, &W::mnuViewTotalizers, "mnuViewTotalizers", "&Totalizers",
              [](W& w) { w.toggleViewSelector(w.optView_Totalizers, w.mnuViewTotalizers); })
            .checks(),
        entry(&W::mnuView, &W::mnuViewAnalogOutput, "mnuViewAnalogOutput", "&Analog Output",
              [](W& w) { w.toggleViewSelector(w.optView_AnalogOutput, w.mnuViewAnalogOutput); })
            .checks(),
        entry(&W::mnuView, &W::mnuViewInput, "mnuViewInput", "&Signal Inputs",
              [](W& w) { w.toggleViewSelector(w.optView_Input, w.mnuViewInput); })
            .checks(),
        entry(&W::mnuView, &W::mnuViewVersion, "mnuViewVersion", "&Version",
              [](W& w) { w.toggleViewSelector(w.optView_Version, w.mnuViewVersion); })
            .checks(),
        entry(&W::mnuView, &W::mnuViewErrorLog, "mnuViewErrorLog", "&Error Log",
              [](W& w) { w.toggleViewSelector(w.optView_ErrorLog, w.mnuViewErrorLog); })
            .checks(),
        entry(&W::mnuView, &W::mnuView_StartStop, "mnuView_StartStop", "&Start",
              [](W& w) { w.mnuView_StartStop_Click(); }),

        menu(nullptr, &W::mnuActions, "mnuActions", "&Actions"),
        entry(&W::mnuActions, &W::mnuActionsReset, "mnuActionsReset", "&Reset Totalizers",
              [](W& w) { w.cmdActions_ResetTotalizers_Click(); }),
        entry(&W::mnuActions, &W::mnuActionsReset1, "mnuActionsReset1", "Reset Alarm &1",
              [](W& w) { w.cmdActions_ResetAlarm_Click(0); }),
        entry(&W::mnuActions, &W::mnuActionsReset2, "mnuActionsReset2", "Reset Alarm &2",
              [](W& w) { w.cmdActions_ResetAlarm_Click(1); }),
        entry(&W::mnuActions, &W::mnuActionsReset3, "mnuActionsReset3", "Reset Alarm &3",
              [](W& w) { w.cmdActions_ResetAlarm_Click(2); }),
        entry(&W::mnuActions, &W::mnuActionsReset4, "mnuActionsReset4", "Reset Alarm &4",
              [](W& w) { w.cmdActions_ResetAlarm_Click(3); }),
        entry(&W::mnuActions, &W::mnuActionsResetPeakDemand, "mnuActionsResetPeakDemand", "Reset &Peak Demand",
              [](W& w) { w.cmdActions_ResetPeakDemand_Click(); }),
        entry(&W::mnuActions, &W::mnuActionResetHistory, "mnuActionResetHistory", "Reset Alarm &History",
              [](W& w) { w.btnResetAlarmhistory_Click(); }),
        bar(&W::mnuActions, "ActionsBar1"),
        entry(&W::mnuActions, &W::mnuActionsServiceSimulation, "mnuActionsServiceSimulation", "&Simulation...",
              [](W& w) { w.cmdActions_Simulation_Click(); }),
        entry(&W::mnuActions, &W::mnuSelfCheck, "mnuSelfCheck", "Self &Check",
              [](W& w) { w.cmdActions_SelfCheck_Click(); }),
        bar(&W::mnuActions, "ActionsBar2"),
        entry(&W::mnuActions, &W::mnuPCModemCall, "mnuPCModemCall", "PC Modem Call", [](W&) { fnModemMenuCall(); }),
        entry(&W::mnuActions, &W::mnuPCModemHangup, "mnuPCModemHangup", "PC Modem Hang-up",
              [](W&) { fnModemMenuHangup(); }),

        // The option entries flip their option as its button does.
        menu(nullptr, &W::mnuOptions, "mnuOptions", "&Options"),
        entry(&W::mnuOptions, &W::mnuLanguageTranslation, "mnuLanguageTranslation", "&Language Translation",
              [](W& w) { w.mnuLanguageTranslation_Click(); })
            .off(),
        entry(&W::mnuOptions, &W::mnuOptionsNetwork, "mnuOptionsNetwork", "Network Card &Setup...",
              [](W& w) { w.cmdOptions_NetworkCard_Click(); }),
        entry(&W::mnuOptions, &W::mnuOptionsNetworkEnable, "mnuOptionsNetworkEnable", "&Network Card",
              [](W& w) { w.pressOptionEntry(w.mnuOptionsNetworkEnable, Option::NetworkCard); })
            .checks(),
        entry(&W::mnuOptions, &W::mnuOptions_PeakDemand, "mnuOptions_PeakDemand", "&Peak Demand",
              [](W& w) { w.pressOptionEntry(w.mnuOptions_PeakDemand, Option::PeakDemand); })
            .checks(),
        entry(&W::mnuOptions, &W::mnuOptions_ThreeRelays, "mnuOptions_ThreeRelays", "&Three Relays",
              [](W& w) { w.pressOptionEntry(w.mnuOptions_ThreeRelays, Option::ThreeRelays); })
            .checks(),
        entry(&W::mnuOptions, &W::mnuOptions_FourRelays, "mnuOptions_FourRelays", "&Four Relays",
              [](W& w) { w.pressOptionEntry(w.mnuOptions_FourRelays, Option::FourRelays); })
            .checks(),
        entry(&W::mnuOptions, &W::mnuOptions_Stacking, "mnuOptions_Stacking", "&Stacking",
              [](W& w) { w.pressOptionEntry(w.mnuOptions_Stacking, Option::Stacking); })
            .checks(),
        entry(&W::mnuOptions, &W::mnuOptions_NX19, "mnuOptions_NX19", "&NX-19",
              [](W& w) { w.pressOptionEntry(w.mnuOptions_NX19, Option::NX19); })
            .checks(),

        menu(nullptr, &W::mnuTools, "mnuTools", "&Tools"),
        entry(&W::mnuTools, &W::mnuToolsSignon, "mnuToolsSignon", "Create &Signon...",
              [](W& w) { w.cmdTools_CreateSignon_Click(); })
            .off(),
        entry(&W::mnuTools, &W::mnuToolsHeader, "mnuToolsHeader", "Create &Print Header...",
              [](W& w) { w.cmdTools_CreatePrnHdr_Click(); })
            .off(),
        entry(&W::mnuTools, &W::mnuTools_CreateRlyPreLbl, "mnuTools_CreateRlyPreLbl", "Create Relay Preset Labels",
              [](W& w) { w.cmdTools_CreateRlyPreLbl_Click(); })
            .hidden(),

        menu(nullptr, &W::mnuHelp, "mnuHelp", "&Help"),
        entry(&W::mnuHelp, &W::mnuHelpContents, "mnuHelpContents", "&Contents",
              [](W& w) { w.mnuHelpContents_Click(); }),
        entry(&W::mnuHelp, &W::mnuHelpSearch, "mnuHelpSearch", "&Search for Help on",
              [](W& w) { w.mnuHelpSearch_Click(); }),
        bar(&W::mnuHelp, "barHelp1"),
        entry(&W::mnuHelp, &W::mnuHelpAbout, "mnuHelpAbout", "About Setup Disk",
              [](W& w) { w.mnuHelpAbout_Click(); }),
    };

    for (const MenuRow& r : rows) {
        // A null parent member means the menu bar, which newMenu handles. Every bar and entry in
        // the table names a parent menu.
        QMenu* parent = r.parent ? this->*r.parent : nullptr;
        switch (r.kind) {
        // The new menu is stored in the member the row names.
        case MenuRow::Kind::Menu: this->*r.menu = newMenu(parent, r.name, r.caption); break;
        // Separators are filed by name but are not stored in members.
        case MenuRow::Kind::Bar: newSeparator(parent, r.name); break;
        case MenuRow::Kind::Entry: {
            QAction* a = newEntry(parent, r.name, r.caption);
            this->*r.entry = a;
            // Only rows given a key get a shortcut, here Ctrl+O and Ctrl+S.
            if (r.shortcut != QKeyCombination{}) a->setShortcut(QKeySequence(r.shortcut));
            // Disabled entries stay visible until a rule enables them.
            if (r.start == MenuRow::Start::Disabled) a->setEnabled(false);
            // Hidden entries are also disabled, through SetEnabledVisible.
            if (r.start == MenuRow::Start::Hidden) SetEnabledVisible(false, a);
            // Set on every entry, so entries without .checks() are explicitly not checkable.
            a->setCheckable(r.checkable);
            // press is copied into the lambda, so the handler does not depend on the table, which
            // ends with this function.
            connect(a, &QAction::triggered, this, [this, press = r.press] { press(*this); });
            break;
        }
        }
    }

    // Buttons: a click runs its handler.
    const std::pair<QAbstractButton*, void (frmMain::*)()> clicks[] = {
        {cmdTpl_Load, &frmMain::cmdTpl_Load_Click},
        {cmdTpl_Save, &frmMain::cmdTpl_Save_Click},
        {cmdTpl_SaveAs, &frmMain::cmdTpl_SaveAs_Click},
        {cmdDev_Upload, &frmMain::cmdDev_Upload_Click},
        {cmdDev_DownLoad, &frmMain::cmdDev_DownLoad_Click},
        {cmdPrn_Details, &frmMain::cmdPrn_Details_Click},
        {cmdPrn_Maintainence, &frmMain::cmdPrn_Maintainence_Click},
        {cmdPrn_Setup, &frmMain::cmdPrn_Setup_Click},
        {cmdSelectModel, &frmMain::cmdSelectModel_Click},
        {cmdLogin, &frmMain::cmdLogin_Click},
        {cmdExit, &frmMain::cmdExit_Click},
    };
    // Wires the File page buttons here, after they have all been built.
    for (const auto& [button, handler] : clicks) connect(button, &QAbstractButton::clicked, this, handler);
}

// Qt flips a checkable entry's mark before the entry runs; the toggle sets the
// mark itself, so the flip is undone first (a refused toggle leaves it as it was).
void frmMain::pressOptionEntry(QAction* entry, Option option) {
    // Example: an unticked entry is clicked and Qt ticks it; this unticks it, and pressOption then
    // decides the mark.
    entry->setChecked(!entry->isChecked());
    pressOption(option);
}

// Both the selector and the entry end up as the opposite of the selector's old tick, whatever Qt
// has already done to the entry's mark.
void frmMain::toggleViewSelector(QCheckBox* selector, QAction* entry) {
    const bool ticked = selector->isChecked();
    selector->setChecked(!ticked);
    entry->setChecked(!ticked);
}

// ============================================================ page refresh

void frmMain::RefreshPageControls(int page) {
    // Only the named page is refreshed; tabMain_Click calls this for the page just shown, so the
    // other pages catch up when they are opened.
    switch (page) {
    case 0: applyRules(*this, kFilePageRules); break;
    case 1: {
        applyRules(*this, kSetupPageRules);
        const Family f = currentFamily();
        // First family: four relays when that flag is set, else two. Models 2 and 4: three with
        // the three-relay flag, else two. With no model the layout stays as it is.
        if (f == Family::A) placeRelays(IsFlagSet(FLAG_FOUR_RELAYS) ? 4 : 2);
        else if (f != Family::None) placeRelays(IsFlagSet(FLAG_THREE_RELAYS) ? 3 : 2);
        break;
    }
    case 2: applyRules(*this, kViewPageRules); break;
    case 3: applyRules(*this, kMiscPageRules); break;
    default: break;
    }
}

// Menus have no page, so every menu row is applied at once.
void frmMain::RefreshMenus() { applyRules(*this, kMenuRules); }

// Names of every rule row in table order, duplicates included; mnuLanguageTranslation appears
// twice.
std::vector<std::string> frmMain::ruleControlNames() {
    std::vector<std::string> names;
    // The generic lambda takes tables of any length.
    const auto add = [&names](const auto& rules) {
        for (const Rule& r : rules) names.emplace_back(r.control);
    };
    add(kFilePageRules);
    add(kSetupPageRules);
    add(kViewPageRules);
    add(kMiscPageRules);
    add(kMenuRules);
    return names;
}

void frmMain::tabMain_Click(int PreviousTab) {
    Q_UNUSED(PreviousTab);
    // mCurrentTab is overwritten with the new index, so the next call receives this one as its
    // previous tab.
    mCurrentTab = tabMain->currentIndex();
    for (int i = 0; i < 4; ++i) pnlPage[i]->setEnabled(i == mCurrentTab);
    // The newly shown page's rules are applied after it has been enabled.
    RefreshPageControls(mCurrentTab);
}

// =============================================================== help line

std::string frmMain::helpSentence(const QObject* c) const {
    // Examples: cmdSetup_Relay(2) gives "Click here to setup relay 3", and cmdSetup_Out_Current(0)
    // captioned "Current   1" gives "Click here to setup output current   1".
    int index = -1;
    const HelpEntry* e = findHelp(c->objectName(), &index);
    // A control with no help entry gives an empty sentence, which clears the help line.
    if (!e) return {};
    const std::string prefix = "Click here to ";
    switch (e->kind) {
    case HelpKind::Plain: return e->text;
    case HelpKind::ClickHere: return prefix + e->text;
    case HelpKind::CaptionLower: {
        const auto* b = qobject_cast<const QAbstractButton*>(c);
        // A control that is not a button adds nothing after the tail.
        return prefix + e->text + fnLCase(b ? fromQ(b->text()) : std::string());
    }
    // The 0-based index is shown 1-based.
    case HelpKind::Number: return prefix + e->text + " " + std::to_string(index + 1);
    }
    return {};
}

// Mouse tracking delivers MouseMove events without a button pressed. Only filed widgets with a
// help entry get the filter.
void frmMain::wireHelp() {
    centralWidget()->setMouseTracking(true);
    for (auto it = mControls.constBegin(); it != mControls.constEnd(); ++it) {
        auto* w = qobject_cast<QWidget*>(it.value());
        // Actions, menus' entries and timers in mControls fail the widget cast and are skipped.
        if (!w) continue;
        int index;
        // Only whether an entry exists matters here; the index is not used.
        if (!findHelp(it.key(), &index)) continue;
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    // The tab headers and the lists' inner areas speak for their control.
    for (QWidget* inner : {static_cast<QWidget*>(tabMain->tabBar()), otlValuesList->viewport(),
                           lstErrorLog->viewport()}) {
        inner->setMouseTracking(true);
        inner->installEventFilter(this);
    }
}

// Does two jobs: it places the window parts again when the central area resizes, and it updates
// the help line on mouse moves. It always returns false, so no event is swallowed.
bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        placeWindowParts();
        return false;
    }
    // Every other event passes untouched.
    if (event->type() != QEvent::MouseMove) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w) return false;
    // Example: moving over a disabled button in fraSetupRelays climbs to that enabled frame, which
    // has a help entry, and shows its sentence.
    if (!w->isEnabled()) {
        // A disabled button keeps the mouse events to itself; the nearest
        // enabled container speaks for it, when it has something to say.
        do w = w->parentWidget();
        while (w && !w->isEnabled());
        int index;
        // The climb may end at the central widget, which speaks as the window with an empty
        // sentence. A container with no help entry changes nothing.
        if (!w || (w != centralWidget() && !findHelp(w->objectName(), &index))) return false;
    } else {
        // Only the control right under the mouse speaks; a disabled child
        // counts as part of its container.
        const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
        // childAt finds the deepest child under the pointer. An enabled child receives its own
        // event, so the container stays quiet; a pointer on the container itself gives no hit.
        QWidget* hit = w->childAt(pos);
        while (hit && hit != w && !hit->isEnabled()) hit = hit->parentWidget();
        if (hit && hit != w) return false;
    }

    // Inner widgets speak as their owner, and the bare central area as the window, whose entry is
    // empty, so the help line clears.
    const QObject* speaker = w;
    if (w == tabMain->tabBar()) speaker = tabMain;
    else if (w == otlValuesList->viewport()) speaker = otlValuesList;
    else if (w == lstErrorLog->viewport()) speaker = lstErrorLog;
    else if (w == centralWidget()) speaker = this;
    // The help line is rewritten on every move over a speaking control.
    pnlMiniHelp->setText(toQ(helpSentence(speaker)));
    return false;
}

// =================================================================== login

void frmMain::cmdLogin_Click() {
    // A logged-in user is logged out at once; otherwise the login dialog decides gSupervisorMode.
    // Either way the caption, padlock, menu text and rules are refreshed afterwards.
    if (gSupervisorMode) {
        gSupervisorMode = 0;
        MsgBox("Supervisor mode cancelled !", vbInformation);
    } else {
        // ShowFormModal builds frmLogin with this window as parent; its Login button sets
        // gSupervisorMode.
        ShowFormModal([this]() -> QWidget* { return new frmLogin(this); });
    }
    const bool on = gSupervisorMode != 0;
    // The caption keeps its mnemonic, and the menu entry copies it.
    cmdLogin->setText(on ? "&Logout" : "&Login");
    cmdLogin->setIcon(QIcon(LoginPic[on ? 0 : 1]->pixmap()));
    mnuLogin->setText(cmdLogin->text());
    // Only the current page is refreshed; the others refresh when their tab is opened.
    RefreshPageControls(tabMain->currentIndex());
    // The menus follow, since many menu rows depend on supervisor mode.
    RefreshMenus();
}

// ================================================================== timers

void frmMain::Timer1_Timer() {
    // gFirmwareVersion is read on each tick, so a changed version shows within 3 seconds while
    // Timer1 runs.
    lblVer16->setText(toQ("Firmware version " + gSetup.gFirmwareVersion + " support"));
}

// ::ModemTick is the free function, not the timer member of the same name. When it returns false
// both timers stop until tickWanted starts them again.
void frmMain::ModemTick_Timer() {
    if (::ModemTick()) return;
    // Stopping Timer1 too leaves the idle program with no timer running.
    ModemTick->stop();
    Timer1->stop();
}

void frmMain::TimerTick_Connect_Timer() {
    // The network link's connect guard; it stops its wait when this fires.
}

// ==================================================================== help

void frmMain::mnuHelpContents_Click() { showHelpFile(); }
// Search opens the same help file as Contents.
void frmMain::mnuHelpSearch_Click() { showHelpFile(); }

void frmMain::showHelpFile() {
    // An empty gHelpFile falls back to the general help file; either name is looked up in the
    // program folder.
    const std::string name = gHelpFile.empty() ? std::string(kGeneralHelpFile) : gHelpFile;
    // When the file cannot be opened the user is told which name was tried.
    if (!openHelpFile(programFolder(), name))
        MsgBox("Help file " + name + " is not available.", vbExclamation);
}

void frmMain::mnuHelpAbout_Click() {
    // ShowFormModal builds the about window with this window as its parent.
    ShowFormModal([this]() -> QWidget* { return new frmAboutSetupDisk(this); });
}
