#pragma once
// The small services the main data module lends to the screens and the main
// window: the usage log of screens, reports and scripts, the user's keyboard
// shortcuts and the application's key hook (shortcuts and F1 help), the
// go-to entries of the shared grid and tree pop-ups, the file-name button
// editor, the bring-to-front of the last screen and the delayed reopening
// of the order availability run.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <qwindowdefs.h>
#include <QVariant>
#include <functional>

class QMenu;
class QTimer;
class QWidget;

namespace ui {
class TButtonEdit;
}

namespace core {

// --- usage log

// One row of SCREENLOGGING (ScreenName, Category), written and committed in
// a transaction of its own so that it never commits a screen's pending
// work; nothing for a Name that marks a menu header ("acMM", "acSM"). A
// failing insert raises. Callers ask ACTIVATESCREENLOGGING first.
void LogScreenUsage(const QString &Name, const QString &ScreenName, const QString &Category);

// --- shortcuts

// Reloads the current user's shortcut list ("SHORTCUT=action or script")
// and shows the main window's "Your Shortcuts" entry exactly when he has a
// shortcut.
void LoadUserShortcuts();
// The value the user's shortcut list holds for the shortcut text; false
// when there is none.
bool FindUserShortcut(const QString &Shortcut, QString &Value);
// Runs the user's shortcut: a value without ";" is a stored script's name,
// otherwise "category;caption" of an action, executed through the normal
// path (a withheld right stops it). False when the user has no such
// shortcut.
bool RunUserShortcut(const QString &Shortcut);
// "Ctrl+" and the key's character (letters and digits in upper case) for a
// key pressed with Ctrl alone; blank for any other key or modifiers.
QString CtrlShortcutText(int Key, Qt::KeyboardModifiers Modifiers, const QString &Text = QString());

// --- help

// The help topic of a form: its caption with "_" for every blank, + ".htm"
// ("user_security_and_options.htm" on the user security screen); blank on
// the forms that have no help of their own (the main window, the log-in and
// the small dialogs).
QString HelpTopicOfForm(const QWidget *Form);
// Whether F1 opens a help topic for the form: not for the main window, the
// log-in and the small dialogs that have none (letter case ignored).
bool HasScreenHelpTopic(const QString &FormName);
// The page of a topic: the reference help's pages sit unpacked in a folder
// named after the help file, next to the local copy of that file.
QString HelpTopicPath(const QString &Topic);
// The application's shortcut hook: F1 (key code 112) opens the help topic
// of the active form. Handled is left as it is.
void AppOnShortCut(int Key, bool &Handled);

// Installed on the application by the main window: a key pressed with Ctrl
// alone runs the user's shortcut of that key (and is then used up); Ctrl+W
// also steps the open-screens switcher, and letting Ctrl go closes it on
// the chosen screen; F4 in an editable memo puts "(date time - user) " at
// the caret through the clipboard; F1 goes to AppOnShortCut and on to the
// focused control. It also notes the order in which windows are activated.
class TApplicationKeyHook : public QObject {
    Q_OBJECT
public:
    explicit TApplicationKeyHook(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// --- go-to entries of the shared grid and tree pop-ups

// The text value of the field in the row under a pop-up: the focused row of
// a grid's active view, of a table view or of the table view a grid site
// holds; blank for anything else.
QString GridRowValue(QObject *Component, const QString &FieldName);
// The code of a tree node: the text itself, or, when it holds "]" and two
// blanks, the part from three characters after that mark up to the first
// run of three blanks.
QString TreeNodeCode(const QString &NodeText);
// "Payment Made": the payments applied to the invoice, latest last.
void DisplayPaymentMade(const QString &InvoiceNumber);

// The shared grid pop-up (mnuGridOptions) and tree pop-up (TreeViewPopup)
// with their go-to entries. The component the pop-up was opened over is
// set before it shows; each entry acts only while its action is enabled or
// its screen is open.
class TGoToMenus : public QObject {
    Q_OBJECT
public:
    explicit TGoToMenus(QObject *parent = nullptr);
    ~TGoToMenus() override;

    QMenu *mnuGridOptions = nullptr;
    QMenu *TreeViewPopup = nullptr;
    // The grid, view or tree the pop-up is over.
    QPointer<QObject> PopupComponent;

    // The entry of a pop-up by its name (mnuGotoInvoice, mnuGotoBOM ...).
    QAction *entry(const QString &Name) const;

    // Each time the grid pop-up opens: what the user and the view allow
    // (printing and export, field customisation, clearing the sort order,
    // the go-to entries of the view's tag).
    void mnuGridOptionsPopup();
    void mnuPrintClick();
    void mnuAsPDFClick();
    // XLS, or XLSX for the entry tagged 5.
    void mnuAsXLSClick(QAction *Sender);
    void mnuAsHTMLClick();
    void mnuAsXMLClick();
    void mnuAsCSVClick();
    void mnuConfigureListFieldsClick();
    void ClearSorting1Click();
    // The tree pop-up: "Goto BOM" for a tree tagged 0, "Goto Asset" for 1.
    void TreeViewPopupPopup();
    void Print1Click();
    void ExpandAll1Click();
    void ColapseAll1Click();

private:
    void gridEntryClick(const QString &Name);
    void treeEntryClick(const QString &Name);
};
// The main data module's go-to pop-ups (made on first use).
TGoToMenus &goToMenus();

// --- the file-name button editor

// The ellipsis button of the edit repository's FileOpenDialog: the chosen
// file name goes into the editor's field, its grid cell or its text.
void FileOpenDialogPropertiesButtonClick(ui::TButtonEdit *Sender, int ButtonIndex);
// The general open-file dialog of the module: the chosen file, or blank.
using FileChooser = std::function<QString()>;
void setFileChooser(FileChooser Chooser);

// --- small services

// The top-level windows from the front: the active one, then the others in
// the order they were last activated (as the key hook saw it), then those
// never activated, the newest first.
QWidgetList ScreensFrontToBack();
// Brings the first visible, non-modal form from the front that is none of
// the main window, alert pop-ups, analysis views, "Confirm" or
// "Customization" dialogs and captionless forms.
void BringLastScreenToFront();
// Starts the order availability timer (500 ms, single shot): the run
// dialog opens again once the results screen has closed.
void LaunchOrderAvailability();
QTimer *OATimer();
void OATimerTimer();
// Whether the configured bill-of-material screen serves a sales line (false
// for a job line, and while that screen is not open).
bool ForSales();
// True for an unassigned, null or empty value, or an empty string.
bool IsVariantBlank(const QVariant &Value);
// The gap in pixels between edit controls laid out in a row.
int GetControlGap();

} // namespace core
