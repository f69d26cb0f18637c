#pragma once
// "Notes Edit": a larger editor for one memo field of a screen. What is
// typed goes into the caller's record; saving it stays the caller's.

#include <QDialog>

class QPushButton;

namespace db {
class DataSet;
}
namespace ui {
class TDBMemo;
}

namespace setup {

class TfrmNotesEdit : public QDialog {
    Q_OBJECT
public:
    TfrmNotesEdit(db::DataSet *DataSet, const QString &FieldName, QWidget *parent = nullptr);

    ui::TDBMemo *memNotes = nullptr;
    QPushButton *btnOK = nullptr;
};

// Edits the field of the dataset's current record in the dialog, modally.
void EditNotesField(db::DataSet *DataSet, const QString &FieldName);

} // namespace setup
