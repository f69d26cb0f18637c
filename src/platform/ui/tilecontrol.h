#pragma once
// A tile control: groups of large buttons ("tiles") laid out in columns,
// each tile with a caption, an icon, a colour and an optional texture, in
// one of four sizes. Tiles are checked with a right click or Space; while
// any is checked, or after a right click on the control, the top and bottom
// action bars show. Tiles are dragged within their group or into another.
//
// Layout: a regular tile is 148 by 148; a small one a quarter of it (74 by
// 74), a large one two regulars wide, an extra large one two by two. A
// group holds at most 5 rows of regular tiles per column, and no more than
// the visible height shows, and the next column follows; groups follow each other left to right, 64 apart, the
// first 64 in from the left edge. The title stands 40 down from the top.
//
// The arrangement as text (storeToText / restoreFromText) is a list of
// sections, each a header line and "name=value" lines, ended by a blank
// line:
//
//   [<form>.<control>/Groups/<group name>]
//   Caption=<the group's caption>
//   Index=<the group's place, from 0>
//
//   [<form>.<control>/Items/<item name>]
//   Group=<the group's name>
//   IndexInGroup=<the tile's place in its group, from 0>
//   Size=Small | Regular | Large | Extra Large
//
// Restoring applies what it can: sections of tiles that no longer exist are
// passed over, and a named group that does not exist is created.

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;
class QHBoxLayout;
class QScrollArea;

namespace ui {

enum class TileSize { Small = 0, Regular = 1, Large = 2, ExtraLarge = 3 };

// "Small", "Regular", "Large", "Extra Large".
QString tileSizeName(TileSize size);
// The size of a stored name; Regular for blank, unknown sets ok false.
TileSize tileSizeFromName(const QString &name, bool *ok = nullptr);

// The tile pictures by number: 0 standard, 1 link, 2 file, 3 report, 4
// chart, 5 inquiry, 6 script, 7 analysis; drawn at the size asked.
QPixmap TileImage(int index, int pixels);
int TileImageCount();
// The pictures at the tile size (48) and the editor's 16-pixel copy.
QList<QPixmap> TileImages();
QList<QPixmap> TileImages16();

class TTileControl;
class TTileGroup;

class TTileControlItem : public QWidget {
    Q_OBJECT
public:
    TTileControlItem(TTileControl *control, const QString &name);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    QColor captionColour() const { return m_captionColour; }
    void setCaptionColour(const QColor &colour);
    // Invalid: the control's default colour.
    QColor colour() const { return m_colour; }
    void setColour(const QColor &colour);
    // The colour the tile is painted in.
    QColor shownColour() const;
    int imageIndex() const { return m_imageIndex; }
    void setImageIndex(int index);
    QPixmap texture() const { return m_texture; }
    void setTexture(const QPixmap &texture);
    TileSize tileSize() const { return m_size; }
    void setTileSize(TileSize size);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // Tag 1 marks the tiles the user may resize.
    bool resizable() const { return m_tag == 1; }
    bool checked() const { return m_checked; }
    void setChecked(bool checked);
    TTileGroup *group() const { return m_group; }
    int indexInGroup() const;
    // The size in pixels for a size.
    static QSize pixelSize(TileSize size);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class TTileControl;
    friend class TTileGroup;
    TTileControl *m_control;
    QPointer<TTileGroup> m_group;
    QString m_caption;
    QColor m_captionColour = Qt::white;
    QColor m_colour;
    int m_imageIndex = -1;
    QPixmap m_texture;
    TileSize m_size = TileSize::Regular;
    int m_tag = 0;
    bool m_checked = false;
    QPoint m_pressPos;
    bool m_pressed = false;
};

class TTileGroup : public QWidget {
    Q_OBJECT
public:
    TTileGroup(TTileControl *control, const QString &name);

    QString caption() const;
    void setCaption(const QString &caption);
    void setCaptionColour(const QColor &colour);
    const QList<TTileControlItem *> &items() const { return m_items; }
    // The editor of the caption (editable while "Group Captions" is on).
    QLineEdit *captionEdit() const { return m_captionEdit; }

private:
    friend class TTileControl;
    friend class TTileControlItem;
    TTileControl *m_control;
    QLineEdit *m_captionEdit;
    QList<TTileControlItem *> m_items;
};

class TTileControl : public QWidget {
    Q_OBJECT
public:
    explicit TTileControl(QWidget *parent = nullptr);
    ~TTileControl() override;

    static constexpr int kItemSize = 148;
    static constexpr int kGroupIndent = 64;
    static constexpr int kHorizontalIndent = 64;
    static constexpr int kMaxRows = 5;
    static constexpr int kTitleIndent = 40;
    static constexpr int kGap = 8;

    QString title() const;
    void setTitle(const QString &title);
    QLabel *titleLabel() const { return m_title; }
    void setBackgroundTexture(const QPixmap &texture);
    QPixmap backgroundTexture() const { return m_background; }
    // The colour of tiles that have none of their own.
    QColor defaultColour() const { return QColor(0, 124, 191); }

    TTileGroup *addGroup(const QString &name, const QString &caption = QString());
    TTileGroup *findGroup(const QString &name) const;
    const QList<TTileGroup *> &groups() const { return m_groups; }
    TTileControlItem *addItem(TTileGroup *group, const QString &name);
    TTileControlItem *findItem(const QString &name) const;
    QList<TTileControlItem *> items() const;
    void removeItem(TTileControlItem *item);
    // Every tile and group gone.
    void clear();
    // Moves a tile to a place in a group (the end when out of range). A
    // group with a blank caption that receives a tile is named "New Group".
    void moveItem(TTileControlItem *item, TTileGroup *group, int index);
    // Takes an empty group away (a group that still holds tiles stays).
    void removeGroup(TTileGroup *group);
    // A fixed number of regular rows per column, whatever the height shows
    // (0: as many as fit, the default).
    void setFixedRows(int rows);

    QList<TTileControlItem *> checkedItems() const;
    void clearSelection();

    // The action bars and their items by name (tcaClearSelection …).
    QWidget *topActionBar() const { return m_topBar; }
    QWidget *bottomActionBar() const { return m_bottomBar; }
    QToolButton *actionBarItem(const QString &name) const;
    QToolButton *addActionBarItem(const QString &name, const QString &caption, bool top, bool alignRight,
                                  int tag = 0);
    void showActionBars();
    void hideActionBars();
    bool actionBarsVisible() const;
    // While on, group captions are edited in place.
    void setCustomizing(bool on);
    bool customizing() const { return m_customizing; }

    // No relayout until resumed (a bulk load).
    void beginUpdate();
    void endUpdate();
    void relayout();

    // The arrangement (see the header).
    QString storeToText() const;
    // False when the text could not be read at all.
    bool restoreFromText(const QString &text);
    // The prefix of the sections: the window's and the control's names.
    QString storagePrefix() const;

signals:
    void itemClicked(ui::TTileControlItem *item);
    void checkedChanged();
    void actionBarsShown();
    void controlClicked();
    void itemsMoved();
    // A tile is about to be dragged.
    void itemDragStarted(ui::TTileControlItem *item);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    // Drops and clicks on the canvas under the tiles.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TTileControlItem;
    void itemCheckChanged();
    // Where a drop at this point goes: the group and the index in it.
    bool dropTarget(const QPoint &pos, TTileGroup *&group, int &index) const;

    QLabel *m_title;
    QWidget *m_topBar;
    QWidget *m_bottomBar;
    QHBoxLayout *m_topLeft;
    QHBoxLayout *m_topRight;
    QHBoxLayout *m_bottomLeft;
    QHBoxLayout *m_bottomRight;
    QWidget *m_canvas;
    QScrollArea *m_scroll;
    QList<TTileGroup *> m_groups;
    QPixmap m_background;
    int m_updateDepth = 0;
    int m_fixedRows = 0;
    bool m_customizing = false;
};

} // namespace ui
