/*
 * Looks up a descriptor by its code and copies chosen columns of it into a document line. The
 * pairs in copiesOf drive everything: DescriptorLineColumns hands them out,
 * GetDescriptorLineValues builds its select from them and reads the values back by position, and
 * CopyDescriptorToLine writes those values to the line's fields. A new pair therefore takes effect
 * in both reading and writing, and needs its column in DESCRIPTORMASTER and in the dataset of each
 * such line.
 */
#include "items/descriptors/descriptorlines.h"

#include "core/fieldlookups.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

namespace items {

namespace {

struct Copy {
    const char *descriptor;
    const char *line;
};

// The usual line columns of the four texts.
constexpr Copy kUnit{"DESCRIPTORUNIT", "LINEUNIT"};
constexpr Copy kDescription{"DESCRIPTORDESCRIPTION", "LINEDESCRIPTION"};
constexpr Copy kAnalysis{"ANALYSISGROUP", "ANALYSISCODE"};

QList<Copy> copiesOf(DescriptorLineKind Kind)
{
    using K = DescriptorLineKind;
    // There is no default case, so a compiler that checks enum switches can warn when a new kind
    // is added without its columns. The empty list after the switch serves only values outside the
    // enumeration.
    switch (Kind) {
    case K::SalesOrder:
        return {kUnit, kDescription, kAnalysis, {"SALESNOTES", "LINENOTES"}, {"RENTALITEMCODE", "RENTALITEMCODE"}};
    case K::BatchInvoice:
        return {kUnit, kDescription, kAnalysis, {"SALESNOTES", "LINENOTES"}};
    case K::RecurringInvoice:
    case K::SalesBillOfMaterial:
        return {kUnit, kDescription, kAnalysis};
    case K::JobOrder:
        return {kUnit, kDescription, kAnalysis, {"JOBNOTES", "LINENOTES"}};
    case K::PurchaseOrder:
        return {kUnit, kDescription, kAnalysis, {"PURCHASENOTES", "LINENOTES"}};
    case K::AssemblyOrder:
        return {kUnit, kDescription, {"ASSEMBLYNOTES", "LINENOTES"}};
    case K::BillOfMaterial:
    case K::JobIssue:
        return {kUnit, kDescription};
    case K::AssemblyIssue:
        return {kUnit};
    case K::SalesPick:
        return {{"DESCRIPTORUNIT", "PICKUNIT"}, kDescription};
    case K::JobKitsetComponent:
        return {{"DESCRIPTORUNIT", "COMPONENTUNIT"}, {"DESCRIPTORDESCRIPTION", "COMPONENTDESCRIPTION"}};
    }
    return {};
}

} // namespace

QList<DescriptorLineColumn> DescriptorLineColumns(DescriptorLineKind Kind)
{
    QList<DescriptorLineColumn> columns;
    for (const Copy &c : copiesOf(Kind))
        columns << DescriptorLineColumn{QString::fromLatin1(c.descriptor), QString::fromLatin1(c.line)};
    return columns;
}

QVariant DescriptorLineValues::value(const QString &lineColumn) const
{
    // The search ignores letter case, so "lineunit" finds LINEUNIT.
    for (const auto &[column, v] : values)
        if (column.compare(lineColumn, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

DescriptorLineValues GetDescriptorLineValues(DescriptorLineKind Kind, const QString &Code)
{
    DescriptorLineValues result;
    if (Code.trimmed().isEmpty())
        return result;
    const QList<DescriptorLineColumn> columns = DescriptorLineColumns(Kind);
    // The stored code always takes position 0, which shifts the copied columns by one. For
    // AssemblyIssue the select reads DESCRIPTORCODE,DESCRIPTORUNIT and the unit is value 1.
    QStringList sources{QStringLiteral("DESCRIPTORCODE")};
    for (const DescriptorLineColumn &c : columns)
        sources << c.descriptorColumn;
    const QString select = QStringLiteral("select first 1 ") + sources.join(QLatin1Char(','))
        + QStringLiteral(" from DESCRIPTORMASTER where ");

    db::Query q(&core::companyDatabase(), core::companyReadTransaction());
    // The code as stored first, then the same code in another letter case.
    for (const QString &where : {QStringLiteral("DESCRIPTORCODE = :CODE"), QStringLiteral("upper(DESCRIPTORCODE) = :CODE")}) {
        q.setSql(select + where);
        // The second pass puts both sides in upper case, so "ab1" finds a stored "AB1". Where both
        // spellings are stored, the first pass has already picked the exact one.
        q.setParam(QStringLiteral("CODE"), where.startsWith(QLatin1String("upper")) ? Code.toUpper() : Code);
        q.execute();
        if (q.next()) {
            result.found = true;
            // Leaves the query open on the row found, because the values are read from it after
            // the loop.
            break;
        }
    }
    if (!result.found)
        return result;
    result.descriptorCode = q.value(0).toString();
    for (int i = 0; i < columns.size(); ++i)
        result.values << qMakePair(columns.at(i).lineColumn, q.value(i + 1));
    q.close();
    return result;
}

// Does not write the descriptor code itself to the line, nor post the line; both are left to the
// caller.
bool CopyDescriptorToLine(db::DataSet &Line, DescriptorLineKind Kind, const QString &Code)
{
    const DescriptorLineValues found = GetDescriptorLineValues(Kind, Code);
    if (!found.found)
        return false;
    // Every field is looked up before one is written, so a line dataset
    // that lacks a column is refused without a half-filled line.
    QList<db::Field *> fields;
    for (const auto &[column, value] : found.values)
        fields << &Line.fieldByName(column);
    // The fields were gathered in the order of the values, so one index serves both lists.
    for (int i = 0; i < fields.size(); ++i)
        fields.at(i)->setValue(found.values.at(i).second);
    return true;
}

} // namespace items
