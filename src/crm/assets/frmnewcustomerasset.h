#pragma once
// "Customer Asset Creation": before the customer asset master starts a new
// asset it asks whether the asset is made from scratch (its name alone) or
// as a copy of another asset (the asset to copy, the new name, its number
// and whether the planned servicing goes with it). The dialog only gathers
// and checks the answers; the asset master makes the asset or runs the
// copy.
//
// Open routine "ShowNewCustomerAsset" (argument: the preset customer of the
// asset master, which the dialog does not need) answers the list
//     {ok, newAsset, copyFrom, includeSchedule, assetNumber}
// ok true when "Create" passed the checks; the other values are given
// either way. The asset number comes last so that a caller reading the
// first four values keeps working.

#include <QDialog>
#include <QString>

class QGroupBox;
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

namespace crm {

class TfrmNewCustomerAsset : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNewCustomerAsset(QWidget *parent = nullptr);
    ~TfrmNewCustomerAsset() override;

    // "Create": the new name must be free (in any letter case) and given;
    // a copy needs the asset to copy. Accepts when all is well; otherwise
    // the message is shown and the dialog stays.
    void btnOKClick();
    // Switches between "Create Asset From Scratch" and "Copy Asset from
    // another ".
    void setCopyMode(bool copy);
    bool copyMode() const;

    // The request: NewAsset, AssetNumber, CopiedFromAsset,
    // IncPlannedSchedule.
    db::MemTable *tblNew_ = nullptr;

    QRadioButton *rbScratch = nullptr;
    QRadioButton *rbCopy = nullptr;
    QGroupBox *grpScratch = nullptr;
    QGroupBox *grpCopy = nullptr;
    ui::TDBEdit *edtNewAsset = nullptr;
    ui::TButtonEdit *edtCopyFromAsset = nullptr;
    ui::TDBEdit *edtCopyNewAsset = nullptr;
    ui::TDBEdit *edtAssetNumber = nullptr;
    ui::TDBCheckBox *chbxIncPlannedSchedule = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void refuse(const QString &message, QWidget *edit);
};

// Shows the dialog modally; true when the user pressed "Create" and the
// request passed its checks. The four values are returned in either case.
// False, with the values left empty, while the dialog is open already.
bool ShowNewCustomerAsset(QString &NewAsset, QString &AssetNumber, QString &CopiedFromAsset,
                          bool &IncludePlannedSchedule);

void RegisterNewCustomerAssetScreen();

} // namespace crm
