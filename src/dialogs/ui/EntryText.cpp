/*
 * Writes to a line edit just when its text differs.
 */
#include "dialogs/ui/EntryText.h"

#include <QLineEdit>

namespace zrt::dialogs {

void ShowEntryText(QLineEdit* edit, const QString& text) {
    if (edit->text() != text)
        edit->setText(text);
}

} // namespace zrt::dialogs
