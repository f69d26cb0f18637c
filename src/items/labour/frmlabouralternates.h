#pragma once
// "Labour Alternates": other labour codes that can take the work of a
// labour code, each with its speed (100 % on a new row) and whether the
// schedule balances the load over them.

#include "items/labour/frmlaboursubform.h"

namespace items {

class TfrmLabourAlternates : public TfrmLabourSubform {
    Q_OBJECT
public:
    TfrmLabourAlternates();
};

void ShowLabourAlternates(const QString &Code);

} // namespace items
