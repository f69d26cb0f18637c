#pragma once
// "Matrix Dimensions": the named, ordered lists of values that item
// matrices lay their cells out on.

#include "common/recordscreen.h"

namespace items {

// The checks before a dimension is stored, in order (core::RecordRefused).
void CheckMatrixDimensionBeforePost(db::DataSet &Entry);

class TfrmMatrixDimensions : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmMatrixDimensions(QWidget *parent = nullptr);

    db::SqlDataSet *qryValues_ = nullptr;

protected:
    void newLineDefaults(int Index, db::DataSet &Row) override;
};

void ShowMatrixDimensions();

} // namespace items
