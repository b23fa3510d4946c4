#include "keycopy/KeyCopyLink.h"
#include "ScriptedLine.h"
#include "keycopy/KeyCopyError.h"
#include "protocol/FrameCodec.h"

#include "RaisedText.h"

#include <gtest/gtest.h>

namespace zrt::keycopy {
namespace {

using testing::RaisedText;

using testing::ScriptedLine;
using Bytes = ScriptedLine::Bytes;

const Bytes PingAnswer{0x55, 0xA5, 0x0F, 0xF7};

Bytes Reply(const Bytes& data) {
    return protocol::BuildReplyFrame(protocol::DefaultAddress, data);
}

Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A line whose n-th written frame (from 0) gets answers[n] after its echo.
struct Scripted {
    // line must be declared before link, which is built from it. The lambda reads line.written and
    // so counts on ScriptedLine storing a frame before asking for its answer: at the first write
    // the size is 1 and n is 0. Frames beyond the answers get the bare echo.
    explicit Scripted(std::vector<Bytes> answers)
        : line([this, answers = std::move(answers)](const Bytes& frame) {
              const std::size_t n = line.written.size() - 1;
              return Concat(frame, n < answers.size() ? answers[n] : Bytes{});
          }),
          link(line, [this](int ms) { pauses.push_back(ms); }) {}

    ScriptedLine line;
    KeyCopyLink link;
    std::vector<int> pauses;
};

TEST(KeyCopyLink, PingIsTheFourBytePingFrame) {
    Scripted s({PingAnswer});
    const CommandRecord result = s.link.Transceive(CommandRecord{}, 0, false, 0);
    EXPECT_TRUE(result.success);
    ASSERT_EQ(s.line.written.size(), 1u);
    // The four bytes add up to 0x200, so the low byte of their sum is zero; the last byte brings
    // that about.
    EXPECT_EQ(s.line.written[0], (Bytes{0xA5, 0xA5, 0x00, 0xB6}));
    EXPECT_EQ(s.link.kTxd(), "A5A500B6");
}

TEST(KeyCopyLink, RequestFramesFollowTheFrameLayout) {
    Scripted s({Reply({0xA1, 0x00, 0x01, 0x05}), Reply({0x12, 0x34}), Reply({0, 0})});
    // The numbers passed here match half the byte counts: 1 for a request of 2 bytes, and 2 for a
    // reply of 4 data bytes.
    const CommandRecord model = s.link.Transceive(MakeRequest({0x20, 0x00}), 1, false, 2);
    EXPECT_EQ(s.line.written[0], (Bytes{0xA5, 0xA5, 0x11, 0x20, 0x00, 0x85}));
    EXPECT_TRUE(model.success);
    EXPECT_EQ(model.data[0], 0xA1);
    EXPECT_EQ(model.data[3], 0x05);

    s.link.Transceive(MakeRequest({0x10, 0x00, 0x10, 0x00}), 2, false, 1);
    EXPECT_EQ(s.line.written[1],
              protocol::BuildFrame(0x10, protocol::DefaultAddress, {0x00, 0x10, 0x00}));
    s.link.Transceive(MakeRequest({0xE1, 0x00, 0x10, 0xAB, 0xCD, 0x00}), 3, true, 1);
    EXPECT_EQ(s.line.written[2],
              protocol::BuildFrame(0xE1, protocol::DefaultAddress, {0x00, 0x10, 0xAB, 0xCD, 0x00}));
}

TEST(KeyCopyLink, ShortRepliesAreRetriedAfterAPause) {
    const Bytes good = Reply({0x12, 0x34});
    const Bytes shortReply(good.begin(), good.end() - 1);
    Scripted s({shortReply, shortReply, shortReply, good});
    const CommandRecord result = s.link.Transceive(MakeRequest({0x10, 0, 0, 0}), 2, false, 1);
    EXPECT_TRUE(result.success);
    EXPECT_EQ(s.line.written.size(), 4u);
    EXPECT_EQ(s.pauses, (std::vector<int>{1000, 1000, 1000}));
    EXPECT_EQ(s.link.kRxd().substr(s.link.kRxd().size() - 2), ":4");
}

TEST(KeyCopyLink, FourFailedAttemptsGiveAFailedResultWithoutAMessage) {
    Bytes badSum = Reply({0x12, 0x34});
    badSum.back() ^= 0x01;
    // The fifth answer is good, so a fifth attempt would turn the result into a success.
    Scripted s({badSum, badSum, badSum, badSum, Reply({0x12, 0x34})});
    CommandRecord result;
    EXPECT_EQ(RaisedText([&] {
                  result = s.link.Transceive(MakeRequest({0x10, 0, 0, 0}), 2, false, 1);
              }),
              QString());
    EXPECT_FALSE(result.success);
    EXPECT_EQ(s.line.written.size(), 4u);
    EXPECT_TRUE(s.pauses.empty()) << "a damaged reply is retried at once";
}

TEST(KeyCopyLink, WrongReplyAddressIsRaisedEvenWithARightSum) {
    Bytes wrong = Reply({0x12, 0x34});
    wrong[0] = 0xA5;
    // The sum is made right again after the first byte changes, so only the address can be at
    // fault.
    wrong.back() = protocol::SumCheck(wrong.data(), wrong.size() - 1);
    Scripted s({wrong});
    EXPECT_EQ(RaisedText([&] {
                  s.link.Transceive(MakeRequest({0x10, 0, 0, 0}), 2, false, 1);
              }),
              QStringLiteral("Приет Грешен Адрес!"));
}

TEST(KeyCopyLink, MissingEchoIsRaised) {
    // Scripted puts a complete echo in front of its answer, so this line is built by hand and
    // drops the echo's last byte.
    ScriptedLine line([](const Bytes& frame) { return Bytes(frame.begin(), frame.end() - 1); });
    KeyCopyLink link(line, [](int) {});
    EXPECT_EQ(RaisedText([&] {
                  link.Transceive(MakeRequest({0x20, 0}), 1, false, 2);
              }),
              QStringLiteral("Няма Ехо от Мрежовият Концентратор->Проверете Кабела"));
}

TEST(KeyCopyLink, CheckLineWaitsForTheBytesOfTheInterfaceType) {
    struct Case {
        Bytes idle;
        InterfaceType type;
        bool passes;
    };
    // Rasmi needs seven idle bytes, so six fail and the seventh makes it pass; one byte is enough
    // for the other two types.
    const Case cases[] = {
        {{}, InterfaceType::Kelvo, false},
        {{0xF0}, InterfaceType::Kelvo, true},
        {{0xF0}, InterfaceType::Tendu, true},
        {{0x55, 0xA4, 0x1F, 0xA9, 0x00, 0x0D}, InterfaceType::Rasmi, false},
        {{0x55, 0xA4, 0x1F, 0xA9, 0x00, 0x0D, 0x55}, InterfaceType::Rasmi, true},
    };
    for (const Case& c : cases) {
        Scripted s({});
        s.line.idle = c.idle;
        EXPECT_EQ(s.link.CheckLine(c.type), c.passes);
        EXPECT_TRUE(s.line.written.empty()) << "the line check sends nothing";
        EXPECT_EQ(s.pauses.size(), c.passes ? 0u : 4u);
    }
}

} // namespace
} // namespace zrt::keycopy
