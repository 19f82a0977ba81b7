#pragma once
// The system setup report: the whole setup in memory, section by section in
// the model family's order, one setting per line in fixed columns. It reads
// only the setup record, the feature flags and the choice lists, and writes
// every line through AppendReportLine (document/showrpt.h); the report window
// runs it for report kind 2 after its header block.
#include <string>

// The device id ("d" and two digits) of the report's live reads; made anew by
// every build.
extern std::string& ReportDeviceId;

// Writes the report. A value that cannot be formed prints "*ERR*" on its row
// and the report goes on; only an unexpected failure clears gReportComplete.
// With the network link selected the connection is closed afterwards, also
// after a failure.
void BuildSetupReport();
