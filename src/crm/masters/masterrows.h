#pragma once
// Rows of a record shown with it (a matrix's item lists, a structure's
// nodes, a supplier's settings): Add on them, as the record screens' lines
// pages do it.

#include <functional>

namespace db {
class DataSet;
class SqlDataSet;
}

namespace crm {

// A new row of Rows, which belong to the stored record of Entry: a record
// being edited is stored first (SaveEntry; nothing is added when it is
// not), and so is a pending row of Rows.
void AppendRecordRow(db::DataSet &Entry, db::SqlDataSet &Rows, const std::function<bool()> &SaveEntry);

} // namespace crm
