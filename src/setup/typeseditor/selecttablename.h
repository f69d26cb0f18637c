#pragma once
// The modal dialogs with which the Types editor names a lookup instead of a
// screen: a table of the company database ("Select Tablename") or a lookup
// of the lookup catalogue by its number ("Select Lookup").

#include <QDialog>
#include <QString>

class QComboBox;
class QPushButton;
class QSpinBox;

namespace setup {

class TfrmSelectTable : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectTable(QWidget *parent = nullptr);

    QComboBox *cbxTablename = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};

class TfrmSelectLookup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectLookup(QWidget *parent = nullptr);

    // Puts the number after the entry's "=" into the index.
    void cbxLookupPropertiesChange(const QString &text);

    QComboBox *cbxLookup = nullptr;
    QSpinBox *sedtLUIndex = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    // The index as text: the characters after the chosen entry's "=" as
    // they stand ("  10" keeps its blanks), or what the user typed.
    QString IndexText() const { return m_indexText; }

private:
    QString m_indexText;
};

// The entries of the lookup list, each name "=" number, sorted.
QStringList SelectLookupEntries();

// True on OK; TableName is the combo's text in either case.
bool SelectTableName(QString &TableName);
// True on OK; LookupIndex is the index's text in either case.
bool SelectLookupIndex(QString &LookupIndex);

} // namespace setup
