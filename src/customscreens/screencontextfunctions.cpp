/*
 * Gives scripts on a custom data screen or an edit view the functions that read the source screen,
 * mark its order as run, start a desktop command and add an open form to the script. No entry is
 * told which screen it serves: it asks the current host context, so it has to be called with that
 * context set. The source screen is kept in the shared run state, which an edit view's call
 * changes and a data screen's call only reads. Field reads go from there to the screen's datasets
 * by object name, or to the database for the job calendar.
 */
#include "customscreens/screencontextfunctions.h"

#include "customscreens/screenfunctions/documentfunctions.h"

#include "common/desktop/desktoptiles.h"
#include "common/screenprep.h"
#include "common/screenutils.h"
#include "core/dberrorhandler.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "core/schemaqueries.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/script/classlib/forms.h"
#include "platform/ui/actions.h"
#include "scripting/host/hostcontext.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

namespace customscreens {

namespace {

using script::Value;
using Args = std::vector<Value>;

const scripting::ScriptHostContext *callingScreen()
{
    return scripting::currentHostContext();
}

// With no host context this is false, so such a caller is treated like a data screen and the
// stored source screen stays as it is.
bool calledByEditView()
{
    const scripting::ScriptHostContext *h = callingScreen();
    return h && h->Kind == scripting::ScriptHostKind::EditView;
}

// The edit view reads the screen in front of the user; the data screen
// keeps the one its script was started from.
QWidget *sourceScreen()
{
    // For an edit view the active form is stored, not just returned, so later calls see it too.
    // With no active form the earlier screen stays. The result may be null, and callers test for
    // that.
    core::RunState &r = core::run();
    if (calledByEditView())
        if (QWidget *active = core::activeForm())
            r.ScriptSourceScreen = active;
    return r.ScriptSourceScreen.data();
}

// A dataset or field that is not there gives an empty text, which the caller cannot tell from an
// empty value. The field is looked up first so that fieldByName is only asked for one that exists.
QString dataSetValue(QWidget *Screen, const QString &DataSetName, const QString &FieldName)
{
    auto *data = Screen->findChild<db::DataSet *>(DataSetName);
    if (!data || !data->findField(FieldName))
        return QString();
    return data->fieldByName(FieldName).asString();
}

QString calendarValue(const QString &Name)
{
    return core::dmModule()->FGetValueForScript(Name);
}

QString getSourceFieldValue(const QString &FieldName, const QString &Where)
{
    // The script editor tests scripts: no screen to read, the tester says.
    if (QWidget *active = core::activeForm();
        active && active->objectName() == QLatin1String("frmCustomScripts")) {
        QString value;
        // Refusing the box gives an empty text, the same answer as a screen without the field.
        if (!common::InputQueryBox(QStringLiteral("GetScreenSourceValue Function"),
                                   QStringLiteral("The \"GetScreenSourceValue\" function cannot return a result when "
                                                  "testing, please enter a result below"),
                                   value))
            return QString();
        return value;
    }
    return SourceFieldValue(FieldName, Where);
}

// One order screen: the form's object name, its header table and the key column of that table.
// Table and column names cannot be bound as SQL parameters, so the update takes them from these
// constants and binds just the values.
struct OrderTable {
    const char *form;
    const char *table;
    const char *key;
};
constexpr OrderTable kOrderTables[] = {
    {"frmSalesOrders", "SALESHEADER", "ORDERNUMBER"},       {"frmJobOrders", "JOBHEADER", "ORDERNUMBER"},
    {"frmPurchaseOrders", "PURCHASEHEADER", "ORDERNUMBER"}, {"frmAssemblyOrders", "ASSEMBLYHEADER", "ORDERNUMBER"},
    {"frmPOS", "POSHEADER", "SALENUMBER"},
};

// Returns true on each path, even with no source screen or a form that has no row in the table; a
// failed update shows only as an exception.
Value orderScriptRun(const QString &, Args &a)
{
    const bool beenRun = scripting::boolArg(a, 0);
    const bool refresh = scripting::boolArg(a, 1);
    QWidget *screen = sourceScreen();
    if (!screen)
        return Value(true);
    const QString formName = screen->objectName();
    for (const OrderTable &o : kOrderTables) {
        if (formName.compare(QLatin1String(o.form), Qt::CaseInsensitive) != 0)
            continue;
        // The key is read from the screen's current header row: on frmPOS that is SALENUMBER of
        // qryMasterEntry_, and the update then goes to POSHEADER.
        const QString key = SourceFieldValue(QLatin1String(o.key), QStringLiteral("HEADER"));
        db::Transaction *transaction = callingScreen()->Transaction;
        db::Database &database = *transaction->database();
        transaction->ensureStarted();
        try {
            db::execSql(database,
                        QStringLiteral("update %1 set ORDERSCRIPTRUN = :RUN where %2 = :KEYVALUE")
                            .arg(QLatin1String(o.table), QLatin1String(o.key)),
                        {{QStringLiteral("RUN"), beenRun ? 1 : 0}, {QStringLiteral("KEYVALUE"), key}}, transaction);
            // This commits the calling screen's own transaction, with whatever else was pending on
            // it. It comes before the refresh, so the rows read again below can show the new flag.
            transaction->commit();
        } catch (...) {
            // The failure may already have ended the transaction, so it is rolled back only while
            // still active. The rethrow also skips the refresh.
            if (transaction->inTransaction())
                transaction->rollback();
            throw;
        }
        break;
    }
    // The refresh does not depend on a match in the order table: a form outside it is still
    // reloaded if it has datasets of these names.
    if (refresh)
        if (QWidget *form = common::FindFormByName(formName)) {
            // The short way: the lines reopened as they are read, the
            // header's current row read again.
            if (auto *lines = form->findChild<db::DataSet *>(QStringLiteral("qryDetailLines_"))) {
                lines->close();
                lines->open();
            }
            if (auto *header = form->findChild<db::SqlDataSet *>(QStringLiteral("qryMasterEntry_")))
                header->refresh();
        }
    return Value(true);
}

// Waits on the view's key timer, the program working meanwhile.
void waitOnKeyTimer(int Milliseconds)
{
    const scripting::ScriptHostContext *h = callingScreen();
    // A context without a key timer does not wait at all, whatever time was asked for.
    if (Milliseconds <= 0 || !h || !h->KeyTimer)
        return;
    QTimer *timer = h->KeyTimer;
    timer->setSingleShot(true);
    // Never sooner than asked: a coarse timer may fire a little early.
    timer->setTimerType(Qt::PreciseTimer);
    // The nested loop keeps handling events, so the user and other timers can change screens
    // before this returns. Code after the wait must look up the active form again.
    QEventLoop wait;
    const QMetaObject::Connection done = QObject::connect(timer, &QTimer::timeout, &wait, &QEventLoop::quit);
    timer->start(Milliseconds);
    wait.exec();
    QObject::disconnect(done);
}

// Runs the first action whose category and caption both match exactly, case included. The result
// says whether one was found, not what it achieved.
Value runSystemAction(const QString &, Args &a)
{
    const QString category = scripting::textArg(a, 0);
    const QString caption = scripting::textArg(a, 1);
    bool ran = false;
    if (ui::TActionList *actions = core::dmModule()->MainActions)
        for (ui::TAction *action : actions->actions())
            if (action->category() == category && action->text() == caption) {
                // As the user's choice: not marked as started by a script.
                action->execute();
                ran = true;
                break;
            }
    // The wait comes before the active form is asked for, so a screen that the action opens with a
    // delay can be in front by then and receive the parameters.
    waitOnKeyTimer(int(scripting::intArg(a, 2)));
    // What the script set for the next screen goes to the one in front,
    // whether or not an action ran.
    QStringList &pending = core::run().ScriptScreenParameters;
    if (!pending.isEmpty())
        if (QWidget *active = core::activeForm())
            common::ApplyScreenParameters(pending.join(QLatin1Char('\n')), active);
    return Value(ran);
}

// Takes the first top-level widget with exactly this object name, hidden ones included; false
// means that no such form exists.
Value addFormToScript(const QString &, Args &a)
{
    QWidget *form = nullptr;
    const QString name = scripting::textArg(a, 0);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name) {
            form = w;
            break;
        }
    if (!form)
        return Value(false);
    script::addFormToScript(form);
    return Value(true);
}

} // namespace

QString SourceFieldValue(const QString &FieldName, const QString &Where)
{
    QWidget *screen = sourceScreen();
    if (!screen)
        return QString();
    const QString where = Where.toUpper();
    // The job calendar is read through its selected order and task and not through the two
    // datasets, so both branches below treat it apart.
    const bool calendar = screen->objectName() == QLatin1String("frmJobCalendar");
    if (where == QLatin1String("HEADER")) {
        if (calendar) {
            // The field name comes from the script and is used as a column of the table, so it is
            // checked before the lookup.
            core::CheckColumnName(QStringLiteral("JOBHEADER"), FieldName);
            return core::GetFieldValueByKey(QStringLiteral("JOBHEADER"), FieldName,
                                            calendarValue(QStringLiteral("ORDERNUMBER")),
                                            QStringLiteral("ORDERNUMBER"));
        }
        return dataSetValue(screen, QStringLiteral("qryMasterEntry_"), FieldName);
    }
    if (where == QLatin1String("LINE")) {
        if (calendar) {
            // A task line needs two keys, the order number and the task name, both taken from the
            // calendar's selection.
            core::CheckColumnName(QStringLiteral("JOBTASKS"), FieldName);
            return core::GetFieldVariantByTwoKeys(QStringLiteral("JOBTASKS"), FieldName,
                                                  QStringLiteral("ORDERNUMBER"), QStringLiteral("TASKNAME"),
                                                  calendarValue(QStringLiteral("ORDERNUMBER")),
                                                  calendarValue(QStringLiteral("TASKNAME")))
                .toString();
        }
        return dataSetValue(screen, QStringLiteral("qryDetailLines_"), FieldName);
    }
    return QString();
}

const scripting::FunctionTable &screenContextFunctions()
{
    static const scripting::FunctionTable table = [] {
        scripting::FunctionTable t;
        t.insert(QStringLiteral("GetSourceFieldValue"), [](const QString &, Args &a) -> Value {
            // With one argument the field is read from the header.
            return Value(getSourceFieldValue(scripting::textArg(a, 0),
                                             a.size() > 1 ? scripting::textArg(a, 1) : QStringLiteral("HEADER")));
        });
        t.insert(QStringLiteral("OrderScriptRun"), orderScriptRun);
        t.insert(QStringLiteral("RunSystemAction"), runSystemAction);
        t.insert(QStringLiteral("AddFormToScript"), addFormToScript);
        AddScreenDocumentFunctions(t);
        return t;
    }();
    return table;
}

} // namespace customscreens
