#pragma once
// The value forms of the system setup report: how a stored setup text becomes
// the text after a row's label. Every form goes through the platform's old
// conversions (platform/text.h), so nothing depends on the desktop locale.
//
// A value that cannot be formed (an index outside its list's declared bounds,
// a text that is not a number where an index is needed) is an empty optional;
// its row prints the label followed by kValueError and the report goes on.
#include <cstdint>
#include <optional>
#include <string>

#include "setup/choice_lists.h"

namespace rpt {

using Value = std::optional<std::string>;

// What a row shows in place of a value it cannot form.
inline constexpr const char* kValueError = "*ERR*";

// The stored text converted to a number and back in the shortest general
// form: "1.50" -> "1.5"; an empty or non-numeric text -> "0".
std::string numberForm(const std::string& text);
// Upper case, character by character; the length never changes.
std::string upperForm(const std::string& text);
// Without leading and trailing blanks.
std::string trimmedForm(const std::string& text);

// True when the whole text (blanks around it aside) is one number: an optional
// sign, digits with an optional point, an optional exponent.
bool isNumberText(const std::string& text);
// The list index a stored text stands for: its number rounded half to even.
// Empty when the text is not a number or does not fit 16 bits.
std::optional<int16_t> indexOf(const std::string& text);
// The same for a zero-prefixed choice: "0" is put before the text first, so an
// empty text or one starting with a minus sign gives 0.
int16_t zeroPrefixedIndexOf(const std::string& text);

// The entry at `index`, empty when the index lies outside the list's declared
// bounds (an entry inside them that no fill assigned is "").
Value entryAt(ChoiceList list, long index);
Value entryAt(ChoiceList list, std::optional<int16_t> index);
// choice / upper choice / zero-prefixed choice of a stored text.
Value choiceForm(ChoiceList list, const std::string& stored);
Value upperChoiceForm(ChoiceList list, const std::string& stored);
Value zeroChoiceForm(ChoiceList list, const std::string& stored);
// Both values present: a followed by b; else nothing.
Value join(const Value& a, const Value& b);
// A unit that may be made of list entries: its text, or "*ERR*" in its place.
std::string unitText(const Value& unit);
// The value in upper case when present.
Value upper(const Value& v);

// "Enabled"/"Disabled" and "Yes"/"No".
std::string enabledForm(bool on);
std::string yesNoForm(bool yes);
// True when the stored text's number is 1.
bool isOne(const std::string& stored);
// A current output's range as its editor shows it: 1 is "0 - 20 mA", any
// other value (the templates store 2) "4 - 20 mA". The test script and the
// setup report both print it so.
std::string currentRangeForm(const std::string& stored);
// The stored text's number equals n (a non-number counts as 0).
bool numberIs(const std::string& stored, double n);
// The integer value of a stored text that drives a row's layout: its index,
// or -1 when it is not one.
int16_t intOf(const std::string& stored);

// A table point: the number with six decimals, right-aligned in 13
// characters; a longer text is never cut.
std::string pointForm(const std::string& stored);
// A point number with two digits: 1 -> "01".
std::string pointNumber(int number);
// A time stored as digits without colons ("120000", "5", "00:00"): its number
// padded to six digits and shown as hh:mm:ss.
std::string hhmmssForm(const std::string& stored);

// label & value & suffix, or label & "*ERR*" when the value cannot be formed.
std::string row(const std::string& label, const Value& value, const std::string& suffix = "");

} // namespace rpt
