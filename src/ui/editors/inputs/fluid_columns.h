#pragma once
// The column rules of the fluid table editor, apart from its window: which
// columns and fields the flow equation, compensation inputs, flowmeter type and
// model make meaningful (enabled), and the unit captions they carry. The rules
// read the model, the feature flags and the unit settings and change nothing;
// disabled fields stay visible, keep their text and are still written on OK.
//
// The result names controls as the dialog does: an array's name ("CFactor",
// "CFactorZR1") stands for all its elements, "CFactor_UpDown" for all its
// spin buttons. Controls the rules leave alone are not in the result.
#include <map>
#include <string>

struct FluidColumnRules {
    std::map<std::string, bool> enabled;
    std::map<std::string, std::string> captions;

    // The rule's value for a control; `otherwise` when the rules leave it alone.
    bool isEnabled(const std::string& name, bool otherwise = true) const;
    bool sets(const std::string& name) const { return enabled.count(name) != 0; }
};

// Models 1 and 5 edit one fluid in a panel; the others a table of ten.
bool fluidSingleLayout();

// The rules for the current model, flags and units, in their order.
FluidColumnRules fluidColumnRules();

// The viscosity columns' condition on the table layout (false on models 1, 5).
bool fluidViscosityCondition();
