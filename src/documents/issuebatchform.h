#pragma once
// The window of an in-memory issue or pick batch (the picking screen, the
// job order issue batch): the batch's date, the header's default-place
// override, the row grid with Close, Add, Save, Cancel, Delete, Related
// and the job-transactions Reports, the prefill and post buttons, and the
// row commands' enabling. The screens add their row fields, columns and
// handlers.

#include "platform/ui/screenform.h"

class QDateEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace db {
class DataSet;
class MemTable;
}
namespace ui {
class TButtonEdit;
class TDBCheckBox;
}

namespace documents {

// The texts that differ between the batches.
struct IssueBatchTexts {
    QString formName, caption, storeName;
    QString dateCaption, prefillHint, prefillButton, postHint, postButton;
};

class TIssueBatchForm : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TIssueBatchForm(const IssueBatchTexts &Texts);

    void tblHeader_BeforePost(db::DataSet &DataSet);
    void chbxOverrideLocPropertiesChange();
    void pumnuJobTransactionsReportsPopup();

    // The rows (fields added by the screen) and the one header row.
    db::MemTable *tblIssues_ = nullptr;
    db::MemTable *tblHeader_ = nullptr;
    ui::TGrid *cxGrid1 = nullptr;
    ui::TGridDBTableView *DBViewLines = nullptr;
    QDateEdit *dteIssueDate = nullptr;
    QPushButton *btnPrefill = nullptr;
    ui::TDBCheckBox *chbxOverrideLoc = nullptr;
    ui::TButtonEdit *edtIssueWarehouse = nullptr;
    ui::TButtonEdit *edtIssueLocation = nullptr;
    QPushButton *btnPost = nullptr;
    QPushButton *btnCloseForm = nullptr;
    QToolButton *btnReports = nullptr;

protected:
    void acAddExecute() override;
    void acSaveExecute() override;
    void acCancelExecute() override;
    void acDeleteExecute() override;
    void updateActions() override;
    void closeEvent(QCloseEvent *event) override;
    // The header row appended, its place editors off until the override.
    void openHeader();
    void focusRow(int Row);
    QString rowText(const char *Field) const;
    // A refusal shown as an error, the focus on its row (none for -1).
    void showRowRefusal(int Row, const QString &Message);

private:
    QString m_storeName;
    QMenu *m_reportsMenu = nullptr;
};

} // namespace documents
