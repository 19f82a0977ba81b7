#pragma once
// An instrument that says only what a script gives it: the script's bytes go
// to the program through the in-process line in chunks the script chooses,
// while the program runs a fixed series of reads and modifies on the serial
// form and then on the network form of the link, in virtual time. After each
// command the rules every reply must keep are checked:
// - every wait ends (time and the number of waits stay bounded);
// - a read that returns True gives the value that came between the echo of
//   the CR the program sent and the next CR, as the line delivered it (line
//   feeds dropped, and NULs and surrounding blanks on the network), bytes
//   128..255 included, and never a value holding a control character (below
//   32, or 127): such a reply is line noise;
// - a reply word never comes back as a plain value, and "COMMAND NOT FOUND"
//   and "INVALID COMMAND" never as a read that worked;
// - a modify that returns True was answered "OK" or "INACTIVE ITEM".
// What the link target fuzzes, and what the tests replay its findings with.
//
// The script: a series of chunks, each a header byte then up to 31 bytes.
// The header's low five bits give the chunk's length (cut short at the end of
// the script), its top three bits when it goes out, counted from when the
// previous chunk went out: 0 at once, 1 once the program has written
// something (an echo, an answer), 2..6 after 20, 60, 150, 1000 or 6000 ms;
// 7 drops the line instead (its bytes are not sent). A dropped line is
// connected again before the next command.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace linescript {

// How one command of the series ended.
struct Outcome {
    bool network = false;
    std::string item;
    bool ok = false;
    std::string value;  // of a read
    int16_t status = 0; // gReplyStatus after it
};

// Runs the series on both forms of the link; "" when every rule held, else
// the first rule broken, with the command and the form. When outcomes is
// given, each command's ending is added to it.
std::string run(const uint8_t* data, size_t size, std::vector<Outcome>* outcomes = nullptr);
inline std::string run(const std::string& script, std::vector<Outcome>* outcomes = nullptr) {
    return run(reinterpret_cast<const uint8_t*>(script.data()), script.size(), outcomes);
}

// A chunk header: when (0..7) and length (0..31).
inline char header(int when, size_t length) { return static_cast<char>((when << 5) | static_cast<int>(length)); }

// The commands of the series, in order, for building scripts.
struct Command {
    const char* item;
    const char* value;  // nullptr: a read
};
inline constexpr Command kSeries[] = {
    {"v00,11", nullptr}, {"v03,08", "1"}, {"m02,01", nullptr}, {"v10,05", "12.5"}, {"h01,02", nullptr},
};
// The device id every command goes to.
inline constexpr const char* kDeviceId = "d01";

} // namespace linescript
