#include "setup/frmrunemailquery.h"

#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "core/runstate.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace setup {

EmailQueryMessage RunEmailQuery(const QString &QueryName, const QString &Condition)
{
    core::TdmModule *dm = core::dmModule();
    EmailQueryMessage message;
    db::runInOwnTransaction(*dm->IBDatabase, [&](db::Transaction &t) {
        db::Query q(dm->IBDatabase,
                    QStringLiteral("select THEEMAILSUBJECT, THEREALEMAILBODY from RETURN_EMAILSQL(:PASSEDQUERYNAME, "
                                   ":PASSEDCONDITION)"),
                    &t);
        q.setParam(QStringLiteral("PASSEDQUERYNAME"), QueryName);
        q.setParam(QStringLiteral("PASSEDCONDITION"), Condition);
        q.execute();
        if (q.next()) {
            message.Subject = db::resolveBlob(q.value(0)).toString();
            message.Body = db::resolveBlob(q.value(1)).toString();
        }
        q.close();
    });
    return message;
}

TfrmRunEmailQuery::TfrmRunEmailQuery(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRunEmailQuery"));
    setWindowTitle(QStringLiteral("Run Email Query"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edtQueryName = new ui::TButtonEdit(this);
    edtQueryName->setObjectName(QStringLiteral("edtQueryName"));
    edtQueryName->setRepositoryItem(core::kEditOneButtonLookup);
    edtQueryName->setTag(1190);
    form->addRow(QStringLiteral("Query Name"), edtQueryName);

    auto *keys = new QWidget(this);
    auto *keyLayout = new QHBoxLayout(keys);
    keyLayout->setContentsMargins(0, 0, 0, 0);
    edtKeyLookup = new ui::TButtonEdit(keys);
    edtKeyLookup->setObjectName(QStringLiteral("edtKeyLookup"));
    edtKeyLookup->setRepositoryItem(core::kEditOneButtonLookup);
    edtKeyText = new QLineEdit(keys);
    edtKeyText->setObjectName(QStringLiteral("edtKeyText"));
    edtKeyText->setMaxLength(30);
    dteKeyDate = new QDateEdit(QDate::currentDate(), keys);
    dteKeyDate->setObjectName(QStringLiteral("dteKeyDate"));
    dteKeyDate->setCalendarPopup(true);
    edtKeyNumber = new QLineEdit(keys);
    edtKeyNumber->setObjectName(QStringLiteral("edtKeyNumber"));
    edtKeyNumber->setValidator(new QDoubleValidator(edtKeyNumber));
    edtKeyCurrency = new QDoubleSpinBox(keys);
    edtKeyCurrency->setObjectName(QStringLiteral("edtKeyCurrency"));
    edtKeyCurrency->setRange(-1e12, 1e12);
    edtKeyCurrency->setDecimals(2);
    spnKeyInteger = new QSpinBox(keys);
    spnKeyInteger->setObjectName(QStringLiteral("spnKeyInteger"));
    spnKeyInteger->setRange(-2147483647, 2147483647);
    for (QWidget *w : {static_cast<QWidget *>(edtKeyLookup), static_cast<QWidget *>(edtKeyText),
                       static_cast<QWidget *>(dteKeyDate), static_cast<QWidget *>(edtKeyNumber),
                       static_cast<QWidget *>(edtKeyCurrency), static_cast<QWidget *>(spnKeyInteger)})
        keyLayout->addWidget(w);
    form->addRow(QStringLiteral("Key Field Value"), keys);
    layout->addLayout(form);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnCreateEmail = new QPushButton(QStringLiteral("Create Email"), this);
    btnCreateEmail->setObjectName(QStringLiteral("btnCreateEmail"));
    btnCreateEmail->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnCreateEmail);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    ShowKeyBox(0);

    connect(edtQueryName, &QLineEdit::textChanged, this, [this] { queryChosen(); });
    connect(btnCreateEmail, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnCreateEmailClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmRunEmailQuery::queryChosen()
{
    const QString name = edtQueryName->text().trimmed();
    if (name == m_query)
        return;
    m_query = name;
    core::RunHandler([&] {
        ShowKeyBox(name.isEmpty() ? 0
                                  : core::GetIntegerFieldByKey(QStringLiteral("EMAILQUERIES"), QStringLiteral("LOOKUPINDEX"),
                                                               name, QStringLiteral("QUERYNAME")));
    });
}

void TfrmRunEmailQuery::ShowKeyBox(int LookupIndex)
{
    edtKeyLookup->setVisible(LookupIndex >= 1000 && LookupIndex <= 1999);
    if (edtKeyLookup->isVisibleTo(this))
        edtKeyLookup->setTag(LookupIndex);
    edtKeyText->setVisible(LookupIndex == 2001);
    dteKeyDate->setVisible(LookupIndex == 2002);
    edtKeyNumber->setVisible(LookupIndex == 2004);
    edtKeyCurrency->setVisible(LookupIndex == 2005);
    spnKeyInteger->setVisible(LookupIndex == 2006);
}

QString TfrmRunEmailQuery::KeyText() const
{
    if (edtKeyLookup->isVisibleTo(this))
        return edtKeyLookup->text();
    if (edtKeyText->isVisibleTo(this))
        return edtKeyText->text();
    if (dteKeyDate->isVisibleTo(this))
        return dteKeyDate->date().toString(core::run().RunFormatSettings.shortDateFormat);
    if (edtKeyNumber->isVisibleTo(this))
        return edtKeyNumber->text();
    if (edtKeyCurrency->isVisibleTo(this))
        return QLocale().toString(edtKeyCurrency->value(), 'f', 2);
    if (spnKeyInteger->isVisibleTo(this))
        return QString::number(spnKeyInteger->value());
    return QString();
}

void TfrmRunEmailQuery::btnCreateEmailClick()
{
    const EmailQueryMessage message = RunEmailQuery(edtQueryName->text().trimmed(), KeyText());
    // There is no mail program to drive here: every client gets the message
    // through the user's mail program, shown for editing, without
    // recipients. An HTML body goes as HTML, anything else as plain text.
    core::outputHost().SendEmailThroughClient(message.Subject, message.Body, QString(), true, false, {}, {}, QString());
}

void ShowRunEmailQuery()
{
    TfrmRunEmailQuery form(QApplication::activeWindow());
    form.exec();
}

} // namespace setup
