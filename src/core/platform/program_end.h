#pragma once
// How the program ends, whichever way it ends (the main window closed, an
// internal error, a termination signal): the steps the modules registered run
// first, in the order registered (the link stops every running series of
// instrument commands and frees the serial port and the network connection),
// then the process ends. Nothing else ends the program.
#include <cstdint>
#include <functional>

namespace plat {

// Adds a step that runs before the program ends. Returns true, so that a
// module can register from the initialiser of a static.
bool registerEndStep(std::function<void()> step);
// Runs every step. Each step must be harmless when repeated.
void runEndSteps();

// Runs the steps and ends the program with the exit code. At the top of the
// event loop the loop is told to return (main() then returns); inside a wait,
// a modal window or before the loop runs, the process ends here and no further
// event runs. Either way nothing more talks to the instrument.
void endProgram(int code);
// Runs the steps and ends the process at once, wherever it is called from.
[[noreturn]] void endProgramNow(int code);

// From now on SIGTERM, SIGINT and SIGHUP end the program through the end
// steps (call once, when the application object exists). While work
// registered below runs, it is first asked to stop and given until the grace
// limit to finish; the program ends once it has, or at the limit.
void endOnTerminationSignals();

// From now on a write past the file size limit the process runs under (ulimit
// -f) fails with its reason instead of ending the program by SIGXFSZ without a
// word: a save then says why and leaves the old file as it was. Call once at
// start, before anything writes a file.
void failWritesPastFileSizeLimit();

// How long work that must not be cut off (a transfer putting the instrument
// back) may still run after a termination signal, in ms.
constexpr int64_t kSignalGraceMs = 3000;
// Registers such work: `running` says whether it runs now; `stop` asks it to
// stop and be done within limitMs. Returns true (for a static's initialiser).
bool registerSignalGrace(std::function<bool()> running, std::function<void(int64_t limitMs)> stop);

} // namespace plat
