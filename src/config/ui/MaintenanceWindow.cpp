#include "config/ui/MaintenanceWindow.h"

#include "dialogs/core/DialogPlacement.h"
#include "dialogs/ui/EntryText.h"
#include "settings/ApplicationSettings.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace zrt::config {

namespace {

// A row panel: its number, its read-only edit (whose accessible name is the caption) and the
// caption tied to it.
QFrame* Row(const QString& rowName, int number, const char* editName, const char* caption,
            QLineEdit*& edit, QWidget* parent) {
    auto* row = new QFrame(parent);
    row->setObjectName(rowName);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* numberLabel = new QLabel(QString::number(number) + QLatin1Char('.'), row);
    numberLabel->setMinimumWidth(22);
    edit = new QLineEdit(row);
    edit->setObjectName(QString::fromLatin1(editName));
    edit->setReadOnly(true);
    // Looks read-only as well: the window's background, not a field's white, and no text
    // cursor invites typing. The text can still be selected and copied.
    QPalette look = edit->palette();
    look.setColor(QPalette::Base, look.color(QPalette::Window));
    edit->setPalette(look);
    edit->setCursor(Qt::ArrowCursor);
    edit->setFixedWidth(100);
    auto* captionLabel = new QLabel(QString::fromUtf8(caption), row);
    // On a narrow screen the long captions wrap rather than push the window off it.
    captionLabel->setWordWrap(true);
    captionLabel->setBuddy(edit);
    edit->setAccessibleName(captionLabel->text());
    line->addWidget(numberLabel);
    line->addWidget(edit);
    line->addWidget(captionLabel, 1);
    return row;
}

QToolButton* Button(const char* name, const QString& caption, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setAccessibleName(caption.trimmed());
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumHeight(30);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

} // namespace

TForm23::TForm23(link::CommLink& link, std::function<bool()> linkEstablished, QWidget* parent)
    : QDialog(parent), chain_(link, std::move(linkEstablished)) {
    setObjectName(QStringLiteral("Form23"));
    setWindowTitle(QStringLiteral("-Критерии за профилактика и броячи-"));
    setWindowModality(Qt::ApplicationModal);
    BuildControls();
    chain_.SetListener(this, this);
}

TForm23::~TForm23() {
    if (settings_)
        settings_->setMaintenanceRowsView(nullptr);
}

void TForm23::AttachSettings(settings::TApplicationSettings& settings) {
    settings_ = &settings;
    settings.setMaintenanceRowsView(this);
}

void TForm23::BuildControls() {
    auto* criteria = new QGroupBox(QStringLiteral("Критерии за Профилактика"), this);
    criteria->setObjectName(QStringLiteral("GroupBox1"));
    auto* criteriaColumn = new QVBoxLayout(criteria);
    for (int i = 0; i < CriteriaCount; ++i) {
        const auto at = static_cast<std::size_t>(CriterionField(i + 1));
        criterionRows_[static_cast<std::size_t>(i)] =
            Row(QStringLiteral("CR%1").arg(i + 1), i + 1, MaintenanceFieldNames[at],
                CriterionCaptions[static_cast<std::size_t>(i)], edits_[at], criteria);
        criteriaColumn->addWidget(criterionRows_[static_cast<std::size_t>(i)]);
    }

    auto* counters = new QGroupBox(QStringLiteral("Броячи"), this);
    counters->setObjectName(QStringLiteral("GroupBox2"));
    auto* counterPanel = new QFrame(counters);
    counterPanel->setObjectName(QStringLiteral("Panel12"));
    auto* countersColumn = new QVBoxLayout(counterPanel);
    countersColumn->setContentsMargins(0, 0, 0, 0);
    for (int j = 0; j < CountersCount; ++j) {
        const auto at = static_cast<std::size_t>(CounterField(j + 1));
        counterRows_[static_cast<std::size_t>(j)] =
            Row(QStringLiteral("BR%1").arg(j + 1), j + 1, MaintenanceFieldNames[at],
                CounterCaptions[static_cast<std::size_t>(j)], edits_[at], counterPanel);
        countersColumn->addWidget(counterRows_[static_cast<std::size_t>(j)]);
    }
    (new QVBoxLayout(counters))->addWidget(counterPanel);

    auto* groups = new QHBoxLayout;
    groups->addWidget(criteria, 0, Qt::AlignTop);
    groups->addWidget(counters, 0, Qt::AlignTop);

    auto* buttons = new QHBoxLayout;
    auto* readAll = Button("SpeedButton1", QStringLiteral("Прочети Критерии и Броячи"), this);
    auto* readCounters = Button("SpeedButton2", QStringLiteral("Прочети Броячите"), this);
    const auto serviceButton = [this](const char* name, std::uint8_t flag) {
        return Button(name, QString::fromUtf8(ServiceRequestFor(flag)->button), this);
    };
    auto* clearErrors = serviceButton("SpeedButton4", ClearErrorsFlag);
    auto* battery = serviceButton("SpeedButton5", BatteryChangedFlag);
    auto* maintenance = serviceButton("SpeedButton6", MaintenanceDoneFlag);
    auto* close = Button("SpeedButton3", QStringLiteral("Затвори"), this);
    for (QToolButton* button : {readAll, readCounters, clearErrors, battery, maintenance, close})
        buttons->addWidget(button);

    connect(readAll, &QToolButton::clicked, this, [this] { chain_.ReadAll(); });
    connect(readCounters, &QToolButton::clicked, this, [this] { chain_.ReadCounters(); });
    connect(clearErrors, &QToolButton::clicked, this,
            [this] { chain_.RequestService(ClearErrorsFlag); });
    connect(battery, &QToolButton::clicked, this,
            [this] { chain_.RequestService(BatteryChangedFlag); });
    connect(maintenance, &QToolButton::clicked, this,
            [this] { chain_.RequestService(MaintenanceDoneFlag); });
    connect(close, &QToolButton::clicked, this, &QDialog::reject);

    auto* page = new QVBoxLayout(this);
    page->addLayout(groups);
    page->addLayout(buttons);
    // Rows the model hides take no room (Execute fits the window to its rows); the window may
    // be narrowed as far as its captions wrap.
    page->setSizeConstraint(QLayout::SetMinimumSize);
}

void TForm23::Execute(QWidget* mainWindow, QWidget* toolbar) {
    if (mainWindow) {
        const QRect frame = mainWindow->window()->frameGeometry();
        const int toolbarBottom =
            toolbar ? toolbar->mapToGlobal(QPoint(0, toolbar->height())).y() : frame.top();
        adjustSize();
        move(dialogs::BelowToolbar(frame, toolbarBottom, frameGeometry().size(), 0));
    }
    show();
    raise();
    activateWindow();
}

void TForm23::ShowFields() {
    // A hidden window is brought up to date when it shows again.
    if (!isVisible())
        return;
    const MaintenanceChain::Fields& texts = chain_.FieldTexts();
    // Each reply comes back here for every field: a field whose value did not change keeps the
    // cursor and selection of a user reading or copying it.
    for (std::size_t field = 0; field < edits_.size(); ++field)
        dialogs::ShowEntryText(edits_[field], texts[field]);
}

void TForm23::FocusWindow() {
    if (!isVisible())
        return;
    raise();
    activateWindow();
}

void TForm23::reshapeMaintenanceRows(const QList<bool>& criteria, const QList<bool>& counters) {
    for (int i = 0; i < CriteriaCount; ++i)
        criterionRows_[static_cast<std::size_t>(i)]->setVisible(i < criteria.size() && criteria[i]);
    for (int j = 0; j < CountersCount; ++j)
        counterRows_[static_cast<std::size_t>(j)]->setVisible(j < counters.size() && counters[j]);
}

void TForm23::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    chain_.Attach(this);
    ShowFields();
    chain_.ReadAll();
}

void TForm23::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        chain_.Abandon();
}

} // namespace zrt::config
