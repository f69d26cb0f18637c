#pragma once
// "Tarvane Announcements": the maker's news kept in the company database,
// listed newest first (the unread ones unless "All Announcements" is
// ticked), each shown with its HTML body, marked read by the users allowed
// to (ANNOUNCEMENTREADFLAG) and e-mailed through the user's mail client.
// Nothing here adds or deletes an announcement: they come with the
// database's updates.

#include "common/recordscreen.h"

#include <QTextBrowser>

class QPushButton;

namespace common {

// The body of an announcement: HTML that came from outside, shown without
// following any link itself and without loading anything it refers to (a
// remote picture would tell a server who reads it). A clicked link goes to
// the shell, under its rules.
class TAnnouncementViewer : public QTextBrowser {
    Q_OBJECT
public:
    explicit TAnnouncementViewer(QWidget *parent = nullptr);

    // Nothing: no picture, style sheet or page the body names is read.
    QVariant loadResource(int type, const QUrl &name) override;
};

class TfrmTarvaneAnnouncements : public TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmTarvaneAnnouncements(QWidget *parent = nullptr);
    ~TfrmTarvaneAnnouncements() override;

    TAnnouncementViewer *FrameViewer = nullptr;
    QPushButton *btnEmail = nullptr;

    // "Email": the announcement in a new message of the user's mail client.
    void btnEmailClick();

protected:
    void formShow() override;
    void recordShown() override;
    void updateActions() override;
    void closeEvent(QCloseEvent *event) override;

private:
    RecordScreenSpec announcementsSpec();
};

void ShowAnnouncements();
// Registers "ShowAnnouncements".
void RegisterAnnouncements();

} // namespace common
