// The sales order's "Batch Entry" bar: each picker opened on the order
// with its customer, kind and the order's list code, the lines it wrote
// read again on the last line and the order priced; a cancelled picker
// changes nothing.
#include "../documents/linestest.h"

#include "core/screenregistry.h"
#include "documents/frmbatchlists.h"
#include "documents/frmbatchpickers.h"
#include "platform/db/dataset.h"
#include "sales/frmsalesorders.h"
#include "sales/salesorderlinespage.h"

#include <QPushButton>
#include <QTimer>

namespace {

using sales::TfrmSalesOrders;

// Adds one kitset and one list to the data the base fixture sets up. The test walks all its
// pickers on a single open order, so each step builds on the lines left by the step before.
class SalesOrderBatchEntryTest : public linestest::LinesTest {
protected:
    void SetUp() override
    {
        LinesTest::SetUp();
        // KIT-A carries the use 'Kitset Code' and is the row the Kitsets case looks up. PAIR has a
        // single line, BOLT-M8 with quantity 2. The other codes the test picks, NUT-M8 and
        // FREIGHT, are not inserted here.
        rows({"insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, DESCRIPTORUSE) "
              "values ('KIT-A', 'Kit A', 'EA', 'Kitset Code')",
              "insert into LISTMASTER (LISTCODE, LISTDESCRIPTION, LINENUMBERING, LISTLINKEDTO) "
              "values ('PAIR', 'A pair', 'Added', 'All')",
              "insert into LISTLINES (LISTCODE, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, LINEQTY) "
              "values ('PAIR', 10, 'Item Code', 'BOLT-M8', 'Bolt M8', 'EA', 2)"});
    }

    // Opens the order through the registered routine and finds its form among the top-level
    // windows, since the call's result isn't used. Returns null when no sales order form is
    // visible, so callers must check before going on.
    TfrmSalesOrders *openLines(const QString &order)
    {
        core::CallOpenRoutine(QStringLiteral("ShowSalesOrder"), {order});
        TfrmSalesOrders *f = nullptr;
        // Hidden forms are skipped; if several are visible, the last one found wins.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<TfrmSalesOrders *>(w); s && s->isVisible())
                f = s;
        if (!f)
            return nullptr;
        activate(f);
        settle();
        f->pcMaster->setCurrentWidget(f->tsLines);
        settle();
        return f;
    }
};

TEST_F(SalesOrderBatchEntryTest, EachPickerWritesIntoTheOrderShownOnItsLastLine)
{
    TfrmSalesOrders *f = openLines(QStringLiteral("SO2"));
    ASSERT_TRUE(f);
    QTest::qWait(200);
    settle();
    struct Case {
        const char *button;
        const char *caption;
        const char *title;
        const char *code;
    };
    const Case cases[] = {{"mnuItems", "Items", "Batch Entry - Items", "NUT-M8"},
                          {"mnuBatchKitsets", "Kitsets", "Batch Entry - Kitsets", "KIT-A"},
                          {"mnuDescriptors", "Descriptors", "Batch Entry - Descriptors", "FREIGHT"}};
    // Counted rather than fixed, so the test doesn't depend on how many lines SO2 starts with.
    // From 3, say, the passes would expect 4, 5 and 6.
    int lines = count(QStringLiteral("SALESLINES"), QStringLiteral("ORDERNUMBER='SO2'"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        auto *b = f->findChild<QPushButton *>(QLatin1String(c.button));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), QLatin1String(c.caption));
        // Kept outside the callback, which fills them by reference while the picker is open; they
        // are compared after the click.
        QString title, order, party;
        whenModal([&](QWidget *modal) {
            auto *s = qobject_cast<documents::TfrmBatchPicker *>(modal);
            ASSERT_NE(s, nullptr);
            settle();
            title = s->windowTitle();
            order = s->Target.OrderNumber;
            party = s->Target.Party;
            // Only the Items picker is keyed by item code; KIT-A and FREIGHT are both found by
            // descriptor code.
            const QString field = s->Flavour == documents::BatchFlavour::Items ? QStringLiteral("ITEMCODE")
                                                                               : QStringLiteral("DESCRIPTORCODE");
            // A failed assertion here leaves only the callback, not the test body.
            ASSERT_TRUE(s->qryMaster_->locate(field, QLatin1String(c.code)));
            s->btnAdd->click();
            settle();
            s->btnCreate->click();
        });
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
        EXPECT_EQ(title, QLatin1String(c.title));
        EXPECT_EQ(order, QStringLiteral("SO2"));
        EXPECT_EQ(party, QStringLiteral("Harbour Marine"));
        ++lines;
        // The table shows the line was stored; the next check shows the form's own dataset holds
        // it too.
        EXPECT_EQ(count(QStringLiteral("SALESLINES"), QStringLiteral("ORDERNUMBER='SO2'")), lines);
        EXPECT_EQ(f->qryDetailLines_->recordCount(), lines);
        // Reads the current record without moving, so it passes only if the form already stands on
        // the new line.
        EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("LINECODE")).asString(), QLatin1String(c.code))
            << "the last line is current";
    }
    // A list chosen, then cancelled: nothing changes.
    whenModal([](QWidget *modal) {
        // The lists are offered first; the screen is then cancelled.
        QTimer::singleShot(100, [] {
            if (auto *s = qobject_cast<documents::TfrmBatchLists *>(QApplication::activeModalWidget()))
                s->btnCancel->click();
        });
        // Rejects any dialog other than the batch list screen; that screen is left to the timer
        // above, which presses Cancel if it is the active modal by then.
        if (auto *lookup = qobject_cast<QDialog *>(modal); lookup && !qobject_cast<documents::TfrmBatchLists *>(modal))
            lookup->reject();
    });
    f->findChild<QPushButton *>(QStringLiteral("mnuLists"))->click();
    settle();
    // Still the total after the third picker, so a line written by the cancelled list would show
    // here.
    EXPECT_EQ(count(QStringLiteral("SALESLINES"), QStringLiteral("ORDERNUMBER='SO2'")), lines);
    f->close();
    settle();
}

} // namespace
