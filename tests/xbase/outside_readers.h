#pragma once
/// Runs the independent readers of xBase files on what the table layer wrote, and returns what
/// they printed.

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace drf::xbase::testing {

inline std::string run(const std::string& command)
{
    std::string output;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
    if (!pipe)
        return "cannot run: " + command;
    std::array<char, 4096> buffer{};
    while (auto n = fread(buffer.data(), 1, buffer.size(), pipe.get()))
        output.append(buffer.data(), n);
    return output;
}

/// Every record as dbfread gives it, one line each: "deleted|FIELD=value|...", memos included.
inline std::string dbfread(const std::filesystem::path& table)
{
    return run("/usr/bin/python3 -c \"import dbfread,sys\n"
               "t=dbfread.DBF(sys.argv[1], encoding='cp1252', load=True, char_decode_errors='strict')\n"
               "for r in t.deleted: print('*|' + '|'.join(k+'='+str(v) for k,v in r.items()))\n"
               "for r in t.records: print(' |' + '|'.join(k+'='+str(v) for k,v in r.items()))\" '" +
               table.string() + "'");
}

/// The entries of one index tag in order, as index_dump lists them: "key recno" a line. `type` is
/// "char", "num" or "date".
inline std::string indexDump(const std::filesystem::path& index, const std::string& tag,
                             const std::string& type)
{
    return run("index_dump -type " + type + " -tag " + tag + " '" + index.string() + "'");
}

} // namespace drf::xbase::testing
