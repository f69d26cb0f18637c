#pragma once
// The packing containers screen: the containers listed (the scrapped ones
// never, the shipped ones on asking), each with its details, what it holds,
// its cleaning log, the items it may carry and its hold log; containers
// added one at a time or many at once, and their labels printed. The
// delivery screen opens a further, independent instance that starts adding
// containers for the delivery it is packing.

#include "common/recordscreen.h"

#include <memory>

class QPushButton;

namespace ui {
struct ButtonEditorItem;
}

namespace sales {

class TfrmContainers : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmContainers(QWidget *parent = nullptr);
    ~TfrmContainers() override;

    // An instance that starts by adding containers with this reference.
    void setAdding(bool Adding, const QString &Reference);
    bool isAdding() const { return m_adding; }
    QString reference() const { return m_reference; }

    // "Labels": the container of the list's row, or the one shown (saved
    // first), in the "Container Labels" dialog.
    void acContainerLabelsExecute();

    db::SqlDataSet *qryContents_ = nullptr;
    db::SqlDataSet *qryCleanLog_ = nullptr;
    db::SqlDataSet *qryRestrict_ = nullptr;
    db::SqlDataSet *qryHoldLog_ = nullptr;
    ui::TAction *acContainerLabels = nullptr;
    QPushButton *btnLabels = nullptr;

protected:
    void acAddExecute() override;
    void formShow() override;
    void newLineDefaults(int Index, db::DataSet &Row) override;

private:
    static common::RecordScreenSpec containersSpec();
    void buildProductCell();
    void addContainers();
    bool m_adding = false;
    QString m_reference;
    std::unique_ptr<ui::ButtonEditorItem> m_productCode;
};

// The open routine: Adding false opens (or brings to the front) the one
// main instance; true makes a further instance that starts with "Add" and
// the reference.
void ShowContainers(bool Adding, const QString &Reference);
// Registers "ShowContainers".
void RegisterContainerScreens();

} // namespace sales
