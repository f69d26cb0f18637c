/*
 * Changes one value of a chosen table and field across the company database, either by renaming it
 * to a value that does not exist yet or by merging it into one that does. The dialog offers
 * targets as "table-field" text, and SplitGlobalChangeTarget turns the chosen one into a pair. On
 * Apply, CheckGlobalChange must pass before the user is asked, and exclusive use of the database
 * is obtained before RunGlobalChange starts. The work itself is done by stored procedures, each in
 * its own transaction, with triggers switched off before and on again after. The kind, fixed when
 * the dialog is built, decides the wording, the checks and the procedure.
 */
#include "setup/customisation/globalchange.h"

#include "common/existencetests.h"
#include "common/frmqrylookup.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/schemaqueries.h"
#include "core/sessions.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace setup {

namespace {

bool valueExists(const GlobalChangeTarget &t, const QString &value)
{
    // Exactly first, then ignoring case.
    return common::RecordExists(t.Table, t.Field, value);
}

// A referring column narrower than the new value that holds the old value
// would stop the rename half-way with the engine's own words (a sales
// order's sales person holds 30 characters of a 50-character employee).
bool fitsEveryReferringColumn(const GlobalChangeTarget &t, const QString &oldValue, const QString &newValue)
{
    db::Database &database = core::companyDatabase();
    // Lists the referring columns too narrow for the new value. The joins to the system tables
    // drop lookup rows whose column does not exist, and non-character columns drop out because
    // their character length is null. A null REPLACEMENTLEVEL counts as 1, so only rows with an
    // explicit 0 are left out, the level the rename targets are taken from.
    db::Query q(&database,
                QStringLiteral("select distinct trim(L.BASETABLENAME), trim(L.BASEFIELDNAME) from SYSTEMLOOKUPFIELDS L "
                               "join RDB$RELATION_FIELDS RF on RF.RDB$RELATION_NAME = upper(trim(L.BASETABLENAME)) "
                               "and RF.RDB$FIELD_NAME = upper(trim(L.BASEFIELDNAME)) "
                               "join RDB$FIELDS F on F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                               "where upper(trim(L.LOOKUPTABLENAME)) = upper(:TARGETTABLE) "
                               "and upper(trim(L.LOOKUPFIELDNAME)) = upper(:TARGETFIELD) "
                               "and coalesce(L.REPLACEMENTLEVEL, 1) <> 0 and F.RDB$CHARACTER_LENGTH < :NEWLENGTH"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("TARGETTABLE"), t.Table);
    q.setParam(QStringLiteral("TARGETFIELD"), t.Field);
    // The comparison is strict: a new value of 30 characters passes a 30-character column, while
    // one of 31 puts that column on the list.
    q.setParam(QStringLiteral("NEWLENGTH"), int(newValue.size()));
    q.execute();
    QList<GlobalChangeTarget> narrow;
    while (q.next())
        narrow.append({q.value(0).toString(), q.value(1).toString()});
    // A narrow column alone does not refuse the rename. It matters only when it holds the old
    // value, since only then would the longer text have to be written there.
    for (const GlobalChangeTarget &column : narrow)
        if (common::RecordExists(column.Table, column.Field, oldValue, true))
            return false;
    return true;
}

// Each call has a transaction of its own, so rolling back one step does not undo the steps before
// it. RunGlobalChange therefore has to switch the triggers back on explicitly.
void runProcedure(const QString &name, const QString &table, const QString &oldValue, const QString &newValue)
{
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::executeProcedure(database, name, {table, oldValue, newValue}, &t);
    });
}

// A rename that failed went back whole with its transaction; its log row
// (found by the session value the procedure left) takes the engine's own
// words and the time, committed on their own. The failure itself is what
// the user is told, so a log that cannot be written does not hide it.
void recordRenameFailure(const QString &reason)
{
    db::Database &database = core::companyDatabase();
    try {
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            // The session value is visible only on the connection that set it, so this must run on
            // the same company database connection as the rename. If it is not set, the cast gives
            // null and no row matches. The status test leaves rows in any other state alone, and
            // coalesce keeps a finish time already written.
            db::execSql(database,
                        QStringLiteral("update NAMECHANGELOG set CHANGESTATUS = 'Failed', FAILUREREASON = :REASON, "
                                       "CHANGEFINISHED = coalesce(CHANGEFINISHED, current_timestamp) "
                                       "where SYSUNIQUEID = cast(rdb$get_context('USER_SESSION', "
                                       "'TVN_NAMECHANGELOGID') as bigint) and CHANGESTATUS in ('Started', 'Failed')"),
                        {{QStringLiteral("REASON"), reason.left(1000)}}, &t);
        });
    } catch (const std::exception &) {
    }
}

} // namespace

// Cuts at the first dash and trims both sides: "STOCK - COLOUR" gives STOCK and COLOUR, and
// "A-B-C" gives A and B-C. Without a dash the field stays empty, which the dialog's methods take
// as no target chosen.
GlobalChangeTarget SplitGlobalChangeTarget(const QString &Combined)
{
    const int dash = int(Combined.indexOf(QLatin1Char('-')));
    if (dash < 0)
        return {Combined.trimmed(), QString()};
    return {Combined.left(dash).trimmed(), Combined.mid(dash + 1).trimmed()};
}

// Returns the combined texts just as stored; they are split only when used. Merge targets come
// sorted by the query, while rename targets are made distinct with no order asked for.
QStringList GlobalChangeTargets(GlobalChangeKind Kind)
{
    db::Database &database = core::companyDatabase();
    db::Query q(&database,
                Kind == GlobalChangeKind::Rename
                    ? QStringLiteral("select distinct REPLACEMENTCOMBINED from SYSTEMLOOKUPFIELDS where REPLACEMENTLEVEL=0")
                    : QStringLiteral("select MERGETABLEFIELDCOMBINED from SYSTEMMERGEFIELDS order by MERGETABLEFIELDCOMBINED"),
                core::dmModule()->ReadTransaction);
    q.execute();
    QStringList targets;
    while (q.next())
        targets << q.value(0).toString();
    return targets;
}

// Returns the first refusal that applies, so the order of the tests decides which message the user
// sees. An empty Message means the change may go ahead. Box names the edit that gets the focus,
// and a false in the last place keeps its text instead of clearing it.
GlobalChangeRefusal CheckGlobalChange(GlobalChangeKind Kind, const GlobalChangeTarget &Target, const QString &OldValue,
                                      const QString &NewValue)
{
    if (Kind == GlobalChangeKind::Rename) {
        if (valueExists(Target, NewValue))
            return {QStringLiteral("The New Value already exists"), GlobalChangeBox::To};
        if (!valueExists(Target, OldValue))
            return {QStringLiteral("The Old Value no longer exists"), GlobalChangeBox::From};
        // The target's own field is measured first, and the query over the referring columns runs
        // only if that is wide enough. A value of exactly the field's size passes.
        if (core::GetFieldSize(Target.Table, Target.Field) < NewValue.size()
            || !fitsEveryReferringColumn(Target, OldValue, NewValue))
            return {QStringLiteral("The New Value is too long for the field"), GlobalChangeBox::To};
        if (NewValue.trimmed().isEmpty())
            return {QStringLiteral("The New Value is blank"), GlobalChangeBox::To, false};
        return {};
    }
    if (!valueExists(Target, OldValue))
        return {QStringLiteral("The Old Value no longer exists"), GlobalChangeBox::From};
    // A merge cannot be undone: what it would merge into must be real.
    if (NewValue.trimmed().isEmpty())
        return {QStringLiteral("The New Value is blank"), GlobalChangeBox::To, false};
    // Compared without outer spaces or case, so merging "Red " into "RED" is refused as a merge of
    // a value into itself, even though both would be found to exist.
    if (NewValue.trimmed().compare(OldValue.trimmed(), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("The New Value must differ from the Old Value"), GlobalChangeBox::To, false};
    if (!valueExists(Target, NewValue))
        return {QStringLiteral("The New Value does not exist"), GlobalChangeBox::To, false};
    return {};
}

QString GlobalChangeQuestion(GlobalChangeKind Kind, const QString &OldValue, const QString &NewValue)
{
    return Kind == GlobalChangeKind::Rename
               ? QStringLiteral("Are you sure you wish to change ") + OldValue + QStringLiteral(" to ") + NewValue
                     + QStringLiteral(" ?")
               : QStringLiteral("Are you sure you wish to merge ") + OldValue + QStringLiteral(" into ") + NewValue
                     + QStringLiteral(" ?");
}

// Expects input that CheckGlobalChange has passed; it tests nothing itself. Errors reach the
// caller after the triggers-on procedure has been run.
void RunGlobalChange(GlobalChangeKind Kind, const QString &Table, const QString &OldValue, const QString &NewValue)
{
    try {
        runProcedure(QStringLiteral("GLOBALNAME_TRIGGERS_OFF"), Table, OldValue, NewValue);
        if (Kind == GlobalChangeKind::Rename) {
            // This inner try covers only the rename, so a failure in the later SUPPLIER_CHANGED
            // step is not logged as a failed rename. By then the rename has its own finished
            // transaction and stays in place.
            try {
                runProcedure(QStringLiteral("GLOBALFIELDNAME_CHANGE"), Table, OldValue, NewValue);
            } catch (const std::exception &e) {
                recordRenameFailure(QString::fromUtf8(e.what()));
                throw;
            }
            db::Database &database = core::companyDatabase();
            db::runInOwnTransaction(database, [&](db::Transaction &t) {
                db::executeProcedure(database, QStringLiteral("SUPPLIER_CHANGED"), {}, &t);
            });
        } else {
            runProcedure(QStringLiteral("GLOBALFIELDNAME_MERGE"), Table, OldValue, NewValue);
        }
    } catch (...) {
        // Reached whichever step threw, including the triggers-off call. Without it a failed
        // change would leave the triggers off for later work.
        runProcedure(QStringLiteral("GLOBALNAME_TRIGGERS_ON"), Table, OldValue, NewValue);
        throw;
    }
    // Kept outside the try, so an error here does not lead to a second triggers-on call from the
    // handler.
    runProcedure(QStringLiteral("GLOBALNAME_TRIGGERS_ON"), Table, OldValue, NewValue);
}

// Builds one dialog for both kinds. The new value is a plain edit for a rename, since it must not
// exist yet, and a lookup edit for a merge, since it must be an existing record.
TfrmGlobalChange::TfrmGlobalChange(GlobalChangeKind Kind, QWidget *parent) : QDialog(parent), m_kind(Kind)
{
    const bool rename = Kind == GlobalChangeKind::Rename;
    setObjectName(rename ? QStringLiteral("frmGlobalNameChange") : QStringLiteral("frmGlobalDataMerge"));
    setWindowTitle(rename ? QStringLiteral("Global Name Change") : QStringLiteral("Global Data Merge"));
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(rename ? QStringLiteral("Change Type") : QStringLiteral("Merge Type"), this);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(new QLabel(rename ? QStringLiteral("Select the Table-Field for name changing")
                                             : QStringLiteral("Select the Table-Field for data merging"),
                                      group));
    cbxChangeType = new QComboBox(group);
    cbxChangeType->setObjectName(QStringLiteral("cbxChangeType"));
    groupLayout->addWidget(cbxChangeType);
    layout->addWidget(group);

    auto *form = new QFormLayout;
    edtFrom = new ui::TButtonEdit(this);
    edtFrom->setObjectName(QStringLiteral("edtFrom"));
    form->addRow(QStringLiteral("From Old Value"), edtFrom);
    if (rename) {
        edtTo = new QLineEdit(this);
    } else {
        auto *to = new ui::TButtonEdit(this);
        // The lambda reads edtTo when the button is clicked, by which time it has been set to this
        // edit.
        connect(to, &ui::TButtonEdit::buttonClicked, this, [this](int) {
            core::RunHandler([this] { pickValue(edtTo, QStringLiteral("To New Value")); });
        });
        edtTo = to;
    }
    edtTo->setObjectName(QStringLiteral("edtTo"));
    form->addRow(QStringLiteral("To New Value"), edtTo);
    layout->addLayout(form);
    auto *note = new QLabel(rename ? QStringLiteral("(Note: The new value must not currently exist)")
                                   : QStringLiteral("(Caution: All information from the Old Value will be merged with "
                                                    "the New Value. Once this has been actioned there is No Undo or "
                                                    "Reversing)"),
                            this);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);
    layout->addWidget(note);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnApply = new QPushButton(rename ? QStringLiteral("Apply Change to Entire Database")
                                      : QStringLiteral("Merge All Records from Old to New Value"),
                               this);
    btnApply->setObjectName(QStringLiteral("btnApply"));
    btnApply->setDefault(true);
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnApply);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);

    core::RunHandler([this] { cbxChangeType->addItems(GlobalChangeTargets(m_kind)); });
    // Filling an empty combo box selects its first item. Clearing the selection makes the user
    // choose a target, and until then the empty text makes both the lookup and Apply return
    // without doing anything.
    cbxChangeType->setCurrentIndex(-1);
    connect(edtFrom, &ui::TButtonEdit::buttonClicked, this, [this](int) {
        core::RunHandler([this] { pickValue(edtFrom, QStringLiteral("Old Value")); });
    });
    connect(btnApply, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnApplyClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

// Serves both lookup edits. The table and field names come from stored text, so they pass through
// the identifier checks before the lookup uses them.
void TfrmGlobalChange::pickValue(QLineEdit *Box, const QString &Title)
{
    const GlobalChangeTarget t = SplitGlobalChangeTarget(cbxChangeType->currentText());
    if (t.Table.isEmpty() || t.Field.isEmpty())
        return;
    const QString table = core::CheckIdentifier(core::IdentifierKind::Relation, t.Table);
    const QString field = core::CheckColumnName(table, t.Field);
    QString result;
    common::LookupRecord(table, field, QString(), field + QLatin1Char(','), field, QStringLiteral("SYSUNIQUEID"), Title,
                         QString(), QString(), field, QString(), QString(), QString(), -1, result);
    // An empty result leaves what the box already held.
    if (!result.isEmpty())
        Box->setText(result);
}

// Runs the steps from cheapest to most binding: target, checks, question, exclusive use, then the
// change. Leaving at any of them changes no data.
void TfrmGlobalChange::btnApplyClick()
{
    const GlobalChangeTarget t = SplitGlobalChangeTarget(cbxChangeType->currentText());
    if (t.Table.isEmpty() || t.Field.isEmpty())
        return;
    // The values go on as typed, outer spaces included; only some of the checks trim their own
    // copies.
    const QString oldValue = edtFrom->text();
    const QString newValue = edtTo->text();
    const GlobalChangeRefusal refusal = CheckGlobalChange(m_kind, t, oldValue, newValue);
    if (!refusal.Message.isEmpty()) {
        core::ShowMessageDialog(refusal.Message, core::MsgKind::Information, ui::BtnOK);
        QLineEdit *box = refusal.Box == GlobalChangeBox::From ? static_cast<QLineEdit *>(edtFrom) : edtTo;
        if (refusal.Clear)
            box->clear();
        box->setFocus();
        return;
    }
    if (core::ShowMessageDialog(GlobalChangeQuestion(m_kind, oldValue, newValue), core::MsgKind::Confirmation,
                                ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        return;
    if (!core::CheckExclusiveDatabaseUse(true))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        RunGlobalChange(m_kind, t.Table, oldValue, newValue);
    } catch (const std::exception &e) {
        // The cursor is restored before the message, or the wait cursor would stay over the
        // message box.
        QApplication::restoreOverrideCursor();
        core::ShowMessageDialog(QStringLiteral("an error occured") + QLatin1Char('\n')
                                    + QString::fromUtf8(e.what()),
                                core::MsgKind::Information, ui::BtnOK);
        // A failure closes the dialog as rejected, whereas after a success it stays open for
        // another change.
        reject();
        return;
    }
    QApplication::restoreOverrideCursor();
    core::ShowMessageDialog(m_kind == GlobalChangeKind::Rename ? QStringLiteral("The Change has completed successfully")
                                                               : QStringLiteral("The Merge has completed successfully"),
                            core::MsgKind::Information, ui::BtnOK);
}

} // namespace setup
