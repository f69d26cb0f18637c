#pragma once
// "Supplier Contracts": an agreed supply of one item or descriptor from one
// supplier over a term, at a unit price in the supplier's currency. The
// database numbers each contract and keeps its value to date from the
// posted receipts; the screen fills the currency from the supplier and the
// description and unit from the code.

#include "common/recordscreen.h"

#include <memory>

namespace ui {
class TButtonEdit;
struct ButtonEditorItem;
}

namespace crm {

// The lookup of a contract's code for its code type: items (1004) for
// "Item", general-purpose descriptors (1047) for "Descriptor", none (0)
// for anything else.
int ContractCodeLookup(const QString &CodeType);

class TfrmSupplierContracts : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmSupplierContracts(QWidget *parent = nullptr);
    ~TfrmSupplierContracts() override;

    ui::TButtonEdit *edtLineCode = nullptr;

protected:
    void fieldChanged(db::Field &field) override;

private:
    common::RecordScreenSpec contractsSpec();
    void buildCodeBox();
    void codeButtonClick(ui::TButtonEdit &edit, int button);
    std::unique_ptr<ui::ButtonEditorItem> m_codeItem;
};

void ShowSupplierContracts();

} // namespace crm
