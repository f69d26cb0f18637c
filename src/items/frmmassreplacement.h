#pragma once
// "Mass Replacement": one component code replaced by another in the
// parents that use it (bills of material, kitsets, task bills, job
// templates and lists). The candidate rows are listed first; only the
// ticked ones are rewritten, all together.

#include "items/massreplacement.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace db {
class MemTable;
}

namespace ui {
class TButtonEdit;
class TCheckComboBox;
class TGrid;
class TGridDBTableView;
}

namespace items {

class TfrmMassReplacement : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMassReplacement(QWidget *parent = nullptr);
    ~TfrmMassReplacement() override;

    QComboBox *cbxOldCodeType = nullptr;
    ui::TButtonEdit *edtOldCode = nullptr;
    QLineEdit *edtOldDescription = nullptr;
    QLineEdit *edtOldUnit = nullptr;
    ui::TCheckComboBox *cbxParentTypes = nullptr;
    QPushButton *btnRetrieve = nullptr;
    QComboBox *cbxNewCodeType = nullptr;
    ui::TButtonEdit *edtNewCode = nullptr;
    QLineEdit *edtNewDescription = nullptr;
    QLineEdit *edtNewUnit = nullptr;
    db::MemTable *tblSelected_ = nullptr;
    ui::TGridDBTableView *DBView = nullptr;
    QPushButton *btnUpdate = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnSelectAll = nullptr;
    QPushButton *btnDeselectAll = nullptr;

    // The parent types' box as it reads ("None selected" when none).
    QString parentTypesText() const;
    QStringList chosenParentTypes() const;
    // The candidate rows as the grid holds them now.
    QList<MassReplacementRow> candidateRows();

    void Retrieve();
    void SelectAll(bool Select);
    void UpdateSelectedParents();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void codeTypeChanged(bool Old);
    void oldCodeChanged();
    void newCodeChanged();
    void applyRetrieveEnabling();
    bool m_shown = false;
};

// Opens the dialog modally and frees it when it closes.
void ShowMassReplacement();

} // namespace items
