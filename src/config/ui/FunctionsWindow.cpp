/*
 * Shows the chain's functions as check boxes and keeps the two in step: a user's toggle goes to
 * the chain, and a change in the chain sets the box without echoing back. Execute checks the
 * active settings, resets the chain and shows the window, which attaches the chain and starts a
 * read through Opened. Separately, the settings object captions, shows and hides the panels
 * through the view registered in AttachSettings.
 */
#include "config/ui/FunctionsWindow.h"

#include "config/core/FunctionRows.h"
#include "config/ui/ToolWindowParts.h"
#include "dialogs/core/Dialogs.h"
#include "settings/ApplicationSettings.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace zrt::config {

namespace {

// The rows stand in two columns of twelve.
constexpr int RowsPerColumn = 12;

} // namespace

TForm20::TForm20(link::CommLink& link, LinkGuard linkEstablished, QWidget* parent)
    : ChainWindow(parent), chain_(new FunctionsChain(link, std::move(linkEstablished), this)) {
    setObjectName(QStringLiteral("Form20"));
    setWindowTitle(QStringLiteral("-Настройки-"));
    SetChain(chain_);
    // Must come after the chain is made, because the boxes connect to it and the status text is
    // read from it, and before the connections below, which need the buttons.
    BuildControls();

    connect(chain_, &FunctionsChain::FunctionChanged, this, &TForm20::ShowFunction);
    connect(chain_, &FunctionsChain::StatusChanged, this, &TForm20::ShowStatus);
    connect(SpeedButton1, &QToolButton::clicked, chain_, &FunctionsChain::Read);
    connect(SpeedButton2, &QToolButton::clicked, chain_, &FunctionsChain::Write);
    connect(SpeedButton3, &QToolButton::clicked, this, &QDialog::reject);
}

TForm20::~TForm20() {
    // The settings hold a pointer to this view, so it is withdrawn before the window goes. The
    // settings object must therefore outlive the window.
    if (settings_ != nullptr)
        settings_->setFunctionPanelsView(nullptr);
}

void TForm20::BuildControls() {
    auto* group = new QGroupBox(QString::fromUtf8(FunctionsCaption), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* columns = new QHBoxLayout(group);
    QVBoxLayout* column = nullptr;
    for (int n = 0; n < FunctionCount; ++n) {
        // Rows 0 to 11 fill the first column; row 12 starts the second.
        if (n % RowsPerColumn == 0) {
            column = new QVBoxLayout;
            column->setSpacing(1);
            columns->addLayout(column);
        }
        const CheckBoxRow& row = FunctionRows[static_cast<std::size_t>(n)];
        auto* panel = new QFrame(group);
        panel->setObjectName(FunctionPanelName(n));
        panel->setFrameShape(QFrame::StyledPanel);
        auto* box = new QCheckBox(QString::fromUtf8(row.caption), panel);
        box->setObjectName(QString::fromLatin1(row.checkBox));
        auto* inPanel = new QHBoxLayout(panel);
        inPanel->setContentsMargins(4, 1, 4, 1);
        inPanel->addWidget(box);
        column->addWidget(panel);
        panels_[static_cast<std::size_t>(n)] = panel;
        boxes_[static_cast<std::size_t>(n)] = box;
        connect(box, &QCheckBox::toggled, chain_,
                [this, n](bool checked) { chain_->SetFunction(n, checked); });
    }
    for (int c = 0; c < columns->count(); ++c) {
        // The cast relies on the loop above adding only QVBoxLayout columns. The stretch keeps
        // panels at the top when a column has hidden ones.
        if (auto* layout = columns->itemAt(c)->layout())
            static_cast<QVBoxLayout*>(layout)->addStretch(1);
    }

    SpeedButton1 = MakeSpeedButton("SpeedButton1", QStringLiteral("Прочети"), this);
    SpeedButton2 = MakeSpeedButton("SpeedButton2", QStringLiteral("Запиши"), this);
    SpeedButton3 = MakeSpeedButton("SpeedButton3", QStringLiteral("Затвори"), this);

    Panel1 = MakeStatusPanel(CurrentSettingsText(chain_->Status()), this);

    auto* page = new QVBoxLayout(this);
    page->setSizeConstraint(QLayout::SetFixedSize);
    page->addWidget(group);
    page->addLayout(ButtonRow({SpeedButton1, SpeedButton2}, SpeedButton3));
    page->addWidget(Panel1);
}

void TForm20::AttachSettings(settings::TApplicationSettings& settings) {
    settings_ = &settings;
    settings.setFunctionPanelsView(this);
}

void TForm20::Execute(QWidget* underButton) {
    if (settings_ == nullptr || settings_->Active().ProgramFunction == 0) {
        // The message goes over the parent because this window is not shown when it is refused.
        dialogs::dialogs().Problem(
            QStringLiteral("За Tози Модел/Профил менюто \"Програмируеми Финкции\" не е активно!"),
            parentWidget());
        return;
    }
    // The reset comes before showing, because showing starts the read; done afterwards, it could
    // wipe out the status or values that the read had set.
    chain_->ClearFunctions();
    chain_->SetStatus(CurrentSettingsStatus::NotRead);
    ShowUnder(underButton);
}

// Captions match rows by index. With 10 captions, rows 23 down to 10 are hidden and rows 9 to 0
// are captioned and shown; an empty list hides every panel, and captions beyond the last row are
// ignored.
void TForm20::reshapeFunctionPanels(const QStringList& captions) {
    for (int k = FunctionCount - 1; k >= 0; --k) {
        QFrame* panel = FunctionPanel(k);
        if (k >= captions.size()) {
            panel->hide();
            continue;
        }
        FunctionBox(k)->setText(captions.at(k));
        panel->show();
    }
}

void TForm20::Opened() {
    chain_->Read();
}

void TForm20::ShowFunction(int n, bool on) {
    // Without the blocker, setChecked would emit toggled and send the chain's own change back to
    // it through SetFunction.
    const QSignalBlocker quiet(FunctionBox(n));
    FunctionBox(n)->setChecked(on);
}

void TForm20::ShowStatus(CurrentSettingsStatus status) {
    Panel1->setText(CurrentSettingsText(status));
}

} // namespace zrt::config
