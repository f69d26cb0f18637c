// The demonstration company as tarvane-makedb --demo makes it carries the
// sales road: its settings, stock, documents and their stored totals (worked
// out by hand from the prices and GST 15 %), the prices the price engine
// gives Harbour Marine, and the four documents of the road printed to PDF
// from the layouts the demo ships.
#include "core/coretest.h"
#include "documentprint.h"

#include "buildpaths.h"
#include "core/frmmain.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "core/scripthost.h"
#include "core/systemsettings.h"
#include "core/workstation.h"
#include "crm/attachments/frmhistorynotes.h"
#include "crm/calls/datasheetservices.h"
#include "crm/crmservices.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/decimal.h"
#include "platform/db/values.h"
#include "scripting/acclink/dmaccscripter.h"
#include "reporting/emailroutines.h"
#include "reporting/outputs/runoutput.h"
#include "reporting/runner/repinfo.h"
#include "scripting/scriptingservices.h"
#include "platform/ui/tilecontrol.h"
#include "sales/linepricing.h"
#include "documents/frmqtybreakdisplay.h"
#include "platform/ui/dbcontrols.h"
#include "jobs/jobinvoicewriter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace {

class DemoCompanyTest : public coretest::CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        company = testsupport::demoCompanyDatabase();
        ASSERT_FALSE(company.isEmpty());
        core::setCipher(coretest::testCipher);
        writeOverride(company);
        core::TdmModule::create();
        ASSERT_TRUE(core::run().DatabaseConnected) << messageTexts().join(QLatin1Char('|')).toStdString();
        core::run().CurrentUserName = QStringLiteral("ADMIN");
        core::run().IsAdministrator = true;
        core::LoadSystemSettings();
        // The standard and the demo's layouts where the program looks for
        // them, as the build puts them.
        if (core::run().AppPath.isEmpty())
            core::run().AppPath = programDir + QLatin1Char('/');
        reports = core::run().AppPath + QStringLiteral("Reports/");
        QDir().mkpath(reports);
        for (const char *folder : {"/seed/Reports", "/demo/Reports"}) {
            const QDir shipped(testsupport::schemaDir() + QLatin1String(folder));
            for (const QString &name : shipped.entryList({QStringLiteral("*.fr3")}, QDir::Files))
                ASSERT_TRUE(QFile::copy(shipped.filePath(name), reports + name));
        }
        reporting::setRunReportEntry({});
        reporting::ReportRequest() = {};
        ui::clearShownMessages();
    }

    void TearDown() override
    {
        reporting::ReportRequest() = {};
        CoreTest::TearDown();
    }

    // The committed rows of a query, each its columns joined by "|".
    QStringList rows(const QString &sql) const
    {
        db::Database &d = testsupport::sharedAttachment(company);
        db::Transaction read(&d, db::TransactionParams::read());
        db::Query q(&d, sql, &read);
        q.execute();
        QStringList out;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.columnCount(); ++i)
                values << db::variantText(q.value(i)).trimmed();
            out << values.join(QLatin1Char('|'));
        }
        q.close();
        read.commit();
        return out;
    }

    // The output run by name for the screen's key, exported to a PDF
    // without a dialog; the PDF's text.
    QString printed(const QString &output, const QString &key, const QString &conditions = QString())
    {
        const QString pdf = testsupport::scratchDir() + QStringLiteral("/out.pdf");
        lastPdf = pdf;
        QFile::remove(pdf);
        core::OutputRunArgs a = core::OutputByName(output, 0);
        a.DeviceIndex = reporting::dcEmailDirect;
        a.EmailAddress = reporting::kExportOnly;
        a.CCAddress = pdf;
        a.ConditionValues = QStringLiteral("\"SCREENPARAM;%1\"").arg(key);
        a.SpecificFormConditions = conditions;
        ui::clearShownMessages();
        reporting::RunOutputByName(a);
        EXPECT_TRUE(messageTexts().isEmpty()) << output.toStdString() << ": "
                                              << messageTexts().join(QLatin1Char('|')).toStdString();
        if (!QFileInfo::exists(pdf)) {
            ADD_FAILURE() << output.toStdString() << " made no PDF";
            return QString();
        }
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        if (!p.waitForFinished(20000) || p.exitCode() != 0) {
            ADD_FAILURE() << "pdftotext failed on " << output.toStdString();
            return QString();
        }
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    static db::Money money(const char *text)
    {
        db::Decimal d;
        EXPECT_TRUE(db::Decimal::fromString(QLatin1String(text), &d)) << text;
        return d;
    }

    QString company;
    QString reports;
    // The PDF the last print made.
    QString lastPdf;
};

// The demo's first screen: its lone user is signed in before the main
// window exists, with tiles on and desktop views and the workflow off, so
// the window opens on "Tiles" alone, without a tab bar or the quick-launch bar.
TEST_F(DemoCompanyTest, TheFirstScreenIsItsUsersTilesAlone)
{
    ASSERT_EQ(core::run().CurrentUserName, QStringLiteral("ADMIN"));
    ASSERT_FALSE(core::run().LoginRequired);
    core::TfrmMain main;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QCoreApplication::processEvents();
    QTabWidget *pc = main.pcDesktop;
    EXPECT_EQ(pc->currentWidget(), main.tsTiles);
    EXPECT_TRUE(pc->isTabVisible(pc->indexOf(main.tsTiles)));
    EXPECT_FALSE(pc->isTabVisible(pc->indexOf(main.tsDesktop)));
    EXPECT_FALSE(pc->isTabVisible(pc->indexOf(main.tsWorkflow)));
    EXPECT_FALSE(pc->tabBar()->isVisible());
    EXPECT_TRUE(main.tsTiles->isVisible());
    auto *tiles = main.tsTiles->findChild<ui::TTileControl *>(QStringLiteral("tcDesktop"));
    ASSERT_NE(tiles, nullptr);
    EXPECT_TRUE(tiles->isVisible());
    EXPECT_FALSE(tiles->items().isEmpty());
    EXPECT_FALSE(main.QuickLaunchBar->isVisible());
    EXPECT_FALSE(main.WFBar->isVisible());
    main.FormClose();
}

// The demo's Desktop maximised on a laptop screen: its tiles spread over
// the work area's width, a group per road in the README's order (sales,
// purchasing, jobs), each road's first screen visible without scrolling,
// and no tile below the fold.
TEST_F(DemoCompanyTest, TheDesktopLaysTheRoadsOutOverTheWidth)
{
    core::TfrmMain main;
    main.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(5);
    }
    auto *tiles = main.tsTiles->findChild<ui::TTileControl *>(QStringLiteral("tcDesktop"));
    ASSERT_NE(tiles, nullptr);
    QStringList groups;
    for (ui::TTileGroup *g : tiles->groups())
        if (!g->items().isEmpty())
            groups << g->caption() + QLatin1Char(':') + g->items().first()->caption();
    EXPECT_EQ(groups, (QStringList{QStringLiteral("Sales:Sales Orders"), QStringLiteral("Purchasing:Purchase Orders"),
                                   QStringLiteral("Jobs:Job Orders"), QStringLiteral("Stock:Items")}));
    auto *scroll = tiles->findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    const QRect visible = scroll->viewport()->rect();
    QStringList hidden;
    int left = -1, right = 0;
    for (ui::TTileControlItem *item : tiles->items()) {
        const QRect at(item->mapTo(scroll->viewport(), QPoint(0, 0)), item->size());
        if (!visible.contains(at))
            hidden << item->caption();
        right = std::max(right, at.right());
    }
    for (const QString &road : {QStringLiteral("Sales Orders"), QStringLiteral("Purchase Orders"), QStringLiteral("Job Orders")})
        for (ui::TTileControlItem *item : tiles->items())
            if (item->caption() == road) {
                const int x = item->mapTo(scroll->viewport(), QPoint(0, 0)).x();
                EXPECT_GT(x, left) << road.toStdString() << " stands right of the road before it";
                left = x;
            }
    EXPECT_TRUE(hidden.isEmpty()) << "below the fold or off the side: " << hidden.join(QLatin1Char('|')).toStdString();
    EXPECT_GT(right, visible.width() / 2) << "the tiles keep to the left of the work area";
    main.FormClose();
}

TEST_F(DemoCompanyTest, TheCompanyIsSetUpForTheSalesRoad)
{
    EXPECT_EQ(rows(QStringLiteral("select S.DEFAULTTAXCODE, T.CODEDESCRIPTION, cast(T.TAXRATE as varchar(20)) "
                                  "from SYSTEMMASTER S join TAXCODES T on T.TAXCODE = S.DEFAULTTAXCODE")),
              QStringList{QStringLiteral("GST|GST 15 %|15.0000")});
    EXPECT_EQ(rows(QStringLiteral("select ORDERTYPE, ORDERPREFIX, ORDERNUMBERING, INVOICINGSTYLE from SALESTYPES "
                                  "order by ORDERTYPE")),
              (QStringList{QStringLiteral("COUNTER|SO|Automatic|Standard Invoicing"),
                           QStringLiteral("DELIVERY|SD|Automatic|Standard Invoicing"),
                           QStringLiteral("HIRE|SD|Automatic|Standard Invoicing"),
                           QStringLiteral("ONESTEP|SO|Automatic|One Step")}));
    EXPECT_EQ(rows(QStringLiteral("select DELIVERYSHIPPEDACTION from SALESRULES")),
              QStringList{QStringLiteral("Create Next Delivery")});
    EXPECT_EQ(rows(QStringLiteral("select ORDERTYPE, ORDERNUMBERING, ORDERPREFIX from PURCHASETYPES")),
              QStringList{QStringLiteral("STD|Automatic|PO")});
    EXPECT_EQ(rows(QStringLiteral("select W.WAREHOUSECODE, W.SITENAME, L.LOCATIONCODE from WAREHOUSEMASTER W "
                                  "join LOCATIONMASTER L on L.WAREHOUSECODE = W.WAREHOUSECODE order by L.LOCATIONCODE")),
              (QStringList{QStringLiteral("MAIN|Head Office|A1"), QStringLiteral("MAIN|Head Office|A2"),
                           QStringLiteral("MAIN|Head Office|A3"), QStringLiteral("BRANCH|Branch|B1"),
                           QStringLiteral("HM-PREMISES|Harbour Marine|CONF-RM"), QStringLiteral("TRANSIT||T1"),
                           QStringLiteral("MAIN|Head Office|YARD")}));
    EXPECT_EQ(rows(QStringLiteral("select ITEMCODE, DEFAULTISSUEWHOUSE, DEFAULTISSUELOCATION from ITEMMASTER "
                                  "where ITEMCODE in ('BOLT-M8', 'CABLE-2.5') order by ITEMCODE")),
              (QStringList{QStringLiteral("BOLT-M8|MAIN|A1"), QStringLiteral("CABLE-2.5|MAIN|A1")}));
    EXPECT_EQ(rows(QStringLiteral("select ITEMCODE, ORDERCLASS, DEFAULTISSUEWHOUSE, DEFAULTISSUELOCATION "
                                  "from ITEMSITEDEFAULTS where SITENAME = 'Head Office' and ORDERCLASS = 'Sales' "
                                  "and ITEMCODE in ('BOLT-M8', 'CABLE-2.5') order by ITEMCODE")),
              (QStringList{QStringLiteral("BOLT-M8|Sales|MAIN|A1"), QStringLiteral("CABLE-2.5|Sales|MAIN|A1")}));
    // A new order takes the customer's own delivery address, or one of its
    // delivery addresses chosen.
    EXPECT_EQ(rows(QStringLiteral("select CUSTOMERTYPE, PRICELEVEL, BILLINGCUSTOMER, DELIVERYADDRESS1, DELIVERYCITY "
                                  "from CUSTOMERMASTER where CUSTOMER = 'Harbour Marine'")),
              QStringList{QStringLiteral("Trade|TRADE|Harbour Marine|14 Wharf Road|Port Ellery")});
    EXPECT_EQ(rows(QStringLiteral("select DELIVERYNAME, DELIVERYADDRESS2, DELIVERYCITY from CUSTOMERDADDRESSES "
                                  "where CUSTOMER = 'Harbour Marine'")),
              QStringList{QStringLiteral("Boat Yard|3 Slipway Lane|Port Ellery")});

    // Stock on hand at MAIN/A1, posted from the opening movements: enough
    // for the road's 300 bolts and 40 m of cable; beside them the 2 boxes
    // of bolts of the posted purchase receipt 101, and the sealant's batch.
    // INSTALL is labour and holds none.
    EXPECT_EQ(rows(QStringLiteral("select ITEMCODE, SITENAME, INVENTORYUNIT, cast(INVENTORYQTY as integer), "
                                  "LASTADJUSTREFERENCE from INVENTORY where WAREHOUSECODE = 'MAIN' and "
                                  "LOCATIONCODE = 'A1' order by ITEMCODE, INVENTORYUNIT")),
              (QStringList{QStringLiteral("BOLT-M8|Head Office|BOX|2|Purchase Receipt 101"),
                           QStringLiteral("BOLT-M8|Head Office|EA|1000|Opening Stock"),
                           QStringLiteral("CABLE-2.5|Head Office|M|500|Opening Stock"),
                           QStringLiteral("NUT-M8|Head Office|EA|2000|Opening Stock"),
                           QStringLiteral("SEALANT-300|Head Office|EA|24|Opening Stock")}));
    EXPECT_EQ(rows(QStringLiteral("select ITEMCODE, cast(sum(INVENTORYQTY) as integer) from INVENTORYTRANSACTIONS "
                                  "group by ITEMCODE order by ITEMCODE")),
              (QStringList{QStringLiteral("BOLT-M8|1202"), QStringLiteral("CABLE-2.5|600"),
                           QStringLiteral("NUT-M8|2500"), QStringLiteral("PUMPKIT|2"), QStringLiteral("SEALANT-300|24"),
                           QStringLiteral("TRAILER|3")}));
    // The bolt kit is made on assembly orders, the stainless bolt is
    // bought as wanted and the made-to-order trailer is built for its job:
    // none is in stock yet; the 2 received boxes of 100
    // bolts count 200 more on hand.
    EXPECT_EQ(rows(QStringLiteral("select ITEMCODE, cast(ONHANDQTY as integer) from ITEMMASTER order by ITEMCODE")),
              (QStringList{QStringLiteral("BOLT-M8|1400"), QStringLiteral("BOLT-M8SS|0"), QStringLiteral("BOLTKIT-M8|0"),
                           QStringLiteral("CABINET|0"), QStringLiteral("CABLE-2.5|600"), QStringLiteral("CRATE|0"),
                           QStringLiteral("GATE|0"), QStringLiteral("GATE-AUTO|0"),
                           QStringLiteral("GATE-CUSTOM|0"), QStringLiteral("NUT-M8|2500"),
                           QStringLiteral("PUMPKIT|2"),
                           QStringLiteral("SEALANT-300|24"), QStringLiteral("TRAILER|3"), QStringLiteral("TRAILER-MTO|0")}));
    // Each of the pump kit's two serials in stock has its kit of the kit
    // list's two lines.
    EXPECT_EQ(rows(QStringLiteral("select ITEMCODE, KITSERIALNO, SERIALKITSTATUS, NOCONTENTLINES from SERIALKITS "
                                  "order by KITSERIALNO")),
              (QStringList{QStringLiteral("PUMPKIT|PK-001|Active|2"), QStringLiteral("PUMPKIT|PK-002|Active|2")}));
    // The custom products: the two gates' rules scripts, the cabinet's
    // options.
    EXPECT_EQ(rows(QStringLiteral("select M.ITEMCODE, M.CUSTOMSTYLE from CUSTOMPRODUCTS P join ITEMMASTER M "
                                  "on M.ITEMCODE = P.ITEMCODE order by M.ITEMCODE")),
              (QStringList{QStringLiteral("GATE|Rules"), QStringLiteral("GATE-AUTO|Rules"),
                           QStringLiteral("GATE-CUSTOM|Rules")}));
    EXPECT_EQ(rows(QStringLiteral("select FEATURENAME, count(*) from BOMOPTIONS where ITEMCODE = 'CABINET' "
                                  "group by FEATURENAME order by FEATURENAME")),
              (QStringList{QStringLiteral("Finish|2"), QStringLiteral("Lock|1")}));
    // The posted stock take at A2 moved it through the path.
    EXPECT_EQ(rows(QStringLiteral("select ITEMCODE, cast(INVENTORYQTY as integer), LASTADJUSTREFERENCE from INVENTORY "
                                  "where LOCATIONCODE = 'A2' order by ITEMCODE")),
              (QStringList{QStringLiteral("BOLT-M8|150|Inventory Transfer 1"),
                           QStringLiteral("CABLE-2.5|80|Inventory Transfer 2"),
                           QStringLiteral("NUT-M8|500|Inventory Adjustment 1")}));
    // Out of A2: bolts in transit to the branch, cable at the branch at
    // its cost plus its share of the freight, nuts not posted yet.
    EXPECT_EQ(rows(QStringLiteral("select TRANSFERNO, TRANSFERSTATUS, TRANSFERSTYLE from INVENTORYTRANSFERS order by "
                                  "TRANSFERNO")),
              (QStringList{QStringLiteral("1|InTransit|Site Transfer"), QStringLiteral("2|Updated|Location Transfer"),
                           QStringLiteral("3|InProgress|Location Transfer")}));
    EXPECT_EQ(rows(QStringLiteral("select ITEMCODE, WAREHOUSECODE, LOCATIONCODE, cast(INVENTORYQTY as integer), "
                                  "ITEMAVERAGECOST from INVENTORY where WAREHOUSECODE in ('TRANSIT', 'BRANCH') "
                                  "order by ITEMCODE")),
              (QStringList{QStringLiteral("BOLT-M8|TRANSIT|T1|50|0.1800"),
                           QStringLiteral("CABLE-2.5|BRANCH|B1|20|1.8500")}));
}

// Nett = price x quantity, tax = 15 % of it to the cent, total their sum;
// the header sums its lines and the discount it took off.
TEST_F(DemoCompanyTest, TheDocumentsHoldTheirTotals)
{
    EXPECT_EQ(rows(QStringLiteral("select ORDERNUMBER, ORDERTYPE, ORDERSTATUS, CUSTOMER, ORDERADDRESS1, "
                                  "cast(ORIGINALORDERAMOUNT as varchar(20)), cast(ORIGINALTAXAMOUNT as varchar(20)), "
                                  "cast(ORIGINALTOTALAMOUNT as varchar(20)), cast(LINEDISCOUNTAMOUNT as varchar(20)), "
                                  "cast(LINEDISCOUNTPERCENT as varchar(20)) from SALESHEADER order by ORDERNUMBER")),
              (QStringList{
                  // 95.00 + 212.50 + 101.50; 14.25 + 31.88 + 15.23; 14.50 of 423.50 is 3.42 %
                  QStringLiteral("SD1|DELIVERY|Quote|Harbour Marine|14 Wharf Road|409.00|61.36|470.36|14.50|3.42"),
                  // 22.50 + 6.00; 3.38 + 0.90
                  QStringLiteral("SD2|DELIVERY|Quote|Quay Cafe|2 Quay Lane|28.50|4.28|32.78|0.00|0.00"),
                  // 38.00 + 72.50; 5.70 + 10.88, to the boat yard
                  QStringLiteral("SD3|DELIVERY|Open|Harbour Marine|Boat Yard|110.50|16.58|127.08|0.00|0.00"),
                  // 4 h at 85.00
                  QStringLiteral("SD4|DELIVERY|Open|Harbour Marine|14 Wharf Road|340.00|51.00|391.00|0.00|0.00"),
                  // 2 pump kits at 240.00
                  QStringLiteral("SD6|DELIVERY|Open|Harbour Marine|14 Wharf Road|480.00|72.00|552.00|0.00|0.00"),
                  // trailer hire at 45.00 a day: 1 trailer for 3 days, 2 for 2
                  QStringLiteral("SD7|HIRE|Open|Harbour Marine|14 Wharf Road|135.00|20.25|155.25|0.00|0.00"),
                  QStringLiteral("SD8|HIRE|Open|Harbour Marine|14 Wharf Road|180.00|27.00|207.00|0.00|0.00"),
                  // 2.40 + 9.00; 0.36 + 1.35
                  QStringLiteral("SO5|COUNTER|Open|Quay Cafe|2 Quay Lane|11.40|1.71|13.11|0.00|0.00"),
                  // 20 x 0.12 + 20 x 0.45 = 11.40, 15 % of it 1.71
                  QStringLiteral("SO6|ONESTEP|Open|Quay Cafe|2 Quay Lane|11.40|1.71|13.11|0.00|0.00")}));
    EXPECT_EQ(rows(QStringLiteral("select LINECODE, TAXCODE, cast(ORDERQTY as varchar(20)), "
                                  "cast(ORDERUNITPRICE as varchar(20)), cast(DISCOUNTPERCENT as varchar(20)), "
                                  "cast(EXTENDEDNETTPRICE as varchar(20)), cast(EXTENDEDTAX as varchar(20)), "
                                  "cast(EXTENDEDTOTALPRICE as varchar(20)), cast(DISCOUNTAMOUNT as varchar(20)) "
                                  "from SALESLINES where ORDERNUMBER = 'SD1' order by LINENUMBER")),
              (QStringList{QStringLiteral("BOLT-M8|GST|250.0000|0.3800|0.0000|95.00|14.25|109.25|0.00"),
                           QStringLiteral("INSTALL|GST|2.5000|85.0000|0.0000|212.50|31.88|244.38|0.00"),
                           // 2.90 less 12.5 % is 2.5375
                           QStringLiteral("CABLE-2.5|GST|40.0000|2.5375|12.5000|101.50|15.23|116.73|14.50")}));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from SALESLINES L join SALESHEADER H on H.SYSUNIQUEID = "
                                  "L.HEADERSYSUNIQUEID and H.ORDERNUMBER = L.ORDERNUMBER")),
              QStringList{QStringLiteral("15")});
    // The planned deliveries of SD3 and SD6 ask for their lines' quantities,
    // none picked.
    EXPECT_EQ(rows(QStringLiteral("select DELIVERYNO, ORDERNUMBER, DELIVERYCLASS, DELIVERYSTATUS, DELIVERYCUSTOMER, "
                                  "DELIVERYADDRESS1, DELIVERYADDRESS2 from SALESDELIVERYHEADER order by DELIVERYNO")),
              (QStringList{QStringLiteral("1|SD3|Sales Order|Planned|Harbour Marine|Boat Yard|3 Slipway Lane"),
                           QStringLiteral("2|SD6|Sales Order|Planned|Harbour Marine|14 Wharf Road|")}));
    EXPECT_EQ(rows(QStringLiteral("select LINECODE, cast(REQUIREDQTY as integer), cast(DELIVERYQTY as integer) "
                                  "from SALESDELLINES where DELIVERYNO = 2 order by LINENUMBER")),
              QStringList{QStringLiteral("PUMPKIT|2|0")});
    EXPECT_EQ(rows(QStringLiteral("select LINECODE, cast(REQUIREDQTY as integer), cast(DELIVERYQTY as integer) "
                                  "from SALESDELLINES where DELIVERYNO = 1 order by LINENUMBER")),
              (QStringList{QStringLiteral("BOLT-M8|100|0"), QStringLiteral("CABLE-2.5|25|0")}));
    // A new order numbers on after the demo's.
    EXPECT_EQ(rows(QStringLiteral("select gen_id(SALESORDERNO, 0) from RDB$DATABASE")),
              QStringList{QStringLiteral("8")});
}

// The notes the road walks show under their owners' kinds: Harbour
// Marine's two by date (the later a priority note with a follow-up still
// to come), the repaint job's and the bolt supplier's.
TEST_F(DemoCompanyTest, TheHistoryNotesShowUnderTheirOwners)
{
    struct Case {
        const char *kind, *owner;
        QStringList notes;
    };
    const Case cases[] = {{"Customer", "Harbour Marine", {"Annual service call|0|0|", "Pontoon deposit query|1|1|later"}},
                          {"Job", "J1005", {"Site access|0|0|"}},
                          {"Supplier", "Harbour Fasteners", {"Bolt lead time|0|0|"}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        crm::ShowHistoryNotes(QLatin1String(c.kind), QLatin1String(c.owner));
        crm::TfrmHistoryNotes *f = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *n = qobject_cast<crm::TfrmHistoryNotes *>(w); n && n->isVisible())
                f = n;
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
        QStringList shown;
        db::DataSet &notes = *f->qryNotes_;
        for (notes.first(); !notes.eof(); notes.next())
            shown << QStringList{notes.fieldByName(QStringLiteral("HISTORYNOTEREFERENCE")).asString(),
                                 notes.fieldByName(QStringLiteral("FOLLOWUPREQUIRED")).asString(),
                                 notes.fieldByName(QStringLiteral("PRIORITYNOTE")).asString(),
                                 notes.fieldByName(QStringLiteral("FOLLOWUPDATE")).value().toDate() > QDate::currentDate()
                                     ? QStringLiteral("later")
                                     : QString()}
                         .join(QLatin1Char('|'));
        EXPECT_EQ(shown, c.notes);
    }
    QList<QPointer<QWidget>> screens;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<crm::TfrmHistoryNotes *>(w))
            screens << w;
    for (const QPointer<QWidget> &w : screens)
        delete w.data();
}

// The demo's linked documents and pictures: one each of Harbour Marine, of
// BOLT-M8 and of WINCH SERVICE's WORK task, their paths relative to the program folder, the files there
// as the build puts them; document folders are off until a user sets them.
TEST_F(DemoCompanyTest, TheAttachmentsOfHarbourMarineAndTheBoltAreBesideTheProgram)
{
    EXPECT_EQ(rows(QStringLiteral("select DOCUMENTTYPE, LINKEDTO, DOCUMENTNAME, DOCUMENTFILE from DOCUMENTMASTER "
                                  "order by DOCUMENTTYPE, LINKEDTO")),
              (QStringList{"Customer|Harbour Marine|Winch service agreement|"
                           "{AppPath}demo/harbour-marine-service-agreement.pdf",
                           "Item|BOLT-M8|Data sheet|{AppPath}demo/bolt-m8-datasheet.pdf",
                           "Template Task|WINCH SERVICE WORK|Strip and rebuild procedure|"
                           "{AppPath}demo/winch-service-procedure.pdf"}));
    EXPECT_EQ(rows(QStringLiteral("select IMAGETYPE, LINKEDTO, IMAGENAME, IMAGEFILE, USEONPRICELIST, "
                                  "coalesce(HEADERSYSUNIQUEID, 0) from IMAGEMASTER order by IMAGETYPE, LINKEDTO")),
              (QStringList{"Customer|Harbour Marine|Boat yard|{AppPath}demo/harbour-marine-yard.png|0|0",
                           "Item|BOLT-M8|Bolt|{AppPath}demo/bolt-m8.png|1|0",
                           "Matrix|BOLTS|Bolts and nuts|{AppPath}demo/bolt-m8.png|0|0",
                           "Template Task|WINCH SERVICE WORK|Winch drum|{AppPath}demo/winch-drum.png|0|0"}));
    EXPECT_EQ(rows(QStringLiteral("select coalesce(JOBANDASSEMBLYFOLDERS, 0), coalesce(COPYLINKEDDOCUMENTS, 0) "
                                  "from GENERALRULES")),
              QStringList{"0|0"});
    // Expanded for the program in the build folder, each path is a file of
    // its kind there.
    const QString appPath = core::run().AppPath;
    core::run().AppPath = buildpaths::binaryDir() + QLatin1Char('/');
    const QStringList files = rows(QStringLiteral("select DOCUMENTFILE from DOCUMENTMASTER union all "
                                                  "select IMAGEFILE from IMAGEMASTER"));
    for (const QString &stored : files) {
        const QString path = core::ExpandPath(stored);
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(path.startsWith(buildpaths::binaryDir() + QStringLiteral("/demo/")));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray head = file.read(8);
        EXPECT_TRUE(head.startsWith("%PDF-") || head == QByteArray("\x89PNG\r\n\x1a\n", 8));
        if (path.endsWith(QLatin1String(".png"))) {
            EXPECT_FALSE(QImage(path).isNull());
        }
    }
    core::run().AppPath = appPath;
}

// The road's quote is priced by the engine as the demo's quote SD1 holds
// it: BOLT-M8 at TRADE 0.45 less 15 % to the cent, CABLE-2.5 and INSTALL at
// their standard prices, CABLE-2.5 then 12.5 % off as typed, tax by GST
// 15 %; each figure the engine gives is the one stored on the line.
TEST_F(DemoCompanyTest, HarbourMarineIsPricedAsTheRoadExpects)
{
    sales::OrderPricingContext header;
    header.OrderDate = QDateTime::currentDateTime();
    header.Customer = QStringLiteral("Harbour Marine");
    struct Case {
        int line;
        const char *type, *code, *unit, *qty, *discount, *price, *nett, *tax, *total;
    };
    const Case cases[] = {{10, "Item Code", "BOLT-M8", "EA", "250", "0", "0.38", "95.00", "14.25", "109.25"},
                          {20, "Descriptor Code", "INSTALL", "HR", "2.5", "0", "85.00", "212.50", "31.88", "244.38"},
                          {30, "Item Code", "CABLE-2.5", "M", "40", "12.5", "2.5375", "101.50", "15.23", "116.73"},
                          // the road's order once BOLT-M8 goes to 300
                          {0, "Item Code", "BOLT-M8", "EA", "300", "0", "0.38", "114.00", "17.10", "131.10"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.qty);
        sales::SalesLinePrice line;
        line.CodeType = QLatin1String(c.type);
        line.Code = QLatin1String(c.code);
        line.Unit = QLatin1String(c.unit);
        line.TaxCode = QStringLiteral("GST");
        line.Quantity = money(c.qty);
        line.Inserting = true;
        ASSERT_TRUE(sales::CalculateLinePrice(line, header, sales::PriceTyped, true))
            << messageTexts().join(QLatin1Char('|')).toStdString();
        // A typed discount overrides the price, as on the Lines page.
        if (!money(c.discount).isZero()) {
            line.DiscountPercent = money(c.discount);
            line.PriceOverride = true;
            ASSERT_TRUE(sales::CalculateLinePrice(line, header, sales::DiscountTyped, false));
        }
        EXPECT_EQ(line.UnitPrice, money(c.price)) << line.UnitPrice.toString().toStdString();
        EXPECT_EQ(line.ExtendedNett, money(c.nett)) << line.ExtendedNett.toString().toStdString();
        EXPECT_EQ(line.ExtendedTax, money(c.tax)) << line.ExtendedTax.toString().toStdString();
        EXPECT_EQ(line.ExtendedTotal, money(c.total)) << line.ExtendedTotal.toString().toStdString();
        if (c.line == 0)
            continue;
        QStringList stored = rows(QStringLiteral(
            "select PRICEOVERRIDE, STANDARDUNITPRICE, CUSTOMERUNITPRICE, CALCULATEDUNITPRICE, DISCOUNTPERCENT, "
            "ORDERUNITPRICE, ORDERUNITTAX, EXTENDEDNETTPRICE, DISCOUNTAMOUNT, EXTENDEDTAX, EXTENDEDTOTALPRICE from SALESLINES "
            "where ORDERNUMBER = 'SD1' and LINENUMBER = %1").arg(c.line))
                                       .value(0)
                                       .split(QLatin1Char('|'));
        ASSERT_EQ(stored.size(), 11);
        EXPECT_EQ(stored.takeFirst(), line.PriceOverride ? QStringLiteral("1") : QStringLiteral("0"));
        const db::Money engine[] = {line.StandardPrice, line.CustomerPrice, line.CalculatedPrice,
                                    line.DiscountPercent, line.UnitPrice, line.UnitTax, line.ExtendedNett,
                                    line.DiscountAmount, line.ExtendedTax, line.ExtendedTotal};
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(money(stored[i].toLatin1().constData()), engine[i])
                << "column " << i << ": stored " << stored[i].toStdString() << ", engine "
                << engine[i].toString().toStdString();
    }
}

// Harbour Marine's bolts show their trade breaks, each off the one-unit
// price of 0.38: above 500 less 5 % (0.361), above 1000 less 10 % (0.342).
TEST_F(DemoCompanyTest, HarbourMarinesBoltsShowTheirQuantityBreaks)
{
    documents::TOrderLine bolts;
    bolts.LineType = QStringLiteral("Item Code");
    bolts.LineCode = QStringLiteral("BOLT-M8");
    bolts.LineUnit = QStringLiteral("EA");
    bolts.OrderQty = 1;
    bolts.UnitPrice = 0.38;
    bolts.Customer = QStringLiteral("Harbour Marine");
    QStringList seen;
    QTimer::singleShot(0, [&seen] {
        documents::TfrmQtyBreakDisplay *d = documents::frmQtyBreakDisplay();
        if (!d)
            return;
        seen << d->edtPriceLevel->text();
        for (int n = 1; n <= 5; ++n)
            if (d->breaks[n - 1].qty->isVisibleTo(d))
                seen << d->breaks[n - 1].qty->text() + QLatin1Char('=') + d->unitPriceOf(n)->normalized().toString();
        d->btnClose->click();
    });
    documents::ShowQtyBreakPricing(bolts, true, QStringLiteral("NZD"), QString());
    EXPECT_EQ(seen.join(QLatin1Char('|')), QStringLiteral("TRADE|500=0.361|1000=0.342"));
}

// Each of the road's documents is found by name and prints from the
// shipped layout: the company and its address, the number, the customer,
// a line, the totals where the document has them and the page count.
TEST_F(DemoCompanyTest, TheRoadsDocumentsPrintToPdf)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        << "pdftotext is missing: scripts/bootstrap.sh installs poppler-utils";
    struct Case {
        const char *output, *key, *numberLine;
        QStringList line;
        const char *total;
    };
    // The company's own "Sales Order" runs (a copy of the standard one).
    // The pick list names where each item is kept; the delivery document
    // has no prices (nothing is delivered yet).
    const Case cases[] = {
        {"Sales Quote", "SD1", "Quote No\\s+SD1", {"CABLE-2.5", "40", "2.5375", "12.50", "101.50"}, "470.36"},
        {"Sales Order", "SD3", "Order No\\s+SD3", {"BOLT-M8", "100", "0.38", "38.00"}, "127.08"},
        {"Pick List", "1", "Delivery No\\s+1\\b", {"CABLE-2.5", "MAIN", "A1", "25"}, nullptr},
        {"Delivery Document", "1", "Delivery No\\s+1\\b", {"BOLT-M8", "100", "0"}, nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.output);
        const QString text = printed(QLatin1String(c.output), QLatin1String(c.key));
        EXPECT_TRUE(text.contains(QStringLiteral("Demo Trading Ltd"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("1 Harbour Street"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(c.output))) << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression(QLatin1String(c.numberLine)))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Harbour Marine"))) << text.toStdString();
        EXPECT_TRUE(documentprint::lineHolds(text, c.line)) << c.line.join(QLatin1Char(' ')).toStdString() << "\n"
                                                            << text.toStdString();
        if (c.total)
            EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Total\\s+") + QLatin1String(c.total))))
                << text.toStdString();
        else
            EXPECT_FALSE(text.contains(QStringLiteral("Total"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 1"))) << text.toStdString();
    }
}

// The delivery document is asked for with its specific-form conditions: no
// row of the demo matches them, so the standard layout prints; a row for
// Harbour Marine prints that customer's layout.
TEST_F(DemoCompanyTest, TheDeliveryDocumentResolvesItsSpecificForm)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        << "pdftotext is missing: scripts/bootstrap.sh installs poppler-utils";
    const QString conditions =
        QStringLiteral("\"Sales Type;DELIVERY\",\"Customer Type;Trade\",\"Customer;Harbour Marine\"");
    QString text = printed(QStringLiteral("Delivery Document"), QStringLiteral("1"), conditions);
    EXPECT_TRUE(text.contains(QStringLiteral("Delivery Document"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("BOLT-M8"))) << text.toStdString();

    QFile standard(reports + QStringLiteral("DeliveryDocument.fr3"));
    ASSERT_TRUE(standard.open(QIODevice::ReadOnly));
    const QByteArray own = standard.readAll().replace(">Delivery Document</text>", ">Harbour Marine Delivery</text>");
    const QString ownPath = reports + QStringLiteral("HarbourMarineDelivery.fr3");
    {
        QFile f(ownPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(own);
    }
    db::Database &d = testsupport::sharedAttachment(company);
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d,
                    QStringLiteral("insert into FORMLAYOUTS (PRINTFORMNAME, CONDITIONNAME, CONDITIONVALUE, "
                                   "CONDITIONPRIORITY, FORMFILENAME) values ('Delivery Document', 'Customer', "
                                   "'Harbour Marine', 1, :F)"),
                    {{QStringLiteral("F"), ownPath}}, &t);
    });
    text = printed(QStringLiteral("Delivery Document"), QStringLiteral("1"), conditions);
    EXPECT_TRUE(text.contains(QStringLiteral("Harbour Marine Delivery"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("BOLT-M8"))) << text.toStdString();
}


// The demo's invoices print through the company's own "Invoice" and
// "Proforma Invoice": number, billing customer, each line and the totals
// the database keeps (1001: nett 369.00, freight 10.00, tax 51.00 + 4.35 +
// 1.50 = 56.85, total 435.85).
TEST_F(DemoCompanyTest, TheDemoInvoicesPrintThroughTheCompanysInvoiceLayouts)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty());
    const QString invoice = printed(QStringLiteral("Invoice"), QStringLiteral("1001"));
    for (const char *word : {"1001", "Quay Cafe", "2 Quay Lane", "INSTALL", "CABLE-2.5", "369.00", "10.00",
                             "56.85", "435.85", "Balance Due"})
        EXPECT_TRUE(invoice.contains(QLatin1String(word))) << word << "\n" << invoice.toStdString();
    EXPECT_TRUE(documentprint::lineHolds(invoice, {QStringLiteral("INSTALL"), QStringLiteral("4"),
                                                   QStringLiteral("85.00"), QStringLiteral("340.00")}))
        << invoice.toStdString();
    // A sales invoice carries no retention sentence.
    EXPECT_FALSE(invoice.contains(QLatin1String("accumulated Retention"))) << invoice.toStdString();
    // Its e-mail names the invoice and the company.
    {
        db::Database &d = testsupport::sharedAttachment(company);
        db::Transaction read(&d, db::TransactionParams::read());
        db::SqlDataSet header(&d);
        header.setTransaction(&read);
        header.setSelectSql(QStringLiteral("select * from SALESINVOICEHEADER where INVOICENUMBER = '1001'"));
        header.open();
        QString subject;
        reporting::GetEmailSubjectTemplate(QStringLiteral("Invoice"), &header, subject);
        EXPECT_EQ(subject, QStringLiteral("Invoice 1001 from Demo Trading Ltd"));
    }
    const QString proforma = printed(QStringLiteral("Proforma Invoice"), QStringLiteral("1002"));
    for (const char *word : {"Proforma Invoice", "1002", "Quay Cafe", "BOLT-M8", "22.50", "25.88"})
        EXPECT_TRUE(proforma.contains(QLatin1String(word))) << word << "\n" << proforma.toStdString();
}

// The demo's refit J1004 is invoiced from its completion row (3000.00),
// which prints "Multiple Lines": the invoice shows the row's two print
// lines (1800.00 and 1200.00) with their prices instead of the priced line;
// as "Single and Contents" the priced line comes first and the lines follow
// without prices. Total: 3000.00 + 15 % tax = 3450.00.
TEST_F(DemoCompanyTest, AJobInvoicePrintsItsScheduleRowsPrintLines)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty());
    const QStringList row =
        rows(QStringLiteral("select SYSUNIQUEID from JOBINVOICESCHEDULE where ORDERNUMBER = 'J1004' and SEQUENCENO = 2"));
    ASSERT_EQ(row.size(), 1);
    const QString number =
        jobs::WriteJobInvoice(QStringLiteral("J1004"), jobs::JobInvoiceKind::Schedule, row.first().toLongLong());
    ASSERT_FALSE(number.isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    const QString multiple = printed(QStringLiteral("Invoice"), number);
    for (const char *word : {"Quay Cafe", "Kitchen refit", "Supply cabinets", "Install", "3,450.00", "Balance Due"})
        EXPECT_TRUE(multiple.contains(QLatin1String(word))) << word << "\n" << multiple.toStdString();
    EXPECT_TRUE(multiple.contains(number)) << multiple.toStdString();
    EXPECT_FALSE(multiple.contains(QLatin1String("Completion of the refit"))) << multiple.toStdString();
    EXPECT_TRUE(documentprint::lineHolds(multiple, {QStringLiteral("Supply cabinets"), QStringLiteral("1,800.00"),
                                                    QStringLiteral("1,800.00")}))
        << multiple.toStdString();

    {
        db::Database &d = testsupport::sharedAttachment(company);
        db::Transaction write(&d, db::TransactionParams::write());
        db::Query q(&d,
                    QStringLiteral("update JOBINVOICESCHEDULE set LINESTOPRINTONINVOICE = 'Single and Contents' "
                                   "where ORDERNUMBER = 'J1004' and SEQUENCENO = 2"),
                    &write);
        q.execute();
        q.close();
        write.commit();
    }
    // The retention held on the job prints with its amount; none held (a
    // null or a 0) prints no sentence.
    const auto setRetention = [&](const char *value) {
        db::Database &d = testsupport::sharedAttachment(company);
        db::Transaction write(&d, db::TransactionParams::write());
        db::Query q(&d,
                    QStringLiteral("update JOBHEADER set RETENTIONACCUMULATEDVALUE = %1 where ORDERNUMBER = 'J1004'")
                        .arg(QLatin1String(value)),
                    &write);
        q.execute();
        q.close();
        write.commit();
    };
    for (const char *none : {"null", "0"}) {
        setRetention(none);
        const QString text = printed(QStringLiteral("Invoice"), number);
        EXPECT_FALSE(text.contains(QLatin1String("accumulated Retention"))) << none << "\n" << text.toStdString();
    }
    setRetention("10.63");
    const QString held = printed(QStringLiteral("Invoice"), number);
    EXPECT_TRUE(held.contains(QLatin1String("This Invoice has an accumulated Retention of 10.63"))) << held.toStdString();
    const QString contents = printed(QStringLiteral("Invoice"), number);
    const int priced = int(contents.indexOf(QLatin1String("Completion of the refit")));
    EXPECT_GE(priced, 0) << contents.toStdString();
    EXPECT_GT(contents.indexOf(QLatin1String("Supply cabinets")), priced) << contents.toStdString();
    EXPECT_FALSE(contents.contains(QLatin1String("1,800.00"))) << contents.toStdString();
    EXPECT_TRUE(contents.contains(QLatin1String("3,450.00"))) << contents.toStdString();
}


// The job road's rows are whole: every resource a job, the job template or
// the routing template names is in the resource master; every job's stored
// value is the sum of its lines (J1006's 6,000.00 is its two lines of
// 3,600.00 and 2,400.00); the manual job type numbers after its prefix with
// a status and style of its own; the quote J1003 has a current revision
// J1003-1 and is itself "Non Current".
TEST_F(DemoCompanyTest, TheJobRoadsRowsAreWhole)
{
    EXPECT_EQ(rows(QStringLiteral(
                  "select distinct N.RESOURCETYPE || ' ' || N.RESOURCENAME from (select RESOURCETYPE, RESOURCENAME from "
                  "TEMPLATERESOURCES union all select RESOURCETYPE, RESOURCENAME from JOBTASKRESOURCES union all select "
                  "RESOURCETYPE, RESOURCENAME from ROUTINGRESOURCES union all select 'Employee', EMPLOYEENAME from "
                  "JOBLINESACTUALS where EMPLOYEENAME is not null) N where not exists (select 1 from RESOURCEMASTER R "
                  "where R.RESOURCENAME = N.RESOURCENAME and R.RESOURCETYPE = N.RESOURCETYPE)")),
              QStringList());
    EXPECT_EQ(rows(QStringLiteral("select R.RESOURCETYPE || ' ' || R.RESOURCENAME from TEMPLATERESOURCES T join "
                                  "RESOURCEMASTER R on R.RESOURCENAME = T.RESOURCENAME where T.TEMPLATECODE = "
                                  "'WINCH SERVICE'")),
              QStringList{QStringLiteral("Employee Workshop Fitter")});
    EXPECT_EQ(rows(QStringLiteral("select H.ORDERNUMBER || ' ' || cast(H.ORIGINALORDERAMOUNT as numeric(18,2)) || ' ' || "
                                  "coalesce(cast(sum(L.EXTENDEDNETTPRICE) as numeric(18,2)), 0) from JOBHEADER H left "
                                  "join JOBLINES L on L.ORDERNUMBER = H.ORDERNUMBER group by H.ORDERNUMBER, "
                                  "H.ORIGINALORDERAMOUNT having coalesce(H.ORIGINALORDERAMOUNT, 0) <> "
                                  "coalesce(sum(L.EXTENDEDNETTPRICE), 0)")),
              QStringList());
    EXPECT_EQ(rows(QStringLiteral("select cast(H.ORIGINALORDERAMOUNT as numeric(18,2)) || ' ' || count(*) from "
                                  "JOBHEADER H join JOBLINES L on L.ORDERNUMBER = H.ORDERNUMBER where H.ORDERNUMBER = "
                                  "'J1006' group by H.ORIGINALORDERAMOUNT")),
              QStringList{QStringLiteral("6000.00 2")});
    EXPECT_EQ(rows(QStringLiteral("select ORDERNUMBERING, ORDERPREFIX, JOBSTYLE, ORDERSTATUS from JOBTYPES where "
                                  "ORDERTYPE = 'MANUAL'")),
              QStringList{QStringLiteral("Manual|M|Customer|Open")});
    EXPECT_EQ(rows(QStringLiteral("select ORDERNUMBER, ORDERSTATUS, QUOTEREVISIONSTATUS, coalesce(QUOTEPARENTNUMBER, '') "
                                  "from JOBHEADER where ORDERNUMBER starting with 'J1003' order by ORDERNUMBER")),
              (QStringList{QStringLiteral("J1003|Quote|Non Current|"), QStringLiteral("J1003-1|Quote|Current|J1003")}));
    // The job issue batches: one in progress for two jobs, and J1001's
    // delivery with its pick list and delivery document printed.
    EXPECT_EQ(rows(QStringLiteral("select I.ISSUESTYLE, I.ISSUESTATUS, I.NOPOSTINGOFISSUES, I.DELIVERYPRINTSTATUS, "
                                  "(select list(distinct L.ORDERNUMBER) from JOBISSUELINES L where L.ISSUEBATCHNO = "
                                  "I.ISSUEBATCHNO) from JOBISSUES I order by I.ISSUEBATCHNO")),
              (QStringList{QStringLiteral("Issue|InProgress|0|Not Printed|J1001,J1002"),
                           QStringLiteral("Delivery|InProgress|1|Printed|J1001")}));
}

// The assignment board's week: ADMIN opens SERVICE on Alex Field, Jo Bench
// and VAN1 (and the demo's other people and machines); the crane
// inspection booked the day after its required date is the one overdue
// bar, on both its resources; Jo Bench's training and leave are blocked
// bars.
TEST_F(DemoCompanyTest, TheAssignmentBoardsWeekShowsOneOverdueBooking)
{
    EXPECT_EQ(rows(QStringLiteral("select PROFILENAME from USERMASTER where USERNAME = 'ADMIN'")),
              QStringList{QStringLiteral("SERVICE")});
    EXPECT_EQ(rows(QStringLiteral("select RESOURCENAME from RETURN_ASSIGNMENTRESOURCES('SERVICE', 0) where "
                                  "RESOURCENAME in ('Alex Field', 'Jo Bench', 'VAN1')")),
              (QStringList{QStringLiteral("Alex Field"), QStringLiteral("Jo Bench"), QStringLiteral("VAN1")}));
    EXPECT_EQ(rows(QStringLiteral("select coalesce(A.ASSIGNMENTID, 0), A.RESOURCENAME, A.ASSIGNMENTICON, "
                                  "cast(A.RESOURCESTARTTIME as date) - current_date from ASSIGNMENTRESOURCES A "
                                  "order by A.RESOURCESTARTTIME, A.RESOURCENAME")),
              (QStringList{QStringLiteral("1|Alex Field|Single|0"), QStringLiteral("2|Jo Bench|Single|1"),
                           QStringLiteral("0|Jo Bench|BlockedTime|1"), QStringLiteral("0|Jo Bench|BlockedTime|2"),
                           QStringLiteral("3|Alex Field|Multiple-Warning|2"),
                           QStringLiteral("3|VAN1|Multiple-Warning|2")}));
    EXPECT_EQ(rows(QStringLiteral("select ASSIGNMENTID, WARNINGSTYLE, WARNINGREFERNCE from ASSIGNMENTWARNINGS")),
              QStringList{QStringLiteral("3|Overdue|J1002-10")});
}

// The demo's two document scripts run on a fresh company as Custom →
// Scripts runs them, each telling what it made: a delivery order for
// Harbour Marine (100 bolts at the trade 0.45 less 15 % = 0.38, two hours
// of installation at 85.00), the winch service job with its template's
// three tasks, lines and fitter, and ten bolt kits of four bolts and four
// nuts each; then the two web orders of Quay Cafe from the file the build
// puts beside the program, at retail (50 bolts under the 100 break: 0.45;
// 20 nuts at 0.12), each with GST 15 % (3.375 → 3.38; 0.36).
TEST_F(DemoCompanyTest, TheDocumentScriptsMakeTheirDocuments)
{
    const auto runStored = [this](const QString &name) {
        const QStringList text = rows(QStringLiteral("select CUSTOMSCRIPT from CUSTOMSCRIPTS where SCRIPTDESCRIPTION = '")
                                      + name + QLatin1Char('\''));
        EXPECT_EQ(text.size(), 1) << name.toStdString();
        ui::clearShownMessages();
        const bool ran = !text.isEmpty() && core::scriptHost().RunGeneralScript(text.first(), name);
        EXPECT_TRUE(ran) << name.toStdString() << ": " << messageTexts().join(QLatin1Char('|')).toStdString();
        return messageTexts();
    };
    const QStringList made = runStored(QStringLiteral("Demo order from script"));
    ASSERT_EQ(made.size(), 1) << made.join(QLatin1Char('|')).toStdString();
    const QRegularExpressionMatch numbers =
        QRegularExpression(QStringLiteral("^Made sales order (SD\\d+), job (J\\d+) and assembly order (AO\\d+)$"))
            .match(made.first());
    ASSERT_TRUE(numbers.hasMatch()) << made.first().toStdString();
    const QString order = numbers.captured(1), job = numbers.captured(2), assembly = numbers.captured(3);
    EXPECT_EQ(rows(QStringLiteral("select ORDERTYPE, CUSTOMER, ORDERSTATUS, ORDERDESCRIPTION, ORDERADDRESS1 from "
                                  "SALESHEADER where ORDERNUMBER = '%1'").arg(order)),
              QStringList{QStringLiteral("DELIVERY|Harbour Marine|Open|Deck fittings from a script|14 Wharf Road")});
    EXPECT_EQ(rows(QStringLiteral("select LINENUMBER, CODETYPE, LINECODE, cast(ORDERQTY as integer), "
                                  "cast(ORDERUNITPRICE as numeric(18,2)), cast(EXTENDEDNETTPRICE as numeric(18,2)) "
                                  "from SALESLINES where ORDERNUMBER = '%1' order by LINENUMBER").arg(order)),
              (QStringList{QStringLiteral("10|Item Code|BOLT-M8|100|0.38|38.00"),
                           QStringLiteral("20|Descriptor Code|INSTALL|2|85.00|170.00")}));
    EXPECT_EQ(rows(QStringLiteral("select JOBTYPE, CUSTOMER, ORDERDESCRIPTION from JOBHEADER where ORDERNUMBER = '%1'")
                       .arg(job)),
              QStringList{QStringLiteral("SERVICE|Harbour Marine|Winch service from a script")});
    EXPECT_EQ(rows(QStringLiteral("select T.TASKNAME, L.LINECODE, cast(L.ORDERQTY as numeric(18,1)) from JOBTASKS T "
                                  "join JOBLINES L on L.ORDERNUMBER = T.ORDERNUMBER and L.TASKNAME = T.TASKNAME where "
                                  "T.ORDERNUMBER = '%1' order by T.TASKSEQUENCE").arg(job)),
              (QStringList{QStringLiteral("WORK|INSTALL|4.0"), QStringLiteral("LOAD TEST|INSTALL|1.5"),
                           QStringLiteral("KIT|SERVICE-KIT|1.0")}));
    EXPECT_EQ(rows(QStringLiteral("select TASKNAME, RESOURCETYPE, RESOURCENAME from JOBTASKRESOURCES where "
                                  "ORDERNUMBER = '%1'").arg(job)),
              QStringList{QStringLiteral("WORK|Employee|Workshop Fitter")});
    EXPECT_EQ(rows(QStringLiteral("select ITEMCODE, cast(ORDERQTY as integer), ORDERSTATUS from ASSEMBLYHEADER where "
                                  "ORDERNUMBER = '%1'").arg(assembly)),
              QStringList{QStringLiteral("BOLTKIT-M8|10|Open")});
    EXPECT_EQ(rows(QStringLiteral("select STEPNAME, LINECODE, cast(ORDERQTY as integer) from ASSEMBLYLINES where "
                                  "ORDERNUMBER = '%1' order by LINECODE").arg(assembly)),
              (QStringList{QStringLiteral("ASSEMBLE|BOLT-M8|40"), QStringLiteral("ASSEMBLE|NUT-M8|40")}));

    // The orders file is read where the program stands.
    const QString shipped = buildpaths::binaryDir() + QStringLiteral("/demo/import/orders.xml");
    ASSERT_TRUE(QFileInfo::exists(shipped)) << "the build put no " << shipped.toStdString();
    QDir().mkpath(core::run().AppPath + QStringLiteral("demo/import"));
    ASSERT_TRUE(QFile::copy(shipped, core::run().AppPath + QStringLiteral("demo/import/orders.xml")));
    const QStringList imported = runStored(QStringLiteral("Import demo orders"));
    ASSERT_EQ(imported.size(), 1) << imported.join(QLatin1Char('|')).toStdString();
    const QRegularExpressionMatch two =
        QRegularExpression(QStringLiteral("^Imported sales orders (SD\\d+),(SD\\d+)$")).match(imported.first());
    ASSERT_TRUE(two.hasMatch()) << imported.first().toStdString();
    EXPECT_EQ(rows(QStringLiteral("select H.CUSTOMER, H.PURCHASEREFERENCE, H.ORDERSTYLE, H.ORDERDATE, L.LINENUMBER, "
                                  "L.LINECODE, L.LINEUNIT, cast(L.ORDERQTY as integer), "
                                  "cast(L.ORDERUNITPRICE as numeric(18,2)), cast(L.EXTENDEDNETTPRICE as numeric(18,2)), "
                                  "L.EXTENDEDTAX, L.EXTENDEDTOTALPRICE "
                                  "from SALESHEADER H join SALESLINES L on L.ORDERNUMBER = H.ORDERNUMBER where "
                                  "H.ORDERNUMBER in ('%1', '%2') order by H.ORDERNUMBER")
                       .arg(two.captured(1), two.captured(2))),
              (QStringList{QStringLiteral("Quay Cafe|QC-WEB-1|Delivery|2026-12-28|10|BOLT-M8|EA|50|0.45|22.50|3.38|25.88"),
                           QStringLiteral("Quay Cafe|QC-WEB-2|Delivery|2026-12-29|10|NUT-M8|EA|20|0.12|2.40|0.36|2.76")}));
    EXPECT_EQ(rows(QStringLiteral("select H.ORIGINALORDERAMOUNT, H.ORIGINALTAXAMOUNT, H.ORIGINALTOTALAMOUNT from SALESHEADER H where "
                                  "H.ORDERNUMBER = '%1'").arg(two.captured(1))),
              QStringList{QStringLiteral("22.50|3.38|25.88")});
}

// The data sheet Sam Fitter sent back from the repaint job: it prints with
// its signature (a real PNG), its check list holds one answer of each kind
// with the date as its day number (noon as .5), and updating it books its
// two materials and its labour to J1005, once.
TEST_F(DemoCompanyTest, TheRepaintJobsDataSheetPrintsAndUpdatesTheJob)
{
    const QString text = printed(QStringLiteral("Service Sheet"), QStringLiteral("1001"));
    for (const char *shown : {"Service Sheet", "Sam Fitter", "J1005", "Harbour Marine", "Customer Signature",
                              "Safety Checks", "Jo Pier"})
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << "\n" << text.toStdString();
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), lastPdf});
    ASSERT_TRUE(images.waitForFinished(30000));
    const QStringList listed = QString::fromUtf8(images.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(listed.size(), 3) << "the signature is not on the page";
    const QStringList first = listed.at(2).simplified().split(QLatin1Char(' '));
    EXPECT_EQ(first.value(3) + QLatin1Char('x') + first.value(4), QStringLiteral("48x16"));

    const QString inspected = QString::number(QDate(1899, 12, 30).daysTo(QDate::currentDate().addDays(-30)));
    EXPECT_EQ(rows(QStringLiteral("select CHECKITEMTYPE, CHECKITEMDISPLAY from SERVICESHEETCHECKLISTS "
                                  "where SERVICEID = 1001 order by CHECKITEMSEQ")),
              (QStringList{QStringLiteral("Date|") + inspected + QStringLiteral(".5"), QStringLiteral("CheckBox|YES"),
                           QStringLiteral("Text|Side gate, key at the office"), QStringLiteral("List|Fine")}));

    ASSERT_TRUE(crm::CreateServiceJobOrInvoice(QStringLiteral("1001")));
    EXPECT_EQ(rows(QStringLiteral("select LINECODE, cast(ACTUALQTY as numeric(18,1)) from JOBLINESACTUALS "
                                  "where ORDERNUMBER = 'J1005' and ISSUESOURCE = 'Data Sheet' order by LINECODE")),
              (QStringList{QStringLiteral("BOLT-M8|8.0"), QStringLiteral("FITTING|2.5"), QStringLiteral("NUT-M8|8.0")}));
    EXPECT_EQ(rows(QStringLiteral("select INVOICEORJOBCREATED from SERVICESHEETHEADER where SERVICEID = 1001")),
              QStringList{QStringLiteral("1")});
    EXPECT_FALSE(crm::CreateServiceJobOrInvoice(QStringLiteral("1001")));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("This Data Sheet has already been updated")});
}

// The call centre's road: Harbour Marine's primary contact and service
// agreement as its cascade reads them, the rules a new ticket starts from,
// the two employees an action e-mails, and the open ticket with its two
// actions twenty days apart and the agreement's two steps planned by the
// database; the second ticket closed; the third, on the copier job J1005
// works on, open without actions of its own yet.
TEST_F(DemoCompanyTest, TheCallCentreHasHarbourMarinesTickets)
{
    EXPECT_EQ(rows(QStringLiteral("select C.PRIMARYCONTACT, N.CONTACTPHONE, coalesce(N.CONTACTMOBILE, ''), "
                                  "C.SERVICEAGREEMENT, C.SEVERITYLEVEL, L.LEVELDESCRIPTION from CUSTOMERMASTER C "
                                  "join CONTACTMASTER N on N.CONTACTNAME = C.PRIMARYCONTACT and N.CONTACTTYPE = "
                                  "'Customer' and N.COMPANYLINKEDTO = C.CUSTOMER join SERVICEAGREEMENTLEVELS L on "
                                  "L.SERVICEAGREEMENT = C.SERVICEAGREEMENT and L.SEVERITYLEVEL = C.SEVERITYLEVEL "
                                  "where C.CUSTOMER = 'Harbour Marine'")),
              QStringList{"Jo Pier|555 0301||GOLD|High|Equipment down: respond in 4 hours, attend within a day"});
    EXPECT_EQ(rows(QStringLiteral("select DEFAULTCALLMETHOD, DEFAULTSTYLE, SERVICELEVELTRACKING, PROSPECTCUSTOMER "
                                  "from CRMRULES")),
              QStringList{"Phone|SUPPORT|1|Create on Demand"});
    EXPECT_EQ(rows(QStringLiteral("select ISMODIFIABLE, DISPLAYEXPECTEDREVENUE from CALLNOTESTYLES "
                                  "where CALLSTYLE = 'SUPPORT'")),
              QStringList{"1|1"});
    EXPECT_EQ(rows(QStringLiteral("select RESOURCENAME, EMPLOYEEEMAIL from RESOURCEMASTER where RESOURCENAME in "
                                  "('Sam Fitter', 'Ana Desk') and RESOURCETYPE = 'Employee' order by 1")),
              (QStringList{"Ana Desk|ana.desk@tarvane-demo.example", "Sam Fitter|sam.fitter@tarvane-demo.example"}));
    EXPECT_EQ(rows(QStringLiteral("select COMPANYNAME, CALLSTATUS, coalesce(CUSTASSETNAME, ''), "
                                  "coalesce(CALLLINKEDTO, '') from CALLNOTES order by TICKETID")),
              (QStringList{"Harbour Marine|Open||", "Quay Cafe|Closed||", "Harbour Marine|Open|COPIER-HM1|J1005"}));
    // The winch ticket's actions: the first 4 days before today, the last 16 after.
    EXPECT_EQ(rows(QStringLiteral("select count(*), max(A.ACTIONREQUIREDDATE) - min(A.ACTIONREQUIREDDATE) "
                                  "from CALLNOTEACTIONS A join CALLNOTES N on N.TICKETID = A.TICKETID "
                                  "where N.CALLSTATUS = 'Open'")),
              QStringList{"2|20"});
    EXPECT_EQ(rows(QStringLiteral("select S.SERVICESTEPNAME, S.RESPONSESCALE from CALLNOTESTEPS S join CALLNOTES N "
                                  "on N.TICKETID = S.TICKETID join SERVICEAGREEMENTSTEPS A on A.SERVICEAGREEMENT = "
                                  "N.SERVICEAGREEMENT and A.SERVICESTEPNAME = S.SERVICESTEPNAME "
                                  "where N.CALLSTATUS = 'Open' order by A.SERVICESTEPSEQUENCE")),
              (QStringList{"Respond|Hours", "Attend|Days"}));
}

// What the operations centre's road meets in the demo: the seeds of every
// company with the two inquiries its previews open; Harbour Marine's
// priority note, its job on the copier and the copier's ticket; ADMIN's
// employee with a follow-up still open; a mail filed under Harbour Marine
// and one filed nowhere.
TEST_F(DemoCompanyTest, TheOperationsCentreHasWhatItsRoadWalks)
{
    EXPECT_EQ(rows(QStringLiteral("select count(*) from OPCENTREACTIVITIES where COMPANYTYPE = 'Customer'")),
              QStringList{"12"});
    EXPECT_EQ(rows(QStringLiteral("select P.ACTIVITYTYPE, O.OUTPUTTYPE from OPCENTREPREVIEW P join OUTPUTMASTER O on "
                                  "O.OUTPUTNAME = P.INQUIRYNAME order by 1")),
              (QStringList{"Invoice|4", "Sales Order|4"}));
    EXPECT_EQ(rows(QStringLiteral("select HISTORYNOTEREFERENCE from NOTESHISTORYMASTER where NOTECOMPANYNAME = "
                                  "'Harbour Marine' and PRIORITYNOTE = 1")),
              QStringList{"Pontoon deposit query"});
    EXPECT_EQ(rows(QStringLiteral("select J.ORDERNUMBER, N.CALLSTATUS from JOBHEADER J join CALLNOTES N on "
                                  "N.CUSTASSETNAME = J.PROJECTORASSET where J.CUSTOMER = 'Harbour Marine'")),
              (QStringList{"J1005|Open"}));
    EXPECT_EQ(rows(QStringLiteral("select N.HISTORYNOTEREFERENCE from NOTESHISTORYMASTER N join RESOURCEMASTER R on "
                                  "R.RESOURCENAME = N.FOLLOWUPEMPLOYEENAME where R.REMINDERUSERNAME = 'ADMIN' and "
                                  "N.FOLLOWUPREQUIRED = 1 and N.FOLLOWUPACTIONED = 0")),
              QStringList{"Coffee machine power point"});
    EXPECT_EQ(rows(QStringLiteral("select coalesce(EMAILTYPE, '-'), coalesce(EMAILVALUE, '-') from EMAILLOG order by "
                                  "EMAILID")),
              (QStringList{"Customer|Harbour Marine", "-|-", "Customer|Harbour Marine"}));
}

// "Read a JSON answer" reads the courier's answer member by member (the
// second event's place, two pieces) and counts the customers through the
// JSON of a query.
TEST_F(DemoCompanyTest, TheJsonScriptReadsItsAnswer)
{
    const QStringList text =
        rows(QStringLiteral("select CUSTOMSCRIPT from CUSTOMSCRIPTS where SCRIPTDESCRIPTION = 'Read a JSON answer'"));
    ASSERT_EQ(text.size(), 1);
    ui::clearShownMessages();
    ASSERT_TRUE(core::scriptHost().RunGeneralScript(text.first(), QStringLiteral("Read a JSON answer")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    const QString customers = rows(QStringLiteral("select count(*) from CUSTOMERMASTER")).value(0);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Shipment TRK-1001 is Delivered at Harbour Marine, 2 pieces; ")
                                          + customers + QStringLiteral(" customers on file")});
}

TEST_F(DemoCompanyTest, TheMoneyWorksLinkHoldsItsCompiledLedgerScriptAndTheMadeDatabasesPath)
{
    // What the tool stored is the shipped source compiled against the
    // accounting link host's names.
    QFile source(testsupport::schemaDir() + QStringLiteral("/demo/acclink/moneyworks.pas"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray compiled;
    ASSERT_FALSE(scripting::CompileAccountingScript(QString::fromUtf8(source.readAll()), compiled).has_value());
    EXPECT_EQ(scripting::GetLedgerScript(QStringLiteral("MoneyWorks")), compiled);

    // The ledger's address, and the path of the database the tool made (on
    // this computer): a copy of it, as this case's, does not post.
    const QStringList row =
        rows(QStringLiteral("select URLPATH, DATABASEPATH from GENERALLEDGERSETTINGS where ACCLINKOUTPUTSTYLE = 'MoneyWorks'"));
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row.first().section(QLatin1Char('|'), 0, 0), QStringLiteral("http://127.0.0.1:8099"));
    const QString path = row.first().section(QLatin1Char('|'), 1);
    EXPECT_TRUE(path.startsWith(core::GetWorkstationName() + QStringLiteral(":/"))) << path.toStdString();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/demo/demo.fdb"))) << path.toStdString();
    EXPECT_NE(path, core::ConnectedSiteAndFile(*core::dmModule()->IBDatabase));
    // A posting run has the invoice's journal row to send.
    EXPECT_EQ(rows(QStringLiteral("select TRANSACTIONSTATUS, BATCHFILENO from JOURNALINVHEADER")),
              QStringList{QStringLiteral("Ready to Send|")});
}

} // namespace
