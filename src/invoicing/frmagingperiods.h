#pragma once
// "Aging Periods" and "Statement Periods": the one-row settings of where
// the customer aging and the statements put an item by its age, and the
// rule that places it.

#include <QDate>
#include <QDialog>
#include <QPointer>

class QBoxLayout;
class QLabel;
class QPushButton;

namespace db {
class DataSet;
class SqlDataSet;
}

namespace invoicing {

inline const QString kInvoiceDateBasis = QStringLiteral("Invoice Date");

struct AgingPeriodLimits {
    int Period2 = 30;
    int Period3 = 60;
    int Period4 = 90;
};

// The period (0 to 4) of an item Age days old: 0 or less is 0, 1 to
// Period2 is 1, up to Period3 is 2, up to Period4 is 3, above it 4.
int AgingPeriod(int Age, const AgingPeriodLimits &Limits);
// The period of an item as at AsAt: aged from its invoice date on the
// "Invoice Date" basis, from its due date on any other.
int AgingPeriodOf(const QDate &AsAt, const QDate &InvoiceDate, const QDate &DueDate, const QString &Basis,
                  const AgingPeriodLimits &Limits);
// "Period 1" … "Period 4 +" on the invoice-date basis, "Overdue 1" …
// "Overdue 4 +" on any other; index 1 to 4.
QString AgingPeriodCaption(const QString &Basis, int Period);
// The note under the periods for that basis.
QString AgingPeriodNote(const QString &Basis);

// The Save, Cancel and Close buttons of a one-row settings dialog, laid at
// the foot of Column: Save posts the row, Cancel drops its changes, Close
// closes; Save and Cancel are enabled only while the row is being edited.
struct OneRowButtons {
    QPushButton *save = nullptr;
    QPushButton *cancel = nullptr;
    QPushButton *close = nullptr;
};
OneRowButtons AddOneRowButtons(QDialog *Dialog, QBoxLayout *Column, db::DataSet *Row);

// The twin dialogs over AGINGPERIODS and STATEMENTPERIODS.
class TfrmPeriodsBase : public QDialog {
    Q_OBJECT
public:
    db::SqlDataSet *qryPeriods_ = nullptr;
    QLabel *lblPeriod[5] = {};
    QLabel *lblPeriodNote = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnClose = nullptr;

protected:
    TfrmPeriodsBase(const QString &FormName, const QString &Caption, const QString &Table,
                    const QString &BasisCaption, QWidget *parent);
    void closeEvent(QCloseEvent *event) override;

private:
    void showCaptions();
};

class TfrmAgingPeriods : public TfrmPeriodsBase {
    Q_OBJECT
public:
    explicit TfrmAgingPeriods(QWidget *parent = nullptr);
};

class TfrmStatementPeriods : public TfrmPeriodsBase {
    Q_OBJECT
public:
    explicit TfrmStatementPeriods(QWidget *parent = nullptr);
};

// The open routines: modal, an open dialog only brought forward.
void ShowAgingPeriods();
void ShowStatementPeriods();

} // namespace invoicing
