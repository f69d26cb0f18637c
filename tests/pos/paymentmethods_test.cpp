// The payment method picker and the denominations screen, on a company
// copy: which methods a site is offered and on which buttons, and the
// denominations edited in their grid.
#include "../documents/documentstest.h"

#include "common/screenprep.h"
#include "core/screenregistry.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "pos/frmpaymentmethod.h"
#include "pos/frmpos.h"
#include "pos/frmpaymentmethoddenominations.h"

#include <QPushButton>
#include <QTabWidget>

namespace {

class PaymentMethodsTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        pos::RegisterPosScreens();
        testsupport::setUpDone("PaymentMethodsTest");
    }
    void method(const QString &Code, int Sequence, int Restricted = 0, const char *Site = "",
                const char *Status = "Active", int InPos = 1)
    {
        exec(QStringLiteral("insert into PAYMENTMETHOD (METHODCODE, METHODDESCRIPTION, AVAILABLEINPOS, POSSEQUENCE, "
                            "RESTRICTTOPOSSITE, POSSITENAME, METHODSTATUS) values (:C, :C, :P, :S, :R, :SITE, :ST)"),
             {{QStringLiteral("C"), Code},
              {QStringLiteral("P"), InPos},
              {QStringLiteral("S"), Sequence},
              {QStringLiteral("R"), Restricted},
              {QStringLiteral("SITE"), QLatin1String(Site)},
              {QStringLiteral("ST"), QLatin1String(Status)}});
    }
};

// Thirteen methods offered at Head Office (M01 … M13 by sequence), and
// four that are not: restricted to another site, inactive though
// restricted to this one, not in the point of sale, inactive. The first
// twelve fill the buttons in order, the thirteenth is only listed; a
// press returns the method; a second call while the picker is open
// returns false at once; closing it returns nothing.
TEST_F(PaymentMethodsTest, ThePickerOffersTheSitesFirstTwelveMethods)
{
    for (int i = 13; i >= 1; --i)
        method(QStringLiteral("M%1").arg(i, 2, 10, QLatin1Char('0')), i, i % 2, "Head Office");
    method(QStringLiteral("BRANCH"), 0, 1, "Branch");
    method(QStringLiteral("OLDCARD"), 0, 1, "Head Office", "InActive");
    method(QStringLiteral("BACKOFFICE"), 0, 0, "", "Active", 0);
    method(QStringLiteral("RETIRED"), 0, 0, "", "InActive");
    refreshReads();

    QStringList all;
    for (const pos::OfferedPaymentMethod &m : pos::OfferedPaymentMethods(QStringLiteral("Head Office"), 0))
        all << m.MethodCode;
    EXPECT_EQ(all.size(), 13);
    EXPECT_EQ(all.last(), QStringLiteral("M13"));
    EXPECT_EQ(pos::OfferedPaymentMethods(QStringLiteral("Branch")).first().MethodCode, QStringLiteral("BRANCH"));

    QStringList shown;
    bool secondCall = true;
    QString secondMethod = QStringLiteral("untouched");
    whenModalUp([](QWidget *w) { return qobject_cast<pos::TfrmPaymentMethod *>(w) != nullptr; },
                [&](QWidget *w) {
                    EXPECT_EQ(w->windowTitle(), QStringLiteral("Payment Method"));
                    for (int i = 1; i <= 12; ++i) {
                        auto *b = w->findChild<QPushButton *>(QStringLiteral("btnPM_%1").arg(i));
                        ASSERT_NE(b, nullptr) << i;
                        if (b->isVisible())
                            shown << b->text();
                    }
                    secondCall = pos::PickPOSPaymentMethod(secondMethod, QStringLiteral("Head Office"));
                    QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("btnPM_3")), Qt::LeftButton);
                });
    QString chosen;
    EXPECT_TRUE(pos::PickPOSPaymentMethod(chosen, QStringLiteral("Head Office")));
    EXPECT_EQ(chosen, QStringLiteral("M03"));
    EXPECT_FALSE(secondCall);
    EXPECT_TRUE(secondMethod.isEmpty());
    QStringList expected;
    for (int i = 1; i <= 12; ++i)
        expected << QStringLiteral("M%1").arg(i, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(shown, expected);

    // Four methods at the branch: the rest of the buttons stay hidden;
    // closing the picker picks nothing.
    int visible = -1;
    whenModalUp([](QWidget *w) { return qobject_cast<pos::TfrmPaymentMethod *>(w) != nullptr; },
                [&](QWidget *w) {
                    visible = 0;
                    for (QPushButton *b : w->findChildren<QPushButton *>())
                        visible += b->isVisible() ? 1 : 0;
                    qobject_cast<QDialog *>(w)->reject();
                });
    chosen = QStringLiteral("before");
    EXPECT_FALSE(pos::PickPOSPaymentMethod(chosen, QStringLiteral("Branch")));
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(visible, 7); // BRANCH and the six unrestricted (even) methods
}

// The denominations of the focused method on the Detail page: Add from the
// list starts one for the focused method on the Detail page, typed into
// the grid and saved; Delete only on the Detail page and only while the
// method has denominations, so deleting the last one disables it.
TEST_F(PaymentMethodsTest, DenominationsAreKeptPerMethod)
{
    method(QStringLiteral("CASH"), 1);
    method(QStringLiteral("EFTPOS"), 2);
    rows({QStringLiteral("insert into PAYMENTMETHODDENOMS (METHODCODE, DENOMINATIONNAME, DENOMINATIONVALUE) values "
                         "('CASH', '20 Dollars', 20)"),
          QStringLiteral("insert into PAYMENTMETHODDENOMS (METHODCODE, DENOMINATIONNAME, DENOMINATIONVALUE) values "
                         "('CASH', '50 Cents', 0.5)")});
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return ui::mrYes; });

    // The action opens it (modally), captioned as the action says.
    QString caption;
    whenModalUp([](QWidget *w) { return qobject_cast<pos::TfrmPaymentMethodDenominations *>(w) != nullptr; },
                [&](QWidget *w) {
                    caption = w->windowTitle();
                    w->close();
                });
    core::CallOpenRoutine(QStringLiteral("ShowPaymentMethodDenominations"), {});
    EXPECT_EQ(caption, QStringLiteral("Payment Method Denominations"));

    auto *f = new pos::TfrmPaymentMethodDenominations;
    common::PrepareScreen(f, -1, QString());
    f->show();
    settle();
    ASSERT_EQ(f->pcMaster->count(), 2);
    EXPECT_EQ(f->pcMaster->tabText(1), QStringLiteral("Detail"));
    EXPECT_EQ(f->DBView->dataModel()->rowCount(), 2);
    EXPECT_FALSE(f->acDelete->isEnabled()); // never the method itself
    EXPECT_FALSE(f->acSave->isEnabled());

    // CASH's two denominations; delete them both.
    f->DBView->setFocusedRow(0);
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    EXPECT_EQ(f->qryDenominations_->recordCount(), 2);
    EXPECT_TRUE(f->acDelete->isEnabled());
    f->acDelete->trigger();
    settle();
    EXPECT_TRUE(f->acDelete->isEnabled());
    f->acDelete->trigger();
    settle();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from PAYMENTMETHODDENOMS")).toInt(), 0);
    EXPECT_FALSE(f->acDelete->isEnabled());

    // EFTPOS focused on the list: Add makes its first denomination.
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    f->DBView->setFocusedRow(1);
    settle();
    f->acAdd->trigger();
    settle();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    EXPECT_TRUE(f->acSave->isEnabled());
    EXPECT_TRUE(f->acCancel->isEnabled());
    EXPECT_FALSE(f->acDelete->isEnabled());
    typeIntoGridCell(f, *f->qryDenominations_, "DENOMINATIONNAME", QStringLiteral("Voucher"));
    typeIntoGridCell(f, *f->qryDenominations_, "DENOMINATIONVALUE", QStringLiteral("25"));
    f->acSave->trigger();
    settle();
    EXPECT_EQ(committed(QStringLiteral("select list(METHODCODE || '|' || DENOMINATIONNAME || '|' || "
                                       "DENOMINATIONVALUE) from PAYMENTMETHODDENOMS"))
                  .toString(),
              QStringLiteral("EFTPOS|Voucher|25.00"));
    EXPECT_TRUE(f->acDelete->isEnabled());
    EXPECT_FALSE(f->acSave->isEnabled());
    f->close();
    delete f;
}

} // namespace
