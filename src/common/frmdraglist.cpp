/*
 * Shows one window, kept above the others, that lists the rows of a table named by the caller and
 * lets them be dragged away. ShowDragList checks the names, builds and opens the select, creates
 * the columns and applies the saved layout before the window appears. Later searches go through
 * RunSearch, which rewrites the statement of the same dataset and reopens it, while cbxFilterClick
 * switches the grid between loading in slices and loading every row. Closing stores the layout,
 * the size and the check box and deletes the form, after which the next call builds a new one.
 */
#include "common/frmdraglist.h"

#include "common/frmqrylookup.h"
#include "common/frmsimpleinquiry.h"
#include "common/gridlayouts.h"
#include "common/itemhost.h"
#include "common/screenprep.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "platform/settings/settings.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace common {

namespace {

// Where the window and the check box are kept.
const QString PropertyStore = QStringLiteral("\\Software\\Tarvane\\DragDropList");
// Built from PropertyStore, so it must stay below it: constants of one file are initialised in the
// order they are written. The result is the store's path followed by \cbxFilter.
const QString kFilterValue = PropertyStore + QStringLiteral("\\cbxFilter");
// Rows fetched at a time, used as the view's fetchSlice.
constexpr int kGridModeBuffer = 50;

// The one place that holds the open form. It reads null once the form is deleted, whether by
// closing or by a failed opening.
QPointer<TfrmDragList> &instance()
{
    static QPointer<TfrmDragList> form;
    return form;
}

} // namespace

TfrmDragList::TfrmDragList() : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmDragList"));
    // The form has no parent that would delete it, so closing it must do so.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setMinimumSize(440, 220);
    resize(432, 286);

    core::TdmModule *dm = core::dmModule();
    // Without the data module the dataset is still created, with neither database nor transaction,
    // so building the window does not depend on a connection.
    qrySearch_ = new db::SqlDataSet(dm ? dm->IBDatabase : nullptr, this);
    qrySearch_->setObjectName(QStringLiteral("qrySearch_"));
    qrySearch_->setTransaction(dm ? dm->ReadTransaction : nullptr);
    qrySearch_->description = QStringLiteral("GoFirst");

    auto *layout = new QVBoxLayout(this);
    ListGrid = new ui::TGrid(QStringLiteral("ListGrid"), this);
    DBView = ListGrid->addTableView(QStringLiteral("DBView"));
    DBView->setDataSet(qrySearch_);
    DBView->dataModel()->fetchSlice = kGridModeBuffer;
    DBView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBView->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBView->setDragEnabled(true);
    // Rows can leave this grid but nothing can be dropped on it.
    DBView->setDragDropMode(QAbstractItemView::DragOnly);
    DBView->columnSorting = false;
    DBView->columnFiltering = false;
    layout->addWidget(ListGrid, 1);

    auto *bar = new QHBoxLayout;
    // The doubled ampersand shows as a single one; alone it would mark a shortcut letter.
    cbxFilter = new QCheckBox(QStringLiteral("Filtering && Sorting"), this);
    cbxFilter->setObjectName(QStringLiteral("cbxFilter"));
    lblSearch = new QLabel(QStringLiteral("Search"), this);
    lblSearch->setObjectName(QStringLiteral("lblSearch"));
    GridSearch = new ui::TButtonEdit(this, 2);
    GridSearch->setObjectName(QStringLiteral("GridSearch"));
    bar->addWidget(cbxFilter);
    bar->addStretch(1);
    bar->addWidget(lblSearch);
    bar->addWidget(GridSearch);
    layout->addLayout(bar);

    // The clicked signal answers the user only, so the setChecked at the end of this constructor
    // does not run the handler while the view has no columns yet. ShowDragList calls
    // cbxFilterClick itself once they exist.
    connect(cbxFilter, &QCheckBox::clicked, this, [this] { core::RunHandler([this] { cbxFilterClick(); }); });
    // Button 0 empties the text and then searches; the other button searches for the text as it
    // stands.
    connect(GridSearch, &ui::TButtonEdit::buttonClicked, this, [this](int index) {
        if (index == 0)
            GridSearch->clear();
        RunSearch();
    });
    // The form sees the keys of both widgets before they do; see eventFilter.
    GridSearch->installEventFilter(this);
    DBView->installEventFilter(this);
    // The window and the check box come back as the user left them.
    RestoreFormSizeFromRegistry(this, PropertyStore);
    cbxFilter->setChecked(settings::readValue(settings::Hive::CurrentUser, kFilterValue, false).toBool());
}

TfrmDragList::~TfrmDragList() = default;

void TfrmDragList::SaveCaptions()
{
    m_captions.clear();
    for (ui::TGridColumn *c : DBView->columns())
        m_captions << c->caption();
}

void TfrmDragList::ReApplyCaptions()
{
    const QList<ui::TGridColumn *> &columns = DBView->columns();
    // Both bounds are needed because the number of columns may have changed since SaveCaptions:
    // with five captions kept and four columns now, four are set and the fifth is ignored.
    for (int i = 0; i < columns.size() && i < m_captions.size(); ++i)
        columns[i]->setCaption(m_captions[i]);
}

// Applies the check box to the grid. The view's fields are set first and the view is told last, by
// optionsChanged and columnsChanged, so it takes up the new state in one go.
void TfrmDragList::cbxFilterClick()
{
    const bool on = cbxFilter->isChecked();
    DBView->gridMode = !on;
    DBView->columnSorting = on;
    // Filtering needs both the box and the caller's permission; sorting needs the box alone.
    DBView->columnFiltering = on && AllowColumnFiltering;
    const QList<ui::TGridColumn *> visible = DBView->visibleColumns();
    // Every footer is cleared before one is set, so a count does not stay behind on a column that
    // was the first visible one earlier.
    for (ui::TGridColumn *c : DBView->columns())
        c->setFooterKind(ui::SummaryKind::None);
    if (on && !visible.isEmpty())
        visible.first()->setFooterKind(ui::SummaryKind::Count);
    // Sorting, filtering and the row count are meant to cover the whole result, not just the
    // slices loaded so far.
    if (on && qrySearch_->isActive())
        qrySearch_->fetchAll();
    DBView->optionsChanged();
    DBView->columnsChanged();
}

// Runs the search for the text in the box. Captions are saved before the statement changes and
// given back after the reopening, so the order of these calls matters.
void TfrmDragList::RunSearch()
{
    core::RunHandler([this] {
        SaveCaptions();
        SetSearchStatement(*qrySearch_, ListGrid, DBView, GridSearch->text());
        qrySearch_->open();
        ReApplyCaptions();
        // The dataset has just been reopened, so the full load made by cbxFilterClick has to be
        // repeated.
        if (cbxFilter->isChecked())
            qrySearch_->fetchAll();
        // With rows found, the focus moves to the list, ready for selecting; with none it stays
        // where it is, so the text can be corrected.
        if (m_shown && !qrySearch_->isEmpty())
            DBView->setFocus();
    });
}

void TfrmDragList::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window can be shown more than once, for instance after being minimised; the set-up below
    // is for the first time only.
    if (m_shown)
        return;
    m_shown = true;
    for (ui::TGridColumn *c : DBView->columns()) {
        bool inUse = false;
        // A tracking column is hidden when the host cannot tell whether the field is in use, as
        // well as when it says it is not. This comes after the saved layout was restored, so a
        // layout cannot bring such a column back.
        if (IsTrackingFieldName(c->fieldName()) && (!itemHost().TrackingFieldInUse(c->fieldName(), inUse) || !inUse))
            c->setVisible(false);
    }
    DBView->setFocus();
}

void TfrmDragList::closeEvent(QCloseEvent *event)
{
    core::RunHandler([this] {
        // The lower-case table name is the key ShowDragList restores the layout with, so each
        // table keeps its own layout, while size and check box are shared by all.
        SaveGridLayout(this, ListGrid, DBView, TableName.toLower());
        SaveFormSizeToRegistry(this, PropertyStore);
        settings::writeValue(settings::Hive::CurrentUser, kFilterValue, cbxFilter->isChecked());
    });
    QWidget::closeEvent(event);
}

// Returning true keeps the key from the widget. Escape closes the window from the grid only.
bool TfrmDragList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == DBView && key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        if (watched == GridSearch) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                RunSearch();
                return true;
            }
            // In the search box Ctrl+C clears the text and searches again; it does not copy.
            if (key->key() == Qt::Key_C && key->modifiers() == Qt::ControlModifier) {
                GridSearch->clear();
                RunSearch();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ShowDragList(const QString &TableName, const QString &FieldList, const QString &ColumnFlags,
                  const QString &ColumnCaptions, const QString &KeyFieldNames, const QString &Caption,
                  const QString &Condition, const QString &Order, bool AllowColumnFiltering, int ViewTag)
{
    // An open window ends the call here, before the arguments are looked at.
    if (BringFormToFront(instance().data()))
        return;
    QString table, fields;
    // From here on the SQL uses table and fields as this check returned them, not the parameters.
    if (!CheckTableAndFields(TableName, FieldList, table, fields))
        return;
    auto *form = new TfrmDragList;
    // Set before anything can fail; if the form is deleted in the catch block, the pointer goes
    // back to null and a later call can try again.
    instance() = form;
    form->TableName = table;
    form->Condition = Condition;
    form->Order = Order;
    form->FieldList = fields;
    form->AllowColumnFiltering = AllowColumnFiltering;
    form->DBView->setTag(ViewTag);
    form->setWindowTitle(Caption);
    try {
        // For table A, fields B,C and order B this gives, extra blanks aside: Select B,C from A
        // Order By B. A blank order adds no clause.
        QString sql = QStringLiteral("Select ") + fields + QStringLiteral(" from ") + table + QLatin1Char(' ');
        if (!Order.trimmed().isEmpty())
            sql += QStringLiteral(" Order By ") + Order;
        form->qrySearch_->setSelectSql(sql);
        if (!Condition.trimmed().isEmpty())
            form->qrySearch_->addCondition(QStringLiteral("whereclause"), Condition, true);
        form->qrySearch_->open();
        // The order counts: the columns are created from the opened dataset, the layout is
        // restored onto existing columns, and cbxFilterClick comes last because it puts the row
        // count under the first column visible in that layout.
        CreateFlaggedColumns(form->DBView, {ColumnFlags, ColumnCaptions, QString(), true, true});
        form->qrySearch_->setKeyFields(KeyFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts));
        PrepareScreen(form);
        RestoreGridLayout(form, form->ListGrid, form->DBView, table.toLower());
        form->cbxFilterClick();
    } catch (...) {
        // The form has not been shown, so no close will delete it; it is deleted here and the
        // error goes on to the caller.
        delete form;
        throw;
    }
    form->move(20, 100);
    form->show();
}

TfrmDragList *DragList()
{
    return instance().data();
}

// The arguments are taken by position. One missing from the list reads as an empty text, false or
// 0, so a short list does not fail here.
void RegisterDragList()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowDragList"), [](const QVariantList &a) {
        ShowDragList(a.value(0).toString(), a.value(1).toString(), a.value(2).toString(), a.value(3).toString(),
                     a.value(4).toString(), a.value(5).toString(), a.value(6).toString(), a.value(7).toString(),
                     a.value(8).toBool(), a.value(9).toInt());
        return QVariant();
    });
}

} // namespace common
