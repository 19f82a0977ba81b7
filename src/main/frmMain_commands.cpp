// What the main window's buttons and menu entries do beyond arranging the
// window: templates, transfers, reports, editors, tools and the live view.
// Handlers still empty here are filled as the windows they open arrive.
#include "main/frmMain.h"
#include "platform/uiport.h"
#include "setup/state.h"

// ---- File page
void frmMain::cmdTpl_Load_Click() {}
void frmMain::cmdTpl_Save_Click() {}
void frmMain::cmdTpl_SaveAs_Click() {}
void frmMain::cmdDev_Upload_Click() {}
void frmMain::cmdDev_DownLoad_Click() {}
void frmMain::cmdPrn_Details_Click() {}
void frmMain::cmdPrn_Maintainence_Click() {}
void frmMain::cmdPrn_Setup_Click() {}
void frmMain::cmdSelectModel_Click() {}
void frmMain::cmdExit_Click() {}

// ---- Setup page
void frmMain::cmdSetup_Sys_Parameters_Click() {}
void frmMain::cmdSetup_Sys_Display_Click() {}
void frmMain::cmdSetup_Sys_Units_Click() {}
void frmMain::cmdSetup_Sys_Indicators_Click() {}
void frmMain::cmdSetup_Inp_Flow_Click() {}
void frmMain::cmdSetup_Inp_Fluid_Click() {}
void frmMain::cmdSetup_Inp_Comp_Click(int Index) { gChannelIndex = static_cast<int16_t>(Index); }
void frmMain::cmdSetup_Inp_Control_Click() {}
void frmMain::cmdSetup_Out_Pulse_Click() {}
void frmMain::cmdSetup_Out_Current_Click(int Index) { gChannelIndex = static_cast<int16_t>(Index); }
void frmMain::cmdSetup_Relay_Click(int Index) { gChannelIndex = static_cast<int16_t>(Index); }
void frmMain::cmdSetup_Admin_Click() {}
void frmMain::cmdSetup_Printing_Click() {}
void frmMain::cmdSetup_Communication_Click() {}
void frmMain::btnTimeClock_Click() {}

// ---- View page
void frmMain::cmdView_Start_Click() {}
void frmMain::cmdView_Stop_Click() {}
void frmMain::cmdView_Report_Click() { MsgBox("This is where the test report will be printed."); }

// ---- Misc page: tools and launchers
void frmMain::cmdTools_CreateSignon_Click() {}
void frmMain::cmdTools_CreatePrnHdr_Click() {}
void frmMain::cmdTools_CreateRlyPreLbl_Click() {}
void frmMain::cmdActions_Simulation_Click() {}
void frmMain::cmdTranslation_Click() {}
void frmMain::cmdOptions_NetworkCard_Click() {}

// ---- Menu entries with an action of their own
void frmMain::mnuFileOpenExisitng_Click() {}
void frmMain::mnuFileTemplate_Click() {}
void frmMain::mnuPrintScript_Click() {}
void frmMain::mnuFileExit_Click() {}
void frmMain::mnuLanguageTranslation_Click() {}
void frmMain::mnuView_StartStop_Click() {}
