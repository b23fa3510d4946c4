/*
 * Presents the results of an archive search as a flat table whose rows are exchanged as a whole by
 * Replace. The Columns table gives captions and widths, data picks a cell's text by its column,
 * and two free functions shape the time and the controller's identity.
 */
#include "events/core/ArchiveResultsModel.h"

#include "events/core/EventRow.h"

#include <QDateTime>

namespace zrt::events {

namespace {

struct Column {
    const char* caption;
    int width;
};

// Indexed by ArchiveColumn, so the entries must keep the order of that enum; a new column also
// needs its case in data.
constexpr Column Columns[ArchiveColumns] = {
    {"Време", 140},         {"Обект", 130},   {"Контролер", 235}, {"Адрес", 50},
    {"Събитие група", 170}, {"Събитие", 200}, {"Кл. Идент.", 75}, {"Име", 200},
};

} // namespace

// Parses the form that ArchivedEventOf writes, such as "2024-03-05 14:07:08". Text that does not
// parse is shown as it is stored.
QString ArchivedTimeText(const archive::ArchivedEvent& event) {
    if (event.occurredAt.isEmpty())
        return QStringLiteral("№ ") + QString::number(event.RecordNumber());
    const QDateTime when =
        QDateTime::fromString(event.occurredAt, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return when.isValid() ? EventTimeText(when) : event.occurredAt;
}

QString ControllerText(const archive::ControllerIdentity& controller) {
    return QStringLiteral("%1-%2, %3, ОТК %4")
        .arg(controller.model, controller.version, controller.productionDate)
        .arg(controller.qcMark);
}

QString ArchiveResultsModel::ColumnCaption(int column) {
    return QString::fromUtf8(Columns[column].caption);
}

int ArchiveResultsModel::ColumnWidth(int column) {
    return Columns[column].width;
}

// Rows have no children, so a valid parent gives 0, as the Qt model rules ask of a table.
int ArchiveResultsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ArchiveResultsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ArchiveColumns;
}

QVariant ArchiveResultsModel::data(const QModelIndex& index, int role) const {
    // The three roles share one text, so the tooltip shows in full what a narrow cell cuts off.
    if (!index.isValid() ||
        (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != Qt::ToolTipRole))
        return {};
    const archive::ArchiveRow& row = rows_.at(static_cast<std::size_t>(index.row()));
    switch (index.column()) {
    case ArchiveColumnTime:
        return ArchivedTimeText(row.event);
    case ArchiveColumnSite:
        return row.site;
    case ArchiveColumnController:
        return ControllerText(row.controller);
    case ArchiveColumnAddress:
        return row.event.address;
    case ArchiveColumnGroup:
        return row.event.group;
    case ArchiveColumnEvent:
        return row.event.event;
    case ArchiveColumnKey:
        return row.event.keyNumber;
    case ArchiveColumnHolder:
        return row.event.holder;
    default:
        return {};
    }
}

QVariant ArchiveResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // ColumnCaption indexes its table unchecked, so the section's range has to be tested here.
    if (orientation == Qt::Horizontal && section >= 0 && section < ArchiveColumns &&
        (role == Qt::DisplayRole || role == Qt::AccessibleTextRole))
        return ColumnCaption(section);
    return {};
}

void ArchiveResultsModel::Replace(std::vector<archive::ArchiveRow> rows) {
    // The rows must change between the two reset calls, or views would keep indexes into rows that
    // are gone.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

} // namespace zrt::events
