#pragma once
// Working the data-entry form's grid as the user does: a cell focused (its
// editor opens as the focus arrives) and text typed key by key.
#include "scripting/host/frmentrygrid.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QTest>

namespace entrygridcells {

// Focuses a cell of the form's grid; the editor that opened, if any.
inline QWidget *focusCell(scripting::TfrmEntryGrid *form, int row, int column)
{
    QAbstractItemView *view = form->view();
    view->setFocus();
    view->setCurrentIndex(view->model()->index(row, column));
    QCoreApplication::processEvents();
    return view->indexWidget(view->currentIndex());
}

// Types key by key, the events of each delivered before the next.
inline void typeInto(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        QTest::keyClick(widget, c.toLatin1());
        QCoreApplication::processEvents();
    }
}

} // namespace entrygridcells
