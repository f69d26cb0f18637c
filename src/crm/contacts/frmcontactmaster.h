#pragma once
// The "Contacts" screen: the people the company deals with, each belonging
// to a company of a kind ("Customer", "Supplier", "Prospect", "Other").
// Opened for one company (the customer and supplier screens), for one kind,
// or on all contacts (the main menu). The company field follows the kind: a
// customer lookup, a supplier lookup, or free text. "Outlook" hands the
// listed contacts to the desktop address book.

#include "common/recordscreen.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace crm {

class TfrmContactMaster : public common::TRecordScreen {
    Q_OBJECT
public:
    TfrmContactMaster(const QString &Kind, const QString &Company, QWidget *parent = nullptr);
    ~TfrmContactMaster() override;

    QString companyKind() const { return m_kind; }
    QString companyName() const { return m_company; }
    // "Outlook": the listed contacts to the address book.
    void addContactsToOutlook();
    // The lines the listed contacts make, in the grid's order (only those
    // that pass its filter).
    QStringList listedContactLines() const;

    QToolButton *btnOutlook = nullptr;

protected:
    void recordShown() override;
    void fieldChanged(db::Field &field) override;
    bool validateEntry(db::DataSet &entry) override;

private:
    static common::RecordScreenSpec contactSpec(const QString &kind, const QString &company, TfrmContactMaster *self);
    void bindEvents();
    void applyKindRules(bool clearCompany);
    void applyLocks();
    QVariantList propertiesArguments() const;

    QString m_kind;
    QString m_company;
};

// (company kind, company name): the contacts of that company, of that kind,
// or (both blank) all contacts. An open screen is only brought forward.
void ShowContacts(const QString &Kind, const QString &Company);

// The modal "Select a Folder" dialog of the address book's contact folders.
class TfrmSelectOLFolder : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectOLFolder(const QString &FolderNames, QWidget *parent = nullptr);
    QLabel *lblPrompt = nullptr;
    QComboBox *cbxFolders = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};

// The folder dialog "Select a Folder": the folder names (one per line),
// the first one chosen; true on "OK" with Chosen the drop-down's text.
bool SelectOutlookContactFolder(const QString &FolderNames, QString &Chosen);

} // namespace crm
