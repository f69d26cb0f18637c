/*
 * Sets up a company for each test, defines an edit view in it and opens that view the way the
 * program does. A view is a row in OUTPUTMASTER, with its script in CUSTOMSCRIPTS if it has one,
 * and both must carry the names that the opening request repeats. A view of the style Custom Entry
 * stays open and is handed back to the test; with another style the opening blocks, so the test's
 * work runs in a callback meanwhile. Scripts answer through rows in ANALYSISGROUPS or through
 * their variable Log. Forms left open are deleted before the company goes.
 */
#pragma once
// What the edit view's tests share: a fresh company copy with two tables
// of its own, vans (VEHICLES) and their services (VEHICLESERVICES), views
// defined with their scripts, and openings that hand back the error that
// reached the caller.
#include "core/coretest.h"
#include "core/fieldlookups.h"
#include "server/serverdb.h"

#include "common/gridlayouts.h"
#include "common/screenutils.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "customscreens/editview/customentry.h"
#include "customscreens/editview/frmeditform.h"
#include "customscreens/editviewhost.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/layoutcontrol.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/verticalgrid.h"
#include "platform/settings/settings.h"
#include "reporting/layouts/layoutstorage.h"
#include "setup/customisation/userdeftables.h"

#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using customscreens::TfrmEditForm;

// Script text that gives a view the procedure Mark, whose rows marks() reads back. Inside a Pascal
// string two quotes stand for one, so Mark('A') runs an insert with values ('A').
const char *const kVanMark = "procedure Mark(s: String);\n"
                          "begin\n"
                          "  ExecuteSQL('insert into ANALYSISGROUPS (ANALYSISGROUP) values (''' + s + ''')');\n"
                          "end;\n";

// A derived class can override makeCompany to run the same set-up on another kind of company; the
// rest of SetUp needs just the name it returns.
class EditViewTest : public coretest::CoreTest {
protected:
    // The company the workstation opens: a fresh embedded copy; empty
    // (with why) when there is none to be had.
    virtual QString makeCompany(QString &why)
    {
        (void)why;
        return singleUserCompany();
    }

    void SetUp() override
    {
        CoreTest::SetUp();
        core::setCipher(coretest::testCipher);
        QString why;
        company = makeCompany(why);
        if (company.isEmpty()) {
            // Having no company normally skips the test, but where the run insists on one it is a
            // failure. Both macros return from SetUp, so nothing below runs without a company;
            // TearDown is still called.
            if (serverdb::mustRun())
                FAIL() << why.toStdString();
            GTEST_SKIP() << why.toStdString();
        }
        dm = createFor(company);
        ASSERT_TRUE(dm->IBDatabase->isConnected());
        core::run().CurrentUserName = QStringLiteral("ADMIN");
        core::run().IsAdministrator = true;
        core::run().AppPath = programDir + QLatin1Char('/');
        db::Database &d = core::companyDatabase();
        setup::CreateUserDefinedTable(d, QStringLiteral("VEHICLES"),
                                      {{QStringLiteral("REGO"), QStringLiteral("VARCHAR"), 20, {}},
                                       {QStringLiteral("MAKE"), QStringLiteral("VARCHAR"), 30, {}},
                                       {QStringLiteral("ODOMETER"), QStringLiteral("INTEGER"), 0, {}},
                                       {QStringLiteral("ACTIVE"), QStringLiteral("INTEGER"), 0, {}}});
        setup::CreateUserDefinedTable(d, QStringLiteral("VEHICLESERVICES"),
                                      {{QStringLiteral("SERVICE"), QStringLiteral("VARCHAR"), 40, {}}});
        // The keys are fixed so that services and tests can name a van by number. Ordered by REGO,
        // as open() does unless told otherwise, UTE-003 comes first: key 103, inactive and without
        // services.
        exec("insert into TVNDEF_VEHICLES (SYSUNIQUEID, REGO, MAKE, ODOMETER, ACTIVE) values (101, 'VAN-001', "
             "'Transit', 12000, 1)");
        exec("insert into TVNDEF_VEHICLES (SYSUNIQUEID, REGO, MAKE, ODOMETER, ACTIVE) values (102, 'VAN-002', "
             "'Sprinter', 56000, 1)");
        exec("insert into TVNDEF_VEHICLES (SYSUNIQUEID, REGO, MAKE, ODOMETER, ACTIVE) values (103, 'UTE-003', "
             "'Hilux', 3000, 0)");
        exec("insert into TVNDEF_VEHICLESERVICES (HEADERSYSUNIQUEID, SERVICE) values (101, 'Oil change')");
        exec("insert into TVNDEF_VEHICLESERVICES (HEADERSYSUNIQUEID, SERVICE) values (101, 'Tyres')");
        exec("insert into TVNDEF_VEHICLESERVICES (HEADERSYSUNIQUEID, SERVICE) values (102, 'Brakes')");
    }

    void TearDown() override
    {
        // The answerer is set outside the fixture and would otherwise answer the messages of the
        // next test.
        ui::setMessageAnswerer({});
        // The forms are collected before one is deleted, as deleting changes the list of top-level
        // widgets. Should one form take another with it, the QPointer of the second turns null,
        // and deleting null does nothing.
        QList<QPointer<TfrmEditForm>> open;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *form = qobject_cast<TfrmEditForm *>(w))
                open << form;
        for (const QPointer<TfrmEditForm> &form : open)
            delete form.data();
        // What was handed to deleteLater waits for an event loop that may not run again in this
        // test. It is deleted here, while the company is still open.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CoreTest::TearDown();
    }

    // Each call has a transaction of its own. The statement is read as Latin-1, so other
    // characters belong in the parameters.
    void exec(const char *sql, const QVariantMap &params = {})
    {
        db::Database &d = core::companyDatabase();
        db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, QLatin1String(sql), params, &t); });
    }

    // Defines the view and its script ("" for none).
    void define(const QString &name, const QString &title, const QString &style, const QString &script)
    {
        // OUTPUTFILENAME is the name of the script, the view's name and " Script", or null for a
        // view without one. Here :S is the style; in the second insert it is the script text.
        exec("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTGROUP, OUTPUTFILENAME, ANALYSISTITLE, "
             "EDITVIEWSTYLE) values (:N, 5, 'Custom', :F, :T, :S)",
             {{QStringLiteral("N"), name},
              {QStringLiteral("F"), script.isEmpty() ? QVariant() : QVariant(name + QStringLiteral(" Script"))},
              {QStringLiteral("T"), title},
              {QStringLiteral("S"), style}});
        if (!script.isEmpty())
            exec("insert into CUSTOMSCRIPTS (SCRIPTDESCRIPTION, SCRIPTSTYLE, USERNAME, CUSTOMSCRIPT) values (:N, "
                 "'Edit View', 'ALL_USERS', :S)",
                 {{QStringLiteral("N"), name + QStringLiteral(" Script")}, {QStringLiteral("S"), script}});
    }

    db::SqlDataSet *query(const QString &sql)
    {
        auto *d = new db::SqlDataSet(&core::companyDatabase(), &owner);
        d->setSelectSql(sql);
        d->open();
        return d;
    }

    // Repeats by hand what define() stores: the type 5 and the script name must agree with it.
    reporting::TReporterInfo request(const QString &name, const QString &title, const QString &style)
    {
        reporting::TReporterInfo info;
        info.OutputName = name;
        info.OutputType = 5;
        info.ReportName = name + QStringLiteral(" Script");
        info.AnalysisTitle = title;
        info.EditViewStyle = style;
        return info;
    }

    // Opens the view; a modal one runs During while it is up, then closes.
    QString open(const QString &name, const QString &title, const QString &style, bool withLines,
                 std::function<void(TfrmEditForm *)> During = {},
                 const QString &masterSql = QStringLiteral("select * from TVNDEF_VEHICLES order by REGO"),
                 const QString &linesSql = QStringLiteral("select * from TVNDEF_VEHICLESERVICES"))
    {
        db::SqlDataSet *master = query(masterSql);
        db::SqlDataSet *lines = withLines ? query(linesSql) : nullptr;
        // The callback is arranged before the view opens, because ShowEditView returns from a
        // modal view just after it has closed. Closing the form at the end is what lets the call
        // return.
        if (style != QLatin1String("Custom Entry"))
            whenModal([During](QWidget *modal) {
                auto *form = qobject_cast<TfrmEditForm *>(modal);
                ASSERT_NE(form, nullptr);
                if (During)
                    During(form);
                form->close();
            });
        // An error that reaches the caller comes back as text, so an empty result means that the
        // view opened without one.
        try {
            customscreens::ShowEditView(request(name, title, style), master, lines, false);
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }

    // Defines and opens in one go, with the name serving as title too. The form is looked up by
    // its object name, and the result is null if it did not open.
    TfrmEditForm *openCustomEntry(const QString &name, const QString &script, bool withLines = true)
    {
        define(name, name, QStringLiteral("Custom Entry"), script);
        EXPECT_EQ(open(name, name, QStringLiteral("Custom Entry"), withLines), QString());
        auto *form = qobject_cast<TfrmEditForm *>(common::FindFormByName(QStringLiteral("frmEditForm")));
        if (form) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        }
        return form;
    }

    QString marks() const
    {
        // The inner select puts the rows in the order they were added, and list joins them with a
        // bar. After Mark('A') and Mark('B') the text ends in A|B.
        return valueFrom(company, QStringLiteral("select list(ANALYSISGROUP, '|') from (select ANALYSISGROUP from "
                                                 "ANALYSISGROUPS order by SYSUNIQUEID)"))
            .toString();
    }

    int count(const QString &sql) const { return valueFrom(company, sql).toInt(); }

    // What the view's script noted in its variable Log, and that emptied.
    static QString log(TfrmEditForm *Form)
    {
        return Form->Host->CustomScripter.value(QStringLiteral("Log")).toVariant().toString();
    }
    static void clearLog(TfrmEditForm *Form)
    {
        // Lets a test look at what is noted from here on. The script has to declare the variable
        // Log.
        Form->Host->CustomScripter.setValue(QStringLiteral("Log"), script::Value(QString()));
    }

    QString company;
    core::TdmModule *dm = nullptr;
    // Parent of the datasets that query() makes, so a test does not delete them itself.
    QObject owner;
};

} // namespace
