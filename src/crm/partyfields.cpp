#include "crm/partyfields.h"

#include "common/datasetops.h"
#include "common/existencetests.h"
#include "common/recordscreen.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/os/shell.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QTabWidget>
#include <memory>

namespace crm {

void StripQuotesAsTyped(QLineEdit *Edit)
{
    if (!Edit)
        return;
    QObject::connect(Edit, &QLineEdit::textEdited, Edit, [Edit](const QString &text) {
        QString plain = text;
        plain.remove(QLatin1Char('\'')).remove(QLatin1Char('"'));
        if (plain == text)
            return;
        const int removedBefore = int(text.left(Edit->cursorPosition()).count(QLatin1Char('\''))
                                      + text.left(Edit->cursorPosition()).count(QLatin1Char('"')));
        const int pos = Edit->cursorPosition() - removedBefore;
        Edit->setText(plain);
        Edit->setCursorPosition(pos);
        // setText is not an edit: the bound field takes the text as typing would.
        emit Edit->textEdited(plain);
    });
}

namespace {

QString partyText(db::DataSet &Entry, const char *Field)
{
    return Entry.fieldByName(QLatin1String(Field)).asString();
}

} // namespace

bool AskToCreatePrimaryContact(db::DataSet &Entry, const PartyContact &Party)
{
    const QString contact = partyText(Entry, "PRIMARYCONTACT");
    if (contact.trimmed().isEmpty()
        || common::RecordExistsByThreeKeys(QStringLiteral("CONTACTMASTER"), QStringLiteral("SYSUNIQUEID"),
                                           QStringLiteral("CONTACTNAME"), QStringLiteral("COMPANYLINKEDTO"),
                                           QStringLiteral("CONTACTTYPE"), contact, partyText(Entry, Party.keyField),
                                           QLatin1String(Party.kind), true))
        return false;
    // The field takes what is typed unchecked: a contact of the party typed
    // in another letter case is the contact, stored as it is named.
    const QString stored =
        db::selectValue(core::companyDatabase(),
                        QStringLiteral("select first 1 CONTACTNAME from CONTACTMASTER where CONTACTTYPE=:KIND and "
                                       "upper(COMPANYLINKEDTO)=upper(:PARTY) and upper(CONTACTNAME)=upper(:NAME)"),
                        {{QStringLiteral("KIND"), QString::fromLatin1(Party.kind)},
                         {QStringLiteral("PARTY"), partyText(Entry, Party.keyField)},
                         {QStringLiteral("NAME"), contact}},
                        core::companyReadTransaction())
            .toString();
    if (!stored.isEmpty()) {
        Entry.fieldByName(QStringLiteral("PRIMARYCONTACT")).setValue(stored);
        return false;
    }
    if (core::ShowMessageDialog(QStringLiteral("This Contact doesn't exist - Do you wish to automatically create them"),
                                core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        throw db::Abort();
    return true;
}

void CreatePrimaryContact(db::SqlDataSet &Entry, const PartyContact &Party)
{
    db::execSql(*Entry.database(),
                QStringLiteral("insert into CONTACTMASTER (CONTACTNAME, CONTACTTYPE, COMPANYLINKEDTO, CONTACTSTATUS, "
                               "CONTACTPHONE, CONTACTMOBILE, CONTACTEMAIL) values (:CONTACTNAME, :KIND, :PARTY, "
                               "'Active', :PHONE, :MOBILE, :EMAIL)"),
                {{QStringLiteral("CONTACTNAME"), partyText(Entry, "PRIMARYCONTACT").trimmed()},
                 {QStringLiteral("KIND"), QString::fromLatin1(Party.kind)},
                 {QStringLiteral("PARTY"), partyText(Entry, Party.keyField)},
                 {QStringLiteral("PHONE"), partyText(Entry, Party.phoneField)},
                 {QStringLiteral("MOBILE"), partyText(Entry, Party.mobileField)},
                 {QStringLiteral("EMAIL"), partyText(Entry, Party.emailField)}},
                Entry.updateTransaction());
}

void FollowPartyEntry(common::TRecordScreen &Screen, std::function<void()> Shown, std::function<void()> Cancelled)
{
    db::SqlDataSet *entry = Screen.qryMasterEntry_;
    db::SqlDataSet *list = Screen.qryMaster_;
    common::TRecordScreen *screen = &Screen;
    const std::function<void(db::DataSet &)> posted = entry->afterPost;
    entry->afterPost = [list, Shown, posted](db::DataSet &ds) {
        if (posted)
            posted(ds);
        if (list->isActive() && list->isEmpty())
            common::RefreshDataSet(*list, false, true, false);
        Shown();
    };
    auto insertGivenUp = std::make_shared<bool>(false);
    entry->beforeCancel = [insertGivenUp](db::DataSet &ds) { *insertGivenUp = ds.state() == db::DataSetState::Insert; };
    entry->afterCancel = [screen, insertGivenUp, Shown, Cancelled](db::DataSet &ds) {
        if (*insertGivenUp) {
            *insertGivenUp = false;
            if (Cancelled)
                Cancelled();
            common::RefreshDataSet(ds, false, false, false);
            screen->pcMaster->setCurrentWidget(screen->tsList);
        }
        Shown();
    };
    entry->afterDelete = [screen, list](db::DataSet &) {
        common::RefreshDataSet(*list, false, false, false);
        screen->updateActions();
    };
}

QUrl PartyEmailLink(const QString &Text)
{
    const QString address = Text.trimmed();
    // One address: a name, "@" and a domain, nothing that could make it a
    // path or another kind of address.
    static const QRegularExpression mail(QStringLiteral(R"(^[^\s@:/\\?#]+@[^\s@:/\\?#]+$)"));
    if (!mail.match(address).hasMatch())
        return QUrl();
    return QUrl(QStringLiteral("mailto:") + address);
}

QUrl PartyWebLink(const QString &Text)
{
    QString address = Text.trimmed();
    if (address.isEmpty())
        return QUrl();
    static const QRegularExpression scheme(QStringLiteral(R"(^[A-Za-z][A-Za-z0-9+.\-]*:)"));
    if (!scheme.match(address).hasMatch())
        address.prepend(QStringLiteral("http://"));
    const QUrl url(address, QUrl::StrictMode);
    const QString s = url.scheme().toLower();
    if (!url.isValid() || (s != QLatin1String("http") && s != QLatin1String("https")) || url.host().isEmpty())
        return QUrl();
    return url;
}

QAction *AddOpenLinkButton(common::TRecordScreen &Screen, const QString &EditName, const QString &Field, LinkKind Kind)
{
    auto *edit = Screen.component<QLineEdit>(EditName);
    if (!edit)
        return nullptr;
    QAction *open = edit->addAction(Screen.style()->standardIcon(QStyle::SP_DirLinkIcon), QLineEdit::TrailingPosition);
    open->setObjectName(QStringLiteral("actOpen") + EditName.mid(3));
    open->setToolTip(QStringLiteral("Open"));
    db::SqlDataSet *entry = Screen.qryMasterEntry_;
    QObject::connect(open, &QAction::triggered, &Screen, [entry, Field, Kind] {
        // What is stored, not what the edit shows while it is typed in.
        const QString value = common::EntryText(entry, Field);
        const QUrl url = Kind == LinkKind::Email ? PartyEmailLink(value) : PartyWebLink(value);
        if (url.isEmpty())
            return;
        core::RunHandler([&] {
            const os::OpenResult result = os::openWithDesktop(url.toString());
            if (result.status == os::OpenStatus::Refused)
                core::ShowMessageDialog(result.message, core::MsgKind::Error, ui::BtnOK);
        });
    });
    return open;
}

void StartNewRecordAtName(common::TRecordScreen &Screen, QWidget *Name)
{
    if (Screen.pnlDetailContent)
        for (QTabWidget *tabs : Screen.pnlDetailContent->findChildren<QTabWidget *>())
            tabs->setCurrentIndex(0);
    if (Name)
        Name->setFocus();
}

QComboBox *AddAssignmentImageCombo(common::TRecordScreen &Screen, const QString &GroupName, const QStringList &Names,
                                   const std::function<void(QPainter &)> &Shape, std::function<void(int)> Chosen)
{
    static const QColor palette[] = {QColor(0x2f, 0x6f, 0xb5), QColor(0x3a, 0x9a, 0x4a), QColor(0xe0, 0x7b, 0x20),
                                     QColor(0xc8, 0x32, 0x32), QColor(0x7a, 0x4b, 0xa8), QColor(0x1f, 0x92, 0x92),
                                     QColor(0x70, 0x70, 0x70), QColor(0xc9, 0xa2, 0x27)};
    auto *group = Screen.component<QWidget>(GroupName);
    auto *combo = new QComboBox(group);
    combo->setObjectName(QStringLiteral("cbxAssignmentImage"));
    for (int i = 0; i < Names.size(); ++i) {
        QPixmap p(24, 24);
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(Qt::NoPen);
        g.setBrush(palette[i % std::size(palette)]);
        Shape(g);
        g.end();
        combo->addItem(QIcon(p), Names.at(i));
    }
    if (auto *l = qobject_cast<QGridLayout *>(group->layout())) {
        const int row = l->rowCount();
        auto *label = new QLabel(QStringLiteral("Assignment Image"), group);
        label->setObjectName(QStringLiteral("lblAssignmentImage"));
        l->addWidget(label, row, 0);
        l->addWidget(combo, row, 1);
    } else if (group->layout()) {
        group->layout()->addWidget(combo);
    }
    db::SqlDataSet *entry = Screen.qryMasterEntry_;
    QObject::connect(combo, &QComboBox::activated, &Screen, [entry, Chosen](int index) {
        if (!entry->isActive() || entry->recNo() < 0)
            return;
        core::RunHandler([&] {
            common::EnsureDataSetEditing(*entry);
            Chosen(index);
        });
    });
    return combo;
}

} // namespace crm
