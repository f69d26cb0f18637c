/*
 * Fills a read-only grid with the rental balance of one item over a period, and supplies the frame
 * that rental availability screens share. The base class builds the command, the grid and its
 * button row; its first show calls LoadAvailability, which the derived class answers by running a
 * stored procedure and adding one column per returned row. A derived constructor must call addGrid
 * before the screen shows, because the first load writes to that grid. The window size is restored
 * in addGrid and saved on close under the same store name.
 */
#include "sales/frmrentalavailability.h"

#include "common/gridlayouts.h"
#include "common/screenprep.h"
#include "core/actiondispatch.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace sales {

namespace {

// Window sizes are saved and restored under this key; with another value the sizes already stored
// would no longer be found.
const char *const kRentalStore = "RentalAvailability";

// clang-format off
const QString kRentalAvailabilitySelect = QStringLiteral("select * from RETURN_RENTALAVAILABILITY (:PASSEDITEMCODE,:PASSEDSTARTDATE,:PASSEDENDDATE)");
// clang-format on

QPointer<TfrmRentalAvailability> frmRentalAvailability;

} // namespace

// The order must match the fields array in LoadAvailability: row 0 takes OPENINGBALANCE, row 1
// OUTQTY, row 2 INQTY and row 3 CLOSINGBALANCE.
QStringList RentalAvailabilityCaptions()
{
    return {QStringLiteral("Opening Balance"), QStringLiteral("(-) Out Qty"), QStringLiteral("(+) In Qty"),
            QStringLiteral("Closing Balance")};
}

namespace rentalscreens {

TRentalScreen::TRentalScreen(const QString &FormName, const QString &Caption, const QString &StoreName,
                             QWidget *parent)
    : ui::TScreenForm(FormName, Caption, parent), m_storeName(StoreName)
{
    // addGrid later fetches this layout through layout() and casts it without a check, so it has
    // to stay a box layout.
    new QVBoxLayout(this);
    ScreenActions = new ui::TActionList(this, QStringLiteral("ScreenActions"));
    acInventoryAvailability = ScreenActions->add(QStringLiteral("acInventoryAvailability"), QStringLiteral("Inventory"),
                                                 QStringLiteral("Inventory Availability"));
    acInventoryAvailability->setHandler([this] {
        // CurrentItemCode is asked when the command runs, which keeps the pure virtual call out of
        // this constructor.
        core::RunHandler([this] {
            core::CallOpenRoutine(QStringLiteral("ShowInventoryAvailability"), {CurrentItemCode(), QString()});
        });
    });
}

QTableWidget *TRentalScreen::addGrid(const char *Name, int Columns)
{
    auto *grid = new QTableWidget(0, Columns, this);
    grid->setObjectName(QLatin1String(Name));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    auto *layout = static_cast<QBoxLayout *>(this->layout());
    layout->addWidget(grid, 1);
    auto *bar = new QHBoxLayout;
    btnInventoryAvailability = new QPushButton(QStringLiteral("Inventory Availability"), this);
    btnInventoryAvailability->setObjectName(QStringLiteral("btnInventoryAvailability"));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    bar->addWidget(btnInventoryAvailability);
    bar->addStretch(1);
    bar->addWidget(btnClose);
    layout->addLayout(bar);
    // The button is the application's command, never the screen's own: it
    // opens the availability screen with no item.
    connect(btnInventoryAvailability, &QPushButton::clicked, this, [] {
        core::RunHandler([] {
            core::ExecuteMainActionDirect(QStringLiteral("Inventory"), QStringLiteral("Inventory Availability"));
        });
    });
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    // Runs after the derived constructor's resize, so that a stored size replaces the default set
    // there.
    common::RestoreFormSizeFromRegistry(this, m_storeName);
    return grid;
}

void TRentalScreen::showEvent(QShowEvent *event)
{
    ui::TScreenForm::showEvent(event);
    if (m_loaded)
        return;
    // Set before the load, so a show event raised during it starts no second load, and a load that
    // fails is not repeated on the next show.
    m_loaded = true;
    core::RunHandler([this] { LoadAvailability(); });
}

void TRentalScreen::closeEvent(QCloseEvent *event)
{
    // Saved before the base class sees the event, so the size is kept even when the close is
    // refused.
    common::SaveFormSizeToRegistry(this, m_storeName);
    ui::TScreenForm::closeEvent(event);
}

} // namespace rentalscreens

TfrmRentalAvailability::TfrmRentalAvailability(const QString &Item, const QDate &Start, const QDate &End,
                                               QWidget *parent)
    : rentalscreens::TRentalScreen(QStringLiteral("frmRentalAvailability"), QStringLiteral("Rental Availability"),
                                   QLatin1String(kRentalStore), parent),
      ItemCode(Item), StartDate(Start), EndDate(End)
{
    if (!ItemCode.trimmed().isEmpty())
        setWindowTitle(QStringLiteral("Rental Availability (") + ItemCode + QLatin1Char(')'));
    resize(760, 220);
    grdRentalAvailability = addGrid("grdRentalAvailability", 1);
    grdRentalAvailability->setHorizontalHeaderLabels({QString()});
}

void TfrmRentalAvailability::LoadAvailability()
{
    QTableWidget &g = *grdRentalAvailability;
    const QStringList captions = RentalAvailabilityCaptions();
    // clear() removes cells and headers but keeps the dimensions; setting the column count back to
    // 1 is what discards the days of an earlier load.
    g.clear();
    g.setColumnCount(1);
    g.setRowCount(int(captions.size()));
    g.setHorizontalHeaderItem(0, new QTableWidgetItem(QString()));
    for (int row = 0; row < captions.size(); ++row)
        g.setItem(row, 0, new QTableWidgetItem(captions.at(row)));

    db::Query q(&core::companyDatabase(), kRentalAvailabilitySelect, core::companyReadTransaction());
    q.setParam(QStringLiteral("PASSEDITEMCODE"), ItemCode);
    // Both bounds are passed as midnight at the start of their day.
    q.setParam(QStringLiteral("PASSEDSTARTDATE"), QDateTime(StartDate, QTime(0, 0)));
    q.setParam(QStringLiteral("PASSEDENDDATE"), QDateTime(EndDate, QTime(0, 0)));
    q.execute();
    const char *const fields[] = {"OPENINGBALANCE", "OUTQTY", "INQTY", "CLOSINGBALANCE"};
    while (q.next()) {
        // The old count is the new column's index: beside the captions in column 0, the first day
        // lands in column 1 and the second in column 2.
        const int column = g.columnCount();
        g.setColumnCount(column + 1);
        g.setHorizontalHeaderItem(column, new QTableWidgetItem(db::variantText(q.value(QStringLiteral("RENTALDATE")))));
        for (int row = 0; row < 4; ++row)
            g.setItem(row, column, new QTableWidgetItem(db::variantText(q.value(QLatin1String(fields[row])))));
    }
    g.resizeColumnToContents(0);
}

void ShowRentalAvailability(const QString &ItemCode, const QDate &StartDate, const QDate &EndDate)
{
    common::OpenScreen(frmRentalAvailability, {}, {}, ItemCode, StartDate, EndDate);
}

} // namespace sales
