/*
 * Shows the rows of a table or a statement in a grid that takes no edits, and can export the same
 * grid without showing it. The modal routines share one course: build the form, give qrySearch_
 * its statement and parameters, open it, create columns from its fields, size the form and run
 * exec(). Columns come from the fields, so the dataset must be open first. QueryMode marks forms
 * filled from a complete statement and changes what a double click and a search do. The price page
 * has its own dataset and grid, used by the table inquiry alone.
 */
#include "common/frmsimpleinquiry.h"

#include "common/frmqrylookup.h"
#include "core/messagedialog.h"
#include "common/screenprep.h"
#include "core/maindm.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "core/startup.h"
#include "common/itemhost.h"
#include "common/existencetests.h"
#include "common/gridexports.h"
#include "core/fieldlookups.h"
#include "core/outputhost.h"
#include "core/runstate.h"
#include "core/schemaqueries.h"
#include "core/screenregistry.h"
#include "platform/db/decimal.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

namespace common {

namespace {

// The default width lies under the minimum, so Qt raises it: resize(432, 286) with a minimum of
// 440 by 220 gives a dialog 440 wide and 286 high.
constexpr int kInquiryDefaultWidth = 432;
constexpr int kInquiryDefaultHeight = 286;
constexpr int kInquiryMinWidth = 440;
constexpr int kInquiryMinHeight = 220;

// The columns as every list of the dialog has them: best widths, at least
// 15 wide.
void buildColumns(TfrmSimpleInquiry &form, const QString &flags, const QString &captions)
{
    // The two trailing flags are HideUniqueId and TimeInTimeFields: SYSUNIQUEID stays hidden
    // whatever the flags text says, and dates of fields named with "TIME" show the time. No edit
    // column is passed. As CreateFlaggedColumns does nothing on a view that already has columns, a
    // second call would change no flags or captions.
    CreateFlaggedColumns(form.DBView, {flags, captions, QString(), true, true});
    for (ui::TGridColumn *c : form.DBView->columns())
        c->setMinWidth(15);
    form.DBView->bestFitColumns();
}

} // namespace

// Builds both pages and the button bar, but opens no dataset and creates no columns for DBView;
// the routines below do that once they know the statement. Pieces that only some callers need
// (notes, price page, Clear Log, price override) are created hidden, so a caller has to show what
// it wants.
TfrmSimpleInquiry::TfrmSimpleInquiry(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSimpleInquiry"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    if (core::IsAutomationServerStart())
        setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setMinimumSize(kInquiryMinWidth, kInquiryMinHeight);
    resize(kInquiryDefaultWidth, kInquiryDefaultHeight);

    // The data module may be absent; both datasets are then made with a null connection and a null
    // transaction instead of dereferencing it.
    core::TdmModule *dm = core::dmModule();
    qrySearch_ = new db::SqlDataSet(dm ? dm->IBDatabase : nullptr, this);
    qrySearch_->setObjectName(QStringLiteral("qrySearch_"));
    qrySearch_->setTransaction(dm ? dm->ReadTransaction : nullptr);
    qrySearch_->description = QStringLiteral("GoFirst");

    auto *layout = new QVBoxLayout(this);
    pcSimpleInquiry = new QTabWidget(this);
    pcSimpleInquiry->setObjectName(QStringLiteral("pcSimpleInquiry"));
    // With the tab bar hidden the dialog looks like a plain list. ShowTableInquiry shows the bar
    // again when it offers the price page.
    pcSimpleInquiry->tabBar()->hide();
    tsLineInfo = new QWidget(pcSimpleInquiry);
    tsLineInfo->setObjectName(QStringLiteral("tsLineInfo"));
    auto *pageLayout = new QVBoxLayout(tsLineInfo);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    ListGrid = new ui::TGrid(QStringLiteral("ListGrid"), tsLineInfo);
    DBView = ListGrid->addTableView(QStringLiteral("DBView"));
    DBView->setDataSet(qrySearch_);
    DBView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBView->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBView->columnSorting = false;
    DBView->columnFiltering = false;
    pageLayout->addWidget(ListGrid, 1);
    gbNotes = new QGroupBox(tsLineInfo);
    gbNotes->setObjectName(QStringLiteral("gbNotes"));
    auto *notesLayout = new QVBoxLayout(gbNotes);
    memNotes = new QPlainTextEdit(gbNotes);
    memNotes->setObjectName(QStringLiteral("memNotes"));
    memNotes->setReadOnly(true);
    notesLayout->addWidget(memNotes);
    gbNotes->hide();
    pageLayout->addWidget(gbNotes);
    pcSimpleInquiry->addTab(tsLineInfo, QStringLiteral("Line Info"));
    layout->addWidget(pcSimpleInquiry, 1);

    tsPricelevels = new QWidget(pcSimpleInquiry);
    tsPricelevels->setObjectName(QStringLiteral("tsPricelevels"));
    auto *pricesLayout = new QVBoxLayout(tsPricelevels);
    pricesLayout->setContentsMargins(0, 0, 0, 0);
    qryPrices_ = new db::SqlDataSet(dm ? dm->IBDatabase : nullptr, this);
    qryPrices_->setObjectName(QStringLiteral("qryPrices_"));
    qryPrices_->setTransaction(dm ? dm->ReadTransaction : nullptr);
    qryPrices_->description = QStringLiteral("GoFirst");
    // The statement for sales lines is the default; ShowTableInquiry sets the one that fits the
    // line before opening. Both name the parameter SYSID.
    qryPrices_->setSelectSql(QStringLiteral("select * from GET_SALESLINEPRICES(:SYSID)"));
    PricesGrid = new ui::TGrid(QStringLiteral("PricesGrid"), tsPricelevels);
    DBViewPrices = PricesGrid->addTableView(QStringLiteral("DBViewPrices"));
    DBViewPrices->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBViewPrices->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBViewPrices->columnSorting = false;
    DBViewPrices->columnFiltering = false;
    DBViewPrices->addColumn(QStringLiteral("PRICELEVEL"), QStringLiteral("Price Level"), 120);
    // The field names are keys, not display text: ShowTableInquiry finds three of these columns
    // again by exactly this spelling, so a name changed here has to change there too.
    for (const auto &[field, caption] : {std::pair{"CALCULATEDPRICE", "Unit Price"}, std::pair{"UNITCOST", "Unit Cost"},
                                         std::pair{"CALCUALTEDMARGIN", "Margin"},
                                         std::pair{"CALCUALTEDPROFIT", "Gross Profit"}}) {
        ui::TGridColumn *c = DBViewPrices->addColumn(QLatin1String(field), QLatin1String(caption), 90);
        // The margin column alone keeps the default editor; price, cost and profit are shown as
        // currency.
        if (qstrcmp(field, "CALCUALTEDMARGIN") != 0)
            c->properties.kind = ui::EditorKind::Currency;
    }
    DBViewPrices->setDataSet(qryPrices_);
    pricesLayout->addWidget(PricesGrid);
    pcSimpleInquiry->addTab(tsPricelevels, QStringLiteral("Price Levels && Margins"));
    // Index 1 is the price page because it was added second. ShowTableInquiry uses the same number
    // to show it, so a page inserted before it would shift both.
    pcSimpleInquiry->setTabVisible(1, false);

    auto *bar = new QHBoxLayout;
    btnClose = new QPushButton(QStringLiteral("&OK"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    btnClearLog = new QPushButton(QStringLiteral("Clear Log"), this);
    btnClearLog->setObjectName(QStringLiteral("btnClearLog"));
    btnClearLog->hide();
    btnOverridePrice = new QPushButton(QStringLiteral("Override Order Price with Selected Price Level"), this);
    btnOverridePrice->setObjectName(QStringLiteral("btnOverridePrice"));
    btnOverridePrice->hide();
    lblSearch = new QLabel(QStringLiteral("Search"), this);
    lblSearch->setObjectName(QStringLiteral("lblSearch"));
    GridSearch = new ui::TButtonEdit(this, 2);
    GridSearch->setObjectName(QStringLiteral("GridSearch"));
    bar->addWidget(btnClose);
    bar->addWidget(btnClearLog);
    bar->addStretch(1);
    bar->addWidget(lblSearch);
    bar->addWidget(GridSearch);
    bar->addWidget(btnOverridePrice);
    layout->addLayout(bar);

    // Connected only now because adding the first page already changes the current tab, and the
    // handler uses lblSearch, GridSearch and btnOverridePrice, which are created just above.
    connect(pcSimpleInquiry, &QTabWidget::currentChanged, this, [this] { pcSimpleInquiryChange(); });
    connect(btnOverridePrice, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnOverridePriceClick(); }); });
    connect(btnClearLog, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnClearLogClick(); }); });
    for (ui::TGridDBTableView *view : {DBView, DBViewPrices})
        view->installEventFilter(this);

    // OK ends the dialog as Accepted, which SelectFromSqlInquiry needs before it hands back a
    // value; Escape in a grid ends it as rejected.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // In query mode a double click on a row counts as choosing it and goes through the OK button.
    // In a table inquiry it does nothing here.
    connect(DBView, &QAbstractItemView::doubleClicked, this, [this] {
        if (QueryMode)
            btnClose->click();
    });
    // Button 0 empties the box and then searches like the other one; as an empty text lists every
    // row again, this undoes the search.
    connect(GridSearch, &ui::TButtonEdit::buttonClicked, this, [this](int index) {
        if (index == 0)
            GridSearch->clear();
        RunSearch();
    });
    GridSearch->installEventFilter(this);
}

// The search box works on the first page's list, so it gives way on the price page, where the
// override button may take its place.
void TfrmSimpleInquiry::pcSimpleInquiryChange()
{
    const bool prices = pcSimpleInquiry->currentWidget() == tsPricelevels;
    lblSearch->setVisible(!prices);
    GridSearch->setVisible(!prices);
    // The field states a prohibition, so its value is negated. It is read only when the price page
    // is entered, and the button stays hidden on the first page whatever the user's rights.
    bool mayChange = false;
    if (prices)
        mayChange = !core::GetBooleanFieldByKey(QStringLiteral("USERMASTER"), QStringLiteral("CANNOTCHANGEORDERPRICES"),
                                                core::run().CurrentUserName, QStringLiteral("USERNAME"));
    btnOverridePrice->setVisible(prices && mayChange);
}

// Hands the price of the current row of qryPrices_ to the open order screen and closes this
// dialog. With no price rows it does nothing, and when no visible window has the expected name the
// dialog stays open.
void TfrmSimpleInquiry::btnOverridePriceClick()
{
    if (!qryPrices_->isActive() || qryPrices_->isEmpty())
        return;
    // The field may deliver a db::Decimal or another type; the first is taken as it is, anything
    // else is parsed from its text.
    const QVariant v = qryPrices_->fieldByName(QStringLiteral("CALCULATEDPRICE")).value();
    const db::Decimal price = v.userType() == qMetaTypeId<db::Decimal>() ? v.value<db::Decimal>()
                                                                         : db::Decimal::parse(v.toString());
    // The order screen is found by name and called through its invokable
    // method: this dialog knows neither screen's class.
    const QString screen = SalesLine ? QStringLiteral("frmSalesOrders") : QStringLiteral("frmJobOrders");
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == screen && w->isVisible()) {
            // Qt looks the method up by its name and argument type at run time, so renaming
            // OverrideLinePrice or changing its parameter on a screen still compiles but no longer
            // matches this call.
            QMetaObject::invokeMethod(w, "OverrideLinePrice", Q_ARG(db::Decimal, price));
            close();
            return;
        }
}

void TfrmSimpleInquiry::btnClearLogClick()
{
    if (core::ShowMessageDialog(QStringLiteral("Are you sure you wish to clear the log"), core::MsgKind::Confirmation,
                                ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        return;
    // The dialog closes only when the host reports that the log was emptied; otherwise it stays
    // open with its rows.
    if (core::outputHost().ClearOutputQueueLog())
        close();
}

// Serves both grids and the search box. Returning true ends a key's handling here; what is not
// consumed goes on to QDialog.
bool TfrmSimpleInquiry::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == DBView || watched == DBViewPrices) && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Taken before the grid sees the key, so Escape closes the dialog at once.
        reject();
        return true;
    }
    if (watched == GridSearch) {
        if (event->type() == QEvent::FocusIn) {
            // While the box has the focus, OK is not the default button, so that Enter searches
            // and does not close the dialog. Leaving the box makes OK the default again.
            btnClose->setDefault(false);
            btnClose->setAutoDefault(false);
        } else if (event->type() == QEvent::FocusOut) {
            btnClose->setDefault(true);
        } else if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                RunSearch();
                return true;
            }
            // Ctrl+C in the search box clears it and lists everything; it does not copy. The
            // modifiers must be exactly Ctrl, so Ctrl+Shift+C passes through.
            if (key->key() == Qt::Key_C && key->modifiers() == Qt::ControlModifier) {
                GridSearch->clear();
                RunSearch();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The work after the base call is done on the first showing only. It needs the columns, which the
// callers build before exec().
void TfrmSimpleInquiry::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    for (ui::TGridColumn *c : DBView->columns()) {
        bool inUse = false;
        // A tracking column stays only when the host answers and reports the field in use. The
        // order of the test matters: inUse is read only after TrackingFieldInUse has returned
        // true, so a lookup that fails hides the column too.
        if (IsTrackingFieldName(c->fieldName()) && (!itemHost().TrackingFieldInUse(c->fieldName(), inUse) || !inUse))
            c->setVisible(false);
    }
    DBView->setFocus();
}

// SetSearchStatement leaves the dataset closed, hence the open() after it. The focus moves to the
// grid only in a table inquiry that has been shown and found rows; in query mode, or with no
// match, it stays where it is so the user can go on typing.
void TfrmSimpleInquiry::RunSearch()
{
    core::RunHandler([this] {
        SetSearchStatement(*qrySearch_, ListGrid, DBView, GridSearch->text());
        qrySearch_->open();
        if (!QueryMode && m_shown && !qrySearch_->isEmpty())
            DBView->setFocus();
    });
}

// Checks a table and its comma list of fields, and hands back the names as the checks return them.
// On failure it tells the user and returns false; checkedTable may then already be set while
// checkedFields is untouched, so callers should use neither.
bool CheckTableAndFields(const QString &table, const QString &fieldList, QString &checkedTable,
                         QString &checkedFields)
{
    // Holds the name under test for the message: with a good table and the list "CODE,XX" where XX
    // fails, the user reads "Invalid identifier: XX".
    QString name = table;
    try {
        checkedTable = core::CheckIdentifier(core::IdentifierKind::Relation, table);
        QStringList fields;
        // Empty items are skipped, so a trailing comma adds no field, and spaces around a name are
        // trimmed before its check.
        for (const QString &field : fieldList.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            name = field.trimmed();
            fields << core::CheckColumnName(checkedTable, name);
        }
        checkedFields = fields.join(QLatin1Char(','));
        return true;
    } catch (const std::exception &) {
        core::ShowMessageDialog(QStringLiteral("Invalid identifier: ") + name, core::MsgKind::Error, ui::BtnOK);
        return false;
    }
}

// Condition and Order are SQL text without their keywords, and the values named in them come in
// Params. FieldList is separated by commas but KeyFieldNames by semicolons. The call returns when
// the user closes the dialog, or at once, after a message, when a name fails its check.
void ShowTableInquiry(const QString &TableName, const QString &FieldList, const QString &ColumnFlags,
                      const QString &ColumnCaptions, const QString &KeyFieldNames, const QString &Caption,
                      const QString &Condition, const QString &Order, bool AllowColumnFiltering,
                      const QString &NotesText, const QString &NotesCaption, bool ShowLinePrices, double LineID,
                      const core::SqlParams &Params)
{
    QString table, fields;
    if (!CheckTableAndFields(TableName, FieldList, table, fields))
        return;
    // A line counts as a sales line unless LineID is given and SALESLINES has no such key; it is
    // then treated as a job line. This choice picks both the price statement and the order screen
    // that receives an override.
    bool salesLine = true;
    if (LineID != 0)
        salesLine = CheckRowCountByKey(QStringLiteral("SALESLINES"), QStringLiteral("SYSUNIQUEID"),
                                       QVariant::fromValue(qint64(LineID)), QStringLiteral("Exists"));
    auto form = std::make_unique<TfrmSimpleInquiry>(QApplication::activeWindow());
    form->SalesLine = salesLine;
    if (table == QLatin1String("POSSESSIONS"))
        form->qrySearch_->tag = 1000;
    PrepareScreen(form.get());
    if (!NotesText.trimmed().isEmpty()) {
        form->gbNotes->setTitle(NotesCaption);
        form->memNotes->setPlainText(NotesText);
        form->gbNotes->show();
    }
    form->setWindowTitle(Caption);
    // For table T, fields A,B and order A the text is "Select A,B from T  Order By A". The
    // condition is added separately below under the name "whereclause", so that a later search,
    // which keeps named conditions, still holds to it.
    QString sql = QStringLiteral("Select ") + fields + QStringLiteral(" from ") + table + QLatin1Char(' ');
    if (!Order.trimmed().isEmpty())
        sql += QStringLiteral(" Order By ") + Order;
    form->qrySearch_->setSelectSql(sql);
    if (!Condition.trimmed().isEmpty())
        form->qrySearch_->addCondition(QStringLiteral("whereclause"), Condition, true);
    // Set after the condition is in place, since its text may name parameters as well as the
    // statement.
    for (auto it = Params.cbegin(); it != Params.cend(); ++it)
        form->qrySearch_->setParam(it.key(), it.value());
    form->qrySearch_->open();
    buildColumns(*form, ColumnFlags, ColumnCaptions);
    form->DBView->columnFiltering = AllowColumnFiltering;
    form->qrySearch_->setKeyFields(KeyFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts));
    // Widens the form when the visible columns need more room. With columns of 410 in a grid 420
    // wide, 410 + 20 exceeds 420 and the form becomes 410 + 150 = 560 wide; the height stays.
    int sum = 0;
    for (ui::TGridColumn *c : form->DBView->visibleColumns())
        sum += c->width();
    if (sum + 20 > form->ListGrid->width())
        form->resize(sum + 150, form->height());

    if (ShowLinePrices) {
        form->pcSimpleInquiry->setTabVisible(1, true);
        form->pcSimpleInquiry->tabBar()->show();
        // Cost, margin and profit are shown only to users with DISPLAYSALESCOSTS; the price level
        // and unit price columns are not touched.
        const bool costs = core::GetBooleanFieldByKey(QStringLiteral("USERMASTER"), QStringLiteral("DISPLAYSALESCOSTS"),
                                                      core::run().CurrentUserName, QStringLiteral("USERNAME"));
        for (const char *field : {"UNITCOST", "CALCUALTEDMARGIN", "CALCUALTEDPROFIT"})
            form->DBViewPrices->columnByFieldName(QLatin1String(field))->setVisible(costs);
        form->qryPrices_->setSelectSql(salesLine ? QStringLiteral("select * from GET_SALESLINEPRICES(:SYSID)")
                                                 : QStringLiteral("select * from GET_JOBLINEPRICES(:SYSID)"));
        form->qryPrices_->setParam(QStringLiteral("SYSID"), QVariant::fromValue(qint64(LineID)));
        form->qryPrices_->open();
    }
    form->exec();
}

// Lets the user choose from the rows of a statement and hands back ResultField, both in Result and
// as the return value. Both are empty when the user cancels, the list is empty or ResultField is
// blank. With MultiSelect the values of the selected rows come back one per line.
QString SelectFromSqlInquiry(const QString &SQL, const QString &Caption, const QString &ResultField, int Height,
                             int Width, bool ShowSearch, const QString &ParamValue, bool MultiSelect, bool StayOnTop,
                             QString &Result)
{
    Result.clear();
    auto form = std::make_unique<TfrmSimpleInquiry>(QApplication::activeWindow());
    form->QueryMode = true;
    // This also clears the flag when StayOnTop is false, and so overrides the one the constructor
    // sets for an automation server start.
    form->setWindowFlag(Qt::WindowStaysOnTopHint, StayOnTop);
    PrepareScreen(form.get());
    form->DBView->setSelectionMode(MultiSelect ? QAbstractItemView::ExtendedSelection
                                               : QAbstractItemView::SingleSelection);
    form->lblSearch->setVisible(ShowSearch);
    form->GridSearch->setVisible(ShowSearch);
    form->setWindowTitle(Caption);

    db::SqlDataSet *ds = form->qrySearch_;
    ds->setSelectSql(SQL);
    // Moves the statement's own WHERE part into the condition "whereclause", so that a search adds
    // to it and does not replace it.
    SeparateFixedCondition(*ds);
    if (!ParamValue.trimmed().isEmpty()) {
        // The names are read from the SQL as passed in. Only the first gets the value; a statement
        // without parameters ignores ParamValue.
        const QStringList names = db::parseNamedParams(SQL).names;
        if (!names.isEmpty())
            ds->setParam(names.first(), ParamValue);
    }
    ds->open();
    SetupFormComponents(form.get(), -1, QString());
    // The log of the output queue shows each run's status under its row,
    // and may be emptied by an administrator only.
    if (SQL.contains(QLatin1String("OUTPUTQUEUELOG"))) {
        // This branch depends on the statement containing OUTPUTQUEUELOG in capitals, as the test
        // is case-sensitive.
        form->DBView->setPreviewField(QStringLiteral("STATUS"));
        if (core::run().IsAdministrator)
            form->btnClearLog->show();
    }
    buildColumns(*form, QString(), QString());
    // The size is taken only when both numbers are positive: height 0 with width 800 leaves the
    // form as it is.
    form->resize(Height > 0 && Width > 0 ? QSize(Width, Height) : form->size());
    // The statement must name SYSUNIQUEID itself and the result must have it. "select *" therefore
    // gets no key, filtering or sorting here, even when the column is among its rows.
    if (ds->fieldsClause.contains(QLatin1String("SYSUNIQUEID"), Qt::CaseInsensitive) && ds->findField(QStringLiteral("SYSUNIQUEID"))) {
        ds->setKeyFields({QStringLiteral("SYSUNIQUEID")});
        form->DBView->columnFiltering = true;
        form->DBView->columnSorting = true;
        form->DBView->optionsChanged();
    }

    if (form->exec() != QDialog::Accepted || ResultField.trimmed().isEmpty())
        return Result;
    // Tested again after the dialog because a search closes and reopens the dataset. A wrong
    // ResultField is thus reported only once the user has pressed OK.
    if (!ds->isActive() || !ds->findField(ResultField)) {
        core::ShowMessageDialog(QStringLiteral("The result field (") + ResultField
                              + QStringLiteral(") requested was not included in your sql statement"),
                          core::MsgKind::Warning, ui::BtnOK);
        return Result;
    }
    if (ds->isEmpty())
        return Result;
    if (!MultiSelect) {
        // For a single choice the value comes from the dataset's current row, not from the grid's
        // selection.
        Result = ds->fieldByName(ResultField).asString();
        return Result;
    }
    QList<int> rows;
    for (const QModelIndex &index : form->DBView->selectionModel()->selectedRows())
        rows << index.row();
    // The selection need not come in list order, so the rows are sorted: choosing row 7 and then
    // row 2 gives the value of row 2 first.
    std::sort(rows.begin(), rows.end());
    QStringList values;
    for (int row : rows) {
        const QVariant v = row < ds->recordCount() ? ds->valueAt(row, ResultField) : QVariant();
        // A row past the end of the dataset gives a message and an empty item, so the result keeps
        // one item per selected row.
        if (row >= ds->recordCount()) {
            core::ShowMessageDialog(QStringLiteral("Result field specified [") + ResultField
                                        + QStringLiteral("] was not found"),
                                    core::MsgKind::Error, ui::BtnOK);
            values << QString();
            continue;
        }
        values << v.toString();
    }
    Result = values.join(QLatin1Char('\n'));
    return Result;
}

// Shows a statement's rows for viewing only; nothing is handed back. Width comes before Height
// here, while SelectFromSqlInquiry takes Height first. The search box stays visible, and since
// QueryMode is set a double click closes the dialog.
void ShowSqlInquiry(const QString &SQL, const core::SqlParams &Params, const QString &Captions,
                    const QString &Caption, int Width, int Height)
{
    auto form = std::make_unique<TfrmSimpleInquiry>(QApplication::activeWindow());
    form->QueryMode = true;
    PrepareScreen(form.get());
    form->setWindowTitle(Caption);
    db::SqlDataSet *ds = form->qrySearch_;
    ds->setSelectSql(SQL);
    SeparateFixedCondition(*ds);
    for (auto it = Params.cbegin(); it != Params.cend(); ++it)
        ds->setParam(it.key(), it.value());
    ds->open();
    SetupFormComponents(form.get(), -1, QString());
    buildColumns(*form, QString(), Captions);
    form->resize(Width, Height);
    form->exec();
}

// Uses the form only as a carrier for the grid and never shows it, so showEvent does not run and
// unused tracking columns are not hidden in the export. The name set by the export routine comes
// back both in FileName and as the return value.
QString ExportSqlData(const QString &SQL, const QString &ExportKind, QString &FileName)
{
    FileName.clear();
    TfrmSimpleInquiry form(QApplication::activeWindow());
    form.QueryMode = true;
    form.qrySearch_->setSelectSql(SQL);
    form.qrySearch_->open();
    buildColumns(form, QString(), QString());
    // Case and outer spaces do not matter, so " csv " exports as CSV. "XLXS" is accepted as
    // another spelling of "XLSX". An unknown kind exports nothing and leaves FileName empty.
    const QString kind = ExportKind.trimmed().toUpper();
    QObject *grid = form.DBView;
    if (kind == QLatin1String("HTML"))
        ExportGridToHTML(grid, true, GridKindGrid, QString(), FileName);
    else if (kind == QLatin1String("XLS"))
        ExportGridToExcel(grid, false, true, GridKindGrid, QString(), FileName);
    else if (kind == QLatin1String("XML"))
        ExportGridToXML(grid, true, GridKindGrid, QString(), FileName);
    else if (kind == QLatin1String("CSV"))
        ExportGridToCSV(grid, true, GridKindGrid, QString(), FileName);
    else if (kind == QLatin1String("PDF"))
        ExportGridToPDF(grid, true, GridKindGrid, QString(), FileName);
    else if (kind == QLatin1String("XLSX") || kind == QLatin1String("XLXS"))
        ExportGridToExcel(grid, true, true, GridKindGrid, QString(), FileName);
    return FileName;
}

// Makes two of the dialogs callable by name with a list of values. Arguments go by position, so a
// changed parameter order above must be followed here. QVariantList::value gives an invalid
// variant past the end, so missing trailing arguments arrive as empty text, false or 0.
void RegisterSimpleInquiry()
{
    // Positions 0 to 12 run from TableName to LineID. Params has no position, so a condition
    // opened this way must do without named parameters.
    core::RegisterOpenRoutine(QStringLiteral("ShowTableInquiry"), [](const QVariantList &a) {
        ShowTableInquiry(a.value(0).toString(), a.value(1).toString(), a.value(2).toString(), a.value(3).toString(),
                         a.value(4).toString(), a.value(5).toString(), a.value(6).toString(), a.value(7).toString(),
                         a.value(8).toBool(), a.value(9).toString(), a.value(10).toString(), a.value(11).toBool(),
                         a.value(12).toDouble());
        return QVariant();
    });
    // Position 3 is Height and 4 is Width. The chosen value travels back as the routine's result,
    // an empty string after a cancel.
    core::RegisterOpenRoutine(QStringLiteral("SelectFromSqlInquiry"), [](const QVariantList &a) {
        QString result;
        SelectFromSqlInquiry(a.value(0).toString(), a.value(1).toString(), a.value(2).toString(), a.value(3).toInt(),
                             a.value(4).toInt(), a.value(5).toBool(), a.value(6).toString(), a.value(7).toBool(),
                             a.value(8).toBool(), result);
        return QVariant(result);
    });
}

} // namespace common
