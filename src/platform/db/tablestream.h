#pragma once
// A memory table as a stream inside another file: the table's own binary
// stream, or a tagged CBOR document of the same fields and rows (decimals,
// dates and times as text) for a reader that cannot take the binary one.
// A reader tells the two apart by their first bytes: a CBOR document
// starts with the self-describing tag 55799 (d9 d9 f7), a binary stream
// with "TVMEMTBL".

#include <QByteArray>

namespace db {

class MemTable;

QByteArray saveTableStream(const MemTable &table, bool cbor);
// Fills table (closed and emptied of its fields first) with the stream's
// fields and rows and opens it; an empty stream gives a table without
// fields or rows. Throws UsageError on a stream of neither kind.
void loadTableStream(const QByteArray &bytes, MemTable &table);
bool isCborTableStream(const QByteArray &bytes);
// Either kind of stream, by its first bytes (an empty one counts).
bool isTableStream(const QByteArray &bytes);

} // namespace db
