// The batch entry screens: the list rules over the ten targets, stored
// lists added to a sales order with one line (numbering, multiplier,
// notes, labour kept off, order pads, sized items consolidated, superseded
// items), and the pickers (the live sales batch kept or cancelled, the
// close box, supersession, kitsets only, one catalogue's lines).
#include "linestest.h"
#include "picklisttest.h"

#include "documents/batchlistrules.h"
#include "documents/frmbatchlists.h"
#include "documents/frmbatchpickers.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using documents::TfrmBatchLists;
using documents::TfrmBatchPicker;

class BatchEntryTest : public linestest::LinesTest {
protected:
    void SetUp() override
    {
        LinesTest::SetUp();
        rows({"insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, DESCRIPTORUSE, "
              "SALESNOTES, PURCHASENOTES) values ('INSTALL', 'Installation labour', 'HR', 'General Purpose', "
              "'Book the fitter', 'Quote the fitter')",
              "insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, DESCRIPTORUSE) "
              "values ('KIT-A', 'Kit A', 'EA', 'Kitset Code')",
              "insert into LABOURMASTER (LABOURCODE, LABOURDESCRIPTION, LABOURUNIT) values ('FITTING', 'Fitting', 'HR')",
              "update ITEMMASTER set PURCHASENOTES = 'Check thread' where ITEMCODE = 'BOLT-M8'",
              "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE, TAXGROUP) "
              "values ('SHIRT', 'Shirt', 'EA', 12, 'GOODS')",
              "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE, TAXGROUP, ITEMSUPERSEDED, "
              "SUPERSESSIONCODE) values ('OLD-BOLT', 'Old bolt', 'BX', 30, 'GOODS', 1, 'BOLT-M8')",
              "update ITEMRULES set ITEMSUPERSESSIONACTIVE = 1",
              "insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERDATE) "
              "values ('SD4', 'Harbour Marine', 'Open', current_date)",
              "insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, ORDERQTY) "
              "values ('SD4', 10, 'Item Code', 'NUT-M8', 1)",
              "insert into ASSEMBLYHEADER (ORDERNUMBER, ORDERSTATUS) values ('AO7', 'Open')",
              "insert into ASSEMBLYSTEPS (ORDERNUMBER, STEPNAME, STEPSEQUENCE) values ('AO7', 'CUT', 10)",
              "insert into LISTMASTER (LISTCODE, LISTDESCRIPTION, LISTSTYLE, LINENUMBERING, LISTLINKEDTO) "
              "values ('SHOP-KIT', 'Shop fitting kit', 'Standard', 'Added', 'All')",
              "insert into LISTLINES (LISTCODE, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, LINEQTY) "
              "values ('SHOP-KIT', 10, 'Item Code', 'BOLT-M8', 'Bolt M8', 'EA', 2)",
              "insert into LISTLINES (LISTCODE, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, LINEQTY) "
              "values ('SHOP-KIT', 20, 'Item Code', 'NUT-M8', 'Nut M8', 'EA', 4)",
              "insert into LISTLINES (LISTCODE, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, LINEQTY) "
              "values ('SHOP-KIT', 30, 'Descriptor Code', 'INSTALL', 'Installation labour', 'HR', 1)",
              "insert into LISTLINES (LISTCODE, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, LINEQTY) "
              "values ('SHOP-KIT', 40, 'Labour Code', 'FITTING', 'Fitting', 'HR', 1)",
              "insert into LISTMASTER (LISTCODE, LISTDESCRIPTION, LISTSTYLE, LINENUMBERING, LISTLINKEDTO) "
              "values ('FIXED', 'Kept numbers', 'Standard', 'Fixed', 'All')",
              "insert into LISTLINES (LISTCODE, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, LINEQTY) "
              "values ('FIXED', 10, 'Item Code', 'BOLT-M8', 'Bolt M8', 'EA', 1)",
              "insert into LISTLINES (LISTCODE, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, LINEQTY) "
              "values ('FIXED', 20, 'Item Code', 'NUT-M8', 'Nut M8', 'EA', 1)",
              "insert into LISTMASTER (LISTCODE, LISTDESCRIPTION, LISTSTYLE, LINENUMBERING, LISTLINKEDTO) "
              "values ('COUNTER-PAD', 'Counter pad', 'Order Pad', 'Added', 'All')",
              "insert into LISTLINES (LISTCODE, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, LINEQTY) "
              "values ('COUNTER-PAD', 10, 'Item Code', 'BOLT-M8', 'Bolt M8', 'EA', 0)",
              "insert into LISTLINES (LISTCODE, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, LINEQTY) "
              "values ('COUNTER-PAD', 20, 'Item Code', 'NUT-M8', 'Nut M8', 'EA', 0)",
              "insert into LISTLINES (LISTCODE, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, LINEQTY) "
              "values ('COUNTER-PAD', 30, 'Item Code', 'SHIRT', 'Shirt', 'EA', 0)",
              "insert into LISTMASTER (LISTCODE, LISTDESCRIPTION, LISTSTYLE, LINENUMBERING, LISTLINKEDTO) "
              "values ('SIZES', 'Shirts by size', 'Standard', 'Added', 'All')",
              "insert into LISTLINES (LISTCODE, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, LINEQTY, "
              "ITEMSIZE) values ('SIZES', 10, 'Item Code', 'SHIRT', 'Shirt', 'EA', 2, 'S')",
              "insert into LISTLINES (LISTCODE, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, LINEQTY, "
              "ITEMSIZE) values ('SIZES', 20, 'Item Code', 'SHIRT', 'Shirt', 'EA', 3, 'M')",
              "insert into LISTMASTER (LISTCODE, LISTDESCRIPTION, LISTSTYLE, LINENUMBERING, LISTLINKEDTO) "
              "values ('OLDKIT', 'Superseded', 'Standard', 'Added', 'All')",
              "insert into LISTLINES (LISTCODE, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, LINEQTY, "
              "SERIALNO, ITEMGRADE) values ('OLDKIT', 10, 'Item Code', 'OLD-BOLT', 'Old bolt', 'BX', 1, 'S-1', 'A')"});
        ui::clearShownMessages();
    }

    // Opens the lists screen on the list, lets Work act on it as a user
    // does, and answers what the screen returned.
    bool onList(const char *order, int kind, const char *list, std::function<void(TfrmBatchLists &)> Work,
                const char *party = "Harbour Marine")
    {
        whenModal([Work](QWidget *w) {
            auto *screen = qobject_cast<TfrmBatchLists *>(w);
            ASSERT_NE(screen, nullptr) << "no lists screen";
            settle();
            Work(*screen);
            settle();
            if (screen->isVisible())
                screen->btnCancel->click();
        });
        return documents::ShowBatchLists(QLatin1String(order), QLatin1String(party), kind,
                                         QDateTime::currentDateTime(), QLatin1String(list), QString(), 0, 0,
                                         QString());
    }
    static void setQty(TfrmBatchLists &s, const char *code, const char *qty)
    {
        db::DataSet &l = *s.qryDetailLines_;
        ASSERT_TRUE(l.locate(QStringLiteral("LINECODE"), QLatin1String(code)));
        typeIntoGridCell(&s, l, "LINEQTY", QLatin1String(qty));
    }
    static void tick(TfrmBatchLists &s, const char *code)
    {
        db::DataSet &l = *s.qryDetailLines_;
        ASSERT_TRUE(l.locate(QStringLiteral("LINECODE"), QLatin1String(code)));
        l.edit();
        l.fieldByName(QStringLiteral("SelectLine")).setValue(true);
        l.post();
    }
    QString lines(const char *table, const char *where, const char *columns, const char *order = "LINENUMBER") const
    {
        QStringList out;
        db::Query q(&core::companyDatabase(),
                    QStringLiteral("select %1 from %2 where %3 order by %4")
                        .arg(QLatin1String(columns), QLatin1String(table), QLatin1String(where), QLatin1String(order)));
        q.execute();
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.columnCount(); ++i)
                cells << db::variantText(q.value(i));
            out << cells.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char(';'));
    }
};

TEST_F(BatchEntryTest, ListRulesByTarget)
{
    // Code types: item, descriptor, labour, kitset, catalogue; "1" taken.
    struct Case {
        int kind;
        const char *taken;
    };
    const Case cases[] = {{0, "11111"}, {1, "11111"}, {2, "11011"}, {3, "11101"}, {4, "11101"},
                          {5, "11101"}, {6, "11101"}, {7, "11010"}, {8, "11011"}, {9, "11011"}};
    const char *types[] = {"Item Code", "Descriptor Code", "Labour Code", "Kitset Code", "Catalogue Code"};
    for (const Case &c : cases) {
        QString taken;
        for (const char *t : types)
            taken += documents::IsListLineAllowedForTarget(c.kind, QLatin1String(t)) ? QLatin1Char('1') : QLatin1Char('0');
        EXPECT_EQ(taken, QLatin1String(c.taken)) << "kind " << c.kind;
    }
    EXPECT_TRUE(documents::IsVariantItemListLine(QStringLiteral("Item Code"), QString(), QString(), QStringLiteral("M")));
    EXPECT_FALSE(documents::IsVariantItemListLine(QStringLiteral("Descriptor Code"), QStringLiteral("A"), QString(), QString()));
    EXPECT_FALSE(documents::IsVariantItemListLine(QStringLiteral("Item Code"), QStringLiteral(" "), QString(), QString()));
    EXPECT_TRUE(documents::IsListNumberingAdded(QStringLiteral("shop-kit")));
    EXPECT_FALSE(documents::IsListNumberingAdded(QStringLiteral("FIXED")));
    // The notes by code type and target, from the masters.
    EXPECT_EQ(documents::ListLineNotes(1, QStringLiteral("Item Code"), QStringLiteral("BOLT-M8"), 0), QStringLiteral("Keep dry"));
    EXPECT_EQ(documents::ListLineNotes(2, QStringLiteral("Item Code"), QStringLiteral("BOLT-M8"), 0), QStringLiteral("Check thread"));
    EXPECT_EQ(documents::ListLineNotes(8, QStringLiteral("Item Code"), QStringLiteral("BOLT-M8"), 0), QString());
    EXPECT_EQ(documents::ListLineNotes(1, QStringLiteral("Descriptor Code"), QStringLiteral("INSTALL"), 0),
              QStringLiteral("Book the fitter"));
    // A superseded item takes its successor's unit and description and
    // loses the tracking values of the old one.
    documents::BatchSourceRow old;
    old.CodeType = QStringLiteral("Item Code");
    old.Code = QStringLiteral("OLD-BOLT");
    old.Unit = QStringLiteral("BX");
    old.SerialNo = QStringLiteral("S-1");
    old.ItemGrade = QStringLiteral("A");
    old.WarehouseCode = QStringLiteral("MAIN");
    documents::ApplyListLineSupersession(old);
    EXPECT_EQ(QStringList({old.Code, old.Unit, old.Description, old.SerialNo, old.ItemGrade, old.WarehouseCode})
                  .join(QLatin1Char('|')),
              QStringLiteral("BOLT-M8|EA|Bolt M8|||"));
    EXPECT_EQ(documents::ListHistoryOrderStyle(0), QStringLiteral("Jobs"));
    EXPECT_EQ(documents::ListHistoryOrderStyle(9), QStringLiteral("Sales"));
    EXPECT_EQ(documents::ListHistoryOrderStyle(8), QStringLiteral("Purchases"));
    EXPECT_EQ(documents::ListHistoryOrderStyle(7), QStringLiteral("POS"));
    EXPECT_EQ(documents::ListHistoryOrderStyle(4), QString());
}

// A stored list into SD4 (one line, 10) and the other targets.
TEST_F(BatchEntryTest, ListsIntoAnOrder)
{
    struct Case {
        const char *what;
        const char *order;
        int kind;
        const char *list;
        std::function<void(TfrmBatchLists &)> work;
        const char *table;
        const char *where;
        const char *columns;
        const char *expected;
    };
    const auto selectAll = [](TfrmBatchLists &s) { s.btnSelectAll->click(); };
    const auto doubled = [](TfrmBatchLists &s) {
        s.edtMultiplyBy->selectAll();
        typeAndEnter(s.edtMultiplyBy, QStringLiteral("2"));
        s.btnSelectAll->click();
    };
    const Case cases[] = {
        {"the kit doubled, the labour line not offered", "SD4", 1, "SHOP-KIT", doubled, "SALESLINES",
         "ORDERNUMBER='SD4' and LINENUMBER > 10", "LINENUMBER,LINECODE,ORDERQTY,LINENOTES",
         "20|BOLT-M8|4.0000|Keep dry;30|NUT-M8|8.0000|;40|INSTALL|2.0000|Book the fitter"},
        {"the kit into a purchase order skips the labour line", "PO1", 2, "SHOP-KIT", selectAll, "PURCHASELINES",
         "ORDERNUMBER='PO1'", "LINENUMBER,LINECODE,ORDERQTY,LINENOTES",
         "10|BOLT-M8|2.0000|Check thread;20|NUT-M8|4.0000|;30|INSTALL|1.0000|Quote the fitter"},
        {"numbering not added keeps the list's numbers", "SO2", 1, "FIXED", selectAll, "SALESLINES",
         "ORDERNUMBER='SO2'", "LINENUMBER,LINECODE", "10|BOLT-M8;20|NUT-M8"},
        {"an order pad writes the line given a quantity", "SO2", 1, "COUNTER-PAD",
         [](TfrmBatchLists &s) {
             setQty(s, "SHIRT", "3");
             s.btnCreate->click();
         },
         "SALESLINES", "ORDERNUMBER='SO2'", "LINENUMBER,LINECODE,ORDERQTY", "10|SHIRT|3.0000"},
        {"sizes of one item are one line", "SO2", 1, "SIZES", selectAll, "SALESLINES", "ORDERNUMBER='SO2'",
         "LINENUMBER,LINECODE,ORDERQTY,(select list(V.ITEMSIZE || ' ' || cast(V.VARIANTQTY as integer), ',') from SALESLINEVARIANTS V "
         "where V.HEADERSYSUNIQUEID = SALESLINES.SYSUNIQUEID)",
         "10|SHIRT|5.0000|S 2,M 3"},
        {"sizes on an assembly order stay apart", "AO7", 3, "SIZES", selectAll, "ASSEMBLYLINES",
         "ORDERNUMBER='AO7'", "LINENUMBER,LINECODE,ORDERQTY", "10|SHIRT|2.0000;20|SHIRT|3.0000"},
        {"a superseded item is written as its successor", "SO2", 1, "OLDKIT", selectAll, "SALESLINES",
         "ORDERNUMBER='SO2'", "LINECODE,LINEUNIT,LINEDESCRIPTION", "BOLT-M8|EA|Bolt M8"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        exec(QStringLiteral("delete from SALESLINES where ORDERNUMBER = 'SO2'"));
        exec(QStringLiteral("delete from SALESLINES where ORDERNUMBER = 'SD4' and LINENUMBER > 10"));
        exec(QStringLiteral("delete from PURCHASELINES where ORDERNUMBER = 'PO1'"));
        exec(QStringLiteral("delete from ASSEMBLYLINES where ORDERNUMBER = 'AO7'"));
        refreshReads();
        QStringList offered;
        const bool added = onList(c.order, c.kind, c.list, [&c, &offered](TfrmBatchLists &s) {
            for (int r = 0; r < s.qryDetailLines_->recordCount(); ++r)
                offered << s.qryDetailLines_->valueAt(r, QStringLiteral("LINECODE")).toString();
            c.work(s);
            if (s.isVisible())
                s.btnCreate->click();
        }, c.kind == 2 ? "Acme Supply" : "Harbour Marine");
        EXPECT_TRUE(added);
        if (c.kind == 1 && QLatin1String(c.list) == QLatin1String("SHOP-KIT")) {
            EXPECT_FALSE(offered.contains(QStringLiteral("FITTING"))) << offered.join(',').toStdString();
        }
        EXPECT_EQ(lines(c.table, c.where, c.columns), QLatin1String(c.expected));
    }
}

// A history list: each code with the party's past lines of it, newest
// order first, the current order left out; a code never bought once,
// without an order.
TEST_F(BatchEntryTest, AHistoryListShowsThePartysPastOrders)
{
    rows({"insert into LISTMASTER (LISTCODE, GENERATEDFROMHISTORY, SETLINEQTYTOHISTORYQTY, MAXORDERCOUNT, LISTLINKEDTO) "
          "values ('HIST', 1, 1, 4, 'All')",
          "insert into LISTLINES (LISTCODE, LINENUMBER, CODETYPE, LINECODE, LINEQTY) "
          "values ('HIST', 10, 'Item Code', 'NUT-M8', 1)",
          "insert into LISTLINES (LISTCODE, LINENUMBER, CODETYPE, LINECODE, LINEQTY) "
          "values ('HIST', 20, 'Item Code', 'BOLT-M8', 1)",
          "insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERDATE) "
          "values ('OLD1', 'Harbour Marine', 'Open', current_date - 30)",
          "insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERDATE) "
          "values ('OLD2', 'Harbour Marine', 'Open', current_date - 10)",
          "insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERDATE) "
          "values ('OLD0', 'Harbour Marine', 'Open', current_date - 90)",
          "insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, ORDERQTY) "
          "values ('OLD1', 10, 'Item Code', 'NUT-M8', 7)",
          "insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, ORDERQTY) "
          "values ('OLD2', 10, 'Item Code', 'NUT-M8', 3)",
          "insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, ORDERQTY) "
          "values ('OLD0', 10, 'Item Code', 'BOLT-M8', 9)"});
    // SD4 is the current order (its NUT-M8 left out); OLD0 is older than
    // the party's four newest orders other than SD4 (SO1 and SO2 of today,
    // OLD2, OLD1).
    EXPECT_EQ(lines("RETURN_LISTHISTORY('HIST', 'Harbour Marine', 'SD4', 'Sales')", "1=1",
                    "LINECODE,coalesce(ORDERNUMBER,'-'),cast(LINEQTY as integer)",
                    "LINENUMBER, ORDERDATE desc nulls last"),
              QStringLiteral("NUT-M8|OLD2|3;NUT-M8|OLD1|7;BOLT-M8|-|1"));
}

TEST_F(BatchEntryTest, NothingTickedKeepsTheScreenOpen)
{
    bool open = false;
    const bool added = onList("SD4", 1, "SHOP-KIT", [&open](TfrmBatchLists &s) {
        s.btnCreate->click();
        settle();
        open = s.isVisible();
    });
    EXPECT_FALSE(added);
    EXPECT_TRUE(open);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select at least one line"));
    EXPECT_EQ(count(QStringLiteral("SALESLINES"), QStringLiteral("ORDERNUMBER='SD4'")), 1);
}

TEST_F(BatchEntryTest, SelectAllLeavesLinesWithoutAQuantityUnticked)
{
    exec(QStringLiteral("update LISTLINES set LINEQTY = 0 where LISTCODE = 'SHOP-KIT' and LINECODE = 'NUT-M8'"));
    refreshReads();
    QStringList ticked;
    onList("SD4", 1, "SHOP-KIT", [&ticked](TfrmBatchLists &s) {
        s.btnSelectAll->click();
        for (int r = 0; r < s.qryDetailLines_->recordCount(); ++r)
            if (s.qryDetailLines_->valueAt(r, QStringLiteral("SelectLine")).toBool())
                ticked << s.qryDetailLines_->valueAt(r, QStringLiteral("LINECODE")).toString();
        s.btnDeselectAll->click();
        for (int r = 0; r < s.qryDetailLines_->recordCount(); ++r)
            if (s.qryDetailLines_->valueAt(r, QStringLiteral("SelectLine")).toBool())
                ticked << QStringLiteral("still ticked");
    });
    EXPECT_EQ(ticked, (QStringList{QStringLiteral("BOLT-M8"), QStringLiteral("INSTALL")}));
}

// --- the pickers

class BatchPickersTest : public BatchEntryTest {
protected:
    // Opens a picker with Kind on the order and hands it to Work.
    template <class Screen>
    bool onPicker(std::function<bool()> Open, std::function<void(Screen &)> Work)
    {
        whenModal([Work](QWidget *w) {
            auto *screen = qobject_cast<Screen *>(w);
            ASSERT_NE(screen, nullptr) << "no picker";
            settle();
            Work(*screen);
            settle();
            if (screen->isVisible())
                screen->btnCancel->click();
        });
        return Open();
    }
    static void add(TfrmBatchPicker &s, const char *field, const char *code)
    {
        ASSERT_TRUE(s.qryMaster_->locate(QLatin1String(field), QLatin1String(code))) << code;
        s.btnAdd->click();
        settle();
    }
    static bool openItems(const char *order)
    {
        return documents::ShowBatchItems(QLatin1String(order), QStringLiteral("Harbour Marine"), documents::btSalesOrder,
                                         QDateTime::currentDateTime(), QString(), 0, 0, QString());
    }
    // Three items into the live batch of SD4, the second's quantity 5.
    static void pickThree(documents::TfrmBatchItems &s)
    {
        ASSERT_TRUE(s.liveBatch());
        add(s, "ITEMCODE", "NUT-M8");
        add(s, "ITEMCODE", "BOLT-M8");
        add(s, "ITEMCODE", "SHIRT");
        db::DataSet &l = *s.qryDetailLines_;
        ASSERT_EQ(l.recordCount(), 3);
        ASSERT_TRUE(l.locate(QStringLiteral("LINECODE"), QStringLiteral("BOLT-M8")));
        typeIntoGridCell(&s, l, "ORDERQTY", QStringLiteral("5"));
        if (l.isEditing())
            l.post();
    }
};

TEST_F(BatchPickersTest, ALiveSalesBatchIsKeptOrCancelledWhole)
{
    // "&Cancel": none of the three stays.
    onPicker<documents::TfrmBatchItems>([] { return openItems("SD4"); }, [](documents::TfrmBatchItems &s) {
        pickThree(s);
        s.btnCancel->click();
    });
    EXPECT_EQ(count(QStringLiteral("SALESLINES"), QStringLiteral("ORDERNUMBER='SD4'")), 1);
    // The close box is "&Cancel" too.
    onPicker<documents::TfrmBatchItems>([] { return openItems("SD4"); }, [](documents::TfrmBatchItems &s) {
        pickThree(s);
        s.close();
    });
    EXPECT_EQ(count(QStringLiteral("SALESLINES"), QStringLiteral("ORDERNUMBER='SD4'")), 1);
    EXPECT_EQ(count(QStringLiteral("SALESLINESBATCHIDS"), QStringLiteral("ORDERNUMBER='SD4'")), 0);
    // Kept: the three stay, the bolts priced for 5 (36.00 each for the
    // customer's RETAIL level: 25 + 44 %), one batch row.
    EXPECT_TRUE(onPicker<documents::TfrmBatchItems>([] { return openItems("SD4"); },
                                                    [](documents::TfrmBatchItems &s) {
                                                        pickThree(s);
                                                        s.btnCreate->click();
                                                    }));
    EXPECT_EQ(lines("SALESLINES", "ORDERNUMBER='SD4' and LINENUMBER > 10", "LINENUMBER,LINECODE,ORDERQTY,EXTENDEDNETTPRICE"),
              QStringLiteral("20|NUT-M8|1.0000|2.00;30|BOLT-M8|5.0000|180.00;40|SHIRT|1.0000|12.00"));
    EXPECT_EQ(count(QStringLiteral("SALESLINESBATCHIDS"), QStringLiteral("ORDERNUMBER='SD4'")), 1);
}

TEST_F(BatchPickersTest, ASupersededItemIsAddedAsItsSuccessor)
{
    QString added;
    onPicker<documents::TfrmBatchItems>(
        [] {
            return documents::ShowBatchItems(QStringLiteral("PO1"), QStringLiteral("Acme Supply"),
                                             documents::btPurchaseOrder, QDateTime::currentDateTime(), QString(), 0, 0,
                                             QString());
        },
        [&added](documents::TfrmBatchItems &s) {
            add(s, "ITEMCODE", "OLD-BOLT");
            added = s.Rows.value(0).Code;
        });
    EXPECT_EQ(lastMessageText(), QStringLiteral("Item: OLD-BOLT was superceded with item: BOLT-M8"));
    EXPECT_EQ(added, QStringLiteral("BOLT-M8"));
}

TEST_F(BatchPickersTest, KitsetModeListsOnlyKitsetsAndWritesKitsetLines)
{
    QStringList listed;
    QString title;
    EXPECT_TRUE(onPicker<documents::TfrmBatchDescriptors>(
        [] {
            return documents::ShowBatchDescriptors(QStringLiteral("SO2"), QStringLiteral("Harbour Marine"),
                                                   documents::btSalesOrder, QDateTime::currentDateTime(), QString(), 0,
                                                   0, true);
        },
        [&](documents::TfrmBatchDescriptors &s) {
            title = s.windowTitle();
            s.qryMaster_->fetchAll();
            for (int r = 0; r < s.qryMaster_->recordCount(); ++r)
                listed << s.qryMaster_->valueAt(r, QStringLiteral("DESCRIPTORCODE")).toString();
            add(s, "DESCRIPTORCODE", "KIT-A");
            s.btnCreate->click();
        }));
    EXPECT_EQ(title, QStringLiteral("Batch Entry - Kitsets"));
    EXPECT_EQ(listed, QStringList{QStringLiteral("KIT-A")});
    EXPECT_EQ(lines("SALESLINES", "ORDERNUMBER='SO2'", "CODETYPE,LINECODE"), QStringLiteral("Kitset Code|KIT-A"));
}

// The items' user-defined fields are columns of the list while it is open
// and are gone from the layout it keeps.
TEST_F(BatchPickersTest, TheItemsAdditionalFieldsAreColumnsOfTheList)
{
    rows({"insert into ADDITIONALFIELDS (SYSUNIQUEID, MODULENAME, FIELDASSIGNEDTO, ADDFIELDTYPE, ADDFIELDCAPTION, "
          "SORTSEQUENCE) values (gen_id(SYSUNIQUEID, 1), 'Items', 'ADDITIONALFIELD_1', 'Text', 'Shelf', 1)",
          "update ITEMMASTER set ADDITIONALFIELD_1 = 'B4' where ITEMCODE = 'BOLT-M8'"});
    QString caption, shelf;
    bool focusable = true;
    int columnsAfterClose = -1;
    QPointer<ui::TGridDBTableView> view;
    onPicker<documents::TfrmBatchItems>([] { return openItems("SO2"); }, [&](documents::TfrmBatchItems &s) {
        view = s.DBView;
        ui::TGridColumn *c = s.DBView->columnByFieldName(QStringLiteral("ADDITIONALFIELD_1"));
        ASSERT_NE(c, nullptr);
        caption = c->caption();
        focusable = !c->readOnly;
        ASSERT_TRUE(s.qryMaster_->locate(QStringLiteral("ITEMCODE"), QStringLiteral("BOLT-M8")));
        shelf = s.qryMaster_->fieldByName(QStringLiteral("ADDITIONALFIELD_1")).asString();
        s.FormClose();
        columnsAfterClose = s.DBView->columnByFieldName(QStringLiteral("ADDITIONALFIELD_1")) ? 1 : 0;
    });
    EXPECT_EQ(caption, QStringLiteral("Shelf"));
    EXPECT_FALSE(focusable);
    EXPECT_EQ(shelf, QStringLiteral("B4"));
    EXPECT_EQ(columnsAfterClose, 0);
}

TEST_F(BatchPickersTest, TheCatalogueScreenListsOnlyItsCatalogue)
{
    rows({"insert into CATALOGUEMASTER (CATALOGUENAME, CATALOGUENO) values ('HF-2026', 3)",
          "insert into CATALOGUEMASTER (CATALOGUENAME, CATALOGUENO) values ('OTHER', 4)",
          "insert into CATALOGUELINES (CATALOGUENO, CATALOGUECODE, CODEDESCRIPTION, CODEUNIT, STDSELLPRICE) "
          "values (3, 'NUT-M10', 'Nut M10', 'EA', 0.15)",
          "insert into CATALOGUELINES (CATALOGUENO, CATALOGUECODE, CODEDESCRIPTION, CODEUNIT, STDSELLPRICE) "
          "values (4, 'ELSEWHERE', 'Other', 'EA', 1)"});
    QStringList listed;
    QString caption;
    EXPECT_TRUE(onPicker<documents::TfrmBatchCatalogue>(
        [] {
            return documents::ShowBatchCatalogue(QStringLiteral("SO2"), QStringLiteral("Harbour Marine"), 1,
                                                 QDateTime::currentDateTime(), 3, QString(), 0);
        },
        [&](documents::TfrmBatchCatalogue &s) {
            caption = s.gbMaster->title();
            for (int r = 0; r < s.qryMaster_->recordCount(); ++r)
                listed << s.qryMaster_->valueAt(r, QStringLiteral("CATALOGUECODE")).toString();
            add(s, "CATALOGUECODE", "NUT-M10");
            s.btnCreate->click();
        }));
    EXPECT_EQ(caption, QStringLiteral("All Items from the (HF-2026) Catalogue"));
    EXPECT_EQ(listed, QStringList{QStringLiteral("NUT-M10")});
    EXPECT_EQ(lines("SALESLINES", "ORDERNUMBER='SO2'", "CODETYPE,LINECODE,LINKEDCATALOGUENAME,STANDARDUNITPRICE"),
              QStringLiteral("Catalogue Code|NUT-M10|HF-2026|0.1500"));
}

} // namespace
