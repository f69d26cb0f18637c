/*
 * Turns the level words of a pricing rule row into pick lists, read-only cells and offered product
 * levels, and builds the grid screen that applies them. Plain functions map words to rules, and
 * the screen uses them in two ways. Callbacks on the columns ask per row whether a cell is closed,
 * while ApplyLevelRules sets the pick list numbers, which a column holds once for all its rows and
 * which must therefore follow the current row. It runs after a row change, an insert and a level
 * edit; a level edit passes through fieldChanged first, which also clears the unit where the
 * product level changed.
 */
#include "items/pricing/pricingmatrix.h"

#include "common/gridlayouts.h"
#include "common/recordscreen.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbgrid.h"

#include <QBoxLayout>
#include <QMenu>
#include <QToolButton>

namespace items {

namespace {

const QString kProductLevel = QStringLiteral("PRODUCTLEVEL");
const QString kProductCode = QStringLiteral("PRODUCTLEVELCODE");
const QString kSubCategory = QStringLiteral("SUBCATEGORY");
const QString kUnit = QStringLiteral("PRODUCTLEVELUNIT");
// A word stored in level cells, unlike the column names above it.
const QString kLabour = QStringLiteral("Labour");

// Offered for each known customer level except "Rate Level". "Analysis Group" is not in the list,
// yet ProductLevelRuleOf knows it, so a row already holding that word still gets its pick lists.
const QStringList &sixProductLevels()
{
    static const QStringList l{"All", "Category", "Pricing Group", "Item", "Descriptor", "Labour"};
    return l;
}

QToolButton *dropDownButton(QWidget *parent, const char *name, const char *caption)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(QLatin1String(caption));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

} // namespace

// The word is matched exactly after trimming, and blank counts as "All". For example " Price Level
// " gives pick list 1000 with six product levels, while "price level" falls through to the last
// return: not known, no pick list, nothing offered.
CustomerLevelRule CustomerLevelRuleOf(const QString &Level)
{
    const QString level = Level.trimmed();
    if (level.isEmpty() || level == QLatin1String("All"))
        return {true, 0, sixProductLevels()};
    if (level == QLatin1String("Customer"))
        return {true, 1015, sixProductLevels()};
    if (level == QLatin1String("Price Level"))
        return {true, 1000, sixProductLevels()};
    // fieldChanged recognises a labour-only level by comparing with exactly this one-entry list;
    // adding a second level here would stop it from forcing the product level to "Labour".
    if (level == QLatin1String("Rate Level"))
        return {true, 1069, {kLabour}};
    if (level == QLatin1String("Customer Type"))
        return {true, 1028, sixProductLevels()};
    if (level == QLatin1String("Customer Region"))
        return {true, 1029, sixProductLevels()};
    return {};
}

ProductLevelRule ProductLevelRuleOf(const QString &Level)
{
    const QString level = Level.trimmed();
    if (level.isEmpty() || level == QLatin1String("All"))
        return {true, 0, 1002};
    if (level == QLatin1String("Category"))
        return {true, 1007, 1002};
    // Items are the one level whose unit list is not 1002; descriptor and labour have 0, which
    // closes the unit cell.
    if (level == QLatin1String("Item"))
        return {true, 1004, 3000};
    if (level == QLatin1String("Descriptor"))
        return {true, 1010, 0};
    if (level == kLabour)
        return {true, 1063, 0};
    if (level == QLatin1String("Pricing Group"))
        return {true, 1009, 1002};
    if (level == QLatin1String("Analysis Group"))
        return {true, 1027, 1002};
    // The code list is 0 here as it is for "All", so callers have to test known to tell a strange
    // word from a level without codes.
    return {false, 0, 1002};
}

bool SubCategoryEditable(const QString &ProductLevel)
{
    return ProductLevel.trimmed() == QLatin1String("Category");
}

// The comparison is exact and untrimmed. A blank style matches neither this word nor the one in
// FixedDiscountEditable, so it leaves both the lines and the discount open.
bool OrderPriceLinesEnabled(const QString &Style)
{
    return Style != QLatin1String("Fixed Discount");
}

bool FixedDiscountEditable(const QString &Style)
{
    return Style != QLatin1String("Insert Lines");
}

int OrderPriceLineCodeLookup(const QString &CodeType)
{
    return CodeType == QLatin1String("Descriptor Code") ? 1010 : 1004;
}

bool OrderPriceLineUnitEditable(const QString &CodeType)
{
    return CodeType != QLatin1String("Descriptor Code");
}

// Both outputs are overwritten on each call, whatever they held. Any type other than "Item Code"
// is looked up among the descriptors.
void OrderPriceLineCodeDefaults(const QString &CodeType, const QString &Code, QString &Description, QString &Unit)
{
    if (CodeType == QLatin1String("Item Code")) {
        Description = core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMDESCRIPTION"), Code,
                                               QStringLiteral("ITEMCODE"));
        Unit = core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMUNIT"), Code,
                                        QStringLiteral("ITEMCODE"));
        return;
    }
    Description = core::GetFieldValueByKey(QStringLiteral("DESCRIPTORMASTER"), QStringLiteral("DESCRIPTORDESCRIPTION"),
                                           Code, QStringLiteral("DESCRIPTORCODE"));
    Unit = core::GetFieldValueByKey(QStringLiteral("DESCRIPTORMASTER"), QStringLiteral("DESCRIPTORUNIT"), Code,
                                    QStringLiteral("DESCRIPTORCODE"));
}

ui::ColumnDecl MatrixComboColumn(const char *Field, const char *Caption, int Width, const QString &Domain,
                                 const QStringList &Items, bool PostAtOnce)
{
    ui::ColumnDecl c{.field = QLatin1String(Field), .caption = QLatin1String(Caption), .width = Width};
    // This replaces the whole property set, so it has to come before the single settings below,
    // which would otherwise be lost.
    if (!Domain.isEmpty())
        c.properties = core::RepositoryEditor(Domain);
    c.properties.kind = ui::EditorKind::Combo;
    c.properties.items = Items;
    c.properties.dropDownListOnly = true;
    c.properties.postImmediately = PostAtOnce;
    return c;
}

// The pick list number travels in the column's tag. For the name, code and unit columns it is only
// a starting value, since ApplyLevelRules sets the tag again for the current row.
ui::ColumnDecl MatrixLookupColumn(const char *Field, const char *Caption, int Lookup, int Width, const QString &Params)
{
    ui::ColumnDecl c{.field = QLatin1String(Field), .caption = QLatin1String(Caption), .width = Width, .tag = Lookup};
    c.properties = core::RepositoryEditor(core::kGridOneButtonLookup, Params);
    return c;
}

ui::ColumnDecl MatrixDateColumn(const char *Field, const char *Caption)
{
    ui::ColumnDecl c{.field = QLatin1String(Field), .caption = QLatin1String(Caption), .width = 90};
    c.properties.kind = ui::EditorKind::Date;
    return c;
}

// ------------------------------------------------------------------ screen

TPricingMatrixScreen::TPricingMatrixScreen(const QString &FormName, const QString &Caption, const QString &Table,
                                           const QString &LevelField, const QString &LevelCodeField,
                                           const QList<ui::ColumnDecl> &Columns, QWidget *parent)
    : TScreenForm(FormName, Caption, parent), m_levelField(LevelField), m_levelCodeField(LevelCodeField)
{
    // All rows of the table, in no particular order.
    ui::ScreenDeclaration d;
    d.master.selectSql = QStringLiteral("select * from ") + Table;
    d.master.updateTable = Table;
    d.entryPage = false;
    d.listColumns = Columns;
    declare(d, common::companyScreenContext());
    // CurrentChanged is left out, so moving through the rows opens no editor; typing, the edit
    // key, a double click or a click on a selected cell does.
    DBView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    if (ui::TGridColumn *first = DBView->column(0))
        first->setFooterKind(ui::SummaryKind::Count);

    // The cells the row's levels close: the level name without a level, the
    // code without a product level, the unit of a descriptor or labour
    // code, the sub-category outside a category.
    const auto closed = [this](const QString &field, std::function<bool(int)> when) {
        // A column that the screen did not declare is skipped. The test is captured by value
        // because the callback outlives this constructor.
        if (ui::TGridColumn *c = DBView->columnByFieldName(field))
            c->cellStyle = [when](int row, ui::TGridColumn::CellStyle &style) { style.readOnly = when(row); };
    };
    // An unknown customer word also has pick list 0, so it closes the name cell. The product code
    // below differs: it asks for known first, and an unknown word leaves it open.
    closed(m_levelCodeField, [this](int row) { return CustomerLevelRuleOf(ruleText(row, m_levelField)).nameLookup == 0; });
    closed(kProductCode, [this](int row) {
        const ProductLevelRule rule = ProductLevelRuleOf(ruleText(row, kProductLevel));
        return rule.known && rule.codeLookup == 0;
    });
    closed(kUnit, [this](int row) { return ProductLevelRuleOf(ruleText(row, kProductLevel)).unitLookup == 0; });
    closed(kSubCategory, [this](int row) { return !SubCategoryEditable(ruleText(row, kProductLevel)); });
    if (ui::TGridColumn *product = DBView->columnByFieldName(kProductLevel))
        product->rowProperties = [this](int row, ui::EditorProperties &p) {
            p.items = CustomerLevelRuleOf(ruleText(row, m_levelField)).productLevels;
        };

    // "All" on both sides keeps the name and code cells closed until a level is chosen.
    qryMaster_->onNewRecord = [this](db::DataSet &row) {
        row.fieldByName(m_levelField).setValue(QStringLiteral("All"));
        row.fieldByName(kProductLevel).setValue(QStringLiteral("All"));
    };
    // A new rule is typed at once.
    qryMaster_->afterInsert = [this](db::DataSet &) {
        ApplyLevelRules();
        DBView->setFocus();
    };
    qryMaster_->onFieldChange = [this](db::DataSet &, db::Field &f) { fieldChanged(f); };
    // Without this the columns would keep the pick lists of the row just left.
    connect(qryMaster_, &db::DataSet::currentRowChanged, this, [this] { ApplyLevelRules(); });

    auto *strip = new ui::TActionStrip(this, Qt::Horizontal);
    strip->addCloseButton();
    strip->addRecordButtons(MasterActions);
    btnRelated = dropDownButton(strip, "btnRelated", "Related");
    btnRelated->setPopupMode(QToolButton::InstantPopup);
    auto *related = new QMenu(btnRelated);
    related->setObjectName(QStringLiteral("pmnuRelated"));
    for (const char *name : {"acItemPricing", "acDescriptorPricing"}) {
        ui::TAction *main = common::MainAction(QLatin1String(name));
        QAction *item = related->addAction(main ? main->text() : QLatin1String(name));
        item->setObjectName(QStringLiteral("mnu") + QLatin1String(name).mid(2));
        // The action is looked up again at each click, so no pointer to it is kept; name may be
        // captured as a pointer because it points to a string literal.
        connect(item, &QAction::triggered, this, [name] {
            if (ui::TAction *a = common::MainAction(QLatin1String(name)))
                a->trigger();
        });
    }
    btnRelated->setMenu(related);
    strip->addWidget(btnRelated, true);
    pumnuSalesMappingMatrixReports = new QMenu(this);
    pumnuSalesMappingMatrixReports->setObjectName(QStringLiteral("pumnuSalesMappingMatrixReports"));
    btnReports = dropDownButton(strip, "btnReports", "Reports");
    connect(btnReports, &QToolButton::clicked, this, [this] {
        common::DropDownReports(QStringLiteral("acBTNSalesMappingMatrixReports"), btnReports,
                                pumnuSalesMappingMatrixReports);
    });
    strip->addWidget(btnReports, true);
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->insertWidget(0, strip);
    m_body = pnlList;
    // The window's size is kept for the next opening.
    connect(this, &TScreenForm::closing, this, [this] { common::SaveFormSizeToRegistry(this, storeName()); });
}

QString TPricingMatrixScreen::storeName() const
{
    return formName().mid(3);
}

// Reads under the same storeName that the closing handler writes, so the two must stay in step.
void TPricingMatrixScreen::restoreSize()
{
    common::RestoreFormSizeFromRegistry(this, storeName());
}

// Column callbacks ask about rows other than the current one, so those are read by position
// without moving the dataset. An inactive dataset gives an empty text, which the rules treat as
// "All".
QString TPricingMatrixScreen::ruleText(int Row, const QString &Field) const
{
    if (!qryMaster_ || !qryMaster_->isActive())
        return QString();
    if (qryMaster_->isEditing() && Row == qryMaster_->recNo())
        return qryMaster_->fieldByName(Field).asString();
    return qryMaster_->valueAt(Row, Field).toString();
}

void TPricingMatrixScreen::ApplyLevelRules()
{
    if (!qryMaster_->isActive())
        return;
    const bool has = qryMaster_->recordCount() > 0 || qryMaster_->isEditing();
    const int row = qryMaster_->recNo();
    // A grid without rows is handled as "All". An unknown customer word ends the method here,
    // leaving the product side's pick lists unchanged as well.
    const CustomerLevelRule customer = CustomerLevelRuleOf(has ? ruleText(row, m_levelField) : QString());
    if (!customer.known)
        return;
    // With no pick list the old tag stays, which does no harm as the cell is closed then.
    if (ui::TGridColumn *name = DBView->columnByFieldName(m_levelCodeField); name && customer.nameLookup)
        name->setTag(customer.nameLookup);
    const ProductLevelRule product = ProductLevelRuleOf(has ? ruleText(row, kProductLevel) : QString());
    if (ui::TGridColumn *unit = DBView->columnByFieldName(kUnit))
        unit->setTag(product.unitLookup ? product.unitLookup : 1002);
    if (ui::TGridColumn *code = DBView->columnByFieldName(kProductCode); code && product.codeLookup)
        code->setTag(product.codeLookup);
    // A level change can open or close other cells of the row, so the visible cells are painted
    // again.
    DBView->viewport()->update();
}

// Overrides get the field name in upper case and run while m_applying is set, so fields they
// change do not enter fieldChanged again.
void TPricingMatrixScreen::levelChanged(const QString &Field)
{
    Q_UNUSED(Field);
}

void TPricingMatrixScreen::fieldChanged(db::Field &Field)
{
    if (m_applying || !qryMaster_->isEditing())
        return;
    const QString name = Field.name();
    if (name.compare(m_levelField, Qt::CaseInsensitive) != 0 && name.compare(kProductLevel, Qt::CaseInsensitive) != 0)
        return;
    m_applying = true;
    // The destructor resets the flag on every way out, exceptions included; left set, it would
    // make the screen ignore all later level changes.
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_applying};
    levelChanged(name.toUpper());
    // Example: "All" with "Item" changed to "Rate Level" sets the product level to "Labour",
    // clears the unit and ends with name list 1069 and code list 1063. Changing to "Customer"
    // instead leaves product level and unit alone.
    if (name.compare(m_levelField, Qt::CaseInsensitive) == 0) {
        const CustomerLevelRule rule = CustomerLevelRuleOf(Field.asString());
        // A labour rate level prices labour only.
        db::Field &product = qryMaster_->fieldByName(kProductLevel);
        if (rule.known && rule.productLevels == QStringList{kLabour} && product.asString() != kLabour) {
            product.setValue(kLabour);
            // Called by hand because m_applying stops the change made just above from being
            // handled as an edit of its own.
            levelChanged(kProductLevel);
            qryMaster_->fieldByName(kUnit).clear();
        }
    } else {
        // The unit belonged to the old product level.
        qryMaster_->fieldByName(kUnit).clear();
    }
    // Editing a level does not move to another row, so the row change handler cannot be relied on
    // to refresh the pick lists.
    ApplyLevelRules();
}

} // namespace items
