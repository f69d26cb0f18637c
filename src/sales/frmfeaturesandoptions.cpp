/*
 * Lets a user choose an option, quantity and price for each feature of one sales or job line, and
 * shows the unit price that results. LoadFeatures copies the line's feature rows into an in-memory
 * table, and the grid and memo edit only that copy. Edits come back through the table's events to
 * rowFieldChanged and RecalculateTotals, while m_loading keeps those handlers quiet when the code
 * itself fills rows. Nothing reaches the database until btnAcceptClick writes the rows back, runs
 * the stored procedure for the line and refreshes it. One dialog is open at a time, made, loaded
 * and shown by ShowFeaturesAndOptions.
 */
#include "sales/frmfeaturesandoptions.h"

#include "common/frmqrylookup.h"
#include "common/gridlayouts.h"
#include "common/screenprep.h"
#include "core/dberrorhandler.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "items/itemservices.h"
#include "items/pricing/pricereads.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sales {

namespace {

// clang-format off
const QString kSalesFeaturesSelect = QStringLiteral("select * from SALESBOMFEATURES where ITEMCODE=:ITEMCODE and SALESLINESYSUNIQUEID=:SYSUNIQUEID order by GROUPSEQUENCE,SEQUENCENUMBER");
// Must stay in step with the sales query: LoadFeatures binds the same two parameters to whichever
// is chosen. SYSUNIQUEID as a parameter is the key of the order line, not that of a feature row.
const QString kJobFeaturesSelect = QStringLiteral("select * from JOBBOMFEATURES where ITEMCODE=:ITEMCODE and JOBLINESYSUNIQUEID=:SYSUNIQUEID order by GROUPSEQUENCE,SEQUENCENUMBER");
// clang-format on

QPointer<TfrmFeaturesAndOptions> &openFeaturesDialog()
{
    // A QPointer turns null by itself when the dialog is deleted on closing, so no code has to
    // clear it before the next opening.
    static QPointer<TfrmFeaturesAndOptions> dialog;
    return dialog;
}

// Reads the current row's number as a Decimal, so that products and sums are worked out in decimal
// although the working copy stores doubles.
db::Decimal featureNumber(db::DataSet &Rows, const char *Field)
{
    return items::pricing::decimalOf(Rows.fieldByName(QLatin1String(Field)).value());
}

QString featureText(db::DataSet &Rows, const char *Field)
{
    return Rows.fieldByName(QLatin1String(Field)).asString();
}

// The fields of the working copy, in the feature rows' own names.
void defineFeatureFields(db::MemTable &Table)
{
    Table.addField(QStringLiteral("GROUPSEQUENCE"), db::FieldType::Integer);
    Table.addField(QStringLiteral("FEATUREGROUP"), db::FieldType::VarChar, 50);
    Table.addField(QStringLiteral("ITEMCODE"), db::FieldType::VarChar, 50);
    Table.addField(QStringLiteral("SEQUENCENUMBER"), db::FieldType::Integer);
    Table.addField(QStringLiteral("FEATURENAME"), db::FieldType::VarChar, 100);
    Table.addField(QStringLiteral("SELECTEDOPTION"), db::FieldType::VarChar, 100);
    // The key of the owning line is held in JOBLINESYSUNIQUEID for sales lines too; LoadFeatures
    // fills it from the column lineKeyColumn names.
    for (const char *f : {"FEATUREQTY", "FEATUREUNITPRICE", "FEATUREEXTENDEDPRICE", "SOURCESYSUNIQUEID",
                          "JOBLINESYSUNIQUEID", "SYSUNIQUEID"})
        Table.addField(QLatin1String(f), db::FieldType::Double);
    Table.addField(QStringLiteral("FEATUREINSTRUCTIONS"), db::FieldType::BlobText);
}

// Two decimals are for display only. Price keeps the unrounded figures, and btnAcceptClick rounds
// what it stores to four.
QString moneyText(const db::Decimal &Value)
{
    return Value.rounded(2).toString();
}

} // namespace

// Finds the price the options are added to. Once a configuration has been saved, the customer
// price already includes its options, so they are taken off first: 120 with stored options of 20
// gives a base of 100. For a new configuration 120 is itself the base, and default options come on
// top. Without this split, reopening a saved line would count its options twice.
db::Decimal FeaturesBaseUnitPrice(const db::Decimal &CustomerUnitPrice, const db::Decimal &StoredOptionsPrice,
                                  bool NewConfiguration)
{
    return NewConfiguration ? CustomerUnitPrice : CustomerUnitPrice - StoredOptionsPrice;
}

// The discount applies to base and options together. Base 100, options 20 and 10 percent give a
// discount of 120 * 10 / 100 = 12 and a total of 108. Nothing is rounded here.
FeaturesPrice FeaturesTotals(const db::Decimal &BaseUnitPrice, const db::Decimal &OptionsPrice,
                             const db::Decimal &DiscountPercent)
{
    FeaturesPrice p;
    p.BaseUnitPrice = BaseUnitPrice;
    p.OptionsPrice = OptionsPrice;
    p.DiscountAmount = (BaseUnitPrice + OptionsPrice) * DiscountPercent / db::Decimal(100);
    p.TotalUnitPrice = BaseUnitPrice + OptionsPrice - p.DiscountAmount;
    return p;
}

// Builds the controls and the empty working table but reads no feature rows; LoadFeatures has to
// be called afterwards. Lines is kept, not copied, and is read again on loading and on accepting.
TfrmFeaturesAndOptions::TfrmFeaturesAndOptions(bool IsJob, db::DataSet *Lines, QWidget *parent)
    : QDialog(parent), IsJobLine(IsJob), LineDataSet(Lines)
{
    setObjectName(QStringLiteral("frmFeaturesAndOptions"));
    setWindowTitle(QStringLiteral("Features and Options"));
    // Closing deletes the dialog, which also empties the pointer held by openFeaturesDialog.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);

    // The line the features are of, as it stands on the order.
    auto *lineBox = new QGroupBox(this);
    auto *lineForm = new QHBoxLayout(lineBox);
    // The text is taken once, at construction, so these boxes do not follow later changes of the
    // line. A field the line's dataset lacks shows as blank, since lineText checks for it.
    const auto shown = [&](const char *name, const char *caption, const char *field, int width) {
        auto *label = new QLabel(QLatin1String(caption), lineBox);
        auto *edit = new QLineEdit(lineText(field), lineBox);
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(true);
        edit->setMinimumWidth(width);
        lineForm->addWidget(label);
        lineForm->addWidget(edit);
        return edit;
    };
    shown("edtLineNumber", "Line No", "LINENUMBER", 40);
    shown("edtLineCode", "Item", "LINECODE", 90);
    shown("edtLineUnit", "Unit", "LINEUNIT", 40);
    shown("edtOrderQty", "Qty", "ORDERQTY", 50);
    shown("edtLineDescription", "Description", "LINEDESCRIPTION", 160);
    shown("edtLineDiscount", "Disc %", "DISCOUNTPERCENT", 40);
    layout->addWidget(lineBox);

    tblFeatures_ = new db::MemTable(this);
    tblFeatures_->setObjectName(QStringLiteral("tblFeatures_"));
    defineFeatureFields(*tblFeatures_);
    tblFeatures_->open();
    // The rows are the line's features: none added, none taken away.
    tblFeatures_->beforeInsert = [this](db::DataSet &) {
        if (!m_loading)
            throw db::Abort();
    };
    tblFeatures_->beforeDelete = [](db::DataSet &) { throw db::Abort(); };
    // Covers posts that do not come from rowFieldChanged, such as leaving an edited row. During
    // loading it stays quiet, because LoadFeatures totals once at the end.
    tblFeatures_->afterPost = [this](db::DataSet &) {
        if (!m_loading)
            RecalculateTotals();
    };
    connect(tblFeatures_, &db::DataSet::fieldChanged, this, [this](const QString &Field) {
        if (!m_loading)
            core::RunHandler([this, Field] { rowFieldChanged(Field); });
    });

    cxGridFeatures = new ui::TGrid(QStringLiteral("cxGridFeatures"), this);
    DBViewFeatures = cxGridFeatures->addTableView(QStringLiteral("DBViewFeatures"));
    DBViewFeatures->gridMode = false;
    // With sorting and filtering off, the grid's rows keep the table's order. RecalculateTotals
    // depends on this when it passes a record number to setFocusedRow.
    DBViewFeatures->columnFiltering = false;
    DBViewFeatures->columnSorting = false;
    DBViewFeatures->setDataSet(tblFeatures_);
    m_optionEditor = std::make_unique<ui::ButtonEditorItem>();
    // Editors are registered and looked up by name, so the instance's address is put into the name
    // to keep it distinct from that of another live dialog.
    m_optionEditor->name = QStringLiteral("FeatureOption%1").arg(quintptr(this));
    m_optionEditor->buttonClick = [this](ui::TButtonEdit &, int) {
        core::RunHandler([this] { OptionButtonClick(); });
    };
    // The result is turned round: OptionValidate returns true for an acceptable text, while this
    // callback returns true for a rejected one. Both arguments are references, so the corrected
    // spelling and the message go back to the editor.
    m_optionEditor->validate = [this](ui::TButtonEdit &, QString &display, QString &error) {
        return !OptionValidate(display, error);
    };
    ui::registerButtonEditorItem(m_optionEditor.get());
    // The user's own ENABLEOPTIONPRICECHANGE flag decides whether Option Price can be typed. It
    // affects only the column: choosing an option still sets the price through rowFieldChanged.
    const bool priceTyped = core::GetBooleanFieldByKey(QStringLiteral("USERMASTER"),
                                                       QStringLiteral("ENABLEOPTIONPRICECHANGE"),
                                                       core::run().CurrentUserName, QStringLiteral("USERNAME"));
    const struct {
        const char *field, *caption;
        int width;
        bool editable;
    } columns[] = {{"GROUPSEQUENCE", "Group Seq", 60, false}, {"FEATUREGROUP", "Feature Group", 110, false},
                   {"FEATUREQTY", "Qty", 60, true},           {"FEATURENAME", "Feature", 150, false},
                   {"SELECTEDOPTION", "Option", 150, true},   {"FEATUREUNITPRICE", "Option Price", 90, priceTyped},
                   {"FEATUREEXTENDEDPRICE", "Ext Price", 90, false}};
    for (const auto &c : columns) {
        ui::TGridColumn *column = DBViewFeatures->addColumn(QLatin1String(c.field), QLatin1String(c.caption), c.width);
        column->readOnly = !c.editable;
    }
    if (ui::TGridColumn *option = DBViewFeatures->columnByFieldName(QStringLiteral("SELECTEDOPTION"))) {
        option->properties.kind = ui::EditorKind::ButtonLookup;
        option->properties.repositoryName = m_optionEditor->name;
    }
    layout->addWidget(cxGridFeatures, 1);

    layout->addWidget(new QLabel(QStringLiteral("Feature Instructions"), this));
    memFeatureInstructions = new ui::TDBMemo(this);
    memFeatureInstructions->setObjectName(QStringLiteral("memFeatureInstructions"));
    memFeatureInstructions->setDataBinding(tblFeatures_, QStringLiteral("FEATUREINSTRUCTIONS"));
    memFeatureInstructions->setMaximumHeight(80);
    layout->addWidget(memFeatureInstructions);

    auto *priceBox = new QGroupBox(QStringLiteral("Configured Unit Price"), this);
    auto *priceForm = new QHBoxLayout(priceBox);
    const auto figure = [&](const char *name, const char *caption) {
        priceForm->addWidget(new QLabel(QLatin1String(caption), priceBox));
        auto *edit = new QLineEdit(priceBox);
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(true);
        priceForm->addWidget(edit);
        return edit;
    };
    edtBaseUnitPrice = figure("edtBaseUnitPrice", "Base Unit Price");
    edtOptionsPrice = figure("edtOptionsPrice", "Options Price");
    edtDiscountPercent = figure("edtDiscountPercent", "Discount %");
    edtTotalUnitPrice = figure("edtTotalUnitPrice", "Total Unit Price");
    layout->addWidget(priceBox);

    auto *buttons = new QDialogButtonBox(this);
    btnAccept = buttons->addButton(QStringLiteral("Accept Options Selected"), QDialogButtonBox::AcceptRole);
    btnAccept->setObjectName(QStringLiteral("btnAccept"));
    btnCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    layout->addWidget(buttons);
    connect(btnAccept, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnAcceptClick(); }); });
    // Cancel goes through close(), so closeEvent still stores the layout and size. The edits
    // vanish with the working table, as none of them has been written.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
    resize(760, 460);
    // The key and the layout name must match those in closeEvent, or the saved size and columns
    // are not found again. The grid layout is restored last, once all columns exist.
    common::RestoreFormSizeFromRegistry(this, QStringLiteral("WhereUsed"));
    common::RestoreGridLayout(this, cxGridFeatures, DBViewFeatures, QString());
}

TfrmFeaturesAndOptions::~TfrmFeaturesAndOptions()
{
    // The registry was given a bare pointer, so the item is unregistered here, before the
    // unique_ptr member frees it.
    if (m_optionEditor)
        ui::unregisterButtonEditorItem(m_optionEditor.get());
}

// Returns an empty string when there is no dataset, when it is closed or when it lacks the field,
// so callers need no checks of their own.
QString TfrmFeaturesAndOptions::lineText(const char *Field) const
{
    if (!LineDataSet || !LineDataSet->isActive() || !LineDataSet->findField(QLatin1String(Field)))
        return QString();
    return LineDataSet->fieldByName(QLatin1String(Field)).asString();
}

QString TfrmFeaturesAndOptions::lineKeyColumn() const
{
    return IsJobLine ? QStringLiteral("JOBLINESYSUNIQUEID") : QStringLiteral("SALESLINESYSUNIQUEID");
}

// Refills the working copy from the database, then works out the base price and the totals. The
// line's dataset must be open and on the wanted line; ShowFeaturesAndOptions checks that it is
// open and not empty before calling.
void TfrmFeaturesAndOptions::LoadFeatures()
{
    db::MemTable &t = *tblFeatures_;
    const QString item = lineText("LINECODE");
    m_loading = true;
    // Starts as true so that a line with no feature rows keeps its whole customer price as the
    // base.
    bool newConfiguration = true;
    bool grouped = false;
    db::Decimal stored;
    try {
        t.emptyTable();
        db::Query q(&core::companyDatabase(),
                    IsJobLine ? kJobFeaturesSelect : kSalesFeaturesSelect,
                    core::companyReadTransaction());
        q.setParam(QStringLiteral("ITEMCODE"), item);
        q.setParam(QStringLiteral("SYSUNIQUEID"), LineDataSet->fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64());
        q.execute();
        bool first = true;
        while (q.next()) {
            // Rows never written since they were made are a configuration
            // no user has saved.
            if (first)
                newConfiguration = q.value(QStringLiteral("SYSDATEMODIFIED")).isNull()
                                   || q.value(QStringLiteral("SYSDATEMODIFIED")) == q.value(QStringLiteral("SYSDATECREATED"));
            first = false;
            t.append();
            for (const char *f : {"GROUPSEQUENCE", "FEATUREGROUP", "ITEMCODE", "SEQUENCENUMBER", "FEATURENAME",
                                  "SELECTEDOPTION", "FEATUREINSTRUCTIONS", "SOURCESYSUNIQUEID", "SYSUNIQUEID"})
                t.fieldByName(QLatin1String(f)).setValue(q.value(QLatin1String(f)));
            for (const char *f : {"FEATUREQTY", "FEATUREUNITPRICE", "FEATUREEXTENDEDPRICE"})
                t.fieldByName(QLatin1String(f)).setValue(items::pricing::decimalOf(q.value(QLatin1String(f))).toDouble());
            // lineKeyColumn names the column that exists in the table just queried,
            // SALESLINESYSUNIQUEID or JOBLINESYSUNIQUEID.
            t.fieldByName(QStringLiteral("JOBLINESYSUNIQUEID")).setValue(q.value(lineKeyColumn()));
            // Defaults are filled in only for a new configuration, so a saved choice, even an
            // empty one, is never replaced. They go into the working copy alone and are stored if
            // the user accepts. An option at 12.50 with a quantity of 2 gets an extended price of
            // 25. A feature without a default keeps the values just read.
            if (newConfiguration) {
                QString option;
                items::GetDefaultBOMOption(item, featureText(t, "FEATURENAME"), option);
                if (!option.isEmpty()) {
                    const db::Decimal price =
                        items::GetBomOptionPricePer(item, featureText(t, "FEATURENAME"), option);
                    t.fieldByName(QStringLiteral("SELECTEDOPTION")).setValue(option);
                    t.fieldByName(QStringLiteral("FEATUREUNITPRICE")).setValue(price.toDouble());
                    t.fieldByName(QStringLiteral("FEATUREEXTENDEDPRICE"))
                        .setValue((price * featureNumber(t, "FEATUREQTY")).toDouble());
                }
            }
            // One row with a group that is not blank is enough to show both group columns;
            // otherwise they are hidden below.
            grouped = grouped || !featureText(t, "FEATUREGROUP").trimmed().isEmpty();
            // Added up after the defaults are set. FeaturesBaseUnitPrice uses the sum only for a
            // saved configuration, where it equals the extended prices as read.
            stored = stored + featureNumber(t, "FEATUREEXTENDEDPRICE");
            t.post();
        }
        q.close();
        t.first();
    } catch (...) {
        // The flag is lowered before the exception goes on; left up, it would silence the edit
        // handlers and let rows be inserted.
        m_loading = false;
        throw;
    }
    m_loading = false;
    for (const char *f : {"GROUPSEQUENCE", "FEATUREGROUP"})
        if (ui::TGridColumn *c = DBViewFeatures->columnByFieldName(QLatin1String(f)))
            c->setVisible(grouped);
    m_baseUnitPrice = FeaturesBaseUnitPrice(items::pricing::decimalOf(LineDataSet->fieldByName(
                                                QStringLiteral("CUSTOMERUNITPRICE")).value()),
                                            stored, newConfiguration);
    m_discountPercent = items::pricing::decimalOf(LineDataSet->fieldByName(QStringLiteral("DISCOUNTPERCENT")).value());
    RecalculateTotals();
    if (!t.isEmpty())
        DBViewFeatures->setFocusedRow(0);
}

// Sums the extended prices of all rows by index, without moving the table's cursor, and shows the
// result. It needs m_baseUnitPrice and m_discountPercent, which LoadFeatures sets first.
void TfrmFeaturesAndOptions::RecalculateTotals()
{
    db::MemTable &t = *tblFeatures_;
    db::Decimal options;
    const int at = t.recNo();
    for (int row = 0; row < t.recordCount(); ++row)
        options = options + items::pricing::decimalOf(t.valueAt(row, QStringLiteral("FEATUREEXTENDEDPRICE")));
    Price = FeaturesTotals(m_baseUnitPrice, options, m_discountPercent);
    edtBaseUnitPrice->setText(moneyText(Price.BaseUnitPrice));
    edtOptionsPrice->setText(moneyText(Price.OptionsPrice));
    edtDiscountPercent->setText(m_discountPercent.normalized().toString());
    edtTotalUnitPrice->setText(moneyText(Price.TotalUnitPrice));
    // Puts the focus back on the row that was current at the start. The range check covers an
    // empty table, where there is no row to focus.
    if (at >= 0 && at < t.recordCount())
        DBViewFeatures->setFocusedRow(at);
}

// Carries an edit along the chain from option to unit price to extended price to totals. Changes
// of other fields, such as the instructions, end here without effect on the price.
void TfrmFeaturesAndOptions::rowFieldChanged(const QString &Field)
{
    db::MemTable &t = *tblFeatures_;
    if (Field == QLatin1String("SELECTEDOPTION")) {
        // A new option brings its own price.
        const QString option = featureText(t, "SELECTEDOPTION");
        // The extended price is not set here. This assignment is itself a field change, and it
        // brings the handler back with FEATUREUNITPRICE, where the product is worked out.
        t.fieldByName(QStringLiteral("FEATUREUNITPRICE"))
            .setValue(items::GetBomOptionPricePer(featureText(t, "ITEMCODE"), featureText(t, "FEATURENAME"), option)
                          .toDouble());
        return;
    }
    if (Field != QLatin1String("FEATUREQTY") && Field != QLatin1String("FEATUREUNITPRICE"))
        return;
    // Keeps the handler from being run again by its own write of the extended price. The flag is
    // lowered before the post, so that afterPost can act on it.
    m_loading = true;
    t.fieldByName(QStringLiteral("FEATUREEXTENDEDPRICE"))
        .setValue((featureNumber(t, "FEATUREUNITPRICE") * featureNumber(t, "FEATUREQTY")).toDouble());
    m_loading = false;
    // The row is posted so that the totals take in its new price, then put back into edit so that
    // the user can go on with its other cells.
    if (t.isEditing())
        t.post();
    RecalculateTotals();
    t.edit();
}

// Checks a typed option against those of the current row's item and feature, ignoring case. On
// success Value is replaced by the name GetBOMOptionName gives; on failure Message is set and
// Value is left alone. Blank text is accepted, which lets a feature go without an option.
bool TfrmFeaturesAndOptions::OptionValidate(QString &Value, QString &Message)
{
    if (Value.trimmed().isEmpty())
        return true;
    db::MemTable &t = *tblFeatures_;
    const QString item = featureText(t, "ITEMCODE");
    const QString feature = featureText(t, "FEATURENAME");
    const QVariant found = db::selectValue(
        core::companyDatabase(),
        QStringLiteral("select first 1 OPTIONNAME from BOMOPTIONS where ITEMCODE=:ITEMCODE and FEATURENAME=:FEATURE "
                       "and upper(OPTIONNAME)=upper(:OPTIONNAME)"),
        {{QStringLiteral("ITEMCODE"), item}, {QStringLiteral("FEATURE"), feature}, {QStringLiteral("OPTIONNAME"), Value}},
        core::companyReadTransaction());
    if (!found.isValid()) {
        Message = QLatin1String(kOptionUnknown);
        return false;
    }
    // Starts out as the typed text, so Value does not become empty if the call leaves it unset.
    QString stored = Value;
    items::GetBOMOptionName(item, feature, Value, stored);
    Value = stored;
    return true;
}

// Offers the options of the current row's item and feature, the same set OptionValidate accepts.
// If nothing is chosen, the row is not touched and does not enter edit.
void TfrmFeaturesAndOptions::OptionButtonClick()
{
    db::MemTable &t = *tblFeatures_;
    if (t.isEmpty())
        return;
    QString chosen;
    common::LookupRecord(QStringLiteral("BOMOPTIONS"),
                         QStringLiteral("OPTIONNAME,OPTIONITEMCODE,PRICEPER,OPTIONINSTRUCTIONS,ITEMCODE"),
                         QStringLiteral("T,T,T,T,F,"),
                         QStringLiteral("Option,Option Code,Price Per,Instructions,Item,"),
                         QStringLiteral("OPTIONNAME"), QStringLiteral("OPTIONNAME"), QStringLiteral("Options"),
                         QString(), QStringLiteral("ITEMCODE=:ITEMCODE and FEATURENAME=:FEATURE"),
                         QStringLiteral("OPTIONNAME"), QString(), QString(), QString(), -1, chosen,
                         {{QStringLiteral("ITEMCODE"), featureText(t, "ITEMCODE")},
                          {QStringLiteral("FEATURE"), featureText(t, "FEATURENAME")}});
    if (chosen.trimmed().isEmpty())
        return;
    if (!t.isEditing())
        t.edit();
    // Setting the field is all that is needed here: the change reaches rowFieldChanged, which
    // fetches the option's price.
    t.fieldByName(QStringLiteral("SELECTEDOPTION")).setValue(chosen);
}

// Writes every row of the working copy back by its own key, runs the procedure for the line, then
// refreshes the line's record. The dialog closes whether or not this succeeds.
void TfrmFeaturesAndOptions::btnAcceptClick()
{
    db::MemTable &t = *tblFeatures_;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The loop below walks the table's own cursor, so the grid is detached to keep it from
    // following each step. Both ways out attach it again.
    DBViewFeatures->setDataSet(nullptr);
    try {
        // A row still in edit is posted first, so that its last changes are part of what is
        // written.
        if (t.isEditing())
            t.post();
        db::Database &database = core::companyDatabase();
        const QString update = (IsJobLine ? QStringLiteral("update JOBBOMFEATURES set")
                                          : QStringLiteral("update SALESBOMFEATURES set"))
                               + QStringLiteral(" SELECTEDOPTION=:SELECTEDOPTION,FEATUREQTY=:FEATUREQTY,"
                                                "FEATUREUNITPRICE=:FEATUREUNITPRICE,"
                                                "FEATUREEXTENDEDPRICE=:FEATUREEXTENDEDPRICE,"
                                                "FEATUREINSTRUCTIONS=:FEATUREINSTRUCTIONS where SYSUNIQUEID=:SYSUNIQUEID");
        // Each statement commits on its own.
        db::Transaction write(&database, db::TransactionParams::write());
        for (t.first(); !t.eof(); t.next()) {
            db::Query q(&database, update, &write);
            q.setParam(QStringLiteral("SELECTEDOPTION"), t.fieldByName(QStringLiteral("SELECTEDOPTION")).value());
            for (const char *f : {"FEATUREQTY", "FEATUREUNITPRICE", "FEATUREEXTENDEDPRICE"})
                q.setParam(QLatin1String(f), QVariant::fromValue(featureNumber(t, f).rounded(4)));
            q.setParam(QStringLiteral("FEATUREINSTRUCTIONS"),
                       t.fieldByName(QStringLiteral("FEATUREINSTRUCTIONS")).value());
            q.setParam(QStringLiteral("SYSUNIQUEID"), t.fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64());
            q.execute();
            // Rows already committed stay stored if a later one fails; the catch block does not
            // undo them.
            write.commit();
        }
        // Runs after the last row is committed, so the procedure finds the new options and
        // quantities in the table. The choice by IsJobLine has to agree with the table updated
        // above.
        db::Query build(&database,
                        IsJobLine ? QStringLiteral("execute procedure CREATE_JOBFEATURESBOM(:LINEID)")
                                  : QStringLiteral("execute procedure CREATE_SALESFEATURESBOM(:LINEID)"),
                        &write);
        build.setParam(QStringLiteral("LINEID"), LineDataSet->fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64());
        build.execute();
        write.commit();
        // The shared read transaction is committed before the line is read again, and only if the
        // module exists and a transaction is running.
        if (core::dmModule() && core::dmModule()->ReadTransaction->inTransaction())
            core::dmModule()->ReadTransaction->commitRetaining();
        // Only a SqlDataSet can reread a single record here; for another kind of dataset the cast
        // gives null and the step is skipped.
        if (auto *lines = qobject_cast<db::SqlDataSet *>(LineDataSet.data()))
            lines->refreshRecord();
    } catch (const std::exception &e) {
        // The wait cursor and the grid are put right before the error is reported, so the message
        // does not appear under a busy cursor. close() also schedules the dialog's deletion, so no
        // member is used after it.
        QApplication::restoreOverrideCursor();
        DBViewFeatures->setDataSet(tblFeatures_);
        close();
        core::ReportHandlerError(e);
        return;
    }
    QApplication::restoreOverrideCursor();
    DBViewFeatures->setDataSet(tblFeatures_);
    close();
}

// Saves under the same names the constructor restores from, before the base class handles the
// event and the dialog is on its way to deletion.
void TfrmFeaturesAndOptions::closeEvent(QCloseEvent *event)
{
    common::SaveGridLayout(this, cxGridFeatures, DBViewFeatures, QString());
    common::SaveFormSizeToRegistry(this, QStringLiteral("WhereUsed"));
    QDialog::closeEvent(event);
}

// If a dialog is already open it is brought to the front and keeps its own line; the arguments are
// then ignored. With no dataset, or a closed or empty one, nothing opens.
void ShowFeaturesAndOptions(bool IsJobLine, db::DataSet *LineDataSet)
{
    QPointer<TfrmFeaturesAndOptions> &open = openFeaturesDialog();
    if (open && common::BringFormToFront(open.data()))
        return;
    if (!LineDataSet || !LineDataSet->isActive() || LineDataSet->isEmpty())
        return;
    auto *dialog = new TfrmFeaturesAndOptions(IsJobLine, LineDataSet, QApplication::activeWindow());
    open = dialog;
    // The order matters: the screen is prepared and its rows and prices loaded before show(), so
    // the user never sees it unfilled.
    common::PrepareScreen(dialog);
    dialog->LoadFeatures();
    dialog->show();
}

void RegisterFeaturesAndOptions()
{
    // Expects the job flag first and the dataset second, as a QObject pointer. QVariantList::value
    // gives an empty variant for a missing argument, and qobject_cast gives null for another type,
    // so such a call opens no new dialog.
    core::RegisterOpenRoutine(QStringLiteral("ShowFeaturesAndOptions"), [](const QVariantList &args) {
        auto *lines = qobject_cast<db::DataSet *>(args.value(1).value<QObject *>());
        ShowFeaturesAndOptions(args.value(0).toBool(), lines);
        return QVariant();
    });
}

} // namespace sales
