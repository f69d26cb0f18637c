#pragma once
// "Warranty Definitions": the warranties the business gives or receives,
// each with its term in days or months, what it covers and what it leaves
// out. The warranty register takes its cover texts and its expiry date
// from here.

#include "common/recordscreen.h"

namespace service {

class TfrmWarrantyDefinitions : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmWarrantyDefinitions(QWidget *parent = nullptr);
    ~TfrmWarrantyDefinitions() override;

private:
    static common::RecordScreenSpec definitionsSpec();
};

void ShowWarrantyDefinitions();

} // namespace service
