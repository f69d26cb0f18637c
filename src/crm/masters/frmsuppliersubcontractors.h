#pragma once
// "Supplier Sub Contractors": per sub-contracting supplier, how each of its
// employees' entries become transactions from an effective date: times,
// quantities and claims, one tab each over the supplier's settings rows.

#include "common/recordscreen.h"

class QTabWidget;

namespace crm {

// The entry style of a settings row by tab: "Times", "Quantities", "Claims".
QString SubContractorEntryStyle(int Tab);

class TfrmSupplierSubContractors : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmSupplierSubContractors(QWidget *parent = nullptr);
    ~TfrmSupplierSubContractors() override;

    db::SqlDataSet *qrySubContractors_ = nullptr;
    ui::TGridDBTableView *DBSubContractorView = nullptr;
    QTabWidget *pcEntryStyle = nullptr;

    void updateActions() override;

protected:
    db::SqlDataSet *actionDataSet() const override;
    void acAddExecute() override;
    void acDeleteExecute() override;

private:
    static common::RecordScreenSpec subContractorsSpec();
    void tabShown();
    bool onDetail() const;
};

void ShowSupplierSubContractors();

} // namespace crm
