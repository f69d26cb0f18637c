#pragma once
// The blank window shown and closed at once when the program is started as
// an automation server.

#include <QWidget>

namespace core {

class TfrmComBlank : public QWidget {
    Q_OBJECT
public:
    explicit TfrmComBlank(QWidget *parent = nullptr);
};

// Shows the blank window, centred on the screen, and closes it at once.
void ShowComBlankForm();

} // namespace core
