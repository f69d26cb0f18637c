#include "documents/issuebatchform.h"

#include "common/datasetops.h"
#include "common/gridlayouts.h"
#include "common/recordscreen.h"
#include "core/editrepository.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/formspec.h"
#include "platform/ui/grideditors.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace documents {

TIssueBatchForm::TIssueBatchForm(const IssueBatchTexts &Texts)
    : ui::TScreenForm(Texts.formName, Texts.caption), m_storeName(Texts.storeName)
{
    resize(1100, 560);
    tblIssues_ = new db::MemTable(this);
    tblIssues_->setObjectName(QStringLiteral("tblIssues_"));
    using FT = db::FieldType;
    tblHeader_ = new db::MemTable(this);
    tblHeader_->setObjectName(QStringLiteral("tblHeader_"));
    tblHeader_->addField(QStringLiteral("OverrideLocation"), FT::Boolean);
    tblHeader_->addField(QStringLiteral("Warehouse"), FT::VarChar, 20);
    tblHeader_->addField(QStringLiteral("Location"), FT::VarChar, 20);

    createMasterActions();

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *lblIssueDate = new QLabel(Texts.dateCaption, this);
    top->addWidget(lblIssueDate);
    dteIssueDate = new QDateEdit(QDate::currentDate(), this);
    ui::nameFieldByCaption(lblIssueDate, dteIssueDate);
    dteIssueDate->setObjectName(QStringLiteral("dteIssueDate"));
    dteIssueDate->setCalendarPopup(true);
    top->addWidget(dteIssueDate);
    top->addWidget(new QLabel(Texts.prefillHint, this));
    btnPrefill = new QPushButton(Texts.prefillButton, this);
    btnPrefill->setObjectName(QStringLiteral("btnPrefill"));
    top->addWidget(btnPrefill);
    top->addStretch(1);
    layout->addLayout(top);

    auto *defaults = new QHBoxLayout;
    chbxOverrideLoc = new ui::TDBCheckBox(QStringLiteral("Override Default Warehouse / Location"), this);
    chbxOverrideLoc->setObjectName(QStringLiteral("chbxOverrideLoc"));
    chbxOverrideLoc->setDataBinding(tblHeader_, QStringLiteral("OverrideLocation"));
    defaults->addWidget(chbxOverrideLoc);
    const auto placeEdit = [&](const QString &caption, const char *name, int lookup, const QString &field) {
        auto *label = new QLabel(caption, this);
        defaults->addWidget(label);
        auto *edit = new ui::TButtonEdit(this);
        ui::nameFieldByCaption(label, edit);
        edit->setObjectName(QLatin1String(name));
        edit->setRepositoryItem(core::kEditOneButtonLookup);
        edit->setTag(lookup);
        edit->setDataBinding(tblHeader_, field);
        defaults->addWidget(edit);
        return edit;
    };
    edtIssueWarehouse = placeEdit(QStringLiteral("Default Warehouse"), "edtIssueWarehouse", 1059,
                                  QStringLiteral("Warehouse"));
    edtIssueLocation = placeEdit(QStringLiteral("Default Location"), "edtIssueLocation", 1003,
                                 QStringLiteral("Location"));
    defaults->addStretch(1);
    layout->addLayout(defaults);

    auto *middle = new QHBoxLayout;
    cxGrid1 = new ui::TGrid(QStringLiteral("cxGrid1"), this);
    DBViewLines = cxGrid1->addTableView(QStringLiteral("DBViewLines"));
    middle->addWidget(cxGrid1, 1);
    auto *side = new QVBoxLayout;
    btnCloseForm = new QPushButton(QStringLiteral("Close"), this);
    btnCloseForm->setObjectName(QStringLiteral("btnClose"));
    side->addWidget(btnCloseForm);
    for (ui::TAction *a : {acAdd, acSave, acCancel, acDelete}) {
        auto *b = new QToolButton(this);
        b->setObjectName(QStringLiteral("btn") + a->name().mid(2));
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        side->addWidget(b);
    }
    auto *related = new QToolButton(this);
    related->setObjectName(QStringLiteral("btnRelated"));
    related->setText(QStringLiteral("Related"));
    related->setMenu(linksMenu());
    related->setPopupMode(QToolButton::InstantPopup);
    side->addWidget(related);
    btnReports = new QToolButton(this);
    btnReports->setObjectName(QStringLiteral("btnReports"));
    btnReports->setText(QStringLiteral("Reports"));
    m_reportsMenu = new QMenu(this);
    m_reportsMenu->setObjectName(QStringLiteral("pumnuJobTransactionsReports"));
    connect(btnReports, &QToolButton::clicked, this,
            [this] { core::RunHandler([this] { pumnuJobTransactionsReportsPopup(); }); });
    side->addWidget(btnReports);
    side->addStretch(1);
    middle->addLayout(side);
    layout->addLayout(middle, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(new QLabel(Texts.postHint, this));
    btnPost = new QPushButton(Texts.postButton, this);
    btnPost->setObjectName(QStringLiteral("btnPost"));
    bottom->addWidget(btnPost);
    layout->addLayout(bottom);

    tblHeader_->beforePost = [this](db::DataSet &ds) { tblHeader_BeforePost(ds); };
    tblHeader_->onNewRecord = [](db::DataSet &ds) {
        ds.fieldByName(QStringLiteral("OverrideLocation")).setValue(false);
    };
    tblHeader_->onFieldChange = [this](db::DataSet &, db::Field &field) {
        if (field.name() == QLatin1String("OverrideLocation"))
            chbxOverrideLocPropertiesChange();
    };
    connect(tblIssues_, &db::DataSet::stateChanged, this, [this] { updateActions(); });
    connect(tblIssues_, &db::DataSet::currentRowChanged, this, [this] { updateActions(); });
    connect(btnCloseForm, &QPushButton::clicked, this, &QWidget::close);
    common::RestoreFormSizeFromRegistry(this, m_storeName);
}

QString TIssueBatchForm::rowText(const char *Field) const
{
    return tblIssues_->fieldByName(QLatin1String(Field)).asString();
}

void TIssueBatchForm::tblHeader_BeforePost(db::DataSet &ds)
{
    if (!ds.fieldByName(QStringLiteral("OverrideLocation")).asBool())
        return;
    if (ds.fieldByName(QStringLiteral("Warehouse")).asString().trimmed().isEmpty())
        throw db::UsageError("Please enter a Default Warehouse");
    if (ds.fieldByName(QStringLiteral("Location")).asString().trimmed().isEmpty())
        throw db::UsageError("Please enter a Default Location");
}

void TIssueBatchForm::chbxOverrideLocPropertiesChange()
{
    const bool on = tblHeader_->fieldByName(QStringLiteral("OverrideLocation")).asBool();
    edtIssueWarehouse->setEnabled(on);
    edtIssueLocation->setEnabled(on);
}

void TIssueBatchForm::pumnuJobTransactionsReportsPopup()
{
    common::DropDownReports(QStringLiteral("acBTNJobTransactionsReports"), btnReports, m_reportsMenu);
}

void TIssueBatchForm::openHeader()
{
    tblHeader_->open();
    tblHeader_->append();
    edtIssueWarehouse->setEnabled(false);
    edtIssueLocation->setEnabled(false);
}

void TIssueBatchForm::closeEvent(QCloseEvent *event)
{
    common::SaveFormSizeToRegistry(this, m_storeName);
    ui::TScreenForm::closeEvent(event);
}

void TIssueBatchForm::updateActions()
{
    if (!acAdd)
        return;
    const bool editing = tblIssues_->isEditing();
    acAdd->setEnabled(true);
    acSave->setEnabled(editing);
    acCancel->setEnabled(editing);
    acDelete->setEnabled(!editing && tblIssues_->isActive() && !tblIssues_->isEmpty());
}

void TIssueBatchForm::acAddExecute()
{
    core::RunHandler([this] {
        common::PostDataSetWithRetry(*tblHeader_);
        if (!tblHeader_->isEditing())
            tblHeader_->edit();
        common::AppendDataSetRecord(*tblIssues_);
        focusRow(tblIssues_->recNo());
    });
}

void TIssueBatchForm::acSaveExecute()
{
    core::RunHandler([this] {
        ui::commitOpenCell(DBViewLines);
        common::PostDataSetWithRetry(*tblIssues_);
    });
}

void TIssueBatchForm::acCancelExecute()
{
    core::RunHandler([this] { common::CancelDataSetWithConfirm(*tblIssues_); });
}

void TIssueBatchForm::acDeleteExecute()
{
    core::RunHandler([this] { common::DeleteRecordWithConfirm(*tblIssues_); });
}

void TIssueBatchForm::focusRow(int Row)
{
    if (Row < 0)
        return;
    DBViewLines->setFocus();
    DBViewLines->setFocusedRow(Row);
}

void TIssueBatchForm::showRowRefusal(int Row, const QString &Message)
{
    core::ShowMessageDialog(Message, core::MsgKind::Error, ui::BtnOK);
    if (Row >= 0) {
        tblIssues_->moveTo(Row);
        focusRow(Row);
    }
}

} // namespace documents
