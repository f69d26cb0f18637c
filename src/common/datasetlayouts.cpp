#include "common/datasetlayouts.h"

namespace common {

void BuildGridColumnsFromDataset(ui::TGridDBTableView *View) { (void)View; }
void BuildVerticalGridRowsFromDataset(ui::TDBVerticalGrid *Grid) { (void)Grid; }

} // namespace common
