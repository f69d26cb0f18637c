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

const char *const kRentalStore = "RentalAvailability";

// clang-format off
const QString kRentalAvailabilitySelect = QStringLiteral("select * from RETURN_RENTALAVAILABILITY (:PASSEDITEMCODE,:PASSEDSTARTDATE,:PASSEDENDDATE)");
// clang-format on

QPointer<TfrmRentalAvailability> frmRentalAvailability;

} // namespace

QStringList RentalAvailabilityCaptions()
{
    return {QStringLiteral("Opening Balance"), QStringLiteral("(-) Out Qty"), QStringLiteral("(+) In Qty"),
            QStringLiteral("Closing Balance")};
}

namespace rentalscreens {

void AddAvailabilityButtons(ui::TScreenForm *Form, QPushButton *&Availability, QPushButton *&Close,
                            ui::TActionList *&Actions, ui::TAction *&OwnAction,
                            const std::function<QString()> &CurrentItem)
{
    Actions = new ui::TActionList(Form, QStringLiteral("ScreenActions"));
    OwnAction = Actions->add(QStringLiteral("acInventoryAvailability"), QStringLiteral("Inventory"),
                             QStringLiteral("Inventory Availability"));
    OwnAction->setHandler([CurrentItem] {
        core::RunHandler([&CurrentItem] {
            core::CallOpenRoutine(QStringLiteral("ShowInventoryAvailability"), {CurrentItem(), QString()});
        });
    });
    auto *bar = new QHBoxLayout;
    Availability = new QPushButton(QStringLiteral("Inventory Availability"), Form);
    Availability->setObjectName(QStringLiteral("btnInventoryAvailability"));
    Close = new QPushButton(QStringLiteral("Close"), Form);
    Close->setObjectName(QStringLiteral("btnClose"));
    bar->addWidget(Availability);
    bar->addStretch(1);
    bar->addWidget(Close);
    static_cast<QBoxLayout *>(Form->layout())->addLayout(bar);
    // The button is the application's command, never the screen's own:
    // it opens the availability screen with no item.
    QObject::connect(Availability, &QPushButton::clicked, Form, [] {
        core::RunHandler([] {
            core::ExecuteMainActionDirect(QStringLiteral("Inventory"), QStringLiteral("Inventory Availability"));
        });
    });
    QObject::connect(Close, &QPushButton::clicked, Form, &QWidget::close);
}

} // namespace rentalscreens

TfrmRentalAvailability::TfrmRentalAvailability(const QString &Item, const QDate &Start, const QDate &End,
                                               QWidget *parent)
    : ui::TScreenForm(QStringLiteral("frmRentalAvailability"), QStringLiteral("Rental Availability"), parent),
      ItemCode(Item), StartDate(Start), EndDate(End)
{
    if (!ItemCode.trimmed().isEmpty())
        setWindowTitle(QStringLiteral("Rental Availability (") + ItemCode + QLatin1Char(')'));
    resize(760, 220);
    auto *layout = new QVBoxLayout(this);
    grdRentalAvailability = new QTableWidget(0, 1, this);
    grdRentalAvailability->setObjectName(QStringLiteral("grdRentalAvailability"));
    grdRentalAvailability->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRentalAvailability->verticalHeader()->hide();
    grdRentalAvailability->setHorizontalHeaderLabels({QString()});
    layout->addWidget(grdRentalAvailability, 1);
    rentalscreens::AddAvailabilityButtons(this, btnInventoryAvailability, btnClose, ScreenActions,
                                          acInventoryAvailability, [this] { return ItemCode; });
    common::RestoreFormSizeFromRegistry(this, QLatin1String(kRentalStore));
}

void TfrmRentalAvailability::showEvent(QShowEvent *event)
{
    ui::TScreenForm::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    core::RunHandler([this] { LoadAvailability(); });
}

void TfrmRentalAvailability::LoadAvailability()
{
    QTableWidget &g = *grdRentalAvailability;
    const QStringList captions = RentalAvailabilityCaptions();
    g.clear();
    g.setColumnCount(1);
    g.setRowCount(int(captions.size()));
    g.setHorizontalHeaderItem(0, new QTableWidgetItem(QString()));
    for (int row = 0; row < captions.size(); ++row)
        g.setItem(row, 0, new QTableWidgetItem(captions.at(row)));

    db::Query q(&core::companyDatabase(), kRentalAvailabilitySelect, core::companyReadTransaction());
    q.setParam(QStringLiteral("PASSEDITEMCODE"), ItemCode);
    q.setParam(QStringLiteral("PASSEDSTARTDATE"), QDateTime(StartDate, QTime(0, 0)));
    q.setParam(QStringLiteral("PASSEDENDDATE"), QDateTime(EndDate, QTime(0, 0)));
    q.execute();
    const char *const fields[] = {"OPENINGBALANCE", "OUTQTY", "INQTY", "CLOSINGBALANCE"};
    while (q.next()) {
        const int column = g.columnCount();
        g.setColumnCount(column + 1);
        g.setHorizontalHeaderItem(column, new QTableWidgetItem(db::variantText(q.value(QStringLiteral("RENTALDATE")))));
        for (int row = 0; row < 4; ++row)
            g.setItem(row, column, new QTableWidgetItem(db::variantText(q.value(QLatin1String(fields[row])))));
    }
    g.resizeColumnToContents(0);
}

void TfrmRentalAvailability::closeEvent(QCloseEvent *event)
{
    common::SaveFormSizeToRegistry(this, QLatin1String(kRentalStore));
    ui::TScreenForm::closeEvent(event);
}

void ShowRentalAvailability(const QString &ItemCode, const QDate &StartDate, const QDate &EndDate)
{
    common::OpenScreen(frmRentalAvailability, {}, {}, ItemCode, StartDate, EndDate);
}

} // namespace sales
