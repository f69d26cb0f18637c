#pragma once
// The "Actual Issues" page of a job line on the job order screen: what was
// really used on the line, typed one actual at a time. A new actual takes
// the line's code, unit and (for items) its issue places and cost; its code,
// non-charge code and stock are picked by its code type and charge style;
// only a row being entered is edited (a stored actual moved stock when it
// was written, and only a move to another job replaces it); leaving the
// grid posts a row with a quantity and drops one without; a labour actual
// is costed at the employee's hourly cost as it is posted. The line's
// actual totals are the database's, shown by re-reading the line.
//
// The same rules serve the task-bill page (jobtaskbillissues.h), whose rows
// are the components issued to a task-bill or kitset line.
//
// Settings: SYSTEMMASTER.INVENTORYCOSTMETHOD and DEFAULTRATESCALE.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QGroupBox;

namespace db {
class DataSet;
class SqlDataSet;
}
namespace ui {
class TGridDBTableView;
struct ButtonEditorItem;
}

namespace jobs {

class TfrmJobOrders;

inline constexpr const char *kActualSelectACodeType = "Please select a Code Type";
inline constexpr const char *kActualEnterACode = "Please enter a Code";
inline constexpr const char *kActualEnterANoChargeCode = "Please enter a No Charge Code";

// The pick list of a non-charge code by the charge style: warranties 1070,
// contracts 1067, cost centres 1129; 0 (nothing) for "Chargeable".
int NonChargeCodeLookup(const QString &ChargeStyle);

// What decides whether a cell of an actual may be edited.
struct ActualCellState {
    bool Inserting = false;  // the row is being entered
    QString CodeType;
    QString ChargeStyle;
    // Whether the item tracks by the tracking column's kind.
    std::function<bool(const QString &TrackingField)> Tracked;
    // The unit cost is typed only for descriptors (the task-bill page).
    bool CostOnlyForDescriptors = false;
};
// The fields of a page's rows that the rules name.
struct ActualFieldNames {
    QString Date, CodeType, Code, Qty, Unit, UnitCost, Warehouse, Location;
};
// A stored actual is read-only, notes too; while a row is entered the
// non-charge code needs a charge style other than "Chargeable", the stock
// places and tracking belong to items (each tracking column to an item
// tracking that kind), and the read-only columns stay so.
bool ActualCellEditable(const ActualCellState &State, const ActualFieldNames &Names, const QString &Field);

// The message that stops the stock selection of a row, or null when it
// may open: a code type, a code and, for "Non-Charge", its code first.
const char *StockSelectionRefusal(const QString &CodeType, const QString &Code, const QString &ChargeStyle,
                                  const QString &NonChargeCode);

// One column of an actual-issue grid: field, caption, width, lookup.
struct ActualColumn {
    const char *field;
    const char *caption;
    int width;
    int lookup = 0;
};

// The columns both actual-issue pages end with: the tracking of the stock
// issued, where the issue came from, its notes and its container.
const QList<ActualColumn> &ActualIssueTailColumns();

class TJobActualIssues : public QObject {
    Q_OBJECT
public:
    // The ordinary page: the actuals of the focused line.
    explicit TJobActualIssues(TfrmJobOrders *Screen);
    ~TJobActualIssues() override;

    // --- handlers by their names
    void qryActualIssues_NewRecord(db::DataSet &Actual);
    void qryActualIssues_CODETYPEChange(db::DataSet &Actual);
    void qryActualIssues_BeforePost(db::DataSet &Actual);
    void qryActualIssues_AfterPost();
    void DBViewActualIssuesLINECODEPropertiesButtonClick();
    void DBViewActualIssuesNONCHARGECODEPropertiesButtonClick();
    void DBViewActualIssuesACTUALQTYPropertiesButtonClick();
    bool DBViewActualIssuesEditing(int Row, const QString &Field) const;
    // Leaving the grid: a row with a quantity is posted, one without is
    // dropped.
    void cxGridActualIssuesExit();
    // The group's "Line No:" caption for the focused line.
    void UpdateLineCaption();

    ui::TGridDBTableView *view() const { return m_view; }
    db::SqlDataSet *rows() const { return m_rows; }

protected:
    // The task-bill page's controller over its own grid and rows.
    TJobActualIssues(TfrmJobOrders *Screen, db::SqlDataSet *Rows, const QString &PageName, const ActualFieldNames &Names,
                     int SelectionMode, bool CostOnlyForDescriptors);
    void buildColumns(const QList<ActualColumn> &Columns);
    void bindEvents();
    // The handlers the task-bill page has its own of.
    virtual void newRecord(db::DataSet &Row);
    virtual void fieldChanged(db::DataSet &Row, const QString &Field);
    virtual void beforePost(db::DataSet &Row);
    virtual void afterPost();
    virtual void codeButtonClick();
    // The focus left the grid.
    virtual void gridLeft();
    // The stock selection of the current row, after its checks.
    void openStockSelection();
    // The cell of Field on the current row, in edit with its text selected,
    // when the page shows.
    void focusCell(const QString &Field);
    // The issue places of an item for the job: the header's when it
    // overrides locations, else the item's for the job's site.
    void setItemPlaces(db::DataSet &Row, const QString &ItemCode);
    // The code and unit buttons a code type shows.
    void showCodeTypeButtons(const QString &CodeType);
    bool inserting() const;
    QString text(db::DataSet &Row, const QString &Field) const;
    db::SqlDataSet &lines() const;
    db::DataSet &header() const;
    QString orderNumber() const;

    QPointer<TfrmJobOrders> m_screen;
    db::SqlDataSet *m_rows = nullptr;
    ui::TGridDBTableView *m_view = nullptr;
    QGroupBox *m_group = nullptr;
    ActualFieldNames m_names;
    int m_selectionMode = 0;
    bool m_costOnlyForDescriptors = false;
    // Whether the current row's code and unit cells show their buttons.
    bool m_codeButton = true;
    bool m_unitButton = true;
    std::unique_ptr<ui::ButtonEditorItem> m_codeItem, m_qtyItem, m_nonChargeItem;
};

// The "Service" page's employee-or-team switch: the name beside it picks
// active employees (1040) for "Employee", teams (1201) otherwise.
int MobilityNameLookup(const QString &TeamOrEmployee);

} // namespace jobs
