#pragma once
// The "Actual Issues" tab of the assembly order screen's Lines page: what
// was really issued to the current line (stock from a place, descriptor
// usage or labour time). Rows typed here are "Manual" issues; a row is
// typed only while it is new and is read-only once stored (the database
// moves its stock and keeps the line's and order's issued totals). An
// issue can be moved to another order's step, its stock left where it is.
//
// Settings: the user's HIDEASSEMBLYCOSTS; the company option
// DEFAULTRATESCALE.

#include "platform/db/decimal.h"
#include "platform/ui/screenform.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <utility>

namespace db {
class DataSet;
class SqlDataSet;
}
namespace ui {
class TGridDBTableView;
struct ButtonEditorItem;
}

namespace production {

class TfrmAssemblyOrders;

inline const QString kAssemblyIssueEnterACode = QStringLiteral("Please enter a Code");
inline const QString kAssemblyIssueSelectACodeType = QStringLiteral("Please select a Code Type");

// The columns of the issues grid.
QList<ui::ColumnDecl> AssemblyIssueColumns();

// The issue columns shown for a line of LineType whose code is ItemCode
// (tracking columns by the item's tracking), the user hiding costs or not.
QList<std::pair<QString, bool>> AssemblyIssueColumnsShown(const QString &LineType, const QString &ItemCode,
                                                          bool HideCosts);

// Whether a cell of Field may be typed into on an issue of a line of
// LineType: only while the issue is being added, and on lines other than
// item lines never its place or tracking values; the unit cost of an item
// issue is the stock's.
bool AssemblyIssueCellEditable(const QString &LineType, const QString &Field, bool Inserting);

// The unit cost of a new issue: the actual cost of the code at the site,
// for an item times the factor of the line's unit (a unit without a
// factor counts as 1).
db::Decimal AssemblyIssueUnitCost(const QString &CodeType, const QString &Code, const QString &Unit,
                                  const QString &SiteName);

// Where an item of the order is issued from (Receipt false) or received
// into: the header's default place while it overrides locations, else the
// item's place for the order at its site.
void AssemblyOrderPlace(db::DataSet &Header, const QString &ItemCode, bool Receipt, QString &Warehouse,
                        QString &Location);

// Moves the issue to the line of the same code on that order's step (made
// when the step has none) in a write transaction of its own, committed;
// the line it is now on. The database refuses a closed order.
qint64 MoveAssemblyIssue(const QString &OrderNumber, const QString &StepName, qint64 IssueId);

// The handlers of the issues' rows and grid on the screen.
class TAssemblyActualIssues : public QObject {
    Q_OBJECT
public:
    explicit TAssemblyActualIssues(TfrmAssemblyOrders *Screen);
    ~TAssemblyActualIssues() override;

    void qryActualIssues_NewRecord(db::DataSet &Issue);
    void qryActualIssues_BeforePost(db::DataSet &Issue);
    void qryActualIssues_AfterPost();
    void qryActualIssues_COMPONENTTYPEChange();
    // The editing rules of the line's type, on the grid's columns.
    void SetIssueColumns();
    // Leaving the grid: a row with a quantity is stored, one without given up.
    void cxGridActualIssuesExit();
    void DBViewActualIssuesCOMPONENTCODEPropertiesButtonClick();
    void DBViewActualIssuesISSUEQTYPropertiesButtonClick();
    // The current issue to an order and step the user chooses.
    void MoveActualIssue();

    ui::TGridDBTableView *DBViewActualIssues = nullptr;

private:
    db::SqlDataSet &issues() const;
    db::SqlDataSet &lines() const;
    db::DataSet &header() const;
    QString lineType() const;
    bool inserting(int Row) const;
    // The issue place of an item for the order.
    void placeIssue(db::DataSet &Issue, const QString &ItemCode);
    // The line, order and stock caption read again after issues changed.
    void showIssuedTotals();
    QPointer<TfrmAssemblyOrders> m_screen;
    std::unique_ptr<ui::ButtonEditorItem> m_codeItem;
    std::unique_ptr<ui::ButtonEditorItem> m_qtyItem;
};

} // namespace production
