#pragma once
// The report window's text interface. Reports, the test script, the link's
// trace and the transfer logs all write their lines here; the report window
// (frmShowRpt) shows the document, prints it and saves it. The document is
// kept as a list of lines, because Print and Save As need the lines exactly as
// written (a text widget gives back LF, not CR LF).
//
// The logic never creates a window: ShowReport and CloseReport reach the
// window through hooks the window layer fills.
#include <functional>
#include <string>
#include <vector>

// What the report window shows: 0 message log, 1 maintenance report,
// 2 system setup report, 3 test script.
extern int gReportKind;
// True while the message log is shown.
extern bool gReportShown;
// Set by the window's Load, cleared once the header block and the report
// have been written.
extern bool gReportBuildPending;
// Cleared by a builder when a live read fails or the build stops early.
extern bool gReportComplete;

void ClearReport();
void CloseReport();
void ShowReport();
void AppendReportLine(const std::string& line);

// The document as written so far, one entry per AppendReportLine.
const std::vector<std::string>& reportLines();

namespace rpt {
// Filled by the window layer: show the message log window, close it.
struct ReportHooks {
    std::function<void()> showLog;
    std::function<void()> closeLog;
    // Called after every appended line, so a shown window can follow.
    std::function<void(const std::string&)> lineAdded;
    std::function<void()> cleared;
};
ReportHooks& reportHooks();
} // namespace rpt
