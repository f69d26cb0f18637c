#pragma once
// The editor of a property's value in a grid of property rows (the
// properties of an item, a batch, a customer, a warehouse ...): each row's
// value is edited as its property asks.
// - A property with allowed values (STANDARDPROPERTIES.PROPERTYVALUES) keeps
//   the button editor, whose button offers them ("Select a Property Value")
//   and stores the one chosen.
// - Otherwise the property's type, in any letter case, gives the editor:
//   "TEXT" text, "INTEGER" a whole number (any other text refused with
//   the message of a number field), "DECIMAL" a number, "CURRENCY"
//   money, "YES/NO" a check box, "DATE" a date, "TIME" a time; any other
//   type (or none) keeps the button editor.
// - Where typed values are checked, a non-blank value typed into the button
//   editor must be one of the allowed values, in any case and with spaces
//   around it ignored: "The property value you have
//   entered is not one you have set".

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace db {
class DataSet;
}
namespace ui {
class TGridColumn;
struct ButtonEditorItem;
}

namespace common {

// True when the property has allowed values.
bool HasStandardPropertyValues(const QString &PropertyName);
// True when the trimmed value is one of the property's allowed values.
bool IsStandardPropertyValue(const QString &Value, const QString &PropertyName);

class PropertyValueEditor : public QObject {
    Q_OBJECT
public:
    // Column edits the PROPERTYVALUE field of Entry, whose rows name their
    // property in PROPERTYNAME. Name: the button editor item's name, unique
    // among the open screens.
    PropertyValueEditor(ui::TGridColumn *Column, db::DataSet *Entry, const QString &Name, bool CheckTypedValues,
                        QObject *parent);
    ~PropertyValueEditor() override;

private:
    struct Property {
        QString type;
        QStringList values;
    };
    const Property &property(const QString &Name);
    void buttonClick(int row);

    db::DataSet *m_entry;
    std::unique_ptr<ui::ButtonEditorItem> m_item;
    std::unique_ptr<ui::ButtonEditorItem> m_wholeNumber;
    // The standard properties as read while the screen is open.
    QHash<QString, Property> m_properties;
};

} // namespace common
