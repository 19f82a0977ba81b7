#pragma once
// Input rules of the editors' numeric and time-of-day boxes, kept apart from the
// widgets so every rule can be tested without a screen. A box is seen as its
// text, caret (0 = before the first character), format tag, back colour and
// tool tip; the widgets copy their state in, run a routine and copy it back.
//
// Numeric format tag: integer digits, optionally "." and decimals, the allowed
// signs, then optionally [minimum][maximum], e.g. "4.2+-[-9999.99][9999.99]".
// An empty tag means 6 integer digits and 2 decimals, both signs, no bounds.
//
// A time box holds "hh:mm" or "hh:mm:ss" and is typed in overtype mode; a tag
// starting with "1" makes it a 12-hour box, any other a 24-hour box.
#include <cstdint>
#include <string>

// Back colours as the old colour values (blue-green-red): white, and yellow for
// a value that was clamped to its range.
constexpr uint32_t kFieldWhite = 0xFFFFFF;
constexpr uint32_t kFieldYellow = 0x00FFFF;

// Old key codes the routines take and return.
enum FieldKey : int16_t {
    kKeyBack = 8,
    kKeyEnd = 35,
    kKeyHome = 36,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
    kKeyDelete = 46,
};

struct FieldState {
    std::string text;
    int caret = 0;
    std::string tag;
    uint32_t backColor = kFieldWhite;
    std::string toolTip{};  // a box built from text, caret and tag has none
};

struct FieldFormat {
    int intDigits = 6;
    int decimals = 2;
    bool minusAllowed = true;
    bool plusAllowed = true;
    std::string minText;  // the bounds exactly as written in the tag ("" when missing)
    std::string maxText;
};
FieldFormat parseFieldFormat(const std::string& tag);

// Key filter of a numeric box, run on every typed character: returns the key
// to insert at the caret, or 0 to drop it; may itself rewrite the text and the
// caret (sign toggling, moving the point). Counts are made on the whole text.
int16_t fnValidateNumericKey(FieldState& box, int16_t keyAscii);

// Range routine. clamp 0 (on entering the box): shows the range as tool tip.
// clamp non-zero (on leaving it, after a spin step): a text that is not a
// number becomes its leading-number value, then a value below the minimum or
// above the maximum is replaced by that bound's text on yellow. Both fill an
// empty box with the minimum. The result is always "".
std::string fnCheckRange(FieldState& box, int16_t clamp);

// Time box routines, in the order a key passes them: key down (navigation and
// Up/Down stepping of the digit under the caret), key press (overtyping), and
// the check after the key (limits hours, minutes, seconds and the colons).
int16_t fnTimeFieldKeyDown(FieldState& box, int16_t keyCode);
int16_t fnTimeFieldKey(FieldState& box, int16_t keyAscii);
void fnCheckTimeField(FieldState& box, int16_t keyAscii);

// A whole key of a numeric box as the box applies it: the filter, then the
// character replaces the selection (`selLength` characters from the caret)
// when the filter let it through without touching the text, else goes in at
// the caret. Returns true when the character was inserted.
bool numericBoxType(FieldState& box, char c, int selLength = 0);

// A whole key of a time box: key down, the box's own caret movement for a
// navigation key it was allowed, key press (keyAscii 0 when the key makes no
// character) with the digit going in at the caret, then the check.
void timeBoxKeystroke(FieldState& box, int16_t keyCode, int16_t keyAscii);
