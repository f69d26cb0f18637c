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

constexpr int kInquiryDefaultWidth = 432;
constexpr int kInquiryDefaultHeight = 286;
constexpr int kInquiryMinWidth = 440;
constexpr int kInquiryMinHeight = 220;

// The columns as every list of the dialog has them: best widths, at least
// 15 wide.
void buildColumns(TfrmSimpleInquiry &form, const QString &flags, const QString &captions)
{
    CreateFlaggedColumns(form.DBView, {flags, captions, QString(), true, true});
    for (ui::TGridColumn *c : form.DBView->columns())
        c->setMinWidth(15);
    form.DBView->bestFitColumns();
}

} // namespace

TfrmSimpleInquiry::TfrmSimpleInquiry(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSimpleInquiry"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    if (core::IsAutomationServerStart())
        setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setMinimumSize(kInquiryMinWidth, kInquiryMinHeight);
    resize(kInquiryDefaultWidth, kInquiryDefaultHeight);

    core::TdmModule *dm = core::dmModule();
    qrySearch_ = new db::SqlDataSet(dm ? dm->IBDatabase : nullptr, this);
    qrySearch_->setObjectName(QStringLiteral("qrySearch_"));
    qrySearch_->setTransaction(dm ? dm->ReadTransaction : nullptr);
    qrySearch_->description = QStringLiteral("GoFirst");

    auto *layout = new QVBoxLayout(this);
    pcSimpleInquiry = new QTabWidget(this);
    pcSimpleInquiry->setObjectName(QStringLiteral("pcSimpleInquiry"));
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

    auto *bar = new QHBoxLayout;
    btnClose = new QPushButton(QStringLiteral("&OK"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    lblSearch = new QLabel(QStringLiteral("Search"), this);
    lblSearch->setObjectName(QStringLiteral("lblSearch"));
    GridSearch = new ui::TButtonEdit(this, 2);
    GridSearch->setObjectName(QStringLiteral("GridSearch"));
    bar->addWidget(btnClose);
    bar->addStretch(1);
    bar->addWidget(lblSearch);
    bar->addWidget(GridSearch);
    layout->addLayout(bar);

    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(DBView, &QAbstractItemView::doubleClicked, this, [this] {
        if (QueryMode)
            btnClose->click();
    });
    connect(GridSearch, &ui::TButtonEdit::buttonClicked, this, [this](int index) {
        if (index == 0)
            GridSearch->clear();
        RunSearch();
    });
    GridSearch->installEventFilter(this);
}

bool TfrmSimpleInquiry::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == GridSearch) {
        if (event->type() == QEvent::FocusIn) {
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
            if (key->key() == Qt::Key_C && key->modifiers() == Qt::ControlModifier) {
                GridSearch->clear();
                RunSearch();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmSimpleInquiry::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    for (ui::TGridColumn *c : DBView->columns()) {
        bool inUse = false;
        if (IsTrackingFieldName(c->fieldName()) && (!itemHost().TrackingFieldInUse(c->fieldName(), inUse) || !inUse))
            c->setVisible(false);
    }
    DBView->setFocus();
}

void TfrmSimpleInquiry::RunSearch()
{
    core::RunHandler([this] {
        SetSearchStatement(*qrySearch_, ListGrid, DBView, GridSearch->text());
        qrySearch_->open();
        if (!QueryMode && m_shown && !qrySearch_->isEmpty())
            DBView->setFocus();
    });
}

void ShowTableInquiry(const QString &TableName, const QString &FieldList, const QString &ColumnFlags,
                      const QString &ColumnCaptions, const QString &KeyFieldNames, const QString &Caption,
                      const QString &Condition, const QString &Order, bool AllowColumnFiltering,
                      const QString &NotesText, const QString &NotesCaption, const core::SqlParams &Params)
{
    auto form = std::make_unique<TfrmSimpleInquiry>(QApplication::activeWindow());
    if (TableName == QLatin1String("POSSESSIONS"))
        form->qrySearch_->tag = 1000;
    PrepareScreen(form.get());
    if (!NotesText.trimmed().isEmpty()) {
        form->gbNotes->setTitle(NotesCaption);
        form->memNotes->setPlainText(NotesText);
        form->gbNotes->show();
    }
    form->setWindowTitle(Caption);
    QString sql = QStringLiteral("Select ") + FieldList + QStringLiteral(" from ") + TableName + QLatin1Char(' ');
    if (!Order.trimmed().isEmpty())
        sql += QStringLiteral(" Order By ") + Order;
    form->qrySearch_->setSelectSql(sql);
    if (!Condition.trimmed().isEmpty())
        form->qrySearch_->addCondition(QStringLiteral("whereclause"), Condition, true);
    for (auto it = Params.cbegin(); it != Params.cend(); ++it)
        form->qrySearch_->setParam(it.key(), it.value());
    form->qrySearch_->open();
    buildColumns(*form, ColumnFlags, ColumnCaptions);
    form->DBView->columnFiltering = AllowColumnFiltering;
    form->qrySearch_->setKeyFields(KeyFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts));
    int sum = 0;
    for (ui::TGridColumn *c : form->DBView->visibleColumns())
        sum += c->width();
    if (sum + 20 > form->ListGrid->width())
        form->resize(sum + 150, form->height());
    form->exec();
}

QString SelectFromSqlInquiry(const QString &SQL, const QString &Caption, const QString &ResultField, int Height,
                             int Width, bool ShowSearch, const QString &ParamValue, bool MultiSelect, bool StayOnTop,
                             QString &Result)
{
    Result.clear();
    auto form = std::make_unique<TfrmSimpleInquiry>(QApplication::activeWindow());
    form->QueryMode = true;
    form->setWindowFlag(Qt::WindowStaysOnTopHint, StayOnTop);
    PrepareScreen(form.get());
    form->DBView->setSelectionMode(MultiSelect ? QAbstractItemView::ExtendedSelection
                                               : QAbstractItemView::SingleSelection);
    form->lblSearch->setVisible(ShowSearch);
    form->GridSearch->setVisible(ShowSearch);
    form->setWindowTitle(Caption);

    db::SqlDataSet *ds = form->qrySearch_;
    ds->setSelectSql(SQL);
    SeparateFixedCondition(*ds);
    if (!ParamValue.trimmed().isEmpty()) {
        const QStringList names = db::parseNamedParams(SQL).names;
        if (!names.isEmpty())
            ds->setParam(names.first(), ParamValue);
    }
    ds->open();
    SetupFormComponents(form.get(), -1, QString());
    buildColumns(*form, QString(), QString());
    form->resize(Height > 0 && Width > 0 ? QSize(Width, Height) : form->size());
    if (ds->fieldsClause.contains(QLatin1String("SYSUNIQUEID"), Qt::CaseInsensitive) && ds->findField(QStringLiteral("SYSUNIQUEID"))) {
        ds->setKeyFields({QStringLiteral("SYSUNIQUEID")});
        form->DBView->columnFiltering = true;
        form->DBView->columnSorting = true;
        form->DBView->optionsChanged();
    }

    if (form->exec() != QDialog::Accepted || ResultField.trimmed().isEmpty())
        return Result;
    if (!ds->isActive() || !ds->findField(ResultField)) {
        core::ShowMessageDialog(QStringLiteral("The result field (") + ResultField
                              + QStringLiteral(") requested was not included in your sql statement"),
                          core::MsgKind::Warning, ui::BtnOK);
        return Result;
    }
    if (ds->isEmpty())
        return Result;
    if (!MultiSelect) {
        Result = ds->fieldByName(ResultField).asString();
        return Result;
    }
    QList<int> rows;
    for (const QModelIndex &index : form->DBView->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    QStringList values;
    for (int row : rows)
        values << ds->valueAt(row, ResultField).toString();
    Result = values.join(QLatin1Char('\n'));
    return Result;
}

} // namespace common
