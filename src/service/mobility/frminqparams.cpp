#include "service/mobility/frminqparams.h"

#include "core/editrepository.h"
#include "core/messagedialog.h"
#include "core/fieldlookups.h"
#include "core/screenregistry.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace service {

QString GetInquiryHTMLBody(const QString &Employee, const QString &InquiryType, const QString &InquiryName,
                           const QString &SelectedValue)
{
    QString body;
    try {
        // The stored fragments are the company's own SQL: whatever they say,
        // the body is only read.
        db::runInOwnTransaction(
            core::companyDatabase(),
            [&](db::Transaction &t) {
                body = db::resolveBlob(
                           db::selectValue(core::companyDatabase(),
                                           QStringLiteral("select INQUIRYHTMLBODY from RETURN_INQUIRYBODY(:E, :T, :N, :V)"),
                                           {{QStringLiteral("E"), Employee},
                                            {QStringLiteral("T"), InquiryType},
                                            {QStringLiteral("N"), InquiryName},
                                            {QStringLiteral("V"), SelectedValue}},
                                           &t))
                           .toString();
            },
            db::TransactionParams::read());
    } catch (const db::DbError &e) {
        if (e.serverMessage().contains(QLatin1String("INQUIRY_NOT_SELECT"), Qt::CaseInsensitive))
            throw core::RecordRefused(kInquiryNotSelect);
        throw;
    }
    return body;
}

InquiryValueBox InquiryValueBoxFor(const QString &InquiryType)
{
    static const struct {
        const char *type;
        const char *label;
        int lookup;
    } kinds[] = {{"CUSTOMERINQUIRY", "Customer", 1015}, {"SUPPLIERINQUIRY", "Supplier", 1001},
                 {"JOBINQUIRY", "Job", 1075},           {"ASSEMBLYINQUIRY", "Assembly", 1082},
                 {"DELIVERYINQUIRY", "Delivery", 1048}, {"PRODUCTINQUIRY", "Product", 1004},
                 {"INTERNALINQUIRY", "", 0}};
    for (const auto &k : kinds)
        if (InquiryType == QLatin1String(k.type))
            return {QLatin1String(k.label), k.lookup};
    return {QStringLiteral("Value"), 0};
}

namespace {

ui::TButtonEdit *lookupEdit(QWidget *Parent, const char *Name, int Lookup)
{
    auto *e = new ui::TButtonEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    e->setRepositoryItem(core::kEditTwoButtonLookup);
    e->setTag(Lookup);
    return e;
}

} // namespace

TfrmInqParams::TfrmInqParams(const QString &InquiryType, const QString &InquiryName, QWidget *parent)
    : QDialog(parent), m_type(InquiryType), m_name(InquiryName)
{
    setObjectName(QStringLiteral("frmInqParams"));
    setWindowTitle(QStringLiteral("Inquiry Parameters"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    const InquiryValueBox box = InquiryValueBoxFor(InquiryType);
    lblValue = new QLabel(box.label.isEmpty() ? QStringLiteral("Value") : box.label, this);
    lblValue->setObjectName(QStringLiteral("lblValue"));
    edtValue = lookupEdit(this, "edtValue", box.lookup);
    form->addRow(lblValue, edtValue);
    auto *lblEmployee = new QLabel(QStringLiteral("Employee"), this);
    edtEmployee = lookupEdit(this, "edtEmployee", 1040);
    form->addRow(lblEmployee, edtEmployee);
    // An internal inquiry is about no record: the employee alone.
    if (box.label.isEmpty()) {
        lblValue->hide();
        edtValue->hide();
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, sizeHint().height());
}

void TfrmInqParams::btnOKClick()
{
    const QString value = edtValue->isVisibleTo(this) ? edtValue->text() : QString();
    const QString body = GetInquiryHTMLBody(edtEmployee->text(), m_type, m_name, value);
    core::CallOpenRoutine(QStringLiteral("ShowHTMLViewer"), {body});
}

void ShowInquiryParams(const QString &InquiryType, const QString &InquiryName)
{
    TfrmInqParams dialog(InquiryType, InquiryName, QApplication::activeWindow());
    dialog.exec();
}

} // namespace service
