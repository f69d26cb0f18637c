#include "editrepository.h"

#include "common/lookupeditors.h"

namespace core {

namespace {

using Edit = ui::TButtonEdit;

// The check of a typed text through a handler of the lookup editors.
using Validator = void (*)(Edit *, QString &, QString &, bool &);
std::function<bool(Edit &, QString &, QString &)> validation(Validator handler)
{
    return [handler](Edit &edit, QString &displayValue, QString &errorText) {
        bool error = false;
        handler(&edit, displayValue, errorText, error);
        return error;
    };
}

std::unique_ptr<ui::ButtonEditorItem> buttonItem(const QString &name, int buttons)
{
    auto item = std::make_unique<ui::ButtonEditorItem>();
    item->name = name;
    item->buttons = buttons;
    item->buttonCaptions = QStringList(buttons, QString());
    return item;
}

} // namespace

EditRepository::EditRepository()
{
    // Domain-named drop-downs start empty and are filled from the database
    // after each connection.
    for (const char *domain :
         {"SCRIPT_STYLE", "SQL_TYPE", "SCHEDULE_TYPE", "SCHEDULE_OUTPUTTYPE", "CONTAINER_TRACKING", "ACTIVE_INACTIVE",
          "ITEM_STATUS", "SOURCED_BY", "CONFIGURED_BY", "SUPPLY_METHOD", "ABC_CLASS", "REORDER_BASIS",
          "CODE_STRUCTURE", "FREQUENCY_PERIOD", "PREDICTIVE_STYLE", "DESCRIPTOR_USE", "DESCRIPTOR_SOURCEDBY",
          "SUBCONTRACTOR_QTYSTYLE", "QTY_AGGREGATE", "QTY_LINKEDTO", "ONCHARGE_ACTION"})
        m_combos << RepositoryComboEditor{QString::fromLatin1(domain), DomainTag, {}};
    // Whether an item's bar code is the company's own or a supplier's.
    m_combos << RepositoryComboEditor{QStringLiteral("INTERNAL_EXTERNAL"), DomainTag, {}};

    // The screens whose lists a per-user filter may narrow, after the two
    // entries that name a lookup instead.
    m_combos << RepositoryComboEditor{
        QStringLiteral("FilterScreensCombo"),
        0,
        {QStringLiteral("Add Lookup by Index"), QStringLiteral("Add Lookup by Tablename"),
         QStringLiteral("Assembly Orders"), QStringLiteral("Bank Deposits"),
         QStringLiteral("Batch Entry - Descriptors"), QStringLiteral("Batch Entry - Items"),
         QStringLiteral("Batch Invoicing"), QStringLiteral("Call Centre"), QStringLiteral("Customer Assets"),
         QStringLiteral("Customer Deposits"), QStringLiteral("Customer Payments"), QStringLiteral("Customers"),
         QStringLiteral("Descriptor Costing"), QStringLiteral("Descriptor Pricing"), QStringLiteral("Descriptors"),
         QStringLiteral("Drag & Drop Items"), QStringLiteral("Inventory Availability"),
         QStringLiteral("Item Costing"), QStringLiteral("Item Pricing"), QStringLiteral("Items"),
         QStringLiteral("Job Orders"), QStringLiteral("Job Pending Invoices"), QStringLiteral("Labour Codes"),
         QStringLiteral("POS History"), QStringLiteral("Projects"), QStringLiteral("Purchase Invoicing"),
         QStringLiteral("Purchase Orders"), QStringLiteral("Purchase Receipts"),
         QStringLiteral("Purchase Shipments"), QStringLiteral("Sales Deliveries"), QStringLiteral("Sales Orders"),
         QStringLiteral("Service Orders Required"), QStringLiteral("Suppliers"), QStringLiteral("Timesheets")}};
    const auto gridClick = [](Edit &e, int button) { common::GridOneButtonLookupPropertiesButtonClick(&e, button); };
    const auto formClick = [](Edit &e, int button) { common::EditTwoButtonLookupPropertiesButtonClick(&e, button); };
    const auto formChange = [](Edit &e) { common::EditTwoButtonLookupPropertiesChange(&e); };

    auto grid = buttonItem(kGridOneButtonLookup, 1);
    grid->buttonClick = gridClick;
    grid->validate = validation(common::GridOneButtonLookupPropertiesValidate);
    grid->enter = [](Edit &e) { common::cxGridViewOnEditing(&e); };

    auto gridReadOnly = buttonItem(kGridOneButtonLookupReadOnly, 1);
    gridReadOnly->readOnly = true;
    gridReadOnly->buttonClick = gridClick;
    gridReadOnly->validate = validation(common::GridOneButtonLookupPropertiesValidate);

    auto paramGrid = buttonItem(kParamGridOneButtonLookup, 1);
    paramGrid->buttonClick = [](Edit &e, int button) {
        common::ParamGridOneButtonLookupPropertiesButtonClick(&e, button);
    };

    auto twoButtons = buttonItem(kEditTwoButtonLookup, 2);
    twoButtons->validateOnEnter = false;
    twoButtons->buttonClick = formClick;
    twoButtons->change = formChange;
    twoButtons->validate = validation(common::EditTwoButtonLookupPropertiesValidate);
    twoButtons->enter = [](Edit &e) { common::cxEditOnEnterTwoButton(&e); };

    auto oneButton = buttonItem(kEditOneButtonLookup, 1);
    oneButton->validateOnEnter = false;
    oneButton->buttonClick = formClick;
    oneButton->change = formChange;
    oneButton->validate = validation(common::EditTwoButtonLookupPropertiesValidate);
    oneButton->enter = [](Edit &e) { common::cxEditOnEnterOneButton(&e); };

    auto scan = buttonItem(kEditLookupAndScan, 2);
    scan->buttonCaptions = {QString(), QStringLiteral("Bar Code")};
    scan->validateOnEnter = false;
    scan->buttonClick = formClick;
    scan->enter = [](Edit &e) { common::cxEditOnEnterScan(&e); };

    for (auto *item : {&grid, &gridReadOnly, &paramGrid, &twoButtons, &oneButton, &scan})
        m_buttons.push_back(std::move(*item));
    for (const auto &item : m_buttons)
        ui::registerButtonEditorItem(item.get());
}

EditRepository::~EditRepository()
{
    for (const auto &item : m_buttons)
        ui::unregisterButtonEditorItem(item.get());
}

RepositoryComboEditor *EditRepository::findCombo(const QString &name)
{
    for (RepositoryComboEditor &c : m_combos)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QList<ui::ButtonEditorItem *> EditRepository::buttonEditors() const
{
    QList<ui::ButtonEditorItem *> list;
    for (const auto &item : m_buttons)
        list << item.get();
    return list;
}

ui::ButtonEditorItem *EditRepository::findButtonEditor(const QString &name) const
{
    for (const auto &item : m_buttons)
        if (item->name.compare(name, Qt::CaseInsensitive) == 0)
            return item.get();
    return nullptr;
}

ui::EditorProperties RepositoryEditor(const QString &Name, const QString &FirstButtonCaption)
{
    ui::EditorProperties p;
    p.kind = ui::EditorKind::ButtonLookup;
    p.repositoryName = Name;
    if (!FirstButtonCaption.isEmpty())
        p.buttonCaptions = {FirstButtonCaption};
    return p;
}

} // namespace core
