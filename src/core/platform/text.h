#pragma once
// The old program's text and number conversions. Text is std::string holding
// Windows-1252 bytes; nothing here depends on the desktop locale.
#include <cstdint>
#include <string>

class QString;

// Leading-number value of a text: blanks, tabs and line feeds are passed over
// (anywhere, as the old conversion did), then an optional sign, digits, a point
// and digits, an optional exponent (E or D); 0 when it does not start with a
// number. "&H" hexadecimal and "&O" octal are taken as well ("&HFFFF" is -1).
double fnVal(const std::string& text);

// Rounds halves to even into 16 bits. *overflow is set (when given) and 0
// returned when the value does not fit -32768..32767.
int16_t fnCInt(double value, bool* overflow = nullptr);
// Same for a 32-bit result.
int32_t fnCLng(double value, bool* overflow = nullptr);

// Number formats of the old program: "0", "00", "000", "0.0", "0.00", "0.000",
// "#0.0", "#,##0", "@@@" style (text, right-aligned), "!@@@" (text, left-aligned).
// Halves round away from zero. An empty pattern gives the general form: up to
// 15 significant digits, no trailing zeros ("12.5", "0.001", "1E+15", "1E-05").
std::string fnFormat(double value, const std::string& pattern);
std::string fnFormatText(const std::string& text, const std::string& pattern);

// Removes blanks (only ' ') from both ends / the left / the right.
std::string fnTrim(const std::string& text);
std::string fnLTrim(const std::string& text);
std::string fnRTrim(const std::string& text);

// Only the characters whose code is 32..126 remain, in order.
std::string fnPrintableOnly(const std::string& text);
// The code of the first control character (below 32, or 127) in the text, -1
// when it holds none. Windows-1252 letters and signs (128..255) are not control
// characters: they reach the instrument and come back as they are.
int firstControlChar(const std::string& text);
bool isControlChar(char c);
// flag 0: "". Otherwise keeps the characters 32..126, drops the first double
// quote, and a second double quote ends the text.
std::string fnQuotedText(const std::string& text, int flag);
// Removes every ':'.
std::string fnStripColons(const std::string& text);
// Replaces every occurrence of `find` by `repl`, resuming after the inserted text
// (so "a" -> "aa" in "aaa" gives "aaaaaa"); an empty `find` changes nothing.
std::string fnReplaceText(const std::string& text, const std::string& find, const std::string& repl);
// The same; `all` false replaces the first occurrence only.
std::string fnReplaceText(const std::string& text, const std::string& find, const std::string& repl, bool all);
// Removes every NUL.
std::string fnStripNulls(const std::string& text);

// Upper / lower case of the ASCII letters only (Windows-1252 bytes above 127 kept).
std::string fnUCase(const std::string& text);
std::string fnLCase(const std::string& text);
// First / last n bytes (n may exceed the length); Mid is 1-based like the old code.
std::string fnLeft(const std::string& text, long n);
std::string fnRight(const std::string& text, long n);
std::string fnMid(const std::string& text, long start1, long n = -1);
// 1-based position of `find` in `text` from `start1`, 0 when absent.
long fnInStr(const std::string& text, const std::string& find, long start1 = 1);
// Decimal text of a whole number, no leading blank ("-5", "12").
std::string fnStr(long value);

// Windows-1252 <-> QString (for widgets) and UTF-8 (for text files we save).
QString toQ(const std::string& cp1252);
std::string fromQ(const QString& text);
std::string cp1252ToUtf8(const std::string& cp1252);
std::string utf8ToCp1252(const std::string& utf8);
// A file path (the system's own 8-bit name) as Windows-1252 text, for putting
// into a caption or message; a character Windows-1252 lacks shows as '?'.
std::string displayPath(const std::string& path);
