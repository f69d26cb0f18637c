#include "service/mobility/frminquirycontent.h"

#include "common/lookupvalues.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/valuelists.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace service {

void CopyInquiryContent(const QString &PackName, const QString &InquiryType, const QString &InquiryName,
                        const QString &NewPackName)
{
    db::runInOwnTransaction(core::companyDatabase(), [&](db::Transaction &t) {
        db::execSql(core::companyDatabase(), QStringLiteral("execute procedure COPY_INQUIRYCONTENT(:P, :T, :N, :NP)"),
                    {{QStringLiteral("P"), PackName},
                     {QStringLiteral("T"), InquiryType},
                     {QStringLiteral("N"), InquiryName},
                     {QStringLiteral("NP"), NewPackName}},
                    &t);
    });
}

TfrmInquiryContent::TfrmInquiryContent(const QString &TargetPack, QWidget *parent)
    : QDialog(parent), m_target(TargetPack)
{
    setObjectName(QStringLiteral("frmInquiryContent"));
    setWindowTitle(QStringLiteral("Content Creation"));
    auto *layout = new QVBoxLayout(this);
    rbScratch = new QRadioButton(QStringLiteral("Create from scratch"), this);
    rbScratch->setObjectName(QStringLiteral("rbScratch"));
    rbCopy = new QRadioButton(QStringLiteral("Copy from another Inquiry Name"), this);
    rbCopy->setObjectName(QStringLiteral("rbCopy"));
    rbScratch->setChecked(true);
    layout->addWidget(rbScratch);
    layout->addWidget(rbCopy);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Select an Inquiry Name"), this));
    // Filled only from the lookup, which also gives the pack and the type.
    edtInquiryName = new QLineEdit(this);
    edtInquiryName->setObjectName(QStringLiteral("edtInquiryName"));
    edtInquiryName->setReadOnly(true);
    row->addWidget(edtInquiryName, 1);
    btnSelectInquiry = new QToolButton(this);
    btnSelectInquiry->setObjectName(QStringLiteral("btnSelectInquiry"));
    btnSelectInquiry->setText(QStringLiteral("..."));
    row->addWidget(btnSelectInquiry);
    layout->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnCreate = new QPushButton(QStringLiteral("Create"), this);
    btnCreate->setObjectName(QStringLiteral("btnCreate"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnCreate);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(rbScratch, &QRadioButton::toggled, this, &TfrmInquiryContent::optionChanged);
    connect(btnSelectInquiry, &QToolButton::clicked, this,
            [this] { core::RunHandler([this] { takeInquiry(common::GetLookupValue(1241)); }); });
    connect(btnCreate, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnCreateClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    optionChanged();
    resize(460, sizeHint().height());
}

void TfrmInquiryContent::optionChanged()
{
    const bool copy = rbCopy->isChecked();
    if (!copy) {
        edtInquiryName->clear();
        m_sourcePack.clear();
        m_sourceType.clear();
    }
    edtInquiryName->setEnabled(copy);
    btnSelectInquiry->setEnabled(copy);
}

void TfrmInquiryContent::takeInquiry(const QString &Answer)
{
    if (Answer.isEmpty())
        return;
    m_sourcePack = core::GetSemicolonItem(Answer, 1);
    m_sourceType = core::GetSemicolonItem(Answer, 2);
    edtInquiryName->setText(core::GetSemicolonItem(Answer, 3));
}

void TfrmInquiryContent::btnCreateClick()
{
    m_fromScratch = rbScratch->isChecked();
    if (!m_fromScratch) {
        // A copy of nothing would add nothing while saying it did.
        if (edtInquiryName->text().isEmpty())
            throw core::RecordRefused(QStringLiteral("Please select an Inquiry Name"));
        CopyInquiryContent(m_sourcePack, m_sourceType, edtInquiryName->text(), m_target);
    }
    accept();
}

NewInquiryAnswer ShowNewInquiryContent(const QString &TargetPack)
{
    TfrmInquiryContent dialog(TargetPack, QApplication::activeWindow());
    const bool created = dialog.exec() == QDialog::Accepted;
    return {created, created && dialog.fromScratch()};
}

} // namespace service
