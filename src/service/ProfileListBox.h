// The profile list of the service menu (ComboBox6): every entry bold, 5 pixels from the left
// edge; an entry that begins with a blank (an inactive profile) blue, the active one ("* ") red,
// any other black. The closed box shows its entry the same way.
#pragma once

#include <QComboBox>
#include <QStyledItemDelegate>

namespace zrt::service {

// The colour of an entry by its first character.
QColor ProfileEntryColour(const QString& entry);

class ProfileEntryDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

class ProfileListBox final : public QComboBox {
    Q_OBJECT
public:
    explicit ProfileListBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zrt::service
