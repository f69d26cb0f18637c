// "Email" on the delivery screen, as a user mails a delivery document: the
// output's run reaches the program's mail window addressed to the
// customer (the delivery's own address being blank) with the delivery's
// PDF; Cancel there sends nothing.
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
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>

namespace deliveryemailtest {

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
};

} // namespace deliveryemailtest

using deliveryemailtest::DeliveryEmailTest;

TEST_F(DeliveryEmailTest, EmailOpensTheMailWindowForTheCustomerWithTheDeliveryPdf)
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
    ASSERT_TRUE(f);
    activate(f);
    f->locateDelivery(made.deliveryNo);
    settle();

    QString to;
    QStringList files;
    bool windowShown = false;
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
                    .contains(QStringLiteral("Delivery %1 of SO210").arg(made.deliveryNo)));
    f->close();
}
