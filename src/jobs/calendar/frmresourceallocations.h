#pragma once
// "Resource Allocation": one allocation of the job calendar (a
// JOBTASKRESOURCES row). What it books is shown as it is; only its planned
// labour code and its instructions are the user's to change. An actual
// record (one that stands for hours already booked) is only shown. Every
// save has an open job calendar read its allocations again.
//
// Settings: LABOURRULES.LABOURCODEUSED (where the planned labour code is
// picked from).

#include "platform/ui/screenform.h"

#include <QString>
#include <memory>

class QPushButton;
class QPlainTextEdit;

namespace ui {
struct ButtonEditorItem;
}

namespace jobs {

class TfrmResourceAllocations : public ui::TScreenForm {
    Q_OBJECT
public:
    TfrmResourceAllocations(bool ActualRecord, qint64 SysUniqueId, QWidget *parent = nullptr);
    ~TfrmResourceAllocations() override;

    qint64 sysUniqueId() const { return m_sysUniqueId; }
    bool viewOnly() const { return m_viewOnly; }

    db::SqlDataSet *qryAllocation_ = nullptr;
    QWidget *grpAllocation = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnClose = nullptr;

    db::SqlDataSet *actionDataSet() const override { return qryAllocation_; }
    void updateActions() override;

protected:
    void acAddExecute() override;
    void acSaveExecute() override;
    void acCancelExecute() override;
    void acDeleteExecute() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildFields();
    void buildButtons();
    void chooseLabourCode();

    qint64 m_sysUniqueId = 0;
    bool m_viewOnly = false;
    QString m_labourCodeUsed;
    std::unique_ptr<ui::ButtonEditorItem> m_labourCode;
};

TfrmResourceAllocations *OpenResourceAllocationScreen();

// An open job calendar reads its allocations again (and its inquiry panel
// with them when WithInquiry).
void ReloadOpenJobCalendar(bool WithInquiry);

} // namespace jobs
