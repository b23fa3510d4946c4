// CheckLine and Transceive through the real serial code against zrt-sim on a pseudo-terminal.
#include "RaisedText.h"
#include "SimulatedController.h"
#include "keycopy/KeyCopyLink.h"

#include <gtest/gtest.h>

namespace zrt::keycopy {
namespace {

using testing::RaisedText;
using testing::SimulatedController;

// Shorter waits than keycopy's own where a test waits for nothing to come.
constexpr platform::ReadTimeouts QuickTimeouts{100, 5, 300};

// A simulator with a link on its port. The link's pause callback only records the milliseconds
// asked for, so a test can check the retries without sitting through their waits. Member order
// matters: the link uses the controller's port and writes to pauses, so it is built last and
// destroyed first.
struct Exchange {
    explicit Exchange(const QStringList& arguments)
        : controller(arguments), link(controller.Port(), [this](int ms) { pauses.push_back(ms); }) {
    }

    SimulatedController controller;
    std::vector<int> pauses;
    KeyCopyLink link;
};

const CommandRecord ReadDate = MakeRequest({0x21, 0x00});

TEST(SimExchange, LineCheckFindsTheIdleTrafficOfIButtonAndRfidLinesOnly) {
    struct Case {
        const char* sync;
        InterfaceType type;
        bool passes;
    };
    for (const Case& c :
         {Case{"ibutton", InterfaceType::Kelvo, true}, Case{"rfid", InterfaceType::Kelvo, true},
          Case{"rfid", InterfaceType::Rasmi, true}, Case{"net", InterfaceType::Tendu, false}}) {
        Exchange e({"--sync", c.sync});
        ASSERT_TRUE(e.controller.IsReady()) << e.controller.ErrorText().toStdString();
        // The controller's constructor has already set keycopy's own timeouts, so the shorter ones
        // must be set after it.
        if (!c.passes)
            e.controller.Port().setTimeouts(QuickTimeouts);
        EXPECT_EQ(e.link.CheckLine(c.type), c.passes) << c.sync;
        // A check that finds nothing asks for four pauses before it gives up; one that passes asks
        // for none.
        EXPECT_EQ(e.pauses.size(), c.passes ? 0u : 4u);
    }
}

TEST(SimExchange, IdleBytesBeforeTheEchoDoNotSpoilTheExchange) {
    for (const char* sync : {"ibutton", "rfid"}) {
        Exchange e({"--sync", sync});
        ASSERT_TRUE(e.controller.IsReady()) << e.controller.ErrorText().toStdString();
        ASSERT_TRUE(e.link.CheckLine(InterfaceType::Kelvo));
        for (int i = 0; i < 5; ++i) {
            const CommandRecord date = e.link.Transceive(ReadDate, 1, false, 2);
            EXPECT_TRUE(date.success) << sync << " exchange " << i;
            EXPECT_EQ(date.data[0], 7) << "2007";
        }
        // Each retry would have recorded a pause, so an empty list shows that every exchange
        // succeeded at the first attempt.
        EXPECT_TRUE(e.pauses.empty());
    }
}

// The faults cut replies 1 and 2 short, so the third attempt is the first whole one, and each
// failed attempt costs one pause of 1000 ms.
TEST(SimExchange, ShortRepliesAreRetriedUntilOneIsWhole) {
    Exchange e({"--no-pacing", "--fault", "short-reply@1", "--fault", "short-reply@2"});
    ASSERT_TRUE(e.controller.IsReady()) << e.controller.ErrorText().toStdString();
    const CommandRecord date = e.link.Transceive(ReadDate, 1, false, 2);
    EXPECT_TRUE(date.success);
    EXPECT_EQ(date.data[1], 3);
    EXPECT_EQ(e.pauses, (std::vector<int>{1000, 1000}));
    EXPECT_EQ(e.link.kRxd().substr(e.link.kRxd().size() - 2), ":3");
}

// A whole reply from another address is no short reply: it is raised at once, not retried.
TEST(SimExchange, ReplyFromAWrongAddressIsRaised) {
    Exchange e({"--no-pacing", "--fault", "bad-address@1"});
    ASSERT_TRUE(e.controller.IsReady()) << e.controller.ErrorText().toStdString();
    EXPECT_EQ(RaisedText([&] { e.link.Transceive(ReadDate, 1, false, 2); }),
              QStringLiteral("Приет Грешен Адрес!"));
    EXPECT_TRUE(e.pauses.empty());
}

TEST(SimExchange, MissingEchoIsRaised) {
    // On the ibutton line bytes still arrive by themselves and must not be taken for the echo; on
    // the net line nothing arrives at all.
    for (const char* sync : {"net", "ibutton"}) {
        Exchange e({"--sync", sync, "--fault", "no-echo"});
        ASSERT_TRUE(e.controller.IsReady()) << e.controller.ErrorText().toStdString();
        e.controller.Port().setTimeouts(QuickTimeouts);
        EXPECT_EQ(RaisedText([&] { e.link.Transceive(ReadDate, 1, false, 2); }),
                  QStringLiteral("Няма Ехо от Мрежовият Концентратор->Проверете Кабела"))
            << sync;
    }
}

} // namespace
} // namespace zrt::keycopy
