/*
 * Builds the block of lines that opens every report: where the setup came from, which model and
 * program, whether it is unsaved, and the current date and time. The date always uses the system
 * locale's names in a fixed pattern. The time follows the setup's clock type: a fixed 24-hour
 * pattern, or the locale's long format with its zone fields removed. For kind 3 every line gets
 * "// " in front once all lines are collected.
 */
#include "reports/report_header.h"

#include <QLocale>

#include "platform/text.h"
#include "setup/program_state.h"
#include "setup/setup_record.h"
#include "setup/state.h"

namespace {

// The regional long time format without its time zone ("t") fields: the
// header names the wall-clock time of the PC.
QString timeFormatWithoutZone() {
    const QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (QChar c : format) {
        // The quote toggles before the 't' test, so quote marks themselves are kept and any 't'
        // inside quoted literal text passes through unchanged.
        if (c == '\'') quoted = !quoted;
        if (!quoted && c == 't') continue;
        out += c;
    }
    // Trimming drops the space that stood before a removed zone field, e.g. "h:mm:ss AP t" becomes
    // "h:mm:ss AP".
    return out.trimmed();
}

} // namespace

std::string reportDateText(const QDate& date) {
    return fromQ(QLocale::system().toString(date, QStringLiteral("dddd, MMMM d, yyyy")));
}

std::string reportTimeText(const QTime& time) {
    // Any clock type other than 0 takes the regional format.
    if (fnVal(gSetup.gClockType) == 0) return fromQ(time.toString(QStringLiteral("hh:mm:ss")));
    return fromQ(QLocale::system().toString(time, timeFormatWithoutZone()));
}

std::vector<std::string> reportHeaderLines(int kind, const QDateTime& now) {
    std::vector<std::string> raw;
    raw.push_back("Setup disk information");
    raw.push_back("----------------------");
    if (gModelNumber == 4) raw.push_back("Tavrick + Molvey, QUORDEX RQV 9K1");
    else if (gModelNumber == 2) raw.push_back(gOemCompanyName + ", " + fnSubstModelName("<<ModelName>>"));
    else raw.push_back("Flow Computer");
    raw.push_back("Setup software version " + gOemPartVer);
    if (gBuiltInTemplate) raw.push_back("Template : " + gTemplateDescription);
    else raw.push_back("File     : " + gTemplateFile);
    // Kind 3 never reaches fnSetupChanged, so the test script never carries this line.
    if ((kind == 1 || kind == 2) && fnSetupChanged()) raw.push_back("         : * Modified but not saved to disk");
    raw.push_back(reportDateText(now.date()));
    raw.push_back(reportTimeText(now.time()));
    const std::string prefix = kind == 3 ? "// " : "";
    for (auto& line : raw) line = prefix + line;
    return raw;
}
