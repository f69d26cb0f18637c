#pragma once
// "Standard Cost Rollup" (the dialog): reopens the roll-up in progress or
// creates a new one, for every site or a specific one. Nothing is written
// until OK: a new roll-up then replaces the previous one in the unit of
// work that stores it and fills it from the bills of material, so that a
// cancelled dialog or a refused run leaves the previous roll-up whole.

#include <QDialog>

class QPushButton;
class QRadioButton;

namespace db {
class MemTable;
class SqlDataSet;
}

namespace items {

class TfrmStdCostRollupCreate : public QDialog {
    Q_OBJECT
public:
    explicit TfrmStdCostRollupCreate(QWidget *parent = nullptr);

    // OK: the new roll-up made (after the question when another user's is
    // in progress) or the previous one kept, then the review screen; false,
    // the dialog open with what was chosen, when nothing was made.
    bool btnOKClick();

    // The roll-ups kept, oldest first; the last one shows while "Open
    // Previous Standard Cost Rollup" is chosen.
    db::SqlDataSet *qryCostRollup_ = nullptr;
    // The new roll-up's settings: SPECIFICSITE and SITENAME.
    db::MemTable *tblNewRollup_ = nullptr;
    QRadioButton *rbOpenPrevious = nullptr;
    QRadioButton *rbCreateNew = nullptr;
    QWidget *chbxSpecificSite = nullptr;
    QWidget *edtSiteName = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void applyChoice();
    bool specificSite() const;
    bool m_inProgress = false;
};

// Modal "Standard Cost Rollup".
void ShowStdCostRollupCreate();

} // namespace items
