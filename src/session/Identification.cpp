/*
 * Asks the controller for its production date and model, and passes the decoded answers to a
 * listener. The constructor registers one reply handler per command with the link's decoder; Ask
 * then submits the commands, and each reply comes back through its handler.
 */
#include "session/Identification.h"

#include "protocol/CommandCodes.h"

namespace zrt::session {

Identification::Identification(link::CommLink& link, Listener listener)
    : link_(link), listener_(std::move(listener)) {
    // Both handlers capture this object, so it must live as long as the decoder may call them.
    link::ReplyDecoder& decoder = link_.Decoder();
    decoder.RegisterRow(protocol::command::ReadProductionDate,
                        {protocol::IdentificationReplyBytes, [this](const std::string& replyHex) {
                             const auto date = DecodeProductionDate(replyHex);
                             // A reply that does not decode is dropped and leaves the link
                             // unidentified; a model reply never marks it.
                             if (!date)
                                 return;
                             if (listener_.dateRead)
                                 listener_.dateRead(*date);
                             link_.SetIdentified();
                         }});
    decoder.RegisterRow(protocol::command::ReadModelVersion,
                        {protocol::IdentificationReplyBytes, [this](const std::string& replyHex) {
                             const auto model = DecodeModelVersion(replyHex);
                             if (model && listener_.modelRead)
                                 listener_.modelRead(*model);
                         }});
}

void Identification::Ask(bool date, bool model) {
    const protocol::Address address = link_.AddressBytes();
    const auto ask = [&](std::uint8_t command) {
        if (!link_.CommandQueued(command))
            link_.SubmitCommand(address, {protocol::NoArgument}, command);
    };
    if (date)
        ask(protocol::command::ReadProductionDate);
    if (model)
        ask(protocol::command::ReadModelVersion);
}

} // namespace zrt::session
