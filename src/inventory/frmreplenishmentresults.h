#pragma once
// "Replenishment Results": what the last replenishment run worked out, item
// by item. The List page holds the run's items with their totals; the
// Detail page an item's buckets ("Projected Requirements"), the orders
// counted for it ("Orders") and the orders worth bringing forward
// ("Expedite"). The user picks the items to accept, may source an item
// otherwise for this run and may change any bucket's suggestion, after
// which the item's later buckets are worked out again by the netting rules
// and stored in one transaction. Accepting hands the selection to the
// database, which makes the order requirements of it; accepting again
// gives each bucket's requirement once.

#include "platform/ui/screenform.h"

#include <QPointer>

class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace ui {
class TActionList;
class TButtonEdit;
class TDBCheckBox;
class TDBComboBox;
class TDBEdit;
}

namespace inventory {

class TfrmReplenishmentResults : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmReplenishmentResults(QWidget *parent = nullptr);
    ~TfrmReplenishmentResults() override;

    // "Select All Items": every listed item whose stored total is above
    // zero, in one statement. "De-Select All Items": every listed item.
    void SelectAll();
    void DeselectAll();
    // The buckets after the current one, worked out again from its
    // suggestion (nothing while the item's suggestions are overridden).
    void RecalculateProjection();
    Q_INVOKABLE void acAcceptReplenishmentResultsExecute();

    db::SqlDataSet *actionDataSet() const override;
    void updateActions() override;

    // --- components (qryMaster_ is the list of the run's items)
    db::SqlDataSet *qryReplenishmentInfo_ = nullptr;
    db::SqlDataSet *qryDetail_ = nullptr;
    db::SqlDataSet *qryItem_ = nullptr;
    db::SqlDataSet *qryOrders_ = nullptr;
    db::SqlDataSet *qryExpedite_ = nullptr;
    QGroupBox *gbReplenishmentInfo = nullptr;
    QLabel *lblHorizon = nullptr;
    QCheckBox *chbxIncludeZeros = nullptr;
    QWidget *tsDetail = nullptr;
    QPushButton *btnSelectAll = nullptr;
    QPushButton *btnDeselectAll = nullptr;
    QPushButton *btnAccept = nullptr;
    QPushButton *btnClose = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;
    QToolButton *btnRelated = nullptr;
    QToolButton *btnReports = nullptr;
    QMenu *pumnuReplenishmentReports = nullptr;
    ui::TActionList *ScreenActions = nullptr;
    ui::TDBEdit *edtOnhandQty = nullptr;
    ui::TDBEdit *edtOrderMultiple = nullptr;
    ui::TDBComboBox *cbxSourcedBy = nullptr;
    ui::TButtonEdit *edtSupplier = nullptr;
    ui::TDBCheckBox *chbxOverrideSuggestedQty = nullptr;
    QTabWidget *pcRequirements = nullptr;
    QWidget *tsProjected = nullptr;
    QWidget *tsOrders = nullptr;
    QWidget *tsExpedite = nullptr;
    ui::TGrid *gridProjected = nullptr;
    ui::TGridDBTableView *DBProjectedView = nullptr;
    ui::TGrid *gridOrders = nullptr;
    ui::TGridDBTableView *DBOrdersView = nullptr;
    ui::TGrid *gridExpedite = nullptr;
    ui::TGridDBTableView *DBExpediteView = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildInfo();
    void buildListPage();
    void buildDetailPage();
    void buildButtons();
    void pageChanged();
    void linkDetail(bool Linked);
    void followOrders();
    void enableSupplier();
    void setTarget(db::SqlDataSet *Target);
    void acRelatedExecute(const QString &Routine);
    void rereadList();
    db::SqlDataSet *m_target = nullptr;
    QWidget *m_page = nullptr;
    bool m_recalculating = false;
    bool m_recalcQueued = false;
    bool m_closing = false;
    bool m_shownOnce = false;
};

// Modeless, one at a time; an open one is brought to the front.
void ShowReplenishmentResults();
// The open screen, or null.
TfrmReplenishmentResults *ReplenishmentResultsScreen();

} // namespace inventory
