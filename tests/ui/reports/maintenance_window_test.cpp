// The maintenance report in its window: opened by Maintainence and its menu
// entry, read from the instrument simulator or over a modem call, printed to
// a PDF; no upload window and no message log come up for a report.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>

#include "link/link.h"
#include "link/modem.h"
#include "main/frmMain.h"
#include "platform/reset.h"
#include "report_window_probe.h"
#include "reports/frmShowRpt.h"
#include "reports/maintenance_report.h"
#include "reports/setup_report.h"
#include "document/showrpt.h"
#include "setup/flags.h"
#include "setup/state.h"
#include "support/fake_ui.h"
#include "support/instrument_sim.h"
#include "support/modem_emulator.h"
#include "support/sim_link.h"
#include "support/skip_clock.h"

namespace {

bool startsWith(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }

// A window an upload would have brought up: the upload window or the message log.
bool transferWindowOrLogShown() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("frmUpload")) return true;
        if (w->isVisible() && w->windowTitle() == QLatin1String("Message Log")) return true;
    }
    return gReportShown;
}

class MaintenanceWindow : public ::testing::Test {
protected:
    void TearDown() override {
        rpt::setReportBuilder(kReportMaintenance, nullptr);
        rpt::setReportBuilder(kReportSetup, nullptr);
        plat::resetAllState();
    }
};

// Maintainence and its menu entry open report kind 1 and read the instrument;
// in supervisor mode with no preset model (when an upload would show its log)
// neither report brings up an upload window or the message log.
TEST_F(MaintenanceWindow, ButtonAndMenuReadTheInstrumentAndOpenNothingElse) {
    SimLink link(Wire::Serial, 2, 1);
    ASSERT_TRUE(link.ready);
    SkipClock clock(link.sim);
    FakeUi ui;
    frmMain main;
    gModelName = "FlowComputer - 2";
    gSupervisorMode = -1;
    gOemModel = -1;
    main.mnuPrintReport->setEnabled(true);  // as choosing a model does
    for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(how);
        std::string caption, text;
        bool otherWindow = true;
        ui.boxes.clear();
        whileOpen(
            [&] {
                if (how == 0) main.cmdPrn_Maintainence_Click();
                else if (how == 1) main.mnuPrintReport->trigger();
                else main.cmdPrn_Details_Click();
            },
            [&](frmShowRpt& w) {
                caption = w.windowTitle().toStdString();
                w.flushLines();
                text = w.fpmReport->toPlainText().toStdString();
                otherWindow = transferWindowOrLogShown();
            });
        EXPECT_FALSE(otherWindow);
        EXPECT_FALSE(transferWindowOrLogShown());
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_TRUE(startsWith(ui.boxes[0].text, "The report has been generated.")) << ui.boxes[0].text;
        if (how < 2) {
            EXPECT_EQ(gReportKind, kReportMaintenance);
            EXPECT_EQ(caption, "FlowComputer - 2 Maintenance report");
            EXPECT_NE(text.find("\nMAINTENANCE REPORT\n"), std::string::npos);
            EXPECT_NE(text.find("Order Code:               ORD-42"), std::string::npos);
        } else {
            EXPECT_EQ(gReportKind, kReportSetup);
            EXPECT_NE(text.find("Audit Trail-CFG          12"), std::string::npos);
        }
    }
}

// A silent instrument: the message, the window's text replaced by it, and the
// closing message of a maintenance report that could not be generated.
TEST_F(MaintenanceWindow, SilentInstrument) {
    SimLink link(Wire::Tcp, 1, 1);
    ASSERT_TRUE(link.ready);
    SkipClock clock(link.sim);
    FakeUi ui;
    link.sim.changeFaults([](sim::Faults& f) { f.silent = true; });
    std::string text;
    whileOpen([&] { OpenReportWindow(kReportMaintenance, BuildMaintenanceReport); },
              [&](frmShowRpt& w) {
                  w.flushLines();
                  text = w.fpmReport->toPlainText().toStdString();
              });
    EXPECT_EQ(text,
              "Could not establish communication with the device id 'd01'\n\n"
              "The device must be connected before this report can be printed.\n"
              "If the device is connected, please check the COM port settings and device id.");
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].title, "Cannot print report.");
    EXPECT_EQ(ui.boxes[1].text, "The report could not be generated.");
    EXPECT_EQ(fnNetStateText(), "Closed");
}

// Over the PC's modem: the question, Yes and a call that reaches the
// instrument; No (no call: the report cannot reach it); Cancel (no report).
TEST_F(MaintenanceWindow, ModemCall) {
    struct Case {
        const char* name;
        int answer;
        bool dialled;
        const char* closing;  // nullptr: no build, no closing message
    } cases[] = {
        {"Yes", vbYes, true, "The report has been generated."},
        {"No", vbNo, false, "The report could not be generated."},
        {"Cancel", vbCancel, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeUi ui;
        ModemRig rig;
        sim::InstrumentSim instrument{1, 1};
        rig.modem.attachInstrument([&](const std::string& bytes) { rig.modem.fromInstrument(instrument.process(bytes)); });
        gModelNumber = 1;
        SetFlagTo(FLAG_FAMILY_ZR1, 1);
        gSetup.gCommDeviceID = "1";
        rig.setAddress("5551234");
        rig.modem.setDialOutcome(ModemEmulator::Outcome::Connect, 3000);
        rpt::setReportBuilder(kReportMaintenance, BuildMaintenanceReport);
        ui.answers = {c.answer};
        gReportKind = kReportMaintenance;
        {
            frmShowRpt w;
            w.show();
            QApplication::processEvents();
        }
        ASSERT_FALSE(ui.boxes.empty());
        EXPECT_EQ(ui.boxes[0].text, "Call instrument to obtain maintenance information?");
        EXPECT_EQ(!rig.modem.dialled().empty(), c.dialled);
        bool read = false;
        for (const auto& l : reportLines()) read = read || l == "Order Code:               ORD-42";
        EXPECT_EQ(read, c.dialled);
        if (c.closing) {
            EXPECT_TRUE(startsWith(ui.boxes.back().text, c.closing)) << ui.boxes.back().text;
        } else {
            EXPECT_EQ(ui.boxes.size(), 1u);
        }
        if (std::string(c.name) == "No") { EXPECT_EQ(ui.boxes[1].title, "Cannot print report."); }
    }
}

// Printed to a PDF: the values of the identity rows stand in one column.
// FLOWSETUP_KEEP_PDF=<file> keeps the printout to look at.
TEST_F(MaintenanceWindow, PrintedReportKeepsItsColumns) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed (scripts/install-deps installs it)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SimLink link(Wire::Serial, 1, 1);
    ASSERT_TRUE(link.ready);
    SkipClock clock(link.sim);
    FakeUi ui;
    gModelName = "ZR1";
    link.sim.setItem("v20,07", "18");
    const QString pdf = dir.path() + "/maintenance.pdf";
    printToPdf(pdf);
    rpt::setReportBuilder(kReportMaintenance, BuildMaintenanceReport);
    gReportKind = kReportMaintenance;
    {
        frmShowRpt w;
        w.show();
        QApplication::processEvents();
        ASSERT_FALSE(gReportBuildPending);
        if (const char* shot = std::getenv("FLOWSETUP_SHOT")) w.grab().save(QString::fromLocal8Bit(shot));
        w.cmdPrint_Click();
    }
    frmMain::printer().setOutputFileName(QString());
    if (const char* keep = std::getenv("FLOWSETUP_KEEP_PDF")) QFile::copy(pdf, QString::fromLocal8Bit(keep));

    const QString text = run("pdftotext", {"-layout", pdf, "-"});
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.contains("MAINTENANCE REPORT"));
    EXPECT_TRUE(text.contains("Alarm - Temp Alarm Low"));
    expectValuesInOneColumn(text, {"Order Code:", "Serial Number:", "Serial Number Sensor:", "Software Version:",
                                   "Configuration:", "Calibration:"});
}

} // namespace
