#pragma once
// Services of items, inventory and pricing that other subsystems call.

#include "items/pricing/buyprices.h"
#include "items/pricing/currencyformats.h"
#include "items/pricing/priceengine.h"
#include "items/pricing/pricewrites.h"
#include "items/pricing/taxcodes.h"
#include "common/resourceids.h"

#include "platform/db/decimal.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db {
class Database;
class DataSet;
class Transaction;
}

namespace ui {
class TButtonEdit;
class TGridView;
class TGridColumn;
class TDBVerticalGrid;
class TVerticalGridRow;
}

namespace common {
class ItemHost;
}

namespace items {

class PropertyValueEditor;

// The routines below as the common routines ask them; the program installs
// it (common::installItemHost).
common::ItemHost &itemHost();

// Whether Supplier is one of the SUPPLIER values of the buy prices of the
// item (IsItem: ITEMBUYPRICES by ITEMCODE) or descriptor (DESCRIPTORBUYPRICES
// by DESCRIPTORCODE) Code, compared without regard to case; false when there
// are none.
bool IsBuyPriceSupplier(const QString &Code, const QString &Supplier, bool IsItem);

// --- item tracking by attribute
// Each per-item test is one statement on the item's ITEMMASTER row and
// false for an unknown item. Tracking kinds: 0 serial number, 1 expiry
// date, 2 revision, 3 batch, 4 colour, 5 grade, 6 size.
bool IsItemTrackedBy(const QString &ItemCode, int Kind);
bool IsItemSerialTracked(const QString &ItemCode);
bool IsItemExpiryTracked(const QString &ItemCode);
bool IsItemRevisionTracked(const QString &ItemCode);
bool IsItemBatchTracked(const QString &ItemCode);
bool IsItemColourTracked(const QString &ItemCode);
bool IsItemGradeTracked(const QString &ItemCode);
bool IsItemSizeTracked(const QString &ItemCode);
// Any kind, asked 0 to 6 in turn up to the first that is set (at most
// seven statements).
bool IsItemTracked(const QString &ItemCode);
// The kinds 0–6 the item is tracked by, bit N for kind N, read in one
// statement; 0 for an unknown item.
int ItemTrackingKinds(const QString &ItemCode);
// Colour, grade or size, asked in that order up to the first that is set.
bool IsItemVariantTracked(const QString &ItemCode);
// Some item is tracked by the kind.
bool AnyItemTrackedBy(int Kind);
// Restriction kinds: 0 batch, 1 colour, 2 grade, 3 size, 4 pack size. A
// restricted item takes only the values of its own list.
bool IsItemRestrictedBy(const QString &ItemCode, int Kind);
bool IsItemBatchRestricted(const QString &ItemCode);
bool IsItemColourRestricted(const QString &ItemCode);
bool IsItemGradeRestricted(const QString &ItemCode);
bool IsItemSizeRestricted(const QString &ItemCode);
bool IsItemPackSizeRestricted(const QString &ItemCode);
// For a tracking field name: some item is tracked by that kind; false for
// any other name (without asking the database).
bool TrackingFieldInUse(const QString &FieldName);
// For a tracking field name: that item is tracked by that kind; false for
// any other name and for an unknown item.
bool ItemTrackedForField(const QString &FieldName, const QString &ItemCode);
// Each column of the view bound to BATCHNO, ITEMCOLOUR, ITEMGRADE, ITEMSIZE
// or REVISIONNO by whose kind the item is tracked becomes a pick-list
// column of the item's batches (1011), colours (1012), grades (1013),
// sizes (1014) or revisions (1112); the pick list takes the item from the
// row's ITEMCODE.
void SetupTrackingColumns(const QString &ItemCode, ui::TGridView *View);

// --- vertical grids
// (Amounts in the currency of their row: common/currencydisplay.h.)
// The first row bound to the field (names compared without regard to
// case); null when there is none.
ui::TVerticalGridRow *FindVerticalGridRow(ui::TDBVerticalGrid *Grid, const QString &FieldName);
// Focuses the first visible row that may be edited.
void FocusFirstEditableRow(ui::TDBVerticalGrid *Grid);

// --- line codes of the order screens
// The canonical code type of a short or long form ("item", "KITSET CODE"
// …, any case); CodeType is left as it was for any other text.
void NormaliseCodeType(const QString &Text, QString &CodeType);
// While the company's USEEDITLOOKUPITEMS is on, the type-ahead list of the
// editor (of the grid column) becomes the codes of the code type, ordered
// by code: items not "Obsolete", active general-purpose descriptors, every
// labour code, active kitsets, every task bill, nothing for catalogue
// codes or another word. The column variant also takes "POS" (the items,
// then the general-purpose descriptors) and "Sales Deliveries" (the line
// codes of delivery DeliveryNo in line order). With the setting off the
// list stays as it was and nothing is read.
void FillLineCodeLookupItems(ui::TButtonEdit *Edit, const QString &CodeType);
void FillLineCodeColumnLookupItems(ui::TGridColumn *Column, const QString &CodeType, int DeliveryNo = 0);
// The column's list becomes the item codes that have stock records.
void FillInventoryItemLookup(ui::TGridColumn *Column);
// False only for a descriptor ("Descriptor Code") kept free-form.
bool IsNotFreeFormDescriptor(const QString &Code, const QString &CodeType);
// The unit, description and notes a new line takes from its code in the
// source table ("ITEMMASTER", "DESCRIPTORMASTER", "CATALOGUELINES" by its
// SYSUNIQUEID; any case). An unknown code empties what the table gives;
// another table word leaves everything as it was. Catalogue lines have no
// assembly notes: AssemblyNotes stays as it was for them.
void GetLineCodeDefaults(const QString &SourceTable, const QString &LineCode, QString &Unit,
                         QString &Description, QString &JobNotes, QString &SalesNotes, QString &PurchaseNotes,
                         QString &AssemblyNotes);
// The code's message for the document kind (Prefix "SALES", "JOB",
// "PURCHASE" or "ASSEMBLY"), its field tags expanded against the code's
// row and select tags bound from Document: true when it is not blank. Any
// other code type or prefix leaves Message as it was and gives false.
bool GetLineCodeMessage(const QString &CodeType, const QString &Code, const QString &Prefix, QString &Message,
                        db::DataSet *Document = nullptr);
// Whether the item is marked as having alternates (ITEMMASTER.
// ALTERNATEAVAILABLE): the order lines' "Alternate Item" button.
bool ItemHasAlternates(const QString &ItemCode);
// Whether a line's dimensions action ("Qty Dimensions", item lines) or
// freight action ("Line Freight", other lines) applies, with its caption.
bool GetLineDimensionOrFreightFlag(const QString &Code, const QString &CodeType, QString &Caption);

// --- units, pack sizes and dimensions
// The CONVERSIONFACTOR of the item's unit, the unit compared in upper
// case; 0 without a row.
db::Decimal GetItemUnitConversionFactor(const QString &ItemCode, const QString &Unit);
// Qty times the factor of the item's unit (compared exactly); Qty when
// the item has no such unit.
db::Decimal ConvertToItemUnitQty(const QString &ItemCode, const QString &Unit, const db::Decimal &Qty);
// The item's one unit when it has exactly one; Unit untouched otherwise.
void GetItemOnlyUnit(const QString &ItemCode, QString &Unit);
// Qty of a time unit in hours (Qty / TIMEPERHOUR); Qty for a unit that is
// not a time unit, unknown, or has no TIMEPERHOUR.
db::Decimal ConvertTimeUnitToHours(const QString &StandardUnit, const db::Decimal &Qty);
// Hours as a quantity of a standard unit: Hours / TIMEPERHOUR for a time
// unit (7.5 hours of a unit of half an hour are 15); Hours for a unit that
// is not a time unit, unknown, or has no TIMEPERHOUR. Labour is posted in
// its labour unit by it.
db::Decimal ConvertHoursToUnit(const QString &StandardUnit, const db::Decimal &Hours);
// True, with its pack size and factor, when the item is entered by none of
// its dimensions and has exactly one pack size; outputs untouched else.
bool GetItemSinglePackSize(const QString &ItemCode, QString &PackSize, db::Decimal &ConversionFactor);
// The item's one pack size when it has exactly one; untouched otherwise.
void GetItemOnlyPackSize(const QString &ItemCode, QString &PackSize);
// The pack size's CONVERSIONFACTOR; 1 when the item has no such pack size.
db::Decimal GetPackSizeConversionFactor(const QString &ItemCode, const QString &PackSize);
inline db::Decimal GetPackSizeFactor(const QString &ItemCode, const QString &PackSize)
{
    return GetPackSizeConversionFactor(ItemCode, PackSize);
}
// The item's first pack size (as entered); empty when it has none.
QString GetDefaultPackSize(const QString &ItemCode);
// The quantity of a line entered by dimensions (RETURN_CALCULATEDDIMQTY).
db::Decimal CalculateDimensionQty(const QString &ItemCode, const QString &PackSize, const db::Decimal &Qty,
                                  const db::Decimal &Length, const db::Decimal &Width, const db::Decimal &Depth);
// The freight rate of a line of a freight descriptor (GET_FREIGHTRATE).
db::Money GetFreightRate(const QString &LineCode, const db::Decimal &Weight, const db::Decimal &Volume,
                         const db::Decimal &ExchangeRate);
// Every ITEMUNITS row of the item, descriptor or labour code.
void DeleteItemUnits(const QString &ItemCode);

// --- item and descriptor codes
// SOURCEDBY "Custom" configured by "Features".
bool IsFeaturesCustomItem(const QString &ItemCode);
// NewItemCode becomes the code a line should take for the item: its last
// successor while supersession is on (ITEMRULES.ITEMSUPERSESSIONACTIVE),
// else the item itself; with ShowMessage a change is announced.
void GetSupersedingItem(const QString &ItemCode, bool ShowMessage, QString &NewItemCode, const db::Decimal &Qty);
// --- item matrices
// The line of a matrix cell: the row of MATRIXDIMENSIONS of the style with
// the X and Y values (and with UseZ the Z value; otherwise Z is not
// tested). Found: the outputs take its code type, code and unit, an item
// superseded by another giving the superseding item and its unit. Not
// found: false, the outputs as the caller had them.
bool GetMatrixCellCode(const QString &MatrixStyle, const QString &XValue, const QString &YValue,
                       const QString &ZValue, bool UseZ, QString &CodeType, QString &LineCode, QString &LineUnit);
// The sort sequence for a new value of the dimension: its largest plus 10
// (10 for the first).
int GetNextMatrixDimensionSequence(const QString &DimensionCode);

// "Add-On Sales exist for this Item" when the sales (Sales) or job rule
// asks for it and the item has add-on sales.
void ShowAddOnSalesMessage(const QString &ItemCode, bool Sales);
// The warranty flag, unit and description of an add-on code by its type
// index (0 item, 1 general-purpose descriptor, 2 kitset). A blank code or
// another index reads nothing: false, outputs untouched; a code the index
// does not find gives false and blank outputs.
bool AddOnCodeHasWarranty(const QString &AddOnCode, int AddOnTypeIndex);
void GetAddOnCodeUnitAndDescription(const QString &AddOnCode, int AddOnTypeIndex, QString &Unit,
                                    QString &Description);
// The same by the name the document routines use: kind 0 an item, 1 a
// general-purpose descriptor, 2 a kitset.
inline void GetCodeUnitAndDescription(const QString &Code, int Kind, QString &Unit, QString &Description)
{
    GetAddOnCodeUnitAndDescription(Code, Kind, Unit, Description);
}

// --- catalogue lines and invoice groups
// One CATALOGUELINES column (Field, checked against the table) of the line
// of catalogue CatalogueNo whose code matches Code ignoring case: as text
// (empty when there is no line) and as a number (0).
void GetCatalogueLineText(const QString &Code, const QString &Field, QString &Text, qint64 CatalogueNo);
double GetCatalogueLineValue(const QString &Code, const QString &Field, qint64 CatalogueNo);
// Makes an item of a catalogue line (ITEM_CREATIONFROMCATALOGUE: the
// code's item made when there is none, and the line linked to it) in a
// transaction of its own, committed after the call; always 0. A code the
// catalogue does not hold is a database error.
int CreateItemFromCatalogue(const QString &CatalogueCode, const QString &CatalogueName);
// The catalogue named CatalogueName has a line with the code (ignoring case).
bool GetCatalogueLineID(const QString &Code, const QString &CatalogueName);
// The distinct catalogues whose lines hold Code (ignoring case), one
// number and a line break each, in CatalogueList; when exactly one does,
// CatalogueNo (untouched otherwise) and the result are its number, else
// the result is 0.
qint64 FindCataloguesForCode(const QString &Code, qint64 &CatalogueNo, QString &CatalogueList);
// A catalogue and a code of it for a purchase, issue or picking line, with
// the line's defaults: the tax code of the matrix for the supplier and the
// line, its unit, description, analysis group and purchase notes; the code
// becomes the code as stored. The chosen catalogue's number; 0 when none.
// - code and supplier given: the supplier's only catalogue, or the one the
//   user chooses among its catalogues; refused (core::RecordRefused, the
//   line left as it was) with "No catalogue exists for this supplier", "The
//   catalogue code was not found" (its only catalogue lacks the code) or
//   "The code was not found in this catalogue" (the chosen one lacks it);
// - code without supplier: the only catalogue that holds it, or the user's
//   choice among those that do; a chosen catalogue without the code gives
//   the error message, and only its name is taken;
// - blank code: the user chooses a catalogue of the supplier, then one of
//   its lines ("Select a Catalogue Item"); cancelling the line list gives
//   the catalogue's number with the code blank.
// The catalogue choice is the document routines' (catalogueHost); until it
// is installed the user is told it is not available yet and the result is 0.
qint64 PickCatalogueItem(const QString &Supplier, QString &CatalogueCode, QString &CatalogueName, QString &TaxCode,
                         QString &Unit, QString &Description, QString &AnalysisGroup, QString &PurchaseNotes);
// True for any code type but "Catalogue Code" and for a blank catalogue
// name, without reading; else whether the named catalogue has a line of
// exactly that code.
bool CatalogueLineExists(const QString &CodeType, const QString &Code, const QString &CatalogueName);
// The SYSUNIQUEID of the catalogue line behind a "Catalogue Code" line of
// delivery DeliveryNo: through the delivery line's sales line and the
// catalogue that line names. 0 when any of them cannot be found.
qint64 GetDeliveryLineCatalogueLineID(const QString &LineCode, int DeliveryNo);
// The same by the name the order routines use.
inline qint64 FindDeliveryCatalogueLineId(const QString &LineCode, int DeliveryNo)
{
    return GetDeliveryLineCatalogueLineID(LineCode, DeliveryNo);
}
// The highest GROUPNO of the invoice's groups plus 1; 1 when it has none.
int GetNextInvoiceGroupNo(const QString &InvoiceNumber, db::Transaction *Transaction = nullptr);
// The next automatic item code (GET_ITEMCODE).
QString GetNextItemCode();
// NewCode made a copy of CopyFromCode (ITEMCODE_COPY, DESCRIPTORCODE_COPY),
// committed at once.
void CopyItemCode(const QString &NewCode, const QString &CopyFromCode, bool IncludeCustomerPricing,
                  bool IncludeSupplierPricing, bool IncludeAddOnSales, bool IncludeForecast);
void CopyDescriptorCode(const QString &NewCode, const QString &CopyFromCode, bool IncludeCustomerPricing,
                        bool IncludeSupplierPricing);
// Appends to Condition (after " and " when it holds one already) the
// condition on SUPPLIER that keeps the suppliers with a buy price for the
// item (IsItem) or descriptor, every supplier while it has none; the code
// is bound as PARAMONE in Params, never written into the text.
void BuildBuyPriceSupplierCondition(const QString &Code, bool IsItem, QString &Condition, QVariantMap &Params);
// The PRICEPER of an option of the item's feature; 0 without one.
db::Decimal GetBomOptionPricePer(const QString &ItemCode, const QString &FeatureName, const QString &OptionName);
// The option's name as stored, OptionName matched in any case; untouched
// when there is none.
void GetBOMOptionName(const QString &ItemCode, const QString &FeatureName, const QString &OptionName,
                      QString &StoredOptionName);
// The feature's default option (DEFAULTOPTION 1); untouched without one.
void GetDefaultBOMOption(const QString &ItemCode, const QString &FeatureName, QString &OptionName);

// --- scanned and typed codes
// Every record Text names (RETURN_POSCODES, in a committed transaction of
// its own): one "TABLE=SYSUNIQUEID" line and a line break each, the tables
// ITEMMASTER, DESCRIPTORMASTER and, unless ExcludeStockRecords, INVENTORY
// (stock records by serial or batch number). Empty when nothing matches.
void GetScannedCodeMatches(const QString &Text, bool ExcludeStockRecords, QString &Matches);
// The match list reduced to one record: the user chooses among several
// ("Multiple records for <Text> were found"), and picks the unit of an item
// found by its code or main barcode that has more than one ITEMUNITS row.
// A chosen line comes without a line break, a list taken as it is keeps
// its own; cancelling a choice leaves Result as it was. ReturnBarcodeID
// answers a chosen row by its barcode id.
void ResolveItemBarcode(const QString &Text, bool ExcludeStockRecords, bool ReturnBarcodeID, QString &Result);
// The unit and tracking attributes the item's barcode row fixes (an empty
// expiry is the zero date-time): true; false, every output untouched, when
// the item has no such barcode.
bool GetBarcodeAttributes(const QString &ItemCode, const QString &Barcode, QString &Unit, QDateTime &ExpiryDate,
                          QString &BatchNo, QString &RevisionNo, QString &Grade, QString &Colour, QString &Size);

// --- document services
// The freight of a shipping method: its taxable flag, tax code, amount and
// whether the amount includes tax; an amount that includes tax comes net of
// the code's rate, exact (a caller rounds it where it stores it). A code
// that is unknown, or whose rate is -100 or below, leaves the amount as
// stored. An unknown method leaves all four outputs as they were.
void GetShippingMethodFreight(const QString &ShippingMethod, bool &FreightTaxable, QString &FreightTaxCode,
                              db::Money &FreightAmount, bool &AmountIncludesTax);
// A customer deposit against an order (CREATE_CUSTOMERDEPOSIT, committed
// at once); DepositFor is "Specific Sales Order" or "Specific Job Order".
void CreateCustomerDeposit(const QString &DepositFor, const QString &OrderNumber, const QString &Customer,
                           const QDateTime &DepositDate, const QString &PaymentMethod, const QString &BankingMethod,
                           const QString &PaymentReference, const QString &Account, const db::Money &DepositAmount,
                           const QString &CurrencyCode, double ExchangeRate, const QString &PayerName,
                           const QString &PayerBank, const QString &PayerBranch);
// "Create Deposit" of an order screen: the order deposit dialog
// ("ShowOrderDeposit", given the order number, billing customer, order
// amount and currency) returns the entered deposit by field name, or
// nothing when the user cancels; the deposit is then created for the
// order. True when a deposit was created.
struct OrderDepositRequest {
    QString depositFor;
    QString orderNumber;
    QString billingCustomer;
    QVariant orderAmount;
    QString currencyCode;
    double exchangeRate = 1;
};
bool CreateOrderDeposit(const OrderDepositRequest &Request);
// The value editor of a grid of property rows (PROPERTYNAME,
// PROPERTYVALUE of Entry) on Column, typed values checked against the
// allowed values; Name unique among the open screens.
PropertyValueEditor *MakePropertyValueEditor(ui::TGridColumn *Column, db::DataSet *Entry, const QString &Name,
                                             QObject *parent);
// Receives an inbound shipment's purchase lines and closes it
// (CREATE_PURCHASERECEIPTS), committed at once as one transaction; waits
// while another workstation receives the same shipment, and then refuses
// it as already closed.
void CreatePurchaseReceiptsFromShipment(int ShipmentNo);
// The same on the given attachment (a workstation's own).
void CreatePurchaseReceiptsFromShipment(db::Database &Database, int ShipmentNo);
// The order's purchase supplies not fully received (CHECK_OUTSTANDINGRECEIPTS),
// with the message that names them.
int GetOutstandingReceiptCount(const QString &OrderNumber, QString &SupplyMessage);
// The CHILDSEQUENCE of a new breakdown row of the tax code: the highest
// plus 10; 10 for a code without rows.
int GetNextTaxBreakdownSequence(const QString &TaxCode);
// The tax code is the one a line of the code of that type gets at the
// point of sale (GET_TAXCODECOMPARE, as GetDefaultSalesTaxCode gives it).
bool CompareTaxCode(const QString &CodeType, const QString &Code, const QString &TaxCode);
// The special pricing contract of the same terms ("Existing") or the next
// contract number ("New") (RETURN_PRICINGCONTRACTNOSTATUS).
int GetPricingContractNoStatus(const QString &PricingFor, const QString &Selection, const QString &Status,
                               const QDateTime &StartDate, const QDateTime &EndDate, QString &HeaderStatus);
// The EDITVIEWSTYLE of the edit view (OUTPUTTYPE 5) of that name; Style
// untouched when there is none.
void GetEditViewStyle(const QString &OutputName, QString &Style);

// --- features and supply method
// The highest FEATURESEQUENCE of the code's features in TableName
// ("ITEMFEATURES" or "DESCRIPTORFEATURES", exactly) plus 5; 5 for a code
// with none. Another table name is a programming error (db::UsageError).
int GetNextFeatureSequence(const QString &Code, const QString &TableName);
// With FromItem, the item's SUPPLYMETHOD (blank for an unknown item);
// otherwise DefaultMethod.
void GetItemSupplyMethod(const QString &ItemCode, bool FromItem, const QString &DefaultMethod, QString &Method);

// --- packing containers
// The company's container tracking uses grade ("Use Grade for Tracking")
// or colour ("Use Colour for Tracking"), compared exactly.
bool IsGradeUsedForContainers();
bool IsColourUsedForContainers();
bool IsContainerTrackingEnabled();
// The item's INVENTORYCONTAINERS and INVENTORYCONTTYPES rows, in one unit
// of work.
void DeleteItemContainerSettings(const QString &ItemCode);
// Count containers of the type with the reference (the database gives
// each its identifier and status), all in one unit of work; none for a
// count of 0 or less.
void InsertPackingContainers(const QString &ContainerType, int Count, const QString &ContainerReference);
// The highest SYSUNIQUEID of PACKINGCONTAINERS; 0 when there is none.
double GetLastPackingContainerID();
// Quantity label records of the container for the option
// (CREATE_CONTAINERLABELS, committed): the key they share.
int CreateContainerLabels(const QString &ContainerId, const QString &Option, int Quantity);
// The container's newest HOLDSTATUS; blank when it has no hold row.
QString GetContainerHoldStatus(const QString &ContainerId);


// --- stock quantities and availability
// Each is one statement or one procedure call, read at the moment of the
// call: for display, defaults and warnings, never as a reservation.
// On hand, available and free of the item (or, BySite with a site that is
// not blank, of its ITEMSITEMASTER row, the unit still the item's): true
// when the row was found; false, every output as it was, when not.
bool GetItemStockQuantities(const QString &ItemCode, bool BySite, const QString &SiteName, QString &OnHandText,
                            QString &StockUnit, double &OnHand, QString &AvailableText, double &Free);
// Sums of INVENTORYQTY: the item in one unit, warehouse and location; the
// item under one serial number. 0 when no stock row matches.
double GetLocationInventoryQty(const QString &ItemCode, const QString &Unit, const QString &Warehouse,
                               const QString &Location);
double GetSerialInventoryQty(const QString &ItemCode, const QString &SerialNo);
// Where the serial number is held (RETURN_SERIALLOCATION); false, the
// outputs as they were, when it is held nowhere.
bool GetSerialLocation(const QString &ItemCode, const QString &SerialNo, QString &Warehouse, QString &Location);
// Where each of the serial numbers is held, in their order: one prepared
// call of RETURN_SERIALLOCATION on the company's read transaction for the
// lot (a file of thousands would otherwise start and commit a transaction
// per serial). Stops at the first serial held nowhere, whose index goes to
// Missing; Missing is -1 when every serial is held.
struct SerialPlace {
    QString Warehouse;
    QString Location;
};
QList<SerialPlace> GetSerialLocations(const QString &ItemCode, const QStringList &Serials, qsizetype &Missing);
// The item's stock rows in the given places (a blank place is no
// condition): 0, 1 or 2 for two or more.
int CountInventoryRecords(const QString &ItemCode, const QString &Warehouse, const QString &Location);
// The SYSUNIQUEID and INVENTORYUNIT of the first such stock row; 0 and an
// empty unit when none.
qint64 GetInventoryUnit(const QString &ItemCode, const QString &Warehouse, const QString &Location, QString &Unit);
// RETURN_FREESTOCKQTY for a line of a "Sales" or "Job" order.
double GetFreeStockQty(const QString &OrderKind, const QString &ItemCode, bool InventoryForSite,
                       const QString &SiteName, double LineId, const QDate &OrderDate, const QDate &RequiredDate);
// ITEMRULES.FREESTOCKDATETYPE is "By Order Date" or "By Required Date".
bool IsFreeStockDateBased();
// The whole kitsets the components' available stock makes.
int GetKitsetAvailableQty(const QString &KitsetCode);
// The stock replenishment planning counts, of the site's warehouses when
// BySite, else of every warehouse, in the stock unit.
double GetQtyOnHandForMRPBySite(const QString &ItemCode, const QString &SiteName, bool BySite);
// The item's stock rows that hold a batch: one pack each.
double GetOnHandQtyForPackSize(const QString &ItemCode);
inline double GetBatchOnHandForPackSize(const QString &ItemCode) { return GetOnHandQtyForPackSize(ItemCode); }
// The item's rental summary over the period, as text.
void GetRentalSummary(const QString &ItemCode, bool SpecificSite, const QString &SiteName, const QDateTime &Start,
                      const QDateTime &End, QString &OpeningBalance, QString &OutQty, QString &InQty,
                      QString &ClosingBalance);
// Rebuilds the order-availability results (ORDERAVAILABILITY_GENERATE).
void GenerateOrderAvailability();

// --- stock counts
// The values that name one stock record: the place, the item in one unit
// and its seven tracking values. An empty value (null, an empty text, an
// expiry that is null, invalid, 0, -700000 (the date editors' empty
// date) or 30 December 1899) equals another empty
// value and no filled one, so the columns an item does not track match.
// Every value is a bound parameter.
// An INVENTORY row (INVENTORYUNIT for the unit) holds exactly these values.
bool StockRecordMatchesLine(const QString &ItemCode, const QString &Location, const QString &Warehouse,
                            const QVariant &ExpiryDate, const QString &Size, const QString &Colour,
                            const QString &Grade, const QString &Revision, const QString &Batch,
                            const QString &Serial, const QString &Unit);
// A line of count CountNo (COUNTUNIT for the unit) holds exactly these
// values; ExceptLineId leaves one line (the one being edited) out.
bool CountLineMatches(int CountNo, const QString &ItemCode, const QString &Location, const QString &Warehouse,
                      const QVariant &ExpiryDate, const QString &Size, const QString &Colour, const QString &Grade,
                      const QString &Revision, const QString &Batch, const QString &Serial, const QString &Unit,
                      const QVariant &ExceptLineId = {});
// A line of a count that is "InProgress" holds the item at the location
// and warehouse (committed lines only).
bool ItemInOpenCount(const QString &ItemCode, const QString &Location, const QString &Warehouse);
// The empty expiry of a count or stock line as the matching compares it.
bool IsEmptyExpiryDate(const QVariant &ExpiryDate);
// The same tests with their arguments in the order the count and change
// screens pass them; the attributes are the record's values as they are
// (a cleared one null), matched as above.
bool InventoryRecordExists(const QString &ItemCode, const QString &Location, const QString &Warehouse,
                           const QString &Unit, const QVariant &SerialNo, const QVariant &BatchNo,
                           const QVariant &RevisionNo, const QVariant &Grade, const QVariant &Colour,
                           const QVariant &Size, const QVariant &ExpiryDate);
bool CountLineExists(int CountNo, const QString &ItemCode, const QString &Location, const QString &Warehouse,
                     const QString &CountUnit, const QVariant &SerialNo, const QVariant &BatchNo,
                     const QVariant &RevisionNo, const QVariant &Grade, const QVariant &Colour, const QVariant &Size,
                     const QVariant &ExpiryDate);
bool IsInOpenInventoryCount(const QString &ItemCode, const QString &Location, const QString &Warehouse);
// A stock row of the item holds the serial number (compared exactly).
bool SerialNumberInInventory(const QString &ItemCode, const QString &SerialNo);

// --- replenishment and planning look-ups
// The newest replenishment run (by SYSDATECREATED) is "InProgress"; none:
// false.
bool IsReplenishmentInProgress();
// The earliest REQUIREMENTDATE of the replenishment details for exactly
// "Min", the latest for anything else; an invalid value without rows.
QDateTime GetReplenishmentRequirementDate(const QString &Which);
// The date of a new daily forecast row of the item: the day after its
// latest, today when it has none.
QDate GetNextForecastDate(const QString &ItemCode);
// Recomputes every item's LEVELCODE (CALCULATE_LEVELCODEALL), committed.
void RecalculateItemLevelCodes();
// Some item stands above level 0.
bool ItemLevelCodesExist();

// --- warehouse and location defaults, reorder settings
// The item's default issue (Issue) or receipt place; a blank default
// becomes the company's only warehouse, or the warehouse's only location.
void GetItemDefaultWarehouse(const QString &ItemCode, bool Issue, QString &Warehouse);
void GetItemDefaultLocation(const QString &ItemCode, const QString &Warehouse, bool Issue, QString &Location);
// Exactly one warehouse and exactly one location in the company.
bool HasSingleWarehouseAndLocation();
// GET_ITEMSITEWHLOC for a context ("Inventory", "Purchases", "Sales",
// "Assemblies") and GET_ITEMSITEWHLOCRES for a line of an order ("Sales",
// "Job", "Assembly"); any other order kind gives the outputs as they were
// without a call.
void GetItemSiteWarehouseLocation(const QString &ItemCode, const QString &SiteName, const QString &Context,
                                  QString &IssueWarehouse, QString &IssueLocation, QString &ReceiptWarehouse,
                                  QString &ReceiptLocation);
void GetItemSiteWarehouseLocationForOrder(const QString &ItemCode, const QString &SiteName, const QString &OrderKind,
                                          const QString &OrderNumber, QString &IssueWarehouse,
                                          QString &IssueLocation, QString &ReceiptWarehouse,
                                          QString &ReceiptLocation);
// The order header's OVERRIDELOCATIONS with its issue places (and for
// "Assembly" its receipt places; the other kinds never touch them). A
// missing order gives false and empty outputs; another kind false and the
// outputs as they were, without a statement.
bool GetOrderDefaultLocations(const QString &OrderKind, const QString &OrderNumber, QString &IssueWarehouse,
                              QString &IssueLocation, QString &ReceiptWarehouse, QString &ReceiptLocation);
// The receiving side of a transfer: the item's first ITEMSITEDEFAULTS row,
// or its row of that receipt warehouse; empty outputs without one.
void GetItemDefaultReceiptWarehouse(const QString &ItemCode, QString &Warehouse, QString &Location);
void GetItemDefaultReceiptLocation(const QString &ItemCode, const QString &ReceiptWarehouse, QString &Location);
// Reorder level, quantity and multiple, lead time in days and primary
// supplier: the item's row of the site when BySite and a site is given and
// the row exists, else the item's own; a missing item gives 0 and empty.
void GetItemReorderSettings(bool BySite, const QString &ItemCode, const QString &SiteName, double &ReorderLevel,
                            double &ReorderQty, double &ReorderMultiple);
int GetItemLeadTime(bool BySite, const QString &ItemCode, const QString &SiteName);
void GetItemPrimarySupplier(bool BySite, const QString &ItemCode, const QString &SiteName, QString &Supplier);

// --- cost look-ups by code type, cost maintenance runs
// A blank CostMethod is the method the document kind's rules configure. A
// code type the routine does not serve runs no procedure and costs 0.
// Job and sales lines: item, descriptor, labour, kitset and task-bill
// codes; an item's cost is per line unit (times the unit's factor when it
// has one).
db::Decimal GetJobLineCost(const QString &CodeType, const QString &Code, const QString &LineUnit,
                           const QString &SiteName, const QString &CostMethod);
// Assembly and bill-of-material lines (planned), assembly issues (actual):
// item, descriptor and labour codes, no unit conversion.
db::Decimal GetAssemblyCostByCodeType(const QString &CodeType, const QString &Code, const QString &SiteName,
                                      const QString &CostMethod);
db::Decimal GetActualCostByCodeType(const QString &CodeType, const QString &Code, const QString &SiteName,
                                    const QString &CostMethod);
db::Decimal GetSystemActualCostBySite(const QString &CodeType, const QString &Code, const QString &SiteName);
db::Decimal GetEmployeeHourlyCost(const QString &EmployeeName, const QString &RateScale, const QString &LabourCode);
db::Decimal GetItemCostBySite(const QString &ItemCode, const QString &SiteName, const QString &CostMethod);
// The item's costs may be edited on the item (CanEditItemCompanyCosts).
bool CanEditItemCosts(const QString &ItemCode);
// The newest standard-cost roll-up is "In Progress".
bool IsCostRollupInProgress();
void CreateItemsForCostRollup(qint64 RollupId);
void UpdateRolledUpStandardCosts(qint64 RollupId);
// Every line of the costing batch, in one unit of work: committed at once,
// or with the caller's unit when called inside one on the company's write
// transaction.
void DeleteCostingBatchLines(int CostingBatchNo);
// Re-prices a job's lines ("Job") or one analysis code's ("Analysis Code").
void UpdateJobLinePrices(const QString &OrderNumber, const QString &Level, const QString &LevelValue,
                         const QString &CostBasis, double Markup);

// The installed printers' names, each followed by CR LF; empty when there
// is none.
QString GetPrinterNames();

} // namespace items
