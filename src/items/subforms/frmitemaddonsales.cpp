/*
 * Builds the add-on sales dialog from a declaration, then lays its own bound fields above the base
 * form's grid. Grid and fields share the one data set qryMasterEntry_, so an edit in a field shows
 * in the grid row. A picked or typed code reaches the data set's change handler, which fills in
 * the unit and queues refreshEntryFields to set what is enabled, shown and described. The two
 * button editors are found by name, so they are registered before the edits that use them and
 * unregistered when the form goes.
 */
#include "items/subforms/frmitemaddonsales.h"

#include "common/commontext.h"
#include "common/datasetops.h"
#include "common/lookupvalues.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "items/subforms/subformrules.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace items {

namespace {

// These names join the declaration, the field bindings and the change handler; all of them must
// mean the same field.
const QString kAddOnType = QStringLiteral("ADDONTYPE");
const QString kAddOnCode = QStringLiteral("ADDONCODE");
const QString kAddOnUnit = QStringLiteral("ADDONUNIT");
// This text is both the stored line type of a new row and the first entry of the line type combo,
// so the two have to stay identical.
const QString kItemCodeType = QStringLiteral("Item Code");

SubformDeclaration itemAddonSales()
{
    SubformDeclaration d;
    d.formName = QStringLiteral("frmItemAddonSales");
    d.caption = QStringLiteral("Item Add-On Sales");
    d.storeName = QStringLiteral("ItemAddOnSales");
    d.modal = false;
    d.listCondition = QStringLiteral("ADDONSALESAPPLY=1");
    // The item's standard sell price is shown with it, read only.
    d.parent = ItemSubformParent();
    // Appended, so the header fields that ItemSubformParent() already gives stay in front.
    d.parent.header << common::SubformHeaderField{QStringLiteral("STDSELLPRICE"), QStringLiteral("Std Sell Price"),
                                                  QStringLiteral("edtStdSellPrice"), 100};
    // The list opens at its last item.
    d.listGoFirst = false;
    d.listColumns = {{QStringLiteral("ITEMCODE"), QStringLiteral("Item Code"), 120},
                     {QStringLiteral("ITEMDESCRIPTION"), QStringLiteral("Description"), 300},
                     {QStringLiteral("ITEMUNIT"), QStringLiteral("Unit"), 70},
                     {QStringLiteral("STDSELLPRICE"), QStringLiteral("Std Sell Price"), 100}};
    d.table = QStringLiteral("ITEMADDONS");
    // A column 90 wide that is drawn as a tick box instead of text.
    auto check = [](const QString &field, const QString &caption) {
        ui::ColumnDecl c = SubformColumn(field, caption, 90);
        c.properties.kind = ui::EditorKind::CheckBox;
        return c;
    };
    d.columns = {SubformColumn(kAddOnType, QStringLiteral("Line Type"), 100),
                 SubformColumn(kAddOnCode, QStringLiteral("Code"), 120),
                 SubformColumn(QStringLiteral("ADDONDESCRIPTION"), QStringLiteral("Description"), 200),
                 SubformColumn(kAddOnUnit, QStringLiteral("Unit"), 60),
                 SubformColumn(QStringLiteral("ADDONDEFAULTQTY"), QStringLiteral("Qty"), 60),
                 SubformColumn(QStringLiteral("ADDONEXPLANATION"), QStringLiteral("Sales Explanation"), 200),
                 check(QStringLiteral("SPECIALPRICEAPPLIES"), QStringLiteral("Special Price Applies")),
                 SubformColumn(QStringLiteral("ADDONSPECIALPRICE"), QStringLiteral("Special Unit Price"), 100),
                 check(QStringLiteral("EXTENDEDWARRANTYLINE"), QStringLiteral("Extra Warranty"))};
    d.requiredFields = {{kAddOnCode, QStringLiteral("Please enter a Code")}};
    // Both flags start at 0 rather than null. With special pricing at 0, refreshEntryFields keeps
    // the special unit price disabled until the box is ticked.
    d.newRowValues = {{kAddOnType, kItemCodeType},
                      {QStringLiteral("SPECIALPRICEAPPLIES"), 0},
                      {QStringLiteral("EXTENDEDWARRANTYLINE"), 0}};
    return d;
}

// The pick list of a line type's codes.
int codeLookupOf(int lineType)
{
    // The number is the id of the lookup handed to GetLookupValue. An index other than 1 or 2 gets
    // list 1004, and so does the 0 that refreshEntryFields treats as an item.
    switch (lineType) {
    case 1: return 1047;
    case 2: return 1042;
    default: return 1004;
    }
}

// A QPointer turns null by itself when the form is destroyed, so it never points at a form that is
// gone.
QPointer<TfrmItemAddonSales> frmItemAddonSales;

} // namespace

// The base is constructed first from the declaration, so the grid, the data set and the Detail
// page already exist when the body starts adding to them.
TfrmItemAddonSales::TfrmItemAddonSales()
    : TfrmItemSubform(itemAddonSales()), m_codeEditor(std::make_unique<ui::ButtonEditorItem>()),
      m_unitEditor(std::make_unique<ui::ButtonEditorItem>())
{
    // The grid only shows the add-ons and moves the fields above it.
    gbNotes->setTitle(QStringLiteral("Add-On Sales"));
    DBEntryView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (ui::TGridColumn *c : DBEntryView->columns())
        c->readOnly = true;
    entryColumn(QStringLiteral("ADDONDESCRIPTION"))->calculatedValue = [this](int row) {
        return QVariant(core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMDESCRIPTION"),
                                                 qryMasterEntry_->valueAt(row, kAddOnCode).toString(),
                                                 QStringLiteral("ITEMCODE"), true));
    };

    auto *fields = new QGroupBox(tsDetail);
    fields->setObjectName(QStringLiteral("gbAddOn"));
    auto *form = new QFormLayout(fields);
    cbxLineType = new ui::TDBComboBox(fields);
    cbxLineType->setObjectName(QStringLiteral("cbxLineType"));
    cbxLineType->setValues({kItemCodeType, QStringLiteral("Descriptor Code"), QStringLiteral("Kitset Code")});
    cbxLineType->setDataBinding(qryMasterEntry_, kAddOnType);
    form->addRow(QStringLiteral("Line Type"), cbxLineType);

    // The code picks from the list of its type; the unit among the code's.
    m_codeEditor->name = QStringLiteral("ItemAddOnCode");
    m_codeEditor->buttonCaptions = QStringList{QString()};
    // The list is chosen at each click from the row's current line type, so changing the type
    // needs no new registration.
    m_codeEditor->buttonClick = [this](ui::TButtonEdit &edit, int) {
        core::RunHandler([&] {
            db::SqlDataSet &entry = *qryMasterEntry_;
            const QString chosen =
                common::GetLookupValue(codeLookupOf(LineTypeIndex(entry.fieldByName(kAddOnType).asString())), edit.text());
            // An empty answer means nothing was picked: the row is left as it is and is not put
            // into edit.
            if (chosen.isEmpty())
                return;
            common::EnsureDataSetEditing(entry);
            // Setting the code raises the change handler below, which brings the unit along; no
            // unit is set here.
            entry.fieldByName(kAddOnCode).setValue(chosen);
        });
        // Outside the handler's lambda, so it also runs after the early return for an empty
        // choice.
        refreshEntryFields();
    };
    // The registry is handed a plain pointer while the form keeps ownership, which is why the
    // destructor has to take it out again.
    ui::registerButtonEditorItem(m_codeEditor.get());
    m_unitEditor->name = QStringLiteral("ItemAddOnUnit");
    m_unitEditor->buttonCaptions = QStringList{QString()};
    // The code is passed as the lookup's parameter, so the choice of units depends on the code
    // already entered.
    m_unitEditor->buttonClick = [this](ui::TButtonEdit &, int) {
        core::RunHandler([&] {
            db::SqlDataSet &entry = *qryMasterEntry_;
            const QString chosen = common::GetLookupValueWithParam(3000, entry.fieldByName(kAddOnCode).asString());
            if (chosen.isEmpty())
                return;
            common::EnsureDataSetEditing(entry);
            entry.fieldByName(kAddOnUnit).setValue(chosen);
        });
    };
    ui::registerButtonEditorItem(m_unitEditor.get());
    // Ties an edit to its button by the registered name and to its field by the binding; the item
    // must be registered before this is called.
    auto button = [&](const char *name, const QString &item, const QString &field) {
        auto *e = new ui::TButtonEdit(fields);
        e->setObjectName(QLatin1String(name));
        e->setRepositoryItem(item);
        e->setDataBinding(qryMasterEntry_, field);
        return e;
    };
    auto edit = [&](const char *name, const char *field) {
        auto *e = new ui::TDBEdit(fields);
        e->setObjectName(QLatin1String(name));
        e->setDataBinding(qryMasterEntry_, QLatin1String(field));
        return e;
    };
    edtLineCode = button("edtLineCode", m_codeEditor->name, kAddOnCode);
    form->addRow(QStringLiteral("Code"), edtLineCode);
    // A plain edit without a binding: the description is not stored from here, refreshEntryFields
    // writes the text.
    edtLineDescription = new QLineEdit(fields);
    edtLineDescription->setObjectName(QStringLiteral("edtLineDescription"));
    edtLineDescription->setReadOnly(true);
    form->addRow(QStringLiteral("Description"), edtLineDescription);
    edtLineUnit = button("edtLineUnit", m_unitEditor->name, kAddOnUnit);
    form->addRow(QStringLiteral("Unit"), edtLineUnit);
    edtDefaultQty = edit("edtDefaultQty", "ADDONDEFAULTQTY");
    form->addRow(QStringLiteral("Qty"), edtDefaultQty);
    edtSalesExplanation = edit("edtSalesExplanation", "ADDONEXPLANATION");
    form->addRow(QStringLiteral("Sales Explanation"), edtSalesExplanation);
    chbxSpecialPrice = new ui::TDBCheckBox(QStringLiteral("Special Pricing"), fields);
    chbxSpecialPrice->setObjectName(QStringLiteral("chbxSpecialPrice"));
    chbxSpecialPrice->setDataBinding(qryMasterEntry_, QStringLiteral("SPECIALPRICEAPPLIES"));
    form->addRow(chbxSpecialPrice);
    edtSpecialPrice = edit("edtSpecialPrice", "ADDONSPECIALPRICE");
    form->addRow(QStringLiteral("Special Unit Price"), edtSpecialPrice);
    chbxWarranty = new ui::TDBCheckBox(QStringLiteral("This is an extended or optional warranty charge"), fields);
    chbxWarranty->setObjectName(QStringLiteral("chbxWarranty"));
    chbxWarranty->setDataBinding(qryMasterEntry_, QStringLiteral("EXTENDEDWARRANTYLINE"));
    form->addRow(chbxWarranty);
    memNotes = new ui::TDBMemo(fields);
    memNotes->setObjectName(QStringLiteral("memNotes"));
    memNotes->setDataBinding(qryMasterEntry_, QStringLiteral("ADDONNOTES"));
    common::OfferCommonTexts(memNotes);
    form->addRow(QStringLiteral("Notes"), memNotes);
    // Inserted at the index of gbNotes, which pushes the grid's box down and puts the fields
    // directly above it.
    detailLayout()->insertWidget(detailLayout()->indexOf(gbNotes), fields);

    // A code takes its master's unit.
    qryMasterEntry_->onFieldChange = [this](db::DataSet &entry, db::Field &f) {
        // A new code replaces whatever unit the row had, since a unit chosen for the former code
        // need not exist for this one.
        if (f.name() == kAddOnCode) {
            QString unit;
            QString description;
            GetLineUnitAndDescription(LineTypeIndex(entry.fieldByName(kAddOnType).asString()), f.asString(), unit,
                                      description);
            // The unit's own change matches neither test in this handler, so setting it here
            // starts no further round.
            entry.fieldByName(kAddOnUnit).setValue(unit);
        }
        // Queued, so the refresh runs from the event loop once the present change is finished.
        // With the form as context, Qt drops the call if the form is destroyed first.
        if (f.name() == kAddOnCode || f.name() == kAddOnType || f.name() == QLatin1String("SPECIALPRICEAPPLIES"))
            QMetaObject::invokeMethod(this, [this] { refreshEntryFields(); }, Qt::QueuedConnection);
    };
    connect(cbxLineType, &ui::TDBComboBox::valueChanged, this, [this] { refreshEntryFields(); });
    connect(chbxSpecialPrice, &ui::TDBCheckBox::valueChanged, this, [this] { refreshEntryFields(); });
    // Gives the fields a defined state before a row is focused; without a row the unit and special
    // price are disabled and the warranty box is hidden.
    refreshEntryFields();
}

// Runs before the unique_ptr members are destroyed, so the registry drops its pointers while the
// items still exist. Their click handlers also hold this form.
TfrmItemAddonSales::~TfrmItemAddonSales()
{
    ui::unregisterButtonEditorItem(m_codeEditor.get());
    ui::unregisterButtonEditorItem(m_unitEditor.get());
}

// Moving to another row changes no field value, so the unbound description and the enabled states
// have to be brought up to date here.
void TfrmItemAddonSales::entryRowFocused()
{
    refreshEntryFields();
}

// Derives everything from the current row and writes nothing to the data set, so it can be called
// at any time and repeatedly without starting an edit.
void TfrmItemAddonSales::refreshEntryFields()
{
    db::SqlDataSet &entry = *qryMasterEntry_;
    // The fields are read only with an open data set that has a row. Otherwise the type is 0 and
    // the code empty, and the tests on row below keep the edits disabled.
    const bool row = entry.isActive() && !entry.isEmpty();
    const int type = row ? LineTypeIndex(entry.fieldByName(kAddOnType).asString()) : 0;
    const QString code = row ? entry.fieldByName(kAddOnCode).asString() : QString();
    // Only an item has units of its own to choose from.
    edtLineUnit->setEnabled(row && type == 0);
    bool warranty = false;
    QString unit;
    QString description;
    core::RunHandler([&] {
        // A blank code, even one of spaces only, skips the warranty lookup and leaves the box
        // hidden.
        warranty = !code.trimmed().isEmpty() && GetWarrantyApplies(type, code);
        // Only the description is used here. The unit is fetched with it but not written back, as
        // that would overwrite one the user picked.
        GetLineUnitAndDescription(type, code, unit, description);
    });
    // Hides or shows the box only; the row's stored flag stays as it was.
    chbxWarranty->setVisible(warranty);
    edtLineDescription->setText(description);
    edtSpecialPrice->setEnabled(row && entry.fieldByName(QStringLiteral("SPECIALPRICEAPPLIES")).asBool());
}

void TfrmItemAddonSales::updateActions()
{
    // The base goes first, so the visibility set after it is the one that stands.
    TfrmItemSubform::updateActions();
    // The add-ons are kept on the Detail page only.
    pnlDBButtons->setVisible(onDetailPage());
}

void ShowItemAddOnSales(const QString &ItemCode)
{
    ShowItemSubform(frmItemAddonSales, ItemCode);
}

} // namespace items
