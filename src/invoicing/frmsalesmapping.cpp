/*
 * Builds an editable grid over one mapping table, then adds the rules that keep a sales row
 * consistent. The base screen declares the dataset and grid, and the derived one hangs its
 * handlers on them, so the base constructor must have run first. A change of order class or code
 * type clears what no longer fits and switches the pick lists. A typed code is respelt from its
 * master on entry and checked again before posting, where an unknown one stops the post.
 */
#include "invoicing/frmsalesmapping.h"

#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbgrid.h"

#include <QBoxLayout>
#include <QPushButton>

namespace invoicing {

namespace {

// The one open matrix screen. A QPointer turns null by itself when the form is destroyed, so it
// never dangles between openings.
QPointer<TfrmSalesMapping> frmSalesMapping;

// The pick list number travels in the column's tag, which is why followRow can switch a list later
// by setting the tag alone.
ui::ColumnDecl lookupColumn(const char *field, const char *caption, int lookup, int width = 78)
{
    ui::ColumnDecl c{.field = QLatin1String(field), .caption = QLatin1String(caption), .width = width, .tag = lookup};
    c.properties = core::RepositoryEditor(core::kGridOneButtonLookup);
    return c;
}

// A column whose values come from a fixed list. With dropDownListOnly the user can only pick, so
// the exact string comparisons on ORDERCLASS and CODETYPE meet the spellings offered here.
ui::ColumnDecl listColumn(const char *field, const char *caption, const QStringList &items, int width = 120)
{
    ui::ColumnDecl c{.field = QLatin1String(field), .caption = QLatin1String(caption), .width = width};
    c.properties.kind = ui::EditorKind::Combo;
    c.properties.items = items;
    c.properties.dropDownListOnly = true;
    return c;
}

} // namespace

TMappingMatrixScreen::TMappingMatrixScreen(const QString &FormName, const QString &Caption, const QString &Table,
                                           const QList<ui::ColumnDecl> &Columns, QWidget *parent)
    : TScreenForm(FormName, Caption, parent)
{
    ui::ScreenDeclaration d;
    // Table is joined into the SQL text as it stands and also named as the update target, so it
    // must be a plain table name. Ordering by the row id keeps the order independent of the
    // criteria being edited.
    d.master.selectSql = QStringLiteral("select * from ") + Table + QStringLiteral(" order by SYSUNIQUEID");
    d.master.updateTable = Table;
    d.entryPage = false;
    d.listColumns = Columns;
    // The steps below use the grid, the dataset and the record actions, so the declaration has to
    // come before them.
    declare(d, common::companyScreenContext());
    DBView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // A new rule is typed at once.
    qryMaster_->afterInsert = [this](db::DataSet &) { DBView->setFocus(); };
    auto *strip = new ui::TActionStrip(this, Qt::Horizontal);
    strip->addCloseButton();
    strip->addRecordButtons(MasterActions);
    strip->followDataSet(qryMaster_);
    btnCostCentres = new QPushButton(QStringLiteral("Cost Centres"), strip);
    btnCostCentres->setObjectName(QStringLiteral("acCostCentres"));
    strip->addWidget(btnCostCentres);
    // The action is looked up at each click rather than kept, and a click does nothing when the
    // main action list has no such entry.
    connect(btnCostCentres, &QPushButton::clicked, this, [] {
        if (auto *a = core::dmModule()->MainActions->find(QStringLiteral("acCostCentres")))
            a->trigger();
    });
    // Index 0 puts the strip above everything the declaration has already laid out.
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->insertWidget(0, strip);
    resize(1200, 560);
}

// The comparison is exact and case-sensitive. Callers must tell the two special answers apart: 0
// makes the order type read-only and cleared, while -1 leaves it editable under the previous list.
int OrderTypeLookupOf(const QString &OrderClass)
{
    if (OrderClass == QLatin1String("Job Orders"))
        return 1049;
    if (OrderClass == QLatin1String("Sales Orders"))
        return 1043;
    if (OrderClass == QLatin1String("Contract"))
        return 1084;
    if (OrderClass == QLatin1String("Direct Invoice"))
        return 0;
    return -1;
}

// Anything other than the two named types, a blank one included, gets the item list, the same
// fallback StoredLineCode uses for its master table.
int LineCodeLookupOf(const QString &CodeType)
{
    if (CodeType == QLatin1String("Descriptor Code"))
        return 1010;
    if (CodeType == QLatin1String("Labour Code"))
        return 1063;
    return 1004;
}

// Matches without regard to case and outer spaces but returns the master's own spelling: a typed "
// ab1 " finds "AB1" and gives back "AB1". Refusal is filled before the lookup, even when the code
// is then found, so callers must judge by the returned text being blank and not by Refusal.
QString StoredLineCode(const QString &CodeType, const QString &Code, QString &Refusal)
{
    QString sql = QStringLiteral("select ITEMCODE from ITEMMASTER where upper(ITEMCODE)=upper(:C)");
    Refusal = QStringLiteral("Sorry - This Item Code does not exist");
    if (CodeType == QLatin1String("Descriptor Code")) {
        sql = QStringLiteral("select DESCRIPTORCODE from DESCRIPTORMASTER where upper(DESCRIPTORCODE)=upper(:C)");
        Refusal = QStringLiteral("Sorry - This Descriptor does not exist");
    } else if (CodeType == QLatin1String("Labour Code")) {
        sql = QStringLiteral("select LABOURCODE from LABOURMASTER where upper(LABOURCODE)=upper(:C)");
        Refusal = QStringLiteral("Sorry - This Labour Code does not exist");
    }
    const QVariant stored =
        db::selectValue(core::companyDatabase(), sql, {{QStringLiteral("C"), Code.trimmed()}}, core::companyReadTransaction());
    return stored.toString();
}

// The invoice and order customer columns share lists 1028 and 1029, and both cost centre columns
// share 1086. ORDERTYPE starts on 1043, the same number m_orderTypeLookup starts with. The order
// class list opens with a blank entry so that a pick-only cell can still be emptied.
TfrmSalesMapping::TfrmSalesMapping(QWidget *parent)
    : TMappingMatrixScreen(
          QStringLiteral("frmSalesMapping"), QStringLiteral("Sales Mapping Matrix"), QStringLiteral("COSTCENTRESALESMATRIX"),
          {lookupColumn("CURRENCYCODE", "Currency", 1137, 70), lookupColumn("SITENAME", "Site Name", 1018),
           lookupColumn("INVOICECUSTOMERTYPE", "Invoice Customer Type", 1028),
           lookupColumn("INVOICECUSTOMERREGION", "Invoice Customer Region", 1029),
           lookupColumn("ORDERCUSTOMERTYPE", "Order Customer Type", 1028),
           lookupColumn("ORDERCUSTOMERREGION", "Order Customer Region", 1029),
           listColumn("ORDERCLASS", "Order Class",
                      {QString(), QStringLiteral("Sales Orders"), QStringLiteral("Job Orders"), QStringLiteral("Contract"),
                       QStringLiteral("Direct Invoice"), QStringLiteral("POS")},
                      90),
           lookupColumn("ORDERTYPE", "Order Type", 1043), lookupColumn("ORDERCATEGORY", "Order Category", 1061),
           lookupColumn("ORDERSALESPERSON", "Order Sales Person", 1040), lookupColumn("CATEGORY", "Category", 1007),
           lookupColumn("SUBCATEGORY", "Sub Category", 3011),
           listColumn("CODETYPE", "Code Type",
                      {QStringLiteral("Item Code"), QStringLiteral("Descriptor Code"), QStringLiteral("Labour Code")},
                      90),
           {.field = QStringLiteral("LINECODE"), .caption = QStringLiteral("Code"), .width = 80}, lookupColumn("INCOMECOSTCENTRECODE", "Income Cost Centre", 1086, 100),
           lookupColumn("COGSCENTRECODE", "Cost of Goods Cost Centre", 1086, 110)},
          parent)
{
    // The row being edited is read from its live fields, so a cell locks or unlocks as soon as its
    // criterion changes. Other rows are read by index without moving the current record.
    const auto valueOf = [this](int row, const char *field) {
        return qryMaster_->isEditing() && row == qryMaster_->recNo()
            ? qryMaster_->fieldByName(QLatin1String(field)).asString()
            : qryMaster_->valueAt(row, QLatin1String(field)).toString();
    };
    // The style rules only lock cells; the clearing of values that no longer apply is done in
    // onFieldChange below.
    if (ui::TGridColumn *type = DBView->columnByFieldName(QStringLiteral("ORDERTYPE")))
        type->cellStyle = [valueOf](int row, ui::TGridColumn::CellStyle &style) {
            style.readOnly = OrderTypeLookupOf(valueOf(row, "ORDERCLASS")) == 0;
        };
    if (ui::TGridColumn *category = DBView->columnByFieldName(QStringLiteral("ORDERCATEGORY")))
        category->cellStyle = [valueOf](int row, ui::TGridColumn::CellStyle &style) {
            style.readOnly = valueOf(row, "ORDERCLASS") != QLatin1String("Job Orders");
        };
    // A sub category can be entered only once the row has a category.
    if (ui::TGridColumn *sub = DBView->columnByFieldName(QStringLiteral("SUBCATEGORY")))
        sub->cellStyle = [valueOf](int row, ui::TGridColumn::CellStyle &style) {
            style.readOnly = valueOf(row, "CATEGORY").trimmed().isEmpty();
        };
    // Runs on each field change while the row is being edited. Changes outside editing, and the
    // respelling this handler writes itself, are passed over.
    qryMaster_->onFieldChange = [this](db::DataSet &ds, db::Field &f) {
        if (!ds.isEditing() || m_settingCode)
            return;
        if (f.name() == QLatin1String("ORDERCLASS")) {
            // Switching from "Sales Orders" to "Direct Invoice" empties the order type, since its
            // cell turns read-only and the user could no longer remove the value. The order
            // category gets the same treatment for each class but "Job Orders".
            if (OrderTypeLookupOf(f.asString()) == 0)
                ds.fieldByName(QStringLiteral("ORDERTYPE")).clear();
            if (f.asString() != QLatin1String("Job Orders"))
                ds.fieldByName(QStringLiteral("ORDERCATEGORY")).clear();
            followRow();
        } else if (f.name() == QLatin1String("CODETYPE")) {
            // A code belongs to the master of its type, so it can't outlive a change of type.
            ds.fieldByName(QStringLiteral("LINECODE")).clear();
            followRow();
        } else if (f.name() == QLatin1String("LINECODE") && !f.asString().trimmed().isEmpty()) {
            QString refusal;
            const QString stored =
                StoredLineCode(ds.fieldByName(QStringLiteral("CODETYPE")).asString(), f.asString(), refusal);
            // An unknown code is left as typed, with its refusal unused here; beforePost is where
            // it is turned down.
            if (!stored.isEmpty() && stored != f.asString()) {
                // The flag is up only around the write, so that setting the field from within its
                // own change handler doesn't start another lookup.
                m_settingCode = true;
                f.setValue(stored);
                m_settingCode = false;
            }
        }
    };
    // A blank code passes, so a rule may be kept without one. Otherwise the code is looked up
    // again, because the change handler lets unknown codes stand; the exception stops the post and
    // carries the message.
    qryMaster_->beforePost = [](db::DataSet &ds) {
        const QString code = ds.fieldByName(QStringLiteral("LINECODE")).asString();
        if (code.trimmed().isEmpty())
            return;
        QString refusal;
        if (StoredLineCode(ds.fieldByName(QStringLiteral("CODETYPE")).asString(), code, refusal).isEmpty())
            throw core::RecordRefused(refusal);
    };
    connect(qryMaster_, &db::DataSet::currentRowChanged, this, [this] { followRow(); });
    // The connection above was made after the dataset was declared, so the row already current
    // gets its lists from this direct call.
    followRow();
    resize(1350, 560);
}

// The pick lists of the row: the order type by its class, the code by its
// code type.
void TfrmSalesMapping::followRow()
{
    // Tags belong to the whole column, not to a cell, so they must be set again each time the
    // current row or its class or code type changes.
    if (!qryMaster_->isActive())
        return;
    // A first row still being inserted may not be counted yet, hence the second test. With no row
    // at all the fields aren't read and both criteria count as blank.
    const bool has = qryMaster_->recordCount() > 0 || qryMaster_->isEditing();
    const QString orderClass = has ? qryMaster_->fieldByName(QStringLiteral("ORDERCLASS")).asString() : QString();
    const int lookup = OrderTypeLookupOf(orderClass);
    // Both 0 and -1 keep the list last used: going from a "Job Orders" row to a "POS" row leaves
    // 1049 in place.
    if (lookup > 0)
        m_orderTypeLookup = lookup;
    if (ui::TGridColumn *type = DBView->columnByFieldName(QStringLiteral("ORDERTYPE")))
        type->setTag(m_orderTypeLookup);
    // The code is checked by its own rules (StoredLineCode), not the pick
    // list's: its tag only names the list of its code type.
    if (ui::TGridColumn *code = DBView->columnByFieldName(QStringLiteral("LINECODE")))
        code->setTag(LineCodeLookupOf(has ? qryMaster_->fieldByName(QStringLiteral("CODETYPE")).asString() : QString()));
}

void ShowSalesMappingMatrix()
{
    common::OpenScreen(frmSalesMapping);
}

} // namespace invoicing
