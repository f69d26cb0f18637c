// The road of documents made by scripts on the demonstration company, at
// 1366x768: Custom → Scripts → "Demo order from script" makes a delivery
// order for Harbour Marine with two lines, a winch service job from its
// template and an assembly order of ten bolt kits; each is opened on its
// own screen from the menus, the sales order printed to PDF and read back.
// "Import demo orders" imports the two web orders of Quay Cafe from the
// file beside the program; a damaged copy of that file is refused with its
// message and makes no order.
//
// Worked out by hand from the demo's prices (GST 15 %):
//   Harbour Marine (TRADE): BOLT-M8 0.45 less 15 % = 0.3825 → 0.38,
//     100 = 38.00; INSTALL 2 h at 85.00 = 170.00; sub total 208.00,
//     tax 31.20, total 239.20.
//   WINCH SERVICE: WORK with INSTALL 4 h and the fitter, LOAD TEST with
//     INSTALL 1.5 h, KIT with its one SERVICE-KIT task bill line.
//   BOLTKIT-M8 ×10, four bolts and four nuts a kit: 40 and 40.
//   Quay Cafe (RETAIL): 50 BOLT-M8 under the 100 break at 0.45 = 22.50,
//     tax 3.375 → 3.38, total 25.88; 20 NUT-M8 at 0.12 = 2.40, tax 0.36,
//     total 2.76.
#include "roadtest.h"

#include "core/runstate.h"
#include "jobs/frmjoborders.h"
#include "platform/db/dataset.h"
#include "production/frmassemblyorders.h"
#include "sales/frmsalesorders.h"

#include <QFile>
#include <QRegularExpression>

namespace {

using jobs::TfrmJobOrders;
using production::TfrmAssemblyOrders;
using sales::TfrmSalesOrders;

class ScriptRoadTest : public demotest::RoadTest {
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        if (HasFatalFailure())
            return;
        main->resize(1366, 768);
        settle();
        ordersFile = placeDemoImport(QStringLiteral("orders.xml"), QStringLiteral("orders.xml"));
    }

    // The screen of the menu entry, on the Detail page of the document.
    template <class T> T *openOn(QMenu *menu, const char *action, const char *title, const QString &number)
    {
        T *screen = openFromMenu<T>(menu, QLatin1String(action), QLatin1String(title));
        if (!screen)
            return nullptr;
        screen->pcMaster->setCurrentWidget(screen->tsList);
        settle();
        EXPECT_TRUE(screen->qryMaster_->locate(QStringLiteral("ORDERNUMBER"), number))
            << title << " does not list " << number.toStdString();
        screen->pcMaster->setCurrentWidget(screen->tsDetail);
        settle();
        EXPECT_EQ(fieldText(screen->qryMasterEntry_, "ORDERNUMBER"), number);
        return screen;
    }

    // The number of rows the screen's Lines page shows.
    template <class T> int shownLines(T *screen)
    {
        screen->pcMaster->setCurrentWidget(screen->tsLines);
        settle();
        EXPECT_EQ(screen->pcMaster->currentWidget(), screen->tsLines);
        return screen->qryDetailLines_->recordCount();
    }

    QString salesLines(const QString &numbers) const
    {
        return rows(QStringLiteral("select H.CUSTOMER, L.LINECODE, cast(L.ORDERQTY as integer), "
                                   "cast(L.ORDERUNITPRICE as numeric(18,2)), cast(L.EXTENDEDNETTPRICE as numeric(18,2)) "
                                   "from SALESHEADER H join SALESLINES L on L.ORDERNUMBER = H.ORDERNUMBER where "
                                   "H.ORDERNUMBER in (") + numbers + QStringLiteral(") order by H.ORDERNUMBER, L.LINENUMBER"));
    }

    QString ordersFile;
};

TEST_F(ScriptRoadTest, ScriptsMakeDocumentsThatOpenOnTheirScreens)
{
    // ---- "Demo order from script" from the Scripts menu.
    const QStringList said = runFromScriptsMenu(QStringLiteral("Demo order from script"));
    ASSERT_EQ(said.size(), 1) << said.join(QLatin1Char('|')).toStdString();
    const QRegularExpressionMatch made =
        QRegularExpression(QStringLiteral("^Made sales order (SD\\d+), job (J\\d+) and assembly order (AO\\d+)$"))
            .match(said.first());
    ASSERT_TRUE(made.hasMatch()) << said.first().toStdString();
    const QString order = made.captured(1), job = made.captured(2), assembly = made.captured(3);

    // ---- The sales order on "Sales Orders", printed.
    {
        QPointer<TfrmSalesOrders> sales =
            openOn<TfrmSalesOrders>(main->SalesMenu, "acSalesOrders", "Sales Orders", order);
        ASSERT_TRUE(sales);
        EXPECT_EQ(fieldText(sales->qryMasterEntry_, "CUSTOMER"), QStringLiteral("Harbour Marine"));
        EXPECT_EQ(fieldText(sales->qryMasterEntry_, "ORDERDESCRIPTION"), QStringLiteral("Deck fittings from a script"));
        EXPECT_EQ(shownLines(sales.data()), 2);
        EXPECT_EQ(salesLines(QLatin1Char('\'') + order + QLatin1Char('\'')),
                  QStringLiteral("Harbour Marine|BOLT-M8|100|0.38|38.00;Harbour Marine|INSTALL|2|85.00|170.00"));
        sales->pcMaster->setCurrentWidget(sales->tsDetail);
        settle();
        activate(sales);
        QFile::remove(printedPdf);
        const int mark = messageMark();
        QTest::keySequence(sales, QKeySequence(QStringLiteral("Ctrl+P")));
        settle(20);
        ASSERT_TRUE(QFile::exists(printedPdf)) << "the order was not printed: " << shownSince(mark).toStdString();
        const QString text = pdfText(printedPdf);
        for (const QString &held : {QStringLiteral("Sales Order"), QStringLiteral("Harbour Marine"),
                                    QStringLiteral("14 Wharf Road"), QStringLiteral("Page 1 of 1")})
            EXPECT_TRUE(text.contains(held)) << "the order lacks " << held.toStdString() << ":\n" << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("Order No"), order})) << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("BOLT-M8"), QStringLiteral("100"), QStringLiteral("0.38"),
                                     QStringLiteral("38.00")}))
            << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("INSTALL"), QStringLiteral("2"), QStringLiteral("85.00"),
                                     QStringLiteral("170.00")}))
            << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("Sub Total"), QStringLiteral("208.00")})) << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("Tax"), QStringLiteral("31.20")})) << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("Total"), QStringLiteral("239.20")})) << text.toStdString();
        sales->close();
        settle();
    }

    // ---- The job on "Job Orders": the template's three tasks and lines.
    {
        QPointer<TfrmJobOrders> jobs = openOn<TfrmJobOrders>(main->JobsMenu, "acJobOrders", "Job Orders", job);
        ASSERT_TRUE(jobs);
        EXPECT_EQ(fieldText(jobs->qryMasterEntry_, "CUSTOMER"), QStringLiteral("Harbour Marine"));
        EXPECT_EQ(fieldText(jobs->qryMasterEntry_, "JOBTYPE"), QStringLiteral("SERVICE"));
        EXPECT_EQ(shownLines(jobs.data()), 3);
        EXPECT_EQ(rows(QStringLiteral("select T.TASKNAME, L.LINECODE, cast(L.ORDERQTY as numeric(18,1)) from JOBTASKS T "
                                      "join JOBLINES L on L.ORDERNUMBER = T.ORDERNUMBER and L.TASKNAME = T.TASKNAME "
                                      "where T.ORDERNUMBER = :N order by T.TASKSEQUENCE"),
                       {{QStringLiteral("N"), job}}),
                  QStringLiteral("WORK|INSTALL|4.0;LOAD TEST|INSTALL|1.5;KIT|SERVICE-KIT|1.0"));
        EXPECT_EQ(rows(QStringLiteral("select TASKNAME, RESOURCETYPE, RESOURCENAME from JOBTASKRESOURCES where "
                                      "ORDERNUMBER = :N"),
                       {{QStringLiteral("N"), job}}),
                  QStringLiteral("WORK|Employee|Workshop Fitter"));
        jobs->close();
        settle();
    }

    // ---- The assembly order on "Assembly Orders": its bill's lines.
    {
        QPointer<TfrmAssemblyOrders> assemblies =
            openOn<TfrmAssemblyOrders>(main->AssemblyMenu, "acAssemblyOrders", "Assembly Orders", assembly);
        ASSERT_TRUE(assemblies);
        EXPECT_EQ(fieldText(assemblies->qryMasterEntry_, "ITEMCODE"), QStringLiteral("BOLTKIT-M8"));
        EXPECT_EQ(shownLines(assemblies.data()), 2);
        EXPECT_EQ(rows(QStringLiteral("select STEPNAME, LINECODE, cast(ORDERQTY as integer) from ASSEMBLYLINES where "
                                      "ORDERNUMBER = :N order by LINECODE"),
                       {{QStringLiteral("N"), assembly}}),
                  QStringLiteral("ASSEMBLE|BOLT-M8|40;ASSEMBLE|NUT-M8|40"));
        assemblies->close();
        settle();
    }

    // ---- "Import demo orders": both web orders of Quay Cafe.
    const QStringList importSaid = runFromScriptsMenu(QStringLiteral("Import demo orders"));
    ASSERT_EQ(importSaid.size(), 1) << importSaid.join(QLatin1Char('|')).toStdString();
    const QRegularExpressionMatch imported =
        QRegularExpression(QStringLiteral("^Imported sales orders (SD\\d+),(SD\\d+)$")).match(importSaid.first());
    ASSERT_TRUE(imported.hasMatch()) << importSaid.first().toStdString();
    EXPECT_EQ(salesLines(QStringLiteral("'%1', '%2'").arg(imported.captured(1), imported.captured(2))),
              QStringLiteral("Quay Cafe|BOLT-M8|50|0.45|22.50;Quay Cafe|NUT-M8|20|0.12|2.40"));
    EXPECT_EQ(rows(QStringLiteral("select ORDERDATE, cast(ORIGINALTAXAMOUNT as numeric(18,2)), "
                                  "cast(ORIGINALTOTALAMOUNT as numeric(18,2)) from SALESHEADER where ORDERNUMBER in "
                                  "(:A, :B) order by ORDERNUMBER"),
                   {{QStringLiteral("A"), imported.captured(1)}, {QStringLiteral("B"), imported.captured(2)}}),
              QStringLiteral("2026-12-28|3.38|25.88;2026-12-29|0.36|2.76"));
    {
        QPointer<TfrmSalesOrders> sales =
            openOn<TfrmSalesOrders>(main->SalesMenu, "acSalesOrders", "Sales Orders", imported.captured(2));
        ASSERT_TRUE(sales);
        EXPECT_EQ(fieldText(sales->qryMasterEntry_, "CUSTOMER"), QStringLiteral("Quay Cafe"));
        EXPECT_EQ(fieldText(sales->qryMasterEntry_, "PURCHASEREFERENCE"), QStringLiteral("QC-WEB-2"));
        EXPECT_EQ(fieldText(sales->qryMasterEntry_, "ORDERSTYLE"), QStringLiteral("Delivery"));
        EXPECT_EQ(shownLines(sales.data()), 1);
        EXPECT_EQ(fieldText(sales->qryDetailLines_, "LINEDESCRIPTION"), QStringLiteral("Steel hex nut M8 zinc plated"));
        sales->close();
        settle();
    }

    // ---- A damaged copy (cut off in its second order): its message, and
    // no order of it.
    QFile shipped(ordersFile);
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray whole = shipped.readAll();
    shipped.close();
    ASSERT_TRUE(shipped.open(QIODevice::WriteOnly | QIODevice::Truncate));
    shipped.write(whole.left(whole.indexOf("<linecode>NUT-M8")));
    shipped.close();
    const QString before = rows(QStringLiteral("select count(*) from SALESHEADER"));
    const QStringList refused = runFromScriptsMenu(QStringLiteral("Import demo orders"));
    ASSERT_EQ(refused.size(), 1) << refused.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(refused.first().contains(QStringLiteral("The XML is not well formed: ")))
        << refused.first().toStdString();
    EXPECT_FALSE(refused.first().contains(QStringLiteral("Imported sales orders"))) << refused.first().toStdString();
    EXPECT_EQ(rows(QStringLiteral("select count(*) from SALESHEADER")), before);
}

} // namespace
