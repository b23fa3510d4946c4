#include "config/ui/ProblemsWindow.h"

#include "config/core/ProblemRows.h"
#include "config/ui/ToolWindowParts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace zrt::config {

namespace {

// A condition as the controller reports it: drawn and read out like any check box, in focus
// order for a screen reader, but a click or Space changes nothing, since only the controller
// raises and clears a condition. (A disabled box would be greyed and skipped by the reader.)
class ShownCondition final : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override {}
};

} // namespace

TForm21::TForm21(link::CommLink& link, LinkGuard linkEstablished, QWidget* parent)
    : ChainWindow(parent), chain_(new ProblemsChain(link, std::move(linkEstablished), this)) {
    setObjectName(QStringLiteral("Form21"));
    setWindowTitle(QStringLiteral("-Проблеми и напомняния-"));
    SetChain(chain_);

    auto* group = new QGroupBox(QStringLiteral("Проблеми и напомняния"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* rows = new QVBoxLayout(group);
    rows->setSpacing(2);
    for (int n = 1; n <= ProblemCount; ++n) {
        const CheckBoxRow& row = ProblemRows[static_cast<std::size_t>(n - 1)];
        auto* box = new ShownCondition(QString::fromUtf8(row.caption), group);
        box->setObjectName(QString::fromLatin1(row.checkBox));
        box->setAccessibleDescription(QStringLiteral("Само за четене"));
        rows->addWidget(box);
        boxes_[static_cast<std::size_t>(n - 1)] = box;
    }

    SpeedButton1 = MakeSpeedButton("SpeedButton1", QStringLiteral("Прочети   "), this);
    SpeedButton3 = MakeSpeedButton("SpeedButton3", QStringLiteral("Затвори"), this);

    Panel1 = MakeStatusPanel(QStringLiteral("Текущи настройки:Прочетена"), this);

    auto* page = new QVBoxLayout(this);
    page->setSizeConstraint(QLayout::SetFixedSize);
    page->addWidget(group);
    page->addLayout(ButtonRow({SpeedButton1}, SpeedButton3));
    page->addWidget(Panel1);

    connect(chain_, &ProblemsChain::ProblemsChanged, this, &TForm21::ShowProblems);
    connect(chain_, &ProblemsChain::StatusChanged, this,
            [this](CurrentSettingsStatus status) { Panel1->setText(CurrentSettingsText(status)); });
    connect(SpeedButton1, &QToolButton::clicked, chain_, &ProblemsChain::Read);
    connect(SpeedButton3, &QToolButton::clicked, this, &QDialog::reject);
}

void TForm21::Execute(QWidget* underButton) {
    ShowUnder(underButton);
}

void TForm21::Opened() {
    chain_->Read();
}

void TForm21::ShowProblems() {
    for (int n = 1; n <= ProblemCount; ++n) {
        QCheckBox* box = ConditionBox(n);
        box->setChecked(chain_->Condition(n));
        // A raised condition stands out in bold as well as by its tick.
        QFont font = box->font();
        font.setBold(box->isChecked());
        box->setFont(font);
    }
}

} // namespace zrt::config
