#pragma once
// "Configured Bill of Material": the bill a made-to-order item was given
// on one sales line (SALESBOM... by SALESLINESYSUNIQUEID) or job line
// (JOBBOM... by JOBLINESYSUNIQUEID), changed for that order and priced
// from its lines; its estimated price can be pushed onto the order line.
// Which of the two it serves is fixed when it opens. The database keeps
// the extended amounts, the rolled-up costs and the breaks' prices; the
// screen prices the lines (configuredbomrules).

#include "platform/ui/screenform.h"

#include "production/configuredbomrules.h"

#include <QPointer>

class QLabel;
class QMenu;
class QLineEdit;
class QGroupBox;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace documents {
class LineCodeCell;
}

namespace ui {
class TActionStrip;
class TGrid;
class TGridDBTableView;
}

namespace production {

class TfrmSalesBOM : public ui::TScreenForm {
    Q_OBJECT
    Q_PROPERTY(bool ForSales READ forSales)
public:
    TfrmSalesBOM();

    // Opens the bill of the line; false (after the warning) when it has
    // none.
    bool openLine(qint64 LineKey);
    bool forSales() const { return bForSales; }
    qint64 lineKey() const { return m_lineKey; }
    QString itemCode() const { return m_itemCode; }

    // The datasets of the side being shown.
    db::SqlDataSet *master() const;
    db::SqlDataSet *steps() const;
    db::SqlDataSet *resources() const;
    db::SqlDataSet *lines() const;
    db::SqlDataSet *breaks() const;
    // The dataset the commands act on, by the page shown.
    db::SqlDataSet *actionDataSet() const override;
    void updateActions() override;

    // "Update Sales Line Price" / "Update Job Line Price".
    void UpdateLinePrice();
    // Rebuilds the tree of the bill.
    void RefreshTree();
    // Rows dropped from the drag list onto the lines: one item line each.
    void DBEntryViewDragDrop(QObject *Source);
    // Every line given the header's markup (or margin) and priced again,
    // in one unit of work.
    void UpdateLinesForHeader(TPriceDriver Driver);

    bool bForSales = true;
    // The line's price shown beside the header.
    QLabel *lblLinePrice = nullptr;
    QLineEdit *edtLinePrice = nullptr;
    QPushButton *btnUpdateLinePrice = nullptr;
    QTabWidget *pcDetail = nullptr;
    QWidget *tsDetail = nullptr, *tsLines = nullptr, *tsBOMTree = nullptr;
    QWidget *tsCostingPricing = nullptr, *tsInstructions = nullptr, *tsRoutingSteps = nullptr,
            *tsRoutingResources = nullptr;
    QGroupBox *gbLines = nullptr;
    QTreeWidget *tvBOMTree = nullptr;
    QMenu *pumnuConfiguredBOMReports = nullptr;
    ui::TGrid *cxGridLines = nullptr;
    ui::TGridDBTableView *DBEntryView = nullptr;
    ui::TGridDBTableView *DBBreaksView = nullptr;
    ui::TGridDBTableView *DBStepsView = nullptr;
    ui::TGridDBTableView *DBResourcesView = nullptr;

    db::SqlDataSet *qryAssemblySteps_ = nullptr, *qryAssemblyResources_ = nullptr, *qryDetailLines_ = nullptr,
                   *qrySalesQtyBreaks_ = nullptr;
    db::SqlDataSet *qryMasterEntryJob_ = nullptr, *qryAssemblyStepsJob_ = nullptr,
                   *qryAssemblyResourcesJob_ = nullptr, *qryDetailLinesJob_ = nullptr, *qryJobQtyBreaks_ = nullptr;

protected:
    void acAddExecute() override;
    void acSaveExecute() override;
    void acCancelExecute() override;
    void acDeleteExecute() override;

private:
    void buildDataSets();
    void buildPages();
    void bindSide();
    void lineFieldChanged(db::DataSet &Row, db::Field &Field);
    void lineCodeChanged(db::DataSet &Row);
    void bindLineCode();
    void linePosted();
    void mainPageChanging(int Shown);
    void postPending(std::initializer_list<db::SqlDataSet *> Rows);
    QString orderSite() const;
    QString orderScreenClass() const;
    QWidget *orderScreen() const;
    db::DataSet *orderScreenLine() const;
    void headerPosted();
    void updateBreakColumns();
    void closingScreen();

    qint64 m_lineKey = 0;
    QString m_itemCode;
    QString m_orderNumber;
    bool m_recomputing = false;
    // The posted line may stand elsewhere in step and line number order.
    bool m_lineMayMove = false;
    documents::LineCodeCell *m_codeCell = nullptr;
    bool m_breaksDrive = false;
    bool m_markupChanged = false;
    bool m_marginChanged = false;
    int m_page = 0;
    ui::TActionStrip *m_strip = nullptr;
};

// The price driver of the run: cost when the program starts, kept from
// one opening of the screen to the next.
TPriceDriver &configuredPriceDriver();

// Opens the configured bill of the sales or job line of that key.
void ShowConfiguredBOM(double LineKey);
// Registers "ShowConfiguredBOM".
void RegisterConfiguredBOMScreen();

} // namespace production
