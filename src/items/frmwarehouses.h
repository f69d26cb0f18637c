#pragma once
// "Warehouses": the warehouses stock is held in, each at a company site or
// at a customer's or supplier's premises, with the cost centres its
// inventory postings go to and their overrides per item category.

#include "common/recordscreen.h"

namespace db {
class DataSet;
}

namespace items {

// The checks before a warehouse is stored, in order; each refuses with its
// message (core::RecordRefused).
void CheckWarehouseBeforePost(db::DataSet &Entry);
// The lookup of the site name for where the warehouse is: a company
// address, a customer or a supplier.
int WarehouseSiteLookup(const QString &SiteOrExternal);
// Why the warehouse cannot be deleted (it has locations or stock rows);
// blank when it can.
QString WarehouseDeleteRefusal(const QString &WarehouseCode);

class TfrmWarehouses : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmWarehouses(QWidget *parent = nullptr);

    db::SqlDataSet *qryCategories_ = nullptr;

protected:
    void acDeleteExecute() override;
    void fieldChanged(db::Field &field) override;
    void recordShown() override;

private:
    void followSiteLookup();
};

// The open routine (also under the name "ShowWarehousesForm").
void ShowWarehouses();

} // namespace items
