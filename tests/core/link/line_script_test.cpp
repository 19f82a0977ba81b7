// The scripted line that the link fuzz target runs: a well-spoken instrument
// gets every command through on both links, and the inputs the fuzzer found
// replay without breaking a rule.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "link/link.h"
#include "support/line_script.h"

namespace {

using linescript::Outcome;

std::string chunk(int when, std::string bytes) {
    std::string out;
    do {
        const size_t n = std::min<size_t>(bytes.size(), 31);
        out += linescript::header(when, n) + bytes.substr(0, n);
        bytes.erase(0, n);
    } while (!bytes.empty());
    return out;
}

// The instrument echoes the device id and the command, each once it has
// heard them, then sends the reply.
std::string conversation(const std::vector<std::string>& replies) {
    std::string script;
    size_t i = 0;
    for (const auto& c : linescript::kSeries) {
        script += chunk(1, linescript::kDeviceId);
        script += chunk(1, std::string(c.item) + (c.value ? c.value : ""));
        script += chunk(1, replies.at(i++));
    }
    return script;
}

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(FLOWSETUP_SOURCE_DIR) + "/tests/core/link/fixtures/line/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(LineScript, AWellSpokenInstrumentGetsEveryCommandThroughOnBothLinks) {
    std::vector<Outcome> out;
    const std::string script = conversation(
        {"\r12.5\r\n", "\rOK\r\n", "\r\nFT-101\r\n", "\rOK\r", "\rINACTIVE ITEM\r\n"});
    ASSERT_EQ(linescript::run(script, &out), "");
    ASSERT_EQ(out.size(), 10u);
    for (int form = 0; form < 2; ++form) {
        const Outcome* o = &out[form * 5];
        SCOPED_TRACE(form ? "network" : "serial");
        EXPECT_EQ(o[0].network, form == 1);
        EXPECT_TRUE(o[0].ok);
        EXPECT_EQ(o[0].value, "12.5");
        EXPECT_TRUE(o[1].ok);
        EXPECT_EQ(o[1].status, kReplyOk);
        EXPECT_TRUE(o[2].ok);
        EXPECT_EQ(o[2].value, "FT-101");
        EXPECT_TRUE(o[3].ok);
        EXPECT_TRUE(o[4].ok);
        EXPECT_EQ(o[4].value, "");
        EXPECT_EQ(o[4].status, kReplyInactive);
    }
}

TEST(LineScript, ReplyWordsEndCommandsAsTheProtocolSays) {
    std::vector<Outcome> out;
    std::string script = chunk(1, "d01") + chunk(1, "v00,11") + chunk(1, "\rCOMMAND NOT FOUND\r\n");
    script += chunk(1, "d01") + chunk(1, "v03,081") + chunk(1, "\rREAD ONLY ITEM\r\n");
    script += chunk(1, "d01") + chunk(1, "m02,01") + chunk(1, "\rbad value\r\n");
    ASSERT_EQ(linescript::run(script, &out), "");
    ASSERT_GE(out.size(), 3u);
    EXPECT_FALSE(out[0].ok);
    EXPECT_EQ(out[0].status, kReplyNotFound);
    EXPECT_FALSE(out[1].ok);
    EXPECT_EQ(out[1].status, kReplyReadOnly);
    EXPECT_TRUE(out[2].ok);
    EXPECT_EQ(out[2].value, "bad value");
    EXPECT_EQ(out[2].status, kReplyBadValue);
}

TEST(LineScript, LettersOf128To255AreValuesAndAControlCharacterIsNoise) {
    std::vector<Outcome> out;
    const std::string script = chunk(1, "d01") + chunk(1, "v00,11") + chunk(1, "\rD\xC9" "BIT \xFF\r\n") +
                               chunk(1, "d01") + chunk(1, "v03,081") + chunk(1, "\rOK\xB0\r\n") + chunk(1, "d01") +
                               chunk(1, "m02,01") + chunk(1, "\r12\t5\r\n");
    ASSERT_EQ(linescript::run(script, &out), "");
    ASSERT_GE(out.size(), 3u);
    EXPECT_TRUE(out[0].ok);
    EXPECT_EQ(out[0].value, "D\xC9" "BIT \xFF");
    EXPECT_TRUE(out[1].ok);
    EXPECT_FALSE(out[2].ok);
    EXPECT_EQ(out[2].value, "");
}

TEST(LineScript, ASilentOrDroppedLineEndsEveryCommand) {
    std::vector<Outcome> out;
    ASSERT_EQ(linescript::run(chunk(7, "") + chunk(6, "d01"), &out), "");
    ASSERT_EQ(out.size(), 10u);
    for (const auto& o : out) EXPECT_FALSE(o.ok) << o.item;
}

// Found by the link fuzz target: with a blank just before the echo of the CR
// on the network link, that echo was taken for the closing CR of an empty
// reply, and the read returned "" although no reply had come.
TEST(LineScriptFindings, NetworkBlankBeforeTheEchoOfTheCr) {
    EXPECT_EQ(linescript::run(fixture("net_blank_before_cr_echo.bin")), "");
}

} // namespace
