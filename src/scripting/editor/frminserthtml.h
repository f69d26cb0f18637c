#pragma once
// "Insert HTML": pasted HTML, and the name of the string list the script
// adds its lines to.

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace scripting {

class TfrmInsertHTML : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInsertHTML(QWidget *parent = nullptr);

    QLineEdit *edtListName = nullptr;
    QPlainTextEdit *memHTML = nullptr;
    QPushButton *btnOK = nullptr;
};

// Shows the dialog; closed by "OK" or by its window, the box and the memo
// as they stand.
void ShowInsertHTMLDialog(QString &ListName, QString &Html);

} // namespace scripting
