#include "setup/typeseditor/frmeditdefault.h"

#include "common/datasetops.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "common/screenprep.h"
#include "core/frmmain.h"
#include "core/login.h"
#include "core/runstate.h"
#include "core/systemsettings.h"
#include "core/workstation.h"
#include "platform/db/dataset.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/verticalgrid.h"
#include "setup/setupscreens.h"
#include "setup/typeseditor/selecttablename.h"
#include "setup/typeseditor/typecolumns.h"
#include "setup/typeseditor/typevalidation.h"
#include "core/scripthost.h"

#include <QScreen>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace setup {

namespace {

const QString kFormName = QStringLiteral("frmEditDefault");
const QString kCaption = QStringLiteral("Types Editor");
const QString kScreenDataScriptsWarning = QStringLiteral(
    "Screen Data Scripts will not be applied to users currently connected until they close and open Tarvane");

constexpr int kScreenFilterType = 92;
constexpr int kScreenDataScriptsType = 93;
constexpr int kCustomLinksType = 25;
constexpr int kUserDefinedMenusType = 106;
constexpr int kSystemShortcutsType = 116;
constexpr int kGeneralLedgerType = 141;
constexpr int kBlockedTimesType = 164;
constexpr int kItemRulesType = 1004;

} // namespace

TfrmEditDefault::TfrmEditDefault(int TypeNumber, bool OfferDefault, const QString &ParentKey, QWidget *parent)
    : TScreenForm(kFormName, kCaption, parent)
    , m_typeNumber(TypeNumber)
    , m_offerDefault(OfferDefault)
    , m_parentKey(ParentKey)
    , m_definition(FindTypeDefinition(TypeNumber))
{
    buildComponents();
    // A table or column the database lacks is reported; the screen opens
    // with what was configured before it.
    core::RunHandler([this] { FormCreate(); });
}

TfrmEditDefault::~TfrmEditDefault() = default;

void TfrmEditDefault::buildComponents()
{
    resize(784, 519);
    createMasterActions();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);

    pnlDefault = new QWidget(this);
    pnlDefault->setObjectName(QStringLiteral("pnlDefault"));
    auto *strip = new QHBoxLayout(pnlDefault);
    strip->setContentsMargins(4, 0, 4, 0);
    lblDef1 = new QLabel(pnlDefault);
    lblDef1->setObjectName(QStringLiteral("lblDef1"));
    lblDef2 = new QLabel(pnlDefault);
    lblDef2->setObjectName(QStringLiteral("lblDef2"));
    btnDefault = new QPushButton(QStringLiteral("Set Default"), pnlDefault);
    btnDefault->setObjectName(QStringLiteral("btnDefault"));
    strip->addWidget(lblDef1);
    strip->addSpacing(20);
    strip->addWidget(lblDef2);
    strip->addStretch(1);
    strip->addWidget(btnDefault);
    layout->addWidget(pnlDefault);

    mnuSetDefOpt = new QMenu(this);
    mnuSetDefOpt->setObjectName(QStringLiteral("mnuSetDefOpt"));
    mnuSales = mnuSetDefOpt->addAction(QStringLiteral("Sales"));
    mnuPurchasing = mnuSetDefOpt->addAction(QStringLiteral("Purchasing"));
    connect(btnDefault, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnDefaultClick(); }); });
    connect(mnuSales, &QAction::triggered, this,
            [this] { core::RunHandler([this] { SetDefaultFromMenu(true); }); });
    connect(mnuPurchasing, &QAction::triggered, this,
            [this] { core::RunHandler([this] { SetDefaultFromMenu(false); }); });

    auto *body = new QHBoxLayout;
    layout->addLayout(body, 1);
    auto *gridArea = new QVBoxLayout;
    body->addLayout(gridArea, 1);
    ListGrid = new ui::TGrid(QStringLiteral("ListGrid"), this);
    DBView = ListGrid->addTableView(QStringLiteral("DBView"));
    DBView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    VGrid = new ui::TDBVerticalGrid(QStringLiteral("VGrid"), this);
    VGrid->setEditTriggers(DBView->editTriggers());
    gridArea->addWidget(ListGrid);
    gridArea->addWidget(VGrid);

    auto *pnlButtons = new ui::TActionStrip(this);
    btnOK = pnlButtons->addCloseButton(QStringLiteral("btnOK"));
    const QList<QPushButton *> record = pnlButtons->addRecordButtons(MasterActions);
    btnAdd = record[0];
    btnSave = record[1];
    btnCancel = record[2];
    btnDelete = record[3];
    body->addWidget(pnlButtons);

    const ui::ScreenDataContext context = common::companyScreenContext();
    qryTypes_ = new db::SqlDataSet(context.database, this);
    qryTypes_->setObjectName(QStringLiteral("qryTypes_"));
    qryTypes_->setTransaction(context.readTransaction);
    qryTypes_->setUpdateTransaction(context.writeTransaction);

    // The cell buttons: the lookup, file, folder and computer editors.
    connect(DBView->editorDelegate(), &ui::TGridEditorDelegate::lookupRequested, this,
            [this](const QModelIndex &index, int) {
                ui::TGridColumn *column = DBView->column(index.column());
                if (!column)
                    return;
                core::RunHandler([&] {
                    if (qryTypes_->recNo() != index.row())
                        qryTypes_->moveTo(index.row());
                    TempOnButtonClick(column->fieldName(), column);
                });
            });
    connect(VGrid->editorDelegate(), &ui::TGridEditorDelegate::lookupRequested, this,
            [this](const QModelIndex &index, int) {
                ui::TVerticalGridRow *row = VGrid->rows().value(index.row());
                if (row)
                    core::RunHandler([&] { TempOnButtonClick(row->fieldName(), row); });
            });
}

void TfrmEditDefault::ShowDefaultPanel(bool Visible)
{
    pnlDefault->setFixedHeight(core::ScaleToScreenDPI(Visible ? 30 : 5));
    btnDefault->setVisible(Visible);
    lblDef1->setVisible(Visible);
}

void TfrmEditDefault::FormCreate()
{
    lblDef2->hide();
    ShowDefaultPanel(m_offerDefault);
    bindDataSetEvents();
    dsSourceStateChange();
    if (!m_definition) {
        // No definition: no list query and no columns.
        VGrid->hide();
        return;
    }
    const TypeDefinition &d = *m_definition;
    if (m_offerDefault && d.HasDefault()) {
        if (d.SecondDefaultColumn.isEmpty()) {
            lblDef1->setText(QStringLiteral("Default: ") + core::GetSystemMasterValue(d.DefaultColumn));
        } else {
            lblDef1->setText(QStringLiteral("Sales Default: ") + core::GetSystemMasterValue(d.DefaultColumn));
            lblDef2->setText(QStringLiteral("Purchase Default: ") + core::GetSystemMasterValue(d.SecondDefaultColumn));
            lblDef2->show();
        }
    }
    setWindowTitle(d.Title);
    BuildTableSQL();

    const TypeColumnsSpec spec{d.TypeNumber, d.ColumnCaptions, d.ColumnEditors, d.ColumnFilteringAndSorting};
    if (!d.IsRulesTable()) {
        ListGrid->show();
        VGrid->hide();
        DBView->setDataSet(qryTypes_);
        const int wanted = BuildListGridColumns(*DBView, *qryTypes_, spec);
        setKeyColumnsEditable(false);
        // The grid's width is the one the form's layout gives it at the
        // form's own size; only columns wider than that widen the form.
        if (layout())
            layout()->activate();
        if (wanted > ListGrid->width())
            resize(std::max(width(), wanted - 20 + 150), height());
        acAdd->setVisible(true);
        acDelete->setVisible(true);
    } else {
        ListGrid->hide();
        VGrid->show();
        VGrid->setDataSet(qryTypes_);
        BuildVerticalGridRows(*VGrid, *qryTypes_, spec);
        acAdd->setVisible(false);
        acDelete->setVisible(false);
    }
    if (d.TypeNumber == kGeneralLedgerType)
        resize(792, height());
    dsSourceStateChange();
}

void TfrmEditDefault::BuildTableSQL()
{
    const TypeDefinition &d = *m_definition;
    qryTypes_->setSelectSql(d.ListQuery);
    switch (d.Parameter) {
    case TypeParameter::None:
        break;
    case TypeParameter::CurrentUser:
        qryTypes_->setParam(d.ParameterName, core::run().CurrentUserName);
        break;
    case TypeParameter::ParentKeyText:
        qryTypes_->setParam(d.ParameterName, m_parentKey);
        break;
    case TypeParameter::ParentKeyNumber:
        qryTypes_->setParam(d.ParameterName, m_parentKey.toDouble());
        break;
    }
    // The statements that write back cover exactly the columns of the list
    // query, identified by the type's key column.
    qryTypes_->setUpdateTable(d.TableName);
    qryTypes_->setKeyFields({d.KeyColumn});
    qryTypes_->open();
    if (qryTypes_->findField(QStringLiteral("SYSUNIQUEID")))
        qryTypes_->setKeyGenerator(QStringLiteral("SYSUNIQUEID"), QStringLiteral("SYSUNIQUEID"));
}

void TfrmEditDefault::bindDataSetEvents()
{
    db::SqlDataSet &ds = *qryTypes_;
    ds.afterEdit = [this](db::DataSet &d) {
        m_recordsTouched = true;
        try {
            m_editStartKey = d.fieldCount() > 0 ? d.field(0).asString() : QString();
        } catch (const std::exception &) {
            m_editStartKey.clear();
        }
    };
    ds.onNewRecord = [this](db::DataSet &d) {
        m_newRecordPending = true;
        m_editStartKey.clear();
        if (m_definition && !m_definition->ParameterField.isEmpty())
            if (db::Field *f = d.findField(m_definition->ParameterField)) {
                switch (m_definition->Parameter) {
                case TypeParameter::CurrentUser: f->setValue(core::run().CurrentUserName); break;
                case TypeParameter::ParentKeyText: f->setValue(m_parentKey); break;
                case TypeParameter::ParentKeyNumber: f->setValue(m_parentKey.toDouble()); break;
                case TypeParameter::None: break;
                }
            }
        setKeyColumnsEditable(true);
    };
    ds.afterInsert = [this](db::DataSet &d) {
        m_recordsTouched = true;
        // The first place to type: the first setting, or the first column.
        if (VGrid->isVisible()) {
            VGrid->setFocus();
            VGrid->setCurrentIndex(VGrid->model()->index(0, 0));
        } else if (DBView->isVisible() && !DBView->visibleColumns().isEmpty()) {
            const int column = int(DBView->columns().indexOf(DBView->visibleColumns().first()));
            DBView->setFocus();
            DBView->setCurrentIndex(DBView->model()->index(d.recNo(), column));
        }
    };
    ds.beforePost = [this](db::DataSet &d) {
        if (m_definition)
            ValidateTypeRecord(*m_definition, d, m_editStartKey);
    };
    ds.afterPost = [this](db::DataSet &) {
        setKeyColumnsEditable(false);
        m_newRecordPending = false;
    };
    ds.afterCancel = [this](db::DataSet &) {
        setKeyColumnsEditable(false);
        m_newRecordPending = false;
    };
    ds.afterDelete = [this](db::DataSet &d) {
        if (m_typeNumber == kBlockedTimesType)
            return;
        common::RefreshDataSet(d, false, false, true);
    };
    ds.onFieldChange = [this](db::DataSet &, db::Field &f) {
        if (m_typeNumber == kScreenFilterType && f.name().compare(QLatin1String("SCREENNAME"), Qt::CaseInsensitive) == 0)
            FilterScreensComboPropertiesCloseUp(f.asString());
    };
    connect(&ds, &db::DataSet::stateChanged, this, [this] { dsSourceStateChange(); });
    connect(&ds, &db::DataSet::opened, this, [this] { dsSourceStateChange(); });
    connect(&ds, &db::DataSet::closed, this, [this] { dsSourceStateChange(); });
    connect(&ds, &db::DataSet::rowInserted, this, [this] { dsSourceStateChange(); });
    connect(&ds, &db::DataSet::rowRemoved, this, [this] { dsSourceStateChange(); });
}

void TfrmEditDefault::dsSourceStateChange()
{
    // Closed while another type is being set up: the actions stay as they are.
    if (qryTypes_->state() != db::DataSetState::Inactive)
        ui::applyRecordActionStates(MasterActions, qryTypes_);
}

void TfrmEditDefault::setKeyColumnsEditable(bool Editable)
{
    if (!m_definition || m_definition->IsRulesTable())
        return;
    const QList<ui::TGridColumn *> columns = DBView->columns();
    for (int position : m_definition->KeyColumnPositions)
        if (ui::TGridColumn *c = columns.value(position))
            c->readOnly = !Editable;
}

void TfrmEditDefault::acAddExecute()
{
    core::RunHandler([this] {
        if (qryTypes_->isActive())
            common::AppendDataSetRecord(*qryTypes_);
    });
}

void TfrmEditDefault::acSaveExecute()
{
    core::RunHandler([this] { common::PostDataSetWithRetry(*qryTypes_); });
}

void TfrmEditDefault::acCancelExecute()
{
    core::RunHandler([this] { common::CancelDataSetWithConfirm(*qryTypes_); });
}

void TfrmEditDefault::acDeleteExecute()
{
    core::RunHandler([this] { common::DeleteRecordWithConfirm(*qryTypes_); });
}

void TfrmEditDefault::writeDefault(const QString &Column, QLabel *Label, const QString &Prefix)
{
    if (qryTypes_->isEditing()) {
        common::PostDataSetWithRetry(*qryTypes_);
        // The user kept the row unsaved: it cannot become the default.
        if (qryTypes_->isEditing())
            return;
    }
    QString value;
    if (qryTypes_->isActive() && !qryTypes_->isEmpty())
        if (db::Field *f = qryTypes_->findField(m_definition->DefaultSourceColumn))
            value = f->asString();
    core::SetSystemMasterValue(Column, value);
    Label->setText(Prefix + value);
}

void TfrmEditDefault::btnDefaultClick()
{
    if (!m_definition || !m_definition->HasDefault())
        return;
    if (!m_definition->SecondDefaultColumn.isEmpty()) {
        common::PopupMenuBelowButton(btnDefault, mnuSetDefOpt);
        return;
    }
    writeDefault(m_definition->DefaultColumn, lblDef1, QStringLiteral("Default: "));
}

void TfrmEditDefault::SetDefaultFromMenu(bool Sales)
{
    if (!m_definition || m_definition->SecondDefaultColumn.isEmpty())
        return;
    if (Sales)
        writeDefault(m_definition->DefaultColumn, lblDef1, QStringLiteral("Sales Default: "));
    else
        writeDefault(m_definition->SecondDefaultColumn, lblDef2, QStringLiteral("Purchase Default: "));
}

void TfrmEditDefault::FilterScreensComboPropertiesCloseUp(const QString &Text)
{
    QString screen;
    if (Text.contains(QLatin1String("Add Lookup by Tablename"))) {
        QString table;
        if (!SelectTableName(table))
            return;
        screen = QStringLiteral("Lookup-") + table;
    } else if (Text.contains(QLatin1String("Add Lookup by Index"))) {
        QString index;
        if (!SelectLookupIndex(index))
            return;
        screen = index;
    } else {
        return;
    }
    common::EnsureDataSetEditing(*qryTypes_);
    qryTypes_->fieldByName(QStringLiteral("SCREENNAME")).setValue(screen);
    // The condition is what the user types next.
    if (ui::TGridColumn *c = DBView->columnByFieldName(QStringLiteral("FILTERCONDITION"))) {
        const int column = int(DBView->columns().indexOf(c));
        QTimer::singleShot(0, this, [this, column] {
            const QModelIndex at = DBView->model()->index(qryTypes_->recNo(), column);
            DBView->setFocus();
            DBView->setCurrentIndex(at);
            DBView->edit(at);
        });
    }
}

void TfrmEditDefault::TempOnButtonClick(const QString &FieldName, QObject *ColumnOrRow)
{
    if (!qryTypes_->isActive())
        return;
    switch (ButtonActionOf(ColumnOrRow)) {
    case ButtonAction::Lookup:
        LookupButtonClick(ColumnOrRow->property("tag").toInt(), ButtonCaptionOf(ColumnOrRow), FieldName, *qryTypes_);
        break;
    case ButtonAction::TypeButton:
        TypeButtonClick(m_typeNumber, FieldName, *qryTypes_, m_buttonState);
        break;
    case ButtonAction::ComputerBrowser:
        ComputerButtonClick(FieldName, *qryTypes_);
        break;
    case ButtonAction::None:
        break;
    }
}

bool TfrmEditDefault::FormClose()
{
    if (!qryTypes_->isEditing())
        return true;
    bool saved = false;
    core::RunHandler([&] {
        common::PostDataSetWithRetry(*qryTypes_);
        saved = !qryTypes_->isEditing();
    });
    return saved;
}

void TfrmEditDefault::reloadAfterClose()
{
    switch (m_typeNumber) {
    case kCustomLinksType:
        if (typesEditorServices().BuildCustomMenus)
            typesEditorServices().BuildCustomMenus();
        break;
    case kScreenDataScriptsType:
        if (core::scriptHostInstalled())
            core::scriptHost().LoadSystemDataScripts();
        if (m_recordsTouched)
            core::ShowInformationMessage(kScreenDataScriptsWarning);
        break;
    case kUserDefinedMenusType:
        if (core::TfrmMain *main = core::frmMain())
            main->CreateCustomMenus();
        break;
    case kSystemShortcutsType:
        if (core::loginServices().LoadUserShortcuts)
            core::loginServices().LoadUserShortcuts();
        break;
    case kItemRulesType:
        core::run().ContainerTrackingStyle =
            core::GetSQLFieldAsString(QStringLiteral("ITEMRULES"), QStringLiteral("CONTAINERTRACKING"));
        break;
    default:
        break;
    }
}

void TfrmEditDefault::closeEvent(QCloseEvent *event)
{
    if (!m_closed) {
        // A pending edit is saved, never dropped; a refused save keeps the
        // window open with the user's entries.
        if (!FormClose()) {
            event->ignore();
            return;
        }
        m_closed = true;
        core::RunHandler([this] { reloadAfterClose(); });
        qryTypes_->close();
    }
    TScreenForm::closeEvent(event);
}

TypesEditorServices &typesEditorServices()
{
    static TypesEditorServices services;
    return services;
}

void ShowTypesEditor(int TypeNumber, bool OfferDefault, const QString &ParentKey)
{
    auto *form = new TfrmEditDefault(TypeNumber, OfferDefault, ParentKey);
    common::PrepareScreen(form);
    // This screen opens centred on the screen, not on the main window.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        form->move(area.left() + std::max(0, (area.width() - form->width()) / 2),
                   area.top() + std::max(0, (area.height() - form->height()) / 2));
    }
    RunScreenModally(form);
}

} // namespace setup
