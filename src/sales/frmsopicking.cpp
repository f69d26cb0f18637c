/*
 * Collects pick rows for one sales order in an in-memory table behind an editable grid, then posts
 * them to the order in one go. The constructor defines the columns, the shared row rules and the
 * event hooks; the first show opens the table and sets the date. Typed rows and prefilled rows run
 * through the same change handlers: setting the type clears the row, setting the code fills it, so
 * type must come before code. Posting checks the tracking values, resolves the rows to order lines
 * and closes the screen only when all of that succeeded.
 */
#include "sales/frmsopicking.h"

#include "common/additionalfields.h"
#include "common/datasetops.h"
#include "common/existencetests.h"
#include "common/gridlayouts.h"
#include "common/lookupvalues.h"
#include "common/recordscreen.h"
#include "common/screenprep.h"
#include "common/frmqrylookup.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/screenregistry.h"
#include "documents/additionalfields.h"
#include "documents/inventoryselection.h"
#include "documents/issuebatchform.h"
#include "documents/issuegrid.h"
#include "documents/issuetargets.h"
#include "documents/pickers.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/decimal.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/formspec.h"
#include "platform/ui/grideditors.h"
#include "sales/frmsalespickprefill.h"
#include "sales/pickposting.h"
#include "sales/salessettings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace sales {

namespace {

// The one open picking screen. A QPointer turns null by itself when the form is destroyed, so a
// later call finds null and not a dangling address.
QPointer<TfrmSOPicking> frmSOPicking;

} // namespace

// The steps build on each other: the default places go into the row rules, the columns must exist
// before the grid is bound to the table, and the rules must exist before a row event or a cell
// test runs, because those use m_rules without a null test.
TfrmSOPicking::TfrmSOPicking(const QString &OrderNumber, const QDate &OrderDate)
    : documents::TIssueBatchForm(documents::IssueBatchTexts{
          QStringLiteral("frmSOPicking"), QStringLiteral("Sales Order Picking"), QStringLiteral("SalesPicking"),
          QStringLiteral("Pick Date"),
          QStringLiteral("Use the button on the right to prefill pick lines based on planned qty's"),
          QStringLiteral("Prefill Pick Lines"),
          QStringLiteral("Use the button on the right to insert pick lines based on the entries above"),
          QStringLiteral("Update Sales Order ")}),
      m_orderNumber(OrderNumber), m_orderDate(OrderDate)
{
    QString receiptWarehouse, receiptLocation;
    // The call also returns the places for receipts. Picking takes stock out, so that pair is
    // received in locals and dropped.
    m_orderOverride = items::GetOrderDefaultLocations(QStringLiteral("Sales"), OrderNumber, m_orderWarehouse,
                                                      m_orderLocation, receiptWarehouse, receiptLocation);

    using FT = db::FieldType;
    // Size is the text length, or the total digits of a Numeric. Other methods address these
    // columns by name as plain text, so a renamed column has to change there too.
    const struct {
        const char *name;
        FT type;
        int size;
    } fields[] = {{"OrderNumber", FT::VarChar, 15},      {"PickDate", FT::Date, 0},
                  {"LineNumber", FT::Integer, 0},        {"CodeType", FT::VarChar, 20},
                  {"LineCode", FT::VarChar, 50},         {"PickUnit", FT::VarChar, 15},
                  {"PickedQty", FT::Numeric, 18},        {"TotalPickedQty", FT::Numeric, 18},
                  {"PickedUnitCost", FT::Numeric, 18},   {"LineDescription", FT::VarChar, 100},
                  {"PickWarehouse", FT::VarChar, 20},    {"PickLocation", FT::VarChar, 20},
                  {"SerialNo", FT::VarChar, 30},         {"ExpiryDate", FT::Date, 0},
                  {"BatchNo", FT::VarChar, 50},          {"RevisionNo", FT::VarChar, 10},
                  {"ItemGrade", FT::VarChar, 50},        {"ItemColour", FT::VarChar, 50},
                  {"ItemSize", FT::VarChar, 50},         {"RecordedNotes", FT::BlobText, 0},
                  {"LinkedCatalogueName", FT::VarChar, 20}, {"LineID", FT::Double, 0},
                  {"OverrideLocations", FT::Boolean, 0}, {"AnalysisCode", FT::VarChar, 20},
                  {"ADDITIONALFIELD_1", FT::VarChar, 100}, {"ADDITIONALFIELD_2", FT::VarChar, 100},
                  {"ADDITIONALFIELD_3", FT::VarChar, 100}, {"ADDITIONALFIELD_4", FT::VarChar, 100},
                  {"ADDITIONALDATEFIELD_1", FT::Date, 0}, {"ADDITIONALDATEFIELD_2", FT::Date, 0}};
    // Only Numeric columns get decimals: PickedQty becomes 18 digits with 4 decimals, while
    // PickUnit is 15 characters with 0.
    for (const auto &f : fields)
        tblIssues_->addField(QLatin1String(f.name), f.type, f.size, f.type == FT::Numeric ? 4 : 0);
    // The shared rules know nothing of this screen's naming, so they are told which columns hold
    // the unit, the places and the cost, and which order and default places apply.
    m_rules = std::make_unique<documents::IssueGridRules>(
        tblIssues_, tblHeader_, documents::IssueGridFields{QStringLiteral("PickUnit"), QStringLiteral("PickWarehouse"), QStringLiteral("PickLocation"),
                                     QStringLiteral("PickedUnitCost")},
        documents::IssueGridOrder{QStringLiteral("Sales"), QStringLiteral("SALESHEADER"), OrderNumber, m_orderOverride,
                                  m_orderWarehouse, m_orderLocation});

    buildGrid();

    // The hooks also run for values set by code, which the prefill relies on to have its rows
    // completed.
    tblIssues_->onNewRecord = [this](db::DataSet &ds) { tblIssues_NewRecord(ds); };
    // Only these two columns have follow-up work; a change in another column is simply stored.
    tblIssues_->onFieldChange = [this](db::DataSet &, db::Field &field) {
        if (field.name() == QLatin1String("CodeType"))
            tblIssues_CODETYPEChange();
        else if (field.name() == QLatin1String("LineCode"))
            tblIssues_LINECODEChange();
    };
    tblIssues_->afterScroll = [this](db::DataSet &) { tblIssues_AfterScroll(); };
    tblIssues_->beforePost = [this](db::DataSet &ds) { tblIssues_BeforePost(ds); };
    // Qt gives a view a new selection model when its model is replaced, and a connection made
    // earlier would stay with the old one. Keep this after buildGrid.
    connect(DBViewLines->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { DBViewLinesFocusedItemChanged(current); });
    connect(btnPost, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnPostClick(); }); });
    connect(btnPrefill, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnPrefillClick(); }); });
}

// The editor registry was handed plain pointers, while the unique_ptr members free the items after
// this body has run. Unregistering here keeps the registry from pointing at freed editors whose
// callbacks capture this form.
TfrmSOPicking::~TfrmSOPicking()
{
    if (m_codeEditor)
        ui::unregisterButtonEditorItem(m_codeEditor.get());
    if (m_qtyEditor)
        ui::unregisterButtonEditorItem(m_qtyEditor.get());
}

// Row numbers given to the grid's callbacks are used directly as row numbers of tblIssues_. That
// holds while the grid shows the rows in table order, so switching on sorting or filtering would
// need a translation between the two.
void TfrmSOPicking::buildGrid()
{
    ui::TGridDBTableView *v = DBViewLines;
    v->columnSorting = false;
    v->columnFiltering = false;
    v->gridMode = false;
    v->setDataSet(tblIssues_);
    const auto lookup = [](const QString &parent = QString()) {
        return core::RepositoryEditor(core::kGridOneButtonLookup, parent);
    };
    // Returns the new column, so that the caller can go on to set its editor or its read-only
    // flag.
    const auto add = [v](const char *field, const char *caption, int width, int tag = 0) {
        return v->addColumn(QLatin1String(field), QString::fromLatin1(caption), width, tag);
    };
    add("PickDate", "Date", 90);
    add("LineNumber", "Line No", 60)->readOnly = true;
    ui::TGridColumn *type = add("CodeType", "Line Type", 110);
    type->properties.kind = ui::EditorKind::Combo;
    type->properties.items = {kItemCode, kDescriptorCode, kKitsetCode, kCatalogueCode};
    // With free typing ruled out, a user can only choose one of the four constants, which the row
    // tests compare with exactly.
    type->properties.dropDownListOnly = true;

    // The code: typed codes are checked against their master, the button
    // (or F3) chooses one.
    m_codeEditor = std::make_unique<ui::ButtonEditorItem>();
    // The column finds its editor by this name. The form's address makes the name distinct for
    // each live instance, so one screen cannot pick up the editor of another.
    m_codeEditor->name = QStringLiteral("SOPickingLineCode%1").arg(quintptr(this));
    m_codeEditor->buttonClick = [this](ui::TButtonEdit &, int) {
        core::RunHandler([this] { DBViewLinesLINECODEPropertiesButtonClick(); });
    };
    // The two results have opposite senses: the editor expects true for a refused code, the method
    // returns false for one. Hence the negation.
    m_codeEditor->validate = [this](ui::TButtonEdit &, QString &display, QString &error) {
        return !DBViewLinesLINECODEPropertiesValidate(display, error);
    };
    ui::registerButtonEditorItem(m_codeEditor.get());
    ui::TGridColumn *code = add("LineCode", "Code", 120);
    code->properties.kind = ui::EditorKind::ButtonLookup;
    code->properties.repositoryName = m_codeEditor->name;

    ui::TGridColumn *unit = add("PickUnit", "Unit", 60, 3000);
    // The text ties the unit list to the LineCode column of tblIssues_, as it does for the
    // tracking columns further down; renaming that column means changing these strings too.
    unit->properties = lookup(QStringLiteral("DS1;tblIssues_;LineCode;"));

    m_qtyEditor = std::make_unique<ui::ButtonEditorItem>();
    m_qtyEditor->name = QStringLiteral("SOPickingQty%1").arg(quintptr(this));
    m_qtyEditor->buttonClick = [this](ui::TButtonEdit &, int) {
        core::RunHandler([this] { DBViewLinesISSUEQTYPropertiesButtonClick(); });
    };
    ui::registerButtonEditorItem(m_qtyEditor.get());
    ui::TGridColumn *qty = add("PickedQty", "Qty", 70);
    qty->properties.kind = ui::EditorKind::ButtonLookup;
    qty->properties.repositoryName = m_qtyEditor->name;
    // The stock button belongs to item rows only.
    qty->rowProperties = [this](int row, ui::EditorProperties &p) {
        // Runs per row, so one column can show two editors. A kitset row, for instance, loses the
        // registered button item along with the editor kind and gets a plain calculator.
        if (tblIssues_->valueAt(row, QStringLiteral("CodeType")).toString() != kItemCode) {
            p.kind = ui::EditorKind::Calc;
            p.repositoryName.clear();
        }
    };
    add("TotalPickedQty", "Qty To Date", 80)->readOnly = true;
    add("PickedUnitCost", "Unit Cost", 80);
    add("LineDescription", "Description", 200);
    ui::TGridColumn *warehouse = add("PickWarehouse", "Warehouse", 90, 1059);
    warehouse->properties = lookup();
    ui::TGridColumn *location = add("PickLocation", "Location", 90, 1003);
    location->properties = lookup();
    add("SerialNo", "Serial No", 100);
    ui::TGridColumn *expiry = add("ExpiryDate", "Expiry Date", 90);
    expiry->properties.kind = ui::EditorKind::Date;
    // Only the first entry spells out std::tuple, because the element type of the list is deduced
    // from it. The columns differ in field, caption and tag but share width and lookup.
    for (const auto &[field, caption, tag] : {std::tuple{"BatchNo", "Batch No", 1011}, {"RevisionNo", "Rev No", 1112},
                                              {"ItemSize", "Size", 1014}, {"ItemColour", "Colour", 1012},
                                              {"ItemGrade", "Grade", 1013}})
        add(field, caption, 80, tag)->properties = lookup(QStringLiteral("DS1;tblIssues_;LineCode;"));
    add("RecordedNotes", "Recorded Notes", 160)->properties.kind = ui::EditorKind::Memo;
    add("AnalysisCode", "Analysis Group", 100)->readOnly = true;

    // Which cells of a row may be edited.
    for (ui::TGridColumn *c : v->columns()) {
        // Columns that are read-only as a whole stay so and need no test per row.
        if (c->readOnly)
            continue;
        const QString field = c->fieldName();
        // The field name is captured by value because the callback runs long after this loop has
        // ended. It looks at the row's present type, so the answer follows a change of type.
        c->cellStyle = [this, field](int row, ui::TGridColumn::CellStyle &style) {
            style.readOnly = !DBViewLinesEditing(row, field);
        };
    }
}

// Tracking has the first word: 1 opens the cell, 0 or another positive value locks it, and a
// negative result leaves the decision to the type. In that last case an item row opens unit,
// warehouse and location but locks the cost, a descriptor row does the reverse, and a kitset row
// locks all four.
bool TfrmSOPicking::DBViewLinesEditing(int Row, const QString &FieldName) const
{
    const QString type = tblIssues_->valueAt(Row, QStringLiteral("CodeType")).toString();
    const int tracking = m_rules->trackingCellEditable(Row, FieldName);
    if (tracking >= 0)
        return tracking == 1;
    if (FieldName == QLatin1String("PickWarehouse") || FieldName == QLatin1String("PickLocation")
        || FieldName == QLatin1String("PickUnit"))
        return type == kItemCode;
    if (FieldName == QLatin1String("PickedUnitCost"))
        return type == kDescriptorCode;
    return true;
}

// A catalogue row needs its code before a quantity makes sense, so entering the quantity cell of
// such a row with a blank code sends the cursor to the code cell. Other columns and other row
// types are left alone.
void TfrmSOPicking::DBViewLinesFocusedItemChanged(const QModelIndex &Current)
{
    ui::TGridColumn *column = DBViewLines->column(Current.column());
    if (!column || column->fieldName() != QLatin1String("PickedQty") || Current.row() < 0)
        return;
    if (tblIssues_->valueAt(Current.row(), QStringLiteral("CodeType")).toString() == kCatalogueCode
        && tblIssues_->valueAt(Current.row(), QStringLiteral("LineCode")).toString().trimmed().isEmpty()) {
        const int code = int(DBViewLines->columns().indexOf(DBViewLines->columnByFieldName(QStringLiteral("LineCode"))));
        // The move waits for the event loop, because this runs inside the selection model's own
        // change signal and moving at once would nest a second change in it. The row is copied for
        // the same reason, and with this form as context the timer does not fire once the form is
        // gone.
        QTimer::singleShot(0, this, [this, row = Current.row(), code] {
            DBViewLines->setCurrentIndex(DBViewLines->model()->index(row, code));
        });
    }
}

// Defaults for each appended row, prefilled ones included; the prefill then overwrites most of
// them. The date is the one on the screen when the row is made. LineID 0 marks a row that carries
// no order line id yet.
void TfrmSOPicking::tblIssues_NewRecord(db::DataSet &ds)
{
    ds.fieldByName(QStringLiteral("OrderNumber")).setValue(m_orderNumber);
    ds.fieldByName(QStringLiteral("PickDate")).setValue(dteIssueDate->date());
    ds.fieldByName(QStringLiteral("CodeType")).setValue(kItemCode);
    ds.fieldByName(QStringLiteral("PickedQty")).setValue(QVariant::fromValue(db::Decimal(0)));
    ds.fieldByName(QStringLiteral("LineID")).setValue(0.0);
}

// A code belongs to its type, so a new type empties the code with its description and unit and
// puts the quantity back to 0.
void TfrmSOPicking::tblIssues_CODETYPEChange()
{
    db::DataSet &ds = *tblIssues_;
    if (ds.isEditing()) {
        // While the flag is set, tblIssues_LINECODEChange ignores the clearing of LineCode.
        m_filling = true;
        for (const char *clear : {"LineCode", "LineDescription", "PickUnit"})
            ds.fieldByName(QLatin1String(clear)).clear();
        ds.fieldByName(QStringLiteral("PickedQty")).setValue(QVariant::fromValue(db::Decimal(0)));
        m_filling = false;
    }
    // The row is still the same one, but its type is not, so the suggested codes have to be loaded
    // again.
    tblIssues_AfterScroll();
}

// Fills the row only for a code that came from outside. It stays out while the type change clears
// the row, while the rules write the code themselves, which would otherwise start a second fill
// inside the first, and when the code is blank.
void TfrmSOPicking::tblIssues_LINECODEChange()
{
    if (!m_filling && !m_rules->filling() && !rowText("LineCode").trimmed().isEmpty())
        fillFromCode(false);
}

void TfrmSOPicking::tblIssues_AfterScroll()
{
    // The code column suggests the codes of the row's type.
    if (tblIssues_->recNo() >= 0)
        items::FillLineCodeColumnLookupItems(DBViewLines->columnByFieldName(QStringLiteral("LineCode")),
                                             rowText("CodeType"));
}

// Throwing here refuses the row and leaves it in edit mode, which the button handlers test for
// with isEditing. The first gap in the order type, code, unit is the one reported, and text of
// spaces counts as blank. Quantity is not tested, so a row with 0 can be stored in the grid.
void TfrmSOPicking::tblIssues_BeforePost(db::DataSet &ds)
{
    if (ds.fieldByName(QStringLiteral("CodeType")).asString().trimmed().isEmpty())
        throw db::UsageError("Please select a Code Type");
    if (ds.fieldByName(QStringLiteral("LineCode")).asString().trimmed().isEmpty())
        throw db::UsageError("Please enter a Code");
    if (ds.fieldByName(QStringLiteral("PickUnit")).asString().trimmed().isEmpty())
        throw db::UsageError("Please select a Unit");
}

// Qt sends a show event each time the window is shown again, but the set-up may run only once, or
// it would put the date back to today. The flag is set before FormShow, so a show event raised
// during it does not start it again.
void TfrmSOPicking::showEvent(QShowEvent *event)
{
    ui::TScreenForm::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    core::RunHandler([this] { FormShow(); });
}

void TfrmSOPicking::FormShow()
{
    tblIssues_->open();
    dteIssueDate->setDate(QDate::currentDate());
    openHeader();
    // The setting only hides the column. The field stays in the table and is part of the rows.
    DBViewLines->columnByFieldName(QStringLiteral("PickedUnitCost"))->setVisible(salesSettings().DisplaySalesCosts);
    updateActions();
}

// This method and the next three only pass the call on to the shared rules, so a change in how a
// code is checked or fills its row belongs there.
bool TfrmSOPicking::DBViewLinesLINECODEPropertiesValidate(QString &Code, QString &Error)
{
    return m_rules->validateCode(Code, Error);
}

void TfrmSOPicking::itemPlaces(bool FromButton)
{
    m_rules->itemPlaces(FromButton);
}

void TfrmSOPicking::fillFromCode(bool FromButton)
{
    m_rules->fillFromCode(FromButton);
}

void TfrmSOPicking::DBViewLinesLINECODEPropertiesButtonClick()
{
    m_rules->codeButtonClick();
}

// An inactive or empty table ends this silently; otherwise the first missing value is named and
// nothing opens. The unit is passed on even when it is blank.
void TfrmSOPicking::DBViewLinesISSUEQTYPropertiesButtonClick()
{
    if (!tblIssues_->isActive() || tblIssues_->isEmpty())
        return;
    if (rowText("OrderNumber").trimmed().isEmpty()) {
        core::ShowInformationMessage(QStringLiteral("Please enter an Order No"));
        return;
    }
    if (rowText("CodeType").trimmed().isEmpty()) {
        core::ShowInformationMessage(QStringLiteral("Please select a Code Type"));
        return;
    }
    if (rowText("LineCode").trimmed().isEmpty()) {
        core::ShowInformationMessage(QStringLiteral("Please enter a Code"));
        return;
    }
    documents::SelectInventory(rowText("LineCode"), rowText("PickUnit"), tblIssues_, documents::SalesPicking);
}

// Appends a row for each order line the prefill query returns. The open cell and row are stored
// first; if the row is still in edit mode afterwards, it was refused and the prefill does not
// start.
void TfrmSOPicking::btnPrefillClick()
{
    ui::commitOpenCell(DBViewLines);
    common::PostDataSetWithRetry(*tblIssues_);
    if (tblIssues_->isEditing())
        return;
    // Answering Yes does not clear the grid: the existing rows stay and the new ones are added to
    // them.
    if (!tblIssues_->isEmpty()
        && core::ShowMessageDialog(QStringLiteral("You have existing entries - are you sure you wish to Pre-Fill?"),
                                   core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
               != ui::mrYes)
        return;
    const TSalesPickPrefill options = SelectSalesPickPrefill(m_orderNumber);
    if (!options.Result)
        return;
    // These names go into the query below, so that each line also brings the additional fields
    // that are copied into the row further down.
    QString fields;
    common::GetAdditionalFieldNames(QStringLiteral("SALESLINES"), fields);
    documents::ApplyAdditionalFieldsToTableView(DBViewLines, QStringLiteral("Sales Lines"), QString(), false);
    if (options.LineDate.isValid())
        dteIssueDate->setDate(options.LineDate.date());
    const QVector<QVariantMap> lines = SalesPickPrefillLines(options.OrderNo, fields);

    core::ShowProgress(QStringLiteral("Prefilling Pick Lines..."), int(lines.size()), false);
    DBViewLines->setUpdatesEnabled(false);
    // Runs on each way out, including the rethrow in the loop, so an error leaves neither a frozen
    // grid nor a progress display behind.
    const auto done = qScopeGuard([this] {
        core::HideProgress();
        DBViewLines->setUpdatesEnabled(true);
        updateActions();
    });
    db::DataSet &ds = *tblIssues_;
    int step = 0;
    for (const QVariantMap &line : lines) {
        const auto set = [&ds](const char *f, const QVariant &v) { ds.fieldByName(QLatin1String(f)).setValue(v); };
        // A null quantity counts as 0. A Decimal is taken as it is and other types are parsed from
        // their text, so the subtraction below is done in Decimal.
        const auto decimal = [&line](const char *f) {
            const QVariant v = line.value(QLatin1String(f));
            if (db::isNullValue(v))
                return db::Decimal(0);
            if (v.metaType() == QMetaType::fromType<db::Decimal>())
                return v.value<db::Decimal>();
            return db::Decimal::parse(v.toString());
        };
        // The quantity offered is what is still to be picked: with 10 ordered and 4 picked so far,
        // PickedQty becomes 6 and TotalPickedQty 4. It is set after the code, since filling from
        // the code could otherwise overwrite it. LineID keeps the order line's id with the row.
        ds.append();
        try {
            set("PickDate", options.LineDate.date());
            set("OrderNumber", options.OrderNo);
            // The type clears the new row; the code fills it from its
            // master and places it as a typed code would be.
            set("CodeType", line.value(QStringLiteral("CODETYPE")));
            set("LineCode", line.value(QStringLiteral("LINECODE")));
            set("LineNumber", line.value(QStringLiteral("LINENUMBER")));
            // The order line's own words over the master's.
            set("LineDescription", line.value(QStringLiteral("LINEDESCRIPTION")));
            set("PickUnit", line.value(QStringLiteral("LINEUNIT")));
            set("PickedQty", QVariant::fromValue(decimal("ORDERQTY") - decimal("TOTALPICKEDQTY")));
            set("TotalPickedQty", QVariant::fromValue(decimal("TOTALPICKEDQTY")));
            set("LineID", line.value(QStringLiteral("SYSUNIQUEID")).toDouble());
            set("AnalysisCode", line.value(QStringLiteral("ANALYSISCODE")));
            // Copies the additional fields by name. Null values are skipped, and so is a name for
            // which the table has no column.
            for (auto f = line.cbegin(); f != line.cend(); ++f) {
                if (!f.key().contains(QLatin1String("ADDITIONAL")) || f.value().isNull())
                    continue;
                if (db::Field *field = ds.findField(f.key())) {
                    const int size = field->def().size;
                    const QString text = f.value().toString();
                    // Text is cut to the column's length, so 120 characters in a column of 100
                    // keep the first 100. Other column types get the whole text.
                    field->setValue(field->type() == db::FieldType::VarChar && size > 0 ? text.left(size) : text);
                }
            }
            // This goes through tblIssues_BeforePost like a typed row. If the fourth line has no
            // unit, it is refused there, three rows remain and the lines after it are not read.
            ds.post();
        } catch (...) {
            // The rows before it stay; this one goes with the refusal.
            if (ds.isEditing())
                ds.cancel();
            throw;
        }
        core::UpdateProgress(++step);
    }
}

// Runs the tracking checks over all rows before anything is posted. A row number of 0 or more
// names the refused row; a negative one means that all passed. The cursor goes back to its old row
// only on success, so that after a refusal it stays where showRowRefusal left it.
bool TfrmSOPicking::CheckPickTracking()
{
    const int remembered = tblIssues_->recNo();
    const PickRefused failure = CheckPickRows(pickRowsOf(*tblIssues_));
    if (failure.row >= 0) {
        showRowRefusal(failure.row, failure.message);
        return false;
    }
    if (remembered >= 0)
        tblIssues_->moveTo(remembered);
    return true;
}

// Each step can end the posting with the screen still open. The tracking check comes before the
// question, so the user is not asked to confirm a batch that would then be refused.
void TfrmSOPicking::btnPostClick()
{
    ui::commitOpenCell(DBViewLines);
    common::PostDataSetWithRetry(*tblIssues_);
    if (tblIssues_->isEditing())
        return;
    if (tblIssues_->isEmpty())
        return;
    if (!CheckPickTracking())
        return;
    if (core::ShowMessageDialog(QStringLiteral("Are you sure you wish to update Sales Order now?"),
                                core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        return;
    // Both calls below work on this one snapshot, so the resolved order lines belong to exactly
    // the rows that are posted.
    const QList<PickRow> rows = pickRowsOf(*tblIssues_);
    // C++ tries the handlers from top to bottom, so the general one has to stay last. Each of them
    // returns before close(), which keeps the rows in the grid for another attempt. An Abort ends
    // without a message of its own.
    try {
        const QList<double> lines = ResolvePickLines(rows);
        PostPickRows(m_orderNumber, m_orderDate, tblHeader_->fieldByName(QStringLiteral("OverrideLocation")).asBool(),
                     rows, lines);
    } catch (const PickRefused &refused) {
        showRowRefusal(refused.row, refused.message);
        return;
    } catch (const documents::IssueTargetCancelled &) {
        core::ShowMessageDialog(documents::kCancelledByUser, core::MsgKind::Error, ui::BtnOK);
        return;
    } catch (const db::Abort &) {
        return;
    } catch (const std::exception &e) {
        core::ShowMessageDialog(QString::fromUtf8(e.what()), core::MsgKind::Error, ui::BtnOK);
        return;
    }
    close();
}

TfrmSOPicking *salesOrderPickingScreen()
{
    return frmSOPicking.data();
}

// If a screen is already open and can be brought to the front, both arguments are ignored and it
// keeps the order it was opened with.
void ShowSalesOrderPicking(const QString &OrderNumber, const QDate &OrderDate)
{
    if (common::BringFormToFront(frmSOPicking.data()))
        return;
    frmSOPicking = new TfrmSOPicking(OrderNumber, OrderDate);
    // Preparing and placing come before show(), because showing triggers FormShow, which opens the
    // table and the header.
    common::PrepareScreen(frmSOPicking.data(), -1, QString());
    common::PlaceNewScreen(frmSOPicking.data());
    frmSOPicking->show();
}

void RegisterPickingScreens()
{
    // QList::value gives an empty QVariant for a missing argument, so a call without arguments
    // opens the screen with a blank order number and an invalid date and does not fail on the
    // index.
    core::RegisterOpenRoutine(QStringLiteral("ShowSalesOrderPicking"), [](const QVariantList &args) {
        ShowSalesOrderPicking(args.value(0).toString(), args.value(1).toDate());
        return QVariant();
    });
}

} // namespace sales
