#pragma once
// "Timesheets": labour hours entered in batches by employee, job order,
// assembly order, cost centre or anything, interpreted by a database
// procedure, approved when the rules ask for it, and posted as labour on
// job and assembly orders.

#include "documents/stockbatchscreen.h"
#include "production/timesheetrules.h"

#include <QPointer>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;

namespace ui {
class TAction;
class TDBCheckBox;
class TDBVerticalGrid;
struct ButtonEditorItem;
}

namespace production {

class TfrmTimeSheets : public documents::TStockBatchScreen {
    Q_OBJECT
public:
    explicit TfrmTimeSheets(QWidget *parent = nullptr);
    ~TfrmTimeSheets() override;

    // The open batch read again after a script changed it: the list (when
    // it needs it) positioned on the batch, the batch and its lines, the
    // enabling rules.
    Q_INVOKABLE void RefreshAfterScript();
    void UpdateTimesheetControls();
    void UpdateBatchControls() override { UpdateTimesheetControls(); }

    // Batch Updating: the checks, the question, the posting, the batch
    // read again.
    void acPostTimeSheetsExecute();
    // Interprets the batch by the rules' procedure, then reads it again.
    void acInterpretTimesheetsExecute();
    // The current line's linked assets in the code-table editor.
    void acLinkedAssetsExecute();

    // The batch shown: its number (0 before its first save), entry style.
    int batchNumber() const;
    QString entryStyle() const;
    bool batchApproved() const;
    // The rules as the screen holds them for its life.
    const TimesheetRules &timesheetRules() const { return m_rules; }
    // Posting is under way: line saves pass the posted-batch check.
    bool postingInProgress() const { return m_posting; }
    // Whether the row's cell of the field may be edited now.
    bool lineCellEditable(int Row, const QString &Field) const;
    // The Lines page's sums of hours and break hours per line style.
    QString groupSumsText() const;

    ui::TAction *acPostTimeSheets = nullptr;
    ui::TAction *acInterpretTimesheets = nullptr;
    ui::TAction *acLinkedAssets = nullptr;
    QPushButton *btnPost = nullptr;
    QPushButton *btnInterpret = nullptr;
    QPushButton *btnLinkedAssets = nullptr;
    QLabel *lblGroupSums = nullptr;
    ui::TDBCheckBox *chkCopyToHistory = nullptr;
    ui::TDBCheckBox *chkCopyToLine = nullptr;
    ui::TDBCheckBox *chkCopyToInvoiceLine = nullptr;
    ui::TDBVerticalGrid *cvLineAdditionalFields = nullptr;

protected:
    void formShow() override;
    bool pageLeaving(QWidget *Left, QWidget *Shown) override;
    void pageChangedTo(QWidget *Page) override;
    bool validateEntry(db::DataSet &entry) override;
    void lineNewRecord(db::DataSet &Line) override;
    void lineFieldChanged(db::DataSet &Line, db::Field &Field) override;
    void lineBeforePost(db::DataSet &Line) override;
    void batchScrolled() override;

private:
    void buildLinePages();
    void headerFieldChanged(db::Field &Field);
    void applyEntrySelectionLookup();
    void applyLineColumns();
    // The current line's order type: the reference lookup, the copy ticks.
    void applyLineOrderType();
    void applyChargeCodeLookup();
    void fillTaskItems();
    void fillLabourCodeItems();
    void setLabourCodeByRule(db::DataSet &Line);
    void showGroupSums();
    void rereadBatch(const QVariant &LineId);
    QString lineText(const char *Field) const;
    // The order and its kind a line's task or step belongs to.
    void taskOrderOf(QString &OrderType, QString &OrderNumber) const;
    void taskButtonClick();
    bool validateTask(QString &Task, QString &Error) const;
    void labourButtonClick();
    bool validateLabourCode(QString &Code, QString &Error) const;
    std::unique_ptr<ui::ButtonEditorItem> m_taskEditor, m_labourEditor;
    TimesheetRules m_rules;
    bool m_listNeedsReread = false;
    bool m_posting = false;
    bool m_userMayApprove = false;
};

// The open routine: the one window, brought to the front when open.
void ShowTimeSheets();
// ShowTimeSheets by name.
void RegisterTimeSheetScreen();

} // namespace production
