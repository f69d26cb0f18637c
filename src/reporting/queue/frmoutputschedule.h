#pragma once
// "Queue Schedule": the output schedules (OUTPUTSCHEDULE) that the queue
// workstation turns into output-queue requests. The Detail page shows what
// the chosen queue type needs; the mail passwords are typed masked and
// stored protected.

#include "common/recordscreen.h"

#include <QString>
#include <QStringList>

namespace db {
class DataSet;
}

namespace reporting {

// The caption of the name box for a queue type, and its lookup (0: free
// text); a blank caption: the type has no name box.
struct ScheduleNameBox {
    QString caption;
    int lookup = 0;
};
ScheduleNameBox ScheduleNameBoxFor(const QString &QueueType);
// The message refusing a blank name for the type; blank when a blank name
// may be saved.
QString ScheduleNameRequiredMessage(const QString &QueueType);

// What a new schedule takes from the queue settings (the first QUEUEMASTER
// row): on Add, and again by type group when the queue type is chosen for
// it. Nothing without a settings row.
void ApplyNewScheduleDefaults(db::DataSet &Entry);
void ApplyQueueTypeDefaults(db::DataSet &Entry, const QString &QueueType);

class TfrmOutputSchedule : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmOutputSchedule(QWidget *parent = nullptr);
    ~TfrmOutputSchedule() override;
    static common::RecordScreenSpec scheduleSpec();

    // "Add Attachment": a file of the program folder (or wherever the user
    // goes) appended as a line of the attachments.
    void btnAddAttachmentClick();
    void btnBrowseFileClick();

protected:
    bool validateEntry(db::DataSet &entry) override;
    void showEvent(QShowEvent *event) override;

private:
    void queueTypeChanged();
};

// Opens the screen, or brings the open one to the front.
void ShowOutputSchedule();
void RegisterOutputSchedule();

} // namespace reporting
