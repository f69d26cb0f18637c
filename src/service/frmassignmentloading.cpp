/*
 * Shows stored loading figures in a read-only grid with one column for each of thirty periods.
 * ShowAssignmentLoading runs the stored procedure first and then shows the form, whose first
 * showEvent restores the window size and calls loadGrid. loadGrid binds the texts of the two boxes
 * to the query, reopens it and captions the period columns with dates. A change in either box goes
 * through loadGrid again but does not rerun the procedure, so it only picks other rows of the same
 * result.
 */
#include "service/frmassignmentloading.h"

#include "common/gridlayouts.h"
#include "common/screenprep.h"
#include "core/dbroutines.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/runstate.h"
#include "core/schemaqueries.h"
#include "core/valuelists.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>

namespace service {

namespace {

// Becomes null by itself when the form is deleted, so ShowAssignmentLoading never tests a dangling
// pointer.
QPointer<TfrmAssignmentLoading> frmAssignmentLoading;

// Kept where the earlier planning board kept its window, outside the
// product's own key.
const QString kLoadingStore = QStringLiteral("\\Software\\VuvovadevirBoard");
// Drives the column declarations, the colour hooks and the captions alike. The rows must therefore
// carry a VALUES and a COLOUR field for each number from 1 to 30.
constexpr int kPeriods = 30;
// clang-format off
const QString kLoadingSelect = QStringLiteral("select * from ASSIGNMENTLOADING where RESOURCELEVEL=:RESOURCELEVEL and TIMESCALE=:TIMESCALE order by SYSUNIQUEID");
// clang-format on
constexpr int kMinimumColumnWidth = 120;

// Periods count from 1: k = 3 with "VALUES" gives PERIOD3VALUES, and with "COLOUR" the matching
// PERIOD3COLOUR.
QString periodField(int k, const char *part)
{
    return QStringLiteral("PERIOD%1%2").arg(k).arg(QLatin1String(part));
}

QStringList domainWords(const QString &Domain)
{
    return core::ParseCommaText(core::GetDomainCheckValues(Domain));
}

} // namespace

QColor LoadingCellColour(const QVariant &Stored)
{
    if (Stored.isNull() || Stored.toString().trimmed().isEmpty())
        return QColor();
    bool ok = false;
    const qlonglong n = Stored.toString().trimmed().toLongLong(&ok);
    // Only the low three bytes are used, so 255 gives pure red, 65280 green and 16711680 blue. A
    // negative number wraps to its 32-bit pattern: -1 becomes white.
    const quint32 bgr = ok ? quint32(n) : 0;
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QDate LoadingPeriodDate(const QString &PeriodLength, int k, const QDate &Today)
{
    // The comparison is exact, letter case included. For k = 3, "Days" gives today + 2 and any
    // other text today + 14; column 30 of a weekly view lies 203 days ahead.
    const int step = PeriodLength == QLatin1String("Days") ? 1 : 7;
    return Today.addDays(qint64(step) * (k - 1));
}

TfrmAssignmentLoading::TfrmAssignmentLoading(QWidget *parent)
    : TScreenForm(QStringLiteral("frmAssignmentLoading"), QStringLiteral("Assignment Loading"), parent)
{
    ui::ScreenDeclaration d;
    d.master.selectSql = kLoadingSelect;
    d.master.description = QStringLiteral("GoFirst");
    d.listColumns = {{"RESOURCETYPE", "Type", 90},
                     {"RESOURCENAME", "Name", 150},
                     {"RESOURCEDESCRIPTION", "Description", 180},
                     {"DEPARTMENTCODE", "Department", 120}};
    for (int k = 1; k <= kPeriods; ++k)
        d.listColumns.append({.field = periodField(k, "VALUES"), .width = kMinimumColumnWidth, .readOnly = true});
    d.listPageCaption = QStringLiteral("Assignment Loading");
    d.masterActions = false;
    d.entryPage = false;
    declare(d, common::companyScreenContext());
    // These are second names for the base form's own dataset, grid and view, not separate objects,
    // and are taken once declare has run.
    qryLoading_ = qryMaster_;
    cxGrid1 = ListGrid;
    DBLoadingView = DBView;
    // Starting values for both parameters of the select; loadGrid replaces them with the boxes'
    // texts before it opens the query.
    qryLoading_->setParam(QStringLiteral("RESOURCELEVEL"), QStringLiteral("Resource"));
    qryLoading_->setParam(QStringLiteral("TIMESCALE"), QStringLiteral("Days"));

    auto *top = new QHBoxLayout;
    if (auto *column = qobject_cast<QBoxLayout *>(layout()))
        column->insertLayout(0, top);
    auto *levelLabel = new QLabel(QStringLiteral("Resource Level"), this);
    cbxResourceLevel = new QComboBox(this);
    cbxResourceLevel->setObjectName(QStringLiteral("cbxResourceLevel"));
    auto *lengthLabel = new QLabel(QStringLiteral("Period Length"), this);
    cbxPeriodLength = new QComboBox(this);
    cbxPeriodLength->setObjectName(QStringLiteral("cbxPeriodLength"));
    lblSPRun = new QLabel(this);
    lblSPRun->setObjectName(QStringLiteral("lblSPRun"));
    top->addWidget(levelLabel);
    top->addWidget(cbxResourceLevel);
    top->addSpacing(12);
    top->addWidget(lengthLabel);
    top->addWidget(cbxPeriodLength);
    top->addStretch(1);
    top->addWidget(lblSPRun);
    core::RunHandler([this] {
        cbxResourceLevel->addItems(domainWords(QStringLiteral("RESOURCE_LEVEL")));
        cbxPeriodLength->addItems(domainWords(QStringLiteral("DAYS_WEEKS")));
    });
    // On a box that is not editable this only selects an entry that exists. If the domain gave no
    // words the text stays empty, and loadGrid falls back to the same two defaults.
    cbxResourceLevel->setCurrentText(QStringLiteral("Resource"));
    cbxPeriodLength->setCurrentText(QStringLiteral("Days"));

    for (int k = 1; k <= kPeriods; ++k) {
        ui::TGridColumn *c = DBLoadingView->columnByFieldName(periodField(k, "VALUES"));
        const QString colour = periodField(k, "COLOUR");
        // Asked for each cell as it is drawn, so the colour comes from the row's current data. The
        // field name is captured by value because the loop's variable is gone by then.
        c->cellStyle = [this, colour](int row, ui::TGridColumn::CellStyle &style) {
            style.backgroundColour = LoadingCellColour(qryLoading_->valueAt(row, colour));
        };
    }
    // Covers the four descriptive columns as well, which were declared without the read-only mark.
    for (ui::TGridColumn *c : DBLoadingView->columns())
        c->readOnly = true;
    DBLoadingView->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // Connected only after the boxes are filled and preselected; otherwise adding the items would
    // already load the grid from within the constructor.
    for (QComboBox *box : {cbxResourceLevel, cbxPeriodLength})
        connect(box, &QComboBox::currentTextChanged, this, [this] { core::RunHandler([this] { loadGrid(); }); });
    resize(1200, 700);
}

TfrmAssignmentLoading::~TfrmAssignmentLoading() = default;

void TfrmAssignmentLoading::loadGrid()
{
    // Hides the wait message on each way out of the method, also when opening the query throws. It
    // is declared before the message is shown so that no path misses it.
    struct WaitClosed {
        ~WaitClosed() { core::HideProgress(); }
    } waitClosed;
    core::ShowWaitMessage(QStringLiteral("Loading"));
    const QString level = cbxResourceLevel->currentText().isEmpty() ? QStringLiteral("Resource")
                                                                    : cbxResourceLevel->currentText();
    const QString length = cbxPeriodLength->currentText().isEmpty() ? QStringLiteral("Days")
                                                                     : cbxPeriodLength->currentText();
    // The query is closed first so that opening it again runs the select with the new level and
    // length.
    qryLoading_->close();
    qryLoading_->setParam(QStringLiteral("RESOURCELEVEL"), level);
    qryLoading_->setParam(QStringLiteral("TIMESCALE"), length);
    qryLoading_->open();
    const QDate today = QDate::currentDate();
    const QString format = core::run().RunFormatSettings.shortDateFormat;
    // The captions depend on the chosen length, so they are set again on each load: the second
    // column reads tomorrow for "Days" and a week from today for "Weeks".
    for (int k = 1; k <= kPeriods; ++k)
        if (ui::TGridColumn *c = DBLoadingView->columnByFieldName(periodField(k, "VALUES")))
            c->setCaption(LoadingPeriodDate(length, k, today).toString(format));
    for (ui::TGridColumn *c : DBLoadingView->columns())
        c->setMinWidth(kMinimumColumnWidth);
    // Comes after the captions and minimum widths are set, so that the fit works with the new date
    // texts and the lower limit of 120.
    DBLoadingView->bestFitColumns();
}

void TfrmAssignmentLoading::showEvent(QShowEvent *event)
{
    TScreenForm::showEvent(event);
    if (m_shownOnce)
        return;
    // Set before the work below, so a later show of the same form neither resets its size nor
    // loads the grid again.
    m_shownOnce = true;
    // The stored size is restored after this, so it has the last word over the fitted one.
    common::FitFormToWorkArea(this);
    core::RunHandler([this] { common::RestoreFormSizeFromRegistry(this, kLoadingStore); });
    core::RunHandler([this] { loadGrid(); });
}

void TfrmAssignmentLoading::closeEvent(QCloseEvent *event)
{
    TScreenForm::closeEvent(event);
    // The base class may refuse the close; the size is stored only when the window really goes.
    if (event->isAccepted())
        core::RunHandler([this] { common::SaveFormSizeToRegistry(this, kLoadingStore); });
}

void ShowAssignmentLoading()
{
    if (common::BringFormToFront(frmAssignmentLoading.data()))
        return;
    frmAssignmentLoading = new TfrmAssignmentLoading;
    common::PrepareScreen(frmAssignmentLoading.data());
    // A failure leaves the new form hidden; the next call closes it and starts again.
    core::ExecuteStoredProcedure(QStringLiteral("GENERATE_ASSIGNMENTLOADING"));
    // This is the local clock at the moment the procedure returned, not a time read from the
    // database. Reloading through the boxes leaves it unchanged.
    frmAssignmentLoading->lblSPRun->setText(
        QStringLiteral("Last Run: ")
        + QDateTime::currentDateTime().toString(core::run().RunFormatSettings.shortDateFormat + QLatin1Char(' ')
                                                + core::run().RunFormatSettings.longTimeFormat));
    // Showing the form triggers the first loadGrid, so the procedure has to be finished by now or
    // the grid would read rows from before this run.
    frmAssignmentLoading->show();
}

} // namespace service
