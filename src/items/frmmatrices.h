#pragma once
// "Matrices": item matrix styles, each naming two or three dimensions and
// holding one line per cell: the cell's value on each axis and the item or
// descriptor (with its unit) the cell orders.

#include "common/recordscreen.h"

namespace items {

// The checks before a matrix is stored, in order (core::RecordRefused).
void CheckMatrixBeforePost(db::DataSet &Entry);
// The unit a matrix line takes for its code: the item's or the
// descriptor's.
QString MatrixLineUnit(const QString &CodeType, const QString &LineCode);

class TfrmMatrices : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmMatrices(QWidget *parent = nullptr);

    db::SqlDataSet *qryDetailLines_ = nullptr;

protected:
    void fieldChanged(db::Field &field) override;
    void recordShown() override;
    void linesShown(int Index) override;
    void newLineDefaults(int Index, db::DataSet &Row) override;

private:
    void followMatrixType();
    void followLineCodeType();
    void dropItems(QObject *Source);
};

void ShowMatrices();

} // namespace items
