#pragma once
// "Job Tasks": the job orders listed, and on the Detail page the job read
// only, its tasks in sequence with their detail, instructions, resources,
// progress and additional fields under the grid. Tasks and resources each
// commit at once; a new fixed-price task is stored with its task-bill line
// in one unit of work, and a booked job's tasks are laid out again through
// the working week after a new task. Add, Save, Cancel and Delete act on
// the resources while their tab shows, else on the tasks.
//
// Settings: LABOURRULES.LABOURCODEUSED (which labour codes a resource may
// plan under), JOBRULES.COMPLETIONESTIMATINGLEVEL ("Task": completion is
// estimated per task), the job rules' default task duration.

#include "common/recordscreen.h"

#include <QPointer>
#include <memory>

class QGroupBox;
class QTabWidget;

namespace ui {
struct ButtonEditorItem;
class TEnablingRules;
class TGridDBTableView;
}

namespace jobs {

class TfrmJobTasks : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmJobTasks(QWidget *parent = nullptr);
    ~TfrmJobTasks() override;
    static common::RecordScreenSpec jobTasksSpec();

    // Opened on a job (and a task of it): the list goes to the job and the
    // Detail page shows it, with the task current when it is there.
    void openOn(const QString &OrderNumber, const QString &TaskName);

    db::SqlDataSet *qryJobTasks_ = nullptr;
    db::SqlDataSet *qryTaskResources_ = nullptr;
    ui::TGridDBTableView *DBTasksView = nullptr;
    ui::TGridDBTableView *DBResourcesView = nullptr;
    QTabWidget *pcTaskDetail = nullptr;
    QGroupBox *grpTaskInstructions = nullptr;
    QGroupBox *grpTaskResources = nullptr;

    void updateActions() override;

protected:
    db::SqlDataSet *actionDataSet() const override;
    void acAddExecute() override;
    void acSaveExecute() override;
    void acCancelExecute() override;
    void acDeleteExecute() override;
    void formShow() override;
    void changeEvent(QEvent *Event) override;

private:
    void buildTaskArea();
    void buildResourceEditors();
    void buildTaskNameEditor();
    void bindTasks();
    void bindResources();
    void taskFieldChanged(db::DataSet &Task, db::Field &Field);
    void recalculatePrice(db::DataSet &Task);
    void taskPosted(db::DataSet &Task);
    void taskShown();
    void pageTurned();
    bool taskTabTurned(int Index);
    void chooseLabourCode();
    void resourceNameLookup();
    bool onResourcesTab() const;
    void showTaskDetailFor(bool KeepAdditional);
    QString orderNumber() const;

    QString m_gotoTask;
    QString m_labourCodeUsed;
    bool m_taskLevel = false;
    bool m_listRefresh = false;
    bool m_taskAdded = false;
    bool m_newTaskPosted = false;
    bool m_recalculating = false;
    bool m_togglingOverride = false;
    bool m_billFieldsOpen = false;
    bool m_handlingField = false;
    int m_taskTab = 0;
    qint64 m_deletingResourceId = 0;
    QWidget *m_pageShownBefore = nullptr;
    ui::TEnablingRules *m_taskRules = nullptr;
    std::unique_ptr<ui::ButtonEditorItem> m_labourCode;
    std::unique_ptr<ui::ButtonEditorItem> m_taskNameEditor;
};

// The open screen, or null.
TfrmJobTasks *OpenJobTasksScreen();

// The List page of the job screens beside the job order screen: the job
// orders (number, type, status, date, customer) in OrderBy's order,
// without the closed ones until "Include Closed Status" is ticked.
ui::ScreenDeclaration JobOrdersList(const QString &OrderBy);

} // namespace jobs
