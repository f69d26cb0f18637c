#pragma once
// What the tests of the mobility screens share: a screen opened from its
// action and known by its title, a save that expects its message, and a
// new named record saved.
#include "../crm/masterstest.h"

namespace mobilitytest {

class MobilityTest : public masterstest::MastersTest {
protected:
    template <class Screen> Screen *openTitled(const char *action, const char *title)
    {
        auto *f = openFromAction<Screen>(action);
        if (f) {
            EXPECT_EQ(f->windowTitle(), QLatin1String(title));
        }
        return f;
    }

    // Saved with the screen's Save; message is the one shown (none: empty).
    template <class Screen> void saveAndExpect(Screen *f, const QString &message)
    {
        ui::clearShownMessages();
        f->acSave->execute();
        settle();
        EXPECT_EQ(lastMessageText(), message);
    }

    // A new record typed on the Detail page under that name, and saved.
    template <class Screen> void newNamed(Screen *f, const QString &name)
    {
        f->acAdd->execute();
        settle();
        typeInto(f, "edtName", name);
        saveAndExpect(f, QString());
    }
};

} // namespace mobilitytest
