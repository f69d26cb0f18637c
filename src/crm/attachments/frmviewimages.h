#pragma once
// "View Images": the read-only list of the images of one owner record (or
// one order line, or every owner of one kind), opened from the master and
// order screens. "View", a double click or Enter opens the picture's file;
// "Add/Edit" leads to Image Management for the same owner, and the list is
// read again when the viewer is activated after it.

#include "crm/attachments/frmimages.h"
#include "platform/ui/screenform.h"

namespace ui {
class TAction;
class TActionList;
}

namespace crm {

class TfrmViewImages : public ui::TScreenForm {
    Q_OBJECT
public:
    TfrmViewImages(const QString &Kind, const QString &Key, qint64 LineId, QWidget *parent = nullptr);
    ~TfrmViewImages() override;

    // Opened again: the list chosen for the new kind, key and line.
    void reopenFor(const QString &Kind, const QString &Key, qint64 LineId);
    const ImageListOwner &owner() const { return m_owner; }
    // The list chosen for kind, key and line, read from its first row.
    void showImages();

    ui::TActionList *ViewActions = nullptr;
    ui::TAction *acView = nullptr;
    ui::TAction *acAddEdit = nullptr;

    void updateActions() override;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void viewImage();
    void addEdit();

    ImageListOwner m_owner;
    bool m_imagesEdited = false;
    bool m_sizeRestored = false;
};

// ViewImages (crm/crmservices.h) opens this screen.

} // namespace crm
