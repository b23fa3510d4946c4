#include "app/MainWindow.h"

#include "app/DocumentOpener.h"
#include "app/PortChoice.h"
#include "config/core/WindowChain.h"
#include "dialogs/core/Dialogs.h"
#include "link/core/HistoryLines.h"
#include "link/core/SyncDetection.h"
#include "session/ControllerPort.h"
#include "settings/ApplicationSettings.h"
#include "settings/DataFolder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>

namespace zrt::app {

namespace {

constexpr int IdentificationIntervalMs = 1000;

const QString HelpFileName = QStringLiteral("ZRT Help.pdf");

QString PortOpenMessage(const QString& port) {
    return QStringLiteral("Грешка при отваряне на ComPort: ") + port + QStringLiteral("!");
}

} // namespace

TForm1::TForm1(link::CommLink& link, const QString& preferredPort, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      link_(link),
      identification_(link,
                      {[this](const session::ProductionDate& date) { ShowProductionDate(date); },
                       [this](const session::ModelVersion& model) { ShowModelVersion(model); }}) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("-ZRT 1.0 Zoru-"));
    controls_ = BuildMainWindowControls(this);
    ShowLinkState(link_.State());

    for (std::size_t i = 0; i < ToolbarButtons.size(); ++i) {
        const ToolbarButton& entry = ToolbarButtons[i];
        QToolButton* button = controls_.toolbarButtons[i];
        const bool builtIn =
            entry.action == ToolbarAction::Help || entry.action == ToolbarAction::Exit;
        button->setEnabled(builtIn);
        connect(button, &QToolButton::clicked, this,
                [this, &entry, button] { ToolbarButtonClicked(entry, button); });
    }
    // A click and a screen reader's "Toggle" both flip the button: either connects or
    // disconnects. The program raises it itself through RaiseConnectButton.
    connect(controls_.SpeedButton1, &QToolButton::toggled, this, &TForm1::ConnectButtonClicked);
    connect(controls_.SpeedButton7, &QToolButton::clicked, this, &TForm1::PingButtonClicked);
    connect(controls_.Timer1, &QTimer::timeout, this, &TForm1::RunIdentificationStep);
    connect(controls_.Timer3, &QTimer::timeout, this, &TForm1::ShowPingNotice);

    helpOpener_ = new DocumentOpener(this);
    helpOpener_->setObjectName(QStringLiteral("HelpOpener"));
    connect(helpOpener_, &DocumentOpener::NotOpened, this, &TForm1::HelpNotOpened);

    auto* historyShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_H), this);
    historyShortcut->setObjectName(QStringLiteral("HistoryShortcut"));
    connect(historyShortcut, &QShortcut::activated, this, &TForm1::OpenHistoryWindow);

    FillPortList(preferredPort);
    // A port chosen from the list arrives as an activation, a typed name or path only with
    // Enter: every keystroke of a path must not end the connection.
    connect(controls_.ComboBox1, &QComboBox::activated, this, &TForm1::PortChanged);
    connect(controls_.ComboBox1->lineEdit(), &QLineEdit::returnPressed, this, &TForm1::PortChanged);

    ListenToLink();
}

TForm1::~TForm1() {
    // The close step and the replies still on their way need this window: the connection ends
    // while it is whole.
    if (link_.IsConnected()) {
        QEventLoop closing;
        connect(&link_, &link::CommLink::Closed, &closing, &QEventLoop::quit);
        link_.RequestTermination();
        closing.exec();
    }
    if (settings_ != nullptr)
        settings_->setActiveProfileView(nullptr);
}

void TForm1::AttachSettings(settings::TApplicationSettings& settings) {
    settings_ = &settings;
    settings.setActiveProfileView(this);
    connect(&settings, &settings::TApplicationSettings::syncIndexChanged, this,
            [this](int syncIndex) { link_.SetSyncIndex(syncIndex); });
    // The signal reports later changes only, so the current value is passed on once here.
    link_.SetSyncIndex(settings.SyncIndex());
}

void TForm1::SetWindowOpener(ToolbarAction action, WindowOpener opener) {
    // Read before the move, after which opener can no longer be relied on. An empty opener turns
    // the button off again.
    const bool available = static_cast<bool>(opener);
    openers_[action] = std::move(opener);
    if (QToolButton* button = controls_.toolbarButton(action))
        button->setEnabled(available);
}

void TForm1::SetHistoryWindow(QWidget* historyWindow) {
    historyWindow_ = historyWindow;
}

QString TForm1::SelectedPort() const {
    const QComboBox* list = controls_.ComboBox1;
    const int index = list->currentIndex();
    // Without a selected entry the text is all there is. Otherwise ChosenPort gets the field's
    // text along with the entry's own text and port, as typing can make the two differ.
    if (index < 0)
        return list->currentText().trimmed();
    return ChosenPort(list->currentText(), list->itemText(index), list->itemData(index).toString());
}

// --- Port list ------------------------------------------------------------------------------

void TForm1::FillPortList(const QString& preferredPort) {
    int selected = -1;
    const QList<PortItem> items = PortItems(platform::AvailablePorts(), preferredPort, &selected);
    QComboBox* list = controls_.ComboBox1;
    for (const PortItem& item : items)
        list->addItem(item.text, item.port);
    if (items.isEmpty()) {
        dialogs::dialogs().Problem(QStringLiteral("Няма инсталиран ComPort на вашият компютър"),
                                   this);
        return;
    }
    list->setCurrentIndex(selected);
}

void TForm1::PortChanged() {
    // Choosing the port already in use keeps the connection. A different one only ends it:
    // ConnectButtonClicked takes its closing branch for a connected link, and the new port is
    // opened at the next press.
    if (!controls_.SpeedButton1->isChecked() || !link_.IsConnected() ||
        SelectedPort() == connectedPort_)
        return;
    ConnectButtonClicked();
    RaiseConnectButton();
}

void TForm1::RaiseConnectButton() {
    // Without the blocker the toggle would call ConnectButtonClicked again and start another
    // action.
    const QSignalBlocker quiet(controls_.SpeedButton1);
    controls_.SpeedButton1->setChecked(false);
}

// --- Connection -----------------------------------------------------------------------------

void TForm1::ConnectButtonClicked() {
    // Stays off until the attempt has an outcome, so a second press cannot overlap it. PortFailed
    // turns it on again, or the link does through EnableConnectButton.
    controls_.SpeedButton1->setEnabled(false);
    // The link's state decides the direction, not the button's position: NoConnection and
    // PortError lead to Connect, a connected link is closed.
    const link::LinkState state = link_.State();
    if (state == link::LinkState::NoConnection || state == link::LinkState::PortError) {
        Connect();
        return;
    }
    if (link_.IsConnected()) {
        link_.SetLinkState(link::LinkState::Closing);
        link_.RequestTermination();
    }
}

void TForm1::Connect() {
    // Needed for more than looks: RunIdentificationStep stops as soon as Panel9 has text, so an
    // old date would keep the new controller from being asked.
    ClearIdentificationPanels();
    const QString port = SelectedPort();
    controls_.Panel4->setToolTip(QString());

    // Opening and the sync-type detection block for up to a few seconds on a silent line.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The parts of the result are handled separately: a reason is logged and shown as a tooltip,
    // refused settings bring up a message, but it is the line that decides whether the attempt
    // goes on.
    session::OpenedPort opened = session::OpenControllerPort(port);
    if (!opened.reason.isEmpty()) {
        link_.History().Append(session::PortProblemLine(link::HistoryStamp(), port, opened.reason));
        controls_.Panel4->setToolTip(opened.reason);
    }
    // Override cursors stack. The wait cursor is taken off for the message and put back, so that
    // the later restore has its counterpart.
    if (opened.settingsRefused) {
        QApplication::restoreOverrideCursor();
        dialogs::dialogs().Problem(PortOpenMessage(port), this);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    if (opened.line) {
        // Detection uses the line while this method still holds it; the move into the link's
        // Connect below gives it away.
        const link::SyncDetectionResult detection =
            link::DetectZRTType(*opened.line, link_.SyncIndex());
        KeepSyncIndex(detection.syncIndex);
        const link::ConnectionInfo info{port, controls_.ComboBox2->currentText(),
                                        controls_.Edit1->text()};
        if (link_.Connect(std::move(opened.line), info)) {
            connectedPort_ = port;
            emit PortOpened(port);
            link_.SetLinkState(link::LinkState::NotAnswering);
            QApplication::restoreOverrideCursor();
            return;
        }
        const QString reason = QStringLiteral("Портът се затвори по време на свързването.");
        link_.History().Append(session::PortProblemLine(link::HistoryStamp(), port, reason));
        controls_.Panel4->setToolTip(reason);
    }
    // Reached without a line or when the link refused it; either way the cursor is restored before
    // PortFailed shows its message.
    QApplication::restoreOverrideCursor();
    PortFailed(port);
}

void TForm1::PortFailed(const QString& port) {
    link_.SetLinkState(link::LinkState::PortError);
    dialogs::dialogs().Problem(PortOpenMessage(port), this);
    RaiseConnectButton();
    controls_.SpeedButton1->setEnabled(true);
}

void TForm1::KeepSyncIndex(int syncIndex) {
    if (settings_ == nullptr) {
        link_.SetSyncIndex(syncIndex);
        return;
    }
    // With settings attached the link is not written here: the change signal carries the value to
    // it through the connection made in AttachSettings.
    settings_->SetSyncIndex(syncIndex);
    settings_->RefreshProfileList();
}

// --- Identification -------------------------------------------------------------------------

void TForm1::RunIdentificationStep() {
    controls_.Timer1->stop();
    if (!controls_.Panel9->text().isEmpty())
        return;
    identification_.Ask();
    link_.RequestPing();
    controls_.Timer1->setInterval(IdentificationIntervalMs);
    controls_.Timer1->start();
}

void TForm1::ShowProductionDate(const session::ProductionDate& date) {
    controls_.Panel9->setText(date.date);
    controls_.Panel10->setText(date.qcMark);
}

void TForm1::ShowModelVersion(const session::ModelVersion& model) {
    controls_.Panel6->setText(model.model);
    controls_.Panel7->setText(model.version);
    if (!link_.LinkEstablished() || link_.ProfileApplied())
        return;
    link_.SetProfileApplied();
    // Applying the record shows a notice; it waits for the user outside the reply hand-off so
    // the communication thread is not held while the notice is up.
    const QString modelKey = session::ModelKey(model.model, model.version);
    QTimer::singleShot(0, this, [this, modelKey] {
        if (settings_ != nullptr)
            settings_->ApplyModel(modelKey);
    });
}

// --- Ping -----------------------------------------------------------------------------------

void TForm1::PingButtonClicked() {
    if (!link_.IsConnected()) {
        dialogs::dialogs().Problem(config::NoLinkMessage(), this);
        return;
    }
    link_.RequestPing();
    userPing_ = true;
}

// Only starts a timer, so the link's call returns at once and the notice is shown later from the
// event loop.
void TForm1::PingAnswered() {
    if (!userPing_)
        return;
    userPing_ = false;
    controls_.Timer3->start();
}

void TForm1::ShowPingNotice() {
    // Stopped before the notice, or a tick while it is up could open another.
    controls_.Timer3->stop();
    dialogs::dialogs().Notice(QStringLiteral("\n\r\n\r\n\rУСПЕШЕН PING!"), this);
}

// --- What the link tells --------------------------------------------------------------------

void TForm1::ListenToLink() {
    connect(&link_, &link::CommLink::StateChanged, this, &TForm1::ShowLinkState);
    connect(&link_, &link::CommLink::Connected, this, &TForm1::LinkConnected);
    connect(&link_, &link::CommLink::Lost, this, &TForm1::LinkLost);
    connect(&link_, &link::CommLink::ExchangeFailed, this, &TForm1::ExchangeFailed);
    connect(&link_, &link::CommLink::PingAnswered, this, &TForm1::PingAnswered);
    connect(&link_, &link::CommLink::SyncIndexDetected, this, &TForm1::KeepSyncIndex);
    connect(&link_, &link::CommLink::Closed, this, &TForm1::ConnectionClosed);
}

void TForm1::ShowLinkState(link::LinkState state) {
    controls_.Panel4->setText(link::LinkStateText(state));
}

void TForm1::ClearIdentificationPanels() {
    for (QLabel* panel : {controls_.Panel6, controls_.Panel7, controls_.Panel9, controls_.Panel10})
        panel->clear();
}

void TForm1::LinkConnected() {
    controls_.SpeedButton1->setEnabled(true);
    RunIdentificationStep();
}

void TForm1::LinkLost(bool identifyAgain) {
    ClearIdentificationPanels();
    if (identifyAgain)
        controls_.Timer1->start();
}

void TForm1::ExchangeFailed() {
    // A failed exchange ends every chain: no wait dialog is left waiting for it.
    dialogs::dialogs().CloseWait();
    controls_.Timer1->start();
}

void TForm1::ConnectionClosed(const QString& lostReason) {
    controls_.Timer1->stop();
    controls_.Timer3->stop();
    controls_.SpeedButton1->setEnabled(true);
    // However the connection ended (the button, another port, a lost device), the toggle shows
    // that there is none; a lost device says so where a refused port does.
    RaiseConnectButton();
    controls_.Panel4->setToolTip(lostReason);
    connectedPort_.clear();
}

// --- ActiveProfileView ----------------------------------------------------------------------

void TForm1::setProfileLabel(const QString& text) {
    controls_.Label12->setText(text);
}

void TForm1::setSyncTypeLabel(const QString& text) {
    controls_.Label8->setText(text);
}

// --- Toolbar, help, history, exit -----------------------------------------------------------

bool TForm1::SwitchOn(WindowSwitch gate) const {
    // An ungated window needs no settings; a gated one stays shut until AttachSettings has run.
    if (gate == WindowSwitch::None)
        return true;
    if (settings_ == nullptr)
        return false;
    const settings::ActiveSettings& active = settings_->Active();
    switch (gate) {
    case WindowSwitch::None:
        return true;
    case WindowSwitch::Timer:
        return active.Timer;
    case WindowSwitch::ProblemsAndReminders:
        return active.ProblemsAndReminders;
    case WindowSwitch::Parameters:
        return active.Parameters;
    case WindowSwitch::Profilactic:
        return active.Profilactic;
    case WindowSwitch::Memory:
        return active.Memory;
    }
    return false;
}

void TForm1::ToolbarButtonClicked(const ToolbarButton& button, QWidget* widget) {
    switch (button.action) {
    case ToolbarAction::Exit:
        close();
        return;
    case ToolbarAction::Help:
        OpenHelp();
        return;
    default:
        break;
    }
    // Checked at the click, so a changed setting counts from the next press and the user is told
    // why nothing opens.
    if (!SwitchOn(button.gate)) {
        dialogs::dialogs().Problem(SwitchedOffMessage(button), this);
        return;
    }
    const auto opener = openers_.find(button.action);
    if (opener != openers_.end() && opener->second)
        opener->second(widget);
}

void TForm1::OpenHelp() {
    const QString path = settings::ProgramFile(HelpFileName);
    // A missing file is caught here; a missing viewer shows up only later, through HelpNotOpened.
    if (!QFileInfo(path).isFile()) {
        dialogs::dialogs().Problem(QStringLiteral("Не е намерен помощен файл!"), this);
        return;
    }
    helpOpener_->Open(path);
}

void TForm1::HelpNotOpened(const QString& path) {
    dialogs::dialogs().Problem(
        QStringLiteral("Няма програма, която да отвори помощния файл (PDF):\n") + path +
            QStringLiteral("\nИнсталирайте програма за PDF файлове (например evince или okular) "
                           "или отворете файла сами."),
        this);
}

void TForm1::OpenHistoryWindow() {
    if (historyWindow_ == nullptr)
        return;
    historyWindow_->show();
    historyWindow_->raise();
    historyWindow_->activateWindow();
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events come again, for example after minimising; placed_ keeps the position the user
    // chose and makes FirstShown fire once.
    if (placed_)
        return;
    placed_ = true;
    if (const QScreen* screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        // Centred by the frame's width, borders included: a frame 800 wide on an area 1920 wide
        // that starts at 0 goes to x 560.
        move(available.left() + (available.width() - frameGeometry().width()) / 2, available.top());
    }
    emit FirstShown();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A refusal keeps the window open and its timers untouched. After a yes the connection may
    // still be up; the destructor ends it.
    if (!dialogs::dialogs().Confirm(QStringLiteral("Желаете ли изход от системата?"), this)) {
        event->ignore();
        return;
    }
    controls_.Timer1->stop();
    controls_.Timer3->stop();
    event->accept();
    emit ExitConfirmed();
}

} // namespace zrt::app
