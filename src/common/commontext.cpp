/*
 * Puts small buttons on a memo while the user is in it and carries out their clicks. An event
 * filter installed by OfferCommonTexts drives everything: entering makes the buttons, leaving
 * frees them, resizing moves them, and F3 or F2 clicks them. Two static registries share the
 * state, and the button lookups, key handling and placing all go through them.
 */
#include "common/commontext.h"

#include "common/frmqrylookup.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>
#include <QTextCursor>
#include <QToolButton>

namespace common {

namespace {

const QString kMemoWithoutDataSet = QStringLiteral("DataSet not assigned to this memo");
const QString kMemoWithoutField = QStringLiteral("Field not assigned to this memo");
const QString kGlobalEditMemoName = QStringLiteral("memGlobalEdit");
constexpr int kMemoButtonSize = 16;

// The two registries: owner form name + memo name to the button.
using Registry = QHash<QString, QPointer<QToolButton>>;
Registry &commonTextButtons()
{
    static Registry buttons;
    return buttons;
}
Registry &notesEditButtons()
{
    static Registry buttons;
    return buttons;
}

// Worked out afresh from the object names at each call, so neither the memo nor its window may be
// renamed while buttons are registered; the entry would no longer be found.
QString registryKey(const QPlainTextEdit *memo)
{
    const QWidget *form = memo->window();
    return (form ? form->objectName() : QString()) + memo->objectName();
}

// The entry is taken out at once, so the lookups return null while the widget itself waits for the
// event loop to delete it. A button that already died with its memo reads as null here and is
// skipped.
void freeButton(Registry &registry, const QString &key)
{
    QPointer<QToolButton> button = registry.take(key);
    // Later: the button may be the one whose click is being handled.
    if (button) {
        button->hide();
        button->deleteLater();
    }
}

// Top right of the memo, as its width is now.
void placeButtons(QPlainTextEdit *memo)
{
    // In a memo 200 wide, memGlobalEdit has the notes button at 166 and the text button beside it
    // at 182. In other memos the text button sits at 164.
    const bool globalEdit = memo->objectName() == kGlobalEditMemoName;
    if (QToolButton *text = CommonTextButton(memo))
        text->move(globalEdit ? memo->width() - kMemoButtonSize - 2 : memo->width() - 2 * kMemoButtonSize - 4, 2);
    if (QToolButton *notes = NotesEditButton(memo))
        notes->move(memo->width() - kMemoButtonSize - 18, 2);
}

QToolButton *makeButton(QPlainTextEdit *memo, const QString &hint, QStyle::StandardPixmap image)
{
    // The memo is the parent, so a button still shown when the memo is destroyed goes with it.
    auto *b = new QToolButton(memo);
    b->setObjectName(hint == kCommonTextHint ? QStringLiteral("btnCommonText") : QStringLiteral("btnNotesEdit"));
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->setFixedSize(kMemoButtonSize, kMemoButtonSize);
    b->setIcon(memo->style()->standardIcon(image));
    b->setIconSize(QSize(kMemoButtonSize - 4, kMemoButtonSize - 4));
    b->setAutoRaise(true);
    // The caret stays in the memo while the button is pressed.
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::ArrowCursor);
    b->show();
    return b;
}

bool editable(const QPlainTextEdit *memo)
{
    return memo->isEnabled() && !memo->isReadOnly();
}

// The memo's binding, when it is a data-aware memo.
ui::TFieldDataLink *dataLinkOf(QPlainTextEdit *memo)
{
    // Null for a plain QPlainTextEdit, which the click handlers then report as a memo without a
    // dataset.
    auto *bound = qobject_cast<ui::TDBMemo *>(memo);
    return bound ? &bound->dataLink() : nullptr;
}

void showError(const QString &text)
{
    core::ShowMessageDialog(text, core::MsgKind::Error, ui::BtnOK);
}

void focusAt(QPlainTextEdit *memo, int position)
{
    // Back from the pick list: the memo's window takes the keys again.
    memo->activateWindow();
    memo->setFocus();
    QTextCursor c = memo->textCursor();
    // Clamped because QTextCursor does not accept a position beyond the end of the text.
    c.setPosition(qBound(0, position, int(memo->toPlainText().size())));
    memo->setTextCursor(c);
}

// Keeps the buttons while the memo is the user's: under the pointer or
// holding the caret.
class CommonTextWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Holds because OfferCommonTexts installs this filter on memos only.
        auto *memo = static_cast<QPlainTextEdit *>(watched);
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::FocusIn:
            // Entering by pointer and then by focus sends two events; the second must not replace
            // buttons that are already there.
            if (!CommonTextButton(memo))
                CommonTextMouseEnter(memo);
            break;
        case QEvent::Leave:
            // Leave and FocusOut each check the other condition, so the buttons go only when both
            // pointer and caret have left.
            if (!memo->hasFocus())
                CommonTextMouseLeave(memo);
            break;
        case QEvent::FocusOut:
            if (!memo->underMouse())
                CommonTextMouseLeave(memo);
            break;
        case QEvent::Resize:
            placeButtons(memo);
            break;
        case QEvent::ShortcutOverride: {
            // F3 and F2 belong to the memo's buttons, not to the window.
            auto *key = static_cast<QKeyEvent *>(event);
            // Accepting the override makes Qt send the key to the memo as an ordinary KeyPress,
            // handled in the case below, instead of firing a window shortcut. Without a matching
            // button the window keeps the key.
            if ((key->key() == Qt::Key_F3 && CommonTextButton(memo))
                || (key->key() == Qt::Key_F2 && NotesEditButton(memo))) {
                event->accept();
                return true;
            }
            break;
        }
        case QEvent::KeyPress:
            if (AllNotesKeyDown(memo, static_cast<QKeyEvent *>(event)))
                return true;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void OfferCommonTexts(QPlainTextEdit *Memo)
{
    static const char *const offered = "commonTextsOffered";
    // The property marks the memo as watched; a second filter would handle each event twice.
    if (!Memo || Memo->property(offered).toBool())
        return;
    Memo->setProperty(offered, true);
    // The memo owns its watcher, so nobody has to remove the filter.
    Memo->installEventFilter(new CommonTextWatcher(Memo));
}

void CommonTextMouseEnter(QPlainTextEdit *Memo)
{
    const QString key = registryKey(Memo);
    freeButton(commonTextButtons(), key);
    freeButton(notesEditButtons(), key);
    // Tested after the old buttons are freed, so a memo that has become read-only loses them and
    // gets no new ones.
    if (!editable(Memo))
        return;
    // The handler may run a dialog during which the memo is destroyed, so the lambdas hold a
    // guarded pointer and not the bare one.
    QPointer<QPlainTextEdit> memo(Memo);
    QToolButton *text = makeButton(Memo, kCommonTextHint, QStyle::SP_FileDialogContentsView);
    QObject::connect(text, &QToolButton::clicked, Memo, [memo] {
        if (memo)
            core::RunHandler([&] { CommonTextClick(memo); });
    });
    commonTextButtons().insert(key, text);
    if (Memo->objectName() == kGlobalEditMemoName) {
        QToolButton *notes = makeButton(Memo, kNotesEditHint, QStyle::SP_FileDialogDetailedView);
        QObject::connect(notes, &QToolButton::clicked, Memo, [memo] {
            if (memo)
                core::RunHandler([&] { NotesEditClick(memo); });
        });
        notesEditButtons().insert(key, notes);
    }
    placeButtons(Memo);
}

void CommonTextMouseLeave(QPlainTextEdit *Memo)
{
    const QString key = registryKey(Memo);
    freeButton(commonTextButtons(), key);
    freeButton(notesEditButtons(), key);
}

// Runs the pick list first and checks the binding only after a text was picked, so cancelling
// never shows an error. The order at the end matters: dataset into edit, text inserted, field
// written, focus returned.
void CommonTextClick(QPlainTextEdit *Memo)
{
    ui::TFieldDataLink *link = dataLinkOf(Memo);
    db::DataSet *ds = link ? link->dataSet() : nullptr;
    // Texts go into a record: one must be there or being added.
    if (ds && ds->isEmpty() && ds->state() != db::DataSetState::Insert)
        return;
    QPointer<QPlainTextEdit> memo(Memo);
    // Cancel leaves the result as it was: a marker tells it from an empty
    // text that was chosen.
    const QString none = QStringLiteral("\x01");
    QString chosen = none;
    LookupRecord(QStringLiteral("COMMONTEXT"), QStringLiteral("COMMONDTEXTCODE,TEXTDESCRIPTION,COMMONTEXTBODY"),
                 QStringLiteral("T,T,F,"), QStringLiteral("Name,Description,Text,"), QStringLiteral("COMMONTEXTBODY"),
                 QStringLiteral("SYSUNIQUEID"), QStringLiteral("Select Text"), QString(), QString(),
                 QStringLiteral("COMMONDTEXTCODE"), QString(), QString(), QString(), -1, chosen);
    const bool picked = chosen != none;
    // The list may have outlived the memo; nothing of it may be touched then.
    if (!memo)
        return;
    // Cancelled: the caret goes to the end of the text and the record is not put into edit.
    if (!picked) {
        focusAt(memo, int(memo->toPlainText().size()));
        return;
    }
    if (!ds) {
        showError(kMemoWithoutDataSet);
        return;
    }
    if (link->dataField().isEmpty() || !link->field()) {
        showError(kMemoWithoutField);
        return;
    }
    if (!ds->isEditing())
        ds->edit();
    // At the caret, as if typed: the memo writes its new text to the field.
    QTextCursor caret = memo->textCursor();
    // Replaces the selection if there is one. With none, a caret at 5 and a chosen text of 10
    // characters leave the caret at 15, which focusAt restores.
    caret.insertText(chosen);
    link->write(memo->toPlainText());
    focusAt(memo, caret.position());
}

void NotesEditClick(QPlainTextEdit *Memo)
{
    ui::TFieldDataLink *link = dataLinkOf(Memo);
    if (!link || !link->dataSet()) {
        showError(kMemoWithoutDataSet);
        return;
    }
    // Opened by name through the screen registry, so this code needs no link to the notes editor
    // itself.
    core::CallOpenRoutine(QStringLiteral("ShowNotesEditor"),
                          {QVariant::fromValue<QObject *>(link->dataSet()), link->dataField()},
                          QStringLiteral("Notes Editor"));
}

bool AllNotesKeyDown(QPlainTextEdit *Memo, QKeyEvent *Key)
{
    // Shift+F3 and the like are left to the memo.
    if (Key->modifiers() != Qt::NoModifier)
        return false;
    QToolButton *button = Key->key() == Qt::Key_F3 ? CommonTextButton(Memo)
        : Key->key() == Qt::Key_F2                 ? NotesEditButton(Memo)
                                                   : nullptr;
    if (!button)
        return false;
    // Takes the same path as a mouse click, including the guards in the connected lambda.
    button->click();
    return true;
}

QToolButton *CommonTextButton(const QPlainTextEdit *Memo)
{
    // A missing entry yields a default QPointer, hence null.
    return commonTextButtons().value(registryKey(Memo)).data();
}

QToolButton *NotesEditButton(const QPlainTextEdit *Memo)
{
    return notesEditButtons().value(registryKey(Memo)).data();
}

} // namespace common
