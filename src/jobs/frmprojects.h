#pragma once
// "Projects": the project master. The list (closed projects only when
// asked), and on the Detail page who the project is for and where its site
// is, its leader, dates, budget and parent, the figures the database rolls
// up from its jobs and direct invoices (read only), the job orders and
// direct invoices that carry its name, its site information, notes and
// progress. The additional fields sit beside the header on a wide screen,
// on their own tab otherwise.

#include "common/recordscreen.h"

#include <memory>

class QPushButton;

namespace ui {
struct ButtonEditorItem;
class TButtonEdit;
class TGridDBTableView;
class TPopupPanel;
}

namespace jobs {

class TfrmProjects : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmProjects(QWidget *parent = nullptr);
    ~TfrmProjects() override;
    static common::RecordScreenSpec projectsSpec();

    // The project to show when the screen opens (blank or unknown: the list).
    void openOn(const QString &ProjectName);
    // The job order screen on the current linked job, when the user may
    // open job orders.
    Q_INVOKABLE void GotoOrder();
    // The parent pick list ("Select a Project").
    void chooseParentProject();

    db::SqlDataSet *qryDetailLines_ = nullptr;
    db::SqlDataSet *qryLinkedDI_ = nullptr;
    ui::TGridDBTableView *DBViewLinkedJobsSales = nullptr;
    ui::TGridDBTableView *DBViewLinkedDI = nullptr;
    QPushButton *btnAddressDetails = nullptr;
    ui::TPopupPanel *pnlAddressDetails = nullptr;
    ui::TButtonEdit *edtParentProject = nullptr;

protected:
    void recordShown() override;
    void fieldChanged(db::Field &field) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildAddressPanel();
    void buildParentEditor();
    void buildLinkedLists();
    ui::TGridDBTableView *linkedList(const QString &Page, const QString &Name, db::SqlDataSet *Rows,
                                     const QList<ui::ColumnDecl> &Columns);
    void readLinkedRows();
    void focusEntry();
    QString projectName() const;

    QString m_linkedFor;
    bool m_readLinked = false;
    bool m_changingParty = false;
    bool m_focusedNew = false;
    std::unique_ptr<ui::ButtonEditorItem> m_parentEditor;
};

TfrmProjects *OpenProjectsScreen();

} // namespace jobs
