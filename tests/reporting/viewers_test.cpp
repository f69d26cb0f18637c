// The inquiry window over a real company database, run the way users run
// it (an output of type 4 by name): its pages by the count of line queries,
// the search box by the master's text, the hidden key columns, one window
// per title, the Goto menus and the inquiry-to-inquiry filter.
#include "reportingtest.h"

#include "common/datasetlayouts.h"
#include "common/screenutils.h"
#include "core/outputhost.h"
#include "core/schemaqueries.h"
#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/verticalgrid.h"
#include "reporting/outputs/reportdata.h"
#include "reporting/outputs/runoutput.h"
#include "reporting/viewers/frminquiry.h"
#include "reporting/viewers/viewers.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>

using namespace reporting;

namespace {

// Opens inquiry windows from definitions stored in the database and checks what they show. A test
// writes a definition with addInquiry, and links between inquiries or to screens and scripts with
// addLink; run then opens the window by name, and the test reads its tabs, grids and datasets
// through visibleTabs and column. The constants here are the master and line queries most tests
// share, and the expected rows follow from the four orders that SetUp inserts. Windows are found
// again by title and outlive the call that opened them, so TearDown has to close them.
const QString kOrders = QStringLiteral("select ORDERNUMBER, CUSTOMER, ORDERSTATUS from SALESHEADER "
                                       "where ORDERSTATUS = 'Open' order by ORDERNUMBER");
// The parameter bears the name of a master field and takes its value from the focused master row,
// so moving in the list changes the lines.
const QString kOrderLines = QStringLiteral("select ORDERNUMBER, LINENUMBER, LINEDESCRIPTION from SALESLINES "
                                           "where ORDERNUMBER = :ORDERNUMBER order by LINENUMBER");
// Going by customer and without a status condition, this also returns quotes: for Harbour Marine
// SD1, SD3 and SD4, although the list of open orders lacks SD1.
const QString kCustomerOrders = QStringLiteral("select ORDERNUMBER, ORDERSTATUS from SALESHEADER "
                                               "where CUSTOMER = :CUSTOMER order by ORDERNUMBER");
const QString kCustomerInvoices = QStringLiteral("select INVOICENUMBER, CUSTOMER from SALESINVOICEHEADER "
                                                 "where CUSTOMER = :CUSTOMER");

// Pages a window does not need are hidden and not removed, so count() alone would include them.
QStringList visibleTabs(const QTabWidget *Tabs)
{
    QStringList shown;
    for (int i = 0; i < Tabs->count(); ++i)
        if (Tabs->isTabVisible(i))
            shown << Tabs->tabText(i);
    return shown;
}

// A missing or closed dataset gives an empty list, the same as one without rows. A test that
// expects no rows must check isActive as well.
QStringList column(db::DataSet *DataSet, const QString &Field)
{
    QStringList values;
    if (!DataSet || !DataSet->isActive())
        return values;
    // Rows are read in slices and recordCount counts those read so far, so everything is fetched
    // before the loop.
    DataSet->fetchAll();
    for (int row = 0; row < DataSet->recordCount(); ++row)
        values << DataSet->valueAt(row, Field).toString();
    return values;
}

} // namespace

// The fixture behind the inquiry tests, with four orders of two customers. Three are open (SD3,
// SD4, SO5), SD1 is a quote and SO5 alone belongs to Quay Cafe; no invoices exist. The tests count
// on these numbers, so another order here changes many expected lists.
class ViewersTest : public reportingtest::ReportingTest {
protected:
    void SetUp() override
    {
        ReportingTest::SetUp();
        core::run().IsAdministrator = true;
        // Puts the inquiry window's open routine in place, which run needs and TearDown takes out
        // again.
        RegisterViewers();
        // Number, status and customer are packed into one text and split at the semicolons below.
        const QStringList orders{QStringLiteral("SD1;Quote;Harbour Marine"), QStringLiteral("SD3;Open;Harbour Marine"),
                                 QStringLiteral("SD4;Open;Harbour Marine"), QStringLiteral("SO5;Open;Quay Cafe")};
        for (const QString &o : orders)
            exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, ORDERDATE) "
                                "values (:N, :S, :C, current_date)"),
                 {{QStringLiteral("N"), o.section(QLatin1Char(';'), 0, 0)},
                  {QStringLiteral("S"), o.section(QLatin1Char(';'), 1, 1)},
                  {QStringLiteral("C"), o.section(QLatin1Char(';'), 2, 2)}});
        // SD3 has two lines and the other open orders one each, so a grid that ignored the focused
        // order would show too many.
        const QStringList lines{QStringLiteral("SD3;10;Bolts M8"), QStringLiteral("SD3;20;Cable 2.5"),
                                QStringLiteral("SD4;10;Installation"), QStringLiteral("SO5;10;Nuts M8")};
        for (const QString &l : lines)
            exec(QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, LINEDESCRIPTION) values (:N, :L, :D)"),
                 {{QStringLiteral("N"), l.section(QLatin1Char(';'), 0, 0)},
                  {QStringLiteral("L"), l.section(QLatin1Char(';'), 1, 1).toInt()},
                  {QStringLiteral("D"), l.section(QLatin1Char(';'), 2, 2)}});
    }

    // Windows go before the base fixture is taken down, because their datasets work on the
    // database it provides.
    void TearDown() override
    {
        common::CloseAllInquiries();
        QApplication::processEvents();
        for (core::TfrmPlaceholder *p : core::OpenPlaceholders())
            delete p;
        // Registering an empty routine removes the one RegisterViewers set, so the next fixture
        // starts without it.
        core::RegisterOpenRoutine(kShowInquiry, {});
        ReportingTest::TearDown();
    }

    // An inquiry titled as it is named; details by slot (1-12), captions
    // DETAILCAPTIONn.
    void addInquiry(const QString &Name, const QString &Master, const QMap<int, QString> &Details = {},
                    const QMap<int, QString> &Captions = {}) const
    {
        // The column list and the value map are filled side by side under the same names, as the
        // statement below is put together from the one and bound from the other.
        QStringList columns{QStringLiteral("OUTPUTNAME"), QStringLiteral("OUTPUTTYPE"), QStringLiteral("OUTPUTLEVEL"),
                            QStringLiteral("ANALYSISTITLE"), QStringLiteral("MASTERSQL")};
        QVariantMap values{{QStringLiteral("OUTPUTNAME"), Name},
                           {QStringLiteral("OUTPUTTYPE"), int(otInquiry)},
                           {QStringLiteral("OUTPUTLEVEL"), QStringLiteral("System")},
                           {QStringLiteral("ANALYSISTITLE"), Name},
                           {QStringLiteral("MASTERSQL"), Master}};
        // Only the slots passed in get a column. The rest stay null, which is how a test leaves a
        // gap between line queries.
        for (auto it = Details.begin(); it != Details.end(); ++it) {
            columns << QStringLiteral("DETAILSQL%1").arg(it.key());
            values.insert(QStringLiteral("DETAILSQL%1").arg(it.key()), it.value());
        }
        for (auto it = Captions.begin(); it != Captions.end(); ++it) {
            columns << QStringLiteral("DETAILCAPTION%1").arg(it.key());
            values.insert(QStringLiteral("DETAILCAPTION%1").arg(it.key()), it.value());
        }
        // Each placeholder is the column's own name behind a colon, so every column needs an entry
        // of exactly that name in values.
        QStringList params;
        for (const QString &c : columns)
            params << QLatin1Char(':') + c;
        exec(QStringLiteral("insert into OUTPUTMASTER (") + columns.join(QLatin1Char(',')) + QStringLiteral(") values (")
                 + params.join(QLatin1Char(',')) + QLatin1Char(')'),
             values);
    }

    void addLink(const QString &Inquiry, const QString &Kind, const QString &LinkedTo, const QString &Field,
                 const QString &Target, const QString &KeyField, const QString &Module = QString()) const
    {
        exec(QStringLiteral("insert into OUTPUTMASTERLINKS (OUTPUTNAME, INQUIRYTO, QUERYLINKEDTO, QUERYFIELDNAME, "
                            "SCREENNAME, MODULENAME, KEYFIELDNAME, SCREENTABINDEX) values (:O, :K, :L, :F, :S, :M, :KF, 1)"),
             {{QStringLiteral("O"), Inquiry},
              {QStringLiteral("K"), Kind},
              {QStringLiteral("L"), LinkedTo},
              {QStringLiteral("F"), Field},
              {QStringLiteral("S"), Target},
              {QStringLiteral("M"), Module},
              {QStringLiteral("KF"), KeyField}});
    }

    // Events are processed before the lookup so that the window has finished its queued work. The
    // lookup goes by title and works with the name because addInquiry stores the name as the
    // title; without a window the result is null, which the tests assert on.
    TfrmInquiry *run(const QString &Name) const
    {
        RunOutputByName(core::OutputByName(Name, otInquiry));
        QApplication::processEvents();
        return qobject_cast<TfrmInquiry *>(common::FindInquiryForm(Name));
    }

    // Hidden windows are left out, so the size is the number of inquiries a user would see.
    static QList<TfrmInquiry *> openInquiries()
    {
        QList<TfrmInquiry *> open;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmInquiry *>(w); f && f->isVisible())
                open << f;
        return open;
    }

    // Menu entries are found by object name, for example "gt_0" for the first link or "AsCSV2" for
    // an export. The result is null when the form has no such entry.
    static QAction *entry(TfrmInquiry *Form, const QString &Name)
    {
        return Form->findChild<QAction *>(Name);
    }
};

// One inquiry for each layout: without line queries there are only List and Detail; a single query
// adds the Lines page; two or more go into tabs of their own below the detail card, and the Lines
// page stays hidden.
TEST_F(ViewersTest, PagesFollowTheCountOfLineQueries)
{
    addInquiry(QStringLiteral("No Lines"), kOrders);
    addInquiry(QStringLiteral("One Line"), kOrders, {{1, kOrderLines}}, {{1, QStringLiteral("Lines")}});
    addInquiry(QStringLiteral("Two Lines"), kOrders, {{1, kCustomerOrders}, {2, kCustomerInvoices}},
               {{1, QStringLiteral("Orders")}, {2, QStringLiteral("Invoices")}});

    TfrmInquiry *none = run(QStringLiteral("No Lines"));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->windowTitle(), QStringLiteral("No Lines"));
    EXPECT_EQ(visibleTabs(none->pcInquiry), (QStringList{QStringLiteral("List"), QStringLiteral("Detail")}));
    // isHidden tells whether the widget itself was hidden. isVisible would be false here in any
    // case while its page is not the current one.
    EXPECT_TRUE(none->pcLineGrids->isHidden());
    EXPECT_EQ(column(none->MasterClone, QStringLiteral("ORDERNUMBER")),
              (QStringList{QStringLiteral("SD3"), QStringLiteral("SD4"), QStringLiteral("SO5")}));

    TfrmInquiry *one = run(QStringLiteral("One Line"));
    ASSERT_TRUE(one);
    EXPECT_EQ(visibleTabs(one->pcInquiry),
              (QStringList{QStringLiteral("List"), QStringLiteral("Detail"), QStringLiteral("Lines")}));
    EXPECT_TRUE(one->pcLineGrids->isHidden());
    one->MasterClone->first(); // SD3
    // The header and the lines are checked after the switch to the page, for the row focused in
    // the list at that time.
    one->pcInquiry->setCurrentWidget(one->tsLines);
    QApplication::processEvents();
    EXPECT_EQ(column(one->tblHeaderInfo_, QStringLiteral("ORDERNUMBER")), QStringList{QStringLiteral("SD3")});
    EXPECT_EQ(column(one->DBViewDetail->dataSet(), QStringLiteral("LINEDESCRIPTION")),
              (QStringList{QStringLiteral("Bolts M8"), QStringLiteral("Cable 2.5")}));
    EXPECT_TRUE(one->DBViewHeader->columnByFieldName(QStringLiteral("CUSTOMER")));

    TfrmInquiry *two = run(QStringLiteral("Two Lines"));
    ASSERT_TRUE(two);
    EXPECT_EQ(visibleTabs(two->pcInquiry), (QStringList{QStringLiteral("List"), QStringLiteral("Detail")}));
    EXPECT_FALSE(two->pcLineGrids->isHidden());
    EXPECT_EQ(visibleTabs(two->pcLineGrids), (QStringList{QStringLiteral("Orders"), QStringLiteral("Invoices")}));
    // SO5 is the only order of Quay Cafe, so its Orders grid holds one row, whereas a grid left on
    // an earlier row would show three.
    two->MasterClone->last(); // SO5, Quay Cafe
    QApplication::processEvents();
    EXPECT_EQ(column(two->DC[0], QStringLiteral("ORDERNUMBER")), QStringList{QStringLiteral("SO5")});
    // Three different titles give three windows, all open side by side.
    EXPECT_EQ(openInquiries().size(), 3);
}

// Slots need not be filled from the first one on: each query keeps the grid of its own slot, and
// tabs appear for filled slots only.
TEST_F(ViewersTest, EveryFilledLineSlotGetsItsOwnGridWhenAnEarlierOneIsBlank)
{
    addInquiry(QStringLiteral("Gap"), kOrders, {{2, kOrderLines}, {3, kCustomerOrders}},
               {{2, QStringLiteral("Lines")}, {3, QStringLiteral("Orders")}});
    addInquiry(QStringLiteral("Gap One"), kOrders, {{2, kOrderLines}});
    TfrmInquiry *gap = run(QStringLiteral("Gap"));
    ASSERT_TRUE(gap);
    EXPECT_EQ(visibleTabs(gap->pcLineGrids), (QStringList{QStringLiteral("Lines"), QStringLiteral("Orders")}));
    // The grid array counts from 0 and the slots from 1, so slot 2 is DBView_D[1].
    EXPECT_TRUE(gap->DBView_D[1]->columnByFieldName(QStringLiteral("LINEDESCRIPTION")));
    EXPECT_TRUE(gap->DBView_D[2]->columnByFieldName(QStringLiteral("ORDERSTATUS")));
    // The grid of the blank slot exists but was never given columns.
    EXPECT_EQ(gap->DBView_D[0]->columnCount(), 0);

    // A single query in slot 2 still fills the Lines page.
    TfrmInquiry *one = run(QStringLiteral("Gap One"));
    ASSERT_TRUE(one);
    EXPECT_TRUE(visibleTabs(one->pcInquiry).contains(QStringLiteral("Lines")));
    one->MasterClone->first();
    QApplication::processEvents();
    EXPECT_EQ(column(one->DBViewDetail->dataSet(), QStringLiteral("LINEDESCRIPTION")),
              (QStringList{QStringLiteral("Bolts M8"), QStringLiteral("Cable 2.5")}));
}

// Whether a list can be searched is decided by its statement: one with a group by or a CASE
// expression gets no search box. For a view the view's own definition counts too.
TEST_F(ViewersTest, TheSearchBoxShowsOnlyForMastersThatCanBeSearched)
{
    exec(QStringLiteral("create view INQ_PLAIN_VIEW as select ORDERNUMBER, CUSTOMER from SALESHEADER"));
    exec(QStringLiteral("create view INQ_GROUPED_VIEW as select CUSTOMER, count(*) as ORDERS from SALESHEADER "
                        "group by CUSTOMER"));
    exec(QStringLiteral("create view INQ_CASE_VIEW as select ORDERNUMBER, case when ORDERSTATUS = 'Open' then 1 "
                        "else 0 end as ISOPEN from SALESHEADER"));
    struct Case {
        const char *master;
        bool searchable;
    };
    // The last two masters are plain selects; the grouping and the CASE are found only in the
    // views they read from.
    const Case cases[] = {
        {"select ORDERNUMBER, CUSTOMER from SALESHEADER", true},
        {"select CUSTOMER, count(*) as ORDERS from SALESHEADER group by CUSTOMER", false},
        {"select ORDERNUMBER, CASE WHEN ORDERSTATUS = 'Open' then 1 else 0 end as ISOPEN from SALESHEADER", false},
        {"select ORDERNUMBER, CUSTOMER from INQ_PLAIN_VIEW", true},
        {"select CUSTOMER, ORDERS from INQ_GROUPED_VIEW", false},
        {"select ORDERNUMBER, ISOPEN from INQ_CASE_VIEW", false},
    };
    int n = 0;
    for (const Case &c : cases) {
        // Every case needs a title of its own, since running a title again would return the window
        // of the case before.
        const QString name = QStringLiteral("Search %1").arg(++n);
        addInquiry(name, QLatin1String(c.master));
        TfrmInquiry *form = run(name);
        ASSERT_TRUE(form) << c.master;
        // isVisibleTo asks whether the box would show with its form, so the answer does not depend
        // on the form being on screen.
        EXPECT_EQ(form->lblSearch->isVisibleTo(form), c.searchable) << c.master;
        EXPECT_EQ(form->GridSearch->isVisibleTo(form), c.searchable) << c.master;
    }
    EXPECT_TRUE(core::IsDatabaseView(QStringLiteral("INQ_GROUPED_VIEW")));
    EXPECT_FALSE(core::IsDatabaseView(QStringLiteral("SALESHEADER")));
}

TEST_F(ViewersTest, CaptionsAndTheHiddenKeyColumns)
{
    // The prefixes DISPLAYCOLOR_ and IMAGEPATH_ are dropped from a caption, and other underscores
    // become spaces.
    const QList<QPair<QString, QString>> captions{{QStringLiteral("DISPLAYCOLOR_STATUS"), QStringLiteral("STATUS")},
                                                  {QStringLiteral("IMAGEPATH_PHOTO"), QStringLiteral("PHOTO")},
                                                  {QStringLiteral("ORDER_DATE"), QStringLiteral("ORDER DATE")}};
    for (const auto &[field, caption] : captions)
        EXPECT_EQ(common::DatasetFieldCaption(field), caption) << field.toStdString();

    // GRIDUNIQUEINDEX and SYSUNIQUEID carry the same value, so the checks below show which of the
    // two names is taken as the key.
    addInquiry(QStringLiteral("Keyed"),
               QStringLiteral("select SYSUNIQUEID as GRIDUNIQUEINDEX, SYSUNIQUEID, ORDERNUMBER, "
                              "ORDERDATE as ORDER_DATE, SYSDATECREATED from SALESHEADER where ORDERSTATUS = 'Open' "
                              "order by ORDERNUMBER"));
    TfrmInquiry *form = run(QStringLiteral("Keyed"));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->keyFieldName(), QStringLiteral("GRIDUNIQUEINDEX"));
    EXPECT_EQ(form->MasterClone->keyFields(), QStringList{QStringLiteral("GRIDUNIQUEINDEX")});
    ui::TGridColumn *grid = form->DBView->columnByFieldName(QStringLiteral("GRIDUNIQUEINDEX"));
    ui::TGridColumn *sys = form->DBView->columnByFieldName(QStringLiteral("SYSUNIQUEID"));
    ui::TGridColumn *created = form->DBView->columnByFieldName(QStringLiteral("SYSDATECREATED"));
    ASSERT_TRUE(grid && sys && created);
    EXPECT_FALSE(grid->isVisible());
    // Both key columns are hidden, but only GRIDUNIQUEINDEX is flagged to stay out of the column
    // customization as well; SYSUNIQUEID is not.
    EXPECT_TRUE(grid->hiddenInCustomization);
    EXPECT_FALSE(sys->isVisible());
    EXPECT_FALSE(sys->hiddenInCustomization);
    EXPECT_FALSE(created->isVisible());
    EXPECT_EQ(form->DBView->columnByFieldName(QStringLiteral("ORDER_DATE"))->caption(), QStringLiteral("ORDER DATE"));

    // The card: no special rows, and the focused row read by its key.
    QStringList rows;
    for (const ui::TVerticalGridRow *r : form->VGDetail->rows())
        rows << r->fieldName();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("ORDERNUMBER"), QStringLiteral("ORDER_DATE")}));
    // Rows count from 0, so 1 is the second of SD3, SD4, SO5.
    form->MasterClone->moveTo(1); // SD4
    form->pcInquiry->setCurrentWidget(form->tsDetail);
    QApplication::processEvents();
    EXPECT_EQ(column(form->qryMasterEntry_, QStringLiteral("ORDERNUMBER")), QStringList{QStringLiteral("SD4")});
}

TEST_F(ViewersTest, TheSameTitleRunTwiceBringsTheFirstWindowForward)
{
    addInquiry(QStringLiteral("Open Sales Orders"), kOrders);
    TfrmInquiry *first = run(QStringLiteral("Open Sales Orders"));
    ASSERT_TRUE(first);
    // An open order added between the two runs would show up in the list if the second run read
    // the data again.
    exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER) values ('SD9', 'Open', 'X')"));
    TfrmInquiry *second = run(QStringLiteral("Open Sales Orders"));
    EXPECT_EQ(second, first);
    EXPECT_EQ(openInquiries().size(), 1);
    // The window is only brought forward; its rows are still those of the first run.
    EXPECT_FALSE(column(first->MasterClone, QStringLiteral("ORDERNUMBER")).contains(QStringLiteral("SD9")));
}

TEST_F(ViewersTest, AnInquiryLinkFiltersTheTargetByParameterOnly)
{
    // No status condition, so all four orders are listed until a link filters them.
    const QString activitySql = QStringLiteral("select ORDERNUMBER, CUSTOMER from SALESHEADER order by ORDERNUMBER");
    addInquiry(QStringLiteral("Open Sales Orders"), kOrders);
    addInquiry(QStringLiteral("Customer Activity"), activitySql, {{1, kCustomerOrders}, {2, kCustomerInvoices}});
    // The entry takes CUSTOMER from the focused row of the list and filters the target's CUSTOMER
    // by it.
    addLink(QStringLiteral("Open Sales Orders"), QStringLiteral("Inquiry"), QStringLiteral("Header"),
            QStringLiteral("CUSTOMER"), QStringLiteral("Customer Activity"), QStringLiteral("CUSTOMER"));
    TfrmInquiry *orders = run(QStringLiteral("Open Sales Orders"));
    ASSERT_TRUE(orders);
    ASSERT_TRUE(orders->MasterClone->locate(QStringLiteral("CUSTOMER"), QStringLiteral("Quay Cafe")));
    ASSERT_TRUE(entry(orders, QStringLiteral("gt_0")));
    entry(orders, QStringLiteral("gt_0"))->trigger();
    QApplication::processEvents();
    auto *activity = qobject_cast<TfrmInquiry *>(common::FindInquiryForm(QStringLiteral("Customer Activity")));
    ASSERT_TRUE(activity);
    EXPECT_EQ(column(activity->MasterClone, QStringLiteral("CUSTOMER")), QStringList{QStringLiteral("Quay Cafe")});
    // The link's field and value are held outside the window and must be empty again once used;
    // otherwise the next run from the menu would still be filtered.
    EXPECT_TRUE(InquiryLinkField().isEmpty());
    EXPECT_TRUE(InquiryLinkValue().isEmpty());

    // From the menu: every row again, in the same window.
    EXPECT_EQ(run(QStringLiteral("Customer Activity")), activity);
    // SD1, SD3, SD4 and SO5: the earlier filter is gone although the window is the same.
    EXPECT_EQ(column(activity->MasterClone, QStringLiteral("CUSTOMER")).size(), 4);

    // The window open: a link re-filters it, also to a value made to look
    // like SQL, which is only a value (no row, no error).
    addInquiry(QStringLiteral("Odd"), QStringLiteral("select 'X'' or ''1''=''1' as CUSTOMER from RDB$DATABASE"));
    // Kind and grid are written in lower case here and must be recognised all the same.
    addLink(QStringLiteral("Odd"), QStringLiteral("inquiry"), QStringLiteral("header"), QStringLiteral("CUSTOMER"),
            QStringLiteral("Customer Activity"), QStringLiteral("CUSTOMER"));
    TfrmInquiry *odd = run(QStringLiteral("Odd"));
    ASSERT_TRUE(odd);
    ui::clearShownMessages();
    entry(odd, QStringLiteral("gt_0"))->trigger();
    QApplication::processEvents();
    EXPECT_EQ(qobject_cast<TfrmInquiry *>(common::FindInquiryForm(QStringLiteral("Customer Activity"))), activity);
    // Needed next to the empty column below, because a dataset closed by an error would give an
    // empty list too.
    EXPECT_TRUE(activity->MasterClone->isActive());
    EXPECT_TRUE(column(activity->MasterClone, QStringLiteral("CUSTOMER")).isEmpty());
    EXPECT_TRUE(ui::shownMessages().isEmpty());

    // A link whose field the list lacks passes an empty value: no filter.
    addInquiry(QStringLiteral("Missing"), QStringLiteral("select 'Quay Cafe' as OTHER from RDB$DATABASE"));
    addLink(QStringLiteral("Missing"), QStringLiteral("Inquiry"), QStringLiteral("Header"), QStringLiteral("CUSTOMER"),
            QStringLiteral("Customer Activity"), QStringLiteral("CUSTOMER"));
    TfrmInquiry *missing = run(QStringLiteral("Missing"));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->GetLinkedFieldValue(QStringLiteral("Header"), QStringLiteral("CUSTOMER")), QString());
    entry(missing, QStringLiteral("gt_0"))->trigger();
    QApplication::processEvents();
    // An empty value lifts the filter of the link before it, so all four orders are back.
    EXPECT_EQ(column(activity->MasterClone, QStringLiteral("CUSTOMER")).size(), 4);
}

// The search is typed in lower case and still finds "Harbour Marine". Afterwards the focus is on
// the last row found, unless the list has a column with the value 'GoFirst'.
TEST_F(ViewersTest, SearchLeavesTheListOnItsLastRowOrItsFirstWithGoFirst)
{
    addInquiry(QStringLiteral("Orders"), kOrders);
    addInquiry(QStringLiteral("Orders First"),
               QStringLiteral("select ORDERNUMBER, CUSTOMER, 'GoFirst' as HINT from SALESHEADER order by ORDERNUMBER"));
    struct Case {
        const char *inquiry;
        QStringList rows;
        const char *current;
    };
    // The first list holds open orders only, so SD3 and SD4 remain and SD4 is current. The second
    // has no status condition, so the quote SD1 is found too and, being first, is current.
    const Case cases[] = {
        {"Orders", {QStringLiteral("SD3"), QStringLiteral("SD4")}, "SD4"},
        {"Orders First", {QStringLiteral("SD1"), QStringLiteral("SD3"), QStringLiteral("SD4")}, "SD1"},
    };
    for (const Case &c : cases) {
        TfrmInquiry *form = run(QLatin1String(c.inquiry));
        ASSERT_TRUE(form) << c.inquiry;
        // The box must have the focus, as it does when a user types into it.
        form->activateWindow();
        form->GridSearch->setFocus();
        QTest::keyClicks(form->GridSearch, QStringLiteral("harbour"));
        QTest::keyClick(form->GridSearch, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(form->MasterClone->fieldByName(QStringLiteral("ORDERNUMBER")).asString(), QLatin1String(c.current))
            << c.inquiry;
        EXPECT_EQ(column(form->MasterClone, QStringLiteral("ORDERNUMBER")), c.rows) << c.inquiry;
    }
    // A search that finds nothing keeps the text selected; Ctrl+C clears
    // it and lists every row again.
    TfrmInquiry *form = run(QStringLiteral("Orders"));
    // This is the window of the first case again, brought forward by run, so its box is emptied
    // before the new text is typed.
    form->GridSearch->clear();
    QTest::keyClicks(form->GridSearch, QStringLiteral("zzz"));
    QTest::keyClick(form->GridSearch, Qt::Key_Return);
    EXPECT_TRUE(form->MasterClone->isEmpty());
    EXPECT_EQ(form->GridSearch->selectedText(), QStringLiteral("zzz"));
    QTest::keyClick(form->GridSearch, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(form->GridSearch->text().isEmpty());
    // The three open orders, with no search applied.
    EXPECT_EQ(column(form->MasterClone, QStringLiteral("ORDERNUMBER")).size(), 3);
}

TEST_F(ViewersTest, GotoMenusGroupByTheTextBeforeTheEqualsAndLineEntriesByTheirGrid)
{
    addInquiry(QStringLiteral("Orders"), kOrders, {{1, kCustomerOrders}, {2, kCustomerInvoices}});
    // The text before the equals sign is the submenu and the text after it the caption:
    // "Sales=Order" becomes Order under Sales, and both links share that one submenu.
    addLink(QStringLiteral("Orders"), QStringLiteral("Screen"), QStringLiteral("Header"), QStringLiteral("ORDERNUMBER"),
            QStringLiteral("Sales=Order"), QStringLiteral("ORDERNUMBER"), QStringLiteral("Sales"));
    addLink(QStringLiteral("Orders"), QStringLiteral("Screen"), QStringLiteral("Header"), QStringLiteral("ORDERNUMBER"),
            QStringLiteral("Sales=Quote"), QStringLiteral("ORDERNUMBER"), QStringLiteral("Sales"));
    addLink(QStringLiteral("Orders"), QStringLiteral("Script"), QStringLiteral("Lines 2"), QStringLiteral("INVOICENUMBER"),
            QStringLiteral("Invoice Script"), QString());
    addLink(QStringLiteral("Orders"), QStringLiteral("Script"), QStringLiteral("lines 1"), QStringLiteral("ORDERNUMBER"),
            QStringLiteral("Order Script"), QString());
    TfrmInquiry *form = run(QStringLiteral("Orders"));
    ASSERT_TRUE(form);
    // Only direct children count, so one menu found means that both links were grouped together.
    const QList<QMenu *> subs = form->mnuGoto->findChildren<QMenu *>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(subs.size(), 1);
    EXPECT_EQ(subs.constFirst()->title(), QStringLiteral("Sales"));
    QStringList captions;
    for (QAction *a : subs.constFirst()->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Order"), QStringLiteral("Quote")}));
    EXPECT_TRUE(form->mnuGoto->menuAction()->isVisible());

    // The line menu shows the entries of the tab it opens on.
    auto shownLineEntries = [form] {
        // The handler that sets the entries' visibility is called directly, so no menu has to be
        // opened on screen.
        form->pumnuGotoLinePopup();
        QStringList shown;
        for (QAction *a : form->mnuGotoLine->actions())
            if (a->isVisible())
                shown << a->text();
        return shown;
    };
    form->pcLineGrids->setCurrentIndex(0);
    EXPECT_EQ(shownLineEntries(), QStringList{QStringLiteral("Order Script")});
    form->pcLineGrids->setCurrentIndex(1);
    EXPECT_EQ(shownLineEntries(), QStringList{QStringLiteral("Invoice Script")});

    // A Screen entry runs the main action of its category and caption.
    QStringList opened;
    // A recording routine takes the place of the sales order screen, so the test sees the entry
    // run without opening one.
    core::RegisterOpenRoutine(QStringLiteral("ShowSalesOrder"), [&](const QVariantList &) {
        opened << QStringLiteral("Sales Orders");
        return QVariant();
    });
    addLink(QStringLiteral("Orders"), QStringLiteral("Screen"), QStringLiteral("Header"), QStringLiteral("ORDERNUMBER"),
            QStringLiteral("Sales Orders"), QStringLiteral("ORDERNUMBER"), QStringLiteral("Sales"));
    // The link was added after the window had opened, so its menus have to be built again to
    // include it.
    form->BuildGotoMenus();
    QAction *screen = nullptr;
    // A caption without an equals sign makes no submenu, so the entry is looked for in the menu
    // itself.
    for (QAction *a : form->mnuGoto->actions())
        if (a->text() == QLatin1String("Sales Orders"))
            screen = a;
    ASSERT_TRUE(screen);
    screen->trigger();
    // The routine writes to the local list opened, so it is removed before that list is gone.
    core::RegisterOpenRoutine(QStringLiteral("ShowSalesOrder"), {});
    EXPECT_EQ(opened, QStringList{QStringLiteral("Sales Orders")});
}

TEST_F(ViewersTest, FilteringAndSortingReadsEveryRowAndPlainModeReadsInSlices)
{
    // 250 orders on top of the three open ones, numbered B0000 to B0249, make more than one slice.
    for (int i = 0; i < 250; ++i)
        exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER) values (:N, 'Open', 'Bulk')"),
             {{QStringLiteral("N"), QStringLiteral("B%1").arg(i, 4, 10, QLatin1Char('0'))}});
    addInquiry(QStringLiteral("Bulk"), kOrders);
    TfrmInquiry *form = run(QStringLiteral("Bulk"));
    ASSERT_TRUE(form);
    // In plain mode only the rows needed so far are read, here at most 200 of the 253.
    EXPECT_LE(form->MasterClone->recordCount(), 200);
    EXPECT_TRUE(form->DBView->gridMode);
    form->cbxFilter->click();
    // Filtering and sorting are done in the grid, which can only work on rows it has; that is why
    // leaving plain mode reads all 253.
    EXPECT_FALSE(form->DBView->gridMode);
    EXPECT_TRUE(form->DBView->columnSorting);
    EXPECT_EQ(form->MasterClone->recordCount(), 253);
}

TEST_F(ViewersTest, ExportEntriesWriteTheGridTheirMenuWasOpenedOn)
{
    addInquiry(QStringLiteral("Two Lines"), kOrders, {{1, kCustomerOrders}, {2, kCustomerInvoices}},
               {{1, QStringLiteral("Orders")}, {2, QStringLiteral("Invoices")}});
    TfrmInquiry *form = run(QStringLiteral("Two Lines"));
    ASSERT_TRUE(form);
    form->show();
    form->pcInquiry->setCurrentWidget(form->tsDetail);
    // With an order of Harbour Marine focused, the Orders grid holds SD1, SD3 and SD4.
    ASSERT_TRUE(form->MasterClone->locate(QStringLiteral("ORDERNUMBER"), QStringLiteral("SD3")));
    QApplication::processEvents();

    // A right click on the Orders grid opens the line menu for that grid.
    QWidget *cells = form->DBView_D[0]->viewport();
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), cells->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(cells, &click);
    EXPECT_TRUE(form->pumnuGotoLine->isVisible());
    // The menu is closed before its entry is triggered, so the form must remember which grid it
    // was opened on.
    form->pumnuGotoLine->hide();
    const QString csv = programDir + QStringLiteral("/orders.csv");
    {
        // The file dialog's answer holds for this block only, so each export gets its own file
        // name.
        coretest::FileDialogAnswer choose{csv};
        entry(form, QStringLiteral("AsCSV2"))->trigger();
    }
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << csv.toStdString();
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("ORDERNUMBER"))) << text.toStdString();
    // SD1 is a quote and not in the main list, so finding it shows that the line grid was written.
    for (const char *order : {"SD1", "SD3", "SD4"})
        EXPECT_TRUE(text.contains(QLatin1String(order))) << order << ' ' << text.toStdString();
    // SO5 is in the main list but belongs to another customer, so it would appear if the wrong
    // grid were exported.
    EXPECT_FALSE(text.contains(QStringLiteral("SO5"))) << text.toStdString();

    // The list's XLSX entry (tag 1) writes a workbook, its XLS entry the
    // older form.
    const QString book = programDir + QStringLiteral("/list");
    {
        coretest::FileDialogAnswer choose{book + QStringLiteral(".xlsx")};
        entry(form, QStringLiteral("asXLSX1"))->trigger();
    }
    EXPECT_TRUE(QFileInfo::exists(book + QStringLiteral(".xlsx")));
    {
        coretest::FileDialogAnswer choose{book + QStringLiteral(".xls")};
        entry(form, QStringLiteral("asXLS1"))->trigger();
    }
    EXPECT_TRUE(QFileInfo::exists(book + QStringLiteral(".xls")));
}

TEST_F(ViewersTest, ALinkFieldThatIsNoColumnNameIsRefusedBeforeAnyStatementRuns)
{
    addInquiry(QStringLiteral("Orders"), kOrders);
    addInquiry(QStringLiteral("Customer Activity"),
               QStringLiteral("select ORDERNUMBER, CUSTOMER from SALESHEADER order by ORDERNUMBER"));
    // A column name cannot be bound as a parameter but has to stand in the statement itself, so it
    // is accepted only if it is a plain identifier. This one holds a condition.
    addLink(QStringLiteral("Orders"), QStringLiteral("Inquiry"), QStringLiteral("Header"), QStringLiteral("CUSTOMER"),
            QStringLiteral("Customer Activity"), QStringLiteral("CUSTOMER=CUSTOMER or 1"));
    TfrmInquiry *orders = run(QStringLiteral("Orders"));
    ASSERT_TRUE(orders);
    ui::clearShownMessages();
    entry(orders, QStringLiteral("gt_0"))->trigger();
    QApplication::processEvents();
    // The refusal comes early enough that no window is left behind.
    EXPECT_EQ(common::FindInquiryForm(QStringLiteral("Customer Activity")), nullptr);
    ASSERT_FALSE(ui::shownMessages().isEmpty());
    EXPECT_TRUE(ui::shownMessages().constLast().text.contains(QStringLiteral("Invalid identifier")));
    // The link is emptied on this path too, so a later run of any inquiry is not filtered by it.
    EXPECT_TRUE(InquiryLinkField().isEmpty());
}
