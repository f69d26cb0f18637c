#pragma once
// "Create Invoices": what an invoice run takes. Three choices: a run over
// the ticked sources (deliveries, counter orders, recurring contracts, job
// orders by range or by selection), one invoice or credit without an order
// for a billing customer, and a credit reversing an existing invoice. The
// caller's options record is written only when "Create" passed its checks.

#include <QDate>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace db {
class DataSet;
}

namespace ui {
class TButtonEdit;
class TTypedDateTimeEdit;
}

namespace invoicing {

class TfrmNewInvoice : public QDialog {
    Q_OBJECT
public:
    TfrmNewInvoice(db::DataSet &Options, bool DirectMode, QWidget *parent = nullptr);

    // FormShow: the defaults, the mode's choice, the proposals.
    void setStart(const QString &OrderNumber, const QDate &ProposedDate, bool CounterOrder,
                  const QString &BillingCustomer, int DeliveryNo);

    QRadioButton *rbNoOrder = nullptr;
    QRadioButton *rbGenerate = nullptr;
    QRadioButton *rbCredit = nullptr;
    QGroupBox *gbBillingCustomer = nullptr;
    QGroupBox *gbSelection = nullptr;
    QGroupBox *gbCredit = nullptr;
    ui::TButtonEdit *edtCreditBillingCustomer = nullptr;
    ui::TTypedDateTimeEdit *dteInvReqFrom = nullptr;
    ui::TTypedDateTimeEdit *dteInvReqTo = nullptr;
    QCheckBox *chbxIncSalesDeliverys = nullptr;
    ui::TButtonEdit *edtFromSONo = nullptr;
    ui::TButtonEdit *edtToSONo = nullptr;
    ui::TButtonEdit *edtFromDelNo = nullptr;
    ui::TButtonEdit *edtToDelNo = nullptr;
    QCheckBox *chbxRTInvoice = nullptr;
    QCheckBox *chbxIncSOCounter = nullptr;
    ui::TButtonEdit *edtFromCountNo = nullptr;
    ui::TButtonEdit *edtToCountNo = nullptr;
    QCheckBox *chbxIncRecurring = nullptr;
    ui::TButtonEdit *edtFromContractNo = nullptr;
    ui::TButtonEdit *edtToContractNo = nullptr;
    ui::TButtonEdit *edtContractCategory = nullptr;
    QCheckBox *chbxIncJobOrders = nullptr;
    ui::TButtonEdit *edtFromJobOrder = nullptr;
    ui::TButtonEdit *edtToJobOrder = nullptr;
    ui::TButtonEdit *edtProjectName = nullptr;
    QCheckBox *chbxFromSchedule = nullptr;
    QCheckBox *chbxFromActuals = nullptr;
    QCheckBox *chbxFinishedOnly = nullptr;
    QCheckBox *chbxJobsBySelection = nullptr;
    QPushButton *btnJobSelection = nullptr;
    ui::TButtonEdit *edtBillingCustomer = nullptr;
    ui::TButtonEdit *edtInvoicingGroup = nullptr;
    QCheckBox *chbxSpecificSite = nullptr;
    ui::TButtonEdit *edtSiteName = nullptr;
    QCheckBox *chbxOverrideConsol = nullptr;
    QComboBox *cbxConsolLevel = nullptr;
    ui::TButtonEdit *edtExistingInvoiceNo = nullptr;
    QCheckBox *chbxApplyAsPayment = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    QString selectedJobs() const { return m_selectedJobs; }

private:
    void updateEnabling();
    void jobBoxChanged(QCheckBox *Changed);
    void btnJobSelectionClick();
    void btnOKClick();
    void refuse(const QString &Message, QWidget *Field, bool Error);
    void writeOptions();
    db::DataSet &m_options;
    bool m_directMode = false;
    bool m_jobBoxChanging = false;
    QString m_selectedJobs;
    QDate m_invoiceDate;
};

} // namespace invoicing
