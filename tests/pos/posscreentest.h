#pragma once
// The "Point of Sale" screen opened through the sign-in on a small company:
// its operators, customers and item, and the keys and pick lists as the
// operator meets them.
#include "../core/logintest.h"
#include "../items/itemstest.h"

#include "common/frmqrylookup.h"
#include "core/login.h"
#include "platform/os/shell.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "pos/frmpos.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>

namespace postest {

using pos::TfrmPOS;

// "Sam Counter" may change prices and has five side functions; "Pat Till"
// may not change prices; "Paula Pay" takes payments only. Walk-in
// customer CASH; "Quay Cafe" has the membership M-77. Station 01 of
// "Head Office" is this computer.
class PosScreenTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        exec(QStringLiteral("update USERMASTER set DEFAULTPOSSITENAME='Head Office' where USERNAME='ADMIN'"));
        exec(QStringLiteral("insert into POSSTATIONIDS (STATIONID, POSSITENAME, COMPUTERNAME) values ('01', 'Head Office', :C)"),
             {{QStringLiteral("C"), os::computerName()}});
        struct Operator {
            const char *name;
            int canChangePrice, paymentOnly, buttons;
        };
        for (const Operator &o : {Operator{"Sam Counter", 1, 0, 0x1F}, Operator{"Pat Till", 0, 0, (1 << 6) | (1 << 7)},
                                  Operator{"Paula Pay", 0, 1, 0}})
            exec(QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, RESOURCESTATUS, ISPOSOPERATOR, "
                                "POSPWORD, POSCANCHANGEPRICE, POSPAYMENTONLY, POSREALTEDBUTTONSSEC, POSSALESPERSON) "
                                "values (:N, 'Employee', 'Active', 1, :W, :P, :O, :B, 'Sam Counter')"),
                 {{QStringLiteral("N"), QString::fromLatin1(o.name)},
                  {QStringLiteral("W"), core::storedPasswordOf(QStringLiteral("1234"))},
                  {QStringLiteral("P"), o.canChangePrice},
                  {QStringLiteral("O"), o.paymentOnly},
                  {QStringLiteral("B"), o.buttons}});
        for (const auto &[customer, membership] :
             {std::pair{"CASH", ""}, std::pair{"Quay Cafe", "M-77"}, std::pair{"Harbour Marine", ""}})
            exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, MEMBERSHIPNUMBER, CUSTOMERCITY) values (:C, :M, 'Port')"),
                 {{QStringLiteral("C"), QString::fromLatin1(customer)},
                  {QStringLiteral("M"), QString::fromLatin1(membership)}});
        exec(QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)"));
        if (committed(QStringLiteral("select count(*) from SYSTEMMASTER")).toInt() == 0)
            exec(QStringLiteral("insert into SYSTEMMASTER (DEFAULTTAXCODE) values ('GST')"));
        else
            exec(QStringLiteral("update SYSTEMMASTER set DEFAULTTAXCODE='GST'"));
        if (committed(QStringLiteral("select count(*) from POSRULES")).toInt() == 0)
            exec(QStringLiteral("insert into POSRULES (DEFAULTCUSTOMERNAME) values ('CASH')"));
        exec(QStringLiteral("update POSRULES set DEFAULTCUSTOMERNAME='CASH', LAYBYDAYS=30, "
                            "CUSTOMERSELECTIONSTYLE='Default Customer', SCANNINGMODE=0, NEWSALESIGNIN=0"));
        exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('BOLT-M8', 'Bolt M8', 'EA')"));
    }

    void TearDown() override
    {
        if (TfrmPOS *f = pos::OpenPosScreen()) {
            f->pcPOS->setCurrentWidget(f->tsSale);
            ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
            f->close();
            delete pos::OpenPosScreen();
        }
        core::loginDialogState() = core::LoginDialogState{};
        ItemsTest::TearDown();
    }

    // The screen opened as "Point of Sale" opens it: the operator signs in
    // with 1234 and the first sale starts with its first line.
    TfrmPOS *openScreen(const QString &Operator = QStringLiteral("Sam Counter"))
    {
        logintest::DialogDriver driver(
            [Operator](core::TfrmLogin &f) { logintest::logIn(f, Operator, QStringLiteral("1234")); });
        pos::ShowPOS();
        TfrmPOS *f = pos::OpenPosScreen();
        if (!f)
            return nullptr;
        activate(f);
        (void)QTest::qWaitFor([f] { return !f->CurrentSaleNumber.isEmpty() && !f->qryMasterEntry_->isEditing(); }, 10000);
        QCoreApplication::processEvents();
        // A pick list or dialog of the start took the activation meanwhile.
        activate(f);
        f->FocusActiveArea();
        QCoreApplication::processEvents();
        return f;
    }

    // A key on the window as the operator presses it.
    static void press(TfrmPOS *f, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        if (!f->isActiveWindow())
            activate(f);
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : f;
        QTest::keyClick(target, Qt::Key(key), modifiers);
        QCoreApplication::processEvents();
    }

    // Types into the focused code cell's editor, key by key, then Enter.
    static void scan(TfrmPOS *f, const QString &code)
    {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        for (QChar c : code) {
            QWidget *target = QApplication::focusWidget();
            ASSERT_TRUE(target == f->DBViewPOSLines || f->DBViewPOSLines->isAncestorOf(target))
                << "the code cell is not being typed in";
            QTest::keyClicks(target, QString(c));
            QCoreApplication::processEvents();
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    QVariant saleValue(TfrmPOS *f, const QString &column)
    {
        return committed(QStringLiteral("select ") + column + QStringLiteral(" from POSHEADER where SALENUMBER = :S"),
                         {{QStringLiteral("S"), f->CurrentSaleNumber}});
    }
    int sessions()
    {
        return committed(QStringLiteral("select count(*) from POSSESSIONS where STATIONID='01' and "
                                        "POSSITENAME='Head Office'"))
            .toInt();
    }
    // Messages answered by their text: the answer given, else the default.
    void answer(const QString &text, int result)
    {
        answers[text] = result;
        ui::setMessageAnswerer([this](const ui::MessageRequest &r) {
            return answers.contains(r.text) ? answers.value(r.text) : ui::modalResultOf(r.defaultButton);
        });
    }
    QMap<QString, int> answers;

    // Types a customer into "Billing Customer" and leaves the box, as the
    // operator does, then saves the header with F6.
    void typeCustomer(TfrmPOS *f, const QString &Customer)
    {
        press(f, Qt::Key_F9, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), f->edtBillingCustomer);
        f->edtBillingCustomer->selectAll();
        QTest::keyClicks(f->edtBillingCustomer, Customer);
        QTest::keyClick(f->edtBillingCustomer, Qt::Key_Tab);
        QCoreApplication::processEvents();
        press(f, Qt::Key_F6);
    }

    // The next customer pick list (not the sign-in before it): the row of
    // that customer is chosen.
    void pickCustomer(const QString &Customer, QString *Title = nullptr)
    {
        whenModalUp([](QWidget *m) { return qobject_cast<common::TfrmqryLookup *>(m) != nullptr; },
                    [Customer, Title](QWidget *m) {
                        auto *lookup = static_cast<common::TfrmqryLookup *>(m);
                        if (Title)
                            *Title = lookup->windowTitle();
                        ui::TGridDBTableView *view = lookup->DBView;
                        (void)QTest::qWaitFor([view] { return view->dataModel()->rowCount() > 0; }, 5000);
                        for (int r = 0; r < view->dataModel()->rowCount(); ++r)
                            for (int c = 0; c < int(view->columns().size()); ++c)
                                if (view->dataModel()->text(r, c) == Customer) {
                                    view->setFocusedRow(r);
                                    lookup->btnClose->click();
                                    return;
                                }
                        ADD_FAILURE() << "no row holds " << Customer.toStdString();
                        lookup->reject();
                    });
    }
};

// Types into a cell of the grid key by key, then Enter: over the cell's
// text, or after it with Append.
inline void typeGridCell(ui::TGridDBTableView *View, int Row, const QString &Field, const QString &Text,
                         bool Append = false)
{
    const QModelIndex at =
        View->model()->index(Row, int(View->columns().indexOf(View->columnByFieldName(Field))));
    View->setFocus();
    View->setCurrentIndex(at);
    View->edit(at);
    auto *editor = qobject_cast<QLineEdit *>(View->indexWidget(at));
    ASSERT_NE(editor, nullptr) << Field.toStdString();
    if (Append)
        QTest::keyClick(editor, Qt::Key_End);
    else
        editor->selectAll();
    for (QChar c : Text) {
        QTest::keyClicks(editor, QString(c));
        QCoreApplication::processEvents();
    }
    QTest::keyClick(editor, Qt::Key_Return);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace postest
