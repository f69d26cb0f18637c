/*
 * Shows the prefill dialog modally and copies the answer out only on acceptance; on cancel Prefill
 * keeps its order and date, with Result false.
 */
#include "production/frmassyreceiptsprefill.h"

#include "common/screenprep.h"

namespace production {

void ShowAssyReceiptsPrefill(TAssyIssuesPrefill &Prefill)
{
    Prefill.Result = false;
    TfrmAssyReceiptsPrefill dialog;
    common::PrepareScreen(&dialog, -1, QString());
    dialog.exec();
    if (dialog.result() == QDialog::Accepted) {
        Prefill.Result = true;
        Prefill.OrderNo = dialog.Answer.OrderNo;
        Prefill.LineDate = dialog.Answer.LineDate;
    }
}

} // namespace production
