#pragma once
// "Custom Products": the rules script and revision notes of each item made
// to order (CUSTOMPRODUCTS), a browser of the classes and functions a rules
// script can call, and a test run of the script for a chosen customer that
// shows what its functions did and the values it left.
//
// The script is edited on its own page and kept in the entry's RULESSCRIPT
// (written there before every save, read again whenever the entry shows
// another record or gives up its edits); typing in it starts an edit of
// the record. Leaving any page for one other than "Detail" saves what is
// pending first.

#include "common/recordscreen.h"

#include <QPointer>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace script {
class Engine;
}

namespace ui {
class TCodeEditor;
}

namespace scripting {

class TClassBrowser;

class TfrmCustomProducts : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmCustomProducts(QWidget *parent = nullptr);
    ~TfrmCustomProducts() override;

    // Refills the main data module's class information from the engine and
    // shows it in the browser.
    void LoadClasses(const script::Engine &Engine);

    // "Test Script": asks for a customer, runs the script as a test and
    // shows what it did on "Function Results".
    void btnTestClick();
    // F2: the class browser (on the Script page only).
    void acClassesExecute();
    // "Load From File": a text file into the script.
    void btnLoadClick();

    // The browser's choice pasted into the script at the cursor (empty:
    // nothing pasted), the browser hidden.
    void closeClassBrowser(const QString &InsertText);

    QWidget *tsDetail = nullptr;  // the base's entry page
    QWidget *tsCustomScript = nullptr;
    QWidget *tsTestResults = nullptr;
    ui::TCodeEditor *ScriptMemo = nullptr;
    TClassBrowser *ClassesGrid = nullptr;
    QPlainTextEdit *memTest = nullptr;
    QLabel *lblClassesHint = nullptr;
    QLabel *lblItemCode = nullptr;
    QPushButton *btnTest = nullptr;
    QPushButton *btnLoad = nullptr;
    ui::TAction *acClasses = nullptr;

protected:
    bool pageLeaving(QWidget *Left, QWidget *Shown) override;
    void recordShown() override;

private:
    common::RecordScreenSpec customProductsSpec();
    void buildScriptPages();
    void pageShown();
    void loadMemo(bool Force);
    void memoEdited();
    // The creation dialog's answer kept for the new row's defaults.
    QString m_copyFrom;
    QVariant m_memoKey;
    bool m_memoForInsert = false;
    bool m_memoDirty = false;
};

void ShowCustomProducts();
// The open screen, or null.
TfrmCustomProducts *frmCustomProducts();

// What a new row takes: the item's description and unit, and either the
// empty script or the script and notes of the item copied from.
struct CustomProductStart {
    QString ItemDescription;
    QString ItemUnit;
    QString RulesScript;
    QString CustomNotes;
};
CustomProductStart NewCustomProductValues(const QString &ItemCode, const QString &CopyFrom);

} // namespace scripting
