#pragma once
// "Routing Templates": named, reusable sequences of production steps, each
// step with its name, description, department and instructions and the
// resources (employees or assets) it needs. A step's resources belong to
// its template, step name and sequence.

#include "common/recordscreen.h"

class QGroupBox;
class QTabWidget;

namespace ui {
class TGridDBTableView;
}

namespace items {

// The checks before a template is stored, in order (core::RecordRefused).
void CheckRoutingTemplateBeforePost(db::DataSet &Entry);
// The lookup of a resource's name: employees for "Employee", assets
// otherwise.
int RoutingResourceLookup(const QString &ResourceType);

class TfrmRoutingTemplates : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmRoutingTemplates(QWidget *parent = nullptr);

    db::SqlDataSet *qryDetailEntry_ = nullptr;
    db::SqlDataSet *qryResources_ = nullptr;
    QTabWidget *pcLines = nullptr;
    QWidget *tsStepDetail = nullptr;
    QWidget *tsStepResources = nullptr;
    QGroupBox *grpStepResources = nullptr;
    ui::TGridDBTableView *DBResourcesView = nullptr;

    void updateActions() override;

protected:
    db::SqlDataSet *actionDataSet() const override;
    void newLineDefaults(int Index, db::DataSet &Row) override;
    void linesShown(int Index) override;

private:
    void buildStepPages();
    bool resourcesShown() const;
    void followResourceLookup();
    void showStepCaption();
    bool m_turningBack = false;
};

void ShowRoutingTemplates();

} // namespace items
