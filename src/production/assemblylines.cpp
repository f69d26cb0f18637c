/*
 * Holds the rules of assembly component lines as free functions that work on a dataset row or
 * plain text and keep no state between calls. The line type decides nearly everything: it picks
 * the tabs on offer, the code lookup, the way a bar code is resolved and the master table read.
 * NewAssemblyLine writes the type into CODETYPE, and FillAssemblyLineFromMaster later reads it
 * back together with LINECODE, so both must be set before the fill.
 */
#include "production/assemblylines.h"

#include "documents/orderlinetools.h"

#include "common/hierarchytree.h"
#include "common/rowreads.h"
#include "core/fieldlookups.h"
#include "documents/lineprices.h"
#include "documents/numbering.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

namespace production {

namespace {

// These words are stored in CODETYPE and compared exactly, so spelling and case count wherever a
// type is tested.
const QString kItemLine = QStringLiteral("Item Code");
const QString kDescriptorLine = QStringLiteral("Descriptor Code");
const QString kLabourLine = QStringLiteral("Labour Code");

// A line's master by type: table, key, unit and description columns.
struct LineMaster {
    const char *table, *key, *unit, *description;
};

// The entries are static, so the returned pointer stays valid after the call. Null means the type
// has no master, and the caller must test for it.
const LineMaster *lineMasterOf(const QString &LineType)
{
    static const LineMaster item{"ITEMMASTER", "ITEMCODE", "ITEMUNIT", "ITEMDESCRIPTION"};
    static const LineMaster descriptor{"DESCRIPTORMASTER", "DESCRIPTORCODE", "DESCRIPTORUNIT", "DESCRIPTORDESCRIPTION"};
    static const LineMaster labour{"LABOURMASTER", "LABOURCODE", "LABOURUNIT", "LABOURDESCRIPTION"};
    if (LineType == kItemLine)
        return &item;
    if (LineType == kDescriptorLine)
        return &descriptor;
    if (LineType == kLabourLine)
        return &labour;
    return nullptr;
}

} // namespace

QStringList AssemblyLineTypes()
{
    return {kItemLine, kDescriptorLine, kLabourLine};
}

// A descriptor line keeps the struct's defaults, and so does an unknown type. A labour line swaps
// the source tab for the schedule tab, and only an item line turns the unit lookup on.
AssemblyLineTypeLayout AssemblyLineLayout(const QString &LineType)
{
    AssemblyLineTypeLayout l;
    l.UnitLookup = LineType == kItemLine;
    l.LineSource = LineType != kLabourLine;
    l.ScheduleInfo = LineType == kLabourLine;
    return l;
}

// The result is not checked against AssemblyLineTypes: " Labour " gives "Labour Code", but a word
// such as "Other" gives "Other Code", for which AssemblyLineCodeLookup returns 0 and the master
// fill does nothing.
QString AssemblyLineTypeOf(const QString &RuleWord)
{
    const QString word = RuleWord.trimmed();
    if (word.isEmpty())
        return kItemLine;
    return word.endsWith(QLatin1String(" Code")) ? word : word + QStringLiteral(" Code");
}

void NewAssemblyLine(db::DataSet &Line, const QString &OrderNumber)
{
    // For an order without steps both step fields are set to null, not to an empty string or 0,
    // and no sequence is looked up.
    const QString step = documents::GetFirstAssemblyStepName(OrderNumber);
    Line.fieldByName(QStringLiteral("STEPNAME")).setValue(step.isEmpty() ? QVariant() : QVariant(step));
    Line.fieldByName(QStringLiteral("STEPSEQUENCE"))
        .setValue(step.isEmpty() ? QVariant() : QVariant(documents::GetAssemblyStepSequence(OrderNumber, step)));
    Line.fieldByName(QStringLiteral("LINENUMBER")).setValue(documents::GetNextAssemblyLineNumber(OrderNumber));
    const QString rule = db::variantText(
        common::ReadFirstRow(QStringLiteral("select first 1 DEFAULTLINETYPE from ASSEMBLYRULES"), {})
            .value(QStringLiteral("DEFAULTLINETYPE")));
    Line.fieldByName(QStringLiteral("CODETYPE")).setValue(AssemblyLineTypeOf(rule));
    Line.fieldByName(QStringLiteral("LINESTATUS")).setValue(QStringLiteral("Open"));
    Line.fieldByName(QStringLiteral("ORDERQTY")).setValue(1);
    Line.fieldByName(QStringLiteral("SCHEDULEFACTOR")).setValue(100);
}

int AssemblyLineCodeLookup(const QString &LineType)
{
    if (LineType == kItemLine)
        return 1004;
    if (LineType == kDescriptorLine)
        return 1047;
    if (LineType == kLabourLine)
        return 1063;
    return 0;
}

// Labour codes are resolved here against their own master, and a blank scan returns before any
// lookup. Other types go to the shared document rules.
QString AssemblyBarcodeLineCode(const QString &LineType, const QString &Scanned)
{
    if (LineType == kLabourLine)
        return Scanned.trimmed().isEmpty()
                   ? QString()
                   : core::GetFieldValueByKey(QStringLiteral("LABOURMASTER"), QStringLiteral("LABOURCODE"), Scanned,
                                              QStringLiteral("LABOURBARCODE"), true);
    return documents::BarcodeLineCode(LineType, Scanned);
}

// A blank code or a type without a master leaves the line untouched.
void FillAssemblyLineFromMaster(db::DataSet &Line)
{
    const QString code = Line.fieldByName(QStringLiteral("LINECODE")).asString();
    const LineMaster *m = lineMasterOf(Line.fieldByName(QStringLiteral("CODETYPE")).asString());
    if (code.trimmed().isEmpty() || !m)
        return;
    // The aliases U, D and N let one set of assignments serve every master. For an item line the
    // text becomes "select first 1 ITEMUNIT as U, ITEMDESCRIPTION as D, ASSEMBLYNOTES as N from
    // ITEMMASTER where ITEMCODE = :C". ASSEMBLYNOTES is fixed in the statement, so a table added
    // to lineMasterOf needs that column too.
    const common::FirstRow row = common::ReadFirstRow(
        QStringLiteral("select first 1 %1 as U, %2 as D, ASSEMBLYNOTES as N from %3 where %4 = :C")
            .arg(QLatin1String(m->unit), QLatin1String(m->description), QLatin1String(m->table), QLatin1String(m->key)),
        {{QStringLiteral("C"), code}});
    Line.fieldByName(QStringLiteral("LINEUNIT")).setValue(row.value(QStringLiteral("U")));
    Line.fieldByName(QStringLiteral("LINEDESCRIPTION")).setValue(row.value(QStringLiteral("D")));
    Line.fieldByName(QStringLiteral("LINENOTES")).setValue(db::resolveBlob(row.value(QStringLiteral("N"))));
}

// Only forwards, so a change of wording made in LineStockCaption shows here as well.
QString AssemblyStockCaption(const QString &OnHand, double OnHandQty, const QString &Available, const QString &Unit)
{
    return documents::LineStockCaption(OnHand, OnHandQty, Available, Unit);
}

} // namespace production
