#pragma once
// The "Tiles" page of the main window: the user's tile collection (made by
// the database from a template on first use), its arrangement kept in
// USERMASTER.DESKTOPTILES, the action bar that resizes, edits, assigns,
// resets and titles the tiles, and the capture of menu entries as tiles.
//
// It is the program's desktop (core::DesktopHost). The desktop views and
// the workflow canvas are not built yet: their calls succeed and do nothing.

#include "core/desktophost.h"

#include <QDialog>
#include <QPointer>
#include <QString>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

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
    bool CloseDesktopViews() override { return true; }
    bool SetDesktopTabs() override;
    bool GenerateWorkflowButtons() override { return true; }
    bool UpdateFailedBatchesButton() override { return true; }
    bool CheckForPatches(bool) override { return true; }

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

private:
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
    QLineEdit *edtColour;
    QComboBox *cbxCaptionColour;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    QPushButton *btnDelete;

private:
    void okClick();
    void deleteClick();
    bool m_found = false;
    qint64 m_id = 0;
    QString m_uuid;
    QString m_type;
    QByteArray m_texture;
    bool m_textureChanged = false;
};

} // namespace common
