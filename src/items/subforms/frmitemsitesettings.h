#pragma once
// "Item Site Settings": the default issue and receipt warehouse and
// location of an item per site and order class, all six required, one row
// per site and class. A receipt location must be one of the receipt
// warehouse's locations.

#include "items/subforms/frmitemsubform.h"

#include <memory>

namespace ui {
struct ButtonEditorItem;
}

namespace items {

class TfrmItemSiteSettings : public TfrmItemSubform {
    Q_OBJECT
public:
    TfrmItemSiteSettings();
    ~TfrmItemSiteSettings() override;

protected:
    void checkBeforePost(db::DataSet &entry) override;

private:
    std::unique_ptr<ui::ButtonEditorItem> m_receiptLocation;
};

// Modeless; an open one is only brought to the front.
void ShowItemSiteSettings(const QString &ItemCode);

} // namespace items
