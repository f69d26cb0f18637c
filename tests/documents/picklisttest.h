#pragma once
// Answering a pick list that a screen test has opened.

#include "common/frmqrylookup.h"
#include "platform/ui/dbgrid.h"

#include <QPushButton>
#include <QStringList>

namespace documentstest {

// The first row of the open pick list whose column holds the text is made
// current and taken; the values of that column offered are handed back.
inline QStringList takeFromPickList(QWidget *modal, const QString &field, const QString &text,
                                    QString *title = nullptr)
{
    auto *lookup = qobject_cast<common::TfrmqryLookup *>(modal);
    if (!lookup)
        return {};
    if (title)
        *title = lookup->windowTitle();
    ui::TGridDBTableView *view = lookup->DBView;
    const int column = int(view->columns().indexOf(view->columnByFieldName(field)));
    QStringList offered;
    int chosen = -1;
    for (int r = 0; r < view->dataModel()->rowCount(); ++r) {
        offered << view->dataModel()->text(r, column);
        if (offered.last() == text)
            chosen = r;
    }
    if (chosen >= 0) {
        view->setFocusedRow(chosen);
        lookup->btnClose->click();
    }
    return offered;
}

} // namespace documentstest
