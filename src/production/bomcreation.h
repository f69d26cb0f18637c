#pragma once
// A new bill of material for an item, written whole in one unit of work:
// from scratch, from a routing template ("Copied Routing Only") or as a
// copy of another item's bill ("Copied Components and Route"). A failure
// part way leaves no bill.

#include <QString>

namespace production {

// What "Bills of Material Creation" hands back: the item, and the template
// (from scratch), the bill key to copy (a copy) or the new version (a
// version, already made by the database) of the chosen option.
struct NewBOMAnswers {
    QString ItemCode;
    QString RoutingTemplate;
    QString CopyFromKey;
    QString NewVersion;
};

// The new bill's key (its BOMMASTER SYSUNIQUEID). From scratch and from a
// template the header takes the defaults of a new bill (the item's lead
// time, no duration in hours per 1, batch 1) and the template's steps and
// resources; a copy takes every column of the source's header but the
// item's own, and the source's steps, lines and resources (and its
// features, options and feature groups when the item's style is
// "Features"). The bill is the item's "STD" version, "Current". Throws
// core::RecordRefused("This Item already has a Bill of Material") when it
// has one, db::DbError when the database refuses a row.
qint64 CreateBillOfMaterial(const NewBOMAnswers &Answers);

} // namespace production
