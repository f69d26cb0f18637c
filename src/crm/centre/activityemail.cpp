/*
 * Shows one EMAILLOG row as a header, a bar of attachment buttons and a body page, HTML or plain
 * text, and prints it through a preview. ShowEmail empties the page, reads the row by its id and
 * fills the widgets; the accessors, the body switch and the printing then work from the copy kept
 * in Private and from the HTML held by the view. Printing borrows that same view for a while and
 * puts its content back. The two free functions at the end serve the centre's list: one deletes
 * the current row's e-mail, the other prints it, on a page already showing it or on a temporary
 * one.
 */
#include "crm/centre/activityemail.h"

#include "common/htmlmailview.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/workstation.h"
#include "crm/centre/activitycontext.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/grideditors.h"

#include <QAction>
#include <QColor>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace crm {

namespace {

// readEmail takes the columns by position, 0 for EMAILTYPE to 10 for EMAILTIMESTAMP, so a column
// added or moved here must be moved there too.
const QString kEmailSql = QStringLiteral(
    "select EMAILTYPE, EMAILVALUE, EMAILHTMLBODY, EMAILBODY, EMAILATTACHMENTS, EMAILSUBJECT, EMAILFROMADDRESS, "
    "EMAILTOADDRESSES, EMAILCCADDRESSES, EMAILBCCADDRESSES, EMAILTIMESTAMP from EMAILLOG where EMAILID = :EMAILID");
const QString kDeleteEmailSql = QStringLiteral("delete from EMAILLOG where EMAILID = :EMAILID");

const QString kOpenAttachmentQuestion = QStringLiteral("Would you like to open this file attachment?");

// The grey-blue of the header's labels, as on the other preview headers.
const QColor kLabelColour(155, 154, 179);

// The header shows at most this many lines before it scrolls, so that the
// body keeps the room.
constexpr int kHeaderLines = 7;

// An EMAILLOG row as the page reads it; Found is false for an id of no row.
struct EmailRow {
    bool Found = false;
    TCurrentEmail Email;
    QDateTime Sent;
};

QString text(const QVariant &Value) { return Value.isNull() ? QString() : Value.toString(); }

// A blank id returns at once without a query, and an id of no row returns with Found still false.
// EmailId is kept exactly as passed in, since PrintActivityEmail finds an open page by comparing
// it.
EmailRow readEmail(const QString &EmailId)
{
    EmailRow row;
    if (EmailId.trimmed().isEmpty())
        return row;
    db::Query q(&core::companyDatabase(), kEmailSql, core::companyReadTransaction());
    q.setParam(QStringLiteral("EMAILID"), EmailId);
    q.execute();
    if (!q.next())
        return row;
    row.Found = true;
    TCurrentEmail &e = row.Email;
    e.EmailId = EmailId;
    e.Type = text(q.value(0));
    e.Value = text(q.value(1));
    e.HtmlBody = text(q.value(2));
    e.PlainBody = text(q.value(3));
    // The stored paths are one comma-separated text; blank pieces are dropped and the others
    // trimmed, so "a.png, ,b.pdf" gives the two entries "a.png" and "b.pdf".
    for (const QString &path : text(q.value(4)).split(QLatin1Char(','))) {
        if (!path.trimmed().isEmpty())
            e.Attachments << path.trimmed();
    }
    e.Subject = text(q.value(5));
    e.From = text(q.value(6));
    e.To = text(q.value(7));
    e.Cc = text(q.value(8));
    e.Bcc = text(q.value(9));
    row.Sent = q.value(10).toDateTime();
    return row;
}

// A row without a timestamp gives an invalid date and so an empty text; its "Sent:" label still
// appears.
QString sentText(const QDateTime &Sent)
{
    return Sent.isValid() ? Sent.toString(ui::dateDisplayFormat() + QLatin1Char(' ') + ui::timeDisplayFormat())
                          : QString();
}

// The labelled lines below the subject and sender, in the header's order.
QList<std::pair<QString, QString>> labelledLines(const TCurrentEmail &Email, const QDateTime &Sent)
{
    return {{QStringLiteral("Sent:"), sentText(Sent)},
            {QStringLiteral("To:"), Email.To},
            {QStringLiteral("Cc:"), Email.Cc},
            {QStringLiteral("Bcc:"), Email.Bcc}};
}

// Every value is escaped, because the mail's own text must not act as markup in the header. The
// arguments go into one arg call, which fills all places in a single pass: a subject containing
// "%2" is printed as it is and not replaced by the sender.
QString headerHtml(const TCurrentEmail &Email, const QDateTime &Sent)
{
    QString html = QStringLiteral("<b>%1</b><br>%2").arg(Email.Subject.toHtmlEscaped(), Email.From.toHtmlEscaped());
    for (const auto &[label, value] : labelledLines(Email, Sent))
        html += QStringLiteral("<br><font color=\"%1\">%2</font> %3")
                    .arg(kLabelColour.name(), label.toHtmlEscaped(), value.toHtmlEscaped());
    return html;
}

// The paragraphs a printed e-mail starts with.
QString printHeaderHtml(const TCurrentEmail &Email, const QDateTime &Sent)
{
    QString html = QStringLiteral("<p style=\"font-size: 24px;\"><b>%1</b></p><p style=\"font-size: 24px;\">%2</p>")
                       .arg(Email.Subject.toHtmlEscaped(), Email.From.toHtmlEscaped());
    for (const auto &[label, value] : labelledLines(Email, Sent))
        html += QStringLiteral("<p style=\"font-size: 18px;\">%1 %2</p>").arg(label.toHtmlEscaped(), value.toHtmlEscaped());
    return html;
}

// The file name at the end of a stored path, whichever separator it used.
QString fileNameOf(const QString &Path)
{
    // The later of the two separators wins: in "C:\mail/a.png" they stand at 2 and 7, so the name
    // starts at 8, "a.png". With neither present both searches give -1 and the whole text is
    // returned.
    const qsizetype cut = std::max(Path.lastIndexOf(QLatin1Char('/')), Path.lastIndexOf(QLatin1Char('\\')));
    return Path.mid(cut + 1);
}

QString EmailBodyForDisplay(const QString &HtmlBody)
{
    // Mail programs wrap the lines of an HTML body where a space stood, so
    // each line break gives that space back rather than joining two words.
    QString body = HtmlBody;
    // The pair goes first, so that "a\r\nb" becomes "a b" with one space; replacing the single
    // characters first would leave two.
    body.replace(QLatin1String("\r\n"), QLatin1String(" "));
    body.replace(QLatin1Char('\r'), QLatin1Char(' '));
    body.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return body;
}

// Leaves out the files the body already names. With "pics/logo.png" and "pics/terms.pdf" stored
// and only the first named in the body, the bar offers just the second; an empty body offers both.
// The match is on the full path and is case-sensitive.
QStringList AttachmentsNotInBody(const QStringList &Attachments, const QString &HtmlBody)
{
    QStringList offered;
    for (const QString &path : Attachments) {
        // A picture the body shows names its stored file there.
        if (!path.trimmed().isEmpty() && !HtmlBody.contains(path))
            offered << path;
    }
    return offered;
}

} // namespace

// The widgets belong to the page through their Qt parents; the pointers here only refer to them,
// so deleting this struct does not delete them.
struct TActivityEmail::Private {
    TActivityEmail *self = nullptr;
    // The e-mail shown, with an empty EmailId when there is none. After ShowEmail its HtmlBody is
    // the display form, with line breaks turned into spaces, not the stored text.
    TCurrentEmail current;
    QDateTime sent;
    QTextBrowser *header = nullptr;
    QStackedWidget *body = nullptr;
    common::THtmlMailView *html = nullptr;
    QPlainTextEdit *plain = nullptr;
    QToolBar *attachments = nullptr;
    QAction *acSelectAll = nullptr;
    QAction *acCopy = nullptr;
    // The user's choice of the plain page. clear() leaves it alone, so it carries over to the next
    // e-mail.
    bool plainTextShown = false;

    void build();
    void showBody();
    void clearAttachmentBar();
    void fillAttachmentBar();
    void openAttachment(const QString &Path);
    QString printableHtml() const;
};

// Runs once from the constructor, after self is set, because the widgets take self as parent and
// the connections use it as context.
void TActivityEmail::Private::build()
{
    auto *l = new QVBoxLayout(self);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);

    header = new QTextBrowser(self);
    header->setObjectName(QStringLiteral("EmailHeader"));
    header->setOpenLinks(false);
    header->setReadOnly(true);
    // Long address lists wrap; the header never scrolls sideways.
    header->setLineWrapMode(QTextEdit::WidgetWidth);
    header->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for kHeaderLines lines plus the frame and document margin above and below: with a line
    // spacing of 15, a frame of 1 and a margin of 4 that is 15 * 7 + 2 * 5 = 115 pixels. Subject,
    // sender and the four labelled lines take six, which leaves one for a wrapped line.
    header->setMaximumHeight(header->fontMetrics().lineSpacing() * kHeaderLines
                             + 2 * (header->frameWidth() + int(header->document()->documentMargin())));
    header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    l->addWidget(header);

    attachments = new QToolBar(self);
    attachments->setObjectName(QStringLiteral("tbAttachments"));
    attachments->setToolButtonStyle(Qt::ToolButtonTextOnly);
    attachments->hide();
    l->addWidget(attachments);

    body = new QStackedWidget(self);
    body->setObjectName(QStringLiteral("EmailBody"));
    html = new common::THtmlMailView(body);
    html->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    plain = new QPlainTextEdit(body);
    plain->setObjectName(QStringLiteral("EmailPlainView"));
    plain->setReadOnly(true);
    body->addWidget(html);
    body->addWidget(plain);
    body->setCurrentWidget(plain);
    l->addWidget(body, 1);

    acSelectAll = new QAction(QStringLiteral("Select All"), html);
    acSelectAll->setObjectName(QStringLiteral("mnuSelectAll"));
    acCopy = new QAction(QStringLiteral("Copy"), html);
    acCopy->setObjectName(QStringLiteral("mnuCopy"));
    acCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    // Ctrl+C triggers this action only while the HTML view itself has the focus, so it does not
    // take the key from the plain page or the header.
    acCopy->setShortcutContext(Qt::WidgetShortcut);
    acCopy->setEnabled(false);
    html->addAction(acSelectAll);
    html->addAction(acCopy);
    html->setContextMenuPolicy(Qt::ActionsContextMenu);
    QObject::connect(acSelectAll, &QAction::triggered, self, [this] { self->selectAll(); });
    QObject::connect(acCopy, &QAction::triggered, self, [this] { self->copy(); });
    // A selection made with the mouse may be copied as well.
    QObject::connect(html, &QTextEdit::copyAvailable, acCopy, [this](bool Yes) {
        // Only the switch to "available" is followed; once enabled, Copy stays so until clear()
        // disables it.
        if (Yes)
            acCopy->setEnabled(true);
    });
}

// Decides by what the HTML view holds, not by the current e-mail, so it must run after the view
// has been filled or emptied. Without HTML the plain page comes up whatever the user chose.
void TActivityEmail::Private::showBody()
{
    const bool hasHtml = !html->mailHtml().trimmed().isEmpty();
    body->setCurrentWidget(hasHtml && !plainTextShown ? static_cast<QWidget *>(html) : plain);
}

// The bar's buttons belong to the e-mail shown: they go with it.
void TActivityEmail::Private::clearAttachmentBar()
{
    // Clearing a tool bar removes its actions without deleting them, so they are listed first and
    // deleted here; otherwise they would pile up with each e-mail. The deletion is deferred
    // because a button's own handler may still be running, waiting in its question.
    const QList<QAction *> old = attachments->actions();
    attachments->clear();
    for (QAction *a : old)
        a->deleteLater();
    attachments->hide();
}

void TActivityEmail::Private::fillAttachmentBar()
{
    clearAttachmentBar();
    for (const QString &path : AttachmentsNotInBody(current.Attachments, current.HtmlBody)) {
        // An ampersand in a file name is shown, not taken as a mnemonic.
        QAction *a = attachments->addAction(fileNameOf(path).replace(QLatin1Char('&'), QLatin1String("&&")));
        a->setToolTip(path);
        a->setData(path);
        // The path is captured by value, so the handler does not depend on the e-mail that is
        // current when the question is answered.
        QObject::connect(a, &QAction::triggered, self, [this, path] {
            core::RunHandler([this, path] { openAttachment(path); });
        });
    }
    attachments->setVisible(!attachments->actions().isEmpty());
}

void TActivityEmail::Private::openAttachment(const QString &Path)
{
    if (core::ShowMessageDialog(kOpenAttachmentQuestion, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        return;
    core::OpenFileWithShell(Path);
}

// Takes the HTML from the view even while the plain page is in front. The conversion of plain text
// escapes it and keeps its line breaks.
QString TActivityEmail::Private::printableHtml() const
{
    const QString shown = html->mailHtml();
    if (!shown.trimmed().isEmpty())
        return shown;
    // A plain e-mail prints its text, not an empty page under the header.
    return Qt::convertFromPlainText(current.PlainBody);
}

TActivityEmail::TActivityEmail(QWidget *parent)
    : QWidget(parent), d(new Private)
{
    d->self = this;
    d->build();
}

TActivityEmail::~TActivityEmail() { delete d; }

// Clearing first means that an unknown id leaves an empty page, not the previous e-mail. The body
// is converted before the attachment bar is filled, because the bar compares the paths with the
// converted text, and the page is chosen only once both views have their content.
void TActivityEmail::ShowEmail(const QString &EmailId)
{
    clear();
    const EmailRow row = readEmail(EmailId);
    if (!row.Found)
        return;
    d->current = row.Email;
    d->sent = row.Sent;
    d->header->setHtml(headerHtml(d->current, d->sent));
    // The body is shown as it came, accents and all.
    d->current.HtmlBody = EmailBodyForDisplay(d->current.HtmlBody);
    d->html->setAttachments(d->current.Attachments);
    if (!d->current.HtmlBody.trimmed().isEmpty())
        d->html->setMailHtml(d->current.HtmlBody);
    d->plain->setPlainText(d->current.PlainBody);
    d->showBody();
    d->fillAttachmentBar();
}

// Also empties the HTML view, which makes showBody fall back to the plain page. The pictures
// setting and the plain text choice are kept.
void TActivityEmail::clear()
{
    d->current = TCurrentEmail();
    d->sent = QDateTime();
    d->header->clear();
    d->html->setAttachments({});
    d->html->setMailHtml(QString());
    d->plain->clear();
    d->acCopy->setEnabled(false);
    d->clearAttachmentBar();
    d->showBody();
}

// The reference is to the page's own copy: the next ShowEmail or clear() changes what it refers
// to, so copy whatever must outlast that.
const TCurrentEmail &TActivityEmail::currentEmail() const { return d->current; }

QString TActivityEmail::viewHtml() const { return d->html->mailHtml(); }

// Both halves are needed: a type with a blank value, or a value with a blank type, counts as not
// assigned.
bool TActivityEmail::isAssigned() const
{
    return !d->current.Type.trimmed().isEmpty() && !d->current.Value.trimmed().isEmpty();
}

void TActivityEmail::setImagesShown(bool On) { d->html->setImagesEnabled(On); }

bool TActivityEmail::imagesShown() const { return d->html->imagesEnabled(); }

void TActivityEmail::setPlainTextShown(bool Down)
{
    d->plainTextShown = Down;
    d->showBody();
}

bool TActivityEmail::plainTextShown() const { return d->plainTextShown; }

// Puts the print header and the body into the HTML view, prints that view's document through the
// preview and restores the view on leaving. The current e-mail and its date are not changed, even
// when the row read again differs.
void TActivityEmail::PrintEmail()
{
    const QString kept = d->html->mailHtml();
    // The row as it is now: the header prints what is stored.
    EmailRow row = readEmail(d->current.EmailId);
    // When the row can no longer be read, the header is made from the copy the page holds.
    if (!row.Found) {
        row.Email = d->current;
        row.Sent = d->sent;
    }
    // Set before the view is changed, so that every way out restores it. It is declared ahead of
    // the dialog and therefore runs after the dialog is gone, when nothing paints from the
    // document any more.
    const auto restore = qScopeGuard([this, kept] { d->html->setMailHtml(kept); });
    // The right-hand side is built before the view is changed, so printableHtml still reads the
    // e-mail's own body here.
    d->html->setMailHtml(printHeaderHtml(row.Email, row.Sent) + d->printableHtml());

    QPrinter printer(QPrinter::ScreenResolution);
    QPrintPreviewDialog dialog(&printer, window());
    dialog.setObjectName(QStringLiteral("EmailPrintPreview"));
    dialog.setWindowTitle(QStringLiteral("Print Preview"));
    // The preview asks for painting again whenever its layout changes and when the user prints,
    // and each time this live document is used; the view must keep the print text until exec
    // returns.
    QTextDocument *document = d->html->document();
    connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
            [document](QPrinter *Printer) { document->print(Printer); });
    if (auto *preview = dialog.findChild<QPrintPreviewWidget *>())
        preview->fitToWidth();
    dialog.exec();
}

// Works on the HTML view only, also when the plain page is in front.
void TActivityEmail::selectAll()
{
    d->html->selectAll();
    d->acCopy->setEnabled(true);
}

void TActivityEmail::copy() { d->html->copy(); }

common::THtmlMailView *TActivityEmail::htmlView() const { return d->html; }
QPlainTextEdit *TActivityEmail::plainView() const { return d->plain; }
QTextBrowser *TActivityEmail::header() const { return d->header; }
QToolBar *TActivityEmail::attachmentBar() const { return d->attachments; }
QAction *TActivityEmail::selectAllAction() const { return d->acSelectAll; }
QAction *TActivityEmail::copyAction() const { return d->acCopy; }

// A closed or empty list ends the command before any question is asked, and any answer but Yes
// leaves the row in place.
void DeleteActivityEmail(IActivityCentre &Centre)
{
    db::SqlDataSet *list = Centre.activityList();
    if (!list || !list->isActive() || list->isEmpty())
        return;
    if (core::ShowMessageDialog(kDeleteEmailQuestion, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo) != ui::mrYes)
        return;
    // Read before the refresh, which reopens the list and may change its current row.
    const QString id = text(Centre.currentValue(QStringLiteral("UNIQUEID"))).trimmed();
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database, [&database, &id](db::Transaction &t) {
        db::execSql(database, kDeleteEmailSql, {{QStringLiteral("EMAILID"), id}}, &t);
    });
    Centre.clearQuickSearch();
    Centre.refreshList();
}

// A closed or empty list gives a null UNIQUEID, hence an empty id, and nothing is printed.
void PrintActivityEmail(IActivityCentre &Centre)
{
    const QString id = text(Centre.currentValue(QStringLiteral("UNIQUEID"))).trimmed();
    if (id.isEmpty())
        return;
    // The centre's own page prints as the user sees it (its pictures
    // setting); without one a page made for the print reads the row.
    QWidget *form = Centre.centreForm();
    for (TActivityEmail *page : form ? form->findChildren<TActivityEmail *>() : QList<TActivityEmail *>()) {
        // Only a page showing this very e-mail is used; one showing another is left as it is.
        if (page->currentEmail().EmailId == id) {
            page->PrintEmail();
            return;
        }
    }
    // Lives on the stack with the form as parent: PrintEmail blocks until the preview is closed,
    // and the page then removes itself from the form. It is kept hidden so that it never appears
    // over the centre.
    TActivityEmail page(form);
    page.hide();
    page.ShowEmail(id);
    page.PrintEmail();
}

} // namespace crm
