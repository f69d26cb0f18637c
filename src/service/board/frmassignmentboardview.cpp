// The assignment board's time scale, views and outputs: the unit combos and
// widths, the profile's three scale presets, grouping, paging, work days and
// hours, bar detail, the go-to-date dialog, the legend, printing (also of
// one resource), the exports and their e-mails, the profile's reports and
// the board's inquiries.
#include "service/board/frmassignmentboard.h"

#include "common/gridexports.h"
#include "core/gridprinting.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/actions.h"
#include "platform/ui/scheduler.h"
#include "service/board/boarddialogs.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QToolBar>
#include <QWidgetAction>
#include <array>
#include <exception>

namespace service {

// A namespace of its own: the board's parts share one build unit.
namespace boardview {
namespace {

using ui::SchedulerUnit;

// "Major Unit" items in order, and "Minor Unit" items in order.
constexpr std::array<SchedulerUnit, 5> kMajorUnits{SchedulerUnit::Day, SchedulerUnit::Week, SchedulerUnit::Month,
                                                   SchedulerUnit::Quarter, SchedulerUnit::Year};
constexpr std::array<SchedulerUnit, 4> kMinorUnits{SchedulerUnit::Hour, SchedulerUnit::Day, SchedulerUnit::Month,
                                                   SchedulerUnit::Quarter};

int majorItemOf(SchedulerUnit unit)
{
    switch (unit) {
    case SchedulerUnit::Hour:
    case SchedulerUnit::Day:
        return 0;
    case SchedulerUnit::Week:
        return 1;
    case SchedulerUnit::Month:
        return 2;
    case SchedulerUnit::Quarter:
        return 3;
    case SchedulerUnit::Year:
        return 4;
    }
    return 0;
}

int minorItemOf(SchedulerUnit unit)
{
    switch (unit) {
    case SchedulerUnit::Hour:
        return 0;
    case SchedulerUnit::Day:
        return 1;
    case SchedulerUnit::Week:
    case SchedulerUnit::Month:
        return 2;
    case SchedulerUnit::Quarter:
    case SchedulerUnit::Year:
        return 3;
    }
    return 0;
}

// A preset's scale name and the combo items it stands for.
struct ScaleName {
    const char *name;
    int major, minor;
};
constexpr ScaleName kScaleNames[] = {
    {"Day-Hour", 0, 0},     {"Week-Day", 1, 1},      {"Month-Day", 2, 1},  {"Quarter-Day", 3, 1},
    {"Quarter-Month", 3, 2}, {"Year-Quarter", 4, 3}, {"Year-Month", 4, 2}, {"Year-Day", 4, 1},
};

const ScaleName *scaleNamed(const QString &name)
{
    for (const ScaleName &s : kScaleNames)
        if (name.trimmed().compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// What the board writes and mails: the export routine's kind, the mail's
// subject, and the extension of the second attachment (blank: none).
enum class BoardOutput { Pdf, Xls, Html, Xml, Csv };
struct OutputKind {
    BoardOutput format;
    const char *caption;
    const char *subject;
    const char *companion;
};
constexpr OutputKind kOutputs[] = {
    {BoardOutput::Pdf, "as PDF", "PDF Document Attached", "pdf"},
    {BoardOutput::Xls, "as XLS", "XLS Document Attached", ""},
    {BoardOutput::Html, "as HTML", "HTML Document Attached", ""},
    {BoardOutput::Xml, "as XML", "XML Document Attached", "xsl"},
    {BoardOutput::Csv, "as CSV", "CSV Document Attached", ""},
};

// The scheduler written in a format, to a temporary file or to one the
// user picks; the file written, blank when none was.
QString exportScheduler(ui::TScheduler *scheduler, BoardOutput format, bool toTemp)
{
    QString file;
    const int kind = common::GridKindScheduler;
    switch (format) {
    case BoardOutput::Pdf:
        common::ExportGridToPDF(scheduler, toTemp, kind, QString(), file);
        break;
    case BoardOutput::Xls:
        common::ExportGridToExcel(scheduler, false, toTemp, kind, QString(), file);
        break;
    case BoardOutput::Html:
        common::ExportGridToHTML(scheduler, toTemp, kind, QString(), file);
        break;
    case BoardOutput::Xml:
        common::ExportGridToXML(scheduler, toTemp, kind, QString(), file);
        break;
    case BoardOutput::Csv:
        common::ExportGridToCSV(scheduler, toTemp, kind, QString(), file);
        break;
    }
    return file;
}

// The attachments of a mailed export: the file and, where the format has
// one, its companion name. A PDF's companion is the file itself when it is
// already so named, and an XML's stylesheet goes along only when it was
// written, so that the client is never handed a file twice or one that is
// not there.
QStringList mailAttachments(const QString &file, const OutputKind &kind)
{
    QStringList files{file};
    if (*kind.companion) {
        const QString companion = common::WithExtension(file, QLatin1String(kind.companion));
        const bool present = kind.format == BoardOutput::Pdf || QFileInfo::exists(companion);
        if (present && !files.contains(companion))
            files << companion;
    }
    return files;
}

// The width spin edits in the order of the "Minor Unit" items.
std::array<QSpinBox *, 4> widthEditsOf(const TfrmAssignmentBoard &board)
{
    return {board.mnusedtHourWidth, board.mnusedtDayWidth, board.mnusedtMonthWidth, board.mnusedtQuarterWidth};
}

QAction *checkable(QAction *action, bool down)
{
    action->setCheckable(true);
    action->setChecked(down);
    return action;
}

// An editor with its caption, as one entry of a menu.
QWidgetAction *labelledEditor(QMenu *menu, const QString &caption, QWidget *editor)
{
    auto *row = new QWidget(menu);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(new QLabel(caption, row));
    layout->addWidget(editor);
    auto *entry = new QWidgetAction(menu);
    entry->setDefaultWidget(row);
    return entry;
}

} // namespace
} // namespace boardview


void TfrmAssignmentBoard::SetupViewControls()
{
    // Units, step and widths: the core put the combos and spin edits into
    // "View"; their behaviour is wired here.
    connect(cmbMajorUnit, &QComboBox::activated, this, [this](int item) { majorUnitChosen(item); });
    connect(cmbMinorUnit, &QComboBox::activated, this, [this](int item) { minorUnitChosen(item); });
    connect(mnuStepMinutes, &QComboBox::textActivated, this, [this](const QString &text) {
        bool ok = false;
        const int minutes = text.toInt(&ok);
        if (ok && minutes > 0)
            Scheduler->setTimeStep(minutes);
    });
    const std::array<QSpinBox *, 4> widths = boardview::widthEditsOf(*this);
    for (int item = 0; item < int(widths.size()); ++item)
        connect(widths[item], &QSpinBox::valueChanged, this, [this, item, widths](int) {
            // The typed width shows either way; it sizes the grid only for
            // the unit the "Minor Unit" combo shows.
            if (!widths[item]->text().trimmed().isEmpty() && cmbMinorUnit->currentIndex() == item)
                Scheduler->setMinorWidth(widths[item]->value());
        });

    // "View": the unit combos under "Time Line Scale", the step under
    // "Time Step", ahead of the widths the core put there.
    QAction *firstView = mnuView->actions().value(0);
    QMenu *scale = new QMenu(QStringLiteral("Time Line Scale"), mnuView);
    scale->setObjectName(QStringLiteral("mnuTimeLineScale"));
    QMenu *step = new QMenu(QStringLiteral("Time Step"), mnuView);
    step->setObjectName(QStringLiteral("mnuTimeStep"));
    mnuView->insertMenu(firstView, scale);
    mnuView->insertMenu(firstView, step);
    for (QAction *entry : mnuView->actions()) {
        auto *holder = qobject_cast<QWidgetAction *>(entry);
        QWidget *row = holder ? holder->defaultWidget() : nullptr;
        QMenu *into = !row                                ? nullptr
                      : row->isAncestorOf(cmbMajorUnit) || row->isAncestorOf(cmbMinorUnit) ? scale
                      : row->isAncestorOf(mnuStepMinutes) ? step
                                                          : nullptr;
        if (into) {
            mnuView->removeAction(entry);
            into->addAction(entry);
        }
    }

    // The rest of "View".
    connect(mnuAssignmentBarDetail, &QAction::triggered, this, [this] { RunBarDetailCommand(); });
    mnuGoToDate = mnuView->addAction(QStringLiteral("Go to Date..."));
    mnuGoToDate->setObjectName(QStringLiteral("mnuGoToDate"));
    mnuGoToDate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    mnuGoToDate->setShortcutContext(Qt::WindowShortcut);
    addAction(mnuGoToDate); // the shortcut works while the menu is closed
    connect(mnuGoToDate, &QAction::triggered, this, [this] { Scheduler->showGoToDateDialog(); });
    QMenu *position = mnuView->addMenu(QStringLiteral("View Position"));
    position->setObjectName(QStringLiteral("mnuViewPosition"));
    grpViewPosition = new QActionGroup(this);
    mnuViewAtLeft = boardview::checkable(position->addAction(QStringLiteral("at Left")), true);
    mnuViewAtRight = boardview::checkable(position->addAction(QStringLiteral("at Right")), false);
    mnuViewAtLeft->setObjectName(QStringLiteral("mnuViewAtLeft"));
    mnuViewAtRight->setObjectName(QStringLiteral("mnuViewAtRight"));
    grpViewPosition->addAction(mnuViewAtLeft);
    grpViewPosition->addAction(mnuViewAtRight);
    connect(mnuViewAtLeft, &QAction::triggered, this,
            [this] { Scheduler->setViewPosition(ui::SchedulerViewPosition::Left); });
    connect(mnuViewAtRight, &QAction::triggered, this,
            [this] { Scheduler->setViewPosition(ui::SchedulerViewPosition::Right); });

    // "Resources": grouping, the layout editor and paging ahead of the
    // core's "Employee" and "Asset".
    QAction *firstCore = mnuResources->actions().value(0);
    auto *groupBy = new QMenu(QStringLiteral("Group By"), mnuResources);
    groupBy->setObjectName(QStringLiteral("mnuGroupBy"));
    mnuResources->insertMenu(firstCore, groupBy);
    grpGroupBy = new QActionGroup(this);
    const std::pair<const char *, ui::SchedulerGrouping> groupings[] = {{"None", ui::SchedulerGrouping::None},
                                                                        {"Resource", ui::SchedulerGrouping::Resource},
                                                                        {"Date", ui::SchedulerGrouping::Date}};
    for (const auto &[caption, grouping] : groupings) {
        QAction *item =
            boardview::checkable(groupBy->addAction(QLatin1String(caption)), grouping == ui::SchedulerGrouping::Resource);
        item->setObjectName(QStringLiteral("mnuGroupBy") + QLatin1String(caption));
        grpGroupBy->addAction(item);
        connect(item, &QAction::triggered, this, [this, g = grouping] { Scheduler->setGrouping(g); });
    }
    mnuResourcesLayout = new QAction(QStringLiteral("Resources Layout editor..."), mnuResources);
    mnuResourcesLayout->setObjectName(QStringLiteral("mnuResourcesLayout"));
    mnuResources->insertAction(firstCore, mnuResourcesLayout);
    connect(mnuResourcesLayout, &QAction::triggered, this, [this] { Scheduler->showResourcesLayoutEditor(); });
    mnusedtResourcesPerPage = new QSpinBox(this);
    mnusedtResourcesPerPage->setObjectName(QStringLiteral("mnusedtResourcesPerPage"));
    mnusedtResourcesPerPage->setRange(0, 1000);
    mnuResources->insertAction(firstCore, boardview::labelledEditor(mnuResources, QStringLiteral("Resources Per Page"),
                                                         mnusedtResourcesPerPage));
    if (firstCore)
        mnuResources->insertSeparator(firstCore);
    connect(mnusedtResourcesPerPage, &QSpinBox::valueChanged, this, [this](int count) {
        if (count != 0)
            Scheduler->setResourcesPerPage(count);
    });
    // Opening the menu shows the paging in force.
    connect(mnuResources, &QMenu::aboutToShow, this, [this] {
        const QSignalBlocker quiet(mnusedtResourcesPerPage);
        mnusedtResourcesPerPage->setValue(Scheduler->resourcesPerPage());
    });

    // "Work Times" and "Work Days" (on "Generate").
    connect(mnuWorkTimeOnly, &QAction::triggered, this, [this] { RunWorkTimeOnlyCommand(); });
    connect(mnuWorkDaysOnly, &QAction::triggered, this, [this] { RunWorkDaysOnlyCommand(); });

    // The scale buttons, one group.
    grpScale = new QActionGroup(this);
    for (int preset = 0; preset < 3; ++preset) {
        QAction *button = boardview::checkable(barScaleButtons->addAction(QString::number(preset + 1)), false);
        button->setObjectName(QStringLiteral("btnScale%1").arg(preset + 1));
        grpScale->addAction(button);
        btnScale[preset] = button;
        connect(button, &QAction::triggered, this, [this, preset] { ApplyScalePreset(preset + 1); });
    }

    // "Legend" on the filtering bar.
    mnuLegend = barFilters->addAction(QStringLiteral("Legend"));
    mnuLegend->setObjectName(QStringLiteral("mnuLegend"));
    connect(mnuLegend, &QAction::triggered, this, [] { ShowAssignmentLegend(); });

    // "Publish": print, e-mail, export, reports, inquiries.
    mnuPrint = mnuPublish->addMenu(QStringLiteral("Print"));
    mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    mnuPreview = mnuPrint->addAction(QStringLiteral("Preview"));
    mnuPreview->setObjectName(QStringLiteral("mnuPreview"));
    mnuPrinter = mnuPrint->addAction(QStringLiteral("Printer"));
    mnuPrinter->setObjectName(QStringLiteral("mnuPrinter"));
    connect(mnuPreview, &QAction::triggered, this,
            [this] { core::RunHandler([this] { core::PrintSchedule(Scheduler, true); }); });
    connect(mnuPrinter, &QAction::triggered, this,
            [this] { core::RunHandler([this] { core::PrintSchedule(Scheduler, false); }); });
    mnuEmail = mnuPublish->addMenu(QStringLiteral("Email"));
    mnuEmail->setObjectName(QStringLiteral("mnuEmail"));
    mnuExport = mnuPublish->addMenu(QStringLiteral("Export"));
    mnuExport->setObjectName(QStringLiteral("mnuExport"));
    for (int i = 0; i < int(std::size(boardview::kOutputs)); ++i) {
        const QString caption = QLatin1String(boardview::kOutputs[i].caption);
        const QString suffix = caption.mid(3); // "PDF", "XLS", ...
        QAction *mail = mnuEmail->addAction(caption);
        mail->setObjectName(QStringLiteral("mnuEmail") + suffix);
        connect(mail, &QAction::triggered, this, [this, i] { core::RunHandler([this, i] { EmailBoardAs(i); }); });
        QAction *file = mnuExport->addAction(caption);
        file->setObjectName(QStringLiteral("mnuExport") + suffix);
        connect(file, &QAction::triggered, this, [this, i] { core::RunHandler([this, i] { ExportBoardAs(i); }); });
    }
    mnuPublish->addMenu(mnuReports);
    mnuPublish->addMenu(mnuInquiries);
    pumnuAssignmentBoardReports = new QMenu(this);
    pumnuAssignmentBoardReports->setObjectName(QStringLiteral("pumnuAssignmentBoardReports"));
    connect(mnuInquiries, &QMenu::aboutToShow, this,
            [this] { core::RunHandler([this] { RebuildInquiriesMenu(); }); });

    // "Related": the main data module's screens.
    if (core::TdmModule *dm = core::dmModule(); dm && dm->MainActions)
        for (const char *name : {"acCustomers", "acEmployeeMaster", "acJobOrders", "acJOBCALNewJobOrder",
                                 "acAssemblyOrders", "acCallCentre", "acActivitys"})
            if (ui::TAction *action = dm->MainActions->find(QLatin1String(name)))
                barRelated->addAction(action);
}

void TfrmAssignmentBoard::majorUnitChosen(int Item)
{
    if (Item < 0 || Item >= int(boardview::kMajorUnits.size()))
        return;
    Scheduler->setMajorUnit(boardview::kMajorUnits[Item]);
    SyncUnitCombos();
}

void TfrmAssignmentBoard::minorUnitChosen(int Item)
{
    if (Item < 0 || Item >= int(boardview::kMinorUnits.size()))
        return;
    Scheduler->setMinorUnit(boardview::kMinorUnits[Item]);
    SyncUnitCombos();
    Scheduler->setMinorWidth(boardview::widthEditsOf(*this)[Item]->value());
}

void TfrmAssignmentBoard::SyncUnitCombos()
{
    applyScaleCaptions();
    const QSignalBlocker quietMajor(cmbMajorUnit);
    const QSignalBlocker quietMinor(cmbMinorUnit);
    cmbMajorUnit->setCurrentIndex(boardview::majorItemOf(Scheduler->majorUnit()));
    cmbMinorUnit->setCurrentIndex(boardview::minorItemOf(Scheduler->minorUnit()));
}

void TfrmAssignmentBoard::ApplyScalePreset(int Preset)
{
    if (Preset < 1 || Preset > 3)
        return;
    applyScaleCaptions();
    const TBoardScalePreset &p = FProfile.Presets[Preset - 1];
    if (btnScale[Preset - 1])
        btnScale[Preset - 1]->setChecked(true);
    Scheduler->beginUpdate();
    if (const boardview::ScaleName *units = boardview::scaleNamed(p.Scale)) {
        {
            const QSignalBlocker quiet(cmbMajorUnit);
            cmbMajorUnit->setCurrentIndex(units->major);
        }
        majorUnitChosen(units->major);
        {
            const QSignalBlocker quiet(cmbMinorUnit);
            cmbMinorUnit->setCurrentIndex(units->minor);
        }
        minorUnitChosen(units->minor);
    }
    if (p.Step > 0) {
        const int item = mnuStepMinutes->findText(QString::number(p.Step));
        if (item >= 0) {
            const QSignalBlocker quiet(mnuStepMinutes);
            mnuStepMinutes->setCurrentIndex(item);
        }
        Scheduler->setTimeStep(p.Step);
    }
    if (p.Width > 0)
        Scheduler->setMinorWidth(p.Width);
    Scheduler->endUpdate();
}

void TfrmAssignmentBoard::applyScaleCaptions()
{
    for (int preset = 0; preset < 3; ++preset)
        if (btnScale[preset])
            btnScale[preset]->setText(FProfile.Presets[preset].Caption.trimmed().isEmpty()
                                          ? QString::number(preset + 1)
                                          : FProfile.Presets[preset].Caption);
}

void TfrmAssignmentBoard::RunBarDetailCommand()
{
    Scheduler->setBarDetail(mnuAssignmentBarDetail->isChecked());
}

void TfrmAssignmentBoard::RunWorkTimeOnlyCommand()
{
    Scheduler->setWorkTimeOnly(mnuWorkTimeOnly->isChecked());
}

void TfrmAssignmentBoard::RunWorkDaysOnlyCommand()
{
    Scheduler->setWorkDaysOnly(mnuWorkDaysOnly->isChecked());
}

void TfrmAssignmentBoard::PrintOneResource(int Resource, bool Preview)
{
    const QList<ui::TSchedulerResource> &all = Scheduler->resources();
    if (Resource < 0 || Resource >= all.size())
        return;
    // What is put back, whatever the print does.
    QList<bool> visible;
    QList<std::pair<QTime, QTime>> hours;
    for (const ui::TSchedulerResource &r : all) {
        visible << r.visible;
        hours << std::pair{r.workStart, r.workFinish};
    }
    const QTime workStart = Scheduler->workStart(), workFinish = Scheduler->workFinish();
    const QTime dayStart(0, 0, 1), dayFinish(23, 59, 59);
    auto restore = [&] {
        Scheduler->beginUpdate();
        Scheduler->setWorkTime(workStart, workFinish);
        for (int r = 0; r < visible.size() && r < Scheduler->resources().size(); ++r) {
            Scheduler->setResourceVisible(r, visible[r]);
            Scheduler->setResourceWorkTime(r, hours[r].first, hours[r].second);
        }
        Scheduler->endUpdate();
    };
    // The one resource is laid out before the print reads the rows: an
    // update still begun would leave the old rows in place.
    Scheduler->beginUpdate();
    Scheduler->setWorkTime(dayStart, dayFinish);
    for (int r = 0; r < all.size(); ++r) {
        Scheduler->setResourceVisible(r, r == Resource);
        Scheduler->setResourceWorkTime(r, dayStart, dayFinish);
    }
    Scheduler->endUpdate();
    try {
        core::PrintSchedule(Scheduler, Preview);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TfrmAssignmentBoard::PrintThisResource(bool Preview)
{
    PrintOneResource(FMenuResource, Preview);
}

void TfrmAssignmentBoard::ExportBoardAs(int Output)
{
    if (Output >= 0 && Output < int(std::size(boardview::kOutputs)))
        boardview::exportScheduler(Scheduler, boardview::kOutputs[Output].format, false);
}

void TfrmAssignmentBoard::EmailBoardAs(int Output)
{
    if (Output < 0 || Output >= int(std::size(boardview::kOutputs)))
        return;
    const boardview::OutputKind &kind = boardview::kOutputs[Output];
    // A failed export throws past the mail; one that gives no file opens none.
    const QString file = boardview::exportScheduler(Scheduler, kind.format, true);
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    core::outputHost().SendEmailThroughClient(QLatin1String(kind.subject), QString(), QString(), true, false,
                                              boardview::mailAttachments(file, kind), QStringList(), QString());
}

void TfrmAssignmentBoard::BuildReportsMenu()
{
    // The main data module's Reports action fills the board's pop-up with
    // the outputs written for this profile; the submenu takes their
    // captions, and an entry clicks the pop-up item of its caption.
    setProperty("AssignmentProfileName", GetProfileName());
    mnuReports->clear();
    core::TdmModule *dm = core::dmModule();
    ui::TAction *action =
        dm && dm->MainActions ? dm->MainActions->find(QStringLiteral("acBTNAssignmentBoardReports")) : nullptr;
    if (!action)
        return;
    pumnuAssignmentBoardReports->clear();
    action->execute();
    for (QAction *item : pumnuAssignmentBoardReports->actions()) {
        const QString caption = item->text();
        QAction *entry = mnuReports->addAction(caption);
        connect(entry, &QAction::triggered, this, [this, caption] {
            for (QAction *report : pumnuAssignmentBoardReports->actions())
                if (report->text() == caption) {
                    report->trigger();
                    return;
                }
        });
    }
}

void TfrmAssignmentBoard::RebuildInquiriesMenu()
{
    mnuInquiries->clear();
    core::TdmModule *dm = core::dmModule();
    db::Query q(&Db(),
                QStringLiteral("select OUTPUTNAME, OUTPUTTYPE from OUTPUTMASTER where OUTPUTGROUP = :OUTPUTGROUP "
                               "and OUTPUTTYPE = 4 order by MENUORDER"),
                dm ? dm->ReadTransaction : nullptr);
    q.setParam(QStringLiteral("OUTPUTGROUP"), QStringLiteral("Assignment Board"));
    q.execute();
    while (q.next()) {
        const QString name = q.value(0).toString();
        const int type = q.value(1).toInt();
        QAction *entry = mnuInquiries->addAction(name);
        entry->setData(type);
        connect(entry, &QAction::triggered, this, [name, type] {
            core::OutputRunArgs args = core::OutputByName(name, type);
            args.LayoutID = QStringLiteral("Default");
            core::outputHost().RunOutputByName(args);
        });
    }
}

} // namespace service
