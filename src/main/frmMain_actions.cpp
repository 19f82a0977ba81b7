// Instrument actions of the Misc page: resets, self-check, data logger.
#include "main/frmMain.h"

void frmMain::cmdActions_ResetTotalizers_Click() {}
void frmMain::cmdActions_SelfCheck_Click() {}
void frmMain::cmdActions_ResetPeakDemand_Click() {}
void frmMain::cmdActions_ResetAlarm_Click(int Index) { Q_UNUSED(Index); }
void frmMain::btnResetAlarmhistory_Click() {}
void frmMain::cmdTools_ClearDataLogger_Click() {}
