// "Email" on the delivery screen, as a user mails a delivery document: the
// output's run reaches the program's mail window addressed to the
// customer (the delivery's own address being blank) with the delivery's
// PDF; Cancel there sends nothing. The output keys reach it from a text
// field too.
#include "salestest.h"

#include "core/outputhost.h"
#include "core/questiondialogs.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "reporting/frmcomposeemail.h"
#include "reporting/reportingservices.h"
#include "sales/deliveries.h"
#include "sales/frmsalesdeliveries.h"
#include "platform/report/layout.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>

namespace deliveryemailtest {

// A text field that takes Ctrl+E for itself (the end of its line), as a
// line edit does under the desktop key bindings that name it so (X11's);
// the offscreen platform's bindings do not.
class TakesCtrlE : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_E || key->modifiers() != Qt::ControlModifier)
            return false;
        event->accept();
        return true;
    }
};

class DeliveryEmailTest : public salestest::SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        // The program's own output host, as the program wires it.
        core::installOutputHost(&reporting::outputHost());
    }
    void TearDown() override
    {
        core::installOutputHost(nullptr);
        SalesTest::TearDown();
    }

    static void settle()
    {
        for (int i = 0; i < 15; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    // A delivery of order SO210 to mail, its customer's address the one to
    // use and a layout of the test's own; its screen open on it.
    sales::TfrmSalesDeliveries *openDeliveryToMail()
    {
        exec(QStringLiteral("update CUSTOMERMASTER set CUSTOMEREMAIL='accounts@harbour-marine.example' where CUSTOMER='ACME'"));
        exec(QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTLEVEL, SELECTIONCRITERIA, MASTERSQL, "
                            "OUTPUTFILENAME) values ('Delivery Document', 0, 'System', "
                            "'\"Delivery No;SALESDELIVERYHEADER.DELIVERYNO = :SCREENPARAM\"', "
                            "'select DELIVERYNO, ORDERNUMBER from SALESDELIVERYHEADER', 'DeliveryDocument.fr3')"));
        // A layout of the test's own: the standard one is not this test's.
        report::Layout layout;
        layout.name = QStringLiteral("Delivery");
        report::ReportPage page;
        page.name = QStringLiteral("Page1");
        report::DataBand data;
        data.dataSet = QStringLiteral("MD_");
        data.band.name = QStringLiteral("Rows");
        data.band.height = 5;
        report::ReportObject text;
        text.kind = report::ObjectKind::Text;
        text.name = QStringLiteral("No");
        text.width = 150;
        text.height = 5;
        text.text = QStringLiteral("Delivery [MD_.DELIVERYNO] of [MD_.ORDERNUMBER]");
        data.band.objects.append(text);
        page.dataBands.append(data);
        layout.pages.append(page);
        QDir().mkpath(core::run().AppPath + QStringLiteral("Reports"));
        layout.saveToFile(core::run().AppPath + QStringLiteral("Reports/DeliveryDocument.fr3"));

        const QList<QVariantMap> rows = sales::OrderRowsForDelivery({.singleOrder = "SO210"});
        const sales::DeliveryMade made = sales::CreateDeliveryFromOrderRow(rows.first(), {}, {}, true);
        exec(QStringLiteral("update SALESDELIVERYHEADER set DELIVERYSTATUS='InPicking', DELIVERYEMAIL=null"));
        refreshReads();
        core::CallOpenRoutine(QStringLiteral("ShowSalesDeliveries"), {QString(), made.deliveryNo, QString()});
        sales::TfrmSalesDeliveries *f = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<sales::TfrmSalesDeliveries *>(w); d && d->isVisible())
                f = d;
        if (!f)
            return nullptr;
        activate(f);
        f->locateDelivery(made.deliveryNo);
        settle();

        deliveryNo = made.deliveryNo;
        return f;
    }

    // The mail window a choice of "Delivery" in the output question opens:
    // whom it is addressed to and the files it carries, then cancelled.
    void answerDeliveryAndReadTheMailWindow()
    {
        whenModal([&](QWidget *modal) {
            auto *q = qobject_cast<core::TfrmTvnQuestion *>(modal);
            ASSERT_NE(q, nullptr);
            EXPECT_EQ(q->btn_3->text(), QStringLiteral("Delivery"));
            // The report's progress window comes and goes first; the mail
            // window is the one to answer.
            whenModalUp([](QWidget *next) { return qobject_cast<reporting::TfrmComposeEmail *>(next) != nullptr; },
                        [&](QWidget *next) {
                auto *window = qobject_cast<reporting::TfrmComposeEmail *>(next);
                ASSERT_NE(window, nullptr);
                windowShown = true;
                to = window->edtTo->text();
                for (int i = 0; i < window->lstAttachments->count(); ++i)
                    files << window->lstAttachments->item(i)->data(Qt::UserRole).toString();
                QTest::mouseClick(window->btnCancel, Qt::LeftButton);
            });
            q->btn_3->click();
        });
    }

    int deliveryNo = 0;
    QString to;
    QStringList files;
    bool windowShown = false;
};

} // namespace deliveryemailtest

using deliveryemailtest::DeliveryEmailTest;

TEST_F(DeliveryEmailTest, EmailOpensTheMailWindowForTheCustomerWithTheDeliveryPdf)
{
    sales::TfrmSalesDeliveries *f = openDeliveryToMail();
    ASSERT_TRUE(f);
    answerDeliveryAndReadTheMailWindow();
    auto *email = f->findChild<QPushButton *>(QStringLiteral("btnDirectEmail"));
    ASSERT_TRUE(email);
    QTest::mouseClick(email, Qt::LeftButton);
    settle();
    ASSERT_TRUE(windowShown) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(to, QStringLiteral("accounts@harbour-marine.example"));
    ASSERT_EQ(files.size(), 1);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), files.first(), QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput())
                    .contains(QStringLiteral("Delivery %1 of SO210").arg(deliveryNo)));
    f->close();
}

// Ctrl+E mails from any field of the screen, a text field with the caret
// in it too (a line edit would take the key to move to the end of the
// line); Ctrl+P and Ctrl+S ask for their forms from there as well.
TEST_F(DeliveryEmailTest, TheOutputKeysWorkFromATextField)
{
    sales::TfrmSalesDeliveries *f = openDeliveryToMail();
    ASSERT_TRUE(f);
    f->showEntryPage();
    settle();
    auto *reference = f->findChild<QLineEdit *>(QStringLiteral("edtShippingReference"));
    ASSERT_TRUE(reference);
    reference->installEventFilter(new deliveryemailtest::TakesCtrlE(reference));
    const auto focusReference = [&] {
        activate(f);
        reference->setFocus();
        QTest::keyClicks(reference, QStringLiteral("CN-88"));
        settle();
        ASSERT_EQ(QApplication::focusWidget(), reference);
    };
    focusReference();
    answerDeliveryAndReadTheMailWindow();
    QTest::keyClick(reference, Qt::Key_E, Qt::ControlModifier);
    settle();
    ASSERT_TRUE(windowShown) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(to, QStringLiteral("accounts@harbour-marine.example"));
    EXPECT_EQ(files.size(), 1);

    for (const auto &[key, question] : {std::pair{Qt::Key_P, "Please select form to print"},
                                        std::pair{Qt::Key_S, "Please select form to view"}}) {
        SCOPED_TRACE(question);
        focusReference();
        QString asked;
        whenModal([&](QWidget *modal) {
            auto *q = qobject_cast<core::TfrmTvnQuestion *>(modal);
            ASSERT_NE(q, nullptr);
            asked = q->lblQuestion->text();
            q->reject();
        });
        QTest::keyClick(reference, key, Qt::ControlModifier);
        settle();
        EXPECT_EQ(asked, QLatin1String(question));
    }
    f->close();
}
