#pragma once
// "Item Add-On Sales": for the items marked for add-on sales, the further
// items, descriptors or kitsets to suggest when the item is sold, edited
// one at a time in the fields above the read-only grid of the item's
// add-ons ("Add-On Sales"), which moves them. The code's pick list and
// unit follow the line type; the warranty box is offered only for a code
// whose master applies warranties; the special unit price only while
// special pricing is ticked.

#include "items/subforms/frmitemsubform.h"

#include <memory>

class QLineEdit;

namespace ui {
class TButtonEdit;
class TDBCheckBox;
class TDBComboBox;
class TDBEdit;
class TDBMemo;
struct ButtonEditorItem;
}

namespace items {

class TfrmItemAddonSales : public TfrmItemSubform {
    Q_OBJECT
public:
    TfrmItemAddonSales();
    ~TfrmItemAddonSales() override;

    ui::TDBComboBox *cbxLineType = nullptr;
    ui::TButtonEdit *edtLineCode = nullptr;
    ui::TButtonEdit *edtLineUnit = nullptr;
    ui::TDBEdit *edtDefaultQty = nullptr;
    ui::TDBEdit *edtSalesExplanation = nullptr;
    ui::TDBCheckBox *chbxSpecialPrice = nullptr;
    ui::TDBEdit *edtSpecialPrice = nullptr;
    ui::TDBCheckBox *chbxWarranty = nullptr;
    ui::TDBMemo *memNotes = nullptr;
    QLineEdit *edtLineDescription = nullptr;

    void updateActions() override;

protected:
    void entryRowFocused() override;

private:
    // The fields as the focused add-on's type, code and pricing allow.
    void refreshEntryFields();
    std::unique_ptr<ui::ButtonEditorItem> m_codeEditor;
    std::unique_ptr<ui::ButtonEditorItem> m_unitEditor;
};

// Modeless; an open one is only brought to the front.
void ShowItemAddOnSales(const QString &ItemCode);

} // namespace items
