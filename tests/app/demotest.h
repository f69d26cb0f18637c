#pragma once
// Shared set-up of the program's walks through its windows: a fresh copy of
// the demonstration company (the template company with schema/demo/demo.sql
// run on it, as "tarvane-makedb --demo" makes it), its administrator signed
// in, the main window over the main data module, every provider installed
// as the program installs it, and a few helpers to drive screens and read
// the stored rows.

#include "../core/coretest.h"

#include "core/frmmain.h"
#include "core/maindm.h"
#include "core/screenregistry.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/sqlscript.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/screenform.h"
#include "support/testdb.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>

// Texts in failure messages as text.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace demotest {

class DemoCompanyTest : public coretest::CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        company = testsupport::freshCompanyDatabase(QStringLiteral("demo"));
        {
            db::Database d;
            d.setDatabaseName(company);
            d.open();
            // The standard outputs first, as tarvane-makedb --demo runs them.
            db::runSqlFile(d, QDir(testsupport::schemaDir()).filePath(QStringLiteral("seed/outputs.sql")));
            db::runSqlFile(d, QDir(testsupport::schemaDir()).filePath(QStringLiteral("demo/demo.sql")));
            d.close();
        }
        // The standard and the demonstration company's report layouts and
        // its plant drawing, where the program looks for them (its folder's
        // "Reports"), as the build puts them.
        const QString reports = programDir + QStringLiteral("/Reports");
        QDir().mkpath(reports);
        for (const char *folder : {"seed/Reports", "demo/Reports"}) {
            const QDir shipped(QDir(testsupport::schemaDir()).filePath(QLatin1String(folder)));
            const QStringList kinds{QStringLiteral("*.fr3"), QStringLiteral("*.json")};
            for (const QString &layout : shipped.entryList(kinds, QDir::Files))
                QFile::copy(shipped.filePath(layout), reports + QLatin1Char('/') + layout);
        }
        // Its linked documents and pictures in the program folder's "demo",
        // where its rows name them.
        const QString attachments = programDir + QStringLiteral("/demo");
        QDir().mkpath(attachments);
        const QDir demoFiles(QDir(testsupport::schemaDir()).filePath(QStringLiteral("demo/attachments")));
        for (const QString &file : demoFiles.entryList(QDir::Files))
            QFile::copy(demoFiles.filePath(file), attachments + QLatin1Char('/') + file);
        // The till's touch pad, where station 01 names it
        // ("{AppPath}touchpads/POS.json"). The order screens' pads are left
        // out: their walks measure the lines grids without them.
        const QString pads = programDir + QStringLiteral("/touchpads");
        QDir().mkpath(pads);
        const QDir shippedPads(QDir(testsupport::schemaDir()).filePath(QStringLiteral("demo/touchpads")));
        QFile::copy(shippedPads.filePath(QStringLiteral("POS.json")), pads + QStringLiteral("/POS.json"));
        core::setCipher(coretest::testCipher);
        writeOverride(company);
        core::TdmModule::create();
        ASSERT_TRUE(core::run().DatabaseConnected) << messageTexts().join(QLatin1Char('|')).toStdString();
        core::run().CurrentUserName = QStringLiteral("ADMIN");
        core::run().IsAdministrator = true;
        main = std::make_unique<core::TfrmMain>();
        main->show();
        settle();
        ui::clearShownMessages();
        testsupport::setUpDone("DemoCompanyTest");
    }

    void TearDown() override
    {
        modalTimers.reset();
        closeScreens();
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CoreTest::TearDown();
    }

    // Every screen and placeholder closed (screens own top-level children,
    // their pop-up menus: guards are kept while deleting).
    static void closeScreens()
    {
        QList<QPointer<QWidget>> open;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<ui::TScreenForm *>(w) || w->inherits("core::TfrmPlaceholder"))
                open << w;
        for (const QPointer<QWidget> &w : open)
            delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // What is queued is delivered, with a little time for timers.
    static void settle(int rounds = 10)
    {
        for (int i = 0; i < rounds; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(5);
        }
    }

    static bool activate(QWidget *w)
    {
        w->show();
        w->activateWindow();
        w->raise();
        return QTest::qWaitForWindowActive(w);
    }

    // The visible top-level window of that class, or null.
    template <class T> static T *shown()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
                return t;
        return nullptr;
    }

    // A screen opened by its action, in front.
    static QWidget *openByAction(const char *action, const char *caption)
    {
        core::dmModule()->MainActions->find(QLatin1String(action))->execute();
        settle();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == QLatin1String(caption)) {
                EXPECT_TRUE(activate(w));
                return w;
            }
        ADD_FAILURE() << action << " opened no " << caption;
        return nullptr;
    }

    static db::SqlDataSet *dataSet(QWidget *screen, const char *name)
    {
        return screen ? screen->findChild<db::SqlDataSet *>(QLatin1String(name)) : nullptr;
    }

    // The list of the screen on the order, the record and its lines
    // following it.
    static void showOrder(QWidget *screen, const QString &orderNumber)
    {
        db::SqlDataSet *list = dataSet(screen, "qryMaster_");
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->locate(QStringLiteral("ORDERNUMBER"), orderNumber)) << orderNumber.toStdString();
        settle();
        ASSERT_EQ(dataSet(screen, "qryMasterEntry_")->fieldByName(QStringLiteral("ORDERNUMBER")).asString(),
                  orderNumber);
    }

    // Through the test's own attachment, committed.
    void exec(const QString &sql, const QVariantMap &params = {}) const
    {
        db::Database &d = testsupport::sharedAttachment(company);
        db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, sql, params, &t); });
    }

    // The committed rows of a query, each row's values joined by "|" (null
    // as empty), the rows joined by ";".
    QString rows(const QString &sql, const QVariantMap &params = {}) const
    {
        db::Database &d = testsupport::sharedAttachment(company);
        db::Transaction read(&d, db::TransactionParams::read());
        db::Query q(&d, sql, &read);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.execute();
        QStringList all;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.columnCount(); ++i)
                values << db::variantText(q.value(i));
            all << values.join(QLatin1Char('|'));
        }
        q.close();
        read.commit();
        return all.join(QLatin1Char(';'));
    }

    QString company;
    std::unique_ptr<core::TfrmMain> main;
};

} // namespace demotest
