#pragma once
// "Employee Cost Matrix ": the unit costs of labour for combinations of
// order class, rate scale, employee, labour code, customer and order, all
// rules in one editable grid. Each level column names all, one value or
// one group; its selection column takes that value from the lookup of the
// level, and cannot be entered while the level is "all". The total per
// unit is the database's.

#include "platform/ui/screenform.h"

#include <QPointer>

class QMenu;
class QToolButton;

namespace service {

// The level column of each selection column of the matrix.
struct CostLevel {
    const char *levelField;     // "EMPLOYEELEVEL"
    const char *selectionField; // "EMPLOYEESELECTION"
};
extern const CostLevel kCostLevels[4];

// The lookup a level value picks its selection from, in any letter case;
// 0 for "all" (or blank), -1 for a value the matrix does not know.
int CostLevelLookup(const QString &LevelField, const QString &Value);
// A new rule's values: every level "all", no costs.
void CostMatrixDefaults(db::DataSet &Row);

class TfrmEmployeeCostMatrix : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmEmployeeCostMatrix(QWidget *parent = nullptr);
    ~TfrmEmployeeCostMatrix() override;

    QToolButton *btnRelated = nullptr;
    QToolButton *btnReports = nullptr;
    QMenu *pmnuLinks = nullptr;
    QMenu *pumnuCostMatrixReports = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The selection columns' editability and lookups for the current row.
    void followLevels();
    bool m_shownOnce = false;
};

// The screen, or the open one brought to the front.
void ShowEmployeeCostMatrix();

} // namespace service
