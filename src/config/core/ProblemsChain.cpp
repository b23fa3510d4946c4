#include "config/core/ProblemsChain.h"
#include "protocol/CommandCodes.h"

#include <utility>

namespace zrt::config {

namespace {

constexpr std::uint8_t ReadProblems = protocol::command::ReadProblems;
constexpr int ProblemWordBytes = 2;

} // namespace

ProblemBits ProblemsOfWord(std::uint16_t word) {
    return ProblemBits(word & ((1U << ProblemCount) - 1));
}

ProblemsChain::ProblemsChain(link::CommLink& link, LinkGuard linkEstablished, QObject* parent)
    : WindowChain(link, std::move(linkEstablished), parent) {
    RegisterRow(ReadProblems, ProblemWordBytes, [this](const std::string& replyHex) {
        const auto word =
            static_cast<std::uint16_t>(ReplyByte(replyHex, 0) << 8 | ReplyByte(replyHex, 1));
        SetProblems(ProblemsOfWord(word));
    });
}

void ProblemsChain::Read() {
    SetProblems({});
    SetStatus(CurrentSettingsStatus::NotRead);
    if (!LinkReady() || !BeginRun(RunKind::Read))
        return;
    Submit(ReadProblems, {protocol::NoArgument},
           [this](const std::string& replyHex) { ReadAction1(replyHex); });
    OpenWait();
}

void ProblemsChain::ReadAction1(const std::string&) {
    EndRun();
    CloseWait();
    SetStatus(CurrentSettingsStatus::Read);
}

void ProblemsChain::SetProblems(const ProblemBits& problems) {
    problems_ = problems;
    emit ProblemsChanged();
}

void ProblemsChain::SetStatus(CurrentSettingsStatus status) {
    status_ = status;
    emit StatusChanged(status_);
}

} // namespace zrt::config
