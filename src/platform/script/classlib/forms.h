#pragma once
// The widget bridge: a QWidget a script reaches is a TForm, TEdit, TLabel,
// TButton, TCheckBox, TComboBox, TMemo, TPageControl or TWinControl by its
// Qt class, its members by the names scripts use. The table of those names
// is one: the screens' SETPROPERTY reader asks it too.

#include "classes.h"
#include "platform/script/library.h"

#include <QPointer>
#include <QWidget>

namespace script {

// The form and each named object in it become objects of the global unit
// under their names, for every engine on the main thread. When the form is
// destroyed they go; a script using one of the names then gets "Object has
// been freed". Main thread only.
void addFormToScript(QWidget *form, GlobalLibrary &library = GlobalLibrary::standard());

namespace classlib {

void registerForms(Registry &r);

// The Qt property a script's member name stands for on this object
// ("Caption" of a label is "text", of a window "windowTitle"); empty when
// the name is none of the table's for this kind of object.
QByteArray qtPropertyFor(const QObject *object, const QString &memberName);

// The live lines of a control: a combo box's or list's items, a memo's
// lines.
class ScriptWidgetStrings : public ScriptStrings {
    Q_OBJECT
public:
    explicit ScriptWidgetStrings(QWidget *control);
    int count() const override;
    QString at(int i) const override;
    void setAt(int i, const QString &s) override;
    void insertAt(int i, const QString &s) override;
    void removeAt(int i) override;
    void clearAll() override;

private:
    QStringList memoLines() const;
    void setMemoLines(const QStringList &lines);
    QPointer<QWidget> m_control;
};

} // namespace classlib
} // namespace script
