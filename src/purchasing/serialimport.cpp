/*
 * Fills the rows of an allocation dataset with the serials of a text file, one serial to each row
 * by position. Any open edit is posted, the rows are counted, the file is read against that count
 * and the row keys are collected, all before the first update. The updates then go to the table by
 * key in one unit of work, not through the dataset, which is why the dataset is refreshed at the
 * end.
 */
#include "purchasing/serialimport.h"

#include "common/datasetops.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/messagebox.h"

#include <QScopeGuard>

namespace purchasing {

bool ImportSerialNumbers(db::SqlDataSet &Allocations, const QString &FileName)
{
    // The post can leave the row in edit; the next test then ends the import before the file is
    // read.
    if (Allocations.isEditing())
        common::PostDataSetWithRetry(Allocations);
    if (Allocations.isEditing() || !Allocations.isActive())
        return false;
    // Every row counts, not only those fetched so far.
    Allocations.moveTo(std::numeric_limits<int>::max());
    const int rowCount = Allocations.recordCount();
    const SerialNumberFile file = ReadSerialNumberFile(FileName, rowCount);
    if (!file.Read)
        return false;
    if (!file.Refusal.isEmpty()) {
        core::ShowMessageDialog(file.message(), core::MsgKind::Information, ui::BtnOK);
        return false;
    }
    const QString keyField = Allocations.keyFields().value(0, QStringLiteral("SYSUNIQUEID"));
    // Position ties the two lists together: keys[i] receives Serials[i], so the update loop never
    // has to move the dataset.
    QVariantList keys;
    keys.reserve(rowCount);
    for (int i = 0; i < rowCount; ++i) {
        Allocations.moveTo(i);
        keys << Allocations.fieldByName(keyField).value();
    }
    Allocations.disableControls();
    core::ShowProgress(kImportingSerialNumbers, int(file.Serials.size()), false);
    // Declared before the unit of work and so destroyed after it: the refresh runs once the
    // updates are committed or abandoned, on every way out, exceptions included.
    const auto end = qScopeGuard([&Allocations] {
        core::HideProgress();
        // The rows as the database holds them: all imported, or (after a
        // failure) none.
        Allocations.refresh();
        Allocations.moveTo(0);
        Allocations.enableControls();
    });
    db::UnitOfWork unit(Allocations.updateTransaction());
    db::Query update(Allocations.database(),
                     QStringLiteral("update %1 set SERIALNO = :S where %2 = :K").arg(Allocations.updateTable(), keyField),
                     unit.transaction());
    update.prepare();
    const int total = int(file.Serials.size());
    // The bar moves by whole hundredths: painting it for every row would
    // cost more than the rows.
    const int step = qMax(1, total / 100);
    // With 250 serials the step is 2 and the bar moves at 2, 4 and so on; below 200 it moves on
    // each row. The last row always reports, so the bar ends full.
    for (int i = 0; i < total; ++i) {
        update.setParam(QStringLiteral("S"), file.Serials.at(i));
        update.setParam(QStringLiteral("K"), keys.at(i));
        update.execute();
        if ((i + 1) % step == 0 || i + 1 == total)
            core::UpdateProgress(i + 1);
    }
    unit.commit();
    return true;
}

bool ChooseAndImportSerialNumbers(QWidget *Parent, db::SqlDataSet &Allocations)
{
    const QString file = documents::ChooseSerialNumberFile(Parent);
    return !file.isEmpty() && ImportSerialNumbers(Allocations, file);
}

} // namespace purchasing
