#pragma once
// What only the connected instrument knows, read into the report window: the
// maintenance report (identity, audit-trail counters, error and alarm history)
// and the live Version & Audit block that opens the system setup report of
// models 2 and 4. Both read through the item protocol with ReportDeviceId
// (reports/setup_report.h) and write through AppendReportLine.
//
// Reads made for a report never touch the upload window or its view: their
// progress and error lines go to liveReadView(), which belongs to the reports.
#include <string>

#include "transfer/transfer_view.h"

// One read of `item` with ReportDeviceId: the reply, or "*ERR*" when the read failed.
void ReadReportItem(const std::string& item, std::string& value);

// The maintenance report after the report window's header block (report kind 1).
// With the network link selected the connection is closed afterwards, whatever happened.
void BuildMaintenanceReport();

// The title and live block of the models-2-and-4 system setup report. Leaves
// the network connection open: the setup report closes it at its end.
void WriteVersionAuditBlock();

namespace rpt {

// Progress, status and error lines of the reports' repeated reads.
xfer::TransferView& liveReadView();

// The instrument's date "ddmmyyyy" as "dd mm yyyy", and its time "hhmm..." as
// "hh:mm"; a shorter text is cut the same way as far as it goes.
std::string reportDateForm(const std::string& reply);
std::string reportTimeForm(const std::string& reply);

} // namespace rpt
