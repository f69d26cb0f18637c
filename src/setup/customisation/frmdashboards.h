#pragma once
// "Dashboards": named pages of a given width in two columns, holding charts,
// gauges and grids each fed by a statement; the definitions are data for
// the dashboard script. A dashboard with its controls travels to another
// company in a file.

#include "platform/ui/screenform.h"

class QPushButton;

namespace ui {
class TDBVerticalGrid;
}

namespace setup {

class TfrmDashboards : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmDashboards(QWidget *parent = nullptr);

    db::SqlDataSet *actionDataSet() const override;
    void updateActions() override;

    QWidget *tsControls = nullptr;
    ui::TGridDBTableView *ControlsView = nullptr;
    ui::TDBVerticalGrid *ControlProperties = nullptr;
    db::SqlDataSet *qryControls_ = nullptr;
    QPushButton *btnExport = nullptr;
    QPushButton *btnImport = nullptr;

    void btnExportClick();
    void btnImportClick();
    // The statement button of "SQL Statement": the query builder.
    void editControlSql();

protected:
    void acAddExecute() override;
    bool validateEntry(db::DataSet &entry) override;

private:
    bool onControls() const;
    void showPropertiesOfType();
};

void ShowDashboards();

} // namespace setup
