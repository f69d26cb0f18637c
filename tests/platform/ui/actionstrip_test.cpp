// The action strip driven with clicks: its buttons stand for the screen's
// actions (run them, follow their enabled and visible states), Close closes
// the window, and the record actions follow the state of the dataset the
// strip is told to follow.
#include "uitest.h"

#include "platform/ui/actionstrip.h"

#include <QLayout>
#include <QPushButton>

namespace {

using namespace uitest;

class ActionStripTest : public UiTest {
protected:
    static void click(QPushButton *b)
    {
        ASSERT_TRUE(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Add, Save, Cancel, Delete enabled, as one word per state ("1010").
    static QString enabled(ui::TActionStrip *strip)
    {
        QString s;
        for (const char *name : {"btnAdd", "btnSave", "btnCancel", "btnDelete"})
            s += strip->button(QLatin1String(name))->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
};

TEST_F(ActionStripTest, ButtonsRunTheScreensActionsAndFollowTheirStates)
{
    TfrmSampleItems *f = ShowSampleItems();
    auto *strip = new ui::TActionStrip(f);
    strip->addCloseButton();
    const QList<QPushButton *> record = strip->addRecordButtons(f->MasterActions, QStringLiteral("pnlDBButtons"));
    ui::TAction *own = f->MasterActions->add(QStringLiteral("acCopyItem"), QString(), QStringLiteral("Copy Item"));
    int copies = 0;
    own->setHandler([&] { ++copies; });
    QPushButton *copy = strip->addActionButton(own);
    f->layout()->addWidget(strip);
    strip->show();

    // Names and captions the screens' components keep, in strip order.
    ASSERT_EQ(record.size(), 4);
    const QStringList names = {"btnAdd", "btnSave", "btnCancel", "btnDelete"};
    const QStringList captions = {"Add", "Save", "Cancel", "Delete"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(record[i]);
        EXPECT_EQ(record[i]->objectName(), names[i]);
        EXPECT_EQ(record[i]->text(), captions[i]);
        EXPECT_EQ(record[i]->parent()->objectName(), QStringLiteral("pnlDBButtons"));
    }
    EXPECT_EQ(strip->objectName(), QStringLiteral("pnlButtons"));
    EXPECT_EQ(strip->button(QStringLiteral("btnClose"))->text(), QStringLiteral("Close"));
    EXPECT_EQ(copy->objectName(), QStringLiteral("btnCopyItem"));
    EXPECT_EQ(copy->text(), QStringLiteral("Copy Item"));
    const auto top = [strip](QWidget *w) { return w->mapTo(strip, QPoint()).y(); };
    EXPECT_LT(top(strip->button(QStringLiteral("btnClose"))), top(record[0]));
    EXPECT_LT(top(record[0]), top(record[3]));
    EXPECT_LT(top(record[3]), top(copy));

    // On the list page with rows: Add and Delete; Delete runs the handler.
    EXPECT_EQ(enabled(strip), QStringLiteral("1001"));
    click(record[3]);
    EXPECT_EQ(f->deletes, 1);

    // Add puts the entry into insert: Save and Cancel, no Delete; a click on
    // the disabled Delete does nothing.
    click(record[0]);
    EXPECT_EQ(f->adds, 1);
    EXPECT_TRUE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(enabled(strip), QStringLiteral("1110"));
    click(record[3]);
    EXPECT_EQ(f->deletes, 1);
    click(record[2]);
    EXPECT_EQ(f->cancels, 1);
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(enabled(strip), QStringLiteral("1001"));

    // The screen's own button follows its action.
    click(copy);
    EXPECT_EQ(copies, 1);
    own->setVisible(false);
    EXPECT_TRUE(copy->isHidden());
    own->setVisible(true);
    own->setEnabled(false);
    EXPECT_FALSE(copy->isHidden());
    click(copy);
    EXPECT_EQ(copies, 1);

    QPointer<TfrmSampleItems> guard(f);
    click(strip->button(QStringLiteral("btnClose")));
    EXPECT_FALSE(guard && guard->isVisible());
}

TEST_F(ActionStripTest, RecordActionsFollowTheDataSetTheStripFollows)
{
    auto *window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto *actions = new ui::TActionList(window, QStringLiteral("MasterActions"));
    for (const char *name : {"acAdd", "acSave", "acCancel", "acDelete"})
        actions->add(QLatin1String(name), QString(), QLatin1String(name + 2));
    auto *strip = new ui::TActionStrip(window);
    strip->addRecordButtons(actions);
    db::SqlDataSet ds(core::dmModule()->IBDatabase);
    ds.setSelectSql(QStringLiteral("select * from TESTITEMS where CODE starting with :P order by SYSUNIQUEID"));
    ds.setUpdateTable(QStringLiteral("TESTITEMS"));
    ds.setTransaction(core::dmModule()->ReadTransaction);
    ds.setUpdateTransaction(core::dmModule()->WriteTransaction);
    bool deleteHere = true;
    strip->followDataSet(&ds, [&] { return deleteHere; });

    // Closed: only Add.
    EXPECT_EQ(enabled(strip), QStringLiteral("1000"));
    ds.setParam(QStringLiteral("P"), QStringLiteral("IT0000"));
    ds.open();
    EXPECT_EQ(enabled(strip), QStringLiteral("1001"));
    ds.edit();
    EXPECT_EQ(enabled(strip), QStringLiteral("1110"));
    ds.cancel();
    EXPECT_EQ(enabled(strip), QStringLiteral("1001"));
    // Where the screen does not offer Delete, it stays off.
    deleteHere = false;
    strip->applyStates();
    EXPECT_EQ(enabled(strip), QStringLiteral("1000"));
    deleteHere = true;
    // No rows: nothing to delete.
    ds.close();
    ds.setParam(QStringLiteral("P"), QStringLiteral("NONE"));
    ds.open();
    EXPECT_EQ(enabled(strip), QStringLiteral("1000"));
    ds.append();
    EXPECT_EQ(enabled(strip), QStringLiteral("1110"));
    ds.cancel();
    delete window;
}

} // namespace
