// Content fetched from the maker's update site: the accounting-link scripts
// of the online packages and the numbered minor updates. Both are code that
// the program goes on to run, so each file must carry the maker's detached
// signature (<file>.sig, Base64) and is neither stored nor run otherwise.
//
// The maker signs the file's name, its version and its bytes together: the
// UTF-8 text of the name (without folders), a line feed, the version as
// published (a script's index version, "2.5"; a minor update's number, "3"),
// a line feed, then the bytes. A properly signed file put up under another
// name or version (an old script published as a newer one) does not verify.
#include "maindm.h"

#include "core/dbversion.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "platform/crypto/signature.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/net/httpclient.h"

#include <QBuffer>
#include <QDebug>
#include <QLocale>
#include <QRegularExpression>
#include <QUrl>

namespace core {

namespace {

const QString kSiteFolder = QStringLiteral("/downloads/tarvane/");

// --- the packages of the online accounting links

enum class ScriptKind { Ledger, Setup, Connection, LedgerCode, Customer, Supplier, ExportCustomer, ExportSupplier };

struct KindInfo {
    ScriptKind kind;
    const char *entry; // the index entry and the GENERALLEDGERSETTINGS column
    const char *filePart;
};

const KindInfo kKinds[] = {
    {ScriptKind::Ledger, "LEDGERSCRIPT", "ledger"},
    {ScriptKind::Setup, "SETUPSCRIPT", "setup"},
    {ScriptKind::Connection, "CONNECTIONSCRIPT", "connect"},
    {ScriptKind::LedgerCode, "LEDGERCODESCRIPT", "code"},
    {ScriptKind::Customer, "CUSTOMERSCRIPT", "customer"},
    {ScriptKind::Supplier, "SUPPLIERSCRIPT", "supplier"},
    {ScriptKind::ExportCustomer, "EXPORTCUSTOMERSCRIPT", "exportcustomer"},
    {ScriptKind::ExportSupplier, "EXPORTSUPPLIERSCRIPT", "exportsupplier"},
};

const KindInfo &kindInfo(ScriptKind kind)
{
    for (const KindInfo &k : kKinds)
        if (k.kind == kind)
            return k;
    return kKinds[0];
}

using K = ScriptKind;

struct Package {
    const char *style;
    const char *folder;
    const char *indexFile;
    const char *prefix;
    // The scripts besides the ledger script, in the order fetched.
    std::initializer_list<ScriptKind> companions;
};

const Package kPackages[] = {
    {"Xero", "xero", "xerolink.txt", "xero",
     {K::Setup, K::Connection, K::LedgerCode, K::Customer, K::Supplier, K::ExportCustomer, K::ExportSupplier}},
    {"MoneyWorks", "moneyworks", "mwlink.txt", "mw",
     {K::Connection, K::LedgerCode, K::Customer, K::Supplier, K::ExportCustomer, K::ExportSupplier}},
    {"AccountRight Live Desktop", "accright", "accrightlink.txt", "accright",
     {K::Connection, K::LedgerCode, K::Customer, K::Supplier, K::ExportCustomer, K::ExportSupplier, K::Setup}},
    {"AccountRight Live Cloud", "accright", "accrightlink.txt", "accright",
     {K::Connection, K::LedgerCode, K::Customer, K::Supplier, K::ExportCustomer, K::ExportSupplier, K::Setup}},
    {"Sage Evolution Live", "sageevo", "sageevolink.txt", "sageevo",
     {K::Connection, K::LedgerCode, K::Customer, K::Supplier, K::ExportCustomer, K::ExportSupplier}},
    {"Quickbooks Online", "qbo", "qbolink.txt", "qbo",
     {K::Connection, K::LedgerCode, K::Customer, K::Supplier, K::ExportCustomer, K::ExportSupplier, K::Setup}},
    {"NetSuite", "netsuite", "netsuite.txt", "netsuite",
     {K::Setup, K::Connection, K::LedgerCode, K::Customer, K::Supplier, K::ExportCustomer, K::ExportSupplier}},
};

const Package *findPackage(const QString &style)
{
    for (const Package &p : kPackages)
        if (style.compare(QLatin1String(p.style), Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

// --- the site

// The name=value lines of an index file, names upper-cased; a line of any
// other form is no entry.
QHash<QString, QString> readIndex(const QByteArray &text)
{
    QHash<QString, QString> entries;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    for (const QString &line : QString::fromUtf8(text).split(lineBreak)) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString name = line.left(eq).trimmed().toUpper();
        if (!name.isEmpty() && !entries.contains(name))
            entries.insert(name, line.mid(eq + 1).trimmed());
    }
    return entries;
}

// Published versions are decimal numbers written with "." whatever the
// workstation's own format.
bool readVersion(const QString &text, double &number)
{
    bool ok = false;
    number = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok;
}


class UpdateSite {
public:
    UpdateSite()
    {
        net::HttpClientOptions options;
        options.caFile = InstallationSetting(QStringLiteral("UpdateCAFile")).trimmed();
        options.basicAuthentication = true;
        options.acceptCompressed = true;
        m_client = std::make_unique<net::HttpClient>(options);
    }

    // The file at the site's path; false with error() when it cannot be had.
    bool fetch(const QString &path, QByteArray &body)
    {
        const QString url = MakerPageUrl(path);
        if (url.isEmpty()) {
            m_error = QStringLiteral("The address of the update site is not set");
            return false;
        }
        return fetchUrl(url, body);
    }

    bool fetchUrl(const QString &url, QByteArray &body)
    {
        if (!m_client->get(url, body)) {
            m_error = m_client->error();
            return false;
        }
        return true;
    }

    // The file only when the maker's signature beside it verifies for this
    // file name and version.
    // Signature, when asked for, the maker's signature as published.
    bool fetchSigned(const QString &path, const QString &version, QByteArray &body, QByteArray *Signature = nullptr)
    {
        const QString url = MakerPageUrl(path);
        if (url.isEmpty()) {
            m_error = QStringLiteral("The address of the update site is not set");
            return false;
        }
        return fetchSignedUrl(url, version, body, Signature);
    }

    bool fetchSignedUrl(const QString &url, const QString &version, QByteArray &body, QByteArray *Signature = nullptr)
    {
        const QString path = QUrl(url).path();
        QByteArray signature;
        if (!fetchUrl(url, body) || !fetchUrl(url + QStringLiteral(".sig"), signature)) {
            body.clear();
            return false;
        }
        const QByteArray key =
            QByteArray::fromBase64(InstallationSetting(QStringLiteral("UpdatePublicKey")).trimmed().toLatin1());
        const QString name = path.section(QLatin1Char('/'), -1);
        if (!crypto::verifyDetachedSignature(SignedDownloadText(name, version, body),
                                             QByteArray::fromBase64(signature.trimmed()), key)) {
            m_error = QStringLiteral("The file %1 is not signed by the maker and was not installed").arg(path);
            body.clear();
            return false;
        }
        if (Signature)
            *Signature = signature.trimmed();
        return true;
    }

    QString error() const { return m_error; }

private:
    std::unique_ptr<net::HttpClient> m_client;
    QString m_error;
};

struct WaitMessage {
    bool shown;
    WaitMessage(const QString &caption, bool show) : shown(show)
    {
        if (shown)
            ShowWaitMessage(caption);
    }
    void hide()
    {
        if (shown)
            HideProgress();
        shown = false;
    }
    ~WaitMessage() { hide(); }
};

void storeScript(const QString &style, const KindInfo &kind, const QByteArray &script, const QString &version)
{
    const bool ledger = kind.kind == ScriptKind::Ledger;
    // The column comes from the kinds table, never from the downloaded index.
    const QString sql = QStringLiteral("update GENERALLEDGERSETTINGS set ") + QLatin1String(kind.entry)
                        + (ledger ? QStringLiteral("=:SCRIPT, SCRIPTVERSION=:SCRIPTVERSION")
                                  : QStringLiteral("=:SCRIPT"))
                        + QStringLiteral("\nwhere ACCLINKOUTPUTSTYLE=:ACCLINKOUTPUTSTYLE");
    db::Database &database = companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::Query q(&database, sql, &t);
        q.setParam(QStringLiteral("SCRIPT"), QString::fromUtf8(script));
        if (ledger)
            q.setParam(QStringLiteral("SCRIPTVERSION"), version);
        q.setParam(QStringLiteral("ACCLINKOUTPUTSTYLE"), style);
        q.execute();
    });
}

QString scriptPath(const Package &package, const KindInfo &kind, const QString &version)
{
    QString v = version.trimmed();
    v.replace(QLatin1Char('.'), QLatin1Char('_'));
    return kSiteFolder + QLatin1String(package.folder) + QLatin1Char('/') + QLatin1String(package.prefix)
           + QLatin1String(kind.filePart) + QLatin1Char('_') + v + QStringLiteral(".txt");
}

void tellUnlessSilent(bool silent, const QString &text)
{
    if (silent)
        qInfo().noquote() << text;
    else
        ShowMessageDialog(text, MsgKind::Information, ui::BtnOK);
}

} // namespace

bool TdmModule::UpdateAccountingScript(const QString &AccLinkStyle, const QString &CurrentVersion, bool Silent,
                                       bool NoLatestMessage)
{
    WaitMessage wait(QStringLiteral("Checking for Accounting Link Update"), !Silent);
    UpdateSite site;
    const Package *package = findPackage(AccLinkStyle);
    if (!package)
        return false;
    QByteArray indexText;
    if (!site.fetch(kSiteFolder + QLatin1String(package->folder) + QLatin1Char('/') + QLatin1String(package->indexFile),
                    indexText)) {
        wait.hide();
        tellUnlessSilent(Silent, site.error());
        return false;
    }
    if (indexText.trimmed().isEmpty())
        return false;
    const QHash<QString, QString> index = readIndex(indexText);

    const KindInfo &ledger = kindInfo(ScriptKind::Ledger);
    const QString published = index.value(QLatin1String(ledger.entry));
    double publishedNumber = 0;
    double currentNumber = 0;
    const bool newer = !published.trimmed().isEmpty() && readVersion(published, publishedNumber)
                       && (CurrentVersion.trimmed().isEmpty()
                           || (readVersion(CurrentVersion, currentNumber) && currentNumber < publishedNumber));
    bool stored = false;
    if (newer) {
        QByteArray script;
        if (site.fetchSigned(scriptPath(*package, ledger, published), published, script)) {
            if (!script.isEmpty()) {
                storeScript(AccLinkStyle, ledger, script, published.trimmed());
                stored = true;
            }
        } else {
            wait.hide();
            tellUnlessSilent(Silent, site.error());
        }
    } else if (!NoLatestMessage && !Silent) {
        wait.hide();
        ShowMessageDialog(QStringLiteral("You currently have the latest version"), MsgKind::Information, ui::BtnOK);
    }

    if (stored) {
        for (ScriptKind companion : package->companions) {
            const KindInfo &kind = kindInfo(companion);
            const QString version = index.value(QLatin1String(kind.entry));
            if (version.trimmed().isEmpty())
                continue;
            QByteArray script;
            if (!site.fetchSigned(scriptPath(*package, kind, version), version, script)) {
                qWarning().noquote() << site.error();
                continue;
            }
            if (!script.isEmpty())
                storeScript(AccLinkStyle, kind, script, QString());
        }
        wait.hide();
        if (!Silent)
            ShowMessageDialog(QStringLiteral("Updated ") + AccLinkStyle + QStringLiteral(" to Version: ") + published.trimmed(),
                              MsgKind::Information, ui::BtnOK);
    }
    return true;
}

bool DownloadandInstallPatch(bool Manual)
{
    WaitMessage wait(QStringLiteral("Checking for minor update"), true);
    UpdateSite site;
    const QString version = QString::number(qRound(GetDatabaseVersion()));
    QByteArray indexText;
    if (!site.fetch(kSiteFolder + version + QStringLiteral("_patch.txt"), indexText)) {
        wait.hide();
        if (Manual)
            ShowMessageDialog(site.error(), MsgKind::Information, ui::BtnOK);
        else
            qInfo().noquote() << site.error();
        return false;
    }
    if (indexText.trimmed().isEmpty())
        return false;
    bool numbered = false;
    const int published = readIndex(indexText).value(QStringLiteral("PATCHNO")).toInt(&numbered);
    TdmModule *dm = dmModule();
    struct MinorUpdateWindow {
        TdmModule *dm;
        ~MinorUpdateWindow()
        {
            if (dm)
                dm->HideMinorUpdateMessage();
        }
    } window{dm};
    if (numbered) {
        for (int k = patchInfo().PatchNo + 1; k <= published; ++k) {
            QByteArray patch;
            PatchSignature signed_;
            const QString path = kSiteFolder + QStringLiteral("patches/") + version + QLatin1Char('_')
                                 + QString::number(k) + QStringLiteral(".txt");
            // Missing, empty or unsigned: not installed.
            if (!site.fetchSigned(path, QString::number(k), patch, &signed_.Signature)) {
                qWarning().noquote() << site.error();
                continue;
            }
            if (patch.trimmed().isEmpty())
                continue;
            wait.hide();
            if (dm)
                dm->ShowMinorUpdateMessage(QStringLiteral("Installing minor update: ") + QString::number(k));
            QBuffer stream(&patch);
            stream.open(QIODevice::ReadOnly);
            signed_.FileName = path.section(QLatin1Char('/'), -1);
            signed_.Version = QString::number(k);
            RunPatchScript(stream, signed_);
        }
    }
    return true;
}

bool FetchDownload(const QString &Url, QByteArray &Body, QString &Error)
{
    UpdateSite site;
    const bool fetched = site.fetchUrl(Url, Body);
    Error = site.error();
    return fetched;
}

bool FetchSignedDownload(const QString &Url, const QString &Version, QByteArray &Body, QString &Error)
{
    UpdateSite site;
    const bool fetched = site.fetchSignedUrl(Url, Version, Body);
    Error = site.error();
    return fetched;
}

QByteArray SignedDownloadText(const QString &FileName, const QString &Version, const QByteArray &Bytes)
{
    return FileName.toUtf8() + '\n' + Version.trimmed().toUtf8() + '\n' + Bytes;
}

} // namespace core
