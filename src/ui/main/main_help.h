#pragma once
// Help files: the model's help file is looked for in the help/ folder beside
// the program, as an .html or .pdf file of the same base name, and opened with
// the desktop's viewer.
#include <functional>
#include <string>

// The help file of the Help menu while no model is chosen.
inline constexpr const char* kGeneralHelpFile = "ZR1hlp.chm";

// The full path of the readable form of a help file ("ZR1HLP.HLP" finds
// help/ZR1HLP.html, then help/ZR1HLP.pdf, in any letter case); "" when none.
std::string findHelpFile(const std::string& programFolder, const std::string& helpFileName);

// Finds and opens the help file; false when there is none or no viewer took it.
bool openHelpFile(const std::string& programFolder, const std::string& helpFileName);

// Replaces the desktop viewer (tests); an empty function restores it.
void setHelpViewer(std::function<bool(const std::string& path)> viewer);
