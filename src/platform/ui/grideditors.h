#pragma once
// Editors of grid cells, vertical-grid rows and form fields: what kind of
// editor a column uses (its "properties"), the button edit of the lookup
// editors, and the delegate that creates the editors inside the grids.
//
// A column names its editor by kind; an editor of the edit repository is
// named by repositoryName and filled by the layer that owns the repository
// (the common routines resolve the drop-down editors of database domains).

#include <QColor>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>

class QAction;

namespace ui {

enum class EditorKind {
    Text,         // plain text edit (the default)
    Combo,        // drop-down list of items
    CheckBox,     // yes/no, shown as a check box
    Date,
    DateTime,
    Time,
    Currency,     // number shown with the currency display mask
    Calc,         // floating number
    ButtonLookup, // text with a lookup button (the lookup number is the tag)
    Memo,
    Hyperlink,
    Image,
    ColorCombo,
};

struct EditorProperties {
    EditorKind kind = EditorKind::Text;
    QStringList items;      // Combo: the values offered
    bool dropDownListOnly = false; // Combo: only the items may be chosen
    QString repositoryName; // the edit repository item this editor is bound to
    QString displayMask;    // Currency, Calc: number format ("0.00" style decimals)
    int decimals = -1;      // Currency, Calc: decimal places (-1: as stored)
    bool readOnly = false;
    bool password = false;  // Text: shown and typed masked
};

// A line edit with one or two buttons (the lookup editors). F3 presses the
// first button when pressF3 is on (the scanning lookup editor).
class TButtonEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)
public:
    explicit TButtonEdit(QWidget *parent = nullptr, int buttons = 1);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    bool pressF3 = false;
    QString repositoryName;
    // Presses button index (0 the lookup button).
    void clickButton(int index = 0);

signals:
    void buttonClicked(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    int m_tag = 0;
    QList<QAction *> m_buttons;
};

// Creates the editor of a cell from the properties that the view gives for
// the cell's column (the model answers them under EditorPropertiesRole).
class TGridEditorDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

signals:
    // The lookup button of a cell's button edit was pressed.
    void lookupRequested(const QModelIndex &index, int button) const;
};

// Colours kept as integers in the platform-neutral order of the stored data:
// red in the low byte, then green, then blue (0x00BBGGRR).
int colourToStoredValue(const QColor &colour);
QColor storedValueToColour(int value);
// The name of the X11 colour with that stored value, else "#rrggbb".
QString storedColourName(int value);

// The item-data role under which grid models answer a cell's EditorProperties.
constexpr int EditorPropertiesRole = Qt::UserRole + 40;

// The text a value shows with the given properties and display format
// (date and time formats, decimals). Shared by the grids' models.
QString displayText(const QVariant &value, const EditorProperties &properties, const QString &displayFormat);
// A number by a display mask of a positive and an optional negative
// section ("$,0.00;($,0.00)"): the separator before the first digit mark
// groups thousands, the last one among the marks separates the decimals.
QString formatWithMask(double value, const QString &mask);

} // namespace ui

Q_DECLARE_METATYPE(ui::EditorProperties)
