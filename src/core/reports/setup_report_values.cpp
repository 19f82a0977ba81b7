/*
 * Turns stored setup texts into report text with the platform's conversions: numbers are parsed
 * and reformatted, and indexes are checked against choice lists. A value that cannot be formed is
 * carried as an empty Value, which row and unitText print as "*ERR*". indexOf accepts only a text
 * that is wholly one number before converting it, while zeroPrefixedIndexOf converts without that
 * check.
 */
#include "reports/setup_report_values.h"

#include <cctype>

#include "platform/text.h"

namespace rpt {

std::string numberForm(const std::string& text) { return fnFormat(fnVal(text), ""); }

std::string upperForm(const std::string& text) { return fnUCase(text); }

std::string trimmedForm(const std::string& text) { return fnTrim(text); }

// For example, " -1.5e3 " and "2D4" pass. "." fails because it has no digit, and "1e" fails
// because its exponent has no digits.
bool isNumberText(const std::string& text) {
    const std::string t = fnTrim(text);
    size_t i = 0;
    auto digits = [&] {
        const size_t from = i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
        return i - from;
    };
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t mantissa = digits();
    if (i < t.size() && t[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // A sign or point with no digit around it is not a number.
    if (mantissa == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == t.size();
}

std::optional<int16_t> indexOf(const std::string& text) {
    if (!isNumberText(text)) return std::nullopt;
    bool overflow = false;
    const int16_t n = fnCInt(fnVal(text), &overflow);
    if (overflow) return std::nullopt;
    return n;
}

int16_t zeroPrefixedIndexOf(const std::string& text) {
    bool overflow = false;
    // fnCInt signals overflow through its flag, and an overflowing text gives -1.
    const int16_t n = fnCInt(fnVal("0" + text), &overflow);
    return overflow ? int16_t(-1) : n;
}

Value entryAt(ChoiceList list, long index) {
    // A negative index or one at or past the list's size gives an empty value instead of reading
    // outside the list.
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return std::nullopt;
    return list[static_cast<size_t>(index)];
}

Value entryAt(ChoiceList list, std::optional<int16_t> index) {
    if (!index) return std::nullopt;
    return entryAt(list, static_cast<long>(*index));
}

Value choiceForm(ChoiceList list, const std::string& stored) { return entryAt(list, indexOf(stored)); }

Value upperChoiceForm(ChoiceList list, const std::string& stored) { return upper(choiceForm(list, stored)); }

Value zeroChoiceForm(ChoiceList list, const std::string& stored) {
    return entryAt(list, static_cast<long>(zeroPrefixedIndexOf(stored)));
}

Value join(const Value& a, const Value& b) {
    if (!a || !b) return std::nullopt;
    return *a + *b;
}

std::string unitText(const Value& unit) { return unit.value_or(kValueError); }

Value upper(const Value& v) {
    if (!v) return v;
    return upperForm(*v);
}

std::string enabledForm(bool on) { return on ? "Enabled" : "Disabled"; }

std::string yesNoForm(bool yes) { return yes ? "Yes" : "No"; }

bool isOne(const std::string& stored) { return fnVal(stored) == 1; }

std::string currentRangeForm(const std::string& stored) { return isOne(stored) ? "0 - 20 mA" : "4 - 20 mA"; }

bool numberIs(const std::string& stored, double n) { return fnVal(stored) == n; }

int16_t intOf(const std::string& stored) { return indexOf(stored).value_or(int16_t(-1)); }

std::string pointForm(const std::string& stored) {
    // Six decimals first, then right-aligned in 13 characters. For example, "1.5" becomes "
    // 1.500000".
    return fnFormatText(fnFormat(fnVal(stored), "0.000000"), "@@@@@@@@@@@@@");
}

std::string pointNumber(int number) { return fnFormat(number, "00"); }

std::string hhmmssForm(const std::string& stored) {
    // The number is padded to six digits and split into pairs. For example, "120000" becomes
    // "12:00:00".
    const std::string t = fnFormat(fnVal(stored), "000000");
    return fnMid(t, 1, 2) + ":" + fnMid(t, 3, 2) + ":" + fnMid(t, 5, 2);
}

std::string row(const std::string& label, const Value& value, const std::string& suffix) {
    // A failed value drops the suffix, so no unit follows "*ERR*".
    if (!value) return label + kValueError;
    return label + *value + suffix;
}

} // namespace rpt
