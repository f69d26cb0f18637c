#include "frmspecificforms.h"

#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/poshost.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "platform/ui/actionstrip.h"
#include "reporting/developer/frmcreator.h"
#include "reporting/frminquirydrilldown.h"
#include "reporting/outputs/frmoutputlisting.h"
#include "reporting/queue/frmoutputschedule.h"
#include "reporting/viewers/frmworksht.h"
#include "reporting/viewers/viewers.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

namespace reporting {

namespace {

QPointer<TfrmSpecificForms> frmSpecificForms;

const QString kPrintForm = QStringLiteral("PRINTFORMNAME");
const QString kCondition = QStringLiteral("CONDITIONNAME");
const QString kValue = QStringLiteral("CONDITIONVALUE");
const QString kFile = QStringLiteral("FORMFILENAME");
const QString kEmailFile = QStringLiteral("EMAILFORMFILENAME");

ui::EditorProperties combo(const QStringList &items)
{
    ui::EditorProperties p;
    p.kind = ui::EditorKind::Combo;
    p.items = items;
    p.dropDownListOnly = true;
    return p;
}

ui::EditorProperties button(const QString &repository)
{
    ui::EditorProperties p;
    p.kind = ui::EditorKind::ButtonLookup;
    p.repositoryName = repository;
    return p;
}

} // namespace

QStringList SpecificPrintForms()
{
    QStringList forms{QStringLiteral("Invoice"),        QStringLiteral("Proforma Invoice"),
                      QStringLiteral("Statement"),      QStringLiteral("Sales Order"),
                      QStringLiteral("Job Delivery"),   QStringLiteral("Job Order"),
                      QStringLiteral("Delivery Document"), QStringLiteral("Purchase Order"),
                      QStringLiteral("Job Quote"),      QStringLiteral("Sales Quote"),
                      QStringLiteral("Reminder Letter"), QStringLiteral("Reminder List")};
    QStringList pos;
    core::posHost().GetPOSStationFormNames(pos);
    for (const QString &name : std::as_const(pos))
        if (!forms.contains(name))
            forms << name;
    return forms;
}

QStringList SpecificFormConditionNames(const QString &PrintFormName)
{
    if (PrintFormName == QLatin1String("Sales Order") || PrintFormName == QLatin1String("Delivery Document")
        || PrintFormName == QLatin1String("Sales Quote"))
        return {QStringLiteral("Customer Type"), QStringLiteral("Customer"), QStringLiteral("Sales Type")};
    if (PrintFormName == QLatin1String("Job Order") || PrintFormName == QLatin1String("Job Quote"))
        return {QStringLiteral("Customer Type"), QStringLiteral("Customer"), QStringLiteral("Job Type")};
    if (PrintFormName == QLatin1String("Purchase Order"))
        return {QStringLiteral("Supplier Type"), QStringLiteral("Supplier"), QStringLiteral("Purchase Type")};
    return {QStringLiteral("Customer Type"), QStringLiteral("Customer")};
}

int SpecificFormValueLookup(const QString &ConditionName)
{
    static const QHash<QString, int> lookups{{QStringLiteral("Customer"), 1015},     {QStringLiteral("Customer Type"), 1028},
                                             {QStringLiteral("Sales Type"), 1043},   {QStringLiteral("Job Type"), 1049},
                                             {QStringLiteral("Supplier"), 1001},     {QStringLiteral("Supplier Type"), 1035},
                                             {QStringLiteral("Purchase Type"), 1019}};
    return lookups.value(ConditionName);
}

TfrmSpecificForms::TfrmSpecificForms(QWidget *parent)
    : TScreenForm(QStringLiteral("frmSpecificForms"), QStringLiteral("Specific Form Layouts"), parent)
{
    m_fileItem = std::make_unique<ui::ButtonEditorItem>();
    m_fileItem->name = kSpecificFormFile;
    m_fileItem->buttonClick = [this](ui::TButtonEdit &edit, int) {
        const QString chosen = pickFile(edit.text());
        if (chosen.isEmpty() || !qryMaster_)
            return;
        const QModelIndex at = edit.containerIndex();
        ui::TGridColumn *column = DBView ? DBView->column(at.column()) : nullptr;
        if (!column)
            return;
        if (!qryMaster_->isEditing())
            qryMaster_->edit();
        qryMaster_->fieldByName(column->fieldName()).setValue(chosen);
        edit.setText(chosen);
    };
    ui::registerButtonEditorItem(m_fileItem.get());

    ui::ScreenDeclaration d;
    d.master.selectSql = QStringLiteral("select * from FORMLAYOUTS order by PRINTFORMNAME, CONDITIONPRIORITY");
    d.master.updateTable = QStringLiteral("FORMLAYOUTS");
    d.master.description = QStringLiteral("GoFirst");
    d.entryPage = false;
    d.listColumns = {
        {.field = kPrintForm, .caption = QStringLiteral("Print Form Name"), .width = 160,
         .properties = combo(SpecificPrintForms())},
        {.field = kCondition, .caption = QStringLiteral("Condition"), .width = 130, .properties = combo({})},
        {.field = kValue, .caption = QStringLiteral("Value"), .width = 130,
         .properties = button(core::kGridOneButtonLookup)},
        {.field = kFile, .caption = QStringLiteral("File Name"), .width = 260, .properties = button(kSpecificFormFile)},
        {.field = kEmailFile, .caption = QStringLiteral("Email Form File Name "), .width = 260,
         .properties = button(kSpecificFormFile)},
    };
    d.listPageCaption = QStringLiteral("Specific Form Layouts");
    declare(d, common::companyScreenContext());
    DBView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);

    connect(qryMaster_, &db::DataSet::currentRowChanged, this, [this] { followRow(); });
    connect(qryMaster_, &db::DataSet::opened, this, [this] { followRow(); });
    connect(qryMaster_, &db::DataSet::fieldChanged, this, [this](const QString &field) {
        if (!qryMaster_->isEditing())
            return;
        // A new print form has other conditions, a new condition other values.
        if (field.compare(kPrintForm, Qt::CaseInsensitive) == 0)
            qryMaster_->fieldByName(kCondition).clear();
        else if (field.compare(kCondition, Qt::CaseInsensitive) == 0)
            qryMaster_->fieldByName(kValue).clear();
        followRow();
    });

    auto *strip = new ui::TActionStrip(this);
    strip->addCloseButton();
    strip->addActionButton(acAdd, QStringLiteral("btnAdd"));
    strip->addActionButton(acSave, QStringLiteral("btnSave"));
    strip->addActionButton(acCancel, QStringLiteral("btnCancel"));
    strip->addActionButton(acDelete, QStringLiteral("btnDelete"));
    strip->followDataSet(qryMaster_);
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->addWidget(strip);
    resize(1000, 480);
}

TfrmSpecificForms::~TfrmSpecificForms()
{
    ui::unregisterButtonEditorItem(m_fileItem.get());
}

void TfrmSpecificForms::followRow()
{
    if (!qryMaster_ || !qryMaster_->isActive() || !DBView)
        return;
    const bool row = !qryMaster_->isEmpty() || qryMaster_->isEditing();
    const QString form = row ? qryMaster_->fieldByName(kPrintForm).asString() : QString();
    const QString condition = row ? qryMaster_->fieldByName(kCondition).asString() : QString();
    if (ui::TGridColumn *c = DBView->columnByFieldName(kCondition))
        c->properties.items = SpecificFormConditionNames(form);
    if (ui::TGridColumn *v = DBView->columnByFieldName(kValue))
        v->setTag(SpecificFormValueLookup(condition));
}

QString TfrmSpecificForms::pickFile(const QString &Current)
{
    QStringList filters;
    const QStringList parts = kReportFileFilter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts.at(i);
    const QString folder = core::run().ReportsPath;
    QFileDialog dialog(this, QString(), Current.isEmpty() ? folder : QFileInfo(Current).absolutePath());
    dialog.setNameFilters(filters);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

bool TfrmSpecificForms::validateEntry(db::DataSet &entry)
{
    const QList<QPair<QString, QString>> required{{kPrintForm, kPleaseSelectPrintForm},
                                                  {kCondition, kPleaseSelectCondition},
                                                  {kValue, kPleaseSelectConditionValue},
                                                  {kFile, kPleaseSelectFilename}};
    for (const auto &r : required)
        if (entry.fieldByName(r.first).asString().trimmed().isEmpty()) {
            dataContext().showWarning(r.second);
            return false;
        }
    return TScreenForm::validateEntry(entry);
}

void ShowSpecificForms()
{
    if (common::BringFormToFront(frmSpecificForms.data()))
        return;
    frmSpecificForms = new TfrmSpecificForms;
    common::PrepareScreen(frmSpecificForms.data());
    frmSpecificForms->setWindowModality(Qt::ApplicationModal);
    frmSpecificForms->show();
}

void RegisterOutputScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowSpecificForms"), [](const QVariantList &) {
        ShowSpecificForms();
        return QVariant();
    });
    RegisterOutputListing();
    RegisterInquiryDrillDown();
    RegisterReportsDeveloper();
    RegisterOutputSchedule();
    RegisterViewers();
    RegisterWorksheet();
}

} // namespace reporting
