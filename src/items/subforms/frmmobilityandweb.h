#pragma once
// The web texts of items ("Item Mobility and Web") and of descriptors
// ("Desc Mobility and Web"): one screen declared over either master
// (WebTextsDecl). The master's own row is edited in place: its short
// description, the captions of its sections and "Showcased" in the head,
// and on the sub-pages its long description and specifications (as HTML
// and as plain text), its keywords, its places in the named hierarchies
// (ITEMHIERARCHY, DESCRIPTORHIERARCHY) and its features (ITEMFEATURES,
// DESCRIPTORFEATURES, numbered in fives).
//
// Changing the sub-page saves what is pending on the three datasets first;
// the record actions then follow the sub-page's dataset: Save and Cancel
// the master row on the three text pages, where Add and Delete are not
// offered (they would add or delete the item or descriptor itself), and
// the hierarchy or feature rows on theirs. "Editor" opens the long
// description or the specifications in the HTML editor dialog; a link
// clicked in a text opens only when it is a web or mail address.

#include "common/recordscreen.h"
#include "items/master/itemscreenbase.h"

class QPushButton;
class QTextEdit;

namespace ui {
class TDBMemo;
}

namespace items {

struct WebTextsDecl {
    ScreenMaster master;
    QString formName;       // "frmItemMobilityandWeb"
    QString caption;        // "Item Mobility and Web"
    QString storeName;      // "ItemMobilityandWeb"
    QString hierarchyTable; // "ITEMHIERARCHY"
    QString featureTable;   // "ITEMFEATURES"
    // The list shows the unit too.
    bool listShowsUnit = true;
};

class TWebTextsScreen : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TWebTextsScreen(const WebTextsDecl &Decl, QWidget *parent = nullptr);

    const WebTextsDecl &webTexts() const { return m_decl; }
    db::SqlDataSet *actionDataSet() const override;
    void updateActions() override;

    // --- components
    QTabWidget *pcSubTabs = nullptr;
    QTextEdit *edtLongDescriptionHTML = nullptr;
    ui::TDBMemo *memLongDescription = nullptr;
    QTextEdit *edtSpecificationsHTML = nullptr;
    ui::TDBMemo *memSpecifications = nullptr;
    ui::TDBMemo *memKeywords = nullptr;
    db::SqlDataSet *qryHierarchy_ = nullptr;
    ui::TGridDBTableView *DBHierarchyView = nullptr;
    db::SqlDataSet *qryFeatures_ = nullptr;
    ui::TGridDBTableView *DBFeaturesView = nullptr;
    QPushButton *btnHTMLEdit = nullptr;

protected:
    void acAddExecute() override;
    void acDeleteExecute() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static common::RecordScreenSpec spec(const WebTextsDecl &Decl);
    QWidget *textPage(const QString &Name, const QString &Field, QTextEdit *&Html, ui::TDBMemo *&Text);
    ui::TGridDBTableView *gridPage(const QString &Name, const QString &Caption, db::SqlDataSet *Rows);
    db::SqlDataSet *childRows(const QString &Name, const QString &Table, const QString &OrderBy);
    void subPageChanged();
    void showHtml();
    void htmlEdited(QTextEdit *Html, const QString &Field);
    void editInDialog();
    bool onChildPage() const;

    WebTextsDecl m_decl;
    bool m_showingHtml = false;
};

class TfrmItemMobilityandWeb : public TWebTextsScreen {
    Q_OBJECT
public:
    TfrmItemMobilityandWeb();
};

class TfrmDescMobilityandWeb : public TWebTextsScreen {
    Q_OBJECT
public:
    TfrmDescMobilityandWeb();
};

// The open routines: an open screen is only brought to the front.
void ShowItemMobilityAndWeb(const QString &ItemCode);
void ShowDescMobilityandWeb(const QString &DescriptorCode);

} // namespace items
