#pragma once
// "Off Site Containers": how many containers of each type (and its item)
// are away from the company, and with which customers. A read-only inquiry
// of figures the database keeps.

#include "platform/ui/screenform.h"

class QMenu;
class QToolButton;

namespace crm {

class TfrmOffSiteContainers : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmOffSiteContainers(QWidget *parent = nullptr);
    ~TfrmOffSiteContainers() override;

    ui::TGrid *cxGridDetail = nullptr;
    ui::TGridDBTableView *DBDetailView = nullptr;
    QToolButton *btnReports = nullptr;
    QMenu *pumnuOffSiteContainerReports = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_shownOnce = false;
};

void ShowOffSiteContainers();

} // namespace crm
