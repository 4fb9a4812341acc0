/*
 * Implements the shared test helpers: a temporary working directory made with mkdtemp and removed
 * when the object ends, whole-file reads and writes in binary mode, and the source and build
 * directories fixed at build time.
 */
#include "tests/support/test_support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace gx_test {

scoped_work_dir::scoped_work_dir() {
    previous_ = std::filesystem::current_path().string();
    std::string pattern = (std::filesystem::temp_directory_path() / "gx-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so the pattern becomes the created path.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    std::filesystem::current_path(path_);
}

scoped_work_dir::~scoped_work_dir() {
    std::error_code ignored;
    // The error_code overloads keep the destructor from throwing, and leaving the directory first
    // means it is no longer current when removed.
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void write_file(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

std::string source_dir() { return GX_TEST_SOURCE_DIR; }
std::string binary_dir() { return GX_TEST_BINARY_DIR; }

}  // namespace gx_test
