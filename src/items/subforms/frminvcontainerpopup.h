#pragma once
// "Container Creation": packs an item's existing stock into containers.
// The database proposes the stock records that can be containerised (the
// upper grid, read only); the user gives per stock record the container
// types and how much each holds (the lower grid); "Create" has the
// database make the containers, all or nothing. Shown only when there is
// stock to propose.

#include "platform/ui/screenform.h"

#include <QPointer>

class QPushButton;

namespace items {

class TfrmInvContainerPopup : public ui::TScreenForm {
    Q_OBJECT
public:
    TfrmInvContainerPopup();

    ui::TGridDBTableView *TypesView = nullptr;
    QPushButton *btnCreate = nullptr;
    QPushButton *btnTransfer = nullptr; // "Cancel"
    QPushButton *btnAdd = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnRelated = nullptr;

    // Proposes the item's stock records; how many were proposed.
    int PrefillInventoryContainers(const QString &ItemCode);
    // Makes the containers; false (the database's error reported) when
    // they cannot be made.
    bool CreateContainers();
    bool result() const { return m_result; }
    // Where the result is also written (the dialog frees itself on close).
    void setResultTarget(bool *Target) { m_target = Target; }

    void updateActions() override;

private:
    QString m_itemCode;
    bool m_result = false;
    bool *m_target = nullptr;
};

// True when containers were created for the item's stock.
bool ShowInvContainerPopup(const QString &ItemCode);

} // namespace items
