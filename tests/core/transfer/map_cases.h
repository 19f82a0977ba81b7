#pragma once
// Cases for the group tables against the simulated instrument: the exact
// commands a model gets, in order, written as a Seq, and the loop that runs
// each case on a fresh instrument and expects no transfer errors.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "transfer/transfer_fixture.h"
#include "transfer/transfer_view.h"

namespace map_cases {

using Lines = std::vector<std::string>;
using Writes = std::vector<ItemValue>;

// What the instrument receives: group reads ask twice, a selector or a write
// arrives as item and value.
struct Seq {
    Writes items;
    Seq& r(std::initializer_list<const char*> codes) {
        for (const char* c : codes) items.insert(items.end(), {{c, ""}, {c, ""}});
        return *this;
    }
    Seq& once(const char* code) {
        items.push_back({code, ""});
        return *this;
    }
    Seq& w(const char* item, const std::string& value) {
        items.push_back({item, value});
        return *this;
    }
};

struct Case {
    const char* name;
    int model;
    std::function<void()> prepare;
    std::function<void()> run;
    Writes expected;
};

inline void runCases(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Instrument ins(c.model);
        if (c.prepare) c.prepare();
        c.run();
        EXPECT_EQ(ins.sent(), c.expected);
        EXPECT_EQ(xfer::uploadView().errors(), Lines{});
        EXPECT_EQ(xfer::downloadView().errors(), Lines{});
    }
}

} // namespace map_cases
