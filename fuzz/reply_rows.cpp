// The reply decoder: any reply text for any sent command, routed as the link routes it (the
// sent frame's command and register select the row; a reply too short for the row runs
// nothing) into the rows that the identification and the configuration chains register.
#include "FuzzApplication.h"
#include "FuzzInput.h"
#include "FuzzTarget.h"

#include "ConfigurationChains.h"
#include "dialogs/core/ScriptedDialogs.h"
#include "link/core/CommHistory.h"
#include "link/core/CommLink.h"
#include "link/core/ReplyDecoder.h"
#include "protocol/FrameCodec.h"
#include "session/IdentificationReply.h"

#include <QCoreApplication>

namespace {

using namespace zrt;

// The identification rows as the main window registers them, and every configuration chain
// with its own rows, on one link that is never connected.
struct Owners {
    Owners() {
        dialogs::installDialogs(&answers);
        link::ReplyDecoder& rows = link.Decoder();
        rows.RegisterRow(0x21, {4, [](const std::string& replyHex) {
                                    (void)session::DecodeProductionDate(replyHex);
                                }});
        rows.RegisterRow(0x20, {4, [](const std::string& replyHex) {
                                    if (const auto model = session::DecodeModelVersion(replyHex))
                                        (void)session::ModelKey(model->model, model->version);
                                }});
    }

    dialogs::ScriptedDialogs answers;
    link::CommHistory history;
    link::CommLink link{history};
    fuzz::ConfigurationChains chains{link};
};

Owners& TheOwners() {
    fuzz::EnsureApplication();
    static Owners owners;
    return owners;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    protocol::Bytes sentFrame{0xA5, 0xA5, 0x00, input.Byte(), input.Byte()};
    // Mostly the hex text of received bytes, as the link hands it over; sometimes any text.
    const bool anyText = input.Byte() == 0xFF;
    const std::vector<std::uint8_t> rest = input.Rest();
    const std::string replyHex = anyText ? std::string(rest.begin(), rest.end())
                                         : protocol::BytesToHex(rest.data(), rest.size());
    Owners& owners = TheOwners();
    const link::DecoderRow* row = owners.link.Decoder().Find(sentFrame);
    if (row != nullptr && link::ReplyDataByteCount(replyHex) >= row->replyBytesRead && row->update)
        row->update(replyHex);
    // Messages a row leaves for after the reply.
    QCoreApplication::processEvents();
    owners.answers.clear();
    return 0;
}
