#include "reporting/outputs/outputdefinitions.h"

#include "core/fieldlookups.h"
#include "core/valuelists.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace reporting {

int ScriptFunctionOutputType(const QString &FunctionName)
{
    static const char *const names[] = {"TarvaneReport",  "TarvaneAnalysis", "TarvaneChart",
                                        "TarvanePivot",   "TarvaneInquiry",  "TarvaneEditView"};
    for (int type = otReport; type <= otEditView; ++type)
        if (FunctionName.compare(QLatin1String(names[type]), Qt::CaseInsensitive) == 0)
            return type;
    return -1;
}

// --- selection criteria

QString CriterionName(const QString &Criterion)
{
    return core::GetSemicolonItem(Criterion, 1);
}

QString CriterionCondition(const QString &Criterion)
{
    return core::GetSemicolonItem(Criterion, 2);
}

QString CriterionParameterName(const QString &Criterion)
{
    const QString condition = CriterionCondition(Criterion);
    // A condition without a parameter has no name to give.
    if (!condition.contains(QLatin1Char(':')))
        return QString();
    return core::GetTextAfterWithoutDashes(condition, QLatin1Char(':')).trimmed();
}

bool IsScreenKeyCriterion(const QString &Criterion)
{
    return CriterionCondition(Criterion).contains(QLatin1Char(':') + kScreenParam, Qt::CaseInsensitive);
}

bool IsDetailRouted(const QString &ParameterName)
{
    return ParameterName.startsWith(kDetailRoutePrefix, Qt::CaseInsensitive);
}

QList<int> DetailRouteNumbers(const QString &ParameterName)
{
    QList<int> numbers;
    if (!IsDetailRouted(ParameterName))
        return numbers;
    const QStringList parts = core::GetDDCParameterCaption(ParameterName).split(QLatin1Char('\n'));
    for (const QString &part : parts) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (ok && n >= 1 && n <= kDetailQueries && !numbers.contains(n))
            numbers << n;
    }
    return numbers;
}

// --- typed custom variables

const QStringList &CustomVariableTypeMarkers()
{
    static const QStringList markers = {QStringLiteral("{Boolean}"), QStringLiteral("{Integer}"),
                                        QStringLiteral("{String}"),  QStringLiteral("{Date}"),
                                        QStringLiteral("{Time}"),    QStringLiteral("{Double}")};
    return markers;
}

bool IsTypedCustomVariable(const QString &Criterion)
{
    return CustomVariableTypeMarkers().contains(CriterionCondition(Criterion).trimmed(), Qt::CaseInsensitive);
}

bool CustomVariableValueKnown(const QString &Criterion)
{
    return IsTypedCustomVariable(Criterion) && !core::GetSemicolonItem(Criterion, 3).trimmed().isEmpty();
}

QString CustomVariableItem(const QString &Name, const QString &TypeMarker, const QString &Value)
{
    return Name + QLatin1Char(';') + TypeMarker + QLatin1Char(';') + Value;
}

QString CustomVariableBooleanText(bool Value)
{
    return Value ? QStringLiteral("Yes") : QStringLiteral("No");
}

// --- edit types

int CriterionEditType(const QStringList &EditTypes, int Index)
{
    if (Index < 0 || Index >= EditTypes.size())
        return kDefaultEditType;
    bool ok = false;
    const int type = EditTypes.at(Index).trimmed().toInt(&ok);
    return ok ? type : kDefaultEditType;
}

bool IsLookupEditType(int EditType)
{
    return EditType >= 1000 && EditType <= 1999;
}

bool IsCheckListEditType(int EditType)
{
    return EditType >= 3000 && EditType <= 4999;
}

QStringList CriterionEditorItems(const QString &Criterion, int EditType)
{
    int count = 0;
    if (EditType >= 3000 && EditType <= 3999)
        count = 3;
    else if (EditType >= 4000 && EditType <= 4999)
        count = 1;
    else if (EditType == 5000)
        count = 5;
    else if (EditType == 6000 || EditType == kCustomVariableEditType)
        count = 1;
    QStringList items;
    for (int n = 3; n < 3 + count; ++n)
        items << core::GetSemicolonItem(Criterion, n);
    return items;
}

QString CheckListCondition(const QString &Condition, const QStringList &Parameters)
{
    return Condition + QStringLiteral(" in(") + Parameters.join(QLatin1Char(',')) + QLatin1Char(')');
}

// --- condition values

QString ScreenKeyConditionValue(const QString &Key)
{
    return kScreenParam + QLatin1Char(';') + Key;
}

QString ConditionValueItem(const QString &ParameterName, const QString &Value)
{
    return ParameterName + QLatin1Char(';') + Value;
}

QString CheckListConditionValue(const QStringList &Values)
{
    return Values.join(QLatin1Char(','));
}

QString ConditionValueName(const QString &Item)
{
    return core::GetSemicolonItem(Item, 1);
}

QString ConditionValue(const QString &Item)
{
    const qsizetype at = Item.indexOf(QLatin1Char(';'));
    return at < 0 ? QString() : Item.mid(at + 1);
}

// --- specific-form conditions

QString SpecificFormConditions(const QList<QPair<QString, QString>> &Conditions)
{
    QStringList items;
    for (const auto &c : Conditions) {
        QString item = c.first + QLatin1Char(';') + c.second;
        item.replace(QLatin1String("\""), QLatin1String("\"\""));
        items << QLatin1Char('"') + item + QLatin1Char('"');
    }
    return items.join(QLatin1Char(','));
}

QString SpecificFormConditionValue(const QString &Conditions, const QString &Name)
{
    for (const QString &item : core::ParseCommaText(Conditions))
        if (ConditionValueName(item).compare(Name, Qt::CaseInsensitive) == 0)
            return ConditionValue(item);
    return QString();
}

// --- output-name forms

OutputNameForm ParseOutputName(const QString &Text)
{
    OutputNameForm form;
    QString name = Text;
    if (name.contains(kActivityCentreMarker, Qt::CaseInsensitive)) {
        form.FromActivityCentre = true;
        name.remove(kActivityCentreMarker, Qt::CaseInsensitive);
    }
    const qsizetype at = name.indexOf(QLatin1Char(';'));
    if (at >= 0) {
        const QString level = name.left(at).trimmed();
        if (level.compare(kSystemLevel, Qt::CaseInsensitive) == 0)
            form.Level = kSystemLevel;
        else if (level.compare(kCompanyLevel, Qt::CaseInsensitive) == 0)
            form.Level = kCompanyLevel;
        if (!form.Level.isEmpty())
            name = name.mid(at + 1);
    }
    form.Name = name.trimmed();
    return form;
}

// --- lookups

namespace {

// Field of the output's row, the Company row before any other; nullopt
// when there is no row of that name and type.
std::optional<QString> companyFirst(const QString &field, const QString &name, int type)
{
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select first 1 ") + core::checkedIdentifier(field, "field") +
                    QStringLiteral(" from OUTPUTMASTER where OUTPUTNAME = :OUTPUTNAME and OUTPUTTYPE = :OUTPUTTYPE"
                                   " order by case when OUTPUTLEVEL = 'Company' then 0 else 1 end"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("OUTPUTNAME"), name);
    q.setParam(QStringLiteral("OUTPUTTYPE"), type);
    q.execute();
    if (!q.next())
        return std::nullopt;
    const QString value = db::resolveBlob(q.value(0)).toString();
    q.close();
    return value;
}

} // namespace

bool GetReportSingleCriterion(const QString &ReportName, QString &CriterionNameOut)
{
    CriterionNameOut.clear();
    const std::optional<QString> criteria = companyFirst(QStringLiteral("SELECTIONCRITERIA"), ReportName, otReport);
    if (!criteria)
        return false;
    const QStringList items = core::ParseCommaText(*criteria);
    if (items.size() != 1)
        return false;
    QString name = CriterionName(items.constFirst());
    name.remove(QLatin1Char('\''));
    name.remove(QLatin1Char('"'));
    CriterionNameOut = name;
    return true;
}

QString GetInquiryDefinitionSQL(const QString &InquiryName, const QString &Which)
{
    const QString which = Which.trimmed().toUpper();
    QString field;
    if (which == QLatin1String("MASTER")) {
        field = QStringLiteral("MASTERSQL");
    } else if (which.startsWith(QLatin1String("DETAIL"))) {
        bool ok = false;
        const int n = which.mid(6).toInt(&ok);
        // Only the plain numbers 1 to 20 name a column ("DETAIL01" none).
        if (ok && n >= 1 && n <= kDetailQueries && which.mid(6) == QString::number(n))
            field = QStringLiteral("DETAILSQL%1").arg(n);
    }
    if (field.isEmpty())
        return QString();
    return companyFirst(field, InquiryName, otInquiry).value_or(QString());
}

QStringList GetInquiryTabCaptions(const QString &OutputName, bool Company)
{
    QStringList fields;
    for (int n = 1; n <= 12; ++n)
        fields << QStringLiteral("DETAILCAPTION%1").arg(n);
    QStringList captions(12);
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select first 1 ") + fields.join(QLatin1Char(',')) +
                    QStringLiteral(" from OUTPUTMASTER where OUTPUTNAME = :OUTPUTNAME and OUTPUTLEVEL = :OUTPUTLEVEL"
                                   " order by case when OUTPUTTYPE = 4 then 0 else 1 end"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("OUTPUTNAME"), OutputName);
    q.setParam(QStringLiteral("OUTPUTLEVEL"), Company ? kCompanyLevel : kSystemLevel);
    q.execute();
    if (q.next()) {
        for (int n = 0; n < 12; ++n)
            captions[n] = q.value(n).toString();
        q.close();
    }
    return captions;
}

} // namespace reporting
