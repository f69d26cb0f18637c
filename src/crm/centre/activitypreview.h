#pragma once
// The preview pane of the "Operations Centre": beside the activity list,
// pages that show the selected activity (its record laid out from an
// inquiry, its printed report, a note, a linked document, a ticket's time
// line) and the selected company (contacts, assets, price rules, invoiced
// product history).

#include <QDate>
#include <QString>
#include <QTabWidget>

class QAction;
class QToolBar;

namespace ui {
class TTimeLine;
}

namespace crm {

class IActivityCentre;
class TActivityEmail;

class TActivityPreview : public QTabWidget {
    Q_OBJECT
public:
    // Pages, in order: "Inquiry", "Report", "Email", "Notes", "Documents",
    // "Contacts", "Assets", "Pricing", "History", "Time Line", "About".
    TActivityPreview(IActivityCentre &Centre, QWidget *parent = nullptr);
    ~TActivityPreview() override;

    // The list came to rest on a row, or was just opened.
    void ShowActivityPreview();
    // Before the list leaves its row: stop a report being prepared, close
    // the ticket's actions.
    void leavingRow();
    // After each opening of the list: the Contacts, Assets, Pricing and
    // History pages.
    void listOpened();
    // Hide every page (opening, ClearActivityList).
    void hideAllPages();
    // Close the inquiry datasets (ClearActivityList).
    void closeInquiry();
    // Forget the activity type the inquiry layout was built for.
    void forgetPreparedType();
    // Stop a report being prepared (closing the screen).
    void stopReport();
    // Read OPCENTRERULES' ABOUTFILENAME and PRODUCTHISTORYDAYSBACK: the
    // About drawing and the History page's title.
    void loadRules();

    // The preview toolbar's "Open" and "Print": the centre connects them
    // to the actions (TActivityActions::openActivity / printActivity).
    QAction *acOpen = nullptr;
    QAction *acPrint = nullptr;
    QToolBar *previewToolbar() const;

    // Fills the Inquiry page for the current row and shows the Report page
    // when its activity type names a report.
    void PrepareActivityInquiry();
    // The activity type the inquiry layout was last built for.
    QString preparedActivityType() const;
    // The page of that caption ("Inquiry" … "About"); null for none.
    QWidget *page(const QString &Caption) const;
    bool isPageShown(const QString &Caption) const;

    // The Email page.
    TActivityEmail *emailPage() const;
    // "Reply", "Reply All" and "Forward" show for an e-mail only while the
    // user's mail client can be reached (CheckOutlookAvailable).
    void setReplyCommandsUsable(bool Usable);

    // The rich-text link instruction of a document's file: every backslash
    // of the path written fourfold, as the field instruction escapes it.
    static QString DocumentLinkInstruction(const QString &Path);
    // A ticket's time line from Start to End: the range, and its divisions
    // by day under 60 days (one under 15 days, else two), by month with two
    // subdivisions from 60 days on.
    static void ScaleTimeLine(ui::TTimeLine &Line, const QDate &Start, const QDate &End);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    struct Private;
    Private *d;
};

} // namespace crm
