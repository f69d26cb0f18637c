#pragma once
// The Email page of the Operations Centre's preview: a logged e-mail's
// header, its body (HTML or plain), the files that came with it, and the
// page's commands (pictures on or off, plain text, select and copy, print).
// The page keeps the fields of the e-mail it shows, which the reply and
// forward commands build on.

#include <QString>
#include <QStringList>
#include <QWidget>

class QAction;
class QPlainTextEdit;
class QTextBrowser;
class QToolBar;

namespace common {
class THtmlMailView;
}

namespace crm {

class IActivityCentre;

// The e-mail the page shows now.
struct TCurrentEmail {
    QString EmailId;
    // The body as the HTML view was given it, and the plain body.
    QString HtmlBody;
    QString PlainBody;
    QString From;
    // Address lists separated by ";".
    QString To;
    QString Cc;
    QString Bcc;
    QString Subject;
    // The stored attachment files (EMAILATTACHMENTS split at its commas).
    QStringList Attachments;
    // What the e-mail is assigned to (EMAILTYPE, EMAILVALUE).
    QString Type;
    QString Value;
};

class TActivityEmail : public QWidget {
    Q_OBJECT
public:
    explicit TActivityEmail(QWidget *parent = nullptr);
    ~TActivityEmail() override;

    // Reads the EMAILLOG row of that id and shows it; an id of no row shows
    // an empty header and an empty plain view.
    void ShowEmail(const QString &EmailId);
    void clear();
    const TCurrentEmail &currentEmail() const;
    // The HTML text loaded in the view at this moment.
    QString viewHtml() const;
    // Both EMAILTYPE and EMAILVALUE are not blank.
    bool isAssigned() const;

    // "Show Images": pictures are off when the page is made.
    void setImagesShown(bool On);
    bool imagesShown() const;
    // "View as Plain Text" down shows the plain body, up the HTML view.
    void setPlainTextShown(bool Down);
    bool plainTextShown() const;
    // "Print": the header before the body in a print preview fitted to the
    // width; the view as it was afterwards.
    void PrintEmail();
    void selectAll();
    void copy();

    common::THtmlMailView *htmlView() const;
    QPlainTextEdit *plainView() const;
    QTextBrowser *header() const;
    QToolBar *attachmentBar() const;
    // The HTML view's pop-up menu: "Select All", "Copy" (Ctrl+C).
    QAction *selectAllAction() const;
    QAction *copyAction() const;

private:
    struct Private;
    Private *d;
};

// "Delete Email" of the list pop-up: asks, deletes the current row's
// EMAILLOG row, clears the quick search and opens the list again.
void DeleteActivityEmail(IActivityCentre &Centre);

// "Print" of the current row when it is an e-mail: the centre's Email page
// prints it when it shows that e-mail, else a page made for the print.
void PrintActivityEmail(IActivityCentre &Centre);

inline const QString kDeleteEmailQuestion = QStringLiteral("Are you sure you wish to delete this Record?");

} // namespace crm
