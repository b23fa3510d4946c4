// The parameters chain: reads and writes the controller's timings, key position, unlock button
// and recorded event kinds (registers 07, 08, 09, 01, 0A, 0C, 0D, in that order), one register
// at a time. It owns the values the window shows, the read and write step counters and the
// completion actions; its decoder rows move the counters. No widgets: the parameters window
// shows it, and a command-line tool can run it as it is.
#pragma once

#include "config/core/ParametersValues.h"
#include "config/core/WindowChain.h"

#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zrt::config {

// Whoever shows the chain.
class ParametersListener {
public:
    virtual ~ParametersListener() = default;
    // Entries() changed through a read or the start of one.
    virtual void ShowEntries() = 0;
    virtual void ShowStatus() = 0;
};

class ParametersChain final : public WindowChain {
    Q_OBJECT
public:
    // `linkEstablished` is the main window's flag. Registers the decoder rows of the chain.
    ParametersChain(link::CommLink& link, LinkGuard linkEstablished, QObject* parent = nullptr);

    // `listener` shows the chain (it owns it); messages and the wait dialog appear over
    // `dialogOwner` (may be null).
    void SetListener(ParametersListener* listener, QWidget* dialogOwner);

    // The window opens: the key positions of the active settings, the one that fits the keys in
    // use selected, status "Не прочетени".
    void Open(const QStringList& keyPositions, int usedKeys);

    // The read chain; without a connection a problem message and nothing sent.
    void Read();
    // The write chain: only in the state "Променени" and with every entry in its range.
    void Write();
    // The window was closed: a read sends nothing more and its late replies are ignored; a
    // write goes on to its last register.
    void Abandon() { Detach(); }

    // What the user changes. Each change sets the status "Променени".
    void SetDoorOpenTime(const QString& text);
    void SetBuzzerTime(const QString& text);
    void SetRelockTime(const QString& text);
    void SetUnlockButton(bool on);
    void SetEvent(int index, bool on);
    // Register 01's value `position` (the index of a list item, or the controller's own).
    void SetKeyPosition(int position);
    // The user chose item `item` of KeyPositionItems(). Leaving a position of the controller's
    // own that the list does not hold asks first: it may re-divide the controller's key memory.
    void ChooseKeyPosition(int item);
    // Position `value`, which the list lacks, is written as asked (zrt's --force, a restore that
    // names it); until the window opens again.
    void AcceptKeyPosition(std::uint8_t value);

    // Why a write would refuse the entries as they are (an entry out of its range, no key
    // position); empty when it would write them.
    QString EntriesProblem() const;

    // What a write sets, in the order it writes it, by the window's captions.
    static QStringList WriteSettings();

    const ParametersEntries& Entries() const { return entries_; }
    // The list as the window shows it: the active settings' positions and, when the controller
    // holds a position they lack, an item for that one.
    QStringList KeyPositionItems() const;
    // The item of KeyPositionItems() selected, -1 for none.
    int KeyPositionItem() const;
    ParametersStatus Status() const { return status_; }
    int ReadCounter() const { return readCounter_; }
    int WriteCounter() const { return writeCounter_; }

private:
    void RegisterDecoderRows();
    // The decoder's update of a read reply, and of a write confirmation.
    void ReadRow(int step, std::uint8_t value);
    void WriteRow(int step);
    void SubmitRead(int step);
    void SubmitWrite(int step);
    void ReadAction(int step);
    void WriteAction(int step);
    std::optional<std::uint8_t> WriteValue(int step);
    // Shows the change; `marksChanged` sets the status "Променени" when anything changed.
    void ChangeEntries(const std::function<void(ParametersEntries&)>& change,
                       bool marksChanged = true);
    void SetStatus(ParametersStatus status);
    // Register 01 holds `value` now (read or written).
    void ControllerHoldsKeyPosition(std::uint8_t value);
    // The position outside the list that a write may send: one accepted, or the controller's.
    std::optional<std::uint8_t> WritableOutsideTheList() const;

    ParametersListener* listener_ = nullptr;

    QStringList keyPositions_;
    // Register 01 as last read or written, when the list has no item for it.
    std::optional<std::uint8_t> controllersPosition_;
    std::optional<std::uint8_t> acceptedPosition_;
    // The notice at the end of a write whose door-open time was rounded to the register's steps.
    QString roundedNotice_;
    ParametersEntries entries_;
    ParametersStatus status_ = ParametersStatus::NotRead;
    int readCounter_ = 0;
    int writeCounter_ = 0;
};

} // namespace zrt::config
