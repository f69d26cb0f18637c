#pragma once
// "Alter Markups": a job's lines totalled per group (the whole job, each
// task, each line type or each analysis group) with the group's price,
// cost, markup and profit, and a new markup typed per group previewing the
// new price and profit. The dialog writes nothing: the job order screen
// reprices the lines of each group with a new markup through
// UPDATE_JOBLINEPRICES.
//
// Settings: the user's CANNOTCHANGEORDERPRICES (a user who may not change
// order prices previews but cannot press "Update").

#include "platform/db/decimal.h"

#include <QDialog>
#include <QString>

class QButtonGroup;
class QPushButton;

namespace db {
class DataSet;
class MemTable;
}

namespace ui {
class TGridDBTableView;
}

namespace jobs {

// The adjustment levels, by their index, and the words UPDATE_JOBLINEPRICES
// takes for them.
enum AlterMarkupLevel { MarkupJob = 0, MarkupJobTask = 1, MarkupLineType = 2, MarkupAnalysisGroup = 3 };
QString AlterMarkupLevelWord(int Level);

// One group's figures from its sums: Markup 0 for a basis not above 0,
// else (price / basis - 1) x 100 to two decimals; the new price the basis
// by (1 + new markup / 100), unrounded; the new profit the new price less
// the basis, to two decimals.
struct MarkupFigures {
    db::Decimal Markup;
    db::Decimal NewPrice;
    db::Decimal NewProfit;
};
MarkupFigures AlterMarkupFigures(const db::Decimal &PlannedPrice, const db::Decimal &Basis,
                                 const db::Decimal &NewMarkup);

class TfrmAlterMarkups : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAlterMarkups(QWidget *parent = nullptr);

    QString OrderNumber;
    // The rows: Name, PlannedPrice, PlannedCost, Markup, Profit, NewMarkup,
    // NewPrice, NewProfit, ActualCost.
    db::MemTable *tblAlterMarkups_ = nullptr;
    ui::TGridDBTableView *DBViewMarkups = nullptr;
    QButtonGroup *rgCostBasis = nullptr;
    QButtonGroup *rgAdjustmentLevel = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnRecalculate = nullptr;

    int level() const;
    bool actualBasis() const;
    // The rows built again for the options chosen: typed markups dropped,
    // "Update" disabled.
    void BuildRows();
    // The footer sums of Profit and NewProfit again.
    void Recalculate();
    void btnOKClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void newMarkupTyped();
    bool m_building = false;
};

// Shows the dialog for the order; Level and ActualBasis as chosen, Target
// reloaded with the rows whatever button closed it; true only for "Update".
bool ShowAlterMarkups(db::MemTable &Target, const QString &OrderNumber, int &Level, bool &ActualBasis);
// The same fields as the dialog's rows, for a caller's target table.
void DefineAlterMarkupFields(db::MemTable &Table);

} // namespace jobs
