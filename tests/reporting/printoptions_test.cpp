// "Report Options", the destination words, the planned-order check, the
// invoice print status, the as-at procedures and the serial port set-up.
#include "reportingtest.h"

#include "../common/lookuptest.h"
#include "common/frmqrylookup.h"
#include "core/workstation.h"
#include "reporting/printoptions.h"

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QTimer>

using namespace reporting;

// Named, not file-local: the fixtures of this file are bases of the
// test classes, which are not file-local.
namespace printoptionstestdetail {

class PrintOptionsTest : public reportingtest::ReportingTest {
protected:
    // Presses the button of "Report Options" once it is up, after checking
    // what it shows.
    void answer(const char *button, std::function<void(QDialog *)> check = {})
    {
        whenModal([button, check](QDialog *d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Report Options"));
            if (check)
                check(d);
            if (button)
                d->findChild<QPushButton *>(QString::fromLatin1(button))->click();
            else
                d->reject();
        });
    }
};

} // namespace printoptionstestdetail
using namespace printoptionstestdetail;

TEST_F(PrintOptionsTest, FileLayoutsFollowTheChoice)
{
    const QString dir = testsupport::scratchDir();
    const QString a = dir + QStringLiteral("/A.fr3");
    const QString b = dir + QStringLiteral("/B.fr3");
    const QString pair = a + QLatin1Char(';') + b;
    struct Case {
        const char *button;
        int code;
        QString layout;
    };
    const Case cases[] = {
        {"btnEmail", 2, b},
        {"btnPrint", 1, a},
        {"btnScreen", 0, a},
        {nullptr, -1, a},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        QString layout = pair;
        answer(c.button, [a](QDialog *d) {
            auto *edit = d->findChild<QLineEdit *>(QStringLiteral("edtReport"));
            EXPECT_EQ(edit->text(), QStringLiteral("A.fr3"));
            EXPECT_EQ(edit->toolTip(), a);
            EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("lblMessage"))->text(), QStringLiteral("Two copies"));
            EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("lblOption"))->text(), QStringLiteral("Screen"));
        });
        EXPECT_EQ(AskPrintOption(layout, QStringLiteral("Two copies")), c.code);
        EXPECT_EQ(layout, c.layout);
    }
    EXPECT_EQ(core::TfrmPrintOption::kLayoutFileFilter,
              QStringLiteral("Tarvane Report Files (*.fr3)|*.fr3|All Files (*.*)|*.*"));
}

TEST_F(PrintOptionsTest, AnotherLayoutFileIsPickedFromTheReportsFolder)
{
    const QString reports = core::GetReportsDirectory();
    QDir().mkpath(reports);
    const QString chosen = reports + QStringLiteral("C.fr3");
    QFile(chosen).open(QIODevice::WriteOnly);
    QString layout = QStringLiteral("/elsewhere/A.fr3;/elsewhere/B.fr3");
    whenModal([this, reports, chosen](QDialog *d) {
        whenModal([reports, chosen](QDialog *picker) {
            auto *files = qobject_cast<QFileDialog *>(picker);
            ASSERT_NE(files, nullptr);
            EXPECT_EQ(files->nameFilters(),
                      (QStringList{QStringLiteral("Tarvane Report Files (*.fr3)"), QStringLiteral("All Files (*.*)")}));
            EXPECT_EQ(files->defaultSuffix(), QStringLiteral("fr3"));
            EXPECT_EQ(QDir(files->directory()).absolutePath(), QDir(reports).absolutePath());
            // The name is typed into the dialog's own name box: once that box
            // has the focus, selectFile() leaves its text alone, and the
            // dialog would then look for the first layout's name.
            auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(QFileInfo(chosen).fileName());
            // As the dialog's Open button does.
            static_cast<QDialog *>(files)->accept();
        });
        d->findChild<QPushButton *>(QStringLiteral("btnReport"))->click();
        auto *edit = d->findChild<QLineEdit *>(QStringLiteral("edtReport"));
        EXPECT_EQ(edit->text(), QStringLiteral("C.fr3"));
        EXPECT_EQ(edit->toolTip(), chosen);
        d->findChild<QPushButton *>(QStringLiteral("btnPrint"))->click();
    });
    EXPECT_EQ(AskPrintOption(layout, QString()), 1);
    EXPECT_EQ(layout, chosen);
}

TEST_F(PrintOptionsTest, StoredLayoutsAreChosenThroughTheLayoutLookup)
{
    core::run().ReportsInDatabase = true;
    exec(QStringLiteral("insert into OUTPUTMASTERLAYOUTS (LAYOUTID, OUTPUTNAME, LAYOUTDESCRIPTION) values "
                        "('L1', 'Statement', 'Standard statement')"));
    exec(QStringLiteral("insert into OUTPUTMASTERLAYOUTS (LAYOUTID, OUTPUTNAME, LAYOUTDESCRIPTION) values "
                        "('L2', 'Statement', 'Letterhead statement')"));

    // No ";": e-mail takes the print layout.
    QString layout = QStringLiteral("L1");
    answer("btnEmail", [](QDialog *d) {
        EXPECT_EQ(d->findChild<QLineEdit *>(QStringLiteral("edtReport"))->text(), QStringLiteral("Standard statement"));
    });
    EXPECT_EQ(AskPrintOption(layout, QString()), 2);
    EXPECT_EQ(layout, QStringLiteral("L1"));

    layout = QStringLiteral("L1;L9");
    answer("btnEmail");
    EXPECT_EQ(AskPrintOption(layout, QString()), 2);
    EXPECT_EQ(layout, QStringLiteral("L9"));

    // Another print layout picked with the button.
    layout = QStringLiteral("L1;L9");
    whenModal([this](QDialog *d) {
        auto *button = d->findChild<QPushButton *>(QStringLiteral("btnReport"));
        EXPECT_TRUE(button->isEnabled());
        whenModal([](QDialog *list) {
            auto *f = qobject_cast<common::TfrmqryLookup *>(list);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Select a Layout"));
            // The list opens on the edit's text; the user searches anew.
            f->GridSearch->setFocus();
            f->GridSearch->setText(QStringLiteral("Letterhead"));
            QTest::keyClick(f->GridSearch, Qt::Key_Return);
            const int row = int(lookuptest::columnTexts(f->DBView, QStringLiteral("LAYOUTDESCRIPTION"))
                                    .indexOf(QStringLiteral("Letterhead statement")));
            ASSERT_GE(row, 0);
            f->DBView->setFocusedRow(row);
            f->btnClose->click();
        });
        button->click();
        EXPECT_EQ(d->findChild<QLineEdit *>(QStringLiteral("edtReport"))->text(),
                  QStringLiteral("Letterhead statement"));
        d->findChild<QPushButton *>(QStringLiteral("btnPrint"))->click();
    });
    EXPECT_EQ(AskPrintOption(layout, QString()), 1);
    EXPECT_EQ(layout, QStringLiteral("L2"));
}

TEST_F(PrintOptionsTest, DestinationWords)
{
    const struct {
        const char *word;
        int code;
    } cases[] = {{"printer", 2}, {"Printer", 2}, {"SCREEN", 5}, {"Prompt", 0}, {"prompt", 0}, {"", 2}, {"Fax", 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(GetPrintDestinationCode(QString::fromLatin1(c.word)), c.code);
    }
}

TEST_F(PrintOptionsTest, PlannedOrdersPrintOnlyWhereTheRulesAllow)
{
    // One row in each rules table, as a company has it.
    for (const char *rules : {"SALESRULES", "PURCHASERULES", "JOBRULES", "ASSEMBLYRULES"})
        exec(QStringLiteral("delete from ") + QLatin1String(rules));
    exec(QStringLiteral("insert into SALESRULES (ALLOWPRINTINGFORPLANNED) values (0)"));
    exec(QStringLiteral("insert into PURCHASERULES (ALLOWPRINTINGFORPLANNED) values (1)"));
    struct Case {
        const char *kind;
        const char *status;
        bool allowed;
    };
    const Case cases[] = {
        {"Sales", "Planned", false}, {"SALES", "planned", false}, {"Sales", "Open", true},
        {"Service", "Planned", true}, {"purchase", "Planned", true},
        // No rules row: the rule reads false.
        {"Jobs", "Planned", false}, {"Assembly", "Planned", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + "/" + c.status);
        ui::clearShownMessages();
        EXPECT_EQ(CheckPlannedOrderPrinting(QString::fromLatin1(c.kind), QString::fromLatin1(c.status)), c.allowed);
        EXPECT_EQ(messageTexts(), c.allowed ? QStringList() : QStringList{kPlannedNoPrinting});
        if (!c.allowed) {
            EXPECT_EQ(ui::shownMessages().constFirst().kind, ui::MsgKind::Information);
        }
    }
    exec(QStringLiteral("update PURCHASERULES set ALLOWPRINTINGFORPLANNED = 0"));
    ui::clearShownMessages();
    EXPECT_FALSE(CheckPlannedOrderPrinting(QStringLiteral("Purchase"), QStringLiteral("Planned")));
    EXPECT_EQ(messageTexts(), QStringList{kPlannedNoPrinting});
}

TEST_F(PrintOptionsTest, InvoicePrintStatusAndAsAtProceduresCommitAtOnce)
{
    exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, PRINTSTATUS) values ('INV1', 'Not Printed')"));
    SetInvoicePrintStatus(QStringLiteral("INV1"), QStringLiteral("Printed"));
    EXPECT_EQ(committed(QStringLiteral("select PRINTSTATUS from SALESINVOICEHEADER where INVOICENUMBER = 'INV1'"))
                  .toString(),
              QStringLiteral("Printed"));

    exec(QStringLiteral("create table ASATRUNS (ASAT timestamp, SYSUNIQUEID bigint)"));
    exec(QStringLiteral("create procedure INSERT_ASATTEST (ASATDATE timestamp) as begin "
                        "insert into ASATRUNS (ASAT) values (:ASATDATE); end"));
    const QDateTime asAt(QDate(2026, 6, 30), QTime(23, 59, 0));
    RunAsAtProcedure(QStringLiteral("INSERT_ASATTEST"), asAt);
    EXPECT_EQ(committed(QStringLiteral("select ASAT from ASATRUNS")).toDateTime(), asAt);
    // A name is a name, never a statement.
    EXPECT_ANY_THROW(RunAsAtProcedure(QStringLiteral("INSERT_ASATTEST; delete from ASATRUNS"), asAt));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ASATRUNS")).toInt(), 1);

    EXPECT_EQ(InventoryWipAsAtProcedures(QStringLiteral("Financial History")),
              (QStringList{QStringLiteral("INSERT_ASATJOBWIP"), QStringLiteral("INSERT_ASATASSEMBLYWIP"),
                           QStringLiteral("INSERT_ASATINVENTORYFINANCIAL")}));
    EXPECT_EQ(InventoryWipAsAtProcedures(QStringLiteral("Standard")).last(), QStringLiteral("INSERT_ASATINVENTORY"));
}

TEST_F(PrintOptionsTest, SerialPortsAreSetUpOnceAndMapToDevices)
{
    EXPECT_EQ(core::ComPortDevice(1), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(core::ComPortDevice(3), QStringLiteral("/dev/ttyS2"));
    const QString device = testsupport::scratchDir() + QStringLiteral("/no-such-port");
    settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\SerialPorts\\COM3"),
                         device);
    EXPECT_EQ(core::ComPortDevice(3), device);
    EXPECT_FALSE(core::run().SerialPortsSetUp);
    // A port that will not open is passed over without a word.
    InitialiseComPort(3);
    EXPECT_TRUE(core::run().SerialPortsSetUp);
    EXPECT_TRUE(ui::shownMessages().isEmpty());
    core::TIOModule io;
    io.SetPortNumber(3);
    EXPECT_EQ(io.Comport->portName(), device);
    EXPECT_EQ(io.Comport->baudRate(), 1200);
    EXPECT_EQ(io.TimeoutTimer->interval(), 5000);
    EXPECT_EQ(io.ReadPortTimer->interval(), 300);
}
