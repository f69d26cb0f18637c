#pragma once
// "Script Editor": the stored scripts a user may see, each with its name,
// owner, style and the links its style needs, its text in a Pascal editor,
// and the tools that check, run, import, export and download it.
//
// The text is held by the editor between saves and written to the entry's
// CUSTOMSCRIPT by the saving rules (scripting/editor/scripteditorrules.h);
// an enciphered text is shown as "Encrypted" and never written back.

#include "common/recordscreen.h"

#include <QPointer>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSplitter;
class QToolBar;
class QToolButton;

namespace script {
class Engine;
}

namespace ui {
class TCodeEditor;
}

namespace scripting {

class TCodeCompletion;
class TScriptClassBrowser;

class TfrmCustomScripts : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmCustomScripts(QWidget *parent = nullptr);
    ~TfrmCustomScripts() override;

    // The class browser's rows from a host's engine (the hosts call it
    // while the editor is open).
    void LoadClasses(const script::Engine &Engine);

    // The tools of the Script page.
    void acSyntaxCheckExecute();
    void acRunExecute();
    void acClassesExecute();
    void acImportScriptExecute();
    void acExportScriptExecute();
    void acImportHTMLExecute();
    void acInsertHTMLExecute();
    void acWSExportExecute();
    void acSaveAccLinkExecute();
    void acCompileAccLinkExecute();
    void acRunAccLinkExecute();
    void acAccLinkSyntaxExecute();
    void acRunAsAccLinkExecute();
    void acLocalWebServerExecute();
    void btnDownloadTemplateClick();
    void btnCheckUpdateClick();
    void btnDataScreenFileClick();
    void btnEditClick();

    // Lays the Detail page out for the style box's text.
    void StyleLayout();
    bool localServerRunning() const { return m_localPort != 0; }
    void StopLocalServer();
    // The Script page's editor is the record's text (false: enciphered).
    bool scriptEditable() const;

    QWidget *tsDetail = nullptr;
    QWidget *tsScript = nullptr;
    ui::TCodeEditor *ScriptMemo = nullptr;
    TScriptClassBrowser *ClassesGrid = nullptr;
    QSplitter *splScript = nullptr;
    QToolBar *tbScript = nullptr;
    QToolBar *tbMakerTools = nullptr;
    QToolBar *tbSaveCancel = nullptr;
    QLabel *lblScriptName = nullptr;
    QRadioButton *rbAllUsers = nullptr;
    QRadioButton *rbOwnScripts = nullptr;
    QComboBox *cbRelatedScreen = nullptr;
    QLabel *lblRelatedScreen = nullptr;
    QPlainTextEdit *memHelp = nullptr;
    QLabel *lblNote = nullptr;
    QPushButton *btnDownloadTemplate = nullptr;
    QPushButton *btnCheckUpdate = nullptr;
    QPushButton *btnDataScreenFile = nullptr;
    QPushButton *btnEdit = nullptr;
    ui::TAction *acSyntaxCheck = nullptr;
    ui::TAction *acRun = nullptr;
    ui::TAction *acClasses = nullptr;
    ui::TAction *acImportScript = nullptr;
    ui::TAction *acExportScript = nullptr;
    ui::TAction *acImportHTML = nullptr;
    ui::TAction *acInsertHTML = nullptr;
    ui::TAction *acWSExport = nullptr;
    ui::TAction *acSaveAccLink = nullptr;
    ui::TAction *acCompileAccLink = nullptr;
    ui::TAction *acRunAccLink = nullptr;
    ui::TAction *acAccLinkSyntax = nullptr;
    ui::TAction *acRunAsAccLink = nullptr;
    ui::TAction *acLocalWebServer = nullptr;

    void updateActions() override;

protected:
    bool pageLeaving(QWidget *Left, QWidget *Shown) override;
    void recordShown() override;
    void fieldChanged(db::Field &field) override;
    bool validateEntry(db::DataSet &entry) override;
    void insertGivenUp() override;
    void formShow() override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    common::RecordScreenSpec scriptsSpec();
    void buildDetailControls();
    void buildScriptPage();
    void pageShown();
    void loadRecord(bool Force);
    void memoEdited();
    void ownerClicked();
    void checkOrRun(bool SyntaxOnly);
    void startLocalServer();
    void putCaretAt(const QString &Position, int Line, int Column);
    // The record into edit mode (a new record stays inserting); false
    // without a record.
    bool editRecord();
    void saveNow();
    QString styleText() const;
    QString nameText() const;
    // The accounting-link tools' code; false (after the compile message)
    // when the text does not compile.
    bool compileAccLink(QByteArray &Code);
    void setMemoText(const QString &Text, bool Editable);
    QWidget *field(const char *Name) const;

    QVariant m_memoKey;
    bool m_memoForInsert = false;
    bool m_loading = false;
    bool m_saved = false;
    bool m_wasInsert = false;
    QVariant m_addedKey;
    int m_localPort = 0;
    TCodeCompletion *m_completion = nullptr;
};

// Opens the editor, or brings the open one to the front.
void ShowScriptEditor();
// The open editor, or null.
TfrmCustomScripts *frmCustomScripts();

} // namespace scripting
