/*
 * Applies the editors' keystroke rules to a plain box state, so they run without widgets. A
 * numeric key goes through numericBoxType. It asks fnValidateNumericKey, which reads the box's tag
 * through parseFieldFormat, whether and where the character goes. fnCheckRange later compares the
 * finished text with the tag's bounds. A time key goes through timeBoxKeystroke, which runs
 * fnTimeFieldKeyDown, then the box's own caret step, then fnTimeFieldKey, then fnCheckTimeField.
 * The routines that index the text at the caret first clamp the caret into 0..size, so a stale
 * caret never reads past the end.
 */
#include "setup/field_input.h"

#include <algorithm>

#include "platform/text.h"

namespace {
bool isDigit(int c) { return c >= '0' && c <= '9'; }

int clampCaret(const FieldState& box) {
    return std::clamp(box.caret, 0, static_cast<int>(box.text.size()));
}

// The text between `open` (exclusive) and `close`; "" when either is missing
// or they are in the wrong order.
std::string between(const std::string& s, size_t open, size_t close) {
    if (open == std::string::npos || close == std::string::npos || close <= open) return std::string();
    return s.substr(open + 1, close - open - 1);
}

// Leading digits of s from `pos` as a number (0 when there are none).
int leadingDigits(const std::string& s, size_t pos) {
    // Reads at most four digits, since the loop stops once n reaches 1000: "12345" gives 1234.
    int n = 0;
    while (pos < s.size() && isDigit(s[pos]) && n < 1000) n = n * 10 + (s[pos++] - '0');
    return n;
}

// A complete number text: optional blanks and sign, digits with at most one
// point (at least one digit), an optional exponent, optional blanks.
bool isNumberText(const std::string& t) {
    size_t i = 0, n = t.size();
    while (i < n && t[i] == ' ') ++i;
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    size_t digits = 0;
    while (i < n && isDigit(t[i])) ++i, ++digits;
    if (i < n && t[i] == '.') {
        ++i;
        while (i < n && isDigit(t[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < n && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
        size_t exp = 0;
        while (i < n && isDigit(t[i])) ++i, ++exp;
        if (exp == 0) return false;
    }
    while (i < n && t[i] == ' ') ++i;
    return i == n;
}

std::string numberText(double v) { return fnFormat(v, ""); }

// What clamping writes for a bound: its text as the tag has it, unless that
// is no plain number (a malformed tag), then its value.
std::string boundText(const std::string& bound) {
    if (bound.empty()) return "0";
    return isNumberText(bound) ? fnTrim(bound) : numberText(fnVal(bound));
}

// Removes the minus sign; the caret moves left with the text after it.
void dropMinus(FieldState& box, int caret) {
    const size_t m = box.text.find('-');
    if (m == std::string::npos) return;
    box.text.erase(m, 1);
    // For example "-12" with caret 3 becomes "12" with caret 2, keeping the caret after the same
    // digit.
    box.caret = caret > static_cast<int>(m) ? caret - 1 : caret;
}

// Value of a one-digit text; anything else counts as 0.
int digitAt(const std::string& t, size_t i) { return i < t.size() && isDigit(t[i]) ? t[i] - '0' : 0; }

int twoDigits(const std::string& t, size_t pos) { return static_cast<int>(fnVal(fnMid(t, static_cast<long>(pos) + 1, 2))); }
} // namespace

FieldFormat parseFieldFormat(const std::string& tag) {
    FieldFormat f;
    if (!tag.empty()) {
        const size_t point = tag.find('.');
        // fnVal reads the leading number before the point, so "4.2+-" gives 4 integer digits; with
        // no point the whole tag is read.
        f.intDigits = static_cast<int>(fnVal(tag.substr(0, point)));
        f.decimals = point == std::string::npos ? 0 : leadingDigits(tag, point + 1);
        // The signs are searched in the whole tag, bounds included. A tag naming only one sign
        // allows just that one; naming neither or both allows both.
        const bool minus = tag.find('-') != std::string::npos;
        const bool plus = tag.find('+') != std::string::npos;
        f.minusAllowed = minus || !plus;
        f.plusAllowed = plus || !minus;
    }
    const size_t open1 = tag.find('['), close1 = tag.find(']');
    f.minText = between(tag, open1, close1);
    // Each second bracket is searched after the first of its kind, so "[-5][10]" gives minimum
    // "-5" and maximum "10"; a single pair leaves the maximum empty.
    const size_t open2 = open1 == std::string::npos ? std::string::npos : tag.find('[', open1 + 1);
    const size_t close2 = close1 == std::string::npos ? std::string::npos : tag.find(']', close1 + 1);
    f.maxText = between(tag, open2, close2);
    return f;
}

int16_t fnValidateNumericKey(FieldState& box, int16_t keyAscii) {
    if (keyAscii == kKeyBack) return keyAscii;
    const FieldFormat f = parseFieldFormat(box.tag);
    // Codes outside 1..255 become '\0', which no rule allows, so they are dropped.
    const char c = keyAscii > 0 && keyAscii < 256 ? static_cast<char>(keyAscii) : '\0';
    const bool allowed = isDigit(c) || (c == '.' && f.decimals > 0) || (c == '-' && f.minusAllowed) ||
                         (c == '+' && f.plusAllowed);
    if (!allowed) return 0;

    std::string& t = box.text;
    const int caret = clampCaret(box);
    box.caret = caret;
    const int len = static_cast<int>(t.size());
    // Any minus counts as the sign, and it takes one place that the integer digit count leaves
    // out.
    const int sign = t.find('-') != std::string::npos ? 1 : 0;
    const size_t point = t.find('.');
    const int p = point == std::string::npos ? 0 : static_cast<int>(point) + 1;  // counted from 1

    if (c == '.' && p > 0) {
        // A second point moves the point to the caret.
        if (caret == p - 1 || caret == p) return 0;
        std::string without = t;
        without.erase(point, 1);
        // With the caret after the old point, removing that point shifts the caret one left, where
        // the new point goes: "12.345" with caret 5 becomes "1234.5" when intDigits is at least 4.
        if (caret + 1 > p) {
            if (caret - sign - 1 > f.intDigits) return 0;
            t = without;
            box.caret = caret - 1;
            return keyAscii;
        }
        // With the caret before the old point, text beyond caret + decimals is cut so the new
        // point has at most `decimals` behind it: "1.25" with caret 0 and 2 decimals becomes "12",
        // then ".12".
        if (static_cast<int>(without.size()) - caret > f.decimals) without.resize(static_cast<size_t>(caret + f.decimals));
        t = without;
        return keyAscii;
    }
    if (c == '-') {
        // The sign is handled here and 0 returned, so it is never inserted at the caret: a first
        // minus goes to the front, a second one removes it.
        if (sign == 0) {
            t.insert(0, 1, '-');
            box.caret = caret + 1;
        } else {
            dropMinus(box, caret);
        }
        return 0;
    }
    if (c == '+') {
        dropMinus(box, caret);
        return 0;
    }

    // A digit, or the first point.
    if (sign == 1 && caret == 0) return 0;
    // With no point yet a digit must fit into intDigits; intDigits 4 rejects a digit after "-1234"
    // (len 5, sign 1).
    if (p == 0) {
        if (c != '.' && len - sign >= f.intDigits) return 0;
        // A first point may not leave more decimals behind it than allowed.
        if (c == '.' && len - caret > f.decimals) return 0;
    } else if (caret >= p) {
        // After the point, len - p is the current number of decimals.
        if (len - p >= f.decimals) return 0;
    } else if (p - sign > f.intDigits) {
        // Before the point, p - sign is the integer digit count once this digit is in.
        return 0;
    }
    return keyAscii;
}

std::string fnCheckRange(FieldState& box, int16_t clamp) {
    box.backColor = kFieldWhite;
    const FieldFormat f = parseFieldFormat(box.tag);
    // An empty box takes the minimum text in both modes, so leaving an empty box fills it with its
    // minimum.
    if (box.text.empty()) {
        box.text = f.minText;
        box.caret = 0;
    }
    if (clamp == 0) {
        box.toolTip = "Range: Minimum = " + f.minText + " Maxinum= " + f.maxText;
        return std::string();
    }
    // A text that is not a number is replaced by the formatted value fnVal reads from it, before
    // any comparison.
    if (!isNumberText(box.text)) {
        box.text = numberText(fnVal(box.text));
        box.caret = 0;
    }
    if (fnVal(box.text) < fnVal(f.minText)) {
        box.text = boundText(f.minText);
        box.caret = 0;
        box.backColor = kFieldYellow;
    }
    // Runs after the minimum check on the possibly clamped text, so with a minimum above the
    // maximum the maximum wins.
    if (fnVal(box.text) > fnVal(f.maxText)) {
        box.text = boundText(f.maxText);
        box.caret = 0;
        box.backColor = kFieldYellow;
    }
    return std::string();
}

// Returns the key code the box should still apply, or 0 to suppress it. Up and Down edit the digit
// under the caret here and rely on the box's own step to undo this routine's caret change.
int16_t fnTimeFieldKeyDown(FieldState& box, int16_t keyCode) {
    std::string& t = box.text;
    int caret = clampCaret(box);
    const int len = static_cast<int>(t.size());
    switch (keyCode) {
    case kKeyLeft:
        // Stepping back before a colon lets the box's own Left step carry the caret over it:
        // "12:34" with caret 3 ends at caret 1.
        if (caret >= 1 && t[static_cast<size_t>(caret - 1)] == ':') --caret;
        break;
    case kKeyRight:
        if (caret >= len)
            keyCode = kKeyLeft;
        else if (caret >= 1 && caret + 1 < len && t[static_cast<size_t>(caret + 1)] == ':')
            ++caret;
        break;
    case kKeyUp:
        // Up writes the next digit (9 wraps to 0, a non-digit counts as 0) and moves right. The
        // box's Up-as-Left step cancels that, so the caret stays on the digit.
        if (caret < len) {
            t[static_cast<size_t>(caret)] = static_cast<char>('0' + (digitAt(t, static_cast<size_t>(caret)) + 1) % 10);
            ++caret;
        }
        break;
    case kKeyDown:
        if (caret < len) {
            // Down writes the previous digit (0 wraps to 9) and moves left, for the box's
            // Down-as-Right step to cancel; at caret 0 the net effect is one step right.
            t[static_cast<size_t>(caret)] = static_cast<char>('0' + (digitAt(t, static_cast<size_t>(caret)) + 9) % 10);
            caret = caret == 0 ? 0 : caret - 1;
        } else {
            keyCode = kKeyLeft;
        }
        break;
    case kKeyDelete: keyCode = 0; break;
    default:
        if (caret >= len) keyCode = 0;
        break;
    }
    box.caret = caret;
    // Without a colon at index 2 every key is suppressed, though a digit change made above stays.
    if (t.size() < 3 || t[2] != ':') keyCode = 0;
    return keyCode;
}

// Overtype: a digit deletes the character under the caret and is returned for insertion there.
// Backspace only moves the caret left, skipping a colon, and deletes nothing.
int16_t fnTimeFieldKey(FieldState& box, int16_t keyAscii) {
    int caret = clampCaret(box);
    if (keyAscii == kKeyBack) {
        if (caret >= 1) {
            --caret;
            if (caret >= 1 && box.text[static_cast<size_t>(caret)] == ':') --caret;
        }
        box.caret = caret;
        return 0;
    }
    box.caret = caret;
    if (!isDigit(keyAscii)) return 0;
    if (caret >= static_cast<int>(box.text.size())) return 0;
    box.text.erase(static_cast<size_t>(caret), 1);
    return keyAscii;
}

void fnCheckTimeField(FieldState& box, int16_t keyAscii) {
    std::string& t = box.text;
    int caret = clampCaret(box);
    // After the second hour digit the caret sits on the colon; moving it past the colon sends the
    // next digit into the minutes.
    if (isDigit(keyAscii) && caret < static_cast<int>(t.size()) && t[static_cast<size_t>(caret)] == ':') ++caret;

    const bool twelveHour = !box.tag.empty() && box.tag[0] == '1';
    const int maxHours = twelveHour ? 12 : 23;
    if (t.size() >= 2 && twoDigits(t, 0) > maxHours) t.replace(0, 2, twelveHour ? "12" : "23");
    // Minutes above 59 become 59; a text that is not eight long is cut to "hh:59", dropping
    // anything after it.
    if (t.size() >= 4 && twoDigits(t, 3) > 59) {
        if (t.size() == 8)
            t.replace(3, 2, "59");
        else
            t = t.substr(0, 3) + "59";
    }
    if (t.size() == 8 && twoDigits(t, 6) > 59) t.replace(6, 2, "59");
    // The colons are restored wherever a keystroke overwrote them.
    if (t.size() >= 3 && t[2] != ':') t[2] = ':';
    if (t.size() == 8 && t[5] != ':') t[5] = ':';
    box.caret = std::min(caret, static_cast<int>(t.size()));
}

bool numericBoxType(FieldState& box, char c, int selLength) {
    box.caret = clampCaret(box);
    const std::string before = box.text;
    // The unsigned char cast keeps bytes above 127 positive, so they reach the filter's range
    // check and are dropped.
    const int16_t key = fnValidateNumericKey(box, static_cast<unsigned char>(c));
    if (key == 0 || key == kKeyBack) return false;
    // The selection is replaced only when the filter left the text alone. When the filter rewrote
    // the text (moving or truncating around the point), the selected characters stay and the key
    // goes in at the filter's caret.
    if (box.text == before && selLength > 0)
        box.text.erase(static_cast<size_t>(box.caret), static_cast<size_t>(selLength));
    box.text.insert(static_cast<size_t>(box.caret), 1, static_cast<char>(key));
    ++box.caret;
    return true;
}

void timeBoxKeystroke(FieldState& box, int16_t keyCode, int16_t keyAscii) {
    const int16_t down = fnTimeFieldKeyDown(box, keyCode);
    const int len = static_cast<int>(box.text.size());
    // The box's own caret movement; a single-line box takes Up as Left and
    // Down as Right.
    switch (down) {
    case kKeyLeft:
    case kKeyUp: box.caret = std::max(0, box.caret - 1); break;
    case kKeyRight:
    case kKeyDown: box.caret = std::min(len, box.caret + 1); break;
    case kKeyHome: box.caret = 0; break;
    case kKeyEnd: box.caret = len; break;
    default: break;
    }
    if (keyAscii != 0) {
        const int16_t key = fnTimeFieldKey(box, keyAscii);
        if (key != 0) {
            box.text.insert(static_cast<size_t>(box.caret), 1, static_cast<char>(key));
            ++box.caret;
        }
    }
    // keyCode stands in when no character was typed; the navigation codes above are not digit
    // characters, so the check's colon skip does not fire for them.
    fnCheckTimeField(box, keyAscii != 0 ? keyAscii : keyCode);
}
