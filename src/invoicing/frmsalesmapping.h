#pragma once
// The ledger mapping matrices: one editable grid each, a row per rule, the
// criteria first and the target cost centres last. "Sales Mapping Matrix"
// chooses the income and cost-of-goods cost centres of a sale,
// "Labour Mapping Matrix" those of labour. Both link to "Cost Centres".

#include "platform/ui/screenform.h"

#include <QPointer>

class QPushButton;

namespace invoicing {

// What the two matrix screens share: the grid over the table, the record
// buttons, "Cost Centres", a new row focused in the grid.
class TMappingMatrixScreen : public ui::TScreenForm {
    Q_OBJECT
public:
    TMappingMatrixScreen(const QString &FormName, const QString &Caption, const QString &Table,
                         const QList<ui::ColumnDecl> &Columns, QWidget *parent = nullptr);
    QPushButton *btnCostCentres = nullptr;
};

// The order-type pick list of an order class: 1049 job types for "Job
// Orders", 1043 sales types for "Sales Orders", 1084 contract categories
// for "Contract"; 0 for "Direct Invoice", which takes no order type; -1
// keeps the list last set (blank, "POS").
int OrderTypeLookupOf(const QString &OrderClass);
// The pick list of a code type: 1004 items, 1010 descriptors, 1063 labour.
int LineCodeLookupOf(const QString &CodeType);
// A typed code as its master spells it; blank when there is none, with the
// refusal in Refusal.
QString StoredLineCode(const QString &CodeType, const QString &Code, QString &Refusal);

class TfrmSalesMapping : public TMappingMatrixScreen {
    Q_OBJECT
public:
    explicit TfrmSalesMapping(QWidget *parent = nullptr);

private:
    void followRow();
    int m_orderTypeLookup = 1043;
    bool m_settingCode = false;
};

void ShowSalesMappingMatrix();

} // namespace invoicing
