// The list page over 200,000 items, embedded: how soon it shows its first
// rows when it opens, how soon a two-word quick search over its text
// columns shows its first rows when the words are common, and how long a
// search that finds nothing takes against the same statement run directly
// over the Firebird client (prepared once, bound and fetched by hand).
//
// The screen is a list screen of the framework opened through its open
// routine (PrepareScreen, the list set-up with the user's layout), the
// searches are the quick search typed into its box. Each figure is the
// median of several runs.

#include "common/listgrid.h"
#include "common/screenprep.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "buildpaths.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/engine.h"
#include "platform/db/query.h"
#include "platform/db/sqlscript.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/screenform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <firebird/Interface.h>
#include <ibase.h>

namespace {

constexpr int kRows = 200000;
constexpr int kRuns = 9;

void report(const char *name, double value, const char *unit)
{
    std::printf("BENCH %s %.*f %s\n", name, unit[0] == 'x' ? 2 : 1, value, unit);
    std::fflush(stdout);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The items list as the item screens declare it.
class TfrmBenchItems : public ui::TScreenForm {
public:
    explicit TfrmBenchItems(bool goFirst)
        : TScreenForm(QStringLiteral("frmBenchItems"), QStringLiteral("Items"))
    {
        ui::ScreenDeclaration d;
        d.master.selectSql = QStringLiteral("select SYSUNIQUEID, ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, "
                                            "ITEMBARCODE from ITEMMASTER order by ITEMCODE");
        d.master.description = goFirst ? QStringLiteral("GoFirst") : QString();
        d.entry.selectSql = QStringLiteral("select * from ITEMMASTER where SYSUNIQUEID=:SYSUNIQUEID");
        d.entry.updateTable = QStringLiteral("ITEMMASTER");
        d.listColumns = {{QStringLiteral("ITEMCODE"), QStringLiteral("Item Code"), 90},
                         {QStringLiteral("ITEMDESCRIPTION"), QStringLiteral("Description"), 240},
                         {QStringLiteral("ITEMUNIT"), QStringLiteral("Unit"), 60},
                         {QStringLiteral("ITEMSTATUS"), QStringLiteral("Status"), 80},
                         {QStringLiteral("ITEMBARCODE"), QStringLiteral("Barcode"), 110}};
        d.statusCaption = QStringLiteral("Include Obsolete Status");
        d.statusConditionName = QStringLiteral("StatusExclude");
        d.statusCondition = QStringLiteral("ITEMSTATUS<>'Obsolete'");
        declare(d, common::companyScreenContext());
        resize(900, 600);
    }
};

QPointer<TfrmBenchItems> frmBenchItems;

TfrmBenchItems *ShowBenchItems(bool goFirst)
{
    return common::OpenScreen(frmBenchItems, {}, {}, goFirst);
}

void closeScreen()
{
    if (frmBenchItems)
        frmBenchItems->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The statement run directly over the client: prepared once, its text
// parameters bound by hand, every row fetched.
struct DirectRun {
    Firebird::ThrowStatusWrapper *st;
    Firebird::IStatement *statement = nullptr;
    Firebird::IMessageMetadata *in = nullptr;
    Firebird::IMessageMetadata *out = nullptr;
    std::vector<unsigned char> inBuffer, outBuffer;

    DirectRun(Firebird::ThrowStatusWrapper *status, Firebird::IAttachment *att, Firebird::ITransaction *tra,
              const QString &sql, const QVariantMap &params)
        : st(status)
    {
        const db::ParsedSql parsed = db::parseNamedParams(sql);
        statement = att->prepare(st, tra, 0, parsed.text.toUtf8().constData(), SQL_DIALECT_V6,
                                 Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        in = statement->getInputMetadata(st);
        out = statement->getOutputMetadata(st);
        inBuffer.assign(in->getMessageLength(st), 0);
        outBuffer.assign(out->getMessageLength(st), 0);
        for (unsigned i = 0; i < in->getCount(st); ++i) {
            const QByteArray value = params.value(parsed.names.at(int(i))).toString().toUtf8();
            unsigned char *p = inBuffer.data() + in->getOffset(st, i);
            *reinterpret_cast<short *>(inBuffer.data() + in->getNullOffset(st, i)) = 0;
            *reinterpret_cast<ISC_USHORT *>(p) = ISC_USHORT(value.size());
            std::memcpy(p + 2, value.constData(), size_t(value.size()));
        }
    }

    int run(Firebird::ITransaction *tra)
    {
        Firebird::IResultSet *rs = statement->openCursor(st, tra, in, inBuffer.data(), out, 0);
        int rows = 0;
        while (rs->fetchNext(st, outBuffer.data()) == Firebird::IStatus::RESULT_OK)
            ++rows;
        rs->close(st);
        return rows;
    }

    ~DirectRun()
    {
        in->release();
        out->release();
        statement->free(st);
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    db::prepareEmbeddedEngine(QCoreApplication::applicationDirPath() + QStringLiteral("/firebird"));
    ui::setMessageAnswerer([](const ui::MessageRequest &r) {
        std::printf("# message: %s\n", qPrintable(r.text));
        return ui::modalResultOf(r.defaultButton);
    });

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/listgrid.fdb");
    {
        QElapsedTimer made;
        made.start();
        db::createDatabaseFromSchema(path, QStringLiteral(TARVANE_SCHEMA_DIR));
        db::Database fill;
        fill.setDatabaseName(path);
        fill.setParams({QStringLiteral("user_name=SYSDBA")});
        fill.open();
        // Descriptions of a material, a kind and a size: "steel" and "bolt"
        // are each in a third and a quarter of the items, both in one
        // twelfth.
        db::runInOwnTransaction(fill, [&](db::Transaction &t) {
            db::execSql(fill,
                        QStringLiteral(
                            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                            "INSERT INTO ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, ITEMBARCODE) VALUES ("
                            "'ITM' || LPAD(CAST(:I AS VARCHAR(10)), 7, '0'), "
                            "DECODE(MOD(:I, 3), 0, 'Steel', 1, 'Brass', 'Nylon') || ' ' || "
                            "DECODE(MOD(:I, 4), 0, 'bolt', 1, 'nut', 2, 'washer', 'screw') || ' M' || (6 + MOD(:I, 5) * 2) "
                            "|| ' ' || DECODE(MOD(:I, 7), 0, 'zinc plated', 1, 'hex head', 2, 'fine thread', 3, "
                            "'coarse thread', 4, 'stainless', 5, 'marine grade', 'bulk pack'), "
                            "DECODE(MOD(:I, 2), 0, 'EA', 'BOX'), IIF(MOD(:I, 997) = 0, 'Obsolete', 'Active'), "
                            "'94' || LPAD(CAST(:I AS VARCHAR(10)), 10, '0')); I = I + 1; END END")
                            .arg(kRows),
                        {}, &t);
        });
        db::runInOwnTransaction(fill, [&](db::Transaction &t) {
            db::execSql(fill, QStringLiteral("SET STATISTICS INDEX ITEMMASTER_KEY"), {}, &t);
        });
        fill.close();
        std::printf("# company with %d items made in %lld ms\n", kRows, made.elapsed());
    }

    core::TdmModule dm;
    core::setDmModule(&dm);
    // Only the connection: the company start-up steps have nothing to do here.
    QObject::disconnect(dm.IBDatabase, &db::Database::afterConnect, &dm, nullptr);
    dm.IBDatabase->setDatabaseName(path);
    dm.IBDatabase->setParams({QStringLiteral("user_name=SYSDBA")});
    dm.IBDatabase->open();
    dm.ReadTransaction->ensureStarted();
    core::run().CurrentUserName = QStringLiteral("BENCH");

    // --- the list page opening: first rows shown
    auto openTimes = [&](bool goFirst, const char *firstCode) {
        std::vector<double> times;
        for (int i = 0; i < kRuns; ++i) {
            QElapsedTimer t;
            t.start();
            TfrmBenchItems *f = ShowBenchItems(goFirst);
            QCoreApplication::processEvents();
            const double ms = double(t.nsecsElapsed()) / 1e6;
            if (f->DBView->dataModel()->rowCount() == 0 || (i == 0 && goFirst
                && f->DBView->dataModel()->index(0, 0).data().toString() != QLatin1String(firstCode)))
                std::printf("# the list did not show its rows\n");
            if (i == 0)
                std::printf("# opened with %d rows read of %d\n", f->qryMaster_->recordCount(), kRows);
            times.push_back(ms);
            closeScreen();
        }
        return median(times);
    };
    const double openFirst = openTimes(true, "ITM0000001");
    const double openLast = openTimes(false, "");

    // --- the quick search, typed into the box
    TfrmBenchItems *f = ShowBenchItems(true);
    QCoreApplication::processEvents();
    auto searchTime = [&](const QString &text, int *rows) {
        std::vector<double> times;
        for (int i = 0; i < kRuns; ++i) {
            f->GridSearch->setText(text);
            QElapsedTimer t;
            t.start();
            QTest::keyClick(f->GridSearch, Qt::Key_Return);
            QCoreApplication::processEvents();
            times.push_back(double(t.nsecsElapsed()) / 1e6);
            *rows = f->DBView->dataModel()->rowCount();
        }
        return median(times);
    };
    int commonRows = 0, noRows = 0;
    const double commonSearch = searchTime(QStringLiteral("steel bolt"), &commonRows);
    std::printf("# \"steel bolt\": %d rows shown first\n", commonRows);
    const double emptySearch = searchTime(QStringLiteral("walnut veneer"), &noRows);
    std::printf("# \"walnut veneer\": %d rows\n", noRows);

    // The same statement, as the search left it, run directly.
    const QString sql = f->qryMaster_->selectSql();
    QVariantMap params;
    for (const QString &name : db::parseNamedParams(sql).names)
        params.insert(name, f->qryMaster_->param(name));
    Firebird::IMaster *master = Firebird::fb_get_master_interface();
    Firebird::ThrowStatusWrapper st(master->getStatus());
    Firebird::ITransaction *tra = dm.ReadTransaction->handle();
    double direct = 0;
    {
        DirectRun run(&st, dm.IBDatabase->attachment(), tra, sql, params);
        std::vector<double> times;
        int rows = -1;
        for (int i = 0; i < kRuns; ++i) {
            QElapsedTimer t;
            t.start();
            rows = run.run(tra);
            times.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        if (rows != noRows)
            std::printf("# the direct statement found %d rows\n", rows);
        direct = median(times);
    }
    closeScreen();

    report("listpage_open_first_rows", openFirst, "ms");
    report("listpage_open_on_last_row", openLast, "ms");
    report("quicksearch_two_common_words_first_rows", commonSearch, "ms");
    report("quicksearch_no_match", emptySearch, "ms");
    report("quicksearch_no_match_direct", direct, "ms");
    report("quicksearch_no_match_ratio", emptySearch / direct, "x");

    st.dispose();
    dm.ReadTransaction->commit();
    dm.IBDatabase->close();
    core::setDmModule(nullptr);
    return 0;
}
