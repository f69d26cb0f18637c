#include "pos/poslinerules.h"

#include "pos/poslinepricingstandin.h"

#include "platform/db/dataset.h"

#include <QWidget>

namespace pos {

QString ResolvePosCode(const QString &Code, bool QuoteStyle, QWidget *Parent)
{
    Q_UNUSED(Code);
    Q_UNUSED(QuoteStyle);
    Q_UNUSED(Parent);
    return QString();
}

void ApplyResolvedCode(db::DataSet &Lines, const db::DataSet &Header, const QString &Resolved,
                       const QString &TypedCode, bool ReapplyOnly, const std::function<void()> &PriceLine)
{
    Q_UNUSED(Lines);
    Q_UNUSED(Header);
    Q_UNUSED(Resolved);
    Q_UNUSED(TypedCode);
    Q_UNUSED(ReapplyOnly);
    Q_UNUSED(PriceLine);
}

QString SupersededLineCode(const QString &Code, QWidget *Parent)
{
    Q_UNUSED(Parent);
    return Code;
}

void SetNewPosLineDefaults(db::DataSet &Lines, const db::DataSet &Header)
{
    Q_UNUSED(Lines);
    Q_UNUSED(Header);
}

bool CheckPosLineBeforeSave(db::DataSet &Lines, db::DataSet &Header, bool SuppressPricing)
{
    Q_UNUSED(Lines);
    Q_UNUSED(Header);
    Q_UNUSED(SuppressPricing);
    return true;
}

bool CanDeletePosLine(const db::DataSet &Header)
{
    Q_UNUSED(Header);
    return true;
}

void ReapplyTrackedItemLines(db::DataSet &Lines, db::DataSet &Header, PosPricingState &State,
                             const std::function<void()> &SaveLine)
{
    Q_UNUSED(Lines);
    Q_UNUSED(Header);
    Q_UNUSED(State);
    Q_UNUSED(SaveLine);
}

int TrackingFieldWidth(int RowWidth, int Count)
{
    if (Count <= 0)
        return 84;
    return qMin(150, (RowWidth - 50) / Count);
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
    static const QList<TrackingKind> kinds = {
        {0, "SERIALNO", "Serial No"}, {1, "EXPIRYDATE", "Expiry Date"}, {2, "REVISIONNO", "Revision No"},
        {3, "BATCHNO", "Batch No"},   {4, "ITEMCOLOUR", "Colour"},      {5, "ITEMGRADE", "Grade"},
        {6, "ITEMSIZE", "Size"},
    };
    return kinds;
}

} // namespace pos
