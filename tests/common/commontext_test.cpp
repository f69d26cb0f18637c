// The company's stored texts on a memo as a user meets them: the small
// button that comes and goes with the memo, F3 and the "Select Text" list,
// the chosen text put at the caret into the record, and the plain errors of
// a memo that has no record to write to.
#include "lookuptest.h"

#include "common/commontext.h"
#include "common/frmqrylookup.h"
#include "core/maindm.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using lookuptest::onNextModal;

class CommonTextTest : public lookuptest::LookupTest {
protected:
    QStringList fixtureRows() const override
    {
        return {
            QStringLiteral("insert into COMMONTEXT (COMMONDTEXTCODE, TEXTDESCRIPTION, COMMONTEXTBODY) "
                           "values ('Thanks', 'Closing line', 'Thank you for your order.')"),
            QStringLiteral("insert into COMMONTEXT (COMMONDTEXTCODE, TEXTDESCRIPTION, COMMONTEXTBODY) "
                           "values ('Delivery', 'Freight terms', 'Delivered within 5 days.')"),
            QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT, ITEMNOTES) values ('A1', 'EA', 'Keep dry.')"),
        };
    }

    void SetUp() override
    {
        LookupTest::SetUp();
        window.setObjectName(QStringLiteral("frmMemoHost"));
        auto *layout = new QVBoxLayout(&window);
        other = new QLineEdit(&window);
        memo = new ui::TDBMemo(&window);
        memo->setObjectName(QStringLiteral("memNotes"));
        layout->addWidget(other);
        layout->addWidget(memo);
        items = new db::SqlDataSet(dm->IBDatabase, &window);
        items->setTransaction(dm->ReadTransaction);
        items->setSelectSql(QStringLiteral("select SYSUNIQUEID, ITEMCODE, ITEMNOTES from ITEMMASTER"));
        items->open();
        memo->setDataBinding(items, QStringLiteral("ITEMNOTES"));
        common::OfferCommonTexts(memo);
        window.resize(400, 300);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void TearDown() override
    {
        lookuptest::stopModalDrivers();
        LookupTest::TearDown();
    }

    // The next pick list: its title and visible captions recorded, the row
    // of that name chosen (or the list cancelled for an empty name).
    void chooseText(const QString &name)
    {
        onNextModal([this, name](QWidget *) {
            common::TfrmqryLookup *f = common::frmqryLookup();
            ASSERT_NE(f, nullptr);
            title = f->windowTitle();
            captions.clear();
            for (int i = 0; i < f->DBView->columns().size(); ++i)
                if (f->DBView->column(i)->isVisible())
                    captions << f->DBView->column(i)->caption();
            names.clear();
            const int at = int(f->DBView->columns().indexOf(f->DBView->columnByFieldName(QStringLiteral("COMMONDTEXTCODE"))));
            for (int row = 0; row < f->DBView->dataModel()->rowCount(); ++row)
                names << f->DBView->dataModel()->text(row, at);
            if (name.isEmpty()) {
                f->reject();
                return;
            }
            f->DBView->setFocusedRow(int(names.indexOf(name)));
            f->btnClose->click();
        });
    }

    static QList<QToolButton *> visibleButtons(QPlainTextEdit *m)
    {
        QList<QToolButton *> shown;
        for (QToolButton *b : m->findChildren<QToolButton *>())
            if (b->isVisible())
                shown << b;
        return shown;
    }

    QWidget window;
    QLineEdit *other = nullptr;
    ui::TDBMemo *memo = nullptr;
    db::SqlDataSet *items = nullptr;
    QString title;
    QStringList captions;
    QStringList names;
};

TEST_F(CommonTextTest, TheButtonComesWithTheMemoAndGoesWithIt)
{
    EXPECT_TRUE(visibleButtons(memo).isEmpty());
    memo->setFocus();
    QToolButton *button = common::CommonTextButton(memo);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(visibleButtons(memo), QList<QToolButton *>{button});
    EXPECT_EQ(button->toolTip(), QStringLiteral("Common Text"));
    EXPECT_EQ(button->size(), QSize(16, 16));
    // Top right: two buttons' room and 4 pixels from the right edge.
    EXPECT_EQ(button->pos(), QPoint(memo->width() - 2 * 16 - 4, 2));
    memo->resize(memo->width() + 40, memo->height());
    EXPECT_EQ(button->pos(), QPoint(memo->width() - 2 * 16 - 4, 2));
    // Only a memo called memGlobalEdit has the notes editor's button.
    EXPECT_EQ(common::NotesEditButton(memo), nullptr);

    other->setFocus();
    EXPECT_EQ(common::CommonTextButton(memo), nullptr);
    EXPECT_TRUE(visibleButtons(memo).isEmpty());

    // A memo that cannot be edited offers nothing.
    memo->setReadOnly(true);
    memo->setFocus();
    EXPECT_EQ(common::CommonTextButton(memo), nullptr);
    // And F3 there is an ordinary key: no pick list opens.
    QTest::keyClick(memo, Qt::Key_F3);
    EXPECT_EQ(common::frmqryLookup(), nullptr);
}

TEST_F(CommonTextTest, F3PutsTheChosenTextAtTheCaretIntoTheRecord)
{
    memo->setFocus();
    QTextCursor c = memo->textCursor();
    c.setPosition(5); // "Keep |dry."
    memo->setTextCursor(c);
    chooseText(QStringLiteral("Thanks"));
    QTest::keyClick(memo, Qt::Key_F3);

    EXPECT_EQ(title, QStringLiteral("Select Text"));
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Name"), QStringLiteral("Description")}));
    EXPECT_EQ(names, (QStringList{QStringLiteral("Delivery"), QStringLiteral("Thanks")}));
    const QString expected = QStringLiteral("Keep Thank you for your order.dry.");
    EXPECT_EQ(memo->toPlainText(), expected);
    EXPECT_EQ(items->state(), db::DataSetState::Edit);
    EXPECT_EQ(items->fieldByName(QStringLiteral("ITEMNOTES")).asString(), expected);
    // The memo has the keys again, the caret after the text, its button back.
    EXPECT_TRUE(QTest::qWaitFor([&] { return memo->hasFocus(); }));
    EXPECT_EQ(memo->textCursor().position(), 5 + int(QStringLiteral("Thank you for your order.").size()));
    EXPECT_TRUE(ui::shownMessages().isEmpty());

    // Nothing chosen: the record stays as it is, the caret at the end.
    items->cancel();
    ASSERT_NE(common::CommonTextButton(memo), nullptr);
    chooseText(QString());
    QTest::mouseClick(common::CommonTextButton(memo), Qt::LeftButton);
    EXPECT_EQ(items->state(), db::DataSetState::Browse);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Keep dry."));
    EXPECT_EQ(memo->textCursor().position(), int(QStringLiteral("Keep dry.").size()));
}

TEST_F(CommonTextTest, AMemoWithoutARecordToWriteToSaysSo)
{
    struct Case {
        const char *name;
        std::function<QPlainTextEdit *()> make;
        QString message;
    };
    const Case cases[] = {
        {"plain memo", [&] { return new QPlainTextEdit(&window); }, QStringLiteral("DataSet not assigned to this memo")},
        {"dataset without field",
         [&] {
             auto *m = new ui::TDBMemo(&window);
             m->setDataBinding(items, QString());
             return m;
         },
         QStringLiteral("Field not assigned to this memo")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QPlainTextEdit *m = c.make();
        m->setObjectName(QString::fromLatin1(c.name));
        window.layout()->addWidget(m);
        m->show();
        common::OfferCommonTexts(m);
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        m->setFocus();
        ASSERT_NE(common::CommonTextButton(m), nullptr);
        ui::clearShownMessages();
        chooseText(QStringLiteral("Delivery"));
        QTest::keyClick(m, Qt::Key_F3);
        const auto shown = ui::shownMessages();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown.first().text, c.message);
        EXPECT_EQ(shown.first().kind, ui::MsgKind::Error);
        EXPECT_EQ(items->state(), db::DataSetState::Browse);
    }
}

} // namespace
