// The routines the order screens call around a line's code: the code-type
// words, the codes offered while typing, the defaults and message a new
// line takes, and whether its dimensions or freight action applies.

#include "items/itemservices.h"

#include "common/commonsettings.h"
#include "common/fieldtags.h"
#include "common/textutil.h"
#include "core/fieldlookups.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QStringList>

namespace items {

namespace {

// The order matters: lineCodeList and messageMaster switch on the position of a word in this list,
// so a new type belongs at the end, with the numbers of the two extra column lists moved to match.
const QStringList &codeTypes()
{
    static const QStringList types{QStringLiteral("Item Code"),   QStringLiteral("Descriptor Code"),
                                   QStringLiteral("Labour Code"), QStringLiteral("Kitset Code"),
                                   QStringLiteral("Task Bill Code"), QStringLiteral("Catalogue Code")};
    return types;
}

const QString kItemCodes = QStringLiteral("select ITEMCODE from ITEMMASTER where ITEMSTATUS in (:ACTIVE, :PLANNED, "
                                          ":RUNOUT) order by ITEMCODE");
// One statement serves both general-purpose descriptors and kitset codes; descriptorsOfUse
// supplies the use that tells them apart.
const QString kDescriptorCodes = QStringLiteral("select DESCRIPTORCODE from DESCRIPTORMASTER where DESCRIPTORUSE = "
                                                ":DESCRIPTORUSE and DESCRIPTORSTATUS = :ACTIVE order by DESCRIPTORCODE");
// The items, then the general-purpose descriptors, in one statement.
const QString kPosCodes = QStringLiteral(
    "select CODE from (select 0 as SOURCE, ITEMCODE as CODE from ITEMMASTER where ITEMSTATUS in (:ACTIVE, "
    ":PLANNED, :RUNOUT) union all select 1, DESCRIPTORCODE from DESCRIPTORMASTER where DESCRIPTORUSE = "
    ":DESCRIPTORUSE and DESCRIPTORSTATUS = :ACTIVE) order by SOURCE, CODE");

// The names match the placeholders of kItemCodes and kPosCodes; items in any status other than
// these three are not offered.
const core::SqlParams &itemStatuses()
{
    static const core::SqlParams p{{QStringLiteral("ACTIVE"), QStringLiteral("Active")},
                                   {QStringLiteral("PLANNED"), QStringLiteral("Planned")},
                                   {QStringLiteral("RUNOUT"), QStringLiteral("RunOut")}};
    return p;
}

core::SqlParams descriptorsOfUse(const QString &Use)
{
    return {{QStringLiteral("DESCRIPTORUSE"), Use}, {QStringLiteral("ACTIVE"), QStringLiteral("Active")}};
}

QStringList valueList(const QString &Sql, const core::SqlParams &Params)
{
    // The list arrives as one string with a line break after each code: "A", "B" and the closing
    // break split into "A", "B" and an empty entry, which is dropped below. An empty result splits
    // into a single empty entry and so ends as an empty list.
    QStringList codes = core::GetFieldValueList(QString(), QString(), QString(), QString(), Sql, 0, Params)
                            .split(QStringLiteral("\r\n"));
    // The list ends with a line break.
    if (!codes.isEmpty() && codes.last().isEmpty())
        codes.removeLast();
    return codes;
}

// The codes of list Index (0 to 5 the code types, 6 "POS", 7 "Sales
// Deliveries"); empty for a list of no codes.
QStringList lineCodeList(int Index, int DeliveryNo)
{
    // Catalogue codes (5) and an unknown word (-1) both fall to the default and offer nothing.
    switch (Index) {
    case 0:
        return valueList(kItemCodes, itemStatuses());
    case 1:
        return valueList(kDescriptorCodes, descriptorsOfUse(QStringLiteral("General Purpose")));
    case 2:
        return valueList(QStringLiteral("select LABOURCODE from LABOURMASTER order by LABOURCODE"), {});
    case 3:
        return valueList(kDescriptorCodes, descriptorsOfUse(QStringLiteral("Kitset Code")));
    case 4:
        return valueList(QStringLiteral("select TASKBILLCODE from TASKBILLMASTER order by TASKBILLCODE"), {});
    case 6: {
        // The combined statement needs the placeholders of both halves. ACTIVE is in both sets
        // with the same value, so merging them loses nothing.
        core::SqlParams p = itemStatuses();
        p.insert(descriptorsOfUse(QStringLiteral("General Purpose")));
        return valueList(kPosCodes, p);
    }
    case 7:
        // Only this list uses DeliveryNo, and it follows the delivery's line order rather than the
        // alphabet.
        return valueList(QStringLiteral("select LINECODE from SALESDELLINES where DELIVERYNO = :DELIVERYNO "
                                        "order by LINENUMBER"),
                         {{QStringLiteral("DELIVERYNO"), DeliveryNo}});
    default:
        return {};
    }
}

// The editor's updates stay suspended while its list is rebuilt, and are
// resumed whatever happens.
class UpdatesSuspended {
public:
    // The earlier state is remembered rather than assumed to be on, so a widget whose updates were
    // already off stays that way afterwards. A null widget is accepted and ignored.
    explicit UpdatesSuspended(QWidget *w) : m_widget(w), m_was(w && w->updatesEnabled())
    {
        if (m_widget)
            m_widget->setUpdatesEnabled(false);
    }
    ~UpdatesSuspended()
    {
        if (m_widget)
            m_widget->setUpdatesEnabled(m_was);
    }
    // A copy would restore the widget a second time, possibly while its list is still being
    // rebuilt.
    UpdatesSuspended(const UpdatesSuspended &) = delete;
    UpdatesSuspended &operator=(const UpdatesSuspended &) = delete;

private:
    QWidget *m_widget;
    bool m_was;
};

void setColumnList(ui::TGridColumn *Column, const QStringList &Codes)
{
    Column->properties.ownLookupItems = true;
    Column->properties.lookupItems = Codes;
}

// The master table and key column of a code type's message; blank for a
// type without messages.
bool messageMaster(const QString &CodeType, QString &Table, QString &Key)
{
    // Kitset codes share the descriptor master, where lineCodeList also finds them by their use.
    // For a type without messages Table and Key are left as they were.
    switch (common::IndexOfText(CodeType, codeTypes())) {
    case 0:
        Table = QStringLiteral("ITEMMASTER");
        Key = QStringLiteral("ITEMCODE");
        return true;
    case 1:
    case 3:
    case 4:
        Table = QStringLiteral("DESCRIPTORMASTER");
        Key = QStringLiteral("DESCRIPTORCODE");
        return true;
    case 2:
        Table = QStringLiteral("LABOURMASTER");
        Key = QStringLiteral("LABOURCODE");
        return true;
    default:
        return false;
    }
}

} // namespace

// Accepts the short or the full word in any letter case: "labour" and "LABOUR CODE" both give
// "Labour Code". A text that matches no form leaves CodeType untouched, so the caller's earlier
// value stands.
void NormaliseCodeType(const QString &Text, QString &CodeType)
{
    struct Form {
        const char *shortForm;
        const char *canonical;
    };
    static constexpr Form forms[] = {
        {"ITEM", "Item Code"},         {"DESCRIPTOR", "Descriptor Code"}, {"LABOUR", "Labour Code"},
        {"CATALOGUE", "Catalogue Code"}, {"KITSET", "Kitset Code"},
    };
    const QString given = Text.toUpper();
    for (const Form &f : forms) {
        const QString canonical = QString::fromLatin1(f.canonical);
        if (given == QLatin1String(f.shortForm) || given == canonical.toUpper()) {
            CodeType = canonical;
            return;
        }
    }
}

// Does nothing when the edit is null or the lookup setting is off, in which case the current list
// also stays. The delivery number is passed as 0 because an edit is offered only the plain code
// types.
void FillLineCodeLookupItems(ui::TButtonEdit *Edit, const QString &CodeType)
{
    if (!Edit || !common::commonSettings().UseEditLookupItems)
        return;
    UpdatesSuspended suspended(Edit);
    // The old codes go before the new ones are read, so a failed read leaves an empty list and not
    // the codes of another type.
    Edit->setLookupItems({});
    Edit->setLookupItems(lineCodeList(common::IndexOfText(CodeType, codeTypes()), 0));
}

void FillLineCodeColumnLookupItems(ui::TGridColumn *Column, const QString &CodeType, int DeliveryNo)
{
    if (!Column || !common::commonSettings().UseEditLookupItems)
        return;
    // A copy, so the two extra words do not end up in the shared list of code types. They take
    // positions 6 and 7, the cases lineCodeList keeps for them.
    QStringList words = codeTypes();
    words << QStringLiteral("POS") << QStringLiteral("Sales Deliveries");
    setColumnList(Column, {});
    setColumnList(Column, lineCodeList(common::IndexOfText(CodeType, words), DeliveryNo));
}

void FillInventoryItemLookup(ui::TGridColumn *Column)
{
    if (!Column || !common::commonSettings().UseEditLookupItems)
        return;
    setColumnList(Column, {});
    // An item can have several inventory rows, hence the distinct.
    setColumnList(Column, valueList(QStringLiteral("select distinct ITEMCODE from INVENTORY"), {}));
}

// Only a descriptor whose master row sets FREEFORMCODESTYLE gives false. Other code types give
// true without a read, and the type must be the canonical word, as the comparison is
// case-sensitive.
bool IsNotFreeFormDescriptor(const QString &Code, const QString &CodeType)
{
    if (CodeType != QLatin1String("Descriptor Code"))
        return true;
    return !core::GetBooleanFieldByKey(QStringLiteral("DESCRIPTORMASTER"), QStringLiteral("FREEFORMCODESTYLE"), Code,
                                       QStringLiteral("DESCRIPTORCODE"));
}

// An unknown source table returns before any output is touched, whereas a known table without a
// matching row empties the outputs. AssemblyNotes is the exception: a catalogue line has no such
// column, so the caller's value is kept.
void GetLineCodeDefaults(const QString &SourceTable, const QString &LineCode, QString &Unit, QString &Description,
                         QString &JobNotes, QString &SalesNotes, QString &PurchaseNotes, QString &AssemblyNotes)
{
    static const QStringList sources{QStringLiteral("ITEMMASTER"), QStringLiteral("DESCRIPTORMASTER"),
                                     QStringLiteral("CATALOGUELINES")};
    const int source = common::IndexOfText(SourceTable, sources);
    QString sql;
    switch (source) {
    case 0:
        sql = QStringLiteral("select ITEMUNIT, ITEMDESCRIPTION, JOBNOTES, SALESNOTES, PURCHASENOTES, ASSEMBLYNOTES "
                             "from ITEMMASTER where ITEMCODE = :CODE");
        break;
    case 1:
        sql = QStringLiteral("select DESCRIPTORUNIT, DESCRIPTORDESCRIPTION, JOBNOTES, SALESNOTES, PURCHASENOTES, "
                             "ASSEMBLYNOTES from DESCRIPTORMASTER where DESCRIPTORCODE = :CODE");
        break;
    case 2:
        sql = QStringLiteral("select CODEUNIT, CODEDESCRIPTION, JOBNOTES, SALESNOTES, PURCHASENOTES from "
                             "CATALOGUELINES where SYSUNIQUEID = :CODE");
        break;
    default:
        return;
    }
    // A variant, because the key is text for items and descriptors but a number for catalogue
    // lines.
    QVariant code = LineCode;
    if (source == 2) {
        // A catalogue line is named by its number: anything else names none.
        bool ok = false;
        const qlonglong id = LineCode.trimmed().toLongLong(&ok);
        code = ok ? QVariant(id) : QVariant();
    }
    db::Query q(&core::companyDatabase(), sql, core::companyReadTransaction());
    q.setParam(QStringLiteral("CODE"), code);
    q.execute();
    const bool found = code.isValid() && q.next();
    // Columns are read by position, so the three selects must keep the same order: unit,
    // description, then the job, sales, purchase and assembly notes.
    auto text = [&](int column) { return found ? db::variantText(db::resolveBlob(q.value(column))) : QString(); };
    Unit = text(0);
    Description = text(1);
    JobNotes = text(2);
    SalesNotes = text(3);
    PurchaseNotes = text(4);
    // The catalogue select has five columns, so there is no column 5 to read.
    if (source != 2)
        AssemblyNotes = text(5);
    q.close();
}

// An unknown code type or prefix returns false with Message unchanged. Otherwise Message is
// overwritten even when the result is false, which then means that the expanded text is blank.
bool GetLineCodeMessage(const QString &CodeType, const QString &Code, const QString &Prefix, QString &Message,
                        db::DataSet *Document)
{
    static const QStringList prefixes{QStringLiteral("SALES"), QStringLiteral("JOB"), QStringLiteral("PURCHASE"),
                                      QStringLiteral("ASSEMBLY")};
    QString table;
    QString key;
    const int prefix = common::IndexOfText(Prefix, prefixes);
    if (!messageMaster(CodeType, table, key) || prefix < 0)
        return false;
    // The prefix is taken from the fixed list and not from the argument, so the column name is one
    // of four, such as SALESMESSAGE.
    const QString column = prefixes.at(prefix) + QStringLiteral("MESSAGE");
    Message = core::GetFieldValueByKey(table, column, Code, key, false);
    // The tags are expanded before the blank test, so a message made only of tags that expand to
    // nothing counts as no message.
    Message = common::ExpandRecordTags(table, key, Code, Message, Document);
    return !Message.trimmed().isEmpty();
}

// A blank code answers false without a read.
bool ItemHasAlternates(const QString &ItemCode)
{
    return !ItemCode.trimmed().isEmpty()
        && core::GetIntegerFieldByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("ALTERNATEAVAILABLE"), ItemCode,
                                      QStringLiteral("ITEMCODE"))
               != 0;
}

// Caption is set whatever the answer, so the caller can label the action even when it does not
// apply. Items ask a stored procedure; every other code type is looked up as a descriptor by its
// freight flag.
bool GetLineDimensionOrFreightFlag(const QString &Code, const QString &CodeType, QString &Caption)
{
    if (CodeType == QLatin1String("Item Code")) {
        Caption = QStringLiteral("Qty Dimensions");
        db::Database &database = core::companyDatabase();
        return db::executeProcedure(database, QStringLiteral("ITEM_ORDERDIMENSIONS"), {Code},
                                    core::companyReadTransaction())
                   .value(QStringLiteral("DISPLAYDIMENSIONS"))
                   .toInt()
            == 1;
    }
    Caption = QStringLiteral("Line Freight");
    return core::GetBooleanFieldByKey(QStringLiteral("DESCRIPTORMASTER"), QStringLiteral("FREIGHTFLAG"), Code,
                                      QStringLiteral("DESCRIPTORCODE"));
}

} // namespace items
