#include "items/master/itemscreenbase.h"

#include "common/currencydisplay.h"
#include "common/datasetops.h"
#include "core/messagedialog.h"
#include "common/screenprep.h"
#include "core/maindm.h"
#include "core/screenregistry.h"
#include "items/master/itempricing.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QAbstractSpinBox>

namespace items {

namespace {

bool isDateField(const QString &field)
{
    return field.endsWith(QLatin1String("DATE"));
}

// Runs a main data module action as a menu entry would: the dispatch hands
// it to the active screen's own action of that name.
void runMainAction(const QString &name)
{
    core::TdmModule *dm = core::dmModule();
    if (!dm || !dm->MainActions)
        return;
    if (ui::TAction *a = dm->MainActions->find(name))
        a->execute();
}

} // namespace

TItemScreenBase::TItemScreenBase(const QString &FormName, const QString &Caption, const QString &ListSql,
                                 const QList<ui::ColumnDecl> &ListColumns)
    : TScreenForm(FormName, Caption)
{
    ui::ScreenDeclaration d;
    d.master.selectSql = ListSql;
    d.master.description = QStringLiteral("GoFirst");
    d.entry.selectSql = QStringLiteral("select * from ITEMMASTER where SYSUNIQUEID=:SYSUNIQUEID");
    d.entry.updateTable = QStringLiteral("ITEMMASTER");
    d.listColumns = ListColumns;
    d.statusCaption = QStringLiteral("Include Obsolete Status");
    d.statusConditionName = QStringLiteral("StatusExclude");
    d.statusCondition = QStringLiteral("ITEMSTATUS<>'Obsolete'");
    declare(d, common::companyScreenContext());
    resize(1000, 640);

    // The entry page is laid out here, not as a vertical grid.
    EntryGrid->hide();
    auto *page = static_cast<QVBoxLayout *>(tsEntry->layout());
    auto *top = new QHBoxLayout;
    pnlHeader = new QWidget(tsEntry);
    pnlHeader->setObjectName(QStringLiteral("pnlHeader"));
    m_header = new QGridLayout(pnlHeader);
    m_header->setContentsMargins(4, 4, 4, 4);
    top->addWidget(pnlHeader, 1);
    auto *buttons = new QVBoxLayout;
    btnRelated = new QPushButton(QStringLiteral("Related"), tsEntry);
    btnRelated->setObjectName(QStringLiteral("btnRelated"));
    pmnuRelated = new QMenu(this);
    pmnuRelated->setObjectName(QStringLiteral("pmnuLinks"));
    btnRelated->setMenu(pmnuRelated);
    btnReports = new QPushButton(QStringLiteral("Reports"), tsEntry);
    btnReports->setObjectName(QStringLiteral("btnReports"));
    btnReports->hide();
    // The main data module fills it with the screen's report outputs.
    pumnuReports = new QMenu(this);
    // "pumnuItemPricingReports": the screen's name without its "frm".
    const QString screen = FormName.startsWith(QLatin1String("frm")) ? FormName.mid(3) : FormName;
    pumnuReports->setObjectName(QStringLiteral("pumnu") + screen + QStringLiteral("Reports"));
    buttons->addWidget(btnRelated);
    buttons->addWidget(btnReports);
    buttons->addStretch(1);
    top->addLayout(buttons);
    page->addLayout(top);
    m_body = new QVBoxLayout;
    page->addLayout(m_body, 1);

    ScreenActions = new ui::TActionList(this, QStringLiteral("ScreenActions"));

    addHeaderField(QStringLiteral("Item Code"), QStringLiteral("ITEMCODE"), 0);
    addHeaderField(QStringLiteral("Unit"), QStringLiteral("ITEMUNIT"), 0);
    addHeaderField(QStringLiteral("Description"), QStringLiteral("ITEMDESCRIPTION"), 0);
    addHeaderField(QStringLiteral("Pricing Group"), QStringLiteral("PRICINGGROUP"), 0);
    addHeaderField(QStringLiteral("Status"), QStringLiteral("ITEMSTATUS"), 0);
    addHeaderField(QStringLiteral("Last Price Update"), QStringLiteral("LASTPRICEUPDATEDATE"), 1);
    addHeaderField(QStringLiteral("Last Sale"), QStringLiteral("LASTSALEDATE"), 1);
    addHeaderField(QStringLiteral("Last Receipt"), QStringLiteral("LASTRECEIPTDATE"), 1);
    addHeaderField(QStringLiteral("Standard Sell Price"), QStringLiteral("STDSELLPRICE"), 2);
    addHeaderField(QStringLiteral("Standard Buy Price"), QStringLiteral("STDBUYPRICE"), 2);
    addCaption(QStringLiteral("Standard Margin %"), 2);
    edtStdMargin = new QLineEdit(pnlHeader);
    edtStdMargin->setObjectName(QStringLiteral("edtStdMargin"));
    edtStdMargin->setReadOnly(true);
    m_header->addWidget(edtStdMargin, m_headerRows[2]++, 2 * 2 + 1);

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

ui::ColumnDecl TItemScreenBase::listColumn(const char *Field, const char *Caption, int Width)
{
    ui::ColumnDecl c;
    c.field = QLatin1String(Field);
    c.caption = QLatin1String(Caption);
    c.width = Width;
    return c;
}

QLabel *TItemScreenBase::addCaption(const QString &Caption, int Column)
{
    auto *label = new QLabel(Caption, pnlHeader);
    m_header->addWidget(label, m_headerRows[Column], 2 * Column);
    return label;
}

QWidget *TItemScreenBase::addHeaderField(const QString &Caption, const QString &Field, int Column)
{
    QLabel *label = addCaption(Caption, Column);
    label->setObjectName(QStringLiteral("lbl") + Field);
    QWidget *control;
    if (isDateField(Field)) {
        auto *date = new ui::TDBDateEdit(pnlHeader);
        date->setReadOnly(true);
        date->setButtonSymbols(QAbstractSpinBox::NoButtons);
        date->setCalendarPopup(false);
        date->setDataBinding(qryMasterEntry_, Field);
        control = date;
    } else {
        auto *edit = new ui::TDBEdit(pnlHeader);
        edit->setReadOnly(true);
        edit->decimals = Field.startsWith(QLatin1String("STD")) || Field.endsWith(QLatin1String("COST"))
            ? common::NumberOfDecimalPlaces()
            : -1;
        edit->setDataBinding(qryMasterEntry_, Field);
        control = edit;
    }
    control->setObjectName(QStringLiteral("edt") + Field);
    label->setBuddy(control);
    m_header->addWidget(control, m_headerRows[Column]++, 2 * Column + 1);
    return control;
}

ui::TDBEdit *TItemScreenBase::addEditableField(const QString &Caption, const QString &Field, int Column)
{
    auto *edit = static_cast<ui::TDBEdit *>(addHeaderField(Caption, Field, Column));
    edit->setReadOnly(false);
    return edit;
}

ui::TAction *TItemScreenBase::addScreenCommand(const QString &ActionName, const QString &Caption,
                                               std::function<void()> Handler)
{
    ui::TAction *own = ScreenActions->add(ActionName, QString(), Caption);
    own->setHandler([Handler = std::move(Handler)] { core::RunHandler(Handler); });
    return own;
}

void TItemScreenBase::addRelatedEntry(const QString &ActionName, const QString &Caption)
{
    QAction *entry = pmnuRelated->addAction(Caption);
    entry->setObjectName(QStringLiteral("mnu") + ActionName);
    connect(entry, &QAction::triggered, this, [ActionName] { core::RunHandler([&] { runMainAction(ActionName); }); });
}

void TItemScreenBase::addItemCommand(const QString &ActionName, const QString &Caption, const QString &Routine,
                                     bool Related, const QVariantList &MoreArgs)
{
    if (Related)
        addRelatedEntry(ActionName, Caption);
    addScreenCommand(ActionName, Caption, [this, Routine, MoreArgs] {
        core::CallOpenRoutine(Routine, QVariantList{currentItemCode()} + MoreArgs);
    });
}

void TItemScreenBase::setReportsAction(const QString &ReportsAction)
{
    btnReports->show();
    connect(btnReports, &QPushButton::clicked, this, [this, ReportsAction] {
        core::RunHandler([&] {
            runMainAction(ReportsAction);
            if (!pumnuReports->isEmpty())
                common::PopupMenuBelowButton(btnReports, pumnuReports);
        });
    });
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
    return ds->fieldByName(QStringLiteral("ITEMCODE")).asString();
}

bool TItemScreenBase::locateItem(const QString &ItemCode)
{
    if (ItemCode.trimmed().isEmpty() || !qryMaster_->isActive())
        return false;
    // One update of the grid for the whole search.
    qryMaster_->disableControls();
    bool found = false;
    try {
        found = qryMaster_->locate(QStringLiteral("ITEMCODE"), ItemCode);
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
    edtStdMargin->setText(margin ? QString::number(*margin, 'f', 2) : QString());
}

} // namespace items
