#pragma once
// Shared set-up of the set-up screens' tests: a company copy with an
// administrator "ADMIN" signed in, the main data module connected to it,
// modal windows answered by timers and every message answered and recorded.

#include "../core/coretest.h"

#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/screenform.h"
#include "setup/setupservices.h"
#include "setup/typeseditor/typebuttons.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QElapsedTimer>
#include <QTimer>

// Texts in failure messages as text.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace setuptest {

class SetupTest : public coretest::CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        // The set-up screens' open routines, as the program registers them.
        setup::RegisterSetupScreens();
        company = testsupport::freshCompanyDatabase();
        {
            db::Database &setup = testsupport::sharedAttachment(company);
            db::runInOwnTransaction(setup, [&](db::Transaction &t) {
                db::execSql(setup,
                            QStringLiteral("insert into USERMASTER (USERNAME, FIRSTNAME, LASTNAME, ADLEVEL, PWORD) "
                                           "values ('ADMIN', 'System', 'Administrator', 1, '')"),
                            {}, &t);
            });
        }
        core::setCipher(coretest::testCipher);
        writeOverride(company);
        core::TdmModule::create();
        ASSERT_TRUE(core::run().DatabaseConnected) << messageTexts().join(QLatin1Char('|')).toStdString();
        signIn(QStringLiteral("ADMIN"), true);
        prompts = setup::typesEditorPrompts();
        ui::clearShownMessages();
        testsupport::setUpDone("SetupTest");
    }

    void TearDown() override
    {
        modalTimers.reset();
        // Screens own top-level children (their pop-up menus): keep guards.
        QList<QPointer<QWidget>> screens;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<ui::TScreenForm *>(w))
                screens << w;
        for (const QPointer<QWidget> &w : screens)
            delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setup::typesEditorPrompts() = prompts;
        CoreTest::TearDown();
    }

    static void signIn(const QString &user, bool administrator)
    {
        core::run().CurrentUserName = user;
        core::run().IsAdministrator = administrator;
    }

    // Through the test's own attachment, committed.
    void exec(const QString &sql, const QVariantMap &params = {}) const
    {
        db::Database &d = testsupport::sharedAttachment(company);
        db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, sql, params, &t); });
    }

    // A value as committed, read through the test's own attachment.
    QVariant committed(const QString &sql, const QVariantMap &params = {}) const
    {
        db::Database &d = testsupport::sharedAttachment(company);
        db::Transaction read(&d, db::TransactionParams::read());
        const QVariant v = db::selectValue(d, sql, params, &read);
        read.commit();
        return v;
    }

    static bool activate(QWidget *w)
    {
        w->show();
        w->activateWindow();
        w->raise();
        return QTest::qWaitForWindowActive(w);
    }

    // Types text into a cell of a list grid and commits it as the user does,
    // with Enter or the key given (Tab moves on to the next cell).
    static void typeIntoCell(ui::TGridDBTableView *view, int row, int column, const QString &text,
                             Qt::Key key = Qt::Key_Return)
    {
        const QModelIndex at = view->model()->index(row, column);
        view->setFocus();
        view->setCurrentIndex(at);
        view->edit(at);
        auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(at));
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, key);
        // What the closed editor left queued is delivered while it lives.
        QCoreApplication::processEvents();
    }

    // Empties a cell of a list grid as the user does: its text selected,
    // deleted and committed with Enter.
    static void clearCell(ui::TGridDBTableView *view, int row, int column)
    {
        const QModelIndex at = view->model()->index(row, column);
        view->setFocus();
        view->setCurrentIndex(at);
        view->edit(at);
        auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(at));
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    static int columnOf(ui::TGridDBTableView *view, const QString &field)
    {
        return int(view->columns().indexOf(view->columnByFieldName(field)));
    }

    QString company;
    setup::TypesEditorPrompts prompts;
};

} // namespace setuptest
