#pragma once
// What the tests of the item pricing and costing screens share: open
// routines of other screens answered by stand-ins that remember their
// calls, and the screen a routine opened, brought to the front.

#include "itemstest.h"

#include "core/screenregistry.h"


namespace pricingtest {

class PricingScreensTest : public itemstest::ItemsTest {
protected:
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

};

} // namespace pricingtest
