#pragma once
// "POS Payment": the tender of one sale. The sale screen hands over its
// header and lines; the payment lines (POSPAYMENTS) are this screen's own
// and are stored as each is saved. The figures on the header (rounding,
// surcharges, amount due, received, change, remaining) follow every change
// of a line; F12 finishes the sale: it is posted, its status set and its
// receipt or invoice printed.

#include "documents/documentservices.h"
#include "platform/db/decimal.h"

#include <QDialog>
#include <QMap>
#include <QPointer>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace db {
class DataSet;
class Field;
class SqlDataSet;
}

namespace ui {
struct ButtonEditorItem;
class TGrid;
class TGridDBTableView;
}

namespace pos {

// A payment method as the screen uses it.
struct PosPaymentMethod {
    QString code, description, chargeStyle, chargePercent, scriptName;
    bool rounds = false;
    QVariant imageIndex;
};

class TfrmPOSPayment : public QDialog {
    Q_OBJECT
public:
    TfrmPOSPayment(db::SqlDataSet *SaleHeader, db::SqlDataSet *SaleLines, const QString &DrawerPort, bool PayOnly,
                   bool HasRemainingLines, QWidget *parent = nullptr);
    ~TfrmPOSPayment() override;

    // --- the state of the opening
    QString DrawerPort;
    bool PayOnly = false, HasRemainingLines = false, IsLayby = false, CashOnlyCustomer = false;
    db::Money Rounding, LineChargeBeforeEdit;
    bool Recalculating = false, Adjusting = false, Finishing = false, FillingLine = false;
    bool Finished = false;
    int ApplyPaymentNumber = -1;
    documents::PosStationSettings Station;
    // The offered methods in button order; every method by code.
    QList<PosPaymentMethod> OfferedMethods;

    // --- datasets
    db::SqlDataSet *qryHeader = nullptr;
    db::SqlDataSet *qryLines = nullptr;
    db::SqlDataSet *qryPOSPayments = nullptr;

    // --- components
    QComboBox *cbxPaymentStyle = nullptr;
    QCheckBox *chkApplyChange = nullptr;
    QLabel *lblPurchaseReference = nullptr;
    QLineEdit *edtPurchaseReference = nullptr;
    QWidget *pnlMethods = nullptr;
    QWidget *pnlCashSale = nullptr;
    QPushButton *btnPM[12] = {};
    ui::TGrid *cxGridPayments = nullptr;
    ui::TGridDBTableView *DBViewPayments = nullptr;
    QLineEdit *edtSaleTotal = nullptr, *edtRounding = nullptr, *edtCharges = nullptr, *edtDue = nullptr,
              *edtReceived = nullptr, *edtRemaining = nullptr, *edtChange = nullptr;
    QPushButton *btnBack = nullptr, *btnPrint = nullptr, *btnLookup = nullptr, *btnAdd = nullptr,
                *btnSave = nullptr, *btnCancel = nullptr, *btnDelete = nullptr;
    QAction *acLookup = nullptr, *acAdd = nullptr, *acSave = nullptr, *acCancel = nullptr, *acDelete = nullptr,
            *acPrint = nullptr, *acBack = nullptr;

    // --- the rules
    // The header's figures from the payment lines; the re-basing of a
    // line whose method changed is the method change's own.
    void RecalculatePaymentTotals();
    void UpdatePrintEnabled();
    void UpdateApplyChangeEnabled();
    void SetPaymentStyle(const QString &Style);
    void AddPaymentLine();
    // The method of the focused line, as a button or the lookup sets it.
    void SetLineMethod(const QString &Method);
    void LoadPaymentMethodButtons();
    void ShowAmountOnCustomerDisplay();
    void acLookupExecute();
    void acPrintExecute();
    void acDeleteExecute();
    // The amount a new line would get while lines are still owed.
    db::Money GetDefaultMethodAmount() const;
    const PosPaymentMethod *methodOf(const QString &Code) const;
    bool isOffered(const QString &Code) const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void buildPanels();
    void buildActions();
    void opening();
    void updateActions();
    void readRules();
    void readMethods();
    void methodChanged(db::Field &f);
    void writeHeader(const char *Field, const QVariant &Value);
    void postHeader();
    bool finishSale();
    void showFigures();
    // The panels of a payment style and the window height it takes.
    void showStyle(bool CashSale, bool ApplyChangeVisible);
    QMap<QString, PosPaymentMethod> m_methods;
    bool m_selectMethod = false, m_noChangeForZeroSale = false;
    QString m_defaultMethod;
    bool m_opened = false;
    bool m_closeAllowed = false;
    std::unique_ptr<ui::ButtonEditorItem> m_methodEditor;
};

// The screen made for the call and released after it: true when the sale
// was finished. ApplyPaymentNumber: the customer payment to offer for
// application, -1 for none.
bool ShowPOSPayment(int &ApplyPaymentNumber, db::SqlDataSet *SaleHeader, db::SqlDataSet *SaleLines,
                    const QString &DrawerPort, bool PayOnly, bool HasRemainingLines);
// The open payment screen, or null.
TfrmPOSPayment *OpenPosPaymentScreen();
// "ShowPOSPayment" in the open-routine registry: arguments the header and
// lines datasets (as objects), the drawer port, PayOnly and
// HasRemainingLines; the answer a map of "Finished" and
// "ApplyPaymentNumber".
void RegisterPosPaymentScreen();

} // namespace pos
