// Instrument actions of the Misc page and the Actions menu.
#include "live/actions.h"
#include "main/frmMain.h"

void frmMain::cmdActions_ResetTotalizers_Click() { resetTotalizers(); }
void frmMain::cmdActions_SelfCheck_Click() {
    // The self-check lists the instrument's status words on the View page.
    const auto page = useViewPage();
    runSelfCheck();
}
void frmMain::cmdActions_ResetPeakDemand_Click() { ResetPeakDemand(); }
void frmMain::cmdActions_ResetAlarm_Click(int Index) { resetAlarmButton(static_cast<int16_t>(Index)); }
void frmMain::btnResetAlarmhistory_Click() { resetAlarmHistory(); }
void frmMain::cmdTools_ClearDataLogger_Click() { fnClearDataLogger(); }
