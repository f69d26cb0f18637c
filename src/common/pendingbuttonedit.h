#pragma once
// The lookup field that waits for a master screen: a code typed into a
// lookup field that does not exist yet may open the master screen on a new
// record under it; the field is remembered then, and the master hands the
// key of its current record back to it when it closes, so the user finds
// the record just made in the field they were typing in.

#include <QString>

namespace ui {
class TButtonEdit;
}

namespace common {

// While a lookup field's typed value is checked, the field being checked
// (null outside a check).
class ValidatingButtonEdit {
public:
    explicit ValidatingButtonEdit(ui::TButtonEdit *Edit);
    ~ValidatingButtonEdit();
    ValidatingButtonEdit(const ValidatingButtonEdit &) = delete;
    ValidatingButtonEdit &operator=(const ValidatingButtonEdit &) = delete;
    static ui::TButtonEdit *current();

private:
    ui::TButtonEdit *m_previous;
};

// The field now waits for a master screen (null: none waits).
void SetPendingButtonEdit(ui::TButtonEdit *Edit);
// The field being checked now, if any, waits.
void RememberValidatingButtonEdit();
bool PendingButtonEditWaiting();
// Writes the value into the waiting field (its data field, putting its
// dataset into edit, or its text) and forgets the field; nothing when no
// field waits or the value is blank, or the field is gone.
void SetPendingButtonEditValue(const QString &Value);

} // namespace common
