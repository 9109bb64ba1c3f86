/*
 * Makes a unique folder under the system's temporary directory, offers writing, reading and sorted
 * listing of files in it, and removes the whole tree on destruction.
 */
#include "support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "shell/AtomicFile.h"

namespace fs = std::filesystem;

TempDir::TempDir()
{
    std::string tmpl = (fs::temp_directory_path() / "kavren-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX of the buffer in place, so tmpl then holds the created folder's
    // path.
    if (!::mkdtemp(tmpl.data()))
        throw std::runtime_error("cannot create a temporary folder");
    path_ = tmpl;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ec);
}

fs::path TempDir::write(std::string_view name, std::string_view bytes) const
{
    const auto p = path_ / name;
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p;
}

// When readWholeFile answers nothing, this gives "", the same as an empty file.
std::string TempDir::read(std::string_view name) const { return readWholeFile(path_ / name).value_or(""); }

std::vector<std::string> TempDir::names() const
{
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(path_))
        out.push_back(e.path().filename().string());
    // Sorted because directory_iterator's order is unspecified.
    std::sort(out.begin(), out.end());
    return out;
}
