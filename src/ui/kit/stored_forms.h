#pragma once
// The forms in which the setup dialogs move values between the setup record
// (text exactly as the template holds it) and their controls. Use these, not
// ad-hoc conversions, so that every dialog reads and writes the same way:
//
//   a numeric field shown      fieldNumberText(stored)      "25.50" -> "25.5"
//   a number in a ranged box   storedNumberText(stored, tag) (SetupDialog::showStoredNumber)
//   a numeric field written    fnLTrim(text) / fnTrim(text) (platform/text.h)
//   a code written bare        fnStr(code)                  "3"
//   a code written " n"        blankNumberText(code)        " 3", "-1"
//   a code read for a control  storedIndex(stored, count, fallback)
//   a code shown as its text   choiceText(table, stored)    (setup/choice_lists.h)
//   a check box read           storedTicked(stored)
//   a check box written        tickedText(ticked)           "1" or "0"
//   a time shown in a TimeBox  timeBoxText(stored)          "0130" -> "00:01:30"
//   a time written             fnStripColons(text)          (platform/text.h)
#include <string>

// The stored text's leading number as the shortest decimal text that reads
// back as the same number: "250", "25.5", "0.5", "0.000001". Never an
// exponent, never a locale's comma; "" or a text that is no number gives "0".
std::string fieldNumberText(const std::string& stored);
// The same for a number.
std::string fieldNumberText(double value);

// Whether a text starts with a number (blanks, a sign and a point allowed in
// front of the first digit).
bool holdsNumber(const std::string& text);

// What a numeric box with this format tag shows for a stored number: its
// shortest text when it is finite and inside the tag's bounds; a bound as the
// range check writes it when it lies outside them or is not finite; the
// fallback (then bounded alike) for a text that holds no number. A blank text
// (an unset number) shows 0 and counts as shown; OK leaves it blank while the
// box still shows that 0 (SetupDialog::keepsBlank). `replaced` tells that the
// stored value could not be shown.
struct StoredNumber {
    std::string text;
    bool replaced = false;
};
StoredNumber storedNumberText(const std::string& stored, const std::string& tag, const std::string& fallback = "0");

// A whole number with a blank in front of a value of 0 or more (" 3", "-1"),
// the form some setup fields keep.
std::string blankNumberText(long value);

// The stored code (leading number, rounded half to even) when it lies in
// 0..count-1, else the fallback: a value the control cannot show takes the
// dialog's named default (or its first entry, 0).
int storedIndex(const std::string& stored, int count, int fallback = 0);

// A check box's value: ticked for any non-zero number.
bool storedTicked(const std::string& stored);
// A check box's value as the setup keeps it: "1" ticked, "0" not.
std::string tickedText(bool ticked);

// A time the setup keeps as the digits hhmmss (colons, if any, ignored) as
// "hh:mm:ss": the whole number padded to six digits ("0130" -> "00:01:30",
// "" -> "00:00:00"); digits past the sixth are dropped.
std::string timeBoxText(const std::string& stored);
