#pragma once
// "Location Re-Stock Item Selection": the stock records of a re-stock
// line's item at its source place, over which the user spreads the
// quantity to move (batches, serials and the other tracking values). The
// picks are made once per line and kept between openings.

#include <QDialog>
#include <QVariant>

class QGroupBox;
class QPushButton;

namespace db {
class SqlDataSet;
}

namespace ui {
class TGrid;
class TGridDBTableView;
}

namespace inventory {

class TfrmReStockSelection : public QDialog {
    Q_OBJECT
public:
    TfrmReStockSelection(const QString &ItemCode, const QString &Unit, const QString &Warehouse,
                         const QVariant &LineId, const QString &Location, QWidget *parent = nullptr);
    ~TfrmReStockSelection() override;

    db::SqlDataSet *qryPicks_ = nullptr;
    QGroupBox *gbPicks = nullptr;
    ui::TGrid *cxGridPicks = nullptr;
    ui::TGridDBTableView *DBViewPicks = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnClose = nullptr;

protected:
    void reject() override;

private:
    void updateButtons();
    QString m_item;
};

// Shows the dialog for the re-stock line (its item, unit, source place and
// key) and answers the sum of its picks' quantities when it closes.
double ShowReStockSelection(const QString &ItemCode, const QString &Unit, const QString &Warehouse,
                            const QVariant &LineId, const QString &Location);

} // namespace inventory
