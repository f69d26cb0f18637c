// A small outside library of our own with the four exports the script
// functions call, so that tests see what arrives and what comes back:
// - ExternalFunc answers "ext <index>: <input>"; index -1 throws;
// - GetAuthHeader joins its five texts with "|";
// - PostToEvolution answers the module, the connection text (CR and LF
//   shown as \r and \n), the sizes of the data and detail streams ("none"
//   for no detail), and writes the streams to files when the connection
//   holds a line "DUMP=<path>" (<path>.data, <path>.detail);
// - GetQBData gives the bytes of the file <company file>/<table>.local (or
//   .remote without a local connection), and none for the table "NONE" or
//   a file that is not there.
#include "scripting/functions/outsidelibraryabi.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

std::u16string answer;
std::string tableBytes;
TvLibraryStream table;

// The tests' texts, as UTF-8 (file names and the connection text).
std::string utf8(const std::u16string &Text)
{
    std::string out;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        char32_t c = Text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < Text.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (Text[++i] - 0xDC00);
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string ascii(const std::string &Text)
{
    return std::u16string(Text.begin(), Text.end());
}

std::string bytesOf(const TvLibraryStream *Stream)
{
    return Stream ? std::string(reinterpret_cast<const char *>(Stream->Data), std::size_t(Stream->Size)) : std::string();
}

void writeFile(const std::string &Path, const std::string &Bytes)
{
    std::ofstream out(Path, std::ios::binary | std::ios::trunc);
    out.write(Bytes.data(), std::streamsize(Bytes.size()));
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) const char16_t *ExternalFunc(std::int32_t FunctionIndex,
                                                                    const char16_t *Input)
{
    if (FunctionIndex == -1)
        throw std::runtime_error("External function -1 refused");
    answer = u"ext " + ascii(std::to_string(FunctionIndex)) + u": " + std::u16string(Input);
    return answer.c_str();
}

__attribute__((visibility("default"))) const char16_t *GetAuthHeader(const char16_t *ConsumerKey,
                                                                     const char16_t *RequestMethod,
                                                                     const char16_t *PEMFileName,
                                                                     const char16_t *Realm,
                                                                     const char16_t *EndpointURL)
{
    answer = std::u16string(ConsumerKey) + u"|" + RequestMethod + u"|" + PEMFileName + u"|" + Realm + u"|"
        + EndpointURL;
    return answer.c_str();
}

__attribute__((visibility("default"))) const char16_t *PostToEvolution(std::int32_t ModuleIndex,
                                                                       const TvLibraryStream *Connection,
                                                                       const TvLibraryStream *Data,
                                                                       const TvLibraryStream *Detail)
{
    const std::string connection = bytesOf(Connection);
    std::string shown;
    for (char c : connection)
        shown += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    const std::size_t dump = connection.find("DUMP=");
    if (dump != std::string::npos) {
        const std::string path = connection.substr(dump + 5, connection.find('\r', dump) - dump - 5);
        writeFile(path + ".data", bytesOf(Data));
        if (Detail)
            writeFile(path + ".detail", bytesOf(Detail));
    }
    std::u16string text = u"module " + ascii(std::to_string(ModuleIndex)) + u"; connection " + ascii(shown)
        + u"; data " + ascii(std::to_string(Data ? Data->Size : -1)) + u"; detail "
        + (Detail ? ascii(std::to_string(Detail->Size)) : std::u16string(u"none"));
    answer = text;
    return answer.c_str();
}

__attribute__((visibility("default"))) const TvLibraryStream *GetQBData(const char16_t *CompanyFile,
                                                                      const char16_t *TableName,
                                                                      bool LocalConnection)
{
    const std::u16string name(TableName);
    if (name == u"NONE")
        return nullptr;
    std::ifstream in(utf8(CompanyFile) + "/" + utf8(name) + (LocalConnection ? ".local" : ".remote"),
                     std::ios::binary);
    if (!in)
        return nullptr;
    tableBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    table.Data = reinterpret_cast<const unsigned char *>(tableBytes.data());
    table.Size = std::int64_t(tableBytes.size());
    return &table;
}

} // extern "C"
