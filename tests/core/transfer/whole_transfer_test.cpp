// A whole upload and a whole download of each model's shipped default setup
// against the simulated instrument, compared command by command with the
// wire forms written out in tests/core/transfer/golden/<case>.txt: one command a
// line, from the first command after the connection to the last, each stretch
// headed by the group check that closes it. The files were worked out by hand
// from the group tables and the setup files, not recorded from a run; mend a
// file only after checking the changed lines the same way.
#include <fstream>
#include <string>

#include "transfer/setup_transfer.h"
#include "transfer/whole_setup.h"

namespace {

struct Golden {
    Lines commands;
    Lines heading;  // the group each command belongs to, for the failure report
};

Golden golden(const std::string& name) {
    std::ifstream in(std::string(FLOWSETUP_SOURCE_DIR) + "/tests/core/transfer/golden/" + name + ".txt");
    Golden g;
    std::string line, group = "(start)";
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line[0] == '#') {
            group = line.size() > 2 ? line.substr(2) : "";
            continue;
        }
        g.commands.push_back(line);
        g.heading.push_back(group);
    }
    return g;
}

struct WholeCase {
    const char* name;  // golden file stem
    int model;
    const char* file;
    bool le;
    bool upload;
};

const WholeCase kCases[] = {
    {"model1_upload", 1, "Default.ZR1", false, true},
    {"model1_download", 1, "Default.ZR1", false, false},
    {"model2_upload", 2, "Default.ZR2", false, true},
    {"model2_download", 2, "Default.ZR2", false, false},
    {"model3_upload", 3, "Default.ZR3", false, true},
    {"model3_download", 3, "Default.ZR3", false, false},
    {"model4_upload", 4, "Default.9K1", false, true},
    {"model4_download", 4, "Default.9K1", false, false},
    {"model5_zr1le_upload", 5, "Default.LE", true, true},
    {"model5_zr1le_download", 5, "Default.LE", true, false},
};

TEST(WholeTransfer, EachCaseSendsExactlyTheWorkedOutCommands) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const Golden expected = golden(c.name);
        ASSERT_GT(expected.commands.size(), 50u) << "golden file missing or cut short";
        Whole w(c.model, c.file, c.le);
        c.upload ? UploadSetup() : DownloadSetup();
        const Lines sent = w.slice(w.at("connection"), static_cast<size_t>(-1));
        // Name the first difference and its group; a diff of hundreds of lines hides it.
        const size_t n = std::min(sent.size(), expected.commands.size());
        size_t i = 0;
        while (i < n && sent[i] == expected.commands[i]) ++i;
        if (i < n || sent.size() != expected.commands.size())
            ADD_FAILURE() << "first difference at command " << i + 1 << " ("
                          << (i < expected.commands.size() ? expected.heading[i] : "after the last") << "): sent \""
                          << (i < sent.size() ? sent[i] : "<nothing>") << "\", expected \""
                          << (i < expected.commands.size() ? expected.commands[i] : "<nothing>") << "\"; "
                          << sent.size() << " commands sent, " << expected.commands.size() << " expected";
        EXPECT_EQ(xfer::uploadView().errors(), Lines{});
        EXPECT_EQ(xfer::downloadView().errors(), Lines{});
        EXPECT_EQ((c.upload ? xfer::lastUploadEnd() : xfer::lastDownloadEnd()), xfer::RunEnd::Complete);
    }
}

} // namespace
