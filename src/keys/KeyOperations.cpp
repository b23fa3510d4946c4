#include "KeyOperations.h"

#include "CommLink.h"
#include "SubmitRefusal.h"

namespace zrt::keys {

KeyOperations::KeyOperations(link::CommLink& link, KeyOperationsListener& listener)
    : link_(link), listener_(listener) {}

bool KeyOperations::Place(std::uint8_t command, const protocol::Bytes& payload,
                          std::function<void(const std::string&)> action) {
    return link_.SubmitCommand(link_.AddressBytes(), payload, command, std::move(action)) >= 0;
}

bool KeyOperations::Submit(std::uint8_t command, const protocol::Bytes& payload,
                           std::function<void(const std::string&)> action) {
    if (Place(command, payload, std::move(action)))
        return true;
    listener_.CommandRefused(CommandRefusedMessage(link::SubmitRefusalText(link_)));
    return false;
}

// The notice is fixed when the command is placed, so that it names the key the command was for
// even when the user has moved on to another key before the reply.
bool KeyOperations::SubmitWithNotice(std::uint8_t command, const protocol::Bytes& payload,
                                     QString notice) {
    return Submit(command, payload, [this, notice = std::move(notice)](const std::string&) {
        listener_.NoticeDue(notice);
    });
}

bool KeyOperations::ReadKeyCounts() {
    // ReadKeyCount
    return Submit(command::ReadKeyCounts, {0x00}, [this](const std::string& replyHex) {
        if (const auto counts = DecodeKeyCounts(replyHex))
            listener_.KeyCountRead(*counts);
    });
}

bool KeyOperations::ReadKeyStatus(int keyNumber) {
    // ReadkeyStat
    return Submit(command::ReadKeyPosition, KeyPayload(keyNumber),
                  [this](const std::string& replyHex) {
                      if (const auto position = DecodeKeyPosition(replyHex))
                          listener_.KeyStatusRead(position->type, position->status);
                  });
}

bool KeyOperations::EraseKey(int keyNumber) {
    return SubmitWithNotice(command::EraseKey, KeyPayload(keyNumber), ErasedNotice(keyNumber));
}

bool KeyOperations::EraseRange(int first, int last) {
    if (last < first)
        return false;
    range_ = std::make_shared<KeyRange>(KeyRange{first, last, first});
    return SendRangeStep(range_);
}

bool KeyOperations::SendRangeStep(std::shared_ptr<KeyRange> range) {
    const KeyRange at = *range;
    if (Place(command::EraseKey, KeyPayload(at.next),
              [this, range = std::move(range)](const std::string&) { EraseMultyKey(range); }))
        return true;
    listener_.CommandRefused(
        RangeStoppedMessage(at.first, at.last, at.next, link::SubmitRefusalText(link_)));
    return false;
}

void KeyOperations::EraseMultyKey(const std::shared_ptr<KeyRange>& range) {
    // On entry `next` is the key whose erase was just confirmed. For 10 to 12, the replies for 10
    // and 11 move it to 11 and 12 and send those erases; the reply for 12 gives the notice.
    if (range->next >= range->last) {
        listener_.NoticeDue(RangeErasedNotice(range->first, range->last));
        return;
    }
    ++range->next;
    SendRangeStep(range);
}

bool KeyOperations::ReplaceKey(int keyNumber) {
    // ChangeKey
    return SubmitWithNotice(command::EnrolAtPosition, KeyPayload(keyNumber), TouchNewKeyNotice());
}

bool KeyOperations::ChangeStatus(int keyNumber, int choice) {
    if (choice < 0 || choice >= static_cast<int>(KeyStatusChoices.size()))
        return false;
    const std::uint8_t status = KeyStatusChoices[static_cast<std::size_t>(choice)].statusByte;
    return SubmitWithNotice(command::SetKeyStatus, KeyPayload(keyNumber, status),
                            StatusNotice(choice, keyNumber));
}

bool KeyOperations::AddKey() {
    return SubmitWithNotice(command::EnrolNewKey, {0x00}, TouchNewKeyNotice());
}

bool KeyOperations::WriteKeyAt(int keyNumber) {
    // SaveKeyPos
    return SubmitWithNotice(command::EnrolAtPosition, KeyPayload(keyNumber), TouchNewKeyNotice());
}

bool KeyOperations::EraseAll() {
    return SubmitWithNotice(command::EraseAllKeys, {0x00}, AllErasedNotice());
}

bool KeyOperations::CheckKey() {
    return Submit(command::IdentifyPresentedKey, {0x00}, [this](const std::string& replyHex) {
        if (const auto position = DecodeKeyPosition(replyHex))
            listener_.PresentedKeyRead(*position);
    });
}

bool KeyOperations::AddMaster() {
    return SubmitWithNotice(command::EnrolMasterKey, {0x00}, TouchMasterKeyNotice());
}

} // namespace zrt::keys
