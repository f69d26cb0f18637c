#pragma once
// Speed entry on a document screen's line page: while a new line is being
// inserted, Enter in a line editor moves to the next editor of the
// speed-entry order on the line-entry page, and after the last one stores
// the line and starts the next; a new line and the arrival on the Lines
// page focus the order's first editor. The order is the screen's, else the
// editors in their tab order; the screen's "Set Speed Entry Order" lets the
// user tick and order the editors and stores the result in every row of
// the rules table.

#include "documents/speedentry.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <span>

class QAction;
class QWidget;

namespace documents {

class TDocumentScreen;

struct LineSpeedEntryDeclaration {
    QString linePage;    // "tsJobLine": the line-entry page of the editors
    QString linePanel;   // "pnlJobLine": the editors' own panel on it
    std::span<const SpeedEntryField> fields;
    QString rulesTable;  // "JOBRULES"
    // "SPEEDENTRYORDERJO": the stored column; the rules' SPEEDENTRYORDER,
    // which the screen reads at show, is computed from it.
    QString orderColumn;
    // Whether speed entry is on, and the screen's order as read at show.
    std::function<bool()> enabled;
    std::function<QString &()> order;
    // Run before Enter moves on (the controls the line's code arranges).
    std::function<void()> beforeMove = {};
};

class TLineSpeedEntry : public QObject {
    Q_OBJECT
public:
    TLineSpeedEntry(TDocumentScreen *Screen, LineSpeedEntryDeclaration Declaration);

    // The order Enter walks: the screen's, else the editors' tab order.
    QString speedEntryOrder() const;
    // "Set Speed Entry Order": nothing while speed entry is off; a dialog
    // closed without a choice changes nothing.
    void SetSpeedEntryOrder();
    // The order's first editor focused, with speed entry on the Lines page.
    void focusFirstEditor();
    // A key pressed in a line editor: Enter on a new line with speed entry
    // on moves on (true: the key is used up).
    bool SpeedEntryKeyPress(QWidget *Editor, int Key);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    QWidget *linePanel() const;
    bool inserting() const;
    void showLinePage(bool Focus);
    QPointer<TDocumentScreen> m_screen;
    LineSpeedEntryDeclaration m_declaration;
    QAction *m_addAfterLast = nullptr;
};

} // namespace documents
