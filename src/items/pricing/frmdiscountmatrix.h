#pragma once
// "Discount Matrix": quantity discounts for a customer side and a product
// side, from a quantity on, with up to three percentages and a validity
// period. One grid; its levels follow the family's rules, and a level
// changed on a row clears the code of the old one.

#include "items/pricing/pricingmatrix.h"

namespace items {

class TfrmDiscountMatrix : public TPricingMatrixScreen {
    Q_OBJECT
public:
    explicit TfrmDiscountMatrix(QWidget *parent = nullptr);

protected:
    void levelChanged(const QString &Field) override;
};

void ShowDiscountMatrix();

} // namespace items
