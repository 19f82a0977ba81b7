// The system setup report in its window: opened by Print Setup and its menu
// entry, saved as text, printed to a PDF.
#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "reports/golden_files.h"
#include "main/frmMain.h"
#include "reports/frmShowRpt.h"
#include "setup/flags.h"
#include "report_window_probe.h"
#include "reports/setup_report_fixture.h"

namespace {

class SetupReportWindow : public SetupReportTest {
protected:
    void TearDown() override { rpt::setReportBuilder(kReportSetup, nullptr); }
    QTemporaryDir dir;
};

// Print Setup and the menu entry open the window for report kind 2, which
// builds the setup report under its header; Save As gives the report's bytes
// and one CR LF more.
TEST_F(SetupReportWindow, PrintSetupShowsAndSavesTheReport) {
    ASSERT_TRUE(dir.isValid());
    frmMain main;
    loadStandard(2);
    const std::string golden = readBytes(std::string(FLOWSETUP_SOURCE_DIR) + "/tests/core/reports/golden/setup_report.ZR2.txt");
    ASSERT_FALSE(golden.empty());
    const std::string path = (dir.path() + "/setup.TXT").toStdString();

    for (const bool fromMenu : {false, true}) {
        std::string caption;
        ui.boxes.clear();
        whileOpen([&] { fromMenu ? main.mnuPrintSetup->trigger() : main.cmdPrn_Details_Click(); },
                  [&](frmShowRpt& w) {
                      caption = w.windowTitle().toStdString();
                      w.askSaveAsName = [&](QFileDialog*) { return QString::fromStdString(path); };
                      w.cmdSaveAs_Click();
                  });
        EXPECT_EQ(gReportKind, kReportSetup);
        EXPECT_EQ(caption, gModelName + " system setup report");
        const std::string saved = readBytes(path);
        EXPECT_EQ(saved.rfind("Setup disk information\r\n", 0), 0u) << fromMenu;
        ASSERT_GE(saved.size(), golden.size() + 2);
        EXPECT_EQ(saved.substr(saved.size() - golden.size() - 2), golden + "\r\n") << fromMenu;
        // No instrument: the live block says so, and the report is the setup in memory.
        ASSERT_EQ(ui.boxes.size(), 3u);  // and Save As's own
        EXPECT_EQ(ui.boxes[0].title, "Cannot find device");
        EXPECT_EQ(ui.boxes[1].text.rfind("This report does not include data loaded from the unit.", 0), 0u)
            << ui.boxes[1].text;
    }
}

// Printed to a PDF, the values stand in one column and the degree sign
// survives. FLOWSETUP_KEEP_PDF=<file> keeps the printout to look at.
TEST_F(SetupReportWindow, PrintedReportKeepsItsColumns) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed (scripts/install-deps installs it)";
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.path() + "/setup.pdf";
    printToPdf(pdf);
    loadStandard(3);
    rpt::setReportBuilder(kReportSetup, BuildSetupReport);
    gReportKind = kReportSetup;
    {
        frmShowRpt w;
        w.show();
        QApplication::processEvents();
        ASSERT_FALSE(gReportBuildPending);
        w.cmdPrint_Click();
    }
    frmMain::printer().setOutputFileName(QString());
    if (const char* keep = std::getenv("FLOWSETUP_KEEP_PDF")) QFile::copy(pdf, QString::fromLocal8Bit(keep));

    const QString text = run("pdftotext", {"-layout", pdf, "-"});
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.contains(QString::fromUtf8("H2O Density at 4\xC2\xB0" "C")));
    // Every labelled row of the administrative block starts its value in the same column.
    expectValuesInOneColumn(text, {"EEPROM Software Version", "Tag Number", "Order Code", "Operator Password", "Clock Type"});
}

} // namespace
