#include "service/ProfileListBox.h"

#include <QPainter>
#include <QStylePainter>

namespace zrt::service {

namespace {

constexpr int TextIndent = 5;

QFont Bold(QFont font) {
    font.setBold(true);
    return font;
}

} // namespace

QColor ProfileEntryColour(const QString& entry) {
    if (entry.startsWith(QLatin1Char(' ')))
        return Qt::blue;
    if (entry.startsWith(QLatin1Char('*')))
        return Qt::red;
    return Qt::black;
}

void ProfileEntryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // The style draws background and selection without text, since it would use its own colours;
    // the entry is drawn over it below.
    background.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : nullptr;
    if (style)
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
    const QString entry = index.data(Qt::DisplayRole).toString();
    painter->save();
    painter->setFont(Bold(option.font));
    painter->setPen(ProfileEntryColour(entry));
    painter->drawText(option.rect.adjusted(TextIndent, 0, 0, 0),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, entry);
    painter->restore();
}

ProfileListBox::ProfileListBox(QWidget* parent) : QComboBox(parent) {
    setItemDelegate(new ProfileEntryDelegate(this));
    // This makes the closed box bold: paintEvent sets a pen but no font.
    setFont(Bold(font()));
}

// Draws the frame and arrow but not the style's label, which would ignore the entry's colour.
void ProfileListBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    painter.setPen(ProfileEntryColour(currentText()));
    painter.drawText(field.adjusted(TextIndent, 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, currentText());
}

} // namespace zrt::service
