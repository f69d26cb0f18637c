/*
 * Routes an integer tag to wherever the object keeps it: a member for actions and datasets, the
 * property "tag" for others. Both functions test the types in the same order, so a written tag
 * reads back.
 */
#include "platform/ui/tags.h"

#include "platform/db/dataset.h"
#include "platform/ui/actions.h"

#include <QObject>
#include <QVariant>

namespace ui {

int tagOf(const QObject *object)
{
    if (!object)
        return 0;
    if (auto *action = qobject_cast<const TAction *>(object))
        return action->tag();
    if (auto *dataset = qobject_cast<const db::DataSet *>(object))
        return dataset->tag;
    // An object without the property gives an invalid QVariant, which toInt() turns into 0.
    return object->property("tag").toInt();
}

void setTag(QObject *object, int tag)
{
    if (!object)
        return;
    if (auto *action = qobject_cast<TAction *>(object)) {
        action->setTag(tag);
        return;
    }
    if (auto *dataset = qobject_cast<db::DataSet *>(object)) {
        dataset->tag = tag;
        return;
    }
    object->setProperty("tag", tag);
}

} // namespace ui
