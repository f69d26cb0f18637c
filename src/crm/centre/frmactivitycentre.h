#pragma once
// "Operations Centre": everything that happened with one customer,
// supplier or customer asset, or in one area of the business, as one list
// that the database computes (RETURN_ACTIVITYLIST). The screen holds the
// selection bar, the list with its quick search, the modes and the
// navigation history; the preview pane, the commands and the key-figure
// pages are its parts (activitypreview, activityactions, activitykpis),
// which read the selection through IActivityCentre.

#include "crm/centre/activitycontext.h"
#include "platform/ui/screenform.h"

#include <QDate>
#include <QPair>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace ui {
class TButtonEdit;
class TGrid;
class TGridDBTableView;
class TPopupPanel;
class TTypedDateTimeEdit;
}

namespace crm {

class TActivityActions;
class TActivityKpiPages;
class TActivityPreview;

// The list's quick search: the box's text split into terms at commas and
// spaces, a term in double quotes kept whole (its commas and spaces too).
QStringList SplitQuickSearchTerms(const QString &Text);

// The quick search's condition over the searched columns: per column one
// "contains" test per term, a column's tests joined by the multi-value
// operator ("AND" or "OR"), the columns' groups joined by OR. Each term
// is a parameter (QS1, QS2 ...), never part of the text. Empty without
// terms or columns. Integer columns are compared as text.
struct QuickSearchCondition {
    QString condition;
    QVariantMap params;
};
struct SearchedListColumn {
    QString field;
    bool integer = false;
};
QuickSearchCondition BuildQuickSearchCondition(const QList<SearchedListColumn> &Columns, const QStringList &Terms,
                                               const QString &Operator);

// The activity kind (OPCENTREACTIVITIES.SCREENORTABLENAME) of an activity
// type, the company type's own row first; the type retried ignoring case;
// empty when none.
QString ActivityKindOf(const QString &ActivityType, const QString &CompanyType = QString());

// The "Sorry - This … does not exist" text of an activity id that names no
// document of the kind; empty for a kind whose ids are not checked.
QString MissingActivityIdText(const QString &Kind);

class TfrmActivityCentre : public ui::TScreenForm, public IActivityCentre {
    Q_OBJECT
public:
    explicit TfrmActivityCentre(QWidget *parent = nullptr);
    ~TfrmActivityCentre() override;

    // --- IActivityCentre
    QWidget *centreForm() override { return this; }
    QString companyType() const override;
    QString companyName() const override;
    QString statusChoice() const override;
    QDate dateFrom() const override;
    QDate dateTo() const override;
    void setDateFrom(const QDate &Date) override;
    void setDateTo(const QDate &Date) override;
    QString siteName() const override;
    db::SqlDataSet *activityList() const override { return qryActivityList_; }
    QVariant currentValue(const QString &Field) const override;
    QString currentKind() const override { return m_currentKind; }
    void refreshList() override;
    void refreshKeepingRow() override;
    void setReactivationRefresh() override { m_reactivationRefresh = true; }
    void showAssetRelationship(const QString &AssetName) override;
    void showMessageLine(const QString &Text) override;
    void setPriorityState(bool Shown, bool IsPriority) override;

    // --- the list
    void OpenActivityList();
    void ClearActivityList();
    void ApplyCompanyType();
    // The user's history rows, newest first: the row at Row applied and
    // the list opened on it, as Back does for the row after the newest.
    void goBack();
    void applyHistoryRow(int Row);
    // The quick search of the box's text.
    void searchQuickly();
    void clearQuickSearch() override;
    // List pop-up commands.
    void showRelationship();
    void setToActivityMode();

    // Reloads the company box's type-ahead list of active customers (the
    // customer master asks after it made a customer for another screen).
    Q_INVOKABLE void DoLookupTextAddedCustomer();

    // --- components
    QToolBar *tbDocuments = nullptr;
    QToolButton *btnBack = nullptr;
    QToolButton *btnHistory = nullptr;
    QToolButton *btnForward = nullptr;
    QLabel *lblTitle = nullptr;
    QComboBox *cbxCompanyType = nullptr;
    QLabel *lblCompany = nullptr;
    ui::TButtonEdit *edtCompanyName = nullptr;
    QComboBox *cbxCompanyStatus = nullptr;
    QComboBox *cbxMode = nullptr;
    QLabel *lblActivityType = nullptr;
    QComboBox *cbxActivityType = nullptr;
    QLabel *lblActivityID = nullptr;
    ui::TButtonEdit *edtActivityID = nullptr;
    QLabel *lblSearchValue = nullptr;
    QLineEdit *edtSearchValue = nullptr;
    ui::TTypedDateTimeEdit *dteDateFrom = nullptr;
    ui::TTypedDateTimeEdit *dteDateTo = nullptr;
    QCheckBox *chbxSite = nullptr;
    ui::TButtonEdit *edtSite = nullptr;
    QCheckBox *chbxPendingEvents = nullptr;
    QToolButton *btnRefresh = nullptr;
    QToolButton *btnSearch = nullptr;
    QLabel *lblMessageLine = nullptr;
    QSplitter *splMain = nullptr;
    QTabWidget *pcMain = nullptr;
    QWidget *tsList = nullptr;
    ui::TButtonEdit *edtQuickSearch = nullptr;
    ui::TGrid *ActivityListGrid = nullptr;
    ui::TGridDBTableView *DBViewActivityList = nullptr;
    ui::TPopupPanel *pnlHistory = nullptr;
    ui::TGridDBTableView *DBViewHistory = nullptr;
    QMenu *pmnuActivityList = nullptr;
    QAction *acRefresh = nullptr;
    QAction *acShowRelationship = nullptr;
    QAction *acSetToActivityMode = nullptr;
    QAction *acGoBack = nullptr;
    // The e-mail commands of the list.
    QAction *acCreateInternalEmail = nullptr;
    QAction *acCreateExternalEmail = nullptr;
    QAction *acAssignEmail = nullptr;
    QAction *acDeleteEmail = nullptr;
    QAction *acPrintGrid = nullptr;
    QMenu *mnuExport = nullptr;
    db::SqlDataSet *qryActivityList_ = nullptr;
    db::SqlDataSet *qryNavigationHistory_ = nullptr;

    TActivityPreview *preview() const { return m_preview; }
    TActivityActions *actions() const { return m_actions; }
    TActivityKpiPages *kpis() const { return m_kpis; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTopBar();
    void buildSelectionBar();
    void buildListPage();
    void buildHistoryPanel();
    void buildPopupMenu();
    void formShow();
    void modeChanged();
    void applyModeControls(const QString &Mode);
    void activityTypeChanged();
    void companyChanged();
    void selectionChanged();
    void loadActivityTypes(const QString &CompanyType);
    void loadCompanyNames();
    bool validateCompany();
    void validateActivityId();
    void pickCompany();
    void openCompanyMaster();
    void pickActivityId();
    void pickSite();
    void refreshClicked();
    void AddNavigationHistory();
    void ApplyNavigationHistory(int Row);
    void openHistory();
    void applyScreenFilterBar();
    void listRowChanged();
    void restoreLayouts();
    void saveLayouts();
    QList<QSplitter *> storedSplitters() const;
    QString splitterKey(const QSplitter *Splitter) const;
    QString passedActivityId() const;
    QString passedCompanyName() const;
    void setListControlsBusy(const std::function<void()> &Work);
    void setControlsQuietly(const std::function<void()> &Work);
    void showModeTitle();
    QList<QPair<ui::TGridDBTableView *, QString>> layoutViews() const;

    TActivityPreview *m_preview = nullptr;
    TActivityActions *m_actions = nullptr;
    TActivityKpiPages *m_kpis = nullptr;
    QString m_currentKind;
    bool m_reactivationRefresh = false;
    // The row "Show Relationship" was used from: the list moves back to it
    // after the next history step.
    QString m_reselectKey;
    bool m_reselectRequested = false;
    // Set while the screen sets several controls at once: the selection
    // handlers do nothing.
    bool m_busy = true;
    bool m_applyingHistory = false;
    bool m_opening = false;
    bool m_shown = false;
    QString m_lastMode;
    QString m_lastCompanyText;
};

// Opens the screen, or brings the open one to the front.
void ShowActivityCentre();
void RegisterActivityCentreScreen();

} // namespace crm
