#pragma once
// What the posting batches of many orders share on the stock batch screen
// (assembly issues and receipts, job issues): the batch's own default place
// ("Override Default Warehouse / Location") and its checks, the approval
// step the rules may ask for (the database allows "Approved" only from a
// user who may approve, and refuses to post a batch that is not), the
// question before a new batch is saved for its lines, the tracking cells
// of a line, the prefill and posting buttons, and posting line by line
// before the batch becomes "Updated".

#include "documents/batchplaces.h"
#include "documents/stockbatchscreen.h"

#include <functional>
#include <memory>

class QPushButton;

namespace ui {
class TAction;
struct ButtonEditorItem;
}

namespace documents {

struct ApprovalBatchDecl {
    StockBatchDecl batch;
    // The rules table and its column that switch approvals on.
    QString rulesTable, approvalsRule;
    // The category the screen's actions are listed under.
    QString actionCategory;
    QString postAction, postCaption;
    QString prefillAction, prefillCaption;
};

// Writes Value into the row's field unless it holds it already (so that
// the field's handlers do not run for nothing).
void SetFieldIfChanged(db::DataSet &Row, const char *Field, const QVariant &Value);

class TApprovalBatchScreen : public TStockBatchScreen {
    Q_OBJECT
public:
    TApprovalBatchScreen(const ApprovalBatchDecl &Decl, QWidget *parent = nullptr);
    ~TApprovalBatchScreen() override;

    // The rules ask for approval (read when the screen is shown).
    bool approvals() const { return m_approvals; }
    // The batch shown: its number (0 before its first save) and place.
    qint64 batchNumber() const;
    BatchPlaces batchPlaces() const;
    bool batchApproved() const;
    // The batch has stored lines and is not a new one.
    bool batchHasLines() const;
    // The user may set the approval status.
    static bool userMayApprove();

    // The posting: the line being edited stored, the checks, the question,
    // every line posted, then the batch "Updated" and "Posting is
    // complete".
    void acPostBatchExecute();
    // The prefill button: the batch stored first (a new one numbered).
    void acPrefillExecute();

    ui::TAction *acPostBatch = nullptr;
    ui::TAction *acPrefill = nullptr;
    QPushButton *btnPost = nullptr;
    QPushButton *btnPrefill = nullptr;

protected:
    void formShow() override;
    bool pageLeaving(QWidget *Left, QWidget *Shown) override;
    bool validateEntry(db::DataSet &entry) override;
    // The line being edited and the batch stored; false when either could
    // not be (the user has been told why).
    bool storeBatch();
    // The refusal that stops posting before anything is written (LineId the
    // line to show), empty when it may post.
    virtual QString postingRefusal(QVariant &LineId) = 0;
    virtual int postLines() = 0;
    // After the last line: the batch "Updated" (dated today, and "Approved"
    // when approvals are not in use); false when it could not be.
    virtual bool finishPostedBatch();
    // The prefill of the stored batch; false when nothing was asked.
    virtual bool prefill() = 0;
    // A header field changed (after the approval date was stamped).
    virtual void batchFieldChanged(db::Field &Field);
    // The states shared by the batches; Post as the screen decides.
    void applySharedControls(bool PostEnabled);
    // A tracking cell of the row's item (SERIALNO … ITEMSIZE) may be
    // edited; CodeTypeField blank: every line is an item line.
    bool trackingCellEditable(int Row, const QString &Field, const QString &CodeTypeField,
                              const QString &CodeField) const;
    // The quantity column's stock button shows on "Item Code" lines only.
    void stockButtonOnItemLines();
    // Paints and locks the tracking cells by Editable.
    void paintTrackingCells(const std::function<bool(int Row, const QString &Field)> &Editable);
    // Back on the line Id (after the lines were read again).
    void showLine(const QVariant &Id);
    const ApprovalBatchDecl &approvalDecl() const { return m_decl; }

private:
    void headerFieldChanged(db::Field &Field);
    ApprovalBatchDecl m_decl;
    bool m_approvals = false;
};

} // namespace documents
