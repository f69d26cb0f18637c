/*
 * Runs the end of day as a single screen over one POSEODHEADER row and its POSEODLINES rows.
 * ShowPOSEndOfDay builds the form and then has openEndOfDay find or create the number, bind it to
 * both data sets and open them; the constructor only declares the data and lays out the controls.
 * From there, countBalance writes a counted sum into a line and rereads what the database derived
 * from it, while the Z-Report handler sets the header to "Closed". Edits pass through one rule:
 * after a post, a data set that is still editing was not stored, and the step that needed it
 * stops.
 */
#include "pos/frmposendofday.h"

#include "common/datasetops.h"
#include "common/gridlayouts.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "core/outputrights.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "documents/documentservices.h"
#include "documents/possessions.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "pos/frmpospaymentcalculator.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace pos {

namespace {

// Clears itself when the form is destroyed, so it is either the living screen or null. It does not
// own the form.
QPointer<TfrmPOSEndofDay> endOfDayInstance;

// The constructor restores the form size under this name and closeEvent saves it there, so both
// must keep using the same one.
const QString kEndOfDayStore = QStringLiteral("POSEOD");

// What the blind count keeps from the operator: the balances the till is
// expected to hold and the difference to them.
const char *const kExpectedColumns[] = {"POSTILLBALANCE", "POSOFFICEBALANCE", "POSCLOSINGVARIANCE"};

// The editor of the counted balances: its text is never typed, its button
// opens the calculator (F3 presses it too).
const QString kCountButtonItem = QStringLiteral("POSEODCountButton");

// Called once for each counted column, so twice for every form built. The lookup by name lets only
// the first call register the item.
void registerCountButton()
{
    // Static because its address is what gets registered: a local item would be gone when this
    // function returns.
    static ui::ButtonEditorItem item = [] {
        ui::ButtonEditorItem i;
        i.name = kCountButtonItem;
        i.buttons = 1;
        i.readOnly = true;
        i.validateOnEnter = false;
        return i;
    }();
    if (!ui::buttonEditorItem(kCountButtonItem))
        ui::registerButtonEditorItem(&item);
}

QString fieldText(db::DataSet *ds, const char *name)
{
    return ds->fieldByName(QLatin1String(name)).asString();
}

} // namespace

TfrmPOSEndofDay::TfrmPOSEndofDay(QWidget *parent)
    : ui::TScreenForm(QStringLiteral("frmPOSEndofDay"), QStringLiteral("POS End of Day"), parent)
{
    ui::ScreenDeclaration d;
    d.entry.selectSql = QStringLiteral("select * from POSEODHEADER where POSEODNUMBER = :POSEODNUMBER");
    d.entry.updateTable = QStringLiteral("POSEODHEADER");
    d.entry.fetchSize = 0;
    d.entryPage = false;
    declare(d, common::companyScreenContext());
    pcMaster->hide();

    ui::DataSetDecl lines;
    // The stated order matters because countBalance addresses a line by its row number, and
    // without an order by the database may return the rows in any sequence.
    lines.selectSql =
        QStringLiteral("select * from POSEODLINES where POSEODNUMBER = :POSEODNUMBER order by SYSUNIQUEID");
    lines.updateTable = QStringLiteral("POSEODLINES");
    lines.description = QStringLiteral("GoFirst");
    lines.fetchSize = 0;
    qryDetailLines_ = addDataSet(QStringLiteral("qryDetailLines_"), lines);
    followActionDataSet(qryDetailLines_);
    watchPendingChanges(qryDetailLines_);

    // The data sets have to exist by now, as the panels bind to them. They are still closed: the
    // number both queries ask for is only known in openEndOfDay.
    buildPanels();
    useStandardKeys();
    resize(1080, 620);
    common::RestoreFormSizeFromRegistry(this, kEndOfDayStore);
    updateActions();
}

TfrmPOSEndofDay::~TfrmPOSEndofDay() = default;

void TfrmPOSEndofDay::buildPanels()
{
    // The cast is unchecked, so the base form must already have installed a QVBoxLayout as its
    // layout.
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    // Makes one read-only box on a header field, with its label beside it. Each logical column
    // takes two grid columns, so column 4 puts the label in 8 and the box in 9. The label's name
    // is the box's with the first three letters exchanged, edtVariance giving lblVariance, and
    // applyBlindCount finds it by that name. A click can focus the box, but Tab passes it by.
    const auto figure = [this](QGridLayout *grid, int row, int column, const char *name, const char *field,
                               const QString &caption) {
        auto *e = new ui::TDBEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setAccessibleName(caption);
        e->setDataBinding(qryMasterEntry_, QLatin1String(field));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
        auto *label = new QLabel(caption, this);
        label->setObjectName(QStringLiteral("lbl") + QLatin1String(name).mid(3));
        label->setBuddy(e);
        grid->addWidget(label, row, column * 2);
        grid->addWidget(e, row, column * 2 + 1);
        return e;
    };

    auto *gbHeader = new QGroupBox(this);
    gbHeader->setObjectName(QStringLiteral("gbHeader"));
    auto *header = new QGridLayout(gbHeader);
    edtEODNumber = figure(header, 0, 0, "edtEODNumber", "POSEODNUMBER", QStringLiteral("EOD No"));
    edtEODStatus = figure(header, 0, 1, "edtEODStatus", "POSEODSTATUS", QStringLiteral("End of Day Status"));
    edtSiteName = figure(header, 0, 2, "edtSiteName", "COMPANYSITE", QStringLiteral("Site Name"));
    edtStationID = figure(header, 0, 3, "edtStationID", "STATIONID", QStringLiteral("Station ID"));
    edtTimeStarted = figure(header, 0, 4, "edtTimeStarted", "POSEODTIMESTARTED", QStringLiteral("Started"));
    // The moment shows whole; the number and the status need little room.
    edtTimeStarted->setMinimumWidth(edtTimeStarted->fontMetrics().horizontalAdvance(QStringLiteral("00 Mmm 0000 00:00:00"))
                                    + 16);
    for (ui::TDBEdit *e : {edtEODNumber, edtEODStatus})
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("Closed000000")));
    layout->addWidget(gbHeader);

    // Save and Cancel act on the line being edited (its comment).
    auto *lineButtons = new QHBoxLayout;
    btnSave = new QPushButton(QStringLiteral("Save"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancelLine = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancelLine->setObjectName(QStringLiteral("btnCancelLine"));
    // Without a focus policy a click on these buttons does not take the focus away from the cell
    // editor, so the line being typed in stays the one that is saved or cancelled.
    for (QPushButton *b : {btnSave, btnCancelLine}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        lineButtons->addWidget(b);
    }
    lineButtons->addStretch(1);
    // Going through the actions keeps one path for button and shortcut; a disabled action ignores
    // the trigger, and updateActions decides when they are enabled.
    connect(btnSave, &QPushButton::clicked, acSave, &QAction::trigger);
    connect(btnCancelLine, &QPushButton::clicked, acCancel, &QAction::trigger);
    layout->addLayout(lineButtons);

    cxGridLines = new ui::TGrid(QStringLiteral("cxGridLines"), this);
    DBViewLines = cxGridLines->addTableView(QStringLiteral("DBViewLines"));
    DBViewLines->columnSorting = false;
    DBViewLines->columnFiltering = false;
    DBViewLines->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                 | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    const struct {
        const char *field, *caption;
        int width;
    } columns[] = {{"POSPAYMENTMETHOD", "Payment Method", 150}, {"POSOPENINGBALANCE", "Opening Float", 120},
                   {"POSTILLBALANCE", "Till Balance", 110},     {"POSOFFICEBALANCE", "Office Balance", 110},
                   {"POSCLOSINGBALANCE", "Closing Balance", 120}, {"POSCLOSINGVARIANCE", "Variance", 100},
                   {"POSEODLINECOMMENT", "Comments", 260}};
    // Three kinds of column come out of this loop. The opening and closing balances change through
    // their button, the comment is typed freely and takes the spare width, and the rest, such as
    // POSTILLBALANCE, fall into the read-only branch.
    for (const auto &c : columns) {
        ui::TGridColumn *column = DBViewLines->addColumn(QLatin1String(c.field), QLatin1String(c.caption), c.width);
        const QString field = column->fieldName();
        if (field == QLatin1String("POSOPENINGBALANCE") || field == QLatin1String("POSCLOSINGBALANCE")) {
            // Counted, never typed: the cell's button opens the calculator.
            // Money still, so that it shows by its mask.
            registerCountButton();
            column->properties.kind = ui::EditorKind::Currency;
            column->properties.repositoryName = kCountButtonItem;
        } else if (field != QLatin1String("POSEODLINECOMMENT")) {
            column->readOnly = true;
        }
        if (field == QLatin1String("POSEODLINECOMMENT"))
            column->takesSpareWidth = true;
    }
    DBViewLines->setDataSet(qryDetailLines_);
    connect(DBViewLines->editorDelegate(), &ui::TGridEditorDelegate::lookupRequested, this,
            [this](const QModelIndex &index, int) {
                ui::TGridColumn *column = DBViewLines->column(index.column());
                if (!column)
                    return;
                const bool closing = column->fieldName() == QLatin1String("POSCLOSINGBALANCE");
                // After the button's own click: the calculator is a window
                // of its own, not a part of the cell's editor.
                const int row = index.row();
                // Only the plain row number and the flag are carried over, since the model index
                // may no longer be valid when the timer fires. With the form as context, the call
                // is dropped if the form is destroyed first. countBalance checks the row again.
                QTimer::singleShot(0, this, [this, row, closing] {
                    core::RunHandler([this, row, closing] { countBalance(row, closing); });
                });
            });
    layout->addWidget(cxGridLines, 1);

    auto *gbTotals = new QGroupBox(this);
    gbTotals->setObjectName(QStringLiteral("gbTotals"));
    auto *totals = new QGridLayout(gbTotals);
    edtOpeningBalance = figure(totals, 0, 0, "edtOpeningBalance", "POSEODOPENINGBALANCE", QStringLiteral("Opening Float"));
    edtTillBalance = figure(totals, 0, 1, "edtTillBalance", "POSEODTILLBALANCE", QStringLiteral("Till Balance"));
    edtOfficeBalance = figure(totals, 0, 2, "edtOfficeBalance", "POSEODOFFICEBALANCE", QStringLiteral("Office Balance"));
    edtClosingBalance = figure(totals, 0, 3, "edtClosingBalance", "POSEODCLOSINGBALANCE", QStringLiteral("Closing Balance"));
    edtVariance = figure(totals, 0, 4, "edtVariance", "POSEODVARIANCE", QStringLiteral("Under/Over/InBalance"));
    edtTotalPayments = figure(totals, 1, 0, "edtTotalPayments", "POSTOTALPAYMENTVALUE",
                              QStringLiteral("Total Value of Payments"));
    edtTotalSales = figure(totals, 1, 1, "edtTotalSales", "POSTOTALSALESVALUE", QStringLiteral("Total Value of Sales"));
    edtAverageSale = figure(totals, 1, 2, "edtAverageSale", "POSAVGSALESVALUE", QStringLiteral("Average Sale Value"));
    edtNumberOfSales = figure(totals, 1, 3, "edtNumberOfSales", "POSNUMBEROFSALES", QStringLiteral("Number of Sales"));
    edtNumberOfNoSales = figure(totals, 1, 4, "edtNumberOfNoSales", "POSNUMBEROFNOSALES",
                                QStringLiteral("Number of No Sales"));
    layout->addWidget(gbTotals);

    auto *buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    btnXReport = button("btnXReport", QStringLiteral("X-Report"));
    btnZReport = button("btnZReport", QStringLiteral("Z-Report"));
    btnRemove = button("btnRemove", QStringLiteral("Remove End of Day"));
    buttons->addStretch(1);
    btnOK = button("btnOK", QStringLiteral("OK"));
    btnCancel = button("btnCancel", QStringLiteral("Cancel"));
    layout->addLayout(buttons);
    connect(btnXReport, &QPushButton::clicked, this, [this] { core::RunHandler([this] { acXReportExecute(); }); });
    connect(btnZReport, &QPushButton::clicked, this, [this] { core::RunHandler([this] { acZReportExecute(); }); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { core::RunHandler([this] { acRemoveExecute(); }); });
    // Both buttons merely close the screen. Each count is posted as soon as it is made, so Cancel
    // does not take earlier counts back.
    connect(btnOK, &QPushButton::clicked, this, &QWidget::close);
    connect(btnCancel, &QPushButton::clicked, this, &QWidget::close);
}

bool TfrmPOSEndofDay::openEndOfDay()
{
    // The hidden state also serves as the right itself: the two report handlers test isHidden
    // before they run. isHidden tells an explicitly hidden button from one whose window is just
    // not shown yet, which isVisible would not.
    btnXReport->setVisible(core::UserHasOutputRight(QStringLiteral("POS X-Report")));
    btnZReport->setVisible(core::UserHasOutputRight(QStringLiteral("POS Z-Report")));

    Site = documents::GetUserPOSSiteName();
    bool exists = false;
    QString computer;
    documents::FindPosStation(exists, computer, Site, Station);
    // Answers the lowest open number of this site and station, or 0 when there is none. With 12
    // and 15 both open it gives 12, so the older number is dealt with first.
    const auto openNumber = [this] {
        return db::selectValue(core::companyDatabase(),
                               QStringLiteral("select first 1 POSEODNUMBER from POSEODHEADER where COMPANYSITE = "
                                              ":COMPANYSITE and STATIONID = :STATIONID and POSEODSTATUS = 'Open' "
                                              "order by POSEODNUMBER"),
                               {{QStringLiteral("COMPANYSITE"), Site}, {QStringLiteral("STATIONID"), Station}},
                               core::companyReadTransaction())
            .toInt();
    };
    int number = openNumber();
    if (number == 0) {
        const int created = documents::CreatePosEndOfDay(Site, Station);
        number = openNumber();
        // A station the procedure stores otherwise than it was given (none
        // at all) is found by the number it answered.
        if (number == 0)
            number = created;
    }
    if (number == 0)
        return false;
    // The same number goes to the header and the lines, each before its open, so the lines shown
    // belong to the header shown. An empty header ends the opening before the lines are read.
    qryMasterEntry_->setParam(QStringLiteral("POSEODNUMBER"), number);
    qryMasterEntry_->open();
    if (qryMasterEntry_->isEmpty())
        return false;
    qryDetailLines_->setParam(QStringLiteral("POSEODNUMBER"), number);
    qryDetailLines_->open();

    // Exactly 1 turns the blind count on. Any other value, or one that does not convert to a
    // number, shows the expected balances. It must be read before applyBlindCount, which only acts
    // on the flag.
    BlindCount = db::selectValue(core::companyDatabase(),
                                 QStringLiteral("select POSBLINDEOD from USERMASTER where USERNAME = :USERNAME"),
                                 {{QStringLiteral("USERNAME"), core::run().CurrentUserName}},
                                 core::companyReadTransaction())
                     .toInt()
        == 1;
    applyBlindCount();

    // The counted balances show with the currency symbol in front.
    const QString mask = PosCurrencyMask();
    for (const char *field : {"POSOPENINGBALANCE", "POSCLOSINGBALANCE"})
        if (ui::TGridColumn *c = DBViewLines->columnByFieldName(QLatin1String(field)))
            c->properties.displayMask = mask;
    // The masks were written straight into the column properties of a view already in place, so
    // the view has to be told of the change.
    DBViewLines->columnsChanged();
    updateActions();
    return true;
}

// Hides the expected figures in both places they appear, the grid columns and the total boxes with
// their labels. Each setting follows the flag in both directions, so calling it again with
// BlindCount false brings everything back.
void TfrmPOSEndofDay::applyBlindCount()
{
    for (const char *field : kExpectedColumns)
        if (ui::TGridColumn *c = DBViewLines->columnByFieldName(QLatin1String(field))) {
            c->setVisible(!BlindCount);
            // Nor can the operator show them again from the grid's header.
            c->hiddenInCustomization = BlindCount;
        }
    for (ui::TDBEdit *e : {edtTillBalance, edtOfficeBalance, edtVariance}) {
        e->setVisible(!BlindCount);
        if (QWidget *label = findChild<QLabel *>(QStringLiteral("lbl") + e->objectName().mid(3)))
            label->setVisible(!BlindCount);
    }
}

// Zero stands for "no end of day" throughout this code; it is the answer while the header is
// closed or empty. The Z-Report and the removal stop on it.
int TfrmPOSEndofDay::endOfDayNumber() const
{
    return qryMasterEntry_->isActive() && !qryMasterEntry_->isEmpty()
        ? qryMasterEntry_->fieldByName(QStringLiteral("POSEODNUMBER")).asInt()
        : 0;
}

void TfrmPOSEndofDay::updateActions()
{
    // This may be called while the form is still being built, before the actions, the data set or
    // the buttons exist. btnSave stands for both line buttons, which are created together.
    if (!MasterActions || !qryDetailLines_)
        return;
    // Lines are made and removed by the database only.
    acAdd->setEnabled(false);
    acDelete->setEnabled(false);
    const bool editing = qryDetailLines_->isEditing();
    acSave->setEnabled(editing);
    acCancel->setEnabled(editing);
    if (btnSave) {
        btnSave->setEnabled(editing);
        btnCancelLine->setEnabled(editing);
    }
}

// True means that no line edit is pending, also when there was none to begin with. The editors may
// object first; after that the post's success is read from the data set, which remains in edit if
// the line was not stored.
bool TfrmPOSEndofDay::saveLine()
{
    if (!qryDetailLines_->isEditing())
        return true;
    if (!editorsAllowSave(qryDetailLines_))
        return false;
    common::PostDataSetWithRetry(*qryDetailLines_);
    return !qryDetailLines_->isEditing();
}

void TfrmPOSEndofDay::countBalance(int Row, bool Closing)
{
    // Rows count from zero: with four lines, 0 to 3 pass while -1 and 4 are turned away. The check
    // is needed here because the call arrives late, through a timer.
    if (!qryDetailLines_->isActive() || Row < 0 || Row >= qryDetailLines_->recordCount())
        return;
    // Moving to another line first stores the one being edited, and a refusal leaves the cursor
    // where it was. On the same line a pending comment stays in edit and is posted together with
    // the count.
    if (qryDetailLines_->recNo() != Row) {
        if (!saveLine())
            return;
        qryDetailLines_->moveTo(Row);
    }
    const QString method = fieldText(qryDetailLines_, "POSPAYMENTMETHOD");
    // The calculator returns its sum through this variable. It runs before the line is put into
    // edit, so leaving it without OK changes nothing in the line.
    db::Money total(0);
    if (!ShowPOSPaymentCalculator(total, endOfDayNumber(), method,
                                  Closing ? QStringLiteral("Closing") : QStringLiteral("Opening"), this))
        return;
    common::EnsureDataSetEditing(*qryDetailLines_);
    qryDetailLines_->fieldByName(Closing ? QStringLiteral("POSCLOSINGBALANCE") : QStringLiteral("POSOPENINGBALANCE"))
        .setValue(QVariant::fromValue(total));
    common::PostDataSetWithRetry(*qryDetailLines_);
    // A line that was not stored is not reread, so the count stays in it as a pending change. The
    // header is likewise reread only when it has no edit of its own to lose.
    if (qryDetailLines_->isEditing())
        return;
    // The database worked the line's balances and the header's sums out
    // again from the count.
    qryDetailLines_->refreshRecord();
    if (!qryMasterEntry_->isEditing())
        qryMasterEntry_->refreshRecord();
}

void TfrmPOSEndofDay::runEndOfDayReport(const QString &OutputName)
{
    core::OutputRunArgs args = core::OutputByName(OutputName, 0);
    args.DeviceIndex = 0; // "Prompt": the user chooses
    args.PrinterName = QStringLiteral("Default");
    // The quotation marks are part of the value: end of day 57 is passed as "SCREENPARAM;57",
    // quotes included.
    args.ConditionValues = QStringLiteral("\"SCREENPARAM;%1\"").arg(endOfDayNumber());
    core::outputHost().RunOutputByName(args);
}

void TfrmPOSEndofDay::acXReportExecute()
{
    // The report receives just the end of day number, so a line still in edit has to be stored
    // first to be counted in it. The status is not touched, which is why this report can be
    // repeated.
    if (btnXReport->isHidden() || !saveLine())
        return;
    runEndOfDayReport(QStringLiteral("POS X-Report"));
}

void TfrmPOSEndofDay::acZReportExecute()
{
    if (btnZReport->isHidden() || endOfDayNumber() == 0)
        return;
    if (core::ShowMessageDialog(QStringLiteral("Are you sure you wish to process the End of Day"),
                                ui::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        return;
    // The line is stored before the status changes: if it is refused, the day is still open and
    // can be corrected. Once the header is posted as "Closed", openEndOfDay no longer finds this
    // number and the next opening creates a new one.
    if (!saveLine())
        return;
    common::EnsureDataSetEditing(*qryMasterEntry_);
    // The database stamps the time of the close.
    qryMasterEntry_->fieldByName(QStringLiteral("POSEODSTATUS")).setValue(QStringLiteral("Closed"));
    common::PostDataSetWithRetry(*qryMasterEntry_);
    if (qryMasterEntry_->isEditing())
        return;
    // The day is closed whatever becomes of its report.
    try {
        // A failing report is shown to the user and goes no further, so the close below still
        // happens.
        runEndOfDayReport(QStringLiteral("POS Z-Report"));
    } catch (const std::exception &e) {
        core::ReportHandlerError(e);
    }
    close();
}

void TfrmPOSEndofDay::acRemoveExecute()
{
    const int number = endOfDayNumber();
    if (number == 0)
        return;
    // A day's counts go only on the user's word.
    if (core::ShowMessageDialog(QStringLiteral("Are you sure you wish to remove this End of Day?"),
                                ui::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        return;
    // If the removal throws, the lines below are not reached: pending edits are kept and the
    // screen remains open on the same end of day.
    documents::RemovePosEndOfDay(number);
    // Its rows are gone: nothing of them is left to save.
    for (db::SqlDataSet *ds : {qryDetailLines_, qryMasterEntry_})
        if (ds->isEditing())
            ds->cancel();
    close();
}

void TfrmPOSEndofDay::closeEvent(QCloseEvent *event)
{
    // The base class decides first whether the screen may close. A refused close leaves it open,
    // and its size is then not stored.
    ui::TScreenForm::closeEvent(event);
    if (event->isAccepted())
        common::SaveFormSizeToRegistry(this, kEndOfDayStore);
}

TfrmPOSEndofDay *frmPOSEndofDay()
{
    return endOfDayInstance.data();
}

void ShowPOSEndOfDay()
{
    if (common::BringFormToFront(endOfDayInstance.data()))
        return;
    auto *form = new TfrmPOSEndofDay;
    // Set before the opening, so a further request arriving meanwhile finds this form and does not
    // build a second one.
    endOfDayInstance = form;
    common::PrepareScreen(form, -1, QString());
    // Stays false when openEndOfDay answers false and also when it is cut short by an error. The
    // form has not been shown by then and is deleted directly, which empties endOfDayInstance and
    // lets the next request start afresh.
    bool opened = false;
    core::RunHandler([&] { opened = form->openEndOfDay(); });
    if (!opened) {
        delete form;
        return;
    }
    common::PlaceNewScreen(form);
    form->show();
}

void RegisterPOSEndOfDay()
{
    // The routine ignores its arguments and answers an empty value, since the station and site are
    // worked out by openEndOfDay. It can be opened by this name only after the registration has
    // run.
    core::RegisterOpenRoutine(QStringLiteral("ShowPOSEndOfDay"), [](const QVariantList &) {
        ShowPOSEndOfDay();
        return QVariant();
    });
}

} // namespace pos
