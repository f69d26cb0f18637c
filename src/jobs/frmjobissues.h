#pragma once
// "Job Transactions": batches of issues to many jobs (or, in the delivery
// style, the goods going out for one job), typed, picked from stock or
// prefilled from a job's planned lines, approved, printed (pick list,
// labels, delivery) and posted line by line into the jobs' actual issues
// (jobissuebatchposting.h). A delivery that posts no issues is only marked
// "Updated".

#include "documents/approvalbatchscreen.h"

#include <QModelIndex>
#include <QPointer>
#include <memory>

namespace ui {
struct ButtonEditorItem;
}

namespace jobs {

class TfrmJobIssues : public documents::TApprovalBatchScreen {
    Q_OBJECT
public:
    explicit TfrmJobIssues(QWidget *parent = nullptr);
    ~TfrmJobIssues() override;

    void UpdateJobIssueControls();
    void UpdateBatchControls() override { UpdateJobIssueControls(); }
    // The batch is a delivery ("Delivery" style).
    bool deliveryBatch() const;
    // The delivery posts no issues ("Delivery Only with No Job Issues").
    bool deliveryOnly() const;
    // The three print buttons: the batch saved, the output run, the header
    // read again.
    void PrintOutput(const QString &OutputName);
    // "Choose Delivery Address From..." of "Address 1".
    void ChooseDeliveryAddress();
    // The Qty cell's button: the stock selection, when the line has what
    // it needs.
    void DBViewLinesISSUEQTYPropertiesButtonClick();
    void DBViewLinesLINECODEPropertiesButtonClick();
    void DBViewLinesTASKNAMEPropertiesButtonClick();
    // The posting button: a delivery that posts no issues is only marked
    // "Updated"; any other batch is posted line by line.
    void acPostJobTransactionExecute();
    // The line's job: refused when it is closed, on hold or finished; its
    // tasks offered, its one task taken.
    void qryDetailLines_ORDERNUMBERChange(db::DataSet &Line, db::Field &Field);
    // The non-charge code goes with the style it was chosen for.
    void qryDetailLines_CHARGESTYLEChange(db::DataSet &Line, db::Field &Field);
    // Entering a cell: the code's pick items follow the line type; a
    // catalogue line without its code goes back to "Code".
    void DBViewLinesFocusedItemChanged(const QModelIndex &Current);
    // Whether the row's cell of the field may be edited now.
    bool lineCellEditable(int Row, const QString &Field) const;

    ui::TAction *acJobDelPrintPickList = nullptr;
    ui::TAction *acJobDelPrintLabels = nullptr;
    ui::TAction *acJobDelPrintDelivery = nullptr;

protected:
    void formShow() override;
    bool pageLeaving(QWidget *Left, QWidget *Shown) override;
    void lineNewRecord(db::DataSet &Line) override;
    void lineFieldChanged(db::DataSet &Line, db::Field &Field) override;
    void batchScrolled() override;
    void batchFieldChanged(db::Field &Field) override;
    QString postingRefusal(QVariant &LineId) override;
    int postLines() override;
    bool finishPostedBatch() override;
    bool prefill() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void setDeliveryOnlyDefault(db::DataSet &Header);
    void showStyleGroups();
    void codeColumnFor(const QString &CodeType);
    void nonChargeColumnFor(const QString &ChargeStyle);
    void applyLineCode(bool FromButton);
    QString lineText(const char *Field) const;
    QString headerText(const char *Field) const;
    std::unique_ptr<ui::ButtonEditorItem> m_codeEditor, m_taskEditor, m_qtyEditor, m_addressEditor;
    bool m_fillingCode = false;
};

// The open routine: the one window, brought to the front when open.
void ShowJobIssues();
void RegisterJobTransactionScreens();

} // namespace jobs
