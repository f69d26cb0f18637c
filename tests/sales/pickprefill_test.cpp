// "Prefill Pick Lines" on the picking screen as a user answers it: a row
// for every open line of the order with what is left to pick, at the date
// chosen; labour and over-picked lines left out; an error keeps the rows
// before it.
#include "salestest.h"

#include "platform/db/dataset.h"
#include "platform/db/decimal.h"
#include "platform/ui/actions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/grideditors.h"
#include "sales/frmsalespickprefill.h"
#include "sales/frmsopicking.h"

#include <QDateEdit>
#include <QPushButton>

namespace {

class PickPrefillTest : public salestest::SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        rows({QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('A', 'Pump', 'EA')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('B', 'Valve', 'EA')"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT) "
                             "values ('D', 'Delivery', 'EA')"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION) values ('NOUNIT', "
                             "'No unit')"),
              QStringLiteral("insert into LABOURMASTER (LABOURCODE, LABOURDESCRIPTION, LABOURUNIT) values ('L', "
                             "'Labour', 'HR')"),
              QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERSTYLE, ORDERDATE, "
                             "ORDERDESCRIPTION) values ('SO400', 'ACME', 'Open', 'Delivery', '2026-04-01', 'Site pumps')")});
        salesLine(4001, 10, "Item Code", "A", "Pump for site", "BOX", 5, 2);
        salesLine(4002, 20, "Descriptor Code", "D", "Delivery to site", "EA", 1, 0);
        salesLine(4003, 30, "Labour Code", "L", "Fitting", "HR", 4, 0);
        salesLine(4004, 40, "Item Code", "A", "Pump returned", "EA", -2, 0);
        salesLine(4005, 50, "Item Code", "B", "Valve", "EA", 5, 7);
    }

    void TearDown() override
    {
        ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrNo); });
        if (sales::TfrmSOPicking *s = sales::salesOrderPickingScreen())
            s->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
        SalesTest::TearDown();
    }

    void salesLine(qint64 id, int lineNo, const char *type, const char *code, const char *description,
                   const char *unit, double ordered, double picked)
    {
        exec(QStringLiteral("insert into SALESLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                            "LINEDESCRIPTION, LINEUNIT, ORDERQTY, TOTALPICKEDQTY, LINESTATUS) values (:ID, 'SO400', :L, "
                            ":T, :C, :D, :U, :Q, :P, 'Open')"),
             {{QStringLiteral("ID"), id}, {QStringLiteral("L"), lineNo}, {QStringLiteral("T"), QLatin1String(type)},
              {QStringLiteral("C"), QLatin1String(code)}, {QStringLiteral("D"), QLatin1String(description)},
              {QStringLiteral("U"), unit ? QVariant(QLatin1String(unit)) : QVariant()}, {QStringLiteral("Q"), ordered},
              {QStringLiteral("P"), picked}});
        refreshReads();
    }

    sales::TfrmSOPicking *openScreen()
    {
        core::CallOpenRoutine(QStringLiteral("ShowSalesOrderPicking"), {QStringLiteral("SO400"), QDate(2026, 4, 1)});
        sales::TfrmSOPicking *s = sales::salesOrderPickingScreen();
        if (s)
            activate(s);
        return s;
    }

    // "Create" with the order fixed, for rows dated Date.
    void createFor(const QDate &Date)
    {
        whenModal([Date](QWidget *modal) {
            auto *d = qobject_cast<sales::TfrmSalesPickPrefill *>(modal);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Prefill Sales Order Pick Qty's"));
            EXPECT_FALSE(d->edtOrderNo->isEnabled());
            EXPECT_EQ(d->edtOrderNo->text(), QStringLiteral("SO400"));
            d->tblPrefill_->fieldByName(QStringLiteral("LineDate")).setValue(Date.startOfDay());
            d->btnOK->click();
        });
    }

    static QString rowsOf(sales::TfrmSOPicking *s)
    {
        QStringList out;
        for (int r = 0; r < s->tblIssues_->recordCount(); ++r) {
            const auto at = [&](const char *f) { return s->tblIssues_->valueAt(r, QLatin1String(f)); };
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                       .arg(at("LineNumber").toString(), at("LineCode").toString(),
                            QString::number(db::Decimal::parse(at("PickedQty").toString()).toDouble()),
                            QString::number(db::Decimal::parse(at("TotalPickedQty").toString()).toDouble()),
                            at("PickUnit").toString(),
                            at("LineDescription").toString(), at("PickDate").toDate().toString(Qt::ISODate));
        }
        return out.join(QLatin1Char('\n'));
    }
};

// Left to pick: 5 ordered with 2 picked gives 3, a descriptor of 1 gives 1,
// −2 gives −2; no labour row, none for 5 ordered with 7 picked. The order
// line's unit and description over the master's; every row at the date.
TEST_F(PickPrefillTest, ARowForEveryOpenLineWithWhatIsLeft)
{
    sales::TfrmSOPicking *s = openScreen();
    ASSERT_NE(s, nullptr);
    createFor(QDate(2026, 4, 15));
    s->btnPrefill->click();
    settle();
    EXPECT_EQ(rowsOf(s), QStringLiteral("10 A 3 2 BOX Pump for site 2026-04-15\n"
                                        "20 D 1 0 EA Delivery to site 2026-04-15\n"
                                        "40 A -2 0 EA Pump returned 2026-04-15"));
    EXPECT_EQ(s->tblIssues_->valueAt(0, QStringLiteral("LineID")).toDouble(), 4001);
    EXPECT_EQ(s->dteIssueDate->date(), QDate(2026, 4, 15));
    EXPECT_TRUE(s->acDelete->isEnabled());

    // Again, after the question answered Yes: the rows twice.
    ui::setMessageAnswerer([](const ui::MessageRequest &r) {
        return r.text == QLatin1String("You have existing entries - are you sure you wish to Pre-Fill?")
                   ? int(ui::mrYes)
                   : ui::modalResultOf(r.defaultButton);
    });
    ui::clearShownMessages();
    createFor(QDate(2026, 4, 16));
    s->btnPrefill->click();
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("You have existing entries - are you sure you wish to Pre-Fill?"));
    EXPECT_EQ(s->tblIssues_->recordCount(), 6);
    EXPECT_EQ(s->tblIssues_->valueAt(5, QStringLiteral("PickDate")).toDate(), QDate(2026, 4, 16));
}

// A line the rows refuse (no unit anywhere) ends the prefill: the rows
// before it stay, it and those after it are not added.
TEST_F(PickPrefillTest, ARefusedLineKeepsTheRowsBeforeIt)
{
    salesLine(4006, 15, "Descriptor Code", "NOUNIT", "No unit", nullptr, 1, 0);
    sales::TfrmSOPicking *s = openScreen();
    ASSERT_NE(s, nullptr);
    createFor(QDate(2026, 4, 15));
    ui::clearShownMessages();
    s->btnPrefill->click();
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select a Unit"));
    EXPECT_EQ(rowsOf(s), QStringLiteral("10 A 3 2 BOX Pump for site 2026-04-15"));
    EXPECT_FALSE(s->tblIssues_->isEditing());
}

// Without an order given: "Create" on a blank number refuses and the
// dialog stays; the number typed shows its description; Cancel answers no.
TEST_F(PickPrefillTest, TheDialogAsksForAnOrder)
{
    bool refused = false, stayed = false;
    QString description;
    whenModal([&](QWidget *modal) {
        auto *d = qobject_cast<sales::TfrmSalesPickPrefill *>(modal);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->edtOrderNo->isEnabled());
        EXPECT_EQ(d->tblPrefill_->fieldByName(QStringLiteral("LineDate")).value().toDate(), QDate::currentDate());
        ui::clearShownMessages();
        d->btnOK->click();
        refused = lastMessageText() == QLatin1String("Please select a Sales Order No");
        stayed = d->isVisible();
        d->edtOrderNo->setFocus();
        QTest::keyClicks(d->edtOrderNo, QStringLiteral("so400"));
        QTest::keyClick(d->edtOrderNo, Qt::Key_Tab);
        QCoreApplication::processEvents();
        description = d->tblPrefill_->fieldByName(QStringLiteral("Description")).asString();
        d->btnCancel->click();
    });
    const sales::TSalesPickPrefill answer = sales::SelectSalesPickPrefill(QString());
    EXPECT_TRUE(refused);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(description, QStringLiteral("Site pumps"));
    EXPECT_FALSE(answer.Result);
}

} // namespace
