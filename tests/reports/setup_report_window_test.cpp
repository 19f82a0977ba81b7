// The system setup report in its window: opened by Print Setup and its menu
// entry, saved as text, printed to a PDF.
#include <QApplication>
#include <QFile>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "golden_files.h"
#include "main/frmMain.h"
#include "reports/frmShowRpt.h"
#include "setup/flags.h"
#include "setup_report_fixture.h"

namespace {

class SetupReportWindow : public SetupReportTest {
protected:
    void TearDown() override { rpt::setReportBuilder(kReportSetup, nullptr); }
    // Runs `open`, which shows the report window modally; once the report is
    // built, `atWindow` runs on it and the window is closed.
    void whileOpen(const std::function<void()>& open, const std::function<void(frmShowRpt&)>& atWindow) {
        bool seen = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            frmShowRpt* w = frmShowRpt::current();
            if (!w || gReportBuildPending || seen) return;
            seen = true;
            atWindow(*w);
            w->cmdClose_Click();
        });
        poll.start(5);
        open();
        poll.stop();
        EXPECT_TRUE(seen);
    }
    QTemporaryDir dir;
};

// Print Setup and the menu entry open the window for report kind 2, which
// builds the setup report under its header; Save As gives the report's bytes
// and one CR LF more.
TEST_F(SetupReportWindow, PrintSetupShowsAndSavesTheReport) {
    ASSERT_TRUE(dir.isValid());
    frmMain main;
    loadStandard(2);
    const std::string golden = readBytes(std::string(FLOWSETUP_SOURCE_DIR) + "/tests/reports/golden/setup_report.ZR2.txt");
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

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Printed to a PDF, the values stand in one column and the degree sign
// survives. FLOWSETUP_KEEP_PDF=<file> keeps the printout to look at.
TEST_F(SetupReportWindow, PrintedReportKeepsItsColumns) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed (scripts/install-deps installs it)";
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.path() + "/setup.pdf";
    QPrinter& printer = frmMain::printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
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
    printer.setOutputFileName(QString());
    if (const char* keep = std::getenv("FLOWSETUP_KEEP_PDF")) QFile::copy(pdf, QString::fromLocal8Bit(keep));

    const QString text = run("pdftotext", {"-layout", pdf, "-"});
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.contains(QString::fromUtf8("H2O Density at 4\xC2\xB0" "C")));
    // Every labelled row of the administrative block starts its value in the same column.
    int column = -1;
    for (const QString& label : {"EEPROM Software Version", "Tag Number", "Order Code", "Operator Password", "Clock Type"}) {
        const int at = text.indexOf(label);
        ASSERT_NE(at, -1) << label.toStdString();
        const int lineStart = text.lastIndexOf('\n', at) + 1;
        int value = at + static_cast<int>(label.size());
        while (value < text.size() && text[value] == ' ') ++value;
        if (column == -1) column = value - lineStart;
        EXPECT_EQ(value - lineStart, column) << label.toStdString();
    }
}

} // namespace
