#pragma once
// "Templates": the job templates that job order creation and the batch
// entry copy into a job. The template on its Detail page; its tasks on the
// Tasks page (the task's detail, instructions and resources on tabs below
// the grid); the current task's lines on the Lines page. A task priced as
// one task bill keeps exactly the one "Task Bill Code" line of its bill,
// written with the task in the same unit of work; its Lines page is then
// for reading (and the line's notes) only.

#include "common/recordscreen.h"

#include <memory>

class QGroupBox;
class QTabWidget;

namespace db {
class SqlDataSet;
}

namespace ui {
struct ButtonEditorItem;
class TButtonEdit;
class TDBComboBox;
class TEnablingRules;
class TGridDBTableView;
}

namespace jobs {

class TfrmJobTemplates : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmJobTemplates(QWidget *parent = nullptr);
    ~TfrmJobTemplates() override;
    static common::RecordScreenSpec templatesSpec();

    // The code button of the line: the lookup of its type, or for a
    // "Catalogue Code" the catalogue and its line (and the linked item's
    // stock question).
    void chooseLineCode();
    // The line moved to another task of the template that takes many lines.
    void chooseLineTask();

    db::SqlDataSet *qryTemplateTasks_ = nullptr;
    db::SqlDataSet *qryTemplateLines_ = nullptr;
    db::SqlDataSet *qryTemplateResources_ = nullptr;
    QTabWidget *pcTaskDetails = nullptr;
    QWidget *tsTaskDetail = nullptr;
    QWidget *tsTaskInstructions = nullptr;
    QWidget *tsTaskResources = nullptr;
    QGroupBox *gbTaskInstructions = nullptr;
    QGroupBox *gbTaskResources = nullptr;
    ui::TGridDBTableView *DBResourcesView = nullptr;
    ui::TDBComboBox *cbxLineType = nullptr;
    ui::TButtonEdit *edtLineCode = nullptr;
    ui::TButtonEdit *edtLineUnit = nullptr;
    ui::TButtonEdit *edtResourceName = nullptr;

    void updateActions() override;

protected:
    db::SqlDataSet *actionDataSet() const override;
    bool validateEntry(db::DataSet &entry) override;
    void linesShown(int Index) override;
    void newLineDefaults(int Index, db::DataSet &Row) override;

private:
    void buildTaskTabs();
    void buildLineEditors();
    void bindTasks();
    void bindLines();
    void bindResources();
    QString templateCode() const;
    bool taskIsSingleTaskBill() const;
    // The line editors as the line's type and its task's mode allow.
    void applyLineEditors();
    void titleTaskGroups();
    void applyResourceLookup();

    ui::TEnablingRules *m_taskRules = nullptr;
    QString m_lastTask;
    bool m_taskFieldChanging = false;
    bool m_lineFieldChanging = false;
    std::unique_ptr<ui::ButtonEditorItem> m_codeEditor;
};

TfrmJobTemplates *OpenJobTemplatesScreen();

} // namespace jobs
