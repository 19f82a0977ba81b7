#pragma once
// The five instrument models and the OEM data file that can fix the model and
// brand the program for an OEM customer. The model identity and the OEM state
// are program-wide globals declared in setup/state.h.
#include <cstdint>
#include <string>

// What the program knows of each model without the OEM data file.
struct ModelInfo {
    int16_t number;              // 1..5
    const char* name;            // display name (gModelName)
    const char* code;            // short code, also the template file extension
    const char* helpFile;
    int16_t familyFlag;          // FLAG_FAMILY_RQV, FLAG_FAMILY_ZR2 or FLAG_FAMILY_ZR1
    int16_t supervisorCode;      // built-in supervisor access code
    int16_t iconIndex;           // entry of the main window's ModelPic: 0 OEM model, 1 maker
};

// The table entry of a model, nullptr outside 1..5.
const ModelInfo* modelInfo(int model);

// Sets the model identity (number, name, code, help file, family flag,
// supervisor code, window icon, language names), then reads the OEM data file
// for it. A model outside 1..5 keeps the previous identity but still clears the
// family flags and re-reads the OEM data.
void SelectInstrumentModel(int16_t model);

// Reads OemData.Inf beside the program into the OEM state and applies the
// defaults of the current model. A missing file, section or key gives the
// defaults; nothing is reported.
void ReadOemData();

// Pads both sign-on lines to 20 characters, stores them back and writes them
// (within double quotes) to the OEM data file. A failed write is reported to
// the user; returns false then.
bool WriteOemSignOn();

// Texts of the OEM data file.
inline constexpr const char* kOemDataFileName = "OemData.Inf";
inline constexpr const char* kOemSection = "OEMINFO";
// Second sign-on line of models 1 and 3 when the file gives none.
inline constexpr const char* kMakerNoticeLine = "(c) Hallorin Company";
