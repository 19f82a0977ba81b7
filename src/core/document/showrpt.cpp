#include "document/showrpt.h"

#include <QCoreApplication>
#include <array>

#include "platform/reset.h"

namespace {
struct ReportState {  // this module's globals, at their start values
    int reportKind = 0;
    bool reportShown = false;
    bool reportBuildPending = false;
    bool reportComplete = false;
    std::vector<std::string> lines;  // the document
};
ReportState state;
} // namespace
int& gReportKind = state.reportKind;
bool& gReportShown = state.reportShown;
bool& gReportBuildPending = state.reportBuildPending;
bool& gReportComplete = state.reportComplete;

namespace {
std::vector<std::string>& lines() { return state.lines; }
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

ReportHooks& reportHooks() {
    static ReportHooks h;
    return h;
}

ReportBuilder reportBuilder(int kind) {
    if (kind < 1 || kind > 3) return nullptr;
    return builders()[static_cast<size_t>(kind)];
}

void setReportBuilder(int kind, ReportBuilder builder) {
    if (kind >= 1 && kind <= 3) builders()[static_cast<size_t>(kind)] = builder;
}

void setReportWindowEnabled(bool enabled) {
    if (reportHooks().setEnabled) reportHooks().setEnabled(enabled);
}

void letWindowMessagesRun() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}
} // namespace rpt

const std::vector<std::string>& reportLines() { return lines(); }

std::string reportText() {
    size_t size = 0;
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
    if (rpt::reportHooks().cleared) rpt::reportHooks().cleared();
}

void AppendReportLine(const std::string& line) {
    lines().push_back(line);
    if (rpt::reportHooks().lineAdded) rpt::reportHooks().lineAdded(line);
}

void ShowReport() {
    if (gReportShown) return;
    auto& hooks = rpt::reportHooks();
    if (hooks.showLog) {
        // The window clears the document as it loads, and sets the kind.
        if (!hooks.showLog()) return;
    } else {
        gReportKind = kReportLog;
        ClearReport();
    }
    gReportBuildPending = false;
    gReportComplete = true;
    gReportShown = true;
}

void CloseReport() {
    if (rpt::reportHooks().closeLog) rpt::reportHooks().closeLog();
    gReportShown = false;
    rpt::letWindowMessagesRun();
}
