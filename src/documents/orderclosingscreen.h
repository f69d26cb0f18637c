#pragma once
// The screens that close many orders in one run ("Job Closing", "Assembly
// Closing"): one editable grid over the work table that the fill procedure
// fills for this workstation when the screen shows, the orders ticked on
// it, and one button that saves the row being edited, runs the close
// procedure and closes the screen. Which orders are listed, whether each
// may close and what closing writes are the procedures' business.

#include "platform/ui/screenform.h"

#include <QStringList>

class QPushButton;
class QToolButton;

namespace documents {

// A read-only column of the orders listed.
struct OrderClosingColumn {
    const char *field;
    const char *caption;
    int width = 90;
};

struct OrderClosingDeclaration {
    QString formName;       // "frmOrderClosing"
    QString caption;        // "Job Closing"
    QString table;          // "JOBHEADERCLOSE"
    QString fillProcedure;  // "CREATE_JOBCLOSERECORDS"
    QString closeProcedure; // "CLOSEOFF_JOBSINBATCH"
    QString closeCaption;   // "Close Selected Job Orders"
    // The grid: the tick an order is closed by (selectedField), "Order No",
    // "Status" and "Order Date", the columns saying what the order is,
    // "Required Date", "Start Date" and "Finish Date", the order's figures,
    // its close date (closeDateField), any further editable columns, and
    // last "Allow Close" (ALLOWEDTOCLOSE). Only the tick, the close date,
    // the further columns and "Allow Close" take input.
    QString selectedField;  // "JOBSELECTED"
    QList<OrderClosingColumn> whatColumns;
    QList<OrderClosingColumn> figureColumns;
    QString closeDateField; // "JOBCLOSEDATE"
    QList<ui::ColumnDecl> furtherEditable;
    // The Related entry that opens the current row's order.
    QString relatedAction, relatedCaption, relatedRoutine;
};

class TOrderClosingScreen : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TOrderClosingScreen(const OrderClosingDeclaration &Declaration, QWidget *parent = nullptr);

    QPushButton *btnCloseOrders = nullptr;
    QPushButton *btnCancelScreen = nullptr;
    QToolButton *btnRelated = nullptr;

    // The close button: the row being edited saved, then the close run;
    // the screen closes when it succeeded and stays open on an error.
    void CloseSelectedOrders();
    QString currentOrderNumber() const;

private:
    OrderClosingDeclaration m_declaration;
};

} // namespace documents
