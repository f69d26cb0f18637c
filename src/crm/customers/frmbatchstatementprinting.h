#pragma once
// "Customer Statement Printing": the statements of one run, each ticked
// for output with its customer's output method (changeable per row). The
// ticked ones are printed, e-mailed or both through output "Statement";
// once the user confirms they went out, what those statements showed is
// flagged as printed on a statement and their customers get the run's
// date as their last statement.

#include "crm/crmservices.h"

#include <QDialog>

class QPushButton;

namespace db {
class SqlDataSet;
}

namespace ui {
class TGrid;
class TGridDBTableView;
}

namespace crm {

inline const QString kSelectAStatement = QStringLiteral("Please select at least one Statement to print");
inline const QString kFlagStatementsQuestion =
    QStringLiteral("If Customer Statements were printed correctly then click Yes to flag records as Printed");

class TfrmBatchStatementPrinting : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBatchStatementPrinting(QWidget *parent = nullptr);
    // Opens the run and its statements.
    void ShowRun(qint64 RunId);
    qint64 runId() const { return m_runId; }

    db::SqlDataSet *qryRun_ = nullptr;
    db::SqlDataSet *qryStatements_ = nullptr;
    ui::TGrid *cxGridStatements = nullptr;
    ui::TGridDBTableView *DBViewStatements = nullptr;
    QPushButton *btnSelectAll = nullptr;
    QPushButton *btnDeselectAll = nullptr;
    QPushButton *btnPrintSelected = nullptr;
    QPushButton *btnPrintCurrent = nullptr;
    QPushButton *btnClose = nullptr;

    // Closing (Close, Escape, the title bar) is refused while an output of
    // the screen is still being produced; otherwise the layout is kept.
    void reject() override;

private:
    void selectAll(bool Selected);
    void printSelected();
    void printCurrent();
    qint64 m_runId = 0;
};

// ShowBatchStatementPrinting (crm/crmservices.h): with -1 the selection
// dialog comes first and the screen follows for the run it generated (none
// when it was cancelled); with a run id the screen opens on that run. An
// open selection dialog or screen is only brought forward.

} // namespace crm
