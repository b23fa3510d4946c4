#include "visit/core/HeadlessVisit.h"

namespace zrt::visit {

HeadlessVisit::HeadlessVisit(link::CommLink& link, config::LinkGuard linkEstablished,
                             settings::ActiveSettings active, events::NameLookup names,
                             int lastEvents)
    : active_(std::move(active)), lastEvents_(lastEvents), clock_(link, linkEstablished),
      problems_(link, linkEstablished), maintenance_(link, linkEstablished),
      keyOperations_(link, linkEstablished, keyListener_),
      events_(link, eventTable_, linkEstablished), parameters_(link, linkEstablished),
      functions_(link, linkEstablished) {
    events_.SetNameLookup(std::move(names));
    events_.SetClockSwitch([this] { return active_.Timer; });
    const VisitChains chains{clock_,
                             problems_,
                             maintenance_,
                             keyOperations_,
                             [this] { return keyListener_.counts; },
                             [this] { keyListener_.counts.reset(); },
                             events_,
                             eventTable_,
                             parameters_,
                             functions_,
                             [this] { return active_; },
                             [this] { return lastEvents_; }};
    chain_ = std::make_unique<VisitChain>(link, std::move(linkEstablished), VisitStepsOver(chains));
}

} // namespace zrt::visit
