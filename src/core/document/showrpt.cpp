/*
 * Keeps the report document as a list of lines, plus the flags that track the report window, in
 * one state object that a registered reset returns to its start values. Edits to the document go
 * out as ReportWindow signals for whichever window is connected. A table indexed by kind holds the
 * report builders.
 */
#include "document/showrpt.h"

#include <QCoreApplication>
#include <array>

#include "platform/reset.h"

namespace {
// Grouping the fields lets the reset at the end of this block restore them all with one
// assignment.
struct ReportState {  // this module's globals, at their start values
    int reportKind = 0;
    bool reportShown = false;
    bool reportBuildPending = false;
    bool reportComplete = false;
    std::vector<std::string> lines;  // the document
};
ReportState state;
} // namespace
// The references stay bound to the same storage after a reset, because `state = {}` assigns new
// values and keeps the object.
int& gReportKind = state.reportKind;
bool& gReportShown = state.reportShown;
bool& gReportBuildPending = state.reportBuildPending;
bool& gReportComplete = state.reportComplete;

namespace {
std::vector<std::string>& lines() { return state.lines; }
// Entry 0 is unused, so kinds 1..3 index directly. The table sits outside `state`, so a reset
// keeps the registered builders.
std::array<rpt::ReportBuilder, 4>& builders() {
    static std::array<rpt::ReportBuilder, 4> b{};
    return b;
}
const bool registered = plat::registerStateReset([] { state = {}; });
} // namespace

namespace rpt {
namespace {
ReadErrorSink gReadErrorSink = nullptr;
} // namespace

void setReadErrorSink(ReadErrorSink sink) { gReadErrorSink = sink; }
void reportReadError(const std::string& line) {
    if (gReadErrorSink) gReadErrorSink(line);
}

ReportWindow& reportWindow() {
    // Never destroyed: windows may still disconnect from it while the program ends.
    static auto* window = new ReportWindow;
    return *window;
}

ReportBuilder reportBuilder(int kind) {
    // Kind 0 (the log) and any kind outside 1..3 give nullptr without touching the table.
    if (kind < 1 || kind > 3) return nullptr;
    return builders()[static_cast<size_t>(kind)];
}

void setReportBuilder(int kind, ReportBuilder builder) {
    if (kind >= 1 && kind <= 3) builders()[static_cast<size_t>(kind)] = builder;
}

void setReportWindowEnabled(bool enabled) {
    emit reportWindow().enabledChanged(enabled);
}

void letWindowMessagesRun() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}
} // namespace rpt

const std::vector<std::string>& reportLines() { return lines(); }

std::string reportText() {
    size_t size = 0;
    // Two bytes per line for CR LF: lines "ab" and "c" reserve 3 + 2 = 5 bytes.
    for (const auto& l : lines()) size += l.size() + 2;
    std::string text;
    text.reserve(size);
    for (const auto& l : lines()) {
        text += l;
        text += "\r\n";
    }
    return text;
}

void ClearReport() {
    lines().clear();
    emit rpt::reportWindow().cleared();
}

void AppendReportLine(const std::string& line) {
    lines().push_back(line);
    emit rpt::reportWindow().lineAdded(line);
}

void ShowReport() {
    if (gReportShown) return;
    const rpt::ReportWindow& window = rpt::reportWindow();
    if (window.hasLogOpener()) {
        // The window clears the document as it loads, and sets the kind.
        if (!window.openLog()) return;
    } else {
        gReportKind = kReportLog;
        ClearReport();
    }
    gReportBuildPending = false;
    gReportComplete = true;
    gReportShown = true;
}

void CloseReport() {
    emit rpt::reportWindow().closeRequested();
    gReportShown = false;
    rpt::letWindowMessagesRun();
}
