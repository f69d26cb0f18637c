#pragma once
// "HTML Editor": one HTML text column of the caller's current row in a
// larger window with a formatting toolbar. The caller's row is edited in
// place: a change is a pending edit of that row, saved by Save, by the
// closing question or later by the caller. The editor keeps only part of
// what HTML can say, so the column is written only once the user changes
// the text: opening and closing never rewrites the stored markup.

#include <QDialog>
#include <QPointer>

class QAction;
class QComboBox;
class QFontComboBox;
class QTextBrowser;
class QTextEdit;
class QToolBar;
class QPushButton;

namespace db {
class DataSet;
}
namespace ui {
class TAction;
class TActionList;
}

namespace items {

class TfrmHTMLEditor : public QDialog {
    Q_OBJECT
public:
    TfrmHTMLEditor(db::DataSet *DataSet, const QString &FieldName, QWidget *parent = nullptr);

    QToolBar *tbHTML = nullptr;
    QTextEdit *edtHTML = nullptr;
    QTextBrowser *pnlShortcuts = nullptr;
    QAction *acShortcuts = nullptr;
    QAction *acLine = nullptr;
    QAction *acAddURL = nullptr;
    QFontComboBox *cbxFontName = nullptr;
    QComboBox *cbxFontSize = nullptr;
    ui::TActionList *HTMLActions = nullptr;
    ui::TAction *acSave = nullptr;
    ui::TAction *acCancel = nullptr;
    QPushButton *btnClose = nullptr;

    // A link of the document clicked: only web and mail addresses open.
    void linkClicked(const QString &Href);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void textEdited();
    void updateActions();
    QPointer<db::DataSet> m_dataSet;
    QString m_field;
    bool m_loading = false;
};

// Only http, https and mailto addresses are opened from a document.
bool HtmlLinkMayOpen(const QString &Href);
// A link of a document clicked: opened by the shell when it may be.
void OpenHtmlLink(const QString &Href);

// Edits the field of the dataset's current row in the modal dialog; a
// second call while it is open only brings it to the front.
void EditHtmlField(db::DataSet *DataSet, const QString &FieldName);

} // namespace items
