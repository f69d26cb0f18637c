#pragma once
// "Job Retentions": the jobs that hold retentions back, and for one job its
// retention rows, each billed once by its own retention invoice, which the
// screen deletes while unprinted, prints and opens on the invoicing screen.
// The rows arrive from the database with the invoices that hold them back;
// the screen never adds or deletes one.

#include "common/recordscreen.h"

#include <memory>

class QCheckBox;
class QPushButton;
class QTabWidget;

namespace ui {
class TAction;
class TGridDBTableView;
}

namespace jobs {

class TfrmJobRetentions : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmJobRetentions(QWidget *parent = nullptr);
    static common::RecordScreenSpec jobRetentionsSpec();

    void openOn(const QString &OrderNumber);

    // "Create Retention Invoice" on the current row: its refusals, the row
    // saved, the invoice written, the rows read again on the same row.
    void acCreateJobRetentionExecute();
    // "Delete Selected Invoice": the row's unprinted invoice deleted.
    void btnDeleteClick();
    // The print actions, the tag the device (0, 2, 4, 5).
    void acPrintExecute(int Tag);
    void btnDisplayInvoiceClick();
    void UpdateRetentionButtons();

    db::SqlDataSet *qryRetentions_ = nullptr;
    ui::TGridDBTableView *DBRetentionsView = nullptr;
    ui::TAction *acCreateJobRetention = nullptr;
    QPushButton *btnCreateRetention = nullptr;
    QPushButton *btnDeleteInvoice = nullptr;
    QPushButton *btnDisplayInvoice = nullptr;
    QList<ui::TAction *> printActions;
    QTabWidget *pcRetentionPages = nullptr;
    QWidget *tsRetentionRows = nullptr;
    QWidget *tsInvoiceLine = nullptr;
    QWidget *pnlInvoiceLine = nullptr;

    void updateActions() override;

protected:
    db::SqlDataSet *actionDataSet() const override;
    void acAddExecute() override {}
    void acDeleteExecute() override {}
    void acSaveExecute() override;
    void formShow() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildRetentionPages();
    QString orderNumber() const;
    qint64 retentionId() const;
    void reopenOn(qint64 Id);
};

// "ShowJobRetentions": the open screen brought to the front, or opened on
// the order (its Detail page shown when the order is listed).
void ShowJobRetentions(const QString &OrderNumber);
void RegisterJobRetentionScreens();

} // namespace jobs
