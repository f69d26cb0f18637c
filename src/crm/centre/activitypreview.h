#pragma once
// The preview pane of the "Operations Centre": beside the activity list,
// pages that show the selected activity (its record laid out from an
// inquiry, its printed report, a note, a linked document, a ticket's time
// line) and the selected company (contacts, assets, price rules, invoiced
// product history).

#include <QTabWidget>

class QAction;
class QToolBar;

namespace crm {

class IActivityCentre;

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

private:
    struct Private;
    Private *d;
};

} // namespace crm
