#pragma once
// What the tests of the item pricing and costing screens share: open
// routines of other screens answered by stand-ins that remember their
// calls, and the screen a routine opened, brought to the front.

#include "itemstest.h"

#include "core/screenregistry.h"

#include <QHash>

namespace pricingtest {

class PricingScreensTest : public itemstest::ItemsTest {
protected:
    void TearDown() override
    {
        for (const QString &routine : stubs)
            core::RegisterOpenRoutine(routine, {});
        ItemsTest::TearDown();
    }

    // Remembers the calls of an open routine instead of opening its screen.
    QList<QVariantList> &stubRoutine(const QString &routine)
    {
        stubs << routine;
        QList<QVariantList> &calls = stubCalls[routine];
        core::RegisterOpenRoutine(routine, [&calls](const QVariantList &args) {
            calls << args;
            return QVariant();
        });
        return calls;
    }

    // The open screen of that class, active; null when none is shown.
    template <class Screen>
    static Screen *shownScreen()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<Screen *>(w); f && f->isVisible()) {
                activate(f);
                return f;
            }
        return nullptr;
    }

    QStringList stubs;
    QHash<QString, QList<QVariantList>> stubCalls;
};

} // namespace pricingtest
