// The identification of the controller, as the main window and zrt both do it: commands 21
// (production date and QC mark) and 20 (model and version), their decoder rows, and the link
// counted as established once the date has come. The owner decides when to ask again (the main
// window every second while the date panel is empty, zrt until both have come) and shows what
// came.
#pragma once

#include "link/core/CommLink.h"
#include "session/IdentificationReply.h"

#include <functional>

namespace zrt::session {

class Identification {
public:
    struct Listener {
        // Run in the reply's decoder row, before the link is counted as established.
        std::function<void(const ProductionDate&)> dateRead;
        // Run in the reply's decoder row.
        std::function<void(const ModelVersion&)> modelRead;
    };

    // Registers the rows of 21 and 20: one Identification per link.
    Identification(link::CommLink& link, Listener listener);

    Identification(const Identification&) = delete;
    Identification& operator=(const Identification&) = delete;

    // Places 21 and 20 (as asked), each unless one is still on the link: a controller that does
    // not answer must not fill the table with questions it will never answer.
    void Ask(bool date = true, bool model = true);

private:
    link::CommLink& link_;
    Listener listener_;
};

} // namespace zrt::session
