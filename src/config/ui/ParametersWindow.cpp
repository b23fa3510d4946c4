#include "config/ui/ParametersWindow.h"

#include "dialogs/ui/EntryText.h"
#include "settings/ApplicationSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace zrt::config {

namespace {

QLineEdit* Entry(const char* name, const QString& caption, QWidget* parent, QGridLayout* grid,
                 int row) {
    auto* label = new QLabel(caption, parent);
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAccessibleName(caption);
    edit->setMaximumWidth(90);
    label->setBuddy(edit);
    grid->addWidget(edit, row, 0);
    grid->addWidget(label, row, 1);
    return edit;
}

QToolButton* Button(const char* name, const QString& caption, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setAccessibleName(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumSize(110, 30);
    return button;
}

} // namespace

TForm22::TForm22(link::CommLink& link, std::function<bool()> linkEstablished, QWidget* parent)
    : QDialog(parent), chain_(link, std::move(linkEstablished)) {
    setObjectName(QStringLiteral("Form22"));
    setWindowTitle(QStringLiteral("-Параметри-"));
    setWindowModality(Qt::ApplicationModal);
    BuildControls();
    ConnectControls();
    chain_.SetListener(this, this);
    ShowEntries();
    ShowStatus();
}

void TForm22::BuildControls() {
    auto* grid = new QGridLayout;
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setAccessibleDescription(QString::fromUtf8(KeyPositionCaption));
    ComboBox1->addItems({
        QStringLiteral("Поз.1 -   16  кл.  (96/4064 памет)"),
        QStringLiteral("Поз.2 -   32  кл.  (192/4064 памет)"),
        QStringLiteral("Поз.3 -   64  кл.  (384/4064 памет)"),
        QStringLiteral("Поз.4 -  128  кл.  (768/4064 памет)"),
        QStringLiteral("Поз.5 -  256  кл.  (1536/4064 памет)"),
        QStringLiteral("Поз.6 -  512  кл.  (3072/4064 памет)"),
        QStringLiteral("Поз.7 -  999  кл.  (  --/4064 памет)"),
        QStringLiteral("Поз.8 -    32 кл.  (  --/4064 памет)"),
    });
    grid->addWidget(ComboBox1, 0, 0, 1, 2);
    DBEditEh2 = Entry("DBEditEh2", QString::fromUtf8(DoorOpenTimeCaption), this, grid, 1);
    DBEditEh1 = Entry("DBEditEh1", QString::fromUtf8(BuzzerTimeCaption), this, grid, 2);
    Edit1 = Entry("Edit1", QString::fromUtf8(RelockTimeCaption), this, grid, 3);
    DBCheckBoxEh28 = new QCheckBox(QString::fromUtf8(UnlockButtonCaption), this);
    DBCheckBoxEh28->setObjectName(QStringLiteral("DBCheckBoxEh28"));
    grid->addWidget(DBCheckBoxEh28, 4, 0, 1, 2);

    auto* events = new QGroupBox(QString::fromUtf8(EventsCaption), this);
    events->setObjectName(QStringLiteral("GroupBox1"));
    auto* eventGrid = new QGridLayout(events);
    constexpr int RowsOfEvents = 4;
    for (int k = 0; k < EventCount; ++k) {
        auto* box = new QCheckBox(EventCaption(k + 1), events);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(k + 1));
        eventGrid->addWidget(box, k % RowsOfEvents, k / RowsOfEvents);
        eventBoxes_[static_cast<std::size_t>(k)] = box;
    }

    auto* buttons = new QHBoxLayout;
    SpeedButton1 = Button("SpeedButton1", QStringLiteral("Прочети"), this);
    SpeedButton2 = Button("SpeedButton2", QStringLiteral("Запиши"), this);
    SpeedButton3 = Button("SpeedButton3", QStringLiteral("Затвори"), this);
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    buttons->addStretch(1);
    buttons->addWidget(SpeedButton3);

    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    Panel1->setAccessibleDescription(QStringLiteral("Състояние на параметрите"));

    auto* page = new QVBoxLayout(this);
    page->addLayout(grid);
    page->addWidget(events);
    page->addLayout(buttons);
    page->addWidget(Panel1);
    setFixedSize(sizeHint());
}

void TForm22::ConnectControls() {
    connect(DBEditEh2, &QLineEdit::textChanged, this,
            [this](const QString& text) { chain_.SetDoorOpenTime(text); });
    connect(DBEditEh1, &QLineEdit::textChanged, this,
            [this](const QString& text) { chain_.SetBuzzerTime(text); });
    connect(Edit1, &QLineEdit::textChanged, this,
            [this](const QString& text) { chain_.SetRelockTime(text); });
    connect(DBCheckBoxEh28, &QCheckBox::toggled, this,
            [this](bool on) { chain_.SetUnlockButton(on); });
    for (int k = 0; k < EventCount; ++k) {
        connect(eventBoxes_[static_cast<std::size_t>(k)], &QCheckBox::toggled, this,
                [this, k](bool on) { chain_.SetEvent(k, on); });
    }
    // Only a choice of the user; a read that selects a position is no change.
    connect(ComboBox1, &QComboBox::activated, this,
            [this](int index) { chain_.ChooseKeyPosition(index); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { chain_.Read(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { chain_.Write(); });
    connect(SpeedButton3, &QToolButton::clicked, this, &QDialog::reject);
}

void TForm22::AttachSettings(const settings::TApplicationSettings& settings) {
    settings_ = &settings;
}

void TForm22::Execute(QWidget* underButton) {
    if (underButton)
        move(underButton->mapToGlobal(QPoint(0, underButton->height())));
    if (settings_)
        chain_.Open(settings_->Active().KeyPositions, settings_->Active().UsedKeys);
    else
        chain_.Open({}, -1);
    show();
    raise();
    activateWindow();
}

void TForm22::ShowEntries() {
    // A hidden window is brought up to date when it shows again.
    if (!isVisible())
        return;
    const ParametersEntries& entries = chain_.Entries();
    QStringList items;
    for (int i = 0; i < ComboBox1->count(); ++i)
        items.append(ComboBox1->itemText(i));
    if (items != chain_.KeyPositionItems()) {
        ComboBox1->clear();
        ComboBox1->addItems(chain_.KeyPositionItems());
    }
    ComboBox1->setCurrentIndex(chain_.KeyPositionItem());
    // Every keystroke comes back here through the chain: an entry that already shows its value
    // is left alone, so the cursor stays where the user is typing.
    dialogs::ShowEntryText(DBEditEh2, entries.doorOpenTime);
    dialogs::ShowEntryText(DBEditEh1, entries.buzzerTime);
    dialogs::ShowEntryText(Edit1, entries.relockTime);
    DBCheckBoxEh28->setChecked(entries.unlockButton);
    for (int k = 0; k < EventCount; ++k)
        eventBoxes_[static_cast<std::size_t>(k)]->setChecked((entries.events >> k & 1) != 0);
}

void TForm22::ShowStatus() {
    Panel1->setText(ParametersStatusText(chain_.Status()));
}

void TForm22::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    chain_.Attach(this);
    ShowEntries();
    ShowStatus();
    chain_.Read();
}

void TForm22::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        chain_.Abandon();
}

} // namespace zrt::config
