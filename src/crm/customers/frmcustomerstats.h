#pragma once
// "Customer Statistics": a read-only view of one customer's trading
// position. The List page lists the customers as the customer master does;
// the Detail page shows the selected customer's last dates, balances and
// credit (in the company's currency), the invoiced values of comparable
// periods with their variance, the average margins, and five history
// pages. Nothing is written by this screen. The figures come from
// customerstats.h.

#include "platform/ui/screenform.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

namespace ui {
class TActionList;
class TGrid;
class TGridDBTableView;
}

namespace crm {

class TfrmCustomerStats : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmCustomerStats(const QString &Customer, QWidget *parent = nullptr);
    ~TfrmCustomerStats() override;

    // The customer the Related commands work on: the list's on the List
    // page, the entry's on the Detail page.
    QString currentCustomer() const;
    // The "Include History For" word chosen.
    QString includeFor() const;

    // The focused open order or quote in its own screen, when the user may
    // open that screen.
    Q_INVOKABLE void GotoOrder();

    // --- the Detail page
    QLineEdit *edtLastOrder = nullptr;
    QLineEdit *edtLastInvoice = nullptr;
    QLineEdit *edtLastPayment = nullptr;
    QLineEdit *edtCurrentInvoices = nullptr;
    QLineEdit *edtOpenOrders = nullptr;
    QLineEdit *edtUnappliedPayments = nullptr;
    QLabel *lblCreditLimit = nullptr;
    QLineEdit *edtCreditLimit = nullptr;
    QLabel *lblAvailableCredit = nullptr;
    QLineEdit *edtAvailableCredit = nullptr;
    QLineEdit *edtLast30Days = nullptr;
    QLineEdit *edtPrevious30Days = nullptr;
    QLineEdit *edtVariance30Days = nullptr;
    QLineEdit *edtMTDThisYear = nullptr;
    QLineEdit *edtMTDLastYear = nullptr;
    QLineEdit *edtVarianceMTD = nullptr;
    QLabel *lblYearToDate = nullptr;
    QLineEdit *edtYTDThisYear = nullptr;
    QLineEdit *edtYTDLastYear = nullptr;
    QLineEdit *edtVarianceYTD = nullptr;
    QLineEdit *edtMargin30Days = nullptr;
    QLineEdit *edtMargin12Months = nullptr;
    QLineEdit *edtMarginPrevious12Months = nullptr;
    QComboBox *cbxIncludeHistoryFor = nullptr;

    // --- the history pages, in order
    QTabWidget *pcHistory = nullptr;
    QWidget *tsOutstandingInvoices = nullptr;
    QWidget *tsInvoiceHistory = nullptr;
    QWidget *tsPayments = nullptr;
    QWidget *tsOpenOrders = nullptr;
    QWidget *tsItemSalesHistory = nullptr;
    db::SqlDataSet *qryOutstandingInvoices_ = nullptr;
    db::SqlDataSet *qryInvoiceHistory_ = nullptr;
    db::SqlDataSet *qryPayments_ = nullptr;
    db::SqlDataSet *qryOpenOrders_ = nullptr;
    db::SqlDataSet *qryItemSalesHistory_ = nullptr;
    ui::TGridDBTableView *DBOutstandingView = nullptr;
    ui::TGridDBTableView *DBHistoryView = nullptr;
    ui::TGridDBTableView *DBPaymentsView = nullptr;
    ui::TGridDBTableView *DBOpenOrdersView = nullptr;
    ui::TGridDBTableView *DBItemSalesView = nullptr;

    QPushButton *btnRelated = nullptr;
    QMenu *pmnuLinks = nullptr;
    ui::TActionList *ScreenActions = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildDetailPage();
    void buildHistoryPages();
    void buildRelated();
    ui::TGridDBTableView *addHistoryPage(QWidget *&Page, const QString &Name, const QString &Caption,
                                         db::SqlDataSet *Rows, int Tag, const QList<ui::ColumnDecl> &Columns);
    void opened();
    void pageShown();
    void detailShown();
    void showCredit();
    void showPeriodFigures();
    void includeForChanged();
    void historyPageShown();
    // Reads the history page's rows for the entry's customer.
    void openHistory(db::SqlDataSet *Rows);
    QString entryCustomer() const;

    QString m_startCustomer;
    bool m_opened = false;
    bool m_onDetail = false;
    // What replaces the archive marker of the invoice history.
    QString m_invoiceHistorySql;
    QString m_paymentsSql;
    // The pages read once, until another customer is shown.
    bool m_paymentsRead = false;
    bool m_openOrdersRead = false;
    bool m_itemSalesRead = false;
};

// ShowCustomerStatistics (crm/crmservices.h) opens this screen.

} // namespace crm
