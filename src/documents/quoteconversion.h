#pragma once
// The two small screens of a quote's life: "Convert Quote", which asks
// whether a quote becomes an order (with the customer's purchase-order
// number when the customer must give one) or is lost (with a reason), and
// "Quote Options", which edits how one sales or job quote prints and prints
// or e-mails it. The dialog writes nothing: the order screens change the
// quote from its answer. The options screen writes only its header row.

#include "platform/ui/screenform.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace db {
class DataSet;
class SqlDataSet;
}

namespace ui {
class TButtonEdit;
class TDBEdit;
}

namespace documents {

class TfrmConvertQuote : public QDialog {
    Q_OBJECT
public:
    TfrmConvertQuote(const QString &Customer, bool AskPurchaseOrder, QWidget *parent = nullptr);

    // OK: refuses (keeping the dialog) a lost quote without a reason and,
    // when a purchase order is asked for, an order without one or with one
    // the customer has used before; otherwise accepts.
    void btnOKClick();
    // The reason follows "Quotation is Lost".
    void updateChoice();

    QRadioButton *rbOrder = nullptr;
    QRadioButton *rbLost = nullptr;
    ui::TButtonEdit *edtQLR = nullptr;
    QLabel *lblPO = nullptr;
    QLineEdit *edtPO = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void refuse(const QString &Message, QLineEdit *Field);
    QString m_customer;
    bool m_askPurchaseOrder = false;
};

// Shows "Convert Quote" for the quote's customer; true on OK, with ToOrder
// (converting to an order was chosen), LostReason and CustomerPO (the two
// fields' texts, trimmed). AskPurchaseOrder is the customer's
// PURCHASEORDERMANDATORY: only then is the purchase-order field shown.
bool AskConvertQuote(const QString &Customer, bool &ToOrder, QString &LostReason, QString &CustomerPO,
                     bool AskPurchaseOrder);
// The same dialog under the name the other order screens know it by.
inline bool PromptConvertQuote(const QString &Customer, bool &ToOrder, QString &LostReason,
                               bool PurchaseOrderMandatory, QString &PurchaseOrder)
{
    return AskConvertQuote(Customer, ToOrder, LostReason, PurchaseOrder, PurchaseOrderMandatory);
}

// What "Convert Quote" did to a quote's header row (SALESHEADER or
// JOBHEADER), left in edit for the order screen to save.
enum class QuoteConversion { Nothing, BackToQuote, ToOrder, Lost };
// "Convert Quote" on the header row: a lost quote, confirmed, becomes a
// quote again (no dialog); any other is asked about through the dialog
// for its customer (the purchase order asked for when the customer's
// PURCHASEORDERMANDATORY says so) and becomes "Open", with the number
// given in PURCHASEREFERENCE only when one was asked for, or "Lost" with
// its reason. Declined or cancelled, nothing changes.
QuoteConversion ConvertQuoteHeader(db::DataSet &Header);
// The changes logged for the quote since it was made (LogQuoteChanges of
// the order class, the number and "Convert"): when there are any, the
// question, and on Yes the output of that name for the quote.
void OfferQuoteChangeLog(const QString &OrderClass, const QString &OrderNumber, const QString &OutputName);

// "Sales Quote Options" or "Job Quote Options": the quote's header row of
// SALESHEADER or JOBHEADER, its print style, notes and line printing
// edited and posted at once; "Print Quote" runs the output "Sales Quote"
// or "Job Quote" for it.
class TfrmQuoteOptions : public ui::TScreenForm {
    Q_OBJECT
public:
    TfrmQuoteOptions(bool IsJobQuote, const QString &OrderNumber, QWidget *parent = nullptr);

    bool isJobQuote() const { return m_isJob; }
    QString orderNumber() const { return m_orderNumber; }
    // The header row of this quote (one of the two datasets below).
    db::SqlDataSet *header() const { return m_isJob ? qryMasterEntryJobs_ : qryMasterEntrySales_; }

    void FormShow();
    void btnPrintClick();
    // The save and cancel commands follow the row's edit state.
    void updateActions() override;

    db::SqlDataSet *qryMasterEntrySales_ = nullptr;
    db::SqlDataSet *qryMasterEntryJobs_ = nullptr;
    ui::TDBEdit *edtNettValue = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnClose = nullptr;

protected:
    void acSaveExecute() override;
    void acCancelExecute() override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_isJob = false;
    QString m_orderNumber;
    bool m_shown = false;
};

// Opens the options screen of the quote (brought to the front, and nothing
// else, when it is open already). A sales quote without a number is the
// quote the sales order screen shows; without one nothing opens.
void ShowQuoteOptions(bool IsJobQuote, const QString &OrderNumber);
// Registers "ShowQuoteOptions" (arguments: IsJobQuote, OrderNumber);
// SalesQuoteShown gives the number of the quote the sales order screen
// shows (empty when none is shown).
void RegisterQuoteScreens(std::function<QString()> SalesQuoteShown);

} // namespace documents
