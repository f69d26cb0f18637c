#pragma once
// "Batch Price Update": price batches (PRICINGBATCHUPDATE) that change the
// standard buy or sell price, or one sell price level's rule, of the items
// or descriptors of a selection. Saving a new batch generates its lines
// (one per code of the selection, with the proposed new price); the user
// ticks and adjusts them on the "Lines" page and posts the batch, which
// writes every ticked price and marks the batch "Updated" in one unit of
// work: a failed posting writes nothing and leaves the batch "Planned".
//
// The selection and the kind of update are fixed once the batch has lines;
// an "Updated" batch can be neither changed, posted again nor deleted.

#include "common/recordscreen.h"
#include "platform/db/decimal.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace common {
class TDBRadioGroup;
}

namespace items {

class TfrmBatchPriceUpdate : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmBatchPriceUpdate(QWidget *parent = nullptr);

    void updateActions() override;
    // The enabling of the batch's controls by its lines and status.
    void ApplyBatchPriceEnabling();

    // --- components
    db::SqlDataSet *qryDetailLines_ = nullptr;
    ui::TGridDBTableView *DBViewLines = nullptr;
    common::TDBRadioGroup *gbUpdateType = nullptr;
    QRadioButton *rbBuy = nullptr;
    QRadioButton *rbSell = nullptr;
    QRadioButton *rbSpecific = nullptr;
    QPushButton *btnPost = nullptr;
    QPushButton *btnCheckAll = nullptr;
    QPushButton *btnClearAll = nullptr;
    QWidget *gbDisplay = nullptr;
    QLabel *lblDisplay = nullptr;

protected:
    bool validateEntry(db::DataSet &entry) override;
    void linesShown(int Index) override;
    void recordShown() override;
    void formShow() override;

private:
    static common::RecordScreenSpec batchSpec();
    void buildSettings();
    void buildLinesButtons();
    void bindLines();
    QString updateType() const;
    bool isDescriptorBatch() const;
    // The batch's master table and its code column.
    std::pair<QString, QString> masterTable() const;
    // The chosen setting's controls edit the batch's shared columns.
    void bindChosenSetting();
    void updateTypeChosen(const QString &UpdateType);
    void masterChosen();
    void generateLinesIfNone();
    void selectAll(bool Selected);
    void postBatch();
    bool batchHasLines() const;
    void applyLineColumns();
    db::Money lineStep() const;

    struct Setting {
        QString updateType;
        QString defaultMethod;
        QRadioButton *button = nullptr;
        QList<QWidget *> controls;
    };
    QList<Setting> m_settings;
    bool m_selectingAll = false;
    bool m_generating = false;
};

void ShowBatchPriceUpdate();

} // namespace items
