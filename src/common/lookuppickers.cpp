/*
 * Shows modal pick lists filled in memory: script templates, property values, condition types,
 * field names, domains, multiple matches and system actions. Every Select function hands runPicker
 * one of the lookup dialog's tables, a routine that fills it, and a routine that takes the answer
 * from it before the dialog is destroyed. Rows go in through addRow, which numbers them and may
 * drop one. The lookup state is shared, so runPicker resets its common part on each run, while a
 * picker that needs more of it sets that before calling runPicker. Answers leave through reference
 * parameters or, for condition types, the return value; what cancelling does to them differs from
 * picker to picker.
 */
#include "common/lookuppickers.h"

#include "core/fieldlookups.h"
#include "common/currencydisplay.h"
#include "common/datasetops.h"
#include "common/frmqrylookup.h"
#include "common/screenprep.h"
#include "common/sqlbuilders.h"
#include "core/editrepository.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/scripthost.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <functional>

namespace common {

namespace {

using Table = db::MemTable *TfrmqryLookup::*;

// What a picker does besides the common pattern.
struct PickerHooks {
    // Once the columns are made, before the dialog shows.
    std::function<void(TfrmqryLookup &)> BeforeShow;
    // Once the dialog has closed, whatever the answer.
    std::function<void(db::MemTable &)> AfterClose;
};

// The pattern of every picker: the dialog over one of its tables, filled
// by Fill (a row is kept when Fill's Keep accepts it), and Read (when
// given) on the focused row when the user confirms a non-empty list.
bool runPicker(const QString &Title, Table Which, const QString &Flags, const QString &Captions,
               const std::function<void(TfrmqryLookup &, db::MemTable &)> &Fill,
               const std::function<void(db::MemTable &)> &Read, const PickerHooks &Hooks = {})
{
    // The state outlives a single dialog, so whatever an earlier lookup put here has to be cleared
    // or replaced; otherwise its table name, image setting or edit column would still be in force
    // for this list.
    LookupState &st = lookupState();
    st.LookupTableName.clear();
    st.LookupImagesPossible = false;
    // Flags and captions are comma-terminated lists matched by position, starting at the record
    // number: "F,T,T," goes with "RecID,Domain,Values,". A column added to a table needs its entry
    // at the same place in both. Some pickers pass no captions and set display labels in Fill
    // instead.
    st.LookupColumnFlags = Flags;
    st.LookupColumnCaptions = Captions;
    st.LookupEditColumn.clear();

    std::unique_ptr<TfrmqryLookup> form = CreateLookupDialog();
    form->DBView->setTag(-1);
    PrepareScreen(form.get());
    // The whole list is loaded before the dialog opens, so the status check boxes and the search
    // controls are taken away.
    form->chbxClosedStatus->hide();
    form->chbxInActiveStatus->hide();
    form->lblSearch->hide();
    form->GridSearch->hide();
    form->setWindowTitle(Title);

    // Which is a pointer to member that selects one table of this very form. The table lives no
    // longer than the form, so Read and AfterClose must copy out what the caller needs.
    db::MemTable *table = form.get()->*Which;
    table->open();
    // Filling comes before the table is bound to the grid and before the columns are set up, so
    // display labels assigned in Fill are already in place when SetupLookupColumns runs.
    Fill(*form, *table);
    // Appending leaves the cursor at the end; without this step the dialog would not start on the
    // first row.
    table->first();
    form->DBView->setDataSet(table);
    form->SetupLookupColumns(form->DBView);
    table->setKeyFields({QStringLiteral("RecID")});
    // This must follow SetupLookupColumns, because a hook may look up a grid column by its field
    // name and change it.
    if (Hooks.BeforeShow)
        Hooks.BeforeShow(*form);

    // Confirming an empty list counts as not confirmed, so Read can rely on there being a current
    // row and callers get false, just as after a cancel.
    const bool confirmed = form->exec() == QDialog::Accepted && !table->isEmpty();
    if (confirmed && Read)
        Read(*table);
    // This also runs after a cancel, and after Read when both are given. The form is still alive
    // here, so the hook can walk the table.
    if (Hooks.AfterClose)
        Hooks.AfterClose(*table);
    return confirmed;
}

// Appends one row with the next record number; Keep may refuse it.
void addRow(db::MemTable &table, const QList<std::pair<const char *, QVariant>> &values,
            const std::function<bool(db::DataSet &)> &Keep = {})
{
    // The count is taken before the append, so the first row gets 1. A refused row is cancelled
    // and its number used again: after rows 1 and 2, a refused third row leaves 3 for the next
    // one, and the numbers stay unique and without gaps.
    const int recId = table.recordCount() + 1;
    table.append();
    table.fieldByName(QStringLiteral("RecID")).setValue(recId);
    for (const auto &[field, value] : values)
        table.fieldByName(QString::fromLatin1(field)).setValue(value);
    // Keep is asked while the row is still being inserted but already has its values, so it can
    // judge by field contents; cancelling then leaves no trace of the row.
    if (Keep && !Keep(table))
        table.cancel();
    else
        table.post();
}

// Reads the current row, so the caller must have placed the cursor first.
QString text(db::DataSet &ds, const char *field)
{
    return ds.fieldByName(QString::fromLatin1(field)).asString();
}

// Without a main module or its action list the result is empty, and the action pickers then show
// just the rows they get from elsewhere.
const QList<ui::TAction *> systemActions()
{
    core::TdmModule *dm = core::dmModule();
    return dm && dm->MainActions ? dm->MainActions->actions() : QList<ui::TAction *>();
}

// The comparison is exact, including case.
bool nameIsOneOf(const QString &name, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        if (name == QLatin1String(n))
            return true;
    return false;
}

// The non-empty lines of a text, without their line ends.
QStringList lines(const QString &Text)
{
    QStringList out;
    for (const QString &line : Text.split(QLatin1Char('\n'))) {
        // Carriage returns go before the test for emptiness, so "A\r\n\r\nB" gives "A" and "B". A
        // line holding only spaces is kept, since nothing is trimmed here.
        const QString value = QString(line).remove(QLatin1Char('\r'));
        if (!value.isEmpty())
            out << value;
    }
    return out;
}

// A key as the multiple-matches table holds it: the record's SYSUNIQUEID,
// written without an exponent.
QString keyText(const QVariant &key)
{
    // A key that is not a number comes out as "0".
    return QString::number(key.toLongLong());
}

// The rows of one "TABLE=identifier" candidate.
void addMatchRows(db::MemTable &t, const QString &Candidate)
{
    // The first equals sign divides table from identifier; a line without one adds no row.
    const int eq = int(Candidate.indexOf(QLatin1Char('=')));
    if (eq < 0)
        return;
    // Upper case serves the comparisons below only. The TableName column keeps the candidate's own
    // spelling, and that is what the caller gets back.
    const QString table = Candidate.left(eq).trimmed().toUpper();
    const QString identifier = Candidate.mid(eq + 1).trimmed();
    // The identifier may carry further parts after a bar. From "INVENTORY=123|5" the key is "123",
    // used for the query and SYSUNIQUEID, while the identifier "123|5" goes whole into BarcodeID.
    const QString key = identifier.section(QLatin1Char('|'), 0, 0).trimmed();
    db::Database &d = core::companyDatabase();
    // Three tables are known; a candidate naming another one adds nothing to the list.
    if (table == QLatin1String("ITEMMASTER")) {
        db::Query q(&d,
                    QStringLiteral("select SYSUNIQUEID,ITEMCODE,ITEMDESCRIPTION,ITEMUNIT,DEFAULTISSUEWHOUSE,"
                                   "DEFAULTISSUELOCATION from RETURN_POSITEMS(:ITEMSYSUNIQUEID)"),
                    core::companyReadTransaction());
        q.setParam(QStringLiteral("ITEMSYSUNIQUEID"), key.toLongLong());
        q.execute();
        // One candidate can give several rows here, since each row the procedure returns is added.
        // The keys therefore come from the returned row and not from the candidate, unlike in the
        // two branches below.
        while (q.next())
            addRow(t, {{"CodeType", QStringLiteral("Item Code")},
                       {"LineCode", q.value(1)},
                       {"LineDescription", q.value(2)},
                       {"LineUnit", q.value(3)},
                       {"WarehouseCode", q.value(4)},
                       {"LocationCode", q.value(5)},
                       {"QtyString", QString()},
                       {"BarcodeID", keyText(q.value(0))},
                       {"SYSUNIQUEID", q.value(0).toLongLong()},
                       {"TableName", Candidate.left(eq).trimmed()}});
    } else if (table == QLatin1String("INVENTORY")) {
        db::Query q(&d,
                    QStringLiteral("select ITEMCODE,INVENTORYUNIT,WAREHOUSECODE,LOCATIONCODE,INVENTORYQTY,SERIALNO,"
                                   "EXPIRYDATE,BATCHNO,REVISIONNO,ITEMGRADE,ITEMCOLOUR,ITEMSIZE from INVENTORY "
                                   "where SYSUNIQUEID=:SYSUNIQUEID"),
                    core::companyReadTransaction());
        q.setParam(QStringLiteral("SYSUNIQUEID"), key.toLongLong());
        q.execute();
        // A record that no longer exists drops out of the list without a message.
        if (!q.next())
            return;
        const QString item = q.value(0).toString();
        // The quantity is rounded to three decimals and then written in the default locale without
        // padding zeros: 12.34567 shows as 12.346 and 2.500 as 2.5 where the point is the decimal
        // sign.
        const double qty = RoundToDecimals(3, q.value(4).toDouble());
        addRow(t, {{"CodeType", QStringLiteral("Item Code")},
                   {"LineCode", item},
                   {"LineDescription", core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMDESCRIPTION"),
                                                                item, QStringLiteral("ITEMCODE"))},
                   {"LineUnit", q.value(1)},
                   {"WarehouseCode", q.value(2)},
                   {"LocationCode", q.value(3)},
                   {"QtyString", QLocale().toString(qty, 'f', QLocale::FloatingPointShortest)},
                   {"SerialNo", q.value(5)},
                   {"ExpiryDate", q.value(6)},
                   {"BatchNo", q.value(7)},
                   {"RevisionNo", q.value(8)},
                   {"ItemGrade", q.value(9)},
                   {"ItemColour", q.value(10)},
                   {"ItemSize", q.value(11)},
                   {"BarcodeID", identifier},
                   {"SYSUNIQUEID", key.toLongLong()},
                   {"TableName", Candidate.left(eq).trimmed()}});
    } else if (table == QLatin1String("DESCRIPTORMASTER")) {
        db::Query q(&d,
                    QStringLiteral("select DESCRIPTORCODE,DESCRIPTORDESCRIPTION,DESCRIPTORUNIT from DESCRIPTORMASTER "
                                   "where SYSUNIQUEID=:SYSUNIQUEID"),
                    core::companyReadTransaction());
        q.setParam(QStringLiteral("SYSUNIQUEID"), key.toLongLong());
        q.execute();
        // As for inventory, a key without a record adds no row.
        if (!q.next())
            return;
        addRow(t, {{"CodeType", QStringLiteral("Descriptor Code")},
                   {"LineCode", q.value(0)},
                   {"LineDescription", q.value(1)},
                   {"LineUnit", q.value(2)},
                   {"QtyString", QString()},
                   {"BarcodeID", identifier},
                   {"SYSUNIQUEID", key.toLongLong()},
                   {"TableName", Candidate.left(eq).trimmed()}});
    }
}

// One template of a templates text: "name=style;category;link;
// description;template version;required scripts".
struct ScriptTemplate {
    // These seven come from the templates text, in the order name, style, category, link,
    // description, template version, required scripts; parseTemplates fills them by position, so
    // the order of declaration matters.
    QString Name, Style, Category, Link, Description, TemplateVersion, RequiredScripts;
    // Not part of the text: parseTemplates leaves it empty and the pickers fill it through
    // storedVersion before showing the row.
    QString CurrentVersion;
};

QList<ScriptTemplate> parseTemplates(const QString &TemplatesText)
{
    QList<ScriptTemplate> templates;
    for (const QString &line : lines(TemplatesText)) {
        // Only the first equals sign separates the name, so later items may contain one. Lines
        // without it are skipped.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString items = line.mid(eq + 1);
        // An item missing at the end reads as empty: "Foo=Order;Sales;lnk;Text;1.2" gives template
        // version "1.2" and no required scripts.
        const auto item = [&](int i) { return items.section(QLatin1Char(';'), i, i); };
        // The description is cut to 100 characters. The name is taken untrimmed, which matters
        // where names are compared exactly.
        templates.append({line.left(eq), item(0), item(1), item(2), item(3).left(100), item(4), item(5), QString()});
    }
    return templates;
}

// The version in use of the stored script of that name, from the script
// subsystem; false when it could not say (it has told the user why).
bool storedVersion(const QString &ScriptName, QString &Version)
{
    // Both template pickers give up as a whole when this is false, so one failed version check
    // prevents the dialog from opening.
    return core::scriptHost().GetCustomScriptVersion(ScriptName, Version);
}

// One row; Select only where the table has that column.
void addTemplateRow(db::MemTable &t, const ScriptTemplate &tpl, const QVariant &select)
{
    QList<std::pair<const char *, QVariant>> values = {
        {"Style", tpl.Style},         {"Category", tpl.Category},
        {"Name", tpl.Name},           {"Description", tpl.Description},
        {"Link", tpl.Link},           {"CurrentVersion", tpl.CurrentVersion},
        {"TemplateVersion", tpl.TemplateVersion}, {"RequiredScripts", tpl.RequiredScripts}};
    // An invalid variant means the table has no Select column. False is a valid variant, so an
    // unticked row still gets its value written.
    if (select.isValid())
        values.append({"Select", select});
    addRow(t, values);
}

// The template tables' rows, under the labels the versions have.
void fillTemplateRows(db::MemTable &t, const QList<std::pair<ScriptTemplate, QVariant>> &rows)
{
    // The template pickers pass no captions, so the labels are set on the fields, ahead of the
    // column setup in runPicker.
    t.fieldByName(QStringLiteral("CurrentVersion")).displayLabel = QStringLiteral("Current Version");
    t.fieldByName(QStringLiteral("TemplateVersion")).displayLabel = QStringLiteral("Template Version");
    for (const auto &[tpl, select] : rows)
        addTemplateRow(t, tpl, select);
}

// The styles a script may have, and the four whose scripts only a template
// of the very same style suits.
const QStringList &scriptStyles()
{
    // Built once and shared. IsTemplateStyleOffered offers no templates for a script style that is
    // not listed here.
    static const QStringList styles = {
        QStringLiteral("System Action"), QStringLiteral("Standard"),           QStringLiteral("Related"),
        QStringLiteral("Screen Data"),   QStringLiteral("Order"),              QStringLiteral("Accounting Link"),
        QStringLiteral("Custom Data Screen"), QStringLiteral("API"),           QStringLiteral("Edit View"),
        QStringLiteral("Web Service")};
    return styles;
}
const QStringList &ownTemplateStyles()
{
    // Each entry must be spelled exactly as in scriptStyles, because the style found there is
    // looked up here with an exact comparison.
    static const QStringList styles = {QStringLiteral("Screen Data"), QStringLiteral("Custom Data Screen"),
                                       QStringLiteral("Edit View"), QStringLiteral("Web Service")};
    return styles;
}

} // namespace

// The script's style is first brought to its listed spelling, ignoring case and outer spaces, and
// then decides the rule. " order " takes templates of style "Standard" or "Related" but not "Web
// Service"; "edit view" takes "Edit View" alone; an unknown style takes none.
bool IsTemplateStyleOffered(const QString &Style, const QString &TemplateStyle)
{
    const auto at = std::find_if(scriptStyles().cbegin(), scriptStyles().cend(), [&](const QString &style) {
        return style.compare(Style.trimmed(), Qt::CaseInsensitive) == 0;
    });
    if (at == scriptStyles().cend())
        return false;
    const QString &style = *at;
    if (ownTemplateStyles().contains(style))
        return TemplateStyle == style;
    // The general styles share their templates with one another; only templates of the four
    // special styles are kept from them.
    return !ownTemplateStyles().contains(TemplateStyle);
}

// A blank name sets no restriction; otherwise the template's name must be identical, including
// case and spaces.
bool IsTemplateNameOffered(const QString &Name, const QString &TemplateName)
{
    return Name.trimmed().isEmpty() || TemplateName == Name;
}

// Name works both ways: on entry it narrows the templates offered, afterwards it holds the name of
// the focused one. The outputs are set even when the user cancels, so a caller must go by the
// return value before using them. A blank templates text or a failed version check leaves them as
// they were.
bool SelectScriptTemplate(const QString &ScriptName, const QString &Style, const QString &TemplatesText, QString &Name,
                          QString &Link, QString &Category, QString &Description, QString &TemplateVersion,
                          QString &CurrentVersion, QString &RequiredScripts)
{
    if (TemplatesText.trimmed().isEmpty())
        return false;
    QList<std::pair<ScriptTemplate, QVariant>> offered;
    for (ScriptTemplate &tpl : parseTemplates(TemplatesText)) {
        if (!IsTemplateStyleOffered(Style, tpl.Style) || !IsTemplateNameOffered(Name, tpl.Name))
            continue;
        // With both names given, the version asked for is that of the caller's own script:
        // template "Foo" for script "MyFoo" shows the version of "MyFoo". Otherwise each template
        // is looked up under its own name.
        const bool named = !Name.trimmed().isEmpty() && !ScriptName.trimmed().isEmpty();
        if (!storedVersion(named ? ScriptName : tpl.Name, tpl.CurrentVersion))
            return false;
        // The invalid variant tells addTemplateRow that this picker's table has no Select column.
        offered.append({tpl, QVariant()});
    }
    // Without a table, or with an empty one, the seven outputs become empty together, so no value
    // from the caller survives beside new ones.
    const auto setOutputs = [&](db::MemTable *t) {
        const auto value = [t](const char *field) { return t && !t->isEmpty() ? text(*t, field) : QString(); };
        Name = value("Name");
        Link = value("Link");
        Category = value("Category");
        Description = value("Description");
        TemplateVersion = value("TemplateVersion");
        CurrentVersion = value("CurrentVersion");
        RequiredScripts = value("RequiredScripts");
    };
    if (offered.isEmpty()) {
        core::ShowMessageDialog(QStringLiteral("No script template is currently available for this script style"),
                                core::MsgKind::Information, ui::BtnOK);
        setOutputs(nullptr);
        return false;
    }
    // The answer is taken in AfterClose instead of Read, which is why the outputs change on a
    // cancel too. Capturing locals by reference is fine because runPicker returns only after the
    // dialog has closed.
    return runPicker(
        QStringLiteral("Select a Script Template"), &TfrmqryLookup::tblScriptTemplates_,
        QStringLiteral("F,F,T,T,T,F,T,T,F,"), QString(),
        [&](TfrmqryLookup &, db::MemTable &t) { fillTemplateRows(t, offered); },
        {}, {.AfterClose = [&](db::MemTable &t) { setOutputs(&t); }});
}

// Selected receives the ticked rows whatever button closed the dialog, so the return value alone
// tells whether the user confirmed. It stays unchanged when the text is blank or a version check
// fails, and is emptied when no required template is found.
bool SelectRequiredTemplates(const QString &TemplatesText, const QString &RequiredNames, QString &Selected)
{
    if (TemplatesText.trimmed().isEmpty())
        return false;
    // Blank entries are dropped: "A, B,," asks for "A" and "B".
    QStringList required;
    for (const QString &name : RequiredNames.split(QLatin1Char(',')))
        if (!name.trimmed().isEmpty())
            required << name.trimmed();
    QList<std::pair<ScriptTemplate, QVariant>> rows;
    for (ScriptTemplate &tpl : parseTemplates(TemplatesText)) {
        // Names are matched here without regard to case or outer spaces, more loosely than in
        // IsTemplateNameOffered.
        if (!required.contains(tpl.Name.trimmed(), Qt::CaseInsensitive))
            continue;
        // The comparison's result becomes the initial tick: a stored version 1.2 against template
        // version 1.3 starts ticked, an equal one does not. The versions are compared only once
        // the stored one could be read.
        bool lower = false;
        if (!storedVersion(tpl.Name, tpl.CurrentVersion)
            || !core::scriptHost().IsVersionLower(tpl.CurrentVersion, tpl.TemplateVersion, lower))
            return false;
        rows.append({tpl, lower});
    }
    if (rows.isEmpty()) {
        core::ShowMessageDialog(QStringLiteral("No required scripts were defined"), core::MsgKind::Information,
                                ui::BtnOK);
        Selected.clear();
        return false;
    }
    PickerHooks hooks;
    // The user ticks the templates to install in the grid itself.
    hooks.BeforeShow = [](TfrmqryLookup &form) {
        // Single cells rather than whole rows are selected, so that the check box cell itself can
        // be entered and edited.
        form.DBView->setSelectionBehavior(QAbstractItemView::SelectItems);
        form.DBView->setEditTriggers(QAbstractItemView::AllEditTriggers);
        // The lookup by name can find no column, in which case the grid is left as it is.
        if (ui::TGridColumn *select = form.DBView->columnByFieldName(QStringLiteral("Select"))) {
            select->readOnly = false;
            select->properties.kind = ui::EditorKind::CheckBox;
        }
        form.DBView->columnsChanged();
    };
    hooks.AfterClose = [&](db::MemTable &t) {
        // The last tick may still be an unposted edit of the current row; it is posted before the
        // loop moves through the table and reads the ticks.
        PostDataSetWithRetry(t);
        Selected.clear();
        for (t.first(); !t.eof(); t.next()) {
            if (!t.fieldByName(QStringLiteral("Select")).asBool())
                continue;
            // The items are ordered differently from the templates text: description comes before
            // link, and the stored version takes the last place instead of the required scripts. A
            // line reads "Foo=Order;Sales;Text;lnk;1.3;1.2" and ends in CR LF, so parseTemplates
            // would not read it back correctly.
            Selected += text(t, "Name") + QLatin1Char('=') + text(t, "Style") + QLatin1Char(';') + text(t, "Category")
                + QLatin1Char(';') + text(t, "Description") + QLatin1Char(';') + text(t, "Link") + QLatin1Char(';')
                + text(t, "TemplateVersion") + QLatin1Char(';') + text(t, "CurrentVersion") + QStringLiteral("\r\n");
        }
    };
    return runPicker(
        QStringLiteral("Select Required Templates"), &TfrmqryLookup::tblScriptTemplateSelect_,
        QStringLiteral("F,T,F,F,T,T,F,T,T,F,"), QString(),
        [&](TfrmqryLookup &, db::MemTable &t) { fillTemplateRows(t, rows); },
        {}, hooks);
}

// Value changes only when a row is confirmed; a blank property name or a cancel keeps what the
// caller had.
void SelectPropertyValue(const QString &PropertyName, QString &Value)
{
    if (PropertyName.trimmed().isEmpty())
        return;
    // The stored text holds one value per line. If it is empty the dialog still opens, with
    // nothing to confirm.
    const QString values = core::GetFieldValueByKey(QStringLiteral("STANDARDPROPERTIES"), QStringLiteral("PROPERTYVALUES"),
                                                    PropertyName, QStringLiteral("PROPERTYNAME"), true);
    runPicker(
        QStringLiteral("Select a Property Value"), &TfrmqryLookup::tblPropValues_, QString(), QString(),
        [&](TfrmqryLookup &, db::MemTable &t) {
            t.fieldByName(QStringLiteral("PropertyValue")).displayLabel = QStringLiteral("Property Value");
            for (const QString &value : lines(values))
                addRow(t, {{"PropertyValue", value}});
        },
        [&](db::MemTable &t) { Value = t.fieldByName(QStringLiteral("PropertyValue")).asString(); });
}

// Gives the index of the chosen type, or -1 for a blank text, a cancel or an empty list.
int SelectConditionType(const QString &ItemsText, bool LookupsOnly)
{
    if (ItemsText.trimmed().isEmpty())
        return -1;
    // Has to be set before runPicker, because the rows already pass through the form's filter
    // while the list is being filled.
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
                // A line reads "index;description;category", as in "3;Equals;General". Trimming
                // also removes a carriage return; missing items are empty, and an index that is
                // not a number becomes 0.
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

// The name is emptied first, so after a cancel the caller has an empty string and not its former
// value.
void SelectFieldName(const QString &TableName, QString &FieldName)
{
    FieldName.clear();
    runPicker(
        QStringLiteral("Select a Field Name"), &TfrmqryLookup::tblFieldNames_, QStringLiteral("F,T,"),
        QStringLiteral("RecID,Field Name,"),
        [&](TfrmqryLookup &, db::MemTable &t) {
            // Firebird's own catalogue supplies the names, in the order of the fields in the
            // table.
            db::Query q(&core::companyDatabase(),
                        QStringLiteral("select RDB$FIELD_NAME from RDB$RELATION_FIELDS "
                                       "where RDB$RELATION_NAME=:TN order by RDB$FIELD_POSITION"),
                        core::companyReadTransaction());
            // Firebird stores unquoted names in upper case, so a table name typed in lower case
            // would find nothing without this conversion.
            q.setParam(QStringLiteral("TN"), TableName.trimmed().toUpper());
            q.execute();
            while (q.next()) {
                // Catalogue names can come back padded with blanks, which would otherwise end up
                // in the result and upset the system field test.
                const QString name = q.value(0).toString().trimmed();
                if (!IsSystemField(name))
                    addRow(t, {{"FieldName", name}});
            }
        },
        [&](db::MemTable &t) { FieldName = text(t, "FieldName"); });
}

void SelectDatabaseDomain(QString &DomainName)
{
    DomainName.clear();
    runPicker(
        QStringLiteral("Select a Database Domain"), &TfrmqryLookup::tblDomains_, QStringLiteral("F,T,T,"),
        QStringLiteral("RecID,Domain,Values,"),
        [&](TfrmqryLookup &, db::MemTable &t) {
            core::TdmModule *dm = core::dmModule();
            // Without a repository the list stays empty, the dialog still opens, and DomainName
            // remains empty.
            if (!dm || !dm->Repository)
                return;
            // The repository holds other combo editors as well; the tag picks out those that stand
            // for domains. Their items are joined only for display, the answer being the name
            // alone.
            for (const core::RepositoryComboEditor &e : dm->Repository->comboEditors())
                if (e.tag == core::EditRepository::DomainTag)
                    addRow(t, {{"DomainName", e.name}, {"DomainValues", e.items.join(QStringLiteral(", "))}});
        },
        [&](db::MemTable &t) { DomainName = text(t, "DomainName"); });
}

// As in SelectPropertyValue, Value is kept on a cancel, and also when either name is blank. The
// same table is used under another label.
void SelectAdditionalFieldValue(const QString &ModuleName, const QString &FieldName, QString &Value)
{
    if (ModuleName.trimmed().isEmpty() || FieldName.trimmed().isEmpty())
        return;
    const QString values = core::GetFieldVariantByTwoKeys(QStringLiteral("ADDITIONALFIELDS"), QStringLiteral("ADDFIELDVALUES"),
                                                          QStringLiteral("MODULENAME"), QStringLiteral("FIELDASSIGNEDTO"),
                                                          ModuleName, FieldName)
                               .toString();
    runPicker(
        QStringLiteral("Select a Value"), &TfrmqryLookup::tblPropValues_, QString(), QString(),
        [&](TfrmqryLookup &, db::MemTable &t) {
            t.fieldByName(QStringLiteral("PropertyValue")).displayLabel = QStringLiteral("Field Value");
            // The cut to 100 characters affects the answer too, as the value is read back from the
            // row: a stored line of 120 characters returns its first 100.
            for (const QString &line : lines(values))
                addRow(t, {{"PropertyValue", line.left(100)}});
        },
        [&](db::MemTable &t) { Value = text(t, "PropertyValue"); });
}

// Result is emptied first and stays empty on a cancel or when no candidate led to a row. Code
// appears only in the window title.
void SelectFromMultipleMatches(const QString &Candidates, const QString &Code, bool ReturnBarcodeID, QString &Result)
{
    Result.clear();
    LookupState &st = lookupState();
    // The tracking columns shown are those the candidates' items use.
    st.MultiMatchTrackingFields = QStringList();
    // The list is optional state: present, even if empty, during this picker and absent
    // afterwards. Resetting it in a destructor covers every way out, including an exception, so
    // later lookups do not find it set.
    struct Release {
        LookupState &st;
        ~Release() { st.MultiMatchTrackingFields.reset(); }
    } release{st};
    runPicker(
        QStringLiteral("Multiple records for ") + Code + QStringLiteral(" were found"), &TfrmqryLookup::tblMultiCodes_,
        QStringLiteral("F,T,T,T,T,T,T,T,T,T,T,T,T,T,T,F,F,"),
        QStringLiteral("RecID,Code Type,Code,Description,Unit,Qty,Warehouse,Location,Serial No,Expiry Date,Batch No,"
                       "Revision No,Grade,Colour,Size,Tablename,SYSID,"),
        [&](TfrmqryLookup &, db::MemTable &t) {
            for (const QString &line : lines(Candidates))
                addMatchRows(t, line);
        },
        [&](db::MemTable &t) {
            // For the candidate "INVENTORY=123|5" the answer is "INVENTORY=123|5" with
            // ReturnBarcodeID and "INVENTORY=123" without it.
            Result = text(t, "TableName") + QLatin1Char('=')
                + (ReturnBarcodeID ? text(t, "BarcodeID") : text(t, "SYSUNIQUEID"));
        });
}

// The answer is "category;caption", or empty after a cancel. It carries the caption and not the
// action's name, so it changes whenever a caption does.
void SelectSystemActionCaption(QString &Result)
{
    Result.clear();
    runPicker(
        QStringLiteral("Select a System Action"), &TfrmqryLookup::tblActions_, QStringLiteral("F,T,T,"),
        QStringLiteral("ID,Category,System Action,"),
        [&](TfrmqryLookup &, db::MemTable &t) {
            for (ui::TAction *a : systemActions()) {
                const QString name = a->name();
                // Categories, the Reports caption and the five listed names must match exactly,
                // while "acSM" and "acMM" exclude an action wherever they occur in its name, in
                // that case.
                if (nameIsOneOf(a->category(), {"Help", "System Configuration"}) || a->text() == QLatin1String("Reports")
                    || nameIsOneOf(name, {"acCustomScripts", "acSwitchUser", "acChangePassword", "acChangeCompany",
                                          "acFileExit"})
                    || name.contains(QLatin1String("acSM")) || name.contains(QLatin1String("acMM")))
                    continue;
                addRow(t, {{"Category", a->category()}, {"SystemAction", a->text()}});
            }
            // This row and the next are added by hand, not taken from the action list, so they are
            // offered even when that list is empty.
            addRow(t, {{"Category", QStringLiteral("Requirements")},
                       {"SystemAction", QStringLiteral("Replenishment Results - Close")}});
            addRow(t, {{"Category", QStringLiteral("Requirements")},
                       {"SystemAction", QStringLiteral("Create Required Orders - Close")}});
        },
        [&](db::MemTable &t) { Result = text(t, "Category") + QLatin1Char(';') + text(t, "SystemAction"); });
}

// Lists actions and stored outputs together and answers "category|action|type"; the type
// "Standard" marks an action, other types an output. Empty after a cancel.
void SelectSystemAction(QString &Result)
{
    Result.clear();
    runPicker(
        QStringLiteral("Select a System Action"), &TfrmqryLookup::tblActions_, QStringLiteral("F,T,F,T,"),
        QStringLiteral("ID,Category,System Action,ActionDescription,"),
        [&](TfrmqryLookup &, db::MemTable &t) {
            for (ui::TAction *a : systemActions()) {
                const QString name = a->name();
                // The exclusions differ from those of SelectSystemActionCaption: here, for
                // instance, the category System Configuration is not excluded as such, but names
                // containing "acBTN" are. A change to one list does not carry over to the other.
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
            // Distinct keeps an output that is stored several times with the same name, group and
            // type from being listed repeatedly.
            db::Query q(&core::companyDatabase(),
                        QStringLiteral("Select distinct OUTPUTNAME, OUTPUTGROUP, OUTPUTTYPE from OUTPUTMASTER"),
                        core::companyReadTransaction());
            q.execute();
            // The position is the OUTPUTTYPE value, so the order must not change: 0 is "Report", 2
            // is "Chart", 5 is "Edit View".
            static const char *const kinds[] = {"Report", "Analysis", "Chart", "Pivot", "Inquiry", "Edit View"};
            while (q.next()) {
                const int kind = q.value(2).toInt();
                // A number outside the table, such as 6 or -1, becomes "View". The validity test
                // is needed because an invalid value converts to 0 and would pass for a "Report".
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

// Removes the accelerator marks and adds the menu level according to the first four letters of the
// name, in any case: "acSMOrders" with "&Orders" gives "Orders (Sub Menu Top Level)". Other names
// give the bare caption.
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
