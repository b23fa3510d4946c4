// The error that ends a button's operation in keycopy. Its text is shown as it stands in the
// program's error box, so it is always a finished Bulgarian sentence.
#pragma once

#include <QString>
#include <exception>

namespace zrt::keycopy {

class KeyCopyError : public std::exception {
public:
    explicit KeyCopyError(QString text) : text_(std::move(text)), utf8_(text_.toUtf8()) {}

    const QString& text() const { return text_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString text_;
    QByteArray utf8_;
};

} // namespace zrt::keycopy
