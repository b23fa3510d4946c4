// TForm30, the keys window: counts, checks, erases (one key, a range, all), replaces, changes the
// status of, enrols and identifies the controller's keys one at a time, with the names of the
// users list beside the key numbers. A view over KeyOperations, which checks the connection,
// asks before it sends and holds the completion actions; their notices come from the one-shot
// 1 ms timer, after the reply's hand-off has returned.
#pragma once

#include "config/ui/ChainWindow.h"
#include "keys/core/KeyOperations.h"
#include "keys/ui/KeysWindowControls.h"

#include <functional>

namespace zrt::link {
class CommLink;
}

namespace zrt::keys {

class UsersList;

class TForm30 final : public config::ChainWindow, private KeyOperationsListener {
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
    KeyOperations& Operations() { return operations_; }
    const QString& NoticeText() const { return noticeText_; }

private:
    // --- KeyOperationsListener -----------------------------------------------------------
    void KeyCountRead(const KeyCounts& counts) override;
    void KeyStatusRead(std::uint8_t type, std::uint8_t status) override;
    void PresentedKeyRead(const KeyPosition& position) override;
    void NoticeDue(const QString& notice) override;
    void FocusWindow() override;

    void ConnectControls();
    void ConnectButtons();
    void ShowNotice();

    void RefillNameLists();
    // Selects the name of the first user holding the key number of the coupled spin edit.
    void CoupleName(int tag);
    void NameChosen(int tag, int row);
    void RefreshStatusCaption();

    KeysWindowControls controls_;
    const UsersList& users_;
    KeyOperations operations_;
    QString noticeText_;
};

} // namespace zrt::keys
