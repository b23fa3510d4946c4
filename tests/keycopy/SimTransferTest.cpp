// Model, download and upload against zrt-sim, compared byte for byte with its key memory.
#include "RaisedText.h"
#include "SimulatedController.h"
#include "keycopy/KeyCopyOperations.h"

#include <gtest/gtest.h>

namespace zrt::keycopy {
namespace {

using testing::KeyDump;
using testing::RaisedText;
using testing::SimulatedController;

// Keeps the latest parameters only, but every reported key number in order, so a test can check
// where a run began, ended or stopped.
class RecordingObserver : public OperationObserver {
public:
    void ParametersChanged(const ControllerParameters& shown) override { parameters = shown; }
    void WorkKeyChanged(int keyNumber, int, int) override { workKeys.push_back(keyNumber); }
    void TransferCompleted() override { ++completed; }

    ControllerParameters parameters;
    std::vector<int> workKeys;
    int completed = 0;
};

// One simulated lock system and keycopy's operations on it.
struct LockSystem {
    // The link discards its pauses, so retries cost no extra waiting. Operations holds on to the
    // link, the buffer and the observer: it is declared last for that reason, and the buffer must
    // outlive the whole system.
    LockSystem(const QStringList& arguments, MemoryBuffer& buffer, InterfaceType type)
        : controller(QStringList{"--no-pacing", "--sync", "rfid"} + arguments),
          link(controller.Port(), [](int) {}), operations(link, buffer, observer) {
        operations.SetInterfaceType(type);
    }

    SimulatedController controller;
    KeyCopyLink link;
    RecordingObserver observer;
    KeyCopyOperations operations;
};

// The length is 8 for Kelvo keys and 16 for Tendu keys; it must not exceed the size of the
// record's key array.
std::vector<std::uint8_t> KeyBytes(const KeyRecord& record, int length) {
    return {record.key.begin(), record.key.begin() + length};
}

// Fills a position with recognisable content, so that a test can tell bytes a transfer replaced
// from bytes it left alone.
KeyRecord Marked(int seed) {
    KeyRecord record;
    record.status = 0x5A;
    record.key.fill(static_cast<std::uint8_t>(seed));
    return record;
}

TEST(SimTransfer, ModelFillsEveryLabel) {
    MemoryBuffer buffer;
    LockSystem system({"--model", "A1B2-0C03", "--date", "2021-11-05", "--keys", "12"}, buffer,
                      InterfaceType::Rasmi);
    ASSERT_TRUE(system.controller.IsReady()) << system.controller.ErrorText().toStdString();
    system.operations.Model();
    ControllerParameters expected;
    expected.model = QStringLiteral("Модел:A1B2");
    expected.version = QStringLiteral("Версия:0C03");
    // The date is shown as day, month and two-digit year without leading zeros: 2021-11-05 becomes
    // 5/11/21.
    expected.date = QStringLiteral("Дата:5/11/21");
    expected.status = QStringLiteral("Статус: Активна връзка!");
    expected.maxKeys = QStringLiteral("Макс. Ключове:999");
    expected.allKeys = QStringLiteral("Общ брой ключове: 12");
    expected.activeKeys = QStringLiteral("Активни ключове: 12");
    expected.interfaceName = QStringLiteral("Интерфейс:Rasmi");
    EXPECT_EQ(system.observer.parameters, expected);
}

// Exchange 1 reads the model. Exchanges 2 to 5 are the date request and its three retries, all cut
// short, so Model() gives up with the model label already filled.
TEST(SimTransfer, ModelWithoutTheDateSaysTheSystemIsNotProgramming) {
    MemoryBuffer buffer;
    LockSystem system({"--capacity-code", "7", "--fault", "short-reply@2", "--fault",
                       "short-reply@3", "--fault", "short-reply@4", "--fault", "short-reply@5"},
                      buffer, InterfaceType::Kelvo);
    ASSERT_TRUE(system.controller.IsReady()) << system.controller.ErrorText().toStdString();
    EXPECT_EQ(RaisedText([&] { system.operations.Model(); }),
              QStringLiteral("Няма връзка с Централата->Проверете Кабела или не е в Режим на "
                             "програмиране!"));
    EXPECT_EQ(system.observer.parameters.model, QStringLiteral("Модел:A100"));
    EXPECT_EQ(system.observer.parameters.status,
              QStringLiteral("Статус: Не е в режим на програмиране"));
    // The faults are tied to exchange numbers that have passed, so this second call gets through.
    // Capacity code 7 yields no maximum, and the label stays without a number.
    system.operations.Model();
    EXPECT_EQ(system.observer.parameters.maxKeys, QStringLiteral("Макс. Ключове:"));
}

TEST(SimTransfer, KelvoKeysGoDownToTheBufferAndUpToAnotherSystem) {
    MemoryBuffer buffer;
    buffer.at(10) = Marked(0x77);
    std::optional<KeyDump> source;
    {
        LockSystem system({"--keys", "30", "--key-form", "v05", "--capacity-code", "3"}, buffer,
                          InterfaceType::Kelvo);
        ASSERT_TRUE(system.controller.IsReady()) << system.controller.ErrorText().toStdString();
        // The run names the first key in the lock system, the first buffer position and the count:
        // keys 3 to 22 go to positions 10 to 29.
        system.operations.Download({3, 10, 20});
        EXPECT_EQ(system.observer.parameters.maxKeys, QStringLiteral("Макс. Ключове:128"));
        EXPECT_EQ(system.observer.parameters.allKeys, QStringLiteral("Общ брой ключове: 30"));
        EXPECT_EQ(system.observer.workKeys.front(), 3);
        EXPECT_EQ(system.observer.workKeys.back(), 22);
        EXPECT_EQ(system.observer.completed, 1);
        // The dump exists only after the simulator stops, and it is kept outside this block
        // because the upload below is compared with it too.
        source = system.controller.StopAndDump();
    }
    ASSERT_TRUE(source);
    for (int i = 0; i < 20; ++i) {
        const KeyRecord& record = buffer.at(10 + i);
        EXPECT_EQ(KeyBytes(record, 8), source->Key(3 + i)) << "key " << 3 + i;
        // A Kelvo key has its status in its own top byte, so the record's status must repeat byte
        // 7.
        EXPECT_EQ(record.status, record.key[7]);
    }
    EXPECT_EQ(buffer.at(10).key[12], 0x77) << "bytes 8 to 15 stay as they were";
    EXPECT_EQ(buffer.UsedPositions(), 20);

    LockSystem target({"--keys", "0"}, buffer, InterfaceType::Kelvo);
    ASSERT_TRUE(target.controller.IsReady()) << target.controller.ErrorText().toStdString();
    // The same run in the other direction: positions 10 to 29 go to keys 3 to 22.
    target.operations.Upload({3, 10, 20});
    const auto written = target.controller.StopAndDump();
    ASSERT_TRUE(written);
    // Keys 1, 2 and 23 to 30 are checked as well, because an upload must leave keys outside its
    // range empty.
    for (int k = 1; k <= 30; ++k)
        EXPECT_EQ(written->Key(k),
                  k >= 3 && k <= 22 ? source->Key(k) : std::vector<std::uint8_t>(8, 0))
            << k;
}

TEST(SimTransfer, TenduKeysTravelWithTheirStatus) {
    MemoryBuffer buffer;
    buffer.at(9) = Marked(0x33); // becomes a free position: key 24 is free
    std::optional<KeyDump> source;
    {
        LockSystem system({"--key-length", "16", "--keys", "20", "--sync", "ibutton"}, buffer,
                          InterfaceType::Tendu);
        ASSERT_TRUE(system.controller.IsReady()) << system.controller.ErrorText().toStdString();
        // Keys 15 to 24 go to positions 1 to 10. The system holds only 20 keys, so six positions
        // end up used and the last four free.
        system.operations.Download({15, 1, 10});
        EXPECT_EQ(system.observer.parameters.maxKeys, QStringLiteral("Макс. Ключове:"))
            << "Tendu reads no capacity";
        source = system.controller.StopAndDump();
    }
    ASSERT_TRUE(source);
    for (int i = 0; i < 10; ++i) {
        const int k = 15 + i;
        EXPECT_EQ(KeyBytes(buffer.at(1 + i), 16), source->Key(k)) << k;
        // Internal bytes are counted from 0, so the status of key 15 is in byte 14.
        const std::uint8_t status = source->internal[static_cast<std::size_t>(k - 1)];
        // A free key is 0xFF in the lock system but 0 in the buffer; other status values pass
        // unchanged.
        EXPECT_EQ(buffer.at(1 + i).status, status == 0xFF ? 0 : status) << k;
    }
    EXPECT_EQ(buffer.UsedPositions(), 6);
    EXPECT_EQ(buffer.at(10).status, 0);

    LockSystem target({"--key-length", "16"}, buffer, InterfaceType::Tendu);
    ASSERT_TRUE(target.controller.IsReady()) << target.controller.ErrorText().toStdString();
    // Positions 1 to 10 go to keys 101 to 110, away from their old numbers, so a mix-up of key
    // number and position would show.
    target.operations.Upload({101, 1, 10});
    const auto written = target.controller.StopAndDump();
    ASSERT_TRUE(written);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(written->Key(101 + i), source->Key(15 + i));
        // The status bytes must equal the source's, so a position with status 0 has to end as 0xFF
        // in the target, not as 0.
        EXPECT_EQ(written->internal[static_cast<std::size_t>(100 + i)],
                  source->internal[static_cast<std::size_t>(14 + i)]);
    }
}

// Four exchanges come before the keys, so key 1 takes 5 to 8 and key 2 starts at 9. Its second
// word is exchange 10 and the retries are 11 to 13; with all four short, the download gives up.
TEST(SimTransfer, AFailedKeyStopsTheDownloadAndKeepsTheKeysBeforeIt) {
    MemoryBuffer buffer;
    buffer.at(2) = Marked(0x44);
    // Exchanges: 20, 21, 57, 00, then four words a key; the second word of key 2 never comes.
    LockSystem system({"--keys", "5", "--fault", "short-reply@10", "--fault", "short-reply@11",
                       "--fault", "short-reply@12", "--fault", "short-reply@13"},
                      buffer, InterfaceType::Kelvo);
    ASSERT_TRUE(system.controller.IsReady()) << system.controller.ErrorText().toStdString();
    EXPECT_EQ(RaisedText([&] {
                  system.operations.Download({1, 1, 5});
              }),
              QStringLiteral("Проблем при операцията! Моля проверете кабела и повтотере!"));
    // The key number is reported before the key is read, so the last one reported is the key that
    // failed.
    EXPECT_EQ(system.observer.workKeys.back(), 2);
    EXPECT_EQ(system.observer.completed, 0) << "a stopped run does not empty \"Work Key\"";
    EXPECT_NE(buffer.at(1).status, 0);
    EXPECT_EQ(buffer.at(2), Marked(0x44)) << "a key is stored whole or not at all";
    EXPECT_EQ(buffer.at(3), KeyRecord{});
}

// Code 3 allows 128 keys, and 30 keys from number 100 would end at 129, one too many. Code 7 gives
// no maximum, so even a start at key 1 is refused.
TEST(SimTransfer, CapacityLimitsStopBeforeAnyKeyIsRead) {
    MemoryBuffer buffer;
    for (const auto& [code, run, text] :
         {std::tuple{"3", TransferRun{100, 1, 30},
                     QStringLiteral("Брой Ключове (надвишава макс. брой ключове в заключващата "
                                    "система)!!")},
          std::tuple{"7", TransferRun{1, 1, 1},
                     QStringLiteral("Невалиден стартов номет в заключващата система!!")}}) {
        LockSystem system({"--keys", "3", "--capacity-code", code}, buffer, InterfaceType::Rasmi);
        ASSERT_TRUE(system.controller.IsReady()) << system.controller.ErrorText().toStdString();
        EXPECT_EQ(RaisedText([&] { system.operations.Upload(run); }), text);
        // No key number was reported, so the refusal came before the first key was touched.
        EXPECT_TRUE(system.observer.workKeys.empty());
    }
}

} // namespace
} // namespace zrt::keycopy
