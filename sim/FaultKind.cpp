/*
 * One table pairs faults with their command-line names and serves the lookups both ways and the
 * list for messages, so a new kind needs a row here as well as its enum value.
 */
#include "FaultKind.h"

#include <array>
#include <utility>

namespace zrt::sim {

namespace {

constexpr std::array<std::pair<FaultKind, const char*>, 6> KindNames{{
    {FaultKind::NoEcho, "no-echo"},
    {FaultKind::BadEcho, "bad-echo"},
    {FaultKind::BadAddress, "bad-address"},
    {FaultKind::ShortReply, "short-reply"},
    {FaultKind::Silence, "silence"},
    {FaultKind::Noise, "noise"},
}};

} // namespace

const char* FaultKindName(FaultKind kind) {
    for (const auto& [known, name] : KindNames)
        if (known == kind)
            return name;
    // None has no row, so it ends here, and FaultKindFromName("none") gives nullopt.
    return "none";
}

std::optional<FaultKind> FaultKindFromName(const std::string& name) {
    for (const auto& [kind, known] : KindNames)
        if (name == known)
            return kind;
    return std::nullopt;
}

std::string FaultKindNames() {
    std::string names;
    for (const auto& [kind, name] : KindNames)
        names += (names.empty() ? "" : ", ") + std::string(name);
    return names;
}

} // namespace zrt::sim
