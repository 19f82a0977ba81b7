#pragma once
// The block of lines every report and the test script start with: which
// setup, which program, and when.
#include <QDateTime>
#include <string>
#include <vector>

// The header lines of a report kind (1..3) at the given moment. The test script
// (kind 3) writes them as comments and never says the setup is unsaved.
std::vector<std::string> reportHeaderLines(int kind, const QDateTime& now);

// The date line's text: weekday and month in full, day without a leading zero.
std::string reportDateText(const QDate& date);
// The time line's text: "hh:mm:ss" on the 24-hour clock setting (gClockType 0),
// otherwise the regional time with seconds and without a time zone.
std::string reportTimeText(const QTime& time);
