// Numbering a new invoice header: a number given is kept, the sequence
// passes over numbers typed by hand, and under manual numbering of direct
// invoices the "Invoice Number" dialog refuses a number that exists.
#include "../documents/documentstest.h"

#include "documents/frminvoicenumber.h"
#include "invoicing/invoicerules.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Every test starts from the same sequence position and with a SALESRULES row present. The first
// number the sequence is expected to give is 1001, so the results show how many numbers were
// drawn.
class InvoiceNumberingTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        exec(QStringLiteral("alter sequence SALESINVOICENO restart with 1000"));
        // numbering() only updates, so a row must exist for it to change. One is added only if the
        // table is empty, which avoids a second set of rules.
        if (committed(QStringLiteral("select count(*) from SALESRULES")).toInt() == 0)
            exec(QStringLiteral("insert into SALESRULES (DIRECTINVOICENUMBERING) values ('Automatic')"));
        refreshReads();
    }
    // Stores an invoice under a number as if it had been typed by hand.
    void header(const QString &number)
    {
        exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, CUSTOMER) values (:N, 'Harbour Marine')"),
             {{QStringLiteral("N"), number}});
        refreshReads();
    }
    void numbering(const char *rule)
    {
        exec(QStringLiteral("update SALESRULES set DIRECTINVOICENUMBERING = :R"), {{QStringLiteral("R"), QLatin1String(rule)}});
        refreshReads();
    }
};

TEST_F(InvoiceNumberingTest, SequencePassesOverNumbersTypedByHand)
{
    header(QStringLiteral("1001"));
    // 1001 is taken, so the next free number is 1002. No header is stored for 1002, yet the last
    // call below gives 1003: a number once drawn is not given again, and the call in between,
    // which brings its own number, draws none.
    EXPECT_EQ(invoicing::NumberForNewInvoice(QString(), QStringLiteral("Generated Invoice")), QStringLiteral("1002"));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('\n')).toStdString();
    // A number given is kept as it is, trimmed.
    EXPECT_EQ(invoicing::NumberForNewInvoice(QStringLiteral(" INV9 "), QStringLiteral("Direct Invoice")),
              QStringLiteral("INV9"));
    // Automatic numbering asks nobody for a direct invoice either.
    EXPECT_EQ(invoicing::NumberForNewInvoice(QString(), QStringLiteral("Direct Invoice")), QStringLiteral("1003"));
}

TEST_F(InvoiceNumberingTest, ManualNumberThatExistsIsRefusedInTheDialogAndBlankGivesGenerated)
{
    header(QStringLiteral("INV7"));
    numbering("Manual");
    // Noted inside the handler and checked after the call, since the dialog is gone by then.
    bool stayedOpen = false;
    QString selected;
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<documents::TfrmInvoiceNumber *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Invoice Number"));
        // The leading blank does not get the number past the check: it is refused as INV7, and the
        // selected text is "INV7" without the blank.
        QTest::keyClicks(dialog->edtInvoiceNo, QStringLiteral(" INV7"));
        QApplication::processEvents();
        dialog->btnOK->click();
        QApplication::processEvents();
        stayedOpen = dialog->isVisible();
        selected = dialog->edtInvoiceNo->selectedText();
        // A blank box is accepted and hands the choice back to the sequence. The result, 1001,
        // shows that the refused attempt drew no number.
        dialog->edtInvoiceNo->clear();
        dialog->btnOK->click();
    });
    EXPECT_EQ(invoicing::NumberForNewInvoice(QString(), QStringLiteral("Direct Invoice")), QStringLiteral("1001"));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(selected, QStringLiteral("INV7"));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Sorry, this Invoice Number exists")});
}

TEST_F(InvoiceNumberingTest, ManualNumberTypedIsUsedTrimmed)
{
    numbering("Manual");
    // No header stands under A-100 here, so the first press of the button closes the dialog.
    whenModal([](QWidget *modal) {
        auto *dialog = qobject_cast<documents::TfrmInvoiceNumber *>(modal);
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(dialog->edtInvoiceNo, QStringLiteral("  A-100 "));
        QApplication::processEvents();
        dialog->btnOK->click();
    });
    // The blanks on both sides of "  A-100 " are gone. The typed number draws nothing from the
    // sequence, so the generated invoice below still gets 1001, and without a dialog although the
    // rule is "Manual".
    EXPECT_EQ(invoicing::NumberForNewInvoice(QString(), QStringLiteral("Direct Invoice")), QStringLiteral("A-100"));
    // Generated invoices are never asked for.
    EXPECT_EQ(invoicing::NumberForNewInvoice(QString(), QStringLiteral("Generated Invoice")), QStringLiteral("1001"));
}

} // namespace
