#pragma once
// Crediting a sales invoice. A printed invoice is never deleted: a
// reversal credit mirrors it whole, a direct credit takes the lines the
// user picks from a template the database fills. The routines need no
// widget; CreditInvoice asks through the two dialogs and tells the screen
// where the credit went through CreditScreen.
//
// A reversal credit is one unit of work: the credited invoice's header is
// locked (5 s) and tested again inside it, and the credit's header, groups,
// lines and stock detail, the job schedule's reversal rows, the marks on
// the credited invoice (its groups "Has a Credit", INVOICEREVERSED on both)
// and, when asked, the payment matching the credit to the invoice are
// committed together or not at all. Two workstations crediting one invoice
// at once make one credit.

#include <QString>
#include <QVariantMap>

namespace db {
class Transaction;
}

namespace invoicing {

inline const QString kOneStepInvoiceCredit =
    QStringLiteral("This is a One Step Invoice and needs to be credited via the Sales Order");
inline const QString kAlreadyCredited = QStringLiteral("Sorry - This invoice has already been credited");
inline const QString kPosInvoiceCredit =
    QStringLiteral("POS Invoices can not be reversed - Create a Credit in the POS Screen");

// False with the message when the invoice may not be credited: it or its
// first group is marked credited or is a reversal credit, or its first
// group is a point-of-sale sale. Read in Transaction when given.
bool CanCreditInvoice(const QString &InvoiceNumber, QString &Message, db::Transaction *Transaction = nullptr);
// Inserts the row in Transaction under a new SYSUNIQUEID and gives it.
qint64 InsertInvoicingRow(db::Transaction &Transaction, const QString &Table, QVariantMap Values);

// GET_CREDITOPTIONS: 1 when only a reversal can credit the invoice.
int GetInvoiceCreditOptions(const QString &InvoiceNumber);
// Every group of the invoice reads "Has a Credit", in Transaction.
void MarkInvoiceCredited(db::Transaction &Transaction, const QString &InvoiceNumber);

struct ReversalCredit {
    QString CreditNumber;
    qint64 CreditId = 0;
    // The payment matching the credit to the invoice (0 when none).
    int PaymentNumber = 0;
};
// The reversal credit of the invoice in one unit of work (see above). With
// ApplyAsPayment the credit is marked printed and matched to the invoice by
// a "Match Credits to Invoices" payment of at most the invoice's balance
// due; with nothing due no payment is written and the credit stays
// "Planned". Throws core::RecordRefused with the refusal, or the database
// error; nothing of it is then stored.
ReversalCredit CreateReversalCredit(const QString &InvoiceNumber, bool ApplyAsPayment);

// CREATE_CREDITTEMPLATE and CREATE_DIRECTCREDIT, each committed at once;
// the credit number is blank when no line was ticked.
void CreateCreditTemplate(const QString &InvoiceNumber);
QString CreateDirectCredit(const QString &InvoiceNumber);

// What CreditInvoice asks and tells; the defaults show the dialogs and do
// nothing with the result.
class CreditScreen {
public:
    virtual ~CreditScreen() = default;
    virtual bool ChooseCreditOption(int Restriction, int &Option);
    virtual QString SelectCreditLines(const QString &InvoiceNumber);
    // After a credit (or a failed one, CreditNumber blank): the list
    // refreshed and on the credit, the header read again.
    virtual void ShowCredit(const QString &CreditNumber, qint64 CreditId)
    {
        (void)CreditNumber;
        (void)CreditId;
    }
};

// Credits the invoice: refused one-step and already credited invoices
// (false, the message shown); the restriction (1 with RestrictToReversal,
// else the database's); "Credit Options"; the chosen credit. Option is set
// only when "Credit Options" was confirmed. True also when the user
// cancelled. WritePayment (the invoice run's "Apply the Credit as Payment")
// matches a reversal credit to the invoice in the same unit of work.
bool CreditInvoice(const QString &InvoiceNumber, bool RestrictToReversal, bool WritePayment, int &Option,
                   CreditScreen *Screen = nullptr, QString *CreditNumber = nullptr);

} // namespace invoicing
