/*
 * Shows the credit template lines of one invoice in a grid and has a credit made from the ticked
 * ones. The ticks are kept in the SELECTED column of SALESCREDITTEMPLATE, not in the dialog:
 * storeSelected writes a single tick, selectAll writes them in bulk, and each uses its own
 * transaction. acceptSelected therefore hands CreateDirectCredit nothing but the invoice number.
 * m_loading tells ticks set by code from ticks set by the user, so that filling the grid or a bulk
 * change does not write row by row.
 */
#include "invoicing/frmcreditselection.h"

#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "invoicing/salescredits.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace invoicing {

namespace {

// Ties a template field to its header text. The order of the array below decides the headers, the
// select list and the cells alike, so a column is added or moved there and nowhere else.
struct CreditLineColumn {
    const char *field;
    const char *caption;
};

// Column 0 is "Selected", the only one the user changes.
const CreditLineColumn kCreditLineColumns[] = {
    {"SELECTED", "Selected"},      {"ORDERCLASS", "Order Class"}, {"ORDERNUMBER", "Order Number"},
    {"LINENUMBER", "Line No"},     {"CODETYPE", "Code Type"},     {"LINECODE", "Code"},
    {"LINEDESCRIPTION", "Description"}, {"LINEUNIT", "Unit"},    {"INVOICEQTY", "Qty"},
    {"INVOICEUNITPRICE", "Unit Price"},
};

} // namespace

TfrmCreditSelection::TfrmCreditSelection(const QString &InvoiceNumber, QWidget *parent)
    : QDialog(parent), m_invoiceNumber(InvoiceNumber)
{
    setObjectName(QStringLiteral("frmCreditSelection"));
    setWindowTitle(QStringLiteral("Credit Lines Selection"));
    auto *column = new QVBoxLayout(this);
    gbLines = new QGroupBox(QStringLiteral("Original Invoice Number: ") + InvoiceNumber, this);
    gbLines->setObjectName(QStringLiteral("gbLines"));
    auto *box = new QVBoxLayout(gbLines);
    grdLines = new QTableWidget(gbLines);
    grdLines->setObjectName(QStringLiteral("grdLines"));
    grdLines->setColumnCount(int(std::size(kCreditLineColumns)));
    QStringList captions;
    for (const CreditLineColumn &c : kCreditLineColumns)
        captions << QLatin1String(c.caption);
    grdLines->setHorizontalHeaderLabels(captions);
    grdLines->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLines->setSelectionMode(QAbstractItemView::SingleSelection);
    grdLines->verticalHeader()->hide();
    box->addWidget(grdLines);
    column->addWidget(gbLines, 1);
    auto *buttons = new QHBoxLayout;
    btnSelectAll = new QPushButton(QStringLiteral("Select All Contents"), this);
    btnSelectAll->setObjectName(QStringLiteral("btnSelectAll"));
    btnDeselectAll = new QPushButton(QStringLiteral("De-Select All Contents"), this);
    btnDeselectAll->setObjectName(QStringLiteral("btnDeselectAll"));
    btnAccept = new QPushButton(QStringLiteral("Accept Selected Lines"), this);
    btnAccept->setObjectName(QStringLiteral("btnAccept"));
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnSelectAll);
    buttons->addWidget(btnDeselectAll);
    buttons->addStretch();
    buttons->addWidget(btnAccept);
    buttons->addWidget(btnCancel);
    column->addLayout(buttons);
    // The grid is filled before itemChanged is connected, so the first load does not write the
    // ticks back.
    loadLines();
    // itemChanged reports a change to any cell, so the column test is needed to pick out ticks.
    // The row number is copied into the inner handler, and storeSelected looks the item up again.
    connect(grdLines, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!m_loading && item->column() == 0)
            core::RunHandler([this, row = item->row()] { storeSelected(row); });
    });
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { core::RunHandler([this] { selectAll(true); }); });
    connect(btnDeselectAll, &QPushButton::clicked, this, [this] { core::RunHandler([this] { selectAll(false); }); });
    connect(btnAccept, &QPushButton::clicked, this, [this] { core::RunHandler([this] { acceptSelected(); }); });
    // Cancelling blanks only the number. Ticks already stored stay in SALESCREDITTEMPLATE, since
    // each was written in its own transaction.
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        m_creditNumber.clear();
        reject();
    });
    resize(900, 420);
}

// Appends rows without emptying the grid first, so it is meant to run once, from the constructor.
void TfrmCreditSelection::loadLines()
{
    m_loading = true;
    QString sql = QStringLiteral("select SYSUNIQUEID");
    for (const CreditLineColumn &c : kCreditLineColumns)
        sql += QStringLiteral(", ") + QLatin1String(c.field);
    // NotCatalogue: a catalogue line is credited by a reversal only.
    sql += QStringLiteral(" from SALESCREDITTEMPLATE where ORIGINALINVOICENUMBER = :N "
                          "and coalesce(CODETYPE, '') <> 'Catalogue Code' "
                          "order by ORDERCLASS, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE");
    core::companyReadTransaction()->ensureStarted();
    core::companyReadTransaction()->commitRetaining();
    // SYSUNIQUEID is selected ahead of the listed fields, which puts every query value one place
    // after its grid column.
    db::Query q(&core::companyDatabase(), sql, core::companyReadTransaction());
    q.setParam(QStringLiteral("N"), m_invoiceNumber);
    q.execute();
    while (q.next()) {
        const int row = grdLines->rowCount();
        grdLines->insertRow(row);
        auto *check = new QTableWidgetItem;
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        const QVariant selected = q.value(1);
        // A null SELECTED counts as not ticked, and the null test comes first so that variantBool
        // is not asked about a null.
        check->setCheckState(!db::isNullValue(selected) && db::variantBool(selected) ? Qt::Checked : Qt::Unchecked);
        // The row's key travels with its tick cell. storeSelected updates by this key, so the
        // row's position in the grid does not matter to the database.
        check->setData(Qt::UserRole, q.value(0));
        grdLines->setItem(row, 0, check);
        for (int c = 1; c < grdLines->columnCount(); ++c) {
            // Value 0 is the key and value 1 the tick, hence the shift: INVOICEQTY is grid column
            // 8 and query value 9.
            const QVariant v = q.value(c + 1);
            const QLatin1String field(kCreditLineColumns[c].field);
            // Shown as a user reads them: the quantity without trailing
            // zeros, the price to the cent.
            QString shown = db::variantText(v);
            // A quantity read as 2.500 is shown as 2.5 and a price of 12.5 as 12.50. A null skips
            // both formats, which would otherwise show it as a zero.
            if (!db::isNullValue(v) && field == QLatin1String("INVOICEQTY"))
                shown = QString::number(db::variantText(v).toDouble(), 'g', 15);
            else if (!db::isNullValue(v) && field == QLatin1String("INVOICEUNITPRICE"))
                shown = QString::number(db::variantText(v).toDouble(), 'f', 2);
            auto *item = new QTableWidgetItem(shown);
            // Without the editable flag these cells can be selected but not changed.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            grdLines->setItem(row, c, item);
        }
    }
    q.close();
    if (grdLines->rowCount() > 0)
        grdLines->setCurrentCell(0, 0);
    m_loading = false;
}

// Takes the tick from the grid as it now stands and writes it as 1 or 0 to the one template row
// with that key.
void TfrmCreditSelection::storeSelected(int Row)
{
    QTableWidgetItem *item = grdLines->item(Row, 0);
    if (!item)
        return;
    db::runInOwnTransaction(core::companyDatabase(), [&](db::Transaction &t) {
        db::execSql(core::companyDatabase(),
                    QStringLiteral("update SALESCREDITTEMPLATE set SELECTED = :S where SYSUNIQUEID = :ID"),
                    {{QStringLiteral("S"), item->checkState() == Qt::Checked ? 1 : 0},
                     {QStringLiteral("ID"), item->data(Qt::UserRole)}},
                    &t);
    });
}

// The table is updated before the grid: if the update throws, the grid keeps its old ticks and
// still agrees with what is stored. The condition matches the one in loadLines, so lines not shown
// here keep their SELECTED value. The coalesce matters for a null CODETYPE, which a plain
// comparison would leave out.
void TfrmCreditSelection::selectAll(bool Selected)
{
    const int current = grdLines->currentRow();
    db::runInOwnTransaction(core::companyDatabase(), [&](db::Transaction &t) {
        db::execSql(core::companyDatabase(),
                    QStringLiteral("update SALESCREDITTEMPLATE set SELECTED = :S where ORIGINALINVOICENUMBER = :N "
                                   "and coalesce(CODETYPE, '') <> 'Catalogue Code'"),
                    {{QStringLiteral("S"), Selected ? 1 : 0}, {QStringLiteral("N"), m_invoiceNumber}}, &t);
    });
    // Each setCheckState raises itemChanged. Without the flag, changing 40 rows would send 40 more
    // updates after the one that already covered them.
    m_loading = true;
    for (int row = 0; row < grdLines->rowCount(); ++row)
        grdLines->item(row, 0)->setCheckState(Selected ? Qt::Checked : Qt::Unchecked);
    m_loading = false;
    // Returns to the row the user was on; a current column of -1, meaning none, becomes column 0.
    if (current >= 0)
        grdLines->setCurrentCell(current, grdLines->currentColumn() < 0 ? 0 : grdLines->currentColumn());
}

// The wait message is taken down on both paths. When CreateDirectCredit throws, accept is not
// reached, so the dialog stays open with its ticks and m_creditNumber is unchanged.
void TfrmCreditSelection::acceptSelected()
{
    core::ShowWaitMessage(QStringLiteral("Creating Credit..."));
    try {
        m_creditNumber = CreateDirectCredit(m_invoiceNumber);
    } catch (...) {
        core::HideProgress();
        throw;
    }
    core::HideProgress();
    accept();
}

QString SelectCreditLines(const QString &InvoiceNumber)
{
    TfrmCreditSelection dialog(InvoiceNumber, QApplication::activeWindow());
    dialog.exec();
    // Closing the dialog with Esc does not run the handler of btnCancel, so the result is tested
    // here rather than relying on the number being blank.
    return dialog.result() == QDialog::Accepted ? dialog.creditNumber() : QString();
}

} // namespace invoicing
