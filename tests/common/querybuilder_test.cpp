// The query builder in Run mode on a real company: criteria typed into the
// criteria grid become the list handed back, saved queries are written,
// refused and deleted through the save dialog, a loaded query brings its
// criteria back, and the refusal of statements that write counts line
// breaks as blanks.
#include "common/frmsqlbuilder.h"
#include "common/lookuptest.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Plays the user in the query builder and its save dialog, both of which are modal. A test first
// registers a callback for the next modal window, then makes the call that opens it; the callback
// works the widgets and must close the window, or the call would not return. Dialogs opened from
// within the builder get their own callback, registered just before the click that opens them.
// Results are then checked in three places: the caller's statement and criteria, the shown
// messages and the QUERYMASTER rows.
common::TfrmSqlBuilder *builder(QWidget *w)
{
    return qobject_cast<common::TfrmSqlBuilder *>(w);
}

// Null when the window is some other dialog, so a cast that matters is checked before use.
common::TfrmSaveQuery *saveDialog(QWidget *w)
{
    return qobject_cast<common::TfrmSaveQuery *>(w);
}

class QueryBuilderTest : public lookuptest::LookupTest {
protected:
    void SetUp() override
    {
        LookupTest::SetUp();
        core::run().CurrentUserName = QStringLiteral("ADMIN");
        // The only saved query at the start. The name clash and the row counts in the delete test
        // depend on it.
        exec(QStringLiteral("insert into QUERYMASTER (QUERYNAME, QUERYTEXT) values ('SALES', 'select * from SALESHEADER')"));
    }

    // A criterion typed into the grid and saved with "Save".
    static void addCriterion(common::TfrmSqlBuilder *b, const QString &name, const QString &field, const QString &op,
                             const QString &type)
    {
        // Add opens a new row for editing and Save tries to store it. The fields must be set
        // between the two clicks, since they go into whichever row is current.
        b->btnAddCondition->click();
        db::MemTable &t = *b->tblConditions_;
        t.fieldByName(QStringLiteral("DisplayName")).setValue(name);
        t.fieldByName(QStringLiteral("FieldName")).setValue(field);
        t.fieldByName(QStringLiteral("Operator")).setValue(op);
        t.fieldByName(QStringLiteral("LookupTable")).setValue(type);
        b->btnSaveCondition->click();
    }

    // Answers every question with No unless it is Question.
    void answerYesTo(const QString &question)
    {
        // The question is captured by value because the answerer is called long after this
        // function has returned. Messages without a No button get OK, so plain notices close too.
        ui::setMessageAnswerer([question](const ui::MessageRequest &r) {
            if (r.text == question)
                return ui::mrYes;
            return r.buttons & ui::BtnNo ? ui::mrNo : ui::mrOk;
        });
    }
};

TEST_F(QueryBuilderTest, CriteriaBecomeNumberedParameterLines)
{
    answerYesTo(QString());
    QStringList criteria;
    QString statement;
    // Registered before ShowQueryBuilder, which blocks until this callback clicks Run.
    lookuptest::onNextModal([](QWidget *w) {
        auto *b = builder(w);
        EXPECT_TRUE(b->pnlConditions->isVisible());
        EXPECT_EQ(b->btnRun->text(), QStringLiteral("Run"));
        QTest::keyClicks(b->memSQL, QStringLiteral("select * from SALESHEADER where CUSTOMER=:par0"));
        EXPECT_TRUE(b->pnlConditions->isEnabled());
        addCriterion(b, QStringLiteral("Customer"), QStringLiteral("CUSTOMER"), QStringLiteral("="), QStringLiteral("1015"));
        addCriterion(b, QStringLiteral("Rep"), QStringLiteral("SALESREP"), QStringLiteral("="), QStringLiteral("1040"));
        // A criterion without a display name is refused.
        b->btnAddCondition->click();
        b->btnSaveCondition->click();
        // A refused save leaves the row in edit, so the user can complete it. The cancel that
        // follows drops it, which keeps it out of the criteria handed back.
        EXPECT_TRUE(b->tblConditions_->isEditing());
        b->tblConditions_->cancel();
        EXPECT_TRUE(b->btnDeleteCondition->isEnabled());
        b->btnRun->click();
    });
    ASSERT_TRUE(common::ShowQueryBuilder(statement, &criteria, false, QString()));
    // Each line is display name, then field, operator and parameter, then type, split by
    // semicolons. Parameters count from 0 in the order added: "Rep" comes second and gets :par1,
    // even though the statement itself only uses :par0.
    EXPECT_EQ(criteria, (QStringList{QStringLiteral("Customer;CUSTOMER=:par0;1015"),
                                     QStringLiteral("Rep;SALESREP=:par1;1040")}));
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("Please enter a Display Name")));
    // Asked to save a query never loaded: answered No here.
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("Would you like to save this query?")));
}

TEST_F(QueryBuilderTest, SavingRefusalsKeepTheDialogOpenAndAQueryComesBackWithItsCriteria)
{
    lookuptest::onNextModal([](QWidget *w) {
        auto *b = builder(w);
        QTest::keyClicks(b->memSQL, QStringLiteral("select * from ITEMMASTER where ITEMCODE=:par0"));
        addCriterion(b, QStringLiteral("Item"), QStringLiteral("ITEMCODE"), QStringLiteral("="), QStringLiteral("1004"));
        // Nested here because the save dialog opens from the builder's Save button, while the
        // builder is still running.
        lookuptest::onNextModal([](QWidget *d) {
            auto *save = saveDialog(d);
            ASSERT_NE(save, nullptr);
            EXPECT_EQ(save->windowTitle(), QStringLiteral("Save SQL Query"));
            // Lower case on purpose: the stored name is "SALES", and "sales" is still refused, so
            // the clash check ignores case.
            QTest::keyClicks(save->edtQueryName, QStringLiteral("sales"));
            save->btnOK->click();
            EXPECT_TRUE(save->isVisible());
            // The refused name is left selected, so typing replaces it.
            EXPECT_EQ(save->edtQueryName->selectedText(), QStringLiteral("sales"));
            save->rbExistingQuery->setChecked(true);
            // The first entry of the box does not count as a saved query, so OK is refused. Pick
            // real entries by their text, as the delete test does.
            save->cbxQueryName->setCurrentIndex(0);
            save->btnOK->click();
            EXPECT_TRUE(save->isVisible());
            save->rbNewQuery->setChecked(true);
            save->edtQueryName->clear();
            QTest::keyClicks(save->edtQueryName, QStringLiteral("Items by code"));
            save->btnOK->click();
            EXPECT_FALSE(save->isVisible());
        });
        // Returns only after the save dialog has closed. The Cancel that follows leaves the
        // builder without undoing the save.
        b->btnSave->click();
        b->btnCancel->click();
    });
    QString statement;
    EXPECT_FALSE(common::ShowQueryBuilder(statement, nullptr, false, QString()));
    // The whole list is compared, so this also shows that leaving after a save raises no further
    // question.
    EXPECT_EQ(messageTexts(), (QStringList{QStringLiteral("Sorry, this query name already exists"),
                                           QStringLiteral("Please select an existing query name")}));
    // Neither refusal wrote anything: SALES keeps its text and there is just one new row.
    EXPECT_EQ(rows(QStringLiteral("select QUERYNAME, QUERYTEXT from QUERYMASTER order by QUERYNAME")),
              (QStringList{QStringLiteral("Items by code|select * from ITEMMASTER where ITEMCODE=:par0"),
                           QStringLiteral("SALES|select * from SALESHEADER")}));

    // "Query List" brings the statement and its criteria back.
    QStringList criteria;
    lookuptest::onNextModal([](QWidget *w) {
        auto *b = builder(w);
        lookuptest::onNextModal([](QWidget *pick) {
            auto *view = pick->findChild<ui::TGridDBTableView *>(QStringLiteral("DBView"));
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(pick->windowTitle(), QStringLiteral("Select an SQL Query"));
            // The first row is "Items by code", as the loaded name confirms below; Return then
            // picks the focused row.
            view->setFocusedRow(0);
            QTest::keyClick(view, Qt::Key_Return);
        });
        b->btnQueryList->click();
        EXPECT_EQ(b->LoadedQueryName, QStringLiteral("Items by code"));
        EXPECT_EQ(b->ListTables->currentItem()->text(), QStringLiteral("ITEMMASTER"));
        b->btnRun->click();
    });
    ASSERT_TRUE(common::ShowQueryBuilder(statement, &criteria, false, QString()));
    EXPECT_EQ(statement, QStringLiteral("select * from ITEMMASTER where ITEMCODE=:par0"));
    // The criterion was stored with the query and returns with the same parameter number, although
    // nobody typed it in this session.
    EXPECT_EQ(criteria, QStringList{QStringLiteral("Item;ITEMCODE=:par0;1004")});
}

TEST_F(QueryBuilderTest, DeletingAsksAndNoKeepsTheRow)
{
    // No must come before Yes, because Yes removes the only row and would leave nothing to keep.
    for (const bool yes : {false, true}) {
        if (yes)
            answerYesTo(QStringLiteral("Are you sure you wish to delete this query?"));
        else
            ui::setMessageAnswerer([](const ui::MessageRequest &) { return ui::mrNo; });
        lookuptest::onNextModal([](QWidget *d) {
            auto *del = saveDialog(d);
            EXPECT_EQ(del->windowTitle(), QStringLiteral("Delete SQL Query"));
            EXPECT_FALSE(del->rbNewQuery->isEnabled());
            del->cbxQueryName->setCurrentIndex(del->cbxQueryName->findText(QStringLiteral("SALES")));
            del->btnOK->click();
            // The dialog closes after either answer; only the row count tells them apart.
            EXPECT_FALSE(del->isVisible());
        });
        common::ShowSaveQuery(QString(), nullptr, false, QString());
        EXPECT_EQ(rows(QStringLiteral("select count(*) from QUERYMASTER")), QStringList{yes ? QStringLiteral("0") : QStringLiteral("1")});
    }
}

TEST_F(QueryBuilderTest, StatementsThatWriteAreRefusedAndOkModeTakesAnEmptyOne)
{
    struct Case {
        QString statement;
        QString refusal;
    };
    // An empty refusal means the statement is allowed. ISDELETED passes because the word must
    // stand alone, while "A\ndelete from" and "\tINSERT\t" are caught because a line break or tab
    // ends a word just as a blank does.
    const Case cases[] = {
        {QStringLiteral("select ISDELETED from ORDERS"), QString()},
        {QStringLiteral("UPDATE ITEMMASTER set X=1"), QStringLiteral("Update is not permitted")},
        {QStringLiteral("select 1 from A\ndelete from A"), QStringLiteral("Delete is not permitted")},
        {QStringLiteral("select 1 from A where\tINSERT\tX"), QStringLiteral("Insert is not permitted")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(common::RefusedStatementMessage(c.statement), c.refusal) << c.statement.toStdString();

    // Both start filled, so finding them empty afterwards proves that OK overwrote the old values.
    QString statement = QStringLiteral("kept");
    QStringList criteria{QStringLiteral("old")};
    lookuptest::onNextModal([](QWidget *w) {
        auto *b = builder(w);
        EXPECT_FALSE(b->pnlConditions->isVisible());
        EXPECT_FALSE(b->btnSave->isVisible());
        b->btnRun->click();
    });
    // The true argument selects the mode without criteria panel and Save button, and there the
    // untouched, empty statement is accepted.
    EXPECT_TRUE(common::ShowQueryBuilder(statement, &criteria, true, QString()));
    EXPECT_EQ(statement, QString());
    EXPECT_TRUE(criteria.isEmpty());
}

} // namespace
