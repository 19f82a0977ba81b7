#pragma once
// What the current output dialog offers and shows, as rules without a window:
// which process variables a current output may carry on the model, variant
// and flags at hand, and the unit caption and scale range that follow the
// chosen one. The dialog (frmSetup_OutputCurrent) applies them to its grid
// and fields; tests read them directly.
#include <optional>
#include <string>
#include <vector>

// Rows of the assignment list (gCurrentOutAssignNames) a current output may
// carry, ascending. Models 1, 3 and 5 by flags and the light variant; models
// 2 and 4 by flags. Rows 12 and 13 are never offered.
std::vector<int> CurrentOutputRowsShown();

// The unit caption of both scale fields for an assignment, and on models 1,
// 3 and 5 the range Tag both scale fields take (their values are then pulled
// into it). An assignment without a row of its own gives "*ERR*" and no Tag,
// so that the scale values stay as they are.
struct CurrentScale {
    std::string caption;
    std::optional<std::string> tag;
};
CurrentScale CurrentScaleForAssignment(int assignment);
