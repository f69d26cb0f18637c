#include "items/master/itemscreenbase.h"

#include "common/currencydisplay.h"
#include "common/datasetops.h"
#include "common/gridlayouts.h"
#include "common/recordscreen.h"
#include "core/messagedialog.h"
#include "common/screenprep.h"
#include "core/maindm.h"
#include "core/screenregistry.h"
#include "items/master/itempricing.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QAbstractSpinBox>
#include <QCloseEvent>

namespace items {

using ui::FieldSpec;

const ScreenMaster &ItemScreenMaster()
{
    static const ScreenMaster m{QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMCODE"), QStringLiteral("Item Code"),
                                QStringLiteral("ITEMDESCRIPTION"), QStringLiteral("ITEMUNIT"),
                                QStringLiteral("ITEMSTATUS"), QStringLiteral("Include Obsolete Status"),
                                QStringLiteral("ITEMSTATUS<>'Obsolete'")};
    return m;
}

const ScreenMaster &DescriptorScreenMaster()
{
    static const ScreenMaster m{QStringLiteral("DESCRIPTORMASTER"), QStringLiteral("DESCRIPTORCODE"),
                                QStringLiteral("Descriptor Code"), QStringLiteral("DESCRIPTORDESCRIPTION"),
                                QStringLiteral("DESCRIPTORUNIT"), QStringLiteral("DESCRIPTORSTATUS"),
                                QStringLiteral("Include In-Active Status"),
                                QStringLiteral("DESCRIPTORSTATUS<>'InActive'")};
    return m;
}

TItemScreenBase::TItemScreenBase(const ScreenMaster &Master, const QString &FormName, const QString &Caption,
                                 const QString &ListSql, const QList<ui::ColumnDecl> &ListColumns,
                                 const QList<FieldSpec> &MoreHeaderFields)
    : TScreenForm(FormName, Caption), m_master(Master)
{
    common::InstallFormServices();
    ui::ScreenDeclaration d = common::MasterList(Master.table, ListSql, ListColumns);
    common::ExcludeStatusUnlessAsked(d, Master.statusCaption, Master.statusCondition);
    declare(d, common::companyScreenContext());
    resize(1000, 640);

    // The entry page is laid out here, not as a vertical grid.
    EntryGrid->hide();
    auto *page = static_cast<QVBoxLayout *>(tsEntry->layout());
    auto *top = new QHBoxLayout;
    buildHeader(MoreHeaderFields);
    top->addWidget(pnlHeader, 1);
    pnlButtons = new ui::TActionStrip(tsEntry);
    btnRelated = new QPushButton(QStringLiteral("Related"), pnlButtons);
    btnRelated->setObjectName(QStringLiteral("btnRelated"));
    pmnuRelated = new QMenu(this);
    pmnuRelated->setObjectName(QStringLiteral("pmnuLinks"));
    btnRelated->setMenu(pmnuRelated);
    btnReports = new QPushButton(QStringLiteral("Reports"), pnlButtons);
    btnReports->setObjectName(QStringLiteral("btnReports"));
    btnReports->hide();
    // The main data module fills it with the screen's report outputs.
    pumnuReports = new QMenu(this);
    // "pumnuItemPricingReports": the screen's name without its "frm".
    const QString screen = FormName.startsWith(QLatin1String("frm")) ? FormName.mid(3) : FormName;
    pumnuReports->setObjectName(QStringLiteral("pumnu") + screen + QStringLiteral("Reports"));
    pnlButtons->addWidget(btnRelated);
    pnlButtons->addWidget(btnReports);
    top->addWidget(pnlButtons);
    page->addLayout(top);
    m_body = new QVBoxLayout;
    page->addLayout(m_body, 1);

    ScreenActions = new ui::TActionList(this, QStringLiteral("ScreenActions"));

    // Another item is shown only once what was entered for this one is saved.
    qryMaster_->beforeScroll = [this](db::DataSet &) { postPendingEdits(); };

    const auto shown = [this] { core::RunHandler([this] { itemShown(); }); };
    connect(qryMasterEntry_, &db::DataSet::opened, this, shown);
    connect(qryMasterEntry_, &db::DataSet::currentRowChanged, this, shown);
    connect(qryMasterEntry_, &db::DataSet::dataChanged, this, shown);
    const auto changed = [this] { core::RunHandler([this] { itemRowChanged(); }); };
    connect(qryMasterEntry_, &db::DataSet::rowChanged, this, changed);
    connect(qryMasterEntry_, &db::DataSet::stateChanged, this, changed);
    connect(qryMasterEntry_, &db::DataSet::closed, this, changed);
}

QString TItemScreenBase::masterListSql(const ScreenMaster &Master, const QString &MoreFields)
{
    return QStringLiteral("select SYSUNIQUEID, %1, %2, %3, %4%5 from %6 order by %1")
        .arg(Master.codeField, Master.descriptionField, Master.unitField, Master.statusField,
             MoreFields.isEmpty() ? QString() : QStringLiteral(", ") + MoreFields, Master.table);
}

QList<ui::ColumnDecl> TItemScreenBase::masterListColumns(const ScreenMaster &Master)
{
    return {listColumn(Master.codeField, Master.codeCaption, 120),
            listColumn(Master.descriptionField, QStringLiteral("Description"), 260),
            listColumn(Master.unitField, QStringLiteral("Unit"), 60),
            listColumn(Master.statusField, QStringLiteral("Status"), 80)};
}

ui::ColumnDecl TItemScreenBase::listColumn(const QString &Field, const QString &Caption, int Width)
{
    ui::ColumnDecl c;
    c.field = Field;
    c.caption = Caption;
    c.width = Width;
    return c;
}

FieldSpec TItemScreenBase::headerField(const QString &Caption, const QString &Field, bool Editable)
{
    const QString &field = Field;
    return {.name = QStringLiteral("edt") + field,
            .field = field,
            .kind = field.endsWith(QLatin1String("DATE")) ? ui::FieldKind::Date : ui::FieldKind::Edit,
            .caption = Caption,
            .readOnly = !Editable,
            .labelName = QStringLiteral("lbl") + field};
}

void TItemScreenBase::buildHeader(const QList<FieldSpec> &MoreHeaderFields)
{
    // Three columns: the item, its activity, its standard prices.
    const auto field = [](const QString &Caption, const QString &Field) { return headerField(Caption, Field); };
    const ui::GroupSpec item{.name = "grpItem", .columns = 1, .fields = {
        field(m_master.codeCaption, m_master.codeField), field(QStringLiteral("Unit"), m_master.unitField),
        field(QStringLiteral("Description"), m_master.descriptionField),
        headerField("Pricing Group", "PRICINGGROUP"), field(QStringLiteral("Status"), m_master.statusField)}};
    const ui::GroupSpec activity{.name = "grpActivity", .columns = 1, .fields = QList<FieldSpec>{
        headerField("Last Price Update", "LASTPRICEUPDATEDATE"), headerField("Last Sale", "LASTSALEDATE"),
        headerField("Last Receipt", "LASTRECEIPTDATE")} + MoreHeaderFields};
    const ui::GroupSpec prices{.name = "grpStandardPrices", .columns = 1, .fields = {
        headerField("Standard Sell Price", "STDSELLPRICE"), headerField("Standard Buy Price", "STDBUYPRICE"),
        // Worked out from the two prices above.
        labelled(fieldOf(ui::FieldKind::Label, "edtStdMargin", QString(), "Standard Margin %"), "lblStdMargin")}};
    pnlHeader = new QWidget(tsEntry);
    pnlHeader->setObjectName(QStringLiteral("pnlHeader"));
    auto *columns = new QHBoxLayout(pnlHeader);
    columns->setContentsMargins(4, 4, 4, 4);
    ui::TFormBuilder builder(qryMasterEntry_);
    for (const ui::GroupSpec *g : {&item, &activity, &prices}) {
        auto *column = new QWidget(pnlHeader);
        column->setObjectName(g->name);
        builder.fillGroup(*g, column);
        column->layout()->setContentsMargins(0, 0, 0, 0);
        static_cast<QGridLayout *>(column->layout())->setRowStretch(g->fields.size(), 1);
        columns->addWidget(column, 1);
    }
    // The margin is no field of the item: a read-only edit in the label's place.
    auto *placeholder = pnlHeader->findChild<QLabel *>(QStringLiteral("edtStdMargin"));
    edtStdMargin = new QLineEdit(placeholder->parentWidget());
    edtStdMargin->setReadOnly(true);
    placeholder->parentWidget()->layout()->replaceWidget(placeholder, edtStdMargin);
    delete placeholder;
    edtStdMargin->setObjectName(QStringLiteral("edtStdMargin"));
    pnlHeader->findChild<QLabel *>(QStringLiteral("lblStdMargin"))->setBuddy(edtStdMargin);
}

void TItemScreenBase::addRelatedEntry(const QString &ActionName, const QString &Caption)
{
    QAction *entry = pmnuRelated->addAction(Caption);
    // Named as every Related entry is ("mnuItems" for "acItems"): the menus
    // find the command behind an entry by it.
    entry->setObjectName(QStringLiteral("mnu") + ActionName.mid(2));
    connect(entry, &QAction::triggered, this,
            [this, ActionName] { core::RunHandler([&] { common::RunScreenCommand(this, ScreenActions, ActionName); }); });
}

void TItemScreenBase::addItemCommand(const QString &ActionName, const QString &Caption, const QString &Routine,
                                     bool Related, const QVariantList &MoreArgs)
{
    if (Related)
        addRelatedEntry(ActionName, Caption);
    common::AddOpenCommand(ScreenActions, ActionName, QString(), Caption, Routine,
                           [this, MoreArgs] { return QVariantList{currentItemCode()} + MoreArgs; });
}

void TItemScreenBase::setReportsAction(const QString &ReportsAction)
{
    btnReports->show();
    connect(btnReports, &QPushButton::clicked, this,
            [this, ReportsAction] { common::DropDownReports(ReportsAction, btnReports, pumnuReports); });
}

void TItemScreenBase::addItemDetail(db::SqlDataSet *DataSet, bool Editable)
{
    DataSet->setMasterSource(qryMasterEntry_);
    // The detail follows the item once it is open.
    connect(qryMasterEntry_, &db::DataSet::opened, DataSet, [DataSet] {
        if (!DataSet->isActive())
            core::RunHandler([DataSet] { DataSet->open(); });
    });
    if (!Editable)
        return;
    m_itemDataSets << DataSet;
    watchPendingChanges(DataSet);
}

void TItemScreenBase::checkRowBeforePost(const std::function<void()> &Check)
{
    try {
        Check();
    } catch (const PricingRuleRefused &refusal) {
        core::ShowMessageDialog(refusal.text(), core::MsgKind::Error, ui::BtnOK);
        throw db::Abort();
    }
}

void TItemScreenBase::postPendingEdits()
{
    // A row refused here keeps the list where it is (the move is abandoned).
    try {
        common::PostDataSetWithRetry(*qryMasterEntry_);
        for (db::SqlDataSet *ds : std::as_const(m_itemDataSets))
            common::PostDataSetWithRetry(*ds);
    } catch (const std::exception &e) {
        core::ReportHandlerError(e);
        throw db::Abort();
    }
    bool pending = qryMasterEntry_->isEditing();
    for (db::SqlDataSet *ds : std::as_const(m_itemDataSets))
        pending = pending || ds->isEditing();
    if (pending)
        throw db::Abort();
}

QString TItemScreenBase::currentItemCode() const
{
    const bool onList = pcMaster->currentWidget() == tsList;
    db::SqlDataSet *ds = onList ? qryMaster_ : qryMasterEntry_;
    if (!ds || !ds->isActive() || ds->isEmpty())
        return QString();
    return ds->fieldByName(m_master.codeField).asString();
}

bool TItemScreenBase::locateItem(const QString &ItemCode)
{
    if (ItemCode.trimmed().isEmpty() || !qryMaster_->isActive())
        return false;
    // One update of the grid for the whole search.
    qryMaster_->disableControls();
    bool found = false;
    try {
        found = qryMaster_->locate(m_master.codeField, ItemCode);
    } catch (...) {
        qryMaster_->enableControls();
        throw;
    }
    qryMaster_->enableControls();
    if (found)
        showEntryPage();
    return found;
}

void TItemScreenBase::showEvent(QShowEvent *event)
{
    TScreenForm::showEvent(event);
    if (m_keptItemCode.isEmpty())
        return;
    const QString code = m_keptItemCode;
    m_keptItemCode.clear();
    core::RunHandler([&] { locateItem(code); });
}

void TItemScreenBase::keepWindowSize(const QString &StoreName)
{
    m_storeName = StoreName;
    common::RestoreFormSizeFromRegistry(this, StoreName);
}

void TItemScreenBase::closeEvent(QCloseEvent *event)
{
    TScreenForm::closeEvent(event);
    if (event->isAccepted() && !m_storeName.isEmpty())
        core::RunHandler(
            [this] { common::SaveFormSizeToRegistry(this, m_storeName); });
}

void TItemScreenBase::itemShown()
{
    itemRowChanged();
}

void TItemScreenBase::itemRowChanged()
{
    updateMargin();
}

void TItemScreenBase::updateMargin()
{
    std::optional<double> margin;
    if (qryMasterEntry_->isActive() && qryMasterEntry_->recNo() >= 0) {
        const ItemPriceBases b = ItemPriceBasesOf(*qryMasterEntry_);
        margin = StandardMarginPercent(b.StdSellPrice, b.StdBuyPrice);
    }
    // In the user's locale, as the prices beside it.
    edtStdMargin->setText(margin ? QLocale().toString(*margin, 'f', 2) : QString());
}

} // namespace items
