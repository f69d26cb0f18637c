/*
 * Sets up a record screen over MATRIXDIMMASTER with a second level of ordered values in
 * MATRIXDIMVALUES. dimensionsSpec describes the list, the entry fields and the values page, and
 * the constructor hands that description to TRecordScreen before taking the values data set back
 * from it. The two levels are joined by MATRIXDIMCODE, not by the row's SYSUNIQUEID. Storing a
 * dimension passes through CheckMatrixDimensionBeforePost, and a new value gets its sort number in
 * newLineDefaults.
 */
#include "items/frmmatrixdimensions.h"

#include "common/existencetests.h"
#include "common/screenprep.h"
#include "core/messagedialog.h"
#include "items/itemservices.h"
#include "items/mastergrids.h"
#include "platform/db/dataset.h"

#include <QPointer>

namespace items {

namespace {

using namespace ui;

QPointer<TfrmMatrixDimensions> frmMatrixDimensions;

const QString kDimensionCode = QStringLiteral("MATRIXDIMCODE");

// Runs while the TRecordScreen base is still unbuilt, so self may only be stored here for the
// later callback and not used.
common::RecordScreenSpec dimensionsSpec(TfrmMatrixDimensions *self)
{
    common::RecordScreenSpec s;
    s.formName = QStringLiteral("frmMatrixDimensions");
    s.caption = QStringLiteral("Matrix Dimensions");
    s.list = common::MasterList(QStringLiteral("MATRIXDIMMASTER"),
                                QStringLiteral("select SYSUNIQUEID, MATRIXDIMCODE, MATRIXDIMDESCRIPTION from "
                                               "MATRIXDIMMASTER order by MATRIXDIMCODE"),
                                {{"MATRIXDIMCODE", "Matrix Code", 140}, {"MATRIXDIMDESCRIPTION", "Description", 320}});
    s.detail = FormSpec{QList<PageSpec>{{.name = "pnlDetail", .groups = {{.name = "grpDimension", .columns = 2, .fields = {
        {.name = "edtMatrixDimCode", .field = "MATRIXDIMCODE", .caption = "Matrix Code", .maxLength = 50,
         .boldLabel = true},
        editField("edtDescription", "MATRIXDIMDESCRIPTION", "Description", 255)}}}}}};
    s.codeField = kDimensionCode;
    s.storeName = QStringLiteral("MatrixDimensions");
    s.listAfterCancelledInsert = true;
    s.rules = {enabledWhileNew({"edtMatrixDimCode"})};
    s.defaults = [self](db::DataSet &, const QString &) {
        FocusNewKey(self, "edtMatrixDimCode");
    };
    // SYSUNIQUEID settles ties: two values that both carry sequence 3 keep a steady order between
    // them.
    s.linesPages = {{.page = "tsValues", .caption = "Values", .frame = "gbValues", .framePrefix = "Matrix Code: ",
                     .dataSet = "qryValues_", .table = "MATRIXDIMVALUES", .linkField = kDimensionCode,
                     .orderBy = "DIMENSIONSEQUENCE, SYSUNIQUEID",
                     .columns = {{"DIMENSIONVALUE", "Value", 220}, {"DIMENSIONSEQUENCE", "Sort Seq", 80}}}};
    return s;
}

} // namespace

void CheckMatrixDimensionBeforePost(db::DataSet &Entry)
{
    const QString code = Entry.fieldByName(kDimensionCode).asString();
    if (code.trimmed().isEmpty())
        throw core::RecordRefused(QStringLiteral("Please enter a Matrix Code"));
    if (Entry.fieldByName(QStringLiteral("MATRIXDIMDESCRIPTION")).asString().trimmed().isEmpty())
        throw core::RecordRefused(QStringLiteral("Please enter a Description"));
    // Asked only on insert, since an edited dimension would find its own stored row and be
    // refused.
    if (Entry.state() == db::DataSetState::Insert && common::RecordExists(QStringLiteral("MATRIXDIMMASTER"), kDimensionCode, code))
        throw core::RecordRefused(QStringLiteral("Sorry - Duplicate List Codes are not allowed"));
}

TfrmMatrixDimensions::TfrmMatrixDimensions(QWidget *parent) : TRecordScreen(dimensionsSpec(this), parent)
{
    resize(760, 560);
    qryValues_ = linesDataSet(0);
    qryMasterEntry_->beforePost = [](db::DataSet &d) { CheckMatrixDimensionBeforePost(d); };
}

// The number is worked out per dimension, so the code is read from the master entry the values
// belong to.
void TfrmMatrixDimensions::newLineDefaults(int, db::DataSet &Row)
{
    Row.fieldByName(QStringLiteral("DIMENSIONSEQUENCE"))
        .setValue(GetNextMatrixDimensionSequence(common::EntryText(qryMasterEntry_, kDimensionCode)));
}

void ShowMatrixDimensions()
{
    common::OpenScreen(frmMatrixDimensions);
}

} // namespace items
