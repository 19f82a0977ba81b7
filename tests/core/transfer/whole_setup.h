#pragma once
// An instrument of one model holding the shipped default setup, with the same
// setup loaded in the program, and the group checks of a transfer recorded.
#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "setup/models.h"
#include "setup/state.h"
#include "setup/template_file.h"
#include "transfer/setup_transfer.h"
#include "transfer/transfer_fixture.h"

using Lines = std::vector<std::string>;

// The wire form of a command: item code and value as sent ("v14,091").
inline std::string wire(const sim::Command& c) { return c.item + c.value; }

// An instrument of the model holding the shipped default setup, with the
// setup of the same file loaded in the program.
struct Whole {
    Whole(int model, const char* file, bool le = false, Wire wire = Wire::Serial) : ins(model, wire) {
        gSignOnLine = {};
        SelectInstrumentModel(static_cast<int16_t>(model));
        if (le) gTemplateZR1LE = -1;
        fnLoadTemplateFile(programFolder() + "/" + file);
        // A kept upload writes its sign-on lines here, not beside the program.
        gOemDataFile = oemDir.filePath("OemData.Inf").toStdString();
        gSetup.gCommDeviceID = "01";
        ins.link.sim.clearLog();
        ClearReport();
        boxesBefore = ins.ui.boxes.size();
        xfer::gTransferProbe = [this](const std::string& group) {
            marks.push_back({group, ins.link.sim.commands().size()});
        };
    }
    ~Whole() { xfer::gTransferProbe = nullptr; }

    Lines all() const {
        Lines out;
        for (const auto& c : ins.link.sim.commands()) out.push_back(wire(c));
        return out;
    }
    // The commands up to the first group check with this name (or the end).
    Lines slice(size_t from, size_t to) const {
        const Lines a = all();
        if (from >= to || from >= a.size()) return {};
        return Lines(a.begin() + static_cast<long>(std::min(from, a.size())),
                     a.begin() + static_cast<long>(std::min(to, a.size())));
    }
    Lines groups() const {
        Lines out;
        for (const auto& m : marks) out.push_back(m.first);
        return out;
    }
    size_t at(const std::string& group) const {
        for (const auto& m : marks)
            if (m.first == group) return m.second;
        return static_cast<size_t>(-1);
    }

    // The message boxes since the setup was loaded.
    std::vector<RecordedBox> boxes() const {
        return std::vector<RecordedBox>(ins.ui.boxes.begin() + static_cast<long>(boxesBefore), ins.ui.boxes.end());
    }

    QTemporaryDir oemDir;
    Instrument ins;
    std::vector<std::pair<std::string, size_t>> marks;
    size_t boxesBefore = 0;
};

