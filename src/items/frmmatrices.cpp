/*
 * Declares and runs the screen for matrices, each a master record with up to three axes and a set
 * of lines that place item or descriptor codes on them. matricesSpec describes the list, the
 * fields and the lines page; the base class builds the screen from it, and TfrmMatrices adds what
 * depends on the data. Two values steer the display: the matrix type decides whether the Z axis is
 * seen, and the current line's code type decides which codes its column offers. The follow...
 * methods apply these and are called again whenever the record, line or field behind them changes.
 */
#include "items/frmmatrices.h"

#include "common/commontext.h"
#include "common/datasetops.h"
#include "common/draglist.h"
#include "common/existencetests.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "items/itemservices.h"
#include "items/mastergrids.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"

#include <QPointer>

namespace items {

namespace {

using namespace ui;

// A QPointer turns null by itself when the window is destroyed, so it never dangles between
// openings.
QPointer<TfrmMatrices> frmMatrices;

const QString kMatrixStyle = QStringLiteral("MATRIXSTYLE");
const QString kMatrixType = QStringLiteral("MATRIXTYPE");
const QString kMatrixCodeType = QStringLiteral("CODETYPE");
const QString kMatrixLineCode = QStringLiteral("LINECODE");
const QString kMatrixLineUnit = QStringLiteral("LINEUNIT");
const QString kMatrixItemCode = QStringLiteral("Item Code");

// Typing is closed off, so a line picks one of two exact texts. followLineCodeType and
// MatrixLineUnit compare against them.
ColumnDecl matrixCodeTypeColumn()
{
    ColumnDecl c{"CODETYPE", "Code Type", 110};
    c.properties.kind = EditorKind::Combo;
    c.properties.items = {QStringLiteral("Item Code"), QStringLiteral("Descriptor Code")};
    c.properties.dropDownListOnly = true;
    return c;
}

// Called while the base class is still being constructed, so self may be stored here but not used.
// The defaults handler captures it and touches it later, when a new record is started.
common::RecordScreenSpec matricesSpec(TfrmMatrices *self)
{
    common::RecordScreenSpec s;
    s.formName = QStringLiteral("frmMatrices");
    s.caption = QStringLiteral("Matrices");
    s.list = common::MasterList(QStringLiteral("MATRIXMASTER"),
                                QStringLiteral("select SYSUNIQUEID, MATRIXSTYLE, MATRIXDESCRIPTION, MATRIXTYPE from "
                                               "MATRIXMASTER order by MATRIXSTYLE"),
                                {{"MATRIXSTYLE", "Matrix Style", 140},
                                 {"MATRIXDESCRIPTION", "Description", 300},
                                 {"MATRIXTYPE", "Matrix Type", 90}});
    // The Z axis label gets a name of its own so that followMatrixType can hide it together with
    // its editor.
    s.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlDetail", .groups = {{.name = "grpMatrix", .columns = 2, .fields = {
            {.name = "edtMatrixStyle", .field = "MATRIXSTYLE", .caption = "Matrix Style", .maxLength = 50,
             .boldLabel = true},
            editField("edtDescription", "MATRIXDESCRIPTION", "Description", 100),
            comboField("cbxMatrixType", "MATRIXTYPE", "Matrix Type", "MATRIX_TYPE"),
            lookupField("edtXAxis", "MATRIXDIMXCODE", "X Axis", 1170),
            lookupField("edtYAxis", "MATRIXDIMYCODE", "Y Axis", 1170),
            labelled(lookupField("edtZAxis", "MATRIXDIMZCODE", "Z Axis", 1170), "lblZAxis")}}}},
        {.name = "tsNotes", .caption = "Notes", .tabs = "pcNotes", .groups = {{.fields = {
            fieldOf(FieldKind::Memo, "memNotes", "MATRIXNOTES")}}}}}};
    s.codeField = kMatrixStyle;
    s.storeName = QStringLiteral("Matrices");
    s.listAfterCancelledInsert = true;
    s.links = {{.action = "acItems"}, {.action = "acDragDropItems"}, {.action = "acDescriptors"},
               {.action = "acMatrixImages"}, {.action = "acMatrixProperties"}};
    // The lines are tied to their matrix by the style text, so the style can be typed only while
    // the matrix is new.
    s.rules = {enabledWhileNew({"edtMatrixStyle"})};
    s.defaults = [self](db::DataSet &, const QString &) {
        FocusNewKey(self, "edtMatrixStyle");
    };
    // This is the one lines page, hence index 0 in linesDataSet(0) and linesView(0). The axis
    // columns take their lookup parameter from the master record's axis codes, while the unit
    // column takes it from the line's own code.
    s.linesPages = {{.page = "tsLines", .caption = "Lines", .frame = "gbLines", .framePrefix = "Matrix Style: ",
                     .dataSet = "qryDetailLines_", .table = "MATRIXDIMENSIONS", .linkField = kMatrixStyle,
                     .orderBy = "SYSUNIQUEID",
                     .columns = {matrixCodeTypeColumn(), LookupColumn("LINECODE", "Line Code", 140, 1004),
                                 LookupColumn("LINEUNIT", "Unit", 70, 3000, QStringLiteral("DS;qryDetailLines_;LINECODE")),
                                 LookupColumn("MATRIXDIMENSIONX", "X", 110, 3025,
                                              QStringLiteral("DS;qryMasterEntry_;MATRIXDIMXCODE")),
                                 LookupColumn("MATRIXDIMENSIONY", "Y", 110, 3025,
                                              QStringLiteral("DS;qryMasterEntry_;MATRIXDIMYCODE")),
                                 LookupColumn("MATRIXDIMENSIONZ", "Z", 110, 3025,
                                              QStringLiteral("DS;qryMasterEntry_;MATRIXDIMZCODE"))}}};
    return s;
}

} // namespace

// Runs before the master record is posted and stops the post by throwing. The checks go in order,
// so the user hears of the first problem only.
void CheckMatrixBeforePost(db::DataSet &Entry)
{
    if (FieldBlank(Entry, kMatrixStyle))
        throw core::RecordRefused(QStringLiteral("Please enter a Matrix Style"));
    if (FieldBlank(Entry, kMatrixType))
        throw core::RecordRefused(QStringLiteral("Please select a Matrix Type"));
    if (FieldBlank(Entry, QStringLiteral("MATRIXDESCRIPTION")))
        throw core::RecordRefused(QStringLiteral("Please enter a Description"));
    // Looked for on insert only: an existing matrix being edited would find its own stored record
    // and be refused as its own duplicate.
    if (Entry.state() == db::DataSetState::Insert
        && common::RecordExists(QStringLiteral("MATRIXMASTER"), kMatrixStyle, Entry.fieldByName(kMatrixStyle).asString()))
        throw core::RecordRefused(QStringLiteral("Sorry - Duplicate List Codes are not allowed"));
}

// Reads the unit from the master table of the code's kind. Whatever is not "Item Code", a blank
// type included, is looked up among the descriptors.
QString MatrixLineUnit(const QString &CodeType, const QString &LineCode)
{
    if (CodeType == kMatrixItemCode)
        return core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMUNIT"), LineCode,
                                        QStringLiteral("ITEMCODE"));
    return core::GetFieldValueByKey(QStringLiteral("DESCRIPTORMASTER"), QStringLiteral("DESCRIPTORUNIT"), LineCode,
                                    QStringLiteral("DESCRIPTORCODE"));
}

TfrmMatrices::TfrmMatrices(QWidget *parent) : TRecordScreen(matricesSpec(this), parent)
{
    resize(960, 620);
    qryDetailLines_ = linesDataSet(0);
    common::OfferCommonTexts(component<ui::TDBMemo>(QStringLiteral("memNotes")));
    qryMasterEntry_->beforePost = [](db::DataSet &d) { CheckMatrixBeforePost(d); };
    // A new line code brings its unit along, and a new code type switches the code column. Setting
    // the unit in here starts no further round, as LINEUNIT matches neither test.
    qryDetailLines_->onFieldChange = [this](db::DataSet &row, db::Field &field) {
        if (field.name() == kMatrixLineCode)
            row.fieldByName(kMatrixLineUnit).setValue(MatrixLineUnit(row.fieldByName(kMatrixCodeType).asString(), field.asString()));
        else if (field.name() == kMatrixCodeType)
            followLineCodeType();
    };
    // The lookup number and pick list belong to the column, not to a row, so they have to be set
    // again as the user moves between lines of different code types.
    connect(qryDetailLines_, &db::DataSet::currentRowChanged, this, [this] { followLineCodeType(); });
    ui::TGridDBTableView *lines = linesView(0);
    // A unit is chosen among an item's units; a descriptor has its one.
    if (ui::TGridColumn *unit = lines->columnByFieldName(kMatrixLineUnit))
        unit->cellStyle = [this](int row, ui::TGridColumn::CellStyle &style) {
            // Asks for the row being drawn, not the current one, since the grid shows item and
            // descriptor lines side by side.
            style.readOnly = qryDetailLines_->valueAt(row, kMatrixCodeType).toString() != kMatrixItemCode;
        };
    common::AcceptDragListDrops(lines, [this](QObject *source) { core::RunHandler([this, source] { dropItems(source); }); });
}

// Only the exact type "XY" hides the Z editor, its label and the Z column of the lines. With any
// other text, or none yet, they stay visible.
void TfrmMatrices::followMatrixType()
{
    // A matrix of two axes has no Z.
    const bool threeAxes = common::EntryText(qryMasterEntry_, kMatrixType) != QLatin1String("XY");
    for (const char *name : {"edtZAxis", "lblZAxis"})
        if (auto *w = component<QWidget>(QLatin1String(name)))
            w->setVisible(threeAxes);
    if (ui::TGridColumn *z = linesView(0)->columnByFieldName(QStringLiteral("MATRIXDIMENSIONZ")))
        z->setVisible(threeAxes);
}

void TfrmMatrices::followLineCodeType()
{
    // With the lines closed or no current row there is nothing to read, so the column is set up
    // for items, the type newLineDefaults gives a new line.
    const QString codeType = qryDetailLines_->isActive() && qryDetailLines_->recNo() >= 0
                                 ? qryDetailLines_->fieldByName(kMatrixCodeType).asString()
                                 : kMatrixItemCode;
    if (ui::TGridColumn *code = linesView(0)->columnByFieldName(kMatrixLineCode)) {
        code->setTag(codeType == QLatin1String("Descriptor Code") ? 1047 : 1004);
        FillLineCodeColumnLookupItems(code, codeType);
    }
}

void TfrmMatrices::fieldChanged(db::Field &field)
{
    if (field.name() == kMatrixType)
        followMatrixType();
}

// The record moved to may be of another type than the last, and no field change announces that.
void TfrmMatrices::recordShown()
{
    followMatrixType();
}

// Runs the captions first and then both follow methods, so the grid matches the matrix now shown.
// If the X axis code is COLOUR, for example, the X column is headed COLOUR.
void TfrmMatrices::linesShown(int)
{
    // The axis columns are captioned with the matrix's dimension codes.
    const struct {
        const char *column;
        const char *code;
    } axes[] = {{"MATRIXDIMENSIONX", "MATRIXDIMXCODE"}, {"MATRIXDIMENSIONY", "MATRIXDIMYCODE"},
                {"MATRIXDIMENSIONZ", "MATRIXDIMZCODE"}};
    for (const auto &a : axes)
        if (ui::TGridColumn *c = linesView(0)->columnByFieldName(QLatin1String(a.column)))
            c->setCaption(common::EntryText(qryMasterEntry_, QLatin1String(a.code)));
    followMatrixType();
    followLineCodeType();
}

void TfrmMatrices::newLineDefaults(int, db::DataSet &Row)
{
    // A fresh line needs a code type before its code is entered, because MatrixLineUnit picks the
    // table to search by it.
    Row.fieldByName(kMatrixCodeType).setValue(kMatrixItemCode);
}

void TfrmMatrices::dropItems(QObject *Source)
{
    // Tested before anything else, so that a drag from elsewhere cannot cancel a line the user has
    // begun.
    if (!common::IsDragListSource(linesView(0), Source))
        return;
    // A line started and left without a code gives way to the dropped ones.
    if (qryDetailLines_->isEditing() && FieldBlank(*qryDetailLines_, kMatrixLineCode))
        common::CancelDataSetWithConfirm(*qryDetailLines_);
    common::DropDragListRows(linesView(0), Source, kMatrixLineCode, QString(), false);
}

void ShowMatrices()
{
    common::OpenScreen(frmMatrices);
}

} // namespace items
