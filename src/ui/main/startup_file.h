#pragma once
// The start-up file DirFilePath.ini beside the program: its first line, "[fp]"
// followed by the data folder (templates, the template list, translation files).
#include <string>

inline constexpr const char* kStartupFileName = "DirFilePath.ini";

// The folder text of a first line: "" when the line holds no "[fp]"; otherwise
// the line without the blanks around it and its unprintable characters, less
// its first four characters.
std::string folderFromStartupLine(const std::string& line);

// The data folder a folder text names: a relative folder counts from the
// program folder; an empty text or a folder that does not exist gives the
// program folder.
std::string resolveDataFolder(const std::string& folderText, const std::string& programFolder);

// Reads the first line of the start-up file in the program folder. False when
// the file is missing, unreadable or empty; *why then says which.
bool readStartupLine(const std::string& programFolder, std::string& line, std::string* why);
