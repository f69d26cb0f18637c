#pragma once
// The one-line entry panel at the foot of a data screen: a question, its
// explanation and one of eight typed editors. Enter and Ctrl keys in the
// editor reach the script's events; the value is the script's to check.

#include <QString>
#include <QWidget>

#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace ui {
class TButtonEdit;
class TCalcEdit;
class TTypedDateTimeEdit;
} // namespace ui

namespace customscreens {

// The question index of the last question asked on any data screen; 0
// before the first.
int &currentQuestionIndex();

class TDataScreenEntryPanel : public QWidget {
    Q_OBJECT
public:
    explicit TDataScreenEntryPanel(QWidget *parent = nullptr);

    QLabel *lblQuestion = nullptr;
    QLabel *lblDescription = nullptr;
    QLineEdit *Text_1 = nullptr;
    ui::TTypedDateTimeEdit *Date_1 = nullptr;
    QComboBox *Combo_1 = nullptr;
    ui::TCalcEdit *Calc_1 = nullptr;
    QDoubleSpinBox *Curr_1 = nullptr;
    QSpinBox *Spin_1 = nullptr;
    ui::TTypedDateTimeEdit *Time_1 = nullptr;
    ui::TButtonEdit *Lookup_1 = nullptr;

    // Enter: the question index and the editor's text as shown; a Ctrl
    // key: the question index and the key's number.
    std::function<void(int, const QString &)> OnValueEntered;
    std::function<void(int, int)> OnCtrlKey;

    // Hides every editor and shows the one of EditorType (any case; an
    // unknown word shows none).
    void DataScreenQuestion(int QuestionIndex, const QString &Question, const QString &EditorType,
                            const QString &FullExplanation, const QString &ValueList, const QString &DefaultValue,
                            int LookupIndex, bool PasswordEntry);
    // Appends to the visible editor's text, caret at the end; nothing
    // without one.
    void DataScreenSetEditText(const QString &EditText);
    // FormShow: the visible editor takes the focus when it can.
    void FocusEditor();

    // The visible editor, or null.
    QWidget *visibleEditor() const;
    // The text of an editor as it shows it.
    static QString editorText(QWidget *Editor);
    // Types the character into the visible editor as a key of the
    // keyboard would, through the editor's own key handling; nothing
    // without a visible editor.
    void typeCharacter(char16_t Code);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Text_1KeyPress(QWidget *Editor, QKeyEvent *Key);
    QList<QWidget *> editors() const;
};

} // namespace customscreens
