// Showing a value in an entry the user may be typing in.
#pragma once

class QLineEdit;
class QString;

namespace zrt::dialogs {

// Puts `text` into `edit` unless it already holds it. Setting the text moves the cursor to the
// end, drops the selection and the undo history: a view that echoes back what the user just
// typed would make the next key land at the end of the entry.
void ShowEntryText(QLineEdit* edit, const QString& text);

} // namespace zrt::dialogs
