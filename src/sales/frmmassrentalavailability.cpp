/*
 * Loads the closing balances of a category's rental items with one query and pivots the day rows
 * into a grid, one row per item and one column per day. LoadAvailability wraps fillGrid in a wait
 * message and a repaint lock; fillGrid sizes the columns with MassRentalDayCount before it reads,
 * then relies on the query's order to place each balance. A single guarded pointer holds the open
 * screen for ShowMassRentalAvailability. RegisterRentalScreens makes the rental screens and the
 * selection dialog callable by name with variant arguments.
 */
#include "sales/frmmassrentalavailability.h"

#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "sales/frmmassrentalselection.h"
#include "sales/frmrentalavailability.h"

#include <QDateTime>
#include <QHeaderView>
#include <QTableWidget>

namespace sales {

namespace {

const char *const kMassRentalStore = "MassRentalAvailability";

// clang-format off
const QString kMassRentalSelect = QStringLiteral("select * from RETURN_MASSRENTALAVAILABILITY (:PASSEDCATEGORY,:PASSEDSTARTDATE,:PASSEDENDDATE) order by ITEMCODE, RENTALDATE");
// clang-format on

QPointer<TfrmMassRentalAvailability> frmMassRentalAvailability;

// The wait message stays up until the loading ends, however it ends.
struct WaitMessage {
    explicit WaitMessage(const QString &Caption) { core::ShowWaitMessage(Caption); }
    ~WaitMessage() { core::HideProgress(); }
};

// An argument that was not passed arrives as an invalid QVariant and becomes a null date, which
// MassRentalDayCount counts as no days.
QDate dateOf(const QVariant &Value)
{
    return Value.isValid() ? Value.toDate() : QDate();
}

} // namespace

int MassRentalDayCount(const QDate &StartDate, const QDate &EndDate)
{
    if (!StartDate.isValid() || !EndDate.isValid())
        return 0;
    // daysTo leaves out the start day, hence the + 1: 1 May to 7 May gives 6 + 1 = 7, and the same
    // day twice gives 1. An end before the start gives 0 or less, held at 0 so that the grid never
    // gets fewer than its fixed columns.
    return int(qMax<qint64>(0, StartDate.daysTo(EndDate) + 1));
}

TfrmMassRentalAvailability::TfrmMassRentalAvailability(const QString &Cat, const QDate &Start, const QDate &End,
                                                       QWidget *parent)
    : rentalscreens::TRentalScreen(QStringLiteral("frmMassRentalAvailability"),
                                   QStringLiteral("Mass Rental Availability"), QLatin1String(kMassRentalStore), parent),
      Category(Cat), StartDate(Start), EndDate(End)
{
    resize(1300, 520);
    grdMassRentalAvailability = addGrid("grdMassRentalAvailability", kMassRentalFixedColumns);
    grdMassRentalAvailability->setSelectionBehavior(QAbstractItemView::SelectRows);
}

void TfrmMassRentalAvailability::LoadAvailability()
{
    const WaitMessage wait(QStringLiteral("Generating Data"));
    grdMassRentalAvailability->setUpdatesEnabled(false);
    // The destructor turns painting on again even when fillGrid throws. Declared after the wait
    // message, it is destroyed first, so the grid is live before the message goes.
    const struct Repaint {
        QTableWidget *grid;
        ~Repaint() { grid->setUpdatesEnabled(true); }
    } repaint{grdMassRentalAvailability};
    fillGrid();
    grdMassRentalAvailability->setFocus();
}

void TfrmMassRentalAvailability::fillGrid()
{
    QTableWidget &g = *grdMassRentalAvailability;
    const int days = MassRentalDayCount(StartDate, EndDate);
    // clear() empties cells and headers but keeps the row and column counts, so both are set anew
    // before the captions are given.
    g.clear();
    g.setRowCount(0);
    g.setColumnCount(kMassRentalFixedColumns + days);
    QStringList captions = {QStringLiteral("Category"), QStringLiteral("Sub Category"), QStringLiteral("Item Code"),
                            QStringLiteral("Item Description"), QStringLiteral("Item Unit")};
    const QString format = core::run().RunFormatSettings.shortDateFormat;
    for (int day = 0; day < days; ++day)
        captions << StartDate.addDays(day).toString(format);
    g.setHorizontalHeaderLabels(captions);
    for (int column = 0; column < 4; ++column)
        g.setColumnWidth(column, column == 3 ? 160 : 100);
    // A day holds a short balance under its date: the caption sets the
    // width, so that a week sits beside the item without scrolling.
    for (int column = kMassRentalFixedColumns; column < g.columnCount(); ++column)
        g.setColumnWidth(column, g.horizontalHeader()->sectionSizeHint(column));

    db::Query q(&core::companyDatabase(), kMassRentalSelect, core::companyReadTransaction());
    q.setParam(QStringLiteral("PASSEDCATEGORY"), Category);
    q.setParam(QStringLiteral("PASSEDSTARTDATE"), QDateTime(StartDate, QTime(0, 0)));
    q.setParam(QStringLiteral("PASSEDENDDATE"), QDateTime(EndDate, QTime(0, 0)));
    q.execute();
    const int code = q.columnIndex(QStringLiteral("ITEMCODE"));
    const int closing = q.columnIndex(QStringLiteral("CLOSINGBALANCE"));
    // The order must match the captions above. The item code has to stay at index 2, where
    // CurrentItemCode reads it back from the grid.
    const int fixed[kMassRentalFixedColumns] = {q.columnIndex(QStringLiteral("ITEMCATEGORY")),
                                                q.columnIndex(QStringLiteral("ITEMSUBCATEGORY")), code,
                                                q.columnIndex(QStringLiteral("ITEMDESCRIPTION")),
                                                q.columnIndex(QStringLiteral("ITEMUNIT"))};
    // The rows come by item, each item's days in date order: a new code
    // starts a row, and each of its days fills the next day column.
    QString current;
    // -1 makes the first record start a row even when its code is blank and so equals the still
    // empty current.
    int row = -1;
    int column = kMassRentalFixedColumns;
    while (q.next()) {
        const QString item = db::variantText(q.value(code));
        if (row < 0 || item != current) {
            current = item;
            row = g.rowCount();
            g.insertRow(row);
            for (int c = 0; c < kMassRentalFixedColumns; ++c)
                g.setItem(row, c, new QTableWidgetItem(db::variantText(q.value(fixed[c]))));
            column = kMassRentalFixedColumns;
        }
        // The column comes from the record's position among its item's records, not from its date:
        // a period of three days fills columns 5, 6 and 7. This holds only while the procedure
        // returns one record for each day of the period. Records beyond the last day column are
        // dropped here instead of being written outside the grid.
        if (column < g.columnCount())
            g.setItem(row, column, new QTableWidgetItem(db::variantText(q.value(closing))));
        ++column;
    }
    // Gives CurrentItemCode a row to answer from as soon as the grid is loaded.
    if (g.rowCount() > 0)
        g.setCurrentCell(0, 0);
}

QString TfrmMassRentalAvailability::CurrentItemCode() const
{
    // currentRow is -1 when no cell is current, and item() gives null for a cell never filled;
    // both end as a blank code.
    const int row = grdMassRentalAvailability->currentRow();
    const QTableWidgetItem *item = row >= 0 ? grdMassRentalAvailability->item(row, 2) : nullptr;
    return item ? item->text() : QString();
}

void ShowMassRentalAvailability(const QString &Category, const QDate &StartDate, const QDate &EndDate)
{
    common::OpenScreen(frmMassRentalAvailability, {}, {}, Category, StartDate, EndDate);
}

void RegisterRentalScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowRentalAvailability"), [](const QVariantList &args) {
        ShowRentalAvailability(args.value(0).toString(), dateOf(args.value(1)), dateOf(args.value(2)));
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowMassRentalAvailability"), [](const QVariantList &args) {
        ShowMassRentalAvailability(args.value(0).toString(), dateOf(args.value(1)), dateOf(args.value(2)));
        return QVariant();
    });
    // Called with a category and dates, the selection starts from them;
    // with nothing, from a blank category and the coming week.
    core::RegisterOpenRoutine(QStringLiteral("ShowMassRentalSelection"), [](const QVariantList &args) {
        QString category = args.value(0).toString();
        QDate start = dateOf(args.value(1));
        QDate end = dateOf(args.value(2));
        // One argument is enough to count as given: a call with just a category keeps it and shows
        // blank dates instead of the coming week. Cancelling answers an empty map, so callers test
        // for emptiness before they read the keys.
        if (!SelectMassRental(category, start, end, !args.isEmpty()))
            return QVariant(QVariantMap());
        return QVariant(QVariantMap{{QStringLiteral("Category"), category},
                                    {QStringLiteral("FromDate"), start},
                                    {QStringLiteral("ToDate"), end}});
    });
}

} // namespace sales
