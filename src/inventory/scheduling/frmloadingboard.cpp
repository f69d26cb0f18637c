/*
 * Shows stored loading figures in a read-only grid with one column per period, coloured as the
 * table says. The constructor declares the query and the columns and builds the row of boxes above
 * them; refresh() then picks the table from the schedule box, reopens the query for the chosen
 * level and period length, and captions the columns with dates. A change in one of the three boxes
 * runs refresh() again, and so does the first showing of the window. The free functions hold the
 * table choice, date and figure rules and the layout of the top row, so they work without a board.
 */
#include "inventory/scheduling/frmloadingboard.h"

#include "common/gridlayouts.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/schemaqueries.h"
#include "core/valuelists.h"
#include "platform/db/dataset.h"
#include "platform/db/decimal.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace inventory {

namespace {

// Becomes null by itself when the board is destroyed, so VuvoVadevirBoard() returns null then and
// not a dangling pointer.
QPointer<TfrmVuvoVadevirBoard> frmVuvoVadevirBoard;

const QString kFirmTable = QStringLiteral("VUVOVADEVIR");
const QString kPlannedTable = QStringLiteral("SCHEDULELOADING");
// Only ever one of the two constant table names goes in front of it.
const QString kBoardCondition =
    QStringLiteral(" where RESOURCELEVEL = :RESOURCELEVEL and TIMESCALE = :TIMESCALE order by SYSUNIQUEID");
constexpr int kPeriodColumnWidth = 80;

// Puts the number in the middle of the name: 7 with "PERCENT" gives PERIOD7PERCENT, 7 with
// "COLOUR" gives PERIOD7COLOUR. The columns are looked up by these names, so they have to match
// the table's fields exactly.
QString periodField(int n, const char *part)
{
    return QStringLiteral("PERIOD%1%2").arg(n).arg(QLatin1String(part));
}

QStringList domainWords(const QString &Domain)
{
    return core::ParseCommaText(core::GetDomainCheckValues(Domain));
}

// Stands in for a box without a choice, for instance when its word list came back empty, so the
// query is not bound to an empty level or time scale.
QString chosen(const QComboBox *box, const char *fallback)
{
    return box->currentText().isEmpty() ? QLatin1String(fallback) : box->currentText();
}

} // namespace

QStringList ScheduleChoices()
{
    return {QStringLiteral("Firm"), QStringLiteral("Planned")};
}

QString LoadingTableOf(const QString &Schedule)
{
    return Schedule.isEmpty() || Schedule == QLatin1String("Firm") ? kFirmTable : kPlannedTable;
}

QString LoadingLastUpdated(const QString &Table)
{
    // The name is joined into the SQL text and cannot be a bound parameter, so it is first reduced
    // to one of the two constants; any name other than the planned table reads the firm one.
    const QString table = Table == kPlannedTable ? kPlannedTable : kFirmTable;
    // On an empty table min() still returns one row, holding null, which the test below catches.
    const QVariant earliest = core::GetSQLResultValue(QStringLiteral("select min(SYSDATECREATED) from ") + table);
    QString text = QStringLiteral("Last Time Updated: ");
    if (!earliest.isNull() && earliest.isValid()) {
        const auto &formats = core::run().RunFormatSettings;
        text += earliest.toDateTime().toString(formats.shortDateFormat + QLatin1Char(' ') + formats.longTimeFormat);
    }
    return text;
}

QDate LoadingPeriodStart(const QString &PeriodLength, int n, const QDate &S)
{
    // With "Weeks", period 3 starts 7 * (3 - 1) = 14 days after S; with "Days" it starts 2 days
    // after. Period 1 starts on S itself in both cases.
    const int step = PeriodLength == QLatin1String("Days") ? 1 : 7;
    return S.addDays(qint64(step) * (n - 1));
}

QString LoadingFigure(const QVariant &Value)
{
    if (!Value.isValid() || Value.isNull())
        return QString();
    // A Decimal is a custom type that QVariant does not turn into text by itself, so its own
    // toString() is called.
    QString text = Value.userType() == qMetaTypeId<db::Decimal>() ? Value.value<db::Decimal>().toString()
                                                                   : Value.toString();
    // Zeros are cut only after a decimal point, or 100 would shrink to 1. So "12.50" becomes
    // "12.5", "8.00" loses its zeros and then the bare point to become "8", and "100" stays.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

QDate LoadingStartDate(const QString &Table)
{
    const QString table = Table == kPlannedTable ? kPlannedTable : kFirmTable;
    // One row is enough to date the whole table; the order by SYSUNIQUEID makes it the same row at
    // each call.
    const QVariant start =
        core::GetSQLResultValue(QStringLiteral("select first 1 SCHEDULESTARTDATE from ") + table
                                + QStringLiteral(" order by SYSUNIQUEID"));
    return start.isNull() ? QDate() : start.toDate();
}

QComboBox *AddLoadingBox(QWidget *Form, QHBoxLayout *Row, const char *Caption, const char *Name,
                         const QStringList &Items)
{
    if (Caption)
        Row->addWidget(new QLabel(QLatin1String(Caption), Form));
    auto *box = new QComboBox(Form);
    box->setObjectName(QLatin1String(Name));
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box->addItems(Items);
    Row->addWidget(box);
    Row->addSpacing(12);
    return box;
}

// The two pointers are passed by reference because the widgets are created here and handed back to
// the caller's members. The stretch between them pushes "Close" to the right edge. The button
// calls QWidget::close, so the form's closeEvent runs as it does for the window's own close
// button.
void AddLoadingRowEnd(QWidget *Form, QHBoxLayout *Row, QLabel *&LastUpdated, QPushButton *&Close)
{
    LastUpdated = new QLabel(Form);
    LastUpdated->setObjectName(QStringLiteral("lblLastUpdated"));
    Row->addWidget(LastUpdated);
    Row->addStretch(1);
    Close = new QPushButton(QStringLiteral("Close"), Form);
    Close->setObjectName(QStringLiteral("btnClose"));
    Row->addWidget(Close);
    QObject::connect(Close, &QPushButton::clicked, Form, &QWidget::close);
}

TfrmVuvoVadevirBoard::TfrmVuvoVadevirBoard(QWidget *parent)
    : TScreenForm(QStringLiteral("frmVuvoVadevirBoard"), QStringLiteral("Resource Loading Board"), parent)
{
    ui::ScreenDeclaration d;
    d.master.selectSql = QStringLiteral("select * from ") + kFirmTable + kBoardCondition;
    d.master.description = QStringLiteral("GoFirst");
    d.listColumns = {{"RESOURCELEVEL", "Level", 90},
                     {"RESOURCECODE", "Code", 110},
                     {"RESOURCEDESCRIPTION", "Description", 180},
                     {"DEPARTMENTCODE", "Department", 110}};
    // These columns get no caption here, as their captions depend on the start date and period
    // length that refresh() reads.
    for (int n = 1; n <= kLoadingPeriods; ++n)
        d.listColumns.append({.field = periodField(n, "PERCENT"), .width = kPeriodColumnWidth, .readOnly = true});
    d.listPageCaption = QStringLiteral("Resource Loading");
    d.masterActions = false;
    d.entryPage = false;
    declare(d, common::companyScreenContext());
    // The same values as the boxes' first choices below, so the declared query has both parameters
    // set before refresh() has run.
    qryMaster_->setParam(QStringLiteral("RESOURCELEVEL"), QStringLiteral("Resource"));
    qryMaster_->setParam(QStringLiteral("TIMESCALE"), QStringLiteral("Days"));

    auto *top = new QHBoxLayout;
    // Position 0 puts the row of boxes above what the base form has already laid out.
    if (auto *column = qobject_cast<QBoxLayout *>(layout()))
        column->insertLayout(0, top);
    cbxSchedule = AddLoadingBox(this, top, "Schedule", "cbxSchedule", ScheduleChoices());
    cbxResourceLevel = AddLoadingBox(this, top, "Resource Level", "cbxResourceLevel");
    cbxPeriodLength = AddLoadingBox(this, top, "Period Length", "cbxPeriodLength");
    AddLoadingRowEnd(this, top, lblLastUpdated, btnClose);
    core::RunHandler([this] {
        cbxResourceLevel->addItems(domainWords(QStringLiteral("RESOURCE_LEVEL")));
        cbxPeriodLength->addItems(domainWords(QStringLiteral("DAYS_WEEKS")));
    });
    // These choices are made before the signals are connected further down, so they do not run
    // refresh(). A box whose list is empty ignores setCurrentText and stays blank; chosen() then
    // supplies the same word.
    cbxSchedule->setCurrentText(QStringLiteral("Firm"));
    cbxResourceLevel->setCurrentText(QStringLiteral("Resource"));
    cbxPeriodLength->setCurrentText(QStringLiteral("Days"));

    for (int n = 1; n <= kLoadingPeriods; ++n) {
        ui::TGridColumn *c = DBView->columnByFieldName(periodField(n, "PERCENT"));
        const QString percent = periodField(n, "PERCENT");
        const QString colour = periodField(n, "COLOUR");
        // The field name is captured by value because the function outlives this loop. A null
        // percentage gives no text at all and not a lone " %"; a stored 87.50 reads "87.5 %".
        c->calculatedValue = [this, percent](int row) -> QVariant {
            const QVariant v = qryMaster_->valueAt(row, percent);
            return v.isNull() ? QVariant() : QVariant(LoadingFigure(v) + QStringLiteral(" %"));
        };
        // Colour 0 (or none) keeps the grid's own background.
        c->cellStyle = [this, colour](int row, ui::TGridColumn::CellStyle &style) {
            const int number = qryMaster_->valueAt(row, colour).toInt();
            if (number != 0)
                style.backgroundColour = ui::storedValueToColour(number);
        };
    }
    // Covers the four descriptive columns too, which were declared without the read-only mark.
    for (ui::TGridColumn *c : DBView->columns())
        c->readOnly = true;
    DBView->setEditTriggers(QAbstractItemView::NoEditTriggers);

    for (QComboBox *b : {cbxSchedule, cbxResourceLevel, cbxPeriodLength})
        connect(b, &QComboBox::currentTextChanged, this, [this] { core::RunHandler([this] { refresh(); }); });
    resize(1200, 700);
}

TfrmVuvoVadevirBoard::~TfrmVuvoVadevirBoard() = default;

void TfrmVuvoVadevirBoard::refresh()
{
    // Selecting "Firm" fires the box's signal, so a nested refresh() runs before this one goes on.
    // It goes no deeper, as the box is no longer empty by then.
    if (cbxSchedule->currentText().isEmpty())
        cbxSchedule->setCurrentText(QStringLiteral("Firm"));
    const QString table = LoadingTableOf(cbxSchedule->currentText());
    lblLastUpdated->setText(LoadingLastUpdated(table));
    const QString level = chosen(cbxResourceLevel, "Resource");
    const QString length = chosen(cbxPeriodLength, "Days");
    // The table name is part of the statement, so a change of schedule needs new SQL and not just
    // new parameters. The query is closed first, and both parameters are set again before it
    // opens.
    qryMaster_->close();
    qryMaster_->setSelectSql(QStringLiteral("select * from ") + table + kBoardCondition);
    qryMaster_->setParam(QStringLiteral("RESOURCELEVEL"), level);
    qryMaster_->setParam(QStringLiteral("TIMESCALE"), length);
    qryMaster_->open();
    // The date comes from the table's first row whatever level and length are chosen, so the
    // captions are dated even when the filter finds no rows. Without a start date they read
    // "Period 1", "Period 2" and so on.
    const QDate start = LoadingStartDate(table);
    const QString format = core::run().RunFormatSettings.shortDateFormat;
    for (int n = 1; n <= kLoadingPeriods; ++n)
        if (ui::TGridColumn *c = DBView->columnByFieldName(periodField(n, "PERCENT")))
            c->setCaption(start.isValid() ? LoadingPeriodStart(length, n, start).toString(format)
                                          : QStringLiteral("Period %1").arg(n));
}

void TfrmVuvoVadevirBoard::showEvent(QShowEvent *event)
{
    TScreenForm::showEvent(event);
    // A window can be shown repeatedly, for instance after being hidden; the size and the first
    // reading belong to the first time only. The flag is set before that work, so a show event
    // arising during it does not start it again.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    core::RunHandler([this] { common::RestoreFormSizeFromRegistry(this, kLoadingBoardStore); });
    // Comes after the stored size is restored, so that it acts on that size.
    common::FitFormToWorkArea(this);
    core::RunHandler([this] { refresh(); });
}

void TfrmVuvoVadevirBoard::closeEvent(QCloseEvent *event)
{
    TScreenForm::closeEvent(event);
    // The base class may refuse the close; the size is stored only when the window really goes.
    if (event->isAccepted())
        core::RunHandler([this] { common::SaveFormSizeToRegistry(this, kLoadingBoardStore); });
}

void ShowVuvoVadevirBoard()
{
    common::OpenScreen(frmVuvoVadevirBoard);
}

TfrmVuvoVadevirBoard *VuvoVadevirBoard()
{
    return frmVuvoVadevirBoard.data();
}

} // namespace inventory
