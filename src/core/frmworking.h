#pragma once
// TfrmWorking: the one small window through which long operations say they
// are busy, either with a progress bar or with the plain "Please Wait..."
// label. It is driven by the routines of common/progress.h; it has no
// worker and no modal loop of its own.

#include <QWidget>

class QFrame;
class QLabel;
class QProgressBar;

namespace core {

class TfrmWorking : public QWidget {
    Q_OBJECT
public:
    explicit TfrmWorking(QWidget *parent = nullptr);

    // The strip along the top that carries the caption.
    QLabel *pnlCaption = nullptr;
    QFrame *pnlMain = nullptr;
    QProgressBar *pb = nullptr;
    QLabel *lblWait = nullptr;

    // The form's one key handler: key presses on the form and on the bar
    // come here.
    void FormKeyDown(int key);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace core
