#pragma once
// The system side of the item map: time clock, administrative data, system
// parameters (function keys, access codes, date and time, batch items),
// display, display list, units and indicators. Each Upload routine is the
// group's reader (every read's result lands in gReadResult), each Download
// routine its writer. The tables are in map_system.cpp.
#include <string>
#include <vector>

#include "transfer/item_map.h"

void UploadTimeClock();
void UploadAdmin();
void UploadSystemParams();
void UploadDisplay();
void UploadDisplayList();
void UploadIndicators();
void UploadUnits();
void DownloadTimeClock();
void DownloadIndicators();
void DownloadUnits();
void DownloadSystemParams();
void DownloadDisplay();
void DownloadAdmin();
void DownloadDisplayList();

namespace xfer {

// What the download window shows for setting the instrument's clock: the two
// check boxes and the date and time fields (chkDate, chkTime, mskDate(0..2),
// mskTime(0..1)). The window keeps it current; DownloadSystemParams takes what
// it holds when it reaches the date and time rows.
struct DownloadClockFields {
    bool setDate = false;
    bool setTime = false;
    std::string month, day, year;  // "03", "15", "2024"
    std::string hour, minute;      // "09", "30"
};
DownloadClockFields& downloadClockFields();

// The items the download driver writes itself before the group writers: the
// instrument type and flow equation ("v03,00", "v03,01"), and the clearing of
// the display list ("v07,02" = "0") on models 2 and 4.
void downloadKeyItems();
void downloadClearDisplayList();

// The tables, for tests and for the drivers' progress counts.
const std::vector<Row>& timeClockRows();
const std::vector<Row>& adminRows();
const std::vector<Row>& systemParamRows();
const std::vector<Row>& displayRows();
const std::vector<Row>& displayListRows();
const std::vector<Row>& unitRows();
const std::vector<Row>& indicatorRows();

// "h" & the value item without its first letter: the item's descriptor text.
std::string descriptorItem(const std::string& valueItem);

} // namespace xfer
