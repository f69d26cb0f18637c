#pragma once
// The global rename and merge of a key value: the targets offered, the
// tests made before the question, the stored procedures run in their order
// with the triggers switched on again in every case, and the one dialog
// that the rename and the merge declare.

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class TButtonEdit;
}

namespace setup {

enum class GlobalChangeKind { Rename, Merge };

// A target "table-column", split at the first "-".
struct GlobalChangeTarget {
    QString Table;
    QString Field;
};
GlobalChangeTarget SplitGlobalChangeTarget(const QString &Combined);
// The targets of the dialog, in the database's order (rename) or sorted (merge).
QStringList GlobalChangeTargets(GlobalChangeKind Kind);

// Which box a refusal clears and focuses.
enum class GlobalChangeBox { From, To };
struct GlobalChangeRefusal {
    QString Message; // empty: no refusal
    GlobalChangeBox Box = GlobalChangeBox::To;
    bool Clear = true;
};
// The tests before the question, in their order; the first that fails.
GlobalChangeRefusal CheckGlobalChange(GlobalChangeKind Kind, const GlobalChangeTarget &Target, const QString &OldValue,
                                      const QString &NewValue);
// "Are you sure you wish to change A to B ?" / "… merge A into B ?".
QString GlobalChangeQuestion(GlobalChangeKind Kind, const QString &OldValue, const QString &NewValue);
// Runs the procedures, each committed on its own; GLOBALNAME_TRIGGERS_ON
// runs in every case. The error of a failed procedure goes on.
void RunGlobalChange(GlobalChangeKind Kind, const QString &Table, const QString &OldValue, const QString &NewValue);

class TfrmGlobalChange : public QDialog {
    Q_OBJECT
public:
    TfrmGlobalChange(GlobalChangeKind Kind, QWidget *parent);
    GlobalChangeKind Kind() const { return m_kind; }

    QComboBox *cbxChangeType = nullptr;
    ui::TButtonEdit *edtFrom = nullptr;
    QLineEdit *edtTo = nullptr; // a ui::TButtonEdit on the merge
    QPushButton *btnApply = nullptr;
    QPushButton *btnClose = nullptr;

    // The apply (or merge) button: tests, question, procedures, messages.
    void btnApplyClick();
    // The pick list of the target's column; the chosen value into Box.
    void pickValue(QLineEdit *Box, const QString &Title);

private:
    GlobalChangeKind m_kind;
};

} // namespace setup
