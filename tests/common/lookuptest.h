#pragma once
// Shared set-up of the lookup tests: a fresh company database with the rows
// a test inserts, the main data module connected to it, and every statement
// the routines send recorded.
#include "core/standins.h"
#include "../core/coretest.h"

#include <QDialog>

#include "common/lookupstrings.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <functional>

namespace lookuptest {

// Runs Action on the next modal dialog as soon as it shows; the modal call
// that opened it returns when Action closes it. A dialog that Action leaves
// open is rejected, so that a failing test cannot hang.
inline QList<QPointer<QTimer>> &modalDrivers()
{
    static QList<QPointer<QTimer>> drivers;
    return drivers;
}

inline void onNextModal(std::function<void(QWidget *dialog)> Action)
{
    auto *timer = new QTimer(qApp);
    modalDrivers() << timer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, Action] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        QPointer<QWidget> dialog(w);
        Action(w);
        if (dialog && dialog->isVisible())
            if (auto *d = qobject_cast<QDialog *>(dialog.data()))
                d->reject();
    });
    timer->start();
}

// The texts a view's column shows, row by row.
inline QStringList columnTexts(ui::TGridView *view, const QString &field)
{
    QStringList values;
    const int at = int(view->columns().indexOf(view->columnByFieldName(field)));
    for (int row = 0; row < view->dataModel()->rowCount(); ++row)
        values << view->dataModel()->text(row, at);
    return values;
}

// No modal dialog is waiting to be driven any more.
inline void stopModalDrivers()
{
    for (const QPointer<QTimer> &t : modalDrivers())
        delete t.data();
    modalDrivers().clear();
}

class LookupTest : public coretest::CoreTest {
protected:
    // Statements run on the fresh company before the main data module opens it.
    virtual QStringList fixtureRows() const { return {}; }

    void SetUp() override
    {
        CoreTest::SetUp();
        company = testsupport::freshCompanyDatabase();
        {
            db::Database setup;
            setup.setDatabaseName(company);
            setup.open();
            for (const QString &sql : fixtureRows())
                db::runInOwnTransaction(setup, [&](db::Transaction &t) { db::execSql(setup, sql, {}, &t); });
            setup.close();
        }
        writeOverride(company);
        dm = core::TdmModule::create();
        ASSERT_TRUE(core::run().DatabaseConnected) << messageTexts().join(QLatin1Char('|')).toStdString();
        standInDocuments();
        ui::clearShownMessages();
        common::ClearLookupStringsCache();
        dm->ReadTransaction->beforeExecute = [this](db::Query &q) { sent << q.sql(); };
        testsupport::setUpDone("LookupTest");
    }

    // What the lookups ask of the point of sale and the job templates, as
    // the documents subsystem answers it.
    void standInDocuments()
    {
        coretest::StandIns &s = coretest::standIns();
        s.GetUserPOSSiteName = [] {
            core::TdmModule *dm = core::dmModule();
            return db::executeProcedure(*dm->IBDatabase, QStringLiteral("RETURN_POSSITENAME"),
                                        {core::run().CurrentUserName}, dm->ReadTransaction)
                .value(QStringLiteral("THESITENAME"))
                .toString();
        };
        s.IsSingleScheduleTaskTemplate = [](const QString &code) {
            core::TdmModule *dm = core::dmModule();
            return db::selectValue(*dm->IBDatabase,
                                   QStringLiteral("select count(*) from TEMPLATETASKS where TEMPLATECODE=:T "
                                                  "and NOSCHEDULING=0"),
                                   {{QStringLiteral("T"), code}}, dm->ReadTransaction)
                       .toLongLong()
                == 1;
        };
    }

    void TearDown() override
    {
        stopModalDrivers();
        if (dm)
            dm->ReadTransaction->beforeExecute = {};
        common::ClearLookupStringsCache();
        CoreTest::TearDown();
    }

    // Runs a statement of the test itself in a transaction of its own.
    void exec(const QString &sql, const QVariantMap &params = {})
    {
        db::runInOwnTransaction(*dm->IBDatabase, [&](db::Transaction &t) { db::execSql(*dm->IBDatabase, sql, params, &t); });
    }

    // Every row of a statement, its columns joined by "|".
    QStringList rows(const QString &sql, const QVariantMap &params = {})
    {
        QStringList out;
        db::Query q(dm->IBDatabase, sql, dm->ReadTransaction);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.execute();
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.columnCount(); ++i)
                values << q.value(i).toString();
            out << values.join(QLatin1Char('|'));
        }
        return out;
    }

    QString company;
    core::TdmModule *dm = nullptr;
    QStringList sent;
};

} // namespace lookuptest
