#pragma once
// INI-style files with the Windows profile semantics the stored files rely on:
// section and key names matched without regard to case (blanks around the
// names a caller passes do not count), first match wins, one pair of enclosing
// quotes stripped on read (from the default too), the default for a missing
// file, section or key (a present empty key gives ""), trailing blanks of the
// default dropped, truncation to the buffer size. A section header runs from
// its '[' to the last ']' of its line; a line without a closing ']' is no
// header, and a line without '=' is no key. A write replaces a key in place,
// appends a new key after the last key of its section, appends a missing
// section, creates a missing file, and keeps every other byte. CRLF, LF and
// lone CR files all read. Writes go to a file beside the old one that is then
// renamed over it, so a failed write never leaves a half-written file; a batch
// (ProfileBatch) makes a run of writes one such replace; a replace that
// succeeds also removes the files that interrupted writes of the same file
// left beside it. Only where the folder takes no new file but the file itself
// is writable (a read-only share) is the file written in place, whole, and
// flushed, once the disk has room for all of it: a full disk leaves it as it was.
//
// Kept different from Windows on purpose:
// - a file that exists but cannot be read reads as missing here too, but a
//   ProfileReadScope says so, so a caller loading a whole file can refuse it;
// - names inside a header's brackets are matched without their blanks
//   ("[ S ]" is section S), as the stored files have always been read;
// - a write refuses names and values it could not give back (line breaks,
//   NUL, a section name with ']', a key name with '=' or starting '[' or ';')
//   instead of writing a line that reads differently.
#include <cstddef>
#include <memory>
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

// The leading integer of the value: blanks skipped, an optional sign, then
// decimal digits, or hexadecimal, octal or binary after "0x", "0o" or "0b";
// a number beyond 32 bits wraps as the 32-bit value. The default when the key
// is missing or its value empty as read (empty, blank, or ""); a value without
// a number, a quoted blank one (" ") too, gives 0.
int GetPrivateProfileIntA(const std::string& section, const std::string& key, int defaultValue,
                          const std::string& file);

// Writes key=value into section. Returns false when the write failed; *error
// (when given) then holds the reason. A value holding CR, LF or NUL is refused.
bool WritePrivateProfileStringA(const std::string& section, const std::string& key,
                                const std::string& value, const std::string& file,
                                std::string* error = nullptr);

struct BatchState;

// Gathers the writes to one file in memory and writes the file once, whole, at
// commit(): a run of writes then reaches the file completely or not at all, and
// costs one replace of the file instead of one per key.
//
// While a batch is open for a file (the same name, links followed), every
// WritePrivateProfileStringA to it changes only the pending content, by the
// same rules and with the same refusals, and every read of it sees the pending
// content. What can be known at once is checked when the batch opens (a
// read-only file or folder, a folder that cannot be reached, a file that cannot
// be read); every write then fails with that reason, so a run of writes learns
// it at its first key. commit() checks again and replaces the file as a single
// write does; a batch ended without commit() leaves the file as it was.
//
// One batch per file: a second one opened while the first is open is refused.
// It leaves the open batch alone (writes to the file still go there) and its
// commit() fails, so no caller takes a write that has not happened for done.
class ProfileBatch {
public:
    explicit ProfileBatch(const std::string& file);
    ~ProfileBatch(); // discards what was not committed
    ProfileBatch(const ProfileBatch&) = delete;
    ProfileBatch& operator=(const ProfileBatch&) = delete;

    // Writes the pending content (nothing when no write changed it) and ends
    // the batch, whatever the outcome. Returns false when the file could not be
    // written; *error (when given) then holds the reason, and the file on disk
    // is as it was.
    bool commit(std::string* error = nullptr);

private:
    std::string file_;
    std::unique_ptr<BatchState> state_;
};

// Where a file holds its first NUL byte. No write of these functions puts one
// in a file; a write in place that was cut off leaves the file's new length
// with NUL bytes where the content did not reach.
struct FileNul {
    std::size_t line = 0; // 1 for the first line; 0: the file holds no NUL
    std::size_t byte = 0; // 1 for the file's first byte
    std::size_t size = 0; // bytes in the file
};

// Holds a file as it is read now for a run of reads (a whole template):
// while any scope for the file name is open, reads of it use that content
// without checking the disk again at every key. Writes through these functions
// still reach it. Opening fails when the file exists but cannot be read (a
// folder, no permission, an I/O error); reads then give the defaults as usual.
class ProfileReadScope {
public:
    explicit ProfileReadScope(const std::string& file);
    ~ProfileReadScope();
    ProfileReadScope(const ProfileReadScope&) = delete;
    ProfileReadScope& operator=(const ProfileReadScope&) = delete;

    // "" when the file could be read (or is missing), else why not.
    const std::string& error() const { return error_; }
    // The first NUL byte of the file as read when the scope opened (a scope
    // opened inside another for the same file gives none).
    const FileNul& nul() const { return nul_; }

private:
    std::string file_;
    std::string error_;
    FileNul nul_;
    bool held_ = false;
};

// Finds a file name in a folder without regard to case; returns the real path,
// or folder + "/" + name when none matches.
std::string findFileNoCase(const std::string& folder, const std::string& name);

// Turns a stored relative name ("Templates\\Default.ZR1") into a path of this
// system ("Templates/Default.ZR1").
std::string nativeRelative(const std::string& stored);

} // namespace plat
