// The controller's answers to whole request frames, and how the framer cuts the byte stream.
#include "Controller.h"
#include "RequestFramer.h"

#include <gtest/gtest.h>

namespace zrt::sim {
namespace {

// The text must be valid hexadecimal; value() throws on anything else.
Bytes Hex(std::string_view text) {
    return protocol::HexToBytes(text).value();
}

// These values can be followed into the replies below: 1234 and 5678 appear high byte first, and
// the date 2012, 12, 5 with the number 99 becomes 0C 0C 05 63.
ControllerState Identified() {
    ControllerState state;
    state.identification = Identification{0x1234, 0x5678, 2012, 12, 5, 99};
    return state;
}

struct AnswerCase {
    const char* name;
    const char* request;
    const char* reply; // empty: the controller stays silent
};

class ControllerAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(ControllerAnswer, RepliesWithTheFrameOrStaysSilent) {
    Controller controller(Identified());
    const std::optional<Bytes> reply = controller.Answer(Hex(GetParam().request));
    if (std::string_view(GetParam().reply).empty())
        EXPECT_FALSE(reply.has_value());
    else
        EXPECT_EQ(protocol::BytesToHex(reply.value()), GetParam().reply);
}

// The bytes of a valid frame add up to a multiple of 256: 55 A5 0F F7 gives 200 in hexadecimal.
// BadSum misses this by one. The other silent cases have a correct sum, so it must be another
// check that rejects them.
INSTANTIATE_TEST_SUITE_P(
    Frames, ControllerAnswer,
    ::testing::Values(AnswerCase{"Ping", "A5A500B6", "55A50FF7"},
                      AnswerCase{"ModelAndVersion", "A5A511200085", "55A52D12345678C5"},
                      AnswerCase{"ProductionDate", "A5A511210084", "55A52D0C0C056359"},
                      AnswerCase{"BadSum", "A5A511210085", ""},
                      AnswerCase{"BadHeaderCheck", "A5A512210083", ""},
                      AnswerCase{"OtherAddress", "A5A410210086", ""},
                      AnswerCase{"CountDisagreesWithLength", "A5A522210073", ""},
                      AnswerCase{"UnknownCommand", "A5A51199000C", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RequestFramer, EndsAFrameAtItsCommandsLengthAndNotBefore) {
    Controller controller{ControllerState{}};
    struct Case {
        const char* bytes;
        std::size_t completeAt; // 0: not complete, left to the quiet line
    };
    for (const Case& c : {Case{"A5A500B6", 4}, Case{"A5A511210084", 6}, Case{"A5A511200085", 6},
                          Case{"A5A51199000C", 0}, Case{"A5A5FF", 0}}) {
        // A new framer for each case, so the bytes of an unfinished frame do not run into the next
        // one. It takes the frame lengths from the controller's command table, which is why the
        // unknown command 99 is never complete, even with all six bytes fed.
        RequestFramer framer(controller.Commands());
        std::size_t completedAt = 0;
        const Bytes bytes = Hex(c.bytes);
        // Feeding stops at the first complete frame. The index is raised by one to give a count of
        // bytes, which leaves 0 free to mean that no frame ended.
        for (std::size_t i = 0; i < bytes.size() && completedAt == 0; ++i)
            if (framer.Feed(bytes[i]))
                completedAt = i + 1;
        EXPECT_EQ(completedAt, c.completeAt) << c.bytes;
    }
}

} // namespace
} // namespace zrt::sim
