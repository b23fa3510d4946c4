// The state of the link to the controller, as the main window's link panel shows it. The
// communication thread reads it at the top of every cycle while the main thread changes it, so
// it travels as an enumeration held in an atomic, never as a control's caption.
#pragma once

#include <QString>

namespace zrt::link {

enum class LinkState {
    NoConnection,  // "Няма връзка"
    PortError,     // "Грешка!"
    NotAnswering,  // "Не отговаря"
    NotInCommMode, // "Не е в режим на комуникация"
    Established,   // "Връзка изградена"
    Closing,       // "Затваряне на връзката"
};

// The caption of the link panel for a state.
QString LinkStateText(LinkState state);

} // namespace zrt::link
