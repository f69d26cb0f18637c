#pragma once
// "Lookup Fields": for a column of an entry table, the table and column in
// which its value must be found, optionally under a condition. The rename
// targets kept in the same table are carried unchanged; applying the rows
// when other screens save is the database's work.

#include "platform/ui/screenform.h"

namespace setup {

class TfrmLookupFields : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmLookupFields(QWidget *parent = nullptr);
    // Whether the condition cells take focus now.
    bool FixedCellsFocusable() const { return m_fixed; }
    bool LookupCellFocusable() const { return m_lookup; }

private:
    void followConditionType();
    bool m_fixed = false;
    bool m_lookup = false;
};

void ShowLookupFields();

} // namespace setup
