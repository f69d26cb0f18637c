#pragma once
// The customer payments screen ("Customer Payments"): the payments received
// from customers listed, each with its detail (the money, how it is banked,
// its discount and finance charge, its notes and, on "History", the
// invoices it was applied to), and the "Apply to Invoices" page that
// applies it to the customer's open invoices and credits. A declaration on
// the document screen: the payment is the header, its application rows the
// line set; every balance that follows from them is kept by the database
// and read back after each write.
//
// Settings: POSRULES.ENABLEPAYMENTAPPLICATION keeps the screen on top of
// other windows; SYSTEMMASTER.NEWACCOUNTINGLINK, ACCLINKOUTPUTSTYLE,
// NOEXTERNALPAYMENTS and EXTERNALARSTYLE decide whether an application row
// may be deleted here.

#include "documents/documentscreen.h"
#include "platform/db/decimal.h"

#include <QPointer>

#include <memory>

class QLabel;
class QPushButton;
class QTabWidget;

namespace db {
class MemTable;
}

namespace ui {
struct ButtonEditorItem;
class TGrid;
}

namespace documents {
class TSelectionPage;
}

namespace invoicing {

class TfrmCustomerPayments : public documents::TDocumentScreen {
    Q_OBJECT
public:
    explicit TfrmCustomerPayments(QWidget *parent = nullptr);
    ~TfrmCustomerPayments() override;

    // The customer every new payment of the screen takes.
    void setCustomer(const QString &Customer) { m_customer = Customer; }
    QString customer() const { return m_customer; }
    // The list on the payment (the fully applied ones included) and its
    // detail page shown.
    void locatePayment(int PaymentNumber);
    // Forgets what the apply list was built for: the next entry builds it.
    void forgetApplyList() { m_signature.clear(); }

    // Opens the invoice of the current "History" row (0) or apply list row
    // (1) on the sales invoicing screen.
    Q_INVOKABLE void GotoInvoice(int GridIndex);

    // The "Apply to Invoices" page's commands.
    void btnSelectAllClick() ;
    void btnDeselectAllClick();
    void btnAutoApplyClick();
    // False when nothing was written.
    bool btnUpdateClick();

    // --- components
    QWidget *tsApplyInvoices = nullptr;
    documents::TSelectionPage *applyPage = nullptr;
    db::MemTable *tblApplyInvoices_ = nullptr;
    QLabel *lblApplyCustomer = nullptr;
    QLabel *lblUnappliedAmount = nullptr;
    QLabel *lblPendingAmount = nullptr;
    QLabel *lblNewBalance = nullptr;
    QPushButton *btnSelectAll = nullptr;
    QPushButton *btnDeselectAll = nullptr;
    QPushButton *btnAutoApply = nullptr;
    QPushButton *btnUpdate = nullptr;
    QTabWidget *pcNotes = nullptr;
    QWidget *tsNotes = nullptr;
    QWidget *tsHistory = nullptr;
    ui::TGridDBTableView *DBViewHistory = nullptr;
    db::SqlDataSet *qryPaymentHistory_ = nullptr;
    QLabel *lblMessage = nullptr;

    // The figures shown above the list.
    db::Decimal unappliedAmount() const { return m_unapplied; }
    db::Decimal newBalance() const;

protected:
    void acAddExecute() override;
    void acSaveExecute() override;
    void acCancelExecute() override;
    void acDeleteExecute() override;
    bool validateEntry(db::DataSet &entry) override;
    bool pageChanging(QWidget *From, QWidget *To) override;
    void pageChangedTo(QWidget *Page) override;
    void statusApplied(const QString &Status) override;
    void fieldChanged(db::Field &field) override;
    void recordShown() override;
    QString displayCurrencyCode() const override;
    void closeEvent(QCloseEvent *event) override;

public:
    void updateActions() override;

private:
    static documents::DocumentScreenSpec paymentSpec();
    void buildHistory();
    void buildApplyPage();
    void buildCreditEditor();
    void readHistory();
    void newPayment(db::DataSet &entry);
    void chooseCredit();
    bool creditTyped(QString &Display, QString &Error);
    void depositChanged();
    void creditChanged();
    void customerChanged();
    void methodChanged();
    void accountChanged();
    void currencyChanged();
    void showFigures();
    void enterApplyPage();
    void closeApplyList();
    void afterApplicationsChanged();
    void deleteApplication();
    QString signature() const;
    QString entryText(const QString &Field) const;
    bool historyShown() const;
    std::unique_ptr<ui::ButtonEditorItem> m_creditEditor;
    QString m_customer;
    QString m_signature;
    db::Decimal m_unapplied;
    bool m_savedMeanwhile = false;
};

// The open routine: with a payment number the screen goes to that payment;
// a screen opened anew gives Customer to every new payment entered in it.
void ShowCustomerPayments(int PaymentNumber, const QString &Customer = QString());
// Registers "ShowCustomerPayments".
void RegisterPaymentScreens();

} // namespace invoicing
