#pragma once
// The custom data screen: a drawing driven by a script of the style
// "Custom Data Screen", with a one-line entry panel at the bottom. The
// screen has its own engine; the script's main block shows the screen
// modally with DataScreenShow, and clicks on the drawing call procedures of
// the same script while the main block waits there.

#include "platform/script/engine.h"
#include "scripting/host/hostcontext.h"

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QLabel;
class QTimer;

namespace db {
class MemTable;
class Transaction;
} // namespace db

namespace ui {
class TFlexCanvas;
class TGridDBTableView;
struct FlexObject;
} // namespace ui

namespace scripting {
class TGridViewRepository;
}

namespace customscreens {

class TDataScreenEntryPanel;

// The procedures a data screen's script may declare, called by name: a left
// press on a drawing object, Enter and a Ctrl key in the entry editor, a
// changed cell and a moved column focus of the data-entry grid.
inline const QString kDataScreenObjectClick = QStringLiteral("DataScreenObjectClick");
inline const QString kDataScreenOnValueEntered = QStringLiteral("DataScreenOnValueEntered");
inline const QString kDataScreenOnCtrlKey = QStringLiteral("DataScreenOnCtrlKey");
inline const QString kDataEntryOnCellValueChanged = QStringLiteral("DataEntryOnCellValueChanged");
inline const QString kDataEntryFocusedItemChanged = QStringLiteral("DataEntryFocusedItemChanged");
// What the script editor puts at the top of a data screen's script saved
// without them.
inline const QStringList kDataScreenEventDeclarations = {
    QStringLiteral("procedure DataScreenObjectClick(ObjectID: Integer);"),
    QStringLiteral("procedure DataScreenOnValueEntered(QuestionIndex: Integer; Value: String);"),
    QStringLiteral("procedure DataScreenOnCtrlKey(QuestionIndex: Integer; KeyNumber: Integer);"),
};

class TfrmDataCollection : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDataCollection(QWidget *parent = nullptr);
    // FormDestroy: the workbook of LoadSpreadSheet goes with the form.
    ~TfrmDataCollection() override;

    ui::TFlexCanvas *Flex = nullptr;
    TDataScreenEntryPanel *pnlEntry = nullptr;
    QLabel *lblQuestion = nullptr;
    QLabel *lblDescription = nullptr;
    script::Engine CustomScripter;
    db::MemTable *tblScript_ = nullptr; // ScriptTable
    db::MemTable *tblQA_ = nullptr;
    scripting::TGridViewRepository *GridViewRepository = nullptr;
    ui::TGridDBTableView *TableView = nullptr;
    // The screen's script transaction: the writing functions use it.
    db::Transaction *ScriptTransProperties = nullptr;
    QTimer *DateTimeTimer = nullptr;
    // The ids of the drawing's clock objects, collected when the drawing
    // is loaded.
    QList<quint32> ClockObjects;
    // The clock's time; the present moment unless a caller sets another.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };
    // The on-screen keyboard's Shift and Caps, off when the screen opens.
    bool ShiftOn = false;
    bool CapsOn = false;
    // What the functions registered on this screen's engine read of it.
    scripting::ScriptHostContext Context;

    void FormCreate();
    // The text of a unit named in "uses" (empty when there is none).
    QString CustomScripterGetUnit(const QString &UnitName);
    // Sets a Boolean variable the engine knows; nothing when it knows none.
    void SetScriptVarBoolean(const QString &Name, bool Value);

    // Runs the script's top-level procedure of that name with the
    // arguments in order; nothing when there is none. An error inside it is
    // shown and the screen stays.
    void CallEvent(const QString &Name, const std::vector<script::Value> &Args);

    // Shown modally until closed; true only when closed with OK.
    bool DataScreenShow();
    // Closes the screen with Cancel, so that DataScreenShow returns.
    void DataScreenClose();

    // The clock objects of the drawing's schemes (those placed on a scheme
    // itself); the clock runs when there is one.
    void CollectClockObjects();
    // One clock tick: the clock objects of the active scheme show the date,
    // the time or both.
    void DateTimeTimerTimer();
    // The whole drawing as it stands to its file, then a repaint; a failed
    // save leaves the old file and throws its error.
    void DataScreenSaveGraphicalFile();
    // The file the drawing was loaded from.
    QString DrawingFileName;

protected:
    void showEvent(QShowEvent *event) override;
    // Escape is a key like any other at a station: only DataScreenClose
    // and the close box end a showing.
    void keyPressEvent(QKeyEvent *event) override;
    // The second press of a quick double tap is a press too: a key tapped
    // twice types twice.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A press on the drawing: the left button on an object types its key
    // (or switches Shift or Caps) and then calls the click event.
    void FlexMouseDown(ui::FlexObject *Object, Qt::MouseButton Button);
    // The keyboard captions of the ids First..Last: "Key2" when Second,
    // else "Key1"; objects without that value, and objects that are not
    // texts, keep their caption.
    void ShowKeyCaptions(quint32 First, quint32 Last, bool Second);
};

} // namespace customscreens
