#include "common/lookuppickers.h"

#include "core/fieldlookups.h"
#include "common/frmqrylookup.h"
#include "common/screenprep.h"
#include "common/sqlbuilders.h"
#include "core/maindm.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QCheckBox>
#include <QLabel>
#include <functional>

namespace common {

namespace {

using Table = db::MemTable *TfrmqryLookup::*;

// The pattern of every picker: the dialog over one of its tables, filled
// by Fill (a row is kept when Fill's Keep accepts it), and Read on the
// focused row when the user confirms a non-empty list.
bool runPicker(const QString &Title, Table Which, const QString &Flags, const QString &Captions,
               const std::function<void(TfrmqryLookup &, db::MemTable &)> &Fill,
               const std::function<void(db::MemTable &)> &Read)
{
    LookupState &st = lookupState();
    st.LookupTableName.clear();
    st.LookupImagesPossible = false;
    st.LookupColumnFlags = Flags;
    st.LookupColumnCaptions = Captions;
    st.LookupEditColumn.clear();

    std::unique_ptr<TfrmqryLookup> form = CreateLookupDialog();
    form->DBView->setTag(-1);
    PrepareScreen(form.get());
    form->chbxClosedStatus->hide();
    form->chbxInActiveStatus->hide();
    form->lblSearch->hide();
    form->GridSearch->hide();
    form->setWindowTitle(Title);

    db::MemTable *table = form.get()->*Which;
    table->open();
    Fill(*form, *table);
    table->first();
    form->DBView->setDataSet(table);
    form->SetupLookupColumns(form->DBView);
    table->setKeyFields({QStringLiteral("RecID")});

    const bool confirmed = form->exec() == QDialog::Accepted && !table->isEmpty();
    if (confirmed)
        Read(*table);
    return confirmed;
}

// Appends one row with the next record number; Keep may refuse it.
void addRow(db::MemTable &table, const QList<std::pair<const char *, QVariant>> &values,
            const std::function<bool(db::DataSet &)> &Keep = {})
{
    const int recId = table.recordCount() + 1;
    table.append();
    table.fieldByName(QStringLiteral("RecID")).setValue(recId);
    for (const auto &[field, value] : values)
        table.fieldByName(QString::fromLatin1(field)).setValue(value);
    if (Keep && !Keep(table))
        table.cancel();
    else
        table.post();
}

QString text(db::DataSet &ds, const char *field)
{
    return ds.fieldByName(QString::fromLatin1(field)).asString();
}

const QList<ui::TAction *> systemActions()
{
    core::TdmModule *dm = core::dmModule();
    return dm && dm->MainActions ? dm->MainActions->actions() : QList<ui::TAction *>();
}

bool nameIsOneOf(const QString &name, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        if (name == QLatin1String(n))
            return true;
    return false;
}

} // namespace

void SelectPropertyValue(const QString &PropertyName, QString &Value)
{
    if (PropertyName.trimmed().isEmpty())
        return;
    const QString values = core::GetFieldValueByKey(QStringLiteral("STANDARDPROPERTIES"), QStringLiteral("PROPERTYVALUES"),
                                                    PropertyName, QStringLiteral("PROPERTYNAME"), true);
    runPicker(
        QStringLiteral("Select a Property Value"), &TfrmqryLookup::tblPropValues_, QString(), QString(),
        [&](TfrmqryLookup &, db::MemTable &t) {
            t.fieldByName(QStringLiteral("PropertyValue")).displayLabel = QStringLiteral("Property Value");
            for (const QString &line : values.split(QLatin1Char('\n'))) {
                const QString value = QString(line).remove(QLatin1Char('\r'));
                if (!value.isEmpty())
                    addRow(t, {{"PropertyValue", value}});
            }
        },
        [&](db::MemTable &t) { Value = t.fieldByName(QStringLiteral("PropertyValue")).asString(); });
}

int SelectConditionType(const QString &ItemsText, bool LookupsOnly)
{
    if (ItemsText.trimmed().isEmpty())
        return -1;
    lookupState().ConditionLookupsOnly = LookupsOnly;
    int result = -1;
    runPicker(
        QStringLiteral("Select a Condition Type"), &TfrmqryLookup::tblConditions_, QStringLiteral("T,T,T,"), QString(),
        [&](TfrmqryLookup &form, db::MemTable &t) {
            t.fieldByName(QStringLiteral("ConditionType")).displayLabel = QStringLiteral("Description");
            t.fieldByName(QStringLiteral("TypeIndex")).displayLabel = QStringLiteral("Type");
            for (const QString &line : ItemsText.split(QLatin1Char('\n'))) {
                if (line.trimmed().isEmpty())
                    continue;
                const QStringList items = line.trimmed().split(QLatin1Char(';'));
                addRow(t,
                       {{"TypeIndex", items.value(0).trimmed().toInt()},
                        {"ConditionType", items.value(1)},
                        {"Category", items.value(2)}},
                       [&form](db::DataSet &row) { return form.tblConditions_FilterRecord(row); });
            }
        },
        [&](db::MemTable &t) { result = t.fieldByName(QStringLiteral("TypeIndex")).asInt(); });
    return result;
}

void SelectFieldName(const QString &TableName, QString &FieldName)
{
    FieldName.clear();
    runPicker(
        QStringLiteral("Select a Field Name"), &TfrmqryLookup::tblFieldNames_, QStringLiteral("F,T,"),
        QStringLiteral("RecID,Field Name,"),
        [&](TfrmqryLookup &, db::MemTable &t) {
            db::Query q(&core::companyDatabase(),
                        QStringLiteral("select RDB$FIELD_NAME from RDB$RELATION_FIELDS "
                                       "where RDB$RELATION_NAME=:TN order by RDB$FIELD_POSITION"),
                        core::companyReadTransaction());
            q.setParam(QStringLiteral("TN"), TableName.trimmed().toUpper());
            q.execute();
            while (q.next()) {
                const QString name = q.value(0).toString().trimmed();
                if (!IsSystemField(name))
                    addRow(t, {{"FieldName", name}});
            }
        },
        [&](db::MemTable &t) { FieldName = text(t, "FieldName"); });
}

void SelectSystemActionCaption(QString &Result)
{
    Result.clear();
    runPicker(
        QStringLiteral("Select a System Action"), &TfrmqryLookup::tblActions_, QStringLiteral("F,T,T,"),
        QStringLiteral("ID,Category,System Action,"),
        [&](TfrmqryLookup &, db::MemTable &t) {
            for (ui::TAction *a : systemActions()) {
                const QString name = a->name();
                if (nameIsOneOf(a->category(), {"Help", "System Configuration"}) || a->text() == QLatin1String("Reports")
                    || nameIsOneOf(name, {"acCustomScripts", "acSwitchUser", "acChangePassword", "acChangeCompany",
                                          "acFileExit"})
                    || name.contains(QLatin1String("acSM")) || name.contains(QLatin1String("acMM")))
                    continue;
                addRow(t, {{"Category", a->category()}, {"SystemAction", a->text()}});
            }
            addRow(t, {{"Category", QStringLiteral("Requirements")},
                       {"SystemAction", QStringLiteral("Replenishment Results - Close")}});
            addRow(t, {{"Category", QStringLiteral("Requirements")},
                       {"SystemAction", QStringLiteral("Create Required Orders - Close")}});
        },
        [&](db::MemTable &t) { Result = text(t, "Category") + QLatin1Char(';') + text(t, "SystemAction"); });
}

void SelectSystemAction(QString &Result)
{
    Result.clear();
    runPicker(
        QStringLiteral("Select a System Action"), &TfrmqryLookup::tblActions_, QStringLiteral("F,T,F,T,"),
        QStringLiteral("ID,Category,System Action,ActionDescription,"),
        [&](TfrmqryLookup &, db::MemTable &t) {
            for (ui::TAction *a : systemActions()) {
                const QString name = a->name();
                if (a->category() == QLatin1String("Help")
                    || nameIsOneOf(name, {"acMMCustom", "acSMCustomDataScreens", "acSMScripts", "acSMLinks",
                                          "acSMEditViews", "acSwitchUser", "acChangePassword", "acFileExit"})
                    || name.contains(QLatin1String("acBTN")) || name.contains(QLatin1String("acMM"))
                    || name.contains(QLatin1String("acSM")) || a->tag() == -10)
                    continue;
                QString description;
                GetMenuLevelCaption(name, a->text(), description);
                addRow(t, {{"Category", a->category()},
                           {"SystemAction", a->text()},
                           {"ActionDescription", description},
                           {"ActionType", QStringLiteral("Standard")}});
            }
            db::Query q(&core::companyDatabase(),
                        QStringLiteral("Select distinct OUTPUTNAME, OUTPUTGROUP, OUTPUTTYPE from OUTPUTMASTER"),
                        core::companyReadTransaction());
            q.execute();
            static const char *const kinds[] = {"Report", "Analysis", "Chart", "Pivot", "Inquiry", "Edit View"};
            while (q.next()) {
                const int kind = q.value(2).toInt();
                const QString type = kind >= 0 && kind < int(std::size(kinds)) && q.value(2).isValid()
                                         ? QString::fromLatin1(kinds[kind])
                                         : QStringLiteral("View");
                addRow(t, {{"Category", q.value(1).toString()},
                           {"SystemAction", q.value(0).toString()},
                           {"ActionDescription", q.value(0).toString()},
                           {"ActionType", type}});
            }
        },
        [&](db::MemTable &t) {
            Result = text(t, "Category") + QLatin1Char('|') + text(t, "SystemAction") + QLatin1Char('|')
                + text(t, "ActionType");
        });
}

void GetMenuLevelCaption(const QString &ActionName, const QString &Caption, QString &Result)
{
    Result = QString(Caption).remove(QLatin1Char('&'));
    const QString prefix = ActionName.left(4).toUpper();
    if (prefix == QLatin1String("ACMM"))
        Result += QStringLiteral(" (Main Menu Top Level)");
    else if (prefix == QLatin1String("ACSM"))
        Result += QStringLiteral(" (Sub Menu Top Level)");
}

} // namespace common
