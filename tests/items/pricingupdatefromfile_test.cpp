// Price updates from a file on the screen: a real price file matched by
// item code or by a supplier's own code, without regard to case, making a
// line per changed price; the posting of every line in one unit; and bad
// files refused whole with what is wrong, nothing stored.
#include "pricingtest.h"

#include "common/dbradiogroup.h"
#include "items/pricing/frmpricingupdatefromfile.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"

#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

using namespace items;

// The tests work on the screen as a user does: a new update on the entry page, a real file taken
// through the dialogs, then posting or deleting. The results are compared as short texts read back
// from the database by lines() and buyPrices().
class PricingUpdateFromFileTest : public pricingtest::PricingScreensTest {
protected:
    void SetUp() override
    {
        PricingScreensTest::SetUp();
        // The prices are picked for the cases below: P1 buys at 5 for easy percentages, P2 buys at
        // 12 so that a file can repeat it unchanged, and P3 sells at 0 so that no percentage can
        // be worked out. Only P1 has a supplier's code.
        for (const char *sql : {
                 "insert into SUPPLIERMASTER (SUPPLIER, SUPPLIERPURCHASENAME) values ('S1', 'Supplier One')",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE, STDBUYPRICE) "
                 "values ('P1', 'Pump', 'EA', 9.99, 5)",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE, STDBUYPRICE) "
                 "values ('P2', 'Pipe', 'M', 20, 12)",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE, STDBUYPRICE) "
                 "values ('P3', 'Plug', 'EA', 0, 1)",
                 "insert into ITEMBUYPRICES (ITEMCODE, SUPPLIER, SUPPLIERCODE, UNITBUYPRICE) values ('P1', 'S1', 'AB-1', 5)",
             })
            exec(QLatin1String(sql));
    }

    // Gives null when no such screen is visible, so the tests assert the result first.
    static TfrmPricingUpdateFromFile *open()
    {
        ShowPricingUpdateFromFile();
        return shownScreen<TfrmPricingUpdateFromFile>();
    }

    // Returns the full path of the new file. The file object is closed, and its contents flushed,
    // as the function returns, so the screen reads a complete file. EXPECT is used because ASSERT
    // cannot stand in a function that returns a value.
    QString writeFile(const QString &name, const QByteArray &text)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    // The import button with Path chosen in the file dialog and, when the
    // file gets as far as its columns, the proposed columns taken with OK.
    void importFile(TfrmPricingUpdateFromFile *f, const QString &path, bool columnsAsked = true)
    {
        // The answer is arranged before the click, because the click does not return while a modal
        // dialog is open.
        whenModal([this, path, columnsAsked](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            ASSERT_NE(dialog, nullptr) << "no file dialog";
            // The second answer is arranged inside the first, before the file is accepted, so that
            // it meets the column dialog. For a file refused earlier it is left out, since no
            // column dialog comes to take it.
            if (columnsAsked)
                whenModal([](QWidget *columns) {
                    auto *box = columns->findChild<QDialogButtonBox *>(QStringLiteral("bbxButtons"));
                    ASSERT_NE(box, nullptr) << "no column choice";
                    box->button(QDialogButtonBox::Ok)->click();
                });
            chooseFile(dialog, path);
        });
        QTest::mouseClick(f->btnWizard, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // Typed into the dialog's own name box, then Open, as a user does.
    static void chooseFile(QFileDialog *dialog, const QString &path)
    {
        // This is the object name of the name box in Qt's own file dialog; a native dialog has no
        // such child, and the assertion below would fail.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(path);
        // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog *>(dialog)->accept();
    }

    static void choose(common::TDBRadioGroup *group, int button)
    {
        QRadioButton *b = group->buttons().at(button);
        // The click lands near the left edge at mid height, on the round indicator. The centre of
        // a wide button may lie beyond its text, where a click does not count.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
        QCoreApplication::processEvents();
    }

    static QString caption(ui::TGridDBTableView *view, const QString &field)
    {
        return view->model()->headerData(columnOf(view, field), Qt::Horizontal).toString();
    }

    // One entry per line in the order stored, such as P1:Pump:EA:5.00>6.00:20.00 for code,
    // description, unit, old and new price and percentage. The casts fix two decimals; coalesce
    // shows a missing percentage as a dash, as a null would drop the whole line from the list.
    QString lines() const
    {
        return committed(QStringLiteral("select list(LINECODE || ':' || LINEDESCRIPTION || ':' || LINEUNIT || ':' || "
                                        "cast(OLDPRICE as numeric(18,2)) || '>' || cast(NEWPRICE as numeric(18,2)) || "
                                        "':' || coalesce(cast(PERCENTCHANGE as numeric(18,2)), '-'), ',') from "
                                        "(select * from PRICINGFILEUPDATELINES order by SYSUNIQUEID)"))
            .toString();
    }
    // Takes only the items starting with P, sorted by code, so the text does not depend on other
    // items or on the order of storage.
    QString buyPrices() const
    {
        return committed(QStringLiteral("select list(ITEMCODE || '=' || cast(STDBUYPRICE as numeric(18,2)), ',') from "
                                        "(select * from ITEMMASTER where ITEMCODE starting 'P' order by ITEMCODE)"))
            .toString();
    }

    // Every test has its own fixture object and so its own folder, which is removed with the files
    // when the test ends.
    QTemporaryDir dir;
};

// Follows one update from new to posted: defaults, import, the choices locked by the lines, the
// posting, and the list that then hides it.
TEST_F(PricingUpdateFromFileTest, AFileMatchedByItemCodeMakesLinesAndIsPostedWhole)
{
    TfrmPricingUpdateFromFile *f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Pricing Update from File"));
    EXPECT_EQ(f->chbxListStatus->text(), QStringLiteral("Include Updated Status"));
    // F5 in the list starts a new update and turns to the entry page.
    QTest::keyClick(f->DBView, Qt::Key_F5);
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    db::SqlDataSet *e = f->qryMasterEntry_;
    EXPECT_EQ(e->fieldByName(QStringLiteral("PRICINGUPDATESTATUS")).asString(), QStringLiteral("Planned"));
    EXPECT_EQ(e->fieldByName(QStringLiteral("PRICINGUPDATEDATE")).value().toDate(), QDate::currentDate());
    EXPECT_EQ(f->gbItemOrDescriptor->value(), QStringLiteral("Items"));
    EXPECT_EQ(f->rgMatchedTo->value(), QStringLiteral("Item Code"));
    EXPECT_EQ(f->rgBuySell->value(), QStringLiteral("Buy Price"));
    EXPECT_FALSE(f->btnPost->isEnabled()) << "a new update is saved before it is posted";
    // Moving on to the supplier box makes the reference lose focus, as it does when a user leaves
    // the field.
    typeInto(f->component<QWidget>(QStringLiteral("edtReference")), QStringLiteral("Spring list"),
             f->component<QWidget>(QStringLiteral("edtSupplier")));

    // p1 in lower case matches P1; P2's price is unchanged; NOPE is no
    // item; P3 is listed twice.
    importFile(f, writeFile(QStringLiteral("prices.csv"), "Code;Price\np1;6.00\nP2;12.00\nNOPE;1\nP3;2\nP3;2\n"));
    // Save was never pressed: the import stored the update itself first, with the reference typed
    // above.
    EXPECT_EQ(committed(QStringLiteral("select PRICINGUPDATENO || '|' || PRICINGUPDATEREFERENCE from PRICINGFILEUPDATE"))
                  .toString(),
              QStringLiteral("1|Spring list"));
    // P1 goes from 5 to 6, which is 1/5 or 20 percent, and P3 from 1 to 2, which is 100 percent.
    // P3 appears twice because a repeated code is not merged. P2 at 12 is unchanged and NOPE is
    // unknown, so neither makes a line.
    EXPECT_EQ(lines(), QStringLiteral("P1:Pump:EA:5.00>6.00:20.00,P3:Plug:EA:1.00>2.00:100.00,P3:Plug:EA:1.00>2.00:100.00"));
    ASSERT_EQ(f->pcMaster->currentWidget(), f->linesPage());
    EXPECT_EQ(f->linesPage()->findChild<QGroupBox *>(QStringLiteral("gbLines"))->title(),
              QStringLiteral("Update No: 1 [Planned]"));
    EXPECT_EQ(f->DBViewLines->model()->rowCount(), 3);
    EXPECT_EQ(caption(f->DBViewLines, QStringLiteral("OLDPRICE")), QStringLiteral("Old Buy Price"));
    EXPECT_EQ(caption(f->DBViewLines, QStringLiteral("NEWPRICE")), QStringLiteral("New Buy Price"));
    EXPECT_FALSE(f->acAdd->isEnabled()) << "lines come from the file only";

    // The choices are fixed once there are lines.
    f->pcMaster->setCurrentWidget(f->tsEntry);
    EXPECT_FALSE(f->btnWizard->isEnabled());
    EXPECT_FALSE(f->rgBuySell->isEnabled());
    EXPECT_FALSE(f->rgMatchedTo->isEnabled());
    ASSERT_TRUE(f->btnPost->isEnabled());

    ui::clearShownMessages();
    QTest::mouseClick(f->btnPost, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_FALSE(ui::shownMessages().isEmpty());
    // The question is the first message and the outcome the last, so both are checked from the
    // same record of messages.
    EXPECT_EQ(ui::shownMessages().first().text, QStringLiteral("Are you sure you wish to post this Price Update Batch now?"));
    EXPECT_EQ(lastMessageText(), QStringLiteral("Posting is complete"));
    // P2 keeps 12.00, as it had no line. The two equal lines of P3 set the same price, so it ends
    // at 2.00.
    EXPECT_EQ(buyPrices(), QStringLiteral("P1=6.00,P2=12.00,P3=2.00"));
    EXPECT_EQ(committed(QStringLiteral("select UNITBUYPRICE from ITEMBUYPRICES where ITEMCODE = 'P1'")).toDouble(), 5.0)
        << "without a supplier only the standard buy price changes";
    EXPECT_EQ(committed(QStringLiteral("select PRICINGUPDATESTATUS || '|' || PRICINGUPDATEDATE from PRICINGFILEUPDATE"))
                  .toString(),
              QStringLiteral("Updated|") + QDate::currentDate().toString(Qt::ISODate));
    EXPECT_FALSE(f->btnPost->isEnabled());
    EXPECT_FALSE(f->component<QWidget>(QStringLiteral("edtReference"))->isEnabled());

    // Posted, it leaves the list until asked for.
    f->pcMaster->setCurrentWidget(f->tsList);
    // The list leaves out updates with the status Updated until the check box asks for them.
    EXPECT_EQ(f->DBView->model()->rowCount(), 0);
    QTest::mouseClick(f->chbxListStatus, Qt::LeftButton);
    EXPECT_EQ(f->DBView->model()->rowCount(), 1);
    f->close();
}

// The same check is met twice: first refused without a supplier, then passed once S1 is entered in
// the same unsaved update.
TEST_F(PricingUpdateFromFileTest, ASuppliersCodesNeedTheSupplierAndSetItsBuyRow)
{
    TfrmPricingUpdateFromFile *f = open();
    ASSERT_NE(f, nullptr);
    QTest::keyClick(f->DBView, Qt::Key_F5);
    choose(f->rgMatchedTo, 1);
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("MATCHEDTOCODE")).asString(), QStringLiteral("Suppliers Code"));
    auto *reference = f->component<QWidget>(QStringLiteral("edtReference"));
    QTest::keyClick(reference, Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select a Supplier when matching to Supplier Code"));
    // The refused update stays open as a new record, so the supplier can be added without typing
    // the rest again.
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from PRICINGFILEUPDATE")).toInt(), 0);

    typeInto(f->component<QWidget>(QStringLiteral("edtSupplier")), QStringLiteral("S1"), reference);
    // Comma-delimited, quoted, the columns found by their names.
    importFile(f, writeFile(QStringLiteral("s1.txt"), "\"Price\",\"Supplier Code\"\n7.50,\"ab-1\"\n3,\"P2\"\n"));
    // The price column comes first in this file, and ab-1 still finds AB-1. From 5 to 7.50 is
    // 2.50/5, or 50 percent.
    EXPECT_EQ(lines(), QStringLiteral("P1:Pump:EA:5.00>7.50:50.00"))
        << "P2 is an item code, not one of S1's codes";
    f->pcMaster->setCurrentWidget(f->tsEntry);
    QTest::mouseClick(f->btnPost, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Posting is complete"));
    // With a supplier the posting changes two places, P1's standard buy price here and the
    // supplier's own price row below.
    EXPECT_EQ(buyPrices(), QStringLiteral("P1=7.50,P2=12.00,P3=1.00"));
    EXPECT_EQ(committed(QStringLiteral("select UNITBUYPRICE from ITEMBUYPRICES where ITEMCODE = 'P1'")).toDouble(), 7.5);
    f->close();
}

// The import button saves as Save does: the same check, nothing stored,
// no file asked for.
TEST_F(PricingUpdateFromFileTest, TheImportButtonChecksAsSaveDoes)
{
    TfrmPricingUpdateFromFile *f = open();
    ASSERT_NE(f, nullptr);
    QTest::keyClick(f->DBView, Qt::Key_F5);
    choose(f->rgMatchedTo, 1);
    ASSERT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("MATCHEDTOCODE")).asString(), QStringLiteral("Suppliers Code"));
    bool fileAsked = false;
    // Runs only if a modal window does open. It notes the fact and closes the window, so a file
    // dialog opened by mistake fails the test and does not leave it waiting.
    whenModal([&fileAsked](QWidget *modal) {
        fileAsked = true;
        modal->close();
    });
    QTest::mouseClick(f->btnWizard, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select a Supplier when matching to Supplier Code"));
    EXPECT_FALSE(fileAsked);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from PRICINGFILEUPDATE")).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from PRICINGFILEUPDATELINES")).toInt(), 0);
    // The new update is still unsaved, so it is cancelled before the screen closes, with Yes for
    // any question that is asked.
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return ui::mrYes; });
    f->acCancel->trigger();
    f->close();
}

// All the bad files go into one and the same update, so each refusal must leave it fit for the
// next try and finally for the good file.
TEST_F(PricingUpdateFromFileTest, ABadFileIsRefusedWholeAndASellUpdateFollows)
{
    TfrmPricingUpdateFromFile *f = open();
    ASSERT_NE(f, nullptr);
    QTest::keyClick(f->DBView, Qt::Key_F5);
    choose(f->rgBuySell, 1);
    typeInto(f->component<QWidget>(QStringLiteral("edtReference")), QStringLiteral("Sell"),
             f->component<QWidget>(QStringLiteral("edtSupplier")));
    // says is a part of the expected message, not all of it; columnsAsked tells whether the file
    // gets as far as the column dialog.
    struct Bad {
        const char *name;
        QByteArray text;
        const char *says;
        bool columnsAsked;
    };
    const Bad bad[] = {{"empty.csv", "\n\n", "is empty", false},
                       {"one.csv", "Code\nP1\n", "fewer than two columns", false},
                       {"wide.csv", "Code;Price\nP1;6;x\n", "Line 2 of the file wide.csv has 3 fields", false},
                       {"word.csv", "Code;Price\nP1;6\nP2;twelve\n", "Line 3 of the file: \"twelve\" is not a price",
                        true}};
    for (const Bad &b : bad) {
        SCOPED_TRACE(b.name);
        // Cleared for each file, so that the message about the file before cannot satisfy the
        // check.
        ui::clearShownMessages();
        importFile(f, writeFile(QLatin1String(b.name), b.text), b.columnsAsked);
        EXPECT_TRUE(lastMessageText().contains(QLatin1String(b.says))) << lastMessageText().toStdString();
        // In word.csv the row of P1 is good and comes before the bad one, so a count of 0 shows
        // that nothing of a refused file is kept.
        EXPECT_EQ(committed(QStringLiteral("select count(*) from PRICINGFILEUPDATELINES")).toInt(), 0);
        EXPECT_EQ(f->tblImport_->recordCount(), 0);
        // The button is disabled once an update has lines, so it must still be enabled here for
        // another file to be chosen.
        EXPECT_TRUE(f->btnWizard->isEnabled());
    }

    // Sell prices: P3's old price is 0, so it has no percentage.
    importFile(f, writeFile(QStringLiteral("sell.csv"), "Code\tPrice\nP3\t4\nP1\t9.99\n"));
    // P3 goes from 0 to 4, and a change from 0 has no percentage, so none is stored and the dash
    // appears. P1 at 9.99 is unchanged and makes no line.
    EXPECT_EQ(lines(), QStringLiteral("P3:Plug:EA:0.00>4.00:-"));
    EXPECT_EQ(caption(f->DBViewLines, QStringLiteral("OLDPRICE")), QStringLiteral("Old Sell Price"));
    EXPECT_EQ(caption(f->DBViewLines, QStringLiteral("NEWPRICE")), QStringLiteral("New Sell Price"));

    // Deleting the update deletes its lines.
    f->pcMaster->setCurrentWidget(f->tsList);
    ASSERT_EQ(f->DBView->model()->rowCount(), 1);
    // The screen is made active again so that the F8 key below reaches it.
    activate(f);
    EXPECT_TRUE(f->acDelete->isEnabled());
    // Set before the key is pressed, so that a question about deleting is answered with Yes.
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return ui::mrYes; });
    QTest::keyClick(f, Qt::Key_F8);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from PRICINGFILEUPDATE")).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from PRICINGFILEUPDATELINES")).toInt(), 0);
    f->close();
}

} // namespace
