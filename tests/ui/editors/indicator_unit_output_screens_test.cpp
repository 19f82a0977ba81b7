// FLOWSETUP_SHOTS=<folder> grabs the indicators (every page), units and pulse
// output dialogs of every model (and the ZR1LE variant) as PNG files to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>

#include "editors/dialog_screens.h"
#include "editors/system/frmSetup_Indicators.h"
#include "editors/system/frmSetup_OutputPulse.h"
#include "editors/system/frmSetup_SystemUnits.h"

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
    }
}

} // namespace
