#pragma once
// Shared set-up of the item screens' tests: a company copy with an
// administrator signed in and the main data module connected to it, modal
// windows answered by timers and every message answered and recorded (the
// set-up screens' fixture), plus what item tests often need.

#include "../setup/setuptest.h"

namespace itemstest {

class ItemsTest : public setuptest::SetupTest {
protected:
    // The text of the last message shown, or empty.
    static QString lastMessageText()
    {
        const auto shown = ui::shownMessages();
        return shown.isEmpty() ? QString() : shown.last().text;
    }
};

} // namespace itemstest
