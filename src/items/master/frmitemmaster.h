#pragma once
// The item master "Items": the stock items of the company, a searchable
// list and the Detail page of one item. Items are created here (from
// scratch or as copies, through the "Item Code Creation" dialog), edited
// and deleted, and every item sub-screen is opened from here with the
// current item's code: units, pack sizes, batches, colours, sizes, grades,
// revisions, properties, pricing, costing, availability and the rest.
//
// The widgets carry the component names scripts look for ("edtItemUnit",
// "chbxGradeTracked", "pnlAdditionalInventorySettings" …); find them with
// component<T>(name).
//
// Other screens open it with ShowItemMaster, positioned on an item code,
// or with a new item already started under a code a user typed elsewhere.

#include "common/recordscreen.h"

#include <memory>

namespace ui {
struct ButtonEditorItem;
}

namespace items {

struct NewItemCodeAnswer;

class TfrmItemMaster : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmItemMaster(QWidget *parent = nullptr);
    ~TfrmItemMaster() override;

    void locateItem(const QString &ItemCode) { locateCode(ItemCode); }
    void startNewItemWithCode(const QString &ItemCode) { startNewWithCode(ItemCode); }
    QString currentItemCode() const { return currentCode(); }
    bool pricingOpened() const { return m_pricingOpened; }
    bool costingOpened() const { return m_costingOpened; }

    db::SqlDataSet *qryItemImages_ = nullptr;

protected:
    void formShow() override;
    void recordShown() override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    common::RecordScreenSpec itemSpec();
    void buildExtras();
    void buildPopupPanels();
    void bindEvents();
    void entryBeforePost(db::DataSet &entry);
    void entryAfterPost(db::DataSet &entry);
    void afterContainerTrackingTurnedOn(const QString &ItemCode);
    void updateImage();
    void showImageOfRow();
    void updateMobilityImage();
    void revisionButtonClick(ui::TButtonEdit &edit, int button);
    bool revisionRefused(ui::TButtonEdit &edit, QString &value, QString &error);
    void chooseRtfFile();
    void openWebLink();
    template <class T = QWidget> T *w(const QString &name) const { return component<T>(name); }

    bool m_containerTrackingOn = false;
    bool m_pricingOpened = false;
    bool m_costingOpened = false;
    QString m_deletedCode;
    std::unique_ptr<NewItemCodeAnswer> m_lastAnswer;
    std::unique_ptr<ui::ButtonEditorItem> m_revisionEditor;
};

// Opens the item master (or brings it forward): positioned on ItemCode
// when given, or, with Create and a code, starting a new item under it.
void ShowItemMaster(const QString &ItemCode = QString(), bool Create = false);

} // namespace items
