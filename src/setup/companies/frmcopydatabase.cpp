/*
 * Shows the dialog that makes a new company and carries out the whole job when OK is pressed. The
 * constructor fills the controls, newDatabasePrompt supplies a file name, and listTemplates fills
 * m_templates, from which runOK later takes the chosen page's path. runOK checks the input first,
 * then copies or creates the database through TDBCopy, rebuilds the search indexes and finally
 * adds the company to the company file. A step that fails returns early with the dialog still
 * open, so the entry is written only after the steps before it have gone through. ShowCopyDatabase
 * keeps a single dialog at a time.
 */
#include "setup/companies/frmcopydatabase.h"

#include "common/screenprep.h"
#include "common/searchindex.h"
#include "core/companychoice.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/newcompany.h"
#include "core/progress.h"
#include "core/providers.h"
#include "core/runstate.h"
#include "core/scripthost.h"
#include "core/workstation.h"
#include "platform/crypto/signature.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/settings/settings.h"
#include "platform/ui/grideditors.h"
#include "setup/companies/dbcopy.h"
#include "setup/companies/frmmulticomp.h"
#include "setup/setupscreens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QDateTime>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace setup {

namespace {

const QString kProposedName = QStringLiteral("tarvane.fdb");
// A QPointer turns null when the form is destroyed, so ShowCopyDatabase can test it without
// meeting a dangling pointer.
QPointer<TfrmCopyDatabase> frmCopyDatabase;

void showError(const QString &text)
{
    core::ShowMessageDialog(text, core::MsgKind::Error, ui::BtnOK);
}

// The folder part of a typed path ("/" or "\" separated).
QString folderOf(const QString &path)
{
    // The later of the two separators counts, so mixed paths work: "C:\data/x.fdb" gives
    // "C:\data/". The separator stays in the result, which lets runOK get the file name by
    // skipping exactly that many characters.
    const int cut = int(std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))));
    return cut < 0 ? QString() : path.left(cut + 1);
}

} // namespace

// Hands out a reference to one static function object, so a caller can put another prompt in its
// place; browseDatabaseFile then uses that one. The default opens a save dialog, and an empty
// result means nothing was chosen.
NewDatabasePrompt &newDatabasePrompt()
{
    static NewDatabasePrompt prompt = [](QWidget *parent) {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // setNameFilters wants a list, so the converted filter text is cut at the ";;" that Qt
        // puts between filters.
        dialog.setNameFilters(ui::dialogFilter(QStringLiteral("Database Files (*.fdb)|*.fdb|All Files (*.*)|*.*"))
                                  .split(QStringLiteral(";;")));
        dialog.setDefaultSuffix(QStringLiteral("fdb"));
        dialog.selectFile(kProposedName);
        // An existing file is refused afterwards, not overwritten.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                        : QString();
    };
    return prompt;
}

QString CopyDatabaseInputRefusal(const QString &CompanyID, const QString &DatabaseFile)
{
    if (CompanyID.trimmed().isEmpty())
        return QStringLiteral("Please enter a Compnay ID");
    // The text is tested untrimmed, so "AB " is refused as well as "A B", while an ID of nothing
    // but spaces has already got the first message.
    if (CompanyID.contains(QLatin1Char(' ')))
        return QStringLiteral("Please remove any spaces from the Compnay ID");
    if (DatabaseFile.trimmed().isEmpty())
        return QStringLiteral("Please enter a Database Filename");
    // "new.fdb" has no folder part and stops here; "C:\data\new.fdb" passes.
    if (folderOf(DatabaseFile.trimmed()).isEmpty())
        return QStringLiteral("Please include a path for the Database Filename");
    return QString();
}

// Works line by line: lines are skipped up to the opening tag, then collected up to the closing
// one. Text on the same line as either tag is dropped, and a tag with attributes is not
// recognised. For "<BODY>", "A=1", "</BODY>" on three lines the result is "A=1" and a line break.
QString TemplatePageBody(const QString &Html)
{
    QString body;
    bool inside = false;
    for (const QString &line : Html.split(QLatin1Char('\n'))) {
        const QString upper = line.toUpper();
        if (!inside) {
            if (upper.contains(QLatin1String("<BODY>")))
                inside = true;
            continue;
        }
        if (upper.contains(QLatin1String("</BODY>")))
            return body;
        QString kept = line;
        // The page is split at line feeds, so one with Windows line ends still has a carriage
        // return on each line; it is cut so that the result has plain line feeds.
        if (kept.endsWith(QLatin1Char('\r')))
            kept.chop(1);
        body += kept + QLatin1Char('\n');
    }
    // Reached when the closing tag is missing: a page cut short gives nothing at all, not the part
    // that did arrive.
    return QString();
}

// The setting is read again on each call, so a changed key takes effect without a restart. Blanks
// around the base64 text are trimmed before decoding.
QByteArray TemplatePublicKey()
{
    return QByteArray::fromBase64(
        settings::readString(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\TemplatePublicKey"))
            .trimmed()
            .toLatin1());
}

QString FetchVerifiedTemplate(const QString &PagePath)
{
    const QString page = core::FetchMakerWebPage(PagePath);
    const QString signature = core::FetchMakerWebPage(PagePath + QStringLiteral(".sig"));
    // The signature is checked over the UTF-8 bytes of the page as fetched, markup included. The
    // body may therefore be taken out only afterwards, from the text returned here. An empty page
    // is turned down before the signature is looked at.
    if (page.isEmpty()
        || !crypto::verifyDetachedSignature(page.toUtf8(), QByteArray::fromBase64(signature.trimmed().toLatin1()),
                                            TemplatePublicKey()))
        return QString();
    return page;
}

TfrmCopyDatabase::TfrmCopyDatabase(QWidget *parent)
    : TScreenForm(QStringLiteral("frmCopyDatabase"), QStringLiteral("Copy / Create  Company"), parent)
{
    core::TdmModule *dm = core::dmModule();
    // Without a data module the installation counts as a single workstation. The flag decides
    // which fields show, and makes runOK work without a server name.
    m_single = !dm || dm->SingleWorkStation();
    auto *layout = new QVBoxLayout(this);
    lblNote = new QLabel(kSharedAccessNote, this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    layout->addWidget(lblNote);

    auto *modes = new QHBoxLayout;
    rbCopy = new QRadioButton(QStringLiteral("Copy"), this);
    rbCopy->setObjectName(QStringLiteral("rbCopy"));
    rbCreateNew = new QRadioButton(QStringLiteral("Create New"), this);
    rbCreateNew->setObjectName(QStringLiteral("rbCreateNew"));
    rbCopy->setChecked(true);
    modes->addWidget(rbCopy);
    modes->addWidget(rbCreateNew);
    layout->addLayout(modes);

    auto *form = new QFormLayout;
    cbxCompany = new QComboBox(this);
    cbxCompany->setObjectName(QStringLiteral("cbxCompany"));
    // The default company goes in before the sorted rest, so it stays at index 0, the one
    // preselected below. With "beta" and "Alpha" in the company file the list reads default,
    // Alpha, beta, as letter case is ignored.
    QStringList companies{QString::fromLatin1(core::kDefaultCompanyID)};
    {
        db::MemTable file;
        OpenCompanyFile(file);
        QStringList ids;
        for (file.first(); !file.eof(); file.next())
            ids << file.fieldByName(QStringLiteral("CompanyName")).asString();
        std::sort(ids.begin(), ids.end(),
                  [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
        companies << ids;
    }
    cbxCompany->addItems(companies);
    cbxCompany->setCurrentIndex(0);
    form->addRow(QStringLiteral("Copy from Company"), cbxCompany);
    edtCompanyID = new QLineEdit(this);
    edtCompanyID->setObjectName(QStringLiteral("edtCompanyID"));
    form->addRow(QStringLiteral("New Company ID"), edtCompanyID);
    lblComputerName = new QLabel(QStringLiteral("Computer Name"), this);
    lblComputerName->setObjectName(QStringLiteral("lblComputerName"));
    edtComputerName = new QLineEdit(core::GetWorkstationName(false), this);
    edtComputerName->setObjectName(QStringLiteral("edtComputerName"));
    form->addRow(lblComputerName, edtComputerName);
    auto *fileRow = new QHBoxLayout;
    edtDatabaseFile = new QLineEdit(this);
    edtDatabaseFile->setObjectName(QStringLiteral("edtDatabaseFile"));
    btnBrowse = new QPushButton(QStringLiteral("..."), this);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    fileRow->addWidget(edtDatabaseFile, 1);
    fileRow->addWidget(btnBrowse);
    form->addRow(QStringLiteral("New Database Filename"), fileRow);
    chbxTemplate = new QCheckBox(QStringLiteral("Apply an online Data Template"), this);
    chbxTemplate->setObjectName(QStringLiteral("chbxTemplate"));
    cbxTemplate = new QComboBox(this);
    cbxTemplate->setObjectName(QStringLiteral("cbxTemplate"));
    form->addRow(chbxTemplate, cbxTemplate);
    layout->addLayout(form);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    // The note and the computer name only where other computers reach the
    // databases through this one.
    lblNote->setVisible(!m_single);
    lblComputerName->setVisible(!m_single);
    edtComputerName->setVisible(!m_single);

    connect(rbCopy, &QRadioButton::toggled, this, [this] { modeChanged(); });
    // browseDatabaseFile refuses an existing file by throwing, so the click goes through
    // core::RunHandler and does not call it directly.
    connect(btnBrowse, &QPushButton::clicked, this, [this] { core::RunHandler([this] { browseDatabaseFile(); }); });
    connect(chbxTemplate, &QCheckBox::toggled, this, [this] { core::RunHandler([this] { listTemplates(); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QWidget::close);
    // rbCopy was checked before its signal was connected, so the first state has to be applied by
    // hand.
    modeChanged();
}

void TfrmCopyDatabase::modeChanged()
{
    cbxCompany->setEnabled(rbCopy->isChecked());
}

void TfrmCopyDatabase::browseDatabaseFile()
{
    const QString path = newDatabasePrompt()(this);
    if (path.isEmpty())
        return;
    // The dialog was told not to ask about overwriting, so an existing file is turned down here.
    // The field is emptied first, so no earlier choice stays behind; a cancelled dialog, by
    // contrast, leaves the text as it was.
    if (QFileInfo::exists(path)) {
        edtDatabaseFile->clear();
        throw RecordRefused(
            QStringLiteral("The database file you have specified already exists, please choose a different filename or path"));
    }
    edtDatabaseFile->setText(path);
}

void TfrmCopyDatabase::listTemplates()
{
    // Both lists are emptied before the check box is looked at, so unticking it removes the old
    // entries and ticking it again loads them afresh.
    cbxTemplate->clear();
    m_templates.clear();
    if (!chbxTemplate->isChecked())
        return;
    const QString body = TemplatePageBody(core::FetchMakerWebPage(QStringLiteral("/DataTemplates/DataTemplates.htm")));
    for (const QString &line : body.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Each line is "name=path", cut at the first equals sign: "Retail=/t/a.htm?x=1" gives
        // "Retail" and "/t/a.htm?x=1". Lines without the sign, or with nothing before it, are
        // skipped. If a name comes twice, the map keeps the later path.
        const int eq = int(line.indexOf(QLatin1Char('=')));
        if (eq <= 0)
            continue;
        const QString name = line.left(eq).trimmed();
        m_templates.insert(name, line.mid(eq + 1).trimmed());
        cbxTemplate->addItem(name);
    }
}

void TfrmCopyDatabase::btnOKClick()
{
    // The services run an event loop while they work, so without this a second click on OK could
    // start another run inside the first.
    setEnabled(false);
    core::RunHandler([this] { runOK(); });
    setEnabled(true);
}

void TfrmCopyDatabase::runOK()
{
    const bool create = rbCreateNew->isChecked();
    // 1. A template runs only as its publisher signed it.
    QString templateScript;
    // A template counts only for a new database; a box left ticked in Copy mode has no effect.
    // With no template chosen in the list, creation goes on without one.
    if (create && chbxTemplate->isChecked() && !cbxTemplate->currentText().isEmpty()) {
        const QString page = FetchVerifiedTemplate(m_templates.value(cbxTemplate->currentText()));
        if (page.isEmpty()) {
            showError(QStringLiteral("The data template could not be verified, no company has been created"));
            return;
        }
        // Taken from the very text that was verified; fetching the page again here would run
        // something the check did not cover.
        templateScript = TemplatePageBody(page);
    }
    // 2, 3.
    const QString refusal = CopyDatabaseInputRefusal(edtCompanyID->text(), edtDatabaseFile->text());
    if (!refusal.isEmpty()) {
        core::ShowInformationMessage(refusal);
        return;
    }
    const QString folder = core::run().AppPath;
    // 4, 5.
    if (create && !QFileInfo::exists(folder + QStringLiteral("BaseData.sql"))) {
        showError(QStringLiteral("Cannot find Base Data File, Company cannot be created at this time"));
        return;
    }
    if (!QFileInfo::exists(folder + QStringLiteral("ReportData.dat"))) {
        showError(QStringLiteral("Cannot find Report Data File, Company cannot be created at this time"));
        return;
    }
    // 6.
    QString path = edtDatabaseFile->text().trimmed();
    // The dot is looked for in the file name alone, so "C:\my.data\new" still becomes
    // "C:\my.data\new.fdb". The field is updated too, so the user sees the name really used.
    const QString fileName = path.mid(folderOf(path).size());
    if (!fileName.contains(QLatin1Char('.'))) {
        path += QStringLiteral(".fdb");
        edtDatabaseFile->setText(path);
    }
    // On a single workstation the computer name field is hidden but still filled, so its text must
    // not be taken as a server.
    const QString server = m_single ? QString() : edtComputerName->text().trimmed();
    // 7. The folder is this computer's only when no server holds the file.
    const QString dir = folderOf(path);
    // Creating the folder is the first change made on disk, which is why the checks above come
    // before it. Any answer but Yes goes back to the dialog.
    if (server.isEmpty() && !QFileInfo(dir).isDir()) {
        if (core::ShowMessageDialog(QStringLiteral("The directory specified does not exist, do you wish to create it?"),
                                    core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
            != ui::mrYes)
            return;
        if (!QDir().mkpath(dir)) {
            showError(QStringLiteral("Failed to create directory"));
            return;
        }
    }
    // 8.
    TDBCopy copier;
    const QString sourceCompany = cbxCompany->currentText();
    QString source;
    // The default company was added to the list by hand, so its path comes from core; the others
    // are looked up in the company file by name.
    if (sourceCompany.compare(QLatin1String(core::kDefaultCompanyID), Qt::CaseInsensitive) == 0) {
        source = core::GetDefaultDatabasePath(true);
    } else {
        db::MemTable file;
        OpenCompanyFile(file);
        core::CompanyListEntry entry;
        if (core::FindCompanyListEntry(file, sourceCompany, entry))
            source = entry.DatabasePath;
    }
    const QString newID = edtCompanyID->text().trimmed();
    if (!create) {
        // 10.
        if (copier.CopyDatabase(source, path, server) != 0)
            return;
        const QString reports = core::run().ReportsPath;
        // The report folder is put straight in front of the company name, so ReportsPath has to
        // end with a separator: "R/" and "ACME" give "R/ACME/". A source company without such a
        // folder simply has no layouts copied.
        const QString from = reports + sourceCompany + QLatin1Char('/');
        if (!reports.isEmpty() && QFileInfo(from).isDir()) {
            const QString to = reports + newID + QLatin1Char('/');
            QDir().mkpath(to);
            const QStringList layouts = core::ListFilesInFolder(from, QStringLiteral("fr3"), true);
            if (!layouts.isEmpty())
                core::CopyFilesWithShell(layouts, to);
        }
    } else {
        // 11.
        if (copier.CreateDatabase(path, server) != 0)
            return;
        // Only a data template written by this creation's template script
        // is loaded (and then removed); any other "DataTemplate.sql" in the
        // program folder is neither loaded nor deleted.
        const QFileInfo dataTemplate(folder + QStringLiteral("DataTemplate.sql"));
        // The file's state has to be noted before the script runs, as only the comparison
        // afterwards tells whether the script wrote it. A file dated 09:00 before and after counts
        // as untouched; a changed time, or a file that was not there before, counts as written.
        const bool existedBefore = dataTemplate.exists();
        const QDateTime writtenBefore = existedBefore ? dataTemplate.lastModified() : QDateTime();
        bool templateWritten = false;
        if (!templateScript.isEmpty()) {
            core::scriptHost().RunGeneralScript(templateScript, QStringLiteral("DB Template"));
            // QFileInfo keeps what it has read, so a new object is needed to see the file as the
            // script left it.
            const QFileInfo after(dataTemplate.filePath());
            templateWritten = after.exists() && (!existedBefore || after.lastModified() != writtenBefore);
        }
        if (!core::CreateCompanyDatabase(path, server, templateWritten)) {
            // A company that could not be filled is not offered.
            if (server.isEmpty()) {
                QFile::remove(path);
            } else {
                try {
                    db::Database made;
                    made.setDatabaseName(server + QLatin1Char(':') + path);
                    made.open();
                    made.dropDatabase();
                } catch (const std::exception &) {
                }
            }
            return;
        }
    }
    // A copy brings its source's queue of unindexed rows, a new company the
    // rows of its base data and template: its searches are instant from the
    // first one only with its word indexes made again from its rows.
    {
        // The copier took its login from the company connection, and the same one opens the new
        // database here. Empty parts are left out, not sent as blank values.
        QStringList login;
        if (!copier.UserName.isEmpty())
            login << QStringLiteral("user_name=") + copier.UserName;
        if (!copier.Password.isEmpty())
            login << QStringLiteral("password=") + copier.Password;
        core::ShowWaitMessage(QStringLiteral("Building Search Indexes..."));
        common::RebuildSearchIndexesOf(server.isEmpty() ? path : server + QLatin1Char(':') + path, login,
                                       copier.ClientLibrary);
        core::HideProgress();
    }
    // 12.
    db::MemTable file;
    // The company file is read afresh and gets its new row last, since this row is what makes the
    // company selectable. The path is stored without a host, which goes into ComputerName instead.
    // The row has to be posted before the table is saved.
    OpenCompanyFile(file);
    file.append();
    file.fieldByName(QStringLiteral("CompanyName")).setValue(newID);
    file.fieldByName(QStringLiteral("ComputerName")).setValue(edtComputerName->text().trimmed());
    file.fieldByName(QStringLiteral("DatabasePath")).setValue(path);
    file.post();
    file.saveToFile(core::CompanyListFile());
    // 13.
    QTimer::singleShot(1000, this, &QWidget::close);
}

void ShowCopyDatabase()
{
    // With a dialog already there it is brought forward and no second one is made, so two runs
    // cannot be set up side by side.
    if (common::BringFormToFront(frmCopyDatabase.data()))
        return;
    frmCopyDatabase = new TfrmCopyDatabase;
    common::PrepareScreen(frmCopyDatabase.data());
    RunScreenModally(frmCopyDatabase.data());
}

} // namespace setup
