#pragma once
// How a print header line comes back from a template file.
#include <string>

namespace tpl {

// Width of a print header line.
constexpr std::size_t kPrintHeaderWidth = 40;

// The line a reader makes of a stored header value: the value as the profile
// function returns it into a blank-filled buffer of bufSize bytes, every
// character outside 32..126 dropped, the first double quote dropped and the
// next one ending the text, then cut to the line width. An empty value gives "".
std::string printHeaderAsRead(const std::string& value, std::size_t bufSize = 43);

} // namespace tpl
