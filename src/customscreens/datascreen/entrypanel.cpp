#include "customscreens/datascreen/entrypanel.h"

#include "common/lookupeditors.h"
#include "core/editrepository.h"
#include "core/valuelists.h"
#include "platform/ui/calcedit.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace customscreens {

int &currentQuestionIndex()
{
    static int index = 0;
    return index;
}

namespace {

QFont arial(int pixels)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    return f;
}

// The line edit an editor shows its text in.
QLineEdit *lineOf(QWidget *Editor)
{
    if (auto *line = qobject_cast<QLineEdit *>(Editor))
        return line;
    if (auto *combo = qobject_cast<QComboBox *>(Editor))
        return combo->lineEdit();
    return Editor ? Editor->findChild<QLineEdit *>() : nullptr;
}

} // namespace

TDataScreenEntryPanel::TDataScreenEntryPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlEntry"));
    setFixedHeight(87);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 4);
    auto *left = new QVBoxLayout;
    left->setSpacing(4);
    lblQuestion = new QLabel(QStringLiteral("Please Type"), this);
    lblQuestion->setObjectName(QStringLiteral("lblQuestion"));
    lblQuestion->setFont(arial(19));
    left->addWidget(lblQuestion);

    Text_1 = new QLineEdit(this);
    Text_1->setObjectName(QStringLiteral("Text_1"));
    Date_1 = new ui::TTypedDateTimeEdit(QMetaType::QDate, this);
    Date_1->setObjectName(QStringLiteral("Date_1"));
    Date_1->setCalendarPopup(true);
    Combo_1 = new QComboBox(this);
    Combo_1->setObjectName(QStringLiteral("Combo_1"));
    Combo_1->setEditable(true);
    Combo_1->setInsertPolicy(QComboBox::NoInsert);
    Calc_1 = new ui::TCalcEdit(this);
    Calc_1->setObjectName(QStringLiteral("Calc_1"));
    Curr_1 = new QDoubleSpinBox(this);
    Curr_1->setObjectName(QStringLiteral("Curr_1"));
    Curr_1->setDecimals(2);
    Curr_1->setRange(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
    Curr_1->setButtonSymbols(QAbstractSpinBox::NoButtons);
    Spin_1 = new QSpinBox(this);
    Spin_1->setObjectName(QStringLiteral("Spin_1"));
    Spin_1->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    Time_1 = new ui::TTypedDateTimeEdit(QMetaType::QTime, this);
    Time_1->setObjectName(QStringLiteral("Time_1"));
    Lookup_1 = new ui::TButtonEdit(this);
    Lookup_1->setObjectName(QStringLiteral("Lookup_1"));
    Lookup_1->setRepositoryItem(core::kEditOneButtonLookup);
    Lookup_1->setTag(-1);
    for (QWidget *editor : editors()) {
        editor->setFont(arial(19));
        editor->setFixedWidth(297);
        editor->hide();
        editor->installEventFilter(this);
        left->addWidget(editor);
    }
    left->addStretch(1);
    row->addLayout(left);

    lblDescription = new QLabel(this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setFont(arial(16));
    lblDescription->setWordWrap(true);
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDescription->setAutoFillBackground(true);
    lblDescription->setBackgroundRole(QPalette::ToolTipBase);
    lblDescription->setForegroundRole(QPalette::ToolTipText);
    row->addWidget(lblDescription, 1);
}

QList<QWidget *> TDataScreenEntryPanel::editors() const
{
    return {Text_1, Date_1, Combo_1, Calc_1, Curr_1, Spin_1, Time_1, Lookup_1};
}

QWidget *TDataScreenEntryPanel::visibleEditor() const
{
    for (QWidget *editor : editors())
        if (!editor->isHidden())
            return editor;
    return nullptr;
}

QString TDataScreenEntryPanel::editorText(QWidget *Editor)
{
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(Editor))
        return spin->text();
    const QLineEdit *line = lineOf(Editor);
    return line ? line->text() : QString();
}

void TDataScreenEntryPanel::DataScreenQuestion(int QuestionIndex, const QString &Question, const QString &EditorType,
                                               const QString &FullExplanation, const QString &ValueList,
                                               const QString &DefaultValue, int LookupIndex, bool PasswordEntry)
{
    for (QWidget *editor : editors())
        editor->hide();
    currentQuestionIndex() = QuestionIndex;
    const QString type = EditorType.trimmed().toUpper();
    static const QStringList kTypes = {QStringLiteral("TEXT"),     QStringLiteral("DATE"), QStringLiteral("COMBOBOX"),
                                       QStringLiteral("CALC"),     QStringLiteral("CURRENCY"),
                                       QStringLiteral("SPIN"),     QStringLiteral("TIME"), QStringLiteral("LOOKUP")};
    const qsizetype which = kTypes.indexOf(type);
    if (which >= 0) {
        QWidget *editor = editors().at(which);
        // What the type needs before the text goes in.
        if (editor == Text_1)
            Text_1->setEchoMode(PasswordEntry ? QLineEdit::Password : QLineEdit::Normal);
        else if (editor == Combo_1) {
            Combo_1->clear();
            Combo_1->addItems(core::ParseCommaText(ValueList));
        } else if (editor == Lookup_1 && LookupIndex != -1)
            Lookup_1->setTag(LookupIndex);
        editor->show();
        const bool withDefault = !DefaultValue.trimmed().isEmpty();
        if (auto *typed = qobject_cast<ui::TTypedDateTimeEdit *>(editor))
            typed->setTypedText(withDefault ? DefaultValue : QString());
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(editor)) {
            spin->clear();
            if (withDefault)
                lineOf(spin)->setText(DefaultValue);
        } else if (QLineEdit *line = lineOf(editor))
            line->setText(withDefault ? DefaultValue : QString());
        if (editor == Lookup_1)
            common::cxEditOnEnterOneButton(Lookup_1);
        if (window()->isVisible() && editor->isEnabled())
            editor->setFocus();
    }
    lblQuestion->setText(Question);
    lblDescription->setText(FullExplanation);
}

void TDataScreenEntryPanel::DataScreenSetEditText(const QString &EditText)
{
    QWidget *editor = visibleEditor();
    QLineEdit *line = lineOf(editor);
    if (!line)
        return;
    line->setText(line->text() + EditText);
    line->setCursorPosition(int(line->text().size()));
}

void TDataScreenEntryPanel::FocusEditor()
{
    if (QWidget *editor = visibleEditor(); editor && editor->isEnabled() && editor->isVisible())
        editor->setFocus();
}

void TDataScreenEntryPanel::typeCharacter(char16_t Code)
{
    QWidget *editor = visibleEditor();
    if (!editor)
        return;
    int key = 0;
    switch (Code) {
    case 8:
        key = Qt::Key_Backspace;
        break;
    case 9:
        key = Qt::Key_Tab;
        break;
    case 13:
        key = Qt::Key_Return;
        break;
    default:
        key = QChar(Code).toUpper().unicode();
    }
    const QString text{QChar(Code)};
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(editor, &release);
}

bool TDataScreenEntryPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && editors().contains(static_cast<QWidget *>(watched)))
        Text_1KeyPress(static_cast<QWidget *>(watched), static_cast<QKeyEvent *>(event));
    // The key is never taken: the editor handles it as usual afterwards.
    return QWidget::eventFilter(watched, event);
}

void TDataScreenEntryPanel::Text_1KeyPress(QWidget *Editor, QKeyEvent *Key)
{
    const int key = Key->key();
    const bool ctrl = Key->modifiers().testFlag(Qt::ControlModifier);
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Ctrl with Enter is a line feed, not an Enter.
    if (enter && !ctrl) {
        if (OnValueEntered)
            OnValueEntered(currentQuestionIndex(), editorText(Editor));
        return;
    }
    if (!ctrl || !OnCtrlKey)
        return;
    int code = -1;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        code = key - Qt::Key_A + 1; // the letter's place in the alphabet
    else if (enter)
        code = 10;
    else if (key == Qt::Key_Space || key == Qt::Key_At || key == Qt::Key_2)
        code = 0; // the null character, as Ctrl+Space and Ctrl+@ give it
    else if (!Key->text().isEmpty())
        code = Key->text().at(0).unicode();
    if (code < 0)
        return; // Ctrl alone, or with a key that types nothing
    OnCtrlKey(currentQuestionIndex(), code == 0 ? 9 : code);
}

} // namespace customscreens
