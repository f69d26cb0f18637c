#include "scripting/editor/frmcustomscripts.h"

#include "scripting/acclink/dmaccscripter.h"
#include "scripting/customscripts.h"
#include "scripting/editor/frminserthtml.h"
#include "scripting/editor/frmwsoptions.h"
#include "scripting/editor/scripteditorrules.h"
#include "scripting/editor/classbrowser.h"
#include "scripting/editor/codecompletion.h"
#include "scripting/host/dmscripter.h"
#include "scripting/scriptingservices.h"

#include "common/datasetlocate.h"
#include "common/desktop/desktoptiles.h"
#include "common/gridlayouts.h"
#include "common/screenprep.h"
#include "core/actionhandlers.h"
#include "core/datascreenhost.h"
#include "core/frmmain.h"
#include "core/gridprinting.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "core/systemsettings.h"
#include "core/webservices.h"
#include "core/workstation.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/codeeditor.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace scripting {

namespace {

using namespace ui;

QPointer<TfrmCustomScripts> frmCustomScriptsInstance;

const QString kCustomScript = QStringLiteral("CUSTOMSCRIPT");
const QString kScriptDescription = QStringLiteral("SCRIPTDESCRIPTION");
const QString kScriptStyle = QStringLiteral("SCRIPTSTYLE");
const QString kUserName = QStringLiteral("USERNAME");
const QString kRelatedScreen = QStringLiteral("RELATEDSCREEN");
const QString kEncrypted = QStringLiteral("Encrypted");
const QString kServerStopped = QStringLiteral("Local Web Server - Stopped");
const QString kServerRunning = QStringLiteral("Local Web Server - Running");

QString userName()
{
    return core::run().CurrentUserName;
}

// A field of the entry's record, also while it is being added.
QString entryValue(db::DataSet *Entry, const QString &Field)
{
    if (!Entry || !Entry->isActive() || (Entry->recNo() < 0 && Entry->state() != db::DataSetState::Insert))
        return QString();
    db::Field *f = Entry->findField(Field);
    return f ? f->asString() : QString();
}

} // namespace

common::RecordScreenSpec TfrmCustomScripts::scriptsSpec()
{
    common::RecordScreenSpec s{.formName = "frmCustomScripts", .caption = "Script Editor"};
    s.list = common::MasterList(
        QStringLiteral("CUSTOMSCRIPTS"),
        QStringLiteral("select SCRIPTDESCRIPTION, CUSTOMSCRIPT, RELATEDSCREEN, SCRIPTSTYLE, SCRIPTCATEGORY, "
                       "SCRIPTREFERENCE, SYSDATECREATED, SYSUNIQUEID from CUSTOMSCRIPTS order by SCRIPTDESCRIPTION"),
        {{"SCRIPTDESCRIPTION", "Script Name", 260},
         {"SCRIPTSTYLE", "Style", 130},
         {"RELATEDSCREEN", "Related Screen", 160},
         {"SCRIPTCATEGORY", "Category", 130},
         {"SCRIPTREFERENCE", "Description", 300},
         {"SYSDATECREATED", "Date Created", 140},
         {.field = "CUSTOMSCRIPT", .caption = "Script", .width = 200, .visible = false}});
    s.list.master.fetchSize = 100;
    s.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlScriptHeader",
         .groups = {{.name = "grpScript", .fields = {
             wholeRow(labelled(editField("edtScriptName", "SCRIPTDESCRIPTION", "Name", 100), "lblName")),
             editField("edtCategory", "SCRIPTCATEGORY", "Category", 50),
             labelled(comboField("cbScriptStyle", "SCRIPTSTYLE", "Style", "SCRIPT_STYLE"), "lblStyle"),
             wholeRow(editField("edtReference", "SCRIPTREFERENCE", "Description", 100)),
             labelled(lookupField("edtSystemAction", "SYSTEMACTION", "System Action", 1175), "lblSystemAction"),
             checkField("chkMandatory", "ORDERSCRIPTMANDATORY", "Mandatory"),
             labelled(editField("edtFileName", "FILENAME", "Data Screen File", 255), "lblFileName"),
             checkField("chkIsTemplate", "ISTEMPLATE", "Web Service Template")}}}}}};
    s.codeField = kScriptDescription;
    s.listAfterCancelledInsert = true;
    s.standardKeys = true;
    s.storeName = QStringLiteral("\\Software\\Tarvane\\CustomScripts");
    s.defaults = [this](db::DataSet &entry, const QString &) {
        entry.fieldByName(kScriptDescription).setValue(QString());
        entry.fieldByName(kUserName).setValue(userName());
        entry.fieldByName(kCustomScript).setValue(NewScriptText());
        entry.fieldByName(kScriptStyle).setValue(kStyleStandard);
        if (btnDownloadTemplate)
            btnDownloadTemplate->show();
        if (ScriptMemo)
            loadRecord(true);
        // The writer names the new script first.
        QTimer::singleShot(500, this, [this] {
            if (QWidget *name = field("edtScriptName"); name && name->isVisible())
                name->setFocus();
        });
    };
    return s;
}

TfrmCustomScripts::TfrmCustomScripts(QWidget *parent) : TRecordScreen(scriptsSpec(), parent)
{
    resize(1300, 720);
    tsDetail = tsEntry;
    tsDetail->setObjectName(QStringLiteral("tsDetail"));
    actionStrip()->addCloseButton();
    // Only the signed-in user's own scripts and those of every user.
    qryMaster_->addCondition(QStringLiteral("User"), QStringLiteral("USERNAME=:USERNAME OR USERNAME='ALL_USERS'"));
    // A row never marked a template is no template (ISTEMPLATE<>1 alone
    // would hide every row whose flag was never set).
    qryMaster_->addCondition(QStringLiteral("ExcludeTemplates"), QStringLiteral("coalesce(ISTEMPLATE,0)<>1"));
    buildDetailControls();
    buildScriptPage();

    connect(pcMaster, &QTabWidget::currentChanged, this, [this] { pageShown(); });
    // Enter or a double click on a row opens its script.
    connect(DBView, &QAbstractItemView::doubleClicked, this, [this] { pcMaster->setCurrentWidget(tsScript); });
    connect(qryMaster_, &db::DataSet::currentRowChanged, this, [this] {
        if (m_localPort)
            core::RunHandler([this] { StopLocalServer(); });
    });
    const auto afterPost = qryMasterEntry_->afterPost;
    qryMasterEntry_->afterPost = [this, afterPost](db::DataSet &d) {
        if (afterPost)
            afterPost(d);
        btnDownloadTemplate->hide();
        m_addedKey = m_wasInsert ? d.fieldByName(QStringLiteral("SYSUNIQUEID")).value() : QVariant();
        m_saved = true;
    };
    const auto afterDelete = qryMasterEntry_->afterDelete;
    qryMasterEntry_->afterDelete = [this, afterDelete](db::DataSet &d) {
        if (afterDelete)
            afterDelete(d);
        updateActions();
    };
    pageShown();
}

TfrmCustomScripts::~TfrmCustomScripts()
{
    try {
        StopLocalServer();
    } catch (...) {
        // The server goes with the program in any case.
    }
}

QWidget *TfrmCustomScripts::field(const char *Name) const
{
    return findChild<QWidget *>(QLatin1String(Name));
}

void TfrmCustomScripts::buildDetailControls()
{
    auto *column = static_cast<QVBoxLayout *>(pnlDetailContent->layout());
    auto *panel = new QWidget(pnlDetailContent);
    panel->setObjectName(QStringLiteral("pnlScriptOptions"));
    auto *rows = new QVBoxLayout(panel);
    rows->setContentsMargins(0, 0, 0, 0);

    auto *owner = new QHBoxLayout;
    owner->addWidget(new QLabel(QStringLiteral("This Script is for:"), panel));
    rbAllUsers = new QRadioButton(QStringLiteral("All Users"), panel);
    rbAllUsers->setObjectName(QStringLiteral("rbAllUsers"));
    rbOwnScripts = new QRadioButton(panel);
    rbOwnScripts->setObjectName(QStringLiteral("rbOwnScripts"));
    owner->addWidget(rbAllUsers);
    owner->addWidget(rbOwnScripts);
    owner->addStretch(1);
    rows->addLayout(owner);
    connect(rbAllUsers, &QRadioButton::clicked, this, [this] { ownerClicked(); });
    connect(rbOwnScripts, &QRadioButton::clicked, this, [this] { ownerClicked(); });

    auto *related = new QHBoxLayout;
    lblRelatedScreen = new QLabel(QStringLiteral("Related menu"), panel);
    lblRelatedScreen->setObjectName(QStringLiteral("lblRelatedScreen"));
    cbRelatedScreen = new QComboBox(panel);
    cbRelatedScreen->setObjectName(QStringLiteral("cbRelatedScreen"));
    cbRelatedScreen->addItem(QString());
    cbRelatedScreen->addItems(core::ScreenCaptions());
    cbRelatedScreen->setMinimumWidth(300);
    related->addWidget(lblRelatedScreen);
    related->addWidget(cbRelatedScreen);
    related->addStretch(1);
    rows->addLayout(related);
    connect(cbRelatedScreen, &QComboBox::activated, this, [this] {
        if (m_loading || !editRecord())
            return;
        // The chosen screen shows in the system-action box too.
        qryMasterEntry_->fieldByName(QStringLiteral("SYSTEMACTION")).setValue(cbRelatedScreen->currentText());
    });

    auto *files = new QHBoxLayout;
    btnDataScreenFile = new QPushButton(QStringLiteral("Choose File..."), panel);
    btnDataScreenFile->setObjectName(QStringLiteral("btnDataScreenFile"));
    btnEdit = new QPushButton(QStringLiteral("Edit"), panel);
    btnEdit->setObjectName(QStringLiteral("btnEdit"));
    btnEdit->setToolTip(QStringLiteral("Edit Data Screen File"));
    files->addWidget(btnDataScreenFile);
    files->addWidget(btnEdit);
    files->addStretch(1);
    rows->addLayout(files);
    connect(btnDataScreenFile, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnDataScreenFileClick(); }); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnEditClick(); }); });

    memHelp = new QPlainTextEdit(panel);
    memHelp->setObjectName(QStringLiteral("memHelp"));
    memHelp->setReadOnly(true);
    memHelp->setAccessibleName(QStringLiteral("Help"));
    memHelp->setMaximumHeight(80);
    rows->addWidget(memHelp);
    lblNote = new QLabel(QStringLiteral("Note: This Style script will not be available in the Custom menu"), panel);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    rows->addWidget(lblNote);

    auto *templates = new QHBoxLayout;
    btnDownloadTemplate = new QPushButton(QStringLiteral("Download Online Template"), panel);
    btnDownloadTemplate->setObjectName(QStringLiteral("btnDownloadTemplate"));
    btnCheckUpdate = new QPushButton(QStringLiteral("Check for an update to this Template"), panel);
    btnCheckUpdate->setObjectName(QStringLiteral("btnCheckUpdate"));
    btnDownloadTemplate->hide();
    btnCheckUpdate->hide();
    templates->addWidget(btnDownloadTemplate);
    templates->addWidget(btnCheckUpdate);
    templates->addStretch(1);
    rows->addLayout(templates);
    connect(btnDownloadTemplate, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnDownloadTemplateClick(); }); });
    connect(btnCheckUpdate, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnCheckUpdateClick(); }); });

    column->insertWidget(column->count() - 1, panel);

    if (auto *style = findChild<QComboBox *>(QStringLiteral("cbScriptStyle"))) {
        connect(style, &QComboBox::currentTextChanged, this, [this] { StyleLayout(); });
        style->setMinimumWidth(200);
    }
}

void TfrmCustomScripts::buildScriptPage()
{
    tsScript = new QWidget(pcMaster);
    tsScript->setObjectName(QStringLiteral("tsScript"));
    pcMaster->addTab(tsScript, QStringLiteral("Script"));
    auto *column = new QVBoxLayout(tsScript);
    lblScriptName = new QLabel(tsScript);
    lblScriptName->setObjectName(QStringLiteral("lblScriptName"));
    column->addWidget(lblScriptName);

    tbScript = new QToolBar(tsScript);
    tbScript->setObjectName(QStringLiteral("tbScript"));
    tbScript->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The maker's own tools on a row of their own below, so that every
    // entry shows whole on a narrow screen.
    tbMakerTools = new QToolBar(tsScript);
    tbMakerTools->setObjectName(QStringLiteral("tbMakerTools"));
    tbMakerTools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QToolBar *bar = tbScript;
    auto tool = [this, &bar](const char *name, const char *caption, const QKeySequence &key,
                             void (TfrmCustomScripts::*run)()) {
        TAction *a = MasterActions->add(QLatin1String(name), QStringLiteral("Script"), QLatin1String(caption), key);
        a->setHandler([this, run] { core::RunHandler([this, run] { (this->*run)(); }); });
        addAction(a);
        bar->addAction(a);
        return a;
    };
    acSyntaxCheck = tool("acSyntaxCheck", "Syntax Check", {}, &TfrmCustomScripts::acSyntaxCheckExecute);
    acRun = tool("acRun", "Run (F9)", QKeySequence(Qt::Key_F9), &TfrmCustomScripts::acRunExecute);
    acClasses = tool("acClasses", "Classes && Functions (F2)", QKeySequence(Qt::Key_F2),
                     &TfrmCustomScripts::acClassesExecute);
    acImportScript = tool("acImportScript", "Import Script (F11)", QKeySequence(Qt::Key_F11),
                          &TfrmCustomScripts::acImportScriptExecute);
    acExportScript = tool("acExportScript", "Export Script (F12)", QKeySequence(Qt::Key_F12),
                          &TfrmCustomScripts::acExportScriptExecute);
    acImportHTML = tool("acImportHTML", "Import HTML", {}, &TfrmCustomScripts::acImportHTMLExecute);
    acInsertHTML = tool("acInsertHTML", "Insert HTML", {}, &TfrmCustomScripts::acInsertHTMLExecute);
    bar = tbMakerTools;
    acWSExport = tool("acWSExport", "WS Export", {}, &TfrmCustomScripts::acWSExportExecute);
    acSaveAccLink = tool("acSaveAccLink", "Save Acc Link", {}, &TfrmCustomScripts::acSaveAccLinkExecute);
    acCompileAccLink = tool("acCompileAccLink", "Compile Acc Link to File", {},
                            &TfrmCustomScripts::acCompileAccLinkExecute);
    acRunAccLink = tool("acRunAccLink", "Run Acc Link", {}, &TfrmCustomScripts::acRunAccLinkExecute);
    acAccLinkSyntax = tool("acAccLinkSyntax", "Acc Link Syntax", {}, &TfrmCustomScripts::acAccLinkSyntaxExecute);
    acRunAsAccLink = tool("acRunAsAccLink", "Run As Acc Link", {}, &TfrmCustomScripts::acRunAsAccLinkExecute);
    bar = tbScript;
    acLocalWebServer = tool("acLocalWebServer", "Local Web Server - Stopped", {},
                            &TfrmCustomScripts::acLocalWebServerExecute);
    column->addWidget(tbScript);
    column->addWidget(tbMakerTools);

    // The browser above the script text, hidden until F2.
    splScript = new QSplitter(Qt::Vertical, tsScript);
    splScript->setObjectName(QStringLiteral("splScript"));
    ScriptMemo = new TCodeEditor(splScript);
    ScriptMemo->setObjectName(QStringLiteral("ScriptMemo"));
    ScriptMemo->editor()->setAccessibleName(QStringLiteral("Script"));
    ClassesGrid = new TScriptClassBrowser(ScriptMemo, splScript);
    ClassesGrid->setObjectName(QStringLiteral("ClassesGrid"));
    splScript->addWidget(ClassesGrid);
    splScript->addWidget(ScriptMemo);
    splScript->setStretchFactor(0, 1);
    splScript->setStretchFactor(1, 2);
    ClassesGrid->hide();
    column->addWidget(splScript, 1);

    tbSaveCancel = new QToolBar(tsScript);
    tbSaveCancel->setObjectName(QStringLiteral("tbSaveCancel"));
    tbSaveCancel->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tbSaveCancel->addAction(acSave);
    tbSaveCancel->addAction(acCancel);
    column->addWidget(tbSaveCancel);

    // The context menu: the editing commands and the ten bookmarks.
    QPlainTextEdit *edit = ScriptMemo->editor();
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, this, [this, edit](const QPoint &at) {
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("pmScript"));
        menu.addAction(QStringLiteral("Cut"), edit, &QPlainTextEdit::cut);
        menu.addAction(QStringLiteral("Copy"), edit, &QPlainTextEdit::copy);
        menu.addAction(QStringLiteral("Paste"), edit, &QPlainTextEdit::paste);
        menu.addAction(QStringLiteral("Select All"), edit, &QPlainTextEdit::selectAll);
        QMenu *toggle = menu.addMenu(QStringLiteral("Toggle Bookmarks"));
        QMenu *go = menu.addMenu(QStringLiteral("Goto Bookmarks"));
        for (int n = 0; n <= 9; ++n) {
            const QString caption = QStringLiteral("Bookmark ") + QString::number(n);
            toggle->addAction(caption, this, [this, n] { ScriptMemo->setBookmark(n, ScriptMemo->caretLine()); });
            go->addAction(caption, this, [this, n] {
                if (const int line = ScriptMemo->bookmarkLine(n))
                    ScriptMemo->setCaret(line, 1);
            });
        }
        menu.addAction(QStringLiteral("Clear Bookmarks"), this, [this] {
            for (int n = 0; n <= 9; ++n)
                ScriptMemo->setBookmark(n, 0);
        });
        menu.exec(edit->mapToGlobal(at));
    });
    connect(ScriptMemo, &TCodeEditor::edited, this, [this] { memoEdited(); });
    connect(ScriptMemo, &TCodeEditor::focusLeft, this, [this] { ScriptMemo->setBookmark(1, ScriptMemo->caretLine()); });
    // The browser inserts its chosen row and hides itself (Enter, a double
    // click, Escape, entering the script text).
}

void TfrmCustomScripts::formShow()
{
    // 1.
    qryMaster_->setConditionEnabled(QStringLiteral("ExcludeTemplates"), !core::IsMakerCompany());
    qryMaster_->setParam(QStringLiteral("USERNAME"), userName());
    qryMaster_->applyConditions();
    if (!qryMaster_->isActive())
        qryMaster_->open();
    // 2-3.
    StyleLayout();
    const bool maker = core::IsMakerCompany();
    for (TAction *a : {acWSExport, acSaveAccLink, acCompileAccLink, acRunAccLink, acAccLinkSyntax, acRunAsAccLink})
        a->setVisible(maker);
    // 4.
    if (!m_completion)
        m_completion = AttachCodeCompletion(ScriptMemo);
    pageShown();
}

// What the style and name boxes show: the entry's values (the boxes follow
// them, also while their page is not shown).
QString TfrmCustomScripts::styleText() const
{
    return entryValue(qryMasterEntry_, kScriptStyle);
}

QString TfrmCustomScripts::nameText() const
{
    return entryValue(qryMasterEntry_, kScriptDescription);
}

bool TfrmCustomScripts::scriptEditable() const
{
    return ScriptMemo->isEnabled();
}

void TfrmCustomScripts::StyleLayout()
{
    const scripting::StyleLayout l = scripting::StyleLayoutFor(styleText(), core::IsMakerCompany());
    rbAllUsers->setEnabled(!l.AllUsersForced);
    rbOwnScripts->setEnabled(!l.AllUsersForced);
    if (l.AllUsersForced && !rbAllUsers->isChecked()) {
        rbAllUsers->setChecked(true);
        if (!m_loading)
            editRecord();
    }
    lblRelatedScreen->setVisible(l.RelatedScreenShown);
    cbRelatedScreen->setVisible(l.RelatedScreenShown);
    auto show = [this](const char *name, bool on) {
        if (QWidget *w = field(name))
            w->setVisible(on);
    };
    show("edtSystemAction", l.SystemActionShown);
    show("lblSystemAction", l.SystemActionShown);
    show("chkMandatory", l.MandatoryShown);
    show("edtFileName", l.DataScreenFileShown);
    show("lblFileName", l.DataScreenFileShown);
    btnDataScreenFile->setVisible(l.DataScreenFileShown);
    btnEdit->setVisible(l.DataScreenFileShown);
    show("chkIsTemplate", l.TemplateShown);
    lblNote->setVisible(l.NoteShown);
    memHelp->setPlainText(l.HelpText);
    acImportHTML->setVisible(styleText() == kStyleWebService);
}

void TfrmCustomScripts::setMemoText(const QString &Text, bool Editable)
{
    m_loading = true;
    ScriptMemo->setEnabled(Editable);
    // The editor keeps lines, not line ends: CR LF, LF and a lone CR each
    // end one.
    QString lines = Text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (ScriptMemo->text() != lines)
        ScriptMemo->setText(lines);
    m_loading = false;
}

void TfrmCustomScripts::loadRecord(bool Force)
{
    db::SqlDataSet *entry = qryMasterEntry_;
    const db::DataSetState state = entry->state();
    const bool inserting = state == db::DataSetState::Insert;
    const bool hasRow = inserting || entry->recNo() >= 0;
    const QVariant key = inserting || !hasRow ? QVariant() : entry->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    const bool otherRecord = key != m_memoKey || inserting != m_memoForInsert;
    if (!Force && !otherRecord && state != db::DataSetState::Browse)
        return;
    m_memoKey = key;
    m_memoForInsert = inserting;
    m_loading = true;
    // 1.
    const QString text = hasRow ? entryValue(entry, kCustomScript) : QString();
    if (!hasRow || IsPlainScriptText(text))
        setMemoText(text, true);
    else
        setMemoText(kEncrypted, false);
    m_loading = true;
    // 2.
    const bool all = !hasRow || entryValue(entry, kUserName) == kAllUsers;
    rbOwnScripts->setText(core::MakeProperCase(userName()) + QStringLiteral(" Only"));
    (all ? rbAllUsers : rbOwnScripts)->setChecked(true);
    const QString related = hasRow ? entryValue(entry, kRelatedScreen) : QString();
    if (cbRelatedScreen->findText(related) < 0)
        cbRelatedScreen->addItem(related);
    cbRelatedScreen->setCurrentText(related);
    StyleLayout();
    m_loading = false;
}

void TfrmCustomScripts::recordShown()
{
    if (ScriptMemo)
        loadRecord(false);
    updateActions();
}

void TfrmCustomScripts::fieldChanged(db::Field &field)
{
    if (field.name() == kScriptStyle)
        StyleLayout();
}

void TfrmCustomScripts::insertGivenUp()
{
    // 3. after a cancel.
    btnDownloadTemplate->hide();
}

bool TfrmCustomScripts::editRecord()
{
    db::SqlDataSet *entry = qryMasterEntry_;
    if (entry->isEditing())
        return true;
    if (entry->recNo() < 0)
        return false;
    entry->edit();
    return true;
}

void TfrmCustomScripts::memoEdited()
{
    if (m_loading)
        return;
    core::RunHandler([this] { editRecord(); });
}

void TfrmCustomScripts::ownerClicked()
{
    if (m_loading)
        return;
    core::RunHandler([this] { editRecord(); });
}

bool TfrmCustomScripts::validateEntry(db::DataSet &d)
{
    // The saving rules decide what is stored; the flags the editor never
    // changes are written back as they were read.
    ScriptSaveInput in;
    in.Name = d.fieldByName(kScriptDescription).asString();
    in.IsNew = d.state() == db::DataSetState::Insert;
    in.Key = in.IsNew ? QVariant() : d.fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    in.AllUsers = rbAllUsers->isChecked();
    in.UserName = userName();
    in.Style = d.fieldByName(kScriptStyle).asString();
    in.RelatedScreen = cbRelatedScreen->currentText();
    in.EditorEnabled = scriptEditable();
    in.EditorText = ScriptMemo->text();
    const ScriptSaveResult r = PrepareScriptSave(in);
    if (!r.Error.isEmpty()) {
        core::ShowMessageDialog(r.Error, core::MsgKind::Warning, ui::BtnOK);
        return false;
    }
    d.fieldByName(kUserName).setValue(r.UserName);
    d.fieldByName(kRelatedScreen).setValue(r.RelatedScreen);
    if (r.CustomScript) {
        d.fieldByName(kCustomScript).setValue(*r.CustomScript);
        setMemoText(*r.CustomScript, true);
    }
    m_wasInsert = in.IsNew;
    return TRecordScreen::validateEntry(d);
}

void TfrmCustomScripts::saveNow()
{
    if (qryMasterEntry_->isEditing())
        saveEntry();
}

void TfrmCustomScripts::updateActions()
{
    TRecordScreen::updateActions();
    if (!acDelete || !pcMaster)
        return;
    const bool onList = pcMaster->currentWidget() == tsList;
    acDelete->setEnabled(acDelete->isEnabled() && onList && qryMaster_->isActive() && !qryMaster_->isEmpty());
}

bool TfrmCustomScripts::pageLeaving(QWidget *Left, QWidget *Shown)
{
    Q_UNUSED(Left);
    db::SqlDataSet *entry = qryMasterEntry_;
    if (Shown != tsList && qryMaster_->isActive() && qryMaster_->isEmpty()
        && entry->state() != db::DataSetState::Insert)
        return false;
    if (Shown == tsList && entry->isEditing() && !saveEntry())
        return false;
    return true;
}

void TfrmCustomScripts::pageShown()
{
    QWidget *page = pcMaster->currentWidget();
    const bool script = page == tsScript;
    lblScriptName->setVisible(script);
    lblScriptName->setText(QStringLiteral("Script Name: ") + nameText());
    tbScript->setVisible(script);
    tbMakerTools->setVisible(script && acWSExport->isVisible());
    tbSaveCancel->setVisible(script);
    if (QWidget *strip = pnlToolBar)
        strip->setVisible(!script);
    const bool webRow = qryMaster_->isActive() && !qryMaster_->isEmpty()
                        && common::EntryText(qryMaster_, kScriptStyle) == kStyleWebService;
    acLocalWebServer->setVisible(webRow);
    acImportHTML->setVisible(styleText() == kStyleWebService);
    const bool inserting = qryMasterEntry_->state() == db::DataSetState::Insert;
    if (page == tsDetail) {
        if (!GetScriptOriginalName(ScriptMemo->text()).isEmpty()) {
            btnCheckUpdate->show();
            btnDownloadTemplate->hide();
        } else {
            btnCheckUpdate->hide();
        }
        if (inserting)
            QTimer::singleShot(500, this, [this] {
                if (QWidget *name = field("edtScriptName"))
                    name->setFocus();
            });
    } else if (script) {
        ScriptMemo->setFocus();
        ClassesGrid->pointAtStyle(entryValue(qryMaster_, kScriptStyle));
    } else if (page == tsList) {
        if (m_saved) {
            m_saved = false;
            core::RunHandler([this] {
                if (m_addedKey.isValid()) {
                    common::RefreshDataSet(*qryMaster_, false, false, false);
                    common::LocateDataSourceByKey(qryMaster_, QStringLiteral("SYSUNIQUEID"), m_addedKey.toString());
                } else {
                    common::RefreshDataSet(*qryMaster_, false, true, false);
                }
            });
        }
        if (DBView)
            DBView->setFocus();
    }
    updateActions();
}

bool TfrmCustomScripts::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on a row opens its script, not its Detail page.
    if (watched == DBView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && qryMaster_->isActive() && !qryMaster_->isEmpty()) {
            pcMaster->setCurrentWidget(tsScript);
            return true;
        }
    }
    return TRecordScreen::eventFilter(watched, event);
}

void TfrmCustomScripts::closeEvent(QCloseEvent *event)
{
    TRecordScreen::closeEvent(event);
    if (!event->isAccepted())
        return;
    core::RunHandler([] { core::BuildCustomMenus(false, -1); });
    core::RunHandler([] { LoadRelatedScreenScripts(); });
    core::RunHandler([this] { common::SaveGridLayout(this, ListGrid, DBView, QString()); });
    core::RunHandler([this] { StopLocalServer(); });
}

void TfrmCustomScripts::LoadClasses(const script::Engine &Engine)
{
    ClassesGrid->LoadClasses(Engine);
}

void TfrmCustomScripts::acClassesExecute()
{
    if (pcMaster->currentWidget() == tsScript)
        ClassesGrid->toggle();
}

// --- checking and running

void TfrmCustomScripts::putCaretAt(const QString &Position, int Line, int Column)
{
    bool lineOk = false, columnOk = false;
    const int line = Position.section(QLatin1Char(':'), -2, -2).toInt(&lineOk);
    const int column = Position.section(QLatin1Char(':'), -1).toInt(&columnOk);
    if (!Position.isEmpty() && lineOk && columnOk)
        ScriptMemo->setCaret(line, column);
    else
        ScriptMemo->setCaret(Line, Column);
}

void TfrmCustomScripts::acSyntaxCheckExecute()
{
    checkOrRun(true);
}

void TfrmCustomScripts::acRunExecute()
{
    checkOrRun(false);
}

void TfrmCustomScripts::checkOrRun(bool SyntaxOnly)
{
    // 1.
    StopLocalServer();
    const QString style = styleText();
    // 2.
    if (!SyntaxOnly && style == kStyleWebService) {
        QString address;
        const int choice = ShowWebServiceRunOptions(nameText(), address);
        if (choice == -1)
            return;
        if (choice == 2) {
            core::OpenFileWithShell(address, QStringLiteral("OPEN"));
            return;
        }
        if (choice == 3) {
            startLocalServer();
            core::OpenFileWithShell(LocalWebServiceAddress(m_localPort, nameText()), QStringLiteral("OPEN"));
            return;
        }
        SyntaxOnly = true;
    }
    // 3.
    const int line = ScriptMemo->caretLine();
    const int column = ScriptMemo->caretColumn();
    QString text = ScriptMemo->text();
    QString name = nameText();
    if (!scriptEditable())
        text = common::EntryText(qryMasterEntry_, kCustomScript);
    // 4.
    QString position;
    if (style == kStyleCustomDataScreen) {
        core::dataScreenHost().ShowDataScreen(text, name, false, SyntaxOnly);
    } else if (style == kStyleEditView) {
        if (qryMasterEntry_->isEditing() && !saveEntry())
            return;
        core::CallOpenRoutine(QStringLiteral("ShowEditView"), {name, QVariant(), QVariant(), false});
        core::ShowMessageDialog(kSyntaxCheckOK, core::MsgKind::Information, ui::BtnOK);
    } else {
        if (!scriptEditable())
            name = entryValue(qryMasterEntry_, kScriptDescription);
        QString result;
        RunGeneralScript(name, text, SyntaxOnly, result, position);
    }
    // 5.
    ScriptMemo->setFocus();
    putCaretAt(position, line, column);
}

void TfrmCustomScripts::startLocalServer()
{
    core::TdmModule *dm = core::dmModule();
    const int port = ReadScriptPreferences().LocalWebServicePort;
    core::run().WebServiceMode = true;
    if (dm && dm->WebServices) {
        dm->WebServices->setLocalOnly(true);
        if (!dm->WebServices->isActive()) {
            dm->WebServices->setDefaultPort(port);
            dm->SetScriptPreferences(false);
            dm->WebServices->setActive(true);
        }
    }
    m_localPort = port;
    acLocalWebServer->setText(kServerRunning);
}

void TfrmCustomScripts::StopLocalServer()
{
    if (acLocalWebServer)
        acLocalWebServer->setText(kServerStopped);
    if (!m_localPort)
        return;
    m_localPort = 0;
    core::run().WebServiceMode = false;
    if (core::TdmModule *dm = core::dmModule())
        if (dm->WebServices)
            dm->WebServices->setActive(false);
}

void TfrmCustomScripts::acLocalWebServerExecute()
{
    if (acLocalWebServer->text() == kServerStopped)
        startLocalServer();
    else
        StopLocalServer();
}

// --- files and HTML

void TfrmCustomScripts::acImportScriptExecute()
{
    const QString file = core::PromptOpenFile(QStringLiteral("Import Script"),
                                              QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*"),
                                              QStringLiteral("txt"));
    if (file.isEmpty())
        return;
    QString text, error;
    if (!ReadScriptFile(file, text, error)) {
        core::ShowMessageDialog(error, core::MsgKind::Error, ui::BtnOK);
        return;
    }
    if (IsPlainScriptText(text)) {
        if (!editRecord())
            return;
        setMemoText(text, true);
        saveNow();
        return;
    }
    if (core::ShowMessageDialog(kOverwriteWithEncrypted, core::MsgKind::Warning, ui::BtnYes | ui::BtnNo) != ui::mrYes)
        return;
    if (!editRecord())
        return;
    qryMasterEntry_->fieldByName(kCustomScript).setValue(core::PrepareScriptUnitText(text));
    setMemoText(kEncrypted, false);
    saveNow();
}

void TfrmCustomScripts::acExportScriptExecute()
{
    // 1.
    if (!scriptEditable()) {
        core::ShowMessageDialog(kEncryptedCannotBeSaved, core::MsgKind::Error, ui::BtnOK);
        return;
    }
    const QString filter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    // 2.
    if (core::IsMakerCompany()
        && ScriptMemo->text().section(QLatin1Char('\n'), 0, 0).contains(QLatin1String("Version="))) {
        QString proposed;
        if (const std::optional<RaisedVersion> raised = RaiseScriptVersion(ScriptMemo->text())) {
            proposed = raised->FileName;
            if (editRecord()) {
                setMemoText(raised->Text, true);
                saveNow();
            }
        }
        const QString file = core::SaveFileDlg(proposed, QStringLiteral("txt"), filter);
        if (!file.isEmpty())
            WriteScriptFile(file, ScriptMemo->text());
        return;
    }
    // 3.
    const bool encipher =
        core::ShowMessageDialog(kAskEncryptExport, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo) == ui::mrYes;
    const QString file = core::SaveFileDlg(QString(), QStringLiteral("txt"), filter);
    if (file.isEmpty())
        return;
    if (encipher) {
        WriteScriptFile(file, core::EncryptString(ScriptMemo->text(), kScriptTextCipherKey));
        core::ShowMessageDialog(kEncryptedFileSaved, core::MsgKind::Information, ui::BtnOK);
    } else {
        WriteScriptFile(file, ScriptMemo->text());
    }
}

void TfrmCustomScripts::acImportHTMLExecute()
{
    const QString file = core::PromptOpenFile(
        QStringLiteral("Import HTML"),
        QStringLiteral("HTML Files (*.html)|*.html|HTM Files (*.htm)|*.htm|All Files (*.*)|*.*"), QStringLiteral("html"));
    if (file.isEmpty())
        return;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        core::ShowMessageDialog(QStringLiteral("Unable to open ") + file, core::MsgKind::Error, ui::BtnOK);
        return;
    }
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QString script = HtmlFileScript(lines).join(QStringLiteral("\r\n"));
    if (!IsBlankOrNewScriptText(ScriptMemo->text())
        && core::ShowMessageDialog(kOverwriteCurrentScript, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
               != ui::mrYes)
        return;
    if (!editRecord())
        return;
    setMemoText(script, true);
}

void TfrmCustomScripts::acInsertHTMLExecute()
{
    // The caret's line as it was when the tool was chosen.
    const int line = ScriptMemo->caretLine();
    QString listName, html;
    ShowInsertHTMLDialog(listName, html);
    if (html.trimmed().isEmpty())
        return;
    if (!editRecord())
        return;
    QTextCursor c(ScriptMemo->editor()->document()->findBlockByNumber(line - 1));
    c.insertText(InsertHtmlLines(listName, html).join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

// --- the accounting link and the web-service templates

bool TfrmCustomScripts::compileAccLink(QByteArray &Code)
{
    if (const std::optional<script::CompileError> error = CompileAccountingScript(ScriptMemo->text(), Code)) {
        core::ShowMessageDialog(error->message() + QStringLiteral(" at ") + error->positionText(),
                                core::MsgKind::Error, ui::BtnOK);
        return false;
    }
    return true;
}

void TfrmCustomScripts::acCompileAccLinkExecute()
{
    QByteArray code;
    if (!compileAccLink(code))
        return;
    const QString file = core::SaveFileDlg(QStringLiteral("xxxx_ledger_version.txt"), QStringLiteral("txt"),
                                           QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*"));
    if (file.isEmpty())
        return;
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(code) != code.size()) {
        core::ShowMessageDialog(QStringLiteral("Unable to write ") + file, core::MsgKind::Error, ui::BtnOK);
        return;
    }
    core::ShowMessageDialog(QStringLiteral("Compiled Script Saved"), core::MsgKind::Information, ui::BtnOK);
}

void TfrmCustomScripts::acSaveAccLinkExecute()
{
    QString name;
    if (!common::InputQueryBox(QStringLiteral("Enter Acc Link Name"), QStringLiteral("Xero etc.."), name)
        || name.trimmed().isEmpty())
        return;
    core::ShowMessageDialog(SaveAccountingLinkScript(name, ScriptMemo->text()), core::MsgKind::Information,
                            ui::BtnOK);
}

void TfrmCustomScripts::acAccLinkSyntaxExecute()
{
    QByteArray code;
    if (!compileAccLink(code))
        return;
    RunAccountingLinkCode(code, true);
}

void TfrmCustomScripts::acRunAsAccLinkExecute()
{
    QByteArray code;
    if (!compileAccLink(code))
        return;
    RunAccountingLinkCode(code, false);
}

void TfrmCustomScripts::acRunAccLinkExecute()
{
    if (core::TdmModule *dm = core::dmModule())
        dm->AccLinkTimerTimer();
}

void TfrmCustomScripts::acWSExportExecute()
{
    const QString file = core::SaveFileDlg(QStringLiteral("WebServicesData.dat"), QStringLiteral("dat"),
                                           QStringLiteral("Dat Files (*.dat)|*.dat|All Files (*.*)|*.*"));
    if (file.isEmpty())
        return;
    ExportWebServiceTemplates(file);
    core::ShowMessageDialog(QStringLiteral("Exported Web Services Scripts"), core::MsgKind::Information, ui::BtnOK);
}

// --- templates

void TfrmCustomScripts::btnDownloadTemplateClick()
{
    TemplateChoice choice;
    if (!PickScriptTemplate(nameText(), styleText(), QString(), choice))
        return;
    if (qryMasterEntry_->state() == db::DataSetState::Insert) {
        setMemoText(choice.Text, true);
        qryMasterEntry_->fieldByName(kScriptDescription).setValue(choice.Name);
        qryMasterEntry_->fieldByName(QStringLiteral("SCRIPTCATEGORY")).setValue(choice.Category);
        qryMasterEntry_->fieldByName(QStringLiteral("SCRIPTREFERENCE")).setValue(choice.Description);
    }
    InstallRequiredTemplates(choice);
    pcMaster->setCurrentWidget(tsScript);
}

void TfrmCustomScripts::btnCheckUpdateClick()
{
    TemplateChoice choice;
    if (!PickScriptTemplate(nameText(), styleText(), GetScriptOriginalName(ScriptMemo->text()), choice))
        return;
    if (core::ShowMessageDialog(kOverwriteCurrentScript, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
        == ui::mrYes) {
        UpdateCustomScript(nameText(), choice.Text, styleText(), choice.Category, choice.Description);
        const bool wasEditing = qryMasterEntry_->isEditing();
        setMemoText(choice.Text, true);
        if (!wasEditing && qryMasterEntry_->recNo() >= 0) {
            // What is stored now is the record's text.
            qryMasterEntry_->refresh();
            loadRecord(true);
        }
    }
    InstallRequiredTemplates(choice);
    pcMaster->setCurrentWidget(tsScript);
}

// --- custom data screen files

void TfrmCustomScripts::btnDataScreenFileClick()
{
    const QString file = core::PromptOpenFile(
        QStringLiteral("Data Screen File"),
        QStringLiteral("Custom Data Screen File (*.dat)|*.dat|All Files (*.*)|*.*"), QStringLiteral("dat"));
    if (file.isEmpty() || !editRecord())
        return;
    qryMasterEntry_->fieldByName(QStringLiteral("FILENAME")).setValue(file);
}

void TfrmCustomScripts::btnEditClick()
{
    StartDataScreenDesigner(common::EntryText(qryMasterEntry_, QStringLiteral("FILENAME")));
}

void ShowScriptEditor()
{
    common::OpenScreen(frmCustomScriptsInstance);
}

TfrmCustomScripts *frmCustomScripts()
{
    return frmCustomScriptsInstance.data();
}

} // namespace scripting
