#pragma once
// The "Descriptor Code Creation" dialog: how a new descriptor is made,
// from scratch under a new code or as a copy of another descriptor with or
// without its customer and supplier pricing. The dialog only gathers and
// checks the choice; the descriptor master makes the descriptor.

#include <QDialog>
#include <QString>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace db {
class MemTable;
}

namespace ui {
class TButtonEdit;
class TDBCheckBox;
class TDBEdit;
}

namespace items {

class TfrmNewDescriptorCode : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNewDescriptorCode(QWidget *parent = nullptr);

    // "Create": closes accepted unless the choice is refused (the message
    // is shown and the field concerned takes the focus).
    void btnCreateClick();
    // The mode of the radio buttons: from scratch or as a copy.
    void setFromScratch(bool FromScratch);
    bool fromScratch() const;

    // The one row of NewItemCode, CopiedFromItemCode, IncCustPricing and
    // IncSuppPricing that the edits show.
    db::MemTable *tblNewCode = nullptr;
    QRadioButton *rbFromScratch = nullptr;
    QRadioButton *rbCopy = nullptr;
    ui::TDBEdit *edtNewCode = nullptr;      // the new code, from scratch
    ui::TButtonEdit *edtCopyFrom = nullptr; // the descriptor to copy
    ui::TDBEdit *edtCopyNewCode = nullptr;  // the new code, as a copy
    ui::TDBCheckBox *cbxIncCustPricing = nullptr;
    ui::TDBCheckBox *cbxIncSuppPricing = nullptr;
    QPushButton *btnCreate = nullptr;
    QPushButton *btnCancel = nullptr;
};

struct NewDescriptorCode {
    bool Accepted = false;
    QString NewCode;
    QString CopyFromCode; // blank from scratch
    bool IncludeCustomerPricing = false;
    bool IncludeSupplierPricing = false;
};

// Shows the dialog modally over Parent (the screen that asks).
NewDescriptorCode AskNewDescriptorCode(QWidget *Parent);

} // namespace items
