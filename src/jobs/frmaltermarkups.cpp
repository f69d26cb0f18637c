/*
 * Sums an order's JOBLINES rows per group into an in-memory table, shows them in a grid and
 * previews a new price and profit as markups are typed. BuildRows fills the table when the dialog
 * is shown or an option is switched; a change of NewMarkup then leads to newMarkupTyped, which
 * redoes that row through AlterMarkupFigures. Both share m_building: while it is set, rows may be
 * inserted and deleted, and field changes start no recalculation. ShowAlterMarkups runs the dialog
 * modally and copies its rows into the caller's table.
 */
#include "jobs/frmaltermarkups.h"

#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "documents/ordersettings.h"
#include "common/rowreads.h"
#include "items/pricing/pricereads.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "core/fieldlookups.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace jobs {

namespace {

// Name has to stay first: DefineAlterMarkupFields makes it text and gives each later entry a
// Double field. ShowAlterMarkups copies rows by this same list, so a field added here is both
// declared and copied.
const char *const kMarkupFields[] = {"Name",     "PlannedPrice", "PlannedCost", "Markup",    "Profit",
                                     "NewMarkup", "NewPrice",     "NewProfit",   "ActualCost"};

// Reads from the current record. The table keeps its figures as Double, so they are brought back
// to Decimal before being calculated with.
db::Decimal markupNumber(db::DataSet &Rows, const char *Field)
{
    return items::pricing::decimalOf(Rows.fieldByName(QLatin1String(Field)).value());
}

// Id is what checkedId returns later, so for the level buttons it must match AlterMarkupLevel and
// the order of the groups array in BuildRows. The button starts without a parent and gets one from
// the box whose layout it joins.
QRadioButton *radio(QButtonGroup *Group, QBoxLayout *Layout, const QString &Caption, int Id)
{
    auto *b = new QRadioButton(Caption);
    Group->addButton(b, Id);
    Layout->addWidget(b);
    return b;
}

} // namespace

// These words are not the captions of the option buttons: level 3 is captioned "Analysis Group"
// but its word is "Analysis Code". A level outside the enum falls back to "Job".
QString AlterMarkupLevelWord(int Level)
{
    switch (Level) {
    case MarkupJobTask:
        return QStringLiteral("Job Task");
    case MarkupLineType:
        return QStringLiteral("Line Type");
    case MarkupAnalysisGroup:
        return QStringLiteral("Analysis Code");
    default:
        return QStringLiteral("Job");
    }
}

// Example: a price of 150 on a basis of 120 with a new markup of 40 gives Markup (1.25 - 1) x 100
// = 25, NewPrice 120 x 1.4 = 168 and NewProfit 48. The new price grows from the basis, not from
// the planned price, so a new markup of 0 gives the basis itself and no profit.
MarkupFigures AlterMarkupFigures(const db::Decimal &PlannedPrice, const db::Decimal &Basis,
                                 const db::Decimal &NewMarkup)
{
    MarkupFigures f;
    // The test also keeps a zero basis out of the division.
    if (Basis.signum() > 0)
        f.Markup = ((PlannedPrice.dividedBy(Basis, items::pricing::kPriceScale) - db::Decimal(1)) * db::Decimal(100))
                       .rounded(2);
    f.NewPrice = Basis * (db::Decimal(1) + NewMarkup.dividedBy(db::Decimal(100), items::pricing::kPriceScale));
    f.NewProfit = (f.NewPrice - Basis).rounded(2);
    return f;
}

// Earlier definitions are dropped first, so a table that already has fields does not end up with
// them twice.
void DefineAlterMarkupFields(db::MemTable &Table)
{
    Table.clearFieldDefs();
    Table.addField(QStringLiteral("Name"), db::FieldType::VarChar, 20);
    for (int i = 1; i < int(std::size(kMarkupFields)); ++i)
        Table.addField(QLatin1String(kMarkupFields[i]), db::FieldType::Double);
}

TfrmAlterMarkups::TfrmAlterMarkups(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAlterMarkups"));
    setWindowTitle(QStringLiteral("Alter Markups"));
    auto *layout = new QVBoxLayout(this);
    auto *options = new QHBoxLayout;
    auto *basisBox = new QGroupBox(QStringLiteral("Cost Basis"), this);
    auto *basisLayout = new QVBoxLayout(basisBox);
    rgCostBasis = new QButtonGroup(this);
    radio(rgCostBasis, basisLayout, QStringLiteral("Planned Unit Cost"), 0)->setObjectName(QStringLiteral("rbPlanned"));
    radio(rgCostBasis, basisLayout, QStringLiteral("Actual Unit Cost"), 1)->setObjectName(QStringLiteral("rbActual"));
    auto *levelBox = new QGroupBox(QStringLiteral("Adjustment Level"), this);
    auto *levelLayout = new QVBoxLayout(levelBox);
    rgAdjustmentLevel = new QButtonGroup(this);
    int id = 0;
    for (const char *caption : {"Job", "Job Task", "Line Type", "Analysis Group"}) {
        radio(rgAdjustmentLevel, levelLayout, QLatin1String(caption), id)->setObjectName(QStringLiteral("rbLevel%1").arg(id));
        ++id;
    }
    options->addWidget(basisBox);
    options->addWidget(levelBox);
    layout->addLayout(options);

    tblAlterMarkups_ = new db::MemTable(this);
    tblAlterMarkups_->setObjectName(QStringLiteral("tblAlterMarkups_"));
    DefineAlterMarkupFields(*tblAlterMarkups_);
    tblAlterMarkups_->open();
    // The rows are the groups there are: none added, none taken away.
    tblAlterMarkups_->beforeInsert = [this](db::DataSet &) {
        // Only BuildRows, which sets m_building, gets past this and the delete guard below; an
        // insert or delete started from the grid ends in the Abort.
        if (!m_building)
            throw db::Abort();
    };
    tblAlterMarkups_->beforeDelete = [this](db::DataSet &) {
        if (!m_building)
            throw db::Abort();
    };
    // newMarkupTyped writes NewPrice and NewProfit to this same table, which changes fields again;
    // the name test and the flag keep those writes from starting another round.
    connect(tblAlterMarkups_, &db::DataSet::fieldChanged, this, [this](const QString &Field) {
        if (!m_building && Field == QLatin1String("NewMarkup"))
            core::RunHandler([this] { newMarkupTyped(); });
    });

    auto *grid = new ui::TGrid(QStringLiteral("cxGridMarkups"), this);
    DBViewMarkups = grid->addTableView(QStringLiteral("DBViewMarkups"));
    DBViewMarkups->gridMode = false;
    DBViewMarkups->columnFiltering = false;
    DBViewMarkups->columnSorting = false;
    DBViewMarkups->setDataSet(tblAlterMarkups_);
    const struct {
        const char *field, *caption;
        int width;
    } columns[] = {{"Name", "Name", 140},          {"PlannedPrice", "Price", 90},  {"PlannedCost", "Planned Cost", 90},
                   {"ActualCost", "Actual Cost", 90}, {"Markup", "Markup %", 70}, {"Profit", "Profit", 90},
                   {"NewMarkup", "New Markup %", 90}, {"NewPrice", "New Price", 90}, {"NewProfit", "New Profit", 90}};
    for (const auto &c : columns) {
        ui::TGridColumn *column = DBViewMarkups->addColumn(QLatin1String(c.field), QLatin1String(c.caption), c.width);
        // New Markup is the one column that takes typing; the other figures come from the query or
        // the calculation.
        column->readOnly = QLatin1String(c.field) != QLatin1String("NewMarkup");
        if (QLatin1String(c.field) == QLatin1String("Profit") || QLatin1String(c.field) == QLatin1String("NewProfit"))
            column->setFooterKind(ui::SummaryKind::Sum);
    }
    layout->addWidget(grid);

    auto *buttons = new QDialogButtonBox(this);
    btnRecalculate = buttons->addButton(QStringLiteral("Re-Calculate"), QDialogButtonBox::ActionRole);
    btnRecalculate->setObjectName(QStringLiteral("btnRecalculate"));
    btnOK = buttons->addButton(QStringLiteral("Update"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    layout->addWidget(buttons);
    connect(btnRecalculate, &QPushButton::clicked, this, [this] { core::RunHandler([this] { Recalculate(); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Switching an option toggles two buttons, the old one off and the new one on. Acting on the
    // one going on builds the rows once per switch, and before the dialog is visible nothing is
    // built.
    for (QButtonGroup *g : {rgCostBasis, rgAdjustmentLevel})
        connect(g, &QButtonGroup::idToggled, this, [this](int, bool on) {
            if (on && isVisible())
                core::RunHandler([this] { BuildRows(); });
        });
    // Leaving the New Markup column sums the footer again.
    connect(DBViewMarkups->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &now, const QModelIndex &before) {
                // A move to another row within the same column does not count, nor does the first
                // cell chosen, for which there is no valid earlier index.
                if (before.isValid() && now.column() != before.column())
                    Recalculate();
            });
    resize(820, 420);
}

// checkedId is -1 while no button is checked; qMax turns that into level 0, the whole job, so the
// result can index the groups array.
int TfrmAlterMarkups::level() const
{
    return qMax(0, rgAdjustmentLevel->checkedId());
}

bool TfrmAlterMarkups::actualBasis() const
{
    return rgCostBasis->checkedId() == 1;
}

// Showing starts from the first choice in both boxes, planned cost and the whole job, and loads
// the rows for it.
void TfrmAlterMarkups::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    rgCostBasis->button(0)->setChecked(true);
    rgAdjustmentLevel->button(0)->setChecked(true);
    BuildRows();
}

void TfrmAlterMarkups::BuildRows()
{
    // Disabled before anything can fail, so "Update" stays off if the query throws. Typing a
    // markup is what enables it again.
    btnOK->setEnabled(false);
    const bool actual = actualBasis();
    // Indexed by level(). The null entry for the whole job leaves out the "group by", and SQL then
    // returns exactly one row even for an order without lines; the other levels return no rows in
    // that case.
    static const char *const groups[] = {nullptr, "TASKNAME", "CODETYPE", "ANALYSISCODE"};
    const char *group = groups[level()];
    // On the actual basis the price covers only what was issued: a line with a unit price of 5 and
    // 4 of 10 issued counts 20. ACTUALCOST multiplies by the issued quantity too, so the markup
    // compares like with like.
    const QString price = actual ? QStringLiteral("sum(coalesce(ORDERUNITPRICE, 0) * coalesce(TOTALISSUEDQTY, 0))")
                                 : QStringLiteral("sum(coalesce(EXTENDEDNETTPRICE, 0))");
    const QString profitCost = actual ? QStringLiteral("coalesce(ACTUALUNITCOST, 0) * coalesce(ORDERQTY, 0)")
                                      : QStringLiteral("coalesce(ORDERUNITCOST, 0) * coalesce(ORDERQTY, 0)");
    const QString name = group ? QLatin1String(group) : QStringLiteral("cast('' as varchar(20))");
    // Only the fixed texts chosen above are put into the statement; the order number goes in as a
    // parameter, upper-cased to match the upper() on the column.
    const QString sql =
        QStringLiteral("select %1 as NAME, %2 as PLANNEDPRICE, "
                       "sum(coalesce(ORDERUNITCOST, 0) * coalesce(ORDERQTY, 0)) as PLANNEDCOST, "
                       "sum(coalesce(ACTUALUNITCOST, 0) * coalesce(TOTALISSUEDQTY, 0)) as ACTUALCOST, "
                       "sum(coalesce(EXTENDEDNETTPRICE, 0)) - sum(%3) as PROFIT "
                       "from JOBLINES where upper(ORDERNUMBER) = :ORDERNO%4")
            .arg(name, price, profitCost, group ? QStringLiteral(" group by ") + QLatin1String(group) : QString());
    m_building = true;
    try {
        tblAlterMarkups_->emptyTable();
        db::Query q(&core::companyDatabase(), sql, core::companyReadTransaction());
        q.setParam(QStringLiteral("ORDERNO"), OrderNumber.toUpper());
        q.execute();
        while (q.next()) {
            const db::Decimal planned = items::pricing::decimalOf(q.value(1));
            const db::Decimal plannedCost = items::pricing::decimalOf(q.value(2));
            const db::Decimal actualCost = items::pricing::decimalOf(q.value(3));
            // A new markup of 0 makes the preview start with NewPrice equal to the basis and
            // NewProfit 0. The NewMarkup field itself is not filled here.
            const MarkupFigures f = AlterMarkupFigures(planned, actual ? actualCost : plannedCost, db::Decimal(0));
            tblAlterMarkups_->append();
            tblAlterMarkups_->fieldByName(QStringLiteral("Name")).setValue(q.value(0));
            tblAlterMarkups_->fieldByName(QStringLiteral("PlannedPrice")).setValue(planned.toDouble());
            tblAlterMarkups_->fieldByName(QStringLiteral("PlannedCost")).setValue(plannedCost.toDouble());
            tblAlterMarkups_->fieldByName(QStringLiteral("ActualCost")).setValue(actualCost.toDouble());
            tblAlterMarkups_->fieldByName(QStringLiteral("Profit"))
                .setValue(items::pricing::decimalOf(q.value(4)).toDouble());
            tblAlterMarkups_->fieldByName(QStringLiteral("Markup")).setValue(f.Markup.toDouble());
            tblAlterMarkups_->fieldByName(QStringLiteral("NewPrice")).setValue(f.NewPrice.toDouble());
            tblAlterMarkups_->fieldByName(QStringLiteral("NewProfit")).setValue(f.NewProfit.toDouble());
            tblAlterMarkups_->post();
        }
        q.close();
        tblAlterMarkups_->first();
    } catch (...) {
        // If the flag stayed set after a failure, the insert and delete guards would be off and
        // typed markups would no longer be worked out.
        m_building = false;
        throw;
    }
    m_building = false;
    // Only the cost that serves as the basis is shown; the other one stays in the table and is
    // still copied to the caller.
    if (ui::TGridColumn *c = DBViewMarkups->columnByFieldName(QStringLiteral("PlannedCost")))
        c->setVisible(!actual);
    if (ui::TGridColumn *c = DBViewMarkups->columnByFieldName(QStringLiteral("ActualCost")))
        c->setVisible(actual);
    Recalculate();
}

// Works on the current record, which is the row being typed in. The basis is read from the cost
// column that matches the chosen option, as BuildRows did.
void TfrmAlterMarkups::newMarkupTyped()
{
    db::MemTable &t = *tblAlterMarkups_;
    // The first markup typed after a rebuild enables "Update", provided the user may change order
    // prices; the preview below is worked out either way.
    btnOK->setEnabled(documents::orderPriceSettings().CanChangeOrderPrices);
    const db::Decimal basis = markupNumber(t, actualBasis() ? "ActualCost" : "PlannedCost");
    const MarkupFigures f =
        AlterMarkupFigures(markupNumber(t, "PlannedPrice"), basis, markupNumber(t, "NewMarkup"));
    m_building = true;
    t.fieldByName(QStringLiteral("NewPrice")).setValue(f.NewPrice.toDouble());
    t.fieldByName(QStringLiteral("NewProfit")).setValue(f.NewProfit.toDouble());
    m_building = false;
}

// Changes no row values; it only asks the grid to repaint.
void TfrmAlterMarkups::Recalculate()
{
    if (DBViewMarkups)
        DBViewMarkups->viewport()->update();
}

// The row being edited is posted first, so the markup typed last is among the rows handed to the
// caller.
void TfrmAlterMarkups::btnOKClick()
{
    if (tblAlterMarkups_->isEditing())
        tblAlterMarkups_->post();
    accept();
}

// The level and basis are reported along with the rows because Name means nothing without the
// level it was grouped by. Target is filled after "Cancel" as well, so a caller must test the
// result before using the rows to change prices.
bool ShowAlterMarkups(db::MemTable &Target, const QString &OrderNumber, int &Level, bool &ActualBasis)
{
    TfrmAlterMarkups dialog(QApplication::activeWindow());
    dialog.OrderNumber = OrderNumber;
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    Level = dialog.level();
    ActualBasis = dialog.actualBasis();
    DefineAlterMarkupFields(Target);
    if (Target.isActive())
        Target.close();
    Target.open();
    db::MemTable &rows = *dialog.tblAlterMarkups_;
    // After "Cancel" an edit can still be open, since only btnOKClick posts one; it is closed
    // before the loop moves through the rows.
    if (rows.isEditing())
        rows.post();
    for (rows.first(); !rows.eof(); rows.next()) {
        Target.append();
        for (const char *f : kMarkupFields)
            Target.fieldByName(QLatin1String(f)).setValue(rows.fieldByName(QLatin1String(f)).value());
        Target.post();
    }
    return confirmed;
}

} // namespace jobs
