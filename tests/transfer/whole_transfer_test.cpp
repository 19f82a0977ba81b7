// A whole upload and a whole download of each model's shipped default setup
// against the simulated instrument, compared command by command with the
// wire forms written out in tests/transfer/golden/<case>.txt (one command a
// line, from the first command after the connection to the last). The files
// were worked out by hand from the group tables, not recorded from a run.
#include <fstream>
#include <string>

#include "transfer/setup_transfer.h"
#include "transfer/whole_setup.h"

namespace {

Lines goldenLines(const std::string& name) {
    std::ifstream in(std::string(FLOWSETUP_SOURCE_DIR) + "/tests/transfer/golden/" + name + ".txt");
    Lines out;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        out.push_back(line);
    }
    return out;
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
};

TEST(WholeTransfer, EachCaseSendsExactlyTheWorkedOutCommands) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Whole w(c.model, c.file, c.le);
        c.upload ? UploadSetup() : DownloadSetup();
        const Lines sent = w.slice(w.at("connection"), static_cast<size_t>(-1));
        if (const char* dir = std::getenv("FLOWSETUP_WIRE_DUMP")) {
            std::ofstream out(std::string(dir) + "/" + c.name + ".txt");
            // Each stretch headed by the group check that closes it.
            const size_t base = w.at("connection");
            size_t i = 0;
            for (const auto& m : w.marks) {
                if (m.second < base || m.second - base <= i) continue;
                out << "# " << m.first << '\n';
                for (; i < m.second - base; ++i) out << sent[i] << '\n';
            }
            if (i < sent.size()) out << "# end\n";
            for (; i < sent.size(); ++i) out << sent[i] << '\n';
        }
        const Lines expected = goldenLines(c.name);
        EXPECT_FALSE(expected.empty());
        // Report the first difference plainly; a whole-list diff of hundreds of lines hides it.
        const size_t n = std::min(sent.size(), expected.size());
        size_t i = 0;
        while (i < n && sent[i] == expected[i]) ++i;
        if (i < n || sent.size() != expected.size())
            ADD_FAILURE() << "first difference at command " << i + 1 << ": sent \""
                          << (i < sent.size() ? sent[i] : "<end>") << "\", expected \""
                          << (i < expected.size() ? expected[i] : "<end>") << "\"";
        EXPECT_EQ(xfer::uploadView().errors(), Lines{});
        EXPECT_EQ(xfer::downloadView().errors(), Lines{});
    }
}

} // namespace
