#pragma once
// The splash window shown while the main window is built.

#include <QWidget>

class QLabel;
class QProgressBar;
class QTimer;

namespace core {

class TfrmSplash : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSplash(int minimumMs, QWidget *parent = nullptr);

    QLabel *imgSplash = nullptr;
    QProgressBar *pb = nullptr;
    QLabel *lblProduct = nullptr; // hidden; its caption is the bar's text
    QTimer *Timer = nullptr;

    void centreOnScreen();
};

} // namespace core
