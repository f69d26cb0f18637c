/*
 * Keeps the list and entry page of the solutions and publishes one of them as a numbered package.
 * The specification describes the form, and the constructor adds the checks that run before a row
 * is posted and connects the two buttons. An upload saves pending edits, asks for the password,
 * has the service confirm it, posts the package and only then writes the new version back into the
 * same row. Each of these steps ends the upload when it fails, so the stored version moves only
 * after a successful post.
 */
#include "service/mobility/frmstandalonesolutions.h"

#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/messagedialog.h"
#include "core/valuelists.h"
#include "platform/db/dataset.h"
#include "platform/ui/actionstrip.h"
#include "service/mobility/mobilitylines.h"
#include "service/mobility/solutionpackage.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace service {

namespace {

using namespace ui;

QPointer<TfrmStandaloneSolutions> frmStandaloneSolutions;

const QString kSolutionId = QStringLiteral("SOLUTIONID");

QString entryText(db::DataSet *Entry, const char *Field)
{
    return common::EntryText(Entry, QLatin1String(Field));
}

} // namespace

common::RecordScreenSpec TfrmStandaloneSolutions::solutionsSpec()
{
    common::RecordScreenSpec s{.formName = "frmStandaloneSolutions", .caption = "Standalone Solutions"};
    // The list reads just the four columns it needs; the version, employee and private code fields
    // belong to the detail form below.
    s.list = common::MasterList(
        QStringLiteral("MOBILITYSOLUTIONS"),
        QStringLiteral("select SYSUNIQUEID, SOLUTIONID, SOLUTIONNAME, SOLUTIONDESCRIPTION from MOBILITYSOLUTIONS "
                       "order by SOLUTIONID"),
        {{"SOLUTIONID", "Solution ID", 160}, {"SOLUTIONNAME", "Solution Name", 220},
         {"SOLUTIONDESCRIPTION", "Solution Description", 340}});
    s.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlHeader", .groups = {{.name = "grpSolution", .fields = {
            {.name = "edtSolutionID", .field = "SOLUTIONID", .caption = "Solution ID", .maxLength = 50,
             .boldLabel = true},
            lookupField("edtSolutionEmployee", "SOLUTIONEMPLOYEE", "Employee Name for Settings", 1040),
            wholeRow(editField("edtSolutionName", "SOLUTIONNAME", "Solution Name", 100)),
            wholeRow(editField("edtSolutionDescription", "SOLUTIONDESCRIPTION", "Solution Description", 255)),
            readOnlyField("edtVersionNumber", "VERSIONNUMBER", "Version No"),
            readOnlyField("edtVersionDate", "VERSIONDATE", "Version Date"),
            checkField("chbxIsPrivate", "ISPRIVATE", "Solution Is Private"),
            editField("edtPrivateCode", "PRIVATESOLUTIONCODE", "Private Code", 50),
            wholeRow(readOnlyField("edtPrivateClientCode", "PRIVATECLIENTCODE",
                                   "Returned Private Code (Give to Client)")),
            onNewRow(buttonField("btnUpload", "Upload Solution Package")),
            buttonField("btnCopyCode", "Copy to clipboard")}}}}}};
    s.codeField = kSolutionId;
    s.listAfterCancelledInsert = true;
    s.storeName = QStringLiteral("StandaloneSolutions");
    // The private code means something only for a private solution; it
    // keeps its text (and is still sent) when the box is unticked.
    s.rules = {enabledWhileSet({"edtPrivateCode"}, "ISPRIVATE"), enabledWhileNew({"edtSolutionID"})};
    return s;
}

TfrmStandaloneSolutions::TfrmStandaloneSolutions(QWidget *parent) : TRecordScreen(solutionsSpec(), parent)
{
    resize(820, 520);
    actionStrip()->addCloseButton();
    btnRelated->hide();
    // The handler already installed is captured before this one takes its place, and is called at
    // the end. Dropping that call would lose whatever check the base had put there. A refusal
    // thrown here leaves before the earlier handler runs.
    qryMasterEntry_->beforePost = [earlier = qryMasterEntry_->beforePost](db::DataSet &d) {
        if (FieldIsBlank(d, kSolutionId))
            throw core::RecordRefused(QStringLiteral("Please enter a Solution ID"));
        // Looked up only for a new row, because a stored row would find itself and could never be
        // saved again. The rules above match this: the ID can be entered only while the row is
        // new.
        if (d.state() == db::DataSetState::Insert
            && common::RecordExists(QStringLiteral("MOBILITYSOLUTIONS"), kSolutionId, d.fieldByName(kSolutionId).asString()))
            throw core::RecordRefused(QStringLiteral("Sorry - Duplicates are not allowed"));
        if (earlier)
            earlier(d);
    };
    btnUpload = component<QPushButton>(QStringLiteral("btnUpload"));
    btnCopyCode = component<QPushButton>(QStringLiteral("btnCopyCode"));
    connect(btnUpload, &QPushButton::clicked, this, &TfrmStandaloneSolutions::btnUploadClick);
    connect(btnCopyCode, &QPushButton::clicked, this, &TfrmStandaloneSolutions::btnCopyCodeClick);
    // Posting a new solution changes the state without moving to another row, so this is what
    // enables both buttons right after the first save.
    connect(qryMasterEntry_, &db::DataSet::stateChanged, this, [this] { updateActions(); });
}

TfrmStandaloneSolutions::~TfrmStandaloneSolutions() = default;

void TfrmStandaloneSolutions::updateActions()
{
    // The base sets its own actions first; the two buttons below are this screen's own and are
    // tested for null, since they are assigned only late in the constructor.
    TRecordScreen::updateActions();
    // Both work on a saved solution.
    const bool saved = qryMasterEntry_ && qryMasterEntry_->isActive() && !qryMasterEntry_->isEmpty()
        && qryMasterEntry_->state() != db::DataSetState::Insert;
    if (btnUpload)
        btnUpload->setEnabled(saved);
    if (btnCopyCode)
        btnCopyCode->setEnabled(saved);
}

void TfrmStandaloneSolutions::btnUploadClick()
{
    core::RunHandler([this] { upload(); });
}

// Runs the whole upload in order, leaving at the first step that does not succeed. Nothing is
// written to the row until the package has been posted.
void TfrmStandaloneSolutions::upload()
{
    // The package is of the solution as stored: pending edits go first.
    if (qryMasterEntry_->isEditing() && !saveEntry())
        return;
    // Tested after the save, since every later step reads the current row.
    if (!qryMasterEntry_->isActive() || qryMasterEntry_->isEmpty())
        return;
    // A package of nobody's settings would replace the published one with
    // empty tables.
    if (entryText(qryMasterEntry_, "SOLUTIONEMPLOYEE").trimmed().isEmpty()) {
        core::ShowMessageDialog(QStringLiteral("Please enter the Employee Name for Settings"), core::MsgKind::Warning,
                                ui::BtnOK);
        return;
    }
    // Filled by the call below when it returns true; the upload ends before asking for a password
    // if there is no base address.
    QString base;
    if (!SolutionApiBaseForRequest(base))
        return;
    QInputDialog ask(this);
    ask.setWindowTitle(QStringLiteral("Solution Provider Password"));
    ask.setLabelText(QStringLiteral("Please enter password"));
    ask.setInputMode(QInputDialog::TextInput);
    ask.setTextEchoMode(QLineEdit::Password);
    if (ask.exec() != QDialog::Accepted)
        return;
    const QString password = ask.textValue();

    // The values are copied from the row only now, after the pending edits were saved, so the
    // package carries what is stored.
    SolutionUpload solution;
    solution.solutionId = entryText(qryMasterEntry_, "SOLUTIONID");
    solution.employee = entryText(qryMasterEntry_, "SOLUTIONEMPLOYEE");
    solution.name = entryText(qryMasterEntry_, "SOLUTIONNAME");
    solution.description = entryText(qryMasterEntry_, "SOLUTIONDESCRIPTION");
    solution.isPrivate = common::EntryFlag(qryMasterEntry_, QStringLiteral("ISPRIVATE"));
    solution.privateCode = entryText(qryMasterEntry_, "PRIVATESOLUTIONCODE");

    const SolutionAnswer check = SolutionHttpGet(base + QStringLiteral("/providerid?solid=")
                                                 + core::EncodeURLText(solution.solutionId)
                                                 + QStringLiteral("&solpass=") + core::EncodeURLText(password));
    // The service answers in plain words, and trimming lets a trailing line break pass. NOID and
    // PASSFAIL each have their own message.
    const QString answer = check.text.trimmed();
    if (answer == QLatin1String("NOID")) {
        core::ShowMessageDialog(QStringLiteral("The Solution ID was not found"), core::MsgKind::Warning, ui::BtnOK);
        return;
    }
    if (answer == QLatin1String("PASSFAIL")) {
        core::ShowMessageDialog(QStringLiteral("The password is incorrect"), core::MsgKind::Warning, ui::BtnOK);
        return;
    }
    // Going on takes both a successful request and the exact answer OK; an error page with other
    // text never reaches the posting step.
    if (!check.succeeded() || answer != QLatin1String("OK"))
        return;

    // The next version is worked out once and used for both the package and the row, so the two
    // agree: a stored 4 is sent as 5 and saved as 5.
    const int version = qryMasterEntry_->fieldByName(QStringLiteral("VERSIONNUMBER")).asInt() + 1;
    QString clientCode;
    // The post fills clientCode, which is stored below and is what the copy button later puts on
    // the clipboard.
    if (!PostSolutionPackage(solution, version, clientCode)) {
        core::ShowMessageDialog(QStringLiteral("The Solution did not upload"), core::MsgKind::Warning, ui::BtnOK);
        return;
    }
    // The row left edit mode with the save at the top, so it is opened again here. The form shows
    // these three fields read-only, which makes this the place where the screen sets them.
    qryMasterEntry_->edit();
    qryMasterEntry_->fieldByName(QStringLiteral("VERSIONNUMBER")).setValue(version);
    qryMasterEntry_->fieldByName(QStringLiteral("VERSIONDATE")).setValue(QDateTime::currentDateTime());
    qryMasterEntry_->fieldByName(QStringLiteral("PRIVATECLIENTCODE")).setValue(clientCode);
    // The success message waits until the new version is stored as well.
    if (!saveEntry())
        return;
    core::ShowInformationMessage(QStringLiteral("The Solution was uploaded"));
}

// Copies the code returned for the client, not the private code typed in the field above it.
void TfrmStandaloneSolutions::btnCopyCodeClick()
{
    core::RunHandler([this] {
        QApplication::clipboard()->setText(entryText(qryMasterEntry_, "PRIVATECLIENTCODE"));
        core::ShowInformationMessage(QStringLiteral("Private code copied to clipboard"));
    });
}

// Brings an open screen forward instead of creating a second one. The pointer is set before the
// modal run, because that call does not return until the screen is closed and a further request in
// the meantime must find the form.
void ShowStandaloneSolutions()
{
    if (common::BringFormToFront(frmStandaloneSolutions.data()))
        return;
    auto *form = new TfrmStandaloneSolutions();
    frmStandaloneSolutions = form;
    common::PrepareScreen(form);
    common::RunScreenModally(form);
}

} // namespace service
