#pragma once
// "Warranty List": the register of warranties given or received: what is
// covered (an item, descriptor, labour code, kitset or catalogue line), for
// which customer or supplier, under which order and invoice, and under
// which warranty definition from which start date to which expiry. An
// entry takes its cover texts from its definition and its expiry from the
// definition's term; the status ("Valid", "InValid") is the database's.

#include "common/recordscreen.h"

#include <memory>
#include <optional>

namespace ui {
struct ButtonEditorItem;
class TAction;
class TButtonEdit;
}

namespace service {

// How the code box serves a code type: its lookup (0 for the catalogue
// road), whether it offers "Bar Code", and whether it is read-only (unset:
// left as it was).
struct WarrantyCodeBox {
    int lookup = 0;
    bool barcode = false;
    std::optional<bool> readOnly;
};
WarrantyCodeBox WarrantyCodeBoxOf(const QString &CodeType);
// The next value of WARRANTYID that no WARRANTYLIST row holds as its
// WARRANTYNO.
int TakeWarrantyNumber();
// The check before an entry is saved (throws core::RecordRefused): a
// warranty code must be given; a new entry then takes its number.
void CheckWarrantyBeforePost(db::DataSet &Entry);
// The code of the item (for "Item Code") or descriptor (for "Descriptor
// Code") whose bar code is Scanned (as scanned, then in any letter case);
// blank when none matches.
QString WarrantyCodeOfBarcode(const QString &CodeType, const QString &Scanned);

class TfrmWarrantyList : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmWarrantyList(QWidget *parent = nullptr);
    ~TfrmWarrantyList() override;

    ui::TButtonEdit *edtLineCode = nullptr;
    ui::TAction *acBarcode = nullptr;

    // The code box's buttons: the lookup of the code type, and "Bar Code".
    void lineCodeLookup();
    void lineCodeBarcode();

protected:
    void recordShown() override;
    void fieldChanged(db::Field &field) override;

private:
    static common::RecordScreenSpec warrantySpec();
    void followCodeType();
    void followCustomerOrSupplier();
    void pickCatalogueLine();
    void codeChosen(const QString &Code);
    void focusQty();
    std::unique_ptr<ui::ButtonEditorItem> m_codeBox;
};

void ShowWarrantyList();

} // namespace service
