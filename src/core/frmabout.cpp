/*
 * Shows a modal box with version, database and workstation facts, plus two panels that open on
 * request. GatherAboutFacts collects the values into a plain AboutFacts, and ShowFacts only
 * formats them, so the display can be fed with facts from elsewhere. The constructor builds the
 * widgets and leaves the fact labels blank until ShowFacts runs. The Firebird and override panels
 * are filled each time they are opened, from the live connection and the run state.
 */
#include "core/frmabout.h"

#include "core/companychoice.h"
#include "core/dbversion.h"
#include "core/frmupdates.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "core/systemsettings.h"
#include "core/workstation.h"
#include "platform/db/database.h"

#include <dlfcn.h>

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

namespace core {

namespace {

// The object name is set so that the label can be found by name. The parent owns the label, so
// nothing has to delete it.
QLabel *aboutLabel(QWidget *parent, QLayout *layout, const char *name, const QString &text = QString())
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    layout->addWidget(l);
    return l;
}

QLineEdit *aboutField(QFrame *panel, QFormLayout *form, const char *name, const QString &caption)
{
    auto *e = new QLineEdit(panel);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    form->addRow(caption, e);
    return e;
}

void aboutSetRed(QLabel *l, bool red)
{
    l->setStyleSheet(red ? QStringLiteral("color: red;") : QString());
}

// Gives the module only while its database is connected, otherwise null. One test of the result
// therefore covers a missing module, a missing database object and a closed connection.
TdmModule *aboutDatabaseModule()
{
    TdmModule *dm = dmModule();
    return dm && dm->IBDatabase && dm->IBDatabase->isConnected() ? dm : nullptr;
}

} // namespace

AboutFacts GatherAboutFacts()
{
    AboutFacts f;
    f.Version = GetFileVersionText(QString());
    f.OS = QSysInfo::prettyProductName();
    f.Today = QDate::currentDate();
    // Without a connection the database members keep their AboutFacts defaults, and the box can
    // still show version and system.
    if (aboutDatabaseModule()) {
        f.DatabaseVersion = GetDatabaseVersion();
        // Has to run before patchInfo() is read, as it brings the patch details up to date.
        LoadPatchInfo();
        f.PatchNo = patchInfo().PatchNo;
        DatabaseStatistics s;
        if (GetDatabaseStatistics(s)) {
            f.SizeMB = s.SizeMB;
            f.SweepInterval = s.SweepInterval;
            // Restoring a Firebird backup creates the database anew, so its creation date tells
            // when it was last restored.
            f.LastBackupAndRestore = s.CreationDate;
        }
    }
    return f;
}

TformAbout::TformAbout(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("formAbout"));
    setWindowTitle(QStringLiteral("About"));
    auto *layout = new QVBoxLayout(this);
    lblLegal = aboutLabel(this, layout, "lblLegal", QStringLiteral("Copyright Varnholt-Tech Limited. All rights reserved."));
    const QString site = MakerWebAddress();
    lblURL = aboutLabel(this, layout, "lblURL", QStringLiteral("URL: ") + site);
    lblURL->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so mouse events on the address are caught in eventFilter.
    lblURL->installEventFilter(this);
    lblVersion = aboutLabel(this, layout, "lblVersion");
    lblOS = aboutLabel(this, layout, "lblOS");
    lblDBUpdate = aboutLabel(this, layout, "lblDBUpdate");
    lblExeUpdate = aboutLabel(this, layout, "lblExeUpdate");
    lblMinorUpdate = aboutLabel(this, layout, "lblMinorUpdate");
    lblDBSize = aboutLabel(this, layout, "lblDBSize");
    lblSweep = aboutLabel(this, layout, "lblSweep");
    lblLastBackup = aboutLabel(this, layout, "lblLastBackup");

    btnFirebird = new QPushButton(QStringLiteral("Firebird Database Information"), this);
    btnFirebird->setObjectName(QStringLiteral("btnFirebird"));
    layout->addWidget(btnFirebird);
    pnlFirebird = new QFrame(this);
    pnlFirebird->setObjectName(QStringLiteral("pnlFirebird"));
    auto *fbForm = new QFormLayout(pnlFirebird);
    edtServerVersion = aboutField(pnlFirebird, fbForm, "edtServerVersion", QStringLiteral("Server Version"));
    edtProtocol = aboutField(pnlFirebird, fbForm, "edtProtocol", QStringLiteral("Protocol"));
    // Lets eventFilter see a double click on this field, which is what brings up btnCheckMinor.
    edtProtocol->installEventFilter(this);
    edtLibraryName = aboutField(pnlFirebird, fbForm, "edtLibraryName", QStringLiteral("Library Name"));
    edtClientVersion = aboutField(pnlFirebird, fbForm, "edtClientVersion", QStringLiteral("Client Version"));
    edtODS = aboutField(pnlFirebird, fbForm, "edtODS", QStringLiteral("ODS"));
    lblMismatch = new QLabel(QStringLiteral("*** Mismatched Server and Client Versions ***"), pnlFirebird);
    lblMismatch->setObjectName(QStringLiteral("lblMismatch"));
    lblMismatch->setVisible(false);
    fbForm->addRow(lblMismatch);
    pnlFirebird->setVisible(false);
    layout->addWidget(pnlFirebird);

    btnOverride = new QPushButton(QStringLiteral("Current Override Values"), this);
    btnOverride->setObjectName(QStringLiteral("btnOverride"));
    // Read once, while the box is built: the button stays disabled for this box when no override
    // file was loaded.
    btnOverride->setEnabled(run().OverrideIniLoaded);
    layout->addWidget(btnOverride);
    pnlOverride = new QFrame(this);
    pnlOverride->setObjectName(QStringLiteral("pnlOverride"));
    auto *ovForm = new QFormLayout(pnlOverride);
    edtApplicationPath = aboutField(pnlOverride, ovForm, "edtApplicationPath", QStringLiteral("Application Path"));
    edtReportPath = aboutField(pnlOverride, ovForm, "edtReportPath", QStringLiteral("Report Path"));
    edtOverrideLibrary = aboutField(pnlOverride, ovForm, "edtOverrideLibrary", QStringLiteral("Library Name"));
    edtDatabasePath = aboutField(pnlOverride, ovForm, "edtDatabasePath", QStringLiteral("Database Path"));
    pnlOverride->setVisible(false);
    layout->addWidget(pnlOverride);

    auto *buttons = new QHBoxLayout;
    btnCheckRelease = new QPushButton(QStringLiteral("Check for new release"), this);
    btnCheckRelease->setObjectName(QStringLiteral("btnCheckRelease"));
    btnCheckRelease->setVisible(run().IsAdministrator);
    btnCheckMinor = new QPushButton(QStringLiteral("Check for minor update"), this);
    btnCheckMinor->setObjectName(QStringLiteral("btnCheckMinor"));
    // Hidden from everyone at first, administrators included, until the Protocol field is
    // double-clicked.
    btnCheckMinor->setVisible(false);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    buttons->addWidget(btnCheckRelease);
    buttons->addWidget(btnCheckMinor);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    layout->addLayout(buttons);

    connect(btnFirebird, &QPushButton::clicked, this, &TformAbout::btnFirebirdClick);
    connect(btnOverride, &QPushButton::clicked, this, &TformAbout::btnOverrideClick);
    connect(btnCheckRelease, &QPushButton::clicked, this, &TformAbout::btnCheckReleaseClick);
    connect(btnCheckMinor, &QPushButton::clicked, this, [] { RunHandler([] { CheckForPatches(true); }); });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TformAbout::ShowFacts(const AboutFacts &Facts)
{
    lblVersion->setText(QStringLiteral("Version: ") + Facts.Version);
    lblOS->setText(QStringLiteral("OS: ") + Facts.OS);
    // Up to ten significant digits without trailing zeros, so 12.5 shows as "12.5" and 12.0 as
    // "12".
    lblDBUpdate->setText(QStringLiteral("Database Update No.: ") + QString::number(Facts.DatabaseVersion, 'g', 10));
    lblExeUpdate->setText(QStringLiteral("Executable Update No.: ") + QString::number(kProgramDatabaseVersion));
    lblMinorUpdate->setText(QStringLiteral("Database Minor Update: ") + QString::number(Facts.PatchNo));
    lblMinorUpdate->setVisible(Facts.PatchNo > 0);
    lblDBSize->setText(QStringLiteral("Database Size MBs: ") + QString::number(Facts.SizeMB, 'f', 2));
    const QString sweep = QStringLiteral("Current Sweep Interval: ") + QString::number(Facts.SweepInterval);
    // Zero shows the bare number in the normal colour. Any other interval, say 20000, gets the
    // recommendation and turns red; text and colour test the same condition and should change
    // together.
    lblSweep->setText(Facts.SweepInterval == 0 ? sweep : sweep + QStringLiteral(" [Recommend this is set to Zero]"));
    aboutSetRed(lblSweep, Facts.SweepInterval != 0);
    if (Facts.LastBackupAndRestore.isNull()) {
        lblLastBackup->setVisible(false);
    } else {
        // Counted up to Facts.Today and not the current date, so the result depends on the facts
        // alone.
        const qint64 days = Facts.LastBackupAndRestore.daysTo(Facts.Today);
        lblLastBackup->setText(QStringLiteral("Last Backup and Restore: ")
                               + QLocale().toString(Facts.LastBackupAndRestore, QLocale::ShortFormat)
                               + QStringLiteral(" (") + QString::number(days) + QStringLiteral(" days)"));
        // Exactly 30 days is still shown normally; 31 turns the line red.
        aboutSetRed(lblLastBackup, days > 30);
        // Needed when ShowFacts is called again, since an earlier call without a date may have
        // hidden the label.
        lblLastBackup->setVisible(true);
    }
}

namespace {

// The file of the client library this run uses (the one set for the
// database, else the one loaded) and its version.
QString clientLibraryText(const db::Database &database)
{
    QString file = database.clientLibrary().trimmed();
    // With no library set for the database, the one loaded is found through a function it exports:
    // dlsym looks the name up in the process, and dladdr tells which file holds that address. If
    // either step fails, file stays empty and only the version is returned.
    if (file.isEmpty()) {
        Dl_info info{};
        void *entry = dlsym(RTLD_DEFAULT, "fb_get_master_interface");
        if (entry && dladdr(entry, &info) && info.dli_fname)
            file = QFile::decodeName(info.dli_fname);
    }
    const QString version = database.clientVersion();
    if (file.isEmpty())
        return version;
    // Only the file name is kept, so /usr/lib/libfbclient.so.2 shows as "libfbclient.so.2"
    // followed by the version in brackets.
    return QFileInfo(file).fileName() + QStringLiteral(" (") + version + QLatin1Char(')');
}

} // namespace

void TformAbout::btnFirebirdClick()
{
    // The button works as a toggle. Closing touches no data, and opening reads everything again.
    if (pnlFirebird->isVisible()) {
        pnlFirebird->setVisible(false);
        return;
    }
    RunHandler([this] {
        TdmModule *dm = aboutDatabaseModule();
        if (!dm)
            return;
        db::Database &database = *dm->IBDatabase;
        edtClientVersion->setText(database.clientVersion());
        edtLibraryName->setText(clientLibraryText(database));
        edtODS->setText(QStringLiteral("%1.%2").arg(database.odsMajor()).arg(database.odsMinor()));
        const QString path = database.databaseName();
        // Takes the server name from a remote path: "server/3050:/data/a.fdb" is cut at the colon
        // to "server/3050" and at the slash to "server". A local path gives an empty host, which
        // goes to the branch that asks the server for its version.
        const QString host = IsRemoteDatabasePath(path)
                                 ? ResolveLocalServerName(path.left(path.indexOf(QLatin1Char(':'))).section(QLatin1Char('/'), 0, 0))
                                 : QString();
        if (host.toUpper() == QLatin1String("LOCALHOST")) {
            edtProtocol->setText(QStringLiteral("Unavailable"));
            edtServerVersion->setText(QStringLiteral("Unavailable"));
        } else {
            const db::ServerVersion v = database.serverVersion();
            edtServerVersion->setText(QStringLiteral("%1.%2.%3.%4").arg(v.major).arg(v.minor).arg(v.release).arg(v.build));
            edtProtocol->setText(IsConnectedToServer() ? QStringLiteral("TCP") : QStringLiteral("Local"));
        }
        lblMismatch->setVisible(dm->IsFirebirdClientOlderThanServer());
        // Comes last, so an exception from one of the reads above leaves the panel closed instead
        // of showing it half filled.
        pnlFirebird->setVisible(true);
    });
}

void TformAbout::btnOverrideClick()
{
    if (pnlOverride->isVisible()) {
        pnlOverride->setVisible(false);
        return;
    }
    // These values come from the run state, so the panel opens without a database connection.
    const RunState &r = run();
    edtApplicationPath->setText(r.OverrideApplicationDir);
    edtReportPath->setText(r.OverrideReportsDir);
    edtOverrideLibrary->setText(r.OverrideClientDll);
    edtDatabasePath->setText(r.OverrideDatabaseFile);
    pnlOverride->setVisible(true);
}

void TformAbout::btnCheckReleaseClick()
{
    RunHandler([] {
        QString answer;
        // The check fills answer and its result decides whether the reminder appears.
        if (CheckForNewRelease(answer, true))
            ShowUpdateReminder(answer);
    });
}

bool TformAbout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtProtocol && event->type() == QEvent::MouseButtonDblClick)
        btnCheckMinor->setVisible(true);
    // With no address known, a click does nothing.
    if (watched == lblURL && event->type() == QEvent::MouseButtonRelease && !MakerWebAddress().isEmpty())
        RunHandler([] { OpenFileWithShell(MakerWebAddress()); });
    // Both cases only react to the event and pass it on, so the field and the label still handle
    // it in their usual way.
    return QDialog::eventFilter(watched, event);
}

void ShowAboutBox()
{
    TformAbout box;
    // Must precede exec, which blocks until the box is closed; the facts are thus a snapshot from
    // just before it opens.
    box.ShowFacts(GatherAboutFacts());
    box.exec();
}

// Makes the box available under the name "ShowAboutBox". Arguments are ignored, and the empty
// result is returned only after the user has closed the box.
void RegisterAboutBox()
{
    RegisterOpenRoutine(QStringLiteral("ShowAboutBox"), [](const QVariantList &) {
        ShowAboutBox();
        return QVariant();
    });
}

} // namespace core
