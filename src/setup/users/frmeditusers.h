#pragma once
// The user security screen "Users": the users who may sign in, the actions
// and outputs each may use (the Security Access page), and whether a user
// takes the rights of another user (the inheritance settings of the
// Options page). Rights are kept in the user row as the text lists the rest
// of the program reads (core/userrights.h); after every save of a user row
// the inherited copies are refreshed, so a change reaches every user who
// inherits it at once.

#include "platform/ui/screenform.h"

class QMenu;
class QPushButton;

namespace db {
class MemTable;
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

    // --- components
    db::SqlDataSet *qryUsers_ = nullptr;
    db::MemTable *DetailLevel = nullptr;
    QWidget *tsUsers = nullptr;
    QWidget *tsSecurity = nullptr;
    QWidget *tsOptions = nullptr;
    ui::TGrid *SecurityGrid = nullptr;
    ui::TGridDBTableView *SecurityView = nullptr;
    ui::TDBVerticalGrid *OptionsGrid = nullptr;
    ui::TAction *acCopyUser = nullptr;
    ui::TAction *acResetPW = nullptr;
    ui::TAction *acCheckAll = nullptr;
    ui::TAction *acClearAll = nullptr;
    QMenu *mnuCheckOptions = nullptr;
    QPushButton *btnClose = nullptr;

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
};

// Opens the user security screen modally (or brings the open one forward).
void ShowEditUsers();

} // namespace setup
