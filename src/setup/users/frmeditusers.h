#pragma once
// The user security screen "Users": the users who may sign in, the actions
// and outputs each may use (the Security Access page), and whether a user
// takes the rights of another user (the inheritance settings of the
// Options page), the user's desktop views, workflow drawings and what the
// operations centre leaves out for the user. Rights are kept in the user row as the text lists the rest
// of the program reads (core/userrights.h); after every save of a user row
// the inherited copies are refreshed, so a change reaches every user who
// inherits it at once.

#include "platform/ui/screenform.h"

#include <memory>

class QGraphicsView;
class QMenu;
class QPushButton;

namespace db {
class MemTable;
}

namespace ui {
class TEnablingRules;
class TFormBuilder;
struct ButtonEditorItem;
}

namespace setup {

class TfrmEditUsers : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmEditUsers(QWidget *parent = nullptr);
    ~TfrmEditUsers() override;

    // --- the Security Access page
    void LoadSecurityGrid();
    // Writes the ticked rows of the grid into the selected user's row.
    void SaveSecurityGrid();
    // "Check All" / "Clear All": every row, or the focused row's category.
    void SetAllAccess(bool Granted, bool SelectedCategoryOnly);

    // --- the actions of the Users page
    void acCopyUserExecute();
    void acResetPWExecute();

    // The pages.
    static constexpr int UsersPage = 0;
    static constexpr int SecurityPage = 1;
    static constexpr int OptionsPage = 2;
    static constexpr int DesktopViewsPage = 3;
    static constexpr int WorkflowPage = 4;
    static constexpr int ExclusionsPage = 5;

    // --- the Workflow page
    // The workflow list is the one the actions act on (its box has the
    // focus), not the user row.
    bool workflowListActive() const { return m_workflowListActive; }
    // The browse button of "Filename": the chosen file becomes the row's.
    void browseWorkflowFile();
    // "Preview": the selected row's drawing, when its file can be read.
    void showWorkflowPreview();

    // --- components
    db::SqlDataSet *qryUsers_ = nullptr;
    db::MemTable *DetailLevel = nullptr;
    QWidget *tsUsers = nullptr;
    QWidget *tsSecurity = nullptr;
    QWidget *tsOptions = nullptr;
    ui::TGrid *SecurityGrid = nullptr;
    ui::TGridDBTableView *SecurityView = nullptr;
    // The General Options group; OptionGrids holds the five groups.
    ui::TDBVerticalGrid *OptionsGrid = nullptr;
    QList<ui::TDBVerticalGrid *> OptionGrids;
    QPushButton *btnResetGridLayouts = nullptr;
    QPushButton *btnResetListFields = nullptr;
    ui::TAction *acCopyUser = nullptr;
    ui::TAction *acResetPW = nullptr;
    ui::TAction *acCheckAll = nullptr;
    ui::TAction *acClearAll = nullptr;
    QMenu *mnuCheckOptions = nullptr;
    QPushButton *btnClose = nullptr;
    db::SqlDataSet *qryWorkflows_ = nullptr;
    db::SqlDataSet *qryExclusions_ = nullptr;
    QWidget *tsDesktopViews = nullptr;
    QWidget *tsWorkflow = nullptr;
    QWidget *tsExclusions = nullptr;
    QWidget *grpWorkflowOptions = nullptr;
    QWidget *grpWorkflowList = nullptr;
    QTabWidget *pcWorkflow = nullptr;
    QWidget *tsWorkflows = nullptr;
    QWidget *tsPreview = nullptr;
    QGraphicsView *fcPreview = nullptr;
    ui::TGrid *WorkflowGrid = nullptr;
    ui::TGridDBTableView *WorkflowView = nullptr;
    ui::TGrid *ExclusionGrid = nullptr;
    ui::TGridDBTableView *ExclusionView = nullptr;
    // The enabling rules of the Desktop Views and Workflow pages.
    ui::TEnablingRules *rules() const { return m_rules; }

protected:
    void acAddExecute() override;
    void acSaveExecute() override;
    void acCancelExecute() override;
    void acDeleteExecute() override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showSecurityPage();
    void buildComponents();
    db::SqlDataSet *userDataSet(const QString &name, const QString &selectSql, const QString &table);
    void buildUserPages();
    void buildListPages();
    void userFieldChanged(db::Field &field);
    void followFocus(QWidget *now);
    void exclusionNameLookup();
    // The dataset the record actions act on for the page (and box) shown.
    db::DataSet &pageDataSet();
    QString desktopText() const;
    QString workflowText() const;
    void applyDesktopChanges();
    void bindEvents();
    void pageChanged(int page);
    void applyActionStates();
    void rowChanged();
    void afterUserPost();
    void setSingleUserFlag();
    void refreshSignedInUserRights();
    QString selectedUserName() const;

    bool m_newRow = false;
    bool m_copying = false;
    bool m_batch = false;
    bool m_checkGranted = true;
    bool m_inAfterPost = false;
    int m_page = UsersPage;
    bool m_closed = false;
    bool m_workflowListActive = false;
    // A workflow row was posted or deleted while the screen was open.
    bool m_workflowsChanged = false;
    // The signed-in user's desktop views and workflow as the screen opened.
    QString m_desktopAtOpen;
    QString m_workflowAtOpen;
    std::unique_ptr<ui::TFormBuilder> m_builder;
    std::unique_ptr<ui::ButtonEditorItem> m_fileEditor;
    ui::TEnablingRules *m_rules = nullptr;
};

// Opens the user security screen modally (or brings the open one forward).
void ShowEditUsers();

} // namespace setup
