// The reply decoder: any reply text for any sent command, routed as the link routes it (the
// sent frame's command and register select the row; a reply too short for the row runs
// nothing) into the rows the windows register and the decoding behind them.
#include "FuzzInput.h"
#include "FuzzTarget.h"

#include "FrameCodec.h"
#include "IdentificationReply.h"
#include "ReplyDecoder.h"

namespace {

using namespace zrt;

link::ReplyDecoder& Rows() {
    static link::ReplyDecoder decoder = [] {
        link::ReplyDecoder rows;
        rows.RegisterRow(0x21, {4, [](const std::string& replyHex) {
                                    (void)app::DecodeProductionDate(replyHex);
                                }});
        rows.RegisterRow(0x20, {4, [](const std::string& replyHex) {
                                    if (const auto model = app::DecodeModelVersion(replyHex))
                                        (void)app::ModelKey(model->model, model->version);
                                }});
        return rows;
    }();
    return decoder;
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
    const link::DecoderRow* row = Rows().Find(sentFrame);
    if (row != nullptr && link::ReplyDataByteCount(replyHex) >= row->replyBytesRead && row->update)
        row->update(replyHex);
    return 0;
}
