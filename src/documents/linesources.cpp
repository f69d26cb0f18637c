/*
 * Decides which supply methods, sourced-by words and suppliers a line's source rows may carry, and
 * applies that while a row is edited, stored or deleted. The free functions answer from the line's
 * code type and the master tables; TLineSourceRules hooks them into the dataset's events and the
 * grid's cell callbacks. A changed method sets or clears SOURCEDBY, and a changed SOURCEDBY clears
 * and perhaps refills SUPPLIER. The supplier lookup number belongs to the line, and is set again
 * on opening, scrolling, inserting and binding.
 */
#include "documents/linesources.h"

#include "common/rowreads.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

namespace documents {

QStringList SupplyMethodsFor(const QString &CodeType)
{
    if (CodeType == kLineItemCode)
        return {kSourceOnDemand, kSupplyFromStock};
    return {kSourceOnDemand};
}

QStringList SourcedByFor(const QString &SupplyMethod, const QString &CodeType)
{
    if (SupplyMethod == kSupplyFromStock)
        return {kSourcedByInternal};
    // For example, Source on Demand on an item line gives Purchasing and Assembly, while on a
    // descriptor line it gives Purchasing and Internal.
    if (SupplyMethod == kSourceOnDemand)
        return CodeType == kLineItemCode ? QStringList{kSourcedByPurchasing, kSourcedByAssembly}
                                     : QStringList{kSourcedByPurchasing, kSourcedByInternal};
    // A row with no method yet comes here, so its list stays empty until a method is chosen.
    return {};
}

QString DefaultSourceSupplier(const LineOwner &Line)
{
    // A content's own line is a kitset or task bill, which no supplier
    // supplies as such: a content source starts without one.
    if (Line.Kind == LineOwnerKind::JobContent)
        return QString();
    const QString type = Line.codeType();
    if (type == kLineItemCode)
        return core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("PRIMARYSUPPLIER"), Line.code(),
                                        QStringLiteral("ITEMCODE"), true);
    if (type == kLineDescriptorCode)
        return core::GetFieldValueByKey(QStringLiteral("DESCRIPTORMASTER"), QStringLiteral("PRIMARYSUPPLIER"),
                                        Line.code(), QStringLiteral("DESCRIPTORCODE"), true);
    // A catalogue line's code is the catalogue's item; the catalogue it was
    // taken from is the one that supplies it.
    if (type == kLineCatalogueCode)
        return core::GetFieldValueByKey(QStringLiteral("CATALOGUEMASTER"), QStringLiteral("CATALOGUESUPPLIER"),
                                        Line.catalogue(), QStringLiteral("CATALOGUENAME"), true);
    // A kitset line, like any code type not named above, ends here with no supplier.
    return QString();
}

int SourceSupplierLookup(const LineOwner &Line)
{
    // As for its supplier: a content's kitset or task-bill line restricts
    // no purchasing, so every supplier may supply it.
    if (Line.Kind == LineOwnerKind::JobContent)
        return 1001;
    const QString type = Line.codeType();
    // The code type is tested first, so the master row is read only for a line of that type. An
    // item with RESTRICTPURCHASING set gives 3005; without it the line falls through to 1001.
    if (type == kLineItemCode
        && core::GetBooleanFieldByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("RESTRICTPURCHASING"), Line.code(),
                                      QStringLiteral("ITEMCODE")))
        return 3005;
    if (type == kLineDescriptorCode
        && core::GetBooleanFieldByKey(QStringLiteral("DESCRIPTORMASTER"), QStringLiteral("RESTRICTPURCHASING"),
                                      Line.code(), QStringLiteral("DESCRIPTORCODE")))
        return 3006;
    return 1001;
}

QString LineSourceTable(LineOwnerKind Kind)
{
    switch (Kind) {
    case LineOwnerKind::JobLine: return QStringLiteral("JOBLINESOURCE");
    case LineOwnerKind::AssemblyLine: return QStringLiteral("ASSEMBLYLINESOURCE");
    case LineOwnerKind::SalesLine: return QStringLiteral("SALESLINESOURCE");
    case LineOwnerKind::JobContent: return QStringLiteral("JOBLINECONTENTSSOURCE");
    }
    // Reached only by a value outside the four kinds. BeforeDelete puts the name straight into its
    // SQL, so a new kind needs its own case above.
    return QString();
}

// ------------------------------------------------------------ the rules

TLineSourceRules::TLineSourceRules(LineOwner Owner, db::SqlDataSet *Sources, QObject *parent)
    : QObject(parent), m_owner(Owner), m_sources(Sources)
{
    // Without a dataset no event is hooked, and QuantitiesPanelShown answers false.
    if (!Sources)
        return;
    ChainBefore(Sources->onNewRecord, [this](db::DataSet &Row) { NewRecord(Row); });
    ChainBefore(Sources->onFieldChange, [this](db::DataSet &Row, db::Field &F) {
        if (F.name() == QLatin1String("SUPPLYMETHOD"))
            SupplyMethodChange(Row);
        else if (F.name() == QLatin1String("SOURCEDBY"))
            SourcedByChange(Row);
    });
    ChainBefore(Sources->beforePost, [this](db::DataSet &Row) { BeforePost(Row); });
    ChainBefore(Sources->beforeDelete, [this](db::DataSet &Row) { BeforeDelete(Row); });
    connect(Sources, &db::DataSet::currentRowChanged, this, [this] { SetSourceSupplierLookup(); });
    connect(Sources, &db::DataSet::opened, this, [this] { SetSourceSupplierLookup(); });
}

void TLineSourceRules::NewRecord(db::DataSet &Row)
{
    Row.fieldByName(QStringLiteral("SOURCEQTY")).setValue(0);
    if (m_owner.hasRow()) {
        // Only the sales sources carry the order and code; a job or
        // assembly source names its line alone, and asking for the
        // missing column would throw the new row away.
        if (db::Field *order = Row.findField(QStringLiteral("ORDERNUMBER")))
            order->setValue(m_owner.orderNumber());
        if (db::Field *code = Row.findField(QStringLiteral("LINECODE")))
            code->setValue(m_owner.code());
    }
    SetSourceSupplierLookup();
}

// A change to Supply from Stock writes Internal; a change back to Source on Demand blanks
// SOURCEDBY, so the user must choose again before BeforePost lets the row through. A blank method
// leaves SOURCEDBY as it was.
void TLineSourceRules::SupplyMethodChange(db::DataSet &Row)
{
    const QString method = LineRowText(Row, "SUPPLYMETHOD");
    if (method == kSupplyFromStock)
        Row.fieldByName(QStringLiteral("SOURCEDBY")).setValue(kSourcedByInternal);
    else if (method == kSourceOnDemand)
        Row.fieldByName(QStringLiteral("SOURCEDBY")).clear();
}

void TLineSourceRules::SourcedByChange(db::DataSet &Row)
{
    db::Field &supplier = Row.fieldByName(QStringLiteral("SUPPLIER"));
    // Cleared whatever the new word is, so a supplier chosen under Purchasing does not stay on a
    // row now sourced by Internal or Assembly. Back on Purchasing, the line's default is written,
    // not the supplier chosen earlier.
    supplier.clear();
    if (LineRowText(Row, "SOURCEDBY") != kSourcedByPurchasing || !m_owner.hasRow())
        return;
    const QString code = DefaultSourceSupplier(m_owner);
    if (!code.isEmpty())
        supplier.setValue(code);
}

// The method is tested first, so a row with both fields blank gets only the message about the
// method. The exception is what stops the post; the message alone would not.
void TLineSourceRules::BeforePost(db::DataSet &Row)
{
    const char *refusal = nullptr;
    if (LineRowText(Row, "SUPPLYMETHOD").isEmpty())
        refusal = kSelectSupplyMethod;
    else if (LineRowText(Row, "SOURCEDBY").isEmpty())
        refusal = kSelectSourcedBy;
    if (!refusal)
        return;
    core::ShowMessageDialog(QLatin1String(refusal), ui::MsgKind::Warning, ui::BtnOK);
    throw db::Abort();
}

void TLineSourceRules::BeforeDelete(db::DataSet &Row)
{
    const QVariant line = Row.fieldByName(QStringLiteral("HEADERSYSUNIQUEID")).value();
    // What is stored decides, not what the grid happens to hold; the table
    // is one of the fixed names of the kinds.
    const common::FirstRow r = common::ReadFirstRow(
        QStringLiteral("select count(*) as ROWSOFLINE from ") + LineSourceTable(m_owner.Kind)
            + QStringLiteral(" where HEADERSYSUNIQUEID = :LINE"),
        {{QStringLiteral("LINE"), line}});
    // The row to be deleted is counted too if it is stored: a count of 2 leaves one behind and is
    // allowed, 1 is refused. A count of 0, as when no row of the line is stored yet, is refused as
    // well.
    if (r.value(QStringLiteral("ROWSOFLINE")).toInt() > 1)
        return;
    core::ShowMessageDialog(QLatin1String(kOnlySourceRow), ui::MsgKind::Warning, ui::BtnOK);
    throw db::Abort();
}

// The callbacks set here keep this and read m_sources, so the rules object must live as long as
// the view calls them, and needs a dataset. Columns the view lacks are passed over.
void TLineSourceRules::BindView(ui::TGridDBTableView *View)
{
    m_view = View;
    if (!View)
        return;
    if (ui::TGridColumn *method = View->columnByFieldName(QStringLiteral("SUPPLYMETHOD"))) {
        method->properties.kind = ui::EditorKind::Combo;
        method->properties.dropDownListOnly = true;
        method->rowProperties = [this](int, ui::EditorProperties &p) { p.items = SupplyMethodsFor(m_owner.codeType()); };
    }
    if (ui::TGridColumn *by = View->columnByFieldName(QStringLiteral("SOURCEDBY"))) {
        by->properties.kind = ui::EditorKind::Combo;
        by->properties.dropDownListOnly = true;
        by->rowProperties = [this](int Row, ui::EditorProperties &p) {
            // Reads the row being asked about, which need not be the current one, so each row
            // offers the words of its own method.
            p.items = SourcedByFor(LineCellText(*m_sources, Row, QStringLiteral("SUPPLYMETHOD")),
                                   m_owner.codeType());
        };
    }
    if (ui::TGridColumn *supplier = View->columnByFieldName(QStringLiteral("SUPPLIER")))
        supplier->cellStyle = [this](int Row, ui::TGridColumn::CellStyle &s) {
            s.readOnly = LineCellText(*m_sources, Row, QStringLiteral("SOURCEDBY")) != kSourcedByPurchasing;
        };
    for (const char *name : {"SOURCEQTY", "PURCHASEORDERNUMBER"})
        if (ui::TGridColumn *c = View->columnByFieldName(QLatin1String(name)))
            c->readOnly = true;
    SetSourceSupplierLookup();
}

void TLineSourceRules::SetSourceSupplierLookup()
{
    // An owner without a row has no code to look up, so the column keeps the lookup it had.
    if (!m_view || !m_owner.hasRow())
        return;
    if (ui::TGridColumn *supplier = m_view->columnByFieldName(QStringLiteral("SUPPLIER"))) {
        supplier->properties.kind = ui::EditorKind::ButtonLookup;
        supplier->setTag(SourceSupplierLookup(m_owner));
    }
}

bool TLineSourceRules::QuantitiesPanelShown() const
{
    if (!m_sources || !m_sources->isActive())
        return false;
    const int count = m_sources->recordCount();
    // One stored row being browsed or edited gives false; the same count in Insert state gives
    // true.
    return count > 1 || (count == 1 && m_sources->state() == db::DataSetState::Insert);
}

} // namespace documents
