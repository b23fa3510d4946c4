/*
 * Answers every message request at once, without a window, and sorts its text by kind into two
 * lists that only grow; the text of a question is not kept.
 */
#include "cli/HeadlessDialogs.h"

namespace zrt::cli {

int HeadlessDialogs::Execute(const dialogs::MessageRequest& request, QWidget*) {
    switch (request.kind) {
    case dialogs::MessageKind::Problem:
        problems_.append(request.text);
        return dialogs::ResultYes;
    case dialogs::MessageKind::Notice:
        notices_.append(request.text);
        return dialogs::ResultYes;
    case dialogs::MessageKind::Question:
        return dialogs::ResultYes;
    }
    // Reached only by a kind outside the three above, which is refused.
    return dialogs::ResultNo;
}

void HeadlessDialogs::ShowMessage(const QString& text, QWidget*) {
    notices_.append(text);
}

} // namespace zrt::cli
