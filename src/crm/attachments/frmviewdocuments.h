#pragma once
// "View Documents": the documents of one record (or of one type of record)
// as a read-only list, opened from the master and order screens. "View",
// a double click or Enter opens the document's file with the shell;
// "Add/Edit" leads to "Document Management" for the same owner, and the
// list is read again when the viewer is next activated. For the kinds that
// keep a documents folder, the owner's folder is made and its files
// registered each time the owner's documents are shown.

#include "platform/ui/screenform.h"

class QPushButton;

namespace crm {

class TfrmViewDocuments : public ui::TScreenForm {
    Q_OBJECT
public:
    TfrmViewDocuments(const QString &Kind, const QString &Key, QWidget *parent = nullptr);
    ~TfrmViewDocuments() override;

    // Shown again for another owner (or type).
    void reopenFor(const QString &Kind, const QString &Key);
    QString kind() const { return m_kind; }
    QString key() const { return m_key; }

    // "View": the focused document's file.
    void viewDocument();
    // "Add/Edit": Document Management for this viewer's owner.
    void addEdit();

    ui::TActionList *ViewActions = nullptr;
    ui::TAction *acView = nullptr;
    ui::TAction *acAddEdit = nullptr;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showDocuments();
    void updateView();

    QString m_kind;
    QString m_key;
    bool m_documentsEdited = false;
    bool m_sizeRestored = false;
};

// ViewDocuments (crm/crmservices.h) opens this screen.

} // namespace crm
