#pragma once
// Finding messages by their text, for the search dialog.
#include <cstdint>
#include <string>
#include <vector>

// Upper case of every Windows-1252 letter that has one of the same length
// (a-z, the accented letters, š œ ž ÿ); other bytes are kept.
std::string upperCp1252(const std::string& text);

// The numbers of the messages 1..gMsgCount (at most 1800) whose English, Other
// or Comment text, as ticked, contains `upperText` (already upper case)
// without regard to case. Each message is listed once, in ascending order.
std::vector<int16_t> findMessages(const std::string& upperText, bool english, bool other, bool comment);
