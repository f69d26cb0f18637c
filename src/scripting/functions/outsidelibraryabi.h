#pragma once
// How the program calls the outside libraries of the accounting links and
// an installation's own script extensions. A library is found by the name
// the scripts use: "x.dll" is looked for as "libx.so", then as "x.so",
// first in the program folder, then on the system's library path. It is
// loaded for one call and unloaded straight after it.
//
// Texts are zero-terminated UTF-16. A text or stream a library returns
// stays the library's: it must remain readable until the library's next
// call or its unloading (a buffer of its own will do); the program copies
// it at once. A null pointer is "none".
//
// Streams handed in are read-only for the call: the connection stream is
// text lines in the system's code page, each ended by CR LF; data streams
// and the table a library returns are memory tables in the program's own
// binary table stream (starting "TVMEMTBL").
//
// A library that throws a C++ exception (std::exception) fails the
// script's call with the exception's text.

#include <cstdint>

extern "C" {

struct TvLibraryStream {
    const unsigned char *Data;
    std::int64_t Size;
};

// "qbaccess.dll": a desktop package's table, or none.
typedef const TvLibraryStream *(*TvGetQBData)(const char16_t *CompanyFile, const char16_t *TableName,
                                              bool LocalConnection);
// "xeroapi.dll": the value of a signed request's Authorization header.
typedef const char16_t *(*TvGetAuthHeader)(const char16_t *ConsumerKey, const char16_t *RequestMethod,
                                           const char16_t *PEMFileName, const char16_t *Realm,
                                           const char16_t *EndpointURL);
// The Evolution posting library: the posting's result message. Detail is
// none for a posting without lines.
typedef const char16_t *(*TvPostToEvolution)(std::int32_t ModuleIndex, const TvLibraryStream *Connection,
                                             const TvLibraryStream *Data, const TvLibraryStream *Detail);
// "extscriptfunc.dll": an installation's own function by number.
typedef const char16_t *(*TvExternalFunc)(std::int32_t FunctionIndex, const char16_t *Input);

} // extern "C"
