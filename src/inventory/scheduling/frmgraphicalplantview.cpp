/*
 * Shows a plant drawing loaded from a file and colours its objects by the load on their resource
 * or department in a chosen day or week. An object is bound through two entries in its user data,
 * a level and a code, and colourPlant uses them to find its row in the loading table. Changing the
 * schedule or date mode rebuilds the date list and recolours; changing the date just recolours. A
 * left click on a bound text lists the scheduled work behind it, while a right click in edit mode
 * binds a text to another code and saves the drawing. The drawing is loaded before the form is
 * shown, and the first show event fills the dates and colours it.
 */
#include "inventory/scheduling/frmgraphicalplantview.h"

#include "common/frmsimpleinquiry.h"
#include "common/gridlayouts.h"
#include "common/lookupvalues.h"
#include "common/screenprep.h"
#include "core/coresettings.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/systemsettings.h"
#include "inventory/inventorysettings.h"
#include "inventory/scheduling/frmloadingboard.h"
#include "platform/db/query.h"
#include "platform/ui/flexcanvas.h"
#include "platform/ui/grideditors.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

namespace inventory {

namespace {

// Set only after the drawing has loaded, so a form that failed to load is not taken for the open
// screen. It turns null when the form is destroyed.
QPointer<TfrmGraphicalPlantView> frmGraphicalPlantView;

// Names of the entries in an object's user data. assignCode writes the same names out as literal
// text, so they have to be changed together.
const QString kLevel = QStringLiteral("RESOURCELEVEL");
const QString kCode = QStringLiteral("RESOURCECODE");
const QString kDepartmentLevel = QStringLiteral("Department");
constexpr int kDrillDownWidth = 850;
constexpr int kDrillDownHeight = 550;

// clang-format off
const QString kDrillDownColumns = QStringLiteral(
    "select SCHEDULETIME, SCHEDULEENDTIME, ASSEMBLYORJOB, ORDERNUMBER, STEPORTASKSEQ, STEPORTASK, LABOURCODE, "
    "SCHEDULEHOURS, CAPACITYTYPE, NOOFRESOURCES, SCHEDULEFIXED, ORDERDESCRIPTION, WORKFLOWSTATUS, TRACKINGCOLOUR, "
    "DEPARTMENTCODE, PARENTORDER, SOURCEREFERENCE, SOURCENAME, ORDERREQUIREDDATE, PLANNEDDUECOLOUR from ");
// Twenty captions for the twenty columns selected above, matched by position. A column added,
// removed or moved there needs the same change here.
const QString kDrillDownCaptions = QStringLiteral(
    "Start Time,End Time,Order Class,Order Number,Seq,Step or Task,Resource Code,Hours,Capacity Type,"
    "No of Resources,Fixed,Description,Tracking Code,Tracking Colour,Department,Parent Order,Source Ref,Source,"
    "Order Req Date,Order Req Indicator");
// clang-format on

bool isBound(const ui::FlexObject &o)
{
    // An object with just a level or just a code counts as unbound and keeps the text and fill of
    // the drawing.
    return o.hasValue(kLevel) && o.hasValue(kCode);
}

bool isText(const ui::FlexObject &o)
{
    // Clicks act on text objects alone, while colourPlant also colours bound objects of other
    // kinds.
    return o.kind == QLatin1String("text");
}

} // namespace

// Counts periods from 1. With a date 14 days after the start, Week Start gives 14 / 7 + 1 = 3 and
// Date gives 15. Both dates must be valid: daysTo answers 0 for an invalid one, which would pass
// for period 1.
int PlantPeriodOf(const QString &DateMode, const QDate &S, const QDate &D)
{
    const qint64 days = S.daysTo(D);
    return int(DateMode == QLatin1String("Week Start") ? days / 7 : days) + 1;
}

// The figures arrive as formatted text: code A10 with 85, 34 and 40 gives "A10 - 85% (34 hrs / 40
// hrs)". An empty figure leaves its place blank and the units stay.
QString PlantObjectText(const QString &Code, const QString &Percent, const QString &Loading,
                        const QString &Capacity)
{
    return Code + QStringLiteral(" - ") + Percent + QStringLiteral("% (") + Loading + QStringLiteral(" hrs / ")
           + Capacity + QStringLiteral(" hrs)");
}

// The designer is looked for beside the application. The name is appended directly, so AppPath has
// to end with its separator.
QString PlantDesignerProgram()
{
#ifdef Q_OS_WIN
    return core::run().AppPath + QStringLiteral("tvndesigner.exe");
#else
    return core::run().AppPath + QStringLiteral("tvndesigner");
#endif
}

// Builds and connects the controls only; loadPlant has to be called for the drawing, and the dates
// wait for the first show.
TfrmGraphicalPlantView::TfrmGraphicalPlantView(const QString &PlantFile, QWidget *parent)
    : TScreenForm(QStringLiteral("frmGraphicalPlantView"), QStringLiteral("Graphical Plant View"), parent),
      m_plantFile(PlantFile)
{
    auto *column = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    column->addLayout(top);
    cbxSchedule = AddLoadingBox(this, top, "Schedule", "cbxSchedule", ScheduleChoices());
    // These two words are compared as text in fillDateList, colourPlant, drillDown and
    // PlantPeriodOf, so a change of wording has to reach all four.
    cbxDateMode = AddLoadingBox(this, top, nullptr, "cbxDateMode", {QStringLiteral("Date"), QStringLiteral("Week Start")});
    cbxDate = AddLoadingBox(this, top, nullptr, "cbxDate");
    chkEditMode = new QCheckBox(QStringLiteral("Edit Mode"), this);
    chkEditMode->setObjectName(QStringLiteral("chkEditMode"));
    top->addWidget(chkEditMode);
    // objectClicked tests that the box is not hidden as well as ticked, so with this setting the
    // menu for assigning codes does not come up.
    chkEditMode->setVisible(!inventorySettings().DisablePlantViewEdit);
    top->addSpacing(12);
    AddLoadingRowEnd(this, top, lblLastUpdated, btnClose);

    Flex = new ui::TFlexCanvas(this);
    column->addWidget(Flex, 1);

    pmnuPlant = new QMenu(this);
    pmnuPlant->setObjectName(QStringLiteral("pmnuPlant"));
    connect(pmnuPlant->addAction(QStringLiteral("Edit Plant View")), &QAction::triggered, this,
            [this] { core::RunHandler([this] { editPlantView(); }); });
    connect(pmnuPlant->addAction(QStringLiteral("Refresh")), &QAction::triggered, this,
            [this] { core::RunHandler([this] { refreshPlant(); }); });
    pmnuObject = new QMenu(this);
    pmnuObject->setObjectName(QStringLiteral("pmnuObject"));
    connect(pmnuObject->addAction(QStringLiteral("Assign Labour Code")), &QAction::triggered, this,
            [this] { core::RunHandler([this] { assignCode(false); }); });
    connect(pmnuObject->addAction(QStringLiteral("Assign Department Code")), &QAction::triggered, this,
            [this] { core::RunHandler([this] { assignCode(true); }); });

    connect(Flex, &ui::TFlexCanvas::objectClicked, this, &TfrmGraphicalPlantView::objectClicked);
    connect(Flex, &ui::TFlexCanvas::canvasContextRequested, this, &TfrmGraphicalPlantView::canvasContext);
    // Both choices affect which dates are on offer, so the list is rebuilt before the plant is
    // coloured from it.
    for (QComboBox *b : {cbxSchedule, cbxDateMode})
        connect(b, &QComboBox::currentTextChanged, this, [this] {
            core::RunHandler([this] {
                fillDateList();
                colourPlant();
            });
        });
    connect(cbxDate, &QComboBox::currentIndexChanged, this, [this] { core::RunHandler([this] { colourPlant(); }); });
    // Ticking the box needs no work, as objectClicked reads it at the time of the click. Unticking
    // takes the canvas out of move mode and recolours, which brings the texts into line with newly
    // assigned codes.
    connect(chkEditMode, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            return;
        Flex->setMoveMode(false);
        core::RunHandler([this] { colourPlant(); });
    });
    resize(1200, 800);
}

TfrmGraphicalPlantView::~TfrmGraphicalPlantView() = default;

bool TfrmGraphicalPlantView::loadPlant(QString &Reason)
{
    return Flex->loadFromFile(m_plantFile, Reason);
}

QString TfrmGraphicalPlantView::table() const
{
    return LoadingTableOf(cbxSchedule->currentText());
}

// Reads the date stored with the entry and not its text, so the display format does not matter. An
// empty list gives an invalid date, which colourPlant and drillDown check for.
QDate TfrmGraphicalPlantView::chosenDate() const
{
    return cbxDate->currentData().toDate();
}

void TfrmGraphicalPlantView::fillDateList()
{
    // Empty boxes get their default first, as the steps below read their text. Setting it can fire
    // the box's signal and run this method nested; the outer run then simply builds the list
    // again.
    if (cbxSchedule->currentText().isEmpty())
        cbxSchedule->setCurrentText(QStringLiteral("Firm"));
    lblLastUpdated->setText(LoadingLastUpdated(table()));
    if (cbxDateMode->currentText().isEmpty())
        cbxDateMode->setCurrentText(QStringLiteral("Date"));
    // Kept in the form so that colourPlant counts its periods from the same start as the list was
    // built on.
    m_start = LoadingStartDate(table());
    const QString length = cbxDateMode->currentText() == QLatin1String("Date") ? QStringLiteral("Days")
                                                                               : QStringLiteral("Weeks");
    const QString format = core::run().RunFormatSettings.shortDateFormat;
    // Stays in force to the end of the method, so neither clearing, filling nor selecting starts a
    // recolouring. The callers colour the plant themselves afterwards.
    const QSignalBlocker quiet(cbxDate);
    cbxDate->clear();
    // Without a valid start date the list stays empty and no date is chosen.
    if (m_start.isValid())
        for (int n = 1; n <= kLoadingPeriods; ++n) {
            const QDate d = LoadingPeriodStart(length, n, m_start);
            cbxDate->addItem(d.toString(format), d);
        }
    cbxDate->setCurrentIndex(cbxDate->count() > 0 ? 0 : -1);
}

// Turns the chosen date into a group of columns: two days after the start is period 3 and reads
// PERIOD3COLOUR, PERIOD3PERCENT, PERIOD3LOADING and PERIOD3CAPACITY. Without a usable date no
// query runs, and bound objects show their code with blank figures and no fill.
void TfrmGraphicalPlantView::colourPlant()
{
    const QDate d = chosenDate();
    const bool days = cbxDateMode->currentText() != QLatin1String("Week Start");
    const int n = m_start.isValid() && d.isValid() ? PlantPeriodOf(cbxDateMode->currentText(), m_start, d) : 0;
    const bool inRange = n >= 1 && n <= kLoadingPeriods;
    // The fallback to 1 just keeps the column names well formed; out of range the statement is not
    // executed.
    const QString period = QStringLiteral("PERIOD%1").arg(inRange ? n : 1);
    // The level is part of the condition: a department's members carry its
    // code too, and their rows must not stand for the department's own.
    const QString sql = QStringLiteral("select first 1 %1COLOUR, %1PERCENT, %1LOADING, %1CAPACITY from ").arg(period)
                        + table()
                        + QStringLiteral(" where RESOURCELEVEL = :LEVEL and %1 = :CODE and TIMESCALE = :TIMESCALE "
                                         "order by SYSUNIQUEID");
    for (ui::FlexObject *o : Flex->document().allObjects()) {
        if (!isBound(*o))
            continue;
        const QString code = o->value(kCode).trimmed();
        // A level other than Department is treated as a resource, here and in drillDown.
        const bool department = o->value(kLevel).trimmed() == kDepartmentLevel;
        QString percent, loading, capacity;
        int colour = 0;
        if (inRange) {
            // One %1 is still open in the statement, because the period was filled in before the
            // where part was joined on. It takes the column that holds the code for this level.
            db::Query q(&core::companyDatabase(),
                        sql.arg(department ? QStringLiteral("DEPARTMENTCODE") : QStringLiteral("RESOURCECODE")),
                        core::companyReadTransaction());
            q.setParam(QStringLiteral("LEVEL"), department ? kDepartmentLevel : QStringLiteral("Resource"));
            q.setParam(QStringLiteral("CODE"), code);
            q.setParam(QStringLiteral("TIMESCALE"), days ? QStringLiteral("Days") : QStringLiteral("Weeks"));
            q.execute();
            // A resource without a row keeps colour 0 and empty figures, so the texts of an
            // earlier period do not linger on it.
            if (q.next()) {
                colour = q.value(0).toInt();
                percent = LoadingFigure(q.value(1));
                loading = LoadingFigure(q.value(2));
                capacity = LoadingFigure(q.value(3));
            }
            q.close();
        }
        Flex->setObjectText(o, PlantObjectText(code, percent, loading, capacity));
        // A stored 0 and a missing row both count as no colour, and an invalid QColor is passed
        // for them instead of a converted 0.
        Flex->setObjectFill(o, colour != 0 ? ui::storedValueToColour(colour) : QColor());
    }
}

void TfrmGraphicalPlantView::objectClicked(ui::FlexObject *Object, Qt::MouseButton Button, const QPoint &GlobalPos)
{
    // In move mode clicks are for arranging the drawing, so neither the inquiry nor the menu
    // opens.
    if (!Object || Flex->moveMode())
        return;
    if (Button == Qt::LeftButton) {
        if (isText(*Object) && isBound(*Object)) {
            // The inquiry works on a copy, so it does not depend on the canvas still holding this
            // object while it is up.
            const ui::FlexObject copy = *Object;
            core::RunHandler([this, copy] { drillDown(copy); });
        }
        return;
    }
    if (Button != Qt::RightButton || core::coreSettings().DisableWorkflowEdit)
        return;
    if (!chkEditMode->isHidden() && chkEditMode->isChecked() && isText(*Object)) {
        // popup() returns at once and the choice comes later, so the id is remembered and not the
        // pointer, which a reload of the drawing could leave dangling.
        m_remembered = Object->id;
        pmnuObject->popup(GlobalPos);
    }
}

void TfrmGraphicalPlantView::canvasContext(const QPoint &GlobalPos)
{
    if (!core::coreSettings().DisableWorkflowEdit)
        pmnuPlant->popup(GlobalPos);
}

void TfrmGraphicalPlantView::drillDown(const ui::FlexObject &Object)
{
    const QDate d = chosenDate();
    if (!d.isValid())
        return;
    const bool week = cbxDateMode->currentText() == QLatin1String("Week Start");
    const bool department = Object.value(kLevel).trimmed() == kDepartmentLevel;
    // Any choice other than Planned reads the firm resources.
    const QString resources = cbxSchedule->currentText() == QLatin1String("Planned")
                                  ? QStringLiteral("SCHEDULERESOURCES")
                                  : QStringLiteral("FIRMRESOURCES");
    const QString sql = kDrillDownColumns + resources + QStringLiteral(" where SCHEDULETIME >= :FROMTIME and SCHEDULETIME < :TOTIME and ")
                        + (department ? QStringLiteral("DEPARTMENTCODE") : QStringLiteral("LABOURCODE"))
                        + QStringLiteral(" = :CODE order by SCHEDULETIME, SCHEDULEENDTIME, ASSEMBLYORJOB, "
                                         "ORDERNUMBER, STEPORTASKSEQ");
    // The end is exclusive: a week starting on the 3rd runs from 00:00 on the 3rd up to, but not
    // including, 00:00 on the 10th. Work is picked by its start time, so what began earlier and
    // runs into the period is not listed.
    const core::SqlParams params{{QStringLiteral("FROMTIME"), QDateTime(d, QTime(0, 0))},
                                 {QStringLiteral("TOTIME"), QDateTime(d.addDays(week ? 7 : 1), QTime(0, 0))},
                                 {QStringLiteral("CODE"), Object.value(kCode).trimmed()}};
    common::ShowSqlInquiry(sql, params, kDrillDownCaptions, QStringLiteral("Schedule Drill Down"), kDrillDownWidth,
                           kDrillDownHeight);
}

// Binds the remembered object to a code picked from a lookup. The id is cleared at once, so it
// serves for one assignment, and an object that is gone by now ends the call quietly.
void TfrmGraphicalPlantView::assignCode(bool Department)
{
    const int id = m_remembered;
    m_remembered = -1;
    ui::FlexObject *object = Flex->objectById(id);
    if (!object)
        return;
    const QString code = common::GetLookupValue(Department ? 1039 : 1063, QString());
    // An empty answer leaves the existing binding as it is.
    if (code.trimmed().isEmpty())
        return;
    // The canvas may or may not be in move mode already, so its state is noted and put back after
    // the change.
    const bool design = Flex->moveMode();
    Flex->setMoveMode(true);
    // Replaces the whole list, so other entries the object carried are dropped along with the old
    // binding.
    object->userData = {Department ? QStringLiteral("RESOURCELEVEL=Department") : QStringLiteral("RESOURCELEVEL=Resource"),
                        QStringLiteral("RESOURCECODE=") + code.trimmed()};
    Flex->setMoveMode(design);
    QString reason;
    // Written back at once to the file the plant came from. A failed save is reported, but the new
    // code stays on the object in memory.
    if (!Flex->saveToFile(m_plantFile, reason))
        core::ShowMessageDialog(reason, core::MsgKind::Error, ui::BtnOK);
}

void TfrmGraphicalPlantView::editPlantView()
{
    // The file goes to the designer as its one argument: no shell sees it.
    const QFileInfo designer(PlantDesignerProgram());
    // Without an executable designer nothing happens. It is started detached and not waited for,
    // so what it saves appears here after Refresh.
    if (designer.isFile() && designer.isExecutable())
        QProcess::startDetached(designer.absoluteFilePath(), {m_plantFile});
}

void TfrmGraphicalPlantView::refreshPlant()
{
    QString reason;
    if (!loadPlant(reason)) {
        core::ShowMessageDialog(reason, core::MsgKind::Error, ui::BtnOK);
        return;
    }
    // Loading brings back the texts and fills stored in the file, so the current figures have to
    // be put on again.
    colourPlant();
}

void TfrmGraphicalPlantView::showEvent(QShowEvent *event)
{
    TScreenForm::showEvent(event);
    if (m_shownOnce)
        return;
    // Set before the work starts, so a further show event, such as on restoring the window,
    // neither resizes it nor resets the chosen date.
    m_shownOnce = true;
    common::FitFormToWorkArea(this);
    core::RunHandler([this] { common::RestoreFormSizeFromRegistry(this, kLoadingBoardStore); });
    core::RunHandler([this] {
        fillDateList();
        colourPlant();
    });
}

void TfrmGraphicalPlantView::closeEvent(QCloseEvent *event)
{
    TScreenForm::closeEvent(event);
    // The base class may refuse the close; the size is stored only when the window really goes.
    if (event->isAccepted())
        core::RunHandler([this] { common::SaveFormSizeToRegistry(this, kLoadingBoardStore); });
}

void ShowGraphicalPlantView()
{
    if (common::BringFormToFront(frmGraphicalPlantView.data()))
        return;
    const QString configured = core::GetSQLFieldAsString(QStringLiteral("INVREPLENISHMENTRULES"),
                                                         QStringLiteral("PLANTVIEWFILENAME"));
    const QString path = configured.trimmed().isEmpty() ? QString() : core::ExpandPath(configured.trimmed());
    // An unset name and a name without a file behind it lead to the same message, before any form
    // is made.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        core::ShowMessageDialog(QStringLiteral("Please set a filename in the Replenishment Rules"),
                                core::MsgKind::Information, ui::BtnOK);
        return;
    }
    auto *form = new TfrmGraphicalPlantView(path);
    QString reason;
    if (!form->loadPlant(reason)) {
        // The form has been neither shown nor registered yet, so it can be deleted directly and no
        // empty window appears.
        delete form;
        core::ShowMessageDialog(reason, core::MsgKind::Error, ui::BtnOK);
        return;
    }
    frmGraphicalPlantView = form;
    common::PrepareScreen(form);
    common::PlaceNewScreen(form);
    form->show();
}

TfrmGraphicalPlantView *GraphicalPlantView()
{
    return frmGraphicalPlantView.data();
}

} // namespace inventory
