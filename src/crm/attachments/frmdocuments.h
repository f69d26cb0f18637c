#pragma once
// "Document Management": the registrations of the files linked to records
// (DOCUMENTMASTER: a name, the owner's type word and key, the file's path;
// the file itself is never stored). Opened on every document (the main
// menu), on the documents of one type, or on those of one owner (the
// record screens, and "Add/Edit" of "View Documents"), where a new
// document takes the owner's type and key and cannot be moved to another.
// The settings boxes follow the document's type; a saved document given
// another type loses its link, which must be chosen again.

#include "common/recordscreen.h"

class QPushButton;

namespace db {
class SqlDataSet;
}

namespace crm {

// The columns of both document screens' lists: type, name, owner, file.
const QList<ui::ColumnDecl> &DocumentListColumns();
// The documents list of both document screens: every document, those of a
// type (any case), or those of one owner of the type, by type and name.
// The type and key reach the statement as parameters.
void SetDocumentListStatement(db::SqlDataSet &List, const QString &Kind, const QString &Key);
// The owner's documents folder made when the company keeps folders for its
// kind, and brought in step with its registrations.
void SyncOwnerDocumentFolder(const QString &Kind, const QString &Key);
// The document's file opened with the shell; a blank file opens nothing.
// Programs and scripts are refused with a message.
void OpenDocumentFile(const QString &File);

class TfrmDocuments : public common::TRecordScreen {
    Q_OBJECT
public:
    TfrmDocuments(const QString &Kind, const QString &Key, QWidget *parent = nullptr);
    ~TfrmDocuments() override;

    // Opened again: the pending edit saved, the List page shown and the list
    // made for Kind and Key.
    void reopenFor(const QString &Kind, const QString &Key);
    QString kind() const { return m_kind; }
    QString key() const { return m_key; }

    // "View": the current document's file.
    void viewDocument();
    // The file button: a file chosen in the open-file dialog becomes the
    // document's file.
    void chooseFile();

    ui::TAction *acView = nullptr;
    QPushButton *btnFile = nullptr;

    void updateActions() override;

protected:
    void formShow() override;
    void recordShown() override;
    void fieldChanged(db::Field &field) override;
    bool validateEntry(db::DataSet &entry) override;

private:
    static common::RecordScreenSpec documentsSpec(TfrmDocuments *self);
    void showDocuments();
    void applyTypeRules();
    void documentPosted();

    QString m_kind;
    QString m_key;
    bool m_newDocument = false;
};

// ShowDocumentManagement (crm/crmservices.h) opens this screen.

} // namespace crm
