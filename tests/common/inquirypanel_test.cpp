// The inquiry panel on a real company: the rows a statement's fields give,
// a statement that is not one SELECT, SCREENPARAM, and the stored height.
#include "common/inquirypanel.h"
#include "common/lookuptest.h"
#include "platform/db/dataset.h"
#include "platform/ui/verticalgrid.h"

namespace {

// Panels made here run on the fixture's own company database, and what they tell the user is
// gathered in said, so a test can check both the rows shown and how often a message came. The
// panels live as locals of the tests and go before the fixture does.
class InquiryPanelTest : public lookuptest::LookupTest {
protected:
    // The columns are chosen to give the panel one field for each editor kind tested below. The
    // two records have the keys 1 and 2, which the SCREENPARAM test selects by, and their number
    // tells whether a refused delete ran.
    QStringList fixtureRows() const override
    {
        return {
            QStringLiteral("CREATE TABLE INQUIRYROWS (SYSUNIQUEID BIGINT, GRIDUNIQUEINDEX INTEGER, "
                           "SYSDATECREATED TIMESTAMP, SYSDATEMODIFIED TIMESTAMP, TASK_NAME VARCHAR(20), "
                           "DISPLAYCOLOR_STATE INTEGER, IMAGEPATH_PHOTO VARCHAR(200), AMOUNT CURRENCY_2DEC, "
                           "DONE BOOLEAN_INT, NOTES BLOB SUB_TYPE TEXT, HOURS DOUBLE PRECISION)"),
            QStringLiteral("insert into INQUIRYROWS (SYSUNIQUEID, TASK_NAME, AMOUNT, DONE) values (1, 'Fit', 10, 1)"),
            QStringLiteral("insert into INQUIRYROWS (SYSUNIQUEID, TASK_NAME, AMOUNT, DONE) values (2, 'Wire', 20, 0)"),
        };
    }

    // The callback holds this fixture's pointer, so a panel must not outlive the test that made
    // it.
    std::unique_ptr<common::TInquiryPanel> panel()
    {
        return std::make_unique<common::TInquiryPanel>(*dm->IBDatabase, QStringLiteral("InquiryPanelTest"),
                                                       [this](const QString &text) { said << text; });
    }

    QStringList captions(common::TInquiryPanel &p) const
    {
        QStringList out;
        for (ui::TVerticalGridRow *r : p.Grid()->rows())
            out << r->caption();
        return out;
    }

    QStringList said;
};

TEST_F(InquiryPanelTest, FieldsBecomeReadOnlyRowsWithTheirEditors)
{
    auto p = panel();
    // The order by fixes which record comes first: the check of text(0) below expects 'Fit', the
    // record with key 1.
    p->SetQueryText(QStringLiteral("select * from INQUIRYROWS order by SYSUNIQUEID"));
    ASSERT_TRUE(p->Open());
    // The record keys and stamps are left out; the prefixes of colour and
    // picture fields and the underscores do not show.
    EXPECT_EQ(captions(*p), (QStringList{QStringLiteral("TASK NAME"), QStringLiteral("STATE"), QStringLiteral("PHOTO"),
                                         QStringLiteral("AMOUNT"), QStringLiteral("DONE"), QStringLiteral("NOTES"),
                                         QStringLiteral("HOURS")}));
    // TASK_NAME and IMAGEPATH_PHOTO are both VARCHAR, yet one gives a text editor and the other a
    // picture: the prefix decides there, not the type.
    const struct {
        const char *field;
        ui::EditorKind kind;
    } editors[] = {
        {"TASK_NAME", ui::EditorKind::Text},         {"DISPLAYCOLOR_STATE", ui::EditorKind::ColorCombo},
        {"IMAGEPATH_PHOTO", ui::EditorKind::Image},  {"AMOUNT", ui::EditorKind::Currency},
        {"DONE", ui::EditorKind::CheckBox},          {"NOTES", ui::EditorKind::Memo},
        {"HOURS", ui::EditorKind::Calc},
    };
    for (const auto &e : editors) {
        ui::TVerticalGridRow *row = p->Grid()->rowByFieldName(QLatin1String(e.field));
        ASSERT_TRUE(row) << e.field;
        EXPECT_EQ(row->properties.kind, e.kind) << e.field;
        EXPECT_TRUE(row->readOnly && row->properties.readOnly) << e.field;
    }
    EXPECT_TRUE(p->Grid()->rowByFieldName(QStringLiteral("IMAGEPATH_PHOTO"))->properties.stretchImage);
    EXPECT_FALSE(p->Grid()->rowByFieldName(QStringLiteral("AMOUNT"))->properties.displayMask.isEmpty());
    EXPECT_EQ(p->Grid()->recordModel()->text(0), QStringLiteral("Fit"));

    // Another statement brings its own rows, none of the first's.
    p->SetQueryText(QStringLiteral("select TASK_NAME as OTHER_NAME from INQUIRYROWS"));
    // The caption comes from the alias the statement gives, not from the table's column: TASK_NAME
    // as OTHER_NAME shows as "OTHER NAME".
    ASSERT_TRUE(p->Open());
    EXPECT_EQ(captions(*p), QStringList{QStringLiteral("OTHER NAME")});
    EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1Char('|')).toStdString();
}

TEST_F(InquiryPanelTest, ARefusedStatementLeavesThePanelEmptyAndIsSaidOnce)
{
    auto p = panel();
    const QStringList refused = {QStringLiteral("delete from INQUIRYROWS"),
                                 QStringLiteral("select * from INQUIRYROWS; delete from INQUIRYROWS"),
                                 QStringLiteral("select * from INQUIRYROWS where SYSUNIQUEID = :OTHER")};
    // One panel takes the three statements in turn. Each is tried three times, by two calls of
    // Open() and one of Reopen(), and gives one message; a new text must be refused aloud again,
    // which is why said is cleared per statement.
    for (const QString &sql : refused) {
        said.clear();
        p->SetQueryText(sql);
        EXPECT_FALSE(p->Open()) << sql.toStdString();
        EXPECT_FALSE(p->Open()) << sql.toStdString();
        p->Reopen();
        EXPECT_FALSE(p->IsOpen());
        EXPECT_TRUE(p->Grid()->rows().isEmpty());
        EXPECT_EQ(said.size(), 1) << sql.toStdString();
    }
    // Both fixture records are still there, so neither delete reached the database, not even the
    // one behind a valid select.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from INQUIRYROWS")), QStringList{QStringLiteral("2")});
    // A blank text is no refusal: just nothing to show.
    said.clear();
    p->SetQueryText(QString());
    EXPECT_FALSE(p->Open());
    EXPECT_TRUE(said.isEmpty());
}

TEST_F(InquiryPanelTest, ScreenParamTakesTheSelectedKeyAtEachOpen)
{
    auto p = panel();
    p->SetQueryText(QStringLiteral("select TASK_NAME from INQUIRYROWS where SYSUNIQUEID = :SCREENPARAM"));
    EXPECT_TRUE(p->HasScreenParam());
    p->SetScreenParam(2);
    ASSERT_TRUE(p->Open());
    EXPECT_EQ(p->Grid()->recordModel()->text(0), QStringLiteral("Wire"));
    // A new key alone is not expected to change the rows; the Reopen() that follows runs the
    // statement with it.
    p->SetScreenParam(1);
    p->Reopen();
    EXPECT_EQ(p->Grid()->recordModel()->text(0), QStringLiteral("Fit"));
    // What the statement reads is seen at the next reopen.
    exec(QStringLiteral("update INQUIRYROWS set TASK_NAME = 'Test' where SYSUNIQUEID = 1"));
    p->Reopen();
    EXPECT_EQ(p->Grid()->recordModel()->text(0), QStringLiteral("Test"));
    p->SetQueryText(QStringLiteral("select TASK_NAME from INQUIRYROWS"));
    EXPECT_FALSE(p->HasScreenParam());
}

TEST_F(InquiryPanelTest, HeightIsKeptUnderTheCallersStore)
{
    {
        // This panel is destroyed at the end of the block, so 137 can reach the next one only
        // through the store, under the name panel() gives both.
        auto p = panel();
        p->resize(300, 137);
        p->SaveHeight();
    }
    auto p = panel();
    // A different height is set first, so that 137 afterwards must come from RestoreHeight().
    p->resize(300, 60);
    p->RestoreHeight();
    EXPECT_EQ(p->height(), 137);
}

} // namespace
