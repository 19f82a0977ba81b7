#pragma once
// INI-style files with the Windows profile semantics the stored files rely on:
// section and key names matched without regard to case, first match wins, one
// pair of enclosing quotes stripped on read, the default for a missing file,
// section or key (a present empty key gives ""), trailing blanks of the default
// dropped, truncation to the buffer size. A write replaces a key in place,
// appends a new key after the last key of its section, appends a missing
// section, creates a missing file, and keeps every other byte. CRLF, LF and
// lone CR files all read. Writes go to a file beside the old one that is then
// renamed over it, so a failed write never leaves a half-written file.
#include <cstddef>
#include <string>

namespace plat {

// Returns the value (at most bufSize - 1 bytes, as the Windows call fills a
// buffer of bufSize bytes).
std::string GetPrivateProfileStringA(const std::string& section, const std::string& key,
                                     const std::string& defaultValue, std::size_t bufSize,
                                     const std::string& file);

// The form the old readers used: a buffer of bufSize blanks filled by the call,
// so the result is the value, a NUL, then the buffer's remaining blanks (bufSize
// bytes in all). Readers then clean it (cut at the NUL, trim).
std::string GetPrivateProfileStringPadded(const std::string& section, const std::string& key,
                                          const std::string& defaultValue, std::size_t bufSize,
                                          const std::string& file);

// The leading integer of the value, the default when the key is missing.
int GetPrivateProfileIntA(const std::string& section, const std::string& key, int defaultValue,
                          const std::string& file);

// Writes key=value into section. Returns false when the write failed; *error
// (when given) then holds the reason. A value holding CR, LF or NUL is refused.
bool WritePrivateProfileStringA(const std::string& section, const std::string& key,
                                const std::string& value, const std::string& file,
                                std::string* error = nullptr);

// Finds a file name in a folder without regard to case; returns the real path,
// or folder + "/" + name when none matches.
std::string findFileNoCase(const std::string& folder, const std::string& name);

// Turns a stored relative name ("Templates\\Default.ZR1") into a path of this
// system ("Templates/Default.ZR1").
std::string nativeRelative(const std::string& stored);

} // namespace plat
