/*
 * Shows the bookings of resources, orders, projects or zones as bars on a scheduler and lets the
 * user change the horizon, filters, highlights and display mode. ShowAssignmentBoard() picks a
 * profile and builds the single board; the constructor creates datasets, widgets and scheduler
 * bindings in that order, and ShowBoard() loads the saved layout. Two bar datasets share the
 * scheduler, one for Resource mode and one for the other modes, and m_mode decides which of them
 * is read. Most commands end in RefreshMaster(), which rebuilds the bar query from the state of
 * the buttons and reloads it. Saved view settings come back later through AddInfoTimer, and
 * closing the board writes them again.
 */
#include "service/board/frmassignmentboard.h"

#include "common/gridlayouts.h"
#include "common/listconfiguration.h"
#include "common/rowreads.h"
#include "common/screenprep.h"
#include "common/workweek.h"
#include "core/dbroutines.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/runstate.h"
#include "core/scripthost.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/scheduler.h"
#include "service/assignmentroutines.h"
#include "service/board/boarddialogs.h"
#include "service/board/boardsettings.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QSet>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <algorithm>

namespace service {

namespace {

// The one open board, or null. closeEvent() clears it by hand because the widget can outlive its
// closing, and a board opened next must not find the old one here.
QPointer<TfrmAssignmentBoard> frmAssignmentBoard;

const QString kFormName = QStringLiteral("frmAssignmentBoard");
const QString kCaption = QStringLiteral("Assignment Board");
// Key column of both bar tables. It identifies a bar in the scheduler, travels with it as a custom
// value and is used by GetHeaderValueForScript() to find the row again.
const QString kKey = QStringLiteral("SYSUNIQUEID");
const QString kAutoRefreshUndefined = QStringLiteral("The Auto Refresh Minutes has not been defined in the profile");

// The board's tool bars side by side in their rows; a row the window is
// too narrow for goes on below instead of hiding buttons behind a bar's
// overflow arrow, as it did on a laptop's screen.
class TBarRows : public QLayout {
public:
    explicit TBarRows(QWidget *Parent) : QLayout(Parent)
    {
        // place() counts neither margins nor spacing, so both must stay zero for the computed
        // height to match the drawn rows.
        setContentsMargins(0, 0, 0, 0);
        setSpacing(0);
    }
    ~TBarRows() override
    {
        // A layout owns its items but QLayout does not delete them. The loop ends because takeAt()
        // returns null once the list is empty; the tool bars themselves belong to their parent
        // widget.
        while (QLayoutItem *item = takeAt(0))
            delete item;
    }
    // The bars added next begin a row of their own.
    void startRow() { m_rowStarts.insert(int(m_items.size())); }

    void addItem(QLayoutItem *Item) override { m_items << Item; }
    int count() const override { return int(m_items.size()); }
    // QList::value() gives null for an index outside the list, which is how Qt's layout code
    // learns that it has passed the last item.
    QLayoutItem *itemAt(int Index) const override { return m_items.value(Index); }
    QLayoutItem *takeAt(int Index) override
    {
        return Index >= 0 && Index < m_items.size() ? m_items.takeAt(Index) : nullptr;
    }
    // The rows claim no spare space, so extra height in the window is left to the splitter below.
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    // A dry run of place(): the rectangle has no height because only the width decides where rows
    // break, and no bar is moved.
    int heightForWidth(int Width) const override { return place(QRect(0, 0, Width, 0), false); }
    // The narrowest usable width is that of the widest single visible bar, since the others can
    // wrap below it. Minimum widths of 80 and 120 give 120, and the height is then the one needed
    // when wrapped at 120.
    QSize minimumSize() const override
    {
        int widest = 0;
        for (QLayoutItem *item : m_items)
            if (!item->isEmpty())
                widest = std::max(widest, item->minimumSize().width());
        return {widest, heightForWidth(widest)};
    }
    // As wide as the bars of the longest row stand.
    QSize sizeHint() const override
    {
        int widest = 0;
        int row = 0;
        // Adds up the preferred widths row by row and keeps the largest sum. With bars of 200 and
        // 100, a row start and then a bar of 250, the hint is 300 wide.
        for (int i = 0; i < m_items.size(); ++i) {
            if (m_rowStarts.contains(i))
                row = 0;
            if (!m_items.at(i)->isEmpty())
                row += m_items.at(i)->sizeHint().width();
            widest = std::max(widest, row);
        }
        return {widest, heightForWidth(widest)};
    }
    void setGeometry(const QRect &Rect) override
    {
        // The base class must record the rectangle first, as geometry() reports what is stored
        // there.
        QLayout::setGeometry(Rect);
        place(Rect, true);
    }

private:
    // Lays the bars out in Rect (when Apply); the height they take.
    int place(const QRect &Rect, bool Apply) const
    {
        // Walks the bars from left to right, with x and y as the corner of the next one. For a
        // width of 500 and bars of 200, 200 and 150, all 30 high, the third would end at 550, so
        // it moves to y = 30 and the result is 60.
        int x = Rect.x();
        int y = Rect.y();
        int rowHeight = 0;
        for (int i = 0; i < m_items.size(); ++i) {
            QLayoutItem *item = m_items.at(i);
            // A row start at index 0 is ignored, since the first bar is already at the beginning
            // of a row.
            const bool newRow = m_rowStarts.contains(i) && i > 0;
            // A hidden bar takes no room, but when it is the one marked as row start the break
            // must still happen here. Otherwise the visible bars after it would continue on the
            // row above.
            if (item->isEmpty()) {
                if (newRow && x > Rect.x()) {
                    x = Rect.x();
                    y += rowHeight;
                    rowHeight = 0;
                }
                continue;
            }
            const QSize size = item->sizeHint();
            // A bar wider than the whole rectangle is cut to its width, so it fills one row
            // instead of reaching past the edge.
            const int width = std::min(size.width(), Rect.width());
            // The test on x keeps a bar that is already first in its row from breaking again,
            // which would leave an empty row above it.
            if (x > Rect.x() && (newRow || x + width > Rect.x() + Rect.width())) {
                x = Rect.x();
                y += rowHeight;
                rowHeight = 0;
            }
            if (Apply)
                item->setGeometry(QRect(x, y, width, size.height()));
            x += width;
            rowHeight = std::max(rowHeight, size.height());
        }
        // The last row has not been added to y yet, hence rowHeight. Subtracting the top makes the
        // result a height that does not depend on where the rectangle lies.
        return y + rowHeight - Rect.y();
    }

    QList<QLayoutItem *> m_items;
    // Indexes into m_items at which a row must begin, as counted when startRow() was called. Bars
    // therefore have to be added in their final order.
    QSet<int> m_rowStarts;
};

// The colour columns a highlight may colour the bars by: the only names
// that reach the bars' select list.
const QStringList kColourColumns = {
    QStringLiteral("HIGHLIGHTCOLOUR"), QStringLiteral("TRACKINGCOLOUR"), QStringLiteral("STATUSCOLOUR"),
    QStringLiteral("OVERDUECOLOUR"),   QStringLiteral("OUTOFSEQCOLOUR"), QStringLiteral("DOUBLEBOOKEDCOLOUR"),
    QStringLiteral("SHORTAGECOLOUR")};

// Colours in the stored order of the data (red in the low byte): the info
// background (a pale yellow) for rows that are not ordinary resources.
constexpr int kInfoColour = 0xE1FFFF;
// Background of ordinary resources, those whose RESOURCEID is zero or higher.
constexpr int kWhite = 0xFFFFFF;
// A new bar without a colour of its own.
constexpr int kNewBarColour = 0xE49E84;

// The bars' window compares dates, not times: a bar finishing at midnight
// of the first day is still in it.
const QString kWindowCondition = QStringLiteral("cast(%1.RESOURCEFINISHTIME as date) >= :DAYSBACK and "
                                                "cast(%1.RESOURCESTARTTIME as date) <= :DAYSFORWARD");

// Table names double as aliases in the generated SQL: the bar queries qualify their columns with
// them, and they are also the update tables.
const QString kResourceModeFrom = QStringLiteral("ASSIGNMENTRESOURCES");
// Read in Order, Project and Zone mode alike; conditions on PROJECTID and ZONEID separate the last
// two.
const QString kOrderModeFrom = QStringLiteral("ASSIGNMENTREFERENCES");

// Actual times are hidden by default; rows written before the flag was
// kept count as not actual.
const QString kHideActuals = QStringLiteral("coalesce(ACTUALFLAG, 0) = 0");

// The column list shared by the resource queries. Each caller must give its procedure the alias P.
// Since the column names are the same in every display mode, the scheduler's resource binding made
// in bindScheduler() stays valid when the SQL is exchanged.
QString resourceSelectFields()
{
    return QStringLiteral("P.RESOURCETYPE, P.RESOURCENAME, P.DEPARTMENTCODE, P.CALENDARORDER, P.IMAGEID, "
                          "P.RESOURCEID, iif(P.RESOURCEID < 0, %1, %2) as rescolor, 1 as resimgindex, "
                          "cast('' as varchar(1)) as resname")
        .arg(kInfoColour)
        .arg(kWhite);
}

// The display modes: the combo's text, the resources' procedure (the
// other modes take the profile and Days Back) and the bars' resource key.
struct DisplayModeSpec {
    // Compared with the text of cmbDisplayMode, so an entry renamed here has to be renamed in
    // buildWindow() too.
    const char *text;
    TBoardDisplayMode mode;
    // Spliced into the resource query by displayModeChanged() for the modes other than Resource;
    // RunResourceCommand() writes its own procedure names.
    const char *procedure;
    // The bar column that is matched with RESOURCEID to put a bar in its row. setBarFields()
    // passes it on, so it must exist in the table the mode reads.
    const char *keyField;
};
const DisplayModeSpec kDisplayModes[] = {
    {"Resource", TBoardDisplayMode::Resource, "RETURN_ASSIGNMENTRESOURCES", "CALENDARRESOURCEID"},
    {"Order", TBoardDisplayMode::Order, "RETURN_ASSIGNMENTORDERS", "CALENDARRESOURCEID"},
    {"Project", TBoardDisplayMode::Project, "RETURN_ASSIGNMENTPROJECTS", "PROJECTID"},
    {"Zone", TBoardDisplayMode::Zone, "RETURN_ASSIGNMENTZONES", "ZONEID"},
};

const DisplayModeSpec &displayModeSpec(TBoardDisplayMode Mode)
{
    for (const DisplayModeSpec &spec : kDisplayModes)
        if (spec.mode == Mode)
            return spec;
    // A mode without an entry is treated as Resource, so callers can use the reference without a
    // check.
    return kDisplayModes[0];
}

// Draws one disc per assignment icon, coloured by words in the icon's name and marked with its
// first letter. The list must keep the order of the icon numbers and skip none, because the
// scheduler looks pictures up by the number AssignmentIconIndex() returns.
QList<QPixmap> eventPictures()
{
    QList<QPixmap> pictures;
    for (int i = 0; i < AssignmentIconCount(); ++i) {
        const QString text = AssignmentIconName(i);
        // Blue is the colour for names that match nothing below. The tests run in order and the
        // first hit wins, so a name holding both "Warning" and "Finished" is drawn in the warning
        // colour.
        QColor colour(0x4A, 0x7E, 0xC0);
        if (text.contains(QLatin1String("Warning"), Qt::CaseInsensitive))
            colour = QColor(0xE0, 0xA0, 0x20);
        else if (text.contains(QLatin1String("Error"), Qt::CaseInsensitive))
            colour = QColor(0xC0, 0x30, 0x30);
        else if (text.contains(QLatin1String("Finished"), Qt::CaseInsensitive))
            colour = QColor(0x40, 0x90, 0x40);
        else if (text.contains(QLatin1String("Actual"), Qt::CaseInsensitive) ||
                 text.contains(QLatin1String("InP"), Qt::CaseInsensitive))
            colour = QColor(0x70, 0x50, 0xA0);
        else if (text == QLatin1String("BlockedTime"))
            colour = QColor(0x80, 0x80, 0x80);
        QPixmap picture(24, 24);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(colour);
        p.setPen(colour.darker(140));
        p.drawEllipse(QRectF(2, 2, 20, 20));
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, text.left(1));
        pictures << picture;
    }
    return pictures;
}

QSpinBox *newSpin(QWidget *Parent, const char *Name, int Minimum, int Maximum)
{
    auto *spin = new QSpinBox(Parent);
    spin->setObjectName(QLatin1String(Name));
    spin->setRange(Minimum, Maximum);
    return spin;
}

QComboBox *newCombo(QWidget *Parent, const char *Name, const QStringList &Items)
{
    auto *combo = new QComboBox(Parent);
    combo->setObjectName(QLatin1String(Name));
    combo->addItems(Items);
    return combo;
}

// A labelled editor as an entry of a menu.
void addMenuEditor(QMenu *Menu, const QString &Label, QWidget *Editor)
{
    auto *holder = new QWidget(Menu);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(6, 2, 6, 2);
    row->addWidget(new QLabel(Label, holder));
    row->addWidget(Editor);
    // A plain menu action cannot hold an editor; QWidgetAction can, and it takes ownership of the
    // holder with its label and editor.
    auto *entry = new QWidgetAction(Menu);
    entry->setDefaultWidget(holder);
    Menu->addAction(entry);
}

// The menu's own action is the bar's entry: hiding or disabling it there
// hides or disables the button.
QToolButton *menuButton(QToolBar *Bar, const char *Name, QMenu *Menu)
{
    Bar->addAction(Menu->menuAction());
    // The bar creates the button itself when the action is added, so it can only be fetched after
    // addAction().
    auto *button = qobject_cast<QToolButton *>(Bar->widgetForAction(Menu->menuAction()));
    button->setObjectName(QLatin1String(Name));
    // The button has no command of its own, so a click opens the menu at once.
    button->setPopupMode(QToolButton::InstantPopup);
    return button;
}

// The grid's units as the settings number them.
int majorPosition(ui::SchedulerUnit Unit)
{
    switch (Unit) {
    case ui::SchedulerUnit::Week:
        return 1;
    case ui::SchedulerUnit::Month:
        return 2;
    case ui::SchedulerUnit::Quarter:
        return 3;
    case ui::SchedulerUnit::Year:
        return 4;
    default:
        return 0;
    }
}

// Follows the entries of cmbMinorUnit, which has neither Week nor Year. Week is therefore stored
// as Month (2) and Year as Quarter (3); units not listed count as Hour (0).
int minorPosition(ui::SchedulerUnit Unit)
{
    switch (Unit) {
    case ui::SchedulerUnit::Day:
        return 1;
    case ui::SchedulerUnit::Week:
    case ui::SchedulerUnit::Month:
        return 2;
    case ui::SchedulerUnit::Quarter:
    case ui::SchedulerUnit::Year:
        return 3;
    default:
        return 0;
    }
}

// Only a stored 1 is true. A null reads as 0 and so turns the option off.
bool flagOf(const common::FirstRow &Row, const char *Column)
{
    return Row.value(QLatin1String(Column)).toInt() == 1;
}

} // namespace

// Looks the profile up without regard to case. When there is no such row the result keeps the name
// as given, with Found left unset and the other fields at their defaults, so callers always get a
// usable object.
TBoardProfile ReadBoardProfile(const QString &ProfileName)
{
    TBoardProfile profile;
    profile.ProfileName = ProfileName;
    const common::FirstRow row =
        common::ReadFirstRow(QStringLiteral("select * from ASSIGNMENTPROFILE where upper(PROFILENAME) = :PROFILENAME"),
                             {{QStringLiteral("PROFILENAME"), ProfileName.toUpper()}});
    if (!row.Found)
        return profile;
    profile.Found = true;
    // The procedures compare the name as stored.
    profile.ProfileName = row.value(QStringLiteral("PROFILENAME")).toString();
    profile.JobsIncluded = flagOf(row, "JOBSINCLUDED");
    profile.AssembliesIncluded = flagOf(row, "ASSEMBLIESINCLUDED");
    profile.DeliveriesIncluded = flagOf(row, "DELIVERIESINCLUDED");
    profile.SalesIncluded = flagOf(row, "SALESINCLUDED");
    profile.TicketsIncluded = flagOf(row, "TICKETSINCLUDED");
    profile.DaysBack = row.value(QStringLiteral("DAYSBACK")).toInt();
    profile.DaysForward = row.value(QStringLiteral("DAYSFORWARD")).toInt();
    const char *const presets[3] = {"DAY", "WEEK", "MONTH"};
    // The column names are put together from the preset's name: for i = 1 the columns are
    // ASSIGNMENTWEEKSCALE, ASSIGNMENTWEEKSTEP, ASSIGNMENTWEEKWIDTH and ASSIGNMENTWEEKCAPTION.
    for (int i = 0; i < 3; ++i) {
        const QString base = QStringLiteral("ASSIGNMENT") + QLatin1String(presets[i]);
        profile.Presets[i].Scale = row.value(base + QStringLiteral("SCALE")).toString();
        profile.Presets[i].Step = row.value(base + QStringLiteral("STEP")).toInt();
        profile.Presets[i].Width = row.value(base + QStringLiteral("WIDTH")).toInt();
        profile.Presets[i].Caption = row.value(base + QStringLiteral("CAPTION")).toString();
    }
    profile.DefaultScale = row.value(QStringLiteral("DEFAULTSCALE")).toString().trimmed();
    const QVariant minutes = row.value(QStringLiteral("AUTOREFRESHMINUTES"));
    // Null becomes -1 to keep it apart from a stored 0. ApplyProfile() leaves the auto refresh
    // button alone for -1, but presses it for 0 without starting the timer.
    profile.AutoRefreshMinutes = minutes.isNull() ? -1 : minutes.toInt();
    profile.HideBookingsPanel = flagOf(row, "HIDEBOOKINGSPANEL");
    profile.RunWarningsOnStart = flagOf(row, "RUNWARNINGSONSTART");
    profile.BoardReadOnly = flagOf(row, "BOARDREADONLY");
    profile.CurrentDayWhenRefreshed = flagOf(row, "CURRENTDAYWHENREFRESHED");
    profile.OutOfSequenceWarning = flagOf(row, "OUTOFSEQUENCEWARNING");
    profile.DoubleBookedWarning = flagOf(row, "DOUBLEBOOKEDWARNING");
    profile.OverdueWarning = flagOf(row, "OVERDUEWARNING");
    profile.ShortageWarning = flagOf(row, "SHORTAGEWARNING");
    return profile;
}

// ---- creation

TfrmAssignmentBoard::TfrmAssignmentBoard(const QString &ProfileName, QWidget *parent)
    : ui::TScreenForm(kFormName, kCaption, parent)
{
    ui::ScreenDeclaration declaration;
    declaration.masterActions = false;
    declare(declaration, common::companyScreenContext());
    // The board fills the form with its own bars and splitter, so the standard page control is put
    // out of sight.
    pcMaster->hide();
    resize(1280, 720);
    // Only the name is known at this point; ApplyProfile() replaces the whole record with the
    // stored profile.
    FProfile.ProfileName = ProfileName;

    const auto timer = [this](const char *Name, int Interval, bool Once) {
        auto *t = new QTimer(this);
        t->setObjectName(QLatin1String(Name));
        t->setInterval(Interval);
        t->setSingleShot(Once);
        return t;
    };
    // Starting a running single-shot timer begins its 300 ms again, so a burst of requests ends in
    // one reload after the last of them.
    DelayRefresh = timer("DelayRefresh", 300, true);
    DelayRefreshWarnings = timer("DelayRefreshWarnings", 300, true);
    DelayRefreshShortages = timer("DelayRefreshShortages", 300, true);
    DelayRefreshOrders = timer("DelayRefreshOrders", 300, true);
    DelayRefreshTransitions = timer("DelayRefreshTransitions", 300, true);
    BringToFrontTimer = timer("BringToFrontTimer", 300, true);
    AddInfoTimer = timer("AddInfoTimer", 50, true);
    AutoRefresh = timer("AutoRefresh", 60000, false);
    // The five delay timers do the same thing: reload the bars and leave the resources as they
    // are. They are separate objects so that different causes can be delayed independently.
    for (QTimer *t : {DelayRefresh, DelayRefreshWarnings, DelayRefreshShortages, DelayRefreshOrders,
                      DelayRefreshTransitions})
        connect(t, &QTimer::timeout, this, [this] { core::RunHandler([this] { RefreshMaster(false); }); });
    connect(AutoRefresh, &QTimer::timeout, this, [this] { core::RunHandler([this] { RefreshMaster(false); }); });
    connect(BringToFrontTimer, &QTimer::timeout, this, [this] {
        activateWindow();
        raise();
    });
    connect(AddInfoTimer, &QTimer::timeout, this, [this] {
        // The settings wait until the show has finished.
        if (FShowing) {
            // Events may be handled while ShowBoard() is still working. The single-shot timer then
            // tries again every 50 ms, so the settings are not applied to a half-loaded board.
            AddInfoTimer->start();
            return;
        }
        core::RunHandler([this] { RestoreViewSettings(); });
    });

    // The order is fixed. bindScheduler() needs the datasets and the scheduler widget made by the
    // two calls before it, and the datasets' open handlers read spin boxes and buttons that exist
    // only after buildWindow(), so no dataset may be opened earlier.
    buildDataSets();
    buildWindow();
    bindScheduler();
    SetupFilterControls();
    SetupViewControls();
    SetupUnassignedPanel();
    SetupBarMenus();

    // Ended when the board has been shown.
    Scheduler->beginUpdate();
    // The profile comes before the first load because it sets the days back and forward that the
    // queries and the scheduler's range are computed from.
    ApplyProfile();
    RefreshMaster(true);
    BuildReportsMenu();
}

TfrmAssignmentBoard::~TfrmAssignmentBoard()
{
    // The comparison matters when this board is destroyed after a newer one was opened: the
    // pointer then belongs to the newer board and must stay.
    if (frmAssignmentBoard == this)
        frmAssignmentBoard = nullptr;
}

db::Database &TfrmAssignmentBoard::Db() const
{
    return *dataContext().database;
}

void TfrmAssignmentBoard::buildDataSets()
{
    // Builds one bar dataset; both tables go through it so that they carry the same computed
    // columns, conditions and handlers. Code that works on CurrentMaster() relies on that
    // likeness.
    const auto bars = [this](const char *Name, const QString &Table) {
        ui::DataSetDecl decl;
        // evState, evtype, evopt and evcol are computed in the select for the scheduler's benefit.
        // RefreshMaster() later replaces this column list to change evcol, and has to repeat the
        // same aliases.
        decl.selectSql = QStringLiteral("select %1.*, 3 as evState, 0 as evtype, 0 as evopt, %1.HIGHLIGHTCOLOUR as "
                                        "evcol from %1 where %2")
                             .arg(Table, kWindowCondition.arg(Table));
        decl.updateTable = Table;
        // These columns do not exist in the table, so they have to be kept out of the statements
        // that write a bar back.
        decl.readOnlyFields = {QStringLiteral("EVSTATE"), QStringLiteral("EVTYPE"), QStringLiteral("EVOPT"),
                               QStringLiteral("EVCOL")};
        decl.fetchSize = 0;
        decl.description = QStringLiteral("GoFirst");
        db::SqlDataSet *set = addDataSet(QLatin1String(Name), decl);
        // The last argument is the starting state: actuals hidden, and no demand for a project or
        // zone. RefreshMaster() sets all three again from the button and the mode before each
        // load.
        set->addCondition(QStringLiteral("HideActuals"), kHideActuals, true);
        set->addCondition(QStringLiteral("ProjectID"), QStringLiteral("PROJECTID is not null"), false);
        set->addCondition(QStringLiteral("ZoneID"), QStringLiteral("ZONEID is not null"), false);
        // The horizon is turned into dates at the moment of opening, so a board left open past
        // midnight moves along with the day. Both ends count: 3 days back and 14 forward cover 18
        // calendar days. DAYSBACK is a date here, whereas the resource procedures take it as a
        // number of days.
        set->beforeOpen = [this](db::DataSet &d) {
            auto &s = static_cast<db::SqlDataSet &>(d);
            const QDate today = QDate::currentDate();
            s.setParam(QStringLiteral("DAYSBACK"), today.addDays(-mnuDaysBack->value()));
            s.setParam(QStringLiteral("DAYSFORWARD"), today.addDays(mnuDaysForward->value()));
        };
        // The flag is shared by both bar datasets and is up only between the start and the end of
        // a close.
        set->beforeClose = [this](db::DataSet &) { FClosingDataSet = true; };
        set->afterClose = [this](db::DataSet &) { FClosingDataSet = false; };
        // A bar without its assignment is not written.
        set->beforePost = [](db::DataSet &d) {
            // Leaving the handler by an exception stops the post before the row is written.
            if (d.fieldByName(QStringLiteral("ASSIGNMENTID")).isNull())
                throw db::Abort();
            // Only new rows get the default colour; an existing bar whose colour is null is saved
            // as it is.
            if (d.state() == db::DataSetState::Insert && d.fieldByName(QStringLiteral("HIGHLIGHTCOLOUR")).isNull())
                d.fieldByName(QStringLiteral("HIGHLIGHTCOLOUR")).setValue(kNewBarColour);
        };
        return set;
    };
    qryMasterResourceMode_ = bars("qryMasterResourceMode_", kResourceModeFrom);
    qryMasterOrderMode_ = bars("qryMasterOrderMode_", kOrderModeFrom);
    // This is part of the fixed where clause, not a named condition, so no filter button can bring
    // these types back. The coalesce keeps rows without a type, because a null compared by "not
    // in" would drop them.
    qryMasterOrderMode_->whereClause +=
        QStringLiteral(" and coalesce(ASSIGNMENTTYPE, '') not in ('Activity', 'Ticket Action')");

    ui::DataSetDecl resources;
    resources.selectSql = QStringLiteral("select %1 from RETURN_ASSIGNMENTRESOURCES(:PROFILENAME, :INCLUDEACTUALS) P")
                              .arg(resourceSelectFields());
    // RESOURCEID is the value the bars' resource key is matched with; the rows come from a
    // procedure and get no generated keys.
    resources.keyFields = {QStringLiteral("RESOURCEID")};
    resources.keyGenerator.clear();
    resources.fetchSize = 0;
    resources.description = QStringLiteral("GoFirst");
    qryEmployeeMaster_ = addDataSet(QStringLiteral("qryEmployeeMaster_"), resources);
    // The same dataset runs several statements in turn: plain resources, resources by allocation,
    // and the procedures of the other modes. Values are offered for each possible parameter, and
    // only those the current statement names are set. The EN1 to EN4 values are not handled here
    // but by RunResourceCommand().
    qryEmployeeMaster_->beforeOpen = [this](db::DataSet &d) {
        auto &s = static_cast<db::SqlDataSet &>(d);
        const QStringList names = s.paramNames();
        const auto set = [&](const char *Name, const QVariant &Value) {
            if (names.contains(QLatin1String(Name), Qt::CaseInsensitive))
                s.setParam(QLatin1String(Name), Value);
        };
        set("PROFILENAME", GetProfileName());
        set("DAYSBACK", mnuDaysBack->value());
        set("INCLUDEACTUALS", mnuShowActuals->isChecked() ? 1 : 0);
        set("FROMDATE", FAllocFrom);
        set("TODATE", FAllocTo);
        set("NOTASSIGNEDWORK", FAllocFilter == TAllocFilter::Without ? 1 : 0);
    };
}

void TfrmAssignmentBoard::buildWindow()
{
    // Requires that the form's own layout is a vertical box, since the bars are inserted at its
    // top and the splitter is added at its end.
    auto *outer = static_cast<QVBoxLayout *>(layout());

    const auto bar = [this](const char *Name, const QString &Title) {
        auto *b = new QToolBar(Title, this);
        b->setObjectName(QLatin1String(Name));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return b;
    };
    const auto menu = [this](const char *Name, const QString &Title) {
        auto *m = new QMenu(Title, this);
        m->setObjectName(QLatin1String(Name));
        return m;
    };
    // The object name given here is also the key under which RestoreViewSettings() looks up the
    // saved state, so renaming a button loses what users have saved for it.
    const auto toggle = [this](const char *Name, const QString &Text) {
        auto *a = new QAction(Text, this);
        a->setObjectName(QLatin1String(Name));
        a->setCheckable(true);
        return a;
    };

    barView = bar("barView", QStringLiteral("View"));
    barStandard = bar("barStandard", QStringLiteral("Standard"));
    barRelated = bar("barRelated", QStringLiteral("Related"));
    barFilters = bar("barFilters", QStringLiteral("Filtering"));
    barHighlights = bar("barHighlights", QStringLiteral("Highlight By"));
    barHorizon = bar("barHorizon", QStringLiteral("Horizon"));
    barGenerate = bar("barGenerate", QStringLiteral("Generate"));
    barScaleButtons = bar("barScaleButtons", QStringLiteral("ScaleButtons"));

    // "View": the resources, the view and the display mode.
    mnuResources = menu("mnuResources", QStringLiteral("Resources"));
    mnuEmployee = toggle("mnuEmployee", QStringLiteral("Employee"));
    mnuAsset = toggle("mnuAsset", QStringLiteral("Asset"));
    mnuResources->addActions({mnuEmployee, mnuAsset});
    btnResources = menuButton(barView, "btnResources", mnuResources);

    mnuView = menu("mnuView", QStringLiteral("View"));
    // The position of each entry is what majorPosition() returns for that unit, so entries cannot
    // be reordered on their own; the same holds for cmbMinorUnit and minorPosition().
    cmbMajorUnit = newCombo(this, "cmbMajorUnit",
                            {QStringLiteral("Day"), QStringLiteral("Week"), QStringLiteral("Month"),
                             QStringLiteral("Quarter"), QStringLiteral("Year")});
    cmbMinorUnit = newCombo(this, "cmbMinorUnit",
                            {QStringLiteral("Hour"), QStringLiteral("Day"), QStringLiteral("Month"),
                             QStringLiteral("Quarter")});
    mnuStepMinutes = newCombo(this, "mnuStepMinutes",
                              {QStringLiteral("60"), QStringLiteral("30"), QStringLiteral("15"), QStringLiteral("10"),
                               QStringLiteral("6"), QStringLiteral("5"), QStringLiteral("1")});
    mnusedtHourWidth = newSpin(this, "mnusedtHourWidth", 0, 2000);
    mnusedtDayWidth = newSpin(this, "mnusedtDayWidth", 0, 2000);
    mnusedtMonthWidth = newSpin(this, "mnusedtMonthWidth", 0, 2000);
    mnusedtQuarterWidth = newSpin(this, "mnusedtQuarterWidth", 0, 2000);
    for (QSpinBox *width : {mnusedtHourWidth, mnusedtDayWidth, mnusedtMonthWidth, mnusedtQuarterWidth})
        width->setValue(50);
    addMenuEditor(mnuView, QStringLiteral("Major Unit"), cmbMajorUnit);
    addMenuEditor(mnuView, QStringLiteral("Minor Unit"), cmbMinorUnit);
    addMenuEditor(mnuView, QStringLiteral("Minutes"), mnuStepMinutes);
    addMenuEditor(mnuView, QStringLiteral("Hour Width"), mnusedtHourWidth);
    addMenuEditor(mnuView, QStringLiteral("Day Width"), mnusedtDayWidth);
    addMenuEditor(mnuView, QStringLiteral("Month Width"), mnusedtMonthWidth);
    addMenuEditor(mnuView, QStringLiteral("Quarter Width"), mnusedtQuarterWidth);
    mnuAssignmentBarDetail = toggle("mnuAssignmentBarDetail", QStringLiteral("Assignment Bar Detail"));
    mnuView->addAction(mnuAssignmentBarDetail);
    btnView = menuButton(barView, "btnView", mnuView);

    cmbDisplayMode = newCombo(this, "cmbDisplayMode",
                              {QStringLiteral("Resource"), QStringLiteral("Order"), QStringLiteral("Project"),
                               QStringLiteral("Zone")});
    barView->addWidget(new QLabel(QStringLiteral("Display Mode "), barView));
    barView->addWidget(cmbDisplayMode);

    // "Standard": publishing.
    mnuPublish = menu("mnuPublish", QStringLiteral("Publish"));
    mnuReports = menu("mnuReports", QStringLiteral("Reports"));
    mnuInquiries = menu("mnuInquiries", QStringLiteral("Inquiries"));
    btnPublish = menuButton(barStandard, "btnPublish", mnuPublish);

    // "Filtering": the filter buttons, "Display Actuals", the changes.
    mnuFilterBy = menu("mnuFilterBy", QStringLiteral("Filter By..."));
    grpFilters = new QActionGroup(this);
    // At most one filter is down, and pressing that one again releases it, so having no filter is
    // a state the user can reach.
    grpFilters->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    mnuByCustomer = toggle("mnuByCustomer", QStringLiteral("Customer"));
    mnuByJob = toggle("mnuByJob", QStringLiteral("Job Order"));
    mnuBySalesOrder = toggle("mnuBySalesOrder", QStringLiteral("Sales Order"));
    mnuByAssemblyOrder = toggle("mnuByAssemblyOrder", QStringLiteral("Assembly Order"));
    mnuByProject = toggle("mnuByProject", QStringLiteral("Project"));
    mnuByJobType = toggle("mnuByJobType", QStringLiteral("Job Type"));
    mnuByDepartment = toggle("mnuByDepartment", QStringLiteral("Department"));
    for (QAction *a : {mnuByCustomer, mnuByJob, mnuBySalesOrder, mnuByAssemblyOrder, mnuByProject, mnuByJobType,
                       mnuByDepartment})
        grpFilters->addAction(a);
    // "Project", "Job Type" and "Department" come back from saved
    // settings only.
    mnuFilterBy->addActions({mnuByCustomer, mnuByJob, mnuBySalesOrder, mnuByAssemblyOrder});
    btnFilterBy = menuButton(barFilters, "btnFilterBy", mnuFilterBy);
    mnuShowActuals = toggle("mnuShowActuals", QStringLiteral("Display Actuals"));
    barFilters->addAction(mnuShowActuals);
    mnuChanges = menu("mnuChanges", QStringLiteral("Changes"));
    btnChanges = menuButton(barFilters, "btnChanges", mnuChanges);
    mnuChanges->menuAction()->setVisible(false);

    mnuHighlightBy = menu("mnuHighlightBy", QStringLiteral("Highlight By"));
    grpHighlights = new QActionGroup(this);
    // One highlight at a time, because the bars have a single evcol column to be coloured by; with
    // none down RefreshMaster() falls back to HIGHLIGHTCOLOUR.
    grpHighlights->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    mnuHLTrackingCode = toggle("mnuHLTrackingCode", QStringLiteral("Tracking Code"));
    mnuHLAssignmentStatus = toggle("mnuHLAssignmentStatus", QStringLiteral("Assignment Status"));
    mnuHLOverdue = toggle("mnuHLOverdue", QStringLiteral("Overdue"));
    mnuHLOutofSequence = toggle("mnuHLOutofSequence", QStringLiteral("Out of Sequence"));
    mnuHLDoubleBooked = toggle("mnuHLDoubleBooked", QStringLiteral("Double Booked"));
    mnuHLShortages = toggle("mnuHLShortages", QStringLiteral("Shortages"));
    for (QAction *a : {mnuHLTrackingCode, mnuHLAssignmentStatus, mnuHLOverdue, mnuHLOutofSequence, mnuHLDoubleBooked,
                       mnuHLShortages}) {
        grpHighlights->addAction(a);
        mnuHighlightBy->addAction(a);
    }
    btnHighlightBy = menuButton(barHighlights, "btnHighlightBy", mnuHighlightBy);

    // "Horizon".
    mnuDaysBack = newSpin(this, "mnuDaysBack", 0, 3650);
    mnuDaysForward = newSpin(this, "mnuDaysForward", 0, 3650);
    barHorizon->addWidget(new QLabel(QStringLiteral("Days Back "), barHorizon));
    barHorizon->addWidget(mnuDaysBack);
    barHorizon->addWidget(new QLabel(QStringLiteral(" Days Forward "), barHorizon));
    barHorizon->addWidget(mnuDaysForward);
    btnRefresh = new QAction(QStringLiteral("Refresh"), this);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnRefresh->setToolTip(QStringLiteral("Click for Board Refresh"));
    btnAutoRefresh = toggle("btnAutoRefresh", QStringLiteral("Auto Refresh"));
    btnSwitchProfile = new QAction(QStringLiteral("Switch Profile"), this);
    btnSwitchProfile->setObjectName(QStringLiteral("btnSwitchProfile"));
    barHorizon->addActions({btnRefresh, btnAutoRefresh, btnSwitchProfile});

    // "Generate": "Work Times", "Work Days".
    mnuWorkTimeOnly = toggle("mnuWorkTimeOnly", QStringLiteral("Work Times"));
    mnuWorkDaysOnly = toggle("mnuWorkDaysOnly", QStringLiteral("Work Days"));
    barGenerate->addActions({mnuWorkTimeOnly, mnuWorkDaysOnly});

    auto *bars = new QWidget(this);
    bars->setObjectName(QStringLiteral("pnlBars"));
    auto *barRows = new TBarRows(bars);
    for (QToolBar *b : {barView, barStandard, barRelated, barScaleButtons})
        barRows->addWidget(b);
    // Must stand between the two loops, as it marks the next bar added, barFilters, as the
    // beginning of the second row.
    barRows->startRow();
    for (QToolBar *b : {barFilters, barHighlights, barHorizon, barGenerate})
        barRows->addWidget(b);
    outer->insertWidget(0, bars);

    // The "Un-Assigned Bookings" at the left, the scheduler in the middle.
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("splBoard"));
    pnlUnassigned = new QWidget(split);
    pnlUnassigned->setObjectName(QStringLiteral("pnlUnassigned"));
    auto *panelLayout = new QVBoxLayout(pnlUnassigned);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    // Stays hidden until ApplyProfile() knows whether the profile wants the bookings panel.
    pnlUnassigned->hide();
    Scheduler = new ui::TScheduler(split);
    Scheduler->setObjectName(QStringLiteral("Scheduler"));
    split->addWidget(pnlUnassigned);
    split->addWidget(Scheduler);
    // Index 1 is the scheduler: it takes the extra width when the window grows, and the panel
    // keeps its own.
    split->setStretchFactor(1, 1);
    outer->addWidget(split, 1);

    pumnuEvent = menu("pumnuEvent", QString());
    pumnuContext = menu("pumnuContext", QString());

    // The core's own commands.
    connect(mnuEmployee, &QAction::triggered, this, [this] { core::RunHandler([this] { RunResourceCommand(); }); });
    connect(mnuAsset, &QAction::triggered, this, [this] { core::RunHandler([this] { RunResourceCommand(); }); });
    // The resources are read again as well, because the actuals setting is also a parameter of
    // their procedure.
    connect(mnuShowActuals, &QAction::triggered, this, [this] { core::RunHandler([this] { RefreshMaster(true); }); });
    connect(cmbDisplayMode, &QComboBox::currentTextChanged, this,
            [this] { core::RunHandler([this] { displayModeChanged(); }); });
    // A typed horizon takes effect at this reload.
    connect(btnRefresh, &QAction::triggered, this, [this] { core::RunHandler([this] { RefreshMaster(false); }); });
    // The triggered signal comes from the user's click and not from setChecked(). Code that
    // presses a button itself, as ApplyProfile() and RestoreViewSettings() do, therefore has to
    // call the command too.
    connect(btnAutoRefresh, &QAction::triggered, this, [this](bool Down) { autoRefreshToggled(Down); });
    connect(btnSwitchProfile, &QAction::triggered, this, [this] { switchProfile(); });
}

void TfrmAssignmentBoard::bindScheduler()
{
    // The image function below returns positions in this list, so both must use the same numbering
    // of icons.
    Scheduler->setEventImages(eventPictures());
    Scheduler->eventImageIndex = [](const ui::TSchedulerEvent &e) {
        return AssignmentIconIndex(e.custom.value(QStringLiteral("ASSIGNMENTICON")).toString());
    };
    Scheduler->showEventsWithoutResource = true;
    Scheduler->inplaceEditing = false;
    Scheduler->setGrouping(ui::SchedulerGrouping::Resource);
    Scheduler->setResourcesPerPage(5);
    // Changes the user makes to a bar are put to BarChangeRequested(), and its answer is handed
    // back to the scheduler.
    Scheduler->changeHook = [this](const ui::TSchedulerChange &Change) { return BarChangeRequested(Change); };
    connect(Scheduler, &ui::TScheduler::contextMenuRequested, this,
            [this](const ui::TSchedulerHit &Hit, const QPoint &GlobalPos) {
                // Remembered for the menu's commands, which run after the click is over. An event
                // of -1 means the click was not on a bar; contextMenu() chooses the menu by it, so
                // it has to be set before that call.
                FMenuEvent = Hit.isEvent() ? Hit.event : -1;
                FMenuResource = Hit.resource;
                if (Hit.isEvent())
                    Scheduler->setSelectedEvent(Hit.event);
                if (Hit.resource >= 0)
                    Scheduler->setSelectedResource(Hit.resource);
                contextMenu(GlobalPos);
            });
    connect(Scheduler, &ui::TScheduler::selectionChanged, this, [this] { applyResourceCaptions(); });
    // The first binding is to the Resource mode dataset; displayModeChanged() binds again at each
    // switch.
    setBarFields(qryMasterResourceMode_);
    // The resources (dsEmployeeMaster) with their calculated colour.
    ui::TSchedulerResourceFields resourceFields;
    resourceFields.key = QStringLiteral("RESOURCEID");
    resourceFields.name = QStringLiteral("RESOURCENAME");
    resourceFields.colour = QStringLiteral("rescolor");
    resourceFields.image = QStringLiteral("IMAGEID");
    Scheduler->setResources(qryEmployeeMaster_, resourceFields);
}

// Tells the scheduler which columns make up a bar. Call it after m_mode has changed, because the
// resource key depends on the mode: PROJECTID for projects, ZONEID for zones and
// CALENDARRESOURCEID for the other two.
void TfrmAssignmentBoard::setBarFields(db::SqlDataSet *DataSet)
{
    ui::TSchedulerEventFields fields;
    fields.caption = QStringLiteral("ASSIGNMENTSUBJECT");
    fields.start = QStringLiteral("RESOURCESTARTTIME");
    fields.finish = QStringLiteral("RESOURCEFINISHTIME");
    fields.key = kKey;
    fields.location = QStringLiteral("ASSIGNMENTLOCATION");
    fields.message = QStringLiteral("ASSIGNMENTMESSAGE");
    fields.resourceKey = QLatin1String(displayModeSpec(m_mode).keyField);
    fields.type = QStringLiteral("evtype");
    fields.options = QStringLiteral("evopt");
    fields.labelColour = QStringLiteral("evcol");
    // Columns the scheduler does not interpret but keeps with each bar. ASSIGNMENTICON must stay
    // in the list, as the image function reads it from there.
    fields.custom = {QStringLiteral("ASSIGNMENTID"), QStringLiteral("ASSIGNMENTICON"), QStringLiteral("MULTIPLERECORDS"),
                     QStringLiteral("ACTUALFLAG"),   QStringLiteral("BLOCKEDFLAG"),    QStringLiteral("ASSIGNMENTTYPE"),
                     kKey};
    Scheduler->setEvents(DataSet, fields);
}

// ---- data

TBoardDisplayMode TfrmAssignmentBoard::DisplayMode() const
{
    return m_mode;
}

// True for Project and Zone as well as Order: it really asks whether the bars come from
// ASSIGNMENTREFERENCES.
bool TfrmAssignmentBoard::IsOrderMode() const
{
    return m_mode != TBoardDisplayMode::Resource;
}

db::SqlDataSet *TfrmAssignmentBoard::CurrentMaster() const
{
    return IsOrderMode() ? qryMasterOrderMode_ : qryMasterResourceMode_;
}

void TfrmAssignmentBoard::StartDelayedRefresh(QTimer *Timer)
{
    if (Timer)
        Timer->start();
}

// The filter is set on both bar datasets so that it still holds after a change of display mode. A
// blank condition only switches it off, and the named condition is created at its first use and
// then reused with new text.
void TfrmAssignmentBoard::SetSingleFilter(const QString &Condition)
{
    for (db::SqlDataSet *bars : {qryMasterResourceMode_, qryMasterOrderMode_}) {
        if (Condition.trimmed().isEmpty()) {
            if (bars->hasCondition(QStringLiteral("SingleFilter")))
                bars->setConditionEnabled(QStringLiteral("SingleFilter"), false);
            continue;
        }
        if (bars->hasCondition(QStringLiteral("SingleFilter")))
            bars->setConditionText(QStringLiteral("SingleFilter"), Condition);
        else
            bars->addCondition(QStringLiteral("SingleFilter"), Condition, true);
        bars->setConditionEnabled(QStringLiteral("SingleFilter"), true);
    }
    Scheduler->beginUpdate();
    // The guard ends the update even when the query throws; otherwise the scheduler would stay
    // frozen.
    const auto end = qScopeGuard([this] { Scheduler->endUpdate(); });
    // Only the dataset on show is queried again. The other one holds the new condition and uses it
    // at its next load.
    CurrentMaster()->applyConditions();
}

// Rebuilds and reloads the bar query from the current mode, buttons and horizon. The resources are
// read again only when IncludeResources is set; callers that have just opened them, or need only
// new bars, pass false.
void TfrmAssignmentBoard::RefreshMaster(bool IncludeResources)
{
    db::SqlDataSet *bars = CurrentMaster();
    Scheduler->beginUpdate();
    bars->disableControls();
    // Undoes the two calls above in reverse order, on an exception too. The dataset is captured by
    // pointer so that the one that was disabled is the one enabled again.
    const auto end = qScopeGuard([this, bars] {
        bars->enableControls();
        Scheduler->endUpdate();
    });
    // Runs before the bars are read, so that the reload shows whatever the procedure has changed.
    core::ExecuteStoredProcedure(QStringLiteral("ASSIGNMENTACTUALS_INPROGRESS"));

    bars->setConditionEnabled(QStringLiteral("ProjectID"), m_mode == TBoardDisplayMode::Project);
    bars->setConditionEnabled(QStringLiteral("ZoneID"), m_mode == TBoardDisplayMode::Zone);
    bars->setConditionEnabled(QStringLiteral("HideActuals"), !mnuShowActuals->isChecked());
    // The bars' colour follows the highlight that is down.
    QString colour = HighlightColourField().toUpper();
    // The name goes into the SQL as text and not as a parameter, so one that is not in the list,
    // an empty one included, is replaced by HIGHLIGHTCOLOUR.
    if (!kColourColumns.contains(colour))
        colour = kColourColumns.first();
    const QString table = bars == qryMasterOrderMode_ ? kOrderModeFrom : kResourceModeFrom;
    bars->fieldsClause =
        QStringLiteral("%1.*, 3 as evState, 0 as evtype, 0 as evopt, %1.%2 as evcol").arg(table, colour);
    const QDate today = QDate::currentDate();
    // The same bounds as the dataset's window, worked out again from today at each refresh, so the
    // visible range and the loaded bars agree.
    Scheduler->setTimeRange(today.addDays(-mnuDaysBack->value()), today.addDays(mnuDaysForward->value()));
    if (bars->isActive())
        bars->applyConditions();
    else
        bars->open();

    if (IncludeResources) {
        // A reopen and not a mere refetch: the dataset's open handler then fills in the parameters
        // from the buttons as they are now.
        qryEmployeeMaster_->close();
        qryEmployeeMaster_->open();
    }
    RebuildChangesMenu();
    FLastRefresh = QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    setWindowTitle(QStringLiteral("Assignment Board [") + GetProfileName() + QLatin1Char(']') +
                   (IsReadOnlyBoard() ? QStringLiteral(" READONLY") : QString()) + QStringLiteral(" Last Refresh: ") +
                   FLastRefresh);
    // Otherwise the user's scroll position is left alone by a refresh.
    if (FProfile.CurrentDayWhenRefreshed)
        Scheduler->goToDate(QDate::currentDate());
}

// Builds the resource query for Resource mode from the Employee and Asset buttons and opens it.
// The dataset is closed while its SQL is exchanged, and the scheduler is held so that it does not
// draw the empty state in between.
void TfrmAssignmentBoard::RunResourceCommand()
{
    Scheduler->beginUpdate();
    const auto end = qScopeGuard([this] { Scheduler->endUpdate(); });
    qryEmployeeMaster_->close();
    // With an allocation filter the resources come from the procedure that also takes a date range
    // and a flag for resources without work; both procedures return the same columns.
    const bool alloc = FAllocFilter != TAllocFilter::None;
    QString sql = QStringLiteral("select %1 from %2 P")
                      .arg(resourceSelectFields(),
                           alloc ? QStringLiteral("RETURN_ASSIGNMENTRESOURCESALLOC(:PROFILENAME, :INCLUDEACTUALS, "
                                                  ":FROMDATE, :TODATE, :NOTASSIGNEDWORK)")
                                 : QStringLiteral("RETURN_ASSIGNMENTRESOURCES(:PROFILENAME, :INCLUDEACTUALS)"));
    const bool employee = mnuEmployee->isChecked();
    const bool asset = mnuAsset->isChecked();
    // Each combination gives one bracketed condition. Employee alone gives "where
    // ((RESOURCETYPE=:EN1))" and both give "where ((RESOURCETYPE=:EN1) or (RESOURCETYPE=:EN2))".
    // Asset alone adds the one employee named in FNonAllocatedEmployee, so that this row stays on
    // the board without the other employees.
    if (employee)
        sql += QStringLiteral(" where (") + QStringLiteral("(RESOURCETYPE=:EN1)");
    if (asset) {
        if (employee)
            sql += QStringLiteral(" or (RESOURCETYPE=:EN2)");
        else
            sql += QStringLiteral(" where (") +
                   QStringLiteral("(RESOURCETYPE=:EN2) or (RESOURCETYPE=:EN3 and RESOURCENAME=:EN4)");
    }
    if (employee || asset)
        sql += QLatin1Char(')');
    // Conditions left from an earlier statement must not be added to the new text.
    qryEmployeeMaster_->clearConditions();
    qryEmployeeMaster_->setSelectSql(sql);
    // The values follow the new SQL, since the parameters belong to the statement, and only those
    // that were written into it above are set. The remaining ones are filled in as the dataset
    // opens.
    if (employee)
        qryEmployeeMaster_->setParam(QStringLiteral("EN1"), QStringLiteral("Employee"));
    if (asset) {
        qryEmployeeMaster_->setParam(QStringLiteral("EN2"), QStringLiteral("Asset"));
        if (!employee) {
            qryEmployeeMaster_->setParam(QStringLiteral("EN3"), QStringLiteral("Employee"));
            qryEmployeeMaster_->setParam(QStringLiteral("EN4"), FNonAllocatedEmployee);
        }
    }
    // Neither down shows every resource: both are pressed.
    if (!employee && !asset) {
        // Setting the buttons in code does not trigger them, so this does not call the command
        // again. The SQL already has no where clause in this case.
        mnuEmployee->setChecked(true);
        mnuAsset->setChecked(true);
    }
    qryEmployeeMaster_->open();
}

// Switches the board between Resource mode and the three others. Within each branch the order
// counts: m_mode first, then the bar fields that depend on it, then the resource query, and the
// bars last.
void TfrmAssignmentBoard::displayModeChanged()
{
    const QString text = cmbDisplayMode->currentText();
    if (text.trimmed().isEmpty())
        return;
    // The two type buttons have a meaning only for the resource procedures, so they are enabled
    // again in the Resource branch alone.
    mnuEmployee->setEnabled(false);
    mnuAsset->setEnabled(false);
    if (text == QLatin1String("Resource")) {
        m_mode = TBoardDisplayMode::Resource;
        mnuEmployee->setEnabled(true);
        mnuAsset->setEnabled(true);
        // The dataset of the mode being left is closed, so only one of the two holds bars at a
        // time.
        qryMasterOrderMode_->close();
        setBarFields(qryMasterResourceMode_);
        RunResourceCommand();
    } else {
        // Order is the starting value; the loop then replaces it, so "Zone" ends as Zone while a
        // text without an entry stays Order.
        m_mode = TBoardDisplayMode::Order;
        for (const DisplayModeSpec &spec : kDisplayModes)
            if (text == QLatin1String(spec.text))
                m_mode = spec.mode;
        // Unconditional: after a cancelled date prompt the button is down
        // with no filter in force, and it must still come up.
        ReleaseAllocFilters();
        qryMasterResourceMode_->close();
        setBarFields(qryMasterOrderMode_);
        qryEmployeeMaster_->close();
        qryEmployeeMaster_->clearConditions();
        qryEmployeeMaster_->setSelectSql(
            QStringLiteral("select %1 from %2(:PROFILENAME, :DAYSBACK) P")
                .arg(resourceSelectFields(), QLatin1String(displayModeSpec(m_mode).procedure)));
        qryEmployeeMaster_->setParam(QStringLiteral("DAYSBACK"), mnuDaysBack->value());
    }
    // The resources are not reloaded here. In Resource mode RunResourceCommand() has already
    // opened them, and in the other modes the dataset is still closed and is opened by the check
    // that follows.
    RefreshMaster(false);
    if (!qryEmployeeMaster_->isActive())
        qryEmployeeMaster_->open();
}

// Reads one column of the bar whose context menu was opened, from the table of the current mode.
// The result is an empty string when the click was not on a bar or the bar has no key.
QString TfrmAssignmentBoard::GetHeaderValueForScript(const QString &FieldName)
{
    // The index was taken at the click, and a reload since then may have shortened the list, so
    // the upper bound is tested as well.
    if (FMenuEvent < 0 || FMenuEvent >= Scheduler->events().size())
        return QString();
    const QString key = Scheduler->events().at(FMenuEvent).key.toString();
    if (key.trimmed().isEmpty())
        return QString();
    return core::GetFieldValueByKey(IsOrderMode() ? kOrderModeFrom : kResourceModeFrom, FieldName, key, kKey);
}

// Puts a second line under each resource's name when the selection lies within one day. The texts
// come from lines of the form key=text, where the key is the day followed directly by the
// resource's name.
void TfrmAssignmentBoard::applyResourceCaptions()
{
    const QStringList &captions = core::run().ResourceDateCaptions;
    if (captions.isEmpty())
        return;
    const QDateTime start = Scheduler->selectedStart();
    const QDateTime finish = Scheduler->selectedFinish();
    // A finish at midnight belongs to the day before: a selection from 0:00 to 0:00 of the next
    // day ends at 23:59:59.999 once a millisecond is taken off, and so counts as one day.
    const bool oneDay = start.isValid() && finish.isValid() && start.date() == finish.addMSecs(-1).date();
    QHash<QString, QString> values;
    for (const QString &line : captions) {
        // Splits at the first equals sign, so the text after it may contain more of them. Lines
        // without one, or with nothing in front of it, are passed over.
        const qsizetype at = line.indexOf(QLatin1Char('='));
        if (at > 0)
            values.insert(line.left(at), line.mid(at + 1));
    }
    // Must be formatted exactly like the day in the keys: midnight of the date in the system's
    // short format, not the date alone.
    const QString day = QLocale::system().toString(QDateTime(start.date(), QTime(0, 0)), QLocale::ShortFormat);
    for (int i = 0; i < Scheduler->resources().size(); ++i) {
        const QString name = Scheduler->resources().at(i).name;
        // A resource without a text for the day still gets its name, followed by an empty line.
        // When the selection is not within one day, an empty caption is passed for each resource.
        Scheduler->setResourceCaption(
            i, oneDay ? name + QLatin1Char('\n') + values.value(day + name) : QString());
    }
}

void TfrmAssignmentBoard::contextMenu(const QPoint &GlobalPos)
{
    // An event index of 0 is a valid bar, so the test is for zero or more. A menu without entries
    // is not opened, which avoids an empty frame on the screen.
    QMenu *menu = FMenuEvent >= 0 ? pumnuEvent : pumnuContext;
    if (menu && !menu->isEmpty())
        menu->popup(GlobalPos);
}

// ---- profile

void TfrmAssignmentBoard::ApplyProfile()
{
    setWindowTitle(QStringLiteral("Assignment Board [") + GetProfileName() + QStringLiteral("] Last Refresh: ") +
                   FLastRefresh);
    SetUnassignedConditions();
    // While this is set, autoRefreshToggled() accepts a profile with 0 minutes without showing its
    // message; the guard clears it on each way out.
    FLoadingProfile = true;
    const auto loaded = qScopeGuard([this] { FLoadingProfile = false; });
    FProfile = ReadBoardProfile(GetProfileName());

    // Only the spin boxes are set here. The bars follow at the next RefreshMaster(), which the
    // constructor calls straight afterwards.
    mnuDaysBack->setValue(FProfile.DaysBack);
    mnuDaysForward->setValue(FProfile.DaysForward);
    // A highlight is offered only when the profile has the matching kind of warning switched on.
    mnuHLOutofSequence->setVisible(FProfile.OutOfSequenceWarning);
    mnuHLDoubleBooked->setVisible(FProfile.DoubleBookedWarning);
    mnuHLOverdue->setVisible(FProfile.OverdueWarning);
    mnuHLShortages->setVisible(FProfile.ShortageWarning);
    Scheduler->readOnly = FProfile.BoardReadOnly;
    // Bookings can be dropped onto the board only if it may be changed and the bookings panel is
    // shown.
    Scheduler->acceptExternalDrops = !FProfile.BoardReadOnly && !FProfile.HideBookingsPanel;
    bool presetNumber = false;
    // The default scale is kept as text. "2" applies the second preset, while an empty text, a
    // word or a number outside 1 to 3 leaves the scale as it is.
    const int preset = FProfile.DefaultScale.toInt(&presetNumber);
    if (presetNumber && preset >= 1 && preset <= 3)
        ApplyScalePreset(preset);
    pnlUnassigned->setVisible(!FProfile.HideBookingsPanel);
    if (FProfile.HideBookingsPanel)
        Scheduler->setControlBoxVisible(false);
    if (FProfile.AutoRefreshMinutes >= 0) {
        // Pressing the button does not trigger it, so the handler is called directly to start the
        // timer.
        btnAutoRefresh->setChecked(true);
        autoRefreshToggled(true);
    }
    if (!FProfile.HideBookingsPanel)
        ReopenUnassignedLists();
}

// Starts or stops the periodic reload. With 15 minutes in the profile the timer is set to 900000
// ms. A click when the profile has no positive number brings a message and the button comes up
// again.
void TfrmAssignmentBoard::autoRefreshToggled(bool Down)
{
    if (!Down) {
        AutoRefresh->stop();
        return;
    }
    if (FLoadingProfile || FProfile.AutoRefreshMinutes > 0) {
        AutoRefresh->stop();
        // With no minutes the button stays down but the timer never fires.
        if (FProfile.AutoRefreshMinutes > 0) {
            AutoRefresh->setInterval(FProfile.AutoRefreshMinutes * 60000);
            AutoRefresh->start();
        }
        return;
    }
    core::ShowMessageDialog(kAutoRefreshUndefined, ui::MsgKind::Information, ui::BtnOK);
    // Does not trigger the button, so the handler is not entered a second time; the timer was not
    // started on this path.
    btnAutoRefresh->setChecked(false);
}

// The second half of opening, to be called once for each new board: its guard ends the scheduler
// update that the constructor began. Running everything inside that one update lets the scheduler
// draw the finished board once.
void TfrmAssignmentBoard::ShowBoard()
{
    FShowing = true;
    const auto shown = qScopeGuard([this] {
        FShowing = false;
        Scheduler->endUpdate();
        // The headers fit the resources read at the end of the update.
        Scheduler->fitResourceHeaders();
    });
    // Has to be known before RunResourceCommand(), which binds it when only assets are shown. It
    // is empty when LABOURRULES has no row.
    FNonAllocatedEmployee =
        common::ReadFirstRow(QStringLiteral("select first 1 NONALLOCATEDEMPLOYEE from LABOURRULES"), {})
            .value(QStringLiteral("NONALLOCATEDEMPLOYEE"))
            .toString();
    common::FitFormToWorkArea(this);
    RestoreListLayouts();
    FViewSettings.clear();
    // Restores the scheduler's layout and returns the board's own settings as text. That text is
    // only kept here; RestoreViewSettings() interprets it when AddInfoTimer fires.
    FViewSettings = common::LoadSchedulerLayout(Scheduler, 3, GetProfileName());
    AddInfoTimer->start();
    // Resources without work hours of their own take the scheduler's.
    common::ApplyWorkTimesToScheduler(Scheduler);
    // The saved button states are not back yet, so this first load normally finds neither type
    // pressed and shows all resources; RestoreViewSettings() runs the command again with the saved
    // states.
    RunResourceCommand();
    SetupScheduleLogicButtons();
    core::scriptHost().CreateOrderScriptButtons(this, QStringLiteral("Event"), QStringLiteral("Assignment"),
                                                pumnuEvent);
}

// ---- saved view settings

QString TfrmAssignmentBoard::CurrentViewSettings() const
{
    // Collects the state of the controls in the form that RestoreViewSettings() can read back. A
    // control added to one of the two methods needs its counterpart in the other.
    TBoardViewSettings s;
    s.StepMinutes = mnuStepMinutes->currentText();
    s.HourWidth = QString::number(mnusedtHourWidth->value());
    s.DayWidth = QString::number(mnusedtDayWidth->value());
    s.MonthWidth = QString::number(mnusedtMonthWidth->value());
    s.QuarterWidth = QString::number(mnusedtQuarterWidth->value());
    s.HLTrackingCode = mnuHLTrackingCode->isChecked();
    s.HLAssignmentStatus = mnuHLAssignmentStatus->isChecked();
    s.HLOverdue = mnuHLOverdue->isChecked();
    s.HLOutofSequence = mnuHLOutofSequence->isChecked();
    s.HLDoubleBooked = mnuHLDoubleBooked->isChecked();
    s.AssignmentBarDetail = mnuAssignmentBarDetail->isChecked();
    s.WorkTimeOnly = mnuWorkTimeOnly->isChecked();
    s.WorkDaysOnly = mnuWorkDaysOnly->isChecked();
    s.Employee = mnuEmployee->isChecked();
    s.Asset = mnuAsset->isChecked();
    s.ByCustomer = mnuByCustomer->isChecked();
    s.ByProject = mnuByProject->isChecked();
    s.ByJobType = mnuByJobType->isChecked();
    s.ByJob = mnuByJob->isChecked();
    s.ByDepartment = mnuByDepartment->isChecked();
    s.ShowActuals = mnuShowActuals->isChecked();
    s.FilterValue = FilterValueText();
    // The list holds resource indexes in display order. An order of 2, 0, 1 saves resource 2 with
    // position 0, resource 0 with position 1 and resource 1 with position 2.
    const QList<int> order = Scheduler->orderedResources();
    for (int position = 0; position < order.size(); ++position) {
        const ui::TSchedulerResource &r = Scheduler->resources().at(order.at(position));
        s.Resources << TBoardResourceSetting{r.name, r.visible, position};
    }
    s.MajorUnit = majorPosition(Scheduler->majorUnit());
    s.MinorUnit = minorPosition(Scheduler->minorUnit());
    return WriteBoardViewSettings(s);
}

void TfrmAssignmentBoard::RestoreViewSettings()
{
    // Before the settings of an earlier session exist the text is empty, and the lookups below
    // then find no saved entries.
    const TBoardSettingValues values = ParseBoardViewSettings(FViewSettings);
    const auto down = [&values](const char *Name) { return BoardSettingDown(values, QLatin1String(Name)); };

    mnuEmployee->setChecked(down("mnuEmployee"));
    const std::pair<QAction *, void (TfrmAssignmentBoard::*)()> viewCommands[] = {
        {mnuAssignmentBarDetail, &TfrmAssignmentBoard::RunBarDetailCommand},
        {mnuWorkTimeOnly, &TfrmAssignmentBoard::RunWorkTimeOnlyCommand},
        {mnuWorkDaysOnly, &TfrmAssignmentBoard::RunWorkDaysOnlyCommand}};
    // Setting a button does not run its command, so each pressed one is run here through its
    // member pointer. The button's object name is the key of its saved state.
    for (const auto &[button, command] : viewCommands) {
        button->setChecked(down(button->objectName().toLatin1().constData()));
        if (button->isChecked())
            (this->*command)();
    }
    // Both type buttons are set before the command runs, so that the resources are read once for
    // the final combination.
    mnuAsset->setChecked(down("mnuAsset"));
    // Neither saved down (a board never closed yet): the command shows
    // every resource and presses both, so the buttons say what is shown.
    RunResourceCommand();

    // The filters CurrentViewSettings() saves. Their group is exclusive, so normally one at most
    // is found down.
    for (QAction *filter : {mnuByCustomer, mnuByProject, mnuByJobType, mnuByJob, mnuByDepartment}) {
        if (!down(filter->objectName().toLatin1().constData()))
            continue;
        filter->setChecked(true);
        RunFilterCommand(filter);
    }

    mnuShowActuals->setChecked(down("mnuShowActuals"));
    // A load is needed only when actuals are wanted, because the bars were first read with them
    // hidden.
    if (mnuShowActuals->isChecked())
        RefreshMaster(true);

    for (QAction *highlight :
         {mnuHLTrackingCode, mnuHLAssignmentStatus, mnuHLOverdue, mnuHLOutofSequence, mnuHLDoubleBooked}) {
        if (!down(highlight->objectName().toLatin1().constData()))
            continue;
        highlight->setChecked(true);
        RunHighlightCommand(highlight);
    }
    // The warning highlights generate the warnings themselves.
    if (!mnuHLOverdue->isChecked() && !mnuHLOutofSequence->isChecked() && !mnuHLDoubleBooked->isChecked() &&
        FProfile.RunWarningsOnStart) {
        // The warnings are generated first and the reload follows by timer, so that it can pick up
        // their result.
        GenerateAssignmentWarnings(GetProfileName(), mnuDaysForward->value());
        StartDelayedRefresh(DelayRefresh);
    }

    // The value comes back after the filter's button and command, and only when one of these
    // filters is down; without a filter it would have nothing to apply to.
    if (values.contains(QStringLiteral("FilterValue")) &&
        (mnuByJobType->isChecked() || mnuByDepartment->isChecked() || mnuByCustomer->isChecked() ||
         mnuByProject->isChecked() || mnuByJob->isChecked()))
        SetFilterValueText(values.value(QStringLiteral("FilterValue")));

    // Visibility and order of the resources that have a saved position.
    Scheduler->beginUpdate();
    const auto end = qScopeGuard([this] { Scheduler->endUpdate(); });
    QList<std::pair<int, int>> positions; // saved position, resource
    for (int i = 0; i < Scheduler->resources().size(); ++i) {
        const QString key = BoardResourceKey(Scheduler->resources().at(i).name);
        // Resources are matched by a key made from their name, since their indexes can differ
        // between sessions. One without a saved position, such as a new resource, keeps its
        // visibility and is not moved explicitly.
        const QString index = values.value(QStringLiteral("ResourceIndex_") + key);
        if (index.isEmpty())
            continue;
        Scheduler->setResourceVisible(i, values.value(QStringLiteral("Resource_") + key) == QLatin1String("1"));
        positions << std::pair{index.toInt(), i};
    }
    // Moving in rising order lets each resource land behind those already placed. With B at 0, C
    // at 1 and A at 2, the moves are made in that order. Equal positions keep the order in which
    // the resources were loaded.
    std::stable_sort(positions.begin(), positions.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[position, resource] : positions)
        Scheduler->moveResource(resource, position);

    const std::pair<QSpinBox *, const char *> widths[] = {{mnusedtHourWidth, "mnusedtHourWidth"},
                                                          {mnusedtDayWidth, "mnusedtDayWidth"},
                                                          {mnusedtMonthWidth, "mnusedtMonthWidth"},
                                                          {mnusedtQuarterWidth, "mnusedtQuarterWidth"}};
    for (const auto &[spin, name] : widths)
        spin->setValue(BoardWidthSetting(values, QLatin1String(name)).toInt());
    SyncUnitCombos();
    // Comes last on purpose: if an exception ends the restore earlier, saveOnClose() still sees
    // the flag unset and writes back the settings as they were read, not a half-restored state.
    m_settingsRestored = true;
}

// ---- closing and switching

void TfrmAssignmentBoard::saveOnClose()
{
    // A second close event must not save again.
    if (m_closed)
        return;
    m_closed = true;
    // No periodic reload may start while the board is being put away.
    AutoRefresh->stop();
    // Closed before the saved settings were back: they are kept as read.
    QString settings = CurrentViewSettings();
    // The saved text may begin with an [ADDINFO] line, which is cut off at the first carriage
    // return: "[ADDINFO]", a return and "A=1" leave "A=1". Without that line the text is passed on
    // whole.
    if (!m_settingsRestored)
        settings = FViewSettings.startsWith(QLatin1String("[ADDINFO]")) ? FViewSettings.section(QLatin1Char('\r'), 1, -1)
                                                                         : FViewSettings;
    try {
        common::SaveSchedulerLayout(Scheduler, 3, settings, GetProfileName());
    } catch (const std::exception &) {
        // The board closes whether or not its layout could be kept.
    }
    // Stands outside the try block, so the list layouts are saved even when the scheduler's could
    // not be.
    SaveListLayouts();
}

void TfrmAssignmentBoard::closeEvent(QCloseEvent *event)
{
    // Saves first, while the widgets still hold their state, and then gives up the global pointer
    // so that a new board can be opened before this one is destroyed.
    saveOnClose();
    if (frmAssignmentBoard == this)
        frmAssignmentBoard = nullptr;
    ui::TScreenForm::closeEvent(event);
}

void TfrmAssignmentBoard::resizeEvent(QResizeEvent *event)
{
    ui::TScreenForm::resizeEvent(event);
    common::ScaleBarManagerToMonitor(this);
}

void TfrmAssignmentBoard::switchProfile()
{
    // Closing saves under the old profile and clears the global pointer. The new board is opened
    // from the event loop with the application as context, because this object may be gone by
    // then; the lambda therefore captures nothing of it.
    close();
    QTimer::singleShot(0, qApp, [] { core::RunHandler([] { ShowAssignmentBoard(); }); });
}

// ---- opening

TfrmAssignmentBoard *OpenAssignmentBoard()
{
    // Null when no board is open, so callers have to test the result.
    return frmAssignmentBoard.data();
}

// Brings the open board to the front, or asks for a profile and builds a new one. There is never a
// second board beside the first through this path.
void ShowAssignmentBoard()
{
    if (common::BringFormToFront(frmAssignmentBoard.data()))
        return;
    // The profile stored for the current user is the starting choice for the selection; it is
    // empty when the user has no row or no profile.
    QString profile = common::ReadFirstRow(QStringLiteral("select PROFILENAME from USERMASTER where USERNAME = :U"),
                                           {{QStringLiteral("U"), core::run().CurrentUserName}})
                          .value(QStringLiteral("PROFILENAME"))
                          .toString();
    // Cancelling and ending up with a blank name are treated alike: nothing is opened.
    if (!SelectAssignmentProfile(profile) || profile.trimmed().isEmpty())
        return;
    core::ShowWaitMessage(QStringLiteral("Loading Data"));
    // Set up before the board is built, so the wait message disappears even when loading throws.
    const auto hide = qScopeGuard([] { core::HideProgress(); });
    auto *board = new TfrmAssignmentBoard(profile.trimmed());
    // Stored before the lengthy loading, so that a call made in the meantime finds this board
    // instead of building another.
    frmAssignmentBoard = board;
    common::PrepareScreen(board, -1, QString());
    common::ApplyListConfiguration(board, nullptr, true, 0);
    // Loads layout and data before the window becomes visible; the saved view settings follow
    // shortly afterwards by timer.
    board->ShowBoard();
    board->show();
}

} // namespace service
