#pragma once
// Makes the standard templates we ship: for each model "Default.<code>", the
// setup the program loads from an empty file, saved as a built-in template
// with the description "Default", and the list of them (Template.ini).
#include <string>

// Writes the templates and the list into folder (files of the same names are
// replaced). Runs the program's own load and save, so it resets all program
// state first and leaves it changed; the caller's message-box port answers
// whatever the model selection says. Returns "" or what went wrong.
std::string makeStandardTemplates(const std::string& folder);

// The state the main window's start-up leaves before a template is loaded,
// with dataFolder as the data folder and no model chosen yet.
void startLikeTheProgram(const std::string& dataFolder);

// The file names makeStandardTemplates writes, the list last.
const char* const kStandardTemplateFiles[] = {"Default.ZR1", "Default.ZR2", "Default.ZR3",
                                              "Default.9K1", "Default.LE",  "Template.ini"};
