// TForm30, the keys window: counts, checks, erases (one key, a range, all), replaces, changes the
// status of, enrols and identifies the controller's keys one at a time, with the names of the
// users list beside the key numbers. It checks the connection and asks before it sends; the
// operations and their completion actions live in KeyOperations, and their notices come from
// the one-shot 1 ms timer, after the reply's hand-off has returned.
#pragma once

#include "KeyOperations.h"
#include "KeysWindowControls.h"

#include <QDialog>
#include <functional>

namespace zrt::link {
class CommLink;
}

namespace zrt::keys {

class UsersList;

class TForm30 final : public QDialog, private KeyOperationsListener {
    Q_OBJECT
public:
    // Registers the key commands' decoder rows. `linkEstablished` is the main window's flag.
    TForm30(link::CommLink& link, std::function<bool()> linkEstablished, const UsersList& users,
            QWidget* parent = nullptr);

    // Places the window under the toolbar button, resets it and shows it modally.
    void Execute(QWidget* underButton);
    // The reset of Execute: results emptied, key numbers 1, the name lists refilled.
    void Reset();

    const KeysWindowControls& Controls() const { return controls_; }
    const KeyOperations& Operations() const { return operations_; }
    const QString& NoticeText() const { return noticeText_; }

private:
    // --- KeyOperationsListener -----------------------------------------------------------
    void KeyCountRead(const KeyCounts& counts) override;
    void KeyStatusRead(std::uint8_t type, std::uint8_t status) override;
    void PresentedKeyRead(const KeyPosition& position) override;
    void NoticeDue(const QString& notice) override;
    void CommandRefused(const QString& problem) override;

    void ConnectControls();
    // The connection guard; false (after the problem message) without a connection.
    bool Connected();
    // Guard, then confirmation; true when the operation may go on.
    bool ConnectedAndConfirmed(const QString& question);
    void ShowNotice();

    void CountsClicked();
    void CheckClicked();
    void EraseClicked();
    void EraseRangeClicked();
    void ReplaceClicked();
    void StatusClicked();
    void AddClicked();
    void WriteClicked();
    void EraseAllClicked();
    void IdentifyClicked();
    void MasterClicked();

    void RefillNameLists();
    // Selects the name of the first user holding the key number of the coupled spin edit.
    void CoupleName(int tag);
    void NameChosen(int tag, int row);
    void RefreshStatusCaption();

    KeysWindowControls controls_;
    std::function<bool()> linkEstablished_;
    const UsersList& users_;
    KeyOperations operations_;
    QString noticeText_;
};

} // namespace zrt::keys
