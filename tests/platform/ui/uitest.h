#pragma once
// Shared set-up of the screen-framework tests: a company copy with a table
// of 5,000 rows, a user who keeps grid layouts, the main data module
// connected to it, and two sample screens opened through their open
// routines the way every screen of the program is.

#include "../../core/coretest.h"

#include "common/gridlayouts.h"
#include "common/screenprep.h"
#include "platform/db/dataset.h"
#include "platform/ui/screenform.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

namespace uitest {

constexpr int kRows = 5000;

// A list of items with an entry page: what a typical master screen declares.
class TfrmSampleItems : public ui::TScreenForm {
public:
    explicit TfrmSampleItems(const QString &formName = QStringLiteral("frmSampleItems"),
                             const QString &caption = QStringLiteral("Sample Items"))
        : TScreenForm(formName, caption)
    {
        ui::ScreenDeclaration d;
        d.master.selectSql = QStringLiteral(
            "select SYSUNIQUEID, CODE, DESCRIPTION, QTY, PRICE, CREATED from TESTITEMS order by SYSUNIQUEID");
        d.master.updateTable = QStringLiteral("TESTITEMS");
        d.entry.selectSql = QStringLiteral("select * from TESTITEMS where SYSUNIQUEID = :SYSUNIQUEID");
        d.entry.updateTable = QStringLiteral("TESTITEMS");
        d.listColumns = {
            {QStringLiteral("CODE"), QStringLiteral("Code"), 80},
            {QStringLiteral("DESCRIPTION"), QStringLiteral("Description"), 200},
            {QStringLiteral("QTY"), QStringLiteral("Quantity"), 70, 0, true, ui::SummaryKind::Sum},
            {QStringLiteral("PRICE"), QStringLiteral("Price"), 70},
            {QStringLiteral("CREATED"), QStringLiteral("Created"), 120},
        };
        d.entryFields = {{.field = QStringLiteral("CODE"), .caption = QStringLiteral("Code")},
                         {.field = QStringLiteral("DESCRIPTION"), .caption = QStringLiteral("Description")}};
        declare(d, common::companyScreenContext());
        // A second list of the same rows on a dataset of another name.
        qryHistory = addDataSet(QStringLiteral("qryHistory"), d.master);
        historyGrid = new ui::TGrid(QStringLiteral("HistoryGrid"), this);
        historyView = historyGrid->addTableView(QStringLiteral("HistoryView"));
        historyView->addColumn(QStringLiteral("CREATED"), QStringLiteral("Created"));
        historyView->setDataSet(qryHistory);
        resize(700, 400);
        qryMaster_->open();
        qryMasterEntry_->open();
        qryHistory->open();
    }

    int adds = 0, saves = 0, cancels = 0, deletes = 0;
    db::SqlDataSet *qryHistory = nullptr;
    ui::TGrid *historyGrid = nullptr;
    ui::TGridDBTableView *historyView = nullptr;

protected:
    void acAddExecute() override { ++adds; TScreenForm::acAddExecute(); }
    void acSaveExecute() override { ++saves; TScreenForm::acSaveExecute(); }
    void acCancelExecute() override { ++cancels; TScreenForm::acCancelExecute(); }
    void acDeleteExecute() override { ++deletes; }
};

// A second screen, to tell which one a key reaches.
class TfrmSampleOther : public TfrmSampleItems {
public:
    TfrmSampleOther() : TfrmSampleItems(QStringLiteral("frmSampleOther"), QStringLiteral("Sample Other")) {}
};

inline QPointer<TfrmSampleItems> frmSampleItems;
inline QPointer<TfrmSampleOther> frmSampleOther;
inline int sampleItemsReused = 0;

// The open routines. The list page restores the user's layout as the list
// grid set-up does when it is shown.
inline TfrmSampleItems *ShowSampleItems()
{
    return common::OpenScreen(
        frmSampleItems, [](TfrmSampleItems &) { ++sampleItemsReused; },
        [](TfrmSampleItems &f) { common::RestoreGridLayout(&f, nullptr, nullptr, QString()); });
}

inline TfrmSampleOther *ShowSampleOther()
{
    return common::OpenScreen(frmSampleOther, {}, [](TfrmSampleOther &f) {
        common::RestoreGridLayout(&f, nullptr, nullptr, QString());
    });
}

class UiTest : public coretest::CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        // The company is filled once per test executable and copied per case.
        company = testsupport::preparedCompanyDatabase(companyKind(), [this](db::Database &d) { fillCompany(d); });
        core::setCipher(coretest::testCipher);
        writeOverride(company);
        connectModule();
        sampleItemsReused = 0;
        testsupport::setUpDone("UiTest");
    }

    // What the company holds before the program first connects to it. A
    // fixture that fills more names a kind of its own.
    virtual QString companyKind() const { return QStringLiteral("uitest"); }
    virtual void fillCompany(db::Database &setup)
    {
        db::runInOwnTransaction(setup, [&](db::Transaction &t) {
            db::execSql(setup,
                        QStringLiteral("CREATE TABLE TESTITEMS (SYSUNIQUEID BIGINT NOT NULL PRIMARY KEY, "
                                       "CODE VARCHAR(20), DESCRIPTION VARCHAR(100), QTY INTEGER, "
                                       "PRICE NUMERIC(18,2), CREATED TIMESTAMP)"),
                        {}, &t);
        });
        db::runInOwnTransaction(setup, [&](db::Transaction &t) {
            db::execSql(setup,
                        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
                                       "WHILE (I <= %1) DO BEGIN "
                                       "INSERT INTO TESTITEMS VALUES (:I, 'IT' || LPAD(CAST(:I AS VARCHAR(10)), 5, '0'), "
                                       "'Item number ' || :I, MOD(:I, 7), :I * 1.25, "
                                       "DATEADD(:I MINUTE TO TIMESTAMP '2026-03-01 08:30:00')); "
                                       "I = I + 1; END END")
                            .arg(kRows),
                        {}, &t);
            db::execSql(setup,
                        QStringLiteral("INSERT INTO USERMASTER (USERNAME, ADLEVEL, PWORD, SAVEGRIDLAYOUT) "
                                       "VALUES ('ADMIN', 1, '', 1)"),
                        {}, &t);
            db::execSql(setup,
                        QStringLiteral("INSERT INTO USERMASTER (USERNAME, ADLEVEL, PWORD, SAVEGRIDLAYOUT) "
                                       "VALUES ('NOLAYOUTS', 1, '', 0)"),
                        {}, &t);
        });
    }

    void TearDown() override
    {
        closeScreens(false);
        CoreTest::TearDown();
    }

    void connectModule()
    {
        core::TdmModule::create();
        ASSERT_TRUE(core::run().DatabaseConnected) << messageTexts().join(QLatin1Char('|')).toStdString();
        core::run().CurrentUserName = QStringLiteral("ADMIN");
        ui::clearShownMessages();
    }

    // A restart of the program: every screen closed, the module gone, a new
    // one connected.
    void restart()
    {
        closeScreens(true);
        delete core::dmModule();
        core::setDmModule(nullptr);
        connectModule();
    }

    // Closing (as the user does, which saves layouts) or freeing outright.
    static void closeScreens(bool asUser)
    {
        // Screens own top-level children (their pop-up menus), which go with
        // them: guard every screen before the first one goes.
        QList<QPointer<ui::TScreenForm>> screens;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<ui::TScreenForm *>(w))
                screens << s;
        for (const QPointer<ui::TScreenForm> &s : screens) {
            if (!s)
                continue;
            if (asUser)
                s->close();
            else
                delete s.data();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static int openScreensNamed(const QString &name)
    {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == name && qobject_cast<ui::TScreenForm *>(w))
                ++n;
        return n;
    }

    static bool activate(QWidget *w)
    {
        w->show();
        w->activateWindow();
        w->raise();
        return QTest::qWaitForWindowActive(w);
    }

    QVariant committed(const QString &sql) const { return valueFrom(company, sql); }

    QString company;
};

} // namespace uitest
