/*
 * Keeps two field pointers for the whole program: the field being checked now and the field
 * waiting for a master screen's key. A check registers its field, RememberValidatingButtonEdit
 * makes that one the waiting field, and SetPendingButtonEditValue later fills it in.
 */
#include "common/pendingbuttonedit.h"

#include "common/datasetops.h"
#include "platform/db/dataset.h"
#include "platform/ui/grideditors.h"

#include <QPointer>

namespace common {

namespace {

QPointer<ui::TButtonEdit> &pending()
{
    static QPointer<ui::TButtonEdit> edit;
    return edit;
}

ui::TButtonEdit *&validating()
{
    static ui::TButtonEdit *edit = nullptr;
    return edit;
}

} // namespace

// The earlier field is kept and restored on destruction, so a nested check must end before the
// outer one.
ValidatingButtonEdit::ValidatingButtonEdit(ui::TButtonEdit *Edit) : m_previous(validating())
{
    validating() = Edit;
}

ValidatingButtonEdit::~ValidatingButtonEdit()
{
    validating() = m_previous;
}

ui::TButtonEdit *ValidatingButtonEdit::current()
{
    return validating();
}

void SetPendingButtonEdit(ui::TButtonEdit *Edit)
{
    pending() = Edit;
}

void RememberValidatingButtonEdit()
{
    if (ui::TButtonEdit *edit = validating())
        pending() = edit;
}

bool PendingButtonEditWaiting()
{
    return !pending().isNull();
}

void SetPendingButtonEditValue(const QString &Value)
{
    QPointer<ui::TButtonEdit> edit = pending();
    if (!edit || Value.trimmed().isEmpty())
        return;
    pending() = nullptr;
    if (edit->isDataBound() && edit->dataSet() && edit->field()) {
        db::DataSet *ds = edit->dataSet();
        EnsureDataSetEditing(*ds);
        edit->field()->setValue(Value);
    }
    // Tested again because writing to the dataset may run handlers that destroy the field; the
    // QPointer is then null.
    if (edit) {
        edit->setText(Value);
        edit->setModified(false);
    }
}

} // namespace common
