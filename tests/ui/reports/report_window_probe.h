#pragma once
// Driving the report window in a test: wait for a modally shown window to
// finish its report, print it to a PDF, and read the PDF back as text.
#include <gtest/gtest.h>

#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <initializer_list>

#include "main/frmMain.h"
#include "reports/frmShowRpt.h"
#include "document/showrpt.h"

// Runs `open`, which shows the report window modally; once the report is
// built, `atWindow` runs on it and the window is closed.
inline void whileOpen(const std::function<void()>& open, const std::function<void(frmShowRpt&)>& atWindow) {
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

// What `program` writes to its standard output; empty when it does not finish.
inline QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The program's printer prints A4 pages into the PDF file `pdf`.
inline void printToPdf(const QString& pdf) {
    QPrinter& printer = frmMain::printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
}

// In the text of a printout, the value after each label starts in the same column.
inline void expectValuesInOneColumn(const QString& text, std::initializer_list<const char*> labels) {
    int column = -1;
    for (const QString label : labels) {
        const int at = text.indexOf(label);
        ASSERT_NE(at, -1) << label.toStdString();
        const int lineStart = text.lastIndexOf('\n', at) + 1;
        int value = at + static_cast<int>(label.size());
        while (value < text.size() && text[value] == ' ') ++value;
        if (column == -1) column = value - lineStart;
        EXPECT_EQ(value - lineStart, column) << label.toStdString();
    }
}
