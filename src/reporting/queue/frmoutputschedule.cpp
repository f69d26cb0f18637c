/*
 * Builds and runs the editing screen for OUTPUTSCHEDULE rows: a list, a detail form whose groups
 * and tabs follow the chosen queue type, and the mail defaults of a new row. scheduleSpec
 * describes list, fields and show rules as data, the base class gets that description first, and
 * the constructor then looks the finished widgets up by the same names to refine them. Passwords
 * pass through one pair of functions, clear towards the form and protected towards the table.
 * Choosing a queue type re-evaluates the rules and, on an inserted row only, copies the matching
 * QUEUEMASTER settings into the entry.
 */
#include "reporting/queue/frmoutputschedule.h"

#include "common/screenprep.h"
#include "core/actionhandlers.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "core/systemsettings.h"
#include "platform/crypto/cipher.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"
#include "reporting/queue/outputschedule.h"

#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace reporting {

namespace {

using namespace ui;

// The pointer turns null by itself when the screen is destroyed, so ShowOutputSchedule can hand it
// to OpenScreen at any time without keeping track of closed windows.
QPointer<TfrmOutputSchedule> frmOutputSchedule;

const QString kQueueType = QStringLiteral("OUTPUTTYPE");
const QString kScheduleType = QStringLiteral("SCHEDULETYPE");
const QString kListHint = QStringLiteral("Type each entry on new line");
// The link mode combo names no value list in scheduleSpec, so the constructor fills it from here.
// The chosen text itself goes into ACCLINKMODE.
const QStringList kLinkModes = {QStringLiteral("Export"), QStringLiteral("Import"), QStringLiteral("Import and Export")};

// The comparison is exact and case-sensitive, so "Email report" does not match "Email Report". The
// queue types are compared as literal texts throughout, so a renamed type must be changed in each
// of these places and in the queue's own dispatch.
bool isOneOf(const QString &Value, std::initializer_list<const char *> Words)
{
    for (const char *w : Words)
        if (Value == QLatin1String(w))
            return true;
    return false;
}

QString queueType(db::DataSet &d)
{
    return d.fieldByName(kQueueType).asString();
}

// Decides both the visibility of the mail group and that of the recipient, body, criteria, CC, BCC
// and attachment tabs. "Print Report" counts as well, which is how a printed report gets its
// Selection Criteria tab.
bool sendsMail(db::DataSet &d)
{
    return isOneOf(queueType(d), {"Email Report", "Print Report", "Email"});
}

bool receivesMail(db::DataSet &d)
{
    return isOneOf(queueType(d), {"Receive Email POP3", "Receive Email IMAP"});
}

// The passwords are held in the clear only while the screen edits them;
// the table keeps the protected form. A value an older release left in
// the clear reads as it is (and is stored protected when next typed).
QVariant protectedForm(const QVariant &Clear)
{
    const QString text = Clear.toString();
    // A text that is already protected goes through unchanged, otherwise saving it a second time
    // would encipher the enciphered form. A blank stays blank, so that having no password remains
    // recognisable in the table.
    if (text.isEmpty() || IsProtectedPassword(text))
        return Clear;
    return core::EncryptString(text, 0);
}

QVariant clearForm(const QVariant &Stored)
{
    const QString text = Stored.toString();
    if (text.isEmpty())
        return Stored;
    try {
        return core::DecryptString(text, 0);
    } catch (const core::CipherUnavailable &) {
        // A cipher that cannot be used says nothing about the stored value. Passing the error on
        // keeps a good password from appearing as blank in the form, where the next save could
        // overwrite it. This handler has to stand before the general one, which would otherwise be
        // able to take the exception.
        throw;
    } catch (const std::exception &) {
        // A value in the cipher's form that no longer deciphers is no
        // password anybody can use; any other was left in the clear.
        return crypto::isEnciphered(text) ? QVariant(QString()) : Stored;
    }
}

// The first row of the queue settings, or nothing.
QVariantMap queueSettings()
{
    // The row with the lowest SYSUNIQUEID counts as the settings; further rows are ignored. An
    // empty map means that there is no row, and the defaults functions test for exactly that
    // before they touch the mail fields.
    db::Database &database = core::companyDatabase();
    core::TdmModule *dm = core::dmModule();
    db::Query q(&database, QStringLiteral("select first 1 * from QUEUEMASTER order by SYSUNIQUEID"),
                dm ? dm->ReadTransaction : nullptr);
    q.execute();
    QVariantMap row;
    // The keys are the column names as the database returns them, and the map's lookups are
    // case-sensitive, so callers must spell the columns in upper case.
    if (q.next())
        for (int i = 0; i < q.columnCount(); ++i)
            row.insert(q.columns().at(i).name, q.value(i));
    return row;
}

int intOf(const QVariantMap &Row, const char *Column)
{
    // A column that the row lacks gives an invalid variant and so 0, which flagOf then reads as
    // off. A misspelt column name therefore passes silently as "not set".
    return Row.value(QLatin1String(Column)).toInt();
}

bool flagOf(const QVariantMap &Row, const char *Column)
{
    // Only the value 1 means on; 0, a missing value and any other number are off.
    return intOf(Row, Column) == 1;
}

void set(db::DataSet &Entry, const char *Field, const QVariant &Value)
{
    Entry.fieldByName(QLatin1String(Field)).setValue(Value);
}

// The settings' passwords are stored protected; the entry holds them in
// the clear until it writes them (protected again).
QString settingsPassword(const QVariantMap &Row, const char *Column)
{
    return clearForm(Row.value(QLatin1String(Column))).toString();
}

// Copies the sending half of the settings into the entry. The port comes in as an argument because
// the two callers choose it differently, and the password is written in the clear because the
// entry's column codec protects it on its way to the table.
void copySendingDefaults(db::DataSet &Entry, const QVariantMap &Q, int Port)
{
    set(Entry, "EMAILFROM", Q.value(QStringLiteral("DEFAULTFROM")));
    set(Entry, "EMAILHOST", Q.value(QStringLiteral("DEFAULTHOST")));
    set(Entry, "EMAILPORT", Port);
    set(Entry, "EMAILUSESSL", flagOf(Q, "DEFAULTUSESSL") ? 1 : 0);
    set(Entry, "EMAILUSER", Q.value(QStringLiteral("DEFAULTUSER")));
    set(Entry, "EMAILPASS", settingsPassword(Q, "DEFAULTPASS"));
}

void setTabShown(QObject *Page, bool On)
{
    // Climbs from the page to the nearest enclosing tab widget and hides the tab itself, header
    // included. It works on parents found at call time, so it still holds after the constructor
    // has moved the tab widget into a group box. A target that is no widget, or that sits in no
    // tab widget, is left alone.
    auto *page = qobject_cast<QWidget *>(Page);
    QTabWidget *tabs = nullptr;
    for (QWidget *p = page ? page->parentWidget() : nullptr; p && !tabs; p = p->parentWidget())
        tabs = qobject_cast<QTabWidget *>(p);
    if (!tabs)
        return;
    // The page may sit inside the widget the tab holds (a scroll area).
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i) == page || tabs->widget(i)->isAncestorOf(page))
            tabs->setTabVisible(i, On);
}

FieldSpec spinField(const char *Name, const char *Field, const char *Caption, const char *Label)
{
    return labelled(fieldOf(FieldKind::Spin, QLatin1String(Name), QLatin1String(Field), QLatin1String(Caption)),
                    QLatin1String(Label));
}

PageSpec listPage(const char *Name, const char *Caption, const char *Memo, const char *Field)
{
    // Builds a tab whose only content is one memo, so the show rule for these tabs names the memo
    // and lets setTabShown find the tab around it. All such pages share the tab widget
    // "pcOutputSettings".
    return {.name = QLatin1String(Name), .caption = QLatin1String(Caption), .tabs = QStringLiteral("pcOutputSettings"),
            .groups = {{.fields = {fieldOf(FieldKind::Memo, QLatin1String(Memo), QLatin1String(Field))}}}};
}

} // namespace

// Gives caption and lookup together, so that the box never offers one type's pick list under
// another type's caption. "Email Report" gives "Report Name" with lookup 1264, "Script" gives
// "Script Name" with 1162, "Run" gives "Description" with 0. A blank type, as with no current
// record, also ends at "Description".
ScheduleNameBox ScheduleNameBoxFor(const QString &QueueType)
{
    if (isOneOf(QueueType, {"Email Report", "Print Report"}))
        return {QStringLiteral("Report Name"), 1264};
    if (QueueType == QLatin1String("Script"))
        return {QStringLiteral("Script Name"), 1162};
    if (QueueType == QLatin1String("Datasheet"))
        return {};
    return {QStringLiteral("Description"), 0};
}

QString ScheduleNameRequiredMessage(const QString &QueueType)
{
    if (isOneOf(QueueType, {"Email Report", "Print Report"}))
        return QStringLiteral("Please enter a Report Name");
    if (QueueType == QLatin1String("Script"))
        return QStringLiteral("Please enter a Script Name");
    if (isOneOf(QueueType, {"Email", "Accounting Link", "Run"}))
        return QStringLiteral("Please enter a Descritpion");
    // Both receive types, "Datasheet" and unknown types end here and may be saved without a name
    // as far as this function goes. validateEntry deals with "Datasheet" before it asks for a
    // message, because that type gets a fixed name instead.
    return QString();
}

void ApplyNewScheduleDefaults(db::DataSet &Entry)
{
    set(Entry, "ISACTIVE", 1);
    // ISACTIVE is set before this read, so a new schedule starts active even when there is no
    // settings row to take mail values from.
    const QVariantMap q = queueSettings();
    if (q.isEmpty())
        return;
    // No queue type is known yet at this point, so the port is chosen without regard to SSL, with
    // 25 given for both cases. ApplyQueueTypeDefaults sets the port again, this time by the SSL
    // flag, once a type is picked.
    copySendingDefaults(Entry, q, DefaultPortOr(intOf(q, "DEFAULTPORT"), false, 25, 25));
}

void ApplyQueueTypeDefaults(db::DataSet &Entry, const QString &QueueType)
{
    // A datasheet schedule neither sends nor receives mail, so the values already in the entry
    // stay as they are. Every other type outside the two receive types falls through to the
    // sending defaults at the end.
    if (QueueType == QLatin1String("Datasheet"))
        return;
    const QVariantMap q = queueSettings();
    if (q.isEmpty())
        return;
    if (QueueType == QLatin1String("Receive Email POP3") || QueueType == QLatin1String("Receive Email IMAP")) {
        const bool imap = QueueType == QLatin1String("Receive Email IMAP");
        // The settings keep one set of columns for POP3 and a parallel one for IMAP. The helper
        // picks the name from a pair, so that one run of assignments serves both: for IMAP the
        // host is read from DEFAULTRECIMAPHOST, for POP3 from DEFAULTRECHOST.
        const auto column = [imap](const char *pop3, const char *imapColumn) { return imap ? imapColumn : pop3; };
        // Read once because the flag decides two things that must agree, the port and
        // EMAILRECUSESSL. The candidate ports are the standard ones: 993 with SSL and 143 without
        // for IMAP, 995 and 110 for POP3.
        const bool ssl = flagOf(q, column("DEFAULTRECUSESSL", "DEFAULTRECIMAPUSESSL"));
        set(Entry, "EMAILFROM", QString());
        set(Entry, "EMAILRECHOST", q.value(QLatin1String(column("DEFAULTRECHOST", "DEFAULTRECIMAPHOST"))));
        set(Entry, "EMAILRECPORT", DefaultPortOr(intOf(q, column("DEFAULTRECPORT", "DEFAULTRECIMAPPORT")), ssl,
                                                 imap ? 993 : 995, imap ? 143 : 110));
        set(Entry, "EMAILRECUSESSL", ssl ? 1 : 0);
        set(Entry, "EMAILRECUSETLS", flagOf(q, column("DEFAULTRECUSETLS", "DEFAULTRECIMAPUSETLS")) ? 1 : 0);
        set(Entry, "EMAILRECUSER", q.value(QLatin1String(column("DEFAULTRECUSER", "DEFAULTRECIMAPUSER"))));
        set(Entry, "EMAILRECPASS", settingsPassword(q, column("DEFAULTRECPASS", "DEFAULTRECIMAPPASS")));
        if (imap) {
            // Only IMAP has named mailboxes. A setting that is missing or holds nothing but spaces
            // becomes INBOX, the name that IMAP reserves for the incoming mail.
            const QString mailbox = q.value(QStringLiteral("DEFAULTIMAPMAILBOXNAME")).toString().trimmed();
            set(Entry, "IMAPMAILBOXNAME", mailbox.isEmpty() ? QStringLiteral("INBOX") : mailbox);
            set(Entry, "IMAPUSESASLAUTH", flagOf(q, "DEFAULTIMAPUSESASLAUTH") ? 1 : 0);
        }
        // Ends the receive branch here, so that the sending defaults below do not fill EMAILFROM
        // again, which was just blanked.
        return;
    }
    // For sending, the port goes with the SSL flag: 465 is the candidate when DEFAULTUSESSL is 1,
    // and 25 otherwise.
    copySendingDefaults(Entry, q, DefaultPortOr(intOf(q, "DEFAULTPORT"), flagOf(q, "DEFAULTUSESSL"), 465, 25));
    set(Entry, "EMAILUSETLS", flagOf(q, "DEFAULTUSETLS") ? 1 : 0);
}

// Pure description, static because it runs before the screen exists: the constructor passes the
// result to the base class. The component names given here are the contract with the constructor
// and with the show rules, which find their widgets by these texts. A name changed here alone
// makes the guarded lookups there skip their work without an error.
common::RecordScreenSpec TfrmOutputSchedule::scheduleSpec()
{
    common::RecordScreenSpec s{.formName = "frmOutputSchedule", .caption = "Queue Schedule"};
    ColumnDecl name{.field = QStringLiteral("OUTPUTNAME"), .caption = QStringLiteral("Queue Name"), .width = 220,
                    .footer = SummaryKind::Count};
    // The list only shows the active state; it is changed through the check box on the detail
    // page, which edits the same ISACTIVE field.
    ColumnDecl active{.field = QStringLiteral("ISACTIVE"), .caption = QStringLiteral("Active"), .width = 60,
                      .properties = {.kind = EditorKind::CheckBox}, .readOnly = true};
    s.list = common::MasterList(QStringLiteral("OUTPUTSCHEDULE"),
                                QStringLiteral("select SYSUNIQUEID, OUTPUTNAME, OUTPUTTYPE, SCHEDULETYPE, ISACTIVE "
                                               "from OUTPUTSCHEDULE order by SYSDATECREATED"),
                                {name,
                                 {.field = QStringLiteral("OUTPUTTYPE"), .caption = QStringLiteral("Queue Type"), .width = 140},
                                 {.field = QStringLiteral("SCHEDULETYPE"), .caption = QStringLiteral("Schedule Type"),
                                  .width = 110},
                                 active});
    QList<FieldSpec> days;
    const char *const dayFields[] = {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"};
    const char *const dayCaptions[] = {"M", "T", "W", "T", "F", "S", "S"};
    // Name and field come from the same entry, so index 3 gives the box "chbxTHURSDAY" on field
    // THURSDAY with the caption "T". The captions repeat (two T, two S), so only the names tell
    // the boxes apart, and both arrays must keep the same order.
    for (int i = 0; i < 7; ++i)
        days << checkField(QStringLiteral("chbx") + QLatin1String(dayFields[i]), QLatin1String(dayFields[i]),
                           QLatin1String(dayCaptions[i]));
    s.detail = FormSpec{QList<PageSpec>{
        {.name = QStringLiteral("pnlSchedule"),
         .groups = {{.name = QStringLiteral("grpScheduleSettings"), .caption = QStringLiteral("Schedule Settings"),
                     .fields = {comboField(QStringLiteral("cbxScheduleType"), kScheduleType,
                                           QStringLiteral("Schedule Type"), QStringLiteral("SCHEDULE_TYPE")),
                                checkField(QStringLiteral("chbxActive"), QStringLiteral("ISACTIVE"),
                                           QStringLiteral("Active"))}},
                    {.name = QStringLiteral("grpDays"), .caption = QStringLiteral("Days"), .columns = 7,
                     .fields = days},
                    {.name = QStringLiteral("grpTypeSettings"), .caption = QStringLiteral("Type Settings"),
                     .fields = {spinField("spnInterval", "INTERVAL", "Interval (min)", "lblInterval"),
                                spinField("spnFixedHour", "FIXEDHOUR", "Fixed hr (0-23)", "lblFixedHour"),
                                spinField("spnFixedMinute", "FIXEDMINUTE", "Fixed min (0-59)", "lblFixedMinute"),
                                labelled(fieldOf(FieldKind::Date, QStringLiteral("dteFixedDate"),
                                                 QStringLiteral("FIXEDDATE"), QStringLiteral("Fixed Date")),
                                         QStringLiteral("lblFixedDate"))}}}},
        {.name = QStringLiteral("tsGeneral"), .caption = QStringLiteral("General"), .tabs = QStringLiteral("pcOutputSettings"),
         .groups = {{.name = QStringLiteral("grpGeneral"),
                     .fields = {comboField(QStringLiteral("cbxQueueType"), kQueueType, QStringLiteral("Queue Type"),
                                           QStringLiteral("SCHEDULE_OUTPUTTYPE")),
                                wholeRow(labelled(lookupField(QStringLiteral("edtOutputName"),
                                                              QStringLiteral("OUTPUTNAME"),
                                                              QStringLiteral("Report Name"), 1264),
                                                  QStringLiteral("lblOutputName"))),
                                labelled(comboField(QStringLiteral("cbxLinkMode"), QStringLiteral("ACCLINKMODE"),
                                                    QStringLiteral("Link Mode"), QString()),
                                         QStringLiteral("lblLinkMode"))}},
                    {.name = QStringLiteral("grpFile"),
                     .fields = {editField(QStringLiteral("edtFileName"), QStringLiteral("FILENAME"),
                                          QStringLiteral("Filename")),
                                besidePrevious(buttonField(QStringLiteral("btnBrowseFile"), QStringLiteral("..."))),
                                onNewRow(editField(QStringLiteral("edtFileParams"), QStringLiteral("FILEPARAMS"),
                                                   QStringLiteral("Parameters")))}},
                    {.name = QStringLiteral("grpEmail"),
                     .fields = {wholeRow(editField(QStringLiteral("edtEmailSubject"), QStringLiteral("EMAILSUBJECT"),
                                                   QStringLiteral("Subject"))),
                                editField(QStringLiteral("edtEmailFrom"), QStringLiteral("EMAILFROM"),
                                          QStringLiteral("From Email")),
                                editField(QStringLiteral("edtEmailHost"), QStringLiteral("EMAILHOST"),
                                          QStringLiteral("Host")),
                                editField(QStringLiteral("edtEmailUser"), QStringLiteral("EMAILUSER"),
                                          QStringLiteral("User")),
                                editField(QStringLiteral("edtEmailPass"), QStringLiteral("EMAILPASS"),
                                          QStringLiteral("Password")),
                                checkField(QStringLiteral("chbxEmailUseSSL"), QStringLiteral("EMAILUSESSL"),
                                           QStringLiteral("Use SSL")),
                                fieldOf(FieldKind::Spin, QStringLiteral("spnEmailPort"), QStringLiteral("EMAILPORT"),
                                        QStringLiteral("Port"))}},
                    {.name = QStringLiteral("grpReceive"),
                     .fields = {wholeRow(editField(QStringLiteral("edtEmailRecFolder"),
                                                   QStringLiteral("EMAILRECFOLDER"), QStringLiteral("Sub Folder"))),
                                editField(QStringLiteral("edtEmailRecHost"), QStringLiteral("EMAILRECHOST"),
                                          QStringLiteral("Host")),
                                editField(QStringLiteral("edtEmailRecUser"), QStringLiteral("EMAILRECUSER"),
                                          QStringLiteral("User")),
                                editField(QStringLiteral("edtEmailRecPass"), QStringLiteral("EMAILRECPASS"),
                                          QStringLiteral("Password")),
                                checkField(QStringLiteral("chbxEmailRecUseSSL"), QStringLiteral("EMAILRECUSESSL"),
                                           QStringLiteral("Use SSL")),
                                fieldOf(FieldKind::Spin, QStringLiteral("spnEmailRecPort"),
                                        QStringLiteral("EMAILRECPORT"), QStringLiteral("Port")),
                                labelled(editField(QStringLiteral("edtMailboxName"), QStringLiteral("IMAPMAILBOXNAME"),
                                                   QStringLiteral("Mailbox Name")),
                                         QStringLiteral("lblMailboxName")),
                                checkField(QStringLiteral("chbxUseSaslAuth"), QStringLiteral("IMAPUSESASLAUTH"),
                                           QStringLiteral("Use SASL Authentication")),
                                wholeRow({.name = QStringLiteral("lblAttachmentPath"), .kind = FieldKind::Label,
                                          .caption = QStringLiteral("Attachment Path")})}}}},
        listPage("tsRecipients", "Recipients", "memRecipients", "EMAILRECIPIENTS"),
        listPage("tsBody", "Body", "memBody", "EMAILBODY"),
        listPage("tsSelectionCriteria", "Selection Criteria", "memSelectionCriteria", "SELECTIONCRITERIA"),
        listPage("tsCC", "CC", "memCC", "EMAILCC"),
        listPage("tsBCC", "BCC", "memBCC", "EMAILBCC"),
        {.name = QStringLiteral("tsAttachments"), .caption = QStringLiteral("Attachments"),
         .tabs = QStringLiteral("pcOutputSettings"),
         .groups = {{.columns = 1,
                     .fields = {buttonField(QStringLiteral("btnAddAttachment"), QStringLiteral("Add Attachment")),
                                fieldOf(FieldKind::Memo, QStringLiteral("memAttachments"),
                                        QStringLiteral("EMAILATTACHMENTS"))}}}},
    }};
    s.listAfterCancelledInsert = true;
    s.standardKeys = true;
    s.storeName = QStringLiteral("OutputSchedule");
    s.defaults = [](db::DataSet &e, const QString &) { ApplyNewScheduleDefaults(e); };

    // Captures nothing and is copied into the predicates below. They outlive this function inside
    // the returned spec, so a capture by reference would dangle.
    const auto scheduleType = [](db::DataSet &d) { return d.fieldByName(kScheduleType).asString(); };
    const auto show = [](const QStringList &targets, const QStringList &fields, std::function<bool(db::DataSet &)> p) {
        return EnablingRule{.targets = targets, .effect = RuleEffect::Show, .fields = fields, .predicate = std::move(p)};
    };
    const QStringList typeField{kQueueType, QStringLiteral("ACCLINKMODE")};
    // The conditions overlap on purpose of the schedule type's wording: "Fixed Date" starts with
    // "Fixed" and so shows hour and minute as well as the date, while it alone hides the day
    // boxes. "Interval" shows the minutes field and the days. A new type whose name starts with
    // "Fixed" gets hour and minute without a further rule.
    s.rules = {
        show({"spnFixedHour", "lblFixedHour", "spnFixedMinute", "lblFixedMinute"}, {kScheduleType},
             [scheduleType](db::DataSet &d) { return scheduleType(d).left(5) == QLatin1String("Fixed"); }),
        show({"spnInterval", "lblInterval"}, {kScheduleType},
             [scheduleType](db::DataSet &d) { return scheduleType(d) == QLatin1String("Interval"); }),
        show({"dteFixedDate", "lblFixedDate"}, {kScheduleType},
             [scheduleType](db::DataSet &d) { return scheduleType(d) == QLatin1String("Fixed Date"); }),
        show({"grpDays"}, {kScheduleType},
             [scheduleType](db::DataSet &d) { return scheduleType(d) != QLatin1String("Fixed Date"); }),
        show({"grpEmail"}, typeField, sendsMail),
        show({"grpReceive"}, typeField, receivesMail),
        show({"edtMailboxName", "lblMailboxName", "chbxUseSaslAuth"}, typeField,
             [](db::DataSet &d) { return queueType(d) == QLatin1String("Receive Email IMAP"); }),
        show({"cbxLinkMode", "lblLinkMode"}, typeField,
             [](db::DataSet &d) { return queueType(d) == QLatin1String("Accounting Link"); }),
        show({"grpFile"}, typeField, [](db::DataSet &d) { return queueType(d) == QLatin1String("Run"); }),
        show({"edtOutputName", "lblOutputName"}, typeField,
             [](db::DataSet &d) { return !ScheduleNameBoxFor(queueType(d)).caption.isEmpty(); }),
        // A page that is only its memo is the memo itself.
        EnablingRule{.targets = {"memRecipients", "memBody", "memSelectionCriteria", "memCC", "memBCC",
                                 "tsAttachments"},
                     .effect = RuleEffect::Apply,
                     .fields = typeField,
                     .predicate = sendsMail,
                     .apply = setTabShown},
    };
    return s;
}

TfrmOutputSchedule::TfrmOutputSchedule(QWidget *parent) : TRecordScreen(scheduleSpec(), parent)
{
    resize(900, 700);
    actionStrip()->addCloseButton();
    btnRelated->hide();
    btnReports->hide();
    // With the codec on the columns, code that works on the entry sees and sets clear text, and
    // neither the edits nor the defaults functions have to protect anything themselves. Both
    // password columns need it, because both edits below are bound to the entry.
    for (const char *column : {"EMAILPASS", "EMAILRECPASS"})
        qryMasterEntry_->setColumnCodec(QLatin1String(column), {.encode = protectedForm, .decode = clearForm});
    // Masked as asterisks: what is stored is never shown.
    for (const char *name : {"edtEmailPass", "edtEmailRecPass"})
        if (auto *edit = component<QLineEdit>(QLatin1String(name))) {
            edit->setEchoMode(QLineEdit::Password);
            // 42 is the character code of the asterisk.
            edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
        }
    if (auto *hour = component<QSpinBox>(QStringLiteral("spnFixedHour")))
        hour->setRange(0, 23);
    if (auto *minute = component<QSpinBox>(QStringLiteral("spnFixedMinute")))
        minute->setRange(0, 59);
    // A Qt spin box runs from 0 to 99 unless told otherwise, so longer intervals could not be
    // entered without this range. The lower bound of 1 keeps out an interval of zero minutes.
    if (auto *interval = component<QSpinBox>(QStringLiteral("spnInterval")))
        interval->setRange(1, 100000);
    // Also needed against the spin box's normal limit of 99: a default such as 465 or 993 would
    // otherwise be cut down to it. 65535 is the highest port number there is.
    for (const char *name : {"spnEmailPort", "spnEmailRecPort"})
        if (auto *port = component<QSpinBox>(QLatin1String(name)))
            port->setRange(0, 65535);
    if (auto *links = component<TDBComboBox>(QStringLiteral("cbxLinkMode")))
        links->setValues(kLinkModes);
    // The hint goes to the memos that hold one entry per line. memBody is left out because it
    // holds running text.
    for (const char *name : {"memRecipients", "memSelectionCriteria", "memCC", "memBCC", "memAttachments"})
        if (auto *memo = component<QWidget>(QLatin1String(name)))
            memo->setToolTip(kListHint);

    // The page control of the output settings sits in its own group.
    if (auto *tabs = component<QTabWidget>(QStringLiteral("pcOutputSettings"))) {
        QWidget *holder = tabs->parentWidget();
        auto *group = new QGroupBox(QStringLiteral("Output Settings"), holder);
        group->setObjectName(QStringLiteral("grpOutputSettings"));
        // replaceWidget hands the layout item of the old widget to the caller, who has to delete
        // it; the tab widget itself lives on. The exchange must come before the tabs are added to
        // the inner layout, since that moves them out of the holder's layout and there would be no
        // place left to put the group.
        if (holder && holder->layout())
            delete holder->layout()->replaceWidget(tabs, group);
        auto *inner = new QVBoxLayout(group);
        inner->addWidget(tabs);
    }

    // The name box: its caption and pick list by queue type.
    rules()->add(EnablingRule{.targets = {"edtOutputName"},
                              .effect = RuleEffect::Apply,
                              .fields = {kQueueType},
                              .predicate = [](db::DataSet &) { return true; },
                              .apply = [this](QObject *target, bool) {
                                  auto *edit = qobject_cast<TButtonEdit *>(target);
                                  db::DataSet *entry = rules()->dataSet();
                                  if (!edit || !entry)
                                      return;
                                  // Without an active data set and a current record there is no
                                  // type to read, so a blank one is used. The box then becomes
                                  // free text captioned "Description", and no field of a missing
                                  // record is touched.
                                  const ScheduleNameBox box = ScheduleNameBoxFor(
                                      entry->isActive() && entry->recNo() >= 0 ? queueType(*entry) : QString());
                                  // The tag carries the lookup number for the edit, and the button
                                  // is shown only when there is one: "Script" sets 1162 with a
                                  // button, "Email" sets 0 without. For "Datasheet" the blank
                                  // caption is replaced by "Report Name", which nobody sees
                                  // because another rule hides box and label.
                                  edit->setTag(box.lookup);
                                  edit->setButtonVisible(0, box.lookup != 0);
                                  if (auto *label = component<QLabel>(QStringLiteral("lblOutputName")))
                                      setCaption(label, box.caption.isEmpty() ? QStringLiteral("Report Name")
                                                                              : box.caption);
                              }});

    connect(qryMasterEntry_, &db::DataSet::fieldChanged, this, [this](const QString &field) {
        // Field names are compared without regard to case, as the signal may spell them
        // differently from the constant. The defaults set from here raise further changes, but
        // they never write OUTPUTTYPE, so the handler does not call itself again.
        if (field.compare(kQueueType, Qt::CaseInsensitive) == 0)
            queueTypeChanged();
    });
    if (auto *add = component<QPushButton>(QStringLiteral("btnAddAttachment")))
        connect(add, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnAddAttachmentClick(); }); });
    if (auto *browse = component<QPushButton>(QStringLiteral("btnBrowseFile")))
        connect(browse, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnBrowseFileClick(); }); });
}

TfrmOutputSchedule::~TfrmOutputSchedule() = default;

void TfrmOutputSchedule::showEvent(QShowEvent *event)
{
    // The path is read again each time the screen is shown, so a changed setting appears without
    // rebuilding the screen. With no settings row only the bare caption remains.
    TRecordScreen::showEvent(event);
    if (auto *label = component<QLabel>(QStringLiteral("lblAttachmentPath")))
        label->setText(QStringLiteral("Attachment Path ") + queueSettings().value(QStringLiteral("DEFAULTRECPATH")).toString());
}

void TfrmOutputSchedule::queueTypeChanged()
{
    // A new schedule takes the queue settings of its kind; an existing one
    // keeps its own.
    if (qryMasterEntry_->state() == db::DataSetState::Insert)
        ApplyQueueTypeDefaults(*qryMasterEntry_, queueType(*qryMasterEntry_));
}

bool TfrmOutputSchedule::validateEntry(db::DataSet &entry)
{
    // The base class checks first, and its refusal stands; the name rule is looked at only for an
    // entry that is otherwise acceptable.
    if (!TRecordScreen::validateEntry(entry))
        return false;
    const QString type = queueType(entry);
    db::Field &name = entry.fieldByName(QStringLiteral("OUTPUTNAME"));
    if (name.asString().trimmed().isEmpty()) {
        if (type == QLatin1String("Datasheet")) {
            // The name box is hidden for this type, so the user has no way to enter a name.
            // Filling it in here keeps the row from being saved with a blank one.
            name.setValue(QStringLiteral("Datasheet"));
        } else if (const QString message = ScheduleNameRequiredMessage(type); !message.isEmpty()) {
            // The caller gets false after the message, with the focus put on the name box. A name
            // of spaces only counts as blank, whereas a type without a message falls through and
            // is accepted.
            core::ShowMessageDialog(message, core::MsgKind::Warning, ui::BtnOK);
            if (auto *edit = component<QWidget>(QStringLiteral("edtOutputName")))
                edit->setFocus();
            return false;
        }
    }
    return true;
}

void TfrmOutputSchedule::btnAddAttachmentClick()
{
    const QString file = core::PromptOpenFile(QStringLiteral("Add Attachment"), QStringLiteral("All|*.*"), QString(),
                                              core::run().AppPath);
    if (file.isEmpty())
        return;
    // The button can be pressed while the record is only being viewed, and a field can be set only
    // while the data set edits. An insert or edit already under way is continued.
    if (!qryMasterEntry_->isEditing())
        qryMasterEntry_->edit();
    db::Field &attachments = qryMasterEntry_->fieldByName(QStringLiteral("EMAILATTACHMENTS"));
    QString text = attachments.asString();
    // Puts a line break between entries but no blank line: "a.pdf" followed by "b.pdf" becomes two
    // lines, and a text the user already ended with a new line gets none added. The same file may
    // be added twice.
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    attachments.setValue(text + file);
}

void TfrmOutputSchedule::btnBrowseFileClick()
{
    const QString file = core::PromptOpenFile(QStringLiteral("Filename"), QStringLiteral("All|*.*"));
    if (file.isEmpty())
        return;
    if (!qryMasterEntry_->isEditing())
        qryMasterEntry_->edit();
    // Replaces the file name, unlike the attachments, because a "Run" schedule has exactly one
    // file. A cancelled dialog has already returned and leaves the old name in place.
    qryMasterEntry_->fieldByName(QStringLiteral("FILENAME")).setValue(file);
}

void ShowOutputSchedule()
{
    common::OpenScreen(frmOutputSchedule);
}

void RegisterOutputSchedule()
{
    // Makes the screen reachable by name for callers that know only the open routine's text. The
    // arguments are ignored and the result is an empty variant.
    core::RegisterOpenRoutine(QStringLiteral("ShowOutputSchedule"), [](const QVariantList &) {
        ShowOutputSchedule();
        return QVariant();
    });
}

} // namespace reporting
