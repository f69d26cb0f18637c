#pragma once
// "Order Pricing Matrix": the rules that price a whole order (see
// GET_ORDERPRICING in the schema) above the lines an "Insert Lines" rule
// adds to the order. The two grids share the record buttons: the grid
// last entered is the current one, framed, and the buttons act on its
// rows; entering one grid stores what is pending in the other.

#include "items/pricing/pricingmatrix.h"

namespace items {

class TfrmOrderPricingMatrix : public TPricingMatrixScreen {
    Q_OBJECT
public:
    explicit TfrmOrderPricingMatrix(QWidget *parent = nullptr);

    db::SqlDataSet *actionDataSet() const override;
    // The grid whose rows the buttons act on.
    bool linesCurrent() const { return m_linesCurrent; }
    // Makes the rule grid (false) or the lines grid (true) the current one,
    // storing what is pending in the other.
    void MakeGridCurrent(bool Lines);
    // The style rules for the rule shown.
    void ApplyStyleRules();

    db::SqlDataSet *qryLines_ = nullptr;
    ui::TGrid *cxGridLines = nullptr;
    ui::TGridDBTableView *DBViewLines = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void lineFieldChanged(db::Field &Field);
    void followLine();
    QString lineText(int Row, const QString &Field) const;
    bool m_linesCurrent = false;
    bool m_settingLine = false;
};

void ShowOrderPricingMatrix();

} // namespace items
