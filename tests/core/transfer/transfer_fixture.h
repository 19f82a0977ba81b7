#pragma once
// An instrument of one model on the serial line (or TCP), in virtual time,
// with the report window taking lines and both transfer views fresh.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "link/link.h"
#include "document/showrpt.h"
#include "setup/flags.h"
#include "setup/state.h"
#include "support/fake_ui.h"
#include "support/sim_link.h"
#include "support/skip_clock.h"
#include "transfer/transfer_engine.h"

using ItemValue = std::pair<std::string, std::string>;

struct Instrument {
    explicit Instrument(int model, Wire wire = Wire::Serial) : link(wire, model), clock(link.sim) {
        // SimLink reset the program: the family flags of the model, both family copies.
        SetFlagTo(FLAG_FAMILY_ZR2, model == 2 ? 1 : 0);
        SetFlagTo(FLAG_FAMILY_RQV, model == 4 ? 1 : 0);
        gUploadFamilyZR1 = gDownloadFamilyZR1 = IsFlagSet(FLAG_FAMILY_ZR1);
        gReportShown = true;
        ClearReport();
    }
    ~Instrument() { gReportShown = false; }

    // What the instrument was sent since the last clear, as (item, value), reads with value "".
    std::vector<ItemValue> sent() const {
        std::vector<ItemValue> out;
        for (const auto& c : link.sim.commands()) out.emplace_back(c.item, c.value);
        return out;
    }
    // The modifies alone.
    std::vector<ItemValue> written() const {
        std::vector<ItemValue> out;
        for (const auto& c : link.sim.commands())
            if (c.modify) out.emplace_back(c.item, c.value);
        return out;
    }
    // The items read, once per read.
    std::vector<std::string> read() const {
        std::vector<std::string> out;
        for (const auto& c : link.sim.commands())
            if (!c.modify) out.push_back(c.item);
        return out;
    }

    FakeUi ui;
    SimLink link;
    SkipClock clock;
};
