/*
 * Converts between the setup record's stored text and what dialog controls show: plain and ranged
 * numbers, codes, check boxes and times. Every reader parses with fnVal, so only the leading
 * number of a text counts, and each one screens out non-finite results before converting.
 * storedNumberText builds on holdsNumber and fieldNumberText. For a bounded tag it then runs the
 * field's own range check on a scratch FieldState and reads back the text and colour that check
 * leaves.
 */
#include "kit/stored_forms.h"

#include <cfloat>
#include <charconv>
#include <cmath>

#include "platform/text.h"
#include "setup/field_input.h"

std::string fieldNumberText(double value) {
    // NaN and infinities become "0", and so does zero; -0.0 is caught here too, which keeps
    // to_chars from writing "-0".
    if (!std::isfinite(value) || value == 0) return "0";
    // 400 characters hold every finite double in fixed form: the largest has 309 digits, and the
    // smallest has over 300 zeros after the point. Should a result not fit, the error check below
    // gives "0".
    char buf[400];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so 25.50 becomes "25.5".
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (r.ec != std::errc()) return "0";
    return std::string(buf, r.ptr);
}

std::string fieldNumberText(const std::string& stored) { return fieldNumberText(fnVal(stored)); }

bool holdsNumber(const std::string& text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return false;
    // Example: "  -.5" passes (blanks, sign, point, then the digit 5). "-", "." and "+-3" fail
    // because no digit stands where one is needed.
    if (text[i] == '+' || text[i] == '-') ++i;
    if (i < text.size() && text[i] == '.') ++i;
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

StoredNumber storedNumberText(const std::string& stored, const std::string& tag, const std::string& fallback) {
    // A blank is the setup's way of leaving a number unset: it shows 0 as it
    // always has, whatever the range (the field's leave step bounds it).
    if (fnTrim(stored).empty()) return {"0", false};
    const double v = fnVal(stored);
    // fnVal gives the largest finite value for a number too large to hold.
    const bool finite = std::isfinite(v) && std::fabs(v) < DBL_MAX;
    // Any '[' in the tag counts as a sign that the field has bounds for fnCheckRange to enforce.
    const bool bounded = tag.find('[') != std::string::npos;
    StoredNumber out;
    if (!holdsNumber(stored)) {
        out = {fallback, true};
    } else if (!finite && !bounded) {
        out = {fallback, true};
    } else {
        // A non-finite value in a bounded field is written as "1e999" or "-1e999" so that the
        // range check below moves it to the matching bound.
        out.text = finite ? fieldNumberText(v) : (v < 0 ? "-1e999" : "1e999");
        out.replaced = !finite;
    }
    if (!bounded) return out;
    FieldState box;
    box.text = out.text;
    box.tag = tag;
    // A scratch FieldState runs the field's own range check. If the box is yellow afterwards, the
    // check had to change the value.
    fnCheckRange(box, 1);
    return {box.text, out.replaced || box.backColor == kFieldYellow};
}

std::string blankNumberText(long value) { return value >= 0 ? " " + fnStr(value) : fnStr(value); }

int storedIndex(const std::string& stored, int count, int fallback) {
    bool overflow = false;
    const double v = fnVal(stored);
    if (!std::isfinite(v)) return fallback;
    // fnCInt rounds to 16 bits and flags overflow. With count 3, "2.5" gives 2, "3" gives the
    // fallback, and "70000" overflows and also gives the fallback.
    const int16_t code = fnCInt(v, &overflow);
    return !overflow && code >= 0 && code < count ? code : fallback;
}

bool storedTicked(const std::string& stored) {
    const double v = fnVal(stored);
    return std::isfinite(v) && v != 0;
}

std::string tickedText(bool ticked) { return ticked ? "1" : "0"; }

std::string timeBoxText(const std::string& stored) {
    const double v = fnVal(fnStripColons(stored));
    // Below 1e15 the rounded magnitude fits a long long exactly; at or above it, or for a
    // non-number, the time shows as zero. A negative sign is dropped.
    std::string digits = std::isfinite(v) && std::fabs(v) < 1e15
                             ? std::to_string(static_cast<long long>(std::fabs(std::nearbyint(v))))
                             : "0";
    // Example: "0130" reads as 130, pads to "000130" and splits into "00:01:30". For a seven-digit
    // value, only its first six digits are kept.
    if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
    return digits.substr(0, 2) + ":" + digits.substr(2, 2) + ":" + digits.substr(4, 2);
}
