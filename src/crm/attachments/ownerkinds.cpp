/*
 * Holds the fixed tables that tell how attachments are tied to their owners, and the lookups by
 * word over them. Each table is built at its first use and then shared by reference for the rest
 * of the run. The tables are joined only by their words: the notes words of OwnerKinds return in
 * NotesOwnerKinds and its documents words in DocumentTypeRules, so a new kind has to be entered in
 * each table it concerns. The lookups trim the word and ignore case.
 */
#include "crm/attachments/ownerkinds.h"

namespace crm {

// A row is found by the word of one store, not by its key column: ORDERNUMBER alone serves orders,
// quotes and order lines. Blank words occur in several rows, so a search for a blank word would
// meet an unrelated kind.
const QList<OwnerKind> &OwnerKinds()
{
    // The values are the notes, documents and images words, the key column and the folder flag,
    // which is false where left out. The purchase row files notes under "Purchase" but documents
    // and images under "Purchasing"; "JobQuote" has notes only.
    static const QList<OwnerKind> kinds = {
        {"Item", "Item", "Item", "ITEMCODE"},
        {"Descriptor", "Descriptor", "Descriptor", "DESCRIPTORCODE"},
        {"Labour", "Labour", "Labour", "LABOURCODE"},
        {"Company Asset", "Company Asset", "Company Asset", "RESOURCENAME"},
        {"Employee", "Employee", "Employee", "RESOURCENAME"},
        {"Customer Asset", "Customer Asset", "Customer Asset", "CUSTASSETNAME"},
        {"Customer", "Customer", "Customer", "CUSTOMER", true},
        {"Supplier", "Supplier", "Supplier", "SUPPLIER", true},
        {"Project", "Project", "Project", "PROJECTNAME", true},
        {"Job", "Job", "Job", "ORDERNUMBER", true},
        {"JobQuote", "", "", "ORDERNUMBER"},
        {"Sales", "Sales", "Sales", "ORDERNUMBER", true},
        {"SalesQuote", "", "", "ORDERNUMBER"},
        {"Purchase", "Purchasing", "Purchasing", "ORDERNUMBER", true},
        {"Assembly", "Assembly", "Assembly", "ORDERNUMBER", true},
        {"PurchaseShip", "PurchaseShip", "PurchaseShip", "SHIPMENTNUMBER"},
        {"BOM", "", "", "ITEMCODE"},
        {"Sales Invoice", "Sales Invoice", "", "INVOICENUMBER"},
        {"Call Ticket", "Call Ticket", "", "TICKETID", true},
        {"", "Knowledge Base", "Knowledge Base", "ARTICLENUMBER"},
        {"", "Template Task", "Template Task", "TEMPLATEKEY"},
        // The key is the item code and the batch number joined by "::".
        {"", "Item Batch", "", "ITEMCODE"},
        {"", "", "Matrix", "MATRIXSTYLE"},
        // Line images: the order number and the line's SYSUNIQUEID.
        {"", "", "SalesLine", "ORDERNUMBER"},
        {"", "", "PurchaseLine", "ORDERNUMBER"},
        {"", "", "AssemblyLine", "ORDERNUMBER"},
        {"", "", "JobLine", "ORDERNUMBER"},
    };
    return kinds;
}

// The place of a row is its number, so a row put in the middle renumbers those after it: "Item" is
// 0, "Customer" 6 and "Call Ticket" 18. The words stand in the same order as the notes words of
// OwnerKinds. Fields and captions are matched by position and must be equally many; the key column
// is the first field of every row.
const QList<NotesOwnerKind> &NotesOwnerKinds()
{
    // Shared by the job, sales and purchase rows, quotes included. Assembly orders spell out their
    // own columns because they list the item code too.
    const QStringList order{"ORDERNUMBER", "ORDERDESCRIPTION"};
    const QStringList orderCaptions{"Order No", "Description"};
    // Company Asset and Employee read the same table with the same key column, and only the
    // condition on RESOURCETYPE keeps their records apart.
    static const QList<NotesOwnerKind> kinds = {
        {"Item", "Item History Notes", "ITEMMASTER", "", {"ITEMCODE", "ITEMDESCRIPTION"}, {"Item No", "Description"},
         "ITEMCODE"},
        {"Descriptor", "Descriptor History Notes", "DESCRIPTORMASTER", "", {"DESCRIPTORCODE", "DESCRIPTORDESCRIPTION"},
         {"Descriptor Code", "Description"}, "DESCRIPTORCODE"},
        {"Labour", "Labour History Notes", "LABOURMASTER", "", {"LABOURCODE", "LABOURDESCRIPTION"},
         {"Labour Code", "Description"}, "LABOURCODE"},
        {"Company Asset", "Company Asset History Notes", "RESOURCEMASTER", "RESOURCETYPE = 'Asset'",
         {"RESOURCENAME", "ASSETDESCRIPTION"}, {"Asset Name", "Description"}, "RESOURCENAME"},
        {"Employee", "Employee History Notes", "RESOURCEMASTER", "RESOURCETYPE = 'Employee'",
         {"RESOURCENAME", "EMPLOYEEPOSITION"}, {"Employee Name", "Position"}, "RESOURCENAME"},
        {"Customer Asset", "Customer Asset History Notes", "CUSTOMERASSETMASTER", "",
         {"CUSTASSETNAME", "CUSTASSETDESCRIPTION"}, {"Asset Name", "Description"}, "CUSTASSETNAME"},
        {"Customer", "Customer History Notes", "CUSTOMERMASTER", "", {"CUSTOMER", "CUSTOMERTYPE"},
         {"Customer", "Type"}, "CUSTOMER"},
        {"Supplier", "Supplier History Notes", "SUPPLIERMASTER", "", {"SUPPLIER", "SUPPLIERTYPE"},
         {"Supplier", "Type"}, "SUPPLIER"},
        {"Project", "Project History Notes", "PROJECTMASTER", "", {"PROJECTNAME", "PROJECTDESCRIPTION"},
         {"Project Name", "Description"}, "PROJECTNAME"},
        // Orders and quotes are listed together, whatever their status.
        {"Job", "Job History Notes", "JOBHEADER", "", order, orderCaptions, "ORDERNUMBER"},
        {"JobQuote", "Job Quote History Notes", "JOBHEADER", "", order, orderCaptions, "ORDERNUMBER"},
        {"Sales", "Sales History Notes", "SALESHEADER", "", order, orderCaptions, "ORDERNUMBER"},
        {"SalesQuote", "Sales Quote History Notes", "SALESHEADER", "", order, orderCaptions, "ORDERNUMBER"},
        {"Purchase", "Purchase History Notes", "PURCHASEHEADER", "", order, orderCaptions, "ORDERNUMBER"},
        {"Assembly", "Assembly History Notes", "ASSEMBLYHEADER", "", {"ORDERNUMBER", "ITEMCODE", "ITEMDESCRIPTION"},
         {"Order No", "Item Code", "Description"}, "ORDERNUMBER"},
        {"PurchaseShip", "Purchase Shipment History Notes", "PURCHASESHIPMENTS", "",
         {"SHIPMENTNUMBER", "SHIPMENTREFERENCE"}, {"Shipment No", "Shipment Reference"}, "SHIPMENTNUMBER"},
        {"BOM", "Bills of Material History Notes", "BOMMASTER", "", {"ITEMCODE", "ITEMDESCRIPTION"},
         {"Item No", "Description"}, "ITEMCODE"},
        {"Sales Invoice", "Sales Invoice History Notes", "SALESINVOICEHEADER", "",
         {"INVOICENUMBER", "INVOICESTATUS", "INVOICEDATE", "INVOICETYPE", "PRINTSTATUS"},
         {"Invoice No", "Status", "Inv Date", "Type", "Print Status"}, "INVOICENUMBER"},
        {"Call Ticket", "Call Centre History Notes", "CALLNOTES", "",
         {"TICKETID", "CALLMETHOD", "CALLCONTACT", "COMPANYTYPE", "COMPANYNAME", "CALLBRIEFDESCRIPTION"},
         {"Ticket ID", "Call Method", "Contact", "Type", "Company", "Brief Description"}, "TICKETID"},
    };
    return kinds;
}

// " customer " gives 6. A blank word gives -1, as no row of this table has one. "Job" and
// "JobQuote" have separate numbers, 9 and 10, although NotesFamily joins their notes.
int NotesOwnerKindIndex(const QString &Word)
{
    const QList<NotesOwnerKind> &kinds = NotesOwnerKinds();
    for (int i = 0; i < kinds.size(); ++i)
        if (kinds.at(i).word.compare(Word.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// "salesquote" gives "Sales" and "SalesQuote" in the spelling used here, while a word outside the
// two families comes back trimmed but in the caller's own case. A blank word gives a list holding
// one empty string, not an empty list.
QStringList NotesFamily(const QString &Word)
{
    const QString w = Word.trimmed();
    // contains() compares whole entries, so "Sales Invoice" is not taken for a member of the
    // "Sales" family.
    for (const QStringList &family : {QStringList{"Job", "JobQuote"}, QStringList{"Sales", "SalesQuote"}})
        if (family.contains(w, Qt::CaseInsensitive))
            return family;
    return {w};
}

// Words here are the documents words, so purchase orders are found as "Purchasing". The boxes are
// bits joined with "|": Customer has 1 + 2 + 32 = 35, the copies to jobs and sales and the print
// with statements, and 0 shows no box. The rows ending in true keep the PrintWithOrder bit and
// change only its caption.
const QList<DocumentTypeRule> &DocumentTypeRules()
{
    // 16 + 64 = 80, the print boxes for orders and for quotes. Item adds the four copy boxes, 15,
    // and comes to 95; Labour leaves out the purchases and comes to 91.
    const unsigned orderPrints = PrintWithOrder | PrintWithQuote;
    static const QList<DocumentTypeRule> rules = {
        {"Item", 1004, CopyToJobs | CopyToSales | CopyToPurchases | CopyToAssemblies | orderPrints},
        {"Descriptor", 1010, CopyToJobs | CopyToSales | CopyToPurchases | CopyToAssemblies | orderPrints},
        {"Labour", 1063, CopyToJobs | CopyToSales | CopyToAssemblies | orderPrints},
        {"Company Asset", 1053, CopyToJobs | CopyToSales},
        {"Employee", 1040, 0},
        {"Customer", 1015, CopyToJobs | CopyToSales | PrintWithStatement},
        {"Supplier", 1001, CopyToPurchases},
        {"Project", 1054, CopyToJobs | CopyToSales},
        {"Knowledge Base", 1072, 0},
        {"Template Task", 1073, CopyToJobs | CopyToSales},
        {"Job", 1075, orderPrints | CopyToSalesInvoice},
        {"Customer Asset", 1055, CopyToJobs | orderPrints},
        {"Purchasing", 1085, PrintWithOrder},
        {"Sales", 1092, orderPrints | CopyToSalesInvoice},
        {"Assembly", 1082, PrintWithOrder},
        {"Call Ticket", 1130, 0},
        {"PurchaseShip", 1138, 0},
        {"Sales Invoice", 1096, PrintWithOrder, true},
        // A batch's documents come with the batch's own screen, which
        // passes the item code and the batch number joined by "::".
        {"Item Batch", 0, PrintWithOrder, true},
    };
    return rules;
}

// "purchasing" finds the rule with lookup 1085, while "Purchase", the notes word, gives null. The
// result points into the static table: it stays valid while the program runs and is not the
// caller's to delete.
const DocumentTypeRule *FindDocumentType(const QString &Word)
{
    const QString w = Word.trimmed();
    if (w.isEmpty())
        return nullptr;
    // The loop variable has to stay a reference, since its address is returned; the address of a
    // copy would be dead once the function ends.
    for (const DocumentTypeRule &r : DocumentTypeRules())
        if (r.word.compare(w, Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

} // namespace crm
