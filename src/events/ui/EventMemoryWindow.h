// TForm25, the event memory window ("-Памет за събития-"): drives the three reads of
// EventReadChain and shows their rows as they come, with how far a read has come; saves the table
// as a Log.csv file and loads one back. Modal; opened from the main window's "Памет" button.
#pragma once

#include "archive/EventJournal.h"
#include "events/core/ArchiveConnection.h"
#include "events/core/ArchivedRecords.h"
#include "events/core/EventReadChain.h"
#include "events/core/EventTableModel.h"
#include "events/core/JournalKeeper.h"
#include "events/core/ShownRows.h"

#include <QDialog>
#include <QElapsedTimer>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QTableView;
class QTimer;
class QToolButton;
class QAction;
class QComboBox;

namespace zrt::link {
class CommLink;
}

namespace zrt::events {

class ArchiveWindow;

class TForm25 final : public QDialog {
    Q_OBJECT
public:
    // Asks for a file path, preset to `preset`; empty when the user cancels.
    using FileChooser = std::function<QString(QWidget* parent, const QString& preset)>;

    TForm25(link::CommLink& link, config::LinkGuard linkEstablished, QWidget* parent = nullptr);

    EventReadChain& Chain() { return chain_; }
    EventTableModel& Table() { return table_; }

    // Places the window just below the main window's toolbar, centred on the main window and
    // never left of the screen; empties the table unless new events were read last; shows it
    // modally.
    void Execute(QWidget* mainWindow, QWidget* toolbar);

    // The save and open dialogs; tests put choosers of their own in their place.
    void SetFileChoosers(FileChooser save, FileChooser open);

    // The connected controller, which the records read are filed under in the archive, and the
    // site offered for them (the active profile's name).
    void SetArchiveSources(ControllerSource controller, std::function<QString()> defaultSite);
    // Keeps the records of every read of new events in the event journal at `path` before the
    // next 31, and shows what an earlier run left there as new events not yet saved.
    void UseJournal(const QString& path);
    JournalKeeper* Keeper() const { return keeper_.get(); }
    ArchivedRecords& Archived() { return archived_; }
    ArchiveConnection& Archive() { return archive_; }
    ArchiveWindow* ArchiveForm() const { return archiveWindow_; }

    QToolButton* SpeedButton1 = nullptr; // read the whole memory
    QToolButton* SpeedButton2 = nullptr; // save
    QToolButton* SpeedButton3 = nullptr; // load
    QToolButton* SpeedButton4 = nullptr; // close
    QToolButton* SpeedButton5 = nullptr; // read new events
    QToolButton* SpeedButton6 = nullptr; // read the last N events
    QToolButton* SpeedButton7 = nullptr; // stop
    QToolButton* SpeedButton8 = nullptr; // empty the table
    QLineEdit* Edit1 = nullptr;
    QTableView* StringGrid1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* ReadLastItem = nullptr;
    QLabel* ProgressLabel = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QToolButton* ArchiveSaveButton = nullptr; // store the rows read in the archive
    QToolButton* ArchiveButton = nullptr;     // open the archive window
    QComboBox* SiteBox = nullptr;             // the site the archive files the rows under

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void Start(StartResult result);
    void ShowProgress();
    void ChainEnded();
    void FitNameColumn();
    void RowsCame();
    // Shows the rows read so far, follows them when the view stood at the end, and says how far
    // the read has come.
    void Refresh();
    void FollowLastRow();
    void SaveLog();
    void LoadLog();
    void StoreInArchive();
    // After a read of new events: records that wait in the journal because the archive did not
    // take them, or a journal that could not be written.
    void TellKeptRecords();
    QString JournalSite() const;
    void OpenArchiveWindow();

    EventTableModel table_;
    ShownRows shown_{table_};
    EventReadChain chain_;
    ArchivedRecords archived_;
    ArchiveConnection archive_;
    ArchiveWindow* archiveWindow_ = nullptr;
    std::function<QString()> defaultSite_;
    ControllerSource controller_;
    std::unique_ptr<archive::EventJournal> journal_;
    std::unique_ptr<JournalKeeper> keeper_;
    // Why the last store in the archive failed; empty after one that succeeded.
    QString archiveRefusal_;
    // The site the box was last given from the profile; a site the user typed stays.
    QString siteOffered_;
    // Says how far a read has come while no rows arrive (empty records, a silent line).
    QTimer* progressTimer_ = nullptr;
    // Shows rows that arrived after the last refresh once no more follow.
    QTimer* refreshTimer_ = nullptr;
    QElapsedTimer sinceRefresh_;
    bool refreshPosted_ = false;
    FileChooser chooseSaveFile_;
    FileChooser chooseOpenFile_;
    // A read was started and has not ended yet, as far as the window knows.
    bool running_ = false;
    bool stopped_ = false;
    bool failed_ = false;
    bool fitting_ = false;
};

} // namespace zrt::events
