#pragma once
// Comma texts: the list form used for value lists throughout the system.
// Items are separated by commas or blanks; an item in double quotes may hold
// both, and a doubled quote inside stands for one.

#include <QString>
#include <QStringList>

namespace core {

QStringList ParseCommaText(const QString &text);
// The reverse: an empty item and items with blanks, control characters,
// commas or quotes are quoted, inner quotes doubled.
QString BuildCommaText(const QStringList &items);

// The Nth item (from 1) of a ";" list (a ";" added at the end when the
// text lacks one), as it stands; empty when the text has fewer items.
QString GetSemicolonItem(const QString &Text, int N);
// The same for a "," list, the item trimmed when TrimItem.
QString GetCommaItem(const QString &Text, int N, bool TrimItem = false);

// The text after the first Separator (the whole text when there is none),
// every "-" removed: the parameter name of a criterion's condition
// ("ORDERDATE >= :FROM-DATE" with ":" gives "FROMDATE").
QString GetTextAfterWithoutDashes(const QString &Text, QChar Separator);
// The parameter list of an IN condition: FunctionName (its blanks removed,
// any letter case) and every ":" taken out of Description, then the text
// after the first "(" without its last character, each "," written ", ".
QString GetFunctionParameterList(const QString &Description, const QString &FunctionName);
// The caption of a "DDC_" parameter: every "DDC_" (any case) removed, the
// text before the next "_" kept (empty when there is none), each "#" a line
// break; for a routed criterion the detail query numbers, one a line
// ("DDC_1#3_CUSTOMER" gives "1\n3").
QString GetDDCParameterCaption(const QString &ParamName);

} // namespace core

namespace core {

// Space and ASCII punctuation as "%" and two upper-case hexadecimal digits;
// letters, digits and every other character unchanged.
QString EncodeURLText(const QString &Text);

} // namespace core
