/*
 * Backs up and restores a database by having the engine's service manager do the work. The two
 * public functions split the path into a service name and a file, and pass a callback that fills
 * the start block. startAndRun then attaches, starts the action, reads its output until the end
 * and detaches, in that order. It owns the service handle, which goes by a successful detach or by
 * a release.
 */
#include "services.h"

#include "database.h"
#include "dberror.h"
#include "fbapi.h"

#include <QFile>
#include <ibase.h>

namespace db {

namespace {

// "host:/path" runs the service on that server; a plain path embedded.
void splitPath(const QString &databasePath, QString *service, QString *file)
{
    if (Database::isRemotePath(databasePath)) {
        // Cutting at the first colon keeps later ones in the file part: "srv:C:/a.fdb" gives
        // "srv:service_mgr" and "C:/a.fdb".
        const qsizetype colon = databasePath.indexOf(QLatin1Char(':'));
        *service = databasePath.left(colon) + QStringLiteral(":service_mgr");
        *file = databasePath.mid(colon + 1);
    } else {
        *service = QStringLiteral("service_mgr");
        *file = databasePath;
    }
}

Firebird::IService *attachService(const QString &service, const ServiceLogin &login)
{
    return fb::guarded(nullptr, [&] {
        fb::Xpb spb(Firebird::IXpbBuilder::SPB_ATTACH);
        fb::Status st;
        if (!login.user.isEmpty())
            spb->insertString(&st, isc_spb_user_name, login.user.toUtf8().constData());
        if (!login.password.isEmpty())
            spb->insertString(&st, isc_spb_password, login.password.toUtf8().constData());
        return fb::provider()->attachServiceManager(&st, service.toUtf8().constData(), spb.length(), spb.buffer());
    });
}

// Reads the service's verbose output line by line until it is done.
void runService(Firebird::IService *svc, const ServiceProgress &progress)
{
    fb::guarded(nullptr, [&] {
        fb::Status st;
        const unsigned char receive[] = {isc_info_svc_line};
        std::vector<unsigned char> buffer(16384);
        for (;;) {
            // Cleared so that bytes of an earlier, longer reply cannot be read as items of this
            // one.
            std::fill(buffer.begin(), buffer.end(), 0);
            svc->query(&st, 0, nullptr, sizeof receive, receive, unsigned(buffer.size()), buffer.data());
            const unsigned char *p = buffer.data();
            const unsigned char *end = p + buffer.size();
            bool gotLine = false;
            bool done = false;
            while (p < end && *p != isc_info_end) {
                const unsigned char item = *p++;
                if (item == isc_info_svc_line) {
                    // A line item is a two-byte length, low byte first, and then the text: 5, 0
                    // and "hello" is a line of five bytes. Length 0 marks the end of the output.
                    const int len = isc_vax_integer(reinterpret_cast<const char *>(p), 2);
                    p += 2;
                    if (len == 0) {
                        done = true;
                        break;
                    }
                    const QString line = QString::fromUtf8(reinterpret_cast<const char *>(p), len);
                    p += len;
                    // Lines are read even without a progress callback, since reading to the end is
                    // how the finish is noticed.
                    gotLine = true;
                    if (progress)
                        progress(line);
                } else if (item == isc_info_truncated || item == isc_info_data_not_ready) {
                    break;
                } else if (item == isc_info_svc_timeout) {
                    break;
                } else {
                    break;
                }
            }
            // A reply that merely stopped early, as when truncated or not ready, leads to another
            // query; an empty reply ends the loop.
            if (done || (!gotLine && buffer[0] == isc_info_end))
                break;
        }
    });
}

void startAndRun(const QString &service, const ServiceLogin &login, const ServiceProgress &progress,
                 const std::function<void(fb::Xpb &, fb::Status &)> &fill)
{
    // Outside the try, as a failed attach leaves nothing to release.
    Firebird::IService *svc = attachService(service, login);
    try {
        fb::guarded(nullptr, [&] {
            fb::Xpb spb(Firebird::IXpbBuilder::SPB_START);
            fb::Status st;
            fill(spb, st);
            svc->start(&st, spb.length(), spb.buffer());
        });
        runService(svc, progress);
        fb::Status st;
        try {
            // The run has finished by now, so a failed detach is not reported: the handle is
            // released here and the outer handler does not see that error.
            svc->detach(&st); // releases on success
        } catch (const Firebird::FbException &) {
            svc->release();
        }
    } catch (...) {
        svc->release();
        throw;
    }
}

} // namespace

void backupDatabase(const QString &databasePath, const QString &backupFile, const ServiceLogin &login,
                    const ServiceProgress &progress, bool metadataOnly)
{
    QString service, file;
    splitPath(databasePath, &service, &file);
    startAndRun(service, login, progress, [&](fb::Xpb &spb, fb::Status &st) {
        // The action tag comes first in a start block; the items after it are its arguments.
        spb->insertTag(&st, isc_action_svc_backup);
        spb->insertString(&st, isc_spb_dbname, QFile::encodeName(file).constData());
        // The service opens this file itself, so for a remote database the path is one on that
        // host.
        spb->insertString(&st, isc_spb_bkp_file, QFile::encodeName(backupFile).constData());
        if (metadataOnly)
            spb->insertInt(&st, isc_spb_options, isc_spb_bkp_metadata_only);
        spb->insertTag(&st, isc_spb_verbose);
    });
}

void restoreDatabase(const QString &backupFile, const QString &databasePath, bool replace,
                     const ServiceLogin &login, const ServiceProgress &progress)
{
    QString service, file;
    splitPath(databasePath, &service, &file);
    startAndRun(service, login, progress, [&](fb::Xpb &spb, fb::Status &st) {
        spb->insertTag(&st, isc_action_svc_restore);
        spb->insertString(&st, isc_spb_bkp_file, QFile::encodeName(backupFile).constData());
        spb->insertString(&st, isc_spb_dbname, QFile::encodeName(file).constData());
        // With create the service refuses a database file that already exists; replace overwrites
        // it.
        spb->insertInt(&st, isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
        spb->insertTag(&st, isc_spb_verbose);
    });
}

} // namespace db
