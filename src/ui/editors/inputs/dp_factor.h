#pragma once
// The DP factor of a differential-pressure (square-law) flowmeter from its
// sizing sheet, in single precision as the instrument computes.
//
// The square-root law solved for the factor K:
//   steam (mass rate W):           W = K * Y * Fa * sqrt(dP * rho)
//   gas and liquid (volume rate Q): Q = K * Y * Fa * sqrt(dP / rho)
// dP in inches of water, rho and the rate in the units the setup shows.
//   Y  = 1 - (0.41 + 0.35 * beta^4) * (dP * 0.036091) / (kappa * P)  (steam, gas;
//        P in psi absolute), 1 for a liquid;
//   Fa = 1 - (T - Tcal) * alpha * 1e-6.
#include <string>

struct DPFactorInputs {
    bool steam = false, gas = false, liquid = false;
    float beta = 0;         // beta ratio
    float deltaP = 0;       // differential pressure, in the DP unit of the pressure unit
    float kappa = 0;        // isentropic exponent
    float inletP = 0;       // inlet pressure, in the pressure unit
    float flowRate = 0;
    float alpha = 0;        // meter expansion coefficient, 1e-6 per degree
    float temperature = 0;  // flowing temperature
    float density = 0;
    float tcal = 0;         // calibration temperature
    int pressureUnit = 0;   // gPressureUnits index
    float barometric = 0;   // barometric pressure, in the pressure unit
};

// dP to inches of water: divided by 2.49091 for the units whose DP unit is
// mbar (0, 1, 2, 4, 6, 7); psia and psig (3, 5) and unknown units keep it.
void ConvertDPToInH2O(float& value, int pressureUnit);
// A pressure to psi absolute: value / d + o by unit (gauge units add the
// barometric pressure, given in the same unit).
void ConvertPressureToPsia(float& value, int pressureUnit, float barometric);

// The expansion factor Y and the thermal expansion factor Fa.
float dpExpansionFactor(const DPFactorInputs& in, float deltaPInH2O, float inletPsia);
float dpThermalFactor(const DPFactorInputs& in);

// The DP factor as display text (up to 7 significant digits, no exponent, a
// value below 1 with its leading zero). Without a fluid the text becomes "0".
// False when it cannot be formed: `result` is left as it was and `why` says
// what is wrong with the sizing data.
bool fnComputeDPFactor(const DPFactorInputs& in, std::string& result, std::string& why);

// A number as the DP factor display shows it.
std::string dpFactorText(float value);
