#pragma once
// "Job Order Resources": the job orders listed, and on the Detail page the
// job's key dates read only and the employees and assets planned on its
// tasks, with their status, planned times and the labour code an employee
// is to book. Each row commits at once, and with it the task's calendar
// resources follow: a resource changed on a row leaves its task's calendar
// entry and the new one joins it, a row deleted takes its resource out.
//
// Settings: LABOURRULES.LABOURCODEUSED.

#include "common/recordscreen.h"

#include <memory>

namespace ui {
struct ButtonEditorItem;
class TGridDBTableView;
}

namespace jobs {

inline const QString kNoSuchTaskName = QStringLiteral("Sorry - This Task Name does not exist");

// The job's task of that name as the job stores it (letter case aside);
// blank when the job has none.
QString StoredJobTaskName(const QString &OrderNumber, const QString &TaskName);

class TfrmJobOrderResources : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmJobOrderResources(QWidget *parent = nullptr);
    ~TfrmJobOrderResources() override;
    static common::RecordScreenSpec jobOrderResourcesSpec();

    void openOn(const QString &OrderNumber);

    db::SqlDataSet *qryResources_ = nullptr;
    ui::TGridDBTableView *DBResourcesView = nullptr;

    void updateActions() override;

protected:
    db::SqlDataSet *actionDataSet() const override;
    void acAddExecute() override;
    void acSaveExecute() override;
    void acCancelExecute() override;
    void acDeleteExecute() override;
    void formShow() override;
    bool pageLeaving(QWidget *Left, QWidget *Shown) override;

private:
    void buildEditors();
    void bindResources();
    void resourceNameLookup();
    void chooseTask();
    void chooseLabourCode();
    QString orderNumber() const;
    bool onDetail() const;

    QString m_labourCodeUsed;
    qint64 m_deletingResourceId = 0;
    QString m_deletingTask;
    QString m_oldName, m_oldType;
    std::unique_ptr<ui::ButtonEditorItem> m_taskEditor;
    std::unique_ptr<ui::ButtonEditorItem> m_labourCode;
};

TfrmJobOrderResources *OpenJobOrderResourcesScreen();

} // namespace jobs
