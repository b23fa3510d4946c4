/*
 * Builds a framed, bold, centred label without text; the caller sets the title, and the parent
 * given owns the label.
 */
#include "keys/ui/TitlePanel.h"

#include <QLabel>

namespace zrt::keys {

QLabel* MakeTitlePanel(QWidget* parent) {
    auto* panel = new QLabel(parent);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameShape(QFrame::Panel);
    QFont bold = panel->font();
    bold.setBold(true);
    panel->setFont(bold);
    return panel;
}

} // namespace zrt::keys
