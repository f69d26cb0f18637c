#pragma once
// "Customer Market Codes": the market codes (MARKETCODES) of a customer.

#include "common/frmsubform.h"

namespace crm {

class TfrmCustomerMarketCodes : public common::TfrmSubform {
    Q_OBJECT
public:
    TfrmCustomerMarketCodes();
};

// Modal; an open one is only brought to the front.
void ShowCustomerMarketCodes(const QString &Customer);

} // namespace crm
