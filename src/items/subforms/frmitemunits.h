#pragma once
// "Item Unit Conversions": the units an item can be handled in and how many
// of its own unit make one of each. The row of the item's own unit is its
// default conversion: it cannot be edited in any column or deleted. A new
// row starts with factor 1 and no discount; once saved as the item's own
// unit it is locked like the default conversion.

#include "items/subforms/frmitemsubform.h"

namespace items {

class TfrmItemUnits : public TfrmItemSubform {
    Q_OBJECT
public:
    TfrmItemUnits();

    // The grid's current row is the item's default conversion (never a
    // new row).
    bool IsDefaultConversionRow() const { return m_defaultConversion; }

protected:
    void entryRowFocused() override;
    void beforeEntryEdit(db::DataSet &entry) override;
    void beforeEntryDelete(db::DataSet &entry) override;
    bool deleteAllowed(db::DataSet &entry) override;

private:
    bool rowIsDefault(db::DataSet &entry) const;
    bool m_defaultConversion = false;
};

// Modal; an open one is only brought to the front.
void ShowItemUnits(const QString &ItemCode);

} // namespace items
