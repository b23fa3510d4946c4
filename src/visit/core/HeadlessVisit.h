// A visit with chains of its own on a link that no window shares: zrt's, and the tests' and the
// benchmark's. The same chains as the windows', made here since a decoder row has one owner.
#pragma once

#include "visit/core/VisitChain.h"
#include "visit/core/VisitSteps.h"

#include "config/core/ClockChain.h"
#include "config/core/FunctionsChain.h"
#include "config/core/MaintenanceChain.h"
#include "config/core/ParametersChain.h"
#include "config/core/ProblemsChain.h"
#include "events/core/EventReadChain.h"
#include "events/core/EventTableModel.h"
#include "keys/core/KeyOperations.h"

#include <memory>

namespace zrt::visit {

class HeadlessVisit {
public:
    // `active` is the active settings of the identified controller; `names` gives the holders'
    // names of the events read; `lastEvents` is how many of them the events part reads.
    HeadlessVisit(link::CommLink& link, config::LinkGuard linkEstablished,
                  settings::ActiveSettings active, events::NameLookup names, int lastEvents);

    VisitChain& Chain() { return *chain_; }

private:
    class KeyCountListener final : public keys::KeyOperationsListener {
    public:
        std::optional<keys::KeyCounts> counts;
        void KeyCountRead(const keys::KeyCounts& read) override { counts = read; }
        void KeyStatusRead(std::uint8_t, std::uint8_t) override {}
        void PresentedKeyRead(const keys::KeyPosition&) override {}
        void NoticeDue(const QString&) override {}
    };

    settings::ActiveSettings active_;
    int lastEvents_;
    config::ClockChain clock_;
    config::ProblemsChain problems_;
    config::MaintenanceChain maintenance_;
    KeyCountListener keyListener_;
    keys::KeyOperations keyOperations_;
    events::EventTableModel eventTable_;
    events::EventReadChain events_;
    config::ParametersChain parameters_;
    config::FunctionsChain functions_;
    std::unique_ptr<VisitChain> chain_;
};

} // namespace zrt::visit
