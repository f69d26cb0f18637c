#pragma once
// The small pickers of the order, job, purchase and assembly screens: a new
// batch discount, a supplier catalogue, the order of a list, a task of a job
// and a step of a bill or assembly order. Each builds its dialog, shows it
// modally, reads the answer and releases it. The question dialog and the
// bar-code prompt are core::AskButtonQuestion and core::PromptScanBarcode.

#include "platform/db/decimal.h"

#include <QDialog>
#include <QString>

class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QComboBox;

namespace documents {

// --- batch discount change
class TfrmDiscountChange : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDiscountChange(const db::Decimal &Existing, QWidget *parent = nullptr);
    db::Decimal newDiscount() const;

    QLineEdit *edtExistingDiscount = nullptr;
    QLineEdit *edtNewDiscount = nullptr;
    QRadioButton *rbAllLines = nullptr;
    QRadioButton *rbRatioLines = nullptr;
    QPushButton *btnUpdate = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void newDiscountChanged();
    db::Decimal m_existing;
};

// True when "Update" was pressed: Discount holds the new percent and Scope
// is 0 for every line, 1 for the lines that have a discount. The first
// argument is not used.
bool AskDiscountChange(const QString &Unused, db::Decimal &Discount, int &Scope);

// --- supplier catalogue
class TfrmSelectCatalogue : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectCatalogue(QWidget *parent = nullptr);
    QTableWidget *grdCatalogues = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};

// The chosen CATALOGUENO; 0 when none. Without any catalogue (of the
// supplier, when one is given) "No Catalogues have been setup" is shown.
// Only catalogues that are not "InActive" are offered, of the supplier when
// given and among the numbers of CatalogueList (one per line) when it is not
// blank; a single one is returned without the dialog.
int PickCatalogue(const QString &Supplier, const QString &CatalogueList);

// --- list order
class TfrmDragSort : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDragSort(QWidget *parent = nullptr);
    // Fills the list from the entries (name=value lines) with the current
    // order first.
    void Load(const QStringList &Entries, const QStringList &CurrentOrder);
    // The lines of the entries whose names are ticked, in the list's order.
    QString Result() const;

    QListWidget *lstOrder = nullptr;
    QPushButton *btnOK = nullptr;

private:
    QStringList m_entries;
};

// The ticked entries in the order the user left them, one per line,
// however the dialog closes. The caption is "Order" unless one is given.
QString ChooseListOrder(const QString &AllEntries, const QString &CurrentOrder, const QString &Caption);

// --- job task
// The pick list "Select a Job Task" of the order's tasks (all of them with
// AllTasks, else those taking multiple lines); true with TaskName replaced
// when a task was chosen.
bool SelectJobTask(const QString &OrderNumber, QString &TaskName, bool AllTasks);

// --- step of a bill or assembly order
class TfrmSelectStep : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectStep(QWidget *parent = nullptr);
    QComboBox *cmbStep = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};

// The steps of StepsTable ("SALESBOMSTEPS" by sales line id,
// "JOBBOMSTEPS" by job line id, "ASSEMBLYSTEPS" by order number,
// "BOMSTEPS" by item code; letter case ignored) in sequence order, the first
// preselected. True on "OK"; StepName is the step shown either way. Any
// other table name throws db::UsageError before a statement is made.
bool SelectAssemblyStep(const QString &StepsTable, const QString &Key, QString &StepName);

} // namespace documents
