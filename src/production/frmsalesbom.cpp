/*
 * Shows and edits the bill of material that belongs to one sales or job order line, with its
 * costs, routing, lines, quantity breaks and a tree view. Datasets for both sides are declared up
 * front; openLine finds out which side owns the line key, opens that side's set and binds the
 * widgets to it, so it has to run before the screen is shown. Edits flow through dataset handlers:
 * a changed line field is repriced at once, and a posted header can reprice all the lines. Add,
 * Save, Cancel and Delete act on the dataset that the visible page and the focus select. The
 * result can be written back as a unit price to the order screen, if that screen is open on the
 * same line.
 */
#include "production/frmsalesbom.h"
#include "production/productiongrids.h"

#include "common/datasetops.h"
#include "common/draglist.h"
#include "common/gridlayouts.h"
#include "common/hierarchytree.h"
#include "common/rowreads.h"
#include "common/screenmenus.h"
#include "common/screenprep.h"
#include "core/actiondispatch.h"
#include "core/frmmain.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/moduleservices.h"
#include "core/progress.h"
#include "core/screenregistry.h"
#include "documents/batchlines.h"
#include "documents/lists/linecodecell.h"
#include "documents/numbering.h"
#include "items/itemservices.h"
#include "items/pricing/currencyformats.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/formspec.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace production {

namespace {

using namespace ui;

// The one screen of this kind. A QPointer turns null by itself when the form is destroyed, whoever
// deletes it, so ShowConfiguredBOM can test it without a dangling pointer.
QPointer<TfrmSalesBOM> frmSalesBOM;

// The tables of one side, and the name of its line key.
struct TSide {
    // The prefix is put in front of table names: sideTable(kJob, "BOMLINES") gives JOBBOMLINES,
    // and with kSales it gives SALESBOMLINES.
    const char *prefix;   // "SALES" / "JOB"
    const char *keyField; // "SALESLINESYSUNIQUEID"
    const char *suffix;   // dataset names: "" / "Job"
};
constexpr TSide kSales{"SALES", "SALESLINESYSUNIQUEID", ""};
constexpr TSide kJob{"JOB", "JOBLINESYSUNIQUEID", "Job"};

QString sideTable(const TSide &Side, const char *Rest)
{
    return QLatin1String(Side.prefix) + QLatin1String(Rest);
}

// The parameter name is written into the SQL by buildDataSets and filled by openLine, so both have
// to use this constant.
const QString kLineKeyParam = QStringLiteral("LINEKEY");

// True only when ASSEMBLYRULES holds exactly one row and the column is 1 in it. An empty table
// gives N = 0 and two rows give N = 2; both count as switched off. The column name goes into the
// SQL as text, so pass literals only.
bool configuredRulesFlag(const char *Column)
{
    const common::FirstRow r = common::ReadFirstRow(
        QStringLiteral("select count(*) as N, max(coalesce(%1, 0)) as F from ASSEMBLYRULES").arg(QLatin1String(Column)), {});
    return db::variantInt64(r.value(QStringLiteral("N"))) == 1 && db::variantInt64(r.value(QStringLiteral("F"))) == 1;
}

QVariant decimalValue(const db::Decimal &Value)
{
    return QVariant::fromValue(Value);
}

// An absent value becomes an invalid QVariant, so a markup or margin that could not be worked out
// is stored as blank and not as zero.
QVariant optionalValue(const std::optional<db::Decimal> &Value)
{
    return Value ? decimalValue(*Value) : QVariant();
}

// Reads the four figures that the price rules work on. Cost and price are plain decimals, while
// markup and margin stay optional because a line may have none.
TConfiguredLinePrice linePrice(db::DataSet &Row)
{
    return {DecimalOfValue(Row.fieldByName(QStringLiteral("LINEUNITCOST")).value()),
            DecimalOfValue(Row.fieldByName(QStringLiteral("LINEUNITPRICE")).value()),
            OptionalDecimalOfValue(Row.fieldByName(QStringLiteral("LINEUNITMARKUP")).value()),
            OptionalDecimalOfValue(Row.fieldByName(QStringLiteral("LINEUNITMARGIN")).value())};
}

// Writes back the three derived figures but not the cost, which is an input to the rules. A caller
// that finds a new cost, as lineCodeChanged does, has to store it itself.
void storeLinePrice(db::DataSet &Row, const TConfiguredLinePrice &Price)
{
    Row.fieldByName(QStringLiteral("LINEUNITPRICE")).setValue(decimalValue(Price.Price));
    Row.fieldByName(QStringLiteral("LINEUNITMARKUP")).setValue(optionalValue(Price.Markup));
    Row.fieldByName(QStringLiteral("LINEUNITMARGIN")).setValue(optionalValue(Price.Margin));
}

// The object names given here are looked up again with findChild, for instance edtLeadTime,
// cbxDurationScale and grpSetup. Renaming one here makes those lookups come back null, and the
// step that depends on them is then skipped without a message.
const FormSpec kHeader{QList<PageSpec>{{.name = "pnlHeader", .groups = {{.name = "grpHeader", .columns = 4, .fields = {
    readOnlyField("edtItemCode", "ITEMCODE", "Item Code"),
    readOnlyField("edtItemDescription", "ITEMDESCRIPTION", "Description"),
    readOnlyField("edtItemUnit", "ITEMUNIT", "Unit"),
    editField("edtLeadTime", "ASSEMBLYLEADTIME", "Lead Time"),
    labelled(editField("edtDuration", "ASSEMBLYDURATION", "Run Duration"), "lblDuration"),
    labelled(fieldOf(FieldKind::Combo, "cbxDurationScale", "ASSEMBLYDURATIONSCALE", "Scale"), "lblDurationScale"),
    labelled(editField("edtDurationPer", "ASSEMBLYDURATIONPER", "Per Qty"), "lblDurationPer")}},
    {.name = "grpSetup", .caption = "Setup", .fields = {
    editField("edtSetupDuration", "SETUPDURATION", "Setup Duration"),
    fieldOf(FieldKind::Combo, "cbxSetupScale", "SETUPDURATIONSCALE", "Scale"),
    editField("edtAvgRunQty", "AVGRUNQTYFORSETUP", "Qty for Setup Cost Ratio")}, .besidePrevious = true}}}}};

// The header's markup column is spelled PLANNEDMARKUPERCENT, while the quantity breaks use
// PLANNEDMARKUPPERCENT with a double P. The two names are not interchangeable. Markup and margin
// are the only figures open to typing in this group.
const GroupSpec kCosting{.name = "grpCosting", .columns = 4, .fields = {
    readOnlyField("edtBomItemCost", "BOMITEMCOST", "Item Cost"),
    readOnlyField("edtBomDescriptorCost", "BOMDESCRIPTORCOST", "Descriptor Cost"),
    readOnlyField("edtBomLabourCost", "BOMLABOURCOST", "Labour Cost"),
    readOnlyField("edtRolledUpCost", "BOMROLLEDUPCOST", "Total Rolled Up Cost"),
    readOnlyField("edtRolledUpUnitCost", "BOMROLLEDUPUNITCOST", "Unit Rolled Up Cost"),
    editField("edtPlannedMarkup", "PLANNEDMARKUPERCENT", "Estimated Markup %"),
    editField("edtPlannedMargin", "PLANNEDMARGINPERCENT", "Estimated Margin %"),
    readOnlyField("edtPlannedUnitPrice", "PLANNEDUNITPRICE", "Estimated Unit Sell Price")}};

// Repeats header figures read-only above the tabs, so they stay in view on every page. Both groups
// are bound to the same dataset and so show the same row.
const GroupSpec kValues{.name = "grpValues", .columns = 5, .fields = {
    readOnlyField("edtValuePrice", "PLANNEDUNITPRICE", "Price"),
    readOnlyField("edtValueCost", "BOMROLLEDUPUNITCOST", "Cost"),
    readOnlyField("edtValueMargin", "PLANNEDMARGINPERCENT", "Margin %"),
    readOnlyField("edtValueMarkup", "PLANNEDMARKUPERCENT", "Markup %"),
    readOnlyField("edtValueHours", "PLANNEDHOURS", "Hours")}};

// These editors are bound to the same dataset as the line grid, so typing in the panel and typing
// in a cell change the same row and run the same handlers.
const GroupSpec kLineEntry{.name = "grpLineEntry", .columns = 4, .fields = {
    fieldOf(FieldKind::Combo, "cbxLineType", "CODETYPE", "Line Type"),
    lookupField("edtLineCode", "LINECODE", "Code", 0),
    editField("edtLineDescription", "LINEDESCRIPTION", "Description", 255),
    editField("edtPerQty", "PERQTY", "Qty"),
    editField("edtLineUnitCost", "LINEUNITCOST", "Unit Cost"),
    editField("edtLineUnitMarkup", "LINEUNITMARKUP", "Markup %"),
    editField("edtLineUnitMargin", "LINEUNITMARGIN", "Margin"),
    editField("edtLineUnitPrice", "LINEUNITPRICE", "Unit price"),
    lookupField("edtAnalysisGroup", "ANALYSISGROUP", "Analysis Group", 1027),
    readOnlyField("edtLineExtendedCost", "LINEEXTENDEDCOST", "Extended Cost"),
    readOnlyField("edtLineExtendedPrice", "LINEEXTENDEDPRICE", "Extended Price")}};

QList<ColumnDecl> lineColumns()
{
    QList<ColumnDecl> c{ComboColumn("RUNORSETUP", "Run or Setup", 60, "RUN_SETUP"), {"STEPSEQUENCE", "Seq", 45},
                        {"STEPNAME", "Step", 90},        {"LINENUMBER", "Line No", 55},
                        {"CODETYPE", "Line Type", 110},  {"LINECODE", "Code", 110},
                        {"LINEDESCRIPTION", "Description", 200}, {"LINEUNIT", "Unit", 65, 3000},
                        {"PERQTY", "Qty", 70},           {"LINEUNITCOST", "Unit Cost", 80},
                        {"LINEUNITMARKUP", "Markup %", 65}, {"LINEUNITMARGIN", "Margin", 65},
                        {"LINEUNITPRICE", "Unit price", 80}, {"LINEEXTENDEDCOST", "Extended Cost", 90},
                        {"LINEEXTENDEDPRICE", "Extended Price", 90}, {"LINESCRAPPERCENT", "Scrap %", 60}};
    // Positions 13 and 14 are LINEEXTENDEDCOST and LINEEXTENDEDPRICE. Inserting a column ahead of
    // them shifts these numbers, and other columns would then be locked.
    c[13].readOnly = true;
    c[14].readOnly = true;
    return c;
}

} // namespace

// Remembers which figure leads when a line is repriced. It is a function static, so it is shared
// by all lines, outlives the screen and starts as Cost. Both a typed figure and a header update
// change it, and the next edit starts from what they left.
TPriceDriver &configuredPriceDriver()
{
    static TPriceDriver driver = TPriceDriver::Cost;
    return driver;
}

TfrmSalesBOM::TfrmSalesBOM()
    : ui::TScreenForm(QStringLiteral("frmSalesBOM"), QStringLiteral("Configured Bill of Material"))
{
    declare(ui::ScreenDeclaration{}, common::companyScreenContext());
    setMinimumSize(840, 600);
    resize(1200, 720);
    buildDataSets();
    buildPages();
    connect(this, &ui::TScreenForm::closing, this, [this] { closingScreen(); });
    // Focus decides whether the breaks or the header receive the commands on the costing page. The
    // breaks grid is tested first because it lies inside that page. Focus that moves to the strip,
    // or out of the screen altogether, changes nothing, so clicking Save still acts on the dataset
    // that was being edited.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (!now || !isAncestorOf(now))
            return;
        if (DBBreaksView && DBBreaksView->isAncestorOf(now))
            m_breaksDrive = true;
        else if (tsCostingPricing && tsCostingPricing->isAncestorOf(now))
            m_breaksDrive = false;
        else if (QWidget *header = findChild<QWidget *>(QStringLiteral("pnlHeaderFields")); header && header->isAncestorOf(now))
            m_breaksDrive = false;
        updateActions();
    });
}

// Declares the five datasets of both sides and hangs the handlers on them; nothing is opened here.
// The handlers capture table and key names by value because those are locals of the loop, while
// m_lineKey and m_itemCode are read through this at the time of the call, after openLine has set
// them.
void TfrmSalesBOM::buildDataSets()
{
    const auto rows = [this](const QString &Name, const QString &Table, const char *Key, const QString &OrderBy) {
        ui::DataSetDecl d;
        d.selectSql = QStringLiteral("select * from %1 where %2 = :%3").arg(Table, QLatin1String(Key), kLineKeyParam);
        if (!OrderBy.isEmpty())
            d.selectSql += QStringLiteral(" order by ") + OrderBy;
        d.updateTable = Table;
        d.fetchSize = 0;
        db::SqlDataSet *ds = addDataSet(Name, d);
        watchPendingChanges(ds);
        followActionDataSet(ds);
        return ds;
    };
    for (const TSide *side : {&kSales, &kJob}) {
        const QString sfx = QLatin1String(side->suffix);
        db::SqlDataSet *m = rows(QStringLiteral("qryMasterEntry") + sfx + QStringLiteral("_"), sideTable(*side, "BOMMASTER"),
                                 side->keyField, QString());
        db::SqlDataSet *s = rows(QStringLiteral("qryAssemblySteps") + sfx + QStringLiteral("_"), sideTable(*side, "BOMSTEPS"),
                                 side->keyField, QStringLiteral("STEPSEQUENCE, STEPNAME"));
        ui::DataSetDecl r;
        // The parameters carry the names of the step's own fields, key included, because the steps
        // dataset is the master source and supplies them. That is why openLine sets no parameter
        // for the resources and opens them only after the steps.
        r.selectSql = QStringLiteral("select * from %1 where %2 = :%2 and STEPNAME = :STEPNAME and STEPSEQUENCE = :STEPSEQUENCE")
                          .arg(sideTable(*side, "BOMRESOURCES"), QLatin1String(side->keyField));
        r.updateTable = sideTable(*side, "BOMRESOURCES");
        r.fetchSize = 0;
        db::SqlDataSet *res = addDataSet(QStringLiteral("qryAssemblyResources") + sfx + QStringLiteral("_"), r);
        res->setMasterSource(s);
        watchPendingChanges(res);
        followActionDataSet(res);
        db::SqlDataSet *l = rows(QStringLiteral("qryDetailLines") + sfx + QStringLiteral("_"), sideTable(*side, "BOMLINES"),
                                 side->keyField, QStringLiteral("STEPSEQUENCE, LINENUMBER"));
        db::SqlDataSet *b = rows(side == &kSales ? QStringLiteral("qrySalesQtyBreaks_") : QStringLiteral("qryJobQtyBreaks_"),
                                 sideTable(*side, "BOMQTYBREAKS"), side->keyField, QStringLiteral("QTYBREAK"));
        // The pointers are kept apart per side; master(), steps(), resources(), lines() and
        // breaks() choose between them by bForSales. Other code should go through those accessors.
        if (side == &kSales) {
            qryMasterEntry_ = m;
            qryAssemblySteps_ = s;
            qryAssemblyResources_ = res;
            qryDetailLines_ = l;
            qrySalesQtyBreaks_ = b;
        } else {
            qryMasterEntryJob_ = m;
            qryAssemblyStepsJob_ = s;
            qryAssemblyResourcesJob_ = res;
            qryDetailLinesJob_ = l;
            qryJobQtyBreaks_ = b;
        }
        const QString keyField = QLatin1String(side->keyField);
        const QString stepTable = sideTable(*side, "BOMSTEPS");
        const QString lineTable = sideTable(*side, "BOMLINES");
        // A new line starts as an item line of the run, with the next free number, on the bill's
        // first step. Without any step the name stays null, and the sequence is still asked for
        // with an empty name.
        l->onNewRecord = [this, keyField, stepTable, lineTable](db::DataSet &Row) {
            Row.fieldByName(keyField).setValue(m_lineKey);
            Row.fieldByName(QStringLiteral("CODETYPE")).setValue(QStringLiteral("Item Code"));
            Row.fieldByName(QStringLiteral("ITEMCODE")).setValue(m_itemCode);
            Row.fieldByName(QStringLiteral("LINESCRAPPERCENT")).setValue(0);
            Row.fieldByName(QStringLiteral("RUNORSETUP")).setValue(QStringLiteral("Run"));
            Row.fieldByName(QStringLiteral("LINENUMBER"))
                .setValue(documents::GetNextBOMLineNumber(lineTable, m_itemCode, m_lineKey));
            const QString step = documents::GetFirstBOMStepName(m_itemCode, stepTable, m_lineKey);
            Row.fieldByName(QStringLiteral("STEPNAME")).setValue(step.isEmpty() ? QVariant() : QVariant(step));
            Row.fieldByName(QStringLiteral("STEPSEQUENCE"))
                .setValue(documents::GetBOMStepSequence(m_itemCode, step, stepTable, m_lineKey));
        };
        l->onFieldChange = [this](db::DataSet &Row, db::Field &Field) { lineFieldChanged(Row, Field); };
        // A typed code must exist in the master of its type; it is kept as
        // that master stores it.
        l->beforePost = [this](db::DataSet &Row) {
            QString error;
            const QString typed = Row.fieldByName(QStringLiteral("LINECODE")).asString();
            // An exception thrown here stops the post, so a refused code leaves the row in edit
            // with the text as typed. An accepted code is replaced by the stored spelling only
            // where the two differ.
            const QString stored =
                documents::CheckedLineCode(Row.fieldByName(QStringLiteral("CODETYPE")).asString(), typed, &error);
            if (!error.isEmpty())
                throw core::RecordRefused(error);
            if (!stored.isEmpty() && stored != typed)
                Row.fieldByName(QStringLiteral("LINECODE")).setValue(stored);
            const auto moved = [&Row](const char *Name) {
                const db::Field f = Row.fieldByName(QLatin1String(Name));
                return f.value() != f.oldValue();
            };
            // Whether the row may have changed its place has to be noted before the post, while
            // the insert state and the old values can still be read. linePosted uses the answer
            // afterwards.
            m_lineMayMove = Row.state() == db::DataSetState::Insert || moved("STEPSEQUENCE") || moved("LINENUMBER");
        };
        l->afterPost = [this](db::DataSet &) { linePosted(); };
        s->onNewRecord = [this, keyField, stepTable](db::DataSet &Row) {
            Row.fieldByName(keyField).setValue(m_lineKey);
            Row.fieldByName(QStringLiteral("ITEMCODE")).setValue(m_itemCode);
            Row.fieldByName(QStringLiteral("STEPSEQUENCE"))
                .setValue(documents::GetNextBOMStepSequence(stepTable, m_itemCode, m_lineKey, true));
        };
        s->beforePost = [](db::DataSet &Row) {
            if (Row.fieldByName(QStringLiteral("STEPNAME")).asString().trimmed().isEmpty())
                throw core::RecordRefused(QStringLiteral("Please enter a Step Name"));
        };
        // A step name known to STEPNAMES brings its description along and overwrites what was
        // there. An unknown name is accepted and leaves the description alone.
        s->onFieldChange = [](db::DataSet &Row, db::Field &Field) {
            if (Field.name() != QLatin1String("STEPNAME"))
                return;
            const common::FirstRow n = common::ReadFirstRow(
                QStringLiteral("select first 1 STEPDESCRIPTION from STEPNAMES where STEPNAME = :S"),
                {{QStringLiteral("S"), Field.asString()}});
            if (n.Found)
                Row.fieldByName(QStringLiteral("STEPDESCRIPTION")).setValue(n.value(QStringLiteral("STEPDESCRIPTION")));
        };
        res->onNewRecord = [this, keyField, s](db::DataSet &Row) {
            Row.fieldByName(keyField).setValue(m_lineKey);
            Row.fieldByName(QStringLiteral("ITEMCODE")).setValue(m_itemCode);
            Row.fieldByName(QStringLiteral("RESOURCETYPE")).setValue(QStringLiteral("Employee"));
            // The resource takes over name and sequence of the current step. Its dataset selects
            // on exactly these fields, so a row without them would be gone after the next read.
            Row.fieldByName(QStringLiteral("STEPNAME")).setValue(s->fieldByName(QStringLiteral("STEPNAME")).value());
            Row.fieldByName(QStringLiteral("STEPSEQUENCE")).setValue(s->fieldByName(QStringLiteral("STEPSEQUENCE")).value());
        };
        b->onNewRecord = [this, keyField](db::DataSet &Row) {
            Row.fieldByName(keyField).setValue(m_lineKey);
            Row.fieldByName(QStringLiteral("ITEMCODE")).setValue(m_itemCode);
            Row.fieldByName(QStringLiteral("OVERRIDEMARGINS")).setValue(0);
            Row.fieldByName(QStringLiteral("PRINTONQUOTE")).setValue(0);
        };
        // Ticking the override opens the margin and markup columns at once, without waiting for a
        // post; moving to another row does the same through the connection below.
        b->onFieldChange = [this](db::DataSet &, db::Field &Field) {
            if (Field.name() == QLatin1String("OVERRIDEMARGINS"))
                updateBreakColumns();
        };
        connect(b, &db::DataSet::currentRowChanged, this, [this] { updateBreakColumns(); });
        m->onNewRecord = [this, keyField](db::DataSet &Row) {
            Row.fieldByName(keyField).setValue(m_lineKey);
            Row.fieldByName(QStringLiteral("ITEMCODE")).setValue(m_itemCode);
            // The lead time is proposed from the item master. The run duration starts as 0 Hours
            // per 1, so the scale and the per quantity are never blank on a new header.
            Row.fieldByName(QStringLiteral("ASSEMBLYLEADTIME"))
                .setValue(db::variantInt64(common::ReadFirstRow(QStringLiteral("select LEADTIME from ITEMMASTER where ITEMCODE = :C"),
                                                                {{QStringLiteral("C"), m_itemCode}})
                                               .value(QStringLiteral("LEADTIME"))));
            Row.fieldByName(QStringLiteral("ASSEMBLYDURATION")).setValue(0);
            Row.fieldByName(QStringLiteral("ASSEMBLYDURATIONSCALE")).setValue(QStringLiteral("Hours"));
            Row.fieldByName(QStringLiteral("ASSEMBLYDURATIONPER")).setValue(1);
        };
        m->beforePost = [this](db::DataSet &Row) {
            const auto changed = [&Row](const char *Name) {
                const db::Field f = Row.fieldByName(QLatin1String(Name));
                return OptionalDecimalOfValue(f.value()) != OptionalDecimalOfValue(f.oldValue());
            };
            // The old values can be compared only before the post, while the question to the user
            // belongs after it. The two flags carry the finding over to headerPosted, which also
            // clears them.
            m_markupChanged = changed("PLANNEDMARKUPERCENT");
            m_marginChanged = changed("PLANNEDMARGINPERCENT");
        };
        m->afterPost = [this](db::DataSet &) { headerPosted(); };
    }
}

// Builds everything that does not depend on the side: strip, header row, tabs and tree. Grids and
// bound editors follow in bindSide. The form's layout has to be a vertical box, as the cast takes
// it for one without a check.
void TfrmSalesBOM::buildPages()
{
    auto *column = static_cast<QVBoxLayout *>(layout());
    // The strip: the commands, the price update, Related and Reports.
    auto *strip = new ui::TActionStrip(this, Qt::Horizontal);
    strip->addRecordButtons(MasterActions);
    btnUpdateLinePrice = new QPushButton(QStringLiteral("Update Sales Line Price"), strip);
    btnUpdateLinePrice->setObjectName(QStringLiteral("btnUpdateLinePrice"));
    strip->addWidget(btnUpdateLinePrice);
    connect(btnUpdateLinePrice, &QPushButton::clicked, this, [this] { core::RunHandler([this] { UpdateLinePrice(); }); });
    // The batch line entry for the bill's own lines.
    for (const char *caption : {"Lists", "Items", "Descriptors"}) {
        auto *b = new QPushButton(QLatin1String(caption), strip);
        b->setObjectName(QStringLiteral("btnBatch") + QLatin1String(caption));
        strip->addWidget(b);
        const QString which = QLatin1String(caption);
        connect(b, &QPushButton::clicked, this, [this, which] {
            core::RunHandler([this, which] {
                // Pending edits are posted first, so the batch dialog works on saved rows and the
                // refresh afterwards cannot meet an open edit. The kind passed on is 4 for a sales
                // bill and 5 for a job bill.
                postPending({lines(), master()});
                const int kind = bForSales ? 4 : 5;
                const QDateTime today = QDateTime::currentDateTime();
                bool added = false;
                if (which == QLatin1String("Lists"))
                    added = documents::ShowBatchLists(m_orderNumber, QString(), kind, today, QString(), QString(),
                                                      db::Decimal(1), m_lineKey, orderSite());
                else if (which == QLatin1String("Items"))
                    added = documents::ShowBatchItems(m_orderNumber, QString(), kind, today, QString(), db::Decimal(1),
                                                      m_lineKey, orderSite());
                else
                    added = documents::ShowBatchDescriptors(m_orderNumber, QString(), kind, today, QString(),
                                                            db::Decimal(1), m_lineKey, false);
                // The batch dialogs report whether they added rows. If so, header and lines are
                // read again and the cursor goes to the last line in step and line number order.
                if (added) {
                    master()->refresh();
                    lines()->refresh();
                    lines()->last();
                }
            });
        });
    }
    QMenu *links = linksMenu();
    for (const auto &[action, caption] :
         {std::pair{"acItems", "Items"}, std::pair{"acDragDropItems", "Drag List"}, std::pair{"acDescriptors", "Descriptors"},
          std::pair{"acLabourCodes", "Labour Codes"}, std::pair{"acEmployeeMaster", "Employees"},
          std::pair{"acAsset", "Company Assets"}, std::pair{"acWhereUsedInquiry", "Where Used Inquiry"}}) {
        const QString name = QLatin1String(action);
        links->addAction(QLatin1String(caption), this, [name] { core::RunHandler([name] { core::ExecuteActionByName(name); }); });
    }
    strip->addWidget(common::MakeRelatedButton(strip, links), true);
    m_strip = strip;
    column->insertWidget(0, strip);

    // The header, the line's price and the "Values" bar.
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("pnlHeaderFields"));
    auto *headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    auto *orderRow = new QHBoxLayout;
    for (const auto &[name, caption] : {std::pair{"edtOrderNumber", "Order Number"}, std::pair{"edtLineNumber", "Line Number"},
                                        std::pair{"edtItemStatus", "Status"}, std::pair{"edtSourcedBy", "Sourced By"}}) {
        auto *label = new QLabel(QLatin1String(caption), header);
        auto *edit = new QLineEdit(header);
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(true);
        ui::nameFieldByCaption(label, edit);
        orderRow->addWidget(label);
        orderRow->addWidget(edit);
    }
    lblLinePrice = new QLabel(QStringLiteral("Sales Line Unit Sell Price"), header);
    lblLinePrice->setObjectName(QStringLiteral("lblLinePrice"));
    edtLinePrice = new QLineEdit(header);
    edtLinePrice->setObjectName(QStringLiteral("edtLinePrice"));
    edtLinePrice->setReadOnly(true);
    ui::nameFieldByCaption(lblLinePrice, edtLinePrice);
    orderRow->addWidget(lblLinePrice);
    orderRow->addWidget(edtLinePrice);
    headerColumn->addLayout(orderRow);
    column->insertWidget(1, header);

    // The tab control is created only if there is none yet, so an existing one is kept and the
    // pages are added to it.
    if (!pcMaster) {
        pcMaster = new QTabWidget(this);
        pcMaster->setObjectName(QStringLiteral("pcMaster"));
        column->addWidget(pcMaster, 1);
    }
    // The page pointer is taken by reference, so the call sets the member itself. Each page gets a
    // vertical layout right away, which the later layout()->addWidget calls depend on.
    const auto page = [](QWidget *&Page, const char *Name, const char *Caption, QTabWidget *Tabs) {
        Page = new QWidget(Tabs);
        Page->setObjectName(QLatin1String(Name));
        new QVBoxLayout(Page);
        Tabs->addTab(Page, QLatin1String(Caption));
    };
    page(tsDetail, "tsDetail", "Detail", pcMaster);
    page(tsLines, "tsLines", "Lines", pcMaster);
    page(tsBOMTree, "tsBOMTree", "BOM Tree", pcMaster);
    pcDetail = new QTabWidget(tsDetail);
    pcDetail->setObjectName(QStringLiteral("pcBOMDetail"));
    tsDetail->layout()->addWidget(pcDetail);
    page(tsCostingPricing, "tsCostingPricing", "Costing && Pricing", pcDetail);
    page(tsInstructions, "tsInstructions", "Instructions", pcDetail);
    page(tsRoutingSteps, "tsRoutingSteps", "Routing Steps", pcDetail);
    page(tsRoutingResources, "tsRoutingResources", "Routing Resources", pcDetail);

    gbLines = new QGroupBox(tsLines);
    gbLines->setObjectName(QStringLiteral("gbLines"));
    new QVBoxLayout(gbLines);
    tsLines->layout()->addWidget(gbLines);
    auto *tree = new QVBoxLayout;
    tvBOMTree = new QTreeWidget(tsBOMTree);
    tvBOMTree->setObjectName(QStringLiteral("tvBOMTree"));
    tvBOMTree->setHeaderHidden(true);
    tree->addWidget(tvBOMTree);
    static_cast<QBoxLayout *>(tsBOMTree->layout())->addLayout(tree);
    // Connected after the pages are in place, because adding the first tab already changes the
    // current index and would otherwise run the page change on a half built screen.
    connect(pcMaster, &QTabWidget::currentChanged, this, [this](int Shown) {
        core::RunHandler([this, Shown] { mainPageChanging(Shown); });
    });
    connect(pcDetail, &QTabWidget::currentChanged, this, [this] {
        // Steps are posted before resources, since a resource row refers to its step by name and
        // sequence.
        core::RunHandler([this] { postPending({steps(), resources()}); });
        updateActions();
    });
}

// Binds the widgets to the datasets of the side the screen serves.
void TfrmSalesBOM::bindSide()
{
    // Runs once per form, from openLine, when bForSales is settled and the datasets are open. It
    // creates widgets on each call, so a second call would add a second set.
    lblLinePrice->setText(bForSales ? QStringLiteral("Sales Line Unit Sell Price") : QStringLiteral("Job Line Unit Sell Price"));
    btnUpdateLinePrice->setText(bForSales ? QStringLiteral("Update Sales Line Price") : QStringLiteral("Update Job Line Price"));
    // The reports of the side shown, for its bill's line.
    m_strip->addWidget(common::MakeReportsButton(m_strip, this,
                                                 bForSales ? QStringLiteral("acBTNConfiguredBOMReportsSales")
                                                           : QStringLiteral("acBTNConfiguredBOMReportsJobs"),
                                                 QStringLiteral("pumnuConfiguredBOMReports"), pumnuConfiguredBOMReports),
                       true);
    auto *header = findChild<QWidget *>(QStringLiteral("pnlHeaderFields"));
    auto *headerColumn = static_cast<QVBoxLayout *>(header->layout());
    // The accessors are resolved at this moment, so the editors stay tied to the datasets of this
    // side for the life of the form.
    TFormBuilder(master()).build(kHeader, headerColumn);
    auto *values = new QGroupBox(QStringLiteral("Values"), header);
    values->setObjectName(QStringLiteral("gbValues"));
    TFormBuilder(master()).fillGroup(kValues, values);
    headerColumn->addWidget(values);
    for (const char *name : {"cbxDurationScale", "cbxSetupScale"})
        if (auto *scale = findChild<ui::TDBComboBox *>(QLatin1String(name)))
            scale->setValues({QStringLiteral("Minutes"), QStringLiteral("Hours")});

    auto *costing = new QWidget(tsCostingPricing);
    costing->setObjectName(QStringLiteral("pnlCosting"));
    TFormBuilder(master()).fillGroup(kCosting, costing);
    tsCostingPricing->layout()->addWidget(costing);
    DBBreaksView = AddRowsGrid(tsCostingPricing, QStringLiteral("Breaks"), breaks(),
                               {{"QTYBREAK", "Alternate Qty", 80}, {"PLANNEDUNITCOST", "Unit Rolled Up Cost", 100},
                                {"OVERRIDEMARGINS", "Override Markup", 80}, {"PLANNEDMARGINPERCENT", "Margin %", 70},
                                {"PLANNEDMARKUPPERCENT", "Markup %", 70}, {"PLANNEDUNITPRICE", "Estimated Unit Price", 100},
                                {"PRINTONQUOTE", "Print on Quote", 80}});
    // Cost and resulting price of a break are shown but not typed. Margin and markup are left out
    // here because updateBreakColumns locks and unlocks them row by row.
    if (TGridColumn *c = DBBreaksView->columnByFieldName(QStringLiteral("PLANNEDUNITCOST")))
        c->readOnly = true;
    if (TGridColumn *c = DBBreaksView->columnByFieldName(QStringLiteral("PLANNEDUNITPRICE")))
        c->readOnly = true;
    auto *instructions = new QWidget(tsInstructions);
    TFormBuilder(master()).fillGroup(
        GroupSpec{.name = "grpInstructions", .fields = {wholeRow(fieldOf(FieldKind::Memo, "memAssemblyInstructions",
                                                                         "ASSEMBLYINSTRUCTIONS"))}},
        instructions);
    tsInstructions->layout()->addWidget(instructions);
    DBStepsView = AddRowsGrid(tsRoutingSteps, QStringLiteral("Steps"), steps(),
                              {{"STEPSEQUENCE", "Seq", 45}, {"STEPNAME", "Step", 100, 1119},
                               {"STEPDESCRIPTION", "Description", 160}, {"STEPINSTRUCTIONS", "Instructions", 160},
                               ComboColumn("STEPOVERLAP", "Step Overlap", 90, "STEP_OVERLAP"),
                               {"OVERLAPMINUTES", "Overlap Minutes", 70}, {"BUFFERMINUTES", "Buffer Minutes", 70}});
    DBResourcesView = AddRowsGrid(tsRoutingResources, QStringLiteral("Resources"), resources(),
                                  {{"STEPSEQUENCE", "Seq", 45}, {"STEPNAME", "Step", 100},
                                   ComboColumn("RESOURCETYPE", "Resource Type", 90, "RESOURCE_TYPE"),
                                   {"RESOURCENAME", "Resource Name", 140, 1040}});
    DBEntryView = AddRowsGrid(gbLines, QString(), lines(), lineColumns());
    DBEntryView->setObjectName(QStringLiteral("DBEntryView"));
    cxGridLines = qobject_cast<ui::TGrid *>(DBEntryView->parentWidget());
    // Carries the read-only marks of lineColumns() over to the grid's columns, so that the list of
    // declarations stays the one place to change them.
    for (const ColumnDecl &c : lineColumns())
        if (c.readOnly)
            if (TGridColumn *g = DBEntryView->columnByFieldName(c.field))
                g->readOnly = true;
    auto *entry = new QWidget(gbLines);
    entry->setObjectName(QStringLiteral("pnlLineEntry"));
    TFormBuilder(lines()).fillGroup(kLineEntry, entry);
    gbLines->layout()->addWidget(entry);
    // These texts are stored in CODETYPE and compared word for word in lineCodeChanged and in the
    // code cell's type list. A changed wording has to be changed in all of these places.
    if (auto *type = findChild<ui::TDBComboBox *>(QStringLiteral("cbxLineType")))
        type->setValues({QStringLiteral("Item Code"), QStringLiteral("Descriptor Code"), QStringLiteral("Labour Code")});
    bindLineCode();

    // The routing pages and fields are there only when the rules use them.
    const bool stepsUsed = configuredRulesFlag("STEPSUSED");
    const bool setupUsed = configuredRulesFlag("SETUPUSED");
    // Tabs are hidden and not removed, so the page pointers that actionDataSet compares with stay
    // valid when the rules leave routing out.
    pcDetail->setTabVisible(pcDetail->indexOf(tsRoutingSteps), stepsUsed);
    pcDetail->setTabVisible(pcDetail->indexOf(tsRoutingResources), stepsUsed);
    if (auto *setup = findChild<QWidget *>(QStringLiteral("grpSetup")))
        setup->setVisible(setupUsed);
    if (TGridColumn *c = DBEntryView->columnByFieldName(QStringLiteral("RUNORSETUP")))
        c->setVisible(setupUsed);
    for (const char *field : {"STEPSEQUENCE", "STEPNAME"})
        if (TGridColumn *c = DBEntryView->columnByFieldName(QLatin1String(field)))
            c->setVisible(stepsUsed);
}

// The code's button, in the grid and in the entry panel, picks a code of
// the line's type; an item among those a bill may use, which takes in
// made-to-order items configured by hand or by features.
void TfrmSalesBOM::bindLineCode()
{
    // The address of the form makes the registered name unique among the screens alive at the same
    // time. The entry panel's editor below has to build the very same name to share the lookup
    // with the grid column.
    m_codeCell = new documents::LineCodeCell(
        {.name = QStringLiteral("ConfiguredBOMLineCode") + QString::number(quintptr(this)),
         .typeField = QStringLiteral("CODETYPE"), .codeField = QStringLiteral("LINECODE"),
         .unitField = QStringLiteral("LINEUNIT"), .descriptionField = QStringLiteral("LINEDESCRIPTION"),
         .codeTypes = {QStringLiteral("Item Code"), QStringLiteral("Descriptor Code"), QStringLiteral("Labour Code")},
         .lookups = {{QStringLiteral("Item Code"), 1110}}},
        DBEntryView->columnByFieldName(QStringLiteral("LINECODE")), lines(), this);
    if (auto *code = findChild<ui::TButtonEdit *>(QStringLiteral("edtLineCode"))) {
        code->buttonCaptions.clear();
        code->setTag(0);
        code->setRepositoryItem(QStringLiteral("ConfiguredBOMLineCode") + QString::number(quintptr(this)));
        code->pressF3 = true;
    }
    common::AcceptDragListDrops(DBEntryView, [this](QObject *Source) { DBEntryViewDragDrop(Source); });
}

// Handles lines dropped from the drag list. A started line without a code is offered for
// cancelling first; if the user keeps it, or if a line with a code is still open, the rows stay in
// edit and nothing is dropped.
void TfrmSalesBOM::DBEntryViewDragDrop(QObject *Source)
{
    core::RunHandler([&] {
        if (!common::IsDragListSource(DBEntryView, Source))
            return;
        // A line started without its code gives way to the dropped ones.
        db::SqlDataSet *rows = lines();
        if (rows->isEditing() && rows->fieldByName(QStringLiteral("LINECODE")).asString().trimmed().isEmpty())
            common::CancelDataSetWithConfirm(*rows);
        if (rows->isEditing())
            return;
        common::DropDragListRows(DBEntryView, Source, QStringLiteral("LINECODE"), QStringLiteral("CODETYPE=Item Code"), true);
    });
}

// A posted line out of step and line number order with its neighbours
// sends the lines back into that order, the posted one still current.
void TfrmSalesBOM::linePosted()
{
    if (!m_lineMayMove)
        return;
    m_lineMayMove = false;
    db::SqlDataSet *rows = lines();
    // Only the direct neighbours are compared, as the other rows were in order before the post.
    // Places compare by step first and then by line number: 10/5 followed by 10/3 is out of order
    // and causes a refresh, 10/5 followed by 20/1 is not. The first and last row have one
    // neighbour less, and a negative row number counts as in order.
    const int row = rows->recNo();
    const auto place = [rows](int At) {
        return std::pair{db::variantInt64(rows->valueAt(At, QStringLiteral("STEPSEQUENCE"))),
                         db::variantInt64(rows->valueAt(At, QStringLiteral("LINENUMBER")))};
    };
    const bool inOrder = row < 0 || ((row == 0 || place(row - 1) <= place(row))
                                     && (row + 1 >= rows->recordCount() || place(row) <= place(row + 1)));
    if (!inOrder)
        rows->refresh();
}

db::SqlDataSet *TfrmSalesBOM::master() const { return bForSales ? qryMasterEntry_ : qryMasterEntryJob_; }
db::SqlDataSet *TfrmSalesBOM::steps() const { return bForSales ? qryAssemblySteps_ : qryAssemblyStepsJob_; }
db::SqlDataSet *TfrmSalesBOM::resources() const { return bForSales ? qryAssemblyResources_ : qryAssemblyResourcesJob_; }
db::SqlDataSet *TfrmSalesBOM::lines() const { return bForSales ? qryDetailLines_ : qryDetailLinesJob_; }
db::SqlDataSet *TfrmSalesBOM::breaks() const { return bForSales ? qrySalesQtyBreaks_ : qryJobQtyBreaks_; }

// Finds the owner of the line key, opens the datasets and fills the screen. The order matters:
// bForSales has to be set before any accessor is used, and m_itemCode before a handler can start a
// new row. False means there is no bill header; the user has been told and the caller must discard
// the form.
bool TfrmSalesBOM::openLine(qint64 LineKey)
{
    m_lineKey = LineKey;
    const common::FirstRow sales = common::ReadFirstRow(
        QStringLiteral("select LINECODE, ORDERNUMBER, LINENUMBER from SALESLINES where SYSUNIQUEID = :K"),
        {{QStringLiteral("K"), LineKey}});
    // The sales lines are asked first and win if the key is found there. In every other case the
    // line is taken as a job line, even if JOBLINES has no such key; the empty header then ends
    // the opening below.
    bForSales = sales.Found;
    const common::FirstRow line =
        sales.Found ? sales
                    : common::ReadFirstRow(
                          QStringLiteral("select LINECODE, ORDERNUMBER, LINENUMBER from JOBLINES where SYSUNIQUEID = :K"),
                          {{QStringLiteral("K"), LineKey}});
    m_itemCode = db::variantText(line.value(QStringLiteral("LINECODE")));
    m_orderNumber = db::variantText(line.value(QStringLiteral("ORDERNUMBER")));
    for (db::SqlDataSet *ds : {master(), steps(), lines(), breaks()}) {
        ds->setParam(kLineKeyParam, LineKey);
        ds->open();
    }
    if (master()->isEmpty()) {
        core::ShowMessageDialog(
            bForSales
                ? QStringLiteral("No Sales BOM Record exists, you may have changed Item to Manual after line was added, please re-add Sales Line")
                : QStringLiteral("No Job BOM Record exists, you may have changed Item to Manual after line was added, please re-add Job Line"),
            ui::MsgKind::Warning, ui::BtnOK);
        return false;
    }
    // The resources depend on the current step, so they open after the steps and only when there
    // is a bill to show.
    resources()->open();
    bindSide();
    const common::FirstRow item = common::ReadFirstRow(
        QStringLiteral("select ITEMSTATUS, SOURCEDBY from ITEMMASTER where ITEMCODE = :C"), {{QStringLiteral("C"), m_itemCode}});
    const auto show = [this](const char *Name, const QVariant &Value) {
        if (auto *e = findChild<QLineEdit *>(QLatin1String(Name)))
            e->setText(db::variantText(Value));
    };
    show("edtOrderNumber", line.value(QStringLiteral("ORDERNUMBER")));
    show("edtLineNumber", line.value(QStringLiteral("LINENUMBER")));
    show("edtItemStatus", item.value(QStringLiteral("ITEMSTATUS")));
    show("edtSourcedBy", item.value(QStringLiteral("SOURCEDBY")));
    // The line's price is known here only through the order screen. Without that screen, or when
    // it does not show this line, the field stays blank. For sales the local price is shown, for
    // jobs the order unit price.
    if (db::DataSet *orderLine = orderScreenLine())
        edtLinePrice->setText(db::variantText(
            orderLine->fieldByName(bForSales ? QStringLiteral("LOCALORDERUNITPRICE") : QStringLiteral("ORDERUNITPRICE")).value()));
    common::RestoreGridLayout(this, cxGridLines, DBEntryView, bForSales ? QStringLiteral("Sales") : QStringLiteral("Job"));
    updateActions();
    return true;
}

// Reads the site from the saved order header on each call, so a site changed and posted on the
// order meanwhile is used for the next costing.
QString TfrmSalesBOM::orderSite() const
{
    return db::variantText(
        common::ReadFirstRow(bForSales ? QStringLiteral("select SITENAME from SALESHEADER where ORDERNUMBER = :N")
                                       : QStringLiteral("select SITENAME from JOBHEADER where ORDERNUMBER = :N"),
                             {{QStringLiteral("N"), m_orderNumber}})
            .value(QStringLiteral("SITENAME")));
}

QString TfrmSalesBOM::orderScreenClass() const
{
    return bForSales ? QStringLiteral("TfrmSalesOrders") : QStringLiteral("TfrmJobOrders");
}

// The order screen is found by its class name among the open windows, so this code needs no link
// to that screen's type. A hidden window is passed over.
QWidget *TfrmSalesBOM::orderScreen() const
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this && core::FormClassName(w) == orderScreenClass() && w->isVisible())
            return w;
    return nullptr;
}

// The order screen's row of the line the bill belongs to, made current;
// null while the screen is closed or does not show the line.
db::DataSet *TfrmSalesBOM::orderScreenLine() const
{
    QWidget *screen = orderScreen();
    if (!screen)
        return nullptr;
    auto *rows = screen->findChild<db::SqlDataSet *>(QStringLiteral("qryDetailLines_"));
    if (!rows || !rows->isActive())
        return nullptr;
    // The order screen's cursor is moved only if it stands on another line. A caller gets the live
    // dataset of that screen and not a copy, so whatever it edits or posts happens there.
    if (rows->fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64() != m_lineKey
        && !rows->locate(QStringLiteral("SYSUNIQUEID"), m_lineKey))
        return nullptr;
    return rows;
}

// Reacts to a changed field of a line. Storing results changes fields as well and would lead
// straight back in here, so m_recomputing marks the fields being written by code, and the handler
// returns at once while it is set.
void TfrmSalesBOM::lineFieldChanged(db::DataSet &Row, db::Field &Field)
{
    if (m_recomputing)
        return;
    const QString name = Field.name();
    if (name == QLatin1String("CODETYPE")) {
        // Another type: what the old code brought no longer belongs.
        m_recomputing = true;
        for (const char *cleared : {"LINECODE", "LINEDESCRIPTION", "LINEUNIT"})
            Row.fieldByName(QLatin1String(cleared)).clear();
        m_recomputing = false;
        return;
    }
    if (name == QLatin1String("LINECODE")) {
        lineCodeChanged(Row);
        return;
    }
    // Only the four price figures lead to a new price. Quantity, description and the rest pass
    // through without any computing on this side.
    if (name != QLatin1String("LINEUNITCOST") && name != QLatin1String("LINEUNITMARKUP")
        && name != QLatin1String("LINEUNITMARGIN") && name != QLatin1String("LINEUNITPRICE"))
        return;
    // The edited figure may change the lead, and the line is then recomputed under the new one.
    // The last argument of the recomputing tells it that the price itself was typed.
    configuredPriceDriver() = DriverAfterEdit(name, configuredPriceDriver());
    TConfiguredLinePrice price = linePrice(Row);
    RecomputeLinePrice(price, configuredPriceDriver(), name == QLatin1String("LINEUNITPRICE"));
    m_recomputing = true;
    // The guard is taken back on a failure too. If it stayed set, later edits would no longer be
    // repriced.
    try {
        storeLinePrice(Row, price);
    } catch (...) {
        m_recomputing = false;
        throw;
    }
    m_recomputing = false;
}

// Brings in what a code stands for and prices the line from it. The steps build on each other:
// unit and analysis group are stored first, then the group gives the markup, and for a job the
// unit goes into the cost. A blank code changes nothing.
void TfrmSalesBOM::lineCodeChanged(db::DataSet &Row)
{
    const QString type = Row.fieldByName(QStringLiteral("CODETYPE")).asString();
    const QString code = Row.fieldByName(QStringLiteral("LINECODE")).asString();
    if (code.trimmed().isEmpty())
        return;
    m_recomputing = true;
    try {
        const QString site = orderSite();
        QString sql;
        // The three masters are read under the same short names U, D and G, so one block can store
        // the result. Any type other than descriptor and labour is looked up as an item.
        if (type == QLatin1String("Descriptor Code"))
            sql = QStringLiteral("select DESCRIPTORUNIT as U, DESCRIPTORDESCRIPTION as D, ANALYSISGROUP as G "
                                 "from DESCRIPTORMASTER where DESCRIPTORCODE = :C");
        else if (type == QLatin1String("Labour Code"))
            sql = QStringLiteral("select LABOURUNIT as U, LABOURDESCRIPTION as D, ANALYSISGROUP as G "
                                 "from LABOURMASTER where LABOURCODE = :C");
        else
            sql = QStringLiteral("select ITEMUNIT as U, ITEMDESCRIPTION as D, ANALYSISGROUP as G from ITEMMASTER where ITEMCODE = :C");
        const common::FirstRow m = common::ReadFirstRow(sql, {{QStringLiteral("C"), code}});
        // If the code is not found, unit, description and group keep their values and pricing goes
        // on with them. Whether the code may be saved is decided later, before the post.
        if (m.Found) {
            Row.fieldByName(QStringLiteral("LINEUNIT")).setValue(m.value(QStringLiteral("U")));
            Row.fieldByName(QStringLiteral("LINEDESCRIPTION")).setValue(m.value(QStringLiteral("D")));
            Row.fieldByName(QStringLiteral("ANALYSISGROUP")).setValue(m.value(QStringLiteral("G")));
        }
        // The database's own rule, as the bill's copy priced its lines.
        const QVariant markup = db::executeProcedure(*core::dmModule()->IBDatabase, QStringLiteral("CONFIGUREDBOM_MARKUP"),
                                                     {Row.fieldByName(QStringLiteral("ANALYSISGROUP")).value()},
                                                     core::dmModule()->ReadTransaction)
                                    .value(QStringLiteral("MARKUP"));
        // A changed code starts again at a quantity of 1, whatever was entered before.
        Row.fieldByName(QStringLiteral("PERQTY")).setValue(1);
        TConfiguredLinePrice price;
        price.Markup = DecimalOfValue(markup);
        price.Margin = OptionalDecimalOfValue(Row.fieldByName(QStringLiteral("LINEUNITMARGIN")).value());
        // Sales and job bills take their costs from different services; only the job one asks for
        // the unit. The cost is stored here because storeLinePrice leaves it out.
        price.Cost = bForSales ? items::GetAssemblyCostByCodeType(type, code, site, QString())
                               : items::GetJobLineCost(type, code, Row.fieldByName(QStringLiteral("LINEUNIT")).asString(),
                                                       site, QString());
        Row.fieldByName(QStringLiteral("LINEUNITCOST")).setValue(decimalValue(price.Cost));
        PriceFromCostAndMarkup(price);
        storeLinePrice(Row, price);
    } catch (...) {
        m_recomputing = false;
        throw;
    }
    m_recomputing = false;
}

// Runs after each header post and offers to pass a new markup or margin on to the lines. The flags
// are copied and cleared before anything else, so a refusal, an error or a later post does not ask
// the same question again. With no lines there is nothing to ask.
void TfrmSalesBOM::headerPosted()
{
    const bool markup = m_markupChanged, margin = m_marginChanged;
    m_markupChanged = m_marginChanged = false;
    if (!(markup || margin) || lines()->isEmpty())
        return;
    if (core::ShowMessageDialog(QStringLiteral("Do you wish to update lines for new Markup / Margin?"),
                                ui::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        return;
    UpdateLinesForHeader(HeaderUpdateDriver(markup, margin));
}

// Gives every line the header's markup or margin and reprices it. Driver should be Markup or
// Margin, as any other value is handled as Margin. The chosen driver also stays in force for the
// next edits made by hand.
void TfrmSalesBOM::UpdateLinesForHeader(TPriceDriver Driver)
{
    configuredPriceDriver() = Driver;
    const QVariant given = master()->fieldByName(Driver == TPriceDriver::Markup ? QStringLiteral("PLANNEDMARKUPERCENT")
                                                                                 : QStringLiteral("PLANNEDMARGINPERCENT"))
                               .value();
    db::SqlDataSet *rows = lines();
    // An open line is saved first, so that its typed figures take part and the later refresh does
    // not meet an unsaved row.
    if (rows->isEditing())
        rows->post();
    // All rows are loaded before counting. The loop and the progress bar both run to this count,
    // and a partly fetched set would leave the remaining lines at their old price.
    rows->fetchAll();
    const int count = rows->recordCount();
    // Every line or none: the lines are written in one unit of work and
    // read again once it is committed.
    core::ShowProgress(QStringLiteral("Processing..."), count, false);
    rows->disableControls();
    const QString sql = QStringLiteral("update %1 set LINEUNITMARKUP = :MARKUP, LINEUNITMARGIN = :MARGIN, "
                                       "LINEUNITPRICE = :PRICE where SYSUNIQUEID = :ID")
                            .arg(rows->updateTable());
    try {
        db::UnitOfWork unit(core::dmModule()->WriteTransaction);
        // The prices are written by a separate statement and not through the dataset, so the field
        // and post handlers of the lines do not run for each row. The dataset only supplies the
        // figures and the key.
        db::Query update(core::dmModule()->IBDatabase, sql, unit.transaction());
        rows->first();
        for (int i = 0; i < count; ++i, rows->next()) {
            TConfiguredLinePrice price = linePrice(*rows);
            if (Driver == TPriceDriver::Markup)
                price.Markup = OptionalDecimalOfValue(given);
            else
                price.Margin = OptionalDecimalOfValue(given);
            // The price is not the figure given here, hence false: cost and the chosen driver
            // determine it.
            RecomputeLinePrice(price, Driver, false);
            update.setParam(QStringLiteral("MARKUP"), optionalValue(price.Markup));
            update.setParam(QStringLiteral("MARGIN"), optionalValue(price.Margin));
            update.setParam(QStringLiteral("PRICE"), decimalValue(price.Price));
            update.setParam(QStringLiteral("ID"), rows->fieldByName(QStringLiteral("SYSUNIQUEID")).value());
            update.execute();
            core::UpdateProgress(i + 1);
        }
        unit.commit();
    } catch (...) {
        // Leaving the try block has already destroyed the unit of work, so the refresh reads what
        // the database holds after it ended. Progress window and controls are restored before the
        // error goes on to the caller.
        core::HideProgress();
        rows->enableControls();
        rows->refresh();
        throw;
    }
    core::HideProgress();
    rows->enableControls();
    rows->refresh();
    // The header is read again as well, after the lines are committed, so that the screen shows
    // the row as the database now has it.
    master()->refresh();
}

// Puts the bill's planned unit price on the order line and posts it there. Without the order
// screen standing open with this line, nothing happens at all, not even the posting of pending
// edits.
void TfrmSalesBOM::UpdateLinePrice()
{
    db::DataSet *orderLine = orderScreenLine();
    if (!orderLine)
        return;
    // Lines go first and the header second. Posting the header can lead to the question of
    // headerPosted and to new line prices, so the planned price is read only after both.
    postPending({lines(), master()});
    const db::Decimal planned = DecimalOfValue(master()->fieldByName(QStringLiteral("PLANNEDUNITPRICE")).value());
    if (!orderLine->isEditing())
        orderLine->edit();
    if (bForSales) {
        const common::FirstRow header = common::ReadFirstRow(
            QStringLiteral("select EXCHANGERATE, CURRENCYCODE from SALESHEADER where ORDERNUMBER = :N"),
            {{QStringLiteral("N"), m_orderNumber}});
        db::Decimal rate = DecimalOfValue(header.value(QStringLiteral("EXCHANGERATE")));
        // The rate on the open order screen takes precedence over the saved one, because it may
        // have been edited and not yet posted.
        if (QWidget *screen = orderScreen())
            if (auto *entry = screen->findChild<db::SqlDataSet *>(QStringLiteral("qryMasterEntry_"));
                entry && entry->isActive() && entry->findField(QStringLiteral("EXCHANGERATE")))
                rate = DecimalOfValue(entry->fieldByName(QStringLiteral("EXCHANGERATE")).value());
        // A missing or zero rate counts as 1, which leaves the price in the same amount.
        if (rate.isZero())
            rate = db::Decimal(1);
        const db::Decimal price = SalesLineUnitPrice(planned, rate);
        orderLine->fieldByName(QStringLiteral("ORDERUNITPRICE")).setValue(decimalValue(price));
        // The line is marked as overridden together with the price, for sales and jobs alike.
        orderLine->fieldByName(QStringLiteral("PRICEOVERRIDE")).setValue(1);
        db::Decimal today = items::GetExchangeRate(db::variantText(header.value(QStringLiteral("CURRENCYCODE"))),
                                                   QDateTime::currentDateTime());
        // The rate divides the price below, so zero must not get through. With a price of 120 and
        // a rate of 1.2 the field shows 100, rounded to at most four places; with a zero rate
        // replaced by 1 it shows 120.
        if (today.isZero())
            today = db::Decimal(1);
        edtLinePrice->setText(price.dividedBy(today, 4).toString());
    } else {
        orderLine->fieldByName(QStringLiteral("ORDERUNITPRICE")).setValue(decimalValue(planned));
        orderLine->fieldByName(QStringLiteral("PRICEOVERRIDE")).setValue(1);
        edtLinePrice->setText(planned.toString());
    }
    orderLine->post();
}

// Rebuilds the tree from the saved lines of this bill, starting at its item. Each node's children
// are the lines whose ITEMCODE is the node's code, read within the same line key. Unposted edits
// do not appear, which is why mainPageChanging posts before it calls this.
void TfrmSalesBOM::RefreshTree()
{
    const QString lineTable = lines()->updateTable();
    const QString keyField = bForSales ? QStringLiteral("SALESLINESYSUNIQUEID") : QStringLiteral("JOBLINESYSUNIQUEID");
    tvBOMTree->clear();
    auto *root = new QTreeWidgetItem(tvBOMTree, {m_itemCode});
    db::Query q(core::dmModule()->IBDatabase,
                QStringLiteral("select LINECODE, LINEDESCRIPTION, PERQTY, LINEUNIT from %1 where %2 = :K and ITEMCODE = :P "
                               "order by STEPSEQUENCE, LINENUMBER")
                    .arg(lineTable, keyField),
                core::dmModule()->ReadTransaction);
    const QStringList names{QStringLiteral("LINECODE"), QStringLiteral("LINEDESCRIPTION"), QStringLiteral("PERQTY"),
                            QStringLiteral("LINEUNIT")};
    // One statement for every node; a code already on the path from the
    // root is shown but not opened again.
    std::function<void(QTreeWidgetItem *, const QString &, int, QStringList)> fill =
        [&](QTreeWidgetItem *Parent, const QString &Key, int Level, QStringList Path) {
            // The children are collected and the query closed before going deeper, because the
            // recursion runs the same statement with other parameters and would destroy an open
            // result.
            QVector<QVariantList> children;
            q.setParam(QStringLiteral("K"), m_lineKey);
            q.setParam(QStringLiteral("P"), Key);
            q.execute();
            while (q.next())
                children.append({q.value(0), q.value(1), q.value(2), q.value(3)});
            q.close();
            for (const QVariantList &row : children) {
                auto *node = new QTreeWidgetItem(Parent, {common::HierarchyNodeCaption(Level, names, row, {})});
                node->setForeground(0, common::BomTreeLevelColour(Level));
                const QString code = db::variantText(row.value(0));
                // Path holds the codes from the root down in upper case and is passed by value, so
                // each branch has its own. With A containing B and B containing A, the tree shows
                // A, B, A and stops there. The same part in two separate branches is opened in
                // both.
                if (!code.isEmpty() && !Path.contains(code.toUpper()))
                    fill(node, code, Level + 1, Path + QStringList{code.toUpper()});
            }
        };
    fill(root, m_itemCode, 1, {m_itemCode.toUpper()});
    root->setExpanded(true);
}

// Posts in the order given and stops at the first failure, since the exception leaves the loop.
// The rows after it stay in edit, so put first what the others depend on.
void TfrmSalesBOM::postPending(std::initializer_list<db::SqlDataSet *> Rows)
{
    for (db::SqlDataSet *ds : Rows)
        if (ds && ds->isEditing())
            ds->post();
}

// Saves pending edits when the main page changes. The tab control has already switched when this
// runs, so the page being left is known only from m_page, which therefore moves on only after the
// posts succeeded.
void TfrmSalesBOM::mainPageChanging(int Shown)
{
    const int left = m_page;
    if (left == Shown)
        return;
    try {
        postPending({lines(), master(), steps(), resources()});
    } catch (...) {
        // A refused post brings the user back to the page with the open edit. Signals are blocked
        // meanwhile, as going back would otherwise call this method again.
        QSignalBlocker block(pcMaster);
        pcMaster->setCurrentIndex(left);
        throw;
    }
    m_page = Shown;
    QWidget *page = pcMaster->widget(Shown);
    if (page == tsLines) {
        // The inner tabs are set back to costing while the lines are shown, so a return to the
        // detail page starts there.
        pcDetail->setCurrentWidget(tsCostingPricing);
        gbLines->setTitle(QStringLiteral("Item Code: ") + m_itemCode);
        if (auto *code = findChild<QWidget *>(QStringLiteral("edtLineCode")))
            code->setFocus();
    } else {
        // Leaving for the detail or tree page reads the breaks again, so that their costs and
        // prices are those now in the database.
        breaks()->refresh();
    }
    if (page == tsBOMTree)
        RefreshTree();
    updateActions();
}

// Margin and markup of a break can be typed only while its own override is 1. The lock belongs to
// the column and not to the row, so it has to be set anew for each current row. The check at the
// start covers calls that come before the grid exists.
void TfrmSalesBOM::updateBreakColumns()
{
    if (!DBBreaksView || !breaks()->isActive())
        return;
    const bool own = breaks()->fieldByName(QStringLiteral("OVERRIDEMARGINS")).asInt() == 1;
    for (const char *field : {"PLANNEDMARGINPERCENT", "PLANNEDMARKUPPERCENT"})
        if (TGridColumn *c = DBBreaksView->columnByFieldName(QLatin1String(field)))
            c->readOnly = !own;
}

// Tells which dataset the commands work on. The lines serve both their own page and the tree. On
// the costing page the focus noted in m_breaksDrive chooses between breaks and header, and the
// header is the answer wherever nothing else fits.
db::SqlDataSet *TfrmSalesBOM::actionDataSet() const
{
    if (!pcMaster || !pcDetail || !master())
        return nullptr;
    QWidget *page = pcMaster->currentWidget();
    if (page == tsLines || page == tsBOMTree)
        return lines();
    QWidget *sub = pcDetail->currentWidget();
    if (sub == tsRoutingSteps)
        return steps();
    if (sub == tsRoutingResources)
        return resources();
    if (sub == tsCostingPricing && m_breaksDrive)
        return breaks();
    return master();
}

void TfrmSalesBOM::updateActions()
{
    // Focus and tab signals can arrive before the actions or the inner tabs exist; there is
    // nothing to set then.
    if (!acAdd || !pcDetail)
        return;
    db::SqlDataSet *ds = actionDataSet();
    const bool costing = pcMaster && pcMaster->currentWidget() == tsDetail && pcDetail->currentWidget() == tsCostingPricing;
    db::SqlDataSet *saving = ds;
    // On the costing page Save and Cancel follow the focus, but Delete always means a quantity
    // break. The header row can therefore not be deleted from that page. acDeleteExecute makes the
    // same choice and has to stay in step with this.
    db::SqlDataSet *deleting = costing ? breaks() : ds;
    acAdd->setEnabled(ds != nullptr);
    const bool editing = saving && saving->isActive() && saving->isEditing();
    acSave->setEnabled(editing);
    acCancel->setEnabled(editing);
    acDelete->setEnabled(deleting && deleting->isActive() && !deleting->isEditing() && !deleting->isEmpty());
}

void TfrmSalesBOM::acAddExecute()
{
    const bool costing = pcMaster->currentWidget() == tsDetail && pcDetail->currentWidget() == tsCostingPricing;
    // Add on the costing page makes a new quantity break even while the focus is in the header
    // fields. The header itself is appended to only from a page where actionDataSet returns it.
    db::SqlDataSet *ds = costing ? breaks() : actionDataSet();
    if (!ds)
        return;
    if (ds == master()) {
        pcMaster->setCurrentWidget(tsDetail);
        ds->append();
        if (auto *lead = findChild<QWidget *>(QStringLiteral("edtLeadTime")))
            lead->setFocus();
    } else {
        // An open row is posted before the new one is started. If the post is refused, the
        // exception ends the method here and the user stays on the faulty row.
        if (ds->isEditing())
            ds->post();
        ds->append();
        if (ds == lines())
            if (auto *code = findChild<QWidget *>(QStringLiteral("edtLineCode")))
                code->setFocus();
    }
    updateActions();
}

// The editors are asked first, so a value still being typed can hold back the save. The post then
// runs guarded, and the buttons are set afresh afterwards.
void TfrmSalesBOM::acSaveExecute()
{
    if (db::SqlDataSet *ds = actionDataSet(); ds && ds->isEditing()) {
        if (!editorsAllowSave(ds))
            return;
        runGuarded([ds] { ds->post(); });
    }
    updateActions();
}

// Drops the open edit without asking. Only the dataset chosen by page and focus is cancelled; an
// edit open in another one stays.
void TfrmSalesBOM::acCancelExecute()
{
    if (db::SqlDataSet *ds = actionDataSet(); ds && ds->isEditing())
        ds->cancel();
    updateActions();
}

void TfrmSalesBOM::acDeleteExecute()
{
    const bool costing = pcMaster->currentWidget() == tsDetail && pcDetail->currentWidget() == tsCostingPricing;
    db::SqlDataSet *ds = costing ? breaks() : actionDataSet();
    if (!ds || ds->isEmpty())
        return;
    if (core::ShowMessageDialog(QStringLiteral("Delete Record?"), ui::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        return;
    // Reached only after a yes to the question. The buttons are set afresh afterwards, as the
    // deleted row may have been the last one.
    runGuarded([ds] { ds->deleteRecord(); });
    updateActions();
}

// Refreshes the order lines on the way out so the order screen shows what was changed through this
// bill. An order line still in edit is left alone, as a refresh would disturb the user's open
// entry.
void TfrmSalesBOM::closingScreen()
{
    if (db::DataSet *orderLine = orderScreenLine(); orderLine && !orderLine->isEditing())
        if (auto *rows = qobject_cast<db::SqlDataSet *>(orderLine))
            rows->refresh();
    // The layout is saved under the same name, Sales or Job, that openLine used to restore it. A
    // screen refused for want of a bill has no line grid yet and saves nothing.
    if (cxGridLines && DBEntryView && m_lineKey)
        common::SaveGridLayout(this, cxGridLines, DBEntryView, bForSales ? QStringLiteral("Sales") : QStringLiteral("Job"));
}

// Opens the screen for a line key. A screen that is still visible is only brought to the front: it
// keeps its own line, and the key passed in is not used. The key arrives as a double, which holds
// whole numbers exactly up to 2 to the power of 53.
void ShowConfiguredBOM(double LineKey)
{
    if (frmSalesBOM && frmSalesBOM->isVisible()) {
        common::BringFormToFront(frmSalesBOM.data());
        return;
    }
    // An old form that is closed but not yet destroyed is removed first; deleting a null pointer
    // does nothing. Each opening thus gets a fresh form, which openLine needs since it binds
    // widgets only once.
    delete frmSalesBOM.data();
    frmSalesBOM = new TfrmSalesBOM();
    common::PrepareScreen(frmSalesBOM.data());
    // The bill is loaded before the form is placed and shown, so a refused opening leaves only its
    // message and no empty window.
    if (!frmSalesBOM->openLine(qint64(LineKey))) {
        delete frmSalesBOM.data();
        return;
    }
    common::PlaceNewScreen(frmSalesBOM.data());
    frmSalesBOM->show();
}

void RegisterConfiguredBOMScreen()
{
    // Makes the screen callable by name with a list of arguments. The first one is the line key;
    // if the list is empty, value(0) yields an invalid variant and the key becomes 0. The routine
    // has no result to give, so it returns an invalid variant.
    core::RegisterOpenRoutine(QStringLiteral("ShowConfiguredBOM"), [](const QVariantList &args) {
        ShowConfiguredBOM(args.value(0).toDouble());
        return QVariant();
    });
}

} // namespace production
