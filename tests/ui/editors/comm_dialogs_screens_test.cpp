// FLOWSETUP_SHOTS=<folder> grabs the printing, serial usage, modem, network
// card and time clock dialogs of every model (and the GA318, V425 and ZR1LE
// variants' printing dialog) as PNG files to look at.
#include <gtest/gtest.h>

#include "editors/system/frmModemSetup.h"
#include "editors/system/frmSetupNetworkCard.h"
#include "editors/system/frmSetup_Comm.h"
#include "editors/system/frmSetup_Print.h"
#include "editors/system/frmTimeClock.h"
#include <QCheckBox>
#include "editors/dialog_screens.h"

namespace {

using CommDialogScreens = DialogScreensTest;

TEST_F(CommDialogScreens, ScreenshotsOnRequest) {
    struct Case {
        int model;
        const char* variant;
    } cases[] = {{1, ""}, {2, ""}, {3, ""}, {4, ""}, {5, ""}, {1, "TP-GA318"}, {1, "TP-ZR1v425"}, {5, "TP-ZR1LE"}};
    for (const auto& c : cases) {
        startModel(c.model, c.variant);
        const QString tag = QString("m%1%2").arg(c.model).arg(QString(c.variant).remove("TP-"));
        shoot<frmSetup_Print>("print_" + tag, [](frmSetup_Print& d) { hover(d.chkEnablePrintKey); });
        if (c.variant[0]) continue;
        shoot<frmSetup_Comm>("comm_" + tag);
        shoot<frmModemSetup>("modem_" + tag);
        shoot<frmSetupNetworkCard>("netcard_" + tag);
        shoot<frmTimeClock>("clock_" + tag);
    }
}

} // namespace
