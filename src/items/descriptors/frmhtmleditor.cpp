/*
 * Edits one HTML field of a data set in a modal dialog with a formatting toolbar. The field's text
 * is loaded into the editor, and from then on each change puts the data set into edit state and
 * writes the whole document back to the field; Save and Cancel post or undo that edit. m_loading
 * marks the times when the program itself fills the editor, so that loading is not taken for
 * typing. Links in the text open on a click, after their scheme has been checked. The Save and
 * Cancel buttons follow the data set's state, also when something else changes it.
 */
#include "items/descriptors/frmhtmleditor.h"

#include "common/datasetops.h"
#include "common/screenprep.h"
#include "core/messagedialog.h"
#include "core/workstation.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace items {

namespace {

// Points at a dialog that lives on the stack of EditHtmlField, and becomes null by itself when
// that dialog is destroyed.
QPointer<TfrmHTMLEditor> frmHTMLEditor;

// Rows of key and description for the help panel. They are text only: a key is bound by the add()
// calls in the constructor, so a new shortcut needs an entry in both places.
const char *const kShortcuts[][2] = {
    {"Ctrl+Left/Right", "Next/Previous word"},
    {"Ctrl+Up/Down", "Paragraph start/End or Next/Previous"},
    {"Ctrl+Home/End", "Start/End of document"},
    {"Ctrl+Alt+1..5", "Header 1..5"},
    {"Ctrl+1, 2, 5", "Line spacing 1, 2, 1.5"},
    {"Ctrl+Shift+A", "Upper case"},
    {"Ctrl+Shift+K", "Lower case"},
    {"Ctrl+B, Ctrl+I, Ctrl+U", "Bold, Italic, Underline"},
    {"Ctrl+E, Ctrl+L, Ctrl+R", "Center, Left, Right alignment"},
    {"Ctrl+C/Ctrl+Ins, Ctrl+V/Shift+Ins", "Copy to clipboard, Paste from clipboard"},
    {"Ctrl+Z", "Undo"},
    {"Ctrl+M, Ctrl+Shift+M", "Increase indent, Decrease indent"},
    {"Ctrl+Alt+C, Ctrl+Alt+R, Ctrl+Alt+T", "the signs \u00a9, \u00ae and \u2122"},
    {"Ctrl+Alt+-, Ctrl+-", "the dashes \u2014 and \u2013"},
    {"Ctrl+Shift++, Ctrl++", "Superscript, Subscript"},
    {"Shift+Enter", "Soft line-break"},
};

// Both cells are escaped, so a character such as & or < in a row is shown as typed and not read as
// markup.
QString shortcutsHtml()
{
    QString html = QStringLiteral("<h3>Keyboard shortcuts</h3><table>");
    for (const auto &row : kShortcuts)
        html += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>")
                    .arg(QString::fromUtf8(row[0]).toHtmlEscaped(), QString::fromUtf8(row[1]).toHtmlEscaped());
    return html + QStringLiteral("</table>");
}

// Shifts the indent by the given number of steps and stops at zero: 2 with -1 gives 1, and 0 with
// -1 stays 0. textCursor() returns a copy, but a format set through that copy still changes the
// document.
void indent(QTextEdit *edit, int by)
{
    QTextCursor c = edit->textCursor();
    QTextBlockFormat f = c.blockFormat();
    f.setIndent(qMax(0, f.indent() + by));
    c.setBlockFormat(f);
}

// Works as a switch for one style. Bullets pressed in a bulleted list turns the paragraph back
// into plain text, while Numbering pressed there starts a numbered list, because the styles
// differ.
void toggleList(QTextEdit *edit, QTextListFormat::Style style)
{
    QTextCursor c = edit->textCursor();
    if (QTextList *list = c.currentList(); list && list->format().style() == style) {
        QTextBlockFormat plain;
        plain.setIndent(0);
        c.setBlockFormat(plain);
        list->remove(c.block());
        return;
    }
    c.createList(style);
}

} // namespace

// Accepts only the three listed schemes, whatever their case and surrounding spaces: " HTTPS:"
// passes and "file:" does not. A relative address such as "page.html" has an empty scheme and is
// refused as well.
bool HtmlLinkMayOpen(const QString &Href)
{
    const QString scheme = QUrl(Href.trimmed()).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

TfrmHTMLEditor::TfrmHTMLEditor(db::DataSet *DataSet, const QString &FieldName, QWidget *parent)
    : QDialog(parent), m_dataSet(DataSet), m_field(FieldName)
{
    setObjectName(QStringLiteral("frmHTMLEditor"));
    setWindowTitle(QStringLiteral("HTML Editor"));
    auto *layout = new QVBoxLayout(this);
    tbHTML = new QToolBar(QStringLiteral("HTML"), this);
    tbHTML->setObjectName(QStringLiteral("tbHTML"));
    layout->addWidget(tbHTML);
    auto *body = new QHBoxLayout;
    edtHTML = new QTextEdit(this);
    edtHTML->setObjectName(QStringLiteral("edtHTML"));
    edtHTML->document()->setDefaultStyleSheet(QStringLiteral("body {margin: 8 8} td, th {resize: horizontal}"));
    // A text edit receives its mouse events on its viewport, so a filter on edtHTML itself would
    // not see the clicks on links.
    edtHTML->viewport()->installEventFilter(this);
    body->addWidget(edtHTML, 1);
    pnlShortcuts = new QTextBrowser(this);
    pnlShortcuts->setObjectName(QStringLiteral("pnlShortcuts"));
    pnlShortcuts->setHtml(shortcutsHtml());
    pnlShortcuts->setVisible(false);
    body->addWidget(pnlShortcuts);
    layout->addLayout(body, 1);

    // Creates one toolbar command. The action is also added to the dialog, because its shortcut
    // works only within the widgets that hold it and their children; on the toolbar alone, the
    // keys would do nothing while the cursor is in the text.
    auto add = [this](const QString &name, const QString &text, const QKeySequence &key, std::function<void()> run,
                      bool checkable = false) {
        QAction *a = tbHTML->addAction(text);
        a->setObjectName(name);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        a->setCheckable(checkable);
        addAction(a);
        connect(a, &QAction::triggered, this, [run] { run(); });
        return a;
    };
    add(QStringLiteral("acBold"), QStringLiteral("Bold"), QKeySequence(QStringLiteral("Ctrl+B")), [this] {
        // Any weight above normal counts as bold, so semi-bold text goes to normal on the first
        // press.
        edtHTML->setFontWeight(edtHTML->fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold);
    });
    add(QStringLiteral("acItalic"), QStringLiteral("Italic"), QKeySequence(QStringLiteral("Ctrl+I")),
        [this] { edtHTML->setFontItalic(!edtHTML->fontItalic()); });
    add(QStringLiteral("acUnderline"), QStringLiteral("Underline"), QKeySequence(QStringLiteral("Ctrl+U")),
        [this] { edtHTML->setFontUnderline(!edtHTML->fontUnderline()); });
    add(QStringLiteral("acStrikeOut"), QStringLiteral("Strikeout"), QKeySequence(QStringLiteral("Ctrl+S")), [this] {
        // The format carries the strikeout property alone, and merging it leaves the font, size
        // and colour of the text as they are.
        QTextCharFormat f;
        f.setFontStrikeOut(!edtHTML->currentCharFormat().fontStrikeOut());
        edtHTML->mergeCurrentCharFormat(f);
    });
    add(QStringLiteral("acTextColour"), QStringLiteral("Text Colour"), QKeySequence(), [this] {
        const QColor c = QColorDialog::getColor(edtHTML->textColor(), this);
        // A cancelled colour dialog returns an invalid colour, and the text then keeps its own.
        if (c.isValid())
            edtHTML->setTextColor(c);
        // The focus ends in the editor, so typing can go on at once. btnClose is created further
        // down, which is in time because this runs only when the command is used.
        btnClose->setFocus();
        edtHTML->setFocus();
    });
    add(QStringLiteral("acAlignLeft"), QStringLiteral("Left"), QKeySequence(QStringLiteral("Ctrl+L")),
        [this] { edtHTML->setAlignment(Qt::AlignLeft); });
    add(QStringLiteral("acAlignCentre"), QStringLiteral("Centre"), QKeySequence(QStringLiteral("Ctrl+E")),
        [this] { edtHTML->setAlignment(Qt::AlignHCenter); });
    add(QStringLiteral("acAlignRight"), QStringLiteral("Right"), QKeySequence(QStringLiteral("Ctrl+R")),
        [this] { edtHTML->setAlignment(Qt::AlignRight); });
    add(QStringLiteral("acBullets"), QStringLiteral("Bullets"), QKeySequence(),
        [this] { toggleList(edtHTML, QTextListFormat::ListDisc); });
    add(QStringLiteral("acNumbering"), QStringLiteral("Numbering"), QKeySequence(),
        [this] { toggleList(edtHTML, QTextListFormat::ListDecimal); });
    add(QStringLiteral("acOutdent"), QStringLiteral("Decrease Indent"), QKeySequence(QStringLiteral("Ctrl+Shift+M")),
        [this] { indent(edtHTML, -1); });
    add(QStringLiteral("acIndent"), QStringLiteral("Increase Indent"), QKeySequence(QStringLiteral("Ctrl+M")),
        [this] { indent(edtHTML, 1); });
    acAddURL = add(QStringLiteral("acAddURL"), QStringLiteral("Add URL"), QKeySequence(QStringLiteral("Ctrl+K")), [this] {
        bool ok = false;
        const QString url = QInputDialog::getText(this, QStringLiteral("Add URL"), QStringLiteral("URL"), QLineEdit::Normal,
                                                  QStringLiteral("https://"), &ok);
        // Cancelling, or leaving the address blank, changes nothing.
        if (!ok || url.trimmed().isEmpty())
            return;
        QTextCursor c = edtHTML->textCursor();
        // Selected text becomes the text of the link and is replaced by it. Without a selection
        // the address itself is shown.
        const QString text = c.hasSelection() ? c.selectedText() : url;
        // Escaping keeps a quote in the address from ending the href attribute. Both values go
        // into a single arg() call, which fills the places in one pass, so a %20 in the address is
        // not taken for a place to fill.
        c.insertHtml(QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), text.toHtmlEscaped()));
    });
    acShortcuts = add(QStringLiteral("acShortcuts"), QStringLiteral("Shortcuts"), QKeySequence(), [this] {
        // A checkable action has changed its state before triggered is sent, so isChecked()
        // already gives the new one.
        pnlShortcuts->setVisible(acShortcuts->isChecked());
    }, true);
    acLine = add(QStringLiteral("acLine"), QStringLiteral("Line"), QKeySequence(),
                 [this] { edtHTML->textCursor().insertHtml(QStringLiteral("<hr />")); });
    acLine->setToolTip(QStringLiteral("Horizontal Line"));
    cbxFontName = new QFontComboBox(tbHTML);
    cbxFontName->setObjectName(QStringLiteral("cbxFontName"));
    tbHTML->addWidget(cbxFontName);
    cbxFontSize = new QComboBox(tbHTML);
    cbxFontSize->setObjectName(QStringLiteral("cbxFontSize"));
    for (int size : {8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 22, 24, 26, 28, 36, 48, 72})
        cbxFontSize->addItem(QString::number(size));
    tbHTML->addWidget(cbxFontSize);
    // This signal also comes when the font is set by code, hence the test of m_loading.
    connect(cbxFontName, &QFontComboBox::currentFontChanged, this, [this](const QFont &f) {
        if (m_loading)
            return;
        edtHTML->setFontFamily(f.family());
        btnClose->setFocus();
        edtHTML->setFocus();
    });
    // textActivated is sent only when the user picks a size, so no test of m_loading is needed
    // here.
    connect(cbxFontSize, &QComboBox::textActivated, this, [this](const QString &size) {
        edtHTML->setFontPointSize(size.toDouble());
        btnClose->setFocus();
        edtHTML->setFocus();
    });

    HTMLActions = new ui::TActionList(this, QStringLiteral("HTMLActions"));
    acSave = HTMLActions->add(QStringLiteral("acSave"), QString(), QStringLiteral("Save"), QKeySequence(Qt::Key_F6));
    acCancel = HTMLActions->add(QStringLiteral("acCancel"), QString(), QStringLiteral("Cancel"), QKeySequence(Qt::Key_F7));
    acSave->setHandler([this] {
        core::RunHandler([this] {
            if (m_dataSet && m_dataSet->isEditing())
                common::PostDataSetWithRetry(*m_dataSet);
            updateActions();
        });
    });
    // The user may decline the confirmation, in which case the data set is still editing and the
    // typed text stays. Only when the edit is really over is the field read back into the editor.
    acCancel->setHandler([this] {
        core::RunHandler([this] {
            if (m_dataSet && m_dataSet->isEditing())
                common::CancelDataSetWithConfirm(*m_dataSet);
            if (m_dataSet && !m_dataSet->isEditing()) {
                // setHtml sends textChanged. Without the flag textEdited would take the reload for
                // typing and put the data set straight back into edit state.
                m_loading = true;
                edtHTML->setHtml(m_dataSet->fieldByName(m_field).asString());
                m_loading = false;
            }
            updateActions();
        });
    });
    // Adding the actions to the dialog lets F6 and F7 work wherever the focus is in it.
    for (ui::TAction *a : {acSave, acCancel})
        addAction(a);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (ui::TAction *a : {acSave, acCancel}) {
        auto *b = new QPushButton(a->text(), this);
        b->setObjectName(QStringLiteral("btn") + a->text());
        connect(b, &QPushButton::clicked, a, [a] { a->execute(); });
        // The buttons are plain ones without an action of their own, so they copy the enabled
        // state on each change and once at the start on the next line.
        connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
        b->setEnabled(a->isEnabled());
        buttons->addWidget(b);
    }
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);

    m_loading = true;
    // Without an active data set that has a record, the editor starts empty. The text is set
    // before textChanged is connected below, so opening the dialog starts no edit.
    if (m_dataSet && m_dataSet->isActive() && !m_dataSet->isEmpty())
        edtHTML->setHtml(m_dataSet->fieldByName(m_field).asString());
    m_loading = false;
    connect(edtHTML, &QTextEdit::textChanged, this, [this] { textEdited(); });
    // Catches posts, cancels and edits made outside this dialog, so the buttons do not go stale.
    if (m_dataSet)
        connect(m_dataSet.data(), &db::DataSet::stateChanged, this, [this] { updateActions(); });
    updateActions();
    resize(900, 600);
}

// Runs on each change of the text, so the field is always up to date and Save only has to post.
// Without an active data set the text can be typed but is written nowhere.
void TfrmHTMLEditor::textEdited()
{
    if (m_loading || !m_dataSet || !m_dataSet->isActive())
        return;
    core::RunHandler([this] {
        // The data set must be in edit state before the field is written, so these two steps keep
        // this order. toHtml() gives a complete document generated by Qt, so the first change
        // replaces the stored markup as a whole, not just the part edited.
        common::EnsureDataSetEditing(*m_dataSet);
        m_dataSet->fieldByName(m_field).setValue(edtHTML->toHtml());
    });
    updateActions();
}

void TfrmHTMLEditor::updateActions()
{
    // Both commands are on only while an edit is pending; without a data set they stay off.
    const bool editing = m_dataSet && m_dataSet->isEditing();
    acSave->setEnabled(editing);
    acCancel->setEnabled(editing);
}

void TfrmHTMLEditor::linkClicked(const QString &Href)
{
    OpenHtmlLink(Href);
}

void OpenHtmlLink(const QString &Href)
{
    // A file, a program or a script address is not opened from a text.
    if (!HtmlLinkMayOpen(Href))
        return;
    // The address is trimmed in the same way as for the check, so what is opened is what was
    // checked.
    core::OpenFileWithShell(Href.trimmed(), QStringLiteral("OPEN"));
}

// Opens a link when the mouse button is released over it. The event is passed on in either case,
// so placing the cursor and selecting text work as usual.
bool TfrmHTMLEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtHTML->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // The event's position is relative to the viewport, which is what anchorAt() expects. Away
        // from a link it returns an empty string.
        const QString href = edtHTML->anchorAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        if (!href.isEmpty())
            core::RunHandler([&] { linkClicked(href); });
    }
    return QDialog::eventFilter(watched, event);
}

// Asks only when an edit is pending. Yes posts it; No closes the dialog without cancelling, so the
// data set stays in edit state with the typed text in the field.
void TfrmHTMLEditor::closeEvent(QCloseEvent *event)
{
    if (m_dataSet && m_dataSet->isEditing()
        && core::ShowMessageDialog(QStringLiteral("Do you wish to save pending changes?"), core::MsgKind::Confirmation,
                                   ui::BtnYes | ui::BtnNo)
               == ui::mrYes)
        core::RunHandler([this] { common::PostDataSetWithRetry(*m_dataSet); });
    QDialog::closeEvent(event);
}

// Only one editor is open at a time. If there is one, it comes to the front and the data set and
// field passed in are not used.
void EditHtmlField(db::DataSet *DataSet, const QString &FieldName)
{
    if (common::BringFormToFront(frmHTMLEditor.data()))
        return;
    TfrmHTMLEditor form(DataSet, FieldName, QApplication::activeWindow());
    frmHTMLEditor = &form;
    common::PrepareScreen(&form);
    // exec() returns when the dialog is closed, so the caller waits here and the local form lives
    // long enough.
    form.exec();
}

} // namespace items
