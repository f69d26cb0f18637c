#pragma once
// "Specific Email Text": per print form, the subject, body and attachment
// name the e-mailed output takes, with field tags filled from the document.

#include "platform/ui/screenform.h"

namespace invoicing {

// The print forms that have e-mail texts.
QStringList EmailTextPrintForms();

class TfrmSpecificEmailText : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmSpecificEmailText(QWidget *parent = nullptr);
};

// The open routine: modal, an open screen only brought forward.
void ShowSpecificEmailText();

} // namespace invoicing
