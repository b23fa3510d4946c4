// A small round lamp that lights while the port carries traffic in one direction ("Txd", "Rxd").
#pragma once

#include <QColor>
#include <QWidget>

namespace zrt::keycopy {

class ActivityLamp : public QWidget {
    Q_OBJECT
public:
    ActivityLamp(QColor litColour, QWidget* parent = nullptr);

    bool IsLit() const { return lit_; }
    // Lights the lamp at once, even while an exchange blocks the window.
    void SetLit(bool lit);

    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor litColour_;
    bool lit_ = false;
};

} // namespace zrt::keycopy
