#include "editors/inputs/fluid_columns.h"

#include <initializer_list>

#include "platform/text.h"
#include "setup/choice_lists.h"
#include "setup/flags.h"
#include "setup/setup_record.h"
#include "setup/state.h"

namespace {

constexpr int kStrouhalRoshko = 20;  // flowmeter type
constexpr int kDensityLabel = 1, kTemperatureLabel = 3;

void setAll(FluidColumnRules& r, std::initializer_list<const char*> names, bool on) {
    for (const char* n : names) r.enabled[n] = on;
}

// A unit entry by a stored index; false when the index lies outside the list
// (the caption is then left as it is).
bool unitAt(ChoiceList list, long index, std::string* text) {
    if (index < 0 || index >= static_cast<long>(list.size())) return false;
    *text = list[static_cast<size_t>(index)];
    return true;
}
long storedUnit(const std::string& stored) { return static_cast<long>(fnVal(stored)); }

// The temperature unit of the thermal expansion caption; false: none known.
bool expansionTemperatureUnit(std::string* text) {
    if (IsFlagOn(FLAG_FAMILY_ZR1)) {
        *text = gSetup.Indicators.gIndicatorUnitLabel[kTemperatureLabel];
        return true;
    }
    return unitAt(gTemperatureUnits, storedUnit(gSetup.gUnitsTemperature), text);
}

} // namespace

bool FluidColumnRules::isEnabled(const std::string& name, bool otherwise) const {
    auto it = enabled.find(name);
    return it == enabled.end() ? otherwise : it->second;
}

bool fluidSingleLayout() { return gModelNumber == 1 || gModelNumber == 5; }

bool fluidViscosityCondition() {
    if (fluidSingleLayout()) return false;
    return static_cast<long>(fnVal(gSetup.gFlowmeterType)) == kStrouhalRoshko || IsFlagOn(FLAG_UVC_METER);
}

FluidColumnRules fluidColumnRules() {
    FluidColumnRules r;
    const bool single = fluidSingleLayout();
    std::string text;

    // 1. Reference density.
    setAll(r, {"RefDensity", "lblRefDensity", "RefDensityUnit"}, true);
    if (unitAt(gDensityUnits, storedUnit(gSetup.gUnitsDensity), &text)) r.captions["RefDensityUnit"] = text;

    // 2. Thermal expansion coefficient.
    if (!single) {
        const bool densityInput = IsFlagOn(FLAG_DENSITY_INPUT);
        setAll(r, {"CFactor", "CFactor_UpDown", "lblCFactor", "ThermExpCoeffUnit"}, !densityInput && IsFlagOn(FLAG_LIQUID));
        if (!densityInput && expansionTemperatureUnit(&text)) r.captions["ThermExpCoeffUnit"] = "e-6/" + text;
    } else {
        const bool on = IsFlagOn(FLAG_COMP1_TEMPERATURE);
        setAll(r, {"CFactorZR1", "CFactorZR1_UpDown", "lblCFactor", "ThermExpCoeffUnit"}, on);
        if (on && expansionTemperatureUnit(&text)) r.captions["ThermExpCoeffUnit"] = "e-6/" + text;
    }

    // 3. Density extraction method.
    const bool extraction =
        single ? IsFlagOn(FLAG_COMP1_TEMPERATURE) : !IsFlagOn(FLAG_DENSITY_INPUT) && IsFlagOn(FLAG_LIQUID);
    setAll(r, {"cboDensityExtraction", "lblDensityExt"}, extraction);

    // 4. Viscosity coefficients.
    const bool viscosity = fluidViscosityCondition();
    if (!single) {
        // The spin buttons go with their fields: a spin beside a greyed field
        // would still change it.
        setAll(r, {"ViscCoeffA", "ViscCoeffB", "ViscCoeffA_UpDown", "ViscCoeffB_UpDown", "lblViscCoeffA", "lblViscCoeffB"},
               viscosity);
    } else {
        r.captions["CalibDensityUnit"] = gSetup.Indicators.gIndicatorUnitLabel[kDensityLabel];
        const bool on = ((IsFlagOn(FLAG_LIN_TABLE) && IsFlagOn(FLAG_SQRLAW_METER)) || IsFlagOn(FLAG_UVC_METER)) &&
                        (IsFlagOn(FLAG_LIQUID) || IsFlagOn(FLAG_GAS)) && (IsFlagOn(FLAG_FLUID_D) || IsFlagOn(FLAG_FLUID_A));
        setAll(r, {"ViscCoeffAZR1", "ViscCoeffAZR1_UpDown", "lblViscCoeffA"}, on);
        setAll(r, {"ViscCoeffBZR1", "ViscCoeffBZR1_UpDown", "lblViscCoeffB"}, on);
    }

    // 5, 6. Flowing and reference Z factors.
    const bool zFactors = IsFlagOn(FLAG_GAS) && IsFlagOn(FLAG_FLUID_A);
    setAll(r, {"FlowZFactor", "FlowZFactor_UpDown", "lblFlowZFactor", "RefZFactor", "RefZFactor_UpDown", "lblRefZFactor"},
           zFactors);

    // 7. Family ZR1 unit captions and the H2O density row.
    if (IsFlagOn(FLAG_FAMILY_ZR1)) {
        const std::string& temperature = gSetup.Indicators.gIndicatorUnitLabel[kTemperatureLabel];
        const std::string& density = gSetup.Indicators.gIndicatorUnitLabel[kDensityLabel];
        r.captions["BaseTemperatureUnits"] = temperature;
        r.captions["RefTempUnits"] = temperature;
        r.captions["RefDensityUnit"] = density;
        r.captions["H2ODensityUnits"] = density;
        setAll(r, {"H2ODensity", "H2ODensity_UpDown", "lblH2ODensity", "H2ODensityUnits"}, viscosity);
    } else {
        // The other families name the units of their units editor here too, so
        // no caption stays empty.
        if (unitAt(gTemperatureUnits, storedUnit(gSetup.gUnitsTemperature), &text)) {
            r.captions["BaseTemperatureUnits"] = text;
            r.captions["RefTempUnits"] = text;
        }
        if (unitAt(gDensityUnits, storedUnit(gSetup.gUnitsDensity), &text)) r.captions["H2ODensityUnits"] = text;
    }

    // 8. Reference pressure.
    setAll(r, {"RefPressure", "RefPressure_UpDown", "lblRefPressure", "RefPressureUnits"}, IsFlagOn(FLAG_GAS));

    // 9. Pressure captions (absolute).
    if (unitAt(gPsiBarNames, gSetup.Indicators.gIndicatorPresScale, &text)) {
        r.captions["RefPressureUnits"] = text + "a";
        r.captions["BarPressureUnits"] = text + "a";
    }

    // 10. Barometric pressure.
    setAll(r, {"BarPressure", "lblBarPressure", "BarPressureUnits"}, true);
    return r;
}
