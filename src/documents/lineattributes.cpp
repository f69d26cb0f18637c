/*
 * Supplies the rules shared by the properties, variants and warranties kept under an order line,
 * whichever kind of line that is. LineOwner reads the line through one set of methods and picks
 * the column names by its kind. TLineAttributeRules hooks into the datasets it is given: new
 * property and variant rows copy the line's order and code, a variant is checked against the
 * line's quantity before it is posted, and a warranty code fills its details. The free functions
 * do the sums, the column setup and the posting of a row when focus leaves its grid.
 */
#include "documents/lineattributes.h"

#include "common/datasetops.h"
#include "common/rowreads.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "documents/jobtasks.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>

namespace documents {

namespace {

bool isContentOwner(LineOwnerKind Kind)
{
    // This one test decides the column names for the whole owner: job contents are read from the
    // COMPONENT columns and TOTALREQUIREDQTY, other kinds from the LINE columns, CODETYPE and
    // ORDERQTY.
    return Kind == LineOwnerKind::JobContent;
}

QString ownerText(db::DataSet *Row, const QString &Field)
{
    // A missing row and a missing column both read as empty text, so callers need no test of their
    // own.
    db::Field *f = Row ? Row->findField(Field) : nullptr;
    return f ? f->asString().trimmed() : QString();
}

} // namespace

QString LineRowText(db::DataSet &Row, const char *Field)
{
    db::Field *f = Row.findField(QLatin1String(Field));
    return f ? f->asString().trimmed() : QString();
}

void SetLineRowField(db::DataSet &Row, const char *Field, const QVariant &Value)
{
    // A column the dataset lacks is passed over in silence, which lets the same fill serve
    // datasets with different columns.
    if (db::Field *f = Row.findField(QLatin1String(Field)))
        f->setValue(Value);
}

QString LineCellText(db::DataSet &Rows, int Row, const QString &Field)
{
    // The row being edited is read from its fields, so that the answer includes what has been
    // typed but not yet posted; other rows are read by position.
    if (Row == Rows.recNo() && Rows.isEditing())
        return Rows.fieldByName(Field).asString();
    return Rows.valueAt(Row, Field).toString();
}

// ------------------------------------------------------------ the owner

bool LineOwner::hasRow() const
{
    // A row just being inserted counts as well, even when it has no record position yet.
    return Row && Row->isActive() && (Row->recNo() >= 0 || Row->isEditing());
}

QString LineOwner::codeType() const
{
    return ownerText(Row, isContentOwner(Kind) ? QStringLiteral("COMPONENTTYPE") : QStringLiteral("CODETYPE"));
}

QString LineOwner::code() const
{
    return ownerText(Row, isContentOwner(Kind) ? QStringLiteral("COMPONENTCODE") : QStringLiteral("LINECODE"));
}

QString LineOwner::description() const
{
    return ownerText(Row, isContentOwner(Kind) ? QStringLiteral("COMPONENTDESCRIPTION") : QStringLiteral("LINEDESCRIPTION"));
}

QString LineOwner::catalogue() const
{
    return ownerText(Row, QStringLiteral("LINKEDCATALOGUENAME"));
}

double LineOwner::qty() const
{
    db::Field *f = Row ? Row->findField(isContentOwner(Kind) ? QStringLiteral("TOTALREQUIREDQTY")
                                                         : QStringLiteral("ORDERQTY"))
                       : nullptr;
    // Without a row or the column the quantity is 0, so VariantQtyFits then turns down any real
    // variant quantity.
    return f ? f->asDouble() : 0;
}

QVariant LineOwner::key() const
{
    db::Field *f = Row ? Row->findField(QStringLiteral("SYSUNIQUEID")) : nullptr;
    return f ? f->value() : QVariant();
}

QString LineOwner::orderNumber() const
{
    return ownerText(Row, QStringLiteral("ORDERNUMBER"));
}

// ------------------------------------------------------------ variants

QString LineVariantTable(LineOwnerKind Kind)
{
    switch (Kind) {
    case LineOwnerKind::SalesLine: return QStringLiteral("SALESLINEVARIANTS");
    case LineOwnerKind::JobLine: return QStringLiteral("JOBLINEVARIANTS");
    // Other kinds have no variants table. The empty name makes LineVariantTotal answer 0 without
    // running a query.
    default: return QString();
    }
}

// Adds up the line's stored variants apart from the row ExceptKey. A null ExceptKey leaves nothing
// out, since "is distinct from" treats null as an ordinary value; with "<>" the comparison would
// be unknown for each row and the sum would come to 0.
double LineVariantTotal(LineOwnerKind Kind, const QVariant &LineKey, const QVariant &ExceptKey)
{
    const QString table = LineVariantTable(Kind);
    if (table.isEmpty() || LineKey.isNull())
        return 0;
    // The table is one of the fixed names above, never outside input.
    const common::FirstRow r = common::ReadFirstRow(
        QStringLiteral("select coalesce(sum(VARIANTQTY), 0) as TOTAL from ") + table
            + QStringLiteral(" where HEADERSYSUNIQUEID = :LINE and SYSUNIQUEID is distinct from :EXCEPTKEY"),
        {{QStringLiteral("LINE"), LineKey}, {QStringLiteral("EXCEPTKEY"), ExceptKey}});
    return r.Found ? r.value(QStringLiteral("TOTAL")).toDouble() : 0;
}

bool VariantQtyFits(LineOwnerKind Kind, const QVariant &LineKey, const QVariant &RowKey, double RowQty,
                    double LineQty)
{
    // Quantities are kept to four places: a split that adds up exactly is
    // not refused over the last bit of a double.
    const double total = LineVariantTotal(Kind, LineKey, RowKey) + RowQty;
    // The allowance is half a unit of the fourth place. On a line of 10 with 6 on other rows, a
    // row of 4 fits, while 4.0001 makes 10.0001, which is above 10.00005 and is refused.
    return total <= LineQty + 0.00005;
}

void SetupPlannedVariantColumns(ui::TGridDBTableView *View, const QString &ItemCode)
{
    if (!View)
        return;
    const struct {
        const char *field;
        bool shown;
    } columns[] = {{"LINECODE", false},
                   {"ITEMGRADE", items::IsItemGradeTracked(ItemCode)},
                   {"ITEMCOLOUR", items::IsItemColourTracked(ItemCode)},
                   {"ITEMSIZE", items::IsItemSizeTracked(ItemCode)}};
    // Columns the view does not have are skipped. Visibility is set for this one item code, so a
    // change of item needs another call.
    for (const auto &c : columns)
        if (ui::TGridColumn *col = View->columnByFieldName(QLatin1String(c.field)))
            col->setVisible(c.shown);
}

void PostRowOnLeavingGrid(QObject *Context, ui::TGridDBTableView *View, db::SqlDataSet *Rows)
{
    if (!View || !Rows)
        return;
    const QPointer<QWidget> grid(View);
    const QPointer<db::SqlDataSet> rows(Rows);
    // Moving between the grid and its own cell editors does not count as leaving. Now is null when
    // the application loses focus, so switching to another program posts the row too. The guarded
    // pointers cover a grid or dataset destroyed before Context, whose life the connection
    // follows.
    QObject::connect(qApp, &QApplication::focusChanged, Context, [grid, rows](QWidget *Old, QWidget *Now) {
        const auto within = [&grid](const QWidget *W) { return W && (W == grid || grid->isAncestorOf(W)); };
        if (!grid || !rows || !within(Old) || within(Now) || !rows->isEditing())
            return;
        core::RunHandler([rows] {
            if (rows && rows->isEditing())
                common::PostDataSetWithRetry(*rows);
        });
    });
}

// ------------------------------------------------------------ the rules

TLineAttributeRules::TLineAttributeRules(LineOwner Owner, db::SqlDataSet *Properties, db::SqlDataSet *Variants,
                                         db::SqlDataSet *Warranties, QObject *parent)
    : QObject(parent), m_owner(Owner)
{
    // Each dataset may be null and then simply gets no rules. The handlers hold this object, so it
    // must live as long as the datasets can still call them.
    if (Properties)
        ChainBefore(Properties->onNewRecord, [this](db::DataSet &Row) { FillFromLine(Row); });
    if (Variants) {
        ChainBefore(Variants->onNewRecord, [this](db::DataSet &Row) { FillFromLine(Row); });
        ChainBefore(Variants->beforePost, [this](db::DataSet &Row) { VariantBeforePost(Row); });
    }
    if (Warranties)
        ChainBefore(Warranties->onFieldChange, [this](db::DataSet &Row, db::Field &F) {
            if (F.name() != QLatin1String("WARRANTYCODE"))
                return;
            // A code emptied in the grid is no code: stored as null, which
            // brings this handler back to clear what the code filled.
            if (!F.isNull() && F.asString().trimmed().isEmpty()) {
                F.setValue(QVariant());
                // Setting the null has already run this handler a second time and cleared the
                // details, so nothing is left to do here.
                return;
            }
            WarrantyCodeChange(Row);
        });
}

void TLineAttributeRules::FillFromLine(db::DataSet &Row) const
{
    if (!m_owner.hasRow())
        return;
    SetLineRowField(Row, "ORDERNUMBER", m_owner.orderNumber());
    // An owner without a type leaves the row's own CODETYPE standing, whereas the order number and
    // code are written even when empty.
    if (!m_owner.codeType().isEmpty())
        SetLineRowField(Row, "CODETYPE", m_owner.codeType());
    SetLineRowField(Row, "LINECODE", m_owner.code());
}

void TLineAttributeRules::VariantBeforePost(db::DataSet &Row)
{
    // The row's stored quantity is left out of the total because its new quantity is added
    // instead. A row being inserted is not stored yet, so it passes null and nothing is left out.
    const QVariant rowKey = Row.state() == db::DataSetState::Insert
                                ? QVariant()
                                : Row.fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    // A variant not yet tied to its line is measured against the current owner's key.
    const QVariant lineKey = Row.fieldByName(QStringLiteral("HEADERSYSUNIQUEID")).isNull()
                                 ? m_owner.key()
                                 : Row.fieldByName(QStringLiteral("HEADERSYSUNIQUEID")).value();
    if (VariantQtyFits(m_owner.Kind, lineKey, rowKey, Row.fieldByName(QStringLiteral("VARIANTQTY")).asDouble(),
                       m_owner.qty()))
        return;
    core::ShowMessageDialog(QLatin1String(kVariantQtyExceedsLine), ui::MsgKind::Warning, ui::BtnOK);
    // The message has already been shown; the exception is what keeps the row from being posted.
    throw db::Abort();
}

void TLineAttributeRules::WarrantyCodeChange(db::DataSet &Row)
{
    QString description, timeUnit, term;
    GetWarrantyDetails(description, timeUnit, term, Row.fieldByName(QStringLiteral("WARRANTYCODE")).asString());
    SetLineRowField(Row, "WARRANTYDESCRIPTION", description.isEmpty() ? QVariant() : QVariant(description));
    SetLineRowField(Row, "WARRANTYTIMEUNIT", timeUnit.isEmpty() ? QVariant() : QVariant(timeUnit));
    // Details that come back empty are stored as null, so an unknown term does not turn into 0,
    // while a term of "12" is stored as the number 12.
    SetLineRowField(Row, "WARRANTYTERM", term.isEmpty() ? QVariant() : QVariant(term.toInt()));
}

} // namespace documents
