#pragma once
// "Job Selection": the job orders a run may invoice by hand, picked with
// Ctrl and Shift; "Accept Selected Jobs" gives them in the run's list form.

#include <QDialog>
#include <QList>

class QPushButton;
class QTableWidget;

namespace invoicing {

class TfrmJobSelection : public QDialog {
    Q_OBJECT
public:
    explicit TfrmJobSelection(QWidget *parent = nullptr);
    QTableWidget *grdJobs = nullptr;
    QPushButton *btnAccept = nullptr;
    QPushButton *btnCancel = nullptr;
    // The list of the selected job orders, empty when cancelled.
    QString selectedJobs() const { return m_selectedJobs; }

private:
    void loadJobs();
    void acceptSelected();
    QString m_selectedJobs;
    QList<int> m_order;
};

// Shows "Job Selection" modally; the SELECTEDJOBS list, empty when cancelled.
QString SelectJobOrdersForInvoicing();

} // namespace invoicing
