// Printing a report to a PDF file: pages, fixed columns, TABs, long lines,
// and a printer that will not start.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "main/frmMain.h"
#include "platform/reset.h"
#include "reports/frmShowRpt.h"
#include "document/showrpt.h"
#include "report_window_probe.h"
#include "support/fake_ui.h"

namespace {

class ReportPrint : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("pdfinfo").isEmpty())
            GTEST_SKIP() << "poppler-utils is not installed (scripts/install-deps installs it)";
        plat::resetAllState();
        ASSERT_TRUE(dir.isValid());
        pdf = dir.path() + "/report.pdf";
        printToPdf(pdf);
        gReportKind = kReportScript;
        window = std::make_unique<frmShowRpt>();
        gReportComplete = true;
    }
    void TearDown() override {
        window.reset();
        frmMain::printer().setOutputFileName(QString());
        plat::resetAllState();
    }
    FakeUi ui;
    QTemporaryDir dir;
    QString pdf;
    std::unique_ptr<frmShowRpt> window;
};

TEST_F(ReportPrint, PagesAndStraightColumns) {
    const int rows = 150;
    for (int i = 1; i <= rows; ++i) {
        // A fixed-width first column, then a TAB after texts of every length.
        const std::string first = std::to_string(i);
        AppendReportLine(first + std::string(6 - first.size(), ' ') + "|" + std::string(static_cast<size_t>(1 + i % 7), 'w') +
                         "\tX" + std::to_string(i));
    }
    const std::string longLine(300, 'L');
    AppendReportLine(longLine);
    window->cmdPrint_Click();
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(ui.boxes.back().text, "The report has been sent to the print spooler.");
    ASSERT_TRUE(QFile::exists(pdf));
    // FLOWSETUP_KEEP_PDF=<file> keeps the printout to look at.
    if (const char* keep = std::getenv("FLOWSETUP_KEEP_PDF")) QFile::copy(pdf, QString::fromLocal8Bit(keep));

    const QString info = run("pdfinfo", {pdf});
    const QString text = run("pdftotext", {"-fixed", "6", pdf, "-"});
    QStringList pages = text.split('\f');
    while (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    ASSERT_GE(pages.size(), 2);
    EXPECT_NE(info.indexOf(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(pages.size()))), -1) << info.toStdString();

    // Every page but the last is full, and no row is lost or repeated.
    // pdftotext places each page on its own grid: columns are compared within a page.
    std::vector<int> perPage;
    int numbered = 0;
    QString longText;
    for (const QString& page : pages) {
        QStringList lines = page.split('\n');
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
        while (!lines.isEmpty() && lines.first().trimmed().isEmpty()) lines.removeFirst();
        perPage.push_back(static_cast<int>(lines.size()));
        int barColumn = -1, xColumn = -1;
        for (const QString& line : lines) {
            const int bar = line.indexOf('|');
            if (bar < 0) {
                longText += line.trimmed();
                continue;
            }
            ++numbered;
            EXPECT_EQ(line.left(bar).trimmed().toInt(), numbered);
            if (barColumn < 0) barColumn = bar, xColumn = line.indexOf('X');
            // The bar, and the TAB stop after one to seven letters, in one column each.
            EXPECT_EQ(bar, barColumn) << line.toStdString();
            EXPECT_EQ(line.indexOf('X'), xColumn) << line.toStdString();
            EXPECT_GT(xColumn - barColumn, 8);
        }
    }
    // Every page but the last is full, and no row is lost or repeated.
    for (size_t p = 1; p + 1 < perPage.size(); ++p) EXPECT_EQ(perPage[p], perPage[0]);
    EXPECT_LE(perPage.back(), perPage[0]);
    EXPECT_EQ(numbered, rows);
    // The long line goes on over the next lines, whole.
    EXPECT_EQ(longText.toStdString(), longLine);
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(ReportPrint, APrinterThatWillNotStartIsReported) {
    frmMain::printer().setOutputFileName(dir.path() + "/missing/report.pdf");
    AppendReportLine("x");
    window->cmdPrint_Click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text.rfind("Error printing the report.\r\n\r\n", 0), 0u) << ui.boxes[0].text;
    EXPECT_NE(ui.boxes[0].text.find("missing/report.pdf"), std::string::npos);
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(ReportPrint, AFailedPrintLeavesThePrinterFreeToBeChosenAgain) {
    // Either a file that cannot be written, or no printer at all (Qt then falls
    // back to a PDF file without a name).
    for (const bool badFile : {true, false}) {
        QPrinter& printer = frmMain::printer();
        if (badFile) {
            printer.setOutputFileName(dir.path() + "/missing/report.pdf");
        } else {
            printer.setOutputFileName(QString());  // no printer installed, no file chosen
        }
        ui.boxes.clear();
        AppendReportLine("x");
        window->cmdPrint_Click();
        ASSERT_EQ(ui.boxes.size(), 1u);
        if (!badFile) { EXPECT_NE(ui.boxes[0].text.find("Click 'Setup Printer'"), std::string::npos) << ui.boxes[0].text; }
        // The person picks a PDF file in the printer setup and prints again.
        EXPECT_NE(printer.printerState(), QPrinter::Active);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        ui.boxes.clear();
        window->cmdPrint_Click();
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, "The report has been sent to the print spooler.") << (badFile ? "bad file" : "no printer");
        EXPECT_TRUE(QFile::exists(pdf));
        QFile::remove(pdf);
    }
}
} // namespace
