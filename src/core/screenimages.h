#pragma once
// The screen images: the pictures of the Related toolbars' buttons, one per
// screen caption or kind of entry ("AAAPricing", "Sales Orders" ...), and
// the list of code-table screens that all show the types picture. Made on
// first need and kept for the run.

#include <QHash>
#include <QIcon>
#include <QList>
#include <QSet>
#include <QString>

namespace core {

class TdmImages {
public:
    TdmImages();
    // The caption's picture number; -1 when there is none.
    int GetBMPIndex(const QString &Caption) const;
    // Exact caption of a code-table screen.
    bool IsTypeScreen(const QString &Caption) const;
    // The picture of a number; a null icon for -1.
    QIcon ActionBmps(int Index) const;
    int count() const { return int(m_captions.size()); }

private:
    QList<QString> m_captions;
    QHash<QString, int> m_index;
    QSet<QString> m_typeScreens;
    mutable QHash<int, QIcon> m_icons;
};

TdmImages &dmImages();

// The main data module's general pictures, by number: 0 common text, 1
// notes editor, 2 workflow file, 4 customise, 5 web service, 7 screen
// filter; a null icon for any other.
QIcon GeneralImage(int Index);

} // namespace core
