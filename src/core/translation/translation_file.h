#pragma once
// Translation files: the message table on disk.
//
//   " 3 "                  the count: a blank, the digits, a blank
//   "Message# 1"           then per message its number line,
//   English                the English text,
//   Other                  the Other text (the English text when there is none),
//   Comment                and the Comment text, which may be empty.
//
// Lines end in CR LF when written; CR LF, LF and a lone CR all read. Texts are
// Windows-1252 bytes, kept as they are; a text read is cut to 40 characters.
// The number lines are never examined.
#include <cstdint>
#include <string>

#include "translation/message_table.h"

// The file type of the model's translation files.
struct TransFileType {
    std::string defaultExt;  // "lt1"
    std::string filter;      // "Translation ZR1 (*.lt1)", as a file dialog takes it
};
TransFileType transFileType(int16_t model);

// Longest text kept from a line read, and typed into the editor.
constexpr int kMessageTextMax = 40;

// What reading found.
struct TransReadResult {
    bool ok = false;
    // Messages read completely: the table's count afterwards. A failure leaves
    // only the complete messages counted, so the count never covers a record
    // the file did not fill.
    int16_t count = 0;
    // On failure, the message box text ("Error Reading file" or the hint that
    // the file is older than the program).
    std::string message;
};

// Reads the file's bytes into records 1.. of `table` (a record is filled text
// by text, so the record of the failing message may hold part of it; records
// above the count keep their texts).
TransReadResult parseTranslationFile(const std::string& bytes, std::array<MessageRecord, kMaxMessages + 1>& table);

// The file's bytes for messages 1..count (at most 1800). An empty English text
// becomes one blank, in the table as well.
std::string buildTranslationFile(std::array<MessageRecord, kMaxMessages + 1>& table, int16_t count);

// Reads gTransFile into gMessages and gMsgCount. On failure it says so itself
// (title "Read error") and keeps only the messages read completely. gMsgIndex
// is then 1 on success, else kept within 1..gMsgCount; 0 when the table is
// empty. The editor's total shows the new count.
bool ReadTranslationFile();

// Writes gMsgCount messages of gMessages to gTransFile, replacing it whole (a
// failure leaves the old file as it was and says why). Clears gTransChanged
// on success.
bool WriteTranslationFile();
