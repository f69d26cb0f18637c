#pragma once
// The notes of an item or a descriptor on the Detail page: a page for each
// of its general, sales, job, purchase and assembly notes, each a memo,
// then "Messages", the one-line message a document of each kind shows when
// the code is entered.

#include "platform/ui/formspec.h"

namespace items {

struct NotesPagesSpec {
    QString generalPage;   // "tsItemNotes"
    QString generalMemo;   // "memItemNotes"
    QString generalField;  // "ITEMNOTES"
    int messageLength = 0; // the width of the message columns
    // The message kinds in the order the page shows them ("Sales", "Job" …).
    QStringList messages;
};

inline QList<ui::PageSpec> NotesPages(const NotesPagesSpec &s)
{
    QList<ui::PageSpec> pages;
    const auto memoPage = [&](const QString &page, const QString &memo, const QString &field, const QString &caption) {
        pages << ui::PageSpec{.name = page, .caption = caption, .tabs = "pcNotes",
                              .groups = {{.fields = {ui::fieldOf(ui::FieldKind::Memo, memo, field)}}}};
    };
    memoPage(s.generalPage, s.generalMemo, s.generalField, QStringLiteral("General Notes"));
    const std::pair<const char *, const char *> kinds[] = {
        {"Sales", "Sales Notes"}, {"Job", "Job Notes"}, {"Purchase", "Purchase Notes"}, {"Assembly", "Assembly Notes"}};
    for (const auto &[kind, caption] : kinds) {
        const QString k = QLatin1String(kind);
        memoPage(QStringLiteral("ts%1Notes").arg(k), QStringLiteral("mem%1Notes").arg(k), k.toUpper() + QStringLiteral("NOTES"),
                 QLatin1String(caption));
    }
    ui::GroupSpec messages{.name = "grpMessages", .columns = 1};
    for (const QString &kind : s.messages)
        messages.fields << ui::editField(QStringLiteral("edt%1Message").arg(kind), kind.toUpper() + QStringLiteral("MESSAGE"),
                                         kind, s.messageLength);
    pages << ui::PageSpec{.name = "tsMessages", .caption = "Messages", .tabs = "pcNotes", .groups = {messages}};
    return pages;
}

} // namespace items
