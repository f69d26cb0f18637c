#pragma once
// "Credit Terms": the company's credit terms (how many days after which
// reference date an invoice falls due, and an early-payment discount with
// its own days and percentage) and the company's default term, shown above
// the pages and set from the List page with "Set Default".
//
// A term's name can be typed only while it is new. The early-payment
// fields are enabled only while their box is ticked; unticking it keeps
// their values.

#include "common/recordscreen.h"

class QLabel;
class QPushButton;

namespace items {

// The default term as the strip shows it.
QString DefaultTermsCaption(const QString &Term);

// The checks before a term is saved; the first that fails throws
// core::RecordRefused.
void CheckCreditTermBeforePost(db::DataSet &Entry);

class TfrmCreditTerms : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmCreditTerms(QWidget *parent = nullptr);
    ~TfrmCreditTerms() override;

    QLabel *lblDefaultTerms = nullptr;
    QPushButton *btnDefault = nullptr;

    // "Set Default": the current term becomes the company's default.
    void btnDefaultClick();

protected:
    void formShow() override;

private:
    common::RecordScreenSpec creditTermsSpec();
    void showDefault();
};

void ShowCreditTerms();

} // namespace items
