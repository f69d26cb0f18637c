#include "crm/centre/activityemail.h"

#include "common/htmlmailview.h"
#include "core/maindm.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "crm/centre/activitycontext.h"
#include "platform/db/query.h"

#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QVBoxLayout>

namespace crm {

struct TActivityEmail::Private {
    TCurrentEmail current;
    QTextBrowser *header = nullptr;
    common::THtmlMailView *html = nullptr;
    QPlainTextEdit *plain = nullptr;
    QToolBar *attachments = nullptr;
};

TActivityEmail::TActivityEmail(QWidget *parent)
    : QWidget(parent), d(new Private)
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    d->header = new QTextBrowser(this);
    d->header->setObjectName(QStringLiteral("EmailView"));
    d->header->setOpenLinks(false);
    d->html = new common::THtmlMailView(this);
    d->html->hide();
    d->plain = new QPlainTextEdit(this);
    d->plain->hide();
    d->attachments = new QToolBar(this);
    d->attachments->hide();
    l->addWidget(d->header);
}

TActivityEmail::~TActivityEmail() { delete d; }

void TActivityEmail::ShowEmail(const QString &EmailId)
{
    clear();
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select EMAILSUBJECT, EMAILFROMADDRESS, EMAILBODY, EMAILHTMLBODY from EMAILLOG "
                               "where EMAILID = :EMAILID"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("EMAILID"), EmailId);
    q.execute();
    if (!q.next())
        return;
    d->current.EmailId = EmailId;
    d->current.Subject = q.value(0).toString();
    d->current.From = q.value(1).toString();
    d->current.PlainBody = q.value(2).toString();
    d->current.HtmlBody = q.value(3).toString();
    const QString body = d->current.PlainBody.isEmpty()
                             ? QTextDocumentFragment::fromHtml(d->current.HtmlBody).toPlainText()
                             : d->current.PlainBody;
    d->header->setPlainText(d->current.Subject + QStringLiteral("\nFrom: ") + d->current.From + QLatin1Char('\n')
                            + body);
}

void TActivityEmail::clear()
{
    d->current = TCurrentEmail();
    d->header->clear();
}

const TCurrentEmail &TActivityEmail::currentEmail() const { return d->current; }
QString TActivityEmail::viewHtml() const { return d->current.HtmlBody; }
bool TActivityEmail::isAssigned() const
{
    return !d->current.Type.trimmed().isEmpty() && !d->current.Value.trimmed().isEmpty();
}
void TActivityEmail::setImagesShown(bool) { core::ShowInformationMessage(kCentreMailNotYet); }
bool TActivityEmail::imagesShown() const { return false; }
void TActivityEmail::setPlainTextShown(bool) { core::ShowInformationMessage(kCentreMailNotYet); }
void TActivityEmail::PrintEmail() { core::ShowInformationMessage(kCentreMailNotYet); }
void TActivityEmail::selectAll() {}
void TActivityEmail::copy() {}
common::THtmlMailView *TActivityEmail::htmlView() const { return d->html; }
QPlainTextEdit *TActivityEmail::plainView() const { return d->plain; }
QTextBrowser *TActivityEmail::header() const { return d->header; }
QToolBar *TActivityEmail::attachmentBar() const { return d->attachments; }

void DeleteActivityEmail(IActivityCentre &) { core::ShowInformationMessage(kCentreMailNotYet); }

} // namespace crm
