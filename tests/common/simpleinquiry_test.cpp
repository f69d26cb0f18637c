// The simple inquiry as its callers use it on a real company: what OK and
// Escape hand back, the queue log's "Clear Log", the exports of a
// statement, a statement that writes, names the catalogue lacks, and the
// price page of an order line with its override.
#include "common/frmsimpleinquiry.h"
#include "common/lookuptest.h"
#include "core/screenregistry.h"
#include "core/systemsettings.h"
#include "platform/db/decimal.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"

#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// The sales order screen as the override sees it: a window of that name
// with the invokable method.
class StandInSalesOrders : public QWidget {
    Q_OBJECT
public:
    // The object name is what marks this widget as the sales order screen, since its class name
    // differs; without it the override would have no window of that name to hand the price to.
    StandInSalesOrders() { setObjectName(QStringLiteral("frmSalesOrders")); }
    // Q_INVOKABLE lets the method be called by its name through Qt's meta-object system, so the
    // caller needs no knowledge of this class. Name and parameter type therefore have to stay as
    // they are.
    Q_INVOKABLE void OverrideLinePrice(db::Decimal price) { prices << price; }
    QList<db::Decimal> prices;
};

// Gives null for a widget of any other class. The modal handlers rely on getting the dialog; the
// loop over top-level widgets relies on the null.
common::TfrmSimpleInquiry *inquiry(QWidget *w)
{
    return qobject_cast<common::TfrmSimpleInquiry *>(w);
}

class SimpleInquiryTest : public lookuptest::LookupTest {
protected:
    QStringList fixtureRows() const override
    {
        return {
            QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION) values ('W1', 'Widget')"),
            QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION) values ('W2', 'Washer')"),
            QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION) values ('W3', 'Wheel')"),
            QStringLiteral("insert into OUTPUTQUEUELOG (OUTPUTNAME, STATUSMESSAGE) values ('Stock', 'Done')"),
            QStringLiteral("insert into USERMASTER (USERNAME, ADLEVEL, DISPLAYSALESCOSTS, CANNOTCHANGEORDERPRICES) "
                           "values ('RHONA', 0, 1, 0)"),
            QStringLiteral("insert into USERMASTER (USERNAME, ADLEVEL, DISPLAYSALESCOSTS, CANNOTCHANGEORDERPRICES) "
                           "values ('CLERK', 0, 0, 1)"),
            QStringLiteral("insert into SALESLINES (SYSUNIQUEID, ORDERNUMBER) values (5001, 'S1')"),
            // Price levels of their own for the lines.
            QStringLiteral("ALTER PROCEDURE GET_SALESLINEPRICES (SYSID BIGINT) RETURNS (PRICELEVEL VARCHAR(50), "
                           "CALCULATEDPRICE CURRENCY_4DEC, UNITCOST CURRENCY_4DEC, CALCUALTEDMARGIN NUMERIC(18,4), "
                           "CALCUALTEDPROFIT CURRENCY_4DEC) AS BEGIN PRICELEVEL = 'Retail'; CALCULATEDPRICE = 12.50; "
                           "UNITCOST = 10; CALCUALTEDMARGIN = 20; CALCUALTEDPROFIT = 2.50; SUSPEND; END"),
            QStringLiteral("ALTER PROCEDURE GET_JOBLINEPRICES (SYSID BIGINT) RETURNS (PRICELEVEL VARCHAR(50), "
                           "CALCULATEDPRICE CURRENCY_4DEC, UNITCOST CURRENCY_4DEC, CALCUALTEDMARGIN NUMERIC(18,4), "
                           "CALCUALTEDPROFIT CURRENCY_4DEC) AS BEGIN PRICELEVEL = 'Job rate'; CALCULATEDPRICE = 80; "
                           "SUSPEND; END"),
        };
    }

    // Each test starts as RHONA; those that need another user switch in their own body.
    void SetUp() override
    {
        LookupTest::SetUp();
        core::run().CurrentUserName = QStringLiteral("RHONA");
    }

    // Hands back the function's return value; the out argument has to be passed but is not looked
    // at. The outcome depends on what the modal handler does, so a test sets its handler before
    // calling this.
    QString select(const QString &sql, const QString &resultField, bool multi = false)
    {
        QString result;
        return common::SelectFromSqlInquiry(sql, QStringLiteral("Data"), resultField, 320, 440, false, QString(), multi,
                                            false, result);
    }
};

TEST_F(SimpleInquiryTest, OkEscapeAndSeveralRows)
{
    const QString items = QStringLiteral("select ITEMCODE, SYSUNIQUEID from ITEMMASTER order by ITEMCODE");
    // The key goes to the grid, where a user's focus would be, and must still cancel the whole
    // dialog: the result is empty although the statement has rows.
    lookuptest::onNextModal([](QWidget *w) { QTest::keyClick(inquiry(w)->DBView, Qt::Key_Escape); });
    EXPECT_EQ(select(items, QStringLiteral("ITEMCODE")), QString());

    lookuptest::onNextModal([](QWidget *w) {
        auto *view = inquiry(w)->DBView;
        view->selectAll();
        inquiry(w)->btnClose->click();
    });
    // With several rows allowed, the values come back joined by line feeds in the statement's
    // order.
    EXPECT_EQ(select(items, QStringLiteral("ITEMCODE"), true), QStringLiteral("W1\nW2\nW3"));

    // Sorting and filtering need the key in the statement.
    bool sorting = true, filtering = true;
    // Both flags start as true, so the checks for false can pass only if this handler ran and read
    // the grid.
    lookuptest::onNextModal([&](QWidget *w) {
        sorting = inquiry(w)->DBView->columnSorting;
        filtering = inquiry(w)->DBView->columnFiltering;
        inquiry(w)->btnClose->click();
    });
    // This statement has neither SYSUNIQUEID nor the requested CODE, so one call covers both the
    // switched-off grid features and the message about the result field.
    EXPECT_EQ(select(QStringLiteral("select ITEMDESCRIPTION from ITEMMASTER"), QStringLiteral("CODE")), QString());
    EXPECT_FALSE(sorting);
    EXPECT_FALSE(filtering);
    EXPECT_EQ(messageTexts().last(),
              QStringLiteral("The result field (CODE) requested was not included in your sql statement"));
}

TEST_F(SimpleInquiryTest, AStatementThatWritesFailsAndChangesNothing)
{
    EXPECT_ANY_THROW(select(QStringLiteral("delete from ITEMMASTER"), QString()));
    // The exception must not leave a dialog behind: any inquiry form still among the top-level
    // widgets makes the cast non-null.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_EQ(inquiry(w), nullptr);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from ITEMMASTER")), QStringList{QStringLiteral("3")});
}

TEST_F(SimpleInquiryTest, ExportsOfAStatementByKind)
{
    const QString sql = QStringLiteral("select ITEMCODE, ITEMDESCRIPTION from ITEMMASTER order by ITEMCODE");
    const QString xlsx = core::GetPrivateTempDirectory() + QStringLiteral("xlsxfile.xlsx");
    QString fileName;
    for (const QString &kind : {QStringLiteral("xlsx"), QStringLiteral("XLXS")}) {
        // Both spellings write to the same path, so the file is removed first; otherwise the
        // second pass could succeed on the file of the first.
        QFile::remove(xlsx);
        EXPECT_EQ(common::ExportSqlData(sql, kind, fileName), xlsx);
        EXPECT_TRUE(QFileInfo::exists(xlsx)) << kind.toStdString();
    }
    EXPECT_EQ(common::ExportSqlData(sql, QStringLiteral("Csv"), fileName),
              core::GetPrivateTempDirectory() + QStringLiteral("csvfile.csv"));
    // Opened through the out argument, which checks that it names the written file just as the
    // return value does.
    QFile csv(fileName);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(csv.readAll().startsWith("ITEMCODE,ITEMDESCRIPTION\r\nW1,Widget\r\n"));
    // An unknown kind gives an empty name.
    EXPECT_EQ(common::ExportSqlData(sql, QStringLiteral("DOC"), fileName), QString());
}

TEST_F(SimpleInquiryTest, OnlyAnAdministratorClearsTheQueueLog)
{
    bool cleared = false;
    // Takes the place of the real clearing, so the test sees that the button asked for it, not
    // that rows went.
    coretest::standIns().ClearOutputQueueLog = [&] { cleared = true; };
    const QString log = QStringLiteral("select OUTPUTNAME as \"Name\", STATUSMESSAGE as \"Status\", SYSUNIQUEID "
                                       "from OUTPUTQUEUELOG");
    bool shown = true;
    QString preview;
    lookuptest::onNextModal([&](QWidget *w) {
        shown = inquiry(w)->btnClearLog->isVisible();
        preview = inquiry(w)->DBView->previewText(0);
    });
    select(log, QString());
    EXPECT_FALSE(shown);
    // Each run's status shows under its row.
    EXPECT_EQ(preview, QStringLiteral("Done"));

    core::run().CurrentUserName = QStringLiteral("ADMIN");
    core::run().IsAdministrator = true;
    // Only the exact question is answered with Yes; any other message gets OK, so a changed
    // wording leaves the log uncleared and the test fails.
    ui::setMessageAnswerer([](const ui::MessageRequest &r) {
        return r.text == QLatin1String("Are you sure you wish to clear the log") ? ui::mrYes : ui::mrOk;
    });
    bool closed = false;
    lookuptest::onNextModal([&](QWidget *w) {
        // QPointer turns null when the widget is destroyed, so the dialog counts as closed whether
        // it was deleted or only hidden.
        QPointer<QWidget> dialog(w);
        // A failed ASSERT leaves only this lambda; closed and cleared then stay false and the
        // checks after the call fail as well.
        ASSERT_TRUE(inquiry(w)->btnClearLog->isVisible());
        inquiry(w)->btnClearLog->click();
        closed = !dialog || !dialog->isVisible();
    });
    select(log, QString());
    EXPECT_TRUE(cleared);
    EXPECT_TRUE(closed);
}

TEST_F(SimpleInquiryTest, NamesTheCatalogueLacksAreRefused)
{
    common::ShowTableInquiry(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMCODE,NOSUCHFIELD"), QString(), QString(),
                             QStringLiteral("SYSUNIQUEID"), QStringLiteral("Items"), QString(), QString(), false);
    EXPECT_TRUE(messageTexts().last().contains(QStringLiteral("NOSUCHFIELD")));
    // The whole text is taken as a table name and quoted back in the message, so a condition
    // tacked onto the name never reaches a statement.
    common::ShowTableInquiry(QStringLiteral("ITEMMASTER where 1=1 or"), QStringLiteral("ITEMCODE"), QString(),
                             QString(), QStringLiteral("SYSUNIQUEID"), QStringLiteral("Items"), QString(), QString(),
                             false);
    EXPECT_TRUE(messageTexts().last().contains(QStringLiteral("ITEMMASTER where 1=1 or")));
}

TEST_F(SimpleInquiryTest, ThePricePageOfASalesAndAJobLine)
{
    // Runs look on the open dialog with the price page in front. The page is switched first
    // because isVisible is false for a widget on a tab that is not current, whatever its own
    // setting.
    auto showPrices = [&](double lineId, std::function<void(common::TfrmSimpleInquiry *)> look) {
        lookuptest::onNextModal([look](QWidget *w) {
            auto *form = inquiry(w);
            form->pcSimpleInquiry->setCurrentWidget(form->tsPricelevels);
            look(form);
        });
        common::ShowTableInquiry(QStringLiteral("SALESLINES"), QStringLiteral("SYSUNIQUEID,ORDERNUMBER"),
                                 QStringLiteral("F,T,"), QStringLiteral("SYSID,Order,"), QStringLiteral("SYSUNIQUEID"),
                                 QStringLiteral("Price Changes"), QString(), QString(), false, QString(), QString(), true,
                                 lineId);
    };
    QString level;
    bool costs = false, overridable = false;
    showPrices(5001, [&](common::TfrmSimpleInquiry *f) {
        level = f->qryPrices_->fieldByName(QStringLiteral("PRICELEVEL")).asString();
        costs = f->DBViewPrices->columnByFieldName(QStringLiteral("UNITCOST"))->isVisible();
        overridable = f->btnOverridePrice->isVisible();
        // The search belongs to the inquiry's rows and is hidden while the price page shows.
        EXPECT_FALSE(f->GridSearch->isVisible());
    });
    EXPECT_EQ(level, QStringLiteral("Retail"));
    EXPECT_TRUE(costs);
    EXPECT_TRUE(overridable);

    core::run().CurrentUserName = QStringLiteral("CLERK");
    // No sales line has the key 777, so the prices come from the job procedure. costs and
    // overridable are still true from the first call, so false afterwards shows that this handler
    // set them.
    showPrices(777, [&](common::TfrmSimpleInquiry *f) {
        level = f->qryPrices_->fieldByName(QStringLiteral("PRICELEVEL")).asString();
        costs = f->DBViewPrices->columnByFieldName(QStringLiteral("CALCUALTEDPROFIT"))->isVisible();
        overridable = f->btnOverridePrice->isVisible();
    });
    EXPECT_EQ(level, QStringLiteral("Job rate"));
    EXPECT_FALSE(costs);
    EXPECT_FALSE(overridable);

    // The open sales order screen takes the chosen price, and the dialog closes.
    core::run().CurrentUserName = QStringLiteral("RHONA");
    // Has to exist before the button is clicked, as the override looks for an open sales order
    // screen.
    StandInSalesOrders orders;
    orders.show();
    bool closed = false;
    showPrices(5001, [&](common::TfrmSimpleInquiry *f) {
        QPointer<QWidget> dialog(f);
        f->btnOverridePrice->click();
        closed = !dialog || !dialog->isVisible();
    });
    // ASSERT rather than EXPECT, because first() on an empty list is not allowed.
    ASSERT_EQ(orders.prices.size(), 1);
    // Compared as decimals: the price arrives as the procedure gave it, 12.50, and only once.
    EXPECT_EQ(orders.prices.first(), db::Decimal::parse(QStringLiteral("12.50")));
    EXPECT_TRUE(closed);
}

TEST_F(SimpleInquiryTest, TheActionsOpenTheRegisteredRoutines)
{
    common::RegisterSimpleInquiry();
    QString caption;
    int width = 0;
    lookuptest::onNextModal([&](QWidget *w) {
        caption = w->windowTitle();
        width = w->width();
    });
    ASSERT_TRUE(core::IsOpenRoutineRegistered(QStringLiteral("SelectFromSqlInquiry")));
    dm->MainActions->find(QStringLiteral("acQueueLog"))->execute();
    EXPECT_EQ(caption, QStringLiteral("Queue Log"));
    EXPECT_EQ(width, 600);
    // The point of sale's signed-in stations open as a table inquiry.
    caption.clear();
    // Drops messages left by the queue log, so the check for none speaks of the sessions action
    // alone.
    ui::clearShownMessages();
    lookuptest::onNextModal([&](QWidget *w) { caption = w->windowTitle(); });
    dm->MainActions->find(QStringLiteral("acPOSSessions"))->execute();
    // Lets events still queued by the action run before the caption is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(caption, QStringLiteral("POS Sessions"));
    EXPECT_TRUE(ui::shownMessages().isEmpty());
    // Empty routines replace the registered ones, so that later tests in the same process do not
    // open this dialog through them.
    core::RegisterOpenRoutine(QStringLiteral("ShowTableInquiry"), {});
    core::RegisterOpenRoutine(QStringLiteral("SelectFromSqlInquiry"), {});
}

} // namespace

#include "simpleinquiry_test.moc"
