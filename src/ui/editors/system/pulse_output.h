#pragma once
// The rules of the pulse output editor, apart from its window: which totals the
// pulse output may follow on the current model and flags, and the unit caption
// of the pulse value for each of them.
#include <string>

constexpr int kPulseAssignCount = 5;  // Heat, Mass, Corr Volume, Volume, Off
constexpr int kPulseOff = 4;

// Whether assignment row `row` (0..4) is offered.
bool pulseAssignmentShown(int row);

// "<unit of the assigned total> /p"; "" for "Off/Not Used" and any other row.
// Models 1, 3 and 5 take the indicator labels, models 2 and 4 the unit chosen
// for the total in the units editor (an index outside its list gives no unit).
std::string pulseValueUnitCaption(int assignment);
