#include "MessageDialog.h"

#include "DialogPlacement.h"
#include "DialogWidgets.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace zrt::dialogs {

namespace {

constexpr int ButtonTop = 118;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;

// The three pictures lie on the same spot; setUpKind shows just the one for the message's kind.
QLabel* makeImage(QWidget* parent, const char* name, QStyle::StandardPixmap pixmap) {
    return MakePicture(parent, QString::fromLatin1(name),
                       parent->style()->standardIcon(pixmap).pixmap(32, 32), {14, 34, 32, 32});
}

// A notice without a title gets the confirmation title as well.
QString defaultTitle(MessageKind kind) {
    return kind == MessageKind::Problem ? QStringLiteral("-Проблем-")
                                        : QStringLiteral("-Потвърждение-");
}

// The owner may be a widget inside a window, so its top-level window's frame is taken. Without an
// owner the primary screen stands in, and without a screen an empty rectangle.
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
    setFixedSize(313, 153);

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setGeometry(8, 8, 297, 100);

    questionImage_ = makeImage(panel, "Image1", QStyle::SP_MessageBoxQuestion);
    noticeImage_ = makeImage(panel, "Image2", QStyle::SP_MessageBoxInformation);
    problemImage_ = makeImage(panel, "Image3", QStyle::SP_MessageBoxCritical);

    messageLabel_ = MakeBoldLabel(panel, QStringLiteral("Label1"), {}, {56, 4, 236, 92});

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("OKBtn"));
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("CancelBtn"));

    connect(okButton_, &QPushButton::clicked, this, [this] { done(ResultYes); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { done(ResultNo); });
}

void MessageDialog::setUpKind(MessageKind kind) {
    questionImage_->setVisible(kind == MessageKind::Question);
    noticeImage_->setVisible(kind == MessageKind::Notice);
    problemImage_->setVisible(kind == MessageKind::Problem);
    const bool asks = kind == MessageKind::Question;
    okButton_->setVisible(asks);
    okButton_->setGeometry(79, ButtonTop, ButtonWidth, ButtonHeight);
    cancelButton_->setGeometry(asks ? 159 : 125, ButtonTop, ButtonWidth, ButtonHeight);
}

int MessageDialog::Execute(const MessageRequest& request, QWidget* owner) {
    setUpKind(request.kind);
    okButton_->setText(request.affirmativeCaption.isEmpty() ? QStringLiteral("Да")
                                                            : request.affirmativeCaption);
    cancelButton_->setText(request.negativeCaption.isEmpty() ? QStringLiteral("Не")
                                                             : request.negativeCaption);
    setWindowTitle(request.title.isEmpty() ? defaultTitle(request.kind) : request.title);
    messageLabel_->setText(request.text);
    move(MessageDialogPosition(ownerFrame(owner)));
    return exec() == ResultYes ? ResultYes : ResultNo;
}

// Escape and the title bar's close button arrive here; QDialog's own version would end with 0
// instead of ResultNo.
void MessageDialog::reject() {
    done(ResultNo);
}

void MessageDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus is set again at each showing because the dialog is reused. With it here, Enter presses
    // this button although okButton_ is the default, so a hasty key does not confirm a question.
    cancelButton_->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace zrt::dialogs
