/*
 * Shows the invoiced sales of one site in a read-only modal dialog and sends a chosen invoice to
 * the output host again. The constructor only builds the controls; openList must follow it,
 * because it finds the site and station, loads the station's settings and sets the site parameter
 * that the list query depends on. Searching narrows that same query, and re-printing takes the
 * current row together with the settings loaded earlier. An event filter settles what Enter,
 * Escape and Ctrl+C do, and done() keeps the window's size.
 */
#include "pos/frmposhistory.h"

#include "common/gridlayouts.h"
#include "common/listgrid.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "pos/posprinting.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace pos {

namespace {

QPointer<TfrmPOSHistory> historyInstance;

// Used both to restore and to save the window size; the two calls must keep the same name or the
// size is lost between openings.
const QString kHistoryStore = QStringLiteral("POSHistory");

// Only invoiced sales of the site; the site is a parameter.
const QString kHistorySql = QStringLiteral(
    "select SYSUNIQUEID, INVOICENUMBER, SALEDATE, SALETIME, COMPANYSITE, STATIONID, SALENUMBER, BILLINGCUSTOMER, "
    "SALETOTALAMOUNT, OPERATORNAME from POSHEADER\n"
    "where COMPANYSITE = :COMPANYSITE and INVOICENUMBER is not null and trim(INVOICENUMBER) <> ''\n"
    "order by SALEDATE, SALETIME, STATIONID");

} // namespace

TfrmPOSHistory::TfrmPOSHistory(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPOSHistory"));
    setWindowTitle(QStringLiteral("POS History"));
    setModal(true);
    resize(900, 520);
    auto *layout = new QVBoxLayout(this);

    auto *searchRow = new QHBoxLayout;
    auto *lblSearch = new QLabel(QStringLiteral("Search"), this);
    lblSearch->setObjectName(QStringLiteral("lblSearch"));
    GridSearch = new QLineEdit(this);
    GridSearch->setObjectName(QStringLiteral("GridSearch"));
    lblSearch->setBuddy(GridSearch);
    QAction *clear = GridSearch->addAction(style()->standardIcon(QStyle::SP_LineEditClearButton), QLineEdit::TrailingPosition);
    clear->setObjectName(QStringLiteral("GridSearchClear"));
    QAction *search = GridSearch->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                            QLineEdit::TrailingPosition);
    search->setObjectName(QStringLiteral("GridSearchSearch"));
    // Emptying the box alone would leave the old result in the grid, so the search is run again
    // with the empty text.
    connect(clear, &QAction::triggered, this, [this] {
        GridSearch->clear();
        core::RunHandler([this] { searchList(); });
    });
    connect(search, &QAction::triggered, this, [this] { core::RunHandler([this] { searchList(); }); });
    GridSearch->installEventFilter(this);
    searchRow->addWidget(lblSearch);
    searchRow->addWidget(GridSearch, 1);
    layout->addLayout(searchRow);

    qryMaster_ = new db::SqlDataSet(&core::companyDatabase(), this);
    qryMaster_->setObjectName(QStringLiteral("qryMaster_"));
    // The dialog only reads, so it uses the company's read transaction and opens none of its own.
    qryMaster_->setTransaction(core::companyReadTransaction());
    qryMaster_->setSelectSql(kHistorySql);

    ListGrid = new ui::TGrid(QStringLiteral("ListGrid"), this);
    DBView = ListGrid->addTableView(QStringLiteral("DBView"));
    // Keeps the rows in the order of the statement: date, time, then station.
    DBView->columnSorting = false;
    DBView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBView->setDataSet(qryMaster_);
    // The first entry spells out std::tuple so that the type of the list can be deduced.
    // SYSUNIQUEID is selected but gets no column.
    for (auto [field, caption, width] :
         {std::tuple{"SALEDATE", "Date", 85}, {"SALETIME", "Time", 75}, {"COMPANYSITE", "Site Name", 120},
          {"STATIONID", "Station ID", 70}, {"SALENUMBER", "Sale Number", 90}, {"INVOICENUMBER", "Invoice Number", 100},
          {"BILLINGCUSTOMER", "Customer", 160}, {"SALETOTALAMOUNT", "Sales Total Amount", 110},
          {"OPERATORNAME", "Operator", 120}})
        DBView->addColumn(QLatin1String(field), QLatin1String(caption), width)->readOnly = true;
    DBView->installEventFilter(this);
    layout->addWidget(ListGrid, 1);

    auto *buttons = new QHBoxLayout;
    btnRePrint = new QPushButton(QStringLiteral("Re-Print Invoice"), this);
    btnRePrint->setObjectName(QStringLiteral("btnRePrint"));
    // Buttons in a QDialog are auto-default, so this one would take over Enter once focused.
    // Switched off, Enter cannot start a print by accident.
    btnRePrint->setAutoDefault(false);
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    buttons->addWidget(btnRePrint);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    connect(btnRePrint, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnRePrintClick(); }); });
    // Rejecting runs through done(), so this way out saves the window size too.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    // Comes after resize(), so that a stored size replaces the 900 by 520 default.
    common::RestoreFormSizeFromRegistry(this, kHistoryStore);
}

// The order counts: the site goes into the station search, and site and station together select
// the settings. The settings stay in the object for btnRePrintClick.
void TfrmPOSHistory::openList()
{
    Site = documents::GetUserPOSSiteName();
    bool exists = false;
    QString computer;
    documents::FindPosStation(exists, computer, Site, Station);
    StationSettings = documents::LoadPosStationSettings(Station, Site);
    // Closed before the parameter changes, so that rows of an earlier site cannot remain in the
    // grid.
    qryMaster_->close();
    qryMaster_->setParam(QStringLiteral("COMPANYSITE"), Site);
    common::SetListGrid(DBView, false);
    // Puts the focus on the rows, so the arrow keys work at once and "Close" stays the default
    // button.
    DBView->widget()->setFocus();
}

// The connector is "and" because kHistorySql already has a WHERE for the search condition to join.
void TfrmPOSHistory::searchList()
{
    common::SearchListGrid(ListGrid, qryMaster_, GridSearch->text(), DBView, QStringLiteral("and"), false);
}

void TfrmPOSHistory::btnRePrintClick()
{
    // With the list closed or empty there is no current row to read an invoice number from.
    if (!qryMaster_->isActive() || qryMaster_->isEmpty())
        return;
    const QString invoice = qryMaster_->fieldByName(QStringLiteral("INVOICENUMBER")).asString().trimmed();
    if (invoice.isEmpty())
        return;
    const QString customer = qryMaster_->fieldByName(QStringLiteral("BILLINGCUSTOMER")).asString();
    // StationSettings is used twice: InvoiceForm names the output to run, and the whole set goes
    // along as its arguments.
    core::outputHost().RunOutputByName(POSOutputArgs(StationSettings.InvoiceForm, invoice, customer, StationSettings));
}

bool TfrmPOSHistory::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == GridSearch) {
        // Enter in the box searches; "Close" is the default button only
        // while the box does not have the focus.
        if (event->type() == QEvent::FocusIn)
            btnClose->setDefault(false);
        else if (event->type() == QEvent::FocusOut)
            btnClose->setDefault(true);
        else if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                core::RunHandler([this] { searchList(); });
                // Returning true ends the key here. Passed on, Enter would travel from the box to
                // the dialog and could be handled a second time.
                return true;
            }
            // In this box Ctrl+C clears the search instead of copying; the key is swallowed so
            // that the line edit does not copy as well.
            if (key->key() == Qt::Key_C && key->modifiers() == Qt::ControlModifier) {
                GridSearch->clear();
                core::RunHandler([this] { searchList(); });
                return true;
            }
        }
    } else if (watched == DBView && event->type() == QEvent::KeyPress
               && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // The grid gets Escape before the dialog does, so closing is done here directly.
        reject();
        return true;
    }
    // Focus changes end up here too: the default button is switched above, and the box still
    // handles the event itself.
    return QDialog::eventFilter(watched, event);
}

// Accepting, rejecting and closing the window all pass through here. The size is taken before the
// base class hides the dialog.
void TfrmPOSHistory::done(int Result)
{
    common::SaveFormSizeToRegistry(this, kHistoryStore);
    QDialog::done(Result);
}

TfrmPOSHistory *frmPOSHistory()
{
    return historyInstance.data();
}

void ShowPOSHistory()
{
    common::RunModalScreen(
        historyInstance,
        [] {
            // openList runs inside the factory, so the site, station and list are ready before the
            // dialog is shown.
            auto *form = new TfrmPOSHistory;
            form->openList();
            return form;
        },
        nullptr);
}

void RegisterPOSHistory()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowPOSHistory"), [](const QVariantList &) {
        ShowPOSHistory();
        return QVariant();
    });
}

} // namespace pos
