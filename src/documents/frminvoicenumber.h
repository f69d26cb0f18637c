#pragma once
// "Invoice Number": the number of an invoice typed by hand. A number that
// a header already holds is refused inside the dialog. The dialog of a
// typed number is shared with the other documents numbered by hand.

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace documents {

// A number typed by hand (at most 15 characters), refused with TakenMessage
// while Table holds it in Field (exact, then ignoring case); the focus
// goes back to the box with its text selected.
class TTypedNumberDialog : public QDialog {
    Q_OBJECT
public:
    struct Texts {
        QString objectName, caption, prompt, editName, table, field, takenMessage;
        // The box's text is trimmed before the check (and kept so).
        bool trimsTyped = false;
    };
    TTypedNumberDialog(const Texts &Texts, QWidget *parent = nullptr);
    QLineEdit *edtNumber = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    // Starts the box with Text and the caret after it.
    void startWith(const QString &Text);

private:
    void okClicked();
    Texts m_texts;
};

class TfrmInvoiceNumber : public TTypedNumberDialog {
    Q_OBJECT
public:
    explicit TfrmInvoiceNumber(QWidget *parent = nullptr);
    QLineEdit *edtInvoiceNo = nullptr;
};

// Shows "Invoice Number" with Proposal in the box and returns the box's
// text as it stands when the dialog closes (OK or Cancel); a blank answer
// means no number.
QString AskInvoiceNumber(const QString &Proposal);

} // namespace documents
