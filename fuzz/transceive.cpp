// keycopy's side of an exchange: any bytes from the line after each frame it sends, through
// Transceive alone or through the operation behind a button (Ping, Model, a short download or
// upload), on every interface type. An exchange ends in a result or a KeyCopyError, never more.
#include "FuzzInput.h"
#include "FuzzTarget.h"

#include "ScriptedLine.h"
#include "keycopy/KeyCopyError.h"
#include "keycopy/KeyCopyLink.h"
#include "keycopy/KeyCopyOperations.h"

namespace {

using namespace zrt::keycopy;

class SilentObserver final : public OperationObserver {
public:
    void ParametersChanged(const ControllerParameters&) override {}
    void WorkKeyChanged(int, int, int) override {}
    void TransferCompleted() override {}
};

TransferRun ShortRun(zrt::fuzz::FuzzInput& input) {
    TransferRun run;
    run.keyStart = 1 + input.Byte() % 8;
    run.bufferStart = 1 + input.Byte() % 8;
    run.count = 1 + input.Byte() % 3;
    return run;
}

void RunCase(zrt::fuzz::FuzzInput& input) {
    const std::uint8_t choice = input.Byte();
    const bool echoes = (choice & 0x80) == 0;
    testing::ScriptedLine line([&input, echoes](const testing::ScriptedLine::Bytes& frame) {
        testing::ScriptedLine::Bytes answer = echoes ? frame : testing::ScriptedLine::Bytes{};
        const std::vector<std::uint8_t> reply = input.Run();
        answer.insert(answer.end(), reply.begin(), reply.end());
        return answer;
    });
    line.idle = input.Run();
    KeyCopyLink link(line, [](int) {});
    MemoryBuffer buffer;
    for (int position = 1; position <= 16; ++position)
        buffer.at(position) = {static_cast<std::uint8_t>(position), {0x10, 0x20, 0x30}};
    SilentObserver observer;
    KeyCopyOperations operations(link, buffer, observer);
    operations.SetInterfaceType(static_cast<InterfaceType>((choice >> 3) % 3));

    switch (choice % 5) {
    case 0: {
        const int n = input.Byte();
        const bool noReply = input.Byte() & 1;
        const int e = static_cast<std::int8_t>(input.Byte());
        link.Transceive(MakeRequest({input.Byte(), input.Byte(), input.Byte()}), n, noReply, e);
        break;
    }
    case 1:
        operations.Ping();
        break;
    case 2:
        operations.Model();
        break;
    case 3:
        operations.Download(ShortRun(input));
        break;
    default:
        operations.Upload(ShortRun(input));
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zrt::fuzz::FuzzInput input(data, size);
    try {
        RunCase(input);
    } catch (const KeyCopyError&) {
    }
    return 0;
}
