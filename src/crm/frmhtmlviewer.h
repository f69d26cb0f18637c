#pragma once
// "HTML Viewer": one HTML text shown read-only in a plain window, such as
// the HTML body of a mobile inquiry's result. One window at a time; a second
// call brings it forward and leaves its text as it was.

#include <QPointer>
#include <QWidget>

namespace common {
class TAnnouncementViewer;
}

namespace crm {

class TfrmHTMLViewer : public QWidget {
    Q_OBJECT
public:
    explicit TfrmHTMLViewer(QWidget *parent = nullptr);

    // The text comes from outside the program: nothing it names is loaded.
    common::TAnnouncementViewer *HTMLViewer = nullptr;
};

inline QPointer<TfrmHTMLViewer> frmHTMLViewer;

void ShowHTMLViewer(const QString &Text);
// Registers "ShowHTMLViewer" (the text as its one argument).
void RegisterHTMLViewer();

} // namespace crm
