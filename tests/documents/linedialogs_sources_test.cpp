// The line dialogs that split a line over its sources and show what stands
// beside a line's item: "Source Quantities" typed into as a clerk does,
// writing its rows only when they add up to the line and then all of them
// or none; "Alternate Item", "Inventory Details Inquiry" and "Custom Product
// Q&A View" reading the item's and the line's rows; each one at a time.
#include "documentstest.h"

#include "core/screenregistry.h"
#include "documents/frmalternateitemdisplay.h"
#include "documents/frminventorydetailsinquiry.h"
#include "documents/frmqaview.h"
#include "documents/frmsourcequantities.h"
#include "platform/ui/messagebox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using documents::TfrmSourceQuantities;

// The texts a view's column shows, row by row.
QStringList columnTexts(ui::TGridView *View, const QString &Field)
{
    QStringList values;
    const int at = int(View->columns().indexOf(View->columnByFieldName(Field)));
    for (int row = 0; row < View->dataModel()->rowCount(); ++row)
        values << View->dataModel()->text(row, at);
    return values;
}

class LineSourceDialogsTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        documents::RegisterLineSourceDialogs();
    }

    // Sources of the job line 900: stock and a purchase, in that order.
    void twoSources(const char *First, const char *Second)
    {
        rows({QStringLiteral("insert into JOBLINESOURCE (SYSUNIQUEID, HEADERSYSUNIQUEID, SUPPLYMETHOD, SOURCEDBY, "
                             "SOURCEQTY) values (901, 900, 'Supply from Stock', 'Purchasing', %1)")
                  .arg(QLatin1String(First)),
              QStringLiteral("insert into JOBLINESOURCE (SYSUNIQUEID, HEADERSYSUNIQUEID, SUPPLYMETHOD, SOURCEDBY, "
                             "SOURCEQTY, SUPPLIER, PURCHASEORDERNUMBER) values (902, 900, 'Source on Demand', "
                             "'Purchasing', %1, 'Harbour Fasteners', 'P1001')")
                  .arg(QLatin1String(Second))});
    }

    QString storedSources() const
    {
        return committed(QStringLiteral("select list(SOURCEQTY, ';') from (select SOURCEQTY from JOBLINESOURCE "
                                        "where HEADERSYSUNIQUEID = 900 order by SYSUNIQUEID)"))
            .toString();
    }

    // Types Text into the Source Qty cell of the row, as a user does.
    static void typeSourceQty(TfrmSourceQuantities *d, int Row, const QString &Text)
    {
        ui::TGridDBTableView *view = d->DBView;
        const int column = int(view->columns().indexOf(view->columnByFieldName(QStringLiteral("SourceQty"))));
        const QModelIndex at = view->model()->index(Row, column);
        view->setFocus();
        view->setCurrentIndex(at);
        view->edit(at);
        QCoreApplication::processEvents();
        auto *line = qobject_cast<QLineEdit *>(view->indexWidget(at));
        ASSERT_NE(line, nullptr) << "no editor in the Source Qty cell";
        line->selectAll();
        QTest::keyClicks(line, Text);
        QTest::keyClick(line, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
};

// "Ok" writes every row as typed when the rows add up to the line (to within
// a millionth), and refuses anything further off with nothing written and
// the focus back in the grid.
TEST_F(LineSourceDialogsTest, OkWritesTheSplitOnlyWhenItAddsUpToTheLine)
{
    struct Case {
        const char *first, *second;
        bool accepted;
        const char *stored;
    } const cases[] = {
        {"6", "4", true, "6.0000;4.0000"},
        // Off by half a millionth: taken, the value stored as the column
        // holds it.
        {"6", "3.9999995", true, "6.0000;4.0000"},
        {"6", "3.999999", false, "1.0000;2.0000"},
        {"7", "4", false, "1.0000;2.0000"},
    };
    for (const Case &c : cases) {
        exec(QStringLiteral("delete from JOBLINESOURCE"));
        twoSources("1", "2");
        ui::clearShownMessages();
        bool closed = true, focused = false;
        whenModal([&](QWidget *modal) {
            auto *d = qobject_cast<TfrmSourceQuantities *>(modal);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Source Quantities"));
            EXPECT_EQ(d->edtLineCode->text(), QStringLiteral("BOLT-M8"));
            EXPECT_EQ(d->edtLineQty->text(), QStringLiteral("10"));
            EXPECT_EQ(columnTexts(d->DBView, QStringLiteral("Supplier")),
                      (QStringList{QString(), QStringLiteral("Harbour Fasteners")}));
            typeSourceQty(d, 0, QLatin1String(c.first));
            typeSourceQty(d, 1, QLatin1String(c.second));
            d->btnCreate->click();
            QCoreApplication::processEvents();
            closed = !d->isVisible();
            focused = d->DBView->hasFocus();
            if (!closed)
                d->reject();
        });
        documents::ShowSourceQuantities(QStringLiteral("BOLT-M8"), QStringLiteral("Steel bolt"), 0, 900, 10);
        EXPECT_EQ(closed, c.accepted) << c.second;
        EXPECT_EQ(storedSources(), QLatin1String(c.stored)) << c.second;
        EXPECT_EQ(messageTexts().contains(QStringLiteral("Please adjust your quantities to total the Line Qty")),
                  !c.accepted)
            << c.second;
        if (!c.accepted) {
            EXPECT_TRUE(focused) << c.second;
        }
    }
}

// Every row is written on "Ok", changed or not: a row another workstation
// changed meanwhile gets what the dialog showed and the clerk confirmed.
// A line without sources adds up only when its quantity is 0.
TEST_F(LineSourceDialogsTest, OkRewritesEveryRowAndALineWithoutSourcesNeedsNoQuantity)
{
    twoSources("6", "4");
    whenModal([&](QWidget *modal) {
        auto *d = qobject_cast<TfrmSourceQuantities *>(modal);
        ASSERT_NE(d, nullptr);
        exec(QStringLiteral("update JOBLINESOURCE set SOURCEQTY = 9 where SYSUNIQUEID = 902"));
        d->btnCreate->click();
    });
    documents::ShowSourceQuantities(QStringLiteral("BOLT-M8"), QString(), 0, 900, 10);
    EXPECT_EQ(storedSources(), QStringLiteral("6.0000;4.0000"));

    for (const double qty : {0.0, 10.0}) {
        ui::clearShownMessages();
        bool closed = false;
        whenModal([&](QWidget *modal) {
            auto *d = qobject_cast<TfrmSourceQuantities *>(modal);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->tblBatchLists_->recordCount(), 0);
            d->btnCreate->click();
            QCoreApplication::processEvents();
            closed = !d->isVisible();
            if (!closed)
                d->reject();
        });
        documents::ShowSourceQuantities(QStringLiteral("BOLT-M8"), QString(), 0, 777, qty);
        EXPECT_EQ(closed, qty == 0) << qty;
        EXPECT_EQ(messageTexts().isEmpty(), qty == 0) << qty;
    }
}

// A write refused part way leaves every row as it was and the dialog open
// with what was typed; the other kinds read and write their own tables.
TEST_F(LineSourceDialogsTest, ARefusedWriteLeavesEveryRowAndTheDialogAsTheyWere)
{
    twoSources("6", "4");
    bool open = false;
    QString typed;
    whenModal([&](QWidget *modal) {
        auto *d = qobject_cast<TfrmSourceQuantities *>(modal);
        ASSERT_NE(d, nullptr);
        typeSourceQty(d, 0, QStringLiteral("5"));
        typeSourceQty(d, 1, QStringLiteral("5"));
        // The second source goes on another workstation before "Ok".
        exec(QStringLiteral("delete from JOBLINESOURCE where SYSUNIQUEID = 902"));
        d->btnCreate->click();
        QCoreApplication::processEvents();
        open = d->isVisible();
        typed = columnTexts(d->DBView, QStringLiteral("SourceQty")).join(QLatin1Char(';'));
        d->reject();
    });
    documents::ShowSourceQuantities(QStringLiteral("BOLT-M8"), QString(), 0, 900, 10);
    EXPECT_TRUE(open);
    EXPECT_EQ(typed, QStringLiteral("5;5"));
    EXPECT_EQ(storedSources(), QStringLiteral("6.0000")) << "the first row kept its quantity";
    EXPECT_FALSE(messageTexts().isEmpty());

    struct Kind {
        int kind;
        const char *table;
    } const kinds[] = {{1, "ASSEMBLYLINESOURCE"}, {2, "SALESLINESOURCE"}, {3, "JOBLINECONTENTSSOURCE"}};
    for (const Kind &k : kinds) {
        exec(QStringLiteral("insert into %1 (SYSUNIQUEID, HEADERSYSUNIQUEID, SOURCEQTY) values (%2, 950, 1)")
                 .arg(QLatin1String(k.table))
                 .arg(960 + k.kind));
        whenModal([&](QWidget *modal) {
            auto *d = qobject_cast<TfrmSourceQuantities *>(modal);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->tblBatchLists_->recordCount(), 1) << k.table;
            typeSourceQty(d, 0, QStringLiteral("3"));
            d->btnCreate->click();
        });
        documents::ShowSourceQuantities(QStringLiteral("X"), QString(), k.kind, 950, 3);
        EXPECT_EQ(committed(QStringLiteral("select list(SOURCEQTY) from %1 where HEADERSYSUNIQUEID = 950")
                                .arg(QLatin1String(k.table)))
                      .toString(),
                  QStringLiteral("3.0000"))
            << k.table;
    }
}

// The alternate item beside the ordered one, the item's stock settings and
// a configured line's answers, each read from its rows; an item without an
// alternate, or no item at all, shows empty boxes.
TEST_F(LineSourceDialogsTest, TheInquiriesShowTheItemsAndTheLinesRows)
{
    rows({QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ALTERNATEAVAILABLE, "
                         "ALTERNATEITEMCODE, REORDERLEVEL, REORDERQTY, LEADTIME, DEFAULTISSUEWHOUSE, "
                         "DEFAULTISSUELOCATION, DEFAULTRECEIPTWHOUSE, DEFAULTRECEIPTLOCATION, SUPPLYMETHOD, SOURCEDBY, "
                         "PRIMARYSUPPLIER) values ('BOLT-M8', 'Steel bolt', 'EA', 1, 'BOLT-M8SS', 200, 500, 7, 'MAIN', "
                         "'A1', 'MAIN', 'R1', 'Supply from Stock', 'Purchasing', 'Harbour Fasteners')"),
          QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('BOLT-M8SS', "
                         "'Stainless bolt', 'EA')"),
          QStringLiteral("insert into SALESBOMQUESTIONS (SYSUNIQUEID, SALESLINESYSUNIQUEID, QUESTIONTEXT, ANSWERVALUE) "
                         "values (1, 55, 'Colour', 'Blue')"),
          QStringLiteral("insert into SALESBOMQUESTIONS (SYSUNIQUEID, SALESLINESYSUNIQUEID, QUESTIONTEXT, ANSWERVALUE) "
                         "values (2, 55, 'Width', '1200')"),
          QStringLiteral("insert into JOBBOMQUESTIONS (SYSUNIQUEID, JOBLINESYSUNIQUEID, QUESTIONTEXT, ANSWERVALUE) "
                         "values (3, 55, 'Finish', 'Matt')")});
    struct Alternate {
        const char *item, *ordered, *alternate, *onHand;
    } const alternates[] = {{"BOLT-M8", "BOLT-M8", "BOLT-M8SS", "0"},
                            {"BOLT-M8SS", "BOLT-M8SS", "", ""},
                            {"NOSUCH", "", "", ""}};
    for (const Alternate &a : alternates) {
        whenModal([&](QWidget *modal) {
            auto *d = qobject_cast<documents::TfrmAlternateItemDisplay *>(modal);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Alternate Item"));
            EXPECT_EQ(d->grpOrderedItem->title(), QStringLiteral("Ordered Item"));
            EXPECT_EQ(d->grpAlternateItem->title(), QStringLiteral("Alternate Item"));
            EXPECT_EQ(d->edtItemCode->text(), QLatin1String(a.ordered)) << a.item;
            EXPECT_EQ(d->edtAltItemCode->text(), QLatin1String(a.alternate)) << a.item;
            EXPECT_EQ(d->edtAltOnhandQty->text(), QLatin1String(a.onHand)) << a.item;
            d->btnClose->click();
        });
        core::CallOpenRoutine(QStringLiteral("ShowAlternateItems"), {QLatin1String(a.item)});
    }

    // The availability screen calls the inquiry by its older name.
    whenModal([](QWidget *modal) {
        auto *d = qobject_cast<documents::TfrmInventoryDetailsInquiry *>(modal);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Inventory Details Inquiry"));
        EXPECT_EQ(d->edtReorderLevel->text(), QStringLiteral("200"));
        EXPECT_EQ(d->edtReorderQty->text(), QStringLiteral("500"));
        EXPECT_EQ(d->edtLeadTime->text(), QStringLiteral("7"));
        EXPECT_EQ(d->edtIssueLocation->text() + d->edtReceiptLocation->text(), QStringLiteral("A1R1"));
        EXPECT_EQ(d->edtSupplyMethod->text(), QStringLiteral("Supply from Stock"));
        EXPECT_EQ(d->edtPrimarySupplier->text(), QStringLiteral("Harbour Fasteners"));
        EXPECT_TRUE(d->chbxAlternateAvailable->isChecked());
        EXPECT_EQ(d->edtAlternateItemCode->text(), QStringLiteral("BOLT-M8SS"));
        d->btnClose->click();
    });
    core::CallOpenRoutine(QStringLiteral("ShowInventoryDetailsInquiry"), {QStringLiteral("BOLT-M8")});

    for (const bool job : {false, true}) {
        whenModal([job](QWidget *modal) {
            auto *d = qobject_cast<documents::TfrmQAView *>(modal);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Custom Product Q&A View"));
            EXPECT_EQ(columnTexts(d->DBView, QStringLiteral("QUESTIONTEXT")),
                      job ? QStringList{QStringLiteral("Finish")}
                          : (QStringList{QStringLiteral("Colour"), QStringLiteral("Width")}));
            EXPECT_EQ(columnTexts(d->DBView, QStringLiteral("ANSWERVALUE")),
                      job ? QStringList{QStringLiteral("Matt")}
                          : (QStringList{QStringLiteral("Blue"), QStringLiteral("1200")}));
            d->btnClose->click();
        });
        core::CallOpenRoutine(QStringLiteral("ShowProductQuestionAnswers"), {job, 55});
    }
}

// A dialog called while it is open is only brought to the front: the
// second call returns at once and the open one stays as it is.
TEST_F(LineSourceDialogsTest, EachDialogCalledWhileOpenIsOnlyBroughtToTheFront)
{
    struct Dialog {
        const char *routine;
        QVariantList args;
        std::function<QWidget *()> open;
    } const dialogs[] = {
        {"ShowSourceQuantities", {QStringLiteral("BOLT-M8"), QString(), 0, 900, 0},
         [] { return documents::frmSourceQuantities(); }},
        {"ShowAlternateItems", {QStringLiteral("BOLT-M8")}, [] { return documents::frmAlternateItemDisplay(); }},
        {"ShowInventoryDetails", {QStringLiteral("BOLT-M8")},
         [] { return documents::frmInventoryDetailsInquiry(); }},
        {"ShowProductQuestionAnswers", {false, 55}, [] { return documents::frmQAView(); }},
    };
    for (const Dialog &d : dialogs) {
        QWidget *first = nullptr, *afterSecond = nullptr;
        bool secondReturned = false;
        whenModal([&](QWidget *modal) {
            first = d.open();
            core::CallOpenRoutine(QLatin1String(d.routine), d.args);
            secondReturned = true;
            afterSecond = d.open();
            EXPECT_TRUE(modal->isVisible()) << d.routine;
            EXPECT_EQ(QApplication::activeModalWidget(), modal) << d.routine;
            static_cast<QDialog *>(modal)->reject();
        });
        core::CallOpenRoutine(QLatin1String(d.routine), d.args);
        EXPECT_NE(first, nullptr) << d.routine;
        EXPECT_TRUE(secondReturned) << d.routine;
        EXPECT_EQ(afterSecond, first) << d.routine;
        EXPECT_EQ(d.open(), nullptr) << d.routine << " released";
    }
}

} // namespace
