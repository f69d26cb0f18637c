#pragma once
// The content the mobile product carries besides live business data, kept
// on five screens of one shape: the guides (slides with notes), the finds
// (information elements) and the guide, find and feature packs that group
// them for an employee's device.
//
// The shape: a list of headers, the header on "Detail" and its content rows
// on a page of their own, framed with the header's name. The name of a
// header is typed only while it is new and no other header has it in any
// letter case. A new content row is numbered after the header's last one
// (+ 10, 10 for the first), whatever other headers hold. The strip's
// commands act on the content rows while their page shows, on the header
// otherwise; Delete is offered on the list and on the content page only.
// The guides and finds carry HTML notes under their content grid, shown
// without scripts or remote content; a link in them opens through the shell.

#include "common/recordscreen.h"

class QPushButton;
class QTabWidget;
class QTextBrowser;

namespace ui {
class TDBMemo;
}

namespace service {

// What tells one member of the shape from another.
struct ContentPackDecl {
    QString formName;     // "frmGuideDefinitions"
    QString caption;      // "Guide Definitions"
    QString headerTable;  // "MOBILITYGUIDES"
    QString keyField;     // "GUIDENAME"
    QString keyCaption;   // "Guide Name"
    QString listSql;
    QList<ui::ColumnDecl> listColumns;
    // The header's fields after its name.
    QList<ui::FieldSpec> headerFields;
    QString contentPage;    // "tsSlides"
    QString contentCaption; // "Slides"
    QString contentTable;   // "MOBILITYGUIDESLIDES"
    // The content's column naming its header (the header's key column
    // holds the same value).
    QString contentLink;    // "GUIDENAME"
    QString sequenceField;  // "SLIDESEQUENCE"
    QString framePrefix;    // "Guide Name: "
    QList<ui::ColumnDecl> contentColumns;
    // A new header's values beyond its name.
    std::function<void(db::DataSet &entry)> headerDefaults;
    // The content's HTML notes column; blank: no notes.
    QString notesField;
};

class TContentPackScreen : public common::TRecordScreen {
    Q_OBJECT
public:
    TContentPackScreen(const ContentPackDecl &Decl, QWidget *parent = nullptr);
    ~TContentPackScreen() override;

    db::SqlDataSet *qryContent_ = nullptr;
    // The notes (null for a member without them).
    QTabWidget *pcNotes = nullptr;
    QTextBrowser *htmlNotes = nullptr;
    ui::TDBMemo *memNotes = nullptr;
    QPushButton *btnEditor = nullptr;

    void updateActions() override;

protected:
    void newLineDefaults(int Index, db::DataSet &Row) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool pageLeaving(QWidget *Left, QWidget *Shown) override;
    const ContentPackDecl &decl() const { return m_decl; }

private:
    common::RecordScreenSpec shapeSpec(const ContentPackDecl &Decl);
    void buildNotes();
    void showNotes();
    void toDetailFromContent();
    ContentPackDecl m_decl;
    // The HTML view is being filled from the row, or the row from it.
    bool m_showingNotes = false;
};

class TfrmGuideDefinitions : public TContentPackScreen {
    Q_OBJECT
public:
    explicit TfrmGuideDefinitions(QWidget *parent = nullptr);
};

class TfrmFindDefinitions : public TContentPackScreen {
    Q_OBJECT
public:
    explicit TfrmFindDefinitions(QWidget *parent = nullptr);

protected:
    void recordShown() override;
    void fieldChanged(db::Field &field) override;

private:
    // "Elements" is closed to a "Catalogue" find.
    void enableElements();
};

class TfrmGuidePacks : public TContentPackScreen {
    Q_OBJECT
public:
    explicit TfrmGuidePacks(QWidget *parent = nullptr);
};

class TfrmFindPacks : public TContentPackScreen {
    Q_OBJECT
public:
    explicit TfrmFindPacks(QWidget *parent = nullptr);
};

class TfrmFeaturePacks : public TContentPackScreen {
    Q_OBJECT
public:
    explicit TfrmFeaturePacks(QWidget *parent = nullptr);
};

void ShowGuideDefinitions();
void ShowFindDefinitions();
void ShowGuidePacks();
void ShowFindPacks();
void ShowFeaturePacks();

} // namespace service
