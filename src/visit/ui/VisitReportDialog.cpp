/*
 * Collects what the visit report needs from the user and hands it over as one ReportRequest. The
 * constructor builds the entries and their layout, Prepare fills them before the dialog is opened,
 * and Request reads them back once it is accepted. The dialog writes and stores nothing itself:
 * its owner listens for the accepted signal and does the rest. The entries are public members, and
 * the visit window reads the notes from theirs directly when it prints.
 */
#include "visit/ui/VisitReportDialog.h"

#include "keys/ui/FileChooser.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace zrt::visit {

namespace {

constexpr int MostLastEvents = 10002;

// Gives an entry the object name by which code can find it and the name a screen reader speaks,
// then returns it with its own type so that creation and naming fit in one expression. The object
// name is taken as Latin-1, so it should stay plain ASCII.
template <typename Entry> Entry* Named(Entry* entry, const char* name, const QString& accessible) {
    entry->setObjectName(QString::fromLatin1(name));
    entry->setAccessibleName(accessible);
    return entry;
}

} // namespace

VisitReportDialog::VisitReportDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("VisitReportDialog"));
    setWindowTitle(QStringLiteral("-Отчет за посещението-"));
    setModal(true);

    Technician = Named(new QLineEdit(this), "Technician", QStringLiteral("Техник"));
    Site = Named(new QLineEdit(this), "Site", QStringLiteral("Обект"));
    LastEvents = Named(new QSpinBox(this), "LastEvents", QStringLiteral("Последни събития"));
    // The spin box clamps to this range, so a larger number given to Prepare becomes 10002 and a
    // negative one 0.
    LastEvents->setRange(0, MostLastEvents);
    LastEvents->setValue(20);
    Notes = Named(new QPlainTextEdit(this), "Notes", QStringLiteral("Бележки"));
    // Tab moves on to the next entry here instead of typing a tab into the notes.
    Notes->setTabChangesFocus(true);
    Notes->setFixedHeight(90);
    auto* visit = new QFormLayout;
    visit->addRow(QStringLiteral("Техник:"), Technician);
    visit->addRow(QStringLiteral("Обект:"), Site);
    visit->addRow(QStringLiteral("Последни събития:"), LastEvents);
    visit->addRow(QStringLiteral("Бележки:"), Notes);

    auto* company = new QGroupBox(QStringLiteral("Фирма (запомня се за следващия отчет)"), this);
    CompanyName = Named(new QLineEdit(company), "CompanyName", QStringLiteral("Име на фирмата"));
    CompanyAddress =
        Named(new QPlainTextEdit(company), "CompanyAddress", QStringLiteral("Адрес на фирмата"));
    CompanyAddress->setTabChangesFocus(true);
    CompanyAddress->setFixedHeight(50);
    CompanyLogo = Named(new QLineEdit(company), "CompanyLogo", QStringLiteral("Лого на фирмата"));
    auto* chooseLogo = new QToolButton(company);
    chooseLogo->setObjectName(QStringLiteral("ChooseLogo"));
    chooseLogo->setText(QStringLiteral("..."));
    chooseLogo->setAccessibleName(QStringLiteral("Избор на лого"));
    auto* logoRow = new QHBoxLayout;
    logoRow->addWidget(CompanyLogo);
    logoRow->addWidget(chooseLogo);
    // Created with the group box as parent, so it is that box's layout at once; the form for the
    // visit has no parent until the page layout takes it over.
    auto* companyForm = new QFormLayout(company);
    companyForm->addRow(QStringLiteral("Име:"), CompanyName);
    companyForm->addRow(QStringLiteral("Адрес:"), CompanyAddress);
    companyForm->addRow(QStringLiteral("Лого:"), logoRow);

    auto* buttons = new QDialogButtonBox(this);
    // The roles decide the signal: AcceptRole leads to accepted and RejectRole to rejected, which
    // are connected to the dialog below.
    QPushButton* save =
        buttons->addButton(QStringLiteral("Запиши PDF"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("SavePdf"));
    QPushButton* cancel = buttons->addButton(QStringLiteral("Отказ"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Cancel"));

    auto* page = new QVBoxLayout(this);
    page->addLayout(visit);
    page->addWidget(company);
    page->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(chooseLogo, &QToolButton::clicked, this, [this] {
        const QString path = keys::fileChooser().Choose(
            {false, CompanyLogo->text(), QStringLiteral("Изображения (*.png *.jpg *.jpeg *.bmp)")},
            this);
        // An empty path means that nothing was chosen, and the logo entered before stays.
        if (!path.isEmpty())
            CompanyLogo->setText(path);
    });
}

// Overwrites what was typed for the last report. The notes in the request are ignored.
void VisitReportDialog::Prepare(const ReportRequest& request) {
    Technician->setText(request.technician);
    Site->setText(request.site);
    LastEvents->setValue(request.lastEvents);
    Notes->clear();
    CompanyName->setText(request.company.name);
    CompanyAddress->setPlainText(request.company.address);
    CompanyLogo->setText(request.company.logo);
}

// Surrounding spaces are cut from the short entries and the address, so a site of spaces alone
// counts as empty. The notes come back exactly as typed, with their indentation and blank lines.
ReportRequest VisitReportDialog::Request() const {
    return {Technician->text().trimmed(),
            Site->text().trimmed(),
            LastEvents->value(),
            Notes->toPlainText(),
            {CompanyName->text().trimmed(), CompanyAddress->toPlainText().trimmed(),
             CompanyLogo->text().trimmed()}};
}

} // namespace zrt::visit
