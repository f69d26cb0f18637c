#pragma once
// The "Customize Fields" dialog of a customisable list: which of the
// list's table columns it shows, in which order and with which captions,
// kept per user and list key in LISTCONFIGURATION and applied to the list
// at once. "Set back to Default" removes the user's row. The list's order
// (ORDERINFORMATION) is kept as it is stored, or, the first time, taken
// from the list as it is ordered now.

#include <QDialog>

class QTableWidget;
class QPushButton;

namespace ui {
class TGridView;
}

namespace common {

class TfrmCustomizeListFields : public QDialog {
    Q_OBJECT
public:
    TfrmCustomizeListFields(QWidget *Form, ui::TGridView *View, QWidget *parent = nullptr);

    // Rows: field name, caption, "Show Field" (a check box).
    QTableWidget *grdFields = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnDefault = nullptr;

    // "FIELD;Caption" items of the shown rows in their order, after the key.
    QString fieldInformation() const;
    void save();
    void setBackToDefault();

private:
    void fillFields();
    QWidget *m_form;
    ui::TGridView *m_view;
    QString m_key;
};

// Opens the dialog modally for the view of the form its widget sits on.
void CustomizeListFields(ui::TGridView *View);
// Registers the open routine "CustomizeListFields" (the view's widget).
void RegisterCustomizeListFields();

} // namespace common
