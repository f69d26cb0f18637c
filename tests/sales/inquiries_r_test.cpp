// What is free to hire: the rental rows the database keeps for the rental
// lines of real orders stored through their document (a quote or a lost
// order reserves nothing), the day-by-day balance of one item and of a
// category, the selection of a category and period, and the entries of the
// sales order's line bar that open them.
//
// The fixture: category HIRE with TRAILER (3 on hand, hired out by the
// rental descriptor HIRE-TRAILER), CARAVAN (1 on hand, named by the rental
// descriptor HIRE-CARAVAN, never hired) and LADDER (no rental item at all).
// SD7 hires 1 trailer from today + 2 to today + 5, SD8 2 trailers from
// today + 4 to today + 6.
#include "../documents/linestest.h"

#include "core/actionhandlers.h"
#include "core/progress.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "documents/document.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/messagebox.h"
#include "sales/frmmassrentalavailability.h"
#include "sales/frmmassrentalselection.h"
#include "sales/frmrentalavailability.h"
#include "sales/frmsalesorders.h"
#include "sales/salesorderlinespage.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

using sales::TfrmMassRentalAvailability;
using sales::TfrmMassRentalSelection;
using sales::TfrmRentalAvailability;

const QDate kToday = QDate::currentDate();

// The order document as the order screen stores it: the header and its
// lines by order number.
documents::DocumentDecl rentalOrderDocument()
{
    documents::DocumentDecl d;
    d.record = {.headerTable = "SALESHEADER",
                .lineSets = {{.name = "Lines", .table = "SALESLINES", .linkField = "ORDERNUMBER",
                              .headerField = "ORDERNUMBER", .orderBy = "LINENUMBER"}}};
    return d;
}

class RentalTest : public linestest::LinesTest {
protected:
    void SetUp() override
    {
        LinesTest::SetUp();
        rows({"insert into CATEGORIES (CATEGORY, CATEGORYDESCRIPTION) values ('HIRE', 'Equipment for hire')",
              "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMCATEGORY, ITEMSUBCATEGORY, ONHANDQTY) "
              "values ('TRAILER', 'Box trailer', 'EA', 'HIRE', 'TOWING', 3)",
              "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMCATEGORY, ITEMSUBCATEGORY, ONHANDQTY) "
              "values ('CARAVAN', 'Caravan', 'EA', 'HIRE', 'TOWING', 1)",
              "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMCATEGORY, ONHANDQTY) "
              "values ('LADDER', 'Ladder', 'EA', 'HIRE', 4)",
              "insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, DESCRIPTORCATEGORY, "
              "RENTALFLAG, RENTALITEMCODE, STDSELLPRICE) values ('HIRE-TRAILER', 'Trailer hire', 'DAY', 'HIRE', 1, "
              "'TRAILER', 45)",
              "insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, DESCRIPTORCATEGORY, "
              "RENTALFLAG, RENTALITEMCODE) values ('HIRE-CARAVAN', 'Caravan hire', 'DAY', 'HIRE', 1, 'CARAVAN')",
              "insert into SALESTYPES (ORDERTYPE, ORDERNUMBERING, ORDERSTATUS, ORDERSTYLE, INVOICINGSTYLE, RENTALORDER) "
              "values ('RENTAL', 'Manual', 'Open', 'Delivery', 'Standard Invoicing', 1)"});
        if (count(QStringLiteral("SALESRULES"), QStringLiteral("1=1")) == 0)
            exec(QStringLiteral("insert into SALESRULES (ALLOWPRINTINGFORPLANNED) values (0)"));
        storeRentalOrder("SD7", 1, 2, 5);
        storeRentalOrder("SD8", 2, 4, 6);
        refreshReads();
    }

    void TearDown() override
    {
        document.reset();
        LinesTest::TearDown();
    }

    documents::TDocument &doc()
    {
        if (!document)
            document = std::make_unique<documents::TDocument>(rentalOrderDocument());
        return *document;
    }

    qint64 orderKey(const char *order) const
    {
        return committed(QStringLiteral("select SYSUNIQUEID from SALESHEADER where ORDERNUMBER = :N"),
                         {{QStringLiteral("N"), QLatin1String(order)}})
            .toLongLong();
    }

    // A rental order of one trailer line, stored through the document.
    void storeRentalOrder(const char *order, double qty, int outDays, int backDays)
    {
        documents::TDocument &d = doc();
        d.newRecord();
        db::SqlDataSet &h = d.header();
        const QVariantMap header = {{"ORDERNUMBER", QLatin1String(order)}, {"CUSTOMER", "Harbour Marine"},
                                    {"ORDERTYPE", "RENTAL"},  {"ORDERSTATUS", "Open"},
                                    {"ORDERDATE", kToday},   {"RENTALORDER", 1},
                                    {"RENTALSTARTDATE", kToday.addDays(outDays)},
                                    {"RENTALRETURNDATE", kToday.addDays(backDays)}};
        for (auto it = header.cbegin(); it != header.cend(); ++it)
            h.fieldByName(it.key()).setValue(it.value());
        d.addLine(QStringLiteral("Lines"), {{"LINENUMBER", 10},
                                            {"CODETYPE", "Descriptor Code"},
                                            {"LINECODE", "HIRE-TRAILER"},
                                            {"LINEDESCRIPTION", "Trailer hire"},
                                            {"LINEUNIT", "DAY"},
                                            {"RENTALITEMCODE", "TRAILER"},
                                            {"ORDERQTY", qty}});
        d.save();
    }

    // Changes the stored order's header through its document.
    void changeOrder(const char *order, const QVariantMap &values)
    {
        documents::TDocument &d = doc();
        d.load(orderKey(order));
        db::SqlDataSet &h = d.header();
        h.edit();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            h.fieldByName(it.key()).setValue(it.value());
        d.save();
    }

    void changeLine(const char *order, const QVariantMap &values)
    {
        documents::TDocument &d = doc();
        d.load(orderKey(order));
        d.changeLine(QStringLiteral("Lines"), 0, values);
        d.save();
    }

    // One column of the item's balance over the period, joined by ",".
    QString balance(const QString &item, int fromDays, int toDays, const char *column = "CLOSINGBALANCE") const
    {
        db::Database &d = testsupport::sharedAttachment(company);
        db::Transaction read(&d, db::TransactionParams::read());
        db::Query q(&d,
                    QStringLiteral("select * from RETURN_RENTALAVAILABILITY (:ITEM, :S, :E)"), &read);
        q.setParam(QStringLiteral("ITEM"), item);
        q.setParam(QStringLiteral("S"), QDateTime(kToday.addDays(fromDays), QTime(0, 0)));
        q.setParam(QStringLiteral("E"), QDateTime(kToday.addDays(toDays), QTime(0, 0)));
        q.execute();
        QStringList values;
        while (q.next())
            values << db::variantText(q.value(QLatin1String(column)));
        read.commit();
        return values.join(QLatin1Char(','));
    }

    // The rental rows: item, order, quantity, days out and in from today.
    QStringList rentalRows() const
    {
        db::Database &d = testsupport::sharedAttachment(company);
        db::Transaction read(&d, db::TransactionParams::read());
        db::Query q(&d,
                    QStringLiteral("select R.ITEMCODE, R.ORDERNUMBER, R.RENTALQTY, R.RENTALDATEOUT, R.RENTALDATEIN, "
                                   "(select count(*) from SALESLINES L where L.SYSUNIQUEID = R.HEADERSYSUNIQUEID "
                                   "and L.ORDERNUMBER = R.ORDERNUMBER) from RENTALAVAILABILITY R "
                                   "order by R.ORDERNUMBER"),
                    &read);
        q.execute();
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1 %2 %3 +%4 +%5 line%6")
                       .arg(db::variantText(q.value(0)), db::variantText(q.value(1)))
                       .arg(db::variantDouble(q.value(2)))
                       .arg(kToday.daysTo(q.value(3).toDate()))
                       .arg(kToday.daysTo(q.value(4).toDate()))
                       .arg(q.value(5).toInt());
        read.commit();
        return out;
    }

    template <class T> static T *openScreen()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<T *>(w); s && s->isVisible())
                return s;
        return nullptr;
    }

    static int screensOf(const char *formName)
    {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(formName) && w->isVisible())
                ++n;
        return n;
    }

    static QStringList rowTexts(QTableWidget *g, int row, int fromColumn = 0)
    {
        QStringList out;
        for (int c = fromColumn; c < g->columnCount(); ++c)
            out << (g->item(row, c) ? g->item(row, c)->text() : QString());
        return out;
    }

    static QStringList headerTexts(QTableWidget *g)
    {
        QStringList out;
        for (int c = 0; c < g->columnCount(); ++c)
            out << (g->horizontalHeaderItem(c) ? g->horizontalHeaderItem(c)->text() : QString());
        return out;
    }

    static QString iso(int days) { return kToday.addDays(days).toString(Qt::ISODate); }

    std::unique_ptr<documents::TDocument> document;
};

// ------------------------------------------------------------ the database

TEST_F(RentalTest, EachRentalLineOfAnOrderReservesItsItemOverTheOrdersRentalDates)
{
    EXPECT_EQ(rentalRows(), QStringList({"TRAILER SD7 1 +2 +5 line1", "TRAILER SD8 2 +4 +6 line1"}));
    // The lines were flagged as rental lines when stored.
    EXPECT_EQ(count(QStringLiteral("SALESLINES"), QStringLiteral("RENTALLINE = 1")), 2);

    // Today to today + 6: 3 on hand; 1 out on day 2, 2 out on day 4, 1 back
    // on day 5, 2 back on day 6.
    EXPECT_EQ(balance("TRAILER", 0, 6, "OPENINGBALANCE"), "3,3,3,2,2,0,1");
    EXPECT_EQ(balance("TRAILER", 0, 6, "OUTQTY"), "0,0,1,0,2,0,0");
    EXPECT_EQ(balance("TRAILER", 0, 6, "INQTY"), "0,0,0,0,0,1,2");
    EXPECT_EQ(balance("TRAILER", 0, 6), "3,3,2,2,0,1,3");
    // Starting on day 5: SD7 (out on 2, back on 5) and SD8 (out on 4) are
    // both out when the first day opens; SD7 comes back that day.
    EXPECT_EQ(balance("TRAILER", 5, 6, "OPENINGBALANCE"), "0,1");
    EXPECT_EQ(balance("TRAILER", 5, 6), "1,3");
    // Starting on day 6 SD7 is back before the first day: only SD8 is out.
    EXPECT_EQ(balance("TRAILER", 6, 7, "OPENINGBALANCE"), "1,3");
    // A rental item never hired has its on-hand every day; an item that is
    // no rental item, and a period ending before it starts, have no days.
    EXPECT_EQ(balance("CARAVAN", 0, 2), "1,1,1");
    EXPECT_EQ(balance("LADDER", 0, 6), "");
    EXPECT_EQ(balance("TRAILER", 3, 2), "");
}

TEST_F(RentalTest, TheRowsFollowTheOrderAndALineAndAQuoteOrLostOrderReservesNothing)
{
    // SD8 turned into a quote: its two trailers are free again.
    changeOrder("SD8", {{"ORDERSTATUS", "Quote"}});
    EXPECT_EQ(rentalRows(), QStringList({"TRAILER SD7 1 +2 +5 line1"}));
    EXPECT_EQ(balance("TRAILER", 0, 6), "3,3,2,2,2,3,3");
    // An order again, then lost.
    changeOrder("SD8", {{"ORDERSTATUS", "Open"}});
    EXPECT_EQ(rentalRows(), QStringList({"TRAILER SD7 1 +2 +5 line1", "TRAILER SD8 2 +4 +6 line1"}));
    changeOrder("SD8", {{"ORDERSTATUS", "Lost"}});
    EXPECT_EQ(rentalRows(), QStringList({"TRAILER SD7 1 +2 +5 line1"}));

    // New rental dates move the row; the rental quantity, when given, is
    // what is out; without it the order quantity.
    changeOrder("SD7", {{"RENTALSTARTDATE", kToday.addDays(1)}, {"RENTALRETURNDATE", kToday.addDays(3)}});
    EXPECT_EQ(rentalRows(), QStringList({"TRAILER SD7 1 +1 +3 line1"}));
    changeLine("SD7", {{"RENTALQTY", 2.0}});
    EXPECT_EQ(rentalRows(), QStringList({"TRAILER SD7 2 +1 +3 line1"}));
    changeLine("SD7", {{"RENTALQTY", QVariant()}, {"ORDERQTY", 3.0}});
    EXPECT_EQ(rentalRows(), QStringList({"TRAILER SD7 3 +1 +3 line1"}));
    // Another code: no rental line any more; the rental code again: back.
    changeLine("SD7", {{"LINECODE", "FREIGHT"}});
    EXPECT_EQ(rentalRows(), QStringList());
    changeLine("SD7", {{"LINECODE", "HIRE-TRAILER"}});
    EXPECT_EQ(rentalRows(), QStringList({"TRAILER SD7 3 +1 +3 line1"}));
    // No longer a rental order.
    changeOrder("SD7", {{"RENTALORDER", 0}});
    EXPECT_EQ(rentalRows(), QStringList());
    changeOrder("SD7", {{"RENTALORDER", 1}});
    // The line deleted takes its row.
    documents::TDocument &d = doc();
    d.load(orderKey("SD7"));
    d.deleteLine(QStringLiteral("Lines"), 0);
    d.save();
    EXPECT_EQ(rentalRows(), QStringList());

    // A rental line on an order that is no rental order, and an ordinary
    // descriptor line on a rental order, reserve nothing.
    d.load(orderKey("SD8"));
    d.header().edit();
    d.header().fieldByName(QStringLiteral("RENTALORDER")).setValue(0);
    d.header().fieldByName(QStringLiteral("ORDERSTATUS")).setValue(QStringLiteral("Open"));
    d.addLine(QStringLiteral("Lines"), {{"LINENUMBER", 20}, {"CODETYPE", "Descriptor Code"},
                                        {"LINECODE", "FREIGHT"}, {"RENTALITEMCODE", "TRAILER"}, {"ORDERQTY", 1.0}});
    d.save();
    EXPECT_EQ(rentalRows(), QStringList());
    changeOrder("SD8", {{"RENTALORDER", 1}});
    EXPECT_EQ(rentalRows(), QStringList({"TRAILER SD8 2 +4 +6 line1"}));
    // The order deleted: nothing of it stays reserved.
    exec(QStringLiteral("delete from SALESLINES where ORDERNUMBER = 'SD8'"));
    exec(QStringLiteral("delete from SALESHEADER where ORDERNUMBER = 'SD8'"));
    EXPECT_EQ(rentalRows(), QStringList());
}

// ------------------------------------------------------------ one item

TEST_F(RentalTest, OneItemShowsADayPerColumnUnderTheFourCaptionsAndOpensOnce)
{
    sales::ShowRentalAvailability(QStringLiteral("TRAILER"), kToday, kToday.addDays(6));
    settle();
    auto *f = openScreen<TfrmRentalAvailability>();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Rental Availability (TRAILER)");
    QTableWidget *g = f->grdRentalAvailability;
    ASSERT_EQ(g->rowCount(), 4);
    EXPECT_EQ(rowTexts(g, 0, 0).first(), "Opening Balance");
    EXPECT_EQ(g->item(1, 0)->text(), "(-) Out Qty");
    EXPECT_EQ(g->item(2, 0)->text(), "(+) In Qty");
    EXPECT_EQ(g->item(3, 0)->text(), "Closing Balance");
    EXPECT_EQ(headerTexts(g), QStringList({"", iso(0), iso(1), iso(2), iso(3), iso(4), iso(5), iso(6)}));
    EXPECT_EQ(rowTexts(g, 0, 1), QStringList({"3", "3", "3", "2", "2", "0", "1"}));
    EXPECT_EQ(rowTexts(g, 1, 1), QStringList({"0", "0", "1", "0", "2", "0", "0"}));
    EXPECT_EQ(rowTexts(g, 2, 1), QStringList({"0", "0", "0", "0", "0", "1", "2"}));
    EXPECT_EQ(rowTexts(g, 3, 1), QStringList({"3", "3", "2", "2", "0", "1", "3"}));

    // A second request only brings it forward: the new item is not applied.
    sales::ShowRentalAvailability(QStringLiteral("CARAVAN"), kToday, kToday);
    settle();
    EXPECT_EQ(screensOf("frmRentalAvailability"), 1);
    EXPECT_EQ(f->windowTitle(), "Rental Availability (TRAILER)");
    EXPECT_EQ(g->columnCount(), 8);

    // Its own command opens the item's availability; the button opens the
    // application's, with no item.
    QList<QVariantList> &availability = stubRoutine(QStringLiteral("ShowInventoryAvailability"));
    activate(f);
    f->acInventoryAvailability->execute();
    ASSERT_EQ(availability.size(), 1);
    EXPECT_EQ(availability.last().value(0).toString(), "TRAILER");
    f->btnInventoryAvailability->click();
    ASSERT_EQ(availability.size(), 2);
    EXPECT_EQ(availability.last().value(0).toString(), "");

    // An item that is not hired out: the caption column alone.
    f->btnClose->click();
    settle();
    EXPECT_EQ(screensOf("frmRentalAvailability"), 0);
    sales::ShowRentalAvailability(QStringLiteral("LADDER"), kToday, kToday.addDays(6));
    settle();
    auto *ladder = openScreen<TfrmRentalAvailability>();
    ASSERT_TRUE(ladder);
    EXPECT_EQ(ladder->grdRentalAvailability->columnCount(), 1);
    EXPECT_EQ(ladder->grdRentalAvailability->rowCount(), 4);
    EXPECT_EQ(ladder->grdRentalAvailability->item(3, 0)->text(), "Closing Balance");
}

// ------------------------------------------------------------ a category

TEST_F(RentalTest, ACategoryShowsEachRentalItemsClosingPerDayFromOneCallAndFocusesTheGrid)
{
    core::run().RunFormatSettings.shortDateFormat = QStringLiteral("dd/MM/yyyy");
    sales::ShowMassRentalAvailability(QStringLiteral("HIRE"), kToday, kToday.addDays(6));
    settle();
    auto *f = openScreen<TfrmMassRentalAvailability>();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Mass Rental Availability");
    EXPECT_TRUE(core::currentWaitMessage().isEmpty());
    EXPECT_EQ(core::WorkingForm(), nullptr);
    QTableWidget *g = f->grdMassRentalAvailability;
    EXPECT_TRUE(g->hasFocus() || QApplication::focusWidget() == g);
    QStringList captions = {"Category", "Sub Category", "Item Code", "Item Description", "Item Unit"};
    for (int day = 0; day <= 6; ++day)
        captions << kToday.addDays(day).toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(headerTexts(g), captions);
    EXPECT_EQ(g->columnWidth(0), 100);
    EXPECT_EQ(g->columnWidth(1), 100);
    EXPECT_EQ(g->columnWidth(2), 100);
    EXPECT_EQ(g->columnWidth(3), 160);
    // LADDER is in the category but hired by no descriptor: no row.
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(rowTexts(g, 0), QStringList({"HIRE", "TOWING", "CARAVAN", "Caravan", "EA", "1", "1", "1", "1", "1", "1",
                                           "1"}));
    EXPECT_EQ(rowTexts(g, 1), QStringList({"HIRE", "TOWING", "TRAILER", "Box trailer", "EA", "3", "3", "2", "2", "0",
                                           "1", "3"}));

    // The own command opens the focused row's item.
    QList<QVariantList> &availability = stubRoutine(QStringLiteral("ShowInventoryAvailability"));
    g->setCurrentCell(1, 3);
    f->acInventoryAvailability->execute();
    ASSERT_EQ(availability.size(), 1);
    EXPECT_EQ(availability.last().value(0).toString(), "TRAILER");

    // Start and end on the same day: one day column.
    f->btnClose->click();
    settle();
    sales::ShowMassRentalAvailability(QStringLiteral("HIRE"), kToday.addDays(4), kToday.addDays(4));
    settle();
    f = openScreen<TfrmMassRentalAvailability>();
    ASSERT_TRUE(f);
    ASSERT_EQ(f->grdMassRentalAvailability->columnCount(), 6);
    EXPECT_EQ(rowTexts(f->grdMassRentalAvailability, 1, 5), QStringList({"0"}));
}

TEST_F(RentalTest, AFailingProcedureRemovesTheWaitMessage)
{
    // A category name longer than the procedure takes fails the call.
    sales::ShowMassRentalAvailability(QString(80, QLatin1Char('H')), kToday, kToday.addDays(2));
    settle();
    EXPECT_TRUE(core::currentWaitMessage().isEmpty());
    EXPECT_EQ(core::WorkingForm(), nullptr);
    auto *f = openScreen<TfrmMassRentalAvailability>();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->grdMassRentalAvailability->rowCount(), 0);
}

// ------------------------------------------------------------ the selection

TEST_F(RentalTest, TheMainCommandAsksForACategoryAndTheComingWeekAndRefusesABlankCategory)
{
    QString category = QStringLiteral("unset");
    QDate start, end;
    bool refusedKeptOpen = false;
    bool focusOnCategory = false;
    whenModal([&](QWidget *modal) {
        auto *s = qobject_cast<TfrmMassRentalSelection *>(modal);
        ASSERT_TRUE(s);
        category = s->edtCategory->text();
        start = s->edtStartDate->typedValue().toDate();
        end = s->edtEndDate->typedValue().toDate();
        ui::clearShownMessages();
        s->btnOK->click();
        QCoreApplication::processEvents();
        refusedKeptOpen = s->isVisible() && lastMessageText() == QLatin1String("A Category is Required");
        focusOnCategory = QApplication::focusWidget() == s->edtCategory
                          || s->edtCategory->isAncestorOf(QApplication::focusWidget());
        s->edtCategory->setFocus();
        QTest::keyClicks(s->edtCategory, QStringLiteral("HIRE"));
        QCoreApplication::processEvents();
        s->btnOK->click();
    });
    core::acMassRentalAvailabilityExecute();
    settle();
    EXPECT_EQ(category, "");
    EXPECT_EQ(start, kToday);
    EXPECT_EQ(end, kToday.addDays(7));
    EXPECT_TRUE(refusedKeptOpen);
    EXPECT_TRUE(focusOnCategory);
    auto *f = openScreen<TfrmMassRentalAvailability>();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Category, "HIRE");
    EXPECT_EQ(f->StartDate, kToday);
    EXPECT_EQ(f->EndDate, kToday.addDays(7));
    EXPECT_EQ(f->grdMassRentalAvailability->columnCount(), 5 + 8);
}

TEST_F(RentalTest, ACancelledSelectionAnswersNothingAndHandsTheValuesBack)
{
    whenModal([](QWidget *modal) {
        auto *s = qobject_cast<TfrmMassRentalSelection *>(modal);
        ASSERT_TRUE(s);
        QTest::keyClicks(s->edtCategory, QStringLiteral("HIRE"));
        s->btnCancel->click();
    });
    const QVariant answer = core::CallOpenRoutine(QStringLiteral("ShowMassRentalSelection"));
    EXPECT_TRUE(answer.toMap().isEmpty());
    EXPECT_EQ(openScreen<TfrmMassRentalAvailability>(), nullptr);

    // Given values are offered as they are and handed back even when
    // cancelled.
    QString category = QStringLiteral("HIRE");
    QDate start = kToday.addDays(2), end = kToday.addDays(5);
    QString offered;
    whenModal([&offered](QWidget *modal) {
        auto *s = qobject_cast<TfrmMassRentalSelection *>(modal);
        ASSERT_TRUE(s);
        offered = s->edtCategory->text() + QLatin1Char(' ') + s->edtStartDate->typedValue().toDate().toString(Qt::ISODate)
                  + QLatin1Char(' ') + s->edtEndDate->typedValue().toDate().toString(Qt::ISODate);
        s->edtCategory->setText(QStringLiteral("TOOLS"));
        s->btnCancel->click();
    });
    EXPECT_FALSE(sales::SelectMassRental(category, start, end, true));
    EXPECT_EQ(offered, QStringLiteral("HIRE %1 %2").arg(iso(2), iso(5)));
    EXPECT_EQ(category, "TOOLS");
    EXPECT_EQ(start, kToday.addDays(2));
}

// ------------------------------------------------------------ the order's line bar

class RentalLineBarTest : public RentalTest {
protected:
    sales::TfrmSalesOrders *openLines(const QString &order)
    {
        core::CallOpenRoutine(QStringLiteral("ShowSalesOrder"), {order});
        sales::TfrmSalesOrders *f = openScreen<sales::TfrmSalesOrders>();
        if (!f)
            return nullptr;
        activate(f);
        QTest::qWait(150);
        settle();
        f->pcMaster->setCurrentWidget(f->tsLines);
        QTest::qWait(200);
        settle();
        return f;
    }
    static QPushButton *bar(QWidget *f, const char *name) { return f->findChild<QPushButton *>(QLatin1String(name)); }
};

TEST_F(RentalLineBarTest, StockOnARentalLineOpensItsRentalBalanceOverTheOrdersRentalDates)
{
    sales::TfrmSalesOrders *f = openLines(QStringLiteral("SD7"));
    ASSERT_TRUE(f);
    QPushButton *stock = bar(f, "mnuStock");
    ASSERT_TRUE(stock);
    EXPECT_TRUE(stock->isVisible());
    EXPECT_TRUE(bar(f, "mnuMassRentalAvailability")->isVisible());
    stock->click();
    settle();
    auto *r = openScreen<TfrmRentalAvailability>();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->windowTitle(), "Rental Availability (TRAILER)");
    // SD7's own period, today + 2 to today + 5.
    EXPECT_EQ(headerTexts(r->grdRentalAvailability), QStringList({"", iso(2), iso(3), iso(4), iso(5)}));
    EXPECT_EQ(rowTexts(r->grdRentalAvailability, 3, 1), QStringList({"2", "2", "0", "1"}));
}

TEST_F(RentalLineBarTest, MassRentalAvailabilityOffersTheLinesCategoryAndTheOrdersRentalDates)
{
    sales::TfrmSalesOrders *f = openLines(QStringLiteral("SD8"));
    ASSERT_TRUE(f);
    QString offered;
    whenModal([&offered](QWidget *modal) {
        auto *s = qobject_cast<TfrmMassRentalSelection *>(modal);
        ASSERT_TRUE(s);
        offered = s->edtCategory->text() + QLatin1Char(' ') + s->edtStartDate->typedValue().toDate().toString(Qt::ISODate)
                  + QLatin1Char(' ') + s->edtEndDate->typedValue().toDate().toString(Qt::ISODate);
        s->btnOK->click();
    });
    bar(f, "mnuMassRentalAvailability")->click();
    settle();
    EXPECT_EQ(offered, QStringLiteral("HIRE %1 %2").arg(iso(4), iso(6)));
    auto *m = openScreen<TfrmMassRentalAvailability>();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->grdMassRentalAvailability->columnCount(), 5 + 3);
    EXPECT_EQ(rowTexts(m->grdMassRentalAvailability, 1, 5), QStringList({"0", "1", "3"}));
}

TEST_F(RentalLineBarTest, AnOrdinaryOrdersItemLineOpensTheInventoryAvailabilityAtItsSite)
{
    exec(QStringLiteral("update SALESHEADER set SITENAME = 'NORTH' where ORDERNUMBER = 'SO1'"));
    exec(QStringLiteral("update SALESLINES set CODETYPE = 'Item Code', LINECODE = 'BOLT-M8', LINEUNIT = 'EA' "
                        "where ORDERNUMBER = 'SO1'"));
    refreshReads();
    QList<QVariantList> &availability = stubRoutine(QStringLiteral("ShowInventoryAvailability"));
    sales::TfrmSalesOrders *f = openLines(QStringLiteral("SO1"));
    ASSERT_TRUE(f);
    EXPECT_FALSE(bar(f, "mnuMassRentalAvailability")->isVisible());
    ASSERT_TRUE(bar(f, "mnuStock")->isVisible());
    bar(f, "mnuStock")->click();
    settle();
    ASSERT_EQ(availability.size(), 1);
    EXPECT_EQ(availability.last(), QVariantList({QStringLiteral("BOLT-M8"), QStringLiteral("NORTH")}));
    EXPECT_EQ(openScreen<TfrmRentalAvailability>(), nullptr);
}

} // namespace
