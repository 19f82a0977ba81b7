#pragma once
// Program-wide state keeps the old global names. Each module holds its globals
// as the members of one struct, each member with its start value, and exports
// the old names as references to those members; its registered reset is then
// `state = {}`, so start and reset values cannot drift apart. Tests begin from a
// fresh program with one call.
//
// A reference bound to a member of a namespace-scope object is constant-
// initialised: the name is bound before any file's static initialisers run, so
// using it from another file is no more fragile than using a plain global.
// `state = {}` assigns in place, so pointers and references into it stay valid.
#include <functional>

namespace plat {
// Registers a reset function; returns true so it can initialise a static.
bool registerStateReset(std::function<void()> reset);
// Runs every registered reset.
void resetAllState();
} // namespace plat
