#pragma once
// What the assembly issue and receipt batch screens share on the stock
// batch screen: the batch's own default place ("Override Default
// Warehouse / Location") and its checks, the approval step the assembly
// rules may ask for (the database allows "Approved" only from a user who
// may approve, and refuses to post a batch that is not), the question
// before a new batch is saved for its lines, the tracking cells of a line,
// the prefill and posting buttons, and posting line by line
// (assemblybatches.h) before the batch becomes "Updated".

#include "documents/stockbatchscreen.h"
#include "production/assemblybatches.h"

#include <memory>

class QPushButton;

namespace ui {
class TAction;
struct ButtonEditorItem;
}

namespace production {

struct AssemblyBatchDecl {
    documents::StockBatchDecl batch;
    // The ASSEMBLYRULES column that switches approvals on.
    QString approvalsRule;
    QString postAction, postCaption;
    QString prefillAction, prefillCaption;
};

// The header's detail page of an assembly batch: number, status,
// reference, date (DateCaption), the posting button, the approval box,
// the override of the place and the notes.
ui::FormSpec AssemblyBatchDetail(const documents::StockBatchDecl &Batch, const QString &NumberCaption,
                                 const QString &DateCaption, const QString &PostCaption);

// Writes Value into the row's field unless it holds it already (so that
// the field's handlers do not run for nothing).
void SetFieldIfChanged(db::DataSet &Row, const char *Field, const QVariant &Value);

class TAssemblyBatchScreen : public documents::TStockBatchScreen {
    Q_OBJECT
public:
    TAssemblyBatchScreen(const AssemblyBatchDecl &Decl, QWidget *parent = nullptr);
    ~TAssemblyBatchScreen() override;

    // The rules ask for approval (read when the screen is shown).
    bool approvals() const { return m_approvals; }
    // The batch shown: its number (0 before its first save) and place.
    qint64 batchNumber() const;
    AssemblyBatchPlaces batchPlaces() const;
    bool batchApproved() const;
    // The batch has stored lines and is not a new one.
    bool batchHasLines() const;
    // The user may set the approval status.
    static bool userMayApprove();
    // The order's steps in a pick list ("Select a Step"); blank when none
    // was chosen.
    static QString pickStep(const QString &OrderNumber, bool BySequence);
    // The step as the order keeps it; false (and "Sorry - This Step does
    // not exist") when the order has no such step.
    static bool validateStep(const QString &OrderNumber, QString &Step, QString &Error);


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
    // The refusal that stops posting before anything is written (LineId the
    // line to show), empty when it may post.
    virtual QString postingRefusal(QVariant &LineId) = 0;
    virtual int postLines() = 0;
    // The prefill of the stored batch; false when nothing was asked.
    virtual bool prefill() = 0;
    // The states shared by both batches; Post as the screen decides.
    void applySharedControls(bool PostEnabled);
    // A tracking cell of the row's item (SERIALNO … ITEMSIZE) may be
    // edited; CodeTypeField blank: every line is an item line.
    bool trackingCellEditable(int Row, const QString &Field, const QString &CodeTypeField,
                              const QString &CodeField) const;
    // Paints and locks the tracking cells by Editable.
    void paintTrackingCells(const std::function<bool(int Row, const QString &Field)> &Editable);
    // Back on the line Id (after the lines were read again).
    void showLine(const QVariant &Id);
private:
    void headerFieldChanged(db::Field &Field);
    AssemblyBatchDecl m_decl;
    bool m_approvals = false;
};

} // namespace production
