/*
 * Keeps registered reset functions in a function-local static vector and runs them in registration
 * order on request.
 */
#include "platform/reset.h"

#include <vector>

namespace plat {
namespace {
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
} // namespace

bool registerStateReset(std::function<void()> reset) {
    resets().push_back(std::move(reset));
    return true;
}

void resetAllState() {
    for (auto& r : resets()) r();
}
} // namespace plat
