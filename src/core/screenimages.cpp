/*
 * Gives screen captions picture numbers and paints a lettered tile for a number when it is first
 * asked for. The constructor fills the lookup tables from the included lists. A number is the
 * caption's position in its list, so reordering entries changes both numbers and tile colours.
 * GeneralImage stands apart and draws on the application's widget style.
 */
#include "core/screenimages.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QPixmap>

namespace core {

namespace {
#include "core/screenimages_data.inc"
} // namespace

TdmImages::TdmImages()
{
    for (const char *c : kImageCaptions) {
        const QString caption = QString::fromLatin1(c);
        // A caption listed twice takes up two positions but resolves to the later one.
        m_index.insert(caption, int(m_captions.size()));
        m_captions << caption;
    }
    for (const char *c : kTypeScreens)
        m_typeScreens.insert(QString::fromLatin1(c));
}

int TdmImages::GetBMPIndex(const QString &Caption) const
{
    if (Caption.trimmed().isEmpty())
        return -1;
    return m_index.value(Caption, -1);
}

bool TdmImages::IsTypeScreen(const QString &Caption) const
{
    return m_typeScreens.contains(Caption);
}

QIcon TdmImages::ActionBmps(int Index) const
{
    if (Index < 0 || Index >= m_captions.size())
        return QIcon();
    if (const auto it = m_icons.constFind(Index); it != m_icons.cend())
        return *it;
    // A tile in a colour of its own with the first letter of what it shows.
    QString name = m_captions.at(Index);
    if (name.startsWith(QLatin1String("AAA")))
        name = name.mid(3);
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The hue moves 37 degrees per number and wraps round: number 9 gives 333, number 10 gives 370
    // % 360 = 10.
    p.setBrush(QColor::fromHsv((Index * 37) % 360, 150, 190));
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QFont font = p.font();
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, name.left(1).toUpper());
    // The painter must let go of the pixmap before the icon is made from it.
    p.end();
    const QIcon icon(pixmap);
    m_icons.insert(Index, icon);
    return icon;
}

TdmImages &dmImages()
{
    static TdmImages images;
    return images;
}

QIcon GeneralImage(int Index)
{
    static const std::pair<int, QStyle::StandardPixmap> kImages[] = {
        {0, QStyle::SP_FileDialogInfoView},   {1, QStyle::SP_FileDialogDetailedView},
        {2, QStyle::SP_FileIcon},             {4, QStyle::SP_FileDialogListView},
        {5, QStyle::SP_DriveNetIcon},         {7, QStyle::SP_FileDialogContentsView},
    };
    // The style exists only in a widget application; a run without one gets a null icon.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return QIcon();
    for (const auto &[number, pixmap] : kImages)
        if (number == Index)
            return QApplication::style()->standardIcon(pixmap);
    return QIcon();
}

} // namespace core
