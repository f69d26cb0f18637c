// What a script reads of the screen that called it, the value store, the companies.
#include "scriptfunctions.h"

#include "scripting/host/dmscripter.h"
#include "scripting/host/hostcontext.h"

#include "common/datasetlocate.h"
#include "common/datasetops.h"
#include "common/desktop/desktoptiles.h"
#include "common/screenutils.h"
#include "core/companychoice.h"
#include "core/dberrorhandler.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/moduleservices.h"
#include "core/runstate.h"
#include "core/schemaqueries.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/script/interpreter.h"

#include <QRegularExpression>
#include <QWidget>

#include <functional>

namespace scripting {

namespace {

// askWhileTesting compares this with the active form's object name exactly, letter case included,
// so the two must change together.
const QString kScriptEditorForm = QStringLiteral("frmCustomScripts");
const QString kInquiryOnly = QStringLiteral("InquiryRefreshData can only refresh an inquiry screen");

// Either the class or the object name is enough. Null gives false, so callingScreen tests for a
// missing form separately.
bool isMainWindow(const QWidget *w)
{
    return w && (w->inherits("core::TfrmMain") || w->objectName() == QLatin1String("frmMain"));
}

bool isInquiry(const QWidget *Screen)
{
    // A part of the name is enough, so a screen named "frmInquiry7" counts as an inquiry too; the
    // letter case must match.
    return Screen && Screen->objectName().contains(QLatin1String("frmInquiry"));
}

// The screen that started the script. When none was recorded the screen in
// front now counts as the caller from here on; the main window is none.
QWidget *callingScreen()
{
    core::RunState &r = core::run();
    // A recorded screen wins even when another form is in front now.
    if (QWidget *recorded = r.LastActiveScreen.data())
        return recorded;
    QWidget *active = core::activeForm();
    if (!active || isMainWindow(active))
        return nullptr;
    // The record lives in the shared run state, so screenSource and every later call here find the
    // same screen until it is replaced.
    r.LastActiveScreen = active;
    return active;
}

// While a script is tried out in the script editor there is no caller: the
// one trying it types the answer the function would give.
bool askWhileTesting(const QString &Title, const QString &FunctionName, QString &Answer)
{
    QWidget *active = core::activeForm();
    if (!active || active->objectName() != kScriptEditorForm)
        return false;
    // Whatever the caller's string held is dropped, so the box opens blank.
    Answer.clear();
    common::InputQueryBox(Title,
                          QStringLiteral("The \"") + FunctionName
                              + QStringLiteral("\" function cannot return a result when testing, please enter "
                                               "a result below"),
                          Answer);
    // True means only that the question was put: the caller must return Answer as it stands and
    // not go on to read a screen.
    return true;
}

// A name that goes into a statement as a column: a plain identifier that
// the table has. Anything else never reaches the database.
bool isColumnOf(const QString &Table, const QString &Column)
{
    // A column name cannot be bound as a parameter, so its form is checked before the table is
    // asked. "UNIT_PRICE" passes, while "2ND" and "QTY+1" fail at the pattern and FieldExists is
    // not called for them.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    return plain.match(Column).hasMatch() && core::FieldExists(Table, Column);
}

// Reads one column of a stored row by its key. An unknown column gives blank, which a script
// cannot tell from a column that is empty.
QString storedValue(const QString &Table, const QString &Field, const QString &Key, const QString &KeyField)
{
    if (!isColumnOf(Table, Field))
        return QString();
    return core::GetFieldValueByKey(Table, Field, Key, KeyField, false);
}

// A dataset of the screen by its component name, in any letter case.
db::DataSet *screenDataSet(QWidget *Screen, const QString &Name)
{
    if (!Screen)
        return nullptr;
    // The exact name goes first, so where two datasets differ only in letter case the one spelled
    // as asked is taken. Both searches go through nested children as well, not just the screen's
    // direct ones.
    if (auto *exact = Screen->findChild<db::DataSet *>(Name))
        return exact;
    for (db::DataSet *d : Screen->findChildren<db::DataSet *>())
        if (d->objectName().compare(Name, Qt::CaseInsensitive) == 0)
            return d;
    return nullptr;
}

// Reads from the row the dataset stands on. A missing dataset, a closed or empty one and an
// unknown field all give blank, so callers can pass the result of screenDataSet straight in
// without a test.
QString fieldText(db::DataSet *DataSet, const QString &FieldName)
{
    if (!DataSet || !DataSet->isActive() || DataSet->isEmpty())
        return QString();
    db::Field *field = DataSet->findField(FieldName);
    return field ? field->asString() : QString();
}

// Asks the data module for a value by name; without a data module the answer is blank, and the
// lookups built on it then run with a blank key.
QString jobCalendarValue(const QString &Name)
{
    core::TdmModule *dm = core::dmModule();
    return dm ? dm->FGetValueForScript(Name) : QString();
}

// The job calendar's current order and task: a field of each.
QString calendarOrderValue(const QString &FieldName)
{
    // The calendar supplies only the order number; the field itself comes from the stored
    // JOBHEADER row and not from a dataset on the screen.
    return storedValue(QStringLiteral("JOBHEADER"), FieldName, jobCalendarValue(QStringLiteral("ORDERNUMBER")),
                       QStringLiteral("ORDERNUMBER"));
}

QString calendarTaskValue(const QString &FieldName)
{
    // The read by two keys does not pass through storedValue, so the column has to be checked here
    // before it is used.
    if (!isColumnOf(QStringLiteral("JOBTASKS"), FieldName))
        return QString();
    return core::GetFieldVariantByTwoKeys(QStringLiteral("JOBTASKS"), FieldName, QStringLiteral("ORDERNUMBER"),
                                          QStringLiteral("TASKNAME"), jobCalendarValue(QStringLiteral("ORDERNUMBER")),
                                          jobCalendarValue(QStringLiteral("TASKNAME")))
        .toString();
}

QString GetCallingScreenValue(const QString &FieldName, const QString &GetDataFrom)
{
    QWidget *screen = callingScreen();
    if (!screen)
        return QString();
    const QString name = screen->objectName();
    const QString from = GetDataFrom.toUpper();
    const bool calendar = name == QLatin1String("frmJobCalendar");
    if (from == QLatin1String("HEADER")) {
        if (isInquiry(screen))
            return fieldText(screenDataSet(screen, QStringLiteral("MasterClone")), FieldName);
        if (calendar)
            return calendarOrderValue(FieldName);
        if (name == QLatin1String("frmAssignmentBoard")) {
            QString value;
            // The board is reached by method name, so this code needs no knowledge of its class.
            // The direct connection runs the method at once, which is what lets its result come
            // back in value; if the call cannot be made, value stays blank.
            QMetaObject::invokeMethod(screen, "GetHeaderValueForScript", Qt::DirectConnection,
                                      Q_RETURN_ARG(QString, value), Q_ARG(QString, FieldName));
            return value;
        }
        if (name == QLatin1String("frmActivityCentre"))
            return fieldText(screenDataSet(screen, QStringLiteral("qryActivityList_")), FieldName);
        db::DataSet *entry = screenDataSet(screen, QStringLiteral("qryMasterEntry_"));
        // The bill of materials screen has two entry datasets. The job one is read when the first
        // is missing or not open; an open but empty first one still counts and gives blank.
        if (name == QLatin1String("frmSalesBOM") && (!entry || !entry->isActive()))
            entry = screenDataSet(screen, QStringLiteral("qryMasterEntryJob_"));
        return fieldText(entry, FieldName);
    }
    if (from == QLatin1String("LINE")) {
        if (calendar)
            return calendarTaskValue(FieldName);
        if (name == QLatin1String("frmInvoiceSchedule"))
            return fieldText(screenDataSet(screen, QStringLiteral("qryInvoicesSchedule")), FieldName);
        return fieldText(screenDataSet(screen, QStringLiteral("qryDetailLines_")), FieldName);
    }
    if (from == QLatin1String("RESOURCE")) {
        // Resources exist only on the job calendar; elsewhere the answer is blank, and no dataset
        // called "RESOURCE" is looked for.
        if (!calendar)
            return QString();
        return storedValue(QStringLiteral("JOBTASKRESOURCES"), FieldName, jobCalendarValue(QStringLiteral("SYSUNIQUEID")),
                           QStringLiteral("SYSUNIQUEID"));
    }
    static const QRegularExpression inquiryLine(QStringLiteral("^LINE ([1-9]|1[0-2])$"));
    if (const QRegularExpressionMatch m = inquiryLine.match(from); m.hasMatch()) {
        if (!isInquiry(screen))
            return QString();
        return fieldText(screenDataSet(screen, QStringLiteral("DC_") + m.captured(1)), FieldName);
    }
    // The name is passed as the script wrote it, since screenDataSet itself copes with a different
    // letter case.
    return fieldText(screenDataSet(screen, GetDataFrom), FieldName);
}

// The parameters of the statement about to run, by the names a script
// knows them by: a field's name for what is written, "OLD_" and the name
// for what the row held, and any name the statement gives itself. A
// screen's own write statements number their parameters (F<i> the value
// written to the dataset's i-th field, O<i> the value it was read with).
QVariantMap pendingParameters(db::Query &Statement)
{
    // Keys are upper case throughout, which is why the readers of this map upper-case the field
    // name before they look it up.
    QVariantMap params;
    static const QRegularExpression numbered(QStringLiteral("^([FO])([0-9]+)$"));
    // Null when the statement belongs to no dataset; names such as F2 then have no field list to
    // be matched with and are kept as they are.
    auto *owner = qobject_cast<db::DataSet *>(Statement.errorOwner());
    for (const QString &name : Statement.paramNames()) {
        const QVariant value = Statement.param(name);
        const QRegularExpressionMatch m = numbered.match(name);
        // The number counts from zero: F2 is the third field definition. -1 marks a name of
        // another form, and it goes to the else branch together with a number past the last field.
        const int column = m.hasMatch() ? m.captured(2).toInt() : -1;
        if (owner && column >= 0 && column < owner->fieldDefs().size()) {
            const db::FieldDef &def = owner->fieldDefs().at(column);
            // The definition's origin is preferred to its name when it has one. With origin QTY,
            // F2 becomes the key QTY and O2 becomes OLD_QTY.
            const QString field = (def.origin.isEmpty() ? def.name : def.origin).toUpper();
            params.insert(m.captured(1) == QLatin1String("F") ? field : QStringLiteral("OLD_") + field, value);
        } else {
            params.insert(name.toUpper(), value);
        }
    }
    return params;
}

// As the same value reads from a field, so that a value about to be
// written and one already stored read alike (a blob as its text).
QString parameterText(const QVariant &Value)
{
    return db::variantText(db::isBlobRef(Value) ? db::resolveBlob(Value) : Value);
}

// Declared ahead because pendingValue, which tidies the text, stands before the function that
// finds it.
QString pendingValueText(const QString &FieldName);

// An exact number without the zeros its column's scale pads it with: a
// script compares and converts the value it set (7, not 7.0000).
QString numberText(QString text)
{
    // Only digits with a decimal point and more digits are touched. "100" has no point and keeps
    // its zeros, and so do blank text and text with an exponent.
    static const QRegularExpression padded(QStringLiteral("^-?[0-9]+\\.[0-9]+$"));
    if (!padded.match(text).hasMatch())
        return text;
    // The point stops the loop, so zeros before it are never cut: "7.2500" becomes "7.25", and
    // "70.00" becomes "70." here and "70" below.
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// What the QueryValue script function returns: the text from pendingValueText, with padding zeros
// removed where the column is numeric.
QString pendingValue(const QString &FieldName)
{
    const QString text = pendingValueText(FieldName);
    db::Query *statement = core::dataTrigger().Query;
    // The column's type decides, not the look of the text: a character column holding "7.00" keeps
    // it unchanged.
    if (statement && db::isNumericType(core::GetFieldDataType(statement->modifiedTable().toUpper(), FieldName.toUpper())))
        return numberText(text);
    return text;
}

// Looks for the value among the statement's parameters first and falls back on the stored row
// where the statement does not carry the field. Blank when no statement is pending.
QString pendingValueText(const QString &FieldName)
{
    db::Query *statement = core::dataTrigger().Query;
    if (!statement)
        return QString();
    const QString field = FieldName.toUpper();
    const QString table = statement->modifiedTable().toUpper();
    const QVariantMap params = pendingParameters(*statement);
    const QString sysUniqueId = QStringLiteral("SYSUNIQUEID");
    const QString oldKey = QStringLiteral("OLD_SYSUNIQUEID");
    switch (statement->statementKind()) {
    case db::StatementKind::Insert: {
        // For the two till tables a parameter with the NEW_ prefix is passed over and the plain
        // field name is used; for other tables the NEW_ name wins when the statement has one.
        const bool till = table == QLatin1String("POSHEADER") || table == QLatin1String("POSLINES");
        const QString name = !till && params.contains(QStringLiteral("NEW_") + field) ? QStringLiteral("NEW_") + field
                                                                                       : field;
        if (params.contains(name))
            return parameterText(params.value(name));
        // The insert does not set this field, so the stored row is asked, by the key the insert
        // itself carries under either of its two names.
        const QString key = params.contains(sysUniqueId) ? sysUniqueId : QStringLiteral("NEW_SYSUNIQUEID");
        return storedValue(table, field, parameterText(params.value(key)), sysUniqueId);
    }
    case db::StatementKind::Update: {
        // SYSUNIQUEID is answered with the old key, the one the stored row is found by. For
        // another field a NEW_ parameter comes before the plain name.
        QString name = field;
        if (field == sysUniqueId)
            name = oldKey;
        else if (params.contains(QStringLiteral("NEW_") + field))
            name = QStringLiteral("NEW_") + field;
        if (params.contains(name))
            return parameterText(params.value(name));
        // An update need not carry every column. If it writes only QTY, a question about PRICE is
        // answered from the stored row with the old key.
        return storedValue(table, field, parameterText(params.value(oldKey)), sysUniqueId);
    }
    case db::StatementKind::Delete:
        // A delete writes no values, so the key comes from its old-key parameter and every other
        // field from the stored row.
        if (field == sysUniqueId)
            return parameterText(params.value(oldKey));
        return storedValue(table, field, parameterText(params.value(oldKey)), sysUniqueId);
    // Statements of another kind change no row a script could ask about, so the answer is blank.
    default:
        return QString();
    }
}

// The transaction a script's own writes run on. The one named by the host context comes first,
// then the running scripter's temporary one; with neither it throws, so callers always get a
// usable reference.
db::Transaction &scriptTransaction()
{
    if (const ScriptHostContext *context = currentHostContext(); context && context->Transaction)
        return *context->Transaction;
    TDMScripter *host = activeScripter();
    if (!host)
        throw db::UsageError(QStringLiteral("No script is running"));
    return *host->TempTrans;
}

// One order screen, the table its orders are kept in and the key field. The key serves twice: as
// the field read from the screen and as the column in the update's where clause.
struct OrderHeader {
    const char *screen;
    const char *table;
    const char *key;
};

// Table and key are put into the statement's text by orderScriptRun, so they must stay fixed names
// from this list. A screen that is not listed is left alone. The till is the one entry with a key
// other than ORDERNUMBER.
const OrderHeader kOrderHeaders[] = {
    {"frmSalesOrders", "SALESHEADER", "ORDERNUMBER"},
    {"frmJobOrders", "JOBHEADER", "ORDERNUMBER"},
    {"frmPurchaseOrders", "PURCHASEHEADER", "ORDERNUMBER"},
    {"frmAssemblyOrders", "ASSEMBLYHEADER", "ORDERNUMBER"},
    {"frmPOS", "POSHEADER", "SALENUMBER"},
};

// Shows the order as the database now has it. The full way closes and opens both datasets and goes
// back to the rows they stood on; the short way reopens the lines and rereads just the current
// entry record.
void refreshOrderScreen(const QString &ScreenName, bool FullCloseOpen)
{
    QWidget *screen = common::FindFormByName(ScreenName);
    if (!screen)
        return;
    db::DataSet *entry = screenDataSet(screen, QStringLiteral("qryMasterEntry_"));
    db::DataSet *lines = screenDataSet(screen, QStringLiteral("qryDetailLines_"));
    if (FullCloseOpen) {
        // Both positions are taken before either dataset is closed, because closing one loses its
        // place. A missing dataset gives an invalid bookmark.
        const db::Bookmark entryRow = entry ? entry->bookmark() : db::Bookmark();
        const db::Bookmark lineRow = lines ? lines->bookmark() : db::Bookmark();
        if (entry) {
            entry->close();
            entry->open();
            // An invalid bookmark is skipped, and the dataset then stays on the row that opening
            // it gave.
            if (entryRow.isValid())
                entry->gotoBookmark(entryRow);
        }
        if (lines) {
            lines->close();
            lines->open();
            if (lineRow.isValid())
                lines->gotoBookmark(lineRow);
        }
        return;
    }
    if (lines) {
        lines->close();
        lines->open();
    }
    // The cast gives null both for a missing entry and for a dataset of another type, and a closed
    // or empty one has no record to reread; the refresh is skipped in each case.
    if (auto *sql = qobject_cast<db::SqlDataSet *>(entry); sql && sql->isActive() && !sql->isEmpty())
        sql->refreshRecord();
}

// The user-defined screens' source-field rule on Screen: of what the
// general rule knows, only the job calendar and the two entry datasets.
QString screenRuleValue(QWidget *Screen, const QString &FieldName, const QString &Where)
{
    if (!Screen)
        return QString();
    const bool calendar = Screen->objectName() == QLatin1String("frmJobCalendar");
    const QString from = Where.toUpper();
    if (from == QLatin1String("HEADER")) {
        if (calendar)
            return calendarOrderValue(FieldName);
        return fieldText(screenDataSet(Screen, QStringLiteral("qryMasterEntry_")), FieldName);
    }
    if (from == QLatin1String("LINE")) {
        if (calendar)
            return calendarTaskValue(FieldName);
        return fieldText(screenDataSet(Screen, QStringLiteral("qryDetailLines_")), FieldName);
    }
    // A dataset name is not accepted here, unlike in GetCallingScreenValue; text other than HEADER
    // and LINE gives blank.
    return QString();
}

// The screens' source: the edit view makes the active form the source
// first; the data screen reads only what was recorded.
QWidget *screenSource(bool ActiveFormBecomesSource)
{
    core::RunState &r = core::run();
    // The active form replaces a screen recorded earlier, and callingScreen sees the change too.
    // With no active form the old record stays.
    if (ActiveFormBecomesSource)
        if (QWidget *active = core::activeForm())
            r.LastActiveScreen = active;
    return r.LastActiveScreen.data();
}

// Sets the order's mark; the key is read by KeyValue from the screen.
bool orderScriptRun(QWidget *Screen, bool BeenRun, bool Refresh, bool FullCloseOpen,
                    const std::function<QString(const QString &)> &KeyValue)
{
    // No screen, or one missing from kOrderHeaders, is not an error: nothing is written and the
    // answer is still true. Failures reach the script as exceptions and not as false.
    if (!Screen)
        return true;
    const QString name = Screen->objectName();
    for (const OrderHeader &h : kOrderHeaders) {
        // Screen names are compared here in any letter case.
        if (name.compare(QLatin1String(h.screen), Qt::CaseInsensitive) != 0)
            continue;
        const QString key = QLatin1String(h.key);
        // The key is read before the transaction is touched, so an exception while reading the
        // screen leaves no transaction started by this call.
        const QString keyValue = KeyValue(key);
        db::Transaction &transaction = scriptTransaction();
        const QString sql = QStringLiteral("update %1 set ORDERSCRIPTRUN = :RUN where %2 = :KEYVALUE")
                                .arg(QLatin1String(h.table), key);
        transaction.ensureStarted();
        try {
            db::Query update(transaction.database(), sql, &transaction);
            update.setParam(QStringLiteral("RUN"), BeenRun ? 1 : 0);
            update.setParam(QStringLiteral("KEYVALUE"), keyValue);
            update.execute();
            // The commit covers the whole transaction, so other work pending on it is committed
            // along with the mark; a rollback below undoes that work in the same way.
            transaction.commit();
        } catch (...) {
            // The transaction may already have ended when the exception arrives, so it is rolled
            // back only if still running. The exception is then passed on to the caller.
            if (transaction.inTransaction())
                transaction.rollback();
            throw;
        }
        // Comes after the commit so that the screen rereads the mark already written.
        if (Refresh)
            refreshOrderScreen(Screen->objectName(), FullCloseOpen);
        return true;
    }
    return true;
}

// Reads a dataset of the database again in place; a memory table holds
// nothing to read again.
void rereadKeepingRow(db::DataSet &DataSet)
{
    if (qobject_cast<db::SqlDataSet *>(&DataSet))
        common::RefreshDataSet(DataSet, false, true, false);
}

// Posts what the screen holds, then reads it again in place.
void reopenKeepingRow(db::DataSet &DataSet)
{
    // Edits are posted first because the reread takes its rows from the database, where unposted
    // changes are not yet found.
    if (DataSet.isEditing())
        common::PostDataSetWithRetry(DataSet);
    rereadKeepingRow(DataSet);
}

// Posts and rereads the part of the calling screen that was named. On an inquiry the name does not
// matter: its MasterClone is handled whatever was asked. Without a calling screen the answer is
// true and nothing happens, even when only an inquiry is allowed.
bool refreshCallingScreen(const QString &HeaderOrLine, bool InquiryOnly)
{
    QWidget *screen = callingScreen();
    if (!screen)
        return true;
    if (isInquiry(screen)) {
        if (db::DataSet *clone = screenDataSet(screen, QStringLiteral("MasterClone")))
            reopenKeepingRow(*clone);
        return true;
    }
    // Away from an inquiry there is nothing this one can refresh: the
    // script learns so instead of refreshing some other dataset.
    if (InquiryOnly)
        throw script::RuntimeError(kInquiryOnly);
    // The bill of materials screen keeps separate datasets for job work, and these are chosen for
    // both header and lines when it is not open for sales.
    const bool jobBill = screen->objectName() == QLatin1String("frmSalesBOM") && !core::ForSales();
    const QString which = HeaderOrLine.toUpper();
    if (which == QLatin1String("HEADER")) {
        db::DataSet *entry =
            screenDataSet(screen, jobBill ? QStringLiteral("qryMasterEntryJob_") : QStringLiteral("qryMasterEntry_"));
        if (!entry)
            return true;
        // Posting comes before the master source is looked at, so an edit is saved even in the
        // case where nothing is read again afterwards.
        if (entry->isEditing())
            common::PostDataSetWithRetry(*entry);
        auto *sql = qobject_cast<db::SqlDataSet *>(entry);
        db::DataSet *list = sql ? sql->masterSource() : nullptr;
        // Three cases: without a master the record alone is reread; under a list named qryMaster_
        // or dsList both are reread; under a master of another name neither is.
        if (!list) {
            rereadKeepingRow(*entry);
        } else if (list->objectName() == QLatin1String("qryMaster_") || list->objectName() == QLatin1String("dsList")) {
            // The list may have changed under the record: it is read again
            // and put back on the record before the record itself.
            const QString key = fieldText(entry, QStringLiteral("SYSUNIQUEID"));
            // The key had to be taken before this line, because rereading the list can move it,
            // and with it the record that follows it.
            rereadKeepingRow(*list);
            common::LocateDataSourceByKey(list, QStringLiteral("SYSUNIQUEID"), key);
            rereadKeepingRow(*entry);
        }
    } else if (which == QLatin1String("LINE")) {
        if (db::DataSet *lines = screenDataSet(screen, jobBill ? QStringLiteral("qryDetailLinesJob_")
                                                               : QStringLiteral("qryDetailLines_")))
            reopenKeepingRow(*lines);
    }
    // Also reached with text that is neither HEADER nor LINE; nothing was refreshed then, and the
    // answer is true all the same.
    return true;
}

// Finds a value in lines of the form name=value, with the name in any letter case. The first line
// with that name answers, so a later one of the same name is not reached until the store is
// cleared.
QString storeValue(const QString &Name)
{
    for (const QString &line : std::as_const(core::run().ValueStore)) {
        // Only the first equals sign divides: "Rule=a=b" gives "a=b" for "rule". A line without
        // one is all name and gives blank.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? line : line.left(equals);
        if (name.compare(Name, Qt::CaseInsensitive) == 0)
            return equals < 0 ? QString() : line.mid(equals + 1);
    }
    return QString();
}

// "Default", the server and the file of the default company, then one
// line per company of "multico.dat", each line ending in CR LF as the
// other line lists scripts read; empty without that file.
QString installationCompanies()
{
    db::MemTable companies;
    if (!core::LoadCompanyList(companies))
        return QString();
    const QString path = core::GetDefaultDatabasePath(true);
    // Stays blank for a local path, so the default line then reads "Default,,-1," and the file.
    QString server;
    QString file = path;
    if (core::IsRemoteDatabasePath(path)) {
        file = core::StripDatabaseHost(path);
        // The extra 1 drops the separator between host and file. For "srv:/data/main.fdb", 18
        // characters with a file part of 14, the first 18 - 14 - 1 = 3 are kept: "srv".
        server = path.left(path.size() - file.size() - 1);
    }
    // Has the same four places as the company lines below, with -1 where those have CompanyColour.
    QStringList lines{QStringLiteral("Default,") + server + QStringLiteral(",-1,") + file};
    for (companies.first(); !companies.eof(); companies.next()) {
        QStringList row;
        // The order of these columns is the order scripts find the parts in, so it must match the
        // default line above.
        for (const char *column : {"CompanyName", "ComputerName", "CompanyColour", "DatabasePath"})
            row << companies.fieldByName(QLatin1String(column)).asString();
        lines << row.join(QLatin1Char(','));
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace

// Reads the source screen without the question asked during testing, so code that needs a key,
// such as ScreenOrderScriptRun, can use it without a box coming up.
QString ScreenSourceFieldValue(const QString &FieldName, const QString &Where, bool ActiveFormBecomesSource)
{
    return screenRuleValue(screenSource(ActiveFormBecomesSource), FieldName, Where);
}

QString ScreenGetSourceFieldValue(const QString &FieldName, const QString &Where, bool ActiveFormBecomesSource)
{
    QString answer;
    // Asked before the source is worked out: otherwise, with ActiveFormBecomesSource set, the
    // script editor itself would be recorded as the source screen.
    if (askWhileTesting(QStringLiteral("GetScreenSourceValue Function"), QStringLiteral("GetScreenSourceValue"), answer))
        return answer;
    return ScreenSourceFieldValue(FieldName, Where, ActiveFormBecomesSource);
}

bool ScreenOrderScriptRun(bool BeenRun, bool Refresh, bool ActiveFormBecomesSource)
{
    // Uses the recorded screen only; with none recorded, nothing is marked and the answer is true.
    QWidget *screen = screenSource(false);
    if (!screen)
        return true;
    // The false makes a refresh take the short way: lines reopened, the current entry record
    // reread.
    return orderScriptRun(screen, BeenRun, Refresh, false, [ActiveFormBecomesSource](const QString &key) {
        return ScreenSourceFieldValue(key, QStringLiteral("HEADER"), ActiveFormBecomesSource);
    });
}

// Registers the functions by the names scripts call them. The value store and the screen
// parameters are kept in the run state and not in the script, so they outlast a single call.
void AddContextFunctions(FunctionTable &t)
{
    using script::Value;
    using Args = std::vector<Value>;
    t.insert(QStringLiteral("SaveValueToStore"), [](const QString &, Args &a) -> Value {
        // The text is kept whole as one line, so the script passes name and value together, as
        // "Rate=5"; storeValue divides it when it is read.
        core::run().ValueStore << textArg(a, 0);
        return true;
    });
    t.insert(QStringLiteral("GetValueFromStore"),
             [](const QString &, Args &a) -> Value { return storeValue(textArg(a, 0)); });
    t.insert(QStringLiteral("ClearValueStore"), [](const QString &, Args &) -> Value {
        core::run().ValueStore.clear();
        return true;
    });
    t.insert(QStringLiteral("SetScreenParameter"), [](const QString &, Args &a) -> Value {
        core::run().ScriptScreenParameters << textArg(a, 0);
        return true;
    });
    t.insert(QStringLiteral("GetSourceFieldValue"), [](const QString &, Args &a) -> Value {
        QString answer;
        if (askWhileTesting(QStringLiteral("GetScreenSourceValue Function"), QStringLiteral("GetScreenSourceValue"),
                            answer))
            return answer;
        // The place is optional and defaults to the header.
        return GetCallingScreenValue(textArg(a, 0), a.size() > 1 ? textArg(a, 1) : QStringLiteral("HEADER"));
    });
    t.insert(QStringLiteral("QueryValue"), [](const QString &, Args &a) -> Value {
        QString answer;
        if (askWhileTesting(QStringLiteral("QueryValue Function"), QStringLiteral("QueryValue"), answer))
            return answer;
        // Has a value only while a data trigger's statement is pending; at other times the script
        // gets blank.
        return pendingValue(textArg(a, 0));
    });
    t.insert(QStringLiteral("OrderScriptRun"), [](const QString &, Args &a) -> Value {
        // The script's arguments are, in order, the mark to set, whether to refresh, and whether
        // the refresh closes and opens everything. The key is read by the general rule for calling
        // screens.
        return orderScriptRun(callingScreen(), boolArg(a, 0), boolArg(a, 1), boolArg(a, 2), [](const QString &key) {
            return GetCallingScreenValue(key, QStringLiteral("HEADER"));
        });
    });
    t.insert(QStringLiteral("RelatedScreenRefreshData"), [](const QString &, Args &a) -> Value {
        // Without an argument the header is refreshed.
        return refreshCallingScreen(a.empty() ? QStringLiteral("HEADER") : textArg(a, 0), false);
    });
    t.insert(QStringLiteral("InquiryRefreshData"),
             [](const QString &, Args &) -> Value { return refreshCallingScreen(QString(), true); });
    t.insert(QStringLiteral("RefreshAssignmentBoard"), [](const QString &, Args &) -> Value {
        // Does nothing when there is no data module, and the script gets an unassigned value
        // either way.
        if (core::TdmModule *dm = core::dmModule())
            dm->AssignmentBoardRefresh();
        return Value();
    });
    t.insert(QStringLiteral("GetCompanyName"), [](const QString &, Args &) -> Value { return core::run().CompanyName; });
    t.insert(QStringLiteral("GetTarvaneCompanies"),
             [](const QString &, Args &) -> Value { return installationCompanies(); });
}

} // namespace scripting
