#pragma once
// The assembly issue and receipt batch screens on the shared posting batch
// screen (documents/approvalbatchscreen.h): the approval rule read from
// ASSEMBLYRULES, their detail page, and the routing step of a line.

#include "documents/approvalbatchscreen.h"
#include "production/assemblybatches.h"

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

using documents::SetFieldIfChanged;

class TAssemblyBatchScreen : public documents::TApprovalBatchScreen {
    Q_OBJECT
public:
    TAssemblyBatchScreen(const AssemblyBatchDecl &Decl, QWidget *parent = nullptr);
    ~TAssemblyBatchScreen() override;

    // The order's steps in a pick list ("Select a Step"); blank when none
    // was chosen.
    static QString pickStep(const QString &OrderNumber, bool BySequence);
    // The step as the order keeps it; false (and "Sorry - This Step does
    // not exist") when the order has no such step.
    static bool validateStep(const QString &OrderNumber, QString &Step, QString &Error);
};

} // namespace production
