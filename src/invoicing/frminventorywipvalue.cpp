/*
 * Runs one of three valuation reports as at a date the user picks. Each button ends in
 * printValuation, which first has a database procedure prepare the figures and then runs the
 * report over them, so the order of those two steps matters. The two work-in-progress buttons name
 * their procedure outright, while the inventory button derives it from the valuation style stored
 * in ITEMRULES.
 */
#include "invoicing/frminventorywipvalue.h"

#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "core/progress.h"
#include "reporting/printoptions.h"

#include <QApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace invoicing {

// The match is exact apart from outer blanks: " Cost History " gives INSERT_ASATINVENTORY, while
// "cost history" gives an empty string.
QString InventoryValuationProcedure(const QString &ValuationStyle)
{
    const QString style = ValuationStyle.trimmed();
    if (style == QLatin1String("Cost History"))
        return QStringLiteral("INSERT_ASATINVENTORY");
    if (style == QLatin1String("Financial History"))
        return QStringLiteral("INSERT_ASATINVENTORYFINANCIAL");
    // Empty is a valid answer, not an error: printValuation then skips the preparation and still
    // runs the report.
    return QString();
}

TfrmInventoryWIPValue::TfrmInventoryWIPValue(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInventoryWIPValue"));
    setWindowTitle(QStringLiteral("Inventory and WIP Value"));
    auto *column = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edtAsAtDate = new QDateEdit(QDate::currentDate(), this);
    edtAsAtDate->setObjectName(QStringLiteral("edtAsAtDate"));
    edtAsAtDate->setCalendarPopup(true);
    form->addRow(QStringLiteral("Run Valuation As At"), edtAsAtDate);
    column->addLayout(form);
    auto *buttons = new QHBoxLayout;
    const auto button = [&](const char *Name, const QString &Caption) {
        auto *b = new QPushButton(Caption, this);
        b->setObjectName(QLatin1String(Name));
        b->setToolTip(QStringLiteral("Print"));
        buttons->addWidget(b);
        return b;
    };
    btnInventoryValue = button("btnInventoryValue", QStringLiteral("Inventory Value"));
    btnJobWIP = button("btnJobWIP", QStringLiteral("Job Order WIP"));
    btnAssemblyWIP = button("btnAssemblyWIP", QStringLiteral("Assembly Order WIP"));
    column->addLayout(buttons);
    // The style is read at each click, so a change to the item rules counts without reopening the
    // dialog.
    connect(btnInventoryValue, &QPushButton::clicked, this, [this] {
        const QString style = core::GetSQLFieldAsString(QStringLiteral("ITEMRULES"), QStringLiteral("VALUATIONSTYLE"));
        printValuation(InventoryValuationProcedure(style), QStringLiteral("Valuation - Inventory As At"));
    });
    connect(btnJobWIP, &QPushButton::clicked, this, [this] {
        printValuation(QStringLiteral("INSERT_ASATJOBWIP"), QStringLiteral("Valuation - Job WIP As At"));
    });
    connect(btnAssemblyWIP, &QPushButton::clicked, this, [this] {
        printValuation(QStringLiteral("INSERT_ASATASSEMBLYWIP"), QStringLiteral("Valuation - Assembly WIP As At"));
    });
}

void TfrmInventoryWIPValue::printValuation(const QString &Procedure, const QString &Report)
{
    core::RunHandler([&] {
        if (!Procedure.isEmpty()) {
            core::ShowWaitMessage(QStringLiteral("Generating Data"));
            // The destructor takes the wait message down when this block ends, also when the
            // procedure throws, and before the report starts.
            struct Hide {
                ~Hide() { core::HideProgress(); }
            } hide;
            // With a valid date, the null QTime makes QDateTime use midnight at the start of the
            // chosen day.
            reporting::RunAsAtProcedure(Procedure, QDateTime(edtAsAtDate->date(), QTime()));
        }
        core::OutputRunArgs args = core::OutputByName(Report, 0);
        args.PrinterName = QStringLiteral("Default");
        args.Copies = 1;
        args.DeviceIndex = 0;
        core::outputHost().RunOutputByName(args);
        // Reached only when the procedure and the report have returned without throwing; otherwise
        // the dialog stays open.
        accept();
    });
}

void ShowInventoryWipValue()
{
    TfrmInventoryWIPValue dialog(QApplication::activeWindow());
    dialog.exec();
}

} // namespace invoicing
