// Reading and setting the controller's clock: 09 returns the clock record, F9 writes one. The
// read's completion action decodes the reply (a reply that holds no valid date and time is
// refused with "Грешка при прочитане на часовника!"); the write's starts Timer2, whose first tick,
// 1 ms later and so outside the reply's hand-off, tells the user that the clock was changed.
#pragma once

#include "config/core/ClockRecord.h"
#include "config/core/WindowChain.h"

class QTimer;

namespace zrt::config {

// The window's group of the controller's date and time pickers.
inline constexpr char ControllerClockCaption[] = "Дата/Час Контролер";

class ClockChain final : public WindowChain {
    Q_OBJECT
public:
    // Registers the decoder rows of 09 and F9 (neither has an update of its own).
    ClockChain(link::CommLink& link, LinkGuard linkEstablished, QObject* parent = nullptr);

    // Send 09 / F9 with `value`; false, after the connection guard's message, without a
    // connection.
    bool Read();
    bool Write(const ClockValue& value);

    QTimer* NoticeTimer() const { return Timer2; }

signals:
    // A read reply held this date and time.
    void ClockRead(const zrt::config::ClockValue& value);
    // The controller confirmed that its clock now runs from this date and time.
    void ClockWritten(const zrt::config::ClockValue& value);

private:
    void ReadTime(const std::string& replyHex);
    void WriteTime(const ClockValue& written);
    void ShowChangedNotice();

    QTimer* Timer2;
};

} // namespace zrt::config
