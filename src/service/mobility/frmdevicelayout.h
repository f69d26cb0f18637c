#pragma once
// "Device Layout": the home screen of an employee's mobile device, ten
// buttons on two columns and five rows, switched on and off and moved.

#include "devicelayouttext.h"

#include <QDialog>
#include <QString>

class QPushButton;
class QWidget;

namespace ui {
class TTileControl;
class TTileControlItem;
class TTileGroup;
} // namespace ui

namespace service {

// Shows the dialog over Layout (the stored layout text, maybe empty); the new
// layout text on "Save", "" on "Cancel" or when it is closed.
QString ShowDeviceLayout(const QString &Layout, QWidget *Parent = nullptr);

class TfrmDeviceLayout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDeviceLayout(const QString &Layout, QWidget *parent = nullptr);

    ui::TTileControl *tcLayout = nullptr;
    ui::TTileGroup *tgButtons = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;

    void ApplyLayoutText(const QString &Text);
    QString BuildLayoutText() const;
    ui::TTileControlItem *FindTileByTag(int Tag) const;
    // Whether the button of the tag is shown on the device.
    bool TileShown(int Tag) const { return m_layout.shown.value(Tag); }
    int TilePosition(int Tag) const { return m_layout.positionOf(Tag); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SaveTileStates();
    void RestoreTileStates();
    void tileClicked(ui::TTileControlItem *Tile);
    void tilesMoved();
    // The tiles put where the layout has them, coloured by their state.
    void arrange();

    DeviceLayout m_layout;
    // What a drag started from.
    QMap<int, bool> m_rememberedStates;
    QList<int> m_rememberedOrder;
};

} // namespace service
