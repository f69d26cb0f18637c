/*
 * Shows the data sheets received from devices as three pages: the list of sheets, the subjects of
 * the chosen sheet, and the contents of the chosen subject. Turning to the contents page looks up
 * the subject's definition from its type, builds the select from it and lays out one of three
 * panes (picture, note or grid). That definition, m_subject, is shared state: editing, deleting,
 * row changes and playing depend on it, and it is dropped again when the page is left. Two rules
 * read at the first showing decide what may be changed or deleted. A request to open a certain
 * sheet or order is either carried out at once or kept until the screen shows.
 */
#include "crm/calls/frmservicesheets.h"

#include "common/datasetops.h"
#include "common/frmqrylookup.h"
#include "common/gridlayouts.h"
#include "common/lookupcatalogue.h"
#include "common/recordscreen.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "core/runstate.h"
#include "core/schemaqueries.h"
#include "core/screenregistry.h"
#include "core/systemsettings.h"
#include "core/workstation.h"
#include "crm/calls/datasheetservices.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QToolButton>
#include <QVBoxLayout>

namespace crm {

namespace {

// A QPointer turns null by itself when the form is deleted, so it does not dangle after the screen
// is gone.
QPointer<TfrmServiceSheets> frmServiceSheets;

const QString kServiceId = QStringLiteral("SERVICEID");
const QString kSubjectType = QStringLiteral("SUBJECTTYPE");
// The cell editor of the check-list pictures and register picture
// references: a button that shows the picture.
const QString kPictureButtonItem = QStringLiteral("DataSheetPictureButton");

// Builds the inside of an SQL "not in (...)": types A and B give 'A','B'. There must be at least
// one hidden type, because an empty pair of brackets is not valid SQL.
QString hiddenTypesList()
{
    QStringList quoted;
    for (const QString &t : HiddenSummaryTypes())
        quoted << QLatin1Char('\'') + t + QLatin1Char('\'');
    return quoted.join(QLatin1Char(','));
}

// The list reads every sheet header in order of SYSUNIQUEID, and the entry part reads the subjects
// of one sheet through :SERVICEID. The page code further down relies on that parameter and on
// SUBJECTTYPE being among the columns.
ui::ScreenDeclaration sheetDeclaration()
{
    ui::ScreenDeclaration d;
    d.master.selectSql = QStringLiteral(
        "select SERVICEID, STYLENAME, SUBJECTCAPTION, SUBJECTSUBCAPTION, SUBJECTRIGHT, CUSTOMERORJOB, "
        "CUSTOMERORJOBVALUE, ASSETNAME, CUSTOMERADDRESS, EMPLOYEENAME, COMPLETED, INVOICEORJOBCREATED, INVOICEORJOB, "
        "INVOICEORJOBREFERENCE, RECORDID, RECORDTIMESTAMP, SYSUNIQUEID from SERVICESHEETHEADER order by SYSUNIQUEID");
    d.master.updateTable = QStringLiteral("SERVICESHEETHEADER");
    d.master.description = QStringLiteral("GoFirst");
    // The test for null stands apart because in SQL a null compared by "not in" is unknown, not
    // true; without it, subjects that have no type would drop out of the page.
    d.entry.selectSql = QStringLiteral("select * from SERVICESHEETSUMMARY where SERVICEID = :SERVICEID and "
                                       "(SUBJECTTYPE is null or SUBJECTTYPE not in (%1)) order by RECORDID")
                            .arg(hiddenTypesList());
    d.entry.updateTable = QStringLiteral("SERVICESHEETSUMMARY");
    d.entry.description = QStringLiteral("GoFirst");
    ui::ColumnDecl updated{"INVOICEORJOBCREATED", "Updated", 70};
    updated.properties.kind = ui::EditorKind::CheckBox;
    d.listColumns = {{"SERVICEID", "Sheet ID", 80},      {"STYLENAME", "Style", 120},
                     {"SUBJECTSUBCAPTION", "Name", 200}, {"SUBJECTRIGHT", "Description", 240},
                     {"EMPLOYEENAME", "Employee", 140},  updated};
    d.statusCaption = QStringLiteral("Include Updated");
    // The condition hides sheets whose INVOICEORJOBCREATED is set as long as "Include Updated" is
    // not ticked. Code that looks for a certain sheet therefore has to tick the box first, as
    // positionOnServiceId does.
    d.statusConditionName = QStringLiteral("StatusExclude");
    d.statusCondition = QStringLiteral("INVOICEORJOBCREATED=0");
    // The entry set holds one row for each subject of the sheet and not a single record, which is
    // why the entry page shows it in a grid.
    d.entryHoldsRows = true;
    return d;
}

// A moment as the user reads one: the short date, a blank and the short
// time.
QString userDateTimeFormat()
{
    // The date part comes from the run's own format settings and the time part from their locale:
    // dd/MM/yyyy with HH:mm gives "dd/MM/yyyy HH:mm".
    const core::FormatSettings &f = core::run().RunFormatSettings;
    return f.shortDateFormat + QLatin1Char(' ') + f.locale.timeFormat(QLocale::ShortFormat);
}

// A null column becomes an empty array, which showPicture takes as "no picture" and answers by
// clearing the image.
QByteArray blobOf(const QVariant &value)
{
    return db::isNullValue(value) ? QByteArray() : value.toByteArray();
}

// The edit is left without a data binding here; layoutContents binds it to the fields of the
// subject that is opened.
ui::TDBEdit *headerEdit(QWidget *parent, const char *name)
{
    auto *e = new ui::TDBEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

} // namespace

// The order matters: the declaration comes first because the build methods use the datasets and
// pages it brings, and qryContents_ has to exist before buildContents attaches the grids to it.
TfrmServiceSheets::TfrmServiceSheets(QWidget *parent)
    : TScreenForm(QStringLiteral("frmServiceSheets"), QStringLiteral("Data Sheets"), parent)
{
    declare(sheetDeclaration(), common::companyScreenContext());
    resize(1100, 720);
    // A select without rows stands in until openContents puts the subject's own select in its
    // place. The blank update table means that nothing can be written through it before then.
    qryContents_ = addDataSet(QStringLiteral("qryContents_"),
                              {.selectSql = QStringLiteral("select * from SERVICESHEETNOTES where 1=0"),
                               .updateTable = QString()});
    followActionDataSet(qryContents_);
    watchPendingChanges(qryContents_);
    buildDetail();
    buildContents();
    buildButtons();
    qryMasterEntry_->afterPost = [this](db::DataSet &) { markListStale(); };
    // A sheet deleted takes its subjects and contents with it, in the same
    // transaction: nothing is left that no sheet owns.
    qryMaster_->writeDependants = [](db::SqlDataSet &Sheet, bool Deleting) {
        if (!Deleting)
            return;
        // The subject rows go first, then the content tables. The test for a table already listed
        // keeps subjects that share a table from having it deleted from twice.
        QStringList tables{QStringLiteral("SERVICESHEETSUMMARY")};
        for (const SheetSubject &s : SheetSubjects())
            if (!tables.contains(s.table))
                tables << s.table;
        const QVariantMap id{{kServiceId, Sheet.fieldByName(kServiceId).value()}};
        for (const QString &table : std::as_const(tables))
            db::execSql(*Sheet.database(), QStringLiteral("delete from ") + table + QStringLiteral(" where SERVICEID = :SERVICEID"),
                        id, Sheet.updateTransaction());
    };
    // Runs on every post of a content row, also after onFieldChange has already converted the
    // date. The conversion must therefore accept its own stored form and return it unchanged.
    qryContents_->beforePost = [this](db::DataSet &row) {
        if (!postChecklistDate(row))
            throw core::RecordRefused(QStringLiteral("Please enter a valid date"));
    };
    // A date picked becomes its day number at once, so that the row shows
    // what it will store; one that cannot be read is refused on posting.
    qryContents_->onFieldChange = [this](db::DataSet &row, db::Field &field) {
        if (field.name() == QLatin1String("CHECKITEMDISPLAY"))
            postChecklistDate(row);
    };
    // Only the picture pane follows the current row. In a check list or register a picture is
    // opened from a cell and stays until its button closes it, so moving between rows must not
    // replace it.
    connect(qryContents_, &db::DataSet::currentRowChanged, this, [this] {
        if (m_subject && m_subject->view == SheetContentView::Picture)
            showPicture(blobOf(qryContents_->fieldByName(m_subject->pictureField).value()), QString());
    });
    // Connected after all the pages have been added, and the current page is noted right after, so
    // that the first real change of page is the first one pageTurned acts on.
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] { pageTurned(); });
    m_pageBefore = pcMaster->currentWidget();
}

TfrmServiceSheets::~TfrmServiceSheets()
{
    // The registry was given the bare pointer of an item that this form keeps, so the item has to
    // be taken out before the form's members are destroyed.
    ui::unregisterButtonEditorItem(m_pictureButton.get());
}

// ----------------------------------------------------------------- layout

void TfrmServiceSheets::buildDetail()
{
    // Uses the box layout the entry page already has, and creates one only if there is none.
    auto *page = qobject_cast<QBoxLayout *>(tsEntry->layout());
    if (!page)
        page = new QVBoxLayout(tsEntry);
    cxGridSummary = new ui::TGrid(QStringLiteral("cxGridSummary"), tsEntry);
    DBSummaryView = cxGridSummary->addTableView(QStringLiteral("DBSummaryView"));
    DBSummaryView->addColumn(QStringLiteral("SUBJECTCAPTION"), QStringLiteral("Name"), 200);
    DBSummaryView->addColumn(QStringLiteral("SUBJECTSUBCAPTION"), QStringLiteral("Description"), 260);
    DBSummaryView->addColumn(kSubjectType, QStringLiteral("Type"), 120);
    // The summary grid and the record actions work on the same dataset, so the row selected here
    // is the subject that openContents reads.
    DBSummaryView->setDataSet(qryMasterEntry_);
    page->addWidget(cxGridSummary, 1);
    // A subject is opened as the list's rows are.
    connect(DBSummaryView, &QAbstractItemView::doubleClicked, this,
            [this] { pcMaster->setCurrentWidget(tsContents); });
}

// Builds the contents page once, with all three panes. Nothing in it depends on a subject;
// layoutContents later chooses the pane, binds the fields and fills in the columns.
void TfrmServiceSheets::buildContents()
{
    tsContents = new QWidget(pcMaster);
    tsContents->setObjectName(QStringLiteral("tsContents"));
    pcMaster->addTab(tsContents, QStringLiteral("Contents"));
    auto *layout = new QVBoxLayout(tsContents);
    pcContentViews = new QStackedWidget(tsContents);
    pcContentViews->setObjectName(QStringLiteral("pcContentViews"));
    layout->addWidget(pcContentViews, 1);

    // A signature or sketch: its header fields over the picture. Other
    // pictures (of check lists and registers) use the pane without them.
    auto *picturePage = new QWidget(pcContentViews);
    picturePage->setObjectName(QStringLiteral("tsPictureView"));
    auto *pictureLayout = new QVBoxLayout(picturePage);
    pnlContentHeader = new QWidget(picturePage);
    pnlContentHeader->setObjectName(QStringLiteral("pnlContentHeader"));
    auto *header = new QFormLayout(pnlContentHeader);
    edtContentType = headerEdit(pnlContentHeader, "edtContentType");
    edtContentDate = headerEdit(pnlContentHeader, "edtContentDate");
    edtContentName = headerEdit(pnlContentHeader, "edtContentName");
    header->addRow(QStringLiteral("Type"), edtContentType);
    header->addRow(QStringLiteral("Date"), edtContentDate);
    header->addRow(QStringLiteral("Name"), edtContentName);
    pictureLayout->addWidget(pnlContentHeader);
    sbPicture = new QScrollArea(picturePage);
    sbPicture->setObjectName(QStringLiteral("sbPicture"));
    imgPicture = new QLabel(sbPicture);
    imgPicture->setObjectName(QStringLiteral("imgPicture"));
    imgPicture->setAlignment(Qt::AlignCenter);
    sbPicture->setWidget(imgPicture);
    sbPicture->setWidgetResizable(true);
    pictureLayout->addWidget(sbPicture, 1);
    btnClosePicture = new QPushButton(QStringLiteral("Close Signature View"), picturePage);
    btnClosePicture->setObjectName(QStringLiteral("btnCloseSignature"));
    pictureLayout->addWidget(btnClosePicture, 0, Qt::AlignLeft);
    connect(btnClosePicture, &QPushButton::clicked, this, [this] { closePicture(); });
    // The order in which the panes are added gives their index, and layoutContents and showPicture
    // select them by number: picture 0, note 1, grid 2. A pane inserted between them would shift
    // those numbers.
    pcContentViews->addWidget(picturePage);

    auto *notePage = new QWidget(pcContentViews);
    notePage->setObjectName(QStringLiteral("tsNoteView"));
    auto *noteLayout = new QVBoxLayout(notePage);
    auto *noteHeader = new QFormLayout;
    edtNoteName = headerEdit(notePage, "edtNoteName");
    noteHeader->addRow(QStringLiteral("Name"), edtNoteName);
    noteLayout->addLayout(noteHeader);
    memNote = new ui::TDBMemo(notePage);
    memNote->setObjectName(QStringLiteral("memNote"));
    noteLayout->addWidget(memNote, 1);
    pcContentViews->addWidget(notePage);

    pnlGrid = new QWidget(pcContentViews);
    pnlGrid->setObjectName(QStringLiteral("tsGridView"));
    auto *gridLayout = new QVBoxLayout(pnlGrid);
    auto *gridButtons = new QHBoxLayout;
    btnPlay = new QPushButton(QStringLiteral("Play"), pnlGrid);
    btnPlay->setObjectName(QStringLiteral("btnPlay"));
    chbxFitToScreen = new QCheckBox(QStringLiteral("Fit to Screen"), pnlGrid);
    chbxFitToScreen->setObjectName(QStringLiteral("chbxFitToScreen"));
    gridButtons->addWidget(btnPlay);
    gridButtons->addWidget(chbxFitToScreen);
    gridButtons->addStretch(1);
    gridLayout->addLayout(gridButtons);
    cxGridContents = new ui::TGrid(QStringLiteral("cxGridContents"), pnlGrid);
    // The table view and the card view share one grid and one dataset. Only one is active at a
    // time, and layoutContents selects it by the subject's kind of view.
    DBContentView = cxGridContents->addTableView(QStringLiteral("DBContentView"));
    DBImagesView = cxGridContents->addCardView(QStringLiteral("DBImagesView"));
    DBContentView->setDataSet(qryContents_);
    DBImagesView->setDataSet(qryContents_);
    gridLayout->addWidget(cxGridContents, 1);
    pcContentViews->addWidget(pnlGrid);
    connect(btnPlay, &QPushButton::clicked, this, [this] { PlayRecording(); });
    connect(chbxFitToScreen, &QCheckBox::toggled, this, [this] { showImagesFitted(); });
    // A picture cell opens its picture on a double click too, so that it
    // can be seen where nothing may be edited.
    connect(DBContentView, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &at) { showPictureOfCell(at); });

    // The picture buttons of the grid's cells.
    auto *item = new ui::ButtonEditorItem;
    item->name = kPictureButtonItem;
    // The text in such a cell is a reference or a stored value, so the cell offers only the button
    // and no typing over it.
    item->readOnly = true;
    item->buttonClick = [this](ui::TButtonEdit &edit, int) { showPictureOfCell(edit.containerIndex()); };
    // The form keeps the item while the registry finds it by name: the row properties of the grid
    // refer to it through kPictureButtonItem, so the two names must stay the same.
    m_pictureButton.reset(item);
    ui::registerButtonEditorItem(item);
}

// The strip goes in at the top of the form's own layout. The report menu is filled when its button
// is pressed, not here.
void TfrmServiceSheets::buildButtons()
{
    pnlButtons = new ui::TActionStrip(this, Qt::Horizontal);
    pnlButtons->addCloseButton();
    pnlButtons->addRecordButtons(MasterActions);
    pnlButtons->addGap();
    btnUpdate = new QPushButton(QStringLiteral("Update"), pnlButtons);
    btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    btnPrint = new QPushButton(QStringLiteral("Print"), pnlButtons);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    pnlButtons->addWidget(btnUpdate);
    pnlButtons->addWidget(btnPrint);
    btnReports = new QToolButton(pnlButtons);
    btnReports->setObjectName(QStringLiteral("btnReports"));
    btnReports->setText(QStringLiteral("Reports"));
    pumnuDataSheetReports = new QMenu(this);
    pumnuDataSheetReports->setObjectName(QStringLiteral("pumnuDataSheetReports"));
    pnlButtons->addWidget(btnReports, true);
    connect(btnUpdate, &QPushButton::clicked, this, [this] { UpdateSheet(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { PrintSheet(); });
    connect(btnReports, &QToolButton::clicked, this, [this] {
        core::RunHandler([this] {
            common::DropDownReports(QStringLiteral("acBTNDatasheetReports"), btnReports, pumnuDataSheetReports);
        });
    });
    if (auto *column = qobject_cast<QVBoxLayout *>(layout()))
        column->insertWidget(0, pnlButtons);
    // Sheets come from the devices: none is added here.
    acAdd->setVisible(false);
    acAdd->setEnabled(false);
}

// ------------------------------------------------------------- the rules

void TfrmServiceSheets::readRules()
{
    // The two rules are independent: a user may be allowed to delete sheets without being allowed
    // to edit them, or the other way round.
    core::RunHandler([this] {
        m_editAllowed = core::GetSQLFieldAsBoolean(QStringLiteral("MOBILITYRULES"), QStringLiteral("ALLOWSERVICEEDIT"));
        m_deleteAllowed =
            core::GetSQLFieldAsBoolean(QStringLiteral("MOBILITYRULES"), QStringLiteral("ALLOWSERVICEDELETION"));
    });
    // The sheets' rows are written or deleted only where the rules allow it.
    qryMasterEntry_->setUpdateTable(m_editAllowed || m_deleteAllowed ? QStringLiteral("SERVICESHEETSUMMARY") : QString());
    qryMaster_->setUpdateTable(m_editAllowed || m_deleteAllowed ? QStringLiteral("SERVICESHEETHEADER") : QString());
    applyEditing();
}

// Works from the rule and the current subject, so it has to run again whenever either changes:
// readRules calls it after reading the rules, and layoutContents after building the columns.
void TfrmServiceSheets::applyEditing()
{
    // With no subject open the contents count as not editable, and a subject marked neverEdited
    // stays read-only whatever the rule says.
    const bool contentsEditable = m_editAllowed && m_subject && !m_subject->neverEdited;
    for (ui::TGridDBTableView *view : {DBView, DBSummaryView, DBContentView}) {
        // The list of sheets falls through both cases and is never editable. The subject grid
        // follows the rule alone, and the contents grid also needs a subject that may be edited.
        const bool editable = view == DBSummaryView ? m_editAllowed : view == DBContentView && contentsEditable;
        view->setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                             | QAbstractItemView::AnyKeyPressed
                                       : QAbstractItemView::NoEditTriggers);
        // Columns are only switched to read-only here, never back. This leaves alone the columns
        // that a subject declares read-only; the content columns are made anew each time a grid
        // subject opens, so a flag set for one subject does not reach the next.
        for (ui::TGridColumn *c : view->columns())
            if (!editable)
                c->readOnly = true;
    }
    DBImagesView->setEditTriggers(contentsEditable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                                   : QAbstractItemView::NoEditTriggers);
    for (ui::TDBEdit *e : {edtContentType, edtContentDate, edtContentName, edtNoteName})
        e->setReadOnly(!contentsEditable);
    memNote->setReadOnly(!contentsEditable);
}

// Save, Cancel and Delete act on the dataset returned here, so it has to match the page in view.
// Any page other than the list and the contents, and a form without pages yet, gives the subject
// rows.
db::SqlDataSet *TfrmServiceSheets::actionDataSet() const
{
    QWidget *page = pcMaster ? pcMaster->currentWidget() : nullptr;
    if (page == tsContents)
        return qryContents_;
    if (page == tsList)
        return qryMaster_;
    return qryMasterEntry_;
}

void TfrmServiceSheets::updateActions()
{
    // The base class sets the actions first and the rules then narrow them. In the other order the
    // base class would have the last word on Add, Save and Delete.
    TScreenForm::updateActions();
    if (!acAdd)
        return;
    acAdd->setVisible(false);
    acAdd->setEnabled(false);
    // Save, Cancel and Delete are offered only where the rules allow one.
    for (ui::TAction *a : {acSave, acCancel, acDelete})
        a->setVisible(m_editAllowed || m_deleteAllowed);
    QWidget *page = pcMaster->currentWidget();
    // If only deletion is allowed the three buttons are visible, but Save and Cancel stay
    // disabled.
    if (!m_editAllowed) {
        acSave->setEnabled(false);
        acCancel->setEnabled(false);
    }
    db::SqlDataSet *ds = actionDataSet();
    // A row being edited does not count, so Delete and Play are offered only once the change has
    // been saved or cancelled.
    const bool rowThere = ds && ds->isActive() && !ds->isEmpty() && !ds->isEditing();
    // On the subject page nothing can be deleted: subjects go only with their whole sheet. A
    // content row can be deleted unless its subject is marked neverEdited.
    const bool deletable = page == tsList || (page == tsContents && m_subject && !m_subject->neverEdited);
    acDelete->setEnabled(m_deleteAllowed && deletable && rowThere);
    if (btnUpdate)
        btnUpdate->setVisible(page == tsList);
    if (btnPlay)
        btnPlay->setEnabled(page == tsContents && rowThere);
}

// Decides whether the page may be turned; false keeps the user where he is. It runs before the
// turn, whereas pageTurned does its work after it.
bool TfrmServiceSheets::pageLeaving(QWidget *Left, QWidget *Shown)
{
    // Every page but the list belongs to a sheet, so an empty list leaves nowhere else to go.
    if (Shown != tsList && !common::DataSetHasRows(*qryMaster_))
        return false;
    if (Shown == tsContents) {
        if (!qryMasterEntry_->isActive() || qryMasterEntry_->isEmpty())
            return false;
        // The contents page opens only for a type that is not refused and that has a definition,
        // so that openContents finds a subject to lay out.
        const QString type = common::EntryText(qryMasterEntry_, kSubjectType);
        if (SheetContentsRefused(type) || !SheetSubjectOf(type))
            return false;
    }
    if (Left == tsContents && qryContents_->isEditing()) {
        // A refused post leaves the row in edit state, and that state is what is tested
        // afterwards. A check list date that cannot be read, for instance, keeps the user on the
        // contents page with his text still there.
        core::RunHandler([this] { common::PostDataSetWithRetry(*qryContents_); });
        if (qryContents_->isEditing())
            return false;
    }
    return TScreenForm::pageLeaving(Left, Shown);
}

// Opens the contents on arrival and closes them on leaving, so the contents are read afresh each
// time the page is entered, for whichever subject is then current.
void TfrmServiceSheets::pageTurned()
{
    QWidget *shown = pcMaster->currentWidget();
    // A signal that leaves the same page in view is ignored; otherwise the contents would be read
    // again and the pane rebuilt under the user.
    if (shown == m_pageBefore)
        return;
    m_pageBefore = shown;
    if (shown == tsContents) {
        openContents();
    } else {
        qryContents_->close();
        // With the subject dropped, row changes, picture clicks and playing find none and do
        // nothing.
        m_subject = nullptr;
    }
    updateActions();
}

// ---------------------------------------------------------------- contents

void TfrmServiceSheets::openContents()
{
    core::RunHandler([this] {
        // The definition found here steers everything that follows: the select, the table written
        // to, the parameters and the pane.
        m_subject = SheetSubjectOf(common::EntryText(qryMasterEntry_, kSubjectType));
        if (!m_subject)
            return;
        m_subjectOption = common::EntryText(qryMasterEntry_, QStringLiteral("SUBJECTOPTION"));
        // The set is closed before its statement is changed, because the rows and columns of the
        // last subject do not fit the new one.
        qryContents_->close();
        qryContents_->setSelectSql(SheetContentSql(*m_subject, m_subjectOption));
        // The table to write to is left blank for a subject that is never edited and when neither
        // rule allows a change; otherwise posts and deletions go to the subject's own table.
        qryContents_->setUpdateTable(m_subject->neverEdited || !(m_editAllowed || m_deleteAllowed) ? QString()
                                                                                                     : m_subject->table);
        qryContents_->setParam(kServiceId, qryMasterEntry_->fieldByName(kServiceId).value());
        // Subjects with a match field cover only some of a sheet's rows, and SUBJECTVALUE says
        // which; for the others the sheet id is enough.
        if (!m_subject->matchField.isEmpty())
            qryContents_->setParam(QStringLiteral("SUBJECTVALUE"),
                                   qryMasterEntry_->fieldByName(m_subject->subjectField).value());
        qryContents_->open();
        layoutContents();
    });
}

void TfrmServiceSheets::layoutContents()
{
    // Expects the contents to be open and m_subject to be set, as openContents ensures; the
    // subject is used without a further test.
    const SheetSubject &s = *m_subject;
    // Forgets the pane that a picture of the last subject was opened from, so that closing a
    // picture cannot lead back to it.
    m_viewBeforePicture = nullptr;
    btnPlay->setVisible(s.view == SheetContentView::Audio);
    chbxFitToScreen->setVisible(s.view == SheetContentView::Card);
    if (s.view == SheetContentView::Picture) {
        // showPicture hides the header and shows the close button for the picture of a row, so
        // both are put right here for a subject that is itself a picture.
        pnlContentHeader->setVisible(true);
        btnClosePicture->setVisible(false);
        ui::TDBEdit *edits[] = {edtContentType, edtContentDate, edtContentName};
        // A subject may name fewer than three header fields; value(i) then gives a blank field
        // name instead of reading past the end of the list.
        for (int i = 0; i < 3; ++i)
            edits[i]->setDataBinding(qryContents_, s.headerFields.value(i));
        pcContentViews->setCurrentIndex(0);
        // The blank caption marks the picture as the subject's own: there is no grid behind it to
        // return to and so no close button.
        showPicture(qryContents_->isEmpty() ? QByteArray() : blobOf(qryContents_->fieldByName(s.pictureField).value()),
                    QString());
    } else if (s.view == SheetContentView::Note) {
        edtNoteName->setDataBinding(qryContents_, s.headerFields.value(0));
        memNote->setDataBinding(qryContents_, s.memoField);
        pcContentViews->setCurrentIndex(1);
    } else {
        ui::TGridView *view = s.view == SheetContentView::Card ? static_cast<ui::TGridView *>(DBImagesView)
                                                               : static_cast<ui::TGridView *>(DBContentView);
        // The columns of the last subject have to go first, since the same view serves every
        // subject of its kind.
        view->clearColumns();
        // The columns share the grid's width, so that a subject with many
        // of them (materials) reads without scrolling sideways.
        const int columnWidth =
            s.columns.isEmpty() ? 120 : qBound(70, (cxGridContents->width() - 24) / int(s.columns.size()), 120);
        // Each column gets an equal share of the grid's width less 24, held between 70 and 120. At
        // a width of 1024, five columns would get 200 and are cut to 120, ten get 100, and twenty
        // would get 50 and are raised to 70.
        for (const SheetContentColumn &c : s.columns) {
            ui::TGridColumn *column = view->addColumn(c.field, c.caption, columnWidth);
            column->readOnly = c.readOnly;
            if (c.field == QLatin1String("IMAGEBLOB"))
                column->properties.kind = ui::EditorKind::Image;
            if (c.field == QLatin1String("RECORDTIMESTAMP"))
                column->displayFormat = userDateTimeFormat();
        }
        cxGridContents->setActiveView(view);
        // These two look up columns by field name and add captions, editors and display rules to
        // them, so they have to follow the loop that creates the columns.
        if (s.type == QLatin1String("REGISTER"))
            layoutRegister();
        if (s.type == QLatin1String("CHECKLIST"))
            layoutCheckList();
        if (s.view == SheetContentView::Card)
            showImagesFitted();
        pcContentViews->setCurrentIndex(2);
    }
    // Comes last because the columns were just created and know only the subject's own read-only
    // marks; the rule of the user still has to be laid over them.
    applyEditing();
}

void TfrmServiceSheets::layoutRegister()
{
    // Each field column is captioned by its caption column in the first
    // row; a field without a caption is not part of this register.
    const bool rows = qryContents_->isActive() && !qryContents_->isEmpty();
    // The pairs run from FIELD1 with CAPTION1 to FIELD20 with CAPTION20. A number for which the
    // view has no column is passed over.
    for (int i = 1; i <= 20; ++i) {
        ui::TGridColumn *c = DBContentView->columnByFieldName(QStringLiteral("FIELD%1").arg(i));
        if (!c)
            continue;
        const QString caption = rows ? qryContents_->valueAt(0, QStringLiteral("CAPTION%1").arg(i)).toString().trimmed()
                                     : QString();
        c->setCaption(caption);
        c->setVisible(!caption.isEmpty());
        // Also keeps the column out of the customization list, so that the user cannot bring back
        // a field this register does not have.
        c->hiddenInCustomization = caption.isEmpty();
        const QString field = c->fieldName();
        // The field name is captured by value because the function is called long after the loop
        // has ended. A cell holding a picture reference shows a fixed text instead of the raw
        // reference.
        c->cellStyle = [this, field](int row, ui::TGridColumn::CellStyle &style) {
            if (ParseSheetPictureReference(qryContents_->valueAt(row, field).toString()))
                style.shownText = kPictureReferenceText;
        };
        // Decided for each row, since one column can hold plain text in one row and a picture
        // reference in the next; only the latter gets the picture button.
        c->rowProperties = [this, field](int row, ui::EditorProperties &p) {
            if (ParseSheetPictureReference(qryContents_->valueAt(row, field).toString())) {
                p.kind = ui::EditorKind::ButtonLookup;
                p.repositoryName = kPictureButtonItem;
            }
        };
    }
    // Widths are fitted after the captions and the shown texts are set, as both count towards
    // them.
    DBContentView->bestFitColumns();
}

// All answers of a check list share the column CHECKITEMDISPLAY, whatever their kind.
// CHECKITEMTYPE of the row decides how the answer is shown and which editor opens.
void TfrmServiceSheets::layoutCheckList()
{
    ui::TGridColumn *value = DBContentView->columnByFieldName(QStringLiteral("CHECKITEMDISPLAY"));
    if (!value)
        return;
    // A date is kept as its day number: it shows as the date and time it
    // stands for, and its editor opens there. A text that is no number
    // shows as the device wrote it.
    value->displayFormat = userDateTimeFormat();
    // An invalid QVariant means that there is no other value to show, so the cell falls back on
    // its stored text. This is the case for every row that is not a date and for a date that
    // cannot be read as a day number.
    value->shownValue = [this](int row) {
        if (CheckItemEditorOf(qryContents_->valueAt(row, QStringLiteral("CHECKITEMTYPE")).toString())
            != CheckItemEditor::Date)
            return QVariant();
        const std::optional<QDateTime> at =
            CheckListDateOf(qryContents_->valueAt(row, QStringLiteral("CHECKITEMDISPLAY")).toString());
        return at ? QVariant(*at) : QVariant();
    };
    value->rowProperties = [this](int row, ui::EditorProperties &p) {
        switch (CheckItemEditorOf(qryContents_->valueAt(row, QStringLiteral("CHECKITEMTYPE")).toString())) {
        case CheckItemEditor::YesNo:
            p.kind = ui::EditorKind::Combo;
            // The list is closed, so an answer of this kind can only be set to one of these two
            // texts.
            p.items = {QStringLiteral("YES"), QStringLiteral("NO")};
            p.dropDownListOnly = true;
            break;
        case CheckItemEditor::Memo:
            p.kind = ui::EditorKind::Memo;
            break;
        case CheckItemEditor::List:
            p.kind = ui::EditorKind::Combo;
            // The choices come from the row itself, one on each line of CHECKITEMOPTIONS, so two
            // list items in the same check list can offer different ones.
            p.items = core::FieldValueLines(qryContents_->valueAt(row, QStringLiteral("CHECKITEMOPTIONS")).toString());
            p.dropDownListOnly = true;
            break;
        case CheckItemEditor::Number:
            p.kind = ui::EditorKind::Calc;
            break;
        case CheckItemEditor::Date:
            p.kind = ui::EditorKind::DateTime;
            break;
        case CheckItemEditor::Time:
            p.kind = ui::EditorKind::Time;
            break;
        case CheckItemEditor::Signature:
        case CheckItemEditor::PhotoNote:
            p.kind = ui::EditorKind::ButtonLookup;
            // The stored answer is not edited here; the button opens the picture, which
            // showCheckListPictureOf takes from a column of its own.
            p.repositoryName = kPictureButtonItem;
            break;
        case CheckItemEditor::Text:
            break;
        }
    };
}

// Turns a typed date into the form it is stored in. True means that the row may be posted, also
// when there was nothing to convert; false means only that a typed date could not be read.
bool TfrmServiceSheets::postChecklistDate(db::DataSet &Row)
{
    if (!m_subject || m_subject->type != QLatin1String("CHECKLIST"))
        return true;
    if (CheckItemEditorOf(Row.fieldByName(QStringLiteral("CHECKITEMTYPE")).asString()) != CheckItemEditor::Date)
        return true;
    db::Field &display = Row.fieldByName(QStringLiteral("CHECKITEMDISPLAY"));
    // Only what was typed now is read: a value the device wrote is left as
    // it came, so that a row can still be saved for its other fields.
    if (!display.isChanged() || display.asString().trimmed().isEmpty())
        return true;
    // The text is read in the same formats the workstation shows dates in, so that what the user
    // sees and types back is understood.
    const core::FormatSettings &f = core::run().RunFormatSettings;
    const std::optional<QString> stored =
        CheckListDateValue(display.asString(), f.locale, f.shortDateFormat, f.longTimeFormat);
    if (!stored)
        return false;
    // Writing only a differing value matters because this also runs from the field's own change
    // event: a text already in stored form is not assigned again.
    if (*stored != display.asString())
        display.setValue(*stored);
    return true;
}

// Serves both the button in a cell and the double click on it. A register can hold a reference in
// any column, while in a check list only the answer column leads to a picture.
void TfrmServiceSheets::showPictureOfCell(const QModelIndex &At)
{
    ui::TGridColumn *c = DBContentView->column(At.column());
    if (!c || !m_subject)
        return;
    if (m_subject->type == QLatin1String("REGISTER"))
        showReferencedPicture(qryContents_->valueAt(At.row(), c->fieldName()).toString());
    else if (m_subject->type == QLatin1String("CHECKLIST") && c->fieldName() == QLatin1String("CHECKITEMDISPLAY"))
        showCheckListPictureOf(At.row());
}

void TfrmServiceSheets::showCheckListPictureOf(int Row)
{
    // Signatures and photo notes are kept in different columns of the row. Other kinds of item
    // have no picture, so a double click on them does nothing here.
    switch (CheckItemEditorOf(qryContents_->valueAt(Row, QStringLiteral("CHECKITEMTYPE")).toString())) {
    case CheckItemEditor::Signature:
        showPicture(blobOf(qryContents_->valueAt(Row, QStringLiteral("CHECKITEMSIGNATURE"))),
                    QStringLiteral("Close Signature View"));
        break;
    case CheckItemEditor::PhotoNote:
        showPicture(blobOf(qryContents_->valueAt(Row, QStringLiteral("CHECKITEMPHOTONOTE"))),
                    QStringLiteral("Close Photonote View"));
        break;
    default:
        break;
    }
}

void TfrmServiceSheets::showReferencedPicture(const QString &Reference)
{
    // Ordinary register text does not parse as a reference, so a double click on it ends here.
    const std::optional<SheetPictureReference> ref = ParseSheetPictureReference(Reference);
    if (!ref)
        return;
    core::RunHandler([&] {
        // The column named by the device's text must be one of the check
        // list's before it goes into a statement.
        const QString table = QStringLiteral("SERVICESHEETCHECKLISTS");
        if (!core::FieldExists(table, ref->field))
            return;
        // The record is looked up together with the current sheet's id, so a reference reaches
        // only check list rows of the same sheet, even if its record number belongs to another.
        const QVariant picture = core::GetFieldVariantByTwoKeys(
            table, ref->field, kServiceId, QStringLiteral("RECORDID"),
            qryMasterEntry_->fieldByName(kServiceId).value(), ref->recordId);
        showPicture(blobOf(picture), QStringLiteral("Close Image View"));
    });
}

// Has two uses. With a blank caption it only replaces the image in a picture subject; with a
// caption it also turns to the picture pane and offers a button to go back.
void TfrmServiceSheets::showPicture(const QByteArray &Png, const QString &CloseCaption)
{
    QPixmap picture;
    if (!Png.isEmpty())
        picture.loadFromData(Png, "PNG");
    // Set even if there are no bytes or they could not be read: the empty pixmap then clears the
    // picture shown before.
    imgPicture->setPixmap(picture);
    if (CloseCaption.isEmpty())
        return;
    // A picture of a row: shown in the pane until its close button.
    m_viewBeforePicture = pcContentViews->currentWidget();
    pnlContentHeader->setVisible(false);
    btnClosePicture->setText(CloseCaption);
    // The pane to return to was noted before the stack is turned below; noted afterwards it would
    // be the picture pane itself, and the close button would lead nowhere.
    btnClosePicture->setVisible(true);
    pcContentViews->setCurrentIndex(0);
}

void TfrmServiceSheets::closePicture()
{
    // Null when no picture of a row is open, in which case the pane in view stays as it is.
    if (m_viewBeforePicture)
        pcContentViews->setCurrentWidget(m_viewBeforePicture);
    m_viewBeforePicture = nullptr;
    btnClosePicture->setVisible(false);
}

// Runs when the box is toggled and when a card subject opens, because the size of the cards
// depends on the pictures just read.
void TfrmServiceSheets::showImagesFitted()
{
    // Ticked: each picture scaled to what the screen shows of a card;
    // otherwise the cards are as large as the largest picture, drawn at its
    // own size.
    const bool fit = chbxFitToScreen->isChecked();
    // The smallest card when pictures are drawn at their own size; it also serves when there are
    // no rows.
    QSize largest(260, 160);
    if (!fit && qryContents_->isActive())
        for (int r = 0; r < qryContents_->recordCount(); ++r) {
            QPixmap p;
            // Width and height grow separately, with 12 added to the width. A single picture of
            // 400 by 120 gives 412 by 160: the width comes from the picture, the height from the
            // starting size. Bytes that are no picture are skipped.
            if (p.loadFromData(blobOf(qryContents_->valueAt(r, QStringLiteral("IMAGEBLOB")))))
                largest = largest.expandedTo(p.size() + QSize(12, 0));
        }
    const QSize shown = DBImagesView->viewport()->size();
    DBImagesView->fitPictures = fit;
    // When fitting, a visible area of 800 by 600 gives cards 776 wide with pictures 500 high; the
    // lower limits of 260 and 120 keep them usable in a small window.
    DBImagesView->cardWidth = fit ? qMax(260, shown.width() - 24) : largest.width();
    DBImagesView->pictureHeight = fit ? qMax(120, shown.height() - 100) : largest.height();
    // The sizes above are plain members and do not redraw anything by themselves, so the view has
    // to be laid out and painted again.
    DBImagesView->doItemsLayout();
    DBImagesView->viewport()->update();
}

// ------------------------------------------------------------------ buttons

QString TfrmServiceSheets::listServiceId() const
{
    // A blank result stands for "no sheet" and is what the callers test for.
    if (!qryMaster_->isActive() || qryMaster_->isEmpty())
        return QString();
    return qryMaster_->fieldByName(kServiceId).asString();
}

void TfrmServiceSheets::UpdateSheet()
{
    core::RunHandler([this] {
        // Update works on the sheet selected in the list, so it does nothing on the other pages,
        // where its button is hidden as well.
        if (pcMaster->currentWidget() != tsList)
            return;
        const QString id = listServiceId();
        if (id.isEmpty())
            return;
        if (!CreateServiceJobOrInvoice(id))
            return;
        // Read again only after a result of true, so that the list shows the sheet's new state;
        // otherwise the list and its position are left alone.
        searchList();
    });
}

void TfrmServiceSheets::PrintSheet()
{
    core::RunHandler([this] {
        // On the list the selected sheet is printed, on the other pages the sheet whose subjects
        // are shown. A sheet without subjects has no row to take the id from, so the list's row is
        // used then.
        QString id;
        if (pcMaster->currentWidget() == tsList)
            id = listServiceId();
        else if (qryMasterEntry_->isActive() && !qryMasterEntry_->isEmpty())
            id = qryMasterEntry_->fieldByName(kServiceId).asString();
        if (id.isEmpty())
            id = listServiceId();
        if (id.isEmpty())
            return;
        core::OutputRunArgs args = core::OutputByName(QStringLiteral("Service Sheet"), 0);
        args.LayoutID = QStringLiteral("Default");
        // The quotation marks are part of the value: sheet 42 is passed as "SCREENPARAM;42" with
        // the quotes around it.
        args.ConditionValues = QStringLiteral("\"SCREENPARAM;") + id + QLatin1Char('"');
        core::outputHost().RunOutputByName(args);
    });
}

void TfrmServiceSheets::PlayRecording()
{
    core::RunHandler([this] {
        // Tests the subject as well as the rows, because only audio subjects are sure to have the
        // column AUDIOBLOB that is read next.
        if (!m_subject || m_subject->view != SheetContentView::Audio || !qryContents_->isActive()
            || qryContents_->isEmpty())
            return;
        const QVariant audio = qryContents_->fieldByName(QStringLiteral("AUDIOBLOB")).value();
        if (db::isNullValue(audio))
            return;
        // A folder of this screen's own, readable by this user only, and a
        // new file in it each time: nobody can put another file in its
        // place before the player opens it.
        if (!m_recordings || !m_recordings->isValid()) {
            // Made at the first recording and kept for the following ones. If the folder could not
            // be made the next attempt tries again, since an invalid one is not reused.
            m_recordings = std::make_unique<QTemporaryDir>(QDir(core::GetTempDirectory()).filePath(
                QStringLiteral("tarvane-sheets-XXXXXX")));
            if (!m_recordings->isValid())
                throw std::runtime_error("The recording could not be written: " +
                                         m_recordings->errorString().toStdString());
            QFile::setPermissions(m_recordings->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        QTemporaryFile file(QDir(m_recordings->path()).filePath(QStringLiteral("recording-XXXXXX.caf")));
        // The player opens the file after this function has returned. With automatic removal it
        // would be deleted as soon as the local object goes out of scope.
        file.setAutoRemove(false);
        if (!file.open())
            throw std::runtime_error("The recording could not be written: " + file.errorString().toStdString());
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        const QByteArray bytes = audio.toByteArray();
        // A short count or -1 both mean failure, for instance on a full disk. The reason is copied
        // before the half-written file is removed, because the removal can change the error text.
        if (file.write(bytes) != bytes.size()) {
            const QString why = file.errorString();
            file.remove();
            throw std::runtime_error("The recording could not be written: " + why.toStdString());
        }
        // Closing writes out what is still buffered, so it has to come before the player is
        // started.
        file.close();
        m_lastRecording = file.fileName();
        core::OpenFileWithShell(m_lastRecording, QStringLiteral("OPEN"));
    });
}

// ------------------------------------------------------------ locate step

void TfrmServiceSheets::setOpenRequest(const QString &OrderKind, const QString &OrderNumber, const QString &ServiceID)
{
    // Only remembers the request; showEvent carries it out once the screen is up and its rules are
    // read. A second request before that replaces the first.
    m_requestKind = OrderKind;
    m_requestNumber = OrderNumber;
    m_requestId = ServiceID;
    m_requestPending = true;
}

// Selects the sheet in the list and turns to its subjects. Returns false, with the page unchanged,
// when the list has no such sheet.
bool TfrmServiceSheets::positionOnServiceId(const QString &ServiceID)
{
    // An updated sheet is hidden while the box is not ticked and could not be found. The box stays
    // ticked afterwards.
    if (chbxListStatus && !chbxListStatus->isChecked())
        chbxListStatus->setChecked(true);
    // SERVICEID is compared as a number, so blanks around the text do not matter; text that is no
    // number becomes 0.
    if (!qryMaster_->locate(kServiceId, ServiceID.trimmed().toLongLong()))
        return false;
    pcMaster->setCurrentWidget(tsEntry);
    return true;
}

// The sheet id has precedence and the order is then not looked at. With neither id nor order
// number the screen stays as it is.
void TfrmServiceSheets::locate(const QString &OrderKind, const QString &OrderNumber, const QString &ServiceID)
{
    core::RunHandler([&] {
        if (!ServiceID.trimmed().isEmpty()) {
            positionOnServiceId(ServiceID);
            return;
        }
        if (OrderNumber.trimmed().isEmpty())
            return;
        // The same condition and values serve both the query that counts the matches and the pick
        // list, so the list offers exactly the sheets that were counted. The values are passed as
        // parameters and not written into the statement.
        const core::SqlParams params{{QStringLiteral("KIND"), OrderKind}, {QStringLiteral("NUMBER"), OrderNumber}};
        const QString where = QStringLiteral("INVOICEORJOB = :KIND and INVOICEORJOBREFERENCE = :NUMBER");
        // None, one (and which), or more: two rows tell.
        QStringList found;
        {
            db::Query q(&core::companyDatabase(),
                        QStringLiteral("select first 2 SERVICEID from SERVICESHEETHEADER where ") + where +
                            QStringLiteral(" order by SYSUNIQUEID"),
                        core::companyReadTransaction());
            q.setParam(QStringLiteral("KIND"), OrderKind);
            q.setParam(QStringLiteral("NUMBER"), OrderNumber);
            q.execute();
            while (q.next())
                found << q.value(0).toString();
        }
        const qsizetype count = found.size();
        if (count == 0)
            return;
        // An order without sheets has returned by now, so the page is turned only if there is
        // something to show.
        if (pcMaster->currentWidget() != tsList)
            pcMaster->setCurrentWidget(tsList);
        if (count == 1) {
            positionOnServiceId(found.first());
            return;
        }
        // The pick list is not limited by the box, so the list has to include updated sheets
        // before one of them is chosen.
        if (chbxListStatus && !chbxListStatus->isChecked())
            chbxListStatus->setChecked(true);
        const common::LookupEntry *e = common::FindLookupEntry(1222);
        if (!e)
            return;
        QString chosen;
        common::LookupRecord(e->TableName, e->FieldList, e->ColumnFlags, e->ColumnCaptions, e->ReturnFields,
                             e->KeyFieldNames, e->Title, QString(), where, e->OrderClause, QString(), QString(),
                             QString(), 1222, chosen, params);
        // The lookup can return its value with a closing separator: "42;" becomes "42". A blank
        // result means that nothing was chosen, and the list stays in view.
        chosen = chosen.trimmed();
        if (chosen.endsWith(QLatin1Char(';')))
            chosen.chop(1);
        if (!chosen.isEmpty())
            positionOnServiceId(chosen);
    });
}

void TfrmServiceSheets::showEvent(QShowEvent *event)
{
    TScreenForm::showEvent(event);
    // Showing can happen more than once, for example after the window was hidden, so the size and
    // the rules are read only the first time.
    if (!m_shownOnce) {
        m_shownOnce = true;
        core::RunHandler([this] { common::RestoreFormSizeFromRegistry(this, QStringLiteral("DataSheets")); });
        readRules();
        updateActions();
    }
    if (m_requestPending) {
        // Cleared before the request runs, because locate can open a pick list; if the form is
        // shown again meanwhile, the request is not started twice.
        m_requestPending = false;
        locate(m_requestKind, m_requestNumber, m_requestId);
    }
}

void TfrmServiceSheets::closeEvent(QCloseEvent *event)
{
    TScreenForm::closeEvent(event);
    // The base class may refuse to close, and then the screen stays in use: the size is not saved
    // and the recordings must remain.
    if (!event->isAccepted())
        return;
    core::RunHandler([this] { common::SaveFormSizeToRegistry(this, QStringLiteral("DataSheets")); });
    // The recordings written for playing go with the screen.
    m_recordings.reset();
}

// The two functions differ in time: locate acts at once and suits a screen already open, while
// setOpenRequest leaves the work to showEvent of one still to be shown.
void ShowDataSheets(const QString &OrderKind, const QString &OrderNumber, const QString &ServiceID)
{
    common::OpenScreen<TfrmServiceSheets>(
        frmServiceSheets, [&](TfrmServiceSheets &f) { f.locate(OrderKind, OrderNumber, ServiceID); },
        [&](TfrmServiceSheets &f) { f.setOpenRequest(OrderKind, OrderNumber, ServiceID); });
}

void RegisterDataSheetScreens()
{
    // (order kind, order number, sheet id): any may be blank.
    core::RegisterOpenRoutine(QStringLiteral("ShowDataSheets"), [](const QVariantList &args) {
        // value(i) gives an empty variant for an argument that was not passed, so callers may
        // leave out the later ones.
        ShowDataSheets(args.value(0).toString(), args.value(1).toString(), args.value(2).toString());
        return QVariant();
    });
}

} // namespace crm
