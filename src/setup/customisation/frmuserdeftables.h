#pragma once
// "User Defined Tables": tables of the administrator's own ("TVNDEF_" +
// name), their columns added, changed and dropped row by row, carried to
// another company in a definitions file, and turned into an edit view.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace db {
class MemTable;
}
namespace ui {
class TAction;
class TActionList;
class TButtonEdit;
class TGridDBTableView;
}

namespace setup {

class TfrmUserDefTables : public QDialog {
    Q_OBJECT
public:
    explicit TfrmUserDefTables(QWidget *parent = nullptr);

    bool ExistingMode() const { return m_existing; }
    // New mode (false) or Existing mode (true), as the two choices switch.
    void SetExistingMode(bool Existing);

    QRadioButton *rbNew = nullptr;
    QRadioButton *rbExisting = nullptr;
    QLineEdit *edtTableName = nullptr;
    QLabel *lblActualTableName = nullptr;
    QPushButton *btnCreateTable = nullptr;
    ui::TButtonEdit *edtTableNameLU = nullptr;
    QPushButton *btnDropTable = nullptr;
    QTabWidget *pcUserDefTables = nullptr;
    QWidget *tsFieldDefinitions = nullptr;
    QWidget *tsEditView = nullptr;
    QPushButton *btnExport = nullptr;
    QPushButton *btnImport = nullptr;
    ui::TActionList *MasterActions = nullptr;
    ui::TAction *acAdd = nullptr;
    ui::TAction *acSave = nullptr;
    ui::TAction *acCancel = nullptr;
    ui::TAction *acDelete = nullptr;
    ui::TGridDBTableView *FieldDefView = nullptr;
    db::MemTable *tblFieldDef_ = nullptr;

    QLineEdit *edtEditViewName = nullptr;
    QLineEdit *edtTitle = nullptr;
    ui::TButtonEdit *edtScript = nullptr;
    ui::TButtonEdit *edtLinesTable = nullptr;
    QTabWidget *pcCaptions = nullptr;
    ui::TGridDBTableView *DetailCaptionsView = nullptr;
    ui::TGridDBTableView *LineCaptionsView = nullptr;
    db::MemTable *tblDetailCaptions_ = nullptr;
    db::MemTable *tblLineCaptions_ = nullptr;
    QPushButton *btnGenerate = nullptr;

    void btnCreateTableClick();
    void btnDropTableClick();
    void btnExportClick();
    void btnImportClick();
    void btnGenerateClick();

private:
    QString table() const;
    void loadDefinitions();
    void ensureBooleanStyle();
    void definitionPosted();
    void definitionDeleted();
    void pageChanging(int index);
    void linesTableChosen();
    void watchNameEditors();
    bool m_existing = false;
    bool m_loading = false;
    bool m_newRow = false;
    QString m_deletingName;
    int m_page = 0;
};

void ShowUserDefinedTables();

} // namespace setup
