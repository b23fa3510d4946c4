/*
 * Builds the buttons and read-only grids of windows that show event rows, and works out how wide
 * the columns must be. Each text list holds what one column can show, its caption first.
 * FittingWidth turns such a list into one pixel width in the grid's own font, so the grid needs
 * its final font before the call.
 */
#include "events/ui/EventWindowParts.h"

#include "events/core/EventRow.h"
#include "events/core/EventTableModel.h"
#include "events/core/EventTexts.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <algorithm>

namespace zrt::events {

QToolButton* TextButton(QWidget* parent, const char* objectName, const QString& caption) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

QTableView* ReadOnlyGrid(QWidget* parent, const QString& objectName, const QString& accessibleName,
                         QAbstractItemModel* model) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(objectName);
    grid->setAccessibleName(accessibleName);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(false);
    return grid;
}

// With a widest text of 100 pixels and a style metric of 2, margin is 3 and the result is 100 + 6
// + 4 = 110. An empty list gives the margins alone.
int FittingWidth(const QTableView* grid, const QStringList& texts) {
    const QFontMetrics metrics(grid->font());
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    return widest + 2 * margin + 4;
}

QStringList TimeColumnTexts() {
    QStringList texts{EventTableModel::ColumnCaption(ColumnTime)};
    // Digits differ a little in width in some fonts: the widest of a few.
    for (const int day : {8, 28})
        for (const int hour : {10, 23})
            texts << EventTimeText(QDateTime(QDate(2028, 12, day), QTime(hour, 58, 58)));
    return texts;
}

QStringList GroupColumnTexts() {
    QStringList texts{EventTableModel::ColumnCaption(ColumnGroup)};
    // The counter is an int because a std::uint8_t would wrap from 0xFF to 0 and the loop would
    // not end.
    for (int code = 0; code <= 0xFF; ++code)
        texts << EventGroupText(static_cast<std::uint8_t>(code));
    texts.removeDuplicates();
    return texts;
}

QStringList EventColumnTexts(UndecodedText undecoded) {
    QStringList texts{EventTableModel::ColumnCaption(ColumnEvent)};
    // The group text of 0xFF marks a code as undecoded: with Left, every code that shares this
    // text is passed over.
    const QString unknown = EventGroupText(0xFF);
    for (int code = 0; code <= 0xFF; ++code) {
        const auto byte = static_cast<std::uint8_t>(code);
        if (undecoded == UndecodedText::Included || EventGroupText(byte) != unknown)
            texts << EventText(byte);
    }
    texts.removeDuplicates();
    return texts;
}

} // namespace zrt::events
