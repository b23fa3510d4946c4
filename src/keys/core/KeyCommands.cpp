#include "keys/core/KeyCommands.h"

namespace zrt::keys {

namespace {

QString Number(int value) {
    return QString::number(value);
}

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QString Break() {
    return QString::fromUtf16(LineBreak);
}

bool IsChoice(int choice) {
    return choice >= 0 && choice < static_cast<int>(KeyStatusChoices.size());
}

std::optional<int> Word(const std::string& replyHex, int k) {
    const auto high = protocol::ReplyDataByte(replyHex, k);
    const auto low = protocol::ReplyDataByte(replyHex, k + 1);
    if (!high || !low)
        return std::nullopt;
    return (*high << 8) | *low;
}

} // namespace

protocol::Bytes KeyPayload(int keyNumber, std::uint8_t last) {
    const int index = keyNumber - 1;
    return {static_cast<std::uint8_t>((index >> 8) & 0xFF), static_cast<std::uint8_t>(index & 0xFF),
            last};
}

QString KeyStatusText(std::uint8_t statusByte) {
    const auto nibble = static_cast<std::uint8_t>(statusByte & 0xF0);
    for (const KeyStatusChoice& choice : KeyStatusChoices)
        if (choice.statusByte == nibble)
            return U(choice.shown);
    return QStringLiteral("Не установен");
}

QString KeyTypeText(std::uint8_t type) {
    return QStringLiteral("%1").arg(type, 2, 16, QLatin1Char('0')).toUpper();
}

std::optional<KeyCounts> DecodeKeyCounts(const std::string& replyHex) {
    const auto total = Word(replyHex, 0);
    const auto active = Word(replyHex, 2);
    if (!total || !active)
        return std::nullopt;
    return KeyCounts{*total, *active};
}

std::optional<KeyPosition> DecodeKeyPosition(const std::string& replyHex) {
    const auto index = Word(replyHex, 0);
    const auto type = protocol::ReplyDataByte(replyHex, 2);
    const auto status = protocol::ReplyDataByte(replyHex, 3);
    if (!index || !type || !status)
        return std::nullopt;
    return KeyPosition{*index + 1, *type, *status};
}

QString CheckCaption(int keyNumber) {
    return QStringLiteral("Провери ключ № ") + Number(keyNumber);
}
QString EraseCaption(int keyNumber) {
    return QStringLiteral("Изтрии ключ № ") + Number(keyNumber);
}
QString ReplaceCaption(int keyNumber) {
    return QStringLiteral("Замени ключ № ") + Number(keyNumber);
}
QString WriteCaption(int keyNumber) {
    return QStringLiteral("Запиши ключ № ") + Number(keyNumber);
}
QString StatusCaption(int choice, int keyNumber) {
    if (!IsChoice(choice))
        return QStringLiteral("Промени");
    return U(KeyStatusChoices[static_cast<std::size_t>(choice)].verb) + Number(keyNumber);
}

QString RangeCaption() {
    return QStringLiteral("Изтрии диапазон от ключове");
}

QString AddKeyCaption() {
    return QStringLiteral("Добави ключ");
}

QString EraseAllCaption() {
    return QStringLiteral("Изтрии ВСИЧКИ ключове");
}

QString MasterCaption() {
    return QStringLiteral("Запиши Мастер Ключ");
}

QString EraseQuestion(int keyNumber) {
    return QStringLiteral("Желаете ли ключ №") + Number(keyNumber) + Break() +
           QStringLiteral("да бъде изтрит?");
}
QString EraseRangeQuestion(int first, int last) {
    return QStringLiteral("Желаете ли диапазон от ключове №") + Number(first) +
           QStringLiteral(" до №") + Number(last) + Break() + QStringLiteral("да бъде изтрит?");
}
QString ReplaceQuestion(int keyNumber) {
    return QStringLiteral("Желаете ли ключ №") + Number(keyNumber) + Break() +
           QStringLiteral("да бъде заменен?");
}
QString StatusQuestion(int choice, int keyNumber) {
    return QStringLiteral("Желаете ли ключ №") + Number(keyNumber) + Break() +
           U(KeyStatusChoices.at(static_cast<std::size_t>(choice)).question);
}
QString WriteQuestion(int keyNumber) {
    return QStringLiteral("Желаете ли на позиция №") + Number(keyNumber) + Break() +
           QStringLiteral("  да запишете нов ключ?");
}
QString AddQuestion() {
    return QStringLiteral("Желаете ли да добавяне на нов ключ?");
}
QString EraseAllQuestion() {
    return QStringLiteral("Желаете да изтриете всички ключове в системата?");
}
QString CheckQuestion() {
    return QStringLiteral("Допрете ключ за проверка до четеца, след което натиснете \"Ок\"!");
}
QString MasterQuestion() {
    return QStringLiteral("Желаете ли да добавите нов Мастер ключ?");
}

QString ErasedNotice(int keyNumber) {
    return QStringLiteral("Ключ № ") + Number(keyNumber) + QStringLiteral(" е изтрит!");
}
QString RangeErasedNotice(int first, int last) {
    return QStringLiteral("Диапазон от ключове от №") + Number(first) + QStringLiteral(" до №") +
           Number(last) + QStringLiteral(" е изтрит!");
}
QString StatusNotice(int choice, int keyNumber) {
    return QStringLiteral("Ключ № ") + Number(keyNumber) +
           U(KeyStatusChoices.at(static_cast<std::size_t>(choice)).done);
}
QString TouchNewKeyNotice() {
    return QStringLiteral(
        "Допрете новият ключ до четеца, след което установете връзката на ново!!");
}
QString AllErasedNotice() {
    return QStringLiteral("Всички ключове са изтрити!");
}
QString TouchMasterKeyNotice() {
    return QStringLiteral(
        "Допрете новият мастер ключ до четеца, след което установете връзката на ново!!");
}
QString RangeBackwardsMessage(int first, int last) {
    return QStringLiteral("Краят на диапазона (№") + Number(last) +
           QStringLiteral(") е преди началото му (№") + Number(first) +
           QStringLiteral(")! Поправете „До Ключ“; нищо не е изтрито.");
}
QString CommandRefusedMessage(const QString& reason) {
    return QStringLiteral("Командата не е изпратена: ") + reason + u'.';
}
namespace {

QString ErasedBefore(int first, int next) {
    return next > first ? QStringLiteral("Изтрити са ключовете от №") + Number(first) +
                              QStringLiteral(" до №") + Number(next - 1) + u'.'
                        : QStringLiteral("Нито един ключ не е изтрит.");
}

QString RangeName(int first, int last) {
    return QStringLiteral("Изтриването на диапазона от №") + Number(first) +
           QStringLiteral(" до №") + Number(last);
}

} // namespace

QString RangeStoppedMessage(int first, int last, int next, const QString& reason) {
    return RangeName(first, last) + QStringLiteral(" спря преди ключ №") + Number(next) +
           QStringLiteral(": командата не е изпратена, ") + reason + QStringLiteral(". ") +
           ErasedBefore(first, next);
}

QString RangeCutMessage(int first, int last, int next) {
    return RangeName(first, last) + QStringLiteral(" е прекъснато при ключ №") + Number(next) +
           QStringLiteral(": контролерът не потвърди изтриването му. ") +
           ErasedBefore(first, next) +
           QStringLiteral(" Проверете връзката и изтрийте останалите отново.");
}

} // namespace zrt::keys
