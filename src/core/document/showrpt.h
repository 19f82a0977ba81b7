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
// window through hooks the window layer fills. The report builders are found
// through a small table, so this module needs none of them to build.
#include <functional>
#include <string>
#include <vector>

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

// Filled by the window layer. Unset hooks do nothing.
struct ReportHooks {
    // Opens the message log window; returns false (and opens nothing) while
    // the window is open as a report.
    std::function<bool()> showLog;
    // Closes the window, whatever it shows.
    std::function<void()> closeLog;
    // Called after every appended line, so an open window can follow.
    std::function<void(const std::string&)> lineAdded;
    std::function<void()> cleared;
    // Enables or disables the open window while a builder runs.
    std::function<void(bool)> setEnabled;
};
ReportHooks& reportHooks();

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
