// The old program's conversions, rebuilt byte for byte on std::string. Every
// number is parsed and printed with std::from_chars / std::to_chars, which
// never look at the desktop locale (a German desktop must still read "0.75").
#include "platform/text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cfloat>
#include <limits>

namespace {

// Only space, tab and line feed count; a carriage return is kept, so fnVal stops reading at it.
bool isValBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Only ASCII letters are mapped and no locale is consulted, so bytes above 127 pass through
// unchanged.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// "&H..." / "&O..." numbers: a value that fits 16 bits is taken as a signed
// 16-bit number (so "&HFFFF" is -1), one that fits 32 bits as a signed 32-bit one.
double radixValue(const std::string& digits, int radix) {
    uint64_t v = 0;
    for (char c : digits) {
        int d;
        if (isDigit(c)) d = c - '0';
        else d = upper(c) - 'A' + 10;
        v = v * static_cast<uint64_t>(radix) + static_cast<uint64_t>(d);
        // Checked after every digit, so v cannot overflow 64 bits: nine hex digits "100000000"
        // return 4294967296 as they are.
        if (v > 0xFFFFFFFFull) return static_cast<double>(v); // no wrap beyond 32 bits
    }
    // "&H8000" is 32768, fits 16 bits and becomes -32768; "&H10000" stays 65536 as a 32-bit value;
    // "&HFFFFFFFF" becomes -1.
    if (v <= 0xFFFF) return static_cast<int16_t>(static_cast<uint16_t>(v));
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

// Rounds halves to the even neighbour, whatever the floating-point mode.
double roundHalfEven(double v) {
    double f = std::floor(v);
    double diff = v - f;
    if (diff > 0.5) return f + 1;
    if (diff < 0.5) return f;
    // An exact half: 2.5 has the even floor 2 and gives 2, 3.5 gives 4; for -2.5 the floor is -3,
    // fmod gives -1, and the result is -2.
    return (std::fmod(f, 2.0) == 0.0) ? f : f + 1;
}

template <typename T> T roundInto(double value, bool* overflow) {
    if (overflow) *overflow = false;
    // NaN is reported as overflow and gives 0; infinities fail the range check below instead.
    if (std::isnan(value)) {
        if (overflow) *overflow = true;
        return 0;
    }
    double r = roundHalfEven(value);
    // The range is checked after rounding: for 16 bits, 32767.49 gives 32767, but 32767.5 rounds
    // to the even 32768 and overflows.
    if (r < static_cast<double>(std::numeric_limits<T>::min()) ||
        r > static_cast<double>(std::numeric_limits<T>::max())) {
        if (overflow) *overflow = true;
        return 0;
    }
    return static_cast<T>(r);
}

// A number as 15 significant decimal digits: value = 0.digits x 10^pointPos
// (pointPos digits stand before the point). Fifteen digits is what the old
// program printed, so 1.005 reads back as 1.005 and rounds to "1.01".
struct Decimal {
    bool negative = false;
    std::string digits; // no leading zeros unless the value is 0
    int pointPos = 0;
};

Decimal toDecimal(double value) {
    Decimal d;
    // Infinities and NaN print as 0, and a negative zero is not marked negative.
    if (!std::isfinite(value)) value = 0;
    d.negative = std::signbit(value) && value != 0;
    char buf[64];
    // Precision 14 after the point gives 15 significant digits, e.g. 0.75 prints as
    // "7.50000000000000e-01".
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    std::string s(buf, res.ptr);
    // s is "d.dddddddddddddde+XX"
    size_t e = s.find('e');
    // The digits before and after the point are joined. The exponent is raised by one because the
    // digits are read as 0.ddd, so 0.75 becomes "750000000000000" with pointPos 0.
    d.digits = s.substr(0, 1) + s.substr(2, e - 2);
    d.pointPos = std::atoi(s.c_str() + e + 1) + 1;
    return d;
}

// Rounds half away from zero so that `decimals` digits remain after the point;
// returns the integer and fraction digit strings.
void roundDecimal(const Decimal& d, int decimals, std::string& intPart, std::string& fracPart) {
    std::string digits = d.digits;
    int point = d.pointPos;
    // keep counts the digits from the first significant one to the last kept place; the digit at
    // index keep decides whether to round up.
    long keep = static_cast<long>(point) + decimals; // digits kept
    if (keep < 0) {
        // Every digit lies beyond the kept places: 0.0006 (pointPos -3) with 2 decimals gives keep
        // -1 and rounds to 0.
        digits.clear();
    } else if (keep < static_cast<long>(digits.size())) {
        bool up = digits[static_cast<size_t>(keep)] >= '5';
        digits.resize(static_cast<size_t>(keep));
        if (up) {
            long i = keep - 1;
            while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
            if (i >= 0) ++digits[static_cast<size_t>(i)];
            else {
                // keep 0 also reaches here when the first digit is 5 or more: 0.006 with 2
                // decimals becomes digits "1" at pointPos -1, that is 0.01.
                digits.insert(digits.begin(), '1');
                ++point;
            }
        }
    }
    // Lay the digits out around the point.
    if (point <= 0) {
        intPart = "0";
        fracPart = std::string(static_cast<size_t>(-point), '0') + digits;
    } else if (static_cast<size_t>(point) >= digits.size()) {
        intPart = digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
        fracPart.clear();
    } else {
        intPart = digits.substr(0, static_cast<size_t>(point));
        fracPart = digits.substr(static_cast<size_t>(point));
    }
    // The fraction is padded or cut to exactly `decimals` digits, and the integer part loses its
    // leading zeros down to a single 0.
    if (fracPart.size() < static_cast<size_t>(decimals)) fracPart.append(static_cast<size_t>(decimals) - fracPart.size(), '0');
    if (fracPart.size() > static_cast<size_t>(decimals)) fracPart.resize(static_cast<size_t>(decimals));
    size_t nz = intPart.find_first_not_of('0');
    intPart = (nz == std::string::npos) ? "0" : intPart.substr(nz);
}

// The general form: up to 15 significant digits, no trailing zeros, and the
// exponent form only for very large or very small numbers ("1E+15", "1E-05").
std::string generalNumber(double value) {
    Decimal d = toDecimal(value);
    size_t last = d.digits.find_last_not_of('0');
    // An all-zero digit string, from zero or a non-finite value, prints as "0".
    if (last == std::string::npos) return "0";
    std::string digits = d.digits.substr(0, last + 1);
    std::string out = d.negative ? "-" : "";
    int exp10 = d.pointPos - 1;
    // exp10 is the power of ten of the first digit: 1e15 (15) and 0.00001 (-5) take the exponent
    // form, while 0.0001 (-4) is written out.
    if (exp10 >= 15 || exp10 < -4) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += (exp10 < 0) ? "E-" : "E+";
        int a = std::abs(exp10);
        // The exponent is always written with at least two digits.
        if (a < 10) out += '0';
        out += std::to_string(a);
        return out;
    }
    if (d.pointPos <= 0) {
        // 0.001 has pointPos -2, so two zeros follow "0." before the digit "1".
        out += "0." + std::string(static_cast<size_t>(-d.pointPos), '0') + digits;
    } else if (static_cast<size_t>(d.pointPos) >= digits.size()) {
        out += digits + std::string(static_cast<size_t>(d.pointPos) - digits.size(), '0');
    } else {
        // 12.5 has digits "125" and pointPos 2, so it is split as "12" and "5".
        out += digits.substr(0, static_cast<size_t>(d.pointPos)) + "." + digits.substr(static_cast<size_t>(d.pointPos));
    }
    return out;
}

std::string withoutChar(const std::string& text, char drop) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != drop) out.push_back(c);
    return out;
}

bool isTextPattern(const std::string& pattern) {
    // Any '@' or '&' makes the whole pattern a text pattern, even when it also holds digit
    // placeholders.
    return pattern.find('@') != std::string::npos || pattern.find('&') != std::string::npos;
}

std::string numberPattern(double value, const std::string& pattern) {
    // Everything before the first '0', '#' or '.' is a literal prefix, and everything after the
    // last placeholder or ',' is a literal suffix.
    size_t first = pattern.find_first_of("0#.");
    if (first == std::string::npos) return pattern; // only literals
    size_t lastPh = pattern.find_last_of("0#.,");
    std::string prefix = pattern.substr(0, first);
    std::string body = pattern.substr(first, lastPh - first + 1);
    std::string suffix = pattern.substr(lastPh + 1);

    size_t pointAt = body.find('.');
    std::string intPat = body.substr(0, pointAt);
    std::string fracPat = (pointAt == std::string::npos) ? std::string() : body.substr(pointAt + 1);
    int intMin = 0, decMin = 0, decMax = 0;
    bool grouping = false;
    // Only '0' adds a minimum integer digit; '#' adds nothing, and a ',' at either end of the
    // integer part turns no grouping on. For "#,##0.00": intMin 1, grouping on, decMin and decMax
    // 2.
    for (size_t i = 0; i < intPat.size(); ++i) {
        if (intPat[i] == '0') ++intMin;
        else if (intPat[i] == ',' && i > 0 && i + 1 < intPat.size()) grouping = true;
    }
    for (char c : fracPat) {
        if (c == '0') ++decMin, ++decMax;
        else if (c == '#') ++decMax;
    }

    Decimal d = toDecimal(value);
    std::string intPart, fracPart;
    // 1234.5 with "#,##0.00" rounds to "1234" and "50", grouping makes "1,234", and the result is
    // "1,234.50".
    roundDecimal(d, decMax, intPart, fracPart);
    while (static_cast<int>(fracPart.size()) > decMin && fracPart.back() == '0') fracPart.pop_back();
    // A value that rounds to zero loses its sign: -0.004 with "0.00" gives "0.00".
    bool zero = intPart == "0" && fracPart.find_first_not_of('0') == std::string::npos;

    // With no '0' before the point, a zero integer part is left out: 0.5 with "#.00" gives ".50".
    if (intPart == "0" && intMin == 0) intPart.clear();
    if (static_cast<int>(intPart.size()) < intMin) intPart.insert(0, static_cast<size_t>(intMin) - intPart.size(), '0');
    if (grouping && intPart.size() > 3) {
        std::string g;
        // The first group takes the leftover digits, or three when the length divides by three:
        // "1234567" becomes "1,234,567".
        size_t lead = intPart.size() % 3;
        if (lead == 0) lead = 3;
        g = intPart.substr(0, lead);
        for (size_t i = lead; i < intPart.size(); i += 3) g += "," + intPart.substr(i, 3);
        intPart = g;
    }
    std::string out = prefix;
    if (d.negative && !zero) out += '-';
    out += intPart;
    // The point is written whenever the pattern has one, even when no fraction digits follow it.
    if (pointAt != std::string::npos) out += "." + fracPart;
    return out + suffix;
}

} // namespace

double fnVal(const std::string& text) {
    // Blanks, tabs and line feeds are passed over wherever they stand.
    std::string s;
    s.reserve(text.size());
    // Blanks are removed before any parsing, so "1 2" reads as 12 and "& H1F" as 31.
    for (char c : text)
        if (!isValBlank(c)) s.push_back(c);

    size_t i = 0;
    // A leading '&' selects a radix form, and the parse ends with its digits.
    if (i + 1 < s.size() && s[i] == '&') {
        char kind = upper(s[i + 1]);
        std::string digits;
        if (kind == 'H') {
            for (i += 2; i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i])); ++i) digits.push_back(s[i]);
            // "&H" with no hex digit gives 0; the digits stop at the first other character, so
            // "&H1G" gives 1.
            return digits.empty() ? 0 : radixValue(digits, 16);
        }
        // A digit right after '&' means octal too: "&O17" and "&17" both give 15, and an '8' or
        // '9' ends the digits.
        if (kind == 'O' || isDigit(kind)) {
            for (i += (kind == 'O') ? 2 : 1; i < s.size() && s[i] >= '0' && s[i] <= '7'; ++i) digits.push_back(s[i]);
            return digits.empty() ? 0 : radixValue(digits, 8);
        }
        // '&' followed by any other character gives 0.
        return 0;
    }

    std::string num;
    // A '+' sign is dropped and a '-' is kept in num.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') num.push_back('-');
        ++i;
    }
    bool anyDigit = false;
    while (i < s.size() && isDigit(s[i])) num.push_back(s[i++]), anyDigit = true;
    if (i < s.size() && s[i] == '.') {
        num.push_back('.');
        ++i;
        while (i < s.size() && isDigit(s[i])) num.push_back(s[i++]), anyDigit = true;
    }
    // Without a digit before or after the point, as in "-." or "E5", the value is 0.
    if (!anyDigit) return 0;
    // 'D' is an exponent letter like 'E'. The exponent is added only when it has digits, so "1E"
    // and "1E+" read as 1.
    if (i < s.size() && (upper(s[i]) == 'E' || upper(s[i]) == 'D')) {
        size_t j = i + 1;
        std::string exp = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp.push_back(s[j++]);
        size_t start = j;
        while (j < s.size() && isDigit(s[j])) exp.push_back(s[j++]);
        if (j > start) num += exp;
    }
    // Before parsing, the number gets a leading digit and loses a trailing point: ".5" becomes
    // "0.5", "-.5" becomes "-0.5", and "3." becomes "3".
    if (num.front() == '.' || (num.size() > 1 && num[0] == '-' && num[1] == '.')) num.insert(num.front() == '-' ? 1 : 0, "0");
    if (num.back() == '.') num.pop_back();

    double v = 0;
    auto res = std::from_chars(num.data(), num.data() + num.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large: the largest finite value keeps callers' overflow checks working;
        // too small: zero.
        bool neg = num.front() == '-';
        size_t e = num.find('e');
        // An exponent is appended only with digits after 'e', so num[e + 1] exists. Its sign
        // separates overflow from underflow: "1E400" gives DBL_MAX and "-1E400" gives -DBL_MAX.
        bool tiny = e != std::string::npos && num[e + 1] == '-';
        if (tiny) return 0;
        return neg ? -DBL_MAX : DBL_MAX;
    }
    return v;
}

int16_t fnCInt(double value, bool* overflow) { return roundInto<int16_t>(value, overflow); }

int32_t fnCLng(double value, bool* overflow) { return roundInto<int32_t>(value, overflow); }

std::string fnFormat(double value, const std::string& pattern) {
    // An empty pattern gives the general form. A pattern with '@' or '&' lays out the general form
    // of the number as text.
    if (pattern.empty()) return generalNumber(value);
    if (isTextPattern(pattern)) return fnFormatText(generalNumber(value), pattern);
    return numberPattern(value, pattern);
}

std::string fnFormatText(const std::string& text, const std::string& pattern) {
    // "@" stands for a character or a blank, "&" for a character or nothing.
    // Characters fill the placeholders from the right, or from the left after a
    // leading "!"; a text longer than the placeholders is shown whole.
    bool fromLeft = !pattern.empty() && pattern[0] == '!';
    std::string pat = fromLeft ? pattern.substr(1) : pattern;
    size_t slots = 0;
    for (char c : pat)
        if (c == '@' || c == '&') ++slots;
    // A pattern without placeholders is returned as it stands, minus any leading '!'.
    if (slots == 0) return pat;

    std::string out;
    // "!@@@@" with "ab" gives "ab  ". With "!@@" and "abcd", the first placeholder takes "a" and
    // the second takes "bcd".
    if (fromLeft) {
        size_t k = 0;
        size_t seen = 0;
        for (char c : pat) {
            if (c != '@' && c != '&') {
                out.push_back(c);
                continue;
            }
            ++seen;
            if (k < text.size()) {
                // The last placeholder takes the rest of a long text.
                if (seen == slots) out += text.substr(k), k = text.size();
                else out.push_back(text[k++]);
            } else if (c == '@') {
                out.push_back(' ');
            }
        }
        return out;
    }
    // From the right: the first `excess` characters go with the first placeholder.
    size_t excess = text.size() > slots ? text.size() - slots : 0;
    // From the right, the first `blanks` placeholders stay empty: "@@@@" with "ab" gives "  ab",
    // and "&&&&" with "ab" gives "ab".
    size_t blanks = text.size() < slots ? slots - text.size() : 0;
    size_t k = 0;
    size_t seen = 0;
    for (char c : pat) {
        if (c != '@' && c != '&') {
            out.push_back(c);
            continue;
        }
        if (seen++ < blanks) {
            if (c == '@') out.push_back(' ');
            continue;
        }
        // "@@@" with "abcdef" has excess 3: the first placeholder writes "abc" and then "d", and
        // the others write "e" and "f".
        if (excess) out += text.substr(k, excess), k += excess, excess = 0;
        out.push_back(text[k++]);
    }
    return out;
}

std::string fnTrim(const std::string& text) { return fnRTrim(fnLTrim(text)); }

std::string fnLTrim(const std::string& text) {
    // Only ' ' is trimmed and tabs stay; a text of blanks only becomes empty.
    size_t i = text.find_first_not_of(' ');
    return i == std::string::npos ? std::string() : text.substr(i);
}

std::string fnRTrim(const std::string& text) {
    size_t i = text.find_last_not_of(' ');
    return i == std::string::npos ? std::string() : text.substr(0, i + 1);
}

bool isControlChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 32 || u == 127;
}

int firstControlChar(const std::string& text) {
    for (char c : text)
        if (isControlChar(c)) return static_cast<unsigned char>(c);
    return -1;
}

std::string fnPrintableOnly(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u >= 32 && u <= 126) out.push_back(c);
    }
    return out;
}

std::string fnQuotedText(const std::string& text, int flag) {
    if (flag == 0) return {};
    std::string out;
    bool quoteSeen = false;
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        // Characters outside 32..126 are skipped before the quote test: ab"cd"ef gives abcd, and a
        // text without quotes is kept whole.
        if (u < 32 || u > 126) continue;
        if (c == '"') {
            if (quoteSeen) break;
            quoteSeen = true;
            continue;
        }
        out.push_back(c);
    }
    return out;
}

std::string fnStripColons(const std::string& text) { return withoutChar(text, ':'); }

std::string fnReplaceText(const std::string& text, const std::string& find, const std::string& repl) {
    return fnReplaceText(text, find, repl, true);
}

std::string fnReplaceText(const std::string& text, const std::string& find, const std::string& repl, bool all) {
    // An empty `find` would match at pos every time without advancing, so the text is returned
    // unchanged instead.
    if (find.empty()) return text;
    std::string out;
    size_t pos = 0;
    while (true) {
        size_t at = text.find(find, pos);
        if (at == std::string::npos) break;
        out.append(text, pos, at - pos);
        out += repl;
        // The search resumes in the original text after the match, so matches never overlap: "aa"
        // -> "b" in "aaa" gives "ba".
        pos = at + find.size();
        if (!all) break;
    }
    out.append(text, pos, std::string::npos);
    return out;
}

std::string fnStripNulls(const std::string& text) { return withoutChar(text, '\0'); }

std::string fnUCase(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = upper(c);
    return out;
}

std::string fnLCase(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = lower(c);
    return out;
}

std::string fnLeft(const std::string& text, long n) {
    if (n <= 0) return {};
    // substr stops at the end, so an n beyond the length returns the whole text.
    return text.substr(0, static_cast<size_t>(n));
}

std::string fnRight(const std::string& text, long n) {
    if (n <= 0) return {};
    size_t k = static_cast<size_t>(n);
    return k >= text.size() ? text : text.substr(text.size() - k);
}

std::string fnMid(const std::string& text, long start1, long n) {
    // A start below 1 counts as 1. A start past the end gives "", and a negative n takes the rest
    // of the text.
    if (start1 < 1) start1 = 1;
    size_t from = static_cast<size_t>(start1 - 1);
    if (from >= text.size()) return {};
    if (n < 0) return text.substr(from);
    return text.substr(from, static_cast<size_t>(n));
}

long fnInStr(const std::string& text, const std::string& find, long start1) {
    if (start1 < 1) start1 = 1;
    size_t from = static_cast<size_t>(start1 - 1);
    // A start just past the end is still searched, so an empty `find` there gives the length plus
    // one: fnInStr("abc", "", 4) is 4.
    if (from > text.size()) return 0;
    size_t at = text.find(find, from);
    return at == std::string::npos ? 0 : static_cast<long>(at) + 1;
}

// std::to_string writes a long in plain decimal, with a sign only for negative values.
std::string fnStr(long value) { return std::to_string(value); }
