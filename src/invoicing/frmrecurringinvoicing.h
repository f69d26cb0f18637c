#pragma once
// "Recurring Invoices": the recurring contracts listed, each with its
// header, its invoice lines ("Invoice Line Information") and its schedule
// ("Scheduled Invoices") with the meter readings behind a usage entry
// ("Readings"). New contracts come from the creation wizard; the schedule,
// the amounts and the invoiced marks are the database's, read back after
// each change. Lines and entries are committed one by one as they are
// posted.

#include "documents/documentscreen.h"

#include <QPointer>

class QGroupBox;
class QLabel;
class QTabWidget;

namespace invoicing {

class TfrmRecurringInvoicing : public documents::TDocumentScreen {
    Q_OBJECT
public:
    explicit TfrmRecurringInvoicing(QWidget *parent = nullptr);

    // The contract on its detail page, "Include Closed Status" ticked.
    void locateContract(int ContractNo);
    // The contract shown (0 without one).
    int contractNo() const;

    QWidget *tsSchedule = nullptr;
    QTabWidget *pcDetail = nullptr;
    QWidget *tsHeaderInfo = nullptr;
    QWidget *tsLineInfo = nullptr;
    QWidget *tsFinancial = nullptr;
    QGroupBox *gbSchedule = nullptr;
    QGroupBox *grpReadings = nullptr;
    db::SqlDataSet *qryContractLines_ = nullptr;
    db::SqlDataSet *qrySchedule_ = nullptr;
    db::SqlDataSet *qryReadings_ = nullptr;
    ui::TGridDBTableView *DBViewLines = nullptr;
    ui::TGridDBTableView *DBViewSchedule = nullptr;
    ui::TGridDBTableView *DBViewReadings = nullptr;

public:
    void updateActions() override;

protected:
    void acAddExecute() override;
    void acSaveExecute() override;
    void acCancelExecute() override;
    void acDeleteExecute() override;
    bool pageChanging(QWidget *From, QWidget *To) override;
    void pageChangedTo(QWidget *Page) override;
    void recordShown() override;
    void fieldChanged(db::Field &field) override;
    void subScreenRefreshed(const QString &Flag) override;
    void closeEvent(QCloseEvent *event) override;

private:
    static documents::DocumentScreenSpec contractSpec();
    void buildSchedulePage();
    void buildLineRules();
    void buildReadings();
    void applyContractState();
    void scheduleCaption();
    void rereadContract();
    void lineCodeChanged();
    bool onSchedule() const;
    bool onLines() const;
    QString entry(const char *Field) const;
    bool m_inLineCode = false;
};

// The open routine: with a contract number the screen goes to it.
void ShowRecurringInvoices(int ContractNo = 0);
// Registers "ShowRecurringInvoices" and "ShowNewRecurringInvoice".
void RegisterRecurringInvoiceScreens();

} // namespace invoicing
