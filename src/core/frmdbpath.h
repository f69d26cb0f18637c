#pragma once
// "Set Default Database Path": asks for the company database when none is
// stored for this installation.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace core {

class TfrmDBPath : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDBPath(QWidget *parent = nullptr);

    QLabel *lblInfo = nullptr;
    QLabel *lblFilename = nullptr;
    QLineEdit *edtFilename = nullptr;
    QToolButton *edtFilenameButton = nullptr; // the ellipsis button
    QCheckBox *chbxClientServer = nullptr;
    QLabel *lblComputerName = nullptr;
    QComboBox *edtComputerName = nullptr;
    QLabel *lblWarn1 = nullptr;
    QLabel *lblWarn2 = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QFileDialog *OpenDialog = nullptr;

    // The answer: computer name ":" file name when the box is ticked, else
    // the file name alone.
    QString ConnectionString() const;

    // A file name chosen in the file dialog: taken when it is shorter than
    // 256 characters, otherwise refused with a message.
    void FileNameChosen(const QString &fileName);

public slots:
    void edtFilenamePropertiesButtonClick();
    void chbxClientServerClick();
};

} // namespace core
