#pragma once
// "Select Batch": the batch whose file is written again.

#include <QDialog>

class QPushButton;

namespace ui {
class TButtonEdit;
}

namespace invoicing {

class TfrmSelectBatch : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectBatch(QWidget *parent = nullptr);
    ui::TButtonEdit *edtBatchNo = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};

} // namespace invoicing
