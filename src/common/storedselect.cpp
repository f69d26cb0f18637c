#include "common/storedselect.h"

#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqltext.h"

namespace common {

namespace {

const char *const kOwnTransaction = "storedSelectTransaction";

// The text alone already tells most refusals apart (a second statement
// after a semicolon, a first word other than SELECT or WITH); the server's
// word on the prepared statement settles the rest. The server files a
// select WITH LOCK as a plain select, though it locks every row it reads.
bool looksLikeOneSelect(const QString &Sql)
{
    if (!core::CheckSelectStatement(Sql, db::parseNamedParams(Sql).names).isEmpty())
        return false;
    const QVector<db::SqlScanner::Word> words = db::SqlScanner::words(Sql);
    for (int i = 1; i < words.size(); ++i)
        if (words.at(i).upper == QLatin1String("LOCK") && words.at(i - 1).upper == QLatin1String("WITH"))
            return false;
    return true;
}

// The dataset's own read-only transaction: a stored text never runs where
// a write could be committed, whatever transaction the dataset had before.
db::Transaction *readOnlyTransactionOf(db::SqlDataSet &DataSet)
{
    auto *own = DataSet.findChild<db::Transaction *>(QLatin1String(kOwnTransaction), Qt::FindDirectChildrenOnly);
    if (!own) {
        own = new db::Transaction(DataSet.database(), db::TransactionParams::read(), &DataSet);
        own->setObjectName(QLatin1String(kOwnTransaction));
    }
    return own;
}

// Prepares the text on a read-only transaction: true when the server calls
// it a select that only reads. Errors of the prepare go to the caller.
bool preparesAsPlainSelect(db::Database &Database, db::Transaction &Read, const QString &Sql)
{
    Read.ensureStarted();
    db::Query q(&Database, Sql, &Read);
    return q.isPlainSelect();
}

} // namespace

bool IsSingleSelect(const QString &Sql)
{
    if (!looksLikeOneSelect(Sql))
        return false;
    db::Database &database = core::companyDatabase();
    db::Transaction read(&database, db::TransactionParams::read());
    try {
        read.start();
        db::Query q(&database, Sql, &read);
        // A text the server cannot prepare is no select either; the
        // question is answered, not reported.
        q.description = QStringLiteral("nodberror");
        const bool plain = q.isPlainSelect();
        q.close();
        read.commit();
        return plain;
    } catch (const db::DbError &) {
        return false;
    } catch (const db::Abort &) {
        return false;
    }
}

bool OpenStoredSelect(db::SqlDataSet &DataSet, const QString &Sql, const QVariantMap &Params)
{
    if (!looksLikeOneSelect(Sql)) {
        core::ShowMessageDialog(kOnlySelectStatement, core::MsgKind::Error, ui::BtnOK);
        return false;
    }
    db::Transaction *read = readOnlyTransactionOf(DataSet);
    try {
        if (!preparesAsPlainSelect(*DataSet.database(), *read, Sql)) {
            core::ShowMessageDialog(kOnlySelectStatement, core::MsgKind::Error, ui::BtnOK);
            return false;
        }
    } catch (const db::DbError &) {
        // The database's error handler has told the user; nothing was
        // closed yet, so the page still shows what it showed.
        return false;
    } catch (const db::Abort &) {
        return false;
    }

    const bool wasActive = DataSet.isActive();
    const QString oldSql = DataSet.selectSql();
    QVariantMap oldParams;
    for (const QString &name : DataSet.paramNames())
        oldParams.insert(name, DataSet.param(name));
    db::Transaction *oldTransaction = DataSet.transaction();

    DataSet.close();
    DataSet.setTransaction(read);
    DataSet.setSelectSql(Sql);
    for (auto it = Params.cbegin(); it != Params.cend(); ++it)
        DataSet.setParam(it.key(), it.value());
    try {
        DataSet.open();
        DataSet.loadFieldDomains();
        return true;
    } catch (const db::DbError &) {
    } catch (const db::Abort &) {
    }
    // The statement failed while running (its error is reported): the page
    // goes back to what it showed.
    try {
        DataSet.close();
        DataSet.setTransaction(oldTransaction);
        DataSet.setSelectSql(oldSql);
        for (auto it = oldParams.cbegin(); it != oldParams.cend(); ++it)
            DataSet.setParam(it.key(), it.value());
        if (wasActive)
            DataSet.open();
    } catch (const db::DbError &) {
    } catch (const db::Abort &) {
    }
    return false;
}

} // namespace common
