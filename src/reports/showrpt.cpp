/*
 * Keeps the report document as a function-local list of lines, along with the report window's
 * state flags, and reaches the window only through the hook table. A registered state reset zeroes
 * the flags and empties the document. ShowReport takes effect once, until CloseReport clears the
 * shown flag.
 */
#include "reports/showrpt.h"

#include "platform/reset.h"

int gReportKind = 0;
bool gReportShown = false;
bool gReportBuildPending = false;
bool gReportComplete = false;

namespace {
std::vector<std::string>& lines() {
    static std::vector<std::string> l;
    return l;
}
const bool registered = plat::registerStateReset([] {
    gReportKind = 0;
    gReportShown = false;
    gReportBuildPending = false;
    gReportComplete = false;
    lines().clear();
});
} // namespace

namespace rpt {
ReportHooks& reportHooks() {
    static ReportHooks h;
    return h;
}
} // namespace rpt

const std::vector<std::string>& reportLines() { return lines(); }

void ClearReport() {
    lines().clear();
    if (rpt::reportHooks().cleared) rpt::reportHooks().cleared();
}

void AppendReportLine(const std::string& line) {
    lines().push_back(line);
    if (rpt::reportHooks().lineAdded) rpt::reportHooks().lineAdded(line);
}

void ShowReport() {
    // A second call while the log is shown does nothing, so the document is not cleared a second
    // time.
    if (gReportShown) return;
    gReportKind = 0;
    gReportBuildPending = false;
    gReportComplete = true;
    ClearReport();
    if (rpt::reportHooks().showLog) rpt::reportHooks().showLog();
    gReportShown = true;
}

void CloseReport() {
    if (rpt::reportHooks().closeLog) rpt::reportHooks().closeLog();
    gReportShown = false;
}
