#include "setup/frmqueuemaster.h"

#include "common/datasetops.h"
#include "common/screenprep.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "setup/typeseditor/typesecrets.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace setup {

namespace {

QPointer<TfrmQueueMaster> frmQueueMaster;

enum class Kind { Text, Password, Port, Check };
struct QueueField {
    const char *field;
    const char *caption;
    Kind kind;
};
struct QueueGroup {
    const char *name;
    const char *caption;
    QList<QueueField> fields;
};

const QList<QueueGroup> kGroups = {
    {"grpSMTP", "Email Defaults (SMTP)",
     {{"DEFAULTHOST", "Host", Kind::Text}, {"DEFAULTPORT", "Port", Kind::Port}, {"DEFAULTFROM", "From", Kind::Text},
      {"DEFAULTUSER", "User", Kind::Text}, {"DEFAULTPASS", "Password", Kind::Password},
      {"DEFAULTUSESSL", "Use SSL", Kind::Check}, {"DEFAULTUSETLS", "Use TLS", Kind::Check}}},
    {"grpPOP3", "POP3",
     {{"DEFAULTRECHOST", "Host", Kind::Text}, {"DEFAULTRECPORT", "Port", Kind::Port},
      {"DEFAULTRECUSER", "User", Kind::Text}, {"DEFAULTRECPASS", "Password", Kind::Password},
      {"DEFAULTRECUSESSL", "Use SSL", Kind::Check}, {"DEFAULTRECUSETLS", "Use TLS", Kind::Check}}},
    {"grpIMAP", "IMAP",
     {{"DEFAULTRECIMAPHOST", "Host", Kind::Text}, {"DEFAULTRECIMAPPORT", "Port", Kind::Port},
      {"DEFAULTRECIMAPUSER", "User", Kind::Text}, {"DEFAULTRECIMAPPASS", "Password", Kind::Password},
      {"DEFAULTRECIMAPUSESSL", "Use SSL", Kind::Check}, {"DEFAULTRECIMAPUSETLS", "Use TLS", Kind::Check},
      {"DEFAULTIMAPUSESASLAUTH", "Use SASL Authentication", Kind::Check},
      {"DEFAULTIMAPMAILBOXNAME", "Mailbox Name", Kind::Text}}},
};

} // namespace

TfrmQueueMaster::TfrmQueueMaster(QWidget *parent)
    : TScreenForm(QStringLiteral("frmQueueMaster"), QStringLiteral("Queue Settings"), parent)
{
    const ui::ScreenDataContext context = common::companyScreenContext();
    qryQueueMaster_ = new db::SqlDataSet(context.database, this);
    qryQueueMaster_->setObjectName(QStringLiteral("qryQueueMaster_"));
    qryQueueMaster_->setSelectSql(QStringLiteral("select * from QUEUEMASTER"));
    qryQueueMaster_->setUpdateTable(QStringLiteral("QUEUEMASTER"));
    qryQueueMaster_->setKeyFields({QStringLiteral("SYSUNIQUEID")});
    qryQueueMaster_->setKeyGenerator(QStringLiteral("SYSUNIQUEID"));
    qryQueueMaster_->setTransaction(context.readTransaction);
    qryQueueMaster_->setUpdateTransaction(context.writeTransaction);
    // The passwords are typed and shown in the clear, stored enciphered.
    for (const QString &column : kQueuePasswordColumns)
        qryQueueMaster_->setColumnCodec(column, {.encode = StoredSecret, .decode = ClearSecret});
    qryQueueMaster_->onNewRecord = [](db::DataSet &ds) {
        ds.fieldByName(QStringLiteral("DEFAULTPORT")).setValue(25);
        ds.fieldByName(QStringLiteral("DEFAULTUSESSL")).setValue(0);
    };

    auto *layout = new QVBoxLayout(this);
    QBoxLayout *receive = nullptr;
    for (const QueueGroup &g : kGroups) {
        auto *box = new QGroupBox(QLatin1String(g.caption), this);
        box->setObjectName(QLatin1String(g.name));
        auto *form = new QFormLayout(box);
        for (const QueueField &f : g.fields) {
            const QString field = QLatin1String(f.field);
            const QString name = QStringLiteral("edt") + field;
            switch (f.kind) {
            case Kind::Check: {
                auto *check = new ui::TDBCheckBox(QLatin1String(f.caption), box);
                check->setObjectName(QStringLiteral("chbx") + field);
                check->setDataBinding(qryQueueMaster_, field);
                form->addRow(QString(), check);
                break;
            }
            case Kind::Port: {
                auto *spin = new ui::TDBSpinEdit(box);
                spin->setObjectName(name);
                spin->setRange(0, 65535);
                spin->setDataBinding(qryQueueMaster_, field);
                form->addRow(QLatin1String(f.caption), spin);
                break;
            }
            default: {
                auto *edit = new ui::TDBEdit(box);
                edit->setObjectName(name);
                if (f.kind == Kind::Password)
                    edit->setEchoMode(QLineEdit::Password);
                edit->setDataBinding(qryQueueMaster_, field);
                form->addRow(QLatin1String(f.caption), edit);
                break;
            }
            }
        }
        if (QLatin1String(g.name) == QLatin1String("grpSMTP")) {
            layout->addWidget(box);
            auto *receiving = new QGroupBox(QStringLiteral("Email Defaults (Receive)"), this);
            receiving->setObjectName(QStringLiteral("grpReceive"));
            receive = new QVBoxLayout(receiving);
            layout->addWidget(receiving);
        } else {
            receive->addWidget(box);
        }
        if (QLatin1String(g.name) == QLatin1String("grpIMAP")) {
            auto *path = new QFormLayout;
            auto *edit = new ui::TDBEdit(this);
            edit->setObjectName(QStringLiteral("edtDEFAULTRECPATH"));
            edit->setDataBinding(qryQueueMaster_, QStringLiteral("DEFAULTRECPATH"));
            path->addRow(QStringLiteral("Attachment Path"), edit);
            receive->addLayout(path);
        }
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    buttons->addWidget(btnOK);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnOKClick(); }); });

    core::RunHandler([this] {
        qryQueueMaster_->open();
        // The one row, started with its defaults when there is none yet.
        if (qryQueueMaster_->isEmpty())
            qryQueueMaster_->append();
    });
}

void TfrmQueueMaster::btnOKClick()
{
    common::PostDataSetWithRetry(*qryQueueMaster_);
    if (!qryQueueMaster_->isEditing())
        close();
}

void TfrmQueueMaster::closeEvent(QCloseEvent *event)
{
    if (!m_closed) {
        bool mayClose = true;
        core::RunHandler([&] {
            if (!qryQueueMaster_->isEditing())
                return;
            if (core::ShowMessageDialog(QStringLiteral("Do you wish to save pending changes?"),
                                        core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
                == ui::mrYes) {
                mayClose = false;
                common::PostDataSetWithRetry(*qryQueueMaster_);
                mayClose = !qryQueueMaster_->isEditing();
            } else {
                qryQueueMaster_->cancel();
            }
        });
        if (!mayClose) {
            event->ignore();
            return;
        }
        m_closed = true;
        qryQueueMaster_->close();
    }
    TScreenForm::closeEvent(event);
}

void ShowQueueSettings()
{
    if (common::BringFormToFront(frmQueueMaster.data()))
        return;
    frmQueueMaster = new TfrmQueueMaster;
    common::PrepareScreen(frmQueueMaster.data());
    frmQueueMaster->show();
}

} // namespace setup
