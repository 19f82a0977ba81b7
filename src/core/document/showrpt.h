#pragma once
// The report window's text interface. Reports, the test script, the link's
// trace and the transfer logs all write their lines here; the report window
// (frmShowRpt) shows the document, prints it and saves it. The document is
// kept as a list of lines, because Print and Save As need the lines exactly as
// written (a text widget gives back LF, not CR LF).
//
// The window is used two ways: as the message log (kind 0, modeless, opened
// by ShowReport while transfers run) and as the report window (kinds 1..3,
// modal, opened by the main window's report commands).
//
// The logic never creates a window: ShowReport and CloseReport reach the
// window through rpt::reportWindow(), which the window layer connects to. The report builders are found
// through a small table, so this module needs none of them to build.
#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "platform/answerer.h"

// What the report window shows.
enum ReportKind : int {
    kReportLog = 0,
    kReportMaintenance = 1,
    kReportSetup = 2,
    kReportScript = 3,
};

// What the report window shows: 0 message log, 1 maintenance report,
// 2 system setup report, 3 test script.
extern int& gReportKind;
// True while the message log is shown. The link's trace and the transfer logs
// append their lines only while it is set.
extern bool& gReportShown;
// Set by the window's Load, cleared once the header block and the report
// have been written.
extern bool& gReportBuildPending;
// Cleared by a builder when a live read fails or the build stops early.
extern bool& gReportComplete;

// Empties the document.
void ClearReport();
// Closes the window (log or report) and lets pending window messages run once.
void CloseReport();
// Opens the message log when it is not shown yet. Does nothing while the log
// is shown, and nothing while the window is open as a report (a log started
// then would take the report over).
void ShowReport();
// Appends one line to the document (and to the window when it is open).
void AppendReportLine(const std::string& line);

// The document as written so far, one entry per AppendReportLine.
const std::vector<std::string>& reportLines();

// The document as one text: every line followed by CR LF.
std::string reportText();

namespace rpt {

// What the report window hears of the document. The window layer connects
// with the window as context, so a closed window hears nothing.
class ReportWindow : public QObject {
    Q_OBJECT
public:
    // Opens the message log window; false (and nothing opened) while the
    // window is open as a report. One answerer, the window layer's; without
    // one the document alone becomes the log (see ShowReport).
    void setLogOpener(QObject* context, std::function<bool()> open) { logOpener_.set(context, std::move(open)); }
    bool hasLogOpener() const { return static_cast<bool>(logOpener_); }
    bool openLog() const { return logOpener_.ask(false); }

signals:
    // The window is to close, whatever it shows.
    void closeRequested();
    // After every appended line, so an open window can follow.
    void lineAdded(const std::string& line);
    void cleared();
    // The open window disabled (false) or enabled again while a builder runs.
    void enabledChanged(bool enabled);

private:
    plat::Answerer<bool()> logOpener_;
};
ReportWindow& reportWindow();

// Builds the document of one report kind (1..3) with AppendReportLine. A
// builder sets gReportComplete true when it starts and false when it fails.
using ReportBuilder = void (*)();
// The builder the window runs for a kind; nullptr when none is registered.
ReportBuilder reportBuilder(int kind);
// Registers (or, with nullptr, removes) the builder of a kind. Registration
// happens in code that is linked for sure (the command that opens the report):
// a static initializer in a library object would be dropped by the linker.
void setReportBuilder(int kind, ReportBuilder builder);

// For builders: the open window disabled (false) or enabled again (true).
void setReportWindowEnabled(bool enabled);
// For builders: lets pending window messages run once.
void letWindowMessagesRun();

// A read the link makes outside the transfer engine (the version probe) reports
// its error line here; the transfer layer routes it into the view of the running
// transfer or report. Without a route the line goes nowhere.
using ReadErrorSink = void (*)(const std::string& line);
void setReadErrorSink(ReadErrorSink sink);
void reportReadError(const std::string& line);

} // namespace rpt
