// Speed entry on the job order's Lines page: the order the user ticks and
// arranges in "Set Speed Entry Order" is stored in every rules row, and
// Enter then walks a new line's editors in that order, the last one storing
// the line and starting the next. Every editor of the "Job Line" page
// chosen, each by its caption and name, is the longest order the user can
// store; the rules must hold it whole for the screen to read it back.
#include "../documents/linestest.h"

#include "documents/pickers.h"
#include "jobs/frmjoborders.h"
#include "jobs/jobservices.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/screenform.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

namespace {

using jobs::TfrmJobOrders;

class JobSpeedEntryTest : public linestest::LinesTest {
protected:
    void SetUp() override
    {
        LinesTest::SetUp();
        jobs::RegisterJobScreens();
        jobs::jobOrderState() = {};
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmJobOrders *>(w))
                w->close();
        settle();
        jobs::jobOrderState() = {};
        LinesTest::TearDown();
    }

    TfrmJobOrders *openJ1()
    {
        jobs::ShowJobOrders(QStringLiteral("J1"));
        TfrmJobOrders *f = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<TfrmJobOrders *>(w); s && s->isVisible())
                f = s;
        if (f) {
            activate(f);
            settle();
        }
        return f;
    }

    TfrmJobOrders *linesOfJ1()
    {
        TfrmJobOrders *f = openJ1();
        if (f) {
            f->pcMaster->setCurrentWidget(f->tsLines);
            settle();
        }
        return f;
    }

    static QAction *setOrderEntry(TfrmJobOrders *f)
    {
        return f->linksMenu()->findChild<QAction *>(QStringLiteral("mnuSetSpeedEntryOrder"));
    }

    QString storedLines() const
    {
        return committed(QStringLiteral("select list(LINECODE || 'x' || cast(ORDERQTY as integer) || ' ' || "
                                        "coalesce(LINEDESCRIPTION, ''), ', ') from (select * from JOBLINES where "
                                        "ORDERNUMBER = 'J1' order by LINENUMBER)"))
            .toString();
    }
};

// The dialog offers the page's editors by caption; the user keeps Code,
// Order Qty and Description and drags Description after the quantity. The
// order is stored in both rules rows, and a new line then starts in Code,
// Enter skipping the editors left out and following the new order, the
// last storing the line as typed and starting the next in Code.
TEST_F(JobSpeedEntryTest, TheChosenOrderIsStoredAndDrivesEnterOnANewLine)
{
    exec(QStringLiteral("update JOBRULES set SPEEDENTRY = 1"));
    exec(QStringLiteral("insert into JOBRULES (SPEEDENTRY) values (1)"));
    TfrmJobOrders *f = linesOfJ1();
    ASSERT_TRUE(f);
    QAction *entry = setOrderEntry(f);
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->isVisible());

    QString title;
    QStringList offered;
    whenModal([&](QWidget *modal) {
        auto *sort = qobject_cast<documents::TfrmDragSort *>(modal);
        ASSERT_TRUE(sort);
        title = sort->windowTitle();
        QListWidget *list = sort->lstOrder;
        for (int i = 0; i < list->count(); ++i) {
            offered << list->item(i)->text();
            const QString name = list->item(i)->text();
            const bool keep = name == QLatin1String("Code") || name == QLatin1String("Order Qty")
                || name == QLatin1String("Description");
            list->item(i)->setCheckState(keep ? Qt::Checked : Qt::Unchecked);
        }
        // Description dropped below Order Qty.
        QListWidgetItem *description = list->findItems(QStringLiteral("Description"), Qt::MatchExactly).value(0);
        QListWidgetItem *qty = list->findItems(QStringLiteral("Order Qty"), Qt::MatchExactly).value(0);
        ASSERT_TRUE(description && qty);
        QListWidgetItem *moved = list->takeItem(list->row(description));
        list->insertItem(list->row(qty) + 1, moved);
        QTest::mouseClick(sort->btnOK, Qt::LeftButton);
    });
    entry->trigger();
    settle();
    EXPECT_EQ(title, QStringLiteral("Set Speed Entry Order"));
    // Every editor a user types into, in the page's tab order; the totals
    // are not offered.
    EXPECT_EQ(offered.mid(0, 7), (QStringList{QStringLiteral("Line No"), QStringLiteral("Line Type"),
                                              QStringLiteral("Code"), QStringLiteral("Description"),
                                              QStringLiteral("Unit"), QStringLiteral("Task"),
                                              QStringLiteral("Order Qty")}))
        << offered.join('|').toStdString();
    EXPECT_FALSE(offered.contains(QStringLiteral("Line Total")));
    const QString chosen = QStringLiteral("Code=edtCode\r\nOrder Qty=edtOrderQty\r\nDescription=edtLineDescription");
    EXPECT_EQ(committed(QStringLiteral("select count(*) from JOBRULES where SPEEDENTRYORDERJO = :O"),
                        {{QStringLiteral("O"), chosen}})
                  .toInt(),
              2);
    EXPECT_EQ(jobs::jobOrderState().SpeedEntryOrder, chosen);

    // The screen active again, as it is for a user once the dialog closed.
    activate(f);
    settle();
    db::SqlDataSet &l = *f->qryDetailLines_;
    QWidget *code = f->findChild<QWidget *>(QStringLiteral("edtCode"));
    QWidget *qty = f->findChild<QWidget *>(QStringLiteral("edtOrderQty"));
    QWidget *description = f->findChild<QWidget *>(QStringLiteral("edtLineDescription"));
    ASSERT_TRUE(code && qty && description);
    f->acAdd->trigger();
    settle();
    ASSERT_EQ(l.state(), db::DataSetState::Insert);
    EXPECT_EQ(QApplication::focusWidget(), code);
    typeAndEnter(code, QStringLiteral("BOLT-M8"));
    EXPECT_EQ(QApplication::focusWidget(), qty);
    typeAndEnter(qty, QStringLiteral("3"));
    EXPECT_EQ(QApplication::focusWidget(), description);
    EXPECT_EQ(l.state(), db::DataSetState::Insert);
    EXPECT_TRUE(storedLines().isEmpty());

    ui::clearShownMessages();
    typeAndEnter(description, QStringLiteral("Long bolts"));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join('|').toStdString();
    EXPECT_EQ(storedLines(), QStringLiteral("BOLT-M8x3 Long bolts"));
    EXPECT_EQ(l.state(), db::DataSetState::Insert);
    EXPECT_TRUE(l.fieldByName(QStringLiteral("LINECODE")).asString().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), code);
    l.cancel();
    settle();
}

// The pack quantity shows only for an item with one pack size, under that
// size's name; a new line of it starts as one pack (the order quantity the
// factor), and Enter after its code goes to the packs rather than the
// quantity, and from the packs to the quantity they made: 3 packs order 150.
TEST_F(JobSpeedEntryTest, AnItemSoldInOnePackSizeIsEnteredInPacks)
{
    exec(QStringLiteral("insert into ITEMPACKSIZES (SYSUNIQUEID, ITEMCODE, PACKSIZE, CONVERSIONFACTOR) "
                        "values (gen_id(SYSUNIQUEID, 1), 'NUT-M8', 'Box of 50', 50)"));
    exec(QStringLiteral("update JOBRULES set SPEEDENTRY = 1, SPEEDENTRYORDERJO = :O"),
         {{QStringLiteral("O"), QStringLiteral("Code=edtCode\r\nOrder Qty=edtOrderQty")}});
    refreshReads();
    TfrmJobOrders *f = linesOfJ1();
    ASSERT_TRUE(f);
    db::SqlDataSet &l = *f->qryDetailLines_;
    QWidget *code = f->findChild<QWidget *>(QStringLiteral("edtCode"));
    QWidget *packs = f->findChild<QWidget *>(QStringLiteral("edtPackQty"));
    auto *packCaption = f->findChild<QLabel *>(QStringLiteral("lblPackQty"));
    ASSERT_TRUE(code && packs && packCaption);

    f->acAdd->trigger();
    settle();
    ASSERT_EQ(l.state(), db::DataSetState::Insert);
    EXPECT_FALSE(packs->isVisible());
    typeAndEnter(code, QStringLiteral("BOLT-M8"));
    EXPECT_FALSE(packs->isVisible()) << "BOLT-M8 has no pack size";
    l.cancel();
    settle();

    f->acAdd->trigger();
    settle();
    ASSERT_EQ(l.state(), db::DataSetState::Insert);
    typeAndEnter(code, QStringLiteral("NUT-M8"));
    EXPECT_TRUE(packs->isVisible());
    EXPECT_EQ(packCaption->text(), QStringLiteral("Box of 50"));
    EXPECT_EQ(QApplication::focusWidget(), packs);
    EXPECT_EQ(l.fieldByName(QStringLiteral("ORDERQTY")).value().toDouble(), 50.0);
    typeAndEnter(packs, QStringLiteral("3"));
    QWidget *qty = f->findChild<QWidget *>(QStringLiteral("edtOrderQty"));
    EXPECT_EQ(QApplication::focusWidget(), qty);
    EXPECT_EQ(l.fieldByName(QStringLiteral("ORDERQTY")).value().toDouble(), 150.0);
    EXPECT_TRUE(storedLines().isEmpty());
    typeAndEnter(qty, QString());
    EXPECT_EQ(storedLines(), QStringLiteral("NUT-M8x150 Nut M8"));
    l.cancel();
    settle();
}

// A dialog left with nothing ticked keeps the stored order; with speed
// entry off the entry is hidden and Enter neither moves nor adds a line.
TEST_F(JobSpeedEntryTest, NothingTickedKeepsTheOrderAndSpeedEntryOffLeavesEnterAlone)
{
    const QString before = QStringLiteral("Code=edtCode\r\nOrder Qty=edtOrderQty");
    exec(QStringLiteral("update JOBRULES set SPEEDENTRY = 1, SPEEDENTRYORDERJO = :O"), {{QStringLiteral("O"), before}});
    refreshReads();
    TfrmJobOrders *f = linesOfJ1();
    ASSERT_TRUE(f);
    whenModal([](QWidget *modal) {
        auto *sort = qobject_cast<documents::TfrmDragSort *>(modal);
        ASSERT_TRUE(sort);
        for (int i = 0; i < sort->lstOrder->count(); ++i)
            sort->lstOrder->item(i)->setCheckState(Qt::Unchecked);
        QTest::mouseClick(sort->btnOK, Qt::LeftButton);
    });
    setOrderEntry(f)->trigger();
    settle();
    EXPECT_EQ(db::variantText(committed(QStringLiteral("select SPEEDENTRYORDERJO from JOBRULES"))), before);
    EXPECT_EQ(jobs::jobOrderState().SpeedEntryOrder, before);
    f->close();
    settle();

    exec(QStringLiteral("update JOBRULES set SPEEDENTRY = 0"));
    refreshReads();
    f = linesOfJ1();
    ASSERT_TRUE(f);
    EXPECT_FALSE(setOrderEntry(f)->isVisible());
    db::SqlDataSet &l = *f->qryDetailLines_;
    f->acAdd->trigger();
    settle();
    ASSERT_EQ(l.state(), db::DataSetState::Insert);
    QWidget *code = f->findChild<QWidget *>(QStringLiteral("edtCode"));
    ASSERT_TRUE(code);
    code->setFocus();
    settle();
    QTest::keyClick(code, Qt::Key_Return);
    settle();
    EXPECT_EQ(l.state(), db::DataSetState::Insert);
    EXPECT_EQ(QApplication::focusWidget(), code);
    l.cancel();
    settle();
}

// Every editor of the page chosen: the whole order is stored in every rules
// row and the screen shown afterwards uses it as stored.
TEST_F(JobSpeedEntryTest, TheLongestChosenOrderIsStoredAndRead)
{
    exec(QStringLiteral("update JOBRULES set SPEEDENTRY = 1"));
    TfrmJobOrders *f = openJ1();
    ASSERT_TRUE(f);
    QWidget *page = f->findChild<QWidget *>(QStringLiteral("tsJobLine"));
    ASSERT_TRUE(page);
    // Each editor by the caption beside it (a check box by its own text),
    // as the order lists them.
    QStringList entries;
    for (QLabel *label : page->findChildren<QLabel *>())
        if (label->buddy() && !label->buddy()->objectName().isEmpty())
            entries << label->text().remove(QLatin1Char('&')).remove(QLatin1Char(':')).trimmed() + QLatin1Char('=')
                           + label->buddy()->objectName();
    for (QCheckBox *check : page->findChildren<QCheckBox *>())
        if (!check->text().isEmpty())
            entries << check->text().remove(QLatin1Char('&')) + QLatin1Char('=') + check->objectName();
    entries.removeDuplicates();
    ASSERT_GE(entries.size(), 25) << entries.join('|').toStdString();
    EXPECT_TRUE(entries.contains(QStringLiteral("Order Qty=edtOrderQty"))) << entries.join('|').toStdString();
    const QString order = entries.join(QStringLiteral("\r\n"));
    f->close();
    settle();

    exec(QStringLiteral("update JOBRULES set SPEEDENTRYORDERJO = :T"), {{QStringLiteral("T"), order}});
    EXPECT_EQ(db::variantText(committed(QStringLiteral("select SPEEDENTRYORDER from JOBRULES"))), order)
        << order.size() << " characters";
    refreshReads();
    ASSERT_TRUE(openJ1());
    EXPECT_EQ(jobs::jobOrderState().SpeedEntryOrder, order);
}

} // namespace
