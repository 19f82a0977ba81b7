#pragma once
// The main window: four tabbed pages of commands (File, Setup, View, Misc), the
// menu bar that mirrors them, a status row, a help line and the link pictures.
// Controls are members with their given names; an element of a control array is
// an array member whose objectName carries the index, e.g. "cmdSetup_Relay(2)".
//
// "Pressing" a button or menu entry from code means calling its handler; the
// handlers run also while their control is disabled.
#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "setup/template_service.h"

class QCloseEvent;
class QDateTime;
class QGridLayout;
class QPrinter;
class QShowEvent;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The one instance (created by main() or a test).
    static frmMain* instance();

    // ---------------------------------------------------------------- pages
    QTabWidget* tabMain = nullptr;
    std::array<QWidget*, 4> pnlPage{};

    // File page
    QFrame* Frame3D1 = nullptr;
    std::array<QLabel*, 2> LoginPic{};   // 0 logged in, 1 logged out
    std::array<QLabel*, 2> ModelPic{};   // 0 the OEM model, 1 the others
    QPushButton* cmdLogin = nullptr;
    QPushButton* cmdSelectModel = nullptr;
    QPushButton* cmdExit = nullptr;
    QFrame* fraFile = nullptr;
    QLabel* lblTemplates = nullptr;
    QLabel* lblCommunication = nullptr;
    QLabel* lblPrintReport = nullptr;
    QToolButton* cmdTpl_Load = nullptr;
    QToolButton* cmdTpl_Save = nullptr;
    QToolButton* cmdTpl_SaveAs = nullptr;
    QToolButton* cmdDev_Upload = nullptr;
    QToolButton* cmdDev_DownLoad = nullptr;
    QToolButton* cmdPrn_Details = nullptr;
    QToolButton* cmdPrn_Maintainence = nullptr;
    QToolButton* cmdPrn_Setup = nullptr;
    std::array<QLabel*, 2> Image1{};

    // Setup page
    QGroupBox* fraSetupSystem = nullptr;
    QPushButton* cmdSetup_Sys_Parameters = nullptr;
    QPushButton* cmdSetup_Sys_Display = nullptr;
    QPushButton* cmdSetup_Sys_Units = nullptr;
    QPushButton* cmdSetup_Sys_FKeys = nullptr;
    QPushButton* cmdSetup_Sys_Indicators = nullptr;
    QGroupBox* fraSetupInput = nullptr;
    QPushButton* cmdSetup_Inp_Flow = nullptr;
    QPushButton* cmdSetup_Inp_Fluid = nullptr;
    std::array<QPushButton*, 2> cmdSetup_Inp_Comp{};
    QPushButton* cmdSetup_Inp_Control = nullptr;
    QGroupBox* fraSetupOutput = nullptr;
    QPushButton* cmdSetup_Out_Pulse = nullptr;
    std::array<QPushButton*, 2> cmdSetup_Out_Current{};
    QGroupBox* fraSetupRelays = nullptr;
    std::array<QPushButton*, 4> cmdSetup_Relay{};
    QGroupBox* fraSetupOther = nullptr;
    QPushButton* cmdSetup_Admin = nullptr;
    QPushButton* cmdSetup_Printing = nullptr;
    QPushButton* cmdSetup_Communication = nullptr;
    QPushButton* btnTimeClock = nullptr;

    // View page
    QFrame* pnlViewParameters = nullptr;
    QCheckBox* optView_ProcessParams = nullptr;
    QCheckBox* optView_Totalizers = nullptr;
    QCheckBox* optView_AnalogOutput = nullptr;
    QCheckBox* optView_Input = nullptr;
    QCheckBox* optView_Version = nullptr;
    QCheckBox* optView_ErrorLog = nullptr;
    QFrame* Frame3D2 = nullptr;
    QPushButton* cmdView_Start = nullptr;
    QPushButton* cmdView_Stop = nullptr;
    QPushButton* cmdView_Report = nullptr;
    QGroupBox* Frame2 = nullptr;
    QListWidget* otlValuesList = nullptr;
    QGroupBox* fraErrorLog = nullptr;
    QListWidget* lstErrorLog = nullptr;

    // Misc page
    QGroupBox* Frame3D11 = nullptr;   // Tools
    QPushButton* cmdTools_CreateSignon = nullptr;
    QPushButton* cmdTools_CreatePrnHdr = nullptr;
    QPushButton* cmdTools_CreateRlyPreLbl = nullptr;
    QPushButton* cmdTools_ClearDataLogger = nullptr;
    QGroupBox* Frame3D9 = nullptr;    // Actions
    QPushButton* cmdActions_ResetTotalizers = nullptr;
    QPushButton* cmdActions_Simulation = nullptr;
    QPushButton* cmdActions_SelfCheck = nullptr;
    QPushButton* cmdActions_ResetPeakDemand = nullptr;
    // Only the elements 0 and 2 exist; the menu entries for alarms 2 and 4 call
    // the handler with Index 1 and 3.
    std::array<QPushButton*, 4> cmdActions_ResetAlarm{};
    QPushButton* btnResetAlarmhistory = nullptr;
    QGroupBox* Frame3D10 = nullptr;   // Options
    QPushButton* cmdTranslation = nullptr;
    QPushButton* cmdOptions_NetworkCard = nullptr;
    QPushButton* btnNetworkCard = nullptr;
    QPushButton* btnStacking = nullptr;
    QPushButton* btnNX19 = nullptr;
    QPushButton* cmdOptions_PeakDemand = nullptr;
    QPushButton* cmdOptions_FourRelays = nullptr;
    QPushButton* cmdOptions_ThreeRelays = nullptr;

    // ------------------------------------------- status row, help line, link
    QLabel* lblModemMsg = nullptr;
    QLabel* lblModemMsg2 = nullptr;   // its "Tag" property holds gRemoteLinkEnabled
    QLabel* lblVer16 = nullptr;
    QLabel* pnlMiniHelp = nullptr;
    std::array<QLabel*, 3> ImageConnectType{};   // 0 modem, 1 network, 2 serial cable

    // --------------------------------------------------------------- timers
    QTimer* Timer1 = nullptr;             // firmware caption, 3000 ms
    QTimer* ModemTick = nullptr;          // modem countdowns, 500 ms; "Tag" property holds the count
    QTimer* TimerTick_Connect = nullptr;  // network connect guard, one-shot, off
    QTimer* Timer2 = nullptr;             // logo animation, 600 ms, never switched on

    // ---------------------------------------------------------------- menus
    QMenu* mnuFile = nullptr;
    QAction* mnuFileOpenExisitng = nullptr;
    QAction* mnuFileTemplate = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuFileSaveAs = nullptr;
    QAction* mnuFileUpload = nullptr;
    QAction* mnuFileDownload = nullptr;
    QAction* mnuFilePrintSetup = nullptr;
    QAction* mnuPrintReport = nullptr;
    QAction* mnuPrintSetup = nullptr;
    QAction* mnuPrintScript = nullptr;
    QAction* mnuLogin = nullptr;
    QAction* mnuFileExit = nullptr;

    QMenu* mnuSetup = nullptr;
    QAction* mnuSetupAdmin = nullptr;
    QMenu* mnuSetupSystem = nullptr;
    QAction* mnuSSSParameters = nullptr;
    QAction* mnuSSIndicators = nullptr;
    QMenu* mnuSetupInput = nullptr;
    QAction* mnuSIFlow = nullptr;
    QAction* mnuSIFluid = nullptr;
    QAction* mnuSIComp1 = nullptr;
    QAction* mnuSIComp2 = nullptr;
    QAction* mnuSIControlInputs = nullptr;
    QMenu* mnuSetupOutput = nullptr;
    QAction* mnuSOPulse = nullptr;
    QAction* mnuSOCurrent1 = nullptr;
    QAction* mnuSOCurrent2 = nullptr;
    QMenu* mnuSetupRelay = nullptr;
    QAction* mnuSRelay1 = nullptr;
    QAction* mnuSRelay2 = nullptr;
    QAction* mnuSRelay3 = nullptr;
    QAction* mnuSRelay4 = nullptr;
    QAction* mnuSetupCommunications = nullptr;
    QAction* mnuSetupPrint = nullptr;
    QAction* mnuSetupTimeClock = nullptr;

    QMenu* mnuView = nullptr;
    QAction* mnuViewProcessing = nullptr;
    QAction* mnuViewTotalizers = nullptr;
    QAction* mnuViewAnalogOutput = nullptr;
    QAction* mnuViewInput = nullptr;
    QAction* mnuViewVersion = nullptr;
    QAction* mnuViewErrorLog = nullptr;
    QAction* mnuView_StartStop = nullptr;

    QMenu* mnuActions = nullptr;
    QAction* mnuActionsReset = nullptr;
    QAction* mnuActionsReset1 = nullptr;
    QAction* mnuActionsReset2 = nullptr;
    QAction* mnuActionsReset3 = nullptr;
    QAction* mnuActionsReset4 = nullptr;
    QAction* mnuActionsResetPeakDemand = nullptr;
    QAction* mnuActionResetHistory = nullptr;
    QAction* mnuActionsServiceSimulation = nullptr;
    QAction* mnuSelfCheck = nullptr;
    QAction* mnuPCModemCall = nullptr;
    QAction* mnuPCModemHangup = nullptr;

    QMenu* mnuOptions = nullptr;
    QAction* mnuLanguageTranslation = nullptr;
    QAction* mnuOptionsNetwork = nullptr;
    QAction* mnuOptionsNetworkEnable = nullptr;
    QAction* mnuOptions_PeakDemand = nullptr;
    QAction* mnuOptions_ThreeRelays = nullptr;
    QAction* mnuOptions_FourRelays = nullptr;
    QAction* mnuOptions_Stacking = nullptr;
    QAction* mnuOptions_NX19 = nullptr;

    QMenu* mnuTools = nullptr;
    QAction* mnuToolsSignon = nullptr;
    QAction* mnuToolsHeader = nullptr;
    QAction* mnuTools_CreateRlyPreLbl = nullptr;

    QMenu* mnuHelp = nullptr;
    QAction* mnuHelpContents = nullptr;
    QAction* mnuHelpSearch = nullptr;
    QAction* mnuHelpAbout = nullptr;

    // ------------------------------------------------- arrangement and help
    // Adapt one page (0..3; other numbers do nothing) or the menus to the model,
    // the option flags and supervisor mode.
    void RefreshPageControls(int page);
    void RefreshMenus();
    // The help line's sentence for a control (its objectName), "" for none.
    std::string helpSentence(const QObject* control) const;
    // A control or menu entry by its objectName ("cmdSetup_Relay(1)"), or nullptr.
    QObject* control(const QString& name) const;
    // Every control name the page and menu rules name; a rule whose control is
    // missing would change nothing, silently.
    static std::vector<std::string> ruleControlNames();

    // ------------------------------------------------------- option toggles
    enum class Option { NetworkCard, NX19, Stacking, PeakDemand, ThreeRelays, FourRelays };
    // Press the option's button (one click), as a person does: refused with a
    // beep while a template load or save runs. The loader's own presses go
    // through its hook, which the window fills.
    void pressOption(Option option);
    // Captions and check marks from the current flags, without a click.
    void ShowOptionStates();

public slots:
    // ---- File page (commands: frmMain_commands.cpp; login: frmMain.cpp)
    void cmdTpl_Load_Click();
    void cmdTpl_Save_Click();
    void cmdTpl_SaveAs_Click();
    void cmdDev_Upload_Click();
    void cmdDev_DownLoad_Click();
    void cmdPrn_Details_Click();
    void cmdPrn_Maintainence_Click();
    void cmdPrn_Setup_Click();
    void cmdSelectModel_Click();
    void cmdLogin_Click();
    void cmdExit_Click();

    // ---- Setup page (frmMain_commands.cpp)
    void cmdSetup_Sys_Parameters_Click();
    void cmdSetup_Sys_Display_Click();
    void cmdSetup_Sys_Units_Click();
    void cmdSetup_Sys_Indicators_Click();
    void cmdSetup_Inp_Flow_Click();
    void cmdSetup_Inp_Fluid_Click();
    void cmdSetup_Inp_Comp_Click(int Index);
    void cmdSetup_Inp_Control_Click();
    void cmdSetup_Out_Pulse_Click();
    void cmdSetup_Out_Current_Click(int Index);
    void cmdSetup_Relay_Click(int Index);
    void cmdSetup_Admin_Click();
    void cmdSetup_Printing_Click();
    void cmdSetup_Communication_Click();
    void btnTimeClock_Click();

    // ---- View page (frmMain_commands.cpp)
    void cmdView_Start_Click();
    void cmdView_Stop_Click();
    void cmdView_Report_Click();

    // ---- Misc page: tools (frmMain_commands.cpp)
    void cmdTools_CreateSignon_Click();
    void cmdTools_CreatePrnHdr_Click();
    void cmdTools_CreateRlyPreLbl_Click();
    void cmdTools_ClearDataLogger_Click();
    // ---- Misc page: instrument actions (frmMain_actions.cpp)
    void cmdActions_ResetTotalizers_Click();
    void cmdActions_SelfCheck_Click();
    void cmdActions_ResetPeakDemand_Click();
    void cmdActions_ResetAlarm_Click(int Index);
    void btnResetAlarmhistory_Click();
    void cmdActions_Simulation_Click();
    // ---- Misc page: options (launchers in frmMain_commands.cpp, toggles in main_options.cpp)
    void cmdTranslation_Click();
    void cmdOptions_NetworkCard_Click();
    void btnNetworkCard_Click();
    void btnNX19_Click();
    void btnStacking_Click();
    void cmdOptions_PeakDemand_Click();
    void cmdOptions_ThreeRelays_Click();
    void cmdOptions_FourRelays_Click();

    // ---- Menu entries with an action of their own (frmMain_commands.cpp)
    void mnuFileOpenExisitng_Click();
    void mnuFileTemplate_Click();
    void mnuPrintScript_Click();
    void mnuFileExit_Click();
    void mnuLanguageTranslation_Click();
    void mnuView_StartStop_Click();
    // ---- Help menu (frmMain.cpp)
    void mnuHelpContents_Click();
    void mnuHelpSearch_Click();
    void mnuHelpAbout_Click();

    // ---- Tabs and timers (frmMain.cpp; the modem and connect ticks call the link)
    void tabMain_Click(int PreviousTab);
    void Timer1_Timer();
    void ModemTick_Timer();
    void TimerTick_Connect_Timer();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void connectToLogic();
    void connectOptionPresses();
    void buildFilePage();
    void buildSetupPage();
    void buildViewPage();
    void buildMiscPage();
    void buildStatusRow(QWidget* central);
    void buildMenus();
    void buildTimers();
    void wireHelp();
    void placeWindowParts();
    void placeRelays(int shown);
    void toggleViewSelector(QCheckBox* selector, QAction* entry);
    void toggleOption(Option option);
    void showOptionToggled(Option option);
    void pressOptionEntry(QAction* entry, Option option);
    void runConsistencyCheck();
    void showHelpFile();

    // Creation helpers: each names the control and files it under that name.
    QPushButton* newButton(QWidget* parent, const QString& name, const QString& caption);
    QToolButton* newPictureButton(QWidget* parent, const QString& name, const QString& caption,
                                  int standardIcon);
    QAction* newEntry(QMenu* menu, const QString& name, const QString& caption);
    QAction* newSeparator(QMenu* menu, const QString& name);
    QMenu* newMenu(QMenu* parentMenu, const QString& name, const QString& caption);
    QGroupBox* newFrame(QWidget* parent, const QString& name, const QString& caption);
    QFrame* newPanel(QWidget* parent, const QString& name);
    void file(QObject* object, const QString& name);

    QHash<QString, QObject*> mControls;
    std::vector<QPushButton*> mPageButtons;
    QGridLayout* mRelayGrid = nullptr;
    int mCurrentTab = 0;

    // ===== Start-up and shut-down (frmMain_startup.cpp) =====
public:
    // The load step: OEM data, variant adaptations, preset model, option flags.
    // main() runs it once after building the window.
    void Form_Load();
    // The start-up work of the first activation (text tables, the start-up
    // file, the model and template); later activations do nothing.
    void Form_Activate();
    // The model (chosen in frmSelectModel when none is preset), the template
    // selection, then the File page and the menus.
    void SelectModelAndTemplate();
    // Commands that need a model, with none chosen (the choice was cancelled at
    // start-up), ask for it first. False when the person cancelled: nothing changed.
    bool needModel();
    // Closes the main window: asks to save, then ends the program.
    void ExitProgram();
    // The close request, step by step: true when the program may end now.
    bool QueryUnload();

    // Five characters from the date and time, shown with the debug switch.
    static std::string diagnosticCode(const QDateTime& when);

    // Takes the place of the template selection (SelectAndLoadTemplate) when set.
    static inline std::function<void()> SelectAndLoadTemplateHook;
    // Ends the program once the main window has agreed to close (after the end
    // steps have stopped every series and freed the link). Tests replace it.
    static inline std::function<void()> EndProgramHook;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void installStartupHooks();
    void adaptToTemplateVariant();
    void readStartupFile();
    void endProgram();

    bool mFirstActivate = false;
    bool mClosing = false;    // a close request runs
    bool mEndAgreed = false;  // the person let the program end; it waits for a modem task
    // ===== end of start-up and shut-down =====

    // ===== commands (frmMain_commands.cpp) =====
public:
    // The live view's locks: the menus (all but Start/Stop), the File, Setup
    // and Misc tabs (the View tab is brought to the front), and the page
    // selectors with Start and Stop.
    void EnableMainMenus(bool enabled);
    void EnableMainTabs(bool enabled);
    void EnableViewControls(bool enabled);
    // Puts the View page's lists behind the live view and the self-check until
    // the returned object is dropped.
    std::shared_ptr<void> useViewPage();
    // The printer set-up dialog; a cancel changes nothing.
    void ShowPrinterSetup();
    // The printer the program prints on, as the printer set-up dialog left it.
    static QPrinter& printer();
    // Asks for one line of text (prompt, title, preset); "" when cancelled.
    // Tests replace it.
    static inline std::function<std::string(const std::string&, const std::string&, const std::string&)>
        InputBoxHook;
    // ===== end of commands =====
};
