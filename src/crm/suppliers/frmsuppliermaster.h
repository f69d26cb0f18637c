#pragma once
// The "Suppliers" screen: the suppliers of the company, a searchable list
// and the Detail page of one supplier with its addresses, contact details,
// purchasing settings, payment details, document messages, notes and
// additional fields. The supplier name is the key everything else holds:
// it is fixed once the supplier is saved.

#include "common/recordscreen.h"

namespace ui {
class TEnablingRules;
}

namespace crm {

class TfrmSupplierMaster : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmSupplierMaster(QWidget *parent = nullptr);
    ~TfrmSupplierMaster() override;

protected:
    void recordShown() override;
    void acSaveExecute() override;

private:
    common::RecordScreenSpec supplierSpec();
    void bindEvents();
    void entryBeforePost(db::DataSet &entry);

    ui::TEnablingRules *m_rules = nullptr;
    bool m_newRecord = false;
    bool m_createContact = false;
};

// Opens the screen (or brings it forward): a non-blank name positions the
// list on that supplier and shows its Detail page.
void ShowSupplierMaster(const QString &SupplierName = QString());

} // namespace crm
