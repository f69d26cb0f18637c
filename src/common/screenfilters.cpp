#include "common/screenfilters.h"

namespace common {

namespace {
ScreenFilterConditions &routine()
{
    static ScreenFilterConditions r;
    return r;
}
} // namespace

bool ApplyScreenFilterConditions(QWidget *Screen, db::SqlDataSet &DataSet)
{
    return routine() ? routine()(Screen, DataSet) : false;
}

void SetScreenFilterConditions(ScreenFilterConditions r)
{
    routine() = std::move(r);
}

} // namespace common
