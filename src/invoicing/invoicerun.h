#pragma once
// The invoice run: shipped deliveries, counter orders and job orders (later
// contracts) become invoices per billing customer, with their lines
// and stock detail. The routines here need no widget; the batch invoicing
// screen wraps CreateBatchInvoices around its own datasets and pages
// through InvoiceRunScreen.
//
// What has been invoiced is the database's to record: the run writes only
// invoice rows (header, group, lines, stock detail), and their triggers
// raise what the picks, delivery lines, deliveries and orders have
// invoiced. Each source group is written in one unit of work after its
// source row is locked and its test run again, so two workstations never
// invoice one delivery twice and an error never leaves half an invoice.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace db {
class DataSet;
}

namespace invoicing {

class CreditScreen;

// The run options record (tblNewInvoice_) as the run reads it. Dates that
// are not given are invalid; a delivery number that is not given is empty
// (0 is given); a contract number of 0 is not given.
struct InvoiceRequirements {
    int CREATIONINDEX = 0;
    QDate INVOICEDATE = QDate::currentDate();
    QDate INVREQFROM;
    QDate INVREQTO;
    bool INCSALESDELIVERYS = false;
    QString FROMSONO;
    QString TOSONO;
    std::optional<int> FROMDELNO;
    std::optional<int> TODELNO;
    bool RTINVOICE = false;
    bool INCSOCOUNTER = false;
    QString FROMCOUNTNO;
    QString TOCOUNTNO;
    bool INCRECURRING = false;
    int FROMCONTRACTNO = 0;
    int TOCONTRACTNO = 0;
    QString CONTRACTCATEGORY;
    bool INCJOBORDERS = false;
    QString FROMJOBORDER;
    QString TOJOBORDER;
    QString PROJECTNAME;
    bool FROMSCHEDULE = true;
    bool FROMACTUALS = true;
    bool FINISHEDONLY = true;
    bool JOBSBYSELECTION = false;
    QString SELECTEDJOBS;
    QString BILLINGCUSTOMER;
    QString INVOICINGGROUP;
    bool SPECIFICSITE = false;
    QString SITENAME;
    bool OVERRIDECONSOL = false;
    QString CONSOLLEVEL = QStringLiteral("Consolidate by Order");
    QString CREDITBILLINGCUSTOMER;
    QString EXISTINGINVOICENO;
    bool APPLYASPAYMENT = false;
};

// The current row of an options record with these field names (a missing
// field keeps its default). A date of 0 or -700000 (an empty date edit) or
// null is not given.
InvoiceRequirements RequirementsFromRecord(db::DataSet &Record);

// What a run made: the invoice numbers of the headers it added, in the
// order made, and the text of the error that ended it (empty when none).
struct InvoiceRunResult {
    QStringList InvoiceNumbers;
    QString Error;
};

// Mode 0 over the ticked sources, without messages or progress: each
// source group in its own unit of work; an error ends the run with what
// was finished kept. SingleDocument with DocumentNumber: one counter order
// invoiced at once (its billing address is that order's).
InvoiceRunResult RunInvoiceSources(const InvoiceRequirements &Requirements, bool SingleDocument = false,
                                   const QString &DocumentNumber = QString());

// What CreateBatchInvoices needs of the screen it runs for. The defaults
// do nothing, so a run without a screen (tests, one-step routines) works.
class InvoiceRunScreen {
public:
    virtual ~InvoiceRunScreen() = default;
    // The screen's data-aware controls off (false) and back on (true).
    virtual void SetRunControlsEnabled(bool Enabled) { (void)Enabled; }
    // The run added these headers: the screen shows them on "Detail".
    virtual void ShowGeneratedInvoices(const QStringList &InvoiceNumbers) { (void)InvoiceNumbers; }
    // The screen was opened to invoice one document at once.
    virtual bool InvoiceAtOnce() const { return false; }
    // Closes the screen (invoice-at-once with nothing invoiced).
    virtual void CloseScreen() {}
    // Mode 1: the screen starts the header of an invoice or credit without
    // an order for CREDITBILLINGCUSTOMER and leaves it to the user.
    virtual void StartInvoiceWithoutOrder(const InvoiceRequirements &Requirements) { (void)Requirements; }
    // Mode 2: the list on the invoice to reverse, false when it is not
    // there (the default: the invoice exists); and what the credit tells
    // the screen (none by default).
    virtual bool LocateInvoice(const QString &InvoiceNumber);
    virtual CreditScreen *CreditTarget() { return nullptr; }
};

// The add action after "Create": the start steps, the mode of
// CREATIONINDEX (0 here, 1 the screen's, 2 the credit reversing
// EXISTINGINVOICENO, matched to it as a payment with APPLYASPAYMENT), and
// the end steps in every case, errors included: controls back, the
// clean-up, progress hidden, then the detail page or "No Invoices
// generated …", then an error's own text as an error message. The numbers
// of the headers made.
QStringList CreateBatchInvoices(const InvoiceRequirements &Requirements, bool SingleDocument,
                                const QString &DocumentNumber, InvoiceRunScreen *Screen = nullptr);

// One shipped delivery invoiced at once (the delivery screen's button):
// the run over that delivery alone, the screen's closing rule included.
QStringList InvoiceSalesDelivery(int DeliveryNo, InvoiceRunScreen *Screen = nullptr);
// One counter order invoiced at once.
QStringList InvoiceCounterOrder(const QString &OrderNumber, InvoiceRunScreen *Screen = nullptr);

// --- pieces of the run, named as the screen's routines

// With OverrideFlag the Level decides, else the customer's
// INVOICECONSOLIDATION (matched exactly, then ignoring case): true for
// "Consolidate by Customer".
bool IsConsolidatedByCustomer(const QString &Customer, bool OverrideFlag, const QString &Level);
// True when the previous freight was not taxed or the codes are equal.
bool FreightTaxCodeAgrees(const QString &PreviousCode, const QString &Code, bool PreviousTaxed);
// The highest SALESHEADER SYSUNIQUEID (0 for none), taken at the start.
qint64 GetSalesOrderIdMark();
// Looks at the sales orders recorded after the mark; it changes no
// invoice (a header is written only with its first group, so a run leaves
// no empty header behind).
void CleanUpInvoiceHeaders(qint64 Mark);

inline const QString kNoInvoicesForOrder = QStringLiteral("No Invoices generated for this Order");
inline const QString kNoInvoicesForConditions = QStringLiteral("No Invoices generated from the selected conditions");

} // namespace invoicing
