#include "crm/masters/masterrows.h"

#include "common/datasetops.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"

namespace crm {

void AppendRecordRow(db::DataSet &Entry, db::SqlDataSet &Rows, const std::function<bool()> &SaveEntry)
{
    if (Entry.isEditing() && !SaveEntry())
        return;
    core::RunHandler([&] {
        if (!Entry.isActive() || Entry.recNo() < 0 || Entry.isEditing())
            return;
        if (!Rows.isActive())
            Rows.open();
        if (Rows.isEditing()) {
            common::PostDataSetWithRetry(Rows);
            if (Rows.isEditing())
                return;
        }
        common::AppendDataSetRecord(Rows);
    });
}

} // namespace crm
