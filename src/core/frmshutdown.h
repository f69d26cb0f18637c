#pragma once
// "Exit Tarvane": the exit confirmation with the warnings of the run.

#include <QDialog>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace core {

class TfrmShutdown : public QDialog {
    Q_OBJECT
public:
    explicit TfrmShutdown(QWidget *parent = nullptr);

    QLabel *lblMsg = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QGroupBox *gbWarning = nullptr;
    QLabel *lblWarnings = nullptr;
    QPlainTextEdit *memWarn = nullptr;

    // Fills the label and the warnings before the form is shown.
    void FormShow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_baseHeight = 0;
};

} // namespace core
