#pragma once
// What the tests of the item pricing and costing screens share: open
// routines of other screens answered by stand-ins that remember their
// calls, and the screen a routine opened, brought to the front.

#include "itemstest.h"

#include "core/screenregistry.h"


namespace pricingtest {

class PricingScreensTest : public itemstest::ItemsTest {
protected:
    // A cell's text, a column's caption, and a row focused as a click does.
    static QString cell(ui::TGridDBTableView *view, int row, const QString &field)
    {
        return view->model()->index(row, columnOf(view, field)).data().toString();
    }

    static QString caption(ui::TGridDBTableView *view, const QString &field)
    {
        return view->model()->headerData(columnOf(view, field), Qt::Horizontal).toString();
    }

    static void focusRow(ui::TGridDBTableView *view, int row)
    {
        view->setFocus();
        view->setCurrentIndex(view->model()->index(row, 0));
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

};

} // namespace pricingtest
