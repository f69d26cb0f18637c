// The drawing objects of a canvas as scripts hold them (TFlexControl).
#include "classlib.h"

#include "platform/ui/flexcanvas.h"

namespace script::classlib {

// A script works on the ui::TFlexControl itself: the accessors forward to its getters and setters
// and keep no copy, so a change on either side is seen by the other at once.
void registerFlexControls(Registry &r)
{
    ClassInfo &control = r.registerClass(QStringLiteral("TFlexControl"), QStringLiteral("TPersistent"),
                                         &ui::TFlexControl::staticMetaObject);
    // The cast is unchecked and relies on the accessors being called only with objects of the
    // class whose meta-object is registered above.
    auto c = [](QObject *o) { return static_cast<ui::TFlexControl *>(o); };
    // No writer is passed, so ID is for reading only, unlike the properties below.
    control.addProperty(QStringLiteral("ID"), QStringLiteral("Integer"),
                        [c](QObject *o) { return Value(qint64(c(o)->ID())); });
    control.addProperty(
        QStringLiteral("Visible"), QStringLiteral("Boolean"), [c](QObject *o) { return Value(c(o)->Visible()); },
        [c](QObject *o, const Value &v) { c(o)->setVisible(v.toBoolean()); });
    control.addProperty(
        QStringLiteral("Hint"), QStringLiteral("String"), [c](QObject *o) { return Value(c(o)->Hint()); },
        [c](QObject *o, const Value &v) { c(o)->setHint(v.toText()); });
    // Script integers are 64 bits wide and the control's are int, so writing narrows the value and
    // reading widens it again.
    control.addProperty(
        QStringLiteral("Tag"), QStringLiteral("Integer"), [c](QObject *o) { return Value(qint64(c(o)->Tag())); },
        [c](QObject *o, const Value &v) { c(o)->setTag(int(v.toInteger())); });
    control.addProperty(
        QStringLiteral("Transparency"), QStringLiteral("Integer"),
        [c](QObject *o) { return Value(qint64(c(o)->Transparency())); },
        [c](QObject *o, const Value &v) { c(o)->setTransparency(int(v.toInteger())); });
    control.addProperty(
        QStringLiteral("Text"), QStringLiteral("String"), [c](QObject *o) { return Value(c(o)->Text()); },
        [c](QObject *o, const Value &v) { c(o)->setText(v.toText()); });
}

} // namespace script::classlib
