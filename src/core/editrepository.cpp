#include "editrepository.h"
#include "webfilecontenttypes.h"
#include "commonhost.h"
#include "core/additionalfieldeditors.h"

#include <algorithm>
#include "platform/os/printers.h"
#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

namespace core {

EditRepository::~EditRepository()
{
    for (const auto &item : m_checkCombos)
        ui::unregisterCheckComboItem(item.get());
    for (const auto &item : m_openedCombos)
        ui::unregisterComboEditorItem(item.get());
    ui::unregisterButtonEditorItem(m_additionalButton.get());
}

EditRepository::EditRepository()
{
    CurrencyEditor.kind = ui::EditorKind::Currency;
    // The check combos' handlers are the common routines'.
    for (const bool grid : {true, false}) {
        auto item = std::make_unique<ui::CheckComboItem>();
        item->name = grid ? kGridCheckCombo : kStdCheckComboProperties;
        item->delimiter = QStringLiteral(",");
        item->initPopup = [grid](ui::TCheckComboBox &combo) {
            commonHost().CheckComboPropertiesInitPopup(grid, combo);
        };
        item->statesToEditValue = [grid](const ui::TCheckComboBox &combo) {
            QString value;
            commonHost().CheckComboPropertiesStatesToEditValue(grid, combo, value);
            return value;
        };
        item->editValueToStates = [grid](ui::TCheckComboBox &combo, const QVariant &value) {
            commonHost().CheckComboPropertiesEditValueToStates(grid, combo, value);
        };
        ui::registerCheckComboItem(item.get());
        m_checkCombos.push_back(std::move(item));
    }
    // The company's tables, read as the list first opens; a table's
    // columns, read afresh as it opens on a row that names the table.
    auto tables = std::make_unique<ui::ComboEditorItem>();
    tables->name = QStringLiteral("ComboTableNames");
    tables->initPopup = [this](QComboBox &combo, db::DataSet *) {
        RepositoryComboEditor *names = findCombo(QStringLiteral("ComboTableNames"));
        if (!names)
            return;
        if (names->items.isEmpty())
            names->items = CompanyTableNames();
        const QString current = combo.currentText();
        combo.clear();
        combo.addItems(names->items);
        combo.setCurrentText(current);
    };
    auto fields = std::make_unique<ui::ComboEditorItem>();
    fields->name = QStringLiteral("ComboFieldNames");
    fields->initPopup = [this](QComboBox &combo, db::DataSet *dataSet) {
        RepositoryComboEditor *names = findCombo(QStringLiteral("ComboFieldNames"));
        if (!names)
            return;
        names->items.clear();
        combo.clear();
        db::Field *table = dataSet ? dataSet->findField(QStringLiteral("TABLENAME")) : nullptr;
        if (!table && dataSet)
            table = dataSet->findField(QStringLiteral("LINKEDTABLENAME"));
        if (table && !table->asString().trimmed().isEmpty())
            names->items = TableFieldNames(table->asString().trimmed());
        combo.addItems(names->items);
    };
    for (auto *item : {&tables, &fields}) {
        ui::registerComboEditorItem(item->get());
        m_openedCombos.push_back(std::move(*item));
    }
    // The button editor of the additional fields' columns and rows.
    m_additionalButton = MakeAdditionalButtonEditItem();
    ui::registerButtonEditorItem(m_additionalButton.get());
    // Domain-named drop-downs start empty and are filled from the database
    // after each connection.
    for (const char *domain :
         {"SCRIPT_STYLE", "SQL_TYPE", "SCHEDULE_TYPE", "SCHEDULE_OUTPUTTYPE", "CONTAINER_TRACKING", "ACTIVE_INACTIVE",
          "ITEM_STATUS", "SOURCED_BY", "CONFIGURED_BY", "SUPPLY_METHOD", "ABC_CLASS", "REORDER_BASIS",
          "CODE_STRUCTURE", "FREQUENCY_PERIOD", "PREDICTIVE_STYLE", "DESCRIPTOR_USE", "DESCRIPTOR_SOURCEDBY",
          "SUBCONTRACTOR_QTYSTYLE", "QTY_AGGREGATE", "QTY_LINKEDTO", "ONCHARGE_ACTION", "HAZARD_STYLE",
          "BATCH_STATUS", "BATCH_SUPPLYSTYLE", "FORECAST_FREQUENCY", "SITE_ORDERCLASS", "MANUAL_RULES",
          "CONTAINER_STATUS", "CONTAINER_HOLD", "LABEL_OPTIONS"})
        m_combos << RepositoryComboEditor{QString::fromLatin1(domain), DomainTag, {}};
    // The word lists of the stock batches.
    for (const char *domain : {"ADJUSTMENT_COMPANY", "TRANSFER_STYLE", "TRANSFER_ALLOCATION"})
        m_combos << RepositoryComboEditor{QString::fromLatin1(domain), DomainTag, {}};
    // How two item lists of a cross-contamination matrix relate, how a
    // supplier contract runs and what it supplies, and what a
    // sub-contractor's entries become.
    for (const char *domain : {"CROSSCONTAMINATION_STYLE", "DIRECTIONAL_STYLE", "CONTRACT_TERMSTYLE",
                               "CONTRACT_VALUESTYLE", "DESCRIPTOR_ITEM", "SUBCONTRACTOR_GENERATED",
                               "SUBCONTRACTOR_CLAIMSTYLE"})
        m_combos << RepositoryComboEditor{QString::fromLatin1(domain), DomainTag, {}};
    // What a customer deposit is held against, and a slip's print status.
    for (const char *domain : {"DEPOSIT_FOR", "PRINT_STATUS"})
        m_combos << RepositoryComboEditor{QString::fromLatin1(domain), DomainTag, {}};
    // What a project's budget line is for, and what narrows it.
    for (const char *domain : {"PROJECTBUDGET_STYLE", "PROJECTBUDGET_STYLE2"})
        m_combos << RepositoryComboEditor{QString::fromLatin1(domain), DomainTag, {}};
    // The same of a job's budget lines, and whether a job's requirement is
    // the whole job's or one task's.
    for (const char *domain : {"JOBBUDGET_STYLE", "JOBBUDGET_STYLE2", "JOB_LEVEL"})
        m_combos << RepositoryComboEditor{QString::fromLatin1(domain), DomainTag, {}};
    // Where a company asset went.
    m_combos << RepositoryComboEditor{QStringLiteral("TRANS_SITE"), DomainTag, {}};
    // Whether an item's bar code is the company's own or a supplier's.
    m_combos << RepositoryComboEditor{QStringLiteral("INTERNAL_EXTERNAL"), DomainTag, {}};
    // The words of recurring contracts: status, type, style and the unit
    // of their invoice frequency.
    for (const char *domain : {"OPEN_CLOSED_ONHOLD", "CONTRACT_TYPE", "CONTRACT_STYLE", "DAYS_MONTHS"})
        m_combos << RepositoryComboEditor{QString::fromLatin1(domain), DomainTag, {}};
    // The words of general budgets: class, value type, line styles and
    // which customer of a sale counts.
    for (const char *domain : {"BUDGET_CLASS", "BUDGET_VALUETYPE", "BUDGET_STYLE", "BILLING_DELIVERY"})
        m_combos << RepositoryComboEditor{QString::fromLatin1(domain), DomainTag, {}};
    // The drop-downs of the code and rules tables of the Types editor.
    for (const char *domain :
        {"PAYMENT_STYLE", "PAYMENT_STATUS", "PAYMENT_DISCOUNTSTYLE", "TAX_TYPE", "PURCHASE_STATUS", "ORDER_STATUS", "SALES_STYLE", "ORDER_PRINTSTATUS", "PRINT_STATUS", "ONESTEP_INVOICE", "FINANCECHARGE_STYLE",
         "BANKING_METHOD", "COSTCENTRE_MAPPINGTYPE", "COSTCENTRE_FXMAPPINGTYPE", "ACCOUNTINGLINK_STYLE",
         "EVOLUTIONLIVE_VERSION", "APPROVAL_SCOPE", "REMAININGORORDER_STYLE", "INVOICE_STYLE",
         "OUTPUT_STOCKVALUE", "FREIGHT_DIMENSION", "WEEK_DAY", "CAPABILITY_TYPES", "ASSIGNMENT_TYPE",
         "CAPTION_TYPE", "SETUP_GROUPING", "FNC_STYLE", "REUSABLE_TYPE", "CONTAINER_STYLE", "CONTAINER_SSCC",
         "REPLENISHMENT_HORIZON", "FORECAST_STYLE", "FORECAST_FROM", "FORECAST_HISTORYSOURCE",
         "PRIORITY_SEQUENCE", "ORDERFULFILMENT_TYPE", "ASSEMBLY_EXPLOSION", "DAILY_WEEKLY", "START_TAB",
         "PURCHASELINE_TYPE", "RECEIPT_STYLE", "PURCHASEINVOICE_STYLE", "INVOICEVAR_REOPENING",
         "CONSOLIDATE_PURCHASE", "SHIPMENT_ALLOCATION", "ORDER_NUMBERING", "ITEM_COSTMETHOD", "ASSEMBLYLINE_TYPE",
         "ASSEMBLY_COSTSTYLE", "ROLLUP_COSTTYPE", "CLOSE_DATE", "SALESLINE_TYPE", "DIRECTINVOICELINE_TYPE",
         "QUOTE_STYLE", "QUOTE_LINEPRINTING", "PAYMENT_APPLYDATE", "UNAPPLIED_PAYMENTS", "DELIVERYQTY_BASIS",
         "READYTOINVOICE_DELIVERED", "SHIPPED_ACTION", "LINEENTRY_MODE", "DEPOSIT_DELETIONDATE",
         "PAYMENT_DELETIONDATE", "ONESTEP_INVOICEDATE", "CREDITLIMIT_LEVEL", "START_MONTH",
         "ONESTEP_INVOICEPRINT", "ONESTEP_ACTION", "STOCK_SOURCING", "BACKFLUSH_POLICY", "FREESTOCKDATE_TYPE",
         "INVENTORYVALUATION_STYLE", "PACKSIZE_ONHANDCALC", "QTY_TYPE", "LEVEL_NEGATIVESTOCK",
         "REORDER_DAYSBASIS", "PROJECTED_PERIOD", "ITEMSTATUS_CONTROL", "RESERVATION_STYLE", "GENERALRES_STYLE",
         "COMPLETION_ESTIMATE", "NONCHARGE_POSTING", "WIPVARPOSTING", "FIXED_VALUEPERCENT", "JOBPOSTING_STYLE",
         "JOBDELIVERY_MODE", "CONTINUOUS_JOB", "TEAM_EMPLOYEE", "TIMESHEET_TYPES", "LABOURCODE_USED", "VARIABLEOH_STYLE",
         "DEFAULT_LABOURCOST", "TIMESHEET_STYLE", "INTERPRETED_STYLE"})
        m_combos << RepositoryComboEditor{QString::fromLatin1(domain), DomainTag, {}};
    m_combos << RepositoryComboEditor{QStringLiteral("RESOURCE_TYPE"), DomainTag, {}};
    // The words of the discount and order-pricing matrices.
    for (const char *domain : {"DISCOUNT_LEVEL", "PRODUCT_LEVEL", "ORDERPRICE_FOR", "ORDERPRICE_STYLE",
                               "ORDERPRICE_QTYMETHOD", "ORDERPRICE_CODETYPE", "PRICING_TAX"})
        m_combos << RepositoryComboEditor{QString::fromLatin1(domain), DomainTag, {}};
    // Where a job task stands, how it meets the task before it, and which
    // labour codes its resources may plan under.
    m_combos << RepositoryComboEditor{QStringLiteral("TASK_STATUS"), DomainTag, {}};
    // Where a project stands ("Closed" hides it from the lists) and whom it
    // is for.
    m_combos << RepositoryComboEditor{QStringLiteral("PROJECT_STATUS"), DomainTag, {}};
    m_combos << RepositoryComboEditor{QStringLiteral("PROJECT_FOR"), DomainTag, {}};
    m_combos << RepositoryComboEditor{QStringLiteral("STEP_OVERLAP"), DomainTag, {}};
    m_combos << RepositoryComboEditor{QStringLiteral("LABOURCODE_RULE"), DomainTag, {}};
    // The kind of a contact's company, how an employee is engaged, and why
    // an employee is away.
    m_combos << RepositoryComboEditor{QStringLiteral("CONTACT_TYPE"), DomainTag, {}};
    m_combos << RepositoryComboEditor{QStringLiteral("EMPLOYEE_CLASSIFICATION"), DomainTag, {}};
    m_combos << RepositoryComboEditor{QStringLiteral("ABSENTEE_TYPE"), DomainTag, {}};
    // How far the mobile product reaches a linked document.
    m_combos << RepositoryComboEditor{QStringLiteral("MOBILITY_ACCESS"), DomainTag, {}};
    // What a quadrant of a user's desktop views shows, and what the
    // operations centre may leave out for a user.
    m_combos << RepositoryComboEditor{QStringLiteral("DESKTOPVIEW_TYPE"), DomainTag, {}};
    m_combos << RepositoryComboEditor{QStringLiteral("OPCENTRE_EXCLUSIONTYPE"), DomainTag, {}};
    // The basis the aging and the statements age an item from.
    m_combos << RepositoryComboEditor{QStringLiteral("PERIOD_DATETYPE"), DomainTag, {}};
    // The word lists of the customer record.
    for (const char *domain : {"CUSTOMER_STYLE", "INVOICE_CONSOLIDATION", "OUTPUT_METHOD"})
        m_combos << RepositoryComboEditor{QString::fromLatin1(domain), DomainTag, {}};
    // The drop-downs of the CRM, service, mobility, system, reporting, e-mail,
    // point-of-sale and remaining rules tables of the Types editor.
    for (const char *domain :
        {"ALERT_EMAIL", "ASSEMBLYSCHEDULE_LOGIC", "ASSETBARCODE_STYLE", "ASSIGNMENT_ACTUALRESOURCE",
         "ASSIGNMENT_ACTUALS", "ASSIGNMENT_SHIFT", "ASSIGNMENT_STEPDURATION", "ASSIGNMENT_TASKDURATION",
         "ASSIGN_ASSEMBLYTRACKING", "ASSIGN_JOBTRACKING", "ASSYMATERIAL_POSTING", "CALL_METHOD",
         "CORRECTIVE_ACTIONTYPE", "COUNTEDLINE_STYLE", "CREATE_PROSPECTCUSTOMER", "CROSSREFMATCH_STYLE",
         "CURRENCY_QUANTITY", "CUSTOMERBARCODE_STYLE", "CUSTOMERNOTE_SOURCE", "DATE_VALUE_CURRENCY",
         "DAYS_MONTHS", "DELIVERYBARCODE_STYLE", "DESCRIPTOR_PRICEMETHOD", "DYNAMICCL_JOBNOTEFIELD",
         "DYNAMICITEMS_BULLET", "EMAILADDRESS_STYLE", "EMAIL_ACTION", "EMPLOYEEBARCODE_STYLE",
         "FORMMESSAGE_NAMES", "GENERALBARCODE_STYLE", "ITEM_PRICEMETHOD", "JOBMATERIAL_POSTING",
         "JOBNOTE_SOURCE", "JOBSCHEDULE_LOGIC", "LINKEDTO_FIELDSTYLE", "LINKEDTO_STYLE",
         "LOCATIONBARCODE_STYLE", "MAPPED_DRIVE", "MATERIALINCLUDE_STYLE", "MESSAGE_LEVEL", "MOBILE_TYPES",
         "MOBILITY_RECORDTYPES", "NOTIFICATION_LEVEL", "NOTIFICATION_METHOD", "ONOFF_SITE", "ORDER_SCREEN",
         "PICKING_SEQUENCE", "POS_ORDERSTYLE", "POS_PAYSTYLE", "POS_SELECTCUSTOMER", "PRICING_STYLE",
         "PRINTSUBJECT_TYPES", "PRODUCTBARCODE_STYLE", "REPORTING_PERIODTYPES", "REPORT_GROUPING",
         "RESPONSE_SCALE", "RULESBACKGROUND_STYLE", "RULESBUTTON_STYLE", "RULESBUTTON_TRANSPARENCY",
         "SEGMENTED_CODESTYLE", "SUPPLIERNOTE_SOURCE", "TRANSFERSTART_DAY", "WEBREPORT_LOOKUP",
         "ROUND_STYLE"})
        m_combos << RepositoryComboEditor{QString::fromLatin1(domain), DomainTag, {}};
    // The word lists of a customer asset and of its planned and recurring
    // servicing.
    for (const char *domain :
         {"ASSET_STYLE", "CONFIRMED_NOTCONFIRMED", "ASSETRECURRING_STYLE", "ASSETRECURRING_WEEKDAY", "DAYS_WEEKS_MONTHS"})
        m_combos << RepositoryComboEditor{QString::fromLatin1(domain), DomainTag, {}};
    // The boxes of a call-centre ticket and the call centre's prospect option.
    for (const char *domain : {"CALL_PRIORITY", "CALL_RELATESTO", "COMPANY_TYPE", "PROSPECT_CUSTOMER"})
        m_combos << RepositoryComboEditor{QString::fromLatin1(domain), DomainTag, {}};

    // Fixed lists of the code and rules tables.
    const auto fixed = [this](const char *name, QStringList items) {
        m_combos << RepositoryComboEditor{QString::fromLatin1(name), 0, std::move(items)};
    };
    // How the orders of a sales, purchase or job type are numbered.
    fixed("OrderNumberingCombo", {QStringLiteral("Automatic"), QStringLiteral("Manual"), QStringLiteral("Prefix")});
    // What a job type is used for.
    fixed("JobStyleCombo", {QStringLiteral("Customer"), QStringLiteral("Customer Asset"),
                            QStringLiteral("Company Asset"), QStringLiteral("Rental")});
    // The status a new job of a job type starts in.
    fixed("OrderCreationStatus", {QStringLiteral("Quote"), QStringLiteral("Planned"), QStringLiteral("Open"),
                                  QStringLiteral("OnHold")});
    // The planned cost of descriptor, labour, kitset and task-bill lines.
    fixed("DescriptorCostMethodCombo",
          {QStringLiteral("Last"), QStringLiteral("Standard"), QStringLiteral("Buy Price")});
    fixed("LabourCostMethodCombo", {QStringLiteral("Standard"), QStringLiteral("Employee")});
    fixed("KitsetandTBCostMethodCombo", {QStringLiteral("Components"), QStringLiteral("Standard")});
    // Where a customer asset was taken.
    fixed("AssetTransSiteCombo", {QStringLiteral("Customer Site"), QStringLiteral("Company Site"),
                                  QStringLiteral("Supplier Site")});
    // How a customer is reminded of an asset's planned service.
    fixed("ReminderStyleCombo", {QStringLiteral("Phone"), QStringLiteral("Email"), QStringLiteral("Letter")});
    // The unit of a job's estimated duration.
    fixed("DurationCombo", {QStringLiteral("Minutes"), QStringLiteral("Hours")});
    // The kinds of record a linked document is filed under, as offered; the
    // screens that open the documents of a record store their own words too.
    fixed("DocumentTypes",
          {QStringLiteral("Item"), QStringLiteral("Descriptor"), QStringLiteral("Labour"),
           QStringLiteral("Company Asset"), QStringLiteral("Employee"), QStringLiteral("Customer Asset"),
           QStringLiteral("Customer"), QStringLiteral("Supplier"), QStringLiteral("Project"),
           QStringLiteral("Knowledge Base"), QStringLiteral("Job"), QStringLiteral("Sales"), QStringLiteral("Assembly"),
           QStringLiteral("Purchasing"), QStringLiteral("Call Ticket"), QStringLiteral("Item Batch")});
    // How the goods of a job line are supplied; a line that is not an item
    // is always sourced on demand.
    fixed("SupplyMethodCombo", {QStringLiteral("Source on Demand"), QStringLiteral("Supply from Stock")});
    fixed("SupplyMethodNonStockCombo", {QStringLiteral("Source on Demand")});
    // Whether a bill or order line is used on every unit made or once per
    // order's set-up; what else a bill makes besides its item.
    fixed("RUN_SETUP", {QStringLiteral("Run"), QStringLiteral("Setup")});
    fixed("ByProdCoProd", {QStringLiteral("ByProduct"), QStringLiteral("CoProduct")});
    // The job line types a new job line may take (task bills are added otherwise).
    fixed("JobLineTypeNoTB", {QStringLiteral("Item"), QStringLiteral("Descriptor"), QStringLiteral("Labour"),
                              QStringLiteral("Kitset")});
    // The pictures of the payment methods, by their number in the image list:
    // 0 cash, 1 cheque, 2 credit card, 3 debit card, 4 direct credit, 5 voucher,
    // 6 account, 7 other.
    fixed("ComboPaymentTypeImage", {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                    QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                    QStringLiteral("7")});

    // The 37 business modules that carry additional fields, in alphabetical order.
    {
        QStringList modules;
        for (const AdditionalFieldModule &m : AdditionalFieldModules())
            modules << m.caption;
        std::sort(modules.begin(), modules.end());
        fixed("ModuleCombo", modules);
    }
    // The kinds of value of an additional field, a property or a constant.
    fixed("DataTypeCombo", {QStringLiteral("Text"), QStringLiteral("Decimal"), QStringLiteral("Integer"),
          QStringLiteral("Currency"), QStringLiteral("Yes/No"), QStringLiteral("Date"),
          QStringLiteral("Time")});
    // The screens whose saves can run a data-trigger script.
    fixed("OrderDataScriptScreensCombo", {QStringLiteral("Sales Orders"), QStringLiteral("Sales Deliveries"),
          QStringLiteral("Sales Invoices"), QStringLiteral("Job Orders"), QStringLiteral("Purchase Orders"),
          QStringLiteral("Purchase Receipts"), QStringLiteral("Purchase Invoices"),
          QStringLiteral("Assembly Orders"), QStringLiteral("Point of Sale"), QStringLiteral("Customers"),
          QStringLiteral("Suppliers"), QStringLiteral("Items")});
    // The order screens that offer order scripts.
    fixed("OrderScriptScreensCombo", {QStringLiteral("Sales Orders"), QStringLiteral("Job Orders"),
          QStringLiteral("Purchase Orders"), QStringLiteral("Assembly Orders"),
          QStringLiteral("Point of Sale")});
    // The order screens that can show a user-defined tab.
    fixed("UserDefTabScreensCombo", {QStringLiteral("Sales Orders"), QStringLiteral("Job Orders"),
          QStringLiteral("Purchase Orders"), QStringLiteral("Assembly Orders")});
    // The keys a user shortcut can take (Ctrl with a letter).
    fixed("SystemShortcutsCombo", {QStringLiteral("Ctrl+A"), QStringLiteral("Ctrl+B"),
          QStringLiteral("Ctrl+E"), QStringLiteral("Ctrl+F"), QStringLiteral("Ctrl+G"),
          QStringLiteral("Ctrl+H"), QStringLiteral("Ctrl+I"), QStringLiteral("Ctrl+J"),
          QStringLiteral("Ctrl+K"), QStringLiteral("Ctrl+L"), QStringLiteral("Ctrl+M"),
          QStringLiteral("Ctrl+N"), QStringLiteral("Ctrl+O"), QStringLiteral("Ctrl+P"),
          QStringLiteral("Ctrl+Q"), QStringLiteral("Ctrl+R"), QStringLiteral("Ctrl+T"),
          QStringLiteral("Ctrl+U"), QStringLiteral("Ctrl+Y")});
    // The main-menu categories a user-defined menu entry goes under.
    fixed("ComboMenuModules", {QStringLiteral("File"), QStringLiteral("Sales"), QStringLiteral("Purchasing"),
          QStringLiteral("Inventory"), QStringLiteral("Jobs"), QStringLiteral("Assembly"),
          QStringLiteral("CRM"), QStringLiteral("Service"), QStringLiteral("Financial"),
          QStringLiteral("Reporting"), QStringLiteral("General")});
    // The statements a data trigger, an audit or a notification follows.
    fixed("ComboSQLTypes", {QStringLiteral("Insert"), QStringLiteral("Update"), QStringLiteral("Delete")});
    // Where a POS station prints its receipts.
    fixed("PrintToCombo", {QStringLiteral("Printer"), QStringLiteral("Screen"), QStringLiteral("None")});
    // The mode a POS station starts a sale in.
    fixed("POSSalesModeCombo", {QStringLiteral("Sale"), QStringLiteral("Return"), QStringLiteral("Layby")});
    // The company types of the operations centre, in the order its "Type"
    // box offers them: the types its activities, key figures and
    // statistics are kept under.
    fixed("OPCentreCompanyTypeCombo", {QStringLiteral("Customer"), QStringLiteral("Supplier"),
          QStringLiteral("Customer Asset"), QStringLiteral("Sales"), QStringLiteral("Jobs"),
          QStringLiteral("Purchasing"), QStringLiteral("Manufacturing"), QStringLiteral("Un-Assigned Emails"),
          QStringLiteral("To Do")});
    // What an operations-centre activity opens.
    fixed("StyleofActivityCombo", {QStringLiteral("Screen"), QStringLiteral("Table")});
    // What a desktop tile opens.
    fixed("DesktopTileLinkTypeCombo", {QStringLiteral("System Action"), QStringLiteral("URL"),
          QStringLiteral("File")});
    // The sizes of a desktop tile.
    fixed("DesktopTileSizesCombo", {QStringLiteral("Small"), QStringLiteral("Regular"),
          QStringLiteral("Large"), QStringLiteral("Extra Large")});
    // The colours of a desktop tile's caption.
    fixed("DesktopTilesCaptionColour", {QStringLiteral("White"), QStringLiteral("Black")});
    // The pictures of desktop tiles, by their number in the image list.
    fixed("DesktopImageComboBox", {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
          QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
          QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"),
          QStringLiteral("11")});
    // Where the goods of a receipt or shipment line go, in the order the
    // allocation grids offer them.
    fixed("POLineAllocationTypeCombo", {QStringLiteral("Sales Order"), QStringLiteral("Job Order"),
                                        QStringLiteral("Assembly Order"), QStringLiteral("Cost Centre"),
                                        QStringLiteral("Inventory")});
    // The screens an operations-centre activity of style "Screen" names:
    // its activity kinds, each the screen the activity opens.
    fixed("OPCENTRE_SCREENS", {QStringLiteral("Sales Invoice"), QStringLiteral("Sales Order"),
          QStringLiteral("Job Order"), QStringLiteral("Customer Payment"), QStringLiteral("Customer Deposit"),
          QStringLiteral("Recurring Invoice"), QStringLiteral("History Note"), QStringLiteral("Email"),
          QStringLiteral("Document"), QStringLiteral("Purchase Order"), QStringLiteral("Purchase Receipt"),
          QStringLiteral("Purchase Invoice"), QStringLiteral("Purchase Shipment"), QStringLiteral("POS"),
          QStringLiteral("Call Ticket"), QStringLiteral("Sales Delivery"), QStringLiteral("Assembly Order")});
    // The themes of the web service's pages.
    fixed("DefaultWebTheme", {QStringLiteral("Default"), QStringLiteral("Light"), QStringLiteral("Dark")});
    // Filled when they are used: the company's tables, a table's columns,
    // the installed printers and the companies of the company list.
    for (const char *name : {"ComboTableNames", "ComboFieldNames", "PrinterNames", "CompanyId"})
        m_combos << RepositoryComboEditor{QString::fromLatin1(name), 0, {}};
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
    // The screens that may show a bar of quick filters, with the areas of
    // the Operations Centre.
    fixed("ScreenFilterConditionsCombo",
          {QStringLiteral("Assembly Orders"), QStringLiteral("Batch Invoicing"), QStringLiteral("Call Centre"),
           QStringLiteral("Customer Assets"), QStringLiteral("Customers"), QStringLiteral("Descriptors"),
           QStringLiteral("Drag & Drop Items"), QStringLiteral("Items"), QStringLiteral("Job Orders"),
           QStringLiteral("Labour Codes"), QStringLiteral("OC Customer"), QStringLiteral("OC Customer Asset"),
           QStringLiteral("OC Jobs"), QStringLiteral("OC Manufacturing"), QStringLiteral("OC Purchasing"),
           QStringLiteral("OC Sales"), QStringLiteral("OC Supplier"), QStringLiteral("Purchase Invoicing"),
           QStringLiteral("Purchase Orders"), QStringLiteral("Purchase Receipts"),
           QStringLiteral("Purchase Shipments"), QStringLiteral("Sales Deliveries"), QStringLiteral("Sales Orders"),
           QStringLiteral("Suppliers"), QStringLiteral("Timesheets")});
    // The content types of the web service's files.
    m_combos << RepositoryComboEditor{QStringLiteral("WebFileContentTypes"), 0, WebFileContentTypes()};
    // How a re-stocking template re-orders.
    m_combos << RepositoryComboEditor{QStringLiteral("REORDER_STYLE"), DomainTag, {}};
    // What an assignment profile's condition narrows, and which way.
    for (const char *domain : {"PROFILECONDITION_TYPE", "INCLUDE_EXCLUDE"})
        m_combos << RepositoryComboEditor{QString::fromLatin1(domain), DomainTag, {}};
    // A warranty's term unit and cover, a service plan line's period, a
    // capability dependant's kind, and the levels of an employee cost rule.
    for (const char *domain : {"WARRANTY_TIMEUNIT", "WARRANTY_COVERS", "SERVICEPLAN_TIMEUNIT", "DEPENDANT_TYPE",
                               "ORDERCLASS_SELECTION", "EMPLOYEE_SELECTION", "LABOUR_SELECTION", "CUSTOMER_SELECTION",
                               "ORDER_SELECTION"})
        m_combos << RepositoryComboEditor{QString::fromLatin1(domain), DomainTag, {}};
    // The ordering words of a scheduling run and which order date its
    // horizon is compared with.
    for (const char *domain : {"SCHEDULE_PRIORITYSEQ", "HORIZON_DATETYPE"})
        m_combos << RepositoryComboEditor{QString::fromLatin1(domain), DomainTag, {}};
    // How a check list shows, how many of a group's questions must be
    // answered, how a question is answered and what a rule gives.
    for (const char *domain : {"FORM_LIST", "MANDATORY_STYLE", "CHECKLIST_TYPES", "RESULT_TYPE"})
        m_combos << RepositoryComboEditor{QString::fromLatin1(domain), DomainTag, {}};
    // How a find is searched, and what kind of code and style a feature has.
    for (const char *domain : {"FIND_STYLE", "FEATUREPACK_CODETYPE", "FEATUREPACK_STYLE"})
        m_combos << RepositoryComboEditor{QString::fromLatin1(domain), DomainTag, {}};
    // A style template's subject kinds and how they show, whom a sheet is
    // forwarded to, how a style's times post and are charged, and the kind
    // of sheet a matrix rule applies to.
    for (const char *domain : {"SUBJECT_TYPES", "DISPLAY_OPTION", "EMPLOYEE_OR_CAPABILITY", "STYLELABOUR_POSTING",
                               "STYLEINSERT_TIME", "CHARGE_NONCHARGE", "CUSTOMER_JOB"})
        m_combos << RepositoryComboEditor{QString::fromLatin1(domain), DomainTag, {}};
    // What a style template's sheet creates for what is picked, and how its
    // materials are looked up, posted and located.
    for (const char *domain : {"ORDER_CREATIONSTYLE", "MOBILITYSUPPLIER_CREATIONSTYLE", "MOBILITYORDER_CREATIONSTYLE",
                               "MOBILITYRECEIPT_CREATIONSTYLE", "MOBILITYCOUNT_CREATIONSTYLE",
                               "MOBILITYTRANSFER_CREATIONSTYLE", "MOBILITYINTERNAL_CREATIONSTYLE",
                               "MOBILITYMATERIAL_LOOKUP", "MATERIALQTY_STYLE", "STYLELOCATION_LOGIC"})
        m_combos << RepositoryComboEditor{QString::fromLatin1(domain), DomainTag, {}};
    // What each field employee's device offers: its printing, lists, scans,
    // time entry, customers, jobs, deliveries, moves and home screen.
    for (const char *domain :
         {"OUTPUT_SENDTO", "INFODISPLAY_STYLE", "SCAN_ENDSCREEN", "PRODUCTSELECTION_STYLE", "MOBILITYSTRUCTURE_LOOKUP",
          "MOBILITY_STOCKDETAILS", "LOCATION_LOGIC", "STOCKQTY_DISPLAYSTYLE", "TIME_ENTRY", "LABOUR_POSTING",
          "START_DAY", "COMPANYUPDATE_STYLE", "INVOICENUMBER_STYLE", "MOBILITYPAYMENT_STYLE", "JOB_RANGE",
          "LINEACTUAL_INSERTSTYLE", "JOBLINESPREFILL_STYLE", "ASSEMBLY_RANGE", "DELIVERY_RANGE",
          "DELIVERY_MOBILITYSTYLE", "MOVEASSIGNMENT_STYLE", "TRANSFER_SELECTIONSTYLE", "BACKGROUND_STYLE",
          "BUTTON_STYLE", "BUTTON_TRANSPARENCY"})
        m_combos << RepositoryComboEditor{QString::fromLatin1(domain), DomainTag, {}};
}

RepositoryComboEditor *EditRepository::findCombo(const QString &name)
{
    for (RepositoryComboEditor &c : m_combos)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) {
            // The printers are the workstation's, read when first asked for.
            if (c.name == QLatin1String("PrinterNames") && !m_printersRead) {
                m_printersRead = true;
                c.items = os::printerNames();
            }
            return &c;
        }
    return nullptr;
}

QStringList EditRepository::CompanyTableNames()
{
    QStringList names;
    TdmModule *dm = dmModule();
    if (!dm || !dm->IBDatabase || !dm->IBDatabase->isConnected())
        return names;
    db::Query q(dm->IBDatabase,
                QStringLiteral("select RDB$RELATION_NAME from RDB$RELATIONS where RDB$VIEW_BLR is null "
                               "and coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by RDB$RELATION_NAME"),
                dm->ReadTransaction);
    q.execute();
    while (q.next())
        names << q.value(0).toString().trimmed();
    return names;
}

QStringList EditRepository::TableFieldNames(const QString &Table)
{
    QStringList names;
    TdmModule *dm = dmModule();
    if (!dm || !dm->IBDatabase || !dm->IBDatabase->isConnected())
        return names;
    // The table's own columns that hold a value a field can name: blobs
    // (type 261) are left out.
    db::Query q(dm->IBDatabase,
                QStringLiteral("select rf.RDB$FIELD_NAME from RDB$RELATION_FIELDS rf "
                               "join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                               "where rf.RDB$RELATION_NAME = :T and f.RDB$FIELD_TYPE <> 261 "
                               "order by rf.RDB$FIELD_POSITION"),
                dm->ReadTransaction);
    q.setParam(QStringLiteral("T"), Table.toUpper());
    q.execute();
    while (q.next())
        names << q.value(0).toString().trimmed();
    return names;
}

void EditRepository::ResetLookupEditorTags()
{
    // Another company has other tables.
    if (RepositoryComboEditor *tables = findCombo(QStringLiteral("ComboTableNames")))
        tables->items.clear();
    for (const QString &name : {kEditOneButtonLookup, kEditTwoButtonLookup})
        if (ui::ButtonEditorItem *item = ui::buttonEditorItem(name))
            item->tag = 0;
}

ui::EditorProperties RepositoryEditor(const QString &Name, const QString &FirstButtonCaption)
{
    ui::EditorProperties p;
    p.kind = Name == kGridCheckCombo || Name == kStdCheckComboProperties ? ui::EditorKind::CheckCombo
             : Name == kEmailHyperLink                                  ? ui::EditorKind::Hyperlink
                                                                         : ui::EditorKind::ButtonLookup;
    p.repositoryName = Name;
    if (!FirstButtonCaption.isEmpty())
        p.buttonCaptions = {FirstButtonCaption};
    return p;
}

} // namespace core
