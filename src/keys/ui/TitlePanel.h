// The bold, centred title panel at the top of the users window and the entry dialog.
#pragma once

class QLabel;
class QWidget;

namespace zrt::keys {

QLabel* MakeTitlePanel(QWidget* parent);

} // namespace zrt::keys
