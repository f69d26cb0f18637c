#pragma once
// "Email Form Errors ": the data forms that employees sent back by e-mail
// and that were read in with rows in error. The List page holds the
// e-mails flagged with errors; the Detail page one editable grid of all the
// rows of the chosen e-mail, where the user corrects, adds or deletes them.
//
// The screen only keeps the rows: how corrected rows are read in again, and
// when an e-mail's error flag is cleared, is left to the reading-in. So an
// e-mail whose rows are all corrected, or all deleted, stays listed while
// the screen is open.

#include "common/frmsubform.h"

namespace service {

class TfrmEmailFormErrors : public common::TfrmSubform {
    Q_OBJECT
public:
    explicit TfrmEmailFormErrors(QWidget *parent = nullptr);
    ~TfrmEmailFormErrors() override;

    // The text the open routine was given; the screen keeps it, unused.
    QString passedText;

private:
    void showRecordButtons();
};

// Shows the screen modally and frees it afterwards; the text is kept by
// the screen but not used.
void ShowEmailFormErrors(const QString &Text = QString());

} // namespace service
