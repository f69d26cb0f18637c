#pragma once
// "Customer Statements": the settings of one statement run (as-at date,
// the from date of fully applied transactions, the customers and the site)
// and its generation in the database. Generating replaces the user's
// earlier run of the same scope; other users' runs stay.

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace db {
class SqlDataSet;
}

namespace crm {

inline const QString kSelectSpecificCustomer = QStringLiteral("Please select a Specific Customer");
inline const QString kSelectBillingCustomer = QStringLiteral("Please select a Billing Customer");
inline const QString kFromDateAfterAsAt =
    QStringLiteral("Transactions from date must be less than Statements as at date ");

// The first day of the date's month.
QDate FirstOfMonth(const QDate &Date);

class TfrmCustomerStatementSelection : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCustomerStatementSelection(QWidget *parent = nullptr);
    // A new run row with its defaults and the customer choice applied.
    void PrepareRun();
    bool generated() const { return m_generated; }
    qint64 runId() const;

    db::SqlDataSet *qryStatements_ = nullptr;
    QCheckBox *chbxSpecificCustomer = nullptr;
    QGroupBox *gbCustomer = nullptr;
    QRadioButton *rbSpecificCustomer = nullptr;
    QRadioButton *rbBillingCustomer = nullptr;
    QPushButton *btnGenerate = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void updateEnabling();
    void btnGenerateClick();
    bool m_generated = false;
};

// Shows the dialog modally on a new run; true with the run's id when a run
// was generated.
bool SelectCustomerStatementRun(qint64 &RunId);
// The selection dialog while it is shown, else null.
QWidget *OpenStatementSelection();

} // namespace crm
