/*
 * Turns a typed or scanned code into a filled sale line and guards that line until it is saved. A
 * code is resolved to a table name and key, the record is read from the company database, and one
 * of three apply functions copies it into the current line before the caller's pricing callback
 * runs. The same path serves a second pass over tracked lines, which refreshes units and tracking
 * values but leaves code, description and quantity from the resolved record alone. The functions
 * work on the data set's current row, so the caller must have it positioned, and in edit or
 * insert, before a line is filled. The last functions lay out the tracking boxes and hold the
 * table of tracking kinds that the save check also uses.
 */
#include "pos/poslinerules.h"

#include "pos/pospricing.h"

#include "documents/possessions.h"

#include "core/fieldlookups.h"
#include "core/runstate.h"
#include "documents/numbering.h"
#include "items/itemservices.h"
#include "items/pricing/taxcodes.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QWidget>

#include <exception>

namespace pos {

namespace {

const QString kItemCode = QStringLiteral("Item Code");
const QString kDescriptorCode = QStringLiteral("Descriptor Code");

// One line of a resolved code: "TABLE=SYSUNIQUEID" with an optional "|qty".
struct ResolvedLine {
    QString table;   // upper case
    QString id;
    db::Decimal qty = db::Decimal(1);
};

// Blank or unreadable text counts as one piece, so a malformed quantity does not stop the line. A
// number that can be read is taken as it is, zero included.
db::Decimal lineQuantity(const QString &Text)
{
    const QString text = Text.trimmed();
    db::Decimal qty;
    if (text.isEmpty())
        return db::Decimal(1);
    // The procedure writes the quantity as the workstation shows numbers;
    // a plain number is taken too, so a point is never read as a group mark.
    if (db::Decimal::fromLocaleString(text, core::run().RunFormatSettings.locale, &qty))
        return qty;
    if (db::Decimal::fromString(text, &qty))
        return qty;
    return db::Decimal(1);
}

// For example "ITEMMASTER=1042|3" followed by a second line gives table ITEMMASTER, id 1042 and
// quantity 3; the second line is dropped. Without an equals sign the table stays blank, which
// matches none of the known tables, so the caller leaves the sale line untouched.
ResolvedLine firstResolvedLine(const QString &Resolved)
{
    QString line = Resolved;
    const qsizetype end = line.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (end >= 0)
        line.truncate(end);
    ResolvedLine r;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return r;
    r.table = line.left(eq).trimmed().toUpper();
    QString rest = line.mid(eq + 1);
    const qsizetype bar = rest.indexOf(QLatin1Char('|'));
    if (bar >= 0) {
        // The quantity is taken before the text is cut at the bar, since the cut removes it and
        // leaves the key alone in rest.
        r.qty = lineQuantity(rest.mid(bar + 1));
        rest.truncate(bar);
    }
    r.id = rest.trimmed();
    return r;
}

// The row of the resolved record, by its key; empty when there is none.
QVariantMap readRow(const QString &Sql, const QString &Id)
{
    bool ok = false;
    const qint64 key = Id.toLongLong(&ok);
    // A key that is not a whole number is treated like a missing record, without a query.
    if (!ok)
        return {};
    db::Query q(&core::companyDatabase(), Sql, core::companyReadTransaction());
    q.setParam(QStringLiteral("ID"), key);
    q.execute();
    QVariantMap row;
    // The first row is enough because the record is sought by key. The map is keyed by the query's
    // column names, so a column renamed in one of the selects must also be renamed in the apply
    // function that looks it up; a missing name would just give an empty value.
    if (q.next())
        for (int i = 0; i < q.columnCount(); ++i)
            row.insert(q.columns().at(i).name, q.value(i));
    q.close();
    return row;
}

const QString kItemRowSql = QStringLiteral(
    "select ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ANALYSISGROUP from ITEMUNITMASTER_VIEW where SYSUNIQUEID=:ID");
// A code typed as the item's own names the item by its own key, but an item
// with a unit row for its own unit is listed only under that row's key: the
// item in its own unit, else its first unit.
const QString kItemOwnUnitRowSql = QStringLiteral(
    "select first 1 V.ITEMCODE, V.ITEMDESCRIPTION, V.ITEMUNIT, V.ANALYSISGROUP from ITEMUNITMASTER_VIEW V "
    "join ITEMMASTER I on I.SYSUNIQUEID=V.ITEMSYSUNIQUEID where V.ITEMSYSUNIQUEID=:ID "
    "order by case when upper(V.ITEMUNIT)=upper(I.ITEMUNIT) then 0 else 1 end, V.SYSUNIQUEID");
// The left join keeps a stock record whose item has no master row; its description and analysis
// group are then null.
const QString kStockRowSql = QStringLiteral(
    "select I.ITEMCODE, I.INVENTORYUNIT, I.SERIALNO, I.EXPIRYDATE, I.BATCHNO, I.REVISIONNO, I.ITEMGRADE, "
    "I.ITEMCOLOUR, I.ITEMSIZE, I.WAREHOUSECODE, I.LOCATIONCODE, M.ITEMDESCRIPTION, M.ANALYSISGROUP "
    "from INVENTORY I left join ITEMMASTER M on M.ITEMCODE=I.ITEMCODE where I.SYSUNIQUEID=:ID");
const QString kDescriptorRowSql = QStringLiteral(
    "select DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, ANALYSISGROUP from DESCRIPTORMASTER "
    "where SYSUNIQUEID=:ID");

void setField(db::DataSet &Lines, const char *Name, const QVariant &Value)
{
    Lines.fieldByName(QLatin1String(Name)).setValue(Value);
}

QString text(const db::DataSet &Data, const char *Name)
{
    // The cast is there because the field lookup needs a non-const data set; the data is only
    // read.
    return const_cast<db::DataSet &>(Data).fieldByName(QLatin1String(Name)).asString();
}

// CodeKind is 0 for an item code and 1 for a descriptor code. The billing customer is read from
// the header at the moment the line is filled, so a customer changed later does not alter the tax
// code through this function.
QString lineTaxCode(const db::DataSet &Header, const QString &Code, int CodeKind)
{
    QString taxCode;
    items::GetTaxCodeFromMatrix(text(Header, "BILLINGCUSTOMER"), Code, CodeKind, items::CustomerParty, QString(),
                                QString(), taxCode);
    return taxCode;
}

// A barcode's tracking values as the line stores them: a blank expiry is no
// date at all.
struct BarcodeValues {
    QString unit, batch, revision, grade, colour, size;
    QDateTime expiry;
};

// The values in B count only when this returns true; the callers fall back to the record's own
// values otherwise.
bool barcodeValues(const QString &ItemCode, const QString &TypedCode, BarcodeValues &B)
{
    return items::GetBarcodeAttributes(ItemCode, TypedCode, B.unit, B.expiry, B.batch, B.revision, B.grade,
                                       B.colour, B.size);
}

// An invalid or zero date is stored as null, so that the save check sees the expiry as lacking
// instead of accepting a placeholder date. A real one loses its time of day.
QVariant expiryValue(const QDateTime &Expiry)
{
    if (!Expiry.isValid() || Expiry == core::ZeroDateTime())
        return QVariant();
    return Expiry.date();
}

void writeBarcodeTracking(db::DataSet &Lines, const BarcodeValues &B)
{
    setField(Lines, "EXPIRYDATE", expiryValue(B.expiry));
    setField(Lines, "BATCHNO", B.batch);
    setField(Lines, "REVISIONNO", B.revision);
    setField(Lines, "ITEMGRADE", B.grade);
    setField(Lines, "ITEMCOLOUR", B.colour);
    setField(Lines, "ITEMSIZE", B.size);
}

QVariant quantityValue(const db::Decimal &Qty)
{
    return QVariant::fromValue(Qty);
}

// Sets the line's unit; true when it changed.
bool setUnit(db::DataSet &Lines, const QString &Unit)
{
    // The comparison is exact, so "Box" and "BOX" count as different units. An equal unit is not
    // written again, which keeps the result usable as a signal for pricing.
    db::Field &unit = Lines.fieldByName(QStringLiteral("LINEUNIT"));
    if (unit.asString() == Unit)
        return false;
    unit.setValue(Unit);
    return true;
}

void applyItemRow(db::DataSet &Lines, const db::DataSet &Header, const QVariantMap &Row, const ResolvedLine &R,
                  const QString &TypedCode, bool ReapplyOnly)
{
    const QString itemCode = Row.value(QStringLiteral("ITEMCODE")).toString();
    setField(Lines, "CODETYPE", kItemCode);
    if (!ReapplyOnly) {
        setField(Lines, "LINECODE", itemCode);
        setField(Lines, "LINEDESCRIPTION", Row.value(QStringLiteral("ITEMDESCRIPTION")));
        setField(Lines, "TAXCODE", lineTaxCode(Header, itemCode, 0));
        setField(Lines, "ANALYSISCODE", Row.value(QStringLiteral("ANALYSISGROUP")));
        setField(Lines, "ORDERQTY", quantityValue(R.qty));
    }
    BarcodeValues b;
    // The barcode's unit goes ahead of the item row's: a barcode for a box sells a box even when
    // the row names single pieces. When re-applying without barcode values, the unit already on
    // the line stays.
    if (barcodeValues(itemCode, TypedCode, b)) {
        setUnit(Lines, b.unit);
        writeBarcodeTracking(Lines, b);
    } else if (!ReapplyOnly) {
        setUnit(Lines, Row.value(QStringLiteral("ITEMUNIT")).toString());
    }
}

void applyStockRow(db::DataSet &Lines, const db::DataSet &Header, const QVariantMap &Row, const ResolvedLine &R,
                   const QString &TypedCode, bool ReapplyOnly, const std::function<void()> &PriceLine)
{
    const QString itemCode = Row.value(QStringLiteral("ITEMCODE")).toString();
    const QString stockUnit = Row.value(QStringLiteral("INVENTORYUNIT")).toString();
    // While re-applying, pricing is otherwise held back: a unit that the
    // stock record or its barcode changes is priced at once.
    auto unitChanged = [&](const QString &Unit) {
        // On a first fill no pricing happens here, because ApplyResolvedCode prices the finished
        // line once at its end. On a second pass a line going from "EA" to "BOX" is priced at this
        // point.
        if (setUnit(Lines, Unit) && ReapplyOnly && PriceLine)
            PriceLine();
    };
    if (!ReapplyOnly) {
        setField(Lines, "CODETYPE", kItemCode);
        setField(Lines, "LINECODE", itemCode);
        setField(Lines, "LINEDESCRIPTION", Row.value(QStringLiteral("ITEMDESCRIPTION")));
        setField(Lines, "TAXCODE", lineTaxCode(Header, itemCode, 0));
        setField(Lines, "ANALYSISCODE", Row.value(QStringLiteral("ANALYSISGROUP")));
        setUnit(Lines, stockUnit);
        setField(Lines, "ORDERQTY", quantityValue(R.qty));
    } else {
        // The stock unit is set before the barcode is looked at, so a barcode with yet another
        // unit changes it again below and the last change decides the price.
        unitChanged(stockUnit);
    }
    BarcodeValues b;
    // A serial-tracked record is one piece: its own values hold whatever
    // the barcode says.
    if (barcodeValues(itemCode, TypedCode, b) && !items::IsItemSerialTracked(itemCode)) {
        unitChanged(b.unit);
        writeBarcodeTracking(Lines, b);
    } else {
        setField(Lines, "SERIALNO", Row.value(QStringLiteral("SERIALNO")));
        setField(Lines, "EXPIRYDATE", Row.value(QStringLiteral("EXPIRYDATE")));
        setField(Lines, "BATCHNO", Row.value(QStringLiteral("BATCHNO")));
        setField(Lines, "REVISIONNO", Row.value(QStringLiteral("REVISIONNO")));
        setField(Lines, "ITEMGRADE", Row.value(QStringLiteral("ITEMGRADE")));
        setField(Lines, "ITEMCOLOUR", Row.value(QStringLiteral("ITEMCOLOUR")));
        setField(Lines, "ITEMSIZE", Row.value(QStringLiteral("ITEMSIZE")));
    }
    // Warehouse and location come from the stock record in either case, also when re-applying,
    // since the barcode values carry neither.
    setField(Lines, "WAREHOUSECODE", Row.value(QStringLiteral("WAREHOUSECODE")));
    setField(Lines, "LOCATIONCODE", Row.value(QStringLiteral("LOCATIONCODE")));
}

void applyDescriptorRow(db::DataSet &Lines, const db::DataSet &Header, const QVariantMap &Row,
                        const ResolvedLine &R, bool ReapplyOnly)
{
    const QString code = Row.value(QStringLiteral("DESCRIPTORCODE")).toString();
    setField(Lines, "CODETYPE", kDescriptorCode);
    if (!ReapplyOnly) {
        setField(Lines, "LINECODE", code);
        setField(Lines, "LINEDESCRIPTION", Row.value(QStringLiteral("DESCRIPTORDESCRIPTION")));
    }
    // The unit is rewritten even when re-applying, but unlike the stock case no pricing is
    // triggered for it.
    setUnit(Lines, Row.value(QStringLiteral("DESCRIPTORUNIT")).toString());
    if (!ReapplyOnly) {
        setField(Lines, "TAXCODE", lineTaxCode(Header, code, 1));
        setField(Lines, "ANALYSISCODE", Row.value(QStringLiteral("ANALYSISGROUP")));
        setField(Lines, "ORDERQTY", quantityValue(R.qty));
    }
}

bool isBlank(const db::Field &F)
{
    // Spaces alone count as blank, so they do not satisfy a required tracking value.
    return F.isNull() || F.asString().trimmed().isEmpty();
}

// The message of a tracking value the item needs and the line lacks; blank
// for the serial number, which is never asked for here.
QString missingTrackingMessage(int Kind)
{
    switch (Kind) {
    case 1:
        return QStringLiteral("Please enter an Expiry Date");
    case 2:
        return QStringLiteral("Please enter a Revision Number");
    case 3:
        return QStringLiteral("Please enter a Batch Number");
    case 4:
        // Colour, and likewise grade below, can hold a container number, and the message then asks
        // for what the operator actually has to enter.
        return items::IsColourUsedForContainers() ? QStringLiteral("Please enter a Container")
                                                  : QStringLiteral("Please enter a Colour");
    case 5:
        return items::IsGradeUsedForContainers() ? QStringLiteral("Please enter a Container")
                                                 : QStringLiteral("Please enter a Grade");
    case 6:
        return QStringLiteral("Please enter a Size");
    default:
        return QString();
    }
}

// The order the save checks the tracking kinds in.
constexpr int kCheckOrder[] = {0, 1, 3, 2, 5, 4, 6};

const TrackingKind &trackingKind(int Kind)
{
    // The kind is used directly as a list index, so the entries of PosTrackingKinds must stay in
    // kind order, from 0 without gaps.
    return PosTrackingKinds().at(Kind);
}

} // namespace

QString ResolvePosCode(const QString &Code, bool QuoteStyle, QWidget *Parent)
{
    Q_UNUSED(Parent);
    QString resolved;
    items::ResolveItemBarcode(Code, QuoteStyle, false, resolved);
    return resolved.trimmed();
}

void ApplyResolvedCode(db::DataSet &Lines, const db::DataSet &Header, const QString &Resolved,
                       const QString &TypedCode, bool ReapplyOnly, const std::function<void()> &PriceLine)
{
    if (Resolved.trimmed().isEmpty())
        return;
    const ResolvedLine r = firstResolvedLine(Resolved.trimmed());
    if (r.table == QLatin1String(kResolvedItem)) {
        QVariantMap row = readRow(kItemRowSql, r.id);
        // The first query looks for the key of a unit row, the second for the item's own key. The
        // order matters, because the same number could exist as either, and the listed key is
        // given preference.
        if (row.isEmpty())
            row = readRow(kItemOwnUnitRowSql, r.id);
        // A record that cannot be found leaves the line as it was and skips pricing.
        if (row.isEmpty())
            return;
        applyItemRow(Lines, Header, row, r, TypedCode, ReapplyOnly);
    } else if (r.table == QLatin1String(kResolvedStock)) {
        const QVariantMap row = readRow(kStockRowSql, r.id);
        if (row.isEmpty())
            return;
        applyStockRow(Lines, Header, row, r, TypedCode, ReapplyOnly, PriceLine);
    } else if (r.table == QLatin1String(kResolvedDescriptor)) {
        const QVariantMap row = readRow(kDescriptorRowSql, r.id);
        if (row.isEmpty())
            return;
        applyDescriptorRow(Lines, Header, row, r, ReapplyOnly);
    } else {
        return;
    }
    // Pricing comes last because code, unit and quantity must already be on the line.
    if (!ReapplyOnly && PriceLine)
        PriceLine();
}

QString SupersededLineCode(const QString &Code, QWidget *Parent)
{
    Q_UNUSED(Parent);
    QString newCode;
    items::GetSupersedingItem(Code, true, newCode, db::Decimal(0));
    return newCode.isEmpty() ? Code : newCode;
}

void SetNewPosLineDefaults(db::DataSet &Lines, const db::DataSet &Header)
{
    const QString sale = text(Header, "SALENUMBER");
    // A line that already has its sale keeps it, and a header without a number yet leaves the
    // field alone; CheckPosLineBeforeSave fills it once the header is posted.
    if (isBlank(Lines.fieldByName(QStringLiteral("SALENUMBER"))) && !sale.isEmpty())
        setField(Lines, "SALENUMBER", sale);
    setField(Lines, "LINENUMBER", documents::GetNextPOSLineNumber(sale));
    setField(Lines, "ORDERQTY", quantityValue(db::Decimal(1)));
    auto &header = const_cast<db::DataSet &>(Header);
    setField(Lines, "DELIVERYMODE", header.fieldByName(QStringLiteral("DELIVERYMODE")).value());
    setField(Lines, "FIRSTDATE", header.fieldByName(QStringLiteral("FIRSTDATE")).value());
    // The "--" is not blank, so it satisfies the save check for an item tracked by container. For
    // an item that is not, the same check clears it again.
    if (items::IsGradeUsedForContainers())
        setField(Lines, "ITEMGRADE", QStringLiteral("--"));
    if (items::IsColourUsedForContainers())
        setField(Lines, "ITEMCOLOUR", QStringLiteral("--"));
    // A type chosen before the defaults run is kept.
    if (isBlank(Lines.fieldByName(QStringLiteral("CODETYPE"))))
        setField(Lines, "CODETYPE", kItemCode);
}

bool CheckPosLineBeforeSave(db::DataSet &Lines, db::DataSet &Header, bool SuppressPricing)
{
    if (!text(Header, "INVOICENUMBER").trimmed().isEmpty()) {
        if (Lines.isEditing())
            Lines.cancel();
        return false;
    }
    if (Header.state() == db::DataSetState::Insert) {
        // Checked ahead of the post, so that an empty line does not cause a sale header to be
        // stored.
        if (isBlank(Lines.fieldByName(QStringLiteral("LINECODE"))))
            throw db::UsageError(QStringLiteral("Please enter a Code"));
        Header.post();
        // Copied after the post, so the line carries the number the stored header ended up with.
        setField(Lines, "SALENUMBER", Header.fieldByName(QStringLiteral("SALENUMBER")).value());
    }
    // This exit comes after the header post, so a quote's header is stored too, but its tracking
    // values are neither demanded nor cleared.
    if (text(Header, "ORDERSTYLE") == QLatin1String("Quote"))
        return true;
    const bool itemLine = text(Lines, "CODETYPE") == kItemCode;
    // One bit per kind: an item tracked by batch (3) and size (6) gives 8 + 64 = 72. A line that
    // is not an item gets 0, so any tracking value on it apart from the serial number is cleared
    // below.
    const int trackedKinds = itemLine ? items::ItemTrackingKinds(text(Lines, "LINECODE")) : 0;
    for (const int kind : kCheckOrder) {
        db::Field &value = Lines.fieldByName(QLatin1String(trackingKind(kind).field));
        const bool tracked = (trackedKinds & (1 << kind)) != 0;
        if (tracked) {
            if (!isBlank(value))
                continue;
            if (SuppressPricing) {
                // During the second pass nobody is asked: a batch-tracked line without a batch is
                // saved with quantity 0, and the loop goes on to the remaining kinds. A blank
                // serial number also leads to 0 here, although it raises no message in normal
                // entry.
                setField(Lines, "ORDERQTY", quantityValue(db::Decimal(0)));
                continue;
            }
            const QString message = missingTrackingMessage(kind);
            if (!message.isEmpty())
                throw db::UsageError(message);
        } else if (kind != 0 && !value.isNull()) {
            value.clear();
        }
    }
    return true;
}

bool CanDeletePosLine(const db::DataSet &Header)
{
    return text(Header, "INVOICENUMBER").trimmed().isEmpty();
}

void ReapplyTrackedItemLines(db::DataSet &Lines, db::DataSet &Header, PosPricingState &State,
                             const std::function<void()> &SaveLine)
{
    // Whatever happens, the operator gets the lines back as they were shown,
    // on the same line, with pricing as it was.
    struct Restore {
        db::DataSet &lines;
        PosPricingState &state;
        bool suppressed;
        db::Bookmark at;
        // The count at the start is compared with the count in the destructor. A higher one means
        // this function is being left by an exception, even if another was already in flight when
        // it was called.
        int exceptions = std::uncaught_exceptions();
        ~Restore()
        {
            try {
                // A line the pass could not save is not saved on the way
                // out by the move back either.
                if (std::uncaught_exceptions() > exceptions && lines.isEditing())
                    lines.cancel();
                if (lines.isActive() && at.isValid())
                    lines.gotoBookmark(at);
            } catch (...) {
            }
            lines.enableControls();
            state.SuppressPricing = suppressed;
        }
    } restore{Lines, State, State.SuppressPricing, Lines.bookmark()};
    State.SuppressPricing = true;
    Lines.disableControls();

    // The re-resolution may change a line's unit: that one change is priced.
    auto priceUnitChange = [&] {
        const bool suppressed = State.SuppressPricing;
        State.SuppressPricing = false;
        struct Back {
            PosPricingState &s;
            bool v;
            ~Back() { s.SuppressPricing = v; }
        } back{State, suppressed};
        PriceLine(Lines, Header, State);
    };

    Lines.first();
    while (!Lines.eof() && !Lines.isEmpty()) {
        const QString code = text(Lines, "LINECODE");
        // Descriptor lines and untracked items are passed over without being edited or saved.
        if (text(Lines, "CODETYPE") == kItemCode && items::IsItemTracked(code)) {
            if (!Lines.isEditing())
                Lines.edit();
            // The line's own code stands in for the typed one, both here and for the barcode
            // lookup. If nothing resolves, the line still goes through the check and the save with
            // the values it has.
            const QString resolved = ResolvePosCode(code, false, nullptr);
            if (!resolved.isEmpty())
                ApplyResolvedCode(Lines, Header, resolved, code, true, priceUnitChange);
            // The header must not carry an invoice number yet: with one, the check cancels the
            // edits and returns false, and no line is saved.
            if (CheckPosLineBeforeSave(Lines, Header, true) && SaveLine)
                SaveLine();
        }
        Lines.next();
    }
    // Runs after the loop has saved its lines; if one of them throws, this call is not reached.
    documents::CreatePosOrderIssues(text(Header, "SALENUMBER"));
}

int TrackingFieldWidth(int RowWidth, int Count)
{
    if (Count <= 0)
        return 84;
    // Whole-number division: 400 wide with 4 boxes gives 350 / 4 = 87, and 1000 wide gives 237,
    // cut to 150. A row narrower than 50 would give a negative width and yields 0 instead.
    return qBound(0, (RowWidth - 50) / Count, 150);
}

QList<QPair<int, int>> ArrangeTrackingFields(int RowWidth, int Count)
{
    QList<QPair<int, int>> boxes;
    const int width = TrackingFieldWidth(RowWidth, Count);
    for (int i = 0; i < Count; ++i)
        boxes.append({7 + i * (width + 6), width});
    return boxes;
}

const QList<TrackingKind> &PosTrackingKinds()
{
    // Built once on first use and returned by reference, so callers may hold on to an entry. A
    // kind's number is at once its list index and its bit in the tracking mask, so a new kind has
    // to keep all three in step.
    static const QList<TrackingKind> kinds = {
        {0, "SERIALNO", "Serial No"}, {1, "EXPIRYDATE", "Expiry Date"}, {2, "REVISIONNO", "Revision No"},
        {3, "BATCHNO", "Batch No"},   {4, "ITEMCOLOUR", "Colour"},      {5, "ITEMGRADE", "Grade"},
        {6, "ITEMSIZE", "Size"},
    };
    return kinds;
}

} // namespace pos
