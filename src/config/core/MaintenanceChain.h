// The maintenance chain: reads the maintenance criteria, counters and service dates (registers
// 10 to 3F, 32 steps, and command 23 answered between them), reads the counters alone, and sends
// the three service requests by writing register 04 back with one bit set. It owns the texts the
// window shows, the step counters, the completion actions and the 1 ms timer that defers the
// service notice past the reply hand-off. No widgets: the maintenance window shows it, and a
// command-line tool can run it as it is.
#pragma once

#include "config/core/MaintenanceValues.h"
#include "config/core/WindowChain.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class QTimer;

namespace zrt::config {

// Whoever shows the chain.
class MaintenanceListener {
public:
    virtual ~MaintenanceListener() = default;
    // Fields() changed.
    virtual void ShowFields() = 0;
    // The chain is done with the user: the window takes the focus back.
    virtual void FocusWindow() = 0;
};

class MaintenanceChain final : public WindowChain {
    Q_OBJECT
public:
    // `linkEstablished` is the main window's flag. Registers the decoder rows of the chain (its
    // part of 02/04 and F2/04 shared with the programmable functions).
    MaintenanceChain(link::CommLink& link, LinkGuard linkEstablished, QObject* parent = nullptr);

    // `listener` shows the chain (it owns it); messages and the wait dialog appear over
    // `dialogOwner` (may be null).
    void SetListener(MaintenanceListener* listener, QWidget* dialogOwner);

    // "Прочети Критерии и Броячи": every edit emptied, then the 32 steps and command 23.
    void ReadAll();
    // "Прочети Броячите": the counter edits emptied, then the steps from register 1D on.
    void ReadCounters();
    // One of the three service buttons (flag 20, 40 or 80): asks, reads register 04 and writes
    // it back with the flag set; the notice follows through Timer1, and after a battery change
    // or a maintenance visit the counters read, which brings the date the controller set.
    void RequestService(std::uint8_t flag);
    // The window was closed: a read sends nothing more and its late replies are ignored; a
    // service request goes on to its F2/04, and its notice is not shown.
    void Abandon();

    using Fields = std::array<QString, MaintenanceFieldCount>;
    const Fields& FieldTexts() const { return fields_; }
    int ReadCounter() const { return readCounter_; }
    // The criteria and counters have come in whole: the last step's counter and the maximum
    // cycles (command 23), which arrive in either order.
    bool AllRead() const {
        return readCounter_ == MaintenanceSteps.back().after &&
               !fields_[CriterionField(CriteriaCount)].isEmpty();
    }
    int WriteCounter() const { return writeCounter_; }
    std::uint8_t Register04() const { return register04_; }
    QTimer* Timer1() const { return timer1_; }

private:
    void RegisterDecoderRows();
    void ReadRow(int step, const std::string& replyHex);
    void SubmitRead(int step);
    void ReadAction(int step);
    void MaxCycRead(const std::string& replyHex);
    // The read of every criterion ends with its last step and the answer to 23, in either order.
    void EndReadIfAnswered();
    void ClearErrors(const std::string& replyHex);
    void ShowServiceNotice();
    void EmptyFields(int from, int to);
    bool CheckLink();
    void ShowFields();
    void Focus();

    MaintenanceListener* listener_ = nullptr;
    QTimer* timer1_;

    Fields fields_;
    int readCounter_ = 0;
    int writeCounter_ = 0;
    std::uint8_t register04_ = 0;
    std::uint8_t serviceFlag_ = 0;
    bool stepsDone_ = true;
    bool maxCyclesDone_ = true;
};

} // namespace zrt::config
