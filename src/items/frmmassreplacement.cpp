/*
 * Builds a modal dialog that swaps one component code for another in the parents that use it.
 * Choosing code types and codes fills the descriptions and units; Retrieve then copies the
 * matching parents into the in-memory table tblSelected_, which the grid edits.
 * UpdateSelectedParents checks the inputs, reads the table back as a list of rows and hands it to
 * UpdateMassReplacementRows, so ticking and typing in the grid touch no stored record before that.
 * Changing the parent types or the new code empties the table, because its rows were worked out
 * from those inputs.
 */
#include "items/frmmassreplacement.h"

#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QVBoxLayout>

namespace items {

namespace {

// These captions are also the values the code works with: lookupOfCodeType and the New Unit column
// compare them letter by letter, and the retrieve and update calls receive them as they read. A
// changed spelling here has to be changed there too.
const QStringList kCodeTypes = {QStringLiteral("Item Code"), QStringLiteral("Descriptor Code"),
                                QStringLiteral("Labour Code")};
// The box lists the kinds in this order; they are searched in the order
// of MassReplacementParentTypes().
const QStringList kParentTypeChoices = {QStringLiteral("Bills of Material"), QStringLiteral("Kitsets"),
                                        QStringLiteral("Templates"), QStringLiteral("Task Bills"),
                                        QStringLiteral("Lists")};

// Gives the lookup number that a code box carries as its tag for a code type. Text that is neither
// of the two named kinds falls through to 1004, the number for "Item Code".
int lookupOfCodeType(const QString &CodeType)
{
    if (CodeType == QLatin1String("Descriptor Code"))
        return 1010;
    if (CodeType == QLatin1String("Labour Code"))
        return 1063;
    return 1004;
}

// The parent types' box says "None selected" rather than nothing.
class ParentTypesCombo : public ui::TCheckComboBox {
public:
    using TCheckComboBox::TCheckComboBox;

protected:
    // Draws the box by hand with the checked text put in as the current text, since the style
    // option would otherwise carry the combo's own current entry. With nothing ticked it draws the
    // same words that parentTypesText() returns, so the two have to be kept alike.
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        option.currentText = checkedText().isEmpty() ? QStringLiteral("None selected") : checkedText();
        option.currentIcon = QIcon();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }
};

// Carries the four widgets of one side out of sideBox to the constructor. The pointers are
// borrowed: the widgets belong to the group box they were made in.
struct Side {
    QComboBox *type;
    ui::TButtonEdit *code;
    QLineEdit *description;
    QLineEdit *unit;
};

// Builds the old and the new side alike and names the widgets from Prefix: "Old" gives grpOld,
// cbxOldCodeType, edtOldCode, edtOldDescription and edtOldUnit. The caller reads the widgets from
// S.
QGroupBox *sideBox(const QString &Caption, const QString &Prefix, QWidget *Parent, Side &S)
{
    auto *box = new QGroupBox(Caption, Parent);
    box->setObjectName(QStringLiteral("grp%1").arg(Prefix));
    auto *form = new QFormLayout(box);
    S.type = new QComboBox(box);
    S.type->setObjectName(QStringLiteral("cbx%1CodeType").arg(Prefix));
    S.type->addItems(kCodeTypes);
    S.code = new ui::TButtonEdit(box);
    S.code->setObjectName(QStringLiteral("edt%1Code").arg(Prefix));
    S.code->setRepositoryItem(core::kEditOneButtonLookup);
    // 1004 matches "Item Code", the first entry of kCodeTypes and so the one the type box starts
    // on. codeTypeChanged sets the tag anew when another type is picked.
    S.code->setTag(1004);
    S.description = new QLineEdit(box);
    S.description->setObjectName(QStringLiteral("edt%1Description").arg(Prefix));
    // Description and unit are derived from the code by oldCodeChanged and newCodeChanged, so
    // nothing may be typed into them.
    S.description->setReadOnly(true);
    S.unit = new QLineEdit(box);
    S.unit->setObjectName(QStringLiteral("edt%1Unit").arg(Prefix));
    S.unit->setReadOnly(true);
    form->addRow(QStringLiteral("Code Type"), S.type);
    form->addRow(QStringLiteral("Code"), S.code);
    form->addRow(QStringLiteral("Description"), S.description);
    form->addRow(QStringLiteral("Unit"), S.unit);
    return box;
}

} // namespace

// Lays out the two sides with the parent types between them, then the table, the grid over it and
// the buttons. The signals are connected at the end, when the widgets their handlers use exist.
TfrmMassReplacement::TfrmMassReplacement(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMassReplacement"));
    setWindowTitle(QStringLiteral("Mass Replacement"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    Side old{}, rep{};
    top->addWidget(sideBox(QStringLiteral("Existing Component (Old)"), QStringLiteral("Old"), this, old));
    auto *parents = new QGroupBox(QStringLiteral("Parent Types"), this);
    parents->setObjectName(QStringLiteral("grpParentTypes"));
    auto *parentsLayout = new QFormLayout(parents);
    cbxParentTypes = new ParentTypesCombo(parents);
    cbxParentTypes->setObjectName(QStringLiteral("cbxParentTypes"));
    cbxParentTypes->setToolTip(QStringLiteral("Select all Parent Types for this Replacement"));
    cbxParentTypes->delimiter = QStringLiteral(",");
    // The entries go in exactly as kParentTypeChoices orders them, which chosenParentTypes relies
    // on when it matches ticks to names by position.
    cbxParentTypes->setCheckItems(kParentTypeChoices);
    parentsLayout->addRow(QStringLiteral("Select all Parent Types for this Replacement"), cbxParentTypes);
    btnRetrieve = new QPushButton(QStringLiteral("Retrieve"), parents);
    btnRetrieve->setObjectName(QStringLiteral("btnRetrieve"));
    // Starts disabled, as no parent type is ticked and no old code is entered yet;
    // applyRetrieveEnabling takes over from there.
    btnRetrieve->setEnabled(false);
    parentsLayout->addRow(btnRetrieve);
    top->addWidget(parents);
    top->addWidget(sideBox(QStringLiteral("Replacement Component (New)"), QStringLiteral("New"), this, rep));
    layout->addLayout(top);
    cbxOldCodeType = old.type;
    edtOldCode = old.code;
    edtOldDescription = old.description;
    edtOldUnit = old.unit;
    cbxNewCodeType = rep.type;
    edtNewCode = rep.code;
    edtNewDescription = rep.description;
    edtNewUnit = rep.unit;

    // The working copy behind the grid. Its field names are repeated in the columns below, in
    // Retrieve and in candidateRows, so a field added or renamed here must follow in those places.
    tblSelected_ = new db::MemTable(this);
    tblSelected_->setObjectName(QStringLiteral("tblSelected_"));
    tblSelected_->addField(QStringLiteral("SelectLine"), db::FieldType::Boolean);
    tblSelected_->addField(QStringLiteral("ParentType"), db::FieldType::VarChar, 30);
    tblSelected_->addField(QStringLiteral("ParentCode"), db::FieldType::VarChar, 50);
    tblSelected_->addField(QStringLiteral("OldQty"), db::FieldType::Double);
    tblSelected_->addField(QStringLiteral("OldUnit"), db::FieldType::VarChar, 15);
    tblSelected_->addField(QStringLiteral("NewQty"), db::FieldType::Double);
    tblSelected_->addField(QStringLiteral("NewUnit"), db::FieldType::VarChar, 15);
    tblSelected_->addField(QStringLiteral("ParentDescription"), db::FieldType::VarChar, 255);
    // The record id travels as a double and is cast back to qint64 in candidateRows. That is exact
    // for whole numbers up to 9007199254740992 (2 to the power 53).
    tblSelected_->addField(QStringLiteral("SYSUNIQUEID"), db::FieldType::Double);
    tblSelected_->open();

    auto *frame = new QGroupBox(QStringLiteral("Parents with Existing Components"), this);
    frame->setObjectName(QStringLiteral("grpParents"));
    auto *frameLayout = new QVBoxLayout(frame);
    auto *grid = new ui::TGrid(QStringLiteral("cxGrid1"), frame);
    DBView = grid->addTableView(QStringLiteral("DBView"));
    DBView->gridMode = false;
    DBView->setDataSet(tblSelected_);
    // Returns the new column so that a caller can go on to set its editor or hide it in the same
    // statement.
    const auto add = [this](const char *field, const char *caption, int width, bool readOnly) {
        ui::TGridColumn *c = DBView->addColumn(QLatin1String(field), QLatin1String(caption), width);
        c->readOnly = readOnly;
        return c;
    };
    add("SelectLine", "Select", 50, false)->properties.kind = ui::EditorKind::CheckBox;
    add("ParentType", "Parent Type", 110, true);
    add("ParentCode", "Parent Code", 120, true);
    add("OldQty", "Old Qty", 70, true);
    add("OldUnit", "Old Unit", 70, true);
    add("NewQty", "New Qty", 70, false)->properties.kind = ui::EditorKind::Calc;
    ui::TGridColumn *newUnit = add("NewUnit", "New Unit", 70, false);
    newUnit->setTag(3000);
    // The parameter text contains edtNewCode, the object name sideBox makes from the prefix "New".
    // Renaming that widget would call for a change here as well.
    newUnit->properties = core::RepositoryEditor(core::kGridOneButtonLookup, QStringLiteral("ST1;edtNewCode;"));
    // Only an item has units to choose from.
    newUnit->cellStyle = [this](int, ui::TGridColumn::CellStyle &style) {
        style.readOnly = cbxNewCodeType->currentText() != QLatin1String("Item Code");
    };
    add("ParentDescription", "Parent Description", 220, true);
    // Kept out of sight but present in the table, since the id has to come back with its row when
    // the parents are updated.
    add("SYSUNIQUEID", "SYSUNIQUEID", 60, true)->setVisible(false);
    frameLayout->addWidget(grid);
    layout->addWidget(frame, 1);

    auto *buttons = new QHBoxLayout;
    btnSelectAll = new QPushButton(QStringLiteral("Select All Codes"), this);
    btnSelectAll->setObjectName(QStringLiteral("btnSelectAll"));
    btnDeselectAll = new QPushButton(QStringLiteral("De-Select All Codes"), this);
    btnDeselectAll->setObjectName(QStringLiteral("btnDeselectAll"));
    btnUpdate = new QPushButton(QStringLiteral("Update Selected Parents"), this);
    btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnSelectAll);
    buttons->addWidget(btnDeselectAll);
    buttons->addStretch();
    buttons->addWidget(btnUpdate);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    // Connected only now because filling the type boxes in sideBox already changed their current
    // text; codeTypeChanged would then have run while the member pointers were still null.
    connect(cbxOldCodeType, &QComboBox::currentTextChanged, this,
            [this] { core::RunHandler([this] { codeTypeChanged(true); }); });
    connect(cbxNewCodeType, &QComboBox::currentTextChanged, this,
            [this] { core::RunHandler([this] { codeTypeChanged(false); }); });
    connect(edtOldCode, &QLineEdit::textChanged, this, [this] { core::RunHandler([this] { oldCodeChanged(); }); });
    connect(edtNewCode, &QLineEdit::textChanged, this, [this] { core::RunHandler([this] { newCodeChanged(); }); });
    // The listed rows came from the former choice of parent types, so they are dropped and have to
    // be retrieved again. The box is repainted because its text is drawn by ParentTypesCombo
    // itself.
    connect(cbxParentTypes, &ui::TCheckComboBox::checkedChanged, this, [this] {
        tblSelected_->emptyTable();
        applyRetrieveEnabling();
        cbxParentTypes->update();
    });
    connect(btnRetrieve, &QPushButton::clicked, this, [this] { core::RunHandler([this] { Retrieve(); }); });
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { core::RunHandler([this] { SelectAll(true); }); });
    connect(btnDeselectAll, &QPushButton::clicked, this, [this] { core::RunHandler([this] { SelectAll(false); }); });
    connect(btnUpdate, &QPushButton::clicked, this,
            [this] { core::RunHandler([this] { UpdateSelectedParents(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(1100, 620);
}

TfrmMassReplacement::~TfrmMassReplacement() = default;

void TfrmMassReplacement::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window can receive more than one show event, for example when it is hidden and shown
    // again. The flag keeps later ones from putting the user's code types back to "Item Code".
    if (m_shown)
        return;
    m_shown = true;
    cbxOldCodeType->setCurrentText(QStringLiteral("Item Code"));
    cbxNewCodeType->setCurrentText(QStringLiteral("Item Code"));
}

QString TfrmMassReplacement::parentTypesText() const
{
    const QString text = cbxParentTypes->checkedText();
    return text.isEmpty() ? QStringLiteral("None selected") : text;
}

// Matches ticks to names by position, so the result follows the box's order and not the order of
// ticking: entries 2 and 0 ticked in that order give "Bills of Material", "Templates".
QStringList TfrmMassReplacement::chosenParentTypes() const
{
    QStringList chosen;
    for (int i = 0; i < kParentTypeChoices.size(); ++i)
        if (cbxParentTypes->isItemChecked(i))
            chosen << kParentTypeChoices.at(i);
    return chosen;
}

// A code of one type means nothing under another, so the side is emptied before its lookup number
// is switched. Clearing a filled code box emits textChanged, which runs oldCodeChanged or
// newCodeChanged at once; on the new side that also empties the candidate rows.
void TfrmMassReplacement::codeTypeChanged(bool Old)
{
    QComboBox *type = Old ? cbxOldCodeType : cbxNewCodeType;
    ui::TButtonEdit *code = Old ? edtOldCode : edtNewCode;
    code->clear();
    (Old ? edtOldDescription : edtNewDescription)->clear();
    (Old ? edtOldUnit : edtNewUnit)->clear();
    code->setTag(lookupOfCodeType(type->currentText()));
}

// Needs at least one ticked parent type and an old code that is more than spaces. It must run
// whenever either half changes, which is why both oldCodeChanged and the checkedChanged handler
// call it.
void TfrmMassReplacement::applyRetrieveEnabling()
{
    btnRetrieve->setEnabled(!chosenParentTypes().isEmpty() && !edtOldCode->text().trimmed().isEmpty());
}

// Runs on each change of the text, whether typed or set by code, so half-typed codes are looked up
// as well.
void TfrmMassReplacement::oldCodeChanged()
{
    QString description, unit;
    GetComponentDescriptionAndUnit(cbxOldCodeType->currentText(), edtOldCode->text(), description, unit);
    edtOldDescription->setText(description);
    edtOldUnit->setText(unit);
    applyRetrieveEnabling();
}

void TfrmMassReplacement::newCodeChanged()
{
    // The rows hold new units and quantities worked out for the previous replacement code. They go
    // first, before the lookup, so they cannot be applied with the new one.
    tblSelected_->emptyTable();
    QString description, unit;
    GetComponentDescriptionAndUnit(cbxNewCodeType->currentText(), edtNewCode->text(), description, unit);
    edtNewDescription->setText(description);
    edtNewUnit->setText(unit);
}

// Refills the table from the ticked parent types, the old code and the replacement's unit. The old
// rows go before the query, so an error in it leaves an empty list and not an outdated one.
void TfrmMassReplacement::Retrieve()
{
    tblSelected_->emptyTable();
    const QList<MassReplacementRow> rows = RetrieveMassReplacementRows(
        chosenParentTypes(), cbxOldCodeType->currentText(), edtOldCode->text(), edtNewUnit->text());
    db::MemTable &t = *tblSelected_;
    t.disableControls();
    for (const MassReplacementRow &r : rows) {
        t.append();
        // Rows arrive unticked; the user opts in row by row or with the select-all button.
        t.fieldByName(QStringLiteral("SelectLine")).setValue(false);
        t.fieldByName(QStringLiteral("ParentType")).setValue(r.ParentType);
        t.fieldByName(QStringLiteral("ParentCode")).setValue(r.ParentCode);
        t.fieldByName(QStringLiteral("OldQty")).setValue(r.OldQty);
        t.fieldByName(QStringLiteral("OldUnit")).setValue(r.OldUnit);
        t.fieldByName(QStringLiteral("NewQty")).setValue(r.NewQty);
        t.fieldByName(QStringLiteral("NewUnit")).setValue(r.NewUnit);
        t.fieldByName(QStringLiteral("ParentDescription")).setValue(r.ParentDescription);
        t.fieldByName(QStringLiteral("SYSUNIQUEID")).setValue(double(r.SYSUNIQUEID));
        t.post();
    }
    t.first();
    t.enableControls();
}

// Writes the same tick into every row by walking the table. A row still being edited is posted
// first so its typed values are kept, and the bookmark brings the user back to where they were.
void TfrmMassReplacement::SelectAll(bool Select)
{
    db::MemTable &t = *tblSelected_;
    if (t.isEditing())
        t.post();
    const db::Bookmark here = t.bookmark();
    t.disableControls();
    for (t.first(); !t.eof(); t.next()) {
        t.edit();
        t.fieldByName(QStringLiteral("SelectLine")).setValue(Select);
        t.post();
    }
    // On an empty table there may be no valid place to return to.
    if (here.isValid())
        t.gotoBookmark(here);
    t.enableControls();
}

// Reads the rows by index and so leaves the table's cursor where it is. Unticked rows are
// included, with SelectLine telling them apart, so a caller has to look at that flag.
QList<MassReplacementRow> TfrmMassReplacement::candidateRows()
{
    QList<MassReplacementRow> rows;
    db::MemTable &t = *tblSelected_;
    for (int r = 0; r < t.recordCount(); ++r) {
        MassReplacementRow row;
        row.SelectLine = t.valueAt(r, QStringLiteral("SelectLine")).toBool();
        row.ParentType = t.valueAt(r, QStringLiteral("ParentType")).toString();
        row.ParentCode = t.valueAt(r, QStringLiteral("ParentCode")).toString();
        row.OldQty = t.valueAt(r, QStringLiteral("OldQty")).toDouble();
        row.OldUnit = t.valueAt(r, QStringLiteral("OldUnit")).toString();
        row.NewQty = t.valueAt(r, QStringLiteral("NewQty")).toDouble();
        row.NewUnit = t.valueAt(r, QStringLiteral("NewUnit")).toString();
        row.ParentDescription = t.valueAt(r, QStringLiteral("ParentDescription")).toString();
        row.SYSUNIQUEID = qint64(t.valueAt(r, QStringLiteral("SYSUNIQUEID")).toDouble());
        rows << row;
    }
    return rows;
}

// Checks the inputs, writes the rows and closes the dialog on success. A refusal or a database
// error returns before accept(), leaving the dialog open with its rows.
void TfrmMassReplacement::UpdateSelectedParents()
{
    const struct {
        QString value;
        const char *refusal;
    } required[] = {{cbxOldCodeType->currentText(), "Please Select an Existing Code Type"},
                    {edtOldCode->text(), "Please Select an Existing Code"},
                    {cbxNewCodeType->currentText(), "Please Select a Replacement Code Type"},
                    {edtNewCode->text(), "Please Select a Replacement Code"}};
    // The first blank entry ends the check, so one message appears at a time: with both codes
    // empty the user reads "Please Select an Existing Code" and nothing about the replacement yet.
    for (const auto &r : required)
        if (r.value.trimmed().isEmpty()) {
            core::ShowInformationMessage(QLatin1String(r.refusal));
            return;
        }
    // A code the masters do not know would leave lines pointing at nothing.
    const QString missing = MassReplacementCodeRefusal(cbxNewCodeType->currentText(), edtNewCode->text());
    if (!missing.isEmpty()) {
        core::ShowInformationMessage(missing);
        return;
    }
    db::MemTable &t = *tblSelected_;
    // A quantity, unit or tick still being edited must be in the table before candidateRows reads
    // it.
    if (t.isEditing())
        t.post();
    const db::Bookmark here = t.bookmark();
    try {
        UpdateMassReplacementRows(candidateRows(), cbxNewCodeType->currentText(), edtNewCode->text());
    } catch (const db::DbError &e) {
        // Nothing was written: the user may mend the rows and try again.
        core::ShowMessageDialog(StockToolErrorText(e), core::MsgKind::Error, ui::BtnOK);
        return;
    }
    if (here.isValid())
        t.gotoBookmark(here);
    core::ShowInformationMessage(QStringLiteral("Update complete"));
    accept();
}

// The dialog is a local, built anew for each call, so codes, ticks and rows do not carry over to
// the next opening.
void ShowMassReplacement()
{
    TfrmMassReplacement dialog(QApplication::activeWindow());
    common::PrepareScreen(&dialog, -1, QString());
    dialog.exec();
}

} // namespace items
