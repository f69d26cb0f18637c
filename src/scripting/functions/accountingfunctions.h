#pragma once
// The accounting packages' connection strings and the outside libraries
// scripts reach them through (outsidelibraryabi.h gives the calls): each
// library loaded for one call and unloaded after it.

#include <QString>

namespace db {
class MemTable;
}

namespace scripting {

// One outside library for the span of a call. A name "x.dll" is looked for
// as "libx.so", then "x.so", each first in the program folder, then on the
// system's library path; a name holding a folder separator is a path, not
// a library's name, and is never loaded.
class OutsideLibrary {
public:
    explicit OutsideLibrary(const QString &DllName);
    ~OutsideLibrary();
    OutsideLibrary(const OutsideLibrary &) = delete;
    OutsideLibrary &operator=(const OutsideLibrary &) = delete;

    bool isLoaded() const { return m_handle != nullptr; }
    // The export of that name, or null (also when nothing is loaded).
    template <typename Function> Function function(const char *Name) const
    {
        return reinterpret_cast<Function>(symbol(Name));
    }

private:
    void *symbol(const char *Name) const;
    void *m_handle = nullptr;
};

// A posting library's connection text: the lines of ConnectString (split
// at CR, LF or CR LF), each ended by CR LF.
QString PostingConnectionText(const QString &ConnectString);

// The ODBC connection string of a desktop package's company file, joined
// from the parts as given.
QString BuildMYOBConnectionString(const QString &ODBCDriver, const QString &CompanyFile, const QString &MYOBExe,
                                   const QString &UserName, const QString &Password, const QString &NetworkProtocol);

// "tarvaneevo_" + the DLLVERSION of the "Sage Evolution Live" link without
// its full stops + ".dll"; "viraririve_70072.dll" when it is blank.
QString GetEvolutionLibraryName();

// The running host's table tblQB_, closed and refilled from the table
// "GetQBData" of "qbaccess.dll" gives; closed and empty when the library,
// its export or the table is missing.
db::MemTable &GetQuickBooksDataSet(const QString &CompanyFile, const QString &TableName, bool LocalConnection);

// The text "ExternalFunc" of "extscriptfunc.dll" gives; blank when the
// library or its export is missing.
QString CallExternalFunction(int FunctionIndex, const QString &Input);

} // namespace scripting
