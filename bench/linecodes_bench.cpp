// The line-code routines over a company of 200,000 items: the item code
// list of a line's code editor against the same statement run directly
// over the client, and the tracking tests of an untracked item against a
// keyed read of the same item, with the statements each test costs.
// Each time is the best of a few rounds; the variants take turns.

#include "benchsupport.h"

#include "common/commonsettings.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "items/itemservices.h"
#include "platform/db/database.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <firebird/Interface.h>
#include <functional>

namespace {

// Must stay above 100,001, because the tracking tests below read item ITM0100001.
constexpr int kItems = 200000;
constexpr int kRounds = 5;
constexpr int kTrackingCalls = 2000;

// Gives the lowest time of each variant in milliseconds, in the order passed. Running the variants
// in turn within a round spreads any disturbance over all of them, and the minimum leaves out the
// slower warm-up rounds.
std::vector<double> bestOf(const std::vector<std::function<void()>> &variants)
{
    std::vector<double> best(variants.size(), 1e300);
    for (int round = 0; round < kRounds; ++round)
        for (size_t v = 0; v < variants.size(); ++v) {
            QElapsedTimer t;
            t.start();
            variants[v]();
            best[v] = qMin(best[v], double(t.nsecsElapsed()) / 1e6);
        }
    return best;
}

// A running total for the connection. The cost of a call is the difference between a reading
// before it and one after it.
quint64 executed(core::TdmModule &dm)
{
    return dm.IBDatabase->statementCounts().executed;
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(false);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/linecodes.fdb");
    bench::makeItemsCompany(path, kItems);
    core::TdmModule dm;
    bench::attachModule(dm, path);
    common::commonSettings().UseEditLookupItems = true;

    // The item code list: the routine into an editor, and its statement
    // run directly.
    ui::TButtonEdit edit;
    int listed = 0;
    // Runs the complete routine, filling the editor included, so the ratio shows what it adds to
    // the bare statement. listed is overwritten each round and ends with the last round's count.
    auto routine = [&] {
        items::FillLineCodeLookupItems(&edit, QStringLiteral("Item Code"));
        listed = int(edit.lookupItems().size());
    };
    Firebird::IMaster *master = Firebird::fb_get_master_interface();
    Firebird::ThrowStatusWrapper status(master->getStatus());
    // Has to come before handle() is taken for the direct run, which needs a started transaction.
    dm.ReadTransaction->ensureStarted();
    bench::DirectRun direct(&status, dm.IBDatabase->attachment(), dm.ReadTransaction->handle(),
                            QStringLiteral("select ITEMCODE from ITEMMASTER where ITEMSTATUS in (:ACTIVE, :PLANNED, "
                                           ":RUNOUT) order by ITEMCODE"),
                            {{QStringLiteral("ACTIVE"), QStringLiteral("Active")},
                             {QStringLiteral("PLANNED"), QStringLiteral("Planned")},
                             {QStringLiteral("RUNOUT"), QStringLiteral("RunOut")}});
    int directRows = 0;
    // Asks for the handle on every run instead of keeping the first one, so a transaction
    // restarted between turns is still the one used.
    auto plain = [&] { directRows = direct.run(dm.ReadTransaction->handle()); };
    const std::vector<double> lists = bestOf({routine, plain});
    // The two counts should agree; if they differ, the times compare lists of different lengths.
    std::printf("# %d codes listed, %d rows read directly\n", listed, directRows);
    bench::report("linecodes_itemlist_ms", lists[0], "ms");
    bench::report("linecodes_itemlist_direct_ms", lists[1], "ms");
    bench::report("linecodes_itemlist_ratio", lists[0] / lists[1], "x");

    // The tracking tests of an untracked item, and a keyed read of it.
    const QString code = QStringLiteral("ITM0100001");
    // The item is meant to be untracked, so a line printed here means the measurement took a
    // different path from the intended one.
    auto tracked = [&] {
        for (int i = 0; i < kTrackingCalls; ++i)
            if (items::IsItemTracked(code))
                std::printf("# tracked?\n");
    };
    // The value read is dropped: this is the yardstick of one lookup by key, made as often as the
    // tracking test.
    auto keyed = [&] {
        for (int i = 0; i < kTrackingCalls; ++i)
            core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMDESCRIPTION"), code,
                                     QStringLiteral("ITEMCODE"));
    };
    const std::vector<double> tracking = bestOf({tracked, keyed});
    // Milliseconds for 2,000 calls to microseconds for one: 50 ms gives 50 * 1000 / 2000 = 25 us.
    bench::report("linecodes_isitemtracked_us", tracking[0] * 1000 / kTrackingCalls, "us");
    bench::report("linecodes_keyedread_us", tracking[1] * 1000 / kTrackingCalls, "us");
    bench::report("linecodes_isitemtracked_ratio", tracking[0] / tracking[1], "x");

    // Counted on a single call after the timed rounds, so work done just once on the first calls
    // is not in the figure.
    quint64 before = executed(dm);
    items::IsItemTracked(code);
    bench::note("linecodes_isitemtracked_statements", double(executed(dm) - before), "statements");
    // Holds a plain function pointer, so a test added to the list needs exactly this signature.
    // The name becomes the middle of the figure's label.
    struct Single {
        const char *name;
        bool (*test)(const QString &);
    };
    for (const Single &s : {Single{"isitemserialtracked", items::IsItemSerialTracked},
                            Single{"isitemexpirytracked", items::IsItemExpiryTracked},
                            Single{"isitemrevisiontracked", items::IsItemRevisionTracked},
                            Single{"isitembatchtracked", items::IsItemBatchTracked},
                            Single{"isitemcolourtracked", items::IsItemColourTracked},
                            Single{"isitemgradetracked", items::IsItemGradeTracked},
                            Single{"isitemsizetracked", items::IsItemSizeTracked},
                            Single{"isitemvarianttracked", items::IsItemVariantTracked},
                            Single{"isitembatchrestricted", items::IsItemBatchRestricted},
                            Single{"isitempacksizerestricted", items::IsItemPackSizeRestricted}}) {
        // Read afresh for each test, so one test's statements do not carry over into the next
        // figure.
        before = executed(dm);
        s.test(code);
        // Builds labels such as linecodes_isitemserialtracked_statements. The temporary byte array
        // lives until the whole call is finished, so the pointer stays valid during it.
        bench::note((QByteArray("linecodes_") + s.name + "_statements").constData(), double(executed(dm) - before),
                    "statements");
    }
    dm.ReadTransaction->commit();
    return 0;
}
