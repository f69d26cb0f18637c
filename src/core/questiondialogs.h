#pragma once
// The general question dialogs: a question with up to three buttons, and
// the bar-code prompt.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace core {

// The general question dialog: a question and up to three buttons whose
// captions, results and layout follow the kind (button set).
class TfrmTvnQuestion : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTvnQuestion(QWidget *parent = nullptr);
    // Captions, results and placement of the buttons for the kind.
    void ApplyKind(int Kind);

    // The result of the button pressed; -1 until one is.
    int Answer = -1;
    QLabel *lblQuestion = nullptr;
    QPushButton *btn_1 = nullptr;
    QPushButton *btn_2 = nullptr;
    QPushButton *btn_3 = nullptr;
};

// Shows TfrmTvnQuestion modally: the number the pressed button returns, -1
// when the dialog is closed otherwise. The caption is "Question" unless a
// non-blank one is given.
int AskButtonQuestion(const QString &Question, int ButtonSet, const QString &Caption);

// The bar-code prompt: "OK" is the default button, so a scanner that ends
// with Enter confirms at once.
class TfrmScanBarcode : public QDialog {
    Q_OBJECT
public:
    explicit TfrmScanBarcode(QWidget *parent = nullptr);

    QLabel *lblPrompt = nullptr;
    QLineEdit *edtBarcode = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};

// True on "OK", with the text scanned or typed in Text; the caption and
// prompt replace "Bar Code" and "Please Scan Bar Code".
bool PromptScanBarcode(QString &Text, const QString &Caption, const QString &Prompt);

// The same dialog by the name the lookups call it (style 2: "Customer" and
// "Supplier").
int AskButtonChoice(const QString &Question, int Style, const QString &Caption);

} // namespace core
