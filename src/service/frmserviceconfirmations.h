#pragma once
// "Service Confirmations": the planned services of assets whose customer
// confirms them, listed once their reminder falls due (the planned date
// less the asset's reminder days) and while they are not confirmed. The
// user records reminders and confirmations on the schedule rows, ticks
// rows and has the reminders produced in one run: an e-mail in the mail
// client, a "Reminder Letter" per row, or one "Reminder List" for the
// rows to phone; every ticked row is then marked sent and dated.

#include "service/serviceselection.h"

#include <QDate>
#include <QPointer>

class QCheckBox;
class QGroupBox;
class QMenu;
class QPushButton;
class QToolButton;

namespace db {
class SqlDataSet;
}

namespace ui {
class TDBCheckBox;
class TDBComboBox;
class TDBDateEdit;
class TDBEdit;
class TGrid;
class TGridDBTableView;
}

namespace service {

inline const QString kReminderLetter = QStringLiteral("Reminder Letter");
inline const QString kReminderList = QStringLiteral("Reminder List");

class TfrmServiceConfirmations : public TServiceSelectionScreen {
    Q_OBJECT
public:
    explicit TfrmServiceConfirmations(QWidget *parent = nullptr);

    // The due-by date today and the list loaded.
    void FormShow() override;
    void LoadList();
    // Tag 1 ticks, 0 clears, every row the grid shows, each posted.
    void SelectAllConfirmations(int Tag);
    // Checked: every reminded row loses its tick (in the database, shown or
    // not), then the reminded rows are left out; unchecked: shown again.
    void ExcludeRemindedClick();
    // The reminders of the ticked rows; each ticked row marked sent today.
    void GenerateReminders();

    db::SqlDataSet *qryConfirmations_ = nullptr;
    QCheckBox *chkExcludeReminded = nullptr;
    ui::TGrid *cxGridList = nullptr;
    ui::TGridDBTableView *DBListView = nullptr;
    ui::TDBCheckBox *chkActioned = nullptr;
    ui::TDBCheckBox *chkSelected = nullptr;
    ui::TDBComboBox *cmbReminderStyle = nullptr;
    ui::TDBComboBox *cmbReminderContact = nullptr;
    ui::TDBDateEdit *dteReminderDate = nullptr;
    ui::TDBComboBox *cmbConfirmationStatus = nullptr;
    ui::TDBDateEdit *dteConfirmationServiceDate = nullptr;

protected:
    db::SqlDataSet *actionDataSet() const override { return qryConfirmations_; }
    db::DataSet *rows() const override;
    void dueByClosed() override { LoadList(); }
    void selectAll(int Tag) override { SelectAllConfirmations(Tag); }
    void generate() override { GenerateReminders(); }
    void closing() override;

private:
    void buildListPage();
    void buildDetailPage();
    void fillContacts();
    // The reminder of the current row by its style.
    void remindRow(bool &PhoneList);
    QString m_contactsOf;
};

void ShowServiceConfirmations();

} // namespace service
