#include "service/mobility/frmemailformerrors.h"

#include "common/datasetops.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"

#include <QGroupBox>
#include <QTabWidget>

namespace service {

namespace {

QPointer<TfrmEmailFormErrors> frmEmailFormErrors;

common::SubformDeclaration emailFormErrorsDeclaration()
{
    common::SubformDeclaration d;
    d.parent = {.table = QStringLiteral("INCOMINGDATAHEADER"),
                .codeField = QStringLiteral("EMAILID"),
                .listName = QStringLiteral("qryMaster_"),
                .header = {{QStringLiteral("EMAILID"), QStringLiteral("Email ID"), QStringLiteral("edtEmailID"), 260}}};
    d.formName = QStringLiteral("frmEmailFormErrors");
    d.caption = QStringLiteral("Email Form Errors ");
    d.storeName = QStringLiteral("EmailFormErrors");
    d.windowSize = QSize(1200, 640);
    d.listFields = {QStringLiteral("EMPLOYEENAME"), QStringLiteral("FILENAME"), QStringLiteral("RECORDERRORS")};
    d.listCondition = QStringLiteral("RECORDERRORS=1");
    d.listOrder = QStringLiteral("EMPLOYEENAME");
    ui::ColumnDecl errors = common::SubformColumn(QStringLiteral("RECORDERRORS"), QStringLiteral("Errors"), 60);
    errors.properties.kind = ui::EditorKind::CheckBox;
    d.listColumns = {common::SubformColumn(QStringLiteral("EMPLOYEENAME"), QStringLiteral("Employee"), 180),
                     common::SubformColumn(QStringLiteral("EMAILID"), QStringLiteral("Email ID"), 320),
                     common::SubformColumn(QStringLiteral("FILENAME"), QStringLiteral("File Name"), 320), errors};

    d.table = QStringLiteral("INCOMINGDATA");
    ui::ColumnDecl headerOrLine =
        common::SubformColumn(QStringLiteral("HEADERORLINE"), QStringLiteral("Header (H) or Line (L)"), 130);
    // The table takes nothing else: offering only these keeps a typing slip
    // from reaching the database as a refused row.
    headerOrLine.properties.kind = ui::EditorKind::Combo;
    headerOrLine.properties.items = {QStringLiteral("H"), QStringLiteral("L")};
    headerOrLine.properties.dropDownListOnly = true;
    d.columns = {common::SubformColumn(QStringLiteral("EMPLOYEENAME"), QStringLiteral("Employee"), 140),
                 common::SubformColumn(QStringLiteral("EMAILID"), QStringLiteral("Email ID"), 180),
                 common::SubformColumn(QStringLiteral("FILENAME"), QStringLiteral("File Name"), 160), headerOrLine,
                 common::SubformColumn(QStringLiteral("GROUPNAME"), QStringLiteral("Group"), 100)};
    for (int i = 1; i <= 20; ++i) {
        const QString n = QString::number(i);
        d.columns << common::SubformColumn(QStringLiteral("FIELD%1NAME").arg(n), QStringLiteral("Field %1 Name").arg(n),
                                           110)
                  << common::SubformColumn(QStringLiteral("FIELD%1VALUE").arg(n),
                                           QStringLiteral("Field %1 Value").arg(n), 130);
    }
    ui::ColumnDecl inError = common::SubformColumn(QStringLiteral("RECORDINERROR"), QStringLiteral("In Error"), 60);
    inError.properties.kind = ui::EditorKind::CheckBox;
    // The reading-in's own words: shown, never written.
    ui::ColumnDecl message = common::SubformColumn(QStringLiteral("LOGMESSAGE"), QStringLiteral("Error Message"), 300);
    message.readOnly = true;
    d.columns << inError << message;
    d.entryReadOnlyFields = {QStringLiteral("LOGMESSAGE")};
    return d;
}

} // namespace

TfrmEmailFormErrors::TfrmEmailFormErrors(QWidget *parent) : TfrmSubform(emailFormErrorsDeclaration(), parent)
{
    // The Detail page is the e-mail's rows alone.
    gbMain->setVisible(false);
    gbNotes->setTitle(QString());
    // The record buttons work on the rows of the chosen e-mail: they show
    // with them only.
    connect(pcMaster, &QTabWidget::currentChanged, this, &TfrmEmailFormErrors::showRecordButtons);
    showRecordButtons();
    // The list is read when the screen opens; only a save into an empty
    // list reads it again.
    const auto posted = qryMasterEntry_->afterPost;
    qryMasterEntry_->afterPost = [this, posted](db::DataSet &row) {
        if (posted)
            posted(row);
        if (!qryParent_->isActive() || qryParent_->isEmpty())
            common::RefreshDataSet(*qryParent_, false, true, false);
    };
}

TfrmEmailFormErrors::~TfrmEmailFormErrors() = default;

void TfrmEmailFormErrors::showRecordButtons()
{
    pnlDBButtons->setVisible(onDetailPage());
}

void ShowEmailFormErrors(const QString &Text)
{
    common::ShowSubformWith(frmEmailFormErrors, QString(), [&Text] {
        auto *f = new TfrmEmailFormErrors;
        f->passedText = Text;
        return f;
    });
}

} // namespace service
