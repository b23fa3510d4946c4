// The frame that the configuration windows share: modal, opened under the toolbar button that
// opened it, closed with "Затвори" or Escape. While it is open its chain's messages and wait
// dialog go over it; once it is closed, replies still on their way land in the chain quietly.
#pragma once

#include "config/core/WindowChain.h"

#include <QDialog>

namespace zrt::config {

class ChainWindow : public QDialog {
    Q_OBJECT
public:
    explicit ChainWindow(QWidget* parent = nullptr);

protected:
    // The chain the window shows; set once, by the window's constructor.
    void SetChain(WindowChain* chain) { chain_ = chain; }
    // Places the window's top-left corner at the bottom-left corner of `button` (when given)
    // and shows it.
    void ShowUnder(QWidget* button);
    // The window has just been shown and its chain attached.
    virtual void Opened() {}

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    WindowChain* chain_ = nullptr;
};

} // namespace zrt::config
