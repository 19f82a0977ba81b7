// FLOWSETUP_SHOTS=<folder> grabs the indicators (every page), units, pulse
// output and relay dialogs of every model (and the ZR1LE variant) as PNG files
// to look at; the relay also not assigned and as a batcher's preset relay.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>

#include "editors/dialog_screens.h"
#include "editors/system/frmSetup_Indicators.h"
#include "editors/system/frmSetup_OutputPulse.h"
#include "editors/system/frmSetup_Relay.h"
#include "editors/system/frmSetup_SystemUnits.h"
#include "setup/check_setup.h"
#include "setup/program_state.h"
#include "setup/state.h"

namespace {

using IndicatorUnitOutputScreens = DialogScreensTest;

TEST_F(IndicatorUnitOutputScreens, ScreenshotsOnRequest) {
    struct Case {
        int model;
        const char* variant;
    } cases[] = {{1, ""}, {2, ""}, {3, ""}, {4, ""}, {5, ""}, {5, "TP-ZR1LE"}};
    for (const auto& c : cases) {
        startModel(c.model, c.variant);
        const QString tag = QString("m%1%2").arg(c.model).arg(QString(c.variant).remove("TP-"));
        {
            auto d = openDialog<frmSetup_Indicators>();
            for (int p = 0; p < frmSetup_Indicators::kPageCount; ++p) {
                if (!d->Tab1->isTabVisible(p)) continue;
                d->Tab1->setCurrentIndex(p);
                QApplication::processEvents();
                save(d.get(), QString("indicators_%1_p%2").arg(tag).arg(p));
            }
        }
        shoot<frmSetup_SystemUnits>("units_" + tag);
        shoot<frmSetup_OutputPulse>("pulse_" + tag);
        gChannelIndex = 0;
        shoot<frmSetup_Relay>("relay1_" + tag);
        if (c.model == 2 || c.model == 4) continue;
        gSetup.gRelay[0].Function = "20";  // "Not Assigned"
        shoot<frmSetup_Relay>("relay1_" + tag + "_notassigned");
        gSetup.gInstrument = "1";  // a batcher: the check makes relay 1 its preset relay
        CheckSetup();
        shoot<frmSetup_Relay>("relay1_" + tag + "_batcher");
    }
}

} // namespace
