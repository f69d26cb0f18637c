#pragma once
// The edit view: a screen a firm defines itself over one table and,
// optionally, the lines of each of its rows. "List" shows the rows,
// "Detail" the current row as a vertical grid or, in the "Custom Entry"
// style, as a free layout of editors, and "Lines" the row's lines under a
// one-row strip of the row; the "Detail Grid" style edits every row in one
// grid. The view's own script shapes it and receives its events.

#include "customscreens/editview/editviewstate.h"
#include "reporting/outputs/outputdefinitions.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;

namespace db {
class DataSet;
class MemTable;
class SqlDataSet;
}

namespace ui {
struct ButtonEditorItem;
class TButtonEdit;
class TDBVerticalGrid;
class TGrid;
class TGridColumn;
class TGridDBTableView;
class TGridView;
class TLayoutControl;
class TLayoutGroup;
}

namespace customscreens {

class EditViewScriptHost;

class TfrmEditForm : public QWidget {
    Q_OBJECT
public:
    TfrmEditForm(EditViewState State, const reporting::TReporterInfo &Request);
    ~TfrmEditForm() override;

    reporting::TReporterInfo FrmRepInfo;
    bool DetailOnly = false;
    EditViewState State;
    QString ScriptText;

    // --- components
    QTabWidget *pcMaster = nullptr;
    QWidget *tsList = nullptr;
    QWidget *tsDetail = nullptr;
    QWidget *tsLines = nullptr;
    ui::TGrid *EditListGrid = nullptr;
    ui::TGridDBTableView *DBView = nullptr;
    QWidget *pnlLower = nullptr;
    QCheckBox *cbxFilter = nullptr;
    QLabel *lblCheck = nullptr;
    QLabel *lblSearch = nullptr;
    ui::TButtonEdit *GridSearch = nullptr;
    ui::TDBVerticalGrid *VGDetail = nullptr;
    ui::TLayoutControl *LayoutControl = nullptr;
    ui::TGrid *LinesGrid = nullptr;
    ui::TGridDBTableView *DBViewDetail = nullptr;
    ui::TGrid *cxGrid1 = nullptr;
    ui::TGridDBTableView *DBViewHeader = nullptr;
    ui::TGrid *DetailOnlyGrid = nullptr;
    ui::TGridDBTableView *DBViewDetailOnly = nullptr;
    QWidget *pnlButtons = nullptr;
    QPushButton *btnClose = nullptr;
    QPushButton *btnDBAdd = nullptr;
    QPushButton *btnDBSave = nullptr;
    QPushButton *btnDBCancel = nullptr;
    QPushButton *btnDBDelete = nullptr;
    QPushButton *btnRelated = nullptr;
    QPushButton *btnReports = nullptr;
    QPushButton *btnDesigner = nullptr;
    QObject *MasterActions = nullptr;
    QAction *acAdd = nullptr;
    QAction *acSave = nullptr;
    QAction *acCancel = nullptr;
    QAction *acDelete = nullptr;
    QMenu *pmnuLinks = nullptr;
    QMenu *pumnuReports = nullptr;
    QMenu *pumnuLayout = nullptr;
    QMenu *pumnuGoto = nullptr;
    QMenu *pumnuGotoLine = nullptr;
    QTimer *CloseScreenTimer = nullptr;
    QTimer *BMTimer = nullptr;
    db::SqlDataSet *qryMasterEntry_ = nullptr;
    db::SqlDataSet *DC_1 = nullptr;
    db::MemTable *tblHeaderInfo_ = nullptr;
    EditViewScriptHost *Host = nullptr;

    // The style as the stored definition gives it now.
    QString style() const;
    bool isCustomEntry() const;
    bool isDetailGrid() const;
    // Caption with each blank as "_": the key of the grid layouts.
    QString layoutKey() const;
    QString sizeKey() const;

    // --- the actions
    void acAddExecute();
    void acSaveExecute();
    void acCancelExecute();
    void acDeleteExecute();
    void UpdateActions();

    // --- script services
    void ListCondition(const QString &Caption, const QString &Condition, bool Enabled);
    void ApplyListCondition(const QString &Caption, const QString &Condition, bool Enabled);
    QString GridFilteredRecords(const QString &ListOrLines, const QString &FieldName) const;
    void ScriptClose();
    // Sets a Boolean variable of the view's script (the question form's
    // re-ask marks); nothing when the engine has no such variable.
    void SetScriptVarBoolean(const QString &Name, bool Value);
    void ShowNonSystemColumns();
    void FillHeaderInfo();
    void AddLinesGridToCustomEntry();
    // A button of the script in the layout: "Button_" and the first free
    // number, which is also its tag.
    QPushButton *DetailButton(const QString &Caption);
    // A picture of the script in the free layout: "Image_" and the first
    // free number; a file that cannot be read is the script's error.
    QLabel *DetailImage(const QString &FileName, bool Stretch, bool Transparent);
    QAction *AddReportMenuItem(const QString &Caption);
    QAction *AddRelatedMenuItem(const QString &Caption);
    void DisplayEditButtons(const QString &Buttons);

    // --- the script's shaping of its fields (a name that matches nothing
    // changes nothing). Detail: the Detail Grid's column, else the vertical
    // grid's row (Custom Entry: also its editors where stated); Lines: the
    // lines grid's column.
    void DetailReadOnly(const QString &FieldName, bool ReadOnly);
    void LinesReadOnly(const QString &FieldName, bool ReadOnly);
    // A drop-down of the pieces between commas (blanks kept), fixed when
    // FixedList; the field's entered values no longer reach the script.
    void DetailValuesCombo(const QString &FieldName, const QString &Values, bool FixedList);
    void LinesValuesCombo(const QString &FieldName, const QString &Values, bool FixedList);
    // A fixed list of the values the database domain allows (its message
    // and an empty list when there is no such domain).
    void DetailDomainCombo(const QString &FieldName, const QString &DomainName);
    void LinesDomainCombo(const QString &FieldName, const QString &DomainName);
    // A check combo of the values taken as comma text.
    // A check combo of the values taken as comma text: the grids' and
    // rows' kept in the caption form ("4:Weld5:Paint"), the free layout's
    // as comma text.
    void DetailCheckCombo(const QString &FieldName, const QString &Values);
    // Free layout only: a check list of ColumnCount columns in place of
    // the field's text editor, kept as comma text.
    void DetailCheckList(const QString &FieldName, const QString &Values, int ColumnCount);
    // A lines field at once; a header field at once when the screen is
    // shown, else once it is.
    void FieldVisible(const QString &FieldName, bool Visible, const QString &HeaderLine);
    void ApplyHeaderFieldVisible(const QString &FieldName, bool Visible);
    // Add now when the screen is shown, else as soon as it is.
    void ScriptAdd();
    // Fonts, on Custom Entry views only: the caption of the root group's
    // items holding the field's editors; the first group or item with the
    // caption (queued until the stored layout is restored); the layout's
    // font; the tabs' font.
    void CustomEntryAssignFontByFieldName(const QString &FieldName, const QFont &Font);
    void CustomEntryAssignFontByCaption(const QString &Caption, const QFont &Font);
    void ApplyCaptionFont(const QString &Caption, const QFont &Font);
    void CustomEntryAssignLayoutFont(const QFont &Font);
    void EditViewTabFont(const QFont &Font);
    // A lookup of that lookup number: the main data module's grid lookup
    // editor on the Detail Grid's column or the vertical grid's row.
    void DetailLookup(const QString &FieldName, int LookupIndex);
    void LinesLookup(const QString &FieldName, int LookupIndex);
    // A button (and F3) raising the custom lookup event; on the header the
    // editor's text afterwards is then handled as entered.
    void DetailCustomLookup(const QString &FieldName);
    void LinesCustomLookup(const QString &FieldName);
    void CustomLookupButtonClick(ui::TButtonEdit &Edit, bool Lines);
    void customEntryLookupClick(ui::TButtonEdit &Edit);

    void LoadCustomEntryLayout();
    void SaveCustomEntryLayout();
    // The error of the last stored layout that could not be read.
    QString LayoutLoadError;

    // The click handlers of what the script added: its menu items raise
    // their menu's event with the item's tag, its buttons
    // "DetailButtonClick" with the tag and the caption.
    void ReportMenuItemClick(QObject *Sender);
    void RelatedMenuItemClick(QObject *Sender);
    void DetailStaticButtonClick(QObject *Sender);

    // Raises a script event; its error reaches the caller.
    void RaiseEvent(const QString &Name, const std::vector<QVariant> &Args);

    // --- entered values, seen by the script before they are written
    // A value entered in a cell of the lines grid or the Detail Grid:
    // LinesValidate or DetailValidate sees it; Value becomes what is
    // written (null for a blank text). An error of the event writes nothing.
    bool GridValidate(ui::TGridView *View, ui::TGridColumn *Column, QVariant &Value);
    // A value entered in a vertical-grid row or a Custom Entry editor:
    // DetailValidate sees it (Boolean: as True or False); it is written
    // only while the header is edited or inserted.
    bool VGRowValidate(const QString &FieldName, QVariant &Value, bool Boolean);

    // The header's key field of the list ("GRIDUNIQUEINDEX" when present).
    QString listKeyField() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildComponents();
    void buildDataSets();
    void buildGrids();
    void buildCustomEntry();
    void buildVerticalGrid();
    void FormShow();
    void FormClose();
    void pcMasterChanging(int index);
    void SearchList();
    void layoutCustomizationChanged(bool on);
    void CustomEntryEditorEnter(QWidget *Editor);
    void CustomEntryEditorExit(QWidget *Editor);
    void linesGridEntered();
    void exportView(ui::TGridView *View, int Format);
    db::DataSet *followedDataSet() const;
    bool actionHidden(const QString &Name) const;
    void setUpLinesColumns(ui::TGridDBTableView *View, db::DataSet *DataSet, const QString &Prefix);

    // The validation and entering rules of an editor of the free layout.
    void wireCustomEntryEditor(QWidget *Editor, const QString &FieldName);
    void enteredWhenLeft(QWidget *Editor, bool Entering);
    // Each text editor of the layout bound to the field gives its place,
    // its name and its rules to the editor Make builds (bound to the
    // field); answers the editors made.
    QList<QWidget *> replaceCustomEntryTextEditors(const QString &FieldName,
                                                   const std::function<QWidget *(QWidget *Parent)> &Make);
    // The layout's editors bound to the field (a check list among them).
    QList<QWidget *> customEntryEditorsOf(const QString &FieldName) const;
    void connectFocusEvents();
    void raiseDataSetEvent(const QString &Name, db::DataSet *DataSet);
    void raiseValueEvent(const QString &Name, const QVariant &Value, db::DataSet *DataSet, const QString &FieldName);
    void focusFirstEditableRow();

    bool m_focusingFirstRow = false;
    // The button editors of the script's custom lookups (header and lines).
    std::unique_ptr<ui::ButtonEditorItem> m_detailCustomLookup;
    std::unique_ptr<ui::ButtonEditorItem> m_linesCustomLookup;
    bool m_shownOnce = false;
    bool m_closing = false;
    int m_lastPage = 0;
    bool m_changingPage = false;
    ui::TGridView *m_menuView = nullptr;
};

// The events the view raises, as the script editor offers them.
const QStringList &editViewEventDeclarations();

// Opens an edit view (see the screen's comment); class list only hands
// its engine to the script editor's class list and shows nothing.
void ShowEditView(const reporting::TReporterInfo &Request, db::SqlDataSet *Master, db::SqlDataSet *Lines,
                  bool ClassListOnly);
// Registers ShowEditView as the open routine of edit-view outputs.
void RegisterEditView();
// The view opened last (queries made by its script belong to it).
TfrmEditForm *lastOpenedEditView();

} // namespace customscreens
