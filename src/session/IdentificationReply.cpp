#include "session/IdentificationReply.h"

#include "protocol/FrameCodec.h"

#include <array>

namespace zrt::session {

namespace {

// The first n reply data bytes, or nothing when the reply is too short to hold them all.
template <std::size_t n>
std::optional<std::array<std::uint8_t, n>> LeadingDataBytes(std::string_view replyHex) {
    std::array<std::uint8_t, n> bytes{};
    for (std::size_t k = 0; k < n; ++k) {
        const auto byte = protocol::ReplyDataByte(replyHex, static_cast<int>(k));
        if (!byte)
            return std::nullopt;
        bytes[k] = *byte;
    }
    return bytes;
}

// A month or day as the controller's date is shown: a "0" goes in front of any text that is
// not two characters long.
QString DatePart(std::uint8_t value) {
    const QString text = QString::number(value);
    return text.size() == 2 ? text : QStringLiteral("0") + text;
}

QString HexWord(std::uint8_t high, std::uint8_t low) {
    return QString::fromStdString(protocol::BytesToHex(protocol::Bytes{high, low}));
}

} // namespace

std::optional<ProductionDate> DecodeProductionDate(std::string_view replyHex) {
    const auto bytes = LeadingDataBytes<4>(replyHex);
    if (!bytes)
        return std::nullopt;
    const auto& [year, month, day, qc] = *bytes;
    return ProductionDate{QString::number(year + 2000) + "-" + DatePart(month) + "-" +
                              DatePart(day),
                          QString::number(qc)};
}

std::optional<ModelVersion> DecodeModelVersion(std::string_view replyHex) {
    const auto bytes = LeadingDataBytes<4>(replyHex);
    if (!bytes)
        return std::nullopt;
    const auto& [model0, model1, version0, version1] = *bytes;
    return ModelVersion{HexWord(model0, model1), HexWord(version0, version1)};
}

QString ModelKey(const QString& model, const QString& version) {
    return model + "-" + version;
}

} // namespace zrt::session
