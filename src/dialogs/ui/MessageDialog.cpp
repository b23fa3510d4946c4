/*
 * Builds one dialog holding all three icons and both buttons, then reshapes it for each request.
 * Execute must set the label's text first, because fitText measures it; the growth fitText returns
 * then places the buttons in setUpKind and corrects the position. The buttons and reject() all end
 * in done() with one of the two results.
 */
#include "dialogs/ui/MessageDialog.h"

#include "dialogs/core/DialogPlacement.h"
#include "dialogs/ui/DialogWidgets.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>

namespace zrt::dialogs {

namespace {

constexpr int ButtonTop = 118;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
constexpr QSize DesignedSize{313, 153};
constexpr QRect DesignedPanel{8, 8, 297, 100};
constexpr QRect DesignedLabel{56, 4, 236, 92};
// The label's width for a text that the designed one cannot hold.
constexpr int WideLabelWidth = 476;

// The three icons share one place in the panel; setUpKind leaves one of them visible.
QLabel* makeImage(QWidget* parent, const char* name, QStyle::StandardPixmap pixmap) {
    return MakePicture(parent, QString::fromLatin1(name),
                       parent->style()->standardIcon(pixmap).pixmap(32, 32), {14, 34, 32, 32});
}

// A notice without a title gets the same title as a question.
QString defaultTitle(MessageKind kind) {
    return kind == MessageKind::Problem ? QStringLiteral("-Проблем-")
                                        : QStringLiteral("-Потвърждение-");
}

// Without an owner the primary screen serves as the frame, and with no screen either the result is
// a null rectangle.
QRect ownerFrame(QWidget* owner) {
    if (owner)
        return owner->window()->frameGeometry();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

} // namespace

MessageDialog::MessageDialog(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("OKBottomDlg"));
    setWindowTitle(QStringLiteral("-Потвърждение-"));
    setFixedSize(DesignedSize);

    panel_ = new QFrame(this);
    panel_->setFrameShape(QFrame::StyledPanel);
    panel_->setGeometry(DesignedPanel);

    questionImage_ = makeImage(panel_, "Image1", QStyle::SP_MessageBoxQuestion);
    noticeImage_ = makeImage(panel_, "Image2", QStyle::SP_MessageBoxInformation);
    problemImage_ = makeImage(panel_, "Image3", QStyle::SP_MessageBoxCritical);

    messageLabel_ = MakeBoldLabel(panel_, QStringLiteral("Label1"), {}, DesignedLabel);

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("OKBtn"));
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("CancelBtn"));

    connect(okButton_, &QPushButton::clicked, this, [this] { done(ResultYes); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { done(ResultNo); });
}

void MessageDialog::setUpKind(MessageKind kind, QSize grown) {
    questionImage_->setVisible(kind == MessageKind::Question);
    noticeImage_->setVisible(kind == MessageKind::Notice);
    problemImage_->setVisible(kind == MessageKind::Problem);
    const bool asks = kind == MessageKind::Question;
    // A notice or problem shows just the cancel button, so its caption comes from negativeCaption
    // and pressing it returns ResultNo.
    okButton_->setVisible(asks);
    // Half the added width moves the buttons along with the middle of the dialog. A growth of 240
    // puts them at 199 and 279 instead of 79 and 159, and a lone button at 245 instead of 125.
    const int left = grown.width() / 2;
    const int top = ButtonTop + grown.height();
    okButton_->setGeometry(79 + left, top, ButtonWidth, ButtonHeight);
    cancelButton_->setGeometry((asks ? 159 : 125) + left, top, ButtonWidth, ButtonHeight);
}

// Measures the text at the designed width of 236 first and at 476 just when it needs more than 92
// in height; `width` changes inside that second call. A text 80 high gives no growth. One that
// needs 150 at the wide width grows by 240 x 58, making the dialog 553 x 211.
QSize MessageDialog::fitText() {
    int width = DesignedLabel.width();
    int height = messageLabel_->heightForWidth(width);
    if (height <= DesignedLabel.height())
        height = DesignedLabel.height();
    else
        height =
            std::max(messageLabel_->heightForWidth(width = WideLabelWidth), DesignedLabel.height());
    const QSize grown(width - DesignedLabel.width(), height - DesignedLabel.height());
    // Set on every call, so a short message after a long one returns to the designed size.
    setFixedSize(DesignedSize + grown);
    panel_->setGeometry(DesignedPanel.adjusted(0, 0, grown.width(), grown.height()));
    messageLabel_->setGeometry(DesignedLabel.adjusted(0, 0, grown.width(), grown.height()));
    return grown;
}

int MessageDialog::Execute(const MessageRequest& request, QWidget* owner) {
    messageLabel_->setText(request.text);
    // A text longer than the designed label holds (a write cut short lists its settings) widens
    // and lengthens the dialog rather than being cut off; every other message keeps its size.
    const QSize grown = fitText();
    setUpKind(request.kind, grown);
    okButton_->setText(request.affirmativeCaption.isEmpty() ? QStringLiteral("Да")
                                                            : request.affirmativeCaption);
    cancelButton_->setText(request.negativeCaption.isEmpty() ? QStringLiteral("Не")
                                                             : request.negativeCaption);
    setWindowTitle(request.title.isEmpty() ? defaultTitle(request.kind) : request.title);
    QPoint place = MessageDialogPosition(ownerFrame(owner));
    if (!grown.isNull()) {
        // Shifting by half the growth keeps the centre where the designed size would have it: 240
        // x 58 moves the dialog 120 left and 29 up.
        place -= QPoint(grown.width() / 2, grown.height() / 2);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            place = KeptOn(screen->availableGeometry(), QRect(place, size()));
    }
    move(place);
    // Any other dialog code becomes ResultNo, so callers see two values.
    return exec() == ResultYes ? ResultYes : ResultNo;
}

// Escape and the window's close button arrive here; the base version would finish with 0, which is
// neither result.
void MessageDialog::reject() {
    done(ResultNo);
}

void MessageDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Repeated at each show because the dialog is reused and would otherwise keep the focus of its
    // last use. Enter or Space then answers with the cancel button.
    cancelButton_->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace zrt::dialogs
