// Descriptor markups and properties: the item members over the descriptor
// parent, with their own wording, two markups of one level allowed, a
// property value kept to the property's own values, and the markups gone
// with their descriptor.
#include "itemstest.h"

#include "common/screenprep.h"
#include "core/screenregistry.h"
#include "items/subforms/frmitemmarkups.h"
#include "items/subforms/frmitemproperties.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"

#include <QPushButton>
#include <QTabWidget>

namespace {

// Both tests hang their rows on the one descriptor FREIGHT, whose unit is KG. They put values into
// the entry grid with setCell() or by typing, save with the screen's button, and then read the
// outcome from the dataset state, the last message and the committed rows.
class DescriptorMarkupsTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        exec(QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT) "
                            "values ('FREIGHT', 'Freight charge', 'KG')"));
    }
    // Writes through the model of the grid in the edit role, without opening an editor or sending
    // keys. The row is that of the current record, so a record must be in place first, here by way
    // of Add. The result is the model's own answer, which callers assert so that a write not taken
    // ends the test.
    static bool setCell(common::TfrmSubform *f, const QString &field, const QVariant &value)
    {
        QAbstractItemModel *m = f->DBEntryView->model();
        const int column = int(f->DBEntryView->columns().indexOf(f->DBEntryView->columnByFieldName(field)));
        const bool written = m->setData(m->index(f->qryMasterEntry_->recNo(), column), value, Qt::EditRole);
        // Lets events posted by the change run before the caller looks at the record.
        QCoreApplication::processEvents();
        return written;
    }
    int rows(const QString &sql) const { return committed(sql).toInt(); }
};

TEST_F(DescriptorMarkupsTest, MarkupsAreKeptPerDescriptorWithTheirOwnWording)
{
    auto *f = new items::TfrmDescriptorMarkups;
    // The code is set before the screen is prepared. The checks that follow find the Detail page
    // in front and KG, the unit of FREIGHT, in its edit.
    f->setCode(QStringLiteral("FREIGHT"));
    common::PrepareScreen(f);
    ASSERT_TRUE(activate(f));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Descriptor Markups"));
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    auto *unit = f->findChild<ui::TDBEdit *>(QStringLiteral("edtDescriptorUnit"));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->text(), QStringLiteral("KG"));

    // Each case leaves out one required field: a markup of 10 without a level, then the level
    // Trade without a markup.
    const struct {
        QVariantMap values;
        const char *message;
    } refused[] = {{{{QStringLiteral("RECEIPTCOSTMARKUP"), 10}}, "Please select a Price level"},
                   {{{QStringLiteral("PRICELEVEL"), QStringLiteral("Trade")}}, "Please enter a Markup"}};
    for (const auto &c : refused) {
        f->btnAdd->click();
        QCoreApplication::processEvents();
        for (auto it = c.values.cbegin(); it != c.values.cend(); ++it)
            ASSERT_TRUE(setCell(f, it.key(), it.value()));
        f->btnSave->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(lastMessageText(), QLatin1String(c.message));
        // A refused save leaves the new row open for correction.
        EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
        // Drops the refused row, so that the next round starts with a fresh one instead of the
        // values of this case.
        f->qryMasterEntry_->cancel();
    }
    // Two rows of one level are both kept.
    for (int markup : {10, 15}) {
        f->btnAdd->click();
        QCoreApplication::processEvents();
        ASSERT_TRUE(setCell(f, QStringLiteral("PRICELEVEL"), QStringLiteral("Trade")));
        ASSERT_TRUE(setCell(f, QStringLiteral("RECEIPTCOSTMARKUP"), markup));
        f->btnSave->click();
        QCoreApplication::processEvents();
    }
    // The count is of both saves, 10 and 15, so the second neither was refused nor replaced the
    // first.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from DESCRIPTORMARKUPS where DESCRIPTORCODE='FREIGHT' and PRICELEVEL='Trade'")), 2);
    f->close();
    // Deferred deletions are not carried out by a plain processEvents() at this level, so they are
    // sent here. A form that queued its own deletion on closing is then gone before its descriptor
    // is deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The delete is plain SQL with the screen already closed, so it is the database that removes
    // the two markups.
    exec(QStringLiteral("delete from DESCRIPTORMASTER where DESCRIPTORCODE='FREIGHT'"));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from DESCRIPTORMARKUPS")), 0);
}

TEST_F(DescriptorMarkupsTest, APropertyValueIsOneOfThePropertysOwn)
{
    // The permitted values are one text with a value per line: Red, a carriage return and line
    // feed, then Blue.
    exec(QStringLiteral("insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE, PROPERTYVALUES) values "
                        "('Colour', 'TEXT', 'Red' || ascii_char(13) || ascii_char(10) || 'Blue')"));
    auto *f = new items::TfrmDescriptorProperties;
    f->setCode(QStringLiteral("FREIGHT"));
    common::PrepareScreen(f);
    ASSERT_TRUE(activate(f));
    f->btnAdd->click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(setCell(f, QStringLiteral("PROPERTYNAME"), QStringLiteral("Colour")));
    // Saved with a name and no value yet, which is accepted; the value is checked when one is
    // typed.
    f->btnSave->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse) << lastMessageText().toStdString();
    const int row = f->qryMasterEntry_->recNo();
    const int value = int(f->DBEntryView->columns().indexOf(f->DBEntryView->columnByFieldName(QStringLiteral("PROPERTYVALUE"))));
    // The message expected below must come from typing Green, not from an earlier step.
    ui::clearShownMessages();
    typeIntoCell(f->DBEntryView, row, value, QStringLiteral("Green"));
    // Gives an editor that is reopened after the refusal time to appear. If one is on the cell,
    // Escape closes it, so that the next text is typed into a new editor and not into the rejected
    // one.
    QTest::qWait(20);
    if (QWidget *again = f->DBEntryView->indexWidget(f->DBEntryView->model()->index(row, value)))
        QTest::keyClick(again, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(lastMessageText(), QStringLiteral("The property value you have entered is not one you have set"));
    // Differs from Blue in case and by a trailing space and is still accepted. The value is kept
    // as typed, blue, and not changed to the spelling of the list.
    typeIntoCell(f->DBEntryView, row, value, QStringLiteral("blue "));
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("PROPERTYVALUE")).asString().trimmed(), QStringLiteral("blue"));
    f->btnSave->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse) << lastMessageText().toStdString();
    // Trimmed in the query, so the comparison does not depend on trailing blanks.
    EXPECT_EQ(committed(QStringLiteral("select trim(PROPERTYVALUE) from DESCRIPTORPROPERTIES where DESCRIPTORCODE='FREIGHT'"))
                  .toString(),
              QStringLiteral("blue"));
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
