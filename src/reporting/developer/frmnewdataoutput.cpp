/*
 * Builds and runs the dialog that collects the answers for a new data output, made from scratch or
 * copied from a row of OUTPUTMASTER. The text editors are bound to a one-row memory table and the
 * radio groups write their button ids into the same row, so the handlers read the current choices
 * from there. Choosing scratch or copy, picking a source and changing the use refill fields and
 * enable or lock editors. Create checks the row, posts it and sets Result, after which
 * ShowNewDataOutput hands the answers out.
 */
#include "reporting/developer/frmnewdataoutput.h"

#include "common/datasetops.h"
#include "common/existencetests.h"
#include "common/frmqrylookup.h"
#include "common/rowreads.h"
#include "common/screenprep.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace reporting {

namespace {

// The position in this list is both the button id and the OutputType value, so the order must
// stay: a caption put in front would turn Report into type 1 and break kReportType.
const QStringList &typeCaptions()
{
    static const QStringList captions{QStringLiteral("Report"), QStringLiteral("Analysis"),
                                      QStringLiteral("Chart"),  QStringLiteral("Pivot"),
                                      QStringLiteral("Inquiry"), QStringLiteral("Edit View")};
    return captions;
}

// These are positions: 0 is the first type caption, and 0 and 1 are the ids the constructor gives
// the two use buttons.
constexpr int kReportType = 0;
constexpr int kCopyToCompany = 0;
constexpr int kAddNewToCompany = 1;

ui::TDBEdit *textEditor(const QString &Name, db::MemTable *Table, const QString &Field, QWidget *Parent)
{
    auto *edit = new ui::TDBEdit(Parent);
    edit->setObjectName(Name);
    edit->setDataBinding(Table, Field);
    return edit;
}

} // namespace

// The memory table comes first because the editors bind to it by field name. The signals are
// connected before the first selection is made, which is why that selection runs under m_showing.
TfrmNewDataOutput::TfrmNewDataOutput(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewDataOutput"));
    setWindowTitle(QStringLiteral("New Data Output"));

    tblNew_ = new db::MemTable(this);
    tblNew_->setObjectName(QStringLiteral("tblNew_"));
    using FT = db::FieldType;
    tblNew_->addField(QStringLiteral("OutputType"), FT::Integer);
    tblNew_->addField(QStringLiteral("OutputName"), FT::VarChar, 50);
    tblNew_->addField(QStringLiteral("NameToCopy"), FT::VarChar, 50);
    tblNew_->addField(QStringLiteral("OutputUse"), FT::Integer);
    tblNew_->addField(QStringLiteral("CopyOutputName"), FT::VarChar, 50);
    tblNew_->addField(QStringLiteral("OutputFileName"), FT::VarChar, 30);

    auto *layout = new QVBoxLayout(this);

    // rbScratch and rbCopy exclude each other because they share the dialog as parent; the type
    // and use buttons sit in their own group boxes and do not disturb them.
    rbScratch = new QRadioButton(QStringLiteral("Create From Scratch"), this);
    rbScratch->setObjectName(QStringLiteral("rbScratch"));
    layout->addWidget(rbScratch);
    rbType = new QGroupBox(QStringLiteral("Type"), this);
    rbType->setObjectName(QStringLiteral("rbType"));
    rbTypeButtons = new QButtonGroup(rbType);
    auto *types = new QGridLayout(rbType);
    for (int i = 0; i < typeCaptions().size(); ++i) {
        auto *b = new QRadioButton(typeCaptions().at(i), rbType);
        b->setObjectName(QStringLiteral("rbType") + QString::number(i));
        rbTypeButtons->addButton(b, i);
        // Three to a row: Inquiry, id 4, lands in row 1, column 1.
        types->addWidget(b, i / 3, i % 3);
    }
    layout->addWidget(rbType);
    auto *scratch = new QFormLayout;
    edtName = textEditor(QStringLiteral("edtName"), tblNew_, QStringLiteral("OutputName"), this);
    scratch->addRow(QStringLiteral("Name"), edtName);
    layout->addLayout(scratch);

    rbCopy = new QRadioButton(QStringLiteral("Copy from another "), this);
    rbCopy->setObjectName(QStringLiteral("rbCopy"));
    layout->addWidget(rbCopy);
    auto *copy = new QFormLayout;
    edtCopyFrom = new ui::TButtonEdit(this);
    edtCopyFrom->setObjectName(QStringLiteral("edtCopyFrom"));
    edtCopyFrom->pressF3 = true;
    // Filled only by the pick list, so that the name shown and the key
    // kept belong to the same row.
    edtCopyFrom->setReadOnly(true);
    edtCopyFrom->setDataBinding(tblNew_, QStringLiteral("NameToCopy"));
    copy->addRow(QStringLiteral("Output to be Copied"), edtCopyFrom);
    edtCopyName = textEditor(QStringLiteral("edtCopyName"), tblNew_, QStringLiteral("CopyOutputName"), this);
    copy->addRow(QStringLiteral("Name"), edtCopyName);
    rgpUse = new QGroupBox(QStringLiteral("This new output will..."), this);
    rgpUse->setObjectName(QStringLiteral("rgpUse"));
    rgpUseButtons = new QButtonGroup(rgpUse);
    auto *uses = new QVBoxLayout(rgpUse);
    const QStringList useCaptions{QStringLiteral("Copy to Company"), QStringLiteral("Add New to Company")};
    for (int i = 0; i < useCaptions.size(); ++i) {
        auto *b = new QRadioButton(useCaptions.at(i), rgpUse);
        b->setObjectName(QStringLiteral("rgpUse") + QString::number(i));
        rgpUseButtons->addButton(b, i);
        uses->addWidget(b);
    }
    copy->addRow(rgpUse);
    edtReportName = textEditor(QStringLiteral("edtReportName"), tblNew_, QStringLiteral("OutputFileName"), this);
    copy->addRow(QStringLiteral("Report File Name"), edtReportName);
    layout->addLayout(copy);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("Create"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    // toggled also fires for the button being switched off; without the test of on, a change to
    // copy would run the scratch handler too.
    connect(rbScratch, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_showing)
            core::RunHandler([this] { rbScratchClick(); });
    });
    connect(rbCopy, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_showing)
            core::RunHandler([this] { rbCopyClick(); });
    });
    // idClicked follows a click and not setChecked, so showType and showUse can move the marks
    // without writing the row again.
    connect(rbTypeButtons, &QButtonGroup::idClicked, this, [this](int id) {
        core::RunHandler([this, id] { setField("OutputType", id); });
    });
    connect(rgpUseButtons, &QButtonGroup::idClicked, this, [this](int id) {
        core::RunHandler([this, id] {
            // Stored first, because rgpUsePropertiesChange reads the use back from the row.
            setField("OutputUse", id);
            if (copying())
                rgpUsePropertiesChange();
        });
    });
    connect(edtCopyFrom, &ui::TButtonEdit::buttonClicked, this,
            [this](int) { core::RunHandler([this] { edtCopyFromPropertiesButtonClick(); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });

    tblNew_->open();
    tblNew_->append();
    setField("OutputType", 0);
    setField("OutputUse", 0);
    // While the flag is up, checking the button does not run rbScratchClick; showEvent runs it
    // once the dialog is shown, as it also sets the focus.
    m_showing = true;
    rbScratch->setChecked(true);
    m_showing = false;
    showType();
    showUse();
}

// Brings the dialog into its scratch state whenever the program shows it. Spontaneous events come
// from the window system, such as restoring a minimised window, and are left out because
// rbScratchClick would empty the copy fields already filled.
void TfrmNewDataOutput::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    if (!Event->spontaneous())
        core::RunHandler([this] { rbScratchClick(); });
}

int TfrmNewDataOutput::intField(const char *Name) const
{
    return int(db::variantInt64(tblNew_->fieldByName(QLatin1String(Name)).value()));
}

QString TfrmNewDataOutput::textField(const char *Name) const
{
    return tblNew_->fieldByName(QLatin1String(Name)).asString();
}

void TfrmNewDataOutput::setField(const char *Name, const QVariant &Value)
{
    common::EnsureDataSetEditing(*tblNew_);
    tblNew_->fieldByName(QLatin1String(Name)).setValue(Value);
}

// A type without a button, such as 9, gives null from button() and leaves the former mark
// standing.
void TfrmNewDataOutput::showType()
{
    if (QAbstractButton *b = rbTypeButtons->button(intField("OutputType")))
        b->setChecked(true);
}

void TfrmNewDataOutput::showUse()
{
    if (QAbstractButton *b = rgpUseButtons->button(intField("OutputUse")))
        b->setChecked(true);
}

bool TfrmNewDataOutput::copying() const
{
    return rbCopy->isChecked();
}

// The file name is open only for a new report copy: use 1 with type 0 enables it, use 1 with type
// 2 (Chart) does not.
void TfrmNewDataOutput::enableReportName()
{
    edtReportName->setEnabled(copying() && intField("OutputUse") == kAddNewToCompany
                              && intField("OutputType") == kReportType);
}

// Drops the copy choices from the row as well as locking their editors, so answers() returns no
// NameToCopy for an output made from scratch. The use goes back to 0, and showUse moves the mark
// to match.
void TfrmNewDataOutput::rbScratchClick()
{
    setField("OutputUse", kCopyToCompany);
    setField("NameToCopy", QString());
    setField("CopyOutputName", QString());
    showUse();
    edtCopyFrom->setEnabled(false);
    edtCopyName->setEnabled(false);
    edtReportName->setEnabled(false);
    rgpUse->setEnabled(false);
    rbType->setEnabled(true);
    edtName->setEnabled(true);
    ui::focusEditor(edtName);
}

// Coming from scratch the use is 0, so the copy name starts locked and is filled by the pick; it
// opens when the use changes to 1. The type is locked because it follows the source.
void TfrmNewDataOutput::rbCopyClick()
{
    edtCopyFrom->setEnabled(true);
    rgpUse->setEnabled(true);
    edtCopyName->setEnabled(intField("OutputUse") == kAddNewToCompany);
    enableReportName();
    rbType->setEnabled(false);
    edtName->setEnabled(false);
    ui::focusEditor(edtCopyFrom);
}

void TfrmNewDataOutput::edtCopyFromPropertiesButtonClick()
{
    QString key;
    common::LookupRecord(QStringLiteral("OUTPUTMASTER"),
                         QStringLiteral("SYSUNIQUEID,OUTPUTNAME,OUTPUTTYPENAME,OUTPUTGROUP,OUTPUTLEVEL"),
                         QStringLiteral("F,T,T,T,T,"), QStringLiteral("SYSID,Name,Type,Category,Level,"),
                         QStringLiteral("SYSUNIQUEID"), QStringLiteral("SYSUNIQUEID"), QStringLiteral("Select an Output"),
                         QString(), QString(), QStringLiteral("OUTPUTNAME"), QString(), QString(), QString(), -1, key);
    // No key means nothing was picked; the earlier choice stays as it was.
    if (key.trimmed().isEmpty())
        return;
    // The pick list hands back only the key, so the name and the numeric type are read from the
    // row itself. If the row is gone by now, nothing changes.
    const common::FirstRow row = common::ReadFirstRow(
        QStringLiteral("select first 1 SYSUNIQUEID, OUTPUTNAME, OUTPUTTYPE from OUTPUTMASTER where SYSUNIQUEID=:ID"),
        {{QStringLiteral("ID"), key.trimmed().toLongLong()}});
    if (!row.Found)
        return;
    m_copyKey = row.value(QStringLiteral("SYSUNIQUEID")).toDouble();
    const QString name = db::variantText(row.value(QStringLiteral("OUTPUTNAME")));
    setField("NameToCopy", name);
    // Copy to Company keeps the source's name; with Add New to Company, a name already typed
    // survives a new pick.
    if (intField("OutputUse") == kCopyToCompany)
        setField("CopyOutputName", name);
    setField("OutputType", int(db::variantInt64(row.value(QStringLiteral("OUTPUTTYPE")))));
    showType();
    // The report file name belongs to a new report only: the type may have
    // changed under the use chosen before.
    enableReportName();
}

// Going to use 0 restores the source's name, if one is picked, and locks both editors. Going to
// use 1 empties the name, so that the user enters one for the new output.
void TfrmNewDataOutput::rgpUsePropertiesChange()
{
    if (intField("OutputUse") == kCopyToCompany) {
        const QString name = textField("NameToCopy");
        if (!name.trimmed().isEmpty())
            setField("CopyOutputName", name);
        edtCopyName->setEnabled(false);
        edtReportName->setEnabled(false);
        return;
    }
    edtCopyName->setEnabled(true);
    enableReportName();
    setField("CopyOutputName", QString());
}

// Leaves the dialog open with its entries, since the callers return straight after it. The cast
// gives null for an editor that is not a QLineEdit, which then only gets the focus.
void TfrmNewDataOutput::refuse(const QString &Message, QWidget *Editor)
{
    core::ShowMessageDialog(Message, core::MsgKind::Information, ui::BtnOK);
    ui::focusEditor(Editor);
    if (auto *edit = qobject_cast<QLineEdit *>(Editor))
        edit->selectAll();
}

// Only rows at Company level count; the same name at another level does not block a copy.
bool CompanyOutputExists(const QString &Name)
{
    return common::RecordExistsWhere(QStringLiteral("OUTPUTMASTER"), QStringLiteral("OUTPUTNAME"), Name,
                                     QStringLiteral("OUTPUTLEVEL='Company'"));
}

// Checks in the order of the editors on screen and stops at the first failure, so one message is
// shown for each press of Create.
void TfrmNewDataOutput::btnOKClick()
{
    if (!copying()) {
        if (textField("OutputName").trimmed().isEmpty())
            return refuse(kNewDataOutputEnterName, edtName);
    } else {
        const bool addNew = intField("OutputUse") == kAddNewToCompany;
        const QString toCopy = textField("NameToCopy");
        if (toCopy.trimmed().isEmpty())
            return refuse(kNewDataOutputSelectCopy, edtCopyFrom);
        // Under Copy to Company the copy carries the source's name, so that name must still be
        // free at Company level.
        if (!addNew && CompanyOutputExists(toCopy))
            return refuse(kNewDataOutputCompanyExists, edtCopyFrom);
        const QString copyName = textField("CopyOutputName");
        if (copyName.trimmed().isEmpty())
            return refuse(kNewDataOutputEnterName, edtCopyName);
        if (addNew && intField("OutputType") == kReportType) {
            const QString file = textField("OutputFileName");
            if (file.trimmed().isEmpty())
                return refuse(kNewDataOutputEnterReportName, edtReportName);
            // Any dot is refused, not just a known extension: both "sales.rpt" and "sales.v2"
            // fail.
            if (file.contains(QLatin1Char('.')))
                return refuse(kNewDataOutputRemoveExtension, edtReportName);
            if (file.contains(QLatin1Char('\\')))
                return refuse(kNewDataOutputRemovePath, edtReportName);
            if (CompanyOutputExists(copyName))
                return refuse(kNewDataOutputCompanyExists, edtCopyName);
        }
    }
    common::PostDataSetWithRetry(*tblNew_);
    // A row still in edit state has not been posted, so the dialog stays open and Result stays
    // false.
    if (tblNew_->isEditing())
        return;
    Result = true;
    accept();
}

// Closing by Escape or the title bar goes to reject() without passing here; Result is then still
// false from its initialiser.
void TfrmNewDataOutput::btnCancelClick()
{
    Result = false;
    reject();
}

// Reads the row, not the editors, so it works after the dialog has closed. The key comes from
// m_copyKey, as the row has no field for it.
NewDataOutputAnswers TfrmNewDataOutput::answers() const
{
    NewDataOutputAnswers a;
    a.OutputType = intField("OutputType");
    a.OutputName = textField("OutputName");
    a.NameToCopy = textField("NameToCopy");
    a.CopyKey = m_copyKey;
    a.OutputFileName = textField("OutputFileName");
    a.CopyOutputName = textField("CopyOutputName");
    a.OutputUse = intField("OutputUse");
    return a;
}

// Result decides, not the return value of exec(). Unless Create succeeded, Answers is left
// untouched; the values are copied out before the local dialog is destroyed.
bool ShowNewDataOutput(NewDataOutputAnswers &Answers)
{
    TfrmNewDataOutput dialog;
    common::PrepareScreen(&dialog, -1, QString());
    dialog.exec();
    if (!dialog.Result)
        return false;
    Answers = dialog.answers();
    return true;
}

} // namespace reporting
