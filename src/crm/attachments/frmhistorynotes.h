#pragma once
// The history notes screen: the owners of one kind of record (customers,
// items, job orders ...) on its List page, and on its Detail page the dated
// notes of the owner chosen there, a grid of them with the focused note's
// entry above it. One instance serves every kind: opened again for another
// kind it posts what is being typed and lists the owners of the new kind.

#include "common/recordscreen.h"

#include <memory>

class QGroupBox;

namespace ui {
class TEnablingRules;
class TFormBuilder;
class TGrid;
class TGridDBTableView;
}

namespace crm {

class TfrmHistoryNotes : public common::TRecordScreen {
    Q_OBJECT
public:
    TfrmHistoryNotes(const QString &Kind, const QString &Key, QWidget *parent = nullptr);
    ~TfrmHistoryNotes() override;

    // Opened again: the pending note posted, the List page shown and the
    // owner list rebuilt for Kind, positioned on Key when it is given.
    void reopenFor(const QString &Kind, const QString &Key);
    QString kind() const { return m_kind; }
    QString key() const { return m_key; }
    // The number of the kind in the owner kinds' table (the list's tag).
    int kindNumber() const { return m_kindNumber; }

    db::SqlDataSet *qryNotes_ = nullptr;
    QGroupBox *grpEntry = nullptr;
    ui::TGrid *cxGridNotes = nullptr;
    ui::TGridDBTableView *DBViewNotes = nullptr;

    void updateActions() override;

protected:
    db::SqlDataSet *actionDataSet() const override;
    void acAddExecute() override;
    void acDeleteExecute() override;
    bool pageLeaving(QWidget *Left, QWidget *Shown) override;
    void formShow() override;

private:
    void buildNotes();
    void configureOwnerList();
    void showOwners();
    void notesShown();
    QString ownerKey() const;
    // The SYSUNIQUEID of the list's row ("no row" on an empty list).
    QVariant listRowId() const;
    // The note being typed posted; false while it is still pending.
    bool postPendingNote();
    // Add, Save, Cancel and Delete shown on the Detail page only.
    void showRecordButtons();
    // Why a new note cannot start now; blank: it can.
    QString addRefusal();

    QString m_kind;
    QString m_key;
    int m_kindNumber = -1;
    bool m_notePosted = false;
    bool m_noteInserted = false;
    bool m_noteDeleted = false;
    // The list row the list stood on when the key asked for was not found
    // (invalid otherwise): a note started before anyone is chosen would go
    // to that row's owner rather than to the one asked for.
    QVariant m_unfoundKeyRow;
    ui::TEnablingRules *m_noteRules = nullptr;
    std::unique_ptr<ui::TFormBuilder> m_noteBuilder;
};

// ShowHistoryNotes (crm/crmservices.h) opens this screen.

} // namespace crm
