#pragma once
// The assembly order screen: works orders listed, opened, edited, printed
// and closed. A declaration on the document screen: the list with its
// status filter (closed orders of the archive period on request), the
// header with its lower tabs (instructions, routing, resources, by- and
// co-products, receipts), the component lines with their line-entry tabs
// over each line's own rows, automatic numbers, the re-opening of lines
// when an order leaves "Closed", printing and the links to the order's
// other screens.
//
// Settings: ASSEMBLYRULES.ORDERNUMBERING ("Automatic") with ORDERPREFIX,
// SPEEDENTRY with SPEEDENTRYORDER, DISPLAYDIMENSIONS, STEPSUSED, SETUPUSED,
// ALLOWPRINTINGFORPLANNED; the user's ALLOWSITECHANGE and
// HIDEASSEMBLYCOSTS; the company option DYNAMICARCHIVEDAYS.

#include "documents/documentscreen.h"
#include "production/assemblycreation.h"

#include <QPointer>
#include <memory>

namespace ui {
struct ButtonEditorItem;
}

class QTabWidget;

namespace production {

// The screen-wide state, kept for the life of the process.
struct AssemblyOrderScreenState {
    QString GotoOrderNumber;
    bool ShowLatestGenerated = false;
    bool NewOrderCreated = false;
    bool HeaderPosted = false;
    bool LinesNeedReread = false;
    bool CancelledInsert = false;
    bool SpeedEntry = false;
    QString SpeedEntryOrder;
    bool SetupUsed = false;
    bool StepsUsed = false;
    // The creation dialog's answers, kept until the next creation.
    NewAssemblyAnswers NewOrder;
};
AssemblyOrderScreenState &assemblyOrderState();

class TAssemblyOrderLines;
class TAssemblyLineAttributes;
class TAssemblyActualIssues;

class TfrmAssemblyOrders : public documents::TDocumentScreen {
    Q_OBJECT
public:
    explicit TfrmAssemblyOrders(QWidget *parent = nullptr);
    ~TfrmAssemblyOrders() override;

    // The order of the list's row on the List page, of the header elsewhere.
    QString currentOrderNumber() const;
    // "Include Closed Status" ticked, the list on the order and Detail shown.
    void openOrder(const QString &OrderNumber);
    // The supply order of the current line-source row.
    Q_INVOKABLE void GotoOrder();
    // The current actual issue moved to another order's step.
    Q_INVOKABLE void MoveActualIssue();
    void chbxListStatusClick();
    // Destination 0 (the user chooses), 2 printer, 4 e-mail, 5 screen.
    void PrintOrder(int Destination);
    // Shows or hides every cost figure of the order, lines, issues and receipts.
    void SetCostsVisible(bool Visible);

    QTabWidget *pcOrderDetail = nullptr;
    db::SqlDataSet *qryDetailLines_ = nullptr;
    db::SqlDataSet *qrySteps_ = nullptr;
    db::SqlDataSet *qryResources_ = nullptr;
    db::SqlDataSet *qryByProducts_ = nullptr;
    db::SqlDataSet *qryOrderReceipts_ = nullptr;
    db::SqlDataSet *qryLineSource_ = nullptr;
    db::SqlDataSet *qryLineProperties_ = nullptr;
    db::SqlDataSet *qryActualIssues_ = nullptr;
    db::SqlDataSet *qryLineDimensions_ = nullptr;
    // The Lines page's line editing.
    TAssemblyOrderLines *Lines = nullptr;
    // The sources and properties of the line.
    TAssemblyLineAttributes *LineAttributes = nullptr;
    // The line's actual issues.
    TAssemblyActualIssues *ActualIssues = nullptr;

protected:
    void acAddExecute() override;
    void acDeleteExecute() override;
    db::SqlDataSet *actionDataSet() const override;
    void formShow() override;
    void recordShown() override;
    bool pageChanging(QWidget *From, QWidget *To) override;
    void pageChangedTo(QWidget *Page) override;
    void closeEvent(QCloseEvent *event) override;

private:
    static documents::DocumentScreenSpec orderSpec();
    db::SqlDataSet *childRows(const QString &Name, const QString &Table, const QString &Key, db::SqlDataSet *Master,
                              const QString &Where, const QString &OrderBy);
    void gridTab(QTabWidget *Tabs, const QString &Name, const QString &Caption, db::SqlDataSet *Rows,
                 const QList<ui::ColumnDecl> &Columns);
    void buildDetailTabs();
    void buildLineEntryTabs();
    void addCommands();
    void bindHeader();
    void setLinesCaption();
    void showCoProductFields();
    void closeStages();
    QString m_statusBefore;
    std::unique_ptr<ui::ButtonEditorItem> m_resourceStep;
};

} // namespace production
