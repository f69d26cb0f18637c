/*
 * Offers the add-ons defined for an item and turns the ticked ones into order lines.
 * ShowAddOnSalesForCurrentLine posts the current line and gathers its values, then
 * ShowAddOnSalesPopup adds the order's data and runs the dialog modally. The dialog builds its
 * controls in the constructor and loads the add-ons into an in-memory table when it is first
 * shown. The user's edits stay in that table; this code asks for order lines to be written only
 * when the create button hands the ticked rows to WriteAddOnLines.
 */
#include "documents/frmaddonsalespopup.h"

#include "common/currencydisplay.h"
#include "common/datasetops.h"
#include "common/gridlayouts.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "documents/document.h"
#include "items/itemservices.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace documents {

namespace {

// A QPointer turns null by itself when the dialog is destroyed, so frmAddonSalesPopup() then
// returns null and not a dangling pointer.
QPointer<TfrmAddonSalesPopup> popupInstance;

// The constructor restores the window size under this name and done() saves it there. Both must
// use the same name, and changing it loses the sizes already saved.
const QString kPopupStore = QStringLiteral("IAddOnSalesPopup");
const QString kSelectALine = QStringLiteral("Please select at least one line");

QLineEdit *readOnlyEdit(QWidget *Parent, const char *Name)
{
    auto *e = new QLineEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    e->setReadOnly(true);
    return e;
}

} // namespace

// Builds the window and fills the upper box from m_line, but loads no add-ons; these wait for the
// first showEvent.
TfrmAddonSalesPopup::TfrmAddonSalesPopup(const QString &ItemCode, const TOrderLine &Line, const AddOnOrder &Order,
                                         QWidget *parent)
    : QDialog(parent), m_itemCode(ItemCode), m_line(Line), m_order(Order)
{
    setObjectName(QStringLiteral("frmAddonSalesPopup"));
    setWindowTitle(QStringLiteral("Add-On Sales Popup"));
    setModal(true);
    setMinimumSize(700, 510);
    resize(1040, 580);
    auto *layout = new QVBoxLayout(this);

    // The line the add-ons are offered for, as it stands.
    auto *lineBox = new QGroupBox(this);
    lineBox->setObjectName(QStringLiteral("grpLine"));
    auto *lineGrid = new QGridLayout(lineBox);
    // Each caption and edit pair takes two grid columns: the pair in Column 2 has its label in
    // grid column 4 and its edit in 5. Description starts at grid column 1 with a span of 5, so it
    // covers columns 1 to 5 and lines up with the three pairs above it.
    const auto lineEdit = [lineBox, lineGrid](const char *Name, const char *Caption, int Row, int Column,
                                              int Span = 1) {
        QLineEdit *e = readOnlyEdit(lineBox, Name);
        auto *label = new QLabel(QLatin1String(Caption), lineBox);
        label->setBuddy(e);
        lineGrid->addWidget(label, Row, Column * 2);
        lineGrid->addWidget(e, Row, Column * 2 + 1, 1, Span);
        return e;
    };
    edtLineNo = lineEdit("edtLineNo", "Line No", 0, 0);
    edtLineType = lineEdit("edtLineType", "Line Type", 0, 1);
    edtCode = lineEdit("edtCode", "Code", 0, 2);
    edtUnit = lineEdit("edtUnit", "Unit", 1, 0);
    edtOrderQty = lineEdit("edtOrderQty", "Order Qty", 1, 1);
    edtUnitPrice = lineEdit("edtUnitPrice", "Unit Price", 1, 2);
    edtDescription = lineEdit("edtDescription", "Description", 2, 0, 5);
    layout->addWidget(lineBox);

    // The fields are found by name when the table is filled, shown and read back, so a rename has
    // to be made in all those places. LineType and ExtraWarranty get no grid column; they are
    // carried along for btnCreateClick to copy into the order line.
    tblSelection_ = new db::MemTable(this);
    tblSelection_->setObjectName(QStringLiteral("tblSelection_"));
    tblSelection_->addField(QStringLiteral("SelectLine"), db::FieldType::Boolean);
    tblSelection_->addField(QStringLiteral("Qty"), db::FieldType::Double);
    tblSelection_->addField(QStringLiteral("LineCode"), db::FieldType::VarChar, 50);
    tblSelection_->addField(QStringLiteral("LineUnit"), db::FieldType::VarChar, 15);
    tblSelection_->addField(QStringLiteral("LineDescription"), db::FieldType::VarChar, 100);
    tblSelection_->addField(QStringLiteral("LineType"), db::FieldType::VarChar, 20);
    tblSelection_->addField(QStringLiteral("SpecialPriceApplies"), db::FieldType::Boolean);
    tblSelection_->addField(QStringLiteral("SpecialPrice"), db::FieldType::Double);
    tblSelection_->addField(QStringLiteral("StdSellPrice"), db::FieldType::Double);
    tblSelection_->addField(QStringLiteral("DiscountPercent"), db::FieldType::Double);
    tblSelection_->addField(QStringLiteral("Explanation"), db::FieldType::VarChar, 100);
    tblSelection_->addField(QStringLiteral("Notes"), db::FieldType::BlobText);
    tblSelection_->addField(QStringLiteral("ExtraWarranty"), db::FieldType::Boolean);
    // Keeps the lower box in step with the grid: when the current row changes, its texts are shown
    // again.
    tblSelection_->afterScroll = [this](db::DataSet &) { showSelectedRow(); };

    cxGrid1 = new ui::TGrid(QStringLiteral("cxGrid1"), this);
    DBView = cxGrid1->addTableView(QStringLiteral("DBView"));
    DBView->gridMode = false;
    DBView->columnFiltering = false;
    struct Column {
        const char *field, *caption;
        int width;
        ui::EditorKind kind;
        bool editable;
    };
    // The field names must match those added to tblSelection_ above. The editable flag is turned
    // round into readOnly in the loop below, so true on Qty is what lets the user type there.
    static const Column columns[] = {
        {"SelectLine", "Select", 50, ui::EditorKind::CheckBox, true},
        {"Qty", "Qty", 60, ui::EditorKind::Calc, true},
        {"LineCode", "Code", 100, ui::EditorKind::Text, false},
        {"LineUnit", "Unit", 50, ui::EditorKind::Text, false},
        {"LineDescription", "Description", 160, ui::EditorKind::Text, false},
        {"SpecialPriceApplies", "Special Price Applies", 80, ui::EditorKind::CheckBox, false},
        {"SpecialPrice", "Special Price", 80, ui::EditorKind::Currency, false},
        {"StdSellPrice", "StdSellPrice", 80, ui::EditorKind::Currency, true},
        {"DiscountPercent", "Discount %", 70, ui::EditorKind::Calc, true},
        {"Explanation", "Sales Explanation", 140, ui::EditorKind::Text, false},
        {"Notes", "Notes", 140, ui::EditorKind::Memo, false},
    };
    DBView->setDataSet(tblSelection_);
    for (const Column &c : columns) {
        ui::TGridColumn *column = DBView->addColumn(QLatin1String(c.field), QLatin1String(c.caption), c.width);
        column->properties.kind = c.kind;
        column->readOnly = !c.editable;
    }
    layout->addWidget(cxGrid1, 1);

    // The selected add-on's texts, whole.
    auto *rowBox = new QGroupBox(this);
    rowBox->setObjectName(QStringLiteral("grpSelected"));
    auto *rowForm = new QFormLayout(rowBox);
    edtSelDescription = readOnlyEdit(rowBox, "edtSelDescription");
    edtSelExplanation = readOnlyEdit(rowBox, "edtSelExplanation");
    memSelNotes = new QPlainTextEdit(rowBox);
    memSelNotes->setObjectName(QStringLiteral("memSelNotes"));
    memSelNotes->setReadOnly(true);
    memSelNotes->setMaximumHeight(70);
    rowForm->addRow(QStringLiteral("Description"), edtSelDescription);
    rowForm->addRow(QStringLiteral("Sales Explanation"), edtSelExplanation);
    rowForm->addRow(QStringLiteral("Notes"), memSelNotes);
    layout->addWidget(rowBox);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnCreate = new QPushButton(QStringLiteral("Create Order Lines"), this);
    btnCreate->setObjectName(QStringLiteral("btnCreate"));
    // In a QDialog push buttons are auto-default unless told otherwise, and Enter could then press
    // one. With this off on both buttons, Enter typed while working in the grid neither creates
    // lines nor cancels.
    btnCreate->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    buttons->addWidget(btnCreate);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    // RunHandler shows the error of a failed handler; an exception must not escape through a Qt
    // signal. Cancel goes to reject(), which also ends in done().
    connect(btnCreate, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnCreateClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The originating line, read-only.
    edtLineNo->setText(QString::number(m_line.LineNo));
    edtLineType->setText(m_line.LineType);
    edtCode->setText(m_line.LineCode);
    edtUnit->setText(m_line.LineUnit);
    // Up to 15 significant digits in the user's locale: 2.5 shows as 2.5 without trailing zeros,
    // and 0.1 shows without binary rounding noise.
    edtOrderQty->setText(QLocale().toString(m_line.OrderQty, 'g', 15));
    const QString symbol = core::GetFieldValueByKey(QStringLiteral("CURRENCYCODES"), QStringLiteral("CURRENCYSYMBOL"),
                                                    m_order.CurrencyCode, QStringLiteral("CURRENCYCODE"));
    edtUnitPrice->setText(ui::formatWithMask(
        m_line.UnitPrice, common::BuildCurrencyFormatMask(symbol, common::DisplayDecimals())));
    edtDescription->setText(m_line.Description);
    // Comes after resize(1040, 580), so that a stored size wins over that default.
    common::RestoreFormSizeFromRegistry(this, kPopupStore);
}

// Qt sends a show event each time the dialog is shown, not just once. The m_shown flag limits the
// loading to the first, because a second run of FillAddOnSelection would throw away the user's
// ticks and quantities.
void TfrmAddonSalesPopup::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    // Set before the work starts, so a load that fails is not tried again by a later show event.
    m_shown = true;
    core::RunHandler([this] {
        common::RestoreGridLayout(this, cxGrid1, DBView, QString());
        FillAddOnSelection();
        DBView->setFocus();
    });
}

void TfrmAddonSalesPopup::FillAddOnSelection()
{
    // Starts from an open table without rows, whatever it held before. A blank item code returns
    // with the table in that state, so later code can still read it.
    tblSelection_->close();
    tblSelection_->open();
    tblSelection_->emptyTable();
    if (m_itemCode.trimmed().isEmpty())
        return;
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select * from ITEMADDONS where ITEMCODE=:ITEMCODE order by SYSUNIQUEID"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("ITEMCODE"), m_itemCode);
    q.execute();
    tblSelection_->disableControls();
    // Controls stay disabled while rows are added, which spares the grid an update for each one.
    // The destructor enables them again on every way out, including an exception from a
    // description or price lookup in the loop; a plain call at the end would be skipped then.
    struct Enable {
        db::DataSet *d;
        ~Enable() { d->enableControls(); }
    } enable{tblSelection_};
    while (q.next()) {
        // The type as the order lines spell it, however the add-on has it.
        QString type = db::variantText(q.value(QStringLiteral("ADDONTYPE")));
        // A negative index means the type is not in AddOnCodeTypes(). It must not be used as a
        // subscript, so the stored text is kept and the add-on is still listed; the same index
        // then goes on to GetCodeUnitAndDescription.
        const int typeIndex = AddOnTypeIndex(type);
        if (typeIndex >= 0)
            type = AddOnCodeTypes()[typeIndex];
        const QString code = db::variantText(q.value(QStringLiteral("ADDONCODE")));
        const QString unit = db::variantText(q.value(QStringLiteral("ADDONUNIT")));
        const double qty = db::variantDouble(q.value(QStringLiteral("ADDONDEFAULTQTY")));
        const double special = db::variantDouble(q.value(QStringLiteral("ADDONSPECIALPRICE")));
        // Only the description is used. The unit that comes back in codeUnit is dropped, because
        // the row takes the add-on's own ADDONUNIT.
        QString codeUnit, description;
        items::GetCodeUnitAndDescription(code, typeIndex, codeUnit, description);
        // Priced for the order in m_order at the add-on's default quantity, with the type spelled
        // as normalised above. Editing Qty in the grid later does not run this lookup again.
        const double std = AddOnStdSellPrice(m_order, type, code, unit, qty).toDouble();
        db::MemTable &t = *tblSelection_;
        t.append();
        // Each add-on starts ticked, so the user unticks what is not wanted.
        t.fieldByName(QStringLiteral("SelectLine")).setValue(true);
        t.fieldByName(QStringLiteral("Qty")).setValue(qty);
        t.fieldByName(QStringLiteral("LineCode")).setValue(code);
        t.fieldByName(QStringLiteral("LineUnit")).setValue(unit);
        t.fieldByName(QStringLiteral("LineDescription")).setValue(description);
        t.fieldByName(QStringLiteral("LineType")).setValue(type);
        t.fieldByName(QStringLiteral("SpecialPriceApplies"))
            .setValue(db::variantBool(q.value(QStringLiteral("SPECIALPRICEAPPLIES"))));
        t.fieldByName(QStringLiteral("SpecialPrice")).setValue(special);
        t.fieldByName(QStringLiteral("StdSellPrice")).setValue(std);
        t.fieldByName(QStringLiteral("DiscountPercent")).setValue(AddOnDiscountPercent(std, special));
        t.fieldByName(QStringLiteral("Explanation")).setValue(q.value(QStringLiteral("ADDONEXPLANATION")));
        t.fieldByName(QStringLiteral("Notes")).setValue(db::variantText(q.value(QStringLiteral("ADDONNOTES"))));
        t.fieldByName(QStringLiteral("ExtraWarranty"))
            .setValue(db::variantBool(q.value(QStringLiteral("EXTENDEDWARRANTYLINE"))));
        t.post();
    }
    q.close();
    tblSelection_->first();
    // Called directly so that the lower box is right even if no scroll event came. With no add-ons
    // there is no row to move to, and the box has to be blank.
    showSelectedRow();
}

void TfrmAddonSalesPopup::showSelectedRow()
{
    db::MemTable &t = *tblSelection_;
    // The fields may be read only when the table is open and has a current row. Otherwise text()
    // gives empty strings, which clears the three boxes so that they do not keep an earlier row's
    // texts.
    const bool row = t.isActive() && t.recNo() >= 0;
    const auto text = [&](const char *Field) {
        return row ? t.fieldByName(QLatin1String(Field)).asString() : QString();
    };
    edtSelDescription->setText(text("LineDescription"));
    edtSelExplanation->setText(text("Explanation"));
    memSelNotes->setPlainText(text("Notes"));
}

void TfrmAddonSalesPopup::btnCreateClick()
{
    m_result = true;
    db::MemTable &t = *tblSelection_;
    // A change just typed may still sit in the row being edited. If the user alters Qty from 1 to
    // 3 and clicks at once, posting first makes the check and the loop below see 3.
    if (t.isEditing())
        t.post();
    if (!common::DataSetHasSelectedRows(&t)) {
        core::ShowInformationMessage(kSelectALine);
        return;
    }
    QList<AddOnLine> lines;
    // Rows are read by index with valueAt, without moving the current row. The grid's position and
    // the lower box therefore stay put, which matters when a failed write leaves the dialog open.
    for (int r = 0; r < t.recordCount(); ++r) {
        const auto value = [&](const char *Field) { return t.valueAt(r, QLatin1String(Field)); };
        if (!db::variantBool(value("SelectLine")))
            continue;
        AddOnLine line;
        line.LineType = db::variantText(value("LineType"));
        line.LineCode = db::variantText(value("LineCode"));
        line.LineUnit = db::variantText(value("LineUnit"));
        line.LineDescription = db::variantText(value("LineDescription"));
        line.Qty = db::variantDouble(value("Qty"));
        line.SpecialPriceApplies = db::variantBool(value("SpecialPriceApplies"));
        line.SpecialPrice = db::variantDouble(value("SpecialPrice"));
        line.StdSellPrice = db::variantDouble(value("StdSellPrice"));
        line.ExtraWarranty = db::variantBool(value("ExtraWarranty"));
        lines << line;
    }
    // A failure shows its error (RunHandler) and leaves the dialog open
    // with the selection as typed, nothing written.
    WriteAddOnLines(m_order, lines);
    // Reached only when WriteAddOnLines has returned without an exception.
    accept();
}

// Both accept() and reject() end here, so the layout and size are saved whether the user creates
// lines, cancels or presses Esc. The base call comes last because it hides the dialog and ends the
// modal run.
void TfrmAddonSalesPopup::done(int Result)
{
    if (DBView->dataSet())
        common::SaveGridLayout(this, cxGrid1, DBView, QString());
    common::SaveFormSizeToRegistry(this, kPopupStore);
    QDialog::done(Result);
}

TfrmAddonSalesPopup *frmAddonSalesPopup()
{
    return popupInstance.data();
}

bool ShowAddOnSalesPopup(const QString &ItemCode, const TOrderLine &Line, int OrderKind, const QDateTime &OrderDate,
                         qint64 LineSysUniqueID, const QString &CurrencyCode, const db::Decimal &ExchangeRate,
                         const QString &TaxGroup)
{
    AddOnOrder order;
    order.OrderKind = OrderKind;
    order.OrderNumber = Line.OrderNumber;
    order.Customer = Line.Customer;
    order.TaskName = Line.TaskName;
    order.LineSysUniqueId = LineSysUniqueID;
    order.OrderDate = OrderDate;
    order.CurrencyCode = CurrencyCode;
    order.ExchangeRate = ExchangeRate;
    order.TaxGroup = TaxGroup;
    bool result = false;
    // The first lambda builds the dialog when RunModalScreen asks for it, and the second reads the
    // answer from the dialog itself. Both capture locals by reference, which relies on the run
    // being modal: order and result must outlive it. If the second is not called, result stays
    // false.
    common::RunModalScreen(
        popupInstance, [&] { return new TfrmAddonSalesPopup(ItemCode, Line, order); },
        [&](TfrmAddonSalesPopup &d) { result = d.result(); }, CurrencyCode);
    return result;
}

bool ShowAddOnSalesForCurrentLine(int OrderKind, db::DataSet &Header, db::SqlDataSet &Lines)
{
    // The popup works from the line's field values and its SYSUNIQUEID, so pending edits are
    // posted first. A data set still in edit state afterwards means the post did not go through,
    // and the popup is not opened.
    if (Lines.isEditing()) {
        common::PostDataSetWithRetry(Lines);
        if (Lines.isEditing())
            return false;
    }
    // With a closed data set or no current line there is nothing to offer add-ons for.
    if (!Lines.isActive() || Lines.recNo() < 0)
        return false;
    const auto text = [](db::DataSet &Set, const char *Field) {
        return Set.fieldByName(QLatin1String(Field)).asString();
    };
    const auto number = [](db::DataSet &Set, const char *Field) {
        return db::variantDouble(Set.fieldByName(QLatin1String(Field)).value());
    };
    // Kind 0 is treated as a job. Only then is TASKNAME read from the line, and the header is not
    // asked for CURRENCYCODE or EXCHANGERATE; a blank code and a rate of 0 are passed in their
    // place.
    const bool job = OrderKind == 0;
    // The order number and customer come from the header, the remaining values from the current
    // line.
    TOrderLine o;
    o.OrderNumber = text(Header, "ORDERNUMBER");
    o.Customer = text(Header, "CUSTOMER");
    o.LineNo = Lines.fieldByName(QStringLiteral("LINENUMBER")).asInt();
    o.LineType = text(Lines, "CODETYPE");
    o.LineCode = text(Lines, "LINECODE");
    o.LineUnit = text(Lines, "LINEUNIT");
    o.OrderQty = number(Lines, "ORDERQTY");
    o.UnitPrice = number(Lines, "ORDERUNITPRICE");
    o.Description = text(Lines, "LINEDESCRIPTION");
    if (job)
        o.TaskName = text(Lines, "TASKNAME");
    // A job's lines are in the company's currency.
    return ShowAddOnSalesPopup(o.LineCode, o, OrderKind, Header.fieldByName(QStringLiteral("ORDERDATE")).asDateTime(),
                               Lines.fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64(),
                               job ? QString() : text(Header, "CURRENCYCODE"),
                               job ? db::Decimal(0) : decimalValue(Header.fieldByName(QStringLiteral("EXCHANGERATE")).value()),
                               text(Header, "TAXGROUP"));
}

} // namespace documents
