#pragma once
// "Batch Invoice Printing": after an invoice run the day's invoices leave
// at once, each the way its customer asked for them (printed, e-mailed or
// both). A selection dialog narrows the invoices, the grid lists them with
// a tick per row and the customer's output method (which may be changed
// per row before printing), and one button produces every ticked invoice
// the grid shows through the output runner, or only marks them printed.

#include "core/outputhost.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QVariant>

class QCheckBox;
class QPushButton;

namespace db {
class DataSet;
class MemTable;
class SqlDataSet;
}

namespace documents {
class TSelectionPage;
}

namespace invoicing {

inline const QString kNoPhysicalOutputQuestion = QStringLiteral(
    "Are you sure you wish to flag the Invoices as Printed without producing any Physical output");
inline const QString kInvoiceOutput = QStringLiteral("Invoice");
inline const QString kProformaInvoiceOutput = QStringLiteral("Proforma Invoice");

// The run of an invoice's output (Output "Invoice" or "Proforma Invoice")
// for its customer: printer "Default", one copy, the invoice as the screen
// parameter and the customer's type and code as the conditions that choose
// a specific form.
core::OutputRunArgs InvoiceOutputArgs(const QString &Output, const QString &InvoiceNumber,
                                      const QString &CustomerType, const QString &Customer);

// The fields of the selection record (tblNewInvoice_).
void DefineBatchPrintSelection(db::MemTable &Table);
// A new selection record: "Not Printed" up to today.
void NewBatchPrintSelection(db::MemTable &Table);

// The invoice query (QryInvoice_): the invoices with their billing
// customer's output method, type and e-mail, and the user-defined fields
// of customers and of sales invoices. Each condition is a parameter of its
// own, switched off while its criterion is empty.
void PrepareBatchPrintQuery(db::SqlDataSet &Query);
void ApplyBatchPrintSelection(db::SqlDataSet &Query, db::DataSet &Selection);
// Empties Target, gives it the query's fields and the tick SelectLine, and
// copies every row of the open query into it. The user-defined fields take
// the names "ADDITIONAL_1" … in the order of the query, so that customer and
// invoice fields of the same column name stay apart.
void CopyBatchPrintRows(db::SqlDataSet &Query, db::MemTable &Target);

// One row of the list as the run needs it.
struct BatchInvoiceRow {
    QString InvoiceNumber;
    QString Customer;
    QString CustomerType;
    QString CustomerEmail;
    QString OutputMethod;
};

// The output runs that produce one row by its output method: "Print Only"
// or blank prints (device 2); "Email Only" e-mails to the invoice's
// addresses (device 3, or 2 with Preview); "Print and Email" prints (with
// the customer's e-mail as its address) and then e-mails. Any other method
// produces nothing. Each run is a batch run: it answers its failure
// instead of showing it.
QList<core::OutputRunArgs> BatchInvoiceRuns(const BatchInvoiceRow &Row, bool Proforma, bool Preview);

// What a row's runs came to: Printed when any of them reached the customer
// (a printer took it or the mail server accepted it) and the runs were no
// preview; Failure the text of each run that did not, naming the output
// ("Print: ", "Email: ") when the row has two.
struct BatchRowResult {
    bool Printed = false;
    QString Failure;
};
BatchRowResult BatchRowOutcome(const QList<core::OutputRunArgs> &Runs, const QList<core::OutputRunResult> &Results,
                               bool Preview);

inline const QString kBatchOutputFailureCaption = QStringLiteral("Output Failure");
inline const QString kBatchNotMailed = QStringLiteral("The e-mail was not sent");
inline const QString kBatchPrintFailed = QStringLiteral("The invoice was not printed");

// "Batch Invoice Printing Selection" over a copy of the caller's record (a
// new one when the table is empty); OK writes it back and answers true.
bool SelectBatchPrintCriteria(db::MemTable &Selection);

class TfrmBatchPrintSelection : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBatchPrintSelection(db::MemTable &Selection, QWidget *parent = nullptr);
    db::MemTable *tblSelection_ = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void updateEnabling();
    void btnOKClick();
    db::MemTable &m_callers;
};

class TfrmBatchInvPrinting : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBatchInvPrinting(QWidget *parent = nullptr);

    // The selection the dialog edits, and the list it gives.
    db::MemTable *tblNewInvoice_ = nullptr;
    db::SqlDataSet *QryInvoice_ = nullptr;
    db::MemTable *tblBatchPrinting_ = nullptr;
    documents::TSelectionPage *pnlList = nullptr;
    QPushButton *btnSelectAll = nullptr;
    QPushButton *btnDeselectAll = nullptr;
    QPushButton *btnCreate = nullptr;
    QPushButton *btnCurrent = nullptr;
    QPushButton *btnClose = nullptr;
    QCheckBox *chbxNoPhysical = nullptr;
    QCheckBox *chbxProforma = nullptr;
    QCheckBox *chbxPreview = nullptr;

    // The list of the selection (the screen being shown).
    void buildList();
    // "Print All Selected Invoices".
    void btnCreateClick();
    // "Print Current Invoice".
    void btnCurrentClick();

private:
    BatchInvoiceRow rowAt(int Row) const;
    // The row's status and failure as its runs left them, marked printed in
    // the database when it went out.
    void showRowOutcome(int Row, const BatchRowResult &Outcome);
    // The current row, being edited, takes its invoice's stored status.
    void showStoredStatus();
};

// Nothing (the argument back) while the dialog or the screen is open;
// otherwise the selection, and on OK the screen, modally.
QVariant ShowBatchInvoicePrinting(const QVariant &Result = QVariant());
// The open routine "ShowBatchInvoicePrinting" in the registry.
void RegisterBatchInvoicePrinting();

} // namespace invoicing
