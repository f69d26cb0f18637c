#pragma once
// The pricing matrices: grid screens whose rows pair a customer side
// (everybody, one customer, a price level, a labour rate level, a customer
// type or region) with a product side (everything, a category, pricing
// group, item, descriptor, labour code or analysis group). "Order Pricing
// Matrix" keeps the order-pricing rules with the lines a rule inserts,
// "Discount Matrix" the quantity discounts. Both only keep rows: nothing is
// checked before a row is stored.
//
// The level rules below decide, for the row shown, which pick list a code
// cell uses, whether a cell can be focused at all and which product levels
// are offered. Merely moving over rows never changes a stored value; a
// level changed while the row is edited clears the unit that belonged to
// the old level.

#include "platform/ui/screenform.h"

#include <QString>
#include <QStringList>

class QMenu;
class QToolButton;

namespace items {

// Rule 1, the customer side: the level-name cell's pick list (0: none,
// the cell cannot be focused) and the product levels offered. A word with
// no meaning offers no product level and changes nothing else (known
// false).
struct CustomerLevelRule {
    bool known = false;
    int nameLookup = 0;
    QStringList productLevels;
};
CustomerLevelRule CustomerLevelRuleOf(const QString &Level);

// Rule 2, the product side: the code cell's pick list (0: none, it cannot
// be focused) and the unit cell's (0: it cannot be focused). A word with
// no meaning leaves the code cell as it was (known false).
struct ProductLevelRule {
    bool known = false;
    int codeLookup = 0;
    int unitLookup = 1002;
};
ProductLevelRule ProductLevelRuleOf(const QString &Level);

// Rule 3: the sub-category is typed only for a category.
bool SubCategoryEditable(const QString &ProductLevel);

// The order-pricing style rules: a "Fixed Discount" rule takes no lines,
// an "Insert Lines" rule no fixed discount.
bool OrderPriceLinesEnabled(const QString &Style);
bool FixedDiscountEditable(const QString &Style);

// An inserted line's code pick list by its line type (1004 items, 1010
// descriptors), whether its unit can be picked (a descriptor's unit is the
// descriptor's), and where its description and unit come from.
int OrderPriceLineCodeLookup(const QString &CodeType);
bool OrderPriceLineUnitEditable(const QString &CodeType);
void OrderPriceLineCodeDefaults(const QString &CodeType, const QString &Code, QString &Description, QString &Unit);

// Columns of the matrix grids: a drop-down of fixed words (Items) or of a
// domain's words (Domain), a code picked from a list (Params names the
// cell its list is for, "DS1;qryMaster_;PRODUCTLEVELCODE;"), a date.
ui::ColumnDecl MatrixComboColumn(const char *Field, const char *Caption, int Width, const QString &Domain,
                                 const QStringList &Items = {}, bool PostAtOnce = false);
ui::ColumnDecl MatrixLookupColumn(const char *Field, const char *Caption, int Lookup, int Width,
                                  const QString &Params = QString());
ui::ColumnDecl MatrixDateColumn(const char *Field, const char *Caption);
// The pick lists of the sub-category and the unit list those of the code.
inline const QString kMatrixCodeParams = QStringLiteral("DS1;qryMaster_;PRODUCTLEVELCODE;");

// What the two matrix screens share: the rule grid over Table with the
// level rules on its columns (LevelField, LevelCodeField), the record
// buttons, "Related" (item and descriptor pricing) and "Reports".
class TPricingMatrixScreen : public ui::TScreenForm {
    Q_OBJECT
public:
    TPricingMatrixScreen(const QString &FormName, const QString &Caption, const QString &Table,
                         const QString &LevelField, const QString &LevelCodeField,
                         const QList<ui::ColumnDecl> &Columns, QWidget *parent = nullptr);

    QToolButton *btnRelated = nullptr;
    QToolButton *btnReports = nullptr;
    QMenu *pumnuSalesMappingMatrixReports = nullptr;

    // The level rules for the rule grid's current row: its pick lists, its
    // product levels offered.
    void ApplyLevelRules();
    // The window's size as the user left it ("OrderPricingMatrix" for
    // "frmOrderPricingMatrix").
    QString storeName() const;
    void restoreSize();

protected:
    // The value of a field of the rule grid's row, the edited one as typed.
    QString ruleText(int Row, const QString &Field) const;
    // Runs when a level cell of the row being edited changes; the discount
    // screen clears the codes of the old level there.
    virtual void levelChanged(const QString &Field);
    QString m_levelField;
    QString m_levelCodeField;
    QWidget *m_body = nullptr; // the grids' area, below the buttons

private:
    void fieldChanged(db::Field &Field);
    bool m_applying = false;
};

} // namespace items
