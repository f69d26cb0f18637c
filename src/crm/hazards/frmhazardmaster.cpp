/*
 * Edits hazards on a list, a header and two tabbed memo pages, and hides the Risk Control page for
 * hazards whose level is "Instruction". The spec holds that rule and aims it at the memo; helper
 * functions climb from the memo to the tab that contains it and switch that tab on or off. The
 * screen uses the same climb to report whether the page is shown.
 */
#include "crm/hazards/frmhazardmaster.h"

#include "common/screenprep.h"
#include "platform/db/dataset.h"
#include "platform/ui/actionstrip.h"

#include <QTabWidget>

namespace crm {

namespace {

using namespace ui;
using K = ui::FieldKind;

const QString kHazardRiskLevel = QStringLiteral("RISKLEVEL");
// Compared exactly, letter case included: "instruction" would count as a level with a risk to
// control.
const QString kRiskInstruction = QStringLiteral("Instruction");

// The tab control that holds the page and the page's tab in it (-1: none).
std::pair<QTabWidget *, int> tabOf(QObject *page)
{
    // Null, or an object that is no widget, makes this null; the loop then never starts and the
    // result is no tab.
    auto *widget = qobject_cast<QWidget *>(page);
    // QTabWidget keeps its pages inside a widget of its own, so the climb passes several parents
    // before it meets the tab control. The nearest one that holds the widget wins. isAncestorOf
    // lets a control deep inside a page stand for it: with Notes at index 0 and Risk Control at 1,
    // memRiskControl gives 1.
    for (QObject *o = page ? page->parent() : nullptr; widget && o; o = o->parent())
        if (auto *tabs = qobject_cast<QTabWidget *>(o))
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i) == widget || tabs->widget(i)->isAncestorOf(widget))
                    return {tabs, i};
    return {nullptr, -1};
}

void showPage(QObject *page, bool on)
{
    // Hiding a tab keeps its place and index, so the same lookup finds it again when it has to be
    // shown. Without a tab control nothing happens.
    if (const auto [tabs, index] = tabOf(page); tabs)
        tabs->setTabVisible(index, on);
}

QPointer<TfrmHazardMaster> frmHazardMaster;

} // namespace

common::RecordScreenSpec TfrmHazardMaster::hazardSpec()
{
    common::RecordScreenSpec s{.formName = "frmHazardMaster", .caption = "Hazards"};
    s.list = common::MasterList(QStringLiteral("HAZARDMASTER"),
                                QStringLiteral("select SYSUNIQUEID, HAZARDCODE, HAZARDDESCRIPTION, HAZARDLOCATION, "
                                               "RISKLEVEL, HAZARDADDLOGIC from HAZARDMASTER"),
                                {{"HAZARDCODE", "Hazard Code", 120},
                                 {"HAZARDDESCRIPTION", "Description", 220},
                                 {"HAZARDLOCATION", "location", 160},
                                 {"RISKLEVEL", "Risk level", 90},
                                 {"HAZARDADDLOGIC", "Auto Include Hazard Rule", 150}});
    s.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlHeader", .groups = {{.name = "grpHazard", .fields = {
            editField("edtHazardCode", "HAZARDCODE", "Hazard Code", 50),
            wholeRow(editField("edtHazardDescription", "HAZARDDESCRIPTION", "Description", 255)),
            wholeRow(editField("edtHazardLocation", "HAZARDLOCATION", "Location", 200)),
            comboField("cbxRiskLevel", "RISKLEVEL", "Risk Level", "RISK_LEVEL"),
            comboField("cbxHazardAddLogic", "HAZARDADDLOGIC", "Auto Include Hazard Rule", "HAZARD_ADDLOGIC")}}}},
        {.name = "tsNotes", .caption = "Notes", .tabs = "pcHazard", .groups = {{.fields = {
            fieldOf(K::Memo, "memHazardNotes", "HAZARDNOTES")}}}},
        {.name = "tsRiskControl", .caption = "Risk Control", .tabs = "pcHazard", .groups = {{.fields = {
            fieldOf(K::Memo, "memRiskControl", "RISKCONTROL")}}}}}};
    s.codeField = QStringLiteral("HAZARDCODE");
    s.listAfterCancelledInsert = true;
    // ShowHazardMaster leaves out the company's screen preparation and counts on these keys; the
    // two choices belong together.
    s.standardKeys = true;
    s.storeName = QStringLiteral("HazardMaster");
    // The predicate is true when the page should show. A hazard with no level yet differs from
    // "Instruction", so its page is visible.
    s.rules = {enabledWhileNew({"edtHazardCode"}),
               // The memo stands for its page.
               {.targets = {"memRiskControl"},
                .effect = RuleEffect::Apply,
                .fields = {kHazardRiskLevel, QStringLiteral("HAZARDADDLOGIC")},
                .predicate = [](db::DataSet &d) { return d.fieldByName(kHazardRiskLevel).asString() != kRiskInstruction; },
                .withoutRecord = true,
                .apply = showPage}};
    return s;
}

TfrmHazardMaster::TfrmHazardMaster(QWidget *parent) : TRecordScreen(hazardSpec(), parent)
{
    resize(760, 520);
    actionStrip()->addCloseButton();
}

TfrmHazardMaster::~TfrmHazardMaster() = default;

bool TfrmHazardMaster::riskControlShown() const
{
    const auto [tabs, index] = tabOf(component<QWidget>(QStringLiteral("memRiskControl")));
    // Testing tabs first keeps the index -1 from being asked about.
    return tabs && tabs->isTabVisible(index);
}

void ShowHazardMaster()
{
    if (common::BringFormToFront(frmHazardMaster.data()))
        return;
    // Not prepared as the company's screens are: the screen's own keys hold.
    frmHazardMaster = new TfrmHazardMaster;
    // Position comes before show, so the window does not appear in one place and then jump to
    // another.
    common::PlaceNewScreen(frmHazardMaster.data());
    frmHazardMaster->show();
}

} // namespace crm
