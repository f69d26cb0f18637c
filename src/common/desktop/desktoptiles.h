#pragma once
// The "Tiles" page of the main window: the user's tile collection (made by
// the database from a template on first use), its arrangement kept in
// USERMASTER.DESKTOPTILES, the action bar that resizes, edits, assigns,
// resets and titles the tiles, and the capture of menu entries as tiles.
//
// It is the program's desktop (core::DesktopHost): the pages, the desktop
// views (desktopviews.cpp) and the workflow canvas (workflow.cpp) too.

#include "core/desktophost.h"
#include "platform/ui/flexcanvas.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QSpinBox>
#include <QString>
#include <QStringList>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QMenu;
class QTimer;
class QToolButton;
class QWidgetAction;

namespace core {
class TfrmMain;
}

namespace db {
class DataSet;
}

namespace ui {
class TTileControl;
class TTileControlItem;
} // namespace ui

namespace common {

class TDesktop final : public core::DesktopHost {
public:
    bool SaveDesktopTiles() override;
    bool ReloadDesktopTiles() override;
    bool LoadTiles(bool ResetCollection) override;
    bool RecordAssignedEntry(QAction *Entry) override;
    bool CloseDesktopViews() override;
    bool SetDesktopTabs() override;
    bool GenerateWorkflowButtons() override;
    bool MainWindowShown() override;
    bool LoadWorkflow(const QString &File) override;
    bool EditFlexObject(const QString &Reference) override;
    bool LoadWorkflowDrawing(const QString &Path, QGraphicsScene &Scene) override;

    // The tile control on the main window's "Tiles" page (made on first
    // use); null without a main window.
    ui::TTileControl *tcDesktop();
    QString CurrentCollectionKey() const { return m_collectionKey; }

    QString GetTileCollectionKey(bool ResetCollection);
    // Out: the stored text; restores the control from it when not blank.
    void LoadDesktopTiles(QString &Stored);
    // Writes one tile; TileKey "{new}" inserts. Starts the assign timer.
    bool SaveTileDetails(const QString &TileKey, const QString &Action, const QString &TileType, int Colour,
                         int Image, const QString &NewUUID, const QString &Caption);
    bool DeleteTile(const QString &UUID);
    void SetTileCollectionDescription(const QString &Title);
    QString GetNewTileUUID();
    void TileItemClick(ui::TTileControlItem *Item);
    void UpdateTileActionBar();
    // The tile editor; true on OK.
    bool EditTile(const QString &UUID, bool ShowAction);
    void StartTileAssignMode(ui::TTileControlItem *Tile);
    // The workflow canvas's "Assign Function": the next menu click is
    // captured for the object under the mouse.
    void StartWorkflowAssignMode();

    // --- desktop views
    // The DesktopViews timer: builds the user's views into the panels.
    void DesktopViewsTimer();
    // Places view panel Index (0 to 3) in its quarter of pnlMain.
    void PlaceDesktopView(int Index);
    QWidget *viewPanel(int Index) const;
    QTimer *refreshTimer(int Index) const;

    // --- workflow
    ui::TFlexCanvas *Flex() const { return m_flex; }
    QString CurrentWorkflowFile() const { return m_workflowFile; }
    void SetCurrentWorkflowFile(const QString &File) { m_workflowFile = File; }
    // The script timers of the loaded workflow, each tagged ("objectId")
    // with its object's id.
    const QList<QTimer *> &ScriptTimers() const { return m_scriptTimers; }
    QTimer *ScriptTimerOf(int ObjectId) const;
    int WorkflowButtonCount() const { return m_workflowButtons; }
    // The id of the workflow object clicked last (WORKFLOWCLICKEDID of the
    // scripts); 0 before any.
    int WorkflowClickedID() const { return m_workflowClickedId; }
    // A left click on a visible object: the workflow executor.
    bool ExecuteWorkflowObject(ui::FlexObject *Object);
    // Runs an object's own script (a timer's or the load's run); failures
    // are swallowed.
    void RunWorkflowObjectScript(int ObjectId);
    // Sets a user-data value of an object of the canvas; with Save the
    // drawing is written to the current file. False without such object.
    bool SetWorkflowObjectValue(int ObjectId, const QString &Name, const QString &Value, bool Save);
    // Writes the drawing to the current workflow file; false (with the
    // message shown) when it cannot be written.
    bool SaveWorkflow();
    // The object pop-up, opened on an object / closed: what the user set.
    void OpenObjectPopup(ui::FlexObject *Object, const QPoint &GlobalPos);
    void ObjectPopupClosed();
    void OpenCanvasPopup(const QPoint &GlobalPos);
    QMenu *pumnuFlex() const { return m_pumnuFlex; }
    QMenu *pumnuWFObject() const { return m_pumnuWFObject; }
    QSpinBox *mnuWFIntervalSpin() const { return m_intervalSpin; }
    void SetMoveMode(bool On);
    void StoreScriptClick();
    void LinkToWorkflowClick(bool Default);
    void LoadFromFileClick();

private:
    // Makes the panels, the canvas and the pop-ups on the main window and
    // connects its timers, once per main window.
    void wire();
    void buildViewPanels(core::TfrmMain *main);
    void buildWorkflow(core::TfrmMain *main);
    void pageChanged();
    void placeVisibleViews();
    void refreshView(int Index);
    void stopScriptTimers();
    void assignTimerTimer();
    void workflowButtonClick(const QString &Caption);
    bool showWorkflowBar() const { return m_workflowButtons > 1; }
    QString workflowFileOfCaption(const QString &Caption) const;

    QPointer<core::TfrmMain> m_wiredMain;
    // The main window whose pages were last set up for the signed-in user.
    QPointer<core::TfrmMain> m_pagesOf;
    QPointer<ui::TFlexCanvas> m_flex;
    QPointer<QMenu> m_pumnuFlex;
    QPointer<QMenu> m_pumnuWFObject;
    QPointer<QSpinBox> m_intervalSpin;
    QString m_workflowFile;
    QList<QTimer *> m_scriptTimers;
    int m_workflowButtons = 0;
    int m_workflowClickedId = 0;
    // The object the pop-up opened on, and the one an assignment goes to.
    int m_popupObjectId = 0;
    int m_assignObjectId = 0;
    int m_intervalAtOpen = 0;
    int m_viewsProduced = 0;

    void buildControl();
    void actionBarClick(QToolButton *item);
    void newTile();
    void tileAssignTimerTimer();
    void endTileAssignMode();

    QPointer<ui::TTileControl> m_control;
    QString m_collectionKey;
    // The tile whose action the next captured entry replaces.
    QString m_assignTileName;
    // The entry captured in this turn of the event loop: the menu bar and
    // the entry's own handler both hand it over.
    QPointer<QAction> m_lastCaptured;
    bool m_loaded = false;
};

TDesktop &desktop();

// A desktop view's kind as the output kind it runs: "Analysis" 1, "Chart" 2,
// "Pivot" 3, "Script" 9, anything else -1 (letter case ignored).
int DesktopViewTypeToOutputKind(const QString &ViewType);

struct DesktopViewSettings {
    QString ViewType[4];
    QString ViewName[4];
    bool AutoRefresh[4] = {false, false, false, false};
    int RefreshInterval[4] = {0, 0, 0, 0};
};
DesktopViewSettings LoadDesktopViewSettings(const QString &UserName);

// The panel holds exactly one control.
bool HasSingleControl(const QWidget *Panel);
// A field of the dataset is a blob or memo.
bool DataSetHasBlobOrMemo(db::DataSet &DataSet);

// The text after the first "_" of a tile's name.
QString GetTileUUIDFromName(const QString &ItemName);
// A property of one tile's section in the stored arrangement.
QString GetStoredTileProperty(const QString &Stored, const QString &ItemName, const QString &Property);

// 0 "Assign From Menu", 1 "URL", 2 "File"; -1 on Cancel.
int ChooseNewTileType();
// The one-line input dialog; true on OK with Value changed.
bool InputQueryBox(const QString &Caption, const QString &Prompt, QString &Value);

class TfrmNewTile : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNewTile(QWidget *parent = nullptr);
    QList<QRadioButton *> rgTileType;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    int chosen() const;
};

class TfrmInputBox : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInputBox(QWidget *parent = nullptr);
    QLabel *lblPrompt;
    QLineEdit *edtValue;
    QPushButton *btnOK;
    QPushButton *btnCancel;
};

class TfrmTileEdit : public QDialog {
    Q_OBJECT
public:
    TfrmTileEdit(const QString &UUID, const QString &CollectionKey, bool ShowAction, QWidget *parent = nullptr);
    bool found() const { return m_found; }

    QLabel *lblTileAction;
    QLineEdit *edtTileAction;
    QToolButton *btnTileAction;
    QLineEdit *edtCaption;
    QComboBox *cbxIcon;
    QLineEdit *edtBackground;
    QToolButton *btnBackground;
    // "Colour": TILECOLOUR, 0 for the colour of the tile's type.
    QToolButton *btnColour;
    QToolButton *btnTypeColour;
    int colourValue() const { return m_colour; }
    void setColourValue(int Value);
    QComboBox *cbxCaptionColour;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    QPushButton *btnDelete;

private:
    void okClick();
    void deleteClick();
    void chooseColour();
    bool m_found = false;
    int m_colour = 0;
    QColor m_typeColour = QColor(0, 124, 191);
    qint64 m_id = 0;
    QString m_uuid;
    QString m_type;
    QByteArray m_texture;
    bool m_textureChanged = false;
};

} // namespace common
