// The small pickers: driven as the user drives them, their answers read
// after they close.
#include "documentstest.h"

#include "core/questiondialogs.h"
#include "documents/pickers.h"
#include "platform/db/dberror.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {

using documentstest::DocumentsTest;

// Opens each picker and answers it by code, then checks the value handed back. The pickers are
// modal and don't return until closed, so every test first arms a handler with whenModal() and
// only then makes the call. The handler runs inside that call, works the widgets found by object
// name and closes the dialog. Where a picker should decide without asking, the armed handler
// reports a failure instead, and modalTimers.reset() drops it before the next dialog.
class PickersTest : public DocumentsTest {
protected:
    // Fails the test when a dialog comes up where none should.
    void noDialog()
    {
        whenModal([](QWidget *w) { ADD_FAILURE() << "a dialog was shown: " << w->windowTitle().toStdString(); });
    }
    void catalogue(int number, const QString &name, const QString &status)
    {
        // The number fills %1 first; name and status then fill %2 and %3 in one pass, so a percent
        // sign in the name would not be taken for a place marker.
        rows({QStringLiteral("insert into CATALOGUEMASTER (CATALOGUENO, CATALOGUENAME, CATALOGUESTATUS, "
                             "CATALOGUESUPPLIER) values (%1, '%2', '%3', 'SUP')")
                  .arg(number)
                  .arg(name, status)});
    }
};

TEST_F(PickersTest, CataloguePicker)
{
    noDialog();
    // With no catalogue stored the answer is 0, and the user gets a message instead of an empty
    // list.
    EXPECT_EQ(documents::PickCatalogue(QString(), QString()), 0);
    EXPECT_EQ(lastMessageText(), QStringLiteral("No Catalogues have been setup"));

    catalogue(5, QStringLiteral("Bolts"), QStringLiteral("Active"));
    // A single catalogue that fits is returned without a dialog.
    EXPECT_EQ(documents::PickCatalogue(QStringLiteral("SUP"), QString()), 5);
    catalogue(6, QStringLiteral("Archive"), QStringLiteral("InActive"));
    catalogue(7, QStringLiteral("Anchors"), QStringLiteral("Active"));
    // The inactive one named by the list is not offered: one is left.
    EXPECT_EQ(documents::PickCatalogue(QString(), QStringLiteral("6\r\n7")), 7);
    // The handler armed by noDialog() is still waiting and would report the picker below as a
    // failure.
    modalTimers.reset();

    // Starts at -1, a count no grid can have, so a handler that never ran is noticed.
    int shownRows = -1;
    whenModal([&](QWidget *w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Select Catalogue"));
        auto *grid = w->findChild<QTableWidget *>(QStringLiteral("grdCatalogues"));
        shownRows = grid->rowCount();
        // The grid is sorted by name, not by number: Anchors (7) is row 0 and Bolts (5) is row 1,
        // so 5 is expected. Archive is inactive and is left out, hence two rows out of three.
        grid->setCurrentCell(1, 0); // by name: Anchors, Bolts
        w->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
    });
    EXPECT_EQ(documents::PickCatalogue(QStringLiteral("SUP"), QString()), 5);
    EXPECT_EQ(shownRows, 2);
}

TEST_F(PickersTest, BatchDiscountChange)
{
    // Each flag starts as the opposite of what is expected, so the checks fail if the handler
    // doesn't run.
    bool updateAtStart = true, updateAt125 = false, ratioEnabled = false;
    whenModal([&](QWidget *w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Batch Discount Change"));
        auto *update = w->findChild<QPushButton *>(QStringLiteral("btnUpdate"));
        auto *edit = w->findChild<QLineEdit *>(QStringLiteral("edtNewDiscount"));
        updateAtStart = update->isEnabled();
        ratioEnabled = w->findChild<QRadioButton *>(QStringLiteral("rbRatioLines"))->isEnabled();
        // Selecting the text first makes the typed 12.5 replace the value shown instead of being
        // added to it.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("12.5"));
        updateAt125 = update->isEnabled();
        update->click();
    });
    // The discount goes in as the current value and comes out as the new one. At 10 the update
    // button is disabled on opening and enabled after 12.5 is typed. The scope is 0 when no radio
    // button is touched.
    db::Decimal discount(10);
    int scope = -1;
    EXPECT_TRUE(documents::AskDiscountChange(QString(), discount, scope));
    EXPECT_FALSE(updateAtStart);
    EXPECT_TRUE(updateAt125);
    EXPECT_TRUE(ratioEnabled);
    EXPECT_EQ(discount, db::Decimal::parse(QStringLiteral("12.5")));
    EXPECT_EQ(scope, 0);

    whenModal([&](QWidget *w) {
        ratioEnabled = w->findChild<QRadioButton *>(QStringLiteral("rbRatioLines"))->isEnabled();
        w->findChild<QPushButton *>(QStringLiteral("btnCancel"))->click();
    });
    // With a current discount of 0 the ratio choice is disabled; with 10 it was enabled.
    db::Decimal none(0);
    EXPECT_FALSE(documents::AskDiscountChange(QString(), none, scope));
    EXPECT_FALSE(ratioEnabled);
}

TEST_F(PickersTest, ListOrderAndStepPicker)
{
    const QString entries = QStringLiteral("A=1\r\nB=2\r\nC=3");
    whenModal([](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("btnOK"))->click(); });
    // An empty current order gives the entries back in the order they came.
    EXPECT_EQ(documents::ChooseListOrder(entries, QString(), QString()), entries);
    whenModal([](QWidget *w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Speed Entry"));
        w->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
    });
    // Confirming without a change returns the current order as it was. B=2, which is not in it, is
    // not added.
    EXPECT_EQ(documents::ChooseListOrder(entries, QStringLiteral("C=3\r\nA=1"), QStringLiteral("Speed Entry")),
              QStringLiteral("C=3\r\nA=1"));

    whenModal([](QWidget *w) {
        EXPECT_EQ(w->findChild<QComboBox *>(QStringLiteral("cmbStep"))->count(), 0);
        w->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
    });
    QString step = QStringLiteral("before");
    // Without any steps the picker still opens, with an empty list. Confirming it returns true and
    // an empty step, so true alone doesn't mean that a step was chosen.
    EXPECT_TRUE(documents::SelectAssemblyStep(QStringLiteral("assemblysteps"), QStringLiteral("AO1"), step));
    EXPECT_EQ(step, QString());

    // Stored in the opposite order of their sequence, so that the A expected below must come from
    // sorting by STEPSEQUENCE: 10 before 20.
    rows({QStringLiteral("insert into SALESBOMSTEPS (SALESLINESYSUNIQUEID, STEPNAME, STEPSEQUENCE) values (9, 'B', 20)"),
          QStringLiteral("insert into SALESBOMSTEPS (SALESLINESYSUNIQUEID, STEPNAME, STEPSEQUENCE) values (9, 'A', 10)")});
    whenModal([](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("btnCancel"))->click(); });
    // The dialog is cancelled, yet the step has become "A", the first in sequence. Callers have to
    // go by the result, not by whether the text changed.
    EXPECT_FALSE(documents::SelectAssemblyStep(QStringLiteral("SALESBOMSTEPS"), QStringLiteral("9"), step));
    EXPECT_EQ(step, QStringLiteral("A"));
    modalTimers.reset();

    const quint64 before = executed();
    // The table name is checked against those the picker knows. Another one is refused before any
    // statement runs, as the unchanged counter shows.
    EXPECT_THROW(documents::SelectAssemblyStep(QStringLiteral("USERMASTER"), QStringLiteral("9"), step),
                 db::UsageError);
    EXPECT_EQ(executed(), before);
}

TEST_F(PickersTest, QuestionAndBarcode)
{
    // The answer is the button's number, counted from 1.
    for (const auto &[caption, answer] : QList<QPair<QString, int>>{
             {QStringLiteral("Account Payment"), 1}, {QStringLiteral("Sales Deposit"), 2}, {QStringLiteral("Job Deposit"), 3}}) {
        // The caption is captured under a new name because a structured binding can't be captured
        // directly before C++20.
        whenModal([caption = caption](QWidget *w) {
            for (QPushButton *b : w->findChildren<QPushButton *>())
                if (b->text() == caption && b->isVisible())
                    b->click();
        });
        EXPECT_EQ(core::AskButtonQuestion(QStringLiteral("Please choose what you wish to create"), 9, QString()), answer)
            << caption.toStdString();
    }
    // Leaving with Escape gives -1, which can't be mistaken for a button.
    whenModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(core::AskButtonQuestion(QStringLiteral("Please choose what you wish to create"), 9, QString()), -1);

    whenModal([](QWidget *w) {
        // Closing the window drops the typed "123": the result is false and the caller's code
        // stays as it was.
        QTest::keyClicks(w->findChild<QLineEdit *>(QStringLiteral("edtBarcode")), QStringLiteral("123"));
        w->close();
    });
    QString code = QStringLiteral("kept");
    EXPECT_FALSE(core::PromptScanBarcode(code, QStringLiteral("Bar Code"), QStringLiteral("Please Scan Bar Code")));
    EXPECT_EQ(code, QStringLiteral("kept"));
}

TEST_F(PickersTest, JobTaskPicker)
{
    // One task takes a single bill and the other multiple job lines; the flag of SelectJobTask
    // decides whether the first is offered.
    rows({QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) values "
                         "('J1', 'BILLED', 10, 'A Single Task Bill is Linked to this Task')"),
          QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) values "
                         "('J1', 'WORK', 20, 'Multiple Job Lines can be linked to this Task')")});
    QString task = QStringLiteral("before");
    // Has to be armed before the call. BILLED can be picked here because the flag is true and all
    // tasks are listed.
    pickRowHolding(QStringLiteral("BILLED"));
    EXPECT_TRUE(documents::SelectJobTask(QStringLiteral("J1"), task, true));
    EXPECT_EQ(task, QStringLiteral("BILLED"));
    EXPECT_EQ(pickedListTitle, QStringLiteral("Select a Job Task"));

    // Without the all-tasks flag only the multiple-lines task is offered;
    // closing the list without a choice keeps the name.
    int offered = -1;
    whenModal([&](QWidget *w) {
        auto *lookup = qobject_cast<common::TfrmqryLookup *>(w);
        ASSERT_NE(lookup, nullptr);
        offered = lookup->DBView->dataModel()->rowCount();
        lookup->reject();
    });
    // One row is offered, so the single-bill task has been filtered out. The name is still BILLED
    // from the first call.
    EXPECT_FALSE(documents::SelectJobTask(QStringLiteral("J1"), task, false));
    EXPECT_EQ(task, QStringLiteral("BILLED"));
    EXPECT_EQ(offered, 1);
}

} // namespace
