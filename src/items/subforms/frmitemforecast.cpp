/*
 * Edits twelve months of forecast for one item and site, starting from a list that joins items to
 * their forecasts. The list row picks the entry row, and the month editors are bound to that row
 * and enabled from its flags. Adding asks for a site first and carries it in m_newSite to
 * newRowDefaults. A save only sets m_saved; the list is reloaded when its page is next shown.
 */
#include "items/subforms/frmitemforecast.h"

#include "common/datasetops.h"
#include "common/lookupvalues.h"
#include "core/editrepository.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace items {

namespace {

const QString kAllSites = QStringLiteral("All Sites");
const QString kForecastSite = QStringLiteral("SITENAME");
const char *const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Gives "INVENTORYFORECAST.JANFORECASTAPPLIES=1 or INVENTORYFORECAST.FEBFORECASTAPPLIES=1 or ..."
// through DEC. Put into the list's case expression, it yields 1 as soon as one month applies and 0
// when none does.
QString anyMonthApplies()
{
    QStringList months;
    for (const char *m : kMonths)
        months << QStringLiteral("INVENTORYFORECAST.%1FORECASTAPPLIES=1").arg(QLatin1String(m));
    return months.join(QStringLiteral(" or "));
}

SubformDeclaration itemForecast()
{
    SubformDeclaration d;
    d.formName = QStringLiteral("frmItemForecast");
    d.caption = QStringLiteral("Item Forecast");
    d.storeName = QStringLiteral("ItemForecast");
    d.modal = false;
    // One row per item and site that has a forecast.
    d.listSelect = QStringLiteral(
                       "select ITEMMASTER.SYSUNIQUEID, ITEMMASTER.ITEMCODE, INVENTORYFORECAST.SITENAME, "
                       "ITEMMASTER.ITEMDESCRIPTION, ITEMMASTER.ITEMUNIT, ITEMMASTER.ITEMSTATUS, ITEMMASTER.ONHANDQTY, "
                       "ITEMMASTER.REORDERLEVEL, ITEMMASTER.REORDERQTY, ITEMMASTER.LEADTIME, ITEMMASTER.PRIMARYSUPPLIER, "
                       "ITEMMASTER.SOURCEDBY, ITEMMASTER.SUPPLYMETHOD, "
                       "case when %1 then 1 else 0 end as SITEFORECASTEXISTS from ITEMMASTER, INVENTORYFORECAST")
                       .arg(anyMonthApplies());
    // The select names two tables without joining them; this condition does it. Without it, 3
    // items and 4 forecasts would give 12 rows instead of 4.
    d.listConditions = {{QStringLiteral("Tablelink"), QStringLiteral("ITEMMASTER.ITEMCODE=INVENTORYFORECAST.ITEMCODE")}};
    d.statusCaption = QStringLiteral("Include Obsolete Status");
    d.statusConditionName = QStringLiteral("StatusExclude");
    // In SQL a null status fails this comparison too, so such a row is left out while the
    // condition is in force.
    d.statusCondition = QStringLiteral("ITEMSTATUS<>'Obsolete'");
    ui::ColumnDecl code{QStringLiteral("ITEMCODE"), QStringLiteral("Item Code"), 120};
    code.alternateCaption = QStringLiteral("ITEMMASTER.ITEMCODE");
    ui::ColumnDecl site{kForecastSite, QStringLiteral("Site Name"), 120};
    site.alternateCaption = QStringLiteral("INVENTORYFORECAST.SITENAME");
    ui::ColumnDecl forecasted{QStringLiteral("SITEFORECASTEXISTS"), QStringLiteral("Forcasted"), 70};
    forecasted.properties.kind = ui::EditorKind::CheckBox;
    d.listColumns = {code,
                     site,
                     {QStringLiteral("ITEMDESCRIPTION"), QStringLiteral("Description"), 260},
                     {QStringLiteral("ITEMUNIT"), QStringLiteral("Unit"), 60},
                     {QStringLiteral("ITEMSTATUS"), QStringLiteral("Status"), 80},
                     forecasted};
    d.table = QStringLiteral("INVENTORYFORECAST");
    // Both values are needed: the item code alone would match the forecasts of all its sites.
    d.entrySelect = QStringLiteral("select * from INVENTORYFORECAST where ITEMCODE=:ITEMCODE and SITENAME=:SITENAME");
    return d;
}

QPointer<TfrmItemForecast> frmItemForecast;

} // namespace

TfrmItemForecast::TfrmItemForecast() : TfrmItemSubform(itemForecast())
{
    // A second name for the same data set, not a copy: what happens to one happens to the other.
    qryForecast_ = qryMasterEntry_;
    // Hidden, but still in the layout, where its position marks the place for the button and the
    // months below.
    gbNotes->hide();
    // The item's stock settings, read only.
    for (const auto &[caption, field] : std::initializer_list<std::pair<const char *, const char *>>{
             {"Status", "ITEMSTATUS"},
             {"OnHand Qty", "ONHANDQTY"},
             {"ReOrder Level", "REORDERLEVEL"},
             {"ReOrder Qty", "REORDERQTY"},
             {"Lead Time", "LEADTIME"},
             {"Primary Supplier", "PRIMARYSUPPLIER"},
             {"Sourced By", "SOURCEDBY"},
             {"Supply Method", "SUPPLYMETHOD"}}) {
        auto *e = new ui::TDBEdit(gbMain);
        e->setDataBinding(qryItemMaster_, QLatin1String(field));
        headerLayout()->addRow(QLatin1String(caption), e);
    }
    btnInventoryAvailability = new QPushButton(QStringLiteral("Inventory Availability"), tsDetail);
    btnInventoryAvailability->setObjectName(QStringLiteral("btnInventoryAvailability"));
    // The item is read at the click, so the button follows the current row.
    connect(btnInventoryAvailability, &QPushButton::clicked, this, [this] {
        core::RunHandler([this] {
            core::CallOpenRoutine(QStringLiteral("ShowInventoryAvailability"), {currentItemCode(), QString()});
        });
    });
    detailLayout()->insertWidget(detailLayout()->indexOf(gbNotes), btnInventoryAvailability);

    gbForecast = new QGroupBox(tsDetail);
    gbForecast->setObjectName(QStringLiteral("gbForecast"));
    auto *grid = new QGridLayout(gbForecast);
    QStringList frequencies;
    // Without the module or the combo the list stays empty, and the month editors are still built.
    if (core::TdmModule *dm = core::dmModule())
        if (core::RepositoryComboEditor *values = dm->Repository->findCombo(QStringLiteral("FORECAST_FREQUENCY")))
            frequencies = values->items;
    int row = 0;
    for (const char *name : kMonths) {
        Month m;
        m.name = QLatin1String(name);
        m.applies = new ui::TDBCheckBox(QStringLiteral("Forecast Applies"), gbForecast);
        m.applies->setObjectName(QStringLiteral("chbx%1ForecastApplies").arg(m.name));
        m.applies->setDataBinding(qryForecast_, m.name + QStringLiteral("FORECASTAPPLIES"));
        m.qty = new ui::TDBEdit(gbForecast);
        m.qty->setObjectName(QStringLiteral("edt%1ForecastQty").arg(m.name));
        m.qty->setDataBinding(qryForecast_, m.name + QStringLiteral("FORECASTQTY"));
        m.frequency = new ui::TDBComboBox(gbForecast);
        m.frequency->setObjectName(QStringLiteral("cbx%1ForecastFreq").arg(m.name));
        m.frequency->setValues(frequencies);
        m.frequency->setDataBinding(qryForecast_, m.name + QStringLiteral("FORECASTFREQ"));
        // "JAN" becomes "J" plus "an", shown as "Jan".
        grid->addWidget(new QLabel(m.name.left(1) + m.name.mid(1).toLower(), gbForecast), row, 0);
        grid->addWidget(m.applies, row, 1);
        grid->addWidget(m.qty, row, 2);
        grid->addWidget(m.frequency, row, 3);
        // enableMonths takes the flags from the data set, not from the box that was clicked, and
        // goes over all months.
        connect(m.applies, &ui::TDBCheckBox::valueChanged, this, [this] { enableMonths(); });
        months << m;
        ++row;
    }
    // The index is asked for again because the button has moved the notes down. If they stood at
    // 2, the button took 2 and the months now take 3, between the two.
    detailLayout()->insertWidget(detailLayout()->indexOf(gbNotes), gbForecast, 1);
    // The flags can also change without a click: by moving to another row, by opening the data
    // set, or by cancelling an edit.
    connect(qryForecast_, &db::DataSet::currentRowChanged, this, [this] { enableMonths(); });
    connect(qryForecast_, &db::DataSet::opened, this, [this] { enableMonths(); });
    connect(qryForecast_, &db::DataSet::stateChanged, this, [this] { enableMonths(); });
    // Several saves in a row cost one reload, as the flag is looked at only when the List page is
    // shown.
    connect(qryForecast_, &db::DataSet::recordPosted, this, [this] { m_saved = true; });
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] {
        if (pcMaster->currentWidget() == tsList)
            listShownAgain();
    });
    // The signals connected above report later changes only, so the first state is set by hand.
    enableMonths();
}

void TfrmItemForecast::enableMonths()
{
    // Without a row no field is read: the title ends after "Site Name:" and every month is
    // disabled.
    const bool row = qryForecast_->isActive() && !qryForecast_->isEmpty();
    gbForecast->setTitle(QStringLiteral("Forecast Settings - Site Name:") + QLatin1Char(' ')
                         + (row ? qryForecast_->fieldByName(kForecastSite).asString() : QString()));
    for (const Month &m : std::as_const(months)) {
        const bool applies = row && qryForecast_->fieldByName(m.name + QStringLiteral("FORECASTAPPLIES")).asBool();
        m.qty->setEnabled(applies);
        m.frequency->setEnabled(applies);
    }
}

void TfrmItemForecast::detailShown()
{
    enableMonths();
}

// The base decides first and this method then overrules it for Add and Delete. Neither is offered
// during an edit. Add stays enabled on an empty list; acAddExecute itself returns when there is no
// item.
void TfrmItemForecast::updateActions()
{
    TfrmItemSubform::updateActions();
    const bool editing = qryForecast_->isEditing();
    const bool onList = pcMaster->currentWidget() == tsList;
    acAdd->setEnabled(!editing);
    acDelete->setEnabled(!editing && onList && qryItemMaster_->isActive() && !qryItemMaster_->isEmpty());
}

// newRowDefaults receives only the row, so the site chosen here travels in m_newSite. It has to be
// filled before the base method runs and is cleared after it, which leaves it empty for the next
// Add.
void TfrmItemForecast::acAddExecute()
{
    core::RunHandler([this] {
        if (currentItemCode().isEmpty() || qryForecast_->isEditing())
            return;
        m_newSite = common::GetLookupValue(1018);
    });
    // Covers both an early return above and a lookup that gave no site; no row is begun in either
    // case.
    if (m_newSite.isEmpty())
        return;
    TfrmItemSubform::acAddExecute();
    m_newSite.clear();
}

// Every month starts switched off with quantity 0, which checkBeforePost accepts. The frequencies
// are not set here.
void TfrmItemForecast::newRowDefaults(db::DataSet &entry)
{
    entry.fieldByName(kForecastSite).setValue(m_newSite);
    for (const char *m : kMonths) {
        entry.fieldByName(QLatin1String(m) + QStringLiteral("FORECASTAPPLIES")).setValue(0);
        entry.fieldByName(QLatin1String(m) + QStringLiteral("FORECASTQTY")).setValue(0);
    }
}

// Throwing refuses the whole row at the first month that fails. January applying with 0 is
// refused; February not applying with 0 passes, so unused months need no clean-up.
void TfrmItemForecast::checkBeforePost(db::DataSet &entry)
{
    // The months that apply need a quantity.
    for (const char *m : kMonths) {
        const QString month = QLatin1String(m);
        if (entry.fieldByName(month + QStringLiteral("FORECASTAPPLIES")).asBool()
            && entry.fieldByName(month + QStringLiteral("FORECASTQTY")).asDouble() <= 0)
            throw core::RecordRefused(QStringLiteral("Please enter a Qty greater than zero"));
    }
}

void TfrmItemForecast::acDeleteExecute()
{
    core::RunHandler([this] {
        // The page is tested here too, so the rule holds even if the action runs without its
        // enabled state having been brought up to date.
        if (pcMaster->currentWidget() != tsList || currentItemCode().isEmpty())
            return;
        // The site comes from the list row, and letter case is ignored, so "ALL SITES" is refused
        // as well.
        if (qryItemMaster_->fieldByName(kForecastSite).asString().compare(kAllSites, Qt::CaseInsensitive) == 0) {
            core::ShowMessageDialog(QStringLiteral("You cannot delete the forecast record for \"All Sites\""),
                                    core::MsgKind::Information, ui::BtnOK);
            return;
        }
        // The row to delete is in the entry data set, which may still be closed while the list is
        // shown.
        if (!qryForecast_->isActive())
            qryForecast_->open();
        if (qryForecast_->isEmpty())
            return;
        // The count tells whether a row really went. With 1 before and 0 after, the list is
        // refreshed; if the user declines, it stays 1 and the list is left alone.
        const int before = qryForecast_->recordCount();
        common::DeleteRecordWithConfirm(*qryForecast_);
        if (qryForecast_->recordCount() < before)
            qryItemMaster_->refresh();
    });
}

void TfrmItemForecast::listShownAgain()
{
    if (!m_saved)
        return;
    // Cleared before the reload, so one save leads to one attempt even if the reload fails.
    m_saved = false;
    // The list again, on the forecast just saved.
    core::RunHandler([this] {
        // Taken before the list closes, because the entry belongs to the list row and may change
        // with it. Item and site are both needed, since an item can have a list row for each of
        // several sites.
        const QVariantList key{qryForecast_->fieldByName(QStringLiteral("ITEMCODE")).value(),
                               qryForecast_->fieldByName(kForecastSite).value()};
        // Controls stay switched off until the saved row has been found, so they need not follow
        // the steps in between.
        qryItemMaster_->disableControls();
        qryItemMaster_->close();
        qryItemMaster_->open();
        qryItemMaster_->locate(QStringLiteral("ITEMCODE;SITENAME").split(QLatin1Char(';')), key,
                               db::LocateCaseInsensitive);
        qryItemMaster_->enableControls();
    });
    DBView->setFocus();
}

void ShowItemForecast(const QString &ItemCode)
{
    ShowItemSubform(frmItemForecast, ItemCode);
}

} // namespace items
