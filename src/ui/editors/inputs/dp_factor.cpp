/*
 * Computes a differential-pressure flowmeter's DP factor from sizing data. The DP and inlet
 * pressure are first brought to inches of water and psi absolute by the pressure unit. The
 * expansion and thermal factors are formed next, then K is solved from the rate. Each stage is
 * checked for a zero, negative or non-finite result, so a bad input ends with a reason instead of
 * a number. The factor is finally rounded to seven significant digits for display.
 */
#include "editors/inputs/dp_factor.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "kit/stored_forms.h"

namespace {
constexpr float kMbarPerInH2O = 2.49091f;
// Converts inches of water to psi, so Y's pressure ratio has numerator and denominator in the same
// unit.
constexpr float kInH2OToPsi = 0.036091f;

// Psi absolute is value / divisor, plus barometric / divisor on gauge units, so the barometric
// pressure is divided in the same unit as the value.
struct PsiaRow {
    float divisor;
    bool gauge;
};
// Pressure units 0..7: bara, kpaa, kc2a, psia, barg, psig, kpag, kc2g.
constexpr PsiaRow kPsiaRows[] = {
    {0.06896552f, false}, {6.8965516f, false}, {0.0702828f, false}, {1.0f, false},
    {0.06896552f, true},  {1.0f, true},        {6.8965516f, true},  {0.0702828f, true},
};
} // namespace

void ConvertDPToInH2O(float& value, int pressureUnit) {
    switch (pressureUnit) {
    case 0: case 1: case 2: case 4: case 6: case 7:
        value = value / kMbarPerInH2O;
        break;
    default:
        break;
    }
}

void ConvertPressureToPsia(float& value, int pressureUnit, float barometric) {
    // An unknown unit leaves the value unconverted.
    if (pressureUnit < 0 || pressureUnit > 7) return;
    const PsiaRow& r = kPsiaRows[pressureUnit];
    // Example: psig (unit 5) has divisor 1 and is gauge, so 10 with barometric 14.7 gives 24.7.
    const float offset = r.gauge ? barometric / r.divisor : 0.0f;
    value = value / r.divisor + offset;
}

float dpExpansionFactor(const DPFactorInputs& in, float deltaPInH2O, float inletPsia) {
    // A liquid-only meter has no expansion term, so Y stays 1.
    if (!(in.steam || in.gas)) return 1.0f;
    const float beta4 = in.beta * in.beta * in.beta * in.beta;
    return 1.0f - (0.41f + 0.35f * beta4) * (deltaPInH2O * kInH2OToPsi) / (in.kappa * inletPsia);
}

float dpThermalFactor(const DPFactorInputs& in) { return 1.0f - (in.temperature - in.tcal) * in.alpha * 1e-6f; }

std::string dpFactorText(float value) {
    char buf[64];
    // Rounds to seven significant digits by printing with six decimals in exponent form and
    // parsing back: 0.123456789 becomes "1.234568e-01", then 0.1234568.
    std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(value));
    return fieldNumberText(std::strtod(buf, nullptr));
}

// Without any fluid flag the factor text is "0" and counts as success; `why` is left untouched.
bool fnComputeDPFactor(const DPFactorInputs& in, std::string& result, std::string& why) {
    if (!(in.steam || in.gas || in.liquid)) {
        result = "0";
        return true;
    }
    float dp = in.deltaP;
    float p = in.inletP;
    ConvertDPToInH2O(dp, in.pressureUnit);
    ConvertPressureToPsia(p, in.pressureUnit, in.barometric);

    const bool compressible = in.steam || in.gas;
    // Checked before Y because Y divides by kappa times the absolute pressure; a liquid skips this
    // since Y is then 1.
    if (compressible && in.kappa * p == 0.0f) {
        why = "The isentropic exponent and the inlet pressure (absolute) must not be 0.";
        return false;
    }
    const float y = dpExpansionFactor(in, dp, p);
    if (!std::isfinite(y) || y <= 0.0f) {
        why = "The expansion factor is 0 or less: check the differential pressure, the inlet pressure, the "
              "isentropic exponent and the beta ratio.";
        return false;
    }
    const float fa = dpThermalFactor(in);
    if (!std::isfinite(fa) || fa <= 0.0f) {
        why = "The thermal expansion factor is 0 or less: check the temperature and the meter expansion coefficient.";
        return false;
    }
    // Steam solves for a mass rate, so density multiplies; gas and liquid rates are volumetric, so
    // density divides. A zero density on gas or liquid gives an infinite or NaN radicand, which
    // this check rejects.
    const float radicand = in.steam ? dp * in.density : dp / in.density;
    if (!std::isfinite(radicand) || radicand <= 0.0f) {
        why = "The differential pressure and the density must both be above 0.";
        return false;
    }
    // Y, Fa and the radicand are all above 0 here, but a huge rate can still overflow to infinity.
    const float k = in.flowRate / (y * fa * std::sqrt(radicand));
    if (!std::isfinite(k)) {
        why = "The result is not a finite number.";
        return false;
    }
    result = dpFactorText(k);
    return true;
}
