#pragma once
// The user's stored filter conditions of a screen (the screen filter bar).
// Lists apply them when they open and after every search. The conditions
// themselves belong to the filter bar; until it is built a screen has none,
// and the routine answers false.

#include <QString>
#include <functional>

class QWidget;

namespace db {
class SqlDataSet;
}

namespace common {

// Applies the screen's stored conditions to the dataset and opens it; false
// when the screen has none (the dataset is left as it is).
bool ApplyScreenFilterConditions(QWidget *Screen, db::SqlDataSet &DataSet);

// Where the filter bar plugs its conditions in.
using ScreenFilterConditions = std::function<bool(QWidget *Screen, db::SqlDataSet &DataSet)>;
void SetScreenFilterConditions(ScreenFilterConditions routine);

} // namespace common
