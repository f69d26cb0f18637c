/*
 * Asks the user for one small choice at a time and hands the answer back through a return value or
 * reference parameters. The free functions are the entry points: they gather the choices, from the
 * caller's text or the company database, put them into a dialog on the stack, run it modally and
 * read its widgets before it goes out of scope. The dialog classes mostly lay out widgets; the
 * discount and list order dialogs also hold the logic that reads their own input. The job task
 * choice has no dialog class here and goes through the common lookup. Lists passed as text hold
 * one entry per line, and the helpers at the top split them the same way for catalogues and list
 * orders.
 */
#include "documents/pickers.h"

#include "common/lookupvalues.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/schemaqueries.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/windowfit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace documents {

namespace {

// Splits on Windows, Unix and old Mac line ends. The two-character end comes first in the pattern
// so that it counts as one break. Blank lines are dropped, but kept lines are not trimmed:
// "12\r\n\r\n 15" gives "12" and " 15".
QStringList textLines(const QString &Text)
{
    QStringList lines;
    for (const QString &line : Text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))))
        if (!line.trimmed().isEmpty())
            lines << line;
    return lines;
}

// The text before the first equals sign, or the whole line when there is none: "Width=80" gives
// "Width". This name is what identifies an entry in the list order dialog.
QString entryName(const QString &Line)
{
    return Line.section(QLatin1Char('='), 0, 0);
}

// The layout only places the button; Parent owns and deletes it.
QPushButton *addButton(QHBoxLayout *Row, QWidget *Parent, const char *Name, const QString &Caption)
{
    auto *b = new QPushButton(Caption, Parent);
    b->setObjectName(QLatin1String(Name));
    Row->addWidget(b);
    return b;
}

} // namespace

// --- batch discount change

TfrmDiscountChange::TfrmDiscountChange(const db::Decimal &Existing, QWidget *parent)
    : QDialog(parent), m_existing(Existing)
{
    setObjectName(QStringLiteral("frmDiscountChange"));
    setWindowTitle(QStringLiteral("Batch Discount Change"));
    // A single border with only the system menu.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edtExistingDiscount = new QLineEdit(Existing.toString(), this);
    edtExistingDiscount->setObjectName(QStringLiteral("edtExistingDiscount"));
    edtExistingDiscount->setReadOnly(true);
    // Starts at the existing percent, which is why Update is disabled below until the text changes
    // to another value.
    edtNewDiscount = new QLineEdit(Existing.toString(), this);
    edtNewDiscount->setObjectName(QStringLiteral("edtNewDiscount"));
    form->addRow(QStringLiteral("Existing Discount %"), edtExistingDiscount);
    form->addRow(QStringLiteral("New Discount %"), edtNewDiscount);
    layout->addLayout(form);
    rbAllLines = new QRadioButton(QStringLiteral("Discount every Line with new Discount"), this);
    rbAllLines->setObjectName(QStringLiteral("rbAllLines"));
    rbRatioLines = new QRadioButton(QStringLiteral("Ratio all Lines with a Discount to reflect the new Discount"), this);
    rbRatioLines->setObjectName(QStringLiteral("rbRatioLines"));
    // The two radio buttons share this dialog as parent, so checking one clears the other and
    // exactly one scope is chosen.
    rbAllLines->setChecked(true);
    // A ratio of a zero discount means nothing.
    rbRatioLines->setEnabled(!Existing.isZero());
    layout->addWidget(rbAllLines);
    layout->addWidget(rbRatioLines);
    auto *row = new QHBoxLayout;
    row->addStretch();
    btnUpdate = addButton(row, this, "btnUpdate", QStringLiteral("Update"));
    btnCancel = addButton(row, this, "btnCancel", QStringLiteral("Cancel"));
    btnUpdate->setDefault(true);
    btnUpdate->setEnabled(false);
    layout->addLayout(row);
    connect(edtNewDiscount, &QLineEdit::textChanged, this, &TfrmDiscountChange::newDiscountChanged);
    connect(btnUpdate, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    ui::fitToCaption(this);
}

void TfrmDiscountChange::newDiscountChanged()
{
    if (edtNewDiscount->text().trimmed().isEmpty())
        return;
    db::Decimal value;
    const bool ok = db::Decimal::fromString(edtNewDiscount->text().trimmed(), &value);
    // Update needs a number that really differs from the existing one. With 10 existing, "10.00"
    // differs by 0 and keeps the button disabled, while "10.5" enables it; the small tolerance
    // makes differences up to 0.000001 count as equal.
    btnUpdate->setEnabled(ok && (value - m_existing).abs() > db::Decimal::parse(QStringLiteral("0.000001")));
}

// Text that is not a number gives the existing discount, so the caller gets a usable value
// whatever was left in the field.
db::Decimal TfrmDiscountChange::newDiscount() const
{
    db::Decimal value;
    return db::Decimal::fromString(edtNewDiscount->text().trimmed(), &value) ? value : m_existing;
}

bool AskDiscountChange(const QString &, db::Decimal &Discount, int &Scope)
{
    TfrmDiscountChange dialog(Discount);
    const bool update = dialog.exec() == QDialog::Accepted;
    // Both results are written after Cancel as well, so a caller must test the return value before
    // using them.
    Discount = dialog.newDiscount();
    Scope = dialog.rbAllLines->isChecked() ? 0 : 1;
    return update;
}

// --- supplier catalogue

TfrmSelectCatalogue::TfrmSelectCatalogue(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectCatalogue"));
    setWindowTitle(QStringLiteral("Select Catalogue"));
    auto *layout = new QVBoxLayout(this);
    grdCatalogues = new QTableWidget(0, 4, this);
    grdCatalogues->setObjectName(QStringLiteral("grdCatalogues"));
    grdCatalogues->setHorizontalHeaderLabels(
        {QStringLiteral("Catalogue No"), QStringLiteral("Catalogue Name"), QStringLiteral("Description"),
         QStringLiteral("Supplier")});
    grdCatalogues->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCatalogues->setSelectionMode(QAbstractItemView::SingleSelection);
    // With cell editing off, a double click is free to mean OK, as connected below.
    grdCatalogues->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCatalogues->verticalHeader()->hide();
    layout->addWidget(grdCatalogues);
    auto *row = new QHBoxLayout;
    row->addStretch();
    btnOK = addButton(row, this, "btnOK", QStringLiteral("OK"));
    btnCancel = addButton(row, this, "btnCancel", QStringLiteral("Cancel"));
    btnOK->setDefault(true);
    layout->addLayout(row);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(grdCatalogues, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    ui::fitToCaption(this);
}

// Works in three stages: check that there is any catalogue, query those on offer, then show the
// dialog unless exactly one is left. Zero stands for no choice, whether through Cancel, no
// catalogues or no selected row.
int PickCatalogue(const QString &Supplier, const QString &CatalogueList)
{
    db::Database &database = core::companyDatabase();
    const bool bySupplier = !Supplier.trimmed().isEmpty();
    const QVariantMap supplier{{QStringLiteral("SUPPLIER"), Supplier}};
    // This check ignores the status and CatalogueList. When catalogues exist but the filters below
    // remove them all, the message is not shown and the dialog opens with an empty grid.
    const QVariant any = db::selectValue(
        database,
        bySupplier ? QStringLiteral("select first 1 1 from CATALOGUEMASTER where CATALOGUESUPPLIER=:SUPPLIER")
                   : QStringLiteral("select first 1 1 from CATALOGUEMASTER"),
        bySupplier ? supplier : QVariantMap(), core::companyReadTransaction());
    if (!any.isValid()) {
        core::ShowMessageDialog(QStringLiteral("No Catalogues have been setup"), ui::MsgKind::Information, ui::BtnOK);
        return 0;
    }
    // The null test is needed because in SQL a null status compared with <> is neither true nor
    // false, and such catalogues would drop out.
    QString sql = QStringLiteral("select CATALOGUENO, CATALOGUENAME, CATALOGUEDESCRIPTION, CATALOGUESUPPLIER "
                                 "from CATALOGUEMASTER where (CATALOGUESTATUS is null or CATALOGUESTATUS<>'InActive')");
    QVariantMap params;
    if (bySupplier) {
        sql += QStringLiteral(" and CATALOGUESUPPLIER=:SUPPLIER");
        params = supplier;
    }
    // The numbers are bound, one parameter each: a list is the caller's
    // text, never part of the statement.
    const QStringList numbers = textLines(CatalogueList);
    if (!numbers.isEmpty()) {
        QStringList names;
        for (int i = 0; i < numbers.size(); ++i) {
            // Two lines "12" and "15" give "CATALOGUENO in (:NO0,:NO1)" with 12 and 15 bound. The
            // names come from the index, so a number listed twice still gets its own parameter.
            const QString name = QStringLiteral("NO%1").arg(i);
            names << QLatin1Char(':') + name;
            // Text that is not a number becomes 0 here.
            params.insert(name, numbers.at(i).trimmed().toLongLong());
        }
        sql += QStringLiteral(" and CATALOGUENO in (") + names.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    sql += QStringLiteral(" order by CATALOGUENAME");
    db::Query q(&database, sql, core::companyReadTransaction());
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    // The rows are copied out so that the query can be closed before the dialog waits for the
    // user.
    QList<QStringList> rows;
    while (q.next())
        rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            q.value(3).toString()};
    q.close();
    if (rows.size() == 1)
        return rows.first().first().toInt();
    TfrmSelectCatalogue dialog;
    dialog.grdCatalogues->setRowCount(int(rows.size()));
    const int columnOf[] = {0, 1, 2, 3};
    for (int r = 0; r < rows.size(); ++r)
        for (int c : columnOf)
            dialog.grdCatalogues->setItem(r, c, new QTableWidgetItem(rows.at(r).at(c)));
    if (!rows.isEmpty())
        dialog.grdCatalogues->setCurrentCell(0, 0);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    // The grid is filled in the order of rows and never sorted, so the grid row is also the index
    // into rows. It is -1 when nothing is current, as with an empty grid, hence the range check.
    const int row = dialog.grdCatalogues->currentRow();
    return row >= 0 && row < rows.size() ? rows.at(row).first().toInt() : 0;
}

// --- list order

TfrmDragSort::TfrmDragSort(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDragSort"));
    setWindowTitle(QStringLiteral("Order"));
    auto *layout = new QVBoxLayout(this);
    lstOrder = new QListWidget(this);
    lstOrder->setObjectName(QStringLiteral("lstOrder"));
    lstOrder->setToolTip(QStringLiteral("Drag and Drop  to change order"));
    // The user's drags move the items themselves, so the widget's own order is the answer that
    // Result reads.
    lstOrder->setDragDropMode(QAbstractItemView::InternalMove);
    lstOrder->setDefaultDropAction(Qt::MoveAction);
    layout->addWidget(lstOrder);
    auto *row = new QHBoxLayout;
    row->addStretch();
    btnOK = addButton(row, this, "btnOK", QStringLiteral("OK"));
    btnOK->setDefault(true);
    layout->addLayout(row);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    ui::fitToCaption(this);
}

// Works in two passes: first an item for each distinct name, in the order of Entries, then the
// names of CurrentOrder moved to their positions. The full lines are kept aside because the items
// show only the names.
void TfrmDragSort::Load(const QStringList &Entries, const QStringList &CurrentOrder)
{
    m_entries = Entries;
    lstOrder->clear();
    QStringList current;
    for (const QString &line : CurrentOrder)
        current << entryName(line);
    for (const QString &line : Entries) {
        const QString name = entryName(line);
        // The first line with a given name wins; Result also takes the first match, so the two
        // agree on which line an item stands for.
        if (!lstOrder->findItems(name, Qt::MatchExactly).isEmpty())
            continue;
        auto *item = new QListWidgetItem(name, lstOrder);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // With no current order everything starts ticked; otherwise only the names it holds are.
        item->setCheckState(CurrentOrder.isEmpty() || current.contains(name) ? Qt::Checked : Qt::Unchecked);
    }
    // The current order first.
    for (int position = 0; position < current.size(); ++position) {
        // For entries A, B, C and a current order of C, A, the first round moves C from row 2 to
        // row 0, giving C, A, B. The second finds A already at row 1 and puts it back there,
        // leaving the unticked B last.
        const QList<QListWidgetItem *> found = lstOrder->findItems(current.at(position), Qt::MatchExactly);
        // A name in the current order that is no longer among the entries is skipped.
        if (found.isEmpty())
            continue;
        const int from = lstOrder->row(found.first());
        QListWidgetItem *item = lstOrder->takeItem(from);
        // Taking the item out has shortened the list by one, and the current order can name more
        // entries than the list holds, so the position is capped at the end.
        lstOrder->insertItem(qMin(position, lstOrder->count()), item);
    }
}

QString TfrmDragSort::Result() const
{
    QStringList lines;
    for (int i = 0; i < lstOrder->count(); ++i) {
        const QListWidgetItem *item = lstOrder->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        // Returns the original line, value included: a ticked "Width" gives back "Width=80". With
        // nothing ticked the result is an empty string.
        for (const QString &line : m_entries)
            if (entryName(line) == item->text()) {
                lines << line;
                break;
            }
    }
    return lines.join(QStringLiteral("\r\n"));
}

QString ChooseListOrder(const QString &AllEntries, const QString &CurrentOrder, const QString &Caption)
{
    TfrmDragSort dialog;
    if (!Caption.trimmed().isEmpty()) {
        // The constructor fitted the window to its default caption, so a new one needs a second
        // fit.
        dialog.setWindowTitle(Caption);
        ui::fitToCaption(&dialog);
    }
    dialog.Load(textLines(AllEntries), textLines(CurrentOrder));
    dialog.exec();
    return dialog.Result();
}

// --- job task

bool SelectJobTask(const QString &OrderNumber, QString &TaskName, bool AllTasks)
{
    const QString chosen = common::GetLookupValueWithParam(AllTasks ? 3022 : 3023, OrderNumber);
    // A blank answer counts as no choice and leaves the caller's TaskName untouched.
    if (chosen.trimmed().isEmpty())
        return false;
    TaskName = chosen;
    return true;
}

// --- step of a bill or assembly order

TfrmSelectStep::TfrmSelectStep(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectStep"));
    setWindowTitle(QStringLiteral("Select Step"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("Please assign a Step for the Assy Line"), this);
    label->setObjectName(QStringLiteral("lblStep"));
    layout->addWidget(label);
    cmbStep = new QComboBox(this);
    cmbStep->setObjectName(QStringLiteral("cmbStep"));
    // Not editable, so the text read back is one of the loaded steps, or empty when there are
    // none.
    cmbStep->setEditable(false);
    layout->addWidget(cmbStep);
    auto *row = new QHBoxLayout;
    row->addStretch();
    btnOK = addButton(row, this, "btnOK", QStringLiteral("OK"));
    btnCancel = addButton(row, this, "btnCancel", QStringLiteral("Cancel"));
    btnOK->setDefault(true);
    layout->addLayout(row);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    ui::fitToCaption(this);
}

bool SelectAssemblyStep(const QString &StepsTable, const QString &Key, QString &StepName)
{
    // Each step table with the column that Key is matched against. A further table has to be added
    // here before it can be queried, and both names go into the statement as they stand.
    static const QList<QPair<QString, QString>> tables{
        {QStringLiteral("SALESBOMSTEPS"), QStringLiteral("SALESLINESYSUNIQUEID")},
        {QStringLiteral("JOBBOMSTEPS"), QStringLiteral("JOBLINESYSUNIQUEID")},
        {QStringLiteral("ASSEMBLYSTEPS"), QStringLiteral("ORDERNUMBER")},
        {QStringLiteral("BOMSTEPS"), QStringLiteral("ITEMCODE")}};
    // Spaces and letter case are evened out first, so " bomsteps " finds BOMSTEPS and its ITEMCODE
    // key.
    const QString upper = StepsTable.trimmed().toUpper();
    QString keyField;
    for (const auto &t : tables)
        if (t.first == upper)
            keyField = t.second;
    // The name is spliced into the statement: only the step tables pass.
    if (keyField.isEmpty())
        throw db::UsageError(QStringLiteral("\"%1\" is not a step table").arg(StepsTable));
    const QString table = core::CheckIdentifier(core::IdentifierKind::Relation, upper);
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select STEPNAME from ") + table + QStringLiteral(" where ") + keyField
                    + QStringLiteral("=:KEYVALUE order by STEPSEQUENCE"),
                core::companyReadTransaction());
    // Unlike the table and column names, the key is a value and can be bound.
    q.setParam(QStringLiteral("KEYVALUE"), Key);
    q.execute();
    QStringList steps;
    while (q.next())
        steps << q.value(0).toString();
    q.close();
    TfrmSelectStep dialog;
    dialog.cmbStep->addItems(steps);
    if (!steps.isEmpty())
        dialog.cmbStep->setCurrentIndex(0);
    const bool ok = dialog.exec() == QDialog::Accepted;
    // When the query found no steps the box is empty, and OK still returns true with a blank
    // StepName; callers that need a step must check for that.
    StepName = dialog.cmbStep->currentText();
    return ok;
}

} // namespace documents
