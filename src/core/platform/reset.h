#pragma once
// Program-wide state lives in plain globals with the old names. Each module that
// owns some registers how to put it back to its start value, so tests can begin
// from a fresh program with one call.
#include <functional>

namespace plat {
// Registers a reset function; returns true so it can initialise a static.
bool registerStateReset(std::function<void()> reset);
// Runs every registered reset.
void resetAllState();
} // namespace plat
